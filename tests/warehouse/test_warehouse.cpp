// Stock per deposit, movements of one article and movements over a period: the rebuilds of the
// per-session work tables, the windows that show them and their prints.
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "app/righe.h"
#include "articles/giacenza_articolo.h"
#include "db/aggiornamento.h"
#include "db/lavoro.h"
#include "registries/tipologie_documenti.h"
#include "reports/report.h"
#include "tests/support/altra_copia.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/mano.h"
#include "tests/support/righe_lente.h"
#include "tests/warehouse/fixture_warehouse.h"
#include "tests/warehouse/scritture_casuali.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/giacenze_tenute.h"
#include "warehouse/magazzino.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/movimenti_totali_articoli.h"
#include "warehouse/righe_magazzino.h"
#include "warehouse/righe_movimenti.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>

using namespace warehouse;
using Riga = FixtureMagazzino::Riga;
Q_DECLARE_METATYPE(QList<Riga>)

namespace {

const QString SESSIONE = QStringLiteral("05032015102030");

QStringList righe_lista(const QListWidget *l)
{
    QStringList r;
    for (int i = 0; i < l->count(); ++i)
        r << l->item(i)->text();
    return r;
}

QStringList righe_modello(const ModelloMovimenti *m)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->testo_riga(i);
    return r;
}

QString campo(const QString &testo, int larghezza)
{
    return testo.leftJustified(larghezza, QLatin1Char(' '), true);
}

// A stock view row: category, brand, model, deposit, stock, purchase price.
QString riga_vista(const QString &cat, const QString &marca, const QString &mod, qint64 dep, const QString &giac,
                   const QString &prezzo)
{
    return campo(cat, 30) + ' ' + campo(marca, 30) + ' ' + campo(mod, 30) + ' ' + QString::number(dep) + "   ->  " +
           campo(giac, 10) + ' ' + prezzo;
}

// A movement line: deposit, label, number, party, date, reference, in, out, price.
QString riga_mov(const QString &mag, const QString &nome, const QString &num, const QString &rag, const QString &data,
                 const QString &rif, const QString &dare, const QString &avere, const QString &pu)
{
    return campo(mag, 4) + campo(nome, 30) + ' ' + campo(num, 10) + ' ' + campo(rag, 30) + ' ' + campo(data, 10) + ' ' +
           campo(rif, 15) + ' ' + campo(dare, 10) + campo(avere, 10) + " € " + campo(pu, 10);
}

int righe_sessione(AmbienteTest &amb, const QString &tabella, const QString &sessione)
{
    return amb.valore(QStringLiteral("select count(*) from %1 where id_sessione = ?").arg(tabella), {sessione}).toInt();
}

// The movement rows a window's readings see: those of its last rebuild.
int righe_finestra(AmbienteTest &amb, const QString &finestra)
{
    const app::QuerySql limiti = limiti_movimenti(SESSIONE, finestra);
    return amb
        .valore(QStringLiteral("select count(*) from %1 where id_sessione = ? and finestra = ?")
                        .arg(tabella_movimenti(finestra)) +
                    limiti.sql,
                QVariantList{SESSIONE, finestra} + limiti.valori)
        .toInt();
}

int indice_articolo(const QListWidget *l, qint64 id)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toLongLong() == id)
            return i;
    return -1;
}

// Rows of article, deposit and stock as "article|deposit|stock in millionths", sorted.
QStringList righe_di_giacenza(dati::Istruzione q)
{
    QStringList r;
    while (q.next())
        r << QString("%1|%2|%3")
                 .arg(q.value(0).toLongLong())
                 .arg(q.value(1).toLongLong())
                 .arg(qRound64(q.value(2).toDouble() * 1e6));
    r.sort();
    return r;
}

// The session's stock rows.
QStringList righe_del_magazzino(const QString &sessione)
{
    return righe_di_giacenza(
        esegui("select articolo, magazzino, giacenza from magazzino where id_sessione = ?", {sessione}));
}

// The same rows summed afresh from the stored lines with the stock view's own two halves.
QStringList righe_dalle_righe_fatturate()
{
    return righe_di_giacenza(esegui(
        "select e.id_articolo, coalesce(f.magazzino_uscita, 0), sum(e.quantita * -1 * t.segno)"
        " from elementi_fatturati e join fatture_uscita f on f.id_fattura = e.id_fattura"
        " join tipologie_documenti t on t.tipo = f.tipologia_fattura join articoli a on a.id_articolo = e.id_articolo"
        " where t.magazzino = 1 and a.mov_magazzino = 1 group by 1, 2"
        " union all select e.id_articolo, coalesce(f.magazzino_entrata, 0), sum(e.quantita * t.segno)"
        " from elementi_fatturati e join fatture_entrata f on f.id_fattura = e.id_fattura"
        " join tipologie_documenti t on t.tipo = f.tipologia_fattura join articoli a on a.id_articolo = e.id_articolo"
        " where t.magazzino = 1 and a.mov_magazzino = 1 group by 1, 2"));
}

// An article's stock on hand over every deposit summed afresh from the stored lines: incoming
// minus outgoing quantities; the fraction cut.
qint64 giacenza_dalle_righe_fatturate(qint64 articolo)
{
    const double totale = valore_singolo("select total(q) from (select -e.quantita"
                                         " as q from elementi_fatturati e"
                                         " join fatture_uscita f on f.id_fattura = e.id_fattura"
                                         " join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                         " join articoli a on a.id_articolo = e.id_articolo"
                                         " where t.magazzino = 1 and a.mov_magazzino = 1 and e.id_articolo = ?"
                                         " union all select e.quantita"
                                         " from elementi_fatturati e"
                                         " join fatture_entrata f on f.id_fattura = e.id_fattura"
                                         " join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                         " join articoli a on a.id_articolo = e.id_articolo"
                                         " where t.magazzino = 1 and a.mov_magazzino = 1 and e.id_articolo = ?)",
                                         {articolo, articolo})
                              .toDouble();
    return static_cast<qint64>(std::trunc(QString::number(totale, 'g', 15).toDouble()));
}

// The kept rows, the stored lines and every header's type and deposit, as one text.
QString istantanea()
{
    return valore_singolo(
               "select (select group_concat(r, ';') from (select articolo || '|' || deposito || '|' || direzione"
               " || '|' || righe || '|' || giacenza || '|' || netto as r from giacenze where righe <> 0"
               " order by articolo, deposito, direzione))"
               " || '#' || (select count(*) || '|' || total(quantita) from elementi_fatturati)"
               " || '#' || (select group_concat(r, ';') from (select id_fattura || '|' || tipologia_fattura || '|'"
               " || coalesce(magazzino_uscita, '-') as r from fatture_uscita order by id_fattura))"
               " || '#' || (select group_concat(r, ';') from (select id_fattura || '|' || tipologia_fattura || '|'"
               " || coalesce(magazzino_entrata, '-') as r from fatture_entrata order by id_fattura))")
        .toString();
}

// The rows a list holds when its window first paints (-1 until then).
class Pittura : public QObject
{
public:
    Pittura(QWidget *finestra, const QListWidget *lista)
        : lista(lista)
    {
        finestra->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && righe < 0)
            righe = lista->count();
        return false;
    }
    int righe = -1;

private:
    const QListWidget *lista;
};

// A small shop: two categories, a deposit, three articles, all bought once.
struct Negozio
{
    qint64 accessori, borse, nord, zaino, sacca, cintura;
};

Negozio negozio(FixtureMagazzino &fx)
{
    Negozio n{};
    n.accessori = fx.tipologia("ACCESSORI");
    n.borse = fx.tipologia("BORSE");
    n.nord = fx.deposito("NORD");
    n.zaino = fx.articolo("Z1", n.borse, "ROSSI", "ZAINO");
    n.sacca = fx.articolo("S1", n.borse, "ROSSI", "SACCA");
    n.cintura = fx.articolo("C1", n.accessori, "VERDI", "CINTURA");
    fx.entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", n.nord, {{n.zaino, 5}, {n.sacca, 2}, {n.cintura, 4}});
    return n;
}

// Years of movements in small: on each of `giorni` days one incoming and two outgoing documents
// of one line of `articolo`.
void molti_movimenti(AmbienteTest &amb, qint64 articolo, int giorni)
{
    const QString giorni_sql = QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n"
                                              " where i < ? - 1) ");
    amb.sql(giorni_sql + "insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                         " aliquota_iva, sconto, stato) select k || i, ?, i % 7 + 1, 2, 22, 0, 0"
                         " from n, (select 'E' as k union all select 'U' union all select 'V')",
            {giorni, articolo});
    amb.sql(giorni_sql + "insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura,"
                         " ragione_sociale_dest, magazzino_entrata) select 'E' || i, i, date('2015-01-01', '+' || i"
                         " || ' days'), ?, 'FORNITORE', 1 from n",
            {giorni, FixtureMagazzino::FATTURA_ACQUISTO});
    amb.sql(giorni_sql + "insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                         " ragione_sociale_dest, magazzino_uscita) select k || i, i, date('2015-01-01', '+' || i"
                         " || ' days'), ?, 'CLIENTE', 1 from n, (select 'U' as k union all select 'V')",
            {giorni, FixtureMagazzino::FATTURA});
}

// The same, each movement row the period window writes made slow, so that writing them all takes
// seconds, as ten years of a busy firm's do.
void movimenti_lenti(AmbienteTest &amb, qint64 articolo, int giorni)
{
    molti_movimenti(amb, articolo, giorni);
    amb.sql(trigger_lento(tabella_movimenti(FINESTRA_TOTALI), QStringLiteral("rowid")));
}

// The bytes of the session's work files, their logs written into them first.
qint64 byte_di_lavoro(const AmbienteTest &amb)
{
    for (const QString &t : dati::tabelle_di_lavoro())
        valore_singolo(QStringLiteral("pragma %1.wal_checkpoint(truncate)").arg(dati::schema_lavoro(t)));
    qint64 n = 0;
    const QDir cartella(dati::cartella_lavoro(amb.file_db(), SESSIONE));
    for (const QFileInfo &f : cartella.entryInfoList(QDir::Files | QDir::Hidden))
        n += f.size();
    return n;
}

// The session's movement rows of the period window in the order they were written: day, number,
// in/out.
QString movimenti_scritti()
{
    return valore_singolo("select group_concat(r, ';') from (select data || ' ' || trim(numero) || ' '"
                          " || trim(dare) || '/' || trim(avere) as r from " +
                              tabella_movimenti(FINESTRA_TOTALI) + " where id_sessione = ? order by rowid)",
                          {SESSIONE})
        .toString();
}

// The same straight from the documents of the period: by day, incoming before outgoing, each in
// the order its lines were stored.
QString movimenti_attesi(const QString &dal, const QString &al)
{
    return valore_singolo("select group_concat(r, ';') from (select data || ' ' || numero || ' ' || dare || '/'"
                          " || avere as r from (select f.data, f.numero, 1 as verso, e.rowid as riga,"
                          " cast(e.quantita as integer) as dare, '' as avere from fatture_entrata f"
                          " join elementi_fatturati e on e.id_fattura = f.id_fattura where f.data between ? and ?"
                          " union all select f.data, f.numero, -1, e.rowid, '', cast(e.quantita as integer)"
                          " from fatture_uscita f join elementi_fatturati e on e.id_fattura = f.id_fattura"
                          " where f.data between ? and ?) order by data, verso desc, riga)",
                          {dal, al, dal, al})
        .toString();
}
} // namespace

class TestWarehouse : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        fx = std::make_unique<FixtureMagazzino>(*amb);
    }
    void cleanup()
    {
        fx.reset();
        amb.reset();
    }

    void segni_data();
    void segni();
    void parziali_uguali_contano_entrambi_data();
    void parziali_uguali_contano_entrambi();
    void vista_magazzino();
    void vista_magazzino_lunga();
    void valore_sulla_meta_data();
    void valore_sulla_meta();
    void stampe_dopo_un_articolo();
    void stampe_lette_a_parte_data();
    void stampe_lette_a_parte();
    void sessioni_separate();
    void finestre_di_movimenti_separate();
    void movimenti_articolo_data();
    void movimenti_articolo();
    void articolo_da_un_altra_finestra();
    void giacenze_per_deposito_leggibili_data();
    void giacenze_per_deposito_leggibili();
    void filtri_articoli_data();
    void filtri_articoli();
    void movimenti_periodo_data();
    void movimenti_periodo();
    void limiti_del_periodo_data();
    void limiti_del_periodo();
    void lista_movimenti_lunga();
    void scrittura_fallita();
    void movimenti_di_molti_anni_data();
    void movimenti_di_molti_anni();
    void spazio_dei_movimenti();
    void righe_tolte_a_tratti_data();
    void righe_tolte_a_tratti();
    void articolo_durante_tutti_gli_anni();
    void giacenze_tenute_casuali();
    void giacenze_dopo_un_arresto();
    void giacenze_fuori_regola_data();
    void giacenze_fuori_regola();
    void giacenze_del_segno_letto_prima_data();
    void giacenze_del_segno_letto_prima();

private:
    std::unique_ptr<AmbienteTest> amb;
    std::unique_ptr<FixtureMagazzino> fx;
};

// ---- the sign matrix: direction x segno, in the three views ----

void TestWarehouse::segni_data()
{
    QTest::addColumn<bool>("uscita");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<double>("quantita");
    QTest::addColumn<double>("giacenza");  // stock view and net quantity
    QTest::addColumn<QString>("articolo"); // movement of one article: quantity x segno
    QTest::addColumn<QString>("periodo");  // period movements: quantity as stored
    QTest::newRow("uscita segno 1") << true << int(FixtureMagazzino::FATTURA) << 4.0 << -4.0 << "4"
                                    << "4";
    QTest::newRow("uscita segno -1") << true << int(FixtureMagazzino::RESO_CLIENTE) << 3.0 << 3.0 << "-3"
                                     << "3";
    QTest::newRow("entrata segno 1") << false << int(FixtureMagazzino::FATTURA_ACQUISTO) << 5.0 << 5.0 << "5"
                                     << "5";
    QTest::newRow("entrata segno -1") << false << int(FixtureMagazzino::RESO_FORNITORE) << 2.5 << -2.5 << "-2,5"
                                      << "2,5";
    QTest::newRow("tipo che non muove") << true << int(FixtureMagazzino::NOTA_CREDITO) << 7.0 << 0.0 << ""
                                        << "";
}

void TestWarehouse::segni()
{
    QFETCH(bool, uscita);
    QFETCH(int, tipo);
    QFETCH(double, quantita);
    QFETCH(double, giacenza);
    QFETCH(QString, articolo);
    QFETCH(QString, periodo);
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "MARCA", "MOD");
    const qint64 dep = fx->deposito("CENTRALE");
    if (uscita)
        fx->uscita(tipo, "2015-03-01", dep, {{a, quantita}});
    else
        fx->entrata(tipo, "2015-03-01", dep, {{a, quantita}});
    const bool muove = !articolo.isEmpty();
    const QString colonna_mov = uscita ? "avere" : "dare";
    const QString colonna_vuota = uscita ? "dare" : "avere";

    QVERIFY(ricostruisci_magazzino(SESSIONE).riuscito);
    const Giacenze g = leggi_giacenze(SESSIONE);
    QCOMPARE(g.righe.size(), muove ? 1 : 0);
    if (muove)
        QCOMPARE(g.righe.first().giacenza, giacenza);
    QVERIFY(ricostruisci_articolo(SESSIONE, a, {}, {}).riuscito);
    QCOMPARE(totali_articolo(SESSIONE).netto, giacenza);

    RichiestaMovimenti uno;
    uno.id_articolo = a;
    RichiestaMovimenti tutti;
    for (const auto &[richiesta, atteso, finestra] :
         {std::tuple{uno, articolo, FINESTRA_ARTICOLO}, std::tuple{tutti, periodo, FINESTRA_TOTALI}}) {
        QVERIFY(ricostruisci_mastro_articoli(SESSIONE, finestra, richiesta).riuscito);
        QCOMPARE(righe_finestra(*amb, finestra), muove ? 1 : 0);
        if (!muove)
            continue;
        const QString dove = QStringLiteral(" from %1 where finestra = ?").arg(tabella_movimenti(finestra));
        QCOMPARE(amb->valore("select trim(" + colonna_mov + ")" + dove, {finestra}).toString(), atteso);
        QCOMPARE(amb->valore("select " + colonna_vuota + dove, {finestra}).toString(), QString());
    }
}

void TestWarehouse::parziali_uguali_contano_entrambi_data()
{
    QTest::addColumn<int>("tipo_uscita");
    QTest::addColumn<int>("tipo_entrata");
    QTest::addColumn<double>("quantita");
    QTest::addColumn<double>("giacenza");
    QTest::newRow("venduti 4, reso al fornitore di 4")
        << int(FixtureMagazzino::FATTURA) << int(FixtureMagazzino::RESO_FORNITORE) << 4.0 << -8.0;
    QTest::newRow("reso del cliente di 5, acquistati 5")
        << int(FixtureMagazzino::RESO_CLIENTE) << int(FixtureMagazzino::FATTURA_ACQUISTO) << 5.0 << 10.0;
}

void TestWarehouse::parziali_uguali_contano_entrambi()
{
    QFETCH(int, tipo_uscita);
    QFETCH(int, tipo_entrata);
    QFETCH(double, quantita);
    QFETCH(double, giacenza);
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "MARCA", "MOD");
    fx->deposito("PRIMO");
    const qint64 dep = fx->deposito("SECONDO");
    fx->uscita(tipo_uscita, "2015-03-01", dep, {{a, quantita}});
    fx->entrata(tipo_entrata, "2015-03-02", dep, {{a, quantita}});

    // Both through the stock view and through the one-article rebuild.
    for (const std::optional<qint64> &articolo : {std::optional<qint64>{}, std::optional<qint64>{a}}) {
        QVERIFY(ricostruisci_magazzino(SESSIONE, articolo).riuscito);
        QCOMPARE(righe_sessione(*amb, "magazzino", SESSIONE), 2);
        const Giacenze g = leggi_giacenze(SESSIONE);
        QCOMPARE(g.righe.size(), 1);
        QCOMPARE(g.righe.first().giacenza, giacenza);
        QCOMPARE(g.righe.first().deposito, dep);
    }
}

// ---- the stock view ----

void TestWarehouse::vista_magazzino()
{
    const qint64 accessori = fx->tipologia("ACCESSORI");
    const qint64 borse = fx->tipologia("BORSE");
    const qint64 d1 = fx->deposito("NORD");
    const qint64 d2 = fx->deposito("SUD");

    magazzino w;
    QCOMPARE(righe_lista(w.List1), QStringList{"Valore totale: 0"});

    const qint64 zaino1 = fx->articolo("Z1", borse, "ROSSI", "ZAINO", 10.0);
    const qint64 zaino2 = fx->articolo("Z2", borse, "ROSSI", "ZAINO", 10.0); // same five values: one row
    const qint64 cintura = fx->articolo("C1", accessori, "VERDI", "CINTURA", 2.5);
    const qint64 borraccia = fx->articolo("B1", accessori, "BIANCHI", "BORRACCIA", 0.1);
    const qint64 fermo = fx->articolo("F1", accessori, "NERI", "FERMO", 1.0, 0);     // not stock-managed
    const qint64 orfano = fx->articolo("O1", 999, "GIALLI", "SENZA CATEGORIA", 1.0); // no category row
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", d1,
                {{zaino1, 5}, {zaino2, 4}, {orfano, 6}, {fermo, 8}, {borraccia, 1234567.125}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", d1, {{zaino1, 2}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-11", d2, {{cintura, 3}});
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-02-12", 0, {{cintura, 1}}); // no deposit named
    fx->uscita(FixtureMagazzino::NOTA_CREDITO, "2015-02-13", d1, {{zaino1, 100}});    // does not move stock

    QTest::mouseClick(w.Command1, Qt::LeftButton);
    attendi_calcoli();
    // The orphan article counts in the table, not in the list.
    QCOMPARE(amb->valore("select sum(giacenza) from magazzino where articolo = ?", {orfano}).toDouble(), 6.0);
    QCOMPARE(righe_lista(w.List1),
             (QStringList{riga_vista("BORSE", "ROSSI", "ZAINO", d1, "7", "10"),
                          // The stock's text is cut to 10 characters; the value counts the whole number.
                          riga_vista("ACCESSORI", "BIANCHI", "BORRACCIA", d1, "1234567,12", "0,1"),
                          riga_vista("ACCESSORI", "VERDI", "CINTURA", 0, "1", "2,5"),
                          riga_vista("ACCESSORI", "VERDI", "CINTURA", d2, "-3", "2,5"),
                          // 7 x 10 + 1234567,125 x 0,1 + 1 x 2,5; the negative stock adds nothing.
                          "Valore totale: 123529,2125"}));

    // The category combo, filled at load: the categories holding stock-managed articles.
    magazzino altra;
    QCOMPARE(altra.Combo1->currentIndex(), -1);
    QStringList voci;
    for (int i = 0; i < altra.Combo1->count(); ++i)
        voci << altra.Combo1->itemText(i);
    QCOMPARE(voci, (QStringList{"Tutte le tipologie", "ACCESSORI", "BORSE"}));
}

void TestWarehouse::vista_magazzino_lunga()
{
    // More rows than the first screen: three categories of 150 articles, each bought once.
    const qint64 dep = fx->deposito("NORD");
    QList<Riga> righe;
    for (const QString cat : {"ALFA", "BETA", "GAMMA"}) {
        const qint64 t = fx->tipologia(cat);
        for (int i = 0; i < 150; ++i)
            righe.append({fx->articolo(cat + QString::number(i), t, "M" + QString::number(i % 7),
                                       "MOD" + QString::number(i), 1.5),
                          double(i % 9 + 1)});
    }
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", dep, righe);
    const auto attese = [] {
        const Giacenze g = leggi_giacenze(SESSIONE);
        QStringList r;
        for (const RigaGiacenza &x : g.righe)
            r << riga_giacenza_magazzino(x);
        return r << riga_valore_magazzino(g.valore);
    };

    auto w = std::make_unique<magazzino>();
    // The first screen is there when the window is made; the rest comes once it has painted, and
    // not before: the window's first paint shows the first screen alone.
    QVERIFY(w->caricamento_in_corso());
    QVERIFY(w->List1->count() >= 200 && w->List1->count() < 450);
    QCOMPARE(w->List1->item(0)->text().left(30), campo("GAMMA", 30));
    QTest::qWait(50);
    QVERIFY(w->List1->count() < 450);
    Pittura prima_pittura(w.get(), w->List1);
    w->show();
    QTRY_VERIFY(prima_pittura.righe >= 0);
    QVERIFY2(prima_pittura.righe >= 200 && prima_pittura.righe < 450, qPrintable(QString::number(prima_pittura.righe)));
    // A new rebuild before the first has ended: the old one stops, no row comes twice.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QTRY_VERIFY(!w->caricamento_in_corso());
    QCOMPARE(righe_lista(w->List1).size(), 451);
    QCOMPARE(righe_lista(w->List1), attese());
    QCOMPARE(righe_sessione(*amb, "magazzino", SESSIONE), 450);

    // A print asked while a rebuild is under way waits for its end.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    QVERIFY(w->caricamento_in_corso());
    QTest::mouseClick(w->Command4, Qt::LeftButton);
    QVERIFY(!w->caricamento_in_corso());
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);
    QCOMPARE(righe_lista(w->List1), attese());

    // Closed half-way: nothing of it runs afterwards.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    w.reset();
    QTest::qWait(20);
}

// The value rounds each row to the ten-thousandth half to even, as the database's money did:
// rows lying exactly on a half go to the even digit, and a sum of such rows adds what each row
// became.
void TestWarehouse::valore_sulla_meta_data()
{
    QTest::addColumn<QList<Riga>>("righe"); // quantity and purchase price of one article each
    QTest::addColumn<QString>("valore");
    QTest::newRow("mezzo decimillesimo, pari") << QList<Riga>{{0, 0.5, 0.0001}} << "0";
    QTest::newRow("mezzo decimillesimo, dispari") << QList<Riga>{{0, 1.5, 0.0001}} << "0,0002";
    QTest::newRow("prezzo al centesimo") << QList<Riga>{{0, 0.001, 12.25}} << "0,0122";
    QTest::newRow("prezzo al centesimo, dispari") << QList<Riga>{{0, 0.001, 12.35}} << "0,0124";
    QTest::newRow("somma di meta'") << QList<Riga>{{0, 0.5, 0.0001}, {0, 2.5, 0.0001}, {0, 0.001, 12.25}} << "0,0124";
    QTest::newRow("grande") << QList<Riga>{{0, 1000000.5, 0.0001}} << "100";
}

void TestWarehouse::valore_sulla_meta()
{
    QFETCH(QList<Riga>, righe);
    QFETCH(QString, valore);
    const qint64 cat = fx->tipologia("CAT");
    const qint64 dep = fx->deposito("NORD");
    QList<Riga> acquisto;
    for (const Riga &r : righe)
        acquisto.append({fx->articolo("A" + QString::number(acquisto.size()), cat, "MARCA",
                                      "MOD" + QString::number(acquisto.size()), r.prezzo),
                         r.quantita});
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", dep, acquisto);

    // From the session's rows, and from the kept stock as the stock view reads it.
    QVERIFY(ricostruisci_magazzino(SESSIONE).riuscito);
    QCOMPARE(riga_valore_magazzino(leggi_giacenze(SESSIONE).valore), "Valore totale: " + valore);
    LetturaGiacenze lettura;
    while (!lettura.finita())
        lettura.prossime();
    QCOMPARE(riga_valore_magazzino(lettura.valore()), "Valore totale: " + valore);
    if (righe.size() == 1) {
        QVERIFY(ricostruisci_magazzino(SESSIONE, acquisto.first().articolo).riuscito);
        QCOMPARE(riga_valore_articolo(leggi_giacenze(SESSIONE).valore), QString("Valore totale: € " + valore));
    }
}

void TestWarehouse::stampe_dopo_un_articolo()
{
    const Negozio n = negozio(*fx);
    const qint64 borse = n.borse, d1 = n.nord, cintura = n.cintura;
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", d1, {{n.zaino, 1}});

    magazzino vista;
    attendi_calcoli();
    Movimenti_articoli movimenti;
    seleziona_riga(movimenti.List1, indice_articolo(movimenti.List1, cintura));
    attendi_calcoli();
    QCOMPARE(amb->valore("select count(distinct articolo) from magazzino where id_sessione = ?", {SESSIONE}).toInt(),
             1);

    const auto stampa = [&](QPushButton *bottone) {
        const int prima = anteprime_registrate().size();
        QTest::mouseClick(bottone, Qt::LeftButton);
        attendi_calcoli();
        if (anteprime_registrate().size() != prima + 1)
            return AnteprimaRegistrata{};
        return anteprime_registrate().last();
    };
    // The print after the one-article rebuild still covers every article.
    AnteprimaRegistrata a = stampa(vista.Command2);
    QCOMPARE(QFileInfo(a.file).fileName(), QStringLiteral("magazzino.rpt"));
    QVERIFY2(a.testo.contains("Tipologia: ACCESSORI") && a.testo.contains("Tipologia: BORSE"), qPrintable(a.testo));
    QVERIFY(a.testo.contains("| Z1 | ROSSI | ZAINO | " + QString::number(d1) + " | 4 |"));
    QVERIFY(a.testo.contains("| C1 | VERDI | CINTURA |"));
    QCOMPARE(amb->valore("select count(distinct articolo) from magazzino where id_sessione = ?", {SESSIONE}).toInt(),
             3);

    // "Filtra" prints every category until one is chosen, then that one alone.
    a = stampa(vista.Command6);
    QVERIFY(a.testo.contains("Tipologia: ACCESSORI") && a.testo.contains("Tipologia: BORSE"));
    QVERIFY(seleziona_combo(vista.Combo1, borse));
    a = stampa(vista.Command6);
    QVERIFY(a.testo.contains("Tipologia: BORSE") && !a.testo.contains("ACCESSORI"));

    // The summary sums each category's brands.
    a = stampa(vista.Command4);
    QCOMPARE(QFileInfo(a.file).fileName(), QStringLiteral("magazzino_sintetico.rpt"));
    QVERIFY2(a.testo.contains("ROSSI | 6\n") && a.testo.contains("VERDI | 4\n"), qPrintable(a.testo));
}

void TestWarehouse::stampe_lette_a_parte_data()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("pulsante"); // empty: the print of the rows "Aggiorna" wrote
    QTest::newRow("Visualizza Magazzino, Stampa Analitico") << "magazzino"
                                                            << "Command2";
    QTest::newRow("Visualizza Magazzino, Stampa Sintetico") << "magazzino"
                                                            << "Command4";
    QTest::newRow("Visualizza Magazzino, Filtra") << "magazzino"
                                                  << "Command6";
    QTest::newRow("Movimenti per Articolo, Stampa") << "Movimenti_articoli"
                                                    << "Command3";
    QTest::newRow("Movimenti di Magazzino, stampa delle righe") << "movimenti_totali_articoli"
                                                                << "";
}

// Every warehouse print reads its rows off the interface thread: the click returns before they
// are read, with the window's progress line showing; a hand's choice in the window is taken
// meanwhile; then the preview comes, with the very pages the same report gives when read and laid
// out on the interface thread.
void TestWarehouse::stampe_lette_a_parte()
{
    QFETCH(QString, finestra);
    QFETCH(QString, pulsante);
    const Negozio n = negozio(*fx);
    const qint64 borse = n.borse, zaino = n.zaino;
    const qint64 sud = fx->deposito("SUD");
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", sud, {{zaino, 1, 35}}, "CLIENTE SPA", 2);
    fx->uscita(FixtureMagazzino::RESO_CLIENTE, "2015-03-01", n.nord, {{zaino, 1, 35}}, "CLIENTE SPA", 3);

    // The window, the combo a hand picks from while the print is read, and what the pick sets.
    std::unique_ptr<QWidget> w;
    QComboBox *combo = nullptr;
    int voce = 0;
    std::function<bool()> scelta_presa;
    ControlloReport *report = nullptr;
    if (finestra == "magazzino") {
        auto *m = new magazzino;
        w.reset(m);
        report = &m->CrystalReport1;
        combo = m->Combo1;
        voce = 2; // BORSE
        scelta_presa = [m, borse] { return m->tipologia_scelta() == borse; };
    } else if (finestra == "Movimenti_articoli") {
        auto *m = new Movimenti_articoli;
        w.reset(m);
        report = &m->CrystalReport1;
        seleziona_riga(m->List1, indice_articolo(m->List1, zaino));
        combo = m->Combo1;
        voce = 0; // ACCESSORI
        scelta_presa = [m] { return righe_lista(m->List1).size() == 1; };
    } else {
        auto *m = new movimenti_totali_articoli;
        w.reset(m);
        report = &m->CrystalReport1;
        QTest::mouseClick(m->Command2, Qt::LeftButton);
        combo = m->Combo1;
        voce = 2; // SUD
        scelta_presa = [m, sud] { return m->magazzino_scelto() == sud; };
    }
    w->resize(1366, 746);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    attendi_calcoli();

    if (pulsante.isEmpty())
        static_cast<movimenti_totali_articoli *>(w.get())->Stampa_m();
    else
        QTest::mouseClick(controllo<QPushButton>(w.get(), qPrintable(pulsante)), Qt::LeftButton);
    QVERIFY(anteprime_registrate().isEmpty());
    const QList<QWidget *> indicatori = w->findChildren<QWidget *>(QStringLiteral("calcolo_in_corso"));
    QVERIFY(std::any_of(indicatori.begin(), indicatori.end(), [](QWidget *i) { return i->isVisible(); }));
    QVERIFY(apri_tendina(combo));
    QVERIFY(scegli_voce(combo, voce));
    QVERIFY(scelta_presa());
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);

    // The same report read and laid out on the interface thread.
    ControlloReport sul_filo = *report;
    QVERIFY(sul_filo.stampa());
    QCOMPARE(anteprime_registrate().size(), 2);
    const AnteprimaRegistrata &letta = anteprime_registrate().first();
    const AnteprimaRegistrata &attesa = anteprime_registrate().last();
    QVERIFY(letta.testo.contains(finestra == "magazzino" ? "ROSSI" : "CLIENTE SPA"));
    QCOMPARE(letta.testo, attesa.testo);
    QCOMPARE(letta.titolo, attesa.titolo);
    QCOMPARE(letta.file, attesa.file);
    QCOMPARE(letta.massimizzata, attesa.massimizzata);
}

void TestWarehouse::sessioni_separate()
{
    const qint64 cat = fx->tipologia("CAT");
    const qint64 a1 = fx->articolo("A1", cat, "M", "UNO");
    const qint64 a2 = fx->articolo("A2", cat, "M", "DUE");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{a1, 5}, {a2, 3}});

    QVERIFY(ricostruisci_magazzino("A").riuscito);
    QVERIFY(ricostruisci_magazzino("B").riuscito);
    QVERIFY(ricostruisci_magazzino("A", a1).riuscito);
    QCOMPARE(righe_sessione(*amb, "magazzino", "A"), 1);
    QCOMPARE(righe_sessione(*amb, "magazzino", "B"), 2);
    QVERIFY(!magazzino_completo("A"));
    QVERIFY(magazzino_completo("B"));
}

// The two movements windows keep their own rows: a rebuild of either, and the clearing after it,
// leaves the other's list and print as they were.
void TestWarehouse::finestre_di_movimenti_separate()
{
    const qint64 cat = fx->tipologia("CAT");
    const qint64 a1 = fx->articolo("A1", cat, "M", "UNO");
    const qint64 a2 = fx->articolo("A2", cat, "M", "DUE");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{a1, 5}, {a2, 3}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-01-11", 1, {{a2, 1}});

    RichiestaMovimenti tutti, uno;
    uno.id_articolo = a2;
    const QString totali = QLatin1String(FINESTRA_TOTALI), articolo = QLatin1String(FINESTRA_ARTICOLO);
    QVERIFY(ricostruisci_mastro_articoli(SESSIONE, totali, tutti).riuscito);
    for (int volta = 0; volta < 2; ++volta) {
        QVERIFY(ricostruisci_mastro_articoli(SESSIONE, articolo, uno).riuscito);
        // Each window's own rows stand: nothing to read again.
        QVERIFY(!pulisci_movimenti(SESSIONE, articolo));
        QVERIFY(!pulisci_movimenti(SESSIONE, totali));
    }
    QCOMPARE(righe_finestra(*amb, totali), 3);
    QCOMPARE(righe_finestra(*amb, articolo), 2);
    // Nothing but the two lists' rows is left, each window's in its own table.
    QCOMPARE(amb->valore("select count(*) from mastro_articoli").toInt(), 2);
    QCOMPARE(amb->valore("select count(*) from mastro_articoli_periodo").toInt(), 3);
    for (const auto &[finestra, righe] : {std::pair{totali, 3}, std::pair{articolo, 2}}) {
        ModelloMovimenti m;
        m.carica(SESSIONE, finestra, {"T"});
        QCOMPARE(m.rowCount(), 1 + righe);
        const QueryStampa stampa = query_stampa_movimenti(SESSIONE, finestra);
        QCOMPARE(amb->valore("select count(*) from (" + stampa.sql + ")", stampa.valori).toInt(), righe);
    }
    // The other window's rows written after this one's: this list still ends at its own.
    ModelloMovimenti prima;
    prima.carica(SESSIONE, articolo, {"T"});
    const QStringList attese{prima.testo_riga(1), prima.testo_riga(2)};
    ModelloMovimenti dopo;
    dopo.carica(SESSIONE, articolo, {"T"});
    QVERIFY(ricostruisci_mastro_articoli(SESSIONE, totali, tutti).riuscito);
    QCOMPARE((QStringList{dopo.testo_riga(1), dopo.testo_riga(2)}), attese);
    QCOMPARE(dopo.testo_riga(3), QString());
}

// ---- movements of one article ----

void TestWarehouse::movimenti_articolo_data()
{
    QTest::addColumn<QString>("dal");          // Text8
    QTest::addColumn<QString>("al");           // Text7
    QTest::addColumn<QList<int>>("movimenti"); // which of the four movements are listed
    QTest::addColumn<QString>("giacenza");
    QTest::addColumn<QString>("acquisto");
    QTest::addColumn<QString>("vendita");
    QTest::addColumn<QString>("periodo_titolo");
    QTest::newRow("nessun limite") << ""
                                   << "" << QList<int>{0, 1, 2, 3} << "10"
                                   << "6"
                                   << "8"
                                   << "";
    QTest::newRow("solo al, compreso") << ""
                                       << "01/02/2015" << QList<int>{0, 1} << "7"
                                       << "5"
                                       << "9"
                                       << " al: 01/02/2015\r\n";
    QTest::newRow("solo dal, compreso") << "1/2/2015"
                                        << "" << QList<int>{1, 2, 3} << "0"
                                        << "6"
                                        << "8"
                                        << " dal: 1/2/2015\r\n";
    QTest::newRow("dal dopo al") << "01/04/2015"
                                 << "01/01/2015" << QList<int>{} << "0"
                                 << ""
                                 << ""
                                 << " dal: 01/04/2015\r\n al: 01/01/2015\r\n";
    QTest::newRow("testi che non sono date") << "abc"
                                             << "31/02/2015" << QList<int>{0, 1, 2, 3} << "10"
                                             << "6"
                                             << "8"
                                             << "";
}

void TestWarehouse::movimenti_articolo()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QList<int>, movimenti);
    QFETCH(QString, giacenza);
    QFETCH(QString, acquisto);
    QFETCH(QString, vendita);
    QFETCH(QString, periodo_titolo);
    const qint64 cat = fx->tipologia("SCARPE");
    const qint64 d1 = fx->deposito("NORD");
    const qint64 d2 = fx->deposito("SUD");
    const qint64 a = fx->articolo("S1", cat, "CORSA", "VELOCE", 10.0);
    const qint64 altro = fx->articolo("S2", cat, "CORSA", "LENTA", 10.0);
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", d1, {{a, 10, 5}, {altro, 1, 1}},
                "FORNITORE DI SCARPE E CALZATURE SRL", 7, "DDT 12 DEL 9 GENNAIO");
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-01", d1, {{a, 3, 9}}, "CLIENTE SPA", 1);
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-03-01", d2, {{a, 2, 6}}, "ALTRO FORNITORE", 8);
    fx->uscita(FixtureMagazzino::RESO_CLIENTE, "2015-03-15", d1, {{a, 1, 8}}, "CLIENTE SPA", 2);
    fx->uscita(FixtureMagazzino::NOTA_CREDITO, "2015-04-01", d1, {{a, 50, 1}}, "CLIENTE SPA", 3);
    const QString n1 = QString::number(d1), n2 = QString::number(d2);
    const QStringList tutte{riga_mov(n1, "Fattura acquisto", "7", "FORNITORE DI SCARPE E CALZATURE SRL", "10/01/2015",
                                     "DDT 12 DEL 9 GENNAIO", "10", "", "5"),
                            riga_mov(n1, "Fattura", "1", "CLIENTE SPA", "01/02/2015", "", "", "3", "9"),
                            riga_mov(n2, "Fattura acquisto", "8", "ALTRO FORNITORE", "01/03/2015", "", "2", "", "6"),
                            riga_mov(n1, "Reso da cliente", "2", "CLIENTE SPA", "15/03/2015", "", "", "-1", "8")};

    Movimenti_articoli w;
    w.Text8->setText(dal);
    w.Text7->setText(al);
    // A choice made from code runs the same handling as a click.
    seleziona_riga(w.List1, indice_articolo(w.List1, a));
    QCOMPARE(w.articolo_corrente(), a);
    QCOMPARE(id_articolo_selezionato, a);
    attendi_calcoli();

    QStringList attese = intestazione_movimenti("Tipo Documento");
    QCOMPARE(attese.first().size(), 134);
    for (int i : movimenti)
        attese << tutte.at(i);
    QCOMPARE(righe_modello(w.movimenti()), attese);
    QCOMPARE(w.Text4->text(), giacenza);
    QCOMPARE(w.Text5->text(), acquisto);
    QCOMPARE(w.Text6->text(), vendita);
    // The stock per deposit ignores the period.
    const QString cat_marca_mod = campo("SCARPE", 30) + ' ' + campo("CORSA", 20) + ' ' + campo("VELOCE", 20);
    QCOMPARE(righe_lista(w.List3),
             (QStringList{cat_marca_mod + " Magazzino: " + n1 + "   -> Giacenza " + campo("8", 10),
                          cat_marca_mod + " Magazzino: " + n2 + "   -> Giacenza " + campo("2", 10),
                          "Valore totale: € 100"}));

    QTest::mouseClick(w.Command3, Qt::LeftButton);
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), 1);
    const AnteprimaRegistrata &p = anteprime_registrate().first();
    QCOMPARE(QFileInfo(p.file).fileName(), QStringLiteral("mastro_articoli.rpt"));
    QVERIFY(p.massimizzata);
    QCOMPARE(w.CrystalReport1.titolo(), "Movimenti di magazzino \r\n per l'articolo:" + QString::number(a) +
                                            " CORSA - VELOCE\r\n" + periodo_titolo);
    QCOMPARE(p.testo.count("CLIENTE SPA"), int(movimenti.contains(1)) + int(movimenti.contains(3)));
}

void TestWarehouse::giacenze_per_deposito_leggibili_data()
{
    QTest::addColumn<int>("depositi");
    QTest::newRow("un deposito") << 1;
    QTest::newRow("quattro depositi") << 4;
}

void TestWarehouse::giacenze_per_deposito_leggibili()
{
    // A line of the stock per deposit longer than the list is there whole, its stock at its end
    // reached by scrolling, however short the value line under it.
    QFETCH(int, depositi);
    const qint64 a = fx->articolo("A1", fx->tipologia("ATTREZZATURE DA GIARDINO E ORTO"), "MARCA MOLTO LUNGA SRL",
                                  "MODELLO CON UN NOME LUNGO");
    for (int i = 0; i < depositi; ++i)
        fx->uscita(FixtureMagazzino::FATTURA, "2015-03-01", fx->deposito(QStringLiteral("DEPOSITO %1").arg(i)),
                   {{a, 127.0 + i}});
    Movimenti_articoli w;
    w.resize(1366, 746);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(clicca_riga(w.List1, indice_articolo(w.List1, a)));
    attendi_calcoli();
    QApplication::processEvents();
    QCOMPARE(w.List3->count(), depositi + 1);
    QVERIFY(w.List3->item(0)->text().contains("-> Giacenza -127"));
    const int visibile = w.List3->viewport()->width() + w.List3->horizontalScrollBar()->maximum();
    for (int i = 0; i < w.List3->count(); ++i) {
        const QString t = w.List3->item(i)->text();
        const QRect r = w.List3->visualItemRect(w.List3->item(i));
        QVERIFY2(r.width() >= w.List3->fontMetrics().horizontalAdvance(t), qPrintable(t));
        QVERIFY2(r.width() <= visibile, qPrintable(t));
    }
    QVERIFY(w.List3->fontMetrics().horizontalAdvance(w.List3->item(0)->text()) > w.List3->viewport()->width());
}

void TestWarehouse::articolo_da_un_altra_finestra()
{
    const qint64 cat = fx->tipologia("CAT");
    const qint64 a = fx->articolo("A1", cat, "MARCA", "MOD");
    fx->articolo("A2", cat, "MARCA", "ALTRO");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{a, 4}});

    Movimenti_articoli w;
    QCOMPARE(w.List1->count(), 2);
    w.Stampa_m(); // nothing chosen yet: nothing printed
    QVERIFY(anteprime_registrate().isEmpty());
    // As the editors' "Movimenti" call it, by name.
    QVERIFY(QMetaObject::invokeMethod(
        &w, "carica_articoli", Qt::DirectConnection,
        Q_ARG(QString, "select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
                       " tipologie.nome, articoli.descrizione from tipologie join articoli"
                       " on tipologie.id_tipologia = articoli.tipologia where articoli.mov_magazzino = 1"
                       " and articoli.id_articolo = ? order by articoli.marca"),
        Q_ARG(QVariantList, QVariantList{a})));
    QCOMPARE(righe_lista(w.List1), QStringList{campo(QString::number(a), 5) + ' ' + campo("A1", 15) + ' ' +
                                               campo("MARCA", 30) + ' ' + campo("MOD", 45) + ' ' + campo("CAT", 30)});
    QCOMPARE(w.List1->currentRow(), -1);
    QCOMPARE(w.movimenti()->rowCount(), 0);
    seleziona_riga(w.List1, 0);
    attendi_calcoli();
    QCOMPARE(w.movimenti()->rowCount(), 3);
    QCOMPARE(w.Text4->text(), QStringLiteral("4"));
}

void TestWarehouse::filtri_articoli_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QStringList>("codici");
    QTest::newRow("marca con apostrofo") << "Text1"
                                         << "l'a" << QStringList{"COD1"};
    QTest::newRow("modello inizia") << "Text2"
                                    << "za" << QStringList{"ZZ9"};
    QTest::newRow("codice, solo movimentati") << "Text3"
                                              << "cod" << QStringList{"COD1"};
    QTest::newRow("full text nel modello") << "Text9"
                                           << "rossa" << QStringList{"COD1"};
    QTest::newRow("full text solo nel modello") << "Text9"
                                                << "zz" << QStringList{};
    QTest::newRow("percento letterale") << "Text1"
                                        << "%" << QStringList{};
    QTest::newRow("asterisco qualsiasi") << "Text2"
                                         << "*rossa" << QStringList{"COD1"};
}

void TestWarehouse::filtri_articoli()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(QStringList, codici);
    const qint64 scarpe = fx->tipologia("SCARPE");
    const qint64 borse = fx->tipologia("BORSE");
    fx->articolo("COD1", scarpe, "L'ALTRO", "SCARPA ROSSA");
    fx->articolo("ZZ9", borse, "ROSSI", "ZAINO");
    fx->articolo("COD3", borse, "ROSSI", "BORSA", 1.0, 0);

    Movimenti_articoli w;
    controllo<QLineEdit>(&w, qPrintable(casella))->setText(testo);
    QStringList trovati;
    for (const QString &r : righe_lista(w.List1))
        trovati << r.mid(6, 15).trimmed();
    QCOMPARE(trovati, codici);
    // The category lists its articles that move no stock too.
    QVERIFY(seleziona_combo(w.Combo1, borse));
    QCOMPARE(w.List1->count(), 2);
}

// ---- movements over a period ----

void TestWarehouse::movimenti_periodo_data()
{
    QTest::addColumn<QString>("deposito");  // "" none picked, "*" every deposit, a name, or "~typed"
    QTest::addColumn<QString>("categoria"); // "" none, "*" every category, or a name
    QTest::addColumn<QString>("dal");       // Text7
    QTest::addColumn<QString>("al");        // Text8
    QTest::addColumn<QList<int>>("movimenti");
    QTest::addColumn<QString>("titolo");
    QTest::newRow("tutto") << ""
                           << ""
                           << ""
                           << "" << QList<int>{0, 1, 2, 3} << "Movimenti di magazzino \r\nTutti i Depositi ";
    QTest::newRow("tutti i depositi scelto")
        << "*"
        << "*"
        << ""
        << "" << QList<int>{0, 1, 2, 3} << "Movimenti di magazzino \r\nTutti i Depositi TUTTI I DEPOSITI";
    QTest::newRow("un deposito") << "NORD"
                                 << ""
                                 << ""
                                 << "" << QList<int>{0, 1, 3} << "Movimenti di magazzino \r\nDeposito: NORD";
    QTest::newRow("deposito scritto e non scelto")
        << "~SUD"
        << ""
        << ""
        << "" << QList<int>{0, 1, 2, 3} << "Movimenti di magazzino \r\nTutti i Depositi SUD";
    QTest::newRow("una categoria") << ""
                                   << "BORSE"
                                   << ""
                                   << "" << QList<int>{2} << "Movimenti di magazzino \r\nTutti i Depositi ";
    QTest::newRow("periodo") << ""
                             << ""
                             << "01/02/2015"
                             << "15/03/2015" << QList<int>{1, 2}
                             << "Movimenti di magazzino \r\n dal: 01/02/2015\r\n al: 15/03/2015\r\nTutti i Depositi ";
    QTest::newRow("data non valida ignorata")
        << ""
        << ""
        << "32/01/2015"
        << "15/03/2015" << QList<int>{0, 1, 2} << "Movimenti di magazzino \r\n al: 15/03/2015\r\nTutti i Depositi ";
}

void TestWarehouse::movimenti_periodo()
{
    QFETCH(QString, deposito);
    QFETCH(QString, categoria);
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(QList<int>, movimenti);
    QFETCH(QString, titolo);
    const qint64 scarpe = fx->tipologia("SCARPE");
    const qint64 borse = fx->tipologia("BORSE");
    const qint64 nord = fx->deposito("NORD");
    // A deposit id longer than the column's four characters.
    amb->sql("insert into magazzini (id_magazzino, nome) values (12345, 'SUD')");
    const qint64 scarpa = fx->articolo("S1", scarpe, "CORSA", "VELOCE");
    const qint64 zaino = fx->articolo("Z1", borse, "ROSSI", "ZAINO");
    const qint64 fermo = fx->articolo("F1", borse, "NERI", "FERMO", 1.0, 0);
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", nord, {{scarpa, 10, 5.25}, {fermo, 3}},
                "FORNITORE DI SCARPE E CALZATURE SRL", 7, "DDT 12 DEL 9 GENNAIO");
    fx->uscita(FixtureMagazzino::RESO_CLIENTE, "2015-02-01", nord, {{scarpa, 1, 9}}, "CLIENTE SPA", 1);
    fx->uscita(FixtureMagazzino::FATTURA, "2015-03-15", 12345, {{zaino, 2.5, 30}}, "CLIENTE SPA", 2);
    fx->uscita(FixtureMagazzino::FATTURA, "2015-04-01", nord, {{scarpa, 4, 9}}, "CLIENTE SPA", 3);
    fx->uscita(FixtureMagazzino::NOTA_CREDITO, "2015-04-02", nord, {{scarpa, 50, 1}}, "CLIENTE SPA", 4);
    const QStringList tutte{
        // Party, reference and deposit id cut to their widths; the reso's quantity as stored.
        riga_mov(QString::number(nord), "CORSA - VELOCE", "7", "FORNITORE DI SCARPE E CALZATURE SRL", "10/01/2015",
                 "DDT 12 DEL 9 GENNAIO", "10", "", "5,25"),
        riga_mov(QString::number(nord), "CORSA - VELOCE", "1", "CLIENTE SPA", "01/02/2015", "", "", "1", "9"),
        riga_mov("1234", "ROSSI - ZAINO", "2", "CLIENTE SPA", "15/03/2015", "", "", "2,5", "30"),
        riga_mov(QString::number(nord), "CORSA - VELOCE", "3", "CLIENTE SPA", "01/04/2015", "", "", "4", "9")};

    movimenti_totali_articoli w;
    QCOMPARE(w.Combo1->currentText(), QString());
    QCOMPARE(w.Combo2->currentText(), QString());
    if (deposito == "*")
        QVERIFY(seleziona_combo(w.Combo1, TUTTI));
    else if (deposito.startsWith('~'))
        w.Combo1->setEditText(deposito.mid(1));
    else if (!deposito.isEmpty())
        QVERIFY(seleziona_combo(w.Combo1, nord));
    if (categoria == "*")
        QVERIFY(seleziona_combo(w.Combo2, TUTTI));
    else if (!categoria.isEmpty())
        QVERIFY(seleziona_combo(w.Combo2, borse));
    w.Text7->setText(dal);
    w.Text8->setText(al);
    // Picking filters changes nothing until a rebuild.
    QCOMPARE(w.movimenti()->rowCount(), 0);

    QTest::mouseClick(w.Stampa, Qt::LeftButton);
    attendi_calcoli();
    QStringList attese = intestazione_movimenti("Articolo");
    for (int i : movimenti)
        attese << tutte.at(i);
    QCOMPARE(righe_modello(w.movimenti()), attese);
    QCOMPARE(anteprime_registrate().size(), 1);
    QCOMPARE(anteprime_registrate().first().titolo, titolo);
    QCOMPARE(anteprime_registrate().first().testo.count("CLIENTE SPA"),
             int(movimenti.contains(1)) + int(movimenti.contains(2)) + int(movimenti.contains(3)));
}

void TestWarehouse::limiti_del_periodo_data()
{
    QTest::addColumn<QString>("dal");
    QTest::addColumn<QString>("al");
    QTest::addColumn<int>("righe");
    QTest::newRow("tutto, anche senza data") << ""
                                             << "" << 7;
    QTest::newRow("dal primo del mese") << "2015-02-01"
                                        << "" << 5;
    QTest::newRow("fino a fine mese") << ""
                                      << "2015-02-28" << 3;
    QTest::newRow("un giorno") << "2015-03-01"
                               << "2015-03-01" << 1;
    QTest::newRow("anni dopo") << "2016-01-01"
                               << "2017-12-31" << 2;
}

void TestWarehouse::limiti_del_periodo()
{
    QFETCH(QString, dal);
    QFETCH(QString, al);
    QFETCH(int, righe);
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "M", "X");
    for (const char *data : {"2016-12-31", "2015-02-01", "2015-01-31", "2017-01-01", "2015-03-01", "2015-02-28"})
        fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, QString::fromLatin1(data), 1, {{a, 1}});
    fx->uscita(FixtureMagazzino::FATTURA, QVariant(), 1, {{a, 1}});
    RichiestaMovimenti r;
    r.dal = dal;
    r.al = al;
    QVERIFY(ricostruisci_mastro_articoli(SESSIONE, FINESTRA_TOTALI, r).riuscito);
    QCOMPARE(righe_sessione(*amb, "mastro_articoli_periodo", SESSIONE), righe);
    // Written in date order: insertion order is the order every reader uses.
    QCOMPARE(
        amb->valore("select group_concat(data, ',') from (select data from mastro_articoli_periodo order by rowid)"),
        amb->valore("select group_concat(data, ',') from (select data from mastro_articoli_periodo"
                    " order by data, rowid)"));
}

void TestWarehouse::lista_movimenti_lunga()
{
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "M", "X");
    QList<Riga> righe;
    for (int i = 0; i < 300; ++i)
        righe.append({a, double(i + 1)});
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-03-01", 1, righe);
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-01", 1, righe);
    QVERIFY(ricostruisci_mastro_articoli(SESSIONE, FINESTRA_TOTALI, {}).riuscito);
    ModelloMovimenti m;
    m.carica(SESSIONE, FINESTRA_TOTALI, intestazione_movimenti("Articolo"));
    QCOMPARE(m.rowCount(), 602);
    // Lines on either side of a page break, and the last, read in date order.
    for (int riga : {2, 257, 258, 301, 302, 601}) {
        const QString t = m.testo_riga(riga);
        const int n = (riga - 2) % 300 + 1;
        QCOMPARE(t.mid(77, 10), riga < 302 ? "01/01/2015" : "01/03/2015");
        QCOMPARE(t.mid(104, 10).trimmed(), QString::number(n));
    }
    QCOMPARE(m.testo_riga(602), QString());

    // A page the view asks for that cannot be read: the view meets no error, the list ends before
    // that page with a line saying it is incomplete (the pages read stay), and the user is told once.
    m.carica(SESSIONE, FINESTRA_TOTALI, intestazione_movimenti("Articolo"));
    QVERIFY(!m.testo_riga(2).isEmpty());
    amb->sql("alter table lavoro_mastro_articoli_periodo.mastro_articoli_periodo rename to altre_righe");
    amb->messaggi.svuota();
    QCOMPARE(m.data(m.index(300, 0)).toString(), QString());
    QCOMPARE(m.data(m.index(301, 0)).toString(), QString());
    QTRY_VERIFY(m.incompleta());
    QCOMPARE(m.rowCount(), 2 + 256 + 1);
    QCOMPARE(m.testo_riga(2 + 256), riga_elenco_incompleto());
    QVERIFY(!m.testo_riga(2).isEmpty());
    QTRY_COMPARE(amb->messaggi.mostrati.size(), 1);
    QVERIFY2(amb->messaggi.ultimo().contains("La lettura dei dati si è interrotta"),
             qPrintable(amb->messaggi.ultimo()));
}

void TestWarehouse::scrittura_fallita()
{
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "M", "X");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{a, 4}});
    movimenti_totali_articoli w;
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    attendi_calcoli();
    QVERIFY(ricostruisci_magazzino(SESSIONE).riuscito);
    QCOMPARE(w.movimenti()->rowCount(), 3);
    amb->sql("create trigger lavoro_mastro_articoli_periodo.blocca_mastro before insert on mastro_articoli_periodo"
             " begin select raise(abort, 'bloccato'); end");
    amb->sql("create trigger lavoro_magazzino.blocca_magazzino before insert on magazzino"
             " begin select raise(abort, 'bloccato'); end");

    QTest::mouseClick(w.Command2, Qt::LeftButton);
    attendi_calcoli();
    QVERIFY(amb->messaggi.ultimo().startsWith("Errore: "));
    QCOMPARE(w.movimenti()->rowCount(), 0);
    const Esito e = ricostruisci_magazzino(SESSIONE, a);
    QVERIFY(!e);
    QVERIFY(e.errore.startsWith("Errore: "));
    // Nothing half-written, and nothing of the last good rebuilds either: they went with the
    // files, so that no print takes them for the last reading.
    QCOMPARE(righe_sessione(*amb, "mastro_articoli_periodo", SESSIONE), 0);
    QCOMPARE(righe_sessione(*amb, "magazzino", SESSIONE), 0);
    QVERIFY(!magazzino_completo(SESSIONE));
}

void TestWarehouse::movimenti_di_molti_anni_data()
{
    QTest::addColumn<QString>("interruzione");
    QTest::newRow("fino in fondo") << "";
    QTest::newRow("nuova richiesta") << "richiesta";
    QTest::newRow("finestra chiusa") << "chiusura";
}

// Years of movements rebuilt while another copy saves: its save goes through at once (the rows
// are not in the archive), the rows are the same and in the same order as the documents give
// them, and a rebuild dropped half-way leaves none of its rows (those of the rebuild before stay,
// or the next one's are there, the earlier ones cleared after it).
void TestWarehouse::movimenti_di_molti_anni()
{
    QFETCH(QString, interruzione);
    const int giorni = giorni_lenti(*amb, 3);
    movimenti_lenti(*amb, fx->articolo("A1", fx->tipologia("CAT"), "M", "X"), giorni);
    auto w = std::make_unique<movimenti_totali_articoli>();
    w->Text7->setText("01/01/2015");
    w->Text8->setText("31/01/2015");
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    attendi_calcoli();
    const QString gennaio = movimenti_attesi("2015-01-01", "2015-01-31");
    QCOMPARE(movimenti_scritti(), gennaio);

    w->Text7->clear();
    w->Text8->clear();
    AltraCopia altra(amb->file_db(), 300);
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    if (interruzione.isEmpty()) {
        attendi_calcoli();
        QCOMPARE(movimenti_scritti(), movimenti_attesi("2015-01-01", "2099-12-31"));
        QCOMPARE(w->movimenti()->rowCount(), 2 + 3 * giorni);
    } else {
        // Half-way: the rows being written, none of them seen yet.
        QTest::qWait(400);
        QCOMPARE(w->movimenti()->rowCount(), 0);
        QCOMPARE(movimenti_scritti(), gennaio);
        QElapsedTimer tempo;
        tempo.start();
        if (interruzione == "richiesta") {
            w->Text7->setText("01/02/2015");
            w->Text8->setText("28/02/2015");
            QTest::mouseClick(w->Command2, Qt::LeftButton);
        } else {
            w.reset();
        }
        QVERIFY2(tempo.elapsed() < RILASCIO_MASSIMO_MS, qPrintable(QString::number(tempo.elapsed())));
        attendi_calcoli();
        QCOMPARE(movimenti_scritti(), w ? movimenti_attesi("2015-02-01", "2015-02-28") : gennaio);
    }
    const qint64 salvataggio = altra.durata();
    QVERIFY2(salvataggio >= 0 && salvataggio < ATTESA_MASSIMA_SALVATAGGIO_MS, qPrintable(QString::number(salvataggio)));
}

// The session's work files stay smaller than the archive over every long reading. The movements
// of every year are the largest rows by far (827,000 in the ten-year data set, an archive of
// 282 MB): a row keeps its texts as shown, without the blanks the list adds back, and no index
// (about 140 bytes a row there, where blanks and an index made 270); and a second reading takes
// the first one's place in the file, never stands beside it. Here a row takes about 115 bytes;
// the blanks would make it near 200, the index near 180.
void TestWarehouse::spazio_dei_movimenti()
{
    constexpr int GIORNI = 2000;
    molti_movimenti(*amb, fx->articolo("A1", fx->tipologia("CAT"), "MARCA", "MODELLO"), GIORNI);
    movimenti_totali_articoli w;
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    attendi_calcoli();
    QCOMPARE(w.movimenti()->rowCount(), 2 + 3 * GIORNI);
    const qint64 una = byte_di_lavoro(*amb);
    const qint64 movimenti = QFileInfo(QDir(dati::cartella_lavoro(amb->file_db(), SESSIONE))
                                           .filePath(tabella_movimenti(FINESTRA_TOTALI) + QStringLiteral(".db")))
                                 .size();
    QVERIFY2(movimenti <= 150 * 3 * GIORNI, qPrintable(QString::number(double(movimenti) / (3 * GIORNI))));
    const QStringList attese{w.movimenti()->testo_riga(2), w.movimenti()->testo_riga(1 + 3 * GIORNI)};
    for (int volta = 0; volta < 2; ++volta) {
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        attendi_calcoli();
        QCOMPARE(w.movimenti()->rowCount(), 2 + 3 * GIORNI);
        QCOMPARE((QStringList{w.movimenti()->testo_riga(2), w.movimenti()->testo_riga(1 + 3 * GIORNI)}), attese);
        QVERIFY2(byte_di_lavoro(*amb) <= una + una / 20,
                 qPrintable(QStringLiteral("%1 > %2").arg(byte_di_lavoro(*amb)).arg(una)));
    }
}

void TestWarehouse::righe_tolte_a_tratti_data()
{
    QTest::addColumn<QString>("come");
    QTest::newRow("scelta di un articolo") << "articolo";
    QTest::newRow("uscita dal programma") << "uscita";
}

// The movement rows of every year that the period window left (rows that are slow to go, as a
// million rows of a busy firm's ten years are) are never waited for: an article chosen meanwhile
// shows its own movements at once and leaves them, and the program's end takes the session's
// work files whole; another copy's save meanwhile goes through at once.
void TestWarehouse::righe_tolte_a_tratti()
{
    QFETCH(QString, come);
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "M", "X");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{a, 4}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", 1, {{a, 1}});
    amb->sql("with recursive n(i) as (select 0 union all select i + 1 from n where i < 19999)"
             " insert into mastro_articoli_periodo (id_articolo, data, id_sessione, finestra) select ?, "
             "date('2015-01-01', '+'"
             " || (i / 10) || ' days'), ?, ? from n",
             {a, SESSIONE, FINESTRA_TOTALI});
    amb->sql("create trigger lavoro_mastro_articoli_periodo.lento after delete on mastro_articoli_periodo"
             " begin select length(replace(hex(zeroblob(150000 + old.rowid % 2)), '0', '1')); end");

    AltraCopia altra(amb->file_db(), 100);
    QElapsedTimer tempo;
    tempo.start();
    if (come == "articolo") {
        Movimenti_articoli w;
        seleziona_riga(w.List1, indice_articolo(w.List1, a));
        attendi_calcoli();
        QCOMPARE(w.movimenti()->rowCount(), 2 + 2);
        QCOMPARE(righe_finestra(*amb, FINESTRA_ARTICOLO), 2);
        QCOMPARE(
            amb->valore("select count(*) from mastro_articoli_periodo where finestra = ?", {FINESTRA_TOTALI}).toInt(),
            20000);
    } else {
        amb->messaggi.risposte.enqueue(false); // no backup copy
        principale p;
        p.setAttribute(Qt::WA_DeleteOnClose, false);
        p.carica();
        p.scarica();
        QVERIFY(!QFileInfo::exists(dati::cartella_lavoro(amb->file_db(), SESSIONE)));
    }
    QVERIFY2(tempo.elapsed() < 3000, qPrintable(QString::number(tempo.elapsed())));
    const qint64 salvataggio = altra.durata();
    QVERIFY2(salvataggio >= 0 && salvataggio < ATTESA_MASSIMA_SALVATAGGIO_MS, qPrintable(QString::number(salvataggio)));
}

// An article chosen while the period window reads every year (a reading of seconds, as ten years
// of a busy firm's are) shows its movements at once: the two windows never wait for each other's
// reading, and the long one still ends with all its rows.
void TestWarehouse::articolo_durante_tutti_gli_anni()
{
    const int giorni = giorni_lenti(*amb, 3);
    const qint64 cat = fx->tipologia("CAT");
    movimenti_lenti(*amb, fx->articolo("A1", cat, "M", "X"), giorni);
    const qint64 b = fx->articolo("B1", cat, "M", "Y");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", 1, {{b, 4}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", 1, {{b, 1}});

    movimenti_totali_articoli periodo;
    Movimenti_articoli articolo;
    QTest::mouseClick(periodo.Command2, Qt::LeftButton);
    // The long reading under way, none of its rows seen yet.
    QTest::qWait(400);
    QCOMPARE(periodo.movimenti()->rowCount(), 0);
    QElapsedTimer tempo;
    tempo.start();
    seleziona_riga(articolo.List1, indice_articolo(articolo.List1, b));
    QTRY_COMPARE_WITH_TIMEOUT(articolo.movimenti()->rowCount(), 2 + 2, ATTESA_RIGHE_LENTE_MS);
    const qint64 scelta = tempo.elapsed();
    QVERIFY2(periodo.movimenti()->rowCount() == 0, qPrintable(QString::number(scelta)));
    QVERIFY2(scelta < RILASCIO_MASSIMO_MS, qPrintable(QString::number(scelta)));
    QCOMPARE(articolo.Text4->text(), QStringLiteral("3"));
    attendi_calcoli();
    QCOMPARE(periodo.movimenti()->rowCount(), 2 + 3 * giorni + 2);
}

// ---- the stock kept up to date ----

void TestWarehouse::giacenze_tenute_casuali()
{
    ScrittureCasuali::prepara();
    ScrittureCasuali scritture(20150305);
    QString errore;
    qsizetype piu_righe = 0; // the most stock rows a check saw: the writes were not idle
    const auto in_passo = [&] {
        const QString diff = differenze_dalla_ricostruzione();
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // What the readers make of it: the stock view's rows (with the types' segno) and the stock
        // on hand of every article, against sums made afresh from the stored lines.
        QVERIFY(ricostruisci_magazzino(SESSIONE).riuscito);
        QCOMPARE(righe_del_magazzino(SESSIONE), righe_dalle_righe_fatturate());
        piu_righe = qMax(piu_righe, righe_del_magazzino(SESSIONE).size());
        dati::Istruzione q = esegui("select id_articolo from articoli");
        while (q.next()) {
            const qint64 a = q.value(0).toLongLong();
            QCOMPARE(calcola_giacenza(a), giacenza_dalle_righe_fatturate(a));
        }
    };
    for (int i = 1; i <= 400; ++i) {
        QVERIFY2(scritture.passo(&errore), qPrintable(errore));
        if (i % 40 == 0) {
            in_passo();
            if (QTest::currentTestFailed())
                return;
        }
    }
    QVERIFY(piu_righe >= 10);

    // A type's stock flag changed in the document types' grid.
    ModelloTipologie tipi;
    int riga = 0;
    while (riga < tipi.rowCount() && tipi.data(tipi.index(riga, tipi.fieldIndex("tipo"))).toInt() != 7)
        ++riga;
    QVERIFY(tipi.setData(tipi.index(riga, tipi.fieldIndex("magazzino")), 0));
    in_passo();

    // The full rebuild from the lines gives the very table the writes kept.
    const QString tenuta = istantanea();
    amb->sql("delete from giacenze_regola");
    QVERIFY(!giacenze_in_regola());
    QVERIFY(ricostruisci_giacenze());
    QVERIFY(giacenze_in_regola());
    QCOMPARE(istantanea(), tenuta);
}

void TestWarehouse::giacenze_dopo_un_arresto()
{
    ScrittureCasuali::prepara();
    // Killed wherever it stands after some writes, three times over.
    for (int seme : {1, 2, 3}) {
        QProcess scrittore;
        scrittore.start(BRIVAO_SCRITTORE, {amb->file_db(), QString::number(seme)});
        QVERIFY2(aspetta_riga(scrittore, "30"), scrittore.readAllStandardError().constData());
        scrittore.kill();
        QVERIFY(scrittore.waitForFinished());
        const QString diff = differenze_dalla_ricostruzione();
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
    // Killed half-way through a save whose lines are replaced and header written: nothing of
    // it stays, in the lines, the headers or the kept stock.
    const QString prima = istantanea();
    QProcess scrittore;
    scrittore.start(BRIVAO_SCRITTORE, {amb->file_db(), "4", "a_meta"});
    QVERIFY2(aspetta_riga(scrittore, "a meta"), scrittore.readAllStandardError().constData());
    scrittore.kill();
    QVERIFY(scrittore.waitForFinished());
    QCOMPARE(istantanea(), prima);
    QVERIFY(differenze_dalla_ricostruzione().isEmpty());
}

void TestWarehouse::giacenze_fuori_regola_data()
{
    QTest::addColumn<QString>("timbro"); // how the stamp row is spoilt
    QTest::addColumn<QString>("via");    // who finds it out
    QTest::addColumn<bool>("bloccato");  // the rebuild cannot write
    QTest::newRow("timbro mancante, vista") << "delete from giacenze_regola"
                                            << "vista" << false;
    QTest::newRow("regola vecchia, vista") << "update giacenze_regola set versione = 0"
                                           << "vista" << false;
    QTest::newRow("timbro mancante, movimenti") << "delete from giacenze_regola"
                                                << "movimenti" << false;
    QTest::newRow("regola vecchia, avvio") << "update giacenze_regola set versione = 0"
                                           << "avvio" << false;
    QTest::newRow("avvio, archivio che rifiuta la scrittura") << "delete from giacenze_regola"
                                                              << "avvio" << true;
}

void TestWarehouse::giacenze_fuori_regola()
{
    QFETCH(QString, timbro);
    QFETCH(QString, via);
    QFETCH(bool, bloccato);
    const qint64 cat = fx->tipologia("CAT");
    const qint64 dep = fx->deposito("NORD");
    const qint64 a = fx->articolo("A1", cat, "MARCA", "MOD", 2.0);
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", dep, {{a, 10}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", dep, {{a, 3}});
    // The kept table of a file that was written without it, and a stamp that says so.
    amb->sql("update giacenze set giacenza = giacenza + 5000000, righe = righe + 1");
    amb->sql("insert into giacenze (articolo, deposito, direzione, righe, giacenza, netto) values (?, 9, 1, 1, 1, 1)",
             {a});
    amb->sql(timbro);
    const QString guasta = istantanea();
    if (bloccato)
        amb->sql(
            "create temp trigger blocca before insert on giacenze_regola begin select raise(abort, 'bloccato'); end");

    if (via == "vista") {
        magazzino w;
        QCOMPARE(righe_lista(w.List1),
                 (QStringList{riga_vista("CAT", "MARCA", "MOD", dep, "7", "2"), "Valore totale: 14"}));
    } else if (via == "movimenti") {
        Movimenti_articoli w;
        seleziona_riga(w.List1, indice_articolo(w.List1, a));
        attendi_calcoli();
        QCOMPARE(righe_lista(w.List3).size(), 2);
        QVERIFY(righe_lista(w.List3).first().endsWith("-> Giacenza " + campo("7", 10)));
    } else {
        principale p;
        p.carica();
    }
    if (bloccato) {
        // Nothing half-written: the table and the stamp as they were, and the user told why.
        QVERIFY(amb->messaggi.ultimo().startsWith("Errore: "));
        QVERIFY(!giacenze_in_regola());
        QCOMPARE(istantanea(), guasta);
        return;
    }
    QVERIFY(giacenze_in_regola());
    QVERIFY(differenze_dalla_ricostruzione().isEmpty());
    QCOMPARE(calcola_giacenza(a), qint64(7));
}

void TestWarehouse::giacenze_del_segno_letto_prima_data()
{
    QTest::addColumn<QString>("segno"); // as an earlier version stored it, in SQL
    QTest::addColumn<int>("prima");     // what the earlier reading of it kept of 5 units bought
    QTest::newRow("segno 0") << "0" << 0;
    QTest::newRow("segno vuoto") << "''" << 0;
    QTest::newRow("segno 2") << "2" << 10;
}

// An archive of schema 4, whose view took a stored sign as it was (unset as 1), with the kept
// stock summed by that reading and stamped with its rule (2): at start the view reads the sign as
// -1 when negative and 1 otherwise, and the kept stock is rebuilt by that reading.
void TestWarehouse::giacenze_del_segno_letto_prima()
{
    QFETCH(QString, segno);
    QFETCH(int, prima);
    const QString vista = amb->valore("select sql from sqlite_master where name = 'v_tipologie_documenti'").toString();
    const QString lettura = "CASE WHEN segno < 0 THEN -1 ELSE 1 END AS segno";
    QVERIFY(vista.contains(lettura));
    amb->sql("drop view v_tipologie_documenti");
    amb->sql(QString(vista).replace(lettura, "coalesce(segno, 1) AS segno"));
    amb->sql("PRAGMA user_version = 4");
    amb->sql("update tipologie_documenti set segno = " + segno + " where tipo = ?",
             {FixtureMagazzino::FATTURA_ACQUISTO});
    const qint64 dep = fx->deposito("NORD");
    const qint64 a = fx->articolo("A1", fx->tipologia("CAT"), "MARCA", "MOD");
    fx->entrata(FixtureMagazzino::FATTURA_ACQUISTO, "2015-01-10", dep, {{a, 5}});
    fx->uscita(FixtureMagazzino::FATTURA, "2015-02-10", dep, {{a, 3}});
    amb->sql("update giacenze_regola set versione = 2");
    const QString giacenza_entrata = "select giacenza / 1000000 from giacenze where articolo = ? and direzione = 1";
    QCOMPARE(amb->valore(giacenza_entrata, {a}).toInt(), prima);

    chiudi_archivio();
    {
        frmLogin accesso;
        accesso.setAttribute(Qt::WA_DeleteOnClose, false);
        QVERIFY(accesso.carica());
        principale p;
        p.setAttribute(Qt::WA_DeleteOnClose, false);
        p.carica();
    }
    QVERIFY2(amb->messaggi.mostrati.isEmpty(), qPrintable(amb->messaggi.testi().join('|')));
    QCOMPARE(dati::versione_archivio(), dati::versione_schema(dati::schema_del_programma()));
    QVERIFY(giacenze_in_regola());
    QVERIFY(differenze_dalla_ricostruzione().isEmpty());
    QCOMPARE(amb->valore(giacenza_entrata, {a}).toInt(), 5);
}

QTEST_MAIN(TestWarehouse)
#include "test_warehouse.moc"
