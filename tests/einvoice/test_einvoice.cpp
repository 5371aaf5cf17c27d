// The FatturaPA writer: the checks before it, the file it writes, its amounts against the stored
// document, and every file validated against the published schema.
#include "app/currency.h"
#include "app/finestre.h"
#include "app/modulo.h"
#include "documents/Fatture_uscita.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/dati_stampa.h"
#include "documents/documento.h"
#include "documents/numerazione.h"
#include "documents/totali.h"
#include "einvoice/fattura_pa.h"
#include "platform/orologio.h"
#include "platform/programmi_esterni.h"
#include "tests/documents/fixture_documents.h"
#include "tests/einvoice/controlli_interscambio.h"
#include "tests/einvoice/valida_schema.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

struct RigaDoc
{
    // The order of these members is the order of the braced rows, so reordering them silently
    // changes every table below. The defaults give one piece at no price, at 22 percent,
    // undiscounted.
    double quantita = 1, prezzo = 0, aliquota = 22, sconto = 0;
};

// "path=value" expectations on the XML, a path being the element names below the root.
using Attesi = QStringList;

// The texts of the elements found at `percorso` below the root, in document order.
QStringList valori(const QByteArray &xml, const QString &percorso)
{
    // `pila` holds the names of the open elements from the root down, and `corrente` the text
    // gathered since the last element opened. An element found at the path adds one entry even
    // when it has no text, so an empty result means the element is absent, which is how the
    // "assenti" lists are checked.
    QStringList trovati, pila;
    QString corrente;
    // atEnd() is also true once the reader hits an error, so a malformed file yields only the
    // matches read before that point.
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // name() is the local name, so the root's "p:" prefix never appears in a path. Clearing
        // here makes the text of a leaf element only its own characters.
        if (r.isStartElement()) {
            pila << r.name().toString();
            corrente.clear();
        } else if (r.isCharacters()) {
            // Character data comes with entities already resolved and may arrive in several
            // chunks, hence the append: the expectations compare "&", "<" and quotes as plain
            // characters, not as their escaped forms.
            corrente += r.text();
        } else if (r.isEndElement()) {
            // The path is matched when the element closes, once its text is complete. mid(1) drops
            // the root, so "FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario" matches
            // that element inside any root.
            if (pila.mid(1).join(QLatin1Char('/')) == percorso)
                trovati << corrente;
            pila.removeLast();
        }
    }
    // Entries keep document order, so repeated elements such as one PrezzoTotale per line come
    // back line by line.
    return trovati;
}

// Adds the amounts of every element at the path. It starts from a default Currency, and a path
// with no elements adds nothing to it.
Currency somma(const QByteArray &xml, const QString &percorso)
{
    Currency totale;
    for (const QString &v : valori(xml, percorso))
        totale += Currency::daTesto(v).value_or(Currency::daDb(999999999));
    return totale;
}

// The stored money column, in the sign of the XML (a credit note's totals are stored negative).
Currency memorizzato(AmbienteTest &amb, qint64 id, const char *colonna)
{
    // Joins the document to its type and flips the column when the type's segno is negative. A
    // credit note stored at -50.00 taxable therefore comes back as 50.00, the figure its XML
    // carries. A segno of 0 multiplies by 1. `colonna` is pasted into the SQL text, so only fixed
    // column names from this file are passed.
    const QVariant v = amb.valore(QStringLiteral("select f.%1 * (case when t.segno < 0 then -1 else 1 end) "
                                                 "from fatture_uscita f, tipologie_documenti t "
                                                 "where t.tipo = f.tipologia_fattura and f.id_numero = ?")
                                      .arg(QLatin1String(colonna)),
                                  {id});
    // The stored column holds the integer form that daDb takes. A null column reads as 0 through
    // toLongLong.
    return Currency::daDb(v.toLongLong());
}

// The refusal of a code the electronic invoice cannot carry: the box and why, each reason as
// fuori_alfabeto or troppo_lungo says it.
QString non_riportabile(const char *casella, const QStringList &motivi)
{
    // Builds the exact refusal text that componi_fattura_pa and crea_fattura_pa are expected to
    // give. The reasons appear in the order given, joined by "; ". A field with both a foreign
    // character and too many characters lists the alphabet reason first, as the 21-character row
    // does.
    return QStringLiteral("Errore: la fattura elettronica non può riportare la casella \"%1\" così com'è: %2. "
                          "Correggere il documento: la fattura elettronica non è stata creata.")
        .arg(QString::fromUtf8(casella), motivi.join(QStringLiteral("; ")));
}
// Characters outside Basic Latin: `caratteri` names them ("il carattere \"°\"").
QString fuori_alfabeto(const char *caratteri)
{
    // `caratteri` is the already worded list of offending characters. A single degree sign is
    // passed as il carattere "°", and two different characters as i caratteri followed by both.
    return QStringLiteral("contiene %1, e vi sono ammessi solo lettere senza accento, cifre, spazi e i comuni segni "
                          "di punteggiatura")
        .arg(QString::fromUtf8(caratteri));
}
// troppo_lungo(25, 20) reads "ha 25 caratteri, e ne sono ammessi al massimo 20", the wording
// expected for a 25-character order number.
QString troppo_lungo(int caratteri, int massimo)
{
    return QStringLiteral("ha %1 caratteri, e ne sono ammessi al massimo %2").arg(caratteri).arg(massimo);
}

} // namespace

// Lets QTest::addColumn<QList<RigaDoc>> and QFETCH carry the list of lines through the
// QVariant-based test data.
Q_DECLARE_METATYPE(QList<RigaDoc>)

class TestEinvoice : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this before every test function and, for data-driven ones, before every data
    // row, so each row gets its own environment, clock and article.
    void init();
    // Called after every row. Dropping the environment here keeps one row's database changes and
    // written files from reaching the next.
    void cleanup();

    // Each *_data slot fills the table that the slot of the same name without the suffix runs once
    // per row.
    void documenti_data();
    void documenti();
    void tabella_documenti();
    void documenti_casuali();
    void controlli_in_ordine();
    void controlli_su_dati_mancanti();
    void codici_di_gara_data();
    void codici_di_gara();
    void codici_riportati_come_digitati_data();
    void codici_riportati_come_digitati();
    void riepiloghi_discordi_dalle_righe_data();
    void riepiloghi_discordi_dalle_righe();
    void lettura_interrotta_data();
    void lettura_interrotta();
    void dati_obbligatori_data();
    void dati_obbligatori();
    void anagrafica_prestatore_data();
    void anagrafica_prestatore();
    void testi_e_codici();
    void forma_del_file();
    void scrive_registra_e_apre();
    void dall_editore_alla_lista_data();
    void dall_editore_alla_lista();
    void nomi_mai_riusati();
    void nome_non_registrato_data();
    void nome_non_registrato();
    void cartella_mancante();
    void file_non_scrivibile();

private:
    // A stored business invoice complete for the electronic invoice; `campi` overrides its columns.
    qint64 documento(const QVariantMap &campi = {}, const QList<RigaDoc> &righe = {{2, 10, 22, 0}, {1, 5, 22, 0}});
    // Validates against the schema (when it is there) and fails the test with the messages.
    void valida(const QByteArray &xml);
    // mkdir fails when the folder already exists, so each test calls this at most once. The tests
    // about a missing folder do not call it at all.
    void crea_cartella() { QVERIFY(QDir(amb->cartella()).mkdir(QStringLiteral("fatture_pa"))); }
    // Where crea_fattura_pa is expected to put a file of the given name: the fatture_pa folder of
    // this environment.
    QString percorso(const QString &nome) const
    {
        return QDir(amb->cartella()).filePath(QStringLiteral("fatture_pa/") + nome);
    }

    // Made in init() and released in cleanup(). Every helper here reaches the database, the
    // message log and the working folder through it.
    std::unique_ptr<AmbienteTest> amb;
    // Id of the article inserted in init(). Every line documento() builds points to it, which is
    // why the expected Descrizione is the article's brand and model joined by " - ".
    qint64 articolo = 0;
};

void TestEinvoice::init()
{
    // The environment must be ready before anything below writes to its database.
    amb = std::make_unique<AmbienteTest>();
    // A failed QVERIFY returns from init(), and QtTest then skips the test body for this row.
    QVERIFY(amb->pronto());
    // Puts the company record in its base state. tabella_documenti calls it again after every
    // case, to undo that case's company changes.
    prova::azienda();
    // Documents of recent years, and the exemption a company sets for them.
    piattaforma::imposta_orologio_fisso(QDate(2025, 6, 30), QTime(10, 20, 30));
    // The nature every zero-rate line carries unless a row changes it. That is why "aliquota zero
    // con natura" expects N2.2 on both the line and its summary.
    amb->sql(QStringLiteral("update azienda set natura_esenzione_iva = 'N2.2'"));
    // The value amb->sql returns for the insert is kept as the article's id and is used by every
    // line of every document.
    articolo =
        amb->sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello, stato) values (?, ?, ?, 1)"),
                 {QStringLiteral("MRT500"), QStringLiteral("ACME"), QStringLiteral("Martello 500g")});
}

void TestEinvoice::cleanup()
{
    // Destroys the environment explicitly, before the next init() builds another.
    amb.reset();
}

// Starts from a complete business invoice, sets the lines, lays the base FatturaPA columns and a
// few document columns under `campi`, then stores it through prova::documento. The totals in the
// database are therefore the engine's own, and every test compares the file against them.
qint64 TestEinvoice::documento(const QVariantMap &campi, const QList<RigaDoc> &righe)
{
    // A business invoice complete for the electronic invoice, stored through the core: its totals
    // are the engine's.
    prova::Documento d;
    // The number and date that the "fattura semplice" row expects back as Numero and Data.
    d.numero = 12;
    d.data = QStringLiteral("2024-03-05");
    // Drops whatever lines prova::Documento starts with, so the document holds exactly `righe`.
    d.righe.clear();
    for (const RigaDoc &r : righe)
        d.righe << prova::Riga{r.quantita, r.prezzo, r.aliquota, r.sconto, articolo};
    // The base columns come first: the inserts below and any key in `campi` overwrite them,
    // because QVariantMap::insert replaces an existing key.
    d.colonne = prova::colonne_fattura_pa();
    // The due date is typed day/month/year, as the program stores it. The file must show it in ISO
    // form, as the "fattura semplice" row expects for DataScadenzaPagamento.
    d.colonne.insert({{QStringLiteral("descrizione_tipologia"), QStringLiteral("FATTURA")},
                      {QStringLiteral("scadenza_fattura"), QStringLiteral("04/04/2024")},
                      {QStringLiteral("esigibilita_iva"), QStringLiteral("I")}});
    // These five keys set fields of prova::Documento instead of columns. art17 becomes the
    // split-payment flag (any non-zero value), and ult_perc_sconto the further discount in
    // percent. Any other key, such as "cig" or "nome_file", becomes a column of the stored row.
    for (auto i = campi.cbegin(); i != campi.cend(); ++i) {
        if (i.key() == QLatin1String("tipologia_fattura"))
            d.tipo = i.value().toInt();
        else if (i.key() == QLatin1String("numero"))
            d.numero = i.value().toLongLong();
        else if (i.key() == QLatin1String("data"))
            d.data = i.value().toString();
        else if (i.key() == QLatin1String("art17"))
            d.scissione_pagamenti = i.value().toInt() != 0;
        else if (i.key() == QLatin1String("ult_perc_sconto"))
            d.sconto_ulteriore = i.value().toDouble();
        else
            d.colonne.insert(i.key(), i.value());
    }
    // Stores the document and returns its id_numero, the id every query and writer call below
    // takes.
    return prova::documento(d);
}

// Fails the test when the schema folder cannot be found, and again when the file breaks the
// schema.
void TestEinvoice::valida(const QByteArray &xml)
{
    const QString cartella = cartella_schemi_fatturapa();
    QVERIFY2(!cartella.isEmpty(), "mancano i file dello schema FatturaPA in tests/einvoice/schema");
    // errori_schema answers the schema's messages for this XML, and an empty string when the file
    // is valid.
    const QString errori =
        errori_schema(QDir(cartella).filePath(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")), xml);
    // On failure the whole file goes to the log, so the element a message names can be found in
    // it.
    if (!errori.isEmpty())
        qWarning().noquote() << xml;
    QVERIFY2(errori.isEmpty(), qPrintable(errori));
}

void TestEinvoice::documenti_data()
{
    // SQL run before the document is stored, so the document is stored with the changed settings.
    // "documento di trasporto", for instance, first gives type 2 a FatturaPA code.
    QTest::addColumn<QStringList>("prima"); // SQL run before the document is stored
    QTest::addColumn<QVariantMap>("campi");
    QTest::addColumn<QList<RigaDoc>>("righe");
    // Each "path=value" only has to appear among the texts found at the path. A row can therefore
    // name one of several PrezzoTotale or AliquotaIVA values and ignore the rest.
    QTest::addColumn<Attesi>("attesi");
    // Paths at which no element may appear, whether leaf or group.
    QTest::addColumn<QStringList>("assenti");

    // Path prefixes with a trailing slash, so an element name appended to them makes a full path.
    const QString riep = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/");
    const QString linea = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/");
    const QString gen = QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/");
    const QString pag = QStringLiteral("FatturaElettronicaBody/DatiPagamento/DettaglioPagamento/");
    // No trailing slash here: the path is used alone to check that the whole transport group is
    // missing, and with "/…" appended for its children.
    const QString trasporto = QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiTrasporto");
    // A carrier without a VAT number: DatiTrasporto is expected absent, while the row "fattura con
    // vettore" adds the number and gets the group. The 22 percent lines total 25.00 taxable. MP01
    // and TP02 come from the base columns, as no payment key is set.
    QTest::newRow("fattura semplice") << QStringList{}
                                      << QVariantMap({{QStringLiteral("causale"), QStringLiteral("VENDITA")},
                                                      {QStringLiteral("vettore"), QStringLiteral("TRASPORTI SRL")}})
                                      << QList<RigaDoc>{{2, 10, 22, 0}, {1, 5, 22, 0}}
                                      << Attesi{gen + "TipoDocumento=TD01",
                                                gen + "Data=2024-03-05",
                                                gen + "Numero=12",
                                                gen + "Causale=VENDITA",
                                                linea + "Descrizione=ACME - Martello 500g",
                                                linea + "Quantita=2.00",
                                                linea + "PrezzoUnitario=10.00",
                                                linea + "PrezzoTotale=20.00",
                                                riep + "AliquotaIVA=22.00",
                                                riep + "EsigibilitaIVA=I",
                                                "FatturaElettronicaBody/DatiPagamento/CondizioniPagamento=TP02",
                                                pag + "ModalitaPagamento=MP01",
                                                pag + "DataScadenzaPagamento=2024-04-04"}
                                      << QStringList{linea + "ScontoMaggiorazione",
                                                     pag + "IBAN",
                                                     gen + "DatiRitenuta",
                                                     gen + "DatiCassaPrevidenziale",
                                                     trasporto,
                                                     linea + "Natura",
                                                     "FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto"};

    // Line discounts in percent: 2 × 10 less 10 % is 18.00, and 3 × 9.99 less 5 % is 28.4715, kept
    // with four decimals. The three lines add to 47.0015, and documenti() checks that this rounded
    // to cents equals the stored 47.00.
    QTest::newRow("sconti di riga") << QStringList{} << QVariantMap{}
                                    << QList<RigaDoc>{{2, 10, 22, 10}, {3, 9.99, 22, 5}, {1, 0.53, 22, 0}}
                                    << Attesi{linea + "ScontoMaggiorazione/Tipo=SC",
                                              linea + "ScontoMaggiorazione/Percentuale=10.00",
                                              linea + "ScontoMaggiorazione/Percentuale=5.00",
                                              linea + "PrezzoTotale=18.00",
                                              linea + "PrezzoTotale=28.4715",
                                              linea + "PrezzoTotale=0.53"}
                                    << QStringList{};

    // Line discount then further discount: 10 × 10 = 100, less 5 % gives 95, less 10 % gives
    // 85.50. Both percentages appear as ScontoMaggiorazione of the line, and the VAT is 85.50 × 22
    // % = 18.81.
    QTest::newRow("ulteriore sconto") << QStringList{} << QVariantMap({{QStringLiteral("ult_perc_sconto"), 10}})
                                      << QList<RigaDoc>{{10, 10, 22, 5}}
                                      << Attesi{linea + "ScontoMaggiorazione/Percentuale=5.00",
                                                linea + "ScontoMaggiorazione/Percentuale=10.00",
                                                linea + "PrezzoTotale=85.50", riep + "ImponibileImporto=85.50",
                                                riep + "Imposta=18.81"}
                                      << QStringList{};

    // One summary per rate: 20.00 at 22 % gives 4.40, 5.00 at 10 % gives 0.50, and 21.00 at 4 %
    // gives 0.84. Each summary carries its own Imposta.
    QTest::newRow("piu aliquote") << QStringList{} << QVariantMap{}
                                  << QList<RigaDoc>{{2, 10, 22, 0}, {1, 5, 10, 0}, {3, 7, 4, 0}}
                                  << Attesi{riep + "AliquotaIVA=22.00", riep + "AliquotaIVA=10.00",
                                            riep + "AliquotaIVA=4.00",  riep + "Imposta=4.40",
                                            riep + "Imposta=0.50",      riep + "Imposta=0.84"}
                                  << QStringList{};

    // Two rates whose taxes are each half a cent: the document rounds once (0.24), not per rate.
    QTest::newRow("arrotondamento del documento")
        << QStringList{} << QVariantMap{} << QList<RigaDoc>{{1, 1.15, 10, 0}, {1, 2.5, 5, 0}}
        << Attesi{riep + "ImponibileImporto=1.15", riep + "ImponibileImporto=2.50"} << QStringList{};

    // 2.675 as a double is a hair below; the stored amount rounds to 2.68.
    QTest::newRow("aliquota zero con natura")
        << QStringList{} << QVariantMap{} << QList<RigaDoc>{{1, 2.675, 0, 0}, {1, 50, 22, 0}}
        << Attesi{linea + "Natura=N2.2", linea + "PrezzoUnitario=2.675",  riep + "AliquotaIVA=0.00",
                  riep + "Natura=N2.2",  riep + "ImponibileImporto=2.68", riep + "Imposta=0.00"}
        << QStringList{};

    // Split payment: the document total stays 100 + 22 = 122.00, but the amount to pay is the
    // taxable 100.00 alone. documenti() checks that it matches the stored totale_fattura.
    QTest::newRow("split payment") << QStringList{}
                                   << QVariantMap({{QStringLiteral("art17"), 1},
                                                   {QStringLiteral("esigibilita_iva"), QStringLiteral("S")}})
                                   << QList<RigaDoc>{{10, 10, 22, 0}}
                                   << Attesi{riep + "EsigibilitaIVA=S", gen + "ImportoTotaleDocumento=122.00",
                                             pag + "ImportoPagamento=100.00"}
                                   << QStringList{};

    // Payment mode 4 is written as MP05. The account typed with a leading blank, lower-case
    // country letters and inner spaces must come out upper-case with no spaces. With only a CUP
    // and an order, no CodiceCIG may appear.
    QTest::newRow("bonifico con IBAN e ordine")
        << QStringList{}
        << QVariantMap({{QStringLiteral("id_modalita_pagamento"), 4},
                        {QStringLiteral("abi_cab_cc"), QStringLiteral(" it89 J050 3401 6000 0000 0123 456")},
                        {QStringLiteral("numero_ordine"), QStringLiteral("ORD-7")},
                        {QStringLiteral("cup"), QStringLiteral("J11B12000000001")}})
        << QList<RigaDoc>{{2, 10, 22, 0}, {1, 5, 22, 0}}
        << Attesi{pag + "ModalitaPagamento=MP05", pag + "IBAN=IT89J0503401600000000123456",
                  "FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/IdDocumento=ORD-7",
                  "FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/CodiceCUP=J11B12000000001"}
        << QStringList{"FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/CodiceCIG"};

    // Type 4 is written as TD04 with positive amounts (50.00 taxable, 61.00 to pay), though its
    // totals are stored negative. A carrier with a VAT number still gives no DatiTrasporto on a
    // credit note.
    QTest::newRow("nota di credito") << QStringList{}
                                     << QVariantMap(
                                            {{QStringLiteral("tipologia_fattura"), 4},
                                             {QStringLiteral("vettore"), QStringLiteral("TRASPORTI SRL")},
                                             {QStringLiteral("partita_iva_vettore"), QStringLiteral("01234567890")}})
                                     << QList<RigaDoc>{{1, 50, 22, 0}}
                                     << Attesi{gen + "TipoDocumento=TD04", riep + "ImponibileImporto=50.00",
                                               pag + "ImportoPagamento=61.00"}
                                     << QStringList{trasporto};

    // The same carrier on a plain invoice, now with a VAT number, is written under
    // DatiAnagraficiVettore.
    QTest::newRow("fattura con vettore")
        << QStringList{}
        << QVariantMap({{QStringLiteral("vettore"), QStringLiteral("TRASPORTI SRL")},
                        {QStringLiteral("partita_iva_vettore"), QStringLiteral("01234567890")}})
        << QList<RigaDoc>{{2, 10, 22, 0}, {1, 5, 22, 0}}
        << Attesi{trasporto + "/DatiAnagraficiVettore/IdFiscaleIVA/IdCodice=01234567890",
                  trasporto + "/DatiAnagraficiVettore/Anagrafica/Denominazione=TRASPORTI SRL"}
        << QStringList{};

    // A transport document type given a FatturaPA code (a deferred invoice).
    QTest::newRow("documento di trasporto")
        << QStringList{"update tipologie_documenti set codice_pa = 'TD24' where tipo = 2"}
        << QVariantMap({{QStringLiteral("tipologia_fattura"), 2},
                        {QStringLiteral("vettore"), QStringLiteral("TRASPORTI SRL")},
                        {QStringLiteral("partita_iva_vettore"), QStringLiteral("01234567890")}})
        << QList<RigaDoc>{{2, 10, 22, 0}, {1, 5, 22, 0}} << Attesi{gen + "TipoDocumento=TD24"}
        << QStringList{trasporto};

    // Fee 1000, contribution 4% (40), its VAT 22% (8.80), withholding 20% of the fee (200): the
    // engine's figures from the company's rates.
    QTest::newRow("professionista") << QStringList{}
                                    << QVariantMap({{QStringLiteral("tipologia_fattura"), 6},
                                                    {QStringLiteral("causale"), QStringLiteral("PRESTAZIONE")}})
                                    << QList<RigaDoc>{{1, 1000, 22, 0}}
                                    << Attesi{gen + "DatiRitenuta/TipoRitenuta=RT01",
                                              gen + "DatiRitenuta/ImportoRitenuta=200.00",
                                              gen + "DatiRitenuta/AliquotaRitenuta=20.00",
                                              gen + "DatiRitenuta/CausalePagamento=A",
                                              gen + "DatiCassaPrevidenziale/TipoCassa=TC22",
                                              gen + "DatiCassaPrevidenziale/AlCassa=4.00",
                                              gen + "DatiCassaPrevidenziale/ImportoContributoCassa=40.00",
                                              gen + "DatiCassaPrevidenziale/ImponibileCassa=1000.00",
                                              gen + "DatiCassaPrevidenziale/AliquotaIVA=22.00",
                                              linea + "Ritenuta=SI",
                                              riep + "ImponibileImporto=1040.00",
                                              riep + "Imposta=228.80",
                                              gen + "ImportoTotaleDocumento=1268.80"}
                                    << QStringList{gen + "Causale", gen + "DatiCassaPrevidenziale/Natura"};

    // The contribution at a VAT rate no line has gets its own summary.
    QTest::newRow("professionista, cassa esente")
        << QStringList{"update azienda set fp_aliquota_iva_cassa = 0"}
        << QVariantMap({{QStringLiteral("tipologia_fattura"), 6}}) << QList<RigaDoc>{{1, 1000, 22, 0}}
        << Attesi{gen + "DatiCassaPrevidenziale/AliquotaIVA=0.00",
                  gen + "DatiCassaPrevidenziale/Natura=N4",
                  riep + "AliquotaIVA=0.00",
                  riep + "Natura=N4",
                  riep + "ImponibileImporto=40.00",
                  riep + "ImponibileImporto=1000.00"}
        << QStringList{};
}

// Stores the row's document, checks the expected and absent elements, then checks that the file's
// amounts add up to the stored totals, that it passes the schema and that the exchange checks find
// nothing to refuse.
void TestEinvoice::documenti()
{
    QFETCH(QStringList, prima);
    QFETCH(QVariantMap, campi);
    QFETCH(QList<RigaDoc>, righe);
    QFETCH(Attesi, attesi);
    QFETCH(QStringList, assenti);

    // Runs before the document is stored, so its settings are the ones the store and the writer
    // read.
    for (const QString &s : prima)
        amb->sql(s);
    const qint64 id = documento(campi, righe);
    // Composes the file in memory without writing it. An empty xml comes with the refusal in
    // `messaggio`, which the failure message shows.
    const DocumentoFatturaPA f = componi_fattura_pa(id);
    QVERIFY2(!f.xml.isEmpty(), qPrintable(f.messaggio));

    for (const QString &a : attesi) {
        // section(…, 0, 0) takes the text before the first "=", and section(…, 1) everything after
        // it, so a value that itself contains "=" still compares whole.
        const QString percorso = a.section(QLatin1Char('='), 0, 0);
        const QString valore = a.section(QLatin1Char('='), 1);
        // On failure the message lists every value actually found at the path.
        QVERIFY2(valori(f.xml, percorso).contains(valore),
                 qPrintable(percorso + QStringLiteral(": ") + valori(f.xml, percorso).join(QLatin1Char(','))));
    }
    for (const QString &a : assenti)
        QVERIFY2(valori(f.xml, a).isEmpty(), qPrintable(a));

    // The totals are those of the stored document.
    const Currency imponibile = memorizzato(*amb, id, "totale_imponibile");
    const Currency iva = memorizzato(*amb, id, "iva");
    const QString riep = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/");
    // The summaries' taxable amounts must add up to the stored taxable. In "professionista, cassa
    // esente", the 40.00 and 1000.00 summaries give 1040.00.
    QCOMPARE(somma(f.xml, riep + "ImponibileImporto"), imponibile);
    QCOMPARE(somma(f.xml, riep + "Imposta"), iva);
    // The document total is taxable plus VAT: in "professionista", 1040.00 + 228.80 = 1268.80.
    QCOMPARE(somma(f.xml, "FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/ImportoTotaleDocumento"),
             imponibile + iva);
    // The amount to pay is the stored totale_fattura, so under split payment it is the taxable
    // alone.
    QCOMPARE(somma(f.xml, "FatturaElettronicaBody/DatiPagamento/DettaglioPagamento/ImportoPagamento"),
             memorizzato(*amb, id, "totale_fattura"));
    // The lines plus the fund contribution, rounded half away from zero to cents, must give the
    // stored taxable. For "sconti di riga", 47.0015 rounds to 47.00. For "professionista", 1000 +
    // 40 gives 1040.00.
    const Currency linee = somma(f.xml, "FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/PrezzoTotale");
    QCOMPARE((linee + memorizzato(*amb, id, "fp_contributo_cassa")).arrotondato(2, Arrotondamento::MetaLontanoDaZero),
             imponibile);

    valida(f.xml);
    // Checked against the fixed day, so no document here counts as dated in the future.
    QCOMPARE(rifiuti_interscambio(f.xml, piattaforma::oggi()), QStringList());
}

void TestEinvoice::tabella_documenti()
{
    // Varied real documents, stored in one database as a firm would have them, each written as a
    // user does from the list; every file validates, passes the exchange system's content checks,
    // adds up to what was stored and has a name no other file has. The files are kept in the
    // build folder, to be opened and checked outside the tests.
    const QDir uscita(QStringLiteral(BRIVAO_TEST_OUTPUT_DIR "/fatture_pa"));
    // Clears the previous run's files. It passes either when the removal worked or when the folder
    // never existed.
    QVERIFY(QDir(uscita).removeRecursively() || !uscita.exists());
    // A fresh output folder matters because QFile::copy does not overwrite, and every name below
    // is copied there once.
    QVERIFY(QDir().mkpath(uscita.path()));
    // The environment's fatture_pa folder, where crea_fattura_pa writes.
    crea_cartella();

    const QString ced = QStringLiteral("FatturaElettronicaHeader/CessionarioCommittente/");
    const QString trasm = QStringLiteral("FatturaElettronicaHeader/DatiTrasmissione/");
    const QString gen = QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/");
    const QString linea = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/");
    const QString riep = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/");
    // Adds the fields of a business recipient reached by the code 0000000 to the map given. The
    // map is taken by value, so the caller's map is left as it was.
    const auto privato = [](QVariantMap m) {
        m.insert(QStringLiteral("codice_destinatario"), QStringLiteral("0000000"));
        m.insert(QStringLiteral("partita_iva_dest"), QStringLiteral("01234567897"));
        m.insert(QStringLiteral("cf_dest"), QStringLiteral("01234567897"));
        m.insert(QStringLiteral("ragione_sociale_dest"), QStringLiteral("BIANCHI COSTRUZIONI SRL"));
        return m;
    };
    // A foreign recipient with code 0000000. When `nazione` is empty, the cases expect the country
    // from the VAT number's letters: DE123456789 gives IdPaese DE and IdCodice 123456789, and
    // EL123456789 gives GR.
    const auto estero = [](const char *citta, const char *provincia, const char *cap, const char *nazione,
                           const char *pi) {
        return QVariantMap{{QStringLiteral("citta_dest"), QLatin1String(citta)},
                           {QStringLiteral("provincia_dest"), QLatin1String(provincia)},
                           {QStringLiteral("cap_dest"), QLatin1String(cap)},
                           {QStringLiteral("nazione_dest"), QLatin1String(nazione)},
                           {QStringLiteral("partita_iva_dest"), QLatin1String(pi)},
                           {QStringLiteral("cf_dest"), QLatin1String(pi)},
                           {QStringLiteral("codice_destinatario"), QStringLiteral("0000000")},
                           {QStringLiteral("ragione_sociale_dest"), QStringLiteral("KUNDE GMBH")}};
    };
    // Split payment needs both keys: art17 for the store and esigibilità S. The row "esigibilità e
    // scissione discordi" shows that the writer refuses the two when they disagree.
    const QVariantMap scissione{{QStringLiteral("art17"), 1}, {QStringLiteral("esigibilita_iva"), QStringLiteral("S")}};

    // One document of the table: its label, company SQL run before it, document keys, lines, and
    // the expected and absent elements.
    struct Caso
    {
        QString nome;
        QStringList prima; // SQL on the company before the document is stored
        QVariantMap campi;
        QList<RigaDoc> righe;
        Attesi attesi;
        QStringList assenti;
    };
    // Among the cases: a postcode the file's format cannot take becomes CAP 00000, foreign
    // recipients carry no Provincia and no CodiceFiscale, the same number 7 in two different years
    // must get two different names, and a 700-character description is cut to 1000 characters
    // after the brand.
    QList<Caso> casi{
        {"privato, codice 0000000",
         {},
         privato({{QStringLiteral("id_modalita_pagamento"), 4},
                  {QStringLiteral("abi_cab_cc"), QStringLiteral("IT89J0503401600000000123456")}}),
         {{2, 10, 22, 0}, {1, 5, 22, 0}},
         {trasm + "FormatoTrasmissione=FPR12", trasm + "CodiceDestinatario=0000000",
          ced + "DatiAnagrafici/IdFiscaleIVA/IdPaese=IT", ced + "DatiAnagrafici/IdFiscaleIVA/IdCodice=01234567897",
          ced + "DatiAnagrafici/CodiceFiscale=01234567897"},
         {}},
        {"ente pubblico, scissione dei pagamenti con una riga esente",
         {},
         scissione,
         {{3, 25, 22, 0}, {1, 15.5, 0, 0}},
         {trasm + "FormatoTrasmissione=FPA12", trasm + "CodiceDestinatario=UFABCD", riep + "EsigibilitaIVA=S",
          riep + "Natura=N2.2"},
         {}},
        {"estero, città ESTERO",
         {},
         estero("ESTERO", "EE", "00000", "", "DE123456789"),
         {{1, 480, 0, 0}},
         {trasm + "CodiceDestinatario=XXXXXXX", trasm + "FormatoTrasmissione=FPR12",
          ced + "DatiAnagrafici/IdFiscaleIVA/IdPaese=DE", ced + "DatiAnagrafici/IdFiscaleIVA/IdCodice=123456789",
          ced + "Sede/CAP=00000", ced + "Sede/Nazione=DE"},
         {ced + "DatiAnagrafici/CodiceFiscale", ced + "Sede/Provincia"}},
        {"estero, con il proprio CAP",
         {},
         estero("PARIGI", "EE", "75008", "FR", "40303265045"),
         {{2, 99.9, 0, 0}},
         {ced + "DatiAnagrafici/IdFiscaleIVA/IdPaese=FR", ced + "DatiAnagrafici/IdFiscaleIVA/IdCodice=40303265045",
          ced + "Sede/CAP=75008", ced + "Sede/Nazione=FR"},
         {ced + "DatiAnagrafici/CodiceFiscale", ced + "Sede/Provincia"}},
        {"estero, CAP che il tracciato non prende",
         {},
         estero("LONDRA", "EE", "SW1A 1AA", "GB", "GB123456789"),
         {{1, 300, 0, 0}},
         {ced + "DatiAnagrafici/IdFiscaleIVA/IdPaese=GB", ced + "Sede/CAP=00000", ced + "Sede/Nazione=GB"},
         {ced + "Sede/Provincia"}},
        {"solo codice fiscale",
         {},
         {{QStringLiteral("codice_destinatario"), QStringLiteral("0000000")},
          {QStringLiteral("partita_iva_dest"), QString()},
          {QStringLiteral("cf_dest"), QStringLiteral("RSSMRA80A41H501U")},
          {QStringLiteral("ragione_sociale_dest"), QStringLiteral("ROSSI MARIA")}},
         {{1, 120, 22, 0}},
         {ced + "DatiAnagrafici/CodiceFiscale=RSSMRA80A41H501U", trasm + "FormatoTrasmissione=FPR12"},
         {ced + "DatiAnagrafici/IdFiscaleIVA"}},
        {"natura generica in un documento del 2020",
         {"update azienda set natura_esenzione_iva = 'N2'"},
         {{QStringLiteral("data"), QStringLiteral("2020-12-31")}},
         {{1, 50, 0, 0}},
         {linea + "Natura=N2", riep + "Natura=N2"},
         {}},
        // The case of the stored VAT 6,14 (6,1349... rounded once for the document).
        {"più aliquote, quantità pesate",
         {},
         privato({}),
         {{4.343, 5.37, 22, 0}, {3.877, 2.59, 10, 0}},
         {riep + "ImponibileImporto=23.32", riep + "ImponibileImporto=10.04", linea + "Quantita=4.343"},
         {}},
        {"prezzi con 5 e 6 decimali",
         {},
         {},
         {{3, 0.123456, 22, 0}, {7.5, 12.34567, 10, 0}, {1000, 0.00125, 4, 0}},
         {linea + "PrezzoUnitario=0.123456", linea + "PrezzoUnitario=12.34567", linea + "PrezzoUnitario=0.00125",
          linea + "Quantita=7.50"},
         {}},
        {"sconto del 33,333 %, maggiorazione e sconto ulteriore",
         {},
         {{QStringLiteral("ult_perc_sconto"), 12.5}},
         {{3, 19.99, 22, 33.333}, {2, 10, 22, -33.333}, {1, 40, 22, 10}},
         {linea + "ScontoMaggiorazione/Importo=6.6632667", linea + "ScontoMaggiorazione/Tipo=MG",
          linea + "ScontoMaggiorazione/Importo=3.3333", linea + "ScontoMaggiorazione/Percentuale=12.50"},
         {}},
        {"nota di credito con sconto ulteriore",
         {},
         {{QStringLiteral("tipologia_fattura"), 4}, {QStringLiteral("ult_perc_sconto"), 5}},
         {{2, 50, 22, 10}, {1.25, 8.4, 10, 0}},
         {gen + "TipoDocumento=TD04"},
         {}},
        {"professionista",
         {},
         {{QStringLiteral("tipologia_fattura"), 6}},
         {{1, 1000, 22, 0}},
         {gen + "DatiCassaPrevidenziale/ImportoContributoCassa=40.00", gen + "DatiRitenuta/ImportoRitenuta=200.00"},
         {}},
        {"professionista, cassa al 0 %",
         {"update azienda set fp_al_cassa = 0"},
         {{QStringLiteral("tipologia_fattura"), 6}},
         {{1, 1000, 22, 0}},
         {gen + "DatiRitenuta/ImportoRitenuta=200.00", riep + "ImponibileImporto=1000.00"},
         {gen + "DatiCassaPrevidenziale"}},
        {"professionista, cassa e righe esenti di nature diverse",
         {"update azienda set fp_aliquota_iva_cassa = 0"},
         {{QStringLiteral("tipologia_fattura"), 6}},
         {{1, 1000, 22, 0}, {1, 200, 0, 0}},
         {gen + "DatiCassaPrevidenziale/Natura=N4", riep + "Natura=N4", riep + "ImponibileImporto=48.00",
          riep + "Natura=N2.2", riep + "ImponibileImporto=200.00"},
         {}},
        {"numero oltre 99.999",
         {},
         {{QStringLiteral("numero"), 123456}},
         {{1, 10, 22, 0}},
         {gen + "Numero=123456"},
         {}},
        {"numero 7 del 2014",
         {},
         {{QStringLiteral("numero"), 7}, {QStringLiteral("data"), QStringLiteral("2014-05-02")}},
         {{1, 10, 22, 0}},
         {},
         {}},
        {"numero 7 del 2024",
         {},
         {{QStringLiteral("numero"), 7}, {QStringLiteral("data"), QStringLiteral("2024-05-02")}},
         {{1, 10, 22, 0}},
         {},
         {}},
        // A sole trader reached only by certified mail: the code for no channel, a VAT number and
        // a person's tax code.
        {"ditta individuale, solo PEC",
         {},
         {{QStringLiteral("codice_destinatario"), QStringLiteral("0000000")},
          {QStringLiteral("partita_iva_dest"), QStringLiteral("IT01234567897")},
          {QStringLiteral("cf_dest"), QStringLiteral("rssmra80a01h501u")},
          {QStringLiteral("ragione_sociale_dest"), QStringLiteral("ROSSI MARIO")}},
         {{1, 250, 22, 0}},
         {trasm + "FormatoTrasmissione=FPR12", ced + "DatiAnagrafici/IdFiscaleIVA/IdCodice=01234567897",
          ced + "DatiAnagrafici/CodiceFiscale=RSSMRA80A01H501U"},
         {}},
        // Quotes, apostrophes, ampersands and angle brackets in every free text, and a description
        // longer than the file takes.
        {"caratteri speciali e descrizione lunga",
         {"update articoli set marca = 'O''Brien & <Figli> \"srl\"', modello = 'Descrizione ' || "
          "replace(hex(zeroblob(700)), '0', 'x')"},
         {{QStringLiteral("ragione_sociale_dest"), QStringLiteral("L'OFFICINA & \"C.\" <SNC>")},
          {QStringLiteral("indirizzo_dest"), QStringLiteral("VIA DELL'ORTO 5 <INT. 2> & \"B\"")},
          {QStringLiteral("causale"), QStringLiteral("Fornitura \"urgente\" <lotto 3> & posa")}},
         {{1, 10, 22, 0}},
         {ced + "DatiAnagrafici/Anagrafica/Denominazione=L'OFFICINA & \"C.\" <SNC>",
          ced + "Sede/Indirizzo=VIA DELL'ORTO 5 <INT. 2> & \"B\"",
          gen + "Causale=Fornitura \"urgente\" <lotto 3> & posa",
          linea + "Descrizione=" +
              (QStringLiteral("O'Brien & <Figli> \"srl\" - Descrizione ") + QString(1400, QLatin1Char('x')))
                  .left(1000)},
         {}},
        {"professionista verso un privato",
         {},
         privato({{QStringLiteral("tipologia_fattura"), 6}}),
         {{1, 850, 22, 0}, {1, 37.5, 0, 0}},
         {trasm + "FormatoTrasmissione=FPR12", gen + "DatiRitenuta/ImportoRitenuta=177.50",
          gen + "DatiCassaPrevidenziale/ImportoContributoCassa=35.50"},
         {}},
        {"nota di credito a un ente, scissione dei pagamenti",
         {},
         [&] {
             // Called in place because a braced list entry needs a single expression. A credit
             // note to a public body with split payment, built from the split-payment keys plus
             // type 4.
             QVariantMap m = scissione;
             m.insert(QStringLiteral("tipologia_fattura"), 4);
             return m;
         }(),
         {{2, 33.33, 22, 0}, {1, 12.1, 10, 0}, {1, 4, 0, 0}},
         {gen + "TipoDocumento=TD04", trasm + "FormatoTrasmissione=FPA12", riep + "EsigibilitaIVA=S"},
         {}},
        {"estero, partita IVA greca",
         {},
         estero("ATENE", "EE", "10557", "", "EL123456789"),
         {{1, 75, 0, 0}},
         {ced + "DatiAnagrafici/IdFiscaleIVA/IdPaese=GR", ced + "Sede/Nazione=GR", ced + "Sede/CAP=10557"},
         {ced + "Sede/Provincia"}},
    };
    // Every nature a company may set, on a 2025 document with an exempt line; every other one
    // with split payment, which its exempt summary must not carry.
    bool alterna = false;
    // The flag flips before it is read, so N1 gets split payment, N2.1 none, N2.2 split payment,
    // and so on through the 21 natures. Each document has a 22 % line and an exempt 0 % line
    // carrying the nature set through `prima`.
    for (const char *n : {"N1",   "N2.1", "N2.2", "N3.1", "N3.2", "N3.3", "N3.4", "N3.5", "N3.6", "N4", "N5",
                          "N6.1", "N6.2", "N6.3", "N6.4", "N6.5", "N6.6", "N6.7", "N6.8", "N6.9", "N7"}) {
        casi << Caso{QStringLiteral("natura ") + QLatin1String(n),
                     {QStringLiteral("update azienda set natura_esenzione_iva = '%1'").arg(QLatin1String(n))},
                     (alterna = !alterna) ? scissione : QVariantMap{},
                     {{2, 10, 22, 0}, {1, 7.5, 0, 0}},
                     {linea + "Natura=" + QLatin1String(n), riep + "Natura=" + QLatin1String(n)},
                     {}};
    }

    // Every name written so far in this table. A name seen twice fails the case, because the
    // exchange system refuses a name it has already received.
    QSet<QString> nomi;
    // Cases without their own number get 101, 102 and so on, apart from the fixed numbers some
    // cases carry. The date is day numero % 30 + 1 of the fixed clock's month, for 101 day 12, so
    // no case is dated after the fixed day.
    qint64 numero = 100;
    for (const Caso &c : casi) {
        // The case label as UTF-8, for the QVERIFY2 messages.
        const QByteArray etichetta = c.nome.toUtf8();
        // Changes to the company for this case only. They are undone at the end of the loop.
        for (const QString &s : c.prima)
            amb->sql(s);
        QVariantMap campi = c.campi;
        if (!campi.contains(QStringLiteral("numero")))
            campi.insert(QStringLiteral("numero"), ++numero);
        if (!campi.contains(QStringLiteral("data")))
            campi.insert(QStringLiteral("data"),
                         QStringLiteral("2025-06-%1").arg(numero % 30 + 1, 2, 10, QLatin1Char('0')));
        const qint64 id = documento(campi, c.righe);
        // Empties the log, so a refusal message shown on failure belongs to this document alone.
        amb->messaggi.svuota();
        // Writes the file to fatture_pa and stores its name on the document. On failure the
        // messages shown say why.
        QVERIFY2(crea_fattura_pa(id), etichetta + ": " + amb->messaggi.testi().join(QLatin1Char('|')).toUtf8());
        // The stored name is the one the file was written under, so it also opens the file below.
        const QString nome =
            amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString();
        QVERIFY2(nome_file_accettato(nome), etichetta + ": " + nome.toUtf8());
        QVERIFY2(!nomi.contains(nome), etichetta + ": nome già usato " + nome.toUtf8());
        nomi << nome;
        QFile file(percorso(nome));
        QVERIFY2(file.open(QIODevice::ReadOnly), etichetta);
        const QByteArray xml = file.readAll();
        // Kept in the build folder. The copy fails if a file of that name is already there, which
        // the uniqueness check above rules out.
        QVERIFY(QFile::copy(percorso(nome), uscita.filePath(nome)));

        valida(xml);
        const QStringList rifiuti = rifiuti_interscambio(xml, piattaforma::oggi());
        QVERIFY2(rifiuti.isEmpty(), etichetta + ": " + rifiuti.join(QStringLiteral("; ")).toUtf8());
        // The stored totals in the file's sign, for differenze_dai_totali to compare to the cent.
        const TotaliMemorizzati t{memorizzato(*amb, id, "totale_imponibile"), memorizzato(*amb, id, "iva"),
                                  memorizzato(*amb, id, "totale_fattura"),
                                  memorizzato(*amb, id, "fp_contributo_cassa")};
        const QStringList differenze = differenze_dai_totali(xml, t);
        QVERIFY2(differenze.isEmpty(), etichetta + ": " + differenze.join(QStringLiteral("; ")).toUtf8());
        for (const QString &a : c.attesi) {
            const QString p = a.section(QLatin1Char('='), 0, 0);
            QVERIFY2(valori(xml, p).contains(a.section(QLatin1Char('='), 1)),
                     etichetta + ": " + a.toUtf8() + " <> " + valori(xml, p).join(QLatin1Char(',')).toUtf8());
        }
        for (const QString &a : c.assenti)
            QVERIFY2(valori(xml, a).isEmpty(), etichetta + ": " + a.toUtf8());

        // The company as it was, for the next document.
        prova::azienda();
        amb->sql(QStringLiteral("update azienda set natura_esenzione_iva = 'N2.2'"));
        amb->sql(QStringLiteral("update articoli set marca = 'ACME', modello = 'Martello 500g'"));
    }
}

void TestEinvoice::documenti_casuali()
{
    // A few hundred random documents stored through the core -- several rates, weighed
    // quantities, line and further discounts, split payments, credit notes, professional fees --
    // and for each the stored totals, the print query's figures and the electronic invoice's
    // summaries agree to the cent.
    QRandomGenerator caso(2024);
    // Rates picked at random for each line, 0 % included, so some documents have exempt lines and
    // several summaries.
    const double aliquote[] = {22, 10, 5, 4, 0};
    // Three zeros out of seven entries make an undiscounted line three times as likely as any
    // single discount.
    const double sconti[] = {0, 0, 0, 5, 10, 12.5, 33.33};
    const QString riep = QStringLiteral("FatturaElettronicaBody/DatiBeniServizi/DatiRiepilogo/");
    // The print hands its figures as stored, in ten-thousandths.
    const auto importo = [](const QVariant &decimillesimi) { return Currency::daDb(decimillesimi.toLongLong()); };
    // Numbers 1 to 300 as document numbers, and the number appears in every failure label.
    for (int n = 1; n <= 300; ++n) {
        const int scelta = caso.bounded(100);
        // Rolls of 0–69 give type 1, 70–84 give type 4 and 85–99 give type 6, about 70, 15 and 15
        // percent.
        const int tipo = scelta < 70 ? 1 : scelta < 85 ? 4 : 6;
        QVariantMap campi{{QStringLiteral("tipologia_fattura"), tipo}, {QStringLiteral("numero"), n}};
        // A third of the non-professional documents get a further discount of half a table value,
        // for example 12.5 / 2 = 6.25 or 33.33 / 2 = 16.665.
        if (tipo != 6 && caso.bounded(3) == 0)
            campi.insert(QStringLiteral("ult_perc_sconto"), sconti[caso.bounded(7)] / 2);
        // Split payment only on business invoices, one in six, always with esigibilità S so the
        // two agree.
        if (tipo == 1 && caso.bounded(6) == 0) {
            campi.insert(QStringLiteral("art17"), 1);
            campi.insert(QStringLiteral("esigibilita_iva"), QStringLiteral("S"));
        }
        QList<RigaDoc> righe;
        // One to eight lines.
        for (int k = 1 + caso.bounded(8); k > 0; --k) {
            const bool pesata = caso.bounded(3) == 0;
            // A weighed quantity runs 0.001 to 49.999, otherwise whole 1 to 20. The price is 1 to
            // 9,999,999 divided by 100 or by 10,000, so it has either two decimals up to 99,999.99
            // or four decimals up to 999.9999.
            righe << RigaDoc{pesata ? caso.bounded(1, 50000) / 1000.0 : double(caso.bounded(1, 21)),
                             caso.bounded(1, 10000000) / (caso.bounded(2) ? 100.0 : 10000.0), aliquote[caso.bounded(5)],
                             sconti[caso.bounded(7)]};
        }
        const qint64 id = documento(campi, righe);
        // The key by which leggi_documento and stampa_fattura_letta find the stored document.
        const QString chiave = prova::chiave(id);
        const QString etichetta = QStringLiteral("documento %1 (tipo %2)").arg(n).arg(tipo);

        // The engine on the stored lines gives back the stored totals.
        const Currency imponibile =
            Currency::daDb(amb->valore(QStringLiteral("select totale_imponibile from fatture_uscita"
                                                      " where id_numero = ?"),
                                       {id})
                               .toLongLong());
        const Currency iva = Currency::daDb(
            amb->valore(QStringLiteral("select iva from fatture_uscita where id_numero = ?"), {id}).toLongLong());
        const Currency dovuto = Currency::daDb(
            amb->valore(QStringLiteral("select totale_fattura from fatture_uscita where id_numero = ?"), {id})
                .toLongLong());
        // Reads the document back and computes its totals again from the stored lines. These must
        // equal the stored columns exactly.
        const auto letto = documenti::leggi_documento(documenti::Archivio::Uscita, chiave);
        QVERIFY2(letto && letto->totali, qPrintable(etichetta));
        const auto &t = letto->totali;
        QVERIFY2(t->imponibile == imponibile && t->iva == iva && t->da_pagare == dovuto, qPrintable(etichetta));
        // Turns the stored sign of a credit note into the print's sign.
        const int segno = tipo == 4 ? -1 : 1;

        // The print: its summary adds up to its totals, which are the stored ones in the lines' sign.
        const documenti::StampaFattura stampa = documenti::stampa_fattura_letta(chiave);
        QVERIFY2(!stampa.righe.isEmpty(), qPrintable(etichetta));
        // One entry per rate. Each print row repeats its rate's summary, so a rate met again on
        // another row overwrites its entry with the same pair.
        QMap<double, std::pair<Currency, Currency>> riepilogo;
        Currency stampa_imponibile, stampa_iva, stampa_totale, stampa_dovuto, merce, sconto;
        // The totals are read from every row, and the values of the last row are kept.
        for (const QVariantList &riga : stampa.righe) {
            const auto v = [&](const char *nome) { return riga.value(stampa.nomi.indexOf(QLatin1String(nome))); };
            riepilogo.insert(v("aliquota_iva").toDouble(),
                             {importo(v("riepilogo_imponibile")), importo(v("riepilogo_imposta"))});
            stampa_imponibile = importo(v("imponibile_stampa"));
            stampa_iva = importo(v("iva_stampa"));
            stampa_totale = importo(v("totale_stampa"));
            stampa_dovuto = importo(v("da_pagare_stampa"));
            merce = importo(v("merce_stampa"));
            sconto = importo(v("sconto_ulteriore_stampa"));
        }
        Currency somma_imponibile, somma_iva;
        for (const auto &[i, v] : riepilogo.asKeyValueRange()) {
            somma_imponibile += v.first;
            somma_iva += v.second;
        }
        // The print shows the stored totals times the sign, so a credit note stored at -100 prints
        // 100.
        QVERIFY2(stampa_imponibile == Currency::daDb(segno * imponibile.db()), qPrintable(etichetta));
        QVERIFY2(stampa_iva == Currency::daDb(segno * iva.db()), qPrintable(etichetta));
        QVERIFY2(stampa_dovuto == Currency::daDb(segno * dovuto.db()), qPrintable(etichetta));
        // A professional's contribution may stand at a rate no line has; its print shows no summary.
        if (tipo != 6)
            QVERIFY2(somma_imponibile == stampa_imponibile && somma_iva == stampa_iva, qPrintable(etichetta));
        QVERIFY2(stampa_totale == stampa_imponibile + stampa_iva, qPrintable(etichetta));
        if (tipo != 6)
            QVERIFY2(merce - sconto == stampa_imponibile, qPrintable(etichetta));

        // The electronic invoice's summaries and amounts meet the stored totals.
        const DocumentoFatturaPA f = componi_fattura_pa(id);
        QVERIFY2(!f.xml.isEmpty(), qPrintable(etichetta + QStringLiteral(": ") + f.messaggio));
        // The file's summaries, taxes and amount to pay must match the print's figures, which were
        // just matched to the stored ones.
        QVERIFY2(somma(f.xml, riep + "ImponibileImporto") == stampa_imponibile, qPrintable(etichetta));
        QVERIFY2(somma(f.xml, riep + "Imposta") == stampa_iva, qPrintable(etichetta));
        QVERIFY2(somma(f.xml, "FatturaElettronicaBody/DatiPagamento/DettaglioPagamento/ImportoPagamento") ==
                     stampa_dovuto,
                 qPrintable(etichetta));
        const QStringList rifiuti = rifiuti_interscambio(f.xml, piattaforma::oggi());
        QVERIFY2(rifiuti.isEmpty(), qPrintable(etichetta + QStringLiteral(": ") + rifiuti.join(QStringLiteral("; "))));
        // Only documents 25, 50 and so on up to 300 go through the schema, twelve of the 300.
        if (n % 25 == 0)
            valida(f.xml);
    }
}

void TestEinvoice::controlli_in_ordine()
{
    // The folder exists, so each refusal below is the check's and not the missing folder's.
    crea_cartella();
    const qint64 id = documento();
    // Everything wrong at once; each step mends the datum of the message just shown.
    amb->sql(QStringLiteral("update azienda set codice_fiscale_utilizzatore = '', pi = '', indirizzo = '', "
                            "ragione_sociale = '', regime_fiscale = null"));
    // Town row 3986, whose postcode, name and province the messages below call the Prestatore's.
    amb->sql(
        QStringLiteral("update comuni set capcomune = '', nomcomune = '', provcomune = null where id_comune = 3986"));
    // Document data that fail the later checks: no office code, no tax code, a CIG with no order,
    // type 2 with no FatturaPA code, and payment ids 99 that match no row.
    amb->sql(QStringLiteral("update fatture_uscita set codice_destinatario = null, cf_dest = '', numero_ordine = '', "
                            "cig = 'Z1234567890', tipologia_fattura = 2, id_modalita_pagamento = 99, "
                            "id_condizione_pagamento = 99 where id_numero = ?"),
             {id});
    const QString azienda = QStringLiteral("update azienda set %1 = ?");
    const QString comune = QStringLiteral("update comuni set %1 = ? where id_comune = 3986");
    // The id is pasted into the text because each step binds only its one value.
    const QString doc = QStringLiteral("update fatture_uscita set %1 = ? where id_numero = ") + QString::number(id);
    // In the order the writer checks. Each step mends exactly the datum of its message, so the
    // next run stops at the following check. Reordering them breaks the test.
    const struct
    {
        const char *messaggio;
        QString correzione;
        QVariant valore;
    } passi[] = {
        {"Il codice fiscale dell'utilizzatore non è esatto", azienda.arg("codice_fiscale_utilizzatore"),
         "RSSMRA70A01F205V"},
        {"La partita iva dell'utilizzatore impostata non è esatta", azienda.arg("pi"), "07342150963"},
        {"Indirizzo Prestatore non impostato", azienda.arg("indirizzo"), "VIA DANTE 12"},
        {"CAP Prestatore NON impostato", comune.arg("capcomune"), "20121"},
        {"Città prestatore NON impostato", comune.arg("nomcomune"), "MILANO"},
        {"Provincia Prestatore NON impostata", comune.arg("provcomune"), "MI"},
        {"Ragione Sociale Prestatore NON impostata", azienda.arg("ragione_sociale"), "ROSSI SRL"},
        {"Regime Fiscale NON impostato", azienda.arg("regime_fiscale"), "RF01"},
        {"Codice Ufficio destinatario NON impostato", doc.arg("codice_destinatario"), "UFABCD"},
        {"Codice Fiscale del destinatario NON impostato", doc.arg("cf_dest"), "80012345678"},
        {"Se metti il CUP oppure il CIG devi mettere anche un numero di Ordine", doc.arg("numero_ordine"), "ORD-1"},
        {"Per questo tipo di documento non può essere emessa Fattura Elettronica", doc.arg("tipologia_fattura"), 1},
        {"necessario tipo pagamento", doc.arg("id_modalita_pagamento"), 1},
        {"necessario modalita pagamento", doc.arg("id_condizione_pagamento"), 1},
    };
    int numero_passo = 0;
    for (const auto &p : passi) {
        amb->messaggi.svuota();
        QVERIFY(!crea_fattura_pa(id));
        // Exactly one message per run: the writer stops at the first failed check.
        QCOMPARE(amb->messaggi.testi(), QStringList{QString::fromUtf8(p.messaggio)});
        // The twelve checks speak in the plain box; the payment lookups through the program's box.
        const auto &box = amb->messaggi.mostrati.last();
        // The first twelve steps expect the plain box titled Brivao 2005 with no icon, and the two
        // payment lookups the program's title with the information icon.
        if (++numero_passo <= 12) {
            QCOMPARE(box.titolo, QStringLiteral("Brivao 2005"));
            QCOMPARE(box.icona, piattaforma::Icona::Nessuna);
        } else {
            QCOMPARE(box.titolo, titolo_programma);
            QCOMPARE(box.icona, piattaforma::Icona::Informazione);
        }
        // No file and no stored name after any refusal.
        QVERIFY(QDir(amb->cartella() + QStringLiteral("/fatture_pa")).isEmpty());
        QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
        // The correction binds its value to the one "?" in the statement.
        amb->sql(p.correzione, {p.valore});
    }
    // With all fourteen data mended, the same document is written.
    QVERIFY(crea_fattura_pa(id));
    // A written file is opened once.
    QVERIFY(piattaforma::file_aperti().size() == 1);
}

void TestEinvoice::controlli_su_dati_mancanti()
{
    // No document (the list passes 0 when nothing is chosen): the first document check speaks.
    QCOMPARE(componi_fattura_pa(0).messaggio, QStringLiteral("Codice Ufficio destinatario NON impostato"));
    // A type that no longer exists cannot have an electronic invoice.
    const qint64 senza_tipo = documento();
    // A type number that no row of tipologie_documenti has.
    amb->sql(QStringLiteral("update fatture_uscita set tipologia_fattura = 77 where id_numero = ?"), {senza_tipo});
    QCOMPARE(componi_fattura_pa(senza_tipo).messaggio,
             QStringLiteral("Per questo tipo di documento non può essere emessa Fattura Elettronica"));
    // An order number alone passes the order check.
    QVERIFY(!componi_fattura_pa(documento({{QStringLiteral("numero_ordine"), QStringLiteral("ORD-2")}})).xml.isEmpty());
    // A company town that is not in the towns table empties every company value.
    amb->sql(QStringLiteral("update azienda set citta = 999999"));
    QCOMPARE(componi_fattura_pa(documento()).messaggio,
             QStringLiteral("Il codice fiscale dell'utilizzatore non è esatto"));
}

void TestEinvoice::codici_di_gara_data()
{
    // The tender codes and the order number of a business invoice (type 1) or a professional's
    // (type 6), whether the save takes them (it asks a professional's CIG only for an order), and
    // why the electronic invoice is refused (empty: it is written): its schema carries either code
    // only inside an order reference, so it refuses either without an order, whatever the kind.
    QTest::addColumn<int>("tipo");
    // Each code as the row types it, an empty string when the document has none.
    QTest::addColumn<QString>("cig");
    QTest::addColumn<QString>("cup");
    QTest::addColumn<QString>("ordine");
    // Whether the save check lets the document through, computed by manca_numero_ordine.
    QTest::addColumn<bool>("salvabile");
    // The exact refusal text, or empty when the file is written.
    QTest::addColumn<QString>("rifiuto");
    const QString cig = QStringLiteral("Z1234567890"), cup = QStringLiteral("J11B12000000001"),
                  ordine = QStringLiteral("ORD-7");
    // The refusal for a tender code with no order, whatever the kind of document.
    const QString senza_ordine = QStringLiteral("Se metti il CUP oppure il CIG devi mettere anche un numero di Ordine");
    // The refusal for an order number that holds the degree sign, which the file's alphabet does
    // not allow.
    const QString grado = non_riportabile("N. Ordine", {fuori_alfabeto("il carattere \"°\"")});
    // Every row exists once for a business invoice (type 1) and once for a professional's (type
    // 6), labelled with the kind.
    for (const auto &[tipo, genere] : {std::pair{1, "impresa"}, std::pair{6, "professionista"}}) {
        const bool impresa = tipo == 1;
        const auto riga = [genere](const char *caso) { return QByteArray(genere) + ", " + caso; };
        // A CIG with no order is never savable, for either kind.
        QTest::newRow(riga("CIG senza ordine")) << tipo << cig << ""
                                                << "" << false << senza_ordine;
        // A CUP with no order can be saved only on a professional's document, yet the file is
        // refused for both kinds.
        QTest::newRow(riga("CUP senza ordine")) << tipo << "" << cup << "" << !impresa << senza_ordine;
        QTest::newRow(riga("CIG e CUP senza ordine")) << tipo << cig << cup << "" << false << senza_ordine;
        // An order of blanks counts as no order, both for the save and for the file.
        QTest::newRow(riga("CUP con un ordine di soli spazi"))
            << tipo << "" << cup << "   " << !impresa << senza_ordine;
        // The save keeps the order number as typed; the file cannot carry it as it is.
        QTest::newRow(riga("CIG con un ordine che il file non porta")) << tipo << cig << ""
                                                                       << "°" << true << grado;
        // Two degree signs and a blank: the reason names the character once, and the blank passes.
        QTest::newRow(riga("CUP con un ordine che il file non porta")) << tipo << "" << cup << "° °" << true << grado;
        // Any tender code with an order is written.
        QTest::newRow(riga("CIG con ordine")) << tipo << cig << "" << ordine << true << "";
        QTest::newRow(riga("CUP con ordine")) << tipo << "" << cup << ordine << true << "";
        QTest::newRow(riga("CIG e CUP con ordine")) << tipo << cig << cup << ordine << true << "";
        QTest::newRow(riga("solo ordine")) << tipo << ""
                                           << "" << ordine << true << "";
        QTest::newRow(riga("nessun codice")) << tipo << ""
                                             << ""
                                             << "" << true << "";
    }
}

// Stores the row's document, checks the save rule on its stored form, then writes it. A refusal
// must leave neither a file nor a name. A written file must carry each given code inside the order
// reference and pass the schema.
void TestEinvoice::codici_di_gara()
{
    QFETCH(int, tipo);
    QFETCH(QString, cig);
    QFETCH(QString, cup);
    QFETCH(QString, ordine);
    QFETCH(bool, salvabile);
    QFETCH(QString, rifiuto);
    crea_cartella();
    const qint64 id = documento({{QStringLiteral("tipologia_fattura"), tipo},
                                 {QStringLiteral("cig"), cig},
                                 {QStringLiteral("cup"), cup},
                                 {QStringLiteral("numero_ordine"), ordine}},
                                {{1, 1000, 22, 0}});
    const std::optional<documenti::Documento> d =
        documenti::leggi_documento(documenti::Archivio::Uscita, prova::chiave(id));
    QVERIFY(d);
    // The save-time check, read from the document as stored, must agree with `salvabile`.
    QCOMPARE(!documenti::manca_numero_ordine(*d, documenti::RichiestaOrdine::Salvataggio), salvabile);

    // The write succeeds exactly when no refusal is expected.
    QCOMPARE(crea_fattura_pa(id), rifiuto.isEmpty());
    const QDir cartella(amb->cartella() + QStringLiteral("/fatture_pa"));
    if (!rifiuto.isEmpty()) {
        QCOMPARE(amb->messaggi.testi(), QStringList{rifiuto});
        // Refusals of this kind speak through the plain box titled Brivao 2005.
        QCOMPARE(amb->messaggi.mostrati.last().titolo, QStringLiteral("Brivao 2005"));
        QVERIFY(cartella.isEmpty());
        QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
        return;
    }
    QFile file(cartella.filePath(
        amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // Every code given is in the file, with its order.
    const QString ordine_xml = QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/");
    // An empty code expects no element. In "solo ordine" there is an IdDocumento but no CodiceCIG
    // or CodiceCUP.
    const auto attesi = [](const QString &v) { return v.isEmpty() ? QStringList{} : QStringList{v}; };
    QCOMPARE(valori(xml, ordine_xml + "IdDocumento"), attesi(ordine));
    QCOMPARE(valori(xml, ordine_xml + "CodiceCIG"), attesi(cig));
    QCOMPARE(valori(xml, ordine_xml + "CodiceCUP"), attesi(cup));
    valida(xml);
}

void TestEinvoice::codici_riportati_come_digitati_data()
{
    // The order number, CIG and CUP of a business invoice (type 1) or a professional's (type 6),
    // written to the order reference exactly as the document holds them (blanks around aside), or
    // the file refused naming the box and what it cannot carry: nothing altered, nothing cut.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("ordine");
    QTest::addColumn<QString>("cig");
    QTest::addColumn<QString>("cup");
    // The exact text of componi_fattura_pa's message.
    QTest::addColumn<QString>("rifiuto");     // empty: written
    // The values the three order elements must hold, in this order, when the file is written.
    QTest::addColumn<QStringList>("scritti"); // IdDocumento, CodiceCIG, CodiceCUP when written
    const QString ordine = QStringLiteral("ORD-7"), cig = QStringLiteral("Z1A2B3C4D5"),
                  cup = QStringLiteral("J11B12000000001");
    // Each row again for both kinds of document.
    for (const auto &[tipo, genere] : {std::pair{1, "impresa"}, std::pair{6, "professionista"}}) {
        const auto riga = [genere](const char *caso) { return QByteArray(genere) + ", " + caso; };
        // 20 and 15 characters, lower case, blanks and the signs XML escapes.
        QTest::newRow(riga("lunghezze massime, minuscole e segni"))
            << tipo << "n. 12/2015-a (bis)/1"
            << "z1a 2b3c4d<&>\"'" << cup << "" << QStringList{"n. 12/2015-a (bis)/1", "z1a 2b3c4d<&>\"'", cup};
        // Leading and trailing blanks are dropped, and nothing else changes.
        QTest::newRow(riga("spazi intorno")) << tipo << "  ORD-7 "
                                             << " Z1A2B3C4D5"
                                             << "J11B12000000001  "
                                             << "" << QStringList{ordine, cig, cup};
        // An order with a degree sign is refused, not rewritten without the sign.
        QTest::newRow(riga("ordine col segno di grado"))
            << tipo << "N° 12/2015"
            << ""
            << "" << non_riportabile("N. Ordine", {fuori_alfabeto("il carattere \"°\"")}) << QStringList{};
        // 25 characters against a limit of 20: refused, not cut.
        QTest::newRow(riga("ordine di 25 caratteri"))
            << tipo << "ORDINE-2026-0000000012345" << cig << "" << non_riportabile("N. Ordine", {troppo_lungo(25, 20)})
            << QStringList{};
        // Both faults are reported, the foreign letter first and then the length of 21 against 20.
        QTest::newRow(riga("ordine di 21 caratteri, con lettere accentate"))
            << tipo << "ORDINE ÀBC-2026/00001"
            << ""
            << "" << non_riportabile("N. Ordine", {fuori_alfabeto("il carattere \"À\""), troppo_lungo(21, 20)})
            << QStringList{};
        // The euro sign is outside the allowed alphabet, and the box is named Cig.
        QTest::newRow(riga("CIG col simbolo dell'euro"))
            << tipo << ordine << "Z1A€2B3C4D"
            << "" << non_riportabile("Cig", {fuori_alfabeto("il carattere \"€\"")}) << QStringList{};
        // A control character is named by its code point and marked invisible, since it cannot be
        // shown between quotes.
        QTest::newRow(riga("CIG con un carattere di controllo"))
            << tipo << ordine << "Z1A\t2B3C4D"
            << "" << non_riportabile("Cig", {fuori_alfabeto("il carattere U+0009 (invisibile)")}) << QStringList{};
        // Two offending characters, listed in the order they occur: the no-break space by code
        // point, then the degree sign.
        QTest::newRow(riga("CIG con due caratteri fuori alfabeto"))
            << tipo << ordine << "Z1A\u00A02B3C4D°"
            << "" << non_riportabile("Cig", {fuori_alfabeto("i caratteri U+00A0 (invisibile), \"°\"")})
            << QStringList{};
        // A CUP may have at most 15 characters.
        QTest::newRow(riga("CUP di 16 caratteri"))
            << tipo << ordine << ""
            << "J11B120000000012" << non_riportabile("Cup", {troppo_lungo(16, 15)}) << QStringList{};
    }
}

void TestEinvoice::codici_riportati_come_digitati()
{
    QFETCH(int, tipo);
    QFETCH(QString, ordine);
    QFETCH(QString, cig);
    QFETCH(QString, cup);
    QFETCH(QString, rifiuto);
    QFETCH(QStringList, scritti);
    const qint64 id = documento({{QStringLiteral("tipologia_fattura"), tipo},
                                 {QStringLiteral("numero_ordine"), ordine},
                                 {QStringLiteral("cig"), cig},
                                 {QStringLiteral("cup"), cup}},
                                {{1, 1000, 22, 0}});
    const DocumentoFatturaPA f = componi_fattura_pa(id);
    // Compared whole, so an empty `rifiuto` also requires no message at all.
    QCOMPARE(f.messaggio, rifiuto);
    if (!rifiuto.isEmpty()) {
        QVERIFY(f.xml.isEmpty());
        return;
    }
    const QString ordine_xml = QStringLiteral("FatturaElettronicaBody/DatiGenerali/DatiOrdineAcquisto/");
    // The three lists joined in element order must equal `scritti` exactly, so any extra or
    // altered element fails the row.
    QCOMPARE(valori(f.xml, ordine_xml + "IdDocumento") + valori(f.xml, ordine_xml + "CodiceCIG") +
                 valori(f.xml, ordine_xml + "CodiceCUP"),
             scritti);
    valida(f.xml);
}

void TestEinvoice::riepiloghi_discordi_dalle_righe_data()
{
    // The one line's price, at 22 %, which the summary states as nought.
    QTest::addColumn<double>("prezzo"); // of the one line, which the summary states as nought
    // The lines' amount as the refusal formats it, with a decimal comma.
    QTest::addColumn<QString>("righe"); // the lines' amount in the refusal; empty: the file is written
    // A gap of 130.00 between summary and lines is refused.
    QTest::newRow("130,00 di scarto") << 130.0 << "130,00";
    // 1.01 is just over one euro and refused.
    QTest::newRow("1,01 di scarto") << 1.01 << "1,01";
    // Exactly 1.00 is within the tolerance and the file is written.
    QTest::newRow("1,00 di scarto, entro l'euro") << 1.0 << "";
    QTest::newRow("0,99 di scarto") << 0.99 << "";
}

// No file whose summaries contradict its lines by more than a euro: the exchange system refuses
// it (00422), and takes it within the euro. Here the types read through a view of the archive's
// own that takes a sign of 0 as it is, so that the document's figures are nought beside its line.
void TestEinvoice::riepiloghi_discordi_dalle_righe()
{
    QFETCH(double, prezzo);
    QFETCH(QString, righe);
    crea_cartella();
    // Stored while the type still has its own sign, so the stored figures are those of the line.
    const qint64 id = documento({}, {{1, prezzo, 22, 0}});
    // Changed only after the store, for the writer's reading.
    amb->sql(QStringLiteral("update tipologie_documenti set segno = 0 where tipo = 1"));
    // A temporary view under the name the writer reads types through. It passes the 0 sign on
    // unchanged, so the document's figures come out nought next to a line of `prezzo`.
    amb->sql(QStringLiteral("create temp view v_tipologie_documenti as select tipo, nome, ordine, entrata, uscita,"
                            " numerazione, segno, magazzino, proponi_prezzi, mov_cassa, report, codice_pa,"
                            " soggetto_ritenuta, soggetto_cassa from main.tipologie_documenti"));
    // Read again after each write, since the name is stored only when a file is written.
    const auto nome = [&] {
        return amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id});
    };

    if (righe.isEmpty()) {
        // Within the euro the file is written and must still pass the schema.
        QVERIFY(crea_fattura_pa(id));
        QFile file(percorso(nome().toString()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        valida(file.readAll());
        return;
    }
    // Beyond the euro the writer refuses before writing. The message names the 22 % summary at
    // 0,00 and the lines' amount.
    QVERIFY(!crea_fattura_pa(id));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: il riepilogo IVA dell'aliquota 22% (imponibile 0,00) non corrisponde "
                                        "alle righe del documento (%1): il Sistema di Interscambio rifiuterebbe "
                                        "il file, che non è stato creato.")
                             .arg(righe)});
    QVERIFY(QDir(amb->cartella() + QStringLiteral("/fatture_pa")).isEmpty());
    QVERIFY(nome().isNull());
}

void TestEinvoice::lettura_interrotta_data()
{
    // A table the building reads, shadowed by a view that reads its first row and stops on an
    // error at the next (as a damaged archive does half-way), or at once.
    QTest::addColumn<QString>("tabella");
    // false makes the view fail after returning its first row, and true at the first one.
    QTest::addColumn<bool>("subito");
    // The lines stop at the second, after the first was read.
    QTest::newRow("righe del documento") << "elementi_fatturati" << false;
    // The articles stop at the second line's article, once the first line's has been read.
    QTest::newRow("articoli delle righe") << "articoli" << false;
    QTest::newRow("azienda") << "azienda" << true;
    QTest::newRow("testata") << "fatture_uscita" << true;
    QTest::newRow("modalità di pagamento") << "modalita_pagamenti" << true;
    QTest::newRow("progressivi dei nomi") << "fatture_pa_progressivi" << true;
}

void TestEinvoice::lettura_interrotta()
{
    // The document is refused with the database's message: no file, not even a part of one, no
    // progressive taken, no name stored.
    QFETCH(QString, tabella);
    QFETCH(bool, subito);
    crea_cartella();
    // A two-line document, the first line on the article from init().
    const qint64 id = documento();
    // The second line on an article of its own, so that the articles read stop at it.
    const qint64 altro =
        amb->sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello, stato) values ('CHV', 'ACME', "
                                "'Chiave', 1)"));
    // The last line moves to an article of its own. A read of the articles that fails after one
    // row therefore fails on this line's article.
    amb->sql(QStringLiteral("update elementi_fatturati set id_articolo = ? where id_elemento_fatturato = "
                            "(select max(id_elemento_fatturato) from elementi_fatturati)"),
             {altro});
    // The name of year and number is another document's: the progressives are read for another.
    amb->sql(QStringLiteral("insert into fatture_pa_progressivi (progressivo, id_numero) values ('412', 0)"));
    // Shadows the table with a view that fails as the row's `subito` says.
    amb->guasta_lettura(tabella, subito);

    // Whatever table fails, the write is refused.
    QVERIFY(!crea_fattura_pa(id));
    // Said in Italian, never in the engine's words.
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY2(
        amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: operazione sull'archivio non riuscita (codice 1).")),
        qPrintable(amb->messaggi.ultimo()));
    // Removing the temporary view makes the real table visible again.
    amb->sql(QStringLiteral("drop view temp.%1").arg(tabella));
    QVERIFY(QDir(amb->cartella() + QStringLiteral("/fatture_pa")).isEmpty());
    // Still only the row inserted above: no progressive was taken for this document.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_pa_progressivi")).toInt(), 1);
    QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
    // Read whole, the same document is written.
    QVERIFY(crea_fattura_pa(id));
}

void TestEinvoice::dati_obbligatori_data()
{
    // Statements split on "; ". The first one binds the document's id. The "? > 0" in statements
    // that do not concern the document only lets them take that bound value.
    QTest::addColumn<QString>("modifica"); // SQL, ? = the document's record number
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("CAP vuoto") << "update fatture_uscita set cap_dest = '' where id_numero = ?"
                               << "Errore: manca il CAP del destinatario.";
    QTest::newRow("CAP errato") << "update fatture_uscita set cap_dest = '2012' where id_numero = ?"
                                << "Errore: valore non valido per il CAP del destinatario: \"2012\".";
    // The company's postcode, on the town row it is read from.
    QTest::newRow("CAP prestatore") << "update comuni set capcomune = '201' where id_comune = 3986 and ? > 0"
                                    << "Errore: valore non valido per il CAP del prestatore: \"201\".";
    QTest::newRow("città") << "update fatture_uscita set citta_dest = null where id_numero = ?"
                           << "Errore: manca la città del destinatario.";
    // A name of blanks counts as missing, not as invalid.
    QTest::newRow("ragione sociale") << "update fatture_uscita set ragione_sociale_dest = '  ' where id_numero = ?"
                                     << "Errore: manca la ragione sociale del destinatario.";
    QTest::newRow("codice ufficio") << "update fatture_uscita set codice_destinatario = 'UF-1' where id_numero = ?"
                                    << "Errore: valore non valido per il codice ufficio del destinatario: \"UF-1\".";
    // With the VAT number emptied, the tax code is the recipient's only identifier and is checked
    // alone.
    QTest::newRow("codice fiscale")
        << "update fatture_uscita set cf_dest = 'ABC', partita_iva_dest = '' where id_numero = ?"
        << "Errore: valore non valido per il codice fiscale del destinatario: \"ABC\".";
    QTest::newRow("provincia") << "update fatture_uscita set provincia_dest = 'Milano' where id_numero = ?"
                               << "Errore: valore non valido per la provincia del destinatario: \"Milano\".";
    QTest::newRow("data") << "update fatture_uscita set data = 'ieri' where id_numero = ?"
                          << "Errore: valore non valido per la data del documento: \"ieri\".";
    QTest::newRow("articolo cancellato") << "delete from articoli where ? > 0"
                                         << "Errore: manca la descrizione della riga 1 (articolo non trovato).";
    // A document with no lines is refused before any amounts are built.
    QTest::newRow("senza righe") << "delete from elementi_fatturati where ? > 0"
                                 << "Errore: il documento non ha righe.";
    // All lines at 0 %, so a nature is needed and the empty one is refused.
    QTest::newRow("natura") << "update azienda set natura_esenzione_iva = '' where ? > 0; "
                               "update elementi_fatturati set aliquota_iva = 0"
                            << "Errore: manca la natura di esenzione IVA dell'azienda.";
    // Mode 4 needs an IBAN, and "XYZ" is not one.
    QTest::newRow("IBAN")
        << "update fatture_uscita set id_modalita_pagamento = 4, abi_cab_cc = 'XYZ' where id_numero = ?"
        << "Errore: valore non valido per l'IBAN del documento: \"XYZ\".";
    // A payment mode with no code cannot be written.
    QTest::newRow("codice modalità") << "update modalita_pagamenti set codice = null where ? > 0"
                                     << "Errore: manca il codice della modalità di pagamento.";

    // What the exchange system would refuse, said before any file is written.
    QTest::newRow("data futura") << "update fatture_uscita set data = '2025-07-01' where id_numero = ?"
                                 << "Errore: la data del documento (01/07/2025) è successiva a oggi: il Sistema di "
                                    "Interscambio non accetta fatture con una data futura.";
    // The document keeps its default date, after 2020, when the generic N2 is no longer accepted.
    // The message names the sub-codes to use.
    QTest::newRow("natura generica dal 2021")
        << "update azienda set natura_esenzione_iva = 'N2' where ? > 0; "
           "update elementi_fatturati set aliquota_iva = 0"
        << "Errore: la natura di esenzione IVA dell'azienda è N2, un codice generico che il Sistema di Interscambio "
           "non accetta più per i documenti dal 2021: impostare in azienda.natura_esenzione_iva uno dei suoi "
           "sotto-codici (N2.1, N2.2).";
    // Type 1 made a type of the professional editor: its documents carry the fund's contribution,
    // and the rates it was computed with.
    QTest::newRow("natura generica della cassa")
        << "update fatture_uscita set fp_contributo_cassa = 400000, fp_al_cassa = 4, fp_aliquota_iva_cassa = 0, "
           "fp_aliquota_ritenuta = 20 where id_numero = ?; "
           "update tipologie_documenti set uscita = 2, soggetto_cassa = 1 where tipo = 1; "
           "update azienda set natura_esenzione_cassa = 'N3'"
        << "Errore: la natura di esenzione della cassa previdenziale è N3, un codice generico che il Sistema di "
           "Interscambio non accetta più per i documenti dal 2021: impostare in azienda.natura_esenzione_cassa uno "
           "dei suoi sotto-codici (N3.1, N3.2, N3.3, N3.4, N3.5, N3.6).";
    // N9 is not a nature at all and gets the plain invalid-value message.
    QTest::newRow("natura sconosciuta") << "update azienda set natura_esenzione_iva = 'N9' where ? > 0; "
                                           "update elementi_fatturati set aliquota_iva = 0"
                                        << "Errore: valore non valido per la natura di esenzione IVA dell'azienda: "
                                           "\"N9\".";
    // A rate with three decimals is refused.
    QTest::newRow("aliquota di tre decimali") << "update elementi_fatturati set aliquota_iva = 22.001 where ? > 0"
                                              << "Errore: valore non valido per l'aliquota IVA della riga 1: "
                                                 "\"22.001\".";
    // A fraction typed for a percent: the exchange system refuses the file (00424).
    QTest::newRow("aliquota frazione")
        << "update elementi_fatturati set aliquota_iva = 0.22 where ? > 0"
        << "Errore: l'aliquota IVA della riga 1 è 0,22, tra 0 e 1: un'aliquota si scrive in percentuale (22 per il "
           "22%, non 0,22).";
    // Only the second line has quantity 1, so the message names riga 2 and its 0,5.
    QTest::newRow("aliquota frazione della seconda riga")
        << "update elementi_fatturati set aliquota_iva = 0.5 where quantita = 1 and ? > 0"
        << "Errore: l'aliquota IVA della riga 2 è 0,5, tra 0 e 1: un'aliquota si scrive in percentuale (22 per il "
           "22%, non 0,22).";
    // The fund's VAT rate written as a fraction is refused the same way as a line's.
    QTest::newRow("aliquota frazione della cassa")
        << "update fatture_uscita set fp_contributo_cassa = 400000, fp_al_cassa = 4, fp_aliquota_iva_cassa = 0.04, "
           "fp_aliquota_ritenuta = 20 where id_numero = ?; "
           "update tipologie_documenti set uscita = 2, soggetto_cassa = 1 where tipo = 1"
        << "Errore: l'aliquota IVA della cassa previdenziale del documento è 0,04, tra 0 e 1: un'aliquota si scrive "
           "in percentuale (22 per il 22%, non 0,22).";
    // X is neither I, D nor S.
    QTest::newRow("esigibilità sconosciuta") << "update fatture_uscita set esigibilita_iva = 'X' where id_numero = ?"
                                             << "Errore: valore non valido per l'esigibilità IVA del documento: "
                                                "\"X\".";
    // The lower-case s is read as S, as the message shows, and it still conflicts with no split
    // payment.
    QTest::newRow("esigibilità e scissione discordi")
        << "update fatture_uscita set esigibilita_iva = 's', art17 = 0 where id_numero = ?"
        << "Errore: l'esigibilità IVA del documento (S) non concorda con la scissione dei pagamenti con cui è stato "
           "salvato: aprire il documento e salvarlo di nuovo.";
    // XXXXXXX with an Italian recipient is refused.
    QTest::newRow("XXXXXXX in Italia")
        << "update fatture_uscita set codice_destinatario = 'XXXXXXX' where id_numero = ?"
        << "Errore: il codice destinatario XXXXXXX è riservato ai destinatari esteri: indicare il codice ufficio del "
           "cliente, oppure 0000000.";
    // Foreign town and province, but a VAT number with no country letters.
    QTest::newRow("estero senza paese")
        << "update fatture_uscita set citta_dest = 'ESTERO', provincia_dest = 'EE', partita_iva_dest = '123456789' "
           "where id_numero = ?"
        << "Errore: manca il paese del destinatario estero: scrivere la partita IVA del cliente con la sigla del suo "
           "paese davanti (per esempio DE123456789).";
    // Ten digits is not an Italian VAT number.
    QTest::newRow("partita IVA del destinatario")
        << "update fatture_uscita set partita_iva_dest = '8001234567' where id_numero = ?"
        << "Errore: valore non valido per la partita IVA del destinatario: \"8001234567\".";
    // A personal tax code put where the company's VAT number belongs is refused.
    QTest::newRow("partita IVA dell'utilizzatore")
        << "update azienda set pi = 'RSSMRA70A01F205V' where ? > 0"
        << "Errore: valore non valido per la partita IVA dell'utilizzatore: \"RSSMRA70A01F205V\".";
    // The codes below are unknown to the writer's own list and are refused before the schema is
    // ever involved.
    QTest::newRow("codice modalità sconosciuto") << "update modalita_pagamenti set codice = 'MP24' where ? > 0"
                                                 << "Errore: valore non valido per il codice della modalità di "
                                                    "pagamento: \"MP24\".";
    QTest::newRow("codice condizione sconosciuto") << "update condizioni_pagamento set codice = 'TP04' where ? > 0"
                                                   << "Errore: valore non valido per il codice della condizione di "
                                                      "pagamento: \"TP04\".";
    QTest::newRow("regime fiscale abolito") << "update azienda set regime_fiscale = 'RF03' where ? > 0"
                                            << "Errore: valore non valido per il regime fiscale dell'azienda: "
                                               "\"RF03\".";
    QTest::newRow("tipo di documento sconosciuto")
        << "update tipologie_documenti set codice_pa = 'TD07' where tipo = 1 and ? > 0"
        << "Errore: valore non valido per il codice FatturaPA del tipo di documento: \"TD07\".";
}

void TestEinvoice::dati_obbligatori()
{
    QFETCH(QString, modifica);
    QFETCH(QString, messaggio);
    crea_cartella();
    const qint64 id = documento();
    // Only the first statement takes the bound id. The later ones run without any binding.
    const QStringList istruzioni = modifica.split(QStringLiteral("; "));
    amb->sql(istruzioni.first(), {id});
    for (const QString &s : istruzioni.mid(1))
        amb->sql(s);

    // Every row ends the same way: refused, one message in the plain box, no file, no name stored.
    QVERIFY(!crea_fattura_pa(id));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(amb->messaggi.mostrati.last().titolo, QStringLiteral("Brivao 2005"));
    QVERIFY(QDir(amb->cartella() + QStringLiteral("/fatture_pa")).isEmpty());
    QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
}

void TestEinvoice::anagrafica_prestatore_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("codfis");
    // An empty value means the file must name the company's person by Nome and Cognome instead.
    QTest::addColumn<QString>("denominazione"); // empty: Nome and Cognome expected
    QTest::addColumn<bool>("codice_fiscale");

    // First and last name both given: Nome, Cognome and the personal tax code are written.
    QTest::newRow("persona") << "MARIO"
                             << "ROSSI"
                             << "RSSMRA70A01F205V"
                             << "" << true;
    // Without a surname the company name is written as Denominazione, and the personal tax code is
    // still written.
    QTest::newRow("solo il nome") << "MARIO"
                                  << ""
                                  << "RSSMRA70A01F205V"
                                  << "ROSSI FORNITURE SRL" << true;
    // Two-letter names and an 11-digit code: Denominazione, and no CodiceFiscale element.
    QTest::newRow("nomi corti") << "AB"
                                << "CD"
                                << "07342150963"
                                << "ROSSI FORNITURE SRL" << false;
    // No names at all: Denominazione only.
    QTest::newRow("ditta") << ""
                           << ""
                           << "07342150963"
                           << "ROSSI FORNITURE SRL" << false;
}

void TestEinvoice::anagrafica_prestatore()
{
    QFETCH(QString, nome);
    QFETCH(QString, cognome);
    QFETCH(QString, codfis);
    QFETCH(QString, denominazione);
    QFETCH(bool, codice_fiscale);
    // Only these three company columns change, and the rest stay as init() set them.
    amb->sql(QStringLiteral("update azienda set nome = ?, cognome = ?, codfis = ?"), {nome, cognome, codfis});

    const QByteArray xml = componi_fattura_pa(documento()).xml;
    const QString dati = QStringLiteral("FatturaElettronicaHeader/CedentePrestatore/DatiAnagrafici/");
    if (denominazione.isEmpty()) {
        QCOMPARE(valori(xml, dati + "Anagrafica/Nome"), QStringList{nome});
        QCOMPARE(valori(xml, dati + "Anagrafica/Cognome"), QStringList{cognome});
        QVERIFY(valori(xml, dati + "Anagrafica/Denominazione").isEmpty());
    } else {
        QCOMPARE(valori(xml, dati + "Anagrafica/Denominazione"), QStringList{denominazione});
        QVERIFY(valori(xml, dati + "Anagrafica/Nome").isEmpty());
        QVERIFY(valori(xml, dati + "Anagrafica/Cognome").isEmpty());
    }
    // The element appears with the company's code, or not at all.
    QCOMPARE(valori(xml, dati + "CodiceFiscale"), codice_fiscale ? QStringList{codfis} : QStringList{});
    valida(xml);
}

void TestEinvoice::testi_e_codici()
{
    // Brand with an accented letter and an ampersand. Model with angle brackets, curly quotes, an
    // en dash and a Greek letter, to see which characters survive.
    amb->sql(QStringLiteral("update articoli set marca = ?, modello = ?"),
             {QStringLiteral("PERÒ & C"), QStringLiteral("Chiave <10> \u201Cinglese\u201D \u2013 \u03A9")});
    // Each value tests one rule: a 70-character address, an office code with blanks and lower
    // case, a lower-case province, a postcode with a leading blank, a reason with a line break,
    // and no due date.
    const qint64 id = documento(
        {
            {QStringLiteral("ragione_sociale_dest"), QStringLiteral("ROSSI & FIGLI DI CITTÀ SRL")},
            {QStringLiteral("indirizzo_dest"), QString(70, QLatin1Char('V'))},
            {QStringLiteral("codice_destinatario"), QStringLiteral(" ufabcd ")},
            {QStringLiteral("provincia_dest"), QStringLiteral("mi")},
            {QStringLiteral("cap_dest"), QStringLiteral(" 20121")},
            {QStringLiteral("causale"), QStringLiteral("RIGA 1\r\nRIGA 2")},
            {QStringLiteral("scadenza_fattura"), QStringLiteral("")},
        },
        {{1, 10, 22, 0}});
    const DocumentoFatturaPA f = componi_fattura_pa(id);
    QVERIFY2(!f.xml.isEmpty(), qPrintable(f.messaggio));

    const QString cessionario = QStringLiteral("FatturaElettronicaHeader/CessionarioCommittente/");
    // Special characters are escaped, Latin-1 letters written as UTF-8, others made plain or left out.
    QVERIFY(f.xml.contains("ROSSI &amp; FIGLI DI CITT\xC3\x80 SRL"));
    // Curly quotes become straight quotes and the en dash a hyphen. The Greek letter is dropped,
    // and so is the blank that would then close the text.
    QCOMPARE(valori(f.xml, "FatturaElettronicaBody/DatiBeniServizi/DettaglioLinee/Descrizione"),
             QStringList{QStringLiteral("PERÒ & C - Chiave <10> \"inglese\" -")});
    // Angle brackets are escaped in the raw file, while valori reads them back plain.
    QVERIFY(f.xml.contains("Chiave &lt;10&gt;"));
    // The 70-character address is cut to 60.
    QCOMPARE(valori(f.xml, cessionario + "Sede/Indirizzo"), QStringList{QString(60, QLatin1Char('V'))});
    // Each of the two break characters becomes a blank, hence two blanks between the lines.
    QCOMPARE(valori(f.xml, "FatturaElettronicaBody/DatiGenerali/DatiGeneraliDocumento/Causale"),
             QStringList{QStringLiteral("RIGA 1  RIGA 2")});
    // Codes trimmed and upper-cased.
    QCOMPARE(valori(f.xml, "FatturaElettronicaHeader/DatiTrasmissione/CodiceDestinatario"),
             QStringList{QStringLiteral("UFABCD")});
    QCOMPARE(valori(f.xml, cessionario + "Sede/Provincia"), QStringList{QStringLiteral("MI")});
    QCOMPARE(valori(f.xml, cessionario + "Sede/CAP"), QStringList{QStringLiteral("20121")});
    // No due date: the optional element is left out.
    QVERIFY(!f.xml.contains("DataScadenzaPagamento"));

    // An empty optional province is left out as well.
    amb->sql(QStringLiteral("update fatture_uscita set provincia_dest = '' where id_numero = ?"), {id});
    // The same document composed again after its province was emptied.
    const QByteArray senza_provincia = componi_fattura_pa(id).xml;
    QVERIFY(valori(senza_provincia, cessionario + "Sede/Provincia").isEmpty());
    valida(f.xml);
    valida(senza_provincia);
}

void TestEinvoice::forma_del_file()
{
    const QByteArray xml = componi_fattura_pa(documento()).xml;
    // The declaration comes first and lines end with CRLF.
    QVERIFY(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    // The closing root tag is followed by two CRLFs.
    QVERIFY(xml.endsWith("</p:FatturaElettronica>\r\n\r\n"));
    // Every newline is part of a CRLF, so there is no bare LF anywhere.
    QCOMPARE(xml.count("\n"), xml.count("\r\n"));
    QVERIFY(xml.contains("<FatturaElettronicaHeader>\r\n"));
    QVERIFY(xml.contains("<IdPaese>IT</IdPaese>\r\n"));
    // Only the opening root carries the p: prefix, and the closing "</p:" does not match "<p:".
    QCOMPARE(xml.count("<p:"), 1);

    QXmlStreamReader r(xml);
    // Skips the declaration so that the reader stands on the root.
    while (!r.isStartElement())
        r.readNext();
    QCOMPARE(r.name().toString(), QStringLiteral("FatturaElettronica"));
    QCOMPARE(r.namespaceUri().toString(),
             QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2"));
    // The root's versione must be FPA12 for this default document.
    QCOMPARE(r.attributes().value(QStringLiteral("versione")).toString(), QStringLiteral("FPA12"));
    QCOMPARE(r.attributes()
                 .value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"))
                 .toString(),
             QStringLiteral("http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2 "
                            "http://www.fatturapa.gov.it/export/fatturazione/sdi/fatturapa/v1.2/"
                            "Schema_del_file_xml_FatturaPA_versione_1.2.xsd"));
    // The root declares exactly these three prefixes, in this order.
    QStringList prefissi;
    for (const auto &n : r.namespaceDeclarations())
        prefissi << n.prefix().toString() + QLatin1Char('=') + n.namespaceUri().toString();
    QCOMPARE(prefissi, (QStringList{"ds=http://www.w3.org/2000/09/xmldsig#",
                                    "p=http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2",
                                    "xsi=http://www.w3.org/2001/XMLSchema-instance"}));
    // The transmission format matches the root's versione.
    QCOMPARE(valori(xml, "FatturaElettronicaHeader/DatiTrasmissione/FormatoTrasmissione"), QStringList{"FPA12"});
    valida(xml);
}

void TestEinvoice::scrive_registra_e_apre()
{
    crea_cartella();
    const qint64 id = documento();
    QVERIFY(crea_fattura_pa(id));

    // The company's VAT digits, then the progressive: the document's year ends in 4 and its number
    // is 12, giving 412.
    const QString nome = QStringLiteral("IT07342150963_412.xml");
    QCOMPARE(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString(),
             nome);
    QFile file(percorso(nome));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file on disk is byte for byte what componi_fattura_pa builds for the same document.
    QCOMPARE(file.readAll(), componi_fattura_pa(id).xml);
    // The confirmation names the file by its path below the working folder.
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("\\fatture_pa\\IT07342150963_412.xml creato.")});
    QCOMPARE(amb->messaggi.mostrati.last().titolo, QStringLiteral("Brivao 2005"));
    QCOMPARE(amb->messaggi.mostrati.last().icona, piattaforma::Icona::Nessuna);
    // The written file is handed to the opener once, by its full path.
    QCOMPARE(piattaforma::file_aperti(), QStringList{percorso(nome)});

    // With no program to open it, the user is told where the file is.
    piattaforma::registra_programmi(true, false);
    amb->messaggi.svuota();
    // Written a second time, the document keeps its name. The confirmation comes first, then the
    // notice with the file's native path.
    QVERIFY(crea_fattura_pa(id));
    QCOMPARE(amb->messaggi.testi(),
             (QStringList{QStringLiteral("\\fatture_pa\\IT07342150963_412.xml creato."),
                          QStringLiteral("Attenzione, nessun programma ha potuto aprire il file. Si trova in: ") +
                              QDir::toNativeSeparators(percorso(nome))}));
}

void TestEinvoice::dall_editore_alla_lista_data()
{
    // Typed in the editor's office-code box, upper- or lower-case.
    QTest::addColumn<QString>("ufficio");     // typed in "Codice Ufficio"
    // Typed as the editor's edit text, lower-case in the public-body row.
    QTest::addColumn<QString>("esigibilita"); // typed in "Esigibilta I.V.A."
    // The transmission format expected from the office code.
    QTest::addColumn<QString>("formato");
    // For the private firm: 23.32 + 10.04 + 2.00 = 35.36 taxable plus 6.14 VAT, which is 41.50.
    // Under split payment only the 35.36.
    QTest::addColumn<QString>("da_pagare");
    // Weighed quantities at two rates: 35,36 taxable and 6,14 VAT stored, and so written.
    QTest::newRow("azienda privata") << "0000000"
                                     << "I"
                                     << "FPR12"
                                     << "41.50";
    // Split payment with an exempt line: the amount due is the taxable amount alone.
    QTest::newRow("ente pubblico") << "ufabcd"
                                   << "s"
                                   << "FPA12"
                                   << "35.36";
}

void TestEinvoice::dall_editore_alla_lista()
{
    // As a user does it: the invoice made and saved in the editor, the electronic invoice asked
    // for from the list of outgoing documents.
    QFETCH(QString, ufficio);
    QFETCH(QString, esigibilita);
    QFETCH(QString, formato);
    QFETCH(QString, da_pagare);
    using prova_documenti::scegli_riga;
    using prova_documenti::scrivi;
    crea_cartella();
    // The editor and the list are opened through the registered windows.
    registra_finestre_documents();
    registra_finestre_articles();
    prova::Cliente cl;
    cl.ragione_sociale = QStringLiteral("BIANCHI COSTRUZIONI SRL");
    // The same 11 digits serve as the client's VAT number and tax code.
    cl.pi = cl.codfis = QStringLiteral("01234567897");
    const qint64 cliente = prova::cliente(cl);
    // Each article's id with its quantity typed as a user would, with a decimal comma.
    QList<QPair<qint64, QString>> righe;
    for (const auto &[codice, prezzo, aliquota, quantita] :
         {std::tuple{"A1", 5.37, 22.0, "4,343"}, std::tuple{"A2", 2.59, 10.0, "3,877"},
          std::tuple{"A3", 1.0, 0.0, "2"}}) {
        prova::Articolo a;
        a.codice = QLatin1String(codice);
        a.prezzo_vendita = prezzo;
        a.aliquota = aliquota;
        righe << qMakePair(prova::articolo(a), QString::fromLatin1(quantita));
    }
    // A warehouse the editor can pick, returned as its id.
    const qint64 deposito = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('CENTRALE', 1)"));

    auto *f = apri<Fatture_uscita>(QStringLiteral("Fatture_uscita"));
    QVERIFY(f);
    // The warehouses are loaded before Combo8 is given this one.
    f->carica_magazzini();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo8"), deposito));
    QVERIFY(premi(f, "Command6"));
    scegli_riga(f, "List3", cliente);
    // Each article is picked, its quantity typed and the line added in turn.
    for (const auto &[articolo, quantita] : righe) {
        scegli_riga(f, "List4", articolo);
        scrivi(f, "Text5", quantita);
        QVERIFY(premi(f, "Command3"));
    }
    scrivi(f, "Text8", ufficio);
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo2"), 4));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo9"), 2));
    controllo<QComboBox>(f, "Combo10")->setEditText(esigibilita);
    amb->messaggi.svuota();
    // Saves through the editor. Nothing stored makes the next check fail with the editor's
    // messages.
    QVERIFY(premi(f, "Command9"));
    // The highest id is the document just saved.
    const qint64 id = amb->valore(QStringLiteral("select max(id_numero) from fatture_uscita")).toLongLong();
    QVERIFY2(id > 0, qPrintable(amb->messaggi.testi().join(QLatin1Char('|'))));

    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    QVERIFY(lista);
    // The list's first row must be that document.
    seleziona_riga(controllo<QListView>(lista, "List1"), 0);
    QCOMPARE(lista->numero_selezionato(), id);
    amb->messaggi.svuota();
    // Asks for the electronic invoice from the list, as a user does.
    QVERIFY(premi(lista, "Command4"));
    const QString nome =
        amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString();
    // The confirmation names the stored file name.
    QCOMPARE(amb->messaggi.testi().value(0), QStringLiteral("\\fatture_pa\\") + nome + QStringLiteral(" creato."));
    QFile file(percorso(nome));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();

    valida(xml);
    QCOMPARE(rifiuti_interscambio(xml, piattaforma::oggi()), QStringList());
    const TotaliMemorizzati t{memorizzato(*amb, id, "totale_imponibile"), memorizzato(*amb, id, "iva"),
                              memorizzato(*amb, id, "totale_fattura"), memorizzato(*amb, id, "fp_contributo_cassa")};
    // The file from the editor must add up to its stored totals to the cent.
    QCOMPARE(differenze_dai_totali(xml, t), QStringList());
    QCOMPARE(valori(xml, "FatturaElettronicaHeader/DatiTrasmissione/FormatoTrasmissione"), QStringList{formato});
    QCOMPARE(valori(xml, "FatturaElettronicaBody/DatiPagamento/DettaglioPagamento/ImportoPagamento"),
             QStringList{da_pagare});
}

void TestEinvoice::nomi_mai_riusati()
{
    crea_cartella();
    // Only the digits of the VAT number make the name, whatever was typed around them.
    amb->sql(QStringLiteral("update azienda set pi = ?"), {QStringLiteral(" IT 0734 2150963 ")});
    // Answers the stored name, or the refusal prefixed by "non scritto", so a failed comparison
    // shows why nothing was written.
    const auto scrivi = [this](qint64 numero, const char *data) {
        const qint64 id =
            documento({{QStringLiteral("numero"), numero}, {QStringLiteral("data"), QLatin1String(data)}});
        if (!crea_fattura_pa(id))
            return QStringLiteral("non scritto: ") + amb->messaggi.ultimo();
        return amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString();
    };
    const QString testa = QStringLiteral("IT07342150963_");
    // The year's last digit and the number, while that fits in five characters and is free.
    QCOMPARE(scrivi(7, "2014-06-01"), testa + "47.xml");
    // Number 7 of a year ending in 4 again gives "47", which is taken, so the first free letter
    // progressive A0000 is used.
    QCOMPARE(scrivi(7, "2024-02-01"), testa + "A0000.xml");
    // "4123456" is longer than five characters, so the next letter progressive follows.
    QCOMPARE(scrivi(123456, "2024-02-02"), testa + "A0001.xml");
    // "41234" has five characters and is free.
    QCOMPARE(scrivi(1234, "2024-02-03"), testa + "41234.xml");
    // Written again, a document keeps its name and replaces its file.
    const qint64 secondo =
        amb->valore(QStringLiteral("select id_numero from fatture_uscita where nome_file = ?"), {testa + "A0000.xml"})
            .toLongLong();
    // The second write must reuse A0000.
    QVERIFY(crea_fattura_pa(secondo));
    QCOMPARE(
        amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {secondo}).toString(),
        testa + "A0000.xml");
    // Four files, sorted by name, digits before letters. The rewrite replaced its file instead of
    // adding one.
    QCOMPARE(QDir(amb->cartella() + QStringLiteral("/fatture_pa")).entryList(QDir::Files, QDir::Name),
             (QStringList{testa + "41234.xml", testa + "47.xml", testa + "A0000.xml", testa + "A0001.xml"}));
    // A deleted document's name is never given again, nor a name some document already holds.
    amb->sql(QStringLiteral("delete from fatture_uscita where nome_file = ?"), {testa + "47.xml"});
    // Another document holds A0002 without any file written, and the name must still count as
    // taken.
    amb->sql(QStringLiteral("update fatture_uscita set nome_file = ? where id_numero = ?"),
             {testa + "A0002.xml", documento({{QStringLiteral("numero"), 99}})});
    // "47" belonged to a deleted document and A0000 to A0002 are taken, so A0003 is next.
    QCOMPARE(scrivi(7, "2024-03-01"), testa + "A0003.xml");
    // The progressive counts on in letters and digits.
    amb->sql(QStringLiteral("insert into fatture_pa_progressivi (progressivo, id_numero) values ('B00ZZ', 0)"));
    // Counted on from B00ZZ, the last two places roll over past Z and carry into the third, giving
    // B0100.
    QCOMPARE(scrivi(100000, "2025-01-02"), testa + "B0100.xml");
}

void TestEinvoice::nome_non_registrato_data()
{
    // The trigger that makes the database refuse one write.
    QTest::addColumn<QString>("blocco"); // the trigger that refuses the write
    // Whether the file is written and announced.
    QTest::addColumn<bool>("scritto");   // the file is written and said created
    // A progressive the database cannot remember gives no file: another document could get its
    // name, and the exchange system refuses a name it has received before.
    QTest::newRow("progressivo") << "create trigger blocco before insert on fatture_pa_progressivi "
                                    "begin select raise(abort, 'disco pieno'); end"
                                 << false;
    // Once the progressive is taken, a name the document cannot record is said, the file kept.
    QTest::newRow("nome del documento") << "create trigger blocco before update of nome_file on fatture_uscita "
                                           "begin select raise(abort, 'disco pieno'); end"
                                        << true;
}

void TestEinvoice::nome_non_registrato()
{
    QFETCH(QString, blocco);
    QFETCH(bool, scritto);
    crea_cartella();
    const qint64 id = documento();
    // The trigger aborts with its own message, which the writer must show.
    amb->sql(blocco);

    QCOMPARE(crea_fattura_pa(id), scritto);
    const QString nome = QStringLiteral("IT07342150963_412.xml");
    // The file exists only when the name was refused after the progressive was taken.
    QCOMPARE(QFileInfo::exists(percorso(nome)), scritto);
    // In neither case is the name stored on the document.
    QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
    // The progressive stays taken only in the second case. In the first, the insert itself was
    // refused.
    QCOMPARE(
        amb->valore(QStringLiteral("select count(*) from fatture_pa_progressivi where progressivo = '412'")).toInt(),
        scritto ? 1 : 0);
    // The refusal first, and the confirmation only when there is a file.
    const QStringList testi = amb->messaggi.testi();
    // One message when nothing was written, two when a file exists.
    QCOMPARE(testi.size(), scritto ? 2 : 1);
    QVERIFY2(testi.first().startsWith(QStringLiteral("Errore: disco pieno")), qPrintable(testi.first()));
    if (scritto)
        QCOMPARE(testi.last(), QStringLiteral("\\fatture_pa\\") + nome + QStringLiteral(" creato."));
    // Opened only when there is a file.
    QCOMPARE(piattaforma::file_aperti().size(), scritto ? 1 : 0);
}

void TestEinvoice::cartella_mancante()
{
    // The document already holds a name, which the refused write must leave unchanged.
    const qint64 id = documento({{QStringLiteral("nome_file"), QStringLiteral("precedente.xml")}});
    QVERIFY(!crea_fattura_pa(id));
    // One message only: the missing folder stops the write.
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: la cartella fatture_pa non esiste")));
    // The writer does not create the folder.
    QVERIFY(!QFileInfo::exists(amb->cartella() + QStringLiteral("/fatture_pa")));
    QCOMPARE(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).toString(),
             QStringLiteral("precedente.xml"));
    QVERIFY(piattaforma::file_aperti().isEmpty());
}

void TestEinvoice::file_non_scrivibile()
{
    crea_cartella();
    // A folder where the file should go cannot be replaced by the file.
    QVERIFY(QDir(amb->cartella()).mkpath(QStringLiteral("fatture_pa/IT07342150963_412.xml")));
    const qint64 id = documento();
    QVERIFY(!crea_fattura_pa(id));
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: impossibile scrivere il file ")));
    // The message names the full path with native separators and says no file was created.
    QCOMPARE(amb->messaggi.ultimo(),
             QStringLiteral("Errore: impossibile scrivere il file %1: la cartella non si può scrivere o il disco è "
                            "pieno. Nessun file è stato creato.")
                 .arg(QDir::toNativeSeparators(
                     QDir(amb->cartella()).filePath(QStringLiteral("fatture_pa/IT07342150963_412.xml")))));
    // No name stored and nothing opened.
    QVERIFY(amb->valore(QStringLiteral("select nome_file from fatture_uscita where id_numero = ?"), {id}).isNull());
    QVERIFY(piattaforma::file_aperti().isEmpty());
}

// Builds main() from the class, running every private slot in declaration order.
QTEST_MAIN(TestEinvoice)
#include "test_einvoice.moc"
