/*
 * Reads the rankings of parties by the taxable sum of their class-1 documents (mov_cassa = 1) and
 * formats a ranking row. Customers come from the outgoing documents, grouped by party and by the
 * name stored on each document. Suppliers come from the incoming documents, grouped by party and
 * joined to clienti for their current name.
 */
#include "statistics/classifiche.h"

#include "app/italiano.h"
#include "app/nucleo.h"

namespace statistics {

namespace {

// Column 0 is the stored sum, converted by Currency::daDb; column 1 is the name. Rows keep the
// order the query returns.
QList<RigaClassifica> leggi(const QString &sql)
{
    QList<RigaClassifica> righe;
    dati::Istruzione q = esegui(sql);
    while (q.next())
        righe.append({Currency::daDb(q.value(0).toLongLong()), testo(q.value(1))});
    return righe;
}

} // namespace

// A customer whose documents carry two names gives two rows. Equal totals are ordered by party id,
// then name, both descending, so the order is the same on every run.
QList<RigaClassifica> classifica_clienti()
{
    // The stored sums are exact ten-thousandths, shown as they are.
    return leggi(QStringLiteral("select sum(f.totale_imponibile) as tot, f.ragione_sociale_dest from clienti c "
                                "join fatture_uscita f on f.cliente = c.id_cliente "
                                "join tipologie_documenti td on td.tipo = f.tipologia_fattura "
                                "where td.mov_cassa = 1 group by c.id_cliente, f.ragione_sociale_dest "
                                "order by tot desc, c.id_cliente desc, f.ragione_sociale_dest desc"));
}

// Suppliers with no class-1 document are absent. The inner join also drops a sum whose party is no
// longer in clienti.
QList<RigaClassifica> classifica_fornitori()
{
    // One query: the current name comes with the sum instead of a look-up per supplier.
    return leggi(
        QStringLiteral("select s.tot, c.ragione_sociale from (select f.cliente, sum(f.totale_imponibile) as tot "
                       "from fatture_entrata f join tipologie_documenti td on td.tipo = f.tipologia_fattura "
                       "where td.mov_cassa = 1 group by f.cliente) s join clienti c on c.id_cliente = s.cliente "
                       "order by s.tot desc, c.id_cliente desc"));
}

QString riga_classifica(const RigaClassifica &riga)
{
    return colonna(formato_importo_migliaia(riga.totale), 15) + QLatin1Char(' ') + colonna(riga.nome.toUpper(), 30);
}

} // namespace statistics
