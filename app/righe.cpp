/*
 * Formats stored values for list display and supplies the marker row that ends an interrupted
 * paged list.
 */
#include "app/righe.h"

#include "app/italiano.h"

QString testo_numero(const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return QString();
    const QString t = valore.toString();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const double n = valore.toDouble(&ok);
    // Text that fails conversion, such as "abc", is shown unchanged.
    return ok ? numero_testo(n) : t;
}

QString riga_elenco_incompleto()
{
    return QStringLiteral("*** Elenco incompleto: lettura dell'archivio interrotta ***");
}
