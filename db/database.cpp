#include "db/database.h"

#include "db/lavoro.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <memory>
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

} // namespace

namespace {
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
{
    for (const QString &t : lavoro.tabelle)
        tabelle_lavoro << t.toLower();
    tabelle_lavoro.sort();
    tabelle_lavoro.removeDuplicates();
    inizia();
}

dati::FileDati Transazione::file_scritti() const
{
    return tabelle_lavoro.isEmpty() ? dati::FileDati::Archivio : dati::FileDati::Lavoro;
}

bool Transazione::prendi_turno()
{
    const bool di_fondo = dati::in_lavoro_di_fondo();
    qsizetype presi = 0;
    for (; presi < tabelle_lavoro.size(); ++presi) {
        Turno &t = turno_tabella(tabelle_lavoro.at(presi));
        ++t.in_attesa;
        bool preso = false;
        for (int attesa = 0; !preso; attesa += 10) {
            if (dati::lavoro_annullato() || (!di_fondo && attesa >= ATTESA_TURNO_MS))
                break;
            preso = t.mutex.try_lock_for(std::chrono::milliseconds(10));
        }
        --t.in_attesa;
        if (!preso)
            break;
    }
    if (presi == tabelle_lavoro.size()) {
        turno = true;
        return true;
    }
    for (qsizetype i = 0; i < presi; ++i)
        turno_tabella(tabelle_lavoro.at(i)).mutex.unlock();
    messaggio = dati::lavoro_annullato()
                    ? QStringLiteral("Errore: elaborazione annullata.")
                    : QStringLiteral("Errore: un'altra elaborazione di questa sessione sta ancora scrivendo gli "
                                     "stessi dati; riprovare tra qualche istante.");
    return false;
}

void Transazione::lascia_turno()
{
    if (!turno)
        return;
    turno = false;
    for (const QString &t : std::as_const(tabelle_lavoro))
        turno_tabella(t).mutex.unlock();
}

void Transazione::inizia()
{
    const QSqlDatabase connessione = QSqlDatabase::database(nome_connessione, false);
    dati::controlla_letture_aperte(connessione, QStringLiteral("BEGIN"));
    if (!tabelle_lavoro.isEmpty() && !prendi_turno())
        return;
    // The write lock is taken at once, and only on the file written: an archive write with the
    // session's work files attached would otherwise lock them too (BEGIN IMMEDIATE takes every
    // attached file), and a rebuild of work rows would hold the archive. A write statement that
    // changes nothing takes its file's lock, waiting for another copy as a write does.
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
    // What a work transaction sends to its file before its end is counted from here.
    if (conn && !tabelle_lavoro.isEmpty()) {
        int riversate = 0, massimo = 0;
        sqlite3_db_status(conn, SQLITE_DBSTATUS_CACHE_SPILL, &riversate, &massimo, 1);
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
            lascia_turno();
            return;
        }
    if (!aperta) {
        messaggio = dati::messaggio_errore(q.lastError(), file_scritti());
        codice = q.lastError().nativeErrorCode().toInt();
        lascia_turno();
        return;
    }
    lavoro_in_scrittura = !tabelle_lavoro.isEmpty();
}

dati::Esito Transazione::esegui(const QString &sql, const QVariantList &valori)
{
    if (!aperta) {
        if (messaggio.isEmpty())
            messaggio = QStringLiteral("Errore: scrittura nell'archivio non riuscita.");
        return dati::Esito::fallito(messaggio);
    }
    QSqlQuery q(QSqlDatabase::database(nome_connessione, false));
    bool ok = q.prepare(sql);
    for (const QVariant &v : valori)
        q.addBindValue(v);
    ok = ok && q.exec();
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
        messaggio = QStringLiteral("Errore: elaborazione annullata.");
        annulla();
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(nome_connessione, false));
    if (q.exec(QStringLiteral("COMMIT"))) {
        aperta = false;
        lavoro_in_scrittura = false;
        lascia_turno();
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
        const QSqlDatabase connessione = QSqlDatabase::database(nome_connessione, false);
        QSqlQuery q(connessione);
        // A work file keeps no journal (db/lavoro.h): a rollback can only drop the writes still in
        // memory, and would leave half of those already in the file. Once some went to the file,
        // what was written stays and is committed; the work rows' writers keep their readers to
        // the rows that count (app/righe_di_lavoro.h).
        int riversate = 0, massimo = 0;
        if (sqlite3 *conn = dati::connessione_sqlite(connessione); conn && !tabelle_lavoro.isEmpty())
            sqlite3_db_status(conn, SQLITE_DBSTATUS_CACHE_SPILL, &riversate, &massimo, 0);
        if (riversate > 0 && q.exec(QStringLiteral("COMMIT")))
            scritto_comunque = true;
        else
            q.exec(QStringLiteral("ROLLBACK"));
        aperta = false;
        lavoro_in_scrittura = false;
    }
    lascia_turno();
}

Transazione::~Transazione()
{
    annulla();
}
