#pragma once
// The values that live for the whole run and the small shared routines that need no window:
// the engine code (documents, electronic invoice, report layouts) uses them as the windows do.
#include <QString>
#include <QVariant>
#include <functional>

namespace app {

// ---- values shared by every window for the whole run ----
extern QString titolo_programma;
extern QString versione_programma;
extern QString ragione_sociale_azienda;
extern QString id_sessione_corrente;
extern int anno_corrente;
extern qint64 id_articolo_selezionato;

// The folder that holds the program, db.mdb, the report layouts and fatture_pa.
// Tests point it at a temporary folder.
QString cartella_applicazione();
void imposta_cartella_applicazione(const QString &cartella);
// A file of the application folder.
QString percorso_applicazione(const QString &nome_file);

// "d/m/y" -> "m/d/y" and "y-m-d", parts kept exactly as typed.
QString data_mese_giorno_anno(const QString &data);
QString data_anno_mese_giorno(const QString &data);
// The year of a day/month/year text: 4 characters as they are, 2 characters + 2000, else 0.
int dammi_anno(const QString &data);

// The value of a parameter of table parametri; empty when there is none.
QString leggi_parametro(const QString &nome_parametro);

// A fixed-width field of a list row: left-aligned, cut when longer, padded with blanks.
QString colonna(const QVariant &valore, int larghezza);

// The letter that marks a party of kind `tipo_cf` (clienti.tipo_cf) at the head of a list row:
// C customer, F supplier, B bank, G, E, and F again for kind 6; empty for any other kind.
QString lettera_tipo_cf(int tipo_cf);

// An id by the session-id recipe: today's date and the time as digits, then a random number
// from 0 to 99. While `occupato` says it is taken, the random part is drawn again.
QString crea_id(const std::function<bool(const QString &)> &occupato = {});

} // namespace app
