// Benchmarks of the report menu and of the monthly statistics: the opening of both windows, the
// data each print of the menu reads (a quarter and the ten years where the print has a period),
// and the whole print, laid out by the report engine, where that is quick: the party lists, the
// monthly chart and the printed period summary. And the long prints of ten years, from the
// button to the first page painted in the preview: "Grafico Vendite x Cliente", the warehouse
// movements, the ledger card of every customer.
#include "bench/banco.h"
#include "bench/banco_finanze.h"
#include "bench/banco_stampe.h"

#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/mastrini.h"
#include "reports/layout_report.h"
#include "reports/report.h"
#include "statistics/Stampe.h"
#include "statistics/mensili.h"
#include "statistics/riepilogo.h"
#include "statistics/statistiche_mensili.h"
#include "statistics/statistiche_vendite.h"
#include "statistics/tot_gen_stampa.h"
#include "warehouse/movimenti_totali_articoli.h"
#include "warehouse/righe_movimenti.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <cmath>
#include <limits>
#include <optional>

using namespace banco;

namespace {

const QString DAL = QStringLiteral("01/01/2025"), AL = QStringLiteral("31/03/2025");
const std::string DAL_ISO = "2025-01-01", AL_ISO = "2025-03-31";

statistics::Stampe *finestra_stampe = nullptr;
statistics::statistiche_mensili *finestra_mensili = nullptr;
QTemporaryDir *cartella_pdf = nullptr;

// A print of a window as the user starts it: the button, then the report engine lays the rows
// out (headless, into a PDF) instead of showing the preview.
bool stampa_con(QPushButton *pulsante)
{
    registra_anteprime(true);
    pulsante->click();
    const bool fatta = anteprime_registrate().size() == 1;
    registra_anteprime(false);
    return fatta;
}

template <QPushButton *statistics::Stampe::*pulsante> void stampa_menu(benchmark::State &stato)
{
    for (auto _ : stato)
        if (!stampa_con(finestra_stampe->*pulsante)) {
            stato.SkipWithError("stampa non riuscita");
            break;
        }
}

// ---- the opening of the report menu: its party combo ----

Righe righe_combo(const QComboBox *c)
{
    Righe r;
    for (int i = 0; i < c->count(); ++i)
        r.emplace_back(c->itemData(i).toLongLong(), s(c->itemText(i)));
    return r;
}

} // namespace

Righe banco::parti_combo_sql()
{
    Istruzione q("SELECT c.id_cliente, printf('%!-30.30s %!-25.25s %!-20.20s', coalesce(c.ragione_sociale, ''),"
                 " coalesce(c.indirizzo, ''), coalesce(m.nomcomune, '')) FROM clienti c JOIN comuni m"
                 " ON m.id_comune = c.citta ORDER BY c.ragione_sociale, c.id_cliente");
    Righe r{{-1, "SU TUTTI I CLIENTI/FORNITORI"}};
    for (const auto &riga : tutte_le_righe(q))
        r.push_back(riga);
    return r;
}

namespace {

// ---- the monthly statistics: opening, then "Aggiorna" of the busy year ----

void programma_mensili_apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        statistics::statistiche_mensili w;
        w.Combo1->setEditText(QString::number(ANNO));
        w.aggiorna();
        benchmark::DoNotOptimize(w.List1->count());
    }
}

// The two monthly sums of the year and the work table written again.
qint64 mensili_sql()
{
    static const char *const somme[2] = {
        "SELECT cast(substr(f.data, 6, 2) AS integer) AS m, sum(f.totale_imponibile) FROM tipologie_documenti td"
        " CROSS JOIN fatture_uscita f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1 AND f.data >= ?1"
        " AND f.data <= ?2 GROUP BY m ORDER BY m",
        "SELECT cast(substr(f.data, 6, 2) AS integer) AS m, sum(f.totale_imponibile) FROM tipologie_documenti td"
        " CROSS JOIN fatture_entrata f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1 AND f.data >= ?1"
        " AND f.data <= ?2 GROUP BY m ORDER BY m"};
    std::vector<std::pair<int, std::pair<qint64, qint64>>> mesi;
    for (int lato = 0; lato < 2; ++lato) {
        Istruzione q(somme[lato]);
        q.t(inizio_anno()).t(fine_anno());
        while (q.riga())
            mesi.push_back({lato, {q.intero(0), q.intero(1)}});
    }
    sql("BEGIN");
    Istruzione("DELETE FROM appo_mensili WHERE sessione = ?1").t(s(id_sessione_corrente)).esegui();
    qint64 scritte = 0;
    for (const auto &[lato, mese] : mesi) {
        Istruzione ins(lato == 0 ? "INSERT INTO appo_mensili (sessione, anno, mese, mese_numero, imponibile_uscita)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)"
                                 : "INSERT INTO appo_mensili (sessione, anno, mese, mese_numero, imponibile_entrata)"
                                   " VALUES (?1, ?2, ?3, ?4, ?5)");
        ins.t(s(id_sessione_corrente))
            .i(ANNO)
            .t(std::to_string(mese.first) + "-" + s(statistics::nome_mese(static_cast<int>(mese.first))))
            .i(mese.first)
            .i(mese.second)
            .esegui();
        ++scritte;
    }
    sql("COMMIT");
    return scritte;
}

// ---- the incoming register with its payments ----

DatiStampa registro_entrata_programma(bool trimestre)
{
    const statistics::Query q = statistics::query_registro_pagamenti(
        statistics::Lato::Acquisti, statistics::intervallo(trimestre ? DAL : QString(), trimestre ? AL : QString()),
        -1);
    return dati_stampa(q.sql, q.valori, QStringLiteral("importo_pagato"));
}

DatiStampa registro_entrata_sql(bool trimestre)
{
    // Each document's paid sum looked up by its index.
#define PAGATO                                                                                                         \
    "coalesce((SELECT sum(s.importo_pagato) FROM pagamenti_entrata s WHERE s.id_numero_fattura_pagata = "              \
    "f.id_numero), 0)"
    const std::string testo =
        std::string("SELECT f.id_numero, f.numero, f.data, f.descrizione_tipologia, c.id_cliente, c.ragione_sociale,"
                    " f.totale_imponibile, f.iva, f.totale_fattura, " PAGATO ", f.totale_fattura - " PAGATO ","
                    " p.id_pagamento, p.data_pagamento, p.importo_pagato, p.modalita_pagamento, p.istituto,"
                    " p.numero_cro FROM fatture_entrata f JOIN tipologie_documenti td ON td.tipo = f.tipologia_fattura"
                    " JOIN clienti c ON c.id_cliente = f.cliente LEFT JOIN pagamenti_entrata p"
                    " ON p.id_numero_fattura_pagata = f.id_numero WHERE td.mov_cassa = 1") +
        (trimestre ? " AND f.data >= ?1 AND f.data <= ?2" : "") +
        " ORDER BY f.data, f.id_numero, p.data_pagamento, p.id_pagamento";
#undef PAGATO
    Istruzione q(testo.c_str());
    if (trimestre)
        q.t(DAL_ISO).t(AL_ISO);
    return dati_stampa_sql(q, 13, true);
}

DatiStampa registro_entrata_trimestre_programma()
{
    return registro_entrata_programma(true);
}
DatiStampa registro_entrata_storia_programma()
{
    return registro_entrata_programma(false);
}
DatiStampa registro_entrata_trimestre_sql()
{
    return registro_entrata_sql(true);
}
DatiStampa registro_entrata_storia_sql()
{
    return registro_entrata_sql(false);
}

// ---- the customer and supplier lists ----

template <int tipo_cf> DatiStampa parti_programma()
{
    const statistics::Query q = statistics::query_elenco_parti(tipo_cf);
    return dati_stampa(q.sql, q.valori);
}

template <int tipo_cf> DatiStampa parti_sql()
{
    Istruzione q("SELECT c.ragione_sociale, c.indirizzo, c.telefono_uff, c.abi_cab_cc, m.nomcomune, m.provcomune,"
                 " m.capcomune FROM clienti c JOIN comuni m ON c.citta = m.id_comune WHERE c.tipo_cf = ?1"
                 " ORDER BY c.ragione_sociale, c.id_cliente");
    q.i(tipo_cf);
    return dati_stampa_sql(q);
}

// ---- the price lists: each layout reads the articles with its own query ----

std::optional<QString> query_del_layout(const QString &file)
{
    QFile f(percorso_applicazione(file));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString errore;
    const std::optional<report::Layout> l = report::leggi_layout(QString::fromUtf8(f.readAll()), &errore);
    if (!l)
        return std::nullopt;
    return l->query;
}

// As the engine reads them: the layout file, then its query.
template <int numero> DatiStampa listino_programma()
{
    const std::optional<QString> q = query_del_layout(statistics::file_listino(numero));
    return q ? dati_stampa(*q, {}, QStringLiteral("prezzo"), true) : DatiStampa{-1, 0};
}

template <int numero> DatiStampa listino_sql()
{
    static const char *const prezzo[4] = {"prezzo_vendita", "prezzo_listino_1", "prezzo_listino_2", "prezzo_listino_3"};
    const std::string testo =
        std::string("SELECT t.id_tipologia, t.nome, a.codice_articolo, a.marca, a.modello,"
                    " a.descrizione, a.unita_misura, a.") +
        prezzo[numero] +
        ", a.aliquota_articolo FROM articoli a JOIN tipologie t ON t.id_tipologia = a.tipologia"
        " WHERE coalesce(t.listino, 0) <> 2 AND a." +
        prezzo[numero] + " IS NOT NULL ORDER BY t.priorita, t.nome, t.id_tipologia, a.codice_articolo, a.id_articolo";
    Istruzione q(testo.c_str());
    return dati_stampa_sql(q, 7);
}

// ---- the monthly chart print, which reads appo_mensili ----

DatiStampa grafico_programma()
{
    const app::QuerySql q = statistics::query_grafico_mensili(id_sessione_corrente);
    return dati_stampa(q.sql, q.valori, QStringLiteral("vendite"));
}

DatiStampa grafico_sql()
{
    Istruzione q("SELECT a.mese_numero, min(a.mese), max(a.anno), sum(a.imponibile_uscita),"
                 " sum(a.imponibile_entrata),"
                 " 10000.0 * coalesce(sum(a.imponibile_uscita), 0) / m.massimo,"
                 " 10000.0 * coalesce(sum(a.imponibile_entrata), 0) / m.massimo"
                 " FROM appo_mensili a, (SELECT max(10000, coalesce(max(imponibile_uscita), 0),"
                 " coalesce(max(imponibile_entrata), 0)) AS massimo FROM appo_mensili WHERE sessione = ?1) m"
                 " WHERE a.sessione = ?1 GROUP BY a.mese_numero ORDER BY a.mese_numero");
    q.t(s(id_sessione_corrente));
    return dati_stampa_sql(q, 3, true);
}

void programma_grafico_stampa(benchmark::State &stato)
{
    for (auto _ : stato)
        if (!stampa_con(finestra_mensili->stampa)) {
            stato.SkipWithError("stampa non riuscita");
            break;
        }
}

// ---- the period summary printed as the window's image (tot_gen_stampa) ----

// "Riepilogo Generale" of the ten years, then "Stampa": the figures copied into tot_gen_stampa,
// whose image goes on the printer (a PDF here).
void programma_totale_stampa(benchmark::State &stato)
{
    finestra_stampe->Text1->clear();
    finestra_stampe->Text2->clear();
    const QString pdf = QDir(cartella_pdf->path()).filePath(QStringLiteral("riepilogo.pdf"));
    for (auto _ : stato) {
        finestra_stampe->Command7->click();
        finestra_stampe->Command8->click();
        auto *t = qobject_cast<statistics::tot_gen_stampa *>(finestra_aperta(QStringLiteral("tot_gen_stampa")));
        QPrinter stampante(QPrinter::HighResolution);
        stampante.setOutputFormat(QPrinter::PdfFormat);
        stampante.setOutputFileName(pdf);
        if (!t || !t->stampa(&stampante)) {
            stato.SkipWithError("stampa del riepilogo non riuscita");
            break;
        }
    }
}

// The figures of the summary: VAT and taxable of purchases, then of sales, and the VAT paid
// (ten-thousandths).
std::vector<qint64> riepilogo_programma()
{
    std::vector<qint64> r;
    for (const QLineEdit *c :
         {finestra_stampe->Text10, finestra_stampe->Text4, finestra_stampe->Text20, finestra_stampe->Text3})
        r.push_back(std::llround(leggi_numero(c->text()).value_or(NAN) * 10000));
    // What is left to pay is the VAT due less the VAT paid.
    r.push_back(r[2] - r[0] - std::llround(leggi_numero(finestra_stampe->Text8->text()).value_or(NAN) * 10000));
    r.push_back(0);
    return r;
}

// The figures of the ten years as plain SQL gives them.
std::vector<qint64> riepilogo_sql()
{
    std::vector<qint64> r;
    for (const char *testo : {"SELECT sum(f.iva), sum(f.totale_imponibile) FROM tipologie_documenti td"
                              " JOIN fatture_entrata f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1",
                              "SELECT sum(f.iva), sum(f.totale_imponibile) FROM tipologie_documenti td"
                              " JOIN fatture_uscita f ON f.tipologia_fattura = td.tipo WHERE td.mov_cassa = 1",
                              "SELECT coalesce(sum(importo_pagamento_iva), 0), 0 FROM pagamenti_iva"}) {
        Istruzione q(testo);
        q.riga();
        r.push_back(q.intero(0));
        r.push_back(q.intero(1));
    }
    return r;
}

// ---- the long prints of ten years: the first page painted in the preview ----

statistics::statistiche_vendite *finestra_vendite = nullptr;
warehouse::movimenti_totali_articoli *finestra_movimenti = nullptr;
payments::Mastrini_clienti *finestra_mastrino = nullptr;

// The print a button starts, to the preview's first page painted (the preview then closed); the
// rows read off the interface thread or on it, as the window reads them.
bool prima_pagina(QAbstractButton *pulsante)
{
    ChiudiAnteprima chiudi;
    chiudi.attendi();
    pulsante->click();
    const bool vista = QTest::qWaitFor([&] { return chiudi.vista && !QApplication::activeModalWidget(); }, 600000);
    app::CalcoloDiFondo::attendi_tutti();
    return vista;
}

template <class Finestra, Finestra **finestra> void programma_prima_pagina(benchmark::State &stato)
{
    QAbstractButton *pulsante = nullptr;
    if constexpr (std::is_same_v<Finestra, statistics::statistiche_vendite>)
        pulsante = finestra_vendite->Command6;
    else if constexpr (std::is_same_v<Finestra, warehouse::movimenti_totali_articoli>)
        pulsante = finestra_movimenti->Stampa;
    else
        pulsante = (*finestra)->template findChild<QPushButton *>(QStringLiteral("Command2"));
    for (auto _ : stato)
        if (!prima_pagina(pulsante)) {
            stato.SkipWithError("anteprima non mostrata");
            break;
        }
}

// The rows of the print as plain SQL reads them, with the query the window hands the report.
DatiStampa vendite_cliente_sql()
{
    return dati_stampa_sql(finestra_vendite->CrystalReport1.query(), finestra_vendite->CrystalReport1.valori_query());
}

// "Stampa" writes the movements of every year before it prints them: so does the plain SQL, in
// its one transaction, then it reads its rows with the print's query.
DatiStampa movimenti_sql()
{
    movimenti_di_tutti_gli_anni_sql();
    // Its own rows: the session and window named as the print names them, every row of them.
    return dati_stampa_sql(finestra_movimenti->CrystalReport1.query(),
                           {QStringLiteral("sql"), QLatin1String(warehouse::FINESTRA_TOTALI), qint64(0),
                            std::numeric_limits<qint64>::max()});
}

// The three windows on the whole history, each print run once (to its first page) so that its
// query is known.
bool prepara_stampe_lunghe()
{
    finestra_vendite = new statistics::statistiche_vendite;
    app::CalcoloDiFondo::attendi_tutti();
    finestra_vendite->Text2->clear();
    finestra_vendite->Text3->clear();
    finestra_movimenti = new warehouse::movimenti_totali_articoli;
    finestra_movimenti->Text7->clear();
    finestra_movimenti->Text8->clear();
    finestra_movimenti->Command2->click();
    app::CalcoloDiFondo::attendi_tutti();
    finestra_mastrino = new payments::Mastrini_clienti;
    seleziona_combo(finestra_mastrino->findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
    auto *parti = finestra_mastrino->findChild<QListWidget *>(QStringLiteral("List2"));
    for (int i = 0; i < parti->count(); ++i)
        if (parti->item(i)->data(Qt::UserRole).toLongLong() == -1)
            seleziona_riga(parti, i);
    app::CalcoloDiFondo::attendi_tutti();
    for (QAbstractButton *p :
         {static_cast<QAbstractButton *>(finestra_vendite->Command6),
          static_cast<QAbstractButton *>(finestra_movimenti->Stampa),
          static_cast<QAbstractButton *>(finestra_mastrino->findChild<QPushButton *>(QStringLiteral("Command2")))})
        if (!prima_pagina(p)) {
            std::fprintf(stderr, "bench_brivao: anteprima di \"%s\" non mostrata\n", qPrintable(p->text()));
            return false;
        }
    return stessa_risposta(
               "stampa delle vendite per cliente",
               dati_stampa(finestra_vendite->CrystalReport1.query(), finestra_vendite->CrystalReport1.valori_query()),
               vendite_cliente_sql()) &&
           stessa_risposta("stampa dei movimenti",
                           dati_stampa(finestra_movimenti->CrystalReport1.query(),
                                       finestra_movimenti->CrystalReport1.valori_query()),
                           movimenti_sql());
}

constexpr auto scheda_tutti = [](benchmark::State &stato) {
    for (auto _ : stato)
        scheda_tutti_i_clienti_sql();
};

std::vector<Operazione> operazioni()
{
    return {
        {"stampe_apertura", "Stampe: apertura (combo delle parti)", apertura<statistics::Stampe>,
         ogni_volta<parti_combo_sql>},
        {"mensili_apertura", "Statistiche Temporali: apertura e Aggiorna di un anno", programma_mensili_apertura,
         ogni_volta<mensili_sql>},
        {"registro_entrata_trimestre", "Stampe: dati della lista fatture in entrata e pagamenti, un trimestre",
         ogni_volta<registro_entrata_trimestre_programma>, ogni_volta<registro_entrata_trimestre_sql>},
        {"registro_entrata_storia", "Stampe: dati della lista fatture in entrata e pagamenti, dieci anni",
         ogni_volta<registro_entrata_storia_programma>, ogni_volta<registro_entrata_storia_sql>},
        {"clienti", "Stampe: dati di Tutti i Clienti", ogni_volta<parti_programma<1>>, ogni_volta<parti_sql<1>>},
        {"clienti_stampa", "Stampe: Tutti i Clienti (impaginata)", stampa_menu<&statistics::Stampe::Command6>,
         ogni_volta<parti_sql<1>>},
        {"fornitori", "Stampe: dati di Tutti i Fornitori", ogni_volta<parti_programma<2>>, ogni_volta<parti_sql<2>>},
        {"fornitori_stampa", "Stampe: Tutti i Fornitori (impaginata)", stampa_menu<&statistics::Stampe::Command1>,
         ogni_volta<parti_sql<2>>},
        {"listino_0", "Stampe: dati del Listino Prezzi (vendita)", ogni_volta<listino_programma<0>>,
         ogni_volta<listino_sql<0>>},
        {"listino_1", "Stampe: dati del Listino Prezzi 1", ogni_volta<listino_programma<1>>,
         ogni_volta<listino_sql<1>>},
        {"listino_2", "Stampe: dati del Listino Prezzi 2", ogni_volta<listino_programma<2>>,
         ogni_volta<listino_sql<2>>},
        {"listino_3", "Stampe: dati del Listino Prezzi 3", ogni_volta<listino_programma<3>>,
         ogni_volta<listino_sql<3>>},
        {"grafico", "Statistiche Temporali: dati della stampa del grafico", ogni_volta<grafico_programma>,
         ogni_volta<grafico_sql>},
        {"grafico_stampa", "Statistiche Temporali: stampa del grafico (impaginata)", programma_grafico_stampa,
         ogni_volta<grafico_sql>},
        {"totale_stampa", "Stampe: Riepilogo Generale di dieci anni e Stampa (tot_gen_stampa, immagine)",
         programma_totale_stampa, ogni_volta<riepilogo_sql>},
        {"prima_pagina_vendite_cliente",
         "Grafico Vendite x Cliente, dieci anni: dati letti e prima pagina dipinta nell'anteprima",
         programma_prima_pagina<statistics::statistiche_vendite, &finestra_vendite>, ogni_volta<vendite_cliente_sql>},
        {"prima_pagina_movimenti", "Movimenti di Magazzino, tutti gli anni: Stampa, prima pagina dipinta",
         programma_prima_pagina<warehouse::movimenti_totali_articoli, &finestra_movimenti>, ogni_volta<movimenti_sql>},
        {"prima_pagina_mastrino", "Mastrino di tutti i clienti: STAMPA, prima pagina dipinta",
         programma_prima_pagina<payments::Mastrini_clienti, &finestra_mastrino>, scheda_tutti},
    };
}

bool prepara()
{
    // The layouts lie beside the program, as they ship.
    const QDir layout(QStringLiteral(BRIVAO_LAYOUTS_DIR));
    for (const QString &f : layout.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        if (!QFile::exists(percorso_applicazione(f)))
            QFile::copy(layout.filePath(f), percorso_applicazione(f));
    cartella_pdf = new QTemporaryDir;

    finestra_stampe = new statistics::Stampe;
    if (!stesse_righe("combo delle parti", righe_combo(finestra_stampe->Combo1), parti_combo_sql()))
        return false;
    for (const bool trimestre : {true, false})
        if (!stessa_risposta("lista fatture in entrata e pagamenti", registro_entrata_programma(trimestre),
                             registro_entrata_sql(trimestre)))
            return false;
    if (!stessa_risposta("elenco clienti", parti_programma<1>(), parti_sql<1>()) ||
        !stessa_risposta("elenco fornitori", parti_programma<2>(), parti_sql<2>()) ||
        !stessa_risposta("listino 0", listino_programma<0>(), listino_sql<0>()) ||
        !stessa_risposta("listino 1", listino_programma<1>(), listino_sql<1>()) ||
        !stessa_risposta("listino 2", listino_programma<2>(), listino_sql<2>()) ||
        !stessa_risposta("listino 3", listino_programma<3>(), listino_sql<3>()))
        return false;

    // The chart print reads what "Aggiorna" of the busy year wrote.
    finestra_mensili = new statistics::statistiche_mensili;
    finestra_mensili->Combo1->setEditText(QString::number(ANNO));
    finestra_mensili->aggiorna();
    const qint64 scritte = valore_singolo(QStringLiteral("SELECT count(*) FROM appo_mensili")).toLongLong();
    if (!stessa_risposta("righe di appo_mensili", scritte, mensili_sql()) ||
        !stessa_risposta("dati del grafico", grafico_programma(), grafico_sql()))
        return false;
    // The printed summary opens its window by name, as the menu does.
    if (!finestra_registrata(QStringLiteral("tot_gen_stampa")))
        registra_finestre_statistics();
    finestra_stampe->Command7->click();
    if (!stessa_risposta("riepilogo generale", riepilogo_programma(), riepilogo_sql()))
        return false;
    // Every print of the table goes through.
    for (QPushButton *p : {finestra_stampe->Command6, finestra_stampe->Command1, finestra_mensili->stampa})
        if (!stampa_con(p)) {
            std::fprintf(stderr, "bench_brivao: stampa \"%s\" non riuscita\n", qPrintable(p->text()));
            return false;
        }
    return prepara_stampe_lunghe();
}

void chiudi()
{
    chiudi_tutte_le_finestre();
    delete finestra_vendite;
    delete finestra_movimenti;
    delete finestra_mastrino;
    finestra_vendite = nullptr;
    finestra_movimenti = nullptr;
    finestra_mastrino = nullptr;
    delete finestra_stampe;
    delete finestra_mensili;
    delete cartella_pdf;
    finestra_stampe = nullptr;
    finestra_mensili = nullptr;
    cartella_pdf = nullptr;
}

const bool registrato = registra_gruppo({55, "stampe", operazioni, prepara, chiudi});

} // namespace
