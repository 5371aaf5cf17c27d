/*
 * Builds and drives one panel of entry boxes. crea makes the widgets and keeps pointers to them in
 * the struct's fields, and disponi places most of them on one grid row. The reading methods turn
 * the boxes into a ScritturaDigitata, which totale_scrittura and scrittura_controllata judge, and
 * then write DARE and AVERE back. crea must run before any other method, because every other
 * method dereferences the widget pointers it sets. The chosen type lives in tipologia: the combo's
 * activated signal sets it and svuota resets it, and it is never read back from the combo text.
 */
#include "ledger/caselle_scrittura.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "ledger/controlli_ledger.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ledger {

namespace {

// Writes both worked-out figures into the read-only boxes in the text form numero_testo gives
// them.
void mostra_dare_avere(QLineEdit *dare, QLineEdit *avere, const DareAvere &da)
{
    dare->setText(numero_testo(da.dare));
    avere->setText(numero_testo(da.avere));
}

} // namespace

void CaselleScrittura::crea(QWidget *padre, Pannello quale, const Nomi &nomi)
{
    pannello = quale;
    // The counter-entry is filled from the editor: its boxes are only read.
    const bool digitate = quale == Pannello::Scrittura;
    // Editable boxes for the editor panel, read-only ones for the counter-entry; the name becomes
    // the widget's object name.
    const auto casella = [padre, digitate](const char *nome) {
        const QString n = QString::fromLatin1(nome);
        return digitate ? nuova_casella(padre, n) : casella_sola_lettura(padre, n);
    };
    const auto crea_descrizione = [&] {
        descrizione = casella_righe(padre, QString::fromLatin1(nomi.descrizione));
        descrizione->setReadOnly(!digitate);
    };
    // Creation order gives the default Tab order, so the description is made at one of two points
    // depending on the panel.
    data = casella(nomi.data);
    tipo = nuova_combo(padre, QString::fromLatin1(nomi.tipo), TipoCombo::scrivibile);
    aggiorna = nuovo_pulsante(padre, QString::fromLatin1(nomi.aggiorna), QString::fromLatin1(nomi.testo_aggiorna));
    if (digitate)
        crea_descrizione();
    imponibile = casella(nomi.imponibile);
    iva = casella(nomi.iva);
    spese = casella(nomi.spese);
    dare = casella_sola_lettura(padre, QString::fromLatin1(nomi.dare));
    avere = casella_sola_lettura(padre, QString::fromLatin1(nomi.avere));
    calcola = nuovo_pulsante(padre, QString::fromLatin1(nomi.calcola), QStringLiteral("Calcola"));
    if (!digitate)
        crea_descrizione();
    // activated fires only on a user's pick, so text shown by testo_combo leaves tipologia
    // unchanged; index -1 is ignored.
    QObject::connect(tipo, &QComboBox::activated, tipo, [this](int i) {
        if (i >= 0)
            tipologia = tipo->itemData(i).toLongLong();
    });
}

void CaselleScrittura::disponi(QGridLayout *griglia, int riga) const
{
    // aggiorna and descrizione are not placed here; these eight widgets fill columns 0 to 7.
    const QList<QWidget *> fila = {data, tipo, imponibile, iva, spese, dare, avere, calcola};
    for (int i = 0; i < fila.size(); ++i)
        griglia->addWidget(fila[i], riga, i);
}

ScritturaDigitata CaselleScrittura::digitata(qint64 conto) const
{
    // Values go in the order ScritturaDigitata takes them: account, type, date, description,
    // taxable amount, VAT, expenses.
    return {conto,
            tipologia,
            leggi_data(data->text()),
            descrizione->toPlainText(),
            importo_letto(imponibile->text()),
            importo_letto(iva->text()),
            importo_letto(spese->text())};
}

void CaselleScrittura::calcola_importi(qint64 conto) const
{
    const ScritturaDigitata s = digitata(conto);
    QString errore;
    // One message per amount; totale_scrittura puts the one for the bad amount in errore, and on
    // failure DARE and AVERE keep their old text.
    const auto totale = totale_scrittura(
        s, {QStringLiteral("Imponibile errato"), QStringLiteral("IVA errata."), QStringLiteral("Spese Errate.")},
        &errore);
    if (!totale) {
        mostra_messaggio(errore);
        return;
    }
    mostra_dare_avere(dare, avere, dare_avere(s, pannello, *totale));
}

std::optional<Scrittura> CaselleScrittura::controllata(qint64 conto) const
{
    QString errore;
    std::optional<DareAvere> da;
    // da can be filled even when the entry is refused, so the boxes are updated before the refusal
    // is shown.
    const auto scrittura = scrittura_controllata(digitata(conto), pannello, &errore, &da);
    if (da)
        mostra_dare_avere(dare, avere, *da);
    if (!scrittura)
        mostra_messaggio(errore);
    return scrittura;
}

bool CaselleScrittura::inserisci(qint64 conto) const
{
    const auto s = controllata(conto);
    // && stops at a refused entry, so inserisci_scrittura runs only for an entry that passed the
    // checks.
    return s && scritto(inserisci_scrittura(*s));
}

void CaselleScrittura::svuota()
{
    tipologia = -1;
    data->clear();
    // The index is cleared, so no row stays chosen while the text is empty.
    testo_combo(tipo, QString());
    descrizione->clear();
    // The taxable amount first: the editor's VAT proposal from it is then replaced.
    for (QLineEdit *c : {imponibile, iva, spese, dare, avere})
        c->setText(QStringLiteral("0"));
}

void CaselleScrittura::riprendi(const CaselleScrittura &altra) const
{
    // The type, DARE and AVERE of this panel are left as they are.
    data->setText(altra.data->text());
    descrizione->setPlainText(altra.descrizione->toPlainText());
    // The taxable amount first: a VAT proposal from it is then replaced.
    imponibile->setText(altra.imponibile->text());
    iva->setText(altra.iva->text());
    spese->setText(altra.spese->text());
}

} // namespace ledger
