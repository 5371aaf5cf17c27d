/*
 * Builds the editor for outgoing documents on top of EditoreDocumento. The editor's header holds
 * bank, agent, outgoing warehouse, transport, carrier and office codes, with the chosen article's
 * stock shown before the line editor and the delivery address, notes, totals and buttons at the
 * bottom. costruisci creates and lays out the widgets, carica_liste_testata fills the header
 * combos and fine_avvio then fills the delivery address and the VAT combo. The document state is
 * kept in id_cliente_corrente, id_agente_corrente and id_magazzino_uscita, which are set by party
 * choice, combo picks, loading and reset. riempi_documento copies the boxes into a Documento,
 * carica_testata fills them back from a stored row, and azzera_campi clears them.
 */
#include "documents/Fatture_uscita.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/giacenza_articolo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documenti {

Fatture_uscita::Fatture_uscita(QWidget *parent)
    : EditoreDocumento(parent)
{
    avvia(QStringLiteral("Fatture_uscita"), QStringLiteral("Documenti in Uscita"));
}

// Of the four lists, reasons and transport means go through the trasporto helper, while warehouses
// and agents fill Combo8 and Combo7 directly.
void Fatture_uscita::carica_liste_testata()
{
    carica_causali();
    carica_MEZZI();
    carica_magazzini();
    carica_agenti();
}

void Fatture_uscita::fine_avvio()
{
    // Without a party, as at the start, the delivery address stays as it is.
    aggiorna_cliente(id_cliente_corrente);
    carica_combo_esigibilita();
}

void Fatture_uscita::costruisci()
{
    // trasporto is built first because trasporto.disponi and the width loop below use its causale
    // and mezzo combos.
    trasporto = CaselleTrasporto::crea(this);
    Combo7 = nuova_combo(this, QStringLiteral("Combo7"), TipoCombo::scrivibile_leggera);
    Combo8 = nuova_combo(this, QStringLiteral("Combo8"), TipoCombo::scrivibile_leggera);
    Text30 = nuova_casella(this, QStringLiteral("Text30"));
    Text20 = nuova_casella(this, QStringLiteral("Text20"));
    Label_giacenza = etichetta(QStringLiteral("Giacenza"));
    Text9 = nuova_casella(this, QStringLiteral("Text9"));
    // The stock box is read-only and starts at "0" until mostra_giacenza fills it.
    sola_lettura(Text9);
    Text9->setText(QStringLiteral("0"));
    Text9->setMaximumWidth(80);
    Command12 = nuovo_pulsante(this, QStringLiteral("Command12"), QStringLiteral("Movimenti"));
    // Hidden for an article that moves no stock: the line boxes beside them stay where they are.
    tiene_il_posto({Label_giacenza, Text9, Command12});
    Text32 = nuova_casella_righe(this, QStringLiteral("Text32"));
    // Tab moves focus out of the address box instead of typing a tab into it.
    Text32->setTabChangesFocus(true);
    Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("<--"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    // The totals boxes are read-only and right-aligned, and only mostra_totali writes them.
    for (QLineEdit *t : {Text1, Text3, Text12}) {
        sola_lettura(t);
        t->setAlignment(Qt::AlignRight);
    }
    Combo10 = nuova_combo(this, QStringLiteral("Combo10"), TipoCombo::scrivibile_leggera);
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    // Text2 stays hidden, as does its label below, yet riempi_documento still reads it and its
    // edits still trigger calcolo_fattura.
    Text2->setVisible(false);

    auto *testata = new QWidget;
    int r = 0;
    QGridLayout *griglia = griglia_testata(testata, r);
    coppia(griglia, r, QStringLiteral("Banca"), Combo6, QStringLiteral("Agente"), Combo7);
    // Label22 takes columns 1 to 3 of a row of its own, and r++ makes the transport rows start
    // below it.
    griglia->addWidget(Label22, r++, 1, 1, 3);
    trasporto.disponi(griglia, r, QStringLiteral("Magazzino d'uscita"), Combo8, QStringLiteral("Mezzo Viaggio"),
                      QStringLiteral("Data Ora In.Tras."));
    coppia(griglia, r, QStringLiteral("Vettore"), Text30, QStringLiteral("P.I. Vettore"), Text20);
    coppia(griglia, r, QStringLiteral("Codice Ufficio"), Text8, QStringLiteral("Cig"), Text22);
    coppia(griglia, r, QStringLiteral("Cup"), Text38);
    // Stretching the row after the last field keeps the header fields packed at the top.
    griglia->setRowStretch(r, 1);
    for (QComboBox *c : {Combo2, Combo9, Combo6, Combo7, Combo8, trasporto.causale, trasporto.mezzo})
        c->setMinimumWidth(c == Combo8 ? 150 : 120);
    // The stock of the chosen article before the line editor's boxes.
    auto *editor = new QGridLayout;
    editor->addWidget(Label_giacenza, 0, 0);
    editor->addWidget(Text9, 1, 0);
    editor->addWidget(Command12, 1, 1);
    QVBoxLayout *principale = disponi_uscita(QStringLiteral("Documenti in USCITA"), testata, 500, editor, 2);

    // ---- bottom: destination, notes | totals and the document's buttons ----
    auto *basso = new QHBoxLayout;
    auto *destinazione = new QGridLayout;
    destinazione->addWidget(etichetta(QStringLiteral("Indirizzo destinazione")), 0, 0);
    Text32->setMaximumHeight(60);
    destinazione->addWidget(Text32, 1, 0);
    destinazione->addWidget(Command8, 1, 1, Qt::AlignTop);
    destinazione->addWidget(etichetta(QStringLiteral("Note")), 0, 2);
    Text33->setMaximumHeight(60);
    destinazione->addWidget(Text33, 1, 2);
    // Destination and notes take 3 parts of the bottom row's width, the totals (below) 2.
    basso->addLayout(destinazione, 3);
    auto *totali = new QGridLayout;
    totali->addWidget(etichetta(QStringLiteral("Imponibile")), 0, 0);
    totali->addWidget(Text1, 0, 1);
    totali->addWidget(etichetta(QStringLiteral("I.V.A.")), 0, 2);
    totali->addWidget(Text3, 0, 3);
    totali->addWidget(etichetta(QStringLiteral("Esigibilta I.V.A.")), 0, 4);
    Combo10->setMinimumWidth(50);
    totali->addWidget(Combo10, 0, 5);
    totali->addWidget(etichetta(QStringLiteral("Totale generale")), 1, 0);
    totali->addWidget(Text12, 1, 1);
    auto *Label_sconto = etichetta(QStringLiteral("% Ulteriore Sconto"));
    Label_sconto->setVisible(false);
    totali->addWidget(Label_sconto, 1, 2);
    totali->addWidget(Text2, 1, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command9);
    pulsanti->addWidget(Command11);
    pulsanti->addWidget(Command7);
    // The button row spans all six columns of totals row 2.
    totali->addLayout(pulsanti, 2, 0, 1, 6);
    basso->addLayout(totali, 2);
    principale->addLayout(basso);

    connect(Command12, &QPushButton::clicked, this, &Fatture_uscita::Command12_click);
    connect(Command8, &QPushButton::clicked, this, &Fatture_uscita::Command8_click);
    // QComboBox::activated fires only on a user's choice, so programmatic selections in
    // carica_testata and azzera_campi don't reach these slots, and those methods set
    // id_magazzino_uscita themselves.
    connect(Combo7, &QComboBox::activated, this, &Fatture_uscita::Combo7_click);
    connect(Combo8, &QComboBox::activated, this, &Fatture_uscita::Combo8_click);
    // textChanged fires on programmatic setText too, so loading a party or a document or resetting
    // recalculates the invoice.
    connect(Text2, &QLineEdit::textChanged, this, &EditoreDocumento::calcolo_fattura);
}

QString Fatture_uscita::query_tipologie_fattura() const
{
    // Only document types flagged for output, ordered by ordine and then tipo.
    return QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 1 order by ordine, tipo");
}

// ======================================================================================
// Totals
// ======================================================================================

void Fatture_uscita::mostra_totali(const std::optional<Totali> &t)
{
    // An empty optional clears all three totals boxes.
    Text1->setText(t ? testo_imponibile(*t) : QString());
    Text3->setText(t ? testo_iva(*t) : QString());
    Text12->setText(t ? testo_totale(*t) : QString());
}

void Fatture_uscita::riempi_documento(Documento &d) const
{
    d.sconto_ulteriore = campo_letto(Text2->text(), leggi_numero);
    d.esigibilita_iva = campo_letto(Combo10->currentText(), leggi_esigibilita);
    d.trasporto = trasporto.valori();
    d.vettore = Text30->text();
    d.partita_iva_vettore = Text20->text();
    d.destinazione_indirizzo = Text32->toPlainText();
}

// ======================================================================================
// Parties and articles
// ======================================================================================

void Fatture_uscita::scegli_cliente(qint64 id_cliente)
{
    // The previous party's delivery address is dropped and not refilled here; fine_avvio or the
    // "<--" button fills it from the party.
    Text32->clear();
    // Never the party chosen before in the panel, under this party's id.
    app::SvuotaSeInterrotta guardia([this] {
        Label25->clear();
        id_cliente_corrente = -1;
    });
    id_cliente_corrente = id_cliente;
    const auto c = leggi_cliente(id_cliente);
    if (!c)
        return;
    Label25->setText(pannello_cliente(*c));
    // A discount that doesn't parse as a number becomes 0.
    Text2->setText(numero_testo(c->sconto_ulteriore_cliente.toDouble()));
}

void Fatture_uscita::aggiorna_cliente(qint64 id_cli)
{
    // The inner join needs a matching town row, otherwise no row comes back and the address box is
    // left unchanged.
    dati::Istruzione q = esegui(QStringLiteral("select clienti.indirizzo_operativo, comuni.capcomune, comuni.nomcomune,"
                                               " comuni.provcomune from clienti join comuni"
                                               " on comuni.id_comune = clienti.citta_operativo where id_cliente = ?"),
                                {id_cli});
    if (!q.next())
        return;
    const QString indirizzo = testo(q.value(0));
    // An address of 5 characters or fewer, such as "Via A", counts as not filled and leaves the
    // box as it is.
    if (indirizzo.size() <= 5)
        return;
    // E.g. "Via Roma 1", "00100", " Roma ", "RM" gives "Via Roma 1\n00100 Roma (RM)"; only the
    // town name and the ends of the whole text are trimmed.
    Text32->setPlainText((indirizzo + QLatin1Char('\n') + testo(q.value(1)) + QLatin1Char(' ') +
                          testo(q.value(2)).trimmed() + QStringLiteral(" (") + testo(q.value(3)) + QLatin1Char(')'))
                             .trimmed());
}

void Fatture_uscita::Command8_click()
{
    // Refills the address from the current party, and with id -1 the query finds no row.
    aggiorna_cliente(id_cliente_corrente);
}

void Fatture_uscita::mostra_giacenza(qint64 id_articolo)
{
    const GiacenzaMostrata g = giacenza_mostrata(id_articolo, EditoreGiacenza::Uscita);
    // g.movimenta shows or hides the stock widgets, and tiene_il_posto keeps their space in the
    // layout when hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{Label_giacenza, Text9, Command12})
        w->setVisible(g.movimenta);
    Text9->setText(g.testo());
    // The stock text is set before any error message is shown.
    if (!g.errore.isEmpty())
        mostra_messaggio(g.errore);
}

void Fatture_uscita::Command12_click()
{
    apri_movimenti_articolo();
}

// ======================================================================================
// Header combos
// ======================================================================================

void Fatture_uscita::carica_agenti()
{
    // The first entry is empty with id -1, and each agent reads as its upper-cased code followed
    // by its commission percentage in brackets.
    QList<dati::Voce> v{dati::Voce{QString(), -1}};
    dati::Istruzione q = esegui(QStringLiteral("select id_agente, codice_agente, percentuale_provvigione from agenti"
                                               " order by id_agente"));
    while (q.next())
        v << dati::Voce{testo(q.value(1)).toUpper() + QStringLiteral(" (") + testo_numero(q.value(2)) +
                            QStringLiteral("%)"),
                        q.value(0).toLongLong()};
    riempi_combo(Combo7, v);
    svuota_combo(Combo7, QStringLiteral("nessuno"));
}

void Fatture_uscita::carica_magazzini()
{
    riempi_combo(Combo8, dati::voci(QStringLiteral("select id_magazzino, nome from magazzini order by id_magazzino")));
    svuota_combo(Combo8);
}

void Fatture_uscita::carica_causali()
{
    trasporto.carica_causali();
}

void Fatture_uscita::carica_MEZZI()
{
    trasporto.carica_mezzi(true);
}

void Fatture_uscita::carica_combo_esigibilita()
{
    Combo10->clear();
    Combo10->addItems({QStringLiteral("D"), QStringLiteral("I"), QStringLiteral("S")});
    // D is the default, and azzera_campi sets D again.
    Combo10->setCurrentIndex(0);
}

void Fatture_uscita::Combo7_click(int indice)
{
    // A negative index means no item, so the stored id is kept.
    if (indice >= 0)
        id_agente_corrente = Combo7->itemData(indice).toLongLong();
}

void Fatture_uscita::Combo8_click(int indice)
{
    if (indice >= 0)
        id_magazzino_uscita = Combo8->itemData(indice).toLongLong();
}

// ======================================================================================
// Save, open, reset
// ======================================================================================

void Fatture_uscita::controlli_superati()
{
    // The box shows the delivery address as the save stores it.
    const QString indirizzo = indirizzo_destinazione(Text32->toPlainText());
    // setPlainText also clears the undo history and moves the cursor, so it runs only when the
    // text actually changes.
    if (indirizzo != Text32->toPlainText())
        Text32->setPlainText(indirizzo);
}

void Fatture_uscita::carica_testata(const dati::Riga &r)
{
    // v reads a column of the row by name and t reads it as text.
    const auto v = [&](const char *nome) { return r.value(QString::fromLatin1(nome)); };
    const auto t = [&](const char *nome) { return testo(v(nome)); };
    Text2->setText(testo_numero(v("ult_perc_sconto")));
    // A null value leaves the VAT combo's current text in place.
    if (!v("esigibilita_iva").isNull())
        Combo10->setEditText(t("esigibilita_iva"));
    Label25->setText(pannello_destinatario(r));
    trasporto.mostra(r);
    Text30->setText(t("vettore"));
    Text32->setPlainText(t("destinazione_indirizzo"));
    Text20->setText(t("partita_iva_vettore"));
    // An agent of 0 or less leaves Combo7 as it is.
    if (v("agente").toLongLong() > 0)
        mostra_voce(Combo7, v("agente").toLongLong());
    id_magazzino_uscita = v("magazzino_uscita").toLongLong();
    // If the stored warehouse isn't in the list, the combo is emptied while id_magazzino_uscita
    // keeps the stored id.
    if (!mostra_voce(Combo8, id_magazzino_uscita))
        svuota_combo(Combo8);
}

void Fatture_uscita::azzera_campi()
{
    // The base editor resets its fields first, then this editor's own boxes are cleared.
    EditoreDocumento::azzera_campi();
    Text2->setText(QStringLiteral("0"));
    trasporto.svuota();
    for (QLineEdit *t : {Text30, Text20})
        t->clear();
    Text32->clear();
    svuota_combo(Combo8);
    svuota_combo(Combo7, QStringLiteral("nessuno"));
    const MagazzinoPredefinito m = magazzino_predefinito();
    id_magazzino_uscita = m.id;
    // With id 0, or an id not in the list, the default's name is only shown as edit text while
    // id_magazzino_uscita already holds m.id.
    if (m.id == 0 || !mostra_voce(Combo8, m.id))
        Combo8->setEditText(m.nome);
    // The cursor goes to 0 so a long warehouse name shows from its start.
    Combo8->lineEdit()->setCursorPosition(0);
    Combo10->setEditText(QStringLiteral("D"));
}

} // namespace documenti
