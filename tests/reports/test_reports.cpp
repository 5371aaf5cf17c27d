// The report control and its layouts, the company letterhead and the company window.
#include "app/calcolo_di_fondo.h"
#include "app/modulo.h"
#include "platform/stampante.h"
#include "registries/Azienda.h"
#include "reports/anteprima.h"
#include "reports/documento_report.h"
#include "reports/impaginazione.h"
#include "reports/report.h"
#include "tests/support/ambiente_test.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

namespace {

// Writes `testo` as UTF-8 to `percorso`, truncating whatever was there before, and fails the
// running test when the file cannot be opened for writing.
void scrivi_file(const QString &percorso, const QString &testo)
{
    QFile f(percorso);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(testo.toUtf8());
}

// Sales per customer: a group per customer with subtotals, a summary per document type,
// the grand total and a sum in the totals block.
const char *layout_fatturato = R"(; sales per customer
[report]
nome = Fatturato per cliente
intestazione_documento = Fatturato per cliente dal {data_da:data}
query = select 1

[gruppo]
campo = cliente
titolo = Cliente: {ragione_sociale_dest} ({citta_dest})

[colonna]
campo = numero
titolo = Numero
larghezza = 8
formato = intero

[colonna]
campo = data
titolo = Data
larghezza = 12
formato = data

[colonna]
campo = descrizione_tipologia
titolo = Documento
larghezza = 25

[colonna]
campo = totale_imponibile
titolo = Imponibile
larghezza = 14
formato = decimillesimi
totale = somma

[colonna]
campo = iva
titolo = IVA
larghezza = 12
formato = decimillesimi
totale = somma

[colonna]
campo = totale_fattura
titolo = Totale
larghezza = 14
formato = decimillesimi
totale = somma

[riepilogo]
titolo = Riepilogo per tipo di documento
raggruppa = descrizione_tipologia
colonna = descrizione_tipologia | Documento | testo | valore
colonna = numero | Quanti | intero | conta
colonna = espressione(totale_imponibile * 2 / 10) | Provvigione 20% | decimillesimi | somma

[totali]
riga = Documenti dal | {data_da:data}
riga = Totale fatturato | somma(totale_fattura):decimillesimi
totale_generale = si

[piede]
riga = Stampa riservata all'amministrazione
riga = Nota: {nota}
)";

// Two bound values: the first comes back as the `data_da` column so that the heading and the
// totals block can print it, and the second bounds the rows by date. Sorting by name and then by
// customer id keeps each customer's rows together, which the `[gruppo]` on `cliente` needs. `nota`
// is always null, and the expected text in the grouping test has no "Nota:" line.
const char *query_fatturato =
    "select ? as data_da, numero, data, descrizione_tipologia, cliente, ragione_sociale_dest, citta_dest, "
    "totale_imponibile, iva, totale_fattura, null as nota from v_fatture_uscita where data >= ? "
    "order by ragione_sociale_dest, cliente, data, numero";

// The company these tests print as: the database ships without any firm's data.
void azienda_di_prova(AmbienteTest &amb)
{
    // Fills the single company row that the letterhead and company window tests read; town id 3986
    // is the one those tests expect to print as "20121 MILANO MI".
    amb.sql(QStringLiteral(
        "update azienda set ragione_sociale = 'ROSSI FORNITURE SRL', indirizzo = 'VIA DANTE ALIGHIERI 12', "
        "citta = 3986, citta_operativo = 3986, pi = '07342150963', codfis = '07342150963', "
        "data_registrazione = '2024-01-02', codice_fiscale_utilizzatore = 'RSSMRA70A01F205V'"));
}

// Amounts are in ten-thousandths, the `decimillesimi` format: 1000000 prints as 100,00. Type 1 is
// described as an invoice and any other type as a credit note. The total is imponibile + iva; for
// example 255050 + 56111 = 311161, which prints as 31,12.
void inserisci_fattura(AmbienteTest &amb, const QString &chiave, int numero, const QString &data, int tipo,
                       qint64 cliente, const QString &ragione_sociale, qint64 imponibile, qint64 iva)
{
    amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, "
                           "descrizione_tipologia, cliente, ragione_sociale_dest, citta_dest, totale_imponibile, "
                           "iva, totale_fattura) values (?, ?, ?, ?, ?, ?, ?, 'MILANO', ?, ?, ?)"),
            {chiave, numero, data, tipo, tipo == 1 ? QStringLiteral("Fattura") : QStringLiteral("Nota di credito"),
             cliente, ragione_sociale, imponibile, iva, imponibile + iva});
}

// A long report: groups in two levels with subtotals, sums, a bar, descriptions that wrap on
// two or three lines, a summary, the totals and a footer. `{orientamento}` and `{sottogruppo}`
// are filled by each case.
const char *layout_lungo = R"([report]
nome = Prova lunga
orientamento = {orientamento}
intestazione_documento = Movimenti dal {da}
{sottogruppo}
[gruppo]
campo = gruppo
titolo = Gruppo {gruppo}

[colonna]
campo = n
titolo = N.
larghezza = 6
formato = intero

[colonna]
campo = descrizione
titolo = Descrizione
larghezza = {larghezza}

[colonna]
campo = quantita
titolo = Quantità
larghezza = 8
formato = numero
totale = somma

[colonna]
campo = importo
titolo = Importo
larghezza = 10
formato = importo
totale = somma

[colonna]
campo = importo
titolo = Grafico
larghezza = 16
formato = barra{scala}

[riepilogo]
titolo = Riepilogo per parte
raggruppa = sotto
colonna = sotto | Parte | intero
colonna = n | Righe | intero | conta
colonna = importo | Importo | importo | somma

[totali]
riga = Totale degli importi | somma(importo):importo
totale_generale = si

[piede]
riga = Fine della prova
)";

// `righe` rows of `lunghezza` characters of description at most, numbered from 1: 40 to a group.
const char *query_lunga = "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                          "select '01/01/2020' as da, i as n, i / 40 as gruppo, (i / 9) % 3 as sotto, "
                          "substr(replace(hex(zeroblob(?)), '00', 'parola '), 1, 10 + (i * 37) % ?) as descrizione, "
                          "((i * 7919) % 100000) / 100.0 as importo, (i % 11) * 0.5 as quantita from n";

// The long report's layout as a file of the application folder; its bars scaled to the largest
// amount (which needs every row before the first page), or to a fixed `scala`.
void scrivi_layout_lungo(bool orizzontale, bool sottogruppo, int larghezza = 40, int scala = 0)
{
    // Every placeholder is replaced in place. With `scala` > 0, "\nscala = N" is appended to
    // "formato = barra" and becomes a key of the bar column. Otherwise nothing is added, and the
    // bars are scaled to the largest amount.
    QString t = QString::fromUtf8(layout_lungo);
    t.replace(QStringLiteral("{scala}"), scala > 0 ? QStringLiteral("\nscala = %1").arg(scala) : QString());
    t.replace(QStringLiteral("{orientamento}"),
              orizzontale ? QStringLiteral("orizzontale") : QStringLiteral("verticale"));
    // With `sottogruppo`, a `[sottogruppo]` section on `sotto` goes in before `[gruppo]`; without
    // it, the layout has one level of groups.
    t.replace(QStringLiteral("{sottogruppo}"),
              sottogruppo ? QStringLiteral("[sottogruppo]\ncampo = sotto\ntitolo = Parte {sotto}\n") : QString());
    t.replace(QStringLiteral("{larghezza}"), QString::number(larghezza));
    // The file goes into the application folder because a layout is looked up only there, whatever
    // path is given (see file_cercato_solo_nella_cartella).
    scrivi_file(percorso_applicazione(QStringLiteral("lungo.rpt")), t);
}

// A report control set for the long report.
ControlloReport report_lungo(int righe, int lunghezza = 90)
{
    // The titles are joined with CR LF; the text output of the report turns this into a single
    // "\n" (see impostazioni_restano_fino_al_reset).
    ControlloReport r;
    r.imposta_titolo(QStringLiteral("ROSSI FORNITURE SRL\r\nVIA DANTE ALIGHIERI 12"));
    // `lunghezza` is bound twice: once as the zeroblob size that builds the pool of repeated
    // words, and once as the modulus of the description's length. For row 1 with 90 the length is
    // 10 + 37 % 90 = 47; for row 3 it is 10 + 111 % 90 = 31. Row `i` falls in group i / 40 and in
    // part (i / 9) % 3. Its amount is (i·7919 % 100000) / 100, which is 79.19 for row 1.
    r.imposta_query(QString::fromLatin1(query_lunga), {righe, lunghezza, lunghezza});
    r.imposta_file(QStringLiteral("lungo.rpt"));
    return r;
}

// A page as a picture, small: what two ways of laying a page out must both paint.
template <class Disegna> QImage pagina_dipinta(const report::Foglio &f, Disegna disegna)
{
    // Painting is shrunk 15 times so that comparing hundreds of pages stays cheap. The +1 keeps
    // the last partial pixel. Both ways of painting go through this same routine, so their images
    // can be compared with ==.
    constexpr double riduzione = 15;
    QImage immagine(int(f.area.width() / riduzione) + 1, int(f.area.height() / riduzione) + 1, QImage::Format_RGB32);
    immagine.fill(Qt::white);
    // The dots-per-inch resolution is turned into dots per metre (1200 / 0.0254 ≈ 47244), so fonts
    // measured on the image match the sheet that the layout was computed for.
    const int punti_metro = qRound(f.risoluzione / 0.0254);
    immagine.setDotsPerMeterX(punti_metro);
    immagine.setDotsPerMeterY(punti_metro);
    QPainter p(&immagine);
    p.scale(1 / riduzione, 1 / riduzione);
    disegna(p);
    return immagine;
}

// The preview of a print the test starts, once it is on screen.
report::AnteprimaStampa *anteprima_aperta()
{
    // The preview runs as a modal dialog, so while it is open it is the active modal widget. Any
    // other modal widget, or none, gives null.
    return qobject_cast<report::AnteprimaStampa *>(QApplication::activeModalWidget());
}

// Runs `fai` on the preview as soon as it is on screen (the rows may take a while to read), once.
void quando_aperta(const std::function<void(report::AnteprimaStampa *)> &fai)
{
    // The timer is parented to the application, so it outlives the caller's scope while `stampa`
    // blocks. It polls every 10 ms until the preview shows up.
    auto *guarda = new QTimer(qApp);
    QObject::connect(guarda, &QTimer::timeout, [guarda, fai] {
        report::AnteprimaStampa *a = anteprima_aperta();
        if (!a)
            return;
        // The timer is stopped and scheduled for deletion before `fai` runs. `fai` usually spins
        // the event loop (qWaitFor), and a timer still running would call it again from inside
        // itself.
        guarda->stop();
        guarda->deleteLater();
        fai(a);
    });
    guarda->start(10);
}

// Runs `azione`, a button of the preview pressed by a hand, and says whether it answered at once.
// Still busy after five seconds, it waits for what will not come (the rows of a reading that
// stopped): the hand then presses "Annulla" in every progress box, every five seconds, so that the
// test goes on and fails rather than wait for its time-out.
bool risponde_subito(report::AnteprimaStampa *a, const std::function<void()> &azione)
{
    // `limite` repeats every 5000 ms, but it can fire only while `azione` runs a nested event
    // loop, for example a progress box. So `in_attesa` stays false when `azione` returns without
    // waiting that long.
    bool in_attesa = false;
    QTimer limite;
    QObject::connect(&limite, &QTimer::timeout, [&] {
        in_attesa = true;
        // Progress boxes may be children of the preview or top-level windows, so both places are
        // searched. Each box found is cancelled, which ends its nested loop and lets `azione`
        // return.
        QList<QProgressDialog *> scatole = a->findChildren<QProgressDialog *>();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QProgressDialog *>(w))
                scatole << d;
        for (QProgressDialog *d : std::as_const(scatole))
            d->cancel();
    });
    limite.start(5000);
    azione();
    // The lambda captures locals by reference; this is sound only because `limite` is destroyed
    // here, before they are.
    return !in_attesa;
}

// The hand that presses "Annulla" in the first progress box that comes up: the box's title
// and text are kept. A click is what a hand does; it comes as a posted event, which a box
// shown in the middle of a statement takes too.
class Annulla : public QObject
{
public:
    // The filter is installed on the whole application, so it sees the Show event of any widget.
    // It is removed in the destructor, so a hand lives only as long as the scope that holds it.
    Annulla() { qApp->installEventFilter(this); }
    ~Annulla() override { qApp->removeEventFilter(this); }
    QString titolo, testo;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<QProgressDialog *>(o);
        // Only the first progress box is recorded: once `titolo` is set, later Show events are let
        // through untouched.
        if (e->type() != QEvent::Show || !d || !titolo.isEmpty())
            return false;
        titolo = d->windowTitle();
        testo = d->labelText();
        // The click is queued so that it arrives after the box has finished showing and is running
        // its loop. The QPointer skips it if the box is destroyed before the event is handled. The
        // first push button that the box contains is the one clicked.
        QMetaObject::invokeMethod(
            d,
            [d = QPointer<QProgressDialog>(d)] {
                if (d)
                    QTest::mouseClick(d->findChild<QPushButton *>(), Qt::LeftButton);
            },
            Qt::QueuedConnection);
        // Returning false lets the Show event go on to the box as usual.
        return false;
    }
};

// Files of a folder, for "nothing left behind".
QStringList file_in(const QString &cartella)
{
    // Hidden files are listed too, so a temporary file left beside the PDF shows up in the
    // comparison.
    return QDir(cartella).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

// Each private slot is a test; a slot named with `_data` supplies the rows for the slot of the
// same name without it.
class TestReports : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs this before each test function and each data row, so every row gets a new
    // environment with the company data filled in.
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        azienda_di_prova(*amb);
    }
    // Destroys the environment after each test or row, before the next `init` builds another.
    void cleanup() { amb.reset(); }

    void impostazioni_restano_fino_al_reset();
    void raggruppamento_subtotali_e_totali();
    void due_livelli_di_gruppo();
    void somme_esatte_data();
    void somme_esatte();
    void barre_data();
    void barre();
    void molte_righe_piu_pagine();
    void impaginazione_data();
    void impaginazione();
    void nessun_dato_data();
    void nessun_dato();
    void nome_file_ridotto_data();
    void nome_file_ridotto();
    void nome_del_pdf_data();
    void nome_del_pdf();
    void file_cercato_solo_nella_cartella();
    void errori_data();
    void errori();
    void errore_mostrato_da_stampa();
    void anteprima_data();
    void anteprima();
    void pagine_nei_due_modi_data();
    void pagine_nei_due_modi();
    void prima_pagina_prima_del_conteggio();
    void memoria_segue_lo_schermo();
    void annullata_nella_lettura();
    void annullata_nell_impaginazione();
    void a_pezzi_come_intera();
    void a_pezzi_chiusa_nella_lettura();
    void lettura_interrotta_data();
    void lettura_interrotta();
    void annullata_nella_scrittura_data();
    void annullata_nella_scrittura();
    void pdf_non_scrivibile_data();
    void pdf_non_scrivibile();
    void zoom_cliente_data();
    void zoom_cliente();
    void carta_intestata_data();
    void carta_intestata();
    void immagine_finestra();
    void azienda_comuni_data();
    void azienda_comuni();
    void azienda_controllo_data();
    void azienda_controllo();
    void azienda_salva();
    void azienda_al_primo_avvio();

private:
    // Owned here so that `init` and `cleanup` can build it again around each test;
    // azienda_al_primo_avvio also replaces it partway through.
    std::unique_ptr<AmbienteTest> amb;

    // The PDF that most tests write goes in the environment's own folder.
    QString pdf() const { return QDir(amb->cartella()).filePath(QStringLiteral("prova.pdf")); }
    void fatture_di_prova();
};

// Customer 7 has two invoices and customer 9 has one invoice and one credit note (type 4, negative
// amounts). The fifth row is dated before the period the queries bind, so it must never reach a
// total.
void TestReports::fatture_di_prova()
{
    inserisci_fattura(*amb, QStringLiteral("k1"), 1, QStringLiteral("2015-01-10"), 1, 7, QStringLiteral("BIANCHI SRL"),
                      1000000, 220000);
    inserisci_fattura(*amb, QStringLiteral("k2"), 4, QStringLiteral("2015-02-03"), 1, 7, QStringLiteral("BIANCHI SRL"),
                      255050, 56111);
    inserisci_fattura(*amb, QStringLiteral("k3"), 2, QStringLiteral("2015-01-15"), 1, 9, QStringLiteral("VERDI SNC"),
                      333300, 73326);
    inserisci_fattura(*amb, QStringLiteral("k4"), 1, QStringLiteral("2015-02-20"), 4, 9, QStringLiteral("VERDI SNC"),
                      -100000, -22000);
    // Before the period: left out by the bound date.
    inserisci_fattura(*amb, QStringLiteral("k0"), 9, QStringLiteral("2014-12-30"), 1, 7, QStringLiteral("BIANCHI SRL"),
                      5000000, 1100000);
}

// Checks that a `ControlloReport` keeps its query, values, title, file and maximized flag from one
// print to the next, and that `reset` clears them all.
void TestReports::impostazioni_restano_fino_al_reset()
{
    fatture_di_prova();
    scrivi_file(percorso_applicazione(QStringLiteral("fatturato.rpt")), QString::fromUtf8(layout_fatturato));
    ControlloReport r;
    r.imposta_query(QString::fromLatin1(query_fatturato), {QStringLiteral("2015-01-01"), QStringLiteral("2015-01-01")});
    r.imposta_titolo(QStringLiteral("PRIMA DITTA\r\nVIA UNO"));
    r.imposta_file(QStringLiteral("fatturato.rpt"));
    r.imposta_massimizzata(true);
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    // The title given with CR LF comes back in the text with plain "\n" separators.
    QVERIFY(testo.startsWith(QStringLiteral("PRIMA DITTA\nVIA UNO\n")));

    // A second print that sets only the file runs with the query and title left there.
    r.imposta_file(QStringLiteral("fatturato.rpt"));
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    QVERIFY(testo.startsWith(QStringLiteral("PRIMA DITTA\nVIA UNO\n")));
    // The query and both bound values are still there after the second print.
    QCOMPARE(r.query(), QString::fromLatin1(query_fatturato));
    QCOMPARE(r.valori_query().size(), 2);
    QVERIFY(r.massimizzata());

    // After `reset`, every setting reads back empty, and the flag reads back false.
    r.reset();
    QCOMPARE(r.query(), QString());
    QCOMPARE(r.valori_query(), QVariantList());
    QCOMPARE(r.titolo(), QString());
    QCOMPARE(r.file(), QString());
    QVERIFY(!r.massimizzata());
    // After the reset the layout's own query runs again (here one that lacks the fields).
    r.imposta_file(QStringLiteral("fatturato.rpt"));
    // With no query set, the layout's own "select 1" runs; it has none of the columns the layout
    // names, so the print fails with the "usa il campo" error.
    QVERIFY(!r.stampa_su_pdf(pdf(), &testo));
    QVERIFY(r.errore().contains(QStringLiteral("usa il campo")));
}

// Checks groups, subtotals, the grand total, the summary and the totals block against exact text.
// Worked totals: taxable 1000000 + 255050 + 333300 − 100000 = 1488350, which rounds half up to
// 148,84. The summary's commission for invoices is 1588350 × 2 / 10 = 317670, printed as 31,77.
void TestReports::raggruppamento_subtotali_e_totali()
{
    fatture_di_prova();
    scrivi_file(percorso_applicazione(QStringLiteral("fatturato.rpt")), QString::fromUtf8(layout_fatturato));
    ControlloReport r;
    r.imposta_query(QString::fromLatin1(query_fatturato), {QStringLiteral("2015-01-01"), QStringLiteral("2015-01-01")});
    r.imposta_titolo(intestazione_azienda());
    r.imposta_file(QStringLiteral("fatturato.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));

    // The first four lines are the letterhead. Next come the document heading, the column headings
    // and each customer's block. The "Nota:" footer line is absent because `nota` is null.
    const QString atteso = QStringLiteral("ROSSI FORNITURE SRL\n"
                                          "VIA DANTE ALIGHIERI 12\n"
                                          "20121 MILANO MI\n"
                                          "P.I. 07342150963\n"
                                          "Fatturato per cliente dal 01/01/2015\n"
                                          "Numero | Data | Documento | Imponibile | IVA | Totale\n"
                                          "Cliente: BIANCHI SRL (MILANO)\n"
                                          "1 | 10/01/2015 | Fattura | 100,00 | 22,00 | 122,00\n"
                                          "4 | 03/02/2015 | Fattura | 25,51 | 5,61 | 31,12\n"
                                          "Subtotale |  |  | 125,51 | 27,61 | 153,12\n"
                                          "Cliente: VERDI SNC (MILANO)\n"
                                          "2 | 15/01/2015 | Fattura | 33,33 | 7,33 | 40,66\n"
                                          "1 | 20/02/2015 | Nota di credito | -10,00 | -2,20 | -12,20\n"
                                          "Subtotale |  |  | 23,33 | 5,13 | 28,46\n"
                                          "Totale |  |  | 148,84 | 32,74 | 181,58\n"
                                          "Riepilogo per tipo di documento\n"
                                          "Documento | Quanti | Provvigione 20%\n"
                                          "Fattura | 3 | 31,77\n"
                                          "Nota di credito | 1 | -2,00\n"
                                          "Documenti dal | 01/01/2015\n"
                                          "Totale fatturato | 181,58\n"
                                          "Stampa riservata all'amministrazione");
    QCOMPARE(testo, atteso);
    // This amount of text fits on one page.
    QCOMPARE(r.pagine(), 1);
    QFile f(pdf());
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file written must really be a PDF; a PDF begins with "%PDF-".
    QVERIFY(f.read(5) == "%PDF-");
}

// Uses the layout's `[sottogruppo]`. The expected text shows that a customer's block closes with
// "Totale " plus the group title, while each document kind inside it closes with "Subtotale".
void TestReports::due_livelli_di_gruppo()
{
    fatture_di_prova();
    scrivi_file(
        percorso_applicazione(QStringLiteral("due_livelli.rpt")),
        QStringLiteral(
            "[report]\nquery = select 1\n"
            "[gruppo]\ncampo = cliente\ntitolo = Cliente: {ragione_sociale_dest}\n"
            "[sottogruppo]\ncampo = descrizione_tipologia\ntitolo = Documento: {descrizione_tipologia}\n"
            "[colonna]\ncampo = numero\ntitolo = Numero\nformato = intero\n"
            "[colonna]\ncampo = data\ntitolo = Data\nformato = data\n"
            "[colonna]\ncampo = totale_imponibile\ntitolo = Imponibile\nformato = decimillesimi\ntotale = somma\n"
            "[totali]\ntotale_generale = si\n"));
    ControlloReport r;
    // Sorting by customer and then by document kind is what keeps each sub-group's rows together.
    r.imposta_query(QStringLiteral("select cliente, ragione_sociale_dest, descrizione_tipologia, numero, data, "
                                   "totale_imponibile from v_fatture_uscita where data >= ? "
                                   "order by ragione_sociale_dest, cliente, descrizione_tipologia, data"),
                    {QStringLiteral("2015-01-01")});
    r.imposta_file(QStringLiteral("due_livelli.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    // A change of customer starts a new sub-group too, even with the same document kind.
    QCOMPARE(testo, QStringLiteral("Numero | Data | Imponibile\n"
                                   "Cliente: BIANCHI SRL\n"
                                   "Documento: Fattura\n"
                                   "1 | 10/01/2015 | 100,00\n"
                                   "4 | 03/02/2015 | 25,51\n"
                                   "Subtotale |  | 125,51\n"
                                   "Totale Cliente: BIANCHI SRL |  | 125,51\n"
                                   "Cliente: VERDI SNC\n"
                                   "Documento: Fattura\n"
                                   "2 | 15/01/2015 | 33,33\n"
                                   "Subtotale |  | 33,33\n"
                                   "Documento: Nota di credito\n"
                                   "1 | 20/02/2015 | -10,00\n"
                                   "Subtotale |  | -10,00\n"
                                   "Totale Cliente: VERDI SNC |  | 23,33\n"
                                   "Totale |  | 148,84"));
}

// Money columns show each row from its exact value and add every row's digits, rounding to the
// cent only what is printed; rounding each row to the ten-thousandth first lost the halves.
void TestReports::somme_esatte_data()
{
    // Each row gets the same `valore`. The test compares the first data line and the two last
    // lines, the grand total and the totals block sum, which must agree.
    QTest::addColumn<QVariant>("valore"); // bound into every row
    QTest::addColumn<int>("righe");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QString>("riga"); // a row as printed
    QTest::addColumn<QString>("totale");
    QTest::newRow("decimillesimi") << QVariant(qint64(1000)) << 3 << "decimillesimi"
                                   << "0,10"
                                   << "0,30";
    // 1234567890123449 ten-thousandths is 123456789012.3449, which prints as ,34. This still fits
    // exactly in a 64-bit integer.
    QTest::newRow("sedici cifre") << QVariant(qint64(1234567890123449)) << 1 << "decimillesimi"
                                  << "123456789012,34"
                                  << "123456789012,34";
    // Half a ten-thousandth on each of 100 rows: each row prints 0,00, but the exact sum is 50
    // ten-thousandths, 0.005, which rounds up to 0,01.
    QTest::newRow("mezzo decimillesimo cento volte") << QVariant(0.5) << 100 << "decimillesimi"
                                                     << "0,00"
                                                     << "0,01";
    // 5049.5 ten-thousandths is 0.50495, which prints as 0,50 both on the row and in the total.
    QTest::newRow("quota al quinto decimale") << QVariant(5049.5) << 1 << "decimillesimi"
                                              << "0,50"
                                              << "0,50";
    // The value comes as text with seven decimals: one row is 152.4076665, which prints 152,41.
    // Two rows make 304.815333, which prints 304,82, not 152,41 × 2.
    QTest::newRow("testo con ogni cifra") << QVariant(QStringLiteral("152.4076665")) << 2 << "importo"
                                          << "152,41"
                                          << "304,82";
    // Text below a ten-thousandth: 100 × 0.00005 = 0.005, which prints as 0,01 in the total, while
    // each row prints 0,00.
    QTest::newRow("testo sotto il decimillesimo") << QVariant(QStringLiteral("0.00005")) << 100 << "importo"
                                                  << "0,00"
                                                  << "0,01";
    // A REAL price is taken to the ten-thousandth as it is added.
    QTest::newRow("prezzo reale") << QVariant(2.675) << 2 << "importo"
                                  << "2,68"
                                  << "5,35";
}

void TestReports::somme_esatte()
{
    QFETCH(QVariant, valore);
    QFETCH(int, righe);
    QFETCH(QString, formato);
    QFETCH(QString, riga);
    QFETCH(QString, totale);
    // The `%1` placeholder is used twice in one `arg` call, so the column and the totals line
    // share the same format.
    scrivi_file(percorso_applicazione(QStringLiteral("somme.rpt")),
                QStringLiteral("[report]\nquery = select 1\n[colonna]\ncampo = n\ntitolo = N\nformato = intero\n"
                               "[colonna]\ncampo = importo\ntitolo = Importo\nformato = %1\ntotale = somma\n"
                               "[totali]\ntotale_generale = si\nriga = Somma | somma(importo):%1\n")
                    .arg(formato));
    ControlloReport r;
    // The recursive query yields `righe` rows, each with the same bound `valore`.
    r.imposta_query(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?)"
                                   " select i as n, ? as importo from n"),
                    {righe, valore});
    r.imposta_file(QStringLiteral("somme.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    const QStringList linee = testo.split(QLatin1Char('\n'));
    QCOMPARE(linee.value(1), QStringLiteral("1 | ") + riga);
    QCOMPARE(linee.mid(linee.size() - 2),
             (QStringList{QStringLiteral("Totale | ") + totale, QStringLiteral("Somma | ") + totale}));
}

// In the text output a bar is a run of '#' characters, at most 20 long.
void TestReports::barre_data()
{
    QTest::addColumn<QString>("scala"); // the layout's key line, or empty
    QTest::addColumn<QString>("atteso");
    // Values 10000, 5000, 0, Null, 25000, -5: no bar for zero, Null or a negative value.
    QTest::newRow("scala data") << QStringLiteral("scala = 10000\n")
                                << QStringLiteral("a | ####################\nb | ##########\nc | \nd | \n"
                                                  "e | ####################\nf | ");
    // With no scale the largest value, 25000, gives 20 marks; then 10000 gives 8 and 5000 gives 4.
    QTest::newRow("il valore massimo") << QString()
                                       << QStringLiteral("a | ########\nb | ####\nc | \nd | \n"
                                                         "e | ####################\nf | ");
}

void TestReports::barre()
{
    QFETCH(QString, scala);
    QFETCH(QString, atteso);
    // The optional `scala` line is appended after `colore`, so it becomes another key of the bar
    // column.
    scrivi_file(percorso_applicazione(QStringLiteral("barre.rpt")),
                QStringLiteral("[report]\nquery = select 1\n[colonna]\ncampo = mese\ntitolo = Mese\n"
                               "[colonna]\ncampo = valore\ntitolo = Grafico\nformato = barra\ncolore = #2E7D32\n") +
                    scala);
    ControlloReport r;
    r.imposta_query(QStringLiteral("select 'a' as mese, 10000 as valore union all select 'b', 5000 union all "
                                   "select 'c', 0 union all select 'd', null union all select 'e', 25000 "
                                   "union all select 'f', -5"));
    r.imposta_file(QStringLiteral("barre.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    QCOMPARE(testo, QStringLiteral("Mese | Grafico\n") + atteso);
}

// Checks that a layout file with a byte-order mark and CR LF line ends is read, and that a long
// list is split over several pages.
void TestReports::molte_righe_piu_pagine()
{
    // Written by a Windows editor: byte-order mark and CR LF.
    ControlloReport r;
    r.imposta_query(QStringLiteral("select nomcomune, provcomune, capcomune from comuni where provcomune = ? "
                                   "order by nomcomune"),
                    {QStringLiteral("MI")});
    // The file name is set before the file is written; the layout is read only when the print
    // runs.
    r.imposta_file(QStringLiteral("prova.rpt"));
    scrivi_file(percorso_applicazione(QStringLiteral("prova.rpt")),
                QStringLiteral("\uFEFF[report]\r\nnome = Comuni\r\n[colonna]\r\ncampo = nomcomune\r\n[colonna]\r\n"
                               "campo = capcomune\r\n"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    const qint64 comuni =
        amb->valore(QStringLiteral("select count(*) from comuni where provcomune = 'MI'")).toLongLong();
    QVERIFY(comuni > 100);
    // Headings once in the text (the pages repeat them), then one line per town.
    QCOMPARE(testo.split(QLatin1Char('\n')).size(), comuni + 1);
    QVERIFY(r.pagine() > 2);
}

namespace {
// A block of a fixed height, named for the comparison.
class Blocco : public report::Elemento
{
public:
    QString nome;
    double altezza(const report::Contesto &) const override { return 10; }
    void disegna(QPainter &, const report::Contesto &, double) const override {}
};
} // namespace

// With pages of 35, three blocks fit (3 × 10 = 30); a fourth would end at 40. Headings "T" are
// repeated at the top of every page that continues a table. A title "G" or "T" that would end a
// page with nothing after it moves to the next page. Spacing "s" that falls at the top of a page
// is dropped.
void TestReports::impaginazione_data()
{
    // Blocks 10 high: T a table's headings, r its rows, G a group title (kept with the next
    // block), s spacing, p a paragraph. Pages hold 3 blocks (35), the first `prima`.
    QTest::addColumn<QString>("blocchi");
    QTest::addColumn<double>("prima");
    QTest::addColumn<QString>("pagine");
    QTest::newRow("titoli ripetuti") << QStringLiteral("T r r r r r") << 35.0
                                     << QStringLiteral("T1 r2 r3 | T1 r4 r5 | T1 r6");
    QTest::newRow("prima pagina piu alta")
        << QStringLiteral("p T r r r r") << 45.0 << QStringLiteral("p1 T2 r3 r4 | T2 r5 r6");
    // `r2` ends at 20; `G3` would sit at 20 and `r4` at 30, ending at 40 > 35, so `G3` starts the
    // next page after the repeated headings.
    QTest::newRow("gruppo non in fondo") << QStringLiteral("T r G r r") << 35.0
                                         << QStringLiteral("T1 r2 | T1 G3 r4 | T1 r5");
    // `T3` would sit at 20 with its first row ending at 40 > 35, so the headings move to page 2
    // together with `r4`.
    QTest::newRow("titoli non soli in fondo") << QStringLiteral("p p T r") << 35.0 << QStringLiteral("p1 p2 | T3 r4");
    QTest::newRow("spazio in cima tolto") << QStringLiteral("p p p s p") << 35.0 << QStringLiteral("p1 p2 p3 | p5");
}

// Builds elements from the letters, lays them out with `report::impagina` and compares the pages,
// joined with " | ", to the expected string.
void TestReports::impaginazione()
{
    QFETCH(QString, blocchi);
    QFETCH(double, prima);
    QFETCH(QString, pagine);
    std::vector<std::unique_ptr<report::Elemento>> elementi;
    for (const QString &b : blocchi.split(QLatin1Char(' '))) {
        auto e = std::make_unique<Blocco>();
        // The name is the letter plus its 1-based position. A heading repeated on a later page is
        // the same element, so it keeps its first name, "T1".
        e->nome = b + QString::number(elementi.size() + 1);
        // A paragraph or spacing gets table −1, which means it is outside any table; every other
        // block belongs to table 0.
        e->tabella = b == QLatin1String("p") || b == QLatin1String("s") ? -1 : 0;
        e->titoli = b == QLatin1String("T");
        e->con_successivo = b == QLatin1String("T") || b == QLatin1String("G");
        e->vuoto_a_inizio_pagina = b == QLatin1String("s");
        elementi.push_back(std::move(e));
    }
    QStringList risultato;
    // `prima` is the height of the first page and 35 is the height of every later one.
    for (const QList<report::Posto> &pagina : report::impagina(elementi, report::Contesto{}, prima, 35)) {
        QStringList nomi;
        double y = 0;
        for (const report::Posto &p : pagina) {
            // The blocks of a page must be stacked from y = 0 with no gaps, at 0, 10, 20 and so
            // on.
            QCOMPARE(p.y, y);
            y += 10;
            nomi << static_cast<const Blocco *>(p.elemento)->nome;
        }
        risultato << nomi.join(QLatin1Char(' '));
    }
    QCOMPARE(risultato.join(QStringLiteral(" | ")), pagine);
}

// Without the key, and with "no", an empty query prints only a message. With "si", the title, the
// heading, the column headings and a zero total are printed.
void TestReports::nessun_dato_data()
{
    QTest::addColumn<QString>("righe_vuote");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("predefinito") << QString() << QStringLiteral("Nessun dato da stampare");
    QTest::newRow("no") << QStringLiteral("righe_vuote = no\n") << QStringLiteral("Nessun dato da stampare");
    QTest::newRow("si") << QStringLiteral("righe_vuote = si\n")
                        << QStringLiteral("TITOLO\nComuni\nNome | Valore\nTotale | 0,00");
}

void TestReports::nessun_dato()
{
    QFETCH(QString, righe_vuote);
    QFETCH(QString, atteso);
    // No query is set on the control, so the layout's own query runs; `id_comune < 0` returns no
    // rows.
    scrivi_file(
        percorso_applicazione(QStringLiteral("vuoto.rpt")),
        QStringLiteral("[report]\nintestazione_documento = Comuni\nquery = select nomcomune, 1.5 as valore "
                       "from comuni where id_comune < 0\n") +
            righe_vuote +
            QStringLiteral("[colonna]\ncampo = nomcomune\ntitolo = Nome\n[colonna]\ncampo = valore\n"
                           "titolo = Valore\nformato = importo\ntotale = somma\n[totali]\ntotale_generale = si\n"));
    ControlloReport r;
    r.imposta_titolo(QStringLiteral("TITOLO"));
    r.imposta_file(QStringLiteral("vuoto.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    QCOMPARE(testo, atteso);
    // Even an empty print counts as one page.
    QCOMPARE(r.pagine(), 1);
}

// Only the last component of the path is kept, whether '\' or '/' separates it, or a drive colon.
// Trailing spaces are trimmed. An empty name, or one made only of dots, gives an empty string.
void TestReports::nome_file_ridotto_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("nudo") << QStringLiteral("zoom_cliente.rpt") << QStringLiteral("zoom_cliente.rpt");
    QTest::newRow("cartella windows") << QStringLiteral("C:\\Programmi\\Brivao\\fattura.rpt")
                                      << QStringLiteral("fattura.rpt");
    QTest::newRow("barra iniziale") << QStringLiteral("\\magazzino.rpt") << QStringLiteral("magazzino.rpt");
    QTest::newRow("assoluto unix") << QStringLiteral("/etc/passwd") << QStringLiteral("passwd");
    QTest::newRow("risale") << QStringLiteral("..\\..\\segreto.rpt") << QStringLiteral("segreto.rpt");
    QTest::newRow("risale unix") << QStringLiteral("../../segreto.rpt") << QStringLiteral("segreto.rpt");
    QTest::newRow("unita") << QStringLiteral("D:ddt.rpt") << QStringLiteral("ddt.rpt");
    QTest::newRow("spazi dal database") << QStringLiteral("ordine.rpt   ") << QStringLiteral("ordine.rpt");
    QTest::newRow("solo cartella") << QStringLiteral("C:\\Programmi\\") << QString();
    QTest::newRow("punti") << QStringLiteral("..") << QString();
    QTest::newRow("cartella e punti") << QStringLiteral("layout/..") << QString();
    QTest::newRow("vuoto") << QString() << QString();
}

void TestReports::nome_file_ridotto()
{
    QFETCH(QString, file);
    QFETCH(QString, atteso);
    // Static: the name is reduced without any print taking place.
    QCOMPARE(ControlloReport::nome_file_report(file), atteso);
}

// Slashes become '-'; the characters `"` `*` `?` `<` `>` `|` become '_', while ':' and '\' become
// '-'. Line breaks and runs of spaces collapse to one space, and the ends are trimmed.
void TestReports::nome_del_pdf_data()
{
    QTest::addColumn<QString>("intestazione");
    QTest::addColumn<QString>("nome");
    QTest::newRow("data con le barre") << "FATTURA N. 1 del 14/12/2026"
                                       << "FATTURA N. 1 del 14-12-2026.pdf";
    QTest::newRow("numero attaccato al punto") << "DDT N.5 del 1/2/2026"
                                               << "DDT N.5 del 1-2-2026.pdf";
    QTest::newRow("caratteri riservati") << "Ordine \"A\": 3 * 4? <x>|y\\z"
                                         << "Ordine _A_- 3 _ 4_ _x__y-z.pdf";
    QTest::newRow("righe e spazi") << "ROSSI SRL\r\nVIA PO  1 "
                                   << "ROSSI SRL VIA PO 1.pdf";
    // Trailing dots are dropped, so the name does not end in "..." before ".pdf".
    QTest::newRow("punti in coda") << "Fine..."
                                   << "Fine.pdf";
    // " / " comes out as "-", not as an empty name.
    QTest::newRow("niente di utile") << " / "
                                     << "-.pdf";
    // An empty heading falls back to "stampa.pdf".
    QTest::newRow("vuota") << ""
                           << "stampa.pdf";
}

void TestReports::nome_del_pdf()
{
    QFETCH(QString, intestazione);
    QFETCH(QString, nome);
    QCOMPARE(ControlloReport::nome_documento_pdf(intestazione), nome);
}

// A layout outside the application folder never runs, because only its base name is kept and
// looked up in that folder.
void TestReports::file_cercato_solo_nella_cartella()
{
    // A layout that lies elsewhere is not run, even when its full path is given.
    QTemporaryDir altrove;
    // The file exists on disk but is only ever looked up as "fuori.rpt" in the application folder.
    const QString fuori = QDir(altrove.path()).filePath(QStringLiteral("fuori.rpt"));
    scrivi_file(fuori, QStringLiteral("[report]\nquery = select 1 as uno\n[colonna]\ncampo = uno\n"));
    ControlloReport r;
    r.imposta_file(fuori);
    QVERIFY(!r.stampa_su_pdf(pdf()));
    QCOMPARE(
        r.errore(),
        QStringLiteral("Errore: il file di stampa \"fuori.rpt\" non è stato trovato nella cartella del programma."));

    // The application folder's own file is found whatever the case of the stored name.
    r.imposta_file(QStringLiteral("C:\\Brivao\\ZOOM_Cliente.RPT"));
    QVERIFY2(r.stampa_su_pdf(pdf()), qPrintable(r.errore()));
}

void TestReports::errori_data()
{
    QTest::addColumn<QString>("contenuto"); // "-" for no file at all
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("errore");
    const QString valido = QStringLiteral("[report]\nquery = select 1 as uno\n[colonna]\ncampo = uno\n");
    QTest::newRow("mancante")
        << QStringLiteral("-") << QString()
        << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è stato trovato nella cartella del programma.");
    QTest::newRow("vuoto")
        << QString() << QString()
        << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga 1: manca la sezione [report]).");
    QTest::newRow("sezione sconosciuta")
        << QStringLiteral("[report]\nquery = select 1 as uno\n\n[colonne]\ncampo = uno\n") << QString()
        << QStringLiteral(
               "Errore: il file di stampa \"prova.rpt\" non è valido (riga 4: sezione sconosciuta [colonne]).");
    QTest::newRow("riga senza uguale") << QStringLiteral("[report]\nquery select 1\n") << QString()
                                       << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga "
                                                         "2: attesa una riga \"chiave = valore\": query select 1).");
    QTest::newRow("formato sconosciuto")
        << QStringLiteral("[report]\nquery = select 1 as uno\n[colonna]\ncampo = uno\nformato = euro\n") << QString()
        << QStringLiteral(
               "Errore: il file di stampa \"prova.rpt\" non è valido (riga 5: formato sconosciuto \"euro\").");
    QTest::newRow("segnaposto aperto")
        << QStringLiteral("[report]\nintestazione_documento = N. {numero\n") << QString()
        << QStringLiteral(
               "Errore: il file di stampa \"prova.rpt\" non è valido (riga 2: segnaposto non chiuso: N. {numero).");
    // The query is set on the control, so the error comes from parsing the unbalanced expression
    // in `[riepilogo]`, not from the data.
    QTest::newRow("espressione errata")
        << QStringLiteral(
               "[report]\n[riepilogo]\nraggruppa = uno\ncolonna = espressione(uno * (2) | X | numero | somma\n")
        << QStringLiteral("select 1 as uno")
        << QStringLiteral(
               "Errore: il file di stampa \"prova.rpt\" non è valido (riga 4: parentesi non chiusa in: uno * (2).");
    QTest::newRow("sezione doppia") << QStringLiteral("[report]\n[report]\n") << QString()
                                    << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga 2: "
                                                      "la sezione [report] può comparire una volta sola).");
    QTest::newRow("campo assente")
        << valido << QStringLiteral("select 2 as due")
        << QStringLiteral(
               "Errore: il file di stampa \"prova.rpt\" usa il campo \"uno\", che i dati della stampa non hanno.");
    // A failing query gives two lines: the print's own message, then the archive's error.
    QTest::newRow("query errata") << valido << QStringLiteral("select uno from tabella_che_non_esiste")
                                  << QStringLiteral("Errore: impossibile leggere i dati della stampa \"prova.rpt\".\n"
                                                    "Errore: operazione sull'archivio non riuscita (codice 1).");
    // A statement that is not a select is refused before it runs; the test checks afterwards that
    // the towns table lost no rows.
    QTest::newRow("non una select") << valido << QStringLiteral("delete from comuni")
                                    << QStringLiteral("Errore: la stampa \"prova.rpt\" può solo leggere i dati.");
    QTest::newRow("senza query") << QStringLiteral("[report]\n[colonna]\ncampo = uno\n") << QString()
                                 << QStringLiteral(
                                        "Errore: il file di stampa \"prova.rpt\" non indica i dati da stampare.");
    QTest::newRow("sottogruppo senza gruppo")
        << QStringLiteral("[report]\nquery = select 1 as uno\n[sottogruppo]\ncampo = uno\n") << QString()
        << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga 1: la sezione [sottogruppo] "
                          "richiede la sezione [gruppo]).");
    // `scala` and `colore` are accepted only in a column whose format is `barra`.
    QTest::newRow("scala senza barra")
        << QStringLiteral("[report]\nquery = select 1 as uno\n[colonna]\ncampo = uno\nscala = 10\n") << QString()
        << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga 3: scala e colore valgono solo "
                          "per le colonne con formato barra).");
    QTest::newRow("colore errato")
        << QStringLiteral(
               "[report]\nquery = select 1 as uno\n[colonna]\ncampo = uno\nformato = barra\ncolore = verde\n")
        << QString()
        << QStringLiteral("Errore: il file di stampa \"prova.rpt\" non è valido (riga 6: colore non valido: \"verde\" "
                          "(si attende #RRGGBB)).");
}

// "-" leaves the layout unwritten, so the "not found" path runs. An empty query leaves the
// layout's own query in charge.
void TestReports::errori()
{
    QFETCH(QString, contenuto);
    QFETCH(QString, query);
    QFETCH(QString, errore);
    if (contenuto != QLatin1String("-"))
        scrivi_file(percorso_applicazione(QStringLiteral("prova.rpt")), contenuto);
    const qint64 comuni = amb->valore(QStringLiteral("select count(*) from comuni")).toLongLong();
    ControlloReport r;
    r.imposta_query(query);
    r.imposta_file(QStringLiteral("prova.rpt"));
    QVERIFY(!r.stampa_su_pdf(pdf()));
    QCOMPARE(r.errore(), errore);
    // `stampa_su_pdf` reports only through `errore()` and never opens a message box.
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    // The number of towns is unchanged, so a refused statement such as the delete never ran.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from comuni")).toLongLong(), comuni);
}

// Unlike `stampa_su_pdf`, `stampa` shows the error as a message under the program's title.
void TestReports::errore_mostrato_da_stampa()
{
    ControlloReport r;
    r.imposta_file(QStringLiteral("non_esiste.rpt"));
    QVERIFY(!r.stampa());
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.ultimo(),
             QStringLiteral(
                 "Errore: il file di stampa \"non_esiste.rpt\" non è stato trovato nella cartella del programma."));
    QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma);

    // An empty file name gives its own message instead of "not found".
    r.imposta_file(QString());
    QVERIFY(!r.stampa());
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: non è stato indicato il file di stampa."));
}

void TestReports::anteprima_data()
{
    QTest::addColumn<bool>("massimizzata");
    QTest::newRow("normale") << false;
    QTest::newRow("massimizzata") << true;
}

void TestReports::anteprima()
{
    QFETCH(bool, massimizzata);
    registra_anteprime(false); // the real preview dialog
    ControlloReport r;
    r.imposta_file(QStringLiteral("zoom_cliente.rpt"));
    r.imposta_massimizzata(massimizzata);
    bool vista = false;
    bool era_massimizzata = !massimizzata;
    QString titolo, documento;
    quando_aperta([&](report::AnteprimaStampa *d) {
        vista = true;
        era_massimizzata = d->windowState().testFlag(Qt::WindowMaximized);
        titolo = d->windowTitle();
        documento = piattaforma::stampante_condivisa().docName();
        // Rejecting the preview closes it; `stampa` still returns true afterwards.
        d->reject();
    });
    QVERIFY(r.stampa());
    QVERIFY(vista);
    QCOMPARE(era_massimizzata, massimizzata);
    QCOMPARE(titolo, QStringLiteral("Anagrafica Clienti / Fornitori"));
    // The print dialog proposes this name for a PDF: no slash in it.
    QCOMPARE(documento, QStringLiteral("Anagrafica Clienti - Fornitori.pdf"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestReports::pagine_nei_due_modi_data()
{
    QTest::addColumn<bool>("orizzontale");
    QTest::addColumn<bool>("sottogruppo");
    QTest::addColumn<int>("righe");
    QTest::newRow("due livelli, orizzontale") << true << true << 6000;
    QTest::newRow("un livello, verticale") << false << false << 8000;
}

// Checks that laying out one page at a time paints the same pages as laying out the whole report
// at once.
void TestReports::pagine_nei_due_modi()
{
    // Each page laid out alone, from where the count found it begins, against the whole report
    // laid out at once: every page painted the same, and as many of them.
    QFETCH(bool, orizzontale);
    QFETCH(bool, sottogruppo);
    QFETCH(int, righe);
    scrivi_layout_lungo(orizzontale, sottogruppo);
    const ControlloReport r = report_lungo(righe);
    QString errore;
    // `prepara` reads every row and the layout into one `StampaPronta`, which both layouts share
    // through a shared pointer.
    std::optional<report::StampaPronta> s = report::prepara(r.file(), r.query(), r.valori_query(), r.titolo(), &errore);
    QVERIFY2(s, qPrintable(errore));
    auto pronta = std::make_shared<const report::StampaPronta>(*std::move(s));

    // A PDF writer on a buffer that is never read serves as a measuring device at 1200 dpi; no
    // file is created.
    QBuffer nulla;
    nulla.open(QIODevice::WriteOnly);
    QPdfWriter misura(&nulla);
    misura.setResolution(1200);
    QPageLayout pagina(QPageSize(QPageSize::A4), orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(14, 10, 14, 10), QPageLayout::Millimeter);
    const report::Foglio foglio = report::foglio_di(misura, pagina, 1200);
    report::Impaginazione una_alla_volta(pronta, foglio);
    // `conta` walks the whole report once, finding the number of pages and where each page begins.
    QVERIFY(una_alla_volta.conta());

    // All blocks are built at once here, which is what the one-page-at-a-time layout avoids
    // keeping in memory.
    const std::vector<std::unique_ptr<report::Elemento>> blocchi = una_alla_volta.tutti_i_blocchi();
    const QList<QList<report::Posto>> tutte = report::impagina(
        blocchi, una_alla_volta.contesto(), una_alla_volta.altezza_prima_pagina(), una_alla_volta.altezza_pagina());
    // More than 200 pages, so the comparison crosses many group and page boundaries.
    QVERIFY2(tutte.size() > 200, qPrintable(QString::number(tutte.size())));
    QCOMPARE(una_alla_volta.pagine(), tutte.size());
    // From the last page back, so that no page leans on the one painted before it.
    for (int n = int(tutte.size()) - 1; n >= 0; --n) {
        const QImage attesa = pagina_dipinta(
            foglio, [&](QPainter &p) { una_alla_volta.disegna_posti(p, tutte[n], n, int(tutte.size())); });
        const QImage fatta =
            pagina_dipinta(foglio, [&](QPainter &p) { una_alla_volta.disegna(p, n, una_alla_volta.pagine()); });
        QVERIFY2(fatta == attesa, qPrintable(QStringLiteral("pagina %1").arg(n + 1)));
    }
}

// Checks that page 1 is shown, and the window answers keys, while the pages are still being
// counted.
void TestReports::prima_pagina_prima_del_conteggio()
{
    scrivi_layout_lungo(true, true);
    ControlloReport r = report_lungo(20000);
    registra_anteprime(false);
    bool prima_pronta = false, cresciuta = false, girata = false, contata = false;
    int contate_allora = 0;
    quando_aperta([&](report::AnteprimaStampa *a) {
        // Page 1 is on screen while the pages are still being counted...
        prima_pronta = QTest::qWaitFor([a] { return a->pagine_disegnate() > 0; }, 10000) && !a->lavoro().contata();
        contate_allora = a->lavoro().pagine();
        // ...the count grows meanwhile, and the window answers a key.
        cresciuta = QTest::qWaitFor([&] { return a->lavoro().pagine() > contate_allora; }, 10000);
        // Page Down moves the preview to index 1, the second page, and this must happen before the
        // count ends.
        QTest::keyClick(a, Qt::Key_PageDown);
        girata = a->pagina() == 1 && !a->lavoro().contata();
        contata = QTest::qWaitFor([a] { return a->lavoro().contata(); }, 120000);
        a->reject();
    });
    QVERIFY(r.stampa());
    QVERIFY(prima_pronta);
    QVERIFY(cresciuta);
    QVERIFY(girata);
    QVERIFY(contata);
    // After the preview closes, the control reports the final count, which is larger than the one
    // seen on opening.
    QVERIFY(r.pagine() > contate_allora);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestReports::memoria_segue_lo_schermo()
{
    // Some 5,000 pages of rows a third of a page high, walked from the first to the last: the
    // blocks and rendered pages held at any moment stay those of a few pages.
    scrivi_layout_lungo(false, false, 8);
    // Descriptions run up to 10 + 1199 characters in a column 8 wide, so each row wraps onto many
    // lines.
    ControlloReport r = report_lungo(15000, 1200);
    registra_anteprime(false);
    int pagine = 0, blocchi = 0;
    qsizetype immagini = 0;
    quando_aperta([&](report::AnteprimaStampa *a) {
        // A small window shows little more than one page at a time.
        a->resize(300, 300);
        if (QTest::qWaitFor([a] { return a->lavoro().contata(); }, 120000)) {
            pagine = a->lavoro().pagine();
            for (int n = 0; n < pagine; ++n) {
                // `vai_a` moves to page `n`, and `immagine` makes sure that page is rendered. The
                // largest number of live blocks and rendered pages seen at any point is kept.
                a->vai_a(n);
                a->immagine(a->pagina());
                blocchi = std::max(blocchi, int(report::Elemento::vivi()));
                immagini = std::max(immagini, a->pagine_in_memoria());
            }
        }
        a->reject();
    });
    QVERIFY(r.stampa());
    QVERIFY2(pagine > 4500, qPrintable(QString::number(pagine)));
    QVERIFY2(blocchi <= 30, qPrintable(QString::number(blocchi)));
    QVERIFY(immagini <= 4);
    // Closed: nothing of the print is held.
    QCOMPARE(report::Elemento::vivi(), qsizetype(0));
}

// Checks that cancelling while the rows are read returns at once, with no preview and no message.
void TestReports::annullata_nella_lettura()
{
    // Rows that take seconds to sort: the user stops the reading, and no preview, no message.
    scrivi_layout_lungo(true, false);
    ControlloReport r;
    // `order by -i` forces all 30 million rows to be generated and sorted before the first one
    // comes back.
    r.imposta_query(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n "
                                   "where i < 30000000) select '' as da, i as n, 0 as gruppo, 0 as sotto, "
                                   "'x' as descrizione, 1.0 as importo, 1.0 as quantita from n order by -i"));
    r.imposta_file(QStringLiteral("lungo.rpt"));
    registra_anteprime(false);
    bool anteprima = false;
    QTimer guarda;
    // Polls every 20 ms and records whether a preview ever appeared.
    QObject::connect(&guarda, &QTimer::timeout, [&] { anteprima = anteprima || anteprima_aperta(); });
    guarda.start(20);
    Annulla mano;
    QElapsedTimer orologio;
    orologio.start();
    // A cancelled print makes `stampa` return false.
    QVERIFY(!r.stampa());
    QCOMPARE(mano.titolo, titolo_programma);
    QCOMPARE(mano.testo, QStringLiteral("Preparazione della stampa..."));
    // Cancelling must take effect during the sort, within 5 s.
    QVERIFY2(orologio.elapsed() < 5000, qPrintable(QString::number(orologio.elapsed())));
    QVERIFY(!anteprima);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(report::Elemento::vivi(), qsizetype(0));
}

// Checks that closing the preview while pages are counted leaves nothing of the print and no page
// count.
void TestReports::annullata_nell_impaginazione()
{
    // Closed while its pages are being counted: nothing of the print is left.
    scrivi_layout_lungo(true, true);
    ControlloReport r = report_lungo(20000);
    registra_anteprime(false);
    bool contando = false;
    quando_aperta([&](report::AnteprimaStampa *a) {
        contando = QTest::qWaitFor([a] { return a->pagine_disegnate() > 0; }, 10000) && !a->lavoro().contata();
        // Clicks the toolbar button of the action named "chiudi", as a user would, instead of
        // calling `reject`.
        QTest::mouseClick(
            a->findChild<QToolBar *>()->widgetForAction(a->findChild<QAction *>(QStringLiteral("chiudi"))),
            Qt::LeftButton);
    });
    QVERIFY(r.stampa());
    QVERIFY(contando);
    QVERIFY(!anteprima_aperta());
    // A print closed before its count ends reports 0 pages.
    QCOMPARE(r.pagine(), 0);
    QCOMPARE(report::Elemento::vivi(), qsizetype(0));
}

namespace {

// A window with its work thread, as the statistics windows print.
struct FinestraConLavoro
{
    // `finestra` is declared before `calcolo`, so it is constructed first and destroyed last, and
    // the background calculation never outlives the widget it was given.
    QWidget finestra;
    app::CalcoloDiFondo calcolo{&finestra};
};

} // namespace

// Checks that reading in pieces while the preview shows page 1 gives the same pages as reading
// everything at once.
void TestReports::a_pezzi_come_intera()
{
    // Read in pieces while the preview shows the first page: once the last row is in, the same
    // pages, page count, sums and summary as the whole reading laid out at once.
    scrivi_layout_lungo(true, true, 40, 500);
    ControlloReport r = report_lungo(12000);
    registra_anteprime(false);
    FinestraConLavoro f;
    bool contata = false;
    int pagine = 0, pagine_intera = 0;
    QString testo, testo_intero, errore;
    QStringList diverse;
    quando_aperta([&](report::AnteprimaStampa *a) {
        contata = QTest::qWaitFor([a] { return a->lavoro().contata(); }, 120000);
        std::optional<report::StampaPronta> s =
            report::prepara(r.file(), r.query(), r.valori_query(), r.titolo(), &errore);
        if (contata && s) {
            // The layout built while reading in pieces; it is compared with `intera`, built from a
            // separate full reading by `prepara`.
            const report::Impaginazione &a_pezzi = *a->lavoro().parti().front();
            report::Impaginazione intera(std::make_shared<const report::StampaPronta>(*std::move(s)),
                                         a->lavoro().foglio());
            intera.conta();
            pagine = a_pezzi.pagine();
            pagine_intera = intera.pagine();
            testo = a_pezzi.testo();
            testo_intero = intera.testo();
            // The first, second, middle and last pages are compared as pictures; only their
            // numbers are kept when they differ.
            for (const int n : {0, 1, pagine / 2, pagine - 1}) {
                const auto dipinta = [&](const report::Impaginazione &i) {
                    return pagina_dipinta(a->lavoro().foglio(), [&](QPainter &p) { i.disegna(p, n, pagine); });
                };
                if (dipinta(a_pezzi) != dipinta(intera))
                    diverse << QString::number(n + 1);
            }
        }
        a->reject();
    });
    // Printed through the window's background calculation. The test then waits until the callback
    // has run (or `prepara` failed) and the preview is gone.
    r.stampa(f.calcolo);
    QVERIFY(QTest::qWaitFor([&] { return (pagine > 0 || !errore.isEmpty()) && !anteprima_aperta(); }, 120000));
    // Every background calculation must have ended before the results are checked.
    QVERIFY(app::CalcoloDiFondo::attendi_tutti());
    QVERIFY2(errore.isEmpty(), qPrintable(errore));
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QVERIFY(contata);
    QVERIFY(pagine > 100);
    // The page count, the text (totals included) and the sampled pages must all match the whole
    // reading.
    QCOMPARE(pagine, pagine_intera);
    QCOMPARE(r.pagine(), pagine);
    QCOMPARE(testo, testo_intero);
    QVERIFY(testo.contains(QStringLiteral("Totale | ")));
    QVERIFY2(diverse.isEmpty(), qPrintable(diverse.join(QLatin1Char(' '))));
}

// Checks that closing the preview while ten million rows are still being read stops the reading
// and frees its rows.
void TestReports::a_pezzi_chiusa_nella_lettura()
{
    // Some ten million rows, seconds to read: the preview opens with the first page, and closing
    // it stops the reading at once and lets its rows go.
    scrivi_layout_lungo(true, false, 40, 500);
    ControlloReport r = report_lungo(10000000, 20);
    registra_anteprime(false);
    // Memory held by compact rows before the print, compared again after it.
    const qsizetype prima = report::RigheCompatte::memoria_viva();
    FinestraConLavoro f;
    bool in_lettura = false;
    qint64 aperta_dopo = -1;
    QElapsedTimer orologio;
    quando_aperta([&](report::AnteprimaStampa *a) {
        aperta_dopo = orologio.elapsed();
        in_lettura = QTest::qWaitFor([a] { return a->pagine_disegnate() > 0; }, 10000) && !a->lavoro().completo();
        a->reject();
        // From here the clock measures the time between closing the preview and the end of the
        // reading.
        orologio.restart();
    });
    orologio.start();
    r.stampa(f.calcolo);
    QVERIFY(QTest::qWaitFor([&] { return aperta_dopo >= 0 && !anteprima_aperta(); }, 60000));
    // The preview must open with its first page within 3 s, long before all rows are read.
    QVERIFY2(aperta_dopo < 3000, qPrintable(QString::number(aperta_dopo)));
    QVERIFY(in_lettura);
    // The reading ends within moments, not after its ten million rows.
    QVERIFY(app::CalcoloDiFondo::attendi_tutti(5000));
    QVERIFY2(orologio.elapsed() < 2000, qPrintable(QString::number(orologio.elapsed())));
    // Lets objects scheduled with `deleteLater` be deleted, so that their rows no longer count as
    // live.
    QTest::qWait(50);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(report::RigheCompatte::memoria_viva(), prima);
    QCOMPARE(report::Elemento::vivi(), qsizetype(0));
    QCOMPARE(r.pagine(), 0);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestReports::lettura_interrotta_data()
{
    QTest::addColumn<bool>("a_pezzi"); // read off the interface thread, or at once
    QTest::newRow("a pezzi") << true;
    QTest::newRow("intera") << false;
}

// Checks that damage partway through a table stops the print, whether it is read in pieces or at
// once. Nothing may pass for a whole print.
void TestReports::lettura_interrotta()
{
    // A page of the table the print reads is damaged: the reading stops there. The user is told
    // in Italian, and nothing passes for the whole print: no preview, or one that says the print
    // is incomplete, counts no total and neither prints nor saves.
    QFETCH(bool, a_pezzi);
    amb->sql(QStringLiteral("create table danno (n integer, testo text)"));
    // The page count before the table is filled marks where its pages begin in the file.
    const qint64 prima_pagina = amb->valore(QStringLiteral("pragma page_count")).toLongLong();
    amb->sql(QStringLiteral("insert into danno with recursive k(i) as (select 1 union all select i + 1 from k "
                            "where i < 8000) select i, printf('%0200d', i) from k"));
    // The checkpoint moves the written pages from the write-ahead log into the main file, where
    // the damage is made.
    amb->sql(QStringLiteral("pragma wal_checkpoint(truncate)"));
    const qint64 ultima_pagina = amb->valore(QStringLiteral("pragma page_count")).toLongLong();
    const qint64 dimensione = amb->valore(QStringLiteral("pragma page_size")).toLongLong();
    // More than 100 new pages, so the damaged page lies well inside the table.
    QVERIFY(ultima_pagina - prima_pagina > 100);
    {
        // A leaf well inside the table: its page type made one that no page has.
        QFile file(amb->file_db());
        QVERIFY(file.open(QIODevice::ReadWrite));
        // A page midway between the table's first and last page, plus 5. Pages are numbered from
        // 1, hence `guasta − 1` when computing the byte offset.
        const qint64 guasta = (prima_pagina + ultima_pagina) / 2 + 5;
        QVERIFY(file.seek((guasta - 1) * dimensione));
        QVERIFY(file.write(QByteArray(64, '\x7f')) == 64);
    }
    // The program's connection holds none of the table's pages from before the damage.
    QVERIFY(amb->riapri());
    scrivi_file(percorso_applicazione(QStringLiteral("danno.rpt")),
                QStringLiteral("[report]\nnome = Danno\n[colonna]\ncampo = n\ntitolo = N\nformato = intero\n"
                               "totale = somma\n[colonna]\ncampo = testo\ntitolo = Testo\n[totali]\n"
                               "totale_generale = si\n"));
    ControlloReport r;
    r.imposta_query(QStringLiteral("select n, testo from danno order by rowid"));
    r.imposta_file(QStringLiteral("danno.rpt"));
    registra_anteprime(false);
    QTemporaryDir cartella;
    const QString pdf = QDir(cartella.path()).filePath(QStringLiteral("danno.pdf"));
    // The print and save dialogs are set to run with `pdf` as the file, and this is undone after
    // the print. The shared printer is switched to a file, and its earlier output name is put back
    // afterwards.
    piattaforma::registra_dialoghi_stampa(true, true, pdf);
    bool vista = false, contata = true, salvata = true, stampata = true, stampa_pronta = false, salva_pronto = false;
    QString conteggio, avviso;
    // "Stampa" prints to a file here, so that a print that went ahead shows.
    QPrinter &stampante = piattaforma::stampante_condivisa();
    const QString uscita = stampante.outputFileName();
    const QString su_carta = QDir(cartella.path()).filePath(QStringLiteral("stampata.pdf"));
    stampante.setOutputFileName(su_carta);
    // Read at once: the hand only looks for a preview, which must not come.
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] { vista = vista || anteprima_aperta(); });
    // When read at once, only the watching timer runs; when read in pieces, the callback inspects
    // the preview.
    if (!a_pezzi)
        guarda.start(20);
    else
        quando_aperta([&](report::AnteprimaStampa *a) {
            vista = true;
            // `interrotto()` holds text once the reading has stopped. `vista` ends up true only if
            // that happened while the preview was open.
            const bool interrotta = QTest::qWaitFor([a] { return !a->lavoro().interrotto().isEmpty(); }, 10000);
            vista = interrotta;
            // A short wait lets anything still queued arrive before the page count and the notice
            // are read.
            QTest::qWait(100);
            contata = a->lavoro().contata();
            conteggio = a->findChild<QLabel *>(QStringLiteral("pagine"))->text();
            avviso = a->findChild<QLabel *>(QStringLiteral("avviso"))->text();
            // Nothing more comes: both answer at once.
            stampa_pronta = risponde_subito(a, [a] { a->findChild<QAction *>(QStringLiteral("stampa"))->trigger(); });
            stampata = QFile::exists(su_carta);
            salva_pronto = risponde_subito(a, [a] { a->salva_pdf(); });
            salvata = QFile::exists(pdf);
            a->reject();
        });
    FinestraConLavoro f;
    if (a_pezzi) {
        r.stampa(f.calcolo);
        // Read in pieces, `stampa` returns while the work goes on, so the test waits for the
        // message and for the preview to close.
        QVERIFY(QTest::qWaitFor([&] { return !amb->messaggi.mostrati.isEmpty() && !anteprima_aperta(); }, 60000));
        QVERIFY(app::CalcoloDiFondo::attendi_tutti());
    } else {
        // Read at once, the failure comes before any preview, and `stampa` returns false.
        QVERIFY(!r.stampa());
    }
    piattaforma::registra_dialoghi_stampa(false);
    stampante.setOutputFileName(uscita);
    QVERIFY(!amb->messaggi.mostrati.isEmpty());
    const QString messaggio = amb->messaggi.mostrati.first().testo;
    QVERIFY2(messaggio.startsWith(QStringLiteral("Errore: ")) && messaggio.contains(QStringLiteral("\"danno.rpt\"")),
             qPrintable(messaggio));
    QVERIFY2(messaggio.contains(QStringLiteral("si è interrotta")), qPrintable(messaggio));
    QVERIFY(!QFile::exists(pdf));
    QCOMPARE(r.pagine(), 0);
    if (vista) {
        QVERIFY(!contata);
        // The page label must show no number, since the count was never completed.
        QVERIFY2(!conteggio.contains(QRegularExpression(QStringLiteral("\\d"))), qPrintable(conteggio));
        QVERIFY(avviso.contains(QStringLiteral("interrotta")));
        QVERIFY(stampa_pronta);
        QVERIFY(salva_pronto);
        QVERIFY(!salvata);
        QVERIFY(!stampata);
    }
    // Read in pieces, the pages before the damage are on screen (marked); read at once, none is.
    QCOMPARE(vista, a_pezzi);
}

void TestReports::annullata_nella_scrittura_data()
{
    // Each row picks the preview action to trigger, whether a file of that name already exists,
    // and when the cancel comes.
    QTest::addColumn<QString>("azione");         // "salva_pdf" or "stampa" (printing to a file)
    QTest::addColumn<bool>("esistente");         // a file of that name was already there
    QTest::addColumn<bool>("dopo_il_conteggio"); // cancelled while writing, or while counting first
    QTest::newRow("pdf nuovo") << QStringLiteral("salva_pdf") << false << true;
    QTest::newRow("pdf che c'era") << QStringLiteral("salva_pdf") << true << true;
    QTest::newRow("pdf prima del conteggio") << QStringLiteral("salva_pdf") << false << false;
    QTest::newRow("stampa su file") << QStringLiteral("stampa") << false << true;
}

// Checks that cancelling a PDF or print-to-file while it is written leaves no file, or leaves an
// existing file unchanged.
void TestReports::annullata_nella_scrittura()
{
    // Cancelled while the pages go to the file: no file, no piece of one, and a file that was
    // there stays as it was.
    QFETCH(QString, azione);
    QFETCH(bool, esistente);
    QFETCH(bool, dopo_il_conteggio);
    scrivi_layout_lungo(true, true);
    ControlloReport r = report_lungo(20000);
    QTemporaryDir cartella;
    const QString file = QDir(cartella.path()).filePath(QStringLiteral("lungo.pdf"));
    if (esistente)
        scrivi_file(file, QStringLiteral("prima"));
    registra_anteprime(false);
    piattaforma::registra_dialoghi_stampa(true, true, file);
    QPrinter &stampante = piattaforma::stampante_condivisa();
    const QString uscita = stampante.outputFileName();
    if (azione == QLatin1String("stampa"))
        stampante.setOutputFileName(file);
    // The hand waits for the box of the writing, not for that of the reading before the preview.
    std::unique_ptr<Annulla> mano;
    bool tornata = false;
    quando_aperta([&](report::AnteprimaStampa *a) {
        // When the count does not end within 120 s, the callback returns without a hand, and
        // `QVERIFY(mano)` fails.
        if (dopo_il_conteggio && !QTest::qWaitFor([a] { return a->lavoro().contata(); }, 120000))
            return;
        mano = std::make_unique<Annulla>();
        a->findChild<QAction *>(azione)->trigger();
        tornata = true;
        a->reject();
    });
    QVERIFY(r.stampa());
    piattaforma::registra_dialoghi_stampa(false);
    stampante.setOutputFileName(uscita);
    QVERIFY(tornata);
    QVERIFY(mano);
    // Triggered after the count, the box says the PDF is being written; triggered before, it says
    // the pages are still being laid out.
    QCOMPARE(mano->testo, dopo_il_conteggio ? QStringLiteral("Scrittura del PDF...")
                                            : QStringLiteral("Impaginazione della stampa..."));
    QCOMPARE(mano->titolo, titolo_programma);
    // Only the file that was already there may remain, and with its old content; no partial or
    // temporary file is left.
    QCOMPARE(file_in(cartella.path()), esistente ? QStringList{QStringLiteral("lungo.pdf")} : QStringList());
    if (esistente) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("prima"));
    }
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(report::Elemento::vivi(), qsizetype(0));
}

void TestReports::pdf_non_scrivibile_data()
{
    QTest::addColumn<QString>("azione"); // empty for the control's own PDF, else the preview's action
    QTest::newRow("pdf della stampa") << QString();
    QTest::newRow("salva pdf dall'anteprima") << QStringLiteral("salva_pdf");
    QTest::newRow("stampa su file dall'anteprima") << QStringLiteral("stampa");
}

// Checks that an unwritable PDF target is reported in the same words whichever way it was asked
// for, and that nothing is left behind.
void TestReports::pdf_non_scrivibile()
{
    // A PDF that cannot be written (a folder stands where the file should go) is told in the same
    // words whichever way it was asked for, and nothing is left beside it.
    QFETCH(QString, azione);
    QTemporaryDir cartella;
    const QString file = QDir(cartella.path()).filePath(QStringLiteral("clienti.pdf"));
    // A folder created at the PDF's own path makes the file impossible to write.
    QVERIFY(QDir().mkpath(file));
    ControlloReport r;
    r.imposta_file(QStringLiteral("zoom_cliente.rpt"));
    QString detto;
    if (azione.isEmpty()) {
        QVERIFY(!r.stampa_su_pdf(file));
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        // The control's own PDF reports only through `errore()`; from the preview, the error comes
        // as one message.
        detto = r.errore();
    } else {
        registra_anteprime(false);
        piattaforma::registra_dialoghi_stampa(true, true, file);
        QPrinter &stampante = piattaforma::stampante_condivisa();
        const QString uscita = stampante.outputFileName();
        if (azione == QLatin1String("stampa"))
            stampante.setOutputFileName(file);
        bool premuto = false;
        quando_aperta([&](report::AnteprimaStampa *a) {
            a->findChild<QAction *>(azione)->trigger();
            premuto = true;
            a->reject();
        });
        QVERIFY(r.stampa());
        piattaforma::registra_dialoghi_stampa(false);
        stampante.setOutputFileName(uscita);
        QVERIFY(premuto);
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        detto = amb->messaggi.ultimo();
    }
    QCOMPARE(detto, QStringLiteral("Errore: impossibile scrivere il file %1.").arg(file));
    // The folder standing at the path is untouched, and nothing else appears beside it.
    QVERIFY(QFileInfo(file).isDir());
    QCOMPARE(file_in(cartella.path()), QStringList());
}

void TestReports::zoom_cliente_data()
{
    QTest::addColumn<bool>("con_query");
    QTest::addColumn<QString>("atteso");
    const QString titoli = QStringLiteral(
        "Anagrafica Clienti / Fornitori\n"
        "Cod. | Ragione sociale | Cognome | Nome | Indirizzo | C.A.P. | Città | Prov. | Partita IVA | Codice fiscale | "
        "Telefono\n");
    const QString verdi = QStringLiteral(
        "2 |  | Verdi | Anna | Via Po 3 | 20121 | MILANO | MI | 01234567890 | VRDNNA80A41F205X | 02 123");
    // The window hands the query of the chosen party; without one the layout lists every party.
    QTest::newRow("scheda di un conto") << true << titoli + verdi;
    QTest::newRow("tutti i conti")
        << false
        << titoli + verdi + QStringLiteral("\n1 | D'AMICO SPA |  |  | CORSO ITALIA 1 | 20121 | MILANO | MI |  |  | ");
}

// Checks the customer layout, both with the window's query for one party and with the layout's own
// query for all parties.
void TestReports::zoom_cliente()
{
    QFETCH(bool, con_query);
    QFETCH(QString, atteso);
    amb->sql(
        QStringLiteral("insert into clienti (id_cliente, tipo_cf, ragione_sociale, indirizzo, citta, sconto_accordato) "
                       "values (1, 1, 'D''AMICO SPA', 'CORSO ITALIA 1', 3986, 0)"));
    amb->sql(QStringLiteral(
        "insert into clienti (id_cliente, tipo_cf, ragione_sociale, nome, cognome, indirizzo, citta, pi, "
        "codfis, telefono_uff, email, sconto_accordato) values (2, 2, '', 'Anna', 'Verdi', 'Via Po 3', "
        "3986, '01234567890', 'VRDNNA80A41F205X', '02 123', 'anna@verdi.it', 2.5)"));
    // A party whose town is missing is in no list.
    amb->sql(QStringLiteral(
        "insert into clienti (id_cliente, tipo_cf, ragione_sociale, citta) values (3, 1, 'SENZA COMUNE', 0)"));
    ControlloReport r;
    if (con_query)
        r.imposta_query(QStringLiteral(" SELECT *  From     clienti clienti INNER JOIN comuni comuni ON"
                                       "         clienti.`citta` = comuni.`id_comune` where id_cliente = ?"),
                        {2});
    r.imposta_file(QStringLiteral("zoom_cliente.rpt"));
    QString testo;
    QVERIFY2(r.stampa_su_pdf(pdf(), &testo), qPrintable(r.errore()));
    QCOMPARE(testo, atteso);
}

// The letterhead is four lines joined by CR LF: name, address, "postcode town province", and
// "P.I." with the VAT number. Every field is trimmed.
void TestReports::carta_intestata_data()
{
    QTest::addColumn<QString>("modifica");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("azienda con comune")
        << QString()
        << QStringLiteral("ROSSI FORNITURE SRL\r\nVIA DANTE ALIGHIERI 12\r\n20121 MILANO MI\r\nP.I. 07342150963");
    QTest::newRow("comune con spazi in coda")
        << QStringLiteral("update comuni set nomcomune = 'MILANO   ', provcomune = 'MI  ' where id_comune = 3986")
        << QStringLiteral("ROSSI FORNITURE SRL\r\nVIA DANTE ALIGHIERI 12\r\n20121 MILANO MI\r\nP.I. 07342150963");
    // With no town, the third line is just the two spaces that separate its three empty parts.
    QTest::newRow("senza comune") << QStringLiteral("update azienda set citta = 0")
                                  << QStringLiteral(
                                         "ROSSI FORNITURE SRL\r\nVIA DANTE ALIGHIERI 12\r\n  \r\nP.I. 07342150963");
    // Leading spaces are trimmed as well, and a null VAT number leaves "P.I." on its own.
    QTest::newRow("spazi ai due capi") << QStringLiteral("update azienda set ragione_sociale = '  ROSSI', pi = null")
                                       << QStringLiteral("ROSSI\r\nVIA DANTE ALIGHIERI 12\r\n20121 MILANO MI\r\nP.I.");
    QTest::newRow("spazi in coda in ogni campo")
        << QStringLiteral("update azienda set ragione_sociale = 'ROSSI SRL  ', indirizzo = 'VIA PO 1   '")
        << QStringLiteral("ROSSI SRL\r\nVIA PO 1\r\n20121 MILANO MI\r\nP.I. 07342150963");
    // With no company row, every line is empty except the fixed parts: the two spaces and "P.I.".
    QTest::newRow("senza azienda") << QStringLiteral("delete from azienda") << QStringLiteral("\r\n\r\n  \r\nP.I.");
}

void TestReports::carta_intestata()
{
    QFETCH(QString, modifica);
    QFETCH(QString, atteso);
    if (!modifica.isEmpty())
        amb->sql(modifica);
    QCOMPARE(intestazione_azienda(), atteso);
}

// Checks that a widget prints to a PDF printer and produces a non-empty file, and that a null
// widget is refused with false.
void TestReports::immagine_finestra()
{
    QWidget w;
    w.resize(320, 200);
    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf());
    QVERIFY(stampa_finestra_su(&w, p));
    QVERIFY(QFileInfo(pdf()).size() > 0);
    QVERIFY(!stampa_finestra_su(nullptr, p));
}

// A second "MILANO" (id 9001) exists in every row. The window must show and save the stored id,
// even when another town shares its name.
void TestReports::azienda_comuni_data()
{
    // A town shown and stored again by its id: the stored one, never another with its name.
    QTest::addColumn<QString>("modifica");
    QTest::addColumn<qint64>("sede");       // stored and saved again
    QTest::addColumn<QString>("nome_sede"); // Text3
    QTest::addColumn<qint64>("riga_sede");  // item data of List1's current row, -1 for none
    QTest::addColumn<qint64>("operativo");  // the id shown, and saved again
    QTest::addColumn<QString>("nome_operativo");
    QTest::newRow("spedito") << QString() << qint64(3986) << QStringLiteral("MILANO") << qint64(3986) << qint64(3986)
                             << QStringLiteral("MILANO");
    QTest::newRow("omonimo") << QStringLiteral("update azienda set citta = 9001, citta_operativo = 9001")
                             << qint64(9001) << QStringLiteral("MILANO") << qint64(9001) << qint64(9001)
                             << QStringLiteral("MILANO");
    // An id with no town shows no name and selects no row, yet is saved back unchanged. The
    // operating town then reads 0.
    QTest::newRow("comune inesistente") << QStringLiteral("update azienda set citta = 99999, citta_operativo = 99999")
                                        << qint64(99999) << QString() << qint64(-1) << qint64(0) << QString();
    // Null for the operating town reads as 0, the same as no town.
    QTest::newRow("nessun comune") << QStringLiteral("update azienda set citta = 0, citta_operativo = null")
                                   << qint64(0) << QString() << qint64(-1) << qint64(0) << QString();
}

void TestReports::azienda_comuni()
{
    QFETCH(QString, modifica);
    QFETCH(qint64, sede);
    QFETCH(QString, nome_sede);
    QFETCH(qint64, riga_sede);
    QFETCH(qint64, operativo);
    QFETCH(QString, nome_operativo);
    // A second MILANO, sorted after the shipped one.
    amb->sql(QStringLiteral(
        "insert into comuni (id_comune, nomcomune, provcomune, capcomune) values (9001, 'MILANO', 'XX', '00000')"));
    if (!modifica.isEmpty())
        amb->sql(modifica);
    // The window loads the company on construction.
    Azienda w;
    QCOMPARE(w.Text3->text(), nome_sede);
    QCOMPARE(w.Text14->text(), nome_sede);
    QCOMPARE(id_riga_corrente(w.List1), riga_sede);
    QCOMPARE(w.comune_sede(), sede);
    QCOMPARE(w.Text20->text(), nome_operativo);
    // An operating town of 0 means no row is selected, reported as −1.
    QCOMPARE(id_riga_corrente(w.List2), operativo ? operativo : -1);
    QCOMPARE(w.comune_operativo(), operativo);

    // "Command2" saves. The ids must be written back unchanged, and the list selection and name
    // box must stay as they were.
    premi(&w, "Command2");
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select citta from azienda")).toLongLong(), sede);
    QCOMPARE(amb->valore(QStringLiteral("select citta_operativo from azienda")).toLongLong(), operativo);
    QCOMPARE(id_riga_corrente(w.List1), riga_sede);
    QCOMPARE(w.Text3->text(), nome_sede);
}

// A save is accepted with a company name, or with both first and last name. Text made only of
// spaces counts as filled.
void TestReports::azienda_controllo_data()
{
    QTest::addColumn<QString>("ragione_sociale");
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cognome");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("tutto vuoto") << QString() << QString() << QString() << false;
    QTest::newRow("solo nome") << QString() << QStringLiteral("Mario") << QString() << false;
    QTest::newRow("solo cognome") << QString() << QString() << QStringLiteral("Rossi") << false;
    QTest::newRow("nome e cognome") << QString() << QStringLiteral("Mario") << QStringLiteral("Rossi") << true;
    QTest::newRow("ragione sociale") << QStringLiteral("Rossi & C.\nsrl") << QString() << QString() << true;
    QTest::newRow("spazi contano") << QStringLiteral(" ") << QString() << QString() << true;
    QTest::newRow("spazi nel nome") << QString() << QStringLiteral(" ") << QStringLiteral(" ") << true;
}

void TestReports::azienda_controllo()
{
    QFETCH(QString, ragione_sociale);
    QFETCH(QString, nome);
    QFETCH(QString, cognome);
    QFETCH(bool, accettato);
    Azienda w;
    w.Text1->setPlainText(ragione_sociale);
    w.Text8->setText(nome);
    w.Text9->setText(cognome);
    premi(&w, "Command2");
    const QString salvata = amb->valore(QStringLiteral("select ragione_sociale from azienda")).toString();
    const QString data = amb->valore(QStringLiteral("select data_registrazione from azienda")).toString();
    if (accettato) {
        QVERIFY(amb->messaggi.mostrati.isEmpty());
        // A null company name is stored as an empty string.
        QCOMPARE(salvata, ragione_sociale.isNull() ? QStringLiteral("") : ragione_sociale);
        QCOMPARE(data, QStringLiteral("2015-03-05"));
    } else {
        // A refused save shows one message and leaves the stored name and registration date
        // unchanged.
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
        QCOMPARE(amb->messaggi.ultimo(),
                 QStringLiteral("Errore: Bisogna una ragione sociale o un nome e cognome per il cliente."));
        QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma);
        QCOMPARE(salvata, QStringLiteral("ROSSI FORNITURE SRL"));
        QCOMPARE(data, QStringLiteral("2024-01-02"));
    }
}

// Checks that "Command1" resets the window, and that a save writes every box to the single company
// row.
void TestReports::azienda_salva()
{
    Azienda w;
    QCOMPARE(w.Label14->text(), QStringLiteral("ROSSI FORNITURE SRL"));
    QCOMPARE(w.Text17->text(), QStringLiteral("02/01/2024"));
    QCOMPARE(w.Text21->text(), QStringLiteral("RSSMRA70A01F205V"));

    // Reset empties the boxes and chooses no town; the sender's boxes keep their text.
    premi(&w, "Command1");
    QCOMPARE(w.Text1->toPlainText(), QString());
    QCOMPARE(w.Text6->text(), QString());
    QCOMPARE(w.Text17->text(), QStringLiteral("05/03/2015"));
    QCOMPARE(id_riga_corrente(w.List1), qint64(-1));
    QCOMPARE(id_riga_corrente(w.List2), qint64(-1));
    QCOMPARE(w.Text3->text(), QString());
    QCOMPARE(w.Text21->text(), QStringLiteral("RSSMRA70A01F205V"));
    QCOMPARE(w.Label14->text(), QStringLiteral("ROSSI FORNITURE SRL"));

    w.Text1->setPlainText(QStringLiteral("Bianchi d'Italia S.p.A."));
    w.Text2->setText(QStringLiteral("Via Roma 1"));
    // Typing in a search box highlights the first town that begins with the text.
    w.Text14->setText(QStringLiteral("tor"));
    const qint64 torino = id_riga_corrente(w.List1);
    QVERIFY(torino > 0);
    QVERIFY(w.Text3->text().startsWith(QStringLiteral("TOR")));
    QCOMPARE(w.List1->currentItem()->text(), w.Text3->text());
    w.Text6->setText(QStringLiteral("IT 123"));
    // The surrounding spaces are saved as typed; the expected row keeps " bncd ".
    w.Text7->setText(QStringLiteral(" bncd "));
    w.Text12->setText(QStringLiteral("info@bianchi.it"));
    w.Text17->setText(QStringLiteral("31/12/1999"));
    w.Text22->setText(QStringLiteral("RF19"));
    w.Text23->setText(QStringLiteral("/backup"));
    premi(&w, "Command2");
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    dati::Istruzione q = esegui(QStringLiteral(
        "select ragione_sociale, indirizzo, citta, citta_operativo, pi, codfis, email, data_registrazione, "
        "regime_fiscale, dir_backup, codice_fiscale_utilizzatore, nome, fax from azienda"));
    QVERIFY(q.next());
    // The operating town is saved as 0 because List2 has no selection. Name and fax, never typed
    // in, are saved as empty strings.
    const QVariantList attesi = {QStringLiteral("Bianchi d'Italia S.p.A."),
                                 QStringLiteral("Via Roma 1"),
                                 torino,
                                 0,
                                 QStringLiteral("IT 123"),
                                 QStringLiteral(" bncd "),
                                 QStringLiteral("info@bianchi.it"),
                                 QStringLiteral("2015-03-05"),
                                 QStringLiteral("RF19"),
                                 QStringLiteral("/backup"),
                                 QStringLiteral("RSSMRA70A01F205V"),
                                 QStringLiteral(""),
                                 QStringLiteral("")};
    for (int i = 0; i < attesi.size(); ++i)
        QCOMPARE(q.value(i).toString(), attesi[i].toString());
    // Saving updates the existing row and never adds a second one.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from azienda")).toInt(), 1);
}

// Checks that a new database holds no company data, no bank account and only the default settings.
void TestReports::azienda_al_primo_avvio()
{
    // A fresh database names no firm: an empty company window and letterhead, no bank account,
    // and only the settings the program needs.
    amb.reset();
    amb = std::make_unique<AmbienteTest>();
    QVERIFY(amb->pronto());
    // All text fields are joined into one string, which must come out empty; missing towns read as
    // 0.
    dati::Istruzione q = esegui(QStringLiteral(
        "select ragione_sociale || ifnull(indirizzo, '') || ifnull(indirizzo_operativo, '') || ifnull(pi, '') || "
        "ifnull(codfis, '') || ifnull(nome, '') || ifnull(cognome, '') || ifnull(telefono_uff, '') || "
        "ifnull(telefono_cell, '') || ifnull(email, '') || ifnull(sito, '') || ifnull(fax, '') || "
        "ifnull(codice_fiscale_utilizzatore, '') || ifnull(abi_cab_cc, ''), ifnull(citta, 0), "
        "ifnull(citta_operativo, 0), dir_backup, regime_fiscale, fp_al_cassa, natura_esenzione_iva from azienda"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString());
    QCOMPARE(q.value(1).toInt(), 0);
    QCOMPARE(q.value(2).toInt(), 0);
    QCOMPARE(q.value(3).toString(), QStringLiteral("backup"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("RF01"));
    QCOMPARE(q.value(5).toDouble(), 4.0);
    QCOMPARE(q.value(6).toString(), QStringLiteral("N2.2"));
    QVERIFY(!q.next());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from conti_bancari")).toInt(), 0);
    // The letterhead is the same as with no company row at all.
    QCOMPARE(intestazione_azienda(), QStringLiteral("\r\n\r\n  \r\nP.I."));
    Azienda w;
    QCOMPARE(w.Text1->toPlainText(), QString());
    QCOMPARE(w.Text6->text(), QString());
    QCOMPARE(w.Text3->text(), QString());
    QCOMPARE(id_riga_corrente(w.List1), qint64(-1));
    QCOMPARE(w.Text23->text(), QStringLiteral("backup"));
    // What ships beside the company stays: towns, a deposit, a category, types, payments.
    for (const char *tabella : {"comuni", "magazzini", "tipologie", "tipologie_documenti", "modalita_pagamenti",
                                "condizioni_pagamento", "tipi_conto"})
        QVERIFY2(amb->valore(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabella))).toInt() > 0,
                 tabella);
}

// Builds the application object that the widgets need, then runs every test slot, each row of its
// data slot in turn.
QTEST_MAIN(TestReports)
#include "test_reports.moc"
