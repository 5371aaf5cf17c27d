#include "app/finestre.h"
#include "articles/articolo_inserimento.h"
#include "articles/articolo_inserimento_entrata.h"
#include "articles/zoom_articoli.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_articles()
{
    registra_finestra(QStringLiteral("zoom_articoli"), [] { return new zoom_articoli; }, TipoFinestra::Separata);
    registra_finestra(QStringLiteral("articolo_inserimento"), [] { return new articolo_inserimento; },
                      TipoFinestra::Separata);
    registra_finestra(QStringLiteral("articolo_inserimento_entrata"), [] { return new articolo_inserimento_entrata; },
                      TipoFinestra::Separata);
}
