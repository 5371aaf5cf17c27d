// avvio_sql FILE.mdb
// The plain counterpart of the program's start-up, for the start-up benchmark: a process that
// opens the data set read-only and reads what the login window shows (the firm's name), then ends.
#include <sqlite3.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: avvio_sql FILE.mdb\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "avvio_sql: %s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    int rc = 1;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ragione_sociale FROM azienda", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) != nullptr)
        rc = 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rc;
}
