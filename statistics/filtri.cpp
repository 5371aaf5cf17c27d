#include "statistics/filtri.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace statistics {

Intervallo intervallo(const QString &dal, const QString &al)
{
    Intervallo p;
    if (const auto d = leggi_data(dal))
        p.dal = *d;
    if (const auto a = leggi_data(al))
        p.al = *a;
    return p;
}

std::optional<int> leggi_anno(const QString &testo)
{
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

bool imposta_trimestre(const QComboBox *trimestre, const QComboBox *anno, QLineEdit *dal, QLineEdit *al)
{
    const std::optional<int> a = leggi_anno(anno->currentText());
    if (!a)
        return false;
    const std::optional<Periodo> p = periodo_trimestre(trimestre->currentText(), QString::number(*a));
    if (!p)
        return false;
    dal->setText(p->dal);
    al->setText(p->al);
    return true;
}

void carica_trimestri_anni(QComboBox *trimestre, QComboBox *anno)
{
    for (int q = 1; q <= 4; ++q)
        trimestre->addItem(QString::number(q));
    for (int a = 2001; a <= 2050; ++a)
        anno->addItem(QString::number(a));
    trimestre->setCurrentIndex(-1);
    anno->setCurrentIndex(-1);
}

void aggiungi_intervallo(Query &q, const QString &colonna, const Intervallo &p)
{
    q.periodo(colonna, p.dal ? data_iso(*p.dal) : QString(), p.al ? data_iso(*p.al) : QString());
}

QString testo_euro(double importo)
{
    return QStringLiteral("€ ") + formato_importo_migliaia(importo);
}

} // namespace statistics
