/*
 * Checks and writes rows of the commesse table. A missing date becomes a null string value, so an
 * insert stores NULL and the update's coalesce keeps the old date. An update that touches no row
 * is reported as a failure.
 */
#include "ledger/dati_commesse.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "db/database.h"

#include <QSqlError>

namespace ledger {

namespace {

QVariant data_o_null(const std::optional<QDate> &data)
{
    // A QVariant of string type that holds no value, bound as an SQL NULL.
    return data ? QVariant(data_iso(*data)) : QVariant(QMetaType(QMetaType::QString));
}

} // namespace

QString controllo_commessa(const Commessa &c)
{
    // Checks run in this order and stop at the first; keys of 0 or less count as not chosen.
    if (c.cliente <= 0)
        return QStringLiteral("Selezionare un cliente.");
    if (c.nome.isEmpty())
        return QStringLiteral("Inserire il nome della commessa.");
    if (c.stato <= 0)
        return QStringLiteral("Inserire il lo stato della commessa.");
    return QString();
}

dati::Esito inserisci_commessa(const Commessa &c)
{
    return dati::inserisci(QStringLiteral("commesse"), {{QStringLiteral("cliente"), c.cliente},
                                                        {QStringLiteral("nome"), c.nome},
                                                        {QStringLiteral("data_inizio"), data_o_null(c.data_inizio)},
                                                        {QStringLiteral("data_fine"), data_o_null(c.data_fine)},
                                                        {QStringLiteral("stato"), c.stato},
                                                        {QStringLiteral("note"), c.note}});
}

dati::Esito modifica_commessa(qint64 id, const Commessa &c)
{
    // coalesce: a date box without a valid date keeps the stored date.
    const dati::Esito e = dati::scrivi(
        QStringLiteral("update commesse set cliente = ?, nome = ?, data_inizio = coalesce(?, data_inizio), "
                       "data_fine = coalesce(?, data_fine), stato = ?, note = ? where id_commessa = ?"),
        {c.cliente, c.nome, data_o_null(c.data_inizio), data_o_null(c.data_fine), c.stato, c.note, id});
    // Success with fewer than one row written means no row had that id, so it becomes a failure.
    if (e && e.righe < 1)
        return dati::Esito::fallito(QStringLiteral("Selezionare una commessa."));
    return e;
}

} // namespace ledger
