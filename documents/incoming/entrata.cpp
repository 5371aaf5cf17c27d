/*
 * Holds the incoming documents' own rules, with no widgets. The line check and the save check each
 * return the first failure's message in a fixed order, and the save check calls the
 * duplicate-number search as one of its steps. The line list's rows are built by padding each
 * field to a column width. The price without VAT backs the "Sc." button. All data is read through
 * single-value queries or the shared line buffer, and none is written here.
 */
#include "documents/incoming/entrata.h"

#include "app/condivisi.h"
#include "app/italiano.h"
#include "db/query.h"
#include "documents/numerazione.h"
#include "documents/totali.h"

#include <QDate>

namespace documenti {

using dati::valore_singolo;

Verifica controllo_elementi_entrata(const CaselleRiga &c, const QString &id_fattura, qint64 id_articolo)
{
    // The messages hold accented letters, so they are read as UTF-8.
    const auto fallito = [](const char *m) { return Verifica::fallita(QString::fromUtf8(m)); };
    if (id_articolo <= 0)
        return fallito("Errore: Selezionare un articolo.");
    // An empty or non-numeric quantity is refused with the message passed in, before the document
    // key is looked at.
    if (!c.quantita.valore)
        return rifiuto_numero(c.quantita, "IErrore: nserire un valore numerico per la quantità.");
    if (id_fattura.isEmpty())
        return fallito("Errore: Generare il documento.");
    // The price, VAT rate and discount checks run in that order, each with its own message, and
    // the first one to fail is returned.
    return controllo_prezzo_aliquota_sconto(c, {"Errore: Inserire un valore numerico per il prezzo.",
                                                "Errore: Inserire un valore numerico per la aliquota.",
                                                "Errore: Inserire un valore numerico per lo sconto."});
}

// The range covers the whole calendar year, from its first to its last day, with both bounds
// included. Excluding the document's own key keeps a rewrite from finding itself.
bool numero_entrata_esistente(qint64 id_cliente, qint64 numero, int numerazione, int anno, const QString &escluso)
{
    return valore_singolo(
               QStringLiteral("select 1 from fatture_entrata join tipologie_documenti"
                              " on tipologie_documenti.tipo = fatture_entrata.tipologia_fattura"
                              " where fatture_entrata.cliente = ? and fatture_entrata.numero = ?"
                              " and tipologie_documenti.numerazione = ?"
                              " and fatture_entrata.data >= ? and fatture_entrata.data <= ?"
                              " and fatture_entrata.id_fattura <> ? limit 1"),
               {id_cliente, numero, numerazione, data_iso(QDate(anno, 1, 1)), data_iso(QDate(anno, 12, 31)), escluso})
        .isValid();
}

Verifica controllo_fattura_entrata(const Documento &d, bool nuovo)
{
    const auto fallito = [](const char *m) { return Verifica::fallita(QString::fromUtf8(m)); };
    if (const QString e = controlli_iniziali(d, "Errore: Selezionare un fornitore."); !e.isEmpty())
        return Verifica::fallita(e);
    // The stored number is whole: a number with decimals is refused, not cut.
    const auto numero = d.numero.valore;
    // A number that does not read as valid stops the save before the date is checked.
    if (!numero)
        return fallito("Errore: Numero del documento errato.");
    const auto data = d.data.valore;
    if (!data)
        return fallito("Errore: Inserire una data corretta.");
    if (!d.scadenza.valore)
        return fallito("Errore: Inserire una data di scadenza  documento corretta. ");
    // With no stored header for this key the query returns nothing and the type-change check is
    // skipped, so a new document passes it.
    const QVariant tipo_salvato = valore_singolo(
        QStringLiteral("select tipologia_fattura from fatture_entrata where id_fattura = ?"), {d.id_fattura});
    if (tipo_salvato.isValid() && tipo_salvato.toInt() != d.tipologia_fattura)
        return fallito("Errore: è stato cambiato il tipo di documento. Il documento non è stato modificato.");
    const auto tipologia = leggi_tipologia(d.tipologia_fattura);
    // A deposit is required only when the type is found and its magazzino is 1. An unknown type
    // asks for none.
    if (tipologia && tipologia->magazzino == 1 && d.id_magazzino == 0)
        return fallito("Errore: Inserire un magazzino di entrata della merce. Documento non memorizzato.");
    if (d.righe.isEmpty())
        return fallito("Errore: Bisogna inserire almeno un articolo nel documento.");
    // The year is the date's own, whatever separators the date was typed with.
    if (numero_entrata_esistente(d.id_cliente, *numero, d.numerazione, data->year(), d.id_fattura))
        return fallito("Errore: Numero documento esistente.");
    // The header copies the supplier with its town: a supplier whose town has left the register
    // (the party lists show it, with an empty town) cannot be written.
    const bool con_comune =
        valore_singolo(QStringLiteral("select 1 from clienti join comuni on clienti.citta = comuni.id_comune"
                                      " where clienti.id_cliente = ?"),
                       {d.id_cliente})
            .isValid();
    if (!con_comune)
        return nuovo ? fallito("impossibile trovare il fornitore")
                     : fallito("Errore: Impossibile trovare il fornitore.");
    return Verifica{};
}

QList<RigaLista> righe_elementi_entrata(const QString &id_fattura)
{
    using app::colonna;
    // There are eight widths for nine fields, so the ninth field (TOTALE / net amount) gets no
    // padding.
    const QList<int> larghezze{7, 20, 20, 4, 10, 10, 15, 5};
    // The fields at their widths, the last one (the net amount) as it stands.
    const auto riga = [&](const QStringList &campi) {
        QString r;
        for (qsizetype i = 0; i < campi.size(); ++i)
            r += i < larghezze.size() ? colonna(campi[i], larghezze[i]) : campi[i];
        return r;
    };
    QList<RigaLista> righe;
    righe << RigaLista{riga({QStringLiteral("Co.Art."), QStringLiteral("MARCA"), QStringLiteral("MODELLO"),
                             QStringLiteral("U.M."), QStringLiteral("Q.ta"), QStringLiteral("Ali."),
                             QStringLiteral("P.Unitario"), QStringLiteral("Sc."), QStringLiteral("TOTALE")}),
                       -1};
    // A rule of dashes under the captions. It also has id -1, so it cannot be picked as a line.
    righe << RigaLista{QString(131, QLatin1Char('-')), -1};
    for (const ElementoLista &e : elementi_lista(id_fattura))
        righe << RigaLista{
            riga({e.codice, e.marca, e.modello, e.unita, e.quantita, e.aliquota, e.prezzo, e.sconto, e.netto}), e.id};
    return righe;
}

std::optional<double> prezzo_senza_iva(double prezzo, double aliquota)
{
    // This guards the division. For example, with a rate of -100 the divisor is 0 and nullopt is
    // returned. A price of 122 at 22 gives 122 × 100 / 122 = 100.
    if (aliquota + 100.0 == 0.0)
        return std::nullopt;
    return prezzo * 100.0 / (aliquota + 100.0);
}

} // namespace documenti
