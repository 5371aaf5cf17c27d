/*
 * Checks an electronic invoice XML against a set of acceptance rules and reports each breach as a
 * code followed by a description. The XML is first read into a tree of Nodo values, which are
 * queried by slash-separated paths of element names. rifiuti_interscambio walks the header, then
 * the lines and pension-fund entries, then the summaries, accumulating per-rate sums that the
 * summaries are checked against. differenze_dai_totali compares amounts in the file with stored
 * totals, and nome_file_accettato checks only the file name.
 */
#include "tests/einvoice/controlli_interscambio.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// The file as a tree of elements (names without prefix).
struct Nodo
{
    QString nome, testo;
    QXmlStreamAttributes attributi;
    QList<Nodo> figli;

    // Walks the path one step at a time, keeping every child at each level whose name matches, so
    // "A/B" returns all B under all A. Empty parts are skipped, and an empty path returns this
    // node itself.
    QList<const Nodo *> tutti(const QString &percorso) const
    {
        QList<const Nodo *> livello{this};
        for (const QString &passo : percorso.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            QList<const Nodo *> prossimo;
            for (const Nodo *n : livello)
                for (const Nodo &f : n->figli)
                    if (f.nome == passo)
                        prossimo << &f;
            livello = prossimo;
        }
        return livello;
    }
    const Nodo *primo(const QString &percorso) const
    {
        const auto t = tutti(percorso);
        // Returns the first match in document order, or null when nothing matches.
        return t.isEmpty() ? nullptr : t.first();
    }
    QString valore(const QString &percorso) const
    {
        const Nodo *n = primo(percorso);
        // Trimming is needed because leggi keeps whitespace and line breaks from the source as
        // text.
        return n ? n->testo.trimmed() : QString();
    }
};

// A stack of pointers tracks the open elements; each new element is appended to its parent and
// pushed. Names come from name(), so namespace prefixes are dropped. Text from all character
// events, whitespace included, is concatenated into the innermost open element. A document with no
// element yields an empty Nodo.
Nodo leggi(const QByteArray &xml)
{
    Nodo radice;
    QList<Nodo *> pila;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            Nodo n;
            n.nome = r.name().toString();
            n.attributi = r.attributes();
            if (pila.isEmpty()) {
                radice = n;
                pila << &radice;
            } else {
                pila.last()->figli << n;
                pila << &pila.last()->figli.last();
            }
        } else if (r.isCharacters() && !pila.isEmpty()) {
            pila.last()->testo += r.text();
        } else if (r.isEndElement()) {
            pila.removeLast();
        }
    }
    return radice;
}

bool forma(const QString &valore, const char *modello)
{
    // The pattern is anchored, so the whole value must match, not a substring; it is compiled anew
    // on each call.
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(modello))).match(valore).hasMatch();
}

bool codice_fiscale_italiano(const QString &c)
{
    // Accepts either the 16-character pattern or exactly 11 digits.
    return forma(c, "[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]") ||
           forma(c, "[0-9]{11}");
}

Currency soldi(const QString &testo)
{
    // Text that does not parse becomes a large fixed amount rather than zero, so a bad amount
    // shows up as a difference in the sums it enters.
    return Currency::daTesto(testo).value_or(Currency::daDb(999'999'999'999));
}

// A rate and a nature: what a summary entry stands for.
using Chiave = QPair<QString, QString>;

} // namespace

QStringList rifiuti_interscambio(const QByteArray &xml, const QDate &ricezione)
{
    QStringList rifiuti;
    // Each rejection is stored as its code, a space and the description; checks never stop early,
    // so one file can collect many.
    const auto rifiuta = [&rifiuti](const char *codice, const QString &cosa) {
        rifiuti << QLatin1String(codice) + QLatin1Char(' ') + cosa;
    };
    const Nodo radice = leggi(xml);
    const Nodo *testa = radice.primo(QStringLiteral("FatturaElettronicaHeader"));
    const Nodo *corpo = radice.primo(QStringLiteral("FatturaElettronicaBody"));
    // Without both parts no further check can run, so this single message is returned instead.
    if (!testa || !corpo)
        return {QStringLiteral("documento incompleto")};

    // Transmission: the version the root declares, the format and the office code agree.
    const QString formato = testa->valore(QStringLiteral("DatiTrasmissione/FormatoTrasmissione"));
    const QString ufficio = testa->valore(QStringLiteral("DatiTrasmissione/CodiceDestinatario"));
    if (radice.attributi.value(QStringLiteral("versione")) != formato)
        rifiuta("00428", QStringLiteral("versione diversa da FormatoTrasmissione ") + formato);
    // Any other format also fails here: FPA12 needs a 6-character code, FPR12 a 7-character one.
    if (!(formato == QLatin1String("FPA12") && ufficio.size() == 6) &&
        !(formato == QLatin1String("FPR12") && ufficio.size() == 7))
        rifiuta("00427", QStringLiteral("CodiceDestinatario %1 con FormatoTrasmissione %2").arg(ufficio, formato));

    // The parties' tax identifiers.
    const QString prestatore = QStringLiteral("CedentePrestatore/DatiAnagrafici/");
    if (!forma(testa->valore(prestatore + "IdFiscaleIVA/IdCodice"), "[0-9]{11}"))
        rifiuta("00300", QStringLiteral("partita IVA del prestatore"));
    const QString cf_prestatore = testa->valore(prestatore + "CodiceFiscale");
    if (!cf_prestatore.isEmpty() && !codice_fiscale_italiano(cf_prestatore))
        rifiuta("00301", QStringLiteral("codice fiscale del prestatore ") + cf_prestatore);
    const QString committente = QStringLiteral("CessionarioCommittente/");
    const QString paese = testa->valore(committente + "DatiAnagrafici/IdFiscaleIVA/IdPaese");
    const QString id_codice = testa->valore(committente + "DatiAnagrafici/IdFiscaleIVA/IdCodice");
    const QString cf = testa->valore(committente + "DatiAnagrafici/CodiceFiscale");
    const QString nazione = testa->valore(committente + "Sede/Nazione");
    if (id_codice.isEmpty() && cf.isEmpty())
        rifiuta("00417", QStringLiteral("destinatario senza partita IVA e senza codice fiscale"));
    // The 11-digit rule for the customer's identifier applies only when its country is IT.
    if (paese == QLatin1String("IT") && !forma(id_codice, "[0-9]{11}"))
        rifiuta("00305", QStringLiteral("partita IVA del destinatario ") + id_codice);
    if (!cf.isEmpty() && !codice_fiscale_italiano(cf))
        rifiuta("00306", QStringLiteral("codice fiscale del destinatario ") + cf);
    // The code must be XXXXXXX exactly when the customer's nation is not IT; for example nation FR
    // with code 0000000 is rejected. An empty nation counts as foreign.
    if ((ufficio == QLatin1String("XXXXXXX")) != (nazione != QLatin1String("IT")))
        rifiuta("00311", QStringLiteral("CodiceDestinatario %1 per un destinatario di %2").arg(ufficio, nazione));
    if (nazione != QLatin1String("IT") && testa->primo(committente + "Sede/Provincia"))
        rifiuta("sede", QStringLiteral("provincia italiana in un indirizzo estero"));

    // The document's date and number.
    const QString generali = QStringLiteral("DatiGenerali/DatiGeneraliDocumento/");
    const QDate data = QDate::fromString(corpo->valore(generali + "Data"), Qt::ISODate);
    // An unparseable date and a date after reception are both rejected.
    if (!data.isValid() || data > ricezione)
        rifiuta("00403", QStringLiteral("data del documento ") + corpo->valore(generali + "Data"));
    if (!corpo->valore(generali + "Numero").contains(QRegularExpression(QStringLiteral("[0-9]"))))
        rifiuta("00425", QStringLiteral("numero senza cifre"));

    // Rates are percents, never a fraction between 0 and 1; natures are present exactly at rate 0,
    // and from 2021 never a generic one.
    const auto controlla_natura = [&](const char *senza, const char *con, const QString &aliquota,
                                      const QString &natura, const QString &dove) {
        // A missing or unparseable rate is treated as 1 (10000 in db units), so it is neither
        // flagged as a fraction nor treated as zero. With rate "0.22", a is 2200 and 00424 is
        // raised; "22.00" passes.
        const Currency a = Currency::daTesto(aliquota).value_or(Currency::daDb(10000));
        if (a > Currency() && a < Currency::daDb(10000))
            rifiuta("00424", dove + QStringLiteral(": aliquota %1 non in percentuale").arg(aliquota));
        const bool zero = a.isZero();
        if (zero && natura.isEmpty())
            rifiuta(senza, dove + QStringLiteral(": aliquota 0 senza Natura"));
        if (!zero && !natura.isEmpty())
            rifiuta(con, dove + QStringLiteral(": Natura con aliquota ") + aliquota);
        // The codes passed as senza and con differ by caller, so the same breach is reported under
        // a different code for lines, pension fund and summaries.
        if (data.year() >= 2021 && QStringList{"N2", "N3", "N6"}.contains(natura))
            rifiuta("00445", dove + QStringLiteral(": Natura generica ") + natura);
    };

    // Lines: each total recomputes from the unit price, the discounts in turn and the quantity.
    QHash<Chiave, Currency> somme;
    // Counts entries per key; the summary tolerance grows by one db unit per entry.
    QHash<Chiave, int> quante;
    QSet<Chiave> usate;
    bool ritenuta_in_righe = false;
    for (const Nodo *l : corpo->tutti(QStringLiteral("DatiBeniServizi/DettaglioLinee"))) {
        const QString dove = QStringLiteral("riga ") + l->valore(QStringLiteral("NumeroLinea"));
        double prezzo = l->valore(QStringLiteral("PrezzoUnitario")).toDouble();
        const QString q = l->valore(QStringLiteral("Quantita"));
        // An empty quantity counts as 1.
        const double quantita = q.isEmpty() ? 1 : q.toDouble();
        for (const Nodo *s : l->tutti(QStringLiteral("ScontoMaggiorazione"))) {
            // Adjustments apply in document order to the running price, so percentages compound:
            // 10 with SC 10% gives 9, then MG amount 1 gives 10.
            const double verso = s->valore(QStringLiteral("Tipo")) == QLatin1String("SC") ? -1 : 1;
            if (!s->valore(QStringLiteral("Percentuale")).isEmpty())
                prezzo += verso * prezzo * s->valore(QStringLiteral("Percentuale")).toDouble() / 100;
            else if (!s->valore(QStringLiteral("Importo")).isEmpty())
                prezzo += verso * s->valore(QStringLiteral("Importo")).toDouble();
            else
                rifiuta("00437", dove + QStringLiteral(": sconto senza percentuale e senza importo"));
        }
        const QString totale = l->valore(QStringLiteral("PrezzoTotale"));
        // Continuing the example, price 10 times quantity 3 must be within a cent of PrezzoTotale;
        // the 1e-9 absorbs floating-point error at exactly one cent.
        if (std::abs(prezzo * quantita - totale.toDouble()) > 0.01 + 1e-9)
            rifiuta("00423", dove + QStringLiteral(": PrezzoTotale %1, ricalcolato %2")
                                        .arg(totale, QString::number(prezzo * quantita, 'f', 6)));
        // Keys use the raw text, so "22" and "22.00" are different rates and need separate
        // summaries.
        const Chiave k{l->valore(QStringLiteral("AliquotaIVA")), l->valore(QStringLiteral("Natura"))};
        controlla_natura("00400", "00401", k.first, k.second, dove);
        usate << k;
        somme[k] += soldi(totale);
        ++quante[k];
        ritenuta_in_righe = ritenuta_in_righe || l->valore(QStringLiteral("Ritenuta")) == QLatin1String("SI");
    }
    for (const Nodo *c : corpo->tutti(generali + "DatiCassaPrevidenziale")) {
        const Chiave k{c->valore(QStringLiteral("AliquotaIVA")), c->valore(QStringLiteral("Natura"))};
        controlla_natura("00413", "00414", k.first, k.second, QStringLiteral("cassa previdenziale"));
        usate << k;
        somme[k] += soldi(c->valore(QStringLiteral("ImportoContributoCassa")));
        ++quante[k];
        ritenuta_in_righe = ritenuta_in_righe || c->valore(QStringLiteral("Ritenuta")) == QLatin1String("SI");
    }
    // Rejected when some line or pension-fund entry has Ritenuta SI but DatiRitenuta is absent, or
    // the reverse.
    if (ritenuta_in_righe != (corpo->primo(generali + "DatiRitenuta") != nullptr))
        rifiuta("00411", QStringLiteral("Ritenuta SI e DatiRitenuta non si accompagnano"));

    // Summaries: one for each rate and nature used, each the sum of its lines, its tax the rate of
    // its taxable amount; an exempt amount is never split payment.
    QSet<Chiave> riepilogate;
    for (const Nodo *g : corpo->tutti(QStringLiteral("DatiBeniServizi/DatiRiepilogo"))) {
        const Chiave k{g->valore(QStringLiteral("AliquotaIVA")), g->valore(QStringLiteral("Natura"))};
        const QString dove = QStringLiteral("riepilogo %1 %2").arg(k.first, k.second);
        controlla_natura("00429", "00430", k.first, k.second, dove);
        // A summary whose rate and nature appear in no line and no pension-fund entry is reported
        // here.
        if (!usate.contains(k))
            rifiuta("00443", dove + QStringLiteral(": né righe né cassa con questa aliquota e natura"));
        // Repeated summaries for one key are each checked against the full sum of that key, not
        // against a share of it.
        riepilogate << k;
        const Currency imponibile = soldi(g->valore(QStringLiteral("ImponibileImporto")));
        const Currency imposta = soldi(g->valore(QStringLiteral("Imposta")));
        const Currency arrotondamento =
            Currency::daTesto(g->valore(QStringLiteral("Arrotondamento"))).value_or(Currency());
        // The engine's rounding of each line is at most a ten-thousandth; the summary's a cent.
        const Currency scarto = imponibile - somme.value(k) - arrotondamento;
        // Tolerance is one cent plus one ten-thousandth per entry: with 3 lines, a gap of up to
        // 103 db units passes.
        if (std::abs(scarto.db()) > 100 + quante.value(k))
            rifiuta("00422", dove + QStringLiteral(": ImponibileImporto %1, righe %2")
                                        .arg(imponibile.testoPunto(2), somme.value(k).testoPunto(4)));
        // The tax is the rate's percentage of the taxable amount, rounded half-even by percentuale
        // and then to cents half away from zero; a failed calculation counts as zero. Taxable
        // 100.00 at 22 expects 22.00, with a one-cent tolerance.
        const Currency atteso = imponibile.percentuale(k.first.toDouble(), Arrotondamento::MetaPari)
                                    .value_or(Currency())
                                    .arrotondato(2, Arrotondamento::MetaLontanoDaZero);
        if (std::abs((imposta - atteso).db()) > 100)
            rifiuta("00421",
                    dove + QStringLiteral(": Imposta %1, attesa %2").arg(imposta.testoPunto(2), atteso.testoPunto(2)));
        if (!k.second.isEmpty() && g->valore(QStringLiteral("EsigibilitaIVA")) == QLatin1String("S"))
            rifiuta("00420", dove + QStringLiteral(": EsigibilitaIVA S con una natura"));
    }
    // The reverse of the 00443 check: every key used by lines or pension fund needs at least one
    // summary.
    for (const Chiave &k : usate)
        if (!riepilogate.contains(k))
            rifiuta("00419", QStringLiteral("manca il riepilogo di %1 %2").arg(k.first, k.second));
    return rifiuti;
}

QStringList differenze_dai_totali(const QByteArray &xml, const TotaliMemorizzati &t)
{
    const Nodo radice = leggi(xml);
    // Sums every matching element across every body in the file; when none match, the sum is zero.
    const auto somma = [&radice](const QString &percorso) {
        Currency s;
        for (const Nodo *n : radice.tutti(QStringLiteral("FatturaElettronicaBody/") + percorso))
            s += soldi(n->testo.trimmed());
        return s;
    };
    QStringList differenze;
    const auto confronta = [&differenze](const char *cosa, Currency file, Currency memorizzato) {
        // Amounts must be exactly equal; there is no tolerance here.
        if (file != memorizzato)
            differenze << QStringLiteral("%1: file %2, memorizzato %3")
                              .arg(QLatin1String(cosa), file.testoPunto(2), memorizzato.testoPunto(2));
    };
    confronta("imponibile dei riepiloghi", somma(QStringLiteral("DatiBeniServizi/DatiRiepilogo/ImponibileImporto")),
              t.imponibile);
    confronta("imposta dei riepiloghi", somma(QStringLiteral("DatiBeniServizi/DatiRiepilogo/Imposta")), t.iva);
    // The document total is compared with taxable amount plus tax, not with the amount to pay.
    confronta("ImportoTotaleDocumento",
              somma(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento")), t.imponibile + t.iva);
    confronta("ImportoPagamento", somma(QStringLiteral("DatiPagamento/DettaglioPagamento/ImportoPagamento")),
              t.da_pagare);
    confronta("ImportoContributoCassa",
              somma(QStringLiteral("DatiGenerali/DatiGeneraliDocumento/DatiCassaPrevidenziale/ImportoContributoCassa")),
              t.contributo_cassa);
    return differenze;
}

bool nome_file_accettato(const QString &nome)
{
    // Whole name must match: IT, 11 to 16 letters or digits, an underscore, 1 to 5 letters or
    // digits, then .xml, as in IT01234567890_00001.xml.
    return forma(nome, "IT[A-Z0-9]{11,16}_[A-Za-z0-9]{1,5}\\.xml");
}
