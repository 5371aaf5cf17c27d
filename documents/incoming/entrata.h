#pragma once
// The incoming documents' own rules on the shared document core: their line checks and save
// checks (order and texts of their own), the duplicate-number rule of a supplier's numbers, the
// line list and the price without VAT. Widget-free, like the core.
#include "documents/documento.h"
#include "documents/numerazione.h"

#include <QList>
#include <QString>
#include <optional>

namespace documenti {

// The line checks of the incoming editor, in its order: article, quantity, key, price, VAT rate,
// discount. `id_articolo` 0 or less means none chosen.
Verifica controllo_elementi_entrata(const CaselleRiga &caselle, const QString &id_fattura, qint64 id_articolo);

// The save checks in their fixed order; the first failure's message. Last, the party and its town
// must be readable, since the header copies them: `nuovo` (no header stored yet) and a rewrite
// say so in their own words. Run inside the save's transaction (salva_documento), so the
// duplicate search sees what is stored when the document is written.
Verifica controllo_fattura_entrata(const Documento &d, bool nuovo);

// True when another stored incoming document (key other than `escluso`) has the same party and
// number, a type of series `numerazione`, and a date in `anno`.
bool numero_entrata_esistente(qint64 id_cliente, qint64 numero, int numerazione, int anno, const QString &escluso);

// The rows of the incoming line list: two caption rows (id -1), then one per buffer line of the
// key whose article exists, with the line's net amount.
QList<RigaLista> righe_elementi_entrata(const QString &id_fattura);

// "Sc.": the price without VAT, price x 100 / (rate + 100). nullopt when the rate is -100
// (nothing to change then).
std::optional<double> prezzo_senza_iva(double prezzo, double aliquota);

} // namespace documenti
