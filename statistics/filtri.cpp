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
    // The quarter alone decides whether anything happens; any year stands in for the check.
    if (!periodo_trimestre(trimestre->currentText(), QStringLiteral("2000")))
        return false;
    const std::optional<int> a = leggi_anno(anno->currentText());
    if (!a) {
        mostra_messaggio(errore_anno());
        return false;
    }
    const std::optional<Periodo> p = periodo_trimestre(trimestre->currentText(), QString::number(*a));
    dal->setText(p->dal);
    al->setText(p->al);
    return true;
}

QComboBox *nuova_combo(QWidget *padre, const QString &nome, bool modificabile)
{
    auto *c = new QComboBox(padre);
    c->setObjectName(nome);
    c->setEditable(modificabile);
    // Typed text picks nothing and is never added as a row.
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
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

Query &Query::periodo(const QString &colonna, const Intervallo &p)
{
    if (p.dal)
        aggiungi(QStringLiteral(" and ") + colonna + QStringLiteral(" >= ?"), data_iso(*p.dal));
    if (p.al)
        aggiungi(QStringLiteral(" and ") + colonna + QStringLiteral(" <= ?"), data_iso(*p.al));
    return *this;
}

QString testo_euro(double importo)
{
    return QStringLiteral("€ ") + formato_importo_migliaia(importo);
}

} // namespace statistics
