#pragma once
#include "documents/dati_stampa.h"

#include <QString>

class ControlloReport;

namespace documenti {

// Prints the stored outgoing document of key `id_fattura` through its type's layout, with the
// company letterhead as title, in a maximised preview. A failure on the way is shown in an
// information box and ends the print; false then.
bool stampa_fattura(ControlloReport &report, const QString &id_fattura);

// What stampa_fattura hands the report control, without running it: the control is reset and
// given the print query of the key (query_stampa_fattura), the letterhead, the type's layout in
// the application folder and the maximised state. Callers that run the report themselves
// (headless, or their own control) use it.
void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura);

} // namespace documenti

using documenti::prepara_stampa_fattura;
using documenti::query_stampa_fattura;
using documenti::stampa_fattura;
