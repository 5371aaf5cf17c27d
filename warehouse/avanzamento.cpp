#include "warehouse/avanzamento.h"

#include <QApplication>
#include <QProgressDialog>

namespace warehouse {

namespace {
// Work shorter than this shows no dialog at all.
constexpr qint64 ATTESA_MS = 300;
} // namespace

DialogoAvanzamento::DialogoAvanzamento(QWidget *f, const QString &t, int finali)
    : finestra(f)
    , testo(t)
    , passi_finali(finali)
{
    orologio.start();
}

DialogoAvanzamento::~DialogoAvanzamento()
{
    delete dialogo.data();
}

Avanzamento DialogoAvanzamento::funzione()
{
    return [this](int fatti, int totale) { passo(fatti, totale); };
}

void DialogoAvanzamento::passo(int fatti, int totale)
{
    if (!dialogo) {
        if (orologio.elapsed() < ATTESA_MS)
            return;
        // A window still being built (a rebuild at load) is not on screen yet: the dialog then
        // stands over the active window.
        QWidget *padre = finestra && finestra->isVisible() ? finestra->window() : QApplication::activeWindow();
        dialogo = new QProgressDialog(testo, QString(), 0, totale + passi_finali, padre);
        dialogo->setWindowTitle(QStringLiteral("Brivao"));
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setMinimumDuration(0);
        dialogo->setAutoClose(false);
        dialogo->setAutoReset(false);
        dialogo->show();
    }
    dialogo->setMaximum(totale + passi_finali);
    dialogo->setValue(fatti);
    // Paints the dialog and the windows under it; user input is held back by the modal dialog.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace warehouse
