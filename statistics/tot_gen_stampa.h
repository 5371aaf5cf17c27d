#pragma once
// "Stampa del totale generale": the period summary copied from the report menu, printed as the
// window's own image. Its boxes may be edited before printing.
#include <QWidget>

class QLineEdit;
class QPrinter;
class QPushButton;

namespace statistics {

class tot_gen_stampa : public QWidget
{
    Q_OBJECT
public:
    explicit tot_gen_stampa(QWidget *parent = nullptr);

    // "Stampa": hides its own button for good, then prints the window's image, after the print
    // dialog or, given a printer, straight on it. False when nothing was printed.
    bool stampa(QPrinter *stampante = nullptr);

    QLineEdit *Text1 = nullptr;      // "dal"
    QLineEdit *Text2 = nullptr;      // "al"
    QLineEdit *Text120 = nullptr;    // "data"
    QLineEdit *Text10 = nullptr;     // "iva credito"
    QLineEdit *Text20 = nullptr;     // "iva debito"
    QLineEdit *Text8 = nullptr;      // "iva da pagare"
    QLineEdit *Text5 = nullptr;      // "margine"
    QLineEdit *Text3 = nullptr;      // "imponibile attivo"
    QLineEdit *Text4 = nullptr;      // "Imponibile passivo"
    QPushButton *Command1 = nullptr; // "Stampa"
    QPushButton *Command4 = nullptr; // "Esci"

private:
    QWidget *foglio = nullptr;
};

} // namespace statistics
