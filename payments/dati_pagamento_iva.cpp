/*
 * Checks a PagamentoIva, date first and then amount, and maps it onto the pagamenti_iva columns
 * for the PAGAMENTI_IVA register.
 */
#include "payments/dati_pagamento_iva.h"

#include "app/italiano.h"

namespace payments {

namespace {

dati::Colonne colonne(const PagamentoIva &p)
{
    // Dereferences both fields, so it should be used only for a payment that
    // controllo_pagamento_iva accepted.
    return {{QStringLiteral("data_pagamento_iva"), data_iso(*p.data)},
            {QStringLiteral("importo_pagamento_iva"), p.importo->db()}};
}

} // namespace

QString controllo_pagamento_iva(const PagamentoIva &p)
{
    if (!p.data)
        return QStringLiteral("Errore: Inserire una data corretta.");
    if (!p.importo)
        return p.importo.errore(QStringLiteral("Errore: Inserire un valore numerico per l'importo"));
    return QString();
}

const app::Registro<PagamentoIva> PAGAMENTI_IVA{QStringLiteral("pagamenti_iva"), QStringLiteral("id_pagamento_iva"),
                                                controllo_pagamento_iva, colonne};

} // namespace payments
