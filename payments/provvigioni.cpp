/*
 * Works out agents' commissions from their documents in fatture_uscita, what they have been paid
 * from pagamenti_agenti, the statement rows in mastro_agenti, and whether an agent may be deleted.
 * compenso_documento is the one rule for a document's commission: calcola_compensi and
 * crea_estratto_conto both read COLONNE_COMPENSO over DOCUMENTI_AGENTE with " and t.mov_cassa = 1"
 * appended and pass the three values to it, so the window's totals and the statement agree.
 * query_estratto_conto reads back only the rows crea_estratto_conto wrote for the same session, so
 * the statement must be built before it is printed.
 */
#include "payments/provvigioni.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "db/transazione.h"

#include <QSqlError>

namespace payments {

const char *const COLONNE_COMPENSO = "f.percentuale_provvigione_fattura, f.totale_imponibile, t.mov_cassa";

const char *const DOCUMENTI_AGENTE = " from fatture_uscita f"
                                     " left join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                     " where f.agente = ?";

std::optional<Decimale> compenso_documento(const QVariant &percentuale, const QVariant &imponibile,
                                           const QVariant &mov_cassa)
{
    // A null mov_cassa means the left join found no type for the document; together with a missing
    // percent or taxable total it earns no commission.
    if (mov_cassa.isNull() || mov_cassa.toInt() != 1 || percentuale.isNull() || imponibile.isNull())
        return std::nullopt;
    bool numero = false;
    const double p = percentuale.toDouble(&numero);
    // A percent whose value does not read as a number, or that Decimale::daDouble refuses, also
    // yields nullopt rather than a zero commission.
    const std::optional<Decimale> per_cento = numero ? Decimale::daDouble(p) : std::nullopt;
    if (!per_cento)
        return std::nullopt;
    // The product is shifted two decimal places, which divides it by 100: 10 percent of a taxable
    // total of 250.00 gives 2500.00, then 25.00. A credit note's negative total gives a negative
    // commission.
    return (*per_cento * Decimale(Currency::daDb(imponibile.toLongLong()))).diviso_dieci_alla(2);
}

std::optional<Decimale> calcola_compensi(qint64 agente)
{
    // Summed here, exactly: the database would add the commissions as floating values.
    dati::Istruzione q = esegui(QStringLiteral("select %1").arg(QLatin1String(COLONNE_COMPENSO)) +
                                    QLatin1String(DOCUMENTI_AGENTE) + QStringLiteral(" and t.mov_cassa = 1"),
                                {agente});
    // Stays nullopt until the first document that earns a commission, so an agent whose documents
    // all earn none gets nullopt and not 0.
    std::optional<Decimale> somma;
    while (q.next())
        if (const auto c = compenso_documento(q.value(0), q.value(1), q.value(2)))
            somma = somma.value_or(Decimale()) + *c;
    return somma;
}

std::optional<Currency> calcola_somma_pagamenti(qint64 agente)
{
    // SQL sum over no rows is NULL, which is how an agent with no payments is told apart from one
    // paid 0.
    const QVariant p =
        valore_singolo(QStringLiteral("select sum(importo_pagato) from pagamenti_agenti where agente = ?"), {agente});
    if (p.isNull())
        return std::nullopt;
    return Currency::daDb(p.toLongLong());
}

TotaliAgente totali_agente(qint64 agente)
{
    TotaliAgente t;
    t.compensi = calcola_compensi(agente).value_or(Decimale());
    t.gia_pagato = calcola_somma_pagamenti(agente).value_or(Currency());
    // Worked exactly: commissions of 25.00 and 12.345 with 10.00 already paid leave 27.345 to pay.
    t.da_pagare = t.compensi - Decimale(t.gia_pagato);
    return t;
}

dati::Esito crea_estratto_conto(qint64 agente, const QString &sessione)
{
    return righe_estratto_conto(sessione).ricostruisci(
        [&](Transazione &t) {
            // Each commission as the agents window shows it, so the statement and the window agree;
            // the documents are read in full before the first write.
            QVariantList sessioni, date, compensi, esatti, agenti;
            dati::Istruzione documenti =
                esegui(QStringLiteral("select f.data, %1").arg(QLatin1String(COLONNE_COMPENSO)) +
                           QLatin1String(DOCUMENTI_AGENTE) + QStringLiteral(" and t.mov_cassa = 1"),
                       {agente});
            // Each of the five lists gains one value per document, so they stay the same length
            // for the batch insert below.
            while (documenti.next()) {
                const auto c = compenso_documento(documenti.value(1), documenti.value(2), documenti.value(3));
                sessioni << sessione;
                date << documenti.value(0);
                // A commission that cannot be worked out is stored as a typed null, keeping the
                // column's type in the batch.
                compensi << (c ? QVariant(c->importo(Arrotondamento::MetaPari).db())
                               : QVariant(QMetaType::fromType<qint64>()));
                esatti << (c ? QVariant(c->testoPunto()) : QVariant(QMetaType::fromType<QString>()));
                agenti << agente;
            }
            documenti.finish();

            dati::Esito e =
                t.esegui_righe(QStringLiteral("insert into mastro_agenti (sessione, data, compenso, compenso_esatto,"
                                              " agente) values (?, ?, ?, ?, ?)"),
                               {sessioni, date, compensi, esatti, agenti});
            // The payments are copied only after the commission rows were written, each with a
            // null commission, so a failed first insert returns its Esito without a second write.
            if (e)
                e = t.esegui(
                    QStringLiteral("insert into mastro_agenti (sessione, data, compenso, importo_pagato, agente)"
                                   " select ?, data_pagamento, null, importo_pagato, agente"
                                   " from pagamenti_agenti where agente = ?"),
                    {sessione, agente});
            return e;
        },
        {}, app::Precedenti::Nascoste);
}

app::RigheDiLavoro righe_estratto_conto(const QString &sessione)
{
    return app::RigheDiLavoro(QStringLiteral("mastro_agenti"), QStringLiteral("sessione = ?"), {sessione});
}

QueryStampa query_estratto_conto(qint64 agente, const QString &sessione)
{
    // What is still due is summed once, exactly, over the session's rows and handed with them.
    dati::Istruzione q = esegui(QStringLiteral("select compenso_esatto, compenso, importo_pagato from mastro_agenti"
                                               " where agente = ? and sessione = ?"),
                                {agente, sessione});
    Decimale da_pagare;
    while (q.next()) {
        // Rows without a readable exact text, such as payment rows, fall back to the compenso
        // column; a null value reads as 0 there.
        if (const auto c = Decimale::daTesto(q.value(0).toString()))
            da_pagare += *c;
        else
            da_pagare += Decimale(Currency::daDb(q.value(1).toLongLong()));
        // A commission row has a null importo_pagato, read as 0. A commission of 25.00 and a
        // payment of 10.00 leave 15.00.
        da_pagare -= Decimale(Currency::daDb(q.value(2).toLongLong()));
    }
    // The exact figures go to the layout as decimal texts, which it reads with every digit.
    return {QStringLiteral("select agenti.id_agente, agenti.codice_agente, agenti.nome_agente, agenti.cognome_agente,"
                           " agenti.ragione_sociale_agente, agenti.percentuale_provvigione,"
                           " m.data, m.compenso_esatto, m.importo_pagato, ? as da_pagare"
                           " from agenti inner join v_mastro_agenti m on agenti.id_agente = m.agente"
                           " where agenti.id_agente = ? and m.sessione = ?"
                           " order by m.data desc, m.riga desc"),
            {da_pagare.testoPunto(), agente, sessione}};
}

dati::Esito elimina_agente(qint64 agente)
{
    // The existence and reference checks and the delete run in one transaction, so the agent
    // cannot gain a document between check and delete.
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
    // The transaction is concluded with the delete's outcome.
    return tr.concludi(dati::scrivi(QStringLiteral("delete from agenti where id_agente = ?"), {agente}));
}

} // namespace payments
