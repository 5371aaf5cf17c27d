// Benchmarks of the incoming documents: the list and its filters, the editor, save and open.
#include "bench/banco_documenti.h"

#include "app/modulo.h"
#include "documents/incoming/Fatture_Entrata.h"
#include "documents/incoming/zoom_fatture_entrata.h"
#include "documents/modello_documenti.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace banco;

namespace {

constexpr int RIGHE_DOCUMENTO = 50;
constexpr int TIPO = 7;  // "Fattura acquisto": it needs a deposit and moves stock
constexpr int SERIE = 7; // its numbering series

struct Dati
{
    QString nome_filtro;     // the start of a supplier's name typed in the list's name filter
    qint64 fornitore = 0;    // the supplier of the documents saved here
    qint64 id_numero_50 = 0; // a stored document of 50 lines, to open
    QString chiave_50;
} dati;

// ---- plain SQL: the best single query for each answer ----

// A list row made by SQLite itself: the fixed-width, upper-cased text the list shows.
#define RIGA_LISTA                                                                                                     \
    "SELECT id_numero, upper(printf('%!-25.25s %!-20.20s   %!-30.30s   %!-12.12s   %!-10.10s  € %!-15.15s', "        \
    "coalesce(riferimento_acquisto, ''), coalesce(descrizione_tipologia, ''), coalesce(ragione_sociale_dest, ''), "    \
    "coalesce(substr(data, 9, 2) || '/' || substr(data, 6, 2) || '/' || substr(data, 1, 4), ''), "                     \
    "coalesce(numero, ''), coalesce(replace(printf('%.15g', totale_fattura / 10000.0), '.', ','), ''))) "              \
    "FROM fatture_entrata "

// "Lista Documenti Entrata" opens on every incoming document, newest first.
Righe lista_apertura_sql()
{
    Istruzione q(RIGA_LISTA "ORDER BY data DESC, numero DESC, id_numero DESC");
    return pagina_sql(q);
}

// The start of a name typed in "Ragione Sociale".
Righe lista_filtro_sql()
{
    Istruzione q(RIGA_LISTA "WHERE ragione_sociale_dest LIKE ? ESCAPE '\\' ORDER BY data DESC, id_numero DESC");
    q.t(s(dati.nome_filtro) + "%");
    return pagina_sql(q);
}

// A number typed in "Numero".
Righe lista_numero_sql()
{
    Istruzione q(RIGA_LISTA "WHERE numero = 12 ORDER BY id_numero");
    return pagina_sql(q);
}

// The opening of the editor: its combos, its party list (suppliers) and its article list.
const char *const FORNITORI_SQL =
    "SELECT c.id_cliente, upper(printf('%!-10.10s %!-30.30s %!-25.25s %!-30.30s %!-5.5s', c.id_cliente, "
    "coalesce(c.ragione_sociale, ''), coalesce(c.indirizzo, ''), coalesce(m.nomcomune, ''), "
    "coalesce(m.provcomune, ''))) "
    "FROM clienti c LEFT JOIN comuni m ON c.citta = m.id_comune WHERE c.tipo_cf = 2 ORDER BY c.ragione_sociale, "
    "c.id_cliente";
const char *const ARTICOLI_SQL =
    "SELECT a.id_articolo, upper(printf('%!-5.5s %!-15.15s %!-15.15s %!-30.30s %!-30.30s', a.id_articolo, "
    "coalesce(t.nome, ''), coalesce(a.codice_articolo, ''), coalesce(a.marca, ''), coalesce(a.modello, ''))) "
    "FROM tipologie t JOIN articoli a ON t.id_tipologia = a.tipologia ORDER BY t.nome, a.id_articolo";
const char *const COMBO_SQL[] = {
    "SELECT id_tipologia, upper(nome) FROM tipologie ORDER BY nome, id_tipologia",
    "SELECT tipo, upper(nome) FROM tipologie_documenti WHERE entrata = 1 ORDER BY ordine, tipo",
    "SELECT causale FROM causali ORDER BY id_causale",
    "SELECT id_modalita, modalita FROM modalita_pagamenti ORDER BY id_modalita",
    "SELECT nome_mezzo FROM mezzi_viaggio ORDER BY id_mezzo",
    "SELECT id_magazzino, nome FROM magazzini ORDER BY id_magazzino",
    "SELECT id_magazzino, nome FROM magazzini ORDER BY priorita DESC LIMIT 1",
};

std::pair<Righe, Righe> editore_sql()
{
    return editore_aperto_sql(COMBO_SQL, FORNITORI_SQL, ARTICOLI_SQL);
}

// Puts the 50 lines of a new document into the edit buffer, as the line editor leaves them
// (purchase prices, no line total).
void riempi_buffer_acquisto(const std::string &chiave)
{
    Istruzione q("INSERT INTO elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, "
                 "unita_misura, sconto) "
                 "SELECT ?1, id_articolo, 2, coalesce(prezzo_listino, 1), aliquota_articolo, unita_misura, 0 "
                 "FROM articoli WHERE id_articolo > 100 ORDER BY id_articolo LIMIT ?2");
    q.t(chiave).i(RIGHE_DOCUMENTO);
    q.esegui();
}

void elimina(const std::string &chiave)
{
    elimina_documento(chiave, "fatture_entrata");
}

// The save of a new 50-line purchase invoice: the checks that read the database, the lines
// moved from the buffer, the header written with the supplier's snapshot, in one transaction.
qint64 sql_salva_documento(const std::string &chiave, qint64 numero)
{
    sql("BEGIN");
    Istruzione controlli("SELECT (SELECT tipologia_fattura FROM fatture_entrata WHERE id_fattura = ?1), "
                         "(SELECT magazzino FROM tipologie_documenti WHERE tipo = ?2), "
                         "(SELECT count(*) FROM elementi WHERE id_fattura = ?1), "
                         "EXISTS (SELECT 1 FROM fatture_entrata f JOIN tipologie_documenti t "
                         "ON t.tipo = f.tipologia_fattura WHERE f.cliente = ?3 AND f.numero = ?4 "
                         "AND t.numerazione = ?5 AND f.data BETWEEN ?6 AND ?7 AND f.id_fattura <> ?1), "
                         "EXISTS (SELECT 1 FROM clienti c JOIN comuni m ON m.id_comune = c.citta "
                         "WHERE c.id_cliente = ?3)");
    controlli.t(chiave).i(TIPO).i(dati.fornitore).i(numero).i(SERIE).t(inizio_anno()).t(fine_anno());
    if (controlli.riga())
        controlli.leggi_tutto();
    Istruzione righe("INSERT INTO elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                     "aliquota_iva, unita_misura, sconto, perc_deducibile, perc_deducibile_contropartita, "
                     "contropartita, commessa) "
                     "SELECT id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, "
                     "sconto, perc_deducibile, perc_deducibile_contropartita, contropartita, commessa "
                     "FROM elementi WHERE id_fattura = ? ORDER BY id_elemento");
    righe.t(chiave).esegui();
    Istruzione svuota("DELETE FROM elementi WHERE id_fattura = ?");
    svuota.t(chiave).esegui();
    Istruzione testata(
        "INSERT INTO fatture_entrata (id_fattura, cliente, data, numero, totale_imponibile, iva, totale_fattura, "
        "tipologia_fattura, descrizione_tipologia, ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, "
        "provincia_dest, partita_iva_dest, cf_dest, riferimento_bolla, numero_ordine, modalita_pagamento, "
        "modalita_trasporto, causale, numero_colli, porto, forma_merce, luogo_ritiro, data_ora_inizio_ritiro, "
        "peso_lordo, peso_netto, vettore, riferimento_acquisto, scadenza_fattura, magazzino_entrata) "
        "SELECT ?1, c.id_cliente, ?2, ?3, 1000000, 220000, 1220000, ?4, 'FATTURA ACQUISTO', c.ragione_sociale, "
        "c.indirizzo, m.capcomune, m.nomcomune, m.provcomune, c.pi, c.codfis, '', '', '', '', '', '', '', '', '', "
        "'', '', '', '', '', ?2, 1 FROM clienti c JOIN comuni m ON m.id_comune = c.citta WHERE c.id_cliente = ?5");
    testata.t(chiave).t(fine_anno()).i(numero).i(TIPO).i(dati.fornitore).esegui();
    const qint64 id = sqlite3_last_insert_rowid(diretto);
    sql("COMMIT");
    return id;
}

// A number that nothing uses, different at every call.
qint64 nuovo_numero()
{
    static qint64 numero = 900000;
    return ++numero;
}

void sql_salva(benchmark::State &stato)
{
    for (auto _ : stato) {
        stato.PauseTiming();
        const std::string chiave = nuova_chiave();
        riempi_buffer_acquisto(chiave);
        stato.ResumeTiming();
        sql_salva_documento(chiave, nuovo_numero());
        stato.PauseTiming();
        elimina(chiave);
        stato.ResumeTiming();
    }
}

// Opening a stored document: its lines copied into the edit buffer, then header, lines with
// their articles and totals read for the screen.
void sql_apri(benchmark::State &stato)
{
    const std::string chiave = s(dati.chiave_50);
    for (auto _ : stato)
        apri_documento_sql(chiave, dati.id_numero_50, "SELECT * FROM fatture_entrata WHERE id_numero = ?", false);
}

// ---- the program's own code ----

// The list as the menu opens it (its load runs the list query), and its first page of rows.
void programma_lista_apertura(benchmark::State &stato)
{
    for (auto _ : stato) {
        zoom_fatture_entrata finestra;
        leggi_pagina(finestra.modello());
    }
}

void programma_lista_filtro(benchmark::State &stato)
{
    zoom_fatture_entrata finestra;
    finestra.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
    for (auto _ : stato) {
        finestra.Text22_change();
        leggi_pagina(finestra.modello());
    }
}

void programma_lista_numero(benchmark::State &stato)
{
    zoom_fatture_entrata finestra;
    finestra.findChild<QLineEdit *>(QStringLiteral("Text20"))->setText(QStringLiteral("12"));
    for (auto _ : stato) {
        finestra.Text20_change();
        leggi_pagina(finestra.modello());
    }
}

Fatture_Entrata *editore_aperto = nullptr;

Fatture_Entrata *editore()
{
    if (!editore_aperto)
        editore_aperto = new Fatture_Entrata;
    return editore_aperto;
}

// "Salva " of a new purchase invoice of 50 lines: the checks, the one-transaction save, the reset.
void programma_salva_entrata(benchmark::State &stato)
{
    Fatture_Entrata *e = editore();
    programma_salva(
        stato, e,
        [e] {
            e->Command11_click();
            seleziona_combo(e->findChild<QComboBox *>(QStringLiteral("Combo5")), TIPO);
            e->Command6_click();
            e->scegli_cliente(dati.fornitore);
            e->findChild<QLineEdit *>(QStringLiteral("Text14"))->setText(QStringLiteral("31/12/2025"));
            e->findChild<QLineEdit *>(QStringLiteral("Text15"))->setText(QString::number(nuovo_numero()));
            const std::string chiave = s(e->id_fattura_corrente);
            riempi_buffer_acquisto(chiave);
            e->carica_elementi();
            return chiave;
        },
        "fatture_entrata");
}

// The list's double click on a stored document of 50 lines: the editor opens it.
void programma_apri_50(benchmark::State &stato)
{
    Fatture_Entrata *e = editore();
    programma_apri(stato, e, dati.id_numero_50, dati.chiave_50);
    e->Command11_click();
}

// ---- the table ----

std::vector<Operazione> operazioni()
{
    return {
        {"entrata_lista_apertura", "Lista Documenti Entrata: apertura della finestra", programma_lista_apertura,
         ogni_volta<lista_apertura_sql>},
        {"entrata_lista_filtro", "Lista Documenti Entrata: filtro per nome", programma_lista_filtro,
         ogni_volta<lista_filtro_sql>},
        {"entrata_lista_numero", "Lista Documenti Entrata: filtro per numero", programma_lista_numero,
         ogni_volta<lista_numero_sql>},
        {"entrata_editore_apertura", "Documenti in Entrata: apertura della finestra", apertura_editore<Fatture_Entrata>,
         ogni_volta<editore_sql>},
        {"entrata_salva_50", "Salvataggio di un documento in entrata di 50 righe", programma_salva_entrata, sql_salva},
        {"entrata_apri_50", "Apertura di quel documento in entrata", programma_apri_50, sql_apri},
    };
}

bool prepara()
{
    {
        Istruzione q("SELECT cliente, substr(ragione_sociale_dest, 1, 4) FROM fatture_entrata "
                     "WHERE id_numero = 15000");
        q.riga();
        dati.fornitore = q.intero(0);
        dati.nome_filtro = QString::fromStdString(q.testo(1));
    }
    // The stored 50-line document that "open" reads.
    dati.chiave_50 = QStringLiteral("BENCH-E50");
    riempi_buffer_acquisto(s(dati.chiave_50));
    dati.id_numero_50 = sql_salva_documento(s(dati.chiave_50), nuovo_numero());

    {
        zoom_fatture_entrata finestra;
        if (!stesse_righe("List1", righe_programma(finestra.modello()), lista_apertura_sql()))
            return false;
        finestra.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
        if (!stesse_righe("List1 (filtro)", righe_programma(finestra.modello()), lista_filtro_sql()))
            return false;
        finestra.findChild<QLineEdit *>(QStringLiteral("Text20"))->setText(QStringLiteral("12"));
        if (!stesse_righe("List1 (numero)", righe_programma(finestra.modello()), lista_numero_sql()))
            return false;
    }
    if (!stessi_elenchi(" (entrata)", editore(), FORNITORI_SQL, ARTICOLI_SQL))
        return false;
    std::printf("entrata: filtro per nome: %s; documento di 50 righe: %lld\n", qPrintable(dati.nome_filtro),
                static_cast<long long>(dati.id_numero_50));
    return true;
}

void chiudi()
{
    delete editore_aperto;
    editore_aperto = nullptr;
    elimina(s(dati.chiave_50));
}

const bool registrato = registra_gruppo({35, "documenti in entrata", operazioni, prepara, chiudi});

} // namespace
