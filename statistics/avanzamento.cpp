#include "statistics/avanzamento.h"

#include "app/modulo.h"

#include <QApplication>
#include <QProgressDialog>
#include <QSqlDriver>
#include <sqlite3.h>

namespace statistics {

namespace {
// SQLite calls back every this many virtual-machine steps: a few milliseconds of work.
constexpr int passi = 20000;
constexpr qint64 attesa_ms = 500;
} // namespace

Avanzamento::Avanzamento(const QString &t, QWidget *g)
    : testo(t)
    , genitore(g)
{
    tempo.start();
    const QVariant h = db().driver() ? db().driver()->handle() : QVariant();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        connessione = *static_cast<sqlite3 *const *>(h.data());
    // Only a program with windows has anything to paint.
    if (connessione && qobject_cast<QApplication *>(QCoreApplication::instance()))
        sqlite3_progress_handler(connessione, passi, &Avanzamento::richiamo, this);
    else
        connessione = nullptr;
}

Avanzamento::~Avanzamento()
{
    if (connessione)
        sqlite3_progress_handler(connessione, 0, nullptr, nullptr);
}

int Avanzamento::richiamo(void *contesto)
{
    static_cast<Avanzamento *>(contesto)->aggiorna();
    return 0; // never interrupts the statement
}

void Avanzamento::aggiorna()
{
    // A quick read is left alone: nobody sees a window that does not repaint for a tenth of a second.
    if (tempo.elapsed() < 100)
        return;
    if (!dialogo && tempo.elapsed() >= attesa_ms) {
        dialogo = std::make_unique<QProgressDialog>(testo, QString(), 0, 0, genitore);
        dialogo->setWindowTitle(titolo_programma);
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setMinimumDuration(0);
        dialogo->setCancelButton(nullptr);
        dialogo->show();
    }
    // Paint only: a click now would start another statement inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace statistics
