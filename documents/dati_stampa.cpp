#include "documents/dati_stampa.h"

#include "db/query.h"
#include "documents/totali.h"

#include <QSqlQuery>

namespace documenti {

QueryStampa query_stampa_fattura(const QString &id_fattura)
{
    QueryStampa q;
    // The stored totals, turned into the lines' sign.
    int verso = 1;
    Currency imponibile, iva, da_pagare;
    {
        dati::Lettura h = dati::esegui(QStringLiteral("select coalesce(t.segno, 1), f.totale_imponibile, f.iva,"
                                                  " f.totale_fattura from fatture_uscita f left join"
                                                  " tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                                  " where f.id_fattura = ?"),
                                   {id_fattura});
        if (h.next()) {
            verso = h.value(0).toInt() < 0 ? -1 : 1;
            imponibile = Currency::daDb(verso * h.value(1).toLongLong());
            iva = Currency::daDb(verso * h.value(2).toLongLong());
            da_pagare = Currency::daDb(verso * h.value(3).toLongLong());
        }
    }
    // Money goes to the layout as stored, in ten-thousandths.
    const auto euro = [](Currency c) { return QVariant(c.db()); };
    const std::optional<Totali> t = totali_archiviati(id_fattura);

    // A rate keys its summary row as the totals engine groups the lines by it: ten-thousandths of
    // a percent, half to even, worked out alike here and in the join below.
    constexpr Arrotondamento chiave_aliquota = Arrotondamento::MetaPari;
    QString riepilogo = QStringLiteral("select null, null, null where 0");
    if (t) {
        for (const RiepilogoAliquota &r : t->riepilogo) {
            riepilogo += QStringLiteral(" union all select ?, ?, ?");
            q.valori << QVariant::fromValue(app::intero_esatto(r.aliquota * 10000.0, chiave_aliquota).value_or(0))
                     << euro(Currency::daDb(verso * r.imponibile.db())) << euro(Currency::daDb(verso * r.imposta.db()));
        }
    }
    const Currency merce =
        t ? Currency::daDb(verso * t->netto_righe.db()).arrotondato(2, Arrotondamento::MetaLontanoDaZero) : Currency();
    const Currency sconto = t ? Currency::daDb(verso * t->sconto_ulteriore.db()) : Currency();
    q.valori << euro(merce) << euro(sconto) << euro(imponibile) << euro(iva) << euro(imponibile + iva)
             << euro(da_pagare) << id_fattura;

    // The header and line views give money in ten-thousandths under the table's own column names.
    // Besides what a delivery note needs, the query carries what makes a printed invoice add
    // up: the line discount, amount and VAT rate, the due date and the bank account.
    q.sql = QStringLiteral(
                "WITH riepilogo (riepilogo_chiave, riepilogo_imponibile, riepilogo_imposta) AS (%1),"
                " cifre (merce_stampa, sconto_ulteriore_stampa, imponibile_stampa, iva_stampa, totale_stampa,"
                " da_pagare_stampa) AS (select ?, ?, ?, ?, ?, ?)"
                " SELECT articoli.marca, articoli.modello, articoli.codice_articolo, articoli.descrizione,"
                " trim(coalesce(articoli.marca, '') || ' ' || coalesce(articoli.modello, '')) AS descrizione_riga,"
                " elementi_fatturati.id_articolo, elementi_fatturati.quantita,"
                " elementi_fatturati.prezzo_unitario, elementi_fatturati.aliquota_iva,"
                " elementi_fatturati.unita_misura, elementi_fatturati.sconto,"
                " elementi_fatturati.totale_imponibile_riga,"
                " fatture_uscita.id_fattura, fatture_uscita.cliente, fatture_uscita.data,"
                " fatture_uscita.numero, fatture_uscita.descrizione_tipologia,"
                " fatture_uscita.totale_imponibile, fatture_uscita.spese_spedizione,"
                " fatture_uscita.totale_fattura, fatture_uscita.iva, fatture_uscita.riferimento_bolla,"
                " fatture_uscita.ragione_sociale_dest, fatture_uscita.indirizzo_dest,"
                " fatture_uscita.cap_dest, fatture_uscita.citta_dest, fatture_uscita.modalita_pagamento,"
                " fatture_uscita.numero_ordine, fatture_uscita.provincia_dest,"
                " fatture_uscita.partita_iva_dest, fatture_uscita.cf_dest,"
                " fatture_uscita.modalita_trasporto, fatture_uscita.forma_merce, fatture_uscita.porto,"
                " fatture_uscita.causale, fatture_uscita.luogo_ritiro,"
                " fatture_uscita.data_ora_inizio_ritiro, fatture_uscita.peso_lordo,"
                " fatture_uscita.peso_netto, fatture_uscita.vettore, fatture_uscita.partita_iva_vettore,"
                " fatture_uscita.numero_colli, fatture_uscita.destinazione_indirizzo,"
                " fatture_uscita.note_fattura, fatture_uscita.scadenza_fattura,"
                " fatture_uscita.abi_cab_cc, fatture_uscita.codice_conto, fatture_uscita.swift,"
                " fatture_uscita.cig, fatture_uscita.cup, fatture_uscita.esigibilita_iva,"
                " fatture_uscita.dicituraart17, fatture_uscita.codice_destinatario,"
                " fatture_uscita.ult_perc_sconto, fatture_uscita.compenso_netto,"
                " fatture_uscita.fp_contributo_cassa, fatture_uscita.fp_importo_ritenuta,"
                " riepilogo.riepilogo_imponibile, riepilogo.riepilogo_imposta,"
                " cifre.merce_stampa, cifre.sconto_ulteriore_stampa, cifre.imponibile_stampa, cifre.iva_stampa,"
                " cifre.totale_stampa, cifre.da_pagare_stampa"
                " FROM (articoli INNER JOIN v_elementi_fatturati elementi_fatturati"
                " ON articoli.id_articolo = elementi_fatturati.id_articolo)"
                " INNER JOIN v_fatture_uscita fatture_uscita"
                " ON elementi_fatturati.id_fattura = fatture_uscita.id_fattura"
                " LEFT JOIN riepilogo"
                " ON riepilogo.riepilogo_chiave = %2"
                " CROSS JOIN cifre"
                " WHERE fatture_uscita.id_fattura = ?"
                " ORDER BY elementi_fatturati.id_elemento_fatturato")
                .arg(riepilogo, app::intero_esatto_sql(QStringLiteral("elementi_fatturati.aliquota_iva * 10000.0"),
                                                       chiave_aliquota));
    return q;
}

} // namespace documenti
