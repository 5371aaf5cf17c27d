// The register windows: parties, towns, payment methods, bank accounts, document types, About.
#include "app/finestre.h"
#include "app/frmAbout.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "payments/Pagamenti_uscita.h"
#include "platform/programmi_esterni.h"
#include "registries/Azienda.h"
#include "registries/Clienti.h"
#include "registries/banche.h"
#include "registries/comuni.h"
#include "registries/dati_azienda.h"
#include "registries/dati_banche.h"
#include "registries/dati_clienti.h"
#include "registries/dati_comuni.h"
#include "registries/dati_tipologiepagamenti.h"
#include "registries/tipologie_documenti.h"
#include "registries/tipologiepagamenti.h"
#include "tests/registries/fixture_registries.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>

using piattaforma::Icona;

namespace {

// Looks up a named QLineEdit through controllo; a null result makes the caller's next use fail the
// test.
QLineEdit *casella(QWidget *w, const char *nome)
{
    return controllo<QLineEdit>(w, nome);
}
QListWidget *lista(QWidget *w, const char *nome)
{
    return controllo<QListWidget>(w, nome);
}

// The item data of every row of a list.
QList<qint64> id_lista(QListWidget *l)
{
    // Collects each row's Qt::UserRole value in display order, so tests can check both which keys
    // a list shows and their order.
    QList<qint64> id;
    for (int i = 0; i < l->count(); ++i)
        id << l->item(i)->data(Qt::UserRole).toLongLong();
    return id;
}

// Clicks the row carrying `id`.
bool clicca_id(QListWidget *l, qint64 id)
{
    // indexOf gives -1 when the key is not shown; that becomes false, so the caller's QVERIFY
    // fails instead of clicking a wrong row.
    const int riga = int(id_lista(l).indexOf(id));
    if (riga < 0)
        return false;
    seleziona_riga(l, riga);
    return true;
}

// The firm's account these tests start from: the database ships with none.
void conto_di_prova(AmbienteTest &amb)
{
    // A fixed key of 1 lets the tests click and check this account by key; its name, coordinates
    // and swift are the values the bank tests compare against.
    amb.sql(QStringLiteral("insert into conti_bancari (id_conto, nome_conto, coordinate_conto, swift) values "
                           "(1, 'BANCO BPM - AGENZIA 16 MILANO', 'IT89J0503401600000000123456', 'BAPPIT21A16')"));
}

// Keys of two towns in the town table, used as the expected citta when "milano" or "roma" is typed
// and as default towns for new parties.
constexpr qint64 MILANO = 3986;
constexpr qint64 ROMA = 5775;

} // namespace

class TestRegistries : public QObject
{
    Q_OBJECT
private slots:
    // Registration happens once for the whole run, so apri_finestra can build each window by its
    // name in any test.
    void initTestCase() { registra_tutte_le_finestre(); }
    void init()
    {
        // Each test gets a fresh environment, so it starts from the same database and an empty
        // message log; a false pronto() fails the test before it runs.
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    // Released after every test so the next init starts from a new environment and nothing carries
    // over.
    void cleanup() { amb.reset(); }

    void finestre_registrate_data();
    void finestre_registrate();

    void clienti_controllo_data();
    void clienti_controllo();
    void clienti_inserisci_modifica_elimina();
    void clienti_modifica_chiede_con_i_dati_salvati();
    void clienti_tipo_e_sede_operativa_conservati();
    void clienti_comune_omonimo_conservato();
    void clienti_comuni_dopo_la_prima_pittura();
    void clienti_elimina_rifiutato_data();
    void clienti_elimina_rifiutato();
    void clienti_senza_conto_corrente();
    void clienti_stampa();
    void clienti_ricerche_data();
    void clienti_ricerche();
    void clienti_tipo_e_pagamento_solo_da_scegliere();
    void clienti_senza_finestra_data();
    void clienti_senza_finestra();

    void scrittura_rifiutata_data();
    void scrittura_rifiutata();

    void comuni_controllo_data();
    void comuni_controllo();
    void comuni_inserisci_modifica();
    void comuni_ricerca_data();
    void comuni_ricerca();
    void comuni_senza_finestra_data();
    void comuni_senza_finestra();

    void pagamenti_controllo_data();
    void pagamenti_controllo();
    void pagamenti_inserisci_modifica_elimina();
    void pagamenti_senza_finestra_data();
    void pagamenti_senza_finestra();

    void banche_controllo_data();
    void banche_controllo();
    void banche_inserisci_modifica_elimina();
    void banche_senza_finestra_data();
    void banche_senza_finestra();

    void tipologie_griglia();
    void tipologie_modifica_data();
    void tipologie_modifica();
    void tipologie_digitate_data();
    void tipologie_digitate();

    void azienda_usata_dalla_sessione_data();
    void azienda_usata_dalla_sessione();
    void azienda_senza_finestra_data();
    void azienda_senza_finestra();

    void about_titolo_e_versione();
    void about_chiusura_data();
    void about_chiusura();
    void about_informazioni_sistema_data();
    void about_informazioni_sistema();

private:
    qint64 nuovo_cliente(const QString &ragione_sociale, int tipo = 1, qint64 citta = MILANO,
                         const QString &cognome = QString(), const QString &pi = QString());
    std::unique_ptr<AmbienteTest> amb;
};

// Inserts a party straight into the table with zero discounts, operating town 0 and payment method
// -1, and returns its key; tipo is stored as tipo_cf.
qint64 TestRegistries::nuovo_cliente(const QString &ragione_sociale, int tipo, qint64 citta, const QString &cognome,
                                     const QString &pi)
{
    // The five bound values fill the placeholders in order: name, type, town, surname, VAT number.
    return amb->sql(
        QStringLiteral("insert into clienti (ragione_sociale, tipo_cf, citta, citta_operativo, cognome, pi, "
                       "sconto_accordato, sconto_ulteriore_cliente, modalita_pagamento) "
                       "values (?, ?, ?, 0, ?, ?, 0, 0, -1)"),
        {ragione_sociale, tipo, citta, cognome, pi});
}

// ---- registration ---------------------------------------------------------------------------

void TestRegistries::finestre_registrate_data()
{
    // Each registered window with how it must be shown (maximized or plain MDI child, or separate
    // window) and the button that closes it, if any.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("esci"); // the button that closes it, when it has one
    QTest::newRow("Clienti") << "Clienti" << int(TipoFinestra::FigliaMassimizzata) << "Command4";
    QTest::newRow("comuni") << "comuni" << int(TipoFinestra::Figlia) << "";
    QTest::newRow("tipologiepagamenti") << "tipologiepagamenti" << int(TipoFinestra::FigliaMassimizzata) << "";
    QTest::newRow("banche") << "banche" << int(TipoFinestra::Figlia) << "";
    QTest::newRow("tipologie_documenti") << "tipologie_documenti" << int(TipoFinestra::FigliaMassimizzata)
                                         << "Command4";
    QTest::newRow("frmAbout") << "frmAbout" << int(TipoFinestra::Separata) << "";
}

void TestRegistries::finestre_registrate()
{
    QFETCH(QString, nome);
    QFETCH(int, tipo);
    QFETCH(QString, esci);
    // A local MDI area is set as the place for child windows and unset at the end, so later tests
    // see no area.
    QMdiArea area;
    imposta_area_finestre(&area);
    QWidget *w = apri_finestra(nome);
    QVERIFY(w);
    // The class name must equal the registered name, so each name opens its own class.
    QCOMPARE(QString::fromLatin1(w->metaObject()->className()), nome);
    // A second open of the same name returns the window already open, not a new one.
    QCOMPARE(apri_finestra(nome), w); // once only
    auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    // Separate windows have no QMdiSubWindow parent and every child window has one; only
    // FigliaMassimizzata children are maximized.
    QCOMPARE(sub != nullptr, tipo != int(TipoFinestra::Separata));
    if (sub)
        QCOMPARE(sub->isMaximized(), tipo == int(TipoFinestra::FigliaMassimizzata));
    // The exit button must close the window and remove its subwindow; QTRY_VERIFY waits because
    // the close can finish through the event loop.
    if (!esci.isEmpty()) {
        QVERIFY(premi(w, qPrintable(esci)));
        QTRY_VERIFY(!finestra_aperta(nome));
        QVERIFY(area.subWindowList().isEmpty());
    }
    // Closes whatever stayed open, then unsets the area before the local QMdiArea goes away.
    chiudi_tutte_le_finestre();
    imposta_area_finestre(nullptr);
}

// ---- Clienti --------------------------------------------------------------------------------

void TestRegistries::clienti_controllo_data()
{
    QTest::addColumn<QString>("ragione_sociale");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<QString>("comune"); // typed into the legal town search box
    QTest::addColumn<QString>("sconto1");
    QTest::addColumn<QString>("sconto2");
    QTest::addColumn<QString>("messaggio");

    // The texts are compared exactly as the window shows them, so any change to a message must be
    // made here too.
    const QString nome_mancante =
        QStringLiteral("Bisogna inserire una ragione sociale, nome conto o un nome e cognome.");
    const QString comune = QStringLiteral("Selezionare un comune.");
    const QString sconto = QStringLiteral("Bisogna inserire unvalore numerico nel campo sconto.");
    // The checks run in a fixed order: name, then town, then discounts. Here everything is empty
    // and the further discount is "x", yet only the name is reported.
    QTest::newRow("tutto vuoto: prima il nome") << ""
                                                << ""
                                                << ""
                                                << ""
                                                << ""
                                                << "x" << nome_mancante;
    QTest::newRow("solo nome") << ""
                               << "Mario"
                               << ""
                               << "milano"
                               << "0"
                               << "0" << nome_mancante;
    QTest::newRow("solo cognome") << ""
                                  << ""
                                  << "Rossi"
                                  << "milano"
                                  << "0"
                                  << "0" << nome_mancante;
    QTest::newRow("nome e cognome, senza comune") << ""
                                                  << "Mario"
                                                  << "Rossi"
                                                  << ""
                                                  << "0"
                                                  << "0" << comune;
    // A single space counts as a name, so the check passes and the missing town is reported next.
    QTest::newRow("uno spazio vale come testo") << " "
                                                << ""
                                                << ""
                                                << ""
                                                << "0"
                                                << "0" << comune;
    // An empty discount is refused even though the name and town are valid.
    QTest::newRow("sconto vuoto") << "ACME"
                                  << ""
                                  << ""
                                  << "milano"
                                  << ""
                                  << "0" << sconto;
    QTest::newRow("sconto ulteriore non numerico") << "ACME"
                                                   << ""
                                                   << ""
                                                   << "milano"
                                                   << "0"
                                                   << "dieci" << sconto;
    // Name and surname together are enough without a company name; an empty messaggio means the
    // insert must succeed.
    QTest::newRow("persona senza ragione sociale") << ""
                                                   << "Mario"
                                                   << "Rossi"
                                                   << "milano"
                                                   << "0"
                                                   << "0"
                                                   << "";
    // Discounts with a comma are accepted; each stored value must equal the Italian reading of the
    // typed text, here 2.5.
    QTest::newRow("sconti con la virgola") << "ACME"
                                           << ""
                                           << ""
                                           << "milano"
                                           << "2,5"
                                           << "2,5"
                                           << "";
}

void TestRegistries::clienti_controllo()
{
    QFETCH(QString, ragione_sociale);
    QFETCH(QString, nome);
    QFETCH(QString, cognome);
    QFETCH(QString, comune);
    QFETCH(QString, sconto1);
    QFETCH(QString, sconto2);
    QFETCH(QString, messaggio);

    Clienti w;
    // Counting before and after tells whether the press added a row, whatever the table already
    // holds.
    const int prima = amb->valore(QStringLiteral("select count(*) from clienti")).toInt();
    casella(&w, "Text1")->setText(ragione_sociale);
    casella(&w, "Text8")->setText(nome);
    casella(&w, "Text9")->setText(cognome);
    casella(&w, "Text14")->setText(comune);
    casella(&w, "Text25")->setText(sconto1);
    casella(&w, "Text27")->setText(sconto2);
    // Command3 is the insert; it either writes one row silently or shows one message and writes
    // nothing.
    QVERIFY(premi(&w, "Command3"));

    const int dopo = amb->valore(QStringLiteral("select count(*) from clienti")).toInt();
    // Success path: no message, one row more, with the town chosen by typing "milano" and both
    // discounts as parsed.
    if (messaggio.isEmpty()) {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QCOMPARE(dopo, prima + 1);
        // The one Italian number parser: "2,5" is 2.5 in both discount columns.
        const qint64 id = amb->valore(QStringLiteral("select max(id_cliente) from clienti")).toLongLong();
        QCOMPARE(amb->valore(QStringLiteral("select citta from clienti where id_cliente = ?"), {id}).toLongLong(),
                 MILANO);
        QCOMPARE(
            amb->valore(QStringLiteral("select sconto_accordato from clienti where id_cliente = ?"), {id}).toDouble(),
            QLocale(QLocale::Italian).toDouble(sconto1));
        QCOMPARE(amb->valore(QStringLiteral("select sconto_ulteriore_cliente from clienti where id_cliente = ?"), {id})
                     .toDouble(),
                 QLocale(QLocale::Italian).toDouble(sconto2));
    } else {
        // Failure path: exactly the expected text, shown with the information icon, and no new
        // row.
        QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Informazione);
        QCOMPARE(dopo, prima);
    }
}

void TestRegistries::clienti_inserisci_modifica_elimina()
{
    Clienti w;
    // Nothing chosen: the window starts empty with both discounts at 0 and today's date.
    QCOMPARE(casella(&w, "Text25")->text(), QStringLiteral("0"));
    QCOMPARE(casella(&w, "Text27")->text(), QStringLiteral("0"));
    QCOMPARE(casella(&w, "Text17")->text(), QStringLiteral("05/03/2015"));

    casella(&w, "Text1")->setText(QStringLiteral("Caffè D'Amico srl"));
    casella(&w, "Text2")->setText(QStringLiteral("Via Roma 1"));
    // The town box selects a town as text is typed; the surrounding spaces must not stop "milano"
    // from finding it.
    casella(&w, "Text14")->setText(QStringLiteral(" milano ")); // trimmed by the type-ahead
    QCOMPARE(w.comune_corrente(), MILANO);
    // Choosing the town also fills Text3 with its name in capitals.
    QCOMPARE(casella(&w, "Text3")->text(), QStringLiteral("MILANO"));
    casella(&w, "Text6")->setText(QStringLiteral("01234567890"));
    casella(&w, "Text16")->setText(QStringLiteral("IT00X"));
    // The date box is not written: the stored row keeps the date the window opened with,
    // 2015-03-05.
    casella(&w, "Text17")->setText(QStringLiteral("01/01/1999")); // never stored
    QVERIFY(premi(&w, "Command7"));                               // -->> copies the legal seat
    QCOMPARE(casella(&w, "Text18")->text(), QStringLiteral("Via Roma 1"));
    QCOMPARE(w.comune_operativo_corrente(), MILANO);
    // Type 2 and payment method 4 are chosen by value; reloading the party later shows them as
    // "Fornitore" and "Bonifico".
    QVERIFY(seleziona_combo(controllo<QComboBox>(&w, "Combo1"), 2));
    QVERIFY(seleziona_combo(controllo<QComboBox>(&w, "Combo3"), 4));
    QVERIFY(premi(&w, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    // The new party is found by its name, since the window does not report the key it inserted.
    const qint64 id = amb->valore(QStringLiteral("select id_cliente from clienti where ragione_sociale = ?"),
                                  {QStringLiteral("Caffè D'Amico srl")})
                          .toLongLong();
    QVERIFY(id > 0);
    dati::Istruzione q =
        esegui(QStringLiteral("select tipo_cf, citta, citta_operativo, modalita_pagamento, data_registrazione, "
                              "pi, abi_cab_cc, indirizzo_operativo from clienti where id_cliente = ?"),
               {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 2);
    QCOMPARE(q.value(1).toLongLong(), MILANO);
    QCOMPARE(q.value(2).toLongLong(), MILANO);
    QCOMPARE(q.value(3).toInt(), 4);
    // The registration date is stored as ISO text.
    QCOMPARE(q.value(4).toString(), QStringLiteral("2015-03-05"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("01234567890"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("IT00X"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("Via Roma 1"));
    // Ends the open select before the window writes again.
    q.finish();

    // Insert ends with Reset: nothing current, the list shows the new party in its row layout.
    QCOMPARE(w.cliente_corrente(), -1);
    QCOMPARE(casella(&w, "Text1")->text(), QString());
    QListWidget *List3 = lista(&w, "List3");
    const int riga = int(id_lista(List3).indexOf(id));
    QVERIFY(riga >= 0);
    // Row layout: a kind letter ("F" for type 2), the key padded to 6, name to 40, address to 25,
    // town to 25, then the province, all in capitals.
    QCOMPARE(List3->item(riga)->text(),
             (QStringLiteral("F ") + QString::number(id).leftJustified(6) + QLatin1Char(' ') +
              QStringLiteral("Caffè D'Amico srl").leftJustified(40) + QLatin1Char(' ') +
              QStringLiteral("Via Roma 1").leftJustified(25) + QLatin1Char(' ') +
              QStringLiteral("MILANO").leftJustified(25) + QStringLiteral(" MI"))
                 .toUpper());

    // Loading the party fills the boxes.
    QVERIFY(clicca_id(List3, id));
    QCOMPARE(w.cliente_corrente(), id);
    QCOMPARE(casella(&w, "Text1")->text(), QStringLiteral("Caffè D'Amico srl"));
    QCOMPARE(casella(&w, "Text14")->text(), QStringLiteral("MILANO"));
    // Text20 is the operating town's search box; after Command7 copied the legal seat it shows the
    // same town.
    QCOMPARE(casella(&w, "Text20")->text(), QStringLiteral("MILANO"));
    QCOMPARE(controllo<QComboBox>(&w, "Combo1")->currentText(), QStringLiteral("Fornitore"));
    QCOMPARE(controllo<QComboBox>(&w, "Combo3")->currentText(), QStringLiteral("Bonifico"));
    QCOMPARE(casella(&w, "Text17")->text(), QStringLiteral("05/03/2015"));

    // Change: a new name and town; the list then shows this party alone.
    casella(&w, "Text1")->setText(QStringLiteral("Caffè D'Amico spa"));
    casella(&w, "Text14")->setText(QStringLiteral("roma"));
    QCOMPARE(w.comune_corrente(), ROMA);
    // Yes is queued for the confirmation question that Command2 asks before changing.
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->valore(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"), {id}).toString(),
             QStringLiteral("Caffè D'Amico spa"));
    QCOMPARE(amb->valore(QStringLiteral("select citta from clienti where id_cliente = ?"), {id}).toLongLong(), ROMA);
    // After a change, the list is narrowed to the changed party alone and it stays current.
    QCOMPARE(id_lista(List3), QList<qint64>{id});
    QCOMPARE(w.cliente_corrente(), id);

    // Change refused at the question: nothing written.
    casella(&w, "Text1")->setText(QStringLiteral("altro"));
    // No is queued, so the question is answered No and the new name must not be stored.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->valore(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"), {id}).toString(),
             QStringLiteral("Caffè D'Amico spa"));

    // Delete: question, then the message; the id stays current.
    amb->messaggi.svuota();
    // The first delete is answered No and the row stays; the second is answered Yes and removes
    // it.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(&w, "Command5"));
    QVERIFY(amb->valore(QStringLiteral("select count(*) from clienti where id_cliente = ?"), {id}).toInt() == 1);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from clienti where id_cliente = ?"), {id}).toInt(), 0);
    // Each press asks once, so two questions, then the confirmation of the delete that was done.
    QCOMPARE(amb->messaggi.testi(),
             (QStringList{QStringLiteral("Sei sicuro di voler eliminare il Cliente / Fornitore / Banca / Conto ?"),
                          QStringLiteral("Sei sicuro di voler eliminare il Cliente / Fornitore / Banca / Conto ?"),
                          QStringLiteral("Cliente / Fornitore / Banca / Conto eliminato")}));
    QVERIFY(!id_lista(List3).contains(id));
    // The deleted key stays current, which is why the Modifica that follows still has a key to act
    // on.
    QCOMPARE(w.cliente_corrente(), id);

    // "Modifica " on the deleted party neither writes nor fails.
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    // No question and no error: with the row gone, the change neither asks nor writes nor reports.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from clienti where id_cliente = ?"), {id}).toInt(), 0);
}

void TestRegistries::clienti_modifica_chiede_con_i_dati_salvati()
{
    const qint64 id = nuovo_cliente(QStringLiteral("ROSSI SRL"));
    // An address is stored so the question can be checked to quote the saved data, not the boxes.
    amb->sql(QStringLiteral("update clienti set indirizzo = 'VIA PO 2' where id_cliente = ?"), {id});
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    casella(&w, "Text1")->setText(QStringLiteral("BIANCHI SRL"));
    casella(&w, "Text25")->clear(); // the question comes before the validation
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    // Two boxes: the question first, then the discount error raised by the emptied Text25.
    QCOMPARE(amb->messaggi.mostrati.size(), 2);
    const auto &domanda = amb->messaggi.mostrati.first();
    // The question quotes the stored name, address, town and province, not "BIANCHI SRL" typed in
    // the box.
    QCOMPARE(domanda.testo, QStringLiteral("Attenzione! Sei sicuro di vole apportare questa modifica al conto: \n"
                                           "ROSSI SRL VIA PO 2 MILANO MI?"));
    QVERIFY(domanda.si_no);
    QCOMPARE(domanda.icona, Icona::Nessuna);
    QCOMPARE(domanda.titolo, titolo_programma);
    QCOMPARE(amb->messaggi.mostrati.last().testo,
             QStringLiteral("Bisogna inserire unvalore numerico nel campo sconto."));
    // The refused validation leaves the stored name untouched even though the question was
    // answered Yes.
    QCOMPARE(amb->valore(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"), {id}).toString(),
             QStringLiteral("ROSSI SRL"));
}

void TestRegistries::clienti_tipo_e_sede_operativa_conservati()
{
    const qint64 id = nuovo_cliente(QStringLiteral("BANCA UNO"), 3);
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    // Type 3 has no entry in Combo1, so it shows empty. Operating town 0 leaves both of its boxes
    // empty, no row selected in List2, and comune_operativo_corrente 0.
    QCOMPARE(controllo<QComboBox>(&w, "Combo1")->currentText(), QString());
    QCOMPARE(casella(&w, "Text19")->text(), QString());
    QCOMPARE(casella(&w, "Text20")->text(), QString());
    QCOMPARE(lista(&w, "List2")->currentRow(), -1);
    QCOMPARE(w.comune_operativo_corrente(), 0);
    amb->messaggi.risposte.enqueue(true);
    // Saving without touching anything must write back type 3, operating town 0 and method -1 as
    // they were, not values the empty boxes would suggest.
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->valore(QStringLiteral("select tipo_cf from clienti where id_cliente = ?"), {id}).toInt(), 3);
    QCOMPARE(amb->valore(QStringLiteral("select citta_operativo from clienti where id_cliente = ?"), {id}).toInt(), 0);
    QCOMPARE(amb->valore(QStringLiteral("select modalita_pagamento from clienti where id_cliente = ?"), {id}).toInt(),
             -1);
    // A type other than customer or supplier has no letter in the list.
    QVERIFY(lista(&w, "List3")->item(0)->text().startsWith(QLatin1Char(' ') + QString::number(id) + QLatin1Char(' ')));
}

void TestRegistries::clienti_comune_omonimo_conservato()
{
    // Two towns of one name: loading and changing the party keeps its own town.
    const qint64 primo = amb->sql(QStringLiteral("insert into comuni (nomcomune, provcomune, capcomune, nazione) "
                                                 "values ('AAA PAESE', 'TO', '10010', 'ITALIA')"));
    const qint64 secondo = amb->sql(QStringLiteral("insert into comuni (nomcomune, provcomune, capcomune, nazione) "
                                                   "values ('AAA PAESE', 'TN', '38010', 'ITALIA')"));
    // Both towns share one name; the party uses the second, so picking the first match by name
    // would show up here.
    QVERIFY(primo < secondo);
    const qint64 id = nuovo_cliente(QStringLiteral("OMONIMO SNC"), 1, secondo);
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    QCOMPARE(w.comune_corrente(), secondo);
    // The selected row of the legal-town list carries the second town's key, not the first's.
    QCOMPARE(id_riga_corrente(lista(&w, "List1")), secondo);
    // Command7 copies the legal seat, which must bring the same town key into the operating seat.
    QVERIFY(premi(&w, "Command7"));
    QCOMPARE(w.comune_operativo_corrente(), secondo);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->valore(QStringLiteral("select citta from clienti where id_cliente = ?"), {id}).toLongLong(), secondo);
    QCOMPARE(amb->valore(QStringLiteral("select citta_operativo from clienti where id_cliente = ?"), {id}).toLongLong(),
             secondo);
}

void TestRegistries::clienti_comuni_dopo_la_prima_pittura()
{
    // The window shows without waiting for its town lists; they follow its first paint.
    Clienti w;
    QListWidget *legale = lista(&w, "List1");
    // Right after construction the legal-town list is still empty.
    QCOMPARE(legale->count(), 0);
    w.show();
    // QTRY_VERIFY waits for the lists to be filled once the window has been shown and painted.
    QTRY_VERIFY(legale->count() > 0);
    QCOMPARE(legale->count(), amb->valore(QStringLiteral("select count(*) from comuni")).toInt());
    // Both town lists end up with the same keys in the same order as the whole table.
    QCOMPARE(id_lista(lista(&w, "List2")), id_lista(legale));
}

void TestRegistries::clienti_elimina_rifiutato_data()
{
    QTest::addColumn<QString>("tabella");
    // A document in either invoice table blocks deleting the party it names.
    QTest::newRow("documento in uscita") << "fatture_uscita";
    QTest::newRow("documento in entrata") << "fatture_entrata";
}

void TestRegistries::clienti_elimina_rifiutato()
{
    QFETCH(QString, tabella);
    const qint64 id = nuovo_cliente(QStringLiteral("MOVIMENTATO SRL"));
    // A minimal invoice row naming the party is enough to block the delete.
    amb->sql(QStringLiteral("insert into %1 (id_fattura, cliente) values ('K1', ?)").arg(tabella), {id});
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command5"));
    // Only the refusal appears: no question is asked before the check finds the document.
    QCOMPARE(
        amb->messaggi.testi(),
        QStringList{QStringLiteral("Cliente / Fornitore / Banca / Conto   già movimentato, esistono già nell'archivio "
                                   "alcuni documenti relativi al cliente. Impossibile cancellare.")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from clienti where id_cliente = ?"), {id}).toInt(), 1);
}

void TestRegistries::clienti_senza_conto_corrente()
{
    // A party exists but none is chosen: Modifica and Stampa do nothing silently and no report
    // file is set; Elimina alone asks to choose one.
    nuovo_cliente(QStringLiteral("UNO"));
    Clienti w;
    QVERIFY(premi(&w, "Command2"));
    QVERIFY(premi(&w, "Command8"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(w.CrystalReport1.file(), QString());
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Selezinare un Cliente / Fornitore / Banca / Nome Conto")});
}

void TestRegistries::clienti_stampa()
{
    const qint64 id = nuovo_cliente(QStringLiteral("STAMPATO SRL"));
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    QVERIFY(premi(&w, "Command8"));
    // The report gets its file and the party's key as its one query value, no title, and is not
    // maximized.
    QCOMPARE(w.CrystalReport1.file(), QStringLiteral("zoom_cliente.rpt"));
    QCOMPARE(w.CrystalReport1.valori_query(), QVariantList{id});
    QCOMPARE(w.CrystalReport1.titolo(), QString());
    QCOMPARE(w.CrystalReport1.massimizzata(), false);
    // The query the report is handed finds the party with its town.
    dati::Istruzione q = esegui(w.CrystalReport1.query(), w.CrystalReport1.valori_query());
    QVERIFY(q.next());
    QCOMPARE(q.value(QStringLiteral("ragione_sociale")).toString(), QStringLiteral("STAMPATO SRL"));
    QCOMPARE(q.value(QStringLiteral("nomcomune")).toString(), QStringLiteral("MILANO"));
    QVERIFY(!q.next());
}

void TestRegistries::clienti_ricerche_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("trovati");
    // Every party but the one whose pi is set to null, in insertion order, which is the order the
    // list shows them.
    const QStringList tutti_con_pi = {"A_B SNC",     "AXB SNC",        "Caffè Città",
                                      "D'AMICO SRL", "SCONTO 10% SPA", "SCONTO 100 SRL"};
    // Text4 matches the start of the name; "d'am" must also work despite the apostrophe.
    QTest::newRow("inizia con apostrofo") << "Text4"
                                          << "d'am" << QStringList{"D'AMICO SRL"};
    // Text26 matches anywhere in the name; '%' and '_' are taken literally, so "10%" skips "SCONTO
    // 100 SRL" and "a_b" skips "AXB SNC".
    QTest::newRow("percentuale letterale") << "Text26"
                                           << "10%" << QStringList{"SCONTO 10% SPA"};
    QTest::newRow("trattino basso letterale") << "Text26"
                                              << "a_b" << QStringList{"A_B SNC"};
    // '*' in the search text matches any run of characters, so "*snc" finds both names ending so.
    QTest::newRow("asterisco = qualsiasi") << "Text4"
                                           << "*snc" << QStringList{"A_B SNC", "AXB SNC"};
    QTest::newRow("accenti") << "Text26"
                             << "città" << QStringList{"Caffè Città"};
    QTest::newRow("contiene") << "Text26"
                              << "amic" << QStringList{"D'AMICO SRL"};
    // Text4 matches only at the start, so "amic" inside a name finds nothing.
    QTest::newRow("inizia con, non contiene") << "Text4"
                                              << "amic" << QStringList{};
    // Text5 searches the surname and keeps the apostrophe.
    QTest::newRow("cognome con apostrofo") << "Text5"
                                           << "D'Ang" << QStringList{"SCONTO 100 SRL"};
    // Text23 searches the town name and Text22 the province; both find the two parties in the
    // second town.
    QTest::newRow("città") << "Text23"
                           << "rom" << QStringList{"A_B SNC", "SCONTO 100 SRL"};
    QTest::newRow("provincia") << "Text22"
                               << "rm" << QStringList{"A_B SNC", "SCONTO 100 SRL"};
    QTest::newRow("partita iva") << "Text24"
                                 << "012" << QStringList{"D'AMICO SRL"};
    // An empty VAT search lists every party whose pi is not null.
    QTest::newRow("vuota: chi ha la partita iva") << "Text24"
                                                  << "" << tutti_con_pi;
    // Combo2 filters by type; value 2 keeps the two suppliers.
    QTest::newRow("tipo fornitore") << "Combo2"
                                    << "2" << QStringList{"AXB SNC", "SCONTO 10% SPA"};
}

void TestRegistries::clienti_ricerche()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QStringList, trovati);
    nuovo_cliente(QStringLiteral("D'AMICO SRL"), 1, MILANO, QString(), QStringLiteral("0123"));
    nuovo_cliente(QStringLiteral("SCONTO 10% SPA"), 2, MILANO, QString(), QStringLiteral("999"));
    nuovo_cliente(QStringLiteral("SCONTO 100 SRL"), 1, ROMA, QStringLiteral("D'Angelo"), QStringLiteral("888"));
    nuovo_cliente(QStringLiteral("A_B SNC"), 1, ROMA, QString(), QStringLiteral("777"));
    nuovo_cliente(QStringLiteral("AXB SNC"), 2, MILANO, QString(), QStringLiteral("666"));
    nuovo_cliente(QStringLiteral("Caffè Città"), 3, MILANO, QString(), QStringLiteral("555"));
    nuovo_cliente(QStringLiteral("SENZA PARTITA IVA"), 1, MILANO);
    // pi is set to null after the insert, since nuovo_cliente always binds a text.
    amb->sql(QStringLiteral("update clienti set pi = null where ragione_sociale = 'SENZA PARTITA IVA'"));

    Clienti w;
    if (casella == QLatin1String("Combo2")) {
        QVERIFY(seleziona_combo(controllo<QComboBox>(&w, "Combo2"), testo.toInt()));
    } else {
        // The leading :: reaches the helper casella, which the local QString of the same name
        // hides.
        QLineEdit *c = ::casella(&w, qPrintable(casella));
        // The box is first set to "x" so that setting it to an empty text is a change and runs the
        // search.
        c->setText(QStringLiteral("x")); // so that an empty text is a change too
        c->setText(testo);
    }
    QStringList nomi;
    // Names are collected in the list's order, so the expected list also checks the order.
    for (qint64 id : id_lista(lista(&w, "List3")))
        nomi
            << amb->valore(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"), {id}).toString();
    QCOMPARE(nomi, trovati);
}

void TestRegistries::clienti_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored party, but "inserisci"
    QTest::addColumn<QString>("ragione_sociale");
    QTest::addColumn<qint64>("citta");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<bool>("movimentato"); // a document names the stored party
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:town:discount:further discount:registered:kind:method
    // The stored party as nuovo_cliente writes it: no discounts, an empty registration date, type
    // 1 and method -1.
    const QString prima = QStringLiteral("ROSSI SRL:3986:0:0::1:-1");
    // Insert adds a row with the discount read from "2,5" as 2.5, further discount 10, the date,
    // type 2 and method 4 set in the test.
    QTest::newRow("nuovo") << "inserisci"
                           << "Caffè D'Amico" << MILANO << "2,5" << false << false << ""
                           << prima + " Caffè D'Amico:3986:2.5:10:2015-03-05:2:4";
    QTest::newRow("cambiato") << "modifica"
                              << "BIANCHI SPA" << ROMA << "0" << false << false << ""
                              << "BIANCHI SPA:5775:0:10:2015-03-05:2:4";
    // Delete leaves the table empty, since the stored party was the only row.
    QTest::newRow("eliminato") << "elimina"
                               << "" << qint64(0) << "" << false << false << ""
                               << "";
    // With no name, the town 0 and the discount "x" are not reported: the name is checked first.
    QTest::newRow("senza nome, prima del comune")
        << "inserisci"
        << "" << qint64(0) << "x" << false << false
        << "Bisogna inserire una ragione sociale, nome conto o un nome e cognome." << prima;
    // A town key that is not in the table is refused with the same message as no town chosen.
    QTest::newRow("comune che non c'è") << "modifica"
                                        << "ACME" << qint64(99999) << "0" << false << false << "Selezionare un comune."
                                        << prima;
    // A dot is refused, and the hint that decimals take a comma is added to the message.
    QTest::newRow("sconto col punto")
        << "inserisci"
        << "ACME" << MILANO << "2.5" << false << false
        << "Bisogna inserire unvalore numerico nel campo sconto."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    // A party named by a document is not deleted.
    QTest::newRow("movimentato: non eliminato")
        << "elimina"
        << "" << qint64(0) << "" << true << false
        << "Cliente / Fornitore / Banca / Conto   già movimentato, esistono già nell'archivio alcuni documenti "
           "relativi al cliente. Impossibile cancellare."
        << prima;
    // With the file held by the other copy, the change and the delete are refused with the busy
    // message and the row stays.
    QTest::newRow("archivio occupato: cambiato")
        << "modifica"
        << "ACME" << MILANO << "0" << false << true << messaggio_archivio_occupato() << prima;
    QTest::newRow("archivio occupato: eliminato")
        << "elimina"
        << "" << qint64(0) << "" << false << true << messaggio_archivio_occupato() << prima;
}

void TestRegistries::clienti_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(QString, ragione_sociale);
    QFETCH(qint64, citta);
    QFETCH(QString, sconto);
    QFETCH(bool, movimentato);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 id = nuovo_cliente(QStringLiteral("ROSSI SRL"));
    if (movimentato)
        amb->sql(QStringLiteral("insert into fatture_entrata (id_fattura, cliente) values ('K1', ?)"), {id});
    registri::SchedaCliente c;
    c.ragione_sociale = ragione_sociale;
    c.citta = citta;
    c.data_registrazione = QDate(2015, 3, 5);
    c.tipo_cf = 2;
    c.modalita_pagamento = 4;
    // The discount text goes through numero_letto, so "2,5", "2.5", "x" and "" reach the engine
    // just as typed text would.
    c.sconto_accordato = numero_letto(sconto);
    c.sconto_ulteriore_cliente = 10.0;
    // The three lambdas capture c and id by reference; only the one named by operazione runs.
    QCOMPARE(esito_scrittura(*amb, occupato, operazione,
                             {[&] { return registri::inserisci_cliente(c); },
                              [&] { return registri::modifica_cliente(id, c); },
                              [&] { return registri::elimina_cliente(id); }}),
             errore);
    QCOMPARE(righe_tabella(QStringLiteral("clienti"),
                           QStringLiteral("ragione_sociale, citta, sconto_accordato, sconto_ulteriore_cliente, "
                                          "data_registrazione, tipo_cf, modalita_pagamento")),
             righe);
}

// ---- comuni ---------------------------------------------------------------------------------

void TestRegistries::comuni_controllo_data()
{
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<QString>("messaggio");
    const QString provincia = QStringLiteral("Errore: Il campo Provincia non può essere vuoto.");
    const QString nome = QStringLiteral("Errore: Il nome comune non può essere vuoto.");
    const QString cap = QStringLiteral("Errore: Il campo C.A.P. non può essere vuoto.");
    // The fields are checked in this order: province, name, then postal code.
    QTest::newRow("tutto vuoto") << ""
                                 << ""
                                 << "" << false << provincia;
    QTest::newRow("nome e cap vuoti") << "XX"
                                      << ""
                                      << "" << false << nome;
    QTest::newRow("cap vuoto") << "XX"
                               << "Borgo"
                               << "" << false << cap;
    QTest::newRow("modifica, cap vuoto") << "XX"
                                         << "Borgo"
                                         << "" << true << cap;
    // A change with every field valid fails only because no town is chosen, which is checked last.
    QTest::newRow("modifica senza comune") << "XX"
                                           << "Borgo"
                                           << "00100" << true << "Selezionare un comune";
}

void TestRegistries::comuni_controllo()
{
    QFETCH(QString, provincia);
    QFETCH(QString, nome);
    QFETCH(QString, cap);
    QFETCH(bool, modifica);
    QFETCH(QString, messaggio);
    comuni w;
    const int prima = amb->valore(QStringLiteral("select count(*) from comuni")).toInt();
    casella(&w, "Text1")->setText(provincia);
    casella(&w, "Text3")->setText(nome);
    casella(&w, "Text4")->setText(cap);
    // Command1 changes the chosen town and Command2 inserts a new one.
    QVERIFY(premi(&w, modifica ? "Command1" : "Command2"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Informazione);
    // A refused write must not change the number of towns.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from comuni")).toInt(), prima);
}

void TestRegistries::comuni_inserisci_modifica()
{
    comuni w;
    QListWidget *List1 = lista(&w, "List1");
    // The town list is long; key 8306 is not among the rows it shows.
    QVERIFY(List1->count() > 7000);
    QVERIFY(!id_lista(List1).contains(8306));

    casella(&w, "Text3")->setText(QStringLiteral("Sant'Angelo Città"));
    casella(&w, "Text1")->setText(QStringLiteral("ZZ"));
    casella(&w, "Text4")->setText(QStringLiteral("1234567")); // at most 5 characters
    casella(&w, "Text5")->setText(QStringLiteral("ITALIA"));
    QVERIFY(premi(&w, "Command2"));
    QVERIFY(premi(&w, "Command2")); // twice: the same town twice
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // Both presses store a row, with the postal code cut to its first five characters.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from comuni where nomcomune = ? and capcomune = '12345' "
                                        "and provcomune = 'ZZ' and nazione = 'ITALIA'"),
                         {QStringLiteral("Sant'Angelo Città")})
                 .toInt(),
             2);
    // After the insert the boxes keep their text and no town is current.
    QCOMPARE(casella(&w, "Text3")->text(), QStringLiteral("Sant'Angelo Città"));
    QCOMPARE(w.comune_corrente(), -1);

    // The search box finds the new town; the change is written to it alone.
    casella(&w, "Text2")->setText(QStringLiteral("sant'angelo c"));
    // Typing in the search box selects the new town, and its key becomes current.
    const qint64 id = w.comune_corrente();
    QCOMPARE(amb->valore(QStringLiteral("select nomcomune from comuni where id_comune = ?"), {id}).toString(),
             QStringLiteral("Sant'Angelo Città"));
    casella(&w, "Text3")->setText(QStringLiteral("Sant'Angelo Zeta"));
    casella(&w, "Text4")->setText(QStringLiteral("26866"));
    // The change goes only to the selected key; the second copy of the old name stays.
    QVERIFY(premi(&w, "Command1"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select nomcomune || '/' || capcomune from comuni where id_comune = ?"), {id})
                 .toString(),
             QStringLiteral("Sant'Angelo Zeta/26866"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from comuni where nomcomune = ?"),
                         {QStringLiteral("Sant'Angelo Città")})
                 .toInt(),
             1);
    // After the change, the search box and the selected row show the new name.
    QCOMPARE(casella(&w, "Text2")->text(), QStringLiteral("Sant'Angelo Zeta"));
    QVERIFY(List1->currentItem()->text().startsWith(QStringLiteral("Sant'Angelo Zeta")));
}

void TestRegistries::comuni_ricerca_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("inizio"); // the selected row begins so; empty: nothing selected
    QTest::newRow("minuscole") << "ro"
                               << "RO";
    // Capitals and the trailing space still select a row starting with "ROMA ".
    QTest::newRow("maiuscole") << "ROMA "
                               << "ROMA ";
    // A leading space finds nothing and leaves no town current.
    QTest::newRow("spazio iniziale") << " ro"
                                     << "";
    // The word "ESTERO" selects no row, so that entry can never be picked this way.
    QTest::newRow("riga 8306 mai") << "ESTERO"
                                   << "";
    // Text with an apostrophe is matched as typed.
    QTest::newRow("apostrofo") << "reggio nell'"
                               << "REGGIO NELL'EMILIA";
}

void TestRegistries::comuni_ricerca()
{
    QFETCH(QString, testo);
    QFETCH(QString, inizio);
    comuni w;
    casella(&w, "Text2")->setText(testo);
    QListWidgetItem *item = lista(&w, "List1")->currentItem();
    if (inizio.isEmpty()) {
        QVERIFY(!item);
        QCOMPARE(w.comune_corrente(), -1);
        return;
    }
    QVERIFY(item);
    QVERIFY2(item->text().startsWith(inizio), qPrintable(item->text()));
    QCOMPARE(w.comune_corrente(), item->data(Qt::UserRole).toLongLong());
    // Text3 gets the name part of the row: its first 30 characters, trimmed.
    QCOMPARE(casella(&w, "Text3")->text(), item->text().left(30).trimmed());
}

void TestRegistries::comuni_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<qint64>("id"); // the town changed
    QTest::addColumn<QString>("provincia");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // Milan, abroad and the towns added
    // Milan, then the foreign-town row; towns added later have larger keys and come after.
    const QString prima = QStringLiteral("MILANO:MI:20121 ESTERO:EE:00000");
    // The postal code "201234" is stored cut to 20123.
    QTest::newRow("nuovo") << "inserisci" << qint64(-1) << "MI"
                           << "201234" << false << "" << prima + " BORGO:MI:20123";
    // Changing MILANO overwrites its name, province and postal code with BORGO's.
    QTest::newRow("cambiato") << "modifica" << MILANO << "MB"
                              << "20900" << false << ""
                              << "BORGO:MB:20900 ESTERO:EE:00000";
    // A change aimed at COMUNE_ESTERO succeeds with no message but leaves its row as it was.
    QTest::newRow("l'estero resta com'è") << "modifica" << registri::COMUNE_ESTERO << "MB"
                                          << "20900" << false << "" << prima;
    QTest::newRow("senza provincia, prima del cap")
        << "inserisci" << qint64(-1) << ""
        << "" << false << "Errore: Il campo Provincia non può essere vuoto." << prima;
    QTest::newRow("senza cap") << "modifica" << MILANO << "MI"
                               << "" << false << "Errore: Il campo C.A.P. non può essere vuoto." << prima;
    // The missing town is reported only after province and postal code pass.
    QTest::newRow("nessun comune scelto, dopo i controlli") << "modifica" << qint64(-1) << "MI"
                                                            << "20100" << false << "Selezionare un comune" << prima;
    QTest::newRow("archivio occupato") << "inserisci" << qint64(-1) << "MI"
                                       << "20100" << true << messaggio_archivio_occupato() << prima;
}

void TestRegistries::comuni_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(qint64, id);
    QFETCH(QString, provincia);
    QFETCH(QString, cap);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    // Every case writes a town named BORGO in ITALIA; province and postal code come from the row.
    const registri::Comune c{QStringLiteral("BORGO"), provincia, cap, QStringLiteral("ITALIA")};
    // Towns have no delete here, so the third write is left empty and no row names it.
    QCOMPARE(esito_scrittura(
                 *amb, occupato, operazione,
                 {[&] { return registri::inserisci_comune(c); }, [&] { return registri::modifica_comune(id, c); }, {}}),
             errore);
    // The where clause travels inside the table argument: Milan, the foreign row and every town
    // added after it.
    QCOMPARE(righe_tabella(QStringLiteral("comuni where id_comune in (%1, %2) or id_comune > %2")
                               .arg(MILANO)
                               .arg(registri::COMUNE_ESTERO),
                           QStringLiteral("nomcomune, provcomune, capcomune")),
             righe);
}

// ---- tipologiepagamenti ---------------------------------------------------------------------

void TestRegistries::pagamenti_controllo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<QString>("messaggio");
    const QString priorita = QStringLiteral("Inserire una priorita corretta.");
    const QString nome = QStringLiteral("Inserire una modalità corretta.");
    // With everything empty the priority is reported, not the name: it is checked first.
    QTest::newRow("tutto vuoto: prima la priorita") << ""
                                                    << "" << false << priorita;
    QTest::newRow("priorita non numerica") << "Bonifico"
                                           << "alta" << false << priorita;
    QTest::newRow("nome vuoto") << ""
                                << "5" << false << nome;
    QTest::newRow("modifica, priorita vuota") << "Contanti"
                                              << "" << true << priorita;
    // "1,5" is a valid priority, so the empty name is what gets reported.
    QTest::newRow("modifica, nome vuoto") << ""
                                          << "1,5" << true << nome;
}

void TestRegistries::pagamenti_controllo()
{
    QFETCH(QString, nome);
    QFETCH(QString, priorita);
    QFETCH(bool, modifica);
    QFETCH(QString, messaggio);
    tipologiepagamenti w;
    QListWidget *List1 = lista(&w, "List1");
    // Changes work on method 1, clicked first; inserts start with nothing chosen.
    if (modifica)
        QVERIFY(clicca_id(List1, 1));
    casella(&w, "Text1")->setText(nome);
    casella(&w, "Text2")->setText(priorita);
    // Command2 changes the chosen method and Command3 inserts one.
    QVERIFY(premi(&w, modifica ? "Command2" : "Command3"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    const auto &box = amb->messaggi.mostrati.first();
    // These boxes have no icon and carry the program's title.
    QCOMPARE(box.icona, Icona::Nessuna);
    QCOMPARE(box.titolo, QStringLiteral("Brivao 2005"));
    // The six methods already in the table stay, and method 1 keeps its name.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from modalita_pagamenti")).toInt(), 6);
    QCOMPARE(amb->valore(QStringLiteral("select modalita from modalita_pagamenti where id_modalita = 1")).toString(),
             QStringLiteral("Contanti"));
    // A refused change keeps the boxes and the current method.
    QCOMPARE(casella(&w, "Text1")->text(), nome);
    // A refused change keeps method 1 current; with nothing chosen the current key is 0.
    QCOMPARE(w.modalita_corrente(), modifica ? 1 : 0);
}

void TestRegistries::pagamenti_inserisci_modifica_elimina()
{
    tipologiepagamenti w;
    QListWidget *List1 = lista(&w, "List1");
    casella(&w, "Text1")->setText(QStringLiteral("Rimessa d'Àncora"));
    casella(&w, "Text2")->setText(QStringLiteral("2,5"));
    QVERIFY(premi(&w, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // The new method has the largest key.
    const qint64 id = amb->valore(QStringLiteral("select max(id_modalita) from modalita_pagamenti")).toLongLong();
    QCOMPARE(
        amb->valore(QStringLiteral("select priorita from modalita_pagamenti where id_modalita = ?"), {id}).toDouble(),
        2.5);
    // An inserted method gets no code, so codice stays null.
    QVERIFY(amb->valore(QStringLiteral("select codice from modalita_pagamenti where id_modalita = ?"), {id}).isNull());
    QCOMPARE(casella(&w, "Text1")->text(), QString());
    // No code: first in the list, with a blank code column.
    QCOMPARE(id_lista(List1).first(), id);
    // A method without a code sorts first; its row is 7 blanks for the code, the priority padded
    // to 10, a space, then the name padded to 40.
    QCOMPARE(List1->item(0)->text(), QStringLiteral("       ") + QStringLiteral("2,5").leftJustified(10) +
                                         QLatin1Char(' ') + QStringLiteral("Rimessa d'Àncora").leftJustified(40));
    // The next row belongs to a method with a code, shown in the first six characters.
    QCOMPARE(List1->item(1)->text().left(6), QStringLiteral("MP01  "));

    QVERIFY(clicca_id(List1, id));
    QCOMPARE(casella(&w, "Text2")->text(), QStringLiteral("2,5"));
    casella(&w, "Text1")->setText(QStringLiteral("Rimessa diretta"));
    casella(&w, "Text2")->setText(QStringLiteral("7"));
    QVERIFY(premi(&w, "Command2"));
    // Priority is stored as a real, so "7" reads back as "7.0" in the joined text.
    QCOMPARE(
        amb->valore(QStringLiteral("select modalita || '/' || priorita from modalita_pagamenti where id_modalita = ?"),
                    {id})
            .toString(),
        QStringLiteral("Rimessa diretta/7.0"));
    // After a change no method is current.
    QCOMPARE(w.modalita_corrente(), 0);

    // A change keeps the code of a shipped method.
    QVERIFY(clicca_id(List1, 4));
    casella(&w, "Text2")->setText(QStringLiteral("99"));
    QVERIFY(premi(&w, "Command2"));
    // Method 4's code stays MP05 after its priority is changed.
    QCOMPARE(amb->valore(QStringLiteral("select codice from modalita_pagamenti where id_modalita = 4")).toString(),
             QStringLiteral("MP05"));

    // Delete: no question, no message; the boxes and the id stay; a change then writes nothing.
    QVERIFY(clicca_id(List1, id));
    QVERIFY(premi(&w, "Command5"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from modalita_pagamenti where id_modalita = ?"), {id}).toInt(),
             0);
    // The deleted key stays current and the boxes keep its text.
    QCOMPARE(w.modalita_corrente(), id);
    QCOMPARE(casella(&w, "Text1")->text(), QStringLiteral("Rimessa diretta"));
    // Modifica on the deleted key writes nothing, leaves six methods, and clears the boxes.
    QVERIFY(premi(&w, "Command2"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from modalita_pagamenti")).toInt(), 6);
    QCOMPARE(casella(&w, "Text1")->text(), QString());

    // Nothing chosen: Elimina deletes nothing.
    QVERIFY(premi(&w, "Command5"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from modalita_pagamenti")).toInt(), 6);
}

void TestRegistries::pagamenti_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the method added first, but "inserisci"
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("priorita");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // the methods added: name:priority
    // Before any write, the only added row is "Assegno" with priority 5.
    const QString prima = QStringLiteral("Assegno:5");
    QTest::newRow("nuovo") << "inserisci"
                           << "Contanti"
                           << "2,5" << false << "" << prima + " Contanti:2.5";
    QTest::newRow("cambiato") << "modifica"
                              << "Contanti"
                              << "-1" << false << ""
                              << "Contanti:-1";
    QTest::newRow("eliminata") << "elimina"
                               << ""
                               << "" << false << ""
                               << "";
    // A dot in the priority is refused with the comma hint, even before the empty name is checked.
    QTest::newRow("priorità col punto, prima del nome")
        << "inserisci"
        << ""
        << "2.5" << false
        << "Inserire una priorita corretta."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << prima;
    QTest::newRow("senza nome") << "modifica"
                                << ""
                                << "1" << false << "Inserire una modalità corretta." << prima;
    QTest::newRow("archivio occupato") << "elimina"
                                       << ""
                                       << "" << true << messaggio_archivio_occupato() << prima;
}

void TestRegistries::pagamenti_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(QString, nome);
    QFETCH(QString, priorita);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    // The largest key before the test's own insert, so the rows checked are only the ones this
    // test adds.
    const qint64 ultima = amb->valore(QStringLiteral("select max(id_modalita) from modalita_pagamenti")).toLongLong();
    // The method every change and delete acts on.
    const qint64 id =
        amb->sql(QStringLiteral("insert into modalita_pagamenti (modalita, priorita) values ('Assegno', 5)"));
    const registri::ModalitaPagamento m{nome, numero_letto(priorita)};
    // scritture binds MODALITA_PAGAMENTI to id and m; m lives until the call returns, so the
    // captured references stay valid.
    QCOMPARE(esito_scrittura(*amb, occupato, operazione, scritture(registri::MODALITA_PAGAMENTI, id, m)), errore);
    QCOMPARE(righe_tabella(QStringLiteral("modalita_pagamenti where id_modalita > %1").arg(ultima),
                           QStringLiteral("modalita, priorita")),
             righe);
}

// ---- banche ---------------------------------------------------------------------------------

void TestRegistries::banche_controllo_data()
{
    QTest::addColumn<QString>("agenzia");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<QString>("messaggio");
    // The same text covers both an all-empty form and a missing name.
    const QString nome = QStringLiteral("Errore: inserire un nome al conto es. conto privato Barvel");
    QTest::newRow("tutto vuoto") << ""
                                 << "" << false << nome;
    QTest::newRow("senza nome") << ""
                                << "IT00" << false << nome;
    // The message names the account as typed, apostrophe included.
    QTest::newRow("senza iban") << "Banca d'Alba"
                                << "" << false << "Errore: inserire le coordinate del conto Banca d'Alba";
    QTest::newRow("modifica senza iban") << "Cassa"
                                         << "" << true << "Errore: inserire le coordinate del conto Cassa";
}

void TestRegistries::banche_controllo()
{
    QFETCH(QString, agenzia);
    QFETCH(QString, iban);
    QFETCH(bool, modifica);
    QFETCH(QString, messaggio);
    // The test account with key 1 is added first, so a change has an account to click.
    conto_di_prova(*amb);
    banche w;
    if (modifica)
        QVERIFY(clicca_id(lista(&w, "List3"), 1));
    casella(&w, "Text21")->setText(agenzia);
    casella(&w, "Text22")->setText(iban);
    // Command6 changes the chosen account and Command5 adds one.
    QVERIFY(premi(&w, modifica ? "Command6" : "Command5"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Informazione);
    // Still one account, and its coordinates are unchanged.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari")).toInt(), 1);
    QCOMPARE(amb->valore(QStringLiteral("select coordinate_conto from conti_bancari where id_conto = 1")).toString(),
             QStringLiteral("IT89J0503401600000000123456"));
}

void TestRegistries::banche_inserisci_modifica_elimina()
{
    conto_di_prova(*amb);
    banche w;
    QListWidget *List3 = lista(&w, "List3");
    casella(&w, "Text21")->setText(QStringLiteral("Cassa di Risparmio d'Asti - Agenzia Città"));
    casella(&w, "Text22")->setText(QStringLiteral("IT60X0542811101000000123456"));
    QVERIFY(premi(&w, "Command5"));
    QVERIFY(premi(&w, "Command5")); // twice: the account twice
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // Neither new account has a swift, so both store an empty text.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari where swift = ''")).toInt(), 2);
    // Three rows: the test account and the two added.
    QCOMPARE(List3->count(), 3);
    // The list shows names in capitals, accented letters included.
    QCOMPARE(List3->item(1)->text(), QStringLiteral("CASSA DI RISPARMIO D'ASTI - AGENZIA CITTÀ"));
    // After adding, no account is current, so the Command6 below writes nothing.
    QCOMPARE(w.conto_corrente(), 0);
    // Boxes kept; "Modifica Conto" with no account chosen writes nothing.
    QVERIFY(premi(&w, "Command6"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari")).toInt(), 3);

    // Row 1 is one of the two accounts just added.
    const qint64 id = id_lista(List3).at(1);
    QVERIFY(clicca_id(List3, id));
    // The swift box is "text1", in lower case.
    casella(&w, "text1")->setText(QStringLiteral("CRASIT2A"));
    QVERIFY(premi(&w, "Command6"));
    QCOMPARE(amb->valore(QStringLiteral("select swift from conti_bancari where id_conto = ?"), {id}).toString(),
             QStringLiteral("CRASIT2A"));
    // The other new account still has an empty swift, so only the clicked one changed.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari where swift = ''")).toInt(), 1);

    // Esc does not press "Modifica Conto".
    casella(&w, "Text21")->setText(QStringLiteral("SOVRASCRITTO"));
    // Esc in the name box must not trigger a change, so the typed name is never stored.
    QTest::keyClick(casella(&w, "Text21"), Qt::Key_Escape);
    QCOMPARE(
        amb->valore(QStringLiteral("select count(*) from conti_bancari where nome_conto = 'SOVRASCRITTO'")).toInt(), 0);

    QVERIFY(premi(&w, "Command3"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari where id_conto = ?"), {id}).toInt(), 0);
    // After a delete, no account is current and the boxes are cleared.
    QCOMPARE(w.conto_corrente(), 0);
    QCOMPARE(casella(&w, "Text21")->text(), QString());
    // Nothing chosen: deletes nothing.
    QVERIFY(premi(&w, "Command3"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari")).toInt(), 2);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestRegistries::banche_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // on the stored account, but "inserisci"
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:IBAN:SWIFT
    const QString prima = QStringLiteral("BANCO BPM - AGENZIA 16 MILANO:IT89J0503401600000000123456:BAPPIT21A16");
    // A new account gets its swift from the test's "SW".
    QTest::newRow("nuovo") << "inserisci" << qint64(1) << "CONTO PRIVATO"
                           << "IT60X" << false << "" << prima + " CONTO PRIVATO:IT60X:SW";
    QTest::newRow("cambiato") << "modifica" << qint64(1) << "CONTO PRIVATO"
                              << "IT60X" << false << ""
                              << "CONTO PRIVATO:IT60X:SW";
    // With key 0, a change writes nothing and reports no error.
    QTest::newRow("nessuno scelto: nulla") << "modifica" << qint64(0) << "CONTO PRIVATO"
                                           << "IT60X" << false << "" << prima;
    // Deleting key 1 leaves the table empty.
    QTest::newRow("eliminato") << "elimina" << qint64(1) << ""
                               << "" << false << ""
                               << "";
    // The name is checked before the coordinates.
    QTest::newRow("senza nome, prima delle coordinate")
        << "inserisci" << qint64(1) << ""
        << "" << false << "Errore: inserire un nome al conto es. conto privato Barvel" << prima;
    QTest::newRow("senza coordinate") << "modifica" << qint64(1) << "CONTO PRIVATO"
                                      << "" << false << "Errore: inserire le coordinate del conto CONTO PRIVATO"
                                      << prima;
    QTest::newRow("archivio occupato") << "inserisci" << qint64(1) << "CONTO PRIVATO"
                                       << "IT60X" << true << messaggio_archivio_occupato() << prima;
}

void TestRegistries::banche_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(qint64, id);
    QFETCH(QString, nome);
    QFETCH(QString, iban);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    conto_di_prova(*amb);
    // The swift is fixed at "SW" in every case; name and coordinates come from the row.
    const registri::ContoBancario c{nome, iban, QStringLiteral("SW")};
    QCOMPARE(esito_scrittura(*amb, occupato, operazione, scritture(registri::CONTI_BANCARI, id, c)), errore);
    QCOMPARE(righe_tabella(QStringLiteral("conti_bancari"), QStringLiteral("nome_conto, coordinate_conto, swift")),
             righe);
}

// ---- tipologie_documenti --------------------------------------------------------------------

void TestRegistries::tipologie_griglia()
{
    tipologie_documenti w;
    ModelloTipologie *m = w.adodc1;
    // The grid's model uses the program's own database connection.
    QCOMPARE(m->database().connectionName(), db().connectionName());
    QCOMPARE(w.DataGrid1->model(), m);
    QList<int> tipi;
    for (int r = 0; r < m->rowCount(); ++r)
        tipi << m->record(r).value(QStringLiteral("tipo")).toInt();
    // Rows come in the grid's order, which is not the order of the tipo values.
    QCOMPARE(tipi, (QList<int>{1, 2, 5, 4, 6, 11, 7, 3, 8, 9}));
    // tipo cannot be edited; nome and segno can.
    QVERIFY(!(m->flags(m->index(0, m->fieldIndex(QStringLiteral("tipo")))) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, m->fieldIndex(QStringLiteral("nome")))) & Qt::ItemIsEditable);
    QVERIFY(m->flags(m->index(0, m->fieldIndex(QStringLiteral("segno")))) & Qt::ItemIsEditable);
}

void TestRegistries::tipologie_modifica_data()
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QVariant>("atteso"); // invalid: refused with a message
    QTest::addColumn<bool>("occupato");   // another copy holds the file
    // A comma decimal is stored as 2.5; the same number with a dot is refused.
    QTest::newRow("ordine con la virgola") << "ordine"
                                           << "2,5" << QVariant(2.5) << false;
    QTest::newRow("ordine col punto: rifiutato") << "ordine"
                                                 << "2.5" << QVariant() << false;
    QTest::newRow("segno negativo") << "segno"
                                    << "-1" << QVariant(-1) << false;
    // segno takes only whole numbers.
    QTest::newRow("segno non intero") << "segno"
                                      << "1,5" << QVariant() << false;
    QTest::newRow("testo in un numero") << "magazzino"
                                        << "si" << QVariant() << false;
    // An empty number is refused, not stored as null.
    QTest::newRow("numero vuoto: rifiutato") << "mov_cassa"
                                             << "" << QVariant() << false;
    QTest::newRow("nome con apostrofo e accento") << "nome"
                                                  << "Fattura d'acconto è" << QVariant("Fattura d'acconto è") << false;
    QTest::newRow("codice pa") << "codice_pa"
                               << "TD02" << QVariant("TD02") << false;
    QTest::newRow("archivio occupato") << "nome"
                                       << "Fattura nuova" << QVariant() << true;
}

void TestRegistries::tipologie_modifica()
{
    QFETCH(QString, colonna);
    QFETCH(QString, digitato);
    QFETCH(QVariant, atteso);
    QFETCH(bool, occupato);
    tipologie_documenti w;
    ModelloTipologie *m = w.adodc1;
    // The second connection is always opened but holds the file only in the busy case.
    AltraCopia altra(amb->file_db());
    if (occupato) {
        esegui(QStringLiteral("PRAGMA busy_timeout = 50"));
        QVERIFY(altra.blocca());
    }
    const QVariant prima =
        amb->valore(QStringLiteral("select %1 from tipologie_documenti where tipo = 1").arg(colonna));
    const QModelIndex i = m->index(0, m->fieldIndex(colonna)); // tipo 1, first by ordine
    QAbstractItemDelegate *d = w.DataGrid1->itemDelegate();
    // Goes through the grid's delegate as an edit would: create the box, load it, type, then
    // commit with setModelData.
    QWidget *editor = d->createEditor(w.DataGrid1->viewport(), QStyleOptionViewItem(), i);
    auto *casella = qobject_cast<QLineEdit *>(editor);
    QVERIFY(casella);
    d->setEditorData(editor, i);
    casella->setText(digitato);
    d->setModelData(editor, m, i);
    delete editor;
    // The hold is released before reading, so the checks below are not blocked.
    altra.sblocca();

    const QVariant dopo = amb->valore(QStringLiteral("select %1 from tipologie_documenti where tipo = 1").arg(colonna));
    // An invalid expected value means refused: one box, starting with "Errore: ".
    if (!atteso.isValid()) {
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore: ")));
        // A number typed with the decimal point says to use the comma.
        QVERIFY(amb->messaggi.ultimo().endsWith(suggerimento_numero(digitato)));
        if (occupato)
            QCOMPARE(amb->messaggi.ultimo(), messaggio_archivio_occupato());
        // The stored value and the grid cell both keep what was there before.
        QCOMPARE(dopo, prima);
        // The grid shows what is stored.
        QCOMPARE(m->data(i).toString(), prima.toString());
    } else if (atteso.isNull()) {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QVERIFY(dopo.isNull());
    } else {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        // Values are compared as text, so 2.5 and -1 match however the column stores them.
        QCOMPARE(dopo.toString(), atteso.toString());
    }
}

// A cell of the grid typed as a hand does: a double click on it, Delete (which clears the text the
// box opens with), the keys, then Enter. A number left empty is refused as a decimal in a whole
// number is, and a sign other than 1 and -1 (a multiplier of the figures) too; the cell keeps what
// is stored.
void TestRegistries::tipologie_digitate_data()
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso"); // what is stored after Enter; empty: refused with `messaggio`
    QTest::addColumn<QString>("messaggio");
    const QString segno = QStringLiteral("Errore: nella colonna segno va 1 oppure -1.");
    // Each of these whole-number columns is refused when left empty, with a message naming the
    // column.
    for (const char *colonna : {"entrata", "uscita", "numerazione", "magazzino", "proponi_prezzi", "mov_cassa",
                                "soggetto_ritenuta", "soggetto_cassa"})
        QTest::addRow("%s vuoto", colonna)
            << colonna << ""
            << "" << QStringLiteral("Errore: nella colonna %1 va un numero intero.").arg(colonna);
    QTest::newRow("numerazione con decimali") << "numerazione"
                                              << "2,5"
                                              << ""
                                              << "Errore: nella colonna numerazione va un numero intero.";
    // Every sign other than 1 and -1 is refused, including empty, zero, decimals and words.
    for (const char *digitato : {"", "0", "2", "-2", "1,5", "si"})
        QTest::addRow("segno %s", digitato) << "segno" << digitato << "" << segno;
    QTest::newRow("segno negativo") << "segno"
                                    << "-1"
                                    << "-1"
                                    << "";
    QTest::newRow("segno positivo") << "segno"
                                    << "1"
                                    << "1"
                                    << "";
    // An empty order would put the type first in every list.
    QTest::newRow("ordine vuoto") << "ordine"
                                  << ""
                                  << ""
                                  << "Errore: nella colonna ordine va un numero.";
}

void TestRegistries::tipologie_digitate()
{
    QFETCH(QString, colonna);
    QFETCH(QString, digitato);
    QFETCH(QString, atteso);
    QFETCH(QString, messaggio);
    // coalesce and the cast make a null read as "null", so every value compares as text.
    const QString leggi = QStringLiteral("select coalesce(cast(%1 as text), 'null') from tipologie_documenti"
                                         " where tipo = 1")
                              .arg(colonna);
    const QString prima = amb->valore(leggi).toString();
    tipologie_documenti w;
    // The window is shown large and made active, so the cell can be clicked and the box that opens
    // takes focus.
    w.resize(1366, 700);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    ModelloTipologie *m = w.adodc1;
    const QModelIndex i = m->index(0, m->fieldIndex(colonna)); // tipo 1, first by ordine
    const QString mostrato = m->data(i).toString();
    // A double click opens the cell's box with its text selected.
    w.DataGrid1->scrollTo(i);
    const QPoint centro = w.DataGrid1->visualRect(i).center();
    // A click and then a double click on the cell's centre open its box.
    QTest::mouseClick(w.DataGrid1->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(w.DataGrid1->viewport(), Qt::LeftButton, {}, centro);
    // QPointer goes null when the box is deleted, which QTRY_VERIFY waits for after Enter.
    QPointer<QLineEdit> editore = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editore);
    // The box opens with all of the shown text selected, so Delete clears it.
    QCOMPARE(editore->selectedText(), mostrato);
    QTest::keyClick(editore, Qt::Key_Delete);
    QTest::keyClicks(editore, digitato);
    QCOMPARE(editore->text(), digitato);
    // The grid takes the text once Enter has closed the box.
    QTest::keyClick(editore, Qt::Key_Return);
    QTRY_VERIFY(!editore);

    const QString dopo = amb->valore(leggi).toString();
    if (atteso.isEmpty()) {
        QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
        QCOMPARE(dopo, prima);
        // After a refusal the cell shows the stored value again, not the typed text.
        QCOMPARE(m->data(i).toString(), mostrato);
    } else {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        QCOMPARE(dopo, atteso);
    }
}

void TestRegistries::clienti_tipo_e_pagamento_solo_da_scegliere()
{
    // Typing in the type or payment box neither changes what is stored nor shows a text that
    // is not the chosen entry.
    const qint64 id = nuovo_cliente(QStringLiteral("ROSSI SRL"), 2);
    // Method 4 is stored so the combo shows "Bonifico" when the party loads.
    amb->sql(QStringLiteral("update clienti set modalita_pagamento = 4 where id_cliente = ?"), {id});
    Clienti w;
    QVERIFY(clicca_id(lista(&w, "List3"), id));
    auto *tipo = controllo<QComboBox>(&w, "Combo1");
    auto *pagamento = controllo<QComboBox>(&w, "Combo3");
    QCOMPARE(tipo->currentText(), QStringLiteral("Fornitore"));
    QCOMPARE(pagamento->currentText(), QStringLiteral("Bonifico"));
    // The typed "zzz" matches no entry, so both combos keep their choice.
    QTest::keyClicks(tipo, QStringLiteral("zzz"));
    QTest::keyClicks(pagamento, QStringLiteral("zzz"));
    QCOMPARE(tipo->currentText(), QStringLiteral("Fornitore"));
    QCOMPARE(pagamento->currentText(), QStringLiteral("Bonifico"));
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(&w, "Command2"));
    // The save keeps type 2 and method 4 as stored.
    QCOMPARE(amb->valore(QStringLiteral("select tipo_cf from clienti where id_cliente = ?"), {id}).toInt(), 2);
    QCOMPARE(amb->valore(QStringLiteral("select modalita_pagamento from clienti where id_cliente = ?"), {id}).toInt(),
             4);
}

// ---- writes refused while another copy holds the file ---------------------------------------

void TestRegistries::scrittura_rifiutata_data()
{
    // Same columns as every refused-write table, read back by scrittura_rifiutata_corrente.
    colonne_scrittura_rifiutata();
    // The party these rows click; its town key is MILANO's.
    const QString cliente =
        QStringLiteral("insert into clienti (ragione_sociale, tipo_cf, citta, citta_operativo, sconto_accordato, "
                       "sconto_ulteriore_cliente, modalita_pagamento) values ('ROSSI SRL', 1, 3986, 0, 0, 0, -1)");
    const QString conto =
        QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto) values ('CONTO', 'IT00')");
    const QString modalita = QStringLiteral("insert into modalita_pagamenti (modalita, priorita) values ('RID', 5)");
    // An empty prepara and lista means no row is clicked; the typed boxes are all the write needs.
    QTest::newRow("cliente inserito") << "Clienti"
                                      << ""
                                      << "" << QStringList{"Text1=ACME SRL", "Text14=milano"} << "Command3"
                                      << "clienti";
    QTest::newRow("cliente modificato") << "Clienti" << cliente << "List3" << QStringList{"Text1=BIANCHI SRL"}
                                        << "Command2"
                                        << "clienti";
    QTest::newRow("cliente eliminato") << "Clienti" << cliente << "List3" << QStringList{} << "Command5"
                                       << "clienti";
    QTest::newRow("comune inserito") << "comuni"
                                     << ""
                                     << "" << QStringList{"Text1=MI", "Text3=BORGO", "Text4=20100"} << "Command2"
                                     << "comuni";
    QTest::newRow("conto aggiunto") << "banche"
                                    << ""
                                    << "" << QStringList{"Text21=CONTO", "Text22=IT00"} << "Command5"
                                    << "conti_bancari";
    QTest::newRow("conto eliminato") << "banche" << conto << "List3" << QStringList{} << "Command3"
                                     << "conti_bancari";
    QTest::newRow("modalità inserita") << "tipologiepagamenti"
                                       << ""
                                       << "" << QStringList{"Text1=RID", "Text2=5"} << "Command3"
                                       << "modalita_pagamenti";
    QTest::newRow("modalità eliminata") << "tipologiepagamenti" << modalita << "List1" << QStringList{} << "Command5"
                                        << "modalita_pagamenti";
    // Azienda is saved with Command2, and its table must stay as it was.
    QTest::newRow("azienda salvata") << "Azienda"
                                     << ""
                                     << "" << QStringList{"Text1=ACME SRL"} << "Command2"
                                     << "azienda";
}

void TestRegistries::scrittura_rifiutata()
{
    // No type id is given, so "#T" in the boxes is left as it is.
    verifica_scrittura_rifiutata(*amb, scrittura_rifiutata_corrente());
}

// ---- Azienda ---------------------------------------------------------------------------------

void TestRegistries::azienda_usata_dalla_sessione_data()
{
    QTest::addColumn<bool>("salvata");
    QTest::newRow("prima ragione sociale salvata") << true;
    QTest::newRow("scrittura fallita") << false;
}

void TestRegistries::azienda_usata_dalla_sessione()
{
    // A new archive names no firm. The name saved in "Azienda" is the one the session uses next,
    // without a restart: in the main caption and as the title of a customer's receipt; a save
    // that failed changes neither.
    QFETCH(bool, salvata);
    // The session id and firm name are set before the main window loads, so its caption can be
    // checked with no firm name.
    id_sessione_corrente = QStringLiteral("123");
    ragione_sociale_azienda.clear();
    const QString senza_nome = QStringLiteral("..: DaxnelSoftware - Brivao -  :.. -   - Sessione: 123");
    principale p;
    // The window lives on the stack, so it must not delete itself when closed.
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.carica();
    p.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p));
    QCOMPARE(p.windowTitle(), senza_nome);
    // The trigger makes every update of azienda abort, so the save fails.
    if (!salvata)
        amb->sql(QStringLiteral("create trigger blocca before update on azienda"
                                " begin select raise(abort, 'bloccato'); end"));

    auto *w = apri<Azienda>(QStringLiteral("Azienda"));
    QVERIFY(w);
    // The name is typed key by key and saved with a mouse click on Command2, the way a user would.
    QTest::keyClicks(w->Text1, QStringLiteral("ROSSI FORNITURE SRL"));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    // Closing the windows after the save leaves the main caption to show the result.
    chiudi_tutte_le_finestre();
    const QString nome = salvata ? QStringLiteral("ROSSI FORNITURE SRL") : QString();
    // A failed save shows a message; a successful one shows none.
    QCOMPARE(amb->messaggi.mostrati.isEmpty(), salvata);
    QCOMPARE(p.windowTitle(), salvata ? QStringLiteral("..: DaxnelSoftware - Brivao -  :.. - ROSSI FORNITURE SRL  "
                                                       "- Sessione: 123")
                                      : senza_nome);

    prova::Documento d;
    d.cliente = prova::cliente();
    // An invoice for a test party and a cash payment of it, so a receipt can be printed.
    const qint64 fattura = prova::documento(d);
    const qint64 pagamento =
        amb->sql(QStringLiteral("insert into pagamenti (id_numero_fattura_pagata, importo_pagato, data_pagamento,"
                                " modalita_pagamento) values (?, 1220000, '2015-03-05', 'CONTANTI')"),
                 {fattura});
    auto *incassi = apri<payments::Pagamenti_uscita>(QStringLiteral("Pagamenti_uscita"));
    QVERIFY(incassi);
    incassi->stampa_pagamento(pagamento);
    QVERIFY(!anteprime_registrate().isEmpty());
    // The receipt preview's title is the firm's saved name, or empty when the save failed.
    QCOMPARE(anteprime_registrate().last().titolo, nome);
    chiudi_tutte_le_finestre();
}

void TestRegistries::azienda_senza_finestra_data()
{
    QTest::addColumn<QString>("ragione_sociale");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:first name:surname:address:town:registered
    QTest::newRow("salvata") << "ROSSI SRL"
                             << "" << false << ""
                             << "ROSSI SRL:Mario::Via Po 1:3986:2015-03-05";
    // With ifnull, a null shows as 'Null': empty texts must be stored as empty, never null.
    QTest::newRow("una persona: testi vuoti, mai Null") << ""
                                                        << "Rossi" << false << ""
                                                        << ":Mario:Rossi:Via Po 1:3986:2015-03-05";
    // "PRIMA" stands for the table as read before the write, so the row must be unchanged.
    QTest::newRow("senza nome") << ""
                                << "" << false
                                << "Errore: Bisogna una ragione sociale o un nome e cognome per il cliente."
                                << "PRIMA";
    QTest::newRow("archivio occupato") << "ROSSI SRL"
                                       << "" << true << messaggio_archivio_occupato() << "PRIMA";
}

void TestRegistries::azienda_senza_finestra()
{
    QFETCH(QString, ragione_sociale);
    QFETCH(QString, cognome);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const QString colonne = QStringLiteral("ragione_sociale, nome, ifnull(cognome, 'Null'), indirizzo, citta, "
                                           "ifnull(data_registrazione, 'Null')");
    // Read before the write, for the rows marked "PRIMA".
    const QString prima = righe_tabella(QStringLiteral("azienda"), colonne);
    registri::DatiAzienda a;
    // An empty box may give a null text.
    a.ragione_sociale = ragione_sociale.isEmpty() ? QString() : ragione_sociale;
    a.nome = QStringLiteral("Mario");
    a.cognome = cognome.isEmpty() ? QString() : cognome;
    a.indirizzo = QStringLiteral("Via Po 1");
    a.citta = MILANO;
    a.data_registrazione = QDate(2015, 3, 5);
    QCOMPARE(esito_scrittura(*amb, occupato, [&] { return registri::salva_azienda(a); }), errore);
    // "PRIMA" is replaced by the rows read before the write; other texts are compared as given.
    QCOMPARE(righe_tabella(QStringLiteral("azienda"), colonne), righe == QLatin1String("PRIMA") ? prima : righe);
}

// ---- frmAbout -------------------------------------------------------------------------------

void TestRegistries::about_titolo_e_versione()
{
    frmAbout w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Informazioni su Brivao 2005"));
    // The version label shows "Versione 1.0.0".
    QCOMPARE(w.lblVersion->text(), QStringLiteral("Versione 1.0.0"));
    QCOMPARE(controllo<QLabel>(&w, "lblTitle")->text(), QStringLiteral("Brivao "));
    QVERIFY(controllo<QLabel>(&w, "lblDisclaimer")->text().startsWith(QStringLiteral("Avviso: ")));
    QCOMPARE(w.cmdSysInfo->text(), QStringLiteral("&System Info..."));
}

void TestRegistries::about_chiusura_data()
{
    QTest::addColumn<int>("tasto"); // 0: click on OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Invio") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TestRegistries::about_chiusura()
{
    QFETCH(int, tasto);
    frmAbout w;
    w.show();
    QVERIFY(w.isVisible());
    // OK, Enter and Esc must each hide the window.
    if (tasto == 0)
        QVERIFY(premi(&w, "cmdOK"));
    else
        QTest::keyClick(&w, Qt::Key(tasto));
    QVERIFY(!w.isVisible());
}

void TestRegistries::about_informazioni_sistema_data()
{
    QTest::addColumn<QStringList>("sul_path");
    QTest::addColumn<bool>("avvio_riesce");
    QTest::addColumn<QString>("avviato"); // empty: the message instead
    // No known program on the path: the message is shown instead.
    QTest::newRow("nessun programma") << QStringList{} << true << "";
    QTest::newRow("uno solo") << QStringList{"xfce4-taskmanager"} << true << "xfce4-taskmanager";
    // With two on the path, the one started is the second named here, so the order of this list
    // does not decide.
    QTest::newRow("il primo della lista") << QStringList{"ksysguard", "hardinfo"} << true << "hardinfo";
    // A program that is found but fails to start also shows the message.
    QTest::newRow("non si avvia") << QStringList{"gnome-system-monitor"} << false << "";
}

void TestRegistries::about_informazioni_sistema()
{
    QFETCH(QStringList, sul_path);
    QFETCH(bool, avvio_riesce);
    QFETCH(QString, avviato);
    QTemporaryDir cartella;
    for (const QString &nome : sul_path) {
        QFile f(cartella.filePath(nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A minimal shell script, enough to be found and started.
        f.write("#!/bin/sh\n");
        f.close();
        // Made executable so the path search finds it.
        f.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // PATH is set to the temporary folder alone, so only the scripts made here can be found.
    qputenv("PATH", QFile::encodeName(cartella.path()));
    piattaforma::registra_programmi(true, avvio_riesce);
    frmAbout w;
    QVERIFY(premi(&w, "cmdSysInfo"));
    // PATH is restored right after the press.
    qputenv("PATH", path);

    if (avviato.isEmpty()) {
        // The message has no icon and carries the program's title.
        QCOMPARE(amb->messaggi.testi(),
                 QStringList{QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili.")});
        QCOMPARE(amb->messaggi.mostrati.first().icona, Icona::Nessuna);
        QCOMPARE(amb->messaggi.mostrati.first().titolo, QStringLiteral("Brivao 2005"));
    } else {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        // Exactly one program is started, with its full path in the temporary folder.
        QCOMPARE(piattaforma::programmi_avviati().size(), 1);
        QCOMPARE(piattaforma::programmi_avviati().first().programma, cartella.filePath(avviato));
    }
}

QTEST_MAIN(TestRegistries)
#include "test_registries.moc"
