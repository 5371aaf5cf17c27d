// Benchmarks of the outgoing documents: the list, the editor, "Genera ", save and open.
#include "bench/banco_documenti.h"

#include "app/modulo.h"
#include "documents/Fatture_uscita.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/modello_documenti.h"
#include "documents/numerazione.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace banco;

namespace {

constexpr int RIGHE_DOCUMENTO = 50;

struct Dati
{
    QString nome_filtro;     // a party name typed in the list's name filter
    qint64 id_numero_50 = 0; // a stored document of 50 lines, to open
    QString chiave_50;
    int serie = 1; // invoices' numbering series
} dati;

// ---- plain SQL: the best single query for each answer ----

// "Lista Documenti Uscita" opens on every outgoing document by series, newest first.
Righe lista_apertura_sql()
{
    return lista_uscita_sql();
}

// A part of a name typed in "Ragione Sociale".
Righe lista_filtro_sql()
{
    return lista_uscita_filtro_sql(dati.nome_filtro);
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

// "Genera ": the key left goes and a free key is taken for this copy (one transaction), the next
// number of the series, the gaps of the year.
void sql_genera(benchmark::State &stato)
{
    int n = 0;
    for (auto _ : stato) {
        const std::string lasciata = "BENCH-G" + std::to_string(n), presa = "BENCH-G" + std::to_string(++n);
        sql("BEGIN IMMEDIATE");
        Istruzione via("DELETE FROM elementi WHERE id_fattura = ?");
        via.t(lasciata).esegui();
        Istruzione libera("DELETE FROM documenti_aperti WHERE id_fattura = ?");
        libera.t(lasciata).esegui();
        Istruzione chiave("SELECT EXISTS (SELECT 1 FROM elementi WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM elementi_fatturati WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM fatture_uscita WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM fatture_entrata WHERE id_fattura = ?1) "
                          "OR EXISTS (SELECT 1 FROM documenti_aperti WHERE id_fattura = ?1)");
        chiave.t(presa);
        chiave.riga();
        benchmark::DoNotOptimize(chiave.intero(0));
        Istruzione prendi("INSERT OR IGNORE INTO documenti_aperti (id_fattura, id_sessione) VALUES (?, 'BENCH')");
        prendi.t(presa).esegui();
        sql("COMMIT");

        Istruzione numero("SELECT max(numero) + 1 FROM fatture_uscita WHERE numerazione_fattura = ?1 AND data = "
                          "(SELECT max(data) FROM fatture_uscita WHERE numerazione_fattura = ?1 "
                          "AND data BETWEEN ?2 AND ?3)");
        numero.i(dati.serie).t(inizio_anno()).t(fine_anno());
        numero.riga();
        benchmark::DoNotOptimize(numero.intero(0));

        benchmark::DoNotOptimize(buchi_sql());
    }
    sql("DELETE FROM documenti_aperti WHERE id_sessione = 'BENCH'");
}

// The header of a new 50-line invoice, written by the shared plain save.
const char *const TESTATA_FATTURA =
    "INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, descrizione_tipologia, "
    "numerazione_fattura, totale_imponibile, iva, totale_fattura, ult_perc_sconto, cliente, "
    "ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, provincia_dest, nazione_dest, "
    "partita_iva_dest, cf_dest, destinazione_indirizzo, esigibilita_iva, art17, dicituraart17, "
    "magazzino_uscita, scadenza_fattura) "
    "SELECT ?1, ?2, ?3, 1, 'FATTURA', ?4, 1000000, 220000, 1220000, 0, c.id_cliente, c.ragione_sociale, "
    "c.indirizzo, m.capcomune, m.nomcomune, m.provcomune, m.nazione, c.pi, c.codfis, 'LO STESSO', 'D', 0, "
    "'', 1, ?3 FROM clienti c JOIN comuni m ON m.id_comune = c.citta WHERE c.id_cliente = 1";

void sql_salva_fattura(benchmark::State &stato)
{
    sql_salva(stato, dati.serie, RIGHE_DOCUMENTO, TESTATA_FATTURA);
}

// Opening a stored document: its lines copied into the edit buffer, then header, lines with
// their articles and totals read for the screen.
void sql_apri(benchmark::State &stato)
{
    const std::string chiave = s(dati.chiave_50);
    for (auto _ : stato)
        apri_documento_sql(chiave, dati.id_numero_50, "SELECT * FROM v_fatture_uscita WHERE id_numero = ?", true);
}

// The rows of the combos the editor fills when it opens, and the look-ups its reset makes.
const char *const COMBO_SQL[] = {
    "SELECT id_tipologia, upper(nome) FROM tipologie ORDER BY nome, id_tipologia",
    "SELECT tipo, nome FROM tipologie_documenti WHERE uscita = 1 ORDER BY ordine, tipo",
    "SELECT id_causale, causale FROM causali ORDER BY id_causale",
    "SELECT id_modalita, modalita FROM modalita_pagamenti ORDER BY id_modalita",
    "SELECT id_mezzo, upper(nome_mezzo) FROM mezzi_viaggio ORDER BY id_mezzo",
    "SELECT id_conto, nome_conto FROM conti_bancari ORDER BY nome_conto, id_conto",
    "SELECT id_magazzino, nome FROM magazzini ORDER BY id_magazzino",
    "SELECT id_magazzino, nome FROM magazzini ORDER BY priorita DESC LIMIT 1",
    "SELECT id_agente, upper(codice_agente) || ' (' || percentuale_provvigione || '%)' FROM agenti ORDER BY id_agente",
    "SELECT id_condizione, upper(nome) FROM condizioni_pagamento ORDER BY id_condizione",
};

} // namespace

std::pair<Righe, Righe> banco::editore_uscita_sql()
{
    return editore_aperto_sql(COMBO_SQL);
}

Righe banco::lista_uscita_sql()
{
    Istruzione q(RIGA_LISTA_USCITA "ORDER BY numerazione_fattura, data DESC, numero DESC, id_numero DESC");
    return pagina_sql(q);
}

Righe banco::lista_uscita_tutta_sql()
{
    Istruzione q(RIGA_LISTA_USCITA "ORDER BY numerazione_fattura, data DESC, numero DESC, id_numero DESC");
    return tutte_le_righe(q);
}

Righe banco::lista_uscita_filtro_sql(const QString &nome)
{
    Istruzione q(RIGA_LISTA_USCITA
                 "WHERE ragione_sociale_dest LIKE ? ESCAPE '\\' ORDER BY data DESC, numero DESC, id_numero DESC");
    // Appended, not "%" + ... + "%": GCC 12 wrongly warns of an overlapping copy there in Release.
    std::string modello = "%";
    modello += s(nome);
    modello += '%';
    q.t(modello);
    return pagina_sql(q);
}

namespace {

std::pair<Righe, Righe> editore_sql()
{
    return editore_uscita_sql();
}

// ---- the program's own code ----

// The window as the menu opens it (its load runs the list query), and the text of the first
// page of rows as the view asks for it.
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

// ---- the outgoing editor ----

// The editor of outgoing documents, opened once as the menu opens it.
Fatture_uscita *editore_aperto = nullptr;

Fatture_uscita *editore()
{
    if (!editore_aperto)
        editore_aperto = new Fatture_uscita;
    return editore_aperto;
}

// "Genera " on a chosen type: a free key, the gap scan of the year, the next number.
void programma_genera(benchmark::State &stato)
{
    Fatture_uscita *e = editore();
    nuovo_documento(e, 1);
    for (auto _ : stato)
        e->Command6_click();
    e->Command1_click();
}

// "Salva " of a new invoice of 50 lines: the checks, the one-transaction save, the reset.
void programma_salva_fattura(benchmark::State &stato)
{
    programma_salva(stato, editore(), 1, RIGHE_DOCUMENTO);
}

// The list's double click on a stored document of 50 lines: the editor opens it.
void programma_apri_50(benchmark::State &stato)
{
    Fatture_uscita *e = editore();
    programma_apri(stato, e, dati.id_numero_50, dati.chiave_50);
    e->Command1_click();
}

// ---- the table ----

std::vector<Operazione> operazioni()
{
    return {
        {"lista_apertura", "Lista Documenti Uscita: apertura della finestra", programma_lista_apertura,
         ogni_volta<lista_apertura_sql>},
        {"lista_righe", "Lista Documenti Uscita: righe (\"Tutti\")", programma_lista_righe,
         ogni_volta<lista_apertura_sql>},
        {"lista_filtro", "Lista Documenti Uscita: filtro per nome", programma_lista_filtro,
         ogni_volta<lista_filtro_sql>},
        {"editore_apertura", "Documenti in Uscita Impresa: apertura della finestra", apertura_editore<Fatture_uscita>,
         ogni_volta<editore_sql>},
        {"genera", "\"Genera \": numero proposto e controllo buchi", programma_genera, sql_genera},
        {"salva_50", "Salvataggio di un documento di 50 righe", programma_salva_fattura, sql_salva_fattura},
        {"apri_50", "Apertura di quel documento", programma_apri_50, sql_apri},
    };
}

bool prepara()
{
    {
        Istruzione nome("SELECT ragione_sociale_dest FROM fatture_uscita WHERE id_numero = 50000");
        nome.riga();
        dati.nome_filtro = QString::fromStdString(nome.testo(0));
    }
    // The stored 50-line document that "open" reads.
    dati.chiave_50 = QStringLiteral("BENCH50");
    riempi_buffer(s(dati.chiave_50), RIGHE_DOCUMENTO);
    dati.id_numero_50 =
        salva_documento_sql(s(dati.chiave_50), prossimo_numero(dati.serie), dati.serie, TESTATA_FATTURA);

    {
        Zoom_fatture_uscita finestra;
        if (!stesse_righe("List1", righe_programma(finestra.modello()), lista_apertura_sql()))
            return false;
        finestra.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
        finestra.filtra_lista();
        if (!stesse_righe("List1 (filtro)", righe_programma(finestra.modello()), lista_filtro_sql()))
            return false;
    }
    std::vector<std::pair<qint64, qint64>> buchi;
    for (const documenti::Discontinuita &d : documenti::discontinuita_numerazione(dati.serie, ANNO))
        buchi.emplace_back(d.precedente, d.successivo);
    if (!stessa_risposta("controllo dei buchi", buchi, buchi_sql()))
        return false;
    if (!stessi_elenchi("", editore()))
        return false;
    std::printf("filtro per nome: %s; documento di 50 righe: %lld\n", qPrintable(dati.nome_filtro),
                static_cast<long long>(dati.id_numero_50));
    return true;
}

void chiudi()
{
    delete editore_aperto;
    editore_aperto = nullptr;
}

const bool registrato = registra_gruppo({30, "documenti in uscita", operazioni, prepara, chiudi});

} // namespace
