#include "app/finestre.h"
#include "documents/Fatture_uscita.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_documents()
{
    registra_finestra(QStringLiteral("Fatture_uscita"), [] { return new Fatture_uscita; },
                      TipoFinestra::FigliaMassimizzata);
}
