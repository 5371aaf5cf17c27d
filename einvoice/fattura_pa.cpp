#include "einvoice/fattura_pa.h"

#include "app/currency.h"
#include "app/italiano.h"
#include "db/query.h"
#include "db/transazione.h"
#include "documents/documento.h"
#include "documents/numerazione.h"
#include "documents/totali.h"
#include "platform/orologio.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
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

// The first row of a query, or an empty row: a missing row reads as empty values.
dati::Riga prima_riga(const QString &sql, const QVariantList &valori)
{
    // A reading that stops on an error throws (dati::ErroreLettura): a file is never made of part
    // of a document.
    dati::Istruzione q = esegui(sql, valori);
    return q.next() ? q.riga().copia() : dati::Riga();
}

// True when the query has a row.
bool trovata(const QString &sql, const QVariantList &valori)
{
    return !prima_riga(sql, valori).vuota();
}

QString campo(const dati::Riga &r, const char *nome)
{
    return testo(r.value(QLatin1String(nome)));
}
double numero(const dati::Riga &r, const char *nome)
{
    return r.value(QLatin1String(nome)).toDouble();
}

// ---- keeping values within the schema ----

// The character set of the schema's texts: basic Latin and Latin-1.
bool ammesso(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
}

// What stands for a character the schema does not allow: the usual typographic signs become
// their plain forms, a letter with marks its base letter; anything else is left out.
QString sostituto(QChar c)
{
    switch (c.unicode()) {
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
    if (!scomposto.isEmpty() && ammesso(scomposto.at(0)))
        return scomposto.left(1);
    return {};
}

// A text cut to the schema's length and kept within its character set; control characters
// (line breaks of a multi-line box) become blanks.
QString testo_xml(const QString &valore, int lunghezza)
{
    QString r;
    for (QChar c : valore.normalized(QString::NormalizationForm_C)) {
        if (c.unicode() < 0x20)
            r += QLatin1Char(' ');
        else if (ammesso(c))
            r += c;
        else
            r += sostituto(c);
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

// ---- the codes the schema lists ----

// "MP01", "MP02", ... "MP23".
QStringList serie(const char *prefisso, int da, int a)
{
    QStringList r;
    for (int i = da; i <= a; ++i)
        r << QLatin1String(prefisso) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return r;
}

const QStringList &tipi_documento()
{
    static const QStringList t = serie("TD", 1, 6) + serie("TD", 16, 28);
    return t;
}
const QStringList &regimi_fiscali()
{
    static const QStringList r = serie("RF", 1, 2) + serie("RF", 4, 19);
    return r;
}
const QStringList &nature()
{
    static const QStringList n{"N1",   "N2",   "N2.1", "N2.2", "N3",   "N3.1", "N3.2", "N3.3",
                               "N3.4", "N3.5", "N3.6", "N4",   "N5",   "N6",   "N6.1", "N6.2",
                               "N6.3", "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"};
    return n;
}

// A mandatory code that must be one of the schema's list.
QString codice_elencato(const QString &valore, const QStringList &elenco, const QString &dato)
{
    const QString c = codice(valore);
    if (c.isEmpty())
        manca(dato);
    if (!elenco.contains(c))
        non_valido(dato, valore);
    return c;
}

// An Italian tax code: a person's 16 characters, or the 11 digits of a firm or an office.
bool codice_fiscale_italiano(const QString &c)
{
    return conforme(c, "[A-Z]{6}[0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{2}[A-Z][0-9LMNPQRSTUV]{3}[A-Z]") ||
           conforme(c, "[0-9]{11}");
}

// An Italian VAT number as the file writes it: 11 digits, an "IT" typed in front dropped.
QString partita_iva_italiana(const QString &valore)
{
    QString c = codice(valore);
    if (c.startsWith(QLatin1String("IT")))
        c.remove(0, 2);
    return c;
}

// ---- number and date forms ----

QString importo(Currency c)
{
    return c.arrotondato(2, Arrotondamento::MetaLontanoDaZero).testoPunto(2);
}
// A rate or a percentage as the file holds it: two decimals.
Currency aliquota_2(double valore)
{
    return Currency::daDouble(valore, Arrotondamento::MetaPari).arrotondato(2, Arrotondamento::MetaLontanoDaZero);
}
QString aliquota(double valore)
{
    return aliquota_2(valore).testoPunto(2);
}
// A VAT rate the file can carry: a percent from 0 to 100 with at most two decimals (more would
// be written as another rate), and never a fraction typed for a percent (0,22 for 22), which
// the exchange system refuses. `dato` names the rate in the message that stops the building.
void controlla_aliquota(double valore, const QString &dato)
{
    const Currency a = aliquota_2(valore);
    if (a > Currency() && a < Currency::daDb(10000))
        interrompi(QStringLiteral("Errore: %1 è %2, tra 0 e 1: un'aliquota si scrive in percentuale (22 per il "
                                  "22%, non 0,22).")
                       .arg(dato, numero_testo(valore)));
    if (a < Currency() || a > Currency::daDb(100 * 10000) ||
        std::abs(valore - a.toDouble()) > 1e-9 * std::max(1.0, std::abs(valore)))
        non_valido(dato, QString::number(valore));
}

// Drops the zeros after the second decimal.
QString senza_zeri(QString s)
{
    while (s.endsWith(QLatin1Char('0')) && s.indexOf(QLatin1Char('.')) < s.size() - 3)
        s.chop(1);
    return s;
}

// An amount of the engine with up to four decimals (at least two).
QString decimale(Currency c)
{
    return senza_zeri(c.testoPunto(4));
}

// A stored quantity or price with up to eight decimals (at least two), as the schema allows:
// a price of 0,123456 is written whole, so the line's total recomputes from what is written.
QString decimale8(double valore)
{
    QString s = QString::number(valore, 'f', 8);
    if (s.startsWith(QLatin1Char('-')) && !conforme(s, "-[0.]*[1-9].*"))
        s.remove(0, 1);
    return senza_zeri(s);
}

// A stored date (ISO, or day/month/year as typed); invalid when it is none.
QDate data_memorizzata(const QString &valore)
{
    const QDate d = QDate::fromString(valore.trimmed(), Qt::ISODate);
    return d.isValid() ? d : leggi_data(valore).value_or(QDate());
}

// A stored date as year-month-day; empty when it is none.
QString data_xml(const QString &valore)
{
    const QDate d = data_memorizzata(valore);
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// ---- the file name's progressive ----

const char *const PROGRESSIVO_ALFABETO = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char *const PROGRESSIVO_ASSEGNATO = "[A-Z][0-9A-Z][0-9A-Z][0-9A-Z][0-9A-Z]";

// The progressive after `p` among those that begin with a letter ("A0000", "A0001", ...
// "A000Z", "A0010", ... "ZZZZZ"); empty after the last. Those made of digits alone are the
// year-and-number names, so the two kinds never meet.
QString successivo(QString p)
{
    const QString alfabeto = QLatin1String(PROGRESSIVO_ALFABETO);
    for (qsizetype i = p.size() - 1; i >= 0; --i) {
        const qsizetype k = alfabeto.indexOf(p.at(i));
        if (k + 1 < alfabeto.size() && !(i == 0 && k + 1 < 10)) {
            p[i] = alfabeto.at(k + 1);
            return p;
        }
        p[i] = i == 0 ? QLatin1Char('A') : QLatin1Char('0');
        if (i == 0)
            return {};
    }
    return {};
}

// ---- the document ----

struct Riga
{
    bool articolo = false;
    QString marca, modello;
    double quantita = 0, prezzo = 0, sconto = 0, aliquota = 0;
};

// A summary entry as written: one per rate and nature.
struct Riepilogo
{
    Currency aliquota; // two decimals
    QString natura;
    Currency imponibile, imposta;
};

class Composizione
{
public:
    explicit Composizione(qint64 id_numero)
        : id_numero(id_numero)
    {}

    QByteArray componi();
    QString nome_file() const { return nome; }
    QString progressivo() const { return progressivo_scelto; }

private:
    void leggi_e_controlla();
    void leggi_destinatario();
    void leggi_righe();
    void leggi_totali();
    void scegli_nome();
    void scrivi_intestazione();
    void scrivi_sede(const QString &indirizzo, const QString &cap, const QString &comune, const QString &provincia,
                     const QString &di_chi, const QString &paese_estero = QString());
    void scrivi_dati_generali();
    void scrivi_beni_servizi();
    void scrivi_pagamento();
    void controlla_riepiloghi(const QHash<QPair<qint64, QString>, Currency> &scritto) const;
    QString natura_ammessa(const char *colonna, const QString &dato) const;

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
    dati::Riga az, doc, tipo;
    bool ritenuta = false;
    int segno = 1;
    double sconto_ulteriore = 0;
    QDate data_documento;
    QList<Riga> righe;
    std::optional<documenti::Documento> documento;
    documenti::OrdineFatturaPA ordine;
    documenti::Totali totali;
    // The fund's and the withholding's rates and kinds: a professional's document's own, as saved
    // with it; the company's for any other document. `di_chi` names whose they are.
    documenti::Cassa aliquote;
    QString di_chi;
    QList<Riepilogo> riepiloghi;
    bool contributo = false; // the document carries a fund contribution
    QString natura_iva, natura_cassa, esigibilita, data, numero_documento, pi_prestatore;
    // The recipient: abroad or not, its country, its tax identifiers and its office code.
    bool estero = false;
    QString paese, id_fiscale_destinatario, codice_fiscale_destinatario, codice_destinatario, formato;
    QString nome, progressivo_scelto;
    QByteArray testo;
    QXmlStreamWriter w{&testo};
};

void Composizione::leggi_e_controlla()
{
    az = prima_riga(
        QStringLiteral("select a.codice_fiscale_utilizzatore, a.pi, a.codfis, a.nome, a.cognome, a.ragione_sociale, "
                       "a.regime_fiscale, a.indirizzo, c.capcomune, c.nomcomune, c.provcomune, "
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
                       "partita_iva_dest, ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, "
                       "provincia_dest, nazione_dest, causale, vettore, "
                       "partita_iva_vettore, scadenza_fattura, art17, esigibilita_iva, abi_cab_cc, "
                       "fp_importo_ritenuta from fatture_uscita where id_numero = ?"),
        {id_numero});
    controlla(campo(doc, "codice_destinatario").isEmpty(), "Codice Ufficio destinatario NON impostato");
    controlla(campo(doc, "cf_dest").isEmpty(), "Codice Fiscale del destinatario NON impostato");
    // The stored document as its editor holds it: its kind, codes and figures.
    QString errore;
    documento = documenti::leggi_documento(documenti::Archivio::Uscita, campo(doc, "id_fattura"), &errore);
    if (!documento)
        interrompi(errore);
    // Whatever the kind: the file carries a CUP or a CIG only with an order number.
    controlla(documenti::manca_numero_ordine(*documento, documenti::RichiestaOrdine::FatturaElettronica),
              "Se metti il CUP oppure il CIG devi mettere anche un numero di Ordine");
    // The codes go as typed or the file is not made: the public body matches its order by them.
    ordine = documenti::ordine_fattura_pa(*documento);
    if (!ordine.errore.isEmpty())
        interrompi(ordine.errore);

    tipo = prima_riga(QStringLiteral("select codice_pa, soggetto_ritenuta, segno "
                                     "from v_tipologie_documenti where tipo = ?"),
                      {doc.value(QStringLiteral("tipologia_fattura"))});
    controlla(campo(tipo, "codice_pa").isEmpty(),
              "Per questo tipo di documento non può essere emessa Fattura Elettronica");

    ritenuta = numero(tipo, "soggetto_ritenuta") != 0;
    // The sign as every reader takes it (1 or -1), the one the document's figures were made with.
    segno = tipo.value(QStringLiteral("segno")).toInt();
    // The further discount as the document's totals took it (a business document's only).
    if (documento->sconto_ulteriore)
        sconto_ulteriore = documenti::sconto_ulteriore_effettivo(documento->sconto_ulteriore->valore.value_or(0));

    // The exchange system refuses an invoice dated after the day it receives it.
    if (campo(doc, "data").trimmed().isEmpty())
        manca(QStringLiteral("la data del documento"));
    data_documento = data_memorizzata(campo(doc, "data"));
    if (!data_documento.isValid())
        non_valido(QStringLiteral("la data del documento"), campo(doc, "data"));
    if (data_documento > piattaforma::oggi())
        interrompi(QStringLiteral("Errore: la data del documento (%1) è successiva a oggi: il Sistema di "
                                  "Interscambio non accetta fatture con una data futura.")
                       .arg(data_testo(data_documento)));
    data = data_documento.toString(QStringLiteral("yyyy-MM-dd"));

    // Split payment ("S") is what the document's stored amount due was made with: the two agree.
    const QString e = campo(doc, "esigibilita_iva");
    if (!e.trimmed().isEmpty()) {
        const auto valida = documenti::leggi_esigibilita(e);
        if (!valida)
            non_valido(QStringLiteral("l'esigibilità IVA del documento"), e);
        esigibilita = documenti::codice_esigibilita(*valida);
    }
    if ((esigibilita == QLatin1String("S")) != (numero(doc, "art17") != 0))
        interrompi(QStringLiteral("Errore: l'esigibilità IVA del documento (%1) non concorda con la scissione dei "
                                  "pagamenti con cui è stato salvato: aprire il documento e salvarlo di nuovo.")
                       .arg(esigibilita.isEmpty() ? QStringLiteral("vuota") : esigibilita));
}

// A party abroad is written with its own country and the office code of every party abroad; an
// Italian one with its VAT number whenever it has one and its tax code when it is an Italian one.
void Composizione::leggi_destinatario()
{
    const QString nazione = codice(campo(doc, "nazione_dest"));
    estero = codice(campo(doc, "citta_dest")) == QLatin1String("ESTERO") ||
             codice(campo(doc, "provincia_dest")) == QLatin1String("EE") ||
             (!nazione.isEmpty() && nazione != QLatin1String("IT") && nazione != QLatin1String("ITALIA"));
    const QString pi = codice(campo(doc, "partita_iva_dest"));
    if (estero) {
        // The country is the prefix of the VAT number as the EU writes it (Greece's EL is GR), or
        // the town's country given as its two letters.
        QString id = pi;
        if (conforme(pi.left(2), "[A-Z]{2}") && pi.size() > 2) {
            paese = pi.left(2);
            id = pi.mid(2);
        } else if (conforme(nazione, "[A-Z]{2}")) {
            paese = nazione;
        }
        if (paese == QLatin1String("EL"))
            paese = QStringLiteral("GR");
        if (paese.isEmpty() || paese == QLatin1String("IT"))
            interrompi(QStringLiteral("Errore: manca il paese del destinatario estero: scrivere la partita IVA del "
                                      "cliente con la sigla del suo paese davanti (per esempio DE123456789)."));
        if (id.isEmpty())
            manca(QStringLiteral("la partita IVA del destinatario estero"));
        if (!conforme(id, "[A-Z0-9]{1,28}"))
            non_valido(QStringLiteral("la partita IVA del destinatario"), campo(doc, "partita_iva_dest"));
        id_fiscale_destinatario = id;
        codice_destinatario = QStringLiteral("XXXXXXX");
    } else {
        paese = QStringLiteral("IT");
        if (!pi.isEmpty()) {
            id_fiscale_destinatario = partita_iva_italiana(pi);
            if (!conforme(id_fiscale_destinatario, "[0-9]{11}"))
                non_valido(QStringLiteral("la partita IVA del destinatario"), campo(doc, "partita_iva_dest"));
        }
        codice_destinatario = codice_richiesto(campo(doc, "codice_destinatario"), "[A-Z0-9]{6,7}",
                                               QStringLiteral("il codice ufficio del destinatario"));
        if (codice_destinatario == QLatin1String("XXXXXXX"))
            interrompi(QStringLiteral("Errore: il codice destinatario XXXXXXX è riservato ai destinatari esteri: "
                                      "indicare il codice ufficio del cliente, oppure 0000000."));
    }
    // Abroad the VAT number identifies the party: a foreign number that looks like an Italian tax
    // code would be looked up in the Italian registry.
    const QString cf = codice(campo(doc, "cf_dest"));
    if (!estero && codice_fiscale_italiano(cf))
        codice_fiscale_destinatario = cf;
    if (id_fiscale_destinatario.isEmpty() && codice_fiscale_destinatario.isEmpty())
        non_valido(QStringLiteral("il codice fiscale del destinatario"), campo(doc, "cf_dest"));
    // Six characters name a public office; seven a private recipient.
    formato = codice_destinatario.size() == 6 ? QStringLiteral("FPA12") : QStringLiteral("FPR12");
}

void Composizione::leggi_righe()
{
    // A line whose article is gone is still read: it counts in the totals, so it must be written.
    dati::Istruzione q =
        esegui(QStringLiteral("select a.id_articolo as trovato, a.marca, a.modello, e.quantita, e.prezzo_unitario, "
                              "e.sconto, e.aliquota_iva from elementi_fatturati e "
                              "left join articoli a on a.id_articolo = e.id_articolo "
                              "where e.id_fattura = ? order by e.id_elemento_fatturato"),
               {campo(doc, "id_fattura")});
    while (q.next()) {
        const dati::Riga &r = q.riga();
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

// The nature of an exemption the document carries: one of the schema's codes, and for a document
// dated from 2021 none of the generic N2, N3 and N6, which the exchange system no longer takes.
QString Composizione::natura_ammessa(const char *colonna, const QString &dato) const
{
    const QString n = codice_elencato(campo(az, colonna), nature(), dato);
    if (data_documento.year() >= 2021 &&
        (n == QLatin1String("N2") || n == QLatin1String("N3") || n == QLatin1String("N6"))) {
        QStringList sotto;
        for (const QString &s : nature())
            if (s.startsWith(n + QLatin1Char('.')))
                sotto << s;
        interrompi(QStringLiteral("Errore: %1 è %2, un codice generico che il Sistema di Interscambio non accetta "
                                  "più per i documenti dal 2021: impostare in azienda.%3 uno dei suoi sotto-codici "
                                  "(%4).")
                       .arg(dato, n, QLatin1String(colonna), sotto.join(QStringLiteral(", "))));
    }
    return n;
}

// The document's figures are those of the document read back, as its editor computes them: its
// summary per rate adds up to the stored taxable amount and VAT to the cent.
void Composizione::leggi_totali()
{
    bool esente = false;
    for (qsizetype i = 0; i < righe.size(); ++i) {
        controlla_aliquota(righe[i].aliquota, QStringLiteral("l'aliquota IVA della riga %1").arg(i + 1));
        esente = esente || aliquota_2(righe[i].aliquota).isZero();
    }
    if (esente)
        natura_iva = natura_ammessa("natura_esenzione_iva", QStringLiteral("la natura di esenzione IVA dell'azienda"));

    if (!documento->totali)
        interrompi(!documento->errore_totali.isEmpty()
                       ? documento->errore_totali
                       : QStringLiteral("Errore: Selezionare la tipologia del documento."));
    totali = *documento->totali;
    // The file states the rates the document's figures were computed with, never others.
    if (documento->aliquote_sconosciute)
        interrompi(QStringLiteral(
            "Errore: le aliquote della cassa previdenziale e della ritenuta dell'azienda sono cambiate dopo il "
            "salvataggio del documento, e quelle con cui è stato calcolato non si ricavano dai suoi importi: la "
            "fattura elettronica non è stata creata."));
    if (documento->cassa) {
        aliquote = *documento->cassa;
        di_chi = QStringLiteral("del documento");
    } else {
        aliquote = documenti::cassa_azienda();
        di_chi = QStringLiteral("dell'azienda");
    }

    // A fund contribution is written when there is one; with none, neither its block nor a
    // summary of its rate alone.
    contributo = !totali.contributo_cassa.isZero();
    if (contributo)
        controlla_aliquota(aliquote.aliquota_iva_cassa,
                           QStringLiteral("l'aliquota IVA della cassa previdenziale ") + di_chi);
    const bool cassa_esente = aliquota_2(aliquote.aliquota_iva_cassa).isZero();
    if (contributo && cassa_esente)
        natura_cassa = natura_ammessa("natura_esenzione_cassa",
                                      QStringLiteral("la natura di esenzione della cassa previdenziale"));

    // One summary per rate and nature: at rate 0 the lines' exemption and the contribution's are
    // two entries when their natures differ, the contribution's amount in its own.
    for (const documenti::RiepilogoAliquota &g : totali.riepilogo) {
        const Currency a = aliquota_2(g.aliquota);
        const bool di_righe =
            std::any_of(righe.cbegin(), righe.cend(), [&a](const Riga &r) { return aliquota_2(r.aliquota) == a; });
        const bool di_cassa = g.con_cassa && contributo;
        if (!di_righe && !di_cassa && g.imponibile.isZero() && g.imposta.isZero())
            continue;
        const Currency imponibile = positivo(g.imponibile), imposta = positivo(g.imposta);
        if (!a.isZero()) {
            riepiloghi << Riepilogo{a, QString(), imponibile, imposta};
        } else if (di_righe && di_cassa && natura_iva != natura_cassa) {
            const Currency quota_cassa = positivo(totali.contributo_cassa);
            riepiloghi << Riepilogo{a, natura_iva, imponibile - quota_cassa, imposta}
                       << Riepilogo{a, natura_cassa, quota_cassa, Currency()};
        } else {
            riepiloghi << Riepilogo{a, di_righe ? natura_iva : natura_cassa, imponibile, imposta};
        }
    }
}

// The file's name: "IT", the company's VAT number, "_" and a progressive of at most five
// characters that no other document has had. The year's last digit and the number when that fits
// and is free; otherwise the one this document was given before, or the next unused.
void Composizione::scegli_nome()
{
    const QString testa = QStringLiteral("IT") + pi_prestatore + QLatin1Char('_');
    const auto libero = [&](const QString &p) {
        return !trovata(QStringLiteral("select 1 from fatture_pa_progressivi where progressivo = ? and id_numero <> ?"),
                        {p, id_numero}) &&
               !trovata(QStringLiteral("select 1 from fatture_uscita where nome_file = ? and id_numero <> ?"),
                        {testa + p + QStringLiteral(".xml"), id_numero});
    };
    QString p = data.at(3) + numero_documento;
    if (!conforme(p, "[0-9]{1,5}") || !libero(p)) {
        const dati::Riga proprio =
            prima_riga(QStringLiteral("select progressivo from fatture_pa_progressivi where id_numero = ? "
                                      "and progressivo glob '%1' order by progressivo desc")
                           .arg(QLatin1String(PROGRESSIVO_ASSEGNATO)),
                       {id_numero});
        if (!proprio.vuota()) {
            p = proprio.value(0).toString();
        } else {
            const QString ultimo =
                dati::testo(prima_riga(QStringLiteral("select max(progressivo) from fatture_pa_progressivi "
                                                      "where progressivo glob '%1'")
                                           .arg(QLatin1String(PROGRESSIVO_ASSEGNATO)),
                                       {})
                                .value(0));
            p = ultimo.isEmpty() ? QStringLiteral("A0000") : successivo(ultimo);
            while (!p.isEmpty() && !libero(p))
                p = successivo(p);
            if (p.isEmpty())
                interrompi(QStringLiteral("Errore: non restano progressivi liberi per il nome del file."));
        }
    }
    progressivo_scelto = p;
    nome = testa + p + QStringLiteral(".xml");
}

// The seat of a party (`di_chi`: "del prestatore", "del destinatario"); the province may be left
// out. Abroad (`paese_estero` given): that country, a postal code of five digits as it is (the
// schema takes no other form, so any other is "00000"), and no Italian province.
void Composizione::scrivi_sede(const QString &indirizzo, const QString &cap, const QString &comune,
                               const QString &provincia, const QString &di_chi, const QString &paese_estero)
{
    const bool all_estero = !paese_estero.isEmpty();
    apri("Sede");
    foglia("Indirizzo", testo_richiesto(indirizzo, 60, QStringLiteral("l'indirizzo ") + di_chi));
    if (all_estero)
        foglia("CAP", conforme(codice(cap), "[0-9]{5}") ? codice(cap) : QStringLiteral("00000"));
    else
        foglia("CAP", codice_richiesto(cap, "[0-9]{5}", QStringLiteral("il CAP ") + di_chi));
    foglia("Comune", testo_richiesto(comune, 60, QStringLiteral("la città ") + di_chi));
    if (!all_estero)
        foglia_se("Provincia", codice_facoltativo(provincia, "[A-Z]{2}", QStringLiteral("la provincia ") + di_chi));
    foglia("Nazione", all_estero ? paese_estero : QStringLiteral("IT"));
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
    foglia("FormatoTrasmissione", formato);
    foglia("CodiceDestinatario", codice_destinatario);
    chiudi();

    apri("CedentePrestatore");
    apri("DatiAnagrafici");
    apri("IdFiscaleIVA");
    foglia("IdPaese", QStringLiteral("IT"));
    foglia("IdCodice", pi_prestatore);
    chiudi();
    const QString codfis = codice(campo(az, "codfis"));
    if (codfis.size() == 16 && codice_fiscale_italiano(codfis))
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
    foglia("RegimeFiscale", codice_elencato(campo(az, "regime_fiscale"), regimi_fiscali(),
                                            QStringLiteral("il regime fiscale dell'azienda")));
    chiudi();
    scrivi_sede(campo(az, "indirizzo"), campo(az, "capcomune"), campo(az, "nomcomune"), campo(az, "provcomune"),
                QStringLiteral("del prestatore"));
    chiudi();

    apri("CessionarioCommittente");
    apri("DatiAnagrafici");
    if (!id_fiscale_destinatario.isEmpty()) {
        apri("IdFiscaleIVA");
        foglia("IdPaese", paese);
        foglia("IdCodice", id_fiscale_destinatario);
        chiudi();
    }
    foglia_se("CodiceFiscale", codice_fiscale_destinatario);
    apri("Anagrafica");
    foglia("Denominazione", testo_richiesto(campo(doc, "ragione_sociale_dest"), 80,
                                            QStringLiteral("la ragione sociale del destinatario")));
    chiudi();
    chiudi();
    scrivi_sede(campo(doc, "indirizzo_dest"), campo(doc, "cap_dest"), campo(doc, "citta_dest"),
                campo(doc, "provincia_dest"), QStringLiteral("del destinatario"), estero ? paese : QString());
    chiudi();

    chiudi();
}

void Composizione::scrivi_dati_generali()
{
    apri("DatiGenerali");
    apri("DatiGeneraliDocumento");
    foglia("TipoDocumento", codice_elencato(campo(tipo, "codice_pa"), tipi_documento(),
                                            QStringLiteral("il codice FatturaPA del tipo di documento")));
    foglia("Divisa", QStringLiteral("EUR"));
    foglia("Data", data);
    foglia("Numero", numero_documento);
    if (ritenuta) {
        apri("DatiRitenuta");
        foglia("TipoRitenuta", codice_elencato(aliquote.tipo_ritenuta, serie("RT", 1, 6),
                                               QStringLiteral("il tipo di ritenuta ") + di_chi));
        foglia("ImportoRitenuta", importo(positivo(totali.ritenuta)));
        foglia("AliquotaRitenuta", aliquota(aliquote.aliquota_ritenuta));
        foglia("CausalePagamento", QStringLiteral("A"));
        chiudi();
    }
    if (contributo) {
        apri("DatiCassaPrevidenziale");
        foglia("TipoCassa", codice_elencato(aliquote.tipo_cassa, serie("TC", 1, 22),
                                            QStringLiteral("il tipo di cassa previdenziale ") + di_chi));
        foglia("AlCassa", aliquota(aliquote.percentuale_cassa));
        foglia("ImportoContributoCassa", importo(positivo(totali.contributo_cassa)));
        foglia("ImponibileCassa", importo(positivo(totali.compenso)));
        foglia("AliquotaIVA", aliquota(aliquote.aliquota_iva_cassa));
        foglia_se("Natura", natura_cassa);
        chiudi();
    }
    foglia("ImportoTotaleDocumento", importo(positivo(totali.totale)));
    if (!ritenuta)
        foglia_se("Causale", testo_xml(campo(doc, "causale"), 200));
    chiudi();

    if (!ordine.numero.isEmpty()) {
        apri("DatiOrdineAcquisto");
        foglia("IdDocumento", ordine.numero);
        foglia_se("CodiceCUP", ordine.cup);
        foglia_se("CodiceCIG", ordine.cig);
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
    // What the lines and the contribution written add up to, per rate and nature: the summaries
    // must state it.
    QHash<QPair<qint64, QString>, Currency> scritto;
    if (contributo)
        scritto[{aliquota_2(aliquote.aliquota_iva_cassa).db(), natura_cassa}] += positivo(totali.contributo_cassa);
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
        const QString quantita = decimale8(reso ? -r.quantita : r.quantita);
        const QString prezzo = decimale8(reso ? -r.prezzo : r.prezzo);
        foglia("Quantita", quantita);
        foglia("PrezzoUnitario", prezzo);

        // The exchange system takes each discount off the unit price in turn and multiplies by the
        // quantity; the file follows the same road. A percentage two decimals hold is written as
        // it is, any other as the amount it takes off the unit price (a negative one, a surcharge).
        double unitario = prezzo.toDouble();
        const auto sconto = [&](double percentuale) {
            if (percentuale == 0)
                return;
            // Hundredths of a percent: a whole number of them within a millionth is two decimals.
            const double centesimi = percentuale * 100;
            const std::optional<qint64> interi = app::intero_esatto(centesimi, Arrotondamento::MetaLontanoDaZero);
            apri("ScontoMaggiorazione");
            if (std::abs(percentuale) <= 100 && interi && std::abs(centesimi - static_cast<double>(*interi)) < 1e-6) {
                const QString p = aliquota(std::abs(percentuale));
                foglia("Tipo", percentuale > 0 ? QStringLiteral("SC") : QStringLiteral("MG"));
                foglia("Percentuale", p);
                unitario -= unitario * (percentuale > 0 ? 1 : -1) * p.toDouble() / 100;
            } else {
                const double variazione = -unitario * percentuale / 100;
                const QString importo_unitario = decimale8(std::abs(variazione));
                foglia("Tipo", variazione < 0 ? QStringLiteral("SC") : QStringLiteral("MG"));
                foglia("Importo", importo_unitario);
                unitario += (variazione < 0 ? -1 : 1) * importo_unitario.toDouble();
            }
            chiudi();
        };
        sconto(r.sconto);
        sconto(sconto_ulteriore);
        // The line's net amount of the totals engine, less the further discount.
        const auto netto = documenti::netto_riga(r.quantita, r.prezzo, r.sconto);
        const auto totale = netto ? netto->percentuale(100 - sconto_ulteriore, Arrotondamento::MetaPari) : std::nullopt;
        if (!totale)
            non_valido(QStringLiteral("l'importo della riga %1").arg(i + 1), QString::number(r.prezzo));
        // Within a cent of the total, the unit price by the quantity taken to the ten-thousandth.
        const std::optional<Currency> ricavato =
            Currency::daDoubleControllato(unitario * quantita.toDouble(), Arrotondamento::MetaPari);
        if (!ricavato || (*ricavato - *totale).assoluto() > Currency::daDb(100))
            interrompi(QStringLiteral("Errore: il prezzo totale della riga %1 non si ricava dal prezzo unitario, "
                                      "dalla quantità e dagli sconti scritti nel file.")
                           .arg(i + 1));
        foglia("PrezzoTotale", decimale(*totale));
        const bool esente = aliquota_2(r.aliquota).isZero();
        scritto[{aliquota_2(r.aliquota).db(), esente ? natura_iva : QString()}] += *totale;
        foglia("AliquotaIVA", aliquota(r.aliquota));
        if (ritenuta)
            foglia("Ritenuta", QStringLiteral("SI"));
        if (esente)
            foglia("Natura", natura_iva);
        chiudi();
    }
    controlla_riepiloghi(scritto);
    for (const Riepilogo &g : riepiloghi) {
        apri("DatiRiepilogo");
        foglia("AliquotaIVA", g.aliquota.testoPunto(2));
        foglia_se("Natura", g.natura);
        foglia("ImponibileImporto", importo(g.imponibile));
        foglia("Imposta", importo(g.imposta));
        // An exempt amount carries no tax to split: the exchange system refuses S with a nature.
        if (!(g.natura.size() && esigibilita == QLatin1String("S")))
            foglia_se("EsigibilitaIVA", esigibilita);
        chiudi();
    }
    chiudi();
}

// A summary the exchange system would refuse (00422): its taxable amount more than a euro from
// what its rate's lines (and contribution) add up to. Never written: such a file states two
// different documents.
void Composizione::controlla_riepiloghi(const QHash<QPair<qint64, QString>, Currency> &scritto) const
{
    QHash<QPair<qint64, QString>, Currency> riepilogato;
    for (const Riepilogo &g : riepiloghi)
        riepilogato[{g.aliquota.db(), g.natura}] += g.imponibile;
    QList<QPair<qint64, QString>> chiavi = scritto.keys() + riepilogato.keys();
    std::sort(chiavi.begin(), chiavi.end());
    for (const QPair<qint64, QString> &k : std::as_const(chiavi)) {
        const Currency delle_righe = scritto.value(k), riepilogo = riepilogato.value(k);
        if ((delle_righe - riepilogo).assoluto() <= Currency::daDb(10000))
            continue;
        const QString voce = numero_testo(Currency::daDb(k.first)) + QLatin1Char('%') +
                             (k.second.isEmpty() ? QString() : QLatin1Char(' ') + k.second);
        interrompi(
            QStringLiteral("Errore: il riepilogo IVA dell'aliquota %1 (imponibile %2) non corrisponde alle righe "
                           "del documento (%3): il Sistema di Interscambio rifiuterebbe il file, che non è stato "
                           "creato.")
                .arg(voce, formato_importo_migliaia(riepilogo), formato_importo_migliaia(delle_righe)));
    }
}

void Composizione::scrivi_pagamento()
{
    const QString id_fattura = campo(doc, "id_fattura");
    const dati::Riga modalita =
        prima_riga(QStringLiteral("select m.codice from fatture_uscita f, modalita_pagamenti m "
                                  "where m.id_modalita = f.id_modalita_pagamento and f.id_fattura = ?"),
                   {id_fattura});
    if (modalita.vuota())
        interrompi(QStringLiteral("necessario tipo pagamento"), true);
    const dati::Riga condizione =
        prima_riga(QStringLiteral("select c.codice from fatture_uscita f, condizioni_pagamento c "
                                  "where f.id_condizione_pagamento = c.id_condizione and f.id_fattura = ?"),
                   {id_fattura});
    if (condizione.vuota())
        interrompi(QStringLiteral("necessario modalita pagamento"), true);

    const QString codice_condizione = codice_elencato(campo(condizione, "codice"), serie("TP", 1, 3),
                                                      QStringLiteral("il codice della condizione di pagamento"));
    const QString codice_modalita = codice_elencato(campo(modalita, "codice"), serie("MP", 1, 23),
                                                    QStringLiteral("il codice della modalità di pagamento"));

    apri("DatiPagamento");
    foglia("CondizioniPagamento", codice_condizione);
    apri("DettaglioPagamento");
    foglia("ModalitaPagamento", codice_modalita);
    foglia_se("DataScadenzaPagamento", data_xml(campo(doc, "scadenza_fattura")));
    foglia("ImportoPagamento", importo(positivo(totali.da_pagare)));
    if (codice_modalita == QLatin1String("MP05"))
        foglia_se("IBAN", codice_facoltativo(campo(doc, "abi_cab_cc"), "[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}",
                                             QStringLiteral("l'IBAN del documento")));
    chiudi();
    chiudi();
}

QByteArray Composizione::componi()
{
    leggi_e_controlla();
    pi_prestatore = partita_iva_italiana(campo(az, "pi"));
    if (!conforme(pi_prestatore, "[0-9]{11}"))
        non_valido(QStringLiteral("la partita IVA dell'utilizzatore"), campo(az, "pi"));
    numero_documento = campo(doc, "numero");
    if (numero_documento.isEmpty())
        manca(QStringLiteral("il numero del documento"));
    leggi_destinatario();
    leggi_righe();
    leggi_totali();

    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeNamespace(NS_FIRMA, QStringLiteral("ds"));
    w.writeNamespace(NS_FATTURA, QStringLiteral("p"));
    w.writeNamespace(NS_ISTANZA, QStringLiteral("xsi"));
    w.writeStartElement(NS_FATTURA, QStringLiteral("FatturaElettronica"));
    // The version the root declares is the transmission format.
    w.writeAttribute(QStringLiteral("versione"), formato);
    w.writeAttribute(NS_ISTANZA, QStringLiteral("schemaLocation"), POSIZIONE_SCHEMA);
    scrivi_intestazione();
    apri("FatturaElettronicaBody");
    scrivi_dati_generali();
    scrivi_beni_servizi();
    scrivi_pagamento();
    chiudi();
    w.writeEndDocument();
    scegli_nome();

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
        f.progressivo = c.progressivo();
    } catch (const Interruzione &i) {
        f.messaggio = i.messaggio;
        f.messaggio_programma = i.programma;
    } catch (const dati::ErroreLettura &e) {
        f.messaggio = e.messaggio();
    } catch (const app::ImportoFuoriLimiti &) {
        f.messaggio = QStringLiteral("Errore: gli importi del documento sono fuori dai limiti ammessi.");
    }
    return f;
}

dati::Esito riserva_progressivo(qint64 id_numero, const DocumentoFatturaPA &f)
{
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    if (const dati::Esito e = dati::scrivi(
            QStringLiteral("insert or ignore into fatture_pa_progressivi (progressivo, id_numero) values (?, ?)"),
            {f.progressivo, id_numero});
        !e)
        return e;
    // A failed reading is this write's outcome, as a failed write is.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_numero from fatture_pa_progressivi where progressivo = ?"), {f.progressivo});
    bool letto = false;
    try {
        letto = q.next();
    } catch (const dati::ErroreLettura &) {
        return dati::Esito::fallito(q.errore());
    }
    if (!letto || q.value(0).toLongLong() != id_numero)
        return dati::Esito::fallito(QStringLiteral("Errore: il nome %1 è già di un altro documento.").arg(f.nome_file));
    q.finish();
    return t.concludi(dati::Esito::fatto());
}

} // namespace fatturapa
