#pragma once
// The towns that addresses refer to (table comuni): their checks and writes. No widget here: the
// towns window fills a Comune from its boxes and shows what these return.
#include "db/query.h"

#include <QString>

namespace registri {

// The row that stands for "abroad / no town": chosen in addresses, never written here.
inline constexpr qint64 COMUNE_ESTERO = 8306;

struct Comune
{
    QString nome;
    QString provincia;
    QString cap; // stored to its first five characters
    QString nazione;
};

// The checks in their order: a province, a name, a postcode. The message of the first that
// fails; empty when the town may be stored.
QString controllo_comune(const Comune &c);

// Each runs the checks first; a refusal carries its message and writes nothing.
dati::Esito inserisci_comune(const Comune &c);
// A change with no town chosen (id < 0) is refused, after the checks; the abroad row is left as
// it is (righe 0).
dati::Esito modifica_comune(qint64 id_comune, const Comune &c);

} // namespace registri
