// Brivao: invoicing, stock, payments and statistics of a small Italian firm.
#include "app/frmLogin.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    auto *login = new frmLogin;
    if (!login->carica()) {
        delete login;
        return 1;
    }
    login->show();
    return app.exec();
}
