/*
 * Base of the category windows. The constructor creates the shared widgets and two background
 * workers and wires the buttons; derived windows build their layout from fila_periodo,
 * griglia_liste and colonna_stampe and may override filtro and mostra_totali. aggiorna reads the
 * filter on the interface thread, runs both per_tipologia sums on calcolo_di_fondo, then fills the
 * lists and totals when they return. Each print builds its query from the same filter and runs it
 * through stampa_di_fondo, a separate worker, so printing does not drop a list computation.
 */
#include "statistics/finestra_tipologie.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/modulo.h"
#include "app/periodo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

// Labels are taken by position from pulsanti; a list with fewer than six leaves the remaining
// buttons with empty text.
FinestraTipologie::FinestraTipologie(const QString &nome, const QString &titolo, const QString &parti,
                                     const QString &parola, Calcolo calcolo, const QStringList &pulsanti,
                                     QWidget *parent)
    : QWidget(parent)
    , condizione_parti(parti)
    , parola_titolo(parola)
    , calcolo_liste(calcolo)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    for (QLineEdit *c : {Text2, Text3})
        c->setMaximumWidth(110);
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo1->setFont(carattere_fisso());
    combo_lunga(Combo1, 60);
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Lista"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    for (QLineEdit *c : {Text1, Text4})
        c->setAlignment(Qt::AlignRight);
    // A derived window can append its own boxes here, so that aggiorna empties them too.
    caselle_totali = {Text1, Text4};
    calcolo_di_fondo = new app::CalcoloDiFondo(this);
    // Its indicator is placed under the print buttons by colonna_stampe; the list worker's
    // indicator goes under the lists in griglia_liste.
    stampa_di_fondo = new app::CalcoloDiFondo(this, app::CalcoloDiFondo::Posto::Colonna);

    // Same order as the labels and as colonna_stampe: Command6 gets pulsanti[0] and sits at the
    // top.
    QPushButton **stampe[] = {&Command6, &Command7, &Command2, &Command3, &Command4, &Command5};
    const char *nomi[] = {"Command6", "Command7", "Command2", "Command3", "Command4", "Command5"};
    for (int i = 0; i < 6; ++i)
        *stampe[i] = nuovo_pulsante(this, QLatin1String(nomi[i]), pulsanti.value(i));

    // activated fires only on a user's choice, so refilling the combo through carica_clienti
    // leaves the current party filter as it was.
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_cliente_filtro = Combo1->itemData(i).toLongLong(); });
    connect(Command1, &QPushButton::clicked, this, &FinestraTipologie::aggiorna);
    connect(Command6, &QPushButton::clicked, this, &FinestraTipologie::spampa_vendite_per_cliente);
    connect(Command7, &QPushButton::clicked, this, &FinestraTipologie::stampa_acquisti_per_fornitore);
    connect(Command2, &QPushButton::clicked, this, &FinestraTipologie::Stampa);
    connect(Command3, &QPushButton::clicked, this, &FinestraTipologie::stampa_acquisti);
    connect(Command4, &QPushButton::clicked, this, &FinestraTipologie::stampa_report_fatture);
    connect(Command5, &QPushButton::clicked, this, &FinestraTipologie::stampa_fatture_entrata);
}

// Each call puts the same Text2 and Text3 into a new layout, so a window calls it only once. The
// caller adds the returned layout to its own.
QHBoxLayout *FinestraTipologie::fila_periodo()
{
    auto *f = new QHBoxLayout;
    f->addWidget(new QLabel(QStringLiteral("Dal"), this));
    f->addWidget(Text2);
    f->addWidget(new QLabel(QStringLiteral("Al"), this));
    f->addWidget(Text3);
    return f;
}

QGridLayout *FinestraTipologie::griglia_liste()
{
    auto *g = new QGridLayout;
    g->addWidget(List2, 0, 0, 1, 2);
    g->addWidget(List1, 0, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Acquisti Totali"), this), 1, 0, Qt::AlignRight);
    g->addWidget(Text4, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Vendite Totali"), this), 1, 2, Qt::AlignRight);
    g->addWidget(Text1, 1, 3);
    g->addWidget(calcolo_di_fondo->indicatore(), 2, 0, 1, 3);
    g->setRowStretch(0, 1);
    return g;
}

QVBoxLayout *FinestraTipologie::colonna_stampe(const QList<QPushButton *> &altri)
{
    auto *c = new QVBoxLayout;
    // The window's extra buttons come after the six prints and before the print indicator.
    for (QPushButton *p : QList<QPushButton *>{Command6, Command7, Command2, Command3, Command4, Command5} + altri)
        c->addWidget(p);
    c->addWidget(stampa_di_fondo->indicatore());
    c->addStretch();
    return c;
}

Filtro FinestraTipologie::filtro() const
{
    Filtro f;
    f.id_cliente = id_cliente_filtro;
    // The boxes are read at each call, so a print uses the period as typed now, even if the lists
    // were not refreshed.
    f.periodo = intervallo(Text2->text(), Text3->text());
    return f;
}

void FinestraTipologie::mostra_totali(const Decimale &vendite, const Decimale &acquisti)
{
    Text1->setText(testo_euro(vendite));
    Text4->setText(testo_euro(acquisti));
}

namespace {

struct Liste
{
    QList<RigaTipologia> vendite, acquisti;
};

} // namespace

void FinestraTipologie::aggiorna()
{
    const Filtro f = filtro();
    // The filter and mode are copied into the worker's lambda, so the background work never
    // touches widgets or this.
    const Calcolo c = calcolo_liste;
    // Old rows and totals are cleared before the start, so stale figures never sit beside a
    // pending calculation.
    for (QListWidget *lista : {List1, List2})
        riempi_lista(lista, {}, {});
    for (QLineEdit *casella : std::as_const(caselle_totali))
        casella->clear();
    calcolo_di_fondo->avvia<Liste>(
        QStringLiteral("Calcolo delle vendite e degli acquisti..."),
        [f, c] {
            return Liste{per_tipologia(Lato::Vendite, f, c), per_tipologia(Lato::Acquisti, f, c)};
        },
        [this](const Liste &l) {
            // Only the Firmato mode attaches each category's id to its row; the other mode gives
            // -1.
            const bool con_id = calcolo_liste == Calcolo::Firmato;
            for (auto [lista, righe] : {std::pair{List1, &l.vendite}, std::pair{List2, &l.acquisti}}) {
                RigheLista r;
                for (const RigaTipologia &t : *righe)
                    r.aggiungi(riga_tipologia(t), con_id ? t.id_tipologia : -1);
                riempi_lista(lista, r);
            }
            // Virtual, so a derived window can show more than the two totals.
            mostra_totali(totale(l.vendite), totale(l.acquisti));
        });
}

void FinestraTipologie::carica_clienti()
{
    riempi_combo(Combo1, righe_combo_parti(condizione_parti));
}

void FinestraTipologie::stampa(const Query &q, const QString &file)
{
    // Sets the query and file but not the title; whatever title the control already holds stays.
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_file(file);
    CrystalReport1.stampa(*stampa_di_fondo);
}

void FinestraTipologie::stampa_analisi(Analisi analisi, bool a_capo, qint64 id_tipologia, bool al_tra_apici)
{
    // The title uses the raw box texts, so a date the filter ignored as unreadable still shows in
    // the title.
    CrystalReport1.imposta_titolo(titolo_analisi(parola_titolo, Text2->text(), Text3->text(), a_capo, al_tra_apici));
    stampa(query_analisi(analisi, filtro(), id_tipologia), file_analisi(analisi));
}

void FinestraTipologie::spampa_vendite_per_cliente()
{
    stampa_analisi(Analisi::VenditePerCliente, false);
}

void FinestraTipologie::stampa_acquisti_per_fornitore()
{
    stampa_analisi(Analisi::AcquistiPerFornitore, false);
}

void FinestraTipologie::Stampa()
{
    stampa_analisi(Analisi::VenditePerTipologia, true);
}

void FinestraTipologie::stampa_acquisti()
{
    stampa_analisi(Analisi::AcquistiPerTipologia, false);
}

void FinestraTipologie::stampa_report_fatture()
{
    // Unlike the analyses, the registers reset the control before setting the query and file, so
    // settings left from an earlier analysis print do not carry over.
    CrystalReport1.reset();
    stampa(query_registro(Lato::Vendite, filtro()), QStringLiteral("report_fatture.rpt"));
}

void FinestraTipologie::stampa_fatture_entrata()
{
    CrystalReport1.reset();
    stampa(query_registro(Lato::Acquisti, filtro()), QStringLiteral("report_fatture_entrata.rpt"));
}

} // namespace statistics
