#pragma once
// Which sessions (running copies of the program on this db.mdb) are alive.
//
// Each running copy holds a lock on a small file of its own, in the folder "sessioni" beside the
// database, for as long as it runs; the operating system drops the lock when the copy ends,
// however it ends. A session whose lock is gone has ended (a crash leaves what it held in the
// database): what it held may be cleaned up. The lock files are SQLite files locked the way
// SQLite locks db.mdb itself, so they hold wherever the database does.
#include "db/query.h"

#include <QList>
#include <QString>

namespace dati {

// Takes the lock of session `id` for this copy; false when it could not be taken (the session
// then counts as ended for the other copies).
bool blocca_sessione(const QString &id);
// Drops the lock. `rimuovi_file`: the copy's orderly end; without it, what a crash leaves.
void sblocca_sessione(const QString &id, bool rimuovi_file = true);

// True while the copy of session `id` runs: this copy holds its lock, or another copy does. An
// ended session's lock file is removed on the way.
bool sessione_attiva(const QString &id);

// The folder beside the archive `file_archivio` that holds the sessions' lock files and work
// folders ("sessioni").
QString cartella_sessioni(const QString &file_archivio);
// A session id as it names its files: its letters and digits (empty when it has none).
QString nome_file_sessione(const QString &id);

// Deletes what session `id` holds in the archive, in one transaction (when it fails nothing is
// deleted): the documents it holds open (documenti_aperti) with their edit-buffer lines
// (elementi), and its row of sessioni. Its work rows are not in the archive: they go with its
// work folder (db/lavoro.h).
Esito svuota_sessione(const QString &id);

// The work folders (db/lavoro.h) beside `file_archivio` of the sessions that ended without
// exiting (their lock free), but that of `corrente`: run before a new session makes its own, so
// that a killed copy's files, which may have filled the disk, never stand in its way. No lock of
// this copy is needed: a starting copy takes its lock before it makes its folder, so a folder
// without a held lock is an ended session's. Gives how many folders went.
int rimuovi_lavoro_terminato(const QString &file_archivio, const QString &corrente = QString());

// What copies that ended without exiting (killed, a power cut) left behind: of every session
// other than `corrente` whose lock is free, its rows in the archive (svuota_sessione) and its work
// folder. Runs only while this copy holds its own lock, since without one no copy's life can be
// told. Gives how many sessions were emptied.
int pulisci_sessioni_terminate(const QString &corrente);

// True when another running copy (a session other than `corrente`, which may be empty) holds its
// lock on this archive.
bool altra_copia_attiva(const QString &corrente = QString());

} // namespace dati
