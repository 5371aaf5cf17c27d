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
    query = q;
    lette = 0;
    altre = true;
    QStringList prime;
    const bool ok = leggi(BLOCCO, prime, id);
    for (const QString &t : std::as_const(prime))
        righe << t;
    endResetModel();
    return ok;
}

bool ModelloPartite::leggi(qsizetype quante, QStringList &testi, QList<qint64> &ids)
{
    if (!altre)
        return true;
    QVariantList valori = query.valori;
    valori << quante << lette;
    QSqlQuery q = esegui(query.sql + QStringLiteral(" LIMIT ? OFFSET ?"), valori);
    if (!q.isActive()) {
        qWarning("Lista partite: %s", qPrintable(q.lastError().text()));
        altre = false;
        return false;
    }
    qsizetype n = 0;
    while (q.next()) {
        testi << formato(q);
        ids << id_numero_partita(q);
        ++n;
    }
    lette += n;
    altre = quante >= 0 && n == quante;
    return true;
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
    if (!genitore.isValid())
        aggiungi(BLOCCO);
}

void ModelloPartite::aggiungi(qsizetype quante)
{
    if (!altre)
        return;
    // The rows are read first and announced after: a view asks for more only from here.
    const int prima = static_cast<int>(righe.size());
    QStringList nuove_righe;
    QList<qint64> nuovi_id;
    leggi(quante, nuove_righe, nuovi_id);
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
    // One read to the end: nothing writes in between.
    aggiungi(-1);
}

} // namespace payments
