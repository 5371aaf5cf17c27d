/*
 * Edits a professional's outgoing documents on top of EditoreDocumento. It builds a header panel
 * and a row of six read-only totals, then, once startup ends, fills the chargeability choices and
 * reads the company's fund, withholding and VAT rates into members. Each recalculation takes the
 * document from the base editor, shows a refused fund check as a message, and otherwise shows the
 * totals and keeps the fee and contribution. On save, riempi_documento gives the document either
 * the rates of the stored document opened by carica_testata or the company's rates read at
 * opening; azzera_campi drops the stored ones.
 */
#include "documents/professional/fattura_professionista.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace documenti {

fattura_professionista::fattura_professionista(QWidget *parent)
    : EditoreDocumento(parent)
{
    // The window list of the main window names it by its heading.
    avvia(QStringLiteral("fattura_professionista"), QStringLiteral("Documenti Professionista"));
}

void fattura_professionista::fine_avvio()
{
    carica_combo_esigibilita();
    // The rates last: they stay as read until the window closes.
    leggi_aliquote();
}

void fattura_professionista::costruisci()
{
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::scrivibile_leggera);
    // Each total box is read-only and right-aligned, so computed figures can be seen but not typed
    // over.
    const auto totale = [this](const char *nome) {
        QLineEdit *t = nuova_casella(this, nome);
        sola_lettura(t);
        t->setAlignment(Qt::AlignRight);
        return t;
    };
    Text2 = totale("Text2");
    Text23 = totale("Text23");
    Text1 = totale("Text1");
    Text3 = totale("Text3");
    Text20 = totale("Text20");
    Text12 = totale("Text12");

    auto *testata = new QWidget;
    int r = 0;
    QGridLayout *griglia = griglia_testata(testata, r);
    griglia->addWidget(new QLabel(QStringLiteral("Banca")), r, 0);
    griglia->addWidget(Combo6, r++, 1, 1, 3);
    griglia->addWidget(Label22, r++, 1, 1, 3);
    coppia(griglia, r, QStringLiteral("Codice Ufficio"), Text8, QStringLiteral("Cig"), Text22);
    coppia(griglia, r, QStringLiteral("Cup"), Text38, QStringLiteral("Esigibilita I.V.A."), Combo3);
    griglia->addWidget(new QLabel(QStringLiteral("Note")), r++, 0);
    griglia->addWidget(Text33, r, 0, 1, 4);
    // The notes row takes the spare height, so the rows above keep their size.
    griglia->setRowStretch(r, 1);
    // A minimum contents length of 10 keeps long entries from widening the header.
    for (QComboBox *c : {Combo2, Combo9, Combo6}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(10);
    }
    QVBoxLayout *principale =
        disponi_uscita(QStringLiteral("Documenti Professionista"), testata, 470, new QGridLayout, 0);

    // ---- bottom: the six totals in the order of the computation, the document's buttons ----
    auto *basso = new QHBoxLayout;
    auto *totali = new QGridLayout;
    // Fee, contribution, taxable, VAT, withholding and total, in the order the computation derives
    // them.
    const QList<std::pair<QString, QLineEdit *>> caselle{
        {QStringLiteral("Compenso netto"), Text2}, {QStringLiteral("Cassa"), Text23},
        {QStringLiteral("Imponibile"), Text1},     {QStringLiteral("IVA"), Text3},
        {QStringLiteral("Ritenuta"), Text20},      {QStringLiteral("Totale generale"), Text12}};
    for (int i = 0; i < caselle.size(); ++i) {
        totali->addWidget(new QLabel(caselle[i].first), 0, i);
        totali->addWidget(caselle[i].second, 1, i);
    }
    // Stretch 3 against the buttons' 1 gives the totals three quarters of the width.
    basso->addLayout(totali, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command9);
    pulsanti->addWidget(Command11);
    pulsanti->addWidget(Command7);
    basso->addLayout(pulsanti, 1);
    principale->addLayout(basso);
}

QString fattura_professionista::query_tipologie_fattura() const
{
    // uscita = 2 marks the professional's types; reading a stored header uses the same test to
    // tell a professional document from a business one.
    return QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 2 order by ordine, tipo");
}

void fattura_professionista::carica_combo_esigibilita()
{
    Combo3->clear();
    Combo3->addItems({QStringLiteral("D"), QStringLiteral("I")});
    Combo3->setCurrentIndex(0);
}

void fattura_professionista::leggi_aliquote()
{
    // A rate left empty counts as 0. The fund's and the withholding's are those a stored document
    // reads back with.
    const Cassa c = cassa_azienda();
    // When azienda has no row, cassa_azienda leaves every rate at 0 and both kinds empty.
    percentuale_cassa = c.percentuale_cassa;
    aliquota_ritenuta = c.aliquota_ritenuta;
    aliquota_iva_cassa = c.aliquota_iva_cassa;
    tipo_cassa = c.tipo_cassa;
    tipo_ritenuta = c.tipo_ritenuta;
    aliquota_iva =
        valore_singolo(QStringLiteral("select fp_aliquota_iva from azienda order by id_azienda limit 1")).toDouble();
}

void fattura_professionista::reset_elemento()
{
    EditoreDocumento::reset_elemento();
    Text7->setText(QStringLiteral("22"));
}

QString fattura_professionista::titolo_scheda_articolo(const QString &) const
{
    // Every article tab gets the program's title, whatever the code.
    return titolo_programma;
}

// ======================================================================================
// Totals
// ======================================================================================

void fattura_professionista::calcolo_fattura()
{
    const Documento d = documento();
    // A refused rate is said at every recalculation; the boxes keep what they showed and the
    // save is refused, so no document is stored with figures of another moment.
    if (const QString rifiuto = controllo_cassa(*d.cassa); !rifiuto.isEmpty()) {
        mostra_messaggio(rifiuto);
        return;
    }
    // With no totals, the boxes are cleared only when an error was set. A type with no sign leaves
    // no error, so the boxes keep what they showed.
    if (!d.totali) {
        if (!d.errore_totali.isEmpty())
            mostra_totali(std::nullopt);
        return;
    }
    // Only a successful computation updates the kept fee and contribution.
    compenso = d.totali->compenso;
    cassa = d.totali->contributo_cassa;
    mostra_totali(d.totali);
}

void fattura_professionista::mostra_totali(const std::optional<Totali> &t)
{
    // With no totals, each box is set to empty text.
    Text23->setText(t ? formato_importo(t->contributo_cassa) : QString());
    Text20->setText(t ? formato_importo(t->ritenuta) : QString());
    Text1->setText(t ? testo_imponibile(*t) : QString());
    Text3->setText(t ? testo_iva(*t) : QString());
    Text12->setText(t ? formato_importo_due_cifre(t->da_pagare) : QString());
    Text2->setText(t ? formato_importo_due_cifre(t->compenso) : QString());
}

// ======================================================================================
// Save checks, header, open, reset
// ======================================================================================

void fattura_professionista::riempi_documento(Documento &d) const
{
    // campo_letto keeps the typed text beside the parsed code; the save falls back to that text
    // when the code is none.
    d.esigibilita_iva = campo_letto(Combo3->currentText(), leggi_esigibilita);
    // A reopened stored document keeps its own rates and kinds.
    if (aliquote_documento) {
        d.cassa = aliquote_documento;
        return;
    }
    // The company's rates are as read at opening, so a change made to azienda while the window is
    // open is not seen until it is reopened.
    Cassa c;
    c.percentuale_cassa = percentuale_cassa;
    c.aliquota_iva_cassa = aliquota_iva_cassa;
    c.aliquota_ritenuta = aliquota_ritenuta;
    c.tipo_cassa = tipo_cassa;
    c.tipo_ritenuta = tipo_ritenuta;
    d.cassa = c;
}

void fattura_professionista::carica_testata(const dati::Riga &r)
{
    Label25->setText(pannello_destinatario(r));
    const QVariant esigibilita = r.value(QStringLiteral("esigibilita_iva"));
    // A null column leaves the combo as it was.
    if (!esigibilita.isNull())
        Combo3->setEditText(testo(esigibilita));
    // The rates it was saved with stay its own: saved again, with its lines changed or not, it is
    // computed with them, whatever the company's are now.
    const auto d = leggi_documento(Archivio::Uscita, testo(r.value(QStringLiteral("id_fattura"))));
    // With no such document, or one read without a fund, aliquote_documento is not touched here.
    if (!d || !d->cassa)
        return;
    // The rates could not be recovered from the stored figures, so none are kept, and a new save
    // uses the company's.
    if (d->aliquote_sconosciute) {
        mostra_messaggio(QStringLiteral(
            "Attenzione, le aliquote della cassa previdenziale e della ritenuta dell'azienda sono cambiate dopo il "
            "salvataggio del documento, e quelle con cui è stato calcolato non si ricavano dai suoi importi: se "
            "viene salvato di nuovo, il documento sarà ricalcolato con le aliquote attuali dell'azienda."));
        return;
    }
    Cassa c = *d->cassa;
    // The contribution and withholding read back are the stored amounts. Clearing them makes the
    // next computation derive both from the rates and the current lines.
    c.contributo.reset();
    c.ritenuta.reset();
    aliquote_documento = c;
}

void fattura_professionista::azzera_campi()
{
    EditoreDocumento::azzera_campi();
    Combo3->setEditText(QStringLiteral("D"));
    // Cleared so that a new document computes with the company's rates.
    aliquote_documento.reset();
}

} // namespace documenti
