#pragma once
// The firm's own bank accounts (table conti_bancari): their checks and writes. No widget here:
// the window fills a ContoBancario from its boxes and shows what these return.
#include "app/registro.h"
#include "db/query.h"

#include <QString>

namespace registri {

struct ContoBancario
{
    QString nome;       // the branch, as the list shows it
    QString coordinate; // IBAN
    QString swift;
};

// The checks in their order: a name, the coordinates. The message of the first that fails;
// empty when the account may be stored.
QString controllo_conto_corrente(const ContoBancario &c);

// Its writes (app/registro.h): inserisci, modifica and elimina by id_conto. A change with no
// account chosen, or of one deleted meanwhile, touches no row.
extern const app::Registro<ContoBancario> CONTI_BANCARI;

} // namespace registri
