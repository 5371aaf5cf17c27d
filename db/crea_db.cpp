// crea_db FILE.mdb SCHEMA.sql SEED.sql [MORE.sql...]
// Makes a fresh database file from the shipped SQL. It never overwrites an existing file.
#include "db/database.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: crea_db FILE.mdb FILE.sql...\n");
        return 2;
    }
    QString errore;
    if (!crea_database(args.first(), args.mid(1), &errore)) {
        std::fprintf(stderr, "crea_db: %s\n", qPrintable(errore));
        return 1;
    }
    return 0;
}
