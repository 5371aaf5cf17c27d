#include "articles/giacenza.h"

#include "app/modulo.h"

#include <QSqlQuery>
#include <cmath>
#include <limits>

qint64 calcola_giacenza(qint64 id_articolo)
{
    // One aggregate over both directions: outgoing lines subtract, incoming lines add, only on
    // document types that move stock and only for stock-managed articles. UNION ALL keeps an
    // outgoing total and an incoming total that happen to be equal.
    QSqlQuery q = esegui(QStringLiteral(
                             "select sum(giacenza) as giac from ("
                             " select sum(elementi_fatturati.quantita * -1) as giacenza"
                             " from articoli"
                             " join elementi_fatturati on elementi_fatturati.id_articolo = articoli.id_articolo"
                             " join fatture_uscita on fatture_uscita.id_fattura = elementi_fatturati.id_fattura"
                             " join tipologie_documenti on tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                             " where tipologie_documenti.magazzino = 1 and articoli.mov_magazzino = 1"
                             " and articoli.id_articolo = ?"
                             " union all"
                             " select sum(elementi_fatturati.quantita) as giacenza"
                             " from articoli"
                             " join elementi_fatturati on elementi_fatturati.id_articolo = articoli.id_articolo"
                             " join fatture_entrata on fatture_entrata.id_fattura = elementi_fatturati.id_fattura"
                             " join tipologie_documenti on tipologie_documenti.tipo = fatture_entrata.tipologia_fattura"
                             " where tipologie_documenti.magazzino = 1 and articoli.mov_magazzino = 1"
                             " and articoli.id_articolo = ?)"),
                         {id_articolo, id_articolo});
    if (!q.next() || q.value(0).isNull())
        return 0;
    // The total is first taken at 15 significant digits, as a number shown to the user would be
    // (3.3 - 1.3 is 2, not 1.999...), then its fraction is cut toward zero.
    const double totale = QString::number(q.value(0).toDouble(), 'g', 15).toDouble();
    const double intero = std::trunc(totale);
    if (!std::isfinite(intero))
        return 0;
    constexpr double limite = static_cast<double>(std::numeric_limits<qint64>::max());
    if (intero >= limite)
        return std::numeric_limits<qint64>::max();
    if (intero <= -limite)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(intero);
}

MagazzinoPredefinito magazzino_predefinito()
{
    // Highest priority first; among equal priorities the oldest deposit, so the choice is stable.
    QSqlQuery q = esegui(QStringLiteral(
        "select id_magazzino, nome from magazzini order by priorita desc, id_magazzino limit 1"));
    if (!q.next())
        return {0, QStringLiteral("Non Presente")};
    return {q.value(0).toLongLong(), testo(q.value(1))};
}
