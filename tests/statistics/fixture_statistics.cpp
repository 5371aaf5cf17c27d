/*
 * Fills a test database with the parties, categories, articles, document types, documents, lines
 * and payments that the statistics tests read. dati_statistiche runs every insert in order, so
 * each row finds what it refers to: type 10 exists before u5 looks up its description, and the
 * documents exist before the payments look up their invoice by key. documento writes one header
 * into the outgoing or incoming table and its lines into the shared lines table. Header totals and
 * payments pass through e, so they hold ten-thousandths.
 */
#include "tests/statistics/fixture_statistics.h"

#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"

namespace {

// Euros to the ten-thousandths the money columns keep.
qint64 e(double euro)
{
    return qRound64(euro * 10000);
}

// One invoice line as documento writes it: article id, quantity, unit price and line discount
// percentage, bound as given rather than passed through e.
struct Riga
{
    qint64 articolo;
    double quantita, prezzo, sconto;
};

// Writes one header and its lines under the key chiave. uscita picks the outgoing table, which
// alone has a further-discount column. The description is the upper-cased name found by tipo, so
// that type must already exist. The invoice total is e(imponibile + iva); for u1 that is e(219.6)
// = 2196000.
void documento(AmbienteTest &amb, bool uscita, const QString &chiave, int numero, const QString &data, int tipo,
               qint64 cliente, const QString &nome, const QVariant &ult_perc_sconto, double imponibile, double iva,
               const QList<Riga> &righe)
{
    if (uscita)
        amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, "
                               "descrizione_tipologia, cliente, ragione_sociale_dest, ult_perc_sconto, "
                               "totale_imponibile, iva, totale_fattura) values (?, ?, ?, ?, "
                               "(select upper(nome) from tipologie_documenti where tipo = ?), ?, ?, ?, ?, ?, ?)"),
                {chiave, numero, data, tipo, tipo, cliente, nome, ult_perc_sconto, e(imponibile), e(iva),
                 e(imponibile + iva)});
    else
        amb.sql(QStringLiteral("insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura, "
                               "descrizione_tipologia, cliente, ragione_sociale_dest, totale_imponibile, iva, "
                               "totale_fattura) values (?, ?, ?, ?, "
                               "(select upper(nome) from tipologie_documenti where tipo = ?), ?, ?, ?, ?, ?)"),
                {chiave, numero, data, tipo, tipo, cliente, nome, e(imponibile), e(iva), e(imponibile + iva)});
    // Lines are tied to their header only through id_fattura; each gets VAT rate 22 and unit PZ.
    for (const Riga &r : righe)
        amb.sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                               "sconto, aliquota_iva, unita_misura) values (?, ?, ?, ?, ?, 22, 'PZ')"),
                {chiave, r.articolo, r.quantita, r.prezzo, r.sconto});
}

} // namespace

// Each test's init calls this, so every test row starts from exactly these rows.
void dati_statistiche(AmbienteTest &amb)
{
    // Adds one party through the test builders; tipo_cf 1, 2 and 3 are the customer, supplier and
    // bank kinds the header lists.
    auto parte = [](qint64 id, int tipo_cf, const QString &nome, const QString &indirizzo, qint64 citta) {
        prova::Cliente c;
        c.id = id;
        c.tipo_cf = tipo_cf;
        c.ragione_sociale = nome;
        c.indirizzo = indirizzo;
        c.citta = citta;
        prova::cliente(c);
    };
    parte(1, 1, QStringLiteral("ROSSI SRL"), QStringLiteral("VIA ROMA 1"), 3986);
    parte(2, 1, QStringLiteral("BIANCHI SPA"), QStringLiteral("CORSO ITALIA 2"), 3986);
    parte(3, 2, QStringLiteral("VERDI FORNITURE SRL"), QStringLiteral("VIA PO 3"), 3986);
    parte(4, 3, QStringLiteral("BANCA POPOLARE"), QStringLiteral("PIAZZA DUOMO 4"), 3986);
    // Town 0: windows that list only parties with a town leave this customer out.
    parte(5, 1, QStringLiteral("SENZA COMUNE"), QStringLiteral("VIA NESSUNA"), 0);

    const QString categoria = QStringLiteral("insert into tipologie (id_tipologia, nome, listino) values (?, ?, 1)");
    amb.sql(categoria, {10, QStringLiteral("VITI")});
    amb.sql(categoria, {11, QStringLiteral("BULLONI")});
    // Category 12 repeats the name VITI under its own id; the category statistics keep it apart,
    // and the ordered statistics merge it.
    amb.sql(categoria, {12, QStringLiteral("VITI")});
    const QString articolo =
        QStringLiteral("insert into articoli (id_articolo, codice_articolo, marca, modello, "
                       "descrizione, tipologia, unita_misura, prezzo_vendita, prezzo_listino_1, "
                       "prezzo_listino_2, prezzo_listino_3) values (?, ?, ?, ?, ?, ?, 'PZ', ?, ?, ?, ?)");
    amb.sql(articolo, {100, QStringLiteral("V1"), QStringLiteral("FISCHER"), QStringLiteral("VITE 4X40"),
                       QStringLiteral("VITE ZINCATA"), 10, 0.5, 0.45, 0.4, 0.35});
    amb.sql(articolo, {101, QStringLiteral("B1"), QStringLiteral("BOSCH"), QStringLiteral("BULLONE M8"),
                       QStringLiteral("BULLONE TESTA ESAGONALE"), 11, 1.2, 1.1, 1, 0.9});
    amb.sql(articolo, {102, QStringLiteral("V2"), QStringLiteral("FISCHER"), QStringLiteral("VITE 6X60"),
                       QStringLiteral("VITE INOX"), 12, 0.8, 0.75, 0.7, 0.65});

    // The one type defined here; mov_cassa 2 puts it in the order class, and sign -1 makes u5
    // subtract there.
    amb.sql(QStringLiteral(
        "insert into tipologie_documenti (tipo, nome, ordine, entrata, uscita, numerazione, segno, "
        "magazzino, proponi_prezzi, mov_cassa) values (10, 'Reso ordine cliente', 6, 0, 1, 10, -1, 0, 1, 2)"));

    // A null further discount, which the analysis print shows as a blank column rather than 0 %.
    const QVariant nessuno;
    // u1: 2x50 = 100 and 200 less 50% = 100, 200 in all; the 10% further discount brings it to the
    // 180 taxable.
    documento(amb, true, QStringLiteral("u1"), 1, QStringLiteral("2015-01-10"), 1, 1, QStringLiteral("ROSSI SRL"), 10.0,
              180, 39.6, {{100, 2, 50, 0}, {101, 1, 200, 50}});
    documento(amb, true, QStringLiteral("u2"), 1, QStringLiteral("2015-02-15"), 4, 1, QStringLiteral("ROSSI SRL"), 0.0,
              -30, -6.6, {{100, 1, 30, 0}});
    documento(amb, true, QStringLiteral("u3"), 1, QStringLiteral("2015-04-20"), 6, 2, QStringLiteral("BIANCHI SPA"),
              nessuno, 95, 20.9, {{102, 1, 95, 0}});
    documento(amb, true, QStringLiteral("u4"), 1, QStringLiteral("2015-03-01"), 5, 2, QStringLiteral("BIANCHI SPA"),
              nessuno, 45, 9.9, {{101, 3, 10, 0}, {102, 1, 5, 0}, {100, 1, 10, 0}});
    documento(amb, true, QStringLiteral("u5"), 1, QStringLiteral("2015-03-05"), 10, 2, QStringLiteral("BIANCHI SPA"),
              nessuno, -10, -2.2, {{101, 1, 10, 0}});
    // u6 carries another spelling of party 1, so rankings by name split ROSSI in two, while
    // filters by party id keep it.
    documento(amb, true, QStringLiteral("u6"), 2, QStringLiteral("2015-05-20"), 1, 1, QStringLiteral("ROSSI S.R.L."),
              0.0, 20, 4.4, {{100, 1, 20, 0}});
    // Dated 2014, the one document outside 2015, for the date-limit cases.
    documento(amb, true, QStringLiteral("u7"), 10, QStringLiteral("2014-12-31"), 1, 2, QStringLiteral("BIANCHI SPA"),
              0.0, 1000, 220, {{101, 1, 1000, 0}});
    const QString verdi = QStringLiteral("FORNITURE VERDI SNC");
    // e1: 10x5 = 50 and 4x20 less 25% = 60 give the 110 taxable.
    documento(amb, false, QStringLiteral("e1"), 7, QStringLiteral("2015-03-31"), 7, 3, verdi, nessuno, 110, 24.2,
              {{100, 10, 5, 0}, {101, 4, 20, 25}});
    documento(amb, false, QStringLiteral("e2"), 8, QStringLiteral("2015-05-05"), 8, 3, verdi, nessuno, -20, -4.4,
              {{101, 1, 20, 0}});
    documento(amb, false, QStringLiteral("e3"), 9, QStringLiteral("2015-02-01"), 9, 3, verdi, nessuno, 14, 3.08,
              {{100, 2, 7, 0}});

    const QString pagamento =
        QStringLiteral("insert into pagamenti (id_numero_fattura_pagata, importo_pagato, "
                       "data_pagamento, modalita_pagamento) values "
                       "((select id_numero from fatture_uscita where id_fattura = 'u1'), ?, ?, ?)");
    amb.sql(pagamento, {e(100), QStringLiteral("2015-01-20"), QStringLiteral("CONTANTI")});
    amb.sql(pagamento, {e(50), QStringLiteral("2015-02-20"), QStringLiteral("ASSEGNO")});
    // The three payments add up to 219,60, u1's full total, so its register shows nothing left to
    // collect.
    amb.sql(pagamento, {e(69.6), QStringLiteral("2015-03-20"), QStringLiteral("BONIFICO")});
    amb.sql(
        QStringLiteral("insert into pagamenti_entrata (id_numero_fattura_pagata, importo_pagato, data_pagamento, "
                       "modalita_pagamento) values ((select id_numero from fatture_entrata where id_fattura = 'e1'), "
                       "?, '2015-04-30', 'BONIFICO')"),
        {e(134.2)});
    const QString iva =
        QStringLiteral("insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) values (?, ?)");
    amb.sql(iva, {QStringLiteral("2015-02-16"), e(10)});
    // The 2010 payment falls outside every period, yet the summary subtracts the 15 of both
    // payments whatever the dates.
    amb.sql(iva, {QStringLiteral("2010-01-16"), e(5)});
}
