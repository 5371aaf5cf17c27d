/*
 * Builds the text rows and keys of the account and operation-type lists from SQL queries. Each
 * account row is a fixed-width line made by colonna and paired with its key through
 * RigheLista::aggiungi. intestazione_conti feeds column titles through the same layout, so the
 * heading lines up with the rows.
 */
#include "ledger/elenchi_ledger.h"

#include "app/currency.h"
#include "app/italiano.h"
#include "app/nucleo.h"

namespace ledger {

namespace {

// A party's letter; the girati list marks only customers, suppliers and banks.
QString lettera_conto(int tipo_cf, bool girati)
{
    // Example: tipo_cf 4 gives an empty letter in the girati list, while tipo_cf 2 gets
    // app::lettera_tipo_cf's letter in both lists.
    return girati && tipo_cf > 3 ? QString() : app::lettera_tipo_cf(tipo_cf);
}

QString riga_conto(const QString &lettera, const QVariant &id, const QVariant &ragione_sociale,
                   const QVariant &indirizzo, const QVariant &comune, const QVariant &provincia)
{
    return (colonna(lettera, 2) + colonna(id, 10) + colonna(ragione_sociale, 50) + colonna(indirizzo, 40) +
            colonna(comune, 30) + colonna(provincia, 10))
        .toUpper();
}

} // namespace

RigheLista righe_conti(const QString &condizione, bool girati)
{
    QString sql =
        QStringLiteral("select clienti.id_cliente, clienti.tipo_cf, clienti.ragione_sociale, clienti.indirizzo, "
                       "comuni.nomcomune, comuni.provcomune from clienti join comuni on clienti.citta = "
                       "comuni.id_comune");
    if (!condizione.isEmpty())
        sql += QStringLiteral(" where ") + condizione;
    // Ties on the name are broken by key, so the order is repeatable.
    sql += QStringLiteral(" order by clienti.ragione_sociale, clienti.id_cliente");
    RigheLista righe;
    dati::Istruzione q = esegui(sql);
    while (q.next())
        righe.aggiungi(riga_conto(lettera_conto(q.value(1).toInt(), girati), q.value(0), q.value(2), q.value(3),
                                  q.value(4), q.value(5)),
                       q.value(0).toLongLong());
    return righe;
}

QString intestazione_conti()
{
    return riga_conto(QStringLiteral("T"), QStringLiteral("Id "), QStringLiteral("Ragione Sociale"),
                      QStringLiteral("Indirizzo"), QStringLiteral("Citta"), QStringLiteral("Provincia"));
}

RigheLista righe_tipologie(const QString &condizione, const QVariantList &valori)
{
    QString sql = QStringLiteral("select id_tipologia_operazione, nome_operazione from tipologie_operazioni");
    // condizione is pasted in as text; only valori are bound as parameters.
    if (!condizione.isEmpty())
        sql += QStringLiteral(" where ") + condizione;
    sql += QStringLiteral(" order by nome_operazione, id_tipologia_operazione");
    RigheLista righe;
    dati::Istruzione q = esegui(sql, valori);
    while (q.next())
        righe.aggiungi(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    return righe;
}

} // namespace ledger
