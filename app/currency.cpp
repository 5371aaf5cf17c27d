/*
 * Money is kept as a Currency, a 64-bit count of ten-thousandths, and larger or finer intermediate
 * values as a Decimale, a 128-bit integer of up to 38 digits with a count of decimal places.
 * Rounding goes through two shared rules, dividi for whole numbers and intero_esatto for doubles,
 * and intero_esatto_sql builds the same rule as SQL text; each offers half to even or half away
 * from zero. Conversions from doubles and texts report failure as an empty optional, while the
 * operators and arrotondato throw ImportoFuoriLimiti when a result leaves the range.
 */
#include "app/currency.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {

namespace {

constexpr qint64 potenza10(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// The qint64 limits widened to 128 bits, so a 128-bit result can be tested before it is narrowed.
constexpr __int128 MASSIMO = std::numeric_limits<qint64>::max();
constexpr __int128 MINIMO = std::numeric_limits<qint64>::min();

// Below this magnitude a double holds every whole number exactly and fits 64 bits.
constexpr double LIMITE_DOUBLE = 9.0e18;

bool dispari(__int128 n)
{
    return (n % 2) != 0;
}

} // namespace

// Rounds numeratore/denominatore to a whole number; empty on a zero divisor or a quotient outside
// qint64. Example: 7/2 gives q 3, remainder 1 and doppio 2, equal to the divisor; q is odd, so
// both modes give 4. By contrast 5/2 stays 2 with MetaPari and becomes 3 away from zero.
std::optional<qint64> dividi(__int128 numeratore, __int128 denominatore, Arrotondamento modo)
{
    if (denominatore == 0)
        return std::nullopt;
    // A positive divisor lets the numerator's sign alone give the direction: -7/2 gives q -3 and r
    // -1, and rounds to -4.
    if (denominatore < 0) {
        numeratore = -numeratore;
        denominatore = -denominatore;
    }
    // C++ division truncates toward zero; the remainder carries the numerator's sign.
    __int128 q = numeratore / denominatore;
    const __int128 r = numeratore % denominatore;
    const __int128 doppio = (r < 0 ? -r : r) * 2;
    const int verso = numeratore < 0 ? -1 : 1;
    if (doppio > denominatore || (doppio == denominatore && (modo == Arrotondamento::MetaLontanoDaZero || dispari(q))))
        q += verso;
    if (q > MASSIMO || q < MINIMO)
        return std::nullopt;
    return static_cast<qint64>(q);
}

std::optional<qint64> intero_esatto(double scalato, Arrotondamento modo)
{
    if (!std::isfinite(scalato) || std::fabs(scalato) >= LIMITE_DOUBLE)
        return std::nullopt;
    const double parte_intera = std::trunc(scalato);
    const double frazione = scalato - parte_intera; // exact for these magnitudes
    qint64 n = static_cast<qint64>(parte_intera);
    const bool meta = std::fabs(frazione) == 0.5;
    if (std::fabs(frazione) > 0.5 || (meta && (modo == Arrotondamento::MetaLontanoDaZero || n % 2 != 0)))
        n += frazione > 0 ? 1 : -1;
    return n;
}

// Builds an SQL expression that rounds the expression text scalato by intero_esatto's rule, so the
// database rounds as the program does; the text is pasted in once for each use. For 2.5 the CAST
// gives 2 and the fraction 0.5, and with MetaPari the even 2 gets nothing added.
QString intero_esatto_sql(const QString &scalato, Arrotondamento modo)
{
    // SQLite's CAST truncates toward zero, as std::trunc does; the fraction is then exact.
    const QString x = QLatin1Char('(') + scalato + QLatin1Char(')');
    const QString intero = QStringLiteral("CAST(") + x + QStringLiteral(" AS INTEGER)");
    const QString frazione = QLatin1Char('(') + x + QStringLiteral(" - ") + intero + QLatin1Char(')');
    const auto meta = [&](const char *mezzo) {
        const QString uguale = frazione + QStringLiteral(" = ") + QLatin1String(mezzo);
        if (modo == Arrotondamento::MetaLontanoDaZero)
            return uguale;
        return QLatin1Char('(') + uguale + QStringLiteral(" AND ") + intero + QStringLiteral(" % 2 <> 0)");
    };
    return QLatin1Char('(') + intero + QStringLiteral(" + CASE WHEN ") + frazione + QStringLiteral(" > 0.5 OR ") +
           meta("0.5") + QStringLiteral(" THEN 1 WHEN ") + frazione + QStringLiteral(" < -0.5 OR ") + meta("-0.5") +
           QStringLiteral(" THEN -1 ELSE 0 END)");
}

std::optional<Currency> Currency::daDoubleControllato(double valore, Arrotondamento modo)
{
    // The bound is taken before scaling by 10000, and intero_esatto checks the scaled value again.
    if (!std::isfinite(valore) || std::fabs(valore) >= LIMITE_DOUBLE / 10000.0)
        return std::nullopt;
    // The product first taken at 15 significant digits, as a person reads the number.
    const double scalato = QString::number(valore * 10000.0, 'g', 15).toDouble();
    const auto n = intero_esatto(scalato, modo);
    if (!n)
        return std::nullopt;
    return daDb(*n);
}

Currency Currency::daDouble(double valore, Arrotondamento modo)
{
    const auto c = daDoubleControllato(valore, modo);
    if (!c)
        throw ImportoFuoriLimiti();
    return *c;
}

// Reads an amount with Italian or plain separators; empty on anything else. Example: "1.234,5"
// loses its point and the comma becomes the decimal point, giving 1234 and "5", then 12345000.
// "1.234" with no comma is 1.234, and "1.234.567" has two points and fails.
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
    // Only 0-9: digits of other scripts pass isDigit() but read as nothing.
    for (QChar c : intera + decimali)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    // Trailing zeros past the fourth decimal carry no value: "12.50000" keeps "5000".
    while (decimali.size() > 4 && decimali.endsWith(QLatin1Char('0')))
        decimali.chop(1);
    // Fourteen integer digits times 10000 stay below 10^18, inside qint64.
    if (decimali.size() > 4 || intera.size() > 14)
        return std::nullopt;
    decimali = decimali.leftJustified(4, QLatin1Char('0'));
    const qint64 valore = (intera.isEmpty() ? 0 : intera.toLongLong()) * 10000 + decimali.toLongLong();
    return daDb(negativo ? -valore : valore);
}

// Example: v 12345 (1.2345) at 2 decimals has passo 100; dividi gives 123, since remainder 45 is
// under half, and the result is 12300.
Currency Currency::arrotondato(int decimali, Arrotondamento modo) const
{
    decimali = qBound(0, decimali, 4);
    const qint64 passo = potenza10(4 - decimali);
    const auto n = dividi(v, passo, modo);
    const __int128 r = static_cast<__int128>(*n) * passo; // |r| <= |v| + passo/2
    if (r > MASSIMO || r < MINIMO)
        throw ImportoFuoriLimiti();
    return daDb(static_cast<qint64>(r));
}

QString Currency::testoPunto(int decimali) const
{
    decimali = qBound(0, decimali, 4);
    const Currency r = arrotondato(decimali, Arrotondamento::MetaLontanoDaZero);
    // Widened to 128 bits so the magnitude of the smallest qint64 still fits.
    const __int128 assoluto = r.v < 0 ? -static_cast<__int128>(r.v) : r.v;
    // Example: -12345 at 2 decimals rounds to -12300, so the integer part is 1, the fraction 2300
    // / 100 = 23, and the text is "-1.23".
    QString s = QString::number(static_cast<qulonglong>(assoluto / 10000));
    if (decimali > 0) {
        const qint64 frazione = static_cast<qint64>(assoluto % 10000) / potenza10(4 - decimali);
        s += QLatin1Char('.') + QString::number(frazione).rightJustified(decimali, QLatin1Char('0'));
    }
    return r.v < 0 ? QLatin1Char('-') + s : s;
}

// The percent is first rounded half to even at four decimals. Example: 22 gives p 220000; on v
// 1000000 (100 euros) the product 220000000000 divided by 1000000 is 220000, 22 euros.
std::optional<Currency> Currency::percentuale(double percento, Arrotondamento modo) const
{
    const auto p = intero_esatto(percento * 10000.0, Arrotondamento::MetaPari);
    if (!p)
        return std::nullopt;
    // ten-thousandths of a euro x ten-thousandths of a percent / (100 x 10000)
    const auto n = dividi(static_cast<__int128>(v) * *p, 1000000, modo);
    if (!n)
        return std::nullopt;
    return daDb(*n);
}

std::optional<Currency> Currency::somma(Currency a, Currency b)
{
    qint64 r = 0;
    // The overflow is detected instead of wrapped: empty when the sum leaves qint64.
    if (__builtin_add_overflow(a.v, b.v, &r))
        return std::nullopt;
    return daDb(r);
}

std::optional<Currency> Currency::differenza(Currency a, Currency b)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a.v, b.v, &r))
        return std::nullopt;
    return daDb(r);
}

Currency Currency::operator+(Currency o) const
{
    const auto r = somma(*this, o);
    if (!r)
        throw ImportoFuoriLimiti();
    return *r;
}

Currency Currency::operator-(Currency o) const
{
    const auto r = differenza(*this, o);
    if (!r)
        throw ImportoFuoriLimiti();
    return *r;
}

Currency Currency::operator-() const
{
    // The smallest qint64 has no positive counterpart.
    if (v == std::numeric_limits<qint64>::min())
        throw ImportoFuoriLimiti();
    return daDb(-v);
}

// Both raw counts share one scale, so their ratio is the ratio of the amounts; empty when b is
// zero.
std::optional<double> rapporto(Currency a, Currency b)
{
    if (b.isZero())
        return std::nullopt;
    return static_cast<double>(a.db()) / static_cast<double>(b.db());
}

// ---- Decimale ----

namespace {

// The digits a Decimale may hold: 38, the most that 128 bits always take.
constexpr __int128 MASSIMO_DECIMALE = [] {
    __int128 m = 1;
    for (int i = 0; i < 38; ++i)
        m *= 10;
    return m - 1;
}();

__int128 assoluto(__int128 n)
{
    return n < 0 ? -n : n;
}

// n x 10^k within the digits a Decimale holds; throws beyond them.
__int128 per_dieci_alla(__int128 n, int k)
{
    // Zero ends the loop at once, so any exponent on zero is accepted.
    for (; k > 0 && n != 0; --k) {
        if (assoluto(n) > MASSIMO_DECIMALE / 10)
            throw ImportoFuoriLimiti();
        n *= 10;
    }
    return n;
}

} // namespace

// The value is cifre × 10^-scala: 1.5 euros arrives as 15000 at scale 4 and is normalized to 15 at
// scale 1.
Decimale::Decimale(Currency importo)
    : cifre(importo.db())
    , scala(4)
{
    normalizza();
}

// Drops trailing zeros so each value has a single form, and zero always ends at scale 0.
void Decimale::normalizza()
{
    while (scala > 0 && cifre % 10 == 0) {
        cifre /= 10;
        --scala;
    }
    if (cifre == 0)
        scala = 0;
}

// Parses an optional minus, digits with at most one point, and an optional exponent after e or E.
// A plus sign, a second point or any other trailing character gives empty.
std::optional<Decimale> Decimale::daTesto(QStringView testo)
{
    qsizetype i = 0;
    const bool negativo = i < testo.size() && testo[i] == QLatin1Char('-');
    if (negativo)
        ++i;
    Decimale d;
    bool cifra = false, punto = false;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == QLatin1Char('.') && !punto) {
            punto = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        cifra = true;
        // Checked before multiplying, so the digits never pass 38.
        if (d.cifre > (MASSIMO_DECIMALE - 9) / 10)
            return std::nullopt;
        d.cifre = d.cifre * 10 + (c.unicode() - '0');
        if (punto)
            ++d.scala;
    }
    if (!cifra)
        return std::nullopt;
    if (i < testo.size()) {
        if (testo[i] != QLatin1Char('e') && testo[i] != QLatin1Char('E'))
            return std::nullopt;
        bool ok = false;
        const int esponente = testo.mid(i + 1).toInt(&ok);
        if (!ok || qAbs(esponente) > 10000)
            return std::nullopt;
        // Example: "2.5e-2" reads 25 at scale 1 and the exponent raises the scale to 3, giving
        // 0.025. "1.5e3" reads 15 at scale 1; one power of ten comes off the scale and two
        // multiply the digits, giving 1500 at scale 0.
        if (esponente < 0) {
            d.scala -= esponente;
        } else {
            const int via = std::min(esponente, d.scala);
            d.scala -= via;
            try {
                d.cifre = per_dieci_alla(d.cifre, esponente - via);
            } catch (const ImportoFuoriLimiti &) {
                return std::nullopt;
            }
        }
    }
    if (negativo)
        d.cifre = -d.cifre;
    d.normalizza();
    return d;
}

// std::to_chars with no format writes the shortest text that reads back as the same double, at
// times with an exponent, which daTesto accepts.
std::optional<Decimale> Decimale::daDouble(double valore)
{
    if (!std::isfinite(valore))
        return std::nullopt;
    char testo[64];
    const auto [fine, errore] = std::to_chars(testo, testo + sizeof testo, valore);
    if (errore != std::errc())
        return std::nullopt;
    return daTesto(QString::fromLatin1(testo, fine - testo));
}

Decimale Decimale::diviso_dieci_alla(int n) const
{
    Decimale d = *this;
    // A negative n is taken as 0.
    d.scala += std::max(n, 0);
    d.normalizza();
    return d;
}

Decimale Decimale::operator*(const Decimale &o) const
{
    // The check is made by division before the 128-bit product is formed.
    if (cifre != 0 && assoluto(o.cifre) > MASSIMO_DECIMALE / assoluto(cifre))
        throw ImportoFuoriLimiti();
    Decimale d;
    d.cifre = cifre * o.cifre;
    d.scala = scala + o.scala;
    d.normalizza();
    return d;
}

Decimale Decimale::operator+(const Decimale &o) const
{
    if (o.cifre == 0)
        return *this;
    if (cifre == 0)
        return o;
    // Aligning the scales: 1.5 (15 at scale 1) plus 0.25 (25 at scale 2) becomes 150 + 25 at scale
    // 2, which is 1.75.
    const int s = std::max(scala, o.scala);
    const __int128 a = per_dieci_alla(cifre, s - scala);
    const __int128 b = per_dieci_alla(o.cifre, s - o.scala);
    if ((a > 0 && b > MASSIMO_DECIMALE - a) || (a < 0 && b < -MASSIMO_DECIMALE - a))
        throw ImportoFuoriLimiti();
    Decimale d;
    d.cifre = a + b;
    d.scala = s;
    d.normalizza();
    return d;
}

Decimale Decimale::operator-() const
{
    // Negation adds no trailing zero, so the form stays normalized.
    Decimale d = *this;
    d.cifre = -d.cifre;
    return d;
}

// Example: 1.2345 (12345 at scale 4) at 2 decimals has via 2, and dividi by 100 gives 123, times
// 10^2 is 12300. 1.5 (15 at scale 1) has via -1, so it becomes 150 and then 15000.
Currency Decimale::importo(Arrotondamento modo, int decimali) const
{
    decimali = qBound(0, decimali, 4);
    // The number in units of the last decimal kept, rounded once, then back in ten-thousandths.
    const int via = scala - decimali;
    __int128 n = 0;
    if (via <= 0) {
        n = per_dieci_alla(cifre, -via);
    } else if (via > 38) {
        // Past 38 places below the last decimal kept the number is under a tenth of one: 0.
        n = 0;
    } else {
        __int128 divisore = 1;
        for (int i = 0; i < via; ++i)
            divisore *= 10;
        const auto q = dividi(cifre, divisore, modo);
        if (!q)
            throw ImportoFuoriLimiti();
        n = *q;
    }
    n = per_dieci_alla(n, 4 - decimali);
    if (n > MASSIMO || n < MINIMO)
        throw ImportoFuoriLimiti();
    return Currency::daDb(static_cast<qint64>(n));
}

QString Decimale::testoPunto() const
{
    QString cifre_testo;
    // The loop runs at least once, so zero writes "0".
    for (__int128 n = assoluto(cifre); n != 0 || cifre_testo.isEmpty(); n /= 10)
        cifre_testo.prepend(QLatin1Char(char('0' + int(n % 10))));
    if (scala > 0) {
        // Example: 5 at scale 3 is padded to "0005" and becomes "0.005".
        cifre_testo = cifre_testo.rightJustified(scala + 1, QLatin1Char('0'));
        cifre_testo.insert(cifre_testo.size() - scala, QLatin1Char('.'));
    }
    return cifre < 0 ? QLatin1Char('-') + cifre_testo : cifre_testo;
}

} // namespace app
