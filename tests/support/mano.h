#pragma once
// A user's hand on a window: a click on a list row, the focus moved into a control with Tab and a
// turn of the mouse wheel, sent as the real mouse and key events, so that a test meets what a user meets (Qt makes rows
// current on its own, and does not signal a click on the row that is current already).
class QAbstractItemView;
class QComboBox;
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

// Turns the mouse wheel by `scatti` notches (positive: away from the user, as to scroll up) with
// the pointer at the middle of `controllo`, as the platform hands a wheel to the window: the
// window finds the control under the pointer, the focus goes where the controls' policies say,
// and the wheel goes on to the parents while each leaves it. The window is shown first when it is
// not. False when the control is not on screen or another one covers its middle.
bool gira_rotella(QWidget *controllo, int scatti);

// Opens the list of `combo` as a user does, by a click on its arrow. False when it did not open.
bool apri_tendina(QComboBox *combo);
// In the open list of `combo`, the pointer moved onto entry `voce` (the list scrolled to it) and a
// click there, as a hand picks it. False when the list is not open or has no such entry.
bool scegli_voce(QComboBox *combo, int voce);
