/*
 * Builds the ledger's summary reports from the mastro table. The macro-category and job reports
 * run a grouped query through leggi_prospetto, which turns each row into an account name with its
 * debit and credit and adds both into the report's totals. righe_prospetto then lays those rows
 * out as fixed-width text. fatturato_per_contropartita sums invoiced net amounts per
 * counter-account straight into text rows. query_macrocategoria and query_prima_nota only build
 * SQL with its bound values for a caller to run.
 */
#include "ledger/prospetti.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "ledger/elenchi_ledger.h"

namespace ledger {

namespace {

// Expects the query's columns as name, debit sum, credit sum. The totals add the Currency values
// read from the stored integers, so two rows with debit 10,00 and 5,50 give a report debit of
// exactly 15,50. A query with no rows gives an empty report with zero totals.
Prospetto leggi_prospetto(const QString &sql, const QVariantList &valori)
{
    Prospetto p;
    dati::Istruzione q = esegui(sql, valori);
    while (q.next()) {
        RigaProspetto r{testo(q.value(0)), Currency::daDb(q.value(1).toLongLong()),
                        Currency::daDb(q.value(2).toLongLong())};
        p.dare += r.dare;
        p.avere += r.avere;
        p.righe << r;
    }
    return p;
}

} // namespace

QueryValori query_macrocategoria(int numero, const QString &dal, const QString &al)
{
    QueryValori s;
    s.sql = QStringLiteral(
        "select clienti.ragione_sociale, sum(mastro.dare), sum(mastro.avere) from mastro "
        "join clienti on clienti.id_cliente = mastro.cliente "
        "join categorie_conti on clienti.categoria = categorie_conti.id_categoria "
        "join macrocategorie_conti on categorie_conti.macrocategoria = macrocategorie_conti.id_macro_categoria "
        "where macrocategorie_conti.numero = ?");
    // numero is bound before the date window is added, so its value comes first and any values of
    // the window follow it, matching the order of the placeholders in the text.
    s.valori << numero;
    s.periodo(QStringLiteral("mastro.data_scrittura"), dal, al);
    // Grouping by name merges accounts that share a ragione_sociale into one row.
    s.sql += QStringLiteral(" group by clienti.ragione_sociale order by clienti.ragione_sociale");
    return s;
}

Prospetto prospetto_macrocategoria(int numero, const QString &dal, const QString &al)
{
    const QueryValori q = query_macrocategoria(numero, dal, al);
    return leggi_prospetto(q.sql, q.valori);
}

Prospetto prospetto_commessa(qint64 commessa, const QString &prefisso_conto)
{
    // The first value binds the job and the second the LIKE pattern that modello_like makes from
    // the account-code prefix, in the order of the placeholders.
    return leggi_prospetto(
        QStringLiteral("select clienti.ragione_sociale, sum(mastro.dare), sum(mastro.avere) from mastro "
                       "join clienti on clienti.id_cliente = mastro.cliente "
                       "where mastro.commessa = ? and clienti.id_conto") +
            QLatin1String(LIKE_ESCAPE) +
            QStringLiteral("group by clienti.ragione_sociale order by clienti.ragione_sociale"),
        {commessa, modello_like(prefisso_conto, false)});
}

QStringList righe_prospetto(const Prospetto &p)
{
    QStringList righe;
    // Each row is the name in 30 columns, then debit and credit in 10 each, with single spaces
    // between them. The report's totals are not part of the output.
    for (const RigaProspetto &r : p.righe)
        righe << colonna(r.ragione_sociale, 30) + QLatin1Char(' ') + colonna(numero_testo(r.dare), 10) +
                     QLatin1Char(' ') + colonna(numero_testo(r.avere), 10);
    return righe;
}

QStringList fatturato_per_contropartita(bool uscita)
{
    // The lines are picked by the set of their documents' keys, then summed per counter-account
    // and only then named: quicker than looking each line's document up.
    dati::Istruzione q =
        esegui(QStringLiteral("select clienti.ragione_sociale, sum(per_conto.totale) from ("
                              " select contropartita, sum(imponibile_netto) as totale from v_elementi_fatturati"
                              " where id_fattura in (select testata.id_fattura from %1 testata"
                              "  join tipologie_documenti on testata.tipologia_fattura = tipologie_documenti.tipo"
                              "  where tipologie_documenti.mov_cassa = 1)"
                              " group by contropartita) per_conto "
                              "join clienti on clienti.id_cliente = per_conto.contropartita "
                              "group by clienti.ragione_sociale order by clienti.ragione_sociale")
                   .arg(uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata")));
    QStringList righe;
    while (q.next())
        // The exact sum of the lines' stored ten-thousandths.
        righe << testo(q.value(0)) + QLatin1Char(' ') + numero_testo(Currency::daDb(q.value(1).toLongLong()));
    return righe;
}

QueryValori query_prima_nota(const QString &dal, const QString &al, qint64 tipologia)
{
    QueryValori s;
    // in_prima_nota = 0 is the code that the type editor shows as SI for the cash-book question.
    s.sql = QStringLiteral(
        "select clienti.ragione_sociale, m.data_scrittura, m.descrizione_scrittura, m.imponibile_scrittura, "
        "m.iva_scrittura, m.spese_pagamento, m.entrata, m.uscita, m.fuori_cassa, "
        "tipologie_operazioni.id_tipologia_operazione, tipologie_operazioni.nome_operazione, "
        "tipologie_operazioni.in_prima_nota "
        "from clienti join v_mastro m on clienti.id_cliente = m.cliente "
        "join tipologie_operazioni on m.tipologia_operazione = tipologie_operazioni.id_tipologia_operazione "
        "where tipologie_operazioni.in_prima_nota = 0");
    s.periodo(QStringLiteral("m.data_scrittura"), dal, al);
    // A type of 0 or less asks for no filter, so every cash-book type is listed.
    if (tipologia > 0) {
        s.sql += QStringLiteral(" and tipologie_operazioni.id_tipologia_operazione = ?");
        s.valori << tipologia;
    }
    s.sql += QStringLiteral(" order by m.data_scrittura, m.id_scrittura");
    return s;
}

} // namespace ledger
