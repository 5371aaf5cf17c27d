#pragma once
// What a list shows, made without a widget: the rows with the record id of each, and a stored
// number as the boxes and lists show it. The engine builds the rows; the windows put them in.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A stored number as the boxes and lists show it: "" for Null or empty, Italian decimal comma
// otherwise ("12,5"); a text that is not a number as it stands.
QString testo_numero(const QVariant &valore);

// The rows of a list and the record id of each (item data).
struct RigheLista
{
    QStringList testi;
    QList<qint64> id;
    void aggiungi(const QString &testo, qint64 id_riga)
    {
        testi << testo;
        id << id_riga;
    }
};

// The last row of a list read a page at a time whose reading stopped on an error: it stands for
// no record, and says that the rows above it are not all there are.
QString riga_elenco_incompleto();
