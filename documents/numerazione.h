#pragma once
// Numbering of the outgoing documents and the ordered save checks of the document core.
#include "documents/documento.h"

#include <QList>
#include <QString>
#include <optional>

namespace documenti {

// The proposed number of series `numerazione` in year `anno`: 1 + the highest number among the
// series' documents dated on the latest date the series has in that year; 1 when it has none.
qint64 dammi_prossimo_numero(int numerazione, int anno);

// A pair of consecutive documents of a series whose numbers do not follow each other by 1.
struct Discontinuita
{
    qint64 precedente = 0;
    qint64 successivo = 0;
    int anno = 0;
};
// The pairs of the documents whose type currently has series `numerazione`, dated in `anno`,
// in number order (the first document is never reported).
QList<Discontinuita> discontinuita_numerazione(int numerazione, int anno);
QString messaggio_discontinuita(const Discontinuita &d);
// The warnings of the gap scan of "Genera ", one per pair.
QStringList avvisi_discontinuita(int numerazione, int anno);

// Who asks for the order number that goes with the tender codes (CIG, CUP).
enum class RichiestaOrdine {
    // The save, by the document's kind: a business document's CIG or CUP, a professional's CIG
    // only (its CUP alone is saved).
    Salvataggio,
    // The electronic invoice, for every kind: its schema carries a CUP or a CIG only inside an
    // order reference, whose number is mandatory, and a code left out is lost without a word.
    FatturaElettronica,
};
// True when the document's tender codes ask `chi` for an order number and it has none (blanks
// are none).
bool manca_numero_ordine(const Documento &d, RichiestaOrdine chi);

// The order reference as the electronic invoice carries it (IdDocumento, CodiceCIG, CodiceCUP of
// DatiOrdineAcquisto): the public body matches its order and its tender by these codes, so they
// go exactly as the document holds them, blanks around left out, or not at all. The file takes
// Basic Latin only (no control character, no letter with marks, no euro or degree sign), at most
// 20 characters in the order number and 15 in either code.
struct OrdineFatturaPA
{
    QString numero, cig, cup; // empty: no such element
    // Why the file cannot carry the document's codes, naming the box ("N. Ordine", "Cig", "Cup")
    // and what it cannot carry; empty when it can carry them all.
    QString errore;
};
OrdineFatturaPA ordine_fattura_pa(const Documento &d);

// The save checks of the outgoing documents in their fixed order: the first failure's message, and
// the year-start warning, which lets the save go on. The order number goes with the tender codes as
// manca_numero_ordine says for the save. Last, the VAT chargeability: a business document's must
// be D, I or S, a professional's D or I (a fee subject to withholding is never split payment). Run
// inside the save's transaction (salva_documento), so the numbering checks see what is stored at
// the moment the document is written.
Verifica controllo_fattura(const Documento &d);

// The checks every save makes first, in this order: a type, a key, a party (`senza_parte` is the
// message when there is none), totals the engine could compute and the save can store. The
// first failure's message; empty when they pass.
QString controlli_iniziali(const Documento &d, const char *senza_parte);

// The number box as a document number: a whole number, nullopt otherwise.
std::optional<qint64> numero_documento(const QString &testo);

} // namespace documenti

// The names the windows of other folders have always used.
using documenti::dammi_prossimo_numero;
using documenti::Discontinuita;
using documenti::discontinuita_numerazione;
using documenti::messaggio_discontinuita;
using documenti::numero_documento;
