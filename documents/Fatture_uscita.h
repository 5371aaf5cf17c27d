#pragma once
// "Documenti in Uscita": the editor of a business's outgoing documents (types with uscita = 1).
// The base editor holds the shared panels and flows; this window adds the business's own: the
// further discount in the totals, the split payment, the agent, the goods-out deposit with the
// stock of the chosen article, the transport data and the delivery address.
#include "documents/EditoreDocumento.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace documenti {

class Fatture_uscita : public EditoreDocumento
{
    Q_OBJECT
public:
    explicit Fatture_uscita(QWidget *parent = nullptr);

    // ---- the business's own procedures ----
    void scegli_cliente(qint64 id_cliente) override;
    void aggiorna_cliente(qint64 id_cli);
    void carica_agenti();
    void carica_magazzini();
    void carica_causali();
    void carica_MEZZI();
    void carica_combo_esigibilita();

    // ---- handlers ----
    void Command12_click(); // "Movimenti"
    void Command8_click();  // "<--"
    void Combo7_click(int indice);
    void Combo8_click(int indice);

protected:
    void carica_liste_testata() override;
    void fine_avvio() override;
    QString query_tipologie_fattura() const override;
    void riempi_documento(Documento &d) const override;
    void carica_testata(const dati::Riga &testata) override;
    void azzera_campi() override;
    // Taxable and VAT "###0.00", total "###00.00".
    void mostra_totali(const std::optional<Totali> &totali) override;
    void mostra_giacenza(qint64 id_articolo) override;
    void controlli_superati() override;

private:
    void costruisci() override;
    // Header: transport, agent, deposit
    CaselleTrasporto trasporto;
    QComboBox *Combo7 = nullptr;                    // agent
    QComboBox *Combo8 = nullptr;                    // goods-out deposit
    QLineEdit *Text30 = nullptr, *Text20 = nullptr; // carrier and its VAT number
    // Stock of the chosen article
    QLabel *Label_giacenza = nullptr;
    QLineEdit *Text9 = nullptr;
    QPushButton *Command12 = nullptr;
    // Delivery address
    QPlainTextEdit *Text32 = nullptr;
    QPushButton *Command8 = nullptr;
    // Totals
    QLineEdit *Text1 = nullptr;   // taxable amount
    QLineEdit *Text3 = nullptr;   // VAT
    QComboBox *Combo10 = nullptr; // VAT chargeability
    QLineEdit *Text12 = nullptr;  // total
    QLineEdit *Text2 = nullptr;   // hidden: further discount %
};

} // namespace documenti

using documenti::Fatture_uscita;
