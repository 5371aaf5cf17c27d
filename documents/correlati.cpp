/*
 * Reads a document type's price rule, builds the proposal for a picked article's line, and copies
 * a stored outgoing document's lines under the key of the document being edited. regola_prezzi
 * feeds both: proposta_riga fills only the boxes the rule gives values for, and prendi_correlato
 * sets copied prices to 0 only under NessunPrezzo. prendi_correlato reads the header and finishes
 * that query, then reads every line before inserting any inside one transaction; a failed insert
 * returns without concluding it.
 */
#include "documents/correlati.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/righe.h"
#include "db/transazione.h"
#include "documents/documento.h"
#include "documents/totali.h"

namespace documenti {

std::optional<RegolaPrezzi> regola_prezzi(int tipo)
{
    const auto t = leggi_tipologia(tipo);
    // No such type: the caller decides what that counts as.
    if (!t)
        return std::nullopt;
    // An empty rule is no rule, never a rule of 0.
    const QVariant &v = t->proponi_prezzi;
    if (v.isNull() || testo(v).isEmpty())
        return RegolaPrezzi::NessunaRegola;
    // 0 and 1 are the only values with a meaning; e.g. 2 gives NessunaRegola.
    switch (v.toInt()) {
    case 0:
        return RegolaPrezzi::NessunPrezzo;
    case 1:
        return RegolaPrezzi::PrezziArticolo;
    default:
        return RegolaPrezzi::NessunaRegola;
    }
}

std::optional<PropostaRiga> proposta_riga(qint64 id_articolo, int tipo, qint64 id_cliente)
{
    dati::Istruzione q = esegui(QStringLiteral("select unita_misura, prezzo_vendita, aliquota_articolo from articoli"
                                               " where id_articolo = ?"),
                                {id_articolo});
    // An article not in the register changes nothing in the line editor.
    if (!q.next())
        return std::nullopt;
    PropostaRiga p;
    // An unknown type counts as NessunPrezzo here, while in prendi_correlato it keeps the prices.
    switch (regola_prezzi(tipo).value_or(RegolaPrezzi::NessunPrezzo)) {
    case RegolaPrezzi::NessunPrezzo:
        p.unita_misura = testo(q.value(0));
        // The unit still comes from the article; price and VAT rate are both set to "0".
        p.prezzo_unitario = p.aliquota_iva = QStringLiteral("0");
        break;
    case RegolaPrezzi::PrezziArticolo: {
        p.unita_misura = testo(q.value(0));
        p.prezzo_unitario = testo_numero(q.value(1));
        p.aliquota_iva = testo_numero(q.value(2));
        // Only under the article's prices; a party not found leaves sconto unset, so the discount
        // box keeps its text.
        dati::Istruzione c =
            esegui(QStringLiteral("select sconto_accordato from clienti where id_cliente = ?"), {id_cliente});
        if (c.next())
            p.sconto = numero_testo(c.value(0).toDouble());
        break;
    }
    case RegolaPrezzi::NessunaRegola:
        // Everything but the quantity stays unset, so those boxes keep what they hold.
        break;
    }
    return p;
}

dati::Esito prendi_correlato(const PresaCorrelato &presa, Correlato *correlato)
{
    dati::Istruzione q =
        esegui(QStringLiteral("select tipologie_documenti.nome, fatture_uscita.numero, fatture_uscita.data,"
                              " fatture_uscita.cliente, fatture_uscita.note_fattura, fatture_uscita.id_fattura"
                              " from fatture_uscita, tipologie_documenti"
                              " where tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                              " and fatture_uscita.id_numero = ?"),
               {presa.id_numero});
    // The document is gone: a failure with an empty message.
    if (!q.next())
        return dati::Esito::fallito(QString());
    Correlato letto;
    letto.tipologia = testo(q.value(0));
    letto.numero = testo(q.value(1));
    // Only the first ten characters are parsed as an ISO date, so a stored "2024-03-05 00:00:00"
    // gives 5 March 2024.
    letto.data = QDate::fromString(testo(q.value(2)).left(10), Qt::ISODate);
    letto.cliente = q.value(3).toLongLong();
    letto.note = testo(q.value(4));
    const QString chiave = testo(q.value(5));
    // Finished before the transaction starts.
    q.finish();

    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // No row for the target type keeps the prices.
    const bool azzera_prezzi = regola_prezzi(presa.tipologia_destinazione) == RegolaPrezzi::NessunPrezzo;
    // The join with articoli drops lines whose article was deleted, and VAT rate and unit come
    // from the article as it is now.
    dati::Istruzione righe = esegui(QStringLiteral("select articoli.id_articolo, elementi_fatturati.quantita,"
                                                   " elementi_fatturati.prezzo_unitario, articoli.aliquota_articolo,"
                                                   " articoli.unita_misura, elementi_fatturati.sconto,"
                                                   " elementi_fatturati.perc_deducibile,"
                                                   " elementi_fatturati.perc_deducibile_contropartita"
                                                   " from elementi_fatturati, articoli"
                                                   " where elementi_fatturati.id_articolo = articoli.id_articolo"
                                                   " and elementi_fatturati.id_fattura = ?"
                                                   " order by elementi_fatturati.id_elemento_fatturato"),
                                    {chiave});
    QList<dati::Colonne> nuove;
    while (righe.next()) {
        const double prezzo = azzera_prezzi ? 0.0 : righe.value(2).toDouble();
        // When netto_riga yields no value, the line's taxable total is stored as null.
        const auto totale = netto_riga(righe.value(1).toDouble(), prezzo, righe.value(5).toDouble());
        nuove << dati::Colonne{{QStringLiteral("id_fattura"), presa.fattura},
                               {QStringLiteral("id_articolo"), righe.value(0)},
                               {QStringLiteral("quantita"), righe.value(1)},
                               {QStringLiteral("prezzo_unitario"), prezzo},
                               {QStringLiteral("aliquota_iva"), righe.value(3)},
                               {QStringLiteral("unita_misura"), testo(righe.value(4))},
                               {QStringLiteral("sconto"), righe.value(5)},
                               {QStringLiteral("totale_imponibile_riga"), totale ? QVariant(totale->db()) : QVariant()},
                               {QStringLiteral("perc_deducibile"), righe.value(6).toDouble()},
                               {QStringLiteral("perc_deducibile_contropartita"), righe.value(7).toDouble()}};
    }
    // Every line is read and the query finished before any insert.
    righe.finish();
    for (const dati::Colonne &riga : nuove)
        if (const dati::Esito e = dati::inserisci(QStringLiteral("elementi"), riga); !e)
            return e;
    // The outcome carries the number of lines copied; the caller's Correlato is filled only on
    // success, and a null pointer is allowed.
    const dati::Esito e = t.concludi(dati::Esito::fatto(-1, static_cast<int>(nuove.size())));
    if (e && correlato)
        *correlato = letto;
    return e;
}

} // namespace documenti
