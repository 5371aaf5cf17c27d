#pragma once
#include <QString>
#include <QtGlobal>

// Writes the FatturaPA file of the stored outgoing document with record number `id_numero`
// into fatture_pa of the application folder, stores its name in fatture_uscita.nome_file, tells
// the user and opens it. False when a check or the writing failed (the user has been told).
bool crea_fattura_pa(qint64 id_numero);
