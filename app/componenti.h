#pragma once
// The controls windows are built of, each with its control name (the name windows and tests know
// it by), and the few moves every window makes on them.
#include "app/controlli.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// A list box; `fissa` gives it the fixed-width font its column rows need. Rows are uniform, so
// lists of thousands of towns stay quick.
QListWidget *nuova_lista(QWidget *padre, const QString &nome, bool fissa = true);
// A list over a model (long lists that read their rows a page at a time), in `carattere`, rows of
// one height and whole (righe_intere), one row chosen at a time, never edited. A model read by
// pages (app::ModelloAPagine) reaches its last row with End, Ctrl+End and the scroll bar's bottom
// (app::fino_in_fondo).
QListView *nuova_lista_modello(QWidget *padre, const QString &nome, QAbstractItemModel *modello,
                               const QFont &carattere);
// A text box; the text the program puts in it is selected when the user enters it
// (selezionato_entrando).
QLineEdit *nuova_casella(QWidget *padre, const QString &nome);
// When the user enters the box (a click, Tab, or the focus handed to it by a window), the text the
// program put there is selected, so that what the user types replaces it ("1" proposed, "5" typed
// gives 5, not 15). A text the user typed is left as it is, the cursor where the click puts it.
void selezionato_entrando(QLineEdit *casella);
// A box the program fills and the user only reads: dark text on the window's colour (not greyed
// out as a disabled box), never taking the focus; its text can still be selected with the mouse.
void sola_lettura(QLineEdit *casella);
// A box of several lines.
QPlainTextEdit *nuova_casella_righe(QWidget *padre, const QString &nome);
QPushButton *nuovo_pulsante(QWidget *padre, const QString &nome, const QString &testo);

// What a combo takes: a row of its list only, or a typed text too (its text may also be set from
// code). Typed text is never added as a row. `scrivibile_leggera` takes typed text as `scrivibile`
// does, made with a line edit of its own at a fraction of Qt's cost of making a combo editable: for
// windows that open many combos at once. Only a click in the open list or a key picks: the wheel
// over a closed combo scrolls the window that holds it and leaves the entry and the focus alone.
enum class TipoCombo { sola_scelta, scrivibile, scrivibile_leggera };
QComboBox *nuova_combo(QWidget *padre, const QString &nome, TipoCombo tipo);

// The large heading of a window.
QLabel *nuovo_titolo(QWidget *padre, const QString &testo);
// A caption beside each box, one box per line.
QGridLayout *griglia_caselle(QWidget *padre, const QList<QPair<QString, QLineEdit *>> &caselle);
QHBoxLayout *fila_pulsanti(const QList<QPushButton *> &pulsanti);

// The click handling of a list (QListWidget or a model-backed QListView): `click` runs with the
// row the user chooses -- every click on a row, the current one included; a key that moves the
// current row (arrows, Page Up/Down, Home/End, an initial typed); Enter on the current row -- and
// with the row seleziona_riga or cerca_in_lista choose from code. A row that only becomes current
// (the focus entering the list by Tab or with the window, the window coming back to the front, a
// refill) runs nothing: a window never acts on a row the user did not choose.
void al_click_riga(QAbstractItemView *lista, QObject *contesto, const std::function<void(int)> &click);
// The same, `click` getting the chosen row's record id (item data).
void al_click(QAbstractItemView *lista, QObject *contesto, const std::function<void(qint64)> &click);
// Runs the list's click handling on `riga` as the user's choice of it does (the row is not made
// current here); false when the list has no click handling or no such row.
bool esegui_click(QAbstractItemView *lista, int riga);

// Navy background with white captions, as the register windows have.
void sfondo_blu(QWidget *finestra);

// Closes a window whether it sits in the main window's area or stands on its own.
void chiudi_finestra(QWidget *finestra);
// Selects the row carrying `id` and runs the list's click handling; false when no row has it.
bool seleziona_id(QListWidget *lista, qint64 id);
