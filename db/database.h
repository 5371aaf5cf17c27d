#pragma once
// Making and opening the database file.
#include <QString>
#include <QStringList>
#include <QVariantList>

// The SQL files a fresh database is made from, in order: schema, shipped rows, towns.
QStringList file_sql_database(const QString &cartella_db);

// Makes a new database file from the SQL files, all in one transaction. Refuses to touch a file
// that already exists. On failure the half-made file is removed and `errore` says why.
bool crea_database(const QString &file_db, const QStringList &file_sql, QString *errore);

// Runs an SQL script (several statements) on a database file.
bool esegui_script(const QString &file_db, const QString &sql, QString *errore);

class QSqlDatabase;
namespace dati {
struct Esito;
}
// Readies a connection of the program: LIKE that ignores the case of accented letters too
// (SQLite's own only folds A-Z, so "citta" would not find "CITTÀ"). Every connection the program
// opens goes through here.
bool prepara_connessione(QSqlDatabase &connessione);

// A write transaction begun as a writer (BEGIN IMMEDIATE): with a second copy of the program
// writing to the same file it waits for that copy (the connection's busy timeout) instead of
// failing half-way. Rolled back when it goes out of scope without conferma().
//
//     Transazione t;
//     if (!t.iniziata()) { mostra_messaggio(t.errore()); return; }
//     ... writes, each checked ...
//     if (!t.conferma()) { mostra_messaggio(t.errore()); return; }
//
// or, with writes that each say how they went (dati::Esito):
//
//     Transazione t;
//     if (!t.iniziata()) return dati::Esito::fallito(t.errore());
//     return t.concludi(scritture());
//
// or, with the statements run through the transaction itself:
//
//     Transazione t;
//     if (!t.esegui(sql, valori) || !t.conferma()) { mostra_messaggio(t.errore()); return; }
class Transazione
{
public:
    // On db() (the program's connection, or the calling thread's own), or on `connessione`.
    Transazione();
    explicit Transazione(const QSqlDatabase &connessione);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    bool iniziata() const { return aperta; }
    // Commits; false (and rolled back) when the commit fails.
    bool conferma();
    // Rolls back now (also done by the destructor).
    void annulla();
    // Ends the transaction by the outcome of its writes: committed when they succeeded (the
    // outcome returned, or the commit's failure), rolled back otherwise (their failure returned).
    dati::Esito concludi(dati::Esito esito);
    // "Errore: ..." in Italian: the file busy with another copy, or the database's own text.
    QString errore() const { return messaggio; }

    // Runs one statement inside the transaction, its values bound in order. A failure rolls the
    // whole transaction back and sets errore(); after it (or when the transaction did not begin)
    // every further statement is refused, so a chain of writes stops at the first that fails.
    bool esegui(const QString &sql, const QVariantList &valori = {});
    // Of the last statement run by esegui: the row id an insert made, the rows changed.
    qint64 ultimo_id() const { return id_inserito; }
    int righe() const { return righe_cambiate; }
    // The database's result code of the failed statement (0 when none failed): lets a window
    // tell a refused duplicate (a constraint) from a busy or full file.
    int codice_errore() const { return codice; }

private:
    void inizia();
    QString nome_connessione;
    bool aperta = false;
    QString messaggio;
    qint64 id_inserito = -1;
    int righe_cambiate = 0;
    int codice = 0;
};
