#pragma once
// A disk that fails, for the tests of how a write meets it (tests/support/disco_di_prova.h): on
// request the files under one folder refuse what a write transaction needs of them, as a failing
// disk or network share does:
//   - the exclusive locks a writer takes: the write lock of a write-ahead log (xShmLock, its
//     first lock, exclusive: SQLITE_IOERR_SHMLOCK), and a file's own lock from RESERVED up in the
//     rollback-journal mode (xLock: SQLITE_IOERR_LOCK). Readings go on: their locks are shared,
//     or those of the log's read marks;
//   - writes (xWrite: SQLITE_IOERR_WRITE);
//   - the reads of one database file past its first page, as a disk's damaged sectors refuse them
//     (xRead: the code asked for, SQLITE_IOERR_READ as the system's VFS says it).
#include "tests/support/disco_di_prova.h"

#include <QByteArray>
#include <QFileInfo>
#include <atomic>
#include <mutex>

class DiscoGuasto : public DiscoDiProva<DiscoGuasto>
{
public:
    explicit DiscoGuasto(const QString &cartella)
        : DiscoDiProva(cartella, "disco_guasto")
    {
        ripara();
        stato().rifiutati = 0;
    }
    ~DiscoGuasto() { ripara(); }

    // From now on a writer's exclusive locks on the files under the folder fail: every one (-1),
    // or only the next `volte`, after which the disk works again (a lock that fails once, as on a
    // network share).
    void guasta_blocchi(int volte = -1) { stato().blocchi = volte; }
    // From now on every write into the files under the folder fails.
    void guasta_scritture() { stato().scritture = true; }
    // From now on the reads of the database file `file` (under the folder) past its first page
    // fail with `codice`.
    void guasta_letture(const QString &file, int codice = SQLITE_IOERR_READ)
    {
        {
            const std::lock_guard<std::mutex> l(stato().m);
            stato().indice_illeggibile = QFileInfo(file).absoluteFilePath().toUtf8() + "-shm";
        }
        stato().codice_lettura = codice;
        stato().letture = true;
    }
    // The disk works again.
    void ripara()
    {
        stato().blocchi = 0;
        stato().scritture = false;
        stato().letture = false;
    }
    // How many locks and writes were refused so far.
    int rifiutati() const { return stato().rifiutati.load(); }

private:
    friend class DiscoDiProva<DiscoGuasto>;
    struct Stato
    {
        std::atomic_int blocchi{0}; // locks left to refuse: -1 every one
        std::atomic_bool scritture{false};
        std::atomic_bool letture{false};
        std::atomic_int codice_lettura{SQLITE_IOERR_READ};
        std::mutex m;
        QByteArray indice_illeggibile; // the log index name of the file whose reads fail
        std::atomic_int rifiutati{0};
    };
    static Stato &stato()
    {
        static Stato s;
        return s;
    }
    // Whether a call of `f` of the kind `guasto` fails: counted when it does.
    static bool rifiuta(sqlite3_file *f, const std::atomic_bool &guasto)
    {
        if (!file(f)->nella_cartella || !guasto)
            return false;
        ++stato().rifiutati;
        return true;
    }
    // Whether a writer's exclusive lock on `f` fails: one fewer left to refuse when it does.
    static bool rifiuta_blocco(sqlite3_file *f)
    {
        if (!file(f)->nella_cartella)
            return false;
        std::atomic_int &restanti = stato().blocchi;
        int n = restanti.load();
        do {
            if (n == 0)
                return false;
        } while (n > 0 && !restanti.compare_exchange_weak(n, n - 1));
        ++stato().rifiutati;
        return true;
    }

    static int leggi(sqlite3_file *x, void *d, int n, sqlite3_int64 o)
    {
        if (o >= 4096 && stato().letture && illeggibile(x) && rifiuta(x, stato().letture))
            return stato().codice_lettura.load();
        return DiscoDiProva::leggi(x, d, n, o);
    }
    static bool illeggibile(sqlite3_file *x)
    {
        const std::lock_guard<std::mutex> l(stato().m);
        return stato().indice_illeggibile == QByteArray(file(x)->indice);
    }
    static int scrivi(sqlite3_file *x, const void *d, int n, sqlite3_int64 o)
    {
        if (rifiuta(x, stato().scritture))
            return SQLITE_IOERR_WRITE;
        return DiscoDiProva::scrivi(x, d, n, o);
    }
    static int blocca(sqlite3_file *x, int l)
    {
        if (l >= SQLITE_LOCK_RESERVED && rifiuta_blocco(x))
            return SQLITE_IOERR_LOCK;
        return DiscoDiProva::blocca(x, l);
    }
    // The log's write lock is its first; the others (its checkpoint, its read marks) serve
    // readings too.
    static int blocca_indice(sqlite3_file *x, int o, int n, int fl)
    {
        if (o == 0 && (fl & SQLITE_SHM_LOCK) && (fl & SQLITE_SHM_EXCLUSIVE) && rifiuta_blocco(x))
            return SQLITE_IOERR_SHMLOCK;
        return DiscoDiProva::blocca_indice(x, o, n, fl);
    }
};
