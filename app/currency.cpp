#include "app/currency.h"

#include <cmath>

namespace {

constexpr qint64 potenza10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

Currency Currency::daDouble(double valore)
{
    // Half to even at the fourth decimal, as the database engine did; the product is first taken
    // at 15 significant digits so that 0.00015 is a half and not 1.4999...
    const double scalato = QString::number(valore * 10000.0, 'g', 15).toDouble();
    return daDb(static_cast<qint64>(std::nearbyint(scalato)));
}

std::optional<Currency> Currency::daTesto(const QString &testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negativo = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    // A comma is the decimal separator and points are thousands separators; with no comma a
    // single point is taken as the decimal separator.
    if (t.contains(QLatin1Char(',')))
        t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto != t.lastIndexOf(QLatin1Char('.')))
        return std::nullopt;
    QString intera = punto < 0 ? t : t.left(punto);
    QString decimali = punto < 0 ? QString() : t.mid(punto + 1);
    if (intera.isEmpty() && decimali.isEmpty())
        return std::nullopt;
    for (QChar c : intera + decimali)
        if (!c.isDigit())
            return std::nullopt;
    while (decimali.size() > 4 && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    if (decimali.size() > 4 || intera.size() > 14)
        return std::nullopt;
    decimali = decimali.leftJustified(4, QLatin1Char('0'));
    const qint64 valore = (intera.isEmpty() ? 0 : intera.toLongLong()) * 10000 + decimali.toLongLong();
    return daDb(negativo ? -valore : valore);
}

Currency Currency::arrotondato(int decimali) const
{
    decimali = qBound(0, decimali, 4);
    const qint64 passo = potenza10(4 - decimali);
    const qint64 assoluto = v < 0 ? -v : v;
    const qint64 arrotondato = (assoluto + passo / 2) / passo * passo;
    return daDb(v < 0 ? -arrotondato : arrotondato);
}

QString Currency::testoPunto(int decimali) const
{
    decimali = qBound(0, decimali, 4);
    const Currency r = arrotondato(decimali);
    const qint64 assoluto = r.v < 0 ? -r.v : r.v;
    QString s = QString::number(assoluto / 10000);
    if (decimali > 0) {
        const qint64 frazione = (assoluto % 10000) / potenza10(4 - decimali);
        s += QLatin1Char('.') + QString::number(frazione).rightJustified(decimali, QLatin1Char('0'));
    }
    return r.v < 0 ? QLatin1Char('-') + s : s;
}

QString Currency::testoVirgola(int decimali) const
{
    return testoPunto(decimali).replace(QLatin1Char('.'), QLatin1Char(','));
}

Currency Currency::per(double fattore) const
{
    return daDouble(toDouble() * fattore);
}
