#pragma once
#include <QString>

class ControlloReport;

// Prints the stored outgoing document of key `id_fattura` through its type's layout, with the
// company letterhead as title, in a maximised preview. A failure on the way is shown in an
// information box and ends the print; false then.
bool stampa_fattura(ControlloReport &report, const QString &id_fattura);
