#include "app/finestre.h"
#include "payments/Pagamenti_entrata.h"
#include "payments/Pagamenti_uscita.h"
#include "payments/bonifico.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_payments()
{
    registra_finestra(
        QStringLiteral("Pagamenti_uscita"), [] { return new payments::Pagamenti_uscita; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Pagamenti_entrata"), [] { return new payments::Pagamenti_entrata; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("bonifico"), [] { return new payments::bonifico; }, TipoFinestra::FigliaMassimizzata);
}
