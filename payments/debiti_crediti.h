#pragma once
// The firm's overall position: VAT due, turnover and margin, and what each party still owes or is
// owed, the latter kept per session in the work table debiti_crediti for the print. Widget-free.
#include "app/currency.h"
#include "app/righe_di_lavoro.h"
#include "db/query.h"

#include <QList>
#include <QString>
#include <optional>

namespace payments {

// The VAT an outgoing document's header `f` makes the firm owe, in SQL: none under split payment,
// where the customer pays that VAT to the State. Every figure of VAT due reads it from here.
inline constexpr const char *SQL_IVA_DOVUTA = "CASE WHEN coalesce(f.art17, 0) <> 0 THEN 0 ELSE f.iva END";

// VAT and turnover of the invoice class (documents of every date). A sum is missing when no
// document (or VAT payment) gives one.
struct SituazioneIva
{
    std::optional<Currency> iva_credito;        // VAT of the incoming invoices
    std::optional<Currency> iva_debito;         // VAT of the outgoing invoices, split payment left out
    std::optional<Currency> iva_pagata;         // every VAT payment recorded
    std::optional<Currency> imponibile_attivo;  // taxable total of the outgoing invoices
    std::optional<Currency> imponibile_passivo; // taxable total of the incoming invoices

    // (VAT debit - VAT credit) - VAT paid, a missing sum counting as 0.
    Currency iva_da_pagare() const;
    // Sales - purchases.
    Currency margine() const;
    // The margin as a percentage of sales; none when sales are 0.
    std::optional<double> percentuale_margine() const;
    // Sales divided by purchases (a ratio, not a percentage); purchases of 0 count as 1.
    double ricarico() const;
};
SituazioneIva calcola_situazione_iva();

// A party still to be paid (debts) or still to pay (credits): its name cut or padded to 50
// characters and its residual rounded to two decimals (always above 0).
struct RigaDebitoCredito
{
    QString ragione_sociale;
    Currency residuo;
};

// The two lists, each in descending order of the party's document total, and their totals. A
// total adds every party's residual, also the parties paid in full or in excess that the list
// leaves out.
struct DebitiCrediti
{
    QList<RigaDebitoCredito> debiti;
    QList<RigaDebitoCredito> crediti;
    Currency totale_debiti;
    Currency totale_crediti;
    // Credits minus debts, each total as shown (two decimals).
    Currency situazione_finanziaria() const;
};

// Replaces the session's rows of debiti_crediti (suppliers: debito = minus the residual;
// customers: credito = the residual) and gives the lists and totals. Documents of the invoice and
// order classes count, with the payments made on them. One transaction: on failure nothing
// changes.
dati::Esito carica_debiti_crediti(DebitiCrediti *risultato);

// The print's query: the session's rows, by debito descending. Bound value: the session id.
QString query_stampa_debiti_crediti();
// The session's rows of debiti_crediti: what stands of them (app::RigheDiLavoro::stato) is the one
// answer for the lists, the totals and the print.
app::RigheDiLavoro righe_debiti_crediti();

} // namespace payments
