#include "app/avanzamento.h"

#include "app/modulo.h"
#include "db/istruzione.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressDialog>

namespace app {

namespace {
constexpr qint64 ATTESA_MS = 500; // quicker work shows no box
constexpr qint64 RIDISEGNO_MS = 50;
constexpr int PASSI = 20000; // statement steps between two looks at the clock
} // namespace

Avanzamento::Avanzamento(QWidget *f, const QString &t, Modo m)
    : finestra(f)
    , testo(t)
    , modo(m)
{
    orologio.start();
    osservatore = std::make_unique<dati::OsservaPassi>(PASSI, [this] {
        aggiorna();
        // Only a reading is ever interrupted.
        return annullato();
    });
}

Avanzamento::~Avanzamento()
{
    osservatore.reset();
    delete dialogo;
}

bool Avanzamento::annullato() const
{
    return modo == Annullabile && dialogo && dialogo->wasCanceled();
}

void Avanzamento::aggiorna()
{
    const qint64 ora = orologio.elapsed();
    if (ora < ATTESA_MS || ora - ultimo_disegno < RIDISEGNO_MS)
        return;
    ultimo_disegno = ora;
    if (!dialogo) {
        // A write has no cancel button: the statement runs to its end, inside its transaction.
        dialogo =
            new QProgressDialog(testo, modo == Annullabile ? QStringLiteral("Annulla") : QString(), 0, 0, finestra);
        dialogo->setWindowTitle(titolo_programma);
        // The program's own colours, not those of a window with light text on a dark ground.
        dialogo->setPalette(QApplication::palette());
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setMinimumDuration(0);
        dialogo->show();
    }
    // Only painting (and, for a reading, the box's own "Annulla": the box is modal, so no other
    // window takes a click): no timer runs now, so nothing else reaches the database while the
    // statement is half-way.
    QCoreApplication::processEvents(modo == Annullabile
                                        ? QEventLoop::X11ExcludeTimers
                                        : QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

} // namespace app
