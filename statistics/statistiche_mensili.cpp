#include "statistics/statistiche_mensili.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/vista_di_lavoro.h"
#include "statistics/filtri.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QToolTip>
#include <QValueAxis>
#include <cmath>

namespace statistics {

namespace {

const QColor verde(0x2E, 0x7D, 0x32);
const QColor rosso(0xC6, 0x28, 0x28);

// The value axis: a round top a little above the largest bar (1, 2, 2.5 or 5 times a power of
// ten, at least 1), and its ticks on whole amounts, so that no two labels read alike (an empty
// year reads 0 and 1, not 0, 0, 0, 1, 1, 1).
struct Asse
{
    double massimo;
    int tacche;
};

Asse asse_per(double valore)
{
    double massimo = 1;
    if (valore > 0) {
        const double potenza = std::max(1.0, std::pow(10.0, std::floor(std::log10(valore))));
        massimo = 10 * potenza;
        for (double passo : {1.0, 2.0, 2.5, 5.0})
            // A top of 2.5 has ticks on halves: only from 25 up.
            if (passo * potenza >= valore * 1.05 && (passo != 2.5 || potenza >= 10)) {
                massimo = passo * potenza;
                break;
            }
    }
    // Five steps of a fifth of the top, or one step a unit up to a top of 5.
    return {massimo, massimo < 10 ? static_cast<int>(massimo) + 1 : 6};
}

} // namespace

statistiche_mensili::statistiche_mensili(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statistiche_mensili"));
    setWindowTitle(QStringLiteral("Statistiche "));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Combo1->setMinimumContentsLength(6);
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna"));
    stampa = nuovo_pulsante(this, QStringLiteral("stampa"), QStringLiteral("Stampa"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    for (QListWidget *l : {List1, List2}) {
        // The rows end in the blanks of their last field: nothing to cut off with an ellipsis.
        l->setTextElideMode(Qt::ElideNone);
        l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QString(40, QLatin1Char('0'))));
    }

    auto *chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // The bars stand at their heights at once: the figures are what the user waits for.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    grafico = new QChartView(chart, this);
    grafico->setObjectName(QStringLiteral("grafico"));
    grafico->setRenderHint(QPainter::Antialiasing);
    grafico->setMinimumSize(600, 400);

    auto *comandi = new QHBoxLayout;
    comandi->addWidget(new QLabel(QStringLiteral("Anno Riferimento"), this));
    comandi->addWidget(Combo1);
    comandi->addWidget(Command1);
    comandi->addWidget(stampa);
    comandi->addStretch();
    auto *liste = new QGridLayout;
    liste->addWidget(new QLabel(QStringLiteral("Vendite"), this), 0, 0);
    liste->addWidget(List1, 1, 0);
    liste->addWidget(new QLabel(QStringLiteral("Acquisti"), this), 2, 0);
    liste->addWidget(List2, 3, 0);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(liste);
    corpo->addWidget(grafico, 1);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(comandi);
    tutto->addLayout(corpo, 1);

    connect(Command1, &QPushButton::clicked, this, &statistiche_mensili::aggiorna);
    connect(stampa, &QPushButton::clicked, this, &statistiche_mensili::stampa_grafico);

    carica_anni();
    costruisci_grafico();
}

void statistiche_mensili::carica_anni()
{
    for (int a = 2004; a <= 2050; ++a)
        Combo1->addItem(QString::number(a));
    Combo1->setCurrentIndex(-1);
}

void statistiche_mensili::aggiorna()
{
    const std::optional<int> anno = leggi_anno(Combo1->currentText());
    if (!anno) {
        mostra_messaggio(errore_anno());
        return;
    }
    // Never the figures of the year before under this one.
    app::SvuotaSeInterrotta guardia([this, a = *anno] {
        List1->clear();
        List2->clear();
        disegna(a, {}, {});
        grafico->chart()->setTitle(QString());
    });
    const QList<Mese> vendite = totali_mensili(Lato::Vendite, *anno);
    const QList<Mese> acquisti = totali_mensili(Lato::Acquisti, *anno);
    calcola_max_mese(vendite, acquisti);
    carica_lista(List2, *anno, acquisti);
    carica_lista(List1, *anno, vendite);
    disegna(*anno, vendite, acquisti);
    if (const dati::Esito e = ricostruisci_appo_mensili(id_sessione_corrente, *anno, vendite, acquisti); !e)
        mostra_messaggio(e.errore);
}

void statistiche_mensili::calcola_max_mese(const QList<Mese> &vendite, const QList<Mese> &acquisti)
{
    massimo = massimo_mensile(vendite, acquisti);
    for (int lato = 0; lato < 2; ++lato) {
        barre[lato] = QList<double>(12, 0);
        for (const Mese &m : lato == 0 ? vendite : acquisti)
            if (m.mese >= 1 && m.mese <= 12)
                barre[lato][m.mese - 1] = larghezza_barra(m.totale, massimo);
    }
}

void statistiche_mensili::carica_lista(QListWidget *lista, int anno, const QList<Mese> &mesi)
{
    QStringList righe;
    for (const Mese &m : mesi)
        righe << riga_mese(anno, m);
    righe << numero_testo(totale_anno(mesi));
    riempi_lista(lista, righe, {});
}

void statistiche_mensili::costruisci_grafico()
{
    QChart *chart = grafico->chart();
    auto *serie = new QBarSeries;
    insieme_vendite = new QBarSet(QStringLiteral("Vendite"));
    insieme_acquisti = new QBarSet(QStringLiteral("Acquisti"));
    for (const auto &[insieme, colore] : {std::pair{insieme_vendite, verde}, std::pair{insieme_acquisti, rosso}}) {
        insieme->setColor(colore);
        insieme->setBorderColor(colore.darker(115));
        insieme->append(QList<qreal>(12, 0));
        serie->append(insieme);
    }
    serie->setBarWidth(0.75);
    chart->addSeries(serie);

    // Three letters a month keep the axis readable at any width; the tooltip names it in full.
    QStringList mesi;
    for (int m = 1; m <= 12; ++m)
        mesi << nome_mese(m).left(3);
    auto *asse_mesi = new QBarCategoryAxis;
    asse_mesi->append(mesi);
    asse_mesi->setGridLineVisible(false);
    chart->addAxis(asse_mesi, Qt::AlignBottom);
    serie->attachAxis(asse_mesi);
    asse_importi = new QValueAxis;
    const Asse vuoto = asse_per(0);
    asse_importi->setRange(0, vuoto.massimo);
    asse_importi->setTickCount(vuoto.tacche);
    asse_importi->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(asse_importi, Qt::AlignLeft);
    serie->attachAxis(asse_importi);

    // The exact figure of a bar under the pointer.
    connect(serie, &QBarSeries::hovered, this, [this](bool sopra, int indice, QBarSet *insieme) {
        if (!sopra) {
            QToolTip::hideText();
            return;
        }
        const QList<Currency> &importi = importi_grafico[insieme == insieme_vendite ? 0 : 1];
        QToolTip::showText(QCursor::pos(), insieme->label() + QLatin1Char(' ') + nome_mese(indice + 1) +
                                               QLatin1Char(' ') + QString::number(anno_grafico) + QStringLiteral(": ") +
                                               testo_euro(importi.value(indice)));
    });
}

void statistiche_mensili::disegna(int anno, const QList<Mese> &vendite, const QList<Mese> &acquisti)
{
    anno_grafico = anno;
    grafico->chart()->setTitle(QStringLiteral("Imponibile mensile %1").arg(anno));
    double piu_alto = 0;
    // A month whose sum is not above 0 draws no bar, as in the print.
    for (const auto &[insieme, lato, importi] : {std::tuple{insieme_vendite, &vendite, &importi_grafico[0]},
                                                 std::tuple{insieme_acquisti, &acquisti, &importi_grafico[1]}}) {
        QList<qreal> valori(12, 0);
        *importi = QList<Currency>(12);
        for (const Mese &m : *lato)
            if (m.mese >= 1 && m.mese <= 12 && m.totale > Currency()) {
                (*importi)[m.mese - 1] = m.totale;
                // The bar's height, a drawing of the amount.
                valori[m.mese - 1] = m.totale.toDouble();
            }
        for (int i = 0; i < 12; ++i) {
            insieme->replace(i, valori[i]);
            piu_alto = std::max(piu_alto, valori[i]);
        }
    }
    const Asse asse = asse_per(piu_alto);
    asse_importi->setRange(0, asse.massimo);
    asse_importi->setTickCount(asse.tacche);
}

void statistiche_mensili::stampa_grafico()
{
    if (!app::righe_stampabili({righe_mensili(id_sessione_corrente)}))
        return;
    // Only this copy's rows: another running copy may have charted another year meanwhile.
    const app::QuerySql q = query_grafico_mensili(id_sessione_corrente);
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_file(QStringLiteral("grafico_mensili.rpt"));
    CrystalReport1.stampa();
}

} // namespace statistics
