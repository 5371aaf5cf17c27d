#pragma once
// Costs and revenues of a period ("Costi e Ricavi"): debit and credit of the ledger entries per
// cost account and per revenue account, their totals and the profit or loss. stato_patrimoniale
// is the same window in its second form.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace ledger {

class profitti_perdite : public QWidget
{
    Q_OBJECT
public:
    explicit profitti_perdite(QWidget *parent = nullptr)
        : profitti_perdite(false, parent)
    {}

    void carica_prospetto();
    void carica_combo();
    // "Command2": both lists filled with the invoiced totals per counter-account.
    void carica_fatturato();

protected:
    // `seconda_forma`: the stato_patrimoniale form (caption "Form2", no "Esci", "Command2" in
    // the row of buttons).
    profitti_perdite(bool seconda_forma, QWidget *parent);

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10;
    QComboBox *Combo1, *Combo2;
    QListWidget *List1, *List2;
};

class stato_patrimoniale : public profitti_perdite
{
    Q_OBJECT
public:
    explicit stato_patrimoniale(QWidget *parent = nullptr)
        : profitti_perdite(true, parent)
    {}
};

} // namespace ledger
