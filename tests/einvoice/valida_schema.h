#pragma once
// Checking an XML document against an XML Schema file, offline, with libxml2.
#include <QByteArray>
#include <QString>

// The folder of the FatturaPA schema files kept with the tests; empty when they are missing.
QString cartella_schemi_fatturapa();

// Empty when `xml` is valid against the schema file `xsd`; otherwise the parser's and the
// validator's messages, one per line.
QString errori_schema(const QString &xsd, const QByteArray &xml);
