/*
 * Defines the payment-method check and the MODALITA_PAGAMENTI register over table
 * modalita_pagamenti, keyed by id_modalita.
 */
#include "registries/dati_tipologiepagamenti.h"

namespace registri {

namespace {

dati::Colonne colonne(const ModalitaPagamento &m)
{
    // The priority is dereferenced here, so this mapping relies on controllo_modalita having
    // accepted it.
    return {{QStringLiteral("modalita"), m.nome}, {QStringLiteral("priorita"), *m.priorita}};
}

} // namespace

QString controllo_modalita(const ModalitaPagamento &m)
{
    // Priority is checked before the name, so a method wrong in both gets the priority message.
    if (!m.priorita)
        return m.priorita.errore(QStringLiteral("Inserire una priorita corretta."));
    if (m.nome.isEmpty())
        return QStringLiteral("Inserire una modalità corretta.");
    return QString();
}

const app::Registro<ModalitaPagamento> MODALITA_PAGAMENTI{QStringLiteral("modalita_pagamenti"),
                                                          QStringLiteral("id_modalita"), controllo_modalita, colonne};

} // namespace registri
