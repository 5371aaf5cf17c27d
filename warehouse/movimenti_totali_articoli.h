#pragma once
// The movements of every stock-managed article over a period, by deposit and category: goods in
// from incoming documents, goods out from outgoing ones, quantities as stored; listed and printed.
#include "reports/report.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace warehouse {

class ModelloMastro;

class movimenti_totali_articoli : public QWidget
{
    Q_OBJECT
public:
    explicit movimenti_totali_articoli(QWidget *parent = nullptr);

    void carica_magazzini();
    void carica_tipologie();
    // Rebuilds the session's movement rows with the boxes and filters as they are, and the list.
    // False, after the message, when the rows could not be written.
    bool carica_documenti();
    void Stampa_m();

    qint64 magazzino_scelto() const { return id_magazzino_corrente; }
    qint64 tipologia_scelta() const { return id_tipologia_corrente; }
    ModelloMastro *movimenti() const { return modello; }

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
    ModelloMastro *modello = nullptr;
    qint64 id_tipologia_corrente;
    qint64 id_magazzino_corrente;
};

} // namespace warehouse
