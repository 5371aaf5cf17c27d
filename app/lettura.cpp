/*
 * Reads a box's text once as a number or an amount, keeping the text as typed.
 */
#include "app/lettura.h"

namespace app {

Letto<double> numero_letto(const QString &testo)
{
    return letto(testo, leggi_numero);
}

Letto<Currency> importo_letto(const QString &testo)
{
    return letto(testo, leggi_importo);
}

} // namespace app
