#pragma once
// The stock view: every stock-managed article's stock per deposit, rebuilt from the stored
// documents for this session, with the value of the positive stock at purchase price, and its
// analytic and summary prints.
#include "reports/report.h"

#include <QWidget>

class QComboBox;
class QListWidget;
class QPushButton;

namespace warehouse {

class magazzino : public QWidget
{
    Q_OBJECT
public:
    explicit magazzino(QWidget *parent = nullptr);

    // Rebuilds the session's stock rows for every article and the list with its value line.
    void aggiorna_tabella_magazzino();
    void carica_tipologie();
    // "Filtra": the analytic print of the chosen category (every category when none is chosen).
    void stampa_giacenze();
    void stampa_analitico();
    void stampa_sintetico();

    qint64 tipologia_scelta() const { return id_tipologia_scelta; }

    QComboBox *Combo1 = nullptr;     // category of "Filtra"
    QPushButton *Command6 = nullptr; // "Filtra"
    QPushButton *Command4 = nullptr; // "Stampa Sintetico"
    QPushButton *Command2 = nullptr; // "Stampa Analitico"
    QPushButton *Command1 = nullptr; // "Aggiorna il Magazzino"
    QListWidget *List1 = nullptr;    // stock rows and the value line
    ControlloReport CrystalReport1;

private:
    // The prints cover what the list covers: when the movements window of one article has since
    // left only its article in the session's rows, the whole stock is rebuilt first.
    bool prepara_stampa();
    void stampa(const QString &file, const QString &sql, const QVariantList &valori);

    // 0: every category.
    qint64 id_tipologia_scelta = 0;
};

} // namespace warehouse
