#pragma once
// Italian input and output: the one parser of typed numbers and dates, and the display formats.
// Whatever the machine's locale, the program reads and writes Italian forms.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// A typed number: decimal comma (points before it are thousands separators); with no comma a
// point is the decimal separator; blanks around are ignored. nullopt when it is not a number.
std::optional<double> leggi_numero(const QString &testo);

// A typed date, d/m/yyyy or d/m/yy (zero padding optional, two-digit years in 2000..2099),
// checked for a real day. nullopt otherwise.
std::optional<QDate> leggi_data(const QString &testo);

// dd/mm/yyyy <-> the ISO text the database stores. data_iso gives an empty text for a date that
// does not parse; data_testo gives "" for a Null or empty value.
QString data_iso(const QString &testo);
QString data_iso(const QDate &data);
QString data_testo(const QVariant &iso);
QString data_testo(const QDate &data);

// The display formats of the windows and prints. Doubles are first taken at 15 significant
// digits, so 2.675 rounds to 2.68 as a person expects.
QString formato_importo(double valore);              // "###0.00": 1234,50  -0,50
QString formato_importo_due_cifre(double valore);    // "###00.00": at least two integer digits: 05,00
QString formato_massimo_due_decimali(double valore); // "####.##": 12,5  12  0,25
// "####.##" to the letter: no digit before the comma when the integer part is 0, the comma
// always, then at most two decimals without trailing zeros: 100,  41,67  ,5  -,25
QString formato_cancelletti(double valore);
QString numero_testo(double valore); // plain number-to-text: 12,5  3  0,333333333333333
// Two decimals with the thousands grouped, as the regional settings show amounts:
// 1.200.000,00  -1.234,50  0,00
QString formato_importo_migliaia(double valore);

// Rounds to `decimali` places, a half going to the even digit (0,125 gives 0,12; 0,135 gives
// 0,14). The value is first taken at 15 significant digits, so a half written in decimal is a
// half here too.
double arrotonda_pari(double valore, int decimali = 2);
