/*
 * Builds and fills the costs-and-revenues window and, with seconda_forma set, the
 * stato_patrimoniale window that shares it. carica_prospetto reads the two date boxes and asks
 * prospetto_macrocategoria for the cost and revenue figures. It fills the lists and total boxes
 * and shows the costs query's text. Imposta fills the dates from the quarter and year combos, and
 * Command2 replaces both lists with invoiced totals. The constructor computes the figures once,
 * before the combos are loaded.
 */
#include "ledger/profitti_perdite.h"

#include "app/avanzamento.h"
#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "ledger/controlli_ledger.h"
#include "ledger/elenchi_ledger.h"
#include "ledger/prospetti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

profitti_perdite::profitti_perdite(bool seconda_forma, QWidget *parent)
    : QWidget(parent)
{
    // Each form's object name is the name it is registered under.
    setObjectName(seconda_forma ? QStringLiteral("stato_patrimoniale") : QStringLiteral("profitti_perdite"));
    setWindowTitle(seconda_forma ? QStringLiteral("Form2") : QStringLiteral("Costi e Ricavi"));
    sfondo_blu(this);

    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Imposta"));
    // Command2 is made in both forms; only its place in the layout and its caption's neighbours
    // differ.
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Command2"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    // Totals: Text5/Text6 debit and credit of the costs, Text7 the costs; Text3/Text4 debit and
    // credit of the revenues, Text8 the revenues; Text9 the profit or loss.
    QLineEdit **totali[] = {&Text3, &Text4, &Text5, &Text6, &Text7, &Text8, &Text9};
    const char *nomi[] = {"Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"};
    // 7 is the length of both arrays, and their entries must stay in the same order.
    for (int i = 0; i < 7; ++i)
        *totali[i] = casella_sola_lettura(this, QString::fromLatin1(nomi[i]));
    // The text of the costs query of the last computation.
    Text10 = casella_sola_lettura(this, QStringLiteral("Text10"));

    auto etichetta = [this](const QString &t) { return new QLabel(t, this); };
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(etichetta(QStringLiteral("Dal")));
    periodo->addWidget(Text1);
    periodo->addWidget(etichetta(QStringLiteral("Al")));
    periodo->addWidget(Text2);
    periodo->addWidget(etichetta(QStringLiteral("Trimestre")));
    periodo->addWidget(Combo1);
    periodo->addWidget(etichetta(QStringLiteral("Anno")));
    periodo->addWidget(Combo2);
    periodo->addWidget(Command1);
    periodo->addWidget(Command3);
    if (seconda_forma)
        periodo->addWidget(Command2);
    periodo->addStretch(1);

    auto *prospetto = new QGridLayout;
    prospetto->addWidget(etichetta(QStringLiteral("Costi")), 0, 0);
    prospetto->addWidget(etichetta(QStringLiteral("Ricavi")), 0, 1);
    if (!seconda_forma)
        prospetto->addWidget(Command2, 0, 1, Qt::AlignRight);
    prospetto->addWidget(List1, 1, 0);
    prospetto->addWidget(List2, 1, 1);
    // A Dare/Avere row over a total row, with the total box spanning two columns.
    auto somme = [&](QLineEdit *dare, QLineEdit *avere, const QString &nome_totale, QLineEdit *totale) {
        auto *g = new QGridLayout;
        g->addWidget(etichetta(QStringLiteral("Dare")), 0, 0);
        g->addWidget(dare, 0, 1);
        g->addWidget(etichetta(QStringLiteral("Avere")), 0, 2);
        g->addWidget(avere, 0, 3);
        g->addWidget(etichetta(nome_totale), 1, 0, 1, 2);
        g->addWidget(totale, 1, 2, 1, 2);
        return g;
    };
    prospetto->addLayout(somme(Text5, Text6, QStringLiteral("Costi Totali"), Text7), 2, 0);
    prospetto->addLayout(somme(Text3, Text4, QStringLiteral("Ricavi Totali"), Text8), 2, 1);
    auto *utile = new QHBoxLayout;
    utile->addStretch(1);
    utile->addWidget(etichetta(QStringLiteral("Utile / Perdita")));
    utile->addWidget(Text9);

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(Text10);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Costi e Ricavi")));
    tutto->addLayout(periodo);
    // Stretch 1 gives the lists the extra height.
    tutto->addLayout(prospetto, 1);
    tutto->addLayout(utile);
    if (!seconda_forma) {
        // Only the first form has Esci, so its button is a local made here.
        auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));
        tutto->addLayout(fila_pulsanti({Command4}));
        connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    }

    connect(Command1, &QPushButton::clicked, this, &profitti_perdite::carica_prospetto);
    connect(Command3, &QPushButton::clicked, this, [this] {
        // The period of a quarter; the lists change only at "Aggiorna".
        if (const auto p = periodo_trimestre(Combo1->currentText(), Combo2->currentText())) {
            Text1->setText(p->dal);
            Text2->setText(p->al);
        }
    });
    connect(Command2, &QPushButton::clicked, this, &profitti_perdite::carica_fatturato);

    // The first computation runs on the date boxes as they start, before the combos hold any rows.
    carica_prospetto();
    carica_combo();
}

void profitti_perdite::carica_combo()
{
    Combo1->clear();
    // Quarters 1 to 4 and years 2001 to 2050 are the only rows offered.
    for (int q = 1; q <= 4; ++q)
        Combo1->addItem(QString::number(q));
    Combo2->clear();
    for (int anno = 2001; anno <= 2050; ++anno)
        Combo2->addItem(QString::number(anno));
    // Both combos start showing empty text rather than their first row.
    testo_combo(Combo1, QString());
    testo_combo(Combo2, QString());
}

void profitti_perdite::carica_prospetto()
{
    const QString dal = data_iso(Text1->text());
    const QString al = data_iso(Text2->text());
    // Never the figures of the period before, nor the costs without the revenues.
    app::SvuotaSeInterrotta guardia{List1, List2, Text3, Text4, Text5, Text6, Text7, Text8, Text9};
    const Prospetto costi = prospetto_macrocategoria(MACRO_COSTI, dal, al);
    riempi_lista(List1, righe_prospetto(costi), {});
    Text5->setText(numero_testo(costi.dare));
    Text6->setText(numero_testo(costi.avere));
    // Costs balance as debit minus credit, and revenues as credit minus debit. Example: costs with
    // dare 1000 and avere 200 give 800; revenues with avere 1500 and dare 100 give 1400; Text9
    // then shows 1400 - 800 = 600.
    const Currency saldo_costi = costi.dare - costi.avere;
    Text7->setText(numero_testo(saldo_costi));
    // The SQL text is built again with the same macro-category and dates, so Text10 shows the
    // query behind List1.
    Text10->setText(query_macrocategoria(MACRO_COSTI, dal, al).sql);

    const Prospetto ricavi = prospetto_macrocategoria(MACRO_RICAVI, dal, al);
    riempi_lista(List2, righe_prospetto(ricavi), {});
    Text3->setText(numero_testo(ricavi.dare));
    Text4->setText(numero_testo(ricavi.avere));
    const Currency saldo_ricavi = ricavi.avere - ricavi.dare;
    Text8->setText(numero_testo(saldo_ricavi));
    // A positive result is a profit, a negative one a loss.
    Text9->setText(numero_testo(saldo_ricavi - saldo_costi));
}

void profitti_perdite::carica_fatturato()
{
    // Ten years of invoiced lines take a while: a busy box says so and the window keeps painting.
    const app::Avanzamento avanzamento(this, QStringLiteral("Calcolo del fatturato per contropartita in corso..."));
    app::SvuotaSeInterrotta guardia{List1, List2};
    // The flag passed to fatturato_per_contropartita is the only thing that differs between the
    // two lists.
    riempi_lista(List1, fatturato_per_contropartita(false), {});
    riempi_lista(List2, fatturato_per_contropartita(true), {});
}

} // namespace ledger
