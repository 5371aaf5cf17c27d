// Benchmarks of the articles: the register, the picker and the stock on hand.
#include "bench/banco_documenti.h"

#include "articles/articoli.h"
#include "articles/giacenza_articolo.h"
#include "articles/zoom_articoli.h"

#include "documents/modello_documenti.h"

#include <QListWidget>

using namespace banco;

namespace {

// Zero until prepara sets it; every stock benchmark reads this one article, so prepara must run
// before any of them.
qint64 articolo_movimentato = 0; // the article with the most stored lines

// "Articoli" (the article register) opens on every article by category and code.
Righe registro_articoli_sql()
{
    // The `!` flag makes SQLite's printf count width and precision in characters, not bytes, so
    // each field is padded or cut to a fixed width. The final id_articolo gives rows with equal
    // names a fixed order, so they can be compared one by one with the window's list.
    Istruzione q("SELECT a.id_articolo, printf('%!-25.25s %!-5.5s %!-15.15s %!-30.30s %!-30.30s ', "
                 "coalesce(t.nome, ''), a.id_articolo, coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "
                 "coalesce(a.modello, '')) FROM tipologie t JOIN articoli a ON t.id_tipologia = a.tipologia "
                 "ORDER BY t.nome, a.codice_articolo, a.marca, a.modello, a.id_articolo");
    return tutte_le_righe(q);
}

// The article picker opens on every article with its selling price ("###.00"); it shows what fits
// and reads on as it scrolls, so opening costs the first page.
#define SCELTA_RIGA                                                                                                    \
    "SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %!-15.15s %!-45.45s    € %s', "                 \
    "a.id_articolo, coalesce(t.nome, ''), coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "                    \
    "coalesce(a.modello, ''), CASE WHEN a.prezzo_vendita IS NULL THEN '' "                                             \
    "WHEN abs(a.prezzo_vendita) < 0.995 THEN replace(replace(printf('%.2f', a.prezzo_vendita), '0.', '.'), "           \
    "'.', ',') ELSE replace(printf('%.2f', a.prezzo_vendita), '.', ',') END)) "                                        \
    "FROM tipologie t, articoli a WHERE t.id_tipologia = a.tipologia "
const char *const SCELTA_SQL = SCELTA_RIGA "ORDER BY t.nome, a.id_articolo";

Righe scelta_articoli_sql()
{
    Istruzione q(SCELTA_SQL);
    return tutte_le_righe(q);
}

} // namespace

Righe banco::scelta_articoli_pagina_sql()
{
    Istruzione q(SCELTA_SQL);
    return pagina_sql(q);
}

Righe banco::scelta_articoli_codice_sql(const QString &codice)
{
    // Only active articles (stato = 1) are listed, ordered by code with id_articolo breaking ties.
    Istruzione q(SCELTA_RIGA
                 "AND a.stato = 1 AND a.codice_articolo LIKE ? ESCAPE '\\' ORDER BY a.codice_articolo, a.id_articolo");
    std::string modello = s(codice);
    // A prefix search: "AB12" becomes "AB12%". The typed text is not escaped, so `%` or `_` inside
    // it still act as wildcards.
    modello += '%';
    q.t(modello);
    return pagina_sql(q);
}

namespace {

void programma_scelta_apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        zoom_articoli finestra;
        // Reads at most PAGINA rows, and stops sooner when the model holds fewer.
        for (int r = 0; r < PAGINA && r < finestra.modello()->rowCount(); ++r)
            benchmark::DoNotOptimize(finestra.modello()->testo_riga(r));
    }
}

// Stock on hand summed from the stored lines: incoming minus outgoing quantities over
// stock-moving types (the check of what the program reads from the kept stock).
qint64 giacenza_sql(qint64 id_articolo)
{
    // ?1 is bound once and used three times. For an article outside stock movement (mov_magazzino
    // not 1) the outer query returns no row, and the function returns 0.
    Istruzione q("SELECT (SELECT coalesce(sum(e.quantita), 0) FROM elementi_fatturati e "
                 "JOIN fatture_entrata f ON f.id_fattura = e.id_fattura "
                 "JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura "
                 "WHERE e.id_articolo = ?1 AND t.magazzino = 1) "
                 "- (SELECT coalesce(sum(e.quantita), 0) FROM elementi_fatturati e "
                 "JOIN fatture_uscita f ON f.id_fattura = e.id_fattura "
                 "JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura "
                 "WHERE e.id_articolo = ?1 AND t.magazzino = 1) "
                 "FROM articoli WHERE id_articolo = ?1 AND mov_magazzino = 1");
    q.i(id_articolo);
    return q.riga() ? q.intero(0) : 0;
}

// The same read from the stock kept up to date (whole millionths of a unit, cut to whole units).
qint64 giacenza_tenuta_sql(qint64 id_articolo)
{
    // In SQLite, CROSS JOIN keeps giacenze as the outer loop. Integer division cuts toward zero:
    // 2500000 becomes 2, and -2500000 becomes -2.
    Istruzione q("SELECT coalesce(sum(g.netto), 0) / 1000000 FROM giacenze g CROSS JOIN articoli a "
                 "WHERE g.articolo = ?1 AND a.id_articolo = g.articolo AND a.mov_magazzino = 1");
    q.i(id_articolo);
    return q.riga() ? q.intero(0) : 0;
}

qint64 giacenza_movimentato_sql()
{
    return giacenza_tenuta_sql(articolo_movimentato);
}

qint64 giacenza_movimentato()
{
    // With no value, -1 is returned instead. That differs from the 0 the SQL gives for an article
    // without rows, so prepara's comparison fails.
    return calcola_giacenza(articolo_movimentato).value_or(-1);
}

std::vector<Operazione> operazioni()
{
    // Each entry holds a name, a label, the program's timing and its plain-SQL counterpart, which
    // is timed the same way.
    return {
        {"registro_articoli", "Articoli: apertura della finestra", apertura<articoli>,
         ogni_volta<registro_articoli_sql>},
        {"scelta_articoli", "Scelta articolo (zoom_articoli): apertura", programma_scelta_apertura,
         ogni_volta<scelta_articoli_pagina_sql>},
        {"giacenza", "calcola_giacenza dell'articolo più movimentato", ogni_volta<giacenza_movimentato>,
         ogni_volta<giacenza_movimentato_sql>},
    };
}

bool prepara()
{
    // When several articles tie on line count, SQLite may return any one of them.
    Istruzione busy("SELECT e.id_articolo FROM elementi_fatturati e JOIN articoli a ON a.id_articolo = e.id_articolo "
                    "WHERE a.mov_magazzino = 1 GROUP BY e.id_articolo ORDER BY count(*) DESC LIMIT 1");
    busy.riga();
    articolo_movimentato = busy.intero(0);
    // Before any timing, both SQL readings must match calcola_giacenza. If either does not,
    // prepara returns false and the group does not run.
    if (!stessa_risposta("calcola_giacenza", calcola_giacenza(articolo_movimentato).value_or(-1),
                         giacenza_sql(articolo_movimentato)) ||
        !stessa_risposta("calcola_giacenza (giacenze tenute)", calcola_giacenza(articolo_movimentato).value_or(-1),
                         giacenza_tenuta_sql(articolo_movimentato)))
        return false;
    articoli registro;
    zoom_articoli scelta;
    // The windows' rows must equal their SQL twins row for row, so the two timings measure the
    // same result.
    if (!stesse_righe("articoli", righe_programma(registro.List1), registro_articoli_sql()) ||
        !stesse_righe("zoom_articoli", tutte_le_righe(scelta.modello()), scelta_articoli_sql()))
        return false;
    std::printf("articolo più movimentato: %lld\n", static_cast<long long>(articolo_movimentato));
    return true;
}

// Registration happens during static initialization, when this constant is set.
const bool registrato = registra_gruppo({20, "articoli", operazioni, prepara, nullptr});

} // namespace
