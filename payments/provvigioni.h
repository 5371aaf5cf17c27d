#pragma once
// Agents' commissions, what they have been paid, their statement and the guard on deleting an
// agent: the rules the agents window, its print and the tests share.
#include "app/currency.h"
#include "app/query_sql.h"
#include "app/righe_di_lavoro.h"
#include "db/query.h"

#include <QString>
#include <QVariantList>
#include <optional>

namespace payments {

// The columns a document's commission is computed from, over fatture_uscita (alias f) and
// tipologie_documenti (alias t, left-joined on the document's type): the stored percent, the
// signed taxable total and the type's mov_cassa. Read in this order by compenso_documento.
extern const char *const COLONNE_COMPENSO;
// The agent's documents with their types, for COLONNE_COMPENSO: " from ... where f.agente = ?".
extern const char *const DOCUMENTI_AGENTE;

// The commission of one document from the three values of COLONNE_COMPENSO: the stored percent
// (taken as the decimal its shortest text says, 12.345 and not the binary value near it) times
// the signed taxable total / 100, with every decimal it has. Only invoices and credit notes
// (mov_cassa = 1) earn one: an order, its delivery note and the invoice made from them are one
// sale, paid once. nullopt for documents that earn none or carry no percent.
std::optional<Decimale> compenso_documento(const QVariant &percentuale, const QVariant &imponibile,
                                           const QVariant &mov_cassa);

// The sum of the commissions of the agent's documents, exact; nullopt when none earns one.
std::optional<Decimale> calcola_compensi(qint64 agente);
// The sum of the agent's payments; nullopt when it has none.
std::optional<Currency> calcola_somma_pagamenti(qint64 agente);

struct TotaliAgente
{
    Decimale compensi;   // "Totale "
    Currency gia_pagato; // "Gia' Pagato"
    Decimale da_pagare;  // "Da pagare all'agente "
};
// The three totals of an agent; a missing sum counts as 0.
TotaliAgente totali_agente(qint64 agente);

// Replaces the statement rows of `sessione` in mastro_agenti with the agent's: one row per
// commission-earning document (date, commission) and one per payment (date, amount). A row
// carries its commission with every decimal in compenso_esatto (decimal text, point separator)
// and in ten-thousandths, rounded half to even, in compenso. All or nothing.
dati::Esito crea_estratto_conto(qint64 agente, const QString &sessione);
// The session's rows of the statement: what stands of them (app::RigheDiLavoro::stato) is the one
// answer for its print.
app::RigheDiLavoro righe_estratto_conto(const QString &sessione);

// The query handed to the statement print: the session's rows of the agent joined with the
// agent, newest first, each commission with every decimal (compenso_esatto), with what is still
// due (the exact sum of the rows, as decimal text), and the values bound to it.
using QueryStampa = app::QuerySql;
QueryStampa query_estratto_conto(qint64 agente, const QString &sessione);

// Deletes the agent unless documents or payments refer to it (kept, so that none is orphaned);
// such an agent, or one that does not exist, is refused without a message.
dati::Esito elimina_agente(qint64 agente);

} // namespace payments
