#pragma once
// What a window shows of a reading's work rows (app/righe_di_lavoro.h) - its lists, the totals of
// them - and prints of them, asks one answer: the rows' state (RigheDiLavoro::stato). The rows may
// go while the window shows them: their file made again (found damaged, or emptied after a write
// of it failed). Then the window empties at once what it shows of them, and the user is told once:
// - not while the window's own work on them runs (its reading, the reading's follow-up, its
//   print): their outcome speaks first, and the rows are looked at again when it is over;
// - not of a reading whose own failure its window told;
// - not when a message shown already said that their file was emptied and made again.
//
//     vista = new app::VistaDiLavoro(this, [] { return QList{righe_della_finestra()}; },
//                                    [this] { lista->clear(); totale->clear(); });
//     vista->segui(calcolo_di_fondo);
//     vista->segui(stampa_di_fondo);
//     ...
//     if (vista->in_vista()) mostra_totali(...);   // once a reading is there
//     if (!vista->stampabile()) return;             // before a print of them
#include "app/righe_di_lavoro.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace app {

class CalcoloDiFondo;

class VistaDiLavoro : public QObject
{
    Q_OBJECT
public:
    // `righe`: the readings' rows the window shows (as they are named now: the session may
    // change); `svuota`: empties what the window shows of them.
    VistaDiLavoro(QWidget *finestra, std::function<QList<RigheDiLavoro>()> righe, std::function<void()> svuota);
    ~VistaDiLavoro() override;

    // The window's work on the rows: while it runs the user is not told, and once it is over the
    // rows are looked at again.
    void segui(CalcoloDiFondo *lavoro);

    // Why the rows are gone, empty while they stand: a list's check, which does nothing else.
    QString perche() const;
    // True while the rows stand: the window may show and total them. Otherwise the window is
    // emptied and the user told once (when the window's work is over).
    bool in_vista();
    // Before a print: true while the rows stand; otherwise the window is emptied and the user is
    // told why.
    bool stampabile();

private:
    // Looks at the rows when the window's work is over: gone, the window is emptied and the user
    // told once.
    void controlla();
    bool al_lavoro() const;
    // Empties the window; `dire` tells the user why (once for each loss).
    bool guarda(bool dire, bool sempre);

    std::function<QList<RigheDiLavoro>()> righe;
    std::function<void()> svuota;
    QList<CalcoloDiFondo *> lavori;
    bool da_controllare = false;
    // The last loss of each table handled: the rebuild's outcome and the file's version.
    QHash<QString, std::pair<qint64, qint64>> gestite;
};

// Before a print of rows that no window shows: true while the rows of every reading `righe` stand;
// otherwise the user is told why.
bool righe_stampabili(const QList<RigheDiLavoro> &righe);

// Every message shown to the user passes here (app/liste.h): one that says that work files were
// emptied and made again tells whoever shows their rows that the user knows.
void annota_messaggio(const QString &testo);

} // namespace app
