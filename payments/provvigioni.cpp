#include "payments/provvigioni.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "db/database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace payments {

const QString ESPRESSIONE_COMPENSO =
    QStringLiteral("(case when t.mov_cassa = 1 then %1 end)")
        .arg(app::intero_esatto_sql(QStringLiteral("f.percentuale_provvigione_fattura * f.totale_imponibile / 100.0"),
                                    Arrotondamento::MetaPari));

const char *const DOCUMENTI_AGENTE = " from fatture_uscita f"
                                     " left join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                     " where f.agente = ?";

std::optional<double> leggi_percentuale_provvigione(const QString &testo)
{
    const std::optional<double> p = leggi_numero(testo);
    if (!p || std::fabs(*p) > 100.0)
        return std::nullopt;
    return p;
}

std::optional<Currency> calcola_compensi(qint64 agente)
{
    // A sum of whole ten-thousandths: exact, however many documents.
    const QVariant c = valore_singolo(
        QStringLiteral("select sum(%1)").arg(ESPRESSIONE_COMPENSO) + QLatin1String(DOCUMENTI_AGENTE), {agente});
    if (c.isNull())
        return std::nullopt;
    return Currency::daDb(c.toLongLong());
}

std::optional<Currency> calcola_somma_pagamenti(qint64 agente)
{
    const QVariant p =
        valore_singolo(QStringLiteral("select sum(importo_pagato) from pagamenti_agenti where agente = ?"), {agente});
    if (p.isNull())
        return std::nullopt;
    return Currency::daDb(p.toLongLong());
}

TotaliAgente totali_agente(qint64 agente)
{
    TotaliAgente t;
    t.compensi = calcola_compensi(agente).value_or(Currency());
    t.gia_pagato = calcola_somma_pagamenti(agente).value_or(Currency());
    t.da_pagare = t.compensi - t.gia_pagato;
    return t;
}

dati::Esito crea_estratto_conto(qint64 agente, const QString &sessione)
{
    Transazione tr;
    if (!tr.iniziata())
        return dati::Esito::fallito(tr.errore());
    // Each commission as the agents window adds it up, so the statement and the window agree.
    const QList<std::pair<QString, QVariantList>> scritture{
        {QStringLiteral("delete from mastro_agenti where sessione = ?"), {sessione}},
        {QStringLiteral("insert into mastro_agenti (sessione, data, compenso, importo_pagato, agente)"
                        " select ?, f.data, %1, null, f.agente")
                 .arg(ESPRESSIONE_COMPENSO) +
             QLatin1String(DOCUMENTI_AGENTE) + QStringLiteral(" and t.mov_cassa = 1"),
         {sessione, agente}},
        {QStringLiteral("insert into mastro_agenti (sessione, data, compenso, importo_pagato, agente)"
                        " select ?, data_pagamento, null, importo_pagato, agente"
                        " from pagamenti_agenti where agente = ?"),
         {sessione, agente}},
    };
    dati::Esito e = dati::Esito::fatto();
    for (const auto &[sql, valori] : scritture)
        if (!(e = dati::scrivi(sql, valori)))
            break;
    return tr.concludi(e);
}

QueryStampa query_estratto_conto(qint64 agente, const QString &sessione)
{
    // What is still due is summed once, exactly in ten-thousandths, and joined to every row.
    return {QStringLiteral("select agenti.id_agente, agenti.codice_agente, agenti.nome_agente, agenti.cognome_agente,"
                           " agenti.ragione_sociale_agente, agenti.percentuale_provvigione,"
                           " m.data, m.compenso, m.importo_pagato, d.da_pagare"
                           " from agenti inner join v_mastro_agenti m on agenti.id_agente = m.agente"
                           " cross join (select (total(compenso) - total(importo_pagato)) / 10000.0 as da_pagare"
                           " from mastro_agenti where agente = ? and sessione = ?) d"
                           " where agenti.id_agente = ? and m.sessione = ?"
                           " order by m.data desc"),
            {agente, sessione, agente, sessione}};
}

dati::Esito elimina_agente(qint64 agente)
{
    Transazione tr;
    if (!tr.iniziata())
        return dati::Esito::fallito(tr.errore());
    // A missing agent, or one that documents or payments name (none of them may be orphaned), is
    // kept without a word.
    if (valore_singolo(QStringLiteral("select count(*) from agenti where id_agente = ?"), {agente}).toLongLong() == 0 ||
        valore_singolo(QStringLiteral("select exists (select 1 from fatture_uscita where agente = ?)"), {agente})
                .toInt() != 0 ||
        valore_singolo(QStringLiteral("select exists (select 1 from pagamenti_agenti where agente = ?)"), {agente})
                .toInt() != 0)
        return dati::Esito();
    return tr.concludi(dati::scrivi(QStringLiteral("delete from agenti where id_agente = ?"), {agente}));
}

} // namespace payments
