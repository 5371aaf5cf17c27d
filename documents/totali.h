#pragma once
// The totals of a document, recomputed from its lines in the edit buffer.
#include "app/currency.h"

#include <QString>
#include <optional>

// The two sums over the buffer rows of a key: net amounts and their VAT, each line's net amount
// times its own rate, unsigned and unrounded. A line without a discount counts at full price.
struct SommeElementi
{
    double imponibile = 0;
    double iva = 0;
};
SommeElementi somme_elementi(const QString &id_fattura);

struct Totali
{
    Currency imponibile;
    Currency iva;
    // The document amount: the taxable amount and the VAT each rounded to the cent, so that the
    // three amounts shown and stored always add up.
    Currency totale() const { return imponibile.arrotondato(2) + iva.arrotondato(2); }
};

// The totals of the business editor: the sums times the type's `segno`, lowered by the further
// discount percent when there is one. nullopt when the type does not exist (no type chosen):
// the editor then leaves its boxes as they are.
std::optional<Totali> calcolo_fattura(const QString &id_fattura, int tipologia_fattura,
                                      std::optional<double> sconto_ulteriore);

// The boxes' texts: taxable and VAT "###0.00", total "###00.00".
QString testo_imponibile(const Totali &t);
QString testo_iva(const Totali &t);
QString testo_totale(const Totali &t);

// An amount box read back as currency at the cent (the form shown), nullopt when not a number.
std::optional<Currency> importo_casella(const QString &testo);
