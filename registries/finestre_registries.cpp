/*
 * Registers each window of this folder under a name equal to its class name, with a factory that
 * creates it and the way it opens, so other windows can open it by that name.
 */
#include "app/finestre.h"
#include "app/frmAbout.h"
#include "registries/Clienti.h"
#include "registries/comuni.h"
#include "registries/tipologiepagamenti.h"
#include "registries/banche.h"
#include "registries/tipologie_documenti.h"
#include "registries/Azienda.h"

// Windows of this folder that the main window and the other windows open by name.
void registra_finestre_registries()
{
    registra_finestra(QStringLiteral("Clienti"), [] { return new Clienti; }, TipoFinestra::FigliaMassimizzata);
    registra_finestra(QStringLiteral("comuni"), [] { return new comuni; }, TipoFinestra::Figlia);
    registra_finestra(QStringLiteral("tipologiepagamenti"), [] { return new tipologiepagamenti; },
                      TipoFinestra::FigliaMassimizzata);
    registra_finestra(QStringLiteral("banche"), [] { return new banche; }, TipoFinestra::Figlia);
    registra_finestra(QStringLiteral("tipologie_documenti"), [] { return new tipologie_documenti; },
                      TipoFinestra::FigliaMassimizzata);
    // frmAbout alone is registered as Separata; every other window here is a child window,
    // maximized or not.
    registra_finestra(QStringLiteral("frmAbout"), [] { return new frmAbout; }, TipoFinestra::Separata);
    registra_finestra(QStringLiteral("Azienda"), [] { return new Azienda; }, TipoFinestra::FigliaMassimizzata);
}
