#pragma once
// The stock kept up to date: the table giacenze holds, per article, deposit and direction, the
// sums of what the stored lines move (the one rule is the view v_movimenti_giacenza; the
// database's triggers keep the sums in step inside every write of a line, a header or a
// document type). Here: the check that the table was built by this program's rule, the full
// rebuild from the lines, and the readings every stock reader makes of it. No widget here.
#include "db/query.h"

#include <QString>

namespace warehouse {

// The rule giacenze is built by: the number the stamp row giacenze_regola holds when the table
// is in step with it. A new rule (a change of the view or of the table) takes a new number, so
// that the table is rebuilt once on the first start of the new program.
inline constexpr int REGOLA_GIACENZE = 3;

// giacenze keeps whole millionths of a unit: readers sum them, then divide.
inline constexpr qint64 MILIONESIMI_GIACENZE = 1000000;

// True when the stamp row names this program's rule (one small read).
bool giacenze_in_regola();

// Rebuilds giacenze from every stored line and writes the stamp, in one write transaction: all
// of it or nothing. Seconds on ten years of data: the caller shows that work is under way.
dati::Esito ricostruisci_giacenze();
// The same inside the caller's write transaction, and only when the stamp is not in step.
dati::Esito giacenze_in_regola_o_ricostruite();

// The kept rows of the stock-managed articles as the stock work table takes them: the columns
// articolo, giacenza (in units) and deposito; `un_articolo` adds the condition "articolo = ?".
QString sql_giacenze_movimentate(bool un_articolo);

// The stock on hand of a stock-managed article over every deposit (incoming minus outgoing
// quantities), a fraction cut toward zero; 0 for an article that is not stock-managed or has no
// line. Throws dati::ErroreLettura when the stock could not be read: never shown as a stock of 0.
std::optional<qint64> giacenza_intera(qint64 id_articolo);

} // namespace warehouse
