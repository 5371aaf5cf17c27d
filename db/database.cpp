#include "db/database.h"

#include "db/errori.h"
#include "db/lavoro.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <mutex>
#include <sqlite3.h>
#include <string>

QStringList file_sql_database(const QString &cartella_db)
{
    const QDir d(cartella_db);
    return {d.filePath(QStringLiteral("schema.sql")), d.filePath(QStringLiteral("seed.sql")),
            d.filePath(QStringLiteral("comuni.sql"))};
}

bool esegui_script(const QString &file_db, const QString &sql, QString *errore)
{
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file_db).constData(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        if (errore)
            *errore = QString::fromUtf8(sqlite3_errmsg(conn));
        sqlite3_close(conn);
        return false;
    }
    char *msg = nullptr;
    const int rc = sqlite3_exec(conn, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK && errore)
        *errore = QString::fromUtf8(msg ? msg : sqlite3_errmsg(conn));
    sqlite3_free(msg);
    sqlite3_close(conn);
    return rc == SQLITE_OK;
}

bool crea_database(const QString &file_db, const QStringList &file_sql, QString *errore)
{
    if (QFile::exists(file_db)) {
        if (errore)
            *errore = QStringLiteral("Il file %1 esiste già: non viene sovrascritto.").arg(file_db);
        return false;
    }
    // The shipped files may hold their own BEGIN/COMMIT; the script as a whole is wrapped in a
    // savepoint so that a failure leaves nothing behind.
    QString sql = QStringLiteral("PRAGMA journal_mode=DELETE;\n");
    for (const QString &nome : file_sql) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) {
            if (errore)
                *errore = QStringLiteral("Impossibile leggere %1").arg(nome);
            return false;
        }
        sql += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
    }
    if (!esegui_script(file_db, sql, errore)) {
        QFile::remove(file_db);
        return false;
    }
    return true;
}

namespace {

// Decodes UTF-8 into case-folded code points.
void decodifica(const unsigned char *s, int n, std::u32string &out)
{
    out.clear();
    for (int i = 0; i < n;) {
        char32_t c = s[i];
        int len = 1;
        if (c >= 0xF0 && i + 3 < n) {
            c = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        } else if (c >= 0xE0 && i + 2 < n) {
            c = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < n) {
            c = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            len = 2;
        }
        if (c < 0x80) {
            if (c >= 'A' && c <= 'Z')
                c += 32;
        } else {
            c = QChar::toCaseFolded(c);
        }
        out.push_back(c);
        i += len;
    }
}

// SQL LIKE over code points: % any run, _ any one character, `escape` makes the next literal.
bool corrisponde(const std::u32string &p, const std::u32string &t, char32_t escape)
{
    size_t pi = 0, ti = 0;
    size_t stella_p = std::u32string::npos, stella_t = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            char32_t c = p[pi];
            if (c == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (c == U'%') {
                stella_p = pi++;
                stella_t = ti;
                continue;
            } else if (c == U'_' || c == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        if (stella_p == std::u32string::npos)
            return false;
        pi = stella_p + 1;
        ti = ++stella_t;
    }
    while (pi < p.size() && p[pi] == U'%')
        ++pi;
    return pi == p.size();
}

void funzione_like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    thread_local std::u32string modello, testo, esc;
    decodifica(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), modello);
    decodifica(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), testo);
    char32_t escape = 0xFFFFFFFF;
    if (argc == 3) {
        decodifica(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), esc);
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = esc[0];
    }
    sqlite3_result_int(ctx, corrisponde(modello, testo, escape) ? 1 : 0);
}

} // namespace

bool prepara_connessione(QSqlDatabase &connessione)
{
    sqlite3 *conn = dati::connessione_sqlite(connessione);
    if (!conn)
        return false;
    // A second copy of the program writing to the same file is waited for, up to 5 seconds,
    // before a statement gives up as busy.
    sqlite3_busy_timeout(conn, 5000);
    // The page cache and memory map stay at SQLite's defaults (2 MB, no map): measured on ten
    // years of data, caches of 8 to 64 MB and a 256 MB map made the warehouse windows and the
    // document lists no clearly quicker, and from 16 MB up the peak memory passed 150 MB.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    return sqlite3_create_function(conn, "like", 2, flags, nullptr, funzione_like, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function(conn, "like", 3, flags, nullptr, funzione_like, nullptr, nullptr) == SQLITE_OK;
}

bool scrivi_in_anticipo(QSqlDatabase &connessione)
{
    sqlite3 *conn = dati::connessione_sqlite(connessione);
    if (!conn)
        return false;
    sqlite3_stmt *q = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(conn, "PRAGMA journal_mode=WAL", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        wal = qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)), "wal") == 0;
    sqlite3_finalize(q);
    return wal;
}

void restituisci_memoria()
{
    if (sqlite3 *conn = dati::connessione_sqlite(dati::db()))
        sqlite3_db_release_memory(conn);
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void chiudi_log_anticipato(const QString &file_db)
{
    if (!QFile::exists(file_db + QStringLiteral("-wal")) && !QFile::exists(file_db + QStringLiteral("-shm")))
        return;
    // A reading opens the log; the last connection to close writes it into the file and removes it
    // with its index. A first page that cannot be read opens nothing: then no program could have
    // written a log either.
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file_db).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        sqlite3_exec(conn, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_close(conn);
}

// ---- write transactions ----

namespace {

// This copy's turns at writing each work table: one writer of a table at a time, whatever thread,
// and how many writers wait for it.
struct Turno
{
    std::timed_mutex mutex;
    std::atomic_int in_attesa{0};
};

Turno &turno_tabella(const QString &tabella)
{
    static const QHash<QString, std::shared_ptr<Turno>> turni = [] {
        QHash<QString, std::shared_ptr<Turno>> t;
        for (const QString &nome : dati::tabelle_di_lavoro())
            t.insert(nome.toLower(), std::make_shared<Turno>());
        return t;
    }();
    static Turno sconosciuta;
    const auto i = turni.constFind(tabella.toLower());
    return i == turni.cend() ? sconosciuta : **i;
}

// How long the interface thread waits for its turn at a work table (a work thread waits until its
// work is dropped): the program's wait for a busy file.
constexpr int ATTESA_TURNO_MS = 5000;

// The work tables whose turns this thread holds: a write inside them takes none of its own.
thread_local QSet<QString> turni_del_filo;

// Takes this thread's turns at the work tables `tabelle` (lower case, sorted: every thread takes
// them in one order) but those it holds already; `presi` gets those taken here. False, with the
// message, when the wait ended first (none is held then).
bool prendi_turni(const QStringList &tabelle, QStringList *presi, QString *errore)
{
    const bool di_fondo = dati::in_lavoro_di_fondo();
    for (const QString &tabella : tabelle) {
        if (turni_del_filo.contains(tabella))
            continue;
        Turno &t = turno_tabella(tabella);
        ++t.in_attesa;
        bool preso = false;
        for (int attesa = 0; !preso; attesa += 10) {
            if (dati::lavoro_annullato() || (!di_fondo && attesa >= ATTESA_TURNO_MS))
                break;
            preso = t.mutex.try_lock_for(std::chrono::milliseconds(10));
        }
        --t.in_attesa;
        if (!preso) {
            for (const QString &p : std::as_const(*presi)) {
                turno_tabella(p).mutex.unlock();
                turni_del_filo.remove(p);
            }
            presi->clear();
            // The wait ended as a busy work file's would, or because the work was dropped.
            *errore = dati::messaggio_errore(dati::lavoro_annullato() ? SQLITE_INTERRUPT : SQLITE_BUSY, QString(),
                                             dati::FileDati::Lavoro);
            return false;
        }
        turni_del_filo.insert(tabella);
        *presi << tabella;
    }
    return true;
}

void lascia_turni(QStringList *presi)
{
    for (const QString &p : std::as_const(*presi)) {
        turno_tabella(p).mutex.unlock();
        turni_del_filo.remove(p);
    }
    presi->clear();
}

QStringList tabelle_ordinate(const QStringList &tabelle)
{
    QStringList t;
    for (const QString &x : tabelle)
        t << x.toLower();
    t.sort();
    t.removeDuplicates();
    return t;
}

// Whether the write transaction open on this thread writes the session's work files.
thread_local bool lavoro_in_scrittura = false;

} // namespace

dati::FileDati dati::file_in_scrittura()
{
    return lavoro_in_scrittura ? FileDati::Lavoro : FileDati::Archivio;
}

bool dati::turno_atteso(const QString &tabella)
{
    return turno_tabella(tabella).in_attesa.load() > 0;
}

dati::Esito dati::rifai_file_di_lavoro(const QStringList &tabelle)
{
    QStringList presi;
    QString errore;
    if (!prendi_turni(tabelle_ordinate(tabelle), &presi, &errore))
        return Esito::fallito(errore);
    Esito e = Esito::fatto();
    for (const QString &t : tabelle)
        if (const Esito r = svuota_file_di_lavoro(db(), t); !r && e)
            e = r;
    lascia_turni(&presi);
    return e;
}

bool dati::rifai_file_di_lavoro_guasti()
{
    const QStringList guasti = file_di_lavoro_da_rifare();
    if (guasti.isEmpty())
        return true;
    // Not inside a transaction of this connection: its end comes first.
    sqlite3 *conn = connessione_sqlite(db());
    if (!conn || !sqlite3_get_autocommit(conn))
        return false;
    return bool(rifai_file_di_lavoro(guasti));
}

namespace {

// The work tables whose files a write of work rows that failed with the database's result
// `codice` leaves to make again: those found damaged (a damaged page may be the archive's, read by
// the same statement: the work files are checked, not blamed), or those it wrote when their file
// could not be written. None when the failure is not the files' (a rule, the archive's damage, a
// wait that ended).
QStringList file_da_rifare(int codice, const QStringList &scritte)
{
    const bool letto = (codice & 0xff) == SQLITE_CORRUPT || (codice & 0xff) == SQLITE_NOTADB ||
                       codice == SQLITE_IOERR_READ || codice == SQLITE_IOERR_SHORT_READ;
    if (letto) {
        const QStringList segnati = dati::file_di_lavoro_da_rifare();
        return segnati.isEmpty() ? dati::file_di_lavoro_guasti() : segnati;
    }
    switch (codice & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return scritte;
    default:
        return {};
    }
}

} // namespace

dati::Esito dati::scrivi_lavoro(const Lavoro &lavoro, const std::function<Esito(Transazione &)> &scrivi)
{
    const QStringList tabelle = tabelle_ordinate(lavoro.tabelle);
    // The turns are held from the first try to the last: a file made again between the two is
    // nobody else's meanwhile.
    QStringList presi;
    QString errore;
    if (!prendi_turni(tabelle, &presi, &errore))
        return Esito::fallito(errore);
    const auto fine = qScopeGuard([&presi] { lascia_turni(&presi); });
    // A file found damaged since, by a reading, is made again before it is written.
    rifai_file_di_lavoro_guasti();
    for (int volta = 0;; ++volta) {
        int codice = 0;
        Esito e;
        {
            Transazione t(lavoro);
            if (!t.iniziata()) {
                e = Esito::fallito(t.errore());
                codice = t.codice_errore();
            } else {
                try {
                    e = scrivi(t);
                } catch (const ErroreLettura &x) {
                    e = Esito::fallito(x.messaggio());
                    codice = x.codice();
                }
                if (codice == 0)
                    codice = t.codice_errore();
                e = t.concludi(e);
                if (codice == 0)
                    codice = t.codice_errore();
            }
        }
        if (e) {
            alleggerisci_lavoro(tabelle);
            return e;
        }
        if (lavoro_annullato())
            return e;
        const QStringList guasti = file_da_rifare(codice, tabelle);
        if (guasti.isEmpty())
            return e;
        // The work files are scratch: those that failed are emptied and made again, and the whole
        // write tried once more. Its second failure leaves them empty (their room given back) and
        // is told of the work files, with what to do.
        if (!rifai_file_di_lavoro(guasti) || volta > 0)
            return Esito::fallito(messaggio_errore_lavoro(codice, QString(), guasti));
    }
}

Transazione::Transazione()
    : nome_connessione(dati::db().connectionName())
{
    inizia();
}

Transazione::Transazione(const QSqlDatabase &connessione)
    : nome_connessione(connessione.connectionName())
{
    inizia();
}

Transazione::Transazione(const dati::Lavoro &lavoro)
    : nome_connessione(dati::db().connectionName())
    , tabelle_lavoro(tabelle_ordinate(lavoro.tabelle))
{
    inizia();
}

dati::FileDati Transazione::file_scritti() const
{
    return tabelle_lavoro.isEmpty() ? dati::FileDati::Archivio : dati::FileDati::Lavoro;
}

void Transazione::inizia()
{
    const QSqlDatabase connessione = QSqlDatabase::database(nome_connessione, false);
    dati::controlla_letture_aperte(connessione, QStringLiteral("BEGIN"));
    if (!tabelle_lavoro.isEmpty() && !prendi_turni(tabelle_lavoro, &turni, &messaggio))
        return;
    // The write lock is taken at once, and only on the file written: an archive write with the
    // session's work files attached would otherwise lock them too (BEGIN IMMEDIATE takes every
    // attached file), and would wait for this copy's own rebuild of work rows, which holds its
    // file. A write statement that changes nothing takes its file's lock, waiting for another copy
    // as a write does.
    QStringList prese;
    sqlite3 *conn = dati::connessione_sqlite(connessione);
    if (!tabelle_lavoro.isEmpty()) {
        for (const QString &t : std::as_const(tabelle_lavoro))
            prese << QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(dati::schema_lavoro(t), t);
    } else if (conn &&
               sqlite3_db_filename(conn, dati::schema_lavoro(dati::tabelle_di_lavoro().value(0)).toUtf8()) != nullptr) {
        QSqlQuery nome(connessione);
        nome.exec(QStringLiteral("select name from main.sqlite_master where type = 'table'"
                                 " and name not like 'sqlite\\_%' escape '\\' limit 1"));
        const QString tabella = nome.next() ? nome.value(0).toString() : QString();
        nome.finish();
        if (!tabella.isEmpty())
            prese << QStringLiteral("DELETE FROM main.\"%1\" WHERE 0")
                         .arg(QString(tabella).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    }
    QSqlQuery q(connessione);
    aperta = q.exec(prese.isEmpty() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    for (const QString &sql : std::as_const(prese))
        if (aperta && !q.exec(sql)) {
            const QSqlError e = q.lastError();
            q.finish();
            QSqlQuery(connessione).exec(QStringLiteral("ROLLBACK"));
            aperta = false;
            messaggio = dati::messaggio_errore(e, file_scritti());
            codice = e.nativeErrorCode().toInt();
            lascia_turni(&turni);
            return;
        }
    if (!aperta) {
        messaggio = dati::messaggio_errore(q.lastError(), file_scritti());
        codice = q.lastError().nativeErrorCode().toInt();
        lascia_turni(&turni);
        return;
    }
    lavoro_in_scrittura = !tabelle_lavoro.isEmpty();
}

dati::Esito Transazione::esegui(const QString &sql, const QVariantList &valori)
{
    if (!aperta) {
        if (messaggio.isEmpty())
            messaggio = dati::errori::scrittura_non_riuscita();
        return dati::Esito::fallito(messaggio);
    }
    QSqlQuery q(QSqlDatabase::database(nome_connessione, false));
    bool ok = q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    ok = ok && q.exec();
    return esito(q, ok);
}

dati::Esito Transazione::esegui_righe(const QString &sql, const QList<QVariantList> &colonne)
{
    if (!aperta)
        return esegui(sql);
    if (colonne.isEmpty() || colonne.first().isEmpty())
        return dati::Esito::fatto();
    QSqlQuery q(QSqlDatabase::database(nome_connessione, false));
    bool ok = q.prepare(sql);
    for (const QVariantList &c : colonne)
        q.addBindValue(c);
    ok = ok && q.execBatch();
    return esito(q, ok);
}

dati::Esito Transazione::esito(QSqlQuery &q, bool ok)
{
    if (!ok) {
        messaggio = dati::messaggio_errore(q.lastError(), file_scritti());
        codice = q.lastError().nativeErrorCode().toInt();
        q.finish();
        annulla();
        return dati::Esito::fallito(messaggio);
    }
    return dati::Esito::fatto(q.lastInsertId().isValid() ? q.lastInsertId().toLongLong() : -1, q.numRowsAffected());
}

dati::Esito Transazione::concludi(dati::Esito esito)
{
    if (!esito) {
        annulla();
        return esito;
    }
    if (!commit())
        return dati::Esito::fallito(messaggio);
    return esito;
}

bool Transazione::commit()
{
    if (!aperta)
        return false;
    // Work whose result is no longer wanted never commits: a newer request of the same window may
    // already have written its own rows.
    if (dati::lavoro_annullato()) {
        messaggio = dati::messaggio_errore(SQLITE_INTERRUPT, QString());
        annulla();
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(nome_connessione, false));
    if (q.exec(QStringLiteral("COMMIT"))) {
        aperta = false;
        lavoro_in_scrittura = false;
        lascia_turni(&turni);
        return true;
    }
    messaggio = dati::messaggio_errore(q.lastError(), file_scritti());
    codice = q.lastError().nativeErrorCode().toInt();
    annulla();
    return false;
}

void Transazione::annulla()
{
    if (aperta) {
        // Rolled back whole, the work files too: they keep a write-ahead log (db/lavoro.h), so
        // what a long rebuild had already sent out of memory is dropped with the rest.
        QSqlQuery(QSqlDatabase::database(nome_connessione, false)).exec(QStringLiteral("ROLLBACK"));
        aperta = false;
        lavoro_in_scrittura = false;
    }
    lascia_turni(&turni);
    // A work file found damaged by a statement of this archive write (its schema unreadable makes
    // every statement fail) is made again now that nothing is written (a write of work rows
    // does it itself, and tries again).
    if (tabelle_lavoro.isEmpty())
        dati::rifai_file_di_lavoro_guasti();
}

Transazione::~Transazione()
{
    annulla();
}
