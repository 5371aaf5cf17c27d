/*
 * Manages the parties in `clienti` (customers, suppliers and other account types). The search
 * boxes and type filter reload the list on the left, a click there loads that party's card on the
 * right, and the buttons reset, insert, change, delete or print it. The current party, its two
 * towns, its type and its payment method live in id fields set by loading or by clicks, not in the
 * boxes; scheda() gathers boxes and ids for the writes. The large town lists are filled once,
 * after the first paint or earlier through assicura_comuni. Search boxes are written with signals
 * blocked whenever the code itself fills them.
 */
#include "registries/Clienti.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"
#include "registries/dati_clienti.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The party list's columns; every list of parties offered for choice joins the legal town.
const QString SELEZIONE =
    QStringLiteral("select clienti.id_cliente, clienti.tipo_cf, clienti.ragione_sociale, clienti.indirizzo, "
                   "comuni.nomcomune, comuni.provcomune from clienti, comuni where citta = id_comune");
// Every search appends to SELEZIONE's where clause. Because that clause joins on the legal town, a
// party whose citta matches no town appears in no list. id_cliente closes the order, so parties
// with identical names keep a fixed order.
const QString ORDINE_RICERCHE =
    QStringLiteral(" order by clienti.ragione_sociale, clienti.cognome, clienti.nome, clienti.id_cliente");

// Only trailing blanks are removed: "ROMA   " becomes "ROMA", while leading spaces and tabs stay.
QString senza_spazi_finali(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

void imposta_senza_eventi(QLineEdit *casella, const QString &testo)
{
    // The earlier blocking state is restored rather than set to false, so a box that a caller had
    // already blocked stays blocked.
    const bool b = casella->blockSignals(true);
    casella->setText(testo);
    casella->blockSignals(b);
}

void deseleziona(QListWidget *lista)
{
    // This uses the same restore pattern for a list; clearing the current row emits nothing that a
    // click handler could react to.
    const bool b = lista->blockSignals(true);
    lista->setCurrentRow(-1);
    lista->blockSignals(b);
}

// Shows the entry carrying `id` (nothing chosen when `mostra` is false or no entry carries it).
void mostra_in_combo(QComboBox *combo, qint64 id, bool mostra)
{
    // Index -1 shows an empty combo. The id fields are not touched here, so what scheda() writes
    // stays whatever was loaded.
    combo->setCurrentIndex(mostra ? indice_combo(combo, id) : -1);
}

} // namespace

Clienti::Clienti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Clienti"));
    setWindowTitle(QStringLiteral("Clienti, Fornitori, Banche, Conti Generici"));
    sfondo_blu(this);

    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::sola_scelta);
    // The boxes are created through pointers to the members so that one loop fills them all; their
    // object names come afterwards from the table below.
    QLineEdit **caselle[] = {&Text1,  &Text2,  &Text3,  &Text4,  &Text5,  &Text6,  &Text7,  &Text8,  &Text9,
                             &Text10, &Text11, &Text12, &Text13, &Text14, &Text15, &Text16, &Text17, &Text18,
                             &Text19, &Text20, &Text22, &Text23, &Text24, &Text25, &Text26, &Text27};
    for (QLineEdit **c : caselle)
        *c = nuova_casella(this, QString());
    const QList<QPair<QLineEdit *, const char *>> nomi = {
        {Text1, "Text1"},   {Text2, "Text2"},   {Text3, "Text3"},   {Text4, "Text4"},   {Text5, "Text5"},
        {Text6, "Text6"},   {Text7, "Text7"},   {Text8, "Text8"},   {Text9, "Text9"},   {Text10, "Text10"},
        {Text11, "Text11"}, {Text12, "Text12"}, {Text13, "Text13"}, {Text14, "Text14"}, {Text15, "Text15"},
        {Text16, "Text16"}, {Text17, "Text17"}, {Text18, "Text18"}, {Text19, "Text19"}, {Text20, "Text20"},
        {Text22, "Text22"}, {Text23, "Text23"}, {Text24, "Text24"}, {Text25, "Text25"}, {Text26, "Text26"},
        {Text27, "Text27"}};
    for (const auto &[c, n] : nomi)
        c->setObjectName(QString::fromLatin1(n));
    sola_lettura(Text3);
    sola_lettura(Text20);
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    List3 = nuova_lista(this, QStringLiteral("List3"));

    // The buttons are locals owned by the window as their parent; only the connections below refer
    // to them.
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica "));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));
    auto *Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Tutti"));
    auto *Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("-->>"));
    auto *Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Stampa"));
    auto *Command9 = nuovo_pulsante(this, QStringLiteral("Command9"), QStringLiteral("Aggiorna"));

    // ---- layout: searches and the party list on the left, the party's card on the right ----
    auto etichetta = [this](const QString &t) { return new QLabel(t, this); };
    auto *titolo = nuovo_titolo(this, QStringLiteral(" Clienti, Fornitori"));

    auto *ricerche = new QGridLayout;
    const QList<QPair<QString, QWidget *>> campi_ricerca = {
        {QStringLiteral("Tipo"), Combo2},       {QStringLiteral("Ragione Sociale / Nome Conto"), Text4},
        {QStringLiteral("Full Text"), Text26},  {QStringLiteral("Cognome"), Text5},
        {QStringLiteral("Città"), Text23},      {QStringLiteral("Provincia"), Text22},
        {QStringLiteral("Partita IVA"), Text24}};
    // Captions go on row 0 and their boxes on row 1, one column each; with seven entries, the
    // Tutti button takes column 7 of row 1.
    for (int i = 0; i < campi_ricerca.size(); ++i) {
        ricerche->addWidget(etichetta(campi_ricerca[i].first), 0, i);
        ricerche->addWidget(campi_ricerca[i].second, 1, i);
    }
    ricerche->addWidget(Command6, 1, int(campi_ricerca.size()));

    auto *scheda = new QGridLayout;
    int r = 0;
    // riga captures r by reference and never advances it, so two calls before the next ++r share a
    // row, in columns 0–1 and 2–3.
    auto riga = [&](const QString &t, QWidget *w, int col = 0) {
        scheda->addWidget(etichetta(t), r, col);
        scheda->addWidget(w, r, col + 1);
    };
    riga(QStringLiteral("Ragione Sociale"), Text1);
    riga(QStringLiteral("Cliente/Fornitore"), Combo1, 2);
    ++r;
    riga(QStringLiteral("Modalita Pagamento"), Combo3);
    ++r;
    riga(QStringLiteral("% Sconto Accordato"), Text25);
    riga(QStringLiteral("% Sconto Ulteriore"), Text27, 2);
    ++r;

    auto *legale = new QGroupBox(QStringLiteral("Sede  Amministrativa e Legale"), this);
    auto *gl = new QGridLayout(legale);
    gl->addWidget(new QLabel(QStringLiteral("Indirizzo"), legale), 0, 0);
    gl->addWidget(Text2, 0, 1);
    gl->addWidget(Text14, 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("Città (vale la evidenziata)"), legale), 1, 1);
    gl->addWidget(List1, 2, 0);
    gl->addWidget(Text3, 2, 1, Qt::AlignTop);
    gl->addWidget(new QLabel(QStringLiteral("Partita IVA"), legale), 3, 0);
    gl->addWidget(Text6, 3, 1);
    gl->addWidget(new QLabel(QStringLiteral("Codice Fiscale"), legale), 4, 0);
    gl->addWidget(Text7, 4, 1);

    auto *operativa = new QGroupBox(QStringLiteral("Sede  Operativa"), this);
    auto *go = new QGridLayout(operativa);
    go->addWidget(Text18, 0, 0);
    go->addWidget(Command7, 0, 1);
    go->addWidget(Text19, 1, 0);
    go->addWidget(Command9, 1, 1);
    go->addWidget(List2, 2, 0);
    go->addWidget(Text20, 2, 1, Qt::AlignTop);

    auto *altri = new QGroupBox(QStringLiteral("Altri Dati"), this);
    auto *ga = new QGridLayout(altri);
    const QList<QPair<QString, QLineEdit *>> campi_altri = {{QStringLiteral("Nome"), Text8},
                                                            {QStringLiteral("Cognome"), Text9},
                                                            {QStringLiteral("Telefono Uff"), Text10},
                                                            {QStringLiteral("Telefono Cell"), Text11},
                                                            {QStringLiteral("E-mail"), Text12},
                                                            {QStringLiteral("Sito"), Text13},
                                                            {QStringLiteral("Fax"), Text15},
                                                            {QStringLiteral("ABI-CAB-CC"), Text16},
                                                            {QStringLiteral("Data Registrazione"), Text17}};
    // Entry i goes to row i / 2, in columns (i % 2) * 2 and the next. The ninth entry, Data
    // Registrazione (i = 8), sits alone on row 4.
    for (int i = 0; i < campi_altri.size(); ++i) {
        ga->addWidget(new QLabel(campi_altri[i].first, altri), i / 2, (i % 2) * 2);
        ga->addWidget(campi_altri[i].second, i / 2, (i % 2) * 2 + 1);
    }

    auto *sedi = new QHBoxLayout;
    sedi->addWidget(legale);
    sedi->addWidget(operativa);
    auto *pulsanti = fila_pulsanti({Command1, Command2, Command3, Command5, Command8, Command4});

    auto *destra = new QVBoxLayout;
    destra->addLayout(scheda);
    destra->addLayout(sedi);
    destra->addWidget(altri);
    destra->addLayout(pulsanti);
    auto *corpo = new QHBoxLayout;
    // Equal stretch factors give the party list and the card half the width each.
    corpo->addWidget(List3, 1);
    corpo->addLayout(destra, 1);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(titolo);
    tutto->addLayout(ricerche);
    tutto->addLayout(corpo, 1);

    // ---- events ----
    al_click(List3, this, [this](qint64 id) {
        // A click makes that party current and loads its card; aggiorna reports an id that is not
        // positive instead of loading.
        id_cliente = id;
        aggiorna();
    });
    // A town click stores the id in the field for that seat; the name box follows when the town
    // can be read.
    al_click(List1, this, [this](qint64 id) { click_comune(id, Text3, &id_comune_legale); });
    al_click(List2, this, [this](qint64 id) { click_comune(id, Text20, &id_comune_operativo); });
    connect(Text14, &QLineEdit::textChanged, this, [this](const QString &t) { digita_comune(List1, t); });
    connect(Text19, &QLineEdit::textChanged, this, [this](const QString &t) { digita_comune(List2, t); });
    // activated comes only from a user's choice, not from setCurrentIndex, so showing a loaded
    // party never changes id_tipo or id_pagamento through these handlers.
    connect(Combo1, &QComboBox::activated, this, [this](int i) { id_tipo = Combo1->itemData(i).toLongLong(); });
    connect(Combo3, &QComboBox::activated, this, [this](int i) { id_pagamento = Combo3->itemData(i).toLongLong(); });
    // The filter combo's item data is bound as the tipo_cf value. For example, choosing Fornitore
    // reloads the list with "tipo_cf = ?" bound to 2.
    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { cerca(QStringLiteral("tipo_cf = ?"), Combo2->itemData(i)); });
    // Text4 and Text26 search the same column and differ only in the flag passed to modello_like.
    // Each edit of any of these boxes reloads the list filtered on that one box alone.
    const QList<std::tuple<QLineEdit *, QString, bool>> ricerche_testo = {
        {Text4, QStringLiteral("clienti.ragione_sociale"), false},
        {Text26, QStringLiteral("clienti.ragione_sociale"), true},
        {Text5, QStringLiteral("clienti.cognome"), false},
        {Text23, QStringLiteral("comuni.nomcomune"), false},
        {Text22, QStringLiteral("comuni.provcomune"), false},
        {Text24, QStringLiteral("clienti.pi"), false}};
    for (const auto &[casella, col, contiene] : ricerche_testo)
        connect(casella, &QLineEdit::textChanged, this,
                [this, col, contiene](const QString &t) { cerca_testo(col, t, contiene); });
    // An empty query makes carica_clienti load every party.
    connect(Command6, &QPushButton::clicked, this, [this] { carica_clienti(QString()); });
    // The Aggiorna button reloads both town lists from comuni on demand.
    connect(Command9, &QPushButton::clicked, this, &Clienti::carica_lista_comuni);
    connect(Command1, &QPushButton::clicked, this, &Clienti::reset);
    connect(Command2, &QPushButton::clicked, this, &Clienti::modifica);
    connect(Command3, &QPushButton::clicked, this, &Clienti::inserisci);
    connect(Command5, &QPushButton::clicked, this, &Clienti::elimina);
    connect(Command8, &QPushButton::clicked, this, &Clienti::stampa);
    connect(Command7, &QPushButton::clicked, this, &Clienti::copia_sede);
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // Load. The town lists (thousands of rows each) follow the first paint, so that the window
    // shows at once; whatever needs them before that fills them first.
    carica_clienti(QString());
    // Combo1 and Combo3 are filled from the database; Combo2 has two fixed entries.
    carica_combo_conti();
    carica_combo_conti_filtro();
    carica_pagamenti();
    // The list was just loaded: the boxes are emptied without loading it again.
    svuota_campi();
}

bool Clienti::event(QEvent *evento)
{
    // comuni_in_arrivo lets only the first paint schedule the load; later paints before it runs
    // schedule nothing more.
    if (evento->type() == QEvent::Paint && !comuni_caricati && !comuni_in_arrivo) {
        comuni_in_arrivo = true;
        // A zero-delay timer runs after the current event, so this paint finishes before the slow
        // list load starts.
        QTimer::singleShot(0, this, &Clienti::assicura_comuni);
    }
    return QWidget::event(evento);
}

void Clienti::assicura_comuni()
{
    // Any code may call this; after the first load, the flag makes every later call return without
    // querying.
    if (!comuni_caricati)
        carica_lista_comuni();
}

void Clienti::carica_lista_comuni()
{
    app::SvuotaSeInterrotta guardia{List1, List2};
    QStringList legale, operativa;
    QList<qint64> id;
    // Both lists receive the same id list, so row i is one town in each. Ordering by name and then
    // id fixes the order of same-named towns.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_comune, nomcomune, provcomune from comuni order by nomcomune, id_comune"));
    while (q.next()) {
        id << q.value(0).toLongLong();
        // The legal list shows each town's name followed by its province; the operational list
        // shows the name alone.
        legale << colonna(q.value(1), 20) + colonna(q.value(2), 3);
        operativa << colonna(q.value(1), 20);
    }
    // The current towns stay current; a reload only loses the highlight.
    riempi_lista(List1, legale, id);
    riempi_lista(List2, operativa, id);
    // The flag is set only after both lists are filled, so later calls to assicura_comuni do not
    // reload them.
    comuni_caricati = true;
}

void Clienti::carica_clienti(const QString &qq, const QVariantList &valori)
{
    // Never the rows of the search before.
    app::SvuotaSeInterrotta guardia{List3};
    // An empty qq means every party, ordered by name and then id; otherwise qq runs with its bound
    // values.
    dati::Istruzione q =
        qq.isEmpty() ? esegui(SELEZIONE + QStringLiteral(" order by clienti.ragione_sociale, clienti.id_cliente"))
                     : esegui(qq, valori);
    QStringList righe;
    QList<qint64> id;
    while (q.next()) {
        const int tipo = q.value(1).toInt();
        // tipo_cf 1 shows C, 2 shows F, and any other type shows no letter, so such a row begins
        // with a blank.
        const QString lettera = tipo == 1 ? QStringLiteral("C") : tipo == 2 ? QStringLiteral("F") : QString();
        // Each row joins letter, id, name, address, town and province with blanks, all in upper
        // case. The id kept beside the row, not its text, is what a click uses.
        righe << (lettera + QLatin1Char(' ') + colonna(q.value(0), 6) + QLatin1Char(' ') + colonna(q.value(2), 40) +
                  QLatin1Char(' ') + colonna(q.value(3), 25) + QLatin1Char(' ') + colonna(q.value(4), 25) +
                  QLatin1Char(' ') + testo(q.value(5)))
                     .toUpper();
        id << q.value(0).toLongLong();
    }
    riempi_lista(List3, righe, id);
}

namespace {
// A combo from a query of (id, text), nothing chosen.
void riempi_combo(QComboBox *combo, const QString &sql)
{
    app::SvuotaSeInterrotta guardia{combo};
    app::riempi_combo(combo, dati::voci(sql));
}
} // namespace

void Clienti::carica_combo_conti()
{
    // Combo1 is offered every account type in tipi_conto, ordered by name.
    riempi_combo(Combo1, QStringLiteral("select id_tipo_conto, nome from tipi_conto order by nome, id_tipo_conto"));
}

void Clienti::carica_combo_conti_filtro()
{
    // The filter combo is fixed: its data values 1 and 2 are the tipo_cf values also used for the
    // C and F letters, and index -1 leaves no filter chosen.
    Combo2->clear();
    Combo2->addItem(QStringLiteral("Cliente"), 1);
    Combo2->addItem(QStringLiteral("Fornitore"), 2);
    Combo2->setCurrentIndex(-1);
}

void Clienti::carica_pagamenti()
{
    // Payment methods appear by descending priorita, with ties broken by descending id.
    riempi_combo(Combo3,
                 QStringLiteral(
                     "select id_modalita, modalita from modalita_pagamenti order by priorita desc, id_modalita desc"));
}

void Clienti::cerca(const QString &condizione, const QVariant &valore)
{
    // For example, cerca("tipo_cf = ?", 2) runs SELEZIONE + " and tipo_cf = ?" + ORDINE_RICERCHE
    // with 2 bound, so only one condition applies at a time.
    carica_clienti(SELEZIONE + QStringLiteral(" and ") + condizione + ORDINE_RICERCHE, {valore});
}

void Clienti::cerca_testo(const QString &col, const QString &t, bool contiene)
{
    // The typed text reaches the SQL only as the bound value built by modello_like, never inside
    // the condition string.
    cerca(col + QLatin1String(LIKE_ESCAPE), modello_like(t, contiene));
}

void Clienti::click_comune(qint64 id, QLineEdit *nome, qint64 *corrente)
{
    // Read first: a town that could not be read is not chosen.
    const QVariant n = valore_singolo(QStringLiteral("select nomcomune from comuni where id_comune = ?"), {id});
    *corrente = id;
    // The id is stored in whichever field the caller passed. The name box changes only when the
    // query gave a value; otherwise it keeps its previous text.
    if (n.isValid())
        nome->setText(testo(n));
}

void Clienti::digita_comune(QListWidget *lista, const QString &t)
{
    // The lists may still be empty before the first paint, so they are filled before the search;
    // blanks around the typed text are dropped.
    assicura_comuni();
    cerca_in_lista(lista, t.trimmed(), 0);
}

void Clienti::mostra_comune(QListWidget *lista, QLineEdit *nome, QLineEdit *ricerca, qint64 id_comune)
{
    // seleziona_id below needs the filled list, so the load is guaranteed first here too.
    assicura_comuni();
    const QVariant n = valore_singolo(QStringLiteral("select nomcomune from comuni where id_comune = ?"), {id_comune});
    // With no such town, the name, the search box and the highlight are all cleared, so no town of
    // the previous party stays visible.
    if (!n.isValid()) {
        nome->clear();
        imposta_senza_eventi(ricerca, QString());
        deseleziona(lista);
        return;
    }
    const QString nomcomune = senza_spazi_finali(testo(n));
    nome->setText(nomcomune);
    // The search box is set with signals blocked, so its text does not start digita_comune's name
    // search.
    imposta_senza_eventi(ricerca, nomcomune);
    // The stored town itself is highlighted, not the first town whose name begins the same way:
    // a party in one of two towns of the same name must keep its own.
    if (!seleziona_id(lista, id_comune))
        deseleziona(lista);
}

void Clienti::aggiorna()
{
    // id_cliente is -1 after svuota_campi, so this also reports when no party was picked.
    if (id_cliente <= 0) {
        mostra_messaggio(QStringLiteral("Conto richiesto non trovato"));
        return;
    }
    // Never a part of the party in the boxes, which a change would write back.
    app::SvuotaSeInterrotta guardia([this] { svuota_campi(); });
    dati::Istruzione q =
        esegui(QStringLiteral("select ragione_sociale, indirizzo, citta, citta_operativo, pi, codfis, nome, cognome, "
                              "telefono_uff, telefono_cell, email, sito, fax, abi_cab_cc, data_registrazione, "
                              "indirizzo_operativo, sconto_accordato, sconto_ulteriore_cliente, tipo_cf, "
                              "modalita_pagamento from clienti where id_cliente = ?"),
               {id_cliente});
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo(q.value(1)));
    id_comune_legale = q.value(2).toLongLong();
    mostra_comune(List1, Text3, Text14, id_comune_legale);
    id_comune_operativo = q.value(3).toLongLong();
    mostra_comune(List2, Text20, Text19, id_comune_operativo);
    QLineEdit *const caselle[] = {Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13, Text15, Text16};
    // Query columns 4 to 13 map in order onto this array: i = 0 puts pi into Text6, and i = 9 puts
    // abi_cab_cc into Text16. The select list and the array must keep the same order.
    for (int i = 0; i < 10; ++i)
        caselle[i]->setText(testo(q.value(4 + i)));
    Text17->setText(data_testo(q.value(14)));
    Text18->setText(testo(q.value(15)));
    // The discounts are shown through testo_numero and read back with numero_letto in scheda().
    Text25->setText(testo_numero(q.value(16)));
    Text27->setText(testo_numero(q.value(17)));

    // The type box names only customers and suppliers; any other type stays current unnamed.
    id_tipo = q.value(18).toLongLong();
    mostra_in_combo(Combo1, id_tipo, id_tipo == 1 || id_tipo == 2);

    id_pagamento = q.value(19).toLongLong();
    // The payment method is always looked up. An id that no entry carries leaves the combo empty,
    // while id_pagamento keeps the stored value.
    mostra_in_combo(Combo3, id_pagamento, true);
}

void Clienti::reset()
{
    // The fields are cleared before the reload, so the party id is already -1 when the full list
    // appears.
    svuota_campi();
    carica_clienti(QString());
}

void Clienti::svuota_campi()
{
    // These include the search boxes Text4, Text5 and Text14; they are emptied silently, so this
    // starts no search and moves no list.
    for (QLineEdit *c : {Text1, Text2, Text3, Text4, Text5, Text14})
        imposta_senza_eventi(c, QString());
    id_comune_legale = 0;
    id_comune_operativo = 0;
    // -1 makes aggiorna, modifica, elimina and stampa refuse until a party is clicked; 0 for the
    // towns means none is picked.
    id_cliente = -1;
    id_tipo = -1;
    id_pagamento = -1;
    for (QLineEdit *c : {Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13, Text15, Text16})
        c->clear();
    Text17->setText(piattaforma::oggi_testo());
    Text18->clear();
    imposta_senza_eventi(Text19, QString());
    Text20->clear();
    deseleziona(List1);
    deseleziona(List2);
    Combo1->setCurrentIndex(-1);
    Combo3->setCurrentIndex(-1);
    // The discounts start at 0 rather than empty.
    Text25->setText(QStringLiteral("0"));
    Text27->setText(QStringLiteral("0"));
}

registri::SchedaCliente Clienti::scheda() const
{
    registri::SchedaCliente c;
    c.ragione_sociale = Text1->text();
    c.indirizzo = Text2->text();
    c.pi = Text6->text();
    c.codfis = Text7->text();
    c.nome = Text8->text();
    c.cognome = Text9->text();
    c.telefono_uff = Text10->text();
    c.telefono_cell = Text11->text();
    c.email = Text12->text();
    c.sito = Text13->text();
    c.fax = Text15->text();
    c.abi_cab_cc = Text16->text();
    c.indirizzo_operativo = Text18->text();
    c.citta = id_comune_legale;
    c.citta_operativo = id_comune_operativo;
    // The registration date written is always today's, not Text17's text.
    c.data_registrazione = piattaforma::oggi();
    // Type, payment and towns come from the id fields, so they stay as loaded unless the user
    // picks from a combo or a list.
    c.tipo_cf = id_tipo;
    c.modalita_pagamento = id_pagamento;
    c.sconto_accordato = numero_letto(Text25->text());
    c.sconto_ulteriore_cliente = numero_letto(Text27->text());
    return c;
}

// On success, the card is emptied and the full list reloaded, which shows the new party among the
// others.
void Clienti::inserisci()
{
    // A refused write keeps everything typed, so the user can try again.
    if (scritto(registri::inserisci_cliente(scheda())))
        reset();
}

void Clienti::modifica()
{
    // With no party current, the button does nothing and shows no message.
    if (id_cliente < 1)
        return;
    // The id is copied so that the write and the final reload target the party the question names.
    const qint64 id = id_cliente;
    // The left join still finds a party whose town is gone, so the question is asked with a blank
    // town rather than skipped.
    dati::Istruzione q = esegui(QStringLiteral("select clienti.ragione_sociale, clienti.indirizzo, comuni.nomcomune, "
                                               "comuni.provcomune from clienti left join comuni on citta = id_comune "
                                               "where id_cliente = ?"),
                                {id});
    // A party deleted meanwhile: there is nothing to change.
    if (!q.next())
        return;
    // The question names the party as stored before the change: name, address, town and province
    // joined by spaces, with the town parts trimmed.
    const QString domanda =
        (QStringLiteral("Attenzione! Sei sicuro di vole apportare questa modifica al conto: ") + QLatin1Char('\n') +
         testo(q.value(0)) + QLatin1Char(' ') + testo(q.value(1)) + QLatin1Char(' ') + testo(q.value(2)).trimmed() +
         QLatin1Char(' ') + testo(q.value(3)).trimmed() + QLatin1Char('?'))
            .trimmed();
    // The statement is finished before the dialog and the write, so its result set is not held
    // open across them.
    q.finish();
    if (!piattaforma::domanda_si_no(domanda, titolo_programma, piattaforma::Icona::Nessuna))
        return;
    if (!scritto(registri::modifica_cliente(id, scheda())))
        return;

    // Only towns that still exist are shown again; for a missing town, mostra_comune would clear
    // the column while the id is still held.
    auto esiste = [](qint64 id_comune) {
        return valore_singolo(QStringLiteral("select 1 from comuni where id_comune = ?"), {id_comune}).isValid();
    };
    if (esiste(id_comune_legale))
        mostra_comune(List1, Text3, Text14, id_comune_legale);
    if (esiste(id_comune_operativo))
        mostra_comune(List2, Text20, Text19, id_comune_operativo);
    // The list is cut down to the changed party alone. Since SELEZIONE joins on the legal town, a
    // party whose town is missing leaves the list empty.
    carica_clienti(SELEZIONE + QStringLiteral(" and id_cliente = ?"), {id});
}

void Clienti::elimina()
{
    if (id_cliente <= 0) {
        mostra_messaggio(QStringLiteral("Selezinare un Cliente / Fornitore / Banca / Nome Conto"));
        return;
    }
    // A party with movements is never deleted; the message text comes from registri.
    if (registri::cliente_movimentato(id_cliente)) {
        mostra_messaggio(registri::messaggio_cliente_movimentato());
        return;
    }
    if (!piattaforma::domanda_si_no(
            QStringLiteral("Sei sicuro di voler eliminare il Cliente / Fornitore / Banca / Conto ?"), titolo_programma,
            piattaforma::Icona::Nessuna))
        return;
    if (!scritto(registri::elimina_cliente(id_cliente)))
        return;
    mostra_messaggio(QStringLiteral("Cliente / Fornitore / Banca / Conto eliminato"));
    // The full list is reloaded, so the deleted party disappears from it.
    carica_clienti(QString());
}

void Clienti::stampa()
{
    if (id_cliente <= 0)
        return;
    // The report reads the one party joined with its legal town, bound by id; the query and file
    // are set before stampa runs. A party whose town matches no row gives the report nothing.
    CrystalReport1.imposta_query(QStringLiteral(" SELECT *  From     clienti clienti INNER JOIN comuni comuni ON"
                                                "         clienti.`citta` = comuni.`id_comune` where id_cliente = ?"),
                                 {id_cliente});
    CrystalReport1.imposta_file(QStringLiteral("zoom_cliente.rpt"));
    CrystalReport1.stampa();
}

void Clienti::copia_sede()
{
    // List2 must be filled before seleziona_id can find the town in it.
    assicura_comuni();
    Text18->setText(Text2->text());
    // The legal town itself becomes the operational town, also where several towns share its name.
    imposta_senza_eventi(Text19, Text14->text());
    // Highlighting by id comes first. Only when there is no legal town, or its row is not found,
    // does the copied name search List2.
    if (id_comune_legale > 0 && seleziona_id(List2, id_comune_legale))
        return;
    digita_comune(List2, Text19->text());
}
