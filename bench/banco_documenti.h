#pragma once
// What the benchmarks of the outgoing editors share: their party and article lists as plain SQL
// writes them, a document of many lines put into the edit buffer, and the plain save and delete
// of a stored document.
#include "bench/banco.h"

namespace documenti {
class EditoreDocumento;
}

namespace banco {

// The party list (customers) and the article list of an outgoing editor, each row the text the
// list shows.
Righe clienti_editore_sql();
Righe articoli_editore_sql();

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
// The plain save of a new document of `righe` lines in series `serie`, timed alone (the buffer
// filled before, the document deleted after).
void sql_salva(benchmark::State &stato, int serie, int righe, const char *testata);

// A new document in an editor: the editor emptied, type `tipo` chosen, "Genera " pressed, the
// first party chosen.
void nuovo_documento(documenti::EditoreDocumento *e, int tipo);
// "Salva " of a new document of `righe` lines of type `tipo` in an editor, timed alone: the
// totals, the checks, the one-transaction save and the reset; the document is deleted after.
void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e, int tipo, int righe);

} // namespace banco
