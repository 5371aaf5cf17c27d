/*
 * Catches any exception escaping an event's delivery, logs its message for the user, shows it once
 * handling ends, and carries on instead of ending the program.
 */
#include "app/applicazione.h"

#include "app/calcolo_di_fondo.h"
#include "app/modulo.h"

#include <exception>

Applicazione::Applicazione(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool Applicazione::notify(QObject *destinatario, QEvent *evento)
{
    QString errore;
    try {
        return QApplication::notify(destinatario, evento);
    } catch (const std::exception &e) {
        errore = app::messaggio_eccezione(e);
    } catch (...) {
        errore = app::messaggio_eccezione(nullptr);
    }
    qWarning("%s", qPrintable(errore));
    // Said once the event's handling is over, not from inside it.
    app::mostra_messaggio_dopo(errore);
    // False: the event counts as not handled, its handling having stopped part-way.
    return false;
}
