/*
 * Runs the query layer on whichever connection belongs to the calling thread: a ConnessioneLavoro,
 * built in its own thread, points a thread-local at its connection name, and db() (so esegui,
 * scrivi and the look-ups) follows that pointer until the object goes. The same object hooks
 * SQLite's progress and busy callbacks to its cancel flag, so a set flag interrupts statements and
 * ends waits for another copy's lock. Around this sit value helpers, LIKE escaping, a check for
 * reads left open before a write, inserts and updates built from named columns, combo entries and
 * the party and article look-ups.
 */
#include "db/query.h"

#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "db/transazione.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QStringList>
#include <sqlite3.h>

namespace dati {

namespace {

// The connection of a thread that holds a ConnessioneLavoro, and its cancel flag.
thread_local const QString *connessione_del_filo = nullptr;
// Points at the ConnessioneLavoro's own atomic member, not at a flag, so a flag swapped in by
// imposta_annullamento is seen here with no reset of the thread-local.
thread_local const std::atomic<const std::atomic_bool *> *annullamento_del_filo = nullptr;

// Statement steps between two looks at the cancel flag: a few microseconds of work.
constexpr int PASSI_TRA_CONTROLLI = 1000;
// How long a write waits for another copy of the program, as the program's connection does.
constexpr int ATTESA_MASSIMA_MS = 5000;

} // namespace

QSqlDatabase db()
{
    // With no ConnessioneLavoro on this thread, the default connection is used; false asks Qt to
    // hand it back without opening it.
    return QSqlDatabase::database(
        connessione_del_filo ? *connessione_del_filo : QLatin1String(QSqlDatabase::defaultConnection), false);
}

ConnessioneLavoro::ConnessioneLavoro(const QString &f, const QString &o, const std::atomic_bool &a)
    : file(f)
    , opzioni(o)
    , generazione(generazione_lavoro())
    , annullato(&a)
{
    static QAtomicInteger<quint64> contatore;
    // One counter for every thread gives each object a connection name of its own: the first is
    // lavoro_1.
    nome = QStringLiteral("lavoro_%1").arg(contatore.fetchAndAddRelaxed(1) + 1);
    // The thread's connection from now on, so that what its opening meets names its files.
    const QString *prima = connessione_del_filo;
    connessione_del_filo = &nome;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        d.setDatabaseName(file);
        d.setConnectOptions(opzioni);
        QString errore;
        // Open, prepare, attach the work files: a step runs only when the ones before it
        // succeeded, and the first failure's message is kept.
        if (!d.open())
            errore_apertura = messaggio_errore(d.lastError());
        else if (!prepara_connessione(d))
            errore_apertura = errori::archivio_non_preparato(file);
        else if (!collega_lavoro(d, &errore))
            errore_apertura = errore;
        if (errore_apertura.isEmpty()) {
            sqlite3 *conn = connessione_sqlite(d);
            // SQLite calls passo after every PASSI_TRA_CONTROLLI steps with this object; a nonzero
            // return interrupts the running statement.
            sqlite3_progress_handler(conn, PASSI_TRA_CONTROLLI, &ConnessioneLavoro::passo, this);
            // Setting a busy handler replaces any busy timeout set on the connection, which is why
            // attesa reproduces the program's wait itself.
            sqlite3_busy_handler(conn, &ConnessioneLavoro::attesa, this);
        }
    }
    // On failure the thread goes back to the connection it had before, and its cancel flag pointer
    // stays as it was.
    if (errore_apertura.isEmpty())
        annullamento_del_filo = &annullato;
    else
        connessione_del_filo = prima;
}

ConnessioneLavoro::~ConnessioneLavoro()
{
    // The thread-locals are cleared only when they still name this object, so a later connection
    // set on the thread is left in place.
    if (connessione_del_filo == &nome) {
        connessione_del_filo = nullptr;
        annullamento_del_filo = nullptr;
    }
    {
        // Inner scope: the handle must be gone before removeDatabase, or Qt finds the connection
        // still in use.
        QSqlDatabase d = QSqlDatabase::database(nome, false);
        chiudi_connessione(d);
    }
    QSqlDatabase::removeDatabase(nome);
}

void ConnessioneLavoro::imposta_annullamento(const std::atomic_bool &a)
{
    annullato = &a;
}

bool ConnessioneLavoro::uguale(const QString &f, const QString &o) const
{
    // generazione is taken at construction; once the work files change, generazione_lavoro differs
    // and the caller must build a new connection.
    return aperta() && f == file && o == opzioni && generazione == generazione_lavoro();
}

void ConnessioneLavoro::riposa()
{
    if (sqlite3 *conn = connessione_sqlite(QSqlDatabase::database(nome, false)))
        sqlite3_db_release_memory(conn);
}

int ConnessioneLavoro::passo(void *c)
{
    // Two loads: the current flag pointer, then the flag itself.
    return static_cast<const ConnessioneLavoro *>(c)->annullato.load()->load() ? 1 : 0;
}

int ConnessioneLavoro::attesa(void *c, int volte)
{
    // SQLite asks again after each pause, until the other copy lets go or the wait is over.
    constexpr int PAUSA_MS = 10;
    // volte counts earlier calls from 0; with 10 ms pauses the wait gives up when volte reaches
    // 500, about 5 s, and SQLite then reports the database busy.
    if (static_cast<const ConnessioneLavoro *>(c)->annullato.load()->load() || volte * PAUSA_MS >= ATTESA_MASSIMA_MS)
        return 0;
    sqlite3_sleep(PAUSA_MS);
    return 1;
}

bool lavoro_annullato()
{
    // The interface thread never sets the pointer, so it always reads false.
    if (!annullamento_del_filo)
        return false;
    const std::atomic_bool *a = annullamento_del_filo->load();
    return a && a->load();
}

bool in_lavoro_di_fondo()
{
    return connessione_del_filo != nullptr;
}

QVariant togli_null(const QVariant &valore)
{
    if (valore.isNull())
        return QString();
    return valore;
}

QString testo(const QVariant &valore)
{
    return valore.isNull() ? QString() : valore.toString();
}

// Example: "a_b*" becomes "a\_b%" (the underscore escaped, the star turned into a wildcard);
// contiene gives "%a\_b%%", otherwise "a\_b%%".
QString modello_like(const QString &testo, bool contiene)
{
    QString p;
    p.reserve(testo.size() + 4);
    for (QChar c : testo) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c == QLatin1Char('*') ? QLatin1Char('%') : c;
    }
    return contiene ? QLatin1Char('%') + p + QLatin1Char('%') : p + QLatin1Char('%');
}

namespace {
// Set by the tests, read by any thread that begins a write.
std::atomic_bool letture_fatali{false};
} // namespace

sqlite3 *connessione_sqlite(const QSqlDatabase &connessione)
{
    const QSqlDriver *driver = connessione.driver();
    const QVariant h = driver ? driver->handle() : QVariant();
    // Only the Qt SQLite driver's handle carries the type name "sqlite3*"; anything else gives
    // nullptr, so the cast below always matches the stored type.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

QStringList letture_aperte(const QSqlDatabase &connessione)
{
    QStringList aperte;
    sqlite3 *conn = connessione_sqlite(connessione);
    if (!conn)
        return aperte;
    // Walks every prepared statement of the connection; sqlite3_stmt_busy is true for one stepped
    // and not yet reset or finished.
    for (sqlite3_stmt *s = sqlite3_next_stmt(conn, nullptr); s; s = sqlite3_next_stmt(conn, s))
        if (sqlite3_stmt_busy(s))
            aperte << QString::fromUtf8(sqlite3_sql(s));
    return aperte;
}

void letture_aperte_fatali(bool fatali)
{
    letture_fatali = fatali;
}

void controlla_letture_aperte(const QSqlDatabase &connessione, const QString &scrittura)
{
    const QStringList aperte = letture_aperte(connessione);
    if (aperte.isEmpty())
        return;
    // simplified() folds multi-line SQL into one log line; the open statements are joined with " |
    // ".
    const QByteArray testo = (QStringLiteral("scrittura \"%1\" iniziata con letture aperte: %2")
                                  .arg(scrittura.simplified(), aperte.join(QStringLiteral(" | ")).simplified()))
                                 .toUtf8();
    if (letture_fatali)
        qFatal("%s", testo.constData());
    qWarning("%s", testo.constData());
}

Esito scrivi(const QString &sql, const QVariantList &valori)
{
    const Istruzione q = esegui(sql, valori);
    if (!q.riuscita())
        return Esito::fallito(q.errore(file_in_scrittura()));
    // On success the result carries the statement's inserted row id and its count of changed rows.
    return Esito::fatto(q.id_inserito(), q.righe_cambiate());
}

Esito inserisci(const QString &tabella, const Colonne &colonne)
{
    // Names go into the SQL text and values only into bindings, in column order: columns a=1, b=2
    // on t give "insert into t (a, b) values (?, ?)" bound to [1, 2].
    QStringList nomi, segnaposti;
    QVariantList valori;
    for (const Colonna &c : colonne) {
        nomi << c.nome;
        segnaposti << QStringLiteral("?");
        valori << c.valore;
    }
    return scrivi(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabella, nomi.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))),
                  valori);
}

Esito aggiorna(const QString &tabella, const Colonne &colonne, const QString &condizione,
               const QVariantList &valori_condizione)
{
    QStringList assegnazioni;
    QVariantList valori;
    for (const Colonna &c : colonne) {
        assegnazioni << c.nome + QStringLiteral(" = ?");
        valori << c.valore;
    }
    // Condition values follow the SET values, matching placeholder order: a=5 with "id = ?" and
    // [7] gives "update t set a = ? where id = ?" bound to [5, 7].
    valori << valori_condizione;
    return scrivi(
        QStringLiteral("update %1 set %2 where %3").arg(tabella, assegnazioni.join(QStringLiteral(", ")), condizione),
        valori);
}

QList<Voce> voci(const QString &sql, const QVariantList &valori, bool maiuscolo)
{
    QList<Voce> v;
    dati::Istruzione q = esegui(sql, valori);
    // Only the first two columns count: the first is the id and the second the text; with a single
    // column, that column is the text.
    const bool con_id = q.colonne() > 1;
    while (q.next()) {
        const QString t = testo(q.value(con_id ? 1 : 0));
        v << Voce{maiuscolo ? t.toUpper() : t, con_id ? q.value(0) : QVariant()};
    }
    return v;
}

QString select_clienti_comuni()
{
    // The left join keeps a party whose town id matches no comuni row, its town columns Null.
    return QStringLiteral("select clienti.id_cliente, clienti.tipo_cf, clienti.ragione_sociale, clienti.indirizzo,"
                          " comuni.nomcomune, comuni.capcomune, comuni.provcomune, comuni.nazione, clienti.pi,"
                          " clienti.codfis, clienti.sconto_accordato, clienti.sconto_ulteriore_cliente"
                          " from clienti left join comuni on clienti.citta = comuni.id_comune");
}

QString select_articoli_tipologie()
{
    // Inner join: an article whose tipologia matches no category row is left out.
    return QStringLiteral("select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
                          " tipologie.nome, articoli.descrizione"
                          " from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia");
}

std::optional<Cliente> leggi_cliente(qint64 id_cliente)
{
    dati::Istruzione q =
        esegui(select_clienti_comuni() + QStringLiteral(" where clienti.id_cliente = ?"), {id_cliente});
    // Only the first row is read; q ends its read when it goes out of scope at return.
    if (!q.next())
        return std::nullopt;
    Cliente c;
    // The indexes follow the column order of select_clienti_comuni: a change there must be made
    // here too.
    c.id_cliente = q.value(0).toLongLong();
    c.tipo_cf = q.value(1).toInt();
    c.ragione_sociale = testo(q.value(2));
    c.indirizzo = testo(q.value(3));
    c.citta = testo(q.value(4));
    c.cap = testo(q.value(5));
    c.provincia = testo(q.value(6));
    c.nazione = testo(q.value(7));
    c.pi = testo(q.value(8));
    c.codfis = testo(q.value(9));
    // The discounts stay QVariants, so a Null one stays apart from a zero.
    c.sconto_accordato = q.value(10);
    c.sconto_ulteriore_cliente = q.value(11);
    return c;
}

} // namespace dati
