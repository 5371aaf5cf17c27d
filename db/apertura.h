#pragma once
// Opening the archive at start: before the user works, the program tells whether it can work on
// the file it found, by the real cause when it cannot.
#include "db/query.h"

#include <QString>

namespace dati {

// Opens `percorso` as the program's archive on the program's connection, and refuses it, closed
// again, when the program cannot work on it, each case with its own message (the Esito's):
// - no such file;
// - a file that is not an archive of the program, or a damaged one: with the remedy of the last
//   backup put in its place (rimedio_archivio), said of these alone;
// - an archive made by a newer version of the program (a higher schema version than `versione`):
//   which version made it and which this program reads; not a byte of it is changed;
// - a sound archive in a file, or a folder, that cannot be written (the archive's own folder, or
//   the folder of the sessions' work files beside it): which one, and that the data is sound.
// Nothing is written to the archive here: the start-up upgrade, when one is due, comes after.
Esito apri_archivio(const QString &percorso, int versione);

} // namespace dati
