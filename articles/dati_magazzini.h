#pragma once
// The deposits (table magazzini): their checks and writes. No widget here: the window fills a
// Deposito from its boxes and shows what these return.
#include "app/lettura.h"
#include "db/query.h"

#include <QString>

namespace catalogo {

struct Deposito
{
    QString nome;
    QString indirizzo;
    QString citta; // the town as its combo shows it, stored as it stands
    Letto<double> priorita;
};

// The checks in their order: a priority, a town, a name, an address. The message of the first
// that fails; empty when the deposit may be stored.
QString controllo_deposito(const Deposito &d);

// Each runs the checks first; a refusal carries its message and writes nothing.
dati::Esito inserisci_deposito(const Deposito &d);
// With no deposit chosen, or one deleted meanwhile, refused without a message (before the checks).
dati::Esito modifica_deposito(qint64 id, const Deposito &d);
// Deletes the deposit unless a document of either direction names it, checked inside the
// write: a document saved meanwhile by another copy still keeps its deposit.
dati::Esito elimina_deposito(qint64 id);

} // namespace catalogo
