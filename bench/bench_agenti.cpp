// Benchmarks of the agents: the register, an agent's documents with commissions and totals, the
// statement, the payments to agents and the VAT payments.
#include "bench/banco.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/Agenti.h"
#include "payments/Pagamenti_agenti.h"
#include "payments/pagamento_iva.h"
#include "payments/provvigioni.h"

#include <QLineEdit>
#include <QListWidget>

using namespace banco;

// A number as the windows show it: shortest text to 15 significant digits, decimal comma; Null
// as nothing.
#define NUMERO(x) "(CASE WHEN (" x ") IS NULL THEN '' ELSE replace(printf('%.15g', " x "), '.', ',') END)"

// "Agenti" opens on every agent.
Righe banco::registro_agenti_sql()
{
    // The `!` flag makes SQLite's printf count widths in characters, not bytes, so accented names
    // keep the columns aligned. The code and business name are upper-cased and the percent is
    // shown with a decimal comma, e.g. 2.5 as "2,5".
    Istruzione q("SELECT id_agente, printf('%!-10.10s %s%% %!-20.20s %!-20.20s %!-30.30s', "
                 "upper(coalesce(codice_agente, '')), coalesce(" NUMERO(
                     "percentuale_provvigione") ", ''), "
                                                "coalesce(nome_agente, ''), coalesce(cognome_agente, ''), "
                                                "upper(coalesce(ragione_sociale_agente, ''))) "
                                                "FROM agenti ORDER BY id_agente");
    // Every agent is read, not just a first page.
    return tutte_le_righe(q);
}

namespace {

// Set in prepara; when several agents tie, LIMIT 1 picks any one of them.
qint64 agente_occupato = 0; // the agent named on the most documents
// Stays 0 when the agent is not in the list; when several rows match, the last one wins.
int riga_agente = 0;        // its row in the agents list
// Created in prepara and deleted in chiudi; scelta_agente needs it, so it works only between those
// two calls.
payments::Agenti *finestra_agenti = nullptr;

// Separate sessions keep the program's and the plain SQL's mastro_agenti rows apart, so each count
// sees only its own rows.
const std::string SESSIONE_PROGRAMMA = "BENCH-PROGRAMMA";
const std::string SESSIONE_SQL = "BENCH-SQL";

// Turns a year-month-day text into day/month/year by taking characters 9-10, 6-7 and 1-4.
#define DATA(x) "(substr(" x ", 9, 2) || '/' || substr(" x ", 6, 2) || '/' || substr(" x ", 1, 4))"

// ---- plain SQL: the best single query for each answer ----

// The commission of a document exactly, in units of 10^-10 euro (the percent in ten-thousandths
// times the ten-thousandths of the taxable total: exact for percents of up to four decimals, as
// the data set's are): invoices and credit notes only. Shown with every decimal it has, and in
// ten-thousandths rounded half to even for the statement.
#define COMPENSO_ESATTO                                                                                                \
    "(CASE WHEN t.mov_cassa = 1 THEN CAST(round(f.percentuale_provvigione_fattura * 10000) AS INTEGER)"                \
    " * f.totale_imponibile END)"
// `x` is in units of 10^-10; the sign is written apart, then the integer part, then ten
// zero-padded decimals with trailing zeros removed. Example: a 2.5% commission on 100 euros is
// 25000 * 1000000 = 25000000000, shown as "2,5"; 30000000000 gives "3"; -5000000000 gives "-0,5".
#define ESATTO(x, separatore)                                                                                          \
    "(CASE WHEN (" x ") < 0 THEN '-' ELSE '' END || (abs(" x ") / 10000000000) || rtrim(rtrim('" separatore            \
    "' || printf('%010d', abs(" x ") % 10000000000), '0'), '" separatore "'))"
// The last six digits of the exact commission: the part below one ten-thousandth of a euro.
#define RESTO_COMPENSO "abs(" COMPENSO_ESATTO " % 1000000)"
// SQLite's integer division truncates toward zero; one unit of the sign is added when the
// remainder is over half, or exactly half with an odd quotient. So 3500000 becomes 4, 2500000
// becomes 2, 3600000 becomes 4 and -3500000 becomes -4.
#define COMPENSO_DB                                                                                                    \
    "(" COMPENSO_ESATTO " / 1000000 + CASE WHEN " RESTO_COMPENSO " * 2 > 1000000 OR (" RESTO_COMPENSO                  \
    " * 2 = 1000000 AND (" COMPENSO_ESATTO " / 1000000) % 2 <> 0) THEN sign(" COMPENSO_ESATTO ") ELSE 0 END)"

// Clicking an agent: its documents, newest first, with their commissions...
// clang-format off
const char *const DOCUMENTI_AGENTE_SQL =
    "SELECT f.id_numero, upper(printf('%!-5.5s%% %!-20.20s   %!-30.30s   %!-12.12s   %!-10.10s  € "
    "%!-10.10s%!-20.20s € %!-10.10s', "
    "coalesce(" NUMERO("f.percentuale_provvigione_fattura") ", ''), "
    "coalesce(f.descrizione_tipologia, ''), coalesce(f.ragione_sociale_dest, ''), "
    "coalesce(" DATA("f.data") ", ''), coalesce(f.numero, ''), "
    "coalesce(" NUMERO("f.totale_fattura / 10000.0") ", ''), coalesce(f.nome_file, ''), "
    "coalesce(" ESATTO(COMPENSO_ESATTO, ",") ", ''))) "
    "FROM fatture_uscita f LEFT JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura "
    "WHERE f.agente = ? ORDER BY f.data DESC, f.numero DESC, f.id_numero DESC";
// clang-format on

Righe documenti_agente_sql()
{
    // The full list with no page limit; number and id break ties between documents of the same
    // date.
    Istruzione q(DOCUMENTI_AGENTE_SQL);
    q.i(agente_occupato);
    return tutte_le_righe(q);
}

// ... and its three totals as the boxes show them.
std::vector<std::string> totali_agente_sql()
{
    // Payments are in ten-thousandths, so multiplying by 10^6 brings them to 10^-10 before they
    // are subtracted. For example, commissions 25000000000 and payments 10000 give "2,5", "1" and
    // "1,5". Both sums fall back to 0, so an agent with nothing shows "0" in the first and third
    // boxes.
    Istruzione q("SELECT " ESATTO("c", ",") ", " NUMERO("p / 10000.0") ", " ESATTO(
        "c - p * 1000000", ",") " FROM "
                                "(SELECT coalesce((SELECT sum(" COMPENSO_ESATTO ") FROM fatture_uscita f "
                                "LEFT JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE f.agente = ?1), "
                                "0) AS c, coalesce((SELECT sum(importo_pagato) FROM pagamenti_agenti WHERE agente = "
                                "?1), 0) AS p)");
    q.i(agente_occupato);
    q.riga();
    // The outer query reads a one-row subquery, so exactly one row is always returned.
    return {q.testo(0), q.testo(1), q.testo(2)};
}

// The rows and the three box texts travel together, so the window's answer and the SQL's compare
// as one value.
struct SceltaAgente
{
    Righe righe;
    std::vector<std::string> totali;
    bool operator==(const SceltaAgente &) const = default;
};

SceltaAgente scelta_agente_sql()
{
    return {documenti_agente_sql(), totali_agente_sql()};
}

SceltaAgente scelta_agente()
{
    // Selects the agent's row in List1, then reads List2 and the boxes Text7, Text8 and Text9.
    seleziona_riga(finestra_agenti->findChild<QListWidget *>(QStringLiteral("List1")), riga_agente);
    auto box = [](const char *nome) { return s(finestra_agenti->findChild<QLineEdit *>(QLatin1String(nome))->text()); };
    return {righe_programma(finestra_agenti->findChild<QListWidget *>(QStringLiteral("List2"))),
            {box("Text7"), box("Text8"), box("Text9")}};
}

// "Estratto Conto": the session's statement rows made again.
std::pair<qint64, qint64> righe_estratto(const std::string &sessione)
{
    // Each sum is coalesced on its own, so a session with no rows gives (0, 0), and the balance is
    // commissions minus payments.
    Istruzione q("SELECT count(*), coalesce(sum(compenso), 0) - coalesce(sum(importo_pagato), 0) FROM mastro_agenti "
                 "WHERE sessione = ?");
    q.t(sessione);
    q.riga();
    return {q.intero(0), q.intero(1)};
}

std::pair<qint64, qint64> estratto_conto_sql()
{
    // Old rows of the session are removed first, so each run counts only the rows it writes.
    sql("BEGIN");
    Istruzione vecchie("DELETE FROM mastro_agenti WHERE sessione = ?");
    vecchie.t(SESSIONE_SQL).esegui();
    // Only types with mov_cassa = 1 become rows. Each row carries the commission rounded half to
    // even in ten-thousandths and the exact text with a point as separator.
    Istruzione documenti("INSERT INTO mastro_agenti (sessione, data, compenso, compenso_esatto, agente) "
                         "SELECT ?1, f.data, " COMPENSO_DB ", " ESATTO(
                             COMPENSO_ESATTO, ".") ", f.agente FROM fatture_uscita f JOIN tipologie_documenti t "
                                                   "ON t.tipo = f.tipologia_fattura WHERE f.agente = ?2 AND "
                                                   "t.mov_cassa = 1");
    documenti.t(SESSIONE_SQL).i(agente_occupato).esegui();
    Istruzione pagamenti("INSERT INTO mastro_agenti (sessione, data, importo_pagato, agente) "
                         "SELECT ?1, data_pagamento, importo_pagato, agente FROM pagamenti_agenti WHERE agente = ?2");
    pagamenti.t(SESSIONE_SQL).i(agente_occupato).esegui();
    sql("COMMIT");
    return righe_estratto(SESSIONE_SQL);
}

std::pair<qint64, qint64> estratto_conto()
{
    // Writes under the program's own session; an error aborts with its text.
    if (const dati::Esito e =
            payments::crea_estratto_conto(agente_occupato, QString::fromStdString(SESSIONE_PROGRAMMA));
        !e)
        fallito(qPrintable(e.errore));
    return righe_estratto(SESSIONE_PROGRAMMA);
}

// "Pagamenti Agenti" opens on every payment to an agent, newest first.
Righe pagamenti_agenti_sql()
{
    // An inner join, so only payments whose agent is found are listed, newest date first and the
    // highest id first within a date.
    Istruzione q(
        "SELECT p.id_pagamento_agente, printf('%!-10.10s %!-10.10s %!-20.20s EUR %!-10.10s', "
        "coalesce(" DATA("p.data_pagamento") ", ''), coalesce(a.codice_agente, ''), "
                                             "coalesce(p.modalita_pagamento, ''), coalesce(" NUMERO(
                                                 "p.importo_pagato / 10000.0") ", '')) "
                                                                               "FROM agenti a JOIN pagamenti_agenti p "
                                                                               "ON a.id_agente = p.agente "
                                                                               "ORDER BY p.data_pagamento DESC, "
                                                                               "p.id_pagamento_agente DESC");
    return tutte_le_righe(q);
}

// "Pagamenti IVA" opens on every VAT payment.
Righe pagamenti_iva_sql()
{
    // The id, the date as day/month/year and the amount in euros, in id order.
    Istruzione q(
        "SELECT id_pagamento_iva, printf('%!-10.10s%!-15.15s%!-15.15s', id_pagamento_iva, "
        "coalesce(" DATA("data_pagamento_iva") ", ''), "
                                               "coalesce(" NUMERO(
                                                   "importo_pagamento_iva / 10000.0") ", '')) "
                                                                                      "FROM pagamenti_iva ORDER BY "
                                                                                      "id_pagamento_iva");
    return tutte_le_righe(q);
}

// Each entry pairs the window's work with its plain SQL twin, under a name and a description.
std::vector<Operazione> operazioni()
{
    return {
        {"registro_agenti", "Agenti: apertura della finestra", apertura<payments::Agenti>,
         ogni_volta<registro_agenti_sql>},
        {"scelta_agente", "Agenti: scelta dell'agente con più documenti (documenti e totali)",
         ogni_volta<scelta_agente>, ogni_volta<scelta_agente_sql>},
        {"estratto_conto", "Agenti: estratto conto dell'agente con più documenti (mastro_agenti)",
         ogni_volta<estratto_conto>, ogni_volta<estratto_conto_sql>},
        {"pagamenti_agenti", "Pagamenti Agenti: apertura", apertura<payments::Pagamenti_agenti>,
         ogni_volta<pagamenti_agenti_sql>},
        {"pagamenti_iva", "Pagamenti IVA: apertura", apertura<payments::pagamento_iva>, ogni_volta<pagamenti_iva_sql>},
    };
}

bool prepara()
{
    {
        // agente > 0 leaves out documents with no agent; when no document names an agent, the
        // group is not prepared.
        Istruzione occupato("SELECT agente FROM fatture_uscita WHERE agente > 0 GROUP BY agente "
                            "ORDER BY count(*) DESC LIMIT 1");
        if (!occupato.riga())
            return false;
        agente_occupato = occupato.intero(0);
    }
    // Kept for the whole group, since scelta_agente reselects the agent in this same window.
    finestra_agenti = new payments::Agenti;
    auto *agenti = finestra_agenti->findChild<QListWidget *>(QStringLiteral("List1"));
    // Rows are matched by the agent id kept in Qt::UserRole.
    for (int r = 0; r < agenti->count(); ++r)
        if (agenti->item(r)->data(Qt::UserRole).toLongLong() == agente_occupato)
            riga_agente = r;
    // These two windows exist only for the comparison below and are destroyed when prepara
    // returns.
    payments::Pagamenti_agenti pagamenti;
    payments::pagamento_iva iva;
    // The checks run in order and stop at the first mismatch. They also leave both sessions'
    // statement rows in mastro_agenti.
    if (!stesse_righe("Agenti", righe_programma(agenti), registro_agenti_sql()) ||
        !stesse_righe("Agenti (documenti)", scelta_agente().righe, documenti_agente_sql()) ||
        !stessa_risposta("Agenti (totali)", scelta_agente().totali, totali_agente_sql()) ||
        !stessa_risposta("estratto conto", estratto_conto(), estratto_conto_sql()) ||
        !stesse_righe("Pagamenti_agenti", righe_programma(pagamenti.findChild<QListWidget *>(QStringLiteral("List1"))),
                      pagamenti_agenti_sql()) ||
        !stesse_righe("pagamento_iva", righe_programma(iva.findChild<QListWidget *>(QStringLiteral("List1"))),
                      pagamenti_iva_sql()))
        return false;
    // Prints the chosen agent and how many documents the plain SQL list gives for it.
    std::printf("agente con più documenti: %lld (%zu documenti)\n", static_cast<long long>(agente_occupato),
                documenti_agente_sql().size());
    return true;
}

void chiudi()
{
    // Reset to null after deletion.
    delete finestra_agenti;
    finestra_agenti = nullptr;
}

// Runs during static initialisation; the constant itself serves only to trigger the registration.
const bool registrato = registra_gruppo({70, "agenti", operazioni, prepara, chiudi});

} // namespace
