/*
 * Keeps a process-wide list of the views alive now, so that a loss of rows reported from any
 * thread reaches, on the interface thread, each view whose rows read that work table. Each view
 * reads its rows' state through the `righe` callback and empties its window through `svuota`. It
 * remembers, for each table, the last loss it handled, so that a loss is told only once. While any
 * followed background work runs, the check is put off and run again when that work emits
 * `concluso`. `annota_messaggio` records the file version a shown message announced, and the views
 * stay silent about that version.
 */
#include "app/vista_di_lavoro.h"

#include "app/calcolo_di_fondo.h"
#include "app/liste.h"
#include "db/errori.h"
#include "db/lavoro.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>

namespace app {

namespace {

// The windows' views of work rows alive now (interface thread only).
QList<VistaDiLavoro *> &viste()
{
    // A function-local static, built on its first call, so the order in which files initialise
    // their statics does not matter.
    static QList<VistaDiLavoro *> v;
    return v;
}

// For each work table, the version of its file that a message shown said was emptied and made
// again (interface thread only).
QHash<QString, qint64> &annunciate()
{
    static QHash<QString, qint64> a;
    return a;
}

} // namespace

void annota_messaggio(const QString &testo)
{
    // For example, a message recorded at version 5 makes `guarda` stay silent for a loss at
    // version 5 (5 < 5 is false), but it still tells of a loss at version 6.
    for (const QString &t : dati::errori::file_rifatti_nel_messaggio(testo))
        annunciate().insert(t, dati::versione_lavoro(t));
}

bool righe_stampabili(const QList<RigheDiLavoro> &righe)
{
    // Every set is counted before any state is read; only the first set not standing is told, and
    // then false is returned.
    for (const RigheDiLavoro &r : righe)
        r.conta();
    for (const RigheDiLavoro &r : righe)
        if (const StatoRighe s = r.stato(); !s.stanno()) {
            mostra_messaggio(s.perche);
            return false;
        }
    return true;
}

VistaDiLavoro::VistaDiLavoro(QWidget *finestra, std::function<QList<RigheDiLavoro>()> di, std::function<void()> vuota)
    : QObject(finestra)
    , righe(std::move(di))
    , svuota(std::move(vuota))
{
    // Told, from whatever thread makes a work file again, on the interface thread.
    static const bool osservate = [] {
        // The lambda runs once per process, so the observer is registered once however many views
        // are built; the queued call runs on the application object's thread.
        dati::osserva_righe_perse([](const QString &tabella) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [tabella] {
                    for (VistaDiLavoro *v : std::as_const(viste()))
                        for (const RigheDiLavoro &r : v->righe())
                            if (r.tabella_di_lavoro().compare(tabella, Qt::CaseInsensitive) == 0) {
                                v->controlla();
                                // A view with several row sets on this table is checked once.
                                break;
                            }
                },
                Qt::QueuedConnection);
        });
        return true;
    }();
    Q_UNUSED(osservate);
    viste().append(this);
}

VistaDiLavoro::~VistaDiLavoro()
{
    viste().removeAll(this);
}

void VistaDiLavoro::segui(CalcoloDiFondo *lavoro)
{
    lavori << lavoro;
    connect(lavoro, &CalcoloDiFondo::concluso, this, [this] {
        if (da_controllare)
            controlla();
    });
}

bool VistaDiLavoro::al_lavoro() const
{
    return std::any_of(lavori.cbegin(), lavori.cend(), [](const CalcoloDiFondo *c) { return c->al_lavoro(); });
}

QString VistaDiLavoro::perche() const
{
    for (const RigheDiLavoro &r : righe())
        if (const StatoRighe s = r.stato(); !s.stanno())
            return s.perche;
    return {};
}

bool VistaDiLavoro::guarda(bool dire, bool sempre)
{
    QString detto;
    bool perse = false;
    for (const RigheDiLavoro &r : righe()) {
        const StatoRighe s = r.stato();
        if (s.stanno())
            continue;
        perse = true;
        if (!dire)
            continue;
        const QString tabella = r.tabella_di_lavoro().toLower();
        const std::pair<qint64, qint64> perdita{s.esito, s.versione};
        // The first loss of a table is always new, because the default {-1, -1} differs from any
        // stored pair; a repeat of the same outcome and version is not.
        const bool nuova = gestite.value(tabella, {-1, -1}) != perdita;
        gestite.insert(tabella, perdita);
        // Only the first table's reason is told, but `gestite` is updated for every lost table.
        if (!detto.isEmpty())
            continue;
        // The failure of its own reading was told by the window; a file made again, by the
        // message that said so.
        if (sempre || (nuova && !s.fallita && annunciate().value(tabella, -1) < s.versione))
            detto = s.perche;
    }
    if (!perse)
        return true;
    // The window is emptied on any loss, even when `dire` is false.
    svuota();
    if (!detto.isEmpty()) {
        if (sempre)
            mostra_messaggio(detto);
        else
            mostra_messaggio_dopo(detto);
    }
    return false;
}

void VistaDiLavoro::controlla()
{
    if (al_lavoro()) {
        // The handler connected in `segui` runs `controlla` again once the work emits `concluso`.
        da_controllare = true;
        return;
    }
    da_controllare = false;
    guarda(true, false);
}

bool VistaDiLavoro::in_vista()
{
    const bool dire = !al_lavoro();
    const bool stanno = guarda(dire, false);
    // A loss seen while work runs was not told; the flag has it told when the work is over.
    if (!stanno && !dire)
        da_controllare = true;
    return stanno;
}

bool VistaDiLavoro::stampabile()
{
    for (const RigheDiLavoro &r : righe())
        r.conta();
    return guarda(true, true);
}

} // namespace app
