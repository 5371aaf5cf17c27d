#pragma once
// SQL text built in pieces, with the values bound to its "?" kept beside it in order. Every value
// a user typed or chose goes into `valori`, never into the text.
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace app {

// Appends the bounds of a period on the date column `colonna` (a name written in the code):
// " and <colonna> >= ?" for `dal` and " and <colonna> <= ?" for `al`, each value bound. The bounds
// are ISO dates ('YYYY-MM-DD'), so they compare as dates and an index on the column serves the
// range; an empty bound adds nothing.
void aggiungi_periodo(QString &sql, QVariantList &valori, const QString &colonna, const QString &dal,
                      const QString &al);

struct QuerySql
{
    QString sql;
    QVariantList valori;

    QuerySql &operator<<(const QString &pezzo)
    {
        sql += pezzo;
        return *this;
    }
    // A piece with its own values.
    QuerySql &operator<<(const QuerySql &pezzo)
    {
        sql += pezzo.sql;
        valori << pezzo.valori;
        return *this;
    }
    // A piece with one "?" and its value.
    QuerySql &aggiungi(const QString &pezzo, const QVariant &valore)
    {
        sql += pezzo;
        valori << valore;
        return *this;
    }
    // The period bounds of aggiungi_periodo.
    QuerySql &periodo(const QString &colonna, const QString &dal, const QString &al)
    {
        aggiungi_periodo(sql, valori, colonna, dal, al);
        return *this;
    }
};

} // namespace app
