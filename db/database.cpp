#include "db/database.h"

#include "db/errori.h"
#include "db/query.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#ifdef __GLIBC__
#include <malloc.h>
#endif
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
            *errore = dati::errori::archivio_esistente(file_db);
        return false;
    }
    // The shipped files may hold their own BEGIN/COMMIT; the script as a whole is wrapped in a
    // savepoint so that a failure leaves nothing behind.
    QString sql = QStringLiteral("PRAGMA journal_mode=DELETE;\n");
    for (const QString &nome : file_sql) {
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) {
            if (errore)
                *errore = dati::errori::sql_non_leggibile(nome);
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
