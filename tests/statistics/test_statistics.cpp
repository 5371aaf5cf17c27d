// Statistics by category, their prints, the ranking.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "db/sessioni.h"
#include "reports/report.h"
#include "statistics/Stampe.h"
#include "statistics/Statistiche_ordinato.h"
#include "statistics/classifica.h"
#include "statistics/classifiche.h"
#include "statistics/mensili.h"
#include "statistics/riepilogo.h"
#include "statistics/statistiche_mensili.h"
#include "statistics/statistiche_tipologie.h"
#include "statistics/statistiche_vendite.h"
#include "statistics/tot_gen_stampa.h"
#include "tests/statistics/fixture_statistics.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/mano.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>

using namespace statistics;

namespace {

// A category list as "NAME:quantity:amount|...", read back from its fixed-width rows.
QString righe(const QListWidget *lista)
{
    // A row keeps the name in its first 30 characters, the quantity in the 10 from column 32, and
    // the amount after the first "€ ". The padded row VITI, 4, € 80,00 reads back as VITI:4:80,00.
    // An empty list gives an empty string, which is how the data rows write a list with no
    // figures.
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        const QString t = lista->item(i)->text();
        r << t.left(30).trimmed() + QLatin1Char(':') + t.mid(32, 10).trimmed() + QLatin1Char(':') +
                 t.mid(t.indexOf(QStringLiteral("€ ")) + 2);
    }
    return r.join(QLatin1Char('|'));
}

// The rows' full text, padding included.
QStringList testi(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// Every entry of the combo in order, whether or not one is chosen.
QStringList testi(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    return r;
}

} // namespace

// Each test function, and each row of a data-driven one, runs on a fresh environment filled by
// dati_statistiche, so what one row inserts or deletes never reaches the next.
class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        // Stops the row at once if the environment could not be prepared, before any insert runs
        // on it.
        QVERIFY(amb->pronto());
        dati_statistiche(*amb);
    }
    // Releasing the environment ends the row; init builds a new one for the next.
    void cleanup() { amb.reset(); }

    // Each name_data function fills the rows that its namesake then runs.
    void tipologie_data();
    void tipologie();
    void lista_due_volte();
    void importi_esatti_data();
    void importi_esatti();
    void ordinato_data();
    void ordinato();
    void righe_e_combo();
    void prima_schermata_tipologie();
    void imposta_data();
    void imposta();
    void stampe_data();
    void stampe();
    void analisi_per_cliente();
    void classifica_clienti_fornitori();
    void riga_classifica_data();
    void riga_classifica();

    void riepilogo_data();
    void riepilogo();
    void totale_generale_stampa();
    void registri_pagamenti_data();
    void registri_pagamenti();
    void stampe_del_menu();
    void listini_data();
    void listini();
    void mensili();
    void mensili_due_copie();
    void mensili_anno_data();
    void mensili_anno();
    void asse_mensili_data();
    void asse_mensili();
    void barre_data();
    void barre();

private:
    // Created in init and dropped in cleanup; tests reach the database and the recorded messages
    // through it.
    std::unique_ptr<AmbienteTest> amb;
};

// Rows give the class and party to choose, the period, and the expected sales list, purchase list
// and totals. Over the whole history BULLONI sells u1's 90 plus u7's 1000 = 1.090. Its purchases
// are e1's 60 less e2's 20 = 40, on quantity 4 + 1 = 5: quantities add whatever the sign, while
// amounts subtract. Text6 is sales less purchases: 1.265 - 90 = 1.175.
void TestStatistics::tipologie_data()
{
    QTest::addColumn<int>("classe");     // -1: the class in force at load, none chosen
    QTest::addColumn<qint64>("cliente"); // -1: every party
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("vendite");
    QTest::addColumn<QString>("acquisti");
    QTest::addColumn<QString>("totali"); // Text1|Text4|Text6
    const QString acquisti_tutti = QStringLiteral("VITI:10:50,00|BULLONI:5:40,00");
    // The two VITI categories stay apart; sales stand in the order of their amount before the
    // further discount (BULLONI 100 before VITI 95, though it shows 90), credit notes subtract.
    QTest::newRow("tutta la storia") << -1 << qint64(-1) << QString() << QString()
                                     << QStringLiteral("BULLONI:2:1.090,00|VITI:1:95,00|VITI:4:80,00") << acquisti_tutti
                                     << QStringLiteral("€ 1.265,00|€ 90,00|€ 1.175,00");
    // 2015 drops u7, so BULLONI is only u1's 90 and the sales total 1.265 - 1.000 = 265.
    QTest::newRow("anno 2015") << 1 << qint64(-1) << QStringLiteral("01/01/2015") << QStringLiteral("31/12/2015")
                               << QStringLiteral("BULLONI:1:90,00|VITI:1:95,00|VITI:4:80,00") << acquisti_tutti
                               << QStringLiteral("€ 265,00|€ 90,00|€ 175,00");
    // Both limits count, so e1 of 31/03 is in, and "1/1/15" is read as 1 January 2015. Sales are
    // u1 and u2, so VITI is 90 - 30 = 60 on quantity 3.
    QTest::newRow("primo trimestre, estremi compresi")
        << 1 << qint64(-1) << QStringLiteral("1/1/15") << QStringLiteral("31/03/2015")
        << QStringLiteral("BULLONI:1:90,00|VITI:3:60,00") << QStringLiteral("BULLONI:4:60,00|VITI:10:50,00")
        << QStringLiteral("€ 150,00|€ 110,00|€ 40,00");
    // From April, u3's 95 in category 12 and u6's 20 in category 10 stay two VITI rows. The only
    // purchase is the credit note e2, so purchases are negative and the difference is 115 - (-20)
    // = 135.
    QTest::newRow("solo dal") << 1 << qint64(-1) << QStringLiteral("01/04/2015") << QString()
                              << QStringLiteral("VITI:1:95,00|VITI:1:20,00") << QStringLiteral("BULLONI:1:-20,00")
                              << QStringLiteral("€ 115,00|€ -20,00|€ 135,00");
    // Up to 2014 only u7 remains; with no purchase at all the list is empty and its total is 0,00.
    QTest::newRow("solo al") << 1 << qint64(-1) << QString() << QStringLiteral("31/12/2014")
                             << QStringLiteral("BULLONI:1:1.000,00") << QString()
                             << QStringLiteral("€ 1.000,00|€ 0,00|€ 1.000,00");
    // 31 February and a word are not dates; each limit then drops out, and the figures equal the
    // whole history.
    QTest::newRow("date non valide: nessun limite")
        << 1 << qint64(-1) << QStringLiteral("31/02/2015") << QStringLiteral("domani")
        << QStringLiteral("BULLONI:2:1.090,00|VITI:1:95,00|VITI:4:80,00") << acquisti_tutti
        << QStringLiteral("€ 1.265,00|€ 90,00|€ 1.175,00");
    // Party 1 takes u1, u2 and u6, u6 included though stored under another name, since the filter
    // goes by party id. No incoming document has party 1, so the purchase list is empty.
    QTest::newRow("un cliente") << 1 << qint64(1) << QString() << QString()
                                << QStringLiteral("BULLONI:1:90,00|VITI:4:80,00") << QString()
                                << QStringLiteral("€ 170,00|€ 0,00|€ 170,00");
    // Party 3 has no outgoing document, so only purchases remain and the difference is -90.
    QTest::newRow("un fornitore") << 1 << qint64(3) << QString() << QString() << QString() << acquisti_tutti
                                  << QStringLiteral("€ 0,00|€ 90,00|€ -90,00");
    // The order-class return carries sign -1 here.
    QTest::newRow("ordini") << 2 << qint64(-1) << QString() << QString()
                            << QStringLiteral("BULLONI:4:20,00|VITI:1:10,00|VITI:1:5,00")
                            << QStringLiteral("VITI:2:14,00") << QStringLiteral("€ 35,00|€ 14,00|€ 21,00");
    // Class 0, the delivery-note types, has no document in the data, so both lists are empty and
    // all three totals read 0,00.
    QTest::newRow("classe senza documenti") << 0 << qint64(-1) << QString() << QString() << QString() << QString()
                                            << QStringLiteral("€ 0,00|€ 0,00|€ 0,00");
}

// With class -1 the row checks the lists the window computes on opening, under the class it starts
// with. Otherwise it sets the filters, checks that the lists have not moved, and presses Command1
// ("Lista"). Every row ends with no message shown.
void TestStatistics::tipologie()
{
    QFETCH(int, classe);
    QFETCH(qint64, cliente);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, vendite);
    QFETCH(QString, acquisti);
    QFETCH(QString, totali);
    statistiche_vendite w;
    // Waits for the computations the window starts on opening, so the lists read below are
    // complete.
    attendi_calcoli();
    if (classe >= 0) {
        const QString caricate = righe(w.List1);
        QVERIFY(seleziona_combo(w.Combo5, classe));
        if (cliente != -1)
            QVERIFY(seleziona_combo(w.Combo1, cliente));
        w.Text2->setText(dal);
        w.Text3->setText(al);
        // Choosing alone recomputes nothing.
        QCOMPARE(righe(w.List1), caricate);
        QVERIFY(premi(&w, "Command1"));
    }
    QCOMPARE(righe(w.List1), vendite);
    QCOMPARE(righe(w.List2), acquisti);
    QCOMPARE(w.Text1->text() + QLatin1Char('|') + w.Text4->text() + QLatin1Char('|') + w.Text6->text(), totali);
    // No filter here, valid or not, makes the window show a message.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// "Lista" pressed again before the first figures came: the lists show the second period's only.
void TestStatistics::lista_due_volte()
{
    statistiche_vendite w;
    attendi_calcoli();
    auto *lista = controllo<QPushButton>(&w, "Command1");
    w.Text3->setText(QStringLiteral("31/12/2014"));
    lista->click();
    // The lists are worked out anew: nothing of the previous choice stays on screen meanwhile.
    QCOMPARE(w.List1->count(), 0);
    QCOMPARE(w.Text1->text(), QString());
    w.Text2->setText(QStringLiteral("1/1/15"));
    w.Text3->setText(QStringLiteral("31/03/2015"));
    // The second click comes with no wait after the first, so the first request is still running
    // when the second starts.
    lista->click();
    // A print asked meanwhile is made too, and leaves the lists' work alone.
    controllo<QPushButton>(&w, "Command6")->click();
    // One wait covers both requests and the print; what stays on screen must be the second
    // period's figures, those of the "primo trimestre" row of tipologie.
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);
    QCOMPARE(anteprime_registrate().first().file, QStringLiteral("analisi_vendite_per_cliente.rpt"));
    QCOMPARE(righe(w.List1), QStringLiteral("BULLONI:1:90,00|VITI:3:60,00"));
    QCOMPARE(righe(w.List2), QStringLiteral("BULLONI:4:60,00|VITI:10:50,00"));
    QCOMPARE(w.Text1->text() + QLatin1Char('|') + w.Text4->text() + QLatin1Char('|') + w.Text6->text(),
             QStringLiteral("€ 150,00|€ 110,00|€ 40,00"));
}

// Amounts where floating point goes wrong, in a class of their own: the category list and total
// hold the lines' stored ten-thousandths less the further discount's share with every decimal,
// rounded once to the cent when shown; the analysis and register prints read them through the
// views and add them exactly.
void TestStatistics::importi_esatti_data()
{
    QTest::addColumn<int>("volte_a"); // lines of quantity 1 at prezzo_a, then volte_b at prezzo_b
    QTest::addColumn<double>("prezzo_a");
    QTest::addColumn<int>("volte_b");
    QTest::addColumn<double>("prezzo_b");
    // A percentage: 0.5 means 0,5%, and 50.0 means half.
    QTest::addColumn<double>("sconto_ulteriore");
    QTest::addColumn<QString>("esatto");   // the category's amount, every digit
    QTest::addColumn<QString>("mostrato"); // the list row's amount and the sales total
    QTest::addColumn<QString>("analisi");  // the total of the sales-by-category print
    QTest::addColumn<QString>("registro"); // the taxable total of the register print (no discount)
    // Added as floating values the list showed 299,999999999989 under its two decimals.
    QTest::newRow("0,1 + 0,2 mille volte") << 1000 << 0.1 << 1000 << 0.2 << 0.0 << "300"
                                           << "300,00"
                                           << "300,00"
                                           << "300,00";
    // 100.000.000.000,0049 has 16 digits: at 15 it read as ...0,005 and showed ...0,01.
    QTest::newRow("cento miliardi e 49 decimillesimi")
        << 100 << 999999999.99 << 1 << 1.0049 << 0.0 << "100000000000,0049"
        << "100.000.000.000,00"
        << "100000000000,00"
        << "100000000000,00";
    QTest::newRow("sconto ulteriore su cento miliardi")
        << 100 << 999999999.99 << 1 << 1.0049 << 0.5 << "99500000000,0048755"
        << "99.500.000.000,00"
        << "99500000000,00"
        << "100000000000,00";
    // The discount leaves half a cent's tenth: rounded to the cent straight, not to the
    // ten-thousandth first (which would make it 0,5050 and show 0,51).
    QTest::newRow("mezzo al quinto decimale") << 1 << 1.0099 << 0 << 0.0 << 50.0 << "0,50495"
                                              << "0,50"
                                              << "0,50"
                                              << "1,01";
}

void TestStatistics::importi_esatti()
{
    QFETCH(int, volte_a);
    QFETCH(double, prezzo_a);
    QFETCH(int, volte_b);
    QFETCH(double, prezzo_b);
    QFETCH(double, sconto_ulteriore);
    QFETCH(QString, esatto);
    QFETCH(QString, mostrato);
    QFETCH(QString, analisi);
    QFETCH(QString, registro);
    // The new type alone gets class 9 through its mov_cassa value, so no fixture document mixes
    // into these sums.
    constexpr int classe = 9;
    amb->sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, segno, mov_cassa, magazzino, uscita)"
                            " values (20, 'Grandi cifre', 1, ?, 0, 1)"),
             {classe});
    // The value sql returns becomes the new category's id, which the article then refers to.
    const qint64 categoria = amb->sql(QStringLiteral("insert into tipologie (nome) values ('GRANDI')"));
    const qint64 articolo =
        amb->sql(QStringLiteral("insert into articoli (codice_articolo, tipologia) values ('G1', ?)"), {categoria});
    // A recursive count from 1 to the bound limit gives one line of quantity 1 per number, all
    // under key GR, so a thousand lines take one statement.
    const QString righe_sql =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?)"
                       " insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, sconto)"
                       " select 'GR', ?, 1, ?, 0 from n");
    amb->sql(righe_sql, {volte_a, articolo, prezzo_a});
    // A zero count would still insert one line, since the recursion starts at 1; the guard skips
    // the statement instead.
    if (volte_b > 0)
        amb->sql(righe_sql, {volte_b, articolo, prezzo_b});
    // The header's taxable is the sum of imponibile_netto over the lines' view, so the register
    // total agrees with what the view computes from the stored lines; VAT is 0.
    amb->sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                            " descrizione_tipologia, cliente, ragione_sociale_dest, ult_perc_sconto, totale_imponibile,"
                            " iva, totale_fattura) select 'GR', 1, '2015-06-01', 20, 'Grandi cifre', 1, 'ROSSI SRL', ?,"
                            " sum(imponibile_netto), 0, sum(imponibile_netto) from v_elementi_fatturati"
                            " where id_fattura = 'GR'"),
             {sconto_ulteriore});

    // Calls the computation behind the list directly, to read the category's amount with every
    // digit before any rounding for display.
    Filtro f;
    f.mov_cassa = classe;
    const QList<RigaTipologia> vendite = per_tipologia(Lato::Vendite, f);
    QCOMPARE(vendite.size(), 1);
    QCOMPARE(numero_testo(vendite.first().importo), esatto);

    statistiche_vendite w;
    attendi_calcoli();
    QVERIFY(seleziona_combo(w.Combo5, classe));
    QVERIFY(premi(&w, "Command1"));
    attendi_calcoli();
    // The count is every line, volte_a + volte_b. The amount shows in the row and in Text1, and in
    // Text6 as well, since class 9 has no purchases.
    QCOMPARE(righe(w.List1), QStringLiteral("GRANDI:%1:%2").arg(volte_a + volte_b).arg(mostrato));
    QCOMPARE(w.Text1->text() + QLatin1Char('|') + w.Text6->text(), QStringLiteral("€ %1|€ %1").arg(mostrato));

    // The grand-total rows of the two prints, field by field.
    const auto totale = [](const QString &testo) {
        // Takes the first line that starts with "Totale |" and splits it on " | ". A print without
        // such a line gives an empty list, whose value(10) is empty and fails the comparison.
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            if (riga.startsWith(QLatin1String("Totale |")))
                return riga.split(QStringLiteral(" | "));
        return QStringList();
    };
    QVERIFY(premi(&w, "Command2"));
    attendi_calcoli();
    // Field 10 is Importo, the eleventh column of the analysis layout after Data, Numero,
    // Documento, Codice, Marca, Modello, Quantità, Prezzo, Sconto and Sc. ult.
    QCOMPARE(totale(anteprime_registrate().last().testo).value(10), analisi);
    QVERIFY(premi(&w, "Command4"));
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().last().file, QStringLiteral("report_fatture.rpt"));
    // Fields 4 to 6 of the register's total row are taxable, VAT and invoice total; VAT is 0, so
    // the first and third are equal.
    QCOMPARE(totale(anteprime_registrate().last().testo).mid(4, 3),
             (QStringList{registro, QStringLiteral("0,00"), registro}));
}

void TestStatistics::ordinato_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("vendite");
    QTest::addColumn<QString>("acquisti");
    QTest::addColumn<QString>("totali");
    QTest::addColumn<QString>("titolo"); // of the sales-by-customer print of the same selection
    // The base of the print title; a period limit is appended to it.
    const QString titolo = QStringLiteral(" Ordinato Totale ");
    // Orders only, no sign (the return counts as ordered) and one row per category name.
    QTest::newRow("tutto") << qint64(-1) << QString() << QStringLiteral("BULLONI:4:40,00|VITI:2:15,00")
                           << QStringLiteral("VITI:2:14,00") << QStringLiteral("€ 55,00|€ 14,00") << titolo;
    // Both orders belong to party 2, so it has all the order-class sales. BULLONI is 3x10 + 1x10 =
    // 40 on quantity 4, the return counted as ordered; VITI is 10 + 5 = 15, with V1's and V2's
    // categories merged by name.
    QTest::newRow("un cliente") << qint64(2) << QString() << QStringLiteral("BULLONI:4:40,00|VITI:2:15,00") << QString()
                                << QStringLiteral("€ 55,00|€ 0,00") << titolo;
    // The bank has no documents, yet it is a choice in this window's party list; both totals read
    // 0,00.
    QTest::newRow("una banca") << qint64(4) << QString() << QString() << QString() << QStringLiteral("€ 0,00|€ 0,00")
                               << titolo;
    // From 02/03/2015 only u5 remains on the sales side, 1x10, and e3 of 01/02 drops out; the
    // title gains the start date.
    QTest::newRow("dal") << qint64(-1) << QStringLiteral("02/03/2015") << QStringLiteral("BULLONI:1:10,00") << QString()
                         << QStringLiteral("€ 10,00|€ 0,00") << titolo + QStringLiteral(" Dal  '02/03/2015'");
}

void TestStatistics::ordinato()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, dal);
    QFETCH(QString, vendite);
    QFETCH(QString, acquisti);
    QFETCH(QString, totali);
    QFETCH(QString, titolo);
    Statistiche_ordinato w;
    attendi_calcoli();
    // Every party with a town, banks too.
    QCOMPARE(w.Combo1->count(), 5);
    if (cliente != -1)
        QVERIFY(seleziona_combo(w.Combo1, cliente));
    w.Text2->setText(dal);
    QVERIFY(premi(&w, "Command1"));
    QCOMPARE(righe(w.List1), vendite);
    QCOMPARE(righe(w.List2), acquisti);
    QCOMPARE(w.Text1->text() + QLatin1Char('|') + w.Text4->text(), totali);
    // Its rows carry no category, and a click prints nothing.
    if (w.List1->count() > 0) {
        // -1 in place of a category id; selecting that row must then record no preview.
        QCOMPARE(w.List1->item(0)->data(Qt::UserRole).toLongLong(), -1);
        w.List1->setCurrentRow(0);
        // Waits in case the selection started a print; none may have been recorded.
        attendi_calcoli();
        QVERIFY(anteprime_registrate().isEmpty());
    }
    QVERIFY(premi(&w, "Command6"));
    QCOMPARE(anteprime_registrate().size(), 1);
    // Command6 prints the sales-by-customer analysis of the same selection, and its title carries
    // the chosen start date.
    QCOMPARE(anteprime_registrate().first().titolo, titolo);
}

void TestStatistics::righe_e_combo()
{
    statistiche_vendite w;
    attendi_calcoli();
    // A list row: name (30), two blanks, quantity (10), four blanks, the euro amount; item data
    // the category.
    QCOMPARE(w.List1->item(2)->text(), QStringLiteral("VITI                            4             € 80,00"));
    // Row 2 is u1's category-10 VITI and row 1 the 95 of category 12: the two rows of the same
    // name differ only in their data.
    QCOMPARE(w.List1->item(2)->data(Qt::UserRole).toLongLong(), 10);
    QCOMPARE(w.List1->item(1)->data(Qt::UserRole).toLongLong(), 12);

    // The classes in a fixed order, each with its types' names; nothing is chosen at load.
    QCOMPARE(testi(w.Combo5),
             QStringList(
                 {QStringLiteral("0-DDT - Bolla di consegna-DDT fornitore-"),
                  QStringLiteral("1-Fattura-Nota di credito-Fattura professionista-Fattura differita-Fattura acquisto-"
                                 "Nota di credito fornitore-"),
                  QStringLiteral("2-Ordine cliente-Reso ordine cliente-Ordine a fornitore-")}));
    // Each class entry carries its class number as data.
    QCOMPARE(w.Combo5->itemData(2).toInt(), 2);
    // None of the three filter combos has a current entry after load, so their text is empty.
    for (QComboBox *c : {w.Combo5, w.Combo1, w.Combo2}) {
        QCOMPARE(c->currentIndex(), -1);
        QCOMPARE(c->currentText(), QString());
    }
    // With nothing chosen, the class filter still resolves to 1, the invoice class.
    QCOMPARE(w.classe_filtro(), 1);

    // Customers and suppliers with a town: neither the bank nor the party without a town.
    QCOMPARE(w.Combo1->count(), 4);
    QCOMPARE(w.Combo1->itemText(0), QStringLiteral("SU TUTTI I CLIENTI/FORNITORI"));
    // The first entry stands for every party with -1, the same value the filters use for no party.
    QCOMPARE(w.Combo1->itemData(0).toLongLong(), -1);
    QVERIFY(seleziona_combo(w.Combo1, 3));
    QCOMPARE(w.cliente_filtro(), 3);
    // Choosing that entry again puts the filter back to -1.
    QVERIFY(seleziona_combo(w.Combo1, -1));
    QCOMPARE(w.cliente_filtro(), -1);

    // Articles upper-cased, by category name, the category both second and last.
    QCOMPARE(w.Combo2->count(), 4);
    QCOMPARE(w.Combo2->itemText(0), QStringLiteral("SU TUTTI articoli"));
    // Entry 1 is B1 because BULLONI comes first by name: id, category, code, make and model in
    // fixed widths, then the category again.
    QCOMPARE(w.Combo2->itemText(1),
             QStringLiteral("101   BULLONI         B1              BOSCH                          BULLONE M8        "
                            "             BULLONI        "));
    QVERIFY(seleziona_combo(w.Combo2, 102));
    QCOMPARE(w.articolo_filtro(), 102);

    QCOMPARE(w.Combo4->count(), 4);
    // Combo4 holds the four quarters; Combo3 holds fifty years, the last being 2050.
    QCOMPARE(w.Combo3->count(), 50);
    QCOMPARE(w.Combo3->itemText(49), QStringLiteral("2050"));
}

// The window paints before its party and article combos are read, and they fill in afterwards;
// the progress line of a print, when it first shows, moves neither list.
void TestStatistics::prima_schermata_tipologie()
{
    statistiche_vendite w;
    // Right after construction the party and article combos are still empty; they fill only once
    // the window's computations run.
    QCOMPARE(w.Combo1->count(), 0);
    QCOMPARE(w.Combo2->count(), 0);
    w.resize(1366, 768);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    attendi_calcoli();
    QCOMPARE(w.Combo1->count(), 4);
    QCOMPARE(w.Combo2->count(), 4);

    // Each list's rectangle in window coordinates, so any move or resize of either shows up.
    const auto posto = [&w] {
        return QList<QRect>{QRect(w.List1->mapTo(&w, QPoint()), w.List1->size()),
                            QRect(w.List2->mapTo(&w, QPoint()), w.List2->size())};
    };
    const QList<QRect> prima = posto();
    QTest::mouseClick(w.Command6, Qt::LeftButton);
    // Progress indicators go by the object name calcolo_in_corso; at least one must be visible
    // while the print runs.
    const QList<QWidget *> indicatori = w.findChildren<QWidget *>(QStringLiteral("calcolo_in_corso"));
    QVERIFY(std::any_of(indicatori.begin(), indicatori.end(), [](QWidget *i) { return i->isVisible(); }));
    // Handles the pending layout requests now, so any move the indicator would cause has happened
    // before the rectangles are compared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCOMPARE(posto(), prima);
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);
}

void TestStatistics::imposta_data()
{
    QTest::addColumn<QString>("trimestre");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    const QString prima = QStringLiteral("prima");
    QTest::newRow("quarto trimestre") << QStringLiteral("4") << QStringLiteral("2015") << QStringLiteral("01/10/2015")
                                      << QStringLiteral("31/12/2015");
    // A year with blanks around it is still read; quarter 2 ends on 30 June.
    QTest::newRow("secondo, anno digitato") << QStringLiteral("2") << QStringLiteral(" 1999 ")
                                            << QStringLiteral("01/04/1999") << QStringLiteral("30/06/1999");
    // Nothing else happens, and nothing is said: the boxes simply stay as they are.
    QTest::newRow("trimestre 5") << QStringLiteral("5") << QStringLiteral("2015") << prima << prima;
    QTest::newRow("nessun trimestre") << QString() << QStringLiteral("2015") << prima << prima;
    QTest::newRow("nessun anno") << QStringLiteral("1") << QString() << prima << prima;
    // A year with a letter in it is refused the same way as a missing one.
    QTest::newRow("anno errato") << QStringLiteral("1") << QStringLiteral("20x5") << prima << prima;
}

// The quarter setter of the sales statistics and of the report menu.
void TestStatistics::imposta()
{
    QFETCH(QString, trimestre);
    QFETCH(QString, anno);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    // Both date boxes get a marker first, so a box left alone can be told apart from one rewritten
    // with the same text.
    const auto prova = [&](QWidget *w, const char *pulsante, QComboBox *combo_trimestre, QComboBox *combo_anno,
                           QLineEdit *box_dal, QLineEdit *box_al) {
        box_dal->setText(QStringLiteral("prima"));
        box_al->setText(QStringLiteral("prima"));
        combo_trimestre->setEditText(trimestre);
        combo_anno->setEditText(anno);
        QVERIFY(premi(w, pulsante));
        QCOMPARE(box_dal->text(), dal);
        QCOMPARE(box_al->text(), al);
        QVERIFY(amb->messaggi.mostrati.isEmpty());
    };
    statistiche_vendite w;
    attendi_calcoli();
    const QStringList prima = testi(w.List1);
    // On the sales statistics the quarter is Combo4, the year Combo3, and Command9 sets the dates.
    prova(&w, "Command9", w.Combo4, w.Combo3, w.Text2, w.Text3);
    // The lists change only at the next "Lista".
    QCOMPARE(testi(w.List1), prima);
    Stampe r;
    // The report menu has the same setter under Command2, with Combo2, Combo3, Text1 and Text2.
    prova(&r, "Command2", r.Combo2, r.Combo3, r.Text1, r.Text2);
}

void TestStatistics::stampe_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("azione"); // a button, or List1 / List2 for a click on their first row
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("totale"); // the grand-total row of the laid-out text
    // Title of every analysis print for the first quarter; only the Command2 print separates it
    // from the days line with \r\n.
    const QString periodo = QStringLiteral(" Fatturato Totale  Dal  '01/01/2015' al 31/03/2015");
    // 89 is the difference from 01/01/2015 to 31/03/2015 (31 + 28 + 30), not the 90 days the
    // period holds.
    const QString giorni = QStringLiteral(" Giorni Esaminati : 89");
    // Quarter sales: u1's V1 2 and B1 1 plus u2's V1 1 make quantity 4, and 90 + 90 - 30 = 150.
    const QString vendite = QStringLiteral("Totale |  |  |  |  |  | 4 |  |  |  | 150,00");
    // Purchases: e1's 10 + 4 pieces, and 50 + 60 = 110; this layout has one column fewer than the
    // sales one.
    const QString acquisti = QStringLiteral("Totale |  |  |  |  |  | 14 |  |  | 110,00");
    QTest::newRow("vendite per cliente") << qint64(-1) << QStringLiteral("Command6")
                                         << QStringLiteral("analisi_vendite_per_cliente.rpt") << periodo + giorni
                                         << vendite;
    QTest::newRow("acquisti per fornitore")
        << qint64(-1) << QStringLiteral("Command7") << QStringLiteral("analisi_acquisti_per_fornitore.rpt")
        << periodo + giorni << acquisti;
    QTest::newRow("vendite per tipologia")
        << qint64(-1) << QStringLiteral("Command2") << QStringLiteral("analisi_vendite_per_tipologia.rpt")
        << periodo + QStringLiteral("\r\n") + giorni << vendite;
    QTest::newRow("acquisti per tipologia")
        << qint64(-1) << QStringLiteral("Command3") << QStringLiteral("analisi_acquisti_per_tipologia.rpt")
        << periodo + giorni << acquisti;
    // The first rows are BULLONI in both lists: the clicked category joins the other filters.
    QTest::newRow("una tipologia venduta")
        << qint64(-1) << QStringLiteral("List1") << QStringLiteral("analisi_vendite_per_tipologia.rpt")
        << QStringLiteral(" Fatturato Totale  Dal  '01/01/2015' al '31/03/2015'\r\n") + giorni
        << QStringLiteral("Totale |  |  |  |  |  | 1 |  |  |  | 90,00");
    // BULLONI heads the purchase list too, with its 4x20 less 25% = 60.
    QTest::newRow("una tipologia acquistata")
        << qint64(-1) << QStringLiteral("List2") << QStringLiteral("analisi_acquisti_per_tipologia.rpt")
        << periodo + giorni << QStringLiteral("Totale |  |  |  |  |  | 4 |  |  | 60,00");
    // The sales register: 150 taxable, 39,60 - 6,60 = 33 VAT, 183 in all. Its empty title shows it
    // clearing the one the earlier print left.
    QTest::newRow("documenti di vendita")
        << qint64(-1) << QStringLiteral("Command4") << QStringLiteral("report_fatture.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 150,00 | 33,00 | 183,00 |  | ");
    QTest::newRow("documenti di acquisto")
        << qint64(-1) << QStringLiteral("Command5") << QStringLiteral("report_fatture_entrata.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 110,00 | 24,20 | 134,20 |  | ");
    // Party 2 has no invoice-class sale in the quarter (u3 is in April, u4 and u5 are orders), so
    // the print has no rows.
    QTest::newRow("vendite di un cliente")
        << qint64(2) << QStringLiteral("Command6") << QStringLiteral("analisi_vendite_per_cliente.rpt")
        << periodo + giorni << QStringLiteral("Nessun dato da stampare");
    // Party 1 made every sale of the quarter, so its register totals match the unfiltered ones.
    QTest::newRow("registro di un cliente")
        << qint64(1) << QStringLiteral("Command4") << QStringLiteral("report_fatture.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 150,00 | 33,00 | 183,00 |  | ");
    // The article print ignores the party and keeps the title an earlier analysis left.
    QTest::newRow("analisi prodotto") << qint64(3) << QStringLiteral("Command8")
                                      << QStringLiteral("singolo_prodotto.rpt") << periodo + giorni
                                      << QStringLiteral("Totale |  |  |  |  | 4 |  |  | 230,00");
    // One article: only its lines of the class and period (V1 2x50 and the credit note's 1x30;
    // B1 alone 1x200 -50%; V2 was sold only on an order and after the quarter).
    QTest::newRow("analisi di un articolo")
        << qint64(-1) << QStringLiteral("Command8:100") << QStringLiteral("singolo_prodotto.rpt") << periodo + giorni
        << QStringLiteral("Totale |  |  |  |  | 3 |  |  | 130,00");
    // B1's only line in the quarter is u1's 1x200 less 50% = 100, counted here without u1's 10%
    // further discount.
    QTest::newRow("analisi di un altro articolo")
        << qint64(-1) << QStringLiteral("Command8:101") << QStringLiteral("singolo_prodotto.rpt") << periodo + giorni
        << QStringLiteral("Totale |  |  |  |  | 1 |  |  | 100,00");
    QTest::newRow("articolo senza vendite nel periodo")
        << qint64(-1) << QStringLiteral("Command8:102") << QStringLiteral("singolo_prodotto.rpt") << periodo + giorni
        << QStringLiteral("Nessun dato da stampare");
}

void TestStatistics::stampe()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, azione);
    QFETCH(QString, file);
    QFETCH(QString, titolo);
    QFETCH(QString, totale);
    statistiche_vendite w;
    attendi_calcoli();
    if (cliente != -1)
        QVERIFY(seleziona_combo(w.Combo1, cliente));
    // "Command8:100": the button, after choosing that article.
    if (azione.contains(QLatin1Char(':'))) {
        // The article's id follows the colon, and the button's name stands before it.
        QVERIFY(seleziona_combo(w.Combo2, azione.section(QLatin1Char(':'), 1).toLongLong()));
        azione = azione.section(QLatin1Char(':'), 0, 0);
    }
    w.Text2->setText(QStringLiteral("01/01/2015"));
    w.Text3->setText(QStringLiteral("31/03/2015"));
    QVERIFY(premi(&w, "Command1"));
    // A print with a title before, so that the register's reset shows.
    QVERIFY(premi(&w, "Command6"));
    // List actions click the first row of that list instead of a button.
    if (azione.startsWith(QLatin1String("List")))
        QVERIFY(clicca_riga(controllo<QListWidget>(&w, qPrintable(azione)), 0));
    else
        QVERIFY(premi(&w, qPrintable(azione)));
    attendi_calcoli();
    // Two previews: the Command6 print pressed first, then the one under test.
    QCOMPARE(anteprime_registrate().size(), 2);
    const AnteprimaRegistrata &a = anteprime_registrate().last();
    QCOMPARE(a.file, file);
    QCOMPARE(a.titolo, titolo);
    // On failure the whole laid-out text is printed, showing which total row came out.
    QVERIFY2(a.testo.split(QLatin1Char('\n')).contains(totale), qPrintable(a.testo));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestStatistics::analisi_per_cliente()
{
    statistiche_vendite w;
    attendi_calcoli();
    w.Text2->setText(QStringLiteral("01/01/2015"));
    w.Text3->setText(QStringLiteral("31/05/2015"));
    // Called directly, by the name the window gives it, rather than through a button.
    w.spampa_vendite_per_cliente();
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);
    // Each line shows its amount after both the line discount and the further one (u1's V1: 100
    // less 10% = 90). The credit note subtracts from the amount but adds 1 to the quantity, so
    // ROSSI's VITI is 4 pieces and 80,00. u6, stored as ROSSI S.R.L., stands under ROSSI SRL, and
    // BIANCHI's null further discount leaves its column blank. The closing summary regroups the
    // same lines by category name.
    QCOMPARE(
        anteprime_registrate().first().testo,
        QStringLiteral(
            "Fatturato Totale  Dal  '01/01/2015' al 31/05/2015 Giorni Esaminati : 150\n"
            "Analisi vendite per cliente\n"
            "Data | Numero | Documento | Codice | Marca | Modello | Quantità | Prezzo | Sconto | Sc. ult. | Importo\n"
            "Cliente: ROSSI SRL\n"
            "Tipologia: VITI\n"
            "10/01/2015 | 1 | FATTURA | V1 | FISCHER | VITE 4X40 | 2 | 50,00 | 0 % | 10 % | 90,00\n"
            "15/02/2015 | 1 | NOTA DI CREDITO | V1 | FISCHER | VITE 4X40 | 1 | 30,00 | 0 % | 0 % | -30,00\n"
            "20/05/2015 | 2 | FATTURA | V1 | FISCHER | VITE 4X40 | 1 | 20,00 | 0 % | 0 % | 20,00\n"
            "Subtotale |  |  |  |  |  | 4 |  |  |  | 80,00\n"
            "Tipologia: BULLONI\n"
            "10/01/2015 | 1 | FATTURA | B1 | BOSCH | BULLONE M8 | 1 | 200,00 | 50 % | 10 % | 90,00\n"
            "Subtotale |  |  |  |  |  | 1 |  |  |  | 90,00\n"
            "Totale Cliente: ROSSI SRL |  |  |  |  |  | 5 |  |  |  | 170,00\n"
            "Cliente: BIANCHI SPA\n"
            "Tipologia: VITI\n"
            "20/04/2015 | 1 | FATTURA PROFESSIONISTA | V2 | FISCHER | VITE 6X60 | 1 | 95,00 | 0 % |  | 95,00\n"
            "Subtotale |  |  |  |  |  | 1 |  |  |  | 95,00\n"
            "Totale Cliente: BIANCHI SPA |  |  |  |  |  | 1 |  |  |  | 95,00\n"
            "Totale |  |  |  |  |  | 6 |  |  |  | 265,00\n"
            "Riepilogo per tipologia\n"
            "Tipologia | Quantità | Importo\n"
            "BULLONI | 1 | 90,00\n"
            "VITI | 5 | 175,00"));
}

void TestStatistics::classifica_clienti_fornitori()
{
    // Trims the padding at both ends, keeping the spacing between amount and name.
    const auto destra = [](const QStringList &l) {
        QStringList r;
        for (const QString &t : l)
            r << t.trimmed();
        return r;
    };
    // The lists fill on construction, with no wait. BIANCHI's 1.095 is u3's 95 plus u7's 1000;
    // ROSSI's 180 - 30 = 150 and u6's 20 stand on two rows by name; the supplier's 110 - 20 = 90.
    classifica w;
    // A customer under each name its documents carry; orders never count.
    QCOMPARE(destra(testi(w.List1)),
             QStringList({QStringLiteral("1.095,00        BIANCHI SPA"), QStringLiteral("150,00          ROSSI SRL"),
                          QStringLiteral("20,00           ROSSI S.R.L.")}));
    // A supplier under the register's current name, once.
    QCOMPARE(destra(testi(w.List2)), QStringList({QStringLiteral("90,00           VERDI FORNITURE SRL")}));

    // With the class-1 types deleted no invoice-class document is left, so a ranking built
    // afterwards has no rows.
    amb->sql(QStringLiteral("delete from tipologie_documenti where mov_cassa = 1"));
    classifica vuota;
    QCOMPARE(vuota.List1->count(), 0);
    QCOMPARE(vuota.List2->count(), 0);
}

void TestStatistics::riga_classifica_data()
{
    QTest::addColumn<qint64>("totale"); // ten-thousandths
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("riga");
    // 12000000000 ten-thousandths are 1.200.000,00, padded to 16 characters; the name is
    // upper-cased and padded to 30.
    QTest::newRow("migliaia") << qint64(12000000000) << QStringLiteral("Rossi srl")
                              << QStringLiteral("1.200.000,00    ROSSI SRL                     ");
    QTest::newRow("negativo") << qint64(-12345000) << QStringLiteral("x")
                              << QStringLiteral("-1.234,50       X                             ");
    QTest::newRow("tagliati") << qint64(1234567890120000) << QStringLiteral("Una ragione sociale molto lunga srl")
                              << QStringLiteral("123.456.789.012 UNA RAGIONE SOCIALE MOLTO LUNG");
}

void TestStatistics::riga_classifica()
{
    QFETCH(qint64, totale);
    QFETCH(QString, nome);
    QFETCH(QString, riga);
    // daDb reads the ten-thousandths as the database stores them.
    QCOMPARE(statistics::riga_classifica({Currency::daDb(totale), nome}), riga);
}

// Over the whole history the debit is 39,6 - 6,6 + 20,9 + 4,4 + 220 = 278,3 and the credit 24,2 -
// 4,4 = 19,8. The VAT to pay is 258,5 - 15 = 243,5, and the margin 1.265 - 90 = 1.175.
void TestStatistics::riepilogo_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    // iva credito | iva debito | saldo | iva da pagare | margine | imponibile attivo | passivo
    QTest::addColumn<QString>("cifre");
    // Every VAT payment (15 in all, one of them of 2010) lowers the VAT to pay, whatever the period.
    QTest::newRow("tutta la storia") << QString() << QString()
                                     << QStringLiteral("19,8|278,3|-258,5|243,5|1175|1265|90");
    // Quarter: credit 24,2 from e1, debit 39,6 - 6,6 = 33, balance 24,2 - 33 = -8,8; with the 15
    // of payments the VAT to pay is 8,8 - 15 = -6,2.
    QTest::newRow("primo trimestre") << QStringLiteral("01/01/2015") << QStringLiteral("31/03/2015")
                                     << QStringLiteral("24,2|33|-8,8|-6,2|40|150|110");
    // April has no purchase, so the credit and liabilities boxes stay empty rather than 0; the VAT
    // to pay is 20,9 - 15 = 5,9.
    QTest::newRow("senza acquisti") << QStringLiteral("01/04/2015") << QStringLiteral("30/04/2015")
                                    << QStringLiteral("|20,9|-20,9|5,9|95|95|");
    // No document at all: only the balance reads 0, and the VAT to pay is minus the 15 of
    // payments.
    QTest::newRow("senza documenti") << QStringLiteral("01/01/2013") << QStringLiteral("31/12/2013")
                                     << QStringLiteral("||0|-15|0||");
    // From May: e2's -4,4 credit and u6's 4,4 debit; the negative purchases make the margin 20 -
    // (-20) = 40.
    QTest::newRow("solo dal, note di credito")
        << QStringLiteral("01/05/2015") << QString() << QStringLiteral("-4,4|4,4|-8,8|-6,2|40|20|-20");
    // Up to 2014: u7's 220 debit less the 15 gives 205.
    QTest::newRow("solo al") << QString() << QStringLiteral("31/12/2014") << QStringLiteral("|220|-220|205|1000|1000|");
}

void TestStatistics::riepilogo()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, cifre);
    Stampe w;
    // A first summary of the whole history, so that the figures the second has none of are
    // seen to be emptied.
    QVERIFY(premi(&w, "Command7"));
    w.Text1->setText(dal);
    w.Text2->setText(al);
    QVERIFY(premi(&w, "Command7"));
    QStringList t;
    // The boxes in the order of the cifre column.
    for (QLineEdit *c : {w.Text10, w.Text20, w.Text6, w.Text8, w.Text5, w.Text3, w.Text4})
        t << c->text();
    QCOMPARE(t.join(QLatin1Char('|')), cifre);
    // Text120 reads 05/03/2015 whatever the period.
    QCOMPARE(w.Text120->text(), QStringLiteral("05/03/2015"));
}

void TestStatistics::totale_generale_stampa()
{
    // Lets the summary's Command8 find and open tot_gen_stampa by name.
    registra_tutte_le_finestre();
    Stampe w;
    w.Text1->setText(QStringLiteral("01/01/2015"));
    w.Text2->setText(QStringLiteral("31/03/2015"));
    QVERIFY(premi(&w, "Command7"));
    // A box edited by hand after the computation: the copy must carry it, so the copy reads the
    // boxes rather than recomputing.
    w.Text20->setText(QStringLiteral("corretto a mano"));
    QVERIFY(premi(&w, "Command8"));
    QVERIFY(finestra_registrata(QStringLiteral("tot_gen_stampa")));
    QVERIFY(finestra_aperta(QStringLiteral("tot_gen_stampa")));
    auto *s = qobject_cast<tot_gen_stampa *>(finestra_aperta(QStringLiteral("tot_gen_stampa")));
    QVERIFY(s);
    QStringList copiate;
    for (QLineEdit *c : {s->Text1, s->Text2, s->Text120, s->Text10, s->Text20, s->Text8, s->Text5, s->Text3, s->Text4})
        copiate << c->text();
    QCOMPARE(copiate.join(QLatin1Char('|')),
             QStringLiteral("01/01/2015|31/03/2015|05/03/2015|24,2|corretto a mano|-6,2|40|150|110"));

    // The window prints its own image without its "Stampa" button, which stays hidden.
    QVERIFY(s->Command1->isVisibleTo(s));
    const QString pdf = QDir(amb->cartella()).filePath(QStringLiteral("totale.pdf"));
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(pdf);
    // Prints into a PDF file; a non-empty file shows a page was drawn.
    QVERIFY(s->stampa(&stampante));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(!s->Command1->isVisibleTo(s));
    // A new copy overwrites the boxes of the window still open; the button stays hidden.
    w.Text1->setText(QStringLiteral("01/02/2015"));
    QVERIFY(premi(&w, "Command8"));
    QCOMPARE(s->Text1->text(), QStringLiteral("01/02/2015"));
    QVERIFY(!s->Command1->isVisibleTo(s));
    // "Esci" closes it; the next copy opens it afresh, with its button.
    QVERIFY(premi(s, "Command4"));
    // Closing does not take effect at once; QTRY polls until the window is no longer open.
    QTRY_VERIFY(!finestra_aperta(QStringLiteral("tot_gen_stampa")));
    QVERIFY(premi(&w, "Command8"));
    s = qobject_cast<tot_gen_stampa *>(finestra_aperta(QStringLiteral("tot_gen_stampa")));
    QVERIFY(s && s->Command1->isVisibleTo(s));
}

void TestStatistics::registri_pagamenti_data()
{
    QTest::addColumn<bool>("uscita");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("righe"); // number:payment date, one per row
    // Three payments give three rows, none gives one; orders never appear.
    QTest::newRow("uscita, tutto") << true << QString() << QString() << qint64(-1)
                                   << QStringLiteral("1:2015-01-20|1:2015-02-20|1:2015-03-20|1:|1:|2:|10:");
    // Party 1: u1's three payments, then u2 and u6 with none.
    QTest::newRow("uscita, un cliente") << true << QString() << QString() << qint64(1)
                                        << QStringLiteral("1:2015-01-20|1:2015-02-20|1:2015-03-20|1:|2:");
    // The quarter keeps u1 and u2; u7 of 2014 and the later u3 and u6 drop out.
    QTest::newRow("uscita, trimestre") << true << QStringLiteral("01/01/2015") << QStringLiteral("31/03/2015")
                                       << qint64(-1) << QStringLiteral("1:2015-01-20|1:2015-02-20|1:2015-03-20|1:");
    // Party 3 has no outgoing document.
    QTest::newRow("uscita, un fornitore") << true << QString() << QString() << qint64(3) << QString();
    // Incoming: e1 with its one payment and e2 with none; the order e3 is absent.
    QTest::newRow("entrata, tutto") << false << QString() << QString() << qint64(-1)
                                    << QStringLiteral("7:2015-04-30|8:");
    // An impossible date sets no limit.
    QTest::newRow("entrata, data non valida")
        << false << QStringLiteral("31/02/2015") << QString() << qint64(-1) << QStringLiteral("7:2015-04-30|8:");
    QTest::newRow("entrata, un cliente") << false << QString() << QString() << qint64(1) << QString();
}

void TestStatistics::registri_pagamenti()
{
    QFETCH(bool, uscita);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(qint64, cliente);
    QFETCH(QString, righe);
    // Builds the register's query from the side, the period read from the two strings, and the
    // party, where -1 means all.
    const Query q = query_registro_pagamenti(uscita ? Lato::Vendite : Lato::Acquisti, intervallo(dal, al), cliente);
    dati::Istruzione r = esegui(q.sql, q.valori);
    QVERIFY(r.riuscita());
    QStringList lette;
    // One row per payment, or a single row with an empty date for a document without payments.
    while (r.next())
        lette << r.value(QStringLiteral("numero")).toString() + QLatin1Char(':') +
                     r.value(QStringLiteral("data_pagamento")).toString();
    QCOMPARE(lette.join(QLatin1Char('|')), righe);
}

void TestStatistics::stampe_del_menu()
{
    Stampe w;
    QCOMPARE(w.Combo1->count(), 5); // every party with a town, the bank too
    // Command6 lists the customers and Command1 the suppliers, each print with its own title.
    QVERIFY(premi(&w, "Command6"));
    QVERIFY(premi(&w, "Command1"));
    // Party 1 and the quarter then filter the two payment registers: Command3 outgoing, Command4
    // incoming.
    QVERIFY(seleziona_combo(w.Combo1, 1));
    w.Text1->setText(QStringLiteral("01/01/2015"));
    w.Text2->setText(QStringLiteral("31/03/2015"));
    QVERIFY(premi(&w, "Command3"));
    QVERIFY(premi(&w, "Command4"));
    QVERIFY(premi(&w, "Command11"));
    const QList<AnteprimaRegistrata> &a = anteprime_registrate();
    QCOMPARE(a.size(), 5);
    QCOMPARE(a[0].file, QStringLiteral("clienti_fornitori.rpt"));
    QCOMPARE(a[0].titolo, QStringLiteral(" Clienti "));
    // Only customers with a town appear: the bank and SENZA COMUNE are left out.
    QCOMPARE(a[0].testo,
             QStringLiteral("Clienti\n"
                            "Ragione sociale | Indirizzo | C.A.P. | Città | Prov. | Telefono | Coordinate bancarie\n"
                            "BIANCHI SPA | CORSO ITALIA 2 | 20121 | MILANO | MI |  | \n"
                            "ROSSI SRL | VIA ROMA 1 | 20121 | MILANO | MI |  | "));
    QCOMPARE(a[1].titolo, QStringLiteral(" Fornitori "));
    QVERIFY(a[1].testo.endsWith(QStringLiteral("\nVERDI FORNITURE SRL | VIA PO 3 | 20121 | MILANO | MI |  | ")));
    // The registers set no title: the one left on the control stays.
    QCOMPARE(a[2].file, QStringLiteral("report_fatture_pagamenti.rpt"));
    QCOMPARE(a[2].titolo, QStringLiteral(" Fornitori "));
    // u1's 180 + 39,60 = 219,60 is fully paid. u2's -30 - 6,60 = -36,60 has no payment and prints
    // one empty row, and u6 falls after the quarter.
    QCOMPARE(
        a[2].testo,
        QStringLiteral(
            "Fornitori\n"
            "Fatture in uscita e relativi pagamenti\n"
            "Data pagamento | Modalità | Istituto | CRO | Importo\n"
            "N. 1 del 10/01/2015 - FATTURA - ROSSI SRL - Totale 219,60 - Incassato 219,60 - Da incassare 0,00\n"
            "20/01/2015 | CONTANTI |  |  | 100,00\n"
            "20/02/2015 | ASSEGNO |  |  | 50,00\n"
            "20/03/2015 | BONIFICO |  |  | 69,60\n"
            "Subtotale |  |  |  | 219,60\n"
            "N. 1 del 15/02/2015 - NOTA DI CREDITO - ROSSI SRL - Totale -36,60 - Incassato 0,00 - Da incassare -36,60\n"
            " |  |  |  | \n"
            "Subtotale |  |  |  | 0,00\n"
            "Totale |  |  |  | 219,60"));
    // The same party for the incoming register: a customer has none.
    QCOMPARE(a[3].file, QStringLiteral("report_fatture_entrata_pagamenti.rpt"));
    QCOMPARE(a[3].testo.section(QLatin1Char('\n'), -1), QStringLiteral("Nessun dato da stampare"));
    // "Listino Prezzi 3" resets the control first.
    QCOMPARE(a[4].file, QStringLiteral("listino_prezzi_3.rpt"));
    QCOMPARE(a[4].titolo, QString());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestStatistics::listini_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("prezzi"); // the prices of B1, V1, V2
    QTest::newRow("vendita") << QStringLiteral("Command5") << QStringLiteral("listino_prezzi_0.rpt")
                             << QStringLiteral("1,20|0,50|0,80");
    QTest::newRow("listino 1") << QStringLiteral("Command13") << QStringLiteral("listino_prezzi_1.rpt")
                               << QStringLiteral("1,10|0,45|0,75");
    QTest::newRow("listino 2") << QStringLiteral("Command12") << QStringLiteral("listino_prezzi_2.rpt")
                               << QStringLiteral("1,00|0,40|0,70");
    QTest::newRow("listino 3") << QStringLiteral("Command11") << QStringLiteral("listino_prezzi_3.rpt")
                               << QStringLiteral("0,90|0,35|0,65");
}

void TestStatistics::listini()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, file);
    QFETCH(QString, prezzi);
    // A category set not to show in the price lists, and an article without prices, stay out.
    amb->sql(QStringLiteral("insert into tipologie (id_tipologia, nome, listino) values (13, 'NASCOSTA', 2)"));
    // Category 13 has listino 2, so article 103 never shows although it has a price in every list.
    amb->sql(
        QStringLiteral("insert into articoli (id_articolo, codice_articolo, tipologia, prezzo_vendita, "
                       "prezzo_listino_1, prezzo_listino_2, prezzo_listino_3) values (103, 'N1', 13, 9, 9, 9, 9)"));
    amb->sql(
        QStringLiteral("insert into articoli (id_articolo, codice_articolo, tipologia) values (104, 'SENZA', 10)"));
    Stampe w;
    QVERIFY(premi(&w, qPrintable(pulsante)));
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &a = anteprime_registrate().first();
    QCOMPARE(a.file, file);
    const QStringList p = prezzi.split(QLatin1Char('|'));
    // file.at(15) is the digit right after "listino_prezzi_", which is 15 characters long; list 0
    // has a heading of its own.
    const QString intestazione = file.endsWith(QLatin1String("0.rpt"))
                                     ? QStringLiteral("Listino prezzi di vendita")
                                     : QStringLiteral("Listino prezzi ") + file.at(15);
    // Articles group under their category name in name order; the two VITI categories give two
    // headings.
    QCOMPARE(a.testo, intestazione + QStringLiteral("\n"
                                                    "Codice | Marca | Modello | Descrizione | U.M. | Prezzo | IVA\n"
                                                    "BULLONI\n"
                                                    "B1 | BOSCH | BULLONE M8 | BULLONE TESTA ESAGONALE | PZ | %1 | \n"
                                                    "VITI\n"
                                                    "V1 | FISCHER | VITE 4X40 | VITE ZINCATA | PZ | %2 | \n"
                                                    "VITI\n"
                                                    "V2 | FISCHER | VITE 6X60 | VITE INOX | PZ | %3 | ")
                                         .arg(p[0], p[1], p[2]));
}

void TestStatistics::mensili()
{
    statistiche_mensili w;
    // Forty-seven years to choose from, none chosen at start.
    QCOMPARE(w.Combo1->count(), 47);
    QCOMPARE(w.Combo1->currentText(), QString());
    // The combo is editable, so the year is typed.
    w.Combo1->setEditText(QStringLiteral("2015"));
    QVERIFY(premi(&w, "Command1"));
    // A credit-note month counts in the list and the year total, with no bar.
    QCOMPARE(testi(w.List1),
             QStringList({QStringLiteral("2015  Gennaio             180                 "),
                          QStringLiteral("2015  Febbraio            -30                 "),
                          QStringLiteral("2015  Aprile              95                  "),
                          QStringLiteral("2015  Maggio              20                  "), QStringLiteral("265")}));
    QCOMPARE(testi(w.List2),
             QStringList({QStringLiteral("2015  Marzo               110                 "),
                          QStringLiteral("2015  Maggio              -20                 "), QStringLiteral("90")}));
    // 1800000 ten-thousandths: January's 180, the largest month on either side, is the scale.
    QCOMPARE(w.max_mese(), Currency::daDb(1800000));
    // A bar is the month over the scale times 10000, at float precision: April is 10000 x 95 /
    // 180, about 5277,78. February's negative sales and March's missing ones are 0.
    QCOMPARE(w.barre_vendite().mid(0, 6),
             QList<double>({10000, 0, 0, double(float(10000.0 * 95 / 180)), double(float(10000.0 * 20 / 180)), 0}));
    // Purchases use the same 180 scale, so March's 110 is about 6111.
    QCOMPARE(w.barre_acquisti().mid(0, 6), QList<double>({0, 0, double(float(10000.0 * 110 / 180)), 0, 0, 0}));
    const auto *serie = qobject_cast<QBarSeries *>(w.grafico->chart()->series().value(0));
    QVERIFY(serie);
    QCOMPARE(serie->barSets().size(), 2);
    // The chart plots the amounts themselves, 180 in January, and nothing for the negative
    // February.
    QCOMPARE(serie->barSets()[0]->at(0), 180.0);
    QCOMPARE(serie->barSets()[0]->at(1), 0.0);
    QCOMPARE(serie->barSets()[1]->at(2), 110.0);

    // Purchases first, then sales; every month the lists show, so that the print agrees with them.
    dati::Istruzione r =
        esegui(QStringLiteral("select sessione, anno, mese, mese_numero, imponibile_uscita, imponibile_entrata "
                              "from appo_mensili order by rowid"));
    QStringList righe;
    while (r.next()) {
        QStringList campi;
        for (int i = 0; i < 6; ++i)
            campi << r.value(i).toString();
        righe << campi.join(QLatin1Char(','));
    }
    // Amounts here are ten-thousandths, with the other side's column empty. Each row carries the
    // session id, which keeps two copies' rows apart.
    QCOMPARE(righe, QStringList({QStringLiteral("05032015102030,2015,3-Marzo,3,,1100000"),
                                 QStringLiteral("05032015102030,2015,5-Maggio,5,,-200000"),
                                 QStringLiteral("05032015102030,2015,1-Gennaio,1,1800000,"),
                                 QStringLiteral("05032015102030,2015,2-Febbraio,2,-300000,"),
                                 QStringLiteral("05032015102030,2015,4-Aprile,4,950000,"),
                                 QStringLiteral("05032015102030,2015,5-Maggio,5,200000,")}));

    // The print draws what the table holds; the largest month is a full bar, a month not above 0
    // has none, and its totals are the window's.
    QVERIFY(premi(&w, "stampa"));
    QCOMPARE(anteprime_registrate().size(), 1);
    QCOMPARE(anteprime_registrate().first().file, QStringLiteral("grafico_mensili.rpt"));
    // Print bars are 20 characters at the largest month and scale to the nearest whole: April
    // 95/180 x 20 is about 10,6 and gives 11, May's 2,2 gives 2, March's 12,2 gives 12.
    QCOMPARE(anteprime_registrate().first().testo, QStringLiteral("Statistiche mensili 2015\n"
                                                                  "Mese | Vendite |  | Acquisti | \n"
                                                                  "1-Gennaio | 180,00 | #################### |  | \n"
                                                                  "2-Febbraio | -30,00 |  |  | \n"
                                                                  "3-Marzo |  |  | 110,00 | ############\n"
                                                                  "4-Aprile | 95,00 | ########### |  | \n"
                                                                  "5-Maggio | 20,00 | ## | -20,00 | \n"
                                                                  "Totale | 265,00 |  | 90,00 | "));
}

// Two sessions, each with its own year in the chart: neither rebuild nor print touches the
// other's rows.
void TestStatistics::mensili_due_copie()
{
    // A 2016 invoice of 500 (5000000 ten-thousandths), so the second copy has a year of its own.
    amb->sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, cliente, "
                            "totale_imponibile, iva, totale_fattura) values ('u16', 1, '2016-06-01', 1, 1, 5000000, "
                            "1100000, 6100000)"));
    // The session id is global; it is saved here and restored below so later rows run under the
    // usual one.
    const QString sessione = id_sessione_corrente;
    statistiche_mensili a, b;
    // Switches the global session before each press, as if each copy ran in a session of its own.
    const auto come = [](const QString &copia, statistiche_mensili &w, const char *pulsante) {
        id_sessione_corrente = copia;
        return premi(&w, pulsante);
    };
    a.Combo1->setEditText(QStringLiteral("2015"));
    b.Combo1->setEditText(QStringLiteral("2016"));
    QVERIFY(come(QStringLiteral("COPIA_A"), a, "Command1"));
    QVERIFY(come(QStringLiteral("COPIA_B"), b, "Command1"));
    // Both prints follow both rebuilds: had B's rebuild removed A's rows, A's print would lack its
    // 2015 figures.
    QVERIFY(come(QStringLiteral("COPIA_A"), a, "stampa"));
    QVERIFY(come(QStringLiteral("COPIA_B"), b, "stampa"));
    id_sessione_corrente = sessione;
    QCOMPARE(anteprime_registrate().size(), 2);
    QVERIFY2(anteprime_registrate()[0].testo.startsWith(QStringLiteral("Statistiche mensili 2015\n")) &&
                 anteprime_registrate()[0].testo.endsWith(QStringLiteral("Totale | 265,00 |  | 90,00 | ")),
             qPrintable(anteprime_registrate()[0].testo));
    QCOMPARE(anteprime_registrate()[1].testo, QStringLiteral("Statistiche mensili 2016\n"
                                                             "Mese | Vendite |  | Acquisti | \n"
                                                             "6-Giugno | 500,00 | #################### |  | \n"
                                                             "Totale | 500,00 |  | 0,00 | "));
}

void TestStatistics::mensili_anno_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("messaggio");
    // Rows left in appo_mensili: 6 is what the 2015 rebuild in mensili_anno leaves, two purchase
    // months and four sale months; 0 means the table was emptied.
    QTest::addColumn<int>("righe_tabella");
    // A year without documents: only the zero totals, no bar, an empty table.
    QTest::newRow("anno senza documenti") << QStringLiteral("2013") << QString() << 0;
    // A leading blank does not make the year invalid; 1999 has no documents either.
    QTest::newRow("anno digitato") << QStringLiteral(" 1999") << QString() << 0;
    // Refused before anything is deleted.
    QTest::newRow("anno vuoto") << QString() << QStringLiteral("Errore: Selezionare un anno di riferimento.") << 6;
    // A semicolon after the year is refused like an empty year.
    QTest::newRow("anno non numerico") << QStringLiteral("2015;")
                                       << QStringLiteral("Errore: Selezionare un anno di riferimento.") << 6;
}

void TestStatistics::mensili_anno()
{
    QFETCH(QString, anno);
    QFETCH(QString, messaggio);
    QFETCH(int, righe_tabella);
    statistiche_mensili w;
    w.Combo1->setEditText(QStringLiteral("2015"));
    // A 2015 rebuild first, so a refused year has something to leave in place.
    QVERIFY(premi(&w, "Command1"));
    const QStringList prima = testi(w.List1);
    w.Combo1->setEditText(anno);
    QVERIFY(premi(&w, "Command1"));
    QCOMPARE(amb->messaggi.ultimo(), messaggio);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from appo_mensili")).toInt(), righe_tabella);
    if (messaggio.isEmpty()) {
        QCOMPARE(testi(w.List1), QStringList({QStringLiteral("0")}));
        QCOMPARE(testi(w.List2), QStringList({QStringLiteral("0")}));
        // With no month, the scale falls back to 10000 ten-thousandths, 1 euro, and all twelve
        // bars are 0.
        QCOMPARE(w.max_mese(), Currency::daDb(10000));
        QCOMPARE(w.barre_vendite(), QList<double>(12, 0));
    } else {
        QCOMPARE(testi(w.List1), prima);
    }
}

void TestStatistics::asse_mensili_data()
{
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QStringList>("etichette");
    // With nothing to show, the axis still runs from 0 to 1.
    QTest::newRow("anno senza documenti") << QStringLiteral("2013") << QStringList{"0", "1"};
    // 2017's only month is the 2,40 that asse_mensili inserts.
    QTest::newRow("il mese piu' alto di pochi euro")
        << QStringLiteral("2017") << QStringList{"0", "1", "2", "3", "4", "5"};
    // A 180 maximum gives an axis up to 200 in steps of 40.
    QTest::newRow("il mese piu' alto di 180 euro")
        << QStringLiteral("2015") << QStringList{"0", "40", "80", "120", "160", "200"};
}

// The chart's amounts axis after "Aggiorna": whole amounts, no two labels alike, and the bars at
// their heights at once.
void TestStatistics::asse_mensili()
{
    QFETCH(QString, anno);
    QFETCH(QStringList, etichette);
    // 24000 ten-thousandths: a 2017 month of 2,40, for the row with a low maximum.
    amb->sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, cliente, "
                            "totale_imponibile, iva, totale_fattura) values ('u17', 1, '2017-06-01', 1, 1, 24000, "
                            "5280, 29280)"));
    statistiche_mensili w;
    w.Combo1->setEditText(anno);
    QVERIFY(premi(&w, "Command1"));
    QCOMPARE(w.grafico->chart()->animationOptions(), QChart::NoAnimation);
    const auto *asse = qobject_cast<QValueAxis *>(w.grafico->chart()->axes(Qt::Vertical).value(0));
    QVERIFY(asse);
    QCOMPARE(asse->labelFormat(), QStringLiteral("%.0f"));
    QStringList lette;
    // Labels are rebuilt from min, max and tick count as the axis spaces its ticks, then written
    // in Italian with no decimals, as %.0f would.
    const int tacche = asse->tickCount();
    for (int i = 0; i < tacche; ++i)
        lette << QLocale(QLocale::Italian, QLocale::Italy)
                     .toString(asse->min() + i * (asse->max() - asse->min()) / (tacche - 1), 'f', 0);
    QCOMPARE(lette, etichette);
}

void TestStatistics::barre_data()
{
    QTest::addColumn<double>("vendite");
    QTest::addColumn<double>("acquisti");
    QTest::addColumn<double>("barra_vendite");
    QTest::addColumn<double>("barra_acquisti");
    // The larger of the two months gives the full 10000.
    QTest::newRow("il mese piu' alto e la meta'") << 1000.0 << 500.0 << 10000.0 << 5000.0;
    // The scale is the larger side, here the purchases.
    QTest::newRow("acquisti piu' alti") << 250.0 << 1000.0 << 2500.0 << 10000.0;
    // The scale is at least 1: sums below it draw 10000 times the sum.
    QTest::newRow("sotto l'unita'") << 0.5 << 0.25 << 5000.0 << 2500.0;
    // A negative month draws nothing, and the scale still stays at 1.
    QTest::newRow("negativo e zero") << -100.0 << 0.0 << 0.0 << 0.0;
}

void TestStatistics::barre()
{
    QFETCH(double, vendite);
    QFETCH(double, acquisti);
    QFETCH(double, barra_vendite);
    QFETCH(double, barra_acquisti);
    // Month 1, with the amount rounded half to even into the money type.
    const Mese v{1, Currency::daDouble(vendite, Arrotondamento::MetaPari)};
    const Mese a{1, Currency::daDouble(acquisti, Arrotondamento::MetaPari)};
    // The scale over both lists, as the window takes it.
    const Currency massimo = massimo_mensile({v}, {a});
    QCOMPARE(larghezza_barra(v.totale, massimo), barra_vendite);
    QCOMPARE(larghezza_barra(a.totale, massimo), barra_acquisti);
}

QTEST_MAIN(TestStatistics)
#include "test_statistics.moc"
