// bench_brivao [--db=FILE.mdb] [benchmark options]
// Times, on the ten-year data set made by genera_dati, the operations a user waits for: each
// once through the program's own code and once as the best plain SQL for the same answer run
// straight on SQLite, then prints a table with the ratio. The data set is copied first, so the
// saves measured here never change it.
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "articles/articoli.h"
#include "articles/giacenza.h"
#include "articles/zoom_articoli.h"
#include "documents/Fatture_uscita.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/modello_documenti.h"
#include "documents/numerazione.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// ---- the two ways in: the program's database connection and a plain SQLite one ----

sqlite3 *diretto = nullptr; // plain SQLite on the same file
// Boxes the program shows are recorded; every Yes/No question is answered No.
piattaforma::MessaggiRegistrati messaggi;

struct Dati
{
    qint64 articolo_movimentato = 0;   // the article with the most stored lines
    QString nome_filtro;               // a party name typed in the list's name filter
    qint64 id_numero_50 = 0;           // a stored document of 50 lines, to open
    QString chiave_50;
    int serie = 1;                     // invoices' numbering series
    int anno = 2025;                   // the busiest year: "today" for the benchmarks
} dati;

// The working copy of the data set, removed on every way out.
QTemporaryDir *cartella_lavoro = nullptr;

[[noreturn]] void fallito(const char *dove)
{
    std::fprintf(stderr, "bench_brivao: %s: %s\n", dove, sqlite3_errmsg(diretto));
    if (cartella_lavoro)
        cartella_lavoro->remove();
    std::exit(1);
}

// A statement prepared per call, as a window prepares its query each time it runs it.
class Istruzione
{
public:
    explicit Istruzione(const char *sql)
    {
        if (sqlite3_prepare_v2(diretto, sql, -1, &st, nullptr) != SQLITE_OK)
            fallito(sql);
    }
    ~Istruzione() { sqlite3_finalize(st); }
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    Istruzione &i(qint64 v) { sqlite3_bind_int64(st, ++n, v); return *this; }
    Istruzione &t(const std::string &v)
    {
        sqlite3_bind_text(st, ++n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool riga()
    {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            fallito(sqlite3_sql(st));
        return rc == SQLITE_ROW;
    }
    void esegui() { while (riga()) {} }
    qint64 intero(int c) const { return sqlite3_column_int64(st, c); }
    double reale(int c) const { return sqlite3_column_double(st, c); }
    std::string testo(int c) const
    {
        const auto *p = sqlite3_column_text(st, c);
        return p ? reinterpret_cast<const char *>(p) : "";
    }
    // Every column of the current row read as the screen would read it.
    void leggi_tutto() const
    {
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }

private:
    sqlite3_stmt *st = nullptr;
    int n = 0;
};

void sql(const char *testo)
{
    char *msg = nullptr;
    if (sqlite3_exec(diretto, testo, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "bench_brivao: %s: %s\n", testo, msg ? msg : "");
        sqlite3_free(msg);
        fallito("SQL");
    }
}

std::string s(const QString &q) { return q.toStdString(); }

// A list shows its first rows at once; a model fetches this many before the view paints.
constexpr int PAGINA = 256;
constexpr int RIGHE_DOCUMENTO = 50;

std::string inizio_anno() { return std::to_string(dati.anno) + "-01-01"; }
std::string fine_anno() { return std::to_string(dati.anno) + "-12-31"; }

// ---- plain SQL: the best single query for each answer ----

// Rows of a list as (record id, text shown).
using Righe = std::vector<std::pair<qint64, std::string>>;

// A benchmark that gets one answer per iteration.
template<auto risposta>
void ogni_volta(benchmark::State &stato)
{
    for (auto _ : stato)
        benchmark::DoNotOptimize(risposta());
}

// A benchmark that opens a window (its load runs) per iteration.
template<class Finestra>
void apertura(benchmark::State &stato)
{
    for (auto _ : stato)
        Finestra finestra;
}

// A list row made by SQLite itself: the same fixed-width, upper-cased text the list shows, so
// the plain query gives the very answer the window gives.
#define RIGA_LISTA                                                                                  \
    "SELECT id_numero, upper(printf('%!-20.20s   %!-30.30s   %!-12.12s   %!-10.10s  € %!-15.15s%!-20.20s', " \
    "coalesce(descrizione_tipologia, ''), coalesce(ragione_sociale_dest, ''), "                     \
    "coalesce(substr(data, 9, 2) || '/' || substr(data, 6, 2) || '/' || substr(data, 1, 4), ''), "  \
    "coalesce(numero, ''), coalesce(replace(printf('%.15g', totale_fattura / 10000.0), '.', ','), ''), " \
    "coalesce(nome_file, ''))) FROM fatture_uscita "

// The first page of rows of a list query, as (id_numero, text).
Righe pagina_sql(Istruzione &q)
{
    Righe righe;
    for (int k = 0; k < PAGINA && q.riga(); ++k)
        righe.emplace_back(q.intero(0), q.testo(1));
    return righe;
}

// "Lista Documenti Uscita" opens on every outgoing document by series, newest first.
Righe lista_apertura_sql()
{
    Istruzione q(RIGA_LISTA "ORDER BY numerazione_fattura, data DESC, numero DESC");
    return pagina_sql(q);
}

// A part of a name typed in "Ragione Sociale".
Righe lista_filtro_sql()
{
    Istruzione q(RIGA_LISTA "WHERE ragione_sociale_dest LIKE ? ESCAPE '\\' ORDER BY data DESC, numero DESC");
    q.t("%" + s(dati.nome_filtro) + "%");
    return pagina_sql(q);
}

// The pairs of numbers of the series in the year that do not follow by 1. The numbers come in
// order straight from the index on (type, date, number); the walk is a loop over whole numbers.
std::vector<std::pair<qint64, qint64>> buchi_sql()
{
    Istruzione numeri("SELECT numero FROM fatture_uscita WHERE tipologia_fattura IN "
                      "(SELECT tipo FROM tipologie_documenti WHERE numerazione = ?1) "
                      "AND data BETWEEN ?2 AND ?3 ORDER BY numero");
    numeri.i(dati.serie).t(inizio_anno()).t(fine_anno());
    std::vector<std::pair<qint64, qint64>> buchi;
    for (qint64 precedente = 0, primo = 1; numeri.riga(); primo = 0) {
        const qint64 n = numeri.intero(0);
        if (!primo && n - precedente != 1)
            buchi.emplace_back(precedente, n);
        precedente = n;
    }
    return buchi;
}

// "Genera ": a free key, the next number of the series, the gaps of the year.
void sql_genera(benchmark::State &stato)
{
    for (auto _ : stato) {
        Istruzione chiave("SELECT EXISTS (SELECT 1 FROM elementi WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM elementi_fatturati WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM fatture_uscita WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM fatture_entrata WHERE id_fattura = ?1)");
        chiave.t("3112202510203042");
        chiave.riga();
        benchmark::DoNotOptimize(chiave.intero(0));

        Istruzione numero("SELECT max(numero) + 1 FROM fatture_uscita WHERE numerazione_fattura = ?1 AND data = "
                          "(SELECT max(data) FROM fatture_uscita WHERE numerazione_fattura = ?1 "
                          "AND data BETWEEN ?2 AND ?3)");
        numero.i(dati.serie).t(inizio_anno()).t(fine_anno());
        numero.riga();
        benchmark::DoNotOptimize(numero.intero(0));

        benchmark::DoNotOptimize(buchi_sql());
    }
}

// Puts the 50 lines of a new document into the edit buffer, as the line editor leaves them.
void riempi_buffer(const std::string &chiave)
{
    Istruzione q("INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                 "unita_misura, sconto, totale_imponibile_riga) "
                 "SELECT ?1, id_articolo, 2, prezzo_vendita, aliquota_articolo, unita_misura, 0, "
                 "CAST(round(prezzo_vendita * 2 * 10000) AS INTEGER) FROM articoli "
                 "WHERE id_articolo > 100 ORDER BY id_articolo LIMIT ?2");
    q.t(chiave).i(RIGHE_DOCUMENTO);
    q.esegui();
}

void elimina_documento(const std::string &chiave)
{
    sql("BEGIN");
    Istruzione a("DELETE FROM elementi_fatturati WHERE id_fattura = ?");
    a.t(chiave).esegui();
    Istruzione b("DELETE FROM fatture_uscita WHERE id_fattura = ?");
    b.t(chiave).esegui();
    Istruzione c("DELETE FROM elementi WHERE id_fattura = ?");
    c.t(chiave).esegui();
    sql("COMMIT");
}

// The save of a new 50-line invoice: number free in its series and year, lines moved from the
// buffer, header written, all in one transaction.
qint64 sql_salva_documento(const std::string &chiave, qint64 numero)
{
    sql("BEGIN");
    // The save checks that read the database, in one query: number already used, dates of the
    // numbers before and after, a number 1 in the year, lines in the buffer.
    Istruzione controlli(
        "SELECT EXISTS (SELECT 1 FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero = ?2 "
        "AND data BETWEEN ?3 AND ?4), "
        "(SELECT data FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero < ?2 "
        "AND data BETWEEN ?3 AND ?4 ORDER BY numero DESC LIMIT 1), "
        "(SELECT data FROM fatture_uscita WHERE numerazione_fattura = ?1 AND numero > ?2 "
        "AND data BETWEEN ?3 AND ?4 ORDER BY numero LIMIT 1), "
        "EXISTS (SELECT 1 FROM fatture_uscita WHERE numero = 1 AND data BETWEEN ?3 AND ?4), "
        "(SELECT count(*) FROM elementi WHERE id_fattura = ?5)");
    controlli.i(dati.serie).i(numero).t(inizio_anno()).t(fine_anno()).t(chiave);
    if (controlli.riga())
        controlli.leggi_tutto();
    Istruzione righe("INSERT INTO elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                     "aliquota_iva, unita_misura, sconto, totale_imponibile_riga, perc_deducibile, "
                     "perc_deducibile_contropartita, contropartita, commessa, stato) "
                     "SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, "
                     "sconto, totale_imponibile_riga, perc_deducibile, perc_deducibile_contropartita, "
                     "contropartita, commessa, 0 FROM elementi WHERE id_fattura = ? ORDER BY id_elemento");
    righe.t(chiave).esegui();
    Istruzione svuota("DELETE FROM elementi WHERE id_fattura = ?");
    svuota.t(chiave).esegui();
    Istruzione testata(
        "INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, descrizione_tipologia, "
        "numerazione_fattura, totale_imponibile, iva, totale_fattura, ult_perc_sconto, cliente, "
        "ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, provincia_dest, nazione_dest, "
        "partita_iva_dest, cf_dest, destinazione_indirizzo, esigibilita_iva, art17, dicituraart17, "
        "magazzino_uscita, scadenza_fattura) "
        "SELECT ?1, ?2, ?3, 1, 'FATTURA', ?4, 1000000, 220000, 1220000, 0, c.id_cliente, c.ragione_sociale, "
        "c.indirizzo, m.capcomune, m.nomcomune, m.provcomune, m.nazione, c.pi, c.codfis, 'LO STESSO', 'D', 0, "
        "'', 1, ?3 FROM clienti c JOIN comuni m ON m.id_comune = c.citta WHERE c.id_cliente = 1");
    testata.t(chiave).i(numero).t(fine_anno()).i(dati.serie).esegui();
    const qint64 id = sqlite3_last_insert_rowid(diretto);
    sql("COMMIT");
    return id;
}

// A key that nothing uses, different at every call.
std::string nuova_chiave()
{
    static int contatore = 0;
    return "BENCH-S" + std::to_string(++contatore);
}

qint64 prossimo_numero()
{
    Istruzione q("SELECT coalesce(max(numero), 0) + 1 FROM fatture_uscita WHERE numerazione_fattura = ? "
                 "AND data BETWEEN ? AND ?");
    q.i(dati.serie).t(inizio_anno()).t(fine_anno());
    q.riga();
    return q.intero(0);
}

void sql_salva(benchmark::State &stato)
{
    for (auto _ : stato) {
        stato.PauseTiming();
        const std::string chiave = nuova_chiave();
        riempi_buffer(chiave);
        const qint64 numero = prossimo_numero();
        stato.ResumeTiming();
        sql_salva_documento(chiave, numero);
        stato.PauseTiming();
        elimina_documento(chiave);
        stato.ResumeTiming();
    }
}

// Opening a stored document: its lines copied into the edit buffer, then header, lines with
// their articles and totals read for the screen.
void sql_apri(benchmark::State &stato)
{
    const std::string chiave = s(dati.chiave_50);
    for (auto _ : stato) {
        Istruzione testata("SELECT * FROM v_fatture_uscita WHERE id_numero = ?");
        testata.i(dati.id_numero_50);
        if (testata.riga())
            testata.leggi_tutto();
        sql("BEGIN");
        Istruzione svuota("DELETE FROM elementi WHERE id_fattura = ?");
        svuota.t(chiave).esegui();
        Istruzione copia("INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                         "unita_misura, sconto, totale_imponibile_riga, perc_deducibile, "
                         "perc_deducibile_contropartita, contropartita, commessa) "
                         "SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, "
                         "sconto, totale_imponibile_riga, perc_deducibile, perc_deducibile_contropartita, "
                         "contropartita, commessa FROM elementi_fatturati WHERE id_fattura = ?");
        copia.t(chiave).esegui();
        sql("COMMIT");
        Istruzione righe("SELECT e.id_elemento, a.codice_articolo, a.marca, a.modello, a.unita_misura, e.quantita, "
                         "e.aliquota_iva, e.prezzo_unitario, e.sconto FROM elementi e "
                         "JOIN articoli a ON a.id_articolo = e.id_articolo WHERE e.id_fattura = ? "
                         "ORDER BY e.id_elemento");
        righe.t(chiave);
        double imponibile = 0, iva = 0;
        while (righe.riga()) {
            righe.leggi_tutto();
            const double netto = righe.reale(7) * righe.reale(5) * (1 - righe.reale(8) / 100.0);
            imponibile += netto;
            iva += netto * righe.reale(6) / 100.0;
        }
        benchmark::DoNotOptimize(imponibile + iva);
    }
}

// Opening the outgoing editor: its party list (customers) and article list, each row the text
// the list shows.
Righe tutte_le_righe(Istruzione &q)
{
    Righe righe;
    while (q.riga())
        righe.emplace_back(q.intero(0), q.testo(1));
    return righe;
}

Righe clienti_sql()
{
    Istruzione q("SELECT c.id_cliente, upper(printf('%s %!-10.10s %!-30.30s %!-25.25s %!-20.20s', "
                 "CASE c.tipo_cf WHEN 1 THEN 'C' WHEN 2 THEN 'F' WHEN 3 THEN 'B' WHEN 4 THEN 'G' WHEN 5 THEN 'E' "
                 "WHEN 6 THEN 'F' ELSE '' END, c.id_cliente, coalesce(c.ragione_sociale, ''), "
                 "coalesce(c.indirizzo, ''), coalesce(m.nomcomune, ''))) "
                 "FROM clienti c JOIN comuni m ON c.citta = m.id_comune WHERE c.tipo_cf = 1 ORDER BY c.ragione_sociale");
    return tutte_le_righe(q);
}

Righe articoli_sql()
{
    Istruzione q("SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %s %s %!-15.15s', a.id_articolo, "
                 "coalesce(t.nome, ''), coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "
                 "coalesce(a.modello, ''), coalesce(t.nome, ''))) "
                 "FROM tipologie t JOIN articoli a ON t.id_tipologia = a.tipologia ORDER BY t.nome");
    return tutte_le_righe(q);
}

std::pair<Righe, Righe> editore_sql()
{
    return {clienti_sql(), articoli_sql()};
}

// "Articoli" (the article register) opens on every article by category and code.
Righe registro_articoli_sql()
{
    Istruzione q("SELECT a.id_articolo, printf('%!-25.25s %!-5.5s %!-15.15s %!-30.30s %!-30.30s ', "
                 "coalesce(t.nome, ''), a.id_articolo, coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "
                 "coalesce(a.modello, '')) FROM tipologie t JOIN articoli a ON t.id_tipologia = a.tipologia "
                 "ORDER BY t.nome, a.codice_articolo, a.marca, a.modello");
    return tutte_le_righe(q);
}

// The article picker opens on every article with its selling price ("###.00").
Righe scelta_articoli_sql()
{
    Istruzione q("SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %!-15.15s %!-45.45s    € %s', "
                 "a.id_articolo, coalesce(t.nome, ''), coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), "
                 "coalesce(a.modello, ''), CASE WHEN a.prezzo_vendita IS NULL THEN '' "
                 "WHEN abs(a.prezzo_vendita) < 0.995 THEN replace(replace(printf('%.2f', a.prezzo_vendita), '0.', '.'), "
                 "'.', ',') ELSE replace(printf('%.2f', a.prezzo_vendita), '.', ',') END)) "
                 "FROM tipologie t, articoli a WHERE t.id_tipologia = a.tipologia ORDER BY t.nome");
    return tutte_le_righe(q);
}

// Stock on hand: incoming minus outgoing stored quantities over stock-moving types.
qint64 giacenza_sql(qint64 id_articolo)
{
    Istruzione q("SELECT (SELECT coalesce(sum(e.quantita), 0) FROM elementi_fatturati e "
                 "JOIN fatture_entrata f ON f.id_fattura = e.id_fattura "
                 "JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura "
                 "WHERE e.id_articolo = ?1 AND t.magazzino = 1) "
                 "- (SELECT coalesce(sum(e.quantita), 0) FROM elementi_fatturati e "
                 "JOIN fatture_uscita f ON f.id_fattura = e.id_fattura "
                 "JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura "
                 "WHERE e.id_articolo = ?1 AND t.magazzino = 1) "
                 "FROM articoli WHERE id_articolo = ?1 AND mov_magazzino = 1");
    q.i(id_articolo);
    return q.riga() ? q.intero(0) : 0;
}

qint64 giacenza_movimentato_sql()
{
    return giacenza_sql(dati.articolo_movimentato);
}

// ---- the program's own code ----

// The window as the menu opens it (its load runs the list query), and the text of the first
// page of rows as the view asks for it.
void leggi_pagina(const ModelloDocumenti *m)
{
    for (int r = 0; r < PAGINA && r < m->rowCount(); ++r)
        benchmark::DoNotOptimize(m->testo_riga(r));
}

void programma_lista_apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        Zoom_fatture_uscita finestra;
        leggi_pagina(finestra.modello());
    }
}

// The list alone, rebuilt by "Tutti" with the opening query: the model's query and first page.
void programma_lista_righe(benchmark::State &stato)
{
    Zoom_fatture_uscita finestra;
    auto *tutti = finestra.findChild<QPushButton *>(QStringLiteral("Command2"));
    for (auto _ : stato) {
        tutti->click();
        leggi_pagina(finestra.modello());
    }
}

// The name typed in "Ragione Sociale"; the list is rebuilt when typing pauses.
void programma_lista_filtro(benchmark::State &stato)
{
    Zoom_fatture_uscita finestra;
    finestra.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
    for (auto _ : stato) {
        finestra.filtra_lista();
        leggi_pagina(finestra.modello());
    }
}

qint64 giacenza_movimentato()
{
    return calcola_giacenza(dati.articolo_movimentato);
}

// ---- the outgoing editor ----

// The editor of outgoing documents, opened once as the menu opens it.
Fatture_uscita *editore_aperto = nullptr;

Fatture_uscita *editore()
{
    if (!editore_aperto)
        editore_aperto = new Fatture_uscita;
    return editore_aperto;
}

// A new invoice in the editor: type "Fattura" chosen, "Genera " pressed, a customer chosen.
void nuova_fattura(Fatture_uscita *e)
{
    e->Command1_click();
    seleziona_combo(e->findChild<QComboBox *>(QStringLiteral("Combo5")), 1);
    e->Command6_click();
    e->scegli_cliente(1);
}

// The rows a list of the program shows: the first page of a document list, every row of a
// list widget.
Righe righe_programma(const ModelloRighe *m)
{
    Righe righe;
    for (int r = 0; r < PAGINA && r < m->rowCount(); ++r)
        righe.emplace_back(m->id(r), s(m->testo_riga(r)));
    return righe;
}

// Every row of a model-backed list.
Righe tutte_le_righe(ModelloRighe *m)
{
    m->carica_tutto();
    Righe righe;
    for (int r = 0; r < m->rowCount(); ++r)
        righe.emplace_back(m->id(r), s(m->testo_riga(r)));
    return righe;
}

Righe righe_programma(const QListWidget *lista)
{
    Righe righe;
    for (int r = 0; r < lista->count(); ++r)
        righe.emplace_back(lista->item(r)->data(Qt::UserRole).toLongLong(), s(lista->item(r)->text()));
    return righe;
}

// Both ways must give the same rows, or the comparison means nothing.
bool stesse_righe(const char *lista, const Righe &programma, const Righe &sql)
{
    if (programma == sql)
        return true;
    std::fprintf(stderr, "bench_brivao: %s: il programma e SQL diretto danno righe diverse (%zu e %zu)\n", lista,
                 programma.size(), sql.size());
    const auto diversa = std::mismatch(programma.begin(), programma.end(), sql.begin(), sql.end());
    if (diversa.first != programma.end() && diversa.second != sql.end())
        std::fprintf(stderr, "  [%s]\n  [%s]\n", diversa.first->second.c_str(), diversa.second->second.c_str());
    return false;
}

// "Genera " on a chosen type: a free key, the gap scan of the year, the next number.
void programma_genera(benchmark::State &stato)
{
    Fatture_uscita *e = editore();
    nuova_fattura(e);
    for (auto _ : stato)
        e->Command6_click();
    e->Command1_click();
}

// "Salva " of a new invoice of 50 lines: the checks, the one-transaction save, the reset.
void programma_salva(benchmark::State &stato)
{
    Fatture_uscita *e = editore();
    for (auto _ : stato) {
        stato.PauseTiming();
        nuova_fattura(e);
        const std::string chiave = s(e->id_fattura_corrente);
        riempi_buffer(chiave);
        e->carica_elementi();
        messaggi.svuota();
        stato.ResumeTiming();
        e->Command9_click();
        stato.PauseTiming();
        if (!messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio."))) {
            stato.SkipWithError(qPrintable(QStringLiteral("salvataggio non riuscito: ") + messaggi.testi().join(u'|')));
            break;
        }
        elimina_documento(chiave);
        stato.ResumeTiming();
    }
}

// The list's double click on a stored document of 50 lines: the editor opens it.
void programma_apri(benchmark::State &stato)
{
    Fatture_uscita *e = editore();
    for (auto _ : stato) {
        e->id_numero_passato = dati.id_numero_50;
        e->aggiorna_fattura();
    }
    if (e->id_fattura_corrente != dati.chiave_50)
        stato.SkipWithError("documento non aperto");
    e->Command1_click();
}

// ---- the table of operations ----

struct Operazione
{
    std::string id;
    std::string nome;
    void (*programma)(benchmark::State &);
    void (*sql)(benchmark::State &);
};

const std::vector<Operazione> &operazioni()
{
    static const std::vector<Operazione> tutte{
        {"lista_apertura", "Lista Documenti Uscita: apertura della finestra", programma_lista_apertura,
         ogni_volta<lista_apertura_sql>},
        {"lista_righe", "Lista Documenti Uscita: righe (\"Tutti\")", programma_lista_righe,
         ogni_volta<lista_apertura_sql>},
        {"lista_filtro", "Lista Documenti Uscita: filtro per nome", programma_lista_filtro,
         ogni_volta<lista_filtro_sql>},
        {"editore_apertura", "Documenti in Uscita Impresa: apertura della finestra", apertura<Fatture_uscita>,
         ogni_volta<editore_sql>},
        {"genera", "\"Genera \": numero proposto e controllo buchi", programma_genera, sql_genera},
        {"salva_50", "Salvataggio di un documento di 50 righe", programma_salva, sql_salva},
        {"apri_50", "Apertura di quel documento", programma_apri, sql_apri},
        {"registro_articoli", "Articoli: apertura della finestra", apertura<articoli>,
         ogni_volta<registro_articoli_sql>},
        {"scelta_articoli", "Scelta articolo (zoom_articoli): apertura", apertura<zoom_articoli>,
         ogni_volta<scelta_articoli_sql>},
        {"giacenza", "calcola_giacenza dell'articolo più movimentato", ogni_volta<giacenza_movimentato>,
         ogni_volta<giacenza_movimentato_sql>},
    };
    return tutte;
}

void registra_benchmark()
{
    for (const Operazione &op : operazioni()) {
        if (op.programma)
            benchmark::RegisterBenchmark((op.id + "/programma").c_str(), op.programma)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((op.id + "/sql").c_str(), op.sql)->Unit(benchmark::kMillisecond);
    }
}

// Opens both connections on the working copy in `cartella` and finds the rows the benchmarks
// work on.
bool prepara(const QString &cartella)
{
    imposta_cartella_applicazione(cartella);
    if (!apri_database())
        return false;
    const QString file = percorso_applicazione(QStringLiteral("db.mdb"));
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &diretto, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fallito("apertura");
    sqlite3_busy_timeout(diretto, 5000);

    {
        Istruzione busy("SELECT e.id_articolo FROM elementi_fatturati e JOIN articoli a ON a.id_articolo = e.id_articolo "
                        "WHERE a.mov_magazzino = 1 GROUP BY e.id_articolo ORDER BY count(*) DESC LIMIT 1");
        busy.riga();
        dati.articolo_movimentato = busy.intero(0);
        Istruzione nome("SELECT ragione_sociale_dest FROM fatture_uscita WHERE id_numero = 50000");
        nome.riga();
        dati.nome_filtro = QString::fromStdString(nome.testo(0));
    }

    // The stored 50-line document that "open" reads.
    dati.chiave_50 = QStringLiteral("BENCH50");
    riempi_buffer(s(dati.chiave_50));
    dati.id_numero_50 = sql_salva_documento(s(dati.chiave_50), prossimo_numero());

    // Both ways must give the same answer, or the comparison means nothing.
    if (calcola_giacenza(dati.articolo_movimentato) != giacenza_sql(dati.articolo_movimentato)) {
        std::fprintf(stderr, "bench_brivao: calcola_giacenza e SQL diretto non coincidono\n");
        return false;
    }

    {
        Zoom_fatture_uscita finestra;
        if (!stesse_righe("List1", righe_programma(finestra.modello()), lista_apertura_sql()))
            return false;
        finestra.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
        finestra.filtra_lista();
        if (!stesse_righe("List1 (filtro)", righe_programma(finestra.modello()), lista_filtro_sql()))
            return false;
    }

    {
        articoli registro;
        zoom_articoli scelta;
        if (!stesse_righe("articoli", righe_programma(registro.List1), registro_articoli_sql())
            || !stesse_righe("zoom_articoli", tutte_le_righe(scelta.modello()), scelta_articoli_sql()))
            return false;
    }
    std::vector<std::pair<qint64, qint64>> buchi;
    for (const documenti::Discontinuita &d : documenti::discontinuita_numerazione(dati.serie, dati.anno))
        buchi.emplace_back(d.precedente, d.successivo);
    if (buchi != buchi_sql()) {
        std::fprintf(stderr, "bench_brivao: controllo dei buchi: il programma e SQL diretto non coincidono\n");
        return false;
    }
    if (!stesse_righe("List3", tutte_le_righe(editore()->modello_clienti()), clienti_sql())
        || !stesse_righe("List4", tutte_le_righe(editore()->modello_articoli()), articoli_sql()))
        return false;

    // "Today" is the last day of the busiest year.
    piattaforma::imposta_orologio_fisso(QDate(dati.anno, 12, 31), QTime(10, 20, 30), {0.42});
    piattaforma::imposta_backend_messaggi(&messaggi);
    anno_corrente = dati.anno;
    id_sessione_corrente = QStringLiteral("31122025102030");
    std::printf("articolo più movimentato: %lld; filtro per nome: %s; documento di 50 righe: %lld\n",
                static_cast<long long>(dati.articolo_movimentato), qPrintable(dati.nome_filtro),
                static_cast<long long>(dati.id_numero_50));
    return true;
}

void chiudi()
{
    delete editore_aperto;
    piattaforma::imposta_backend_messaggi(nullptr);
    sqlite3_close(diretto);
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}


// The mean real time of each benchmark, for the closing table.
class Raccoglitore : public benchmark::ConsoleReporter
{
public:
    // The time of each benchmark: the median of the repetitions when there are several.
    std::map<std::string, double> millisecondi;

    explicit Raccoglitore(bool colori) : ConsoleReporter(colori ? OO_Color : OO_None) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string nome = r.run_name.str();
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (mediana || (r.run_type == Run::RT_Iteration && !mediane.count(nome)))
                millisecondi[nome] = r.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                                     / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (mediana)
                mediane.insert(nome);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> mediane;
};

void stampa_tabella(const Raccoglitore &r)
{
    std::printf("\n| Operazione / Operation | programma (ms) | SQL diretto (ms) | rapporto |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const Operazione &op : operazioni()) {
        const auto p = r.millisecondi.find(op.id + "/programma");
        const auto s = r.millisecondi.find(op.id + "/sql");
        if (p == r.millisecondi.end() && s == r.millisecondi.end())
            continue;
        auto ms = [&](auto it) {
            char b[32];
            if (it == r.millisecondi.end())
                std::snprintf(b, sizeof b, "-");
            else
                std::snprintf(b, sizeof b, "%.2f", it->second);
            return std::string(b);
        };
        std::string rapporto = "-";
        if (p != r.millisecondi.end() && s != r.millisecondi.end() && s->second > 0) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f", p->second / s->second);
            rapporto = b;
        }
        std::printf("| %s | %s | %s | %s |\n", op.nome.c_str(), ms(p).c_str(), ms(s).c_str(), rapporto.c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Our own option first; Google Benchmark takes the rest.
    QString dati = QStringLiteral(BRIVAO_BENCH_DATI);
    std::vector<char *> argomenti;
    for (int k = 0; k < argc; ++k) {
        if (std::strncmp(argv[k], "--db=", 5) == 0)
            dati = QString::fromLocal8Bit(argv[k] + 5);
        else
            argomenti.push_back(argv[k]);
    }
    int n = static_cast<int>(argomenti.size());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(n, argomenti.data());
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    benchmark::Initialize(&n, argomenti.data());

    if (!QFile::exists(dati)) {
        std::fprintf(stderr, "bench_brivao: %s non esiste: crearlo con genera_dati\n", qPrintable(dati));
        return 1;
    }
    // The working copy lies beside the data set, on the same disk.
    QTemporaryDir cartella(QFileInfo(dati).absolutePath() + QStringLiteral("/lavoro-XXXXXX"));
    const QString copia = QDir(cartella.path()).filePath(QStringLiteral("db.mdb"));
    if (!cartella.isValid() || !QFile::copy(dati, copia)) {
        std::fprintf(stderr, "bench_brivao: impossibile copiare %s\n", qPrintable(dati));
        return 1;
    }
    cartella_lavoro = &cartella;
    if (!prepara(cartella.path()))
        return 1;
    registra_benchmark();

    Raccoglitore raccoglitore(isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&raccoglitore);
    stampa_tabella(raccoglitore);
    chiudi();
    benchmark::Shutdown();
    return 0;
}
