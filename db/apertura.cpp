#include "db/apertura.h"

#include "db/database.h"
#include "db/sessioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTemporaryFile>
#include <QUrl>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace dati {

namespace {

// True when the file begins with SQLite's header ("SQLite format 3" and a zero byte): a file that
// SQLite cannot read although its header is intact is a damaged archive, not some other file.
bool intestazione_sqlite(const QString &percorso)
{
    QFile f(percorso);
    static const QByteArray intestazione("SQLite format 3\0", 16);
    return f.open(QIODevice::ReadOnly) && f.read(16) == intestazione;
}

// An archive SQLite refused as not sound (`codice`): damaged, or not an archive at all.
QString non_sano(const QString &percorso)
{
    return intestazione_sqlite(percorso) ? errori::archivio_danneggiato(percorso) : errori::non_archivio(percorso);
}

// True when a file can be made in `cartella` (what the archive's journal, its write-ahead log and
// the sessions' files need); the trial file goes at once.
bool cartella_scrivibile(const QString &cartella)
{
    QTemporaryFile prova(QDir(cartella).filePath(QStringLiteral(".brivao_prova_XXXXXX")));
    return prova.open();
}

// What the file says of itself when read without writing anything beside it, nor taking a lock
// (a folder that cannot be written keeps the program's usual connection from reading an archive in
// write-ahead-log mode): its result code, whether it holds the program's tables, its version.
struct Sguardo
{
    int codice = SQLITE_OK;
    bool del_programma = false;
    int versione = 0;
};

Sguardo guarda_senza_scrivere(const QString &percorso)
{
    Sguardo s;
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(percorso).absoluteFilePath()).toEncoded() + "?immutable=1";
    sqlite3 *conn = nullptr;
    s.codice = sqlite3_open_v2(uri.constData(), &conn, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (s.codice == SQLITE_OK) {
        sqlite3_extended_result_codes(conn, 1);
        sqlite3_stmt *q = nullptr;
        s.codice = sqlite3_prepare_v2(conn,
                                      "select (select count(*) from sqlite_master where name = 'azienda'),"
                                      " (select user_version from pragma_user_version)",
                                      -1, &q, nullptr);
        if (s.codice == SQLITE_OK) {
            s.codice = sqlite3_step(q);
            if (s.codice == SQLITE_ROW) {
                s.del_programma = sqlite3_column_int(q, 0) > 0;
                s.versione = sqlite3_column_int(q, 1);
                s.codice = SQLITE_OK;
            }
        }
        sqlite3_finalize(q);
    }
    sqlite3_close(conn);
    return s;
}

// True when the file can be opened for writing (its permissions, an immutable file, a read-only
// disk). Asked before the database opens it: opening and closing another handle of the file
// afterwards would let go of the database's locks on it.
bool file_scrivibile(const QString &percorso)
{
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Esito rifiuta(QSqlDatabase &d, const QString &messaggio)
{
    dati::chiudi_connessione(d);
    return Esito::fallito(messaggio);
}

} // namespace

Esito apri_archivio(const QString &percorso, int versione)
{
    if (!QFile::exists(percorso))
        return Esito::fallito(errori::archivio_non_trovato(percorso));
    if (QFile f(percorso); !f.open(QIODevice::ReadOnly))
        return Esito::fallito(errori::archivio_non_leggibile(percorso));
    // A file that cannot be written is only looked at: the database's usual connection would leave
    // its log files beside it.
    if (!file_scrivibile(percorso)) {
        const Sguardo s = guarda_senza_scrivere(percorso);
        if (codice_di_danno(s.codice))
            return Esito::fallito(non_sano(percorso));
        if (s.codice == SQLITE_OK && !s.del_programma)
            return Esito::fallito(errori::non_archivio(percorso));
        if (s.codice == SQLITE_OK && s.versione > versione)
            return Esito::fallito(errori::archivio_piu_recente(percorso, s.versione, versione));
        if (s.codice == SQLITE_OK)
            return Esito::fallito(errori::archivio_in_sola_lettura(percorso));
        return Esito::fallito(messaggio_errore(s.codice, QString()));
    }
    const QString cartella = QFileInfo(percorso).absolutePath();
    QSqlDatabase d = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
                         ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    dati::chiudi_connessione(d);
    d.setDatabaseName(percorso);
    // Never create the file by opening it: it must be the shipped database.
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!d.open())
        return rifiuta(d, messaggio_errore(d.lastError()));
    if (!prepara_connessione(d))
        return rifiuta(d, errori::archivio_non_preparato(percorso));

    // The first reading: the file's header and its list of tables.
    bool del_programma = false;
    int dell_archivio = 0;
    {
        Istruzione q = esegui(QStringLiteral("select (select count(*) from sqlite_master where name = 'azienda'),"
                                             " (select user_version from pragma_user_version)"));
        bool letto = false;
        try {
            letto = q.next();
        } catch (const ErroreLettura &) {
        }
        if (!letto) {
            const int codice = q.codice_errore();
            const QString messaggio = q.errore();
            q.finish();
            if (codice_di_danno(codice))
                return rifiuta(d, non_sano(percorso));
            // An archive that cannot be read as the program reads it, although the file can: what
            // it says of itself tells a folder that cannot be written from a file that is not sound.
            const Sguardo s = guarda_senza_scrivere(percorso);
            if (codice_di_danno(s.codice))
                return rifiuta(d, non_sano(percorso));
            if (s.codice == SQLITE_OK && !s.del_programma)
                return rifiuta(d, errori::non_archivio(percorso));
            if (s.codice == SQLITE_OK && s.versione > versione)
                return rifiuta(d, errori::archivio_piu_recente(percorso, s.versione, versione));
            if (s.codice == SQLITE_OK && !cartella_scrivibile(cartella))
                return rifiuta(d, errori::cartella_non_scrivibile(cartella, percorso));
            return rifiuta(d, messaggio);
        }
        del_programma = q.riga().intero(0) > 0;
        dell_archivio = int(q.riga().intero(1));
    }
    if (!del_programma)
        return rifiuta(d, errori::non_archivio(percorso));
    if (dell_archivio > versione)
        return rifiuta(d, errori::archivio_piu_recente(percorso, dell_archivio, versione));

    // A sound archive the program could not write: told now, not at the first save.
    if (sqlite3 *conn = connessione_sqlite(d); conn && sqlite3_db_readonly(conn, "main") == 1)
        return rifiuta(d, errori::archivio_in_sola_lettura(percorso));
    if (!cartella_scrivibile(cartella))
        return rifiuta(d, errori::cartella_non_scrivibile(cartella, percorso));
    // The sessions' locks and work files stand in a folder of their own beside the archive: a
    // file in its place would fail every session at its login, told here instead.
    const QString sessioni = cartella_sessioni(percorso);
    if (const QFileInfo f(sessioni); f.exists() && !f.isDir())
        return rifiuta(d, errori::sessioni_non_cartella(sessioni));
    if (QFileInfo(sessioni).isDir() && !cartella_scrivibile(sessioni))
        return rifiuta(d, errori::sessioni_non_scrivibile(sessioni));
    return Esito::fatto();
}

} // namespace dati
