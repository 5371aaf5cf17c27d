/*
 * Checks a PagamentoAgente and maps it onto the pagamenti_agenti columns, with the amount in its
 * stored form and the date as ISO text.
 */
#include "payments/dati_pagamenti_agenti.h"

#include "app/italiano.h"
#include "app/nucleo.h"

namespace payments {

namespace {

dati::Colonne colonne(const PagamentoAgente &p)
{
    // Dereferences importo and data, so it should be used only for a payment that
    // controllo_pagamento_agente accepted.
    return {{QStringLiteral("agente"), p.agente},
            {QStringLiteral("modalita_pagamento"), p.modalita},
            {QStringLiteral("importo_pagato"), p.importo->db()},
            {QStringLiteral("data_pagamento"), data_iso(*p.data)}};
}

} // namespace

QString controllo_pagamento_agente(const PagamentoAgente &p)
{
    if (!p.importo)
        return p.importo.errore(QStringLiteral("Errore: inserire un importo corretto"));
    if (!p.data)
        return QStringLiteral("Errore: inserire una data corretta");
    // An agent deleted since the list was filled counts as none: its payment would be listed
    // nowhere.
    if (p.agente < 0 ||
        valore_singolo(QStringLiteral("select count(*) from agenti where id_agente = ?"), {p.agente}).toLongLong() == 0)
        return QStringLiteral("Errore: selezionare un agente");
    // The agent's existence is read from the database at check time, and a value of -1 skips that
    // lookup.
    return QString();
}

const app::Registro<PagamentoAgente> PAGAMENTI_AGENTI{
    QStringLiteral("pagamenti_agenti"), QStringLiteral("id_pagamento_agente"), controllo_pagamento_agente, colonne};

} // namespace payments
