#include "app/finestre.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/magazzino.h"
#include "warehouse/movimenti_totali_articoli.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_warehouse()
{
    registra_finestra(
        QStringLiteral("magazzino"), [] { return new warehouse::magazzino; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Movimenti_articoli"), [] { return new warehouse::Movimenti_articoli; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("movimenti_totali_articoli"), [] { return new warehouse::movimenti_totali_articoli; },
        TipoFinestra::FigliaMassimizzata);
}
