#include "payments/modello_partite.h"

#include "app/nucleo.h"

#include <QSqlError>

namespace payments {

namespace {
// Rows read at a time: a few screens, so scrolling stays smooth.
constexpr int BLOCCO = 256;
} // namespace

ModelloPartite::ModelloPartite(QStringList intestazione, FormatoRiga f, QObject *parent)
    : QAbstractListModel(parent)
    , formato(std::move(f))
{
    for (const QString &t : intestazione)
        righe << t;
    righe_intestazione = static_cast<int>(righe.size());
    id.fill(-1, righe_intestazione);
}

bool ModelloPartite::carica(const QueryPartite &q)
{
    beginResetModel();
    righe.tronca(righe_intestazione);
    id.resize(righe_intestazione);
    query.finish();
    query = QSqlQuery(db());
    query.setForwardOnly(true);
    bool ok = query.prepare(q.sql);
    if (ok) {
        for (const QVariant &v : q.valori)
            query.addBindValue(v);
        ok = query.exec();
    }
    if (!ok)
        qWarning("Lista partite: %s", qPrintable(query.lastError().text()));
    altre = ok;
    QStringList prime;
    leggi(BLOCCO, prime, id);
    for (const QString &t : std::as_const(prime))
        righe << t;
    endResetModel();
    return ok;
}

void ModelloPartite::leggi(int quante, QStringList &testi, QList<qint64> &ids)
{
    for (int i = 0; altre && i < quante; ++i) {
        if (!query.next()) {
            altre = false;
            query.finish();
            break;
        }
        testi << formato(query);
        ids << id_numero_partita(query);
    }
}

int ModelloPartite::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : static_cast<int>(righe.size());
}

QVariant ModelloPartite::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= righe.size())
        return {};
    if (ruolo == Qt::DisplayRole)
        return righe.at(indice.row());
    if (ruolo == Qt::UserRole)
        return id.at(indice.row());
    return {};
}

bool ModelloPartite::canFetchMore(const QModelIndex &genitore) const
{
    return !genitore.isValid() && altre;
}

void ModelloPartite::fetchMore(const QModelIndex &genitore)
{
    if (genitore.isValid() || !altre)
        return;
    // The rows are read first and announced after: a view asks for more only from here.
    const int prima = static_cast<int>(righe.size());
    QStringList nuove_righe;
    QList<qint64> nuovi_id;
    leggi(BLOCCO, nuove_righe, nuovi_id);
    if (nuove_righe.isEmpty())
        return;
    beginInsertRows(QModelIndex(), prima, prima + static_cast<int>(nuove_righe.size()) - 1);
    for (const QString &t : std::as_const(nuove_righe))
        righe << t;
    id += nuovi_id;
    endInsertRows();
}

qint64 ModelloPartite::id_riga(int riga) const
{
    return riga >= 0 && riga < id.size() ? id.at(riga) : -1;
}

QString ModelloPartite::testo_riga(int riga) const
{
    return riga >= 0 && riga < righe.size() ? righe.at(riga) : QString();
}

void ModelloPartite::carica_tutto()
{
    while (altre)
        fetchMore(QModelIndex());
}

} // namespace payments
