#pragma once
// The end of a long list at once: End, Ctrl+End and the scroll bar dragged to its bottom read
// every row not read yet (app::ModelloAPagine) on a thread of its own (app::CalcoloDiFondo, its own
// connection). The window stays usable meanwhile, and the list's progress line shows when the
// reading takes over half a second; once the rows are in, the view goes to the last row -- unless
// the user has moved the current row or the scroll bar since. A new search or filter (the model
// reset) drops the reading. A reading stopped by an error ends the list with the incomplete row.
class QListView;

namespace app {

class ModelloAPagine;

// Gives `lista`, whose model is `modello`, that way to its end (nuova_lista_modello does it for
// every such list).
void fino_in_fondo(QListView *lista, ModelloAPagine *modello);

// The half second after which a reading of the rest shows its progress line.
constexpr int ATTESA_INDICATORE_MS = 500;

} // namespace app
