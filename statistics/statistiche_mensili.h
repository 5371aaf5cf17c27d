#pragma once
// "Statistiche ": the taxable sales and purchases of each month of a year, as two lists and as
// a bar chart, and the chart's print (which reads the work table appo_mensili).
#include "app/currency.h"
#include "reports/report.h"
#include "statistics/mensili.h"

#include <QWidget>

class QBarSet;
class QChart;
class QChartView;
class QValueAxis;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace statistics {

class statistiche_mensili : public QWidget
{
    Q_OBJECT
public:
    explicit statistiche_mensili(QWidget *parent = nullptr);

    void carica_anni();
    // "Aggiorna": both sides of the chosen year; an empty or wrong year only says so.
    void aggiorna();
    // "Stampa": the chart print of what appo_mensili holds.
    void stampa_grafico();

    QComboBox *Combo1 = nullptr;     // "Anno Riferimento"
    QPushButton *Command1 = nullptr; // "Aggiorna"
    QPushButton *stampa = nullptr;   // "Stampa"
    QListWidget *List1 = nullptr;    // sales by month, then the year total
    QListWidget *List2 = nullptr;    // purchases by month, then the year total
    QChartView *grafico = nullptr;
    ControlloReport CrystalReport1;

    // The chart's scale and each month's bar lengths in twips (0: no bar), as last computed.
    Currency max_mese() const { return massimo; }
    QList<double> barre_vendite() const { return barre[0]; }
    QList<double> barre_acquisti() const { return barre[1]; }

private:
    void calcola_max_mese(const QList<Mese> &vendite, const QList<Mese> &acquisti);
    void carica_lista(QListWidget *lista, int anno, const QList<Mese> &mesi);
    void costruisci_grafico();
    void disegna(int anno, const QList<Mese> &vendite, const QList<Mese> &acquisti);

    Currency massimo = Currency::daDb(10000);
    QList<double> barre[2] = {QList<double>(12, 0), QList<double>(12, 0)};
    // The chart is built once; each "Aggiorna" gives it new heights and a new scale.
    QBarSet *insieme_vendite = nullptr;
    QBarSet *insieme_acquisti = nullptr;
    QValueAxis *asse_importi = nullptr;
    int anno_grafico = 0;
    // Each month's exact sum behind the bars (sales, then purchases), for the figure under the
    // pointer: a bar's height is only a drawing of it.
    QList<Currency> importi_grafico[2] = {QList<Currency>(12), QList<Currency>(12)};
};

} // namespace statistics
