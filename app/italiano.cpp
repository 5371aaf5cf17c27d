#include "app/italiano.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cmath>

namespace {

// The decimal text of a double at 15 significant digits, rounded half away from zero to
// `decimali` places, with a comma.
QString arrotonda_testo(double valore, int decimali)
{
    if (!std::isfinite(valore))
        valore = 0.0;
    // 15 significant digits first, as a person reads the number, then round that decimal text.
    const QString quindici = QString::number(valore, 'g', 15);
    const double pulito = quindici.toDouble();
    const double scala = std::pow(10.0, decimali);
    // Beyond 64 bits a double has no fraction left to round.
    const double scalato = std::fabs(pulito) * scala;
    const std::optional<qint64> intero = app::intero_esatto(scalato, Arrotondamento::MetaLontanoDaZero);
    double r = (intero ? static_cast<double>(*intero) : scalato) / scala;
    // Re-read at 15 digits to drop the binary noise of the division.
    r = QString::number(r, 'g', 15).toDouble();
    QString s = QString::number(r, 'f', decimali);
    if (pulito < 0 && r != 0.0)
        s.prepend(QLatin1Char('-'));
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

std::optional<double> leggi_numero(const QString &testo)
{
    // The whole part is plain digits or groups of three after a first group that does not begin
    // with 0 ("0.500" is no Italian thousand); at least one digit somewhere.
    static const QRegularExpression forma(
        QStringLiteral("^[+-]?(?=[.,]?\\d)(\\d+|[1-9]\\d{0,2}(\\.\\d{3})+)?(,\\d*)?$"));
    QString t = testo.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Currency> leggi_importo(const QString &testo)
{
    if (!leggi_numero(testo))
        return std::nullopt;
    // The form is checked: only the thousands points go, and the comma is the decimal separator.
    QString t = testo.trimmed();
    t.remove(QLatin1Char('.'));
    const std::optional<Currency> importo = Currency::daTesto(t);
    // Beyond the largest amount a user may enter: no sum it joins could be trusted.
    if (!importo || *importo > app::IMPORTO_MASSIMO || *importo < -app::IMPORTO_MASSIMO)
        return std::nullopt;
    return importo;
}

QString suggerimento_numero(const QString &testo)
{
    // Only digits, points and commas, with a point in it, and still refused: a number written
    // with the point as the decimal separator.
    static const QRegularExpression numerico(QStringLiteral("^[+-]?[\\d.,]*\\d[\\d.,]*$"));
    const QString t = testo.trimmed();
    if (!t.contains(QLatin1Char('.')) || !numerico.match(t).hasMatch() || leggi_numero(t))
        return QString();
    return QStringLiteral("Per i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.");
}

QString errore_numero(const QString &messaggio, const QString &testo)
{
    const QString suggerimento = suggerimento_numero(testo);
    return suggerimento.isEmpty() ? messaggio : messaggio + QStringLiteral("\r\n") + suggerimento;
}

bool carica_traduzioni_qt()
{
    auto *traduttore = new QTranslator(QCoreApplication::instance());
    if (traduttore->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(traduttore))
        return true;
    delete traduttore;
    return false;
}

std::optional<QDate> leggi_data(const QString &testo)
{
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = forma.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    int anno = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        anno += 2000;
    const QDate d(anno, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QString data_iso(const QString &testo)
{
    const auto d = leggi_data(testo);
    return d ? data_iso(*d) : QString();
}

QString data_iso(const QDate &data)
{
    return data.isValid() ? data.toString(Qt::ISODate) : QString();
}

QString data_testo(const QVariant &iso)
{
    if (iso.isNull())
        return QString();
    const QDate d =
        iso.typeId() == QMetaType::QDate ? iso.toDate() : QDate::fromString(iso.toString().left(10), Qt::ISODate);
    return data_testo(d);
}

QString data_testo(const QDate &data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace {

// The other display forms, each one rule over the "###0.00" text of the amount already rounded
// to the cent: a double and a Currency reach the same texts through the same rules.
QString due_cifre_intere(QString s)
{
    const bool negativo = s.startsWith(QLatin1Char('-'));
    if (negativo)
        s.remove(0, 1);
    if (s.indexOf(QLatin1Char(',')) < 2)
        s.prepend(QLatin1Char('0'));
    return negativo ? QLatin1Char('-') + s : s;
}

QString senza_zeri_decimali(QString s)
{
    if (s.contains(QLatin1Char(','))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char(',')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString cancelletti(QString s)
{
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    const int inizio = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (s.mid(inizio).startsWith(QLatin1String("0,")))
        s.remove(inizio, 1);
    return s;
}

QString con_migliaia(QString s)
{
    const bool negativo = s.startsWith(QLatin1Char('-'));
    const qsizetype inizio = negativo ? 1 : 0;
    for (qsizetype i = s.indexOf(QLatin1Char(',')) - 3; i > inizio; i -= 3)
        s.insert(i, QLatin1Char('.'));
    return s;
}

// The amount with `decimali` decimals and the decimal comma, rounded half away from zero.
QString virgola(Currency importo, int decimali)
{
    return importo.testoPunto(decimali).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString formato_importo(double valore)
{
    return arrotonda_testo(valore, 2);
}

QString formato_cancelletti(double valore)
{
    return cancelletti(arrotonda_testo(valore, 2));
}

QString formato_importo(Currency importo)
{
    return virgola(importo, 2);
}

QString formato_importo(const Decimale &importo)
{
    return virgola(importo.importo(Arrotondamento::MetaLontanoDaZero, 2), 2);
}

QString formato_importo_migliaia(const Decimale &importo)
{
    return con_migliaia(formato_importo(importo));
}

QString formato_importo_due_cifre(Currency importo)
{
    return due_cifre_intere(virgola(importo, 2));
}

QString formato_massimo_due_decimali(Currency importo)
{
    return senza_zeri_decimali(virgola(importo, 2));
}

QString formato_cancelletti(Currency importo)
{
    return cancelletti(virgola(importo, 2));
}

QString formato_importo_migliaia(Currency importo)
{
    return con_migliaia(virgola(importo, 2));
}

QString numero_testo(Currency importo)
{
    // Its four decimals exactly, less the trailing zeros: no double between the amount and its text.
    return senza_zeri_decimali(virgola(importo, 4));
}

QString numero_testo(const std::optional<Currency> &importo)
{
    return importo ? numero_testo(*importo) : QString();
}

QString numero_testo(const Decimale &numero)
{
    return numero.testoPunto().replace(QLatin1Char('.'), QLatin1Char(','));
}

QString numero_testo(double valore)
{
    if (!std::isfinite(valore))
        return QStringLiteral("0");
    QString s = QString::number(valore, 'g', 15);
    if (s.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        s = QString::number(valore, 'f', 15);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

double arrotonda_pari(double valore, int decimali)
{
    if (!std::isfinite(valore))
        return 0.0;
    const double scala = std::pow(10.0, decimali);
    // Scaled and re-read at 15 digits, so that 0.155 * 100 is the half 15.5 it reads as.
    const double scalato = QString::number(QString::number(valore, 'g', 15).toDouble() * scala, 'g', 15).toDouble();
    // Beyond 64 bits a double has no fraction left to round.
    const std::optional<qint64> intero = app::intero_esatto(scalato, Arrotondamento::MetaPari);
    return QString::number((intero ? static_cast<double>(*intero) : scalato) / scala, 'g', 15).toDouble();
}
