#include "db/sessioni.h"

#include "db/lavoro.h"
#include "db/query.h"
#include "db/transazione.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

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
    const QString nome = nome_file_sessione(id);
    const QString database = db().databaseName();
    if (database.isEmpty() || nome.isEmpty())
        return {};
    return QDir(cartella_sessioni(database)).filePath(nome + QStringLiteral(".lck"));
}

// Releases every lock when the program ends in order.
void al_termine()
{
    const QStringList id = bloccate().keys();
    for (const QString &s : id)
        sblocca_sessione(s);
}

} // namespace

namespace {

// A file of `cartella` made and locked under a name of its own (no other copy looks at it), for
// blocca_sessione to give its session's name. nullptr when it cannot be made or locked.
sqlite3 *file_bloccato(const QString &cartella, QString *nome)
{
    // A name no other copy or thread uses. The file is made by SQLite alone: another handle of
    // this process on it, closed after the lock is taken, would drop the lock with it.
    static std::atomic_int contatore{0};
    *nome = QDir(cartella).filePath(QStringLiteral("nuova_%1_%2_%3.tmp")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(++contatore)
                                        .arg(QRandomGenerator::system()->generate()));
    sqlite3 *conn = nullptr;
    // No journal beside the file: its one write only takes the lock. In exclusive locking mode the
    // first write takes the file's lock and keeps it until the connection closes.
    if (sqlite3_open_v2(QFile::encodeName(*nome).constData(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        sqlite3_exec(conn,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = MEMORY; CREATE TABLE IF NOT EXISTS vivo "
                     "(x); INSERT INTO vivo VALUES (1);",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        QFile::remove(*nome);
        return nullptr;
    }
    return conn;
}

} // namespace

bool blocca_sessione(const QString &id)
{
    if (bloccate().contains(id))
        return true;
    const QString file = file_blocco(id);
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    // The lock file appears under its session's name already locked: made and locked under a
    // name of its own, then linked to the session's name, which fails when the name exists. A
    // copy that asks whether the session is alive never finds its file unlocked, so it never takes
    // a running copy for ended and never removes its file.
    QString provvisorio;
    sqlite3 *conn = file_bloccato(QFileInfo(file).absolutePath(), &provvisorio);
    if (!conn)
        return false;
    const QByteArray da = QFile::encodeName(provvisorio);
    const QByteArray a = QFile::encodeName(file);
    bool legato = ::link(da.constData(), a.constData()) == 0;
    // The file of an ended session of the same name goes (sessione_attiva removes it), then the
    // name is tried once more; a running copy's stays, and the session is not this copy's.
    if (!legato && errno == EEXIST && !sessione_attiva(id))
        legato = ::link(da.constData(), a.constData()) == 0;
    ::unlink(da.constData());
    if (!legato) {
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

QString cartella_sessioni(const QString &file_archivio)
{
    return QFileInfo(file_archivio).absoluteDir().filePath(QStringLiteral("sessioni"));
}

QString nome_file_sessione(const QString &id)
{
    QString nome;
    for (QChar c : id)
        if (c.isLetterOrNumber())
            nome += c;
    return nome;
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
    // The documents it held open: their buffer lines first, found by the keys it held.
    cancella(QStringLiteral("delete from elementi where id_fattura in"
                            " (select id_fattura from documenti_aperti where id_sessione = ?)"));
    cancella(QStringLiteral("delete from documenti_aperti where id_sessione = ?"));
    cancella(QStringLiteral("delete from sessioni where id_sessione = ?"));
    return t.concludi(e ? Esito::fatto() : e);
}

int rimuovi_lavoro_terminato(const QString &file_archivio, const QString &corrente)
{
    int rimosse = 0;
    for (const QString &s : sessioni_con_lavoro(file_archivio))
        if (s != nome_file_sessione(corrente) && !sessione_attiva(s) && rimuovi_lavoro(file_archivio, s))
            ++rimosse;
    return rimosse;
}

int pulisci_sessioni_terminate(const QString &corrente)
{
    if (corrente.isEmpty() || !blocca_sessione(corrente))
        return 0;
    const QString archivio = db().databaseName();
    // A lock file a copy was killed in the middle of making (it lives for a moment only).
    const QDir cartella(cartella_sessioni(archivio));
    for (const QFileInfo &f : cartella.entryInfoList({QStringLiteral("nuova_*.tmp")}, QDir::Files))
        if (f.lastModified().secsTo(QDateTime::currentDateTime()) > 60)
            QFile::remove(f.absoluteFilePath());
    QStringList sessioni;
    const auto aggiungi = [&](const QString &s) {
        if (!s.isEmpty() && s != corrente && !sessioni.contains(s))
            sessioni << s;
    };
    for (const char *sql :
         {"select distinct id_sessione from sessioni", "select distinct id_sessione from documenti_aperti"}) {
        dati::Istruzione q = esegui(QString::fromLatin1(sql));
        while (q.next())
            aggiungi(testo(q.value(0)));
    }
    for (const QString &s : sessioni_con_lavoro(archivio))
        aggiungi(s);
    int pulite = 0;
    for (const QString &s : std::as_const(sessioni)) {
        if (sessione_attiva(s))
            continue;
        // Its work files first: a copy killed again half-way through leaves the archive's rows,
        // which still name the session, for the next start.
        const bool lavoro = rimuovi_lavoro(archivio, s);
        if (svuota_sessione(s) && lavoro)
            ++pulite;
    }
    return pulite;
}

bool altra_copia_attiva(const QString &corrente)
{
    const QString database = db().databaseName();
    if (database.isEmpty())
        return false;
    const QStringList blocchi = QDir(cartella_sessioni(database)).entryList({QStringLiteral("*.lck")}, QDir::Files);
    for (const QString &f : blocchi) {
        const QString s = QFileInfo(f).completeBaseName();
        if (s != nome_file_sessione(corrente) && sessione_attiva(s))
            return true;
    }
    return false;
}

} // namespace dati
