#pragma once
// A disk of the tests' own, under one folder: an SQLite VFS over the system's own, registered as
// the default while it lives, that hands every call on to the system's, but for those a disk
// (`Disco`, which derives from it) makes fail as a real disk would. Only the connections opened
// while it lives go through it: the program's connection is opened again for it
// (AmbienteTest::riapri), and so are the work threads' (CalcoloDiFondo::ferma_operai). The files
// opened through it keep going through it once it is gone, sound again.
//
// A disk names the calls it changes by hiding the base's of the same name (leggi, scrivi, blocca,
// blocca_indice, mappa_indice), and befriends the base, which calls them.
#include <QFileInfo>
#include <QString>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

template <class Disco> class DiscoDiProva
{
public:
    DiscoDiProva(const DiscoDiProva &) = delete;
    DiscoDiProva &operator=(const DiscoDiProva &) = delete;

protected:
    DiscoDiProva(const QString &cartella, const char *nome)
    {
        Base &b = base();
        {
            const std::lock_guard<std::mutex> l(b.m);
            b.cartella = QFileInfo(cartella).absoluteFilePath() + QLatin1Char('/');
        }
        b.vero = sqlite3_vfs_find(nullptr);
        b.vfs = *b.vero;
        b.vfs.zName = nome;
        b.vfs.szOsFile = static_cast<int>(sizeof(File)) + b.vero->szOsFile;
        b.vfs.xOpen = &apri;
        b.vfs.pNext = nullptr;
        sqlite3_vfs_register(&b.vfs, 1);
    }
    ~DiscoDiProva()
    {
        Base &b = base();
        sqlite3_vfs_unregister(&b.vfs);
        sqlite3_vfs_register(b.vero, 1);
    }

    struct File
    {
        sqlite3_file base;
        sqlite3_file *vero;
        bool nella_cartella;
        char indice[1024]; // the log index (name-shm) of a database file in the folder
    };
    static File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static sqlite3_file *vero(sqlite3_file *f) { return file(f)->vero; }
    // The folder, with its trailing separator.
    static QString cartella()
    {
        Base &b = base();
        const std::lock_guard<std::mutex> l(b.m);
        return b.cartella;
    }

    // The calls a disk may change: as the system's, here.
    static int leggi(sqlite3_file *x, void *d, int n, sqlite3_int64 o)
    {
        return vero(x)->pMethods->xRead(vero(x), d, n, o);
    }
    static int scrivi(sqlite3_file *x, const void *d, int n, sqlite3_int64 o)
    {
        return vero(x)->pMethods->xWrite(vero(x), d, n, o);
    }
    static int blocca(sqlite3_file *x, int l) { return vero(x)->pMethods->xLock(vero(x), l); }
    static int blocca_indice(sqlite3_file *x, int o, int n, int fl)
    {
        return vero(x)->pMethods->xShmLock(vero(x), o, n, fl);
    }
    static int mappa_indice(sqlite3_file *x, int i, int n, int e, void volatile **p)
    {
        return vero(x)->pMethods->xShmMap(vero(x), i, n, e, p);
    }

private:
    struct Base
    {
        std::mutex m;
        QString cartella;
        sqlite3_vfs *vero = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods metodi{};
    };
    static Base &base()
    {
        static Base b;
        return b;
    }

    static int apri(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flag, int *flag_uscita)
    {
        Base &b = base();
        File *nuovo = file(f);
        std::memset(nuovo, 0, sizeof(File));
        nuovo->vero = reinterpret_cast<sqlite3_file *>(nuovo + 1);
        const int rc = b.vero->xOpen(b.vero, nome, nuovo->vero, flag, flag_uscita);
        if (rc != SQLITE_OK || !nuovo->vero->pMethods) {
            nuovo->base.pMethods = nullptr;
            return rc;
        }
        nuovo->nella_cartella = nome && QFileInfo(QString::fromUtf8(nome)).absoluteFilePath().startsWith(cartella());
        if (nuovo->nella_cartella && (flag & SQLITE_OPEN_MAIN_DB)) {
            const QByteArray indice = QByteArray(nome) + "-shm";
            if (indice.size() < qsizetype(sizeof(nuovo->indice)))
                std::memcpy(nuovo->indice, indice.constData(), size_t(indice.size()) + 1);
        }
        static std::once_flag fatti;
        std::call_once(fatti, [v = nuovo->vero->pMethods, &m = b.metodi] { copia_metodi(*v, m); });
        nuovo->base.pMethods = &b.metodi;
        return rc;
    }

    // The system's methods, each handed on, those a disk changes through it.
    static void copia_metodi(const sqlite3_io_methods &v, sqlite3_io_methods &m)
    {
        m.iVersion = v.iVersion;
        m.xClose = [](sqlite3_file *x) { return vero(x)->pMethods->xClose(vero(x)); };
        m.xRead = &Disco::leggi;
        m.xWrite = &Disco::scrivi;
        m.xTruncate = [](sqlite3_file *x, sqlite3_int64 n) { return vero(x)->pMethods->xTruncate(vero(x), n); };
        m.xSync = [](sqlite3_file *x, int fl) { return vero(x)->pMethods->xSync(vero(x), fl); };
        m.xFileSize = [](sqlite3_file *x, sqlite3_int64 *n) { return vero(x)->pMethods->xFileSize(vero(x), n); };
        m.xLock = &Disco::blocca;
        m.xUnlock = [](sqlite3_file *x, int l) { return vero(x)->pMethods->xUnlock(vero(x), l); };
        m.xCheckReservedLock = [](sqlite3_file *x, int *r) {
            return vero(x)->pMethods->xCheckReservedLock(vero(x), r);
        };
        m.xFileControl = [](sqlite3_file *x, int op, void *a) {
            return vero(x)->pMethods->xFileControl(vero(x), op, a);
        };
        m.xSectorSize = [](sqlite3_file *x) { return vero(x)->pMethods->xSectorSize(vero(x)); };
        m.xDeviceCharacteristics = [](sqlite3_file *x) { return vero(x)->pMethods->xDeviceCharacteristics(vero(x)); };
        m.xShmMap = &Disco::mappa_indice;
        m.xShmLock = &Disco::blocca_indice;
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
