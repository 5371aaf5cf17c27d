// Brivao: invoicing, stock, payments and statistics of a small Italian firm.
#include "app/frmLogin.h"
#include "app/italiano.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // Without the translations installed the program still runs, with Qt's own texts in English.
    carica_traduzioni_qt();
    auto *login = new frmLogin;
    if (!login->carica()) {
        delete login;
        return 1;
    }
    login->show();
    return app.exec();
}
