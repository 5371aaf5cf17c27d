#include "payments/righe_mastrini.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/query_sql.h"
#include "app/righe.h"
#include "app/righe_di_lavoro.h"
#include "db/transazione.h"
#include "payments/debiti_crediti.h"
#include "payments/provvigioni.h"

#include <QSqlError>

namespace payments {

namespace {

// The tables and texts of one direction. Only code-written names go into SQL text.
struct Tabelle
{
    const char *documenti;
    const char *pagamenti;
    // Row descriptions: after the type's name and before the number.
    const char *prima_numero_documento;
    const char *prima_numero_pagamento;
    // The document's VAT on its own row: under split payment the customer pays it to the State,
    // so the customers' card leaves it out.
    const char *iva_documento;
    // Debit and credit of a document row and of a payment row.
    bool documento_in_dare;
};

Tabelle tabelle(Direzione d)
{
    if (d == Direzione::Clienti)
        return {"fatture_uscita", "pagamenti", " n.", " ", SQL_IVA_DOVUTA, false};
    return {"fatture_entrata", "pagamenti_entrata", " n. ", " n.", "f.iva", true};
}

// The period and party bounds of one side of the card, with their values.
using Limiti = app::QuerySql;

Limiti limiti(const FiltroMastro &filtro, const QString &colonna_data, const QString &colonna_cliente)
{
    Limiti l;
    const QString dal = data_iso(filtro.dal);
    const QString al = data_iso(filtro.al);
    l.periodo(colonna_data, dal, al);
    if (filtro.id_cliente != -1) {
        l.sql += QStringLiteral(" AND %1 = ?").arg(colonna_cliente);
        l.valori << filtro.id_cliente;
    }
    return l;
}

} // namespace

QString finestra_mastro(Direzione direzione)
{
    return direzione == Direzione::Clienti ? QStringLiteral("Mastrini_clienti") : QStringLiteral("mastrini");
}

app::RigheDiLavoro righe_scheda(Direzione direzione)
{
    return app::RigheDiLavoro(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? AND finestra = ?"),
                              {id_sessione_corrente, finestra_mastro(direzione)});
}

namespace {

// The two sides of a card, its documents and the payments on them, each from its FROM on: the
// class, the period and the party bound.
struct Lati
{
    app::QuerySql documenti;
    app::QuerySql pagamenti;
};

Lati lati_scheda(Direzione direzione, const FiltroMastro &filtro)
{
    const Tabelle t = tabelle(direzione);
    const QString doc = QString::fromLatin1(t.documenti);
    Lati l;
    for (const bool pagamenti : {false, true}) {
        const QString data = pagamenti ? QStringLiteral("p.data_pagamento") : QStringLiteral("f.data");
        const Limiti su = limiti(filtro, data, QStringLiteral("f.cliente"));
        app::QuerySql &q = pagamenti ? l.pagamenti : l.documenti;
        if (pagamenti)
            q << QStringLiteral(" FROM %1 p JOIN %2 f ON f.id_numero = p.id_numero_fattura_pagata")
                     .arg(QString::fromLatin1(t.pagamenti), doc);
        else
            q << QStringLiteral(" FROM %1 f").arg(doc);
        q.aggiungi(QStringLiteral(" JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura WHERE t.mov_cassa = ?"),
                   filtro.mov_cassa);
        q << su;
    }
    return l;
}

// The card's rows with their running balance. Only the rows of the period and party are written,
// and the running balance is taken in the same statement: one pass over the card instead of a
// write per row.
// Rows of the same day go documents first, then payments, each in record order. They are written
// in the card's order, so id_scrittura follows it too and the one sort serves both the balance
// and the insert.
dati::Esito scrivi_scheda(Transazione &tr, Direzione direzione, const FiltroMastro &filtro)
{
    const Tabelle t = tabelle(direzione);
    const QString dare_doc = t.documento_in_dare ? QStringLiteral("f.totale_fattura") : QStringLiteral("0");
    const QString avere_doc = t.documento_in_dare ? QStringLiteral("0") : QStringLiteral("f.totale_fattura");
    const QString dare_pag = t.documento_in_dare ? QStringLiteral("0") : QStringLiteral("p.importo_pagato");
    const QString avere_pag = t.documento_in_dare ? QStringLiteral("p.importo_pagato") : QStringLiteral("0");
    const Lati lati = lati_scheda(direzione, filtro);
    const QString sql =
        QStringLiteral("INSERT INTO mastro_ex (id_sessione, finestra, cliente, tipologia_operazione, data_scrittura,"
                       " imponibile_scrittura, iva_scrittura, imballaggio_spedizione, dare, avere, saldo)"
                       " SELECT ?, ?, cliente, operazione, data, imponibile, iva, spedizione, dare, avere,"
                       " sum(coalesce(dare, 0) - coalesce(avere, 0)) OVER (ORDER BY data, gruppo, ordine"
                       " ROWS UNBOUNDED PRECEDING)"
                       " FROM ("
                       "  SELECT 0 AS gruppo, f.id_numero AS ordine, f.cliente AS cliente,"
                       "   coalesce(t.nome, '') || '%1' || coalesce(f.numero, '') AS operazione, f.data AS data,"
                       "   f.totale_imponibile AS imponibile, %3 AS iva, f.spese_spedizione AS spedizione,"
                       "   %4 AS dare, %5 AS avere"
                       "  %8"
                       "  UNION ALL"
                       "  SELECT 1, p.id_pagamento, f.cliente,"
                       "   coalesce(t.nome, '') || '%2' || coalesce(f.numero, '') || ' Effettuato '"
                       "    || coalesce(p.modalita_pagamento, ''),"
                       "   p.data_pagamento, f.totale_imponibile, f.iva, f.spese_spedizione, %6, %7"
                       "  %9"
                       " ) ORDER BY data, gruppo, ordine")
            .arg(QString::fromLatin1(t.prima_numero_documento), QString::fromLatin1(t.prima_numero_pagamento),
                 QString::fromLatin1(t.iva_documento), dare_doc, avere_doc, dare_pag, avere_pag, lati.documenti.sql,
                 lati.pagamenti.sql);
    QVariantList valori{id_sessione_corrente, finestra_mastro(direzione)};
    valori << lati.documenti.valori << lati.pagamenti.valori;
    return tr.esegui(sql, valori);
}

} // namespace

dati::Esito carica_mastro(Direzione direzione, const FiltroMastro &filtro)
{
    return righe_scheda(direzione).ricostruisci([&](Transazione &t) { return scrivi_scheda(t, direzione, filtro); });
}

bool pulisci_mastro(Direzione direzione)
{
    return righe_scheda(direzione).pulisci_dopo_la_lettura();
}

namespace {

// The card's rows of its last rebuild: " ... and <colonna> between ? and ?" after the window's
// own condition, with its values. The rows are found by their ids alone (the window's condition
// kept out of the index): the earlier rebuilds' rows, still being cleared, are never read.
app::QuerySql righe_della_scheda(Direzione direzione, const QString &alias)
{
    app::QuerySql q{QStringLiteral(" WHERE +%1id_sessione = ? AND +%1finestra = ?").arg(alias),
                    {id_sessione_corrente, finestra_mastro(direzione)}};
    return q << righe_scheda(direzione).limiti(alias + QStringLiteral("id_scrittura"));
}

} // namespace

TotaliMastro totali_mastro(Direzione direzione)
{
    TotaliMastro tot;
    const app::QuerySql dove = righe_della_scheda(direzione, QString());
    dati::Istruzione q = esegui(
        QStringLiteral("SELECT count(*), coalesce(sum(dare), 0), coalesce(sum(avere), 0) FROM mastro_ex") + dove.sql,
        dove.valori);
    if (q.next()) {
        tot.righe = q.value(0).toLongLong();
        tot.dare = Currency::daDb(q.value(1).toLongLong());
        tot.avere = Currency::daDb(q.value(2).toLongLong());
    }
    return tot;
}

app::QuerySql query_lista_mastro(Direzione direzione)
{
    app::QuerySql q{
        QStringLiteral(
            "SELECT m.id_scrittura AS id_numero, m.data_scrittura, c.ragione_sociale, m.tipologia_operazione,"
            " m.imponibile_scrittura, m.iva_scrittura, m.imballaggio_spedizione, m.dare, m.avere, m.saldo"
            " FROM v_mastro_ex m JOIN clienti c ON c.id_cliente = m.cliente"),
        {}};
    return q << righe_della_scheda(direzione, QStringLiteral("m.")) << QStringLiteral(" ORDER BY m.id_scrittura");
}

QString riga_mastro(const dati::Riga &r)
{
    const auto importo = [&r](const char *campo) {
        return colonna(numero_testo(app::importo_db(r.value(QLatin1String(campo)))), 13);
    };
    const QChar b = QLatin1Char(' ');
    // The VAT field runs straight into the shipping field, as the card has always been laid out.
    return colonna(data_testo(r.value(QStringLiteral("data_scrittura"))), 10) + b +
           colonna(r.value(QStringLiteral("ragione_sociale")), 25) + b +
           colonna(r.value(QStringLiteral("tipologia_operazione")), 25) + b + importo("imponibile_scrittura") + b +
           importo("iva_scrittura") + importo("imballaggio_spedizione") + b + importo("dare") + b + importo("avere") +
           b + importo("saldo");
}

StampaMastro stampa_mastro(Direzione direzione, const FiltroMastro &filtro)
{
    StampaMastro s;
    const Limiti l = limiti(filtro, QStringLiteral("m.data_scrittura"), QStringLiteral("m.cliente"));
    app::QuerySql q{
        QStringLiteral("SELECT m.data_scrittura, c.ragione_sociale, m.tipologia_operazione,"
                       " m.imponibile_scrittura, m.iva_scrittura, m.imballaggio_spedizione, m.dare, m.avere,"
                       " m.saldo FROM v_mastro_ex m JOIN clienti c ON c.id_cliente = m.cliente"),
        {}};
    q << righe_della_scheda(direzione, QStringLiteral("m.")) << l << QStringLiteral(" ORDER BY m.id_scrittura");
    s.sql = q.sql;
    s.valori = q.valori;

    const bool clienti = direzione == Direzione::Clienti;
    s.titolo = QStringLiteral("Mastro ");
    if (filtro.id_cliente != -1)
        s.titolo += (clienti ? QStringLiteral(" relativo al Cliente ") : QStringLiteral(" relativo al Fornitore ")) +
                    testo(valore_singolo(QStringLiteral("SELECT ragione_sociale FROM clienti WHERE id_cliente = ?"),
                                         {filtro.id_cliente}));
    if (leggi_data(filtro.dal))
        s.titolo += QStringLiteral(" dal ") + filtro.dal;
    if (leggi_data(filtro.al)) {
        s.titolo += QStringLiteral(" fino al ") + filtro.al;
        if (clienti)
            s.titolo += QStringLiteral("\r\n");
    }
    return s;
}

} // namespace payments
