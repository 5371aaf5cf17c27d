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

// Puts the archive in write-ahead-log mode, once it is known to be the program's and up to date
// (a refused upgrade leaves the file as it was, its journal mode too): the long readings a window
// hands to a thread of its own then run on a second connection while this one saves, neither
// waiting for the other (with the rollback journal a save would wait for the whole reading). The
// file stays in this mode. Where it cannot be set (another copy in the middle of a write) the
// file keeps its mode and everything still works, only with those waits: false then.
bool scrivi_in_anticipo(QSqlDatabase &connessione);

// Gives back to the system what the program's connection keeps in its page caches and what the
// heap holds free: once a window that read much is closed.
void restituisci_memoria();

// The write-ahead log and its index left beside the archive `file_db` by a program that read it
// and ended without closing it (the sqlite3 tool stopping on an error, a damaged archive say) go,
// the log written into the file first, when no other copy has the archive open. Run once the
// program's own connection is closed.
void chiudi_log_anticipato(const QString &file_db);
