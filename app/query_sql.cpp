/*
 * Appends a period's optional bounds to SQL text, pushing each bound's value in the same order as
 * its placeholder.
 */
#include "app/query_sql.h"

namespace app {

void aggiungi_periodo(QString &sql, QVariantList &valori, const QString &colonna, const QString &dal, const QString &al)
{
    if (!dal.isEmpty()) {
        sql += QStringLiteral(" and ") + colonna + QStringLiteral(" >= ?");
        valori << dal;
    }
    if (!al.isEmpty()) {
        sql += QStringLiteral(" and ") + colonna + QStringLiteral(" <= ?");
        valori << al;
    }
}

} // namespace app
