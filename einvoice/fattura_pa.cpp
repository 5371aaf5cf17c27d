#include "einvoice/fattura_pa.h"

#include "app/currency.h"
#include "app/italiano.h"
#include "db/query.h"
#include "documents/totali.h"

#include <QDate>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>

namespace fatturapa {

namespace {

using dati::esegui;
using dati::testo;

const QString NS_FATTURA = QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2");
const QString NS_FIRMA = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString NS_ISTANZA = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString POSIZIONE_SCHEMA =
    NS_FATTURA + QStringLiteral(" http://www.fatturapa.gov.it/export/fatturazione/sdi/fatturapa/v1.2/"
                                "Schema_del_file_xml_FatturaPA_versione_1.2.xsd");

// ---- stopping ----

// Thrown by a failed check: the building ends with its message and nothing is written.
struct Interruzione
{
    QString messaggio;
    bool programma = false;
};

[[noreturn]] void interrompi(const QString &messaggio, bool programma = false)
{
    throw Interruzione{messaggio, programma};
}

void controlla(bool fallito, const char *messaggio)
{
    if (fallito)
        interrompi(QString::fromUtf8(messaggio));
}

[[noreturn]] void manca(const QString &dato)
{
    interrompi(QStringLiteral("Errore: manca %1.").arg(dato));
}

[[noreturn]] void non_valido(const QString &dato, const QString &valore)
{
    interrompi(QStringLiteral("Errore: valore non valido per %1: \"%2\".").arg(dato, valore));
}

// ---- reading stored rows ----

// The first row of a query, or an empty record: a missing row reads as empty values.
QSqlRecord prima_riga(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q = esegui(sql, valori);
    return q.next() ? q.record() : QSqlRecord();
}

QString campo(const QSqlRecord &r, const char *nome)
{
    return testo(r.value(QLatin1String(nome)));
}
double numero(const QSqlRecord &r, const char *nome)
{
    return r.value(QLatin1String(nome)).toDouble();
}
Currency soldi(const QSqlRecord &r, const char *nome)
{
    return Currency::daDb(r.value(QLatin1String(nome)).toLongLong());
}

// ---- keeping values within the schema ----

// The schema's character sets: basic Latin only, or basic Latin and Latin-1.
enum class Alfabeto { Base, Latino };

bool ammesso(QChar c, Alfabeto alfabeto)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (alfabeto == Alfabeto::Latino && u >= 0xA0 && u <= 0xFF);
}

// What stands for a character the schema does not allow: the usual typographic signs become
// their plain forms, a letter with marks its base letter; anything else is left out.
QString sostituto(QChar c, Alfabeto alfabeto)
{
    switch (c.unicode()) {
    case 0x00A0:
        return QStringLiteral(" ");
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return QStringLiteral("'");
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return QStringLiteral("\"");
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return QStringLiteral("-");
    case 0x2026:
        return QStringLiteral("...");
    case 0x20AC:
        return QStringLiteral("EUR");
    default:
        break;
    }
    const QString scomposto = QString(c).normalized(QString::NormalizationForm_D);
    if (!scomposto.isEmpty() && ammesso(scomposto.at(0), alfabeto))
        return scomposto.left(1);
    return {};
}

// A text cut to the schema's length and kept within its character set; control characters
// (line breaks of a multi-line box) become blanks.
QString testo_xml(const QString &valore, int lunghezza, Alfabeto alfabeto = Alfabeto::Latino)
{
    QString r;
    for (QChar c : valore.normalized(QString::NormalizationForm_C)) {
        if (c.unicode() < 0x20)
            r += QLatin1Char(' ');
        else if (ammesso(c, alfabeto))
            r += c;
        else
            r += sostituto(c, alfabeto);
    }
    return r.trimmed().left(lunghezza).trimmed();
}

// A code (tax codes, office code, CAP, province, IBAN, the FatturaPA codes): no blanks, upper case.
QString codice(const QString &valore)
{
    static const QRegularExpression spazi(QStringLiteral("\\s"));
    return QString(valore).remove(spazi).toUpper();
}

bool conforme(const QString &valore, const char *modello)
{
    const QRegularExpression re(QRegularExpression::anchoredPattern(QLatin1String(modello)));
    return re.match(valore).hasMatch();
}

// A mandatory code: missing or not of the schema's form stops the building.
QString codice_richiesto(const QString &valore, const char *modello, const QString &dato)
{
    const QString c = codice(valore);
    if (c.isEmpty())
        manca(dato);
    if (!conforme(c, modello))
        non_valido(dato, valore);
    return c;
}

// A mandatory code whose values the stored registries give (the FatturaPA codes).
QString codice_presente(const QString &valore, const QString &dato)
{
    const QString c = codice(valore);
    if (c.isEmpty())
        manca(dato);
    return c;
}

// An optional code: empty stays empty (the element is left out); a wrong form stops.
QString codice_facoltativo(const QString &valore, const char *modello, const QString &dato)
{
    const QString c = codice(valore);
    if (!c.isEmpty() && !conforme(c, modello))
        non_valido(dato, valore);
    return c;
}

QString testo_richiesto(const QString &valore, int lunghezza, const QString &dato)
{
    const QString t = testo_xml(valore, lunghezza);
    if (t.isEmpty())
        manca(dato);
    return t;
}

// ---- number and date forms ----

QString importo(Currency c)
{
    return c.arrotondato(2).testoPunto(2);
}
QString aliquota(double valore)
{
    return Currency::daDouble(valore).testoPunto(2);
}

// Quantities and prices keep up to four decimals (at least two), so that Quantita ×
// PrezzoUnitario gives PrezzoTotale as the exchange system checks it.
QString decimale(Currency c)
{
    QString s = c.testoPunto(4);
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    return s;
}

// A stored date (ISO, or day/month/year as typed) as year-month-day; empty when it is none.
QString data_xml(const QString &valore)
{
    QDate d = QDate::fromString(valore.trimmed(), Qt::ISODate);
    if (!d.isValid())
        d = leggi_data(valore).value_or(QDate());
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// ---- amounts ----

struct Riga
{
    bool articolo = false;
    QString marca, modello;
    double quantita = 0, prezzo = 0, sconto = 0, aliquota = 0;
};

// ---- the document ----

class Composizione
{
public:
    explicit Composizione(qint64 id_numero)
        : id_numero(id_numero)
    {}

    QByteArray componi();
    QString nome_file() const { return nome; }

private:
    void leggi_e_controlla();
    void leggi_righe();
    void leggi_totali();
    void scrivi_intestazione();
    void scrivi_sede(const QString &indirizzo, const QString &cap, const QString &comune, const QString &provincia,
                     const QString &di_chi);
    void scrivi_dati_generali();
    void scrivi_beni_servizi();
    void scrivi_pagamento();

    // The professional editor stores its amounts with the type's sign; the file has them positive
    // like the lines.
    Currency importo_professionale(const char *colonna) const
    {
        return Currency::daDb(soldi(doc, colonna).db() * segno);
    }

    void apri(const char *nome) { w.writeStartElement(QLatin1String(nome)); }
    void chiudi() { w.writeEndElement(); }
    void foglia(const char *nome, const QString &valore) { w.writeTextElement(QLatin1String(nome), valore); }
    void foglia_se(const char *nome, const QString &valore)
    {
        if (!valore.isEmpty())
            foglia(nome, valore);
    }

    // An amount of the totals engine, in the document's sign, as the file writes it: positive
    // like the lines.
    Currency positivo(Currency c) const { return Currency::daDb(c.db() * segno); }

    qint64 id_numero;
    QSqlRecord az, doc, tipo;
    bool ritenuta = false, cassa = false;
    int segno = 1;
    double sconto_ulteriore = 0;
    QList<Riga> righe;
    documenti::Totali totali;
    Currency importo_ritenuta;
    QString natura_iva, data, numero_documento, nome;
    QByteArray testo;
    QXmlStreamWriter w{&testo};
};

void Composizione::leggi_e_controlla()
{
    az = prima_riga(
        QStringLiteral("select a.codice_fiscale_utilizzatore, a.pi, a.codfis, a.nome, a.cognome, a.ragione_sociale, "
                       "a.regime_fiscale, a.indirizzo, c.capcomune, c.nomcomune, c.provcomune, a.fp_tipo_ritenuta, "
                       "a.fp_aliquota_ritenuta, a.fp_tipo_cassa, a.fp_al_cassa, a.fp_aliquota_iva_cassa, "
                       "a.natura_esenzione_cassa, a.natura_esenzione_iva "
                       "from azienda a, comuni c where c.id_comune = a.citta"),
        {});
    controlla(campo(az, "codice_fiscale_utilizzatore").isEmpty(), "Il codice fiscale dell'utilizzatore non è esatto");
    controlla(campo(az, "pi").isEmpty(), "La partita iva dell'utilizzatore impostata non è esatta");
    controlla(campo(az, "indirizzo").isEmpty(), "Indirizzo Prestatore non impostato");
    controlla(campo(az, "capcomune").isEmpty(), "CAP Prestatore NON impostato");
    controlla(campo(az, "nomcomune").isEmpty(), "Città prestatore NON impostato");
    controlla(campo(az, "provcomune").isEmpty(), "Provincia Prestatore NON impostata");
    controlla(campo(az, "ragione_sociale").isEmpty(), "Ragione Sociale Prestatore NON impostata");
    controlla(campo(az, "regime_fiscale").isEmpty(), "Regime Fiscale NON impostato");

    doc = prima_riga(
        QStringLiteral("select id_numero, id_fattura, data, numero, tipologia_fattura, codice_destinatario, cf_dest, "
                       "ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, provincia_dest, causale, "
                       "numero_ordine, cig, cup, vettore, partita_iva_vettore, scadenza_fattura, art17, "
                       "esigibilita_iva, abi_cab_cc, ult_perc_sconto, fp_importo_ritenuta, fp_contributo_cassa, "
                       "compenso_netto from fatture_uscita where id_numero = ?"),
        {id_numero});
    controlla(campo(doc, "codice_destinatario").isEmpty(), "Codice Ufficio destinatario NON impostato");
    controlla(campo(doc, "cf_dest").isEmpty(), "Codice Fiscale del destinatario NON impostato");
    controlla(campo(doc, "numero_ordine").isEmpty() && !(campo(doc, "cig").isEmpty() && campo(doc, "cup").isEmpty()),
              "Se metti il CUP oppure il CIG devi mettere anche un numero di Ordine");

    tipo = prima_riga(QStringLiteral("select codice_pa, soggetto_ritenuta, soggetto_cassa, segno "
                                     "from tipologie_documenti where tipo = ?"),
                      {doc.value(QStringLiteral("tipologia_fattura"))});
    controlla(campo(tipo, "codice_pa").isEmpty(),
              "Per questo tipo di documento non può essere emessa Fattura Elettronica");

    ritenuta = numero(tipo, "soggetto_ritenuta") != 0;
    cassa = numero(tipo, "soggetto_cassa") != 0;
    segno = numero(tipo, "segno") < 0 ? -1 : 1;
    sconto_ulteriore = numero(doc, "ult_perc_sconto");
    importo_ritenuta = importo_professionale("fp_importo_ritenuta").arrotondato(2);
    natura_iva = codice(campo(az, "natura_esenzione_iva"));
}

void Composizione::leggi_righe()
{
    // A line whose article is gone is still read: it counts in the totals, so it must be written.
    QSqlQuery q =
        esegui(QStringLiteral("select a.id_articolo as trovato, a.marca, a.modello, e.quantita, e.prezzo_unitario, "
                              "e.sconto, e.aliquota_iva from elementi_fatturati e "
                              "left join articoli a on a.id_articolo = e.id_articolo "
                              "where e.id_fattura = ? order by e.id_elemento_fatturato"),
               {campo(doc, "id_fattura")});
    while (q.next()) {
        const QSqlRecord r = q.record();
        Riga riga;
        riga.articolo = !r.value(QStringLiteral("trovato")).isNull();
        riga.marca = campo(r, "marca");
        riga.modello = campo(r, "modello");
        riga.quantita = numero(r, "quantita");
        riga.prezzo = numero(r, "prezzo_unitario");
        riga.sconto = numero(r, "sconto");
        riga.aliquota = numero(r, "aliquota_iva");
        righe << riga;
    }
}

// The document's figures come from the totals engine, as the save stored them: its summary
// per rate adds up to the stored taxable amount and VAT to the cent.
void Composizione::leggi_totali()
{
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const Currency a = Currency::daDouble(righe[i].aliquota).arrotondato(2, Arrotondamento::MetaLontanoDaZero);
        if (a < Currency() || a > Currency::daDb(100 * 10000))
            non_valido(QStringLiteral("l'aliquota IVA della riga %1").arg(i + 1), aliquota(righe[i].aliquota));
        if (a.isZero() && natura_iva.isEmpty())
            manca(QStringLiteral("la natura di esenzione IVA dell'azienda"));
    }
    QString errore;
    const auto t = documenti::totali_archiviati(campo(doc, "id_fattura"), &errore);
    if (!t)
        interrompi(errore);
    totali = *t;
}

// The seat of a party (`di_chi`: "del prestatore", "del destinatario"); the province may be left out.
void Composizione::scrivi_sede(const QString &indirizzo, const QString &cap, const QString &comune,
                               const QString &provincia, const QString &di_chi)
{
    apri("Sede");
    foglia("Indirizzo", testo_richiesto(indirizzo, 60, QStringLiteral("l'indirizzo ") + di_chi));
    foglia("CAP", codice_richiesto(cap, "[0-9]{5}", QStringLiteral("il CAP ") + di_chi));
    foglia("Comune", testo_richiesto(comune, 60, QStringLiteral("la città ") + di_chi));
    foglia_se("Provincia", codice_facoltativo(provincia, "[A-Z]{2}", QStringLiteral("la provincia ") + di_chi));
    foglia("Nazione", QStringLiteral("IT"));
    chiudi();
}

void Composizione::scrivi_intestazione()
{
    apri("FatturaElettronicaHeader");

    apri("DatiTrasmissione");
    apri("IdTrasmittente");
    foglia("IdPaese", QStringLiteral("IT"));
    foglia("IdCodice", codice_richiesto(campo(az, "codice_fiscale_utilizzatore"), "[A-Z0-9]{1,28}",
                                        QStringLiteral("il codice fiscale dell'utilizzatore")));
    chiudi();
    foglia("ProgressivoInvio", QString::number(id_numero));
    foglia("FormatoTrasmissione", QStringLiteral("FPA12"));
    foglia("CodiceDestinatario", codice_richiesto(campo(doc, "codice_destinatario"), "[A-Z0-9]{6,7}",
                                                  QStringLiteral("il codice ufficio del destinatario")));
    chiudi();

    apri("CedentePrestatore");
    apri("DatiAnagrafici");
    apri("IdFiscaleIVA");
    foglia("IdPaese", QStringLiteral("IT"));
    const QString pi =
        codice_richiesto(campo(az, "pi"), "[A-Z0-9]{1,28}", QStringLiteral("la partita IVA dell'utilizzatore"));
    foglia("IdCodice", pi);
    chiudi();
    const QString codfis = codice(campo(az, "codfis"));
    if (codfis.size() == 16 && conforme(codfis, "[A-Z0-9]{16}"))
        foglia("CodiceFiscale", codfis);
    apri("Anagrafica");
    // A person's name only when both parts are there; otherwise the firm's name.
    const QString nome_persona = testo_xml(campo(az, "nome"), 60);
    const QString cognome = testo_xml(campo(az, "cognome"), 60);
    if (nome_persona.size() > 2 && cognome.size() > 2) {
        foglia("Nome", nome_persona);
        foglia("Cognome", cognome);
    } else {
        foglia("Denominazione",
               testo_richiesto(campo(az, "ragione_sociale"), 80, QStringLiteral("la ragione sociale del prestatore")));
    }
    chiudi();
    foglia("RegimeFiscale", codice(campo(az, "regime_fiscale")));
    chiudi();
    scrivi_sede(campo(az, "indirizzo"), campo(az, "capcomune"), campo(az, "nomcomune"), campo(az, "provcomune"),
                QStringLiteral("del prestatore"));
    chiudi();

    apri("CessionarioCommittente");
    apri("DatiAnagrafici");
    foglia("CodiceFiscale", codice_richiesto(campo(doc, "cf_dest"), "[A-Z0-9]{11,16}",
                                             QStringLiteral("il codice fiscale del destinatario")));
    apri("Anagrafica");
    foglia("Denominazione", testo_richiesto(campo(doc, "ragione_sociale_dest"), 80,
                                            QStringLiteral("la ragione sociale del destinatario")));
    chiudi();
    chiudi();
    scrivi_sede(campo(doc, "indirizzo_dest"), campo(doc, "cap_dest"), campo(doc, "citta_dest"),
                campo(doc, "provincia_dest"), QStringLiteral("del destinatario"));
    chiudi();

    chiudi();
}

void Composizione::scrivi_dati_generali()
{
    apri("DatiGenerali");
    apri("DatiGeneraliDocumento");
    foglia("TipoDocumento", codice(campo(tipo, "codice_pa")));
    foglia("Divisa", QStringLiteral("EUR"));
    data = data_xml(campo(doc, "data"));
    if (campo(doc, "data").trimmed().isEmpty())
        manca(QStringLiteral("la data del documento"));
    if (data.isEmpty())
        non_valido(QStringLiteral("la data del documento"), campo(doc, "data"));
    foglia("Data", data);
    numero_documento = campo(doc, "numero");
    if (numero_documento.isEmpty())
        manca(QStringLiteral("il numero del documento"));
    foglia("Numero", numero_documento);
    if (ritenuta) {
        apri("DatiRitenuta");
        foglia("TipoRitenuta",
               codice_presente(campo(az, "fp_tipo_ritenuta"), QStringLiteral("il tipo di ritenuta dell'azienda")));
        foglia("ImportoRitenuta", importo(importo_ritenuta));
        foglia("AliquotaRitenuta", aliquota(numero(az, "fp_aliquota_ritenuta")));
        foglia("CausalePagamento", QStringLiteral("A"));
        chiudi();
    }
    if (cassa) {
        apri("DatiCassaPrevidenziale");
        foglia("TipoCassa", codice_presente(campo(az, "fp_tipo_cassa"),
                                            QStringLiteral("il tipo di cassa previdenziale dell'azienda")));
        foglia("AlCassa", aliquota(numero(az, "fp_al_cassa")));
        foglia("ImportoContributoCassa", importo(importo_professionale("fp_contributo_cassa")));
        foglia("ImponibileCassa", importo(importo_professionale("compenso_netto")));
        foglia("AliquotaIVA", aliquota(numero(az, "fp_aliquota_iva_cassa")));
        if (Currency::daDouble(numero(az, "fp_aliquota_iva_cassa")).arrotondato(2).isZero())
            foglia("Natura", codice_presente(campo(az, "natura_esenzione_cassa"),
                                             QStringLiteral("la natura di esenzione della cassa previdenziale")));
        chiudi();
    }
    foglia("ImportoTotaleDocumento", importo(positivo(totali.totale)));
    if (!ritenuta)
        foglia_se("Causale", testo_xml(campo(doc, "causale"), 200));
    chiudi();

    const QString ordine = testo_xml(campo(doc, "numero_ordine"), 20, Alfabeto::Base);
    if (!ordine.isEmpty()) {
        apri("DatiOrdineAcquisto");
        foglia("IdDocumento", ordine);
        foglia_se("CodiceCUP", testo_xml(codice(campo(doc, "cup")), 15, Alfabeto::Base));
        foglia_se("CodiceCIG", testo_xml(codice(campo(doc, "cig")), 15, Alfabeto::Base));
        chiudi();
    }

    const QString vettore = testo_xml(campo(doc, "vettore"), 80);
    const QString pi_vettore = codice(campo(doc, "partita_iva_vettore"));
    if (numero(doc, "tipologia_fattura") == 1 && !vettore.isEmpty() && !pi_vettore.isEmpty()) {
        if (!conforme(pi_vettore, "[A-Z0-9]{1,28}"))
            non_valido(QStringLiteral("la partita IVA del vettore"), campo(doc, "partita_iva_vettore"));
        apri("DatiTrasporto");
        apri("DatiAnagraficiVettore");
        apri("IdFiscaleIVA");
        foglia("IdPaese", QStringLiteral("IT"));
        foglia("IdCodice", pi_vettore);
        chiudi();
        apri("Anagrafica");
        foglia("Denominazione", vettore);
        chiudi();
        chiudi();
        chiudi();
    }
    chiudi();
}

void Composizione::scrivi_beni_servizi()
{
    apri("DatiBeniServizi");
    if (righe.isEmpty())
        interrompi(QStringLiteral("Errore: il documento non ha righe."));
    // A discount as a percentage, a negative one as a surcharge.
    auto sconto = [this](double percentuale) {
        if (Currency::daDouble(percentuale).arrotondato(2).isZero())
            return;
        apri("ScontoMaggiorazione");
        foglia("Tipo", percentuale > 0 ? QStringLiteral("SC") : QStringLiteral("MG"));
        foglia("Percentuale", aliquota(std::abs(percentuale)));
        chiudi();
    };
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const Riga &r = righe[i];
        apri("DettaglioLinee");
        foglia("NumeroLinea", QString::number(i + 1));
        const QString descrizione =
            r.articolo ? testo_xml(r.marca + QStringLiteral(" - ") + r.modello, 1000) : QString();
        if (descrizione.isEmpty())
            manca(QStringLiteral("la descrizione della riga %1 (articolo non trovato)").arg(i + 1));
        foglia("Descrizione", descrizione);
        // The schema takes no negative quantity: a returned quantity is written as a negative price.
        const bool reso = r.quantita < 0;
        foglia("Quantita", decimale(Currency::daDouble(reso ? -r.quantita : r.quantita)));
        foglia("PrezzoUnitario", decimale(Currency::daDouble(reso ? -r.prezzo : r.prezzo)));
        sconto(r.sconto);
        sconto(sconto_ulteriore);
        // The line's net amount of the totals engine, less the further discount.
        const auto netto = documenti::netto_riga(r.quantita, r.prezzo, r.sconto);
        const auto totale = netto ? netto->percentuale(100 - sconto_ulteriore, Arrotondamento::MetaPari) : std::nullopt;
        if (!totale)
            non_valido(QStringLiteral("l'importo della riga %1").arg(i + 1), QString::number(r.prezzo));
        foglia("PrezzoTotale", decimale(*totale));
        foglia("AliquotaIVA", aliquota(r.aliquota));
        if (ritenuta)
            foglia("Ritenuta", QStringLiteral("SI"));
        if (Currency::daDouble(r.aliquota).arrotondato(2).isZero())
            foglia("Natura", natura_iva);
        chiudi();
    }
    const QString esigibilita = codice(campo(doc, "esigibilita_iva"));
    for (const documenti::RiepilogoAliquota &g : totali.riepilogo) {
        const Currency a = Currency::daDouble(g.aliquota).arrotondato(2, Arrotondamento::MetaLontanoDaZero);
        // A rate 0 names its exemption: the lines' one, or the contribution's when it stands alone.
        QString natura;
        if (a.isZero())
            natura = g.imponibile_righe.isZero() && g.con_cassa
                         ? codice_presente(campo(az, "natura_esenzione_cassa"),
                                           QStringLiteral("la natura di esenzione della cassa previdenziale"))
                         : natura_iva;
        apri("DatiRiepilogo");
        foglia("AliquotaIVA", a.testoPunto(2));
        foglia_se("Natura", natura);
        foglia("ImponibileImporto", importo(positivo(g.imponibile)));
        foglia("Imposta", importo(positivo(g.imposta)));
        foglia_se("EsigibilitaIVA", esigibilita);
        chiudi();
    }
    chiudi();
}

void Composizione::scrivi_pagamento()
{
    const QString id_fattura = campo(doc, "id_fattura");
    const QSqlRecord modalita =
        prima_riga(QStringLiteral("select m.codice from fatture_uscita f, modalita_pagamenti m "
                                  "where m.id_modalita = f.id_modalita_pagamento and f.id_fattura = ?"),
                   {id_fattura});
    if (modalita.isEmpty())
        interrompi(QStringLiteral("necessario tipo pagamento"), true);
    const QSqlRecord condizione =
        prima_riga(QStringLiteral("select c.codice from fatture_uscita f, condizioni_pagamento c "
                                  "where f.id_condizione_pagamento = c.id_condizione and f.id_fattura = ?"),
                   {id_fattura});
    if (condizione.isEmpty())
        interrompi(QStringLiteral("necessario modalita pagamento"), true);

    const QString codice_condizione =
        codice_presente(campo(condizione, "codice"), QStringLiteral("il codice della condizione di pagamento"));
    const QString codice_modalita =
        codice_presente(campo(modalita, "codice"), QStringLiteral("il codice della modalità di pagamento"));

    const Currency da_pagare = positivo(totali.da_pagare);

    apri("DatiPagamento");
    foglia("CondizioniPagamento", codice_condizione);
    apri("DettaglioPagamento");
    foglia("ModalitaPagamento", codice_modalita);
    foglia_se("DataScadenzaPagamento", data_xml(campo(doc, "scadenza_fattura")));
    foglia("ImportoPagamento", importo(da_pagare));
    if (codice_modalita == QLatin1String("MP05"))
        foglia_se("IBAN", codice_facoltativo(campo(doc, "abi_cab_cc"), "[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}",
                                             QStringLiteral("l'IBAN del documento")));
    chiudi();
    chiudi();
}

QByteArray Composizione::componi()
{
    leggi_e_controlla();
    leggi_righe();
    leggi_totali();

    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeNamespace(NS_FIRMA, QStringLiteral("ds"));
    w.writeNamespace(NS_FATTURA, QStringLiteral("p"));
    w.writeNamespace(NS_ISTANZA, QStringLiteral("xsi"));
    w.writeStartElement(NS_FATTURA, QStringLiteral("FatturaElettronica"));
    w.writeAttribute(QStringLiteral("versione"), QStringLiteral("FPA12"));
    w.writeAttribute(NS_ISTANZA, QStringLiteral("schemaLocation"), POSIZIONE_SCHEMA);
    scrivi_intestazione();
    apri("FatturaElettronicaBody");
    scrivi_dati_generali();
    scrivi_beni_servizi();
    scrivi_pagamento();
    chiudi();
    w.writeEndDocument();

    // The file's name: letters and digits of the VAT number only, whatever was typed; the last
    // digit of the year is the fourth of the year-month-day date.
    QString pi_nome;
    for (QChar c : campo(az, "pi"))
        if (c.unicode() < 0x80 && c.isLetterOrNumber())
            pi_nome += c;
    nome = QStringLiteral("IT") + pi_nome + QLatin1Char('_') + data.at(3) + numero_documento + QStringLiteral(".xml");

    // Lines end with CR LF, and the file with one more.
    testo.replace("\n", "\r\n");
    if (!testo.endsWith("\r\n"))
        testo += "\r\n";
    return testo + "\r\n";
}

} // namespace

DocumentoFatturaPA componi_fattura_pa(qint64 id_numero)
{
    DocumentoFatturaPA f;
    try {
        Composizione c(id_numero);
        f.xml = c.componi();
        f.nome_file = c.nome_file();
    } catch (const Interruzione &i) {
        f.messaggio = i.messaggio;
        f.messaggio_programma = i.programma;
    } catch (const app::ImportoFuoriLimiti &) {
        f.messaggio = QStringLiteral("Errore: gli importi del documento sono fuori dai limiti ammessi.");
    }
    return f;
}

} // namespace fatturapa
