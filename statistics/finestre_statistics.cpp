#include "app/finestre.h"
#include "statistics/Stampe.h"
#include "statistics/Statistiche_ordinato.h"
#include "statistics/classifica.h"
#include "statistics/statistiche_mensili.h"
#include "statistics/statistiche_vendite.h"
#include "statistics/tot_gen_stampa.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_statistics()
{
    using namespace statistics;
    const auto massimizzata = TipoFinestra::FigliaMassimizzata;
    registra_finestra(
        QStringLiteral("statistiche_vendite"), [] { return new statistiche_vendite; }, massimizzata);
    // No menu opens the orders twin; it is built for whoever shows it.
    registra_finestra(
        QStringLiteral("Statistiche_ordinato"), [] { return new Statistiche_ordinato; }, massimizzata);
    registra_finestra(
        QStringLiteral("classifica"), [] { return new classifica; }, massimizzata);
    registra_finestra(
        QStringLiteral("Stampe"), [] { return new Stampe; }, massimizzata);
    registra_finestra(
        QStringLiteral("tot_gen_stampa"), [] { return new tot_gen_stampa; }, massimizzata);
    registra_finestra(
        QStringLiteral("statistiche_mensili"), [] { return new statistiche_mensili; }, massimizzata);
}
