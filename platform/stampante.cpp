#include "platform/stampante.h"

#include <QPrintDialog>
#include <QPrinter>

namespace piattaforma {

QPrinter &stampante_condivisa()
{
    // Never destroyed: it must outlive every window, and the application object too.
    static QPrinter *stampante = new QPrinter(QPrinter::HighResolution);
    return *stampante;
}

void mostra_dialogo_stampante(QWidget *genitore)
{
    QPrintDialog dialogo(&stampante_condivisa(), genitore);
    dialogo.setWindowTitle(QStringLiteral("Stampanti"));
    dialogo.exec();
}

} // namespace piattaforma
