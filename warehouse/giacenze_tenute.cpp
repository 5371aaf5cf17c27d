/*
 * Keeps the giacenze table in step with the stamp REGOLA_GIACENZE, rebuilding it from
 * v_movimenti_giacenza when the stamp differs. It also builds the query for the stock-managed rows
 * and reads one article's whole-unit stock from the sums.
 */
#include "warehouse/giacenze_tenute.h"

#include "db/transazione.h"

#include <cmath>
#include <limits>

namespace warehouse {

bool giacenze_in_regola()
{
    // max() over an empty stamp table gives null. The result is then false, so a missing stamp
    // forces a rebuild.
    const QVariant v = dati::valore_singolo(QStringLiteral("select max(versione) from giacenze_regola"));
    return v.isValid() && !v.isNull() && v.toLongLong() == REGOLA_GIACENZE;
}

dati::Esito giacenze_in_regola_o_ricostruite()
{
    if (giacenze_in_regola())
        return dati::Esito::fatto();
    // The four writes run in order and stop at the first failure, returning its error. The stamp
    // is written last, after the new sums.
    for (const auto &[sql, valori] :
         {std::pair<QString, QVariantList>{QStringLiteral("delete from giacenze"), {}},
          {QStringLiteral("insert into giacenze (articolo, deposito, direzione, righe, giacenza, netto)"
                          " select articolo, deposito, direzione, count(*), total(giacenza), total(netto)"
                          " from v_movimenti_giacenza group by articolo, deposito, direzione"),
           {}},
          {QStringLiteral("delete from giacenze_regola"), {}},
          {QStringLiteral("insert into giacenze_regola (versione) values (?)"), {REGOLA_GIACENZE}}}) {
        const dati::Esito e = dati::scrivi(sql, valori);
        if (!e)
            return e;
    }
    return dati::Esito::fatto();
}

dati::Esito ricostruisci_giacenze()
{
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // The stamp is read again inside the transaction: another running copy may have rebuilt the
    // table while this one waited to write.
    return t.concludi(giacenze_in_regola_o_ricostruite());
}

QString sql_giacenze_movimentate(bool un_articolo)
{
    // Dividing by 1000000.0 forces a division in decimals: 2500000 millionths read as 2.5 units.
    QString sql = QStringLiteral("select g.articolo, g.giacenza / %1.0 as giacenza, g.deposito"
                                 " from giacenze g cross join articoli a"
                                 " where g.righe > 0 and a.id_articolo = g.articolo and a.mov_magazzino = 1")
                      .arg(MILIONESIMI_GIACENZE);
    if (un_articolo)
        sql += QStringLiteral(" and g.articolo = ?");
    return sql;
}

std::optional<qint64> giacenza_intera(qint64 id_articolo)
{
    // total() gives a row even for an article without lines: no row is a failed reading.
    const QVariant v = dati::valore_singolo(QStringLiteral("select total(g.netto) from giacenze g cross join articoli a"
                                                           " where g.articolo = ? and a.id_articolo = g.articolo"
                                                           " and a.mov_magazzino = 1"),
                                            {id_articolo});
    // An invalid value means the query gave no row, which is read as a failure, not as 0.
    if (!v.isValid())
        return std::nullopt;
    // A whole number of millionths: cut to whole units exactly, in integers.
    const double milionesimi = v.toDouble();
    constexpr double limite = static_cast<double>(std::numeric_limits<qint64>::max());
    // A non-finite sum reads as 0. Sums beyond the qint64 range are clamped before dividing.
    if (!std::isfinite(milionesimi))
        return 0;
    if (milionesimi >= limite)
        return std::numeric_limits<qint64>::max() / MILIONESIMI_GIACENZE;
    if (milionesimi <= -limite)
        return std::numeric_limits<qint64>::min() / MILIONESIMI_GIACENZE;
    // Integer division cuts toward zero: 2500000 gives 2 and -2500000 gives -2.
    return static_cast<qint64>(milionesimi) / MILIONESIMI_GIACENZE;
}

} // namespace warehouse
