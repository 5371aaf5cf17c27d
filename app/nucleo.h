#pragma once
// The shared routines and the values that live for the whole run, as the engine knows them: the
// query layer (db/query.h) and the values and routines that need no window (app/condivisi.h),
// under the names the code has always used. Nothing here reaches a widget; the windows' own
// helpers (message boxes, lists, combos) come with app/modulo.h.
#include "app/condivisi.h"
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

using dati::db;
using dati::esegui;
using dati::LIKE_ESCAPE;
using dati::modello_like;
using dati::testo;
using dati::togli_null;
using dati::valore_singolo;
