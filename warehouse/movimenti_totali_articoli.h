#pragma once
// The movements of every stock-managed article over a period, by deposit and category: goods in
// from incoming documents, goods out from outgoing ones, quantities as stored; listed and printed.
#include "reports/report.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
namespace app {
class CalcoloDiFondo;
class VistaDiLavoro;
} // namespace app

namespace warehouse {

class ModelloMovimenti;

class movimenti_totali_articoli : public QWidget
{
    Q_OBJECT
public:
    explicit movimenti_totali_articoli(QWidget *parent = nullptr);

    void carica_magazzini();
    void carica_tipologie();
    // Rebuilds the window's movement rows with the boxes and filters as they are, and the list:
    // the list is emptied at once and filled when the rows, written off the interface thread,
    // are all there (a failure shows its message instead); with `stampa` they are printed then.
    // A new request, or closing the window, drops the one still running, which leaves nothing.
    // The movements window of one article keeps rows of its own: neither stops the other.
    void carica_documenti(bool stampa = false);
    // The print of the window's rows, read off the interface thread: the preview opens once
    // they are read, unless a new request came meanwhile.
    void Stampa_m();

    qint64 magazzino_scelto() const { return id_magazzino_corrente; }
    qint64 tipologia_scelta() const { return id_tipologia_corrente; }
    ModelloMovimenti *movimenti() const { return modello; }

    QComboBox *Combo2 = nullptr;     // category
    QLineEdit *Text7 = nullptr;      // period: first day
    QLineEdit *Text8 = nullptr;      // period: last day
    QComboBox *Combo1 = nullptr;     // deposit
    QPushButton *Command2 = nullptr; // "Aggiorna"
    QPushButton *Stampa = nullptr;   // "Stampa"
    QListView *List2 = nullptr;      // movements
    QPushButton *Command4 = nullptr; // "Esci"
    QPushButton *Command1 = nullptr; // "ESCI"
    ControlloReport CrystalReport1;

private:
    ModelloMovimenti *modello = nullptr;
    app::CalcoloDiFondo *calcolo_di_fondo = nullptr;
    // Whether the movements still stand, for the list and the print.
    app::VistaDiLavoro *vista = nullptr;
    qint64 id_tipologia_corrente;
    qint64 id_magazzino_corrente;
};

} // namespace warehouse
