#pragma once
// The payments made to agents (table pagamenti_agenti): their checks and writes. No widget here:
// the window fills a PagamentoAgente from its boxes and shows what these return.
#include "app/currency.h"
#include "app/lettura.h"
#include "app/registro.h"
#include "db/query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace payments {

struct PagamentoAgente
{
    qint64 agente = -1; // -1: none chosen
    Letto<Currency> importo;
    std::optional<QDate> data;
    QString modalita; // the kind of payment as its combo shows it, stored as it stands
};

// The checks in their order: an amount, a date, an agent that still exists. The message of the
// first that fails; empty when the payment may be stored.
QString controllo_pagamento_agente(const PagamentoAgente &p);

// Its writes (app/registro.h): inserisci, modifica and elimina by id_pagamento_agente.
extern const app::Registro<PagamentoAgente> PAGAMENTI_AGENTI;

} // namespace payments
