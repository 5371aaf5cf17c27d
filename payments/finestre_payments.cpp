/*
 * Registers the folder's windows under their names with registra_finestra, each with a lambda that
 * builds a new window of that class. Every one of the nine is registered as
 * TipoFinestra::FigliaMassimizzata, and each name is the class's own name, so the customers' and
 * suppliers' cards appear as Mastrini_clienti and mastrini. A window not listed here cannot be
 * opened by name.
 */
#include "app/finestre.h"
#include "payments/Agenti.h"
#include "payments/Pagamenti_agenti.h"
#include "payments/Pagamenti_entrata.h"
#include "payments/Pagamenti_uscita.h"
#include "payments/Statistiche1.h"
#include "payments/bonifico.h"
#include "payments/mastrini.h"
#include "payments/pagamento_iva.h"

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
    registra_finestra(
        QStringLiteral("Agenti"), [] { return new payments::Agenti; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Pagamenti_agenti"), [] { return new payments::Pagamenti_agenti; },
        TipoFinestra::FigliaMassimizzata);
    // No menu opens it; other code and the tests do.
    registra_finestra(
        QStringLiteral("pagamento_iva"), [] { return new payments::pagamento_iva; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Mastrini_clienti"), [] { return new payments::Mastrini_clienti; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("mastrini"), [] { return new payments::mastrini; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Statistiche1"), [] { return new payments::Statistiche1; }, TipoFinestra::FigliaMassimizzata);
}
