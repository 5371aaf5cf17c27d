// Nothing thrown ends the program without a word: an exception out of a window's handling of a
// click, out of the work a window runs off the interface thread, or out of that work's
// follow-up, is told (or, for the follow-up, logged) and the program goes on. A reading of a
// damaged archive is one such: told once, in Italian, with what to do, and never shown in part.
#include "app/applicazione.h"
#include "app/calcolo_di_fondo.h"
#include "app/currency.h"
#include "app/finestre.h"
#include "app/liste.h"
#include "app/righe.h"
#include "articles/articoli.h"
#include "articles/composizione.h"
#include "articles/magazzini.h"
#include "articles/tipologie.h"
#include "db/istruzione.h"
#include "db/lavoro.h"
#include "db/query.h"
#include "documents/EditoreDocumento.h"
#include "ledger/Mastro.h"
#include "payments/mastrini.h"
#include "payments/pagamento_iva.h"
#include "registries/banche.h"
#include "registries/comuni.h"
#include "registries/tipologiepagamenti.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/magazzino.h"
#include "warehouse/movimenti_totali_articoli.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Runs `azione` as the program runs what a hand asks for: inside the handling of an event, where
// what it throws is told (Applicazione::notify); then every figure worked out off the interface
// thread arrives, and the messages said once the event's handling was over are shown.
void a_mano(const std::function<void()> &azione)
{
    bool fatto = false;
    QTimer::singleShot(0, qApp, [&] {
        fatto = true;
        azione();
    });
    QTRY_VERIFY(fatto);
    attendi_calcoli();
    QTest::qWait(10);
}

// Scrolls the list to its end as a hand does, page after page, until it reads no more rows.
void scorri_fino_in_fondo(QListView *lista)
{
    for (int volte = 0; volte < 100 && lista->model()->canFetchMore({}); ++volte) {
        lista->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QTest::qWait(10);
}

// End pressed on a long list, its window active and the focus in the list, as after a click; the
// rest of its rows awaited.
void premi_fine(QListView *lista)
{
    QWidget *w = lista->window();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    lista->setFocus();
    QTRY_VERIFY(lista->hasFocus());
    QTest::keyClick(lista, Qt::Key_End);
    // The rows, and what the user is told once the list has them.
    attendi_calcoli();
    QTest::qWait(10);
}

// The supplier of the incoming documents below.
qint64 fornitore_di_prova()
{
    prova::Cliente f;
    f.ragione_sociale = QStringLiteral("FORNITORE SPA");
    f.tipo_cf = 2;
    return prova::cliente(f);
}

// A firm's six hundred outgoing documents, from 2016 on, each with a line of an article moving
// stock, and six hundred incoming ones.
void documenti_di_prova(AmbienteTest &amb)
{
    const qint64 articolo = prova::articolo();
    const qint64 cliente = prova::cliente();
    const qint64 fornitore = fornitore_di_prova();
    for (int i = 1; i <= 600; ++i) {
        prova::Documento d;
        d.numero = i;
        d.data = QDate(2016, 1, 1).addDays(i * 4).toString(Qt::ISODate);
        d.cliente = cliente;
        d.righe = {prova::Riga{1, 100, 22, 0, articolo}};
        prova::documento(d);
    }
    amb.sql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 600)"
                           " insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura, cliente,"
                           " ragione_sociale_dest, magazzino_entrata, totale_imponibile, iva, totale_fattura)"
                           " select 'E' || i, i, date('2016-01-02', '+' || (i * 4) || ' days'), 7, ?, 'FORNITORE SPA',"
                           " 1, 1000000, 220000, 1220000 from n"),
            {fornitore});
}

// Overwrites with garbage the leaf page in the middle of `tabella`, the program's connection
// closed meanwhile, and opens the archive again.
bool danneggia(AmbienteTest &amb, const QString &tabella)
{
    amb.sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QList<qint64> foglie;
    {
        dati::Istruzione q = dati::esegui(
            QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno"),
            {tabella});
        if (!q.riuscita())
            return false;
        while (q.next())
            foglie << q.value(0).toLongLong();
    }
    const qint64 pagina = amb.valore(QStringLiteral("PRAGMA page_size")).toLongLong();
    if (foglie.isEmpty() || pagina <= 0)
        return false;
    app::CalcoloDiFondo::ferma_operai();
    dati::chiudi_lavoro();
    {
        QSqlDatabase d = dati::db();
        d.close();
    }
    QFile file(amb.file_db());
    if (!file.open(QIODevice::ReadWrite) || !file.seek((foglie.at(foglie.size() / 2) - 1) * pagina))
        return false;
    if (file.write(QByteArray("pagina rovinata ").repeated(int(pagina / 16))) != pagina)
        return false;
    file.close();
    return amb.riapri();
}

} // namespace

class TestApplicazione : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTest> amb;

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void eccezioni_dette_data();
    void eccezioni_dette();
    void letture_interrotte_data();
    void letture_interrotte();
    void riletture_interrotte_data();
    void riletture_interrotte();
};

void TestApplicazione::eccezioni_dette_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<bool>("detta"); // a box tells the user
    QTest::newRow("clic di una finestra") << "clic" << true;
    QTest::newRow("lavoro di fondo") << "lavoro" << true;
    QTest::newRow("seguito del lavoro di fondo") << "seguito" << false;
}

void TestApplicazione::eccezioni_dette()
{
    QFETCH(QString, dove);
    QFETCH(bool, detta);
    const auto oltre = [] { return Currency::daDb(std::numeric_limits<qint64>::max()) + Currency::daDb(1); };
    const bool nel_seguito = dove == QLatin1String("seguito");
    QWidget finestra;
    auto *pulsante = new QPushButton(QStringLiteral("Calcola"), &finestra);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    auto *calcolo = new app::CalcoloDiFondo(&finestra);
    int risultati = 0;
    QObject::connect(pulsante, &QPushButton::clicked, &finestra, [&] {
        if (dove == QLatin1String("clic"))
            oltre();
        else
            calcolo->avvia<int>(
                QStringLiteral("Calcolo..."),
                [dove, oltre] {
                    if (dove == QLatin1String("lavoro"))
                        oltre();
                    return 1;
                },
                [&risultati](const int &r) { risultati += r; },
                [dove, oltre] {
                    if (dove == QLatin1String("seguito"))
                        oltre();
                    return false;
                });
    });
    QTest::mouseClick(pulsante, Qt::LeftButton);
    attendi_calcoli();
    QCoreApplication::processEvents();
    QCOMPARE(amb->messaggi.mostrati.size(), detta ? 1 : 0);
    if (detta)
        QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: l'operazione non è stata completata (importo fuori "
                                                        "dai limiti). Il programma resta aperto e si può riprovare."));
    QCOMPARE(risultati, nel_seguito ? 1 : 0);
    // The program goes on: the same work, without the fault, goes through.
    dove = QStringLiteral("niente");
    QTest::mouseClick(pulsante, Qt::LeftButton);
    attendi_calcoli();
    QCOMPARE(risultati, nel_seguito ? 2 : 1);
}

void TestApplicazione::letture_interrotte_data()
{
    QTest::addColumn<QString>("tabella");        // whose leaf page in the middle is overwritten
    QTest::addColumn<QString>("finestra");       // opened as a hand does; empty: the affected invoice
    QTest::addColumn<QStringList>("incomplete"); // lists read as scrolled: they end saying so
    QTest::addColumn<QStringList>("vuoti");      // lists and boxes that show nothing
    QTest::addColumn<QString>("scelta");         // then in this combo the first class of documents,
    QTest::addColumn<QString>("pulsante");       // and this button pressed;
    QTest::addColumn<QString>("digita");         // or the affected invoice's number typed in this box
    QTest::addColumn<bool>("fine");              // the incomplete lists taken to their end with End
    const auto riga = [](const char *nome, const char *tabella, const char *finestra, const QStringList &incomplete,
                         const QStringList &vuoti, const char *scelta = "", const char *pulsante = "",
                         const char *digita = "", bool fine = false) {
        QTest::newRow(nome) << QString::fromLatin1(tabella) << QString::fromLatin1(finestra) << incomplete << vuoti
                            << QString::fromLatin1(scelta) << QString::fromLatin1(pulsante)
                            << QString::fromLatin1(digita) << fine;
    };
    riga("Lista Documenti Uscita, scorsa fino in fondo", "fatture_uscita", "Zoom_fatture_uscita", {"List1"}, {});
    // The rest of the list read at once, apart from the window.
    riga("Lista Documenti Uscita, Fine", "fatture_uscita", "Zoom_fatture_uscita", {"List1"}, {}, "", "", "", true);
    // The rows the list showed before are not the answer to the search.
    riga("Lista Documenti Uscita, cercato il numero di una fattura colpita", "fatture_uscita", "Zoom_fatture_uscita",
         {}, {"List1"}, "", "", "Text20");
    riga("Lista Documenti Entrata, scorsa fino in fondo", "fatture_entrata", "zoom_fatture_entrata", {"List1"}, {});
    riga("fattura colpita aperta nell'editore", "fatture_uscita", "", {}, {"List1", "Text14", "Text15", "Label17"});
    riga("Statistiche Clienti / Fornitori", "fatture_uscita", "statistiche_vendite", {},
         {"List1", "List2", "Text1", "Text4", "Text6"});
    riga("Mastrini Clienti, fatture", "fatture_uscita", "Mastrini_clienti", {}, {"List1", "Text3", "Text4", "Text5"},
         "Combo2", "Command1");
    riga("Visualizza Magazzino", "giacenze", "magazzino", {}, {"List1"});
    riga("Debiti, Crediti", "fatture_uscita", "Statistiche1", {},
         {"List1", "List2", "Text1", "Text3", "Text9", "Text10", "Text11"});
    riga("Pagamenti da riscuotere", "fatture_uscita", "Pagamenti_uscita", {"List1"}, {});
    riga("Pagamenti da riscuotere, Fine", "fatture_uscita", "Pagamenti_uscita", {"List1"}, {}, "", "", "", true);
}

// An archive with one page in the middle of a table overwritten: each reading a person makes of
// it says, once, in Italian, that the archive is damaged and what to do, and no window shows what
// it read before the damage as if it were all (a list read as scrolled ends saying that it is
// incomplete; a list, a figure or a document read at once shows nothing).
void TestApplicazione::letture_interrotte()
{
    QFETCH(QString, tabella);
    QFETCH(QString, finestra);
    QFETCH(QStringList, incomplete);
    QFETCH(QStringList, vuoti);
    QFETCH(QString, scelta);
    QFETCH(QString, pulsante);
    QFETCH(QString, digita);
    QFETCH(bool, fine);
    registra_tutte_le_finestre();
    documenti_di_prova(*amb);
    QHash<qint64, QString> numeri;
    for (qint64 id = 1; id <= 600; ++id)
        numeri.insert(
            id, amb->valore(QStringLiteral("select numero from fatture_uscita where id_numero = ?"), {id}).toString());
    QVERIFY(danneggia(*amb, tabella));
    amb->messaggi.svuota();
    // The first invoice whose header stood on the damaged page.
    qint64 colpita = 0;
    for (qint64 id = 1; id <= 600 && !colpita && tabella == QLatin1String("fatture_uscita"); ++id) {
        try {
            if (!dati::esegui(QStringLiteral("select * from fatture_uscita where id_numero = ?"), {id}).next())
                colpita = id;
        } catch (const dati::ErroreLettura &) {
            colpita = id;
        }
    }

    QWidget *w = nullptr;
    if (finestra.isEmpty()) {
        // Opened as the list opens it.
        QVERIFY(colpita > 0);
        a_mano([colpita] { documenti::apri_documento_uscita(colpita); });
        w = finestra_aperta(QStringLiteral("Fatture_uscita"));
    } else {
        a_mano([finestra] { apri_finestra(finestra); });
        w = finestra_aperta(finestra);
        if (w && finestra == QLatin1String("magazzino"))
            QTRY_VERIFY(!static_cast<warehouse::magazzino *>(w)->caricamento_in_corso());
    }
    if (w && !scelta.isEmpty())
        a_mano([w, scelta, pulsante] {
            app::seleziona_combo(controllo<QComboBox>(w, scelta.toLatin1().constData()), 1);
            controllo<QPushButton>(w, pulsante.toLatin1().constData())->click();
        });
    if (w && !digita.isEmpty()) {
        QVERIFY(colpita > 0);
        QVERIFY(controllo<QListView>(w, "List1")->model()->rowCount() > 0);
        QTest::keyClicks(controllo<QLineEdit>(w, digita.toLatin1().constData()), numeri.value(colpita));
        QTest::qWait(200);
    }
    if (w) {
        for (const QString &nome : incomplete)
            if (auto *lista = controllo<QListView>(w, nome.toLatin1().constData()))
                fine ? premi_fine(lista) : scorri_fino_in_fondo(lista);
        attendi_calcoli();
    }

    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    const QString detto = amb->messaggi.ultimo();
    QVERIFY2(detto.contains(QStringLiteral("è danneggiato")) && detto.contains(QStringLiteral("copia di backup")),
             qPrintable(detto));
    for (const char *inglese : {"malformed", "database disk image", "Unable to fetch"})
        QVERIFY2(!detto.contains(QLatin1String(inglese)), qPrintable(detto));

    // A window that did not open shows nothing at all.
    if (!w)
        return;
    for (QWidget *indicatore : w->findChildren<QWidget *>(QStringLiteral("calcolo_in_corso")))
        QVERIFY(!indicatore->isVisible());
    for (const QString &nome : incomplete) {
        auto *lista = controllo<QListView>(w, nome.toLatin1().constData());
        QVERIFY(lista);
        QAbstractItemModel *m = lista->model();
        const int ultima = m->rowCount() - 1;
        QVERIFY(ultima >= 0);
        QCOMPARE(m->index(ultima, 0).data().toString(), riga_elenco_incompleto());
        QVERIFY(m->index(ultima, 0).data(Qt::UserRole).toLongLong() <= 0);
        // Chosen and double-clicked, it opens nothing and says nothing more.
        const QList<QWidget *> prima = QApplication::topLevelWidgets();
        QVERIFY(clicca_riga(lista, ultima, true));
        QTest::qWait(10);
        QCOMPARE(QApplication::topLevelWidgets().size(), prima.size());
        QCOMPARE(amb->messaggi.mostrati.size(), 1);
    }
    for (const QString &nome : vuoti) {
        QWidget *c = controllo<QWidget>(w, nome.toLatin1().constData());
        QVERIFY(c);
        if (auto *l = qobject_cast<QAbstractItemView *>(c))
            QVERIFY2(l->model()->rowCount() == 0, qPrintable(nome));
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            QVERIFY2(e->text().isEmpty(), qPrintable(nome + ": " + e->text()));
        else if (auto *t = qobject_cast<QLabel *>(c))
            QVERIFY2(t->text().isEmpty(), qPrintable(nome + ": " + t->text()));
    }
}

namespace {

// What a hand does on a window: the window it did it on, which it may replace (closed and opened
// again).
using Azione = std::function<void(QWidget *&)>;

// A window that showed rows and reads them again: the table whose reading stops, what reads it
// again (a hand on its controls, or its own procedure as its buttons and the other windows call it),
// the controls that showed the rows.
struct Rilettura
{
    const char *nome;
    const char *finestra;
    const char *tabella;
    Azione rileggi;
    // Lists, combos, boxes and labels; a button stands for what it offers (it can be pressed). A
    // control of another window is "window/control".
    QStringList controlli;
    // The reading stops at the table's first row: a record read by its key.
    bool subito = false;
    // What the hand did before, once: the record whose parts are read again, say.
    Azione prepara = {};
    // The record the window's buttons act on: none after the reading stopped.
    std::function<qint64(QWidget *)> scelta = {};
    // How many times the user is told the reading stopped: a part the window reads apart (an
    // article's stock) says so itself, and the window goes on to the reading that stops it.
    int detti = 1;
};

template <typename T> Azione chiama(void (T::*procedura)())
{
    return [procedura](QWidget *&w) { (static_cast<T *>(w)->*procedura)(); };
}

Azione pulsante(const char *nome)
{
    return [nome](QWidget *&w) { controllo<QAbstractButton>(w, nome)->click(); };
}

// The first row of the list that stands for a record (item data above 0) and whose text holds
// `testo` (any text, when empty), chosen as a click does.
Azione clic(const char *lista, const char *testo = "")
{
    return [lista, testo](QWidget *&w) {
        auto *l = controllo<QListView>(w, lista);
        QVERIFY(l);
        QAbstractItemModel *m = l->model();
        for (int r = 0;; ++r) {
            if (r >= m->rowCount() && m->canFetchMore({}))
                m->fetchMore({});
            if (r >= m->rowCount())
                break;
            const QModelIndex i = m->index(r, 0);
            if (i.data(Qt::UserRole).toLongLong() > 0 &&
                i.data().toString().contains(QLatin1String(testo), Qt::CaseInsensitive)) {
                if (auto *widget = qobject_cast<QListWidget *>(l))
                    app::seleziona_riga(widget, r);
                else
                    app::seleziona_riga(l, r);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("%1: nessuna riga con \"%2\"").arg(lista, testo)));
    };
}

// Entry `voce` of the combo chosen as a hand does.
Azione scegli(const char *combo, int voce)
{
    return [combo, voce](QWidget *&w) {
        auto *c = controllo<QComboBox>(w, combo);
        c->setCurrentIndex(voce);
        emit c->activated(voce);
    };
}

// The window closed and opened again: its load reads again.
Azione riapri()
{
    return [](QWidget *&w) {
        const QString nome = w->objectName();
        delete w;
        w = apri_finestra(nome);
    };
}

// The first document of `testata` (fatture_uscita, fatture_entrata) opened in the editor, as its
// list opens it.
Azione apri_documento(const char *testata)
{
    return [testata](QWidget *&w) {
        auto *editore = static_cast<documenti::EditoreDocumento *>(w);
        editore->id_numero_passato =
            dati::valore_singolo(QStringLiteral("select min(id_numero) from %1").arg(QLatin1String(testata)))
                .toLongLong();
        editore->aggiorna_fattura();
    };
}

const std::vector<Rilettura> &riletture()
{
    const bool subito = true;
    static const std::vector<Rilettura> r{
        // Registers.
        {"Banche: conti", "banche", "conti_bancari", chiama(&banche::carica_conti_bancari), {"List3"}},
        {"Banche: conto scelto", "banche", "conti_bancari", clic("List3"), {"Text21", "Text22", "text1"}, subito},
        {"Comuni", "comuni", "comuni", chiama(&comuni::carica_lista_comuni), {"List1"}},
        {"Comuni: comune scelto", "comuni", "comuni", clic("List1"), {"Text1", "Text3", "Text4"}, subito},
        {"Modalità di pagamento",
         "tipologiepagamenti",
         "modalita_pagamenti",
         chiama(&tipologiepagamenti::carica_tipologie_pagamenti),
         {"List1"}},
        {"Modalità di pagamento: modalità scelta",
         "tipologiepagamenti",
         "modalita_pagamenti",
         clic("List1", "MODALITA 1"),
         {"Text1"},
         subito},
        {"Clienti: comuni", "Clienti", "comuni", pulsante("Command9"), {"List1", "List2"}},
        {"Clienti: tutti", "Clienti", "clienti", pulsante("Command6"), {"List3"}},
        {"Clienti: cliente scelto",
         "Clienti",
         "clienti",
         clic("List3", "CLIENTE 1"),
         {"Text1", "Text2", "Text6"},
         subito},
        // Articles.
        {"Categorie degli articoli", "tipologie", "tipologie", chiama(&tipologie::carica_lista), {"List1"}},
        {"Categorie: categoria scelta",
         "tipologie",
         "tipologie",
         clic("List1", "CATEGORIA 1"),
         {"Text1", "Text2"},
         subito},
        {"Depositi", "magazzini", "magazzini", chiama(&magazzini::carica_lista_depositi), {"List1"}},
        {"Depositi: deposito scelto",
         "magazzini",
         "magazzini",
         clic("List1", "DEPOSITO 1"),
         {"Text1", "Text2"},
         subito},
        {"Articoli",
         "articoli",
         "articoli",
         [](QWidget *&w) { static_cast<articoli *>(w)->carica_articoli(); },
         {"List1", "Text14"}},
        {"Articoli: categorie", "articoli", "tipologie", pulsante("Command6"), {"Combo1", "Combo2"}},
        // The article is shown, then whether it was moved is read: it must not stay shown.
        {"Articoli: articolo scelto",
         "articoli",
         "elementi_fatturati",
         clic("List1", "ART1"),
         {"Text1", "Text7", "Text6"},
         subito},
        // A kit that could not be read is not changed.
        {"Composizione: apertura", "composizione", "pezzi", riapri(), {"Command1", "Command2"}},
        {"Composizione: pezzi", "composizione", "pezzi", pulsante("Command8"), {"List1"}},
        {"Composizione: componenti",
         "composizione",
         "componenti",
         pulsante("Command4"),
         {"List2"},
         false,
         [](QWidget *&w) {
             static_cast<composizione *>(w)->id_articolo_master =
                 dati::valore_singolo(QStringLiteral("select min(id_articolo) from componenti")).toLongLong();
         }},
        {"Nuovo articolo: categorie", "articolo_inserimento", "tipologie", pulsante("Command6"), {"Combo1"}},
        // Stock.
        {"Movimenti totali: depositi",
         "movimenti_totali_articoli",
         "magazzini",
         chiama(&warehouse::movimenti_totali_articoli::carica_magazzini),
         {"Combo1"}},
        {"Movimenti articoli: articoli",
         "Movimenti_articoli",
         "articoli",
         [](QWidget *&w) { static_cast<warehouse::Movimenti_articoli *>(w)->carica_articoli(QString()); },
         {"List1"}},
        // Ledger.
        {"Mastro: conti", "Mastro", "clienti", pulsante("Command13"), {"List2"}},
        {"Mastro: conto scelto",
         "Mastro",
         "clienti",
         clic("List2", "CLIENTE 1"),
         {"Label1", "List1", "Text25"},
         subito},
        // The boxes are emptied before the entry is read: what stays is the entry the buttons
        // would change or delete.
        {"Mastro: scrittura scelta",
         "Mastro",
         "v_mastro",
         clic("List1"),
         {},
         subito,
         clic("List2", "CLIENTE 1"),
         [](QWidget *w) { return static_cast<ledger::Mastro *>(w)->scrittura_selezionata(); }},
        {"Mastro: scheda del conto",
         "Mastro",
         "mastro",
         pulsante("Command7"),
         {"List1", "Text25"},
         false,
         clic("List2", "CLIENTE 1")},
        {"Mastro: mastrino della contropartita",
         "Mastro",
         "mastro",
         pulsante("Command12"),
         {"zoom_mastrino/List1"},
         false,
         clic("List3", "CLIENTE 1")},
        {"Tipologie operazioni: tipologia scelta",
         "tipologie_operazioni",
         "tipologie_operazioni",
         clic("List1"),
         {"Text1"},
         subito},
        {"Costi e ricavi",
         "profitti_perdite",
         "mastro",
         pulsante("Command1"),
         {"List1", "List2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"}},
        {"Costi e ricavi: fatturato per contropartita",
         "profitti_perdite",
         "clienti",
         pulsante("Command2"),
         {"List1", "List2"},
         subito},
        {"Commesse", "Commesse", "commesse", pulsante("Command1"), {"List1"}},
        {"Commesse: commessa scelta",
         "Commesse",
         "commesse",
         clic("List1", "COMMESSA 1"),
         {"Text2", "List2", "List3", "Text7", "Text8", "Text9", "Text10", "Text11"},
         subito},
        // Payments.
        {"Mastrini Clienti: clienti",
         "Mastrini_clienti",
         "clienti",
         [](QWidget *&w) { static_cast<payments::Mastrini_clienti *>(w)->carica_clienti(); },
         {"List2"}},
        {"Pagamenti IVA",
         "pagamento_iva",
         "pagamenti_iva",
         chiama(&payments::pagamento_iva::carica_pagamenti),
         {"List1"}},
        {"Pagamenti IVA: pagamento scelto",
         "pagamento_iva",
         "pagamenti_iva",
         clic("List1"),
         {"Text1", "Text2"},
         subito},
        {"Agenti: agente scelto",
         "Agenti",
         "agenti",
         clic("List1", "A1"),
         {"Text1", "Text3", "Text5", "List2"},
         subito},
        // The document's total and caption are shown, then its payments are read.
        {"Pagamenti da riscuotere: documento scelto",
         "Pagamenti_uscita",
         "pagamenti",
         clic("List1", "CLIENTE 1"),
         {"Text1", "Text2"},
         subito},
        {"Pagamenti da effettuare: pagamento scelto",
         "Pagamenti_entrata",
         "pagamenti_entrata",
         clic("List2"),
         {"Text1", "Text2", "Text3", "Text5", "Text6"},
         subito,
         clic("List1", "FORNITORE")},
        {"Pagamenti agenti: mezzi di pagamento",
         "Pagamenti_agenti",
         "mezzi_pagamenti",
         pulsante("Command1"),
         {"Combo2"}},
        {"Pagamenti agenti: pagamenti", "Pagamenti_agenti", "pagamenti_agenti", pulsante("Command1"), {"List1"}},
        {"Pagamenti agenti: pagamento scelto",
         "Pagamenti_agenti",
         "pagamenti_agenti",
         clic("List1"),
         {"Text1", "Text2"},
         subito},
        // Documents.
        {"Fattura: riga scelta",
         "Fatture_uscita",
         "elementi",
         clic("List1"),
         {"Text5", "Text6"},
         subito,
         apri_documento("fatture_uscita")},
        // The article's stock is shown, then the party's discount is read for the line.
        {"Fattura: articolo scelto",
         "Fatture_uscita",
         "clienti",
         clic("List4"),
         {"Text5", "Text6", "Text19"},
         subito,
         apri_documento("fatture_uscita")},
        {"Fattura: cliente scelto", "Fatture_uscita", "clienti", clic("List3", "CLIENTE 1"), {"Label25"}, subito},
        {"Fattura professionista: cliente scelto",
         "fattura_professionista",
         "clienti",
         clic("List3", "CLIENTE 1"),
         {"Label25"},
         subito},
        {"Fattura: conto bancario scelto", "Fatture_uscita", "conti_bancari", scegli("Combo6", 1), {"Label22"}, subito},
        // The stored document's account is looked up once its boxes are filled.
        {"Fattura riaperta",
         "Fatture_uscita",
         "conti_bancari",
         apri_documento("fatture_uscita"),
         {"List1", "Text14", "Text15"},
         subito},
        {"Fattura d'acquisto: articolo scelto",
         "Fatture_Entrata",
         "articoli",
         clic("List4"),
         {"Text6", "Text19"},
         subito,
         apri_documento("fatture_entrata"),
         {},
         2},
        {"Fattura d'acquisto: riga scelta",
         "Fatture_Entrata",
         "elementi",
         clic("List1"),
         {"Text5", "Text6"},
         subito,
         apri_documento("fatture_entrata")},
        // Statistics: the purchases are read after the sales.
        {"Statistiche mensili",
         "statistiche_mensili",
         "fatture_entrata",
         pulsante("Command1"),
         {"List1", "List2"},
         subito,
         [](QWidget *&w) { controllo<QComboBox>(w, "Combo1")->setEditText(QStringLiteral("2015")); }},
    };
    return r;
}

// A control of the window, or "window/control" of another open one.
QWidget *controllo_di(QWidget *w, const QString &nome)
{
    const qsizetype barra = nome.indexOf(QLatin1Char('/'));
    QWidget *finestra = barra < 0 ? w : finestra_aperta(nome.left(barra));
    return finestra ? finestra->findChild<QWidget *>(nome.mid(barra + 1)) : nullptr;
}

// The rows a control shows (a box: 1 when it shows text; a button: 1 when it can be pressed).
int righe_mostrate(QWidget *c)
{
    if (auto *l = qobject_cast<QAbstractItemView *>(c))
        return l->model()->rowCount();
    if (auto *b = qobject_cast<QComboBox *>(c))
        return b->count();
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text().isEmpty() ? 0 : 1;
    if (auto *p = qobject_cast<QPlainTextEdit *>(c))
        return p->toPlainText().isEmpty() ? 0 : 1;
    if (auto *t = qobject_cast<QLabel *>(c))
        return t->text().isEmpty() ? 0 : 1;
    if (auto *p = qobject_cast<QAbstractButton *>(c))
        return p->isEnabled() ? 1 : 0;
    return -1;
}

// Three of each register, the customers' invoices of 2015 with a line of each article, paid in
// part and for an agent, the supplier's invoices likewise, a cost and a revenue account with
// entries on two jobs, the pieces of a kit.
void archivio_di_prova(AmbienteTest &amb)
{
    QList<qint64> articoli, clienti;
    qint64 agente = 0;
    for (int i = 1; i <= 3; ++i) {
        amb.sql(QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto, swift) values (?, ?, ?)"),
                {QStringLiteral("CONTO %1").arg(i), QStringLiteral("IT60X054281110100000000%1").arg(i),
                 QStringLiteral("BIC%1").arg(i)});
        amb.sql(QStringLiteral("insert into tipologie (nome, descrizione_tipologia) values (?, ?)"),
                {QStringLiteral("CATEGORIA %1").arg(i), QStringLiteral("DESCRIZIONE %1").arg(i)});
        amb.sql(QStringLiteral("insert into magazzini (nome, indirizzo) values (?, ?)"),
                {QStringLiteral("DEPOSITO %1").arg(i), QStringLiteral("VIA %1").arg(i)});
        amb.sql(QStringLiteral("insert into modalita_pagamenti (modalita, codice) values (?, ?)"),
                {QStringLiteral("MODALITA %1").arg(i), QStringLiteral("MP%1").arg(i)});
        const qint64 a = amb.sql(
            QStringLiteral("insert into agenti (codice_agente, nome_agente, "
                           "ragione_sociale_agente) values (?, ?, ?)"),
            {QStringLiteral("A%1").arg(i), QStringLiteral("NOME %1").arg(i), QStringLiteral("AGENTE %1").arg(i)});
        agente = agente ? agente : a;
        amb.sql(QStringLiteral("insert into pagamenti_agenti (agente, modalita_pagamento, importo_pagato, "
                               "data_pagamento) values (?, 'BONIFICO', ?, ?)"),
                {agente, i * 100000, QStringLiteral("2015-0%1-20").arg(i)});
        amb.sql(QStringLiteral("insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) values (?, ?)"),
                {QStringLiteral("2015-0%1-16").arg(i), i * 1000000});
        prova::Articolo art;
        art.codice = QStringLiteral("ART%1").arg(i);
        art.prezzo_listino = 8.0;
        articoli << prova::articolo(art);
        const qint64 pezzo =
            amb.sql(QStringLiteral("insert into pezzi (codice_articolo, marca, modello, tipologia, unita_misura) "
                                   "select ?, 'MARCA', 'MODELLO', min(id_tipologia), 'PZ' from tipologie"),
                    {QStringLiteral("PEZZO%1").arg(i)});
        amb.sql(QStringLiteral("insert into componenti (id_articolo, id_componente, quantita) values (?, ?, 1)"),
                {articoli.first(), pezzo});
        prova::Cliente c;
        c.ragione_sociale = QStringLiteral("CLIENTE %1").arg(i);
        clienti << prova::cliente(c);
    }
    const qint64 fornitore = fornitore_di_prova();
    for (int i = 1; i <= 3; ++i) {
        prova::Documento d;
        d.numero = i;
        d.data = QStringLiteral("2015-0%1-10").arg(i);
        d.cliente = clienti.at(i - 1);
        d.righe.clear();
        for (qint64 a : std::as_const(articoli))
            d.righe << prova::Riga{1, 100, 22, 0, a};
        d.colonne = {{QStringLiteral("agente"), agente}};
        const qint64 uscita = prova::documento(d);
        const char *pagamento = "insert into %1 (id_numero_fattura_pagata, importo_pagato, data_pagamento, istituto, "
                                "modalita_pagamento, numero_cro, numero_bollettino) values (?, 100000, '2015-04-01', "
                                "'BANCA', 'BONIFICO', 'CRO1', 'BOLL1')";
        amb.sql(QString::fromLatin1(pagamento).arg(QStringLiteral("pagamenti")), {uscita});
        const QString chiave = QStringLiteral("E%1").arg(i);
        const qint64 entrata =
            amb.sql(QStringLiteral("insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura, cliente, "
                                   "ragione_sociale_dest, magazzino_entrata, totale_imponibile, iva, totale_fattura) "
                                   "values (?, ?, ?, 7, ?, 'FORNITORE SPA', 1, 1000000, 220000, 1220000)"),
                    {chiave, i, QStringLiteral("2015-0%1-12").arg(i), fornitore});
        amb.sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                               "aliquota_iva, unita_misura, sconto) values (?, ?, 1, 100, 22, 'PZ', 0)"),
                {chiave, articoli.first()});
        amb.sql(QString::fromLatin1(pagamento).arg(QStringLiteral("pagamenti_entrata")), {entrata});
    }
    // Costs and revenues, the jobs' statements, the sales by counter-account.
    amb.sql(QStringLiteral("update clienti set categoria = 1, id_conto = '7001' where id_cliente = ?"),
            {clienti.at(0)});
    amb.sql(QStringLiteral("update clienti set categoria = 4, id_conto = '8001' where id_cliente = ?"),
            {clienti.at(1)});
    for (int j = 1; j <= 2; ++j) {
        const qint64 commessa = amb.sql(
            QStringLiteral("insert into commesse (cliente, nome, data_inizio, stato) values (?, ?, '2015-01-01', 1)"),
            {clienti.at(j - 1), QStringLiteral("COMMESSA %1").arg(j)});
        for (qint64 conto : {clienti.at(0), clienti.at(1)})
            amb.sql(QStringLiteral("insert into mastro (cliente, tipologia_operazione, data_scrittura, "
                                   "descrizione_scrittura, imponibile_scrittura, iva_scrittura, spese_pagamento, "
                                   "dare, avere, commessa) values (?, 7, ?, 'PROVA', 1000000, 0, 0, 1000000, 0, ?)"),
                    {conto, QStringLiteral("2015-0%1-10").arg(j), commessa});
    }
    amb.sql(QStringLiteral("update elementi_fatturati set contropartita = ?"), {clienti.at(1)});
}

} // namespace

void TestApplicazione::riletture_interrotte_data()
{
    QTest::addColumn<int>("caso");
    for (size_t i = 0; i < riletture().size(); ++i)
        QTest::newRow(riletture()[i].nome) << int(i);
}

// A window that showed rows reads them again, and the reading stops on an error: the user is told,
// and the window shows none of the rows it showed before, nor a part of the new ones
// (app::SvuotaSeInterrotta).
void TestApplicazione::riletture_interrotte()
{
    QFETCH(int, caso);
    const Rilettura &r = riletture()[size_t(caso)];
    registra_tutte_le_finestre();
    archivio_di_prova(*amb);
    QWidget *w = nullptr;
    a_mano([&] { w = apri_finestra(QString::fromLatin1(r.finestra)); });
    QVERIFY(w);
    if (r.prepara)
        a_mano([&] { r.prepara(w); });
    a_mano([&] { r.rileggi(w); });
    if (QTest::currentTestFailed())
        return;
    for (const QString &nome : r.controlli) {
        QWidget *c = controllo_di(w, nome);
        QVERIFY2(c, qPrintable(nome));
        QVERIFY2(righe_mostrate(c) > 0, qPrintable(nome));
    }
    if (r.scelta)
        QVERIFY(r.scelta(w) > 0);
    QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.ultimo()));

    amb->guasta_lettura(QString::fromLatin1(r.tabella), r.subito);
    a_mano([&] { r.rileggi(w); });
    if (QTest::currentTestFailed())
        return;
    // Told, last (a window may say before it what else the same failure stopped).
    const QString interrotta = QStringLiteral("La lettura dei dati si è interrotta");
    QCOMPARE(std::count_if(amb->messaggi.mostrati.cbegin(), amb->messaggi.mostrati.cend(),
                           [&](const auto &m) { return m.testo.contains(interrotta); }),
             r.detti);
    QVERIFY2(amb->messaggi.ultimo().contains(interrotta), qPrintable(amb->messaggi.ultimo()));
    for (const QString &nome : r.controlli)
        QVERIFY2(righe_mostrate(controllo_di(w, nome)) == 0, qPrintable(nome));
    if (r.scelta)
        QVERIFY(r.scelta(w) <= 0);
}

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    TestApplicazione t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_applicazione.moc"
