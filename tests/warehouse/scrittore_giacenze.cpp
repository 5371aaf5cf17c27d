// scrittore_giacenze FILE.mdb SEED [a_meta]
// Writes random stock-moving changes through the document core into FILE.mdb, printing the
// number of each write once it is committed, until the warehouse test kills it. With "a_meta"
// it changes one stored document and, half-way through the save, prints "a meta" and waits to
// be killed.
#include "app/condivisi.h"
#include "db/database.h"
#include "tests/warehouse/scritture_casuali.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: scrittore_giacenze FILE.mdb SEME [a_meta]\n");
        return 2;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    d.setDatabaseName(args.at(0));
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE"));
    if (!d.open() || !prepara_connessione(d)) {
        std::fprintf(stderr, "scrittore_giacenze: archivio non aperto\n");
        return 1;
    }
    app::id_sessione_corrente = QStringLiteral("01012015000000");
    ScrittureCasuali scritture(args.at(1).toUInt());
    QString errore;
    if (args.size() > 2 && args.at(2) == QLatin1String("a_meta")) {
        scritture.salvataggio_interrotto(
            [] {
                std::puts("a meta");
                std::fflush(stdout);
                for (;;)
                    QThread::sleep(1);
            },
            &errore);
        return 1;
    }
    for (int n = 1;; ++n) {
        if (!scritture.passo(&errore)) {
            std::fprintf(stderr, "scrittore_giacenze: %s\n", qPrintable(errore));
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
