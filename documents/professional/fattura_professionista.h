#pragma once
// "Documenti in uscita Professionista": the editor of a professional's outgoing documents (types
// with uscita = 2). The base editor holds the shared panels and flows; this window adds the
// professional's totals -- the net fee, the pension-fund contribution and its VAT, the
// withholding tax and the amount due, from the company's rates read once when it opens -- and
// stores them in the header's fp_ columns, with the rates and kinds they were computed with. A
// stored document opened again keeps the rates it was saved with. It has no agent, deposit,
// transport, delivery address, further discount, split payment or stock display.
#include "documents/EditoreDocumento.h"

class QComboBox;
class QLineEdit;

namespace documenti {

class fattura_professionista : public EditoreDocumento
{
    Q_OBJECT
public:
    explicit fattura_professionista(QWidget *parent = nullptr);

    // The company's rates in percent, read when the window opens.
    double percentuale_cassa = 0;      // fund contribution on the fee (azienda.fp_al_cassa)
    double aliquota_ritenuta = 0;      // withholding on the fee (azienda.fp_aliquota_ritenuta)
    double aliquota_iva_cassa = 0;     // VAT on the contribution (azienda.fp_aliquota_iva_cassa)
    double aliquota_iva = 0;           // azienda.fp_aliquota_iva: read with them; each line has its own rate
    QString tipo_cassa, tipo_ritenuta; // azienda.fp_tipo_cassa, fp_tipo_ritenuta: the kinds
    // The fee and the contribution of the last recalculation, to the cent.
    Currency compenso;
    Currency cassa;

    void calcolo_fattura() override;
    void reset_elemento() override;
    void carica_combo_esigibilita();
    void leggi_aliquote();

protected:
    void fine_avvio() override;
    Genere genere() const override { return Genere::Professionista; }
    QString query_tipologie_fattura() const override;
    void riempi_documento(Documento &d) const override;
    void carica_testata(const dati::Riga &testata) override;
    void azzera_campi() override;
    // Taxable, VAT, contribution and withholding "###0.00"; fee and amount due "###00.00".
    void mostra_totali(const std::optional<Totali> &totali) override;
    QString titolo_scheda_articolo(const QString &codice) const override;

private:
    void costruisci() override;

    // The rates and kinds of the stored document open, as it was saved: its figures are computed
    // with them, not with the company's. None for a new document.
    std::optional<Cassa> aliquote_documento;

    QComboBox *Combo3 = nullptr; // VAT chargeability, "D" or "I"
    QLineEdit *Text2 = nullptr;  // net fee
    QLineEdit *Text23 = nullptr; // fund contribution
    QLineEdit *Text1 = nullptr;  // taxable amount: fee and contribution
    QLineEdit *Text3 = nullptr;  // VAT of the lines and of the contribution
    QLineEdit *Text20 = nullptr; // withholding tax
    QLineEdit *Text12 = nullptr; // amount due
};

} // namespace documenti

using documenti::fattura_professionista;
