#pragma once
// "Stampe": the report menu (party lists, document registers with payments, price lists) and
// the period summary of VAT and turnover with its printable copy.
#include "reports/report.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
namespace app {
class CalcoloDiFondo;
}

namespace statistics {

class Stampe : public QWidget
{
    Q_OBJECT
public:
    explicit Stampe(QWidget *parent = nullptr);

    void carica_clienti();
    void carica_combo();
    void stampa_listino(int numero);
    // "Riepilogo Generale": the figures of the period; reset empties them first.
    void aggiorna_valori();
    void reset();

    QLineEdit *Text1 = nullptr;       // "dal"
    QLineEdit *Text2 = nullptr;       // "al"
    QComboBox *Combo2 = nullptr;      // quarter
    QComboBox *Combo3 = nullptr;      // year
    QPushButton *Command2 = nullptr;  // "Imposta"
    QComboBox *Combo1 = nullptr;      // party
    QPushButton *Command3 = nullptr;  // outgoing register with payments
    QPushButton *Command4 = nullptr;  // incoming register with payments
    QPushButton *Command6 = nullptr;  // "Tutti i Clienti "
    QPushButton *Command1 = nullptr;  // "Tutti i Fornitori"
    QPushButton *Command5 = nullptr;  // price list 0
    QPushButton *Command13 = nullptr; // price list 1
    QPushButton *Command12 = nullptr; // price list 2
    QPushButton *Command11 = nullptr; // price list 3
    QPushButton *Command7 = nullptr;  // "Riepilogo Generale"
    QPushButton *Command8 = nullptr;  // "Stampa": the summary into tot_gen_stampa
    QLineEdit *Text120 = nullptr;     // "data"
    QLineEdit *Text10 = nullptr;      // "iva credito"
    QLineEdit *Text20 = nullptr;      // "iva debito"
    QLineEdit *Text6 = nullptr;       // "Saldo del periodo selezionato"
    QLineEdit *Text8 = nullptr;       // "iva da pagare"
    QLineEdit *Text5 = nullptr;       // "margine"
    QLineEdit *Text3 = nullptr;       // "imponibile attivo"
    QLineEdit *Text4 = nullptr;       // "Imponibile passivo"
    ControlloReport CrystalReport1;

    qint64 cliente_filtro() const { return id_cliente_filtro; }

private:
    void stampa_registro(bool uscita);
    void stampa_parti(int tipo_cf, const QString &titolo, bool azzera);
    void copia_in_stampa();

    qint64 id_cliente_filtro = -1;
    // The registers of ten years read their rows off the interface thread.
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
};

} // namespace statistics
