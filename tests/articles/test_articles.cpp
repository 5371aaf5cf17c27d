// Articles, categories, deposits, stock on hand and kits.
#include "app/finestre.h"
#include "app/modulo.h"
#include "articles/giacenza.h"
#include "tests/support/ambiente_test.h"

#include <QtTest>

class TestArticles : public QObject
{
    Q_OBJECT
private slots:
    void init() { amb = std::make_unique<AmbienteTest>(); QVERIFY(amb->pronto()); }
    void cleanup() { amb.reset(); }

    void calcola_giacenza_data();
    void calcola_giacenza();
    void magazzino_predefinito_data();
    void magazzino_predefinito();

private:
    std::unique_ptr<AmbienteTest> amb;

    qint64 nuova_tipologia(const QString &nome = QStringLiteral("VITI"));
    qint64 nuovo_articolo(const QString &codice, int mov_magazzino = 1, qint64 tipologia = 0);
    // A stored document of one direction and type with one line per quantity.
    void documento(bool uscita, int tipo, qint64 id_articolo, const QList<double> &quantita);
};

qint64 TestArticles::nuova_tipologia(const QString &nome)
{
    return amb->sql(QStringLiteral("insert into tipologie (nome, descrizione_tipologia, priorita, listino) "
                                   "values (?, 'descr', 1, 1)"),
                    {nome});
}

qint64 TestArticles::nuovo_articolo(const QString &codice, int mov_magazzino, qint64 tipologia)
{
    if (tipologia == 0)
        tipologia = nuova_tipologia();
    return amb->sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello, descrizione, prezzo_listino, "
                                   "prezzo_vendita, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3, tipologia, "
                                   "stato, unita_misura, mov_magazzino, aliquota_articolo) "
                                   "values (?, 'ACME', 'M1', 'DESCR', 10, 20, 21, 22, 23, ?, 1, 'PZ', ?, 22)"),
                    {codice, tipologia, mov_magazzino});
}

void TestArticles::documento(bool uscita, int tipo, qint64 id_articolo, const QList<double> &quantita)
{
    static int progressivo = 0;
    const QString chiave = QStringLiteral("DOC%1").arg(++progressivo);
    const QString tabella = uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
    amb->sql(QStringLiteral("insert into %1 (id_fattura, numero, data, tipologia_fattura) values (?, 1, '2015-03-01', ?)")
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
    QTest::newRow("nessuna riga") << QString() << 1 << qint64(0);
    QTest::newRow("venduto 5 comprato 12") << "U1 5; E7 12" << 1 << qint64(7);
    QTest::newRow("più righe e documenti") << "U1 2 3; U2 1; E7 4 4; E3 2" << 1 << qint64(4);
    QTest::newRow("tipi senza magazzino non contano") << "U5 4; E8 3; E9 50; E7 10" << 1 << qint64(10);
    QTest::newRow("articolo non movimentato") << "U1 5; E7 12" << 0 << qint64(0);
    QTest::newRow("parziali uguali contano entrambi") << "U1 -3; E7 3" << 1 << qint64(6);
    QTest::newRow("nota di credito col magazzino sottrae") << "E7 10; U20 2" << 1 << qint64(8);
    QTest::newRow("solo uscite") << "U1 4" << 1 << qint64(-4);
    QTest::newRow("frazione tagliata") << "E7 2.5" << 1 << qint64(2);
    QTest::newRow("frazione negativa tagliata verso zero") << "U1 2.5" << 1 << qint64(-2);
    QTest::newRow("somma di decimali intera") << "E7 3.3; U1 1.3" << 1 << qint64(2);
}

void TestArticles::calcola_giacenza()
{
    QFETCH(QString, documenti);
    QFETCH(int, mov_magazzino);
    QFETCH(qint64, atteso);
    amb->sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, uscita, segno, magazzino) "
                            "values (20, 'Nota di reso', 1, -1, 1)"));
    const qint64 id = nuovo_articolo(QStringLiteral("A1"), mov_magazzino);
    const qint64 altro = nuovo_articolo(QStringLiteral("A2"), 1);
    for (const QString &doc : documenti.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList parti = doc.trimmed().split(QLatin1Char(' '));
        const QString testa = parti.takeFirst();
        QList<double> quantita;
        for (const QString &p : parti)
            quantita << p.toDouble();
        documento(testa.startsWith(QLatin1Char('U')), testa.mid(1).toInt(), id, quantita);
    }
    // Neither another article's lines nor lines still in an edit buffer count.
    documento(false, 7, altro, {100});
    amb->sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita) values ('APERTO', ?, 1000)"), {id});
    QCOMPARE(::calcola_giacenza(id), atteso);
}

void TestArticles::magazzino_predefinito_data()
{
    // Priorities of the deposits in insertion order ("-" for none); the index of the default.
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<int>("atteso");
    QTest::newRow("nessun deposito") << QString() << -1;
    QTest::newRow("il più alto") << "50 100 10" << 1;
    QTest::newRow("pari: il più vecchio") << "100 50 100" << 0;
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
        const QVariant valore = p == QLatin1String("-") ? QVariant() : QVariant(QString(p).replace(',', '.').toDouble());
        ids << amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values (?, ?)"),
                        {QStringLiteral("DEP%1").arg(++n), valore});
    }
    const MagazzinoPredefinito m = ::magazzino_predefinito();
    if (atteso < 0) {
        QCOMPARE(m.id, qint64(0));
        QCOMPARE(m.nome, QStringLiteral("Non Presente"));
    } else {
        QCOMPARE(m.id, ids.at(atteso));
        QCOMPARE(m.nome, QStringLiteral("DEP%1").arg(atteso + 1));
    }
}

QTEST_MAIN(TestArticles)
#include "test_articles.moc"
