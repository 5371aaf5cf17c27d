/*
 * Builds the open-items and closed-items lists of documents and their payments. query_partite
 * composes one SQL query over a document table and its payment table. It adds each document's paid
 * sum, filters it, and gives it an order as a list of terms; ordine_sql turns those terms into
 * ORDER BY, and the batch reader reuses them to continue after the last row. The heading functions
 * and the row functions use the same column widths, so every text lines up in a fixed-width list.
 * The Colonna values index the query's columns, for the row texts and for id_numero_partita. The
 * other functions fill simple lists of a document's payments, of payment modes and of suppliers.
 */
#include "payments/partite.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/query_sql.h"
#include "documents/numerazione.h"

namespace payments {

namespace {

// Columns of query_partite, in order.
enum Colonna {
    // Each value is the position of its column in the SELECT of query_partite: c_riferimento (7)
    // is f.riferimento_acquisto for incoming documents and NULL otherwise, and c_tipologia (9) is
    // t.nome. A column added to or moved in the SELECT must move here too.
    c_id_numero,
    c_id_fattura,
    c_numero,
    c_data,
    c_scadenza,
    c_totale,
    c_modalita_documento,
    c_riferimento,
    c_ragione_sociale,
    c_tipologia,
    c_pagato
};

// A field of a row: its text left-aligned in `larghezza` characters.
struct Campo
{
    QString testo;
    int larghezza;
};

// Headings and rows both go through here, so equal widths give equal positions. For example,
// {"Numero", 8} then {"Data", 12} puts "Data" at character 8.
QString riga(std::initializer_list<Campo> campi)
{
    QString r;
    for (const Campo &c : campi)
        r += colonna(c.testo, c.larghezza);
    return r;
}

QString testo_totale(const QVariant &v)
{
    return numero_testo(app::importo_db(v));
}

} // namespace

// Number and dates go into optional fields: query_partite adds a condition only for those holding
// a value, and only for a non-empty name.
FiltroPartite filtro_caselle(const QString &nome, const QString &numero, const QString &dal, const QString &al)
{
    FiltroPartite f;
    f.nome = nome;
    f.numero = numero_documento(numero);
    f.dal = leggi_data(dal);
    f.al = leggi_data(al);
    return f;
}

QueryPartite query_partite(Verso direzione, StatoPartita stato, const FiltroPartite &filtro)
{
    // Only incoming documents have riferimento_acquisto. Outgoing ones select NULL in its place,
    // so every later column keeps its index.
    const bool entrata = direzione == Verso::entrata;
    // The paid sum is read inside the query, document by document, from the index on the paid
    // document: the rows then come in the list's order straight from the date index, so the
    // first screen shows at once even when ten years of documents lie behind it.
    QueryPartite q;
    // The inner select makes pagato a column of f. The state condition and the order terms then
    // all refer to f, and the string ends in "AND " for the condition that condizione_stato_sql
    // appends. A document with no payments gets NULL from sum().
    q.sql = QStringLiteral(
                "SELECT f.id_numero, f.id_fattura, f.numero, f.data, f.scadenza_fattura, f.totale_fattura,"
                " f.modalita_pagamento, %3, c.ragione_sociale, t.nome, f.pagato"
                " FROM (SELECT d.id_numero, d.id_fattura, d.numero, d.data, d.scadenza_fattura, d.totale_fattura,"
                " d.modalita_pagamento, d.cliente, d.tipologia_fattura, d.ragione_sociale_dest%4,"
                " (SELECT sum(p.importo_pagato) FROM %2 p WHERE p.id_numero_fattura_pagata = d.id_numero) AS pagato"
                " FROM %1 d) f"
                " JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
                " JOIN clienti c ON c.id_cliente = f.cliente"
                " WHERE t.mov_cassa IN (1, 2) AND ")
                .arg(tabella_documenti(direzione), tabella_pagamenti(direzione),
                     entrata ? QStringLiteral("f.riferimento_acquisto") : QStringLiteral("NULL"),
                     entrata ? QStringLiteral(", d.riferimento_acquisto") : QString()) +
            condizione_stato_sql(stato, QStringLiteral("f.totale_fattura"), QStringLiteral("f.pagato"));
    // Matches the name written on the document (ragione_sociale_dest), not the party's record, as
    // a LIKE pattern from modello_like.
    if (!filtro.nome.isEmpty()) {
        q.sql += QStringLiteral(" AND f.ragione_sociale_dest") + QLatin1String(LIKE_ESCAPE);
        q.valori << modello_like(filtro.nome, false);
    }
    // An absent bound is passed as an empty string.
    app::aggiungi_periodo(q.sql, q.valori, QStringLiteral("f.data"), filtro.dal ? data_iso(*filtro.dal) : QString(),
                          filtro.al ? data_iso(*filtro.al) : QString());
    if (filtro.numero) {
        q.sql += QStringLiteral(" AND f.numero = ?");
        q.valori << *filtro.numero;
    }
    // Only a positive id filters: righe_fornitori gives its "all suppliers" row the id 0, which
    // lists every party.
    if (filtro.id_cliente > 0) {
        q.sql += QStringLiteral(" AND f.cliente = ?");
        q.valori << filtro.id_cliente;
    }
    // The record number last keeps documents of one day in a steady order.
    const QueryPartite::Termine numero{QStringLiteral("f.id_numero"), c_id_numero, false};
    const QueryPartite::Termine scadenza{QStringLiteral("f.scadenza_fattura"), c_scadenza, false};
    // Each term's column must hold the same expression in the SELECT, because the batch reader
    // takes the last row's values from those columns to start the next batch. No terms means no
    // ORDER BY, and the reader then takes the whole list in one read.
    switch (filtro.ordine) {
    case OrdinePartite::data_decrescente:
        // Both terms descending: the newest date first, and within one day the highest record
        // number first.
        q.ordine = {{QStringLiteral("f.data"), c_data, true}, {numero.espressione, numero.colonna, true}};
        break;
    case OrdinePartite::scadenza:
        q.ordine = {scadenza, numero};
        break;
    case OrdinePartite::scadenza_ragione_decrescente:
        // Due date rising, party name falling, then record number, giving " ORDER BY
        // f.scadenza_fattura, c.ragione_sociale DESC, f.id_numero".
        q.ordine = {scadenza, {QStringLiteral("c.ragione_sociale"), c_ragione_sociale, true}, numero};
        break;
    }
    return q;
}

// For example {scadenza, numero} gives " ORDER BY f.scadenza_fattura, f.id_numero". An empty order
// gives an empty string, so nothing is appended to the query.
QString QueryPartite::ordine_sql() const
{
    if (ordine.isEmpty())
        return {};
    QStringList termini;
    for (const Termine &t : ordine)
        termini << t.espressione + (t.decrescente ? QStringLiteral(" DESC") : QString());
    return QStringLiteral(" ORDER BY ") + termini.join(QStringLiteral(", "));
}

// Two rows, a heading and a separator, matching the two heading rows the list model keeps at the
// top. For incoming documents the widths add up to 141, the separator's length.
QStringList intestazione_aperte(Verso direzione)
{
    const QString separatore(141, QLatin1Char('-'));
    if (direzione == Verso::uscita)
        return {riga({{QStringLiteral("Tipo"), 30},
                      {QStringLiteral("Cliente"), 40},
                      {QStringLiteral("Numero"), 8},
                      {QStringLiteral("Data"), 12},
                      {QStringLiteral("Scadenza"), 15},
                      {QStringLiteral("Importo"), 15},
                      {QString(), 10},
                      {QStringLiteral("Tipo Pagamento"), 30}}),
                separatore};
    return {riga({{QStringLiteral("Cliente"), 20},
                  {QStringLiteral("tipo"), 15},
                  {QStringLiteral("Numero"), 8},
                  {QStringLiteral("Data"), 12},
                  {QStringLiteral("Scadenza"), 15},
                  {QStringLiteral("Importo"), 15},
                  {QStringLiteral("Riferimento"), 15},
                  {QString(), 1},
                  {QStringLiteral("Pagato"), 10},
                  {QStringLiteral("Rimanenza"), 30}}),
            separatore};
}

QString riga_aperta(Verso direzione, const dati::Riga &d)
{
    // Both amounts may be empty. The paid column then shows a default Currency, while
    // testo_stato_partita receives the optionals as they are.
    const std::optional<Currency> totale = app::importo_db(d.value(c_totale));
    const std::optional<Currency> pagato = app::importo_db(d.value(c_pagato));
    if (direzione == Verso::uscita)
        return riga({{testo(d.value(c_tipologia)), 30},
                     {testo(d.value(c_ragione_sociale)), 40},
                     {testo(d.value(c_numero)), 8},
                     {data_testo(d.value(c_data)), 12},
                     {data_testo(d.value(c_scadenza)), 15},
                     {testo_totale(d.value(c_totale)), 15},
                     {numero_testo(pagato.value_or(Currency())), 10},
                     {testo_stato_partita(totale, pagato), 30}});
    return riga({{testo(d.value(c_ragione_sociale)), 20},
                 {testo(d.value(c_tipologia)), 15},
                 {testo(d.value(c_numero)), 8},
                 {data_testo(d.value(c_data)), 12},
                 {data_testo(d.value(c_scadenza)), 15},
                 {testo_totale(d.value(c_totale)), 15},
                 {testo(d.value(c_riferimento)), 15},
                 {QStringLiteral(" "), 1},
                 {numero_testo(pagato.value_or(Currency())), 10},
                 {testo_stato_partita(totale, pagato), 30}});
}

// The first two fields swap with the direction: outgoing documents put the type first (30, 35),
// incoming ones the party (25, 25). riga_chiusa uses the same choice.
QStringList intestazione_chiuse(Verso direzione)
{
    const bool uscita = direzione == Verso::uscita;
    return {riga({{uscita ? QStringLiteral("Tipo") : QStringLiteral("Cliente"), uscita ? 30 : 25},
                  {uscita ? QStringLiteral("Cliente") : QStringLiteral("Tipo Doc."), uscita ? 35 : 25},
                  {QStringLiteral("Numero"), 8},
                  {QStringLiteral("Data"), 12},
                  {QStringLiteral("Importo"), 15},
                  {QStringLiteral("Modalità Pagamento"), 20},
                  {QString(), 10},
                  {QStringLiteral("Tipo Pagamento"), 30}}),
            QString(141, QLatin1Char('-'))};
}

QString riga_chiusa(Verso direzione, const dati::Riga &d)
{
    const bool uscita = direzione == Verso::uscita;
    const QString tipologia = testo(d.value(c_tipologia));
    const QString parte = testo(d.value(c_ragione_sociale));
    const std::optional<Currency> totale = app::importo_db(d.value(c_totale));
    const std::optional<Currency> pagato = app::importo_db(d.value(c_pagato));
    // The unnamed 10-character heading field stands over the paid amount, and the last field over
    // the item's state.
    return riga({{uscita ? tipologia : parte, uscita ? 30 : 25},
                 {uscita ? parte : tipologia, uscita ? 35 : 25},
                 {testo(d.value(c_numero)), 8},
                 {data_testo(d.value(c_data)), 12},
                 {testo_totale(d.value(c_totale)), 15},
                 {testo(d.value(c_modalita_documento)), 20},
                 {numero_testo(pagato.value_or(Currency())), 10},
                 {testo_stato_partita(totale, pagato), 30}});
}

// The id the list model stores for each row, read from the first column.
qint64 id_numero_partita(const dati::Riga &documento)
{
    return documento.value(c_id_numero).toLongLong();
}

// Two heading rows with id -1, then one row per payment of document id_numero, in id order. Each
// payment's row carries its id_pagamento.
RigheLista righe_pagamenti(Verso direzione, qint64 id_numero)
{
    RigheLista righe;
    righe.aggiungi(riga({{QStringLiteral("Cliente"), 30},
                         {QStringLiteral("Numero"), 15},
                         {QStringLiteral("Data"), 15},
                         {QStringLiteral("Scadenza"), 15},
                         {QStringLiteral("Importo"), 15},
                         {QStringLiteral("Data Pagamento"), 15},
                         {QStringLiteral("Modalità Pagamento"), 25},
                         {QStringLiteral("Ricevuta"), 15},
                         {QStringLiteral("Istituto"), 15}}),
                   -1);
    righe.aggiungi(QString(140, QLatin1Char('-')), -1);
    // The joins keep the condition on mov_cassa 1 or 2: a payment of a document of another class
    // gives no row, leaving only the heading.
    dati::Istruzione q =
        esegui(QStringLiteral("SELECT p.id_pagamento, c.ragione_sociale, f.numero, f.data, f.scadenza_fattura,"
                              " p.importo_pagato, p.data_pagamento, p.modalita_pagamento, p.numero_cro,"
                              " p.numero_bollettino, p.istituto"
                              " FROM %2 p JOIN %1 f ON f.id_numero = p.id_numero_fattura_pagata"
                              " JOIN clienti c ON c.id_cliente = f.cliente"
                              " JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
                              " WHERE t.mov_cassa IN (1, 2) AND p.id_numero_fattura_pagata = ?"
                              " ORDER BY p.id_pagamento")
                   .arg(tabella_documenti(direzione), tabella_pagamenti(direzione)),
               {id_numero});
    // The receipt field joins numero_cro and numero_bollettino with a space inside one
    // 15-character column.
    while (q.next())
        righe.aggiungi(riga({{testo(q.value(1)), 30},
                             {testo(q.value(2)), 15},
                             {data_testo(q.value(3)), 15},
                             {data_testo(q.value(4)), 15},
                             {testo_totale(q.value(5)), 15},
                             {data_testo(q.value(6)), 15},
                             {testo(q.value(7)), 25},
                             {testo(q.value(8)) + QLatin1Char(' ') + testo(q.value(9)), 15},
                             {testo(q.value(10)), 15}}),
                       q.value(0).toLongLong());
    return righe;
}

// Operation types whose name contains "effettuato pagamento", upper-cased and carrying their id.
// For incoming documents only those with tipo_operazione 2 are listed.
RigheLista righe_modalita_pagamento(Verso direzione)
{
    RigheLista righe;
    dati::Istruzione q =
        esegui(QStringLiteral("SELECT id_tipologia_operazione, nome_operazione FROM tipologie_operazioni"
                              " WHERE nome_operazione LIKE '%effettuato pagamento%'%1"
                              " ORDER BY nome_operazione, id_tipologia_operazione")
                   .arg(direzione == Verso::entrata ? QStringLiteral(" AND tipo_operazione = 2") : QString()));
    while (q.next())
        righe.aggiungi(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    return righe;
}

// A first row for all suppliers with id 0, then each party with tipo_cf 2, name upper-cased and
// padded to 40. The inner join with comuni leaves out any party whose città matches no town.
RigheLista righe_fornitori()
{
    RigheLista righe;
    righe.aggiungi(QStringLiteral("Tutti i Fornitori").toUpper(), 0);
    dati::Istruzione q =
        esegui(QStringLiteral("SELECT clienti.id_cliente, clienti.ragione_sociale FROM clienti"
                              " JOIN comuni ON comuni.id_comune = clienti.citta"
                              " WHERE clienti.tipo_cf = 2 ORDER BY clienti.ragione_sociale, clienti.id_cliente"));
    while (q.next())
        righe.aggiungi(colonna(testo(q.value(1)).toUpper(), 40) + QLatin1Char(' '), q.value(0).toLongLong());
    return righe;
}

} // namespace payments
