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
#include "articles/magazzini.h"
#include "articles/tipologie.h"
#include "db/lavoro.h"
#include "db/query.h"
#include "documents/EditoreDocumento.h"
#include "payments/mastrini.h"
#include "registries/banche.h"
#include "registries/comuni.h"
#include "registries/tipologiepagamenti.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/magazzino.h"
#include "warehouse/movimenti_totali_articoli.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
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

// A firm's six hundred outgoing documents, from 2016 on, each with a line of an article moving
// stock, and six hundred incoming ones.
void documenti_di_prova(AmbienteTest &amb)
{
    const qint64 articolo = prova::articolo();
    const qint64 cliente = prova::cliente();
    prova::Cliente f;
    f.ragione_sociale = QStringLiteral("FORNITORE SPA");
    f.tipo_cf = 2;
    const qint64 fornitore = prova::cliente(f);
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
    QSqlQuery q(dati::db());
    q.prepare(QStringLiteral("select pageno from dbstat where name = ? and pagetype = 'leaf' order by pageno"));
    q.addBindValue(tabella);
    if (!q.exec())
        return false;
    while (q.next())
        foglie << q.value(0).toLongLong();
    q.finish();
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
        QSqlQuery q(dati::db());
        q.prepare(QStringLiteral("select * from fatture_uscita where id_numero = ?"));
        q.addBindValue(id);
        if (!q.exec() || !q.next())
            colpita = id;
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

// A window that showed rows and reads them again: the table it reads, what reads it again (its own
// procedure, as its buttons and the other windows call it), the controls that showed the rows.
struct Rilettura
{
    const char *nome;
    const char *finestra;
    const char *tabella;
    std::function<void(QWidget *)> rileggi;
    QStringList controlli;
};

template <typename T> std::function<void(QWidget *)> chiama(void (T::*procedura)())
{
    return [procedura](QWidget *w) { (static_cast<T *>(w)->*procedura)(); };
}

const std::vector<Rilettura> &riletture()
{
    static const std::vector<Rilettura> r{
        {"Banche: conti", "banche", "conti_bancari", chiama(&banche::carica_conti_bancari), {"List3"}},
        {"Comuni", "comuni", "comuni", chiama(&comuni::carica_lista_comuni), {"List1"}},
        {"Modalità di pagamento",
         "tipologiepagamenti",
         "modalita_pagamenti",
         chiama(&tipologiepagamenti::carica_tipologie_pagamenti),
         {"List1"}},
        {"Categorie degli articoli", "tipologie", "tipologie", chiama(&tipologie::carica_lista), {"List1"}},
        {"Depositi", "magazzini", "magazzini", chiama(&magazzini::carica_lista_depositi), {"List1"}},
        {"Articoli",
         "articoli",
         "articoli",
         [](QWidget *w) { static_cast<articoli *>(w)->carica_articoli(); },
         {"List1", "Text14"}},
        {"Mastrini Clienti: clienti",
         "Mastrini_clienti",
         "clienti",
         [](QWidget *w) { static_cast<payments::Mastrini_clienti *>(w)->carica_clienti(); },
         {"List2"}},
        {"Movimenti totali: depositi",
         "movimenti_totali_articoli",
         "magazzini",
         chiama(&warehouse::movimenti_totali_articoli::carica_magazzini),
         {"Combo1"}},
        {"Movimenti articoli: articoli",
         "Movimenti_articoli",
         "articoli",
         [](QWidget *w) { static_cast<warehouse::Movimenti_articoli *>(w)->carica_articoli(QString()); },
         {"List1"}},
    };
    return r;
}

// The rows a control shows (a box: 1 when it shows text).
int righe_mostrate(QWidget *c)
{
    if (auto *l = qobject_cast<QAbstractItemView *>(c))
        return l->model()->rowCount();
    if (auto *b = qobject_cast<QComboBox *>(c))
        return b->count();
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text().isEmpty() ? 0 : 1;
    if (auto *t = qobject_cast<QLabel *>(c))
        return t->text().isEmpty() ? 0 : 1;
    return -1;
}

} // namespace

void TestApplicazione::riletture_interrotte_data()
{
    QTest::addColumn<int>("caso");
    for (size_t i = 0; i < riletture().size(); ++i)
        QTest::newRow(riletture()[i].nome) << int(i);
}

// A window that showed rows reads them again, and the reading stops on an error past its first
// row: the user is told, and the window shows none of the rows it showed before, nor a part of the
// new ones (app::SvuotaSeInterrotta).
void TestApplicazione::riletture_interrotte()
{
    QFETCH(int, caso);
    const Rilettura &r = riletture()[size_t(caso)];
    registra_tutte_le_finestre();
    // Rows enough in every table read.
    for (int i = 1; i <= 3; ++i) {
        amb->sql(QStringLiteral("insert into conti_bancari (nome_conto) values (?)"),
                 {QStringLiteral("CONTO %1").arg(i)});
        amb->sql(QStringLiteral("insert into tipologie (nome) values (?)"), {QStringLiteral("CATEGORIA %1").arg(i)});
        amb->sql(QStringLiteral("insert into magazzini (nome) values (?)"), {QStringLiteral("DEPOSITO %1").arg(i)});
        amb->sql(QStringLiteral("insert into modalita_pagamenti (modalita, codice) values (?, ?)"),
                 {QStringLiteral("MODALITA %1").arg(i), QStringLiteral("MP%1").arg(i)});
        amb->sql(QStringLiteral("insert into agenti (codice_agente, ragione_sociale_agente) values (?, ?)"),
                 {QStringLiteral("A%1").arg(i), QStringLiteral("AGENTE %1").arg(i)});
        prova::Articolo a;
        a.codice = QStringLiteral("ART%1").arg(i);
        prova::articolo(a);
        prova::Cliente c;
        c.ragione_sociale = QStringLiteral("CLIENTE %1").arg(i);
        prova::cliente(c);
    }
    QWidget *w = nullptr;
    a_mano([&] { w = apri_finestra(QString::fromLatin1(r.finestra)); });
    QVERIFY(w);
    a_mano([&] { r.rileggi(w); });
    for (const QString &nome : r.controlli) {
        QWidget *c = controllo<QWidget>(w, nome.toLatin1().constData());
        QVERIFY2(c, qPrintable(nome));
        QVERIFY2(righe_mostrate(c) > 0, qPrintable(nome));
    }
    QVERIFY(amb->messaggi.mostrati.isEmpty());

    amb->guasta_lettura(QString::fromLatin1(r.tabella), false);
    a_mano([&] { r.rileggi(w); });
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY2(amb->messaggi.ultimo().contains(QStringLiteral("La lettura dei dati si è interrotta")),
             qPrintable(amb->messaggi.ultimo()));
    for (const QString &nome : r.controlli)
        QVERIFY2(righe_mostrate(controllo<QWidget>(w, nome.toLatin1().constData())) == 0, qPrintable(nome));
}

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    TestApplicazione t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_applicazione.moc"
