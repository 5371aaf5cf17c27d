/*
 * Checks and stores the links between a kit article and its pieces in table componenti.
 * inserisci_componente first confirms that both the piece and the kit exist, then runs
 * controllo_componente, and writes only when both steps pass. A refusal from either step returns
 * an Esito and writes nothing.
 */
#include "articles/dati_composizione.h"

#include "app/nucleo.h"

namespace catalogo {

QString controllo_componente(const Componente &c)
{
    // The duplicate test comes first, so a piece already in the kit is reported even when its
    // quantity is also missing.
    if (valore_singolo(QStringLiteral("select 1 from componenti where id_articolo = ? and id_componente = ? limit 1"),
                       {c.articolo, c.componente})
            .isValid())
        return QStringLiteral("Errore: il componente è stato già inserito per questo articolo.");
    // A quantity that was not read as a number, or is 0 or below, is refused, with the default
    // text passed to errore.
    if (!c.quantita || *c.quantita <= 0)
        return c.quantita.errore(QStringLiteral("Errore: Digitare una quantita per il componente."));
    return QString();
}

dati::Esito inserisci_componente(const Componente &c)
{
    // The piece is looked up in pezzi and the kit in articoli; either one missing ends with an
    // empty message, before any check runs.
    if (!valore_singolo(QStringLiteral("select 1 from pezzi where id_articolo = ?"), {c.componente}).isValid() ||
        !valore_singolo(QStringLiteral("select 1 from articoli where id_articolo = ?"), {c.articolo}).isValid())
        return dati::Esito::fallito(QString());
    if (const QString errore = controllo_componente(c); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    // quantita is dereferenced only after controllo_componente has confirmed that it holds a value
    // above 0.
    return dati::inserisci(QStringLiteral("componenti"), {{QStringLiteral("id_articolo"), c.articolo},
                                                          {QStringLiteral("id_componente"), c.componente},
                                                          {QStringLiteral("quantita"), *c.quantita}});
}

dati::Esito elimina_componente(qint64 id_rel)
{
    // The delete is by the link's own key, not by kit and piece, and runs no checks.
    return dati::scrivi(QStringLiteral("delete from componenti where id_rel = ?"), {id_rel});
}

} // namespace catalogo
