// What a user's hand finds: a click on a list row acts, also on the row chosen already; the focus
// entering a list, the window opening and a row made current from code choose nothing; the type
// combo of the editors changes nothing when it is left; a box the program filled is overwritten
// by what the user types; nothing moves when a party is chosen; the wheel over a closed combo
// chooses nothing; a box closed by Return or by a click gives the keyboard back to the window and
// the control that had it.
#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "articles/composizione.h"
#include "documents/EditoreDocumento.h"
#include "documents/Selezione_Bolla.h"
#include "documents/Zoom_fatture_uscita.h"
#include "ledger/Mastro.h"
#include "payments/Agenti.h"
#include "reports/report.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"
#include "warehouse/Movimenti_articoli.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontInfo>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringListModel>
#include <QTableView>
#include <QtTest>

namespace {

// Every list of the windows whose click acts, with the window that shows it.
struct ListaCliccabile
{
    const char *finestra;
    const char *lista;
};

const ListaCliccabile LISTE[] = {
    {"Azienda", "List1"},
    {"Azienda", "List2"},
    {"Clienti", "List3"},
    {"Clienti", "List1"},
    {"Clienti", "List2"},
    {"comuni", "List1"},
    {"tipologiepagamenti", "List1"},
    {"banche", "List3"},
    {"articoli", "List1"},
    {"tipologie", "List1"},
    {"magazzini", "List1"},
    {"composizione", "List1"},
    {"composizione", "List2"},
    {"Fatture_uscita", "List3"},
    {"Fatture_uscita", "List4"},
    {"Fatture_uscita", "List1"},
    {"fattura_professionista", "List3"},
    {"fattura_professionista", "List4"},
    {"fattura_professionista", "List1"},
    {"Fatture_Entrata", "List3"},
    {"Fatture_Entrata", "List4"},
    {"Fatture_Entrata", "List1"},
    {"Selezione_Bolla", "List1"},
    {"Zoom_fatture_uscita", "List1"},
    {"Movimenti_articoli", "List1"},
    {"Pagamenti_uscita", "List1"},
    {"Pagamenti_uscita", "List3"},
    {"Pagamenti_uscita", "List2"},
    {"Pagamenti_entrata", "List1"},
    {"Pagamenti_entrata", "List3"},
    {"Pagamenti_entrata", "List2"},
    {"Mastrini_clienti", "List2"},
    {"Agenti", "List1"},
    {"Pagamenti_agenti", "List1"},
    {"pagamento_iva", "List1"},
    {"statistiche_vendite", "List1"},
    {"statistiche_vendite", "List2"},
    {"Mastro", "List2"},
    {"Mastro", "List1"},
    {"tipologie_operazioni", "List1"},
    {"Commesse", "List1"},
};

struct Mondo
{
    qint64 cliente = 0;
    qint64 uscita = 0;        // an open outgoing document with two lines and two payments
    qint64 chiusa = 0;        // a paid outgoing document
    qint64 entrata = 0;       // an open incoming document with two lines and two payments
    qint64 professionale = 0; // a professional document with two lines
};

qint64 importo(double euro)
{
    return qRound64(euro * 10000);
}

// Two of everything each list shows, so that two rows choose two different things.
Mondo popola(AmbienteTest &amb)
{
    Mondo m;
    prova::azienda();
    const auto parte = [](const char *nome, int tipo_cf, const char *pi) {
        prova::Cliente c;
        c.ragione_sociale = QString::fromLatin1(nome);
        c.tipo_cf = tipo_cf;
        c.pi = QString::fromLatin1(pi);
        return prova::cliente(c);
    };
    m.cliente = parte("ALFA SRL", 1, "1");
    const qint64 cliente2 = parte("BETA SRL", 1, "2");
    const qint64 fornitore = parte("GAMMA SPA", 2, "3");
    parte("DELTA SPA", 2, "4");
    const qint64 categoria = amb.sql(QStringLiteral("insert into tipologie (nome, listino) values ('UTENSILI', 1)"));
    prova::Articolo articolo;
    articolo.codice = QStringLiteral("MART-50");
    articolo.marca = QStringLiteral("STANLEY");
    const qint64 a1 = prova::articolo(articolo);
    articolo.codice = QStringLiteral("PINZA-7");
    articolo.marca = QStringLiteral("BETA");
    articolo.prezzo_vendita = 20.0;
    articolo.tipologia = categoria;
    const qint64 a2 = prova::articolo(articolo);
    const qint64 agente1 = amb.sql(QStringLiteral("insert into agenti (codice_agente, nome_agente, "
                                                  "percentuale_provvigione) values ('AG1', 'MARIO', 5)"));
    amb.sql(QStringLiteral("insert into agenti (codice_agente, nome_agente, percentuale_provvigione)"
                           " values ('AG2', 'LUIGI', 7)"));
    for (const char *data : {"2015-02-01", "2015-02-15"})
        amb.sql(QStringLiteral("insert into pagamenti_agenti (agente, modalita_pagamento, importo_pagato,"
                               " data_pagamento) values (?, 'CONTANTI', ?, ?)"),
                {agente1, importo(data[9] == '1' ? 10 : 20), QString::fromLatin1(data)});

    const auto documento = [](int tipo, qint64 numero, qint64 cliente, const QList<prova::Riga> &righe,
                              const QVariantMap &colonne = {}) {
        prova::Documento d;
        d.tipo = tipo;
        d.numero = numero;
        d.cliente = cliente;
        d.righe = righe;
        d.colonne = colonne;
        return prova::documento(d);
    };
    const QList<prova::Riga> due_righe{{1, 100, 22, 0, a1}, {2, 20, 22, 0, a2}};
    m.uscita = documento(1, 1, m.cliente, due_righe, {{QStringLiteral("agente"), agente1}});
    documento(1, 2, cliente2, {{1, 20, 22, 0, a2}});
    m.chiusa = documento(1, 3, m.cliente, {{1, 100, 22, 0, a1}});
    documento(1, 4, cliente2, {{1, 20, 22, 0, a2}});
    m.professionale = documento(6, 1, m.cliente, due_righe);
    const QString pagamento = QStringLiteral("insert into %1 (id_numero_fattura_pagata, importo_pagato,"
                                             " data_pagamento, modalita_pagamento) values (?, ?, ?, ?)");
    amb.sql(pagamento.arg(QLatin1String("pagamenti")), {m.uscita, importo(10), "2015-03-05", "CONTANTI"});
    amb.sql(pagamento.arg(QLatin1String("pagamenti")), {m.uscita, importo(20), "2015-03-06", "ASSEGNO"});
    for (qint64 chiusa : {m.chiusa, m.chiusa + 1})
        amb.sql(pagamento.arg(QLatin1String("pagamenti")),
                {chiusa,
                 amb.valore(QStringLiteral("select totale_fattura from fatture_uscita where id_numero = ?"), {chiusa}),
                 "2015-03-07", "BONIFICO"});

    const QString entrata = QStringLiteral("insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura,"
                                           " descrizione_tipologia, cliente, ragione_sociale_dest, totale_imponibile,"
                                           " iva, totale_fattura) values (?, ?, '2015-03-02', 7, 'FATTURA ACQUISTO',"
                                           " ?, 'GAMMA SPA', ?, ?, ?)");
    m.entrata = amb.sql(entrata, {"E1", 1, fornitore, importo(140), importo(30.8), importo(170.8)});
    const qint64 e2 = amb.sql(entrata, {"E2", 2, fornitore, importo(100), importo(22), importo(122)});
    const qint64 e3 = amb.sql(entrata, {"E3", 3, fornitore, importo(100), importo(22), importo(122)});
    amb.sql(entrata, {"E4", 4, fornitore, importo(100), importo(22), importo(122)});
    for (const auto &[chiave, articolo, prezzo] :
         {std::tuple{"E1", a1, 100.0}, std::tuple{"E1", a2, 20.0}, std::tuple{"E2", a1, 100.0}})
        amb.sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                               " sconto, aliquota_iva, unita_misura) values (?, ?, 2, ?, 0, 22, 'PZ')"),
                {QString::fromLatin1(chiave), articolo, prezzo});
    amb.sql(pagamento.arg(QLatin1String("pagamenti_entrata")), {m.entrata, importo(10), "2015-03-05", "CONTANTI"});
    amb.sql(pagamento.arg(QLatin1String("pagamenti_entrata")), {m.entrata, importo(20), "2015-03-06", "ASSEGNO"});
    amb.sql(pagamento.arg(QLatin1String("pagamenti_entrata")), {e3, importo(122), "2015-03-07", "BONIFICO"});
    amb.sql(pagamento.arg(QLatin1String("pagamenti_entrata")), {e3 + 1, importo(122), "2015-03-07", "BONIFICO"});
    Q_UNUSED(e2);

    amb.sql(QStringLiteral("insert into pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) values"
                           " ('2015-01-16', ?), ('2015-02-16', ?)"),
            {importo(100), importo(200)});
    amb.sql(
        QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto) values"
                       " ('BANCA UNO', 'IT60X0542811101000000123456'), ('BANCA DUE', 'IT60X0542811101000000654321')"));
    amb.sql(QStringLiteral("insert into magazzini (nome, indirizzo, priorita) values ('NEGOZIO', 'VIA VERDI 2', 0)"));
    amb.sql(
        QStringLiteral("insert into commesse (cliente, nome, stato) values (?, 'VILLETTA', 1), (?, 'CAPANNONE', 1)"),
        {m.cliente, cliente2});
    const qint64 operazione =
        amb.valore(QStringLiteral("select min(id_tipologia_operazione) from tipologie_operazioni")).toLongLong();
    amb.sql(QStringLiteral("insert into mastro (cliente, tipologia_operazione, data_scrittura, descrizione_scrittura,"
                           " imponibile_scrittura, dare, avere) values (?, ?, '2015-01-10', 'PRIMA', ?, ?, 0),"
                           " (?, ?, '2015-02-10', 'SECONDA', ?, 0, ?)"),
            {m.cliente, operazione, importo(10), importo(10), m.cliente, operazione, importo(20), importo(20)});
    const QString pezzo = QStringLiteral("insert into pezzi (codice_articolo, marca, modello, tipologia, unita_misura)"
                                         " values (?, 'ACME', 'X', ?, 'PZ')");
    const qint64 p1 = amb.sql(pezzo, {"VITE", categoria});
    const qint64 p2 = amb.sql(pezzo, {"DADO", categoria});
    amb.sql(QStringLiteral("insert into componenti (id_articolo, id_componente, quantita) values (0, ?, 2), (0, ?, 3)"),
            {p1, p2});
    return m;
}

// What a window shows and keeps: its boxes, its captions, its lists' lengths, the last message and
// print, and the choices it exposes.
QString stato(QWidget *w, const piattaforma::MessaggiRegistrati &messaggi, bool con_liste = true)
{
    // What the window works out off the interface thread belongs to the state once it arrives.
    if (!app::CalcoloDiFondo::attendi_tutti())
        return QStringLiteral("calcolo di fondo mai finito");
    QStringList s{QStringLiteral("messaggio=") + messaggi.ultimo()};
    for (const QLineEdit *e : w->findChildren<QLineEdit *>())
        s << e->objectName() + QLatin1Char('=') + e->text();
    for (const QPlainTextEdit *e : w->findChildren<QPlainTextEdit *>())
        s << e->objectName() + QLatin1Char('=') + e->toPlainText();
    for (const QLabel *l : w->findChildren<QLabel *>())
        if (!l->objectName().isEmpty())
            s << l->objectName() + QLatin1Char('=') + l->text();
    for (const QAbstractItemView *v : w->findChildren<QAbstractItemView *>())
        if (con_liste && v->model() && !v->objectName().isEmpty())
            s << v->objectName() + QLatin1Char('#') + QString::number(v->model()->rowCount());
    const auto &stampe = anteprime_registrate();
    if (!stampe.isEmpty())
        s << QStringLiteral("stampa=") + stampe.last().titolo + stampe.last().testo;
    if (auto *e = qobject_cast<EditoreDocumento *>(w))
        s << QStringLiteral("scelte=%1 %2 %3")
                 .arg(e->id_elemento_corrente)
                 .arg(e->id_cliente_corrente)
                 .arg(e->id_articolo_corrente);
    if (auto *z = qobject_cast<Zoom_fatture_uscita *>(w))
        s << QStringLiteral("scelto=%1").arg(z->numero_selezionato());
    if (auto *b = qobject_cast<Selezione_Bolla *>(w))
        s << QStringLiteral("scelto=%1").arg(b->documento_scelto());
    if (auto *c = qobject_cast<composizione *>(w))
        s << QStringLiteral("scelte=%1 %2").arg(c->id_articolo_corrente).arg(c->id_relazione);
    if (auto *m = qobject_cast<ledger::Mastro *>(w))
        s << QStringLiteral("girato=%1").arg(m->utente_girato());
    if (auto *a = qobject_cast<payments::Agenti *>(w))
        s << QStringLiteral("agente=%1").arg(a->agente_selezionato());
    if (auto *m = qobject_cast<warehouse::Movimenti_articoli *>(w))
        s << QStringLiteral("articolo=%1").arg(m->articolo_corrente());
    return s.join(QLatin1Char('\n'));
}

// What stato shows, with what each combo shows chosen and the choices an editor keeps from its
// combos.
QString scelte(QWidget *w, const piattaforma::MessaggiRegistrati &messaggi)
{
    QStringList s{stato(w, messaggi)};
    for (const QComboBox *c : w->findChildren<QComboBox *>())
        s << QStringLiteral("%1=%2 %3").arg(c->objectName()).arg(c->currentIndex()).arg(c->currentText());
    if (auto *e = qobject_cast<EditoreDocumento *>(w))
        s << QStringLiteral("editore=%1 %2 %3 %4 %5 %6 %7")
                 .arg(e->tipologia_fattura)
                 .arg(e->numerazione)
                 .arg(e->id_agente_corrente)
                 .arg(e->id_magazzino_uscita)
                 .arg(e->modalita_pagamento_corrente)
                 .arg(e->condizione_pagamento_corrente)
                 .arg(e->id_conto_bancario);
    return s.join(QLatin1Char('\n'));
}

// The rows that stand for a record (heading and separator rows carry -1 or nothing).
QList<int> righe_dati(QAbstractItemView *lista)
{
    QList<int> r;
    QAbstractItemModel *m = lista->model();
    for (int i = 0; i < m->rowCount() && r.size() < 2; ++i)
        if (m->index(i, 0).data(Qt::UserRole).toLongLong() > 0)
            r << i;
    return r;
}

QAbstractItemView *lista_di(QWidget *w, const char *nome)
{
    return controllo<QAbstractItemView>(w, nome);
}

// Whatever the window needs before the list holds rows to choose.
void prepara(QWidget *w, const QString &finestra, const QString &lista, const Mondo &m)
{
    if (auto *e = qobject_cast<EditoreDocumento *>(w); e && lista == QLatin1String("List1")) {
        e->id_numero_passato = finestra == QLatin1String("Fatture_Entrata")          ? m.entrata
                               : finestra == QLatin1String("fattura_professionista") ? m.professionale
                                                                                     : m.uscita;
        e->aggiorna_fattura();
    }
    if (lista == QLatin1String("List2") && finestra.startsWith(QLatin1String("Pagamenti_"))) {
        // The payments of the open document with two of them.
        auto *aperte = lista_di(w, "List1");
        for (int i = 0; i < aperte->model()->rowCount(); ++i)
            if (aperte->model()->index(i, 0).data(Qt::UserRole).toLongLong() ==
                (finestra == QLatin1String("Pagamenti_uscita") ? m.uscita : m.entrata))
                seleziona_riga(qobject_cast<QListView *>(aperte), i);
    }
    if (finestra == QLatin1String("Mastrini_clienti"))
        QVERIFY(seleziona_combo(controllo<QComboBox>(w, "Combo2"), 1)); // the invoices' class
    if (finestra == QLatin1String("Mastro") && lista == QLatin1String("List1"))
        QVERIFY(seleziona_id(controllo<QListWidget>(w, "List2"), m.cliente));
}

// Closes, as a hand does, every real box that opens while it lives: Return sent to the box itself,
// its focus taken off the button, or a click on its OK button. A box that Return did not close is closed
// after a second and noted, so that a test never waits on it.
class ManoSuiBox : public QObject
{
public:
    explicit ManoSuiBox(bool invio)
    {
        connect(&orologio, &QTimer::timeout, this, [this, invio] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (box == ultimo) {
                if (++attese == 50) {
                    non_chiusi << box->text();
                    box->done(QMessageBox::Ok);
                }
                return;
            }
            ultimo = box;
            attese = 0;
            testi << box->text();
            if (invio) {
                // Return closes the box also when its button has lost the focus.
                if (QWidget *f = box->focusWidget())
                    f->clearFocus();
                QTest::keyClick(box, Qt::Key_Return);
            } else
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        orologio.start(20);
        piattaforma::imposta_backend_messaggi(nullptr);
    }
    QStringList testi, non_chiusi;

private:
    QTimer orologio;
    QPointer<QMessageBox> ultimo;
    int attese = 0;
};

// The program's main window, with its inner windows, at the size of a small laptop's screen.
principale *finestra_principale()
{
    auto *p = new principale;
    p->resize(1366, 768);
    p->show();
    return QTest::qWaitForWindowActive(p) ? p : nullptr;
}

} // namespace

class TestMano : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        registra_tutte_le_finestre();
    }
    void cleanup() { amb.reset(); }

    void scelta_riga_data();
    void scelta_riga();
    void liste_data();
    void clic_sulla_riga_corrente_data() { liste_data(); }
    void clic_sulla_riga_corrente();
    void entrare_nella_lista_data() { liste_data(); }
    void entrare_nella_lista();
    void tipologia_lasciata_data();
    void tipologia_lasciata();
    void testo_proposto_sostituito_data();
    void testo_proposto_sostituito();
    void pannello_fermo_data() { tipologia_lasciata_data(); }
    void pannello_fermo();
    void caselle_leggibili();
    void carattere_fisso_a_larghezza_fissa();
    void righe_intere_data();
    void righe_intere();
    void righe_larghe();
    void combo_a_mano_data();
    void combo_a_mano();
    void rotella_sulle_combo_data();
    void rotella_sulle_combo();
    void scelta_nelle_combo_data();
    void scelta_nelle_combo();
    void box_rende_il_fuoco_data();
    void box_rende_il_fuoco();
    void box_chiuso_con_invio();

private:
    // The window of the current row of liste_data opened on the rows of popola, what it showed
    // as it opened and once come to the front, and its list ready to be clicked.
    struct ListaAperta
    {
        QWidget *finestra = nullptr;
        QAbstractItemView *lista = nullptr;
        QString aperta, attiva;
    };
    ListaAperta lista_pronta();

    std::unique_ptr<AmbienteTest> amb;
};

// ---- the shared helper, on a bare list of each kind -----------------------------------------

void TestMano::scelta_riga_data()
{
    QTest::addColumn<bool>("modello"); // a model-backed QListView, else a QListWidget
    QTest::addColumn<QString>("gesti");
    QTest::addColumn<QList<int>>("scelte");
    for (const bool modello : {false, true}) {
        const char *tipo = modello ? "vista" : "widget";
        // c<n>: click row n; t / T: Tab / Shift+Tab into the list; g / s: Down / Up; i: Enter;
        // d<n>: double click on row n; r: the rows refilled; k<n>: row n chosen from code;
        // q<n>: row n made current from code, as Qt does.
        QTest::newRow(qPrintable(QStringLiteral("%1 un clic").arg(tipo))) << modello << "c2" << QList<int>{2};
        QTest::newRow(qPrintable(QStringLiteral("%1 clic sulla riga corrente").arg(tipo)))
            << modello << "c2 c2" << QList<int>{2, 2};
        QTest::newRow(qPrintable(QStringLiteral("%1 doppio clic").arg(tipo))) << modello << "d1" << QList<int>{1};
        QTest::newRow(qPrintable(QStringLiteral("%1 Tab").arg(tipo))) << modello << "t" << QList<int>{};
        QTest::newRow(qPrintable(QStringLiteral("%1 Maiusc+Tab").arg(tipo))) << modello << "T" << QList<int>{};
        QTest::newRow(qPrintable(QStringLiteral("%1 Tab e frecce").arg(tipo)))
            << modello << "t g g s" << QList<int>{0, 1, 0};
        QTest::newRow(qPrintable(QStringLiteral("%1 Invio").arg(tipo)))
            << modello << "c1 i t g i" << QList<int>{1, 1, 2, 2};
        QTest::newRow(qPrintable(QStringLiteral("%1 righe ricaricate").arg(tipo)))
            << modello << "c1 r t" << QList<int>{1};
        QTest::newRow(qPrintable(QStringLiteral("%1 da codice").arg(tipo)))
            << modello << "k2 q0 k2" << QList<int>{2, 2};
    }
}

void TestMano::scelta_riga()
{
    QFETCH(bool, modello);
    QFETCH(QString, gesti);
    QFETCH(QList<int>, scelte);
    const QStringList righe{QStringLiteral("MILANO"), QStringLiteral("NAPOLI"), QStringLiteral("ROMA")};
    QWidget finestra;
    auto *prima = new QLineEdit(&finestra);
    QAbstractItemView *lista = nullptr;
    QStringListModel righe_modello(righe);
    if (modello) {
        auto *v = new QListView(&finestra);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setModel(&righe_modello);
        lista = v;
    } else {
        auto *l = new QListWidget(&finestra);
        l->addItems(righe);
        lista = l;
    }
    auto *dopo = new QLineEdit(&finestra);
    auto *v = new QVBoxLayout(&finestra);
    v->addWidget(prima);
    v->addWidget(lista);
    v->addWidget(dopo);
    QList<int> fatte;
    al_click_riga(lista, &finestra, [&](int r) { fatte << r; });
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));

    for (const QString &g : gesti.split(QLatin1Char(' '))) {
        const int n = g.mid(1).toInt();
        switch (g.at(0).toLatin1()) {
        case 'c':
            QVERIFY(clicca_riga(lista, n));
            break;
        case 'd':
            QVERIFY(clicca_riga(lista, n, true));
            break;
        case 't':
        case 'T':
            QVERIFY(entra_con_tab(lista, g == QLatin1String("T")));
            break;
        case 'g':
            QTest::keyClick(lista, Qt::Key_Down);
            break;
        case 's':
            QTest::keyClick(lista, Qt::Key_Up);
            break;
        case 'i':
            QTest::keyClick(lista, Qt::Key_Return);
            break;
        case 'r':
            if (modello)
                righe_modello.setStringList(righe);
            else
                riempi_lista(qobject_cast<QListWidget *>(lista), righe, {1, 2, 3});
            break;
        case 'k':
            if (modello)
                seleziona_riga(qobject_cast<QListView *>(lista), n);
            else
                seleziona_riga(qobject_cast<QListWidget *>(lista), n);
            break;
        case 'q':
            lista->setCurrentIndex(lista->model()->index(n, 0));
            break;
        }
    }
    QCOMPARE(fatte, scelte);
}

// ---- every window whose list acts on a click ------------------------------------------------

void TestMano::liste_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("lista");
    for (const ListaCliccabile &l : LISTE)
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(l.finestra), QLatin1String(l.lista))))
            << QString::fromLatin1(l.finestra) << QString::fromLatin1(l.lista);
}

TestMano::ListaAperta TestMano::lista_pronta()
{
    QFETCH(QString, finestra);
    QFETCH(QString, lista);
    const Mondo m = popola(*amb);
    ListaAperta a;
    a.finestra = apri_finestra(finestra);
    if (!a.finestra)
        return a;
    // The window shown and come to the front: the focus goes to its first control, maybe the
    // list. Some lists are filled once the window has shown itself.
    a.aperta = stato(a.finestra, amb->messaggi, false);
    if (!QTest::qWaitForWindowActive(a.finestra))
        return a;
    QCoreApplication::processEvents();
    a.attiva = stato(a.finestra, amb->messaggi, false);
    prepara(a.finestra, finestra, lista, m);
    a.lista = lista_di(a.finestra, qPrintable(lista));
    return a;
}

void TestMano::clic_sulla_riga_corrente()
{
    const ListaAperta aperta = lista_pronta();
    QAbstractItemView *l = aperta.lista;
    QWidget *w = aperta.finestra;
    QVERIFY(l);
    QCOMPARE(aperta.attiva, aperta.aperta);
    const QList<int> righe = righe_dati(l);
    QCOMPARE(righe.size(), 2);
    const int a = righe[0], b = righe[1];

    const QString prima = stato(w, amb->messaggi);
    QVERIFY(clicca_riga(l, a));
    const QString scelta_a = stato(w, amb->messaggi);
    QVERIFY2(scelta_a != prima, qPrintable(QStringLiteral("un clic non ha scelto niente:\n") + prima));

    // Another row chosen, then the first one made current again from code, as a refill or the
    // focus would: that alone chooses nothing.
    if (auto *lw = qobject_cast<QListWidget *>(l))
        seleziona_riga(lw, b);
    else
        seleziona_riga(qobject_cast<QListView *>(l), b);
    const QString scelta_b = stato(w, amb->messaggi);
    QVERIFY2(scelta_b != scelta_a, qPrintable(QStringLiteral("due righe, una scelta:\n") + scelta_a));
    l->setCurrentIndex(l->model()->index(a, 0));
    QCOMPARE(stato(w, amb->messaggi), scelta_b);

    // The click on the current row chooses it again.
    QVERIFY(clicca_riga(l, a));
    QCOMPARE(stato(w, amb->messaggi), scelta_a);
}

void TestMano::entrare_nella_lista()
{
    const ListaAperta aperta = lista_pronta();
    QAbstractItemView *l = aperta.lista;
    QWidget *w = aperta.finestra;
    QVERIFY(l);
    QCOMPARE(aperta.attiva, aperta.aperta);
    QVERIFY(!righe_dati(l).isEmpty());

    for (const bool indietro : {false, true}) {
        QWidget *vicino = vicino_di_tab(l, indietro);
        QVERIFY(vicino);
        vicino->setFocus(Qt::OtherFocusReason);
        const QString fuori = stato(w, amb->messaggi);
        QVERIFY(entra_con_tab(l, indietro));
        QCOMPARE(stato(w, amb->messaggi), fuori);
    }
}

// ---- the editors' type combo ----------------------------------------------------------------

void TestMano::tipologia_lasciata_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("nuovo"); // the button that empties the editor
    QTest::newRow("Fatture_uscita") << "Fatture_uscita"
                                    << "Command1";
    QTest::newRow("fattura_professionista") << "fattura_professionista"
                                            << "Command1";
    QTest::newRow("Fatture_Entrata") << "Fatture_Entrata"
                                     << "Command11";
}

void TestMano::tipologia_lasciata()
{
    QFETCH(QString, finestra);
    QFETCH(QString, nuovo);
    const Mondo m = popola(*amb);
    auto *e = apri<EditoreDocumento>(finestra);
    QVERIFY(e);
    e->id_numero_passato = finestra == QLatin1String("Fatture_Entrata")          ? m.entrata
                           : finestra == QLatin1String("fattura_professionista") ? m.professionale
                                                                                 : m.uscita;
    e->aggiorna_fattura();
    QVERIFY(!e->id_fattura_corrente.isEmpty());
    auto *tipo = controllo<QComboBox>(e, "Combo5");
    // The type shows as its entry reads, not as the stored document spells it.
    QCOMPARE(tipo->currentIndex(), indice_combo(tipo, e->tipologia_fattura));
    QVERIFY(tipo->currentIndex() >= 0);
    amb->messaggi.svuota();

    // The focus in the type, then a click into another box, then "Azzera tutto / Nuovo".
    QVERIFY(entra_con_tab(tipo));
    auto *altra = controllo<QLineEdit>(e, "Text17");
    QTest::mouseClick(altra, Qt::LeftButton, Qt::NoModifier, altra->rect().center());
    QVERIFY(altra->hasFocus());
    QCOMPARE(amb->messaggi.testi(), QStringList{});
    auto *azzera = controllo<QPushButton>(e, qPrintable(nuovo));
    QTest::mouseClick(azzera, Qt::LeftButton);
    QCOMPARE(amb->messaggi.testi(), QStringList{});
    QVERIFY(e->id_fattura_corrente.isEmpty());
    QCOMPARE(e->tipologia_fattura, 0);
    QCOMPARE(tipo->currentIndex(), -1);
}

// ---- boxes the program fills -----------------------------------------------------------------

void TestMano::testo_proposto_sostituito_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("casella");  // a box the article pick fills
    QTest::addColumn<QString>("proposto"); // with this
    QTest::addColumn<bool>("clic");        // entered by a click, else by the picker's hand-over
    QTest::newRow("Fatture_uscita") << "Fatture_uscita" << 1 << "Text5"
                                    << "1" << true;
    QTest::newRow("fattura_professionista") << "fattura_professionista" << 6 << "Text5"
                                            << "1" << true;
    // The incoming pick leaves the quantity to the user and proposes the article's rate.
    QTest::newRow("Fatture_Entrata") << "Fatture_Entrata" << 7 << "Text7"
                                     << "22" << true;
    QTest::newRow("Fatture_uscita dal selettore") << "Fatture_uscita" << 1 << "Text5"
                                                  << "1" << false;
}

void TestMano::testo_proposto_sostituito()
{
    QFETCH(QString, finestra);
    QFETCH(int, tipo);
    QFETCH(QString, casella);
    QFETCH(QString, proposto);
    QFETCH(bool, clic);
    popola(*amb);
    auto *e = apri<EditoreDocumento>(finestra);
    QVERIFY(e);
    QVERIFY(seleziona_combo(controllo<QComboBox>(e, "Combo5"), tipo));
    auto *box = controllo<QLineEdit>(e, qPrintable(casella));
    QVERIFY(entra_con_tab(e->casella_codice_articolo()));
    if (clic) {
        QListView *articoli = e->lista_articoli();
        QVERIFY(clicca_riga(articoli, righe_dati(articoli).value(0, -1)));
        QCOMPARE(box->text(), proposto);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    } else {
        // The picker hands its article over and leaves the focus in the quantity box.
        auto *picker = apri_finestra(QStringLiteral("zoom_articoli"));
        QVERIFY(picker);
        QVERIFY(clicca_riga(controllo<QListView>(picker, "List4"), 0, true));
        QVERIFY(QTest::qWaitForWindowActive(e));
        QCOMPARE(box->text(), proposto);
    }
    QVERIFY(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("5"));
    QCOMPARE(box->text(), QStringLiteral("5"));
    // What the user typed stays as typed when the box is entered again.
    QTest::mouseClick(e->casella_codice_articolo(), Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() - 4, box->height() / 2));
    QTest::keyClicks(box, QStringLiteral("0"));
    QCOMPARE(box->text(), QStringLiteral("50"));
}

void TestMano::pannello_fermo()
{
    QFETCH(QString, finestra);
    popola(*amb);
    auto *e = apri<EditoreDocumento>(finestra);
    QVERIFY(e);
    e->resize(1366, 700);
    QVERIFY(QTest::qWaitForWindowExposed(e));
    QTest::qWait(50);
    const auto posti = [e] {
        QList<QRect> r;
        for (const char *nome : {"Combo5", "List1", "List4", "Text5", "Text14"})
            if (auto *c = controllo<QWidget>(e, nome))
                r << QRect(c->mapTo(e, QPoint(0, 0)), c->size());
        return r;
    };
    const QList<QRect> prima = posti();
    QListView *parti = e->lista_clienti();
    const int riga = righe_dati(parti).value(0, -1);
    QVERIFY(riga >= 0);
    QVERIFY(clicca_riga(parti, riga));
    QVERIFY(e->id_cliente_corrente > 0);
    QTest::qWait(50);
    QCOMPARE(posti(), prima);
}

// ---- how boxes and lists read ----------------------------------------------------------------

void TestMano::caselle_leggibili()
{
    // Boxes that the program fills and the user only reads are not greyed out.
    for (const char *nome : {"Statistiche1", "Agenti", "Clienti", "Azienda", "articoli", "Fatture_uscita"}) {
        QWidget *w = apri_finestra(QString::fromLatin1(nome));
        QVERIFY(w);
        for (const QLineEdit *e : w->findChildren<QLineEdit *>())
            QVERIFY2(e->isEnabled(), qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(nome), e->objectName())));
    }
}

void TestMano::carattere_fisso_a_larghezza_fissa()
{
    const QFontInfo f(carattere_fisso());
    QVERIFY2(f.fixedPitch(), qPrintable(f.family()));
    QCOMPARE(f.family(), QStringLiteral("DejaVu Sans Mono"));
    // The rows of every list a user clicks are fixed-width columns.
    for (const ListaCliccabile &l : LISTE) {
        QWidget *w = apri_finestra(QString::fromLatin1(l.finestra));
        QVERIFY(w);
        QVERIFY2(QFontInfo(lista_di(w, l.lista)->font()).fixedPitch(), l.finestra);
    }
}

// The lines of pixels that hold ink: any colour but the background, read at the top left corner.
int righe_di_inchiostro(const QImage &immagine)
{
    const QRgb fondo = immagine.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < immagine.height(); ++y)
        for (int x = 0; x < immagine.width(); ++x)
            if (immagine.pixel(x, y) != fondo) {
                ++n;
                break;
            }
    return n;
}

void TestMano::righe_intere_data()
{
    QTest::addColumn<QString>("finestra");
    for (const char *f : {"statistiche_vendite", "Statistiche_ordinato", "classifica", "statistiche_mensili"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestMano::righe_intere()
{
    QFETCH(QString, finestra);
    // Capitals with marks above and letters with tails below, in a row of each list.
    const QString testo = QStringLiteral("WÜRTH È À Ç gjpqy");
    QWidget *w = apri_finestra(finestra);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    attendi_calcoli();
    const QList<QListWidget *> liste = w->findChildren<QListWidget *>();
    QVERIFY(!liste.isEmpty());
    for (QListWidget *l : liste) {
        riempi_lista(l, {testo, testo}, {1, 2});
        // The same text drawn in the list's font with room all around it.
        const QFontMetrics fm(l->font());
        QImage libero(fm.horizontalAdvance(testo) + 8, 3 * fm.height(), QImage::Format_RGB32);
        libero.fill(Qt::white);
        {
            QPainter p(&libero);
            p.setFont(l->font());
            p.setPen(Qt::black);
            p.drawText(QPoint(4, fm.height() + fm.ascent()), testo);
        }
        const QImage riga = l->viewport()->grab(l->visualItemRect(l->item(1))).toImage();
        QCOMPARE(riga.height(), l->visualItemRect(l->item(0)).height());
        QVERIFY2(righe_di_inchiostro(riga) == righe_di_inchiostro(libero),
                 qPrintable(QStringLiteral("%1: %2 righe di pixel su %3")
                                .arg(l->objectName())
                                .arg(righe_di_inchiostro(riga))
                                .arg(righe_di_inchiostro(libero))));
    }
}

// A list of rows of one size is as wide as its longest row, whatever row comes last (a short
// total line): every row can be read whole, scrolling sideways. Rows added later count too.
void TestMano::righe_larghe()
{
    QWidget finestra;
    QListWidget *l = nuova_lista(&finestra, QStringLiteral("prova"));
    l->resize(200, 200);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    const QString lunga = QStringLiteral("ARTICOLO %1 -> Giacenza -127 Deposito centrale").arg(QString(40, u'X'));
    const QFontMetrics fm(l->font());
    const auto larghezza_righe = [&] {
        QCoreApplication::processEvents();
        return l->visualItemRect(l->item(0)).width();
    };
    riempi_lista(l, {lunga, lunga, QStringLiteral("Valore totale")}, {1, 2, 3});
    QVERIFY2(larghezza_righe() >= fm.horizontalAdvance(lunga),
             qPrintable(QStringLiteral("%1 < %2").arg(larghezza_righe()).arg(fm.horizontalAdvance(lunga))));
    QVERIFY(l->horizontalScrollBar()->maximum() > 0);
    const QString piu_lunga = lunga + QStringLiteral(" ULTERIORE");
    aggiungi_righe(l, {piu_lunga, QStringLiteral("Totale")}, {4, 5});
    QVERIFY(larghezza_righe() >= fm.horizontalAdvance(piu_lunga));
    // Emptied and filled with short rows, it is as narrow as they are again.
    riempi_lista(l, {QStringLiteral("A"), QStringLiteral("B")}, {1, 2});
    QVERIFY(larghezza_righe() < fm.horizontalAdvance(lunga));
}

// ---- combos: a click in the open list or a key picks, the wheel never --------------------------

void TestMano::combo_a_mano_data()
{
    QTest::addColumn<int>("tipo"); // TipoCombo
    QTest::addColumn<QString>("gesti");
    QTest::addColumn<QList<int>>("scelte");
    const QList<QPair<TipoCombo, const char *>> tipi{{TipoCombo::sola_scelta, "sola scelta"},
                                                     {TipoCombo::scrivibile, "scrivibile"},
                                                     {TipoCombo::scrivibile_leggera, "scrivibile leggera"}};
    for (const auto &[tipo, nome] : tipi) {
        const auto riga = [&](const char *caso) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(nome), QLatin1String(caso))))
                   << int(tipo);
        };
        // r / R: a notch of the wheel down / up over the closed combo; t: Tab into the combo;
        // g / s: Down / Up; i: Enter; a: the list opened by a click on the arrow; c<n>: a click on
        // entry n of the open list; p / P: a notch down / up over the open list.
        riga("rotella") << "r r R" << QList<int>{};
        riga("rotella dopo una scelta") << "a c3 R r r" << QList<int>{3};
        riga("rotella con il fuoco") << "t g r R" << QList<int>{0};
        riga("frecce") << "t g g s" << QList<int>{0, 1, 0};
        riga("clic nella lista") << "a c2 a c5" << QList<int>{2, 5};
        riga("rotella nella lista aperta") << "a p p P p c15" << QList<int>{15};
        riga("frecce nella lista aperta") << "t g a g g i" << QList<int>{0, 2};
    }
}

void TestMano::combo_a_mano()
{
    QFETCH(int, tipo);
    QFETCH(QString, gesti);
    QFETCH(QList<int>, scelte);
    // The combo in the middle of a form taller than its window, as the editors' are.
    QWidget finestra;
    auto *area = new QScrollArea(&finestra);
    auto *modulo = new QWidget;
    modulo->setFixedSize(300, 2000);
    auto *prima = new QLineEdit(modulo);
    prima->move(10, 950);
    QComboBox *combo = nuova_combo(modulo, QStringLiteral("Combo1"), static_cast<TipoCombo>(tipo));
    combo->move(10, 1000);
    area->setWidget(modulo);
    auto *v = new QVBoxLayout(&finestra);
    v->addWidget(area);
    finestra.resize(340, 300);
    QList<dati::Voce> voci;
    // More entries than any screen shows at once: the open list scrolls.
    for (int i = 0; i < 100; ++i)
        voci << dati::Voce{QStringLiteral("VOCE %1").arg(i), i + 1};
    app::riempi_combo(combo, voci);
    QList<int> fatte;
    connect(combo, &QComboBox::activated, &finestra, [&](int i) { fatte << i; });
    finestra.show();
    QVERIFY(QTest::qWaitForWindowActive(&finestra));
    QScrollBar *barra = area->verticalScrollBar();
    prima->setFocus(Qt::OtherFocusReason);

    for (const QString &g : gesti.split(QLatin1Char(' '))) {
        const char gesto = g.at(0).toLatin1();
        switch (gesto) {
        case 'r':
        case 'R': {
            // The wheel scrolls the form and leaves the entry and the focus where they were.
            barra->setValue(combo->y() - area->viewport()->height() / 2);
            const int posizione = barra->value(), indice = combo->currentIndex();
            QWidget *fuoco = QApplication::focusWidget();
            QVERIFY(gira_rotella(combo, gesto == 'r' ? -1 : 1));
            QCOMPARE(combo->currentIndex(), indice);
            QCOMPARE(QApplication::focusWidget(), fuoco);
            QVERIFY2(gesto == 'r' ? barra->value() > posizione : barra->value() < posizione, qPrintable(g));
            break;
        }
        case 'p':
        case 'P': {
            // The wheel scrolls the open list and picks nothing.
            QScrollBar *lista = combo->view()->verticalScrollBar();
            const int posizione = lista->value();
            QVERIFY(gira_rotella(combo->view()->viewport(), gesto == 'p' ? -1 : 1));
            QVERIFY(combo->view()->isVisible());
            QVERIFY2(gesto == 'p' ? lista->value() > posizione : lista->value() < posizione, qPrintable(g));
            break;
        }
        case 't':
            QVERIFY(entra_con_tab(combo));
            break;
        case 'g':
            QTest::keyClick(combo->view()->isVisible() ? static_cast<QWidget *>(combo->view()) : combo, Qt::Key_Down);
            break;
        case 's':
            QTest::keyClick(combo, Qt::Key_Up);
            break;
        case 'i':
            QTest::keyClick(combo->view(), Qt::Key_Return);
            break;
        case 'a':
            QVERIFY(apri_tendina(combo));
            break;
        case 'c':
            QVERIFY(scegli_voce(combo, g.mid(1).toInt()));
            QVERIFY(!combo->view()->isVisible());
            break;
        }
    }
    QCOMPARE(fatte, scelte);
    QCOMPARE(combo->currentIndex(), scelte.isEmpty() ? -1 : scelte.last());
}

// The windows where a person fills a document or a payment, on a new archive ("vuoto"), on the
// rows of popola ("pieno") and, in the editors, with one of its documents open ("documento").
void TestMano::rotella_sulle_combo_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("dati");
    for (const char *f :
         {"Fatture_uscita", "Fatture_Entrata", "Pagamenti_entrata", "Pagamenti_uscita", "Pagamenti_agenti"})
        for (const char *d : {"vuoto", "pieno", "documento"})
            if (QLatin1String(f).startsWith(QLatin1String("Fatture_")) || qstrcmp(d, "documento") != 0)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(f), QLatin1String(d))))
                    << QString::fromLatin1(f) << QString::fromLatin1(d);
}

void TestMano::rotella_sulle_combo()
{
    QFETCH(QString, finestra);
    QFETCH(QString, dati);
    Mondo m;
    if (dati != QLatin1String("vuoto"))
        m = popola(*amb);
    QWidget *w = apri_finestra(finestra);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    if (dati == QLatin1String("documento")) {
        auto *e = qobject_cast<EditoreDocumento *>(w);
        e->id_numero_passato = finestra == QLatin1String("Fatture_Entrata") ? m.entrata : m.uscita;
        e->aggiorna_fattura();
        QVERIFY(!e->id_fattura_corrente.isEmpty());
    }
    amb->messaggi.svuota();
    QWidget *fuoco = QApplication::focusWidget();
    const QString prima = scelte(w, amb->messaggi);
    int girate = 0;
    for (QComboBox *c : w->findChildren<QComboBox *>()) {
        if (!c->isVisible())
            continue;
        for (const int scatti : {-1, 1, 1, -1}) {
            QVERIFY2(gira_rotella(c, scatti), qPrintable(c->objectName()));
            QCOMPARE(amb->messaggi.testi(), QStringList{});
            const QString dopo = scelte(w, amb->messaggi);
            QVERIFY2(dopo == prima,
                     qPrintable(QStringLiteral("%1, %2 scatti:\n%3").arg(c->objectName()).arg(scatti).arg(dopo)));
            QCOMPARE(QApplication::focusWidget(), fuoco);
        }
        ++girate;
    }
    QVERIFY(girate > 0);
}

// A pick by the keyboard (Tab into the combo, Down) or by a click in the open list still acts.
void TestMano::scelta_nelle_combo_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<bool>("clic");
    const QList<QPair<const char *, const char *>> combo{
        {"Fatture_uscita", "Combo5"}, {"Fatture_Entrata", "Combo5"}, {"Fatture_uscita", "Combo7"}};
    for (const auto &[f, c] : combo)
        for (const bool clic : {false, true})
            QTest::newRow(
                qPrintable(QStringLiteral("%1.%2 %3")
                               .arg(QLatin1String(f), QLatin1String(c), QLatin1String(clic ? "clic" : "tastiera"))))
                << QString::fromLatin1(f) << QString::fromLatin1(c) << clic;
}

void TestMano::scelta_nelle_combo()
{
    QFETCH(QString, finestra);
    QFETCH(QString, combo);
    QFETCH(bool, clic);
    popola(*amb);
    QWidget *w = apri_finestra(finestra);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto *c = controllo<QComboBox>(w, qPrintable(combo));
    QVERIFY(c && c->count() > 1);
    const QString prima = scelte(w, amb->messaggi);
    const int voce = c->currentIndex() + 1;
    if (clic) {
        QVERIFY(apri_tendina(c));
        QVERIFY(scegli_voce(c, voce));
    } else {
        QVERIFY(entra_con_tab(c));
        QTest::keyClick(c, Qt::Key_Down);
    }
    QCOMPARE(c->currentIndex(), voce);
    QVERIFY(scelte(w, amb->messaggi) != prima);
    QCOMPARE(amb->messaggi.testi(), QStringList{});
    auto *e = qobject_cast<EditoreDocumento *>(w);
    if (combo == QLatin1String("Combo5"))
        QCOMPARE(e->tipologia_fattura, c->itemData(voce).toInt());
    else
        QCOMPARE(e->id_agente_corrente, c->itemData(voce).toLongLong());
}

// ---- message boxes ------------------------------------------------------------------------------

void TestMano::box_rende_il_fuoco_data()
{
    QTest::addColumn<QString>("colonna");
    QTest::addColumn<QString>("rifiutato");
    QTest::addColumn<QString>("messaggio");
    QTest::addColumn<bool>("invio");
    const QString segno = QStringLiteral("Errore: nella colonna segno va 1 oppure -1.");
    const QString ordine = QStringLiteral("Errore: nella colonna ordine va un numero.");
    QTest::newRow("segno, Invio") << "segno"
                                  << "5" << segno << true;
    QTest::newRow("segno, clic") << "segno"
                                 << "5" << segno << false;
    QTest::newRow("ordine, Invio") << "ordine"
                                   << "x" << ordine << true;
    QTest::newRow("ordine, clic") << "ordine"
                                  << "x" << ordine << false;
}

// A refused cell of the types grid, with another window open behind it: once the box is closed the
// grid is the window in front, with the focus on the refused cell, and what is typed next goes
// there, not into the other window.
void TestMano::box_rende_il_fuoco()
{
    QFETCH(QString, colonna);
    QFETCH(QString, rifiutato);
    QFETCH(QString, messaggio);
    QFETCH(bool, invio);
    std::unique_ptr<principale> p(finestra_principale());
    QVERIFY(p);
    QWidget *azienda = apri_finestra(QStringLiteral("Azienda"));
    QWidget *tipologie = apri_finestra(QStringLiteral("tipologie_documenti"));
    QVERIFY(azienda && tipologie);
    auto *ragione_sociale = controllo<QLineEdit>(azienda, "Text2");
    auto *griglia = controllo<QTableView>(tipologie, "DataGrid1");
    QVERIFY(ragione_sociale && griglia);
    const QString scritto = ragione_sociale->text();
    int c = 0;
    while (c < griglia->model()->columnCount() && griglia->model()->headerData(c, Qt::Horizontal).toString() != colonna)
        ++c;
    const QModelIndex cella = griglia->model()->index(0, c);
    QVERIFY(cella.isValid());
    griglia->setFocus();
    griglia->setCurrentIndex(cella);

    ManoSuiBox mano(invio);
    QTest::keyClicks(griglia, rifiutato);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The grid takes a cell's value once the key's own handling is over.
    QTRY_COMPARE(mano.testi, QStringList{messaggio});
    QCOMPARE(mano.non_chiusi, QStringList{});
    QTRY_COMPARE(QApplication::focusWidget(), griglia);
    QCOMPARE(p->area()->activeSubWindow()->widget(), tipologie);
    QCOMPARE(griglia->currentIndex(), cella);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(cella.data(Qt::EditRole).toInt(), 1);
    QCOMPARE(ragione_sociale->text(), scritto);
    QCOMPARE(mano.testi, QStringList{messaggio});
}

// The box that says the electronic invoice's file was made closes on Return, as every box does.
void TestMano::box_chiuso_con_invio()
{
    prova::azienda();
    prova::Documento d;
    d.colonne = prova::colonne_fattura_pa();
    prova::documento(d);
    QVERIFY(QDir(amb->cartella()).mkdir(QStringLiteral("fatture_pa")));
    std::unique_ptr<principale> p(finestra_principale());
    QVERIFY(p);
    QWidget *w = apri_finestra(QStringLiteral("Zoom_fatture_uscita"));
    QVERIFY(w);
    QVERIFY(clicca_riga(controllo<QAbstractItemView>(w, "List1"), 0));
    ManoSuiBox mano(true);
    QVERIFY(premi(w, "Command4"));
    QCOMPARE(mano.testi.size(), 1);
    QVERIFY2(mano.testi[0].endsWith(QStringLiteral(".xml creato.")), qPrintable(mano.testi[0]));
    QCOMPARE(mano.non_chiusi, QStringList{});
}

QTEST_MAIN(TestMano)
#include "test_mano.moc"
