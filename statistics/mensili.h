#pragma once
// The monthly taxable totals of one year (invoice class only) behind the monthly lists, the
// chart and its print, which reads the work table appo_mensili.
#include "app/currency.h"
#include "app/query_sql.h"
#include "app/righe_di_lavoro.h"
#include "db/query.h"
#include "statistics/statistiche_tipologie.h"

#include <QList>
#include <QString>

namespace statistics {

struct Mese
{
    int mese = 0;    // 1 to 12
    Currency totale; // the month's taxable sum, signed as stored
};

// The months of the year that have documents, in month order.
QList<Mese> totali_mensili(Lato lato, int anno);
Currency totale_anno(const QList<Mese> &mesi);

// "Gennaio" ... "Dicembre".
QString nome_mese(int mese);
// The list row: the year (5), " ", the month's name (15), five blanks, the sum as plain text (20).
QString riga_mese(int anno, const Mese &m);

// The chart's scale: the largest monthly sum of either side, and at least 1.
Currency massimo_mensile(const QList<Mese> &vendite, const QList<Mese> &acquisti);
// A bar's length in twips: the largest month is 10000, a month of half that sum 5000. A month
// whose sum is not above 0 has no bar (0).
double larghezza_barra(Currency totale, Currency massimo);

// Replaces the rows of `sessione` in appo_mensili with the year's months, purchases first: one
// row for each month of each side that the window lists, so that the print's rows and totals are
// the window's (a month whose sum is not above 0 draws no bar there either). The rows of other
// running copies are not touched. One transaction: when it cannot be written the table is left
// as it was.
dati::Esito ricostruisci_appo_mensili(const QString &sessione, int anno, const QList<Mese> &vendite,
                                      const QList<Mese> &acquisti);

// The chart print's query over the rows of `sessione`: one row a month with both sides, their
// bars scaled to the largest month of either side (a full bar at 10000, as the window draws).
// The rows of `sessione` in appo_mensili: what stands of them (app::RigheDiLavoro::stato) is the
// one answer for the print.
app::RigheDiLavoro righe_mensili(const QString &sessione);
app::QuerySql query_grafico_mensili(const QString &sessione);

} // namespace statistics
