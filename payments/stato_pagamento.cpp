/*
 * Works out a document's payment state from its stored total and the sum of its payment rows. The
 * direction picks the payment table, somma_pagata sums its rows, and stato_partita sorts the two
 * amounts into a state. testo_stato_partita turns that state into list text, and
 * condizione_stato_sql writes the same rule as an SQL filter.
 */
#include "payments/stato_pagamento.h"

#include "app/italiano.h"
#include "app/nucleo.h"

namespace payments {

QString tabella_documenti(Verso direzione)
{
    return direzione == Verso::uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
}

QString tabella_pagamenti(Verso direzione)
{
    return direzione == Verso::uscita ? QStringLiteral("pagamenti") : QStringLiteral("pagamenti_entrata");
}

std::optional<Currency> somma_pagata(Verso direzione, qint64 id_numero)
{
    // The table name comes from the direction, never from input.
    const QVariant somma =
        valore_singolo(QStringLiteral("select sum(importo_pagato) from %1 where id_numero_fattura_pagata = ?")
                           .arg(tabella_pagamenti(direzione)),
                       {id_numero});
    // sum() over no matching rows gives Null, which is what tells "no payment row" apart from
    // payments that add up to zero.
    if (somma.isNull())
        return std::nullopt;
    return Currency::daDb(somma.toLongLong());
}

StatoPartita stato_partita(std::optional<Currency> totale, std::optional<Currency> pagato)
{
    // Without a total the state is nessuna, whatever has been paid.
    if (!totale)
        return StatoPartita::nessuna;
    // A missing payment sum counts as zero for this first test: total 1000 with no payment row is
    // aperta.
    const Currency p = pagato.value_or(Currency());
    if (*totale != p && !totale->isZero())
        return StatoPartita::aperta;
    // Reached when the payments equal the total or the total is zero; total 0 with payments 0 is
    // chiusa, but total 0 with no row, or with payments of 50, is nessuna.
    if (pagato && *pagato == *totale)
        return StatoPartita::chiusa;
    return StatoPartita::nessuna;
}

QString testo_stato_partita(std::optional<Currency> totale, std::optional<Currency> pagato)
{
    switch (stato_partita(totale, pagato)) {
    case StatoPartita::chiusa:
        return QStringLiteral(" SALDO");
    case StatoPartita::aperta:
        // Only an open document with a positive sum paid shows the remainder: total 1000 and paid
        // 280 give " ACCONTO (rimanenza  720)". An open one with nothing paid shows empty text.
        if (pagato && *pagato > Currency())
            return QStringLiteral(" ACCONTO (rimanenza  ") + numero_testo(*totale - *pagato) + QLatin1Char(')');
        return QString();
    case StatoPartita::nessuna:
        break;
    }
    return QString();
}

QString condizione_stato_sql(StatoPartita stato, const QString &totale, const QString &pagato)
{
    switch (stato) {
    case StatoPartita::aperta:
        // Each %1 is replaced by the whole total expression, three times over; coalesce counts a
        // missing payment sum as 0, as stato_partita does.
        return QStringLiteral("(%1 IS NOT NULL AND %1 <> coalesce(%2, 0) AND %1 <> 0)").arg(totale, pagato);
    case StatoPartita::chiusa:
        return QStringLiteral("(%2 IS NOT NULL AND %2 = %1)").arg(totale, pagato);
    case StatoPartita::nessuna:
        break;
    }
    // A condition that is never true, so asking for nessuna selects no rows.
    return QStringLiteral("0");
}

} // namespace payments
