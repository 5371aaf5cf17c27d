#pragma once
// The shared routines and the values that live for the whole run.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

class QComboBox;
class QListWidget;

// ---- values shared by every window for the whole run ----
extern QString titolo_programma;
extern QString versione_programma;
extern QString ragione_sociale_azienda;
extern QString id_sessione_corrente;
extern int anno_corrente;
extern qint64 id_articolo_selezionato;

// The open database (the default connection, opened by apri_database at login).
QSqlDatabase db();

// The folder that holds the program, db.mdb, the report layouts and fatture_pa.
// Tests point it at a temporary folder.
QString cartella_applicazione();
void imposta_cartella_applicazione(const QString &cartella);
// A file of the application folder.
QString percorso_applicazione(const QString &nome_file);

// ---- the small shared routines ----

// An empty text for a Null database value; the value itself otherwise.
QVariant togli_null(const QVariant &valore);
// togli_null as text: the usual way a field is shown.
QString testo(const QVariant &valore);

// An information box with the program title.
void mostra_messaggio(const QString &testo);

// Type-ahead search: selects the first row whose text, after its first `salta` characters,
// begins with `testo` ignoring case, and runs the list's click handling. An empty text selects
// the first row; no match changes nothing.
void cerca_in_lista(QListWidget *lista, const QString &testo, int salta);

// "d/m/y" -> "m/d/y" and "y-m-d", parts kept exactly as typed.
QString data_mese_giorno_anno(const QString &data);
QString data_anno_mese_giorno(const QString &data);
// The year of a day/month/year text: 4 characters as they are, 2 characters + 2000, else 0.
int dammi_anno(const QString &data);

// The value of a parameter of table parametri; empty when there is none.
QString leggi_parametro(const QString &nome_parametro);

// ---- list and combo helpers ----

// A fixed-width field of a list row: left-aligned, cut when longer, padded with blanks.
QString colonna(const QVariant &valore, int larghezza);

// Selects a list row from code and runs the list's click handling, as a click does.
// Windows connect their click handling to QListWidget::currentRowChanged, so selecting runs it;
// selecting the row that is already current runs it again.
void seleziona_riga(QListWidget *lista, int riga);
// The item data (record id) of the current row, or -1.
qint64 id_riga_corrente(const QListWidget *lista);

// The index of the combo entry carrying the id as item data, or -1.
int indice_combo(const QComboBox *combo, qint64 id);
// Selects the entry carrying `id` and runs the combo's choice handling (activated), as a user's
// choice does. False when no entry carries it.
bool seleziona_combo(QComboBox *combo, qint64 id);

// ---- SQL helpers ----

// A LIKE pattern for `LIKE ? ESCAPE '\'` from typed text: %, _ and \ are escaped, the user's *
// means "anything". `contiene` puts % at both ends, otherwise only at the end (begins with).
QString modello_like(const QString &testo, bool contiene = true);
// The SQL text that goes with modello_like.
inline constexpr const char *LIKE_ESCAPE = " LIKE ? ESCAPE '\\' ";

// Prepares and runs `sql` with `valori` bound in order. The query is returned whatever happened;
// check isActive() or lastError().
QSqlQuery esegui(const QString &sql, const QVariantList &valori = {});
// The first column of the first row, or an invalid QVariant.
QVariant valore_singolo(const QString &sql, const QVariantList &valori = {});

// An id by the session-id recipe: today's date and the time as digits, then a random number
// from 0 to 99. While `occupato` says it is taken, the random part is drawn again.
QString crea_id(const std::function<bool(const QString &)> &occupato = {});
