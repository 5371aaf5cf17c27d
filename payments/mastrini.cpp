/*
 * Shows a party's ledger card for customers or suppliers: FinestraMastro holds the filters, the
 * list and the DARE, AVERE and SALDO totals, and the two subclasses add their party picker, call
 * componi and then load parties, document kinds and the first card. aggiorna rebuilds the card in
 * the background with payments::carica_mastro, reads the totals there, and on return loads the
 * list from query_lista_mastro and shows the totals. The VistaDiLavoro watches the card's rows,
 * clearing list and totals when they go and deciding whether a print may start. The filter is the
 * dates in Text1 and TEXT2, the kind picked in Combo2 and the party picked.
 */
#include "payments/mastrini.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "app/vista_di_lavoro.h"
#include "documents/modello_documenti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

FinestraMastro::FinestraMastro(Direzione d, QWidget *parent)
    : QWidget(parent)
    , direzione(d)
{
    // The two date boxes stay at most 110 pixels wide.
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    TEXT2 = nuova_casella(this, QStringLiteral("TEXT2"));
    for (QLineEdit *data : {Text1, TEXT2})
        data->setMaximumWidth(110);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Combo2->setMinimumContentsLength(10);

    // Each row of the card is formatted by riga_mastro; the list only reads, so nothing can be
    // selected.
    righe = new ModelloDocumenti(&riga_mastro, this);
    List1 = crea_lista_documenti(righe, QStringLiteral("List1"), this);
    List1->setFont(carattere_fisso());
    List1->setSelectionMode(QAbstractItemView::NoSelection);

    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    for (QLineEdit *t : {Text3, Text4, Text5})
        sola_lettura(t);
    // Two background runners: one rebuilds the card, the other prints, and componi shows their
    // indicators side by side.
    calcolo_di_fondo = new app::CalcoloDiFondo(this);
    stampa_di_fondo = new app::CalcoloDiFondo(this);
    // The card's list and totals are its rows: gone, they all go.
    vista = new app::VistaDiLavoro(
        this, [d] { return QList{righe_scheda(d)}; },
        [this] {
            righe->clear();
            for (QLineEdit *t : {Text3, Text4, Text5})
                t->clear();
        });
    vista->segui(calcolo_di_fondo);
    vista->segui(stampa_di_fondo);
    // When the model loses its rows, the view checks again whether the card still stands.
    connect(righe, &ModelloRighe::righe_perse, vista, &app::VistaDiLavoro::in_vista);

    // The kind is set only when the user picks a row, with the value carica_tipi_nero stored in
    // it.
    connect(Combo2, &QComboBox::activated, this, [this](int i) { mov_cassa_filtro = Combo2->itemData(i).toInt(); });
}

// Lays out the window around the subclass's `parti`, placed between the filter row and the list;
// the layout is installed on the window, so a subclass calls this once, in its constructor.
void FinestraMastro::componi(const QString &intestazione, const QString &etichetta_classe, QLayout *parti)
{
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("VISUALIZZA"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("STAMPA"));

    auto *scelta = new QHBoxLayout;
    scelta->addWidget(new QLabel(QStringLiteral("DAL"), this));
    scelta->addWidget(Text1);
    scelta->addWidget(new QLabel(QStringLiteral("AL"), this));
    scelta->addWidget(TEXT2);
    // An empty caption adds no label before the kind combo, as for suppliers.
    if (!etichetta_classe.isEmpty())
        scelta->addWidget(new QLabel(etichetta_classe, this));
    scelta->addWidget(Combo2);
    scelta->addWidget(Command1);
    scelta->addWidget(Command2);
    scelta->addStretch();

    auto *totali = new QHBoxLayout;
    totali->addStretch();
    totali->addWidget(new QLabel(QStringLiteral("DARE"), this));
    totali->addWidget(Text3);
    totali->addWidget(new QLabel(QStringLiteral("AVERE"), this));
    totali->addWidget(Text4);
    totali->addWidget(new QLabel(QStringLiteral("SALDO"), this));
    totali->addWidget(Text5);

    auto *v = new QVBoxLayout(this);
    v->addWidget(nuovo_titolo(this, intestazione));
    v->addLayout(scelta);
    v->addLayout(parti);
    v->addWidget(List1, 1);
    auto *avanzamento = new QHBoxLayout;
    avanzamento->addWidget(calcolo_di_fondo->indicatore());
    avanzamento->addWidget(stampa_di_fondo->indicatore());
    v->addLayout(avanzamento);
    v->addLayout(totali);

    connect(Command1, &QPushButton::clicked, this, &FinestraMastro::aggiorna);
    connect(Command2, &QPushButton::clicked, this, &FinestraMastro::stampa_mastro);
}

// Invoices carry 1 and orders 2; index -1 leaves no kind shown until the user picks one.
void FinestraMastro::carica_tipi_nero()
{
    Combo2->clear();
    Combo2->addItem(QStringLiteral("fatture"), 1);
    Combo2->addItem(QStringLiteral("ordini"), 2);
    Combo2->setCurrentIndex(-1);
}

// The fields go in FiltroMastro's order: kind, from date, to date, party.
FiltroMastro FinestraMastro::filtro() const
{
    return {mov_cassa_filtro, Text1->text(), TEXT2->text(), id_cliente_filtro};
}

namespace {

// What the background rebuild hands back to the window: success, the error text, and the totals
// read after a success.
struct Scheda
{
    bool ok = false;
    QString errore;
    TotaliMastro totali;
};

} // namespace

void FinestraMastro::carica_mastro()
{
    // Direction and filter are copied now, so the background work reads no widget.
    const Direzione d = direzione;
    const FiltroMastro f = filtro();
    // The old list and totals go before the run starts, so old figures never stand beside a new
    // card.
    righe->clear();
    for (QLineEdit *t : {Text3, Text4, Text5})
        t->clear();
    calcolo_di_fondo->avvia<Scheda>(
        QStringLiteral("Elaborazione del mastrino in corso..."),
        [d, f] {
            Scheda s;
            const dati::Esito e = payments::carica_mastro(d, f);
            s.ok = e.riuscito;
            s.errore = e.errore;
            // Totals are read only after a successful rebuild.
            if (s.ok)
                s.totali = totali_mastro(d);
            return s;
        },
        [this](const Scheda &s) {
            if (!s.ok) {
                mostra_messaggio(s.errore);
                return;
            }
            // The list first: a card whose rows cannot be read, or went meanwhile, shows no totals
            // either.
            carica_lista();
            if (vista->in_vista())
                mostra_saldi(s.totali);
        },
        [d] { return pulisci_mastro(d); });
}

void FinestraMastro::aggiorna_saldi()
{
    mostra_saldi(totali_mastro(direzione));
}

void FinestraMastro::mostra_saldi(const TotaliMastro &t)
{
    // The running balance is written with the rows by the rebuild; here only the totals.
    if (t.righe == 0) {
        Text3->clear();
        Text4->clear();
        Text5->setText(QStringLiteral("0"));
        return;
    }
    Text3->setText(numero_testo(t.dare));
    Text4->setText(numero_testo(t.avere));
    Text5->setText(numero_testo(t.saldo()));
}

void FinestraMastro::carica_lista()
{
    const app::QuerySql q = query_lista_mastro(direzione);
    // The view's perche is passed to the model as the reason to report when the rows cannot be
    // read.
    righe->carica(q.sql, q.valori, [this] { return vista->perche(); });
}

void FinestraMastro::aggiorna()
{
    carica_mastro();
}

// Picking a party sets the filter and rebuilds the card at once.
void FinestraMastro::scegli_cliente(qint64 id_cliente)
{
    id_cliente_filtro = id_cliente;
    aggiorna();
}

void FinestraMastro::stampa_mastro()
{
    // The rows the last rebuild of this window left, as the boxes now select them: none when it
    // failed, and then the print says why.
    if (!vista->stampabile())
        return;
    // The print query follows the direction and the boxes as they stand now.
    const StampaMastro s = payments::stampa_mastro(direzione, filtro());
    CrystalReport1.imposta_query(s.sql, s.valori);
    CrystalReport1.imposta_titolo(s.titolo);
    // The same report file serves both directions.
    CrystalReport1.imposta_file(QStringLiteral("MASTRO_FORNITORI.rpt"));
    CrystalReport1.stampa(*stampa_di_fondo);
}

// ---- customers ----

Mastrini_clienti::Mastrini_clienti(QWidget *parent)
    : FinestraMastro(Direzione::Clienti, parent)
{
    setWindowTitle(QStringLiteral("Mastrin"));
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    // The party list is at most 180 pixels high, leaving the height to the card.
    List2->setMaximumHeight(180);

    auto *parti = new QVBoxLayout;
    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Ricerca Cliente"), this));
    ricerca->addWidget(Text6, 1);
    parti->addLayout(ricerca);
    parti->addWidget(List2);
    componi(QStringLiteral("Mastrini Clienti"), QStringLiteral("Tipo documento"), parti);

    al_click(List2, this, [this](qint64 id) { scegli_cliente(id); });
    // The search looks in the names of every kind of party, not only customers.
    connect(Text6, &QLineEdit::textChanged, this, [this](const QString &t) { carica_clienti(t); });

    // At start no search is given, so the list holds the parties with tipo_cf 1.
    carica_clienti();
    carica_tipi_nero();
    aggiorna();
}

void Mastrini_clienti::carica_clienti(const std::optional<QString> &ricerca)
{
    // Never the parties of the search before.
    app::SvuotaSeInterrotta guardia{List2};
    // Once the box has been typed in, even emptied, the LIKE branch runs and not the tipo_cf one;
    // the pattern is escaped with LIKE_ESCAPE and bound.
    if (ricerca)
        riempi_lista(List2, righe_combo_parti(QStringLiteral("clienti.ragione_sociale") + QLatin1String(LIKE_ESCAPE),
                                              {modello_like(*ricerca)}));
    else
        riempi_lista(List2, righe_combo_parti(QStringLiteral("clienti.tipo_cf = ?"), {1}));
}

// ---- suppliers ----

mastrini::mastrini(QWidget *parent)
    : FinestraMastro(Direzione::Fornitori, parent)
{
    setWindowTitle(QStringLiteral("Mastrini Fornitori"));
    // A fixed font keeps the padded name, address and town columns lined up.
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo1->setFont(carattere_fisso());
    // Name, address and town: 30 + 1 + 25 + 1 + 20 characters.
    combo_lunga(Combo1, 77);

    auto *parti = new QHBoxLayout;
    parti->addWidget(Combo1, 1);
    componi(QStringLiteral("Mastrini Fornitori"), QString(), parti);

    connect(Combo1, &QComboBox::activated, this, [this](int i) { scegli_cliente(Combo1->itemData(i).toLongLong()); });

    carica_clienti();
    carica_tipi_nero();
    aggiorna();
}

void mastrini::carica_clienti()
{
    // Suppliers are the parties with tipo_cf 2.
    riempi_combo(Combo1, righe_combo_parti(QStringLiteral("clienti.tipo_cf = ?"), {2}));
}

} // namespace payments
