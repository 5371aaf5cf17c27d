#pragma once
// Money: an exact fixed-point amount with four decimals (ten-thousandths of a euro), as the
// database stores it. No window formats or rounds an amount by hand: it goes through here.
#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

class Currency
{
public:
    constexpr Currency() = default;

    // From ten-thousandths, as stored in the database.
    static constexpr Currency daDb(qint64 decimillesimi) { Currency c; c.v = decimillesimi; return c; }
    // From a double: rounded to four decimals, half to even.
    static Currency daDouble(double valore);
    // From a decimal text ("1234,56", "1234.56", "-0,5"), exact; nullopt when it is not a number
    // or has more than four decimals that are not zeros.
    static std::optional<Currency> daTesto(const QString &testo);

    constexpr qint64 db() const { return v; }
    double toDouble() const { return static_cast<double>(v) / 10000.0; }

    // Rounded to `decimali` (0..4) decimals, half away from zero (2.675 gives 2.68).
    Currency arrotondato(int decimali = 2) const;
    // "1234.56": the plain decimal text with `decimali` decimals, point separator (for XML).
    QString testoPunto(int decimali = 2) const;
    // "1234,56": Italian, no thousands separator (the "###0.00" form).
    QString testoVirgola(int decimali = 2) const;

    // Multiplies by a rate or quantity, rounding the result half to even at four decimals.
    Currency per(double fattore) const;

    constexpr Currency operator+(Currency o) const { return daDb(v + o.v); }
    constexpr Currency operator-(Currency o) const { return daDb(v - o.v); }
    constexpr Currency operator-() const { return daDb(-v); }
    Currency &operator+=(Currency o) { v += o.v; return *this; }
    Currency &operator-=(Currency o) { v -= o.v; return *this; }
    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool isZero() const { return v == 0; }

private:
    qint64 v = 0;
};
