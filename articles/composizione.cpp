/*
 * The kit window: the constructor builds the boxes, lists and buttons and wires their signals, and
 * the first show runs carica() once to fill the piece list, the kit's component list, the category
 * combo and the heading. Typing in the code, brand or model box reloads the piece list filtered on
 * that column alone. Clicking a piece records it as id_articolo_corrente and puts the quantity
 * back to 0. "inserisci" links that piece to id_articolo_master with the box's quantity, and
 * "Elimina" removes the link last clicked in List2. Both buttons stay disabled when the kit
 * already appears on stored document lines.
 */
#include "articles/composizione.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/dati_composizione.h"
#include "articles/elenchi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// carica_pezzi reads the columns by position (0 id, 1 code, 2 brand, 3 model, 4 category), so
// their order here must not change. The inner join lists only pieces whose category exists.
const QString SELEZIONE_PEZZI =
    QStringLiteral("select pezzi.id_articolo, pezzi.codice_articolo, pezzi.marca, pezzi.modello, tipologie.nome"
                   " from tipologie join pezzi on tipologie.id_tipologia = pezzi.tipologia");
// The leading space lets it follow either the bare select or a where clause. The id comes last, so
// pieces that tie on every other column still keep a fixed order.
const QString ORDINE_PEZZI =
    QStringLiteral(" order by tipologie.nome, pezzi.codice_articolo, pezzi.marca, pezzi.modello, pezzi.id_articolo");
} // namespace

composizione::composizione(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("composizione"));
    setWindowTitle(QStringLiteral("Form2"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    // The heading is half as large again, in integer points: 10 becomes 15, and 11 becomes 16.
    QFont grande = Text2->font();
    grande.setPointSize(grande.pointSize() * 3 / 2);
    grande.setBold(true);
    Text2->setFont(grande);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    marca = new QLabel(this);
    marca->setObjectName(QStringLiteral("marca"));
    Text10 = nuova_casella(this, QStringLiteral("Text10"));
    Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Tutti i pezzi"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("inserisci"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Tutti"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Elimina"));
    Esci = nuovo_pulsante(this, QStringLiteral("Esci"), QStringLiteral("ESCI"));

    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Tipologia"), this));
    ricerca->addWidget(Combo2, 1);
    ricerca->addWidget(new QLabel(QStringLiteral("Codice Articolo"), this));
    ricerca->addWidget(Text8, 1);
    ricerca->addWidget(new QLabel(QStringLiteral("Marca"), this));
    ricerca->addWidget(Text4, 1);
    ricerca->addWidget(marca);
    ricerca->addWidget(new QLabel(QStringLiteral("Modello"), this));
    ricerca->addWidget(Text10, 1);
    ricerca->addWidget(Command8);
    auto *quantita = new QHBoxLayout;
    quantita->addWidget(Text1);
    quantita->addWidget(Command1);
    quantita->addStretch();
    auto *componenti = new QHBoxLayout;
    componenti->addStretch();
    componenti->addWidget(Command4);
    componenti->addWidget(Command2);
    componenti->addWidget(Esci);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(Text2);
    tutto->addLayout(ricerca);
    tutto->addWidget(List1, 1);
    tutto->addLayout(quantita);
    tutto->addWidget(List2, 1);
    tutto->addLayout(componenti);

    // reset() also sets id_relazione back to -1, so after a piece is clicked "Elimina" does
    // nothing until a component row is clicked again.
    al_click(List1, this, [this](qint64 id) {
        id_articolo_corrente = id;
        reset();
    });
    // The id handed back is the row key that carica_componenti gives each row: componenti.id_rel.
    al_click(List2, this, [this](qint64 id) { id_relazione = id; });
    // Each keystroke runs a new query on this column only; the text in the other two search boxes
    // is ignored.
    connect(Text8, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_pezzi("codice_articolo", t); });
    connect(Text4, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_pezzi("marca", t); });
    connect(Text10, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_pezzi("modello", t); });
    // The same full list that carica_pezzi builds when called with no arguments.
    connect(Command8, &QPushButton::clicked, this, [this] { carica_pezzi(SELEZIONE_PEZZI + ORDINE_PEZZI); });
    connect(Command1, &QPushButton::clicked, this, [this] {
        // The number read here is passed on but ignored; the quantity stored is the one
        // componente() reads from Text1 again.
        inserisci_relazione(id_articolo_corrente, static_cast<qint64>(leggi_numero(Text1->text()).value_or(0)));
        // The component list is reloaded whatever the write's outcome.
        carica_componenti();
    });
    connect(Command2, &QPushButton::clicked, this, &composizione::elimina_relazione);
    connect(Command4, &QPushButton::clicked, this, &composizione::carica_componenti);
    connect(Esci, &QPushButton::clicked, this, &QWidget::close);
}

void composizione::showEvent(QShowEvent *evento)
{
    // carica runs before the base class shows the window, and caricata makes every show after the
    // first do nothing.
    carica();
    QWidget::showEvent(evento);
}

void composizione::carica()
{
    if (caricata)
        return;
    // The flag is set before anything is read, so a load that stops partway is not tried again on
    // a later show.
    caricata = true;
    // Nothing read in part, and a kit that could not be checked is not changed.
    app::SvuotaSeInterrotta guardia([this] {
        List1->clear();
        List2->clear();
        Combo2->clear();
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    });
    // A kit already on stored document lines keeps its composition.
    if (valore_singolo(QStringLiteral("select 1 from elementi_fatturati where id_articolo = ? limit 1"),
                       {id_articolo_master})
            .isValid()) {
        Command1->setEnabled(false);
        Command2->setEnabled(false);
    }
    // quantity box goes back to 0 last, after the lists, categories and heading are in place.
    carica_pezzi();
    carica_componenti();
    carica_tipologie();
    mostra_articolo(id_articolo_master);
    reset();
}

void composizione::cerca_pezzi(const char *colonna_ricerca, QString testo_cercato)
{
    // The column name always comes from a literal in the constructor, and the typed text travels
    // only as the bound value. Apostrophes are dropped first, so "O'Neil" searches for "ONeil".
    testo_cercato.remove(QLatin1Char('\''));
    carica_pezzi(SELEZIONE_PEZZI + QStringLiteral(" where pezzi.") + QLatin1String(colonna_ricerca) +
                     QLatin1String(LIKE_ESCAPE) + ORDINE_PEZZI,
                 {modello_like(testo_cercato, false)});
}

void composizione::carica_pezzi(const QString &query, const QVariantList &valori)
{
    app::SvuotaSeInterrotta guardia{List1};
    // With an empty query, `valori` is not used.
    dati::Istruzione q = query.isEmpty() ? esegui(SELEZIONE_PEZZI + ORDINE_PEZZI) : esegui(query, valori);
    RigheLista righe;
    // Each row shows category, id, code, brand and model in fixed widths. Its key is id_articolo,
    // which al_click hands to the List1 handler.
    while (q.next())
        righe.aggiungi(colonna(q.value(4), 25) + QLatin1Char(' ') + colonna(q.value(0), 5) + QLatin1Char(' ') +
                           colonna(q.value(1), 15) + QLatin1Char(' ') + colonna(q.value(2), 30) + QLatin1Char(' ') +
                           colonna(q.value(3), 30) + QLatin1Char(' '),
                       q.value(0).toLongLong());
    riempi_lista(List1, righe);
}

void composizione::carica_componenti()
{
    app::SvuotaSeInterrotta guardia{List2};
    // Inner joins hide any component whose piece or category row is missing. Column 4 is always
    // id_articolo_master, because the where clause filters on it.
    dati::Istruzione q =
        esegui(QStringLiteral("select componenti.id_rel, pezzi.unita_misura, componenti.quantita, tipologie.nome,"
                              " componenti.id_articolo, pezzi.codice_articolo, pezzi.marca, pezzi.modello"
                              " from tipologie join pezzi on tipologie.id_tipologia = pezzi.tipologia"
                              " join componenti on componenti.id_componente = pezzi.id_articolo"
                              " where componenti.id_articolo = ?"
                              " order by tipologie.nome, pezzi.codice_articolo, pezzi.marca, pezzi.modello,"
                              " componenti.id_rel"),
               {id_articolo_master});
    RigheLista righe;
    while (q.next())
        righe.aggiungi(colonna(q.value(1), 5) + QLatin1Char(' ') + colonna(testo_numero(q.value(2)), 15) +
                           QLatin1Char(' ') + colonna(q.value(3), 25) + QLatin1Char(' ') + colonna(q.value(4), 5) +
                           QLatin1Char(' ') + colonna(q.value(5), 15) + QLatin1Char(' ') + colonna(q.value(6), 30) +
                           QLatin1Char(' ') + colonna(q.value(7), 30) + QLatin1Char(' '),
                       q.value(0).toLongLong());
    riempi_lista(List2, righe);
}

void composizione::carica_tipologie()
{
    // Cleared first, so a second call does not add the categories twice. Names are shown in
    // capitals, each keeping its id as item data, and index -1 leaves nothing selected.
    Combo2->clear();
    app::SvuotaSeInterrotta guardia{Combo2};
    dati::Istruzione q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"));
    while (q.next())
        Combo2->addItem(testo(q.value(1)).toUpper(), q.value(0));
    Combo2->setCurrentIndex(-1);
}

void composizione::mostra_articolo(qint64 id)
{
    dati::Istruzione q = esegui(QStringLiteral("select id_articolo, codice_articolo, marca, modello from articoli"
                                               " where id_articolo = ?"),
                                {id});
    // When no article has this id, the heading and brand label keep what they held.
    if (!q.next())
        return;
    id_articolo_selezionato = q.value(0).toLongLong();
    marca->setText(testo(q.value(2)));
    Text2->setText(testo(q.value(0)) + QLatin1Char(' ') + testo(q.value(1)) + QLatin1Char(' ') + testo(q.value(2)) +
                   QLatin1Char(' ') + testo(q.value(3)) + QLatin1Char(' '));
}

catalogo::Componente composizione::componente(qint64 id_componente) const
{
    // The quantity is taken from the box text as typed, so a fraction such as 2.5 stays 2.5.
    return {id_articolo_master, id_componente, numero_letto(Text1->text())};
}

void composizione::inserisci_relazione(qint64 id_componente, qint64 quantita)
{
    Q_UNUSED(quantita); // the stored quantity is the box's, fraction included
    scritto(catalogo::inserisci_componente(componente(id_componente)));
}

void composizione::elimina_relazione()
{
    // -1, set by reset(), means no component row has been clicked since the last piece click or
    // load.
    if (id_relazione <= 0)
        return;
    // The list is reloaded only when scritto reports a write.
    if (scritto(catalogo::elimina_componente(id_relazione)))
        carica_componenti();
}

void composizione::reset()
{
    id_relazione = -1;
    // The quantity box goes back to 0 on load and after each piece click.
    Text1->setText(QStringLiteral("0"));
}
