#pragma once
// Helpers the document editors' tests share: a box's text, typing into a box, and choosing a row
// of a model-backed list as a click does.
#include "app/modulo.h"
#include "documents/modello_documenti.h"
#include "tests/support/ambiente_test.h"

#include <QLineEdit>
#include <QListView>
#include <QtTest>

namespace prova_documenti {

inline QString testo_di(QWidget *f, const char *nome)
{
    return controllo<QLineEdit>(f, nome)->text();
}

inline void scrivi(QWidget *f, const char *nome, const QString &t)
{
    controllo<QLineEdit>(f, nome)->setText(t);
}

// Selects the row of a model-backed list whose record id is `id` (running its click handling).
inline void scegli_riga(QWidget *f, const char *lista, qint64 id)
{
    auto *l = controllo<QListView>(f, lista);
    const int r = qobject_cast<documenti::ModelloRighe *>(l->model())->riga_di(id);
    QVERIFY2(r >= 0, "riga non trovata");
    seleziona_riga(l, r);
}

} // namespace prova_documenti
