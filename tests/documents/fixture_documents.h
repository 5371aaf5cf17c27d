#pragma once
// Helpers the document editors' tests share: a box's text, typing into a box, and choosing a row
// of a model-backed list as a click does.
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/documento.h"
#include "documents/modello_documenti.h"
#include "documents/numerazione.h"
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

// A header box ("numero", "data", "scadenza", "sconto", "esigibilita") typed with `testo`, as the
// editor reads it into its document. False for another name (nothing changed then).
inline bool leggi_casella(documenti::Documento &d, const QString &campo, const QString &testo)
{
    using documenti::campo_letto;
    if (campo == QLatin1String("numero"))
        d.numero = campo_letto(testo, documenti::numero_documento);
    else if (campo == QLatin1String("data"))
        d.data = campo_letto(testo, leggi_data);
    else if (campo == QLatin1String("scadenza"))
        d.scadenza = campo_letto(testo, leggi_data);
    else if (campo == QLatin1String("sconto"))
        d.sconto_ulteriore = campo_letto(testo, leggi_numero);
    else if (campo == QLatin1String("esigibilita"))
        d.esigibilita_iva = campo_letto(testo, documenti::leggi_esigibilita);
    else
        return false;
    return true;
}

} // namespace prova_documenti
