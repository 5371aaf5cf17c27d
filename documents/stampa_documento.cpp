#include "documents/stampa_documento.h"

#include "app/modulo.h"
#include "reports/report.h"

QString query_stampa_fattura()
{
    // The header and line views give money in euros under the table's own column names.
    // Besides what a delivery note needs, the query carries what makes a printed invoice add
    // up: the line discount, amount and VAT rate, the due date and the bank account.
    return QStringLiteral(
        "SELECT articoli.marca, articoli.modello, articoli.codice_articolo, articoli.descrizione,"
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
        " fatture_uscita.compenso_netto, fatture_uscita.fp_contributo_cassa,"
        " fatture_uscita.fp_importo_ritenuta"
        " FROM (articoli INNER JOIN v_elementi_fatturati elementi_fatturati"
        " ON articoli.id_articolo = elementi_fatturati.id_articolo)"
        " INNER JOIN v_fatture_uscita fatture_uscita"
        " ON elementi_fatturati.id_fattura = fatture_uscita.id_fattura"
        " WHERE fatture_uscita.id_fattura = ?"
        " ORDER BY elementi_fatturati.id_elemento_fatturato");
}

void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    // No header (a document not saved yet) leaves the layout name empty: the print then fails
    // on the missing file and says so.
    const QString nome_report = testo(valore_singolo(
        QStringLiteral("select tipologie_documenti.report from tipologie_documenti, fatture_uscita"
                       " where tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                       " and fatture_uscita.id_fattura = ?"),
        {id_fattura}));
    report.reset();
    report.imposta_query(query_stampa_fattura(), {id_fattura});
    report.imposta_titolo(intestazione_azienda());
    report.imposta_file(percorso_applicazione(nome_report));
    report.imposta_massimizzata(true);
}

bool stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    prepara_stampa_fattura(report, id_fattura);
    // The control reports its own failures (missing layout, failing query) in a message box.
    return report.stampa();
}
