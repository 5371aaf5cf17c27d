// Benchmarks of the ledger: the accounts of the ledger window, the card of the busiest account,
// costs and revenues, the invoiced totals per counter-account, a year of the cash book and the
// prospect of the busiest job.
#include "bench/banco.h"

#include "app/modulo.h"
#include "ledger/Commesse.h"
#include "ledger/Mastro.h"
#include "ledger/profitti_perdite.h"
#include "ledger/prospetti.h"

#include <QListWidget>

using namespace banco;

namespace {

// Set by prepara to the account with the most ledger entries; scheda_sql binds it, so prepara must
// run before any operation of this group.
qint64 conto_occupato = 0;    // the account with the most entries
// Found by riga_con_id in the account list "List2"; prepara stops the group if it stays -1.
int riga_conto = 0;           // its row in the ledger window's account list
qint64 commessa_occupata = 0; // the job with the most entries
int riga_commessa = 0;        // its row in the jobs list
// Created once in prepara and deleted in chiudi, so the timed operations reuse open windows and
// measure only the reload, not the construction.
ledger::Mastro *finestra_mastro = nullptr;
ledger::Commesse *finestra_commesse = nullptr;
ledger::profitti_perdite *finestra_costi = nullptr;

// Finds the list by object name; findChild gives nullptr when no child has that name.
QListWidget *lista(QWidget *w, const char *nome)
{
    return w->findChild<QListWidget *>(QLatin1String(nome));
}

// clang-format off
// A stored amount (ten-thousandths) as the ledger windows show it: the plain text of the number.
#define IMPORTO(x) "replace(printf('%.15g', coalesce(" x ", 0) / 10000.0), '.', ',')"
// Turns a stored 'YYYY-MM-DD' text into 'DD/MM/YYYY' by slicing: '2024-03-15' gives '15' || '/' ||
// '03' || '/' || '2024'. The argument text is pasted three times.
#define DATA(x) "(substr(" x ", 9, 2) || '/' || substr(" x ", 6, 2) || '/' || substr(" x ", 1, 4))"
// Running balance: each row sums dare minus avere over itself and every earlier row, in the same
// date-then-id order as the card, with NULL taken as 0. For example, dare 100 and then avere 30
// give 100 and then 70.
#define SALDO "sum(coalesce(m.dare, 0) - coalesce(m.avere, 0)) OVER (ORDER BY m.data_scrittura, m.id_scrittura " \
              "ROWS UNBOUNDED PRECEDING)"

// ---- plain SQL: the best single query for each answer ----

// The ledger window opens on every account that has a town.
Righe conti_sql()
{
    // The inner join with comuni drops accounts without a town. printf's %!-N.Ns pads or cuts each
    // field to N characters, so the columns line up. Ordering by id after the name keeps accounts
    // with equal names in a fixed order.
    Istruzione q("SELECT c.id_cliente, upper(printf('%!-2.2s%!-10.10s%!-50.50s%!-40.40s%!-30.30s%!-10.10s', "
                 "CASE c.tipo_cf WHEN 1 THEN 'C' WHEN 2 THEN 'F' WHEN 3 THEN 'B' WHEN 4 THEN 'G' WHEN 5 THEN 'E' "
                 "WHEN 6 THEN 'F' ELSE '' END, c.id_cliente, coalesce(c.ragione_sociale, ''), "
                 "coalesce(c.indirizzo, ''), coalesce(m.nomcomune, ''), coalesce(m.provcomune, ''))) "
                 "FROM clienti c JOIN comuni m ON c.citta = m.id_comune ORDER BY c.ragione_sociale, c.id_cliente");
    return tutte_le_righe(q);
}

// Choosing the busiest account: its card with the running balance.
Righe scheda_sql()
{
    // Each amount goes through IMPORTO: a stored 12345000 becomes 1234.5 and is shown as '1234,5',
    // because %.15g drops trailing zeros. The last column is the running SALDO.
    Istruzione q("SELECT m.id_scrittura, upper(printf('%!-5.5s %!-10.10s %!-31.31s %!-25.25s %!-12.12s "
                 "%!-10.10s %!-10.10s %!-10.10s %!-10.10s %!-10.10s', m.id_scrittura, "
                 DATA("m.data_scrittura") ", coalesce(t.nome_operazione, ''), "
                 "coalesce(m.descrizione_scrittura, ''), "
                 IMPORTO("m.imponibile_scrittura") ", " IMPORTO("m.iva_scrittura") ", "
                 IMPORTO("m.spese_pagamento") ", " IMPORTO("m.dare") ", " IMPORTO("m.avere") ", "
                 IMPORTO(SALDO) ")) "
                 "FROM mastro m JOIN tipologie_operazioni t ON t.id_tipologia_operazione = m.tipologia_operazione "
                 "WHERE m.cliente = ? ORDER BY m.data_scrittura, m.id_scrittura");
    q.i(conto_occupato);
    return tutte_le_righe(q);
}

// Costs (41) or revenues (70) per account over the whole period.
Righe prospetto_sql(int numero)
{
    // Walks from macro-category to category to account to entries. Grouping by name merges
    // accounts that share a ragione_sociale into one row. The leading 0 is the id column, since
    // these rows point to nothing.
    Istruzione q("SELECT 0, printf('%!-30.30s %!-10.10s %!-10.10s', coalesce(c.ragione_sociale, ''), "
                 IMPORTO("sum(m.dare)") ", " IMPORTO("sum(m.avere)") ") "
                 "FROM macrocategorie_conti mc JOIN categorie_conti k ON k.macrocategoria = mc.id_macro_categoria "
                 "JOIN clienti c ON c.categoria = k.id_categoria JOIN mastro m ON m.cliente = c.id_cliente "
                 "WHERE mc.numero = ? GROUP BY c.ragione_sociale ORDER BY c.ragione_sociale");
    q.i(numero);
    return tutte_le_righe(q);
}

// The busiest job's costs or revenues per account.
Righe commessa_prefisso_sql(const char *prefisso)
{
    // c.id_conto LIKE with a prefix such as '7%' keeps only the accounts whose code starts with
    // it.
    Istruzione q("SELECT 0, printf('%!-30.30s %!-10.10s %!-10.10s', coalesce(c.ragione_sociale, ''), "
                 IMPORTO("sum(m.dare)") ", " IMPORTO("sum(m.avere)") ") "
                 "FROM mastro m JOIN clienti c ON c.id_cliente = m.cliente "
                 "WHERE m.commessa = ? AND c.id_conto LIKE ? "
                 "GROUP BY c.ragione_sociale ORDER BY c.ragione_sociale");
    q.i(commessa_occupata).t(prefisso);
    return tutte_le_righe(q);
}
// clang-format on

std::pair<Righe, Righe> costi_ricavi_sql()
{
    // Costs come first and revenues second, matching the window's List1 and List2 as prepara
    // compares them.
    return {prospetto_sql(ledger::MACRO_COSTI), prospetto_sql(ledger::MACRO_RICAVI)};
}

// The two lists of a window, as shown.
std::pair<Righe, Righe> due_liste(QWidget *w, const char *prima, const char *seconda)
{
    return {righe_programma(lista(w, prima)), righe_programma(lista(w, seconda))};
}

std::pair<Righe, Righe> costi_ricavi()
{
    // Reloads both lists before reading them, so each call measures a full recomputation.
    finestra_costi->carica_prospetto();
    return due_liste(finestra_costi, "List1", "List2");
}

// The invoiced lines of class-1 documents per counter-account, the total to four decimals.
Righe fatturato_testate_sql(const char *testate)
{
    // The subquery totals each counter-account's lines as price × quantity less the discount
    // percent: price 10, quantity 3 and discount 20 give 30 − 6 = 24. The outer query merges
    // totals by account name and rounds to four decimals.
    std::string sql = "SELECT 0, c.ragione_sociale || ' ' || replace(printf('%.15g', round(sum(s.totale), 4)), '.', "
                      "',') FROM (SELECT e.contropartita, sum(e.prezzo_unitario * e.quantita - e.prezzo_unitario * "
                      "e.quantita * coalesce(e.sconto, 0) / 100.0) AS totale FROM elementi_fatturati e "
                      "WHERE e.id_fattura IN (SELECT f.id_fattura FROM ";
    // The table name is spliced into the text; fatturato_sql passes only its two fixed names.
    sql += testate;
    sql += " f JOIN tipologie_documenti t ON f.tipologia_fattura = t.tipo WHERE t.mov_cassa = 1) "
           "GROUP BY e.contropartita) s JOIN clienti c ON c.id_cliente = s.contropartita "
           "GROUP BY c.ragione_sociale ORDER BY c.ragione_sociale";
    Istruzione q(sql.c_str());
    return tutte_le_righe(q);
}

std::pair<Righe, Righe> fatturato_sql()
{
    // Incoming first and outgoing second, as List1 and List2 show them after carica_fatturato.
    return {fatturato_testate_sql("fatture_entrata"), fatturato_testate_sql("fatture_uscita")};
}

std::pair<Righe, Righe> fatturato()
{
    finestra_costi->carica_fatturato();
    return due_liste(finestra_costi, "List1", "List2");
}

// A year of the cash book: the rows its print reads, every column.
qint64 prima_nota_sql()
{
    // The dates are ISO text, so comparing the text compares the dates, and both bounds are
    // inclusive. Every column is read with leggi_tutto, so the cost includes fetching the values
    // and not just stepping through the rows.
    Istruzione q("SELECT c.ragione_sociale, m.data_scrittura, m.descrizione_scrittura, "
                 "m.imponibile_scrittura, m.iva_scrittura, m.spese_pagamento, "
                 "m.entrata, m.uscita, m.fuori_cassa, t.id_tipologia_operazione, "
                 "t.nome_operazione, t.in_prima_nota FROM mastro m "
                 "JOIN tipologie_operazioni t ON m.tipologia_operazione = t.id_tipologia_operazione "
                 "JOIN clienti c ON c.id_cliente = m.cliente "
                 "WHERE t.in_prima_nota = 0 AND m.data_scrittura >= ? AND m.data_scrittura <= ? "
                 "ORDER BY m.data_scrittura, m.id_scrittura");
    q.t(inizio_anno()).t(fine_anno());
    qint64 n = 0;
    while (q.riga()) {
        q.leggi_tutto();
        ++n;
    }
    return n;
}

qint64 prima_nota()
{
    // The program builds the SQL text and its bound values itself. Each value is passed to
    // DoNotOptimize so the reads are not removed. The count is compared with prima_nota_sql in
    // prepara.
    const ledger::QueryValori s =
        ledger::query_prima_nota(QString::fromStdString(inizio_anno()), QString::fromStdString(fine_anno()), 0);
    dati::Istruzione q = esegui(s.sql, s.valori);
    qint64 n = 0;
    const int colonne = q.colonne();
    while (q.next()) {
        for (int c = 0; c < colonne; ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    return n;
}

std::pair<Righe, Righe> commessa_sql()
{
    // The '7%' accounts give the costs and the '8%' accounts the revenues, in the order commessa
    // returns its lists.
    return {commessa_prefisso_sql("7%"), commessa_prefisso_sql("8%")};
}

std::pair<Righe, Righe> commessa()
{
    // Selecting the job's row makes the window refill its lists. List3 holds the costs and List2
    // the revenues.
    seleziona_riga(lista(finestra_commesse, "List1"), riga_commessa);
    return due_liste(finestra_commesse, "List3", "List2");
}

Righe scheda()
{
    // Selecting the account's row fills the card in List1.
    seleziona_riga(lista(finestra_mastro, "List2"), riga_conto);
    return righe_programma(lista(finestra_mastro, "List1"));
}

std::vector<Operazione> operazioni()
{
    // Each entry pairs a name and a label with the program's path and the plain-SQL path for the
    // same answer.
    return {
        {"mastro_apertura", "Mastrino: apertura (tutti i conti)", apertura<ledger::Mastro>, ogni_volta<conti_sql>},
        {"mastro_scheda", "Mastrino: scelta del conto con più scritture (saldi e scheda)", ogni_volta<scheda>,
         ogni_volta<scheda_sql>},
        {"costi_ricavi", "Costi e Ricavi: Aggiorna su tutto il periodo", ogni_volta<costi_ricavi>,
         ogni_volta<costi_ricavi_sql>},
        {"fatturato_contropartite", "Costi e Ricavi: fatturato per contropartita", ogni_volta<fatturato>,
         ogni_volta<fatturato_sql>},
        {"prima_nota_anno", "Prima nota: righe di un anno della stampa", ogni_volta<prima_nota>,
         ogni_volta<prima_nota_sql>},
        {"commessa", "Commesse: scelta della commessa con più scritture (prospetto)", ogni_volta<commessa>,
         ogni_volta<commessa_sql>},
    };
}

// Linear scan matching the id stored under Qt::UserRole; gives -1 when no row carries it.
int riga_con_id(QListWidget *l, qint64 id)
{
    for (int r = 0; r < l->count(); ++r)
        if (l->item(r)->data(Qt::UserRole).toLongLong() == id)
            return r;
    return -1;
}

bool prepara()
{
    {
        // With an empty ledger, q.riga() fails and the group is refused.
        Istruzione q("SELECT cliente FROM mastro GROUP BY cliente ORDER BY count(*) DESC LIMIT 1");
        if (!q.riga())
            return false;
        conto_occupato = q.intero(0);
    }
    {
        // NULL jobs are excluded so they cannot win the count.
        Istruzione q("SELECT commessa FROM mastro WHERE commessa IS NOT NULL GROUP BY commessa "
                     "ORDER BY count(*) DESC LIMIT 1");
        if (!q.riga())
            return false;
        commessa_occupata = q.intero(0);
    }
    finestra_mastro = new ledger::Mastro;
    finestra_commesse = new ledger::Commesse;
    finestra_costi = new ledger::profitti_perdite;
    riga_conto = riga_con_id(lista(finestra_mastro, "List2"), conto_occupato);
    riga_commessa = riga_con_id(lista(finestra_commesse, "List1"), commessa_occupata);
    if (riga_conto < 0 || riga_commessa < 0)
        return false;
    // Checks every program answer against the plain SQL before timing, stopping at the first
    // mismatch. costi_ricavi and fatturato are each called twice, reloading the window each time.
    if (!stesse_righe("Mastro (conti)", righe_programma(lista(finestra_mastro, "List2")), conti_sql()) ||
        !stesse_righe("Mastro (scheda)", scheda(), scheda_sql()) ||
        !stesse_righe("profitti_perdite (costi)", costi_ricavi().first, costi_ricavi_sql().first) ||
        !stesse_righe("profitti_perdite (ricavi)", costi_ricavi().second, costi_ricavi_sql().second) ||
        !stesse_righe("profitti_perdite (fatturato entrata)", fatturato().first, fatturato_sql().first) ||
        !stesse_righe("profitti_perdite (fatturato uscita)", fatturato().second, fatturato_sql().second) ||
        !stessa_risposta("prima nota", prima_nota(), prima_nota_sql()) ||
        !stesse_righe("Commesse (costi)", commessa().first, commessa_sql().first) ||
        !stesse_righe("Commesse (ricavi)", commessa().second, commessa_sql().second))
        return false;
    // scheda_sql and prima_nota_sql run again here only to print the sizes.
    std::printf("conto con più scritture: %lld (%zu scritture); commessa con più scritture: %lld; prima nota %d: "
                "%lld righe\n",
                static_cast<long long>(conto_occupato), scheda_sql().size(), static_cast<long long>(commessa_occupata),
                ANNO, static_cast<long long>(prima_nota_sql()));
    return true;
}

// After this the windows are gone; the operations must not run again until prepara rebuilds them.
void chiudi()
{
    delete finestra_mastro;
    delete finestra_commesse;
    delete finestra_costi;
    finestra_mastro = nullptr;
    finestra_commesse = nullptr;
    finestra_costi = nullptr;
}

// The group registers itself during static initialization, through this constant's initializer.
const bool registrato = registra_gruppo({90, "contabilità", operazioni, prepara, chiudi});

} // namespace
