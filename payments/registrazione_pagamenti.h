#pragma once
// Entering and deleting the payments of a document. A stored payment is never changed: a wrong
// one is deleted and entered again. These return the message to show instead of showing it, so
// that the windows and the tests see the same answers.
#include "app/lettura.h"
#include "db/query.h"
#include "payments/stato_pagamento.h"

#include <QDate>
#include <QString>
#include <optional>

namespace payments {

// The amount typed in the panel, exact to the cent as written (not a binary approximation);
// nullopt when it is not a number. `centesimi_ok` is false when it has more than two decimals.
struct ImportoDigitato
{
    Currency valore;
    bool centesimi_ok = true;
};
std::optional<ImportoDigitato> importo_digitato(const QString &testo);

// The payment panel as typed: its two typed boxes read once (the amount by importo_digitato, the
// date by leggi_data), the other texts as they stand.
struct DatiPagamento
{
    Letto<ImportoDigitato> importo; // Text1
    Letto<QDate> data;              // Text2, dd/mm/yyyy
    QString istituto;               // Text3
    QString modalita;               // the text of the kind combo, stored as it stands
    qint64 id_modalita = -1;        // the kind row last chosen; -1 = none since the last reset
    QString numero_cro;             // Text5
    QString numero_bollettino;      // Text6
};

// The checks of the panel in their order; the message of the first that fails, nullopt when the
// panel holds a valid payment.
std::optional<QString> controllo_pagamento(Verso direzione, const DatiPagamento &dati);

// Whether `importo` would take the payments of a document past its total (equal passes). On a
// negative total (a credit note) every positive amount is excessive too, and so is a refund
// larger than the note, as an over-payment of an invoice is.
bool pagamento_eccessivo(Currency totale, std::optional<Currency> pagato, Currency importo);

// Whether the payments recorded on a document (`pagato`; nullopt: none) stand beyond a total of
// `totale`, as their sum entered as one payment on that total would be refused: a save that would
// give a paid document such a total is refused (the document's save checks).
bool pagamenti_oltre_il_totale(Currency totale, std::optional<Currency> pagato);

// Stores the panel as a new payment of document `id_numero`: no document chosen, the panel
// checks, a document that no longer exists and an over-payment are refused with their message.
// The read of what is paid and the insert are one transaction, so a payment stored meanwhile by
// another copy of the program is counted. The outcome's id is the stored row's.
dati::Esito inserisci_pagamento(Verso direzione, qint64 id_numero, const DatiPagamento &dati);

// Deletes payment `id_pagamento`.
dati::Esito elimina_pagamento(Verso direzione, qint64 id_pagamento);

} // namespace payments
