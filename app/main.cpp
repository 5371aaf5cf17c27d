// Brivao: invoicing, stock, payments and statistics of a small Italian firm.
#include "app/applicazione.h"
#include "app/frmLogin.h"
#include "app/italiano.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>

namespace {

// Ends the program once the window it watches has painted: how the start-up benchmark times
// the way from launch to the login window on the screen. Installed only when that benchmark asks.
class FineDopoPittura : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    Applicazione app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Without the translations installed the program still runs, with Qt's own texts in English.
    carica_traduzioni_qt();
    auto *login = new frmLogin;
    if (!login->carica()) {
        delete login;
        return 1;
    }
    FineDopoPittura fine;
    if (qEnvironmentVariableIsSet("BRIVAO_ESCI_DOPO_PITTURA"))
        login->installEventFilter(&fine);
    login->show();
    return app.exec();
}
