#pragma once
// The session's work tables: the rows a reading derives for this running copy of the program
// (stock per deposit, article movements, ledger cards, debts and credits, the agent statement,
// the monthly figures). They live in files of the session's own, never in the shared archive:
// one file per table in the folder "sessioni/<session id>/" beside db.mdb, made from db/lavoro.sql
// (carried inside the program) when the session begins and attached to each of the session's
// connections (the interface thread's and every work thread's) under the schema name
// lavoro_<table>, so that queries name the tables as they are.
//
// So a rebuild of work rows never takes the archive's write lock, never grows the archive, and
// holds only its own table's file: it is one transaction, and a rebuild of one table never waits
// for a rebuild of another. Only this copy writes these files; its writers of one table take turns
// in the program (dati::scrivi_lavoro, db/database.h), not through the database's busy wait. The
// folder goes with the session: at the orderly end, or at the next start when the copy was killed
// (db/sessioni.h tells which sessions have ended).
//
// The files are scratch: never synced to the disk, and made again, empty, when one fails (found
// damaged, or the disk full under it) — a fault in them is never the archive's. Each keeps a
// write-ahead log beside it: a rebuild's pages leave memory as its page cache fills, so a rebuild
// of a million rows holds a few megabytes; a rebuild that stops half-way (dropped, the disk full,
// the copy killed) is rolled back whole, leaving the file as its last commit; and a reading of the
// file never waits for a rebuild, nor a rebuild for a reading.
#include "db/query.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace dati {

// The text of db/lavoro.sql as the program was built with it.
QString schema_di_lavoro();

// The work tables, in the order db/lavoro.sql makes them.
const QStringList &tabelle_di_lavoro();
// True for the name (any case) of a work table.
bool tabella_di_lavoro(const QString &nome);
// The schema name a work table's file is attached under: "lavoro_<table>".
QString schema_lavoro(const QString &tabella);

// The folder of session `sessione`'s work files beside the archive `file_archivio` (empty when the
// id has no letter or digit).
QString cartella_lavoro(const QString &file_archivio, const QString &sessione);

// Makes the work files of session `sessione` beside the program's archive (each file that is
// missing, from db/lavoro.sql, empty) and attaches them to the program's connection; from then on
// every work connection (ConnessioneLavoro) of this copy attaches them too. Run on the interface
// thread, before any work thread reads. On failure nothing stays attached and the Italian message
// says why.
Esito apri_lavoro(const QString &sessione);

// The session whose work files are open, empty when none.
QString sessione_di_lavoro();

// Attaches the open session's work files to `connessione` (a connection of this copy on the
// archive); nothing to do when no session's files are open. False, with `errore`, when a file
// could not be attached.
bool collega_lavoro(const QSqlDatabase &connessione, QString *errore);

// What a connection was last given by collega_lavoro: a work connection made before the files
// changed (another session, another archive) must be made again.
qint64 generazione_lavoro();

// Detaches the work files from the program's connection and forgets them; the files stay.
void chiudi_lavoro();

// The file of work table `tabella` of the open session (empty when none is open).
QString percorso_file_di_lavoro(const QString &tabella);

// The work tables (`tabelle`, every one when empty) whose files are not sound: each file read
// whole from the disk on a connection of its own (PRAGMA quick_check). Those found are kept as to
// be made again (file_di_lavoro_da_rifare).
QStringList file_di_lavoro_guasti(const QStringList &tabelle = {});
// The work tables whose files are to be emptied and made again before they are used: found
// damaged, or a write of them failed and they could not be made again yet (a full disk).
QStringList file_di_lavoro_da_rifare();
// Empties the file of work table `tabella` in place, damaged or not, and makes its table, indexes
// and view again, through `connessione` (a connection of this copy that has it attached, with no
// transaction open); then the file and its log give their room back to the disk. Every connection
// of this copy reads it empty from its next statement on. Its rows are gone from the call on,
// whatever the outcome (versione_lavoro changes); the row ids it gives from then on are above
// every id it gave before. When it cannot be done whole (the disk full) the file stays to be made
// again, before its next write (file_di_lavoro_da_rifare), and what failed is said in Italian.
Esito svuota_file_di_lavoro(const QSqlDatabase &connessione, const QString &tabella);
// The version of the rows of work table `tabella`: it changes whenever its file is emptied, so
// that rows read, or row ids taken, under an earlier version stand for nothing any more.
qint64 versione_lavoro(const QString &tabella);
// How many times a work file (any) began or ended being made again: odd while one is under way.
// A statement that began under another count may have met a file without its table.
qint64 rifacimenti_di_lavoro();
// The work tables whose files were made again (or began to be) since the count of remakes was
// `rifacimenti`.
QStringList rifatti_dal(qint64 rifacimenti);
// `osservatore` is told the table (lower case) of each work file whose rows go, as its version
// changes, on the thread that makes it again (any); one at a time, the last one set.
void osserva_righe_perse(std::function<void(const QString &)> osservatore);
// For the tests: `pausa` runs on the thread that makes a work file again, between the emptying of
// the file and the making of its table and view (none: no pause).
void pausa_nel_rifacimento(std::function<void(const QString &)> pausa);
// After a write of the work tables `tabelle`: the room their logs took beyond a little goes back
// to the disk, when nobody reads them (otherwise at their next write). With `tutto` every page
// of room their logs hold goes back (the disk is full).
void alleggerisci_lavoro(const QStringList &tabelle, bool tutto = false);

// Removes the work folder of session `sessione` beside `file_archivio`: every file in it. True
// when nothing of it is left.
bool rimuovi_lavoro(const QString &file_archivio, const QString &sessione);

// The sessions that have a work folder beside `file_archivio`.
QStringList sessioni_con_lavoro(const QString &file_archivio);

} // namespace dati
