/*
 * Editor of incoming documents built on EditoreDocumento: it takes over the base's controls,
 * renames or hides those it uses differently, adds its own deposit, carrier, stock and totals
 * controls, and lays everything out in one window. It overrides the base's hooks for lists,
 * searches, the line editor, totals, saving and loading a header, and rewires the base's buttons
 * to its own handlers. Its handlers share id_fattura_corrente, tipologia_fattura, numerazione,
 * id_articolo_corrente, id_elemento_corrente and id_magazzino_entrata, which the base's save,
 * reset and load code reads back through riempi_documento, azzera_campi and carica_testata.
 * carica_finestra must run after costruisci, since it fills the combos costruisci creates.
 */
#include "documents/incoming/Fatture_Entrata.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/giacenza_articolo.h"
#include "documents/correlati.h"
#include "documents/incoming/entrata.h"
#include "platform/messaggi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace documenti {

namespace {

// Shown as Combo6's placeholder when a loaded document's deposit is not in the register or the
// default deposit has id 0.
const QString NESSUN_DEPOSITO = QStringLiteral("Non presente");

} // namespace

Fatture_Entrata::Fatture_Entrata(QWidget *parent)
    : EditoreDocumento(parent)
{
    avvia(QStringLiteral("Fatture_Entrata"), QStringLiteral("Documenti in entrata"));
}

void Fatture_Entrata::carica_finestra()
{
    // In this order.
    id_fattura_corrente.clear();
    carica_tipologie();
    carica_tipologie_fattura();
    carica_clienti();
    reset_elemento();
    reset_fattura();
    reset_ricerca();
    carica_causali();
    carica_pagamenti();
    carica_MEZZI();
    carica_magazzini();
    carica_articoli();
    // Again, now that the deposit list is filled.
    reset_fattura();
}

// Builds the window once: base controls first, then the new controls, then the layout, then the
// handlers, which must come last because ricollega disconnects whatever the base connected to the
// same controls.
void Fatture_Entrata::costruisci()
{
    // The base's controls this window names otherwise; those it does not show lose their names,
    // so that each name below is one control of this window.
    for (QWidget *w : std::initializer_list<QWidget *>{EditoreDocumento::Combo6, Label22, Combo9, Text8, Text22, Text38,
                                                       Text33, Command11, Command10}) {
        w->setObjectName(QString());
        w->setVisible(false);
    }
    Label25->setObjectName(QStringLiteral("Label9"));
    Text40->setObjectName(QStringLiteral("Text35"));
    Check1->setText(QStringLiteral("Clienti"));
    Command1->setObjectName(QStringLiteral("Command11"));
    Command1->setText(QStringLiteral("Azzera tutto/nuovo"));
    Command20->setObjectName(QStringLiteral("Command10"));
    EditoreDocumento::Command14->setObjectName(QStringLiteral("Command15"));
    Text34->setObjectName(QStringLiteral("Text8"));
    EditoreDocumento::Command17->setObjectName(QStringLiteral("Command8"));
    EditoreDocumento::Command17->setText(QStringLiteral("Tutti "));
    EditoreDocumento::Command4->setObjectName(QStringLiteral("Command12"));
    text37->setObjectName(QStringLiteral("Text9"));
    Command6->setText(QStringLiteral("Genera"));
    Command13->setText(QStringLiteral("Tutti i documenti"));
    Command3->setText(QStringLiteral("Inserisci"));
    Command2->setText(QStringLiteral("Salva"));
    Command5->setText(QStringLiteral("Elimina"));
    Command7->setText(QStringLiteral("Elimina "));
    Label17->setVisible(true);
    // Hidden for a supplier's delivery note: the boxes and buttons beside them stay where they are.
    tiene_il_posto({Text17, Command13, Combo2});

    // trasporto groups the transport boxes; it is filled by carica_causali and carica_MEZZI,
    // placed by disponi, and read or shown by riempi_documento, carica_testata and azzera_campi.
    trasporto = CaselleTrasporto::crea(this);
    // The deposit is chosen, never typed: a typed name would show one deposit and store another.
    Combo6 = nuova_combo(this, QStringLiteral("Combo6"), TipoCombo::sola_scelta);
    Text30 = nuova_casella_righe(this, QStringLiteral("Text30"));
    // Without this, Tab would insert a tab character into the carrier text instead of moving to
    // the next control.
    Text30->setTabChangesFocus(true);
    Text32 = nuova_casella(this, QStringLiteral("Text32"));
    Label18 = new QLabel(this);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label19 = new QLabel(this);
    Label19->setObjectName(QStringLiteral("Label19"));
    // Label18 and Label19 hold the S and R progress marks written by documento_salvato and
    // carica_testata.
    for (QLabel *l : {Label18, Label19}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 4);
        l->setFont(f);
    }
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    // Stock is shown only; mostra_giacenza writes it, and its textChanged drives calcolo_fattura.
    sola_lettura(Text2);
    Text2->setMaximumWidth(80);
    // These three are new buttons of this class; unqualified Command14, Command17 and Command4
    // mean these, while EditoreDocumento::Command14, Command17 and Command4 are the base's renamed
    // buttons placed elsewhere.
    Command14 = nuovo_pulsante(this, QStringLiteral("Command14"), QStringLiteral("Sc."));
    Command17 = nuovo_pulsante(this, QStringLiteral("Command17"), QStringLiteral("Movimenti"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    // Filled only by mostra_totali; right-aligned so the amounts line up.
    for (QLineEdit *t : {Text1, Text3, Text12}) {
        sola_lettura(t);
        t->setAlignment(Qt::AlignRight);
    }

    // The window fits a 1366 x 768 screen: the header data stand in two columns beside the lines,
    // and the document's buttons stay at the bottom whatever the height.
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(6, 6, 6, 6);
    principale->setSpacing(4);

    // ---- top band: type, "Genera", party panel | party searches and list ----
    auto *alto = new QHBoxLayout;
    // Left column: the type chooser and the party panel, with this window's "Esci" button passed
    // in.
    QVBoxLayout *sinistra = tipo_e_pannello(QStringLiteral("Documenti in ENTRATA"), Command4);
    auto *riga_chiave = new QHBoxLayout;
    riga_chiave->addWidget(etichetta(QStringLiteral("Id_fattura")));
    riga_chiave->addWidget(Label17, 1);
    sinistra->addLayout(riga_chiave);
    alto->addLayout(sinistra, 2);
    auto *destra = new QGridLayout;
    destra->addWidget(etichetta(QStringLiteral("Ragione Sociale")), 0, 0);
    destra->addWidget(Text4, 0, 1);
    destra->addWidget(Check1, 0, 2);
    destra->addWidget(etichetta(QStringLiteral("Partita IVA")), 0, 3);
    destra->addWidget(Text40, 0, 4);
    destra->addWidget(EditoreDocumento::Command14, 1, 1);
    destra->addWidget(Command20, 1, 2);
    destra->addWidget(Command1, 1, 4);
    // List3 is the party list filled by carica_clienti; the minimum height keeps a few rows
    // visible when the window is short.
    List3->setMinimumHeight(70);
    destra->addWidget(List3, 2, 0, 1, 5);
    alto->addLayout(destra, 3);
    principale->addLayout(alto, 2);

    // ---- middle: header data | lines, article finder, line editor ----
    auto *mezzo = new QHBoxLayout;
    auto *testata = new QWidget;
    QGridLayout *griglia = nuova_griglia(testata);
    // r is the next free row of the header grid; rows added here directly step it with r++.
    int r = 0;
    coppia(griglia, r, QStringLiteral("Data"), Text14, QStringLiteral("Numero"), Text15);
    coppia(griglia, r, QStringLiteral("Scadenza fattura"), Text34, QStringLiteral("Riferimento"), Text32);
    coppia(griglia, r, QStringLiteral("Rif. Bolla"), Text17, QStringLiteral("N. Ordine"), Text18);
    trasporto.disponi(griglia, r, QStringLiteral("Pag."), Combo2, QStringLiteral("Beni viaggianti a mezzo"), QString());
    griglia->addWidget(etichetta(QStringLiteral("Vettore")), r, 0);
    Text30->setMaximumHeight(48);
    griglia->addWidget(Text30, r++, 1, 1, 3);
    griglia->addWidget(etichetta(QStringLiteral("Magazzino d'entrata")), r, 0);
    griglia->addWidget(Combo6, r++, 1, 1, 3);
    // The empty row below the last one takes all spare height, so the header rows stay packed at
    // the top.
    griglia->setRowStretch(r, 1);
    for (QComboBox *c : {Combo2, trasporto.mezzo, trasporto.causale, Combo6}) {
        // The combos size to 10 characters instead of their longest entry, so a long deposit or
        // payment name cannot widen the header column.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(10);
    }
    // On a screen lower still the header data scroll; nothing else is cut.
    mezzo->addWidget(scorrevole(testata, 480), 3);

    auto *centro = new QVBoxLayout;
    // Lines list and article list share the spare height equally (3 and 3).
    centro->addLayout(disponi_righe(), 3);
    auto *cerca = new QGridLayout;
    cerca->addWidget(etichetta(QStringLiteral("Codice")), 0, 0);
    cerca->addWidget(Text21, 0, 1);
    cerca->addWidget(etichetta(QStringLiteral("Full Text")), 0, 2);
    cerca->addWidget(text37, 0, 3);
    cerca->addWidget(etichetta(QStringLiteral("Tipologia")), 0, 4);
    cerca->addWidget(Combo1, 0, 5);
    cerca->addWidget(etichetta(QStringLiteral("Marca")), 1, 0);
    cerca->addWidget(Text10, 1, 1);
    cerca->addWidget(etichetta(QStringLiteral("Modello")), 1, 2);
    cerca->addWidget(Text11, 1, 3);
    cerca->addWidget(EditoreDocumento::Command17, 1, 4);
    auto *finestre_articoli = new QHBoxLayout;
    // Buttons that open the article windows sit beside each other in the last cell of the search
    // grid.
    finestre_articoli->addWidget(Command21);
    finestre_articoli->addWidget(EditoreDocumento::Command4);
    cerca->addLayout(finestre_articoli, 1, 5);
    centro->addLayout(cerca);
    centro->addWidget(List4, 3);
    auto *editor = new QGridLayout;
    editor->addWidget(etichetta(QStringLiteral("Giacenza")), 0, 0);
    editor->addWidget(etichetta(QStringLiteral("Quantita")), 0, 3);
    editor->addWidget(etichetta(QStringLiteral("Prezzo Unitario")), 0, 4);
    editor->addWidget(etichetta(QStringLiteral("Sconto")), 0, 6);
    editor->addWidget(etichetta(QStringLiteral("Aliquota IVA")), 0, 7);
    editor->addWidget(Text2, 1, 0);
    editor->addWidget(Command17, 1, 1);
    editor->addWidget(Text19, 1, 2);
    editor->addWidget(Text5, 1, 3);
    editor->addWidget(Text6, 1, 4);
    editor->addWidget(Command14, 1, 5);
    editor->addWidget(Text31, 1, 6);
    editor->addWidget(Text7, 1, 7);
    centro->addLayout(editor);
    mezzo->addLayout(centro, 6);
    principale->addLayout(mezzo, 6);

    // ---- bottom: progress marks | totals and the document's buttons ----
    auto *basso = new QHBoxLayout;
    basso->addWidget(Label18);
    basso->addWidget(Label19);
    basso->addStretch(1);
    auto *totali = new QGridLayout;
    totali->addWidget(etichetta(QStringLiteral("Imponibile")), 0, 0);
    totali->addWidget(Text1, 0, 1);
    totali->addWidget(etichetta(QStringLiteral("IVA")), 0, 2);
    totali->addWidget(Text3, 0, 3);
    totali->addWidget(etichetta(QStringLiteral("Totale Generale")), 0, 4);
    totali->addWidget(Text12, 0, 5);
    auto *pulsanti = new QHBoxLayout;
    // The document's action buttons sit under the totals, spanning all six columns.
    pulsanti->addWidget(Command9);
    pulsanti->addWidget(Command7);
    pulsanti->addWidget(Command13);
    totali->addLayout(pulsanti, 1, 0, 1, 6);
    basso->addLayout(totali, 3);
    principale->addLayout(basso);

    // ---- handlers: this window's own in place of the base's where they differ ----
    const auto ricollega = [this](QObject *controllo) { disconnect(controllo, nullptr, this, nullptr); };
    ricollega(Combo5);
    connect(Combo5, &QComboBox::activated, this, &Fatture_Entrata::Combo5_click);
    ricollega(Command6);
    connect(Command6, &QPushButton::clicked, this, &Fatture_Entrata::Command6_click);
    ricollega(Command5);
    connect(Command5, &QPushButton::clicked, this, &Fatture_Entrata::Command5_click);
    ricollega(Command1);
    // Command1 now carries the name Command11 and the "Azzera tutto/nuovo" label, hence its
    // handler's name.
    connect(Command1, &QPushButton::clicked, this, &Fatture_Entrata::Command11_click);
    ricollega(EditoreDocumento::Command14);
    // Lists the parties with tipo_cf = 1, the kind Check1 (labelled "Clienti") searches, in place
    // of the default list with tipo_cf = 2.
    connect(EditoreDocumento::Command14, &QPushButton::clicked, this, [this] {
        carica_clienti(dati::select_clienti_comuni() +
                       QStringLiteral(" where tipo_cf = 1 order by clienti.ragione_sociale, clienti.id_cliente"));
    });
    ricollega(Command13);
    connect(Command13, &QPushButton::clicked, this, &Fatture_Entrata::Command13_click);
    // New controls need no ricollega: nothing was connected to them before.
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(Command14, &QPushButton::clicked, this, &Fatture_Entrata::Command14_click);
    connect(Command17, &QPushButton::clicked, this, &Fatture_Entrata::Command17_click);
    connect(Combo6, &QComboBox::activated, this, &Fatture_Entrata::Combo6_click);
    // The due date follows the date as it is typed; it can be typed over afterwards.
    connect(Text14, &QLineEdit::textChanged, Text34, &QLineEdit::setText);
    // A new stock shown means a new article picked: the totals are recomputed.
    connect(Text2, &QLineEdit::textChanged, this, &EditoreDocumento::calcolo_fattura);
}

QString Fatture_Entrata::query_tipologie_fattura() const
{
    // Only types flagged for incoming documents; tipo becomes each Combo5 entry's data and so
    // tipologia_fattura.
    return QStringLiteral("select tipo, nome from tipologie_documenti where entrata = 1 order by ordine, tipo");
}

// ======================================================================================
// Parties
// ======================================================================================

QString Fatture_Entrata::query_clienti_predefinita() const
{
    // Default party list, used whenever a search box is emptied.
    return dati::select_clienti_comuni() +
           QStringLiteral(" where tipo_cf = 2 order by clienti.ragione_sociale, clienti.id_cliente");
}

QString Fatture_Entrata::riga_cliente(const dati::Riga &r) const
{
    // Each field goes through colonna with its width (10, 30, 25, 30, 5), joined by single spaces,
    // and the whole line is upper-cased.
    return (colonna(r.value(QStringLiteral("id_cliente")), 10) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("ragione_sociale")), 30) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("indirizzo")), 25) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("nomcomune")), 30) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("provcomune")), 5))
        .toUpper();
}

void Fatture_Entrata::cerca_clienti(int tipo_cf, const QString &colonna_cercata, const QString &cercato)
{
    // The column name is pasted into the SQL, so callers pass only fixed column names; the
    // searched text travels as a bound value shaped by modello_like, after the tipo_cf value.
    carica_clienti(dati::select_clienti_comuni() + QStringLiteral(" where tipo_cf = ? and ") + colonna_cercata +
                       QLatin1String(LIKE_ESCAPE) +
                       QStringLiteral("order by clienti.ragione_sociale, clienti.id_cliente"),
                   {tipo_cf, modello_like(cercato, true)});
}

void Fatture_Entrata::Text4_change()
{
    // Check1 takes effect at the next change of the box.
    if (Text4->text().isEmpty())
        carica_clienti();
    else
        cerca_clienti(Check1->isChecked() ? 1 : 2, QStringLiteral("clienti.ragione_sociale"), Text4->text());
}

void Fatture_Entrata::Text40_change()
{
    // The VAT-number search always uses tipo_cf 2, whatever Check1 says; an empty box restores the
    // default list.
    if (Text40->text().isEmpty())
        carica_clienti();
    else
        cerca_clienti(2, QStringLiteral("clienti.pi"), Text40->text());
}

void Fatture_Entrata::mostra_cliente()
{
    // When leggi_cliente finds no party, Label25 keeps whatever it showed before.
    if (const auto c = leggi_cliente(id_cliente_corrente))
        Label25->setText(pannello_cliente(*c));
}

void Fatture_Entrata::reset_ricerca()
{
    // Only the party name and the brand and model boxes are cleared; code, full-text and
    // VAT-number boxes keep their text.
    Text4->clear();
    Text10->clear();
    Text11->clear();
}

// ======================================================================================
// Type, "Genera"
// ======================================================================================

void Fatture_Entrata::Combo5_click(int indice)
{
    // With a document open the base refuses the change and shows the current type again.
    if (!id_fattura_corrente.isEmpty()) {
        EditoreDocumento::Combo5_click(indice);
        return;
    }
    // Index -1 means no entry is chosen; the type stays as it was.
    if (indice < 0)
        return;
    tipologia_fattura = Combo5->itemData(indice).toInt();
    mostra_tipologia(Combo5->itemText(indice));
    // A type no longer in the register leaves numerazione at its previous series.
    if (const auto t = leggi_tipologia(tipologia_fattura))
        numerazione = t->numerazione;
    // A supplier's delivery note has no delivery-note reference, list of documents or payment.
    const bool mostra = tipologia_fattura != 3;
    Text17->setVisible(mostra);
    Command13->setVisible(mostra);
    Combo2->setVisible(mostra);
}

void Fatture_Entrata::Command6_click()
{
    // tipologia_fattura stays 0 or below until a type has been chosen in Combo5.
    if (tipologia_fattura <= 0) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare la tipologia del documento."));
        return;
    }
    const QString prima = id_fattura_corrente;
    // genera_fattura sets id_fattura_corrente only when it creates a document, so an unchanged key
    // means nothing was created and the editor is left as it is.
    genera_fattura();
    if (id_fattura_corrente == prima)
        return;
    Label17->setText(id_fattura_corrente);
    // Focus goes to the quantity box, ready for the first line.
    Text5->setFocus();
    reset_elemento();
}

// ======================================================================================
// Articles
// ======================================================================================

QString Fatture_Entrata::riga_lista_articoli(const dati::Riga &r) const
{
    // Same layout as riga_cliente, with widths 5, 15, 15, 30 and 30.
    return (colonna(r.value(QStringLiteral("id_articolo")), 5) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("nome")), 15) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("codice_articolo")), 15) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("marca")), 30) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("modello")), 30))
        .toUpper();
}

void Fatture_Entrata::cerca_articoli(const QString &colonna_cercata, const QString &cercato)
{
    // Only active articles (stato = 1) are searched; as in cerca_clienti, the column name is
    // pasted in and only the text is bound.
    carica_articoli(dati::select_articoli_tipologie() + QStringLiteral(" where ") + colonna_cercata +
                        QLatin1String(LIKE_ESCAPE) +
                        QStringLiteral("and articoli.stato = 1 order by articoli.id_articolo"),
                    {modello_like(cercato, true)});
}

void Fatture_Entrata::Text21_change()
{
    cerca_articoli(QStringLiteral("articoli.codice_articolo"), Text21->text());
}

void Fatture_Entrata::Text10_change()
{
    cerca_articoli(QStringLiteral("articoli.marca"), Text10->text());
}

void Fatture_Entrata::Text11_change()
{
    cerca_articoli(QStringLiteral("articoli.modello"), Text11->text());
}

void Fatture_Entrata::text37_change()
{
    // "Full Text" looks among every article, active or not.
    carica_articoli(dati::select_articoli_tipologie() + QStringLiteral(" where articoli.modello") +
                        QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by tipologie.nome, articoli.id_articolo"),
                    {modello_like(text37->text(), true)});
}

void Fatture_Entrata::Combo1_click(int indice)
{
    if (indice < 0)
        return;
    // The chosen entry's data is the type id bound to the query; inactive articles are left out.
    carica_articoli(dati::select_articoli_tipologie() +
                        QStringLiteral(" where tipologie.id_tipologia = ? and articoli.stato = 1"
                                       " order by articoli.id_articolo"),
                    {Combo1->itemData(indice)});
}

void Fatture_Entrata::riempi_celle_elemento(qint64 id_articolo)
{
    app::SvuotaSeInterrotta guardia([this] { reset_elemento(); });
    // Stock is shown before the price lookup, so it appears even when the article row or a type is
    // missing.
    giacenza_di(id_articolo);
    dati::Istruzione q = esegui(QStringLiteral("select unita_misura, prezzo_listino, aliquota_articolo from articoli"
                                               " where id_articolo = ?"),
                                {id_articolo});
    // An article not found leaves the line boxes as they were.
    if (!q.next())
        return;
    const QString unita = testo(q.value(0)).toUpper(), prezzo = testo_numero(q.value(1)),
                  aliquota = testo_numero(q.value(2));
    // The article query is released before the type lookup below issues its own.
    q.finish();
    // With no type chosen, picking an article shows only its stock.
    if (tipologia_fattura <= 0)
        return;
    // Quantity and discount are the user's: a pick never touches them. A type no longer there
    // proposes no prices.
    switch (regola_prezzi(tipologia_fattura).value_or(RegolaPrezzi::NessunPrezzo)) {
    // Zero VAT, unit and price; for example a type with this rule turns a picked article's listed
    // price into 0.
    case RegolaPrezzi::NessunPrezzo:
        Text7->setText(QStringLiteral("0"));
        Text19->setText(QStringLiteral("0"));
        Text6->setText(QStringLiteral("0"));
        break;
    case RegolaPrezzi::PrezziArticolo:
        Text19->setText(unita);
        Text6->setText(prezzo);
        Text7->setText(aliquota);
        break;
    // Leaves unit, price and VAT exactly as typed.
    case RegolaPrezzi::NessunaRegola:
        break;
    }
}

QString Fatture_Entrata::titolo_scheda_articolo(const QString &codice) const
{
    // For code "A12" the title is the program title followed by " Art. A12".
    return titolo_programma + QStringLiteral(" Art. ") + codice;
}

void Fatture_Entrata::Command17_click()
{
    // A null result means no movements window was opened.
    QWidget *movimenti = apri_movimenti_articolo();
    if (!movimenti)
        return;
    // The list is found by its object name; when it has rows, the first is selected.
    if (auto *lista = movimenti->findChild<QListWidget *>(QStringLiteral("List1")); lista && lista->count() > 0)
        seleziona_riga(lista, 0);
}

// ======================================================================================
// Line editor
// ======================================================================================

Verifica Fatture_Entrata::controllo_elementi()
{
    // Checks the line boxes against the open document and the picked article.
    return controllo_elementi_entrata(caselle_riga(), id_fattura_corrente, id_articolo_corrente);
}

void Fatture_Entrata::reset_elemento()
{
    EditoreDocumento::reset_elemento();
    // Brand and model search boxes are cleared too, which the base's reset leaves alone.
    Text10->clear();
    Text11->clear();
}

void Fatture_Entrata::aggiorna_elementi(qint64 id_elemento)
{
    // Holds reset_elemento and id_elemento_corrente = -1 as the action used on the early returns
    // below.
    app::SvuotaSeInterrotta guardia([this] {
        reset_elemento();
        id_elemento_corrente = -1;
    });
    const auto e = leggi_elemento(id_elemento);
    if (!e)
        return;
    // A line whose article has left the register changes nothing.
    const QVariant codice =
        valore_singolo(QStringLiteral("select codice_articolo from articoli where id_articolo = ?"), {e->id_articolo});
    // An invalid value means no row was found for the line's article.
    if (!codice.isValid())
        return;
    Text5->setText(testo_numero(e->quantita));
    Text6->setText(testo_numero(e->prezzo_unitario));
    Text7->setText(testo_numero(e->aliquota_iva));
    id_articolo_corrente = e->id_articolo;
    Text19->setText(testo(e->unita_misura).toUpper());
    Text31->setText(testo_numero(e->sconto));
    Text21->setText(testo(codice));
    // Stock comes last, after the article id is set for the line just loaded.
    giacenza_di(e->id_articolo);
}

void Fatture_Entrata::mostra_giacenza(qint64 id_articolo)
{
    // Stock is computed for an incoming movement, so the figure shown is the one this document
    // would change.
    const GiacenzaMostrata g = giacenza_mostrata(id_articolo, EditoreGiacenza::Entrata);
    // The text is shown even when an error comes back; the message follows.
    Text2->setText(g.testo());
    if (!g.errore.isEmpty())
        mostra_messaggio(g.errore);
}

void Fatture_Entrata::cancella_elemento(qint64 id_elemento)
{
    // -1 is the value meaning no line selected, as set by aggiorna_elementi's guard.
    if (id_elemento == -1) {
        mostra_messaggio(QStringLiteral("Errore: Nessun elemento selezionato."));
        return;
    }
    if (piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la riga? "), titolo_programma)) {
        const dati::Esito e = elimina_elemento(id_elemento);
        if (e)
            mostra_messaggio(QStringLiteral("Record eliminato."));
        else
            mostra_errore(e.errore);
    }
    // Totals are recomputed whether the user confirmed, declined or the delete failed.
    calcolo_fattura();
}

void Fatture_Entrata::Command5_click()
{
    cancella_elemento(id_elemento_corrente);
    // The lines list is reloaded after the delete so the removed row disappears.
    carica_elementi();
}

void Fatture_Entrata::Command14_click()
{
    const auto prezzo = leggi_numero(Text6->text());
    const auto aliquota = leggi_numero(Text7->text());
    // Either box unreadable leaves the price untouched.
    if (!prezzo || !aliquota)
        return;
    // Replaces the typed gross price with the net one; when prezzo_senza_iva gives no value, the
    // price stays.
    if (const auto p = prezzo_senza_iva(*prezzo, *aliquota))
        Text6->setText(formato_cancelletti(*p));
}

QList<RigaLista> Fatture_Entrata::righe_lista_elementi() const
{
    // The lines list shows every line of the open document.
    return righe_elementi_entrata(id_fattura_corrente);
}

// ======================================================================================
// Totals
// ======================================================================================

void Fatture_Entrata::mostra_totali(const std::optional<Totali> &t)
{
    // An empty result clears all three boxes instead of leaving stale totals.
    Text1->setText(t ? testo_imponibile(*t) : QString());
    Text3->setText(t ? testo_iva(*t) : QString());
    Text12->setText(t ? formato_importo(t->totale) : QString());
}

// ======================================================================================
// Header lists
// ======================================================================================

void Fatture_Entrata::carica_tipologie_fattura()
{
    riempi_combo(Combo5, dati::voci(query_tipologie_fattura(), {}, true));
    svuota_combo(Combo5);
}

void Fatture_Entrata::carica_causali()
{
    trasporto.carica_causali();
}

void Fatture_Entrata::carica_MEZZI()
{
    trasporto.carica_mezzi(false);
}

void Fatture_Entrata::carica_magazzini()
{
    // Each entry's data is id_magazzino, which mostra_voce and Combo6_click compare and read.
    riempi_combo(Combo6, dati::voci(QStringLiteral("select id_magazzino, nome from magazzini order by id_magazzino")));
    svuota_combo(Combo6);
}

void Fatture_Entrata::mostra_deposito(const QString &nome)
{
    // The deposit of id_magazzino_entrata as the chosen entry; one the list does not hold (none,
    // or a deposit added since the window opened) shows its name with no entry chosen.
    if (!mostra_voce(Combo6, id_magazzino_entrata)) {
        // Qt shows the placeholder text only while no entry is chosen, hence the index -1 first.
        Combo6->setCurrentIndex(-1);
        Combo6->setPlaceholderText(nome);
    }
}

void Fatture_Entrata::Combo6_click(int indice)
{
    // Entries with a negative id, or no entry at all, leave id_magazzino_entrata unchanged.
    if (indice >= 0 && Combo6->itemData(indice).toLongLong() >= 0)
        id_magazzino_entrata = Combo6->itemData(indice).toLongLong();
}

void Fatture_Entrata::Command13_click()
{
    apri_finestra(QStringLiteral("zoom_fatture_entrata"));
}

// ======================================================================================
// Save, open, delete, reset
// ======================================================================================

void Fatture_Entrata::riempi_documento(Documento &d) const
{
    // The stored id is id_magazzino_entrata even when Combo6 shows only a placeholder name.
    d.id_magazzino = id_magazzino_entrata;
    d.trasporto = trasporto.valori();
    d.vettore = Text30->toPlainText();
    d.riferimento_acquisto = Text32->text();
}

QString Fatture_Entrata::messaggio_salvato(bool nuovo) const
{
    return nuovo ? QStringLiteral("Documento INSERITO in archivio.")
                 : QStringLiteral("Documento modificato in archivio.");
}

void Fatture_Entrata::documento_salvato(const QString &chiave)
{
    // One 'I' per invoiced line: 3 lines give "SIII".
    Label18->setText(QStringLiteral("S") + QString(conta_elementi_fatturati(chiave), QLatin1Char('I')));
}

QString Fatture_Entrata::domanda_eliminazione(const TestataDocumento &) const
{
    return QStringLiteral("Sei sicuro di voler eliminare il documento ?");
}

void Fatture_Entrata::carica_testata(const dati::Riga &r)
{
    const auto v = [&](const char *nome) { return r.value(QString::fromLatin1(nome)); };
    const auto t = [&](const char *nome) { return testo(v(nome)); };
    Label25->setText(pannello_destinatario(r));
    trasporto.mostra(r);
    Text30->setPlainText(t("vettore"));
    Text32->setText(t("riferimento_acquisto"));
    // A null column reads as 0.
    id_magazzino_entrata = v("magazzino_entrata").toLongLong();
    // A deposit no longer in the register shows as none, never as another deposit's name.
    const QVariant deposito =
        valore_singolo(QStringLiteral("select nome from magazzini where id_magazzino = ?"), {id_magazzino_entrata});
    // The deposit's name is looked up again, so a deposit renamed since saving shows its current
    // name.
    mostra_deposito(deposito.isValid() ? testo(deposito) : NESSUN_DEPOSITO);
    if (const auto tipologia = leggi_tipologia(tipologia_fattura))
        numerazione = tipologia->numerazione;
    // One 'I' per line of the document: 2 lines give "RII".
    Label19->setText(QStringLiteral("R") + QString(conta_elementi(id_fattura_corrente), QLatin1Char('I')));
}

void Fatture_Entrata::azzera_campi()
{
    // A reset keeps the article of the line editor and the series; the party stays too, and is
    // shown, so that no document is saved for a party the panel does not show.
    const qint64 articolo = id_articolo_corrente;
    const int serie = numerazione;
    EditoreDocumento::azzera_campi();
    id_articolo_corrente = articolo;
    numerazione = serie;
    trasporto.svuota();
    Text32->clear();
    Text30->clear();
    Label18->clear();
    Label19->clear();
    // Every reset proposes the default deposit; id 0 means there is none, shown as
    // NESSUN_DEPOSITO.
    const MagazzinoPredefinito m = magazzino_predefinito();
    id_magazzino_entrata = m.id;
    mostra_deposito(m.id == 0 ? NESSUN_DEPOSITO : m.nome);
    mostra_cliente();
}

void Fatture_Entrata::Command11_click()
{
    // Besides the document, reloads the default party and article lists and clears the line
    // editor.
    reset_fattura();
    carica_clienti();
    carica_articoli();
    reset_elemento();
}

} // namespace documenti
