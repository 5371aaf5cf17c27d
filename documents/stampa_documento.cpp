#include "documents/stampa_documento.h"

#include "reports/report.h"

// Placeholder until document printing lands.
bool stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    Q_UNUSED(report);
    Q_UNUSED(id_fattura);
    return false;
}
