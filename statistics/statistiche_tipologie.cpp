#include "statistics/statistiche_tipologie.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/righe.h"
#include "documents/totali.h"

namespace statistics {

namespace {

QString tabella(Lato lato)
{
    return lato == Lato::Vendite ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
}

// The documents of the class, then their lines. Over the whole history SQLite would rather walk
// every stored line and look its header up; walking the class's headers (by type, and by date for
// a period) and their lines is the quicker way on ten years of data, so the order is fixed.
QString documenti_e_righe(Lato lato)
{
    return QStringLiteral(" v_tipologie_documenti td cross join ") + tabella(lato) +
           QStringLiteral(" f on f.tipologia_fattura = td.tipo"
                          " cross join v_elementi_fatturati e on e.id_fattura = f.id_fattura");
}

// The same lines, walked from the parties: each party's documents through the index on the party,
// then their types and lines. A print that groups by party gets its rows in party order straight
// away, SQLite sorting only each party's lines, so the first rows come at once instead of after
// every line of the selection has been read and sorted. Over a short period the class's
// documents by date stay the quicker way in.
QString parti_documenti_e_righe(Lato lato)
{
    return QStringLiteral(" clienti c cross join ") + tabella(lato) +
           QStringLiteral(" f on f.cliente = c.id_cliente"
                          " cross join v_tipologie_documenti td on td.tipo = f.tipologia_fattura"
                          " cross join v_elementi_fatturati e on e.id_fattura = f.id_fattura");
}

// Whether a selection over `periodo` reads most of the history: more than a year, or open.
bool periodo_lungo(const Intervallo &periodo)
{
    return !periodo.dal || !periodo.al || periodo.dal->daysTo(*periodo.al) > 366;
}

// The document's further-discount percent in ten-thousandths of a percent, as its totals take it.
QString sconto_ulteriore()
{
    return documenti::percento_decimillesimi_sql(QStringLiteral("f.ult_perc_sconto"));
}

// The signed net amount of a line, and for sales less the document's further discount.
QString importo_riga(Lato lato)
{
    if (lato == Lato::Acquisti)
        return QStringLiteral("td.segno * e.imponibile_netto");
    return QStringLiteral("td.segno * (e.imponibile_netto - e.imponibile_netto * ") + sconto_ulteriore() +
           QStringLiteral(" / 1000000.0)");
}

// The class, the period and the party of every query of the selection.
void condizioni(Query &q, const Filtro &filtro, const QString &colonna_parte)
{
    q.aggiungi(QStringLiteral(" where td.mov_cassa = ?"), filtro.mov_cassa);
    aggiungi_intervallo(q, QStringLiteral("f.data"), filtro.periodo);
    if (filtro.id_cliente != -1)
        q.aggiungi(QStringLiteral(" and ") + colonna_parte + QStringLiteral(" = ?"), filtro.id_cliente);
}

} // namespace

QList<RigaTipologia> per_tipologia(Lato lato, const Filtro &filtro, Calcolo calcolo)
{
    const bool firmato = calcolo == Calcolo::Firmato;
    const bool ult_sconto = firmato && lato == Lato::Vendite;
    // The selection's lines, each with its net amount in ten-thousandths (signed when the
    // calculation signs it) and, for sales, the further-discount percent in ten-thousandths of a
    // percent, rounded as the document's totals round it (worked out only for the few documents
    // that have one). The net amount is a long expression of the view; the limit keeps SQLite
    // from merging this subquery into the outer one, which would work it out again at each of its
    // uses there (on ten years of lines, that is most of the time the statistic takes).
    const QString ult = QStringLiteral(", ") + sconto_ulteriore() + QStringLiteral(" as ult");
    Query q;
    q << QStringLiteral("select e.id_articolo, e.quantita, ")
      << (firmato ? QStringLiteral("td.segno * e.imponibile_netto") : QStringLiteral("e.imponibile_netto"))
      << QStringLiteral(" as netto") << (ult_sconto ? ult : QString()) << QStringLiteral(" from")
      << documenti_e_righe(lato);
    condizioni(q, filtro, QStringLiteral("f.cliente"));
    q << QStringLiteral(" limit -1");
    // Every bound value is the subquery's.
    Query r{QString(), q.valori};
    // What the further discount takes off, the sum of netto x ult / 1000000, is summed exactly in
    // two parts that each stay within 64 bits: the millions of netto times ult, and the rest of
    // netto times ult.
    const QString sconto = ult_sconto ? QStringLiteral("sum((r.netto / 1000000) * r.ult) as milioni,"
                                                       " sum((r.netto % 1000000) * r.ult) as resto")
                                      : QStringLiteral("0 as milioni, 0 as resto");
    if (firmato) {
        // One row per category: the lines are summed by their article's category first and the
        // name joined to the few sums. Sales stand in the order of their amount before the
        // further discount.
        r << QStringLiteral("select t.id_tipologia, t.nome, g.tot, g.q, g.milioni, g.resto from (select a.tipologia,"
                            " sum(r.netto) as tot, sum(r.quantita) as q, ")
          << sconto << QStringLiteral(" from (") << q.sql
          << QStringLiteral(
                 ") r cross join articoli a on a.id_articolo = r.id_articolo group by a.tipologia) g"
                 " join tipologie t on t.id_tipologia = g.tipologia order by g.tot desc, t.nome, t.id_tipologia");
    } else {
        r << QStringLiteral(
                 "select min(t.id_tipologia), t.nome, sum(r.netto) as tot, sum(r.quantita) as q, 0, 0 from (")
          << q.sql
          << QStringLiteral(") r cross join articoli a on a.id_articolo = r.id_articolo"
                            " cross join tipologie t on t.id_tipologia = a.tipologia"
                            " group by t.nome order by sum(r.netto) desc, t.nome");
    }

    QList<RigaTipologia> righe;
    dati::Istruzione risultato = esegui(r.sql, r.valori);
    const auto importo = [&risultato](int i) { return Decimale(Currency::daDb(risultato.value(i).toLongLong())); };
    while (risultato.next()) {
        // netto - netto x ult / 1000000 over the lines, with every decimal: rounded only when shown.
        righe.append({risultato.value(0).toLongLong(), testo(risultato.value(1)), risultato.value(3),
                      importo(2) - importo(4) - importo(5).diviso_dieci_alla(6)});
    }
    return righe;
}

QString riga_tipologia(const RigaTipologia &riga)
{
    return (colonna(riga.nome, 30) + QStringLiteral("  ") + colonna(testo_numero(riga.quantita), 10) +
            QStringLiteral("    ") + testo_euro(riga.importo))
        .toUpper();
}

Decimale totale(const QList<RigaTipologia> &righe)
{
    Decimale t;
    for (const RigaTipologia &r : righe)
        t += r.importo;
    return t;
}

// ---- the prints ----

QString file_analisi(Analisi analisi)
{
    switch (analisi) {
    case Analisi::VenditePerCliente:
        return QStringLiteral("analisi_vendite_per_cliente.rpt");
    case Analisi::AcquistiPerFornitore:
        return QStringLiteral("analisi_acquisti_per_fornitore.rpt");
    case Analisi::VenditePerTipologia:
        return QStringLiteral("analisi_vendite_per_tipologia.rpt");
    case Analisi::AcquistiPerTipologia:
        return QStringLiteral("analisi_acquisti_per_tipologia.rpt");
    }
    return QString();
}

Query query_analisi(Analisi analisi, const Filtro &filtro, qint64 id_tipologia)
{
    const Lato lato = analisi == Analisi::VenditePerCliente || analisi == Analisi::VenditePerTipologia ? Lato::Vendite
                                                                                                       : Lato::Acquisti;
    const bool per_parte = analisi == Analisi::VenditePerCliente || analisi == Analisi::AcquistiPerFornitore;
    Query q;
    q << QStringLiteral("select c.id_cliente, c.ragione_sociale, t.id_tipologia, t.nome as tipologia, f.id_numero, "
                        "f.numero, f.data, f.descrizione_tipologia, a.codice_articolo, a.marca, a.modello, "
                        "a.descrizione, e.unita_misura, e.quantita, e.prezzo_unitario, e.sconto, td.segno, ")
      << (lato == Lato::Vendite ? QStringLiteral("case when f.ult_perc_sconto is null then null else ") +
                                      sconto_ulteriore() + QStringLiteral(" / 10000.0 end as ult_perc_sconto")
                                : QStringLiteral("null as ult_perc_sconto"))
      << QStringLiteral(", ") << importo_riga(lato) << QStringLiteral(" as importo from");
    if (per_parte && (filtro.id_cliente != -1 || periodo_lungo(filtro.periodo)))
        q << parti_documenti_e_righe(lato);
    else
        q << documenti_e_righe(lato) << QStringLiteral(" join clienti c on c.id_cliente = f.cliente");
    q << QStringLiteral(" join articoli a on a.id_articolo = e.id_articolo"
                        " join tipologie t on t.id_tipologia = a.tipologia");
    condizioni(q, filtro, QStringLiteral("c.id_cliente"));
    if (id_tipologia != -1)
        q.aggiungi(QStringLiteral(" and t.id_tipologia = ?"), id_tipologia);
    // The layouts group by the first two keys; date and number keep each group in reading order.
    if (per_parte)
        q << QStringLiteral(
            " order by c.id_cliente, t.id_tipologia, f.data, f.numero, f.id_numero, e.id_elemento_fatturato");
    else if (lato == Lato::Vendite)
        q << QStringLiteral(
            " order by t.id_tipologia desc, c.id_cliente, f.data, f.numero, f.id_numero, e.id_elemento_fatturato");
    else
        q << QStringLiteral(
            " order by t.id_tipologia, c.id_cliente, f.data, f.numero, f.id_numero, e.id_elemento_fatturato");
    return q;
}

Query query_registro(Lato lato, const Filtro &filtro)
{
    Query q;
    q << QStringLiteral("select f.id_numero, f.numero, f.data, f.descrizione_tipologia, f.cliente, "
                        "f.ragione_sociale_dest, f.totale_imponibile, f.iva, f.totale_fattura, f.modalita_pagamento, "
                        "f.scadenza_fattura from ")
      << (lato == Lato::Vendite ? QStringLiteral("v_fatture_uscita") : QStringLiteral("v_fatture_entrata"))
      << QStringLiteral(" f join tipologie_documenti td on td.tipo = f.tipologia_fattura");
    condizioni(q, filtro, QStringLiteral("f.cliente"));
    q << (lato == Lato::Vendite ? QStringLiteral(" order by f.numero, f.data, f.id_numero")
                                : QStringLiteral(" order by f.data, f.numero, f.id_numero"));
    return q;
}

Query query_singolo_prodotto(const Filtro &filtro)
{
    Query q;
    q << QStringLiteral("select a.id_articolo, a.codice_articolo, a.marca, a.modello, a.unita_misura, e.quantita, "
                        "e.prezzo_unitario, e.sconto, e.imponibile_netto, f.cliente, f.data, f.numero, "
                        "f.ragione_sociale_dest, f.descrizione_tipologia from")
      << documenti_e_righe(Lato::Vendite) << QStringLiteral(" join articoli a on a.id_articolo = e.id_articolo");
    q.aggiungi(QStringLiteral(" where td.mov_cassa = ?"), filtro.mov_cassa);
    aggiungi_intervallo(q, QStringLiteral("f.data"), filtro.periodo);
    if (filtro.id_articolo != -1)
        q.aggiungi(QStringLiteral(" and a.id_articolo = ?"), filtro.id_articolo);
    q << QStringLiteral(" order by a.id_articolo, f.data, f.numero, f.id_numero, e.id_elemento_fatturato");
    return q;
}

QString titolo_analisi(const QString &parola, const QString &dal, const QString &al, bool a_capo, bool al_tra_apici)
{
    const std::optional<QDate> d = leggi_data(dal);
    const std::optional<QDate> a = leggi_data(al);
    QString t;
    if (d)
        t += QStringLiteral(" Dal  '") + dal + QLatin1Char('\'');
    if (a)
        t += al_tra_apici ? QStringLiteral(" al '") + al + QLatin1Char('\'') : QStringLiteral(" al ") + al;
    if (d && a) {
        if (a_capo)
            t += QStringLiteral("\r\n");
        t += QStringLiteral(" Giorni Esaminati : ") + QString::number(d->daysTo(*a));
    }
    return QLatin1Char(' ') + parola + QStringLiteral(" Totale ") + t;
}

} // namespace statistics
