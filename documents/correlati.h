#pragma once
// The prices a line of the document being edited takes from its type's rule (proponi_prezzi):
// when an article is picked in an outgoing editor, and when a stored outgoing document (typically
// a delivery note) is taken over -- its lines into the edit buffer, and what the editor shows of
// it. No widget here: the editor puts the proposal in its boxes; the picker fills a PresaCorrelato
// and puts what comes back into the editor.
#include "db/query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace documenti {

// ---- the type's price rule ----

// What a type's proponi_prezzi says of a new line's prices: 0 none (price and VAT rate 0), 1 the
// article's, any other value (an empty one included) nothing.
enum class RegolaPrezzi { NessunPrezzo, PrezziArticolo, NessunaRegola };
// The rule of type `tipo`; nullopt when there is no such type (none chosen, or deleted).
std::optional<RegolaPrezzi> regola_prezzi(int tipo);

// What an outgoing editor (business, professional) proposes in its line editor for the article
// picked, under the rule of its type `tipo` (no type counts as NessunPrezzo) and its party
// `id_cliente`. Each box's text; nullopt: the box keeps what it holds.
struct PropostaRiga
{
    QString quantita = QStringLiteral("1");
    std::optional<QString> unita_misura, prezzo_unitario, aliquota_iva;
    // The party's agreed discount, 0 when empty; only with the article's prices and a party that
    // is in the register.
    std::optional<QString> sconto;
};
// nullopt when the article is not in the register: nothing changes then.
std::optional<PropostaRiga> proposta_riga(qint64 id_articolo, int tipo, qint64 id_cliente);

// ---- a stored document taken over ----

struct PresaCorrelato
{
    qint64 id_numero = 0;           // the stored outgoing document chosen
    QString fattura;                // the key of the document being edited
    int tipologia_destinazione = 0; // its type: one that proposes no prices gets the lines at 0
};

// The document taken over, as the editor shows it.
struct Correlato
{
    QString tipologia; // the type's name
    QString numero;
    QDate data;
    qint64 cliente = -1;
    QString note;
};

// Copies the stored lines of the chosen document into the edit buffer under the key, all or none,
// in one transaction; lines whose article was deleted are not taken over, and the copies take the
// article's current VAT rate and unit. Their prices are kept, or 0 under a type that proposes
// none (NessunPrezzo); a type that is not there keeps them. `correlato` receives the document's
// data; the outcome's righe, the lines copied. A document deleted since the list was filled, or
// without its type, is refused without a message: nothing is taken over.
dati::Esito prendi_correlato(const PresaCorrelato &presa, Correlato *correlato);

} // namespace documenti
