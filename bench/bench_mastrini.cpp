// Benchmarks of the ledger cards and of the debts and credits.
#include "bench/banco.h"
#include "bench/banco_finanze.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/modello_documenti.h"
#include "payments/Statistiche1.h"
#include "payments/mastrini.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>

using namespace banco;

namespace {

// Zero until prepara fills it before any benchmark runs; programma_scheda reads it through its
// address, so it sees the value set at that point.
qint64 cliente_movimentato = 0; // the customer with the most invoices
// One window shared by prepara and both card benchmarks. mastrino creates it on first use, and
// chiudi deletes it.
payments::Mastrini_clienti *finestra_aperta_mastrino = nullptr;

// ---- plain SQL ----

// The customers' invoice card rebuilt in the work table, its totals and the first page of the
// list, each row made by SQLite in the window's fixed-width form. `cliente` 0: every party.
#define NUMERO(x) "coalesce(replace(printf('%.15g', " x " / 10000.0), '.', ','), '')"

// The defaulted == compares the rows and the three counts member by member, so any difference in
// text or totals makes two cards unequal.
struct Scheda
{
    Righe righe;
    // Sums and row count taken straight from the work table as stored, with no rounding.
    qint64 dare = 0, avere = 0, quante = 0;
    bool operator==(const Scheda &) const = default;
};

// Rebuilds the "sql" session's card from scratch on every call, so repeated runs never pile up
// rows. It then reads the totals over the whole card and the first page.
Scheda scheda_sql(qint64 cliente)
{
    // The plain SQL's own rows, beside the program's in the session's work file.
    const std::string sessione = "sql";
    // The delete and the insert commit together, so the totals read afterwards see only the
    // rebuilt card.
    sql("BEGIN");
    {
        // Only rows of this session and window are removed, so the program's own session rows stay
        // as they are.
        Istruzione via("DELETE FROM mastro_ex WHERE id_sessione = ?1 AND finestra = 'Mastrini_clienti'");
        via.t(sessione).esegui();
        // The filter goes into both halves of the UNION. Both use ?2, which SQLite binds once for
        // every occurrence.
        const std::string su_cliente = cliente ? " AND f.cliente = ?2" : "";
        // Invoices (g 0) put their total in avere, and payments (g 1) put the amount paid in dare.
        // The window sum in date, g, o order gives a running saldo, and on the same date an
        // invoice comes before its payments. Example: invoice 1000000 and payment 400000 on one
        // day give saldo -1000000, then -600000. A nonzero art17 zeroes the invoice's VAT. Only
        // document types with mov_cassa = 1 count.
        const std::string inserimento =
            "INSERT INTO mastro_ex (id_sessione, finestra, cliente, tipologia_operazione, data_scrittura,"
            " imponibile_scrittura, iva_scrittura, imballaggio_spedizione, dare, avere, saldo)"
            " SELECT ?1, 'Mastrini_clienti', cliente, op, data, imp, iva, sped, dare, avere,"
            " sum(coalesce(dare, 0) - coalesce(avere, 0)) OVER (ORDER BY data, g, o ROWS UNBOUNDED PRECEDING)"
            " FROM (SELECT 0 AS g, f.id_numero AS o, f.cliente, coalesce(t.nome, '') || ' n.' ||"
            "  coalesce(f.numero, '') AS op, f.data, f.totale_imponibile AS imp,"
            "  CASE WHEN coalesce(f.art17, 0) <> 0 THEN 0 ELSE f.iva END AS iva, f.spese_spedizione AS sped,"
            "  0 AS dare, f.totale_fattura AS avere"
            "  FROM fatture_uscita f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
            "  WHERE t.mov_cassa = 1" +
            su_cliente +
            " UNION ALL SELECT 1, p.id_pagamento, f.cliente, coalesce(t.nome, '') || ' ' || coalesce(f.numero, '')"
            "  || ' Effettuato ' || coalesce(p.modalita_pagamento, ''), p.data_pagamento, f.totale_imponibile,"
            "  f.iva, f.spese_spedizione, p.importo_pagato, 0"
            "  FROM pagamenti p JOIN fatture_uscita f ON f.id_numero = p.id_numero_fattura_pagata"
            "  JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
            "  WHERE t.mov_cassa = 1" +
            su_cliente + ") ORDER BY data, g, o";
        Istruzione ins(inserimento.c_str());
        ins.t(sessione);
        // ?2 is bound only when the filter text added it.
        if (cliente)
            ins.i(cliente);
        ins.esegui();
    }
    sql("COMMIT");
    Scheda r;
    // Counted over every inserted row, not just the page. The coalesce calls give 0 rather than
    // NULL for an empty card.
    Istruzione tot("SELECT count(*), coalesce(sum(dare), 0), coalesce(sum(avere), 0) FROM mastro_ex"
                   " WHERE id_sessione = ?1 AND finestra = 'Mastrini_clienti'");
    tot.t(sessione);
    tot.riga();
    r.quante = tot.intero(0);
    r.dare = tot.intero(1);
    r.avere = tot.intero(2);
    // Built once on the first call. Each amount is divided by 10000, printed with up to 15
    // significant digits, and its point turned to a comma; NULL becomes empty. Example: 12345000
    // becomes 1234.5, shown as "1234,5".
    static const std::string numero[] = {NUMERO("m.imponibile_scrittura"),
                                         NUMERO("m.iva_scrittura"),
                                         NUMERO("m.imballaggio_spedizione"),
                                         NUMERO("m.dare"),
                                         NUMERO("m.avere"),
                                         NUMERO("m.saldo")};
    // Each field is padded and cut to its printf width, and the date yyyy-mm-dd is rearranged to
    // dd/mm/yyyy. The constant 0 as the id matches the zeroed ids of scheda_programma. The JOIN on
    // clienti drops rows whose party has no customer row.
    static const std::string testo_lista =
        "SELECT 0, printf('%!-10.10s %!-25.25s %!-25.25s %!-13.13s %!-13.13s%!-13.13s %!-13.13s %!-13.13s "
        "%!-13.13s', coalesce(substr(m.data_scrittura, 9, 2) || '/' || substr(m.data_scrittura, 6, 2) || '/' || "
        "substr(m.data_scrittura, 1, 4), ''), coalesce(c.ragione_sociale, ''), coalesce(m.tipologia_operazione, ''), " +
        numero[0] + ", " + numero[1] + ", " + numero[2] + ", " + numero[3] + ", " + numero[4] + ", " + numero[5] +
        ") FROM mastro_ex m JOIN clienti c ON c.id_cliente = m.cliente"
        " WHERE m.id_sessione = ?1 AND m.finestra = 'Mastrini_clienti' ORDER BY m.data_scrittura, m.id_scrittura";
    Istruzione lista(testo_lista.c_str());
    lista.t(sessione);
    r.righe = pagina_sql(lista);
    return r;
}

// Argument-free wrappers, so ogni_volta and confronta can take them as plain function pointers.
Scheda scheda_cliente_sql()
{
    return scheda_sql(cliente_movimentato);
}

Scheda scheda_tutti_sql()
{
    return scheda_sql(0);
}

// What the window shows after "VISUALIZZA": the totals and the first page of the list (the rows'
// ids are the work table's counters, new at each rebuild, so only the texts are compared).
Scheda scheda_programma(payments::Mastrini_clienti *w)
{
    Scheda r;
    r.righe = righe_programma(w->modello());
    // Zeroed to match the constant 0 that scheda_sql selects as each row's id.
    for (auto &riga : r.righe)
        riga.first = 0;
    // The window's totals for the customers' side, turned by db() into integers comparable with
    // the SQL sums.
    const payments::TotaliMastro t = payments::totali_mastro(payments::Direzione::Clienti);
    r.quante = t.righe;
    r.dare = t.dare.db();
    r.avere = t.avere.db();
    return r;
}

// On first creation the window gets index 1 in Combo2. Every call then selects the List2 row whose
// user data matches the customer; if none matches, the selection is left as it was. It waits for
// background work so the card is complete before anyone reads it.
payments::Mastrini_clienti *mastrino(qint64 cliente)
{
    if (!finestra_aperta_mastrino) {
        finestra_aperta_mastrino = new payments::Mastrini_clienti;
        seleziona_combo(finestra_aperta_mastrino->findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
    }
    auto *lista = finestra_aperta_mastrino->findChild<QListWidget *>(QStringLiteral("List2"));
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->data(Qt::UserRole).toLongLong() == (cliente ? cliente : -1)) {
            seleziona_riga(lista, i);
            break;
        }
    app::CalcoloDiFondo::attendi_tutti();
    return finestra_aperta_mastrino;
}

// The template takes a global's address, so one function serves both cards and reads the customer
// only when the benchmark runs.
template <qint64 *cliente> void programma_scheda(benchmark::State &stato)
{
    payments::Mastrini_clienti *w = mastrino(*cliente);
    // Timed to the card shown, as the user waits for it; the earlier rows are cleared meanwhile.
    for (auto _ : stato) {
        w->aggiorna();
        // aggiorna empties the list first, so the wait ends only when the new card has rows.
        fino_al_risultato([w] { return w->modello()->rowCount() > 0; });
        benchmark::DoNotOptimize(righe_programma(w->modello()));
    }
    // Background work must finish before the model is cleared, or it could refill the model
    // afterwards.
    app::CalcoloDiFondo::attendi_tutti();
    // The list's open statement would keep the plain connection from writing.
    w->modello()->clear();
}

// Stays 0, so programma_scheda<&tutti> shows the card of all parties.
qint64 tutti = 0;

// ---- debts and credits ----

struct Posizione
{
    std::vector<std::pair<std::string, qint64>> righe; // the work rows: name, debt or credit as stored
    qint64 iva_da_pagare = 0;                          // ten-thousandths
    qint64 totale_debiti = 0, totale_crediti = 0;      // cents, as the boxes show them
    bool operator==(const Posizione &) const = default;
};

// Rounds ten-thousandths to cents, with halves going away from zero. Example: 12345 gives (12345 +
// 50) / 100 = 123, and -12350 gives -(12400 / 100) = -124.
qint64 centesimi(qint64 decimillesimi)
{
    return decimillesimi >= 0 ? (decimillesimi + 50) / 100 : -((-decimillesimi + 50) / 100);
}

// The session's work rows, in the order they were written.
std::vector<std::pair<std::string, qint64>> righe_lavoro()
{
    // posizione_sql leaves one of debito and credito NULL in every row it writes, so the coalesce
    // yields the value that is set. rowid order gives the insertion order.
    Istruzione q("SELECT ragione_sociale, coalesce(debito, credito) FROM debiti_crediti WHERE id_sessione = ?"
                 " ORDER BY rowid");
    q.t(s(id_sessione_corrente));
    std::vector<std::pair<std::string, qint64>> r;
    while (q.riga())
        r.emplace_back(q.testo(0), q.intero(1));
    return r;
}

// Per party: the documents' total and the payments on them, one grouped pass over each table.
#define PARTITE(doc, pag)                                                                                              \
    "SELECT printf('%!-50.50s', coalesce(c.ragione_sociale, '')), d.tot, coalesce(q.pagato, 0)"                        \
    " FROM (SELECT f.cliente, coalesce(sum(f.totale_fattura), 0) AS tot FROM " doc " f NOT INDEXED"                    \
    "  JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa IN (1, 2) GROUP BY f.cliente) d"   \
    " JOIN clienti c ON c.id_cliente = d.cliente"                                                                      \
    " LEFT JOIN (SELECT f.cliente, sum(p.importo_pagato) AS pagato FROM " pag " p NOT INDEXED"                         \
    "  JOIN " doc " f ON f.id_numero = p.id_numero_fattura_pagata JOIN tipologie_documenti t"                          \
    "  ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa IN (1, 2) GROUP BY f.cliente) q ON q.cliente = d.cliente"     \
    " ORDER BY d.tot DESC, c.ragione_sociale, c.id_cliente"

// The VAT figures, both lists with their totals, and the session's work rows written.
Posizione posizione_sql()
{
    Posizione r;
    // The VAT due is output VAT (zeroed where art17 is set), minus input VAT, minus VAT already
    // paid. Each part is coalesced to 0 so an empty table does not turn the whole result NULL.
    Istruzione iva(
        "SELECT coalesce((SELECT sum(CASE WHEN coalesce(f.art17, 0) <> 0 THEN 0 ELSE f.iva END) FROM fatture_uscita f"
        " JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1), 0)"
        " - coalesce((SELECT sum(f.iva) FROM fatture_entrata f JOIN tipologie_documenti t"
        " ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1), 0)"
        " - coalesce((SELECT sum(importo_pagamento_iva) FROM pagamenti_iva), 0),"
        " (SELECT sum(f.totale_imponibile) FROM fatture_uscita f JOIN tipologie_documenti t"
        " ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1),"
        " (SELECT sum(f.totale_imponibile) FROM fatture_entrata f JOIN tipologie_documenti t"
        " ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1)");
    iva.riga();
    r.iva_da_pagare = iva.intero(0);
    // The taxable difference is computed and kept only through DoNotOptimize, so its cost is
    // timed.
    benchmark::DoNotOptimize(iva.intero(1) - iva.intero(2));

    // Rows to write: debts (negative) first, then credits, each residual rounded to the cent.
    std::vector<std::pair<std::string, qint64>> debiti, crediti;
    // Residual is total minus paid. Every residual, negative ones included, goes into the returned
    // total in cents, but only positive ones are listed. A listed residual is rounded to the cent,
    // then scaled back to ten-thousandths and signed. Example: 123456 becomes 1235 cents, stored
    // as 123500; as a debt it is -123500.
    const auto partite = [](const char *sql_partite, std::vector<std::pair<std::string, qint64>> &lista, qint64 segno) {
        Istruzione q(sql_partite);
        qint64 totale = 0;
        while (q.riga()) {
            const qint64 residuo = q.intero(1) - q.intero(2);
            totale += residuo;
            if (residuo > 0)
                lista.emplace_back(q.testo(0), segno * centesimi(residuo) * 100);
        }
        return centesimi(totale);
    };
    // Debts come from incoming invoices and their payments with sign -1; credits come from
    // outgoing invoices with sign +1.
    r.totale_debiti = partite(PARTITE("fatture_entrata", "pagamenti_entrata"), debiti, -1);
    r.totale_crediti = partite(PARTITE("fatture_uscita", "pagamenti"), crediti, 1);

    const std::string sessione = "sql";
    sql("BEGIN");
    {
        Istruzione via("DELETE FROM debiti_crediti WHERE id_sessione = ?");
        via.t(sessione).esegui();
        // One statement prepared once and run per row.
        sqlite3_stmt *ins = nullptr;
        // Prepared on the plain connection with the raw SQLite API. A failed prepare or step goes
        // to fallito.
        if (sqlite3_prepare_v2(diretto,
                               "INSERT INTO debiti_crediti (id_sessione, ragione_sociale, debito, credito)"
                               " VALUES (?, ?, ?, ?)",
                               -1, &ins, nullptr) != SQLITE_OK)
            fallito("debiti_crediti");
        // Each row binds the session and name, NULLs the unused column, and binds the amount. The
        // reset after each step lets the same statement run again. SQLITE_TRANSIENT makes SQLite
        // copy the strings.
        const auto scrivi = [&](const std::vector<std::pair<std::string, qint64>> &righe, bool debito) {
            for (const auto &[nome, importo] : righe) {
                sqlite3_bind_text(ins, 1, sessione.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ins, 2, nome.c_str(), -1, SQLITE_TRANSIENT);
                // Debts fill debito (parameter 3) with credito NULL, and credits the reverse;
                // righe_lavoro relies on exactly one being set.
                sqlite3_bind_null(ins, debito ? 4 : 3);
                sqlite3_bind_int64(ins, debito ? 3 : 4, importo);
                if (sqlite3_step(ins) != SQLITE_DONE)
                    fallito("debiti_crediti");
                sqlite3_reset(ins);
            }
        };
        scrivi(debiti, true);
        scrivi(crediti, false);
        sqlite3_finalize(ins);
    }
    sql("COMMIT");
    // Debts then credits, the same order in which they were written and in which righe_lavoro
    // reads them back.
    r.righe = std::move(debiti);
    r.righe.insert(r.righe.end(), crediti.begin(), crediti.end());
    return r;
}

// The window's answer: its work rows, and its boxes read back through the one number parser.
Posizione posizione_programma()
{
    // Building the window runs its load. The wait lets background work write its rows and fill the
    // boxes before they are read.
    payments::Statistiche1 w;
    app::CalcoloDiFondo::attendi_tutti();
    const auto casella = [&w](const char *nome) {
        // A box that leggi_numero cannot parse gives -1. Otherwise the euros are scaled to
        // ten-thousandths, so "1234,56" becomes 12345600, and the totals below become 123456
        // cents.
        const auto n = leggi_numero(w.findChild<QLineEdit *>(QString::fromLatin1(nome))->text());
        return n ? qRound64(*n * 10000.0) : -1;
    };
    Posizione r;
    r.righe = righe_lavoro();
    r.iva_da_pagare = casella("Text8");
    r.totale_debiti = casella("Text10") / 100;
    r.totale_crediti = casella("Text9") / 100;
    return r;
}

// Each entry pairs the program's benchmark with the plain SQL doing the same work.
std::vector<Operazione> operazioni()
{
    return {
        {"mastrino_cliente", "Mastrini Clienti: scheda di un cliente (fatture, dieci anni)",
         programma_scheda<&cliente_movimentato>, ogni_volta<scheda_cliente_sql>},
        {"mastrino_tutti", "Mastrini Clienti: scheda di tutti i clienti (fatture, dieci anni)",
         programma_scheda<&tutti>, ogni_volta<scheda_tutti_sql>},
        {"debiti_crediti", "Debiti, Crediti: apertura della finestra", apertura<payments::Statistiche1>,
         ogni_volta<posizione_sql>},
    };
}

// Picks the customer, then checks that the program and the plain SQL agree on both cards and on
// debts and credits. It returns false at the first mismatch.
bool prepara()
{
    {
        // Among parties with tipo_cf 1, takes the one with the most documents of type 1.
        Istruzione q(
            "SELECT f.cliente FROM fatture_uscita f JOIN clienti c ON c.id_cliente = f.cliente"
            " WHERE c.tipo_cf = 1 AND f.tipologia_fattura = 1 GROUP BY f.cliente ORDER BY count(*) DESC LIMIT 1");
        q.riga();
        cliente_movimentato = q.intero(0);
    }
    // The program's answer first; its list's open statement is let go before the plain SQL writes.
    const auto confronta = [](const char *cosa, qint64 cliente, Scheda (*sql)()) {
        payments::Mastrini_clienti *w = mastrino(cliente);
        const Scheda programma = scheda_programma(w);
        // Clearing releases the list's open statement before scheda_sql writes through the plain
        // connection.
        w->modello()->clear();
        return stessa_risposta(cosa, programma, sql());
    };
    if (!confronta("scheda di un cliente", cliente_movimentato, scheda_cliente_sql) ||
        !confronta("scheda di tutti i clienti", 0, scheda_tutti_sql))
        return false;
    const Posizione programma = posizione_programma();
    if (!stessa_risposta("debiti e crediti", programma, posizione_sql()))
        return false;
    std::printf("cliente con più fatture: %lld\n", static_cast<long long>(cliente_movimentato));
    return true;
}

void chiudi()
{
    delete finestra_aperta_mastrino;
    // Reset so a later mastrino call would build a new window instead of using a deleted one.
    finestra_aperta_mastrino = nullptr;
}

// Running registra_gruppo during static initialisation registers the group; the bool only holds
// its result.
const bool registrato = registra_gruppo({40, "mastrini, debiti e crediti", operazioni, prepara, chiudi});

} // namespace

void banco::debiti_crediti_sql()
{
    benchmark::DoNotOptimize(posizione_sql());
}

// Customers with tipo_cf 1 and their town, each as an id and a fixed-width text. The inner join
// leaves out customers without a matching town.
Righe banco::clienti_mastrino_sql()
{
    Istruzione q("SELECT c.id_cliente, printf('%!-30.30s %!-25.25s %!-20.20s', coalesce(c.ragione_sociale, ''),"
                 " coalesce(c.indirizzo, ''), coalesce(m.nomcomune, '')) FROM clienti c JOIN comuni m"
                 " ON m.id_comune = c.citta WHERE c.tipo_cf = 1 ORDER BY c.ragione_sociale, c.id_cliente");
    return tutte_le_righe(q);
}

void banco::scheda_cliente_sql(qint64 cliente)
{
    benchmark::DoNotOptimize(scheda_sql(cliente));
}

void banco::scheda_tutti_i_clienti_sql()
{
    benchmark::DoNotOptimize(scheda_tutti_sql());
}
