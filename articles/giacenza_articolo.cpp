#include "articles/giacenza_articolo.h"

#include "app/nucleo.h"
#include "warehouse/giacenze_tenute.h"

std::optional<qint64> calcola_giacenza(qint64 id_articolo)
{
    // Read from the stock kept up to date, where incoming and outgoing lines are summed apart
    // (two equal sums both count) and exactly, so 3.3 - 1.3 is 2, not 1.999...
    return warehouse::giacenza_intera(id_articolo);
}

GiacenzaMostrata giacenza_mostrata(qint64 id_articolo, EditoreGiacenza editore)
{
    GiacenzaMostrata g;
    g.editore = editore;
    try {
        g.movimenta =
            valore_singolo(QStringLiteral("select mov_magazzino from articoli where id_articolo = ?"), {id_articolo})
                .toInt() == 1;
        if (g.movimenta)
            g.giacenza = calcola_giacenza(id_articolo);
    } catch (const dati::ErroreLettura &e) {
        g.giacenza.reset();
        g.errore = e.messaggio();
    }
    return g;
}

QString GiacenzaMostrata::testo() const
{
    if (!errore.isEmpty())
        return QString();
    if (!movimenta)
        return editore == EditoreGiacenza::Entrata ? QStringLiteral("0") : QString();
    return giacenza ? QString::number(*giacenza) : QString();
}

MagazzinoPredefinito magazzino_predefinito()
{
    // Highest priority first; among equal priorities the oldest deposit, so the choice is stable.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_magazzino, nome from magazzini order by priorita desc, id_magazzino limit 1"));
    if (!q.next())
        return {0, QStringLiteral("Non Presente")};
    return {q.value(0).toLongLong(), testo(q.value(1))};
}
