// Articles, categories, deposits, stock on hand and kits.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/articoli.h"
#include "articles/composizione.h"
#include "articles/dati_articoli.h"
#include "articles/dati_composizione.h"
#include "articles/dati_magazzini.h"
#include "articles/dati_tipologie.h"
#include "articles/giacenza_articolo.h"
#include "articles/magazzini.h"
#include "articles/tipologie.h"
#include "documents/totali.h"
#include "tests/registries/fixture_registries.h"
#include "tests/support/ambiente_test.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Each slot checks one piece of the article code: the stock count, the default deposit, the
// article, category, deposit and kit windows, and the catalogo writes they use. Every test gets a
// fresh AmbienteTest from init, so database ids start again from 1 and the message log starts
// empty.
class TestArticles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        // Without a ready environment, the deletes below and every later test step would run
        // against nothing, so the test stops here.
        QVERIFY(amb->pronto());
        // These tests build their own deposits and categories.
        amb->sql(QStringLiteral("delete from magazzini"));
        amb->sql(QStringLiteral("delete from tipologie"));
    }
    void cleanup() { amb.reset(); }

    void calcola_giacenza_data();
    void calcola_giacenza();
    void magazzino_predefinito_data();
    void magazzino_predefinito();

    void articolo_inserimento_data();
    void articolo_inserimento();
    void articolo_inserito_in_maiuscolo();
    void articolo_ricarichi_data();
    void articolo_ricarichi();
    void articolo_modifica();
    void articolo_duplica();
    void articolo_duplica_codice_occupato();
    void articolo_movimentato_data();
    void articolo_movimentato();
    // This slot reuses the same rows as the window test, so both check one table of cases: one
    // through the catalogo function and one through the window.
    void articolo_movimentato_senza_finestra_data() { articolo_movimentato_data(); }
    void articolo_movimentato_senza_finestra();
    void articolo_ricerche_data();
    void articolo_ricerche();
    void articolo_senza_finestra_data();
    void articolo_senza_finestra();
    void articolo_rapido_senza_finestra_data();
    void articolo_rapido_senza_finestra();

    void tipologie_guardie();
    void tipologie_priorita_data();
    void tipologie_priorita();
    void tipologie_senza_finestra_data();
    void tipologie_senza_finestra();

    void magazzini_controllo_data();
    void magazzini_controllo();
    void magazzini_elimina_data();
    void magazzini_elimina();
    void magazzini_senza_finestra_data();
    void magazzini_senza_finestra();

    void composizione_legami();
    void composizione_senza_finestra_data();
    void composizione_senza_finestra();
    void scrittura_rifiutata_data();
    void scrittura_rifiutata();
    void finestre_registrate_data();
    void finestre_registrate();

private:
    std::unique_ptr<AmbienteTest> amb;

    // The default name VITI is the one the register rows expect, as in "VITI:1:1" and "B2:VITI
    // SPA:...".
    qint64 nuova_tipologia(const QString &nome = QStringLiteral("VITI"));
    // A tipologia of 0 makes a fresh category for each call. Tests that need several articles in
    // one category pass the id in.
    qint64 nuovo_articolo(const QString &codice, int mov_magazzino = 1, qint64 tipologia = 0);
    // A stored document of one direction and type with one line per quantity.
    void documento(bool uscita, int tipo, qint64 id_articolo, const QList<double> &quantita);
    // An article named on a line as `dove` of articolo_movimentato_data says; its id.
    qint64 articolo_con_righe(const QString &dove);
};

// Inserts a category with priority 1 and price list 1 and returns the id that amb->sql gives back
// for the new row.
qint64 TestArticles::nuova_tipologia(const QString &nome)
{
    return amb->sql(QStringLiteral("insert into tipologie (nome, descrizione_tipologia, priorita, listino) "
                                   "values (?, 'descr', 1, 1)"),
                    {nome});
}

qint64 TestArticles::nuovo_articolo(const QString &codice, int mov_magazzino, qint64 tipologia)
{
    // A zero category means "make one". The two articles in calcola_giacenza therefore get
    // different categories.
    if (tipologia == 0)
        tipologia = nuova_tipologia();
    // The fixed values are brand ACME, model M1, purchase price 10 (stored in prezzo_listino),
    // selling price 20, price lists 21, 22 and 23, unit PZ and VAT rate 22. Later expectations
    // such as "A1:ACME:20:21" and "A1:ACME:M1:10:21" are built from them.
    return amb->sql(
        QStringLiteral("insert into articoli (codice_articolo, marca, modello, descrizione, prezzo_listino, "
                       "prezzo_vendita, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3, tipologia, "
                       "stato, unita_misura, mov_magazzino, aliquota_articolo) "
                       "values (?, 'ACME', 'M1', 'DESCR', 10, 20, 21, 22, 23, ?, 1, 'PZ', ?, 22)"),
        {codice, tipologia, mov_magazzino});
}

// Writes one document header and one elementi_fatturati line per quantity, all carrying the same
// key. An empty quantity list leaves a header with no lines.
void TestArticles::documento(bool uscita, int tipo, qint64 id_articolo, const QList<double> &quantita)
{
    // The counter is static, so it keeps counting across calls and across test functions. Keys
    // DOC1, DOC2 and so on are never reused while the test binary runs, even within one test that
    // stores several documents.
    static int progressivo = 0;
    const QString chiave = QStringLiteral("DOC%1").arg(++progressivo);
    // The direction chooses the header table: outgoing documents go to fatture_uscita and incoming
    // ones to fatture_entrata. The line table is shared by both.
    const QString tabella = uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
    amb->sql(
        QStringLiteral("insert into %1 (id_fattura, numero, data, tipologia_fattura) values (?, 1, '2015-03-01', ?)")
            .arg(tabella),
        {chiave, tipo});
    for (double q : quantita)
        amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita) values (?, ?, ?)"),
                 {chiave, id_articolo, q});
}

// ---- stock on hand ----

void TestArticles::calcola_giacenza_data()
{
    // Documents as "U<type> q q ...; E<type> q ..." (U outgoing, E incoming). Types shipped:
    // 1 invoice and 7 purchase invoice move stock, 5 order and 8 supplier credit note do not;
    // 20 is an outgoing credit note that moves stock (added by the test).
    QTest::addColumn<QString>("documenti");
    QTest::addColumn<int>("mov_magazzino");
    QTest::addColumn<qint64>("atteso");
    // With no documents the stock is 0, not an empty value.
    QTest::newRow("nessuna riga") << QString() << 1 << qint64(0);
    // 12 bought minus 5 sold gives 7.
    QTest::newRow("venduto 5 comprato 12") << "U1 5; E7 12" << 1 << qint64(7);
    // The outgoing lines are 2 + 3 of type 1 and 1 of type 2. The incoming lines are 4 + 4 of type
    // 7 and 2 of type 3. So 8 + 2 - 5 - 1 = 4, which means types 2 and 3 are expected to move
    // stock here.
    QTest::newRow("più righe e documenti") << "U1 2 3; U2 1; E7 4 4; E3 2" << 1 << qint64(4);
    // Only the 10 of type 7 counts. The lines of types 5, 8 and 9 add nothing, even the 50.
    QTest::newRow("tipi senza magazzino non contano") << "U5 4; E8 3; E9 50; E7 10" << 1 << qint64(10);
    // An article with mov_magazzino 0 reports 0 whatever lines it has.
    QTest::newRow("articolo non movimentato") << "U1 5; E7 12" << 0 << qint64(0);
    // An outgoing -3 is subtracted like any line and so adds 3. With the incoming 3 the total is
    // 6, not 0.
    QTest::newRow("parziali uguali contano entrambi") << "U1 -3; E7 3" << 1 << qint64(6);
    // The test's type 20 is outgoing and subtracts: 10 in minus 2 out gives 8.
    QTest::newRow("nota di credito col magazzino sottrae") << "E7 10; U20 2" << 1 << qint64(8);
    QTest::newRow("solo uscite") << "U1 4" << 1 << qint64(-4);
    // 2.5 is cut to 2, and an outgoing 2.5 to -2. Truncation goes toward zero, not downward.
    QTest::newRow("frazione tagliata") << "E7 2.5" << 1 << qint64(2);
    QTest::newRow("frazione negativa tagliata verso zero") << "U1 2.5" << 1 << qint64(-2);
    // 3.3 in minus 1.3 out must come out exactly 2, with no drift from the decimal sum.
    QTest::newRow("somma di decimali intera") << "E7 3.3; U1 1.3" << 1 << qint64(2);
}

void TestArticles::calcola_giacenza()
{
    QFETCH(QString, documenti);
    QFETCH(int, mov_magazzino);
    QFETCH(qint64, atteso);
    // The extra document type must exist before the rows are parsed, or the "U20" rows would name
    // a type the stock query cannot join.
    amb->sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, uscita, segno, magazzino) "
                            "values (20, 'Nota di reso', 1, -1, 1)"));
    // The article under test takes the row's mov_magazzino. The second article always moves stock,
    // so its lines would count if the query did not filter by article.
    const qint64 id = nuovo_articolo(QStringLiteral("A1"), mov_magazzino);
    const qint64 altro = nuovo_articolo(QStringLiteral("A2"), 1);
    // The string splits on ';' into documents, and each document splits on spaces. For example,
    // "U1 2 3" becomes an outgoing type-1 document with quantities 2 and 3.
    for (const QString &doc : documenti.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList parti = doc.trimmed().split(QLatin1Char(' '));
        const QString testa = parti.takeFirst();
        QList<double> quantita;
        for (const QString &p : parti)
            quantita << p.toDouble();
        // A leading 'U' means outgoing; anything else is treated as incoming. The rest of the head
        // is the type number.
        documento(testa.startsWith(QLatin1Char('U')), testa.mid(1).toInt(), id, quantita);
    }
    // Neither another article's lines nor lines still in an edit buffer count.
    documento(false, 7, altro, {100});
    // The 'APERTO' document exists only in the elementi buffer, so its 1000 must not reach the
    // stock.
    amb->sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita) values ('APERTO', ?, 1000)"),
             {id});
    // The global scope operator is needed because the test slot of the same name hides the free
    // function.
    QCOMPARE(::calcola_giacenza(id), atteso);
    // What the editors' stock box shows: the stock; for an article that moves none, nothing in the
    // business editor and 0 in the incoming one.
    QCOMPARE(giacenza_mostrata(id, EditoreGiacenza::Uscita).testo(),
             mov_magazzino == 1 ? QString::number(atteso) : QString());
    QCOMPARE(giacenza_mostrata(id, EditoreGiacenza::Entrata).testo(), QString::number(atteso));
}

void TestArticles::magazzino_predefinito_data()
{
    // Priorities of the deposits in insertion order ("-" for none); the index of the default.
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<int>("atteso");
    QTest::newRow("nessun deposito") << QString() << -1;
    // In "50 100 10" the deposit with priority 100 wins, at index 1. In "100 50 100" the tie goes
    // to the first inserted, at index 0.
    QTest::newRow("il più alto") << "50 100 10" << 1;
    QTest::newRow("pari: il più vecchio") << "100 50 100" << 0;
    // A deposit with no priority ranks below one with priority 10. In "10,5 10", 10.5 beats 10.
    QTest::newRow("senza priorità in fondo") << "- 10" << 1;
    QTest::newRow("decimali") << "10,5 10" << 0;
}

void TestArticles::magazzino_predefinito()
{
    QFETCH(QString, priorita);
    QFETCH(int, atteso);
    QList<qint64> ids;
    int n = 0;
    for (const QString &p : priorita.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // "-" stores a null priority. The comma is turned into a dot on a copy, since p is const,
        // so "10,5" is read as 10.5.
        const QVariant valore =
            p == QLatin1String("-") ? QVariant() : QVariant(QString(p).replace(',', '.').toDouble());
        // Deposits are named DEP1, DEP2 and so on in insertion order, which is why the expected
        // name below is DEP(atteso + 1).
        ids << amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values (?, ?)"),
                        {QStringLiteral("DEP%1").arg(++n), valore});
    }
    // The global scope operator is needed because the slot of the same name hides the function.
    const MagazzinoPredefinito m = ::magazzino_predefinito();
    if (atteso < 0) {
        // With no deposits the result is id 0 and the name "Non Presente", not an empty record.
        QCOMPARE(m.id, qint64(0));
        QCOMPARE(m.nome, QStringLiteral("Non Presente"));
    } else {
        QCOMPARE(m.id, ids.at(atteso));
        QCOMPARE(m.nome, QStringLiteral("DEP%1").arg(atteso + 1));
    }
}

// ---- article register ----

namespace {

// Fills the edit panel with a valid article, then applies "Name=value;..." overrides. The keys
// "tipologia" and "magazzino" set to "no" leave the category or the stock choice unchosen.
void compila(articoli *w, qint64 tipologia, const QString &modifiche)
{
    // These defaults make a valid article. Each override replaces one value, and an empty value
    // such as "Text1=" clears that box. The "tipologia" and "magazzino" keys only decide whether
    // the two combos are chosen.
    QHash<QString, QString> v{
        {QStringLiteral("tipologia"), QStringLiteral("si")},  {QStringLiteral("magazzino"), QStringLiteral("si")},
        {QStringLiteral("Text7"), QStringLiteral("nuovo-1")}, {QStringLiteral("Text1"), QStringLiteral("acme")},
        {QStringLiteral("Text6"), QStringLiteral("mod x")},   {QStringLiteral("Text2"), QStringLiteral("descrizione")},
        {QStringLiteral("Text3"), QStringLiteral("10,50")},   {QStringLiteral("Text11"), QStringLiteral("20")},
        {QStringLiteral("Text15"), QStringLiteral("21")},     {QStringLiteral("Text17"), QStringLiteral("22")},
        {QStringLiteral("Text19"), QStringLiteral("23")},     {QStringLiteral("Combo4"), QStringLiteral("Pz")},
        {QStringLiteral("Text13"), QStringLiteral("22")}};
    // section(..., 1) takes everything after the first '=', so a value may itself contain '='.
    for (const QString &m : modifiche.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        v[m.section(QLatin1Char('='), 0, 0)] = m.section(QLatin1Char('='), 1);
    // The combos are chosen before the boxes are filled. Leaving one unchosen with "no" is how the
    // data rows reach the category and stock-choice errors.
    if (v.value(QStringLiteral("tipologia")) == QLatin1String("si"))
        QVERIFY(seleziona_combo(w->Combo1, tipologia));
    if (v.value(QStringLiteral("magazzino")) == QLatin1String("si"))
        QVERIFY(seleziona_combo(w->Combo3, 1));
    for (auto it = v.cbegin(); it != v.cend(); ++it) {
        // Line edits are looked up only among the window's direct children, while plain text edits
        // are found at any depth. Combo4 is reached through its edit text. The two choice keys
        // match none of these and are skipped.
        if (auto *e = w->findChild<QLineEdit *>(it.key(), Qt::FindDirectChildrenOnly))
            e->setText(it.value());
        else if (auto *p = w->findChild<QPlainTextEdit *>(it.key()))
            p->setPlainText(it.value());
        else if (it.key() == QLatin1String("Combo4"))
            w->Combo4->setEditText(it.value());
    }
}

// The record ids of a list's rows.
QList<qint64> id_righe(const QListWidget *lista)
{
    // Each list row keeps its record id under Qt::UserRole. Rows without one, such as captions,
    // yield 0.
    QList<qint64> id;
    for (int i = 0; i < lista->count(); ++i)
        id << lista->item(i)->data(Qt::UserRole).toLongLong();
    return id;
}

} // namespace

void TestArticles::articolo_inserimento_data()
{
    QTest::addColumn<QString>("modifiche");
    QTest::addColumn<QString>("atteso"); // the one message; empty when the article is added
    QTest::newRow("valido") << QString() << QString();
    // Every row breaks several fields at once, and the single expected message shows which check
    // runs first. Here the existing code, typed in lower case against the stored ESISTE, wins over
    // the missing category, the bad price and the empty brand.
    QTest::newRow("codice esistente prima di tutto") << "Text7=esiste;tipologia=no;Text3=x;Text1="
                                                     << "Errore: Codice Articolo esistente.";
    QTest::newRow("tipologia") << "tipologia=no;magazzino=no;Text3=x"
                               << "Errore: Selezionare una tipologia.";
    QTest::newRow("magazzino") << "magazzino=no;Text3=x"
                               << "Errore: Decidere se l'articolo movimenta o no il magazzino";
    QTest::newRow("prezzo acquisto") << "Text3=x;Text11=x"
                                     << "Errore: Bisogna inserire un valore numerico per il prezzo di acquisto.";
    QTest::newRow("prezzo acquisto vuoto") << "Text3="
                                           << "Errore: Bisogna inserire un valore numerico per il prezzo di acquisto.";
    // An empty selling price fails as non-numeric, ahead of the bad list price 1.
    QTest::newRow("prezzo vendita") << "Text11=;Text15=x"
                                    << "Errore: Bisogna inserire un valore numerico per il prezzo di vendita.";
    QTest::newRow("listino 1") << "Text15=x;Text17=x"
                               << "Errore: Bisogna inserire un valore numerico per il prezzo listino 1.";
    QTest::newRow("listino 2") << "Text17=abc;Text1="
                               << "Errore: Bisogna inserire un valore numerico per il prezzo listino 2.";
    QTest::newRow("listino 3") << "Text19=abc"
                               << "Errore: Bisogna inserire un valore numerico per il prezzo listino 3.";
    QTest::newRow("marca") << "Text1=;Text6="
                           << "Errore: MARCA non compilato.";
    // A brand of spaces only is accepted, so the brand check tests for empty text, not for blank
    // text.
    QTest::newRow("marca di soli spazi va bene") << "Text1=   " << QString();
    QTest::newRow("modello") << "Text6=;Text7="
                             << "Errore: MODELLO non compilata.";
    QTest::newRow("codice") << "Text7=;Combo4="
                            << "Errore: Codice Articolo non compilato.";
    QTest::newRow("unità") << "Combo4=;Text13=x"
                           << "Errore: Unità di misura non compilato.";
    // A bad VAT rate is reported before an empty list price 2. An empty list price is reported
    // last and with its own message, while a non-numeric list price 2 gets the earlier per-field
    // message.
    QTest::newRow("aliquota") << "Text13=x;Text17="
                              << "Errore: Inserire una aliquota IVA per l'articolo.";
    QTest::newRow("listino vuoto") << "Text17="
                                   << "Errore: I prezzi di listino devono contenere valori numerici.";
}

void TestArticles::articolo_inserimento()
{
    QFETCH(QString, modifiche);
    QFETCH(QString, atteso);
    const qint64 tipologia = nuova_tipologia();
    nuovo_articolo(QStringLiteral("ESISTE"), 1, tipologia);
    articoli w;
    compila(&w, tipologia, modifiche);
    QVERIFY(premi(&w, "Command3"));
    // Exactly one message on failure and none on success. An extra confirmation or second error
    // would fail the comparison.
    QCOMPARE(amb->messaggi.testi(), atteso.isEmpty() ? QStringList() : QStringList{atteso});
    // Two rows means ESISTE plus the new article; one means only ESISTE survived.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from articoli")).toInt(), atteso.isEmpty() ? 2 : 1);
}

void TestArticles::articolo_inserito_in_maiuscolo()
{
    const qint64 tipologia = nuova_tipologia();
    articoli w;
    // The values test case and number handling: an apostrophe, a newline in the description and
    // "1.234,5", where the dot groups thousands and the comma marks decimals, giving 1234.5.
    compila(&w, tipologia, QStringLiteral("Text7=ab-c;Text1=o'k;Text2=due righe\nsotto;Combo4=kg;Text15=1.234,5"));
    QVERIFY(premi(&w, "Command3"));
    dati::Istruzione q =
        esegui(QStringLiteral("select codice_articolo, marca, modello, descrizione, unita_misura, prezzo_listino,"
                              " prezzo_listino_1, stato, mov_magazzino, tipologia from articoli"));
    QVERIFY(q.next());
    // Code, brand, model, description and unit are all stored in upper case, with the newline
    // kept.
    QCOMPARE(q.value(0).toString(), QStringLiteral("AB-C"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("O'K"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("MOD X"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("DUE RIGHE\nSOTTO"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("KG"));
    QCOMPARE(q.value(5).toDouble(), 10.5);
    QCOMPARE(q.value(6).toDouble(), 1234.5);
    QCOMPARE(q.value(7).toInt(), 1);
    QCOMPARE(q.value(8).toInt(), 1);
    QCOMPARE(q.value(9).toLongLong(), tipologia);
    // The code search shows the new article and the panel is reset.
    QCOMPARE(w.Text8->text(), QStringLiteral("ab-c"));
    QCOMPARE(w.List1->count(), 1);
    QCOMPARE(w.Text14->text(), QStringLiteral("totale articoli 1"));
    QCOMPARE(w.Text7->text(), QString());
    QCOMPARE(w.id_articolo_corrente(), qint64(-1));
    QCOMPARE(w.Text15->text(), QStringLiteral("0"));
    QCOMPARE(w.Text12->text(), QStringLiteral("0"));
}

void TestArticles::articolo_ricarichi_data()
{
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("ricarico");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("atteso");
    // Typing a markup recomputes the matching list price from the selling price. For example, 100
    // with 10 gives 110, and 9,99 with 12,5 gives 9.99 × 1.125 = 11.23875, shown with a comma and
    // not rounded.
    QTest::newRow("10% su 100") << "100"
                                << "10" << 1 << "110";
    QTest::newRow("decimali senza arrotondare") << "9,99"
                                                << "12,5" << 2 << "11,23875";
    // A non-numeric markup leaves list 1 showing "0" but list 2 empty. The two boxes react
    // differently, and both behaviours are pinned here.
    QTest::newRow("ricarico non numerico, listino 1") << "100"
                                                      << "x" << 1 << "0";
    QTest::newRow("ricarico non numerico, listino 2") << "100"
                                                      << "x" << 2 << "";
    QTest::newRow("prezzo vuoto, listino 3") << ""
                                             << "10" << 3 << "";
}

void TestArticles::articolo_ricarichi()
{
    QFETCH(QString, prezzo);
    QFETCH(QString, ricarico);
    QFETCH(int, numero);
    QFETCH(QString, atteso);
    articoli w;
    // The three markup boxes and the three list boxes pair by position, so numero 1 to 3 picks the
    // pair with index numero - 1.
    QLineEdit *ricarichi[] = {w.Text12, w.Text16, w.Text18};
    QLineEdit *listini[] = {w.Text15, w.Text17, w.Text19};
    w.Text11->setText(prezzo);
    ricarichi[numero - 1]->setText(ricarico);
    QCOMPARE(listini[numero - 1]->text(), atteso);
}

void TestArticles::articolo_modifica()
{
    const qint64 tipologia = nuova_tipologia();
    const qint64 a1 = nuovo_articolo(QStringLiteral("A1"), 1, tipologia);
    nuovo_articolo(QStringLiteral("B2"), 1, tipologia);
    // The incoming document makes a1 a moved article, so its code box is disabled. The test still
    // writes to it programmatically to check the save path.
    documento(false, 7, a1, {1});
    articoli w;
    seleziona_riga(w.List1, 0);
    QCOMPARE(w.id_articolo_corrente(), a1);
    QVERIFY(!w.Text7->isEnabled());

    // "No" writes nothing.
    w.Text11->setText(QStringLiteral("99"));
    // The queued false answers the confirmation question with "No", so the selling price must stay
    // 20.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(
        amb->messaggi.testi(),
        QStringList{QStringLiteral("Sei sicuro di voler MODIFICARE l'articolo: \r\nCODICE:  A1\r\nMARCA:   ACME\r\n"
                                   "MODELLO: M1?")});
    QCOMPARE(amb->valore(QStringLiteral("select prezzo_vendita from articoli where id_articolo = ?"), {a1}).toDouble(),
             20.0);

    // Another article's code, in any case, is refused.
    amb->messaggi.svuota();
    // "b2" clashes with the stored B2 despite the different case, and the save is refused.
    w.Text7->setText(QStringLiteral("b2"));
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Codice Articolo esistente."));

    // Its own code in another case is fine and kept as typed; a locked article still takes new prices.
    amb->messaggi.svuota();
    // The article's own code, in another case, passes the clash check and is stored as "a1", as
    // typed. The price lists still accept new values on a moved article.
    w.Text7->setText(QStringLiteral("a1"));
    w.Text17->setText(QStringLiteral("7,5"));
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Record Modificato"));
    dati::Istruzione q = esegui(QStringLiteral("select codice_articolo, prezzo_vendita, prezzo_listino_2 from articoli"
                                               " where id_articolo = ?"),
                                {a1});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("a1"));
    QCOMPARE(q.value(1).toDouble(), 99.0);
    QCOMPARE(q.value(2).toDouble(), 7.5);
    // The list shows the articles whose id begins with the modified one's; nothing is current.
    QCOMPARE(w.Text9->text(), QString::number(a1));
    QCOMPARE(id_righe(w.List1), QList<qint64>{a1});
    QCOMPARE(w.id_articolo_corrente(), qint64(-1));
}

void TestArticles::articolo_duplica()
{
    const qint64 tipologia = nuova_tipologia();
    const qint64 a1 = nuovo_articolo(QStringLiteral("A1"), 0, tipologia);
    articoli w;
    seleziona_riga(w.List1, 0);
    QVERIFY(premi(&w, "Command1"));
    // The copy is the newest row, so it has the highest id.
    const qint64 copia = amb->valore(QStringLiteral("select max(id_articolo) from articoli")).toLongLong();
    QVERIFY(copia != a1);
    dati::Istruzione q =
        esegui(QStringLiteral("select codice_articolo, marca, prezzo_vendita, prezzo_listino_3, tipologia,"
                              " mov_magazzino, stato from articoli where id_articolo = ?"),
               {copia});
    QVERIFY(q.next());
    // The copy's code is "D_" followed by its own id. The other fields, including mov_magazzino 0
    // and stato 1, come from the original.
    QCOMPARE(q.value(0).toString(), QStringLiteral("D_%1").arg(copia));
    QCOMPARE(q.value(1).toString(), QStringLiteral("ACME"));
    QCOMPARE(q.value(2).toDouble(), 20.0);
    QCOMPARE(q.value(3).toDouble(), 23.0);
    QCOMPARE(q.value(4).toLongLong(), tipologia);
    QCOMPARE(q.value(5).toInt(), 0);
    QCOMPARE(q.value(6).toInt(), 1);
    // Only the copy is listed, while the original stays current in the panel and no message is
    // shown.
    QCOMPARE(id_righe(w.List1), QList<qint64>{copia});
    QCOMPARE(w.id_articolo_corrente(), a1);
    QCOMPARE(w.Text7->text(), QStringLiteral("A1"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestArticles::articolo_duplica_codice_occupato()
{
    // The copy of article 1 would be article 3, named D_3: a code a user already gave article 2.
    const qint64 tipologia = nuova_tipologia();
    // The ids are checked because the clash depends on them: the copy of 1 would get id 3 and code
    // D_3, and article 2 already holds "d_3".
    QCOMPARE(nuovo_articolo(QStringLiteral("A1"), 1, tipologia), qint64(1));
    QCOMPARE(nuovo_articolo(QStringLiteral("d_3"), 1, tipologia), qint64(2));
    articoli w;
    // The copy is started directly through duplica_articolo, not through a button, and the
    // case-insensitive clash refuses it with the usual code message.
    w.duplica_articolo(1);
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Codice Articolo esistente."));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from articoli")).toInt(), 2);
}

void TestArticles::articolo_movimentato_data()
{
    // Where the line naming A1 is stored. Each case sets whether the panel locks the article and
    // whether deleting it succeeds.
    QTest::addColumn<QString>("dove"); // where a line names the article
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<bool>("eliminabile");
    QTest::newRow("nessuna riga") << QString() << false << true;
    QTest::newRow("documento in uscita") << "uscita" << true << false;
    QTest::newRow("solo documento in entrata") << "entrata" << true << false;
    // An outgoing order of type 5 moves no stock but still locks the article.
    QTest::newRow("tipo senza magazzino") << "ordine" << true << false;
    // Lines in a document this session still has open do not lock the article, but they do stop
    // its deletion.
    QTest::newRow("documento ancora aperto") << "buffer" << false << false;
    // A stored line whose document is gone locks nothing, and still keeps the article.
    QTest::newRow("documento sparito") << "orfana" << false << false;
}

qint64 TestArticles::articolo_con_righe(const QString &dove)
{
    // The article gets a fresh category, then only the one kind of line named by dove. Empty dove
    // adds nothing.
    const qint64 id = nuovo_articolo(QStringLiteral("A1"));
    if (dove == QLatin1String("uscita"))
        documento(true, 1, id, {1});
    else if (dove == QLatin1String("entrata"))
        documento(false, 7, id, {1});
    else if (dove == QLatin1String("ordine"))
        documento(true, 5, id, {1});
    else if (dove == QLatin1String("buffer")) {
        // A document this running copy has open in an editor.
        amb->sql(QStringLiteral("insert into documenti_aperti (id_fattura, id_sessione) values ('APERTO', ?)"),
                 {id_sessione_corrente});
        amb->sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita) values ('APERTO', ?, 1)"),
                 {id});
    } else if (dove == QLatin1String("orfana")) {
        // The 'SPARITO' key matches no document header.
        amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita)"
                                " values ('SPARITO', ?, 1)"),
                 {id});
    }
    return id;
}

void TestArticles::articolo_movimentato_senza_finestra()
{
    QFETCH(QString, dove);
    QFETCH(bool, bloccato);
    const qint64 id = articolo_con_righe(dove);
    QCOMPARE(catalogo::articolo_movimentato(id), bloccato);
    // An id with no article is never reported as moved.
    QVERIFY(!catalogo::articolo_movimentato(id + 1));
}

void TestArticles::articolo_movimentato()
{
    QFETCH(QString, dove);
    QFETCH(bool, bloccato);
    QFETCH(bool, eliminabile);
    articolo_con_righe(dove);
    articoli w;
    seleziona_riga(w.List1, 0);
    // These six fields follow the lock. The selling price, category and list price 1 stay editable
    // in every case.
    for (QWidget *c : std::initializer_list<QWidget *>{w.Text7, w.Text1, w.Text6, w.Text2, w.Combo4, w.Text13})
        QCOMPARE(c->isEnabled(), !bloccato);
    QVERIFY(w.Text11->isEnabled() && w.Combo1->isEnabled() && w.Text15->isEnabled());
    QCOMPARE(w.Label8->text(),
             bloccato ? QStringLiteral("Articolo già movimentato. Possibilità di modifica parziale.") : QString());
    // "Nuovo" unlocks.
    QVERIFY(premi(&w, "Command7"));
    QVERIFY(w.Text7->isEnabled());
    QCOMPARE(w.Label8->text(), QString());

    seleziona_riga(w.List1, 0);
    amb->messaggi.risposte.enqueue(true);
    // The first message is always the confirmation. The last one is the outcome, so both are
    // checked after a single "Yes".
    QVERIFY(premi(&w, "Command10"));
    QCOMPARE(
        amb->messaggi.testi().value(0),
        QStringLiteral("Sei sicuro di voler ELIMINARE l'articolo?\r\nCODICE:  A1\r\nMARCA:   ACME\r\nMODELLO: M1"));
    QCOMPARE(amb->messaggi.ultimo(), eliminabile ? QStringLiteral("Articolo eliminato con successo")
                                                 : QStringLiteral("Impossibile eliminare! Articolo movimentato"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from articoli")).toInt(), eliminabile ? 0 : 1);
    QCOMPARE(w.List1->count(), eliminabile ? 0 : 1);
}

void TestArticles::articolo_ricerche_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("codici");
    // ABD is inserted before ABC, yet the code search lists ABC first, so code searches order by
    // code.
    QTest::newRow("codice inizia per") << "Text8"
                                       << "ab"
                                       << "ABC ABD";
    // The apostrophe is dropped from the typed code before searching. An asterisk stands for any
    // run of characters, so "a*d" finds ABD.
    QTest::newRow("codice senza apici") << "Text8"
                                        << "a'bc"
                                        << "ABC";
    QTest::newRow("asterisco") << "Text8"
                               << "a*d"
                               << "ABD";
    // A typed percent sign matches only a literal percent sign: "Z%" finds nothing because no code
    // begins with those two characters, while "ZZ%" finds its own article.
    QTest::newRow("percento letterale") << "Text8"
                                        << "Z%"
                                        << "";
    QTest::newRow("percento trovato") << "Text8"
                                      << "ZZ%"
                                      << "ZZ%";
    QTest::newRow("marca con apice") << "Text4"
                                     << "o'n"
                                     << "ZZ%";
    // The model searches order by category alone.
    QTest::newRow("modello contiene") << "Text10"
                                      << "100"
                                      << "ABD ABC";
    QTest::newRow("full text sul modello") << "Text5"
                                           << "x2"
                                           << "ZZ%";
}

void TestArticles::articolo_ricerche()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QString, codici);
    const qint64 t = nuova_tipologia();
    const qint64 abd = nuovo_articolo(QStringLiteral("ABD"), 1, t);
    const qint64 abc = nuovo_articolo(QStringLiteral("ABC"), 1, t);
    const qint64 zz = nuovo_articolo(QStringLiteral("ZZ%"), 1, t);
    // ABC and ABD share model X100, while ZZ% gets model X200 and the brand O'NEIL, with the quote
    // doubled inside the SQL literal.
    amb->sql(QStringLiteral("update articoli set modello = 'X100' where id_articolo in (?, ?)"), {abc, abd});
    amb->sql(QStringLiteral("update articoli set modello = 'X200', marca = 'O''NEIL' where id_articolo = ?"), {zz});
    articoli w;
    QCOMPARE(w.List1->count(), 3);
    QCOMPARE(w.Text14->text(), QStringLiteral("totale articoli 3"));
    w.findChild<QLineEdit *>(casella)->setText(testo);
    QStringList trovati;
    // The listed ids are turned back into codes, in list order, so the order itself is compared.
    for (qint64 id : id_righe(w.List1))
        trovati << amb->valore(QStringLiteral("select codice_articolo from articoli where id_articolo = ?"), {id})
                       .toString();
    QCOMPARE(trovati.join(QLatin1Char(' ')), codici);
    // With no rows, the counter reads "totale articoli " with no number instead of 0.
    QCOMPARE(w.Text14->text(),
             QStringLiteral("totale articoli ") + (trovati.isEmpty() ? QString() : QString::number(trovati.size())));
}

void TestArticles::articolo_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored article A1: also "duplica"
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("prezzo");  // selling price
    QTest::addColumn<QString>("listino"); // list price 1
    QTest::addColumn<bool>("usato");      // a stored line names A1
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // code:brand:selling price:list price 1
    const QString prima = QStringLiteral("A1:ACME:20:21");
    // Inserting upper-cases code and brand, while modifying stores them as written. Prices are
    // shown the way the database gives the real values, as 12.5.
    QTest::newRow("nuovo, in maiuscolo") << "inserisci"
                                         << "b2"
                                         << "12,5"
                                         << "13" << false << false << "" << prima + " B2:VITI SPA:12.5:13";
    QTest::newRow("cambiato, come scritto") << "modifica"
                                            << "b2"
                                            << "12,5"
                                            << "13" << false << false << ""
                                            << "b2:Viti spa:12.5:13";
    // The code clash is reported before the unreadable price "x" is looked at.
    QTest::newRow("codice di un altro, prima dei prezzi")
        << "inserisci"
        << "a1"
        << "x"
        << "13" << false << false << "Errore: Codice Articolo esistente." << prima;
    QTest::newRow("il proprio codice va") << "modifica"
                                          << "a1"
                                          << "20"
                                          << "21" << false << false << ""
                                          << "a1:Viti spa:20:21";
    // A dot in "12.5" is taken as a thousands separator, so the price is refused and the message
    // adds the hint about the comma.
    QTest::newRow("prezzo col punto")
        << "inserisci"
        << "b2"
        << "12.5"
        << "13" << false << false
        << "Errore: Bisogna inserire un valore numerico per il prezzo di vendita."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("listino vuoto, alla fine")
        << "modifica"
        << "b2"
        << "12,5"
        << "" << false << false << "Errore: I prezzi di listino devono contenere valori numerici." << prima;
    // One billion is over the limit that documenti::messaggio_prezzo_fuori_limiti reports.
    QTest::newRow("prezzo oltre il denaro esatto")
        << "inserisci"
        << "b2"
        << "1.000.000.000"
        << "13" << false << false << documenti::messaggio_prezzo_fuori_limiti() << prima;
    // The copy of A1 is the second row, so its code is D_2.
    QTest::newRow("duplicato") << "duplica"
                               << ""
                               << ""
                               << "" << false << false << "" << prima + " D_2:ACME:20:21";
    QTest::newRow("eliminato") << "elimina"
                               << ""
                               << ""
                               << "" << false << false << ""
                               << "";
    QTest::newRow("movimentato, non eliminato")
        << "elimina"
        << ""
        << ""
        << "" << true << false << "Impossibile eliminare! Articolo movimentato" << prima;
    QTest::newRow("archivio occupato: nuovo") << "inserisci"
                                              << "b2"
                                              << "12,5"
                                              << "13" << false << true << messaggio_archivio_occupato() << prima;
    QTest::newRow("archivio occupato: duplicato") << "duplica"
                                                  << ""
                                                  << ""
                                                  << "" << false << true << messaggio_archivio_occupato() << prima;
}

void TestArticles::articolo_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(QString, codice);
    QFETCH(QString, prezzo);
    QFETCH(QString, listino);
    QFETCH(bool, usato);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 tipologia = nuova_tipologia();
    // A1 is stored first, so duplicate, modify and delete act on it. usato adds an incoming line
    // that blocks deletion.
    const qint64 id = nuovo_articolo(QStringLiteral("A1"), 1, tipologia);
    if (usato)
        documento(false, 7, id, {1});
    catalogo::Articolo a;
    a.tipologia = tipologia;
    a.mov_magazzino = 1;
    a.codice = codice;
    a.marca = QStringLiteral("Viti spa");
    a.modello = QStringLiteral("M2");
    a.unita_misura = QStringLiteral("Pz");
    a.prezzo_acquisto = 10.0;
    // Prices go through numero_letto, so the row text is read the same way as a typed field.
    // "12.5" and "" reach the write as whatever numero_letto makes of them.
    a.prezzo_vendita = numero_letto(prezzo);
    a.listino_1 = numero_letto(listino);
    a.listino_2 = 0.0;
    a.listino_3 = numero_letto(QStringLiteral("0"));
    a.aliquota = 22.0;
    // Duplication has its own single-write call. The other three operations hand esito_scrittura
    // the insert, modify and delete writes in that order together with the row's operation name.
    const QString esito = operazione == QLatin1String("duplica")
                              ? esito_scrittura(*amb, occupato, [&] { return catalogo::duplica_articolo(id); })
                              : esito_scrittura(*amb, occupato, operazione,
                                                {[&] { return catalogo::inserisci_articolo(a); },
                                                 [&] { return catalogo::modifica_articolo(id, a); },
                                                 [&] { return catalogo::elimina_articolo(id); }});
    QCOMPARE(esito, errore);
    // Every row of articoli is compared as "code:brand:selling price:list price 1", space
    // separated. A refused write must leave exactly the starting row.
    QCOMPARE(righe_tabella(QStringLiteral("articoli"),
                           QStringLiteral("codice_articolo, marca, prezzo_vendita, prezzo_listino_1")),
             righe);
}

void TestArticles::articolo_rapido_senza_finestra_data()
{
    QTest::addColumn<bool>("modello_prima_di_marca");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("modello");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // code:brand:model:purchase price:list price 1
    const QString prima = QStringLiteral("A1:ACME:M1:10:21");
    // The quick insert stores code and brand as written. Its purchase price lands in
    // prezzo_listino (4.5), and list price 1 stays empty.
    QTest::newRow("nuovo, come scritto e senza listini") << false << "b2"
                                                         << "Viti"
                                                         << "M2"
                                                         << "" << prima + " b2:Viti:M2:4.5:";
    // A taken code returns the rule set's own text, here "codice preso", and not the register
    // window's message.
    QTest::newRow("codice preso: il messaggio della finestra") << true << "a1"
                                                               << ""
                                                               << ""
                                                               << "codice preso" << prima;
    QTest::newRow("senza marca né modello: prima la marca") << false << "b2"
                                                            << ""
                                                            << ""
                                                            << "Errore: Marca non compilata." << prima;
    QTest::newRow("senza marca né modello: prima il modello") << true << "b2"
                                                              << ""
                                                              << ""
                                                              << "Errore: Modello non compilato." << prima;
}

void TestArticles::articolo_rapido_senza_finestra()
{
    QFETCH(bool, modello_prima_di_marca);
    QFETCH(QString, codice);
    QFETCH(QString, marca);
    QFETCH(QString, modello);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 tipologia = nuova_tipologia();
    nuovo_articolo(QStringLiteral("A1"), 1, tipologia);
    catalogo::Articolo a;
    a.tipologia = tipologia;
    a.mov_magazzino = 0;
    a.codice = codice;
    a.marca = marca;
    a.modello = modello;
    // The purchase price is read from "4,5" with a comma, giving 4.5.
    a.prezzo_acquisto = numero_letto(QStringLiteral("4,5"));
    a.prezzo_vendita = 6.0;
    a.aliquota = 22.0;
    // The first text is what a taken code reports. The last flag puts the model check ahead of the
    // brand check, which decides which message comes back when both are empty.
    const catalogo::RegoleInserimento regole{QStringLiteral("codice preso"), QStringLiteral("acquisto"),
                                             QStringLiteral("vendita"), QStringLiteral("aliquota"),
                                             modello_prima_di_marca};
    QCOMPARE(esito_scrittura(*amb, false, [&] { return catalogo::inserisci_articolo_rapido(a, regole); }), errore);
    QCOMPARE(righe_tabella(QStringLiteral("articoli"),
                           QStringLiteral("codice_articolo, marca, modello, prezzo_listino, prezzo_listino_1")),
             righe);
}

// ---- categories ----

void TestArticles::tipologie_guardie()
{
    // The priorities 1 and 2 fix the list order as piena, then vuota.
    const qint64 piena = amb->sql(QStringLiteral("insert into tipologie (nome, priorita) values ('piena', 1)"));
    const qint64 vuota = amb->sql(QStringLiteral("insert into tipologie (nome, priorita) values ('vuota', 2)"));
    nuovo_articolo(QStringLiteral("A1"), 1, piena);
    // The only article is made inactive, to show that even an inactive article keeps its category
    // from deletion.
    amb->sql(QStringLiteral("update articoli set stato = 0"));
    tipologie w;
    QCOMPARE(id_righe(w.List1), (QList<qint64>{piena, vuota}));

    // No priority: refused; "Salva" with nothing clicked does nothing.
    w.Text1->setText(QStringLiteral("nuova"));
    // The insert is refused for lack of a priority, and the save with nothing clicked adds no
    // message of its own. The log must hold exactly one text.
    QVERIFY(premi(&w, "Command3"));
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: Inserire una priorità per la tipologia.")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from tipologie")).toInt(), 2);

    // "Elimina" with nothing clicked asks and deletes nothing.
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command5"));
    // With nothing clicked the question is still asked and answered "Yes", yet both categories
    // remain.
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Sei sicuro di voler eliminare la tipologia? ")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from tipologie")).toInt(), 2);

    // A category with an article, even an inactive one, stays; no question is asked.
    amb->messaggi.svuota();
    seleziona_riga(w.List1, 0);
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("La tipologia contiene articoli. Cancellazione non eseguita. ")});

    // An empty one goes on "Yes" only.
    amb->messaggi.svuota();
    seleziona_riga(w.List1, 1);
    QCOMPARE(w.Text1->text(), QStringLiteral("vuota"));
    // "No" keeps the empty category. Only the following "Yes" removes it from the table and the
    // list.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from tipologie")).toInt(), 2);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(id_righe(w.List1), QList<qint64>{piena});

    // "Salva" on the deleted category writes nothing and says nothing.
    amb->messaggi.svuota();
    // The deleted category is still in the panel, but saving it writes nothing and shows no
    // message.
    w.Text3->setText(QStringLiteral("5"));
    QVERIFY(premi(&w, "Command2"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from tipologie")).toInt(), 1);
}

void TestArticles::tipologie_priorita_data()
{
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<int>("listino"); // 0 none, 1 SI, 2 NO
    QTest::addColumn<double>("atteso");
    QTest::addColumn<QString>("riga");
    // Each list row puts the priority in a 10-character column, padded or cut, then a space, then
    // the name and description in upper case. For example, 123456789012 is stored whole but shown
    // as 1234567890.
    QTest::newRow("intera, SI") << "10" << 1 << 10.0 << "10         VITI BULLONI";
    QTest::newRow("virgola, NO") << "2,5" << 2 << 2.5 << "2,5        VITI BULLONI";
    QTest::newRow("spazi intorno, non scelto") << " 2,5 " << 0 << 2.5 << "2,5        VITI BULLONI";
    // The dot groups thousands, so "1.500" is 1500. Spaces around " 2,5 " are ignored.
    QTest::newRow("migliaia col punto") << "1.500" << 0 << 1500.0 << "1500       VITI BULLONI";
    QTest::newRow("lunga, tagliata") << "123456789012" << 0 << 123456789012.0 << "1234567890 VITI BULLONI";
}

void TestArticles::tipologie_priorita()
{
    QFETCH(QString, priorita);
    QFETCH(int, listino);
    QFETCH(double, atteso);
    QFETCH(QString, riga);
    tipologie w;
    w.Text1->setText(QStringLiteral("viti"));
    w.Text2->setText(QStringLiteral("bulloni"));
    w.Text3->setText(priorita);
    // A price list of 0 leaves the combo unchosen and stores 0. Otherwise 1 picks SI and 2 picks
    // NO.
    if (listino)
        QVERIFY(seleziona_combo(w.Combo1, listino));
    QVERIFY(premi(&w, "Command3"));
    dati::Istruzione q = esegui(QStringLiteral("select priorita, listino from tipologie"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), atteso);
    QCOMPARE(q.value(1).toInt(), listino);
    // The read is ended before the window writes again, so no statement stays open across the
    // saves below.
    q.finish();
    QCOMPARE(w.List1->item(0)->text(), riga);

    // Shown again and saved unchanged: the same value (insert and modify read it alike).
    seleziona_riga(w.List1, 0);
    // Saving the same text again must store the same priority and price list, proving that the
    // insert and the modify read the field the same way.
    QCOMPARE(w.Combo1->currentText(), listino == 1   ? QStringLiteral("SI")
                                      : listino == 2 ? QStringLiteral("NO")
                                                     : QString());
    w.Text3->setText(priorita);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Modificata effettuata con successo."));
    QCOMPARE(amb->valore(QStringLiteral("select priorita from tipologie")).toDouble(), atteso);
    QCOMPARE(amb->valore(QStringLiteral("select listino from tipologie")).toInt(), listino);
}

void TestArticles::tipologie_senza_finestra_data()
{
    // "inserisci" adds a new category. The other operations act on the id in the next column.
    QTest::addColumn<QString>("operazione"); // on the stored category, but "inserisci"
    QTest::addColumn<qint64>("id");          // the category changed: 1 the stored one, 9 one deleted
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<bool>("con_articoli");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:priority:price list
    const QString prima = QStringLiteral("VITI:1:1");
    QTest::newRow("nuova") << "inserisci" << qint64(1) << "2,5" << false << false << "" << prima + " BULLONI:2.5:2";
    QTest::newRow("cambiata") << "modifica" << qint64(1) << "3" << false << false << ""
                              << "BULLONI:3:2";
    // Id 0 means nothing chosen. It is refused without a message and before the priority is read.
    QTest::newRow("nessuna scelta") << "modifica" << qint64(0) << "3" << false << false << rifiuto_senza_messaggio()
                                    << prima;
    QTest::newRow("cancellata nel frattempo")
        << "modifica" << qint64(9) << "3" << false << false << rifiuto_senza_messaggio() << prima;
    QTest::newRow("priorità col punto")
        << "inserisci" << qint64(1) << "2.5" << false << false
        << "Errore: Inserire una priorità per la tipologia."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("eliminata") << "elimina" << qint64(1) << "" << false << false << ""
                               << "";
    QTest::newRow("con articoli, non eliminata")
        << "elimina" << qint64(1) << "" << true << false
        << "La tipologia contiene articoli. Cancellazione non eseguita. " << prima;
    QTest::newRow("archivio occupato") << "elimina" << qint64(1) << "" << false << true << messaggio_archivio_occupato()
                                       << prima;
}

void TestArticles::tipologie_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(qint64, id);
    QFETCH(QString, priorita);
    QFETCH(bool, con_articoli);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 tipologia = nuova_tipologia();
    // The row ids are mapped onto the real ones: 1 becomes the stored category, and 9 becomes the
    // next id, which no row holds. For example, with the stored id 5, 1 maps to 5 and 9 to 6, and
    // 0 stays 0.
    id = id == 1 ? tipologia : id == 9 ? tipologia + 1 : id;
    if (con_articoli)
        nuovo_articolo(QStringLiteral("A1"), 1, tipologia);
    // The category written is BULLONI with price list 2. Its priority comes from numero_letto, so
    // "2.5" reaches the write unreadable.
    const catalogo::Tipologia t{QStringLiteral("BULLONI"), QStringLiteral("d"), numero_letto(priorita), 2};
    QCOMPARE(esito_scrittura(*amb, occupato, operazione,
                             {[&] { return catalogo::inserisci_tipologia(t); },
                              [&] { return catalogo::modifica_tipologia(id, t); },
                              [&] { return catalogo::elimina_tipologia(id); }}),
             errore);
    QCOMPARE(righe_tabella(QStringLiteral("tipologie"), QStringLiteral("nome, priorita, listino")), righe);
}

// ---- deposits ----

void TestArticles::magazzini_controllo_data()
{
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<QString>("citta");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("indirizzo");
    QTest::addColumn<QString>("atteso");
    // Priority 15 is accepted though the combo's own list may not contain it, and a town typed by
    // hand is accepted too.
    QTest::newRow("valido, priorità fuori elenco") << "15"
                                                   << "MILANO (MI)"
                                                   << "Centrale"
                                                   << "Via Roma 1"
                                                   << "";
    QTest::newRow("città scritta a mano") << "10"
                                          << "Paese mio"
                                          << "Centrale"
                                          << "Via Roma 1"
                                          << "";
    // Several fields are empty, and the message names the first failing check. The order is
    // priority, then town, then name, then address.
    QTest::newRow("priorità non numerica") << "abc"
                                           << ""
                                           << ""
                                           << ""
                                           << "Errore. Selezionare un priorità.";
    QTest::newRow("priorità vuota") << ""
                                    << "MILANO (MI)"
                                    << "Centrale"
                                    << "Via"
                                    << "Errore. Selezionare un priorità.";
    QTest::newRow("priorità col punto decimale")
        << "2.5"
        << "MILANO (MI)"
        << "Centrale"
        << "Via" << QStringLiteral("Errore. Selezionare un priorità.\r\n") + suggerimento_numero(QStringLiteral("2.5"));
    QTest::newRow("città") << "10"
                           << ""
                           << ""
                           << ""
                           << "Errore. Selezionare un Comune.";
    QTest::newRow("nome") << "10"
                          << "MILANO (MI)"
                          << ""
                          << ""
                          << "Errore. Inserire un nome per questo deposito.";
    QTest::newRow("indirizzo") << "10"
                               << "MILANO (MI)"
                               << "Centrale"
                               << ""
                               << "Errore. Selezionare un indirizzo.";
}

void TestArticles::magazzini_controllo()
{
    QFETCH(QString, priorita);
    QFETCH(QString, citta);
    QFETCH(QString, nome);
    QFETCH(QString, indirizzo);
    QFETCH(QString, atteso);
    magazzini w;
    // The town combo lists MILANO (MI) but not ESTERO (EE).
    QVERIFY(w.Combo1->findText(QStringLiteral("MILANO (MI)")) >= 0);
    QCOMPARE(w.Combo1->findText(QStringLiteral("ESTERO (EE)")), -1);
    w.Combo2->setEditText(priorita);
    w.Combo1->setEditText(citta);
    w.Text1->setText(nome);
    w.Text2->setText(indirizzo);
    QVERIFY(premi(&w, "Command3"));
    QCOMPARE(amb->messaggi.testi(), atteso.isEmpty() ? QStringList() : QStringList{atteso});
    dati::Istruzione q = esegui(QStringLiteral("select nome, citta, priorita from magazzini"));
    // A row exists only when no message was expected. The town is stored as typed and the priority
    // as its number.
    QCOMPARE(q.next(), atteso.isEmpty());
    if (atteso.isEmpty()) {
        QCOMPARE(q.value(1).toString(), citta);
        QCOMPARE(q.value(2).toDouble(), priorita.toDouble());
        // The list holds a caption row and a separator row before the deposits.
        QCOMPARE(w.List1->count(), 3); // caption, separator, the deposit
    }
}

void TestArticles::magazzini_elimina_data()
{
    QTest::addColumn<QString>("uso");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("libero") << ""
                            << "Deposito %1 eliminato con successo.";
    QTest::newRow("entrata") << "entrata"
                             << "Impossibile Cancellare: Il deposito è stato movimentato da documenti in Entrata.";
    QTest::newRow("uscita") << "uscita"
                            << "Impossibile Cancellare: Il deposito è stato movimentato da documenti in Uscita.";
    // Lines in both directions report the incoming ones, so the incoming check runs first.
    QTest::newRow("entrambi: prima l'entrata")
        << "entrata uscita"
        << "Impossibile Cancellare: Il deposito è stato movimentato da documenti in Entrata.";
}

void TestArticles::magazzini_elimina()
{
    QFETCH(QString, uso);
    QFETCH(QString, atteso);
    // ALTO has the higher priority, so it is listed before BASSO. BASSO is the deposit under test.
    const qint64 alto = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('ALTO', 100)"));
    const qint64 id = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('BASSO', 50)"));
    if (uso.contains(QLatin1String("entrata")))
        amb->sql(QStringLiteral("insert into fatture_entrata (id_fattura, tipologia_fattura, magazzino_entrata)"
                                " values ('E1', 3, ?)"),
                 {id});
    if (uso.contains(QLatin1String("uscita")))
        amb->sql(QStringLiteral("insert into fatture_uscita (id_fattura, tipologia_fattura, magazzino_uscita)"
                                " values ('U1', 5, ?)"),
                 {id});
    magazzini w;
    // The caption and separator rows carry no id and read as 0. The deposits follow by priority.
    QCOMPARE(id_righe(w.List1), (QList<qint64>{0, 0, alto, id}));
    // Nothing current, or the caption row: nothing happens.
    QVERIFY(premi(&w, "Command5"));
    seleziona_riga(w.List1, 0);
    QVERIFY(premi(&w, "Command5"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    seleziona_riga(w.List1, 3);
    QCOMPARE(w.Text1->text(), QStringLiteral("BASSO"));
    QVERIFY(premi(&w, "Command5"));
    // The success text carries the deleted deposit's id in place of %1.
    QCOMPARE(amb->messaggi.testi(), QStringList{QString(atteso).arg(id)});
    const bool eliminato = uso.isEmpty();
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from magazzini")).toInt(), eliminato ? 1 : 2);
    QCOMPARE(w.List1->count(), eliminato ? 3 : 4);
    // The deleted deposit stays current, so "Modifica " after it writes nothing.
    if (eliminato) {
        // A modify after the deletion targets the deleted deposit, finds no row and so adds none.
        // The count stays 1.
        w.Combo2->setEditText(QStringLiteral("10"));
        w.Combo1->setEditText(QStringLiteral("X"));
        QVERIFY(premi(&w, "Command2"));
        QCOMPARE(amb->valore(QStringLiteral("select count(*) from magazzini")).toInt(), 1);
    }
}

void TestArticles::magazzini_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored deposit, but "inserisci"
    QTest::addColumn<qint64>("id");          // the deposit changed: 1 the stored one
    QTest::addColumn<QString>("citta");
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<QString>("documento"); // "uscita" or "entrata" names the stored deposit
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:town:priority
    const QString prima = QStringLiteral("CENTRALE:MILANO (MI):10");
    // "nuovo" adds a second deposit. "cambiato" turns the stored one into SECONDO, in place.
    QTest::newRow("nuovo") << "inserisci" << qint64(1) << "ROMA (RM)"
                           << "20"
                           << "" << false << "" << prima + " SECONDO:ROMA (RM):20";
    QTest::newRow("cambiato") << "modifica" << qint64(1) << "ROMA (RM)"
                              << "20"
                              << "" << false << ""
                              << "SECONDO:ROMA (RM):20";
    // A deposit deleted meanwhile is refused before the empty town or the unreadable priority are
    // checked.
    QTest::newRow("cancellato nel frattempo, prima dei controlli") << "modifica" << qint64(9) << ""
                                                                   << "x"
                                                                   << "" << false << rifiuto_senza_messaggio() << prima;
    QTest::newRow("priorità col punto, prima del comune")
        << "inserisci" << qint64(1) << ""
        << "2.5"
        << "" << false
        << "Errore. Selezionare un priorità."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("senza comune") << "modifica" << qint64(1) << ""
                                  << "20"
                                  << "" << false << "Errore. Selezionare un Comune." << prima;
    QTest::newRow("eliminato") << "elimina" << qint64(1) << ""
                               << ""
                               << "" << false << ""
                               << "";
    QTest::newRow("documento in entrata, non eliminato")
        << "elimina" << qint64(1) << ""
        << ""
        << "entrata" << false << "Impossibile Cancellare: Il deposito è stato movimentato da documenti in Entrata."
        << prima;
    QTest::newRow("documento in uscita, non eliminato")
        << "elimina" << qint64(1) << ""
        << ""
        << "uscita" << false << "Impossibile Cancellare: Il deposito è stato movimentato da documenti in Uscita."
        << prima;
    QTest::newRow("archivio occupato") << "inserisci" << qint64(1) << "ROMA (RM)"
                                       << "20"
                                       << "" << true << messaggio_archivio_occupato() << prima;
}

void TestArticles::magazzini_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(qint64, id);
    QFETCH(QString, citta);
    QFETCH(QString, priorita);
    QFETCH(QString, documento);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    // The stored deposit is forced to id 1 so that the row id 1 names it directly. Id 9 names no
    // deposit.
    QCOMPARE(amb->sql(QStringLiteral("insert into magazzini (id_magazzino, nome, indirizzo, citta, priorita)"
                                     " values (1, 'CENTRALE', 'VIA PO 1', 'MILANO (MI)', 10)")),
             qint64(1));
    // The document's deposit column points at deposit 1. Its direction picks both the table and
    // the column.
    if (!documento.isEmpty())
        amb->sql(QStringLiteral("insert into %1 (id_fattura, %2) values ('K1', 1)")
                     .arg(documento == QLatin1String("uscita") ? QStringLiteral("fatture_uscita")
                                                               : QStringLiteral("fatture_entrata"),
                          documento == QLatin1String("uscita") ? QStringLiteral("magazzino_uscita")
                                                               : QStringLiteral("magazzino_entrata")));
    // The written deposit is always SECONDO at VIA ROMA 2, with the row's town and a priority read
    // by numero_letto.
    const catalogo::Deposito d{QStringLiteral("SECONDO"), QStringLiteral("VIA ROMA 2"), citta, numero_letto(priorita)};
    QCOMPARE(esito_scrittura(*amb, occupato, operazione,
                             {[&] { return catalogo::inserisci_deposito(d); },
                              [&] { return catalogo::modifica_deposito(id, d); },
                              [&] { return catalogo::elimina_deposito(id); }}),
             errore);
    QCOMPARE(righe_tabella(QStringLiteral("magazzini"), QStringLiteral("nome, citta, priorita")), righe);
}

// ---- kits ----

void TestArticles::composizione_legami()
{
    const qint64 t = nuova_tipologia();
    const qint64 kit = nuovo_articolo(QStringLiteral("KIT"), 1, t);
    // Pieces live in their own table, pezzi, and links in componenti. The quantity and the
    // "already inserted" checks are made through the window.
    const auto pezzo = [&](const QString &codice) {
        return amb->sql(
            QStringLiteral("insert into pezzi (codice_articolo, marca, modello, tipologia, stato, unita_misura)"
                           " values (?, 'M', 'X', ?, 1, 'PZ')"),
            {codice, t});
    };
    const qint64 p1 = pezzo(QStringLiteral("P1"));
    pezzo(QStringLiteral("P2"));
    composizione w;
    w.id_articolo_master = kit;
    // Loading shows both pieces, a header of "<kit id> KIT ACME M1 " with a trailing space, and
    // sets the global selected-article id to the kit.
    w.carica();
    QCOMPARE(w.List1->count(), 2);
    QCOMPARE(w.Text2->text(), QStringLiteral("%1 KIT ACME M1 ").arg(kit));
    QCOMPARE(id_articolo_selezionato, kit);

    seleziona_riga(w.List1, 0);
    QCOMPARE(w.id_articolo_corrente, p1);
    // Text, zero and a negative quantity are all refused with the same message.
    for (const char *q : {"abc", "0", "-1"}) {
        w.Text1->setText(QString::fromLatin1(q));
        QVERIFY(premi(&w, "Command1"));
        QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Digitare una quantita per il componente."));
    }
    // "2,5" is stored as 2.5 and the link appears in the kit's list. The same piece cannot be
    // linked a second time, whatever the quantity.
    w.Text1->setText(QStringLiteral("2,5"));
    QVERIFY(premi(&w, "Command1"));
    QCOMPARE(amb->valore(QStringLiteral("select quantita from componenti where id_componente = ?"), {p1}).toDouble(),
             2.5);
    QCOMPARE(w.List2->count(), 1);
    w.Text1->setText(QStringLiteral("3"));
    QVERIFY(premi(&w, "Command1"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: il componente è stato già inserito per questo articolo."));

    // "Elimina" removes only the link clicked.
    w.reset();
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(w.List2->count(), 1);
    seleziona_riga(w.List2, 0);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(w.List2->count(), 0);

    // A kit already on stored lines opens with its composition locked.
    documento(true, 1, kit, {1});
    composizione bloccata;
    bloccata.id_articolo_master = kit;
    bloccata.carica();
    QVERIFY(!bloccata.Command1->isEnabled());
    QVERIFY(!bloccata.Command2->isEnabled());
}

void TestArticles::composizione_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // "inserisci" a link of piece P2, "elimina" the stored one
    QTest::addColumn<bool>("kit");           // the kit exists
    QTest::addColumn<bool>("gia_legato");    // P2 is already in the kit
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // piece code:quantity
    const QString prima = QStringLiteral("P1:1.0");
    // Quantities come back from the database as reals, so 1 reads "1.0" and 2,5 reads "2.5".
    QTest::newRow("nuovo, con la frazione")
        << "inserisci" << true << false << "2,5" << false << "" << prima + " P2:2.5";
    // A kit that does not exist is refused without a message, even though the quantity is
    // unreadable.
    QTest::newRow("kit che non c'è, prima dei controlli")
        << "inserisci" << false << false << "x" << false << rifiuto_senza_messaggio() << prima;
    // An existing link is reported before the bad quantity. The second P2 link here comes from the
    // setup.
    QTest::newRow("già nel kit, prima della quantità")
        << "inserisci" << true << true << "x" << false
        << "Errore: il componente è stato già inserito per questo articolo." << prima + " P2:1.0";
    // Zero gets the plain quantity message, while "2.5" also gets the hint about the comma.
    QTest::newRow("quantità zero: senza suggerimento")
        << "inserisci" << true << false << "0" << false << "Errore: Digitare una quantita per il componente." << prima;
    QTest::newRow("quantità col punto")
        << "inserisci" << true << false << "2.5" << false
        << "Errore: Digitare una quantita per il componente."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("eliminato") << "elimina" << true << false << "" << false << ""
                               << "";
    QTest::newRow("archivio occupato") << "inserisci" << true << false << "1" << true << messaggio_archivio_occupato()
                                       << prima;
}

void TestArticles::composizione_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(bool, kit);
    QFETCH(bool, gia_legato);
    QFETCH(QString, quantita);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 t = nuova_tipologia();
    const qint64 id_kit = nuovo_articolo(QStringLiteral("KIT"), 1, t);
    const auto pezzo = [&](const char *codice) {
        return amb->sql(QStringLiteral("insert into pezzi (codice_articolo, marca, modello, tipologia, stato)"
                                       " values (?, 'M', 'X', ?, 1)"),
                        {QString::fromLatin1(codice), t});
    };
    const auto lega = [&](qint64 p) {
        return amb->sql(
            QStringLiteral("insert into componenti (id_articolo, id_componente, quantita) values (?, ?, 1)"),
            {id_kit, p});
    };
    // legame keeps the id of the P1 link, which the delete write removes.
    const qint64 legame = lega(pezzo("P1"));
    const qint64 p2 = pezzo("P2");
    if (gia_legato)
        lega(p2);
    // 999 names no article, which is how the missing-kit row is made.
    const catalogo::Componente c{kit ? id_kit : 999, p2, numero_letto(quantita)};
    // Links cannot be modified, so the middle slot of the three writes is left empty.
    QCOMPARE(esito_scrittura(*amb, occupato, operazione,
                             {[&] { return catalogo::inserisci_componente(c); },
                              {},
                              [&] { return catalogo::elimina_componente(legame); }}),
             errore);
    // The links come back as "code:quantity" in link-id order, joined by spaces. No links gives a
    // null that reads as an empty string.
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(codice_articolo || ':' || quantita, ' ') from (select"
                                        " pezzi.codice_articolo, componenti.quantita from componenti join pezzi"
                                        " on pezzi.id_articolo = componenti.id_componente order by id_rel)"))
                 .toString(),
             righe);
}

// ---- registry ----

// ---- writes refused while another copy holds the file ----

void TestArticles::scrittura_rifiutata_data()
{
    // The rows give, in order: a window name, a statement run first or nothing, a list or nothing,
    // the field settings, a button and the table watched.
    colonne_scrittura_rifiutata(); // in the boxes "#T" stands for the test's category
    // The article takes the highest category id. init empties tipologie, so that is the category
    // the test makes in scrittura_rifiutata.
    const QString articolo = QStringLiteral(
        "insert into articoli (codice_articolo, marca, modello, tipologia, stato, unita_misura, mov_magazzino, "
        "aliquota_articolo, prezzo_listino, prezzo_vendita, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3) "
        "values ('A1', 'ACME', 'M1', (select max(id_tipologia) from tipologie), 1, 'PZ', 1, 22, 10, 20, 21, 22, 23)");
    QTest::newRow("articolo inserito") << "articoli"
                                       << ""
                                       << "" << QStringList{"Combo1#T",    "Combo3#1",  "Text1=ACME", "Text6=M1",
                                                            "Text7=NUOVO", "Combo4=PZ", "Text3=10",   "Text11=20",
                                                            "Text13=22",   "Text15=21", "Text17=22",  "Text19=23"}
                                       << "Command3"
                                       << "articoli";
    // The document's own article window takes the same first fields but no list prices.
    QTest::newRow("articolo inserito dal documento")
        << "articolo_inserimento"
        << ""
        << "" << QStringList{"Combo1#T",  "Combo3#1", "Text1=ACME", "Text6=M1", "Text7=NUOVO",
                             "Combo4=PZ", "Text3=10", "Text11=20",  "Text13=22"}
        << "Command3"
        << "articoli";
    QTest::newRow("articolo modificato") << "articoli" << articolo << "List1" << QStringList{"Text11=99"} << "Command2"
                                         << "articoli";
    QTest::newRow("articolo eliminato") << "articoli" << articolo << "List1" << QStringList{} << "Command10"
                                        << "articoli";
    QTest::newRow("articolo duplicato") << "articoli" << articolo << "List1" << QStringList{} << "Command1"
                                        << "articoli";
    QTest::newRow("tipologia inserita") << "tipologie"
                                        << ""
                                        << "" << QStringList{"Text1=BULLONI", "Text3=2"} << "Command3"
                                        << "tipologie";
    QTest::newRow("tipologia eliminata") << "tipologie"
                                         << "insert into tipologie (nome, priorita, listino) values ('VUOTA', 5, 1)"
                                         << "List1" << QStringList{} << "Command5"
                                         << "tipologie";
    QTest::newRow("deposito inserito") << "magazzini"
                                       << ""
                                       << ""
                                       << QStringList{"Combo2=10", "Combo1=MILANO (MI)", "Text1=CENTRALE",
                                                      "Text2=VIA ROMA 1"}
                                       << "Command3"
                                       << "magazzini";
    QTest::newRow("deposito eliminato") << "magazzini"
                                        << "insert into magazzini (nome, priorita) values ('D', 1)"
                                        << "List1" << QStringList{} << "Command5"
                                        << "magazzini";
}

void TestArticles::scrittura_rifiutata()
{
    registra_tutte_le_finestre();
    // The fresh category's id is passed to fill the "#T" entries of the current row.
    verifica_scrittura_rifiutata(*amb, scrittura_rifiutata_corrente(nuova_tipologia()));
}

void TestArticles::finestre_registrate_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("articoli") << "articoli"
                              << "Articoli";
    QTest::newRow("tipologie") << "tipologie"
                               << "Tipologie";
    QTest::newRow("magazzini") << "magazzini"
                               << "Depositi";
    QTest::newRow("composizione") << "composizione"
                                  << "Form2";
}

void TestArticles::finestre_registrate()
{
    QFETCH(QString, nome);
    QFETCH(QString, titolo);
    registra_tutte_le_finestre();
    // Opening a window by name must return one whose object name is that name and whose title is
    // the one listed, with "composizione" titled "Form2".
    QWidget *w = apri_finestra(nome);
    QVERIFY(w);
    QCOMPARE(w->objectName(), nome);
    QCOMPARE(w->windowTitle(), titolo);
    // Asking again returns the same window, not a second one.
    QCOMPARE(apri_finestra(nome), w);
}

QTEST_MAIN(TestArticles)
#include "test_articles.moc"
