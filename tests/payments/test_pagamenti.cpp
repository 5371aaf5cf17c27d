// Payments collected and made: the payment state, the settlement lists and their filters,
// entering and deleting payments, the receipt and reprint, the bank-transfer text.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "payments/Pagamenti_entrata.h"
#include "payments/Pagamenti_uscita.h"
#include "payments/bonifico.h"
#include "payments/modello_partite.h"
#include "payments/partite.h"
#include "payments/registrazione_pagamenti.h"
#include "payments/stato_pagamento.h"
#include "reports/report.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"
#include "tests/support/posti.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollBar>
#include <QtTest>

using namespace payments;

namespace {

// Document types of the shipped rows: 1 invoice (class 1), 2 delivery note (class 0),
// 4 credit note (class 1, sign -1), 5 customer order (class 2), 7 purchase invoice (class 1).
constexpr int FATTURA = 1;
// Only these four type constants are named; the credit-note type from the comment above has none,
// and the tests build credit notes as invoices with a negative total instead.
constexpr int DDT = 2;
constexpr int ORDINE = 5;
constexpr int FATTURA_ACQUISTO = 7;

// Creates a party through the shared test builder and returns its id. The tests give customers
// tipo_cf 1 and suppliers 2. citta defaults to 1, and the tests pass 999999 for a party whose town
// counts as invalid: it is left out of the supplier filter and the transfer. Every party gets the
// same bank code, which the transfer test expects back in the beneficiary block.
qint64 parte(const QString &nome, int tipo_cf, qint64 citta = 1)
{
    prova::Cliente c;
    c.ragione_sociale = nome;
    c.tipo_cf = tipo_cf;
    c.citta = citta;
    c.abi_cab_cc = QStringLiteral("IT60X0542811101000000123456");
    return prova::cliente(c);
}

// A null text gives a null QVariant, so a document can be stored with no total at all (the "totale
// mancante" row). Any other text is parsed with Currency::daTesto and stored in the form db()
// returns. The parsed optional is dereferenced directly, so callers pass only text that parses.
QVariant soldi(const QString &importo)
{
    if (importo.isNull())
        return QVariant();
    return Currency::daTesto(importo)->db();
}

// Default document row: an invoice with total 1220 and a due date a month after its date. Each
// test overrides only what it varies, and when one instance is reused, fields set for an earlier
// document carry over.
struct Documento
{
    qint64 cliente = 0;
    int tipo = FATTURA;
    qint64 numero = 1;
    QString data = QStringLiteral("2015-01-10");
    QString totale = QStringLiteral("1220");
    QString scadenza = QStringLiteral("2015-02-10");
    QString nome_dest; // the party's name stored on the document; empty: the party's current name
};

// Inserts one document into the table of direction d and returns what AmbienteTest::sql returns;
// every test then uses that value as the row's id_numero. The payment method is fixed to 'RIMESSA
// DIRETTA', which the closed list later shows.
qint64 documento(AmbienteTest &a, Verso d, const Documento &doc)
{
    // Function-local static: the counter keeps rising across every call in the program run. The
    // id_fattura keys K1, K2, … therefore never repeat, even though each test creates a new
    // environment.
    static int chiave = 0;
    // With no name given, the party's current name is copied onto the document. A name given
    // explicitly lets a test make the stored name differ from the party's later one.
    const QString nome =
        doc.nome_dest.isEmpty()
            ? a.valore(QStringLiteral("select ragione_sociale from clienti where id_cliente = ?"), {doc.cliente})
                  .toString()
            : doc.nome_dest;
    return a.sql(QStringLiteral("insert into %1 (id_fattura, numero, data, tipologia_fattura, cliente, totale_fattura,"
                                " scadenza_fattura, ragione_sociale_dest, modalita_pagamento)"
                                " values (?, ?, ?, ?, ?, ?, ?, ?, 'RIMESSA DIRETTA')")
                     .arg(tabella_documenti(d)),
                 {QStringLiteral("K%1").arg(++chiave), doc.numero, doc.data, doc.tipo, doc.cliente, soldi(doc.totale),
                  doc.scadenza, nome});
}

// Stores one payment of importo against document id_numero, in the payment table of direction d.
// The bank, the kind and the CRO number '123' are fixed; righe_delle_liste expects them back in
// the payment row, with the CRO shown as "123 ".
qint64 pagamento(AmbienteTest &a, Verso d, qint64 id_numero, const QString &importo,
                 const QString &data = QStringLiteral("2015-02-01"))
{
    return a.sql(QStringLiteral("insert into %1 (id_numero_fattura_pagata, importo_pagato, data_pagamento, istituto,"
                                " modalita_pagamento, numero_cro, numero_bollettino)"
                                " values (?, ?, ?, 'BANCA', 'CLIENTE HA EFFETTUATO PAGAMENTO CON BONIFICO', '123', '')")
                     .arg(tabella_pagamenti(d)),
                 {id_numero, soldi(importo), data});
}

// The ids of every document row of a list, in order (heading rows left out).
QList<qint64> id_lista(ModelloPartite *m)
{
    // The model reads in batches. Loading everything first means every heading row (id -1) and
    // every document row is present before the rows are walked.
    m->carica_tutto();
    QList<qint64> id;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->id_riga(r) != -1)
            id << m->id_riga(r);
    return id;
}

QList<qint64> id_query(const QueryPartite &q, Verso d)
{
    // The riga_aperta formatter is used whatever query is loaded, closed ones included. Only the
    // ids are read back, so the row text does not matter here.
    ModelloPartite m({}, [d](const dati::Riga &r) { return riga_aperta(d, r); });
    m.carica(q);
    return id_lista(&m);
}

// The ids of every document a query gives, in the list's order, read straight from the archive.
QList<qint64> id_in_ordine(const QueryPartite &q)
{
    QList<qint64> id;
    // The query's own text plus its ordering clause, run in a single pass, is the reference that
    // batched loading in the model must reproduce. Column 0 is the document id.
    dati::Istruzione lettura = esegui(q.sql + q.ordine_sql(), q.valori);
    while (lettura.next())
        id << lettura.value(0).toLongLong();
    return id;
}

// The row of a list that carries the document `id`, or -1.
int riga_di(ModelloPartite *m, qint64 id)
{
    // Loads every batch before searching, so a document far down the list is still found.
    m->carica_tutto();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->id_riga(r) == id)
            return r;
    return -1;
}

QString testo_di(ModelloPartite *m, qint64 id)
{
    // riga_di gives -1 for an absent id; the tests call this only for documents they expect in the
    // list.
    return m->testo_riga(riga_di(m, id));
}

int conta(AmbienteTest &a, const QString &tabella)
{
    // The table name is pasted into the text, not bound, so callers pass names from
    // tabella_pagamenti or fixed literals.
    return a.valore(QStringLiteral("select count(*) from %1").arg(tabella)).toInt();
}

DatiPagamento pannello(const QString &importo, const QString &data = QStringLiteral("01/03/2015"),
                       qint64 id_modalita = 2)
{
    // Builds the panel's data from text as typed. The amount and date go through letto with
    // payments::importo_digitato and leggi_data, so the validation rows can feed empty or
    // unparseable text such as "abc" and see which error inserisci_pagamento reports. Kind id 2 is
    // the default used for the collections tests.
    DatiPagamento p;
    p.importo = letto(importo, payments::importo_digitato);
    p.data = letto(data, leggi_data);
    p.id_modalita = id_modalita;
    p.modalita = QStringLiteral("CLIENTE HA EFFETTUATO PAGAMENTO CON BONIFICO");
    p.istituto = QStringLiteral("BANCA D'ITALIA");
    p.numero_cro = QStringLiteral("0042");
    return p;
}

// A settlement window as the menu opens it: maximised in a main window of 1366x768, with an open
// item of its direction; the item's id in `documento_aperto`.
FinestraPagamenti *apri_nel_principale(AmbienteTest &a, principale &p, const QString &nome, qint64 &documento_aperto)
{
    // The window name alone picks the direction: any name other than "Pagamenti_entrata" counts as
    // outgoing.
    const Verso d = nome == QLatin1String("Pagamenti_entrata") ? Verso::entrata : Verso::uscita;
    Documento doc;
    // The incoming window gets a supplier's purchase invoice (tipo_cf 2), the outgoing one a
    // customer's invoice (tipo_cf 1). Either way the open list holds exactly this one item.
    doc.tipo = d == Verso::entrata ? FATTURA_ACQUISTO : FATTURA;
    doc.cliente = parte(QStringLiteral("ROSSI SRL"), d == Verso::entrata ? 2 : 1);
    documento_aperto = documento(a, d, doc);
    // Callers keep the main window on the stack. With delete-on-close left on, closing it would
    // make Qt delete an object the stack still owns.
    p.setAttribute(Qt::WA_DeleteOnClose, false);
    p.setGeometry(0, 0, 1366, 768);
    p.show();
    // Without an exposed window, geometry and focus would not be real. The caller then gets
    // nullptr and fails its QVERIFY.
    if (!QTest::qWaitForWindowExposed(&p))
        return nullptr;
    auto *w = qobject_cast<FinestraPagamenti *>(apri_finestra(nome));
    QApplication::processEvents();
    // Returns the window only if it is a FinestraPagamenti placed inside the main window's MDI
    // area. A window that opened free-standing gives nullptr, so it fails instead of being
    // measured at the wrong size.
    return w && p.area()->isAncestorOf(w) ? w : nullptr;
}

// The named control that holds the keyboard focus (an editable combo's own box counts as the
// combo).
QString col_fuoco()
{
    // Walks up from the focused widget to the first ancestor with an object name. The line edit
    // inside an editable combo has no name, so its focus reads as the combo's, matching how the
    // expected tab orders list it. With no focus the result is an empty string.
    QWidget *w = QApplication::focusWidget();
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

} // namespace

// Each slot with a _data twin runs once per data row, and init and cleanup run around every row,
// so each row starts from fresh data.
class TestPagamenti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void stato_partita_data();
    void stato_partita();
    void solo_documenti_pagabili();
    void righe_delle_liste();
    void liste_scorse_a_blocchi_data();
    void liste_scorse_a_blocchi();
    void liste_fino_in_fondo_data();
    void liste_fino_in_fondo();
    void filtri_liste_data();
    void filtri_liste();
    void registrazione_data();
    void registrazione();
    void pagamenti_uscita_dal_documento_al_saldo();
    void pagamenti_uscita_filtri_e_stampe();
    void pagamenti_entrata_filtri_ed_eliminazione();
    void scrittura_fallita_non_conferma();
    void bonifico_tre_fatture();
    void caselle_ferme_alla_scelta_data();
    void caselle_ferme_alla_scelta();
    void liste_usano_lo_spazio_data();
    void liste_usano_lo_spazio();
    void tab_in_ordine_di_lettura_data();
    void tab_in_ordine_di_lettura();

private:
    // The running test's environment: created in init, destroyed in cleanup, and passed by
    // reference to every helper above.
    std::unique_ptr<AmbienteTest> a;
};

void TestPagamenti::init()
{
    // The check fails the test at once if the environment could not be prepared. Window
    // registration has to come before apri_finestra and apri can open windows by name.
    a = std::make_unique<AmbienteTest>();
    QVERIFY(a->pronto());
    registra_finestre_payments();
    registra_finestre_documents();
}

void TestPagamenti::cleanup()
{
    // The windows are closed while the environment they were opened with still exists; only then
    // is it released.
    chiudi_tutte_le_finestre();
    a.reset();
}

void TestPagamenti::stato_partita_data()
{
    // One row per case: the document total as typed (a null text means no total), the payments as
    // typed, the expected state, the paid sum as numero_testo prints it, and the status text.
    QTest::addColumn<QString>("totale");
    QTest::addColumn<QStringList>("pagati");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("pagato");
    QTest::addColumn<QString>("testo");

    const int aperta = int(StatoPartita::aperta), chiusa = int(StatoPartita::chiusa),
              nessuna = int(StatoPartita::nessuna);
    // With nothing paid the sum reads "0" and there is no text. With a deposit the remainder is
    // shown after two spaces: 1220 - 500 = 720.
    QTest::newRow("nulla pagato") << "1220" << QStringList() << aperta << "0"
                                  << "";
    QTest::newRow("acconto") << "1220" << QStringList{"500"} << aperta << "500"
                             << " ACCONTO (rimanenza  720)";
    QTest::newRow("saldo") << "1220" << QStringList{"500", "720"} << chiusa << "1220"
                           << " SALDO";
    // A negative payment on a positive total leaves it open with no text. Overpaying 100 with 60 +
    // 60 = 120 still shows ACCONTO, with remainder -20.
    QTest::newRow("pagato negativo") << "1220" << QStringList{"-100"} << aperta << "-100"
                                     << "";
    QTest::newRow("pagato in eccesso") << "100" << QStringList{"60", "60"} << aperta << "120"
                                       << " ACCONTO (rimanenza  -20)";
    // Credit notes: -300 settled by -300 is closed, while -100 of -300 stays open without any
    // text.
    QTest::newRow("nota di credito saldata") << "-300" << QStringList{"-300"} << chiusa << "-300"
                                             << " SALDO";
    QTest::newRow("nota di credito in parte") << "-300" << QStringList{"-100"} << aperta << "-100"
                                              << "";
    QTest::newRow("totale zero senza pagamenti") << "0" << QStringList() << nessuna << "0"
                                                 << "";
    QTest::newRow("totale zero compensato") << "0" << QStringList{"50", "-50"} << chiusa << "0"
                                            << " SALDO";
    // A zero total is never open, whatever is paid on it; only payments adding up to 0 close it.
    QTest::newRow("totale zero con un pagamento") << "0" << QStringList{"50"} << nessuna << "50"
                                                  << "";
    QTest::newRow("totale zero con un rimborso") << "0" << QStringList{"-50"} << nessuna << "-50"
                                                 << "";
    // Sums exact to the cent: 33,33 + 33,33 + 33,34 is exactly 100 and 352,23 + 1492,14 is
    // 1844,37, so each closes. The paid 300,30 prints as "300,3", with the trailing zero dropped.
    QTest::newRow("terzi esatti") << "100" << QStringList{"33,33", "33,33", "33,34"} << chiusa << "100"
                                  << " SALDO";
    QTest::newRow("centesimi esatti") << "1844,37" << QStringList{"352,23", "1492,14"} << chiusa << "1844,37"
                                      << " SALDO";
    QTest::newRow("decimi esatti") << "300,30" << QStringList{"100,10", "200,20"} << chiusa << "300,3"
                                   << " SALDO";
    QTest::newRow("acconto con decimali") << "1844,37" << QStringList{"352,23"} << aperta << "352,23"
                                          << " ACCONTO (rimanenza  1492,14)";
    // A null total gives state nessuna whatever is paid.
    QTest::newRow("totale mancante") << QString() << QStringList{"10"} << nessuna << "10"
                                     << "";
}

// The rule as the core states it and as the list queries apply it in the database agree.
void TestPagamenti::stato_partita()
{
    QFETCH(QString, totale);
    QFETCH(QStringList, pagati);
    QFETCH(int, stato);
    QFETCH(QString, pagato);
    QFETCH(QString, testo);

    // The same table is checked in both directions, each with its own party kind and document
    // type.
    for (Verso d : {Verso::uscita, Verso::entrata}) {
        Documento doc;
        doc.cliente = parte(QStringLiteral("ROSSI SRL"), d == Verso::uscita ? 1 : 2);
        doc.tipo = d == Verso::uscita ? FATTURA : FATTURA_ACQUISTO;
        doc.totale = totale;
        const qint64 id = documento(*a, d, doc);
        for (const QString &p : pagati)
            pagamento(*a, d, id, p);

        // somma_pagata has no value when no payment rows exist; the next check ties that to an
        // empty payment list.
        const std::optional<Currency> somma = somma_pagata(d, id);
        QCOMPARE(somma.has_value(), !pagati.isEmpty());
        const std::optional<Currency> t =
            totale.isNull() ? std::nullopt : std::optional<Currency>(*Currency::daTesto(totale));
        QCOMPARE(int(payments::stato_partita(t, somma)), stato);
        // With no payments the sum is compared as a default Currency, which prints "0".
        QCOMPARE(numero_testo(somma.value_or(Currency())), pagato);
        QCOMPARE(testo_stato_partita(t, somma), testo);

        // The database side: the document is in the open list only for state aperta and in the
        // closed list only for chiusa. A nessuna document is in neither.
        QCOMPARE(id_query(query_partite(d, StatoPartita::aperta), d).contains(id), stato == int(StatoPartita::aperta));
        QCOMPARE(id_query(query_partite(d, StatoPartita::chiusa), d).contains(id), stato == int(StatoPartita::chiusa));
    }
}

// Only types of class 1 and 2 take part in payments, whatever rows point to a document.
void TestPagamenti::solo_documenti_pagabili()
{
    // A delivery note (class 0) that gets a payment of 100, and a customer order (class 2) that
    // gets none.
    Documento doc;
    doc.cliente = parte(QStringLiteral("ROSSI SRL"), 1);
    doc.tipo = DDT;
    const qint64 ddt = documento(*a, Verso::uscita, doc);
    pagamento(*a, Verso::uscita, ddt, QStringLiteral("100"));
    doc.tipo = ORDINE;
    const qint64 ordine = documento(*a, Verso::uscita, doc);

    // Only the order is open. The delivery note is neither open nor, despite its payment, closed.
    QCOMPARE(id_query(query_partite(Verso::uscita, StatoPartita::aperta), Verso::uscita), {ordine});
    QVERIFY(id_query(query_partite(Verso::uscita, StatoPartita::chiusa), Verso::uscita).isEmpty());
    // The delivery note's payment list holds just its two heading lines, each with id -1; the
    // payment row that points to it is not listed.
    QCOMPARE(righe_pagamenti(Verso::uscita, ddt).id, (QList<qint64>{-1, -1}));
}

void TestPagamenti::liste_scorse_a_blocchi_data()
{
    // The direction and the order are stored as ints and cast back to their enums in the test.
    QTest::addColumn<int>("verso");
    QTest::addColumn<int>("ordine");
    QTest::newRow("da riscuotere, per data dalla più recente")
        << int(Verso::uscita) << int(OrdinePartite::data_decrescente);
    QTest::newRow("da riscuotere, per scadenza") << int(Verso::uscita) << int(OrdinePartite::scadenza);
    QTest::newRow("da effettuare, per scadenza e fornitore dalla Z")
        << int(Verso::entrata) << int(OrdinePartite::scadenza_ragione_decrescente);
}

// A list read a batch at a time as it is scrolled holds every open document once, in the order
// one read of the whole list gives, across days, due dates and names that many documents share
// or lack; and a document that leaves the list while the user scrolls takes no other with it.
void TestPagamenti::liste_scorse_a_blocchi()
{
    QFETCH(int, verso);
    QFETCH(int, ordine);
    const Verso d = Verso(verso);
    const int tipo_cf = d == Verso::uscita ? 1 : 2;
    const QList<qint64> parti{parte(QStringLiteral("ALFA SRL"), tipo_cf), parte(QStringLiteral("BETA SNC"), tipo_cf),
                              parte(QStringLiteral("SENZA NOME"), tipo_cf)};
    // The third party loses its name in the party table, while every generated document stores
    // 'X', so ordering by name meets null names.
    a->sql(QStringLiteral("update clienti set ragione_sociale = null where id_cliente = ?"), {parti.at(2)});
    // Nine days, four due dates, three parties, one of them without a name; the day missing on a
    // third of the documents, the due date on two fifths: each batch ends amid rows alike.
    a->sql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 699)"
                          " insert into %1 (id_fattura, numero, data, tipologia_fattura, cliente, totale_fattura,"
                          " scadenza_fattura, ragione_sociale_dest, modalita_pagamento)"
                          " select 'B' || i, i, case when i % 3 = 0 then null else date('2015-01-01', '+' || (i % 9)"
                          " || ' days') end, ?, case i % 3 when 0 then ? when 1 then ? else ? end, 12200000,"
                          " case when i % 5 < 2 then null else date('2015-02-01', '+' || (i % 4) || ' days') end,"
                          " 'X', 'RIMESSA DIRETTA' from n")
               .arg(tabella_documenti(d)),
           {d == Verso::uscita ? FATTURA : FATTURA_ACQUISTO, parti.at(0), parti.at(1), parti.at(2)});
    // The rows above: the recursive CTE gives i = 0..699, so 700 documents. Bound values in order
    // are the type, then the parties for i % 3 = 0, 1, 2, so every document of the first party has
    // a null date. The due date is null when i % 5 is 0 or 1. All share one total.
    FiltroPartite f;
    f.ordine = OrdinePartite(ordine);
    const QueryPartite q = query_partite(d, StatoPartita::aperta, f);
    // The whole ordered list, read directly before any payment, is the reference: 700 ids.
    const QList<qint64> tutta = id_in_ordine(q);
    QCOMPARE(tutta.size(), 700);

    ModelloPartite m({}, [d](const dati::Riga &r) { return riga_aperta(d, r); });
    m.carica(q);
    // Fewer than 700 rows after carica shows the model really loads in batches; otherwise
    // scrolling would prove nothing.
    QVERIFY(m.rowCount() < 700);
    // A document of the first batch paid in full meanwhile.
    pagamento(*a, d, m.id_riga(10), QStringLiteral("1220"));
    // Calling fetchMore until canFetchMore is false is what scrolling to the end does.
    while (m.canFetchMore({}))
        m.fetchMore({});
    QList<qint64> scorsa;
    for (int r = 0; r < m.rowCount(); ++r)
        scorsa << m.id_riga(r);
    // scorsa must still equal tutta, 700 ids. The settled document stays where it was already
    // loaded, and no later batch skips or repeats a row. Had later batches been found by position,
    // removing that one open row would shift every later row back by one and lose one at a batch
    // boundary.
    QCOMPARE(scorsa, tutta);
}

void TestPagamenti::liste_fino_in_fondo_data()
{
    // Three ways of reaching the bottom for the outgoing window, one for the incoming.
    QTest::addColumn<int>("verso");
    QTest::addColumn<QString>("modo"); // End, Ctrl+End, or the scroll bar dragged to its bottom
    for (const char *modo : {"End", "Ctrl+End", "barra"})
        QTest::addRow("da riscuotere, %s", modo) << int(Verso::uscita) << modo;
    QTest::newRow("da effettuare, End") << int(Verso::entrata) << "End";
}

// End, Ctrl+End and the scroll bar taken to its bottom, as a hand does, show the open items'
// last document at once: every document once, in the list's order, the last one in sight.
void TestPagamenti::liste_fino_in_fondo()
{
    QFETCH(int, verso);
    QFETCH(QString, modo);
    const Verso d = Verso(verso);
    const qint64 p = parte(QStringLiteral("ALFA SRL"), d == Verso::uscita ? 1 : 2);
    // 700 documents of one party, with dates cycling over 90 days so that many share a day, and
    // all with the same due date.
    a->sql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < 699)"
                          " insert into %1 (id_fattura, numero, data, tipologia_fattura, cliente, totale_fattura,"
                          " scadenza_fattura, ragione_sociale_dest, modalita_pagamento)"
                          " select 'B' || i, i, date('2015-01-01', '+' || (i % 90) || ' days'), ?, ?, 12200000,"
                          " '2015-06-30', 'X', 'RIMESSA DIRETTA' from n")
               .arg(tabella_documenti(d)),
           {d == Verso::uscita ? FATTURA : FATTURA_ACQUISTO, p});
    // In the order each window opens its list with.
    FiltroPartite f;
    // The outgoing window opens with the order FiltroPartite starts with; the incoming one opens
    // by due date and name descending.
    if (d == Verso::entrata)
        f.ordine = OrdinePartite::scadenza_ragione_decrescente;
    const QueryPartite q = query_partite(d, StatoPartita::aperta, f);
    const QList<qint64> tutta = id_in_ordine(q);
    QCOMPARE(tutta.size(), 700);

    QWidget *w =
        apri_finestra(d == Verso::uscita ? QStringLiteral("Pagamenti_uscita") : QStringLiteral("Pagamenti_entrata"));
    QVERIFY(w);
    // A fixed size gives the list a viewport far smaller than 700 rows.
    w->resize(1200, 700);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *l = controllo<QListView>(w, "List1");
    QAbstractItemModel *m = l->model();
    // Before the key or drag there are rows still to fetch; otherwise the test would not show that
    // the jump loads the rest.
    QVERIFY(m->canFetchMore({}));
    if (modo == QLatin1String("barra")) {
        QScrollBar *barra = l->verticalScrollBar();
        // Setting the slider to its maximum stands for dragging the bar to the bottom.
        barra->setSliderPosition(barra->maximum());
    } else {
        l->setFocus();
        // The key reaches the list only once it has focus, which QTRY_VERIFY waits for.
        QTRY_VERIFY(l->hasFocus());
        // "End" is sent with no modifier, "Ctrl+End" with Control.
        QTest::keyClick(l, Qt::Key_End, modo == QLatin1String("End") ? Qt::NoModifier : Qt::ControlModifier);
    }
    // Waits for pending work and events, so every batch the jump started is in before the checks.
    attendi_calcoli();
    QCoreApplication::processEvents();

    QVERIFY(!m->canFetchMore({}));
    QList<qint64> lista;
    // Rows 0 and 1 are the heading and its dashed line. Document rows start at 2, each with its id
    // under Qt::UserRole.
    for (int r = 2; r < m->rowCount(); ++r)
        lista << m->index(r, 0).data(Qt::UserRole).toLongLong();
    QCOMPARE(lista, tutta);
    const QModelIndex ultima = m->index(m->rowCount() - 1, 0);
    const QRect riga = l->visualRect(ultima);
    // The last row's rectangle has to lie wholly inside the viewport.
    QVERIFY(riga.top() >= 0 && riga.bottom() <= l->viewport()->height());
    // Only the keys move the current index; dragging the bar does not, so this check is skipped
    // for "barra".
    if (modo != QLatin1String("barra"))
        QCOMPARE(l->currentIndex(), ultima);
    // No message box was shown on the way.
    QVERIFY(a->messaggi.mostrati.isEmpty());
}

void TestPagamenti::righe_delle_liste()
{
    const qint64 c = parte(QStringLiteral("BIANCHI SPA"), 1);
    Documento doc;
    doc.cliente = c;
    doc.numero = 12;
    doc.totale = QStringLiteral("1220,5");
    const qint64 aperto = documento(*a, Verso::uscita, doc);
    pagamento(*a, Verso::uscita, aperto, QStringLiteral("500"), QStringLiteral("2015-02-03"));
    doc.numero = 13;
    doc.totale = QStringLiteral("80");
    const qint64 chiuso = documento(*a, Verso::uscita, doc);
    pagamento(*a, Verso::uscita, chiuso, QStringLiteral("80"));
    // The party's name changed after the documents were saved: the lists show the new one.
    a->sql(QStringLiteral("update clienti set ragione_sociale = 'BIANCHI E FIGLI SPA' where id_cliente = ?"), {c});

    // pad gives each column a fixed width, cutting longer text because the third argument is true.
    auto pad = [](const QString &s, int n) { return s.leftJustified(n, QLatin1Char(' '), true); };
    Pagamenti_uscita w;
    // Row 1 of the open list is 141 dashes under the heading in row 0.
    QCOMPARE(w.partite_aperte()->testo_riga(1), QString(141, QLatin1Char('-')));
    QCOMPARE(w.partite_aperte()->testo_riga(0), pad("Tipo", 30) + pad("Cliente", 40) + pad("Numero", 8) +
                                                    pad("Data", 12) + pad("Scadenza", 15) + pad("Importo", 15) +
                                                    pad("", 10) + pad("Tipo Pagamento", 30));
    // Open row: total 1220,5, paid 500, so the status column shows a remainder of 1220,5 - 500 =
    // 720,5. The customer shown is the renamed one.
    QCOMPARE(testo_di(w.partite_aperte(), aperto),
             pad("Fattura", 30) + pad("BIANCHI E FIGLI SPA", 40) + pad("12", 8) + pad("10/01/2015", 12) +
                 pad("10/02/2015", 15) + pad("1220,5", 15) + pad("500", 10) + pad(" ACCONTO (rimanenza  720,5)", 30));
    // Closed rows use another layout: the name in 35 columns, no due date, and the payment method
    // between the total and the paid amount.
    QCOMPARE(testo_di(w.partite_chiuse(), chiuso), pad("Fattura", 30) + pad("BIANCHI E FIGLI SPA", 35) + pad("13", 8) +
                                                       pad("10/01/2015", 12) + pad("80", 15) +
                                                       pad("RIMESSA DIRETTA", 20) + pad("80", 10) + pad(" SALDO", 30));

    // A document's payment list: a heading, 140 dashes, then one line per payment. The CRO column
    // shows "123 " with a trailing space.
    const RigheLista pagamenti = righe_pagamenti(Verso::uscita, aperto);
    QCOMPARE(pagamenti.testi.size(), 3);
    QCOMPARE(pagamenti.testi.at(1), QString(140, QLatin1Char('-')));
    QCOMPARE(pagamenti.testi.at(2), pad("BIANCHI E FIGLI SPA", 30) + pad("12", 15) + pad("10/01/2015", 15) +
                                        pad("10/02/2015", 15) + pad("500", 15) + pad("03/02/2015", 15) +
                                        pad("CLIENTE HA EFFETTUATO PAGAMENTO CON BONIFICO", 25) + pad("123 ", 15) +
                                        pad("BANCA", 15));

    // Payments made: the party first, the supplier's reference and the paid sum apart.
    const qint64 f = parte(QStringLiteral("VERDI FORNITURE"), 2);
    // doc still carries number 13 from the closed invoice above, so the purchase row shows 13.
    doc.cliente = f;
    doc.tipo = FATTURA_ACQUISTO;
    doc.totale = QStringLiteral("300");
    const qint64 acquisto = documento(*a, Verso::entrata, doc);
    // The supplier's reference is written straight into the table after the document is created.
    a->sql(QStringLiteral("update fatture_entrata set riferimento_acquisto = 'RIF-9' where id_numero = ?"), {acquisto});
    Pagamenti_entrata e;
    // Incoming rows put the party first and a 15-wide type second. The reference is followed by
    // one extra space, the paid column reads "0" with nothing paid, and the status column is
    // empty.
    QCOMPARE(testo_di(e.partite_aperte(), acquisto),
             pad("VERDI FORNITURE", 20) + pad("Fattura acquisto", 15) + pad("13", 8) + pad("10/01/2015", 12) +
                 pad("10/02/2015", 15) + pad("300", 15) + pad("RIF-9", 15) + " " + pad("0", 10) + pad("", 30));
}

void TestPagamenti::filtri_liste_data()
{
    // Columns: direction, state, the four filter boxes as typed (name, number, from, to), the
    // order, and the expected document numbers joined by spaces (empty means none).
    QTest::addColumn<int>("direzione");
    QTest::addColumn<int>("stato");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<int>("ordine");
    QTest::addColumn<QString>("attesi"); // the documents' numbers, in list order

    const int u = int(Verso::uscita), e = int(Verso::entrata);
    const int ap = int(StatoPartita::aperta), ch = int(StatoPartita::chiusa);
    const int data = int(OrdinePartite::data_decrescente), scad = int(OrdinePartite::scadenza),
              scad_rag = int(OrdinePartite::scadenza_ragione_decrescente);
    // Fixture (see filtri_liste): outgoing open 1 ROSSI, 2 D'ANGELO, 3 stored as VECCHIO NOME;
    // outgoing closed 4 ROSSI, 5 D'ANGELO; incoming open 6 ALFA, 7 BETA (same due date).
    QTest::newRow("aperte, più recenti prima") << u << ap << ""
                                               << ""
                                               << ""
                                               << "" << data << "3 2 1";
    // By date, newest first, documents 3, 2, 1 fall on successive days in that order. By due date,
    // 2 falls due first, then 3, then 1.
    QTest::newRow("aperte per scadenza") << u << ap << ""
                                         << ""
                                         << ""
                                         << "" << scad << "2 3 1";
    QTest::newRow("nome iniziale") << u << ap << "ros"
                                   << ""
                                   << ""
                                   << "" << scad << "1";
    // An apostrophe in the name is matched as ordinary text.
    QTest::newRow("nome con apostrofo") << u << ap << "d'an"
                                        << ""
                                        << ""
                                        << "" << scad << "2";
    // The name filter searches the name stored on the document ("VECCHIO NOME"), not the party's
    // current one, even though the lists display the current name.
    QTest::newRow("nome registrato sul documento") << u << ap << "vecchio"
                                                   << ""
                                                   << ""
                                                   << "" << data << "3";
    QTest::newRow("nome attuale non cercato") << u << ap << "nuovo"
                                              << ""
                                              << ""
                                              << "" << data << "";
    // A leading "*" matches any text before "angelo". A "%" is taken literally, and since no name
    // holds one, nothing is listed.
    QTest::newRow("asterisco") << u << ap << "*angelo"
                               << ""
                               << ""
                               << "" << data << "2";
    QTest::newRow("percento letterale") << u << ap << "%"
                                        << ""
                                        << ""
                                        << "" << data << "";
    QTest::newRow("chiuse") << u << ch << ""
                            << ""
                            << ""
                            << "" << data << "5 4";
    // Number 4 picks document 4. "4,5" and "4 or 1=1" are not whole numbers and are ignored, which
    // leaves both closed documents.
    QTest::newRow("numero") << u << ch << ""
                            << "4"
                            << ""
                            << "" << data << "4";
    QTest::newRow("numero non intero") << u << ch << ""
                                       << "4,5"
                                       << ""
                                       << "" << data << "5 4";
    QTest::newRow("numero non numero") << u << ch << ""
                                       << "4 or 1=1"
                                       << ""
                                       << "" << data << "5 4";
    // The closed documents are dated the 12th (4) and the 20th (5). From the 15th leaves 5, up to
    // the 14th leaves 4, and the 12th to the 20th keeps both, so both ends are inclusive.
    QTest::newRow("dal") << u << ch << ""
                         << ""
                         << "15/01/2015"
                         << "" << data << "5";
    QTest::newRow("al") << u << ch << ""
                        << ""
                        << ""
                        << "14/01/2015" << data << "4";
    QTest::newRow("dal e al inclusi") << u << ch << ""
                                      << ""
                                      << "12/01/2015"
                                      << "20/01/2015" << data << "5 4";
    // A day that does not exist and a date in year-month-day form are both ignored, so nothing is
    // filtered out.
    QTest::newRow("data non valida ignorata") << u << ch << ""
                                              << ""
                                              << "31/02/2015"
                                              << "2015-01-01" << data << "5 4";
    // All four boxes at once narrow the list to document 4.
    QTest::newRow("tutti insieme") << u << ch << "ros"
                                   << "4"
                                   << "01/01/2015"
                                   << "31/01/2015" << data << "4";
    // Incoming 6 and 7 share a due date, so the name decides, Z first: BETA (7) before ALFA (6).
    QTest::newRow("entrata per scadenza e nome decrescente") << e << ap << ""
                                                             << ""
                                                             << ""
                                                             << "" << scad_rag << "7 6";
}

void TestPagamenti::filtri_liste()
{
    QFETCH(int, direzione);
    QFETCH(int, stato);
    QFETCH(QString, nome);
    QFETCH(QString, numero);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(int, ordine);
    QFETCH(QString, attesi);

    // Three customers. The third is called "NUOVO NOME", but its document 3 stores "VECCHIO NOME".
    const qint64 rossi = parte(QStringLiteral("ROSSI SRL"), 1);
    const qint64 dangelo = parte(QStringLiteral("D'ANGELO SNC"), 1);
    const qint64 rinominato = parte(QStringLiteral("NUOVO NOME"), 1);
    // Builds a document of the given direction with its number, date and due date, plus a stored
    // name when one is given, and returns its id.
    auto doc = [&](Verso d, qint64 c, qint64 n, const char *data, const char *scadenza, const char *dest = "") {
        Documento x;
        x.cliente = c;
        x.tipo = d == Verso::uscita ? FATTURA : FATTURA_ACQUISTO;
        x.numero = n;
        x.data = QString::fromLatin1(data);
        x.scadenza = QString::fromLatin1(scadenza);
        x.nome_dest = QString::fromLatin1(dest);
        return documento(*a, d, x);
    };
    doc(Verso::uscita, rossi, 1, "2015-01-05", "2015-03-30");
    doc(Verso::uscita, dangelo, 2, "2015-01-06", "2015-02-01");
    doc(Verso::uscita, rinominato, 3, "2015-01-07", "2015-02-15", "VECCHIO NOME");
    // Documents 4 and 5 are paid their whole default total of 1220, so they are closed.
    pagamento(*a, Verso::uscita, doc(Verso::uscita, rossi, 4, "2015-01-12", "2015-02-12"), "1220");
    pagamento(*a, Verso::uscita, doc(Verso::uscita, dangelo, 5, "2015-01-20", "2015-02-20"), "1220");
    doc(Verso::entrata, parte(QStringLiteral("ALFA"), 2), 6, "2015-01-05", "2015-02-28");
    doc(Verso::entrata, parte(QStringLiteral("BETA"), 2), 7, "2015-01-06", "2015-02-28");

    // The filter is built from the four texts as the boxes would hold them; the order is set
    // separately.
    FiltroPartite f = filtro_caselle(nome, numero, dal, al);
    f.ordine = OrdinePartite(ordine);
    const Verso d = Verso(direzione);
    QStringList numeri;
    // The ids are turned back into document numbers, kept in list order.
    for (qint64 id : id_query(query_partite(d, StatoPartita(stato), f), d))
        numeri << a->valore(QStringLiteral("select numero from %1 where id_numero = ?").arg(tabella_documenti(d)), {id})
                      .toString();
    QCOMPARE(numeri.join(QLatin1Char(' ')), attesi);
}

void TestPagamenti::registrazione_data()
{
    QTest::addColumn<int>("direzione");
    QTest::addColumn<QString>("totale"); // empty: no document chosen; "x": a document deleted meanwhile
    QTest::addColumn<QStringList>("pagati");
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("data");
    QTest::addColumn<qint64>("id_modalita");
    QTest::addColumn<QString>("errore"); // empty: stored

    // The same day/month/year date serves every row that needs a valid one.
    const int u = int(Verso::uscita), e = int(Verso::entrata);
    const QString d = QStringLiteral("01/03/2015");
    const QStringList nulla;
    // The checks in their order: the first failure is the one reported.
    QTest::newRow("nessun documento") << u << "" << nulla << "x"
                                      << "" << qint64(-1) << "Errore: Selezionare una fattura";
    // The two windows word their errors differently: the incoming one ends with a full stop and
    // writes "modalità" with its accent.
    QTest::newRow("nessun documento, entrata") << e << "" << nulla << "x"
                                               << "" << qint64(-1) << "Errore: Selezionare una fattura.";
    // A non-numeric amount is reported even though the date and kind are also missing: the amount
    // is checked before both.
    QTest::newRow("importo non numerico prima di tutto") << u << "100" << nulla << "abc"
                                                         << "" << qint64(-1) << "Errore: Inserire un importo numerico";
    QTest::newRow("importo vuoto") << u << "100" << nulla << "" << d << qint64(2)
                                   << "Errore: Inserire un importo numerico";
    // A point followed by fewer than three digits is not a thousands point, so "12.5" is refused
    // with a hint to use the comma.
    QTest::newRow("importo col punto")
        << u << "100" << nulla << "12.5" << d << qint64(2)
        << "Errore: Inserire un importo numerico"
           "\r\nPer i decimali usare la virgola (per esempio 12,5): il punto separa solo le migliaia.";
    // Zero in any form, three decimals, and an amount beyond the limit all give "Importo errato".
    QTest::newRow("importo zero") << u << "100" << nulla << "0" << d << qint64(2) << "Errore: Importo errato.";
    QTest::newRow("importo zero con decimali")
        << u << "100" << nulla << "0,00" << d << qint64(2) << "Errore: Importo errato.";
    QTest::newRow("tre decimali") << u << "100" << nulla << "10,005" << d << qint64(2) << "Errore: Importo errato.";
    QTest::newRow("oltre i limiti") << u << "100" << nulla << "100.000.000.000.000.000.000" << d << qint64(2)
                                    << "Errore: Importo errato.";
    // Points group the thousands, with or without decimals after them.
    QTest::newRow("migliaia col punto") << u << "2000" << nulla << "1.234" << d << qint64(2) << "";
    // An empty date and a day that does not exist give the same error.
    QTest::newRow("data vuota") << u << "100" << nulla << "10"
                                << "" << qint64(-1) << "Errore: Inserire una Data di pagamento";
    QTest::newRow("data inesistente") << u << "100" << nulla << "10"
                                      << "31/02/2015" << qint64(2) << "Errore: Inserire una Data di pagamento";
    QTest::newRow("nessuna modalita") << u << "100" << nulla << "10" << d << qint64(-1)
                                      << "Errore: Inserire una modalita di pagamento";
    QTest::newRow("nessuna modalita, entrata")
        << e << "100" << nulla << "10" << d << qint64(-1) << "Errore: Inserire una modalità di pagamento.";
    // A document deleted after being chosen gives the not-found error.
    QTest::newRow("documento sparito") << u << "x" << nulla << "10" << d << qint64(2) << "Errore: FATTURA NON TROVATA!";
    // With 60 already paid on 100, 40 settles exactly, while 40,01 would bring the sum to 100,01
    // and is refused.
    QTest::newRow("saldo esatto") << u << "100" << QStringList{"60"} << "40" << d << qint64(2) << "";
    QTest::newRow("un centesimo di troppo") << u << "100" << QStringList{"60"} << "40,01" << d << qint64(2)
                                            << "Errore: Pagamento eccessivo per la fattura.";
    // With 500 already paid on 1220, the whole 1220 again would make 1720.
    QTest::newRow("totale intero su una parte pagata") << e << "1220" << QStringList{"500"} << "1220" << d << qint64(5)
                                                       << "Errore: Pagamento eccessivo per la fattura.";
    // 352,23 + 1492,14 = 1844,37 exactly, so the payment is accepted.
    QTest::newRow("centesimi che saldano")
        << u << "1844,37" << QStringList{"352,23"} << "1492,14" << d << qint64(2) << "";
    // A negative amount on a settled invoice is accepted: 100 - 30 leaves 70 paid.
    QTest::newRow("storno negativo") << u << "100" << QStringList{"100"} << "-30" << d << qint64(2) << "";
    // On a credit note of -300, refunds are negative: -100 alone is accepted, and -100 + -200 =
    // -300 is accepted, but -300,01 goes past the total.
    QTest::newRow("nota di credito: rimborso in parte") << u << "-300" << nulla << "-100" << d << qint64(2) << "";
    QTest::newRow("nota di credito: rimborso intero")
        << u << "-300" << QStringList{"-100"} << "-200" << d << qint64(2) << "";
    QTest::newRow("nota di credito: rimborso eccessivo")
        << u << "-300" << nulla << "-300,01" << d << qint64(2) << "Errore: Pagamento eccessivo per la fattura.";
    // Nothing is collected on a credit note, however small or large, refunded or not.
    QTest::newRow("nota di credito: importo positivo")
        << u << "-300" << nulla << "5" << d << qint64(2) << "Errore: Pagamento eccessivo per la fattura.";
    // The largest amount, offered on a credit note in the incoming window (kind 5).
    QTest::newRow("nota di credito: importo massimo")
        << e << "-300" << nulla << "999.999.999,99" << d << qint64(5) << "Errore: Pagamento eccessivo per la fattura.";
    QTest::newRow("nota di credito rimborsata: importo positivo")
        << u << "-300" << QStringList{"-300"} << "5" << d << qint64(2) << "Errore: Pagamento eccessivo per la fattura.";
}

void TestPagamenti::registrazione()
{
    QFETCH(int, direzione);
    QFETCH(QString, totale);
    QFETCH(QStringList, pagati);
    QFETCH(QString, importo);
    QFETCH(QString, data);
    QFETCH(qint64, id_modalita);
    QFETCH(QString, errore);

    const Verso d = Verso(direzione);
    // -1 stands for no document chosen.
    qint64 id = -1;
    if (!totale.isEmpty()) {
        Documento doc;
        doc.cliente = parte(QStringLiteral("ROSSI SRL"), 1);
        // "x" creates a document with total 10, pays it as listed, then deletes it, so id points
        // to a row that no longer exists.
        doc.totale = totale == QLatin1String("x") ? QStringLiteral("10") : totale;
        doc.tipo = d == Verso::uscita ? FATTURA : FATTURA_ACQUISTO;
        id = documento(*a, d, doc);
        for (const QString &p : pagati)
            pagamento(*a, d, id, p);
        if (totale == QLatin1String("x"))
            a->sql(QStringLiteral("delete from %1 where id_numero = ?").arg(tabella_documenti(d)), {id});
    }
    // The payment count before the attempt, used to show that a refused attempt writes nothing.
    const int prima = conta(*a, tabella_pagamenti(d));

    DatiPagamento p = pannello(importo, data, id_modalita);
    // The error is compared whole. An empty one means the payment was stored, and esito.id is then
    // the new payment's id.
    const dati::Esito esito = inserisci_pagamento(d, id, p);
    QCOMPARE(esito.errore, errore);
    if (!errore.isEmpty()) {
        QCOMPARE(conta(*a, tabella_pagamenti(d)), prima);
        return;
    }
    // The row stored is the one the insert made, with the amount exact and the date as ISO text.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_numero_fattura_pagata, importo_pagato, data_pagamento, istituto,"
                              " modalita_pagamento, numero_cro from %1 where id_pagamento = ?")
                   .arg(tabella_pagamenti(d)),
               {esito.id});
    // The stored row has to exist under the id the insert reported.
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), id);
    // The expected amount is the typed text with its thousands points removed, parsed the same
    // way: "1.234" becomes 1234.
    QCOMPARE(q.value(1).toLongLong(), Currency::daTesto(QString(importo).remove(QLatin1Char('.')))->db());
    // The panel's day/month/year date is stored as ISO text.
    QCOMPARE(q.value(2).toString(), QStringLiteral("2015-03-01"));
    QCOMPARE(q.value(3).toString(), p.istituto);
    QCOMPARE(q.value(4).toString(), p.modalita);
    QCOMPARE(q.value(5).toString(), p.numero_cro);
}

// The road of one invoice in the collections window: chosen, paid in two parts, settled,
// receipt printed, a payment deleted and the invoice open again.
void TestPagamenti::pagamenti_uscita_dal_documento_al_saldo()
{
    // The company name set here becomes the receipt's title, checked below.
    ragione_sociale_azienda = QStringLiteral("ROSSI FORNITURE SRL");
    Documento doc;
    doc.cliente = parte(QStringLiteral("BIANCHI SPA"), 1);
    doc.totale = QStringLiteral("1844,37");
    const qint64 id = documento(*a, Verso::uscita, doc);

    auto *w = apri<Pagamenti_uscita>(QStringLiteral("Pagamenti_uscita"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("FATTURE_USCITA"));
    auto *Combo1 = controllo<QComboBox>(w, "Combo1");
    auto *Text1 = controllo<QLineEdit>(w, "Text1");
    auto *List2 = controllo<QListWidget>(w, "List2");
    // The collections window offers every payment kind, customers' and suppliers'.
    QCOMPARE(Combo1->count(), 6);
    QCOMPARE(Combo1->itemText(0), QStringLiteral("CLIENTE HA EFFETTUATO PAGAMENTO CON ASSEGNO"));

    // Enters one payment through the panel: choose the document, check the date box's proposal,
    // pick kind 2, type the amount, queue the answer to the receipt question, and press Command3.
    auto paga = [&](const QString &importo, bool ricevuta) {
        w->List1_click(riga_di(w->partite_aperte(), id));
        QCOMPARE(w->numero_selezionato(), id);
        QCOMPARE(controllo<QLineEdit>(w, "Text2")->text(), QStringLiteral("05/03/2015"));
        QVERIFY(seleziona_combo(Combo1, 2));
        Text1->setText(importo);
        a->messaggi.risposte.enqueue(ricevuta);
        QVERIFY(premi(w, "Command3"));
    };

    // The whole total is proposed; the first part is typed over it.
    w->List1_click(riga_di(w->partite_aperte(), id));
    // After the choice, the amount box holds the whole total.
    QCOMPARE(Text1->text(), QStringLiteral("1844,37"));
    paga(QStringLiteral("352,23"), false);
    // Storing the first part asks exactly one question, about the receipt; answering No prints
    // nothing.
    QCOMPARE(a->messaggi.mostrati.size(), 1);
    QCOMPARE(a->messaggi.mostrati.last().testo, QStringLiteral("Vuoi stampare la ricevuta di pagamento?"));
    QCOMPARE(a->messaggi.mostrati.last().titolo, QStringLiteral("Daxnel Software Brivao"));
    // After storing, the amount box is empty and no document is chosen.
    QVERIFY(Text1->text().isEmpty());
    QCOMPARE(w->numero_selezionato(), -1);
    // The remainder is 1844,37 - 352,23 = 1492,14.
    QVERIFY(testo_di(w->partite_aperte(), id).contains(QStringLiteral(" ACCONTO (rimanenza  1492,14)")));

    // Nothing chosen any more: a second press and the receipt are refused.
    QVERIFY(premi(w, "Command3"));
    // Command3 with nothing chosen is refused; Command9 without a chosen payment gives its own
    // message.
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("Errore: Selezionare una fattura"));
    QVERIFY(premi(w, "Command9"));
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("selezionare un Pagamento"));

    // The proposed whole total is now too much.
    w->List1_click(riga_di(w->partite_aperte(), id));
    // The payment list: heading, dashes and the one payment. The proposed 1844,37 on top of 352,23
    // would exceed the total.
    QCOMPARE(List2->count(), 3);
    QVERIFY(seleziona_combo(Combo1, 2));
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("Errore: Pagamento eccessivo per la fattura."));

    // The number of previews so far; the Yes answer in the next payment must add exactly one.
    const int anteprime = static_cast<int>(anteprime_registrate().size());
    paga(QStringLiteral("1492,14"), true);
    // Paid in full, the invoice leaves the open list, and its closed row ends with " SALDO" padded
    // to 30.
    QCOMPARE(riga_di(w->partite_aperte(), id), -1);
    QVERIFY(testo_di(w->partite_chiuse(), id).endsWith(QStringLiteral(" SALDO") + QString(24, QLatin1Char(' '))));
    QCOMPARE(anteprime_registrate().size(), anteprime + 1);
    const AnteprimaRegistrata &ricevuta = anteprime_registrate().last();
    // The receipt covers only the payment just stored, with its amount and date and not the first
    // part.
    QCOMPARE(QFileInfo(ricevuta.file).fileName(), QStringLiteral("ricevuta_clienti.rpt"));
    QCOMPARE(ricevuta.titolo, QStringLiteral("ROSSI FORNITURE SRL"));
    QVERIFY(ricevuta.massimizzata);
    QVERIFY2(ricevuta.testo.contains(QStringLiteral("Riceviamo la somma di € 1492,14 in data 05/03/2015")),
             qPrintable(ricevuta.testo));
    QVERIFY(!ricevuta.testo.contains(QStringLiteral("352,23")));

    // A stored payment loads into the panel; its kind is shown but does not count as chosen.
    w->List3_click(riga_di(w->partite_chiuse(), id));
    // The closed item now lists two payments after the headings; row 3 is the second.
    QCOMPARE(List2->count(), 4);
    w->List2_click(3);
    QCOMPARE(Text1->text(), QStringLiteral("1492,14"));
    QCOMPARE(Combo1->currentText(), QStringLiteral("CLIENTE HA EFFETTUATO PAGAMENTO CON BONIFICO"));
    // Pressing Command3 with a loaded payment is refused for the kind, so the same payment cannot
    // be stored twice.
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("Errore: Inserire una modalita di pagamento"));
    // A click on the heading row of the payments leaves the panel as it is.
    w->List2_click(0);
    // The panel still shows the loaded payment.
    QCOMPARE(Text1->text(), QStringLiteral("1492,14"));

    // Deleting: No keeps the payment, Yes removes it without a message and reopens the invoice.
    w->List2_click(3);
    // svuota clears the recorded messages, so the count below covers only the two deletion
    // attempts.
    a->messaggi.svuota();
    a->messaggi.risposte.enqueue(false);
    QVERIFY(premi(w, "Command5"));
    // After No, the paid sum is still the whole total.
    QCOMPARE(somma_pagata(Verso::uscita, id)->db(), Currency::daTesto(QStringLiteral("1844,37"))->db());
    a->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command5"));
    // Two messages, both the confirmation: one for No and one for Yes. A successful deletion here
    // adds no message of its own.
    QCOMPARE(a->messaggi.mostrati.size(), 2);
    QCOMPARE(a->messaggi.mostrati.last().testo, QStringLiteral("Sei sicuro di voler eliminare il pagamento corrente?"));
    QCOMPARE(a->messaggi.mostrati.last().titolo, titolo_programma);
    // Deleting the second payment leaves 352,23 paid, so the remainder is 1492,14 again.
    QVERIFY(testo_di(w->partite_aperte(), id).contains(QStringLiteral(" ACCONTO (rimanenza  1492,14)")));
    QCOMPARE(riga_di(w->partite_chiuse(), id), -1);
}

void TestPagamenti::pagamenti_uscita_filtri_e_stampe()
{
    const qint64 rossi = parte(QStringLiteral("ROSSI SRL"), 1);
    const qint64 verdi = parte(QStringLiteral("VERDI SAS"), 1);
    Documento doc;
    // Three outgoing invoices: 7 of one customer, and 8 and 9 of another dated a day later. Number
    // 9 is paid in full.
    doc.cliente = rossi;
    doc.numero = 7;
    doc.scadenza = QStringLiteral("2015-01-20");
    const qint64 rossi_aperta = documento(*a, Verso::uscita, doc);
    doc.cliente = verdi;
    doc.numero = 8;
    doc.data = QStringLiteral("2015-01-11");
    doc.scadenza = QStringLiteral("2015-02-01");
    const qint64 verdi_aperta = documento(*a, Verso::uscita, doc);
    doc.numero = 9;
    const qint64 verdi_chiusa = documento(*a, Verso::uscita, doc);
    pagamento(*a, Verso::uscita, verdi_chiusa, QStringLiteral("1220"));
    // A line, so that the reprint has something to print.
    a->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                          " aliquota_iva) select id_fattura, (select min(id_articolo) from articoli), 1, 1000, 22"
                          " from fatture_uscita where id_numero = ?"),
           {verdi_chiusa});
    // The line's article came from the smallest existing article id, which is null on an empty
    // table. In that case an article is added, and every line is pointed at it.
    if (!a->valore(QStringLiteral("select count(*) from articoli")).toInt())
        a->sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello) values ('A1', 'ACME', 'X')"));
    a->sql(QStringLiteral("update elementi_fatturati set id_articolo = (select min(id_articolo) from articoli)"));

    auto *w = apri<Pagamenti_uscita>(QStringLiteral("Pagamenti_uscita"));
    // The window opens ordered by date, newest first, so 8 comes before 7.
    QCOMPARE(id_lista(w->partite_aperte()), (QList<qint64>{verdi_aperta, rossi_aperta}));

    // "Dal cliente" searches at every change and orders by due date, also once emptied again.
    auto *Text9 = controllo<QLineEdit>(w, "Text9");
    // Typing in the box filters at once.
    Text9->setText(QStringLiteral("ros"));
    QCOMPARE(id_lista(w->partite_aperte()), {rossi_aperta});
    Text9->clear();
    // Once the box is emptied, the list is ordered by due date: 7 falls due before 8.
    QCOMPARE(id_lista(w->partite_aperte()), (QList<qint64>{rossi_aperta, verdi_aperta}));
    doc.cliente = rossi;
    doc.numero = 10;
    doc.data = QStringLiteral("2015-01-20");
    doc.scadenza = QStringLiteral("2015-05-01");
    const qint64 nuova = documento(*a, Verso::uscita, doc);
    // A document added after opening appears only after Command4, with the date order back: 10
    // (newest), then 8, then 7.
    QVERIFY(premi(w, "Command4"));
    QCOMPARE(id_lista(w->partite_aperte()), (QList<qint64>{nuova, verdi_aperta, rossi_aperta}));

    // Closed items: the number filters at once; "filtra" uses dates and number, not the name.
    auto *Text14 = controllo<QLineEdit>(w, "Text14");
    // Number 8 is open, not closed, so the closed list stays empty; 9 matches.
    Text14->setText(QStringLiteral("8"));
    QVERIFY(id_lista(w->partite_chiuse()).isEmpty());
    Text14->setText(QStringLiteral("9"));
    QCOMPARE(id_lista(w->partite_chiuse()), {verdi_chiusa});
    Text14->clear();
    // The name box on the closed side filters at once too: that customer has no closed document.
    controllo<QLineEdit>(w, "Text8")->setText(QStringLiteral("rossi"));
    QVERIFY(id_lista(w->partite_chiuse()).isEmpty());
    controllo<QLineEdit>(w, "Text12")->setText(QStringLiteral("11/01/2015"));
    // Command2 with a start date leaves the name out, so 9 is back.
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(id_lista(w->partite_chiuse()), {verdi_chiusa});
    // An end day before the start day leaves nothing.
    controllo<QLineEdit>(w, "Text13")->setText(QStringLiteral("10/01/2015"));
    QVERIFY(premi(w, "Command2"));
    QVERIFY(id_lista(w->partite_chiuse()).isEmpty());
    // "Aggiorna" gives the default lists though the boxes keep their text.
    QVERIFY(premi(w, "Command4"));
    QCOMPARE(id_lista(w->partite_chiuse()), {verdi_chiusa});

    // The reprint before any choice says so; after a choice and "Nuovo" it reprints that document.
    QVERIFY(premi(w, "Command8"));
    // Command8 with nothing ever chosen.
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("Errore: Selezionare una fattura"));
    w->List3_click(riga_di(w->partite_chiuse(), verdi_chiusa));
    // Command1 clears the chosen number, yet Command8 still reprints the document chosen before
    // it.
    QVERIFY(premi(w, "Command1"));
    QCOMPARE(w->numero_selezionato(), -1);
    const int anteprime = static_cast<int>(anteprime_registrate().size());
    QVERIFY(premi(w, "Command8"));
    QCOMPARE(anteprime_registrate().size(), anteprime + 1);
    QCOMPARE(QFileInfo(anteprime_registrate().last().file).fileName(), QStringLiteral("fattura.rpt"));
    // The reprint's title is intestazione_azienda.
    QCOMPARE(anteprime_registrate().last().titolo, intestazione_azienda());
    // A click on a heading row leaves the key, so a double click there reprints the same document.
    w->List1_click(0);
    // Row 0 is a heading, so the invoice's key is kept.
    QCOMPARE(w->fattura_selezionata(),
             a->valore(QStringLiteral("select id_fattura from fatture_uscita where id_numero = ?"), {verdi_chiusa})
                 .toString());
}

void TestPagamenti::pagamenti_entrata_filtri_ed_eliminazione()
{
    const qint64 alfa = parte(QStringLiteral("ALFA SRL"), 2);
    const qint64 beta = parte(QStringLiteral("BETA SRL"), 2);
    // A supplier with town id 999999, which is left out of the supplier combo.
    parte(QStringLiteral("SENZA COMUNE"), 2, 999999);
    Documento doc;
    doc.tipo = FATTURA_ACQUISTO;
    doc.cliente = alfa;
    doc.numero = 1;
    const qint64 alfa_1 = documento(*a, Verso::entrata, doc);
    doc.cliente = beta;
    doc.numero = 2;
    doc.data = QStringLiteral("2015-02-20");
    const qint64 beta_2 = documento(*a, Verso::entrata, doc);
    // Number 3 keeps the later date and the second supplier; paid in full, it is the only closed
    // item.
    doc.numero = 3;
    const qint64 beta_3 = documento(*a, Verso::entrata, doc);
    pagamento(*a, Verso::entrata, beta_3, QStringLiteral("1220"));

    auto *w = apri<Pagamenti_entrata>(QStringLiteral("Pagamenti_entrata"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Pagamenti Entrata"));
    // Only the suppliers' payment kinds.
    auto *Combo1 = controllo<QComboBox>(w, "Combo1");
    // Three kinds, each a supplier payment.
    QCOMPARE(Combo1->count(), 3);
    for (int i = 0; i < Combo1->count(); ++i)
        QVERIFY(Combo1->itemText(i).startsWith(QStringLiteral("EFFETTUATO PAGAMENTO A FORNITORE")));
    // The supplier filter: all, then the suppliers with a valid town; nothing chosen.
    auto *Combo2 = controllo<QComboBox>(w, "Combo2");
    // "All" plus the two suppliers; the one without a valid town is missing. Each name is padded
    // to 40, plus one space.
    QCOMPARE(Combo2->count(), 3);
    QCOMPARE(Combo2->itemText(0), QStringLiteral("TUTTI I FORNITORI"));
    QCOMPARE(Combo2->itemText(1), QStringLiteral("ALFA SRL").leftJustified(40) + QLatin1Char(' '));
    QCOMPARE(Combo2->currentIndex(), -1);

    // Choosing a supplier changes nothing until "fitra"; the choice of a document keeps it.
    QVERIFY(seleziona_combo(Combo2, beta));
    // seleziona_combo is given the supplier's id, and the lists stay as they were until Command9.
    QCOMPARE(id_lista(w->partite_aperte()).size(), 2);
    QVERIFY(premi(w, "Command9"));
    QCOMPARE(id_lista(w->partite_aperte()), {beta_2});
    w->List1_click(riga_di(w->partite_aperte(), beta_2));
    // Label7 shows the supplier of the chosen document.
    QVERIFY(controllo<QLabel>(w, "Label7")->text().contains(QStringLiteral(" Fornitore: BETA SRL\nVIA ROMA 1\n")));
    // The filter stays on this supplier after the choice, and also through Command4.
    QCOMPARE(w->fornitore_filtro(), beta);
    QVERIFY(premi(w, "Command4"));
    QCOMPARE(id_lista(w->partite_aperte()), {beta_2});
    // Index 0, all suppliers, applied with Command9.
    QVERIFY(seleziona_combo(Combo2, 0));
    QVERIFY(premi(w, "Command9"));
    // Same due date: the party's name from Z to A.
    QCOMPARE(id_lista(w->partite_aperte()), (QList<qint64>{beta_2, alfa_1}));

    // The closed items: the four boxes always filter together.
    controllo<QLineEdit>(w, "Text12")->setText(QStringLiteral("01/02/2015"));
    // From the first of February with name "b", only 3 matches; from a day after its date, nothing
    // does.
    controllo<QLineEdit>(w, "Text4")->setText(QStringLiteral("b"));
    QCOMPARE(id_lista(w->partite_chiuse()), {beta_3});
    controllo<QLineEdit>(w, "Text12")->setText(QStringLiteral("21/02/2015"));
    controllo<QLineEdit>(w, "Text4")->setText(QStringLiteral("be"));
    QVERIFY(id_lista(w->partite_chiuse()).isEmpty());
    controllo<QLineEdit>(w, "Text12")->clear();
    // Once the date is cleared, Command2 gives 3 again, with "be" still in the name box.
    QVERIFY(premi(w, "Command2"));
    QCOMPARE(id_lista(w->partite_chiuse()), {beta_3});

    // Deleting the payment reopens the document; this window confirms it.
    w->List3_click(riga_di(w->partite_chiuse(), beta_3));
    // Row 2 is the first payment after the two heading lines.
    w->List2_click(2);
    QVERIFY(w->pagamento_selezionato() > 0);
    a->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command5"));
    // This window reports the deletion, unlike the collections window.
    QCOMPARE(a->messaggi.ultimo(), QStringLiteral("Partita: PAGAMENTO ELIMINATO"));
    QVERIFY(id_lista(w->partite_aperte()).contains(beta_3));
    QVERIFY(id_lista(w->partite_chiuse()).isEmpty());
    // "Elimina" with nothing chosen does nothing.
    a->messaggi.svuota();
    // After a deletion nothing is chosen, so Command5 shows no message, not even the confirmation.
    QVERIFY(premi(w, "Command5"));
    QVERIFY(a->messaggi.mostrati.isEmpty());
}

// A write the database refuses shows its error, never the success that would follow.
void TestPagamenti::scrittura_fallita_non_conferma()
{
    Documento doc;
    doc.cliente = parte(QStringLiteral("ROSSI SRL"), 2);
    doc.tipo = FATTURA_ACQUISTO;
    const qint64 id = documento(*a, Verso::entrata, doc);
    // One payment already exists, so a count of 1 below shows nothing was added or removed.
    pagamento(*a, Verso::entrata, id, QStringLiteral("100"));
    // SQLite triggers that abort every insert and every delete on the incoming payments with a
    // fixed message.
    a->sql(QStringLiteral("create trigger blocca_inserimento before insert on pagamenti_entrata"
                          " begin select raise(abort, 'scrittura bloccata'); end"));
    a->sql(QStringLiteral("create trigger blocca_eliminazione before delete on pagamenti_entrata"
                          " begin select raise(abort, 'scrittura bloccata'); end"));

    auto *w = apri<Pagamenti_entrata>(QStringLiteral("Pagamenti_entrata"));
    w->List1_click(riga_di(w->partite_aperte(), id));
    // Kind 5, an incoming kind.
    QVERIFY(seleziona_combo(controllo<QComboBox>(w, "Combo1"), 5));
    controllo<QLineEdit>(w, "Text1")->setText(QStringLiteral("50"));
    QVERIFY(premi(w, "Command3"));
    // The message shown is the database's own, prefixed with "Errore: ".
    QVERIFY(a->messaggi.ultimo().startsWith(QStringLiteral("Errore: ")));
    QVERIFY(a->messaggi.ultimo().contains(QStringLiteral("scrittura bloccata")));
    QCOMPARE(conta(*a, QStringLiteral("pagamenti_entrata")), 1);
    // The panel is kept for another try.
    QCOMPARE(w->numero_selezionato(), id);

    // Row 2 is the stored payment.
    w->List2_click(2);
    a->messaggi.svuota();
    a->messaggi.risposte.enqueue(true);
    QVERIFY(premi(w, "Command5"));
    // Two messages: the confirmation and the error.
    QCOMPARE(a->messaggi.mostrati.size(), 2);
    QVERIFY(a->messaggi.ultimo().contains(QStringLiteral("scrittura bloccata")));
    // testi() gives every recorded message text, so the success text is absent from all of them.
    QVERIFY(!a->messaggi.testi().contains(QStringLiteral("Partita: PAGAMENTO ELIMINATO")));
    QCOMPARE(conta(*a, QStringLiteral("pagamenti_entrata")), 1);
}

void TestPagamenti::bonifico_tre_fatture()
{
    // The company's name, address and bank code, which the transfer's causal repeats.
    a->sql(QStringLiteral("update azienda set ragione_sociale = 'ROSSI FORNITURE SRL', indirizzo = 'VIA DANTE 12',"
                          " abi_cab_cc = 'IT02A0306909606100000012345'"));
    const qint64 alfa = parte(QStringLiteral("ALFA SRL"), 2);
    const qint64 senza_comune = parte(QStringLiteral("SENZA COMUNE"), 2, 999999);
    // A purchase invoice of the given supplier, with its number and total.
    auto fattura = [&](qint64 cliente, qint64 numero, const char *totale) {
        Documento doc;
        doc.tipo = FATTURA_ACQUISTO;
        doc.cliente = cliente;
        doc.numero = numero;
        doc.totale = QString::fromLatin1(totale);
        return documento(*a, Verso::entrata, doc);
    };
    const qint64 f1 = fattura(alfa, 11, "100,5");
    const qint64 f2 = fattura(alfa, 12, "200");
    const qint64 f3 = fattura(alfa, 13, "1000,25");
    pagamento(*a, Verso::entrata, f3, QStringLiteral("500"));
    // Document 14 belongs to the supplier without a valid town.
    const qint64 orfana = fattura(senza_comune, 14, "50");

    auto *w = apri<Pagamenti_entrata>(QStringLiteral("Pagamenti_entrata"));
    auto *Text9 = controllo<QPlainTextEdit>(w, "Text9");
    auto *Text10 = controllo<QPlainTextEdit>(w, "Text10");
    auto *Text11 = controllo<QLineEdit>(w, "Text11");
    w->List1_DblClick(0); // a heading row: nothing
    QVERIFY(Text9->toPlainText().isEmpty());
    // Each double click adds one invoice to the transfer.
    for (qint64 id : {f1, f2, f3})
        w->List1_DblClick(riga_di(w->partite_aperte(), id));
    // The supplier without a valid town changes nothing.
    w->List1_DblClick(riga_di(w->partite_aperte(), orfana));
    // A partly paid document still adds its whole total.
    QCOMPARE(Text11->text(), QStringLiteral("1300,75"));
    // 100,5 + 200 + 1000,25 = 1300,75. Each document adds a line starting with a newline that
    // gives its number, date and total.
    QCOMPARE(Text9->toPlainText(), QStringLiteral("\nFatt. 11 del 10/01/2015 di euro 100,5"
                                                  "\nFatt. 12 del 10/01/2015 di euro 200"
                                                  "\nFatt. 13 del 10/01/2015 di euro 1000,25"));
    // The beneficiary block: the name, address lines and the supplier's bank code.
    QCOMPARE(Text10->toPlainText(),
             QStringLiteral("Beneficiario: ALFA SRL\nVIA ROMA 1\n35031 ABANO TERME PD\nIT60X0542811101000000123456"));
    // The caption shows the last document's total and its supplier.
    QVERIFY(controllo<QLabel>(w, "Label7")
                ->text()
                .contains(QStringLiteral(" Totale Fattura: 1000,25 FORNITORE: ALFA SRL")));

    // The amount printed is the box as typed over.
    Text11->setText(QStringLiteral("1300"));
    // Command8 opens the transfer window. Its text is the beneficiary block, a blank line, the
    // causal with the company's name and address, the document lines, the company's bank code and
    // the amount as typed.
    QVERIFY(premi(w, "Command8"));
    auto *finestra = qobject_cast<bonifico *>(finestra_aperta(QStringLiteral("bonifico")));
    QVERIFY(finestra);
    QCOMPARE(finestra->windowTitle(), QStringLiteral("Bonifico"));
    QCOMPARE(finestra->testo(), QStringLiteral("Beneficiario: ALFA SRL\nVIA ROMA 1\n35031 ABANO TERME PD\n"
                                               "IT60X0542811101000000123456\n\n"
                                               "CAUSALE: Pagamento eseguito da ROSSI FORNITURE SRL\n"
                                               "VIA DANTE 12\n"
                                               "Fatt. 11 del 10/01/2015 di euro 100,5\n"
                                               "Fatt. 12 del 10/01/2015 di euro 200\n"
                                               "Fatt. 13 del 10/01/2015 di euro 1000,25\n"
                                               "IT02A0306909606100000012345\n"
                                               "IMPORTO: 1300"));
    // The same document twice counts twice; the running total ignores the edit.
    w->List1_DblClick(riga_di(w->partite_aperte(), f2));
    // 1300,75 + 200 = 1500,75: the typed 1300 is not the base.
    QCOMPARE(Text11->text(), QStringLiteral("1500,75"));

    // The window prints its own image.
    QTemporaryDir cartella;
    QPrinter stampante(QPrinter::ScreenResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(cartella.filePath(QStringLiteral("bonifico.pdf")));
    // esegui_stampa is replaced so that the window's print goes to a PDF in a temporary folder.
    finestra->esegui_stampa = [&stampante](QWidget *f) { return stampa_finestra_su(f, stampante); };
    QVERIFY(premi(finestra, "Command1"));
    // The check only asks that the PDF is larger than 1000 bytes.
    QVERIFY(QFileInfo(stampante.outputFileName()).size() > 1000);

    // "Pulisci", then "Stampa": two empty lines, no document, amount 0.
    QVERIFY(premi(w, "Command7"));
    // Command7 resets the total to a default Currency.
    QCOMPARE(w->totale_del_bonifico(), Currency());
    QVERIFY(premi(w, "Command8"));
    // With nothing added, the text starts with two empty lines and ends with amount 0.
    QCOMPARE(finestra->testo(), QStringLiteral("\n\nCAUSALE: Pagamento eseguito da ROSSI FORNITURE SRL\n"
                                               "VIA DANTE 12\nIT02A0306909606100000012345\nIMPORTO: 0"));
}

void TestPagamenti::caselle_ferme_alla_scelta_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("doppio");
    // The double click is tried only in the incoming window, where it also adds to the transfer.
    QTest::newRow("da effettuare") << "Pagamenti_entrata" << false;
    QTest::newRow("da effettuare, nel bonifico") << "Pagamenti_entrata" << true;
    QTest::newRow("da riscuotere") << "Pagamenti_uscita" << false;
}

void TestPagamenti::caselle_ferme_alla_scelta()
{
    // Choosing an open item fills the caption over the payment boxes (and, with a double click,
    // the transfer beside them): nothing moves under the hand.
    QFETCH(QString, nome);
    QFETCH(bool, doppio);
    principale p;
    qint64 id = 0;
    // id receives the open document created for the window.
    FinestraPagamenti *w = apri_nel_principale(*a, p, nome, id);
    QVERIFY(w);
    // The control positions before the click; spostati names each control whose place differs
    // after it.
    const auto prima = posti(w);
    // clicca_riga clicks the row's place in the list, twice when doppio is set.
    QVERIFY(clicca_riga(controllo<QListView>(w, "List1"), riga_di(w->partite_aperte(), id), doppio));
    QCOMPARE(w->numero_selezionato(), id);
    const QStringList mossi = spostati(prima, posti(w));
    QVERIFY2(mossi.isEmpty(), qPrintable(mossi.join(QStringLiteral("; "))));
}

void TestPagamenti::liste_usano_lo_spazio_data()
{
    QTest::addColumn<QString>("nome");
    QTest::newRow("da effettuare") << "Pagamenti_entrata";
    QTest::newRow("da riscuotere") << "Pagamenti_uscita";
}

void TestPagamenti::liste_usano_lo_spazio()
{
    // Maximised at 1366x768 the lists take the height there is: no wide empty band is left under
    // the payment panel, and the open and closed items show a good page of rows each.
    QFETCH(QString, nome);
    principale p;
    qint64 id = 0;
    FinestraPagamenti *w = apri_nel_principale(*a, p, nome, id);
    QVERIFY(w);
    // alto gives a control's top edge in the window's coordinates.
    const auto alto = [w](const char *nome) { return controllo<QWidget>(w, nome)->mapTo(w, QPoint(0, 0)).y(); };
    // The distance from Text1 down to Text3 is the unit of one panel row.
    const int riga_del_pannello = alto("Text3") - alto("Text1");
    auto *Command3 = controllo<QWidget>(w, "Command3");
    // The empty height below Command3's bottom edge, allowed to be at most two panel rows.
    const int sotto = w->height() - (alto("Command3") + Command3->height());
    QVERIFY2(sotto <= 2 * riga_del_pannello, qPrintable(QString::number(sotto)));
    for (const char *lista : {"List1", "List3"}) {
        auto *l = controllo<QListView>(w, lista);
        // The rows that fit: the viewport height divided by the first row's height, in integer
        // division. Each list must fit at least 8.
        const int righe = l->viewport()->height() / l->sizeHintForRow(0);
        QVERIFY2(righe >= 8, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(lista)).arg(righe)));
    }
}

void TestPagamenti::tab_in_ordine_di_lettura_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QStringList>("ordine");
    // Both windows share the panel's order; only the stops before and after it differ.
    const QStringList pannello{"List2", "Text1", "Text2",    "Text3",    "Combo1",
                               "Text5", "Text6", "Command1", "Command3", "Command5"};
    // Incoming: the supplier filter and its buttons, the open list, the closed filters and list,
    // the panel, then the transfer boxes and their buttons.
    QTest::newRow("da effettuare") << "Pagamenti_entrata"
                                   << QStringList{"Combo2", "Command9", "Command4", "List1",    "Text4",
                                                  "Text14", "Text12",   "Text13",   "Command2", "List3"} +
                                          pannello + QStringList{"Text10", "Text9", "Text11", "Command8", "Command7"};
    QTest::newRow("da riscuotere") << "Pagamenti_uscita"
                                   << QStringList{"Text9",  "Command4", "List1",    "Text8", "Text14",
                                                  "Text12", "Text13",   "Command2", "List3"} +
                                          pannello + QStringList{"Command8", "Command9"};
}

void TestPagamenti::tab_in_ordine_di_lettura()
{
    // From the first box, Tab goes through the window as it reads: top to bottom, each row left
    // to right, the panel before the column beside it.
    QFETCH(QString, nome);
    QFETCH(QStringList, ordine);
    QWidget *w = apri_finestra(nome);
    QVERIFY(w);
    w->resize(1366, 746);
    // entra_con_tab brings focus into the first control of the expected order.
    QVERIFY(entra_con_tab(controllo<QWidget>(w, qPrintable(ordine.first()))));
    QStringList percorso{col_fuoco()};
    // One Tab for each remaining control, reading the focused name after each.
    for (qsizetype i = 1; i < ordine.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        percorso << col_fuoco();
    }
    // The whole path is compared, so a skipped or extra stop shows where it happens.
    QCOMPARE(percorso, ordine);
}

// QTEST_MAIN builds the application and runs every private slot, each after its _data slot fills
// the rows.
QTEST_MAIN(TestPagamenti)
#include "test_pagamenti.moc"
