// Agents with their commissions, statement and payments; VAT payments.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "payments/Agenti.h"
#include "payments/Pagamenti_agenti.h"
#include "payments/dati_agenti.h"
#include "payments/dati_pagamenti_agenti.h"
#include "payments/dati_pagamento_iva.h"
#include "payments/pagamento_iva.h"
#include "payments/provvigioni.h"
#include "reports/report.h"
#include "tests/payments/fixture_agenti.h"
#include "tests/registries/fixture_registries.h"
#include "tests/support/ambiente_test.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QtTest>

using piattaforma::Icona;
using namespace fixture_agenti;

namespace {

// Shorthands that fetch a named child control of the given type from a window.
QLineEdit *casella(QWidget *w, const char *nome)
{
    return controllo<QLineEdit>(w, nome);
}
QListWidget *lista(QWidget *w, const char *nome)
{
    return controllo<QListWidget>(w, nome);
}
QComboBox *combo(QWidget *w, const char *nome)
{
    return controllo<QComboBox>(w, nome);
}

// Clicks the row carrying `id`, as a user would.
bool clicca_id(QListWidget *l, qint64 id)
{
    // Scans the rows by their Qt::UserRole key and picks the first match. It returns false when no
    // row carries the id, so the surrounding QVERIFY fails instead of the test going on with
    // nothing chosen.
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toLongLong() == id) {
            seleziona_riga(l, i);
            return true;
        }
    return false;
}

QList<qint64> id_lista(QListWidget *l)
{
    // Keys in row order, so a test can check how a list sorts its rows.
    QList<qint64> id;
    for (int i = 0; i < l->count(); ++i)
        id << l->item(i)->data(Qt::UserRole).toLongLong();
    return id;
}

// A fixed-width field as the lists lay them out.
QString campo(const QString &t, int larghezza)
{
    // Pads with spaces to the width or cuts to it, because truncate is true: campo("152,4076665",
    // 10) gives "152,407666".
    return t.leftJustified(larghezza, QLatin1Char(' '), true);
}

// "tipo/percentuale/imponibile" documents separated by ";" (an empty percent is none).
void documenti_da_testo(AmbienteTest &amb, qint64 agente, const QString &elenco)
{
    // Documents are numbered 1, 2, ... in the order listed and all share one date, so their order
    // in a list comes from the numbers alone.
    int numero = 0;
    for (const QString &d : elenco.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList p = d.split(QLatin1Char('/'));
        // Each entry must have its three parts. "1//100" gives tipo 1, a Null percent (a document
        // with none) and taxable "100". The percent is read with the Italian locale, so "12,5"
        // gives 12.5.
        const QVariant perc = p[1].isEmpty() ? QVariant() : QVariant(QLocale(QLocale::Italian).toDouble(p[1]));
        documento(amb, p[0].toInt(), agente, perc, p[2], QStringLiteral("2015-03-01"), ++numero);
    }
}

} // namespace

// Each test function, and each row of a data-driven one, runs against a fresh AmbienteTest made in
// init and dropped in cleanup. The windows are registered once before any test opens one by name.
class TestAgenti : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registra_tutte_le_finestre(); }
    void init()
    {
        // QtTest calls init before every data row, so no row sees another row's agents, documents
        // or messages.
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    // Dropping the environment here ends each test's database and recorded messages before the
    // next init.
    void cleanup() { amb.reset(); }

    void finestre_data();
    void finestre();

    void totali_data();
    void totali();
    void documenti_dell_agente();
    void apri_documento_data();
    void apri_documento();

    void controllo_agente_data();
    void controllo_agente();
    void inserisci_e_modifica_con_la_virgola();
    void agente_senza_finestra_data();
    void agente_senza_finestra();
    void senza_agente_scelto_nulla_cambia();
    void elimina_data();
    void elimina();

    void compensi_esatti();
    void compenso_con_ogni_decimale_data();
    void compenso_con_ogni_decimale();
    void estratto_conto_della_sessione();
    void estratto_conto_stampato();

    void pagamenti_controllo_data();
    void pagamenti_controllo();
    void pagamenti_inserisci_modifica_elimina();
    void pagamenti_agente_cancellato_nel_frattempo();
    void pagamenti_senza_finestra_data();
    void pagamenti_senza_finestra();

    void iva_controllo_data();
    void iva_controllo();
    void iva_inserisci_modifica_elimina();
    void iva_modifica_riseleziona_per_id_esatto();
    void iva_errore_di_scrittura();
    void iva_senza_finestra_data();
    void iva_senza_finestra();

    void scrittura_rifiutata_data();
    void scrittura_rifiutata();

private:
    // Opens the window registered as "Agenti" and hands it back as its payments::Agenti type for
    // the tests to drive.
    payments::Agenti *apri_agenti() { return apri<payments::Agenti>(QStringLiteral("Agenti")); }
    std::unique_ptr<AmbienteTest> amb;
};

// ---- the windows by name ------------------------------------------------------------------

void TestAgenti::finestre_data()
{
    // The registered name a window opens by and the title it must show.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("Agenti") << "Agenti"
                            << "Agenti";
    QTest::newRow("Pagamenti_agenti") << "Pagamenti_agenti"
                                      << "Pagamenti Agenti";
    // No menu opens it; it is there for code that does.
    QTest::newRow("pagamento_iva") << "pagamento_iva"
                                   << "Pagamenti IVA";
}

void TestAgenti::finestre()
{
    QFETCH(QString, nome);
    QFETCH(QString, titolo);
    // Windows opened by name go into this area for the length of this test only.
    QMdiArea area;
    imposta_area_finestre(&area);
    QWidget *w = apri_finestra(nome);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), titolo);
    // The same widget back proves a second open request reuses the window that is already open.
    QCOMPARE(apri_finestra(nome), w); // once only
    // A window opened into the area sits in a maximized QMdiSubWindow.
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    QVERIFY(sub && sub->isMaximized());
    // Windows are closed and the area unset before the local QMdiArea is destroyed at the end of
    // the function.
    chiudi_tutte_le_finestre();
    imposta_area_finestre(nullptr);
}

// ---- commissions and totals -----------------------------------------------------------------

void TestAgenti::totali_data()
{
    // Each row lists documents in documenti_da_testo form and payment amounts, then the three
    // totals as the window shows them.
    QTest::addColumn<QString>("documenti");
    QTest::addColumn<QStringList>("pagamenti");
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QString>("pagato");
    QTest::addColumn<QString>("da_pagare");

    QTest::newRow("nulla") << "" << QStringList{} << "0"
                           << "0"
                           << "0";
    // Not rounded to cents.
    QTest::newRow("dieci per cento") << "1/10/1234,56" << QStringList{} << "123,456"
                                     << "0"
                                     << "123,456";
    // 10 % of 105 is 10,5 and of 202,5 is 20,25, so 30,75 earned; 15 paid leaves 15,75.
    QTest::newRow("due documenti e un pagamento") << "1/10/105;1/10/202,5" << QStringList{"15"} << "30,75"
                                                  << "15"
                                                  << "15,75";
    // Only invoices and credit notes pay: the order (5) and the delivery note (2) of the same sale
    // do not; the credit note (4) carries a negative total and takes its commission back.
    QTest::newRow("classi di documento") << "1/10/100;5/10/100;2/10/100;4/10/-30" << QStringList{} << "7"
                                         << "0"
                                         << "7";
    // A professional's invoice is an invoice too.
    QTest::newRow("fattura professionista") << "6/20/50" << QStringList{} << "10"
                                            << "0"
                                            << "10";
    // The document without a percent earns nothing; 5 % of 100 gives the whole 5.
    QTest::newRow("documento senza percentuale") << "1//100;1/5/100" << QStringList{} << "5"
                                                 << "0"
                                                 << "5";
    // Payments add up with their sign: 15 and -5 make 10 paid, which is all of the 10 earned.
    QTest::newRow("pagamento negativo") << "1/10/100" << QStringList{"15", "-5"} << "10"
                                        << "10"
                                        << "0";
    // Every decimal is kept: 10 % of 0,0005 is half a ten-thousandth, and stays so.
    QTest::newRow("mezzo decimillesimo") << "1/10/0,0005" << QStringList{} << "0,00005"
                                         << "0"
                                         << "0,00005";
    // 0,00005 plus 0,00015 is kept exactly as 0,0002.
    QTest::newRow("mezzo decimillesimo dispari") << "1/10/0,0005;1/10/0,0015" << QStringList{} << "0,0002"
                                                 << "0"
                                                 << "0,0002";
    // Nothing earned and 12,34 paid leaves a negative amount due.
    QTest::newRow("pagato piu' del dovuto") << "" << QStringList{"12,34"} << "0"
                                            << "12,34"
                                            << "-12,34";
}

void TestAgenti::totali()
{
    QFETCH(QString, documenti);
    QFETCH(QStringList, pagamenti);
    QFETCH(QString, totale);
    QFETCH(QString, pagato);
    QFETCH(QString, da_pagare);

    // A second agent with a 50 % document and a payment of its own: its 500 and 99 would show up
    // if the totals did not keep to the chosen agent.
    const qint64 altro = agente(*amb, QStringLiteral("ALTRO"), 50);
    documento(*amb, 1, altro, 50, QStringLiteral("1000"));
    pagamento(*amb, altro, QStringLiteral("99"));
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    documenti_da_testo(*amb, id, documenti);
    for (const QString &p : pagamenti)
        pagamento(*amb, id, p);

    auto *w = apri_agenti();
    QVERIFY(w);
    // Clicking the agent's row is what loads its documents and totals into the other fields.
    QVERIFY(clicca_id(lista(w, "List1"), id));
    QCOMPARE(casella(w, "Text7")->text(), totale);
    QCOMPARE(casella(w, "Text8")->text(), pagato);
    QCOMPARE(casella(w, "Text9")->text(), da_pagare);
    // The chosen agent's key is shown as well.
    QCOMPARE(casella(w, "Text6")->text(), QString::number(id));
    // Every document naming the agent is listed, orders and delivery notes included, even those
    // that earn nothing.
    QCOMPARE(lista(w, "List2")->count(), int(documenti.split(QLatin1Char(';'), Qt::SkipEmptyParts).size()));
    // Loading the totals shows no message in any row.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestAgenti::documenti_dell_agente()
{
    // The agent's code is stored lower-case and its percent has three decimals, to check
    // upper-casing and cutting in the rows.
    const qint64 id = agente(*amb, QStringLiteral("ag1"), 12.345);
    // An older date and a higher number than the others: it still comes last, since the date
    // orders first.
    const qint64 vecchio = documento(*amb, 1, id, 10, QStringLiteral("100"), QStringLiteral("2014-12-31"), 90);
    const qint64 fattura = documento(*amb, 1, id, 12.345, QStringLiteral("1234,57"), QStringLiteral("2015-03-01"), 7,
                                     QStringLiteral("Caffè d'Amico srl"));
    const qint64 ordine = documento(*amb, 5, id, 12.345, QStringLiteral("50"), QStringLiteral("2015-03-01"), 8);
    const qint64 senza = documento(*amb, 1, id, QVariant(), QStringLiteral("10"), QStringLiteral("2015-03-01"), 6);

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    QListWidget *l2 = lista(w, "List2");
    // Newest first, by descending number within a day.
    QCOMPARE(id_lista(l2), (QList<qint64>{ordine, fattura, senza, vecchio}));
    // 12.345 % of 1234.57 is 152.4076665, cut like the percent field at the field's width. The
    // row is upper-cased.
    const QString inizio = campo(QStringLiteral("12,34"), 5) + QStringLiteral("% ") +
                           campo(QStringLiteral("FATTURA"), 20) + QStringLiteral("   ") +
                           campo(QStringLiteral("CAFFÈ D'AMICO SRL"), 30) + QStringLiteral("   ") +
                           campo(QStringLiteral("01/03/2015"), 12) + QStringLiteral("   ");
    // The total column is the document total: 1234,57 plus one fifth cut to the ten-thousandth is
    // 1481,484. The 20 blank places come before the commission field.
    QCOMPARE(l2->item(1)->text(), inizio + campo(QStringLiteral("7"), 10) + QStringLiteral("  € ") +
                                      campo(QStringLiteral("1481,484"), 10) + campo(QString(), 20) +
                                      QStringLiteral(" € ") + campo(QStringLiteral("152,407666"), 10));
    // An order earns nothing, nor does a document without a percent: their commission is blank.
    QVERIFY(l2->item(0)->text().endsWith(QStringLiteral(" € ") + QString(10, QLatin1Char(' '))));
    QVERIFY(l2->item(2)->text().endsWith(QStringLiteral(" € ") + QString(10, QLatin1Char(' '))));
    // 152,4076665 plus 10 % of the old 100 is 162,4076665; the order and the document without a
    // percent add nothing, and the 2014 date does not leave it out.
    QCOMPARE(casella(w, "Text7")->text(), QStringLiteral("162,4076665"));
    // The list row of the agent: code upper-cased, then the percent in its own length.
    QCOMPARE(lista(w, "List1")->item(0)->text(), campo(QStringLiteral("AG1"), 10) + QStringLiteral(" 12,345% ") +
                                                     campo(QStringLiteral("Mario"), 20) + QLatin1Char(' ') +
                                                     campo(QStringLiteral("Bianchi"), 20) + QLatin1Char(' ') +
                                                     campo(QStringLiteral("BIANCHI RAPPRESENTANZE"), 30));
}

void TestAgenti::apri_documento_data()
{
    // Document type and the name of the editor window it must open in.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("editore");
    QTest::newRow("fattura d'impresa") << 1 << "Fatture_uscita";
    QTest::newRow("fattura di professionista") << 6 << "fattura_professionista";
}

void TestAgenti::apri_documento()
{
    QFETCH(int, tipo);
    QFETCH(QString, editore);
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    // The only document, so the first row of the documents list is this one.
    const qint64 doc = documento(*amb, tipo, id, 10, QStringLiteral("100"));

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    QListWidget *l2 = lista(w, "List2");
    // A null row is the only case where no row is passed; the call must do nothing.
    w->apri_documento(nullptr); // no row: nothing happens
    QVERIFY(!finestra_aperta(QStringLiteral("Fatture_uscita")));
    // Emitting the signal stands for the user double-clicking the row.
    emit l2->itemDoubleClicked(l2->item(0));

    auto *ed = qobject_cast<EditoreDocumento *>(finestra_aperta(editore));
    // Whether the editor exists depends on which windows are registered; the check covers both
    // cases.
    if (finestra_registrata(editore)) {
        QVERIFY(ed);
        // The editor receives the document's key.
        QCOMPARE(ed->id_numero_passato, doc);
    } else {
        // That editor is not built: nothing opens, and never the other editor in its place.
        QVERIFY(!ed);
    }
    const QString altro = editore == QLatin1String("Fatture_uscita") ? QStringLiteral("fattura_professionista")
                                                                     : QStringLiteral("Fatture_uscita");
    // A document of one type never opens in the other type's editor.
    QVERIFY(!finestra_aperta(altro));
}

// ---- the register ---------------------------------------------------------------------------

void TestAgenti::controllo_agente_data()
{
    // The code and percent typed into the agent fields, and the one message that must follow.
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("percentuale");
    QTest::addColumn<QString>("messaggio");
    // Both fields are wrong; only the missing code is reported, so the code is checked first.
    QTest::newRow("senza codice, prima del resto") << ""
                                                   << "abc"
                                                   << "Errore: inserire un codice";
    QTest::newRow("percentuale di testo") << "AG1"
                                          << "dieci"
                                          << "Errore: inserire una Percentuale";
    QTest::newRow("percentuale vuota") << "AG1"
                                       << ""
                                       << "Errore: inserire una Percentuale";
    QTest::newRow("percentuale con resto") << "AG1"
                                           << "12,5x"
                                           << "Errore: inserire una Percentuale";
    // A dot decimal gets the general error plus a hint, since the dot is read as a thousands
    // separator.
    QTest::newRow("percentuale col punto")
        << "AG1"
        << "12.5"
        << "Errore: inserire una Percentuale"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.";
    // A number, but no commission percent: never stored as 1e23 and shown in 23 digits.
    QTest::newRow("percentuale di 23 cifre") << "AG1"
                                             << "99999999999999999999999"
                                             << "Errore: inserire una Percentuale";
    // Just past 100 is refused; the tests elsewhere accept both 100 and -100.
    QTest::newRow("percentuale oltre il cento") << "AG1"
                                                << "100,01"
                                                << "Errore: inserire una Percentuale";
    // "-1.000" reads as minus one thousand, far below -100.
    QTest::newRow("percentuale negativa oltre il cento") << "AG1"
                                                         << "-1.000"
                                                         << "Errore: inserire una Percentuale";
}

void TestAgenti::controllo_agente()
{
    QFETCH(QString, codice);
    QFETCH(QString, percentuale);
    QFETCH(QString, messaggio);
    // The stored agent OLD at 3 %, chosen so that the modify button has a row to act on.
    const qint64 id = agente(*amb, QStringLiteral("OLD"), 3);
    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    casella(w, "Text5")->setText(codice);
    casella(w, "Text4")->setText(percentuale);
    // Command1 inserts and Command2 modifies; both run the same checks and give the same message.
    for (const char *pulsante : {"Command1", "Command2"}) {
        // Clearing before each press makes the expected list hold just this press's message.
        amb->messaggi.svuota();
        QVERIFY(premi(w, pulsante));
        QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Informazione);
        // What was typed stays for the user to mend.
        QCOMPARE(casella(w, "Text5")->text(), codice);
        QCOMPARE(casella(w, "Text4")->text(), percentuale);
    }
    // Neither press wrote anything. The stored percent is a real number, so the concatenation
    // reads "OLD3.0".
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from agenti")).toInt(), 1);
    QCOMPARE(amb->valore(QStringLiteral("select codice_agente || percentuale_provvigione from agenti")).toString(),
             QStringLiteral("OLD3.0"));
}

void TestAgenti::inserisci_e_modifica_con_la_virgola()
{
    auto *w = apri_agenti();
    casella(w, "Text5")->setText(QStringLiteral("AG1"));
    casella(w, "Text4")->setText(QStringLiteral("12,5"));
    casella(w, "Text1")->setText(QStringLiteral("Mario"));
    casella(w, "Text2")->setText(QStringLiteral("D'Angelo"));
    // A multi-line company name with an apostrophe tests quoting and line breaks in the stored
    // row.
    controllo<QPlainTextEdit>(w, "Text3")->setPlainText(QStringLiteral("D'Angelo srl\nVia Roma 1"));
    QVERIFY(premi(w, "Command1"));
    QVERIFY(premi(w, "Command1")); // no uniqueness check on the code
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // The multi-line name is bound as a parameter rather than written into the SQL text.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from agenti where codice_agente = 'AG1'"
                                        " and percentuale_provvigione = 12.5 and cognome_agente = 'D''Angelo'"
                                        " and ragione_sociale_agente = ?"),
                         {QStringLiteral("D'Angelo srl\nVia Roma 1")})
                 .toInt(),
             2);
    QListWidget *l1 = lista(w, "List1");
    QCOMPARE(l1->count(), 2);
    // In the list row the company is upper-cased and its line break becomes a space, then fitted
    // to 30 places.
    QVERIFY(l1->item(0)->text().endsWith(campo(QStringLiteral("D'ANGELO SRL VIA ROMA 1"), 30)));

    // The two rows are alike, so either key works for the modify that follows.
    const qint64 id = l1->item(0)->data(Qt::UserRole).toLongLong();
    QVERIFY(clicca_id(l1, id));
    // The percent comes back into its field with a comma decimal.
    QCOMPARE(casella(w, "Text4")->text(), QStringLiteral("12,5"));
    casella(w, "Text5")->setText(QStringLiteral("AG2"));
    // The whole sale is the most an agent can earn.
    for (const auto &[testo, percentuale] : {std::pair{"7,25", 7.25}, std::pair{"100", 100.0}}) {
        casella(w, "Text4")->setText(QString::fromLatin1(testo));
        QVERIFY(premi(w, "Command2"));
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QCOMPARE(amb->valore(QStringLiteral("select percentuale_provvigione from agenti where id_agente = ?"), {id})
                     .toDouble(),
                 percentuale);
    }
    // Modifying renamed one of the two AG1 rows to AG2, so one is left.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from agenti where codice_agente = 'AG1'")).toInt(), 1);
}

// The register's engine on a filled value: the window's messages in their order, then the row.
void TestAgenti::agente_senza_finestra_data()
{
    // Each row runs a write through the engine the window uses, without the window, and checks
    // both the message and the table afterwards.
    QTest::addColumn<QString>("operazione"); // on the stored agent, but "inserisci"
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("percentuale"); // as typed
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // code:percent:name:surname:company
    // The stored agent as the table reads back: the percent as SQLite text "3.0", rows separated
    // by one space.
    const QString prima = QStringLiteral("OLD:3.0:Mario:Bianchi:Bianchi Rappresentanze");
    const QString nuovo = QStringLiteral("AG1:12.5:Mario:D'Angelo:D'Angelo srl\nVia Roma 1");
    // An insert keeps the old row and adds the new one after it.
    QTest::newRow("nuovo, con la virgola") << "inserisci"
                                           << "AG1"
                                           << "12,5" << false << "" << prima + QLatin1Char(' ') + nuovo;
    QTest::newRow("cambiato") << "modifica"
                              << "AG1"
                              << "12,5" << false << "" << nuovo;
    // Minus the whole sale is accepted and stored as -100.0.
    QTest::newRow("tutta la vendita") << "modifica"
                                      << "AG1"
                                      << "-100" << false << ""
                                      << "AG1:-100.0:Mario:D'Angelo:D'Angelo srl\nVia Roma 1";
    // As in the window, a missing code is reported before the unreadable percent.
    QTest::newRow("senza codice, prima della percentuale") << "inserisci"
                                                           << ""
                                                           << "abc" << false << "Errore: inserire un codice" << prima;
    QTest::newRow("percentuale vuota") << "modifica"
                                       << "AG1"
                                       << "" << false << "Errore: inserire una Percentuale" << prima;
    QTest::newRow("percentuale col punto")
        << "inserisci"
        << "AG1"
        << "12.5" << false
        << "Errore: inserire una Percentuale"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("percentuale oltre il cento") << "modifica"
                                                << "AG1"
                                                << "100,01" << false << "Errore: inserire una Percentuale" << prima;
    // With the archive busy nothing is written and the busy message is returned.
    QTest::newRow("archivio occupato") << "inserisci"
                                       << "AG1"
                                       << "5" << true << messaggio_archivio_occupato() << prima;
}

void TestAgenti::agente_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(QString, codice);
    QFETCH(QString, percentuale);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 id = agente(*amb, QStringLiteral("OLD"), 3);
    // The typed percent passes through numero_letto before the engine sees it, so the dot and
    // range checks work on what was read.
    const payments::Agente a{codice, numero_letto(percentuale), QStringLiteral("Mario"), QStringLiteral("D'Angelo"),
                             QStringLiteral("D'Angelo srl\nVia Roma 1")};
    // An empty string expected means the write went through with no message.
    QCOMPARE(esito_scrittura(*amb, occupato, operazione, scritture(payments::AGENTI, id, a)), errore);
    // coalesce prints Null columns as empty text and || '' turns the percent into text, so rows
    // compare as plain strings.
    QCOMPARE(righe_tabella(QStringLiteral("agenti"),
                           QStringLiteral("codice_agente, percentuale_provvigione || '', coalesce(nome_agente, ''),"
                                          " coalesce(cognome_agente, ''), coalesce(ragione_sociale_agente, '')")),
             righe);
}

void TestAgenti::senza_agente_scelto_nulla_cambia()
{
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    documento(*amb, 1, id, 10, QStringLiteral("100"));
    auto *w = apri_agenti();
    // A window just opened has 0 as its chosen agent.
    QCOMPARE(w->agente_selezionato(), 0);
    casella(w, "Text5")->setText(QStringLiteral("NUOVO"));
    casella(w, "Text4")->setText(QStringLiteral("1"));
    // Modify, delete and statement, pressed with no agent chosen, each return without a message or
    // a question.
    for (const char *pulsante : {"Command2", "Command3", "Command5"})
        QVERIFY(premi(w, pulsante));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // The typed "NUOVO" did not replace the stored code.
    QCOMPARE(amb->valore(QStringLiteral("select codice_agente from agenti")).toString(), QStringLiteral("AG1"));
    // No statement rows were written, and no print preview was made.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_agenti")).toInt(), 0);
    QVERIFY(anteprime_registrate().isEmpty());
}

void TestAgenti::elimina_data()
{
    // Whether the agent is named on a document or has a payment, whether deletes on agenti fail,
    // then the outcome and the message it must begin with.
    QTest::addColumn<bool>("con_documento");
    QTest::addColumn<bool>("con_pagamento");
    QTest::addColumn<bool>("guasto");
    QTest::addColumn<bool>("eliminato");
    QTest::addColumn<QString>("messaggio");
    // The message begins with the agent's key, 7, given by the fixture, then the text.
    QTest::newRow("libero") << false << false << false << true << "7Agente Cancellato!";
    // Even an order naming the agent keeps it from being deleted, and nothing is said.
    QTest::newRow("nominato su un documento") << true << false << false << false << "";
    QTest::newRow("con pagamenti") << false << true << false << false << "";
    // The blocking trigger's text reaches the user after "Errore: ".
    QTest::newRow("scrittura fallita") << false << false << true << false << "Errore: disco pieno";
}

void TestAgenti::elimina()
{
    QFETCH(bool, con_documento);
    QFETCH(bool, con_pagamento);
    QFETCH(bool, guasto);
    QFETCH(bool, eliminato);
    QFETCH(QString, messaggio);
    // A fixed key so the document, payment and click can name the agent without reading it back.
    agente(*amb, QStringLiteral("AG7"), 10, 7);
    if (con_documento)
        documento(*amb, 5, 7, 10, QStringLiteral("100"));
    if (con_pagamento)
        pagamento(*amb, 7, QStringLiteral("10"));
    if (guasto)
        blocca(*amb, QStringLiteral("agenti"), QStringLiteral("delete"));

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), 7));
    QVERIFY(premi(w, "Command3"));
    // The row and the list entry go only when the delete went through.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from agenti")).toInt(), eliminato ? 0 : 1);
    QCOMPARE(lista(w, "List1")->count(), eliminato ? 0 : 1);
    // In every case the chosen agent is -1 after a delete press, not the 0 of a new window.
    QCOMPARE(w->agente_selezionato(), -1);
    QCOMPARE(amb->messaggi.mostrati.size(), messaggio.isEmpty() ? 0 : 1);
    if (!messaggio.isEmpty())
        QVERIFY2(amb->messaggi.ultimo().startsWith(messaggio), qPrintable(amb->messaggi.ultimo()));
    if (eliminato) {
        // The confirmation uses the program title and no icon.
        QCOMPARE(amb->messaggi.mostrati.first().titolo, QStringLiteral("Brivao 2005"));
        QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Nessuna);
    }
}

// ---- statement ------------------------------------------------------------------------------

void TestAgenti::compensi_esatti()
{
    // 3,3 % of 0,70 three hundred times: added up as floating values this showed 6,93000000000003.
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 3.3);
    // 300 documents at 3,3 % of 0,70, each earning 0,0231, sum to exactly 6,93.
    for (int n = 1; n <= 300; ++n)
        documento(*amb, 1, id, 3.3, QStringLiteral("0,70"), QStringLiteral("2015-03-01"), n);
    // 6,93 and 0,01 paid make 6,94, so 0,01 more than earned is due back.
    pagamento(*amb, id, QStringLiteral("6,93"));
    pagamento(*amb, id, QStringLiteral("0,01"));

    // The totals are computed here without any window, so the engine and the window's fields are
    // checked against each other.
    const payments::TotaliAgente t = payments::totali_agente(id);
    QCOMPARE(t.compensi, Decimale(*Currency::daTesto(QStringLiteral("6,93"))));
    QCOMPARE(t.da_pagare, Decimale(*Currency::daTesto(QStringLiteral("-0,01"))));

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    QCOMPARE(casella(w, "Text7")->text(), QStringLiteral("6,93"));
    QCOMPARE(casella(w, "Text8")->text(), QStringLiteral("6,94"));
    QCOMPARE(casella(w, "Text9")->text(), QStringLiteral("-0,01"));
    // Each document's commission is shown whole: 0,0231.
    QVERIFY(lista(w, "List2")->item(0)->text().endsWith(QStringLiteral(" € ") + campo(QStringLiteral("0,0231"), 10)));

    // The statement stores the same commissions: its rows add up to the same total.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(w, "Command5"));
    // 300 rows of 231 ten-thousandths sum to 69300, the exact total rounded half to even in stored
    // units.
    QCOMPARE(amb->valore(QStringLiteral("select sum(compenso) from mastro_agenti where sessione = ?"),
                         {id_sessione_corrente})
                 .toLongLong(),
             t.compensi.importo(Arrotondamento::MetaPari).db());
}

// A commission is the stored percent times the taxable total / 100 with every decimal it has,
// in the documents list (cut at the field's width), in the totals and in the statement rows.
void TestAgenti::compenso_con_ogni_decimale_data()
{
    // Documents of one type, percent and taxable total, repeated `volte` times with numbers 1
    // upward.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("percentuale");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<int>("volte");            // documents alike
    QTest::addColumn<QString>("in_lista");     // the commission field of a documents-list row
    QTest::addColumn<QString>("totale");       // "Totale " and "Da pagare all'agente "
    QTest::addColumn<QString>("esatto");       // a statement row's compenso_esatto
    QTest::addColumn<qint64>("decimillesimi"); // a statement row's compenso

    // 12,345 % of 1234,57 is 152,4076665: cut at 10 places in the list and rounded to 1524077
    // ten-thousandths in the statement.
    QTest::newRow("12,345 % di 1.234,57") << 1 << 12.345 << "1234,57" << 1 << "152,407666"
                                          << "152,4076665"
                                          << "152.4076665" << qint64(1524077);
    // Added up as floating values these showed 6,93000000000003.
    QTest::newRow("trecento piccoli") << 1 << 3.3 << "0,70" << 300 << "0,0231"
                                      << "6,93"
                                      << "0.0231" << qint64(231);
    // A zero percent still shows 0 rather than a blank, unlike a document without a percent.
    QTest::newRow("percentuale zero") << 1 << 0.0 << "1234,57" << 1 << "0"
                                      << "0"
                                      << "0" << qint64(0);
    // The credit note's negative total gives a negative commission; the minus sign takes a place,
    // so the list keeps one decimal fewer.
    QTest::newRow("nota di credito") << 4 << 12.345 << "-1234,57" << 1 << "-152,40766"
                                     << "-152,4076665"
                                     << "-152.4076665" << qint64(-1524077);
    // 99,999 % of 999999999,99 is 999989999,9900001; two of them make 1999979999,9800002, and the
    // list cut keeps just "999989999,".
    QTest::newRow("grande") << 1 << 99.999 << "999999999,99" << 2 << "999989999,"
                            << "1999979999,9800002"
                            << "999989999.9900001" << qint64(9999899999900);
    // Half a ten-thousandth: kept, and in ten-thousandths it goes to the even digit.
    QTest::newRow("mezzo decimillesimo") << 1 << 10.0 << "0,0005" << 1 << "0,00005"
                                         << "0,00005"
                                         << "0.00005" << qint64(0);
    // 0,0001 % of 0,0001 is 0,0000000001; the list's ten places show only zeros and the stored
    // compenso is 0.
    QTest::newRow("decimillesimo di decimillesimo") << 1 << 0.0001 << "0,0001" << 1 << "0,00000000"
                                                    << "0,0000000001"
                                                    << "0.0000000001" << qint64(0);
}

void TestAgenti::compenso_con_ogni_decimale()
{
    QFETCH(int, tipo);
    QFETCH(double, percentuale);
    QFETCH(QString, imponibile);
    QFETCH(int, volte);
    QFETCH(QString, in_lista);
    QFETCH(QString, totale);
    QFETCH(QString, esatto);
    QFETCH(qint64, decimillesimi);
    const qint64 id = agente(*amb, QStringLiteral("AG1"), percentuale);
    // Every document gets the same percent, total and date but its own number.
    for (int n = 1; n <= volte; ++n)
        documento(*amb, tipo, id, percentuale, imponibile, QStringLiteral("2015-03-01"), n);

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    // The first row stands for all of them, since every document is alike.
    QVERIFY(lista(w, "List2")->item(0)->text().endsWith(QStringLiteral(" € ") + campo(in_lista, 10)));
    QCOMPARE(casella(w, "Text7")->text(), totale);
    // No payments, so what is due equals what is earned.
    QCOMPARE(casella(w, "Text9")->text(), totale);

    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(w, "Command5"));
    // distinct folds the alike rows into one exact|rounded pair, so any row that differs makes the
    // string differ.
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(distinct compenso_esatto || '|' || compenso)"
                                        " from mastro_agenti where sessione = ?"),
                         {id_sessione_corrente})
                 .toString(),
             esatto + QLatin1Char('|') + QString::number(decimillesimi));
    // One statement row for each document.
    QCOMPARE(
        amb->valore(QStringLiteral("select count(*) from mastro_agenti where sessione = ?"), {id_sessione_corrente})
            .toInt(),
        volte);
    // What the print says is still due: the exact sum of the statement rows.
    QCOMPARE(payments::query_estratto_conto(id, id_sessione_corrente).valori.first().toString(),
             QString(totale).replace(QLatin1Char(','), QLatin1Char('.')));
}

void TestAgenti::estratto_conto_della_sessione()
{
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    const qint64 altro = agente(*amb, QStringLiteral("AG2"), 10);
    // 10 % of 1234,56 is 123,456, kept as 1234560 ten-thousandths in the statement.
    documento(*amb, 1, id, 10, QStringLiteral("1234,56"), QStringLiteral("2015-01-10"));
    // The credit note's -100 earns -10, stored as -100000.
    documento(*amb, 4, id, 10, QStringLiteral("-100"), QStringLiteral("2015-01-20"));
    documento(*amb, 5, id, 10, QStringLiteral("999"), QStringLiteral("2015-01-05")); // an order: no line
    // A document without a percent gets a statement line with a Null compenso.
    documento(*amb, 1, id, QVariant(), QStringLiteral("50"), QStringLiteral("2015-01-06"));
    // The second agent's document and payment must not enter the chosen agent's statement.
    documento(*amb, 1, altro, 10, QStringLiteral("500"));
    pagamento(*amb, id, QStringLiteral("15"), QStringLiteral("2015-02-01"));
    pagamento(*amb, altro, QStringLiteral("1"));
    // Another running copy's rows are not ours to touch.
    amb->sql(QStringLiteral(
                 "insert into mastro_agenti (sessione, data, compenso, agente) values ('ALTRA', '2015-01-01', 1, ?)"),
             {id});

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    const QString righe = QStringLiteral("select group_concat(data || ':' || ifnull(compenso, '-') || ':'"
                                         " || ifnull(importo_pagato, '-') || ':' || agente, ' ') from"
                                         " (select * from mastro_agenti where sessione = ? order by data)");
    // The chosen agent's rows by date: the no-percent invoice, the invoice, the credit note and
    // the payment of 15.
    const QString attese = QStringLiteral("2015-01-06:-:-:%1 2015-01-10:1234560:-:%1 2015-01-20:-100000:-:%1"
                                          " 2015-02-01:-:150000:%1")
                               .arg(id);
    // Pressing twice checks that the second run leaves the same rows as the first.
    for (int volta = 0; volta < 2; ++volta) {
        amb->messaggi.risposte.enqueue(false);
        QVERIFY(premi(w, "Command5"));
        // Printing again replaces the session's rows instead of adding to them.
        QCOMPARE(amb->valore(righe, {id_sessione_corrente}).toString(), attese);
    }
    // Each press asks the same yes/no question under the program title.
    QCOMPARE(amb->messaggi.testi(), QStringList(2, QStringLiteral("Stampa l'estratto conto dell'agente?")));
    QCOMPARE(amb->messaggi.mostrati.first().titolo, QStringLiteral("Brivao 2005"));
    QVERIFY(amb->messaggi.mostrati.first().si_no);
    // Both answers were No, so nothing was previewed.
    QVERIFY(anteprime_registrate().isEmpty());
    // The other session's row is still there after both runs.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_agenti where sessione = 'ALTRA'")).toInt(), 1);
    // Totals and the statement agree.
    QCOMPARE(casella(w, "Text9")->text(), QStringLiteral("98,456"));
}

void TestAgenti::estratto_conto_stampato()
{
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    documento(*amb, 1, id, 10, QStringLiteral("105"), QStringLiteral("2015-01-10"));
    documento(*amb, 1, id, 10, QStringLiteral("202,5"), QStringLiteral("2015-01-20"));
    pagamento(*amb, id, QStringLiteral("15"), QStringLiteral("2015-02-01"));

    auto *w = apri_agenti();
    QVERIFY(clicca_id(lista(w, "List1"), id));
    // Yes to the print question makes exactly one preview of the statement report.
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command5"));
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &a = anteprime_registrate().first();
    QCOMPARE(QFileInfo(a.file).fileName(), QStringLiteral("report_fatturea.rpt"));
    QVERIFY(a.titolo.isEmpty());
    // The query gets the amount due with a dot decimal, then the agent and the session.
    QCOMPARE(w->CrystalReport1.valori_query(), (QVariantList{QStringLiteral("15.75"), id, id_sessione_corrente}));
    // Newest first: each commission and each payment, their totals and what is still due.
    QCOMPARE(a.testo.trimmed(), QStringLiteral("ESTRATTO CONTO AGENTE AG1\n"
                                               "Agente: AG1\n"
                                               "Mario Bianchi\n"
                                               "Bianchi Rappresentanze\n"
                                               "Provvigione attuale: 10 %\n"
                                               "Data | Provvigione | Pagato all'agente\n"
                                               "01/02/2015 |  | 15,00\n"
                                               "20/01/2015 | 20,25 | \n"
                                               "10/01/2015 | 10,50 | \n"
                                               "Totale | 30,75 | 15,00\n"
                                               "Da pagare all'agente | 15,75"));
}

// ---- payments to agents ---------------------------------------------------------------------

void TestAgenti::pagamenti_controllo_data()
{
    // The amount and date typed, whether an agent is chosen, and the one message expected.
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("scegli_agente");
    QTest::addColumn<QString>("messaggio");
    // Both fields are wrong and no agent is chosen; only the amount is reported, so it is checked
    // first.
    QTest::newRow("importo di testo, prima del resto") << "dieci"
                                                       << "xx" << false << "Errore: inserire un importo corretto";
    QTest::newRow("importo vuoto") << ""
                                   << "05/03/2015" << true << "Errore: inserire un importo corretto";
    QTest::newRow("importo col punto")
        << "10.50"
        << "05/03/2015" << true
        << "Errore: inserire un importo corretto"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.";
    // More digits than any amount the program stores.
    QTest::newRow("importo oltre i limiti") << "100.000.000.000.000.000.000"
                                            << "05/03/2015" << true << "Errore: inserire un importo corretto";
    // A thousand million is already past the largest amount accepted.
    QTest::newRow("importo oltre il massimo") << "1.000.000.000,00"
                                              << "05/03/2015" << true << "Errore: inserire un importo corretto";
    // A date that cannot exist is refused even though it is written correctly.
    QTest::newRow("data impossibile") << "10"
                                      << "31/02/2015" << true << "Errore: inserire una data corretta";
    QTest::newRow("nessun agente") << "10"
                                   << "05/03/2015" << false << "Errore: selezionare un agente";
}

void TestAgenti::pagamenti_controllo()
{
    QFETCH(QString, importo);
    QFETCH(QString, data);
    QFETCH(bool, scegli_agente);
    QFETCH(QString, messaggio);
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    // A stored payment so that there is a row to click before "Nuovo".
    const qint64 p = pagamento(*amb, id, QStringLiteral("1"));
    payments::Pagamenti_agenti w;
    if (!scegli_agente) {
        // A payment chosen and the panel reset by "Nuovo": no agent is left chosen.
        QVERIFY(clicca_id(lista(&w, "List1"), p));
        QVERIFY(premi(&w, "Command1"));
    } else {
        // The agent is picked in the combo by its key.
        QVERIFY(seleziona_combo(combo(&w, "Combo1"), id));
    }
    casella(&w, "Text1")->setText(importo);
    casella(&w, "Text2")->setText(data);
    QVERIFY(premi(&w, "Command3"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    // Only the fixture's payment is in the table: the refused press wrote nothing.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_agenti")).toInt(), 1);
    // A refused check keeps what was typed.
    QCOMPARE(casella(&w, "Text1")->text(), importo);
    QCOMPARE(casella(&w, "Text2")->text(), data);
    // A chosen agent stays chosen after a refused check; after "Nuovo" none is.
    QCOMPARE(w.agente_selezionato(), scegli_agente ? id : -1);
}

void TestAgenti::pagamenti_inserisci_modifica_elimina()
{
    // The code is stored lower-case and the agents are inserted out of code order, to check
    // sorting and display in the combo.
    const qint64 a1 = agente(*amb, QStringLiteral("ag1"), 12.5);
    const qint64 a2 = agente(*amb, QStringLiteral("AG0"), 5);
    payments::Pagamenti_agenti w;
    QComboBox *c1 = combo(&w, "Combo1");
    QCOMPARE(c1->count(), 2);
    // Entries are sorted by code and upper-cased; the percent appears with a comma and without
    // decimals when whole.
    QCOMPARE(c1->itemText(0), QStringLiteral("AG0 (5%)"));
    QCOMPARE(c1->itemText(1), QStringLiteral("AG1 (12,5%)"));
    // "Nuovo" several times never repeats the means of payment.
    QVERIFY(premi(&w, "Command1"));
    QVERIFY(premi(&w, "Command1"));
    QComboBox *c2 = combo(&w, "Combo2");
    // Five entries with a blank first.
    QCOMPARE(c2->count(), 5);
    QCOMPARE(c2->itemText(0), QString());
    QCOMPARE(c2->itemText(3), QStringLiteral("BONIFICO BANCARIO"));

    // Typed out of date order; the list shows the newest first.
    auto inserisci = [&](qint64 ag, const QString &importo, const QString &data, const QString &mezzo) {
        QVERIFY(seleziona_combo(c1, ag));
        casella(&w, "Text1")->setText(importo);
        casella(&w, "Text2")->setText(data);
        c2->setEditText(mezzo);
        QVERIFY(premi(&w, "Command3"));
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        // The panel is emptied after a stored payment.
        QVERIFY(casella(&w, "Text1")->text().isEmpty());
        QCOMPARE(w.agente_selezionato(), -1);
    };
    // "1.234,5" is stored as 12345000 and "5/3/2015" as 2015-03-05; a typed means of payment is
    // kept as typed, lower-case included.
    inserisci(a1, QStringLiteral("1.234,5"), QStringLiteral("5/3/2015"), QStringLiteral("bonifico"));
    // A negative amount and an empty means are both accepted.
    inserisci(a1, QStringLiteral("-20"), QStringLiteral("01/01/2016"), QString());
    // Zero is accepted, and the two-digit year "15" is read as 2015.
    inserisci(a2, QStringLiteral("0"), QStringLiteral("1/1/15"), QStringLiteral("CONTANTI"));
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(agente || ':' || importo_pagato || ':' || data_pagamento"
                                        " || ':' || modalita_pagamento, ' ') from"
                                        " (select * from pagamenti_agenti order by id_pagamento_agente)"))
                 .toString(),
             QStringLiteral("%1:12345000:2015-03-05:bonifico %1:-200000:2016-01-01: %2:0:2015-01-01:CONTANTI")
                 .arg(a1)
                 .arg(a2));
    QListWidget *l = lista(&w, "List1");
    QCOMPARE(l->count(), 3);
    // The newest date first; here the code is shown as stored, not upper-cased as in the combo,
    // and the empty means still takes its 20 places.
    QCOMPARE(l->item(0)->text(), campo(QStringLiteral("01/01/2016"), 10) + QLatin1Char(' ') +
                                     campo(QStringLiteral("ag1"), 10) + QLatin1Char(' ') + campo(QString(), 20) +
                                     QStringLiteral(" EUR ") + campo(QStringLiteral("-20"), 10));
    QCOMPARE(l->item(1)->text(), campo(QStringLiteral("05/03/2015"), 10) + QLatin1Char(' ') +
                                     campo(QStringLiteral("ag1"), 10) + QLatin1Char(' ') +
                                     campo(QStringLiteral("bonifico"), 20) + QStringLiteral(" EUR ") +
                                     campo(QStringLiteral("1234,5"), 10));

    // "Modifica" with nothing chosen.
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Selezionare un Pagamento")});
    QCOMPARE(amb->messaggi.mostrati.first().titolo, QStringLiteral("Brivao 2005"));
    QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Nessuna);
    amb->messaggi.svuota();

    // Choosing a payment loads it; another agent chosen moves the payment to it.
    const qint64 p = l->item(1)->data(Qt::UserRole).toLongLong();
    QVERIFY(clicca_id(l, p));
    QCOMPARE(casella(&w, "Text1")->text(), QStringLiteral("1234,5"));
    QCOMPARE(casella(&w, "Text2")->text(), QStringLiteral("05/03/2015"));
    QCOMPARE(c1->currentText(), QStringLiteral("AG1"));
    QCOMPARE(c2->currentText(), QStringLiteral("bonifico"));
    QCOMPARE(w.agente_selezionato(), a1);
    // Picking a2 before modifying moves the payment to that agent.
    QVERIFY(seleziona_combo(c1, a2));
    casella(&w, "Text1")->setText(QStringLiteral("99,99"));
    QVERIFY(premi(&w, "Command2"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // 99,99 is stored as 999900 under a2.
    QCOMPARE(amb->valore(QStringLiteral("select agente || ':' || importo_pagato from pagamenti_agenti"
                                        " where id_pagamento_agente = ?"),
                         {p})
                 .toString(),
             QStringLiteral("%1:999900").arg(a2));
    // After a stored modify no payment is left chosen.
    QCOMPARE(w.pagamento_selezionato(), -1);

    // "Elimina" with nothing chosen does nothing; with a payment chosen, deletes it unasked.
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_agenti")).toInt(), 3);
    QVERIFY(clicca_id(l, p));
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_agenti")).toInt(), 2);
    QCOMPARE(l->count(), 2);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// The agent is deleted after the window has loaded its combo, so the combo still offers it.
void TestAgenti::pagamenti_agente_cancellato_nel_frattempo()
{
    const qint64 id = agente(*amb, QStringLiteral("AG1"), 10);
    payments::Pagamenti_agenti w;
    amb->sql(QStringLiteral("delete from agenti where id_agente = ?"), {id});
    QVERIFY(seleziona_combo(combo(&w, "Combo1"), id));
    casella(&w, "Text1")->setText(QStringLiteral("10"));
    casella(&w, "Text2")->setText(QStringLiteral("05/03/2015"));
    QVERIFY(premi(&w, "Command3"));
    // The stale choice is reported as no agent chosen and nothing is written.
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: selezionare un agente")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_agenti")).toInt(), 0);
}

void TestAgenti::pagamenti_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored payment, but "inserisci"
    QTest::addColumn<int>("agente");         // 1 the stored one's, 2 another, 0 none, -1 one deleted
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // agent:amount:date:kind, agents 1 and 2 as A1 and A2
    const QString prima = QStringLiteral("A1:10000:2015-03-02:CONTANTI");
    // A new payment for the second agent, added after the stored one.
    QTest::newRow("nuovo") << "inserisci" << 2 << "1.234,5"
                           << "5/3/15" << false << "" << prima + " A2:12345000:2015-03-05:BONIFICO";
    // Modifying moves the stored payment to the other agent: -0,5 is stored as -5000.
    QTest::newRow("cambiato, ad altro agente") << "modifica" << 2 << "-0,5"
                                               << "01/01/2016" << false << ""
                                               << "A2:-5000:2016-01-01:BONIFICO";
    QTest::newRow("eliminato") << "elimina" << 1 << ""
                               << "" << false << ""
                               << "";
    // As in the window, the amount with a dot is reported before the impossible date.
    QTest::newRow("importo col punto, prima della data")
        << "inserisci" << 1 << "10.50"
        << "31/02/2015" << false
        << "Errore: inserire un importo corretto"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("importo oltre il massimo")
        << "modifica" << 1 << "1.000.000.000,00"
        << "05/03/2015" << false << "Errore: inserire un importo corretto" << prima;
    QTest::newRow("data impossibile") << "inserisci" << 1 << "10"
                                      << "31/02/2015" << false << "Errore: inserire una data corretta" << prima;
    QTest::newRow("nessun agente") << "inserisci" << 0 << "10"
                                   << "05/03/2015" << false << "Errore: selezionare un agente" << prima;
    // A key no longer in agenti is refused like no agent at all.
    QTest::newRow("agente cancellato") << "modifica" << -1 << "10"
                                       << "05/03/2015" << false << "Errore: selezionare un agente" << prima;
    QTest::newRow("archivio occupato: nuovo") << "inserisci" << 1 << "10"
                                              << "05/03/2015" << true << messaggio_archivio_occupato() << prima;
    // A busy archive stops a delete too, and the stored row stays.
    QTest::newRow("archivio occupato: eliminato") << "elimina" << 1 << ""
                                                  << "" << true << messaggio_archivio_occupato() << prima;
}

void TestAgenti::pagamenti_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(int, agente);
    QFETCH(QString, importo);
    QFETCH(QString, data);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    // Qualified because the int agente fetched from the row hides the fixture function.
    const qint64 a1 = fixture_agenti::agente(*amb, QStringLiteral("AG1"), 10);
    const qint64 a2 = fixture_agenti::agente(*amb, QStringLiteral("AG2"), 5);
    // An agent inserted and then deleted, so its key is one that agenti no longer has.
    const qint64 tolto = fixture_agenti::agente(*amb, QStringLiteral("AG3"), 5);
    amb->sql(QStringLiteral("delete from agenti where id_agente = ?"), {tolto});
    const qint64 id = pagamento(*amb, a1, QStringLiteral("1"));

    payments::PagamentoAgente p;
    // 1 and 2 pick the stored agents, a negative value the deleted one, and 0 gives -1, no agent.
    p.agente = agente == 1 ? a1 : agente == 2 ? a2 : agente < 0 ? tolto : -1;
    p.importo = importo_letto(importo);
    p.data = leggi_data(data);
    p.modalita = QStringLiteral("BONIFICO");
    QCOMPARE(esito_scrittura(*amb, occupato, operazione, scritture(payments::PAGAMENTI_AGENTI, id, p)), errore);
    // Prefixing "A" to the agent key lets the rows compare against A1 and A2.
    QCOMPARE(righe_tabella(QStringLiteral("pagamenti_agenti"),
                           QStringLiteral("'A' || agente, importo_pagato, data_pagamento, modalita_pagamento")),
             righe);
}

// ---- VAT payments ---------------------------------------------------------------------------

void TestAgenti::iva_controllo_data()
{
    // The date and amount typed into the VAT payment panel, and the one message expected.
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("messaggio");
    // Both fields are wrong; only the date is reported, so the date is checked first.
    QTest::newRow("data di testo, prima dell'importo") << "ieri"
                                                       << "x"
                                                       << "Errore: Inserire una data corretta.";
    QTest::newRow("data vuota") << ""
                                << "10"
                                << "Errore: Inserire una data corretta.";
    QTest::newRow("importo di testo") << "16/03/2015"
                                      << "mille"
                                      << "Errore: Inserire un valore numerico per l'importo";
    QTest::newRow("importo vuoto") << "16/03/2015"
                                   << ""
                                   << "Errore: Inserire un valore numerico per l'importo";
    QTest::newRow("importo col punto")
        << "16/03/2015"
        << "1234.56"
        << "Errore: Inserire un valore numerico per l'importo"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.";
    QTest::newRow("importo oltre i limiti") << "16/03/2015"
                                            << "100.000.000.000.000.000.000"
                                            << "Errore: Inserire un valore numerico per l'importo";
    // Negative amounts have a limit too.
    QTest::newRow("importo oltre il massimo") << "16/03/2015"
                                              << "-1.000.000.000,00"
                                              << "Errore: Inserire un valore numerico per l'importo";
}

void TestAgenti::iva_controllo()
{
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(QString, messaggio);
    // The window is built directly, without the name registry, since only its checks are tested.
    payments::pagamento_iva w;
    casella(&w, "Text1")->setText(data);
    casella(&w, "Text2")->setText(importo);
    QVERIFY(premi(&w, "Command3"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Informazione);
    // Nothing reached pagamenti_iva.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_iva")).toInt(), 0);
}

void TestAgenti::iva_inserisci_modifica_elimina()
{
    auto *w = apri<payments::pagamento_iva>(QStringLiteral("pagamento_iva"));
    QVERIFY(w);
    // The header field lays out ID, DATA and IMPORTO in 10, 15 and 15 places, as the list rows do.
    QCOMPARE(casella(w, "Text3")->text(), campo(QStringLiteral("ID"), 10) + campo(QStringLiteral("DATA"), 15) +
                                              campo(QStringLiteral("IMPORTO"), 15));
    // "Elimina" and "Modifica" with nothing chosen.
    for (const char *pulsante : {"Command10", "Command2"}) {
        amb->messaggi.svuota();
        QVERIFY(premi(w, pulsante));
        QCOMPARE(amb->messaggi.testi(),
                 QStringList{QStringLiteral("Errore: Non è stato selezionato nessun pagamento.")});
    }
    amb->messaggi.svuota();

    // "16/3/15" is read as 2015-03-16 and "1.234,56" as 12345600.
    casella(w, "Text1")->setText(QStringLiteral("16/3/15"));
    casella(w, "Text2")->setText(QStringLiteral("1.234,56"));
    QVERIFY(premi(w, "Command3"));
    QVERIFY(premi(w, "Command3")); // twice: two equal payments
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(casella(w, "Text2")->text(), QStringLiteral("1.234,56")); // the panel keeps its values
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_iva where data_pagamento_iva = '2015-03-16'"
                                        " and importo_pagamento_iva = 12345600"))
                 .toInt(),
             2);
    QListWidget *l = lista(w, "List1");
    QCOMPARE(l->count(), 2);
    const qint64 id = l->item(0)->data(Qt::UserRole).toLongLong();
    // Rows show key, date and amount in the header's widths, the amount with a comma and without
    // thousands dots.
    QCOMPARE(l->item(0)->text(), campo(QString::number(id), 10) + campo(QStringLiteral("16/03/2015"), 15) +
                                     campo(QStringLiteral("1234,56"), 15));

    QVERIFY(clicca_id(l, id));
    // A negative amount is accepted: -0,5 is stored as -5000.
    casella(w, "Text2")->setText(QStringLiteral("-0,5"));
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(
        amb->valore(QStringLiteral("select importo_pagamento_iva from pagamenti_iva where id_pagamento_iva = ?"), {id})
            .toLongLong(),
        -5000);

    // Answered No: nothing deleted, nothing said, the panel emptied.
    QVERIFY(clicca_id(l, id));
    // No to the delete question.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(w, "Command10"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Sei sicuro di voler eliminare il pagamento %1 ?").arg(id)});
    // The question uses the program title and no icon.
    QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma);
    QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Nessuna);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_iva")).toInt(), 2);
    QVERIFY(casella(w, "Text1")->text().isEmpty());
    // Even after a No the panel is emptied and the choice cleared.
    QCOMPARE(w->pagamento_selezionato(), -1);

    amb->messaggi.svuota();
    QVERIFY(clicca_id(l, id));
    // Yes this time; the deletion is then confirmed in a message.
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command10"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Pagamento eliminato"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_iva where id_pagamento_iva = ?"), {id}).toInt(),
             0);
    // The list drops the deleted row.
    QCOMPARE(l->count(), 1);

    QVERIFY(premi(w, "Command4")); // "Esci" closes the window
    // QTRY_VERIFY runs the event loop until the window is gone, in case closing finishes after the
    // press returns.
    QTRY_VERIFY(!finestra_aperta(QStringLiteral("pagamento_iva")));
}

void TestAgenti::iva_modifica_riseleziona_per_id_esatto()
{
    // Keys 1, 12 and 123 all begin with the same digit, so only a match on the whole key reselects
    // 12 after the modify.
    for (qint64 id : {1, 12, 123})
        amb->sql(QStringLiteral("insert into pagamenti_iva values (?, '2015-01-16', 10000)"), {id});
    payments::pagamento_iva w;
    QListWidget *l = lista(&w, "List1");
    QVERIFY(clicca_id(l, 12));
    casella(&w, "Text1")->setText(QStringLiteral("16/02/2015"));
    casella(&w, "Text2")->setText(QStringLiteral("2,5"));
    QVERIFY(premi(&w, "Command2"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // After the modify, 12 stays chosen, its row current and the panel holding the new values.
    QCOMPARE(w.pagamento_selezionato(), 12);
    QCOMPARE(l->currentItem()->data(Qt::UserRole).toLongLong(), 12);
    QCOMPARE(casella(&w, "Text1")->text(), QStringLiteral("16/02/2015"));
    QCOMPARE(casella(&w, "Text2")->text(), QStringLiteral("2,5"));
    // Only row 12 changed: 2,5 is stored as 25000 and the date as 2015-02-16.
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(id_pagamento_iva || ':' || data_pagamento_iva || ':'"
                                        " || importo_pagamento_iva, ' ') from pagamenti_iva"))
                 .toString(),
             QStringLiteral("1:2015-01-16:10000 12:2015-02-16:25000 123:2015-01-16:10000"));
}

void TestAgenti::iva_errore_di_scrittura()
{
    amb->sql(QStringLiteral("insert into pagamenti_iva values (5, '2015-01-16', 10000)"));
    // Every delete on pagamenti_iva now aborts.
    blocca(*amb, QStringLiteral("pagamenti_iva"), QStringLiteral("delete"));
    payments::pagamento_iva w;
    QVERIFY(clicca_id(lista(&w, "List1"), 5));
    // Yes to the delete question, so the delete is attempted.
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command10"));
    // The failure is said; never "Pagamento eliminato".
    QCOMPARE(amb->messaggi.mostrati.size(), 2);
    QVERIFY2(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: disco pieno")),
             qPrintable(amb->messaggi.ultimo()));
    // The row is still there.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from pagamenti_iva")).toInt(), 1);
}

void TestAgenti::iva_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored payment, but "inserisci"
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // date:amount
    const QString prima = QStringLiteral("2015-01-16:10000");
    // A new payment after the stored one, its date and amount read as in the window.
    QTest::newRow("nuovo") << "inserisci"
                           << "16/3/15"
                           << "1.234,56" << false << "" << prima + " 2015-03-16:12345600";
    QTest::newRow("cambiato") << "modifica"
                              << "16/02/2015"
                              << "-0,5" << false << ""
                              << "2015-02-16:-5000";
    // Deleting leaves no rows, so the expected text is empty.
    QTest::newRow("eliminato") << "elimina"
                               << ""
                               << "" << false << ""
                               << "";
    // As in the window, the empty date is reported before the bad amount.
    QTest::newRow("data vuota, prima dell'importo") << "inserisci"
                                                    << ""
                                                    << "x" << false << "Errore: Inserire una data corretta." << prima;
    QTest::newRow("importo col punto")
        << "modifica"
        << "16/03/2015"
        << "1234.56" << false
        << "Errore: Inserire un valore numerico per l'importo"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("importo vuoto") << "inserisci"
                                   << "16/03/2015"
                                   << "" << false << "Errore: Inserire un valore numerico per l'importo" << prima;
    // With the archive busy, neither a modify nor a delete changes the stored row.
    QTest::newRow("archivio occupato: cambiato") << "modifica"
                                                 << "16/03/2015"
                                                 << "1" << true << messaggio_archivio_occupato() << prima;
    QTest::newRow("archivio occupato: eliminato") << "elimina"
                                                  << ""
                                                  << "" << true << messaggio_archivio_occupato() << prima;
}

void TestAgenti::iva_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(QString, data);
    QFETCH(QString, importo);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    // The stored payment's key is what modify and delete act on.
    const qint64 id = amb->sql(QStringLiteral("insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva)"
                                              " values ('2015-01-16', 10000)"));
    // Date and amount pass through the same readers as the window's fields before the engine
    // checks them.
    const payments::PagamentoIva p{leggi_data(data), importo_letto(importo)};
    QCOMPARE(esito_scrittura(*amb, occupato, operazione, scritture(payments::PAGAMENTI_IVA, id, p)), errore);
    QCOMPARE(
        righe_tabella(QStringLiteral("pagamenti_iva"), QStringLiteral("data_pagamento_iva, importo_pagamento_iva")),
        righe);
}

// ---- another copy holding the file ----------------------------------------------------------

void TestAgenti::scrittura_rifiutata_data()
{
    // Each row names the window, SQL to run first, a list to pick a row from, fields set as
    // name=value, the button pressed and a table.
    colonne_scrittura_rifiutata();
    QTest::newRow("agente inserito") << "Agenti"
                                     << ""
                                     << "" << QStringList{"Text5=AG1", "Text4=12,5"} << "Command1"
                                     << "agenti";
    QTest::newRow("pagamento IVA inserito") << "pagamento_iva"
                                            << ""
                                            << "" << QStringList{"Text1=16/03/2015", "Text2=1.234,56"} << "Command3"
                                            << "pagamenti_iva";
    QTest::newRow("pagamento IVA eliminato")
        << "pagamento_iva"
        << "insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) values ('2015-03-16', 100000)"
        << "List1" << QStringList{} << "Command10"
        << "pagamenti_iva";
}

void TestAgenti::scrittura_rifiutata()
{
    // The shared check runs with the current row's values.
    verifica_scrittura_rifiutata(*amb, scrittura_rifiutata_corrente());
}

QTEST_MAIN(TestAgenti)
#include "test_agenti.moc"
