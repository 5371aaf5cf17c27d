#pragma once
// Operation types (table tipologie_operazioni): their validation and writes.
#include "db/query.h"

#include <QString>

namespace ledger {

// A type as the operation-types window edits it; -1 in a code means "not chosen".
struct TipologiaOperazione
{
    QString nome;
    int dare_avere = -1;      // 0 DARE, 1 AVERE (side in a customer's card)
    int tipo_operazione = -1; // 1 customers, 2 suppliers, 3 banks, 4 customers and suppliers
    int movimento_cassa = -1; // 0 in, 1 out, 3 none
    int in_prima_nota = -1;   // 0 yes, 1 no
    int da_sommare_fc = -1;   // 1 yes, 0 no
};

// The message of the first check that fails, empty when the type may be stored.
QString controllo_tipologia(const TipologiaOperazione &t);

dati::Esito inserisci_tipologia(const TipologiaOperazione &t);
dati::Esito modifica_tipologia(qint64 id, const TipologiaOperazione &t);
// Refused, with the reason, while some ledger entry has the type.
dati::Esito elimina_tipologia(qint64 id);

// True while some ledger entry has the type.
bool tipologia_in_uso(qint64 id);

} // namespace ledger
