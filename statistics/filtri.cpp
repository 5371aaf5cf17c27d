/*
 * Helpers the statistics queries share: reading the period and year boxes, binding the period
 * bounds, and writing amounts as euro text.
 */
#include "statistics/filtri.h"

#include "app/italiano.h"

#include <QRegularExpression>

namespace statistics {

Intervallo intervallo(const QString &dal, const QString &al)
{
    Intervallo p;
    // Each box is read on its own. A valid "dal" with an unreadable "al" bounds only the start.
    if (const auto d = leggi_data(dal))
        p.dal = *d;
    if (const auto a = leggi_data(al))
        p.al = *a;
    return p;
}

std::optional<int> leggi_anno(const QString &testo)
{
    // " 2024 " gives 2024; "24", "20245" or "2024a" give nullopt.
    static const QRegularExpression anno(QStringLiteral("^\\s*(\\d{4})\\s*$"));
    const auto m = anno.match(testo);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

QString errore_anno()
{
    return QStringLiteral("Errore: Selezionare un anno di riferimento.");
}

void aggiungi_intervallo(Query &q, const QString &colonna, const Intervallo &p)
{
    // A missing side goes as an empty text; a present one goes as its ISO date.
    q.periodo(colonna, p.dal ? data_iso(*p.dal) : QString(), p.al ? data_iso(*p.al) : QString());
}

QString testo_euro(Currency importo)
{
    return QStringLiteral("€ ") + formato_importo_migliaia(importo);
}

QString testo_euro(const Decimale &importo)
{
    return QStringLiteral("€ ") + formato_importo_migliaia(importo);
}

} // namespace statistics
