#include "einvoice/fattura_pa.h"

// Placeholder until the electronic-invoice writer lands.
bool crea_fattura_pa(qint64 id_numero)
{
    Q_UNUSED(id_numero);
    return false;
}
