// Ledger cards of customers and suppliers, debts and credits with the VAT due.
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/modello_documenti.h"
#include "payments/Statistiche1.h"
#include "payments/debiti_crediti.h"
#include "payments/mastrini.h"
#include "payments/righe_mastrini.h"
#include "reports/report.h"
#include "statistics/Stampe.h"
#include "tests/support/altra_copia.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/righe_lente.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

using namespace payments;

namespace {

qint64 decimillesimi(double euro)
{
    return qRound64(euro * 10000.0);
}

// Documents, payments and parties written straight into the tables, as the editors and the
// payment windows store them (money in ten-thousandths, ISO dates).
struct Archivio
{
    AmbienteTest &amb;

    qint64 parte(const QString &nome, int tipo_cf)
    {
        prova::Cliente c;
        c.ragione_sociale = nome;
        c.tipo_cf = tipo_cf;
        c.citta = amb.valore(QStringLiteral("select min(id_comune) from comuni")).toLongLong();
        return prova::cliente(c);
    }
    // An outgoing document; its total is taxable + VAT.
    qint64 uscita(int tipo, qint64 cliente, const QString &data, int numero, double imponibile, double iva,
                  bool art17 = false)
    {
        return amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, "
                                      "cliente, totale_imponibile, iva, totale_fattura, art17) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("U%1-%2-%3").arg(tipo).arg(numero).arg(data), numero, data, tipo, cliente,
                        decimillesimi(imponibile), decimillesimi(iva), decimillesimi(imponibile + iva), art17 ? 1 : 0});
    }
    qint64 entrata(int tipo, qint64 cliente, const QString &data, int numero, double imponibile, double iva)
    {
        return amb.sql(QStringLiteral("insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura, "
                                      "cliente, totale_imponibile, iva, totale_fattura) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {QStringLiteral("E%1-%2-%3").arg(tipo).arg(numero).arg(data), numero, data, tipo, cliente,
                        decimillesimi(imponibile), decimillesimi(iva), decimillesimi(imponibile + iva)});
    }
    // A payment on a document: `tabella` is pagamenti (outgoing) or pagamenti_entrata (incoming).
    void paga(const char *tabella, qint64 id_numero, double importo, const QString &data,
              const QString &modalita = QStringLiteral("CONTANTI"))
    {
        amb.sql(QStringLiteral("insert into %1 (id_numero_fattura_pagata, importo_pagato, data_pagamento, "
                               "modalita_pagamento) values (?, ?, ?, ?)")
                    .arg(QLatin1String(tabella)),
                {id_numero, decimillesimi(importo), data, modalita});
    }
    void versa_iva(double importo)
    {
        amb.sql(QStringLiteral("insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) values "
                               "('2015-01-16', ?)"),
                {decimillesimi(importo)});
    }
};

// Document types shipped with the database.
constexpr int FATTURA = 1, DDT = 2, DDT_FORNITORE = 3, NOTA_CREDITO = 4, ORDINE = 5, FATTURA_ACQUISTO = 7,
              ORDINE_FORNITORE = 9;

// The session's card rows of a window as "date|description|VAT|debit|credit|balance", all parties.
QStringList righe_mastro(Direzione d)
{
    QStringList r;
    dati::Istruzione q =
        esegui(QStringLiteral("select data_scrittura, tipologia_operazione, iva_scrittura, dare, avere, "
                              "saldo from v_mastro_ex where id_sessione = ? and finestra = ? "
                              "order by data_scrittura, id_scrittura"),
               {id_sessione_corrente, finestra_mastro(d)});
    // The view gives money as stored, in ten-thousandths.
    const auto importo = [&q](int i) { return numero_testo(app::importo_db(q.value(i))); };
    while (q.next())
        r << QStringList{q.value(0).toString(), q.value(1).toString(), importo(2), importo(3), importo(4), importo(5)}
                 .join(QLatin1Char('|'));
    return r;
}

QStringList righe_lista(ModelloDocumenti *m)
{
    m->carica_tutto();
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->testo_riga(i);
    return r;
}

QString testo_di(QWidget *w, const char *nome)
{
    auto *t = controllo<QLineEdit>(w, nome);
    return t ? t->text() : QStringLiteral("<manca>");
}

QStringList righe_di(QWidget *w, const char *nome)
{
    QStringList r;
    if (auto *l = controllo<QListWidget>(w, nome))
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text();
    return r;
}

// Years of a customer's invoices in small: on each of `giorni` days two invoices, the first half
// paid on the day; and each card row written made slow, so that writing every customer's card
// takes seconds, as ten years of a busy firm's do.
void schede_lente(AmbienteTest &amb, qint64 cliente, int giorni)
{
    amb.sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1)"
                           " INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, cliente,"
                           " totale_imponibile, iva, totale_fattura)"
                           " SELECT k || i, 2 * i + (k = 'B'), date('2015-01-01', '+' || i || ' days'), ?, ?,"
                           " 10000 * (i % 9 + 1), 2200 * (i % 9 + 1), 12200 * (i % 9 + 1)"
                           " FROM n, (SELECT 'A' AS k UNION ALL SELECT 'B')"),
            {giorni, FATTURA, cliente});
    amb.sql(QStringLiteral("INSERT INTO pagamenti (id_numero_fattura_pagata, importo_pagato, data_pagamento,"
                           " modalita_pagamento) SELECT id_numero, totale_fattura / 2, data, 'CONTANTI'"
                           " FROM fatture_uscita WHERE id_fattura LIKE 'A%'"));
    amb.sql(trigger_lento(QStringLiteral("mastro_ex"), QStringLiteral("id_scrittura")));
}

// The customers' card as written, in its order: day, debit, credit, balance of each row.
QString scheda_scritta()
{
    return valore_singolo(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT data_scrittura || '|' || dare"
                                         " || '|' || avere || '|' || saldo AS r FROM mastro_ex WHERE id_sessione = ?"
                                         " AND finestra = ? ORDER BY id_scrittura)"),
                          {id_sessione_corrente, finestra_mastro(Direzione::Clienti)})
        .toString();
}

// The same straight from the invoices and payments of the period: documents before payments on
// a day, each in record order, the balance running from the period's first row.
QString scheda_attesa(const QString &dal, const QString &al)
{
    return valore_singolo(
               QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT data || '|' || dare || '|' || avere || '|'"
                              " || sum(dare - avere) OVER (ORDER BY data, gruppo, ordine ROWS UNBOUNDED PRECEDING) AS r"
                              " FROM (SELECT f.data AS data, 0 AS gruppo, f.id_numero AS ordine, 0 AS dare,"
                              " f.totale_fattura AS avere FROM fatture_uscita f WHERE f.tipologia_fattura = ?"
                              " AND f.data BETWEEN ? AND ? UNION ALL SELECT p.data_pagamento, 1, p.id_pagamento,"
                              " p.importo_pagato, 0 FROM pagamenti p JOIN fatture_uscita f"
                              " ON f.id_numero = p.id_numero_fattura_pagata WHERE f.tipologia_fattura = ?"
                              " AND p.data_pagamento BETWEEN ? AND ?) ORDER BY data, gruppo, ordine)"),
               {FATTURA, dal, al, FATTURA, dal, al})
        .toString();
}

} // namespace

class TestMastrini : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void scheda_filtri_data();
    void scheda_filtri();
    void scheda_cliente_nuovo_utente();
    void schede_e_stampe_separate();
    void chiusura_durante_la_ricostruzione();
    void scheda_di_molti_anni_data();
    void scheda_di_molti_anni();
    void ricerca_clienti();
    void iva_dovuta_data();
    void iva_dovuta();
    void iva_da_pagare_data();
    void iva_da_pagare();
    void iva_dovuta_nelle_due_finestre_data();
    void iva_dovuta_nelle_due_finestre();
    void debiti_e_crediti();
    void errori_segnalati();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestMastrini::scheda_filtri_data()
{
    QTest::addColumn<int>("classe");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<bool>("solo_alfa");
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("totali"); // debit / credit / balance

    // Same day: documents before payments. The split-payment invoice shows no VAT on its own row,
    // but its payment row carries the document's VAT. The invoice of a party missing from the
    // register counts in the balance and totals.
    const QStringList fatture{
        QStringLiteral("2015-02-01|Fattura n.1|22|0|122|-122"),
        QStringLiteral("2015-02-01|Fattura n.2|0|0|244|-366"),
        QStringLiteral("2015-02-01|Fattura 1 Effettuato BONIFICO|22|100|0|-266"),
        QStringLiteral("2015-03-15|Fattura 2 Effettuato CONTANTI|44|244|0|-22"),
        QStringLiteral("2015-04-01|Fattura n.3|0|0|10|-32"),
    };
    QTest::newRow("classe 0 all'apertura")
        << 0 << QString() << QString() << false
        << QStringList{QStringLiteral("2015-01-10|DDT - Bolla di consegna n.1|2,2|0|12,2|-12,2"),
                       QStringLiteral("2015-01-20|DDT - Bolla di consegna 1 Effettuato CONTANTI|2,2|12,2|0|0")}
        << QStringLiteral("12,2 / 12,2 / 0");
    QTest::newRow("fatture, tutto") << 1 << QString() << QString() << false << fatture
                                    << QStringLiteral("344 / 376 / -32");
    // A date that is not a real day adds no bound; a two-digit year is a date.
    QTest::newRow("data non valida ignorata") << 1 << QStringLiteral("1/2/15") << QStringLiteral("31/02/2015") << false
                                              << fatture << QStringLiteral("344 / 376 / -32");
    // No carried-forward balance: the period's first row starts from its own amount.
    QTest::newRow("periodo dal") << 1 << QStringLiteral("01/03/2015") << QString() << false
                                 << QStringList{QStringLiteral("2015-03-15|Fattura 2 Effettuato CONTANTI|44|244|0|244"),
                                                QStringLiteral("2015-04-01|Fattura n.3|0|0|10|234")}
                                 << QStringLiteral("244 / 10 / 234");
    QTest::newRow("periodo al") << 1 << QString() << QStringLiteral("01/02/2015") << false << fatture.mid(0, 3)
                                << QStringLiteral("100 / 366 / -266");
    QTest::newRow("un cliente") << 1 << QString() << QString() << true
                                << QStringList{QStringLiteral("2015-02-01|Fattura n.1|22|0|122|-122"),
                                               QStringLiteral("2015-02-01|Fattura 1 Effettuato BONIFICO|22|100|0|-22")}
                                << QStringLiteral("100 / 122 / -22");
    QTest::newRow("ordini") << 2 << QString() << QString() << false
                            << QStringList{QStringLiteral("2015-03-01|Ordine cliente n.1|11|0|61|-61"),
                                           QStringLiteral("2015-03-02|Ordine cliente 1 Effettuato CONTANTI|11|61|0|0")}
                            << QStringLiteral("61 / 61 / 0");
}

void TestMastrini::scheda_filtri()
{
    QFETCH(int, classe);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(bool, solo_alfa);
    QFETCH(QStringList, righe);
    QFETCH(QString, totali);

    Archivio a{*amb};
    const qint64 alfa = a.parte(QStringLiteral("ALFA SRL"), 1);
    const qint64 beta = a.parte(QStringLiteral("BETA SNC"), 1);
    // On 1 February the payment's record number is below both invoices': only the rule
    // "documents first" puts it after them, not the numbers.
    const qint64 d4 = a.uscita(DDT, alfa, QStringLiteral("2015-01-10"), 1, 10, 2.2);
    const qint64 d3 = a.uscita(ORDINE, alfa, QStringLiteral("2015-03-01"), 1, 50, 11);
    const qint64 d1 = a.uscita(FATTURA, alfa, QStringLiteral("2015-02-01"), 1, 100, 22);
    const qint64 d2 = a.uscita(FATTURA, beta, QStringLiteral("2015-02-01"), 2, 200, 44, true);
    a.uscita(FATTURA, 9999, QStringLiteral("2015-04-01"), 3, 10, 0);
    a.paga("pagamenti", d1, 100, QStringLiteral("2015-02-01"), QStringLiteral("BONIFICO"));
    a.paga("pagamenti", d2, 244, QStringLiteral("2015-03-15"));
    a.paga("pagamenti", d3, 61, QStringLiteral("2015-03-02"));
    a.paga("pagamenti", d4, 12.2, QStringLiteral("2015-01-20"));

    const dati::Esito caricato = carica_mastro(Direzione::Clienti, {classe, dal, al, solo_alfa ? alfa : -1});
    QVERIFY2(caricato, qPrintable(caricato.errore));
    QCOMPARE(righe_mastro(Direzione::Clienti), righe);
    const TotaliMastro t = totali_mastro(Direzione::Clienti);
    QCOMPARE(numero_testo(t.dare) + QStringLiteral(" / ") + numero_testo(t.avere) + QStringLiteral(" / ") +
                 numero_testo(t.saldo()),
             totali);
    // The list shows only the rows whose party is in the register.
    const qsizetype senza_parte = righe.filter(QStringLiteral("Fattura n.3")).size();
    const auto righe_lista = [] {
        const app::QuerySql q = query_lista_mastro(Direzione::Clienti);
        return valore_singolo(QStringLiteral("select count(*) from (") + q.sql + QLatin1Char(')'), q.valori)
            .toLongLong();
    };
    QCOMPARE(righe_lista(), righe.size() - senza_parte);
    QVERIFY(!pulisci_mastro(Direzione::Clienti)); // the card's own rows stand
    QCOMPARE(righe_mastro(Direzione::Clienti), righe);

    // A second rebuild replaces the rows; it does not add to them, neither in what the window
    // reads before the earlier rows are cleared, nor in the table after.
    QVERIFY(carica_mastro(Direzione::Clienti, {classe, dal, al, solo_alfa ? alfa : -1}));
    QCOMPARE(righe_lista(), righe.size() - senza_parte);
    const TotaliMastro ancora = totali_mastro(Direzione::Clienti);
    QCOMPARE(ancora.righe, t.righe);
    QCOMPARE(ancora.saldo(), t.saldo());
    QVERIFY(!pulisci_mastro(Direzione::Clienti)); // the card's own rows stand
    QCOMPARE(righe_mastro(Direzione::Clienti), righe);
}

// Two invoices and a payment of a new customer, through the window as a user goes.
void TestMastrini::scheda_cliente_nuovo_utente()
{
    Archivio a{*amb};
    const qint64 rossi = a.parte(QStringLiteral("ROSSI SRL"), 1);
    a.parte(QStringLiteral("VERDI SPA"), 1);
    const qint64 f1 = a.uscita(FATTURA, rossi, QStringLiteral("2015-02-01"), 1, 820, 180);
    a.uscita(FATTURA, rossi, QStringLiteral("2015-02-10"), 2, 410, 90);
    a.paga("pagamenti", f1, 1000, QStringLiteral("2015-02-15"), QStringLiteral("BONIFICO"));

    Mastrini_clienti w;
    attendi_calcoli();
    QCOMPARE(w.windowTitle(), QStringLiteral("Mastrin"));
    // Opened before a class is chosen: the neither-class card, empty here.
    QCOMPARE(w.modello()->rowCount(), 0);
    QCOMPARE(testo_di(&w, "Text3"), QString());
    QCOMPARE(testo_di(&w, "Text4"), QString());
    QCOMPARE(testo_di(&w, "Text5"), QStringLiteral("0"));

    // Choosing the class rebuilds nothing until VISUALIZZA.
    QVERIFY(seleziona_combo(controllo<QComboBox>(&w, "Combo2"), 1));
    QCOMPARE(w.modello()->rowCount(), 0);
    QVERIFY(premi(&w, "Command1"));
    // The card row's fields and widths: date 10, party 25, description 25, then six amounts of 13;
    // the VAT field runs straight into the shipping field.
    const auto riga = [](const QStringList &campi) {
        const int larghezza[] = {10, 25, 25, 13, 13, 13, 13, 13, 13};
        const char *dopo[] = {" ", " ", " ", " ", "", " ", " ", " ", ""};
        QString r;
        for (int i = 0; i < 9; ++i)
            r += campi.at(i).leftJustified(larghezza[i], QLatin1Char(' '), true) + QLatin1String(dopo[i]);
        return r;
    };
    QCOMPARE(
        righe_lista(w.modello()),
        (QStringList{
            riga({"01/02/2015", "ROSSI SRL", "Fattura n.1", "820", "180", "0", "0", "1000", "-1000"}),
            riga({"10/02/2015", "ROSSI SRL", "Fattura n.2", "410", "90", "0", "0", "500", "-1500"}),
            riga({"15/02/2015", "ROSSI SRL", "Fattura 1 Effettuato BONIFICO", "820", "180", "0", "1000", "0", "-500"}),
        }));
    QCOMPARE(testo_di(&w, "Text3"), QStringLiteral("1000"));
    QCOMPARE(testo_di(&w, "Text4"), QStringLiteral("1500"));
    QCOMPARE(testo_di(&w, "Text5"), QStringLiteral("-500"));

    // Choosing the party rebuilds at once; the first row is every party again.
    auto *List2 = controllo<QListWidget>(&w, "List2");
    QCOMPARE(List2->item(0)->text(), QStringLiteral("SU TUTTI I CLIENTI/FORNITORI"));
    QCOMPARE(List2->count(), 3);
    seleziona_riga(List2, 1);
    attendi_calcoli();
    QCOMPARE(w.cliente_filtro(), rossi);
    QCOMPARE(w.modello()->rowCount(), 3);

    controllo<QLineEdit>(&w, "Text1")->setText(QStringLiteral("01/02/2015"));
    controllo<QLineEdit>(&w, "TEXT2")->setText(QStringLiteral("28/02/2015"));
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &p = anteprime_registrate().last();
    QCOMPARE(p.file, QStringLiteral("MASTRO_FORNITORI.rpt"));
    QCOMPARE(p.titolo, QStringLiteral("Mastro  relativo al Cliente ROSSI SRL dal 01/02/2015 fino al 28/02/2015\r\n"));
    QVERIFY2(p.testo.contains(QStringLiteral("01/02/2015 | ROSSI SRL | Fattura n.1 | 820,00 | 180,00 | 0,00 | 0,00 | "
                                             "1000,00 | -1000,00")),
             qPrintable(p.testo));
    QVERIFY2(p.testo.contains(QStringLiteral("15/02/2015 | ROSSI SRL | Fattura 1 Effettuato BONIFICO | 820,00 | "
                                             "180,00 | 0,00 | 1000,00 | 0,00 | -500,00")),
             qPrintable(p.testo));
    QVERIFY2(p.testo.contains(QStringLiteral("1000,00 | 1500,00")), qPrintable(p.testo));
}

// The two card windows share the session, but each rebuilds and prints only its own card.
void TestMastrini::schede_e_stampe_separate()
{
    Archivio a{*amb};
    const qint64 rossi = a.parte(QStringLiteral("ROSSI SRL"), 1);
    const qint64 neri = a.parte(QStringLiteral("NERI FORNITURE"), 2);
    a.uscita(FATTURA, rossi, QStringLiteral("2015-02-01"), 1, 100, 22);
    const qint64 acquisto = a.entrata(FATTURA_ACQUISTO, neri, QStringLiteral("2015-02-03"), 7, 250, 50);
    // Paid in excess: the supplier's balance goes below zero.
    a.paga("pagamenti_entrata", acquisto, 350, QStringLiteral("2015-02-10"), QStringLiteral("BONIFICO"));

    mastrini fornitori;
    attendi_calcoli();
    QCOMPARE(fornitori.windowTitle(), QStringLiteral("Mastrini Fornitori"));
    QVERIFY(seleziona_combo(controllo<QComboBox>(&fornitori, "Combo2"), 1));
    QVERIFY(seleziona_combo(controllo<QComboBox>(&fornitori, "Combo1"), neri));
    attendi_calcoli();
    QCOMPARE(fornitori.cliente_filtro(), neri);
    QCOMPARE(righe_mastro(Direzione::Fornitori),
             (QStringList{QStringLiteral("2015-02-03|Fattura acquisto n. 7|50|300|0|300"),
                          QStringLiteral("2015-02-10|Fattura acquisto n.7 Effettuato BONIFICO|50|0|350|-50")}));
    QCOMPARE(testo_di(&fornitori, "Text5"), QStringLiteral("-50"));

    Mastrini_clienti clienti;
    attendi_calcoli();
    QVERIFY(seleziona_combo(controllo<QComboBox>(&clienti, "Combo2"), 1));
    QVERIFY(premi(&clienti, "Command1"));
    // The customers' rebuild left the suppliers' card alone.
    QCOMPARE(righe_mastro(Direzione::Fornitori).size(), 2);
    QCOMPARE(righe_mastro(Direzione::Clienti).size(), 1);

    QVERIFY(premi(&fornitori, "Command2"));
    QVERIFY(premi(&clienti, "Command2"));
    QCOMPARE(anteprime_registrate().size(), 2);
    const AnteprimaRegistrata &pf = anteprime_registrate().at(0);
    const AnteprimaRegistrata &pc = anteprime_registrate().at(1);
    QCOMPARE(pf.titolo, QStringLiteral("Mastro  relativo al Fornitore NERI FORNITURE"));
    QVERIFY2(
        pf.testo.contains(QStringLiteral("Fattura acquisto n. 7 | 250,00 | 50,00 | 0,00 | 300,00 | 0,00 | 300,00")),
        qPrintable(pf.testo));
    QVERIFY2(pf.testo.contains(QStringLiteral("BONIFICO | 250,00 | 50,00 | 0,00 | 0,00 | 350,00 | -50,00")),
             qPrintable(pf.testo));
    QVERIFY(!pf.testo.contains(QStringLiteral("ROSSI")));
    QCOMPARE(pc.titolo, QStringLiteral("Mastro "));
    QVERIFY2(pc.testo.contains(QStringLiteral("ROSSI SRL | Fattura n.1")), qPrintable(pc.testo));
    QVERIFY(!pc.testo.contains(QStringLiteral("NERI")));
}

// Closing the window while its card is being rebuilt: the window goes at once and the work
// table keeps no part of a card, only all of it or nothing.
void TestMastrini::chiusura_durante_la_ricostruzione()
{
    Archivio a{*amb};
    const qint64 rossi = a.parte(QStringLiteral("ROSSI SRL"), 1);
    constexpr int documenti = 30000;
    amb->sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                            " INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, cliente,"
                            " totale_imponibile, iva, totale_fattura)"
                            " SELECT 'M' || i, i, '2015-01-01', ?, ?, 10000, 2200, 12200 FROM n"),
             {documenti, FATTURA, rossi});
    auto w = std::make_unique<Mastrini_clienti>();
    attendi_calcoli();
    QVERIFY(seleziona_combo(controllo<QComboBox>(w.get(), "Combo2"), 1));
    controllo<QPushButton>(w.get(), "Command1")->click();
    QElapsedTimer tempo;
    tempo.start();
    w.reset();
    QVERIFY(tempo.elapsed() < 2000);
    attendi_calcoli();
    const int righe = righe_mastro(Direzione::Clienti).size();
    QVERIFY2(righe == 0 || righe == documenti, qPrintable(QString::number(righe)));
}

void TestMastrini::scheda_di_molti_anni_data()
{
    QTest::addColumn<QString>("interruzione");
    QTest::newRow("fino in fondo") << QString();
    QTest::newRow("nuova richiesta") << QStringLiteral("richiesta");
    QTest::newRow("finestra chiusa") << QStringLiteral("chiusura");
}

// Every customer's card of years rebuilt while another copy saves: its save goes through at once
// (the rows are not in the archive), the card is the one the documents give, and a rebuild
// dropped half-way leaves none of its rows (the card before stays, or the next one is there, the
// earlier rows cleared after it).
void TestMastrini::scheda_di_molti_anni()
{
    QFETCH(QString, interruzione);
    Archivio a{*amb};
    schede_lente(*amb, a.parte(QStringLiteral("ROSSI SRL"), 1), giorni_lenti(*amb, 3));
    auto w = std::make_unique<Mastrini_clienti>();
    attendi_calcoli();
    QVERIFY(seleziona_combo(controllo<QComboBox>(w.get(), "Combo2"), 1));
    auto *dal = controllo<QLineEdit>(w.get(), "Text1");
    auto *al = controllo<QLineEdit>(w.get(), "TEXT2");
    auto *visualizza = controllo<QPushButton>(w.get(), "Command1");
    dal->setText(QStringLiteral("01/01/2015"));
    al->setText(QStringLiteral("31/01/2015"));
    QTest::mouseClick(visualizza, Qt::LeftButton);
    attendi_calcoli();
    const QString gennaio = scheda_attesa(QStringLiteral("2015-01-01"), QStringLiteral("2015-01-31"));
    QCOMPARE(scheda_scritta(), gennaio);

    dal->clear();
    al->clear();
    AltraCopia altra(amb->file_db(), 300);
    QTest::mouseClick(visualizza, Qt::LeftButton);
    if (interruzione.isEmpty()) {
        attendi_calcoli();
        QCOMPARE(scheda_scritta(), scheda_attesa(QStringLiteral("2015-01-01"), QStringLiteral("2099-12-31")));
    } else {
        // Half-way: the rows being written, none of them seen yet.
        QTest::qWait(400);
        QCOMPARE(testo_di(w.get(), "Text5"), QString());
        QCOMPARE(scheda_scritta(), gennaio);
        QElapsedTimer tempo;
        tempo.start();
        if (interruzione == QLatin1String("richiesta")) {
            dal->setText(QStringLiteral("01/02/2015"));
            al->setText(QStringLiteral("28/02/2015"));
            QTest::mouseClick(visualizza, Qt::LeftButton);
        } else {
            w.reset();
        }
        QVERIFY2(tempo.elapsed() < RILASCIO_MASSIMO_MS, qPrintable(QString::number(tempo.elapsed())));
        attendi_calcoli();
        QCOMPARE(scheda_scritta(),
                 w ? scheda_attesa(QStringLiteral("2015-02-01"), QStringLiteral("2015-02-28")) : gennaio);
    }
    const qint64 salvataggio = altra.durata();
    QVERIFY2(salvataggio >= 0 && salvataggio < ATTESA_MASSIMA_SALVATAGGIO_MS, qPrintable(QString::number(salvataggio)));
}

// The customers' search looks in every kind of party; emptied, it lists every named party.
void TestMastrini::ricerca_clienti()
{
    Archivio a{*amb};
    a.parte(QStringLiteral("ROSSI SRL"), 1);
    a.parte(QStringLiteral("NERI FORNITURE"), 2);
    a.parte(QStringLiteral("BANCA 50% SUD"), 3);

    Mastrini_clienti w;
    QCOMPARE(righe_di(&w, "List2").size(), 2);
    auto *Text6 = controllo<QLineEdit>(&w, "Text6");
    Text6->setText(QStringLiteral("forn"));
    QStringList r = righe_di(&w, "List2");
    QCOMPARE(r.size(), 2);
    QVERIFY(r.at(1).startsWith(QStringLiteral("NERI FORNITURE")));
    Text6->setText(QStringLiteral("50%"));
    r = righe_di(&w, "List2");
    QCOMPARE(r.size(), 2);
    QVERIFY(r.at(1).startsWith(QStringLiteral("BANCA 50% SUD")));
    Text6->setText(QString());
    QCOMPARE(righe_di(&w, "List2").size(), 4);
    // Reloading the list leaves the card's party as it was.
    QCOMPARE(w.cliente_filtro(), -1);
}

// The VAT a document makes the firm owe, as every figure of VAT due reads it.
void TestMastrini::iva_dovuta_data()
{
    QTest::addColumn<QVariant>("art17");
    QTest::addColumn<qint64>("dovuta");
    QTest::newRow("ordinaria") << QVariant(0) << qint64(2200000);
    QTest::newRow("scissione dei pagamenti") << QVariant(1) << qint64(0);
    QTest::newRow("non indicata") << QVariant(QMetaType(QMetaType::Int)) << qint64(2200000);
}

void TestMastrini::iva_dovuta()
{
    QFETCH(QVariant, art17);
    QFETCH(qint64, dovuta);
    Archivio a{*amb};
    const qint64 id =
        a.uscita(FATTURA, a.parte(QStringLiteral("ROSSI SRL"), 1), QStringLiteral("2015-01-10"), 1, 1000, 220);
    amb->sql(QStringLiteral("update fatture_uscita set art17 = ? where id_numero = ?"), {art17, id});
    QCOMPARE(amb->valore(QStringLiteral("select %1 from fatture_uscita f where f.id_numero = ?")
                             .arg(QLatin1String(payments::SQL_IVA_DOVUTA)),
                         {id})
                 .toLongLong(),
             dovuta);
}

void TestMastrini::iva_da_pagare_data()
{
    QTest::addColumn<QString>("archivio");
    // Text1 IVA A CREDITO | Text2 IVA A DEBITO | Text8 IVA DA PAGARE | Text3 attivo | Text4 passivo |
    // Text5 margine | Text6 percentuale margine | Text7 ricarico
    QTest::addColumn<QStringList>("caselle");

    QTest::newRow("nessun documento") << QString() << QStringList{"", "", "0", "", "", "0", "", "0"};
    QTest::newRow("solo versamenti IVA") << QStringLiteral("versamenti")
                                         << QStringList{"", "", "-150", "", "", "0", "", "0"};
    QTest::newRow("acquisti a zero") << QStringLiteral("vendite")
                                     << QStringList{"", "22", "22", "100", "", "100", "100", "100"};
    // Split payment left out of the VAT debit; orders and neither-class documents out of every
    // figure; credit notes counted with their sign; every VAT payment subtracted.
    QTest::newRow("completo") << QStringLiteral("completo")
                              << QStringList{"88", "198", "30", "1400", "400", "1000", "71,4285714285714", "3,5"};
}

void TestMastrini::iva_da_pagare()
{
    QFETCH(QString, archivio);
    QFETCH(QStringList, caselle);

    Archivio a{*amb};
    const qint64 c = a.parte(QStringLiteral("ROSSI SRL"), 1);
    const qint64 f = a.parte(QStringLiteral("NERI FORNITURE"), 2);
    if (archivio == QLatin1String("versamenti")) {
        a.versa_iva(100);
        a.versa_iva(50);
    } else if (archivio == QLatin1String("vendite")) {
        a.uscita(FATTURA, c, QStringLiteral("2015-01-10"), 1, 100, 22);
    } else if (archivio == QLatin1String("completo")) {
        a.uscita(FATTURA, c, QStringLiteral("2015-01-10"), 1, 1000, 220);
        a.uscita(FATTURA, c, QStringLiteral("2015-01-11"), 2, 500, 110, true);
        a.uscita(NOTA_CREDITO, c, QStringLiteral("2015-01-12"), 3, -100, -22);
        a.uscita(ORDINE, c, QStringLiteral("2015-01-13"), 1, 300, 66);
        a.uscita(DDT, c, QStringLiteral("2015-01-14"), 1, 50, 11);
        a.entrata(FATTURA_ACQUISTO, f, QStringLiteral("2015-01-15"), 1, 400, 88);
        a.entrata(ORDINE_FORNITORE, f, QStringLiteral("2015-01-16"), 2, 70, 15.4);
        a.entrata(DDT_FORNITORE, f, QStringLiteral("2015-01-17"), 3, 20, 4.4);
        a.versa_iva(50);
        a.versa_iva(30);
    }

    Statistiche1 w;
    attendi_calcoli();
    QCOMPARE(w.windowTitle(), QStringLiteral("Debiti Fornitori e Crediti Clienti"));
    QCOMPARE(testo_di(&w, "Text12"), QStringLiteral("05/03/2015"));
    const char *nomi[] = {"Text1", "Text2", "Text8", "Text3", "Text4", "Text5", "Text6", "Text7"};
    QStringList mostrate;
    for (const char *n : nomi)
        mostrate << testo_di(&w, n);
    QCOMPARE(mostrate, caselle);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// "Debiti, Crediti" and the period summary of the prints read the VAT due by one rule: the same
// debit and the same VAT to pay on the same documents.
void TestMastrini::iva_dovuta_nelle_due_finestre_data()
{
    // Outgoing documents "type/taxable/VAT", an S after the type for split payment.
    QTest::addColumn<QString>("documenti");
    QTest::addColumn<QString>("iva_debito");
    QTest::addColumn<QString>("iva_da_pagare"); // with a purchase of 40 + 8,8 and 5 of VAT paid
    QTest::newRow("ordinaria") << "1/100/22"
                               << "22"
                               << "8,2";
    QTest::newRow("scissione dei pagamenti") << "1S/100/22"
                                             << "0"
                                             << "-13,8";
    QTest::newRow("ordinaria e scissione") << "1/100/22;1S/1000/220"
                                           << "22"
                                           << "8,2";
    QTest::newRow("nota di credito") << "1/1000/220;4/-100/-22"
                                     << "198"
                                     << "184,2";
    QTest::newRow("nota di credito in scissione") << "1S/1000/220;4S/-100/-22;1/100/22"
                                                  << "22"
                                                  << "8,2";
}

void TestMastrini::iva_dovuta_nelle_due_finestre()
{
    QFETCH(QString, documenti);
    QFETCH(QString, iva_debito);
    QFETCH(QString, iva_da_pagare);
    Archivio a{*amb};
    const qint64 c = a.parte(QStringLiteral("ENTE PUBBLICO"), 1);
    int numero = 0;
    for (const QString &d : documenti.split(QLatin1Char(';'))) {
        const QStringList p = d.split(QLatin1Char('/'));
        a.uscita(p[0].left(1).toInt(), c, QStringLiteral("2015-01-10"), ++numero, p[1].toDouble(), p[2].toDouble(),
                 p[0].endsWith(QLatin1Char('S')));
    }
    a.entrata(FATTURA_ACQUISTO, a.parte(QStringLiteral("NERI FORNITURE"), 2), QStringLiteral("2015-01-15"), 1, 40, 8.8);
    a.versa_iva(5);

    Statistiche1 debiti;
    attendi_calcoli();
    statistics::Stampe stampe;
    QVERIFY(premi(&stampe, "Command7"));
    QCOMPARE(testo_di(&debiti, "Text2"), iva_debito);
    QCOMPARE(testo_di(&stampe, "Text20"), iva_debito);
    QCOMPARE(testo_di(&debiti, "Text8"), iva_da_pagare);
    QCOMPARE(testo_di(&stampe, "Text8"), iva_da_pagare);
}

void TestMastrini::debiti_e_crediti()
{
    Archivio a{*amb};
    const qint64 grande = a.parte(QStringLiteral("FORNITORE GRANDE"), 2);
    const qint64 piccolo = a.parte(QStringLiteral("FORNITORE PICCOLO"), 2);
    const qint64 troppo = a.parte(QStringLiteral("FORNITORE PAGATO TROPPO"), 2);
    const qint64 saldato = a.parte(QStringLiteral("FORNITORE SALDATO"), 2);
    const qint64 uno = a.parte(QStringLiteral("CLIENTE UNO"), 1);
    const qint64 due = a.parte(QStringLiteral("CLIENTE DUE"), 1);

    a.paga("pagamenti_entrata", a.entrata(FATTURA_ACQUISTO, grande, QStringLiteral("2015-01-10"), 1, 1000, 0), 900,
           QStringLiteral("2015-01-20"));
    // A delivery note is no debt, and a payment recorded on it does not lower the invoices' debt.
    a.paga("pagamenti_entrata", a.entrata(DDT_FORNITORE, grande, QStringLiteral("2015-01-11"), 2, 5000, 0), 5000,
           QStringLiteral("2015-01-21"));
    a.entrata(FATTURA_ACQUISTO, piccolo, QStringLiteral("2015-01-12"), 3, 300, 0);
    a.entrata(ORDINE_FORNITORE, piccolo, QStringLiteral("2015-01-13"), 4, 50, 0);
    a.paga("pagamenti_entrata", a.entrata(FATTURA_ACQUISTO, troppo, QStringLiteral("2015-01-14"), 5, 200, 0), 250,
           QStringLiteral("2015-01-22"));
    a.paga("pagamenti_entrata", a.entrata(FATTURA_ACQUISTO, saldato, QStringLiteral("2015-01-15"), 6, 150, 0), 150,
           QStringLiteral("2015-01-23"));
    a.uscita(FATTURA, uno, QStringLiteral("2015-02-01"), 1, 1234567.5, 0);
    a.uscita(FATTURA, piccolo, QStringLiteral("2015-02-02"), 2, 20, 0);
    a.uscita(FATTURA, due, QStringLiteral("2015-02-03"), 3, 10.005, 0);
    // Rows another session left stay untouched.
    amb->sql(
        QStringLiteral("insert into debiti_crediti (id_sessione, ragione_sociale, credito) values ('altra', 'X', 1)"));

    Statistiche1 w;
    attendi_calcoli();
    // Names are kept cut or padded to 50 characters.
    const auto nome = [](const char *n) { return QString::fromLatin1(n).leftJustified(50); };
    const auto riga = [&nome](const char *n, const char *importo) {
        return nome(n) + QLatin1Char(' ') + QString::fromLatin1(importo);
    };
    // In order of the party's document total; over-paid and settled suppliers are not listed but
    // the over-payment lowers the total.
    QCOMPARE(righe_di(&w, "List1"),
             (QStringList{riga("FORNITORE GRANDE", "100,00"), riga("FORNITORE PICCOLO", "350,00")}));
    QCOMPARE(testo_di(&w, "Text10"), QStringLiteral("400,00"));
    QCOMPARE(righe_di(&w, "List2"), (QStringList{riga("CLIENTE UNO", "1.234.567,50"),
                                                 riga("FORNITORE PICCOLO", "20,00"), riga("CLIENTE DUE", "10,01")}));
    QCOMPARE(testo_di(&w, "Text9"), QStringLiteral("1.234.597,51"));
    QCOMPARE(testo_di(&w, "Text11"), QStringLiteral("1234197,51"));

    // A second update replaces the session's rows.
    QVERIFY(premi(&w, "Command1"));
    dati::Istruzione q = esegui(QStringLiteral("select ragione_sociale, debito, credito from v_debiti_crediti "
                                               "where id_sessione = ? order by rowid"),
                                {id_sessione_corrente});
    QStringList lavoro;
    while (q.next())
        lavoro << q.value(0).toString() + QLatin1Char('|') + numero_testo(app::importo_db(q.value(1))) +
                      QLatin1Char('|') + numero_testo(app::importo_db(q.value(2)));
    QCOMPARE(lavoro, (QStringList{nome("FORNITORE GRANDE") + "|-100|", nome("FORNITORE PICCOLO") + "|-350|",
                                  nome("CLIENTE UNO") + "||1234567,5", nome("FORNITORE PICCOLO") + "||20",
                                  nome("CLIENTE DUE") + "||10,01"}));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from debiti_crediti where id_sessione = 'altra'")).toInt(), 1);

    // The print: the smallest debt first, then the credits.
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(anteprime_registrate().size(), 1);
    const QString stampa = anteprime_registrate().last().testo;
    const qsizetype p1 = stampa.indexOf(nome("FORNITORE GRANDE") + " | -100,00");
    const qsizetype p2 = stampa.indexOf(nome("FORNITORE PICCOLO") + " | -350,00");
    const qsizetype p3 = stampa.indexOf(nome("CLIENTE UNO") + " |  | 1234567,50");
    QVERIFY2(p1 >= 0 && p1 < p2 && p2 < p3, qPrintable(stampa));
    QVERIFY(!stampa.contains(QStringLiteral("SALDATO")));
}

// A rebuild that fails says so and shows nothing else.
void TestMastrini::errori_segnalati()
{
    amb->sql(QStringLiteral("drop view v_mastro_ex"));
    amb->sql(QStringLiteral("drop table mastro_ex"));
    amb->sql(QStringLiteral("drop view v_debiti_crediti"));
    amb->sql(QStringLiteral("drop table debiti_crediti"));

    Mastrini_clienti c;
    attendi_calcoli();
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: ")));
    Statistiche1 s;
    attendi_calcoli();
    QCOMPARE(amb->messaggi.mostrati.size(), 2);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: ")));
    QCOMPARE(testo_di(&s, "Text9"), QString());
    QCOMPARE(righe_di(&s, "List2"), QStringList());
}

QTEST_MAIN(TestMastrini)
#include "test_mastrini.moc"
