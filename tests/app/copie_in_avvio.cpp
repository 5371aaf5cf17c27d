// copie_in_avvio FILE.mdb N
// Copies of the program starting one after another on FILE.mdb, as far as their sessions' locks
// go: each takes the lock of a session of its own, as a login does, checks that the lock file
// under the session's name is still there (no other copy took the session for ended and removed
// it), and lets it go, as an exit does. Prints "perse K": how many found their file gone.
#include "app/condivisi.h"
#include "db/database.h"
#include "db/sessioni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: copie_in_avvio FILE.mdb N\n");
        return 2;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    d.setDatabaseName(args.at(0));
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE"));
    if (!d.open() || !prepara_connessione(d)) {
        std::fprintf(stderr, "copie_in_avvio: archivio non aperto\n");
        return 1;
    }
    const QDir sessioni(dati::cartella_sessioni(args.at(0)));
    const int n = args.at(1).toInt();
    int perse = 0;
    for (int i = 0; i < n; ++i) {
        const QString id = QStringLiteral("avvio%1").arg(i);
        if (!dati::blocca_sessione(id)) {
            std::fprintf(stderr, "copie_in_avvio: sessione %s non bloccata\n", qPrintable(id));
            return 1;
        }
        if (!QFileInfo::exists(sessioni.filePath(id + QStringLiteral(".lck")))) {
            std::fprintf(stderr, "copie_in_avvio: %s perso\n", qPrintable(id));
            ++perse;
        }
        dati::sblocca_sessione(id);
    }
    std::printf("perse %d\n", perse);
    return 0;
}
