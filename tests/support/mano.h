#pragma once
// A user's hand on a window: a click on a list row and the focus moved into a control with Tab,
// sent as the real mouse and key events, so that a test meets what a user meets (Qt makes rows
// current on its own, and does not signal a click on the row that is current already).
class QAbstractItemView;
class QWidget;

// Clicks row `riga` of a list as a user does: the row scrolled into view, then a press and a
// release of the left button at the middle of the row's rectangle in the list's viewport (with
// `doppio`, a second click that makes it a double click). The list's window is shown first when it
// is not. False when the row is not there or not on screen.
bool clicca_riga(QAbstractItemView *lista, int riga, bool doppio = false);

// The control that Tab (or, `indietro`, Shift+Tab) leaves to reach `controllo`: the nearest one
// before (after) it in the focus chain that the keyboard reaches.
QWidget *vicino_di_tab(QWidget *controllo, bool indietro = false);

// Moves the focus into `controllo` as a user does from the keyboard: the window shown and made
// active, the focus put on vicino_di_tab, then Tab (Shift+Tab) pressed there. False when the
// focus did not arrive.
bool entra_con_tab(QWidget *controllo, bool indietro = false);
