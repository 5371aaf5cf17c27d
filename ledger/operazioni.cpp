/*
 * Validation and writes for the operation-types table. controllo_tipologia stops at the first
 * empty name or field still at -1. Insert and update write the same six columns. Deletion first
 * looks in mastro for an entry using the type and deletes only when none is found, with both steps
 * inside one Transazione.
 */
#include "ledger/operazioni.h"

#include "app/nucleo.h"
#include "db/transazione.h"

#include <QSqlError>

namespace ledger {

QString controllo_tipologia(const TipologiaOperazione &t)
{
    if (t.nome.isEmpty())
        return QStringLiteral("Inserire il nome per la tipologia.");
    // 0 is a real choice for several of these codes, so only values below 0 count as unchosen.
    if (t.dare_avere < 0)
        return QStringLiteral("Selezionare il tipo di operazione DARE o AVERE");
    if (t.tipo_operazione < 0)
        return QStringLiteral("Selezionare se l'operazione è riferita ai Fornitori, Clienti, Entrambi.");
    if (t.movimento_cassa < 0)
        return QStringLiteral("Selezionare se l'operazione movimenta la cassa e come.");
    if (t.in_prima_nota < 0)
        return QStringLiteral("Selezionare se l'operazione andrà in prima nota o no.");
    if (t.da_sommare_fc < 0)
        return QStringLiteral("Selezionare se l'operazione andrà ad aggiornare i totali fuori cassa");
    return QString();
}

dati::Esito inserisci_tipologia(const TipologiaOperazione &t)
{
    return dati::inserisci(QStringLiteral("tipologie_operazioni"),
                           {{QStringLiteral("nome_operazione"), t.nome},
                            {QStringLiteral("dare_avere"), t.dare_avere},
                            {QStringLiteral("tipo_operazione"), t.tipo_operazione},
                            {QStringLiteral("movimento_cassa"), t.movimento_cassa},
                            {QStringLiteral("in_prima_nota"), t.in_prima_nota},
                            {QStringLiteral("da_sommare_fc"), t.da_sommare_fc}});
}

dati::Esito modifica_tipologia(qint64 id, const TipologiaOperazione &t)
{
    return dati::scrivi(
        QStringLiteral("update tipologie_operazioni set nome_operazione = ?, dare_avere = ?, "
                       "tipo_operazione = ?, movimento_cassa = ?, in_prima_nota = ?, da_sommare_fc = ? "
                       "where id_tipologia_operazione = ?"),
        {t.nome, t.dare_avere, t.tipo_operazione, t.movimento_cassa, t.in_prima_nota, t.da_sommare_fc, id});
}

bool tipologia_in_uso(qint64 id)
{
    // limit 1 stops at the first match; an invalid result is read as no entry using the type.
    return valore_singolo(QStringLiteral("select 1 from mastro where tipologia_operazione = ? limit 1"), {id})
        .isValid();
}

dati::Esito elimina_tipologia(qint64 id)
{
    // The check and the delete in one transaction: an entry written in between cannot lose its type.
    Transazione t;
    // A transaction that did not start is returned with its error, and nothing is deleted.
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    if (tipologia_in_uso(id))
        return dati::Esito::fallito(
            QStringLiteral("Non è possibile cancellare la tipologia perchè è legata ad alcune registrazioni, "
                           "cancellare prima le registrazioni."));
    // concludi receives the delete's outcome and returns the outcome it settles the transaction
    // with.
    return t.concludi(
        dati::scrivi(QStringLiteral("delete from tipologie_operazioni where id_tipologia_operazione = ?"), {id}));
}

} // namespace ledger
