#pragma once
// The VAT payments made to the tax office: entered, changed and deleted here, summed by the
// debts-and-credits and summary windows.
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace payments {

struct PagamentoIva;

class pagamento_iva : public QWidget
{
    Q_OBJECT
public:
    explicit pagamento_iva(QWidget *parent = nullptr);

    void carica_pagamenti();
    void reset();
    // The payment the panel holds, read once from its boxes.
    PagamentoIva pagamento() const;
    void inserisci();
    void modifica();
    void elimina();
    // Loads one payment into the panel.
    void aggiorna(qint64 id_pagamento_iva);

    qint64 pagamento_selezionato() const { return id_pagamento_iva_selezionato; }

private:
    QLineEdit *Text1, *Text2, *Text3;
    QListWidget *List1;
    qint64 id_pagamento_iva_selezionato = -1;
};

} // namespace payments
