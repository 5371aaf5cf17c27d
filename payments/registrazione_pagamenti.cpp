/*
 * Checks the typed payment panel and stores or deletes payments of a document in the tables of its
 * direction. inserisci_pagamento runs controllo_pagamento first, then inside one transaction reads
 * the document's total and what is already paid, and refuses with pagamento_eccessivo before
 * inserting. The same excess rule serves pagamenti_oltre_il_totale for a document's own save.
 */
#include "payments/registrazione_pagamenti.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "db/transazione.h"

#include <QSqlError>

namespace payments {

std::optional<ImportoDigitato> importo_digitato(const QString &testo)
{
    // Text that is not a number at all gives nullopt; a number that leggi_importo cannot hold
    // still gives an amount, marked as not to the cent.
    if (!leggi_numero(testo))
        return std::nullopt;
    const std::optional<Currency> esatto = leggi_importo(testo);
    ImportoDigitato importo;
    if (esatto) {
        importo.valore = *esatto;
        // Rounding to two decimals must leave the amount unchanged: 12.30 passes, 12.345 becomes
        // 12.35 and is refused.
        importo.centesimi_ok = esatto->arrotondato(2, Arrotondamento::MetaLontanoDaZero) == *esatto;
    } else {
        // More decimals, or more digits, than any amount in euro has.
        importo.centesimi_ok = false;
    }
    return importo;
}

std::optional<QString> controllo_pagamento(Verso direzione, const DatiPagamento &dati)
{
    if (!dati.importo)
        return dati.importo.errore(QStringLiteral("Errore: Inserire un importo numerico"));
    // A zero amount is refused with the same message as one with too many decimals.
    if (dati.importo->valore.isZero() || !dati.importo->centesimi_ok)
        return QStringLiteral("Errore: Importo errato.");
    if (!dati.data)
        return QStringLiteral("Errore: Inserire una Data di pagamento");
    if (dati.id_modalita < 0)
        return direzione == Verso::uscita ? QStringLiteral("Errore: Inserire una modalita di pagamento")
                                          : QStringLiteral("Errore: Inserire una modalità di pagamento.");
    return std::nullopt;
}

bool pagamento_eccessivo(Currency totale, std::optional<Currency> pagato, Currency importo)
{
    // No recorded payment counts as 0. On an invoice of 100.00 with 60.00 paid, 40.00 gives 100.00
    // and passes; 40.01 is excessive.
    const Currency dopo = pagato.value_or(Currency()) + importo;
    // A credit note is refunded in parts, never beyond the note, and nothing is collected on it.
    if (totale < Currency())
        return importo > Currency() || dopo < totale;
    return dopo > totale;
}

bool pagamenti_oltre_il_totale(Currency totale, std::optional<Currency> pagato)
{
    // The recorded sum is tried as one payment on an empty history. A credit note of -100.00 with
    // -110.00 refunded is beyond its total; no payments never are.
    return pagato && pagamento_eccessivo(totale, std::nullopt, *pagato);
}

dati::Esito inserisci_pagamento(Verso direzione, qint64 id_numero, const DatiPagamento &dati)
{
    // An id of 0 or below means no document is chosen.
    if (id_numero <= 0)
        return dati::Esito::fallito(direzione == Verso::uscita ? QStringLiteral("Errore: Selezionare una fattura")
                                                               : QStringLiteral("Errore: Selezionare una fattura."));
    if (const auto errore = controllo_pagamento(direzione, dati))
        return dati::Esito::fallito(*errore);
    const Currency importo = dati.importo->valore;

    Transazione transazione;
    if (!transazione.iniziata())
        return dati::Esito::fallito(transazione.errore());
    dati::Istruzione documento =
        esegui(QStringLiteral("select totale_fattura from %1 where id_numero = ?").arg(tabella_documenti(direzione)),
               {id_numero});
    bool trovato = false;
    // Reading the row can throw; its message becomes the refusal.
    try {
        trovato = documento.next();
    } catch (const dati::ErroreLettura &e) {
        return dati::Esito::fallito(e.messaggio());
    }
    if (!trovato)
        return dati::Esito::fallito(QStringLiteral("Errore: FATTURA NON TROVATA!"));
    const Currency totale = Currency::daDb(documento.value(0).toLongLong());
    // The read is released before somma_pagata and the insert run in the same transaction.
    documento.finish();
    if (pagamento_eccessivo(totale, somma_pagata(direzione, id_numero), importo))
        return dati::Esito::fallito(QStringLiteral("Errore: Pagamento eccessivo per la fattura."));
    return transazione.concludi(
        dati::inserisci(tabella_pagamenti(direzione), {{QStringLiteral("id_numero_fattura_pagata"), id_numero},
                                                       {QStringLiteral("importo_pagato"), importo.db()},
                                                       {QStringLiteral("data_pagamento"), data_iso(*dati.data)},
                                                       {QStringLiteral("istituto"), dati.istituto},
                                                       {QStringLiteral("modalita_pagamento"), dati.modalita},
                                                       {QStringLiteral("numero_cro"), dati.numero_cro},
                                                       {QStringLiteral("numero_bollettino"), dati.numero_bollettino}}));
}

dati::Esito elimina_pagamento(Verso direzione, qint64 id_pagamento)
{
    // The delete is not checked against the document's total, and a missing id is not reported by
    // this function.
    return dati::scrivi(QStringLiteral("delete from %1 where id_pagamento = ?").arg(tabella_pagamenti(direzione)),
                        {id_pagamento});
}

} // namespace payments
