#include "db/query.h"

#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <sqlite3.h>

namespace dati {

namespace {

// The connection of a thread that holds a ConnessioneLavoro, and its cancel flag.
thread_local const QString *connessione_del_filo = nullptr;
thread_local const std::atomic<const std::atomic_bool *> *annullamento_del_filo = nullptr;

// Statement steps between two looks at the cancel flag: a few microseconds of work.
constexpr int PASSI_TRA_CONTROLLI = 1000;
// How long a write waits for another copy of the program, as the program's connection does.
constexpr int ATTESA_MASSIMA_MS = 5000;

} // namespace

QSqlDatabase db()
{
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
    nome = QStringLiteral("lavoro_%1").arg(contatore.fetchAndAddRelaxed(1) + 1);
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        d.setDatabaseName(file);
        d.setConnectOptions(opzioni);
        QString errore;
        if (!d.open())
            errore_apertura = messaggio_errore(d.lastError());
        else if (!prepara_connessione(d))
            errore_apertura = QStringLiteral("Errore: impossibile preparare l'archivio dati.");
        else if (!collega_lavoro(d, &errore))
            errore_apertura = errore;
        if (errore_apertura.isEmpty()) {
            sqlite3 *conn = connessione_sqlite(d);
            sqlite3_progress_handler(conn, PASSI_TRA_CONTROLLI, &ConnessioneLavoro::passo, this);
            sqlite3_busy_handler(conn, &ConnessioneLavoro::attesa, this);
        }
    }
    if (errore_apertura.isEmpty()) {
        connessione_del_filo = &nome;
        annullamento_del_filo = &annullato;
    }
}

ConnessioneLavoro::~ConnessioneLavoro()
{
    if (connessione_del_filo == &nome) {
        connessione_del_filo = nullptr;
        annullamento_del_filo = nullptr;
    }
    QSqlDatabase::database(nome, false).close();
    QSqlDatabase::removeDatabase(nome);
}

void ConnessioneLavoro::imposta_annullamento(const std::atomic_bool &a)
{
    annullato = &a;
}

bool ConnessioneLavoro::uguale(const QString &f, const QString &o) const
{
    return aperta() && f == file && o == opzioni && generazione == generazione_lavoro();
}

void ConnessioneLavoro::riposa()
{
    if (sqlite3 *conn = connessione_sqlite(QSqlDatabase::database(nome, false)))
        sqlite3_db_release_memory(conn);
}

int ConnessioneLavoro::passo(void *c)
{
    return static_cast<const ConnessioneLavoro *>(c)->annullato.load()->load() ? 1 : 0;
}

int ConnessioneLavoro::attesa(void *c, int volte)
{
    // SQLite asks again after each pause, until the other copy lets go or the wait is over.
    constexpr int PAUSA_MS = 10;
    if (static_cast<const ConnessioneLavoro *>(c)->annullato.load()->load() || volte * PAUSA_MS >= ATTESA_MASSIMA_MS)
        return 0;
    sqlite3_sleep(PAUSA_MS);
    return 1;
}

bool lavoro_annullato()
{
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
std::atomic_bool letture_fatali{false};
} // namespace

sqlite3 *connessione_sqlite(const QSqlDatabase &connessione)
{
    const QSqlDriver *driver = connessione.driver();
    const QVariant h = driver ? driver->handle() : QVariant();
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
    const QByteArray testo = (QStringLiteral("scrittura \"%1\" iniziata con letture aperte: %2")
                                  .arg(scrittura.simplified(), aperte.join(QStringLiteral(" | ")).simplified()))
                                 .toUtf8();
    if (letture_fatali)
        qFatal("%s", testo.constData());
    qWarning("%s", testo.constData());
}

Lettura esegui(const QString &sql, const QVariantList &valori)
{
    Lettura q(db());
    // Every caller walks its rows once, forwards: no copy of the result is kept.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qWarning("SQL non valido: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    // A write outside a transaction takes the write lock itself: no read may be left open.
    if (const QVariant h = q.result()->handle(); h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
        sqlite3_stmt *s = *static_cast<sqlite3_stmt *const *>(h.data());
        if (s && !sqlite3_stmt_readonly(s) && sqlite3_get_autocommit(sqlite3_db_handle(s)))
            controlla_letture_aperte(db(), sql);
    }
    for (const QVariant &v : valori)
        q.addBindValue(v);
    // A statement of work no longer wanted is stopped on purpose: nothing to report.
    if (!q.exec() && !lavoro_annullato())
        qWarning("SQL fallito: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant valore_singolo(const QString &sql, const QVariantList &valori)
{
    Lettura q = esegui(sql, valori);
    if (q.next())
        return q.value(0);
    return QVariant();
}

QString rimedio_archivio(const QString &percorso)
{
    return QStringLiteral("\nPer riprendere il lavoro si può mettere al suo posto l'ultima copia di backup "
                          "(il file copia_backup.brv nella cartella dei backup scelta in \"Azienda\"), "
                          "rinominata %1.")
        .arg(QFileInfo(percorso).fileName());
}

IstruzioneSqlite::IstruzioneSqlite(sqlite3 *c, const QString &sql)
    : conn(c)
{
    if (!conn) {
        esito = SQLITE_CANTOPEN;
        return;
    }
    const QByteArray testo = sql.toUtf8();
    esito = sqlite3_prepare_v2(conn, testo.constData(), int(testo.size()), &q, nullptr);
    if (esito == SQLITE_OK && !q)
        esito = SQLITE_MISUSE;
    if (esito != SQLITE_OK)
        qWarning("SQL non valido: %s: %s", testo.constData(), sqlite3_errmsg(conn));
}

IstruzioneSqlite::~IstruzioneSqlite()
{
    sqlite3_finalize(q);
}

int IstruzioneSqlite::lega(int i, const QVariant &v)
{
    if (esito != SQLITE_OK)
        return esito;
    if (v.isNull())
        return sqlite3_bind_null(q, i);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(q, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(q, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(q, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text64(q, i, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

QVariant IstruzioneSqlite::valore(int c) const
{
    switch (sqlite3_column_type(q, c)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(q, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(q, c));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, c)), sqlite3_column_bytes(q, c)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(q, c)), sqlite3_column_bytes(q, c)));
    default:
        return QVariant();
    }
}

QString IstruzioneSqlite::messaggio(int codice_sqlite) const
{
    return messaggio_errore(codice_sqlite, conn ? QString::fromUtf8(sqlite3_errmsg(conn)) : QString());
}

QString messaggio_errore(int codice, const QString &testo_database, FileDati file)
{
    const QString testo_db = testo_database.trimmed();
    // A refusing trigger speaks the program's words.
    if (codice == SQLITE_CONSTRAINT_TRIGGER && !testo_db.isEmpty())
        return QStringLiteral("Errore: ") + testo_db;
    if (!testo_db.isEmpty())
        qWarning("Archivio: errore %d: %s", codice, qPrintable(testo_db));
    const QString archivio = db().databaseName();
    const QString nome_archivio = QDir::toNativeSeparators(archivio);
    const QString cartella_archivio = QDir::toNativeSeparators(QFileInfo(archivio).absolutePath());
    const QString cartella_di_lavoro = QDir::toNativeSeparators(
        cartella_lavoro(archivio, sessione_di_lavoro()).isEmpty() ? cartella_sessioni(archivio)
                                                                  : cartella_lavoro(archivio, sessione_di_lavoro()));
    // A write of the work files takes its rows from the archive: a damaged page, or a read the
    // disk refused, is the archive's (the work files are new with the session); what the write
    // itself meets (full, read-only, cannot open) is the work files'.
    const bool dell_archivio = (codice & 0xff) == SQLITE_CORRUPT || (codice & 0xff) == SQLITE_NOTADB ||
                               codice == SQLITE_IOERR_READ || codice == SQLITE_IOERR_SHORT_READ;
    const bool lavoro = file == FileDati::Lavoro && !dell_archivio;
    // The work files are scratch: whatever befalls them, the archive's data is untouched.
    const QString intatto = QStringLiteral(" L'archivio dati non è stato toccato.");
    switch (codice & 0xff) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Errore: il dato è già presente nell'archivio, oppure manca un dato a cui si riferisce: "
                              "nulla è stato scritto.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (lavoro)
            return QStringLiteral("Errore: un'altra elaborazione di questa sessione sta ancora scrivendo gli stessi "
                                  "dati; riprovare tra qualche istante.");
        return QStringLiteral("Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.");
    case SQLITE_READONLY:
        if (lavoro)
            return QStringLiteral("Errore: impossibile scrivere nei file di lavoro della sessione: la cartella %1 è "
                                  "in sola lettura.%2 Per lavorare servono i permessi di scrittura su quella cartella.")
                .arg(cartella_di_lavoro, intatto);
        if (codice == SQLITE_READONLY_DIRECTORY)
            return QStringLiteral("Errore: la cartella %1 dell'archivio dati non si può scrivere: il programma non può "
                                  "lavorare sull'archivio %2. I dati dell'archivio non sono danneggiati: per lavorare "
                                  "servono i permessi di scrittura sulla cartella.")
                .arg(cartella_archivio, nome_archivio);
        return QStringLiteral("Errore: l'archivio è in sola lettura: impossibile scrivere nel file %1. I dati "
                              "dell'archivio non sono danneggiati: per lavorare servono i permessi di scrittura sul "
                              "file e sulla sua cartella.")
            .arg(nome_archivio);
    case SQLITE_FULL:
        if (lavoro)
            return QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di lavoro della sessione "
                                  "(cartella %1).%2 Liberare spazio sul disco e riprovare.")
                .arg(cartella_di_lavoro, intatto);
        return QStringLiteral("Errore: il disco è pieno: impossibile scrivere nell'archivio %1. Liberare spazio sul "
                              "disco e riprovare.")
            .arg(nome_archivio);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        // A damaged page met by a statement may be a work file's: those are checked first.
        if (const QString m = messaggio_guasto_di_lavoro(codice); !m.isEmpty())
            return m;
        return QStringLiteral("Errore: l'archivio dati %1 è danneggiato.").arg(nome_archivio) +
               rimedio_archivio(archivio);
    case SQLITE_CANTOPEN:
        if (lavoro)
            return QStringLiteral("Errore: impossibile aprire i file di lavoro della sessione: la cartella %1 non è "
                                  "accessibile.%2")
                .arg(cartella_di_lavoro, intatto);
        return QStringLiteral("Errore: impossibile aprire l'archivio dati %1, o un file che gli sta accanto: il file o "
                              "la cartella %2 non sono accessibili.")
            .arg(nome_archivio, cartella_archivio);
    case SQLITE_IOERR:
        if (lavoro)
            return QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere i file di lavoro della "
                                  "sessione (cartella %1).%2 Controllare il disco e riprovare.")
                .arg(cartella_di_lavoro, intatto);
        return QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere l'archivio dati %1. Controllare "
                              "il disco (o la rete, per un archivio in una cartella condivisa) e riprovare.")
            .arg(nome_archivio);
    case SQLITE_NOMEM:
        return QStringLiteral("Errore: memoria esaurita. Chiudere qualche finestra e riprovare.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("Errore: elaborazione annullata.");
    default:
        break;
    }
    return QStringLiteral("Errore: operazione sull'archivio non riuscita (codice %1).").arg(codice);
}

namespace {

// "file a.db, b.db nella cartella X" for the work files of `tabelle`.
QString nomi_file_di_lavoro(const QStringList &tabelle)
{
    QStringList nomi;
    for (const QString &t : tabelle)
        nomi << t + QStringLiteral(".db");
    const QString cartella = QDir::toNativeSeparators(cartella_lavoro(db().databaseName(), sessione_di_lavoro()));
    return QStringLiteral("file %1 nella cartella %2").arg(nomi.join(QStringLiteral(", ")), cartella);
}

} // namespace

QString messaggio_errore_lavoro(int codice, const QString &testo_database, const QStringList &tabelle)
{
    if (!testo_database.trimmed().isEmpty())
        qWarning("File di lavoro %s: errore %d: %s", qPrintable(tabelle.join(QLatin1Char(','))), codice,
                 qPrintable(testo_database.trimmed()));
    const QString file = nomi_file_di_lavoro(tabelle);
    const QString intatto = QStringLiteral(" L'archivio dati non è stato toccato.");
    switch (codice & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di lavoro della sessione (%1)."
                              "%2 Liberare spazio sul disco e ripetere la richiesta.")
            .arg(file, intatto);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Errore: i file di lavoro della sessione (%1) si sono danneggiati e non si sono potuti "
                              "rifare.%2 Controllare il disco, poi ripetere la richiesta; se l'errore resta, chiudere "
                              "il programma e riaprirlo: i file di lavoro vengono rifatti.")
            .arg(file, intatto);
    case SQLITE_READONLY:
        return QStringLiteral("Errore: impossibile scrivere nei file di lavoro della sessione (%1): il file o la "
                              "cartella sono in sola lettura.%2 Per lavorare servono i permessi di scrittura su "
                              "quella cartella.")
            .arg(file, intatto);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Errore: impossibile aprire i file di lavoro della sessione (%1): la cartella non è "
                              "accessibile.%2 Chiudere il programma e riaprirlo.")
            .arg(file, intatto);
    case SQLITE_IOERR:
        return QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere i file di lavoro della sessione "
                              "(%1).%2 Controllare il disco e ripetere la richiesta.")
            .arg(file, intatto);
    default:
        break;
    }
    return QStringLiteral("Errore: i file di lavoro della sessione (%1) non si sono potuti scrivere (codice %2).%3 "
                          "Ripetere la richiesta.")
        .arg(file)
        .arg(codice)
        .arg(intatto);
}

QString messaggio_guasto_di_lavoro(int codice)
{
    if ((codice & 0xff) != SQLITE_CORRUPT && (codice & 0xff) != SQLITE_NOTADB)
        return {};
    const QStringList guasti = file_di_lavoro_guasti();
    if (guasti.isEmpty())
        return {};
    // Made again at once when nothing is being written on this thread's connection; otherwise as
    // soon as its transaction ends (Transazione).
    const bool rifatti = rifai_file_di_lavoro_guasti();
    return QStringLiteral("Errore: i file di lavoro della sessione (%1) %2 e quanto mostravano va richiesto di "
                          "nuovo. L'archivio dati non è stato toccato.")
        .arg(nomi_file_di_lavoro(guasti), rifatti ? QStringLiteral("erano danneggiati: sono stati svuotati e rifatti,")
                                                  : QStringLiteral("sono danneggiati: vengono svuotati e rifatti,"));
}

QString messaggio_errore(const QSqlError &errore, FileDati file)
{
    // The driver's own words ("Unable to fetch row") are never the cause.
    const QString t =
        errore.databaseText().trimmed().isEmpty() ? errore.driverText().trimmed() : errore.databaseText().trimmed();
    return messaggio_errore(errore.nativeErrorCode().toInt(), t, file);
}

ErroreLettura::ErroreLettura(const QSqlError &errore)
    : ErroreLettura(errore.nativeErrorCode().toInt(),
                    errore.databaseText().trimmed().isEmpty() ? errore.driverText() : errore.databaseText())
{}

ErroreLettura::ErroreLettura(int codice, const QString &testo_database)
    : std::runtime_error("lettura dell'archivio interrotta")
    , testo(messaggio_errore(codice, testo_database) +
            QStringLiteral("\nLa lettura dei dati si è interrotta: quanto richiesto non è completo."))
    , codice_errore(codice)
{}

void controlla_lettura(const QSqlQuery &q)
{
    const QSqlError e = q.lastError();
    // Work no longer wanted was stopped on purpose: its result is dropped.
    if (e.type() == QSqlError::NoError || lavoro_annullato())
        return;
    throw ErroreLettura(e);
}

bool Lettura::next()
{
    if (QSqlQuery::next())
        return true;
    controlla_lettura(*this);
    return false;
}

Esito scrivi(const QString &sql, const QVariantList &valori)
{
    dati::Lettura q = esegui(sql, valori);
    if (!q.isActive())
        return Esito::fallito(messaggio_errore(q.lastError(), file_in_scrittura()));
    Esito e;
    e.riuscito = true;
    e.righe = q.numRowsAffected();
    const QVariant id = q.lastInsertId();
    e.id = id.isValid() ? id.toLongLong() : -1;
    return e;
}

Esito inserisci(const QString &tabella, const Colonne &colonne)
{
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
    valori << valori_condizione;
    return scrivi(
        QStringLiteral("update %1 set %2 where %3").arg(tabella, assegnazioni.join(QStringLiteral(", ")), condizione),
        valori);
}

QList<Voce> voci(const QString &sql, const QVariantList &valori, bool maiuscolo)
{
    QList<Voce> v;
    dati::Lettura q = esegui(sql, valori);
    const bool con_id = q.record().count() > 1;
    while (q.next()) {
        const QString t = testo(q.value(con_id ? 1 : 0));
        v << Voce{maiuscolo ? t.toUpper() : t, con_id ? q.value(0) : QVariant()};
    }
    return v;
}

QString select_clienti_comuni()
{
    return QStringLiteral("select clienti.id_cliente, clienti.tipo_cf, clienti.ragione_sociale, clienti.indirizzo,"
                          " comuni.nomcomune, comuni.capcomune, comuni.provcomune, comuni.nazione, clienti.pi,"
                          " clienti.codfis, clienti.sconto_accordato, clienti.sconto_ulteriore_cliente"
                          " from clienti left join comuni on clienti.citta = comuni.id_comune");
}

QString select_articoli_tipologie()
{
    return QStringLiteral("select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
                          " tipologie.nome, articoli.descrizione"
                          " from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia");
}

std::optional<Cliente> leggi_cliente(qint64 id_cliente)
{
    dati::Lettura q = esegui(select_clienti_comuni() + QStringLiteral(" where clienti.id_cliente = ?"), {id_cliente});
    if (!q.next())
        return std::nullopt;
    Cliente c;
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
    c.sconto_accordato = q.value(10);
    c.sconto_ulteriore_cliente = q.value(11);
    return c;
}

} // namespace dati
