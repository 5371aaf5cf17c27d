#pragma once
// The design the two settlement windows share: the open items, the closed items with their
// filters, the payments of the chosen document, and the panel of one payment with "Nuovo",
// "Inserisci" and "Elimina". Pagamenti_uscita (collections on outgoing documents) and
// Pagamenti_entrata (payments made on incoming documents) add their own filters and prints.
#include "payments/partite.h"
#include "payments/registrazione_pagamenti.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QModelIndex;
class QPushButton;
class QVBoxLayout;

namespace payments {

class ModelloPartite;

class FinestraPagamenti : public QWidget
{
    Q_OBJECT
public:
    Verso direzione() const { return verso; }

    // Loads the chosen document's total and today's date into the panel and its payments into
    // the payments list.
    void AGGIORNA_PAG();
    // Fills the payments list with the payments of document `fattura_parametro`.
    void CARICA_FATTURE_PAGATE(qint64 fattura_parametro);
    // Loads the stored payment `pagamento_parametro` into the panel; nothing when there is none.
    void aggiorna(qint64 pagamento_parametro);
    // Empties the panel and the payments list and forgets the chosen document and payment.
    void reset();
    void carica_combo_pagamenti();
    // The panel checks; the first failure is shown.
    bool controllo();
    // "Inserisci": stores the panel as a new payment of the chosen document.
    void inserisci();
    // "Elimina": deletes the chosen payment after asking.
    void elimina();

    // Reloads both item lists as "Aggiorna" does.
    virtual void Command4_click() = 0;

    // Choosing a row of the open-items (List1) or closed-items (List3) list, or of the payments
    // list (List2), as a click does.
    void List1_click(int riga);
    void List3_click(int riga);
    void List2_click(int riga);

    qint64 numero_selezionato() const { return id_numero_selezionato; }
    qint64 pagamento_selezionato() const { return id_pagamento_selezionato; }
    ModelloPartite *partite_aperte() const { return aperte; }
    ModelloPartite *partite_chiuse() const { return chiuse; }

protected:
    // `nome_casella_ragione` is the object name of the closed items' name box.
    FinestraPagamenti(Verso direzione, const QString &titolo, const QString &nome_casella_ragione, QWidget *parent);

    // The two loaders as the window runs them after an insert or a delete.
    virtual void ricarica_aperte() = 0;
    virtual void ricarica_chiuse() = 0;
    // After a document row is chosen and before it is loaded: false stops the choice there.
    virtual bool documento_scelto(qint64 id_numero) { return id_numero > 0; }
    // After a payment is stored and the lists rebuilt, before the reset.
    virtual void pagamento_inserito(qint64) {}
    // After a payment is deleted, before the lists are rebuilt.
    virtual void pagamento_eliminato() {}
    // The caption of the chosen document (empty where it stays hidden).
    virtual QString didascalia_documento(const dati::Riga &) const { return QString(); }

    // Tab follows the reading order of the window's layout, top to bottom and left to right,
    // the controls a subclass added included: its constructor runs this last.
    void ordine_di_lettura();

    void scegli_documento(const ModelloPartite *modello, int riga);
    DatiPagamento dati_pannello() const;

    // Rows the two windows add to: the open items' heading row, the closed items' filter row,
    // the panel's buttons, and a column beside the panel.
    QHBoxLayout *fila_aperte = nullptr;
    QHBoxLayout *fila_pulsanti = nullptr;
    QVBoxLayout *colonna_destra = nullptr;

    ModelloPartite *aperte = nullptr;
    ModelloPartite *chiuse = nullptr;
    QListView *List1 = nullptr;           // open items
    QListView *List3 = nullptr;           // closed items
    QListWidget *List2 = nullptr;         // payments of the chosen document
    QLabel *Label7 = nullptr;             // caption of the chosen document
    QLineEdit *casella_ragione = nullptr; // closed items: name filter
    QLineEdit *Text14 = nullptr;          // closed items: number
    QLineEdit *Text12 = nullptr;          // closed items: from date
    QLineEdit *Text13 = nullptr;          // closed items: to date
    QPushButton *Command2 = nullptr;      // "filtra"
    QLineEdit *Text1 = nullptr;           // amount
    QLineEdit *Text2 = nullptr;           // payment date
    QLineEdit *Text3 = nullptr;           // institute
    QComboBox *Combo1 = nullptr;          // payment kind
    QLineEdit *Text5 = nullptr;           // CRO number
    QLineEdit *Text6 = nullptr;           // payment slip number

    qint64 id_numero_selezionato = -1;
    qint64 id_pagamento_selezionato = -1;
    qint64 id_modalita_selezionata = -1;

private:
    Verso verso;
};

} // namespace payments
