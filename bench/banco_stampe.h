#pragma once
// What the print benchmarks share: the data of a print read as the report engine reads it (every
// column of every row kept, row by row, for the layout) and as plain SQL reads it, each giving
// the number of rows and the sum of one money column, so that the two answers can be compared.
#include "bench/banco.h"

#include "app/modulo.h"

#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <cmath>

namespace banco {

struct DatiStampa
{
    qint64 righe = 0;
    qint64 somma = 0; // ten-thousandths
    bool operator==(const DatiStampa &) const = default;
};

// The query a print runs, read through the program's connection; `colonna` (a field name, or
// empty for none) is summed as euros.
inline DatiStampa dati_stampa(const QString &sql, const QVariantList &valori, const QString &colonna = QString())
{
    QSqlQuery q = esegui(sql, valori);
    const QSqlRecord record = q.record();
    const int colonne = record.count();
    const int importo = colonna.isEmpty() ? -1 : record.indexOf(colonna);
    QList<QVariantList> righe;
    DatiStampa d;
    while (q.next()) {
        QVariantList riga;
        riga.reserve(colonne);
        for (int c = 0; c < colonne; ++c)
            riga << q.value(c);
        if (importo >= 0)
            d.somma += std::llround(riga[importo].toDouble() * 10000);
        righe << riga;
        ++d.righe;
    }
    benchmark::DoNotOptimize(righe.size());
    return d;
}

// The same rows as plain SQL gives them; column `importo` (-1: none) holds euros, or
// ten-thousandths when `decimillesimi`.
inline DatiStampa dati_stampa_sql(Istruzione &q, int importo = -1, bool decimillesimi = false)
{
    DatiStampa d;
    while (q.riga()) {
        q.leggi_tutto();
        if (importo >= 0)
            d.somma += decimillesimi ? q.intero(importo) : std::llround(q.reale(importo) * 10000);
        ++d.righe;
    }
    return d;
}

} // namespace banco
