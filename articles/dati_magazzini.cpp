/*
 * Validates and writes deposits. Inserts and modifies go through the DEPOSITI register, which
 * pairs table magazzini and its key with controllo_deposito and the colonne mapping.
 * modifica_deposito first confirms the row still exists. Deletes take their own path inside a
 * Transazione, looking in both document tables before removing the row.
 */
#include "articles/dati_magazzini.h"

#include "app/nucleo.h"
#include "app/registro.h"
#include "db/transazione.h"

namespace catalogo {

namespace {

// Maps a Deposito to the magazzini columns. priorita is dereferenced, so this relies on
// controllo_deposito having accepted the deposit, and the register is given both.
dati::Colonne colonne(const Deposito &d)
{
    return {{QStringLiteral("nome"), d.nome},
            {QStringLiteral("indirizzo"), d.indirizzo},
            {QStringLiteral("citta"), d.citta},
            {QStringLiteral("priorita"), *d.priorita}};
}

// The writes of a deposit (its delete has guards of its own).
const app::Registro<Deposito> DEPOSITI{QStringLiteral("magazzini"), QStringLiteral("id_magazzino"), controllo_deposito,
                                       colonne};

} // namespace

QString controllo_deposito(const Deposito &d)
{
    // Priority is checked first, so with every box empty the user sees the priority message.
    if (!d.priorita)
        return d.priorita.errore(QStringLiteral("Errore. Selezionare un priorità."));
    if (d.citta.isEmpty())
        return QStringLiteral("Errore. Selezionare un Comune.");
    if (d.nome.isEmpty())
        return QStringLiteral("Errore. Inserire un nome per questo deposito.");
    if (d.indirizzo.isEmpty())
        return QStringLiteral("Errore. Selezionare un indirizzo.");
    return QString();
}

dati::Esito inserisci_deposito(const Deposito &d)
{
    return DEPOSITI.inserisci(d);
}

dati::Esito modifica_deposito(qint64 id, const Deposito &d)
{
    // When the row is missing, the refusal has an empty message and comes before the checks, so no
    // validation text is shown for a deposit that is gone.
    if (!valore_singolo(QStringLiteral("select 1 from magazzini where id_magazzino = ?"), {id}).isValid())
        return dati::Esito::fallito(QString());
    return DEPOSITI.modifica(id, d);
}

dati::Esito elimina_deposito(qint64 id)
{
    // Both lookups and the delete share one transaction. A failure to start it is reported with
    // the transaction's own error.
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // Incoming documents are looked at before outgoing ones, so a deposit used by both reports the
    // incoming message. These early returns never reach concludi.
    if (valore_singolo(QStringLiteral("select 1 from fatture_entrata where magazzino_entrata = ? limit 1"), {id})
            .isValid())
        return dati::Esito::fallito(
            QStringLiteral("Impossibile Cancellare: Il deposito è stato movimentato da documenti in Entrata."));
    if (valore_singolo(QStringLiteral("select 1 from fatture_uscita where magazzino_uscita = ? limit 1"), {id})
            .isValid())
        return dati::Esito::fallito(
            QStringLiteral("Impossibile Cancellare: Il deposito è stato movimentato da documenti in Uscita."));
    // concludi is handed the delete's outcome and returns what the caller sees.
    return t.concludi(dati::scrivi(QStringLiteral("delete from magazzini where id_magazzino = ?"), {id}));
}

} // namespace catalogo
