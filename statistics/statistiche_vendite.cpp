/*
 * Builds the "Statistiche Tipologie" window on the shared category-window base and adds a
 * document-class combo, an article combo, quarter and year combos with "Imposta", a box for sales
 * less purchases, and the single-article print. Choosing a class or an article only stores its id
 * in a member. filtro() then adds those members to the base's selection, so each query that calls
 * it uses them. The constructor sets the members, fills the class combo and calls aggiorna, then
 * starts the background read of parties and articles, which fills Combo1 and Combo2 when it ends.
 * Clicking a list row prints the analysis of that row's category.
 */
#include "statistics/statistiche_vendite.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "statistics/caselle_periodo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

statistiche_vendite::statistiche_vendite(QWidget *parent)
    : FinestraTipologie(QStringLiteral("statistiche_vendite"), QStringLiteral("Statistiche Tipologie"),
                        QStringLiteral("clienti.tipo_cf < 3"), QStringLiteral("Fatturato"), Calcolo::Firmato,
                        {QStringLiteral("Grafico Vendite x Cliente"), QStringLiteral("Grafico Aquisti x Fornitore"),
                         QStringLiteral("Grafico Vendite x Tipologie"), QStringLiteral("Grafico Acquisti x Tipologie"),
                         QStringLiteral("DOCUMENTI DI VENDITA"), QStringLiteral("DOCUMENTI DI ACQUISTO")},
                        parent)
{
    Combo4 = nuova_combo(this, QStringLiteral("Combo4"), TipoCombo::scrivibile);
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::scrivibile);
    Command9 = nuovo_pulsante(this, QStringLiteral("Command9"), QStringLiteral("Imposta"));
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Combo5 = nuova_combo(this, QStringLiteral("Combo5"), TipoCombo::sola_scelta);
    // The article and class rows are fixed-width fields.
    for (QComboBox *c : {Combo2, Combo5})
        c->setFont(carattere_fisso());
    combo_lunga(Combo2, 60);
    combo_lunga(Combo5, 30);
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    Text6->setAlignment(Qt::AlignRight);
    caselle_totali << Text6;
    Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Analisi Prodotto"));
    elenchi_di_fondo = new app::CalcoloDiFondo(this);

    QHBoxLayout *periodo = fila_periodo();
    periodo->addSpacing(20);
    periodo->addWidget(new QLabel(QStringLiteral("Trimestre"), this));
    periodo->addWidget(Combo4);
    periodo->addWidget(new QLabel(QStringLiteral("Anno"), this));
    periodo->addWidget(Combo3);
    periodo->addWidget(Command9);
    periodo->addStretch();

    auto *scelte = new QGridLayout;
    scelte->addWidget(new QLabel(QStringLiteral("Cliente/Fornitore"), this), 0, 0);
    scelte->addWidget(Combo2, 1, 0);
    scelte->addWidget(Combo1, 2, 0);
    scelte->addWidget(Combo5, 2, 1);
    scelte->addWidget(Command1, 2, 2);
    scelte->addWidget(elenchi_di_fondo->indicatore(), 1, 1, 1, 2);
    scelte->setColumnStretch(0, 3);
    scelte->setColumnStretch(1, 1);

    QGridLayout *liste = griglia_liste();
    liste->addWidget(Text6, 2, 3);
    auto *corpo = new QHBoxLayout;
    corpo->addLayout(liste, 1);
    corpo->addLayout(colonna_stampe({Command8}));
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(periodo);
    tutto->addLayout(scelte);
    tutto->addLayout(corpo, 1);

    // Only the member changes and nothing is re-run here; the new class is used by the next query
    // that calls filtro().
    connect(Combo5, &QComboBox::activated, this, [this](int i) { mov_cassa_filtro = Combo5->itemData(i).toInt(); });
    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { id_articolo_filtro = Combo2->itemData(i).toLongLong(); });
    connect(Command9, &QPushButton::clicked, this, [this] { imposta_trimestre(Combo4, Combo3, Text2, Text3); });
    connect(Command8, &QPushButton::clicked, this, &statistiche_vendite::stampa_articoli);
    // Every choice of a row prints at once, by mouse or keyboard, also of the row chosen before.
    al_click(List1, this, [this](qint64 id) { STAMPA_tipologia_vendite(id); });
    al_click(List2, this, [this](qint64 id) { stampa_acquisti_tipologia(id); });

    // The class, party and article combos start with no row shown: class 1, every party and
    // every article are in force.
    mov_cassa_filtro = 1;
    carica_mov_cassa();
    id_cliente_filtro = -1;
    id_articolo_filtro = -1;
    // The filter members are set before aggiorna, so any filtro() it calls already sees class 1,
    // every party and every article.
    aggiorna();
    carica_elenchi();
    carica_combo();
}

Filtro statistiche_vendite::filtro() const
{
    // The base supplies the party and the period; the class and the article from this window's
    // members overwrite its values. Choosing "2-Ordine-" in Combo5, for example, gives f.mov_cassa
    // = 2.
    Filtro f = FinestraTipologie::filtro();
    f.mov_cassa = mov_cassa_filtro;
    f.id_articolo = id_articolo_filtro;
    return f;
}

void statistiche_vendite::mostra_totali(const Decimale &vendite, const Decimale &acquisti)
{
    FinestraTipologie::mostra_totali(vendite, acquisti);
    // The net of the two totals: sales of 1000 and purchases of 250 show 750.
    Text6->setText(testo_euro(vendite - acquisti));
}

void statistiche_vendite::carica_mov_cassa()
{
    // Classes in a fixed order, each with its types in the order the type register gives them.
    dati::Istruzione q =
        esegui(QStringLiteral("select mov_cassa, nome from tipologie_documenti where mov_cassa is not null "
                              "order by mov_cassa, ordine, tipo"));
    // The rows come sorted by mov_cassa, so each class's types arrive together. The loop adds a
    // name to the open group until the class changes, and chiudi then writes that group as one
    // combo row.
    RigheLista righe;
    QString nomi;
    // Empty until the first row, so chiudi adds nothing when the query returns no rows.
    std::optional<int> classe;
    const auto chiudi = [&] {
        if (classe)
            righe.aggiungi(QString::number(*classe) + QLatin1Char('-') + nomi, *classe);
    };
    while (q.next()) {
        const int v = q.value(0).toInt();
        // An empty optional never equals v, so the first row always opens a group without closing
        // one.
        if (classe != v) {
            chiudi();
            classe = v;
            nomi.clear();
        }
        nomi += testo(q.value(1)) + QLatin1Char('-');
    }
    // Closes the last class, which no later change of value would close. Rows (1,Fattura),
    // (1,Nota), (2,Ordine) give "1-Fattura-Nota-" with data 1 and "2-Ordine-" with data 2.
    chiudi();
    riempi_combo(Combo5, righe);
}

namespace {

// The rows of the article combo: see carica_articoli.
RigheLista righe_articoli(const QString &query, const QVariantList &valori)
{
    // With no query given, the inner join lists only the articles whose category exists, grouped
    // by category name.
    const QString sql =
        query.isEmpty()
            ? QStringLiteral(
                  "select articoli.id_articolo, tipologie.nome, articoli.codice_articolo, "
                  "articoli.marca, articoli.modello from tipologie join articoli "
                  "on tipologie.id_tipologia = articoli.tipologia order by tipologie.nome, articoli.id_articolo")
            : query;
    RigheLista righe;
    // Data -1 is the same "every article" value that id_articolo_filtro starts with.
    righe.aggiungi(QStringLiteral("SU TUTTI articoli"), -1);
    dati::Istruzione q = esegui(sql, valori);
    while (q.next()) {
        // Padded once and written twice, at the start and at the end of the row.
        const QString categoria = colonna(q.value(1), 15);
        // Each field is padded to a fixed width (id 5, category 15, code 15, brand 30, model 30)
        // and the row is upper-cased. On the fixed font set above, the fields line up as columns.
        // The row's data is the article id.
        righe.aggiungi((colonna(q.value(0), 5) + QLatin1Char(' ') + categoria + QLatin1Char(' ') +
                        colonna(q.value(2), 15) + QLatin1Char(' ') + colonna(q.value(3), 30) + QLatin1Char(' ') +
                        colonna(q.value(4), 30) + QLatin1Char(' ') + categoria)
                           .toUpper(),
                       q.value(0).toLongLong());
    }
    return righe;
}

struct Elenchi
{
    RigheLista clienti;
    RigheLista articoli;
};

} // namespace

void statistiche_vendite::carica_articoli(const QString &query, const QVariantList &valori)
{
    riempi_combo(Combo2, righe_articoli(query, valori));
}

void statistiche_vendite::carica_elenchi()
{
    // The condition is read on the interface thread and captured by value, so the background work
    // never reads the window.
    const QString condizione = parti();
    elenchi_di_fondo->avvia<Elenchi>(
        QStringLiteral("Lettura di clienti e articoli..."),
        [condizione] {
            // Both lists are built in the background, with the default article query, so every
            // article is listed.
            return Elenchi{righe_combo_parti(condizione), righe_articoli(QString(), {})};
        },
        [this](const Elenchi &e) {
            // The party and article combos are filled only here, once the read has ended; before
            // that they hold whatever they held at construction.
            riempi_combo(Combo1, e.clienti);
            riempi_combo(Combo2, e.articoli);
        });
}

void statistiche_vendite::carica_combo()
{
    carica_trimestri_anni(Combo4, Combo3);
}

void statistiche_vendite::STAMPA_tipologia_vendite(qint64 id)
{
    stampa_analisi(Analisi::VenditePerTipologia, true, id, true);
}

void statistiche_vendite::stampa_acquisti_tipologia(qint64 id)
{
    stampa_analisi(Analisi::AcquistiPerTipologia, false, id);
}

void statistiche_vendite::stampa_articoli()
{
    // Neither a reset nor a title: the title of an earlier analysis stays on the control.
    stampa(query_singolo_prodotto(filtro()), QStringLiteral("singolo_prodotto.rpt"));
}

} // namespace statistics
