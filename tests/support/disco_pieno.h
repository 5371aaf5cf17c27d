#pragma once
// A disk that fills up, for the tests of how the program meets it: an SQLite VFS over the
// system's own, registered as the default while it lives, whose writes into the files under one
// folder fail as on a full disk (SQLITE_FULL, what the system's VFS says of ENOSPC) once they would
// make the files under that folder pass a size; so does the growth of a log's index (-shm), with
// what the system's VFS says then (SQLITE_IOERR_SHMSIZE). Only the connections opened while it lives go
// through it: the program's connection is opened again for it (AmbienteTest::riapri), and so are
// the work threads' (CalcoloDiFondo::ferma_operai). Overwriting room a file already has never
// fails, as on a real disk; a file that shrinks or goes gives its room back.
#include <QDirIterator>
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

class DiscoPieno
{
public:
    explicit DiscoPieno(const QString &cartella)
    {
        Stato &s = stato();
        {
            const std::lock_guard<std::mutex> l(s.m);
            s.cartella = QFileInfo(cartella).absoluteFilePath() + QLatin1Char('/');
            s.limite = -1;
        }
        s.rifiutate = 0;
        s.vero = sqlite3_vfs_find(nullptr);
        s.vfs = *s.vero;
        s.vfs.zName = "disco_pieno";
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.vero->szOsFile;
        s.vfs.xOpen = &apri;
        s.vfs.pNext = nullptr;
        sqlite3_vfs_register(&s.vfs, 1);
    }
    // The files opened through it keep going through it, with room again.
    ~DiscoPieno()
    {
        libera();
        Stato &s = stato();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.vero, 1);
    }
    DiscoPieno(const DiscoPieno &) = delete;
    DiscoPieno &operator=(const DiscoPieno &) = delete;

    // From now on the files under the folder may grow by `byte` more, all together.
    void riempi(qint64 byte = 0)
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        s.limite = occupati_in(s.cartella) + byte;
        s.solo_indici = false;
    }
    // From now on the logs' indexes cannot grow, while the files and their logs still can: the
    // index is the first to need room it has not got.
    void riempi_indici()
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        s.limite = occupati_in(s.cartella);
        s.solo_indici = true;
    }
    // The disk has room again.
    void libera()
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        s.limite = -1;
    }
    // How many writes were refused so far.
    int rifiutate() const { return stato().rifiutate.load(); }
    // The bytes of the files under the folder now.
    qint64 occupati() const { return occupati_in(stato().cartella); }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *vero;
        bool nella_cartella;
        char indice[1024]; // the file's log index (name-shm), when it is in the folder
    };
    struct Stato
    {
        std::mutex m;
        QString cartella;
        qint64 limite = -1;
        bool solo_indici = false;
        std::atomic_int rifiutate{0};
        sqlite3_vfs *vero = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods metodi{};
    };
    static Stato &stato()
    {
        static Stato s;
        return s;
    }
    static qint64 occupati_in(const QString &cartella)
    {
        qint64 n = 0;
        QDirIterator i(cartella, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            i.next();
            n += i.fileInfo().size();
        }
        return n;
    }
    static sqlite3_file *vero(sqlite3_file *f) { return reinterpret_cast<File *>(f)->vero; }

    static int scrivi(sqlite3_file *f, const void *dati, int quanti, sqlite3_int64 da)
    {
        File *file = reinterpret_cast<File *>(f);
        if (file->nella_cartella) {
            sqlite3_int64 dimensione = 0;
            file->vero->pMethods->xFileSize(file->vero, &dimensione);
            const qint64 crescita = da + quanti - dimensione;
            Stato &s = stato();
            const std::lock_guard<std::mutex> l(s.m);
            if (crescita > 0 && s.limite >= 0 && !s.solo_indici && occupati_in(s.cartella) + crescita > s.limite) {
                ++s.rifiutate;
                return SQLITE_FULL;
            }
        }
        return file->vero->pMethods->xWrite(file->vero, dati, quanti, da);
    }

    // The index of a log grows a region at a time; on a full disk it cannot.
    static int mappa(sqlite3_file *f, int regione, int dimensione, int estendi, void volatile **p)
    {
        File *file = reinterpret_cast<File *>(f);
        if (estendi && file->nella_cartella && file->indice[0]) {
            const qint64 ora = QFileInfo(QString::fromUtf8(file->indice)).size();
            const qint64 crescita = qint64(regione + 1) * dimensione - ora;
            Stato &s = stato();
            const std::lock_guard<std::mutex> l(s.m);
            if (crescita > 0 && s.limite >= 0 && occupati_in(s.cartella) + crescita > s.limite) {
                ++s.rifiutate;
                return SQLITE_IOERR_SHMSIZE;
            }
        }
        return file->vero->pMethods->xShmMap(file->vero, regione, dimensione, estendi, p);
    }

    static int apri(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flag, int *flag_uscita)
    {
        Stato &s = stato();
        File *file = reinterpret_cast<File *>(f);
        std::memset(file, 0, sizeof(File));
        file->vero = reinterpret_cast<sqlite3_file *>(file + 1);
        const int rc = s.vero->xOpen(s.vero, nome, file->vero, flag, flag_uscita);
        if (rc != SQLITE_OK || !file->vero->pMethods) {
            file->base.pMethods = nullptr;
            return rc;
        }
        {
            const std::lock_guard<std::mutex> l(s.m);
            file->nella_cartella = nome && QFileInfo(QString::fromUtf8(nome)).absoluteFilePath().startsWith(s.cartella);
        }
        if (file->nella_cartella && (flag & SQLITE_OPEN_MAIN_DB)) {
            const QByteArray indice = QByteArray(nome) + "-shm";
            if (indice.size() < qsizetype(sizeof(file->indice)))
                std::memcpy(file->indice, indice.constData(), size_t(indice.size()) + 1);
        }
        // The system's methods, every one handed on but the write.
        static std::once_flag fatti;
        std::call_once(fatti, [v = file->vero->pMethods, &m = s.metodi] { copia_metodi(*v, m); });
        file->base.pMethods = &s.metodi;
        return rc;
    }

    static void copia_metodi(const sqlite3_io_methods &v, sqlite3_io_methods &m)
    {
        m.iVersion = v.iVersion;
        m.xClose = [](sqlite3_file *x) { return vero(x)->pMethods->xClose(vero(x)); };
        m.xRead = [](sqlite3_file *x, void *d, int n, sqlite3_int64 o) {
            return vero(x)->pMethods->xRead(vero(x), d, n, o);
        };
        m.xWrite = &scrivi;
        m.xTruncate = [](sqlite3_file *x, sqlite3_int64 n) { return vero(x)->pMethods->xTruncate(vero(x), n); };
        m.xSync = [](sqlite3_file *x, int fl) { return vero(x)->pMethods->xSync(vero(x), fl); };
        m.xFileSize = [](sqlite3_file *x, sqlite3_int64 *n) { return vero(x)->pMethods->xFileSize(vero(x), n); };
        m.xLock = [](sqlite3_file *x, int l) { return vero(x)->pMethods->xLock(vero(x), l); };
        m.xUnlock = [](sqlite3_file *x, int l) { return vero(x)->pMethods->xUnlock(vero(x), l); };
        m.xCheckReservedLock = [](sqlite3_file *x, int *r) {
            return vero(x)->pMethods->xCheckReservedLock(vero(x), r);
        };
        m.xFileControl = [](sqlite3_file *x, int op, void *a) {
            return vero(x)->pMethods->xFileControl(vero(x), op, a);
        };
        m.xSectorSize = [](sqlite3_file *x) { return vero(x)->pMethods->xSectorSize(vero(x)); };
        m.xDeviceCharacteristics = [](sqlite3_file *x) { return vero(x)->pMethods->xDeviceCharacteristics(vero(x)); };
        m.xShmMap = &mappa;
        m.xShmLock = [](sqlite3_file *x, int o, int n, int fl) {
            return vero(x)->pMethods->xShmLock(vero(x), o, n, fl);
        };
        m.xShmBarrier = [](sqlite3_file *x) { vero(x)->pMethods->xShmBarrier(vero(x)); };
        m.xShmUnmap = [](sqlite3_file *x, int d) { return vero(x)->pMethods->xShmUnmap(vero(x), d); };
        m.xFetch = [](sqlite3_file *x, sqlite3_int64 o, int n, void **p) {
            return vero(x)->pMethods->xFetch(vero(x), o, n, p);
        };
        m.xUnfetch = [](sqlite3_file *x, sqlite3_int64 o, void *p) {
            return vero(x)->pMethods->xUnfetch(vero(x), o, p);
        };
    }
};
