/*
 * Holds the party register's checks and writes. Inserts and changes go through the private SCHEDE
 * register with controllo_cliente. A delete instead runs its own transaction, which looks for
 * documents naming the party before removing the row. The discounts arrive as Letto<double> values
 * that the check tests before colonne reads them.
 */
#include "registries/dati_clienti.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/registro.h"
#include "db/transazione.h"

namespace registri {

namespace {

// The discounts are dereferenced here, so this mapping is only meaningful once controllo_cliente
// has accepted both.
dati::Colonne colonne(const SchedaCliente &c)
{
    return {{QStringLiteral("ragione_sociale"), c.ragione_sociale},
            {QStringLiteral("indirizzo"), c.indirizzo},
            {QStringLiteral("pi"), c.pi},
            {QStringLiteral("codfis"), c.codfis},
            {QStringLiteral("nome"), c.nome},
            {QStringLiteral("cognome"), c.cognome},
            {QStringLiteral("telefono_uff"), c.telefono_uff},
            {QStringLiteral("telefono_cell"), c.telefono_cell},
            {QStringLiteral("email"), c.email},
            {QStringLiteral("sito"), c.sito},
            {QStringLiteral("fax"), c.fax},
            {QStringLiteral("abi_cab_cc"), c.abi_cab_cc},
            {QStringLiteral("indirizzo_operativo"), c.indirizzo_operativo},
            {QStringLiteral("citta"), c.citta},
            {QStringLiteral("citta_operativo"), c.citta_operativo},
            {QStringLiteral("data_registrazione"), data_iso(c.data_registrazione)},
            {QStringLiteral("sconto_accordato"), *c.sconto_accordato},
            {QStringLiteral("tipo_cf"), c.tipo_cf},
            {QStringLiteral("modalita_pagamento"), c.modalita_pagamento},
            {QStringLiteral("sconto_ulteriore_cliente"), *c.sconto_ulteriore_cliente}};
}

// The writes of a party (its delete has a guard of its own).
const app::Registro<SchedaCliente> SCHEDE{QStringLiteral("clienti"), QStringLiteral("id_cliente"), controllo_cliente,
                                          colonne};

} // namespace

QString controllo_cliente(const SchedaCliente &c)
{
    // For example, a party with nome set, cognome empty and no company name is refused here.
    if (c.ragione_sociale.isEmpty() && (c.nome.isEmpty() || c.cognome.isEmpty()))
        return QStringLiteral("Bisogna inserire una ragione sociale, nome conto o un nome e cognome.");
    // valore_singolo gives an invalid value when no row matches, so citta 0 or a deleted town is
    // refused. The operational town is not checked.
    if (!valore_singolo(QStringLiteral("select 1 from comuni where id_comune = ?"), {c.citta}).isValid())
        return QStringLiteral("Selezionare un comune.");
    // Both discounts are tested in turn, and the first one that was not read gives the message
    // through its own errore.
    for (const Letto<double> *sconto : {&c.sconto_accordato, &c.sconto_ulteriore_cliente})
        if (!*sconto)
            return sconto->errore(QStringLiteral("Bisogna inserire unvalore numerico nel campo sconto."));
    return QString();
}

dati::Esito inserisci_cliente(const SchedaCliente &c)
{
    return SCHEDE.inserisci(c);
}

dati::Esito modifica_cliente(qint64 id_cliente, const SchedaCliente &c)
{
    return SCHEDE.modifica(id_cliente, c);
}

bool cliente_movimentato(qint64 id_cliente)
{
    // Incoming documents name their supplier as outgoing ones name their customer.
    return valore_singolo(QStringLiteral("select 1 from fatture_uscita where cliente = ? "
                                         "union all select 1 from fatture_entrata where cliente = ?"),
                          {id_cliente, id_cliente})
        .isValid();
}

QString messaggio_cliente_movimentato()
{
    return QStringLiteral("Cliente / Fornitore / Banca / Conto   già movimentato, esistono già "
                          "nell'archivio alcuni documenti relativi al cliente. Impossibile cancellare.");
}

dati::Esito elimina_cliente(qint64 id_cliente)
{
    // The document check and the delete share this transaction, so they see the same data.
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    if (cliente_movimentato(id_cliente))
        return dati::Esito::fallito(messaggio_cliente_movimentato());
    // concludi receives the delete's result and closes the transaction with it.
    return t.concludi(dati::scrivi(QStringLiteral("delete from clienti where id_cliente = ?"), {id_cliente}));
}

} // namespace registri
