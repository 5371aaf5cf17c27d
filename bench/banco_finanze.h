#pragma once
// The plain-SQL answers of the windows that the end-to-end waits time again: each file that
// benchmarks a window gives its twin here, so the waits compare against the same SQL.
#include "bench/banco.h"

#include <cstddef>

namespace banco {

// "Statistiche Tipologie" as it opens: its class, party and article combos; then with the sales
// and purchases by category of the whole history.
std::size_t combo_tipologie_sql();
std::size_t apertura_tipologie_sql();
// "Debiti, Crediti": the VAT figures, both lists and the session's work rows written.
void debiti_crediti_sql();
// "Mastrini Clienti": the customers of the party list; the invoice card of every customer rebuilt
// with its totals and first page.
Righe clienti_mastrino_sql();
void scheda_tutti_i_clienti_sql();
// The settlement windows' first screens: the first page of both lists and the combos.
void apertura_riscuotere_sql();
void apertura_effettuare_sql();
// "Stampe": its party combo.
Righe parti_combo_sql();
// "Visualizza Magazzino": the session's stock rows written and every row of the list.
Righe magazzino_sql();
// "Movimenti di Magazzino" over every year: the movement rows written under the plain SQL's own
// session ("sql"), in one transaction, and the first page of the list read.
void movimenti_di_tutti_gli_anni_sql();
// "Movimenti per Articolo": the choice of article `id`, its rows written and read back.
void scelta_articolo_sql(qint64 id);
// "Mastrini Clienti": the invoice card of customer `cliente` rebuilt with its totals and first page.
void scheda_cliente_sql(qint64 cliente);

} // namespace banco
