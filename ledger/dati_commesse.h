#pragma once
// Jobs (table commesse): validation and writes.
#include "db/query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ledger {

// A job as the editor holds it; a date box that holds no valid date gives no date.
struct Commessa
{
    qint64 cliente = -1;
    QString nome;
    std::optional<QDate> data_inizio;
    std::optional<QDate> data_fine;
    qint64 stato = -1;
    QString note;
};

// The message of the first check that fails, empty when the job may be stored.
QString controllo_commessa(const Commessa &c);

dati::Esito inserisci_commessa(const Commessa &c);
// A change leaves a stored date alone when its box holds no valid date; for a job that does not
// exist it fails with the request to choose one.
dati::Esito modifica_commessa(qint64 id, const Commessa &c);

} // namespace ledger
