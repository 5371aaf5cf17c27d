#pragma once
#include <QString>

class ControlloReport;

// Prints the stored outgoing document of key `id_fattura` through its type's layout, with the
// company letterhead as title, in a maximised preview. A failure on the way is shown in an
// information box and ends the print; false then.
bool stampa_fattura(ControlloReport &report, const QString &id_fattura);

// What stampa_fattura hands the report control, without running it: the control is reset and
// given the print query of the key, the letterhead, the type's layout in the application folder
// and the maximised state. Callers that run the report themselves (headless, or their own
// control) use it.
void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura);

// The print query of one stored document: one row per stored line whose article still exists,
// with the line, its article and the document header; one value bound, the document key.
// Money comes in euros.
QString query_stampa_fattura();
