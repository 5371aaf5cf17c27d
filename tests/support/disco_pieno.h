#pragma once
// A disk that fills up, for the tests of how the program meets it (tests/support/disco_di_prova.h):
// the writes into the files under one folder fail as on a full disk (SQLITE_FULL, what the
// system's VFS says of ENOSPC) once they would make the files under that folder pass a size; so
// does the growth of a log's index (-shm), with what the system's VFS says then
// (SQLITE_IOERR_SHMSIZE). Overwriting room a file already has never fails, as on a real disk; a
// file that shrinks or goes gives its room back.
#include "tests/support/disco_di_prova.h"

#include <QDirIterator>
#include <atomic>

class DiscoPieno : public DiscoDiProva<DiscoPieno>
{
public:
    explicit DiscoPieno(const QString &cartella)
        : DiscoDiProva(cartella, "disco_pieno")
    {
        libera();
        stato().rifiutate = 0;
    }
    // The files opened through it keep going through it, with room again.
    ~DiscoPieno() { libera(); }

    // From now on the files under the folder may grow by `byte` more, all together.
    void riempi(qint64 byte = 0)
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        s.limite = occupati() + byte;
        s.solo_indici = false;
    }
    // From now on the logs' indexes cannot grow, while the files and their logs still can: the
    // index is the first to need room it has not got.
    void riempi_indici()
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        s.limite = occupati();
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
    static qint64 occupati()
    {
        qint64 n = 0;
        QDirIterator i(cartella(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (i.hasNext()) {
            i.next();
            n += i.fileInfo().size();
        }
        return n;
    }

private:
    friend class DiscoDiProva<DiscoPieno>;
    struct Stato
    {
        std::mutex m;
        qint64 limite = -1;
        bool solo_indici = false;
        std::atomic_int rifiutate{0};
    };
    static Stato &stato()
    {
        static Stato s;
        return s;
    }
    // Whether the files under the folder may grow by `crescita` more (`indice`: a log's index
    // grows): counted when they may not.
    static bool c_e_spazio(qint64 crescita, bool indice)
    {
        Stato &s = stato();
        const std::lock_guard<std::mutex> l(s.m);
        if (crescita <= 0 || s.limite < 0 || (s.solo_indici && !indice) || occupati() + crescita <= s.limite)
            return true;
        ++s.rifiutate;
        return false;
    }

    static int scrivi(sqlite3_file *f, const void *dati, int quanti, sqlite3_int64 da)
    {
        if (file(f)->nella_cartella) {
            sqlite3_int64 dimensione = 0;
            vero(f)->pMethods->xFileSize(vero(f), &dimensione);
            if (!c_e_spazio(da + quanti - dimensione, false))
                return SQLITE_FULL;
        }
        return DiscoDiProva::scrivi(f, dati, quanti, da);
    }

    // The index of a log grows a region at a time; on a full disk it cannot.
    static int mappa_indice(sqlite3_file *f, int regione, int dimensione, int estendi, void volatile **p)
    {
        const File *x = file(f);
        if (estendi && x->nella_cartella && x->indice[0] &&
            !c_e_spazio(qint64(regione + 1) * dimensione - QFileInfo(QString::fromUtf8(x->indice)).size(), true))
            return SQLITE_IOERR_SHMSIZE;
        return DiscoDiProva::mappa_indice(f, regione, dimensione, estendi, p);
    }
};
