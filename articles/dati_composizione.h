#pragma once
// The components of a kit article (table componenti): their checks and writes. No widget here:
// the kit window fills a Componente and shows what these return.
#include "app/lettura.h"
#include "db/query.h"

#include <QString>

namespace catalogo {

struct Componente
{
    qint64 articolo = 0;   // the kit
    qint64 componente = 0; // the piece
    Letto<double> quantita;
};

// The checks in their order: the piece not yet in the kit, a quantity above 0. The message of
// the first that fails; empty when the link may be stored.
QString controllo_componente(const Componente &c);

// Links the piece to the kit, with its quantity (fraction included). A kit or a piece that does
// not exist is refused without a message (before the checks): a link to nothing would only be
// clutter.
dati::Esito inserisci_componente(const Componente &c);
// Deletes link `id_rel`.
dati::Esito elimina_componente(qint64 id_rel);

} // namespace catalogo
