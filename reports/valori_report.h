#pragma once
// What the parts of the report engine share inside it: the values of the rows (sums, fields,
// filled lines) and what the layout needs of every row. Not for the windows: they use
// reports/documento_report.h.
#include "reports/documento_report.h"

#include "app/currency.h"
#include "app/italiano.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace report {

// A running sum of a column: money exactly (every digit of every row, rounded only when shown),
// other numbers as numbers.
class Somma
{
public:
    explicit Somma(Formato f = Formato::Numero)
        : formato(f)
    {}

    void aggiungi(const QVariant &v)
    {
        if (formato == Formato::Decimillesimi) {
            // Whole ten-thousandths, the common case, add up as integers.
            if (const std::optional<qint64> n = decimillesimi_interi(v))
                soldi += Currency::daDb(*n);
            else if (const std::optional<Decimale> d = importo_decimillesimi(v))
                esatti += *d;
        } else if (formato != Formato::Importo) {
            if (const auto n = valore_numerico(v))
                numero += *n;
        } else if (const std::optional<Decimale> d = importo_testo(v)) {
            esatti += *d;
        } else if (const auto n = valore_numerico(v)) {
            // A plain number in euros (a REAL price) is money once taken to the ten-thousandth.
            soldi += Currency::daDouble(*n, Arrotondamento::MetaPari);
        }
    }
    QString testo() const
    {
        if (formato != Formato::Importo && formato != Formato::Decimillesimi)
            return formatta(numero, formato);
        return esatti == Decimale() ? formato_importo(soldi) : formato_importo(Decimale(soldi) + esatti);
    }

private:
    Formato formato;
    // Whole ten-thousandths apart from the amounts with more places: adding them is the common
    // case and costs an integer sum.
    Currency soldi;
    Decimale esatti;
    double numero = 0;
};

// The value of `campo` in `riga`, whose columns are `nomi` (invalid when there is no such column).
QVariant valore(const QStringList &nomi, const QVariantList &riga, const QString &campo);
// A line with its placeholders filled from `riga` (none when there is no row). `vuota` tells
// whether the line has placeholders and all of them came out empty.
QString riempi(const RigaTesto &r, const QStringList &nomi, const QVariantList *riga, bool *vuota = nullptr);
// A summary column's value in `riga`: its field, or its expression over the row's fields.
QVariant valore_riepilogo(const ColonnaRiepilogo &c, const QStringList &nomi, const QVariantList &riga);
// Where a column's text stands in its cell.
Qt::Alignment allineamento(Allineamento a, Formato f);
// The title's lines that are not blank.
QStringList righe_titolo(const QString &titolo);
// The layout file in the application folder. A name stored in the database may differ in case
// from the shipped file, which does not matter on Windows but does here: an exact match wins,
// otherwise the first file whose name matches ignoring case.
QString trova_file(const QString &nome);

// What the layout needs of every row, gathered while the rows are read.
struct Riassunto
{
    QList<double> scale;                        // per column: the value of a bar as wide as the column
    QList<QList<QStringList>> righe_riepiloghi; // per summary: its rows' cells
    QStringList somme_totali;                   // per [totali] line: its sum, for somma(campo) lines
};

} // namespace report
