#pragma once
// The payments made to agents, all agents together, newest first.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace payments {

struct PagamentoAgente;

class Pagamenti_agenti : public QWidget
{
    Q_OBJECT
public:
    explicit Pagamenti_agenti(QWidget *parent = nullptr);

    void carica_agenti();
    void carica_mezzi_pagamenti();
    void reset();
    // The payment the panel holds, read once from its boxes.
    PagamentoAgente pagamento() const;
    // Each answers whether the payment was written; a refused check or a failed write keeps
    // what was typed.
    bool inserisci_pagamento();
    bool modifica_pagamento();
    void elimina_pagamento();
    void carica_pagamenti();
    void aggiorna_pagamento(qint64 id_pagamento);

    qint64 agente_selezionato() const { return id_agente_selezionato; }
    qint64 pagamento_selezionato() const { return id_pagamento_agente_selezionato; }

private:
    QListWidget *List1;
    QComboBox *Combo1, *Combo2;
    QLineEdit *Text1, *Text2;
    qint64 id_agente_selezionato = -1;
    qint64 id_pagamento_agente_selezionato = -1;
};

} // namespace payments
