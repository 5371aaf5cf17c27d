#pragma once
// A disk that fails, for the tests of how a write meets it: an SQLite VFS over the system's own,
// registered as the default while it lives, that on request makes the files under one folder
// refuse what a write transaction needs of them, as a failing disk or network share does:
//   - the exclusive locks a writer takes: the write lock of a write-ahead log (xShmLock, its
//     first lock, exclusive: SQLITE_IOERR_SHMLOCK), and a file's own lock from RESERVED up in the
//     rollback-journal mode (xLock: SQLITE_IOERR_LOCK). Readings go on: their locks are shared,
//     or those of the log's read marks;
//   - writes (xWrite: SQLITE_IOERR_WRITE).
// Only the connections opened while it lives go through it: the program's connection is opened
// again for it (AmbienteTest::riapri). The files opened through it keep going through it once it
// is gone, sound again.
#include <QFileInfo>
#include <QString>
#include <atomic>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

class DiscoGuasto
{
public:
    explicit DiscoGuasto(const QString &cartella)
    {
        Stato &s = stato();
        {
            const std::lock_guard<std::mutex> l(s.m);
            s.cartella = QFileInfo(cartella).absoluteFilePath() + QLatin1Char('/');
        }
        ripara();
        s.rifiutati = 0;
        s.vero = sqlite3_vfs_find(nullptr);
        s.vfs = *s.vero;
        s.vfs.zName = "disco_guasto";
        s.vfs.szOsFile = static_cast<int>(sizeof(File)) + s.vero->szOsFile;
        s.vfs.xOpen = &apri;
        s.vfs.pNext = nullptr;
        sqlite3_vfs_register(&s.vfs, 1);
    }
    ~DiscoGuasto()
    {
        ripara();
        Stato &s = stato();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.vero, 1);
    }
    DiscoGuasto(const DiscoGuasto &) = delete;
    DiscoGuasto &operator=(const DiscoGuasto &) = delete;

    // From now on a writer's exclusive locks on the files under the folder fail.
    void guasta_blocchi() { stato().blocchi = true; }
    // From now on every write into the files under the folder fails.
    void guasta_scritture() { stato().scritture = true; }
    // The disk works again.
    void ripara()
    {
        stato().blocchi = false;
        stato().scritture = false;
    }
    // How many locks and writes were refused so far.
    int rifiutati() const { return stato().rifiutati.load(); }

private:
    struct File
    {
        sqlite3_file base;
        sqlite3_file *vero;
        bool nella_cartella;
    };
    struct Stato
    {
        std::mutex m;
        QString cartella;
        std::atomic_bool blocchi{false};
        std::atomic_bool scritture{false};
        std::atomic_int rifiutati{0};
        sqlite3_vfs *vero = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods metodi{};
    };
    static Stato &stato()
    {
        static Stato s;
        return s;
    }
    static File *file(sqlite3_file *f) { return reinterpret_cast<File *>(f); }
    static sqlite3_file *vero(sqlite3_file *f) { return file(f)->vero; }
    // Whether a call of `f` of the kind `guasto` fails: counted when it does.
    static bool rifiuta(sqlite3_file *f, const std::atomic_bool &guasto)
    {
        if (!file(f)->nella_cartella || !guasto)
            return false;
        ++stato().rifiutati;
        return true;
    }

    static int apri(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flag, int *flag_uscita)
    {
        Stato &s = stato();
        File *nuovo = file(f);
        std::memset(nuovo, 0, sizeof(File));
        nuovo->vero = reinterpret_cast<sqlite3_file *>(nuovo + 1);
        const int rc = s.vero->xOpen(s.vero, nome, nuovo->vero, flag, flag_uscita);
        if (rc != SQLITE_OK || !nuovo->vero->pMethods) {
            nuovo->base.pMethods = nullptr;
            return rc;
        }
        {
            const std::lock_guard<std::mutex> l(s.m);
            nuovo->nella_cartella =
                nome && QFileInfo(QString::fromUtf8(nome)).absoluteFilePath().startsWith(s.cartella);
        }
        static std::once_flag fatti;
        std::call_once(fatti, [v = nuovo->vero->pMethods, &m = s.metodi] { copia_metodi(*v, m); });
        nuovo->base.pMethods = &s.metodi;
        return rc;
    }

    // The system's methods, each handed on, but for the locks and the writes when they fail.
    static void copia_metodi(const sqlite3_io_methods &v, sqlite3_io_methods &m)
    {
        m.iVersion = v.iVersion;
        m.xClose = [](sqlite3_file *x) { return vero(x)->pMethods->xClose(vero(x)); };
        m.xRead = [](sqlite3_file *x, void *d, int n, sqlite3_int64 o) {
            return vero(x)->pMethods->xRead(vero(x), d, n, o);
        };
        m.xWrite = [](sqlite3_file *x, const void *d, int n, sqlite3_int64 o) {
            if (rifiuta(x, stato().scritture))
                return SQLITE_IOERR_WRITE;
            return vero(x)->pMethods->xWrite(vero(x), d, n, o);
        };
        m.xTruncate = [](sqlite3_file *x, sqlite3_int64 n) { return vero(x)->pMethods->xTruncate(vero(x), n); };
        m.xSync = [](sqlite3_file *x, int fl) { return vero(x)->pMethods->xSync(vero(x), fl); };
        m.xFileSize = [](sqlite3_file *x, sqlite3_int64 *n) { return vero(x)->pMethods->xFileSize(vero(x), n); };
        m.xLock = [](sqlite3_file *x, int l) {
            if (l >= SQLITE_LOCK_RESERVED && rifiuta(x, stato().blocchi))
                return SQLITE_IOERR_LOCK;
            return vero(x)->pMethods->xLock(vero(x), l);
        };
        m.xUnlock = [](sqlite3_file *x, int l) { return vero(x)->pMethods->xUnlock(vero(x), l); };
        m.xCheckReservedLock = [](sqlite3_file *x, int *r) {
            return vero(x)->pMethods->xCheckReservedLock(vero(x), r);
        };
        m.xFileControl = [](sqlite3_file *x, int op, void *a) {
            return vero(x)->pMethods->xFileControl(vero(x), op, a);
        };
        m.xSectorSize = [](sqlite3_file *x) { return vero(x)->pMethods->xSectorSize(vero(x)); };
        m.xDeviceCharacteristics = [](sqlite3_file *x) { return vero(x)->pMethods->xDeviceCharacteristics(vero(x)); };
        m.xShmMap = [](sqlite3_file *x, int i, int n, int e, void volatile **p) {
            return vero(x)->pMethods->xShmMap(vero(x), i, n, e, p);
        };
        // The log's write lock is its first; the others (its checkpoint, its read marks) serve
        // readings too.
        m.xShmLock = [](sqlite3_file *x, int o, int n, int fl) {
            if (o == 0 && (fl & SQLITE_SHM_LOCK) && (fl & SQLITE_SHM_EXCLUSIVE) && rifiuta(x, stato().blocchi))
                return SQLITE_IOERR_SHMLOCK;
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
