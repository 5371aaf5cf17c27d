#pragma once
// The movements of one article: a filtered list of articles; for the chosen one every stored
// line that moved it (over an optional period), the net quantity, the last purchase and sale
// prices, its stock per deposit with the value, and the print of the movements.
#include "reports/report.h"

#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;
namespace app {
class CalcoloDiFondo;
class VistaDiLavoro;
} // namespace app

namespace warehouse {

class ModelloMovimenti;
struct Giacenze;

class Movimenti_articoli : public QWidget
{
    Q_OBJECT
public:
    explicit Movimenti_articoli(QWidget *parent = nullptr);

    // Fills the article list from `query` (its values bound in order), which gives id_articolo,
    // codice_articolo, marca, modello and the category's nome; an empty query lists every
    // stock-managed article. No row is chosen after. The editors' "Movimenti" call it by name,
    // with a query of their one article (the incoming editor then chooses its row).
    Q_INVOKABLE void carica_articoli(const QString &query, const QVariantList &valori = {});
    void carica_tipologie();
    // The choice of the current article row: its movements and stock are shown. Runs on each
    // choice of a row, by mouse, keyboard or code.
    Q_INVOKABLE void List1_Click();
    // The article's movements in the period, net quantity and last prices, and its stock per
    // deposit, worked out off the interface thread: the boxes and lists are emptied at once and
    // filled when the work rows are written (a failure shows its message instead); with `stampa`
    // they are printed then. A new choice, or closing the window, drops the one still running.
    void carica_documenti(qint64 id_articolo, bool stampa = false);
    // The stock per deposit of the article alone, the same way.
    void aggiorna_tabella_magazzino(qint64 id_articolo);
    // The article's movements rebuilt, then printed: the rows read off the interface thread, the
    // preview opening once they are read.
    void Stampa_m();

    qint64 articolo_corrente() const { return id_articolo_corrente; }
    ModelloMovimenti *movimenti() const { return modello; }

    QListWidget *List1 = nullptr;    // articles
    QLineEdit *Text3 = nullptr;      // filter: code begins with
    QLineEdit *Text9 = nullptr;      // filter: model contains
    QComboBox *Combo1 = nullptr;     // category
    QLineEdit *Text1 = nullptr;      // filter: brand begins with
    QLineEdit *Text2 = nullptr;      // filter: model begins with
    QPushButton *Command2 = nullptr; // "Tutti"
    QLineEdit *Text8 = nullptr;      // period: first day
    QLineEdit *Text7 = nullptr;      // period: last day
    QPushButton *Command3 = nullptr; // "Stampa"
    QListView *List2 = nullptr;      // movements
    QLineEdit *Text5 = nullptr;      // last purchase unit price
    QLineEdit *Text6 = nullptr;      // last sale unit price
    QLineEdit *Text4 = nullptr;      // net quantity ("Giacenza")
    QListWidget *List3 = nullptr;    // stock per deposit and its value
    ControlloReport CrystalReport1;

private:
    void filtra(const QString &condizione, const QVariantList &valori);
    // The stock list from stock rows read off the interface thread.
    void mostra_giacenze(const Giacenze &giacenze);
    // The print of the article's rows, once they are written.
    void stampa_movimenti();

    ModelloMovimenti *modello = nullptr;
    app::CalcoloDiFondo *calcolo_di_fondo = nullptr;
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
    // Whether the article's movements still stand, for the list, its totals and the print.
    app::VistaDiLavoro *vista = nullptr;
    qint64 id_articolo_corrente = 0;
};

} // namespace warehouse
