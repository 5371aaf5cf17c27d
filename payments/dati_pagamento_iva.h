#pragma once
// The VAT payments made to the tax office (table pagamenti_iva): their checks and writes. No
// widget here: the window fills a PagamentoIva from its boxes and shows what these return.
#include "app/currency.h"
#include "app/lettura.h"
#include "app/registro.h"
#include "db/query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace payments {

struct PagamentoIva
{
    std::optional<QDate> data;
    Letto<Currency> importo;
};

// The checks in their order: a date, an amount. The message of the first that fails; empty
// when the payment may be stored.
QString controllo_pagamento_iva(const PagamentoIva &p);

// Its writes (app/registro.h): inserisci, modifica and elimina by id_pagamento_iva.
extern const app::Registro<PagamentoIva> PAGAMENTI_IVA;

} // namespace payments
