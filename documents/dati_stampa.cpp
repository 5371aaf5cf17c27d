#include "documents/dati_stampa.h"

#include "documents/totali.h"

#include <QHash>
#include <array>
#include <string_view>

namespace documenti {

namespace {

// The line's columns a print gives, over the stored line `e` and its article `a`, after the
// article's presence.
constexpr std::array<std::pair<const char *, const char *>, 12> COLONNE_RIGA_STAMPA{{
    {"marca", "a.marca"},
    {"modello", "a.modello"},
    {"codice_articolo", "a.codice_articolo"},
    {"descrizione", "a.descrizione"},
    {"descrizione_riga", "trim(coalesce(a.marca, '') || ' ' || coalesce(a.modello, ''))"},
    {"id_articolo", "e.id_articolo"},
    {"quantita", "e.quantita"},
    {"prezzo_unitario", "e.prezzo_unitario"},
    {"aliquota_iva", "e.aliquota_iva"},
    {"unita_misura", "e.unita_misura"},
    {"sconto", "e.sconto"},
    {"totale_imponibile_riga", "e.totale_imponibile_riga"},
}};

// The header's columns a print gives, as stored. Besides what a delivery note needs, they carry
// what makes a printed invoice add up: the due date and the bank account.
constexpr std::array<const char *, 45> COLONNE_TESTATA_STAMPA{
    "id_fattura",
    "cliente",
    "data",
    "numero",
    "descrizione_tipologia",
    "totale_imponibile",
    "spese_spedizione",
    "totale_fattura",
    "iva",
    "riferimento_bolla",
    "ragione_sociale_dest",
    "indirizzo_dest",
    "cap_dest",
    "citta_dest",
    "modalita_pagamento",
    "numero_ordine",
    "provincia_dest",
    "partita_iva_dest",
    "cf_dest",
    "modalita_trasporto",
    "forma_merce",
    "porto",
    "causale",
    "luogo_ritiro",
    "data_ora_inizio_ritiro",
    "peso_lordo",
    "peso_netto",
    "vettore",
    "partita_iva_vettore",
    "numero_colli",
    "destinazione_indirizzo",
    "note_fattura",
    "scadenza_fattura",
    "abi_cab_cc",
    "codice_conto",
    "swift",
    "cig",
    "cup",
    "esigibilita_iva",
    "dicituraart17",
    "codice_destinatario",
    "ult_perc_sconto",
    "compenso_netto",
    "fp_contributo_cassa",
    "fp_importo_ritenuta",
};

// Where a column stands among the line's and the header's printed columns.
constexpr int colonna_riga(std::string_view nome)
{
    for (size_t i = 0; i < COLONNE_RIGA_STAMPA.size(); ++i)
        if (COLONNE_RIGA_STAMPA[i].first == nome)
            return int(i);
    return -1;
}
constexpr int colonna_testata(std::string_view nome)
{
    for (size_t i = 0; i < COLONNE_TESTATA_STAMPA.size(); ++i)
        if (COLONNE_TESTATA_STAMPA[i] == nome)
            return int(i);
    return -1;
}

// The header's values read before its printed columns: the type's layout and sign.
constexpr int REPORT = 0, SEGNO = 1, PRIME_TESTATA = 2;

LettoreDocumenti::Aggiunte aggiunte_stampa()
{
    LettoreDocumenti::Aggiunte a;
    a.testata << QStringLiteral("t.report") << QStringLiteral("t.segno");
    for (const char *c : COLONNE_TESTATA_STAMPA)
        a.testata << QStringLiteral("f.") + QLatin1String(c);
    a.riga << QStringLiteral("a.id_articolo is not null");
    for (const auto &[nome, sql] : COLONNE_RIGA_STAMPA)
        a.riga << QLatin1String(sql);
    return a;
}

QStringList nomi_stampa()
{
    QStringList nomi;
    for (const auto &[nome, sql] : COLONNE_RIGA_STAMPA)
        nomi << QLatin1String(nome);
    for (const char *c : COLONNE_TESTATA_STAMPA)
        nomi << QLatin1String(c);
    nomi << QStringLiteral("riepilogo_imponibile") << QStringLiteral("riepilogo_imposta")
         << QStringLiteral("merce_stampa") << QStringLiteral("sconto_ulteriore_stampa")
         << QStringLiteral("imponibile_stampa") << QStringLiteral("iva_stampa") << QStringLiteral("totale_stampa")
         << QStringLiteral("da_pagare_stampa");
    return nomi;
}

// A rate keys its summary as the totals engine groups the lines by it: ten-thousandths of a
// percent, half to even.
std::optional<qint64> chiave_aliquota(double aliquota)
{
    return app::intero_esatto(aliquota * 10000.0, Arrotondamento::MetaPari);
}

} // namespace

LettoreStampe::LettoreStampe()
    : lettore(Archivio::Uscita, aggiunte_stampa())
{}

StampaFattura LettoreStampe::leggi(const QString &id_fattura)
{
    static const QStringList nomi = nomi_stampa();
    StampaFattura s;
    s.nomi = nomi;
    LettoreDocumenti::Aggiunti letti;
    const std::optional<Documento> d = lettore.leggi(id_fattura, nullptr, &letti);
    if (!d)
        return s;
    s.report = letti.testata.value(REPORT).toString();
    // The stored totals and the engine's figures, turned into the lines' sign (the type's, 1 or -1).
    const int verso = letti.testata.value(SEGNO).toInt();
    const auto nel_verso = [verso](Currency c) { return Currency::daDb(verso * c.db()); };
    const auto archiviato = [&](const char *colonna) {
        return nel_verso(Currency::daDb(letti.testata.value(PRIME_TESTATA + colonna_testata(colonna)).toLongLong()));
    };
    const Currency imponibile = archiviato("totale_imponibile"), iva = archiviato("iva"),
                   da_pagare = archiviato("totale_fattura");
    // Money goes to the layout as stored, in ten-thousandths.
    const auto euro = [](Currency c) { return QVariant(c.db()); };
    const std::optional<Totali> &t = d->totali;
    QHash<qint64, std::pair<QVariant, QVariant>> riepilogo;
    if (t)
        for (const RiepilogoAliquota &r : t->riepilogo)
            riepilogo.insert(chiave_aliquota(r.aliquota).value_or(0),
                             {euro(nel_verso(r.imponibile)), euro(nel_verso(r.imposta))});
    const Currency merce = t ? nel_verso(t->netto_righe).arrotondato(2, Arrotondamento::MetaLontanoDaZero) : Currency();
    const Currency sconto = t ? nel_verso(t->sconto_ulteriore) : Currency();
    const QVariantList cifre{euro(merce), euro(sconto),           euro(imponibile),
                             euro(iva),   euro(imponibile + iva), euro(da_pagare)};

    const QVariantList testata = letti.testata.mid(PRIME_TESTATA);
    for (const QVariantList &riga : std::as_const(letti.righe)) {
        // A line whose article is gone counts in the figures, and is not printed.
        if (!riga.value(0).toBool())
            continue;
        QVariantList r = riga.mid(1);
        r.reserve(nomi.size());
        r << testata;
        const QVariant aliquota = r.value(colonna_riga("aliquota_iva"));
        const std::optional<qint64> chiave = aliquota.isNull() ? std::nullopt : chiave_aliquota(aliquota.toDouble());
        const auto quota = chiave ? riepilogo.constFind(*chiave) : riepilogo.cend();
        if (quota != riepilogo.cend())
            r << quota->first << quota->second;
        else
            r << QVariant() << QVariant();
        r << cifre;
        s.righe << r;
    }
    return s;
}

StampaFattura stampa_fattura_letta(const QString &id_fattura)
{
    return LettoreStampe().leggi(id_fattura);
}

} // namespace documenti
