#include "db/sessioni.h"

#include "db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace dati {

namespace {

// The locks this copy holds, by session.
QHash<QString, sqlite3 *> &bloccate()
{
    static QHash<QString, sqlite3 *> b;
    return b;
}

QString file_blocco(const QString &id)
{
    const QString database = db().databaseName();
    if (database.isEmpty() || id.isEmpty())
        return {};
    QString nome;
    for (QChar c : id)
        if (c.isLetterOrNumber())
            nome += c;
    if (nome.isEmpty())
        return {};
    return QFileInfo(database).absoluteDir().filePath(QStringLiteral("sessioni/") + nome + QStringLiteral(".lck"));
}

// Releases every lock when the program ends in order.
void al_termine()
{
    const QStringList id = bloccate().keys();
    for (const QString &s : id)
        sblocca_sessione(s);
}

} // namespace

bool blocca_sessione(const QString &id)
{
    if (bloccate().contains(id))
        return true;
    const QString file = file_blocco(id);
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        return false;
    }
    // In exclusive locking mode the first write takes the file's lock and keeps it until the
    // connection closes.
    if (sqlite3_exec(conn,
                     "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE IF NOT EXISTS vivo (x); "
                     "INSERT INTO vivo VALUES (1);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        return false;
    }
    if (bloccate().isEmpty() && QCoreApplication::instance())
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &al_termine);
    bloccate().insert(id, conn);
    return true;
}

void sblocca_sessione(const QString &id, bool rimuovi_file)
{
    sqlite3 *conn = bloccate().take(id);
    if (!conn)
        return;
    sqlite3_close(conn);
    if (rimuovi_file)
        QFile::remove(file_blocco(id));
}

bool sessione_attiva(const QString &id)
{
    if (bloccate().contains(id))
        return true;
    const QString file = file_blocco(id);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    sqlite3 *conn = nullptr;
    bool attiva = true;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // No wait: a lock held right now means a copy that runs.
        const int rc = sqlite3_exec(conn, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
        attiva = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
    }
    sqlite3_close(conn);
    if (!attiva)
        QFile::remove(file);
    return attiva;
}

} // namespace dati
