#include "app/finestre.h"
#include "payments/Statistiche1.h"
#include "payments/mastrini.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_payments()
{
    registra_finestra(
        QStringLiteral("Mastrini_clienti"), [] { return new payments::Mastrini_clienti; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("mastrini"), [] { return new payments::mastrini; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Statistiche1"), [] { return new payments::Statistiche1; }, TipoFinestra::FigliaMassimizzata);
}
