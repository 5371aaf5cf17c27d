/*
 * Computes a document's totals in whole ten-thousandths of a euro (Currency's db units), widening
 * to __int128 wherever an amount is multiplied by a rate, so nothing is lost before each rounding
 * step. calcola_totali takes each line through netto_riga, gathers the lines by VAT rate with
 * gruppo, applies the further discount and then the professional fund, and rounds to the cent. It
 * then shares the rounded totals out over the rates with ripartisci. Each intermediate value is
 * checked with entro_i_limiti, and the first one out of range ends the computation with a message.
 * Alongside sit helpers for percents, editor boxes, chargeability codes and the buffer rows.
 */
#include "documents/totali.h"

#include "app/italiano.h"
#include "db/query.h"

#include <algorithm>

namespace documenti {

namespace {

using app::dividi;
using app::intero_esatto;

// 100 percent in ten-thousandths of a percent: dividing amount × rate by it gives amount × rate /
// 100.
constexpr qint64 MILIONE = 1'000'000;
constexpr qint64 CENTESIMO = 100; // ten-thousandths in a cent

// Takes __int128 so that sums and products can be checked before they are narrowed to qint64; the
// bound holds on both sides of zero.
bool entro_i_limiti(__int128 decimillesimi)
{
    return decimillesimi <= IMPORTO_MASSIMO.db() && decimillesimi >= -IMPORTO_MASSIMO.db();
}

// Ten-thousandths to the cent, half away from zero (what is shown and stored).
Currency al_centesimo(qint64 decimillesimi)
{
    // E.g. 101250 (10,125) gives 101300 (10,13), and -101250 gives -101300.
    return Currency::daDb(decimillesimi).arrotondato(2, Arrotondamento::MetaLontanoDaZero);
}

// floor(n / d) for d > 0, and the remainder in [0, d).
std::pair<__int128, __int128> pavimento(__int128 n, __int128 d)
{
    // Integer division truncates toward zero, so a negative n with a remainder is stepped down
    // one: n = -7, d = 3 gives q = -2, then -3, and remainder -7 - (-9) = 2.
    __int128 q = n / d;
    if (n % d != 0 && n < 0)
        --q;
    return {q, n - q * d};
}

// Policy 7: shares `obiettivo` cents out over exact amounts numeratori[i] / denominatore cents.
// Each share is its amount rounded down to the cent; the cents still missing go one by one to the
// largest remainders (cents too many, should rounding ever leave some, come off the smallest).
QList<qint64> ripartisci(const QList<__int128> &numeratori, __int128 denominatore, qint64 obiettivo)
{
    QList<qint64> parti;
    QList<std::pair<__int128, qsizetype>> resti;
    __int128 somma = 0;
    for (qsizetype i = 0; i < numeratori.size(); ++i) {
        const auto [q, r] = pavimento(numeratori[i], denominatore);
        parti << static_cast<qint64>(q);
        resti << std::pair{r, i};
        somma += q;
    }
    if (parti.isEmpty())
        return parti;
    // Largest remainders first; the stable sort keeps equal remainders in rate order, so {150,
    // 250} over 100 with a target of 4 floors to {1, 2}, ties at 50 and gives the cent to the
    // first: {2, 2}.
    std::stable_sort(resti.begin(), resti.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    __int128 residuo = obiettivo - somma;
    // The modulo wraps round the rates should more cents be missing than there are rates.
    for (qsizetype k = 0; residuo > 0; ++k, --residuo)
        ++parti[resti[k % resti.size()].second];
    // Taken from the end of the sorted list, the smallest remainders, walking backward.
    for (qsizetype k = 0; residuo < 0; ++k, ++residuo)
        --parti[resti[resti.size() - 1 - k % resti.size()].second];
    return parti;
}

// One VAT rate's running sums, keyed by the rate in ten-thousandths of a percent; percento keeps
// the first line's double for display.
struct Gruppo
{
    qint64 aliquota = 0; // ten-thousandths of a percent
    double percento = 0;
    __int128 netti = 0; // ten-thousandths of a euro
    __int128 iva = 0;   // ten-thousandths of a euro x ten-thousandths of a percent
    bool con_cassa = false;
};

// Rates are matched on their rounded integer, so two doubles that round alike share a group. The
// reference returned is used before any later append, since an append may move the list's
// elements.
Gruppo &gruppo(QList<Gruppo> &gruppi, qint64 aliquota, double percento)
{
    for (Gruppo &g : gruppi)
        if (g.aliquota == aliquota)
            return g;
    gruppi << Gruppo{aliquota, percento, 0, 0, false};
    return gruppi.last();
}

} // namespace

QString testo_importo_massimo()
{
    return QStringLiteral("999.999.999,99 €");
}

QString messaggio_prezzo_fuori_limiti()
{
    return QStringLiteral("Errore: il prezzo è fuori dai limiti ammessi (massimo %1).").arg(testo_importo_massimo());
}

std::optional<qint64> percento_decimillesimi(double percento)
{
    return intero_esatto(percento * 10000.0, Arrotondamento::MetaPari);
}

QString percento_decimillesimi_sql(const QString &percento)
{
    // No rounding to work out where there is no percent, as on most documents.
    const QString p = QStringLiteral("coalesce(") + percento + QStringLiteral(", 0)");
    return QStringLiteral("(case when ") + p + QStringLiteral(" = 0 then 0 else ") +
           app::intero_esatto_sql(p + QStringLiteral(" * 10000.0"), Arrotondamento::MetaPari) + QStringLiteral(" end)");
}

double sconto_ulteriore_effettivo(double percento)
{
    const auto d = percento_decimillesimi(percento);
    return d ? static_cast<double>(*d) / 10000.0 : percento;
}

bool importo_nei_limiti(double valore)
{
    // The price as money, taken to the ten-thousandth as every computed value is.
    const std::optional<Currency> c = Currency::daDoubleControllato(valore, Arrotondamento::MetaPari);
    // A double that cannot be taken as money (not finite or too large) is refused, as well as one
    // beyond the maximum.
    return c && importo_nei_limiti(*c);
}

bool importo_nei_limiti(Currency valore)
{
    return entro_i_limiti(valore.db());
}

QString controllo_cassa(const Cassa &c)
{
    // Only a negative contribution rate is refused; zero passes.
    return c.percentuale_cassa < 0 ? QStringLiteral("impossibile trovare la percentuale cassa") : QString();
}

std::optional<Currency> netto_riga(double quantita, double prezzo_unitario, double sconto)
{
    // The formula as the view v_elementi_fatturati writes it: keep the two in step.
    const double netto = prezzo_unitario * quantita - prezzo_unitario * quantita * sconto / 100.0;
    const auto n = intero_esatto(netto * 10000.0, Arrotondamento::MetaPari);
    // nullopt when intero_esatto cannot scale the double, or the net is beyond the maximum either
    // way.
    if (!n || !entro_i_limiti(*n))
        return std::nullopt;
    return Currency::daDb(*n);
}

std::optional<Totali> calcola_totali(const QList<RigaImporto> &righe, const ParametriTotali &p, QString *errore)
{
    // Writes the message only when the caller passed somewhere to put it, and yields nullopt so
    // each check can return it directly.
    const auto fuori = [errore](const QString &messaggio) -> std::optional<Totali> {
        if (errore)
            *errore = messaggio;
        return std::nullopt;
    };
    const QString oltre =
        QStringLiteral("Errore: il totale del documento supera il massimo ammesso (%1).").arg(testo_importo_massimo());

    QList<Gruppo> gruppi;
    // The VAT sum is net × rate in ten-thousandths of each, beyond 64 bits for large documents;
    // only the net sum is bounded per line, the VAT once divided down.
    __int128 netti = 0, iva = 0;
    for (const RigaImporto &r : righe) {
        const auto n = netto_riga(r.quantita, r.prezzo_unitario, r.sconto);
        if (!n)
            return fuori(QStringLiteral("Errore: l'importo di una riga supera il massimo ammesso (%1).")
                             .arg(testo_importo_massimo()));
        const auto a = percento_decimillesimi(r.aliquota_iva);
        if (!a)
            return fuori(QStringLiteral("Errore: un'aliquota IVA è fuori dai limiti ammessi."));
        Gruppo &g = gruppo(gruppi, *a, r.aliquota_iva);
        g.netti += n->db();
        g.iva += static_cast<__int128>(n->db()) * *a;
        netti += n->db();
        iva += static_cast<__int128>(n->db()) * *a;
        if (!entro_i_limiti(netti))
            return fuori(oltre);
    }

    // Policies 2 to 4.
    const auto s = percento_decimillesimi(p.sconto_ulteriore);
    if (!s)
        return fuori(QStringLiteral("Errore: lo sconto ulteriore è fuori dai limiti ammessi."));
    // E.g. a 10 % discount is 100000, so resto is 900000.
    const __int128 resto = MILIONE - *s; // (100 - s) percent, in ten-thousandths of a percent
    const __int128 imponibile_lordo = p.segno * netti;
    // E.g. a net of 1000000 (100 €) at 22 % (220000) sums 2.2e11, over MILIONE 220000 (22 €).
    const auto iva_lorda = dividi(p.segno * iva, MILIONE, Arrotondamento::MetaPari);
    if (!entro_i_limiti(imponibile_lordo) || !iva_lorda || !entro_i_limiti(*iva_lorda))
        return fuori(oltre);
    // VAT before taxable, as policy 4 orders them: 220000 × 900000 / MILIONE = 198000.
    const auto iva_scontata = dividi(*iva_lorda * resto, MILIONE, Arrotondamento::MetaPari);
    const auto imponibile_scontato = dividi(imponibile_lordo * resto, MILIONE, Arrotondamento::MetaPari);
    if (!iva_scontata || !imponibile_scontato || !entro_i_limiti(*iva_scontata) ||
        !entro_i_limiti(*imponibile_scontato))
        return fuori(oltre);

    Totali t;
    // The lines' net, signed but not rounded to the cent.
    t.netto_righe = Currency::daDb(static_cast<qint64>(imponibile_lordo));
    qint64 imponibile = *imponibile_scontato, imposta = *iva_scontata;
    qint64 contributo = 0, iva_contributo = 0;

    // Policy 5.
    if (p.cassa) {
        const Cassa &c = *p.cassa;
        const auto pc = percento_decimillesimi(c.percentuale_cassa), aic = percento_decimillesimi(c.aliquota_iva_cassa),
                   ar = percento_decimillesimi(c.aliquota_ritenuta);
        if (!pc || !aic || !ar)
            return fuori(QStringLiteral("Errore: le aliquote della cassa e della ritenuta sono fuori dai limiti "
                                        "ammessi."));
        // The fee is the taxable amount after the further discount.
        const qint64 compenso = imponibile;
        const auto contributo_calcolato =
            dividi(static_cast<__int128>(compenso) * *pc, MILIONE, Arrotondamento::MetaPari);
        // Divided by MILIONE × CENTESIMO, the withholding comes out directly in cents: 101250 at
        // 20 % (200000) is 2.025e10 / 1e8, 202.5, rounded away to 203, and 307 scales it back to
        // 2,03.
        const auto ritenuta_calcolata =
            dividi(static_cast<__int128>(compenso) * *ar, MILIONE * CENTESIMO, Arrotondamento::MetaLontanoDaZero);
        if (!contributo_calcolato || !ritenuta_calcolata || !entro_i_limiti(*contributo_calcolato) ||
            !entro_i_limiti(static_cast<__int128>(*ritenuta_calcolata) * CENTESIMO))
            return fuori(oltre);
        contributo = *contributo_calcolato;
        // A stored document kept its contribution to the cent only: the rate's figure stands when
        // it is the one stored (the taxable amount and VAT then come back as they were saved),
        // the stored cents when the rate has changed since.
        if (c.contributo && al_centesimo(contributo) != *c.contributo)
            contributo = c.contributo->db();
        const auto iva_cassa = dividi(static_cast<__int128>(contributo) * *aic, MILIONE, Arrotondamento::MetaPari);
        if (!iva_cassa || !entro_i_limiti(*iva_cassa))
            return fuori(oltre);
        iva_contributo = *iva_cassa;
        t.compenso = al_centesimo(compenso);
        t.contributo_cassa = al_centesimo(contributo);
        t.iva_cassa = al_centesimo(iva_contributo);
        // A stored withholding always stands, whatever the rate gives.
        t.ritenuta = c.ritenuta ? *c.ritenuta : Currency::daDb(*ritenuta_calcolata * CENTESIMO);
        // The contribution's rate joins an existing group or opens one; its amount enters the
        // summary at 340, not in netti.
        Gruppo &g = gruppo(gruppi, *aic, c.aliquota_iva_cassa);
        g.con_cassa = true;
        imponibile += contributo;
        imposta += iva_contributo;
        if (!entro_i_limiti(imponibile) || !entro_i_limiti(imposta))
            return fuori(oltre);
    }

    // Policy 6.
    t.imponibile = al_centesimo(imponibile);
    t.iva = al_centesimo(imposta);
    // The difference of the two rounded figures, so it agrees with what is shown.
    t.sconto_ulteriore = al_centesimo(static_cast<qint64>(imponibile_lordo)) - al_centesimo(*imponibile_scontato);
    const auto totale = Currency::somma(t.imponibile, t.iva);
    if (!totale || !entro_i_limiti(totale->db()))
        return fuori(oltre);
    t.totale = *totale;
    // A professional document's withholding takes precedence over split payment.
    if (p.cassa)
        t.da_pagare = t.totale - t.ritenuta;
    else if (p.scissione_pagamenti)
        t.da_pagare = t.imponibile;
    else
        t.da_pagare = t.totale;
    if (!entro_i_limiti(t.da_pagare.db()))
        return fuori(oltre);

    // Policy 7, worked in the lines' own sign so that a credit note mirrors an invoice.
    const int verso = p.segno < 0 ? -1 : 1;
    QList<__int128> quote_imponibile, quote_iva;
    for (const Gruppo &g : gruppi) {
        // The taxable shares are over MILIONE ten-thousandths, so a denominator of MILIONE ×
        // CENTESIMO gives cents; the target's division by CENTESIMO is exact because t.imponibile
        // is already whole cents.
        __int128 qi = verso * p.segno * g.netti * resto; // over MILIONE ten-thousandths
        __int128 qv = verso * p.segno * g.iva * resto;   // over MILIONE^2 ten-thousandths
        if (g.con_cassa) {
            // The contribution is scaled up to the group's denominator; its VAT by MILIONE twice
            // for the same reason.
            qi += verso * static_cast<__int128>(contributo) * MILIONE;
            qv += verso * static_cast<__int128>(iva_contributo) * MILIONE * MILIONE;
        }
        quote_imponibile << qi;
        quote_iva << qv;
    }
    const QList<qint64> parti_imponibile =
        ripartisci(quote_imponibile, static_cast<__int128>(MILIONE) * CENTESIMO, verso * t.imponibile.db() / CENTESIMO);
    const QList<qint64> parti_iva =
        ripartisci(quote_iva, static_cast<__int128>(MILIONE) * MILIONE * CENTESIMO, verso * t.iva.db() / CENTESIMO);
    for (qsizetype i = 0; i < gruppi.size(); ++i) {
        RiepilogoAliquota r;
        r.aliquota = gruppi[i].percento;
        // Signed and unrounded, before the further discount.
        r.imponibile_righe = Currency::daDb(static_cast<qint64>(p.segno * gruppi[i].netti));
        r.imponibile = Currency::daDb(verso * parti_imponibile[i] * CENTESIMO);
        r.imposta = Currency::daDb(verso * parti_iva[i] * CENTESIMO);
        r.con_cassa = gruppi[i].con_cassa;
        t.riepilogo << r;
    }
    return t;
}

QList<RigaImporto> righe_buffer(const QString &id_fattura)
{
    QList<RigaImporto> righe;
    dati::Istruzione q =
        dati::esegui(QStringLiteral("select quantita, prezzo_unitario, sconto, aliquota_iva from elementi"
                                    " where id_fattura = ? order by id_elemento"),
                     {id_fattura});
    // Ordered by id_elemento so the rows come in insertion order; a null value reads as 0.
    while (q.next())
        righe << RigaImporto{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                             q.value(3).toDouble()};
    return righe;
}

QString testo_imponibile(const Totali &t)
{
    return formato_importo(t.imponibile);
}

QString testo_iva(const Totali &t)
{
    return formato_importo(t.iva);
}

QString testo_totale(const Totali &t)
{
    return formato_importo_due_cifre(t.totale);
}

std::optional<Currency> importo_casella(const QString &testo)
{
    const auto n = leggi_numero(testo);
    if (!n)
        return std::nullopt;
    const auto c = Currency::daDoubleControllato(*n, Arrotondamento::MetaPari);
    if (!c)
        return std::nullopt;
    return c->arrotondato(2, Arrotondamento::MetaLontanoDaZero);
}

std::optional<Esigibilita> leggi_esigibilita(const QString &testo)
{
    const QString codice = testo.trimmed().toUpper();
    // Compared after trimming and upper-casing, so " s " reads as Scissione.
    for (const Esigibilita e : {Esigibilita::Differita, Esigibilita::Immediata, Esigibilita::Scissione})
        if (codice == codice_esigibilita(e))
            return e;
    return std::nullopt;
}

QString codice_esigibilita(Esigibilita esigibilita)
{
    // In the order of the enum.
    static const char *const codici[] = {"D", "I", "S"};
    // Indexed by the enum's value: the array must follow the enum's order.
    return QString::fromLatin1(codici[static_cast<int>(esigibilita)]);
}

} // namespace documenti
