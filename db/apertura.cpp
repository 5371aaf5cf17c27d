#include "db/apertura.h"

#include "db/database.h"
#include "db/sessioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace dati {

namespace {

QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

QString non_archivio(const QString &percorso)
{
    return QStringLiteral("Errore: il file %1 non è un archivio dati del programma.").arg(nativo(percorso)) +
           rimedio_archivio(percorso);
}

QString danneggiato(const QString &percorso)
{
    return QStringLiteral("Errore: l'archivio dati %1 è danneggiato.").arg(nativo(percorso)) +
           rimedio_archivio(percorso);
}

QString cartella_non_scrivibile(const QString &cartella, const QString &percorso)
{
    return QStringLiteral("Errore: la cartella %1 non si può scrivere: il programma non può lavorare sull'archivio "
                          "dati %2. I dati dell'archivio non sono danneggiati: per lavorare servono i permessi di "
                          "scrittura sulla cartella.")
        .arg(nativo(cartella), nativo(percorso));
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

QString file_non_scrivibile(const QString &percorso)
{
    return QStringLiteral("Errore: il file dell'archivio dati %1 è in sola lettura: il programma non può lavorarci. "
                          "I dati dell'archivio non sono danneggiati: per lavorare servono i permessi di scrittura "
                          "sul file.")
        .arg(nativo(percorso));
}

Esito rifiuta(QSqlDatabase &d, const QString &messaggio)
{
    d.close();
    return Esito::fallito(messaggio);
}

QString archivio_piu_recente(const QString &percorso, int dell_archivio, int versione)
{
    return QStringLiteral("Errore: l'archivio dati %1 è stato creato da una versione più recente del programma "
                          "(versione %2 dell'archivio); questo programma legge gli archivi fino alla versione %3.\n"
                          "L'archivio non è stato modificato: per lavorarci serve la versione del programma che lo "
                          "ha creato, o una più recente.")
        .arg(nativo(percorso))
        .arg(dell_archivio)
        .arg(versione);
}

} // namespace

Esito apri_archivio(const QString &percorso, int versione)
{
    if (!QFile::exists(percorso))
        return Esito::fallito(
            QStringLiteral("Errore: archivio dati non trovato:\n%1\nIl programma verrà chiuso.").arg(nativo(percorso)));
    if (QFile f(percorso); !f.open(QIODevice::ReadOnly))
        return Esito::fallito(
            QStringLiteral("Errore: impossibile leggere l'archivio dati %1: il file non è accessibile "
                           "(mancano i permessi di lettura). I dati dell'archivio non sono stati "
                           "toccati.")
                .arg(nativo(percorso)));
    // A file that cannot be written is only looked at: the database's usual connection would leave
    // its log files beside it.
    if (!file_scrivibile(percorso)) {
        const Sguardo s = guarda_senza_scrivere(percorso);
        if ((s.codice & 0xff) == SQLITE_NOTADB || (s.codice == SQLITE_OK && !s.del_programma))
            return Esito::fallito(non_archivio(percorso));
        if ((s.codice & 0xff) == SQLITE_CORRUPT)
            return Esito::fallito(danneggiato(percorso));
        if (s.codice == SQLITE_OK && s.versione > versione)
            return Esito::fallito(archivio_piu_recente(percorso, s.versione, versione));
        if (s.codice == SQLITE_OK)
            return Esito::fallito(file_non_scrivibile(percorso));
        return Esito::fallito(messaggio_errore(s.codice, QString()));
    }
    const QString cartella = QFileInfo(percorso).absolutePath();
    QSqlDatabase d = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
                         ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    d.close();
    d.setDatabaseName(percorso);
    // Never create the file by opening it: it must be the shipped database.
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!d.open())
        return rifiuta(d, messaggio_errore(d.lastError()));
    if (!prepara_connessione(d))
        return rifiuta(d, QStringLiteral("Errore: impossibile preparare l'archivio dati %1.").arg(nativo(percorso)));

    // The first reading: the file's header and its list of tables.
    QSqlQuery q(d);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select (select count(*) from sqlite_master where name = 'azienda'),"
                               " (select user_version from pragma_user_version)")) ||
        !q.next()) {
        const int codice = q.lastError().nativeErrorCode().toInt();
        const QString testo_db = q.lastError().databaseText();
        q.finish();
        switch (codice & 0xff) {
        case SQLITE_NOTADB:
            return rifiuta(d, non_archivio(percorso));
        case SQLITE_CORRUPT:
            return rifiuta(d, danneggiato(percorso));
        default:
            break;
        }
        // An archive that cannot be read as the program reads it, although the file can: what it
        // says of itself tells a folder that cannot be written from a file that is not sound.
        const Sguardo s = guarda_senza_scrivere(percorso);
        if ((s.codice & 0xff) == SQLITE_NOTADB || (s.codice == SQLITE_OK && !s.del_programma))
            return rifiuta(d, non_archivio(percorso));
        if ((s.codice & 0xff) == SQLITE_CORRUPT)
            return rifiuta(d, danneggiato(percorso));
        if (s.codice == SQLITE_OK && s.versione > versione)
            return rifiuta(d, archivio_piu_recente(percorso, s.versione, versione));
        if (s.codice == SQLITE_OK && !cartella_scrivibile(cartella))
            return rifiuta(d, cartella_non_scrivibile(cartella, percorso));
        return rifiuta(d, messaggio_errore(codice, testo_db));
    }
    const bool del_programma = q.value(0).toInt() > 0;
    const int dell_archivio = q.value(1).toInt();
    q.finish();
    if (!del_programma)
        return rifiuta(d, non_archivio(percorso));
    if (dell_archivio > versione)
        return rifiuta(d, archivio_piu_recente(percorso, dell_archivio, versione));

    // A sound archive the program could not write: told now, not at the first save.
    if (sqlite3 *conn = connessione_sqlite(d); conn && sqlite3_db_readonly(conn, "main") == 1)
        return rifiuta(d, file_non_scrivibile(percorso));
    if (!cartella_scrivibile(cartella))
        return rifiuta(d, cartella_non_scrivibile(cartella, percorso));
    // The sessions' locks and work files stand in a folder of their own beside the archive.
    const QString sessioni = cartella_sessioni(percorso);
    if (QFileInfo(sessioni).isDir() && !cartella_scrivibile(sessioni))
        return rifiuta(d, QStringLiteral("Errore: la cartella %1, che tiene i file di lavoro delle sessioni accanto "
                                         "all'archivio, non si può scrivere: il programma non può lavorare. I dati "
                                         "dell'archivio non sono danneggiati: per lavorare servono i permessi di "
                                         "scrittura su quella cartella.")
                              .arg(nativo(sessioni)));
    return Esito::fatto();
}

} // namespace dati
