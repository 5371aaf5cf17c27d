#include "payments/debiti_crediti.h"

#include "app/modulo.h"
#include "db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace payments {

namespace {

std::optional<Currency> somma(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return Currency::daDb(v.toLongLong());
}

Currency o_zero(const std::optional<Currency> &c)
{
    return c.value_or(Currency());
}

// Per party of the register with documents of the invoice or order class in `documenti`: the sum
// of their totals (tot) and of the payments made on those very documents (pagato). A payment on a
// document that is not in the party's total does not lower what the party owes.
QString partite(const char *documenti, const char *pagamenti)
{
    return QStringLiteral(
               "SELECT c.id_cliente, c.ragione_sociale, coalesce(sum(f.totale_fattura), 0) AS tot,"
               " coalesce(sum(pg.pagato), 0) AS pagato"
               " FROM %1 f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura AND t.mov_cassa IN (1, 2)"
               " JOIN clienti c ON c.id_cliente = f.cliente"
               " LEFT JOIN (SELECT id_numero_fattura_pagata, sum(importo_pagato) AS pagato FROM %2"
               "  GROUP BY id_numero_fattura_pagata) pg ON pg.id_numero_fattura_pagata = f.id_numero"
               " GROUP BY c.id_cliente")
        .arg(QLatin1String(documenti), QLatin1String(pagamenti));
}

// The listed parties (residual above 0) into the work table, in descending order of their
// document total; the residual rounded to the cent, half away from zero. `colonna` is debito
// (stored negative) or credito.
QString inserisci_partite(const char *documenti, const char *pagamenti, bool debito)
{
    const QString residuo = QStringLiteral("(tot - pagato + 50) / 100 * 100");
    return QStringLiteral("INSERT INTO debiti_crediti (id_sessione, ragione_sociale, debito, credito)"
                          " SELECT ?, printf('%!-50.50s', coalesce(ragione_sociale, '')), %2, %3"
                          " FROM (%1) WHERE tot - pagato > 0 ORDER BY tot DESC, ragione_sociale, id_cliente")
        .arg(partite(documenti, pagamenti), debito ? QStringLiteral("-") + residuo : QStringLiteral("NULL"),
             debito ? QStringLiteral("NULL") : residuo);
}

// Every party's residual added up, the parties paid in full or in excess too.
QString totale_partite(const char *documenti, const char *pagamenti)
{
    return QStringLiteral("SELECT coalesce(sum(tot - pagato), 0) FROM (%1)").arg(partite(documenti, pagamenti));
}

bool esegui_scrittura(QSqlQuery &q, const QString &sql, const QVariantList &valori, QString *errore)
{
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : valori)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok && errore)
        *errore = messaggio_errore_sql(q.lastError());
    return ok;
}

bool leggi_totale(const QString &sql, Currency *totale, QString *errore)
{
    QSqlQuery q = esegui(sql);
    if (!q.next()) {
        if (errore)
            *errore = messaggio_errore_sql(q.lastError());
        return false;
    }
    *totale = Currency::daDb(q.value(0).toLongLong());
    return true;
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
    const Currency vendite = o_zero(imponibile_attivo);
    if (vendite.isZero())
        return std::nullopt;
    return margine().toDouble() * 100.0 / vendite.toDouble();
}

double SituazioneIva::ricarico() const
{
    const Currency acquisti = o_zero(imponibile_passivo);
    return o_zero(imponibile_attivo).toDouble() / (acquisti.isZero() ? 1.0 : acquisti.toDouble());
}

SituazioneIva calcola_situazione_iva()
{
    // Split payment: the customer pays that VAT to the State, so it is no debit of the firm.
    QSqlQuery q = esegui(QStringLiteral(
        "SELECT"
        " (SELECT sum(f.iva) FROM fatture_entrata f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
        "   WHERE t.mov_cassa = 1),"
        " (SELECT sum(CASE WHEN coalesce(f.art17, 0) <> 0 THEN 0 ELSE f.iva END) FROM fatture_uscita f"
        "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1),"
        " (SELECT sum(importo_pagamento_iva) FROM pagamenti_iva),"
        " (SELECT sum(f.totale_imponibile) FROM fatture_uscita f"
        "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1),"
        " (SELECT sum(f.totale_imponibile) FROM fatture_entrata f"
        "   JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = 1)"));
    SituazioneIva s;
    if (q.next()) {
        s.iva_credito = somma(q.value(0));
        s.iva_debito = somma(q.value(1));
        s.iva_pagata = somma(q.value(2));
        s.imponibile_attivo = somma(q.value(3));
        s.imponibile_passivo = somma(q.value(4));
    }
    return s;
}

Currency DebitiCrediti::situazione_finanziaria() const
{
    return totale_crediti.arrotondato(2) - totale_debiti.arrotondato(2);
}

bool carica_debiti_crediti(DebitiCrediti *risultato, QString *errore)
{
    DebitiCrediti r;
    Transazione tr;
    if (!tr.iniziata()) {
        if (errore)
            *errore = tr.errore();
        return false;
    }
    {
        QSqlQuery q(db());
        if (!esegui_scrittura(q, QStringLiteral("DELETE FROM debiti_crediti WHERE id_sessione = ?"),
                              {id_sessione_corrente}, errore) ||
            !esegui_scrittura(q, inserisci_partite("fatture_entrata", "pagamenti_entrata", true),
                              {id_sessione_corrente}, errore) ||
            !esegui_scrittura(q, inserisci_partite("fatture_uscita", "pagamenti", false), {id_sessione_corrente},
                              errore))
            return false;
    }
    if (!leggi_totale(totale_partite("fatture_entrata", "pagamenti_entrata"), &r.totale_debiti, errore) ||
        !leggi_totale(totale_partite("fatture_uscita", "pagamenti"), &r.totale_crediti, errore))
        return false;
    if (!tr.conferma()) {
        if (errore)
            *errore = tr.errore();
        return false;
    }

    // The lists show the rows just written, in the order they went in.
    QSqlQuery q = esegui(QStringLiteral("SELECT ragione_sociale, debito, credito FROM debiti_crediti"
                                        " WHERE id_sessione = ? ORDER BY rowid"),
                         {id_sessione_corrente});
    while (q.next()) {
        if (!q.value(1).isNull())
            r.debiti.append({q.value(0).toString(), -Currency::daDb(q.value(1).toLongLong())});
        else
            r.crediti.append({q.value(0).toString(), Currency::daDb(q.value(2).toLongLong())});
    }
    *risultato = r;
    return true;
}

QString query_stampa_debiti_crediti()
{
    // Debts are stored negative, so the smallest debt comes first; customer rows, without a debt,
    // come last.
    return QStringLiteral("SELECT ragione_sociale, debito, credito FROM v_debiti_crediti WHERE id_sessione = ?"
                          " ORDER BY debito DESC, credito DESC, ragione_sociale");
}

} // namespace payments
