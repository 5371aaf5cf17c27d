#pragma once
// What the print of a stored outgoing document reads: the query handed to its layout, with the
// figures of the totals engine, so that the printed lines, the VAT summary and the totals add up
// to the cent and agree with what is stored and with the electronic invoice.
#include <QString>
#include <QVariantList>

namespace documenti {

struct QueryStampa
{
    QString sql;
    QVariantList valori; // bound in order; the document key is the last
};

// One row per stored line whose article still exists, with the line, its article and the
// document header (money in ten-thousandths, as stored), and besides them, in the lines' own sign (a credit note
// prints positive figures throughout, as its lines are):
//  - per line, riepilogo_imponibile and riepilogo_imposta: the share of the stored taxable amount
//    and VAT that falls to the line's VAT rate (the same as the electronic invoice's summary);
//  - per document: merce_stampa (the lines' amounts), sconto_ulteriore_stampa (what the further
//    discount took off them), imponibile_stampa, iva_stampa, totale_stampa (taxable amount and
//    VAT together) and da_pagare_stampa (what is due: without the VAT under split payment).
QueryStampa query_stampa_fattura(const QString &id_fattura);

} // namespace documenti
