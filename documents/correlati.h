#pragma once
// Taking a stored outgoing document (typically a delivery note) over into the document being
// edited: its lines into the edit buffer, and what the editor shows of it. No widget here: the
// picker fills a PresaCorrelato and puts what comes back into the editor.
#include "db/query.h"

#include <QDate>
#include <QString>

namespace documenti {

struct PresaCorrelato
{
    qint64 id_numero = 0;           // the stored outgoing document chosen
    QString fattura;                // the key of the document being edited
    int tipologia_destinazione = 0; // its type: one that proposes no prices gets the lines at 0
};

// The document taken over, as the editor shows it.
struct Correlato
{
    QString tipologia; // the type's name
    QString numero;
    QDate data;
    qint64 cliente = -1;
    QString note;
};

// Copies the stored lines of the chosen document into the edit buffer under the key, all or none,
// in one transaction; lines whose article was deleted are not taken over, and the copies take the
// article's current VAT rate and unit. `correlato` receives the document's data; the outcome's
// righe, the lines copied. A document deleted since the list was filled, or without its type, is
// refused without a message: nothing is taken over.
dati::Esito prendi_correlato(const PresaCorrelato &presa, Correlato *correlato);

} // namespace documenti
