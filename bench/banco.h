#pragma once
// The bench on which every benchmark of the program runs: the two ways into the ten-year data set
// (the program's own connection and a plain SQLite one on the same file), the small tools the
// benchmarks share, and the table of operations that each folder's benchmark file fills.
//
// A folder's file (bench_<folder>.cpp) registers its group once, at start-up:
//
//     const bool registrato = banco::registra_gruppo({20, "magazzino", operazioni, prepara, chiudi});
//
// `prepara` finds the rows its benchmarks work on and checks that the program and the plain SQL
// give the same answer (false stops the run); `operazioni` lists its rows of the table, in order.
#include "app/calcolo_di_fondo.h"
#include "platform/messaggi.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QListWidget;
namespace documenti {
class ModelloRighe;
}

namespace banco {

// ---- the two ways in ----

// Plain SQLite on the working copy of the data set.
extern sqlite3 *diretto;
// Boxes the program shows are recorded; every Yes/No question is answered No.
extern piattaforma::MessaggiRegistrati messaggi;
// The busiest year of the data set: "today" is its last day.
constexpr int ANNO = 2025;

// Ends the run with the message and SQLite's last error.
[[noreturn]] void fallito(const char *dove);

// A statement prepared per call, as a window prepares its query each time it runs it.
class Istruzione
{
public:
    explicit Istruzione(const char *sql);
    ~Istruzione();
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    Istruzione &i(qint64 v);
    Istruzione &t(const std::string &v);
    Istruzione &r(double v);
    bool riga();
    void esegui()
    {
        while (riga()) {
        }
    }
    qint64 intero(int c) const { return sqlite3_column_int64(st, c); }
    double reale(int c) const { return sqlite3_column_double(st, c); }
    std::string testo(int c) const;
    // Every column of the current row read as the screen would read it.
    void leggi_tutto() const;

private:
    sqlite3_stmt *st = nullptr;
    int n = 0;
};

// Runs SQL text without values (BEGIN, COMMIT, ...).
void sql(const char *testo);

std::string s(const QString &q);
// The archive's pages and free pages, as text: what the work rows must never change.
std::string forma_archivio();
std::string inizio_anno(); // "2025-01-01"
std::string fine_anno();   // "2025-12-31"

// A list shows its first rows at once; a model fetches this many before the view paints.
constexpr int PAGINA = 256;

// ---- benchmark shapes ----

// A benchmark that gets one answer per iteration.
template <auto risposta> void ogni_volta(benchmark::State &stato)
{
    for (auto _ : stato)
        benchmark::DoNotOptimize(risposta());
}

// Runs the event loop until `arrivato` holds (a minute at most): a window's result has arrived.
bool fino_al_risultato(const std::function<bool()> &arrivato);

// A reading that writes work rows, whose earlier rows are cleared off the interface thread after
// its result: each iteration timed to the result, as the user waits for it (`risposta` waits for
// it); the clearing still going at the end is waited for, untimed.
template <auto risposta> void al_risultato(benchmark::State &stato)
{
    for (auto _ : stato)
        benchmark::DoNotOptimize(risposta());
    app::CalcoloDiFondo::attendi_tutti();
}

// A benchmark that opens a window (its load runs) per iteration, until the figures the window
// works out off the interface thread have arrived too.
template <class Finestra> void apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        Finestra finestra;
        app::CalcoloDiFondo::attendi_tutti();
    }
}

// ---- comparing the answers ----

// Rows of a list as (record id, text shown).
using Righe = std::vector<std::pair<qint64, std::string>>;

// Every row of a query giving (id, text); the first page of them.
Righe tutte_le_righe(Istruzione &q);
Righe pagina_sql(Istruzione &q);
// `righe` followed by every row of `sql` (id, text): a window's list and then its combo.
Righe con_le_righe_di(Righe righe, const char *sql);
// The rows a list of the program shows: the first page of a model-backed document list, every
// row of a list widget.
Righe righe_programma(const documenti::ModelloRighe *m);
// Every row of a model-backed list (the party and article lists), read to the end.
Righe tutte_le_righe(documenti::ModelloRighe *m);
Righe righe_programma(const QListWidget *lista);
// Both ways must give the same rows, or the comparison means nothing; false (and a message
// naming `lista` and the first difference) otherwise.
bool stesse_righe(const char *lista, const Righe &programma, const Righe &sql);
// The same for any two answers that compare with ==.
template <class T> bool stessa_risposta(const char *cosa, const T &programma, const T &sql)
{
    if (programma == sql)
        return true;
    std::fprintf(stderr, "bench_brivao: %s: il programma e SQL diretto non coincidono\n", cosa);
    return false;
}

// The agents' register as "Agenti" opens on it, every agent (bench_agenti.cpp).
Righe registro_agenti_sql();

// ---- the table of operations ----

struct Operazione
{
    std::string id;                        // the benchmark's name: <id>/programma and <id>/sql
    std::string nome;                      // the row of the table
    void (*programma)(benchmark::State &); // may be null: only the plain SQL is timed
    void (*sql)(benchmark::State &);       // may be null: only the program is timed
    // The program's benchmark gives each iteration's time itself (SetIterationTime): a wait
    // measured inside the iteration, not the iteration's length.
    bool tempo_misurato = false;
    // How many iterations, when each needs a long untimed setting up (0: as many as the bench
    // decides).
    int iterazioni = 0;
};

struct Gruppo
{
    int ordine; // groups are prepared and printed in this order
    const char *nome;
    std::vector<Operazione> (*operazioni)();
    bool (*prepara)(); // may be null
    void (*chiudi)();  // may be null: run before the connections close
};

// Adds a group to the bench; returns true so that it can initialise a static.
bool registra_gruppo(const Gruppo &gruppo);

} // namespace banco
