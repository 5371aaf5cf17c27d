#pragma once
// "Pagamenti da effettuare": the amounts paid on incoming documents, with the text of a bank
// transfer for the documents collected by double clicking the open items.
#include "app/currency.h"
#include "payments/finestra_pagamenti.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace payments {

class Pagamenti_entrata : public FinestraPagamenti
{
    Q_OBJECT
public:
    explicit Pagamenti_entrata(QWidget *parent = nullptr);

    // The open items of the supplier chosen in "Al Fornitore" (all when none).
    void carica_partite_APERTE();
    // The closed items filtered by the four boxes together.
    void carica_partite_chiuse();
    // Fills the supplier filter.
    void carica_clienti();
    void Command4_click() override;

    // Double click on an open item: adds its document to the transfer.
    void List1_DblClick(int riga);
    // "Pulisci" and "Stampa" of the transfer.
    void Command7_click();
    void Command8_click();

    qint64 fornitore_filtro() const { return id_fornitore_filtro; }
    Currency totale_del_bonifico() const { return totale_bonifico; }

protected:
    void ricarica_aperte() override { carica_partite_APERTE(); }
    void ricarica_chiuse() override { carica_partite_chiuse(); }
    void pagamento_eliminato() override;
    QString didascalia_documento(const dati::Riga &documento) const override;

private:
    QComboBox *Combo2 = nullptr;      // supplier filter of the open items
    QPlainTextEdit *Text10 = nullptr; // transfer: beneficiary
    QPlainTextEdit *Text9 = nullptr;  // transfer: one line per document
    QLineEdit *Text11 = nullptr;      // transfer: total

    qint64 id_fornitore_filtro = 0;
    Currency totale_bonifico;
};

} // namespace payments
