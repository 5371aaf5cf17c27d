// Every list's order is total: rows that tie on every key a list orders by come in the order of
// their own record id (the way the list's last key runs), the same at every reading and across
// the pages a long list is read in.
#include "app/periodo.h"
#include "articles/articoli.h"
#include "articles/zoom_articoli.h"
#include "documents/Selezione_Bolla.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/incoming/zoom_fatture_entrata.h"
#include "documents/modello_documenti.h"
#include "ledger/elenchi_ledger.h"
#include "payments/Agenti.h"
#include "payments/modello_partite.h"
#include "payments/partite.h"
#include "registries/Clienti.h"
#include "tests/support/ambiente_test.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Rows enough that a model-backed list reads them in more than one page, all tied.
constexpr int MOLTE = documenti::ModelloRighe::PAGINA + 44;
// Rows of a list filled at once.
constexpr int POCHE = 5;

enum class Senso { crescente, decrescente };

// The ids in the list's order.
QList<qint64> in_ordine(QList<qint64> id, Senso senso)
{
    std::sort(id.begin(), id.end());
    if (senso == Senso::decrescente)
        std::reverse(id.begin(), id.end());
    return id;
}

// Every row of a model-backed list, read page by page as a view scrolls.
QList<qint64> righe(documenti::ModelloRighe *m)
{
    while (m->canFetchMore({}))
        m->fetchMore({});
    QList<qint64> id;
    for (int r = 0; r < m->rowCount(); ++r)
        id << m->id(r);
    return id;
}

QList<qint64> righe(const QListWidget *l)
{
    QList<qint64> id;
    for (int r = 0; r < l->count(); ++r)
        if (const qint64 v = l->item(r)->data(Qt::UserRole).toLongLong(); v > 0)
            id << v;
    return id;
}

QList<qint64> righe(const RigheLista &l)
{
    QList<qint64> id;
    for (qint64 v : l.id)
        if (v > 0)
            id << v;
    return id;
}

QList<qint64> righe(payments::ModelloPartite &m)
{
    while (m.canFetchMore({}))
        m.fetchMore({});
    QList<qint64> id;
    for (int r = 0; r < m.rowCount(); ++r)
        if (const qint64 v = m.id_riga(r); v > 0)
            id << v;
    return id;
}

// Sets a filter box and waits for the list it reloads once typing pauses.
void digita(QWidget *w, const char *casella, const QString &testo, documenti::ModelloRighe *m)
{
    QSignalSpy ricaricata(m, &QAbstractItemModel::modelReset);
    w->findChild<QLineEdit *>(QString::fromLatin1(casella))->setText(testo);
    if (ricaricata.isEmpty())
        QVERIFY(ricaricata.wait(2000));
}

// A list of the table: fills its tied rows (the ids in the list's order), then reads the list.
struct Caso
{
    const char *nome;
    std::function<QList<qint64>()> prepara;
    std::function<QList<qint64>()> leggi;
};

class TestOrdini : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTest> amb;
    qint64 cliente = 0;

    // `n` documents of one type, day, number and name, each with its own key; their ids.
    QList<qint64> nuovi_documenti(const QString &tabella, int n, int tipo, const QVariant &agente = {},
                                  const QString &data = QStringLiteral("2015-03-05"))
    {
        QSqlDatabase::database().transaction();
        QList<qint64> id;
        for (int k = 0; k < n; ++k)
            id << amb->sql(QStringLiteral("insert into %1 (id_fattura, numero, data, tipologia_fattura,"
                                          " descrizione_tipologia, ragione_sociale_dest, cliente, totale_imponibile,"
                                          " totale_fattura, scadenza_fattura%2) values (?, 7, ?, ?, 'FATTURA',"
                                          " 'ROSSI SPA', ?, 1000000, 1220000, '2015-04-30'%3)")
                               .arg(tabella,
                                    tabella == QLatin1String("fatture_uscita")
                                        ? QStringLiteral(", numerazione_fattura, agente")
                                        : QString(),
                                    tabella == QLatin1String("fatture_uscita") ? QStringLiteral(", 1, ?") : QString()),
                           tabella == QLatin1String("fatture_uscita")
                               ? QVariantList{QStringLiteral("K%1").arg(k), data, tipo, cliente, agente}
                               : QVariantList{QStringLiteral("K%1").arg(k), data, tipo, cliente});
        QSqlDatabase::database().commit();
        return id;
    }

    // `n` parties of one kind and name.
    QList<qint64> nuove_parti(int n, int tipo_cf)
    {
        QList<qint64> id;
        for (int k = 0; k < n; ++k)
            id << amb->sql(QStringLiteral("insert into clienti (tipo_cf, ragione_sociale, indirizzo, citta)"
                                          " values (?, 'ZETA SRL', 'VIA ROMA 1', 3986)"),
                           {tipo_cf});
        return id;
    }

    // `n` articles of one category, brand and model, with no code.
    QList<qint64> nuovi_articoli(int n)
    {
        const qint64 categoria = amb->sql(QStringLiteral("insert into tipologie (nome) values ('VARIE')"));
        QSqlDatabase::database().transaction();
        QList<qint64> id;
        for (int k = 0; k < n; ++k)
            id << amb->sql(QStringLiteral("insert into articoli (tipologia, marca, modello, stato, prezzo_vendita)"
                                          " values (?, 'ACME', 'VITE', 1, 1)"),
                           {categoria});
        QSqlDatabase::database().commit();
        return id;
    }

    QList<Caso> casi();

private slots:
    void init();
    void cleanup();

    void ordine_totale_data();
    void ordine_totale();
};

void TestOrdini::init()
{
    amb = std::make_unique<AmbienteTest>();
    QVERIFY(amb->pronto());
    cliente = amb->sql(QStringLiteral("insert into clienti (tipo_cf, ragione_sociale, indirizzo, citta)"
                                      " values (1, 'ROSSI SPA', 'VIA ROMA 1', 3986)"));
}

void TestOrdini::cleanup()
{
    amb.reset();
}

QList<Caso> TestOrdini::casi()
{
    const auto uscita = [this](int n) { return nuovi_documenti(QStringLiteral("fatture_uscita"), n, 1); };
    const auto entrata = [this](int n) { return nuovi_documenti(QStringLiteral("fatture_entrata"), n, 7); };
    const auto partite = [](payments::Verso v, payments::OrdinePartite o) {
        payments::ModelloPartite m({}, [](const dati::Riga &) { return QString(); });
        payments::FiltroPartite f;
        f.ordine = o;
        m.carica(payments::query_partite(v, payments::StatoPartita::aperta, f));
        return righe(m);
    };
    return {
        // "Documenti in Uscita": opening, and the name filter.
        {"Documenti in Uscita, apertura", [=, this] { return in_ordine(uscita(MOLTE), Senso::decrescente); },
         [] {
             Zoom_fatture_uscita w;
             return righe(w.modello());
         }},
        {"Documenti in Uscita, per nome", [=, this] { return in_ordine(uscita(MOLTE), Senso::decrescente); },
         [] {
             Zoom_fatture_uscita w;
             w.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(QStringLiteral("rossi"));
             w.filtra_lista();
             return righe(w.modello());
         }},
        // "Documenti in Entrata": opening, the name filter, the number box emptied.
        {"Documenti in Entrata, apertura", [=, this] { return in_ordine(entrata(MOLTE), Senso::decrescente); },
         [] {
             documenti::zoom_fatture_entrata w;
             return righe(w.modello());
         }},
        {"Documenti in Entrata, per nome", [=, this] { return in_ordine(entrata(MOLTE), Senso::decrescente); },
         [] {
             documenti::zoom_fatture_entrata w;
             w.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(QStringLiteral("rossi"));
             return righe(w.modello());
         }},
        {"Documenti in Entrata, numero svuotato", [=, this] { return in_ordine(entrata(MOLTE), Senso::decrescente); },
         [] {
             documenti::zoom_fatture_entrata w;
             auto *numero = w.findChild<QLineEdit *>(QStringLiteral("Text20"));
             numero->setText(QStringLiteral("7"));
             numero->clear();
             return righe(w.modello());
         }},
        // The related-documents picker: opening, the number box emptied, a name, a number.
        {"Documenti correlati, apertura", [=, this] { return in_ordine(uscita(MOLTE), Senso::decrescente); },
         [] {
             documenti::Selezione_Bolla w;
             return righe(w.modello());
         }},
        {"Documenti correlati, numero svuotato", [=, this] { return in_ordine(uscita(MOLTE), Senso::decrescente); },
         [] {
             documenti::Selezione_Bolla w;
             digita(&w, "Text20", QStringLiteral("7"), w.modello());
             digita(&w, "Text20", QString(), w.modello());
             return righe(w.modello());
         }},
        {"Documenti correlati, per nome", [=, this] { return in_ordine(uscita(MOLTE), Senso::crescente); },
         [] {
             documenti::Selezione_Bolla w;
             digita(&w, "Text22", QStringLiteral("ross"), w.modello());
             return righe(w.modello());
         }},
        {"Documenti correlati, per numero", [=, this] { return in_ordine(uscita(MOLTE), Senso::crescente); },
         [] {
             documenti::Selezione_Bolla w;
             digita(&w, "Text20", QStringLiteral("7"), w.modello());
             return righe(w.modello());
         }},
        // The article picker and the article register.
        {"Scelta articolo, apertura", [=, this] { return in_ordine(nuovi_articoli(MOLTE), Senso::crescente); },
         [] {
             zoom_articoli w;
             return righe(w.modello());
         }},
        {"Articoli, apertura", [=, this] { return in_ordine(nuovi_articoli(POCHE), Senso::crescente); },
         [] {
             ::articoli w;
             return righe(w.findChild<QListWidget *>(QStringLiteral("List1")));
         }},
        // The party register, the statistics' party combo, the ledger's accounts.
        {"Clienti, apertura", [=, this] { return in_ordine(nuove_parti(POCHE, 1), Senso::crescente); },
         [] {
             ::Clienti w;
             return righe(w.findChild<QListWidget *>(QStringLiteral("List3")));
         }},
        {"Parti delle statistiche", [=, this] { return in_ordine(nuove_parti(POCHE, 2), Senso::crescente); },
         [] { return righe(righe_combo_parti(QStringLiteral("clienti.tipo_cf = ?"), {2})); }},
        {"Conti del mastro", [=, this] { return in_ordine(nuove_parti(POCHE, 2), Senso::crescente); },
         [] { return righe(ledger::righe_conti(QStringLiteral("clienti.tipo_cf = 2"))); }},
        // The settlement lists in their three orders, read batch by batch.
        {"Pagamenti da riscuotere, per data", [=, this] { return in_ordine(uscita(MOLTE), Senso::decrescente); },
         [=, this] { return partite(payments::Verso::uscita, payments::OrdinePartite::data_decrescente); }},
        {"Pagamenti da effettuare, per scadenza", [=, this] { return in_ordine(entrata(MOLTE), Senso::crescente); },
         [=, this] { return partite(payments::Verso::entrata, payments::OrdinePartite::scadenza); }},
        {"Pagamenti da effettuare, per scadenza e nome",
         [=, this] { return in_ordine(entrata(MOLTE), Senso::crescente); },
         [=, this] {
             return partite(payments::Verso::entrata, payments::OrdinePartite::scadenza_ragione_decrescente);
         }},
        // An agent's documents.
        {"Documenti di un agente",
         [this] {
             const qint64 agente = amb->sql(
                 QStringLiteral("insert into agenti (codice_agente, percentuale_provvigione) values ('AG', 5)"));
             return in_ordine(nuovi_documenti(QStringLiteral("fatture_uscita"), POCHE, 1, agente), Senso::decrescente);
         },
         [this] {
             payments::Agenti w;
             w.carica_fatture(amb->valore(QStringLiteral("select max(id_agente) from agenti")).toLongLong());
             return righe(w.findChild<QListWidget *>(QStringLiteral("List2")));
         }},
    };
}

void TestOrdini::ordine_totale_data()
{
    QTest::addColumn<int>("caso");
    const QList<Caso> tutti = casi();
    for (int k = 0; k < tutti.size(); ++k)
        QTest::newRow(tutti.at(k).nome) << k;
}

void TestOrdini::ordine_totale()
{
    QFETCH(int, caso);
    const Caso c = casi().at(caso);
    const QList<qint64> attesi = c.prepara();
    // Read twice, each time from a list opened anew; other rows the list holds stand apart.
    for (int lettura = 0; lettura < 2; ++lettura) {
        QList<qint64> lette = c.leggi();
        lette.removeIf([&](qint64 id) { return !attesi.contains(id); });
        QCOMPARE(lette, attesi);
    }
}

} // namespace

QTEST_MAIN(TestOrdini)
#include "test_ordini.moc"
