// Benchmarks of the statistics: sales and purchases by category (a quarter, the ten years, the
// window's opening), the ordered amounts by category, the data of the analysis, register and
// article prints of the category window, the ranking, the monthly totals, the period summary
// and the data of the report menu's registers.
#include "bench/banco.h"
#include "bench/banco_finanze.h"
#include "bench/banco_stampe.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "statistics/Stampe.h"
#include "statistics/Statistiche_ordinato.h"
#include "statistics/classifica.h"
#include "statistics/mensili.h"
#include "statistics/riepilogo.h"
#include "statistics/statistiche_mensili.h"
#include "statistics/statistiche_vendite.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <cmath>
#include <map>

using namespace banco;

namespace {

// The first quarter of the busy year, as the boxes hold it and as the database stores dates.
const QString DAL = QStringLiteral("01/01/2025"), AL = QStringLiteral("31/03/2025");
// The ISO pair is bound as ?1 and ?2 of every plain query here, compared with f.data inclusively
// at both ends, so documents of 31 March count in the quarter.
const std::string DAL_ISO = "2025-01-01", AL_ISO = "2025-03-31";

// Each window is made once and kept across iterations: finestra_tipologie on first call of
// tipologie(), the other two in prepara; chiudi deletes them and sets them back to null.
statistics::statistiche_vendite *finestra_tipologie = nullptr;
statistics::statistiche_mensili *finestra_mensili = nullptr;
statistics::Stampe *finestra_stampe = nullptr;

// ---- sales and purchases by category ----

// Both lists as (category, amount in cents), sales then purchases.
using Importi = std::vector<std::pair<qint64, qint64>>;

qint64 centesimi(double euro)
{
    return std::llround(euro * 100);
}

// The amount at the end of a row ("€ 1.234,50") read back through the one number parser.
qint64 centesimi_riga(const QString &riga)
{
    // Takes the text after the first "€ " and parses it, e.g. a row ending "€ 1.234,50" gives
    // 1234.5 and then 123450 cents.
    return centesimi(leggi_numero(riga.mid(riga.indexOf(QStringLiteral("€ ")) + 2)).value_or(NAN));
}

// Rows come out in the lists' order, List1 then List2, so they line up with importi_sql, which
// reads sales before purchases; the category id is the item's UserRole data, the amount its shown
// text.
Importi importi_programma(const statistics::statistiche_vendite *w)
{
    Importi r;
    for (const QListWidget *l : {w->List1, w->List2})
        for (int i = 0; i < l->count(); ++i)
            r.emplace_back(l->item(i)->data(Qt::UserRole).toLongLong(), centesimi_riga(l->item(i)->text()));
    return r;
}

// The best plain SQL: the class's documents by type (and date), their lines, one pass per side.
Importi importi_sql(bool trimestre)
{
// Line net of its own discount, with a null discount taken as zero, e.g. price 10, quantity 3,
// discount 10 gives 30 - 3 = 27.
#define NETTO "(e.prezzo_unitario * e.quantita - e.prezzo_unitario * e.quantita * coalesce(e.sconto, 0) / 100.0)"
    // Builds one side's query: importo is what each category sums, ordine what it is sorted by,
    // with name then id breaking ties so the order is fully fixed; the date filter is added only
    // for the quarter.
    const auto query = [trimestre](const char *importo, const char *tabella, const char *ordine) {
        return std::string("SELECT t.id_tipologia, sum(") + importo +
               "), sum(e.quantita) FROM v_tipologie_documenti td"
               " CROSS JOIN " +
               tabella +
               " f ON f.tipologia_fattura = td.tipo CROSS JOIN elementi_fatturati e"
               " ON e.id_fattura = f.id_fattura JOIN articoli a ON a.id_articolo = e.id_articolo JOIN tipologie t"
               " ON t.id_tipologia = a.tipologia WHERE td.mov_cassa = 1" +
               (trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "") +
               " GROUP BY t.id_tipologia, t.nome ORDER BY sum(" + ordine + ") DESC, t.nome, t.id_tipologia";
    };
    // Sales also take off the document's final discount f.ult_perc_sconto (a line of 27 with 10
    // gives 24.3) but are sorted by the sum without it; td.segno gives each document type its
    // sign.
    const std::string vendite = query("td.segno * " NETTO " * (1 - coalesce(f.ult_perc_sconto, 0) / 100.0)",
                                      "fatture_uscita", "td.segno * " NETTO);
    const std::string acquisti = query("td.segno * " NETTO, "fatture_entrata", "td.segno * " NETTO);
#undef NETTO
    Importi r;
    // Sales first, then purchases, matching List1 then List2 in importi_programma.
    for (const std::string *testo : {&vendite, &acquisti}) {
        Istruzione q(testo->c_str());
        if (trimestre)
            q.t(DAL_ISO).t(AL_ISO);
        while (q.riga())
            r.emplace_back(q.intero(0), centesimi(q.reale(1)));
    }
    return r;
}

Importi tipologie_trimestre_sql()
{
    return importi_sql(true);
}

Importi tipologie_storia_sql()
{
    return importi_sql(false);
}

// The date boxes are set on every call, with empty text for the ten-year case, so the same window
// serves both periods.
statistics::statistiche_vendite *tipologie(bool trimestre)
{
    if (!finestra_tipologie)
        finestra_tipologie = new statistics::statistiche_vendite;
    finestra_tipologie->Text2->setText(trimestre ? DAL : QString());
    finestra_tipologie->Text3->setText(trimestre ? AL : QString());
    return finestra_tipologie;
}

// Each iteration waits for the background computations started by aggiorna, so the measured time
// includes the work done off the interface thread.
template <bool trimestre> void programma_tipologie(benchmark::State &stato)
{
    statistics::statistiche_vendite *w = tipologie(trimestre);
    for (auto _ : stato) {
        w->aggiorna();
        app::CalcoloDiFondo::attendi_tutti();
        benchmark::DoNotOptimize(w->List1->count());
    }
}

} // namespace

// The class, party and article combos the window opens with.
std::size_t banco::combo_tipologie_sql()
{
    // Only the row counts are returned, but every row of the three combos is read. In SQLite's
    // printf the "!" flag makes width and precision count characters rather than bytes, so each
    // field is padded or cut to a fixed number of characters.
    std::size_t n = 0;
    Istruzione classi("SELECT mov_cassa, nome FROM tipologie_documenti WHERE mov_cassa IS NOT NULL"
                      " ORDER BY mov_cassa, ordine, tipo");
    Istruzione parti("SELECT c.id_cliente, printf('%!-30.30s %!-25.25s %!-20.20s', coalesce(c.ragione_sociale, ''),"
                     " coalesce(c.indirizzo, ''), coalesce(m.nomcomune, '')) FROM clienti c JOIN comuni m"
                     " ON m.id_comune = c.citta WHERE c.tipo_cf < 3 ORDER BY c.ragione_sociale, c.id_cliente");
    Istruzione articoli("SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %!-30.30s %!-30.30s "
                        "%!-15.15s', a.id_articolo, coalesce(t.nome, ''), coalesce(a.codice_articolo, ''),"
                        " coalesce(a.marca, ''), coalesce(a.modello, ''), coalesce(t.nome, ''))) FROM tipologie t"
                        " JOIN articoli a ON t.id_tipologia = a.tipologia ORDER BY t.nome, a.id_articolo");
    for (Istruzione *q : {&classi, &parti, &articoli})
        n += tutte_le_righe(*q).size();
    return n;
}

// Opening the window: the whole history of class 1 and the combos.
std::size_t banco::apertura_tipologie_sql()
{
    // The opening is measured as the ten-year category sums plus the three combos.
    return importi_sql(false).size() + combo_tipologie_sql();
}

namespace {

// ---- the ordered amounts by category ----

// Both lists as (cents, category name), sales then purchases: one row per name.
using Ordinato = std::vector<std::pair<qint64, std::string>>;

// Made on first call of ordinato() and kept across iterations.
statistics::Statistiche_ordinato *finestra_ordinato = nullptr;

// The name is the row's first 30 characters trimmed, the same cut ordinato_sql applies to its
// names.
Ordinato ordinato_programma(const statistics::Statistiche_ordinato *w)
{
    Ordinato r;
    for (const QListWidget *l : {w->List1, w->List2})
        for (int i = 0; i < l->count(); ++i)
            r.emplace_back(centesimi_riga(l->item(i)->text()), s(l->item(i)->text().left(30).trimmed()));
    return r;
}

Ordinato ordinato_sql(bool trimestre)
{
// Here the line net is rounded to an integer of ten-thousandths before summing, e.g. 27 euro
// becomes 270000.
#define NETTO                                                                                                          \
    "CAST(round((e.prezzo_unitario * e.quantita - e.prezzo_unitario * e.quantita * coalesce(e.sconto, 0) / 100.0)"     \
    " * 10000) AS INTEGER)"
    Ordinato r;
    // This window reads documents of class mov_cassa = 2, not 1, and groups by category name, so
    // two categories sharing a name give one row.
    for (const char *tabella : {"fatture_uscita", "fatture_entrata"}) {
        const std::string testo =
            std::string("SELECT t.nome, sum(" NETTO "), sum(e.quantita) FROM tipologie_documenti td CROSS JOIN ") +
            tabella +
            " f ON f.tipologia_fattura = td.tipo CROSS JOIN elementi_fatturati e ON e.id_fattura = f.id_fattura"
            " JOIN articoli a ON a.id_articolo = e.id_articolo JOIN tipologie t ON t.id_tipologia = a.tipologia"
            " WHERE td.mov_cassa = 2" +
            (trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "") +
            " GROUP BY t.nome ORDER BY sum(" NETTO ") DESC, t.nome";
        Istruzione q(testo.c_str());
        if (trimestre)
            q.t(DAL_ISO).t(AL_ISO);
        // The lines' ten-thousandths summed and rounded to the cent as the list rounds them.
        while (q.riga())
            r.emplace_back(centesimi_riga(statistics::testo_euro(Currency::daDb(q.intero(1)))),
                           s(QString::fromStdString(q.testo(0)).left(30).toUpper().trimmed()));
    }
#undef NETTO
    return r;
}

Ordinato ordinato_trimestre_sql()
{
    return ordinato_sql(true);
}

Ordinato ordinato_storia_sql()
{
    return ordinato_sql(false);
}

// Same pattern as tipologie(): one window, its period boxes rewritten on each call.
statistics::Statistiche_ordinato *ordinato(bool trimestre)
{
    if (!finestra_ordinato)
        finestra_ordinato = new statistics::Statistiche_ordinato;
    finestra_ordinato->Text2->setText(trimestre ? DAL : QString());
    finestra_ordinato->Text3->setText(trimestre ? AL : QString());
    return finestra_ordinato;
}

template <bool trimestre> void programma_ordinato(benchmark::State &stato)
{
    statistics::Statistiche_ordinato *w = ordinato(trimestre);
    for (auto _ : stato) {
        w->aggiorna();
        app::CalcoloDiFondo::attendi_tutti();
        benchmark::DoNotOptimize(w->List1->count());
    }
}

// ---- the data of the category window's prints ----

enum class Stampa {
    // Each value picks the window's query in query_stampa and the matching plain SQL shape in
    // stampa_sql.
    VenditePerCliente,
    AcquistiPerFornitore,
    VenditePerTipologia,
    AcquistiPerTipologia,
    RegistroVendite,
    RegistroAcquisti,
    Prodotto, // "Analisi Prodotto" of every article
};

// Only the period is set; every other filter field keeps its default.
statistics::Filtro filtro_stampa(bool trimestre)
{
    statistics::Filtro f;
    f.periodo = statistics::intervallo(trimestre ? DAL : QString(), trimestre ? AL : QString());
    return f;
}

// The query the window hands the report engine, and the money column compared.
std::pair<statistics::Query, QString> query_stampa(Stampa k, bool trimestre)
{
    using statistics::Analisi;
    const statistics::Filtro f = filtro_stampa(trimestre);
    // Returns the query together with the name of the money column that dati_stampa sums; the
    // final empty return only runs for a value outside the enum.
    switch (k) {
    case Stampa::VenditePerCliente:
        return {statistics::query_analisi(Analisi::VenditePerCliente, f), QStringLiteral("importo")};
    case Stampa::AcquistiPerFornitore:
        return {statistics::query_analisi(Analisi::AcquistiPerFornitore, f), QStringLiteral("importo")};
    case Stampa::VenditePerTipologia:
        return {statistics::query_analisi(Analisi::VenditePerTipologia, f), QStringLiteral("importo")};
    case Stampa::AcquistiPerTipologia:
        return {statistics::query_analisi(Analisi::AcquistiPerTipologia, f), QStringLiteral("importo")};
    case Stampa::RegistroVendite:
        return {statistics::query_registro(statistics::Lato::Vendite, f), QStringLiteral("totale_imponibile")};
    case Stampa::RegistroAcquisti:
        return {statistics::query_registro(statistics::Lato::Acquisti, f), QStringLiteral("totale_imponibile")};
    case Stampa::Prodotto:
        return {statistics::query_singolo_prodotto(f), QStringLiteral("imponibile_netto")};
    }
    return {};
}

template <Stampa k, bool trimestre> DatiStampa stampa_programma()
{
    const auto [q, importo] = query_stampa(k, trimestre);
    return dati_stampa(q.sql, q.valori, importo);
}

// The same rows as plain SQL: the lines' net amount written out (in ten-thousandths, as the
// program keeps it, so that each row's amount is the program's to the last bit), the stored
// totals as stored.
template <Stampa k, bool trimestre> DatiStampa stampa_sql()
{
#define NETTO                                                                                                          \
    "round((e.prezzo_unitario * e.quantita - e.prezzo_unitario * e.quantita * coalesce(e.sconto, 0) / 100.0)"          \
    " * 10000)"
    // The product analysis reads sales documents, so it is grouped with the sales prints.
    const bool vendite = k == Stampa::VenditePerCliente || k == Stampa::VenditePerTipologia ||
                         k == Stampa::RegistroVendite || k == Stampa::Prodotto;
    const std::string tabella = vendite ? "fatture_uscita" : "fatture_entrata";
    const std::string periodo = trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "";
    // Shared FROM clause of the analysis and product prints: each document of the side joined to
    // its lines.
    const std::string documenti_e_righe = " FROM v_tipologie_documenti td CROSS JOIN " + tabella +
                                          " f ON f.tipologia_fattura = td.tipo CROSS JOIN elementi_fatturati e"
                                          " ON e.id_fattura = f.id_fattura";
    std::string testo;
    int importo = 0;
    // Registers use the stored document totals, not the lines. Column 6 is f.totale_imponibile
    // counting from zero; sales are ordered by number first, purchases by date first.
    if (k == Stampa::RegistroVendite || k == Stampa::RegistroAcquisti) {
        testo = "SELECT f.id_numero, f.numero, f.data, f.descrizione_tipologia, f.cliente, f.ragione_sociale_dest,"
                " f.totale_imponibile, f.iva, f.totale_fattura, f.modalita_pagamento,"
                " f.scadenza_fattura FROM " +
                tabella + " f JOIN tipologie_documenti td ON td.tipo = f.tipologia_fattura WHERE td.mov_cassa = 1" +
                periodo +
                (vendite ? " ORDER BY f.numero, f.data, f.id_numero" : " ORDER BY f.data, f.numero, f.id_numero");
        importo = 6;
    } else if (k == Stampa::Prodotto) {
        // Zero-based, column 8 is the net line amount in ten-thousandths.
        testo = "SELECT a.id_articolo, a.codice_articolo, a.marca, a.modello, a.unita_misura, e.quantita,"
                " e.prezzo_unitario, e.sconto, " NETTO ", f.cliente, f.data, f.numero, f.ragione_sociale_dest,"
                " f.descrizione_tipologia" +
                documenti_e_righe + " JOIN articoli a ON a.id_articolo = e.id_articolo WHERE td.mov_cassa = 1" +
                periodo + " ORDER BY a.id_articolo, f.data, f.numero, f.id_numero, e.id_elemento_fatturato";
        importo = 8;
    } else {
        // Column 18 is the signed amount; for sales it also takes off the document discount, e.g.
        // NETTO 270000 with ult_perc_sconto 10 gives 270000 - 27000 = 243000. Purchases put NULL
        // in column 17 so both shapes keep the same column positions.
        testo = "SELECT c.id_cliente, c.ragione_sociale, t.id_tipologia, t.nome, f.id_numero, f.numero, f.data,"
                " f.descrizione_tipologia, a.codice_articolo, a.marca, a.modello, a.descrizione, e.unita_misura,"
                " e.quantita, e.prezzo_unitario, e.sconto, td.segno, " +
                std::string(vendite ? "f.ult_perc_sconto, td.segno * (" NETTO " - " NETTO
                                      " * coalesce(f.ult_perc_sconto, 0) / 100.0)"
                                    : "NULL, td.segno * " NETTO) +
                documenti_e_righe +
                " JOIN clienti c ON c.id_cliente = f.cliente JOIN articoli a ON a.id_articolo = e.id_articolo"
                " JOIN tipologie t ON t.id_tipologia = a.tipologia WHERE td.mov_cassa = 1" +
                periodo;
        // Per-party prints go by party then category; sales by category run by category
        // descending, purchases by category ascending.
        if (k == Stampa::VenditePerCliente || k == Stampa::AcquistiPerFornitore)
            testo += " ORDER BY c.id_cliente, t.id_tipologia, f.data, f.numero, f.id_numero, e.id_elemento_fatturato";
        else if (vendite)
            testo +=
                " ORDER BY t.id_tipologia DESC, c.id_cliente, f.data, f.numero, f.id_numero, e.id_elemento_fatturato";
        else
            testo += " ORDER BY t.id_tipologia, c.id_cliente, f.data, f.numero, f.id_numero, e.id_elemento_fatturato";
        importo = 18;
    }
#undef NETTO
    Istruzione q(testo.c_str());
    if (trimestre)
        q.t(DAL_ISO).t(AL_ISO);
    return dati_stampa_sql(q, importo, true);
}

// Checks the quarter, then the ten years; with && the ten-year run is skipped once the quarter
// differs.
template <Stampa k> bool stesse_stampe(const char *nome)
{
    return stessa_risposta(nome, stampa_programma<k, true>(), stampa_sql<k, true>()) &&
           stessa_risposta(nome, stampa_programma<k, false>(), stampa_sql<k, false>());
}

// Adds two operations per print, with ids ending _trimestre and _storia, the program side and the
// plain side at the same period.
template <Stampa k> void righe_stampa(std::vector<Operazione> &r, const std::string &id, const std::string &nome)
{
    r.push_back({id + "_trimestre", "Statistiche Tipologie: dati della stampa " + nome + ", un trimestre",
                 ogni_volta<stampa_programma<k, true>>, ogni_volta<stampa_sql<k, true>>});
    r.push_back({id + "_storia", "Statistiche Tipologie: dati della stampa " + nome + ", dieci anni",
                 ogni_volta<stampa_programma<k, false>>, ogni_volta<stampa_sql<k, false>>});
}

// ---- the ranking ----

// Both rankings as (cents, name as shown), customers then suppliers.
using Classifica = std::vector<std::pair<qint64, std::string>>;

// A new window is built on every call, so its opening is part of what is timed. Each row's first
// 15 characters hold the amount and the name starts after the 16th.
Classifica classifica_programma()
{
    statistics::classifica w;
    Classifica r;
    for (const QListWidget *l : {w.List1, w.List2})
        for (int i = 0; i < l->count(); ++i) {
            const QString t = l->item(i)->text();
            r.emplace_back(centesimi(leggi_numero(t.left(15)).value_or(NAN)), s(t.mid(16).trimmed()));
        }
    return r;
}

Classifica classifica_sql()
{
    // Customers are grouped by id and by the name stored on each document, so a customer billed
    // under two names gives two rows; suppliers below take their name from clienti.
    Istruzione clienti("SELECT sum(f.totale_imponibile) AS tot, f.ragione_sociale_dest FROM clienti c"
                       " JOIN fatture_uscita f ON f.cliente = c.id_cliente JOIN tipologie_documenti td"
                       " ON td.tipo = f.tipologia_fattura WHERE td.mov_cassa = 1"
                       " GROUP BY c.id_cliente, f.ragione_sociale_dest"
                       " ORDER BY tot DESC, c.id_cliente DESC, f.ragione_sociale_dest DESC");
    Istruzione fornitori("SELECT s.tot, c.ragione_sociale FROM (SELECT f.cliente, sum(f.totale_imponibile) AS tot"
                         " FROM fatture_entrata f JOIN tipologie_documenti td ON td.tipo = f.tipologia_fattura"
                         " WHERE td.mov_cassa = 1 GROUP BY f.cliente) s JOIN clienti c ON c.id_cliente = s.cliente"
                         " ORDER BY s.tot DESC, c.id_cliente DESC");
    Classifica r;
    for (Istruzione *q : {&clienti, &fornitori})
        while (q->riga())
            r.emplace_back((q->intero(0) + (q->intero(0) >= 0 ? 50 : -50)) / 100,
                           s(QString::fromStdString(q->testo(1)).left(30).toUpper().trimmed()));
    return r;
}

// ---- the monthly totals ----

// Each side's months as (month, ten-thousandths), purchases then sales.
using Mesi = std::vector<std::pair<int, qint64>>;

// Reads List2 then List1 and skips each list's last row. The month is the name at characters 6 to
// 20 matched against nome_mese, staying 0 when none matches; the amount starts at character 26.
Mesi mesi_programma(const statistics::statistiche_mensili *w)
{
    Mesi r;
    for (const QListWidget *l : {w->List2, w->List1})
        for (int i = 0; i + 1 < l->count(); ++i) {
            const QString t = l->item(i)->text();
            int mese = 0;
            for (int m = 1; m <= 12; ++m)
                if (t.mid(6, 15).trimmed() == statistics::nome_mese(m))
                    mese = m;
            r.emplace_back(mese, std::llround(leggi_numero(t.mid(26)).value_or(NAN) * 10000));
        }
    return r;
}

// The two monthly sums and the work table written again, as "Aggiorna" does.
Mesi mesi_sql()
{
    // Side 0 reads fatture_entrata and side 1 fatture_uscita, the order of List2 then List1 in
    // mesi_programma.
    static const char *const mensili[2] = {
        "SELECT cast(substr(f.data, 6, 2) AS integer) AS m, sum(f.totale_imponibile) FROM tipologie_documenti td"
        " CROSS JOIN fatture_entrata f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1 AND f.data >= ?1"
        " AND f.data <= ?2 GROUP BY m ORDER BY m",
        "SELECT cast(substr(f.data, 6, 2) AS integer) AS m, sum(f.totale_imponibile) FROM tipologie_documenti td"
        " CROSS JOIN fatture_uscita f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1 AND f.data >= ?1"
        " AND f.data <= ?2 GROUP BY m ORDER BY m"};
    Mesi r;
    // Each month keeps its side, so the insert below knows which of the two amount columns to
    // fill.
    std::vector<std::pair<bool, std::pair<int, qint64>>> righe;
    for (int lato = 0; lato < 2; ++lato) {
        Istruzione q(mensili[lato]);
        // The whole year is bound here, not the quarter.
        q.t(inizio_anno()).t(fine_anno());
        while (q.riga()) {
            r.emplace_back(static_cast<int>(q.intero(0)), q.intero(1));
            righe.push_back({lato == 1, r.back()});
        }
    }
    // The session's rows are deleted and rewritten in one transaction; a month present on both
    // sides gets two rows, each with one amount column filled.
    sql("BEGIN");
    Istruzione("DELETE FROM appo_mensili WHERE sessione = ?1").t(s(id_sessione_corrente)).esegui();
    for (const auto &[uscita, mese] : righe) {
        Istruzione ins(uscita ? "INSERT INTO appo_mensili (sessione, anno, mese, mese_numero, imponibile_uscita)"
                                " VALUES (?1, ?2, ?3, ?4, ?5)"
                              : "INSERT INTO appo_mensili (sessione, anno, mese, mese_numero, imponibile_entrata)"
                                " VALUES (?1, ?2, ?3, ?4, ?5)");
        ins.t(s(id_sessione_corrente))
            .i(ANNO)
            .t(std::to_string(mese.first) + "-" + s(statistics::nome_mese(mese.first)))
            .i(mese.first)
            .i(mese.second)
            .esegui();
    }
    sql("COMMIT");
    return r;
}

// Uses the window prepara opened on year ANNO; each Aggiorna rewrites appo_mensili for the
// session.
void programma_mensili(benchmark::State &stato)
{
    for (auto _ : stato) {
        finestra_mensili->aggiorna();
        benchmark::DoNotOptimize(finestra_mensili->List1->count());
    }
}

// ---- the period summary ----

// iva credito, iva debito, imponibile attivo, imponibile passivo, iva da pagare: ten-thousandths.
using Cifre = std::vector<qint64>;

// The boxes are read in the order of Cifre: credit VAT, debit VAT, active taxable, passive
// taxable, VAT to pay, each scaled to ten-thousandths and rounded.
Cifre cifre_programma(const statistics::Stampe *w)
{
    Cifre r;
    for (const QLineEdit *c : {w->Text10, w->Text20, w->Text3, w->Text4, w->Text8})
        r.push_back(std::llround(leggi_numero(c->text()).value_or(NAN) * 10000));
    return r;
}

// r holds the VAT and taxable of purchases at 0 and 1, of sales at 2 and 3. The VAT paid is summed
// with no period, so the quarter's figure also subtracts payments of every date, e.g. debit
// 2288000, credit 1000000, paid 500000 gives 788000.
Cifre riepilogo_sql(bool trimestre)
{
    const std::string periodo = trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "";
    Cifre r;
    for (const char *tabella : {"fatture_entrata", "fatture_uscita"}) {
        const std::string testo = std::string("SELECT sum(f.iva), sum(f.totale_imponibile) FROM tipologie_documenti td"
                                              " JOIN ") +
                                  tabella + " f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1" + periodo;
        Istruzione q(testo.c_str());
        if (trimestre)
            q.t(DAL_ISO).t(AL_ISO);
        q.riga();
        r.push_back(q.intero(0));
        r.push_back(q.intero(1));
    }
    Istruzione pagata("SELECT coalesce(sum(importo_pagamento_iva), 0) FROM pagamenti_iva");
    pagata.riga();
    // credito, debito, attivo, passivo, da pagare
    return {r[0], r[2], r[3], r[1], r[2] - r[0] - pagata.intero(0)};
}

Cifre riepilogo_trimestre_sql()
{
    return riepilogo_sql(true);
}

Cifre riepilogo_storia_sql()
{
    return riepilogo_sql(false);
}

// The period is set once before the loop; each iteration recomputes every figure of the window.
template <bool trimestre> void programma_riepilogo(benchmark::State &stato)
{
    finestra_stampe->Text1->setText(trimestre ? DAL : QString());
    finestra_stampe->Text2->setText(trimestre ? AL : QString());
    for (auto _ : stato) {
        finestra_stampe->aggiorna_valori();
        benchmark::DoNotOptimize(finestra_stampe->Text8->text());
    }
}

// ---- the data of the registers with payments ----

// What a print reads: its rows, and the sum of the payments in them (ten-thousandths).
struct Registro
{
    // Counted rows and the sum of importo_pagato; the defaulted comparison needs both to match.
    qint64 righe = 0, pagato = 0;
    bool operator==(const Registro &) const = default;
};

Registro registro_programma(bool trimestre)
{
    const statistics::Query q = statistics::query_registro_pagamenti(
        statistics::Lato::Vendite, statistics::intervallo(trimestre ? DAL : QString(), trimestre ? AL : QString()), -1);
    // The rows are walked as the report engine walks them: every column of every row.
    dati::Istruzione r = esegui(q.sql, q.valori);
    const int colonne = r.colonne();
    // The paid column's index is looked up by name once, before the loop.
    const int importo = r.riga().indice(u"importo_pagato");
    Registro t;
    while (r.next()) {
        for (int c = 0; c < colonne; ++c)
            benchmark::DoNotOptimize(r.value(c));
        ++t.righe;
        t.pagato += r.value(importo).toLongLong();
    }
    return t;
}

// PAGATO appears twice: once as the paid sum and once inside totale_fattura - paid. The LEFT JOIN
// gives a document with no payments one row with null payment fields, and a document with n
// payments n rows; column 13 counting from zero is p.importo_pagato.
Registro registro_sql(bool trimestre)
{
    // Each document's paid sum looked up by its index: quicker than a window over every row.
#define PAGATO                                                                                                         \
    "coalesce((SELECT sum(s.importo_pagato) FROM pagamenti s WHERE s.id_numero_fattura_pagata = f.id_numero), 0)"
    const std::string testo =
        std::string("SELECT f.id_numero, f.numero, f.data, f.descrizione_tipologia, c.id_cliente, c.ragione_sociale,"
                    " f.totale_imponibile, f.iva, f.totale_fattura, " PAGATO ", f.totale_fattura - " PAGATO ","
                    " p.id_pagamento, p.data_pagamento, p.importo_pagato, p.modalita_pagamento, p.istituto,"
                    " p.numero_cro FROM fatture_uscita f JOIN tipologie_documenti td ON td.tipo = f.tipologia_fattura"
                    " JOIN clienti c ON c.id_cliente = f.cliente LEFT JOIN pagamenti p"
                    " ON p.id_numero_fattura_pagata = f.id_numero WHERE td.mov_cassa = 1") +
        (trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "") +
        " ORDER BY f.numero, f.data, f.id_numero, p.data_pagamento, p.id_pagamento";
#undef PAGATO
    Istruzione q(testo.c_str());
    if (trimestre)
        q.t(DAL_ISO).t(AL_ISO);
    Registro t;
    while (q.riga()) {
        // Every column is read, as registro_programma touches every value, so both sides do the
        // same work per row.
        q.leggi_tutto();
        ++t.righe;
        t.pagato += q.intero(13);
    }
    return t;
}

Registro registro_trimestre_programma()
{
    return registro_programma(true);
}
Registro registro_storia_programma()
{
    return registro_programma(false);
}
Registro registro_trimestre_sql()
{
    return registro_sql(true);
}
Registro registro_storia_sql()
{
    return registro_sql(false);
}

// Each entry gives an id, a title, the program's function and the plain SQL function, in the order
// shown.
std::vector<Operazione> operazioni()
{
    std::vector<Operazione> r = {
        {"tipologie_trimestre", "Statistiche Tipologie: Lista di un trimestre", programma_tipologie<true>,
         ogni_volta<tipologie_trimestre_sql>},
        {"tipologie_storia", "Statistiche Tipologie: Lista di dieci anni", programma_tipologie<false>,
         ogni_volta<tipologie_storia_sql>},
        {"tipologie_apertura", "Statistiche Tipologie: apertura (dieci anni, combo)",
         apertura<statistics::statistiche_vendite>, ogni_volta<apertura_tipologie_sql>},
        {"ordinato_trimestre", "Statistiche Ordinato: Lista di un trimestre", programma_ordinato<true>,
         ogni_volta<ordinato_trimestre_sql>},
        {"ordinato_storia", "Statistiche Ordinato: Lista di dieci anni", programma_ordinato<false>,
         ogni_volta<ordinato_storia_sql>},
    };
    // Two entries per print, one for the quarter and one for the ten years.
    righe_stampa<Stampa::VenditePerCliente>(r, "analisi_vendite_cliente", "Grafico Vendite x Cliente");
    righe_stampa<Stampa::AcquistiPerFornitore>(r, "analisi_acquisti_fornitore", "Grafico Aquisti x Fornitore");
    righe_stampa<Stampa::VenditePerTipologia>(r, "analisi_vendite_tipologia", "Grafico Vendite x Tipologie");
    righe_stampa<Stampa::AcquistiPerTipologia>(r, "analisi_acquisti_tipologia", "Grafico Acquisti x Tipologie");
    righe_stampa<Stampa::RegistroVendite>(r, "registro_vendite", "DOCUMENTI DI VENDITA");
    righe_stampa<Stampa::RegistroAcquisti>(r, "registro_acquisti", "DOCUMENTI DI ACQUISTO");
    righe_stampa<Stampa::Prodotto>(r, "analisi_prodotto", "Analisi Prodotto (ogni articolo)");
    r.insert(r.end(),
             {
                 {"classifica", "Clienti e Fornitori: apertura (classifica di dieci anni)",
                  ogni_volta<classifica_programma>, ogni_volta<classifica_sql>},
                 {"mensili", "Statistiche Temporali: Aggiorna di un anno", programma_mensili, ogni_volta<mesi_sql>},
                 {"riepilogo_trimestre", "Stampe: Riepilogo Generale di un trimestre", programma_riepilogo<true>,
                  ogni_volta<riepilogo_trimestre_sql>},
                 {"riepilogo_storia", "Stampe: Riepilogo Generale di dieci anni", programma_riepilogo<false>,
                  ogni_volta<riepilogo_storia_sql>},
                 {"registro_trimestre", "Stampe: dati della lista fatture e pagamenti, un trimestre",
                  ogni_volta<registro_trimestre_programma>, ogni_volta<registro_trimestre_sql>},
                 {"registro_storia", "Stampe: dati della lista fatture e pagamenti, dieci anni",
                  ogni_volta<registro_storia_programma>, ogni_volta<registro_storia_sql>},
             });
    return r;
}

// Before any benchmark, each program answer is compared with the plain SQL; the first mismatch
// makes the group fail. The waits let the background computations fill the lists before they are
// read.
bool prepara()
{
    tipologie(true)->aggiorna();
    app::CalcoloDiFondo::attendi_tutti();
    if (!stessa_risposta("tipologie di un trimestre", importi_programma(finestra_tipologie), importi_sql(true)))
        return false;
    tipologie(false)->aggiorna();
    app::CalcoloDiFondo::attendi_tutti();
    if (!stessa_risposta("tipologie di dieci anni", importi_programma(finestra_tipologie), importi_sql(false)))
        return false;
    // The same ordered-amounts window is reused for both periods.
    for (const bool trimestre : {true, false}) {
        ordinato(trimestre)->aggiorna();
        app::CalcoloDiFondo::attendi_tutti();
        if (!stessa_risposta("ordinato", ordinato_programma(finestra_ordinato), ordinato_sql(trimestre)))
            return false;
    }
    if (!stesse_stampe<Stampa::VenditePerCliente>("analisi vendite per cliente") ||
        !stesse_stampe<Stampa::AcquistiPerFornitore>("analisi acquisti per fornitore") ||
        !stesse_stampe<Stampa::VenditePerTipologia>("analisi vendite per tipologia") ||
        !stesse_stampe<Stampa::AcquistiPerTipologia>("analisi acquisti per tipologia") ||
        !stesse_stampe<Stampa::RegistroVendite>("documenti di vendita") ||
        !stesse_stampe<Stampa::RegistroAcquisti>("documenti di acquisto") ||
        !stesse_stampe<Stampa::Prodotto>("analisi prodotto"))
        return false;
    if (!stessa_risposta("classifica", classifica_programma(), classifica_sql()))
        return false;
    // appo_mensili is counted after the window's Aggiorna and again after mesi_sql rewrites the
    // session's rows, so the plain rewrite must write as many rows as the window did.
    finestra_mensili = new statistics::statistiche_mensili;
    finestra_mensili->Combo1->setEditText(QString::number(ANNO));
    finestra_mensili->aggiorna();
    const qint64 scritte = valore_singolo(QStringLiteral("SELECT count(*) FROM appo_mensili")).toLongLong();
    if (!stessa_risposta("totali mensili", mesi_programma(finestra_mensili), mesi_sql()) ||
        !stessa_risposta("righe di appo_mensili", scritte,
                         valore_singolo(QStringLiteral("SELECT count(*) FROM appo_mensili")).toLongLong()))
        return false;
    // registro_programma and registro_sql take DAL and AL themselves, so only the summary reads
    // the boxes set here.
    finestra_stampe = new statistics::Stampe;
    for (const bool trimestre : {true, false}) {
        finestra_stampe->Text1->setText(trimestre ? DAL : QString());
        finestra_stampe->Text2->setText(trimestre ? AL : QString());
        finestra_stampe->aggiorna_valori();
        if (!stessa_risposta("riepilogo generale", cifre_programma(finestra_stampe), riepilogo_sql(trimestre)) ||
            !stessa_risposta("lista fatture e pagamenti", registro_programma(trimestre), registro_sql(trimestre)))
            return false;
    }
    return true;
}

// With the pointers back to null, a later tipologie() or ordinato() makes a new window.
void chiudi()
{
    delete finestra_tipologie;
    delete finestra_ordinato;
    delete finestra_mensili;
    delete finestra_stampe;
    finestra_tipologie = nullptr;
    finestra_ordinato = nullptr;
    finestra_mensili = nullptr;
    finestra_stampe = nullptr;
}

// The call runs when this file's globals are initialized; the flag only keeps its result.
const bool registrato = registra_gruppo({50, "statistiche", operazioni, prepara, chiudi});

} // namespace
