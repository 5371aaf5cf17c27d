#pragma once
// How a register's engine writes one of its rows from a value: its checks first (a refusal
// carries the message of the first that fails and writes nothing), then one statement over the
// columns the value fills. Each register names its table, key, checks and columns once, and its
// writes go through here.
#include "db/query.h"

#include <QString>

namespace app {

template <class Valore> struct Registro
{
    QString tabella;
    QString chiave;                                 // the key column
    QString (*controllo)(const Valore &) = nullptr; // the checks in their order; empty: it may be stored
    dati::Colonne (*colonne)(const Valore &) = nullptr;

    // A new row; the outcome's id is its key.
    dati::Esito inserisci(const Valore &v) const
    {
        if (const QString errore = controllo(v); !errore.isEmpty())
            return dati::Esito::fallito(errore);
        return dati::inserisci(tabella, colonne(v));
    }
    // Row `id` rewritten; the outcome's righe is 0 when there is no such row.
    dati::Esito modifica(qint64 id, const Valore &v) const
    {
        if (const QString errore = controllo(v); !errore.isEmpty())
            return dati::Esito::fallito(errore);
        return dati::aggiorna(tabella, colonne(v), chiave + QStringLiteral(" = ?"), {id});
    }
    dati::Esito elimina(qint64 id) const
    {
        return dati::scrivi(QStringLiteral("delete from %1 where %2 = ?").arg(tabella, chiave), {id});
    }
};

} // namespace app
