#include "app/finestre.h"
#include "registries/Azienda.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_registries()
{
    registra_finestra(QStringLiteral("Azienda"), [] { return new Azienda; }, TipoFinestra::FigliaMassimizzata);
}
