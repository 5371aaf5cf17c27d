#pragma once
// The shared routines and the values that live for the whole run, as every window knows them.
// They stand in three places: the query layer (db/query.h), the values and routines that need no
// window (app/condivisi.h) and the helpers of lists, combos and boxes (app/liste.h). This header
// gathers the three under the names the windows have always used.
#include "app/condivisi.h"
#include "app/liste.h"
#include "db/query.h"

using app::anno_corrente;
using app::id_articolo_selezionato;
using app::id_sessione_corrente;
using app::ragione_sociale_azienda;
using app::titolo_programma;
using app::versione_programma;

using app::cartella_applicazione;
using app::colonna;
using app::crea_id;
using app::dammi_anno;
using app::data_anno_mese_giorno;
using app::data_mese_giorno_anno;
using app::imposta_cartella_applicazione;
using app::leggi_parametro;
using app::percorso_applicazione;

using app::cerca_in_lista;
using app::id_riga_corrente;
using app::indice_combo;
using app::mostra_messaggio;
using app::riempi_combo;
using app::seleziona_combo;
using app::seleziona_riga;

using dati::db;
using dati::esegui;
using dati::LIKE_ESCAPE;
using dati::modello_like;
using dati::testo;
using dati::togli_null;
using dati::valore_singolo;
