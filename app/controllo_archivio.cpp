#include "app/controllo_archivio.h"

#include "app/calcolo_di_fondo.h"
#include "app/liste.h"
#include "db/query.h"

#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

namespace app {

namespace {

// The runner of the check: one per main window, made with its first check.
CalcoloDiFondo *controllo(QMainWindow *finestra)
{
    auto *c = finestra->findChild<CalcoloDiFondo *>(QStringLiteral("controllo_archivio"));
    if (!c) {
        c = new CalcoloDiFondo(finestra);
        c->setObjectName(QStringLiteral("controllo_archivio"));
        finestra->statusBar()->addPermanentWidget(c->indicatore());
    }
    return c;
}

} // namespace

void avvia_controllo_archivio(QMainWindow *finestra)
{
    // quick_check: the structure of every page and every record, in a tenth of the time of the
    // whole cross-check of the indexes against their tables. Its rows are "ok", or what it found.
    controllo(finestra)->avvia<bool>(
        QStringLiteral("Controllo dell'archivio in corso..."),
        [] {
            bool integro = true;
            try {
                dati::Istruzione q = dati::esegui(QStringLiteral("PRAGMA main.quick_check"));
                while (q.next()) {
                    const QString riga = dati::testo(q.value(0));
                    if (riga != QLatin1String("ok")) {
                        qWarning("Controllo dell'archivio: %s", qPrintable(riga));
                        integro = false;
                    }
                }
            } catch (const dati::ErroreLettura &e) {
                // Damage the check could not even walk past is damage found; any other failure
                // (a disk error, say) is told as such.
                if (!dati::codice_di_danno(e.codice()))
                    throw;
                integro = false;
            }
            return integro;
        },
        [](const bool &integro) {
            if (!integro)
                mostra_messaggio(dati::errori::archivio_danneggiato(dati::db().databaseName()));
        });
}

} // namespace app
