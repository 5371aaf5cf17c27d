#include "tests/einvoice/valida_schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <type_traits>

namespace {

const char *const SCHEMA = "Schema_del_file_xml_FatturaPA_v1.2.2.xsd";

void raccogli(void *destinazione, const xmlError *errore)
{
    auto *testo = static_cast<QString *>(destinazione);
    *testo += QStringLiteral("riga %1: %2").arg(errore->line).arg(QString::fromUtf8(errore->message).trimmed()) +
              QLatin1Char('\n');
}

// libxml2 changed the constness of the structured-error callback; take either form.
template <class E> void raccogli_errore(void *destinazione, E *errore)
{
    raccogli(destinazione, errore);
}

// The parsed schemas, freed when the run ends so that the leak checker of the sanitizer build
// finds nothing left.
struct Schemi
{
    QHash<QString, xmlSchemaPtr> letti;
    ~Schemi()
    {
        for (xmlSchemaPtr s : std::as_const(letti))
            xmlSchemaFree(s);
    }
};

// A parsed schema is kept for the whole run: parsing it is the slow part.
xmlSchemaPtr schema(const QString &xsd, QString *errori)
{
    static Schemi schemi;
    QHash<QString, xmlSchemaPtr> &letti = schemi.letti;
    if (letti.contains(xsd))
        return letti.value(xsd);
    xmlSchemaParserCtxtPtr ctx = xmlSchemaNewParserCtxt(QFile::encodeName(xsd).constData());
    xmlSchemaSetParserStructuredErrors(ctx, raccogli_errore<std::remove_pointer_t<decltype(xmlGetLastError())>>,
                                       errori);
    xmlSchemaPtr s = xmlSchemaParse(ctx);
    xmlSchemaFreeParserCtxt(ctx);
    if (s)
        letti.insert(xsd, s);
    return s;
}

} // namespace

QString cartella_schemi_fatturapa()
{
    // The schema files travel with the tests, so the check runs wherever the tests do.
    const QDir cartella(QStringLiteral(BRIVAO_SOURCE_DIR) + QStringLiteral("/tests/einvoice/schema"));
    return QFileInfo::exists(cartella.filePath(QLatin1String(SCHEMA))) ? cartella.absolutePath() : QString();
}

QString errori_schema(const QString &xsd, const QByteArray &xml)
{
    QString errori;
    xmlSchemaPtr s = schema(xsd, &errori);
    if (!s)
        return QStringLiteral("schema non leggibile: ") + errori;
    xmlDocPtr documento = xmlReadMemory(xml.constData(), int(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
    if (!documento)
        return QStringLiteral("XML non leggibile");
    xmlSchemaValidCtxtPtr ctx = xmlSchemaNewValidCtxt(s);
    xmlSchemaSetValidStructuredErrors(ctx, raccogli_errore<std::remove_pointer_t<decltype(xmlGetLastError())>>,
                                      &errori);
    const int esito = xmlSchemaValidateDoc(ctx, documento);
    xmlSchemaFreeValidCtxt(ctx);
    xmlFreeDoc(documento);
    if (esito != 0 && errori.isEmpty())
        errori = QStringLiteral("documento non valido (codice %1)").arg(esito);
    return errori;
}
