#pragma once
// Italian input and output: the one parser of typed numbers and dates, and the display formats.
// Whatever the machine's locale, the program reads and writes Italian forms.
#include "app/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

// A typed number in the Italian form: an optional sign, the whole part as plain digits or grouped
// by points in threes ("1.234.567"), then a comma and the decimals ("1.234,56", "12,5"); blanks
// around are ignored. nullopt when it is not such a number: a form that could be read two ways
// ("12.5", "12.50", "1,234.56") is refused, never guessed.
std::optional<double> leggi_numero(const QString &testo);

// A typed amount: the same Italian form, read exactly from its digits (never through a double).
// nullopt when it is not such a number, has more than four decimals that are not zeros, or is
// beyond IMPORTO_MASSIMO (999.999.999,99) either way; never throws, whatever was typed.
std::optional<Currency> leggi_importo(const QString &testo);

// The hint that goes with a refused number typed with a point where the comma belongs
// ("12.5"): use the comma for decimals. Empty for any other text.
QString suggerimento_numero(const QString &testo);
// A window's message for a typed text that is not a number, followed on its own line by the
// hint of suggerimento_numero when the text has one. Every message about a bad number goes
// through here, so the hint reaches the user wherever the number was typed.
QString errore_numero(const QString &messaggio, const QString &testo);

// Qt's own buttons and dialogs (Yes/No, Cancel, Print, the print and file dialogs) in Italian,
// from the translations installed with Qt. False when they are not installed: those texts then
// stay in English. Needs the application object.
bool carica_traduzioni_qt();

// A typed date, d/m/yyyy or d/m/yy (zero padding optional, two-digit years in 2000..2099),
// checked for a real day. nullopt otherwise.
std::optional<QDate> leggi_data(const QString &testo);

// dd/mm/yyyy <-> the ISO text the database stores. data_iso gives an empty text for a date that
// does not parse; data_testo gives "" for a Null or empty value.
QString data_iso(const QString &testo);
QString data_iso(const QDate &data);
QString data_testo(const QVariant &iso);
QString data_testo(const QDate &data);

// The display formats of the windows and prints, the only way an amount or a number becomes
// text for a person. Each rounds to the cent half away from zero, as a person expects.
//
// Money is a Currency (or an exact Decimale), shown from its exact value, never through a double;
// a nullopt amount shows as an empty text:
QString formato_importo(Currency importo);              // "###0.00": 1234,50  -0,50
QString formato_importo_due_cifre(Currency importo);    // "###00.00": at least two integer digits: 05,00
QString formato_massimo_due_decimali(Currency importo); // "####.##": 12,5  12  0,25
// "####.##" to the letter: no digit before the comma when the integer part is 0, the comma
// always, then at most two decimals without trailing zeros: 100,  41,67  ,5  -,25
QString formato_cancelletti(Currency importo);
// Two decimals with the thousands grouped, as the regional settings show amounts:
// 1.200.000,00  -1.234,50  0,00
QString formato_importo_migliaia(Currency importo);
// "###0.00" and its grouped form of an exact decimal (a commission, an amount less a discount's
// share, with every decimal they have), rounded to the cent straight from all its digits.
QString formato_importo(const Decimale &importo);
QString formato_importo_migliaia(const Decimale &importo);
// The plain form of an amount: all its decimals (at most four), no trailing zeros, no
// grouping: 1844,37  720  -0,0001
QString numero_testo(Currency importo);
QString numero_testo(const std::optional<Currency> &importo);
// The plain form of an exact decimal: every digit it has, no trailing zeros: 152,4076665  -0,5
QString numero_testo(const Decimale &numero);

// What the registers keep REAL (quantities, prices, rates, percents) is not money: these forms
// show such a double, first taken at 15 significant digits, so 2.675 rounds to 2.68 as written.
QString numero_testo(double valore);        // plain number-to-text: 12,5  3  0,333333333333333
QString formato_importo(double valore);     // "###0.00" of a price
QString formato_cancelletti(double valore); // "####.##" of a price, as above

// Rounds to `decimali` places, a half going to the even digit (0,125 gives 0,12; 0,135 gives
// 0,14). The value is first taken at 15 significant digits, so a half written in decimal is a
// half here too.
double arrotonda_pari(double valore, int decimali = 2);
