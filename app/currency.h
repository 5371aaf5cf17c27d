#pragma once
// Money: an exact fixed-point amount with four decimals (ten-thousandths of a euro), as the
// database stores it. No window formats or rounds an amount by hand: it goes through here.
//
// Every rounding says how it rounds (Arrotondamento): half to even where the database engine of
// the original program did (turning a computed value into currency), half away from zero for
// what a person reads (amounts shown and stored to the cent). Arithmetic never wraps: a result
// that a 64-bit count of ten-thousandths cannot hold throws ImportoFuoriLimiti, and the checked
// forms (somma, differenza, ...) give nullopt instead, for code that validates what it is handed.
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <stdexcept>

namespace app {

enum class Arrotondamento {
    MetaPari,         // half to even: 0.00005 -> 0.0000, 0.00015 -> 0.0002
    MetaLontanoDaZero // half away from zero: 2.675 -> 2.68, -0.005 -> -0.01
};

// An amount beyond what Currency can hold.
class ImportoFuoriLimiti : public std::overflow_error
{
public:
    ImportoFuoriLimiti()
        : std::overflow_error("importo fuori dai limiti")
    {}
};

// numeratore / denominatore rounded to a whole number by `modo`; nullopt when the quotient does
// not fit 64 bits or the denominator is 0. The exact step of every computation on money.
std::optional<qint64> dividi(__int128 numeratore, __int128 denominatore, Arrotondamento modo);

// A double already scaled to the unit wanted (amount x 10000, rate x 10000...) rounded to a whole
// number by `modo`, taking the double exactly as it is (a tie only when its fraction is exactly
// one half). nullopt for a value that is not finite or does not fit 64 bits. This is the rounding
// the SQL views repeat, so C++ and SQL agree to the unit.
std::optional<qint64> intero_esatto(double scalato, Arrotondamento modo);
// The same rounding as an SQL expression over `scalato` (an SQL expression giving a real), for
// queries that must agree with intero_esatto to the unit. NULL stays NULL.
QString intero_esatto_sql(const QString &scalato, Arrotondamento modo);

class Currency
{
public:
    constexpr Currency() = default;

    // From ten-thousandths, as stored in the database.
    static constexpr Currency daDb(qint64 decimillesimi)
    {
        Currency c;
        c.v = decimillesimi;
        return c;
    }
    // From a double: rounded to four decimals by `modo`, the product first taken at 15
    // significant digits so that 0.00015 is a half and not 1.4999... Throws ImportoFuoriLimiti
    // for a value beyond the range (or not a number).
    static Currency daDouble(double valore, Arrotondamento modo);
    static std::optional<Currency> daDoubleControllato(double valore, Arrotondamento modo);
    // From a decimal text ("1234,56", "1234.56", "-0,5") of the digits 0-9, exact; nullopt when it
    // is not such a number or has more than four decimals that are not zeros.
    static std::optional<Currency> daTesto(const QString &testo);

    constexpr qint64 db() const { return v; }
    // The amount as a real number, only for what is no money: a bar's height on a chart. Money is
    // never added, compared or shown through it.
    double toDouble() const { return static_cast<double>(v) / 10000.0; }

    // Rounded to `decimali` (0..4) decimals by `modo`.
    Currency arrotondato(int decimali, Arrotondamento modo) const;
    // "1234.56": the plain decimal text with `decimali` decimals, point separator, for files
    // (XML), rounded half away from zero. What a person reads goes through app/italiano.h.
    QString testoPunto(int decimali) const;

    // This amount times `percento` / 100, exactly, rounded to four decimals by `modo`; the percent
    // is first taken to four decimals half to even (22, 5.5 and 10.25 stay as they are).
    std::optional<Currency> percentuale(double percento, Arrotondamento modo) const;

    // Checked arithmetic: nullopt instead of wrapping.
    static std::optional<Currency> somma(Currency a, Currency b);
    static std::optional<Currency> differenza(Currency a, Currency b);

    // Throwing arithmetic: ImportoFuoriLimiti instead of wrapping.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return v == 0; }
    constexpr Currency assoluto() const { return v < 0 ? daDb(-v) : *this; }

private:
    qint64 v = 0;
};

// An exact decimal number, cifre / 10^scala, for a product that keeps every decimal it has (a
// commission is a stored percent times an amount, with all the decimals the two give) where
// Currency's four are too few. Held without trailing zeros, so equal numbers compare equal.
// Arithmetic never rounds and never wraps: a result beyond 38 digits throws ImportoFuoriLimiti.
class Decimale
{
public:
    constexpr Decimale() = default;
    explicit Decimale(Currency importo);
    // "-12.345", "152.4076665", "1.5e-7": an optional minus, digits with at most one point, and
    // an optional exponent; nullopt for anything else.
    static std::optional<Decimale> daTesto(QStringView testo);
    // A double as the decimal its shortest round-trip text says: 12.345 is 12345 / 10^3, not the
    // binary value just below it. nullopt for a value that is not finite.
    static std::optional<Decimale> daDouble(double valore);

    // This number divided by 10^n (n >= 0), exactly.
    Decimale diviso_dieci_alla(int n) const;
    Decimale operator*(const Decimale &o) const;
    Decimale operator+(const Decimale &o) const;
    Decimale operator-(const Decimale &o) const { return *this + -o; }
    Decimale operator-() const;
    Decimale &operator+=(const Decimale &o) { return *this = *this + o; }
    Decimale &operator-=(const Decimale &o) { return *this = *this - o; }
    bool operator==(const Decimale &) const = default;

    // Rounded to `decimali` (0..4) decimals by `modo`, straight from every digit it has (never
    // first to ten-thousandths and then again); throws ImportoFuoriLimiti beyond what Currency holds.
    Currency importo(Arrotondamento modo, int decimali = 4) const;
    // Every digit it has with a point, no trailing zeros: "152.4076665", "-0.5", "0". For SQL and
    // files; what a person reads goes through numero_testo (app/italiano.h).
    QString testoPunto() const;

private:
    void normalizza();
    __int128 cifre = 0;
    int scala = 0;
};

// a / b as a real number: a rate of two amounts (a margin's percent, a markup), never an amount.
// The two counts of ten-thousandths are divided once. nullopt when b is 0.
std::optional<double> rapporto(Currency a, Currency b);

// A stored money column (ten-thousandths) as read from a query; nullopt for Null (no value, or
// a sum over no rows).
inline std::optional<Currency> importo_db(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Currency::daDb(v.toLongLong());
}

// The largest amount a user may enter (a price, a line, a payment, an entry): 999.999.999,99.
// Sums of very many such amounts still fit exact money.
inline constexpr Currency IMPORTO_MASSIMO = Currency::daDb(9'999'999'999'900);

} // namespace app

using app::Arrotondamento;
using app::Currency;
using app::Decimale;
