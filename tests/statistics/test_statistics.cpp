// Statistics by category, their prints, the ranking.
#include "app/modulo.h"
#include "reports/report.h"
#include "statistics/Statistiche_ordinato.h"
#include "statistics/classifica.h"
#include "statistics/classifiche.h"
#include "statistics/statistiche_tipologie.h"
#include "statistics/statistiche_vendite.h"
#include "tests/statistics/fixture_statistics.h"
#include "tests/support/ambiente_test.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace statistics;

namespace {

// A category list as "NAME:quantity:amount|...", read back from its fixed-width rows.
QString righe(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        const QString t = lista->item(i)->text();
        r << t.left(30).trimmed() + QLatin1Char(':') + t.mid(32, 10).trimmed() + QLatin1Char(':') +
                 t.mid(t.indexOf(QStringLiteral("€ ")) + 2);
    }
    return r.join(QLatin1Char('|'));
}

QStringList testi(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

QStringList testi(const QComboBox *combo)
{
    QStringList r;
    for (int i = 0; i < combo->count(); ++i)
        r << combo->itemText(i);
    return r;
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        dati_statistiche(*amb);
    }
    void cleanup() { amb.reset(); }

    void tipologie_data();
    void tipologie();
    void ordinato_data();
    void ordinato();
    void righe_e_combo();
    void imposta_data();
    void imposta();
    void stampe_data();
    void stampe();
    void analisi_per_cliente();
    void classifica_clienti_fornitori();
    void riga_classifica_data();
    void riga_classifica();

private:
    std::unique_ptr<AmbienteTest> amb;
};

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
    QTest::newRow("anno 2015") << 1 << qint64(-1) << QStringLiteral("01/01/2015") << QStringLiteral("31/12/2015")
                               << QStringLiteral("BULLONI:1:90,00|VITI:1:95,00|VITI:4:80,00") << acquisti_tutti
                               << QStringLiteral("€ 265,00|€ 90,00|€ 175,00");
    QTest::newRow("primo trimestre, estremi compresi")
        << 1 << qint64(-1) << QStringLiteral("1/1/15") << QStringLiteral("31/03/2015")
        << QStringLiteral("BULLONI:1:90,00|VITI:3:60,00") << QStringLiteral("BULLONI:4:60,00|VITI:10:50,00")
        << QStringLiteral("€ 150,00|€ 110,00|€ 40,00");
    QTest::newRow("solo dal") << 1 << qint64(-1) << QStringLiteral("01/04/2015") << QString()
                              << QStringLiteral("VITI:1:95,00|VITI:1:20,00") << QStringLiteral("BULLONI:1:-20,00")
                              << QStringLiteral("€ 115,00|€ -20,00|€ 135,00");
    QTest::newRow("solo al") << 1 << qint64(-1) << QString() << QStringLiteral("31/12/2014")
                             << QStringLiteral("BULLONI:1:1.000,00") << QString()
                             << QStringLiteral("€ 1.000,00|€ 0,00|€ 1.000,00");
    QTest::newRow("date non valide: nessun limite")
        << 1 << qint64(-1) << QStringLiteral("31/02/2015") << QStringLiteral("domani")
        << QStringLiteral("BULLONI:2:1.090,00|VITI:1:95,00|VITI:4:80,00") << acquisti_tutti
        << QStringLiteral("€ 1.265,00|€ 90,00|€ 1.175,00");
    QTest::newRow("un cliente") << 1 << qint64(1) << QString() << QString()
                                << QStringLiteral("BULLONI:1:90,00|VITI:4:80,00") << QString()
                                << QStringLiteral("€ 170,00|€ 0,00|€ 170,00");
    QTest::newRow("un fornitore") << 1 << qint64(3) << QString() << QString() << QString() << acquisti_tutti
                                  << QStringLiteral("€ 0,00|€ 90,00|€ -90,00");
    // The order-class return carries sign -1 here.
    QTest::newRow("ordini") << 2 << qint64(-1) << QString() << QString()
                            << QStringLiteral("BULLONI:4:20,00|VITI:1:10,00|VITI:1:5,00")
                            << QStringLiteral("VITI:2:14,00") << QStringLiteral("€ 35,00|€ 14,00|€ 21,00");
    QTest::newRow("classe senza documenti") << 0 << qint64(-1) << QString() << QString() << QString() << QString()
                                            << QStringLiteral("€ 0,00|€ 0,00|€ 0,00");
}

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
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestStatistics::ordinato_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("vendite");
    QTest::addColumn<QString>("acquisti");
    QTest::addColumn<QString>("totali");
    // Orders only, no sign (the return counts as ordered) and one row per category name.
    QTest::newRow("tutto") << qint64(-1) << QString() << QStringLiteral("BULLONI:4:40,00|VITI:2:15,00")
                           << QStringLiteral("VITI:2:14,00") << QStringLiteral("€ 55,00|€ 14,00");
    QTest::newRow("un cliente") << qint64(2) << QString() << QStringLiteral("BULLONI:4:40,00|VITI:2:15,00") << QString()
                                << QStringLiteral("€ 55,00|€ 0,00");
    QTest::newRow("una banca") << qint64(4) << QString() << QString() << QString() << QStringLiteral("€ 0,00|€ 0,00");
    QTest::newRow("dal") << qint64(-1) << QStringLiteral("02/03/2015") << QStringLiteral("BULLONI:1:10,00") << QString()
                         << QStringLiteral("€ 10,00|€ 0,00");
}

void TestStatistics::ordinato()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, dal);
    QFETCH(QString, vendite);
    QFETCH(QString, acquisti);
    QFETCH(QString, totali);
    Statistiche_ordinato w;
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
        QCOMPARE(w.List1->item(0)->data(Qt::UserRole).toLongLong(), -1);
        w.List1->setCurrentRow(0);
        QVERIFY(anteprime_registrate().isEmpty());
    }
}

void TestStatistics::righe_e_combo()
{
    statistiche_vendite w;
    // A list row: name (30), two blanks, quantity (10), four blanks, the euro amount; item data
    // the category.
    QCOMPARE(w.List1->item(2)->text(), QStringLiteral("VITI                            4             € 80,00"));
    QCOMPARE(w.List1->item(2)->data(Qt::UserRole).toLongLong(), 10);
    QCOMPARE(w.List1->item(1)->data(Qt::UserRole).toLongLong(), 12);

    // The classes in a fixed order, each with its types' names; nothing is chosen at load.
    QCOMPARE(testi(w.Combo5),
             QStringList({QStringLiteral("0-DDT - Bolla di consegna-DDT fornitore-"),
                          QStringLiteral("1-Fattura-Nota di credito-Fattura professionista-Fattura acquisto-"
                                         "Nota di credito fornitore-"),
                          QStringLiteral("2-Ordine cliente-Reso ordine cliente-Ordine a fornitore-")}));
    QCOMPARE(w.Combo5->itemData(2).toInt(), 2);
    for (QComboBox *c : {w.Combo5, w.Combo1, w.Combo2}) {
        QCOMPARE(c->currentIndex(), -1);
        QCOMPARE(c->currentText(), QString());
    }
    QCOMPARE(w.classe_filtro(), 1);

    // Customers and suppliers with a town: neither the bank nor the party without a town.
    QCOMPARE(w.Combo1->count(), 4);
    QCOMPARE(w.Combo1->itemText(0), QStringLiteral("SU TUTTI I CLIENTI/FORNITORI"));
    QCOMPARE(w.Combo1->itemData(0).toLongLong(), -1);
    QVERIFY(seleziona_combo(w.Combo1, 3));
    QCOMPARE(w.cliente_filtro(), 3);
    QVERIFY(seleziona_combo(w.Combo1, -1));
    QCOMPARE(w.cliente_filtro(), -1);

    // Articles upper-cased, by category name, the category both second and last.
    QCOMPARE(w.Combo2->count(), 4);
    QCOMPARE(w.Combo2->itemText(0), QStringLiteral("SU TUTTI articoli"));
    QCOMPARE(w.Combo2->itemText(1),
             QStringLiteral("101   BULLONI         B1              BOSCH                          BULLONE M8        "
                            "             BULLONI        "));
    QVERIFY(seleziona_combo(w.Combo2, 102));
    QCOMPARE(w.articolo_filtro(), 102);

    QCOMPARE(w.Combo4->count(), 4);
    QCOMPARE(w.Combo3->count(), 50);
    QCOMPARE(w.Combo3->itemText(49), QStringLiteral("2050"));
}

void TestStatistics::imposta_data()
{
    QTest::addColumn<QString>("trimestre");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<QString>("messaggio");
    const QString prima = QStringLiteral("prima");
    QTest::newRow("quarto trimestre") << QStringLiteral("4") << QStringLiteral("2015") << QStringLiteral("01/10/2015")
                                      << QStringLiteral("31/12/2015") << QString();
    QTest::newRow("secondo, anno digitato")
        << QStringLiteral("2") << QStringLiteral(" 1999 ") << QStringLiteral("01/04/1999")
        << QStringLiteral("30/06/1999") << QString();
    QTest::newRow("trimestre 5") << QStringLiteral("5") << QStringLiteral("2015") << prima << prima << QString();
    QTest::newRow("nessun trimestre") << QString() << QStringLiteral("2015") << prima << prima << QString();
    QTest::newRow("nessun anno") << QStringLiteral("1") << QString() << prima << prima
                                 << QStringLiteral("Errore: Selezionare un anno di riferimento.");
    QTest::newRow("anno errato") << QStringLiteral("1") << QStringLiteral("20x5") << prima << prima
                                 << QStringLiteral("Errore: Selezionare un anno di riferimento.");
}

void TestStatistics::imposta()
{
    QFETCH(QString, trimestre);
    QFETCH(QString, anno);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QString, messaggio);
    statistiche_vendite w;
    w.Text2->setText(QStringLiteral("prima"));
    w.Text3->setText(QStringLiteral("prima"));
    const QStringList prima = testi(w.List1);
    w.Combo4->setEditText(trimestre);
    w.Combo3->setEditText(anno);
    QVERIFY(premi(&w, "Command9"));
    QCOMPARE(w.Text2->text(), dal);
    QCOMPARE(w.Text3->text(), al);
    QCOMPARE(amb->messaggi.ultimo(), messaggio);
    // The lists change only at the next "Lista".
    QCOMPARE(testi(w.List1), prima);
}

void TestStatistics::stampe_data()
{
    QTest::addColumn<qint64>("cliente");
    QTest::addColumn<QString>("azione"); // a button, or List1 / List2 for a click on their first row
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("titolo");
    QTest::addColumn<QString>("totale"); // the grand-total row of the laid-out text
    const QString periodo = QStringLiteral(" Fatturato Totale  Dal  '01/01/2015' al 31/03/2015");
    const QString giorni = QStringLiteral(" Giorni Esaminati : 89");
    const QString vendite = QStringLiteral("Totale |  |  |  |  |  | 4 |  |  |  | 150,00");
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
    QTest::newRow("una tipologia acquistata")
        << qint64(-1) << QStringLiteral("List2") << QStringLiteral("analisi_acquisti_per_tipologia.rpt")
        << periodo + giorni << QStringLiteral("Totale |  |  |  |  |  | 4 |  |  | 60,00");
    QTest::newRow("documenti di vendita")
        << qint64(-1) << QStringLiteral("Command4") << QStringLiteral("report_fatture.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 150,00 | 33,00 | 183,00 |  | ");
    QTest::newRow("documenti di acquisto")
        << qint64(-1) << QStringLiteral("Command5") << QStringLiteral("report_fatture_entrata.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 110,00 | 24,20 | 134,20 |  | ");
    QTest::newRow("vendite di un cliente")
        << qint64(2) << QStringLiteral("Command6") << QStringLiteral("analisi_vendite_per_cliente.rpt")
        << periodo + giorni << QStringLiteral("Nessun dato da stampare");
    QTest::newRow("registro di un cliente")
        << qint64(1) << QStringLiteral("Command4") << QStringLiteral("report_fatture.rpt") << QString()
        << QStringLiteral("Totale |  |  |  | 150,00 | 33,00 | 183,00 |  | ");
    // The article print ignores the party and keeps the title an earlier analysis left.
    QTest::newRow("analisi prodotto") << qint64(3) << QStringLiteral("Command8")
                                      << QStringLiteral("singolo_prodotto.rpt") << periodo + giorni
                                      << QStringLiteral("Totale |  |  |  |  | 4 |  |  | 230,00");
}

void TestStatistics::stampe()
{
    QFETCH(qint64, cliente);
    QFETCH(QString, azione);
    QFETCH(QString, file);
    QFETCH(QString, titolo);
    QFETCH(QString, totale);
    statistiche_vendite w;
    if (cliente != -1)
        QVERIFY(seleziona_combo(w.Combo1, cliente));
    w.Text2->setText(QStringLiteral("01/01/2015"));
    w.Text3->setText(QStringLiteral("31/03/2015"));
    QVERIFY(premi(&w, "Command1"));
    // A print with a title before, so that the register's reset shows.
    QVERIFY(premi(&w, "Command6"));
    if (azione.startsWith(QLatin1String("List")))
        controllo<QListWidget>(&w, qPrintable(azione))->setCurrentRow(0);
    else
        QVERIFY(premi(&w, qPrintable(azione)));
    QCOMPARE(anteprime_registrate().size(), 2);
    const AnteprimaRegistrata &a = anteprime_registrate().last();
    QCOMPARE(a.file, file);
    QCOMPARE(a.titolo, titolo);
    QVERIFY2(a.testo.split(QLatin1Char('\n')).contains(totale), qPrintable(a.testo));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestStatistics::analisi_per_cliente()
{
    statistiche_vendite w;
    w.Text2->setText(QStringLiteral("01/01/2015"));
    w.Text3->setText(QStringLiteral("31/05/2015"));
    w.spampa_vendite_per_cliente();
    QCOMPARE(anteprime_registrate().size(), 1);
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
    const auto destra = [](const QStringList &l) {
        QStringList r;
        for (const QString &t : l)
            r << t.trimmed();
        return r;
    };
    classifica w;
    // A customer under each name its documents carry; orders never count.
    QCOMPARE(destra(testi(w.List1)),
             QStringList({QStringLiteral("1.095,00        BIANCHI SPA"), QStringLiteral("150,00          ROSSI SRL"),
                          QStringLiteral("20,00           ROSSI S.R.L.")}));
    // A supplier under the register's current name, once.
    QCOMPARE(destra(testi(w.List2)), QStringList({QStringLiteral("90,00           VERDI FORNITURE SRL")}));

    amb->sql(QStringLiteral("delete from tipologie_documenti where mov_cassa = 1"));
    classifica vuota;
    QCOMPARE(vuota.List1->count(), 0);
    QCOMPARE(vuota.List2->count(), 0);
}

void TestStatistics::riga_classifica_data()
{
    QTest::addColumn<double>("totale");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("riga");
    QTest::newRow("migliaia") << 1200000.0 << QStringLiteral("Rossi srl")
                              << QStringLiteral("1.200.000,00    ROSSI SRL                     ");
    QTest::newRow("negativo") << -1234.5 << QStringLiteral("x")
                              << QStringLiteral("-1.234,50       X                             ");
    QTest::newRow("tagliati") << 123456789012.0 << QStringLiteral("Una ragione sociale molto lunga srl")
                              << QStringLiteral("123.456.789.012 UNA RAGIONE SOCIALE MOLTO LUNG");
}

void TestStatistics::riga_classifica()
{
    QFETCH(double, totale);
    QFETCH(QString, nome);
    QFETCH(QString, riga);
    QCOMPARE(statistics::riga_classifica({totale, nome}), riga);
}

QTEST_MAIN(TestStatistics)
#include "test_statistics.moc"
