/*
 * Registers each ledger window under the name it is opened by, with a factory that builds a fresh
 * instance and the kind of window it is shown as. zoom_mastrino opens as a separate window,
 * stato_patrimoniale as a plain child, and the others as maximized children.
 */
#include "app/finestre.h"
#include "ledger/Commesse.h"
#include "ledger/Mastro.h"
#include "ledger/prima_nota.h"
#include "ledger/profitti_perdite.h"
#include "ledger/tipologie_operazioni.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_ledger()
{
    registra_finestra(
        QStringLiteral("Mastro"), [] { return new ledger::Mastro; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("zoom_mastrino"), [] { return new ledger::zoom_mastrino; }, TipoFinestra::Separata);
    registra_finestra(
        QStringLiteral("tipologie_operazioni"), [] { return new ledger::tipologie_operazioni; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("prima_nota"), [] { return new ledger::prima_nota; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("profitti_perdite"), [] { return new ledger::profitti_perdite; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("stato_patrimoniale"), [] { return new ledger::stato_patrimoniale; }, TipoFinestra::Figlia);
    registra_finestra(
        QStringLiteral("Commesse"), [] { return new ledger::Commesse; }, TipoFinestra::FigliaMassimizzata);
}
