// Benchmarks of the settlement windows: opening each on ten years of documents, their whole
// lists, and entering a payment.
#include "bench/banco.h"
#include "bench/banco_finanze.h"

#include "app/modulo.h"
#include "payments/Pagamenti_entrata.h"
#include "payments/Pagamenti_uscita.h"
#include "payments/modello_partite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace banco;
using namespace payments;

namespace {

// ---- plain SQL: the best single query for each list, its rows made by SQLite itself ----

// A date dd/mm/yyyy and an amount in the plain number form (ten-thousandths to euros, decimal
// comma, no trailing zeros), as the lists write them.
std::string data_sql(const std::string &c)
{
    return "coalesce(substr(" + c + ", 9, 2) || '/' || substr(" + c + ", 6, 2) || '/' || substr(" + c + ", 1, 4), '')";
}

std::string importo_sql(const std::string &c)
{
    return "replace(printf('%.15g', (" + c + ") / 10000.0), '.', ',')";
}

const std::string STATO_APERTA = "CASE WHEN coalesce(f.pagato, 0) > 0 THEN ' ACCONTO (rimanenza  ' || " +
                                 importo_sql("f.totale_fattura - f.pagato") + " || ')' ELSE '' END";

// The payable documents with their paid sum, read from the covering index per document, in
// state `stato`.
std::string partite_sql(const std::string &documenti, const std::string &pagamenti, const std::string &stato)
{
    return " FROM (SELECT d.id_numero, d.numero, d.data, d.scadenza_fattura, d.totale_fattura, d.modalita_pagamento,"
           " d.cliente, d.tipologia_fattura, " +
           std::string(documenti == "fatture_entrata" ? "d.riferimento_acquisto" : "NULL AS riferimento_acquisto") +
           ", (SELECT sum(p.importo_pagato) FROM " + pagamenti +
           " p WHERE p.id_numero_fattura_pagata = d.id_numero) AS pagato FROM " + documenti +
           " d) f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
           " JOIN clienti c ON c.id_cliente = f.cliente WHERE t.mov_cassa IN (1, 2) AND " +
           stato;
}

const std::string APERTA =
    " f.totale_fattura IS NOT NULL AND f.totale_fattura <> coalesce(f.pagato, 0) AND f.totale_fattura <> 0";
const std::string CHIUSA = " f.pagato IS NOT NULL AND f.pagato = f.totale_fattura";

const std::string APERTE_USCITA =
    "SELECT f.id_numero, printf('%!-30.30s%!-40.40s%!-8.8s%!-12.12s%!-15.15s%!-15.15s%!-10.10s%!-30.30s', "
    "coalesce(t.nome, ''), coalesce(c.ragione_sociale, ''), coalesce(f.numero, ''), " +
    data_sql("f.data") + ", " + data_sql("f.scadenza_fattura") + ", " + importo_sql("f.totale_fattura") + ", " +
    importo_sql("coalesce(f.pagato, 0)") + ", " + STATO_APERTA + ")" +
    partite_sql("fatture_uscita", "pagamenti", APERTA) + " ORDER BY f.data DESC, f.id_numero DESC";

const std::string CHIUSE_USCITA =
    "SELECT f.id_numero, printf('%!-30.30s%!-35.35s%!-8.8s%!-12.12s%!-15.15s%!-20.20s%!-10.10s%!-30.30s', "
    "coalesce(t.nome, ''), coalesce(c.ragione_sociale, ''), coalesce(f.numero, ''), " +
    data_sql("f.data") + ", " + importo_sql("f.totale_fattura") + ", coalesce(f.modalita_pagamento, ''), " +
    importo_sql("f.pagato") + ", ' SALDO')" + partite_sql("fatture_uscita", "pagamenti", CHIUSA) +
    " ORDER BY f.data DESC, f.id_numero DESC";

const std::string APERTE_ENTRATA =
    "SELECT f.id_numero, printf('%!-20.20s%!-15.15s%!-8.8s%!-12.12s%!-15.15s%!-15.15s%!-15.15s %!-10.10s%!-30.30s', "
    "coalesce(c.ragione_sociale, ''), coalesce(t.nome, ''), coalesce(f.numero, ''), " +
    data_sql("f.data") + ", " + data_sql("f.scadenza_fattura") + ", " + importo_sql("f.totale_fattura") +
    ", coalesce(f.riferimento_acquisto, ''), " + importo_sql("coalesce(f.pagato, 0)") + ", " + STATO_APERTA + ")" +
    partite_sql("fatture_entrata", "pagamenti_entrata", APERTA) +
    " ORDER BY f.scadenza_fattura, c.ragione_sociale DESC, f.id_numero";

const std::string CHIUSE_ENTRATA =
    "SELECT f.id_numero, printf('%!-25.25s%!-25.25s%!-8.8s%!-12.12s%!-15.15s%!-20.20s%!-10.10s%!-30.30s', "
    "coalesce(c.ragione_sociale, ''), coalesce(t.nome, ''), coalesce(f.numero, ''), " +
    data_sql("f.data") + ", " + importo_sql("f.totale_fattura") + ", coalesce(f.modalita_pagamento, ''), " +
    importo_sql("f.pagato") + ", ' SALDO')" + partite_sql("fatture_entrata", "pagamenti_entrata", CHIUSA) +
    " ORDER BY f.data DESC, f.id_numero DESC";

// The payment kinds the window offers.
std::vector<std::string> modalita_sql(bool entrata)
{
    Istruzione q(entrata ? "SELECT upper(nome_operazione) FROM tipologie_operazioni WHERE nome_operazione LIKE "
                           "'%effettuato pagamento%' AND tipo_operazione = 2 "
                           "ORDER BY nome_operazione, id_tipologia_operazione"
                         : "SELECT upper(nome_operazione) FROM tipologie_operazioni WHERE nome_operazione LIKE "
                           "'%effettuato pagamento%' "
                           "ORDER BY nome_operazione, id_tipologia_operazione");
    std::vector<std::string> v;
    while (q.riga())
        v.push_back(q.testo(0));
    return v;
}

// The suppliers of the filter, with a valid town, by name.
std::vector<std::string> fornitori_sql()
{
    Istruzione q("SELECT upper(c.ragione_sociale) FROM clienti c JOIN comuni m ON m.id_comune = c.citta "
                 "WHERE c.tipo_cf = 2 ORDER BY c.ragione_sociale, c.id_cliente");
    std::vector<std::string> v;
    while (q.riga())
        v.push_back(q.testo(0));
    return v;
}

struct Liste
{
    Righe aperte, chiuse;
    bool operator==(const Liste &) const = default;
};

// The first screen of each window: the first page of both lists and the combos.
Liste apertura_uscita_sql()
{
    Istruzione aperte(APERTE_USCITA.c_str()), chiuse(CHIUSE_USCITA.c_str());
    Liste l{pagina_sql(aperte), pagina_sql(chiuse)};
    benchmark::DoNotOptimize(modalita_sql(false));
    return l;
}

Liste apertura_entrata_sql()
{
    Istruzione aperte(APERTE_ENTRATA.c_str()), chiuse(CHIUSE_ENTRATA.c_str());
    Liste l{pagina_sql(aperte), pagina_sql(chiuse)};
    benchmark::DoNotOptimize(modalita_sql(true));
    benchmark::DoNotOptimize(fornitori_sql());
    return l;
}

// Every row of both lists.
Liste liste_uscita_sql()
{
    Istruzione aperte(APERTE_USCITA.c_str()), chiuse(CHIUSE_USCITA.c_str());
    return {tutte_le_righe(aperte), tutte_le_righe(chiuse)};
}

Liste liste_entrata_sql()
{
    Istruzione aperte(APERTE_ENTRATA.c_str()), chiuse(CHIUSE_ENTRATA.c_str());
    return {tutte_le_righe(aperte), tutte_le_righe(chiuse)};
}

// ---- the program's own code ----

// The rows a list shows, its heading rows left out; `tutte` reads the rows not fetched yet, a
// batch at a time as the view asks for them while the user scrolls to the end.
Righe righe_lista(ModelloPartite *m, bool tutte)
{
    while (tutte && m->canFetchMore({}))
        m->fetchMore({});
    Righe righe;
    for (int r = 2; r < m->rowCount() && (tutte || r < PAGINA + 2); ++r)
        righe.emplace_back(m->id_riga(r), s(m->testo_riga(r)));
    return righe;
}

Liste righe_finestra(FinestraPagamenti &w, bool tutte)
{
    return {righe_lista(w.partite_aperte(), tutte), righe_lista(w.partite_chiuse(), tutte)};
}

// The window as the menu opens it: its load runs the list queries and reads the first rows.
template <class Finestra> void programma_apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        Finestra finestra;
        benchmark::DoNotOptimize(righe_finestra(finestra, false));
    }
}

// "Aggiorna", then every row of both lists read as the user scrolls to their ends.
template <class Finestra> void programma_liste(benchmark::State &stato)
{
    Finestra finestra;
    for (auto _ : stato) {
        finestra.Command4_click();
        benchmark::DoNotOptimize(righe_finestra(finestra, true));
    }
}

// ---- entering a payment ----

// The open item paid in the benchmark, and the kind chosen.
struct Dati
{
    qint64 id_numero = 0;
    int riga = 0;
    qint64 modalita = 0;
} dati;

void elimina_pagamenti_nuovi(qint64 dopo)
{
    Istruzione q("DELETE FROM pagamenti WHERE id_pagamento > ?");
    q.i(dopo).esegui();
}

// The same through the program's connection: while a window's list is still being read, its
// open statement keeps other connections from writing.
void elimina_pagamenti_nuovi_programma(qint64 dopo)
{
    esegui(QStringLiteral("DELETE FROM pagamenti WHERE id_pagamento > ?"), {dopo});
}

qint64 ultimo_pagamento()
{
    Istruzione q("SELECT max(id_pagamento) FROM pagamenti");
    q.riga();
    return q.intero(0);
}

// "Inserisci" on a chosen open item: the checks, the store in one transaction, both lists rebuilt.
void programma_inserisci(benchmark::State &stato)
{
    Pagamenti_uscita finestra;
    auto *importo = finestra.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *modalita = finestra.findChild<QComboBox *>(QStringLiteral("Combo1"));
    auto *inserisci = finestra.findChild<QPushButton *>(QStringLiteral("Command3"));
    const qint64 prima = ultimo_pagamento();
    for (auto _ : stato) {
        stato.PauseTiming();
        finestra.List1_click(dati.riga);
        seleziona_combo(modalita, dati.modalita);
        importo->setText(QStringLiteral("1"));
        messaggi.svuota();
        stato.ResumeTiming();
        inserisci->click();
        stato.PauseTiming();
        // The receipt question is the sign that the payment was stored.
        if (messaggi.ultimo() != QStringLiteral("Vuoi stampare la ricevuta di pagamento?")) {
            stato.SkipWithError(qPrintable(QStringLiteral("pagamento non registrato: ") + messaggi.testi().join(u'|')));
            break;
        }
        elimina_pagamenti_nuovi_programma(prima);
        finestra.Command4_click();
        stato.ResumeTiming();
    }
}

void sql_inserisci(benchmark::State &stato)
{
    const qint64 prima = ultimo_pagamento();
    for (auto _ : stato) {
        sql("BEGIN IMMEDIATE");
        Istruzione totale("SELECT totale_fattura FROM fatture_uscita WHERE id_numero = ?");
        totale.i(dati.id_numero).riga();
        Istruzione pagato("SELECT sum(importo_pagato) FROM pagamenti WHERE id_numero_fattura_pagata = ?");
        pagato.i(dati.id_numero).riga();
        if (pagato.intero(0) + 10000 > totale.intero(0))
            fallito("pagamento eccessivo");
        Istruzione nuovo("INSERT INTO pagamenti (id_numero_fattura_pagata, importo_pagato, data_pagamento, istituto, "
                         "modalita_pagamento, numero_cro, numero_bollettino) VALUES (?, 10000, ?, '', ?, '', '')");
        nuovo.i(dati.id_numero).t(fine_anno()).t("CLIENTE HA EFFETTUATO PAGAMENTO CON BONIFICO").esegui();
        sql("COMMIT");
        benchmark::DoNotOptimize(apertura_uscita_sql());
        stato.PauseTiming();
        elimina_pagamenti_nuovi(prima);
        stato.ResumeTiming();
    }
}

// ---- the table ----

std::vector<Operazione> operazioni()
{
    return {
        {"riscuotere_apertura", "Pagamenti da riscuotere: apertura della finestra",
         programma_apertura<Pagamenti_uscita>, ogni_volta<apertura_uscita_sql>},
        {"riscuotere_liste", "Pagamenti da riscuotere: partite aperte e chiuse complete",
         programma_liste<Pagamenti_uscita>, ogni_volta<liste_uscita_sql>},
        {"effettuare_apertura", "Pagamenti da effettuare: apertura della finestra",
         programma_apertura<Pagamenti_entrata>, ogni_volta<apertura_entrata_sql>},
        {"effettuare_liste", "Pagamenti da effettuare: partite aperte e chiuse complete",
         programma_liste<Pagamenti_entrata>, ogni_volta<liste_entrata_sql>},
        {"inserisci_pagamento", "Inserimento di un pagamento (con le liste rifatte)", programma_inserisci,
         sql_inserisci},
    };
}

bool prepara()
{
    {
        Pagamenti_uscita w;
        if (!stessa_risposta("Pagamenti_uscita (prima pagina)", righe_finestra(w, false), apertura_uscita_sql()) ||
            !stessa_risposta("Pagamenti_uscita (liste complete)", righe_finestra(w, true), liste_uscita_sql()))
            return false;
        // The newest open item with at least one euro still to pay, and the first kind.
        for (int r = 2; r < w.partite_aperte()->rowCount() && !dati.id_numero; ++r) {
            Istruzione q("SELECT f.totale_fattura - coalesce((SELECT sum(importo_pagato) FROM pagamenti "
                         "WHERE id_numero_fattura_pagata = f.id_numero), 0) FROM fatture_uscita f WHERE id_numero = ?");
            q.i(w.partite_aperte()->id_riga(r)).riga();
            if (q.intero(0) >= 10000) {
                dati.id_numero = w.partite_aperte()->id_riga(r);
                dati.riga = r;
            }
        }
        dati.modalita = w.findChild<QComboBox *>(QStringLiteral("Combo1"))->itemData(0).toLongLong();
    }
    {
        Pagamenti_entrata w;
        if (!stessa_risposta("Pagamenti_entrata (prima pagina)", righe_finestra(w, false), apertura_entrata_sql()) ||
            !stessa_risposta("Pagamenti_entrata (liste complete)", righe_finestra(w, true), liste_entrata_sql()))
            return false;
    }
    if (!dati.id_numero) {
        std::fprintf(stderr, "bench_brivao: nessuna partita aperta da pagare\n");
        return false;
    }
    std::printf("pagamento sul documento %lld\n", static_cast<long long>(dati.id_numero));
    return true;
}

const bool registrato = registra_gruppo({50, "pagamenti", operazioni, prepara, nullptr});

} // namespace

void banco::apertura_riscuotere_sql()
{
    benchmark::DoNotOptimize(apertura_uscita_sql());
}

void banco::apertura_effettuare_sql()
{
    benchmark::DoNotOptimize(apertura_entrata_sql());
}
