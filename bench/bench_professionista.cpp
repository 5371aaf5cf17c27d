// Benchmarks of the professional documents: the editor's opening and the save of a 50-line
// document with the fund contribution and the withholding, beside the business editor's.
#include "bench/banco_documenti.h"

#include "documents/professional/fattura_professionista.h"

#include <tuple>

using namespace banco;

namespace {

constexpr int RIGHE_DOCUMENTO = 50;
constexpr int TIPO = 6; // "Fattura professionista", as shipped
constexpr int SERIE = 6;

// ---- plain SQL ----

// Opening the editor: its party and article lists, and the company's rates.
std::tuple<Righe, Righe, double> editore_sql()
{
    Istruzione aliquote("SELECT fp_al_cassa, fp_aliquota_iva, fp_aliquota_ritenuta, fp_aliquota_iva_cassa "
                        "FROM azienda ORDER BY id_azienda LIMIT 1");
    double somma = 0;
    if (aliquote.riga())
        somma = aliquote.reale(0) + aliquote.reale(1) + aliquote.reale(2) + aliquote.reale(3);
    return {clienti_editore_sql(), articoli_editore_sql(), somma};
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
         apertura<fattura_professionista>, ogni_volta<editore_sql>},
        {"professionista_salva_50", "Salvataggio di un documento professionista di 50 righe",
         programma_salva_professionista, sql_salva_professionista},
    };
}

bool prepara()
{
    return stesse_righe("List3 (professionista)", tutte_le_righe(editore()->modello_clienti()),
                        clienti_editore_sql()) &&
           stesse_righe("List4 (professionista)", tutte_le_righe(editore()->modello_articoli()),
                        articoli_editore_sql());
}

void chiudi()
{
    delete editore_aperto;
    editore_aperto = nullptr;
}

// Printed right after the outgoing documents, whose editor it sits beside.
const bool registrato = registra_gruppo({31, "documenti professionista", operazioni, prepara, chiudi});

} // namespace
