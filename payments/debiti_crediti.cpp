#include "payments/debiti_crediti.h"

#include "app/nucleo.h"
#include "db/lavoro.h"
#include "db/transazione.h"

#include <QSqlError>

namespace payments {

namespace {

Currency o_zero(const std::optional<Currency> &c)
{
    return c.value_or(Currency());
}

// Per party of the register with documents of the invoice or order class in `documenti`: its
// name, the sum of those documents' totals (tot) and of the payments made on those very documents
// (pagato), in descending order of tot. A payment on a document that is not in the party's total
// does not lower what the party owes. Both sums read the tables in storage order and group
// afterwards (NOT INDEXED): walking the documents through the party index reads the wide header
// rows in random order, several times slower on ten years of documents.
QString partite(const char *documenti, const char *pagamenti)
{
    return QStringLiteral("SELECT c.ragione_sociale, d.tot, coalesce(q.pagato, 0)"
                          " FROM (SELECT f.cliente, coalesce(sum(f.totale_fattura), 0) AS tot FROM %1 f NOT INDEXED"
                          "  JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa IN (1, 2)"
                          "  GROUP BY f.cliente) d"
                          " JOIN clienti c ON c.id_cliente = d.cliente"
                          " LEFT JOIN (SELECT f.cliente, sum(p.importo_pagato) AS pagato FROM %2 p NOT INDEXED"
                          "  JOIN %1 f ON f.id_numero = p.id_numero_fattura_pagata"
                          "  JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa IN (1, 2)"
                          "  GROUP BY f.cliente) q ON q.cliente = d.cliente"
                          " ORDER BY d.tot DESC, c.ragione_sociale, c.id_cliente")
        .arg(QLatin1String(documenti), QLatin1String(pagamenti));
}

// The parties still owing or owed (residual above 0, rounded to the cent) and the total of every
// party's residual, the parties paid in full or in excess too.
dati::Esito leggi_partite(const char *documenti, const char *pagamenti, QList<RigaDebitoCredito> *righe,
                          Currency *totale)
{
    dati::Istruzione q = esegui(partite(documenti, pagamenti));
    *totale = Currency();
    try {
        while (q.next()) {
            const Currency residuo = Currency::daDb(q.value(1).toLongLong()) - Currency::daDb(q.value(2).toLongLong());
            *totale += residuo;
            if (residuo > Currency())
                righe->append({colonna(q.value(0), 50), residuo.arrotondato(2, Arrotondamento::MetaLontanoDaZero)});
        }
    } catch (const dati::ErroreLettura &e) {
        // What was read of the parties is no figure at all.
        righe->clear();
        *totale = Currency();
        return dati::Esito::fallito(e.messaggio());
    }
    return dati::Esito::fatto();
}

} // namespace

Currency SituazioneIva::iva_da_pagare() const
{
    return o_zero(iva_debito) - o_zero(iva_credito) - o_zero(iva_pagata);
}

Currency SituazioneIva::margine() const
{
    return o_zero(imponibile_attivo) - o_zero(imponibile_passivo);
}

std::optional<double> SituazioneIva::percentuale_margine() const
{
    const std::optional<double> quota = app::rapporto(margine(), o_zero(imponibile_attivo));
    if (!quota)
        return std::nullopt;
    return *quota * 100.0;
}

double SituazioneIva::ricarico() const
{
    // No purchases: the sales over one euro.
    const Currency acquisti = o_zero(imponibile_passivo);
    return *app::rapporto(o_zero(imponibile_attivo), acquisti.isZero() ? Currency::daDb(10000) : acquisti);
}

SituazioneIva calcola_situazione_iva()
{
    // Split payment: the customer pays that VAT to the State, so it is no debit of the firm.
    dati::Istruzione q = esegui(
        QStringLiteral(
            "SELECT"
            " (SELECT sum(f.iva) FROM fatture_entrata f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
            "   WHERE t.mov_cassa = 1),"
            " (SELECT sum(%1) FROM fatture_uscita f"
            "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1),"
            " (SELECT sum(importo_pagamento_iva) FROM pagamenti_iva),"
            " (SELECT sum(f.totale_imponibile) FROM fatture_uscita f"
            "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1),"
            " (SELECT sum(f.totale_imponibile) FROM fatture_entrata f"
            "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1)")
            .arg(QLatin1String(SQL_IVA_DOVUTA)));
    SituazioneIva s;
    if (q.next()) {
        s.iva_credito = app::importo_db(q.value(0));
        s.iva_debito = app::importo_db(q.value(1));
        s.iva_pagata = app::importo_db(q.value(2));
        s.imponibile_attivo = app::importo_db(q.value(3));
        s.imponibile_passivo = app::importo_db(q.value(4));
    }
    return s;
}

Currency DebitiCrediti::situazione_finanziaria() const
{
    return totale_crediti.arrotondato(2, Arrotondamento::MetaLontanoDaZero) -
           totale_debiti.arrotondato(2, Arrotondamento::MetaLontanoDaZero);
}

dati::Esito carica_debiti_crediti(DebitiCrediti *risultato)
{
    DebitiCrediti r;
    if (dati::Esito e = leggi_partite("fatture_entrata", "pagamenti_entrata", &r.debiti, &r.totale_debiti); !e)
        return e;
    if (dati::Esito e = leggi_partite("fatture_uscita", "pagamenti", &r.crediti, &r.totale_crediti); !e)
        return e;

    // The session's rows are replaced as a whole: debts first, then credits, each list in its order.
    QVariantList sessione, nomi, debiti, crediti;
    const auto aggiungi = [&](const RigaDebitoCredito &riga, bool debito) {
        sessione << id_sessione_corrente;
        nomi << riga.ragione_sociale;
        debiti << (debito ? QVariant((-riga.residuo).db()) : QVariant(QMetaType::fromType<qint64>()));
        crediti << (debito ? QVariant(QMetaType::fromType<qint64>()) : QVariant(riga.residuo.db()));
    };
    for (const RigaDebitoCredito &riga : std::as_const(r.debiti))
        aggiungi(riga, true);
    for (const RigaDebitoCredito &riga : std::as_const(r.crediti))
        aggiungi(riga, false);
    const dati::Esito e = righe_debiti_crediti().ricostruisci(
        [&](Transazione &t) {
            return t.esegui_righe(QStringLiteral("INSERT INTO debiti_crediti (id_sessione, ragione_sociale,"
                                                 " debito, credito) VALUES (?, ?, ?, ?)"),
                                  {sessione, nomi, debiti, crediti});
        },
        {}, app::Precedenti::Nascoste);
    if (e)
        *risultato = r;
    return e;
}

app::RigheDiLavoro righe_debiti_crediti()
{
    return app::RigheDiLavoro(QStringLiteral("debiti_crediti"), QStringLiteral("id_sessione = ?"),
                              {id_sessione_corrente});
}

QString query_stampa_debiti_crediti()
{
    // Debts are stored negative, so the smallest debt comes first; customer rows, without a debt,
    // come last.
    return QStringLiteral("SELECT ragione_sociale, debito, credito FROM v_debiti_crediti WHERE id_sessione = ?"
                          " ORDER BY debito DESC, credito DESC, ragione_sociale");
}

} // namespace payments
