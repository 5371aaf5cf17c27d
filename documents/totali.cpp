#include "documents/totali.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/documento.h"

#include <QSqlQuery>

SommeElementi somme_elementi(const QString &id_fattura)
{
    // A line whose discount is missing (copied from another document, written by an older
    // program) counts without discount instead of dropping out of the sums.
    QSqlQuery q = esegui(QStringLiteral(
                             "select sum(prezzo_unitario * quantita - (prezzo_unitario * quantita * coalesce(sconto, 0) / 100.0)),"
                             " sum((prezzo_unitario * quantita - (prezzo_unitario * quantita * coalesce(sconto, 0) / 100.0))"
                             " * aliquota_iva / 100.0)"
                             " from elementi where id_fattura = ?"),
                         {id_fattura});
    SommeElementi s;
    if (q.next()) {
        s.imponibile = q.value(0).toDouble();
        s.iva = q.value(1).toDouble();
    }
    return s;
}

std::optional<Totali> calcolo_fattura(const QString &id_fattura, int tipologia_fattura,
                                      std::optional<double> sconto_ulteriore)
{
    const auto tipologia = leggi_tipologia(tipologia_fattura);
    if (!tipologia)
        return std::nullopt;
    const SommeElementi s = somme_elementi(id_fattura);
    Totali t;
    t.imponibile = Currency::daDouble(tipologia->segno * s.imponibile);
    t.iva = Currency::daDouble(tipologia->segno * s.iva);
    if (sconto_ulteriore) {
        const double p = *sconto_ulteriore;
        t.iva = Currency::daDouble(t.iva.toDouble() - t.iva.toDouble() * p / 100.0);
        t.imponibile = Currency::daDouble(t.imponibile.toDouble() - t.imponibile.toDouble() * p / 100.0);
    }
    return t;
}

QString testo_imponibile(const Totali &t)
{
    return formato_importo(t.imponibile.arrotondato(2).toDouble());
}

QString testo_iva(const Totali &t)
{
    return formato_importo(t.iva.arrotondato(2).toDouble());
}

QString testo_totale(const Totali &t)
{
    return formato_importo_due_cifre(t.totale().toDouble());
}

std::optional<Currency> importo_casella(const QString &testo)
{
    const auto n = leggi_numero(testo);
    if (!n)
        return std::nullopt;
    return Currency::daDouble(*n).arrotondato(2);
}
