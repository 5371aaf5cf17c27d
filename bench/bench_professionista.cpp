// Benchmarks of the professional documents: the editor's opening and the save of a 50-line
// document with the fund contribution and the withholding, beside the business editor's.
#include "bench/banco_documenti.h"

#include "documents/professional/fattura_professionista.h"

using namespace banco;

namespace {

constexpr int RIGHE_DOCUMENTO = 50;
constexpr int TIPO = 6; // "Fattura professionista", as shipped
constexpr int SERIE = 6;

// ---- plain SQL ----

// Opening the editor: the combos its load fills, the company's rates it reads last, and the first
// page of its party and article lists.
const char *const COMBO_SQL[] = {
    "SELECT id_tipologia, upper(nome) FROM tipologie ORDER BY nome, id_tipologia",
    "SELECT tipo, nome FROM tipologie_documenti WHERE uscita = 2 ORDER BY ordine, tipo",
    "SELECT id_modalita, modalita FROM modalita_pagamenti ORDER BY id_modalita",
    "SELECT id_conto, nome_conto FROM conti_bancari ORDER BY nome_conto, id_conto",
    "SELECT id_condizione, upper(nome) FROM condizioni_pagamento ORDER BY id_condizione",
    "SELECT fp_al_cassa, fp_aliquota_iva, fp_aliquota_ritenuta, fp_aliquota_iva_cassa FROM azienda "
    "ORDER BY id_azienda LIMIT 1",
};

std::pair<Righe, Righe> editore_sql()
{
    return editore_aperto_sql(COMBO_SQL);
}

// The header of a new 50-line professional document (fee, contribution, withholding and the
// amount due after it), written by the shared plain save.
const char *const TESTATA_PROFESSIONISTA =
    "INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, descrizione_tipologia, "
    "numerazione_fattura, totale_imponibile, iva, totale_fattura, compenso_netto, fp_contributo_cassa, "
    "fp_importo_ritenuta, fp_causale_pagamento, cliente, ragione_sociale_dest, indirizzo_dest, cap_dest, "
    "citta_dest, provincia_dest, partita_iva_dest, cf_dest, esigibilita_iva, magazzino_uscita, agente, "
    "scadenza_fattura) "
    "SELECT ?1, ?2, ?3, 6, 'FATTURA PROFESSIONISTA', ?4, 10400000, 2288000, 10688000, 10000000, 400000, "
    "2000000, '', c.id_cliente, c.ragione_sociale, c.indirizzo, m.capcomune, m.nomcomune, m.provcomune, "
    "c.pi, c.codfis, 'D', 0, -1, ?3 FROM clienti c LEFT JOIN comuni m ON m.id_comune = c.citta "
    "WHERE c.id_cliente = 1";

void sql_salva_professionista(benchmark::State &stato)
{
    sql_salva(stato, SERIE, RIGHE_DOCUMENTO, TESTATA_PROFESSIONISTA);
}

// ---- the program's own code ----

fattura_professionista *editore_aperto = nullptr;

fattura_professionista *editore()
{
    if (!editore_aperto)
        editore_aperto = new fattura_professionista;
    return editore_aperto;
}

// "Salva " of a new professional document of 50 lines: the totals with the contribution and
// the withholding, the checks, the one-transaction save, the reset.
void programma_salva_professionista(benchmark::State &stato)
{
    programma_salva(stato, editore(), TIPO, RIGHE_DOCUMENTO);
}

// ---- the table ----

std::vector<Operazione> operazioni()
{
    return {
        {"professionista_apertura", "Documenti in uscita Professionista: apertura della finestra",
         apertura_editore<fattura_professionista>, ogni_volta<editore_sql>},
        {"professionista_salva_50", "Salvataggio di un documento professionista di 50 righe",
         programma_salva_professionista, sql_salva_professionista},
    };
}

bool prepara()
{
    return stessi_elenchi(" (professionista)", editore());
}

void chiudi()
{
    delete editore_aperto;
    editore_aperto = nullptr;
}

// Printed right after the outgoing documents, whose editor it sits beside.
const bool registrato = registra_gruppo({31, "documenti professionista", operazioni, prepara, chiudi});

} // namespace
