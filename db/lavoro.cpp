#include "db/lavoro.h"

#include "db/sessioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <functional>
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
    // The version of each table's rows, by table (lower case): how many times its file was
    // emptied.
    QHash<QString, qint64> versioni;
    // The tables whose files are still to be emptied and made again.
    QSet<QString> da_rifare;
    // Told of each file whose rows go, as their version changes.
    std::function<void(const QString &)> osservatore;
    // The last remakes: the count of remakes as each began, and its table.
    QList<std::pair<qint64, QString>> rifatti;
};

std::mutex stato_mutex;
StatoLavoro stato;
// How many times a work file began or ended being made again: odd while one is under way.
std::atomic<qint64> rifacimenti{0};
// The tests' hold between the emptying of a file and the making of its table.
std::function<void(const QString &)> pausa_di_rifacimento;

QString file_tabella(const QString &cartella, const QString &tabella)
{
    return QDir(cartella).filePath(tabella + QStringLiteral(".db"));
}

// What failed on a connection of a work file, read before anything else runs on it (a rollback
// would put its own in their place): the work files' own failure, never the archive's.
Guasto guasto_di(sqlite3 *conn)
{
    return conn ? Guasto(sqlite3_extended_errcode(conn), QString::fromUtf8(sqlite3_errmsg(conn)))
                : Guasto(SQLITE_CANTOPEN, QString());
}

// Makes the objects of one table's file (its table, indexes and view) in the empty file open on
// `conn`, in one transaction; the row ids of a table that gives them (AUTOINCREMENT) start above
// `sopra`. False, with what failed in `guasto`.
bool crea_oggetti(sqlite3 *conn, const FileDiLavoro &f, qint64 sopra, Guasto *guasto)
{
    QStringList istruzioni = f.istruzioni;
    if (sopra > 0 && f.istruzioni.value(0).contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
        istruzioni
            << QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('%1', %2)").arg(f.tabella).arg(sopra);
    const QString sql =
        QStringLiteral("BEGIN; ") + istruzioni.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;");
    if (sqlite3_exec(conn, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    *guasto = guasto_di(conn);
    if (!sqlite3_get_autocommit(conn))
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Makes one table's file, whole or not at all. The file is scratch: it is never synced to the
// disk, the rows being rebuilt or thrown away with the session (what a power cut leaves goes with
// the session's folder). It keeps a write-ahead log: a rebuild that stops half-way (dropped, the
// disk full) is rolled back whole, however much of it had already left memory, and a reader of the
// file never waits for a writer, nor a writer for a reader.
bool crea_file(const QString &file, const FileDiLavoro &f, QString *errore)
{
    sqlite3 *conn = nullptr;
    Guasto guasto;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    ok = ok && sqlite3_exec(conn, "PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr) ==
                   SQLITE_OK;
    if (!ok)
        guasto = guasto_di(conn);
    ok = ok && crea_oggetti(conn, f, 0, &guasto);
    if (!ok && errore)
        *errore = guasto.messaggio(FileDati::Lavoro);
    sqlite3_close(conn);
    if (!ok) {
        for (const QString &s : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + s);
    }
    return ok;
}

// Room the session keeps on the disk of its work files, in a file of no use of its own: a disk
// that fills to the last byte leaves the program unable to write even the page that empties a
// work file, and so unable to give back the room the files hold. That room comes from here: the
// file goes, the work files are emptied, and it is made again once there is room.
constexpr qint64 RISERVA = 256 * 1024;
std::mutex riserva_mutex;

QString file_riserva(const QString &cartella)
{
    return QDir(cartella).filePath(QStringLiteral("riserva"));
}

// Makes the reserve in the folder `cartella`, when it is not there whole: false when the disk
// has not the room.
bool crea_riserva(const QString &cartella)
{
    const std::lock_guard<std::mutex> l(riserva_mutex);
    const QString nome = file_riserva(cartella);
    if (QFileInfo(nome).size() == RISERVA)
        return true;
    QFile f(nome);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // Written, not only sized: a file only sized holds no room on most disks.
    const QByteArray zeri(64 * 1024, '\0');
    for (qint64 scritti = 0; ok && scritti < RISERVA; scritti += zeri.size())
        ok = f.write(zeri) == zeri.size();
    ok = ok && f.flush();
    f.close();
    if (!ok)
        QFile::remove(nome);
    return ok;
}

// Gives the reserve's room to the disk: true when there was one.
bool usa_riserva(const QString &cartella)
{
    const std::lock_guard<std::mutex> l(riserva_mutex);
    return !cartella.isEmpty() && QFile::remove(file_riserva(cartella));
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

// What a work file's log keeps of its room once a write has gone through it: the rest goes back
// to the disk.
constexpr int LOG_TENUTO = 1024 * 1024;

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
        // Scratch on every connection: no wait for the disk, a deleted row's place not overwritten
        // (the rows are the session's own, thrown away with it), and the log's room given back.
        // The page cache is the connection's usual one: a long rebuild's pages go on to the log as
        // it fills, so a rebuild holds a few megabytes whatever its size. (No cache_spill here:
        // SQLite also reads its number as a yes or no, by its lowest byte, and 4096 turned the
        // spilling off for every file of the connection, the archive's too.)
        ok = ok && sqlite3_exec(conn,
                                ("PRAGMA " + schema + ".synchronous = OFF; PRAGMA " + schema +
                                 ".secure_delete = OFF; PRAGMA " + schema +
                                 ".journal_size_limit = " + QByteArray::number(LOG_TENUTO) + ";")
                                    .constData(),
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) {
            // Attaching reads the archive's schema too: which file failed is found as for any
            // statement.
            if (errore) {
                const Guasto g = guasto_di(conn);
                *errore = trova_guasto(g.codice, g.testo, conn, QByteArray(), rifacimenti_di_lavoro())
                              .messaggio(FileDati::Lavoro);
            }
            stacca(conn);
            return false;
        }
    }
    return true;
}

QString messaggio_lavoro(errori::LavoroNonPronto perche, const QString &tabella = QString())
{
    return errori::lavoro_non_preparato(perche, tabella);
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
        return Esito::fallito(messaggio_lavoro(errori::LavoroNonPronto::SessioneSenzaNome));
    if (file_di_lavoro().isEmpty())
        return Esito::fallito(messaggio_lavoro(errori::LavoroNonPronto::SchemaIlleggibile));
    // A folder made here goes again when the files cannot be made in it: nothing is left behind.
    const bool nuova = !QFileInfo::exists(cartella);
    if (!QDir().mkpath(cartella))
        return Esito::fallito(errori::cartella_lavoro_non_creata(cartella, cartella_sessioni(db().databaseName())));
    const auto fallita = [&](const QString &errore) {
        if (nuova)
            QDir(cartella).removeRecursively();
        return Esito::fallito(errore);
    };
    for (const FileDiLavoro &f : file_di_lavoro()) {
        const QString file = file_tabella(cartella, f.tabella);
        QString errore;
        if (!QFileInfo::exists(file) && !crea_file(file, f, &errore))
            return fallita(errore);
    }
    if (!crea_riserva(cartella))
        return fallita(messaggio_errore(SQLITE_FULL, QString(), FileDati::Lavoro));
    sqlite3 *conn = connessione_sqlite(db());
    if (!conn)
        return fallita(messaggio_lavoro(errori::LavoroNonPronto::ArchivioNonAperto));
    stacca(conn);
    QString errore;
    if (!collega(conn, cartella, &errore))
        return fallita(errore);
    const std::lock_guard<std::mutex> l(stato_mutex);
    stato.sessione = sessione;
    stato.cartella = cartella;
    stato.da_rifare.clear();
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
            *errore = messaggio_lavoro(errori::LavoroNonPronto::ArchivioNonAperto);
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
    stato.da_rifare.clear();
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

QString percorso_file_di_lavoro(const QString &tabella)
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    return stato.cartella.isEmpty() ? QString() : file_tabella(stato.cartella, tabella.toLower());
}

namespace {

// A connection of its own on the file of the open session's work table `tabella`, which must be
// there: nullptr when there is none. No wait for a lock: these files have no other copy.
sqlite3 *apri_file(const QString &tabella)
{
    const QString file = percorso_file_di_lavoro(tabella);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return nullptr;
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        return nullptr;
    }
    return conn;
}

const FileDiLavoro *oggetti_di(const QString &tabella)
{
    for (const FileDiLavoro &f : file_di_lavoro())
        if (f.tabella.compare(tabella, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Gives back to the disk the room of the log of the file open on `conn`, once every page in it is
// in the file and nobody reads it (otherwise it stays for the next write).
void accorcia_log(sqlite3 *conn)
{
    sqlite3_exec(conn, "SELECT count(*) FROM sqlite_master; PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr,
                 nullptr);
}

} // namespace

QStringList file_di_lavoro_guasti(const QStringList &tabelle)
{
    QStringList guasti;
    if (percorso_file_di_lavoro(tabelle_di_lavoro().value(0)).isEmpty())
        return guasti;
    // Each file read whole on a connection of its own, which reads it from the disk: what this
    // thread's connection keeps in memory would hide the damage, and a file whose first page is
    // lost would make every statement of that connection fail, whatever file it reads.
    for (const QString &t : tabelle.isEmpty() ? tabelle_di_lavoro() : tabelle) {
        sqlite3 *conn = apri_file(t);
        bool sano = false;
        sqlite3_stmt *q = nullptr;
        if (conn && sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &q, nullptr) == SQLITE_OK &&
            sqlite3_step(q) == SQLITE_ROW)
            sano = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)), "ok") == 0 &&
                   sqlite3_step(q) == SQLITE_DONE;
        sqlite3_finalize(q);
        sqlite3_close(conn);
        if (!sano)
            guasti << t.toLower();
    }
    if (!guasti.isEmpty()) {
        const std::lock_guard<std::mutex> l(stato_mutex);
        for (const QString &t : std::as_const(guasti))
            stato.da_rifare.insert(t);
    }
    return guasti;
}

QStringList file_di_lavoro_da_rifare()
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    QStringList t = stato.da_rifare.values();
    t.sort();
    return t;
}

Esito svuota_file_di_lavoro(const QSqlDatabase &connessione, const QString &tabella)
{
    const FileDiLavoro *f = oggetti_di(tabella);
    sqlite3 *conn = connessione_sqlite(connessione);
    if (!f || !conn || !collegata(conn, tabella) || percorso_file_di_lavoro(tabella).isEmpty())
        return Esito::fallito(messaggio_lavoro(errori::LavoroNonPronto::FileNonAperto, tabella));
    const QString t = tabella.toLower();
    // From now on its rows stand for nothing, whatever follows: the file is emptied, or stays to
    // be emptied before its next write. A statement that meets the file meanwhile (without its
    // table for a moment) learns it from the count of remakes, odd until this one is over.
    qint64 versione = 0;
    QString cartella;
    std::function<void(const QString &)> avviso;
    {
        const std::lock_guard<std::mutex> l(stato_mutex);
        versione = ++stato.versioni[t];
        stato.da_rifare.insert(t);
        cartella = stato.cartella;
        avviso = stato.osservatore;
        stato.rifatti.append({++rifacimenti, t});
        if (stato.rifatti.size() > 64)
            stato.rifatti.removeFirst();
    }
    const auto fine = qScopeGuard([] { ++rifacimenti; });
    if (avviso)
        avviso(t);
    // Emptied in place, even when damaged, through the connection that has it attached: every
    // other connection of this copy reads it empty from its next statement on (its schema
    // changed). The new first page goes into the log, where the room of a write that failed is
    // written over: this works on a disk that a failed rebuild filled.
    const QByteArray schema = schema_lavoro(tabella).toUtf8();
    // A step that fails on a disk full to the last byte is tried once more with the reserve's
    // room.
    Guasto guasto;
    const auto con_riserva = [&](const std::function<bool()> &passo) {
        if (passo())
            return true;
        // A log's index that cannot grow is an I/O error too.
        const bool pieno = (guasto.codice & 0xff) == SQLITE_FULL || (guasto.codice & 0xff) == SQLITE_IOERR;
        return pieno && usa_riserva(cartella) && passo();
    };
    const bool svuotato = con_riserva([&] {
        sqlite3_db_config(conn, SQLITE_DBCONFIG_RESET_DATABASE, 1, nullptr);
        const bool ok = sqlite3_exec(conn, ("VACUUM " + schema).constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok)
            guasto = guasto_di(conn);
        sqlite3_db_config(conn, SQLITE_DBCONFIG_RESET_DATABASE, 0, nullptr);
        return ok;
    });
    if (!svuotato) {
        // Not a page could be written: the log gives back at least what the failed write left in
        // it.
        sqlite3 *file = apri_file(tabella);
        if (file)
            accorcia_log(file);
        sqlite3_close(file);
        return Esito::fallito(messaggio_errore_lavoro(guasto.codice, guasto.testo, {t}));
    }
    if (pausa_di_rifacimento)
        pausa_di_rifacimento(t);
    // Its table, indexes and view again, on a connection of its own (this one would make them in
    // the archive), their row ids above those of every earlier version; then the log is written
    // into the file, which is cut to what it holds, and the log itself is cut: the room goes back
    // to the disk (unless a reading of the file is under way: then at its next write).
    sqlite3 *nuovo = apri_file(tabella);
    if (!nuovo)
        guasto.codice = SQLITE_CANTOPEN;
    const bool fatto = nuovo && con_riserva([&] { return crea_oggetti(nuovo, *f, versione << 36, &guasto); });
    if (nuovo)
        accorcia_log(nuovo);
    sqlite3_close(nuovo);
    if (!fatto)
        return Esito::fallito(messaggio_errore_lavoro(guasto.codice, guasto.testo, {t}));
    crea_riserva(cartella);
    const std::lock_guard<std::mutex> l(stato_mutex);
    stato.da_rifare.remove(t);
    return Esito::fatto();
}

qint64 rifacimenti_di_lavoro()
{
    return rifacimenti.load();
}

QStringList rifatti_dal(qint64 rifacimenti)
{
    // A remake under way when the count was read began at that count.
    const qint64 da = rifacimenti - (rifacimenti & 1);
    QStringList tabelle;
    const std::lock_guard<std::mutex> l(stato_mutex);
    for (const auto &[n, t] : std::as_const(stato.rifatti))
        if (n > da && !tabelle.contains(t))
            tabelle << t;
    return tabelle;
}

void osserva_righe_perse(std::function<void(const QString &)> osservatore)
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    stato.osservatore = std::move(osservatore);
}

void pausa_nel_rifacimento(std::function<void(const QString &)> pausa)
{
    pausa_di_rifacimento = std::move(pausa);
}

qint64 versione_lavoro(const QString &tabella)
{
    const std::lock_guard<std::mutex> l(stato_mutex);
    return stato.versioni.value(tabella.toLower());
}

void alleggerisci_lavoro(const QStringList &tabelle, bool tutto)
{
    // A reserve given away is made again as soon as a write finds the room.
    QString cartella;
    {
        const std::lock_guard<std::mutex> l(stato_mutex);
        cartella = stato.cartella;
    }
    if (!cartella.isEmpty())
        crea_riserva(cartella);
    for (const QString &t : tabelle) {
        const QString file = percorso_file_di_lavoro(t);
        if (file.isEmpty() || QFileInfo(file + QStringLiteral("-wal")).size() <= (tutto ? 0 : 4 * LOG_TENUTO))
            continue;
        sqlite3 *conn = apri_file(t);
        if (conn)
            accorcia_log(conn);
        sqlite3_close(conn);
    }
}

} // namespace dati
