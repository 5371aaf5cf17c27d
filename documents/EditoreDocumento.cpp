/*
 * Runs a document editor window: the top band picks the document type, a number and a party; the
 * middle edits the header fields, the lines and an article finder; the bottom saves, prints or
 * deletes. A document is held by a key in id_fattura_corrente, which "Genera " gets from
 * nuova_chiave_documento and aggiorna_fattura gets from apri_nel_buffer. The lines are read and
 * written in a buffer under that key, and lascia_chiave lets the key go again on reset, close or
 * the opening of another document. documento() gathers the boxes and the buffer rows into one
 * Documento, which both the totals and the save use. The window must be set up with avvia
 * (costruisci, then carica_finestra) before use, and aggiorna_fattura needs id_numero_passato set
 * first, as apri_documento_uscita does.
 */
#include "documents/EditoreDocumento.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/articolo_inserimento.h"
#include "articles/zoom_articoli.h"
#include "documents/Selezione_Bolla.h"
#include "documents/correlati.h"
#include "documents/modello_documenti.h"
#include "documents/stampa_documento.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace documenti {

namespace {

// An article list row: id, category, code, brand and model (at their own length), category.
QString riga_articolo(const dati::Riga &r)
{
    // The category name is read once and used twice, as the second and the last column at 15 each.
    // Brand and model go through testo, so they take no fixed width, and the whole row is
    // upper-cased.
    const QVariant nome = r.value(QStringLiteral("nome"));
    return (colonna(r.value(QStringLiteral("id_articolo")), 5) + QLatin1Char(' ') + colonna(nome, 15) +
            QLatin1Char(' ') + colonna(r.value(QStringLiteral("codice_articolo")), 15) + QLatin1Char(' ') +
            testo(r.value(QStringLiteral("marca"))) + QLatin1Char(' ') + testo(r.value(QStringLiteral("modello"))) +
            QLatin1Char(' ') + colonna(nome, 15))
        .toUpper();
}

// A column of a stored document's header. The incoming documents' table has none of the
// outgoing-only columns (order codes, bank account, agent, the professional's amounts...): those
// read as Null there, as for a document that left them empty.
QVariant valore_di_testata(const dati::Riga &r, const char *nome)
{
    // An absent column gives an invalid QVariant, which reads as 0 through toInt and toLongLong;
    // callers that take a stored id only when it is > 0 treat it as not set.
    const QString colonna = QString::fromLatin1(nome);
    return r.indice(colonna) < 0 ? QVariant() : r.value(colonna);
}

} // namespace

// The label is made without a parent; adding it to a layout installed on the window gives it one.
QLabel *EditoreDocumento::etichetta(const QString &testo)
{
    return new QLabel(testo);
}

// A widget kept this way still takes its share of the layout while hidden, so the widgets around
// it do not shift when it appears.
void EditoreDocumento::tiene_il_posto(std::initializer_list<QWidget *> controlli)
{
    for (QWidget *w : controlli) {
        QSizePolicy politica = w->sizePolicy();
        politica.setRetainSizeWhenHidden(true);
        w->setSizePolicy(politica);
    }
}

// The index goes to -1 first and the text is set after it, because changing the index would
// otherwise overwrite the text. The box then shows `testo` with no entry chosen.
void EditoreDocumento::svuota_combo(QComboBox *c, const QString &testo)
{
    c->setCurrentIndex(-1);
    c->setEditText(testo);
}

// Returns whether `id` is among the entries. When it is not, the box is left as it was, typed text
// included, so a stored name can stay visible.
bool EditoreDocumento::mostra_voce(QComboBox *c, qint64 id)
{
    const int i = indice_combo(c, id);
    if (i >= 0)
        c->setCurrentIndex(i);
    return i >= 0;
}

// Only creates the widgets and wires their handlers; placing them in layouts is left to
// costruisci, which avvia calls afterwards.
EditoreDocumento::EditoreDocumento(QWidget *parent)
    : QWidget(parent)
{
    // Top band
    // The type is picked from the list only: a text typed or left in the box would choose none.
    Combo5 = nuova_combo(this, QStringLiteral("Combo5"), TipoCombo::sola_scelta);
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Genera "));
    // The party panel; costruisci puts it inside a fixed-height scroll area (tipo_e_pannello),
    // which is why it wraps its words.
    Label25 = new QLabel(this);
    Label25->setObjectName(QStringLiteral("Label25"));
    Label25->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label25->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label25->setWordWrap(true);
    // Holds the current document key as text (set on generate and open, cleared on reset); it is
    // hidden but stays part of the layout.
    Label17 = new QLabel(this);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setVisible(false);
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Text40 = nuova_casella(this, QStringLiteral("Text40"));
    Check1 = new QCheckBox(QStringLiteral("Fornitori"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Azzera tutto / Nuovo"));
    Command20 = nuovo_pulsante(this, QStringLiteral("Command20"), QStringLiteral("Tutti i fornitori"));
    Command14 = nuovo_pulsante(this, QStringLiteral("Command14"), QStringLiteral("Tutti i clienti"));
    // The party list model: each row is formatted by riga_cliente and keyed by id_cliente, which
    // id_riga_corrente reads back on a click.
    clienti =
        new ModelloRighe([this](const dati::Riga &r) { return riga_cliente(r); }, QStringLiteral("id_cliente"), this);
    List3 = crea_lista(clienti, QStringLiteral("List3"), this);
    // Header
    Text14 = nuova_casella(this, QStringLiteral("Text14"));
    Text15 = nuova_casella(this, QStringLiteral("Text15"));
    Text34 = nuova_casella(this, QStringLiteral("Text34"));
    Text17 = nuova_casella(this, QStringLiteral("Text17"));
    Command13 = nuovo_pulsante(this, QStringLiteral("Command13"), QStringLiteral("Documenti Correlati"));
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile_leggera);
    Combo6 = nuova_combo(this, QStringLiteral("Combo6"), TipoCombo::scrivibile_leggera);
    Label22 = new QLabel(this);
    Label22->setObjectName(QStringLiteral("Label22"));
    Combo9 = nuova_combo(this, QStringLiteral("Combo9"), TipoCombo::scrivibile_leggera);
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Text22 = nuova_casella(this, QStringLiteral("Text22"));
    Text38 = nuova_casella(this, QStringLiteral("Text38"));
    Text18 = nuova_casella(this, QStringLiteral("Text18"));
    // Lines
    List1 = nuova_lista(this, QStringLiteral("List1"), false);
    // Each row measured on its own: a line's stored description may run over more than one line.
    List1->setUniformItemSizes(false);
    // The lines are drawn in the fixed-width font, so the columns built by righe_lista_elementi
    // line up.
    QFont grassetto = carattere_fisso();
    grassetto.setBold(true);
    List1->setFont(grassetto);
    // Hidden while no document is open, it keeps its place: the panel does not jump.
    tiene_il_posto({List1});
    List1->setVisible(false);
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci Riga"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Salva Riga"));
    Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina Riga"));
    // Article finder
    Text21 = nuova_casella(this, QStringLiteral("Text21"));
    text37 = nuova_casella(this, QStringLiteral("text37"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile_leggera);
    Command10 = nuovo_pulsante(this, QStringLiteral("Command10"), QStringLiteral("Aggiorna"));
    Text10 = nuova_casella(this, QStringLiteral("Text10"));
    Text11 = nuova_casella(this, QStringLiteral("Text11"));
    Command17 = nuovo_pulsante(this, QStringLiteral("Command17"), QStringLiteral("Tutti"));
    articoli = new ModelloRighe([this](const dati::Riga &r) { return riga_lista_articoli(r); },
                                QStringLiteral("id_articolo"), this);
    List4 = crea_lista(articoli, QStringLiteral("List4"), this);
    Command21 = nuovo_pulsante(this, QStringLiteral("Command21"), QStringLiteral("Nuovo Articolo"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Articoli in nuova finestra"));
    // Line editor
    Text13 = nuova_casella(this, QStringLiteral("Text13"));
    // Gets the article id of the line that was read (aggiorna_elementi). It takes the last cell of
    // the line editor grid but stays hidden.
    Text13->setVisible(false);
    Text19 = nuova_casella(this, QStringLiteral("Text19"));
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    Text31 = nuova_casella(this, QStringLiteral("Text31"));
    Text7 = nuova_casella(this, QStringLiteral("Text7"));
    // Lower part
    Text33 = nuova_casella_righe(this, QStringLiteral("Text33"));
    // Tab moves focus to the next widget instead of typing a tab into the notes.
    Text33->setTabChangesFocus(true);
    Command9 = nuovo_pulsante(this, QStringLiteral("Command9"), QStringLiteral("Salva "));
    Command11 = nuovo_pulsante(this, QStringLiteral("Command11"), QStringLiteral("Stampa"));
    Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Elimina Documento"));

    // ---- handlers ----
    connect(Combo5, &QComboBox::activated, this, &EditoreDocumento::Combo5_click);
    connect(Command6, &QPushButton::clicked, this, &EditoreDocumento::Command6_click);
    connect(Command3, &QPushButton::clicked, this, &EditoreDocumento::Command3_click);
    connect(Command2, &QPushButton::clicked, this, &EditoreDocumento::Command2_click);
    connect(Command5, &QPushButton::clicked, this, &EditoreDocumento::Command5_click);
    // The row passed in is ignored: each handler reads the list's current row itself.
    al_click_riga(List1, this, [this](int) { List1_click(); });
    al_click_riga(List3, this, [this](int) { List3_click(); });
    al_click_riga(List4, this, [this](int) { List4_click(); });
    connect(List4, &QListView::doubleClicked, this, &EditoreDocumento::List4_doppio_click);
    connect(Command9, &QPushButton::clicked, this, &EditoreDocumento::Command9_click);
    connect(Command7, &QPushButton::clicked, this, &EditoreDocumento::Command7_click);
    connect(Command1, &QPushButton::clicked, this, &EditoreDocumento::Command1_click);
    connect(Command11, &QPushButton::clicked, this, &EditoreDocumento::Command11_click);
    connect(Command13, &QPushButton::clicked, this, &EditoreDocumento::Command13_click);
    connect(Command14, &QPushButton::clicked, this, [this] { carica_clienti(); });
    // Kind 2 is also what Text4_change searches when "Fornitori" is ticked; the default list
    // (query_clienti_predefinita) is kind 1.
    connect(Command20, &QPushButton::clicked, this, [this] {
        carica_clienti(dati::select_clienti_comuni() +
                       QStringLiteral(" where tipo_cf = 2 order by clienti.ragione_sociale, clienti.id_cliente"));
    });
    connect(Command17, &QPushButton::clicked, this, [this] { carica_articoli(); });
    // "Aggiorna" only reloads the type list of the article finder; the articles already listed
    // stay.
    connect(Command10, &QPushButton::clicked, this, &EditoreDocumento::carica_tipologie);
    // The article windows act on the editor that opened them.
    connect(Command21, &QPushButton::clicked, this, [this] {
        // apri returns null when no window was opened, and then nothing is linked.
        if (auto *w = apri<InserimentoArticolo>(finestra_nuovo_articolo()))
            w->imposta_editore(this);
    });
    connect(Command4, &QPushButton::clicked, this, [this] {
        if (auto *w = apri<zoom_articoli>(QStringLiteral("zoom_articoli")))
            w->imposta_editore(this);
    });
    // Each text change runs a new query and reloads the list, so every keystroke filters again.
    connect(Text4, &QLineEdit::textChanged, this, &EditoreDocumento::Text4_change);
    connect(Text40, &QLineEdit::textChanged, this, &EditoreDocumento::Text40_change);
    connect(Text21, &QLineEdit::textChanged, this, &EditoreDocumento::Text21_change);
    connect(text37, &QLineEdit::textChanged, this, &EditoreDocumento::text37_change);
    connect(Text10, &QLineEdit::textChanged, this, &EditoreDocumento::Text10_change);
    connect(Text11, &QLineEdit::textChanged, this, &EditoreDocumento::Text11_change);
    connect(Combo1, &QComboBox::activated, this, &EditoreDocumento::Combo1_click);
    connect(Combo2, &QComboBox::activated, this, &EditoreDocumento::Combo2_click);
    connect(Combo6, &QComboBox::activated, this, &EditoreDocumento::Combo6_click);
    connect(Combo9, &QComboBox::activated, this, &EditoreDocumento::Combo9_click);
    // The due-date box is watched for focus so that a due date can be proposed when the user
    // enters it (eventFilter, Text34_focus).
    Text34->installEventFilter(this);

    // What copies that ended abnormally left in the edit buffer goes.
    pulisci_buffer_abbandonati();
}

EditoreDocumento::~EditoreDocumento() = default;

// The order matters: the widgets must be in their layouts (costruisci) before carica_finestra
// loads and resets them.
void EditoreDocumento::avvia(const QString &nome, const QString &titolo)
{
    setObjectName(nome);
    setWindowTitle(titolo);
    costruisci();
    carica_finestra();
}

// The key is cleared first, so the reset_fattura calls below pass lascia_chiave an empty key
// rather than one from an earlier document.
void EditoreDocumento::carica_finestra()
{
    id_fattura_corrente.clear();
    carica_tipologie();
    carica_tipologie_fattura();
    carica_clienti();
    carica_articoli();
    reset_elemento();
    reset_fattura();
    reset_ricerca();
    carica_pagamenti();
    carica_conti_bancari();
    carica_liste_testata();
    reset_fattura();
    carica_condizioni_pagamento();
    fine_avvio();
}

// The event is always passed on to the base class, so the due-date box still takes focus after
// proponi_scadenza has run.
bool EditoreDocumento::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Text34 && evento->type() == QEvent::FocusIn)
        Text34_focus();
    return QWidget::eventFilter(oggetto, evento);
}

// The close goes on even when letting the document go fails; the error is shown first.
void EditoreDocumento::closeEvent(QCloseEvent *evento)
{
    // Unsaved line edits go with the window; the stored lines stay as they were.
    lascia_documento();
    QWidget::closeEvent(evento);
}

void EditoreDocumento::mostra_errore(const QString &errore) const
{
    piattaforma::errore_critico(errore, titolo_programma);
}

void EditoreDocumento::mostra_avvisi(const QStringList &avvisi) const
{
    for (const QString &a : avvisi)
        mostra_messaggio(a);
}

// Lets the current key, and with it its buffer rows, go. Returns false after showing the error;
// callers that reset the editor carry on all the same.
bool EditoreDocumento::lascia_documento()
{
    const dati::Esito e = lascia_chiave(id_fattura_corrente);
    if (!e)
        mostra_errore(e.errore);
    return e.riuscito;
}

QString EditoreDocumento::testo_note() const
{
    return Text33->toPlainText();
}

void EditoreDocumento::imposta_note(const QString &testo)
{
    Text33->setPlainText(testo);
}

// ======================================================================================
// Type, numbering, "Genera "
// ======================================================================================

void EditoreDocumento::carica_tipologie_fattura()
{
    // The selection is emptied after loading, so a new window starts with no type chosen and
    // "Genera " refuses until one is picked.
    riempi_combo(Combo5, dati::voci(query_tipologie_fattura()));
    svuota_combo(Combo5);
}

// Example: type 3 found at index 2 selects that entry and removes the placeholder. Type 0, or a
// type no longer in the list, gives index -1, so the box shows `nome` as placeholder text.
void EditoreDocumento::mostra_tipologia(const QString &nome)
{
    testo_tipologia = nome;
    // The current type's own entry; a type no longer offered shows its stored name.
    const int i = tipologia_fattura > 0 ? indice_combo(Combo5, tipologia_fattura) : -1;
    Combo5->setCurrentIndex(i);
    Combo5->setPlaceholderText(i < 0 ? nome : QString());
}

// Once a key exists the type is locked: the box is put back to the stored type and nothing else
// changes. Otherwise the type, today's date, the type's numbering (kept from before when
// leggi_tipologia finds nothing) and the next number are set in that order.
void EditoreDocumento::Combo5_click(int indice)
{
    if (!id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Impossibile cambiare la tipologia di documento adesso. Per cambiare la "
                                        "tipologia bisogna azzerare il documento."));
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

void EditoreDocumento::dammi_prossimo_numero()
{
    // The year comes from the date box, so numbers run per numbering and year: a date in a past
    // year proposes the next number of that year's series.
    Text15->setText(QString::number(documenti::dammi_prossimo_numero(numerazione, dammi_anno(Text14->text()))));
}

void EditoreDocumento::Command6_click()
{
    // tipologia_fattura is 0 after azzera_campi and until a type is chosen in Combo5_click.
    if (tipologia_fattura <= 0) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare la tipologia del doumento."));
        return;
    }
    // genera_fattura leaves the key unchanged when it fails, which is how a failure is told apart
    // here.
    const QString prima = id_fattura_corrente;
    genera_fattura();
    if (id_fattura_corrente == prima)
        return;
    // Today's date first, so that the number proposed is of this year's series even when the
    // editor held a document of another year.
    Text14->setText(piattaforma::oggi_testo());
    dammi_prossimo_numero();
    Label17->setText(id_fattura_corrente);
    // Only the line editor is emptied; the party, the header boxes and the article finder keep
    // what was typed.
    reset_elemento();
}

void EditoreDocumento::genera_fattura()
{
    // The key left behind takes its buffer rows with it.
    QString errore;
    // The key held before goes to nuova_chiave_documento, which drops it along with its buffer
    // rows. On failure the old key stays current.
    const auto chiave = nuova_chiave_documento(&errore, id_fattura_corrente);
    if (!chiave) {
        mostra_errore(errore);
        return;
    }
    id_fattura_corrente = *chiave;
    // The discontinuity warnings are for the current year's series of the chosen numbering; they
    // are warnings only, and the new key stays.
    if (cerca_discontinuita())
        mostra_avvisi(avvisi_discontinuita(numerazione, piattaforma::oggi().year()));
    List1->setVisible(true);
    // Signals are blocked while the lines are cleared, so no line-click handler runs for the
    // emptied list.
    const QSignalBlocker blocco(List1);
    List1->clear();
}

// Every read of the window's state goes through here: calcolo_fattura uses it for the totals and
// inserisci_fattura for the save. It reads the buffer lines of the current key and then computes
// totals (calcola_documento), so it also runs queries.
Documento EditoreDocumento::documento() const
{
    Documento d;
    d.genere = genere();
    d.id_fattura = id_fattura_corrente;
    d.tipologia_fattura = tipologia_fattura;
    d.descrizione_tipologia = testo_tipologia;
    d.numerazione = numerazione;
    d.id_cliente = id_cliente_corrente;
    d.id_magazzino = id_magazzino_uscita;
    // The typed boxes are read here, once: the save checks and the save take their values.
    d.numero = campo_letto(Text15->text(), numero_documento);
    d.data = campo_letto(Text14->text(), leggi_data);
    d.scadenza = campo_letto(Text34->text(), leggi_data);
    d.riferimento_bolla = Text17->text();
    d.numero_ordine = Text18->text();
    d.note = testo_note();
    d.codice_destinatario = Text8->text();
    d.cig = Text22->text();
    d.cup = Text38->text();
    d.id_agente = id_agente_corrente;
    d.id_modalita_pagamento = modalita_pagamento_corrente;
    d.modalita_pagamento = Combo2->currentText();
    d.id_condizione_pagamento = condizione_pagamento_corrente;
    d.id_conto_bancario = id_conto_bancario;
    // riempi_documento adds the fields that belong to one kind of editor, after the shared ones
    // and before the lines and totals.
    riempi_documento(d);
    d.righe = righe_documento(id_fattura_corrente);
    calcola_documento(d);
    return d;
}

// ======================================================================================
// Lines
// ======================================================================================

Verifica EditoreDocumento::controllo_elementi()
{
    // Checks the line editor's boxes together with the current key and the chosen article;
    // Command3_click and MODIFICA_ELEMENTO add the amount checks only when this passes.
    return documenti::controllo_elementi(caselle_riga(), id_fattura_corrente, id_articolo_corrente);
}

CaselleRiga EditoreDocumento::caselle_riga() const
{
    // The fields are quantity (Text5), unit price (Text6), VAT rate (Text7), discount (Text31) and
    // unit (Text19), in that order; each number is read through leggi_numero.
    return CaselleRiga{campo_letto(Text5->text(), leggi_numero), campo_letto(Text6->text(), leggi_numero),
                       campo_letto(Text7->text(), leggi_numero), campo_letto(Text31->text(), leggi_numero),
                       Text19->text()};
}

// The transport boxes of editors that have them, with the object names Combo3, Combo4 and Text23
// to Text29; they belong to `finestra` and are placed by disponi.
EditoreDocumento::CaselleTrasporto EditoreDocumento::CaselleTrasporto::crea(QWidget *finestra)
{
    CaselleTrasporto c;
    c.mezzo = nuova_combo(finestra, QStringLiteral("Combo3"), TipoCombo::scrivibile_leggera);
    c.causale = nuova_combo(finestra, QStringLiteral("Combo4"), TipoCombo::scrivibile_leggera);
    c.colli = nuova_casella(finestra, QStringLiteral("Text23"));
    c.porto = nuova_casella(finestra, QStringLiteral("Text24"));
    c.aspetto = nuova_casella(finestra, QStringLiteral("Text25"));
    c.luogo = nuova_casella(finestra, QStringLiteral("Text26"));
    c.inizio = nuova_casella(finestra, QStringLiteral("Text27"));
    c.lordo = nuova_casella(finestra, QStringLiteral("Text28"));
    c.netto = nuova_casella(finestra, QStringLiteral("Text29"));
    return c;
}

// Adds five label/box rows to `griglia` from `riga` onwards, leaving `riga` five higher. `accanto`
// shares the first row with Causale, and the labels of the means and start boxes come from the
// caller.
void EditoreDocumento::CaselleTrasporto::disponi(QGridLayout *griglia, int &riga, const QString &etichetta,
                                                 QWidget *accanto, const QString &voce_mezzo,
                                                 const QString &voce_inizio) const
{
    coppia(griglia, riga, etichetta, accanto, QStringLiteral("Causale"), causale);
    coppia(griglia, riga, voce_mezzo, mezzo, QStringLiteral("N. Colli"), colli);
    coppia(griglia, riga, QStringLiteral("Porto"), porto, QStringLiteral("Aspetto est. Beni"), aspetto);
    coppia(griglia, riga, QStringLiteral("Luogo Ritiro"), luogo, voce_inizio, inizio);
    coppia(griglia, riga, QStringLiteral("Peso Lordo"), lordo, QStringLiteral("Peso Netto"), netto);
}

void EditoreDocumento::CaselleTrasporto::mostra(const dati::Riga &r) const
{
    const auto t = [&](const char *nome) { return testo(r.value(QString::fromLatin1(nome))); };
    // The combos take the stored text as edit text, so a value that is not among the list's
    // entries still shows.
    mezzo->setEditText(t("modalita_trasporto"));
    colli->setText(t("numero_colli"));
    aspetto->setText(t("forma_merce"));
    porto->setText(t("porto"));
    causale->setEditText(t("causale"));
    luogo->setText(t("luogo_ritiro"));
    inizio->setText(t("data_ora_inizio_ritiro"));
    lordo->setText(t("peso_lordo"));
    netto->setText(t("peso_netto"));
}

// The values are in Trasporto's order: means, reason, packages, carriage, appearance, pickup
// place, start, gross and net weight; the combos give their typed text.
Trasporto EditoreDocumento::CaselleTrasporto::valori() const
{
    return Trasporto{mezzo->currentText(), causale->currentText(), colli->text(), porto->text(), aspetto->text(),
                     luogo->text(),        inizio->text(),         lordo->text(), netto->text()};
}

void EditoreDocumento::CaselleTrasporto::svuota() const
{
    for (QLineEdit *t : {colli, porto, aspetto, luogo, inizio, lordo, netto})
        t->clear();
    svuota_combo(mezzo);
    svuota_combo(causale);
}

void EditoreDocumento::CaselleTrasporto::carica_causali() const
{
    // These entries have no data, only text; the box is emptied afterwards, so nothing is chosen
    // by default.
    riempi_combo(causale, dati::voci(QStringLiteral("select causale from causali order by id_causale")));
    svuota_combo(causale);
}

void EditoreDocumento::CaselleTrasporto::carica_mezzi(bool maiuscolo) const
{
    // `maiuscolo` goes to dati::voci for the entries' text.
    riempi_combo(mezzo,
                 dati::voci(QStringLiteral("select nome_mezzo from mezzi_viaggio order by id_mezzo"), {}, maiuscolo));
    svuota_combo(mezzo);
}

RigaElemento EditoreDocumento::riga_editor() const
{
    return riga_da_caselle(id_articolo_corrente, caselle_riga());
}

dati::Esito EditoreDocumento::inserisci()
{
    // Writes the line editor's values as a new line in the buffer of the current key;
    // con_totale_riga decides whether the line total is written with it.
    return inserisci_elemento(id_fattura_corrente, riga_editor(), con_totale_riga());
}

void EditoreDocumento::Command3_click()
{
    // The amount check (controllo_importi_riga) runs only when the box checks have passed, and its
    // error replaces the empty one, so at most one message is shown.
    Verifica v = controllo_elementi();
    if (v.ok())
        v.errore = controllo_importi_riga(id_fattura_corrente, riga_editor());
    if (!v.ok()) {
        mostra_messaggio(v.errore);
        return;
    }
    // A refused write keeps the line editor as typed, so nothing is lost.
    const dati::Esito e = inserisci();
    if (!e) {
        mostra_errore(e.errore);
        return;
    }
    // After a write, the list, the totals and, for editors that ask for it
    // (sceglie_riga_inserita), the new last row are refreshed in that order; then the editor is
    // emptied.
    carica_elementi();
    calcolo_fattura();
    if (sceglie_riga_inserita())
        seleziona_riga(List1, List1->count() - 1);
    reset_elemento();
}

void EditoreDocumento::MODIFICA_ELEMENTO()
{
    // As Command3_click, but the amount check is given the line's own id, so the line being
    // changed is not counted against itself.
    Verifica v = controllo_elementi();
    const RigaElemento riga = riga_editor();
    if (v.ok())
        v.errore = controllo_importi_riga(id_fattura_corrente, riga, id_elemento_corrente);
    if (!v.ok()) {
        mostra_messaggio(v.errore);
        return;
    }
    // The line must still be readable; when it is not, nothing is written and the boxes stay as
    // typed.
    if (!leggi_elemento(id_elemento_corrente))
        return;
    const dati::Esito e = modifica_elemento(id_elemento_corrente, id_fattura_corrente, riga, con_totale_riga());
    if (!e) {
        mostra_errore(e.errore);
        return;
    }
    carica_elementi();
    conferma_modifica_elemento(id_elemento_corrente);
    reset_elemento();
}

void EditoreDocumento::conferma_modifica_elemento(qint64 id_elemento)
{
    // The changed line is found again in the list by its article code; a line with no code is not
    // looked for, but the message is still shown.
    const QString codice = codice_articolo_elemento(id_elemento);
    if (!codice.isEmpty())
        cerca_in_lista(List1, codice, 0);
    mostra_messaggio(QStringLiteral("Elemento Modificato."));
}

void EditoreDocumento::Command2_click()
{
    MODIFICA_ELEMENTO();
}

void EditoreDocumento::cancella_elemento(qint64 id_elemento)
{
    // The totals are recomputed after the question, whether the answer was yes or no and whether
    // the delete worked.
    if (piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la riga selezionata?"),
                                   titolo_programma)) {
        const dati::Esito e = elimina_elemento(id_elemento);
        if (!e)
            mostra_errore(e.errore);
    }
    calcolo_fattura();
}

void EditoreDocumento::Command5_click()
{
    // -1 means no line is chosen: azzera_campi and an interrupted line reading set it.
    if (id_elemento_corrente < 0)
        return;
    cancella_elemento(id_elemento_corrente);
    carica_elementi();
}

void EditoreDocumento::List1_click()
{
    // A click with no current row, as after a clear, is ignored.
    if (List1->currentRow() < 0)
        return;
    id_elemento_corrente = id_riga_corrente(List1);
    aggiorna_elementi(id_elemento_corrente);
}

void EditoreDocumento::aggiorna_elementi(qint64 id_elemento)
{
    // Never the line chosen before in the boxes, under this line's id.
    app::SvuotaSeInterrotta guardia([this] {
        reset_elemento();
        id_elemento_corrente = -1;
    });
    // When the line cannot be read the boxes keep what they held.
    const auto e = leggi_elemento(id_elemento);
    if (!e)
        return;
    Text5->setText(testo_numero(e->quantita));
    Text6->setText(testo_numero(e->prezzo_unitario));
    Text7->setText(testo_numero(e->aliquota_iva));
    // The hidden box and id_articolo_corrente take the line's article, so a save of the line
    // (MODIFICA_ELEMENTO) keeps it.
    Text13->setText(QString::number(e->id_articolo));
    Text19->setText(testo(e->unita_misura));
    Text31->setText(testo_numero(e->sconto));
    id_articolo_corrente = e->id_articolo;
    giacenza_di(e->id_articolo);
}

void EditoreDocumento::giacenza_di(qint64 id_articolo)
{
    // Remembered so that reset_fattura can show the stock of this article again after a save or a
    // delete.
    id_articolo_giacenza = id_articolo;
    mostra_giacenza(id_articolo);
}

void EditoreDocumento::reset_elemento()
{
    // The VAT rate starts at 20 and the discount at 0. The hidden article box and
    // id_articolo_corrente are not touched, so the last chosen article stays current.
    Text5->clear();
    Text6->clear();
    Text19->clear();
    Text7->setText(QStringLiteral("20"));
    Text31->setText(QStringLiteral("0"));
}

void EditoreDocumento::carica_elementi()
{
    {
        // Signals are blocked during the refill, so the line-click handler is not run for rows
        // added or removed here; each item keeps the line id under Qt::UserRole.
        const QSignalBlocker blocco(List1);
        List1->clear();
        for (const RigaLista &r : righe_lista_elementi()) {
            auto *item = new QListWidgetItem(r.testo, List1);
            item->setData(Qt::UserRole, r.id);
        }
    }
    // The totals follow every reload of the lines.
    calcolo_fattura();
}

void EditoreDocumento::riempi_celle_elemento(qint64 id_articolo)
{
    // Never the figures of the article chosen before, under this article's id.
    app::SvuotaSeInterrotta guardia([this] {
        reset_elemento();
        id_articolo_corrente = -1;
    });
    // The stock is shown before the proposal is read, so it updates even when no proposal comes.
    giacenza_di(id_articolo);
    // The proposal depends on the document type and the current party, as the same article may be
    // proposed differently for each.
    const auto p = proposta_riga(id_articolo, tipologia_fattura, id_cliente_corrente);
    if (!p)
        return;
    // The quantity is always replaced; the other boxes take a proposed value only when there is
    // one and otherwise keep their text.
    Text5->setText(p->quantita);
    for (const auto &[casella, proposto] : {std::pair{Text19, p->unita_misura}, std::pair{Text6, p->prezzo_unitario},
                                            std::pair{Text7, p->aliquota_iva}, std::pair{Text31, p->sconto}})
        if (proposto)
            casella->setText(*proposto);
}

// ======================================================================================
// Parties
// ======================================================================================

QString EditoreDocumento::riga_lista_articoli(const dati::Riga &r) const
{
    return riga_articolo(r);
}

QString EditoreDocumento::query_clienti_predefinita() const
{
    // Rows are ordered by name, then id, so parties with the same name keep a fixed order between
    // reloads.
    return dati::select_clienti_comuni() +
           QStringLiteral(" where tipo_cf = 1 order by clienti.ragione_sociale, clienti.id_cliente");
}

QString EditoreDocumento::riga_cliente(const dati::Riga &r) const
{
    const QVariant id = r.value(QStringLiteral("id_cliente"));
    // A row is the kind's letter (2 wide), the id (10), the name (30), the address (25) and the
    // town (20), all upper-cased.
    return (colonna(app::lettera_tipo_cf(r.value(QStringLiteral("tipo_cf")).toInt()), 2) + colonna(id, 10) +
            QLatin1Char(' ') + colonna(r.value(QStringLiteral("ragione_sociale")), 30) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("indirizzo")), 25) + QLatin1Char(' ') +
            colonna(r.value(QStringLiteral("nomcomune")), 20))
        .toUpper();
}

void EditoreDocumento::carica_clienti(const QString &query, const QVariantList &valori)
{
    // An empty query loads the default list (kind 1), and `valori` is not used then.
    if (query.isEmpty())
        clienti->carica(query_clienti_predefinita());
    else
        clienti->carica(query, valori);
}

void EditoreDocumento::Text4_change()
{
    // Two values are bound in order: the name pattern (modello_like with true) and the kind, 2
    // when "Fornitori" is ticked and 1 otherwise.
    carica_clienti(dati::select_clienti_comuni() + QStringLiteral(" where clienti.ragione_sociale") +
                       QLatin1String(LIKE_ESCAPE) +
                       QStringLiteral("and tipo_cf = ? order by clienti.ragione_sociale, clienti.id_cliente"),
                   {modello_like(Text4->text(), true), Check1->isChecked() ? 2 : 1});
}

void EditoreDocumento::Text40_change()
{
    // The VAT-number search always looks among kind 1, whatever the "Fornitori" box says.
    carica_clienti(dati::select_clienti_comuni() + QStringLiteral(" where clienti.pi") + QLatin1String(LIKE_ESCAPE) +
                       QStringLiteral("and tipo_cf = 1 order by clienti.ragione_sociale, clienti.id_cliente"),
                   {modello_like(Text40->text(), false)});
}

void EditoreDocumento::List3_click()
{
    // The last row of a list whose reading stopped stands for no party.
    if (!List3->currentIndex().isValid() || id_riga_corrente(List3) <= 0)
        return;
    scegli_cliente(id_riga_corrente(List3));
}

QString EditoreDocumento::pannello_cliente(const DatiCliente &c) const
{
    // Four lines: name; address; post code, town (with surrounding spaces trimmed) and province in
    // brackets; VAT and tax codes.
    return c.ragione_sociale + QStringLiteral("\n ") + c.indirizzo + QStringLiteral("\n C.A.P. ") + c.cap +
           QLatin1Char(' ') + c.citta.trimmed() + QStringLiteral(" (") + c.provincia + QStringLiteral(")\n P.I. ") +
           c.pi + QStringLiteral(" C.F. ") + c.codfis;
}

void EditoreDocumento::scegli_cliente(qint64 id_cliente)
{
    // Never the party chosen before in the panel, under this party's id.
    app::SvuotaSeInterrotta guardia([this] {
        Label25->clear();
        id_cliente_corrente = -1;
    });
    // The id is set before the party is read, so the guard can undo it together with the panel.
    id_cliente_corrente = id_cliente;
    const auto c = leggi_cliente(id_cliente);
    if (!c)
        return;
    Label25->setText(pannello_cliente(*c));
}

// ======================================================================================
// Articles
// ======================================================================================

void EditoreDocumento::carica_articoli(const QString &query, const QVariantList &valori)
{
    // With no query, every article is listed, ordered by category name and then id.
    if (query.isEmpty())
        articoli->carica(dati::select_articoli_tipologie() +
                         QStringLiteral(" order by tipologie.nome, articoli.id_articolo"));
    else
        articoli->carica(query, valori);
}

bool EditoreDocumento::scegli_articolo(qint64 id_articolo)
{
    // Only an article in the list as it is now loaded can be chosen; false when it is filtered out
    // or was never loaded.
    const int riga = articoli->riga_di(id_articolo);
    if (riga < 0)
        return false;
    seleziona_riga(List4, riga);
    return true;
}

void EditoreDocumento::Text21_change()
{
    // The code search lists only articles with stato = 1; the other searches do not filter on it.
    carica_articoli(
        dati::select_articoli_tipologie() + QStringLiteral(" where articoli.stato = 1 and articoli.codice_articolo") +
            QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by articoli.codice_articolo, articoli.id_articolo"),
        {modello_like(Text21->text(), false)});
}

void EditoreDocumento::text37_change()
{
    QString condizioni;
    QVariantList valori;
    // Each word adds one "(modello like ?) and", and the closing "1=1" ends the chain. Example:
    // "cavo rosso" gives two conditions and two patterns, while an empty text gives "where ( 1=1
    // )" and lists every article.
    for (const QString &parola : text37->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        condizioni += QStringLiteral(" (articoli.modello") + QLatin1String(LIKE_ESCAPE) + QStringLiteral(") and");
        valori << modello_like(parola, true);
    }
    carica_articoli(dati::select_articoli_tipologie() + QStringLiteral(" where (") + condizioni +
                        QStringLiteral(" 1=1 ) order by tipologie.nome, articoli.id_articolo"),
                    valori);
}

void EditoreDocumento::Text10_change()
{
    carica_articoli(dati::select_articoli_tipologie() + QStringLiteral(" where articoli.marca") +
                        QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by articoli.marca, articoli.id_articolo"),
                    {modello_like(Text10->text(), false)});
}

void EditoreDocumento::Text11_change()
{
    carica_articoli(dati::select_articoli_tipologie() + QStringLiteral(" where articoli.modello") +
                        QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by articoli.modello, articoli.id_articolo"),
                    {modello_like(Text11->text(), false)});
}

void EditoreDocumento::Combo1_click(int indice)
{
    if (indice < 0)
        return;
    // The chosen entry's data is the type id that carica_tipologie loaded.
    carica_articoli(
        dati::select_articoli_tipologie() +
            QStringLiteral(" where tipologie.id_tipologia = ? order by tipologie.nome, articoli.id_articolo"),
        {Combo1->itemData(indice)});
}

void EditoreDocumento::carica_tipologie()
{
    // Entries are type id and name; the `true` goes to dati::voci as with carica_mezzi.
    riempi_combo(
        Combo1,
        dati::voci(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"), {}, true));
    svuota_combo(Combo1);
}

void EditoreDocumento::List4_click()
{
    // The last row of a list whose reading stopped stands for no article.
    if (!List4->currentIndex().isValid() || id_riga_corrente(List4) <= 0)
        return;
    // A click both chooses the article and refills the line editor with its proposal
    // (riempi_celle_elemento).
    id_articolo_corrente = id_riga_corrente(List4);
    riempi_celle_elemento(id_articolo_corrente);
}

void EditoreDocumento::List4_doppio_click()
{
    if (!List4->currentIndex().isValid() || id_riga_corrente(List4) <= 0)
        return;
    // A double click chooses the article but leaves the line editor alone, and only shows its
    // card.
    id_articolo_corrente = id_riga_corrente(List4);
    dati::Istruzione q =
        esegui(QStringLiteral("select tipologie.nome, codice_articolo, marca, modello, prezzo_listino,"
                              " prezzo_vendita, unita_misura, mov_magazzino from articoli join tipologie"
                              " on articoli.tipologia = tipologie.id_tipologia where id_articolo = ?"),
               {id_articolo_corrente});
    if (!q.next())
        return;
    // The columns are read by position, in the select's order: 0 type, 1 code, 2 brand, 3 model, 4
    // list price, 5 sale price, 6 unit, 7 stock flag.
    const QString codice = testo(q.value(1)).toUpper();
    QString t = QStringLiteral("Tipologia: ") + testo(q.value(0)).toUpper() + QString(37, QLatin1Char(' ')) +
                QLatin1Char('\n') + QStringLiteral("Codice: ") + codice + QLatin1Char('\n') +
                QStringLiteral("Marca: ") + testo(q.value(2)).toUpper() + QLatin1Char('\n') +
                QStringLiteral("Modello: ") + testo(q.value(3)).toUpper() + QLatin1Char('\n') +
                QStringLiteral("Prezzo Acquisto: € ") + testo_numero(q.value(4)) + QLatin1Char('\n') +
                QStringLiteral("Prezzo Vendita: € ") + testo_numero(q.value(5)) + QLatin1Char('\n') +
                QStringLiteral("Unità di Misura: ") + testo(q.value(6)).toUpper() + QLatin1Char('\n');
    // A stock flag that is Null, or other than "1" or "0", adds no stock line.
    if (scheda_con_magazzino()) {
        if (!q.value(7).isNull() && testo(q.value(7)) == QStringLiteral("1"))
            t += QStringLiteral("Magazzino: MOVIMENTA MAGAZZINO\n");
        else if (!q.value(7).isNull() && testo(q.value(7)) == QStringLiteral("0"))
            t += QStringLiteral("Magazzino: NON MOVIMENTA MAGAZZINO\n");
    }
    t += QStringLiteral("\n\n\n\n");
    piattaforma::messaggio(t, titolo_scheda_articolo(codice), piattaforma::Icona::Informazione);
}

QString EditoreDocumento::titolo_scheda_articolo(const QString &codice) const
{
    return QStringLiteral("Brivao Art. ") + codice;
}

// ======================================================================================
// Header combos
// ======================================================================================

void EditoreDocumento::carica_pagamenti()
{
    riempi_combo(Combo2, dati::voci(QStringLiteral("select id_modalita, modalita from modalita_pagamenti"
                                                   " order by id_modalita")));
    svuota_combo(Combo2);
}

void EditoreDocumento::carica_conti_bancari()
{
    // A blank first entry with data -1 lets the user choose no account.
    QList<dati::Voce> v{dati::Voce{QString(), -1}};
    v << dati::voci(QStringLiteral("select id_conto, nome_conto from conti_bancari order by nome_conto, id_conto"));
    riempi_combo(Combo6, v);
    svuota_combo(Combo6);
}

void EditoreDocumento::carica_condizioni_pagamento()
{
    riempi_combo(Combo9, dati::voci(QStringLiteral("select id_condizione, nome from condizioni_pagamento"
                                                   " order by id_condizione"),
                                    {}, true));
    svuota_combo(Combo9);
}

void EditoreDocumento::Combo2_click(int indice)
{
    // Only a choice from the list sets the id; text typed in the box changes what documento()
    // reads as the text, not the id.
    if (indice >= 0)
        modalita_pagamento_corrente = Combo2->itemData(indice).toLongLong();
}

void EditoreDocumento::Combo6_click(int indice)
{
    if (indice < 0)
        return;
    // The guard empties the IBAN label and the account id together, so the label never shows
    // another account's coordinates.
    app::SvuotaSeInterrotta guardia([this] {
        Label22->clear();
        id_conto_bancario = 0;
    });
    id_conto_bancario = Combo6->itemData(indice).toLongLong();
    // Example: the blank entry gives id -1, the lookup finds no row, and the label is emptied; a
    // found account shows its coordinates after a space.
    const QVariant iban = valore_singolo(
        QStringLiteral("select coordinate_conto from conti_bancari where id_conto = ?"), {id_conto_bancario});
    Label22->setText(iban.isValid() ? QStringLiteral(" ") + testo(iban) : QString());
}

void EditoreDocumento::Combo9_click(int indice)
{
    if (indice >= 0)
        condizione_pagamento_corrente = Combo9->itemData(indice).toLongLong();
}

// ======================================================================================
// Header boxes, other windows
// ======================================================================================

void EditoreDocumento::Text34_focus()
{
    proponi_scadenza();
}

void EditoreDocumento::proponi_scadenza()
{
    // Only editors for which propone_scadenza is true propose a due date.
    if (!propone_scadenza())
        return;
    // The proposal is made from the document date and the due date already typed; with no proposal
    // the box keeps its text.
    if (const auto s = proposta_scadenza(leggi_data(Text14->text()), leggi_data(Text34->text())))
        Text34->setText(data_testo(*s));
}

void EditoreDocumento::Command13_click()
{
    // Related documents need a key, because the picker works on the current document's buffer
    // through the editor.
    if (id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Errore: Generare un documento."));
        return;
    }
    // The picker works on the editor that opened it.
    if (auto *picker = apri<Selezione_Bolla>(QStringLiteral("Selezione_Bolla")))
        picker->imposta_editore(this);
}

void EditoreDocumento::Command11_click()
{
    if (id_fattura_corrente.isEmpty()) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare un documento."));
        return;
    }
    // Prints the document stored under the current key, not the unsaved boxes.
    stampa_fattura(CrystalReport1, id_fattura_corrente);
}

// ======================================================================================
// Save, open, delete, reset
// ======================================================================================

void EditoreDocumento::Command9_click()
{
    // The order matters: the due date is proposed and the totals refreshed before
    // inserisci_fattura reads the boxes through documento().
    proponi_scadenza();
    calcolo_fattura();
    inserisci_fattura();
}

QString EditoreDocumento::messaggio_salvato(bool nuovo) const
{
    // `nuovo` comes from the save's outcome: true when the document was inserted rather than
    // changed.
    return nuovo ? QStringLiteral("Documento INSERITO in archivio.")
                 : QStringLiteral("Documento MODIFICATO in archivio. \n");
}

void EditoreDocumento::inserisci_fattura()
{
    // documento() is built once, so the checks, the save and the printing after it all use the
    // same values and key.
    const Documento d = documento();
    const dati::Esito esito = salva_documento(d);
    // verificato says the checks passed. A failure after them is a failed write and is shown as an
    // error; a failure without it is a check that refused, shown as a message.
    if (esito.verificato)
        controlli_superati();
    mostra_avvisi(esito.avvisi);
    if (!esito.riuscito) {
        // A check that failed speaks as the checks do; a write that failed as an error.
        if (esito.verificato)
            mostra_errore(esito.errore);
        else
            mostra_messaggio(esito.errore);
        return;
    }
    // After a save the key is still current until reset_fattura below, so printing uses the saved
    // document and only then is the key let go.
    documento_salvato(d.id_fattura);
    mostra_messaggio(messaggio_salvato(esito.nuovo));
    List1->setVisible(false);
    carica_clienti();
    if (offre_stampa() && piattaforma::domanda_si_no(QStringLiteral("Vuoi stampare il documento?"),
                                                     titolo_programma + QStringLiteral(" - Stampa del documento.")))
        stampa_fattura(CrystalReport1, d.id_fattura);
    reset_fattura();
    reset_elemento();
}

QWidget *EditoreDocumento::apri_movimenti_articolo()
{
    // The movements window is looked for by name and not brought to front (the false).
    QWidget *movimenti = apri_finestra(QStringLiteral("Movimenti_articoli"), false);
    if (!movimenti)
        return nullptr;
    // The movements window lists only the chosen article, when it is stock-managed.
    QMetaObject::invokeMethod(
        movimenti, "carica_articoli", Qt::DirectConnection,
        Q_ARG(QString,
              dati::select_articoli_tipologie() +
                  QStringLiteral(" where articoli.mov_magazzino = 1"
                                 " and articoli.id_articolo = ? order by articoli.marca, articoli.id_articolo")),
        Q_ARG(QVariantList, QVariantList{id_articolo_corrente}));
    return movimenti;
}

QString EditoreDocumento::pannello_destinatario(const dati::Riga &r)
{
    // Trailing spaces of the town are removed and the line breaks of the delivery address become
    // spaces, so the panel is two lines, upper-cased.
    const auto t = [&](const char *nome) { return testo(r.value(QString::fromLatin1(nome))); };
    return (QStringLiteral("DESTINATARIO: ") + t("ragione_sociale_dest") + QLatin1Char(' ') + t("indirizzo_dest") +
            QLatin1Char(' ') + QString(t("citta_dest")).remove(QRegularExpression(QStringLiteral("\\s+$"))) +
            QStringLiteral(" C.A.P. ") + t("cap_dest") + QStringLiteral(" P.I. ") + t("partita_iva_dest") +
            QStringLiteral(" C.F. ") + t("cf_dest") + QLatin1Char('\n') +
            QStringLiteral("INDIRIZZO DESTINAZIONE MERCE: ") +
            QString(t("destinazione_indirizzo")).replace(QLatin1Char('\n'), QLatin1Char(' ')))
        .toUpper();
}

void EditoreDocumento::aggiorna_fattura()
{
    // The header table depends on the archive, and id_numero_passato must have been set by the
    // caller.
    dati::Istruzione q = esegui(QStringLiteral("select * from %1 where id_numero = ?").arg(tabella_testata(archivio())),
                                {id_numero_passato});
    if (!q.next()) {
        mostra_messaggio(QStringLiteral("Errore: Fattura non trovata."));
        return;
    }
    // The row is copied before the statement is finished, so its values are still readable
    // afterwards.
    const dati::Riga r = q.riga().copia();
    q.finish();
    const QString chiave = testo(r.value(QStringLiteral("id_fattura")));
    if (chiave.isEmpty())
        return;
    // The document is taken for this copy and its lines copied into the buffer; a document open
    // in another running copy leaves the editor as it was.
    const dati::Esito e = apri_nel_buffer(chiave);
    if (!e) {
        mostra_messaggio(e.errore);
        return;
    }
    // Nothing of the document held before may slip into this one; its key and rows go.
    if (id_fattura_corrente != chiave)
        lascia_documento();
    id_fattura_corrente.clear();
    id_cliente_corrente = -1;
    azzera_campi();
    id_fattura_corrente = chiave;
    // A reading that stops from here on leaves no document in part in the editor (a save would
    // write it back as the whole): the document is let go and the boxes emptied. Nothing that
    // reads runs then.
    app::SvuotaSeInterrotta guardia([this] {
        lascia_documento();
        id_fattura_corrente.clear();
        id_cliente_corrente = -1;
        List1->clear();
        List1->setVisible(false);
        azzera_campi();
    });
    // The lines come from the buffer that apri_nel_buffer filled.
    carica_elementi();
    List1->setVisible(true);

    const auto v = [&](const char *nome) { return valore_di_testata(r, nome); };
    const auto t = [&](const char *nome) { return testo(v(nome)); };
    // The shared boxes; then the editor's own (carica_testata), the totals among them.
    Text14->setText(data_testo(v("data")));
    Text15->setText(t("numero"));
    Text17->setText(t("riferimento_bolla"));
    Text18->setText(t("numero_ordine"));
    Text33->setPlainText(t("note_fattura"));
    Text34->setText(data_testo(v("scadenza_fattura")));
    Text8->setText(t("codice_destinatario"));
    Text22->setText(t("cig"));
    Text38->setText(t("cup"));
    id_cliente_corrente = v("cliente").toLongLong();
    numerazione = v("numerazione_fattura").toInt();
    tipologia_fattura = v("tipologia_fattura").toInt();
    // The type is shown by id when it is still offered, otherwise by its stored description
    // (mostra_tipologia).
    mostra_tipologia(t("descrizione_tipologia"));
    carica_testata(r);
    // The totals as they were saved (the recalculation a box of carica_testata may have run
    // included); the next change of lines recomputes them.
    mostra_totali(totali_memorizzati(r));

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
    Combo6->setEditText(t("codice_conto"));
    Label22->setText(QStringLiteral(" ") + t("abi_cab_cc"));
    // The account is found again by name and coordinates, with a Null coordinate compared as '';
    // when there are duplicates the lowest id wins. An empty stored name chooses no account.
    const QVariant conto =
        valore_singolo(QStringLiteral("select id_conto from conti_bancari where nome_conto = ?"
                                      " and coalesce(coordinate_conto, '') = ? order by id_conto limit 1"),
                       {t("codice_conto"), t("abi_cab_cc")});
    if (conto.isValid() && !t("codice_conto").isEmpty()) {
        id_conto_bancario = conto.toLongLong();
        mostra_voce(Combo6, id_conto_bancario);
    }
    // An agent of 0 or absent keeps the -1 set by azzera_campi.
    if (v("agente").toLongLong() > 0)
        id_agente_corrente = v("agente").toLongLong();
    Label17->setText(id_fattura_corrente);
    reset_ricerca();
}

void EditoreDocumento::Command7_click()
{
    if (id_fattura_corrente.isEmpty())
        return;
    // The header is read again from the archive, so the payment check and the question use the
    // stored document rather than the boxes.
    const auto testata = leggi_testata(archivio(), id_fattura_corrente);
    if (!testata)
        return;
    // A document with payments recorded is not deleted; only the message is shown.
    if (ha_pagamenti(archivio(), testata->id_numero)) {
        mostra_messaggio(messaggio_con_pagamenti());
        return;
    }
    if (!piattaforma::domanda_si_no(domanda_eliminazione(*testata), titolo_programma))
        return;
    const dati::Esito e = cancella_documento(archivio(), id_fattura_corrente);
    if (!e) {
        mostra_errore(e.errore);
        return;
    }
    // Deleted meanwhile by someone else: nothing more to do.
    if (e.righe < 1)
        return;
    reset_fattura();
    // An empty message shows nothing, so editors can choose to stay silent after a delete.
    if (const QString m = messaggio_eliminato(); !m.isEmpty())
        mostra_messaggio(m);
    List1->setVisible(false);
}

void EditoreDocumento::reset_fattura()
{
    // Whether the party is forgotten is up to the editor (azzera_cliente); when it is kept, the
    // next document starts with it.
    if (azzera_cliente())
        id_cliente_corrente = -1;
    // The key is let go before it is cleared, so carica_elementi below reloads with no document
    // and the list empties.
    lascia_documento();
    id_fattura_corrente.clear();
    carica_elementi();
    List1->setVisible(false);
    azzera_campi();
    // After a save or a delete the stock box shows what is stored now.
    if (id_articolo_giacenza >= 0)
        mostra_giacenza(id_articolo_giacenza);
}

void EditoreDocumento::azzera_campi()
{
    // The ids use -1 for none, except the payment method and bank account, which use 0, and the
    // type, which uses 0 as Command6_click expects.
    id_elemento_corrente = -1;
    id_articolo_corrente = -1;
    Label25->clear();
    for (QLineEdit *t : {Text14, Text15, Text17, Text18, Text34, Text8, Text22, Text38})
        t->clear();
    Text33->clear();
    Label17->clear();
    tipologia_fattura = 0;
    mostra_tipologia(QString());
    for (QComboBox *c : {Combo6, Combo2, Combo9})
        svuota_combo(c);
    // numerazione stays -1 until a type is chosen (Combo5_click) or a document is opened.
    numerazione = -1;
    condizione_pagamento_corrente = -1;
    id_agente_corrente = -1;
    // The payment method and the bank account go too, so a new document never inherits them
    // from the previous one unseen.
    modalita_pagamento_corrente = 0;
    id_conto_bancario = 0;
    Label22->clear();
    mostra_totali(Totali{});
}

void EditoreDocumento::calcolo_fattura()
{
    // When the totals cannot be computed, errore_totali is set and the display is emptied; when
    // neither totals nor error come, the display is left as it was.
    const Documento d = documento();
    if (d.totali)
        mostra_totali(d.totali);
    else if (!d.errore_totali.isEmpty())
        mostra_totali(std::nullopt);
}

Totali EditoreDocumento::totali_memorizzati(const dati::Riga &r)
{
    // Amounts are stored as integers and turned into Currency by daDb; absent columns read as 0.
    const auto importo = [&r](const char *colonna) {
        return Currency::daDb(valore_di_testata(r, colonna).toLongLong());
    };
    Totali t;
    t.imponibile = importo("totale_imponibile");
    t.iva = importo("iva");
    t.totale = importo("totale_fattura");
    // The amount due is taken as the whole total; the stored row gives no other figure for it.
    t.da_pagare = t.totale;
    t.compenso = importo("compenso_netto");
    t.contributo_cassa = importo("fp_contributo_cassa");
    t.ritenuta = importo("fp_importo_ritenuta");
    return t;
}

// ======================================================================================
// Layout pieces
// ======================================================================================

QVBoxLayout *EditoreDocumento::tipo_e_pannello(const QString &titolo, QWidget *accanto)
{
    // A column of the title (with `accanto` beside it when given), then the type choice with
    // "Genera ", then the party panel.
    auto *colonna = new QVBoxLayout;
    auto *intestazione = new QLabel(titolo);
    QFont f = intestazione->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    intestazione->setFont(f);
    if (accanto) {
        auto *riga_titolo = new QHBoxLayout;
        riga_titolo->addWidget(intestazione, 1);
        riga_titolo->addWidget(accanto);
        colonna->addLayout(riga_titolo);
    } else {
        colonna->addWidget(intestazione);
    }
    auto *riga_tipo = new QHBoxLayout;
    riga_tipo->addWidget(Combo5, 1);
    riga_tipo->addWidget(Command6);
    colonna->addLayout(riga_tipo);
    // The panel keeps its height whatever it shows, so that the form does not move under the hand
    // when a party is chosen: room for the party's four lines, a longer text scrolls. (A label
    // that wraps its words would otherwise make the whole band follow the height of its text.)
    auto *riquadro = new QScrollArea;
    riquadro->setWidget(Label25);
    riquadro->setWidgetResizable(true);
    riquadro->setFrameShape(QFrame::Panel);
    riquadro->setFocusPolicy(Qt::NoFocus);
    riquadro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Example: a line spacing of 16 and a frame width of 1 give 16 * 4 + 2 + 6 = 72 pixels,
    // whatever the panel shows.
    riquadro->setFixedHeight(Label25->fontMetrics().lineSpacing() * 4 + 2 * riquadro->frameWidth() + 6);
    colonna->addWidget(riquadro);
    return colonna;
}

QHBoxLayout *EditoreDocumento::banda_superiore(const QString &titolo)
{
    // The left column (type and panel) and the right grid (party search) share the width 2 to 3.
    auto *alto = new QHBoxLayout;
    QVBoxLayout *sinistra = tipo_e_pannello(titolo);
    // The hidden key label sits under the panel in the left column.
    sinistra->addWidget(Label17);
    alto->addLayout(sinistra, 2);
    auto *destra = new QGridLayout;
    destra->addWidget(new QLabel(QStringLiteral("Ragione Sociale")), 0, 0);
    destra->addWidget(Text4, 0, 1);
    destra->addWidget(new QLabel(QStringLiteral("Partita IVA")), 0, 2);
    destra->addWidget(Text40, 0, 3);
    destra->addWidget(Command1, 0, 4);
    destra->addWidget(Check1, 1, 0);
    destra->addWidget(Command20, 1, 1);
    destra->addWidget(Command14, 1, 2);
    List3->setMinimumHeight(70);
    destra->addWidget(List3, 2, 0, 1, 5);
    alto->addLayout(destra, 3);
    return alto;
}

// Fills columns 0 to 3 of row `riga` and advances it by one, even when `w2` is null and only the
// first pair is placed.
void EditoreDocumento::coppia(QGridLayout *griglia, int &riga, const QString &etichetta1, QWidget *w1,
                              const QString &etichetta2, QWidget *w2)
{
    griglia->addWidget(new QLabel(etichetta1), riga, 0);
    griglia->addWidget(w1, riga, 1);
    if (w2) {
        griglia->addWidget(new QLabel(etichetta2), riga, 2);
        griglia->addWidget(w2, riga, 3);
    }
    ++riga;
}

QGridLayout *EditoreDocumento::nuova_griglia(QWidget *testata)
{
    // Columns 1 and 3 hold the boxes and take all the spare width; the label columns keep their
    // natural size.
    auto *griglia = new QGridLayout(testata);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setVerticalSpacing(2);
    griglia->setColumnStretch(1, 1);
    griglia->setColumnStretch(3, 1);
    return griglia;
}

// Lays out four rows (date/number, due/order, reference with its button, payment/condition) from
// row 0 and leaves `riga` at 4 for the caller's own rows.
QGridLayout *EditoreDocumento::griglia_testata(QWidget *testata, int &riga)
{
    QGridLayout *griglia = nuova_griglia(testata);
    riga = 0;
    coppia(griglia, riga, QStringLiteral("Data"), Text14, QStringLiteral("Numero"), Text15);
    coppia(griglia, riga, QStringLiteral("Scadenza "), Text34, QStringLiteral("N. Ordine"), Text18);
    griglia->addWidget(new QLabel(QStringLiteral("Riferimento")), riga, 0);
    griglia->addWidget(Text17, riga, 1, 1, 2);
    // The reference box spans columns 1 and 2, so the button takes column 3 of that row.
    griglia->addWidget(Command13, riga++, 3);
    coppia(griglia, riga, QStringLiteral("Pagamento"), Combo2, QStringLiteral("Condizione"), Combo9);
    return griglia;
}

QScrollArea *EditoreDocumento::scorrevole(QWidget *testata, int larghezza_minima)
{
    auto *scorrimento = new QScrollArea;
    scorrimento->setWidget(testata);
    scorrimento->setWidgetResizable(true);
    scorrimento->setFrameShape(QFrame::NoFrame);
    // Only a screen too low scrolls the header, and only downwards: its two columns are always
    // whole, the lines beside them give up the width.
    scorrimento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width always includes the vertical bar: example, a header of 420 with a 15-pixel bar
    // asks for at least 435, and the bar does not cover the header when it appears.
    const int intera = testata->minimumSizeHint().width() + scorrimento->verticalScrollBar()->sizeHint().width();
    scorrimento->setMinimumWidth(std::max(larghezza_minima, intera));
    return scorrimento;
}

QVBoxLayout *EditoreDocumento::disponi_uscita(const QString &titolo, QWidget *testata, int larghezza,
                                              QGridLayout *editor, int colonna)
{
    // The window fits a 1366 x 768 screen: the header data stand in two columns beside the lines,
    // and the document's buttons stay at the bottom whatever the height.
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(6, 6, 6, 6);
    principale->setSpacing(4);
    // The top band gets 2 shares of the height and the middle 6.
    principale->addLayout(banda_superiore(titolo), 2);

    // ---- middle: header data | lines, article finder, line editor ----
    auto *mezzo = new QHBoxLayout;
    // On a screen lower still the header data scroll; nothing else is cut.
    mezzo->addWidget(scorrevole(testata, larghezza), 3);
    // The line editor grid goes under the lines and the article finder.
    QVBoxLayout *centro = righe_e_articoli();
    int c = colonna;
    // Labels go on row 0 from column `colonna` + 1, since the unit box at `colonna` has no label.
    // Example, with colonna 0: unit box at 0, Quantita over Text5 at 1, Prezzo Unitario over Text6
    // at 2, %Sconto over Text31 at 3, Aliquota IVA over Text7 at 4, hidden Text13 at 5.
    for (const QString &voce : {QStringLiteral("Quantita"), QStringLiteral("Prezzo Unitario"),
                                QStringLiteral("%Sconto"), QStringLiteral("Aliquota IVA")})
        editor->addWidget(etichetta(voce), 0, ++c);
    c = colonna;
    for (QLineEdit *casella : {Text19, Text5, Text6, Text31, Text7, Text13})
        editor->addWidget(casella, 1, c++);
    centro->addLayout(editor);
    mezzo->addLayout(centro, 6);
    principale->addLayout(mezzo, 6);
    return principale;
}

QHBoxLayout *EditoreDocumento::disponi_righe()
{
    auto *righe = new QHBoxLayout;
    righe->addWidget(List1, 1);
    auto *pulsanti_righe = new QVBoxLayout;
    pulsanti_righe->addWidget(Command3);
    pulsanti_righe->addWidget(Command2);
    pulsanti_righe->addWidget(Command5);
    // The stretch keeps the three line buttons at the top beside the list.
    pulsanti_righe->addStretch();
    righe->addLayout(pulsanti_righe);
    return righe;
}

QVBoxLayout *EditoreDocumento::righe_e_articoli()
{
    auto *centro = new QVBoxLayout;
    // The lines and the article list share the column's height equally, 3 and 3; the search grid
    // keeps its own height.
    centro->addLayout(disponi_righe(), 3);
    auto *cerca = new QGridLayout;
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
    cerca->addWidget(Command21, 1, 5);
    cerca->addWidget(Command4, 1, 6);
    centro->addLayout(cerca);
    centro->addWidget(List4, 3);
    return centro;
}

void EditoreDocumento::Command1_click()
{
    // After the reset the party list goes back to the default, whatever search was typed.
    reset_fattura();
    carica_clienti();
}

EditoreDocumento *apri_documento_uscita(qint64 id_numero)
{
    // The document's type decides which editor opens it: uscita 2 opens the professional's editor,
    // any other value the outgoing invoices editor.
    dati::Istruzione q = esegui(QStringLiteral("select t.uscita from fatture_uscita f"
                                               " inner join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                               " where f.id_numero = ?"),
                                {id_numero});
    // A document or type that is not found opens no window and returns null.
    if (!q.next())
        return nullptr;
    const QString editore =
        q.value(0).toInt() == 2 ? QStringLiteral("fattura_professionista") : QStringLiteral("Fatture_uscita");
    // The statement is finished before the window opens, so its reading does not stay open while
    // the editor runs its own queries.
    q.finish();
    auto *ed = apri<EditoreDocumento>(editore);
    if (!ed)
        return nullptr;
    // id_numero_passato must be set before aggiorna_fattura, which reads the header by it; the
    // editor may be returned showing nothing when the opening was refused.
    ed->id_numero_passato = id_numero;
    ed->aggiorna_fattura();
    return ed;
}

} // namespace documenti
