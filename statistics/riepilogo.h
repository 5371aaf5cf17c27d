#pragma once
// The report menu's queries and the period summary of VAT and turnover (invoice class only).
#include "app/currency.h"
#include "statistics/filtri.h"
#include "statistics/statistiche_tipologie.h"

#include <optional>

namespace statistics {

// The summary of a period. A sum without documents (or VAT payments) has no value: its box stays
// empty and it counts as 0 in the differences. Stored totals already carry their type's sign.
struct RiepilogoPeriodo
{
    std::optional<Currency> iva_credito;        // VAT of the incoming documents
    std::optional<Currency> iva_debito;         // VAT of the outgoing documents, split payment left out
    std::optional<Currency> imponibile_attivo;  // taxable sales
    std::optional<Currency> imponibile_passivo; // taxable purchases
    std::optional<Currency> iva_pagata;         // every VAT payment ever recorded, whatever the period

    Currency saldo() const;         // VAT credit less VAT debit
    Currency iva_da_pagare() const; // (VAT debit less VAT credit) less VAT paid
    Currency margine() const;       // taxable sales less taxable purchases
};
RiepilogoPeriodo calcola_riepilogo(const Intervallo &periodo);

// ---- the prints of the report menu ----

// Customers (tipo_cf 1) or suppliers (2) whose town exists, by name: clienti_fornitori.rpt.
Query query_elenco_parti(int tipo_cf);
// The invoice-class documents of a direction with the payments recorded on each: one row per
// payment, one row with empty payment columns for a document without any. Each row also carries
// the document's paid sum and what is left to pay. Outgoing by number, incoming by date and then
// payment date. `id_cliente` -1: every party.
Query query_registro_pagamenti(Lato lato, const Intervallo &periodo, qint64 id_cliente);
QString file_registro_pagamenti(Lato lato);
// The price list of that number (0 selling prices, 1 to 3 the three list prices).
QString file_listino(int numero);

} // namespace statistics
