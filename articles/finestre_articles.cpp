#include "app/finestre.h"
#include "articles/articoli.h"
#include "articles/composizione.h"
#include "articles/magazzini.h"
#include "articles/tipologie.h"
#include "articles/articolo_inserimento.h"
#include "articles/articolo_inserimento_entrata.h"
#include "articles/zoom_articoli.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_articles()
{
    registra_finestra(QStringLiteral("articoli"), [] { return new articoli; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(QStringLiteral("tipologie"), [] { return new tipologie; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(QStringLiteral("magazzini"), [] { return new magazzini; }, TipoFinestra::FigliaMassimizzata);
    // No menu opens the kit window; whoever does sets its id_articolo_master before showing it.
    registra_finestra(QStringLiteral("composizione"), [] { return new composizione; }, TipoFinestra::Figlia);
    registra_finestra(QStringLiteral("zoom_articoli"), [] { return new zoom_articoli; }, TipoFinestra::Separata);
    registra_finestra(QStringLiteral("articolo_inserimento"), [] { return new articolo_inserimento; },
                      TipoFinestra::Separata);
    registra_finestra(QStringLiteral("articolo_inserimento_entrata"), [] { return new articolo_inserimento_entrata; },
                      TipoFinestra::Separata);
}
