#pragma once
#include "documents/dati_stampa.h"

#include <QList>
#include <QString>
#include <QStringList>

class ControlloReport;

namespace documenti {

// Prints the stored outgoing document of key `id_fattura` through its type's layout, with the
// company letterhead as title, in a maximised preview. A failure on the way is shown in an
// information box and ends the print; false then.
bool stampa_fattura(ControlloReport &report, const QString &id_fattura);

// What stampa_fattura hands the report control, without running it: the control is reset and
// given the rows of the document's print, read once with its figures (LettoreStampe), the
// letterhead, the type's layout in the application folder and the maximised state. Callers that
// run the report themselves (headless, or their own control) use it. A reading that stops on an
// error throws dati::ErroreLettura, and the control is left as it was.
void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura);

// The same for documents printed as one job, one control each, in the order of `id_fatture`:
// every document read through one reader, the letterhead read once. A reading that stops on an
// error throws before any control is touched: the job is printed whole or not at all.
QList<ControlloReport> prepara_stampe_fatture(const QStringList &id_fatture);

} // namespace documenti

using documenti::prepara_stampa_fattura;
using documenti::prepara_stampe_fatture;
using documenti::stampa_fattura;
