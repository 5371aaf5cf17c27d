// copia_di_lavoro FILE.mdb SESSIONE
// Another running copy of the program in the middle of a long reading: it opens FILE.mdb as the
// program does, starts session SESSIONE (its lock, its row, its work files) and rebuilds the
// movements of every year with each row made slow; at its first row it prints "a meta" and goes
// on until the test kills it.
#include "app/condivisi.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "warehouse/righe_movimenti.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QThread>
#include <cstdio>
#include <sqlite3.h>

namespace {

void lento(sqlite3_context *ctx, int, sqlite3_value **)
{
    static bool detto = false;
    if (!detto) {
        detto = true;
        std::puts("a meta");
        std::fflush(stdout);
    }
    QThread::msleep(50);
    sqlite3_result_null(ctx);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: copia_di_lavoro FILE.mdb SESSIONE\n");
        return 2;
    }
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    d.setDatabaseName(args.at(0));
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE"));
    if (!d.open() || !prepara_connessione(d) || !scrivi_in_anticipo(d)) {
        std::fprintf(stderr, "copia_di_lavoro: archivio non aperto\n");
        return 1;
    }
    const QString sessione = args.at(1);
    app::id_sessione_corrente = sessione;
    if (!dati::blocca_sessione(sessione) ||
        !dati::scrivi(QStringLiteral("insert into sessioni (id_sessione) values (?)"), {sessione}) ||
        !dati::apri_lavoro(sessione)) {
        std::fprintf(stderr, "copia_di_lavoro: sessione non avviata\n");
        return 1;
    }
    sqlite3 *conn = dati::connessione_sqlite(d);
    sqlite3_create_function(conn, "lento", 0, SQLITE_UTF8, nullptr, lento, nullptr, nullptr);
    if (!dati::scrivi(QStringLiteral("create temp trigger lento after insert on mastro_articoli_periodo"
                                     " begin select lento(); end"))) {
        std::fprintf(stderr, "copia_di_lavoro: trigger non creato\n");
        return 1;
    }
    const dati::Esito e = warehouse::ricostruisci_mastro_articoli(sessione, QLatin1String(warehouse::FINESTRA_TOTALI),
                                                                  warehouse::RichiestaMovimenti{});
    std::fprintf(stderr, "copia_di_lavoro: lettura finita prima di essere interrotta (%s)\n", qPrintable(e.errore));
    return 1;
}
