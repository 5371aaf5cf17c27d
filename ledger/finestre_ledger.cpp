#include "app/finestre.h"
#include "ledger/Mastro.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_ledger()
{
    registra_finestra(
        QStringLiteral("Mastro"), [] { return new ledger::Mastro; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("zoom_mastrino"), [] { return new ledger::zoom_mastrino; }, TipoFinestra::Separata);
}
