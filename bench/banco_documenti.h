#pragma once
// What the benchmarks of the outgoing editors share: their party and article lists as plain SQL
// writes them, the opening of an editor, a document of many lines put into the edit buffer, and
// the save and delete of a document, by the program and as plain SQL.
#include "bench/banco.h"

#include <span>
#include <utility>

namespace documenti {
class EditoreDocumento;
class ModelloRighe;
} // namespace documenti

namespace banco {

// The text of the first page of rows of a model-backed list, as the view asks for it.
void leggi_pagina(const documenti::ModelloRighe *m);

// Opening an editor: the combos its load fills (the queries `combo`), then the first page of its
// party list (customers) and of its article list.
std::pair<Righe, Righe> editore_aperto_sql(std::span<const char *const> combo);
// The editor as the menu opens it (its load runs), and the first page of its party and article
// lists as the view asks for them.
template <class Editore> void apertura_editore(benchmark::State &stato)
{
    for (auto _ : stato) {
        Editore finestra;
        leggi_pagina(finestra.modello_clienti());
        leggi_pagina(finestra.modello_articoli());
    }
}
// The editor's whole party and article lists are those plain SQL gives; false (and said, with
// `chi` naming the editor) otherwise.
bool stessi_elenchi(const char *chi, documenti::EditoreDocumento *e);

// A key that nothing uses, different at every call.
std::string nuova_chiave();
// Puts `righe` lines of a new document into the edit buffer, as the line editor leaves them.
void riempi_buffer(const std::string &chiave, int righe);
// The next number of series `serie` in the year.
qint64 prossimo_numero(int serie);
// The plain save of a new document in one transaction: the save checks that read the database
// (number used, dates of the numbers before and after, a number 1 in the year, lines in the
// buffer), the buffer lines moved to the stored lines, then the header written by `testata`, an
// INSERT ... SELECT bound with ?1 key, ?2 number, ?3 date, ?4 series. Its id_numero.
qint64 salva_documento_sql(const std::string &chiave, qint64 numero, int serie, const char *testata);
// Deletes a stored document's lines, header and buffer rows.
void elimina_documento(const std::string &chiave);
// The plain save of a new document of `righe` lines in series `serie`, and the party list the
// window shows again after it, timed alone (the buffer filled before, the document deleted after).
void sql_salva(benchmark::State &stato, int serie, int righe, const char *testata);

// A new document in an editor: the editor emptied, type `tipo` chosen, "Genera " pressed, the
// first party chosen.
void nuovo_documento(documenti::EditoreDocumento *e, int tipo);
// "Salva " of a new document of `righe` lines of type `tipo` in an editor, timed alone: the
// totals, the checks, the one-transaction save and the reset; the document is deleted after.
void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e, int tipo, int righe);

} // namespace banco
