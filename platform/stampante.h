#pragma once
// The one printer every print of the program goes to; "Stampanti" sets it up. The dialogs a print
// asks through (the print dialog, where to save a PDF) have a test backend that answers instead.
#include <QString>

class QPrinter;
class QWidget;

namespace piattaforma {

QPrinter &stampante_condivisa();
// Shows the printer set-up dialog on the shared printer; cancelling changes nothing.
void mostra_dialogo_stampante(QWidget *genitore);

// The print dialog on `stampante`; false when the user cancels.
bool chiedi_stampa(QPrinter &stampante, QWidget *genitore);
// Where to save a PDF, `proposto` the name offered; empty when the user cancels.
QString chiedi_file_pdf(QWidget *genitore, const QString &proposto);

// Tests: while recording, the print dialog is accepted (or not) without showing, and the PDF
// file asked for is `file_pdf` (empty: cancelled).
void registra_dialoghi_stampa(bool attivo, bool stampa_accettata = true, const QString &file_pdf = QString());

} // namespace piattaforma
