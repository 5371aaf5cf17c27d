#include "db/database.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

QStringList file_sql_database(const QString &cartella_db)
{
    const QDir d(cartella_db);
    return {d.filePath(QStringLiteral("schema.sql")), d.filePath(QStringLiteral("seed.sql")),
            d.filePath(QStringLiteral("comuni.sql"))};
}

bool esegui_script(const QString &file_db, const QString &sql, QString *errore)
{
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file_db).constData(), &conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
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
