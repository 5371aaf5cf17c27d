// The outgoing documents list, the long lists taken to their end, document printing, the
// related-documents picker, the article picker and the quick new-article windows, with their
// hand-over to a document editor.
#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/righe.h"
#include "articles/articolo_inserimento.h"
#include "articles/articolo_inserimento_entrata.h"
#include "articles/zoom_articoli.h"
#include "documents/EditoreDocumento.h"
#include "documents/Fatture_uscita.h"
#include "documents/Selezione_Bolla.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/correlati.h"
#include "documents/modello_documenti.h"
#include "documents/stampa_documento.h"
#include "reports/documento_report.h"
#include "reports/report.h"
#include "tests/registries/fixture_registries.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSqlError>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

using namespace documenti;

namespace {

// The document a prepared print shows: its rows carry their header's key.
QString chiave_stampata(const ControlloReport &r)
{
    // Reads only the first row, since every row of a prepared print carries its header's key. A
    // print with no rows, or with none read, gives an empty string, and no test key ("K" plus a
    // label) equals it.
    const std::shared_ptr<const report::RigheLette> letti = r.righe();
    if (!letti || letti->righe.isEmpty())
        return QString();
    // The column is found by name among the row names. If id_fattura were missing, indexOf gives
    // -1, QList::value returns an empty QVariant, and the result is again an empty string.
    return letti->righe[0].value(letti->nomi.indexOf(QStringLiteral("id_fattura"))).toString();
}

// A document editor with no totals and no header of its own: it records what the other windows
// hand it. Its code box searches as the business editor's does (begins with, code order) or, as
// the incoming editor's, anywhere in the code with no order.
class EditoreFinto : public EditoreDocumento
{
    Q_OBJECT
public:
    // The flag chooses the code-box search of Text21_change. False, the default, is used for the
    // outgoing and professional names and keeps the base editor's search. True, registered for
    // Fatture_Entrata, matches the typed text anywhere in a code.
    explicit EditoreFinto(bool ricerca_contiene = false)
        : contiene(ricerca_contiene)
    {}

    // Computes nothing, so the totals stay as they are whatever lines are handed in.
    void calcolo_fattura() override {}
    // Records the article instead of filling the line cells. Tests compare the whole list, so a
    // second or a missing call shows as a mismatch: one hand-over must leave exactly {id}.
    void riempi_celle_elemento(qint64 id_articolo) override { riempiti << id_articolo; }
    void scegli_cliente(qint64 id_cliente) override
    {
        // The base handling runs first, so the editor's own state for the customer is set as in a
        // real editor. The id is recorded only after that.
        EditoreDocumento::scegli_cliente(id_cliente);
        clienti_scelti << id_cliente;
    }
    void Text21_change() override
    {
        // Without the flag the base editor's search runs unchanged.
        if (!contiene)
            return EditoreDocumento::Text21_change();
        // Lists active articles (stato = 1) whose code matches the box through LIKE with the
        // escape clause, in id order, so the earliest-made match comes first. With the true flag
        // the pattern matches inside codes, which is how typing vite-nuova also lists
        // XXvite-nuova.
        carica_articoli(dati::select_articoli_tipologie() +
                            QStringLiteral(" where articoli.stato = 1 and"
                                           " articoli.codice_articolo") +
                            QLatin1String(LIKE_ESCAPE) + QStringLiteral(" order by articoli.id_articolo"),
                        {modello_like(casella_codice_articolo()->text(), true)});
    }

    // What the editor shows.
    int righe_documento() const { return controllo<QListWidget>(const_cast<EditoreFinto *>(this), "List1")->count(); }
    QList<qint64> clienti_listati() const
    {
        QList<qint64> id;
        // Loads the whole customer model before counting, because rowCount covers only the rows
        // already fetched. The ids come in the model's row order.
        modello_clienti()->carica_tutto();
        for (int r = 0; r < modello_clienti()->rowCount(); ++r)
            id << modello_clienti()->id(r);
        return id;
    }

    // Both lists grow in call order and nothing here clears them. Each open fake keeps its own
    // pair.
    QList<qint64> riempiti, clienti_scelti;

protected:
    // A plain query over every document type in display order. The fake's type combo therefore
    // holds all types without the base editor's own query.
    QString query_tipologie_fattura() const override
    {
        return QStringLiteral("select tipo, nome from tipologie_documenti order by ordine");
    }
    // Loading a header and showing totals do nothing, so the fake keeps only what other windows
    // hand it.
    void carica_testata(const dati::Riga &) override {}
    void mostra_totali(const std::optional<Totali> &) override {}

private:
    // Set once by the constructor and read only by Text21_change.
    bool contiene;
};

// Registers the real document and article windows first, then registers the fakes under the editor
// names. con_l_editore_vero depends on registering again under a name: it puts the real
// Fatture_uscita in place and, when it leaves, calls this function to bring the fake back.
void registra_editori_finti()
{
    registra_finestre_documents();
    registra_finestre_articles();
    // The outgoing and professional names share the base search. Only Fatture_Entrata, below,
    // searches inside codes.
    for (const char *nome : {"Fatture_uscita", "fattura_professionista"})
        registra_finestra(
            QString::fromLatin1(nome), [] { return new EditoreFinto; }, TipoFinestra::Separata);
    registra_finestra(
        QStringLiteral("Fatture_Entrata"), [] { return new EditoreFinto(true); }, TipoFinestra::Separata);
}

EditoreFinto *editore(const char *nome)
{
    // Null when no window of that name is open, or when the open one is not a fake, as in
    // con_l_editore_vero. Tests read null as "not opened".
    return dynamic_cast<EditoreFinto *>(finestra_aperta(QString::fromLatin1(nome)));
}

// The rows a document model holds, as the labels of their documents.
QString etichette(ModelloDocumenti *m, const QHash<qint64, QString> &nomi)
{
    // carica_tutto runs first, so every row counts and not only the first page. Each row becomes
    // its document's label: rows for F, B and A in that order give "FBA". An id missing from nomi
    // becomes "?", so a stray row makes the comparison fail instead of disappearing.
    m->carica_tutto();
    QString s;
    for (int r = 0; r < m->rowCount(); ++r)
        s += nomi.value(m->id_numero(r), QStringLiteral("?"));
    return s;
}

// ---- long lists: the way to the end ----

// Rows of a long list: more than two pages.
constexpr int RIGHE_LUNGHE = 700;

// Holds the reading of the rest on its worker thread while closed: each row the worker formats
// waits for it to open (or for the reading to be dropped). Rows read on the interface thread pass.
struct Cancello
{
    // Both fields are atomics because two threads share them. The worker reads chiuso and raises
    // in_attesa; the interface thread sets chiuso and polls in_attesa.
    std::atomic_bool chiuso{false};
    // Counts the rows that began to wait. Tests poll it above zero to know that the reading of the
    // rest has really started on its worker.
    std::atomic_int in_attesa{0};
};
// A single gate for the whole run. riga_numero reads it from any model, and CancelloChiuso closes
// it for one test at a time.
Cancello cancello;

// Closes the gate for a test; opens it when the test ends, however it ends.
struct CancelloChiuso
{
    CancelloChiuso()
    {
        // The counter is reset before the gate closes. Otherwise rows that waited in an earlier
        // test could satisfy a later wait on in_attesa.
        cancello.in_attesa = 0;
        cancello.chiuso = true;
    }
    // Opening in the destructor frees a waiting worker even when a QVERIFY returns early.
    // Otherwise the worker would keep polling until its work was dropped.
    ~CancelloChiuso() { apri(); }
    // Not copyable, because a copy's destructor would open the gate, and wait for all background
    // work, before the test meant to.
    CancelloChiuso(const CancelloChiuso &) = delete;
    CancelloChiuso &operator=(const CancelloChiuso &) = delete;
    // Opens the gate, then waits for every background calculation to end, so the checks that
    // follow see a finished reading. A test may call it and the destructor then calls it again.
    void apri()
    {
        cancello.chiuso = false;
        app::CalcoloDiFondo::attendi_tutti();
    }
};

// The row formatter of ListaNumeri's model. On the interface thread it never waits. In background
// work with the gate closed, it counts itself once, then polls every millisecond until the gate
// opens or the work is dropped; the second way out is how a new search ends a held reading.
QString riga_numero(const dati::Riga &r)
{
    if (dati::in_lavoro_di_fondo() && cancello.chiuso) {
        ++cancello.in_attesa;
        while (cancello.chiuso && !dati::lavoro_annullato())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The row's text is its testo column, for example "RIGA 0042" for id 43.
    return r.value(QStringLiteral("testo")).toString();
}

// A long list of its own on `righe` numbered rows ("RIGA 0000", ...), as the windows make them,
// in a window of its own, shown.
struct ListaNumeri
{
    // The recursive query counts i from 0 up to the bound righe - 1, inserting id i + 1 with
    // "RIGA" and i in four digits. With 700 rows that gives ids 1 to 700 and texts RIGA 0000 to
    // RIGA 0699, so a row's index in the list equals the number in its text.
    explicit ListaNumeri(AmbienteTest &amb, int righe = RIGHE_LUNGHE)
    {
        amb.sql(QStringLiteral("create table numeri (id integer primary key, testo text)"));
        amb.sql(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ?)"
                               " insert into numeri (id, testo) select i + 1, printf('RIGA %04d', i) from n"),
                {righe - 1});
        // The model formats rows with riga_numero and keys them by the id column. It is parented
        // to the window, so it is deleted with it.
        modello = new ModelloRighe(&riga_numero, QStringLiteral("id"), &finestra);
        lista = crea_lista(modello, QStringLiteral("Lista"), &finestra);
        // Window and list get a fixed size, so the number of rows that fit in the viewport does
        // not vary from run to run.
        finestra.resize(600, 400);
        lista->resize(600, 400);
        // The window is shown at once, because attiva and the key clicks need a visible window.
        finestra.show();
    }
    // Declared before the two pointers. The model and the list are its children and are deleted
    // with it when the struct goes.
    QWidget finestra;
    ModelloRighe *modello = nullptr;
    QListView *lista = nullptr;
};

// The window of `lista` shown and active, the focus in the list, as after a click on it.
bool attiva(QListView *lista)
{
    // Returns false when the window never becomes active, and callers wrap it in QVERIFY. Key
    // clicks only reach the list once it has focus.
    QWidget *w = lista->window();
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        return false;
    lista->setFocus();
    // Focus can arrive after activation, through the event loop, so it is awaited rather than
    // checked once.
    return QTest::qWaitFor([lista] { return lista->hasFocus(); });
}

// The rows of a list model as their texts.
QStringList testi_di(const QAbstractItemModel *m)
{
    // Reads only the rows the model holds now, without fetching more, so it shows how far a
    // reading has got. etichette, by contrast, loads everything first.
    QStringList t;
    for (int r = 0; r < m->rowCount(); ++r)
        t << m->index(r, 0).data().toString();
    return t;
}

// The texts of `righe` numbered rows from `da`.
QStringList numeri(int da, int righe)
{
    QStringList t;
    // Pads to four digits with zeros, like the SQL's printf('%04d'): 7 gives "RIGA 0007".
    for (int i = da; i < da + righe; ++i)
        t << QStringLiteral("RIGA %1").arg(i, 4, 10, QLatin1Char('0'));
    return t;
}

// The progress line of a list.
QWidget *indicatore_di(QListView *lista)
{
    // The progress line is found by its object name among the list's children.
    return lista->findChild<QWidget *>(QStringLiteral("calcolo_in_corso"));
}

} // namespace

// Each test gets its own environment from init and loses it in cleanup. The fake editors are
// registered once, for the whole run.
class TestListe : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { registra_editori_finti(); }
    void init();
    void cleanup();

    void lista_filtri_e_ordini_data();
    void lista_filtri_e_ordini();
    void lista_tutti_e_riga();
    void lista_totale_esatto_data();
    void lista_totale_esatto();
    void lista_apre_nell_editore_data();
    void lista_apre_nell_editore();
    void lista_controllo_stampa_multipla_data();
    void lista_controllo_stampa_multipla();
    void lista_stampa_multipla_in_ordine_e_fallimenti();
    void lista_stampa_multipla_un_lavoro();
    void lista_stampa_selezionato();

    void fino_in_fondo_data();
    void fino_in_fondo();
    void fino_in_fondo_finestra_libera();
    void fino_in_fondo_nuova_ricerca();
    void fino_in_fondo_errore();

    void righe_di_stampa();
    void stampa_interrotta_data();
    void stampa_interrotta();
    void stampa_fattura_impaginata_data();
    void stampa_fattura_impaginata();
    void stampa_fallita_mostra_l_errore();

    void correlati_copia_data();
    void correlati_copia();
    void correlati_seleziona_due_volte();
    void correlati_senza_finestra_data();
    void correlati_senza_finestra();
    void correlati_filtri_data();
    void correlati_filtri();

    void picker_ricerche_data();
    void picker_ricerche();
    void picker_riga_e_prezzo_data();
    void picker_riga_e_prezzo();
    void picker_passa_all_editore();

    void nuovo_articolo_controlli_data();
    void nuovo_articolo_controlli();
    void nuovo_articolo_ricarico_data();
    void nuovo_articolo_ricarico();
    void nuovo_articolo_passa_all_editore_data();
    void nuovo_articolo_passa_all_editore();

    void con_l_editore_vero();

private:
    // A document stored through the core: `righe`, or one line of `totale` at rate 0.
    qint64 documento(const QString &etichetta, int tipo, qint64 numero, const QString &data, const QString &ragione,
                     double totale, const QString &nome_file = QString(), const QList<prova::Riga> &righe = {});
    qint64 articolo(const QString &codice, const QString &marca, const QString &modello, QVariant prezzo, int stato = 1,
                    double aliquota = 22, const QString &unita = QStringLiteral("PZ"));
    // RIGHE_LUNGHE rows in `tabella` (fatture_uscita, fatture_entrata or articoli), the one that
    // its list shows last marked ULTIMA.
    void righe_lunghe(const QString &tabella);

    // Held by pointer so that cleanup can destroy it before deferred deletions are delivered.
    std::unique_ptr<AmbienteTest> amb;
    // Maps a document id to its label. documento fills it, etichette reads it, and init clears it.
    QHash<qint64, QString> nomi;
    // The id of the Ferramenta category, which articolo gives to every article it makes.
    qint64 categoria = 0;
    // The id of ROSSI SPA, the customer of every document that documento stores.
    qint64 cliente = 0;
};

void TestListe::init()
{
    // Builds a fresh environment per test, with two categories and one customer. Ferramenta is
    // inserted first, so it also has the smallest id, the one compila chooses in the new-article
    // windows.
    amb = std::make_unique<AmbienteTest>();
    QVERIFY(amb->pronto());
    nomi.clear();
    // sql returns the id of the inserted row, which is how categoria and cliente get their values.
    categoria = amb->sql(QStringLiteral("insert into tipologie (nome) values ('Ferramenta')"));
    amb->sql(QStringLiteral("insert into tipologie (nome) values ('Bulloneria')"));
    cliente = amb->sql(QStringLiteral("insert into clienti (tipo_cf, ragione_sociale, indirizzo, citta, pi)"
                                      " values (1, 'ROSSI SPA', 'VIA ROMA 1', 3986, '01234567890')"));
}

void TestListe::cleanup()
{
    // The environment goes first. Then windows scheduled with deleteLater are deleted, so none
    // survives into the next test.
    amb.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

qint64 TestListe::documento(const QString &etichetta, int tipo, qint64 numero, const QString &data,
                            const QString &ragione, double totale, const QString &nome_file,
                            const QList<prova::Riga> &righe)
{
    prova::Documento d;
    // The key is "K" plus the label, so label "A" is stored as "KA". That is the key the print and
    // editor tests look for.
    d.chiave = QStringLiteral("K") + etichetta;
    d.tipo = tipo;
    d.numero = numero;
    d.data = data;
    d.cliente = cliente;
    // With no lines given, the document gets one line of quantity 1 at price totale, rate 0 and no
    // discount. The stored total is then totale itself.
    d.righe = righe.isEmpty() ? QList<prova::Riga>{prova::Riga{1, totale, 0, 0}} : righe;
    // An empty nome_file is stored as NULL rather than as empty text. The notes read "Note di"
    // plus the label, which the related-documents tests compare.
    d.colonne = {{QStringLiteral("ragione_sociale_dest"), ragione},
                 {QStringLiteral("nome_file"), nome_file.isEmpty() ? QVariant() : nome_file},
                 {QStringLiteral("note_fattura"), QStringLiteral("Note di ") + etichetta},
                 {QStringLiteral("scadenza_fattura"), QStringLiteral("2015-04-30")},
                 {QStringLiteral("abi_cab_cc"), QStringLiteral("IT89J0503401600000000123456")},
                 {QStringLiteral("codice_conto"), QStringLiteral("BANCO BPM")},
                 {QStringLiteral("modalita_pagamento"), QStringLiteral("Bonifico")}};
    const qint64 id = prova::documento(d);
    // Recorded so that etichette can turn the list's rows back into labels.
    nomi.insert(id, etichetta);
    return id;
}

qint64 TestListe::articolo(const QString &codice, const QString &marca, const QString &modello, QVariant prezzo,
                           int stato, double aliquota, const QString &unita)
{
    // Every article goes into the Ferramenta category. stato is 1 for active and 0 for inactive,
    // as picker_ricerche uses.
    return amb->sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello, prezzo_vendita, stato,"
                                   " tipologia, aliquota_articolo, unita_misura) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {codice, marca, modello, prezzo, stato, categoria, aliquota, unita});
}

// ---- outgoing documents list ----

void TestListe::lista_filtri_e_ordini_data()
{
    // ragione goes into the name box and numero into the number box. A tipo of 1000 leaves the
    // type combo untouched. attesi is the labels in list order.
    QTest::addColumn<QString>("ragione");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("attesi");

    // Opening: by series, then date and number newest first. Filters: newest first across series.
    QTest::newRow("apertura") << "" << 1000 << ""
                              << "FBAECD";
    // "ossi" matches ROSSI SPA, rossi spa and Rossi Mario whatever their case, newest first: F
    // (March), A (January 10), C (January 5).
    QTest::newRow("nome contenuto, ogni maiuscola") << "ossi" << 1000 << ""
                                                    << "FAC";
    // The apostrophe reaches the query as plain text, so only D'ANGELO SRL matches.
    QTest::newRow("apostrofo") << "d'ang" << 1000 << ""
                               << "B";
    // The percent sign is matched as itself, not as a wildcard, and no name contains one.
    QTest::newRow("percento letterale") << "%" << 1000 << ""
                                        << "";
    // Type 2 only: C (2015-01-05) comes before D (2014-12-01).
    QTest::newRow("tipo") << "" << 2 << ""
                          << "CD";
    // Number 12 in any series and year: D (2014-12-01) comes before E (2014-11-01).
    QTest::newRow("numero in ogni serie e anno") << "" << 1000 << "12"
                                                 << "DE";
    // With a filter the order is by date across series: F 2015-03-01, B 02-10, A 01-10, C 01-05, D
    // 2014-12-01, E 11-01. Number 0 filters nothing.
    QTest::newRow("numero 0 non filtra") << "" << 1000 << "0"
                                         << "FBACDE";
    // Text that is not a number leaves the number filter off, giving the same order as number 0.
    QTest::newRow("testo non numero non filtra") << "" << 1000 << "abc"
                                                 << "FBACDE";
    // Both filters at once: the ROSSI names are A, C and F, and only A is type 1.
    QTest::newRow("filtri combinati") << "ROSSI" << 1 << ""
                                      << "A";
    // A number that no document has empties the list.
    QTest::newRow("numero inesistente") << "" << 1000 << "99"
                                        << "";
}

void TestListe::lista_filtri_e_ordini()
{
    QFETCH(QString, ragione);
    QFETCH(int, tipo);
    QFETCH(QString, numero);
    QFETCH(QString, attesi);
    // Six documents over three types (1, 2 and 6), two years and repeated numbers. A, B and E are
    // type 1, with E dated 2014. C and D are type 2, and F is type 6.
    documento("A", 1, 1, "2015-01-10", "ROSSI SPA", 1220.50);
    documento("B", 1, 2, "2015-02-10", "D'ANGELO SRL", 100);
    documento("C", 2, 1, "2015-01-05", "rossi spa", 50);
    documento("D", 2, 12, "2014-12-01", "BIANCHI", 10);
    documento("E", 1, 12, "2014-11-01", "VERDI", 20);
    documento("F", 6, 1, "2015-03-01", "Rossi Mario", 30);

    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    QVERIFY(lista);
    // The opening row types into no box, so there is nothing to wait for. For the other rows the
    // polling compare waits until the filters apply.
    if (!ragione.isEmpty() || tipo != 1000 || !numero.isEmpty()) {
        controllo<QLineEdit>(lista, "Text22")->setText(ragione);
        controllo<QLineEdit>(lista, "Text20")->setText(numero);
        if (tipo != 1000)
            QVERIFY(seleziona_combo(controllo<QComboBox>(lista, "Combo7"), tipo));
        // The typed filters apply once typing pauses.
        QTRY_COMPARE(etichette(lista->modello(), nomi), attesi);
    }
    // This final compare also covers the opening order, and it confirms that a filtered order
    // stays once applied.
    QCOMPARE(etichette(lista->modello(), nomi), attesi);
}

void TestListe::lista_tutti_e_riga()
{
    // A is stored with a lowercase name and a file name longer than its column, so both show in
    // the row text.
    documento("A", 1, 1, "2015-01-10", "Rossi spa", 1220.50, "IT07342150963_00001.xml");
    documento("B", 2, 3, "2015-01-11", "Bianchi", 10);
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    QLineEdit *nome = controllo<QLineEdit>(lista, "Text22");
    nome->setText(QStringLiteral("bianchi"));
    // filtra_lista applies the name filter at once, without waiting for the typing pause.
    lista->filtra_lista();
    QCOMPARE(etichette(lista->modello(), nomi), QStringLiteral("B"));
    // Command2 lists every document again but leaves the name box as typed.
    QVERIFY(premi(lista, "Command2"));
    QCOMPARE(etichette(lista->modello(), nomi), QStringLiteral("AB"));
    QCOMPARE(nome->text(), QStringLiteral("bianchi"));

    // A fixed-width row of 120 characters: the type, the name in upper case, the date as
    // dd/MM/yyyy, the number, the total with a decimal comma, and the file name cut to fit
    // ("IT07342150963_00001.xml" becomes "IT07342150963_00001.").
    const QString atteso = QStringLiteral("FATTURA                ROSSI SPA                        10/01/2015     1"
                                          "           € 1220,5         IT07342150963_00001.");
    QCOMPARE(lista->modello()->testo_riga(0), atteso);
    QCOMPARE(atteso.size(), 120);
    // A row's UserRole data is its document's id, the same value that id_numero gives.
    QCOMPARE(lista->modello()->data(lista->modello()->index(0, 0), Qt::UserRole).toLongLong(),
             lista->modello()->id_numero(0));
}

// A document's total in the list is the stored amount itself: beyond 15 digits a floating value
// read 999.999.999.999,9999 as 1.000.000.000.000.
void TestListe::lista_totale_esatto_data()
{
    QTest::addColumn<qint64>("totale"); // stored, in ten-thousandths
    QTest::addColumn<QString>("campo"); // the list's total field (15 characters)
    // 12345 ten-thousandths is 1,2345, so all four decimals are shown.
    QTest::newRow("quattro decimali") << qint64(12345) << "1,2345";
    // 9999999999999999 ten-thousandths is 999999999999,9999. The 15-character field keeps the
    // first 15 characters, "999999999999,99", with exact digits and nothing rounded up.
    QTest::newRow("sedici cifre") << qint64(9999999999999999) << "999999999999,99";
    // With the minus sign, the same 15 characters hold one decimal fewer: "-999999999999,9".
    QTest::newRow("sedici cifre negative") << qint64(-9999999999999999) << "-999999999999,9";
}

void TestListe::lista_totale_esatto()
{
    QFETCH(qint64, totale);
    QFETCH(QString, campo);
    // Stored through the core first. Its total is then overwritten with the raw amount below.
    documento("A", 1, 1, "2015-01-10", "ROSSI SPA", 10);
    // Stored by another program or an earlier version: the list shows what is there.
    amb->sql(QStringLiteral("update fatture_uscita set totale_fattura = ?"), {totale});
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    const QString riga = lista->modello()->testo_riga(0);
    // The field is the 15 characters after the euro sign and its space, trimmed.
    QCOMPARE(riga.mid(riga.indexOf(QStringLiteral("€ ")) + 2, 15).trimmed(), campo);
}

void TestListe::lista_apre_nell_editore_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("impresa") << 1 << "Fatture_uscita";
    QTest::newRow("professionista") << 6 << "fattura_professionista";
    // Type 0 stands for a document whose type has no row, and such a document opens in no editor.
    QTest::newRow("tipo mancante") << 0 << "";
}

void TestListe::lista_apre_nell_editore()
{
    QFETCH(int, tipo);
    QFETCH(QString, atteso);
    // When tipo is 0 the document is stored as type 1 and then moved to type 77, which has no type
    // row.
    const qint64 id = documento("A", tipo ? tipo : 1, 1, "2015-01-10", "ROSSI", 10);
    if (!tipo)
        amb->sql(QStringLiteral("update fatture_uscita set tipologia_fattura = 77"));
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    auto *vista = controllo<QListView>(lista, "List1");
    const QModelIndex primo = lista->modello()->index(0, 0);
    // Emits the double click as the view would. The list chooses the editor from the document's
    // type.
    emit vista->doubleClicked(primo);
    // Exactly the expected editor is open and the other is not. When nothing is expected, neither
    // is open.
    for (const char *nome : {"Fatture_uscita", "fattura_professionista"}) {
        EditoreFinto *ed = editore(nome);
        if (atteso == QLatin1String(nome)) {
            QVERIFY(ed);
            QCOMPARE(ed->id_fattura_corrente, QStringLiteral("KA")); // the document opened in it
        } else {
            QVERIFY(!ed);
        }
    }
    // The double click selects the row even when no editor opens.
    QCOMPARE(lista->numero_selezionato(), id);
}

void TestListe::lista_controllo_stampa_multipla_data()
{
    QTest::addColumn<QString>("da");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("anno");
    QTest::addColumn<int>("serie"); // index of Combo2 chosen, -1 none
    QTest::addColumn<QString>("messaggio");
    // Each row leaves one field wrong and the others right, so the box names that one field.
    QTest::newRow("inizio vuoto") << ""
                                  << "10"
                                  << "2015" << 0 << "Un numero di inizio corretto.";
    QTest::newRow("fine non numero") << "1"
                                     << "x"
                                     << "2015" << 0 << "Un numero di fine corretto.";
    QTest::newRow("anno mancante") << "1"
                                   << "10"
                                   << "" << 0 << "Inserire l'anno di riferimento corretto.";
    // -1 leaves Combo2 with nothing chosen; any other value chooses the entry 1000.
    QTest::newRow("serie non scelta") << "1"
                                      << "10"
                                      << "2015" << -1 << "Inserire il tipo di numerazione da stampare.";
}

void TestListe::lista_controllo_stampa_multipla()
{
    QFETCH(QString, da);
    QFETCH(QString, a);
    QFETCH(QString, anno);
    QFETCH(int, serie);
    QFETCH(QString, messaggio);
    documento("A", 1, 1, "2015-01-10", "ROSSI", 10);
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    int stampe = 0;
    // Counts prints instead of running them, because a refused range must print nothing.
    lista->esegui_report = [&](ControlloReport &) { return ++stampe, true; };
    controllo<QLineEdit>(lista, "Text1")->setText(da);
    controllo<QLineEdit>(lista, "Text2")->setText(a);
    // The year goes in as edit text, as if typed, rather than as a chosen entry.
    controllo<QComboBox>(lista, "Combo1")->setEditText(anno);
    if (serie >= 0)
        QVERIFY(seleziona_combo(controllo<QComboBox>(lista, "Combo2"), 1000));
    QVERIFY(premi(lista, "Command3"));
    QCOMPARE(stampe, 0);
    // Exactly one box, without an icon, naming the first wrong field.
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati[0].testo, messaggio);
    QCOMPARE(amb->messaggi.mostrati[0].titolo, QStringLiteral("Brivao 2005"));
    QCOMPARE(amb->messaggi.mostrati[0].icona, piattaforma::Icona::Nessuna);
}

void TestListe::lista_stampa_multipla_in_ordine_e_fallimenti()
{
    // A printed line each, whose row tells which document was printed.
    const QList<prova::Riga> riga{prova::Riga{1, 10, 0, 0, articolo("VITE", "FISCHER", "Vite", 10)}};
    // Stored out of number order (C, then A, then B), so the print order checked below must come
    // from the numbers and not from insertion.
    documento("C", 1, 3, "2015-03-10", "ROSSI", 10, QString(), riga);
    documento("A", 1, 1, "2015-01-10", "ROSSI", 10, QString(), riga);
    documento("B", 1, 2, "2015-02-10", "ROSSI", 10, QString(), riga);
    documento("D", 2, 2, "2015-02-10", "ROSSI", 10, QString(), riga);  // another series
    documento("E", 1, 2, "2014-02-10", "ROSSI", 10, QString(), riga);  // another year
    documento("F", 1, 11, "2015-05-10", "ROSSI", 10, QString(), riga); // past the range
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    QStringList stampati;
    int lavori = 0;
    // Replaces the print job. It receives every print of one run in a single call, records each
    // key, and returns one result per print, false only for KA.
    lista->esegui_lavoro = [&](QList<ControlloReport> &stampe) {
        ++lavori;
        QList<bool> esiti;
        for (const ControlloReport &r : stampe) {
            stampati << chiave_stampata(r);
            esiti << (chiave_stampata(r) != QLatin1String("KA"));
        }
        return esiti;
    };
    controllo<QLineEdit>(lista, "Text1")->setText(QStringLiteral("1"));
    controllo<QLineEdit>(lista, "Text2")->setText(QStringLiteral("10"));
    // Year 2015, series 1 and the range 1 to 10 select A, B and C. D is in series 2, E is from
    // 2014, and F has number 11.
    controllo<QComboBox>(lista, "Combo1")->setCurrentText(QStringLiteral("2015"));
    QComboBox *serie = controllo<QComboBox>(lista, "Combo2");
    QVERIFY(seleziona_combo(serie, 1));
    QVERIFY(premi(lista, "Command3"));
    // Printed in number order 1, 2, 3 within one job. The failed KA is reported by its number and
    // date.
    QCOMPARE(stampati, (QStringList{"KA", "KB", "KC"}));
    QCOMPARE(lavori, 1);
    QCOMPARE(amb->messaggi.testi(), QStringList{"Documenti non stampati:\r\n1 del 10/01/2015"});

    stampati.clear();
    amb->messaggi.svuota();
    // Entry 1000 in the series combo lets every series count: A, then B and D (both number 2, so
    // their order between them is not fixed), then C.
    QVERIFY(seleziona_combo(serie, 1000));
    QVERIFY(premi(lista, "Command3"));
    QCOMPARE(stampati.size(), 4);
    QCOMPARE(stampati.mid(0, 1), QStringList{"KA"});
    QVERIFY(stampati.mid(1, 2).contains("KB") && stampati.mid(1, 2).contains("KD"));

    // A start above the end prints nothing and says nothing.
    stampati.clear();
    amb->messaggi.svuota();
    controllo<QLineEdit>(lista, "Text1")->setText(QStringLiteral("10"));
    controllo<QLineEdit>(lista, "Text2")->setText(QStringLiteral("1"));
    QVERIFY(premi(lista, "Command3"));
    QVERIFY(stampati.isEmpty());
    // The counter stays at 2 from the two runs above, because an empty range starts no job.
    QCOMPARE(lavori, 2);
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

void TestListe::lista_stampa_multipla_un_lavoro()
{
    documento("C", 1, 3, "2015-03-10", "TERZO SRL", 10);
    documento("A", 1, 1, "2015-01-10", "PRIMO SRL", 10);
    documento("B", 1, 2, "2015-02-10", "SECONDO SRL", 10);
    documento("D", 1, 4, "2015-04-10", "QUARTO SRL", 10);
    // Two documents whose type is gone have no layout: they cannot be printed.
    amb->sql(QStringLiteral("update fatture_uscita set tipologia_fattura = 77 where id_fattura in ('KD', 'KB')"));
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    controllo<QLineEdit>(lista, "Text1")->setText(QStringLiteral("1"));
    controllo<QLineEdit>(lista, "Text2")->setText(QStringLiteral("4"));
    controllo<QComboBox>(lista, "Combo1")->setCurrentText(QStringLiteral("2015"));
    QVERIFY(seleziona_combo(controllo<QComboBox>(lista, "Combo2"), 1000));
    // No job function is set here, so the print goes to the environment's recorded previews.
    QVERIFY(premi(lista, "Command3"));

    // One preview holds the documents that could be printed, in number order.
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &lavoro = anteprime_registrate().first();
    // One preview with two parts, A's and then C's, in number order. B and D are absent because
    // their type has no layout.
    QCOMPARE(lavoro.parti.size(), 2);
    QVERIFY(lavoro.parti[0].contains(QStringLiteral("PRIMO SRL")));
    QVERIFY(lavoro.parti[1].contains(QStringLiteral("TERZO SRL")));
    QVERIFY(lavoro.testo.indexOf(QStringLiteral("PRIMO SRL")) < lavoro.testo.indexOf(QStringLiteral("TERZO SRL")));
    QVERIFY(!lavoro.testo.contains(QStringLiteral("SECONDO SRL")));
    QVERIFY(lavoro.massimizzata);
    // Why each was left out, then the documents left out, in number order.
    const QStringList testi = amb->messaggi.testi();
    // One error box for each document left out, B and D, with identical texts, then the summary of
    // their numbers and dates.
    QCOMPARE(testi.size(), 3);
    QVERIFY(testi[0].startsWith(QStringLiteral("Errore: il file di stampa")));
    QCOMPARE(testi[1], testi[0]);
    QCOMPARE(testi[2], QStringLiteral("Documenti non stampati:\r\n2 del 10/02/2015\r\n4 del 10/04/2015"));
}

void TestListe::lista_stampa_selezionato()
{
    const qint64 id = documento("A", 1, 1, "2015-01-10", "ROSSI", 10, QString(),
                                {prova::Riga{1, 10, 0, 0, articolo("VITE", "FISCHER", "Vite", 10)}});
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    QList<ControlloReport> stampe;
    // Keeps each prepared print so that its file, key, title and window state can be checked.
    lista->esegui_report = [&](ControlloReport &r) { return stampe << r, true; };
    // Nothing chosen yet: nothing happens.
    QVERIFY(premi(lista, "Command11"));
    QVERIFY(stampe.isEmpty());

    // Clicking the first row selects A, and only then does Command11 print it.
    QVERIFY(clicca_riga(controllo<QListView>(lista, "List1"), 0));
    QCOMPARE(lista->numero_selezionato(), id);
    QVERIFY(premi(lista, "Command11"));
    QCOMPARE(stampe.size(), 1);
    // The layout is fattura.rpt, named by type 1's row and located under the application path.
    QCOMPARE(stampe[0].file(), percorso_applicazione(QStringLiteral("fattura.rpt")));
    QCOMPARE(chiave_stampata(stampe[0]), QStringLiteral("KA"));
    QCOMPARE(stampe[0].titolo(), intestazione_azienda());
    QVERIFY(stampe[0].massimizzata());
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    // The document's type row is gone: the user is told, and the print goes on (and fails).
    amb->sql(QStringLiteral("update fatture_uscita set tipologia_fattura = 77"));
    QVERIFY(premi(lista, "Command11"));
    QCOMPARE(amb->messaggi.testi(), QStringList{"Impostare i percorsi dei report nella sezione azienda"});
    QCOMPARE(stampe.size(), 2);
    // With no type row the layout name is empty, so the file is the application path with an empty
    // name.
    QCOMPARE(stampe[1].file(), percorso_applicazione(QString()));
}

// ---- long lists: the way to the end ----

void TestListe::righe_lunghe(const QString &tabella)
{
    // Documents a day apart, the oldest (the last of each list) named ULTIMA; articles of one
    // category, the last made (the list's last) coded ULTIMA.
    const QString n = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) ")
                          .arg(RIGHE_LUNGHE - 1);
    // Articles: i runs from 0 to 699, coded A0000 to A0698, with the last one coded ULTIMA. All
    // are active and in one category.
    if (tabella == QLatin1String("articoli"))
        amb->sql(n + QStringLiteral("insert into articoli (codice_articolo, marca, modello, prezzo_vendita, stato,"
                                    " tipologia, aliquota_articolo, unita_misura) select case when i = ? then"
                                    " 'ULTIMA' else printf('A%04d', i) end, 'ACME', 'VITE', 1, 1, ?, 22, 'PZ' from n"),
                 {RIGHE_LUNGHE - 1, categoria});
    else
        amb->sql(
            n + QStringLiteral("insert into %1 (id_fattura, numero, data, tipologia_fattura,"
                               " descrizione_tipologia, ragione_sociale_dest, cliente, totale_imponibile,"
                               " totale_fattura%2) select 'L' || i, i + 1, date('2015-06-01', '-' || i || ' days'),"
                               " 1, 'FATTURA', case when i = ? then 'ULTIMA' else 'CLIENTE ' || i end, ?,"
                               " 1000000, 1220000%3 from n")
                    .arg(tabella,
                         tabella == QLatin1String("fatture_uscita") ? QStringLiteral(", numerazione_fattura")
                                                                    : QString(),
                         tabella == QLatin1String("fatture_uscita") ? QStringLiteral(", 1") : QString()),
            {RIGHE_LUNGHE - 1, cliente});
}

void TestListe::fino_in_fondo_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QString>("tabella");
    QTest::addColumn<QString>("modo"); // End, Ctrl+End, or the scroll bar dragged to its bottom
    // Each entry gives a window, its list control and its table. Every pairing of a list with a
    // mode becomes a data row, nine in all.
    const QList<std::array<const char *, 3>> liste{{"Zoom_fatture_uscita", "List1", "fatture_uscita"},
                                                   {"zoom_fatture_entrata", "List1", "fatture_entrata"},
                                                   {"zoom_articoli", "List4", "articoli"}};
    for (const auto &[finestra, lista, tabella] : liste)
        for (const char *modo : {"End", "Ctrl+End", "barra"})
            QTest::addRow("%s, %s", finestra, modo) << finestra << lista << tabella << modo;
}

// End, Ctrl+End and the scroll bar taken to its bottom, as a hand does, show a long list's last row
// at once: every row read once, the last one in sight (and current, from the keys).
void TestListe::fino_in_fondo()
{
    QFETCH(QString, finestra);
    QFETCH(QString, lista);
    QFETCH(QString, tabella);
    QFETCH(QString, modo);
    righe_lunghe(tabella);
    QWidget *w = apri_finestra(finestra);
    QVERIFY(w);
    // A fixed size, so the last row's rectangle can be checked against a known viewport.
    w->resize(1000, 600);
    auto *l = controllo<QListView>(w, qPrintable(lista));
    QVERIFY(attiva(l));
    QAbstractItemModel *m = l->model();
    // Before the move only the first part has been read: more can be fetched and fewer than 700
    // rows are in.
    QVERIFY(m->canFetchMore({}));
    QVERIFY(m->rowCount() < RIGHE_LUNGHE);

    if (modo == QLatin1String("barra")) {
        QScrollBar *barra = l->verticalScrollBar();
        // Dragging the slider to its maximum, as a hand would, asks for the end just as the keys
        // do.
        barra->setSliderPosition(barra->maximum());
    } else {
        QTest::keyClick(l, Qt::Key_End, modo == QLatin1String("End") ? Qt::NoModifier : Qt::ControlModifier);
    }
    // The reading runs as background work. Waiting for it and then delivering its events puts
    // every row into the model.
    attendi_calcoli();
    QCoreApplication::processEvents();

    QVERIFY(!m->canFetchMore({}));
    QCOMPARE(m->rowCount(), RIGHE_LUNGHE);
    // Each row's UserRole id goes into a set, so 700 distinct ids means no row arrived twice.
    QSet<qint64> id;
    for (int r = 0; r < m->rowCount(); ++r)
        id.insert(m->index(r, 0).data(Qt::UserRole).toLongLong());
    QCOMPARE(id.size(), RIGHE_LUNGHE);
    const QModelIndex ultima = m->index(m->rowCount() - 1, 0);
    QVERIFY2(ultima.data().toString().contains(QStringLiteral("ULTIMA")), qPrintable(ultima.data().toString()));
    const QRect riga = l->visualRect(ultima);
    // The last row must lie wholly inside the viewport: scrolled into view, not merely loaded.
    QVERIFY(riga.top() >= 0 && riga.bottom() <= l->viewport()->height());
    // Only the keys make the last row current; the scroll bar moves the view, not the current row.
    if (modo != QLatin1String("barra"))
        QCOMPARE(l->currentIndex(), ultima);
    QVERIFY(!indicatore_di(l)->isVisible());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
}

// While the rest is read the window is the user's: events go on, keys move the current row, a
// type-ahead search and a row chosen from code reach rows past those read. The rows come once
// each, in order, and the user's later choice stands (the view does not jump). The progress line
// shows once the reading has taken half a second, and goes with it.
void TestListe::fino_in_fondo_finestra_libera()
{
    ListaNumeri f(*amb);
    // The first page is read at once, and the rest waits for a move to the end.
    f.modello->carica(QStringLiteral("select id, testo from numeri order by id"));
    int scelta = -1;
    // Records the row each user choice lands on, to compare with the current row after every move.
    al_click_riga(f.lista, &f.finestra, [&scelta](int riga) { scelta = riga; });
    QVERIFY(attiva(f.lista));
    // The gate closes after the list is active and its first page read, so only the background
    // reading of the rest is held.
    CancelloChiuso cancello_chiuso;
    QTest::keyClick(f.lista, Qt::Key_End);
    // The progress line waits half a second before it appears, so it is still hidden right after
    // the key.
    QVERIFY(!indicatore_di(f.lista)->isVisible());
    bool evento = false;
    // A zero-delay timer can only fire through the event loop, so its firing proves the loop keeps
    // running while the reading is held.
    QTimer::singleShot(0, [&evento] { evento = true; });
    QTRY_VERIFY(evento && cancello.in_attesa > 0);
    // While the worker waits, the model holds only the first page.
    QCOMPARE(f.modello->rowCount(), ModelloRighe::PAGINA);
    QTRY_VERIFY(indicatore_di(f.lista)->isVisible());

    const QModelIndex prima = f.lista->currentIndex();
    QTest::keyClick(f.lista, Qt::Key_Down);
    // Down moves one row from the current row, or to row 0 when there was none.
    const int dopo = prima.isValid() ? prima.row() + 1 : 0;
    QCOMPARE(f.lista->currentIndex().row(), dopo);
    QCOMPARE(scelta, dopo);
    // The search for "riga 03" lands on row 300, RIGA 0300, the first text beginning that way
    // whatever the case. That row lies past the rows already read.
    app::cerca_in_lista(f.lista, QStringLiteral("riga 03"), 0);
    QCOMPARE(f.lista->currentIndex().row(), 300);
    QCOMPARE(scelta, 300);
    // A row chosen from code, 450, also reaches past the rows read and is reported as the user's
    // choice.
    app::seleziona_riga(f.lista, 450);
    QCOMPARE(scelta, 450);
    QVERIFY(f.modello->canFetchMore({}));

    // Once the gate opens, the reading runs to its end. The rows arrive in order, each once, and
    // the current row stays at 450.
    cancello_chiuso.apri();
    QCoreApplication::processEvents();
    QCOMPARE(testi_di(f.modello), numeri(0, RIGHE_LUNGHE));
    QVERIFY(!f.modello->canFetchMore({}));
    QCOMPARE(f.lista->currentIndex().row(), 450);
    QCOMPARE(scelta, 450);
    QVERIFY(!indicatore_di(f.lista)->isVisible());
}

// A new search while the rest is read drops that reading: the list holds the new search's rows
// only, and nothing jumps.
void TestListe::fino_in_fondo_nuova_ricerca()
{
    ListaNumeri f(*amb);
    f.modello->carica(QStringLiteral("select id, testo from numeri order by id"));
    QVERIFY(attiva(f.lista));
    CancelloChiuso cancello_chiuso;
    // End starts the background reading, and the wait on in_attesa confirms it is running and
    // held.
    QTest::keyClick(f.lista, Qt::Key_End);
    QTRY_VERIFY(cancello.in_attesa > 0);
    // A new search while the first reading is held. riga_numero leaves its wait as soon as the old
    // work is dropped.
    f.modello->carica(QStringLiteral("select id, testo from numeri where id % 2 = 0 order by id"));
    cancello_chiuso.apri();
    QCoreApplication::processEvents();
    QStringList pari;
    // Even ids carry odd numbers in their text (id 2 is RIGA 0001), and only the first page of
    // them has been loaded.
    for (int i = 1; i < RIGHE_LUNGHE && pari.size() < ModelloRighe::PAGINA; i += 2)
        pari << QStringLiteral("RIGA %1").arg(i, 4, 10, QLatin1Char('0'));
    QCOMPARE(testi_di(f.modello), pari);
    QVERIFY(f.modello->canFetchMore({}));
    // No row is current, so the view did not jump to the end of the dropped reading.
    QVERIFY(!f.lista->currentIndex().isValid());
    QVERIFY(!indicatore_di(f.lista)->isVisible());

    // The new search goes to its end in its turn.
    QTest::keyClick(f.lista, Qt::Key_End);
    attendi_calcoli();
    // Half of the 700 ids are even, so 350 rows, with the last one, row 349, current.
    QCOMPARE(f.modello->rowCount(), RIGHE_LUNGHE / 2);
    QCOMPARE(f.lista->currentIndex().row(), RIGHE_LUNGHE / 2 - 1);
}

// A reading of the rest that stops on an error keeps the rows read whole before it and ends the
// list with the incomplete row, current; the user is told once.
void TestListe::fino_in_fondo_errore()
{
    ListaNumeri f(*amb);
    // Past row 300 every row fails, as a damaged page does.
    f.modello->carica(QStringLiteral("select id, testo, case when id > 300 then abs(-9223372036854775808) end as guasto"
                                     " from numeri order by id"));
    // The first page loads cleanly. Past id 300, abs of the smallest 64-bit integer has no
    // positive value, so SQLite stops each such row with an integer overflow error.
    QCOMPARE(f.modello->rowCount(), ModelloRighe::PAGINA);
    QVERIFY(attiva(f.lista));
    QTest::keyClick(f.lista, Qt::Key_End);
    attendi_calcoli();
    QTRY_COMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY(amb->messaggi.ultimo().startsWith(QStringLiteral("Errore")));
    // Ids 1 to 300 are read whole (texts RIGA 0000 to RIGA 0299). One incomplete row at index 300
    // then ends the list.
    QCOMPARE(testi_di(f.modello), numeri(0, 300) << riga_elenco_incompleto());
    QVERIFY(f.modello->incompleta());
    QVERIFY(!f.modello->canFetchMore({}));
    // The incomplete row has id 0, so it names no record.
    QCOMPARE(f.modello->id(300), 0);
    QCOMPARE(f.lista->currentIndex().row(), 300);
    // A second End after the error shows no second box.
    QTest::keyClick(f.lista, Qt::Key_End);
    QTest::qWait(20);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
}

// ---- document printing ----

void TestListe::righe_di_stampa()
{
    const qint64 vite = articolo("VITE-10", "FISCHER", "Vite 10 mm", 2.5);
    const qint64 dado = articolo("DADO-10", "FISCHER", "Dado 10 mm", 1);
    const qint64 tolto = articolo("TOLTO", "X", "Articolo cancellato", 1);
    // Three lines. First, 100 × 2,50 with 10% off is 225,00 at 22%. Second, 1 × 5,00 at 22%, whose
    // article is deleted below. Third, 3 × 1,20 is 3,60 at 4%.
    documento("A", 1, 7, "2015-01-10", "ROSSI SPA", 0, QString(),
              {prova::Riga{100, 2.5, 22, 10, vite}, prova::Riga{1, 5, 22, 0, tolto}, prova::Riga{3, 1.2, 4, 0, dado}});
    // The line stays in the document; only its article is gone.
    amb->sql(QStringLiteral("delete from articoli where id_articolo = ?"), {tolto});

    const StampaFattura stampa = stampa_fattura_letta(QStringLiteral("KA"));
    QCOMPARE(stampa.report, QStringLiteral("fattura.rpt"));
    // Gives one named column of one printed row, found by the name's position in nomi.
    const auto colonna = [&stampa](qsizetype riga, const char *nome) {
        return stampa.righe[riga].value(stampa.nomi.indexOf(QLatin1String(nome)));
    };
    // Money comes in ten-thousandths, as stored.
    const qint64 totale = amb->valore(QStringLiteral("select totale_fattura from v_fatture_uscita")).toLongLong();
    struct Riga
    {
        QString codice;
        double sconto;
        qint64 importo;
        double iva;
        qint64 imponibile_aliquota;
    };
    QList<Riga> righe;
    for (qsizetype i = 0; i < stampa.righe.size(); ++i) {
        // Each row holds one value per column name.
        QCOMPARE(stampa.righe[i].size(), stampa.nomi.size());
        righe << Riga{colonna(i, "codice_articolo").toString(), colonna(i, "sconto").toDouble(),
                      colonna(i, "totale_imponibile_riga").toLongLong(), colonna(i, "aliquota_iva").toDouble(),
                      colonna(i, "riepilogo_imponibile").toLongLong()};
        QCOMPARE(colonna(i, "id_fattura").toString(), QStringLiteral("KA"));
        QCOMPARE(colonna(i, "scadenza_fattura").toString(), QStringLiteral("2015-04-30"));
        QCOMPARE(colonna(i, "abi_cab_cc").toString(), QStringLiteral("IT89J0503401600000000123456"));
        QCOMPARE(colonna(i, "totale_fattura").toLongLong(), totale);
        QCOMPARE(colonna(i, "da_pagare_stampa").toLongLong(), totale);
        QCOMPARE(colonna(i, "numero").toInt(), 7);
    }
    // The line whose article was deleted is not printed, so two rows remain.
    QCOMPARE(righe.size(), 2);
    QCOMPARE(righe[0].codice, QStringLiteral("VITE-10"));
    QCOMPARE(righe[0].sconto, 10.0);
    // 225,00 in ten-thousandths is 2250000. The 22% summary adds the unprinted 5,00, giving
    // 2300000.
    QCOMPARE(righe[0].importo, qint64(2250000));
    // The rate's summary counts the line whose article is gone.
    QCOMPARE(righe[0].imponibile_aliquota, qint64(2300000));
    QCOMPARE(righe[1].codice, QStringLiteral("DADO-10"));
    // 3 × 1,20 = 3,60, which is 36000.
    QCOMPARE(righe[1].importo, qint64(36000));
    QCOMPARE(righe[1].iva, 4.0);
    QCOMPARE(righe[1].imponibile_aliquota, qint64(36000));

    // The lines and figures are those of the document as the engine reads it: its printed lines,
    // its VAT summary rate by rate, its lines' amount.
    const std::optional<Documento> d = leggi_documento(Archivio::Uscita, QStringLiteral("KA"));
    QVERIFY(d && d->totali);
    const QList<qsizetype> stampate{0, 2};
    for (qsizetype i = 0; i < stampate.size(); ++i) {
        const RigaDocumento &riga = d->righe[stampate[i]];
        // value_or(-1) makes a missing value fail the compare instead of matching zero.
        QCOMPARE(colonna(i, "quantita").toDouble(), riga.quantita.value_or(-1));
        QCOMPARE(colonna(i, "prezzo_unitario").toDouble(), riga.prezzo_unitario.value_or(-1));
        QCOMPARE(colonna(i, "id_articolo").toLongLong(), riga.id_articolo.value_or(-1));
        // Finds the summary entry for the row's VAT rate: 22 for the first row, 4 for the second.
        const auto aliquota = std::find_if(d->totali->riepilogo.cbegin(), d->totali->riepilogo.cend(),
                                           [&](const RiepilogoAliquota &r) { return r.aliquota == righe[i].iva; });
        QVERIFY(aliquota != d->totali->riepilogo.cend());
        QCOMPARE(colonna(i, "riepilogo_imponibile").toLongLong(), aliquota->imponibile.db());
        QCOMPARE(colonna(i, "riepilogo_imposta").toLongLong(), aliquota->imposta.db());
        // The goods figure is the lines' net amount rounded to two decimals, with halves rounded
        // away from zero.
        QCOMPARE(colonna(i, "merce_stampa").toLongLong(),
                 d->totali->netto_righe.arrotondato(2, Arrotondamento::MetaLontanoDaZero).db());
        QCOMPARE(colonna(i, "iva_stampa").toLongLong(), d->totali->iva.db());
    }

    ControlloReport r;
    // The print prepared for a key carries its own rows: no query, the same names and rows as
    // stampa_fattura_letta, and a maximized window.
    prepara_stampa_fattura(r, QStringLiteral("KA"));
    QCOMPARE(r.file(), percorso_applicazione(QStringLiteral("fattura.rpt")));
    QVERIFY(r.query().isEmpty());
    QVERIFY(r.righe());
    QCOMPARE(r.righe()->nomi, stampa.nomi);
    QCOMPARE(r.righe()->righe, stampa.righe);
    QVERIFY(r.massimizzata());
}

void TestListe::stampa_interrotta_data()
{
    // A table (or the types' view) the print reads, shadowed by a view that reads its first row
    // and stops on an error at the next (as a damaged archive does half-way), or at once.
    QTest::addColumn<QString>("tabella");
    // subito makes the view fail at once; otherwise it fails after its first row.
    QTest::addColumn<bool>("subito");
    QTest::newRow("righe del documento") << "elementi_fatturati" << false;
    QTest::newRow("articoli delle righe") << "articoli" << false;
    QTest::newRow("testata") << "fatture_uscita" << true;
    QTest::newRow("tipologia") << "v_tipologie_documenti" << true;
}

// A document whose reading stops on an error is never printed as if it were whole: its print,
// alone or in a job, stops there, and the control is left as it was.
void TestListe::stampa_interrotta()
{
    QFETCH(QString, tabella);
    QFETCH(bool, subito);
    documento("A", 1, 1, "2015-01-10", "ROSSI", 10, QString(),
              {prova::Riga{1, 10, 22, 0, articolo("VITE", "FISCHER", "Vite", 10)},
               prova::Riga{2, 5, 4, 0, articolo("DADO", "FISCHER", "Dado", 5)}});
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    int lavori = 0;
    // Counts jobs, because a document read only in part must never reach one.
    lista->esegui_lavoro = [&](QList<ControlloReport> &stampe) { return ++lavori, QList<bool>(stampe.size(), true); };
    // Shadows the table with a temporary view of the same name that fails as described by subito.
    amb->guasta_lettura(tabella, subito);

    ControlloReport r;
    // A query set beforehand shows whether a failed prepare changed the control.
    r.imposta_query(QStringLiteral("select 1"));
    // Each way of printing throws the reading error: a single key, several keys, and the numbered
    // range.
    QVERIFY_THROWS_EXCEPTION(dati::ErroreLettura, prepara_stampa_fattura(r, QStringLiteral("KA")));
    // The control keeps its query and receives no rows.
    QCOMPARE(r.query(), QStringLiteral("select 1"));
    QVERIFY(!r.righe());
    QVERIFY_THROWS_EXCEPTION(dati::ErroreLettura, prepara_stampe_fatture({QStringLiteral("KA")}));
    QVERIFY_THROWS_EXCEPTION(dati::ErroreLettura, lista->stampa_multipla(1, 10, 2015, 1));
    QCOMPARE(lavori, 0);

    // Read whole, the same document prints its two lines.
    amb->sql(QStringLiteral("drop view temp.%1").arg(tabella));
    prepara_stampa_fattura(r, QStringLiteral("KA"));
    QVERIFY(r.righe());
    QCOMPARE(r.righe()->righe.size(), 2);
    // With the temporary view dropped, the numbered range now reaches the job once.
    lista->stampa_multipla(1, 10, 2015, 1);
    QCOMPARE(lavori, 1);
}

void TestListe::stampa_fattura_impaginata_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("sconto_ulteriore");
    QTest::addColumn<QStringList>("attesi");
    // The lines, the VAT summary by rate and the totals add up; a credit note prints them all
    // with its lines' sign; a further discount shows between the lines and the taxable amount.
    QTest::newRow("fattura") << 1 << 0.0
                             << QStringList{"FATTURA N. 15 del 05/03/2015",
                                            "270,00",
                                            "34,00",
                                            "Riepilogo IVA",
                                            "22 % | 304,00 | 66,88",
                                            "4 % | 10,00 | 0,40",
                                            "Totale merce € | 314,00",
                                            "Sconto ulteriore € | 0,00",
                                            "Totale imponibile € | 314,00",
                                            "Totale IVA € | 67,28",
                                            "TOTALE DOCUMENTO € | 381,28",
                                            "NETTO A PAGARE € | 381,28"};
    QTest::newRow("nota di credito") << 4 << 0.0
                                     << QStringList{"NOTA DI CREDITO N. 15 del 05/03/2015", "22 % | 304,00 | 66,88",
                                                    "Totale imponibile € | 314,00", "TOTALE DOCUMENTO € | 381,28"};
    QTest::newRow("sconto ulteriore") << 1 << 10.0
                                      << QStringList{"270,00",
                                                     "22 % | 273,60 | 60,19",
                                                     "4 % | 9,00 | 0,36",
                                                     "Totale merce € | 314,00",
                                                     "Sconto ulteriore € | 31,40",
                                                     "Totale imponibile € | 282,60",
                                                     "Totale IVA € | 60,55",
                                                     "TOTALE DOCUMENTO € | 343,15"};
}

void TestListe::stampa_fattura_impaginata()
{
    QFETCH(int, tipo);
    QFETCH(double, sconto_ulteriore);
    QFETCH(QStringList, attesi);
    // Sets up the company for the letterhead, which puts ROSSI FORNITURE SRL in the text checked
    // below.
    prova::azienda();
    prova::Documento d;
    d.chiave = QStringLiteral("F15");
    d.tipo = tipo;
    d.numero = 15;
    d.cliente = cliente;
    d.sconto_ulteriore = sconto_ulteriore;
    // Lines: 2 × 150 with 10% off is 270,00 at 22%; 4 × 8,50 is 34,00 at 22%; 1 × 10,00 at 4%. So
    // the 22% taxable is 304,00 with VAT 66,88, and the 4% taxable is 10,00 with 0,40. Goods total
    // 314,00, VAT 67,28, total 381,28. A further 10% takes 31,40 off: taxable 273,60 and 9,00, VAT
    // 60,19 and 0,36, total 282,60 + 60,55 = 343,15.
    d.righe = {
        prova::Riga{2, 150, 22, 10, articolo("TRAP-18V", "MAKITA", "Trapano avvitatore 18V", 150, 1, 22, "PZ")},
        prova::Riga{4, 8.5, 22, 0, articolo("VITI-4X40", "FISCHER", "Viti legno 4x40 conf. 200", 8.5, 1, 22, "CF")},
        prova::Riga{1, 10, 4, 0, articolo("MANUALE", "HOEPLI", "Manuale del carpentiere", 10, 1, 4, "PZ")}};
    d.colonne = {{QStringLiteral("ragione_sociale_dest"), QStringLiteral("BIANCHI COSTRUZIONI SRL")},
                 {QStringLiteral("cap_dest"), QStringLiteral("20121")},
                 {QStringLiteral("citta_dest"), QStringLiteral("MILANO")},
                 {QStringLiteral("provincia_dest"), QStringLiteral("MI")},
                 {QStringLiteral("riferimento_bolla"), QStringLiteral("DDT 4 del 03/03/2015")},
                 {QStringLiteral("modalita_pagamento"), QStringLiteral("Bonifico")},
                 {QStringLiteral("scadenza_fattura"), QStringLiteral("2015-04-30")},
                 {QStringLiteral("abi_cab_cc"), QStringLiteral("IT89J0503401600000000123456")},
                 {QStringLiteral("codice_conto"), QStringLiteral("BANCO BPM - AGENZIA 16 MILANO")},
                 {QStringLiteral("swift"), QStringLiteral("BAPPIT21A16")},
                 {QStringLiteral("note_fattura"), QStringLiteral("Merce resa franco destino")}};
    prova::documento(d);

    ControlloReport r;
    prepara_stampa_fattura(r, QStringLiteral("F15"));
    QString testo;
    const QString pdf = QDir(amb->cartella()).filePath(QStringLiteral("fattura.pdf"));
    // stampa_su_pdf writes the file and fills testo with its text. On failure the assertion's
    // message is the control's error.
    QVERIFY2(r.stampa_su_pdf(pdf, &testo), qPrintable(r.errore()));
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The letterhead, the customer, each line with its discount and amount, the VAT summary by
    // rate, the totals and the payment terms.
    for (const char *atteso : {"ROSSI FORNITURE SRL", "BIANCHI COSTRUZIONI SRL", "20121 MILANO MI", "TRAP-18V",
                               "MAKITA Trapano avvitatore 18V", "VITI-4X40", "Scadenza: 30/04/2015",
                               "IBAN: IT89J0503401600000000123456", "Note: Merce resa franco destino"})
        QVERIFY2(testo.contains(QString::fromUtf8(atteso)), atteso);
    for (const QString &atteso : attesi)
        QVERIFY2(testo.contains(atteso), qPrintable(atteso + QStringLiteral("\n") + testo));
    // Holds whenever "| -" never occurs, meaning no cell of a summary or total line begins with a
    // minus.
    QVERIFY(!testo.contains(QStringLiteral("-")) || !testo.contains(QStringLiteral("| -")));
}

void TestListe::stampa_fallita_mostra_l_errore()
{
    // A key with no stored header, and a type naming no layout: each print fails with its box.
    ControlloReport r;
    // MAI-SALVATO has no stored header, so the print fails with a single information box.
    QVERIFY(!stampa_fattura(r, QStringLiteral("MAI-SALVATO")));
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati[0].icona, piattaforma::Icona::Informazione);

    amb->messaggi.svuota();
    // Gives type 2 an empty layout, so both of its documents fail below.
    amb->sql(QStringLiteral("update tipologie_documenti set report = '' where tipo = 2"));
    documento("A", 2, 1, "2015-01-10", "ROSSI", 10);
    documento("B", 2, 2, "2015-01-11", "ROSSI", 10);
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    // Numbers 1 to 2 of 2015 in every series (1000). That gives one box per document and then the
    // summary, three in all.
    lista->stampa_multipla(1, 2, 2015, 1000);
    QCOMPARE(amb->messaggi.mostrati.size(), 3);
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Documenti non stampati:\r\n1 del 10/01/2015\r\n2 del 11/01/2015"));
}

// ---- related documents ----

void TestListe::correlati_copia_data()
{
    QTest::addColumn<int>("proponi_prezzi");
    QTest::newRow("propone i prezzi") << 1;
    QTest::newRow("non propone i prezzi") << 0;
}

void TestListe::correlati_copia()
{
    QFETCH(int, proponi_prezzi);
    // Whether type 1 proposes prices decides if copied lines keep their prices or come in at 0.
    amb->sql(QStringLiteral("update tipologie_documenti set proponi_prezzi = ? where tipo = 1"), {proponi_prezzi});
    const qint64 vite = articolo("VITE-10", "FISCHER", "Vite", 2.5, 1, 22, "PZ");
    const qint64 tolto = articolo("TOLTO", "X", "Cancellato", 1);
    const qint64 dado = articolo("DADO-10", "FISCHER", "Dado", 1);
    // The first line's rate and unit changed on the article since.
    const qint64 bolla = documento(
        "DDT", 2, 4, "2015-02-03", "ROSSI SPA", 0, QString(),
        {prova::Riga{10, 2.5, 10, 10, vite}, prova::Riga{1, 5, 22, 0, tolto}, prova::Riga{2, 1.5, 22, 0, dado}});
    // The note's lines are 10 × 2,50 at rate 10 with 10% off, then 1 × 5,00 whose article is
    // deleted next, then 2 × 1,50. After the unit change the stored first line has rate 10 and
    // unit SC, while the article still has 22 and PZ. The copy takes the article's values.
    amb->sql(QStringLiteral("update elementi_fatturati set unita_misura = 'SC' where id_articolo = ?"), {vite});
    amb->sql(QStringLiteral("delete from articoli where id_articolo = ?"), {tolto});

    auto *ed = apri<EditoreFinto>(QStringLiteral("Fatture_uscita"));
    // The editor works on key NUOVA with type 1. Its lines already hold one DADO-10.
    ed->id_fattura_corrente = QStringLiteral("NUOVA");
    ed->tipologia_fattura = 1;
    amb->sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita) values ('NUOVA', ?, 1)"), {dado});
    ed->casella_riferimento()->setText(QStringLiteral("Rif."));
    auto *sel = apri<Selezione_Bolla>(QStringLiteral("Selezione_Bolla"));
    sel->imposta_editore(ed);
    sel->modello()->carica_tutto();
    // Finds the note's row by id, since the picker's order is not what this test checks.
    int riga_bolla = -1;
    for (int r = 0; r < sel->modello()->rowCount(); ++r)
        if (sel->modello()->id_numero(r) == bolla)
            riga_bolla = r;
    sel->scegli(riga_bolla);
    // Watches the picker, which deletes itself after a choice.
    QPointer<Selezione_Bolla> guardia(sel);
    QVERIFY(premi(sel, "Command1"));

    dati::Istruzione q =
        esegui(QStringLiteral("select id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura,"
                              " sconto, totale_imponibile_riga from v_elementi where id_fattura = 'NUOVA'"
                              " order by id_elemento"));
    QList<QVariantList> righe;
    while (q.next())
        righe << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)};
    QCOMPARE(righe.size(), 3); // the line already there, and two copies: the deleted article is skipped
    const double p = proponi_prezzi ? 2.5 : 0;
    // With prices proposed, 10 × 2,50 less 10% is 22,50, stored as 225000 ten-thousandths. Without
    // them, every figure is 0.
    QCOMPARE(righe[1], (QVariantList{vite, 10.0, p, 22.0, "PZ", 10.0, qint64(p * 10 * 0.9 * 10000)}));
    QCOMPARE(righe[2][0].toLongLong(), dado);
    QCOMPARE(righe[2][2].toDouble(), proponi_prezzi ? 1.5 : 0.0);

    // The reference appends the note's type, number and date after the text already in the box.
    QCOMPARE(ed->casella_riferimento()->text(), QStringLiteral("Rif. DDT - Bolla di consegna 4 del 03/02/2015"));
    QCOMPARE(ed->testo_note(), QStringLiteral("Note di DDT"));
    // Two caption rows plus the three lines.
    QCOMPARE(ed->righe_documento(), 2 + 3); // the line list rebuilt from the buffer
    // The customer list narrows to the note's customer, and the editor chooses that customer once.
    QCOMPARE(ed->clienti_listati(), QList<qint64>{cliente});
    QCOMPARE(ed->clienti_scelti, QList<qint64>{cliente});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once deferred deletions are delivered, the picker is gone.
    QVERIFY(!guardia);
}

void TestListe::correlati_seleziona_due_volte()
{
    const qint64 vite = articolo("VITE", "F", "V", 1);
    documento("A", 2, 1, "2015-02-03", "ROSSI SPA", 0, QString(), {prova::Riga{1, 1, 22, 0, vite}});
    documento("B", 2, 2, "2015-02-04", "ROSSI SPA", 0, QString(), {prova::Riga{2, 1, 22, 0, vite}});
    // The professional editor opened the picker: it alone receives the document.
    auto *uscita = apri<EditoreFinto>(QStringLiteral("Fatture_uscita"));
    uscita->id_fattura_corrente = QStringLiteral("ALTRA");
    auto *prof = apri<EditoreFinto>(QStringLiteral("fattura_professionista"));
    prof->id_fattura_corrente = QStringLiteral("PROF");
    prof->tipologia_fattura = 6;
    // Each note gets its own picker, handed the professional editor. After each choice, delivering
    // deferred deletes lets that picker close.
    for (const char *bolla : {"A", "B"}) {
        auto *sel = apri<Selezione_Bolla>(QStringLiteral("Selezione_Bolla"));
        sel->imposta_editore(prof);
        sel->modello()->carica_tutto();
        for (int r = 0; r < sel->modello()->rowCount(); ++r)
            if (nomi.value(sel->modello()->id_numero(r)) == QLatin1String(bolla))
                sel->scegli(r);
        QVERIFY(premi(sel, "Command1"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Both notes' lines reach PROF in order, with quantities 1 and 2.
    QCOMPARE(amb->valore(QStringLiteral("select group_concat(quantita, ',') from elementi where id_fattura = 'PROF'"))
                 .toString(),
             QStringLiteral("1.0,2.0"));
    // The reference box started empty, so the text begins with a space. Each note appends its own
    // text.
    QCOMPARE(prof->casella_riferimento()->text(),
             QStringLiteral(" DDT - Bolla di consegna 1 del 03/02/2015 DDT - Bolla di consegna 2 del 04/02/2015"));
    // The notes are those of the last document taken, B.
    QCOMPARE(prof->testo_note(), QStringLiteral("Note di B"));
    // Two caption rows and two lines.
    QCOMPARE(prof->righe_documento(), 2 + 2);
    // The outgoing editor, open throughout, gets no lines, no reference and no stored rows.
    QCOMPARE(uscita->righe_documento(), 0);
    QVERIFY(uscita->casella_riferimento()->text().isEmpty());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from elementi where id_fattura = 'ALTRA'")).toInt(), 0);

    // With nothing chosen "Seleziona" does nothing and the window stays.
    auto *sel = apri<Selezione_Bolla>(QStringLiteral("Selezione_Bolla"));
    sel->imposta_editore(prof);
    QVERIFY(premi(sel, "Command1"));
    // Still two lines: pressing with an empty choice copies nothing.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from elementi where id_fattura = 'PROF'")).toInt(), 2);
    QVERIFY(finestra_aperta(QStringLiteral("Selezione_Bolla")));
}

void TestListe::correlati_senza_finestra_data()
{
    QTest::addColumn<bool>("cancellato"); // the chosen document deleted since the list was filled
    QTest::addColumn<bool>("occupato");
    QTest::addColumn<QString>("errore");
    QTest::addColumn<QString>("righe"); // the buffer of the key: article code:quantity:price
    QTest::addColumn<QString>("preso"); // what the editor shows: type|number|date|party|notes
    // The note's two lines follow the DADO already in the buffer, at price 0. The editor data
    // carries the note's type, number, date, customer and notes.
    QTest::newRow("preso") << false << false << ""
                           << "DADO:1.0:0.5 VITE:10.0:0.0 DADO:2.0:0.0"
                           << "DDT - Bolla di consegna|4|03/02/2015|C|Note di DDT";
    // The note was deleted after the list was filled, so nothing is copied and there is no error
    // text.
    QTest::newRow("cancellato: nulla, senza parole") << true << false << ""
                                                     << "DADO:1.0:0.5"
                                                     << "||||";
    // The archive is locked, so nothing is copied and the busy message is returned.
    QTest::newRow("archivio occupato: nulla") << false << true << messaggio_archivio_occupato() << "DADO:1.0:0.5"
                                              << "||||";
}

void TestListe::correlati_senza_finestra()
{
    QFETCH(bool, cancellato);
    QFETCH(bool, occupato);
    QFETCH(QString, errore);
    QFETCH(QString, righe);
    QFETCH(QString, preso);
    // The target type proposes no prices: the copies come at 0.
    amb->sql(QStringLiteral("update tipologie_documenti set proponi_prezzi = 0 where tipo = 1"));
    const qint64 vite = articolo("VITE", "FISCHER", "Vite", 2.5);
    const qint64 dado = articolo("DADO", "FISCHER", "Dado", 1);
    const qint64 bolla = documento("DDT", 2, 4, "2015-02-03", "ROSSI SPA", 0, QString(),
                                   {prova::Riga{10, 2.5, 10, 10, vite}, prova::Riga{2, 1.5, 22, 0, dado}});
    amb->sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita, prezzo_unitario)"
                            " values ('NUOVA', ?, 1, 0.5)"),
             {dado});
    // Deleted through the core before the call, as if after the list was filled.
    if (cancellato)
        QVERIFY(cancella_documento(Archivio::Uscita, QStringLiteral("KDDT")));

    // A lock wait of 50 ms, so a locked archive fails quickly instead of waiting long.
    esegui(QStringLiteral("PRAGMA busy_timeout = 50"));
    // A second connection to the same archive file, whose blocca holds a lock until sblocca.
    AltraCopia altra(amb->file_db());
    // Only the busy row takes the lock, and QVERIFY checks that it was taken.
    QVERIFY(!occupato || altra.blocca());
    Correlato c;
    // Takes the note for key NUOVA without any window. What was taken is written into c.
    const dati::Esito e = prendi_correlato({bolla, QStringLiteral("NUOVA"), 1}, &c);
    altra.sblocca();
    // Success needs no error and the note still present; a deleted note fails with an empty error.
    QCOMPARE(e.riuscito, errore.isEmpty() && !cancellato);
    QCOMPARE(e.errore, errore);
    // Two lines are copied on success and none otherwise. Esito converts to its success flag.
    QCOMPARE(e.righe, e ? 2 : 0);
    // The key's lines after the call: the existing DADO at 0,5, then, on success, VITE and DADO
    // copied at 0.
    QCOMPARE(
        amb->valore(QStringLiteral("select group_concat(codice_articolo || ':' || quantita || ':' || prezzo_unitario,"
                                   " ' ') from (select codice_articolo, quantita, prezzo_unitario from elementi"
                                   " join articoli using (id_articolo) where id_fattura = 'NUOVA'"
                                   " order by id_elemento)"))
            .toString(),
        righe);
    // On failure c stays empty, so every part of the joined text is blank.
    QCOMPARE(QStringList({c.tipologia, c.numero, data_testo(c.data),
                          c.cliente == cliente ? QStringLiteral("C") : QString(), c.note})
                 .join(QLatin1Char('|')),
             preso);
}

void TestListe::correlati_filtri_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("attesi");
    // Number 1 in either type: A and C.
    QTest::newRow("numero") << "Text20"
                            << "1"
                            << "AC";
    QTest::newRow("numero che nessuno ha") << "Text20"
                                           << "9"
                                           << "";
    QTest::newRow("numero vuoto: tutti per tipo") << "Text20"
                                                  << ""
                                                  << "BAC";
    // Text that is not a number filters nothing, like an empty box.
    QTest::newRow("testo non numero: tutti") << "Text20"
                                             << "xy"
                                             << "BAC";
    // The name must begin with the text, apostrophe included.
    QTest::newRow("nome all'inizio") << "Text22"
                                     << "d'an"
                                     << "C";
    QTest::newRow("nome non all'inizio") << "Text22"
                                         << "angelo"
                                         << "";
}

void TestListe::correlati_filtri()
{
    QFETCH(QString, controllo);
    QFETCH(QString, testo);
    QFETCH(QString, attesi);
    documento("A", 1, 1, "2015-01-10", "ROSSI SPA", 10);
    documento("B", 1, 2, "2015-01-11", "ROSSI SPA", 10);
    documento("C", 2, 1, "2015-01-12", "D'ANGELO", 10);
    auto *sel = apri<Selezione_Bolla>(QStringLiteral("Selezione_Bolla"));
    // Opening order: C (type 2), then B and A (type 1, numbers 2 and 1).
    QCOMPARE(etichette(sel->modello(), nomi), QStringLiteral("CBA")); // type and number, descending
    // The leading :: reaches the function, which the QString of the same name hides here.
    QLineEdit *box = ::controllo<QLineEdit>(sel, qPrintable(controllo));
    // Setting "x" first makes sure the box's text changes even when the wanted text is empty.
    box->setText(QStringLiteral("x"));
    box->setText(testo);
    // Polls, because typed filters apply only after a pause.
    QTRY_COMPARE(etichette(sel->modello(), nomi), attesi);
}

// ---- article picker ----

void TestListe::picker_ricerche_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("attesi");
    // The code search takes active articles only, matching at the start and ignoring case: AB1 and
    // aB2. XAB is inactive and contains AB only inside.
    QTest::newRow("codice: attivi, all'inizio, ogni maiuscola") << "Text21"
                                                                << "ab"
                                                                << "AB1,aB2";
    // An empty code box lists the active articles in code order, ignoring case.
    QTest::newRow("codice vuoto: attivi in ordine di codice") << "Text21"
                                                              << ""
                                                              << "AB1,aB2,ZZ";
    // The brand search includes inactive articles: D'ANGELO and D'ARCO.
    QTest::newRow("marca con apostrofo, anche inattivi") << "Text10"
                                                         << "d'a"
                                                         << "AB1,XAB";
    // An asterisk lists every article, in the order they were made.
    QTest::newRow("asterisco: tutto") << "Text10"
                                      << "*"
                                      << "ZZ,aB2,AB1,XAB";
    // Matches on the model: Vite and Vite lunga.
    QTest::newRow("modello") << "Text11"
                             << "vit"
                             << "ZZ,aB2";
}

void TestListe::picker_ricerche()
{
    QFETCH(QString, controllo);
    QFETCH(QString, testo);
    QFETCH(QString, attesi);
    articolo("ZZ", "BOSCH", "Vite", 1);
    articolo("aB2", "BRENNENSTUHL", "Vite lunga", 1);
    articolo("AB1", "D'ANGELO", "Dado", 1);
    // XAB is stored inactive (stato 0).
    articolo("XAB", "D'ARCO", "Rondella", 1, 0);
    auto *picker = apri<zoom_articoli>(QStringLiteral("zoom_articoli"));
    // The opening list holds all four articles, the inactive one included.
    QCOMPARE(picker->modello()->rowCount(), 4); // inactive ones too
    QLineEdit *box = ::controllo<QLineEdit>(picker, qPrintable(controllo));
    box->setText(QStringLiteral("q"));
    box->setText(testo);
    QStringList codici;
    picker->modello()->carica_tutto();
    for (int i = 0; i < picker->modello()->rowCount(); ++i)
        codici << picker->modello()->testo_riga(i).mid(22, 15).trimmed();
    QCOMPARE(codici.join(','), attesi.toUpper());
}

void TestListe::picker_riga_e_prezzo_data()
{
    QTest::addColumn<QVariant>("prezzo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("decimali") << QVariant(1234.5) << "1234,50";
    // Below one the price has no leading zero: 0,5 shows as ",50".
    QTest::newRow("sotto uno") << QVariant(0.5) << ",50";
    // A missing price shows nothing after the euro sign.
    QTest::newRow("vuoto") << QVariant() << "";
    // Prices no box accepts, stored all the same: shown, never a failure.
    QTest::newRow("oltre il denaro esatto") << QVariant(9e14) << "900000000000000,00";
    QTest::newRow("molto oltre") << QVariant(-1e20) << "-100000000000000000000,00";
}

void TestListe::picker_riga_e_prezzo()
{
    QFETCH(QVariant, prezzo);
    QFETCH(QString, atteso);
    // A 20-character code and a 50-character model, both longer than their columns.
    const qint64 id = articolo("CODICE-LUNGO-DI-20CH", "Marca", QString(50, QLatin1Char('m')), prezzo);
    auto *picker = apri<zoom_articoli>(QStringLiteral("zoom_articoli"));
    // The row is built from colonna(id, 5), then the category padded, the code cut to its first 15
    // characters, the brand upper-cased and padded, the model upper-cased and cut to 45, and the
    // price after the euro sign.
    QCOMPARE(picker->modello()->testo_riga(0), (colonna(id, 5) + " FERRAMENTA      CODICE-LUNGO-DI MARCA           " +
                                                QString(45, QLatin1Char('M')) + "    € " + atteso));
    QCOMPARE(picker->modello()->data(picker->modello()->index(0, 0), Qt::UserRole).toLongLong(), id);
}

void TestListe::picker_passa_all_editore()
{
    articolo("A1", "M", "X", 1);
    const qint64 id = articolo("B2", "M", "Y", 1);
    auto *picker = apri<zoom_articoli>(QStringLiteral("zoom_articoli"));
    QPointer<zoom_articoli> guardia(picker);
    // Double-clicking B2's row, found by its id, hands the article to the outgoing editor, which
    // opens for it.
    emit controllo<QListView>(picker, "List4")
        ->doubleClicked(picker->modello()->index(picker->modello()->riga_di(id), 0));
    // The window opened under that name is the fake.
    EditoreFinto *ed = editore("Fatture_uscita");
    QVERIFY(ed);
    QCOMPARE(ed->id_articolo_corrente, id);
    // One fill for the one article handed over.
    QCOMPARE(ed->riempiti, QList<qint64>{id});
    // The editor's article list holds only that article, and no row in it is current.
    QCOMPARE(ed->modello_articoli()->rowCount(), 1);
    QCOMPARE(ed->modello_articoli()->id(0), id);
    QVERIFY(!ed->lista_articoli()->currentIndex().isValid());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The picker closed itself.
    QVERIFY(!guardia);
}

// ---- quick new-article windows ----

namespace {
struct Compilazione
{
    // The defaults fill in a form both windows accept: category and warehouse chosen, code N1,
    // brand M, model X, purchase 10, sale 12, rate 22. Each test changes one or two of these.
    bool tipologia = true, magazzino = true;
    QString codice = "N1", marca = "M", modello = "X", acquisto = "10", vendita = "12", aliquota = "22";
};

void compila(QWidget *w, const Compilazione &c)
{
    // Chooses the category with the smallest id, which is Ferramenta from init.
    if (c.tipologia)
        seleziona_combo(controllo<QComboBox>(w, "Combo1"),
                        valore_singolo("select min(id_tipologia) from tipologie").toLongLong());
    // Chooses the warehouse entry whose value is 0; the stored mov_magazzino is then 0.
    if (c.magazzino)
        seleziona_combo(controllo<QComboBox>(w, "Combo3"), 0);
    controllo<QLineEdit>(w, "Text7")->setText(c.codice);
    controllo<QLineEdit>(w, "Text1")->setText(c.marca);
    controllo<QPlainTextEdit>(w, "Text6")->setPlainText(c.modello);
    controllo<QLineEdit>(w, "Text3")->setText(c.acquisto);
    controllo<QLineEdit>(w, "Text11")->setText(c.vendita);
    controllo<QLineEdit>(w, "Text13")->setText(c.aliquota);
}
} // namespace

void TestListe::nuovo_articolo_controlli_data()
{
    QTest::addColumn<bool>("entrata");
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio");
    // Each data row is named after the window, the field and the value, for example "uscita
    // codice=esiste".
    const auto riga = [](bool e, const char *campo, const char *valore, const char *msg) {
        QTest::addRow("%s %s=%s", e ? "entrata" : "uscita", campo, valore) << e << campo << valore << msg;
    };
    riga(false, "codice", "esiste",
         "Errore: Codice Articolo esistente. Impossibile inserire un articolo con lo stesso codice di un'altro "
         "articolo.");
    // The incoming window words some messages differently, in some cases without the "Errore:"
    // prefix.
    riga(true, "codice", "esiste", "Codice Articolo esistente.");
    riga(false, "tipologia", "", "Errore: Selezionare una tipologia.");
    riga(false, "magazzino", "", "Errore: Decidere se l'articolo movimenta o no il magazzino");
    riga(false, "acquisto", "", "Errore: Bisogna inserire un valore numerico per il prezzo di listino.");
    riga(true, "acquisto", "abc", "Errore: Bisogna inserire un valore numerico per il prezzo di acquisto.");
    // A point separates thousands, so "12.5" is refused with a hint to use the comma.
    riga(false, "acquisto", "12.5",
         "Errore: Bisogna inserire un valore numerico per il prezzo di listino.\r\nPer i decimali usare la virgola "
         "(per esempio 12,5): il punto separa solo le migliaia.");
    // One billion exceeds the allowed maximum of 999.999.999,99.
    riga(true, "vendita", "1.000.000.000", "Errore: il prezzo è fuori dai limiti ammessi (massimo 999.999.999,99 €).");
    riga(true, "vendita", "", "Bisogna inserire un valore numerico per il prezzo di vendita.");
    // With brand and model both empty, the outgoing window names the brand and the incoming one
    // names the model.
    riga(false, "marca e modello", "", "Errore: Marca non compilata.");
    riga(true, "marca e modello", "", "Errore: Modello non compilato.");
    riga(true, "marca", "", "Errore: Marca non compilata.");
    riga(false, "codice", "", "Errore: Codice Articolo non compilato.");
    riga(false, "aliquota", "x", "Errore: Inserire una aliquota IVA per l'articolo.");
    riga(true, "aliquota", "", "Inserire una aliquota IVA per l'articolo.");
}

void TestListe::nuovo_articolo_controlli()
{
    QFETCH(bool, entrata);
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    articolo("ESISTE", "M", "X", 1);
    QWidget *w = entrata ? apri_finestra(QStringLiteral("articolo_inserimento_entrata"))
                         : apri_finestra(QStringLiteral("articolo_inserimento"));
    Compilazione c;
    if (campo == "codice")
        c.codice = valore;
    if (campo == "tipologia")
        c.tipologia = false;
    if (campo == "magazzino")
        c.magazzino = false;
    if (campo == "acquisto")
        c.acquisto = valore;
    if (campo == "vendita")
        c.vendita = valore;
    if (campo.startsWith("marca"))
        c.marca = valore;
    if (campo == "marca e modello")
        c.modello = valore;
    if (campo == "aliquota")
        c.aliquota = valore;
    if (valore == "esiste") { // refused first, whatever else is wrong
        c.tipologia = false;
        // The stored code is ESISTE, so the check matches whatever the case. It also comes before
        // the missing category.
        c.codice = QStringLiteral("esiste");
    }
    compila(w, c);
    // The article count must not change, since a refused form stores nothing, and the window stays
    // open.
    const qint64 prima = amb->valore("select count(*) from articoli").toLongLong();
    QVERIFY(premi(w, "Command3"));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(amb->valore("select count(*) from articoli").toLongLong(), prima);
    QVERIFY(w->isVisible());
}

void TestListe::nuovo_articolo_ricarico_data()
{
    QTest::addColumn<QString>("acquisto");
    QTest::addColumn<QString>("ricarico");
    QTest::addColumn<QString>("vendita");
    // 100 plus 10% is 110.
    QTest::newRow("100 + 10%") << "100"
                               << "10"
                               << "110";
    // 12,5 plus 33% is 12,5 × 1,33 = 16,625, shown with three decimals.
    QTest::newRow("decimali") << "12,5"
                              << "33"
                              << "16,625";
    // A markup that is not a number, or a missing purchase price, empties the sale price.
    QTest::newRow("ricarico non numero") << "100"
                                         << "x"
                                         << "";
    QTest::newRow("acquisto vuoto") << ""
                                    << "10"
                                    << "";
}

void TestListe::nuovo_articolo_ricarico()
{
    QFETCH(QString, acquisto);
    QFETCH(QString, ricarico);
    QFETCH(QString, vendita);
    QWidget *w = apri_finestra(QStringLiteral("articolo_inserimento"));
    // A sale price of 99 is typed first, so the markup's result visibly overwrites or clears it.
    controllo<QLineEdit>(w, "Text11")->setText(QStringLiteral("99"));
    controllo<QLineEdit>(w, "Text3")->setText(acquisto);
    // Typing the markup triggers the computation, which reads the purchase price already typed.
    controllo<QLineEdit>(w, "Text12")->setText(ricarico);
    QCOMPARE(controllo<QLineEdit>(w, "Text11")->text(), vendita);
    // A later change of the purchase price recomputes nothing.
    controllo<QLineEdit>(w, "Text3")->setText(QStringLiteral("1"));
    QCOMPARE(controllo<QLineEdit>(w, "Text11")->text(), vendita);
}

void TestListe::nuovo_articolo_passa_all_editore_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("editore");
    QTest::newRow("uscita") << "articolo_inserimento"
                            << "Fatture_uscita";
    QTest::newRow("entrata") << "articolo_inserimento_entrata"
                             << "Fatture_Entrata";
}

void TestListe::nuovo_articolo_passa_all_editore()
{
    QFETCH(QString, finestra);
    QFETCH(QString, editore);
    // An article whose code contains the new code, listed first by the incoming search.
    articolo("XXvite-nuova", "M", "X", 1);
    auto *ed = apri<EditoreFinto>(editore);
    ed->casella_codice_articolo()->setText(QStringLiteral("vite-nuova")); // the code box already holds the code
    QPointer<QWidget> w = apri_finestra(finestra);
    Compilazione c;
    c.codice = QStringLiteral("vite-nuova");
    compila(w, c);
    // The unit is typed freely into the combo and stored as typed.
    controllo<QComboBox>(w, "Combo4")->setEditText(QStringLiteral("scatola"));
    QVERIFY(premi(w, "Command3"));
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    dati::Istruzione q =
        esegui("select id_articolo, codice_articolo, stato, unita_misura, mov_magazzino, prezzo_listino,"
               " prezzo_vendita, prezzo_listino_1 from articoli where codice_articolo = 'vite-nuova'");
    // The article was stored: active, unit scatola, warehouse 0, list price 10 from the purchase
    // box and sale price 12. The second list price stays NULL.
    QVERIFY(q.next());
    const qint64 id = q.value(0).toLongLong();
    QCOMPARE(q.value(1).toString(), QStringLiteral("vite-nuova"));
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toString(), QStringLiteral("scatola"));
    QCOMPARE(q.value(4).toInt(), 0);
    QCOMPARE(q.value(5).toDouble(), 10.0);
    QCOMPARE(q.value(6).toDouble(), 12.0);
    QVERIFY(q.value(7).isNull());

    // The editor's code box keeps the code, and its article list makes the new article current,
    // even though the incoming search lists XXvite-nuova first.
    QCOMPARE(ed->casella_codice_articolo()->text(), QStringLiteral("vite-nuova"));
    QCOMPARE(id_riga_corrente(ed->lista_articoli()), id);
    QCOMPARE(ed->id_articolo_corrente, id);
    QCOMPARE(ed->riempiti, QList<qint64>{id});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The window closed itself.
    QVERIFY(!w);
}

// ---- the whole road with the real business editor ----

void TestListe::con_l_editore_vero()
{
    // Puts the real outgoing editor in place of the fake, for this test only.
    registra_finestra(
        QStringLiteral("Fatture_uscita"), [] { return new Fatture_uscita; }, TipoFinestra::Separata);
    // Its destructor closes every window and registers the fakes again, however the test ends.
    struct Ripristina
    {
        ~Ripristina()
        {
            chiudi_tutte_le_finestre();
            registra_editori_finti();
        }
    } ripristina;
    // A single warehouse, chosen in Combo8 for each new document.
    const qint64 sede = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('Sede', 1)"));
    const qint64 trapano = articolo("TRAP-18V", "MAKITA", "Trapano", 150, 1, 22, "PZ");
    amb->messaggi.risposta_predefinita = false; // no print after each save

    auto *ed = apri<Fatture_uscita>(QStringLiteral("Fatture_uscita"));
    QVERIFY(ed);
    // Starts a new document of the given type: chooses the type, presses new, then chooses ROSSI
    // SPA and the warehouse.
    const auto nuovo_documento = [&](int tipo) {
        QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), tipo));
        QVERIFY(premi(ed, "Command6"));
        seleziona_riga(controllo<QListView>(ed, "List3"), ed->modello_clienti()->riga_di(cliente));
        QCOMPARE(ed->id_cliente_corrente, cliente);
        seleziona_combo(controllo<QComboBox>(ed, "Combo8"), sede);
    };

    // A delivery note: the article comes from the picker the editor opens, the line is added and
    // the note saved.
    nuovo_documento(2);
    // Command4 opens the article picker from the editor.
    QVERIFY(premi(ed, "Command4"));
    auto *picker = qobject_cast<zoom_articoli *>(finestra_aperta(QStringLiteral("zoom_articoli")));
    QVERIFY(picker);
    emit controllo<QListView>(picker, "List4")
        ->doubleClicked(picker->modello()->index(picker->modello()->riga_di(trapano), 0));
    // The double click brings the drill in at its sale price of 150.
    QCOMPARE(ed->id_articolo_corrente, trapano);
    QCOMPARE(controllo<QLineEdit>(ed, "Text6")->text().toDouble(), 150.0);
    // Quantity 2, then Command3 adds the line.
    ed->casella_quantita()->setText(QStringLiteral("2"));
    QVERIFY(premi(ed, "Command3"));
    // A second article made on the spot with the quick new-article window the editor opens.
    QVERIFY(premi(ed, "Command21"));
    QWidget *nuovo = finestra_aperta(QStringLiteral("articolo_inserimento"));
    QVERIFY(nuovo);
    Compilazione c;
    c.codice = QStringLiteral("VITI-4X40");
    compila(nuovo, c);
    // The quick window, filled with the defaults and code VITI-4X40, stores the article and hands
    // it to the editor at its sale price of 12.
    QVERIFY(premi(nuovo, "Command3"));
    const qint64 viti =
        amb->valore(QStringLiteral("select id_articolo from articoli where codice_articolo = 'VITI-4X40'"))
            .toLongLong();
    QCOMPARE(ed->id_articolo_corrente, viti);
    QCOMPARE(controllo<QLineEdit>(ed, "Text6")->text().toDouble(), 12.0);
    QVERIFY(premi(ed, "Command3"));
    // Command9 saves the note, and its confirmation is among the boxes shown.
    QVERIFY(premi(ed, "Command9"));
    QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")),
             qPrintable(amb->messaggi.testi().join('|')));
    const QString ddt =
        amb->valore(QStringLiteral("select id_fattura from fatture_uscita where tipologia_fattura = 2")).toString();
    // Both lines were stored with the note.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from elementi_fatturati where id_fattura = ?"), {ddt}).toInt(),
             2);

    // An invoice made from it with "Documenti Correlati".
    amb->messaggi.svuota();
    nuovo_documento(1);
    ed->carica_clienti(QString()); // the party list shows every customer again; the picker narrows it
    QVERIFY(premi(ed, "Command13"));
    auto *sel = qobject_cast<Selezione_Bolla *>(finestra_aperta(QStringLiteral("Selezione_Bolla")));
    QVERIFY(sel);
    sel->modello()->carica_tutto();
    sel->scegli(0);
    QVERIFY(premi(sel, "Command1"));
    QCOMPARE(controllo<QListWidget>(ed, "List1")->count(), 4); // two caption rows and two lines
    QCOMPARE(ed->casella_riferimento()->text(), QStringLiteral(" DDT - Bolla di consegna 1 del 05/03/2015"));
    QVERIFY(controllo<QLabel>(ed, "Label25")->text().contains(QStringLiteral("ROSSI SPA")));
    QVERIFY(premi(ed, "Command9"));
    const QString fattura =
        amb->valore(QStringLiteral("select id_fattura from fatture_uscita where tipologia_fattura = 1")).toString();
    QVERIFY(!fattura.isEmpty());

    // The list finds it by name, opens it in the editor, and it prints.
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    controllo<QLineEdit>(lista, "Text22")->setText(QStringLiteral("rossi"));
    QVERIFY(seleziona_combo(controllo<QComboBox>(lista, "Combo7"), 1));
    // Name rossi and type 1 find the invoice alone.
    QCOMPARE(lista->modello()->rowCount(), 1);
    emit controllo<QListView>(lista, "List1")->doubleClicked(lista->modello()->index(0, 0));
    // The double click opened the invoice in the real editor, with its number 1 in Text15.
    QCOMPARE(ed->id_fattura_corrente, fattura);
    QCOMPARE(controllo<QLineEdit>(ed, "Text15")->text(), QStringLiteral("1"));

    ControlloReport r;
    prepara_stampa_fattura(r, fattura);
    QString testo;
    QVERIFY2(r.stampa_su_pdf(QDir(amb->cartella()).filePath(QStringLiteral("f.pdf")), &testo), qPrintable(r.errore()));
    // The invoice holds the note's lines: 2 × 150 = 300,00 and a 12,00 line. That is 312,00 at 22%
    // with VAT 68,64, so 380,64 in all.
    for (const char *atteso : {"ROSSI SPA", "TRAP-18V", "300,00", "VITI-4X40", "TOTALE DOCUMENTO", "380,64"})
        QVERIFY2(testo.contains(QString::fromUtf8(atteso)), atteso);
}

QTEST_MAIN(TestListe)
#include "test_liste.moc"
