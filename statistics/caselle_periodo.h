#pragma once
// The period boxes of the statistics windows: the quarter and year combos and the quarter setter
// that fills the "dal" and "al" boxes from them.
class QComboBox;
class QLineEdit;

namespace statistics {

// The quarter setter ("Imposta"): the first and last day of the chosen quarter into the two
// boxes. Nothing happens, and nothing is said, while the quarter is not 1 to 4 or the year box
// holds no year (empty boxes included). True when they were set.
bool imposta_trimestre(const QComboBox *trimestre, const QComboBox *anno, QLineEdit *dal, QLineEdit *al);

// The quarter combo gets 1 to 4, the year combo 2001 to 2050; neither has a row chosen.
void carica_trimestri_anni(QComboBox *trimestre, QComboBox *anno);

} // namespace statistics
