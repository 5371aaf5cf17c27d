#pragma once
// Making and opening the database file.
#include <QString>
#include <QStringList>

// The SQL files a fresh database is made from, in order: schema, shipped rows, towns.
QStringList file_sql_database(const QString &cartella_db);

// Makes a new database file from the SQL files, all in one transaction. Refuses to touch a file
// that already exists. On failure the half-made file is removed and `errore` says why.
bool crea_database(const QString &file_db, const QStringList &file_sql, QString *errore);

// Runs an SQL script (several statements) on a database file.
bool esegui_script(const QString &file_db, const QString &sql, QString *errore);

class QSqlDatabase;
// Readies a connection of the program: LIKE that ignores the case of accented letters too
// (SQLite's own only folds A-Z, so "citta" would not find "CITTÀ"). Every connection the program
// opens goes through here.
bool prepara_connessione(QSqlDatabase &connessione);
