/*
 * Supplies one shared printer and the print and PDF-file dialogs. A recording switch set by
 * registra_dialoghi_stampa makes chiedi_stampa and chiedi_file_pdf return preset answers without
 * showing a dialog.
 */
#include "platform/stampante.h"

#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace piattaforma {

namespace {
bool registrazione = false;
bool accettata = true;
QString file_registrato;
} // namespace

QPrinter &stampante_condivisa()
{
    // Never destroyed: it must outlive every window, and the application object too.
    static QPrinter *stampante = new QPrinter(QPrinter::HighResolution);
    return *stampante;
}

void mostra_dialogo_stampante(QWidget *genitore)
{
    // Settings chosen here stay in the shared printer for later prints; whether the dialog was
    // accepted is not used.
    QPrintDialog dialogo(&stampante_condivisa(), genitore);
    dialogo.setWindowTitle(QStringLiteral("Stampanti"));
    dialogo.exec();
}

bool chiedi_stampa(QPrinter &stampante, QWidget *genitore)
{
    // While recording, no dialog is shown and the printer is left as it is.
    if (registrazione)
        return accettata;
    QPrintDialog dialogo(&stampante, genitore);
    return dialogo.exec() == QDialog::Accepted;
}

QString chiedi_file_pdf(QWidget *genitore, const QString &proposto)
{
    if (registrazione)
        return file_registrato;
    const QString cartella = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Proposes `proposto` inside the user's documents folder; getSaveFileName returns an empty
    // string when the dialog is cancelled.
    return QFileDialog::getSaveFileName(genitore, QStringLiteral("Salva PDF"), QDir(cartella).filePath(proposto),
                                        QStringLiteral("PDF (*.pdf)"));
}

void registra_dialoghi_stampa(bool attivo, bool stampa_accettata, const QString &file_pdf)
{
    registrazione = attivo;
    accettata = stampa_accettata;
    // The values stay until the next call, which replaces all three.
    file_registrato = file_pdf;
}

} // namespace piattaforma
