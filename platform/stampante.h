#pragma once
// The one printer every print of the program goes to; "Stampanti" sets it up.
class QPrinter;
class QWidget;

namespace piattaforma {

QPrinter &stampante_condivisa();
// Shows the printer set-up dialog on the shared printer; cancelling changes nothing.
void mostra_dialogo_stampante(QWidget *genitore);

} // namespace piattaforma
