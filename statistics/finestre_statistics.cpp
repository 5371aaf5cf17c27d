#include "app/finestre.h"
#include "statistics/Statistiche_ordinato.h"
#include "statistics/classifica.h"
#include "statistics/statistiche_vendite.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_statistics()
{
    using namespace statistics;
    registra_finestra(
        QStringLiteral("statistiche_vendite"), [] { return new statistiche_vendite; },
        TipoFinestra::FigliaMassimizzata);
    // No menu opens the orders twin; it is built for whoever shows it.
    registra_finestra(
        QStringLiteral("Statistiche_ordinato"), [] { return new Statistiche_ordinato; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("classifica"), [] { return new classifica; }, TipoFinestra::FigliaMassimizzata);
}
