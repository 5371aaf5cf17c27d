#include "db/sessioni.h"

#include "db/database.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlQuery>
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
    // A copy that was killed leaves its lock file's journal beside it as well.
    if (!attiva) {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }
    return attiva;
}

const QList<TabellaDiSessione> &tabelle_di_sessione()
{
    static const QList<TabellaDiSessione> t{
        {"magazzino", "id_sessione"},      {"mastro_articoli", "id_sessione"}, {"mastro_ex", "id_sessione"},
        {"debiti_crediti", "id_sessione"}, {"mastro_agenti", "sessione"},      {"appo_mensili", "sessione"},
    };
    return t;
}

Esito svuota_sessione(const QString &id)
{
    Transazione t;
    Esito e = Esito::fatto();
    // The first statement that fails ends the clean-up.
    const auto cancella = [&](const QString &sql) {
        if (e)
            e = t.esegui(sql, {id});
    };
    for (const TabellaDiSessione &w : tabelle_di_sessione())
        cancella(QStringLiteral("delete from %1 where %2 = ?").arg(QLatin1String(w.tabella), QLatin1String(w.colonna)));
    // The documents it held open: their buffer lines first, found by the keys it held.
    cancella(QStringLiteral("delete from elementi where id_fattura in"
                            " (select id_fattura from documenti_aperti where id_sessione = ?)"));
    cancella(QStringLiteral("delete from documenti_aperti where id_sessione = ?"));
    cancella(QStringLiteral("delete from sessioni where id_sessione = ?"));
    return t.concludi(e ? Esito::fatto() : e);
}

int pulisci_sessioni_terminate(const QString &corrente)
{
    if (corrente.isEmpty() || !blocca_sessione(corrente))
        return 0;
    // Each session column leads an index: the distinct values are found by jumping from one to
    // the next in it, a few steps each, instead of reading the index whole (another running copy
    // may hold a million rows of movements).
    const auto distinte = [](const char *colonna, const char *tabella) {
        return QStringLiteral("with recursive s(v) as (select min(%1) from %2 union all"
                              " select (select min(%1) from %2 where %1 > s.v) from s where s.v is not null)"
                              " select v from s where v is not null")
            .arg(QLatin1String(colonna), QLatin1String(tabella));
    };
    QStringList sessioni;
    QStringList letture{distinte("id_sessione", "sessioni"), distinte("id_sessione", "documenti_aperti")};
    for (const TabellaDiSessione &w : tabelle_di_sessione())
        letture << distinte(w.colonna, w.tabella);
    for (const QString &sql : letture) {
        QSqlQuery q = esegui(sql);
        while (q.next()) {
            const QString s = testo(q.value(0));
            if (!s.isEmpty() && s != corrente && !sessioni.contains(s))
                sessioni << s;
        }
    }
    int pulite = 0;
    for (const QString &s : sessioni)
        if (!sessione_attiva(s) && svuota_sessione(s))
            ++pulite;
    return pulite;
}

} // namespace dati
