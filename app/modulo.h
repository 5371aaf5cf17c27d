#pragma once
// The shared routines and the values that live for the whole run, as every window knows them:
// the engine's (app/nucleo.h) and the helpers of lists, combos and boxes (app/liste.h), under
// the names the windows have always used. Engine files include app/nucleo.h instead.
#include "app/liste.h"
#include "app/nucleo.h"

using app::cerca_in_lista;
using app::id_riga_corrente;
using app::indice_combo;
using app::mostra_messaggio;
using app::riempi_combo;
using app::scritto;
using app::seleziona_combo;
using app::seleziona_riga;
