#pragma once
// Whether a document is still to be paid, settled, or outside the payment lists. Nothing about
// payments is stored on a document: its state is always worked out from its total and the sum of
// its payment rows, with exact money. Every window that shows a payment state uses these.
#include "app/currency.h"

#include <QString>
#include <optional>

namespace payments {

// The two directions money moves in: collected on outgoing documents (fatture_uscita, payment
// rows in pagamenti) or paid on incoming documents (fatture_entrata, pagamenti_entrata).
enum class Verso { uscita, entrata };

QString tabella_documenti(Verso direzione);
QString tabella_pagamenti(Verso direzione);

// The sum of the payment rows of document `id_numero` (its record number); nullopt when the
// document has no payment row.
std::optional<Currency> somma_pagata(Verso direzione, qint64 id_numero);

enum class StatoPartita {
    aperta, // still to be paid: the payments differ from a non-zero total
    chiusa, // settled: at least one payment, and the payments add up exactly to the total
    nessuna // in no list: a zero total with no payment, or no total at all
};

// `totale` is the document's totale_fattura (nullopt when Null), `pagato` its somma_pagata.
StatoPartita stato_partita(std::optional<Currency> totale, std::optional<Currency> pagato);

// The state text of the open and closed lists: " ACCONTO (rimanenza  720)" for an open document
// with something paid, " SALDO" for a settled one, empty otherwise.
QString testo_stato_partita(std::optional<Currency> totale, std::optional<Currency> pagato);

// The same rule as stato_partita written as an SQL condition, for list queries that pick their
// rows in the database: `totale` and `pagato` are the SQL expressions of the stored total and of
// the paid sum (Null when there is no payment row), both in ten-thousandths. Only `aperta` and
// `chiusa` have a condition.
QString condizione_stato_sql(StatoPartita stato, const QString &totale, const QString &pagato);

} // namespace payments
