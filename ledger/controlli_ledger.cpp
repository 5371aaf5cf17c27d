/*
 * Thin wrappers over the app's widget makers: a read-only line box, a several-line box capped at
 * 60 pixels high, and combo text shown with no row selected.
 */
#include "ledger/controlli_ledger.h"

#include "app/componenti.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace ledger {

QLineEdit *casella_sola_lettura(QWidget *padre, const QString &nome)
{
    QLineEdit *c = nuova_casella(padre, nome);
    sola_lettura(c);
    return c;
}

QPlainTextEdit *casella_righe(QWidget *padre, const QString &nome)
{
    QPlainTextEdit *c = nuova_casella_righe(padre, nome);
    c->setMaximumHeight(60);
    return c;
}

void testo_combo(QComboBox *combo, const QString &testo)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(testo);
}

} // namespace ledger
