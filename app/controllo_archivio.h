#pragma once
// The check of the archive after login: damage is found without waiting for a reading to meet
// it. SQLite's quick_check reads every page of the archive, off the interface thread on a
// connection of its own, while the user works; the main window shows it under way in its status
// bar. At most one runs at a time (a new one cancels the one still running, as does the window's
// closing). Damage found is told with what to do.
class QMainWindow;

namespace app {

void avvia_controllo_archivio(QMainWindow *finestra);

} // namespace app
