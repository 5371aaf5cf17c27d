#pragma once
// Widget helpers that run a choice as the user's click does ("select and run"), the information
// box, and combo boxes filled from the query layer's entries.
#include "db/query.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <initializer_list>

class QComboBox;
class QListView;
class QListWidget;
class QWidget;

namespace app {

// An information box with the program title.
void mostra_messaggio(const QString &testo);
// A write as a window takes its outcome: true when it was done; otherwise its message (when the
// refusal has one) is shown in the information box and what was typed stays.
bool scritto(const dati::Esito &esito);

// Type-ahead search: selects the first row whose text, after its first `salta` characters,
// begins with `testo` ignoring case, and runs the list's click handling. An empty text selects
// the first row; no match changes nothing.
void cerca_in_lista(QListWidget *lista, const QString &testo, int salta);
void cerca_in_lista(QListView *lista, const QString &testo, int salta);

// Selects a list row from code and runs the list's click handling (al_click, app/componenti.h),
// as a click does: also on the row that is current already.
void seleziona_riga(QListWidget *lista, int riga);
void seleziona_riga(QListView *lista, int riga);
// The item data (record id, Qt::UserRole) of the current row, or -1.
qint64 id_riga_corrente(const QListWidget *lista);
qint64 id_riga_corrente(const QListView *lista);

// The index of the combo entry carrying the id as item data, or -1.
int indice_combo(const QComboBox *combo, qint64 id);
// Selects the entry carrying `id` and runs the combo's choice handling (activated), as a user's
// choice does. False when no entry carries it.
bool seleziona_combo(QComboBox *combo, qint64 id);

// Empties the combo and adds the entries (text and item data), choosing none.
void riempi_combo(QComboBox *combo, const QList<dati::Voce> &voci);

// ---- readings stopped by an error ----
//
// A reading of the archive that stops on an error (dati::ErroreLettura) throws out of the
// window's handler, and the program tells the user (app/applicazione). What the window showed
// must then not stand for the answer: neither the part read so far nor what an earlier reading
// left (the previous filter's rows, the previous record's boxes).

// Empties the controls it is given (lists, combos, boxes, labels), or runs `svuota`, when the
// scope it guards is left by an exception: the error goes on to whoever tells it. `svuota` only
// empties, it reads nothing (what it throws is logged, not told).
//
//     app::SvuotaSeInterrotta guardia{List1, Text1};
//     ... readings that fill List1 and Text1 ...
class SvuotaSeInterrotta
{
public:
    SvuotaSeInterrotta(std::initializer_list<QWidget *> controlli);
    explicit SvuotaSeInterrotta(std::function<void()> svuota);
    ~SvuotaSeInterrotta();
    SvuotaSeInterrotta(const SvuotaSeInterrotta &) = delete;
    SvuotaSeInterrotta &operator=(const SvuotaSeInterrotta &) = delete;

private:
    int eccezioni = std::uncaught_exceptions();
    QList<QPointer<QWidget>> controlli;
    std::function<void()> svuota;
};

// Tells the user `messaggio` once the code running now is over: from inside a view's own code (a
// list asking for more rows, a paint), which an exception must not cross and a message box must
// not interrupt.
void mostra_messaggio_dopo(const QString &messaggio);

} // namespace app
