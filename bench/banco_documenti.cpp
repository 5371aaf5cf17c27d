/*
 * Benchmark helpers for the document editors, doing each job twice, once through the editor and
 * once as plain SQL, so the two timings can be compared. On the plain path, nuova_chiave gives a
 * fresh key, riempi_buffer fills the edit buffer `elementi` under it, and prossimo_numero picks
 * the series' next number. salva_documento_sql then stores the document in one transaction, and
 * elimina_documento removes every trace of that key. On the editor path, nuovo_documento readies a
 * document and programma_salva presses save, judging success by the messages collected in
 * `messaggi`. apri_documento_sql and programma_apri time the opening of a stored document the same
 * two ways.
 */
#include "bench/banco_documenti.h"

#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "documents/modello_documenti.h"

#include <QComboBox>

namespace banco {

namespace {

// The lists show what fits the window and read on as they scroll, so opening costs their first
// page; the comparison at start-up reads them whole. A party whose town is missing is listed too,
// with an empty town, as the editors list it.
const char *const CLIENTI_SQL =
    "SELECT c.id_cliente, upper(printf('%s %!-10.10s %!-30.30s %!-25.25s %!-20.20s', "
    "CASE c.tipo_cf WHEN 1 THEN 'C' WHEN 2 THEN 'F' WHEN 3 THEN 'B' WHEN 4 THEN 'G' WHEN 5 THEN 'E' "
    "WHEN 6 THEN 'F' ELSE '' END, c.id_cliente, coalesce(c.ragione_sociale, ''), "
    "coalesce(c.indirizzo, ''), coalesce(m.nomcomune, ''))) "
    "FROM clienti c LEFT JOIN comuni m ON c.citta = m.id_comune WHERE c.tipo_cf = 1 ORDER BY c.ragione_sociale, "
    "c.id_cliente";
// An inner join, so articles whose category is not found are not listed; the category name fills
// both the second and the last field of each row.
const char *const ARTICOLI_SQL =
    "SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %s %s %!-15.15s', a.id_articolo, "
    "coalesce(t.nome, ''), coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "
    "coalesce(a.modello, ''), coalesce(t.nome, ''))) "
    "FROM tipologie t JOIN articoli a ON t.id_tipologia = a.tipologia ORDER BY t.nome, a.id_articolo";

} // namespace

void leggi_pagina(const documenti::ModelloRighe *m)
{
    // Stops at PAGINA rows or at the model's end, whichever comes first; DoNotOptimize keeps each
    // row's text from being computed and thrown away unseen.
    for (int r = 0; r < PAGINA && r < m->rowCount(); ++r)
        benchmark::DoNotOptimize(m->testo_riga(r));
}

std::pair<Righe, Righe> editore_aperto_sql(std::span<const char *const> combo, const char *clienti_sql,
                                           const char *articoli_sql)
{
    // Each combo query is read to its last row and the rows are discarded, as the editor's load
    // pays for filling the combos.
    for (const char *c : combo) {
        Istruzione q(c);
        benchmark::DoNotOptimize(tutte_le_righe(q));
    }
    // A null query falls back to the outgoing editors' customers and articles.
    Istruzione clienti(clienti_sql ? clienti_sql : CLIENTI_SQL), articoli(articoli_sql ? articoli_sql : ARTICOLI_SQL);
    return {pagina_sql(clienti), pagina_sql(articoli)};
}

bool stessi_elenchi(const char *chi, documenti::EditoreDocumento *e, const char *clienti_sql, const char *articoli_sql)
{
    Istruzione clienti(clienti_sql ? clienti_sql : CLIENTI_SQL), articoli(articoli_sql ? articoli_sql : ARTICOLI_SQL);
    // The label becomes "List3" or "List4" followed by `chi`; because of &&, the article lists are
    // not read when the party lists already differ.
    return stesse_righe((std::string("List3") + chi).c_str(), tutte_le_righe(e->modello_clienti()),
                        tutte_le_righe(clienti)) &&
           stesse_righe((std::string("List4") + chi).c_str(), tutte_le_righe(e->modello_articoli()),
                        tutte_le_righe(articoli));
}

std::string nuova_chiave()
{
    // Static, so keys keep counting across every call in the process: the first is "BENCH-S1", the
    // next "BENCH-S2", and so on.
    static int contatore = 0;
    return "BENCH-S" + std::to_string(++contatore);
}

void riempi_buffer(const std::string &chiave, int righe)
{
    // Takes articles with id above 100 in id order, at most ?2 of them, so fewer lines result when
    // fewer such articles exist. Each line has quantity 2 and a net amount in ten-thousandths,
    // e.g. price 12.345 gives round(12.345 * 2 * 10000) = 246900.
    Istruzione q("INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                 "unita_misura, sconto, totale_imponibile_riga) "
                 "SELECT ?1, id_articolo, 2, prezzo_vendita, aliquota_articolo, unita_misura, 0, "
                 "CAST(round(prezzo_vendita * 2 * 10000) AS INTEGER) FROM articoli "
                 "WHERE id_articolo > 100 ORDER BY id_articolo LIMIT ?2");
    q.t(chiave).i(righe);
    q.esegui();
}

qint64 prossimo_numero(int serie)
{
    // coalesce makes an empty year start at 1; with numbers 1 to 7 already in the series' year,
    // the answer is 8.
    Istruzione q("SELECT coalesce(max(numero), 0) + 1 FROM fatture_uscita WHERE numerazione_fattura = ? "
                 "AND data BETWEEN ? AND ?");
    q.i(serie).t(inizio_anno()).t(fine_anno());
    // An aggregate without GROUP BY always yields exactly one row, so a single step is enough.
    q.riga();
    return q.intero(0);
}

qint64 salva_documento_sql(const std::string &chiave, qint64 numero, int serie, const char *testata)
{
    // The checks, the line copy, the buffer emptying and the header write all share one
    // transaction, so a document is committed together with its lines.
    sql("BEGIN");
    Istruzione controlli("SELECT EXISTS (SELECT 1 FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero = ?2 "
                         "AND data BETWEEN ?3 AND ?4), "
                         "(SELECT data FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero < ?2 "
                         "AND data BETWEEN ?3 AND ?4 ORDER BY numero DESC LIMIT 1), "
                         "(SELECT data FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero > ?2 "
                         "AND data BETWEEN ?3 AND ?4 ORDER BY numero LIMIT 1), "
                         "EXISTS (SELECT 1 FROM fatture_uscita WHERE numero = 1 AND data BETWEEN ?3 AND ?4), "
                         "(SELECT count(*) FROM elementi WHERE id_fattura = ?5)");
    // Five parameters: ?1 the series, ?2 the number, ?3 and ?4 the year's bounds, ?5 the buffer
    // key.
    controlli.i(serie).i(numero).t(inizio_anno()).t(fine_anno()).t(chiave);
    // The answers are read in full only to pay their cost; nothing here acts on them.
    if (controlli.riga())
        controlli.leggi_tutto();
    // Each stored line gets state 0, and the order by id_elemento keeps the lines in the order
    // they were entered.
    Istruzione righe("INSERT INTO elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                     "aliquota_iva, unita_misura, sconto, totale_imponibile_riga, perc_deducibile, "
                     "perc_deducibile_contropartita, contropartita, commessa, stato) "
                     "SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, "
                     "sconto, totale_imponibile_riga, perc_deducibile, perc_deducibile_contropartita, "
                     "contropartita, commessa, 0 FROM elementi WHERE id_fattura = ? ORDER BY id_elemento");
    righe.t(chiave).esegui();
    // Emptied after the copy, so the buffer holds no rows of the saved key.
    Istruzione svuota("DELETE FROM elementi WHERE id_fattura = ?");
    svuota.t(chiave).esegui();
    Istruzione intestazione(testata);
    // The header is dated at the year's end, so the next prossimo_numero call for the same series
    // sees its number.
    intestazione.t(chiave).i(numero).t(fine_anno()).i(serie).esegui();
    // Read before COMMIT and right after the header insert, which is the last insert on the
    // connection, so it gives the header's id_numero.
    const qint64 id = sqlite3_last_insert_rowid(diretto);
    sql("COMMIT");
    return id;
}

void elimina_documento(const std::string &chiave, const char *testate)
{
    // Lines, header, buffer and the open-documents row go in one transaction, so the key is left
    // either fully present or fully gone.
    sql("BEGIN");
    Istruzione a("DELETE FROM elementi_fatturati WHERE id_fattura = ?");
    a.t(chiave).esegui();
    // The table's name is one of the program's own, never outside input.
    Istruzione b(("DELETE FROM " + std::string(testate) + " WHERE id_fattura = ?").c_str());
    b.t(chiave).esegui();
    Istruzione c("DELETE FROM elementi WHERE id_fattura = ?");
    c.t(chiave).esegui();
    Istruzione d("DELETE FROM documenti_aperti WHERE id_fattura = ?");
    d.t(chiave).esegui();
    sql("COMMIT");
}

void sql_salva(benchmark::State &stato, int serie, int righe, const char *testata)
{
    // Key, buffer and number are made with the clock paused; only the save and the reread of the
    // party list's first page are timed.
    for (auto _ : stato) {
        stato.PauseTiming();
        const std::string chiave = nuova_chiave();
        riempi_buffer(chiave, righe);
        const qint64 numero = prossimo_numero(serie);
        stato.ResumeTiming();
        salva_documento_sql(chiave, numero, serie, testata);
        // The window then shows its default party list again.
        Istruzione clienti(CLIENTI_SQL);
        benchmark::DoNotOptimize(pagina_sql(clienti));
        stato.PauseTiming();
        // Uses the default header table "fatture_uscita".
        elimina_documento(chiave);
        stato.ResumeTiming();
    }
}

void nuovo_documento(documenti::EditoreDocumento *e, int tipo)
{
    e->Command1_click();
    seleziona_combo(e->findChild<QComboBox *>(QStringLiteral("Combo5")), tipo);
    e->Command6_click();
    e->scegli_cliente(1);
}

void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e,
                     const std::function<std::string()> &prepara, const char *testate)
{
    // Preparing and emptying `messaggi` are untimed, so only this save's messages are checked and
    // only Command9_click is measured.
    for (auto _ : stato) {
        stato.PauseTiming();
        const std::string chiave = prepara();
        messaggi.svuota();
        stato.ResumeTiming();
        e->Command9_click();
        stato.PauseTiming();
        if (!messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio."))) {
            stato.SkipWithError(qPrintable(QStringLiteral("salvataggio non riuscito: ") + messaggi.testi().join(u'|')));
            // A failed save ends the run and skips the deletion, so that document is left in
            // place.
            break;
        }
        elimina_documento(chiave, testate);
        stato.ResumeTiming();
    }
}

void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e, int tipo, int righe)
{
    // The lambda copies `e`, `tipo` and `righe`, making a new document each iteration. Its buffer
    // is filled by plain SQL, and carica_elementi then loads those lines into the editor before
    // the timed save.
    programma_salva(stato, e, [=] {
        nuovo_documento(e, tipo);
        const std::string chiave = s(e->id_fattura_corrente);
        riempi_buffer(chiave, righe);
        e->carica_elementi();
        return chiave;
    });
}

void apri_documento_sql(const std::string &chiave, qint64 id_numero, const char *testata, bool con_totale_riga)
{
    // The header is read outside the transaction, before the buffer is replaced; a single step
    // reads its one row.
    Istruzione intestazione(testata);
    intestazione.i(id_numero);
    if (intestazione.riga())
        intestazione.leggi_tutto();
    sql("BEGIN");
    Istruzione svuota("DELETE FROM elementi WHERE id_fattura = ?");
    svuota.t(chiave).esegui();
    // With `con_totale_riga` the stored net amount is copied too; otherwise that column is left
    // out.
    Istruzione copia(con_totale_riga
                         ? "INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                           "unita_misura, sconto, totale_imponibile_riga, perc_deducibile, "
                           "perc_deducibile_contropartita, contropartita, commessa) "
                           "SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, "
                           "sconto, totale_imponibile_riga, perc_deducibile, perc_deducibile_contropartita, "
                           "contropartita, commessa FROM elementi_fatturati WHERE id_fattura = ?"
                         : "INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                           "unita_misura, sconto, perc_deducibile, perc_deducibile_contropartita, contropartita, "
                           "commessa) SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                           "unita_misura, sconto, perc_deducibile, perc_deducibile_contropartita, contropartita, "
                           "commessa FROM elementi_fatturati WHERE id_fattura = ?");
    copia.t(chiave).esegui();
    sql("COMMIT");
    Istruzione righe("SELECT e.id_elemento, a.codice_articolo, a.marca, a.modello, a.unita_misura, e.quantita, "
                     "e.aliquota_iva, e.prezzo_unitario, e.sconto FROM elementi e "
                     "JOIN articoli a ON a.id_articolo = e.id_articolo WHERE e.id_fattura = ? "
                     "ORDER BY e.id_elemento");
    righe.t(chiave);
    // Every line with its article is read, as the screen lists the whole document.
    while (righe.riga())
        righe.leggi_tutto();
    // The totals from the lines' stored net amounts, or from price and quantity.
    Istruzione totali(con_totale_riga
                          ? "SELECT sum(totale_imponibile_riga), sum(totale_imponibile_riga * aliquota_iva / 100.0) "
                            "FROM elementi WHERE id_fattura = ?"
                          : "SELECT sum(prezzo_unitario * quantita), sum(prezzo_unitario * quantita * aliquota_iva "
                            "/ 100.0) FROM elementi WHERE id_fattura = ?");
    // With price 10, quantity 3 and VAT 22, the second form gives 30 and 6.6; the first form sums
    // the stored net amounts instead.
    totali.t(chiave);
    if (totali.riga())
        totali.leggi_tutto();
}

void programma_apri(benchmark::State &stato, documenti::EditoreDocumento *e, qint64 id_numero, const QString &chiave)
{
    for (auto _ : stato) {
        // The same id is set before each reopening, since aggiorna_fattura reads it anew every
        // iteration.
        e->id_numero_passato = id_numero;
        e->aggiorna_fattura();
    }
    // Checked once, after all the timed iterations, against the key the document was expected to
    // open with.
    if (e->id_fattura_corrente != chiave)
        stato.SkipWithError("documento non aperto");
}

} // namespace banco
