#pragma once
// "Pagamenti da riscuotere": the amounts collected from customers on outgoing documents, with
// the customer's receipt and the reprint of the chosen document.
#include "payments/finestra_pagamenti.h"
#include "reports/report.h"

class QLineEdit;

namespace payments {

class Pagamenti_uscita : public FinestraPagamenti
{
    Q_OBJECT
public:
    explicit Pagamenti_uscita(QWidget *parent = nullptr);

    // The open items from a whole SELECT of query_partite; an empty one is the default list.
    void carica_partite_APERTE(const QueryPartite &qq = {});
    // The closed items likewise.
    void carica_partite_chiuse(const QueryPartite &query = {});
    void Command4_click() override;

    // Prints the receipt of payment `id_pagamento_da_stampare` for the customer.
    void stampa_pagamento(qint64 id_pagamento_da_stampare);
    // Reprints the outgoing document of key `id_fattura_da_stampare` on its type's layout.
    void stampa_fattura(const QString &id_fattura_da_stampare);

    // The key of the document last chosen; a reset keeps it for the reprint.
    QString fattura_selezionata() const { return id_fattura_selezionata; }

    // The receipt's query: the payment with its document and the document's type; one value
    // bound, the payment's id. Money in ten-thousandths, as stored.
    static QString query_ricevuta();

protected:
    void ricarica_aperte() override { carica_partite_APERTE(); }
    void ricarica_chiuse() override { carica_partite_chiuse(); }
    bool documento_scelto(qint64 id_numero) override;
    void pagamento_inserito(qint64 id_pagamento) override;

private:
    void Text9_change();   // "Dal cliente"
    void Text8_change();   // closed items by name
    void Text14_change();  // closed items by number
    void Command2_click(); // "filtra": dates and number

    QLineEdit *Text9 = nullptr; // open items: customer name
    ControlloReport CrystalReport1;
    QString id_fattura_selezionata;
};

} // namespace payments
