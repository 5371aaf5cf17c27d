/*
 * Builds the period summary of VAT and turnover, plus the queries and layout-file names of the
 * report menu's prints. calcola_riepilogo queries the invoice-class documents of each direction
 * within the period and fills a RiepilogoPeriodo. Its difference methods read empty sums as zero
 * through o_zero. The remaining functions only assemble a Query or a file name for a print; none
 * of them runs it.
 */
#include "statistics/riepilogo.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "payments/debiti_crediti.h"

namespace statistics {

namespace {

// An empty optional, meaning nothing was summed, counts as zero here, while the field itself stays
// empty for display.
Currency o_zero(const std::optional<Currency> &c)
{
    return c.value_or(Currency());
}

} // namespace

Currency RiepilogoPeriodo::saldo() const
{
    return o_zero(iva_credito) - o_zero(iva_debito);
}

Currency RiepilogoPeriodo::iva_da_pagare() const
{
    // Example: a debit of 500, a credit of 300 and 100 paid give 500 − 300 − 100 = 100; saldo of
    // the same figures is −200.
    return o_zero(iva_debito) - o_zero(iva_credito) - o_zero(iva_pagata);
}

Currency RiepilogoPeriodo::margine() const
{
    return o_zero(imponibile_attivo) - o_zero(imponibile_passivo);
}

RiepilogoPeriodo calcola_riepilogo(const Intervallo &periodo)
{
    RiepilogoPeriodo r;
    // The stored ten-thousandths add up exactly; one query per direction gives both sums. The VAT
    // debit is the VAT due as every figure of it reads it: split payment left out.
    for (const Lato lato : {Lato::Vendite, Lato::Acquisti}) {
        const bool vendite = lato == Lato::Vendite;
        Query q;
        q << QStringLiteral("select sum(")
          << (vendite ? QLatin1String(payments::SQL_IVA_DOVUTA) : QLatin1String("f.iva"))
          << QStringLiteral("), sum(f.totale_imponibile) from tipologie_documenti td join ")
          << (vendite ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata"))
          << QStringLiteral(" f on f.tipologia_fattura = td.tipo where td.mov_cassa = 1");
        aggiungi_intervallo(q, QStringLiteral("f.data"), periodo);
        dati::Istruzione s = esegui(q.sql, q.valori);
        // An aggregate query returns one row even when no document matches; its sums are then null
        // and the fields stay empty. Only when no row is read at all is the direction skipped,
        // leaving both of its fields unset.
        if (!s.next())
            continue;
        (vendite ? r.iva_debito : r.iva_credito) = app::importo_db(s.value(0));
        (vendite ? r.imponibile_attivo : r.imponibile_passivo) = app::importo_db(s.value(1));
    }
    r.iva_pagata =
        app::importo_db(valore_singolo(QStringLiteral("select sum(importo_pagamento_iva) from pagamenti_iva")));
    return r;
}

Query query_elenco_parti(int tipo_cf)
{
    Query q;
    // id_cliente after the name keeps parties with the same name in a fixed order.
    q.aggiungi(QStringLiteral("select clienti.ragione_sociale, clienti.indirizzo, clienti.telefono_uff, "
                              "clienti.abi_cab_cc, comuni.nomcomune, comuni.provcomune, comuni.capcomune "
                              "from clienti join comuni on clienti.citta = comuni.id_comune where clienti.tipo_cf = ? "
                              "order by clienti.ragione_sociale, clienti.id_cliente"),
               tipo_cf);
    return q;
}

Query query_registro_pagamenti(Lato lato, const Intervallo &periodo, qint64 id_cliente)
{
    const bool uscita = lato == Lato::Vendite;
    const QString pagamenti = uscita ? QStringLiteral("v_pagamenti") : QStringLiteral("v_pagamenti_entrata");
    // The document's paid sum rides on each of its rows, so the layout can show what is left.
    const QString pagato = QStringLiteral("coalesce((select sum(s.importo_pagato) from ") + pagamenti +
                           QStringLiteral(" s where s.id_numero_fattura_pagata = f.id_numero), 0)");
    Query q;
    // The paid-sum subquery is pasted twice: once shown as pagato_documento, once subtracted from
    // totale_fattura. It is correlated on the document, so every payment row of a document repeats
    // the same two figures, and the left join keeps documents with no payment.
    q << QStringLiteral(
             "select f.id_numero, f.numero, f.data, f.descrizione_tipologia, c.id_cliente, c.ragione_sociale, "
             "f.totale_imponibile, f.iva, f.totale_fattura, ")
      << pagato << QStringLiteral(" as pagato_documento, f.totale_fattura - ") << pagato
      << QStringLiteral(
             " as da_pagare, p.id_pagamento, p.data_pagamento, p.importo_pagato, p.modalita_pagamento, p.istituto, "
             "p.numero_cro from ")
      << (uscita ? QStringLiteral("v_fatture_uscita") : QStringLiteral("v_fatture_entrata"))
      << QStringLiteral(" f join tipologie_documenti td on td.tipo = f.tipologia_fattura"
                        " join clienti c on c.id_cliente = f.cliente left join ")
      << pagamenti << QStringLiteral(" p on p.id_numero_fattura_pagata = f.id_numero where td.mov_cassa = 1");
    aggiungi_intervallo(q, QStringLiteral("f.data"), periodo);
    // After the period's placeholders, any value other than -1 binds one more.
    if (id_cliente != -1)
        q.aggiungi(QStringLiteral(" and c.id_cliente = ?"), id_cliente);
    // Payment date and payment id after the document keys keep each document's payments together
    // and in a fixed order.
    q << (uscita ? QStringLiteral(" order by f.numero, f.data, f.id_numero, p.data_pagamento, p.id_pagamento")
                 : QStringLiteral(" order by f.data, f.id_numero, p.data_pagamento, p.id_pagamento"));
    return q;
}

QString file_registro_pagamenti(Lato lato)
{
    return lato == Lato::Vendite ? QStringLiteral("report_fatture_pagamenti.rpt")
                                 : QStringLiteral("report_fatture_entrata_pagamenti.rpt");
}

QString file_listino(int numero)
{
    // Example: 2 gives listino_prezzi_2.rpt; the number is used as given, with no range check.
    return QStringLiteral("listino_prezzi_") + QString::number(numero) + QStringLiteral(".rpt");
}

} // namespace statistics
