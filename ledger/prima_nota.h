#pragma once
// The cash-book print ("PRIMA NOTA"): the entries whose type goes in the cash book, over a period
// and for one type or all.
#include "reports/report.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace ledger {

class prima_nota : public QWidget
{
    Q_OBJECT
public:
    explicit prima_nota(QWidget *parent = nullptr);

    void carica_tipologie_operazioni();
    void Stampa();

private:
    QLineEdit *Text1, *Text2;
    QComboBox *Combo1;
    ControlloReport CrystalReport1;
    // -1 all types, 0 none chosen yet, otherwise the type's key; only a key filters.
    qint64 id_tipologia_filtro = 0;
};

} // namespace ledger
