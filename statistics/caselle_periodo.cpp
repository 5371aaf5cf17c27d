/*
 * Fills the quarter and year combos, and turns their choice into the two date boxes.
 */
#include "statistics/caselle_periodo.h"

#include "app/periodo.h"
#include "statistics/filtri.h"

#include <QComboBox>
#include <QLineEdit>

namespace statistics {

bool imposta_trimestre(const QComboBox *trimestre, const QComboBox *anno, QLineEdit *dal, QLineEdit *al)
{
    const std::optional<int> a = leggi_anno(anno->currentText());
    if (!a)
        return false;
    // The year goes on as the number leggi_anno read, so blanks typed around it are dropped.
    const std::optional<Periodo> p = periodo_trimestre(trimestre->currentText(), QString::number(*a));
    if (!p)
        return false;
    dal->setText(p->dal);
    al->setText(p->al);
    return true;
}

void carica_trimestri_anni(QComboBox *trimestre, QComboBox *anno)
{
    for (int q = 1; q <= 4; ++q)
        trimestre->addItem(QString::number(q));
    for (int a = 2001; a <= 2050; ++a)
        anno->addItem(QString::number(a));
    // With no row chosen, "Imposta" does nothing until both a quarter and a year are picked.
    trimestre->setCurrentIndex(-1);
    anno->setCurrentIndex(-1);
}

} // namespace statistics
