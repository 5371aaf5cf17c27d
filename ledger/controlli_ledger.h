#pragma once
// Small widget pieces the ledger windows share.
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ledger {

QLineEdit *casella_sola_lettura(QWidget *padre, const QString &nome);
// A box of several lines.
QPlainTextEdit *casella_righe(QWidget *padre, const QString &nome);
// Shows a text in a combo without choosing any of its rows.
void testo_combo(QComboBox *combo, const QString &testo);

} // namespace ledger
