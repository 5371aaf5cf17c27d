#pragma once
// Other running copies of the program on the same db.mdb, each a connection of its own: one that
// saves a row while this copy works (AltraCopia), one in the middle of a write of its own
// (AltraCopiaInScrittura).
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <atomic>
#include <sqlite3.h>
#include <thread>

// How long another copy's save may wait during a long write: a second in the program as built.
// A sanitizer build runs the program several times slower, so there the save only has to get in
// well before its busy wait (5 s) gives up.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 ATTESA_MASSIMA_SALVATAGGIO_MS = 4000;
#else
constexpr qint64 ATTESA_MASSIMA_SALVATAGGIO_MS = 1000;
#endif

// How long a window may take to let go of a long reading it no longer wants (a new request, the
// window closed): at once as built, a little longer under a sanitizer on a loaded machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 RILASCIO_MASSIMO_MS = 1500;
#else
constexpr qint64 RILASCIO_MASSIMO_MS = 500;
#endif

// Another copy as far as a long reading of this copy concerns it: with the program's wait for a
// busy file, on a thread of its own, it saves one row a little after it starts and says how long
// the save took.
class AltraCopia
{
public:
    // Saves `dopo_ms` after it is made (while the reading under test runs), a row of parametri
    // named `nome`.
    AltraCopia(const QString &file_db, int dopo_ms, const QString &nome = QStringLiteral("altra copia"))
        : filo([this, file = QFile::encodeName(file_db), dopo_ms, nome = nome.toUtf8()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(dopo_ms));
            sqlite3 *conn = nullptr;
            if (sqlite3_open_v2(file.constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
                // The copies' own commits don't wait for the disk: on a loaded machine one copy's
                // sync would keep the next copy waiting, which says nothing of the reading under test.
                sqlite3_exec(conn, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
                // The program's wait for a busy file (5 s), counted: how long the save stood
                // waiting for another writer, apart from its own work and the disk's.
                sqlite3_busy_handler(
                    conn,
                    [](void *io, int) {
                        auto *copia = static_cast<AltraCopia *>(io);
                        if (copia->attesa_ms >= 5000)
                            return 0;
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        copia->attesa_ms += 1;
                        return 1;
                    },
                    this);
                QElapsedTimer tempo;
                tempo.start();
                char *sql = sqlite3_mprintf("BEGIN IMMEDIATE; INSERT INTO parametri (nome_parametro,"
                                            " valore_parametro) VALUES (%Q, '1'); COMMIT",
                                            nome.constData());
                const bool ok = sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
                sqlite3_free(sql);
                durata_ms = ok ? tempo.elapsed() : -1;
            }
            sqlite3_close(conn);
        })
    {}
    ~AltraCopia()
    {
        if (filo.joinable())
            filo.join();
    }
    AltraCopia(const AltraCopia &) = delete;
    AltraCopia &operator=(const AltraCopia &) = delete;

    // Waits for the save to be over: how long it took in milliseconds, -1 when it failed.
    qint64 durata()
    {
        if (filo.joinable())
            filo.join();
        return durata_ms;
    }

    // Waits for the save to be over: how long it stood waiting for another writer's lock, in
    // milliseconds (at least, as counted in steps of one), -1 when it failed.
    qint64 attesa() { return durata() < 0 ? -1 : attesa_ms.load(); }

private:
    std::atomic<qint64> durata_ms{-1};
    std::atomic<qint64> attesa_ms{0};
    std::thread filo;
};

// Another running copy of the program in the middle of a write of its own on the same db.mdb: it
// holds the archive's write lock from its making until it lets go (lascia, or its end), and
// writes nothing.
class AltraCopiaInScrittura
{
public:
    explicit AltraCopiaInScrittura(const QString &file_db)
    {
        if (sqlite3_open_v2(QFile::encodeName(file_db).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            tiene = sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~AltraCopiaInScrittura()
    {
        lascia();
        sqlite3_close(conn);
        // The program's wait again (db/database.cpp).
        if (in_attesa)
            sqlite3_busy_timeout(in_attesa, 5000);
    }
    AltraCopiaInScrittura(const AltraCopiaInScrittura &) = delete;
    AltraCopiaInScrittura &operator=(const AltraCopiaInScrittura &) = delete;

    // Whether it holds the lock.
    bool iniziata() const { return tiene; }
    // Ends its write: the archive is free again.
    void lascia()
    {
        if (tiene)
            sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
        tiene = false;
    }
    // While this copy lives, the connection `attende` (which outlives it) stops waiting for a busy
    // file at once, as a wait that ran out does, and this copy's write ends with it: whatever
    // `attende` runs afterwards finds the archive free.
    void lascia_alla_fine_dell_attesa(sqlite3 *attende)
    {
        in_attesa = attende;
        sqlite3_busy_handler(
            attende,
            [](void *copia, int) {
                static_cast<AltraCopiaInScrittura *>(copia)->lascia();
                return 0;
            },
            this);
    }

private:
    sqlite3 *conn = nullptr;
    sqlite3 *in_attesa = nullptr;
    bool tiene = false;
};

// Reads the output of another copy started as a process until a line equal to `riga` (false
// when it ends or a minute passes).
inline bool aspetta_riga(QProcess &p, const QString &riga)
{
    if (!p.waitForStarted())
        return false;
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < 60000) {
        while (p.canReadLine())
            if (QString::fromUtf8(p.readLine()).trimmed() == riga)
                return true;
        if (p.state() != QProcess::Running)
            return false;
        p.waitForReadyRead(1000);
    }
    return false;
}
