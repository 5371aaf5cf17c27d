/*
 * Registers six windows of the documents folder, each under the string name it is opened by, with
 * a lambda that builds a fresh instance and a TipoFinestra for how it is shown. Selezione_Bolla
 * opens as a separate window and the other five as maximized child windows.
 */
#include "app/finestre.h"
#include "documents/Fatture_uscita.h"
#include "documents/Selezione_Bolla.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/incoming/Fatture_Entrata.h"
#include "documents/incoming/zoom_fatture_entrata.h"
#include "documents/professional/fattura_professionista.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_documents()
{
    // The string is the name a caller asks for: Fatture_Entrata's Command13_click asks for
    // "zoom_fatture_entrata" with this exact spelling, so renaming an entry means renaming every
    // such call.
    registra_finestra(
        QStringLiteral("Zoom_fatture_uscita"), [] { return new Zoom_fatture_uscita; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Selezione_Bolla"), [] { return new Selezione_Bolla; }, TipoFinestra::Separata);
    registra_finestra(
        QStringLiteral("Fatture_uscita"), [] { return new Fatture_uscita; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("fattura_professionista"), [] { return new fattura_professionista; },
        TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("Fatture_Entrata"), [] { return new Fatture_Entrata; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(
        QStringLiteral("zoom_fatture_entrata"), [] { return new zoom_fatture_entrata; },
        TipoFinestra::FigliaMassimizzata);
}
