#pragma once
// Writes: the write transaction, and the one way the session's work rows are written. Every
// statement of them, BEGIN, COMMIT and ROLLBACK included, runs through the program's statement
// (dati::Istruzione), so a transaction has one source of error codes and one translation of them
// (db/errori.h).
#include "db/errori.h"
#include "db/istruzione.h"
#include "db/query.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

namespace dati {
// The session's work tables a write transaction writes (db/lavoro.h), instead of the archive.
struct Lavoro
{
    QStringList tabelle;
    // The write only takes away rows that no reading keeps to (an earlier reading's): when it
    // fails they stay for a later one, and nothing else is lost; only a damaged file is made again.
    bool pulizia = false;
};
// True while a writer of this copy waits for its turn at the work table `tabella`: long work that
// holds it (clearing rows nobody reads) lets it go first.
bool turno_atteso(const QString &tabella);
// The files the write transaction open on the calling thread writes (the archive when none is
// open): what a failed write inside it names.
FileDati file_in_scrittura();
} // namespace dati

// A write transaction that holds its file's write lock from its start: with a second copy of the
// program writing to the same archive it waits for that copy (the connection's busy timeout)
// instead of failing half-way. It ends one way, by the outcome of its writes (concludi):
// committed when they succeeded, rolled back otherwise. Rolled back too when it goes out of scope
// unended.
//
// A transaction writes either the archive (the default) or the session's work tables it names
// (dati::Lavoro): an archive write never waits for a rebuild of work rows, and a rebuild of work
// rows never holds the archive. Work rows are written by this copy alone: its writers of one
// table take turns here, a work thread's wait stopping when its work is dropped. Work rows are
// written through dati::scrivi_lavoro, which makes a failed work file again.
//
//     Transazione t;
//     if (!t.iniziata()) return dati::Esito::fallito(t.errore());
//     ... writes (dati::scrivi, dati::inserisci, dati::aggiorna), each checked ...
//     return t.concludi(esito);
//
// or, with the statements run through the transaction itself (on its own connection, a chain
// that stops at the first failure, the failed statement's code kept):
//
//     Transazione t;
//     return t.concludi(t.esegui(sql, valori));
class Transazione
{
public:
    // On db() (the program's connection, or the calling thread's own), or on `connessione`.
    Transazione();
    explicit Transazione(const QSqlDatabase &connessione);
    // On db(), writing the session's work tables `lavoro.tabelle`.
    explicit Transazione(const dati::Lavoro &lavoro);
    ~Transazione();
    Transazione(const Transazione &) = delete;
    Transazione &operator=(const Transazione &) = delete;

    bool iniziata() const { return aperta; }
    // Ends the transaction by the outcome of its writes: committed when they succeeded (the
    // outcome returned, or the commit's failure), rolled back otherwise (their failure returned).
    // Work whose result is no longer wanted (dati::lavoro_annullato) never commits.
    dati::Esito concludi(dati::Esito esito);
    // Rolls back now (also done by the destructor).
    void annulla();
    // "Errore: ..." in Italian: the file busy with another copy, or the database's own text.
    QString errore() const { return messaggio; }

    // Runs one statement inside the transaction, its values bound in order: its outcome (the row
    // id an insert made, the rows changed) to hand to concludi. A failure rolls the whole
    // transaction back and sets errore(); after it (or when the transaction did not begin) every
    // further statement is refused with that error, so a chain of writes stops at the first that
    // fails.
    dati::Esito esegui(const QString &sql, const QVariantList &valori = {});
    // Runs one statement once per row, as esegui: `colonne` holds the values of each parameter,
    // one per row (all of one length). Nothing to do for no row.
    dati::Esito esegui_righe(const QString &sql, const QList<QVariantList> &colonne);
    // The database's result code of what failed (the begin, a statement, the commit; 0 when
    // nothing failed): lets a caller tell a refused duplicate (a constraint) from a busy or full
    // file.
    int codice_errore() const { return causa.codice; }
    // What failed, and the file it lies in.
    const dati::Guasto &guasto() const { return causa; }

private:
    void inizia();
    // The outcome of the statement `q` (`ok` whether it ran): a failure ends the transaction.
    dati::Esito esito(const dati::Istruzione &q, bool ok);
    // Runs one of the transaction's own statements (BEGIN, COMMIT, ROLLBACK) on its connection;
    // false, with its failure's message and code kept, when it failed.
    bool comando(const QString &sql);
    // Which files this transaction writes, for its messages.
    dati::FileDati file_scritti() const;
    // Commits; false (and rolled back) when the commit fails.
    bool commit();
    QString nome_connessione;
    QStringList tabelle_lavoro; // lower case, sorted; empty for the archive
    QStringList turni;          // the turns at them this transaction took (not those held before)
    bool aperta = false;
    QString messaggio;
    dati::Guasto causa;
};

namespace dati {

// The one way work rows are written: `scrivi` writes the session's work tables `lavoro.tabelle`
// through the transaction it is handed (Transazione::esegui, esegui_righe; readings of the
// archive or of the work tables through dati::esegui), all in one transaction, committed when it
// succeeds. A write that fails, whatever failed (a damaged file, a full disk, the disk's error,
// the archive's damage, a rule), leaves no rows in the tables it writes: its own are rolled back,
// and the earlier ones go with the files, which are emptied and made again and give their room
// back to the disk (dati::svuota_file_di_lavoro): the readings whose rows they were learn it from
// the files' versions (app::RigheDiLavoro). When the work files themselves were what failed (the
// failure's file found by dati::trova_guasto), `scrivi` runs once more in the files
// made again; when that fails too, the message names them and says what to do, never the
// archive's remedy. A damaged page that is not in a work file is the archive's, and told as such.
// A file that could not be made again (a full disk) is made again before its next write. `scrivi`
// may run twice: it keeps nothing of a try that failed. Work no longer wanted (its connection's
// cancel flag set) only rolls back: a newer request writes the rows.
Esito scrivi_lavoro(const Lavoro &lavoro, const std::function<Esito(Transazione &)> &scrivi);

// Empties and makes again the files of the work tables `tabelle` (this thread's turns at them
// taken first), on this thread's connection, which has no transaction open. What failed, in
// Italian.
Esito rifai_file_di_lavoro(const QStringList &tabelle);
// Makes again the work files left to make again (file_di_lavoro_da_rifare: found damaged, or not
// made again after a failed write), when this thread's connection has no transaction open: true
// when none is left to make.
bool rifai_file_di_lavoro_in_sospeso();

} // namespace dati
