#pragma once
// "Debiti, Crediti": the firm's position on one page: VAT due, turnover and margin, the suppliers
// still to be paid and the customers who still have to pay, and the print of the two lists.
#include "payments/debiti_crediti.h"
#include "reports/report.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
namespace app {
class CalcoloDiFondo;
class VistaDiLavoro;
} // namespace app

namespace payments {

class Statistiche1 : public QWidget
{
    Q_OBJECT
public:
    explicit Statistiche1(QWidget *parent = nullptr);

    // Recomputes every figure and both lists: they are filled when the figures, worked out off
    // the interface thread, arrive; a new request drops the one still running.
    void aggiorna_valori();
    // Empties the VAT, turnover and margin boxes.
    void reset();
    void Stampa();

private:
    // The figures of an update, when they arrive; `errore` when the work table could not be written.
    void mostra_valori(const SituazioneIva &s, const DebitiCrediti &dc, bool ok, const QString &errore);

    QLineEdit *Text12 = nullptr;  // today
    QLineEdit *Text1 = nullptr;   // VAT credit
    QLineEdit *Text2 = nullptr;   // VAT debit
    QLineEdit *Text8 = nullptr;   // VAT due
    QLineEdit *Text3 = nullptr;   // sales, taxable
    QLineEdit *Text4 = nullptr;   // purchases, taxable
    QLineEdit *Text5 = nullptr;   // margin
    QLineEdit *Text6 = nullptr;   // margin percent
    QLineEdit *Text7 = nullptr;   // sales / purchases
    QListWidget *List1 = nullptr; // debts
    QLineEdit *Text10 = nullptr;  // debts total
    QListWidget *List2 = nullptr; // credits
    QLineEdit *Text9 = nullptr;   // credits total
    QLineEdit *Text11 = nullptr;  // credits minus debts
    ControlloReport CrystalReport1;
    app::CalcoloDiFondo *calcolo_di_fondo = nullptr;
    // The print reads the rows apart from the reading: printing leaves a reading alone.
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
    // Whether the rows of debts and credits still stand, for the lists, their totals and the print.
    app::VistaDiLavoro *vista = nullptr;
};

} // namespace payments
