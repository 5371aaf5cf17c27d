#include "db/lavoro.h"

#include "db/sessioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <mutex>
#include <sqlite3.h>

namespace dati {

namespace {

// The objects of db/lavoro.sql, by the table whose file holds them: the table itself, its
// indexes, and its view v_<table>.
struct FileDiLavoro
{
    QString tabella;
    QStringList istruzioni;
};

QList<FileDiLavoro> leggi_file_di_lavoro()
{
    QList<FileDiLavoro> file;
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(":memory:", &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        return file;
    }
    QList<std::tuple<QString, QString, QString, QString>> oggetti; // type, name, tbl_name, sql
    if (sqlite3_exec(conn, schema_di_lavoro().toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) {
        sqlite3_stmt *q = nullptr;
        if (sqlite3_prepare_v2(conn,
                               "select type, name, tbl_name, sql from sqlite_master where sql is not null"
                               " and name not like 'sqlite\\_%' escape '\\' order by rowid",
                               -1, &q, nullptr) == SQLITE_OK)
            while (sqlite3_step(q) == SQLITE_ROW) {
                const auto colonna = [q](int i) {
                    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, i)));
                };
                oggetti.append({colonna(0), colonna(1), colonna(2), colonna(3)});
            }
        sqlite3_finalize(q);
    }
    sqlite3_close(conn);
    for (const auto &[tipo, nome, tabella, sql] : std::as_const(oggetti))
        if (tipo == QLatin1String("table"))
            file.append({nome, {sql}});
    for (FileDiLavoro &f : file)
        for (const auto &[tipo, nome, tabella, sql] : std::as_const(oggetti))
            if ((tipo == QLatin1String("index") && tabella.compare(f.tabella, Qt::CaseInsensitive) == 0) ||
                (tipo == QLatin1String("view") &&
                 nome.compare(QStringLiteral("v_") + f.tabella, Qt::CaseInsensitive) == 0))
                f.istruzioni << sql;
    return file;
}

const QList<FileDiLavoro> &file_di_lavoro()
{
    static const QList<FileDiLavoro> f = leggi_file_di_lavoro();
    return f;
}

// The session whose files are open, their folder, and how many times they changed.
struct StatoLavoro
{
    QString sessione;
    QString cartella;
    qint64 generazione = 0;
};

std::mutex stato_mutex;
StatoLavoro stato;

QString file_tabella(const QString &cartella, const QString &tabella)
{
    return QDir(cartella).filePath(tabella + QStringLiteral(".db"));
}

// What went wrong with a work file, for the user: it names the work files, never the archive.
QString errore_file_di_lavoro(sqlite3 *conn)
{
    return messaggio_errore(sqlite3_extended_errcode(conn), QString::fromUtf8(sqlite3_errmsg(conn)), FileDati::Lavoro);
}

// Makes one table's file, whole or not at all. The file is scratch: no journal and no wait for
// the disk, the rows being rebuilt or thrown away with the session (a lost write only means a
// reading done again); what a reading may see is kept by the rebuilds' row-id ranges instead
// (app/righe_di_lavoro.h).
bool crea_file(const QString &file, const FileDiLavoro &f, QString *errore)
{
    sqlite3 *conn = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (ok) {
        const QString sql = QStringLiteral("PRAGMA synchronous = OFF; PRAGMA journal_mode = OFF; BEGIN; ") +
                            f.istruzioni.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;");
        ok = sqlite3_exec(conn, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (!ok && errore)
        *errore = errore_file_di_lavoro(conn);
    sqlite3_close(conn);
    if (!ok) {
        for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + s);
    }
    return ok;
}

bool collegata(sqlite3 *conn, const QString &tabella)
{
    return sqlite3_db_filename(conn, schema_lavoro(tabella).toUtf8().constData()) != nullptr;
}

void stacca(sqlite3 *conn)
{
    for (const FileDiLavoro &f : file_di_lavoro())
        if (collegata(conn, f.tabella))
            sqlite3_exec(conn, ("DETACH DATABASE " + schema_lavoro(f.tabella).toUtf8()).constData(), nullptr, nullptr,
                         nullptr);
}

bool collega(sqlite3 *conn, const QString &cartella, QString *errore)
{
    for (const FileDiLavoro &f : file_di_lavoro()) {
        const QByteArray schema = schema_lavoro(f.tabella).toUtf8();
        const QByteArray file = QFile::encodeName(file_tabella(cartella, f.tabella));
        sqlite3_stmt *q = nullptr;
        bool ok =
            sqlite3_prepare_v2(conn, ("ATTACH DATABASE ?1 AS " + schema).constData(), -1, &q, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_bind_text(q, 1, file.constData(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(q) == SQLITE_DONE;
        sqlite3_finalize(q);
        // Scratch on every connection: no journal, no wait for the disk, and a deleted row's place
        // not overwritten (the rows are the session's own, thrown away with it). Without a journal
        // only writes still in memory can be rolled back: a transaction of a few thousand rows
        // stays there whole (16 MB of pages) before any goes to the file.
        ok = ok && sqlite3_exec(conn,
                                ("PRAGMA " + schema + ".synchronous = OFF; PRAGMA " + schema +
                                 ".journal_mode = OFF; PRAGMA " + schema + ".secure_delete = OFF; PRAGMA " + schema +
                                 ".cache_spill = 4096;")
                                    .constData(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            if (errore)
                *errore = errore_file_di_lavoro(conn);
            stacca(conn);
            return false;
        }
    }
    return true;
}

QString messaggio_lavoro(const QString &dettaglio)
{
    return errori::lavoro_non_preparato(dettaglio);
}

} // namespace

QString schema_di_lavoro()
{
    QFile f(QStringLiteral(":/db/lavoro.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

const QStringList &tabelle_di_lavoro()
{
    static const QStringList t = [] {
        QStringList nomi;
        for (const FileDiLavoro &f : file_di_lavoro())
            nomi << f.tabella;
        return nomi;
    }();
    return t;
}

bool tabella_di_lavoro(const QString &nome)
{
    return tabelle_di_lavoro().contains(nome, Qt::CaseInsensitive);
}

QString schema_lavoro(const QString &tabella)
{
    return QStringLiteral("lavoro_") + tabella.toLower();
}

QString cartella_lavoro(const QString &file_archivio, const QString &sessione)
{
    const QString nome = nome_file_sessione(sessione);
    if (nome.isEmpty() || file_archivio.isEmpty())
        return {};
    return QDir(cartella_sessioni(file_archivio)).filePath(nome);
}

Esito apri_lavoro(const QString &sessione)
{
    const QString cartella = cartella_lavoro(db().databaseName(), sessione);
    if (cartella.isEmpty())
        return Esito::fallito(messaggio_lavoro(QStringLiteral("sessione senza nome.")));
    if (file_di_lavoro().isEmpty())
        return Esito::fallito(messaggio_lavoro(QStringLiteral("tabelle di lavoro non leggibili.")));
    if (!QDir().mkpath(cartella))
        return Esito::fallito(errori::cartella_lavoro_non_creata(cartella, cartella_sessioni(db().databaseName())));
    for (const FileDiLavoro &f : file_di_lavoro()) {
        const QString file = file_tabella(cartella, f.tabella);
        QString errore;
        if (!QFileInfo::exists(file) && !crea_file(file, f, &errore))
            return Esito::fallito(errore);
    }
    sqlite3 *conn = connessione_sqlite(db());
    if (!conn)
        return Esito::fallito(messaggio_lavoro(QStringLiteral("archivio non aperto.")));
    stacca(conn);
    QString errore;
    if (!collega(conn, cartella, &errore))
        return Esito::fallito(errore);
    const std::lock_guard<std::mutex> l(stato_mutex);
    stato.sessione = sessione;
    stato.cartella = cartella;
    ++stato.generazione;
    return Esito::fatto();
}

QString sessione_di_lavoro()
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    return stato.sessione;
}

bool collega_lavoro(const QSqlDatabase &connessione, QString *errore)
{
    QString cartella;
    {
        const std::lock_guard<std::mutex> l(stato_mutex);
        cartella = stato.cartella;
    }
    if (cartella.isEmpty())
        return true;
    sqlite3 *conn = connessione_sqlite(connessione);
    if (!conn) {
        if (errore)
            *errore = messaggio_lavoro(QStringLiteral("archivio non aperto."));
        return false;
    }
    return collega(conn, cartella, errore);
}

qint64 generazione_lavoro()
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    return stato.generazione;
}

void chiudi_lavoro()
{
    if (sqlite3 *conn = connessione_sqlite(db()))
        stacca(conn);
    const std::lock_guard<std::mutex> l(stato_mutex);
    stato.sessione.clear();
    stato.cartella.clear();
    ++stato.generazione;
}

bool rimuovi_lavoro(const QString &file_archivio, const QString &sessione)
{
    const QString cartella = cartella_lavoro(file_archivio, sessione);
    if (cartella.isEmpty())
        return true;
    QDir d(cartella);
    return !d.exists() || d.removeRecursively();
}

QStringList sessioni_con_lavoro(const QString &file_archivio)
{
    if (file_archivio.isEmpty())
        return {};
    return QDir(cartella_sessioni(file_archivio)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace dati
