// The shared routines, money and Italian formats, the session id, the login and the exit.
#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/currency.h"
#include "app/finestre.h"
#include "app/frmLogin.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "app/principale.h"
#include "app/testi_compatti.h"
#include "articles/giacenza_articolo.h"
#include "db/aggiornamento.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "db/transazione.h"
#include "documents/EditoreDocumento.h"
#include "platform/orologio.h"
#include "platform/programmi_esterni.h"
#include "tests/support/altra_copia.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/disco_guasto.h"
#include "warehouse/giacenze_tenute.h"
#include "warehouse/righe_magazzino.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <optional>
#include <sqlite3.h>
#include <thread>

class TestApp : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void togli_null_data();
    void togli_null();
    void cerca_in_lista_data();
    void cerca_in_lista();
    void cerca_in_lista_esegue_il_click();
    void date_data();
    void date();
    void dammi_anno_data();
    void dammi_anno();
    void leggi_parametro();
    void leggi_numero_data();
    void leggi_numero();
    void traduzioni_qt();
    void transazione();
    void leggi_data_data();
    void leggi_data();
    void formati_data();
    void formati();
    void formati_importo_data();
    void formati_importo();
    void lettera_tipo_cf_data();
    void lettera_tipo_cf();
    void periodo_trimestre_data();
    void periodo_trimestre();
    void combo_parti();
    void currency_data();
    void currency();
    void arrotondamento_sql_data();
    void arrotondamento_sql();
    void modello_like_data();
    void modello_like();
    void like_con_apici_e_accenti();
    void id_sessione();
    void id_sessione_gia_usato_si_ripesca();
    void id_sessione_di_un_altra_copia();
    void login_data();
    void login();
    void login_fallito_si_riprova();
    void login_hash_vecchio_riscritto();
    void login_database_mancante();
    void login_interrotto_data();
    void login_interrotto();
    void login_archivio_danneggiato_data();
    void login_archivio_danneggiato();
    void avvio_pulisce_le_sessioni_terminate();
    void finestra_principale_titolo_e_menu();
    void uscita_data();
    void uscita();
    void uscita_senza_azienda();
    void copia_di_backup_mentre_un_altra_copia_scrive();
    void copia_di_backup_fallita_lascia_la_precedente_data();
    void copia_di_backup_fallita_lascia_la_precedente();
    void copia_di_backup_non_riuscita_data();
    void copia_di_backup_non_riuscita();
    void copia_di_backup_con_avanzamento();
    void testi_compatti();
    void calcolo_di_fondo_interrotto_data();
    void calcolo_di_fondo_interrotto();
    void calcolo_di_fondo_non_ferma_un_salvataggio();
    void calcolo_di_fondo_solo_l_ultima_richiesta();
    void archivio_precedente_aggiornato();
    void archivio_con_viste_in_euro();
    void archivio_compattato_data();
    void archivio_compattato();
    void archivio_precedente_non_aggiornato_data();
    void archivio_precedente_non_aggiornato();
    void aggiornamento_archivio_data();
    void aggiornamento_archivio();
    void giacenza_non_letta_non_e_zero();
    void scrittura_attende_l_altra_copia_data();
    void scrittura_attende_l_altra_copia();
    void scrittura_oltre_l_attesa_e_rifiutata();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestApp::togli_null_data()
{
    QTest::addColumn<QVariant>("valore");
    QTest::addColumn<QVariant>("atteso");
    QTest::newRow("null") << QVariant() << QVariant(QString());
    QTest::newRow("zero") << QVariant(0) << QVariant(0);
    QTest::newRow("testo vuoto") << QVariant(QString()) << QVariant(QString());
    QTest::newRow("testo") << QVariant(QStringLiteral("ROSSI")) << QVariant(QStringLiteral("ROSSI"));
}

void TestApp::togli_null()
{
    QFETCH(QVariant, valore);
    QFETCH(QVariant, atteso);
    const QVariant r = ::togli_null(valore);
    QCOMPARE(r, atteso);
    QCOMPARE(r.typeId(), atteso.typeId());
}

void TestApp::cerca_in_lista_data()
{
    QTest::addColumn<QStringList>("righe");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<int>("salta");
    QTest::addColumn<int>("riga");
    const QStringList citta{QStringLiteral("MILANO"), QStringLiteral("ROMA"), QStringLiteral("ROVIGO")};
    QTest::newRow("ro") << citta << QStringLiteral("ro") << 0 << 1;
    QTest::newRow("ROV") << citta << QStringLiteral("ROV") << 0 << 2;
    QTest::newRow("nessuna") << citta << QStringLiteral("RZ") << 0 << -1;
    QTest::newRow("vuoto") << citta << QString() << 0 << 0;
    QTest::newRow("salta") << QStringList{QStringLiteral("C ROSSI"), QStringLiteral("F ROSSI")}
                           << QStringLiteral("ross") << 2 << 0;
    QTest::newRow("blank iniziale") << citta << QStringLiteral(" ro") << 0 << -1;
}

void TestApp::cerca_in_lista()
{
    QFETCH(QStringList, righe);
    QFETCH(QString, testo);
    QFETCH(int, salta);
    QFETCH(int, riga);
    QListWidget lista;
    lista.addItems(righe);
    ::cerca_in_lista(&lista, testo, salta);
    QCOMPARE(lista.currentRow(), riga);
}

void TestApp::cerca_in_lista_esegue_il_click()
{
    QListWidget lista;
    lista.addItems({QStringLiteral("MILANO"), QStringLiteral("ROMA")});
    QList<int> click;
    al_click_riga(&lista, &lista, [&](int riga) { click << riga; });
    ::cerca_in_lista(&lista, QStringLiteral("ro"), 0);
    ::cerca_in_lista(&lista, QStringLiteral("rom"), 0); // the same row chosen again runs it again
    QCOMPARE(click, (QList<int>{1, 1}));
    ::cerca_in_lista(&lista, QStringLiteral("x"), 0);
    QCOMPARE(click, (QList<int>{1, 1}));
}

void TestApp::date_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("mgA");
    QTest::addColumn<QString>("amg");
    QTest::newRow("completa") << "01/02/2015"
                              << "02/01/2015"
                              << "2015-02-01";
    QTest::newRow("corta") << "1/2/15"
                           << "2/1/15"
                           << "15-2-1";
    QTest::newRow("senza zeri") << "5/3/2014"
                                << "3/5/2014"
                                << "2014-3-5";
    QTest::newRow("terza barra resta nell'anno") << "1/2/2015/x"
                                                 << "2/1/2015/x"
                                                 << "2015/x-2-1";
}

void TestApp::date()
{
    QFETCH(QString, data);
    QFETCH(QString, mgA);
    QFETCH(QString, amg);
    QCOMPARE(data_mese_giorno_anno(data), mgA);
    QCOMPARE(data_anno_mese_giorno(data), amg);
}

void TestApp::dammi_anno_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("anno");
    QTest::newRow("4 cifre") << "01/01/2015" << 2015;
    QTest::newRow("2 cifre") << "01/01/15" << 2015;
    QTest::newRow("99") << "01/01/99" << 2099;
    QTest::newRow("3 cifre") << "01/01/015" << 0;
    QTest::newRow("1 cifra") << "01/01/5" << 0;
    QTest::newRow("anno solo") << "2015" << 2015;
    QTest::newRow("blank finale") << "01/01/2015 " << 0;
    QTest::newRow("non numero") << "01/01/abcd" << 0;
}

void TestApp::dammi_anno()
{
    QFETCH(QString, data);
    QFETCH(int, anno);
    QCOMPARE(::dammi_anno(data), anno);
}

void TestApp::leggi_parametro()
{
    QCOMPARE(::leggi_parametro(QStringLiteral("non esiste")), QString());
    amb->sql(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values (?, ?)"),
             {QStringLiteral("l'altro"), QStringLiteral("valore")});
    QCOMPARE(::leggi_parametro(QStringLiteral("l'altro")), QStringLiteral("valore"));
}

void TestApp::leggi_numero_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("valore");
    QTest::addColumn<bool>("suggerimento"); // refused with the hint to use the comma
    QTest::newRow("virgola") << "12,5" << true << 12.5 << false;
    QTest::newRow("intero") << "1234" << true << 1234.0 << false;
    QTest::newRow("migliaia") << "1.234" << true << 1234.0 << false;
    QTest::newRow("milioni") << "1.234.567" << true << 1234567.0 << false;
    QTest::newRow("migliaia e decimali") << "1.234,56" << true << 1234.56 << false;
    QTest::newRow("spazi") << "  7 " << true << 7.0 << false;
    QTest::newRow("negativo") << "-0,5" << true << -0.5 << false;
    QTest::newRow("solo decimali") << ",5" << true << 0.5 << false;
    QTest::newRow("punto decimale") << "12.5" << false << 0.0 << true;
    QTest::newRow("punto e due decimali") << "12.50" << false << 0.0 << true;
    QTest::newRow("forma inglese") << "1,234.56" << false << 0.0 << true;
    QTest::newRow("zero e punto") << "0.500" << false << 0.0 << true;
    QTest::newRow("gruppo corto") << "1.23" << false << 0.0 << true;
    QTest::newRow("gruppi sbagliati") << "12.34,5" << false << 0.0 << true;
    QTest::newRow("vuoto") << "" << false << 0.0 << false;
    QTest::newRow("segno solo") << "-" << false << 0.0 << false;
    QTest::newRow("lettere") << "abc" << false << 0.0 << false;
    QTest::newRow("lettere col punto") << "a.b" << false << 0.0 << false;
    QTest::newRow("due virgole") << "1,2,3" << false << 0.0 << false;
    QTest::newRow("esponente") << "1e3" << false << 0.0 << false;
    QTest::newRow("cifre a larghezza piena") << QStringLiteral("\uFF11\uFF12,5") << false << 0.0 << false;
}

void TestApp::leggi_numero()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(double, valore);
    QFETCH(bool, suggerimento);
    const auto r = ::leggi_numero(testo);
    QCOMPARE(r.has_value(), valido);
    if (valido)
        QCOMPARE(*r, valore);
    // The window's own message, then the hint on its own line.
    const QString messaggio = QStringLiteral("Errore: inserire un valore numerico.");
    QCOMPARE(errore_numero(messaggio, testo),
             suggerimento
                 ? messaggio + QStringLiteral("\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa "
                                              "solo le migliaia.")
                 : messaggio);
}

void TestApp::traduzioni_qt()
{
    // The buttons of every Yes/No box and Qt's dialogs speak Italian.
    QVERIFY(carica_traduzioni_qt());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sì"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annulla"));
}

void TestApp::transazione()
{
    // Another copy holding the file is waited for, and the write goes through once it is done.
    {
        sqlite3 *altra = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(amb->file_db()).constData(), &altra), SQLITE_OK);
        QCOMPARE(sqlite3_exec(altra, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread copia([altra] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            sqlite3_exec(altra, "COMMIT", nullptr, nullptr, nullptr);
        });
        QElapsedTimer tempo;
        tempo.start();
        Transazione t;
        const bool iniziata = t.iniziata();
        const qint64 atteso = tempo.elapsed();
        copia.join();
        sqlite3_close(altra);
        QVERIFY2(iniziata, qPrintable(t.errore()));
        QVERIFY(atteso >= 250);
        // The statement's outcome, the new row's key with it, is the transaction's once committed.
        const dati::Esito e = t.concludi(
            t.esegui(QStringLiteral("insert into parametri (nome_parametro) values (?)"), {QStringLiteral("a")}));
        QVERIFY2(e, qPrintable(e.errore));
        QCOMPARE(e.righe, 1);
        QCOMPARE(e.id,
                 amb->valore(QStringLiteral("select rowid from parametri where nome_parametro = 'a'")).toLongLong());
    }
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from parametri where nome_parametro = 'a'")).toInt(), 1);

    // A statement that fails undoes the earlier ones and refuses the later ones.
    {
        Transazione t;
        QVERIFY(t.esegui(QStringLiteral("insert into parametri (nome_parametro) values ('b')")));
        QVERIFY(!t.esegui(QStringLiteral("insert into tabella_che_non_esiste values (1)")));
        QVERIFY(t.errore().startsWith(QStringLiteral("Errore: ")));
        // Worded as a write outside a transaction words it: the database's words, not the driver's.
        // The engine's English words never reach the user.
        QCOMPARE(t.errore(), QStringLiteral("Errore: operazione sull'archivio non riuscita (codice 1)."));
        QCOMPARE(dati::scrivi(QStringLiteral("insert into tabella_che_non_esiste values (1)")).errore, t.errore());
        const dati::Esito rifiutata = t.esegui(QStringLiteral("insert into parametri (nome_parametro) values ('c')"));
        QVERIFY(!rifiutata);
        QCOMPARE(rifiutata.errore, t.errore());
        QVERIFY(!t.concludi(rifiutata));
    }
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from parametri where nome_parametro in ('b', 'c')")).toInt(),
             0);

    // A full disk is said plainly.
    const int pagine = amb->valore(QStringLiteral("PRAGMA page_count")).toInt();
    esegui(QStringLiteral("PRAGMA max_page_count = %1").arg(pagine));
    {
        Transazione t;
        QVERIFY(!t.esegui(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values ('d', ?)"),
                          {QString(100000, QLatin1Char('x'))}));
        QCOMPARE(t.errore(), QStringLiteral("Errore: il disco è pieno: impossibile scrivere nell'archivio %1. "
                                            "Liberare spazio sul disco e riprovare.")
                                 .arg(QDir::toNativeSeparators(amb->file_db())));
    }
    esegui(QStringLiteral("PRAGMA max_page_count = 1073741823"));
}

void TestApp::leggi_data_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QDate>("data");
    QTest::newRow("piena") << "05/03/2015" << QDate(2015, 3, 5);
    QTest::newRow("senza zeri") << "5/3/2015" << QDate(2015, 3, 5);
    QTest::newRow("anno corto") << "5/3/15" << QDate(2015, 3, 5);
    QTest::newRow("29 febbraio bisestile") << "29/02/2016" << QDate(2016, 2, 29);
    QTest::newRow("29 febbraio no") << "29/02/2015" << QDate();
    QTest::newRow("mese 13") << "01/13/2015" << QDate();
    QTest::newRow("testo") << "ieri" << QDate();
    QTest::newRow("anno 3 cifre") << "1/1/015" << QDate();
}

void TestApp::leggi_data()
{
    QFETCH(QString, testo);
    QFETCH(QDate, data);
    const auto r = ::leggi_data(testo);
    QCOMPARE(r.value_or(QDate()), data);
    QCOMPARE(data_iso(testo), data.isValid() ? data.toString(Qt::ISODate) : QString());
    if (data.isValid())
        QCOMPARE(data_testo(QVariant(data_iso(testo))), data.toString(QStringLiteral("dd/MM/yyyy")));
}

void TestApp::formati_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("due_cifre");
    QTest::addColumn<QString>("libero");
    QTest::addColumn<QString>("semplice");
    QTest::addColumn<QString>("migliaia");
    QTest::newRow("intero") << 12.0 << "12,00"
                            << "12,00"
                            << "12"
                            << "12"
                            << "12,00";
    QTest::newRow("mezzo") << 12.5 << "12,50"
                           << "12,50"
                           << "12,5"
                           << "12,5"
                           << "12,50";
    QTest::newRow("piccolo") << 5.0 << "5,00"
                             << "05,00"
                             << "5"
                             << "5"
                             << "5,00";
    QTest::newRow("zero") << 0.0 << "0,00"
                          << "00,00"
                          << "0"
                          << "0"
                          << "0,00";
    QTest::newRow("arrotonda su") << 2.675 << "2,68"
                                  << "02,68"
                                  << "2,68"
                                  << "2,675"
                                  << "2,68";
    QTest::newRow("negativo") << -1234.567 << "-1234,57"
                              << "-1234,57"
                              << "-1234,57"
                              << "-1234,567"
                              << "-1.234,57";
    QTest::newRow("negativo piccolo") << -0.004 << "0,00"
                                      << "00,00"
                                      << "0"
                                      << "-0,004"
                                      << "0,00";
    QTest::newRow("somma binaria") << 0.1 + 0.2 << "0,30"
                                   << "00,30"
                                   << "0,3"
                                   << "0,3"
                                   << "0,30";
    QTest::newRow("grande") << 1234567.891 << "1234567,89"
                            << "1234567,89"
                            << "1234567,89"
                            << "1234567,891"
                            << "1.234.567,89";
    QTest::newRow("milioni tondi") << 1200000.0 << "1200000,00"
                                   << "1200000,00"
                                   << "1200000"
                                   << "1200000"
                                   << "1.200.000,00";
    QTest::newRow("tre cifre negative") << -999.994 << "-999,99"
                                        << "-999,99"
                                        << "-999,99"
                                        << "-999,994"
                                        << "-999,99";
}

void TestApp::formati()
{
    QFETCH(double, valore);
    QFETCH(QString, importo);
    QFETCH(QString, due_cifre);
    QFETCH(QString, libero);
    QFETCH(QString, semplice);
    QCOMPARE(formato_importo(valore), importo);
    QCOMPARE(numero_testo(valore), semplice);
    // The other forms are money's: a REAL taken to money by its named rounding reads the same.
    const Currency c = Currency::daDouble(valore, Arrotondamento::MetaPari);
    QCOMPARE(formato_importo_due_cifre(c), due_cifre);
    QCOMPARE(formato_massimo_due_decimali(c), libero);
    QFETCH(QString, migliaia);
    QCOMPARE(formato_importo_migliaia(c), migliaia);
}

void TestApp::formati_importo_data()
{
    QTest::addColumn<qint64>("decimillesimi");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("due_cifre");
    QTest::addColumn<QString>("libero");
    QTest::addColumn<QString>("cancelletti");
    QTest::addColumn<QString>("semplice");
    QTest::addColumn<QString>("migliaia");
    QTest::newRow("positivo") << qint64(18443700) << "1844,37"
                              << "1844,37"
                              << "1844,37"
                              << "1844,37"
                              << "1844,37"
                              << "1.844,37";
    QTest::newRow("negativo") << qint64(-12345000) << "-1234,50"
                              << "-1234,50"
                              << "-1234,5"
                              << "-1234,5"
                              << "-1234,5"
                              << "-1.234,50";
    QTest::newRow("zero") << qint64(0) << "0,00"
                          << "00,00"
                          << "0"
                          << ","
                          << "0"
                          << "0,00";
    QTest::newRow("mezzo") << qint64(5000) << "0,50"
                           << "00,50"
                           << "0,5"
                           << ",5"
                           << "0,5"
                           << "0,50";
    // Half a cent goes away from zero, whatever the digit before it.
    QTest::newRow("mezzo centesimo su") << qint64(26750) << "2,68"
                                        << "02,68"
                                        << "2,68"
                                        << "2,68"
                                        << "2,675"
                                        << "2,68";
    QTest::newRow("mezzo centesimo pari") << qint64(26650) << "2,67"
                                          << "02,67"
                                          << "2,67"
                                          << "2,67"
                                          << "2,665"
                                          << "2,67";
    QTest::newRow("mezzo centesimo negativo") << qint64(-50) << "-0,01"
                                              << "-00,01"
                                              << "-0,01"
                                              << "-,01"
                                              << "-0,005"
                                              << "-0,01";
    QTest::newRow("sotto il mezzo centesimo") << qint64(-49) << "0,00"
                                              << "00,00"
                                              << "0"
                                              << ","
                                              << "-0,0049"
                                              << "0,00";
    QTest::newRow("quattro decimali") << qint64(12345) << "1,23"
                                      << "01,23"
                                      << "1,23"
                                      << "1,23"
                                      << "1,2345"
                                      << "1,23";
    QTest::newRow("massimo ammesso") << app::IMPORTO_MASSIMO.db() << "999999999,99"
                                     << "999999999,99"
                                     << "999999999,99"
                                     << "999999999,99"
                                     << "999999999,99"
                                     << "999.999.999,99";
    // Beyond 15 significant digits a double would lose the last ones; the amount keeps them.
    QTest::newRow("oltre quindici cifre") << qint64(1234567890123456) << "123456789012,35"
                                          << "123456789012,35"
                                          << "123456789012,35"
                                          << "123456789012,35"
                                          << "123456789012,3456"
                                          << "123.456.789.012,35";
}

void TestApp::formati_importo()
{
    QFETCH(qint64, decimillesimi);
    QFETCH(QString, importo);
    QFETCH(QString, due_cifre);
    QFETCH(QString, libero);
    QFETCH(QString, cancelletti);
    QFETCH(QString, semplice);
    QFETCH(QString, migliaia);
    const Currency c = Currency::daDb(decimillesimi);
    QCOMPARE(formato_importo(c), importo);
    QCOMPARE(formato_importo_due_cifre(c), due_cifre);
    QCOMPARE(formato_massimo_due_decimali(c), libero);
    QCOMPARE(formato_cancelletti(c), cancelletti);
    QCOMPARE(numero_testo(c), semplice);
    QCOMPARE(numero_testo(std::optional<Currency>(c)), semplice);
    QCOMPARE(formato_importo_migliaia(c), migliaia);
    // Within 15 digits the amount and its double show alike.
    if (c.assoluto() <= app::IMPORTO_MASSIMO) {
        QCOMPARE(formato_importo(c.toDouble()), importo);
        QCOMPARE(numero_testo(c.toDouble()), semplice);
    }
    // No amount, no text.
    QCOMPARE(numero_testo(std::optional<Currency>()), QString());
}

// Every list that marks a party by its kind reads the letter from one place.
void TestApp::lettera_tipo_cf_data()
{
    QTest::addColumn<int>("tipo_cf");
    QTest::addColumn<QString>("lettera");
    QTest::newRow("cliente") << 1 << "C";
    QTest::newRow("fornitore") << 2 << "F";
    QTest::newRow("banca") << 3 << "B";
    QTest::newRow("tipo 4") << 4 << "G";
    QTest::newRow("tipo 5") << 5 << "E";
    QTest::newRow("tipo 6") << 6 << "F";
    QTest::newRow("nessuno") << 0 << "";
    QTest::newRow("sconosciuto") << 7 << "";
}

void TestApp::lettera_tipo_cf()
{
    QFETCH(int, tipo_cf);
    QFETCH(QString, lettera);
    QCOMPARE(app::lettera_tipo_cf(tipo_cf), lettera);
}

void TestApp::periodo_trimestre_data()
{
    QTest::addColumn<QString>("trimestre");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::newRow("primo") << "1"
                           << "2015"
                           << "01/01/2015"
                           << "31/03/2015";
    QTest::newRow("secondo") << "2"
                             << "2015"
                             << "01/04/2015"
                             << "30/06/2015";
    QTest::newRow("terzo") << "3"
                           << "2016"
                           << "01/07/2016"
                           << "30/09/2016";
    QTest::newRow("quarto") << "4"
                            << "2015"
                            << "01/10/2015"
                            << "31/12/2015";
    QTest::newRow("quinto: nulla") << "5"
                                   << "2015"
                                   << ""
                                   << "";
    QTest::newRow("zero: nulla") << "0"
                                 << "2015"
                                 << ""
                                 << "";
    QTest::newRow("anno non numerico") << "1"
                                       << "duemila"
                                       << ""
                                       << "";
    QTest::newRow("trimestre vuoto") << ""
                                     << "2015"
                                     << ""
                                     << "";
}

void TestApp::periodo_trimestre()
{
    QFETCH(QString, trimestre);
    QFETCH(QString, anno);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    const auto p = ::periodo_trimestre(trimestre, anno);
    QCOMPARE(p.has_value(), !dal.isEmpty());
    if (p) {
        QCOMPARE(p->dal, dal);
        QCOMPARE(p->al, al);
    }
}

void TestApp::combo_parti()
{
    // A party without a town is not listed; the others by name, after the "all" row.
    amb->sql(
        "INSERT INTO clienti (ragione_sociale, indirizzo, citta, tipo_cf) VALUES ('ZETA SRL', 'VIA ROMA 1', 8306, 2)");
    amb->sql(
        "INSERT INTO clienti (ragione_sociale, indirizzo, citta, tipo_cf) VALUES ('ALFA SPA', 'VIA PO 2', 8306, 1)");
    amb->sql("INSERT INTO clienti (ragione_sociale, indirizzo, citta, tipo_cf) VALUES ('SENZA COMUNE', '', 999999, 1)");
    QComboBox combo;
    riempi_combo(&combo, righe_combo_parti(QStringLiteral("clienti.tipo_cf < ?"), {3}));
    QCOMPARE(combo.currentIndex(), -1);
    QCOMPARE(combo.count(), 3);
    QCOMPARE(combo.itemText(0), QStringLiteral("SU TUTTI I CLIENTI/FORNITORI"));
    QCOMPARE(combo.itemData(0).toLongLong(), -1);
    QVERIFY(combo.itemText(1).startsWith(QStringLiteral("ALFA SPA                       VIA PO 2")));
    QCOMPARE(combo.itemText(1).size(), 30 + 1 + 25 + 1 + 20);
    QVERIFY(combo.itemText(2).startsWith(QStringLiteral("ZETA SRL")));
}

void TestApp::currency_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<qint64>("db");
    QTest::addColumn<QString>("due_decimali");
    QTest::newRow("virgola") << "1844,37" << true << qint64(18443700) << "1844.37";
    QTest::newRow("punto") << "2.675" << true << qint64(26750) << "2.68";
    QTest::newRow("negativo") << "-2,675" << true << qint64(-26750) << "-2.68";
    QTest::newRow("migliaia") << "1.234,5" << true << qint64(12345000) << "1234.50";
    QTest::newRow("quattro decimali") << "0,0001" << true << qint64(1) << "0.00";
    QTest::newRow("troppi decimali") << "0,00001" << false << qint64(0) << "";
    QTest::newRow("zeri in coda") << "1,500000" << true << qint64(15000) << "1.50";
    QTest::newRow("lettere") << "12a" << false << qint64(0) << "";
    QTest::newRow("vuoto") << " " << false << qint64(0) << "";
    // Digits of other scripts are no amount: never read as 0.
    QTest::newRow("cifre arabo-indiane") << QStringLiteral("\u0661\u0662\u0663") << false << qint64(0) << "";
    QTest::newRow("cifre a larghezza piena") << QStringLiteral("\uFF11\uFF12,\uFF15") << false << qint64(0) << "";
    QTest::newRow("cifre miste") << QStringLiteral("1\u0662") << false << qint64(0) << "";
}

void TestApp::currency()
{
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(qint64, db);
    QFETCH(QString, due_decimali);
    const auto c = Currency::daTesto(testo);
    QCOMPARE(c.has_value(), valido);
    if (!valido)
        return;
    QCOMPARE(c->db(), db);
    QCOMPARE(c->testoPunto(2), due_decimali);
    // Sums are exact: the payments settle the total to the cent.
    const Currency totale = *Currency::daTesto(QStringLiteral("1844,37"));
    QVERIFY(*Currency::daTesto(QStringLiteral("352,23")) + *Currency::daTesto(QStringLiteral("1492,14")) == totale);
    QCOMPARE(Currency::daDouble(0.00005, Arrotondamento::MetaPari).db(), qint64(0)); // half to even
    QCOMPARE(Currency::daDouble(0.00015, Arrotondamento::MetaPari).db(), qint64(2));
}

void TestApp::arrotondamento_sql_data()
{
    QTest::addColumn<double>("scalato");
    QTest::addColumn<qint64>("pari");
    QTest::addColumn<qint64>("lontano");
    QTest::newRow("mezzo") << 0.5 << qint64(0) << qint64(1);
    QTest::newRow("uno e mezzo") << 1.5 << qint64(2) << qint64(2);
    QTest::newRow("due e mezzo") << 2.5 << qint64(2) << qint64(3);
    QTest::newRow("meno mezzo") << -0.5 << qint64(0) << qint64(-1);
    QTest::newRow("meno uno e mezzo") << -1.5 << qint64(-2) << qint64(-2);
    QTest::newRow("meno due e mezzo") << -2.5 << qint64(-2) << qint64(-3);
    QTest::newRow("appena sotto") << 2.4999 << qint64(2) << qint64(2);
    QTest::newRow("appena sopra negativo") << -2.5001 << qint64(-3) << qint64(-3);
    QTest::newRow("intero") << 7.0 << qint64(7) << qint64(7);
    QTest::newRow("grande") << 12345678901.5 << qint64(12345678902) << qint64(12345678902);
    // 12.345 % of 1234.57 in ten-thousandths: a product that is no half.
    QTest::newRow("prodotto") << 12.345 * 12345700 / 100.0 << qint64(1524077) << qint64(1524077);
}

void TestApp::arrotondamento_sql()
{
    // The SQL rounding and the C++ one agree to the unit, in each mode.
    QFETCH(double, scalato);
    QFETCH(qint64, pari);
    QFETCH(qint64, lontano);
    for (const auto &[modo, atteso] :
         {std::pair{Arrotondamento::MetaPari, pari}, std::pair{Arrotondamento::MetaLontanoDaZero, lontano}}) {
        QCOMPARE(app::intero_esatto(scalato, modo), std::optional<qint64>(atteso));
        const QVariant sql = amb->valore(
            QStringLiteral("select %1 from (select ? as x)").arg(app::intero_esatto_sql(QStringLiteral("x"), modo)),
            {scalato});
        QCOMPARE(sql.toLongLong(), atteso);
    }
    QVERIFY(amb->valore(QStringLiteral("select ") +
                        app::intero_esatto_sql(QStringLiteral("null"), Arrotondamento::MetaPari))
                .isNull());
}

void TestApp::modello_like_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("contiene");
    QTest::addColumn<QString>("modello");
    QTest::newRow("semplice") << "ros" << true << "%ros%";
    QTest::newRow("inizia") << "ros" << false << "ros%";
    QTest::newRow("percento") << "10%" << true << "%10\\%%";
    QTest::newRow("sottolineato") << "a_b" << true << "%a\\_b%";
    QTest::newRow("barra") << "a\\b" << true << "%a\\\\b%";
    QTest::newRow("asterisco") << "ro*si" << true << "%ro%si%";
}

void TestApp::modello_like()
{
    QFETCH(QString, testo);
    QFETCH(bool, contiene);
    QFETCH(QString, modello);
    QCOMPARE(::modello_like(testo, contiene), modello);
}

void TestApp::like_con_apici_e_accenti()
{
    amb->sql(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values (?, ?)"),
             {QStringLiteral("p1"), QStringLiteral("D'ANGELO 10% più")});
    amb->sql(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values (?, ?)"),
             {QStringLiteral("p2"), QStringLiteral("DANGELO 100 piu")});
    auto conta = [](const QString &t) {
        return valore_singolo(QStringLiteral("select count(*) from parametri where valore_parametro") +
                                  QLatin1String(LIKE_ESCAPE),
                              {::modello_like(t)})
            .toInt();
    };
    QCOMPARE(conta(QStringLiteral("d'angelo")), 1);
    QCOMPARE(conta(QStringLiteral("10%")), 1);
    QCOMPARE(conta(QStringLiteral("più")), 1);
    QCOMPARE(conta(QStringLiteral("PIÙ")), 1);      // accented capitals fold too
    QCOMPARE(conta(QStringLiteral("d_angelo")), 0); // _ is a literal underscore
    QCOMPARE(conta(QStringLiteral("angelo*piu")), 1);
    QCOMPARE(conta(QStringLiteral("ANGELO")), 2);
}

void TestApp::id_sessione()
{
    // 05/03/2015 10.20.30 and a random 0.42: digits only.
    QCOMPARE(crea_id(), QStringLiteral("0503201510203042"));
    piattaforma::imposta_orologio_fisso(QDate(2015, 12, 31), QTime(9, 5, 7), {0.0});
    QCOMPARE(crea_id(), QStringLiteral("311220150905070"));
    piattaforma::imposta_orologio_fisso(QDate(2015, 12, 31), QTime(9, 5, 7), {0.999});
    QCOMPARE(crea_id(), QStringLiteral("3112201509050799"));
}

void TestApp::id_sessione_gia_usato_si_ripesca()
{
    piattaforma::imposta_orologio_fisso(QDate(2015, 3, 5), QTime(10, 20, 30), {0.42, 0.42, 0.07});
    const QString id = crea_id([](const QString &c) { return c == QStringLiteral("0503201510203042"); });
    QCOMPARE(id, QStringLiteral("050320151020307"));
}

void TestApp::id_sessione_di_un_altra_copia()
{
    // Another copy logged in the same second, drew the same id and holds its lock, but has not
    // written its row yet: this copy draws again and holds the lock of its own id.
    piattaforma::imposta_orologio_fisso(QDate(2015, 3, 5), QTime(10, 20, 30), {0.42, 0.07});
    const QString cartella = QFileInfo(amb->file_db()).absolutePath() + QStringLiteral("/sessioni");
    QVERIFY(QDir().mkpath(cartella));
    sqlite3 *altra = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(cartella + QStringLiteral("/0503201510203042.lck")).constData(), &altra),
             SQLITE_OK);
    QCOMPARE(sqlite3_exec(altra, "PRAGMA locking_mode = EXCLUSIVE; CREATE TABLE vivo (x); INSERT INTO vivo VALUES (1);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const QString id = crea_id(id_sessione_occupato);
    sqlite3_close(altra);
    QCOMPARE(id, QStringLiteral("050320151020307"));
    QVERIFY(dati::sessione_attiva(id));
    dati::sblocca_sessione(id);
}

void TestApp::login_data()
{
    QTest::addColumn<QString>("utente");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("riesce");
    QTest::newRow("vuoto: admin predefinito") << ""
                                              << "qualsiasi" << true;
    QTest::newRow("admin") << "admin"
                           << "tuvmek" << true;
    QTest::newRow("maiuscole nel nome") << "ADMIN"
                                        << "tuvmek" << true;
    QTest::newRow("password maiuscola") << "admin"
                                        << "TUVMEK" << false;
    QTest::newRow("password errata") << "admin"
                                     << "x" << false;
    QTest::newRow("apice") << "O'Brien"
                           << "a'b" << false;
    QTest::newRow("apice iniezione") << "admin' --"
                                     << "" << false;
    QTest::newRow("blank non vuoto") << " "
                                     << "tuvmek" << false;
}

void TestApp::login()
{
    QFETCH(QString, utente);
    QFETCH(QString, password);
    QFETCH(bool, riesce);
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    QVERIFY(f->windowTitle().startsWith(QStringLiteral("Brivao Zint 2015 - Finestra di accesso - ")));
    f->txtUserName->setText(utente);
    f->txtPassword->setText(password);
    QPointer<frmLogin> guardia(f);
    premi(f, "cmdOK");
    if (riesce) {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QVERIFY(!id_sessione_corrente.isEmpty());
        QCOMPARE(
            amb->valore(QStringLiteral("select count(*) from sessioni where id_sessione = ?"), {id_sessione_corrente})
                .toInt(),
            1);
        elimina_principale();
    } else {
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Password non valida. Riprovare."));
        QCOMPARE(amb->messaggi.mostrati.last().titolo, QStringLiteral("Brivao 2005"));
        QVERIFY(amb->messaggi.mostrati.last().si_no);
        QCOMPARE(amb->valore(QStringLiteral("select count(*) from sessioni")).toInt(), 0);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guardia); // the login window is gone either way (No closes it)
}

// A copy killed during a stock view with a document open, one that ended before sessions had
// locks and one still running: the next start leaves only the running one's rows (and its own),
// the documents it holds open and their lines among them, and only their work folders.
void TestApp::avvio_pulisce_le_sessioni_terminate()
{
    const QStringList sessioni{QStringLiteral("UCCISA"), QStringLiteral("SENZA_BLOCCO"), QStringLiteral("VIVA")};
    const QString archivio = amb->file_db();
    for (const QString &s : sessioni) {
        amb->sql(QStringLiteral("insert into sessioni (id_sessione) values (?)"), {s});
        // A document each copy has open in an editor, with its lines in the edit buffer.
        amb->sql(QStringLiteral("insert into documenti_aperti (id_fattura, id_sessione) values (?, ?)"),
                 {QStringLiteral("DOC_") + s, s});
        for (int i = 0; i < 2; ++i)
            amb->sql(QStringLiteral("insert into elementi (id_fattura, quantita) values (?, 1)"),
                     {QStringLiteral("DOC_") + s});
        // Its work files, with rows in them.
        QVERIFY(QDir().mkpath(dati::cartella_lavoro(archivio, s)));
        QFile f(dati::cartella_lavoro(archivio, s) + QStringLiteral("/magazzino.db"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("righe");
    }
    // A work folder whose copy left no other trace.
    QVERIFY(QDir().mkpath(dati::cartella_lavoro(archivio, QStringLiteral("ORFANA"))));
    QVERIFY(dati::blocca_sessione(QStringLiteral("UCCISA")));
    dati::sblocca_sessione(QStringLiteral("UCCISA"), false); // its lock file stays, its lock does not
    const QString blocco = QFileInfo(archivio).absolutePath() + QStringLiteral("/sessioni/UCCISA.lck");
    {
        QFile giornale(blocco + QStringLiteral("-journal")); // as a killed copy leaves it
        QVERIFY(giornale.open(QIODevice::WriteOnly));
    }
    QVERIFY(dati::blocca_sessione(QStringLiteral("VIVA")));

    id_sessione_corrente.clear();
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    premi(f, "cmdOK");
    const QString mia = id_sessione_corrente;
    QVERIFY(!mia.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(id_sessione, ',') from (select id_sessione from "
                                        "sessioni order by id_sessione)"))
                 .toString(),
             QStringList({mia, QStringLiteral("VIVA")}).join(QLatin1Char(',')));
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(id_sessione) from documenti_aperti")).toString(),
             QStringLiteral("VIVA"));
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(distinct id_fattura) from elementi")).toString(),
             QStringLiteral("DOC_VIVA"));
    QStringList lavoro = dati::sessioni_con_lavoro(archivio);
    lavoro.sort();
    QCOMPARE(lavoro, QStringList({mia, QStringLiteral("VIVA")}));
    QVERIFY(
        QFileInfo::exists(dati::cartella_lavoro(archivio, QStringLiteral("VIVA")) + QStringLiteral("/magazzino.db")));
    QVERIFY(!QFileInfo::exists(blocco));
    QVERIFY(!QFileInfo::exists(blocco + QStringLiteral("-journal")));
    dati::sblocca_sessione(QStringLiteral("VIVA"));
    dati::sblocca_sessione(mia);
    elimina_principale();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestApp::login_fallito_si_riprova()
{
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    f->txtUserName->setText(QStringLiteral("admin"));
    f->txtPassword->setText(QStringLiteral("sbagliata"));
    amb->messaggi.risposte.enqueue(true);
    premi(f, "cmdOK");
    QCOMPARE(f->txtPassword->text(), QStringLiteral("sbagliata")); // the typed values stay
    // The second attempt runs the whole sequence again, the empty-name fill included.
    f->txtUserName->clear();
    premi(f, "cmdOK");
    QCOMPARE(f->txtUserName->text(), QStringLiteral("admin"));
    QVERIFY(f->LoginSucceeded);
    elimina_principale();
}

void TestApp::login_hash_vecchio_riscritto()
{
    const auto hash = [&] {
        return amb->valore(QStringLiteral("select password from utenti where login = 'admin'")).toString();
    };
    // The shipped hash already has the current costs: a login leaves it alone.
    const QString spedito = hash();
    QVERIFY(spedito.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$")));
    QVERIFY(controlla_utente(QStringLiteral("admin"), QStringLiteral("tuvmek")));
    QCOMPARE(hash(), spedito);

    // A hash of the same password made with 64 MiB, as earlier versions stored it.
    const QString vecchio = QStringLiteral(
        "$argon2id$v=19$m=65536,t=2,p=1$pCx2iQGH0slp/pOpY0DnxQ$PRaPFnoZGDgBq5DbT8/dcgt4xiRE0WtCdGUmck2K4SA");
    amb->sql(QStringLiteral("update utenti set password = ? where login = 'admin'"), {vecchio});
    // A wrong password changes nothing.
    QVERIFY(!controlla_utente(QStringLiteral("admin"), QStringLiteral("sbagliata")));
    QCOMPARE(hash(), vecchio);
    // The right one logs in through the window and the hash is made again with the current costs.
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    f->txtUserName->setText(QStringLiteral("ADMIN"));
    f->txtPassword->setText(QStringLiteral("tuvmek"));
    premi(f, "cmdOK");
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(f->LoginSucceeded);
    elimina_principale();
    const QString nuovo = hash();
    QVERIFY(nuovo.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$")));
    QVERIFY(nuovo != spedito); // a fresh salt
    QVERIFY(controlla_utente(QStringLiteral("admin"), QStringLiteral("tuvmek")));
    QVERIFY(!controlla_utente(QStringLiteral("admin"), QStringLiteral("sbagliata")));
}

void TestApp::login_database_mancante()
{
    QFile::remove(amb->file_db());
    frmLogin f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!f.carica());
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: archivio dati non trovato")));
    QVERIFY(!QFile::exists(amb->file_db())); // never created by opening it
}

void TestApp::login_interrotto_data()
{
    QTest::addColumn<bool>("altra_copia"); // else the main window's reading stops
    QTest::addColumn<QString>("detto");
    QTest::newRow("lettura della finestra principale interrotta") << false << "La lettura dei dati si è interrotta";
    QTest::newRow("sessione non registrata: archivio tenuto da un'altra copia oltre l'attesa")
        << true << "Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.";
}

// A start that cannot go on once the password is checked (a reading that stops as the main window
// loads, the session's own row kept out by another copy's write) ends as a session that cannot be
// made does: said once, no main window in part, the session's lock and work files gone; a write
// that failed left nothing in the archive.
void TestApp::login_interrotto()
{
    QFETCH(bool, altra_copia);
    QFETCH(QString, detto);
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    std::optional<AltraCopiaInScrittura> altra;
    if (altra_copia) {
        altra.emplace(amb->file_db());
        QVERIFY(altra->iniziata());
        // The wait for it, shortened.
        sqlite3_busy_timeout(dati::connessione_sqlite(), 50);
    } else {
        amb->sql(QStringLiteral("drop table giacenze_regola"));
    }
    f->txtUserName->setText(QStringLiteral("admin"));
    f->txtPassword->setText(QStringLiteral("tuvmek"));
    id_sessione_corrente.clear();
    premi(f, "cmdOK");
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.first().icona, piattaforma::Icona::Critica);
    QVERIFY2(amb->messaggi.ultimo().contains(detto), qPrintable(amb->messaggi.ultimo()));
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<principale *>(w));
    QVERIFY(!id_sessione_corrente.isEmpty());
    QVERIFY(!dati::sessione_attiva(id_sessione_corrente));
    QVERIFY(!QFileInfo::exists(dati::cartella_lavoro(amb->file_db(), id_sessione_corrente)));
    if (altra_copia)
        QCOMPARE(amb->valore(QStringLiteral("select count(*) from sessioni")).toInt(), 0);
}

void TestApp::login_archivio_danneggiato_data()
{
    QTest::addColumn<QByteArray>("contenuto");
    QTest::newRow("non è un archivio") << QByteArray("testo qualsiasi, non un archivio\n").repeated(200);
    QTest::newRow("archivio di un altro programma") << QByteArray();
}

// A file that is not the program's archive, or a damaged one, is refused with what to do: the
// last backup copy can be put in its place.
void TestApp::login_archivio_danneggiato()
{
    QFETCH(QByteArray, contenuto);
    chiudi_archivio();
    QVERIFY(QFile::remove(amb->file_db()));
    if (contenuto.isEmpty()) {
        QString errore;
        QVERIFY(esegui_script(amb->file_db(), QStringLiteral("CREATE TABLE altro (a INTEGER);"), &errore));
    } else {
        QFile f(amb->file_db());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }
    frmLogin f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(!f.carica());
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.first().icona, piattaforma::Icona::Critica);
    QCOMPARE(amb->messaggi.ultimo(),
             QStringLiteral("Errore: il file %1 non è un archivio dati del programma.\n"
                            "Per riprendere il lavoro si può mettere al suo posto l'ultima copia di backup (il file "
                            "copia_backup.brv nella cartella dei backup scelta in \"Azienda\"), rinominata db.mdb.")
                 .arg(amb->file_db()));
}

void TestApp::finestra_principale_titolo_e_menu()
{
    id_sessione_corrente = QStringLiteral("123");
    amb->sql(QStringLiteral("update azienda set ragione_sociale = ?"), {QStringLiteral("ROSSI SRL")});
    principale p;
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.carica();
    QCOMPARE(p.windowTitle(), QStringLiteral("..: DaxnelSoftware - Brivao -  :.. - ROSSI SRL  - Sessione: 123"));
    QCOMPARE(titolo_programma, QStringLiteral("DaxnelSoftware - Brivao - "));
    QVERIFY(p.voce(QStringLiteral("Documentius")));
    QCOMPARE(p.voce(QStringLiteral("Documentius"))->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(p.voce(QStringLiteral("fattr"))->shortcut(), QKeySequence(Qt::Key_F6));
    QCOMPARE(p.voce(QStringLiteral("cla"))->text(), QStringLiteral("Stastiche Clienti / Fornitori"));
    QCOMPARE(p.voce(QStringLiteral("stampe_gen"))->text(), QStringLiteral("Stampe "));
    // A registered window opens once and is only brought forward after.
    registra_finestra(QStringLiteral("finestra_prova"), [] { return new QWidget; });
    QWidget *a = apri_finestra(QStringLiteral("finestra_prova"));
    QWidget *b = apri_finestra(QStringLiteral("finestra_prova"));
    QVERIFY(a && a == b);
    QCOMPARE(p.area()->subWindowList().size(), 1);
    p.scarica();
}

void TestApp::uscita_data()
{
    QTest::addColumn<bool>("risposta");
    QTest::addColumn<QString>("dir_backup");
    QTest::addColumn<QString>("destinazione"); // "@" stands for the application folder
    QTest::addColumn<int>("esito");            // of the copy: 0 made, 1 failed, 2 not started
    QTest::addColumn<QString>("errore");       // the box that follows the copy, if any
    QTest::newRow("si") << true << "/tmp/copie"
                        << "/tmp/copie/copia_backup.brv" << 0 << "";
    QTest::newRow("no") << false << "/tmp/copie"
                        << "/tmp/copie/copia_backup.brv" << 0 << "";
    // Never the root of the file system.
    QTest::newRow("cartella vuota: accanto al programma") << true << ""
                                                          << "@/copia_backup.brv" << 0 << "";
    QTest::newRow("cartella relativa: accanto al programma") << true << "./copie"
                                                             << "@/copie/copia_backup.brv" << 0 << "";
    // The program waits for the copy and says when it failed, with the reason the script gave.
    QTest::newRow("copia fallita") << true << "/tmp/copie"
                                   << "/tmp/copie/copia_backup.brv" << 1
                                   << "Errore: la copia di backup non è stata creata in /tmp/copie/copia_backup.brv."
                                      "\r\nSpazio esaurito nella cartella /tmp/copie.";
    QTest::newRow("copia non avviata") << true << "/tmp/copie"
                                       << "/tmp/copie/copia_backup.brv" << 2
                                       << "Errore: impossibile avviare la copia di backup.";
}

void TestApp::uscita()
{
    QFETCH(bool, risposta);
    QFETCH(QString, dir_backup);
    QFETCH(QString, destinazione);
    QFETCH(int, esito);
    QFETCH(QString, errore);
    destinazione.replace(QLatin1Char('@'), amb->cartella());
    id_sessione_corrente = QStringLiteral("S1");
    QVERIFY(dati::apri_lavoro(id_sessione_corrente));
    amb->sql(QStringLiteral("update azienda set dir_backup = ?"), {dir_backup});
    amb->sql(QStringLiteral("insert into sessioni (id_sessione) values ('S1'), ('S2')"));
    // Every work table of this session holds a row; another running copy has work files too.
    for (const QString &t : dati::tabelle_di_lavoro())
        amb->sql(QStringLiteral("insert into %1 default values").arg(t));
    const QString altra = dati::cartella_lavoro(amb->file_db(), QStringLiteral("S2"));
    QVERIFY(QDir().mkpath(altra));
    if (esito == 1)
        piattaforma::imposta_esito_atteso({true,
                                           1,
                                           QStringLiteral("crea_copia.sh: spazio_esaurito /tmp/copie"),
                                           {},
                                           QStringLiteral("spazio_esaurito"),
                                           QStringLiteral("/tmp/copie")});
    else if (esito == 2)
        piattaforma::imposta_esito_atteso({false, -1, {}});
    amb->messaggi.risposte.enqueue(risposta);
    principale p;
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.carica();
    p.scarica();

    QVERIFY(amb->messaggi.mostrati.first().si_no);
    QCOMPARE(amb->messaggi.mostrati.first().titolo, QStringLiteral("DaxnelSoftware - Brivao -  - Copia di Backup"));
    QVERIFY(amb->messaggi.mostrati.first().testo.endsWith(QStringLiteral("\r\nPercorso: ") + destinazione));
    QCOMPARE(piattaforma::programmi_avviati().size(), risposta ? 1 : 0);
    // The question names the path: no box of the path alone follows it.
    if (risposta)
        QCOMPARE(piattaforma::programmi_avviati().first().argomenti.last(), destinazione);
    QCOMPARE(amb->messaggi.mostrati.size(), 1 + (errore.isEmpty() ? 0 : 1));
    if (!errore.isEmpty()) {
        QCOMPARE(amb->messaggi.ultimo(), errore);
        QCOMPARE(amb->messaggi.mostrati.last().icona, piattaforma::Icona::Critica);
    }
    QVERIFY(!db().isOpen()); // closed before the copy starts
    QSqlDatabase d = db();
    QVERIFY(d.open());
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(id_sessione) from sessioni")).toString(),
             QStringLiteral("S2"));
    // This session's work files went with it; the other copy's stay.
    QVERIFY(!dati::sessioni_con_lavoro(amb->file_db()).contains(QStringLiteral("S1")));
    QVERIFY(QFileInfo(altra).isDir());
}

void TestApp::uscita_senza_azienda()
{
    id_sessione_corrente = QStringLiteral("S1");
    amb->sql(QStringLiteral("insert into sessioni (id_sessione) values ('S1')"));
    amb->sql(QStringLiteral("delete from azienda"));
    principale p;
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.carica();
    QCOMPARE(p.windowTitle(), QStringLiteral("MDIForm1"));
    p.scarica();
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from sessioni")).toInt(), 1);
}

namespace {

// Runs the backup script as the program does, from a folder that is not the application folder;
// `percorso` goes in front of the programs' search path. `errori` gets what the program tells of
// the way it ended (empty when it said nothing).
int crea_copia(const QString &cartella_programma, const QString &destinazione, const QString &percorso = {},
               QString *errori = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    if (!percorso.isEmpty()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("PATH"), percorso + QLatin1Char(':') + ambiente.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(ambiente);
    }
    p.start(QStringLiteral("/bin/sh"),
            {QDir(cartella_programma).filePath(QStringLiteral("crea_copia.sh")), destinazione});
    if (!p.waitForFinished(60000))
        return -1;
    if (errori) {
        errori->clear();
        for (const QString &riga : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (riga.startsWith(QLatin1String("esito "))) {
                const QString resto = riga.mid(6).trimmed();
                const qsizetype spazio = resto.indexOf(QLatin1Char(' '));
                *errori = dati::errori::copia_non_riuscita(spazio < 0 ? resto : resto.left(spazio),
                                                           spazio < 0 ? QString() : resto.mid(spazio + 1));
            }
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Puts in `cartella` a stand-in for sqlite3 that, asked for the copy (VACUUM INTO), runs the shell
// commands `su_copia` (a branch of a case, ended by ";;"), in which $VERO is the real sqlite3;
// asked anything else, it hands over to the real one. False when it cannot.
bool sqlite3_finto(const QString &cartella, const QString &su_copia)
{
    const QString vero = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    QFile finto(QDir(cartella).filePath(QStringLiteral("sqlite3")));
    if (vero.isEmpty() || !finto.open(QIODevice::WriteOnly))
        return false;
    finto.write(
        QStringLiteral("#!/bin/sh\nVERO='%1'\ncase \"$*\" in *'VACUUM INTO'*)\n%2\nesac\nexec \"$VERO\" \"$@\"\n")
            .arg(vero, su_copia)
            .toUtf8());
    finto.close();
    return finto.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString leggi_copia(const QString &file, const QString &query)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, query});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

void TestApp::copia_di_backup_mentre_un_altra_copia_scrive()
{
    QVERIFY(QFile::copy(QStringLiteral(BRIVAO_SOURCE_DIR "/scripts/crea_copia.sh"),
                        QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh"))));
    amb->sql(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values ('salvato', 'si')"));
    // Rows that came and went: their room stays in the archive as free pages.
    amb->sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
                            " INSERT INTO parametri (nome_parametro, valore_parametro)"
                            " SELECT 'via ' || i, hex(randomblob(200)) FROM n"));
    amb->sql(QStringLiteral("delete from parametri where nome_parametro like 'via %'"));
    amb->sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const int libere = amb->valore(QStringLiteral("PRAGMA freelist_count")).toInt();
    QVERIFY(libere > 100);
    {
        QSqlDatabase d = db();
        d.close();
    }
    // Another copy in the middle of a large save: its pages are already written out, to the
    // write-ahead log beside the file. A plain copy of the file alone would take a state the
    // program never wrote whenever the log holds committed pages too.
    sqlite3 *altra = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(amb->file_db()).constData(), &altra), SQLITE_OK);
    QCOMPARE(sqlite3_exec(altra,
                          "PRAGMA cache_size = 10; BEGIN IMMEDIATE;"
                          " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                          " INSERT INTO parametri (nome_parametro, valore_parametro)"
                          " SELECT 'non salvato ' || i, hex(randomblob(100)) FROM n;",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    QVERIFY(QFile::exists(amb->file_db() + QStringLiteral("-wal")));

    // The backup reads the last committed state meanwhile; the other copy then gives its save up.
    std::thread copia([altra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sqlite3_exec(altra, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    // A relative target: beside the program, not in the folder the program was started from.
    const int esito = crea_copia(amb->cartella(), QStringLiteral("copie/copia_backup.brv"));
    copia.join();
    sqlite3_close(altra);
    QCOMPARE(esito, 0);
    const QString copia_fatta = QDir(amb->cartella()).filePath(QStringLiteral("copie/copia_backup.brv"));
    QCOMPARE(leggi_copia(copia_fatta, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    // Only the live pages are copied.
    QCOMPARE(leggi_copia(copia_fatta, QStringLiteral("PRAGMA freelist_count")), QStringLiteral("0"));
    QVERIFY(QFileInfo(copia_fatta).size() < QFileInfo(amb->file_db()).size() - 100 * 4096);
    QCOMPARE(leggi_copia(copia_fatta, QStringLiteral("select group_concat(nome_parametro) from parametri "
                                                     "where nome_parametro like '%salvato%'")),
             QStringLiteral("salvato"));
    // Nothing but the backup is left in its folder.
    QCOMPARE(QDir(QFileInfo(copia_fatta).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("copia_backup.brv")});
}

void TestApp::copia_di_backup_fallita_lascia_la_precedente_data()
{
    QTest::addColumn<bool>("copia_guastata"); // false: the archive itself cannot be read
    QTest::newRow("archivio illeggibile") << false;
    // The copy is made, then a page in its middle is lost before it is checked (a failing disk):
    // only the check of the copy stands between it and the previous backup.
    QTest::newRow("copia guastata") << true;
}

void TestApp::copia_di_backup_fallita_lascia_la_precedente()
{
    QFETCH(bool, copia_guastata);
    QVERIFY(QFile::copy(QStringLiteral(BRIVAO_SOURCE_DIR "/scripts/crea_copia.sh"),
                        QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh"))));
    const QString destinazione = QDir(amb->cartella()).filePath(QStringLiteral("copie/copia_backup.brv"));
    QVERIFY(QDir(amb->cartella()).mkpath(QStringLiteral("copie")));
    {
        QFile f(destinazione);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("copia precedente");
    }
    {
        QSqlDatabase d = db();
        d.close();
    }
    QTemporaryDir programmi;
    if (copia_guastata) {
        // The copy's third page zeroed once the real sqlite3 has written it.
        QVERIFY(sqlite3_finto(programmi.path(), QStringLiteral("  for a; do istruzione=$a; done\n"
                                                               "  copia=${istruzione#*\"VACUUM INTO '\"}\n"
                                                               "  copia=${copia%\"'\"*}\n"
                                                               "  \"$VERO\" \"$@\" || exit\n"
                                                               "  dd if=/dev/zero of=\"$copia\" bs=4096 seek=2 count=1 "
                                                               "conv=notrunc 2>/dev/null\n"
                                                               "  exit 0 ;;")));
    } else {
        QFile f(amb->file_db());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    // The copy fails with a message of ours, never the engine's, and the previous backup stays as
    // it was.
    QString detto;
    QVERIFY(crea_copia(amb->cartella(), destinazione, copia_guastata ? programmi.path() : QString(), &detto) != 0);
    QVERIFY(!detto.isEmpty());
    for (const char *inglese : {"malformed", "database disk image"})
        QVERIFY2(!detto.contains(QLatin1String(inglese), Qt::CaseInsensitive), qPrintable(detto));
    if (!copia_guastata)
        QCOMPARE(detto, QStringLiteral("L'archivio è danneggiato: la copia non è stata fatta, quella precedente è "
                                       "stata lasciata com'era."));
    QFile f(destinazione);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("copia precedente"));
    QCOMPARE(QDir(QFileInfo(destinazione).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("copia_backup.brv")});
}

void TestApp::copia_di_backup_non_riuscita_data()
{
    // How the database answers the copy ("" as it is; otherwise a stand-in for sqlite3 that gives
    // this error, once or always), where the copy goes ("@" the application folder), and what
    // the script says: "" for a copy made.
    QTest::addColumn<QString>("risposta");
    QTest::addColumn<bool>("sempre");
    QTest::addColumn<QString>("destinazione");
    QTest::addColumn<QString>("errore");
    QTest::newRow("cartella che non si può creare") << "" << false << "@/db.mdb/copia_backup.brv"
                                                    << "Impossibile creare la cartella @/db.mdb.";
    QTest::newRow("disco pieno") << "Error: database or disk is full" << true << "@/copie/copia_backup.brv"
                                 << "Spazio esaurito nella cartella @/copie.";
    // Another copy's write outlasted the wait: the copy is tried again, and made.
    QTest::newRow("archivio occupato una volta") << "Error: database is locked" << false << "@/copie/copia_backup.brv"
                                                 << "";
    QTest::newRow("archivio danneggiato")
        << "Error: database disk image is malformed" << true << "@/copie/copia_backup.brv"
        << "L'archivio è danneggiato: la copia non è stata fatta, quella precedente è stata lasciata com'era.";
    // Whatever else the database says, the user is never shown its English words.
    QTest::newRow("altro errore") << "Error: disk I/O error" << true << "@/copie/copia_backup.brv"
                                  << "Copia dell'archivio non riuscita: quella precedente è stata lasciata com'era.";
}

void TestApp::copia_di_backup_non_riuscita()
{
    QFETCH(QString, risposta);
    QFETCH(bool, sempre);
    QFETCH(QString, destinazione);
    QFETCH(QString, errore);
    destinazione.replace(QLatin1Char('@'), amb->cartella());
    errore.replace(QLatin1Char('@'), amb->cartella());
    QVERIFY(QFile::copy(QStringLiteral(BRIVAO_SOURCE_DIR "/scripts/crea_copia.sh"),
                        QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh"))));
    {
        QSqlDatabase d = db();
        d.close();
    }
    QTemporaryDir programmi;
    if (!risposta.isEmpty()) {
        const QString una_volta = programmi.filePath(QStringLiteral("risposto"));
        QVERIFY(sqlite3_finto(programmi.path(),
                              QStringLiteral("  if %1 [ ! -f '%2' ]; then touch '%2'; echo '%3' >&2; exit 1; fi ;;")
                                  .arg(sempre ? QStringLiteral("true ||") : QString(), una_volta, risposta)));
    }
    QString detto;
    const int esito =
        crea_copia(amb->cartella(), destinazione, risposta.isEmpty() ? QString() : programmi.path(), &detto);
    QCOMPARE(detto, errore);
    QCOMPARE(esito, errore.isEmpty() ? 0 : 1);
    if (errore.isEmpty())
        QCOMPARE(leggi_copia(destinazione, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    else
        QVERIFY(!QFileInfo::exists(destinazione));
    // No temporary file is left beside the target.
    const QDir cartella = QFileInfo(destinazione).dir();
    if (cartella.exists())
        QCOMPARE(cartella.entryList(QDir::Files | QDir::Hidden),
                 errore.isEmpty() ? QStringList{QStringLiteral("copia_backup.brv")} : QStringList{});
}

// The exit backup of an archive large enough to take a while: the program hears how far the copy
// is, step by step, not just its start and its end, and the box shows it.
void TestApp::copia_di_backup_con_avanzamento()
{
    QVERIFY(QFile::copy(QStringLiteral(BRIVAO_SOURCE_DIR "/scripts/crea_copia.sh"),
                        QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh"))));
    amb->sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000)"
                            " INSERT INTO parametri (nome_parametro, valore_parametro)"
                            " SELECT 'riga ' || i, hex(randomblob(400)) FROM n"));
    {
        QSqlDatabase d = db();
        d.close();
    }
    piattaforma::registra_programmi(false);
    const QString destinazione = QDir(amb->cartella()).filePath(QStringLiteral("copie/copia_backup.brv"));
    piattaforma::AttesaProgramma attesa(QStringLiteral("Chiusura della sessione in corso..."));
    const piattaforma::EsitoProgramma esito = piattaforma::esegui_e_attendi(
        QStringLiteral("/bin/sh"), {QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh")), destinazione},
        QStringLiteral("Copia di backup in corso..."), &attesa);
    QVERIFY2(esito.riuscito(), qPrintable(esito.messaggi));
    const QList<int> &passi = esito.avanzamenti;
    QVERIFY2(std::any_of(passi.cbegin(), passi.cend(), [](int p) { return p > 0 && p < 100; }),
             qPrintable(QString::number(passi.size())));
    QVERIFY(std::is_sorted(passi.cbegin(), passi.cend()));
    QCOMPARE(passi.last(), 100);
    QCOMPARE(leggi_copia(destinazione, QStringLiteral("select count(*) from parametri where nome_parametro like "
                                                      "'riga %'")),
             QStringLiteral("60000"));
}

// Rows packed as a long list keeps them come back as they went in: accents, the euro sign, empty
// rows, a row longer than a block, rows across many blocks, and rows added after cutting back.
void TestApp::testi_compatti()
{
    app::TestiCompatti t;
    QStringList attese;
    const auto aggiungi = [&](const QString &s) {
        t << s;
        attese << s;
    };
    aggiungi(QString());
    aggiungi(QStringLiteral("PERCHÈ SRL      € 1.234,50"));
    aggiungi(QString(70000, QLatin1Char('x')));
    for (int i = 0; i < 3000; ++i)
        aggiungi(QStringLiteral("riga %1 ").arg(i).leftJustified(141, QLatin1Char('-')));
    const auto uguali = [&] {
        QCOMPARE(t.size(), attese.size());
        for (qsizetype i = 0; i < attese.size(); ++i)
            QCOMPARE(t.at(i), attese.at(i));
    };
    uguali();
    t.tronca(1500);
    attese.resize(1500);
    aggiungi(QStringLiteral("dopo il taglio àèìòù"));
    uguali();
    t.tronca(2);
    attese.resize(2);
    aggiungi(QStringLiteral("ultima"));
    uguali();
    t.clear();
    QVERIFY(t.isEmpty());
}

// ---- work done off the interface thread ----

namespace {

// A reading of the database that goes on until it is stopped.
const QString SENZA_FINE = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT count(*) FROM parametri"
                                          " UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n");

int righe_a_meta(AmbienteTest &amb)
{
    return amb.valore(QStringLiteral("select count(*) from parametri where nome_parametro = 'a metà'")).toInt();
}

} // namespace

void TestApp::calcolo_di_fondo_interrotto_data()
{
    QTest::addColumn<QString>("come");
    QTest::newRow("annullato") << QStringLiteral("annulla");
    QTest::newRow("nuova richiesta") << QStringLiteral("richiesta");
    QTest::newRow("finestra chiusa") << QStringLiteral("chiusura");
}

// Work stopped half-way, after its first writes: they are undone, its result never shows, and the
// window went on working meanwhile.
void TestApp::calcolo_di_fondo_interrotto()
{
    QFETCH(QString, come);
    auto finestra = std::make_unique<QWidget>();
    auto *calcolo = new app::CalcoloDiFondo(finestra.get());
    std::atomic_bool a_meta{false};
    QStringList arrivati;
    calcolo->avvia<QString>(
        QStringLiteral("Prova in corso..."),
        [&a_meta] {
            Transazione t;
            const dati::Esito e = t.esegui(
                QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values ('a metà', '1')"));
            a_meta = true;
            dati::esegui(SENZA_FINE);
            return t.concludi(e) ? QStringLiteral("primo") : t.errore();
        },
        [&arrivati](const QString &r) { arrivati << r; });
    QVERIFY(calcolo->in_corso());
    QVERIFY(!calcolo->indicatore()->isHidden());
    QVERIFY(QTest::qWaitFor([&a_meta] { return a_meta.load(); }, 10000));

    // Meanwhile the window's events run and the program's connection reads, without the rows
    // the work has not committed.
    bool scattato = false;
    QTimer::singleShot(10, [&scattato] { scattato = true; });
    QVERIFY(QTest::qWaitFor([&scattato] { return scattato; }, 2000));
    QCOMPARE(righe_a_meta(*amb), 0);

    QElapsedTimer tempo;
    tempo.start();
    if (come == QLatin1String("annulla")) {
        calcolo->annulla();
    } else if (come == QLatin1String("richiesta")) {
        calcolo->avvia<QString>(
            QStringLiteral("Prova in corso..."), [] { return QStringLiteral("secondo"); },
            [&arrivati](const QString &r) { arrivati << r; });
    } else {
        finestra.reset();
        QVERIFY(tempo.elapsed() < 2000);
    }
    QVERIFY(app::CalcoloDiFondo::attendi_tutti(5000));
    QVERIFY(tempo.elapsed() < 2000);
    QCOMPARE(arrivati, come == QLatin1String("richiesta") ? QStringList{QStringLiteral("secondo")} : QStringList());
    QCOMPARE(righe_a_meta(*amb), 0);
    if (finestra) {
        QVERIFY(!calcolo->in_corso());
        QVERIFY(calcolo->indicatore()->isHidden());
    }
}

// A save of another window goes through at once while a long reading is under way.
void TestApp::calcolo_di_fondo_non_ferma_un_salvataggio()
{
    QWidget finestra;
    auto *calcolo = new app::CalcoloDiFondo(&finestra);
    std::atomic_bool in_lettura{false};
    calcolo->avvia<bool>(
        QStringLiteral("Prova in corso..."),
        [&in_lettura] {
            dati::Istruzione q = dati::prepara(SENZA_FINE);
            in_lettura = true;
            return q.esegui();
        },
        [](bool) {});
    QVERIFY(QTest::qWaitFor([&in_lettura] { return in_lettura.load(); }, 10000));
    QTest::qWait(50);
    QElapsedTimer tempo;
    tempo.start();
    Transazione t;
    const dati::Esito e =
        t.concludi(t.esegui(QStringLiteral("insert into parametri (nome_parametro) values ('salvato')")));
    QVERIFY2(e, qPrintable(e.errore));
    QVERIFY(tempo.elapsed() < 1000);
    QVERIFY(calcolo->in_corso());
    calcolo->annulla();
    QVERIFY(app::CalcoloDiFondo::attendi_tutti(5000));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from parametri where nome_parametro = 'salvato'")).toInt(), 1);
}

// Requests in a row: only the last one's result reaches the window, once, whichever ends first.
void TestApp::calcolo_di_fondo_solo_l_ultima_richiesta()
{
    QWidget finestra;
    auto *calcolo = new app::CalcoloDiFondo(&finestra);
    QList<int> arrivati;
    for (int i = 1; i <= 3; ++i)
        calcolo->avvia<int>(
            QStringLiteral("Prova in corso..."),
            [i] {
                // The earlier requests take longer, so that they would end after the last.
                QThread::msleep(static_cast<unsigned long>(60 * (3 - i)));
                return valore_singolo(QStringLiteral("select ?"), {i}).toInt();
            },
            [&arrivati](const int &r) { arrivati << r; });
    QVERIFY(app::CalcoloDiFondo::attendi_tutti(5000));
    QCOMPARE(arrivati, QList<int>{3});
}

// ---- an archive of an earlier version ------------------------------------------------------

namespace {

QString testo_file(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("file di prova non letto: %s", qPrintable(percorso));
    return QString::fromUtf8(f.readAll());
}

// What keeps an upgrade's write from being made, beside what the schema and the archive hold.
enum class Ostacolo {
    Nessuno,
    SolaLettura,
    DiscoGuasto, // the disk refuses the archive's write lock once
    AltraCopia,  // another copy holds the archive's write lock past the wait
};

// The archive as the version before the kept stock left it.
QString archivio_precedente()
{
    return testo_file(QStringLiteral(BRIVAO_SOURCE_DIR "/tests/app/archivio_precedente.sql"));
}

// The columns of every table of the archive, in their order, by table.
QMap<QString, QStringList> colonne_archivio()
{
    QMap<QString, QStringList> colonne;
    dati::Istruzione q =
        esegui(QStringLiteral("select m.name, c.name from sqlite_master m, pragma_table_info(m.name) c"
                              " where m.type = 'table' and m.name not like 'sqlite%' order by m.name, c.cid"));
    while (q.next())
        colonne[q.value(0).toString()] << q.value(1).toString();
    return colonne;
}

// Every row of every table of the archive, each value with its stored type, by table; of a table
// that `colonne` names, only the columns it gives (those an archive had before columns were added).
QMap<QString, QStringList> righe_archivio(const QMap<QString, QStringList> &colonne = {})
{
    QStringList tabelle;
    {
        dati::Istruzione q =
            esegui(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite%'"));
        while (q.next())
            tabelle << q.value(0).toString();
    }
    QMap<QString, QStringList> tutte;
    for (const QString &t : std::as_const(tabelle)) {
        const QStringList scelte = colonne.value(t);
        dati::Istruzione q = esegui(
            QStringLiteral("select %1 from main.\"%2\"")
                .arg(scelte.isEmpty() ? QStringLiteral("*")
                                      : QLatin1Char('"') + scelte.join(QStringLiteral("\", \"")) + QLatin1Char('"'),
                     t));
        QStringList righe;
        while (q.next()) {
            QStringList valori;
            for (int i = 0; i < q.colonne(); ++i)
                valori << QString::fromLatin1(q.value(i).typeName()) + QLatin1Char(':') + q.value(i).toString();
            righe << valori.join(QLatin1Char('|'));
        }
        righe.sort();
        tutte.insert(t, righe);
    }
    return tutte;
}

// The rows of `sql`, each value as SQLite gives it in text (empty for Null): on the program's
// connection, or on `altra`, a connection of its own to another file.
QList<QStringList> righe_in_testo(const QString &sql, sqlite3 *altra = nullptr)
{
    QList<QStringList> righe;
    if (!altra) {
        dati::Istruzione q = esegui(sql);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < q.colonne(); ++i)
                r << q.riga().testo(i);
            righe << r;
        }
        return righe;
    }
    sqlite3_stmt *q = nullptr;
    if (sqlite3_prepare_v2(altra, sql.toUtf8().constData(), -1, &q, nullptr) != SQLITE_OK)
        qFatal("SQL di prova fallito: %s: %s", qPrintable(sql), sqlite3_errmsg(altra));
    int passo;
    while ((passo = sqlite3_step(q)) == SQLITE_ROW) {
        QStringList r;
        for (int i = 0; i < sqlite3_column_count(q); ++i)
            r << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, i)));
        righe << r;
    }
    if (passo != SQLITE_DONE)
        qFatal("SQL di prova fallito: %s: %s", qPrintable(sql), sqlite3_errmsg(altra));
    sqlite3_finalize(q);
    return righe;
}

// The objects of the archive's schema (or, with `altra`, of the file that connection has open) as
// they stand: a table by its columns (name, type, NOT NULL, default, key), the others by the words
// of their definition.
QStringList forma_schema(sqlite3 *altra = nullptr)
{
    QStringList forma;
    for (const QStringList &o : righe_in_testo(
             QStringLiteral("select type, name, sql from sqlite_master where sql is not null order by type, name"),
             altra)) {
        QString voce = o[0] + QLatin1Char(' ') + o[1] + QStringLiteral(": ");
        if (o[0] == QLatin1String("table")) {
            for (const QStringList &c :
                 righe_in_testo(QStringLiteral("select name, type, \"notnull\", dflt_value, pk from "
                                               "pragma_table_info('%1') order by name")
                                    .arg(o[1]),
                                altra))
                voce += QStringLiteral("%1 %2 %3 %4 %5; ").arg(c[0], c[1], c[2], c[3], c[4]);
        } else {
            voce += dati::parole_sql(o[2]).join(QLatin1Char(' '));
        }
        forma << voce;
    }
    return forma;
}

// The schema a fresh database of this program has, from a scratch file beside the archive.
QStringList forma_schema_del_programma(const QString &cartella)
{
    const QString file = QDir(cartella).filePath(QStringLiteral("nuovo.mdb"));
    QFile::remove(file);
    QString errore;
    if (!esegui_script(file, dati::schema_del_programma(), &errore))
        qFatal("schema del programma non valido: %s", qPrintable(errore));
    sqlite3 *nuovo = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &nuovo, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        qFatal("schema del programma non aperto: %s", qPrintable(file));
    const QStringList forma = forma_schema(nuovo);
    sqlite3_close(nuovo);
    return forma;
}

// The kept stock, and the same sums made again from the stored lines.
const char *const GIACENZE_TENUTE =
    "select group_concat(r, ' ') from (select articolo || ':' || deposito || ':' || direzione || ':' || righe"
    " || ':' || giacenza || ':' || netto as r from giacenze where righe <> 0"
    " order by articolo, deposito, direzione)";
const char *const GIACENZE_DALLE_RIGHE =
    "select group_concat(r, ' ') from (select articolo || ':' || deposito || ':' || direzione || ':' || count(*)"
    " || ':' || cast(total(giacenza) as integer) || ':' || cast(total(netto) as integer) as r"
    " from v_movimenti_giacenza group by articolo, deposito, direzione order by articolo, deposito, direzione)";

} // namespace

// The archive of the version before the kept stock, opened as the program opens it: brought up
// to the schema, every row kept, the version recorded, the stock built from its lines; a second
// start writes nothing.
void TestApp::archivio_precedente_aggiornato()
{
    QVERIFY(amb->archivio_da_sql(archivio_precedente()));
    QCOMPARE(dati::versione_archivio(), 0);
    const QMap<QString, QStringList> prima = righe_archivio();
    const QMap<QString, QStringList> colonne_prima = colonne_archivio();
    QCOMPARE(prima.value(QStringLiteral("elementi_fatturati")).size(), 9);

    id_sessione_corrente.clear();
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.testi().join('|')));
    QCOMPARE(forma_schema(), forma_schema_del_programma(amb->cartella()));
    const int versione = dati::versione_schema(dati::schema_del_programma());
    QVERIFY(versione > 0);
    QCOMPARE(dati::versione_archivio(), versione);
    // Every row kept, but the work rows: they leave the archive with their tables. Added columns
    // are empty.
    const QMap<QString, QStringList> dopo = righe_archivio(colonne_prima);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita where fp_al_cassa is null")),
             amb->valore(QStringLiteral("select count(*) from fatture_uscita")));
    QVERIFY(!prima.value(QStringLiteral("appo_mensili")).isEmpty());
    for (auto t = prima.cbegin(); t != prima.cend(); ++t)
        if (dati::tabella_di_lavoro(t.key()))
            QVERIFY(!dopo.contains(t.key()));
        else
            QCOMPARE(dopo.value(t.key()), t.value());

    // The main window's load builds the kept stock from the lines.
    premi(f, "cmdOK");
    QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.testi().join('|')));
    QVERIFY(warehouse::giacenze_in_regola());
    QCOMPARE(amb->valore(QString::fromLatin1(GIACENZE_TENUTE)).toString(),
             amb->valore(QString::fromLatin1(GIACENZE_DALLE_RIGHE)).toString());
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(r, ' ') from (select articolo || ':' || deposito"
                                        " || ':' || total(giacenza) as r from (%1) group by articolo, deposito"
                                        " order by articolo, deposito)")
                             .arg(warehouse::sql_giacenze_movimentate(false)))
                 .toString(),
             QStringLiteral("1:1:880.0 1:2:230.0 2:1:50.0"));
    QCOMPARE(calcola_giacenza(1), std::optional<qint64>(1110));
    QCOMPARE(calcola_giacenza(2), std::optional<qint64>(50));
    QCOMPARE(calcola_giacenza(3), std::optional<qint64>(0)); // not stock-managed
    dati::sblocca_sessione(id_sessione_corrente);
    elimina_principale();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A second start: nothing to bring up, nothing to rebuild, even on a file it cannot write.
    QVERIFY(amb->riapri(true));
    const dati::Esito e = dati::aggiorna_archivio();
    QVERIFY2(e, qPrintable(e.errore));
    QVERIFY(warehouse::giacenze_in_regola());
}

void TestApp::archivio_compattato_data()
{
    QTest::addColumn<bool>("altra_copia");
    QTest::newRow("nessun'altra copia aperta") << false;
    QTest::newRow("un'altra copia aperta, poi da sola") << true;
}

// The room the work rows of an earlier version took in the archive goes once, at a start where no
// other copy has the archive open; every row of the data stays.
void TestApp::archivio_compattato()
{
    QFETCH(bool, altra_copia);
    QVERIFY(amb->archivio_da_sql(archivio_precedente() +
                                 QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                                                " WHERE i < 20000) INSERT INTO mastro_articoli (nome, id_sessione)"
                                                " SELECT hex(randomblob(100)), 'VECCHIA' FROM n;")));
    const qint64 grande = QFileInfo(amb->file_db()).size();
    const QMap<QString, QStringList> prima = righe_archivio();
    const QMap<QString, QStringList> colonne_prima = colonne_archivio();
    if (altra_copia)
        QVERIFY(dati::blocca_sessione(QStringLiteral("ALTRA")));
    const auto avvio = [&] {
        id_sessione_corrente.clear();
        chiudi_archivio();
        frmLogin f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(f.carica());
        QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.testi().join('|')));
    };
    avvio();
    QCOMPARE(dati::versione_archivio(), dati::versione_schema(dati::schema_del_programma()));
    if (altra_copia) {
        QVERIFY(dati::archivio_da_compattare());
        dati::sblocca_sessione(QStringLiteral("ALTRA"));
        avvio();
    }
    QVERIFY(!dati::archivio_da_compattare());
    QCOMPARE(amb->valore(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    amb->sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QVERIFY2(QFileInfo(amb->file_db()).size() < grande / 2, qPrintable(QString::number(grande)));
    const QMap<QString, QStringList> dopo = righe_archivio(colonne_prima);
    for (auto t = prima.cbegin(); t != prima.cend(); ++t)
        if (!dati::tabella_di_lavoro(t.key()))
            QCOMPARE(dopo.value(t.key()), t.value());
}

// An archive of the version whose views gave money in euros: the start-up replaces them, so
// that every reader gets the stored ten-thousandths.
void TestApp::archivio_con_viste_in_euro()
{
    QString schema = dati::schema_del_programma();
    const QString vista = QStringLiteral("    importo_pagamento_iva\nFROM pagamenti_iva;");
    QVERIFY(schema.contains(vista));
    schema.replace(vista, QStringLiteral("    importo_pagamento_iva / 10000.0 AS importo_pagamento_iva\n"
                                         "FROM pagamenti_iva;"));
    schema.replace(QRegularExpression(QStringLiteral("PRAGMA user_version = \\d+;")),
                   QStringLiteral("PRAGMA user_version = 1;"));
    QVERIFY(amb->archivio_da_sql(schema + QStringLiteral("\nINSERT INTO pagamenti_iva (data_pagamento_iva,"
                                                         " importo_pagamento_iva) VALUES ('2015-01-16', 123456789);")));
    QCOMPARE(dati::versione_archivio(), 1);
    QCOMPARE(amb->valore(QStringLiteral("select importo_pagamento_iva from v_pagamenti_iva")).toDouble(), 12345.6789);

    const dati::Esito e = dati::aggiorna_archivio();
    QVERIFY2(e, qPrintable(e.errore));
    QCOMPARE(amb->valore(QStringLiteral("select importo_pagamento_iva from v_pagamenti_iva")),
             QVariant(qint64(123456789)));
    QCOMPARE(forma_schema(), forma_schema_del_programma(amb->cartella()));
}

void TestApp::archivio_precedente_non_aggiornato_data()
{
    // What goes wrong: `cerca` in the program's schema replaced by `sostituisci` (nothing to look
    // for: `sostituisci` added at its end), SQL added to the archive, or what keeps the upgrade's
    // write from beginning; and why the user is told it failed (%1: the archive's file).
    QTest::addColumn<QString>("cerca");
    QTest::addColumn<QString>("sostituisci");
    QTest::addColumn<QString>("archivio_in_piu");
    QTest::addColumn<Ostacolo>("ostacolo");
    QTest::addColumn<QString>("perche");
    QTest::newRow("indice unico che le righe violano, dopo le tabelle nuove")
        << ""
        << "CREATE UNIQUE INDEX ux_prova ON articoli (tipologia);\n"
        << "" << Ostacolo::Nessuno
        << "il dato è già presente nell'archivio, oppure manca un dato a cui si riferisce: nulla è stato scritto.";
    QTest::newRow("colonna obbligatoria senza valore, dopo le tabelle nuove")
        << "CREATE TABLE mezzi_pagamenti ("
        << "CREATE TABLE mezzi_pagamenti (\n    codice TEXT NOT NULL,"
        << "" << Ostacolo::Nessuno << "operazione sull'archivio non riuscita (codice 1).";
    QTest::newRow("chiave cambiata in una tabella di dati")
        << "    id_magazzino INTEGER PRIMARY KEY AUTOINCREMENT,"
        << "    id_magazzino INTEGER PRIMARY KEY,"
        << "" << Ostacolo::Nessuno
        << "la tabella magazzini dell'archivio ha una forma che il programma non sa aggiornare senza toccarne i dati.";
    QTest::newRow("una tabella giacenze che non è del programma")
        << ""
        << ""
        << "CREATE TABLE giacenze (articolo INTEGER, quantita REAL);\nINSERT INTO giacenze VALUES (1, 5);"
        << Ostacolo::Nessuno
        << "la tabella giacenze dell'archivio ha una forma che il programma non sa aggiornare senza toccarne i dati.";
    QTest::newRow("schema del programma non valido")
        << ""
        << "CREATE TABLE rotta (;\n"
        << "" << Ostacolo::Nessuno << "Lo schema del programma non è valido: near \";\": syntax error";
    QTest::newRow("archivio in sola lettura")
        << ""
        << ""
        << "" << Ostacolo::SolaLettura
        << "l'archivio è in sola lettura: impossibile scrivere nel file %1. I dati dell'archivio non sono danneggiati: "
           "per lavorare servono i permessi di scrittura sul file e sulla sua cartella.";
    QTest::newRow("blocco dell'archivio rifiutato dal disco all'inizio")
        << ""
        << ""
        << "" << Ostacolo::DiscoGuasto
        << "il disco non ha permesso di leggere o scrivere l'archivio dati %1. Controllare il disco (o la rete, per un "
           "archivio in una cartella condivisa) e riprovare.";
    QTest::newRow("archivio tenuto da un'altra copia oltre l'attesa")
        << ""
        << ""
        << "" << Ostacolo::AltraCopia << "l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.";
}

// An upgrade that cannot be made whole leaves the archive as it was and says so; at start the
// program then ends. So does one whose write could not begin, even when the cause is gone right
// after: a write let through then would bring the archive up in part, a statement at a time.
void TestApp::archivio_precedente_non_aggiornato()
{
    QFETCH(QString, cerca);
    QFETCH(QString, sostituisci);
    QFETCH(QString, archivio_in_piu);
    QFETCH(Ostacolo, ostacolo);
    QFETCH(QString, perche);
    const bool sola_lettura = ostacolo == Ostacolo::SolaLettura;
    QVERIFY(amb->archivio_da_sql(archivio_precedente() + archivio_in_piu));
    const QMap<QString, QStringList> righe = righe_archivio();
    const QStringList forma = forma_schema();
    QString schema = dati::schema_del_programma();
    if (!cerca.isEmpty()) {
        QVERIFY(schema.contains(cerca));
        schema.replace(cerca, sostituisci);
    } else {
        schema += sostituisci;
    }

    QString errore;
    if (ostacolo == Ostacolo::AltraCopia) {
        // The archive as the start finds it, before any session's work files. The other copy
        // lets go the moment this one stops waiting for it.
        dati::chiudi_lavoro();
        AltraCopiaInScrittura altra(amb->file_db());
        QVERIFY(altra.iniziata());
        altra.lascia_alla_fine_dell_attesa(dati::connessione_sqlite());
        const dati::Esito e = dati::aggiorna_archivio(schema);
        QVERIFY(!altra.iniziata());
        QVERIFY(!e);
        errore = e.errore;
    } else if (sostituisci.isEmpty() && !sola_lettura) {
        // At start, on an archive in the rollback-journal mode an earlier version left: the file
        // stays byte for byte as it was, its journal mode too.
        const auto byte = [&] {
            QFile f(amb->file_db());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(amb->valore(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        const QByteArray prima = byte();
        // The disk refuses the write lock of the upgrade's begin, and that one only.
        std::optional<DiscoGuasto> disco;
        if (ostacolo == Ostacolo::DiscoGuasto) {
            disco.emplace(amb->cartella());
            disco->guasta_blocchi(1);
        }
        frmLogin f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(!f.carica());
        if (disco)
            QCOMPARE(disco->rifiutati(), 1);
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        QCOMPARE(amb->messaggi.mostrati.first().icona, piattaforma::Icona::Critica);
        errore = amb->messaggi.ultimo();
        QVERIFY(!db().isOpen());
        QVERIFY(byte() == prima);
        QVERIFY(!QFileInfo::exists(amb->file_db() + QStringLiteral("-wal")));
    } else {
        QVERIFY(amb->riapri(sola_lettura));
        const dati::Esito e = dati::aggiorna_archivio(schema);
        QVERIFY(!e);
        errore = e.errore;
    }
    QVERIFY2(errore.startsWith(QStringLiteral("Errore: l'archivio dati non è stato aggiornato alla versione del "
                                              "programma ed è rimasto com'era.\n")),
             qPrintable(errore));
    QCOMPARE(errore, QStringLiteral("Errore: l'archivio dati non è stato aggiornato alla versione del programma ed è "
                                    "rimasto com'era.\n") +
                         perche.arg(QDir::toNativeSeparators(amb->file_db())));

    QVERIFY(amb->riapri());
    QCOMPARE(dati::versione_archivio(), 0);
    QCOMPARE(forma_schema(), forma);
    QCOMPARE(righe_archivio(), righe);
}

void TestApp::aggiornamento_archivio_data()
{
    // The archive's schema and rows, the program's schema, whether the upgrade goes through, and
    // what the archive then holds.
    QTest::addColumn<QString>("archivio");
    QTest::addColumn<QString>("schema");
    QTest::addColumn<bool>("riesce");
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<QString>("atteso");
    const QString v1 = QStringLiteral("PRAGMA user_version = 1;\n");
    QTest::newRow("colonne aggiunte, una con il suo indice")
        << "CREATE TABLE t (a INTEGER, b TEXT);\nINSERT INTO t VALUES (1, 'x');"
        << v1 + "CREATE TABLE t (a INTEGER, c REAL DEFAULT 2.5, b TEXT, d TEXT COLLATE NOCASE);\n"
                "CREATE INDEX ix_t_d ON t (d);"
        << true
        << "select a || '|' || b || '|' || c || '|' || ifnull(d, '-') || '|' || "
           "(select count(*) from pragma_index_info('ix_t_d')) || '|' ||"
           " (select sql like '%, d TEXT COLLATE NOCASE)' from sqlite_master where name = 't') from t"
        << "1|x|2.5|-|1|1";
    QTest::newRow("vista cambiata")
        << "CREATE TABLE t (a INTEGER);\nINSERT INTO t VALUES (2);\nCREATE VIEW v AS SELECT a FROM t;"
        << v1 + "CREATE TABLE t (a INTEGER);\nCREATE VIEW v AS SELECT a * 10 AS a FROM t;" << true << "select a from v"
        << "20";
    QTest::newRow("trigger di una vista rifatta")
        << "CREATE TABLE t (a INTEGER);\nCREATE VIEW v AS SELECT a FROM t;\n"
           "CREATE TRIGGER tv INSTEAD OF INSERT ON v BEGIN INSERT INTO t VALUES (new.a); END;"
        << v1 + "CREATE TABLE t (a INTEGER);\nCREATE VIEW v AS SELECT a, 1 AS b FROM t;\n"
                "CREATE TRIGGER tv INSTEAD OF INSERT ON v BEGIN INSERT INTO t VALUES (new.a); END;"
        << true << "select group_concat(name) from sqlite_master where type = 'trigger'"
        << "tv";
    QTest::newRow("trigger che lo schema non ha più")
        << "CREATE TABLE t (a INTEGER);\nCREATE TABLE r (a INTEGER);\n"
           "CREATE TRIGGER tr AFTER INSERT ON t BEGIN INSERT INTO r VALUES (new.a); END;"
        << v1 + "CREATE TABLE t (a INTEGER);\nCREATE TABLE r (a INTEGER);" << true
        << "select count(*) from sqlite_master where type = 'trigger'"
        << "0";
    QTest::newRow("commenti e spazi non contano")
        << "CREATE TABLE t (a INTEGER);\nCREATE INDEX i ON t (a);"
        << v1 + "-- the table\nCREATE TABLE t (\n    a   integer -- the key\n);\nCREATE INDEX i ON t(a);" << true
        << "select sql from sqlite_master where name = 'i'"
        << "CREATE INDEX i ON t (a)";
    QTest::newRow("oggetto di altro tipo con lo stesso nome")
        << "CREATE TABLE t (a INTEGER);\nCREATE VIEW x AS SELECT a FROM t;"
        << v1 + "CREATE TABLE t (a INTEGER);\nCREATE INDEX x ON t (a);" << true
        << "select type from sqlite_master where name = 'x'"
        << "index";
    // The work rows an earlier version kept in the archive go with their tables, views and
    // indexes: each session keeps its own now.
    QTest::newRow("tabella di lavoro: tolta dall'archivio")
        << "CREATE TABLE appo_mensili (sessione TEXT, anno INTEGER);\nINSERT INTO appo_mensili VALUES ('S', 2014);\n"
           "CREATE INDEX ix_appo ON appo_mensili (anno);\nCREATE VIEW v_appo_mensili AS SELECT anno FROM "
           "appo_mensili;\n"
           "CREATE TABLE t (a INTEGER);"
        << v1 + "CREATE TABLE t (a INTEGER);" << true
        << "select count(*) from main.sqlite_master where tbl_name in ('appo_mensili', 'v_appo_mensili')"
        << "0";
    QTest::newRow("tabella di dati con un'altra chiave: rifiutata")
        << "CREATE TABLE clienti (id INTEGER, nome TEXT);\nINSERT INTO clienti VALUES (1, 'ROSSI');\n"
           "CREATE VIEW v AS SELECT nome FROM clienti;"
        << v1 + "CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome TEXT);\nCREATE VIEW v AS SELECT id, nome FROM "
                "clienti;"
        << false << "select id || nome || (select count(*) from pragma_table_info('v')) from clienti"
        << "1ROSSI1";
    QTest::newRow("colonna tolta da una tabella di dati: rifiutata")
        << "CREATE TABLE t (a INTEGER, b TEXT);\nINSERT INTO t VALUES (1, 'x');" << v1 + "CREATE TABLE t (a INTEGER);"
        << false << "select a || b from t"
        << "1x";
    QTest::newRow("tabella che lo schema non ha più: tenuta")
        << "CREATE TABLE vecchia (a INTEGER);\nINSERT INTO vecchia VALUES (7);"
        << v1 + "CREATE TABLE nuova (a INTEGER);" << true
        << "select (select a from vecchia) || '|' || (select count(*) from nuova)"
        << "7|0";
    QTest::newRow("archivio di una versione più nuova: lasciato com'è")
        << "PRAGMA user_version = 5;\nCREATE TABLE t (a INTEGER);\n"
           "CREATE TRIGGER tr AFTER INSERT ON t BEGIN SELECT 1; END;"
        << v1 + "CREATE TABLE t (a INTEGER);" << true << "select count(*) from sqlite_master where type = 'trigger'"
        << "1";
}

void TestApp::aggiornamento_archivio()
{
    QFETCH(QString, archivio);
    QFETCH(QString, schema);
    QFETCH(bool, riesce);
    QFETCH(QString, lettura);
    QFETCH(QString, atteso);
    QVERIFY(amb->archivio_da_sql(archivio));
    const int prima = dati::versione_archivio();
    const dati::Esito e = dati::aggiorna_archivio(schema);
    QCOMPARE(bool(e), riesce);
    QCOMPARE(amb->valore(lettura).toString(), atteso);
    QCOMPARE(dati::versione_archivio(), riesce ? std::max(prima, dati::versione_schema(schema)) : prima);
}

// The kept stock that cannot be read is never shown as a stock of 0: the editors leave the box
// empty, the stock view says so and lists nothing.
void TestApp::giacenza_non_letta_non_e_zero()
{
    registra_tutte_le_finestre();
    const qint64 a = prova::articolo();
    prova::Documento d;
    d.righe = {prova::Riga{3, 10, 22, 0, a}};
    prova::documento(d);
    QCOMPARE(calcola_giacenza(a), std::optional<qint64>(-3));
    amb->sql(QStringLiteral("drop table giacenze"));

    QVERIFY_THROWS_EXCEPTION(dati::ErroreLettura, calcola_giacenza(a));
    // The editor goes on with its line: the box is empty, and the user is told why.
    for (const auto &[finestra, casella] :
         {std::pair{"Fatture_uscita", "Text9"}, std::pair{"Fatture_Entrata", "Text2"}}) {
        auto *ed = apri<documenti::EditoreDocumento>(QString::fromLatin1(finestra));
        QVERIFY(ed);
        amb->messaggi.svuota();
        QVERIFY(ed->scegli_articolo(a));
        QCOMPARE(controllo<QLineEdit>(ed, casella)->text(), QString());
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        QVERIFY2(amb->messaggi.ultimo().contains(QStringLiteral("La lettura dei dati si è interrotta")),
                 qPrintable(amb->messaggi.ultimo()));
    }
    amb->messaggi.svuota();
    QWidget *magazzino = apri_finestra(QStringLiteral("magazzino"));
    QVERIFY(magazzino);
    QTRY_COMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY2(amb->messaggi.ultimo().contains(QStringLiteral("La lettura dei dati si è interrotta")),
             qPrintable(amb->messaggi.ultimo()));
    QCOMPARE(controllo<QListWidget>(magazzino, "List1")->count(), 0);
}

// ---- a write while another copy of the program writes ---------------------------------------

namespace {

const QString OCCUPATO =
    QStringLiteral("Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.");

// Another copy of the program that writes to the archive from now for `ms` milliseconds (a row
// of its own, so that what this copy read before is out of date) and then commits.
class AltraCopiaCheScrive
{
public:
    AltraCopiaCheScrive(const QString &file, int ms)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr);
        iniziata = sqlite3_exec(conn,
                                "BEGIN IMMEDIATE; INSERT INTO parametri (nome_parametro, valore_parametro)"
                                " VALUES ('altra_copia', 'scrive');",
                                nullptr, nullptr, nullptr) == SQLITE_OK;
        filo = std::thread([this, ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            sqlite3_exec(conn, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    ~AltraCopiaCheScrive()
    {
        filo.join();
        sqlite3_close(conn);
    }
    bool iniziata = false;

private:
    sqlite3 *conn = nullptr;
    std::thread filo;
};

// Chooses the row of list `nome` whose id is `id`, as a click does (a model-backed list is read on
// until it is found).
bool scegli_riga_per_id(QWidget *finestra, const QString &nome, qint64 id)
{
    if (auto *l = finestra->findChild<QListWidget *>(nome)) {
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(Qt::UserRole).toLongLong() == id) {
                seleziona_riga(l, i);
                return true;
            }
        return false;
    }
    auto *v = finestra->findChild<QListView *>(nome);
    QAbstractItemModel *m = v ? v->model() : nullptr;
    for (int r = 0; m; ++r) {
        while (r >= m->rowCount() && m->canFetchMore({}))
            m->fetchMore({});
        if (r >= m->rowCount())
            return false;
        if (m->index(r, 0).data(Qt::UserRole).toLongLong() == id) {
            seleziona_riga(v, r);
            return true;
        }
    }
    return false;
}

// A write as a user makes it, from the table's row: the rows made first (the first one's id
// chooses the row of the list), the boxes filled ("name=text", or "name#id" for a combo), the
// answers to the questions ('s' Yes, 'n' No). Returns the window.
QWidget *prepara_scrittura(AmbienteTest &amb)
{
    QFETCH(QString, finestra);
    QFETCH(QStringList, prepara);
    QFETCH(QString, lista);
    QFETCH(QStringList, caselle);
    QFETCH(QString, risposte);
    registra_tutte_le_finestre();
    qint64 id = -1;
    for (const QString &sql : prepara) {
        const qint64 n = amb.sql(sql);
        if (id < 0)
            id = n;
    }
    QWidget *w = apri_finestra(finestra);
    if (!w) {
        qWarning("finestra %s non aperta", qPrintable(finestra));
        return nullptr;
    }
    if (!lista.isEmpty() && !scegli_riga_per_id(w, lista, id)) {
        qWarning("riga %lld non trovata in %s", id, qPrintable(lista));
        return nullptr;
    }
    for (const QString &c : caselle) {
        const qsizetype uguale = c.indexOf(QLatin1Char('='));
        if (uguale < 0) {
            const qsizetype cancelletto = c.indexOf(QLatin1Char('#'));
            auto *combo = w->findChild<QComboBox *>(c.left(cancelletto));
            if (!combo || !seleziona_combo(combo, c.mid(cancelletto + 1).toLongLong())) {
                qWarning("scelta %s non fatta", qPrintable(c));
                return nullptr;
            }
        } else if (auto *casella = w->findChild<QLineEdit *>(c.left(uguale))) {
            casella->setText(c.mid(uguale + 1));
        } else if (auto *testo = w->findChild<QPlainTextEdit *>(c.left(uguale))) {
            testo->setPlainText(c.mid(uguale + 1));
        } else {
            qWarning("casella %s non trovata", qPrintable(c));
            return nullptr;
        }
    }
    amb.messaggi.svuota();
    for (const QChar r : risposte)
        amb.messaggi.risposte.enqueue(r == QLatin1Char('s'));
    return w;
}

} // namespace

void TestApp::scrittura_attende_l_altra_copia_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QStringList>("prepara");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("caselle");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("risposte");
    QTest::addColumn<QString>("verifica"); // what the write left
    QTest::addColumn<QString>("atteso");
    const QString articolo = QStringLiteral(
        "insert into articoli (codice_articolo, marca, modello, tipologia, stato, mov_magazzino, prezzo_listino,"
        " prezzo_vendita, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3, aliquota_articolo, unita_misura)"
        " values ('A1', 'ACME', 'M1', 1, 1, 1, 5, 10, 10, 10, 10, 22, 'PZ')");
    const QString cliente =
        QStringLiteral("insert into clienti (id_cliente, ragione_sociale, tipo_cf, citta, citta_operativo,"
                       " sconto_accordato, sconto_ulteriore_cliente, modalita_pagamento)"
                       " values (1, 'ROSSI SRL', 1, 3986, 0, 0, 0, -1)");
    QTest::newRow("articolo eliminato") << "articoli" << QStringList{articolo} << "List1" << QStringList{}
                                        << "Command10"
                                        << "s"
                                        << "select count(*) from articoli"
                                        << "0";
    QTest::newRow("articolo modificato") << "articoli" << QStringList{articolo} << "List1" << QStringList{"Text1=BETA"}
                                         << "Command2"
                                         << "s"
                                         << "select marca from articoli"
                                         << "BETA";
    QTest::newRow("categoria di articoli inserita")
        << "tipologie" << QStringList{} << "" << QStringList{"Text1=viti", "Text2=bulloni", "Text3=1"} << "Command3"
        << ""
        << "select count(*) from tipologie where nome = 'viti'"
        << "1";
    QTest::newRow("parte modificata") << "Clienti" << QStringList{cliente} << "List3"
                                      << QStringList{"Text1=BIANCHI SRL"} << "Command2"
                                      << "s"
                                      << "select group_concat(ragione_sociale) from clienti"
                                      << "BIANCHI SRL";
    // More open items than one page of the list: the list's reading goes on as it scrolls.
    QTest::newRow("pagamento di una partita tra molte")
        << "Pagamenti_uscita"
        << QStringList{"insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                       " numerazione_fattura, cliente, totale_imponibile, iva, totale_fattura)"
                       " with recursive n(i) as (select 1 union all select i + 1 from n where i < 300)"
                       " select 'F' || i, i, '2015-03-01', 1, 1, 1, 1000000, 220000, 1220000 from n",
                       cliente}
        << "List1" << QStringList{"Combo1#1", "Text1=10"} << "Command3"
        << "n"
        << "select count(*) || ':' || total(importo_pagato) from pagamenti"
        << "1:100000.0";
    QTest::newRow("scrittura del mastro")
        << "Mastro"
        << QStringList{cliente, "insert into tipologie_operazioni (id_tipologia_operazione, nome_operazione,"
                                " dare_avere, tipo_operazione, movimento_cassa, in_prima_nota, da_sommare_fc)"
                                " values (900, 'PER TUTTI', 0, 4, 3, 0, 0)"}
        << "List2" << QStringList{"Combo1#900", "Text3=01/02/2015", "Text4=x", "Text5=10"} << "Command3"
        << ""
        << "select count(*) from mastro where tipologia_operazione = 900"
        << "1";
    QTest::newRow("estratto conto di un agente")
        << "Agenti"
        << QStringList{"insert into agenti (codice_agente, nome_agente, percentuale_provvigione)"
                       " values ('AG1', 'MARIO', 5)",
                       cliente,
                       "insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, numerazione_fattura,"
                       " cliente, totale_imponibile, iva, totale_fattura, agente, percentuale_provvigione_fattura)"
                       " values ('AG-F1', 1, '2015-03-01', 1, 1, 1, 1000000, 220000, 1220000, 1, 5)"}
        << "List1" << QStringList{} << "Command5"
        << "n"
        << "select count(*) > 0 from mastro_agenti"
        << "1";
}

// A write of each kind, made while another copy of the program writes for a moment, waits for
// that copy and then goes through: nothing the window read before is left open to make the
// database refuse it at once.
void TestApp::scrittura_attende_l_altra_copia()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, verifica);
    QFETCH(QString, atteso);
    QWidget *w = prepara_scrittura(*amb);
    QVERIFY(w);
    QElapsedTimer tempo;
    {
        AltraCopiaCheScrive altra(amb->file_db(), 300);
        QVERIFY(altra.iniziata);
        tempo.start();
        QVERIFY(premi(w, qPrintable(pulsante)));
    }
    for (const QString &t : amb->messaggi.testi())
        QVERIFY2(!t.startsWith(QStringLiteral("Errore")), qPrintable(t));
    QVERIFY2(tempo.elapsed() >= 250, qPrintable(QString::number(tempo.elapsed())));
    QCOMPARE(amb->valore(verifica).toString(), atteso);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from parametri where nome_parametro = 'altra_copia'")).toInt(),
             1);
}

// The wait has its limit: a copy that goes on writing past it gets the write refused in Italian,
// and nothing of it is written.
void TestApp::scrittura_oltre_l_attesa_e_rifiutata()
{
    registra_tutte_le_finestre();
    const qint64 id = prova::articolo();
    auto *w = apri<QWidget>(QStringLiteral("articoli"));
    QVERIFY(scegli_riga_per_id(w, QStringLiteral("List1"), id));
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QElapsedTimer tempo;
    {
        AltraCopiaCheScrive altra(amb->file_db(), 6000);
        QVERIFY(altra.iniziata);
        tempo.start();
        QVERIFY(premi(w, "Command10"));
        QVERIFY(tempo.elapsed() >= 4900);
        QVERIFY(tempo.elapsed() < 6000);
    }
    QCOMPARE(amb->messaggi.ultimo(), OCCUPATO);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from articoli")).toInt(), 1);
}

QTEST_MAIN(TestApp)
#include "test_app.moc"
