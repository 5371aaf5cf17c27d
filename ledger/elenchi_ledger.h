#pragma once
// The rows of the lists and combos that the ledger windows share.
#include "app/currency.h"
#include "app/righe.h"

#include <QString>
#include <QVariantList>

namespace ledger {

// The accounts of the register that have a town, by name: kind letter (2), id (10), name (50),
// address (40), town (30), province (10), upper-cased. `condizione` is an extra condition on
// clienti written in the code. The counter-entry list (`girati`) has letters only for kinds 1 to 3.
RigheLista righe_conti(const QString &condizione = QString(), bool girati = false);
// The heading line of the account list.
QString intestazione_conti();

// Operation types by name, upper-cased, with their key. `condizione` is an SQL condition on
// tipologie_operazioni written in the code, with `valori` bound to it; empty for every type.
RigheLista righe_tipologie(const QString &condizione = QString(), const QVariantList &valori = {});

} // namespace ledger
