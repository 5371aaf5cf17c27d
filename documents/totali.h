#pragma once
// The totals engine: the one place that computes a line's net amount and a document's totals.
// The editors, the save, the print, the electronic invoice and the lists all read it.
//
// Rounding policy, in the order the computation runs:
//  1. A line's net amount is quantity x price - quantity x price x discount / 100, computed in
//     double as written, scaled to ten-thousandths and rounded half to even (a tie only when the
//     scaled double ends in exactly .5). The stored totale_imponibile_riga is this value, and
//     the view v_elementi_fatturati.imponibile_netto repeats it in SQL, bit for bit.
//  2. The document's taxable amount is the type's sign times the exact sum of the line nets.
//  3. Its VAT is the sign times the exact sum of each line net times its own rate / 100 (the rate
//     taken to ten-thousandths of a percent), rounded once for the document to ten-thousandths,
//     half to even: there is no rounding per rate.
//  4. A further discount s takes VAT - VAT x s / 100 and then taxable - taxable x s / 100, each
//     rounded half to even to ten-thousandths.
//  5. A professional's fee is the taxable amount of the lines, in ten-thousandths. The
//     contribution is the fee x its rate / 100, half to even to ten-thousandths, and its VAT the
//     contribution x its rate / 100, rounded the same way and added to the lines' VAT; the taxable
//     amount is the fee and the contribution together, each rounded to the cent only as a whole (a
//     fee of 10.125 shows 10,13 and its 4 % contribution 0,41, the taxable amount 10.53). The
//     withholding is the fee x its rate / 100 to the cent, half away from zero.
//  6. What is shown and stored is each amount rounded to the cent half away from zero; the
//     document total is the sum of the rounded taxable amount and VAT (less the rounded
//     withholding for a professional), so the total a user reads always adds up.
//  7. The summary per VAT rate shares the rounded taxable amount and VAT out over the rates: each
//     rate gets its exact share rounded down to the cent, and the cents left go one by one to the
//     largest remainders. The rates add up to the document's figures to the cent, and each is
//     within a cent of its exact value.
#include "app/currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace documenti {

// The largest amount a document, a line, a price or a quantity may reach: sums of many documents
// still fit exact money many times over.
using app::IMPORTO_MASSIMO; // 999.999.999,99
inline constexpr double QUANTITA_MASSIMA = 999'999'999.0;
// "999.999.999,99 €", as the messages show it.
QString testo_importo_massimo();
// A typed amount (a price, a payment, an entry) within IMPORTO_MASSIMO: false for one beyond it or
// not finite, which no sum of documents could carry.
bool importo_nei_limiti(double valore);
// An amount within IMPORTO_MASSIMO either way: one an amount column of a document can hold.
bool importo_nei_limiti(Currency valore);
// "Errore: ..." for a price beyond IMPORTO_MASSIMO.
QString messaggio_prezzo_fuori_limiti();

// ---- percents ----

// A percent as ten-thousandths of a percent (22 -> 220000), half to even, the double taken as it
// is: how the totals take a VAT rate and the further discount. nullopt when it is not a number or
// beyond 64 bits.
std::optional<qint64> percento_decimillesimi(double percento);
// The same rounding as an SQL expression over `percento` (a REAL column or expression; Null
// counts as 0), for the queries that apply a stored percent as the totals do.
QString percento_decimillesimi_sql(const QString &percento);
// The further discount as the totals take it, as a percent (33,33335 -> 33,3334): what the save
// stores, and what every reader of a stored document applies, so that an archive already holding
// a longer percent reads the same everywhere. A value that cannot be rounded is given back as it
// is (the totals refuse it).
double sconto_ulteriore_effettivo(double percento);

// ---- one line ----

// The line's net amount (policy 1); nullopt when it is beyond IMPORTO_MASSIMO or not a number.
std::optional<Currency> netto_riga(double quantita, double prezzo_unitario, double sconto);

struct RigaImporto
{
    double quantita = 0;
    double prezzo_unitario = 0;
    double sconto = 0;
    double aliquota_iva = 0;
};

// ---- one document ----

// A professional's pension-fund contribution and withholding tax.
struct Cassa
{
    double percentuale_cassa = 0;  // contribution rate, percent of the fee
    double aliquota_iva_cassa = 0; // VAT rate charged on the contribution
    double aliquota_ritenuta = 0;  // withholding rate, percent of the fee
    // A stored document's own contribution and withholding, to the cent, in the document's sign:
    // the withholding stands instead of the rate's figure, the contribution whenever the rate's
    // figure to the cent is not the one stored, so the document reads back as it was saved.
    std::optional<Currency> contributo;
    std::optional<Currency> ritenuta;
    // The fund's and the withholding's kinds (the electronic invoice's TC.. and RT.. codes):
    // nothing the totals use, kept with the rates a document is made with.
    QString tipo_cassa, tipo_ritenuta;
};

// The refusal of a fund rate no document may use ("impossibile trovare la percentuale cassa" for
// a negative one); empty when the rates may be used.
QString controllo_cassa(const Cassa &c);

struct ParametriTotali
{
    int segno = 1;                    // the document type's segno
    double sconto_ulteriore = 0;      // further discount, percent (business documents)
    bool scissione_pagamenti = false; // split payment: the amount due is the taxable amount alone
    std::optional<Cassa> cassa;       // professional documents
};

// One VAT rate of the summary, in the document's sign.
struct RiepilogoAliquota
{
    double aliquota = 0;       // percent
    Currency imponibile_righe; // the rate's line nets before the further discount (policy 1)
    Currency imponibile;       // to the cent: the rates add up to Totali::imponibile
    Currency imposta;          // to the cent: the rates add up to Totali::iva
    bool con_cassa = false;    // the professional contribution is part of this rate
};

// Every figure in the document's sign (a credit note's are negative); cents unless said.
struct Totali
{
    Currency netto_righe;      // sign x the line nets, ten-thousandths (policy 2)
    Currency imponibile;       // taxable amount (with the contribution for a professional)
    Currency iva;              // VAT (with the contribution's VAT)
    Currency totale;           // imponibile + iva: the business editor's "Totale generale"
    Currency sconto_ulteriore; // what the further discount took off the taxable amount
    Currency compenso;         // a professional's net fee
    Currency contributo_cassa;
    Currency iva_cassa;
    Currency ritenuta;
    Currency da_pagare;                 // what is due: totale_fattura and the electronic invoice's payment
    QList<RiepilogoAliquota> riepilogo; // by rate, in the order the lines bring them
};

// The totals of a document's lines. nullopt, with an "Errore: ..." in `errore`, when a line or a
// total is beyond IMPORTO_MASSIMO.
std::optional<Totali> calcola_totali(const QList<RigaImporto> &righe, const ParametriTotali &parametri,
                                     QString *errore = nullptr);

// ---- the VAT chargeability ----

// What a document states of its VAT, as the electronic invoice codes it: deferred ("D"),
// immediate ("I") or split payment ("S"). A business document in split payment is due its taxable
// amount alone (ParametriTotali::scissione_pagamenti).
enum class Esigibilita { Differita, Immediata, Scissione };
// The code as typed in an editor's box or stored: D, I or S whatever the case and the blanks
// around; nullopt for anything else.
std::optional<Esigibilita> leggi_esigibilita(const QString &testo);
// "D", "I" or "S", as a document stores it.
QString codice_esigibilita(Esigibilita esigibilita);

// ---- the lines as the database holds them ----

// The edit buffer rows of a key, in insertion order. A missing value counts as 0 (a line without
// discount at full price).
QList<RigaImporto> righe_buffer(const QString &id_fattura);

// ---- the boxes of the business editor ----

// Taxable and VAT "###0.00", total "###00.00".
QString testo_imponibile(const Totali &t);
QString testo_iva(const Totali &t);
QString testo_totale(const Totali &t);

// An amount box read back as currency at the cent (the form shown), nullopt when not a number:
// what a user reads there. (The save never reads a box back: it stores the engine's figures.)
std::optional<Currency> importo_casella(const QString &testo);

} // namespace documenti

// The names the windows of other folders have always used.
using documenti::importo_casella;
using documenti::testo_imponibile;
using documenti::testo_iva;
using documenti::testo_totale;
