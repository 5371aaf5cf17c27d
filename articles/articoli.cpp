/*
 * Builds the article register window: a search row on top, the article list with its count on the
 * left, and the edit panel with its buttons on the right. The constructor builds the widgets,
 * connects them, loads categories, articles and units, then resets the panel. Clicking a list row
 * resets the panel and loads that article through `aggiorna`, which locks the identity fields of
 * an article already moved in stock. The chosen article, category and stock option live in member
 * fields, not in the combos. Insert, modify, delete and duplicate go through `catalogo`; on
 * success a search runs so that the list shows the written article.
 */
#include "articles/articoli.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/dati_articoli.h"
#include "articles/elenchi.h"
#include "articles/zoom_articoli.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Every list of this window: the articles with their category, whose row is required.
const QString SELEZIONE = QStringLiteral(
    "select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello, tipologie.nome"
    " from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia");
// The id comes last, so rows that are equal in every other column still come in a fixed order.
const QString ORDINE = QStringLiteral(
    " order by tipologie.nome, articoli.codice_articolo, articoli.marca, articoli.modello, articoli.id_articolo");

// The longest code a user types here.
constexpr int LUNGHEZZA_CODICE = 20;

// Both the text of Combo3's first item and the text `aggiorna` writes when the stored option is 1.
const QString MOVIMENTA = QStringLiteral("Movimenta il magazzino");

} // namespace

articoli::articoli(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("articoli"));
    setWindowTitle(QStringLiteral("Articoli"));
    // `collega` connects to the widgets that `costruisci` creates, so it must run after it.
    costruisci();
    collega();
    // Load.
    carica_tipologie();
    carica_articoli();
    carica_combo_unita_misura();
    // Last, because `reset` writes the markup boxes, whose calculators `collega` has already
    // connected.
    reset();
}

void articoli::costruisci()
{
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Text10 = nuova_casella(this, QStringLiteral("Text10"));
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Tutti gli Articoli"));
    Text9 = nuova_casella(this, QStringLiteral("Text9"));
    // Hidden: `modifica` writes the article id into it to run the id search.
    Text9->setVisible(false);
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List1->setUniformItemSizes(true);
    Text14 = nuova_casella(this, QStringLiteral("Text14"));
    sola_lettura(Text14);
    Text14->setAlignment(Qt::AlignRight);

    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Aggiorna"));
    Text7 = nuova_casella(this, QStringLiteral("Text7"));
    Text7->setMaxLength(LUNGHEZZA_CODICE);
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text6 = nuova_casella_righe(this, QStringLiteral("Text6"));
    Text2 = nuova_casella_righe(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text11 = nuova_casella(this, QStringLiteral("Text11"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    Text16 = nuova_casella(this, QStringLiteral("Text16"));
    Text18 = nuova_casella(this, QStringLiteral("Text18"));
    Text15 = nuova_casella(this, QStringLiteral("Text15"));
    Text17 = nuova_casella(this, QStringLiteral("Text17"));
    Text19 = nuova_casella(this, QStringLiteral("Text19"));
    Combo4 = nuova_combo(this, QStringLiteral("Combo4"), TipoCombo::scrivibile);
    Text13 = nuova_casella(this, QStringLiteral("Text13"));
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::scrivibile);
    // The item data, 1 or 0, is what the Combo3 handler stores in `scelta_magazzino`.
    Combo3->addItem(MOVIMENTA, 1);
    Combo3->addItem(QStringLiteral("Non movimenta il magazzino"), 0);
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));

    Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Nuovo"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica Articolo"));
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Duplica"));
    Command10 = nuovo_pulsante(this, QStringLiteral("Command10"), QStringLiteral("Elimina"));
    Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Listino con Prezzi"));

    auto *ricerca = new QHBoxLayout;
    const auto etichetta = [this](const QString &t) { return new QLabel(t, this); };
    ricerca->addWidget(etichetta(QStringLiteral("Tipologia")));
    ricerca->addWidget(Combo2, 2);
    ricerca->addWidget(etichetta(QStringLiteral("Codice Articolo")));
    ricerca->addWidget(Text8, 1);
    ricerca->addWidget(etichetta(QStringLiteral("Marca")));
    ricerca->addWidget(Text4, 1);
    ricerca->addWidget(etichetta(QStringLiteral("Modello")));
    ricerca->addWidget(Text10, 1);
    ricerca->addWidget(etichetta(QStringLiteral("Full Text")));
    ricerca->addWidget(Text5, 1);
    ricerca->addWidget(Command8);
    ricerca->addWidget(Text9);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(List1, 1);
    auto *sotto = new QHBoxLayout;
    sotto->addStretch();
    sotto->addWidget(Text14);
    sinistra->addLayout(sotto);
    auto *sotto2 = new QHBoxLayout;
    sotto2->addStretch();
    sotto2->addWidget(Command5);
    sinistra->addLayout(sotto2);

    auto *pannello = new QFormLayout;
    auto *riga_tipologia = new QHBoxLayout;
    riga_tipologia->addWidget(Combo1, 1);
    riga_tipologia->addWidget(Command6);
    pannello->addRow(QStringLiteral("Tipologia"), riga_tipologia);
    pannello->addRow(QStringLiteral("Codice articolo"), Text7);
    pannello->addRow(QStringLiteral("Marca"), Text1);
    pannello->addRow(QStringLiteral("Modello"), Text6);
    pannello->addRow(QStringLiteral("Descrizione"), Text2);
    pannello->addRow(QStringLiteral("Prezzo Acquisto"), Text3);
    pannello->addRow(QStringLiteral("Prezzo "), Text11);
    auto *ricarichi = new QHBoxLayout;
    ricarichi->addWidget(Text12);
    ricarichi->addWidget(Text16);
    ricarichi->addWidget(Text18);
    pannello->addRow(QStringLiteral("Ricarico in %"), ricarichi);
    auto *listini = new QHBoxLayout;
    listini->addWidget(Text15);
    listini->addWidget(Text17);
    listini->addWidget(Text19);
    pannello->addRow(QStringLiteral("Prezzo listino 1-2-3"), listini);
    pannello->addRow(QStringLiteral("Unità Misura"), Combo4);
    pannello->addRow(QStringLiteral("Aliquota IVA"), Text13);
    pannello->addRow(QStringLiteral("Magazzino"), Combo3);

    auto *bottoni = new QVBoxLayout;
    for (QPushButton *b : {Command7, Command2, Command3, Command1, Command10})
        bottoni->addWidget(b);
    bottoni->addStretch();

    auto *destra = new QGridLayout;
    destra->addLayout(pannello, 0, 0);
    destra->addLayout(bottoni, 0, 1);
    // Label8 spans both columns below the panel and the buttons; the stretch on row 2 keeps both
    // at the top.
    destra->addWidget(Label8, 1, 0, 1, 2);
    destra->setRowStretch(2, 1);

    auto *corpo = new QHBoxLayout;
    // The list takes three parts of the width and the panel two.
    corpo->addLayout(sinistra, 3);
    corpo->addLayout(destra, 2);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(ricerca);
    tutto->addLayout(corpo, 1);
}

void articoli::collega()
{
    al_click(List1, this, [this](qint64 id) {
        // `reset` sets `id_articolo` to -1, so the clicked id must be stored after it.
        reset();
        id_articolo = id;
        aggiorna();
    });
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        // Only an item the user picks changes the category; text typed into this writable combo
        // leaves `id_tipologia` unchanged.
        if (i >= 0)
            id_tipologia = Combo1->itemData(i).toLongLong();
    });
    connect(Combo3, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            scelta_magazzino = Combo3->itemData(i).toInt();
    });
    connect(Command6, &QPushButton::clicked, this, &articoli::carica_tipologie);
    connect(Command7, &QPushButton::clicked, this, [this] {
        reset();
        sblocca_articolo();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        dati::Istruzione q =
            esegui(QStringLiteral("select codice_articolo, marca, modello from articoli where id_articolo = ?"),
                   {id_articolo});
        // No row, as with id -1 or an article deleted meanwhile: nothing is asked or written.
        if (!q.next())
            return;
        const QString domanda = QStringLiteral("Sei sicuro di voler MODIFICARE l'articolo: ") + QStringLiteral("\r\n") +
                                QStringLiteral("CODICE:  ") + testo(q.value(0)) + QStringLiteral("\r\n") +
                                QStringLiteral("MARCA:   ") + testo(q.value(1)) + QStringLiteral("\r\n") +
                                QStringLiteral("MODELLO: ") + testo(q.value(2)) + QStringLiteral("?");
        // The statement is finished before the modal question, so that it is not left open while
        // the user answers.
        q.finish();
        if (!piattaforma::domanda_si_no(domanda, titolo_programma, piattaforma::Icona::Nessuna))
            return;
        modifica();
    });
    connect(Command3, &QPushButton::clicked, this, &articoli::inserisci);
    connect(Command1, &QPushButton::clicked, this, [this] {
        // Only with an article loaded: `reset` leaves -1.
        if (id_articolo > 0)
            duplica_articolo(id_articolo);
    });
    connect(Command10, &QPushButton::clicked, this, &articoli::elimina);
    // The picker hands its article to the business editor, whichever editor opened it before.
    connect(Command5, &QPushButton::clicked, this, [] {
        if (auto *w = apri<zoom_articoli>(QStringLiteral("zoom_articoli")))
            w->imposta_editore(nullptr);
    });
    connect(Command8, &QPushButton::clicked, this, [this] { carica_articoli(); });

    // Searches run on every change of their box.
    connect(Combo2, &QComboBox::activated, this, [this](int i) {
        // Binds the id stored as the item's data, not the shown name.
        if (i >= 0)
            cerca(QStringLiteral("tipologie.id_tipologia = ?"), {Combo2->itemData(i)});
    });
    connect(Text8, &QLineEdit::textChanged, this, [this](QString t) {
        // Apostrophes are dropped only from the code search, before the pattern is built.
        t.remove(QLatin1Char('\''));
        cerca(QStringLiteral("articoli.codice_articolo") + QLatin1String(LIKE_ESCAPE), {modello_like(t, false)});
    });
    connect(Text4, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral("articoli.marca") + QLatin1String(LIKE_ESCAPE), {modello_like(t, false)});
    });
    // Both the model box and the full-text box search the model column, with `true` as the
    // pattern's second argument, and order by category and id.
    const auto per_modello = [this](const QString &t) {
        carica_articoli(SELEZIONE + QStringLiteral(" where articoli.modello") + QLatin1String(LIKE_ESCAPE) +
                            QStringLiteral(" order by tipologie.nome, articoli.id_articolo"),
                        {modello_like(t, true)});
    };
    connect(Text10, &QLineEdit::textChanged, this, per_modello);
    connect(Text5, &QLineEdit::textChanged, this, per_modello);
    connect(Text9, &QLineEdit::textChanged, this, &articoli::cerca_per_id);

    // Markup calculators.
    connect(Text12, &QLineEdit::textChanged, this, [this] { calcola_listino(Text12, Text15, 1); });
    // Each markup box recomputes its own list price from the selling price in Text11.
    connect(Text16, &QLineEdit::textChanged, this, [this] { calcola_listino(Text16, Text17, 2); });
    connect(Text18, &QLineEdit::textChanged, this, [this] { calcola_listino(Text18, Text19, 3); });
}

void articoli::cerca(const QString &condizione, const QVariantList &valori)
{
    // `condizione` is a SQL fragment with `?` placeholders; `valori` binds them in order.
    carica_articoli(SELEZIONE + QStringLiteral(" where ") + condizione + ORDINE, valori);
}

void articoli::cerca_per_id(const QString &t)
{
    // The cast lets the same LIKE pattern used for text match the numeric id.
    cerca(QStringLiteral("cast(articoli.id_articolo as text)") + QLatin1String(LIKE_ESCAPE), {modello_like(t, false)});
}

void articoli::carica_articoli(const QString &query, const QVariantList &valori)
{
    // Never the rows of the search before.
    app::SvuotaSeInterrotta guardia{List1, Text14};
    dati::Istruzione q = query.isEmpty() ? esegui(SELEZIONE + ORDINE) : esegui(query, valori);
    // Columns by name, looked up once: the searches give them in different orders.
    const dati::Riga &r = q.riga();
    const int c_nome = r.indice(u"nome"), c_id = r.indice(u"id_articolo"), c_codice = r.indice(u"codice_articolo"),
              c_marca = r.indice(u"marca"), c_modello = r.indice(u"modello");
    RigheLista righe;
    while (q.next()) {
        // Fields in the order category, id, code, brand, model, passed to `colonna` with widths
        // 25, 5, 15, 30 and 30 and separated by spaces.
        const QString riga = colonna(q.value(c_nome), 25) + QLatin1Char(' ') + colonna(q.value(c_id), 5) +
                             QLatin1Char(' ') + colonna(q.value(c_codice), 15) + QLatin1Char(' ') +
                             colonna(q.value(c_marca), 30) + QLatin1Char(' ') + colonna(q.value(c_modello), 30) +
                             QLatin1Char(' ');
        // The article id travels with each row; the click handler receives it.
        righe.aggiungi(riga, q.value(c_id).toLongLong());
    }
    riempi_lista(List1, righe);
    Text14->setText(QStringLiteral("totale articoli ") +
                    (righe.testi.isEmpty() ? QString() : QString::number(righe.testi.size())));
}

void articoli::carica_tipologie()
{
    Combo1->clear();
    Combo2->clear();
    // The boxes are emptied first; the guard then covers the filling.
    app::SvuotaSeInterrotta guardia{Combo1, Combo2};
    dati::Istruzione q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"));
    while (q.next()) {
        // Both combos get the same upper-case names with the category id as data.
        const QString nome = testo(q.value(1)).toUpper();
        Combo1->addItem(nome, q.value(0));
        Combo2->addItem(nome, q.value(0));
    }
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    // Setting the index does not emit `activated`, so no category search runs.
    Combo2->setCurrentIndex(-1);
}

void articoli::carica_combo_unita_misura()
{
    Combo4->clear();
    Combo4->addItems({QStringLiteral("Pz"), QStringLiteral("Kg"), QStringLiteral("Mt"), QStringLiteral("N."),
                      QStringLiteral("ORE"), QStringLiteral("A Corpo")});
    Combo4->setCurrentIndex(-1);
}

void articoli::calcola_listino(QLineEdit *ricarico, QLineEdit *listino, int numero_listino)
{
    const auto v = leggi_numero(Text11->text());
    const auto r = leggi_numero(ricarico->text());
    // List price = selling + selling × markup / 100; for example, a price of 100 with a markup of
    // 20 gives 120. When either value is unreadable, list 1 shows "0" and lists 2 and 3 stay
    // empty.
    if (v && r)
        listino->setText(numero_testo(*v + *v * *r / 100));
    else
        listino->setText(numero_listino == 1 ? QStringLiteral("0") : QString());
}

void articoli::reset()
{
    // The order matters: each markup box runs its calculator, and the explicit values after it
    // leave every markup and list price at "0".
    scelta_magazzino = -1;
    id_articolo = -1;
    Combo3->setCurrentIndex(-1);
    Combo3->setEditText(QString());
    id_tipologia = 0;
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    // Trace: clearing Text12 runs calculator 1, and Text15 gets "0". Text16 "0" with Text11 empty
    // runs calculator 2, and Text17 empties until it is set to "0" below. Text12 "0" at the end
    // leaves Text15 "0".
    Text12->clear();
    Text11->clear();
    Text1->clear();
    Text2->clear();
    Text3->setText(QStringLiteral("0"));
    Text6->clear();
    Text16->setText(QStringLiteral("0"));
    Text17->setText(QStringLiteral("0"));
    Text18->setText(QStringLiteral("0"));
    Text19->setText(QStringLiteral("0"));
    Text7->clear();
    // Restores the limit that `aggiorna` may have raised for a longer stored code.
    Text7->setMaxLength(LUNGHEZZA_CODICE);
    Text15->setText(QStringLiteral("0"));
    Combo4->setCurrentIndex(-1);
    Combo4->setEditText(QString());
    Text13->setText(QStringLiteral("0"));
    Text12->setText(QStringLiteral("0"));
}

void articoli::aggiorna()
{
    Label8->clear();
    // Unlocks first, so that the lock of the previous article never stays on one that was not
    // moved.
    sblocca_articolo();
    // Never a part of the article in the boxes, nor one whose lock could not be read: a change
    // would write it back.
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    dati::Istruzione q =
        esegui(QStringLiteral("select articoli.tipologia, tipologie.nome, articoli.marca, articoli.modello,"
                              " articoli.descrizione, articoli.prezzo_listino, articoli.codice_articolo,"
                              " articoli.unita_misura, articoli.prezzo_vendita, articoli.aliquota_articolo,"
                              " articoli.mov_magazzino, articoli.prezzo_listino_1, articoli.prezzo_listino_2,"
                              " articoli.prezzo_listino_3"
                              " from articoli join tipologie on articoli.tipologia = tipologie.id_tipologia"
                              " where articoli.id_articolo = ?"),
               {id_articolo});
    if (!q.next())
        return;
    // The category id comes from the stored row; Combo1 only shows its name as text, its index
    // staying as `reset` left it.
    id_tipologia = q.value(0).toLongLong();
    Combo1->setEditText(testo(q.value(1)));
    Text1->setText(testo(q.value(2)));
    Text6->setPlainText(testo(q.value(3)));
    Text2->setPlainText(testo(q.value(4)));
    Text3->setText(testo_numero(q.value(5)));
    // A longer code stored by another window is shown whole, so that saving cannot cut it.
    const QString codice = testo(q.value(6));
    Text7->setMaxLength(std::max<int>(LUNGHEZZA_CODICE, static_cast<int>(codice.size())));
    Text7->setText(codice);
    // The stored unit is shown upper-case as edit text, not as a chosen item.
    Combo4->setEditText(testo(q.value(7)).toUpper());
    Text11->setText(testo_numero(q.value(8)));
    Text13->setText(testo_numero(q.value(9)));
    // A null stock option becomes -1, the same value `reset` gives.
    scelta_magazzino = q.value(10).isNull() ? -1 : q.value(10).toInt();
    Text15->setText(testo_numero(q.value(11)));
    Text17->setText(testo_numero(q.value(12)));
    Text19->setText(testo_numero(q.value(13)));

    if (catalogo::articolo_movimentato(id_articolo)) {
        // Locks the identity fields and says so in Label8; `blocca_articolo` disables the category
        // neither here nor below.
        blocca_articolo();
        Label8->setText(QStringLiteral("Articolo già movimentato. Possibilità di modifica parziale."));
    }
    // Writes only the edit text; Combo3's index stays at -1 from `reset`.
    if (scelta_magazzino == 1)
        Combo3->setEditText(MOVIMENTA);
    else if (scelta_magazzino == 0)
        Combo3->setEditText(QStringLiteral("NON Movimenta il magazzino"));
}

void articoli::blocca_articolo()
{
    // Combo1 and Command6 stay enabled, so the category can still change on a locked article.
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text2, Text7, Combo4, Text6, Text13})
        w->setEnabled(false);
}

void articoli::sblocca_articolo()
{
    // Enables a larger set than `blocca_articolo` disables, Combo1 and Command6 included, and
    // clears the lock message.
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, Text2, Text7, Text6, Text13, Combo1, Command6, Combo4})
        w->setEnabled(true);
    Label8->clear();
}

catalogo::Articolo articoli::articolo() const
{
    // The panel's shared fields, then the member choices and the three list prices, which the
    // shared reader does not take.
    catalogo::Articolo a = articolo_del_pannello(this);
    a.tipologia = id_tipologia;
    a.mov_magazzino = scelta_magazzino;
    a.listino_1 = numero_letto(Text15->text());
    a.listino_2 = numero_letto(Text17->text());
    a.listino_3 = numero_letto(Text19->text());
    return a;
}

void articoli::inserisci()
{
    // When `scritto` returns false the panel keeps what was typed.
    if (!scritto(catalogo::inserisci_articolo(articolo())))
        return;
    // The code is read before `reset` clears Text7.
    const QString codice = Text7->text();
    // The code search lists the new article; run it even when the box already holds the code.
    if (Text8->text() == codice)
        emit Text8->textChanged(codice);
    else
        Text8->setText(codice);
    reset();
}

void articoli::modifica()
{
    if (!scritto(catalogo::modifica_articolo(id_articolo, articolo())))
        return;
    mostra_messaggio(QStringLiteral("Record Modificato"));
    // The hidden id search lists the modified article; it is called directly when the box already
    // holds that id, since `setText` with the same text emits nothing.
    const QString id = QString::number(id_articolo);
    if (Text9->text() == id)
        cerca_per_id(id);
    else
        Text9->setText(id);
    reset();
}

void articoli::elimina()
{
    // Nothing is loaded.
    if (id_articolo < 0)
        return;
    QString domanda = QStringLiteral("Sei sicuro di voler ELIMINARE l'articolo?");
    dati::Istruzione q = esegui(
        QStringLiteral("select codice_articolo, marca, modello from articoli where id_articolo = ?"), {id_articolo});
    // Without a stored row the question is asked without the code details.
    if (q.next())
        domanda += QStringLiteral("\r\nCODICE:  ") + testo(q.value(0)) + QStringLiteral("\r\nMARCA:   ") +
                   testo(q.value(1)) + QStringLiteral("\r\nMODELLO: ") + testo(q.value(2));
    q.finish();
    if (!piattaforma::domanda_si_no(domanda, titolo_programma, piattaforma::Icona::Nessuna))
        return;
    if (!scritto(catalogo::elimina_articolo(id_articolo)))
        return;
    mostra_messaggio(QStringLiteral("Articolo eliminato con successo"));
    // The whole list is reloaded, because the deleted row may be in any search shown.
    carica_articoli();
    reset();
}

void articoli::duplica_articolo(qint64 id_sorgente)
{
    const dati::Esito copia = catalogo::duplica_articolo(id_sorgente);
    // The list then holds only the copy, found by the id the write returned.
    if (scritto(copia))
        cerca(QStringLiteral("articoli.id_articolo = ?"), {copia.id});
}
