#include "documents/Fatture_uscita.h"

#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/giacenza.h"
#include "documents/numerazione.h"
#include "documents/stampa_documento.h"
#include "documents/totali.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {

const QString sentenza_split_payment = QStringLiteral(
    "IVA versata dal committente ai sensi dell'art. 17-ter del D.P.R. 633/72-scissione pagamenti / SPLIT PAYMENT");

// The columns every article-list query gives, joined with the article's category.
const QString select_articoli = QStringLiteral(
    "select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello, tipologie.nome,"
    " articoli.descrizione from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia");

// The columns every party-list query gives.
const QString select_clienti = QStringLiteral(
    "select clienti.tipo_cf, clienti.id_cliente, clienti.ragione_sociale, clienti.indirizzo, comuni.nomcomune"
    " from clienti join comuni on clienti.citta = comuni.id_comune");

QString lettera_tipo_cf(int tipo_cf)
{
    switch (tipo_cf) {
    case 1: return QStringLiteral("C");
    case 2: return QStringLiteral("F");
    case 3: return QStringLiteral("B");
    case 4: return QStringLiteral("G");
    case 5: return QStringLiteral("E");
    case 6: return QStringLiteral("F");
    default: return QStringLiteral(" ");
    }
}


QComboBox *nuova_combo(const char *nome)
{
    auto *c = new QComboBox;
    c->setObjectName(QString::fromLatin1(nome));
    // The combos take typed text too; a typed text is stored as it stands where the text is saved.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit *nuova_casella(const char *nome)
{
    auto *t = new QLineEdit;
    t->setObjectName(QString::fromLatin1(nome));
    return t;
}

QPushButton *nuovo_pulsante(const char *nome, const QString &testo)
{
    auto *b = new QPushButton(testo);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

QListWidget *nuova_lista(const char *nome)
{
    auto *l = new QListWidget;
    l->setObjectName(QString::fromLatin1(nome));
    l->setFont(carattere_fisso());
    return l;
}

// Empties a combo's shown text without choosing an entry.
void svuota_combo(QComboBox *c, const QString &testo = QString())
{
    c->setCurrentIndex(-1);
    c->setEditText(testo);
}

// Shows an entry of a combo as chosen, without running its choice handling.
bool mostra_voce(QComboBox *c, qint64 id)
{
    const int i = indice_combo(c, id);
    if (i >= 0)
        c->setCurrentIndex(i);
    return i >= 0;
}

} // namespace

Fatture_uscita::Fatture_uscita(QWidget *parent)
    : EditoreDocumento(parent)
{
    setObjectName(QStringLiteral("Fatture_uscita"));
    setWindowTitle(QStringLiteral("Documenti in Uscita"));
    costruisci();

    // Load, in this order.
    id_fattura_corrente.clear();
    carica_tipologie();
    carica_tipologie_fattura();
    carica_clienti();
    carica_articoli();
    reset_elemento();
    reset_fattura();
    reset_ricerca();
    carica_causali();
    carica_pagamenti();
    carica_MEZZI();
    carica_conti_bancari();
    carica_magazzini();
    reset_fattura();
    carica_agenti();
    carica_condizioni_pagamento();
    aggiorna_cliente(id_cliente_corrente);
    carica_combo_esigibilita();
}

void Fatture_uscita::costruisci()
{
    auto *principale = new QVBoxLayout(this);

    // ---- top band ----
    auto *alto = new QHBoxLayout;
    auto *sinistra = new QVBoxLayout;
    auto *titolo = new QLabel(QStringLiteral("Documenti in USCITA"));
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titolo->setFont(f);
    sinistra->addWidget(titolo);
    auto *riga_tipo = new QHBoxLayout;
    Combo5 = nuova_combo("Combo5");
    riga_tipo->addWidget(Combo5, 1);
    auto *Command6 = nuovo_pulsante("Command6", QStringLiteral("Genera "));
    riga_tipo->addWidget(Command6);
    sinistra->addLayout(riga_tipo);
    Label25 = new QLabel;
    Label25->setObjectName(QStringLiteral("Label25"));
    Label25->setFrameShape(QFrame::Panel);
    Label25->setMinimumHeight(70);
    Label25->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label25->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sinistra->addWidget(Label25);
    Label17 = new QLabel;
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setVisible(false);
    sinistra->addWidget(Label17);
    alto->addLayout(sinistra, 1);

    auto *destra = new QGridLayout;
    Text4 = nuova_casella("Text4");
    Text40 = nuova_casella("Text40");
    Check1 = new QCheckBox(QStringLiteral("Fornitori"));
    Check1->setObjectName(QStringLiteral("Check1"));
    auto *Command1 = nuovo_pulsante("Command1", QStringLiteral("Azzera tutto / Nuovo"));
    auto *Command20 = nuovo_pulsante("Command20", QStringLiteral("Tutti i fornitori"));
    auto *Command14 = nuovo_pulsante("Command14", QStringLiteral("Tutti i clienti"));
    destra->addWidget(new QLabel(QStringLiteral("Ragione Sociale")), 0, 0);
    destra->addWidget(Text4, 0, 1);
    destra->addWidget(new QLabel(QStringLiteral("Partita IVA")), 0, 2);
    destra->addWidget(Text40, 0, 3);
    destra->addWidget(Command1, 0, 4);
    destra->addWidget(Check1, 1, 0);
    destra->addWidget(Command20, 1, 1);
    destra->addWidget(Command14, 1, 2);
    List3 = nuova_lista("List3");
    destra->addWidget(List3, 2, 0, 1, 5);
    alto->addLayout(destra, 2);
    principale->addLayout(alto, 2);

    // ---- middle: header on the left, lines and article finder in the centre ----
    auto *mezzo = new QHBoxLayout;
    auto *testata = new QGridLayout;
    int r = 0;
    const auto campo = [&](const QString &etichetta, QWidget *w) {
        testata->addWidget(new QLabel(etichetta), r, 0);
        testata->addWidget(w, r, 1);
        ++r;
    };
    Text14 = nuova_casella("Text14");
    Text15 = nuova_casella("Text15");
    Text34 = nuova_casella("Text34");
    Text17 = nuova_casella("Text17");
    auto *Command13 = nuovo_pulsante("Command13", QStringLiteral("Documenti Correlati"));
    Combo3 = nuova_combo("Combo3");
    Combo2 = nuova_combo("Combo2");
    Combo6 = nuova_combo("Combo6");
    Label22 = new QLabel;
    Label22->setObjectName(QStringLiteral("Label22"));
    Combo9 = nuova_combo("Combo9");
    Combo7 = nuova_combo("Combo7");
    campo(QStringLiteral("Data"), Text14);
    campo(QStringLiteral("Numero"), Text15);
    campo(QStringLiteral("Scadenza "), Text34);
    campo(QStringLiteral("Riferimento"), Text17);
    testata->addWidget(Command13, r++, 1);
    campo(QStringLiteral("Mezzo Viaggio"), Combo3);
    campo(QStringLiteral("Pagamento"), Combo2);
    campo(QStringLiteral("Banca"), Combo6);
    testata->addWidget(Label22, r++, 1);
    campo(QStringLiteral("Condizione"), Combo9);
    campo(QStringLiteral("Agente"), Combo7);
    Text23 = nuova_casella("Text23");
    Text24 = nuova_casella("Text24");
    Text25 = nuova_casella("Text25");
    Text26 = nuova_casella("Text26");
    Text27 = nuova_casella("Text27");
    Text28 = nuova_casella("Text28");
    Text29 = nuova_casella("Text29");
    Combo8 = nuova_combo("Combo8");
    Combo4 = nuova_combo("Combo4");
    Text30 = nuova_casella("Text30");
    Text20 = nuova_casella("Text20");
    Text8 = nuova_casella("Text8");
    Text22 = nuova_casella("Text22");
    Text38 = nuova_casella("Text38");
    Text18 = nuova_casella("Text18");
    campo(QStringLiteral("N. Colli"), Text23);
    campo(QStringLiteral("Porto"), Text24);
    campo(QStringLiteral("Aspetto est. Beni"), Text25);
    campo(QStringLiteral("Luogo Ritiro"), Text26);
    campo(QStringLiteral("Data Ora In.Tras."), Text27);
    campo(QStringLiteral("Peso Lordo"), Text28);
    campo(QStringLiteral("Peso Netto"), Text29);
    campo(QStringLiteral("Magazzino d'uscita"), Combo8);
    campo(QStringLiteral("Causale"), Combo4);
    campo(QStringLiteral("Vettore"), Text30);
    campo(QStringLiteral("P.I. Vettore"), Text20);
    campo(QStringLiteral("Codice Ufficio"), Text8);
    campo(QStringLiteral("Cig"), Text22);
    campo(QStringLiteral("Cup"), Text38);
    campo(QStringLiteral("N. Ordine"), Text18);
    testata->setRowStretch(r, 1);
    mezzo->addLayout(testata, 1);

    auto *centro = new QVBoxLayout;
    auto *righe = new QHBoxLayout;
    List1 = nuova_lista("List1");
    List1->setVisible(false);
    righe->addWidget(List1, 1);
    auto *pulsanti_righe = new QVBoxLayout;
    auto *Command3 = nuovo_pulsante("Command3", QStringLiteral("Inserisci Riga"));
    auto *Command2 = nuovo_pulsante("Command2", QStringLiteral("Salva Riga"));
    auto *Command5 = nuovo_pulsante("Command5", QStringLiteral("Elimina Riga"));
    pulsanti_righe->addWidget(Command3);
    pulsanti_righe->addWidget(Command2);
    pulsanti_righe->addWidget(Command5);
    pulsanti_righe->addStretch();
    righe->addLayout(pulsanti_righe);
    centro->addLayout(righe, 2);

    auto *cerca = new QGridLayout;
    Text21 = nuova_casella("Text21");
    text37 = nuova_casella("text37");
    Combo1 = nuova_combo("Combo1");
    auto *Command10 = nuovo_pulsante("Command10", QStringLiteral("Aggiorna"));
    Text10 = nuova_casella("Text10");
    Text11 = nuova_casella("Text11");
    auto *Command17 = nuovo_pulsante("Command17", QStringLiteral("Tutti"));
    cerca->addWidget(new QLabel(QStringLiteral("Codice")), 0, 0);
    cerca->addWidget(Text21, 0, 1);
    cerca->addWidget(new QLabel(QStringLiteral("Full text")), 0, 2);
    cerca->addWidget(text37, 0, 3);
    cerca->addWidget(new QLabel(QStringLiteral("Tipologia")), 0, 4);
    cerca->addWidget(Combo1, 0, 5);
    cerca->addWidget(Command10, 0, 6);
    cerca->addWidget(new QLabel(QStringLiteral("Marca")), 1, 0);
    cerca->addWidget(Text10, 1, 1);
    cerca->addWidget(new QLabel(QStringLiteral("Modello")), 1, 2);
    cerca->addWidget(Text11, 1, 3);
    cerca->addWidget(Command17, 1, 4);
    centro->addLayout(cerca);
    List4 = nuova_lista("List4");
    centro->addWidget(List4, 2);
    auto *articoli = new QHBoxLayout;
    auto *Command21 = nuovo_pulsante("Command21", QStringLiteral("Nuovo Articolo"));
    auto *Command4 = nuovo_pulsante("Command4", QStringLiteral("Articoli in nuova finestra"));
    articoli->addWidget(Command21);
    articoli->addWidget(Command4);
    articoli->addStretch();
    centro->addLayout(articoli);

    auto *editor = new QGridLayout;
    Label_giacenza = new QLabel(QStringLiteral("Giacenza"));
    Text9 = nuova_casella("Text9");
    Text9->setReadOnly(true);
    Text9->setText(QStringLiteral("0"));
    Command12 = nuovo_pulsante("Command12", QStringLiteral("Movimenti"));
    Text13 = nuova_casella("Text13");
    Text13->setVisible(false);
    Text19 = nuova_casella("Text19");
    Text5 = nuova_casella("Text5");
    Text6 = nuova_casella("Text6");
    Text31 = nuova_casella("Text31");
    Text7 = nuova_casella("Text7");
    editor->addWidget(Label_giacenza, 0, 0);
    editor->addWidget(new QLabel(QStringLiteral("Quantita")), 0, 3);
    editor->addWidget(new QLabel(QStringLiteral("Prezzo Unitario")), 0, 4);
    editor->addWidget(new QLabel(QStringLiteral("%Sconto")), 0, 5);
    editor->addWidget(new QLabel(QStringLiteral("Aliquota IVA")), 0, 6);
    editor->addWidget(Text9, 1, 0);
    editor->addWidget(Command12, 1, 1);
    editor->addWidget(Text19, 1, 2);
    editor->addWidget(Text5, 1, 3);
    editor->addWidget(Text6, 1, 4);
    editor->addWidget(Text31, 1, 5);
    editor->addWidget(Text7, 1, 6);
    editor->addWidget(Text13, 1, 7);
    centro->addLayout(editor);
    mezzo->addLayout(centro, 3);
    principale->addLayout(mezzo, 5);

    // ---- bottom: destination, notes, totals and document buttons ----
    auto *basso = new QHBoxLayout;
    auto *destinazione = new QGridLayout;
    Text32 = new QPlainTextEdit;
    Text32->setObjectName(QStringLiteral("Text32"));
    Text32->setMaximumHeight(70);
    auto *Command8 = nuovo_pulsante("Command8", QStringLiteral("<--"));
    Text33 = nuova_casella("Text33");
    destinazione->addWidget(new QLabel(QStringLiteral("Indirizzo destinazione")), 0, 0);
    destinazione->addWidget(Text32, 1, 0);
    destinazione->addWidget(Command8, 1, 1);
    destinazione->addWidget(new QLabel(QStringLiteral("Note")), 0, 2);
    destinazione->addWidget(Text33, 1, 2);
    basso->addLayout(destinazione, 2);

    auto *totali = new QGridLayout;
    Text1 = nuova_casella("Text1");
    Text3 = nuova_casella("Text3");
    Text12 = nuova_casella("Text12");
    for (QLineEdit *t : {Text1, Text3, Text12})
        t->setReadOnly(true);
    Combo10 = nuova_combo("Combo10");
    Text2 = nuova_casella("Text2");
    Text2->setVisible(false);
    auto *Label_sconto = new QLabel(QStringLiteral("% Ulteriore Sconto"));
    Label_sconto->setVisible(false);
    auto *Command9 = nuovo_pulsante("Command9", QStringLiteral("Salva "));
    auto *Command11 = nuovo_pulsante("Command11", QStringLiteral("Stampa"));
    auto *Command7 = nuovo_pulsante("Command7", QStringLiteral("Elimina Documento"));
    totali->addWidget(new QLabel(QStringLiteral("Imponibile")), 0, 0);
    totali->addWidget(Text1, 0, 1);
    totali->addWidget(new QLabel(QStringLiteral("I.V.A.")), 1, 0);
    totali->addWidget(Text3, 1, 1);
    totali->addWidget(new QLabel(QStringLiteral("Esigibilta I.V.A.")), 1, 2);
    totali->addWidget(Combo10, 1, 3);
    totali->addWidget(new QLabel(QStringLiteral("Totale generale")), 2, 0);
    totali->addWidget(Text12, 2, 1);
    totali->addWidget(Label_sconto, 0, 2);
    totali->addWidget(Text2, 0, 3);
    totali->addWidget(Command9, 3, 0);
    totali->addWidget(Command11, 3, 1);
    totali->addWidget(Command7, 3, 2, 1, 2);
    basso->addLayout(totali, 1);
    principale->addLayout(basso, 1);

    // ---- handlers ----
    connect(Combo5, &QComboBox::activated, this, &Fatture_uscita::Combo5_click);
    connect(Command6, &QPushButton::clicked, this, &Fatture_uscita::Command6_click);
    connect(Command3, &QPushButton::clicked, this, &Fatture_uscita::Command3_click);
    connect(Command2, &QPushButton::clicked, this, &Fatture_uscita::Command2_click);
    connect(Command5, &QPushButton::clicked, this, &Fatture_uscita::Command5_click);
    connect(List1, &QListWidget::currentRowChanged, this, &Fatture_uscita::List1_click);
    connect(List3, &QListWidget::currentRowChanged, this, &Fatture_uscita::List3_click);
    connect(List4, &QListWidget::currentRowChanged, this, &Fatture_uscita::List4_click);
    connect(List4, &QListWidget::itemDoubleClicked, this, &Fatture_uscita::List4_doppio_click);
    connect(Command9, &QPushButton::clicked, this, &Fatture_uscita::Command9_click);
    connect(Command7, &QPushButton::clicked, this, &Fatture_uscita::Command7_click);
    connect(Command1, &QPushButton::clicked, this, &Fatture_uscita::Command1_click);
    connect(Command11, &QPushButton::clicked, this, &Fatture_uscita::Command11_click);
    connect(Command13, &QPushButton::clicked, this, &Fatture_uscita::Command13_click);
    connect(Command12, &QPushButton::clicked, this, &Fatture_uscita::Command12_click);
    connect(Command8, &QPushButton::clicked, this, &Fatture_uscita::Command8_click);
    connect(Command14, &QPushButton::clicked, this, [this] { carica_clienti(); });
    connect(Command20, &QPushButton::clicked, this, [this] {
        carica_clienti(select_clienti + QStringLiteral(" where tipo_cf = 2 order by clienti.ragione_sociale"));
    });
    connect(Command17, &QPushButton::clicked, this, [this] { carica_articoli(); });
    connect(Command10, &QPushButton::clicked, this, &Fatture_uscita::carica_tipologie);
    connect(Command21, &QPushButton::clicked, this, [] { apri_finestra(QStringLiteral("articolo_inserimento")); });
    connect(Command4, &QPushButton::clicked, this, [] { apri_finestra(QStringLiteral("zoom_articoli")); });
    connect(Text4, &QLineEdit::textChanged, this, &Fatture_uscita::Text4_change);
    connect(Text40, &QLineEdit::textChanged, this, &Fatture_uscita::Text40_change);
    connect(Text21, &QLineEdit::textChanged, this, &Fatture_uscita::Text21_change);
    connect(text37, &QLineEdit::textChanged, this, &Fatture_uscita::text37_change);
    connect(Text10, &QLineEdit::textChanged, this, &Fatture_uscita::Text10_change);
    connect(Text11, &QLineEdit::textChanged, this, &Fatture_uscita::Text11_change);
    connect(Text2, &QLineEdit::textChanged, this, &Fatture_uscita::calcolo_fattura);
    connect(Combo1, &QComboBox::activated, this, &Fatture_uscita::Combo1_click);
    connect(Combo2, &QComboBox::activated, this, &Fatture_uscita::Combo2_click);
    connect(Combo6, &QComboBox::activated, this, &Fatture_uscita::Combo6_click);
    connect(Combo9, &QComboBox::activated, this, &Fatture_uscita::Combo9_click);
    connect(Combo7, &QComboBox::activated, this, &Fatture_uscita::Combo7_click);
    connect(Combo8, &QComboBox::activated, this, &Fatture_uscita::Combo8_click);
    Text34->installEventFilter(this);
}

bool Fatture_uscita::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Text34 && evento->type() == QEvent::FocusIn)
        Text34_focus();
    return EditoreDocumento::eventFilter(oggetto, evento);
}

void Fatture_uscita::closeEvent(QCloseEvent *evento)
{
    // Unsaved line edits go with the window; the stored lines stay as they were.
    svuota_elementi(id_fattura_corrente);
    EditoreDocumento::closeEvent(evento);
}

// ======================================================================================
// Type, numbering, "Genera "
// ======================================================================================

void Fatture_uscita::carica_tipologie_fattura()
{
    Combo5->clear();
    QSqlQuery q = esegui(QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 1 order by ordine"));
    while (q.next())
        Combo5->addItem(testo(q.value(1)), q.value(0).toInt());
    svuota_combo(Combo5);
}

void Fatture_uscita::mostra_tipologia(const QString &nome)
{
    testo_tipologia = nome;
    Combo5->setEditText(nome);
}

void Fatture_uscita::Combo5_click(int indice)
{
    if (!id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Impossibile cambiare la tipologia di documento adesso. Per cambiare la "
                                        "tipologia bisogna azzerare il documento."));
        const QSignalBlocker blocco(Combo5);
        Combo5->setCurrentIndex(indice_combo(Combo5, tipologia_fattura));
        mostra_tipologia(testo_tipologia);
        return;
    }
    if (indice < 0)
        return;
    tipologia_fattura = Combo5->itemData(indice).toInt();
    testo_tipologia = Combo5->itemText(indice);
    Text14->setText(piattaforma::oggi_testo());
    if (const auto t = leggi_tipologia(tipologia_fattura))
        numerazione = t->numerazione;
    dammi_prossimo_numero();
}

void Fatture_uscita::dammi_prossimo_numero()
{
    Text15->setText(QString::number(::dammi_prossimo_numero(numerazione, dammi_anno(Text14->text()))));
}

void Fatture_uscita::Command6_click()
{
    if (tipologia_fattura <= 0) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare la tipologia del doumento."));
        return;
    }
    genera_fattura();
    dammi_prossimo_numero();
    Text14->setText(piattaforma::oggi_testo());
    Label17->setText(id_fattura_corrente);
    reset_elemento();
}

void Fatture_uscita::genera_fattura()
{
    id_fattura_corrente = nuova_chiave_documento();
    avvisa_discontinuita(numerazione, piattaforma::oggi().year());
    List1->setVisible(true);
    const QSignalBlocker blocco(List1);
    List1->clear();
}

bool Fatture_uscita::controllo_fattura()
{
    calcolo_fattura();
    DatiControllo d;
    d.id_fattura = id_fattura_corrente;
    d.tipologia_fattura = tipologia_fattura;
    d.numerazione = numerazione;
    d.id_cliente = id_cliente_corrente;
    d.id_magazzino = id_magazzino_uscita;
    d.imponibile = Text1->text();
    d.iva = Text3->text();
    d.totale = Text12->text();
    d.numero = Text15->text();
    d.sconto_ulteriore = Text2->text();
    d.data = Text14->text();
    d.scadenza = Text34->text();
    d.numero_ordine = Text18->text();
    d.cig = Text22->text();
    d.cup = Text38->text();
    return ::controllo_fattura(d);
}

// ======================================================================================
// Lines and totals
// ======================================================================================

bool Fatture_uscita::controllo_elementi()
{
    return ::controllo_elementi(Text5->text(), id_fattura_corrente, id_articolo_corrente, Text6->text(),
                                Text7->text(), Text31->text());
}

void Fatture_uscita::inserisci()
{
    inserisci_elemento(id_fattura_corrente, riga_da_caselle(id_articolo_corrente, Text5->text(), Text6->text(),
                                                            Text7->text(), Text19->text(), Text31->text()));
}

void Fatture_uscita::Command3_click()
{
    if (!controllo_elementi())
        return;
    inserisci();
    carica_elementi();
    calcolo_fattura();
    seleziona_riga(List1, List1->count() - 1);
    reset_elemento();
}

void Fatture_uscita::MODIFICA_ELEMENTO()
{
    if (!controllo_elementi())
        return;
    if (!leggi_elemento(id_elemento_corrente))
        return;
    modifica_elemento(id_elemento_corrente, id_fattura_corrente,
                      riga_da_caselle(id_articolo_corrente, Text5->text(), Text6->text(), Text7->text(),
                                      Text19->text(), Text31->text()));
    carica_elementi();
    const QString codice = codice_articolo_elemento(id_elemento_corrente);
    if (!codice.isEmpty())
        cerca_in_lista(List1, codice, 0);
    mostra_messaggio(QStringLiteral("Elemento Modificato."));
    reset_elemento();
}

void Fatture_uscita::Command2_click()
{
    MODIFICA_ELEMENTO();
}

void Fatture_uscita::cancella_elemento(qint64 id_elemento)
{
    if (piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la riga selezionata?"),
                                   titolo_programma))
        elimina_elemento(id_elemento);
    calcolo_fattura();
}

void Fatture_uscita::Command5_click()
{
    if (id_elemento_corrente < 0)
        return;
    cancella_elemento(id_elemento_corrente);
    carica_elementi();
}

void Fatture_uscita::List1_click()
{
    if (List1->currentRow() < 0)
        return;
    id_elemento_corrente = id_riga_corrente(List1);
    aggiorna_elementi(id_elemento_corrente);
}

void Fatture_uscita::aggiorna_elementi(qint64 id_elemento)
{
    const auto e = leggi_elemento(id_elemento);
    if (!e)
        return;
    Text5->setText(testo_numero(e->quantita));
    Text6->setText(testo_numero(e->prezzo_unitario));
    Text7->setText(testo_numero(e->aliquota_iva));
    Text13->setText(QString::number(e->id_articolo));
    Text19->setText(testo(e->unita_misura));
    Text31->setText(testo_numero(e->sconto));
    id_articolo_corrente = e->id_articolo;
}

void Fatture_uscita::reset_elemento()
{
    Text5->clear();
    Text6->clear();
    Text19->clear();
    Text7->setText(QStringLiteral("20"));
    Text31->setText(QStringLiteral("0"));
}

void Fatture_uscita::carica_elementi()
{
    {
        const QSignalBlocker blocco(List1);
        List1->clear();
        for (const RigaLista &r : righe_elementi(id_fattura_corrente)) {
            auto *item = new QListWidgetItem(r.testo, List1);
            item->setData(Qt::UserRole, r.id);
        }
    }
    calcolo_fattura();
}

void Fatture_uscita::calcolo_fattura()
{
    const auto t = ::calcolo_fattura(id_fattura_corrente, tipologia_fattura, leggi_numero(Text2->text()));
    if (!t)
        return;
    Text1->setText(testo_imponibile(*t));
    Text3->setText(testo_iva(*t));
    Text12->setText(testo_totale(*t));
}

int Fatture_uscita::proponi_prezzi_corrente() const
{
    const auto t = leggi_tipologia(tipologia_fattura);
    if (!t)
        return 0;
    return t->proponi_prezzi.isNull() || testo(t->proponi_prezzi).isEmpty() ? -1 : t->proponi_prezzi.toInt();
}

void Fatture_uscita::riempi_celle_elemento(qint64 id_articolo)
{
    QSqlQuery q = esegui(QStringLiteral("select unita_misura, prezzo_vendita, aliquota_articolo from articoli"
                                        " where id_articolo = ?"),
                         {id_articolo});
    if (!q.next())
        return;
    const int regola = proponi_prezzi_corrente();
    Text5->setText(QStringLiteral("1"));
    if (regola == 0) {
        Text7->setText(QStringLiteral("0"));
        Text19->setText(testo(q.value(0)));
        Text6->setText(QStringLiteral("0"));
    } else if (regola == 1) {
        Text19->setText(testo(q.value(0)));
        Text6->setText(testo_numero(q.value(1)));
        Text7->setText(testo_numero(q.value(2)));
        QSqlQuery c = esegui(QStringLiteral("select sconto_accordato from clienti where id_cliente = ?"),
                             {id_cliente_corrente});
        if (c.next())
            Text31->setText(numero_testo(c.value(0).toDouble()));
    }
}

// ======================================================================================
// Parties
// ======================================================================================

void Fatture_uscita::carica_clienti(const QString &query, const QVariantList &valori)
{
    const QString sql = query.isEmpty()
                            ? select_clienti + QStringLiteral(" where tipo_cf = 1 order by clienti.ragione_sociale")
                            : query;
    QSqlQuery q = esegui(sql, query.isEmpty() ? QVariantList() : valori);
    const QSqlRecord rec = q.record();
    const int c_tipo = rec.indexOf(QStringLiteral("tipo_cf")), c_id = rec.indexOf(QStringLiteral("id_cliente")),
              c_rs = rec.indexOf(QStringLiteral("ragione_sociale")), c_ind = rec.indexOf(QStringLiteral("indirizzo")),
              c_com = rec.indexOf(QStringLiteral("nomcomune"));
    RigheLista righe;
    while (q.next()) {
        const QString riga = lettera_tipo_cf(q.value(c_tipo).toInt()) + QLatin1Char(' ') + colonna(q.value(c_id), 10)
                             + QLatin1Char(' ') + colonna(q.value(c_rs), 30) + QLatin1Char(' ')
                             + colonna(q.value(c_ind), 25) + QLatin1Char(' ') + colonna(q.value(c_com), 20);
        righe.aggiungi(riga.toUpper(), q.value(c_id).toLongLong());
    }
    riempi_lista(List3, righe);
}

void Fatture_uscita::Text4_change()
{
    carica_clienti(select_clienti + QStringLiteral(" where clienti.ragione_sociale") + QLatin1String(LIKE_ESCAPE)
                       + QStringLiteral("and tipo_cf = ? order by clienti.ragione_sociale"),
                   {modello_like(Text4->text(), true), Check1->isChecked() ? 2 : 1});
}

void Fatture_uscita::Text40_change()
{
    carica_clienti(select_clienti + QStringLiteral(" where clienti.pi") + QLatin1String(LIKE_ESCAPE)
                       + QStringLiteral("and tipo_cf = 1 order by clienti.ragione_sociale"),
                   {modello_like(Text40->text(), false)});
}

void Fatture_uscita::List3_click()
{
    if (List3->currentRow() < 0)
        return;
    scegli_cliente(id_riga_corrente(List3));
}

void Fatture_uscita::scegli_cliente(qint64 id_cliente)
{
    Text32->clear();
    id_cliente_corrente = id_cliente;
    const auto c = leggi_cliente(id_cliente);
    if (!c)
        return;
    Label25->setText(c->ragione_sociale + QStringLiteral("\n ") + c->indirizzo + QStringLiteral("\n C.A.P. ") + c->cap
                     + QLatin1Char(' ') + c->citta.trimmed() + QStringLiteral(" (") + c->provincia
                     + QStringLiteral(")\n P.I. ") + c->pi + QStringLiteral(" C.F. ") + c->codfis);
    Text2->setText(numero_testo(c->sconto_ulteriore_cliente.toDouble()));
}

void Fatture_uscita::aggiorna_cliente(qint64 id_cli)
{
    QSqlQuery q = esegui(QStringLiteral("select clienti.indirizzo_operativo, comuni.capcomune, comuni.nomcomune,"
                                        " comuni.provcomune from clienti join comuni"
                                        " on comuni.id_comune = clienti.citta_operativo where id_cliente = ?"),
                         {id_cli});
    if (!q.next())
        return;
    const QString indirizzo = testo(q.value(0));
    if (indirizzo.size() <= 5)
        return;
    Text32->setPlainText((indirizzo + QLatin1Char('\n') + testo(q.value(1)) + QLatin1Char(' ')
                          + testo(q.value(2)).trimmed() + QStringLiteral(" (") + testo(q.value(3)) + QLatin1Char(')'))
                             .trimmed());
}

void Fatture_uscita::Command8_click()
{
    aggiorna_cliente(id_cliente_corrente);
}

// ======================================================================================
// Articles
// ======================================================================================

void Fatture_uscita::carica_articoli(const QString &query, const QVariantList &valori)
{
    const QString sql = query.isEmpty() ? select_articoli + QStringLiteral(" order by tipologie.nome") : query;
    QSqlQuery q = esegui(sql, query.isEmpty() ? QVariantList() : valori);
    const QSqlRecord rec = q.record();
    const int c_id = rec.indexOf(QStringLiteral("id_articolo")), c_cod = rec.indexOf(QStringLiteral("codice_articolo")),
              c_marca = rec.indexOf(QStringLiteral("marca")), c_mod = rec.indexOf(QStringLiteral("modello")),
              c_nome = rec.indexOf(QStringLiteral("nome"));
    RigheLista righe;
    while (q.next()) {
        const QString riga = colonna(q.value(c_id), 5) + QLatin1Char(' ') + colonna(q.value(c_nome), 15)
                             + QLatin1Char(' ') + colonna(q.value(c_cod), 15) + QLatin1Char(' ') + testo(q.value(c_marca))
                             + QLatin1Char(' ') + testo(q.value(c_mod)) + QLatin1Char(' ') + colonna(q.value(c_nome), 15);
        righe.aggiungi(riga.toUpper(), q.value(c_id).toLongLong());
    }
    riempi_lista(List4, righe);
}

void Fatture_uscita::Text21_change()
{
    carica_articoli(select_articoli + QStringLiteral(" where articoli.stato = 1 and articoli.codice_articolo")
                        + QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by articoli.codice_articolo"),
                    {modello_like(Text21->text(), false)});
}

void Fatture_uscita::text37_change()
{
    QString condizioni;
    QVariantList valori;
    for (const QString &parola : text37->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        condizioni += QStringLiteral(" (articoli.modello") + QLatin1String(LIKE_ESCAPE) + QStringLiteral(") and");
        valori << modello_like(parola, true);
    }
    carica_articoli(select_articoli + QStringLiteral(" where (") + condizioni
                        + QStringLiteral(" 1=1 ) order by tipologie.nome"),
                    valori);
}

void Fatture_uscita::Text10_change()
{
    carica_articoli(select_articoli + QStringLiteral(" where articoli.marca") + QLatin1String(LIKE_ESCAPE)
                        + QStringLiteral("order by articoli.marca"),
                    {modello_like(Text10->text(), false)});
}

void Fatture_uscita::Text11_change()
{
    carica_articoli(select_articoli + QStringLiteral(" where articoli.modello") + QLatin1String(LIKE_ESCAPE)
                        + QStringLiteral("order by articoli.modello"),
                    {modello_like(Text11->text(), false)});
}

void Fatture_uscita::Combo1_click(int indice)
{
    if (indice < 0)
        return;
    carica_articoli(select_articoli + QStringLiteral(" where tipologie.id_tipologia = ? order by tipologie.nome"),
                    {Combo1->itemData(indice)});
}

void Fatture_uscita::carica_tipologie()
{
    Combo1->clear();
    QSqlQuery q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    svuota_combo(Combo1);
}

void Fatture_uscita::List4_click()
{
    if (List4->currentRow() < 0)
        return;
    id_articolo_corrente = id_riga_corrente(List4);
    riempi_celle_elemento(id_articolo_corrente);
    const bool movimenta =
        valore_singolo(QStringLiteral("select mov_magazzino from articoli where id_articolo = ?"), {id_articolo_corrente})
            .toInt()
        == 1;
    Label_giacenza->setVisible(movimenta);
    Text9->setVisible(movimenta);
    Command12->setVisible(movimenta);
    if (movimenta)
        Text9->setText(QString::number(calcola_giacenza(id_articolo_corrente)));
}

void Fatture_uscita::List4_doppio_click()
{
    if (List4->currentRow() < 0)
        return;
    id_articolo_corrente = id_riga_corrente(List4);
    QSqlQuery q = esegui(QStringLiteral("select tipologie.nome, codice_articolo, marca, modello, prezzo_listino,"
                                        " prezzo_vendita, unita_misura, mov_magazzino from articoli join tipologie"
                                        " on articoli.tipologia = tipologie.id_tipologia where id_articolo = ?"),
                         {id_articolo_corrente});
    if (!q.next())
        return;
    const QString codice = testo(q.value(1)).toUpper();
    QString t = QStringLiteral("Tipologia: ") + testo(q.value(0)).toUpper() + QString(37, QLatin1Char(' '))
                + QLatin1Char('\n') + QStringLiteral("Codice: ") + codice + QLatin1Char('\n') + QStringLiteral("Marca: ")
                + testo(q.value(2)).toUpper() + QLatin1Char('\n') + QStringLiteral("Modello: ")
                + testo(q.value(3)).toUpper() + QLatin1Char('\n') + QStringLiteral("Prezzo Acquisto: € ")
                + testo_numero(q.value(4)) + QLatin1Char('\n') + QStringLiteral("Prezzo Vendita: € ")
                + testo_numero(q.value(5)) + QLatin1Char('\n') + QStringLiteral("Unità di Misura: ")
                + testo(q.value(6)).toUpper() + QLatin1Char('\n');
    if (!q.value(7).isNull() && testo(q.value(7)) == QStringLiteral("1"))
        t += QStringLiteral("Magazzino: MOVIMENTA MAGAZZINO\n");
    else if (!q.value(7).isNull() && testo(q.value(7)) == QStringLiteral("0"))
        t += QStringLiteral("Magazzino: NON MOVIMENTA MAGAZZINO\n");
    t += QStringLiteral("\n\n\n\n");
    piattaforma::messaggio(t, QStringLiteral("Brivao Art. ") + codice, piattaforma::Icona::Informazione);
}

void Fatture_uscita::Command12_click()
{
    QWidget *movimenti = apri_finestra(QStringLiteral("Movimenti_articoli"), false);
    if (!movimenti)
        return;
    // The movements window lists only the chosen article.
    QMetaObject::invokeMethod(movimenti, "carica_articoli", Qt::DirectConnection,
                              Q_ARG(QString, select_articoli
                                                 + QStringLiteral(" where articoli.mov_magazzino = 1"
                                                                  " and articoli.id_articolo = ? order by articoli.marca")),
                              Q_ARG(QVariantList, QVariantList{id_articolo_corrente}));
}

qint64 Fatture_uscita::calcola_esistenza(qint64 id_articolo) const
{
    return valore_singolo(QStringLiteral("select cast(coalesce(sum(f.verso * e.quantita * t.segno), 0) as integer)"
                                         " from elementi_fatturati e"
                                         " join (select id_fattura, tipologia_fattura, -1 as verso from fatture_uscita"
                                         " union all select id_fattura, tipologia_fattura, 1 from fatture_entrata) f"
                                         " on f.id_fattura = e.id_fattura"
                                         " join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                         " join articoli a on a.id_articolo = e.id_articolo"
                                         " where e.id_articolo = ? and t.magazzino = 1 and a.mov_magazzino = 1"),
                          {id_articolo})
        .toLongLong();
}

// ======================================================================================
// Header combos
// ======================================================================================

void Fatture_uscita::carica_pagamenti()
{
    Combo2->clear();
    QSqlQuery q = esegui(QStringLiteral("select id_modalita, modalita from modalita_pagamenti order by id_modalita"));
    while (q.next())
        Combo2->addItem(testo(q.value(1)), q.value(0).toLongLong());
    svuota_combo(Combo2);
}

void Fatture_uscita::carica_conti_bancari()
{
    Combo6->clear();
    Combo6->addItem(QString(), -1);
    QSqlQuery q = esegui(QStringLiteral("select id_conto, nome_conto from conti_bancari order by nome_conto"));
    while (q.next())
        Combo6->addItem(testo(q.value(1)), q.value(0).toLongLong());
    svuota_combo(Combo6);
}

void Fatture_uscita::carica_condizioni_pagamento()
{
    Combo9->clear();
    QSqlQuery q = esegui(QStringLiteral("select id_condizione, nome from condizioni_pagamento order by id_condizione"));
    while (q.next())
        Combo9->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    svuota_combo(Combo9);
}

void Fatture_uscita::carica_agenti()
{
    Combo7->clear();
    Combo7->addItem(QString(), -1);
    QSqlQuery q = esegui(QStringLiteral("select id_agente, codice_agente, percentuale_provvigione from agenti"
                                        " order by id_agente"));
    while (q.next())
        Combo7->addItem(testo(q.value(1)).toUpper() + QStringLiteral(" (") + testo_numero(q.value(2))
                            + QStringLiteral("%)"),
                        q.value(0).toLongLong());
    svuota_combo(Combo7, QStringLiteral("nessuno"));
}

void Fatture_uscita::carica_magazzini()
{
    Combo8->clear();
    QSqlQuery q = esegui(QStringLiteral("select id_magazzino, nome from magazzini order by id_magazzino"));
    while (q.next())
        Combo8->addItem(testo(q.value(1)), q.value(0).toLongLong());
    svuota_combo(Combo8);
}

void Fatture_uscita::carica_causali()
{
    Combo4->clear();
    QSqlQuery q = esegui(QStringLiteral("select causale from causali order by id_causale"));
    while (q.next())
        Combo4->addItem(testo(q.value(0)));
    svuota_combo(Combo4);
}

void Fatture_uscita::carica_MEZZI()
{
    Combo3->clear();
    QSqlQuery q = esegui(QStringLiteral("select nome_mezzo from mezzi_viaggio order by id_mezzo"));
    while (q.next())
        Combo3->addItem(testo(q.value(0)).toUpper());
    svuota_combo(Combo3);
}

void Fatture_uscita::carica_combo_esigibilita()
{
    Combo10->clear();
    Combo10->addItems({QStringLiteral("D"), QStringLiteral("I"), QStringLiteral("S")});
    Combo10->setCurrentIndex(0);
}

void Fatture_uscita::Combo2_click(int indice)
{
    if (indice >= 0)
        modalita_pagamento_corrente = Combo2->itemData(indice).toLongLong();
}

void Fatture_uscita::Combo6_click(int indice)
{
    if (indice < 0)
        return;
    id_conto_bancario = Combo6->itemData(indice).toLongLong();
    const QVariant iban =
        valore_singolo(QStringLiteral("select coordinate_conto from conti_bancari where id_conto = ?"), {id_conto_bancario});
    Label22->setText(iban.isValid() ? QStringLiteral(" ") + testo(iban) : QString());
}

void Fatture_uscita::Combo9_click(int indice)
{
    if (indice >= 0)
        condizione_pagamento_corrente = Combo9->itemData(indice).toLongLong();
}

void Fatture_uscita::Combo7_click(int indice)
{
    if (indice >= 0)
        id_agente_corrente = Combo7->itemData(indice).toLongLong();
}

void Fatture_uscita::Combo8_click(int indice)
{
    if (indice >= 0)
        id_magazzino_uscita = Combo8->itemData(indice).toLongLong();
}

// ======================================================================================
// Header boxes, other windows
// ======================================================================================

void Fatture_uscita::Text34_focus()
{
    if (const auto s = proposta_scadenza(Text14->text(), Text34->text()))
        Text34->setText(*s);
}

void Fatture_uscita::Command13_click()
{
    if (id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Errore: Generare un documento."));
        return;
    }
    // The picker works on the editor whose key it is given.
    if (QWidget *picker = apri_finestra(QStringLiteral("Selezione_Bolla")))
        picker->setProperty("id_fattura", id_fattura_corrente);
}

void Fatture_uscita::Command11_click()
{
    if (id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare un documento."));
        return;
    }
    stampa_fattura(CrystalReport1, id_fattura_corrente);
}

// ======================================================================================
// Save, open, delete, reset
// ======================================================================================

void Fatture_uscita::Command9_click()
{
    if (const auto s = proposta_scadenza(Text14->text(), Text34->text()))
        Text34->setText(*s);
    calcolo_fattura();
    inserisci_fattura();
}

QList<Colonna> Fatture_uscita::colonne_testata(bool nuovo) const
{
    const auto maiuscolo = [](const QString &s) { return QVariant(s.toUpper()); };
    const auto importo = [](const QLineEdit *t) { return QVariant(importo_casella(t->text()).value_or(Currency()).db()); };
    QList<Colonna> c;
    c << Colonna{QStringLiteral("data"), data_iso(Text14->text())}
      << Colonna{QStringLiteral("numero"), numero_documento(Text15->text()).value_or(0)}
      << Colonna{QStringLiteral("totale_imponibile"), importo(Text1)}
      << Colonna{QStringLiteral("iva"), importo(Text3)}
      << Colonna{QStringLiteral("riferimento_bolla"), maiuscolo(Text17->text())};
    if (id_cliente_corrente != 0) {
        if (const auto cl = leggi_cliente(id_cliente_corrente)) {
            c << Colonna{QStringLiteral("ragione_sociale_dest"), maiuscolo(cl->ragione_sociale)}
              << Colonna{QStringLiteral("indirizzo_dest"), maiuscolo(cl->indirizzo)}
              << Colonna{QStringLiteral("cap_dest"), maiuscolo(cl->cap)}
              << Colonna{QStringLiteral("citta_dest"), maiuscolo(cl->citta)}
              << Colonna{QStringLiteral("provincia_dest"), maiuscolo(cl->provincia)}
              << Colonna{QStringLiteral("nazione_dest"), maiuscolo(cl->nazione)}
              << Colonna{QStringLiteral("partita_iva_dest"), maiuscolo(cl->pi)}
              << Colonna{QStringLiteral("cf_dest"), maiuscolo(cl->codfis)}
              << Colonna{QStringLiteral("cliente"), id_cliente_corrente};
        }
    }
    c << Colonna{QStringLiteral("numero_colli"), maiuscolo(Text23->text())}
      << Colonna{QStringLiteral("modalita_trasporto"), maiuscolo(Combo3->currentText())}
      << Colonna{QStringLiteral("forma_merce"), maiuscolo(Text25->text())}
      << Colonna{QStringLiteral("porto"), maiuscolo(Text24->text())}
      << Colonna{QStringLiteral("causale"), maiuscolo(Combo4->currentText())}
      << Colonna{QStringLiteral("numero_ordine"), maiuscolo(Text18->text())}
      << Colonna{QStringLiteral("luogo_ritiro"), maiuscolo(Text26->text())}
      << Colonna{QStringLiteral("data_ora_inizio_ritiro"), maiuscolo(Text27->text())}
      << Colonna{QStringLiteral("peso_lordo"), maiuscolo(Text28->text())}
      << Colonna{QStringLiteral("peso_netto"), maiuscolo(Text29->text())}
      << Colonna{QStringLiteral("vettore"), maiuscolo(Text30->text())}
      << Colonna{QStringLiteral("tipologia_fattura"), tipologia_fattura}
      << Colonna{QStringLiteral("descrizione_tipologia"), maiuscolo(Combo5->currentText())}
      << Colonna{QStringLiteral("destinazione_indirizzo"), maiuscolo(Text32->toPlainText())}
      << Colonna{QStringLiteral("note_fattura"), maiuscolo(Text33->text())}
      << Colonna{QStringLiteral("numerazione_fattura"), numerazione}
      << Colonna{QStringLiteral("magazzino_uscita"), id_magazzino_uscita}
      << Colonna{QStringLiteral("ult_perc_sconto"), leggi_numero(Text2->text()).value_or(0)}
      << Colonna{QStringLiteral("codice_destinatario"), Text8->text()}
      << Colonna{QStringLiteral("partita_iva_vettore"), Text20->text()}
      << Colonna{QStringLiteral("cig"), Text22->text()}
      << Colonna{QStringLiteral("cup"), Text38->text()}
      << Colonna{QStringLiteral("agente"), id_agente_corrente}
      << Colonna{QStringLiteral("id_condizione_pagamento"), condizione_pagamento_corrente}
      << Colonna{QStringLiteral("id_modalita_pagamento"), modalita_pagamento_corrente}
      << Colonna{QStringLiteral("esigibilita_iva"), Combo10->currentText()};

    if (nuovo) {
        const QVariant modalita = valore_singolo(
            QStringLiteral("select coalesce(modalita, '') from modalita_pagamenti where id_modalita = ?"),
            {modalita_pagamento_corrente});
        if (modalita.isValid())
            c << Colonna{QStringLiteral("modalita_pagamento"), modalita};
    } else {
        c << Colonna{QStringLiteral("modalita_pagamento"), maiuscolo(Combo2->currentText())};
    }
    if (const auto scadenza = leggi_data(Text34->text()))
        c << Colonna{QStringLiteral("scadenza_fattura"), data_iso(*scadenza)};

    // Split payment: the amount due is the taxable amount alone.
    const bool split = Combo10->currentText() == QStringLiteral("S");
    c << Colonna{QStringLiteral("art17"), split ? 1 : 0}
      << Colonna{QStringLiteral("dicituraart17"),
                 split ? sentenza_split_payment + (nuovo ? QString() : QStringLiteral(" ")) : QString()}
      << Colonna{QStringLiteral("totale_fattura"), split ? importo(Text1) : importo(Text12)};

    QSqlQuery agente = esegui(QStringLiteral("select percentuale_provvigione from agenti where id_agente = ?"),
                              {id_agente_corrente});
    if (agente.next())
        c << Colonna{QStringLiteral("percentuale_provvigione_fattura"), agente.value(0).isNull() ? 0.0 : agente.value(0).toDouble()};

    QSqlQuery conto = esegui(QStringLiteral("select coalesce(coordinate_conto, ''), coalesce(nome_conto, ''),"
                                            " coalesce(swift, '') from conti_bancari where id_conto = ?"),
                             {id_conto_bancario});
    if (conto.next()) {
        c << Colonna{QStringLiteral("abi_cab_cc"), conto.value(0)} << Colonna{QStringLiteral("codice_conto"), conto.value(1)}
          << Colonna{QStringLiteral("swift"), conto.value(2)};
    } else if (!nuovo && id_conto_bancario == -1) {
        // The empty entry chosen: the document has no bank account any more.
        c << Colonna{QStringLiteral("abi_cab_cc"), QString()} << Colonna{QStringLiteral("codice_conto"), QString()}
          << Colonna{QStringLiteral("swift"), QString()};
    }
    return c;
}

bool Fatture_uscita::scrivi_fattura_corrente(bool nuovo, QString *errore) const
{
    return scrivi_testata(tabella_testata(Archivio::Uscita), id_fattura_corrente, nuovo, colonne_testata(nuovo), errore);
}

void Fatture_uscita::inserisci_fattura()
{
    if (!controllo_fattura())
        return;
    if (Text32->toPlainText().isEmpty())
        Text32->setPlainText(QStringLiteral("Lo Stesso"));
    const QString chiave = id_fattura_corrente;
    const EsitoSalvataggio esito = salva_documento(Archivio::Uscita, chiave, true, [this](bool nuovo, QString *errore) {
        return scrivi_fattura_corrente(nuovo, errore);
    });
    if (!esito.riuscito)
        return;
    mostra_messaggio(esito.nuovo ? QStringLiteral("Documento INSERITO in archivio.")
                                 : QStringLiteral("Documento MODIFICATO in archivio. \n"));
    List1->setVisible(false);
    carica_clienti();
    if (piattaforma::domanda_si_no(QStringLiteral("Vuoi stampare il documento?"),
                                   titolo_programma + QStringLiteral(" - Stampa del documento.")))
        stampa_fattura(CrystalReport1, chiave);
    reset_fattura();
    reset_elemento();
}

void Fatture_uscita::aggiorna_fattura()
{
    QSqlQuery q = esegui(QStringLiteral("select id_fattura, totale_imponibile, iva, totale_fattura, data, numero,"
                                        " ragione_sociale_dest, indirizzo_dest, citta_dest, cap_dest, partita_iva_dest,"
                                        " cf_dest, destinazione_indirizzo, riferimento_bolla, numero_ordine,"
                                        " modalita_trasporto, numero_colli, forma_merce, porto, causale, luogo_ritiro,"
                                        " data_ora_inizio_ritiro, peso_lordo, peso_netto, vettore,"
                                        " descrizione_tipologia, tipologia_fattura, note_fattura, cliente,"
                                        " numerazione_fattura, codice_conto, abi_cab_cc, scadenza_fattura,"
                                        " ult_perc_sconto, codice_destinatario, partita_iva_vettore, cig, cup,"
                                        " modalita_pagamento, id_modalita_pagamento, id_condizione_pagamento,"
                                        " esigibilita_iva, agente, magazzino_uscita"
                                        " from fatture_uscita where id_numero = ?"),
                         {id_numero_passato});
    if (!q.next()) {
        mostra_messaggio(QStringLiteral("Errore: Fattura non trovata."));
        return;
    }
    const QSqlRecord r = q.record();
    const auto v = [&](const char *nome) { return q.value(r.indexOf(QString::fromLatin1(nome))); };
    const auto t = [&](const char *nome) { return testo(v(nome)); };

    // Nothing of the document held before may slip into this one.
    reset_fattura();
    id_fattura_corrente = t("id_fattura");
    if (id_fattura_corrente.isEmpty())
        return;
    svuota_elementi(id_fattura_corrente);
    trasferisci_elementi_fatturati(id_fattura_corrente);
    carica_elementi();
    List1->setVisible(true);

    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto importo = [&](const char *nome) {
        return italiano.toString(Currency::daDb(v(nome).toLongLong()).arrotondato(2).toDouble(), 'f', 2);
    };
    // The further discount first: its change recomputes nothing while no type is current.
    Text2->setText(testo_numero(v("ult_perc_sconto")));
    Text1->setText(importo("totale_imponibile"));
    Text3->setText(importo("iva"));
    Text12->setText(importo("totale_fattura"));
    Text14->setText(data_testo(v("data")));
    Text15->setText(t("numero"));
    Label25->setText((QStringLiteral("DESTINATARIO: ") + t("ragione_sociale_dest") + QLatin1Char(' ') + t("indirizzo_dest")
                      + QLatin1Char(' ') + QString(t("citta_dest")).remove(QRegularExpression(QStringLiteral("\\s+$")))
                      + QStringLiteral(" C.A.P. ") + t("cap_dest") + QStringLiteral(" P.I. ") + t("partita_iva_dest")
                      + QStringLiteral(" C.F. ") + t("cf_dest") + QLatin1Char('\n')
                      + QStringLiteral("INDIRIZZO DESTINAZIONE MERCE: ")
                      + QString(t("destinazione_indirizzo")).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                         .toUpper());
    Text17->setText(t("riferimento_bolla"));
    Text18->setText(t("numero_ordine"));
    Combo3->setEditText(t("modalita_trasporto"));
    Text23->setText(t("numero_colli"));
    Text25->setText(t("forma_merce"));
    Text24->setText(t("porto"));
    Combo4->setEditText(t("causale"));
    Text26->setText(t("luogo_ritiro"));
    Text27->setText(t("data_ora_inizio_ritiro"));
    Text28->setText(t("peso_lordo"));
    Text29->setText(t("peso_netto"));
    Text30->setText(t("vettore"));
    Text32->setPlainText(t("destinazione_indirizzo"));
    Text33->setText(t("note_fattura"));
    Text34->setText(data_testo(v("scadenza_fattura")));
    Text8->setText(t("codice_destinatario"));
    Text20->setText(t("partita_iva_vettore"));
    Text22->setText(t("cig"));
    Text38->setText(t("cup"));
    id_cliente_corrente = v("cliente").toLongLong();
    numerazione = v("numerazione_fattura").toInt();
    tipologia_fattura = v("tipologia_fattura").toInt();
    mostra_tipologia(t("descrizione_tipologia"));

    // The stored choices become the current ones, so that a re-save writes them back.
    Combo2->setEditText(t("modalita_pagamento"));
    if (v("id_modalita_pagamento").toLongLong() > 0) {
        modalita_pagamento_corrente = v("id_modalita_pagamento").toLongLong();
        mostra_voce(Combo2, modalita_pagamento_corrente);
    }
    if (v("id_condizione_pagamento").toLongLong() > 0) {
        condizione_pagamento_corrente = v("id_condizione_pagamento").toLongLong();
        mostra_voce(Combo9, condizione_pagamento_corrente);
    }
    if (!v("esigibilita_iva").isNull())
        Combo10->setEditText(t("esigibilita_iva"));
    Combo6->setEditText(t("codice_conto"));
    Label22->setText(QStringLiteral(" ") + t("abi_cab_cc"));
    const QVariant conto = valore_singolo(QStringLiteral("select id_conto from conti_bancari where nome_conto = ?"
                                                         " and coalesce(coordinate_conto, '') = ? order by id_conto limit 1"),
                                          {t("codice_conto"), t("abi_cab_cc")});
    if (conto.isValid() && !t("codice_conto").isEmpty()) {
        id_conto_bancario = conto.toLongLong();
        mostra_voce(Combo6, id_conto_bancario);
    }
    if (v("agente").toLongLong() > 0) {
        id_agente_corrente = v("agente").toLongLong();
        mostra_voce(Combo7, id_agente_corrente);
    }
    id_magazzino_uscita = v("magazzino_uscita").toLongLong();
    if (!mostra_voce(Combo8, id_magazzino_uscita))
        svuota_combo(Combo8);
    Label17->setText(id_fattura_corrente);
    reset_ricerca();
}

void Fatture_uscita::Command7_click()
{
    if (!elimina_documento(Archivio::Uscita, id_fattura_corrente))
        return;
    reset_fattura();
    mostra_messaggio(QStringLiteral("Cancellazione e effettuata con successo."));
    List1->setVisible(false);
}

void Fatture_uscita::reset_fattura()
{
    id_cliente_corrente = -1;
    svuota_elementi(id_fattura_corrente);
    carica_elementi();
    List1->setVisible(false);
    id_fattura_corrente.clear();
    id_elemento_corrente = -1;
    id_articolo_corrente = -1;
    Label25->clear();
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
    Text3->setText(QStringLiteral("0"));
    Text12->setText(QStringLiteral("0"));
    for (QLineEdit *t : {Text14, Text15, Text17, Text18, Text23, Text24, Text25, Text26, Text27, Text28, Text29,
                         Text30, Text33, Text34, Text8, Text20, Text22, Text38})
        t->clear();
    Text32->clear();
    Label17->clear();
    mostra_tipologia(QString());
    Combo5->setCurrentIndex(-1);
    Combo5->setEditText(QString());
    for (QComboBox *c : {Combo3, Combo4, Combo6, Combo8, Combo2, Combo9})
        svuota_combo(c);
    tipologia_fattura = 0;
    numerazione = -1;
    svuota_combo(Combo7, QStringLiteral("nessuno"));
    condizione_pagamento_corrente = -1;
    const MagazzinoPredefinito m = magazzino_predefinito();
    id_magazzino_uscita = m.id;
    if (m.id == 0 || !mostra_voce(Combo8, m.id))
        Combo8->setEditText(m.nome);
    id_agente_corrente = -1;
    // The payment method and the bank account go too, so a new document never inherits them
    // from the previous one unseen.
    modalita_pagamento_corrente = 0;
    id_conto_bancario = 0;
    Label22->clear();
    Combo10->setEditText(QStringLiteral("D"));
}

void Fatture_uscita::Command1_click()
{
    reset_fattura();
    carica_clienti();
}
