#pragma once
// The query layer over the one open database: prepared statements with bound values, checked
// writes built from named columns, combo entries, and the look-ups that several windows share.
// No widget here: the windows put what these return into their boxes and lists.
#include "db/errori.h"
#include "db/istruzione.h"

#include <QList>
#include <QSqlDatabase>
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
