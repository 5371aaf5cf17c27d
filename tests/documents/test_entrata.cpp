// The incoming documents: their line and save checks, the totals, the article pick, the save,
// open and delete on the shared document core, and the list of the stored incoming documents.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/giacenza_articolo.h"
#include "articles/zoom_articoli.h"
#include "documents/documento.h"
#include "documents/incoming/Fatture_Entrata.h"
#include "documents/incoming/entrata.h"
#include "documents/incoming/zoom_fatture_entrata.h"
#include "documents/modello_documenti.h"
#include "platform/messaggi.h"
#include "tests/documents/fixture_documents.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/posti.h"
#include "warehouse/Movimenti_articoli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace documenti;
using namespace prova_documenti;

namespace {

// ---- fixture ----

qint64 fornitore(const QString &nome, int tipo_cf = 2, const QString &pi = QStringLiteral("01234567890"))
{
    // Builds a party record from the name alone: the tax code is "CF" plus the first three
    // characters, so "ROSSI SRL" gets "CFROS", which later shows in the editor's party label and
    // in the stored header. The type defaults to 2 and the VAT number to one shared value; the
    // searches pass type 1 or another VAT number to tell parties apart. Returns the new record's
    // id.
    prova::Cliente c;
    c.ragione_sociale = nome;
    c.tipo_cf = tipo_cf;
    c.pi = pi;
    c.codfis = QStringLiteral("CF") + nome.left(3);
    return prova::cliente(c);
}

// An article with its purchase price (the price the incoming editor proposes).
qint64 articolo(const QString &codice, double acquisto, double aliquota = 22, int mov_magazzino = 1, int stato = 1)
{
    prova::Articolo a;
    a.codice = codice;
    a.modello = QStringLiteral("MODELLO ") + codice;
    a.aliquota = aliquota;
    a.unita_misura = QStringLiteral("pz");
    a.mov_magazzino = mov_magazzino;
    a.stato = stato;
    // The price goes in by an update once the record and its id exist, on prezzo_listino, the
    // column the incoming editor proposes as purchase price; an article made with 12.5 shows
    // "12,5" in the price box once picked.
    const qint64 id = prova::articolo(a);
    dati::scrivi(QStringLiteral("update articoli set prezzo_listino = ? where id_articolo = ?"), {acquisto, id});
    return id;
}

// A header of an incoming document as an earlier save left it (the checks need no lines).
qint64 testata(AmbienteTest &amb, const QString &chiave, qint64 cliente, int tipo, qint64 numero, const QString &data)
{
    // Writes only the header columns that the number and type checks read; totals and lines stay
    // absent. Returns what amb.sql gives for the insert, the same row id the list fixtures key
    // their names by.
    return amb.sql(QStringLiteral("insert into fatture_entrata (id_fattura, cliente, tipologia_fattura, numero, data)"
                                  " values (?, ?, ?, ?, ?)"),
                   {chiave, cliente, tipo, numero, data});
}

// Puts one unsaved line straight into elementi, the buffer a document's lines sit in until a save
// moves them to elementi_fatturati; VAT is fixed at 22 and discount at 0. Used to see whether a
// later "Genera", a save or an open clears the buffer of a given key.
void riga_buffer(AmbienteTest &amb, const QString &chiave, qint64 id_articolo, double quantita = 1, double prezzo = 10)
{
    amb.sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva,"
                           " sconto) values (?, ?, ?, ?, 22, 0)"),
            {chiave, id_articolo, quantita, prezzo});
}

Fatture_Entrata *apri_editore()
{
    // Both window groups are registered before opening, so the editor's buttons that open the
    // article picker or the new-article window find them; the movements window stays unregistered
    // until a test adds it.
    registra_finestre_documents();
    registra_finestre_articles();
    return apri<Fatture_Entrata>(QStringLiteral("Fatture_Entrata"));
}

// The record ids a model-backed list holds, in order.
QList<qint64> id_di(QWidget *f, const char *lista)
{
    // The whole model is loaded before counting, so rowCount reaches every row the list holds and
    // the ids come out in the list's own order.
    auto *m = qobject_cast<ModelloRighe *>(controllo<QListView>(f, lista)->model());
    m->carica_tutto();
    QList<qint64> id;
    for (int r = 0; r < m->rowCount(); ++r)
        id << m->id(r);
    return id;
}

// One line as typed: each figure is text, read by the editor as a user's typing would be. A null
// price or VAT rate leaves what the article pick proposed, while an empty string would be typed
// and so empty the box; the discount is always typed, "0" by default.
struct Riga
{
    qint64 articolo;
    QString quantita, prezzo = QString(), sconto = QStringLiteral("0"), aliquota = QString();
};

// Picks the article of a line, types what is given over what the pick proposed and inserts it.
void inserisci_riga(Fatture_Entrata *f, const Riga &r)
{
    // The pick comes first because it fills unit, price and VAT rate from the article; the boxes
    // typed after it then override those proposals.
    scegli_riga(f, "List4", r.articolo);
    scrivi(f, "Text5", r.quantita);
    if (!r.prezzo.isNull())
        scrivi(f, "Text6", r.prezzo);
    if (!r.aliquota.isNull())
        scrivi(f, "Text7", r.aliquota);
    scrivi(f, "Text31", r.sconto);
    // Command3 is "Inserisci". A failed QVERIFY here returns only from this helper, so the caller
    // goes on, but the failure is still recorded for the running test.
    QVERIFY(premi(f, "Command3"));
}

// A new document in the editor: type, key, supplier, date, number and lines; the default deposit
// stays chosen. Ready to be saved.
void prepara(Fatture_Entrata *f, int tipo, qint64 id_fornitore, const QList<Riga> &righe,
             const QString &numero = QStringLiteral("15"), const QString &data = QStringLiteral("05/03/2015"))
{
    // The type must be chosen before "Genera" (Command6): without it Genera refuses with
    // "Selezionare la tipologia del documento.", and after it the type is locked until the reset.
    // Supplier, date and number follow; lines come last because inserting one needs a key.
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), tipo));
    QVERIFY(premi(f, "Command6"));
    scegli_riga(f, "List3", id_fornitore);
    scrivi(f, "Text14", data);
    scrivi(f, "Text15", numero);
    for (const Riga &r : righe)
        inserisci_riga(f, r);
}

QStringList totali_mostrati(QWidget *f)
{
    // The three totals in the order the editor shows them: taxable amount, VAT and document total,
    // e.g. "36,00", "7,92", "43,92" for two lines of 2 x 10 less 10 % at 22 %.
    return {testo_di(f, "Text1"), testo_di(f, "Text3"), testo_di(f, "Text12")};
}

QStringList righe_lista(QWidget *f)
{
    QStringList r;
    // The first row of List1 is the caption, the second a rule of dashes, and each document line
    // follows, so a document of n lines gives n + 2 rows.
    auto *l = controllo<QListWidget>(f, "List1");
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

// A message backend that also notes a label's text at each box, to see the save's progress mark
// while its confirmation is shown.
class MessaggiConEtichetta : public piattaforma::MessaggiRegistrati
{
public:
    // The label to sample; left null, an empty text is noted for each box.
    QLabel *etichetta = nullptr;
    QStringList viste;
    void mostra(const QString &testo, const QString &titolo, piattaforma::Icona icona) override
    {
        // The label is read before the box is passed on, so the note holds what it said while the
        // message was up, e.g. "SIII" during the save's confirmation, which the editor clears
        // afterwards.
        viste << (etichetta ? etichetta->text() : QString());
        MessaggiRegistrati::mostra(testo, titolo, icona);
    }
};

} // namespace

class TestEntrata : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Each test gets a new environment; pronto() must hold before any SQL runs.
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        // Two extra incoming types with their own series 20 and 21 and no stock movement: type 20
        // has proponi_prezzi 0, so picking an article proposes zeros, while type 21 leaves the
        // rule null and behaves as if no type were chosen. Both also appear at the end of the
        // editor's type list.
        amb->sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, ordine, entrata, numerazione, segno,"
                                " magazzino, proponi_prezzi) values (20, 'Senza prezzi', 20, 1, 20, 1, 0, 0),"
                                " (21, 'Regola vuota', 21, 1, 21, 1, 0, null)"));
    }
    void cleanup()
    {
        // Windows are closed while the environment still exists, then the environment is dropped,
        // so no window of one test lives on into the next.
        chiudi_tutte_le_finestre();
        amb.reset();
    }

    void controlli_riga_data();
    void controlli_riga();
    void controlli_salvataggio_data();
    void controlli_salvataggio();
    void totali_data();
    void totali();
    void prezzo_senza_iva_data();
    void prezzo_senza_iva();
    void scelta_articolo_data();
    void scelta_articolo();
    void selettore_riaperto_dall_anagrafica();
    void ricerche_data();
    void ricerche();
    void tipologia_genera_e_scadenza();
    void caselle_ferme_al_cambio_di_tipo_data();
    void caselle_ferme_al_cambio_di_tipo();
    void righe_scelta_modifica_eliminazione();
    void salvataggio_con_guasto_data();
    void salvataggio_con_guasto();
    void fornitore_scomparso_data();
    void fornitore_scomparso();
    void dopo_il_salvataggio();
    void deposito_solo_da_scegliere();
    void percorso_completo();
    void movimenti();
    void scheda_articolo();
    void lista_filtri_data();
    void lista_filtri();
    void lista_riga_e_apertura();

private:
    // Owns the database and the message recorder of the running test; recreated in init and
    // released in cleanup.
    std::unique_ptr<AmbienteTest> amb;
};

// ---------------------------------------------------------------------------------------------
// Checks

void TestEntrata::controlli_riga_data()
{
    // Article, quantity, key, price, VAT rate, discount: each row breaks one thing and the ones
    // checked after it, so the order shows.
    QTest::addColumn<qint64>("articolo");
    // Each row fixes the chosen article id, the quantity, key, price, VAT and discount texts and
    // the expected message; an empty message means the line passes.
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("valida") << qint64(1) << "2"
                            << "K"
                            << "10,5"
                            << "22"
                            << "0"
                            << "";
    // Article 0 means none chosen; all other boxes are empty too, yet only the article check
    // speaks.
    QTest::newRow("1 articolo") << qint64(0) << ""
                                << ""
                                << ""
                                << ""
                                << ""
                                << "Errore: Selezionare un articolo.";
    // The price "x" is also wrong, yet the empty quantity is reported, since quantity is checked
    // before price.
    QTest::newRow("2 quantita vuota") << qint64(1) << ""
                                      << ""
                                      << "x"
                                      << ""
                                      << ""
                                      << "IErrore: nserire un valore numerico per la quantità.";
    // An empty key means "Genera" has not run; it is reported before the bad price "x".
    QTest::newRow("3 chiave") << qint64(1) << "2"
                              << ""
                              << "x"
                              << ""
                              << ""
                              << "Errore: Generare il documento.";
    // "dieci" fails as price; the empty VAT rate and discount after it are never reached.
    QTest::newRow("4 prezzo") << qint64(1) << "2"
                              << "K"
                              << "dieci"
                              << ""
                              << ""
                              << "Errore: Inserire un valore numerico per il prezzo.";
    // A dot as decimal sign is refused as a price; the message gets a second line, after CRLF,
    // with the hint suggerimento_numero builds for "12.50".
    QTest::newRow("4 prezzo col punto") << qint64(1) << "2"
                                        << "K"
                                        << "12.50"
                                        << ""
                                        << ""
                                        << "Errore: Inserire un valore numerico per il prezzo.\r\n" +
                                               suggerimento_numero(QStringLiteral("12.50"));
    // With price 10, the empty VAT rate fails before the bad discount "x" is checked, so an empty
    // rate counts as not numeric.
    QTest::newRow("5 aliquota") << qint64(1) << "2"
                                << "K"
                                << "10"
                                << ""
                                << "x"
                                << "Errore: Inserire un valore numerico per la aliquota.";
    // The percent sign makes "10%" unreadable as a discount, while "0" passes in the first row.
    QTest::newRow("6 sconto") << qint64(1) << "2"
                              << "K"
                              << "10"
                              << "22"
                              << "10%"
                              << "Errore: Inserire un valore numerico per lo sconto.";
}

void TestEntrata::controlli_riga()
{
    QFETCH(qint64, articolo);
    QFETCH(QString, quantita);
    QFETCH(QString, chiave);
    QFETCH(QString, prezzo);
    QFETCH(QString, aliquota);
    QFETCH(QString, sconto);
    QFETCH(QString, messaggio);
    // Each text goes through campo_letto with leggi_numero, the same reading the editor applies to
    // its boxes; the fifth field is left empty. Only the error text of the result is compared.
    QCOMPARE(controllo_elementi_entrata(
                 CaselleRiga{campo_letto(quantita, leggi_numero), campo_letto(prezzo, leggi_numero),
                             campo_letto(aliquota, leggi_numero), campo_letto(sconto, leggi_numero), QString()},
                 chiave, articolo)
                 .errore,
             messaggio);
}

void TestEntrata::controlli_salvataggio_data()
{
    // Each row changes one thing of a document that passes every check.
    QTest::addColumn<QString>("campo");
    // Each row names the field to spoil and the value it gets; the numbered rows follow the order
    // of the save checks, each leaving the other fields valid.
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio"); // empty = the document may be stored

    QTest::newRow("valido") << ""
                            << ""
                            << "";
    // Type 0 means no type chosen.
    QTest::newRow("1 tipologia") << "tipologia"
                                 << "0"
                                 << "Errore: Selezionare la tipologia del documento.";
    // An empty key: the document was never generated; the body also treats it as new.
    QTest::newRow("2 chiave") << "chiave"
                              << ""
                              << "Errore: Numero documento non valido.";
    // Supplier id 0 means none chosen.
    QTest::newRow("3 fornitore") << "fornitore"
                                 << "0"
                                 << "Errore: Selezionare un fornitore.";
    // Figures no amount column can hold (the engine never gives them, a document filled by other
    // hands might): refused, never stored as another amount.
    QTest::newRow("4 imponibile") << "imponibile"
                                  << "1000000000"
                                  << "Errore: Imponibile errato.";
    // A negative VAT of the same size is refused too.
    QTest::newRow("5 iva") << "iva"
                           << "-1000000000"
                           << "Errore: IVA errata.";
    QTest::newRow("6 totale") << "totale"
                              << "999999999,9901"
                              << "Errore: Totale documento errato.";
    QTest::newRow("7 numero") << "numero"
                              << "dieci"
                              << "Errore: Numero del documento errato.";
    // A number with decimals is refused, not rounded to 11 or 12.
    QTest::newRow("7 numero con decimali") << "numero"
                                           << "11,5"
                                           << "Errore: Numero del documento errato.";
    // The 31st of February does not exist, so the date is refused rather than moved into March.
    QTest::newRow("8 data") << "data"
                            << "31/02/2015"
                            << "Errore: Inserire una data corretta.";
    // A due date box read as empty gives its own message.
    QTest::newRow("9 scadenza vuota") << "scadenza"
                                      << ""
                                      << "Errore: Inserire una data di scadenza  documento corretta. ";
    // SALVATO is stored as type 8 while the document says type 7, and as a stored key it is not
    // new: the stored type is compared with the one in hand.
    QTest::newRow("10 tipo cambiato") << "chiave"
                                      << "SALVATO"
                                      << "Errore: è stato cambiato il tipo di documento. Il "
                                         "documento non è stato modificato.";
    // Type 7 with no deposit is refused.
    QTest::newRow("11 senza deposito") << "magazzino"
                                       << "0"
                                       << "Errore: Inserire un magazzino di entrata della merce. Documento non "
                                          "memorizzato.";
    // No deposit and no lines: the deposit message wins, so the deposit is checked before the
    // lines.
    QTest::newRow("11 deposito prima delle righe") << "magazzino_righe"
                                                   << ""
                                                   << "Errore: Inserire un magazzino di entrata della merce. "
                                                      "Documento non memorizzato.";
    // Type 8 with no deposit passes, so only some types require a deposit.
    QTest::newRow("11 tipo senza magazzino") << "tipo_senza_magazzino"
                                             << ""
                                             << "";
    QTest::newRow("12 senza righe") << "righe"
                                    << ""
                                    << "Errore: Bisogna inserire almeno un articolo nel documento.";
    // 12 exists for the same supplier, series and year.
    QTest::newRow("13 numero esistente") << "numero"
                                         << "12"
                                         << "Errore: Numero documento esistente.";
    // The first and the last day of 2015 both fall in the same year as 5 March 2015.
    QTest::newRow("13 esistente il 1 gennaio") << "numero"
                                               << "1"
                                               << "Errore: Numero documento esistente.";
    QTest::newRow("13 esistente il 31 dicembre") << "numero"
                                                 << "40"
                                                 << "Errore: Numero documento esistente.";
    // 13 is stored on type 8, which shares series 7 with type 7, so the number is taken across
    // both types.
    QTest::newRow("13 stessa serie, altro tipo") << "numero"
                                                 << "13"
                                                 << "Errore: Numero documento esistente.";
    // 20, 21 and 22 each differ from the document in one of supplier, series or year, so none
    // clashes.
    QTest::newRow("13 altro fornitore") << "numero"
                                        << "20"
                                        << "";
    QTest::newRow("13 altra serie") << "numero"
                                    << "21"
                                    << "";
    QTest::newRow("13 altro anno") << "numero"
                                   << "22"
                                   << "";
    // STESSO already holds number 14; saving it again with that number is no clash with itself.
    QTest::newRow("13 se stesso") << "stesso"
                                  << "14"
                                  << "";
    // A new document whose supplier is gone gets a lower-case message without "Errore:"; a stored
    // one gets the prefixed form.
    QTest::newRow("fornitore scomparso, nuovo") << "scomparso"
                                                << "nuovo"
                                                << "impossibile trovare il fornitore";
    QTest::newRow("fornitore scomparso, salvato") << "scomparso"
                                                  << "salvato"
                                                  << "Errore: Impossibile trovare il fornitore.";
}

void TestEntrata::controlli_salvataggio()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    // Two suppliers and one article priced 10; the stored headers below set up the number clashes.
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    const qint64 altro = fornitore(QStringLiteral("BIANCHI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10);
    // Series 7 (types 7 and 8) of supplier f in 2015: 1 (1 January), 12, 40 (31 December), and 13
    // on a credit note; 20 of another supplier, 21 in series 3, 22 in 2014.
    testata(*amb, QStringLiteral("D1"), f, 7, 1, QStringLiteral("2015-01-01"));
    testata(*amb, QStringLiteral("D12"), f, 7, 12, QStringLiteral("2015-06-01"));
    testata(*amb, QStringLiteral("D40"), f, 7, 40, QStringLiteral("2015-12-31"));
    testata(*amb, QStringLiteral("D13"), f, 8, 13, QStringLiteral("2015-02-01"));
    testata(*amb, QStringLiteral("D20"), altro, 7, 20, QStringLiteral("2015-02-01"));
    testata(*amb, QStringLiteral("D21"), f, 3, 21, QStringLiteral("2015-02-01"));
    testata(*amb, QStringLiteral("D22"), f, 7, 22, QStringLiteral("2014-12-31"));
    // SALVATO and STESSO are the stored keys that the rows "tipo cambiato" and "se stesso" save
    // over.
    testata(*amb, QStringLiteral("SALVATO"), f, 8, 30, QStringLiteral("2015-02-01"));
    testata(*amb, QStringLiteral("STESSO"), f, 7, 14, QStringLiteral("2015-02-01"));

    // A document that passes every check: type 7 in series 7, supplier f, deposit 1, number 11,
    // which no stored header of that supplier, series and year holds, dated 5 March 2015 and due 5
    // April 2015.
    Documento d;
    d.genere = Genere::Entrata;
    d.id_fattura = QStringLiteral("NUOVO");
    d.tipologia_fattura = 7;
    d.numerazione = 7;
    d.id_cliente = f;
    d.id_magazzino = 1;
    d.numero = 11;
    d.data = QDate(2015, 3, 5);
    d.scadenza = QDate(2015, 4, 5);
    // Whether the document gets its one line and whether it counts as new; the branches below
    // clear them for the rows that need it.
    bool righe = true;
    bool nuovo = true;

    // A box as the editor reads it into the document; the other fields as values.
    prova_documenti::leggi_casella(d, campo, valore);
    if (campo == QLatin1String("tipologia"))
        d.tipologia_fattura = valore.toInt();
    else if (campo == QLatin1String("chiave")) {
        d.id_fattura = valore;
        // An empty key is new; any other key, such as SALVATO, is treated as stored.
        nuovo = valore.isEmpty();
    } else if (campo == QLatin1String("stesso")) {
        d.id_fattura = QStringLiteral("STESSO");
        // The number goes through the same box reading as in the other rows, on the stored key
        // STESSO.
        prova_documenti::leggi_casella(d, QStringLiteral("numero"), valore);
        nuovo = false;
    } else if (campo == QLatin1String("fornitore"))
        d.id_cliente = valore.toLongLong();
    else if (campo == QLatin1String("magazzino"))
        d.id_magazzino = 0;
    else if (campo == QLatin1String("magazzino_righe")) {
        d.id_magazzino = 0;
        righe = false;
    } else if (campo == QLatin1String("tipo_senza_magazzino")) {
        d.tipologia_fattura = 8;
        d.id_magazzino = 0;
    } else if (campo == QLatin1String("righe"))
        righe = false;
    else if (campo == QLatin1String("scomparso")) {
        // The supplier is deleted after the document names it; the value picks whether the
        // document counts as new or stored.
        amb->sql(QStringLiteral("delete from clienti where id_cliente = ?"), {f});
        nuovo = valore == QLatin1String("nuovo");
    }
    // One line of article a: quantity 1, price 10, VAT 22, no discount.
    if (righe)
        d.righe << riga_documento(RigaElemento{a, 1, 10, 22, QString(), 0}, false);
    // The engine computes the totals before any spoiling, so the amount rows replace a figure the
    // engine produced; Currency::daTesto parses the value and is dereferenced directly.
    calcola_documento(d);
    // The figures the engine gave, spoilt.
    if (campo == QLatin1String("imponibile"))
        d.totali->imponibile = *Currency::daTesto(valore);
    else if (campo == QLatin1String("iva"))
        d.totali->iva = *Currency::daTesto(valore);
    else if (campo == QLatin1String("totale"))
        d.totali->totale = *Currency::daTesto(valore);

    // Only the error text is compared; an empty text means the document may be stored.
    QCOMPARE(controllo_fattura_entrata(d, nuovo).errore, messaggio);
    QVERIFY(amb->messaggi.testi().isEmpty()); // the core opens no box
}

// ---------------------------------------------------------------------------------------------
// Totals and the line editor's helpers

void TestEntrata::totali_data()
{
    // Each row gives the type, the price, quantity and discount typed on every line, how many
    // identical lines to insert, and the three totals expected on screen and in the stored header.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<int>("righe");
    QTest::addColumn<QStringList>("attesi");
    // Two lines of 2 x 10 less 10 % make 36,00; VAT at 22 % is 7,92 and the total 43,92.
    QTest::newRow("fattura") << 7 << "10"
                             << "2"
                             << "10" << 2 << QStringList{"36,00", "7,92", "43,92"};
    // Type 8 gives the same figures negative: the sign comes from the type, not from the lines.
    QTest::newRow("nota di credito") << 8 << "10"
                                     << "2"
                                     << "10" << 2 << QStringList{"-36,00", "-7,92", "-43,92"};
    // 6,705 + 1,4751 would make 8,18; the total is what the two figures shown add up to.
    QTest::newRow("totale come somma mostrata") << 7 << "6,705"
                                                << "1"
                                                << "0" << 1 << QStringList{"6,71", "1,48", "8,19"};
}

void TestEntrata::totali()
{
    QFETCH(int, tipo);
    QFETCH(QString, prezzo);
    QFETCH(QString, quantita);
    QFETCH(QString, sconto);
    QFETCH(int, righe);
    QFETCH(QStringList, attesi);
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    // Its purchase price 99 is overridden by the price typed on each line.
    const qint64 a = articolo(QStringLiteral("A1"), 99);
    Fatture_Entrata *ed = apri_editore();
    // righe identical lines, each typing the VAT rate 22.
    QList<Riga> r;
    for (int i = 0; i < righe; ++i)
        r << Riga{a, quantita, prezzo, sconto, QStringLiteral("22")};
    prepara(ed, tipo, f, r);
    QCOMPARE(totali_mostrati(ed), attesi);
    // Saved, the header holds the figures shown.
    QVERIFY(premi(ed, "Command9"));
    // After the save (Command9) the view returns the amounts as integers, which Currency::daDb
    // turns back into amounts and formato_importo into the shown texts.
    dati::Istruzione q = esegui(QStringLiteral("select totale_imponibile, iva, totale_fattura from v_fatture_entrata"));
    QVERIFY(q.next());
    QCOMPARE((QStringList{formato_importo(Currency::daDb(q.value(0).toLongLong())),
                          formato_importo(Currency::daDb(q.value(1).toLongLong())),
                          formato_importo(Currency::daDb(q.value(2).toLongLong()))}),
             attesi);
}

void TestEntrata::prezzo_senza_iva_data()
{
    // Command14 takes the VAT out of the price box using the rate box: price divided by 1 plus
    // rate over 100.
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("aliquota");
    QTest::addColumn<QString>("atteso");
    // 122 / 1,22 = 100; the trailing decimal sign stays, giving "100,".
    QTest::newRow("virgola che resta") << "122"
                                       << "22"
                                       << "100,";
    // 50 / 1,20 = 41,666..., shown rounded to two decimals.
    QTest::newRow("due decimali") << "50"
                                  << "20"
                                  << "41,67";
    // At rate 0 the value is unchanged but shown without its leading zero.
    QTest::newRow("senza zero davanti") << "0,5"
                                        << "0"
                                        << ",5";
    // With no rate, with -100 (which would make the divisor zero) or with a price that is not a
    // number, the box keeps its text.
    QTest::newRow("aliquota vuota") << "122"
                                    << ""
                                    << "122";
    QTest::newRow("aliquota -100") << "122"
                                   << "-100"
                                   << "122";
    QTest::newRow("prezzo non numero") << "abc"
                                       << "22"
                                       << "abc";
}

void TestEntrata::prezzo_senza_iva()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, aliquota);
    QFETCH(QString, atteso);
    Fatture_Entrata *ed = apri_editore();
    scrivi(ed, "Text6", prezzo);
    scrivi(ed, "Text7", aliquota);
    QVERIFY(premi(ed, "Command14"));
    // Unusual results such as "100," and ",5" must still read back as numbers, as the lines below
    // check.
    QCOMPARE(testo_di(ed, "Text6"), atteso);
    // What it shows reads back as the same price.
    if (atteso != prezzo)
        QVERIFY(leggi_numero(atteso).has_value());
}

// ---------------------------------------------------------------------------------------------
// The article pick, by click, by code and from the picker

void TestEntrata::scelta_articolo_data()
{
    // Each row gives the type chosen before the pick (0 for none), how the article is picked, and
    // the expected unit, price and VAT boxes.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("come");
    // Unit, price, VAT rate; the quantity and the discount are never touched.
    QTest::addColumn<QStringList>("caselle");
    // Boxes left as they were: empty unit and price, the default VAT rate 20.
    const QStringList intatte{"", "", "20"};
    QTest::newRow("senza tipo: solo giacenza") << 0 << "clic" << intatte;
    // Type 7 proposes the article's unit in upper case, its purchase price 12,5 and its own VAT
    // rate 10.
    QTest::newRow("prezzo d'acquisto") << 7 << "clic" << QStringList{"PZ", "12,5", "10"};
    // Type 20, with proponi_prezzi 0, sets all three boxes to 0.
    QTest::newRow("tipo senza prezzi") << 20 << "clic" << QStringList{"0", "0", "0"};
    // Type 21, whose rule is null, proposes nothing, as with no type.
    QTest::newRow("regola vuota") << 21 << "clic" << intatte;
    QTest::newRow("per codice") << 7 << "codice" << QStringList{"PZ", "12,5", "10"};
    QTest::newRow("dal selettore") << 7 << "selettore" << QStringList{"PZ", "12,5", "10"};
    QTest::newRow("dal nuovo articolo") << 7 << "nuovo" << QStringList{"PZ", "12,5", "10"};
}

void TestEntrata::scelta_articolo()
{
    QFETCH(int, tipo);
    QFETCH(QString, come);
    QFETCH(QStringList, caselle);
    // 10 received and 4 sold on types that count in stock, 3 on an order that does not: 6.
    const qint64 a = articolo(QStringLiteral("VITE"), 12.5, 10);
    // Minimal headers: E1 of incoming type 7, U1 and U2 of outgoing types 1 and 5; the lines carry
    // the quantities the stock sums.
    amb->sql(QStringLiteral("insert into fatture_entrata (id_fattura, tipologia_fattura) values ('E1', 7)"));
    amb->sql(QStringLiteral("insert into fatture_uscita (id_fattura, tipologia_fattura) values ('U1', 1), ('U2', 5)"));
    amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita) values"
                            " ('E1', ?, 10), ('U1', ?, 4), ('U2', ?, 3)"),
             {a, a, a});
    Fatture_Entrata *ed = apri_editore();
    if (tipo > 0)
        QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), tipo));
    // Quantity and discount are typed before the pick and checked unchanged at the end.
    scrivi(ed, "Text5", QStringLiteral("3"));
    scrivi(ed, "Text31", QStringLiteral("5"));

    qint64 scelto = a;
    if (come == QLatin1String("clic")) {
        scegli_riga(ed, "List4", a);
    } else if (come == QLatin1String("codice")) {
        // scegli_articolo picks by id without touching the list; it returns whether the article
        // was taken.
        QVERIFY(ed->scegli_articolo(a));
    } else if (come == QLatin1String("selettore")) {
        // Command12 opens the article picker; a double click on its row hands the article back to
        // this editor.
        QVERIFY(premi(ed, "Command12"));
        auto *picker = qobject_cast<zoom_articoli *>(finestra_aperta(QStringLiteral("zoom_articoli")));
        QVERIFY(picker);
        emit controllo<QListView>(picker, "List4")
            ->doubleClicked(picker->modello()->index(picker->modello()->riga_di(a), 0));
        QCOMPARE(id_di(ed, "List4"), QList<qint64>{a}); // the article alone
    } else {
        // Command21 opens the new-article window; once it saves, the editor holds the new article
        // and shows its code in Text21.
        QVERIFY(premi(ed, "Command21"));
        QWidget *w = finestra_aperta(QStringLiteral("articolo_inserimento_entrata"));
        QVERIFY(w);
        controllo<QLineEdit>(w, "Text7")->setText(QStringLiteral("NUOVA-VITE"));
        controllo<QLineEdit>(w, "Text1")->setText(QStringLiteral("M"));
        controllo<QPlainTextEdit>(w, "Text6")->setPlainText(QStringLiteral("X"));
        controllo<QLineEdit>(w, "Text3")->setText(QStringLiteral("12,5"));
        controllo<QLineEdit>(w, "Text11")->setText(QStringLiteral("15"));
        controllo<QLineEdit>(w, "Text13")->setText(QStringLiteral("10"));
        controllo<QComboBox>(w, "Combo4")->setEditText(QStringLiteral("pz"));
        QVERIFY(seleziona_combo(controllo<QComboBox>(w, "Combo1"), 1));
        QVERIFY(seleziona_combo(controllo<QComboBox>(w, "Combo3"), 0));
        // Command3 of the new-article window stores it; no box may appear, else their texts joined
        // show why.
        QVERIFY(premi(w, "Command3"));
        QVERIFY2(amb->messaggi.testi().isEmpty(), qPrintable(amb->messaggi.testi().join('|')));
        // The new article's id is read back by its code, to compare with the editor's current
        // article.
        scelto = amb->valore(QStringLiteral("select id_articolo from articoli where codice_articolo = 'NUOVA-VITE'"))
                     .toLongLong();
        QCOMPARE(testo_di(ed, "Text21"), QStringLiteral("NUOVA-VITE"));
    }
    // Every path ends with the picked article as the editor's current one; Text2 then shows its
    // stock, 6 for VITE as summed above.
    QCOMPARE(ed->id_articolo_corrente, scelto);
    // The new article moves no stock: its box shows 0.
    QCOMPARE(testo_di(ed, "Text2"), scelto == a ? QStringLiteral("6") : QStringLiteral("0"));
    QCOMPARE((QStringList{testo_di(ed, "Text19"), testo_di(ed, "Text6"), testo_di(ed, "Text7")}), caselle);
    QCOMPARE(testo_di(ed, "Text5"), QStringLiteral("3"));
    QCOMPARE(testo_di(ed, "Text31"), QStringLiteral("5"));
}

void TestEntrata::selettore_riaperto_dall_anagrafica()
{
    // Each opener of the picker says where its article goes: opened again from the article
    // register, it hands the article to the business editor, not to the incoming one.
    const qint64 a = articolo(QStringLiteral("VITE"), 1);
    Fatture_Entrata *ed = apri_editore();
    // The picker is opened first from the incoming editor (Command12), then again from the article
    // register (Command5).
    QVERIFY(premi(ed, "Command12"));
    QWidget *anagrafica = apri_finestra(QStringLiteral("articoli"));
    QVERIFY(premi(anagrafica, "Command5"));
    auto *picker = qobject_cast<zoom_articoli *>(finestra_aperta(QStringLiteral("zoom_articoli")));
    // The double click goes to the latest opener: it opens the outgoing editor Fatture_uscita with
    // the article, while the incoming editor's article stays as it was.
    emit controllo<QListView>(picker, "List4")
        ->doubleClicked(picker->modello()->index(picker->modello()->riga_di(a), 0));
    auto *uscita = qobject_cast<EditoreDocumento *>(finestra_aperta(QStringLiteral("Fatture_uscita")));
    QVERIFY(uscita);
    QCOMPARE(uscita->id_articolo_corrente, a);
    QVERIFY(ed->id_articolo_corrente != a);
}

void TestEntrata::ricerche_data()
{
    // Each row gives the search box, whether Check1 is ticked, the typed text and the names
    // expected in the party or article list.
    QTest::addColumn<QString>("casella");
    QTest::addColumn<bool>("clienti");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    // "ros" matches inside a name and regardless of case, so FERROSI SPA is found with ROSSI SRL.
    QTest::newRow("fornitori, in mezzo, senza maiuscole")
        << "Text4" << false << "ros" << QStringList{"FERROSI SPA", "ROSSI SRL"};
    // With Check1 ticked, the name search lists the type-1 party instead.
    QTest::newRow("clienti") << "Text4" << true << "ros" << QStringList{"ROSA CLIENTE"};
    // The apostrophe in the text is matched as a character.
    QTest::newRow("apostrofo") << "Text4" << false << "dell'orto" << QStringList{"DELL'ORTO SNC"};
    // An empty box lists every type-2 party even with Check1 ticked.
    QTest::newRow("vuota: tutti i fornitori")
        << "Text4" << true << "" << QStringList{"DELL'ORTO SNC", "FERROSI SPA", "ROSSI SRL"};
    // The VAT-number search matches inside "0055512" and lists only the type-2 party, though the
    // type-1 party's number is exactly "555" and Check1 is ticked.
    QTest::newRow("partita iva tra i fornitori") << "Text35" << true << "555" << QStringList{"FERROSI SPA"};
    // The code search skips VITONE, made with state 0.
    QTest::newRow("codice articolo, attivi") << "Text21" << false << "vi" << QStringList{"VITE", "AVVITATORE"};
    // The full-text search also finds the inactive VITONE; both models begin "MODELLO V".
    QTest::newRow("full text, anche inattivi") << "Text9" << false << "modello v" << QStringList{"VITE", "VITONE"};
    // The brand search lists only the active articles.
    QTest::newRow("marca") << "Text10" << false << "marca" << QStringList{"VITE", "AVVITATORE"};
}

void TestEntrata::ricerche()
{
    QFETCH(QString, casella);
    QFETCH(bool, clienti);
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    // Names in mixed case; the lists are compared upper-cased.
    fornitore(QStringLiteral("Rossi Srl"));
    fornitore(QStringLiteral("Ferrosi Spa"), 2, QStringLiteral("0055512"));
    fornitore(QStringLiteral("Dell'Orto Snc"));
    fornitore(QStringLiteral("Rosa Cliente"), 1, QStringLiteral("555"));
    articolo(QStringLiteral("VITE"), 1);
    // VITONE is made with state 0.
    articolo(QStringLiteral("VITONE"), 1, 22, 1, 0);
    articolo(QStringLiteral("AVVITATORE"), 1);
    Fatture_Entrata *ed = apri_editore();
    controllo<QCheckBox>(ed, "Check1")->setChecked(clienti);
    // Text21, Text9 and Text10 search articles in List4; the other boxes search parties in List3.
    const bool articoli = casella.startsWith(QLatin1String("Text2")) || casella == QLatin1String("Text9") ||
                          casella == QLatin1String("Text10");
    scrivi(ed, "Text4", QStringLiteral("x")); // so that emptying the box is a change
    scrivi(ed, casella.toLatin1().constData(), testo);
    auto *m = qobject_cast<ModelloRighe *>(controllo<QListView>(ed, articoli ? "List4" : "List3")->model());
    m->carica_tutto();
    QStringList nomi;
    for (int r = 0; r < m->rowCount(); ++r) {
        // Each listed id is turned back into a code or a company name, upper-cased so the
        // comparison does not depend on the stored case.
        nomi << (articoli
                     ? dati::valore_singolo(
                           QStringLiteral("select codice_articolo from articoli where id_articolo = ?"), {m->id(r)})
                     : dati::valore_singolo(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"),
                                            {m->id(r)}))
                    .toString()
                    .toUpper();
    }
    if (articoli) {
        // The article searches set no order of their own.
        std::sort(trovati.begin(), trovati.end());
        std::sort(nomi.begin(), nomi.end());
    }
    // Party lists keep their own order, so the expected names are given in it.
    QCOMPARE(nomi, trovati);
}

// ---------------------------------------------------------------------------------------------
// The editor's own flows

void TestEntrata::caselle_ferme_al_cambio_di_tipo_data()
{
    // Each row is a sequence of types chosen in turn on the same editor.
    QTest::addColumn<QList<int>>("tipi");
    QTest::newRow("DDT fornitore, poi fattura") << QList<int>{3, 7};
    QTest::newRow("fattura, poi DDT fornitore") << QList<int>{7, 3};
}

void TestEntrata::caselle_ferme_al_cambio_di_tipo()
{
    // A supplier's delivery note hides its reference, the documents button and the payment;
    // the boxes and buttons beside them stay where they were, "Salva" and "Elimina " included.
    QFETCH(QList<int>, tipi);
    Fatture_Entrata *ed = apri_editore();
    // A fixed window size and a real exposure give the widgets settled geometry, so positions
    // taken before and after a type change can be compared.
    ed->resize(1366, 768);
    ed->show();
    QVERIFY(QTest::qWaitForWindowExposed(ed));
    // Positions are taken once, right after opening, and every later layout is compared with them.
    const auto aperta = posti(ed);
    for (const int t : tipi) {
        QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), t));
        // Command13 is hidden only for type 3.
        QCOMPARE(controllo<QWidget>(ed, "Command13")->isVisible(), t != 3);
        const QStringList mossi = spostati(aperta, posti(ed));
        QVERIFY2(mossi.isEmpty(), qPrintable(mossi.join(QStringLiteral("; "))));
    }
}

void TestEntrata::tipologia_genera_e_scadenza()
{
    Fatture_Entrata *ed = apri_editore();
    auto *tipo = controllo<QComboBox>(ed, "Combo5");
    // The incoming types only, in their order; no deposit shipped but the central one.
    QStringList tipi;
    for (int i = 0; i < tipo->count(); ++i)
        tipi << tipo->itemText(i);
    // Only incoming types, the two added in init included, in their order.
    QCOMPARE(tipi, (QStringList{"FATTURA ACQUISTO", "DDT FORNITORE", "NOTA DI CREDITO FORNITORE", "ORDINE A FORNITORE",
                                "SENZA PREZZI", "REGOLA VUOTA"}));
    // The default deposit is the central one, with id 1.
    QCOMPARE(controllo<QComboBox>(ed, "Combo6")->currentText(), QStringLiteral("MAGAZZINO CENTRALE"));
    QCOMPARE(ed->id_magazzino_entrata, qint64(1));

    // Genera without a type is refused and makes no key.
    QVERIFY(premi(ed, "Command6"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Selezionare la tipologia del documento."));
    QVERIFY(ed->id_fattura_corrente.isEmpty());

    // A supplier's delivery note hides its reference, the documents button and the payment;
    // another type shows them again. No date and no number are proposed.
    const auto visibili = [&] {
        // Visibility is taken relative to the editor, so it holds whether or not the window is on
        // screen.
        return QList<bool>{controllo<QLineEdit>(ed, "Text17")->isVisibleTo(ed),
                           controllo<QWidget>(ed, "Command13")->isVisibleTo(ed),
                           controllo<QComboBox>(ed, "Combo2")->isVisibleTo(ed)};
    };
    QVERIFY(seleziona_combo(tipo, 3));
    QCOMPARE(visibili(), (QList<bool>{false, false, false}));
    QVERIFY(seleziona_combo(tipo, 7));
    QCOMPARE(visibili(), (QList<bool>{true, true, true}));
    // Choosing a type leaves the date and number boxes empty.
    QCOMPARE(testo_di(ed, "Text14"), QString());
    QCOMPARE(testo_di(ed, "Text15"), QString());

    // The due date follows the date; typed over, the next change of the date replaces it.
    scrivi(ed, "Text14", QStringLiteral("12/03/2015"));
    QCOMPARE(testo_di(ed, "Text8"), QStringLiteral("12/03/2015"));
    // A due date typed over is kept only until the date changes again.
    scrivi(ed, "Text8", QStringLiteral("30/04/2015"));
    scrivi(ed, "Text14", QStringLiteral("13/03/2015"));
    QCOMPARE(testo_di(ed, "Text8"), QStringLiteral("13/03/2015"));

    // "Genera": a key, the line list shown; the type is fixed until the reset.
    QVERIFY(premi(ed, "Command6"));
    // Key of the first Genera; Label17 shows it and the line list appears.
    const QString prima = ed->id_fattura_corrente;
    QVERIFY(!prima.isEmpty());
    QCOMPARE(controllo<QLabel>(ed, "Label17")->text(), prima);
    QVERIFY(controllo<QListWidget>(ed, "List1")->isVisibleTo(ed));
    amb->messaggi.svuota();
    // After Genera a type change is refused with a message, the combo goes back to FATTURA
    // ACQUISTO, and type and series stay 7.
    QVERIFY(seleziona_combo(tipo, 8));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Impossibile cambiare la tipologia di documento adesso. "
                                        "Per cambiare la tipologia bisogna azzerare il documento.")});
    QCOMPARE(ed->tipologia_fattura, 7);
    QCOMPARE(ed->numerazione, 7);
    QCOMPARE(tipo->currentText(), QStringLiteral("FATTURA ACQUISTO"));

    // A second "Genera" starts an empty document; the first key's lines do not outlive it.
    riga_buffer(*amb, prima, articolo(QStringLiteral("A1"), 1));
    // The buffered line on the first key shows that a new Genera removes it.
    QVERIFY(premi(ed, "Command6"));
    QVERIFY(ed->id_fattura_corrente != prima);
    QCOMPARE(conta_elementi(prima), 0);
    QCOMPARE(controllo<QListWidget>(ed, "List1")->count(), 0);

    // Command11 resets: no key, the line list hidden, and the type may change again.
    QVERIFY(premi(ed, "Command11"));
    QVERIFY(ed->id_fattura_corrente.isEmpty());
    QVERIFY(!controllo<QListWidget>(ed, "List1")->isVisibleTo(ed));
    QVERIFY(seleziona_combo(tipo, 8));
    QCOMPARE(ed->tipologia_fattura, 8);
}

void TestEntrata::righe_scelta_modifica_eliminazione()
{
    // Purchase prices 10 and 3.
    const qint64 vite = articolo(QStringLiteral("VITE"), 10);
    const qint64 dado = articolo(QStringLiteral("DADO"), 3);
    Fatture_Entrata *ed = apri_editore();
    // "Inserisci" before anything is picked, then before "Genera".
    QVERIFY(premi(ed, "Command3"));
    // Inserisci reports in the same order as the line checks: article, then quantity, then the
    // missing key.
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Selezionare un articolo."));
    scegli_riga(ed, "List4", vite);
    QVERIFY(premi(ed, "Command3"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("IErrore: nserire un valore numerico per la quantità."));
    scrivi(ed, "Text5", QStringLiteral("2"));
    QVERIFY(premi(ed, "Command3"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Generare il documento."));

    QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), 7));
    QVERIFY(premi(ed, "Command6"));
    // Quantity 2, price 10, discount 10, VAT as the article proposed.
    inserisci_riga(ed, Riga{vite, QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("10")});
    // The line is in the buffer without a line total; the boxes are back to their defaults and
    // no line is chosen.
    dati::Istruzione q = esegui(QStringLiteral("select id_elemento, totale_imponibile_riga from elementi"));
    QVERIFY(q.next());
    const qint64 riga = q.value(0).toLongLong();
    // The buffer keeps no line total.
    QVERIFY(q.value(1).isNull());
    // The statement is finished before the editor reads the table again.
    q.finish();
    // After inserting, quantity, price and unit are empty, VAT is back to 20 and discount to 0,
    // while the picked article stays current.
    QCOMPARE((QStringList{testo_di(ed, "Text5"), testo_di(ed, "Text6"), testo_di(ed, "Text19"), testo_di(ed, "Text7"),
                          testo_di(ed, "Text31")}),
             (QStringList{"", "", "", "20", "0"}));
    QCOMPARE(ed->id_elemento_corrente, qint64(-1));
    QCOMPARE(ed->id_articolo_corrente, vite);
    const QStringList righe = righe_lista(ed);
    // Caption, rule and one line.
    QCOMPARE(righe.size(), 3);
    // Pads each field to its width; fields past the width list are appended as they are, so
    // TOTALE, the last column, has no padding.
    const auto campi = [](const QStringList &t, const QList<int> &larghezze) {
        QString r;
        for (int i = 0; i < t.size(); ++i)
            r += i < larghezze.size() ? t[i].leftJustified(larghezze[i]) : t[i];
        return r;
    };
    // Widths of the first eight columns; they sum to 91.
    const QList<int> larghezze{7, 20, 20, 4, 10, 10, 15, 5};
    QCOMPARE(righe.at(0),
             campi({"Co.Art.", "MARCA", "MODELLO", "U.M.", "Q.ta", "Ali.", "P.Unitario", "Sc.", "TOTALE"}, larghezze));
    // The rule is 131 dashes long.
    QCOMPARE(righe.at(1), QString(131, QLatin1Char('-')));
    // The article's own unit; the line's net amount 2 x 10 less 10 %.
    QCOMPARE(righe.at(2), campi({"VITE", "MARCA", "MODELLO VITE", "pz", "2", "22", "10", "10", "18"}, larghezze));

    // "Elimina" with no line chosen asks nothing; a caption row chooses none.
    amb->messaggi.svuota();
    // Command5 deletes the chosen line; with none chosen it only reports.
    QVERIFY(premi(ed, "Command5"));
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: Nessun elemento selezionato.")});
    // Row 0 is the caption: choosing it leaves no line chosen, id -1.
    seleziona_riga(controllo<QListWidget>(ed, "List1"), 0);
    QCOMPARE(ed->id_elemento_corrente, qint64(-1));

    // Choosing the line loads it and lists its code; another pick then moves the line.
    seleziona_riga(controllo<QListWidget>(ed, "List1"), 2);
    // Row 2 is the first document line: its id, code, upper-case unit and discount 10 are loaded.
    QCOMPARE(ed->id_elemento_corrente, riga);
    QCOMPARE(testo_di(ed, "Text21"), QStringLiteral("VITE"));
    QCOMPARE(testo_di(ed, "Text19"), QStringLiteral("PZ"));
    QCOMPARE(testo_di(ed, "Text31"), QStringLiteral("10"));
    QVERIFY(premi(ed, "Command8")); // "Tutti "
    // DADO is picked onto the chosen line; Command2 then writes it over that line instead of
    // adding one.
    scegli_riga(ed, "List4", dado);
    scrivi(ed, "Text5", QStringLiteral("4"));
    amb->messaggi.svuota();
    QVERIFY(premi(ed, "Command2"));
    QVERIFY(amb->messaggi.testi().isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select id_articolo from elementi where id_elemento = ?"), {riga}).toLongLong(),
             dado);
    // The line is now 4 x 3 less the kept 10 % discount = 10,80; VAT 22 % = 2,376, shown 2,38;
    // total 13,18.
    QCOMPARE(totali_mostrati(ed), (QStringList{"10,80", "2,38", "13,18"}));

    // Deleted after the question, the line stays the chosen one and "Salva" on it does nothing.
    amb->messaggi.risposte.enqueue(true);
    // The queued true answers the delete question; the delete is then confirmed by a second box.
    QVERIFY(premi(ed, "Command5"));
    QCOMPARE(amb->messaggi.testi(), (QStringList{"Sei sicuro di voler eliminare la riga? ", "Record eliminato."}));
    QCOMPARE(conta_elementi(ed->id_fattura_corrente), 0);
    QCOMPARE(totali_mostrati(ed), (QStringList{"0,00", "0,00", "0,00"}));
    // Command2 on the deleted, still chosen line writes nothing and shows nothing.
    scegli_riga(ed, "List4", vite);
    scrivi(ed, "Text5", QStringLiteral("1"));
    amb->messaggi.svuota();
    QVERIFY(premi(ed, "Command2"));
    QVERIFY(amb->messaggi.testi().isEmpty());
    QCOMPARE(conta_elementi(ed->id_fattura_corrente), 0);
}

// ---------------------------------------------------------------------------------------------
// Save, open, delete

void TestEntrata::salvataggio_con_guasto_data()
{
    // Each row installs a temporary trigger that breaks one step of the save, and gives the
    // message that must be the only box.
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("messaggio");
    // The header insert aborts; the trigger's own text follows "Errore: ".
    QTest::newRow("testata rifiutata")
        << "create temp trigger guasto before insert on fatture_entrata begin select raise(abort, 'disco pieno'); end"
        << "Errore: disco pieno";
    // Each stored line adds an extra row, whose unit 'X' keeps the trigger from firing again, so
    // the stored count differs from the buffer's and the save reports possible data loss.
    QTest::newRow("conteggio diverso")
        << "create temp trigger guasto after insert on elementi_fatturati when new.unita_misura is not 'X' begin"
           " insert into elementi_fatturati (id_fattura, unita_misura) values (new.id_fattura, 'X'); end"
        << "Errore: Perdita di dati possibile per questo documento ricomporre la fattura.";
    // The delete from elementi aborts, so the buffer cannot be emptied after copying; the
    // trigger's text is reported.
    QTest::newRow("buffer non svuotato")
        << "create temp trigger guasto before delete on elementi begin select raise(abort, 'bloccato'); end"
        << "Errore: bloccato";
}

void TestEntrata::salvataggio_con_guasto()
{
    QFETCH(QString, guasto);
    QFETCH(QString, messaggio);
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10);
    Fatture_Entrata *ed = apri_editore();
    // Three lines of quantity 1, 2 and 3 on type 7.
    prepara(ed, 7, f, {Riga{a, "1"}, Riga{a, "2"}, Riga{a, "3"}});
    const QString chiave = ed->id_fattura_corrente;

    // The trigger is installed after the lines are buffered, so only the save meets it.
    amb->sql(guasto);
    amb->messaggi.svuota();
    QVERIFY(premi(ed, "Command9"));
    // Nothing written, the buffer kept, the failure said and no success after it.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_entrata")).toInt(), 0);
    // Whatever step failed, header, stored lines and stock are as before the save and the three
    // buffered lines remain; exactly one box, with the critical icon.
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QCOMPARE(conta_elementi(chiave), 3);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.ultimo(), messaggio);
    QCOMPARE(amb->messaggi.mostrati.last().icona, piattaforma::Icona::Critica);
    QCOMPARE(ed->id_fattura_corrente, chiave);
    QCOMPARE(calcola_giacenza(a), qint64(0));

    // Mended, the same document is saved; its progress mark shows while it is confirmed.
    amb->sql(QStringLiteral("drop trigger guasto"));
    // With the trigger dropped, the same editor and key save at once.
    MessaggiConEtichetta messaggi;
    messaggi.etichetta = controllo<QLabel>(ed, "Label18");
    // The backend is swapped only around the save and restored right after, so later checks read
    // amb->messaggi again.
    piattaforma::imposta_backend_messaggi(&messaggi);
    QVERIFY(premi(ed, "Command9"));
    piattaforma::imposta_backend_messaggi(&amb->messaggi);
    QCOMPARE(messaggi.testi(), QStringList{QStringLiteral("Documento INSERITO in archivio.")});
    // Label18 read "SIII" while the confirmation was up and is empty once it closed.
    QCOMPARE(messaggi.viste, QStringList{QStringLiteral("SIII")});
    QCOMPARE(controllo<QLabel>(ed, "Label18")->text(), QString());
    QCOMPARE(conta_elementi_fatturati(chiave), 3);
    QCOMPARE(conta_elementi(chiave), 0);
    // The article's stock is 1 + 2 + 3 = 6 after the save.
    QCOMPARE(calcola_giacenza(a), qint64(6));
    // Incoming lines carry neither a line total nor a state.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from elementi_fatturati where totale_imponibile_riga is null"
                                        " and stato is null"))
                 .toInt(),
             3);
}

void TestEntrata::fornitore_scomparso_data()
{
    QTest::addColumn<bool>("salvato");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("nuovo") << false << "impossibile trovare il fornitore";
    QTest::newRow("salvato") << true << "Errore: Impossibile trovare il fornitore.";
}

void TestEntrata::fornitore_scomparso()
{
    QFETCH(bool, salvato);
    QFETCH(QString, messaggio);
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10);
    Fatture_Entrata *ed = apri_editore();
    prepara(ed, 7, f, {Riga{a, "1"}, Riga{a, "2"}});
    // For a stored document: save, reopen it by id_numero through aggiorna_fattura and buffer one
    // more line, so the buffer holds the two reopened lines plus the new one.
    if (salvato) {
        QVERIFY(premi(ed, "Command9"));
        ed->id_numero_passato = amb->valore(QStringLiteral("select id_numero from fatture_entrata")).toLongLong();
        ed->aggiorna_fattura();
        inserisci_riga(ed, Riga{a, "5"});
    }
    const QString chiave = ed->id_fattura_corrente;
    // Stored lines before the failing save, to see them unchanged after.
    const int archiviate = conta_elementi_fatturati(chiave);
    // The party's town leaves the register: the header could not copy the party.
    amb->sql(QStringLiteral("update clienti set citta = 999999 where id_cliente = ?"), {f});
    amb->messaggi.svuota();
    // The save fails with the one message; stored lines, buffer (3 or 2 lines) and header count
    // stay as they were.
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(conta_elementi_fatturati(chiave), archiviate);
    QCOMPARE(conta_elementi(chiave), salvato ? 3 : 2);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_entrata")).toInt(), salvato ? 1 : 0);
}

void TestEntrata::dopo_il_salvataggio()
{
    // After a save: the party and the series stay chosen and the party is shown; the type, the
    // key and the header are emptied, the default deposit comes back.
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10);
    // A second deposit RETRO with priority 0.
    const qint64 deposito = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('RETRO', 0)"));
    Fatture_Entrata *ed = apri_editore();
    prepara(ed, 7, f, {Riga{a, "1"}});
    // Choosing RETRO sets id_magazzino_entrata and is stored with the header.
    QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo6"), deposito));
    QCOMPARE(ed->id_magazzino_entrata, deposito);
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(amb->valore(QStringLiteral("select magazzino_entrata from fatture_entrata")).toLongLong(), deposito);
    // Supplier, series and current article stay; Label9 shows the supplier's name, address and
    // codes.
    QCOMPARE(ed->id_cliente_corrente, f);
    QCOMPARE(ed->numerazione, 7);
    QCOMPARE(ed->id_articolo_corrente, a);
    QCOMPARE(controllo<QLabel>(ed, "Label9")->text(),
             QStringLiteral("ROSSI SRL\n VIA ROMA 1\n C.A.P. 20121 MILANO (MI)\n P.I. 01234567890 C.F. CFROS"));
    // Key, type, number and totals are emptied, and the deposit goes back to 1.
    QVERIFY(ed->id_fattura_corrente.isEmpty());
    QCOMPARE(ed->tipologia_fattura, 0);
    QCOMPARE(testo_di(ed, "Text15"), QString());
    QCOMPARE(totali_mostrati(ed), (QStringList{"0,00", "0,00", "0,00"}));
    QCOMPARE(ed->id_magazzino_entrata, qint64(1));
    // The next document of the same supplier with the same number is refused.
    prepara(ed, 8, f, {Riga{a, "1"}});
    // Type 8, same supplier and default number 15 in series 7: refused as existing.
    amb->messaggi.svuota();
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: Numero documento esistente.")});
}

// A deposit is chosen from the list, by mouse or by typing its first letters, and the one shown
// is the one stored; none shows "Non presente".
void TestEntrata::deposito_solo_da_scegliere()
{
    const qint64 f = fornitore(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10);
    const qint64 nord = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('NORD', 0)"));
    Fatture_Entrata *ed = apri_editore();
    auto *deposito = controllo<QComboBox>(ed, "Combo6");
    // The deposit combo is not editable, so no text outside its list can be entered.
    QVERIFY(!deposito->isEditable());
    prepara(ed, 7, f, {Riga{a, "1"}});
    deposito->setFocus();
    // Typing "NO" on the focused combo selects NORD, and the editor's deposit follows.
    QTest::keyClicks(deposito, QStringLiteral("NO"));
    QCOMPARE(deposito->currentText(), QStringLiteral("NORD"));
    QCOMPARE(ed->id_magazzino_entrata, nord);
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(amb->valore(QStringLiteral("select magazzino_entrata from fatture_entrata")).toLongLong(), nord);

    // Without any deposit the list shows none, and none is stored.
    amb->sql(QStringLiteral("delete from magazzini"));
    // After all deposits are deleted, the reset (Command11) reloads the list: deposit 0, no
    // selection, the placeholder shown.
    QVERIFY(premi(ed, "Command11"));
    QCOMPARE(ed->id_magazzino_entrata, qint64(0));
    QCOMPARE(deposito->currentIndex(), -1);
    QCOMPARE(deposito->placeholderText(), QStringLiteral("Non presente"));
}

void TestEntrata::percorso_completo()
{
    // A purchase invoice of three lines into a deposit; found in the list, opened, a line
    // changed, saved again, deleted.
    const qint64 f = fornitore(QStringLiteral("FERRAMENTA ROSSI SRL"));
    // Purchase prices 0,10, 0,05 and 12.
    const qint64 vite = articolo(QStringLiteral("VITE"), 0.1);
    const qint64 dado = articolo(QStringLiteral("DADO"), 0.05);
    const qint64 chiave_inglese = articolo(QStringLiteral("CHIAVE"), 12);
    Fatture_Entrata *ed = apri_editore();
    // 100 x 0,10 = 10; 100 x 0,05 less 10 % = 4,50; 2 x 12 = 24; sum 38,50, VAT 8,47, total 46,97.
    // Number 77, dated 20 February 2015.
    prepara(ed, 7, f, {Riga{vite, "100"}, Riga{dado, "100", QString(), "10"}, Riga{chiave_inglese, "2"}},
            QStringLiteral("77"), QStringLiteral("20/02/2015"));
    // Every header box is filled, so the stored row below shows where each one lands.
    scrivi(ed, "Text8", QStringLiteral("31/03/2015"));
    scrivi(ed, "Text17", QStringLiteral("ddt 5"));
    scrivi(ed, "Text18", QStringLiteral("ord. 9"));
    controllo<QComboBox>(ed, "Combo2")->setEditText(QStringLiteral("Bonifico 30 gg"));
    controllo<QComboBox>(ed, "Combo3")->setEditText(QStringLiteral("VETTORE"));
    controllo<QComboBox>(ed, "Combo4")->setEditText(QStringLiteral("acquisto"));
    scrivi(ed, "Text23", QStringLiteral("3"));
    scrivi(ed, "Text24", QStringLiteral("franco"));
    scrivi(ed, "Text25", QStringLiteral("scatole"));
    scrivi(ed, "Text26", QStringLiteral("Milano"));
    scrivi(ed, "Text27", QStringLiteral("20/02 9.00"));
    scrivi(ed, "Text28", QStringLiteral("12 kg"));
    scrivi(ed, "Text29", QStringLiteral("10 kg"));
    controllo<QPlainTextEdit>(ed, "Text30")->setPlainText(QStringLiteral("Corriere Veloce\nVia Po 1"));
    scrivi(ed, "Text32", QStringLiteral("rif. 2015/12"));
    QCOMPARE(totali_mostrati(ed), (QStringList{"38,50", "8,47", "46,97"}));
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Documento INSERITO in archivio."));
    // Stock follows the stored lines: 100 screws and 2 spanners.
    QCOMPARE(calcola_giacenza(vite), qint64(100));
    QCOMPARE(calcola_giacenza(chiave_inglese), qint64(2));

    // Header columns compared as strings; amounts come as integers, 38,50 as 385000.
    const QString colonne = QStringLiteral(
        "select cliente, data, numero, totale_imponibile, iva, totale_fattura, tipologia_fattura, "
        "descrizione_tipologia,"
        " ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, provincia_dest, partita_iva_dest, cf_dest,"
        " riferimento_bolla, numero_ordine, modalita_pagamento, modalita_trasporto, causale, numero_colli, porto,"
        " forma_merce, luogo_ritiro, data_ora_inizio_ritiro, peso_lordo, peso_netto, vettore, riferimento_acquisto,"
        " scadenza_fattura, magazzino_entrata from fatture_entrata");
    // Reads the first header row as text, or an empty list if none is stored.
    const auto testata_salvata = [&] {
        dati::Istruzione q = esegui(colonne);
        QVariantList v;
        if (q.next())
            for (int i = 0; i < q.colonne(); ++i)
                v << q.value(i).toString();
        return v;
    };
    const QVariantList salvata = testata_salvata();
    // Supplier name, address, VAT number and tax code are copied into the _dest columns; the
    // deposit is 1.
    QCOMPARE(salvata, (QVariantList{QString::number(f),
                                    "2015-02-20",
                                    "77",
                                    "385000",
                                    "84700",
                                    "469700",
                                    "7",
                                    "FATTURA ACQUISTO",
                                    "FERRAMENTA ROSSI SRL",
                                    "VIA ROMA 1",
                                    "20121",
                                    "MILANO",
                                    "MI",
                                    "01234567890",
                                    "CFFER",
                                    "ddt 5",
                                    "ord. 9",
                                    "Bonifico 30 gg",
                                    "VETTORE",
                                    "acquisto",
                                    "3",
                                    "franco",
                                    "scatole",
                                    "Milano",
                                    "20/02 9.00",
                                    "12 kg",
                                    "10 kg",
                                    "Corriere Veloce\nVia Po 1",
                                    "rif. 2015/12",
                                    "2015-03-31",
                                    "1"}));

    // Found by its supplier's name and opened with a double click; the editor asks nothing of the
    // stored row that this table lacks.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("colonna sconosciuta")));
    // The list of stored incoming documents; Text22 filters by supplier name.
    auto *lista = apri<zoom_fatture_entrata>(QStringLiteral("zoom_fatture_entrata"));
    QVERIFY(lista);
    scrivi(lista, "Text22", QStringLiteral("ferr"));
    QCOMPARE(lista->modello()->rowCount(), 1);
    // The double click opens the row in the editor: the three stored lines go back to the buffer
    // and Label19 shows "RIII".
    emit controllo<QListView>(lista, "List1")->doubleClicked(lista->modello()->index(0, 0));
    const QString chiave = ed->id_fattura_corrente;
    QVERIFY(!chiave.isEmpty());
    QCOMPARE(controllo<QLabel>(ed, "Label19")->text(), QStringLiteral("RIII"));
    QCOMPARE(conta_elementi(chiave), 3);
    QCOMPARE(ed->tipologia_fattura, 7);
    QCOMPARE(ed->numerazione, 7);
    QCOMPARE(ed->id_cliente_corrente, f);
    QCOMPARE(totali_mostrati(ed), (QStringList{"38,50", "8,47", "46,97"}));
    // Opened from the archive, Label9 shows the stored destination in another layout than after
    // choosing the supplier.
    QCOMPARE(controllo<QLabel>(ed, "Label9")->text(),
             QStringLiteral("DESTINATARIO: FERRAMENTA ROSSI SRL VIA ROMA 1 MILANO C.A.P. 20121 P.I. 01234567890 C.F. "
                            "CFFER\nINDIRIZZO DESTINAZIONE MERCE: "));
    QCOMPARE(testo_di(ed, "Text8"), QStringLiteral("31/03/2015"));
    QCOMPARE(controllo<QComboBox>(ed, "Combo6")->currentText(), QStringLiteral("MAGAZZINO CENTRALE"));

    // Saved unchanged it is rewritten as it was.
    QVERIFY(premi(ed, "Command9"));
    // Saving an opened document reports a change, not an insert, and the header comes out
    // identical.
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Documento modificato in archivio."));
    QCOMPARE(testata_salvata(), salvata);

    // Opened again, a line changed and saved.
    lista->apri_documento(0);
    // apri_documento opened the list's first row; List1 row 4 is the third line, CHIAVE, since
    // rows 0 and 1 are caption and rule.
    seleziona_riga(controllo<QListWidget>(ed, "List1"), 4);
    QCOMPARE(testo_di(ed, "Text21"), QStringLiteral("CHIAVE"));
    scrivi(ed, "Text5", QStringLiteral("5"));
    QVERIFY(premi(ed, "Command2"));
    // Quantity 5: 10 + 4,50 + 60 = 74,50, VAT 16,39, total 90,89, stored as 908900; the spanner's
    // stock becomes 5.
    QCOMPARE(totali_mostrati(ed), (QStringList{"74,50", "16,39", "90,89"}));
    QVERIFY(premi(ed, "Command9"));
    QCOMPARE(calcola_giacenza(chiave_inglese), qint64(5));
    QCOMPARE(amb->valore(QStringLiteral("select totale_fattura from fatture_entrata")).toLongLong(), 908900);

    // Deleted: refused while a payment is recorded, kept on No, gone on Yes without a word.
    lista->apri_documento(0);
    // A payment tied to the header's id_numero blocks the delete.
    const qint64 id_numero = amb->valore(QStringLiteral("select id_numero from fatture_entrata")).toLongLong();
    const qint64 pagamento = amb->sql(
        QStringLiteral("insert into pagamenti_entrata (id_numero_fattura_pagata, importo_pagato) values (?, 10000)"),
        {id_numero});
    amb->messaggi.svuota();
    QVERIFY(premi(ed, "Command7"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: Il documento non può essere cancellato perchè vi "
                                        "è registrato uno o più pagamenti per quest'ultimo.")});
    amb->sql(QStringLiteral("delete from pagamenti_entrata where rowid = ?"), {pagamento});
    amb->messaggi.svuota();
    // Answered No the document remains; answered Yes it goes with no message after the question,
    // so only the two questions are recorded.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(ed, "Command7"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_entrata")).toInt(), 1);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(ed, "Command7"));
    QCOMPARE(amb->messaggi.testi(), (QStringList{"Sei sicuro di voler eliminare il documento ?",
                                                 "Sei sicuro di voler eliminare il documento ?"}));
    // The question carries the program's title.
    QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_entrata")).toInt(), 0);
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QCOMPARE(conta_elementi(chiave), 0);
    QVERIFY(ed->id_fattura_corrente.isEmpty());
    // Deleting also undoes the stock of its lines.
    QCOMPARE(calcola_giacenza(vite), qint64(0));
    // Opening what is gone says so and leaves the editor as it was.
    amb->messaggi.svuota();
    // The list still holds the deleted row; opening it reports the document missing and leaves the
    // editor empty.
    lista->apri_documento(0);
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: Fattura non trovata.")});
    QVERIFY(ed->id_fattura_corrente.isEmpty());
}

void TestEntrata::movimenti()
{
    const qint64 vite = articolo(QStringLiteral("VITE"), 1);
    const qint64 servizio = articolo(QStringLiteral("TRASPORTO"), 1, 22, 0);
    Fatture_Entrata *ed = apri_editore();
    // Without the movements window "Movimenti" does nothing.
    scegli_riga(ed, "List4", vite);
    // Until the movements window is registered, Command17 does nothing and shows nothing.
    QVERIFY(premi(ed, "Command17"));
    QVERIFY(amb->messaggi.testi().isEmpty());

    // With it, the window lists the article alone and shows its movements.
    registra_finestre_warehouse();
    QVERIFY(premi(ed, "Command17"));
    auto *m = qobject_cast<warehouse::Movimenti_articoli *>(finestra_aperta(QStringLiteral("Movimenti_articoli")));
    QVERIFY(m);
    // The movements window lists only the current article, already chosen.
    QCOMPARE(m->List1->count(), 1);
    QCOMPARE(m->List1->currentRow(), 0);
    QCOMPARE(m->articolo_corrente(), vite);
    // An article that does not move stock lists nothing and chooses nothing.
    scegli_riga(ed, "List4", servizio);
    // A non-stock article empties the list but leaves the window's article at VITE.
    QVERIFY(premi(ed, "Command17"));
    QCOMPARE(m->List1->count(), 0);
    QCOMPARE(m->articolo_corrente(), vite);
}

void TestEntrata::scheda_articolo()
{
    // Purchase 0,25 and, by a direct update, sale 0,4.
    const qint64 a = articolo(QStringLiteral("vite"), 0.25);
    amb->sql(QStringLiteral("update articoli set prezzo_vendita = 0.4 where id_articolo = ?"), {a});
    Fatture_Entrata *ed = apri_editore();
    auto *lista = controllo<QListView>(ed, "List4");
    // A double click on an article in List4 shows its card as one box, titled with the program
    // name and the code.
    const QModelIndex riga = ed->modello_articoli()->index(ed->modello_articoli()->riga_di(a), 0);
    lista->setCurrentIndex(riga);
    emit lista->doubleClicked(riga);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma + QStringLiteral(" Art. VITE"));
    // The card shows the type padded with 37 spaces, the code as VITE, prices with the euro sign
    // and 0,4 with no trailing zero.
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Tipologia: VARIE") + QString(37, QLatin1Char(' ')) +
                                         QStringLiteral("\nCodice: VITE\nMarca: MARCA\nModello: MODELLO VITE\n"
                                                        "Prezzo Acquisto: € 0,25\nPrezzo Vendita: € 0,4\n"
                                                        "Unità di Misura: PZ\n\n\n\n\n"));
}

// ---------------------------------------------------------------------------------------------
// The list

void TestEntrata::lista_filtri_data()
{
    // Documents: A (type 7, ROSSI, 01/03/2015, n. 1), B (type 8, rosso & c, 01/05/2014, n. 12),
    // C (type 3, DELL'ORTO, 10/01/2015, n. 2), D (type 7, ROSSETTI, 02/03/2015, n. 12).
    QTest::addColumn<QString>("controllo");
    // Each row names the control to use (empty for none), the value given, and the expected list
    // as the documents' letters in order.
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("attesi");
    // With no filter the list shows the newest date first: D, A, C, B.
    QTest::newRow("apertura") << ""
                              << ""
                              << "DACB";
    // Type 7 keeps D and A.
    QTest::newRow("tipo") << "Combo7"
                          << "7"
                          << "DA";
    // Item 1000 lists every document again.
    QTest::newRow("titti i documenti") << "Combo7"
                                       << "1000"
                                       << "DACB";
    QTest::newRow("numero 1") << "Text20"
                              << "1"
                              << "A";
    // 12 matches B and D.
    QTest::newRow("numero 12") << "Text20"
                               << "12"
                               << "BD";
    // A number filter that is not numeric lists nothing.
    QTest::newRow("numero non numero") << "Text20"
                                       << "a"
                                       << "";
    QTest::newRow("numero vuoto") << "Text20"
                                  << ""
                                  << "CDAB";
    // The name filter matches the start of the name regardless of case: ROSSETTI, ROSSI and rosso
    // & c.
    QTest::newRow("nome, inizio, senza maiuscole") << "Text22"
                                                   << "ros"
                                                   << "DAB";
    QTest::newRow("nome con apostrofo") << "Text22"
                                        << "dell'"
                                        << "C";
    // "orto" inside DELL'ORTO does not match, so nothing is listed.
    QTest::newRow("nome non all'inizio") << "Text22"
                                         << "orto"
                                         << "";
    QTest::newRow("nome vuoto") << "Text22"
                                << ""
                                << "CADB";
    // Command1 with "ros" typed lists all four in the opening order.
    QTest::newRow("aggiorna") << "Command1"
                              << ""
                              << "DACB";
}

void TestEntrata::lista_filtri()
{
    QFETCH(QString, controllo);
    QFETCH(QString, valore);
    QFETCH(QString, attesi);
    QHash<qint64, QString> nomi;
    // Inserts a header with the given name, type, company, date and number, and maps its row id to
    // the name.
    const auto documento = [&](const char *nome, int tipo, const char *ragione, const char *data, int numero) {
        nomi[amb->sql(
            QStringLiteral("insert into fatture_entrata (id_fattura, tipologia_fattura, descrizione_tipologia,"
                           " ragione_sociale_dest, data, numero, totale_fattura) values (?, ?, 'X', ?, ?, ?, 0)"),
            {QString::fromLatin1(nome), tipo, QString::fromLatin1(ragione), QString::fromLatin1(data), numero})] =
            QString::fromLatin1(nome);
    };
    documento("A", 7, "ROSSI", "2015-03-01", 1);
    documento("B", 8, "rosso & c", "2014-05-01", 12);
    documento("C", 3, "DELL'ORTO", "2015-01-10", 2);
    documento("D", 7, "ROSSETTI", "2015-03-02", 12);
    registra_finestre_documents();
    auto *lista = apri<zoom_fatture_entrata>(QStringLiteral("zoom_fatture_entrata"));
    auto *tipi = ::controllo<QComboBox>(lista, "Combo7");
    // The type combo opens with nothing chosen; item 0 is the all-documents entry.
    QCOMPARE(tipi->currentIndex(), -1);
    QCOMPARE(tipi->itemText(0), QStringLiteral("Titti i documenti"));
    if (controllo == QLatin1String("Combo7")) {
        QVERIFY(seleziona_combo(tipi, valore.toInt()));
    } else if (controllo == QLatin1String("Command1")) {
        scrivi(lista, "Text22", QStringLiteral("ros"));
        QVERIFY(premi(lista, "Command1"));
    } else if (!controllo.isEmpty()) {
        scrivi(lista, controllo.toLatin1().constData(), QStringLiteral("x")); // so that emptying it is a change
        scrivi(lista, controllo.toLatin1().constData(), valore);
    }
    // Loads all rows, then turns each row's id_numero into its letter, "?" for an unknown id.
    lista->modello()->carica_tutto();
    QString letti;
    for (int r = 0; r < lista->modello()->rowCount(); ++r)
        letti += nomi.value(lista->modello()->id_numero(r), QStringLiteral("?"));
    QCOMPARE(letti, attesi);
}

void TestEntrata::lista_riga_e_apertura()
{
    const qint64 f = fornitore(QStringLiteral("Rossi Srl"));
    // K1 has no purchase reference and totals 1234500, shown as 123,45; K2 has the reference "rif.
    // 9".
    amb->sql(
        QStringLiteral("insert into fatture_entrata (id_fattura, cliente, tipologia_fattura, descrizione_tipologia,"
                       " ragione_sociale_dest, data, numero, totale_fattura, riferimento_acquisto) values"
                       " ('K1', ?, 7, 'Fattura acquisto', 'Rossi Srl', '2015-03-01', 7, 1234500, null),"
                       " ('K2', ?, 7, 'Fattura acquisto', 'Rossi Srl', '2015-02-01', 6, 100000, 'rif. 9')"),
        {f, f});
    const qint64 a = articolo(QStringLiteral("A1"), 1);
    // A new document with a line is in the editor when the list opens another one.
    Fatture_Entrata *ed = apri_editore();
    QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), 7));
    QVERIFY(premi(ed, "Command6"));
    const QString lasciata = ed->id_fattura_corrente;
    // A buffered line on the unsaved key, to see it removed when another document opens.
    riga_buffer(*amb, lasciata, a);
    auto *lista = apri<zoom_fatture_entrata>(QStringLiteral("zoom_fatture_entrata"));
    const auto campo = [](const char *t, int larghezza) { return QString::fromUtf8(t).leftJustified(larghezza); };
    // Row text: the reference padded to 25 (spaces when null), one space, type 20, upper-cased
    // name 30, date 12, number 10, three spaces between these, and "  € " before the amount padded
    // to 15.
    QCOMPARE(lista->modello()->testo_riga(0),
             QString(25, QLatin1Char(' ')) + QLatin1Char(' ') + campo("FATTURA ACQUISTO", 20) + QStringLiteral("   ") +
                 campo("ROSSI SRL", 30) + QStringLiteral("   ") + campo("01/03/2015", 12) + QStringLiteral("   ") +
                 campo("7", 10) + QStringLiteral("  € ") + campo("123,45", 15));
    // K2's reference starts its row upper-cased.
    QVERIFY(lista->modello()->testo_riga(1).startsWith(QStringLiteral("RIF. 9                    FATTURA")));
    // A double click with no row does nothing; on a row it opens the document in the editor, and
    // the lines of the document left behind go with it.
    emit controllo<QListView>(lista, "List1")->doubleClicked(QModelIndex());
    QCOMPARE(ed->id_fattura_corrente, lasciata);
    // Opening K2 replaces the unsaved document and drops its buffered line.
    emit controllo<QListView>(lista, "List1")->doubleClicked(lista->modello()->index(1, 0));
    QCOMPARE(ed->id_fattura_corrente, QStringLiteral("K2"));
    QCOMPARE(testo_di(ed, "Text32"), QStringLiteral("rif. 9"));
    QCOMPARE(conta_elementi(lasciata), 0);
}

// QTEST_MAIN builds the application object and runs each private test slot with its _data rows,
// each between init and cleanup.
QTEST_MAIN(TestEntrata)
#include "test_entrata.moc"
