#pragma once
// What the benchmarks of the document editors share: their party and article lists as plain SQL
// writes them, the opening of an editor, a document of many lines put into the edit buffer, the
// save, open and delete of a document, by the program and as plain SQL. The plain save serves the
// outgoing editors; the incoming editor writes its own.
#include "bench/banco.h"

#include <QString>
#include <functional>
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
// party list and of its article list; `clienti` and `articoli` give those lists as the editor
// shows them (nullptr: the outgoing editors' customers and articles).
std::pair<Righe, Righe> editore_aperto_sql(std::span<const char *const> combo, const char *clienti = nullptr,
                                           const char *articoli = nullptr);
// That opening for the outgoing business editor ("Documenti in Uscita Impresa").
std::pair<Righe, Righe> editore_uscita_sql();

// A row of the outgoing document lists made by SQLite itself: the same fixed-width, upper-cased
// text the list shows, so the plain query gives the very answer the window gives.
#define RIGA_LISTA_USCITA                                                                                              \
    "SELECT id_numero, upper(printf('%!-20.20s   %!-30.30s   %!-12.12s   %!-10.10s  € %!-15.15s%!-20.20s', "         \
    "coalesce(descrizione_tipologia, ''), coalesce(ragione_sociale_dest, ''), "                                        \
    "coalesce(substr(data, 9, 2) || '/' || substr(data, 6, 2) || '/' || substr(data, 1, 4), ''), "                     \
    "coalesce(numero, ''), coalesce(replace(printf('%.15g', totale_fattura / 10000.0), '.', ','), ''), "               \
    "coalesce(nome_file, ''))) FROM fatture_uscita "
// The article picker ("Articoli in nuova finestra" of an editor) as plain SQL: its first page as
// it opens (every article by category), and with `codice` typed in its code box (the active
// articles whose code begins so, by code).
Righe scelta_articoli_pagina_sql();
Righe scelta_articoli_codice_sql(const QString &codice);
// "Lista Documenti Uscita" as it opens (by series, newest first), and with `nome` typed in
// "Ragione Sociale": their first page.
Righe lista_uscita_sql();
Righe lista_uscita_filtro_sql(const QString &nome);
// "Lista Documenti Uscita" as it opens, every row to the last (the oldest document).
Righe lista_uscita_tutta_sql();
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
// The editor's whole party and article lists are those plain SQL gives (`clienti` and `articoli`
// as above); false (and said, with `chi` naming the editor) otherwise.
bool stessi_elenchi(const char *chi, documenti::EditoreDocumento *e, const char *clienti = nullptr,
                    const char *articoli = nullptr);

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
// Deletes a stored document's lines, header (in `testate`) and buffer rows, and lets its key go.
void elimina_documento(const std::string &chiave, const char *testate = "fatture_uscita");
// The plain save of a new document of `righe` lines in series `serie`, and the party list the
// window shows again after it, timed alone (the buffer filled before, the document deleted after).
void sql_salva(benchmark::State &stato, int serie, int righe, const char *testata);

// A new document in an editor: the editor emptied, type `tipo` chosen, "Genera " pressed, the
// first party chosen.
void nuovo_documento(documenti::EditoreDocumento *e, int tipo);
// "Salva " of a new document in an editor, timed alone: the totals, the checks, the
// one-transaction save and the reset. `prepara` readies the document (untimed) and gives its key;
// the document is deleted from `testate` after.
void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e,
                     const std::function<std::string()> &prepara, const char *testate = "fatture_uscita");
// The same for a new outgoing document of `righe` lines of type `tipo`.
void programma_salva(benchmark::State &stato, documenti::EditoreDocumento *e, int tipo, int righe);

// Opening stored document `id_numero` (key `chiave`) as plain SQL: its header read by `testata`
// (a SELECT bound with the id_numero), its lines copied into the edit buffer, then the lines with
// their articles and the totals read for the screen. `con_totale_riga`: the lines carry their net
// amount (outgoing documents), copied with them and summed for the totals.
void apri_documento_sql(const std::string &chiave, qint64 id_numero, const char *testata, bool con_totale_riga);
// The list's double click on that document: the editor opens it, every iteration; the run fails
// when it did not.
void programma_apri(benchmark::State &stato, documenti::EditoreDocumento *e, qint64 id_numero, const QString &chiave);

} // namespace banco
