// The ledger: entries and their debit/credit rules, the account card with its running balance,
// the counter-entry panel.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "ledger/Commesse.h"
#include "ledger/Mastro.h"
#include "ledger/dati_commesse.h"
#include "ledger/profitti_perdite.h"
#include "ledger/scritture.h"
#include "ledger/tipologie_operazioni.h"
#include "reports/report.h"
#include "tests/ledger/fixture_ledger.h"
#include "tests/registries/fixture_registries.h"
#include "tests/support/mano.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

using namespace fixture;

namespace {

// Shorthands that look up a window's line edit or list by object name through controllo.
QLineEdit *casella(QWidget *w, const char *nome)
{
    return controllo<QLineEdit>(w, nome);
}
QListWidget *lista(QWidget *w, const char *nome)
{
    return controllo<QListWidget>(w, nome);
}

// Field `n` (1..10) of a card row or of the totals line, trimmed.
QString campo_scheda(const QString &riga, int n)
{
    // Each field is followed by one separator character, so field n starts at the sum of the
    // earlier widths plus n - 1. Field 10 starts at 123 + 9 = 132 and takes 10 characters.
    static const int larghezze[] = {5, 10, 31, 25, 12, 10, 10, 10, 10, 10};
    int inizio = 0;
    for (int i = 0; i < n - 1; ++i)
        inizio += larghezze[i] + 1;
    // mid past the end of a short line yields an empty string, so fields missing from the totals
    // line read as empty.
    return riga.mid(inizio, larghezze[n - 1]).trimmed();
}

QStringList colonna_scheda(const QListWidget *l, int n)
{
    QStringList c;
    for (const QString &r : righe(l))
        c << campo_scheda(r, n);
    return c;
}

// Integer division drops the four decimals: 1215000 reads as 121. Only whole-euro balances compare
// exactly here.
QList<qint64> saldi_archivio(qint64 cliente)
{
    QList<qint64> s;
    dati::Istruzione q = esegui(
        QStringLiteral("select saldo from mastro where cliente = ? order by data_scrittura, id_scrittura"), {cliente});
    while (q.next())
        s << q.value(0).toLongLong() / 10000;
    return s;
}

} // namespace

// Each test gets its own AmbienteTest in init, checked with pronto, and loses it in cleanup, so
// rows never carry from one test to the next. The windows are registered once for the whole run.
class TestLedger : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registra_tutte_le_finestre(); }
    void init()
    {
        // A test whose environment is not ready stops here, before it touches any table.
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void arrotonda_pari_data();
    void arrotonda_pari();
    void lati_dare_avere_data();
    void lati_dare_avere();
    void proposta_iva_e_calcola();
    void saldo_progressivo();
    void inserisci_ricalcola_dare_avere();
    void scritture_senza_finestra_data();
    void scritture_senza_finestra();
    void controllo_scrittura_data();
    void controllo_scrittura();
    void scrittura_controllata_data();
    void scrittura_controllata();
    void totale_oltre_i_limiti_data();
    void totale_oltre_i_limiti();
    void modifica_riseleziona_per_id_esatto();
    void altro_conto_libera_la_scrittura();
    void scrittura_automatica_intoccabile();
    void elimina_chiede_prima();
    void ricerche_conti();
    void stampa_mastrino();
    void stampa_mastrino_esatta_data();
    void stampa_mastrino_esatta();
    void partita_di_giro();
    void tab_nell_editore();

    void tipologie_controllo_data();
    void tipologie_controllo();
    void tipologie_inserisci_modifica();
    void tipologie_cancella();
    void prima_nota_stampa();
    void costi_e_ricavi();
    void fatturato_per_contropartita();
    void commesse_prospetto_e_ricerca();
    void commesse_inserisci_modifica();
    void commesse_senza_finestra_data();
    void commesse_senza_finestra();

    void scrittura_rifiutata_data();
    void scrittura_rifiutata();

private:
    // Opens the ledger window by its registered name. Most tests start from it.
    ledger::Mastro *apri_mastro() { return apri<ledger::Mastro>(QStringLiteral("Mastro")); }
    std::unique_ptr<AmbienteTest> amb;
};

// Ties go to the even last digit: 0.125 goes to 0.12 and 0.135 goes to 0.14. 0.155 and 2.675 have
// no exact binary form, and 2.675 is held just below itself. Expecting 2.68 therefore means the
// function rounds the written decimal value, not the stored double.
void TestLedger::arrotonda_pari_data()
{
    QTest::addColumn<double>("valore");
    QTest::addColumn<double>("atteso");
    QTest::newRow("mezzo verso il pari in basso") << 0.125 << 0.12;
    QTest::newRow("mezzo verso il pari in alto") << 0.135 << 0.14;
    QTest::newRow("mezzo scritto in decimale") << 0.155 << 0.16;
    QTest::newRow("2,675") << 2.675 << 2.68;
    QTest::newRow("negativo") << -0.125 << -0.12;
    // Just past or just below the half there is no tie: 0.1251 goes up and 1.0049 goes down.
    QTest::newRow("oltre il mezzo") << 0.1251 << 0.13;
    QTest::newRow("sotto il mezzo") << 1.0049 << 1.0;
}

void TestLedger::arrotonda_pari()
{
    QFETCH(double, valore);
    QFETCH(double, atteso);
    QCOMPARE(::arrotonda_pari(valore, 2), atteso);
}

void TestLedger::lati_dare_avere_data()
{
    // The entry editor and the counter-entry panel follow different tables.
    QTest::addColumn<bool>("girato");
    QTest::addColumn<int>("tipo_cf"); // -99: no account
    QTest::addColumn<int>("lato");
    QTest::addColumn<int>("dare");
    QTest::addColumn<int>("avere");
    // In the editor a customer's total goes to DARE on side 0 and to AVERE on side 1. A supplier's
    // goes to AVERE on side 0 and a bank's to DARE on side 1. Kinds 4 and 6, and no account at
    // all, get nothing on either side.
    QTest::newRow("editore cliente lato 0") << false << 1 << 0 << 100 << 0;
    QTest::newRow("editore cliente lato 1") << false << 1 << 1 << 0 << 100;
    QTest::newRow("editore fornitore lato 0") << false << 2 << 0 << 0 << 100;
    QTest::newRow("editore banca lato 1") << false << 3 << 1 << 100 << 0;
    QTest::newRow("editore generico") << false << 4 << 0 << 0 << 0;
    QTest::newRow("editore tipo 6") << false << 6 << 1 << 0 << 0;
    QTest::newRow("editore senza conto") << false << -99 << 0 << 0 << 0;
    // The counter-entry panel turns the customer and the bank round, so side 0 is AVERE. Side 0
    // with no account goes to DARE. Suppliers and kind 5 get nothing.
    QTest::newRow("giro senza conto lato 0") << true << -99 << 0 << 100 << 0;
    QTest::newRow("giro tipo 0 lato 1") << true << 0 << 1 << 0 << 100;
    QTest::newRow("giro cliente lato 0") << true << 1 << 0 << 0 << 100;
    QTest::newRow("giro banca lato 0") << true << 3 << 0 << 0 << 100;
    QTest::newRow("giro generico lato 1") << true << 4 << 1 << 100 << 0;
    QTest::newRow("giro fornitore") << true << 2 << 0 << 0 << 0;
    QTest::newRow("giro tipo 5") << true << 5 << 1 << 0 << 0;
}

void TestLedger::lati_dare_avere()
{
    QFETCH(bool, girato);
    QFETCH(int, tipo_cf);
    QFETCH(int, lato);
    QFETCH(int, dare);
    QFETCH(int, avere);
    // -99 in the data stands for no account, passed on as an empty optional.
    const std::optional<int> tipo = tipo_cf == -99 ? std::nullopt : std::optional<int>(tipo_cf);
    // The total is 100 euros as ten-thousandths, and the result is checked in the same unit.
    const Currency totale = Currency::daDb(100 * 10000);
    const ledger::DareAvere da =
        girato ? ledger::dare_avere_girato(tipo, lato, totale) : ledger::dare_avere_scrittura(tipo, lato, totale);
    QCOMPARE(da.dare.db(), qint64(dare) * 10000);
    QCOMPARE(da.avere.db(), qint64(avere) * 10000);
}

void TestLedger::proposta_iva_e_calcola()
{
    // A customer with an income type of side 0. The editor's amounts are checked box by box.
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Incasso"), 0, 1, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo1"), tipo));

    // Typing a taxable amount proposes the VAT, here a fifth of it: 100 gives 20.
    casella(m, "Text5")->setText(QStringLiteral("100"));
    QCOMPARE(casella(m, "Text6")->text(), QStringLiteral("20"));
    casella(m, "Text6")->setText(QStringLiteral("7"));
    // The proposal overwrites a typed VAT. After 7 was typed, 0,625 proposes 0,125, which is a tie
    // and goes to the even 0,12.
    casella(m, "Text5")->setText(QStringLiteral("0,625"));
    QCOMPARE(casella(m, "Text6")->text(), QStringLiteral("0,12"));

    // Typing 100 again proposes 20. Calcola then puts 100 + 20 + 2,5 = 122,5 in DARE, since a
    // customer on side 0 takes DARE, and 0 in AVERE.
    casella(m, "Text5")->setText(QStringLiteral("100"));
    casella(m, "Text7")->setText(QStringLiteral("2,5"));
    QVERIFY(premi(m, "Command4"));
    QCOMPARE(casella(m, "Text8")->text(), QStringLiteral("122,5"));
    QCOMPARE(casella(m, "Text9")->text(), QStringLiteral("0"));

    // Expenses that are not a number stop Calcola with a message.
    casella(m, "Text7")->setText(QStringLiteral("x"));
    QVERIFY(premi(m, "Command4"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Spese Errate."));
}

void TestLedger::saldo_progressivo()
{
    // Three entries: 100 in DARE on 10/01, then 30 in AVERE and 5 in DARE, both on 20/01.
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    const qint64 a = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-10"), 100, 0);
    const qint64 b = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-20"), 0, 30);
    const qint64 c = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-20"), 5, 0);
    // Another account's entries never enter the balance.
    scrittura(*amb, conto(QStringLiteral("Bianchi"), 1), tipo, QStringLiteral("2015-01-15"), 1000, 0);

    auto *m = apri_mastro();
    auto *card = lista(m, "List1");
    QVERIFY(clicca(lista(m, "List2"), cliente));
    // Rows are ordered by date and then by key, so b stands before c on the same day.
    QCOMPARE(id_righe(card), (QList<qint64>{a, b, c}));
    // Column 10 is the running balance: 100, then 100 - 30 = 70, then 70 + 5 = 75.
    QCOMPARE(colonna_scheda(card, 10), (QStringList{"100", "70", "75"}));
    const QString totali = casella(m, "Text25")->text();
    // The totals line shows DARE 100 + 5 = 105, AVERE 30 and balance 75.
    QCOMPARE(campo_scheda(totali, 8), QStringLiteral("105"));
    QCOMPARE(campo_scheda(totali, 9), QStringLiteral("30"));
    QCOMPARE(campo_scheda(totali, 10), QStringLiteral("75"));
    // The stored balances match the card when the card shows the whole account.
    QCOMPARE(saldi_archivio(cliente), (QList<qint64>{100, 70, 75}));
    // The latest entry is in the editor, its amounts to be worked out again.
    QCOMPARE(m->scrittura_selezionata(), c);
    QCOMPARE(casella(m, "Text3")->text(), QStringLiteral("20/01/2015"));
    QCOMPARE(casella(m, "Text8")->text(), QStringLiteral("0"));

    // From 15/01 the card's balance starts again; the stored balances stay those of the account.
    casella(m, "Text11")->setText(QStringLiteral("15/01/2015"));
    // The end date 32/01/2015 cannot be read. The start date alone still narrows the card to b and
    // c.
    casella(m, "Text12")->setText(QStringLiteral("32/01/2015"));
    QVERIFY(premi(m, "Command7"));
    QCOMPARE(id_righe(card), (QList<qint64>{b, c}));
    // The balance starts again from zero: -30, then -30 + 5 = -25.
    QCOMPARE(colonna_scheda(card, 10), (QStringList{"-30", "-25"}));
    QCOMPARE(campo_scheda(casella(m, "Text25")->text(), 10), QStringLiteral("-25"));
    QCOMPARE(saldi_archivio(cliente), (QList<qint64>{100, 70, 75}));

    // The zoom lists the same window newest first, with the stored balances.
    m->carica_mastrino_msgbox(cliente);
    // The zoom opens as its own window and is found by its registered name.
    auto *zoom = qobject_cast<ledger::zoom_mastrino *>(finestra_aperta(QStringLiteral("zoom_mastrino")));
    QVERIFY(zoom);
    const QStringList z = righe(zoom->lista());
    QCOMPARE(z.size(), 2);
    QVERIFY(z[0].startsWith(QStringLiteral("20/01/2015 MOVIMENTO")));
    // Newest first, with the stored balances: c shows 75 and b shows 70, not the card's restarted
    // -25 and -30.
    QVERIFY(z[0].endsWith(QStringLiteral(" 75")));
    QVERIFY(z[1].endsWith(QStringLiteral(" 70")));

    // An empty card: heading, no rows, a totals line without amounts.
    const qint64 vuoto = conto(QStringLiteral("Verdi"), 1);
    // Verdi is added after the window opened, so the account list must be reloaded before the
    // account can be clicked.
    m->carica_utenti();
    QVERIFY(clicca(lista(m, "List2"), vuoto));
    QCOMPARE(card->count(), 0);
    QVERIFY(casella(m, "Text25")->text().trimmed().isEmpty());
}

void TestLedger::inserisci_ricalcola_dare_avere()
{
    // A supplier, with a type of side 1, kind 2 and cash code 1.
    const qint64 fornitore = conto(QStringLiteral("Fornitore Spa"), 2);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Pagamento fornitore"), 1, 2, 1);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), fornitore));
    QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo1"), tipo));
    casella(m, "Text3")->setText(QStringLiteral("05/02/2015"));
    controllo<QPlainTextEdit>(m, "Text4")->setPlainText(QStringLiteral("Saldo fattura 12"));
    // Typing 100 proposes VAT 20, so the stored total is 100 + 20 + 1,5 = 121,5, that is 1215000.
    casella(m, "Text5")->setText(QStringLiteral("100"));
    casella(m, "Text7")->setText(QStringLiteral("1,5"));
    // No "Calcola": the amounts are worked out when the entry is stored.
    QVERIFY(premi(m, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    dati::Istruzione q = esegui(QStringLiteral("select id_scrittura, cliente, data_scrittura, descrizione_scrittura, "
                                               "dare, avere, uscita, entrata, fuori_cassa, saldo from mastro"));
    QVERIFY2(q.riuscita(), qPrintable(q.errore()));
    QVERIFY(q.next());
    const qint64 id = q.value(0).toLongLong();
    QCOMPARE(q.value(1).toLongLong(), fornitore);
    QCOMPARE(q.value(2).toString(), QStringLiteral("2015-02-05"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("Saldo fattura 12"));
    QCOMPARE(q.value(4).toLongLong(), qint64(1215000)); // supplier, side 1: DARE
    QCOMPARE(q.value(5).toLongLong(), qint64(0));
    QCOMPARE(q.value(6).toLongLong(), qint64(1215000)); // the type moves cash out
    // Only the type's cash column is filled. The other two stay NULL on insert.
    QVERIFY(q.value(7).isNull());
    QVERIFY(q.value(8).isNull());
    // This is the account's first entry, so its balance is the DARE itself.
    QCOMPARE(q.value(9).toLongLong(), qint64(1215000));
    QVERIFY(!q.next());
    // The card is reloaded with the new entry, and that entry becomes the selected one.
    QCOMPARE(id_righe(lista(m, "List1")), QList<qint64>{id});
    QCOMPARE(m->scrittura_selezionata(), id);
}

void TestLedger::scritture_senza_finestra_data()
{
    // The operation type's cash code, then the cash columns (entrata/uscita/fuori_cassa, in euros,
    // "-" for none) of the entry as inserted and as changed.
    QTest::addColumn<int>("movimento_cassa");
    QTest::addColumn<QString>("inserita");
    QTest::addColumn<QString>("cambiata");
    // Each cash code fills its own column on insert and leaves the others NULL. A change writes
    // all three, with 0 where the code does not apply. The 12 is the entry's 10 plus 2.
    QTest::newRow("entrata") << 0 << "12/-/-"
                             << "12/0/0";
    QTest::newRow("uscita") << 1 << "-/12/-"
                            << "0/12/0";
    QTest::newRow("fuori cassa") << 3 << "-/-/12"
                                 << "0/0/12";
    QTest::newRow("nessuna cassa") << 2 << "-/-/-"
                                   << "0/0/0";
}

// An entry written before an account's other entry, moved to another account and deleted, without
// a window: the outcome names the new row, only the type's cash column gets the amount, and the
// balances of both accounts follow.
void TestLedger::scritture_senza_finestra()
{
    QFETCH(int, movimento_cassa);
    QFETCH(QString, inserita);
    QFETCH(QString, cambiata);
    const qint64 rossi = conto(QStringLiteral("Rossi"), 1);
    const qint64 verdi = conto(QStringLiteral("Verdi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 4, movimento_cassa);
    scrittura(*amb, rossi, tipo, QStringLiteral("2015-01-01"), 10, 0);
    // Shows one entry's three cash columns in whole euros, "-" for NULL, joined by slashes.
    const auto cassa = [this](qint64 id) {
        return amb
            ->valore(QStringLiteral("select ifnull(entrata / 10000, '-') || '/' || ifnull(uscita / 10000, '-')"
                                    " || '/' || ifnull(fuori_cassa / 10000, '-') from mastro"
                                    " where id_scrittura = ?"),
                     {id})
            .toString();
    };
    // The entry in brace order: Rossi, the type, 1/12/2014, a description, taxable 10, VAT 2, no
    // expenses, and the pair that brings +12 to the balance. Its date is before the fixture's
    // 1/1/2015 entry of 10.
    ledger::Scrittura s{rossi,
                        tipo,
                        QDate(2014, 12, 1),
                        QStringLiteral("Incasso"),
                        Currency::daDb(100000),
                        Currency::daDb(20000),
                        Currency(),
                        {Currency::daDb(120000), Currency()}};

    const dati::Esito nuova = ledger::inserisci_scrittura(s);
    QVERIFY2(nuova, qPrintable(nuova.errore));
    // The returned id is the new row, the highest key, not the entry that was already there.
    QCOMPARE(nuova.id, amb->valore(QStringLiteral("select max(id_scrittura) from mastro")).toLongLong());
    QCOMPARE(cassa(nuova.id), inserita);
    // The new entry comes first by date. The balances are 12, then 12 plus the existing entry's 10
    // = 22, so the later entry's stored balance is worked out again.
    QCOMPARE(saldi_archivio(rossi), (QList<qint64>{12, 22}));

    s.cliente = verdi;
    const dati::Esito cambio = ledger::modifica_scrittura(nuova.id, s);
    QVERIFY2(cambio, qPrintable(cambio.errore));
    QCOMPARE(cassa(nuova.id), cambiata);
    // Moving the entry to another account recomputes both: Rossi is back to its 10, and Verdi
    // starts at 12.
    QCOMPARE(saldi_archivio(rossi), QList<qint64>{10});
    QCOMPARE(saldi_archivio(verdi), QList<qint64>{12});

    const dati::Esito via = ledger::elimina_scrittura(nuova.id);
    QVERIFY2(via, qPrintable(via.errore));
    QCOMPARE(saldi_archivio(verdi), QList<qint64>());
    // Only the entry written by the fixture remains.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro")).toInt(), 1);
}

void TestLedger::controllo_scrittura_data()
{
    QTest::addColumn<int>("tipo_cf");
    QTest::addColumn<bool>("scegli_conto");
    QTest::addColumn<bool>("scegli_tipo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("descrizione");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("messaggio");
    // Each row leaves one thing wrong and expects its message. With no account the type also stays
    // unchosen, and the account message still comes.
    QTest::newRow("nessun conto") << 1 << false << true << "01/02/2015"
                                  << "x"
                                  << "10"
                                  << "Selezionare un utente.";
    QTest::newRow("data errata") << 1 << true << true << "31/02/2015"
                                 << "x"
                                 << "10"
                                 << "Inserire una data corretta.";
    QTest::newRow("nessun tipo") << 1 << true << false << "01/02/2015"
                                 << "x"
                                 << "10"
                                 << "Selezione il tipo di operazione.";
    QTest::newRow("senza descrizione") << 1 << true << true << "01/02/2015"
                                       << ""
                                       << "10"
                                       << "Inserire la descrizione dell'operazione.";
    QTest::newRow("imponibile non numerico") << 1 << true << true << "01/02/2015"
                                             << "x"
                                             << "dieci"
                                             << "Inserire l'imponibile per l'operazione.";
    // A point separates only thousands, so 12.5 is refused, and the message adds the hint about
    // the comma.
    QTest::newRow("imponibile col punto")
        << 1 << true << true << "01/02/2015"
        << "x"
        << "12.5"
        << "Inserire l'imponibile per l'operazione."
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.";
    // More digits than an amount holds: refused like any other bad amount, never a crash.
    QTest::newRow("imponibile oltre i limiti") << 1 << true << true << "01/02/2015"
                                               << "x"
                                               << "100.000.000.000.000.000.000"
                                               << "Inserire l'imponibile per l'operazione.";
    // A generic account, kind 4, gets the total on neither side, and a zero total is refused with
    // the same words.
    QTest::newRow("conto generico")
        << 4 << true << true << "01/02/2015"
        << "x"
        << "10"
        << "Uno tra il campo DARE e il campo AVERE deve essere numerico e gli importi maggiori di 0.";
    QTest::newRow("importo zero")
        << 1 << true << true << "01/02/2015"
        << "x"
        << "0"
        << "Uno tra il campo DARE e il campo AVERE deve essere numerico e gli importi maggiori di 0.";
}

void TestLedger::controllo_scrittura()
{
    QFETCH(int, tipo_cf);
    QFETCH(bool, scegli_conto);
    QFETCH(bool, scegli_tipo);
    QFETCH(QString, data);
    QFETCH(QString, descrizione);
    QFETCH(QString, imponibile);
    QFETCH(QString, messaggio);
    const qint64 id = conto(QStringLiteral("Conto"), tipo_cf);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Per tutti"), 0, 4, 3);
    auto *m = apri_mastro();
    if (scegli_conto)
        QVERIFY(clicca(lista(m, "List2"), id));
    // The type can be chosen only once an account is chosen.
    if (scegli_tipo && scegli_conto)
        QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo1"), tipo));
    casella(m, "Text3")->setText(data);
    controllo<QPlainTextEdit>(m, "Text4")->setPlainText(descrizione);
    casella(m, "Text5")->setText(imponibile);
    QVERIFY(premi(m, "Command3"));
    QCOMPARE(amb->messaggi.ultimo(), messaggio);
    // No refused entry leaves a row behind.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro")).toInt(), 0);
}

void TestLedger::scrittura_controllata_data()
{
    // The checks of the entry editor and of the counter-entry panel without a window: each
    // panel's wording and DARE/AVERE rule.
    QTest::addColumn<bool>("girato");
    QTest::addColumn<int>("tipo_cf"); // of the account chosen; 0: none chosen
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("spese");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("importi"); // DARE:AVERE, when the amounts passed
    const QString nulli =
        QStringLiteral("Uno tra il campo DARE e il campo AVERE deve essere numerico e gli importi maggiori di 0.");
    // A customer in the editor gets 10 + 2 + 0,5 = 12,5 in DARE. The counter panel puts the same
    // total in AVERE.
    QTest::newRow("cliente: DARE") << false << 1 << "1/2/15"
                                   << "0,5"
                                   << ""
                                   << "12,5:0";
    QTest::newRow("girato, cliente: AVERE") << true << 1 << "1/2/15"
                                            << "0,5"
                                            << ""
                                            << "0:12,5";
    // The date "x" cannot be read, yet the account message comes, so the account is checked first.
    // No amounts are returned.
    QTest::newRow("nessun conto, prima della data") << false << 0 << "x"
                                                    << "0"
                                                    << "Selezionare un utente."
                                                    << "";
    QTest::newRow("data errata") << false << 1 << "31/02/2015"
                                 << "0"
                                 << "Inserire una data corretta."
                                 << "";
    // The counter panel's wording has no final full stop.
    QTest::newRow("girato: data errata, senza punto") << true << 1 << "31/02/2015"
                                                      << "0"
                                                      << "Inserire una data corretta"
                                                      << "";
    QTest::newRow("spese col punto")
        << false << 1 << "1/2/15"
        << "0.5"
        << "Inserire la spesa per l'operazione"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia."
        << "";
    // A supplier in the counter panel gets nothing on either side. The amounts come back as 0:0
    // together with the refusal.
    QTest::newRow("fornitore nel girato: nulla, importi mostrati") << true << 2 << "1/2/15"
                                                                   << "0" << nulli << "0:0";
}

void TestLedger::scrittura_controllata()
{
    QFETCH(bool, girato);
    QFETCH(int, tipo_cf);
    QFETCH(QString, data);
    QFETCH(QString, spese);
    QFETCH(QString, errore);
    QFETCH(QString, importi);
    ledger::ScritturaDigitata s;
    // 0 stands for no account chosen.
    s.cliente = tipo_cf > 0 ? conto(QStringLiteral("Conto"), tipo_cf) : 0;
    s.tipologia = tipologia(*amb, QStringLiteral("Incasso"), 0, 4, 0);
    // 1/2/15 reads as 1 February 2015, which is checked below.
    s.data = leggi_data(data);
    s.descrizione = QStringLiteral("Incasso");
    s.imponibile = importo_letto(QStringLiteral("10"));
    s.iva = importo_letto(QStringLiteral("2"));
    s.spese = importo_letto(spese);
    QString messaggio;
    std::optional<ledger::DareAvere> da;
    const auto scrittura = ledger::scrittura_controllata(
        s, girato ? ledger::Pannello::Girato : ledger::Pannello::Scrittura, &messaggio, &da);
    QCOMPARE(messaggio, errore);
    // An entry comes back exactly when there is no message.
    QCOMPARE(scrittura.has_value(), errore.isEmpty());
    QCOMPARE(da ? numero_testo(da->dare) + QLatin1Char(':') + numero_testo(da->avere) : QString(), importi);
    if (scrittura) {
        QCOMPARE(scrittura->data, QDate(2015, 2, 1));
        QCOMPARE(scrittura->importi.dare, da->dare);
        // Expenses of 0,5 are 5000 ten-thousandths.
        QCOMPARE(scrittura->spese, Currency::daDb(5000));
    }
}

void TestLedger::totale_oltre_i_limiti_data()
{
    // The button pressed, then the three amounts typed (taxable, VAT, expenses): each one is an
    // amount, but their total is not, and it would go whole into DARE or AVERE.
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QStringList>("importi");
    QTest::addColumn<QString>("messaggio");
    const QString oltre = QStringLiteral("Errore: il totale dell'operazione (1.080.000.000,00) supera il massimo "
                                         "ammesso (999.999.999,99 €).");
    // 900.000.000 + 180.000.000 + 0 = 1.080.000.000. Each amount alone is valid, but the total is
    // over the maximum.
    const QStringList con_iva{"900.000.000", "180.000.000", "0"};
    QTest::newRow("inserisci") << "Command3" << con_iva << oltre;
    QTest::newRow("modifica") << "Command1" << con_iva << oltre;
    QTest::newRow("calcola") << "Command4" << con_iva << oltre;
    QTest::newRow("partita di giro") << "Command9" << con_iva << oltre;
    QTest::newRow("calcola partita di giro") << "Command11" << con_iva << oltre;
    QTest::newRow("spese che passano il limite")
        << "Command3" << QStringList{"999.999.999,99", "0", "0,01"}
        << "Errore: il totale dell'operazione (1.000.000.000,00) supera il massimo ammesso (999.999.999,99 €).";
    QTest::newRow("negativo oltre il limite")
        << "Command4" << QStringList{"-999.999.999,99", "0", "-1"}
        << "Errore: il totale dell'operazione (-1.000.000.000,99) supera il massimo ammesso (999.999.999,99 €).";
    // The maximum itself is accepted and stored.
    QTest::newRow("proprio il massimo") << "Command3" << QStringList{"999.999.999,99", "0", "0"} << "";
}

void TestLedger::totale_oltre_i_limiti()
{
    QFETCH(QString, pulsante);
    QFETCH(QStringList, importi);
    QFETCH(QString, messaggio);
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    // The description begins "Rossi e fi". That matches this account and not plain Rossi, so the
    // counter-entry buttons find an account.
    conto(QStringLiteral("Rossi e figli"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Incasso"), 0, 1, 0);
    const qint64 esistente = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-01"), 10, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    // Opening the account selects its latest entry, which gives Modifica something to change.
    QCOMPARE(m->scrittura_selezionata(), esistente);
    QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo1"), tipo));
    casella(m, "Text3")->setText(QStringLiteral("10/03/2015"));
    controllo<QPlainTextEdit>(m, "Text4")->setPlainText(QStringLiteral("Rossi e figli, incasso"));
    casella(m, "Text5")->setText(importi[0]);
    casella(m, "Text6")->setText(importi[1]);
    casella(m, "Text7")->setText(importi[2]);
    const bool girato = pulsante == QLatin1String("Command9") || pulsante == QLatin1String("Command11");
    // The counter-entry buttons need a counter account, found from the description by Command10,
    // and a type in Combo2.
    if (girato) {
        QVERIFY(premi(m, "Command10"));
        QVERIFY(m->utente_girato() > 0);
        QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo2"), tipo));
    }
    // Records every row's key, DARE, AVERE and balance, to show that a refused press changed
    // nothing.
    const QString prima = amb->valore(QStringLiteral("select group_concat(id_scrittura || '/' || dare || '/' || "
                                                     "avere || '/' || saldo) from mastro"))
                              .toString();
    // Clears earlier messages, so only those of the press under test count.
    amb->messaggi.svuota();
    QVERIFY(premi(m, qPrintable(pulsante)));
    QCOMPARE(amb->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    if (messaggio.isEmpty()) {
        // The accepted total goes whole into DARE of the new row, the only key other than the
        // existing one.
        QCOMPARE(
            amb->valore(QStringLiteral("select dare from mastro where id_scrittura <> ?"), {esistente}).toLongLong(),
            app::IMPORTO_MASSIMO.db());
        return;
    }
    // Nothing is written, and DARE and AVERE show no total that could not be stored.
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(id_scrittura || '/' || dare || '/' || avere || '/' || "
                                        "saldo) from mastro"))
                 .toString(),
             prima);
    // Both the editor's boxes and the counter panel's boxes keep 0.
    for (const char *box : {"Text8", "Text9", "Text20", "Text21"})
        QCOMPARE(casella(m, box)->text(), QStringLiteral("0"));
}

void TestLedger::modifica_riseleziona_per_id_esatto()
{
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    // Entry 1 stands before entry 12 in the card: a search by the key's digits would find it.
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-01"), 10, 0, 1);
    // Key 12 sits between keys 1 and 20 by date.
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-05"), 20, 0, 12);
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-09"), 30, 0, 20);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    // The card row is found by its exact key, 12.
    QVERIFY(clicca(lista(m, "List1"), 12));
    // Choosing an entry shows 0 in DARE until the amounts are worked out again.
    QCOMPARE(casella(m, "Text8")->text(), QStringLiteral("0"));
    casella(m, "Text5")->setText(QStringLiteral("50"));
    casella(m, "Text6")->setText(QStringLiteral("0"));
    // Modifica works out 50 + 0 = 50 and stores it as DARE, 500000, without a separate Calcola.
    QVERIFY(premi(m, "Command1"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(m->scrittura_selezionata(), qint64(12));
    QCOMPARE(id_riga_corrente(lista(m, "List1")), qint64(12));
    QCOMPARE(amb->valore(QStringLiteral("select dare from mastro where id_scrittura = 12")).toLongLong(),
             qint64(500000));
    // Cash code 0 puts the amount in entrata. A change writes fuori_cassa as 0, not NULL.
    QCOMPARE(amb->valore(QStringLiteral("select entrata from mastro where id_scrittura = 12")).toLongLong(),
             qint64(500000));
    QCOMPARE(amb->valore(QStringLiteral("select fuori_cassa from mastro where id_scrittura = 12")).toLongLong(),
             qint64(0));
    // The balances after the change are 10, 10 + 50 = 60 and 60 + 30 = 90.
    QCOMPARE(saldi_archivio(cliente), (QList<qint64>{10, 60, 90}));
}

void TestLedger::altro_conto_libera_la_scrittura()
{
    const qint64 rossi = conto(QStringLiteral("Rossi"), 1);
    const qint64 verdi = conto(QStringLiteral("Verdi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    const qint64 id = scrittura(*amb, rossi, tipo, QStringLiteral("2015-01-01"), 10, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), rossi));
    QCOMPARE(m->scrittura_selezionata(), id);
    QVERIFY(clicca(lista(m, "List2"), verdi));
    // Choosing another account drops the chosen entry.
    QCOMPARE(m->scrittura_selezionata(), qint64(0));
    // Both Modifica and Elimina then ask for an entry, and Rossi's entry keeps its account.
    for (const char *pulsante : {"Command1", "Command5"}) {
        amb->messaggi.svuota();
        QVERIFY(premi(m, pulsante));
        QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Selezionare una scrittura")));
    }
    QCOMPARE(amb->valore(QStringLiteral("select cliente from mastro where id_scrittura = ?"), {id}).toLongLong(),
             rossi);
}

void TestLedger::scrittura_automatica_intoccabile()
{
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    const qint64 id = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-01"), 10, 0);
    // A payment key marks the entry as written automatically.
    amb->sql(QStringLiteral("update mastro set id_pagamento = 7 where id_scrittura = ?"), {id});
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    casella(m, "Text5")->setText(QStringLiteral("99"));
    // Every question would be answered yes, yet each press shows only the refusal and nothing
    // changes.
    amb->messaggi.risposta_predefinita = true;
    for (const char *pulsante : {"Command1", "Command5"}) {
        amb->messaggi.svuota();
        QVERIFY(premi(m, pulsante));
        QCOMPARE(amb->messaggi.testi(),
                 QStringList{"Impossibile modificare questa scrittura poichè è stata inserita automaticamente"});
    }
    // DARE is still the 10 euros written by the fixture, not the 99 typed.
    QCOMPARE(amb->valore(QStringLiteral("select dare from mastro where id_scrittura = ?"), {id}).toLongLong(),
             qint64(100000));
}

void TestLedger::elimina_chiede_prima()
{
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-01"), 10, 0);
    const qint64 b = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-02"), 0, 4);
    const qint64 c = scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-03"), 5, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    QVERIFY(clicca(lista(m, "List1"), b));

    // The queued answer is no. One yes/no question is shown and all three entries stay.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(m, "Command5"));
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.mostrati[0].si_no);
    QCOMPARE(amb->messaggi.mostrati[0].testo, QStringLiteral("Sei sicuro di voler eliminare la scrittura"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro")).toInt(), 3);

    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(m, "Command5"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Scrittura eliminata"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro where id_scrittura = ?"), {b}).toInt(), 0);
    // With b gone the balances are 10 and 10 + 5 = 15, and the latest entry, c, is selected.
    QCOMPARE(saldi_archivio(cliente), (QList<qint64>{10, 15}));
    QCOMPARE(m->scrittura_selezionata(), c);
}

void TestLedger::ricerche_conti()
{
    // Keys are fixed. 1 and 10 to 13 are customers, and 14 to 16 are of other kinds.
    conto(QStringLiteral("Conto generico"), 4, 14);
    conto(QStringLiteral("Erario"), 5, 15);
    conto(QStringLiteral("Fornitore servizi"), 6, 16);
    for (int i = 10; i <= 13; ++i)
        conto(QStringLiteral("Alfa %1").arg(i), 1, i);
    conto(QStringLiteral("Zeta"), 1, 1);
    auto *m = apri_mastro();
    auto *conti = lista(m, "List2");

    casella(m, "Text24")->setText(QStringLiteral("1"));
    // Typing 1 picks key 1 exactly, although 10 to 13 also begin with 1.
    QCOMPARE(m->utente_selezionato(), qint64(1));
    // The typed id stays, so a longer id can be typed on.
    casella(m, "Text24")->setText(QStringLiteral("12"));
    QCOMPARE(m->utente_selezionato(), qint64(12));
    // The name search ignores case and picks Erario, key 15.
    casella(m, "Text2")->setText(QStringLiteral("eRaR"));
    QCOMPARE(m->utente_selezionato(), qint64(15));
    // An account row holds a letter, the key and the name in capitals at fixed widths.
    QVERIFY(righe(conti).at(conti->currentRow()).startsWith(QStringLiteral("E 15        ERARIO")));

    // Command18 leaves only the accounts of kinds 5 and 6. Command13 shows all eight again.
    QVERIFY(premi(m, "Command18"));
    QCOMPARE(id_righe(conti), (QList<qint64>{15, 16}));
    QVERIFY(righe(conti).at(1).startsWith(QStringLiteral("F 16")));
    QVERIFY(premi(m, "Command13"));
    QCOMPARE(conti->count(), 8);
    // The account label carries the tax code that conto gives every account.
    QVERIFY(controllo<QLabel>(m, "Label1")->text().contains(QStringLiteral("P.I.01234567890  C.F. RSSMRA80A01F205X")));
}

void TestLedger::stampa_mastrino()
{
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    // 100 in DARE on 10/01, 30 in AVERE on 20/01, and 5 in DARE on 20/02.
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-10"), 100, 0);
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-01-20"), 0, 30);
    scrittura(*amb, cliente, tipo, QStringLiteral("2015-02-20"), 5, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    casella(m, "Text11")->setText(QStringLiteral("15/01/2015"));
    casella(m, "Text12")->setText(QStringLiteral("28/02/2015"));
    QVERIFY(premi(m, "Command6"));
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &a = anteprime_registrate().last();
    // The bounds 15/01 to 28/02 keep the last two entries, and the print's balance starts again
    // from -30.
    QCOMPARE(a.titolo, QStringLiteral(" Dal 15/01/2015 al 28/02/2015"));
    // The taxable column shows DARE plus AVERE as the fixture writes it, here 30,00.
    QVERIFY2(a.testo.contains(
                 QStringLiteral("20/01/2015 | Movimento | prova | 30,00 | 0,00 | 0,00 | 0,00 | 30,00 | -30,00")),
             qPrintable(a.testo));
    QVERIFY2(a.testo.contains(QStringLiteral("| 5,00 | 0,00 | -25,00")), qPrintable(a.testo));
    // The closing balance is -30 + 5 = -25.
    QVERIFY2(a.testo.contains(QStringLiteral("Saldo finale | -25,00")), qPrintable(a.testo));
    QVERIFY(a.testo.contains(QStringLiteral("ROSSI")) || a.testo.contains(QStringLiteral("Rossi")));

    // No account chosen and no bounds: an empty title and no rows.
    casella(m, "Text11")->clear();
    // Clearing the bounds before printing with account 0.
    casella(m, "Text12")->clear();
    m->Stampa(0);
    QCOMPARE(anteprime_registrate().last().titolo, QString());
    QVERIFY(!anteprime_registrate().last().testo.contains(QStringLiteral("Movimento")));
}

// The card's print adds the stored ten-thousandths, in its totals and in its balances: added as
// floating values, 100.000.000.000,0049 had 16 digits and read as ...,005 at 15, shown ...,01.
void TestLedger::stampa_mastrino_esatta_data()
{
    QTest::addColumn<int>("volte_dare"); // entries of `dare` (ten-thousandths), then of `avere`,
    QTest::addColumn<qint64>("dare");    // then one of `ultimo` in debit
    QTest::addColumn<int>("volte_avere");
    QTest::addColumn<qint64>("avere");
    QTest::addColumn<qint64>("ultimo");
    QTest::addColumn<QString>("totale_dare");
    QTest::addColumn<QString>("totale_avere");
    QTest::addColumn<QString>("saldo"); // the last row's balance and the closing one
    // 1000 times 0,1 and 1000 times 0,2 give exactly 100 and 200, with balance -100.
    QTest::newRow("0,1 e 0,2 mille volte") << 1000 << qint64(1000) << 1000 << qint64(2000) << qint64(0) << "100,00"
                                           << "200,00"
                                           << "-100,00";
    QTest::newRow("cento miliardi e 49 decimillesimi")
        << 100 << qint64(9999999999900) << 0 << qint64(0) << qint64(10049) << "100000000000,00"
        << "0,00"
        << "100000000000,00";
    // 0,0049 on top rounds away, giving 99999999999,00.
    QTest::newRow("quarto decimale oltre le quindici cifre")
        << 100 << qint64(9999999999900) << 0 << qint64(0) << qint64(49) << "99999999999,00"
        << "0,00"
        << "99999999999,00";
    // AVERE cancels DARE. The balance left is 0,0049, shown as 0,00.
    QTest::newRow("avere che annulla il dare")
        << 100 << qint64(9999999999900) << 100 << qint64(9999999999900) << qint64(49) << "99999999999,00"
        << "99999999999,00"
        << "0,00";
}

void TestLedger::stampa_mastrino_esatta()
{
    QFETCH(int, volte_dare);
    QFETCH(qint64, dare);
    QFETCH(int, volte_avere);
    QFETCH(qint64, avere);
    QFETCH(qint64, ultimo);
    QFETCH(QString, totale_dare);
    QFETCH(QString, totale_avere);
    QFETCH(QString, saldo);
    const qint64 cliente = conto(QStringLiteral("Rossi"), 1);
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 1, 0);
    // One statement inserts `volte` identical rows, with n counting from 1 to volte. Nothing is
    // inserted when volte is 0.
    const auto scritture = [&](int volte, const QString &data, qint64 d, qint64 a) {
        if (volte > 0)
            amb->sql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?)"
                                    " insert into mastro (cliente, tipologia_operazione, data_scrittura,"
                                    " descrizione_scrittura, imponibile_scrittura, iva_scrittura, spese_pagamento,"
                                    " dare, avere) select ?, ?, ?, 'prova', 0, 0, 0, ?, ? from n"),
                     {volte, cliente, tipo, data, d, a});
    };
    scritture(volte_dare, QStringLiteral("2015-01-10"), dare, 0);
    scritture(volte_avere, QStringLiteral("2015-01-20"), 0, avere);
    scritture(1, QStringLiteral("2015-02-01"), ultimo, 0);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), cliente));
    QVERIFY(premi(m, "Command6"));
    QCOMPARE(anteprime_registrate().size(), 1);
    const QStringList righe = anteprime_registrate().last().testo.split(QLatin1Char('\n'));
    // Returns the fields of the first line that begins with the given text, or an empty list. In
    // the totals line, fields 7 and 8 sit where the heading has Dare and Avere.
    const auto riga = [&righe](const QString &inizio) {
        for (const QString &r : righe)
            if (r.startsWith(inizio))
                return r.split(QStringLiteral(" | "));
        return QStringList();
    };
    // Id | Data | Tipologia | Descrizione | Imponibile | IVA | Spese | Dare | Avere | Saldo
    QCOMPARE(riga(QStringLiteral("Totale |")).mid(7, 2), (QStringList{totale_dare, totale_avere}));
    // The last entry's line is found by its key. The test takes that key as volte_dare +
    // volte_avere + 1, the number of rows written into a new table.
    QCOMPARE(riga(QString::number(volte_dare + volte_avere + 1) + QStringLiteral(" | 01/02/2015")).value(9), saldo);
    // The last row's balance and the closing balance must agree.
    QCOMPARE(riga(QStringLiteral("Saldo finale |")).value(1), saldo);
}

void TestLedger::partita_di_giro()
{
    const qint64 rossi = conto(QStringLiteral("Rossi"), 1);
    const qint64 banca = conto(QStringLiteral("Banca Popolare di Milano"), 3);
    // Two banks share the prefix, and Milano comes first in name order.
    conto(QStringLiteral("Banca Popolare di Roma"), 3);
    const qint64 fornitore = conto(QStringLiteral("Acme fornitore"), 2);
    const qint64 incasso = tipologia(*amb, QStringLiteral("Incasso"), 0, 1, 0);
    const qint64 versamento = tipologia(*amb, QStringLiteral("Versamento"), 0, 3, 3);
    auto *m = apri_mastro();
    QVERIFY(clicca(lista(m, "List2"), rossi));
    QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo1"), incasso));
    casella(m, "Text3")->setText(QStringLiteral("10/03/2015"));
    // The first ten characters, "banca popo", match both banks, case aside.
    controllo<QPlainTextEdit>(m, "Text4")->setPlainText(QStringLiteral("banca popolare versamento assegno"));
    casella(m, "Text5")->setText(QStringLiteral("100"));
    casella(m, "Text7")->setText(QStringLiteral("2,5"));

    QVERIFY(premi(m, "Command10"));
    // The first account in name order whose name begins with the description's first ten characters.
    QCOMPARE(m->utente_girato(), banca);
    // The counter panel copies the taxable 100 and the VAT 20.
    QCOMPARE(casella(m, "Text17")->text(), QStringLiteral("100"));
    QCOMPARE(casella(m, "Text18")->text(), QStringLiteral("20"));
    // Working out the counter-entry without its type asks for one.
    QVERIFY(premi(m, "Command11"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Selezionare una tipologia di operazione"));

    QVERIFY(seleziona_combo(controllo<QComboBox>(m, "Combo2"), versamento));
    QVERIFY(premi(m, "Command11"));
    // A bank on side 0 gets AVERE: 100 + 20 + 2,5 = 122,5, and DARE 0.
    QCOMPARE(casella(m, "Text20")->text(), QStringLiteral("0"));
    QCOMPARE(casella(m, "Text21")->text(), QStringLiteral("122,5"));
    // Rossi's card must not grow when the counter-entry is stored on the bank.
    const int righe_scheda = lista(m, "List1")->count();
    amb->messaggi.svuota();
    QVERIFY(premi(m, "Command9"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Scrittura Inserita nel conto dell'utente %1").arg(banca)});
    dati::Istruzione q = esegui(QStringLiteral("select dare, avere, fuori_cassa, entrata, saldo, tipologia_operazione "
                                               "from mastro where cliente = ?"),
                                {banca});
    QVERIFY2(q.riuscita(), qPrintable(q.errore()));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), qint64(0));
    QCOMPARE(q.value(1).toLongLong(), qint64(1225000));
    QCOMPARE(q.value(2).toLongLong(), qint64(1225000)); // the counter-entry's own type moves no cash
    QVERIFY(q.value(3).isNull());
    // This is the bank's first entry, so its balance is minus the AVERE.
    QCOMPARE(q.value(4).toLongLong(), qint64(-1225000));
    QCOMPARE(q.value(5).toLongLong(), versamento);
    QCOMPARE(lista(m, "List1")->count(), righe_scheda);

    // A supplier gets nothing on either side, so no counter-entry is stored on it.
    QVERIFY(clicca(lista(m, "List3"), fornitore));
    amb->messaggi.svuota();
    QVERIFY(premi(m, "Command9"));
    // The same refusal as an editor entry that falls on neither side.
    QCOMPARE(
        amb->messaggi.ultimo(),
        QStringLiteral("Uno tra il campo DARE e il campo AVERE deve essere numerico e gli importi maggiori di 0."));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro where cliente = ?"), {fornitore}).toInt(), 0);

    // "Vai al mastrino" shows the counter account's entries.
    QVERIFY(clicca(lista(m, "List3"), banca));
    // Command12 opens the zoom for the account chosen in List3.
    QVERIFY(premi(m, "Command12"));
    auto *zoom = qobject_cast<ledger::zoom_mastrino *>(finestra_aperta(QStringLiteral("zoom_mastrino")));
    QVERIFY(zoom);
    QCOMPARE(zoom->lista()->count(), 1);
}

// The keyboard's way through the entry editor: date, type, its button, then the description,
// which keeps Tab for itself; from the taxable amount on, the amounts, "Calcola" and the buttons,
// past the boxes the program fills.
void TestLedger::tab_nell_editore()
{
    auto *m = apri_mastro();
    // Entered with Shift+Tab from the next control: Tab in the description does not leave it.
    const auto percorso = [](QWidget *da, int passi) {
        QStringList nomi;
        if (!entra_con_tab(da, true))
            return nomi;
        for (int i = 0; i < passi; ++i) {
            QWidget *fuoco = QApplication::focusWidget();
            // An editable combo hands the focus to its line edit.
            const QWidget *nominato = qobject_cast<QComboBox *>(fuoco->parentWidget()) ? fuoco->parentWidget() : fuoco;
            // Records where the focus is, then presses Tab from that widget.
            nomi << nominato->objectName();
            QTest::keyClick(fuoco, Qt::Key_Tab);
        }
        return nomi;
    };
    // Text4 appears twice because Tab stays inside the description.
    QCOMPARE(percorso(casella(m, "Text3"), 5), (QStringList{"Text3", "Combo1", "Command8", "Text4", "Text4"}));
    // The amount boxes the program fills, such as Text8 and Text9, are passed over.
    QCOMPARE(percorso(casella(m, "Text5"), 9), (QStringList{"Text5", "Text6", "Text7", "Command4", "Command2",
                                                            "Command3", "Command1", "Command5", "Command19"}));
}

// ---- operation types ----

void TestLedger::tipologie_controllo_data()
{
    // How many of the five combos are chosen, in order; the name typed or not.
    QTest::addColumn<QString>("nome");
    QTest::addColumn<int>("scelti");
    QTest::addColumn<QString>("messaggio");
    // Each row types the name and chooses the first `scelti` combos, so the message names the
    // first combo left empty. With no name, all five are chosen and the name is what is missing.
    QTest::newRow("senza nome") << "" << 5 << "Inserire il nome per la tipologia.";
    QTest::newRow("lato") << "Tipo" << 0 << "Selezionare il tipo di operazione DARE o AVERE";
    QTest::newRow("destinatari") << "Tipo" << 1
                                 << "Selezionare se l'operazione è riferita ai Fornitori, Clienti, Entrambi.";
    QTest::newRow("cassa") << "Tipo" << 2 << "Selezionare se l'operazione movimenta la cassa e come.";
    QTest::newRow("prima nota") << "Tipo" << 3 << "Selezionare se l'operazione andrà in prima nota o no.";
    QTest::newRow("fuori cassa") << "Tipo" << 4
                                 << "Selezionare se l'operazione andrà ad aggiornare i totali fuori cassa";
}

void TestLedger::tipologie_controllo()
{
    QFETCH(QString, nome);
    QFETCH(int, scelti);
    QFETCH(QString, messaggio);
    const int prima = amb->valore(QStringLiteral("select count(*) from tipologie_operazioni")).toInt();
    auto *w = apri<ledger::tipologie_operazioni>(QStringLiteral("tipologie_operazioni"));
    casella(w, "Text1")->setText(nome);
    for (int i = 0; i < scelti; ++i) {
        auto *c = controllo<QComboBox>(w, qPrintable(QStringLiteral("Combo%1").arg(i + 1)));
        // setCurrentIndex alone does not emit activated, which only a user's choice sends. The
        // test emits it by hand so the window sees a choice.
        c->setCurrentIndex(0);
        emit c->activated(0);
    }
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati[0].testo, messaggio);
    QCOMPARE(amb->messaggi.mostrati[0].titolo, QStringLiteral("Daxnel Software"));
    // One critical message with that title, and no type added.
    QCOMPARE(amb->messaggi.mostrati[0].icona, piattaforma::Icona::Critica);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from tipologie_operazioni")).toInt(), prima);
}

void TestLedger::tipologie_inserisci_modifica()
{
    auto *w = apri<ledger::tipologie_operazioni>(QStringLiteral("tipologie_operazioni"));
    // Right after opening nothing is chosen.
    QVERIFY(premi(w, "Command1"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Selezionare una tipologia di operazione"));
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Selezionare una tipologia"));
    // The cash combo starts at "Non definita".
    QCOMPARE(controllo<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("Non definita"));

    amb->messaggi.svuota();
    casella(w, "Text1")->setText(QStringLiteral("Rimborso \"spese\" d'ufficio"));
    const int codici[] = {1, 4, 3, 0, 1}; // AVERE, customers and suppliers, no cash, SI, SI
    for (int i = 0; i < 5; ++i)
        QVERIFY(seleziona_combo(controllo<QComboBox>(w, qPrintable(QStringLiteral("Combo%1").arg(i + 1))), codici[i]));
    QVERIFY(premi(w, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    dati::Istruzione q =
        esegui(QStringLiteral("select id_tipologia_operazione, dare_avere, tipo_operazione, "
                              "movimento_cassa, in_prima_nota, da_sommare_fc from tipologie_operazioni "
                              "where nome_operazione = 'Rimborso \"spese\" d''ufficio'"));
    QVERIFY2(q.riuscita(), qPrintable(q.errore()));
    QVERIFY(q.next());
    // The new type's key, used below to find its row.
    const qint64 nuovo = q.value(0).toLongLong();
    QCOMPARE((QList<int>{q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt(),
                         q.value(5).toInt()}),
             (QList<int>{1, 4, 3, 0, 1}));
    q.finish();
    // The editor keeps what was typed: a second "Inserisci" adds a second type of that name.
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(
        amb->valore(QStringLiteral("select count(*) from tipologie_operazioni where nome_operazione like 'Rimborso%'"))
            .toInt(),
        2);
    auto *l = lista(w, "List1");
    // The row of the new type, found by its key.
    const QString riga = righe(l).at(int(id_righe(l).indexOf(nuovo)));
    // Fixed columns: the key padded to 5, the name in capitals to 45, the side text to 30, the
    // cash text to 20, then the recipients.
    QCOMPARE(riga, QStringLiteral("%1").arg(nuovo).leftJustified(5) +
                       QStringLiteral("RIMBORSO \"SPESE\" D'UFFICIO").leftJustified(45) +
                       QStringLiteral("AVERE MASTRINO CLIENTE").leftJustified(30) +
                       QStringLiteral("NESSUNO").leftJustified(20) + QStringLiteral("RIVOLTA A CLIENTI E FORNITORI"));

    // Type 120 stands before type 12 in the list and its key begins with 12: the change must
    // choose type 12 again, not 120.
    amb->sql(QStringLiteral("insert into tipologie_operazioni values (120, 'Aaa prima', 0, 1, 0, 0, 0)"));
    // Reloads so that type 120 appears in the list.
    w->carica_tipologie();
    // Type 12, named Giroconto, is already in the environment's data.
    QVERIFY(clicca(l, 12));
    QCOMPARE(controllo<QComboBox>(w, "Combo3")->currentText(), QStringLiteral("NESSUN MOVIMENTO"));
    QCOMPARE(casella(w, "Text1")->text(), QStringLiteral("Giroconto"));
    casella(w, "Text1")->setText(QStringLiteral("Giroconto interno"));
    QVERIFY(premi(w, "Command1"));
    // After Modifica, type 12 stays chosen and shows the new name, and type 120 keeps its own.
    QCOMPARE(w->tipologia_selezionata(), qint64(12));
    QCOMPARE(id_riga_corrente(l), qint64(12));
    QCOMPARE(casella(w, "Text1")->text(), QStringLiteral("Giroconto interno"));
    QCOMPARE(amb->valore(QStringLiteral("select nome_operazione from tipologie_operazioni where "
                                        "id_tipologia_operazione = 120"))
                 .toString(),
             QStringLiteral("Aaa prima"));
}

void TestLedger::tipologie_cancella()
{
    const qint64 tipo = tipologia(*amb, QStringLiteral("Da cancellare"), 0, 1, 0);
    // An entry uses the type, so the type cannot be deleted yet.
    const qint64 voce = scrittura(*amb, conto(QStringLiteral("Rossi"), 1), tipo, QStringLiteral("2015-01-01"), 1, 0);
    auto *w = apri<ledger::tipologie_operazioni>(QStringLiteral("tipologie_operazioni"));
    QVERIFY(clicca(lista(w, "List1"), tipo));
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(amb->messaggi.testi(), QStringList{"Non è possibile cancellare la tipologia perchè è legata ad alcune "
                                                "registrazioni, cancellare prima le registrazioni."});
    amb->sql(QStringLiteral("delete from mastro where id_scrittura = ?"), {voce});

    amb->messaggi.svuota();
    // The first answer is no and changes nothing. The second answer is yes.
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Sei sicuro di voler eliminare la tipologia %1?").arg(tipo)});
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Tipologia Operazione %1 eliminata").arg(tipo));
    QVERIFY(!id_righe(lista(w, "List1")).contains(tipo));
    // After the deletion nothing is chosen, shown as -1, while the name box keeps the old text.
    QCOMPARE(w->tipologia_selezionata(), qint64(-1));
    QCOMPARE(casella(w, "Text1")->text(), QStringLiteral("Da cancellare"));
}

// ---- cash book ----

void TestLedger::prima_nota_stampa()
{
    // The company name goes into the print's title.
    ragione_sociale_azienda = QStringLiteral("Ditta Prova srl");
    const qint64 rossi = conto(QStringLiteral("Rossi"), 1);
    // in_prima_nota 0 is admitted to the cash book and 1 is not: the combo lists Incasso but not
    // the other type.
    const qint64 incasso = tipologia(*amb, QStringLiteral("Incasso"), 0, 1, 0, 0);
    const qint64 fattura = tipologia(*amb, QStringLiteral("Fattura fuori prima nota"), 1, 1, 3, 1);
    scrittura(*amb, rossi, incasso, QStringLiteral("2015-02-28"), 11, 0);
    scrittura(*amb, rossi, incasso, QStringLiteral("2015-03-01"), 22, 0);
    scrittura(*amb, rossi, fattura, QStringLiteral("2015-03-02"), 0, 33);
    // Type 2 comes from the environment's data.
    scrittura(*amb, rossi, 2, QStringLiteral("2015-03-03"), 44, 0);
    // An entry whose account is missing from the register.
    scrittura(*amb, 9999, incasso, QStringLiteral("2015-03-04"), 55, 0);

    auto *w = apri<QWidget>(QStringLiteral("prima_nota"));
    auto *combo = controllo<QComboBox>(w, "Combo1");
    QCOMPARE(combo->itemText(0), QStringLiteral("Tutte le tipologie ammesse in prima nota "));
    QVERIFY(indice_combo(combo, incasso) > 0);
    QCOMPARE(indice_combo(combo, fattura), -1);

    casella(w, "Text1")->setText(QStringLiteral("01/03/2015"));
    // 31/02 cannot be read, so only the start bound applies, and the title shows just "Dal".
    casella(w, "Text2")->setText(QStringLiteral("31/02/2015"));
    QVERIFY(premi(w, "Command1"));
    const AnteprimaRegistrata &a = anteprime_registrate().last();
    QVERIFY(a.file.endsWith(QStringLiteral("/partita_doppia.rpt")));
    QCOMPARE(a.titolo, QStringLiteral("Stampa di Prima Nota \r\nDitta Prova srl\r\n Dal 01/03/2015"));
    QVERIFY2(a.testo.contains(QStringLiteral("01/03/2015 | Rossi | Incasso")), qPrintable(a.testo));
    QVERIFY(a.testo.contains(QStringLiteral("03/03/2015")));
    // 28/02 is before the start, the other type is not admitted, and 04/03 belongs to an account
    // missing from the register.
    QVERIFY(!a.testo.contains(QStringLiteral("28/02/2015")));
    QVERIFY(!a.testo.contains(QStringLiteral("Fattura fuori prima nota")));
    QVERIFY(!a.testo.contains(QStringLiteral("04/03/2015")));

    // One type only.
    QVERIFY(seleziona_combo(combo, incasso));
    casella(w, "Text1")->clear();
    QVERIFY(premi(w, "Command1"));
    const QString &t = anteprime_registrate().last().testo;
    QVERIFY(t.contains(QStringLiteral("28/02/2015")) && t.contains(QStringLiteral("01/03/2015")));
    QVERIFY(!t.contains(QStringLiteral("03/03/2015")));
    QCOMPARE(anteprime_registrate().last().titolo, QStringLiteral("Stampa di Prima Nota \r\nDitta Prova srl\r\n"));
}

// ---- costs and revenues ----

void TestLedger::costi_e_ricavi()
{
    // Makes a supplier with a category. In the results below, categories 1 to 3 appear as costs
    // and 4 as revenues, and an account with no category is left out.
    auto conto_categoria = [this](const QString &nome, int categoria) {
        const qint64 id = conto(nome, 2);
        amb->sql(QStringLiteral("update clienti set categoria = ? where id_cliente = ?"), {categoria, id});
        return id;
    };
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 4, 3);
    const qint64 acquisti = conto_categoria(QStringLiteral("Acquisti"), 1);
    const qint64 consulenze_a = conto_categoria(QStringLiteral("Consulenze"), 2);
    const qint64 consulenze_b = conto_categoria(QStringLiteral("Consulenze"), 3);
    const qint64 vendite = conto_categoria(QStringLiteral("Vendite"), 4);
    const qint64 senza = conto(QStringLiteral("Senza categoria"), 2);
    scrittura(*amb, acquisti, tipo, QStringLiteral("2015-02-10"), 100, 0);
    scrittura(*amb, acquisti, tipo, QStringLiteral("2015-05-10"), 200.5, 0);
    scrittura(*amb, acquisti, tipo, QStringLiteral("2015-05-20"), 0, 50);
    // A sum with six digits before the comma and four after: its shown text is cut to ten
    // characters, the totals keep every digit.
    scrittura(*amb, consulenze_a, tipo, QStringLiteral("2015-01-20"), 123456.7891, 0);
    // Two accounts named Consulenze in different categories make one row: 123456,7891 + 10 =
    // 123466,7891, cut to 123466,789.
    scrittura(*amb, consulenze_b, tipo, QStringLiteral("2015-01-21"), 10, 0);
    scrittura(*amb, vendite, tipo, QStringLiteral("2015-05-15"), 0, 1000);
    scrittura(*amb, vendite, tipo, QStringLiteral("2015-06-01"), 100, 0);
    scrittura(*amb, senza, tipo, QStringLiteral("2015-05-01"), 7, 0);

    auto *w = apri<ledger::profitti_perdite>(QStringLiteral("profitti_perdite"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // Each row is the name padded to 30, a space, DARE padded to 10, a space, then AVERE.
    QCOMPARE(righe(lista(w, "List1")),
             (QStringList{QStringLiteral("Acquisti").leftJustified(30) + QStringLiteral(" 300,5      50"),
                          QStringLiteral("Consulenze").leftJustified(30) + QStringLiteral(" 123466,789 0")}));
    QCOMPARE(righe(lista(w, "List2")),
             QStringList{QStringLiteral("Vendite").leftJustified(30) + QStringLiteral(" 100        1000")});
    auto valori = [&](std::initializer_list<const char *> nomi) {
        QStringList v;
        for (const char *n : nomi)
            v << casella(w, n)->text();
        return v;
    };
    // Costs: DARE 300,5 + 123466,7891 = 123767,2891, AVERE 50, net 123717,2891.
    QCOMPARE(valori({"Text5", "Text6", "Text7"}), (QStringList{"123767,2891", "50", "123717,2891"}));
    // Revenues: DARE 100 and AVERE 1000, net 900. The result is 900 - 123717,2891 = -122817,2891.
    QCOMPARE(valori({"Text3", "Text4", "Text8", "Text9"}), (QStringList{"100", "1000", "900", "-122817,2891"}));

    // "Imposta" fills the period of the quarter; the lists change at "Aggiorna".
    controllo<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("2"));
    controllo<QComboBox>(w, "Combo2")->setEditText(QStringLiteral("2015"));
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(valori({"Text1", "Text2"}), (QStringList{"01/04/2015", "30/06/2015"}));
    // Imposta fills only the dates, so the list still has its two rows.
    QCOMPARE(lista(w, "List1")->count(), 2);
    QVERIFY(premi(w, "Command1"));
    QCOMPARE(righe(lista(w, "List1")),
             QStringList{QStringLiteral("Acquisti").leftJustified(30) + QStringLiteral(" 200,5      50")});
    // Second quarter: costs 200,5 - 50 = 150,5, revenues 1000 - 100 = 900, result 749,5.
    QCOMPARE(valori({"Text7", "Text8", "Text9"}), (QStringList{"150,5", "900", "749,5"}));

    // A period with no revenues.
    casella(w, "Text1")->setText(QStringLiteral("01/01/2015"));
    casella(w, "Text2")->setText(QStringLiteral("31/01/2015"));
    QVERIFY(premi(w, "Command1"));
    QCOMPARE(lista(w, "List2")->count(), 0);
    // January has only Consulenze, so the result is 0 - 123466,7891.
    QCOMPARE(valori({"Text3", "Text4", "Text8", "Text9"}), (QStringList{"0", "0", "0", "-123466,7891"}));

    // The second form: caption "Form2", no "Esci", the same sums.
    auto *s = apri<ledger::stato_patrimoniale>(QStringLiteral("stato_patrimoniale"));
    // Opens the second form, which shows the same sums.
    QCOMPARE(s->windowTitle(), QStringLiteral("Form2"));
    QVERIFY(!s->findChild<QWidget *>(QStringLiteral("Command4")));
    QCOMPARE(casella(s, "Text7")->text(), QStringLiteral("123717,2891"));
}

void TestLedger::fatturato_per_contropartita()
{
    const qint64 acquisti = conto(QStringLiteral("Acquisti"), 2);
    const qint64 vendite = conto(QStringLiteral("Vendite"), 1);
    // Quantity 2 at 50 with discount 10 comes to 90, so the discount is a percentage.
    documento(*amb, false, 7, acquisti, 2, 50, 10); // invoice received: 90
    documento(*amb, false, 9, acquisti, 1, 1000);   // order to a supplier: not a cost
    documento(*amb, true, 1, vendite, 3, 100);      // invoice: 300
    documento(*amb, true, 5, vendite, 1, 500);      // customer's order: not a revenue
    documento(*amb, true, 2, vendite, 1, 700);      // delivery note: not a revenue
    auto *w = apri<ledger::profitti_perdite>(QStringLiteral("profitti_perdite"));
    // Command2 sums document lines by counter account. Orders and delivery notes are left out, and
    // these rows are not padded.
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(righe(lista(w, "List1")), QStringList{"Acquisti 90"});
    QCOMPARE(righe(lista(w, "List2")), QStringList{"Vendite 300"});
}

// ---- jobs ----

void TestLedger::commesse_prospetto_e_ricerca()
{
    auto conto_codice = [this](const QString &nome, const QString &codice) {
        // Accounts of kind 4 with an account code. Codes 70x show as costs, 80x as revenues, and
        // 601 in neither list.
        const qint64 id = conto(nome, 4);
        amb->sql(QStringLiteral("update clienti set id_conto = ? where id_cliente = ?"), {codice, id});
        return id;
    };
    const qint64 materiali = conto_codice(QStringLiteral("Materiali"), QStringLiteral("701"));
    const qint64 manodopera = conto_codice(QStringLiteral("Manodopera"), QStringLiteral("702"));
    const qint64 lavori = conto_codice(QStringLiteral("Ricavi lavori"), QStringLiteral("801"));
    const qint64 altro = conto_codice(QStringLiteral("Altro"), QStringLiteral("601"));
    const qint64 rossi = conto(QStringLiteral("Edil Rossi"), 1);
    // Beta is stored with town 0.
    const qint64 beta =
        amb->sql(QStringLiteral("insert into clienti (ragione_sociale, tipo_cf, citta) values ('Beta', 1, 0)"));
    const qint64 a = amb->sql(QStringLiteral("insert into commesse (cliente, nome, data_inizio, stato) "
                                             "values (?, 'Capannone', '2015-02-01', 2)"),
                              {rossi});
    const qint64 b =
        amb->sql(QStringLiteral("insert into commesse (cliente, nome, stato) values (?, 'Villetta', 1)"), {beta});
    const qint64 tipo = tipologia(*amb, QStringLiteral("Movimento"), 0, 4, 3);
    auto voce = [&](qint64 conto_voce, double dare, double avere, qint64 commessa) {
        const qint64 id = scrittura(*amb, conto_voce, tipo, QStringLiteral("2015-03-01"), dare, avere);
        amb->sql(QStringLiteral("update mastro set commessa = ? where id_scrittura = ?"), {commessa, id});
    };
    voce(materiali, 300, 0, a);
    voce(manodopera, 200, 0, a);
    voce(manodopera, 0, 20, a);
    voce(lavori, 0, 1000, a);
    voce(altro, 50, 0, a);
    // Job b's 999 never enters job a's sums.
    voce(materiali, 999, 0, b);

    auto *w = apri<ledger::Commesse>(QStringLiteral("Commesse"));
    auto *l = lista(w, "List1");
    QCOMPARE(id_righe(l), (QList<qint64>{b, a}));
    QCOMPARE(righe(l).at(1), QStringLiteral("EDIL ROSSI").leftJustified(41) +
                                 QStringLiteral("CAPANNONE").leftJustified(41) + QStringLiteral("IN CORSO"));
    // Before a job is chosen the cost list is empty and the last box reads 0.
    QCOMPARE(lista(w, "List3")->count(), 0);
    QCOMPARE(casella(w, "Text11")->text(), QStringLiteral("0"));

    QVERIFY(clicca(l, a));
    // Rows are in name order, Manodopera before Materiali. Costs go to List3 and revenues to
    // List2.
    QCOMPARE(righe(lista(w, "List3")),
             (QStringList{QStringLiteral("Manodopera").leftJustified(30) + QStringLiteral(" 200        20"),
                          QStringLiteral("Materiali").leftJustified(30) + QStringLiteral(" 300        0")}));
    QCOMPARE(righe(lista(w, "List2")),
             QStringList{QStringLiteral("Ricavi lavori").leftJustified(30) + QStringLiteral(" 0          1000")});
    QStringList totali;
    for (const char *n : {"Text7", "Text8", "Text9", "Text10", "Text11"})
        totali << casella(w, n)->text();
    // For job a: costs DARE 300 + 200 = 500 and AVERE 20, and revenues AVERE 1000. The last box
    // reads 520.
    QCOMPARE(totali, (QStringList{"500", "20", "0", "1000", "520"}));
    QCOMPARE(casella(w, "Text3")->text(), QStringLiteral("01/02/2015"));
    QCOMPARE(controllo<QComboBox>(w, "Combo2")->currentText(), QStringLiteral("In corso"));

    // A customer without a town is missing from the combo, but its job still shows its name.
    QCOMPARE(indice_combo(controllo<QComboBox>(w, "Combo1"), beta), -1);
    QVERIFY(indice_combo(controllo<QComboBox>(w, "Combo1"), rossi) >= 0);
    QVERIFY(clicca(l, b));
    QCOMPARE(controllo<QComboBox>(w, "Combo1")->currentText(), QStringLiteral("Beta"));

    // The search matches the start of the customer name, ignoring case.
    casella(w, "Text1")->setText(QStringLiteral("eDiL"));
    QCOMPARE(id_righe(l), QList<qint64>{a});
    // A word in the middle of the name matches nothing, and % is taken as a plain character.
    casella(w, "Text1")->setText(QStringLiteral("rossi"));
    QCOMPARE(l->count(), 0);
    casella(w, "Text1")->setText(QStringLiteral("%"));
    QCOMPARE(l->count(), 0);
    casella(w, "Text1")->clear();
    // Clearing the search shows both jobs again.
    QCOMPARE(l->count(), 2);
}

void TestLedger::commesse_inserisci_modifica()
{
    const qint64 rossi = conto(QStringLiteral("Edil Rossi"), 1);
    auto *w = apri<ledger::Commesse>(QStringLiteral("Commesse"));
    auto *clienti = controllo<QComboBox>(w, "Combo1");
    auto *stati = controllo<QComboBox>(w, "Combo2");

    // "Modifica " with no job chosen says so.
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Selezionare una commessa."));

    struct Passo
    {
        std::function<void()> prepara;
        const char *messaggio;
    };
    // Each step adds one field before Inserisci, so each press names the next missing field.
    const Passo passi[] = {
        {[] {}, "Selezionare un cliente."},
        {[&] { QVERIFY(seleziona_combo(clienti, rossi)); }, "Inserire il nome della commessa."},
        {[&] { casella(w, "Text2")->setText(QStringLiteral("Capannone")); }, "Inserire il lo stato della commessa."},
    };
    for (const Passo &p : passi) {
        amb->messaggi.svuota();
        p.prepara();
        QVERIFY(premi(w, "Command3"));
        QCOMPARE(amb->messaggi.testi(), QStringList{QString::fromUtf8(p.messaggio)});
        QCOMPARE(amb->messaggi.mostrati[0].titolo, QStringLiteral("Brivao 2005"));
    }
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from commesse")).toInt(), 0);

    QVERIFY(seleziona_combo(stati, 1));
    // An impossible start date is stored as NULL, and the end date as ISO text.
    casella(w, "Text3")->setText(QStringLiteral("31/02/2015"));
    casella(w, "Text4")->setText(QStringLiteral("30/06/2015"));
    controllo<QPlainTextEdit>(w, "Text12")->setPlainText(QStringLiteral("Lavori di via Po"));
    amb->messaggi.svuota();
    QVERIFY(premi(w, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    dati::Istruzione q =
        esegui(QStringLiteral("select id_commessa, cliente, nome, data_inizio, data_fine, stato, note from commesse"));
    QVERIFY2(q.riuscita(), qPrintable(q.errore()));
    QVERIFY(q.next());
    const qint64 id = q.value(0).toLongLong();
    QCOMPARE(q.value(1).toLongLong(), rossi);
    QCOMPARE(q.value(2).toString(), QStringLiteral("Capannone"));
    QVERIFY(q.value(3).isNull());
    QCOMPARE(q.value(4).toString(), QStringLiteral("2015-06-30"));
    QCOMPARE(q.value(5).toInt(), 1);
    QCOMPARE(q.value(6).toString(), QStringLiteral("Lavori di via Po"));
    q.finish();
    QCOMPARE(id_righe(lista(w, "List1")), QList<qint64>{id});

    // After "Nuova" the chosen job is still the one "Modifica " changes; a date box without a
    // valid date keeps the stored date.
    QVERIFY(clicca(lista(w, "List1"), id));
    // Command7 is Nuova.
    QVERIFY(premi(w, "Command7"));
    QCOMPARE(w->commessa_scelta(), id);
    QVERIFY(seleziona_combo(clienti, rossi));
    QVERIFY(seleziona_combo(stati, 4));
    casella(w, "Text2")->setText(QStringLiteral("Capannone nord"));
    // An unreadable end date keeps the stored 2015-06-30.
    casella(w, "Text4")->setText(QStringLiteral("non so"));
    QVERIFY(premi(w, "Command2"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select nome || '/' || data_fine || '/' || stato from commesse")).toString(),
             QStringLiteral("Capannone nord/2015-06-30/4"));
}

void TestLedger::commesse_senza_finestra_data()
{
    QTest::addColumn<QString>("operazione"); // "modifica" of the stored job (9: one that is not there)
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("inizio");
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // name:start:end
    const QString prima = QStringLiteral("Capannone:2015-01-10:");
    // The expected rows read name:start:end, empty where there is no date, with the stored job
    // first.
    QTest::newRow("nuova, una data sola")
        << "inserisci" << qint64(1) << "1/3/15" << false << "" << prima + " Tetto:2015-03-01:2015-06-30";
    // An impossible start date on a new job stores no date.
    QTest::newRow("nuova, data impossibile: nessuna")
        << "inserisci" << qint64(1) << "31/02/2015" << false << "" << prima + " Tetto::2015-06-30";
    QTest::newRow("cambiata") << "modifica" << qint64(1) << "1/3/15" << false << ""
                              << "Tetto:2015-03-01:2015-06-30";
    // An empty start date on a change keeps the stored one.
    QTest::newRow("cambiata senza data: resta quella salvata") << "modifica" << qint64(1) << "" << false << ""
                                                               << "Tetto:2015-01-10:2015-06-30";
    // Key 9 has no job, so the change is refused and the table is unchanged.
    QTest::newRow("che non c'è") << "modifica" << qint64(9) << "" << false << "Selezionare una commessa." << prima;
    // With the file held by another copy, the insert is refused with the shared message and
    // nothing is added.
    QTest::newRow("archivio occupato") << "inserisci" << qint64(1) << "" << true << messaggio_archivio_occupato()
                                       << prima;
}

void TestLedger::commesse_senza_finestra()
{
    QFETCH(QString, operazione);
    QFETCH(qint64, id);
    QFETCH(QString, inizio);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    const qint64 cliente = conto(QStringLiteral("Edil Rossi"), 1);
    const qint64 stored = amb->sql(QStringLiteral("insert into commesse (cliente, nome, data_inizio, stato)"
                                                  " values (?, 'Capannone', '2015-01-10', 1)"),
                                   {cliente});
    // 1 in the data stands for the job just stored, whose key the table chose.
    if (id == 1)
        id = stored;
    // An empty or impossible `inizio` reads as an invalid date.
    const ledger::Commessa c{cliente, QStringLiteral("Tetto"), leggi_data(inizio), QDate(2015, 6, 30),
                             2,       QStringLiteral("note")};
    // esito_scrittura runs the operation named in the data, with the file held when `occupato` is
    // set, and its error text is compared.
    QCOMPARE(esito_scrittura(
                 *amb, occupato, operazione,
                 {[&] { return ledger::inserisci_commessa(c); }, [&] { return ledger::modifica_commessa(id, c); }, {}}),
             errore);
    QCOMPARE(righe_tabella(QStringLiteral("commesse"),
                           QStringLiteral("nome, ifnull(data_inizio, ''), ifnull(data_fine, '')")),
             righe);
}

// ---- another copy holding the file ----------------------------------------------------------

void TestLedger::scrittura_rifiutata_data()
{
    // The columns shared with the other windows' copies of this check.
    colonne_scrittura_rifiutata();
    QTest::newRow("scrittura inserita")
        << "Mastro"
        << QStringLiteral("insert into clienti (ragione_sociale, tipo_cf, citta) values ('CONTO', 1, %1)").arg(MILANO)
        << "List2" << QStringList{"Combo1#T", "Text3=01/02/2015", "Text4=x", "Text5=10"} << "Command3"
        << "mastro";
    QTest::newRow("tipologia eliminata")
        << "tipologie_operazioni"
        << "insert into tipologie_operazioni (nome_operazione, dare_avere, tipo_operazione, movimento_cassa,"
           " in_prima_nota, da_sommare_fc) values ('VECCHIA', 0, 1, 0, 0, 0)"
        << "List1" << QStringList{} << "Command2"
        << "tipologie_operazioni";
    QTest::newRow("tipologia modificata")
        << "tipologie_operazioni"
        << "insert into tipologie_operazioni (nome_operazione, dare_avere, tipo_operazione, movimento_cassa,"
           " in_prima_nota, da_sommare_fc) values ('VECCHIA', 0, 1, 0, 0, 0)"
        << "List1" << QStringList{"Text1=NUOVA"} << "Command1"
        << "tipologie_operazioni";
}

void TestLedger::scrittura_rifiutata()
{
    // The type made here is passed to scrittura_rifiutata_corrente for the shared check.
    verifica_scrittura_rifiutata(*amb,
                                 scrittura_rifiutata_corrente(tipologia(*amb, QStringLiteral("Per tutti"), 0, 4, 3)));
}

// QTEST_MAIN builds the application and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLedger)
#include "test_ledger.moc"
