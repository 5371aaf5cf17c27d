#pragma once
// What the print of a stored outgoing document reads: the document read once, with the figures
// of the totals engine, and from the same reading the rows handed to its layout, so that the
// printed lines, the VAT summary and the totals add up to the cent and agree with what is stored
// and with the electronic invoice.
#include "documents/documento.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace documenti {

// The print of one document.
struct StampaFattura
{
    QString report;            // the layout file its type names; empty without a header or a type
    QStringList nomi;          // the rows' columns, lower case
    QList<QVariantList> righe; // in the stored lines' order
};

// One row per stored line whose article still exists, with the line, its article and the
// document header (money in ten-thousandths, as stored), and besides them, in the lines' own sign (a credit note
// prints positive figures throughout, as its lines are):
//  - per line, riepilogo_imponibile and riepilogo_imposta: the share of the stored taxable amount
//    and VAT that falls to the line's VAT rate (the same as the electronic invoice's summary);
//  - per document: merce_stampa (the lines' amounts), sconto_ulteriore_stampa (what the further
//    discount took off them), imponibile_stampa, iva_stampa, totale_stampa (taxable amount and
//    VAT together) and da_pagare_stampa (what is due: without the VAT under split payment).
// Documents printed together are read one after another by one reader, whose statement is
// prepared once. A reading that stops on an error throws dati::ErroreLettura: no part of a
// document is printed as if it were all of it. Used on the thread that made it.
class LettoreStampe
{
public:
    LettoreStampe();
    StampaFattura leggi(const QString &id_fattura);

private:
    LettoreDocumenti lettore;
};

// The print of the stored outgoing document `id_fattura`, as LettoreStampe reads it.
StampaFattura stampa_fattura_letta(const QString &id_fattura);

} // namespace documenti
