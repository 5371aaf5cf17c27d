/*
 * Puts test data into the archive through the program's own insert, update and document-save code:
 * the company, customers, articles and complete documents. documento picks a free key and reads
 * the document type. It builds the lines, using a shared default article where a line names none,
 * computes the totals with the program's calculation, then saves the document and overlays the
 * test's columns in one transaction. Any failure ends the run with qFatal, so a caller only ever
 * receives real ids.
 */
#include "tests/support/costruttori.h"

#include "app/italiano.h"
#include "db/query.h"
#include "db/transazione.h"
#include "documents/documento.h"

namespace prova {

namespace {

qint64 inserisci(const QString &tabella, const dati::Colonne &colonne)
{
    // The returned id is the new row's id as the insert reports it.
    const dati::Esito e = dati::inserisci(tabella, colonne);
    if (!e)
        qFatal("inserimento in %s fallito: %s", qPrintable(tabella), qPrintable(e.errore));
    return e.id;
}

// The article the lines without one of their own name.
qint64 articolo_predefinito()
{
    // The lookup by code means every document in one database shares a single default article row,
    // made the first time it is needed.
    const QVariant id = dati::valore_singolo(
        QStringLiteral("select id_articolo from articoli where codice_articolo = ?"), {QStringLiteral("ART-PROVA")});
    if (id.isValid())
        return id.toLongLong();
    Articolo a;
    a.codice = QStringLiteral("ART-PROVA");
    a.modello = QStringLiteral("ARTICOLO DI PROVA");
    return articolo(a);
}

} // namespace

void azienda()
{
    // Updates only the row with id_azienda = 1.
    const dati::Esito e =
        dati::aggiorna(QStringLiteral("azienda"),
                       {{QStringLiteral("ragione_sociale"), QStringLiteral("ROSSI FORNITURE SRL")},
                        {QStringLiteral("indirizzo"), QStringLiteral("VIA DANTE ALIGHIERI 12")},
                        {QStringLiteral("citta"), 3986},
                        {QStringLiteral("pi"), QStringLiteral("07342150963")},
                        {QStringLiteral("codfis"), QStringLiteral("07342150963")},
                        {QStringLiteral("nome"), QString()},
                        {QStringLiteral("cognome"), QString()},
                        {QStringLiteral("codice_fiscale_utilizzatore"), QStringLiteral("RSSMRA70A01F205V")},
                        {QStringLiteral("regime_fiscale"), QStringLiteral("RF01")},
                        {QStringLiteral("fp_tipo_cassa"), QStringLiteral("TC22")},
                        {QStringLiteral("fp_tipo_ritenuta"), QStringLiteral("RT01")},
                        {QStringLiteral("fp_aliquota_ritenuta"), 20},
                        {QStringLiteral("fp_al_cassa"), 4},
                        {QStringLiteral("fp_aliquota_iva"), 22},
                        {QStringLiteral("fp_aliquota_iva_cassa"), 22},
                        {QStringLiteral("natura_esenzione_cassa"), QStringLiteral("N4")},
                        {QStringLiteral("natura_esenzione_iva"), QStringLiteral("N2")}},
                       QStringLiteral("id_azienda = 1"), {});
    // The row count also catches an update that succeeded but matched no row; the error text is
    // then empty.
    if (!e || e.righe != 1)
        qFatal("azienda non impostata: %s", qPrintable(e.errore));
}

qint64 cliente(const Cliente &c)
{
    dati::Colonne colonne{{QStringLiteral("tipo_cf"), c.tipo_cf},
                          {QStringLiteral("ragione_sociale"), c.ragione_sociale},
                          {QStringLiteral("indirizzo"), c.indirizzo},
                          {QStringLiteral("citta"), c.citta},
                          {QStringLiteral("pi"), c.pi},
                          {QStringLiteral("codfis"), c.codfis},
                          {QStringLiteral("sconto_accordato"), c.sconto_accordato},
                          {QStringLiteral("sconto_ulteriore_cliente"), c.sconto_ulteriore}};
    // Without a value the column is left out, so it keeps the table's default.
    if (!c.abi_cab_cc.isEmpty())
        colonne.append({QStringLiteral("abi_cab_cc"), c.abi_cab_cc});
    // A positive id forces the key; otherwise the database assigns one.
    if (c.id > 0)
        colonne.append({QStringLiteral("id_cliente"), c.id});
    return prova::inserisci(QStringLiteral("clienti"), colonne);
}

qint64 articolo(const Articolo &a)
{
    // Without a positive tipologia, the VARIE category is used; a missing row yields an invalid
    // QVariant, and the category is then created.
    QVariant categoria =
        a.tipologia > 0
            ? QVariant(a.tipologia)
            : dati::valore_singolo(QStringLiteral("select id_tipologia from tipologie where nome = 'VARIE'"));
    if (!categoria.isValid())
        categoria = inserisci(QStringLiteral("tipologie"), {{QStringLiteral("nome"), QStringLiteral("VARIE")}});
    return inserisci(QStringLiteral("articoli"), {{QStringLiteral("codice_articolo"), a.codice},
                                                  {QStringLiteral("marca"), a.marca},
                                                  {QStringLiteral("modello"), a.modello},
                                                  {QStringLiteral("prezzo_vendita"), a.prezzo_vendita},
                                                  {QStringLiteral("aliquota_articolo"), a.aliquota},
                                                  {QStringLiteral("tipologia"), categoria},
                                                  {QStringLiteral("stato"), a.stato},
                                                  {QStringLiteral("unita_misura"), a.unita_misura},
                                                  {QStringLiteral("mov_magazzino"), a.mov_magazzino},
                                                  {QStringLiteral("prezzo_listino"), a.prezzo_listino}});
}

qint64 documento(const Documento &d)
{
    // Static, so generated keys keep counting across the whole run. Example: with PROVA1 already
    // stored, an empty key moves on to PROVA2. A given key that already exists is also replaced by
    // the next PROVAn.
    static int progressivo = 0;
    QString chiave = d.chiave;
    while (
        chiave.isEmpty() ||
        dati::valore_singolo(QStringLiteral("select 1 from fatture_uscita where id_fattura = ?"), {chiave}).isValid())
        chiave = QStringLiteral("PROVA%1").arg(++progressivo);

    // The third column is true only when uscita is 2 (null counts as 0), and it chooses the
    // Professionista kind over Impresa.
    dati::Istruzione tipo = dati::esegui(QStringLiteral("select nome, numerazione, coalesce(uscita, 0) = 2"
                                                        " from tipologie_documenti where tipo = ?"),
                                         {d.tipo});
    if (!tipo.next())
        qFatal("tipo di documento %d mancante", d.tipo);
    documenti::Documento doc;
    const bool professionista = tipo.value(2).toBool();
    doc.genere = professionista ? documenti::Genere::Professionista : documenti::Genere::Impresa;
    doc.id_fattura = chiave;
    doc.tipologia_fattura = d.tipo;
    doc.descrizione_tipologia = tipo.value(0).toString();
    doc.numerazione = tipo.value(1).toInt();
    // Ends the reading before any write; the test environment makes a write that begins with a
    // read still open stop the test.
    tipo.finish();
    // A zero cliente makes a new customer with cliente()'s defaults.
    doc.id_cliente = d.cliente ? d.cliente : cliente();
    doc.numero = d.numero;
    // An empty or non-ISO date leaves doc.data as the Documento default.
    if (const QDate data = QDate::fromString(d.data, Qt::ISODate); data.isValid())
        doc.data = data;
    doc.sconto_ulteriore = d.sconto_ulteriore;
    doc.esigibilita_iva = d.scissione_pagamenti ? documenti::Esigibilita::Scissione : documenti::Esigibilita::Immediata;
    // Fetched once, before the loop and outside the transaction, since it may insert the article.
    const qint64 predefinito = articolo_predefinito();
    for (const Riga &r : d.righe) {
        documenti::RigaElemento e;
        e.id_articolo = r.id_articolo ? r.id_articolo : predefinito;
        e.quantita = r.quantita;
        e.prezzo_unitario = r.prezzo;
        e.aliquota_iva = r.aliquota;
        e.sconto = r.sconto;
        e.unita_misura = QStringLiteral("PZ");
        doc.righe << documenti::riga_documento(e);
    }
    // Only a Professionista document gets the company's cassa.
    if (professionista)
        doc.cassa = documenti::cassa_azienda();
    // calculate_documento fills doc.totali; if it stays empty, the run stops with the
    // calculation's error.
    documenti::calcola_documento(doc);
    if (!doc.totali)
        qFatal("totali non calcolati: %s", qPrintable(doc.errore_totali));

    // Stored as the save writes it, without its checks: a test may need documents the checks
    // would refuse (numbers out of order, no deposit). The columns the test names win over the
    // save's.
    Transazione t;
    // If the transaction did not start, its error becomes the result and still goes through
    // concludi.
    dati::Esito e = t.iniziata() ? documenti::scrivi_documento(doc, true) : dati::Esito::fallito(t.errore());
    // The overrides run only after a successful save, one column per map entry, against the same
    // key.
    if (e && !d.colonne.isEmpty()) {
        dati::Colonne colonne;
        for (auto i = d.colonne.cbegin(); i != d.colonne.cend(); ++i)
            colonne << dati::Colonna{i.key(), i.value()};
        e = dati::aggiorna(QStringLiteral("fatture_uscita"), colonne, QStringLiteral("id_fattura = ?"), {chiave});
    }
    // concludi receives the combined result of the save and the overrides; what it returns is what
    // the fatal check below tests.
    e = t.concludi(e);
    if (!e)
        qFatal("documento non salvato: %s", qPrintable(e.errore));
    // Read after the transaction ends; id_numero is the number tests pass around, and chiave()
    // maps it back to the key.
    return dati::valore_singolo(QStringLiteral("select id_numero from fatture_uscita where id_fattura = ?"), {chiave})
        .toLongLong();
}

QVariantMap colonne_fattura_pa()
{
    // Ready-made overrides for a Documento's colonne, applied by documento after the save.
    return {{QStringLiteral("codice_destinatario"), QStringLiteral("UFABCD")},
            {QStringLiteral("cf_dest"), QStringLiteral("80012345678")},
            {QStringLiteral("partita_iva_dest"), QStringLiteral("80012345678")},
            {QStringLiteral("ragione_sociale_dest"), QStringLiteral("COMUNE DI PROVA")},
            {QStringLiteral("indirizzo_dest"), QStringLiteral("PIAZZA MUNICIPIO 1")},
            {QStringLiteral("cap_dest"), QStringLiteral("20121")},
            {QStringLiteral("citta_dest"), QStringLiteral("MILANO")},
            {QStringLiteral("provincia_dest"), QStringLiteral("MI")},
            {QStringLiteral("id_modalita_pagamento"), 1},
            {QStringLiteral("id_condizione_pagamento"), 1}};
}

QString chiave(qint64 id_numero)
{
    // The reverse of documento's return value: the id_fattura stored for a given id_numero.
    return dati::testo(
        dati::valore_singolo(QStringLiteral("select id_fattura from fatture_uscita where id_numero = ?"), {id_numero}));
}

} // namespace prova
