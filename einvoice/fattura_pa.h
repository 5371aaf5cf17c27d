#pragma once
#include "db/query.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace fatturapa {

// The electronic invoice of a stored outgoing document, built from the stored rows without
// showing anything and without touching a file. Its amounts are those of the totals engine, so
// its summaries meet the stored totals to the cent; everything the exchange system checks beyond
// the schema is checked first, and a document it would refuse gets no file. A reading that stops
// on an error (a damaged archive) stops the building with the database's message: no file is ever
// made of part of a document.
struct DocumentoFatturaPA
{
    QByteArray xml;    // the file's bytes; empty when a check or a lookup stopped the building
    QString nome_file; // "IT" + company VAT number + "_" + progressive + ".xml"
    // At most 5 characters, never another document's: the last digit of the year and the number
    // when that fits and is free, otherwise the next unused one (a letter and four more).
    QString progressivo;
    QString messaggio; // what stopped it
    // The payment lookups speak through the program's information box; every other stop
    // through the plain box titled with the application's name.
    bool messaggio_programma = false;
};
DocumentoFatturaPA componi_fattura_pa(qint64 id_numero);

// Gives the document its file's progressive for good, before the file exists: a file the user may
// send never has a name that another document can be given later.
dati::Esito riserva_progressivo(qint64 id_numero, const DocumentoFatturaPA &f);

// Writes the FatturaPA file of the stored outgoing document with record number `id_numero` into
// fatture_pa of the application folder, only once the whole document is read, checked and built in
// memory (and then whole or not at all), stores its name in fatture_uscita.nome_file, tells the
// user and opens it. False when a check or the writing failed (the user has been told).
bool crea_fattura_pa(qint64 id_numero);

} // namespace fatturapa

using fatturapa::componi_fattura_pa;
using fatturapa::crea_fattura_pa;
using fatturapa::DocumentoFatturaPA;
