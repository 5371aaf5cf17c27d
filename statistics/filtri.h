#pragma once
// What the statistics and report windows share around their queries: the period of the "dal"
// and "al" boxes, the year, SQL text with its bound values, the amount texts.
#include "app/currency.h"
#include "app/query_sql.h"

#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>

namespace statistics {

// The period typed in a window's two boxes. A box bounds the queries only when it holds a real
// date; an empty box or any other text adds no bound (both empty: the whole history).
struct Intervallo
{
    std::optional<QDate> dal;
    std::optional<QDate> al;
};
Intervallo intervallo(const QString &dal, const QString &al);

// A year typed or chosen in a year box: four digits, blanks around ignored. nullopt otherwise.
std::optional<int> leggi_anno(const QString &testo);
// What a year box that holds no year says.
QString errore_anno();

// An SQL statement being built: text pieces and the values bound to their "?" in order.
using Query = app::QuerySql;
// The bounds the period has on the date column `colonna` (see app::aggiungi_periodo).
void aggiungi_intervallo(Query &q, const QString &colonna, const Intervallo &p);

// "€ " and the amount with two decimals, thousands grouped: "€ 1.234,50".
QString testo_euro(Currency importo);
QString testo_euro(const Decimale &importo);

} // namespace statistics
