#pragma once
// The query layer over the one open database: prepared statements with bound values, checked
// writes built from named columns, combo entries, and the look-ups that several windows share.
// No widget here: the windows put what these return into their boxes and lists.
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <atomic>
#include <optional>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace dati {

// The open database: the program's connection, opened at login; in a thread that holds a
// ConnessioneLavoro, that thread's own connection. Everything below runs on it, so the same
// queries serve a window and the work it hands to a thread of its own.
QSqlDatabase db();

// A connection of its own for work done off the interface thread: opened in the calling thread
// on the program's database file, with the program's settings and the session's work files
// (db/lavoro.h), and used by db() (and so by esegui, scrivi and Transazione) in that thread for as
// long as it lives; closed and removed when it goes. A thread may keep it for one work after
// another, handing it each work's cancel flag. While that flag is set (from any thread) every
// statement on it stops within a few thousand steps, a wait for another copy's write gives up,
// and no transaction commits: work that is no longer wanted ends soon and leaves nothing
// half-written.
class ConnessioneLavoro
{
public:
    // `file` and `opzioni`: the program's connection's, read on the interface thread.
    ConnessioneLavoro(const QString &file, const QString &opzioni, const std::atomic_bool &annullato);
    ~ConnessioneLavoro();
    ConnessioneLavoro(const ConnessioneLavoro &) = delete;
    ConnessioneLavoro &operator=(const ConnessioneLavoro &) = delete;

    bool aperta() const { return errore_apertura.isEmpty(); }
    // "Errore: ..." when it could not be opened.
    QString errore() const { return errore_apertura; }

    // The cancel flag of the work that runs on it next.
    void imposta_annullamento(const std::atomic_bool &annullato);
    // True while it is what a connection opened now on `file` with `opzioni` would be: the same
    // archive and the same work files of the same session.
    bool uguale(const QString &file, const QString &opzioni) const;
    // Gives back the memory of its page caches, between two works.
    void riposa();

private:
    static int passo(void *connessione);
    static int attesa(void *connessione, int volte);

    QString nome;
    QString file;
    QString opzioni;
    qint64 generazione = 0;
    QString errore_apertura;
    std::atomic<const std::atomic_bool *> annullato;
};

// True in work whose result is no longer wanted (its ConnessioneLavoro's flag is set); always
// false on the interface thread.
bool lavoro_annullato();
// True on a thread that holds a ConnessioneLavoro: work off the interface thread.
bool in_lavoro_di_fondo();

// An empty text for a Null database value; the value itself otherwise.
QVariant togli_null(const QVariant &valore);
// togli_null as text: the usual way a field is shown.
QString testo(const QVariant &valore);

// A LIKE pattern for `LIKE ? ESCAPE '\'` from typed text: %, _ and \ are escaped, the user's *
// means "anything". `contiene` puts % at both ends, otherwise only at the end (begins with).
QString modello_like(const QString &testo, bool contiene = true);
// The SQL text that goes with modello_like.
inline constexpr const char *LIKE_ESCAPE = " LIKE ? ESCAPE '\\' ";

// ---- readings ----
//
// A reading that stops on an error of the database (a damaged archive, a disk that fails, a file
// that cannot be opened) has not read the whole answer, and what it read so far never passes for
// the whole: the reading throws ErroreLettura where it meets the error, and the program tells the
// user where it handles events (app/applicazione) and where it runs background work
// (app::CalcoloDiFondo), with the Italian message and what to do. A window that fills a list as it
// reads therefore fills it from rows read whole, or empties it when the reading fails.
class ErroreLettura : public std::runtime_error
{
public:
    // The failure `errore` of a reading of the archive (or of the session's work files).
    explicit ErroreLettura(const QSqlError &errore);
    ErroreLettura(int codice, const QString &testo_database);
    // What the user is told: the cause and what to do, then that the reading stopped.
    const QString &messaggio() const { return testo; }
    // The database's result code.
    int codice() const { return codice_errore; }

private:
    QString testo;
    int codice_errore = 0;
};

// A query whose next() throws ErroreLettura when the statement did not run or a row could not be
// read, instead of ending as if the rows were over. Work no longer wanted (lavoro_annullato) ends
// quietly: its result is dropped anyway.
class Lettura : public QSqlQuery
{
public:
    explicit Lettura(const QSqlDatabase &connessione)
        : QSqlQuery(connessione)
    {}
    bool next();
};

// A statement stepped straight through SQLite on `conn` (a connection of this thread), for the
// readings where turning every value into a Qt one would cost most of their time (long prints,
// stored documents read for a print): it is stepped with sqlite3_step() on istruzione(), its
// values bound and read as SQLite holds them. A text SQLite refuses is logged with the engine's
// words. Finalized when it goes.
class IstruzioneSqlite
{
public:
    IstruzioneSqlite(sqlite3 *conn, const QString &sql);
    ~IstruzioneSqlite();
    IstruzioneSqlite(const IstruzioneSqlite &) = delete;
    IstruzioneSqlite &operator=(const IstruzioneSqlite &) = delete;
    // SQLite's result of the preparing: SQLITE_OK when the statement is ready (a text with no
    // statement in it gives SQLITE_MISUSE, no connection SQLITE_CANTOPEN).
    int codice() const { return esito; }
    // Null unless codice() is SQLITE_OK.
    sqlite3_stmt *istruzione() const { return esito == 0 ? q : nullptr; }
    // Binds `v` to parameter `i` (from 1) as SQLite's own type of the value: SQLite's result.
    int lega(int i, const QVariant &v);
    // Column `c` of the row stepped to, as a Qt value (an invalid one for Null).
    QVariant valore(int c) const;
    // The Italian message of SQLite's result `codice_sqlite` on this statement's connection.
    QString messaggio(int codice_sqlite) const;

private:
    sqlite3 *conn = nullptr;
    sqlite3_stmt *q = nullptr;
    int esito = 0;
};

// Throws ErroreLettura when `q` stopped on an error: for a reading walked with a plain QSqlQuery.
void controlla_lettura(const QSqlQuery &q);

// Prepares and runs `sql` with `valori` bound in order. The query is returned whatever happened:
// a write checks isActive() or lastError(); a reading walks it with next(), which throws when the
// reading fails.
Lettura esegui(const QString &sql, const QVariantList &valori = {});
// The first column of the first row, or an invalid QVariant when there is no row. Throws
// ErroreLettura when the reading fails.
QVariant valore_singolo(const QString &sql, const QVariantList &valori = {});

// ---- reads left open ----
//
// A read stepped but neither walked to its end nor finished keeps the snapshot it began with. A
// write that starts on the same connection meanwhile cannot wait for another copy's write: the
// database refuses it at once as busy. So every write path ends its reads (q.finish(), a query
// that goes out of scope, a model that reads a page and finishes) before it begins; a transaction
// and a single write check it as they start.

// The program's SQLite handle under `connessione` (nullptr when it is not open).
sqlite3 *connessione_sqlite(const QSqlDatabase &connessione);
// The SQL of the statements on `connessione` stepped and not yet ended.
QStringList letture_aperte(const QSqlDatabase &connessione);
// A write that begins with reads left open is reported as a warning naming them; with
// `fatali` (the tests) the program stops there, so that the path that left them shows.
// Nothing is reset: the query that walks such a statement still owns it.
void letture_aperte_fatali(bool fatali);
// Run where a write begins on `connessione` outside a transaction.
void controlla_letture_aperte(const QSqlDatabase &connessione, const QString &scrittura);

// ---- checked writes ----

// What a write did: on failure `errore` holds the Italian message for the user ("Errore: ..."); a
// write that a rule refused without a word to say has none.
struct Esito
{
    bool riuscito = false;
    qint64 id = -1; // the row id an insert made
    int righe = 0;  // rows changed
    QString errore;
    QStringList avvisi;      // what the write's checks warn of, shown before its outcome
    bool nuovo = false;      // the record did not exist before the write
    bool verificato = false; // the write's checks passed: a failure after them is the write's own
    explicit operator bool() const { return riuscito; }
    static Esito fallito(const QString &errore)
    {
        Esito e;
        e.errore = errore;
        return e;
    }
    static Esito fatto(qint64 id = -1, int righe = 0)
    {
        Esito e;
        e.riuscito = true;
        e.id = id;
        e.righe = righe;
        return e;
    }
};

// Which files a failure of the database concerns: the shared archive, or this session's work files
// (the folder "sessioni/<session>" beside it, thrown away at the end of the session).
enum class FileDati { Archivio, Lavoro };

// The one translation of the database's failures for the user, in Italian, each with what to do:
// damaged, read-only (the file, or its folder), disk full, busy with another copy, cannot be
// opened, the disk's own error. The database's own words reach the user only when they are the
// program's (the text of a refusing trigger); otherwise they go to the log, never to a message
// box. "Put the backup in its place" is said only of an archive that is not sound.
QString messaggio_errore(const QSqlError &errore, FileDati file = FileDati::Archivio);
QString messaggio_errore(int codice, const QString &testo_database, FileDati file = FileDati::Archivio);
// A failure of the session's work files (db/lavoro.h) of the tables `tabelle`, for the user: the
// files named, what to do, and that the archive was not touched (never its remedy).
QString messaggio_errore_lavoro(int codice, const QString &testo_database, const QStringList &tabelle);
// For a damaged page (`codice` SQLITE_CORRUPT or SQLITE_NOTADB) met by a statement: when the
// session's work files are to blame, they are made again (at once, or once the transaction under
// way on this thread ends) and the message says so; empty when they are sound (the archive's).
QString messaggio_guasto_di_lavoro(int codice);
// What the user can do with an archive file (`percorso`) that is not a sound archive of the
// program: put the last backup copy in its place.
QString rimedio_archivio(const QString &percorso);

// Runs one write statement and says how it went.
Esito scrivi(const QString &sql, const QVariantList &valori = {});

// A column of a write: the name is written in the code, never typed by a user; the value is bound.
struct Colonna
{
    QString nome;
    QVariant valore;
};
using Colonne = QList<Colonna>;

// "insert into tabella (a, b, ...) values (?, ?, ...)".
Esito inserisci(const QString &tabella, const Colonne &colonne);
// "update tabella set a = ?, b = ? where <condizione>", the condition's values bound after.
Esito aggiorna(const QString &tabella, const Colonne &colonne, const QString &condizione,
               const QVariantList &valori_condizione);

// ---- combo entries ----

struct Voce
{
    QString testo;
    QVariant id; // invalid: an entry without item data
};
// One entry per row of `sql`, whose first column is the item data and second the text (a query
// of one column gives entries without item data). `maiuscolo` upper-cases the texts.
QList<Voce> voci(const QString &sql, const QVariantList &valori = {}, bool maiuscolo = false);

// ---- shared look-ups ----

// A party with its town: the FROM and the columns of every party list. A party whose town is
// missing is listed too, with an empty town, so that no document loses its party.
QString select_clienti_comuni();
// An article joined with its category: the FROM and the columns of every article list
// (id_articolo, codice_articolo, marca, modello, nome of the category, descrizione).
QString select_articoli_tipologie();

// A party with its town, as the editors show it and the headers snapshot it.
struct Cliente
{
    qint64 id_cliente = -1;
    int tipo_cf = 0;
    QString ragione_sociale, indirizzo, cap, citta, provincia, nazione, pi, codfis;
    QVariant sconto_accordato, sconto_ulteriore_cliente;
};
// nullopt when the party does not exist; a missing town gives empty town fields.
std::optional<Cliente> leggi_cliente(qint64 id_cliente);

} // namespace dati
