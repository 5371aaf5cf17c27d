// The session's work rows stand in files of the session's own, never in the shared archive: each
// reading that writes them, and the clearing of its earlier rows, leaves another copy's saves
// going through at once; a run of all of them leaves the archive's size and free pages as they
// were; a killed copy's work files go at the next start, a live copy's stay.
#include "app/calcolo_di_fondo.h"
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "app/righe_di_lavoro.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "db/transazione.h"
#include "documents/modello_documenti.h"
#include "payments/Agenti.h"
#include "payments/Statistiche1.h"
#include "payments/mastrini.h"
#include "reports/report.h"
#include "statistics/statistiche_mensili.h"
#include "tests/support/altra_copia.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/disco_guasto.h"
#include "tests/support/disco_pieno.h"
#include "tests/support/guasti.h"
#include "tests/support/mano.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/magazzino.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/movimenti_totali_articoli.h"

#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace {

// dormi(ms): a pause in a statement, as a slow disk or a busy firm's rows would make it. Every
// connection opened while it is on has it: the work threads' too.
void dormi(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    QThread::msleep(static_cast<unsigned long>(sqlite3_value_int(argv[0])));
    sqlite3_result_null(ctx);
}

int registra_dormi(sqlite3 *conn, char **, const sqlite3_api_routines *)
{
    return sqlite3_create_function(conn, "dormi", 1, SQLITE_UTF8, nullptr, dormi, nullptr, nullptr);
}

// The rows of the work tables made slow to write and to clear: a few milliseconds each where a
// reading writes hundreds, a tenth of a second where it writes tens, most of a second where it
// writes one or two, so that a reading that held the archive would keep a save waiting well past
// the bound below.
void righe_lente()
{
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(registra_dormi));
    registra_dormi(dati::connessione_sqlite(db()), nullptr, nullptr);
    for (const QString &t : dati::tabelle_di_lavoro()) {
        const bool una_o_due = t == QLatin1String("magazzino") || t == QLatin1String("debiti_crediti");
        const bool poche = t == QLatin1String("appo_mensili");
        for (const char *quando : {"insert", "delete"})
            QVERIFY(dati::scrivi(QStringLiteral("create trigger %1.lento_%2 after %2 on %3 begin select dormi(%4); end")
                                     .arg(dati::schema_lavoro(t), QLatin1String(quando), t)
                                     .arg(una_o_due ? 800
                                          : poche   ? 100
                                                    : 3)));
    }
}

// A firm in small: an article sold a hundred times to one customer through an agent, each sale
// paid, and bought fifty times from one supplier.
struct Dati
{
    qint64 articolo = 0;
    qint64 cliente = 0;
    qint64 agente = 0;
};

Dati dati_di_prova(AmbienteTest &amb)
{
    Dati d;
    d.articolo = prova::articolo();
    d.cliente = prova::cliente();
    prova::Cliente f;
    f.ragione_sociale = QStringLiteral("FORNITORE SPA");
    f.tipo_cf = 2;
    const qint64 fornitore = prova::cliente(f);
    d.agente = amb.sql(QStringLiteral("insert into agenti (codice_agente, ragione_sociale_agente,"
                                      " percentuale_provvigione) values ('A1', 'AGENTE', 5)"));
    for (int i = 1; i <= 100; ++i) {
        prova::Documento doc;
        doc.numero = i;
        doc.data = QDate(2015, 1, 1).addDays(i * 3).toString(Qt::ISODate);
        doc.cliente = d.cliente;
        doc.righe = {prova::Riga{2, 10, 22, 0, d.articolo}};
        doc.colonne = {{QStringLiteral("agente"), d.agente}, {QStringLiteral("percentuale_provvigione_fattura"), 5}};
        const qint64 id = prova::documento(doc);
        amb.sql(QStringLiteral("insert into pagamenti (id_numero_fattura_pagata, importo_pagato, data_pagamento,"
                               " modalita_pagamento) select id_numero, totale_fattura, data, 'CONTANTI'"
                               " from fatture_uscita where id_numero = ?"),
                {id});
    }
    amb.sql(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 50)"
                           " insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura, cliente,"
                           " ragione_sociale_dest, magazzino_entrata, totale_imponibile, iva, totale_fattura)"
                           " select 'E' || i, i, date('2015-01-02', '+' || (i * 5) || ' days'), 7, ?, 'FORNITORE SPA',"
                           " 1, 1000000, 220000, 1220000 from n"),
            {fornitore});
    amb.sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                           " aliquota_iva, sconto, stato) select id_fattura, ?, 3, 100, 22, 0, 0 from fatture_entrata"),
            {d.articolo});
    return d;
}

// The firm of dati_di_prova `volte` times over: each document again, outgoing and incoming, with
// its lines and its payment, under keys and numbers of its own. The work files of every reading
// then span many pages.
void moltiplica(AmbienteTest &amb, int volte)
{
    const auto colonne = [](const QString &tabella) {
        QStringList c;
        dati::Istruzione q = esegui(QStringLiteral("select name from pragma_table_info(?) where pk = 0"), {tabella});
        while (q.next())
            c << q.value(0).toString();
        return c;
    };
    // The columns of `tabella` copied from the row `f`, those in `cambiate` as they say.
    const auto copia = [&](const QString &tabella, const QMap<QString, QString> &cambiate) {
        QStringList valori;
        const QStringList c = colonne(tabella);
        for (const QString &n : c)
            valori << cambiate.value(n, QStringLiteral("f.") + n);
        return QStringLiteral("insert into %1 (%2) select %3").arg(tabella, c.join(','), valori.join(','));
    };
    amb.sql(QStringLiteral("create temp table volte as with recursive n(i) as (select 1 union all select i + 1 from n"
                           " where i < ?) select i from n"),
            {volte});
    const QString chiave = QStringLiteral("f.id_fattura || '-' || k.i");
    for (const char *documenti : {"fatture_uscita", "fatture_entrata"})
        amb.sql(copia(QLatin1String(documenti), {{QStringLiteral("id_fattura"), chiave},
                                                 {QStringLiteral("numero"), QStringLiteral("f.numero + k.i * 1000")}}) +
                QStringLiteral(" from %1 f, volte k where f.id_fattura not like '%-%'").arg(QLatin1String(documenti)));
    amb.sql(copia(QStringLiteral("elementi_fatturati"), {{QStringLiteral("id_fattura"), chiave}}) +
            QStringLiteral(" from elementi_fatturati f, volte k where f.id_fattura not like '%-%'"));
    amb.sql(copia(QStringLiteral("pagamenti"),
                  {{QStringLiteral("id_numero_fattura_pagata"),
                    QStringLiteral("(select n.id_numero from fatture_uscita n where n.id_fattura = d.id_fattura"
                                   " || '-' || k.i)")}}) +
            QStringLiteral(" from pagamenti f join fatture_uscita d on d.id_numero = f.id_numero_fattura_pagata,"
                           " volte k"));
    amb.sql(QStringLiteral("drop table volte"));
}

int riga_con_id(const QListWidget *l, qint64 id)
{
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->data(Qt::UserRole).toLongLong() == id)
            return i;
    return -1;
}

// A reading as a hand asks for it: the window it needs, what asks (again) for its figures, and
// the work tables it writes; what the hand prints afterwards, and how many of the reading's rows
// the window shows, its list read to the end as a hand scrolling down would (none for a window
// whose lists are not the work rows).
struct Lettura
{
    std::function<QWidget *()> apri;
    std::function<void(QWidget *)> leggi;
    QStringList tabelle = {};
    std::function<void(QWidget *)> stampa = {};
    std::function<int(QWidget *)> mostrate = {};
    // What the window shows of the reading's rows as it stands, reading nothing more: its lists'
    // rows and its totals; empty when it shows none.
    std::function<QString(QWidget *)> in_vista = {};
};

// The texts of the boxes `nomi` of `w` that are not empty.
QString caselle(QWidget *w, std::initializer_list<const char *> nomi)
{
    QStringList t;
    for (const char *n : nomi)
        if (const QString x = controllo<QLineEdit>(w, n)->text(); !x.isEmpty())
            t << QStringLiteral("%1=%2").arg(QLatin1String(n), x);
    return t.join(QLatin1Char(' '));
}

// "<n> righe" for a list that holds rows, with `altro`, blank-separated; empty when neither.
QString righe_e(int righe, const QString &altro)
{
    QStringList t;
    if (righe > 0)
        t << QStringLiteral("%1 righe").arg(righe);
    if (!altro.isEmpty())
        t << altro;
    return t.join(QLatin1Char(' '));
}

// The lines of a movements list, every page read as the view would, then what the list holds once
// the events it posted are over.
int righe_movimenti(warehouse::ModelloMovimenti *m)
{
    for (int r = 0; r < m->rowCount(); ++r)
        m->testo_riga(r);
    QCoreApplication::processEvents();
    return m->rowCount();
}

int righe_mastrino(QWidget *w)
{
    auto *m = static_cast<payments::FinestraMastro *>(w)->modello();
    m->carica_tutto();
    QCoreApplication::processEvents();
    return m->rowCount();
}

QMap<QString, Lettura> letture(const Dati &d, AmbienteTest *amb)
{
    QMap<QString, Lettura> l;
    l.insert(QStringLiteral("Movimenti di Magazzino, tutti gli anni"),
             {[] { return new warehouse::movimenti_totali_articoli; }, [](QWidget *w) { premi(w, "Command2"); }});
    l.insert(QStringLiteral("Movimenti per Articolo, un articolo scelto"),
             {[] { return new warehouse::Movimenti_articoli; },
              [d](QWidget *w) {
                  auto *m = static_cast<warehouse::Movimenti_articoli *>(w);
                  m->List1->setCurrentRow(-1);
                  seleziona_riga(m->List1, riga_con_id(m->List1, d.articolo));
                  attendi_calcoli();
              }});
    l.insert(QStringLiteral("Mastrini Clienti, tutti i clienti"),
             {[] {
                  auto *w = new payments::Mastrini_clienti;
                  attendi_calcoli();
                  seleziona_combo(controllo<QComboBox>(w, "Combo2"), 1);
                  return w;
              },
              [](QWidget *w) { premi(w, "Command1"); }});
    l.insert(QStringLiteral("Mastrini Clienti, un cliente"), {[] {
                                                                  auto *w = new payments::Mastrini_clienti;
                                                                  attendi_calcoli();
                                                                  seleziona_combo(controllo<QComboBox>(w, "Combo2"), 1);
                                                                  return w;
                                                              },
                                                              [d](QWidget *w) {
                                                                  auto *lista = controllo<QListWidget>(w, "List2");
                                                                  lista->setCurrentRow(-1);
                                                                  seleziona_riga(lista, riga_con_id(lista, d.cliente));
                                                                  attendi_calcoli();
                                                              }});
    l.insert(QStringLiteral("Mastrini Fornitori"), {[] {
                                                        auto *w = new payments::mastrini;
                                                        attendi_calcoli();
                                                        seleziona_combo(controllo<QComboBox>(w, "Combo2"), 1);
                                                        return w;
                                                    },
                                                    [](QWidget *w) { premi(w, "Command1"); }});
    l.insert(QStringLiteral("Visualizza Magazzino"),
             {[] { return new warehouse::magazzino; }, [](QWidget *w) { premi(w, "Command1"); }});
    l.insert(QStringLiteral("Debiti, Crediti"), {[] { return new payments::Statistiche1; },
                                                 [](QWidget *w) {
                                                     static_cast<payments::Statistiche1 *>(w)->aggiorna_valori();
                                                     attendi_calcoli();
                                                 }});
    l.insert(QStringLiteral("Agenti, estratto conto"), {[d] {
                                                            auto *w = new payments::Agenti;
                                                            auto *lista = controllo<QListWidget>(w, "List1");
                                                            seleziona_riga(lista, riga_con_id(lista, d.agente));
                                                            return w;
                                                        },
                                                        [amb](QWidget *w) {
                                                            amb->messaggi.risposte.enqueue(false); // no print
                                                            static_cast<payments::Agenti *>(w)->stampa_estratto_conto();
                                                        }});
    l.insert(QStringLiteral("Statistiche Temporali"), {[] {
                                                           auto *w = new statistics::statistiche_mensili;
                                                           w->Combo1->setEditText(QStringLiteral("2015"));
                                                           return w;
                                                       },
                                                       [](QWidget *w) { premi(w, "Command1"); }});
    const QMap<QString, QStringList> tabelle{
        {QStringLiteral("Movimenti di Magazzino, tutti gli anni"), {QStringLiteral("mastro_articoli_periodo")}},
        {QStringLiteral("Movimenti per Articolo, un articolo scelto"),
         {QStringLiteral("magazzino"), QStringLiteral("mastro_articoli")}},
        {QStringLiteral("Mastrini Clienti, tutti i clienti"), {QStringLiteral("mastro_ex")}},
        {QStringLiteral("Mastrini Clienti, un cliente"), {QStringLiteral("mastro_ex")}},
        {QStringLiteral("Mastrini Fornitori"), {QStringLiteral("mastro_ex")}},
        {QStringLiteral("Visualizza Magazzino"), {QStringLiteral("magazzino")}},
        {QStringLiteral("Debiti, Crediti"), {QStringLiteral("debiti_crediti")}},
        {QStringLiteral("Agenti, estratto conto"), {QStringLiteral("mastro_agenti")}},
        {QStringLiteral("Statistiche Temporali"), {QStringLiteral("appo_mensili")}},
    };
    for (auto i = l.begin(); i != l.end(); ++i)
        i->tabelle = tabelle.value(i.key());
    const auto premi_stampa = [](QWidget *w) { premi(w, "Command2"); };
    l[QStringLiteral("Movimenti di Magazzino, tutti gli anni")].stampa = [](QWidget *w) {
        static_cast<warehouse::movimenti_totali_articoli *>(w)->Stampa_m();
    };
    l[QStringLiteral("Movimenti per Articolo, un articolo scelto")].stampa = [](QWidget *w) {
        static_cast<warehouse::Movimenti_articoli *>(w)->Stampa_m();
    };
    for (const char *mastrino :
         {"Mastrini Clienti, tutti i clienti", "Mastrini Clienti, un cliente", "Mastrini Fornitori"}) {
        l[QLatin1String(mastrino)].stampa = premi_stampa;
        l[QLatin1String(mastrino)].mostrate = righe_mastrino;
    }
    l[QStringLiteral("Visualizza Magazzino")].stampa = [](QWidget *w) {
        static_cast<warehouse::magazzino *>(w)->stampa_analitico();
    };
    l[QStringLiteral("Debiti, Crediti")].stampa = [](QWidget *w) {
        static_cast<payments::Statistiche1 *>(w)->Stampa();
    };
    l[QStringLiteral("Debiti, Crediti")].mostrate = [](QWidget *w) {
        return controllo<QListWidget>(w, "List1")->count() + controllo<QListWidget>(w, "List2")->count();
    };
    l[QStringLiteral("Agenti, estratto conto")].stampa = [amb](QWidget *w) {
        amb->messaggi.risposte.enqueue(true); // print
        static_cast<payments::Agenti *>(w)->stampa_estratto_conto();
    };
    l[QStringLiteral("Statistiche Temporali")].stampa = [](QWidget *w) {
        static_cast<statistics::statistiche_mensili *>(w)->stampa_grafico();
    };
    l[QStringLiteral("Movimenti di Magazzino, tutti gli anni")].mostrate = [](QWidget *w) {
        return righe_movimenti(static_cast<warehouse::movimenti_totali_articoli *>(w)->movimenti());
    };
    l[QStringLiteral("Movimenti per Articolo, un articolo scelto")].mostrate = [](QWidget *w) {
        return righe_movimenti(static_cast<warehouse::Movimenti_articoli *>(w)->movimenti());
    };
    for (const char *mastrino :
         {"Mastrini Clienti, tutti i clienti", "Mastrini Clienti, un cliente", "Mastrini Fornitori"})
        l[QLatin1String(mastrino)].in_vista = [](QWidget *w) {
            return righe_e(static_cast<payments::FinestraMastro *>(w)->modello()->rowCount(),
                           caselle(w, {"Text3", "Text4", "Text5"}));
        };
    l[QStringLiteral("Debiti, Crediti")].in_vista = [](QWidget *w) {
        return righe_e(controllo<QListWidget>(w, "List1")->count() + controllo<QListWidget>(w, "List2")->count(),
                       caselle(w, {"Text9", "Text10", "Text11"}));
    };
    l[QStringLiteral("Movimenti di Magazzino, tutti gli anni")].in_vista = [](QWidget *w) {
        return righe_e(static_cast<warehouse::movimenti_totali_articoli *>(w)->movimenti()->rowCount(), {});
    };
    l[QStringLiteral("Movimenti per Articolo, un articolo scelto")].in_vista = [](QWidget *w) {
        return righe_e(static_cast<warehouse::Movimenti_articoli *>(w)->movimenti()->rowCount() +
                           controllo<QListWidget>(w, "List3")->count(),
                       caselle(w, {"Text4", "Text5", "Text6"}));
    };
    return l;
}

// The reading's window opened and the reading asked for once, its work done.
std::unique_ptr<QWidget> aperta_e_letta(const Lettura &l)
{
    std::unique_ptr<QWidget> w(l.apri());
    attendi_calcoli();
    l.leggi(w.get());
    attendi_calcoli();
    return w;
}

// The rows of the work tables `tabelle`.
int righe_di_lavoro(AmbienteTest &amb, const QStringList &tabelle)
{
    int n = 0;
    for (const QString &t : tabelle)
        n += amb.valore(QStringLiteral("select count(*) from %1").arg(t)).toInt();
    return n;
}

// What the messages shown said of an error, all together.
QString errori(const AmbienteTest &amb)
{
    return amb.messaggi.testi().filter(QStringLiteral("Errore")).join(QLatin1Char('|'));
}

// A failure of the work files as a message tells it: never the archive's damage nor its remedy,
// never a bare code.
void mai_l_archivio(const QString &detto)
{
    for (const char *archivio : {"danneggiato", "backup", "db.mdb", "codice"})
        QVERIFY2(!detto.contains(QLatin1String(archivio)), qPrintable(detto));
}

// The reading whole, as a good reading left it (`righe` work rows, `mostrate` shown), then its
// print: one more preview, no word of error.
void intera_e_stampata(AmbienteTest &amb, const Lettura &l, QWidget *w, int righe, int mostrate)
{
    QCOMPARE(righe_di_lavoro(amb, l.tabelle), righe);
    if (mostrate >= 0)
        QCOMPARE(l.mostrate(w), mostrate);
    const qsizetype anteprime = anteprime_registrate().size();
    l.stampa(w);
    attendi_calcoli();
    QCOMPARE(errori(amb), QString());
    QCOMPARE(anteprime_registrate().size(), anteprime + 1);
}

// Whether the SQLite file `file` is sound, read whole from the disk on a connection of its own.
bool sano(const QString &file)
{
    sqlite3 *conn = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt *q = nullptr;
    ok = ok && sqlite3_prepare_v2(conn, "PRAGMA quick_check", -1, &q, nullptr) == SQLITE_OK &&
         sqlite3_step(q) == SQLITE_ROW && qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)), "ok") == 0;
    sqlite3_finalize(q);
    sqlite3_close(conn);
    return ok;
}

// Every page of the work files written into them, their logs emptied: what the files hold is on
// the disk, and a write must make them grow.
void log_svuotati(AmbienteTest &amb)
{
    for (const QString &t : dati::tabelle_di_lavoro())
        amb.valore(QStringLiteral("pragma %1.wal_checkpoint(truncate)").arg(dati::schema_lavoro(t)));
}

// The archive as the disk holds it once its log is written back: its pages and free pages.
QString forma_archivio(AmbienteTest &amb)
{
    amb.sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return QStringLiteral("%1 pagine, %2 libere, %3 byte")
        .arg(amb.valore(QStringLiteral("PRAGMA page_count")).toLongLong())
        .arg(amb.valore(QStringLiteral("PRAGMA freelist_count")).toLongLong())
        .arg(QFileInfo(amb.file_db()).size());
}

} // namespace

class TestLavoro : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTest> amb;

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup()
    {
        dati::pausa_nel_rifacimento({});
        amb.reset();
        sqlite3_reset_auto_extension();
    }

    void salvataggi_mai_attesi_data();
    void salvataggi_mai_attesi();
    void archivio_intatto();
    void copia_uccisa_durante_una_lettura();
    void ricostruzione_a_meta_data();
    void ricostruzione_a_meta();
    void pulizia_su_disco_pieno();
    void log_di_altri_file_su_disco_pieno();
    void salvataggio_durante_la_ricostruzione();
    void file_guasto_tra_due_letture_data();
    void file_guasto_tra_due_letture();
    void lettura_di_un_file_guasto();
    void file_grande_guasto_data();
    void file_grande_guasto();
    void disco_pieno_data();
    void disco_pieno();
    void copia_morta_su_disco_pieno_data();
    void copia_morta_su_disco_pieno();
    void letture_durante_il_rifacimento_data();
    void letture_durante_il_rifacimento();
    void guasto_dove_sta_data();
    void guasto_dove_sta();
    void pulizia_su_file_guasto_data();
    void pulizia_su_file_guasto();
    void righe_perse_in_vista_data();
    void righe_perse_in_vista();
    void rifacimento_su_disco_pieno_data();
    void rifacimento_su_disco_pieno();
};

void TestLavoro::salvataggi_mai_attesi_data()
{
    QTest::addColumn<QString>("lettura");
    const Dati nessuno;
    for (const QString &nome : letture(nessuno, nullptr).keys())
        QTest::newRow(qPrintable(nome)) << nome;
}

// A save of another copy that waits for nothing: a few milliseconds, with room for a loaded
// machine, more under a sanitizer (a reading that held the archive would make it wait as long as
// its writes).
#if defined(__SANITIZE_ADDRESS__)
constexpr qint64 SALVATAGGIO_SUBITO_MS = 500;
#else
constexpr qint64 SALVATAGGIO_SUBITO_MS = 250;
#endif

// Each reading writes its rows (a second time, so that the first time's go too) while another
// copy saves now and again: every save goes through at once.
void TestLavoro::salvataggi_mai_attesi()
{
    QFETCH(QString, lettura);
    const Dati d = dati_di_prova(*amb);
    const Lettura l = letture(d, amb.get()).value(lettura);
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    righe_lente();
    std::vector<std::unique_ptr<AltraCopia>> altre;
    for (int ms : {20, 150, 400, 700, 1000})
        altre.push_back(std::make_unique<AltraCopia>(amb->file_db(), ms, QStringLiteral("altra copia %1").arg(ms)));
    QElapsedTimer tempo;
    tempo.start();
    l.leggi(w.get());
    attendi_calcoli();
    QVERIFY2(tempo.elapsed() > 200, qPrintable(QString::number(tempo.elapsed()))); // slow indeed
    for (const auto &a : altre) {
        const qint64 salvataggio = a->attesa();
        QVERIFY2(salvataggio >= 0 && salvataggio < SALVATAGGIO_SUBITO_MS, qPrintable(QString::number(salvataggio)));
    }
    QVERIFY2(amb->messaggi.testi().filter(QStringLiteral("Errore")).isEmpty(),
             qPrintable(amb->messaggi.testi().join('|')));
}

// Every reading, twice over, and the session's end: the archive neither grows nor gains free
// pages; the work rows were never in it.
void TestLavoro::archivio_intatto()
{
    const Dati d = dati_di_prova(*amb);
    const QString prima = forma_archivio(*amb);
    const QMap<QString, Lettura> tutte = letture(d, amb.get());
    for (auto l = tutte.cbegin(); l != tutte.cend(); ++l) {
        std::unique_ptr<QWidget> w(l->apri());
        attendi_calcoli();
        for (int volta = 0; volta < 2; ++volta) {
            l->leggi(w.get());
            attendi_calcoli();
        }
    }
    QVERIFY(amb->valore(QStringLiteral("select count(*) from mastro_articoli")).toInt() > 100);
    QCOMPARE(forma_archivio(*amb), prima);
    QVERIFY2(amb->messaggi.testi().filter(QStringLiteral("Errore")).isEmpty(),
             qPrintable(amb->messaggi.testi().join('|')));
}

// Another copy killed in the middle of a long reading: this copy saves and reads meanwhile as
// ever; at the next start the killed copy's work files and rows go, a live copy's stay.
void TestLavoro::copia_uccisa_durante_una_lettura()
{
    const Dati d = dati_di_prova(*amb);
    const QString prima = forma_archivio(*amb);
    QVERIFY(dati::blocca_sessione(QStringLiteral("VIVA")));
    QVERIFY(QDir().mkpath(dati::cartella_lavoro(amb->file_db(), QStringLiteral("VIVA"))));

    QProcess altra;
    altra.start(QStringLiteral(BRIVAO_COPIA_DI_LAVORO), {amb->file_db(), QStringLiteral("UCCISA")});
    QVERIFY2(aspetta_riga(altra, QStringLiteral("a meta")), altra.readAllStandardError().constData());
    // Meanwhile this copy saves and reads as ever.
    QElapsedTimer tempo;
    tempo.start();
    amb->sql(QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values ('durante', '1')"));
    QVERIFY2(tempo.elapsed() < SALVATAGGIO_SUBITO_MS, qPrintable(QString::number(tempo.elapsed())));
    {
        warehouse::movimenti_totali_articoli w;
        premi(&w, "Command2");
        QCOMPARE(w.movimenti()->rowCount(), 2 + 150);
    }
    altra.kill();
    QVERIFY(altra.waitForFinished());
    QVERIFY(QFileInfo(dati::cartella_lavoro(amb->file_db(), QStringLiteral("UCCISA"))).isDir());

    id_sessione_corrente.clear();
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    premi(f, "cmdOK");
    const QString mia = id_sessione_corrente;
    QVERIFY(!mia.isEmpty());
    QStringList cartelle = dati::sessioni_con_lavoro(amb->file_db());
    QVERIFY2(!cartelle.contains(QStringLiteral("UCCISA")), qPrintable(cartelle.join(',')));
    QVERIFY(cartelle.contains(QStringLiteral("VIVA")));
    QVERIFY(cartelle.contains(mia));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from sessioni where id_sessione = 'UCCISA'")).toInt(), 0);
    dati::sblocca_sessione(QStringLiteral("VIVA"));
    dati::sblocca_sessione(mia);
    QList<QPointer<principale>> principali;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<principale *>(w))
            principali << p;
    for (const auto &p : principali)
        delete p.data();
    // The archive holds the two rows saved and nothing of the readings.
    amb->sql(QStringLiteral("delete from parametri where nome_parametro = 'durante'"));
    amb->sql(QStringLiteral("delete from sessioni"));
    QCOMPARE(forma_archivio(*amb), prima);
    Q_UNUSED(d);
}

void TestLavoro::ricostruzione_a_meta_data()
{
    QTest::addColumn<bool>("nel_file"); // many of its pages already left memory for the file's log
    QTest::addColumn<bool>("fallita");  // the writing failed, or went through
    QTest::addColumn<bool>("prima");    // the earlier rows go first (the window shows them no more)
    QTest::addColumn<bool>("altre");    // another window's rows stand in the same table
    QTest::newRow("fallita, ancora in memoria") << false << true << false << false;
    QTest::newRow("fallita, in parte nel file") << true << true << false << false;
    QTest::newRow("intera, in parte nel file") << true << false << false << false;
    QTest::newRow("precedenti prima, fallita in memoria") << false << true << true << false;
    QTest::newRow("precedenti prima, fallita nel file") << true << true << true << false;
    QTest::newRow("precedenti prima, intera") << true << false << true << false;
    QTest::newRow("precedenti prima, altre righe, fallita in memoria") << false << true << true << true;
    QTest::newRow("precedenti prima, altre righe, fallita nel file") << true << true << true << true;
    QTest::newRow("precedenti prima, altre righe, intera") << true << false << true << true;
}

// A rebuild that stops half-way, however many of its pages already left memory (a rebuild of a
// million rows sends most of them out), is rolled back whole: readers keep to the last whole
// rebuild's rows, none of the half rebuild is left in the file, the file stays sound, and another
// window's rows in the same table stay whatever happens.
void TestLavoro::ricostruzione_a_meta()
{
    QFETCH(bool, nel_file);
    QFETCH(bool, fallita);
    QFETCH(bool, prima);
    QFETCH(bool, altre);
    const QString sessione = QStringLiteral("MEZZA");
    const auto righe_di = [&](const QString &finestra) {
        return app::RigheDiLavoro(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"),
                                  {sessione, finestra});
    };
    const app::RigheDiLavoro righe = righe_di(QStringLiteral("prova"));
    const app::Precedenti precedenti = prima ? app::Precedenti::Nascoste : app::Precedenti::InVista;
    const auto scrivi = [&](Transazione &t, int quante, const QString &tipo,
                            const QString &finestra = QStringLiteral("prova")) {
        return t.esegui(QStringLiteral("insert into mastro_ex (id_sessione, finestra, tipologia_operazione, dare)"
                                       " with recursive k(i) as (select 1 union all select i + 1 from k"
                                       " where i < ?) select ?, ?, ?, i from k"),
                        {quante, sessione, finestra, tipo});
    };
    const auto lette = [&](const app::RigheDiLavoro &r, const QString &finestra = QStringLiteral("prova")) {
        const app::QuerySql l = r.limiti(QStringLiteral("id_scrittura"));
        dati::Istruzione q =
            esegui(QStringLiteral("select count(*), min(tipologia_operazione), max(tipologia_operazione)"
                                  " from mastro_ex where id_sessione = ? and finestra = ?") +
                       l.sql,
                   QVariantList{sessione, finestra} + l.valori);
        return q.next()
                   ? QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString())
                   : QString();
    };
    // Other windows' rows, below this one's and above them.
    const QStringList altre_finestre{QStringLiteral("sotto"), QStringLiteral("sopra")};
    const auto altra = [&](int k) {
        QVERIFY(righe_di(altre_finestre[k]).ricostruisci([&](Transazione &t) {
            return scrivi(t, 5, QStringLiteral("ALTRA"), altre_finestre[k]);
        }));
    };
    const auto altre_intatte = [&] {
        for (const QString &f : altre_finestre)
            QCOMPARE(lette(righe_di(f), f), QStringLiteral("5 ALTRA ALTRA"));
    };
    if (altre)
        altra(0);
    QVERIFY(
        righe.ricostruisci([&](Transazione &t) { return scrivi(t, 3000, QStringLiteral("PRIMA")); }, {}, precedenti));
    if (altre)
        altra(1);
    const int di_altre = altre ? 10 : 0;
    QCOMPARE(lette(righe), QStringLiteral("3000 PRIMA PRIMA"));
    const QString log = dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex")) + QStringLiteral("-wal");
    amb->sql(QStringLiteral("pragma lavoro_mastro_ex.wal_checkpoint(truncate)"));
    // A cache this small sends a rebuild's pages out of memory long before its end.
    if (nel_file)
        QVERIFY(esegui(QStringLiteral("pragma lavoro_mastro_ex.cache_size = 10")).riuscita());
    // What readings keep to while the new rows are written: the earlier rows, or none.
    QString durante;
    qint64 log_durante = 0;
    const dati::Esito e = righe.ricostruisci(
        [&](Transazione &t) {
            const app::QuerySql l = righe.limiti(QStringLiteral("id_scrittura"));
            durante = l.valori.value(1).toLongLong() < l.valori.value(0).toLongLong()
                          ? QStringLiteral("nessuna")
                          : QString::number(l.valori.value(1).toLongLong() - l.valori.value(0).toLongLong() + 1);
            const dati::Esito scritte = scrivi(t, 20000, QStringLiteral("SECONDA"));
            log_durante = QFileInfo(log).size();
            if (!fallita)
                return scritte;
            return scritte ? dati::Esito::fallito(QStringLiteral("Errore: disco pieno.")) : scritte;
        },
        {}, precedenti);
    QCOMPARE(durante, prima ? QStringLiteral("nessuna") : QStringLiteral("3000"));
    if (nel_file)
        QVERIFY2(log_durante > 100 * 4096, qPrintable(QString::number(log_durante)));
    const int tutte = amb->valore(QStringLiteral("select count(*) from mastro_ex")).toInt();
    const QString file = dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex"));
    if (fallita) {
        // Nothing is left to read, neither the new rows nor the earlier ones, the other windows'
        // neither: the file was emptied and gave its room back; a print is told why.
        QVERIFY(!e);
        QCOMPARE(lette(righe), QStringLiteral("0  "));
        QCOMPARE(tutte, 0);
        QCOMPARE(righe.da_rileggere(), dati::errori::lettura_di_lavoro_fallita());
        if (altre)
            for (const QString &f : altre_finestre) {
                QCOMPARE(lette(righe_di(f), f), QStringLiteral("0  "));
                QCOMPARE(righe_di(f).da_rileggere(),
                         dati::errori::righe_di_lavoro_rifatte({QStringLiteral("mastro_ex")}));
            }
        QVERIFY2(QFileInfo(file).size() <= 8 * 4096, qPrintable(QString::number(QFileInfo(file).size())));
        QCOMPARE(QFileInfo(log).size(), 0);
    } else {
        QVERIFY(e);
        QCOMPARE(lette(righe), QStringLiteral("20000 SECONDA SECONDA"));
        QCOMPARE(righe.da_rileggere(), QString());
        // The earlier rows went in the same transaction: few, or gone first.
        QCOMPARE(tutte, 20000 + di_altre);
        if (altre)
            altre_intatte();
    }
    QVERIFY(esegui(QStringLiteral("pragma lavoro_mastro_ex.cache_size = -2000")).riuscita());
    // A later rebuild, then the clearing: what is left is that rebuild's rows alone, and the
    // other window's (when the failure did not take them).
    QVERIFY(righe.ricostruisci([&](Transazione &t) { return scrivi(t, 10, QStringLiteral("TERZA")); }, {}, precedenti));
    QCOMPARE(lette(righe), QStringLiteral("10 TERZA TERZA"));
    QCOMPARE(righe.da_rileggere(), QString());
    QVERIFY(righe.pulisci());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_ex")).toInt(), 10 + (fallita ? 0 : di_altre));
    if (altre && !fallita)
        altre_intatte();
    QCOMPARE(amb->valore(QStringLiteral("pragma lavoro_mastro_ex.quick_check")).toString(), QStringLiteral("ok"));
}

// The clearing of an earlier reading's rows that meets a full disk leaves them for later and
// takes nothing else: the last reading's rows stand, for its list and its print.
void TestLavoro::pulizia_su_disco_pieno()
{
    DiscoPieno disco(dati::cartella_sessioni(amb->file_db()));
    QVERIFY(amb->riapri());
    const QString sessione = QStringLiteral("PULIZIA");
    const app::RigheDiLavoro righe(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"),
                                   {sessione, QStringLiteral("prova")});
    const auto scrivi = [&](int quante, const QString &tipo) {
        return righe.ricostruisci([&](Transazione &t) {
            return t.esegui(QStringLiteral("insert into mastro_ex (id_sessione, finestra, tipologia_operazione, dare)"
                                           " with recursive k(i) as (select 1 union all select i + 1 from k"
                                           " where i < ?) select ?, 'prova', ?, i from k"),
                            {quante, sessione, tipo});
        });
    };
    const auto lette = [&] {
        const app::QuerySql l = righe.limiti(QStringLiteral("id_scrittura"));
        return amb
            ->valore(QStringLiteral("select count(*) || ' ' || max(tipologia_operazione) from mastro_ex where 1") +
                         l.sql,
                     l.valori)
            .toString();
    };
    // Too many earlier rows to go with the new ones: they wait for the clearing.
    QVERIFY(scrivi(8000, QStringLiteral("PRIMA")));
    QVERIFY(scrivi(10, QStringLiteral("SECONDA")));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_ex")).toInt(), 8010);
    log_svuotati(*amb);
    disco.riempi();
    QVERIFY(!righe.pulisci());
    QVERIFY(disco.rifiutate() > 0);
    QCOMPARE(lette(), QStringLiteral("10 SECONDA"));
    QCOMPARE(righe.da_rileggere(), QString());
    disco.libera();
    QVERIFY(righe.pulisci());
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_ex")).toInt(), 10);
    QCOMPARE(lette(), QStringLiteral("10 SECONDA"));
}

// A full disk at a reading, while another work file's log still holds the room of an earlier
// reading (its pages long written into the file): that room goes back to the disk first, and the
// reading goes through; the other file's rows stand.
void TestLavoro::log_di_altri_file_su_disco_pieno()
{
    const Dati d = dati_di_prova(*amb);
    DiscoPieno disco(dati::cartella_sessioni(amb->file_db()));
    QVERIFY(amb->riapri());
    const app::RigheDiLavoro righe(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"),
                                   {QStringLiteral("ALTRA"), QStringLiteral("prova")});
    QVERIFY(righe.ricostruisci([&](Transazione &t) {
        return t.esegui(QStringLiteral("insert into mastro_ex (id_sessione, finestra, tipologia_operazione, dare)"
                                       " with recursive k(i) as (select 1 union all select i + 1 from k"
                                       " where i < 20000) select 'ALTRA', 'prova', 'RIGA', i from k"));
    }));
    // Its pages written into the file, the log left as long as it was.
    amb->valore(QStringLiteral("pragma lavoro_mastro_ex.wal_checkpoint(passive)"));
    const QString log = dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex")) + QStringLiteral("-wal");
    QVERIFY2(QFileInfo(log).size() > 100 * 4096, qPrintable(QString::number(QFileInfo(log).size())));
    const Lettura l = letture(d, amb.get()).value(QStringLiteral("Debiti, Crediti"));
    std::unique_ptr<QWidget> w(l.apri());
    attendi_calcoli();
    const int mostrate = l.mostrate(w.get());
    QVERIFY(mostrate > 0);
    for (const QString &t : l.tabelle)
        amb->valore(QStringLiteral("pragma %1.wal_checkpoint(truncate)").arg(dati::schema_lavoro(t)));
    disco.riempi();
    l.leggi(w.get());
    attendi_calcoli();
    QVERIFY(disco.rifiutate() > 0);
    QCOMPARE(errori(*amb), QString());
    QCOMPARE(l.mostrate(w.get()), mostrate);
    QCOMPARE(QFileInfo(log).size(), 0);
    const app::QuerySql lim = righe.limiti(QStringLiteral("id_scrittura"));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from mastro_ex where 1") + lim.sql, lim.valori).toInt(),
             20000);
    QCOMPARE(righe.da_rileggere(), QString());
}

// This copy's own save while its rebuild of work rows holds the work file: the save takes the
// archive's lock alone and goes through at once (one that locked every attached file would wait
// for the rebuild's commit, or give up after five seconds as if another copy held the archive).
void TestLavoro::salvataggio_durante_la_ricostruzione()
{
    dati_di_prova(*amb);
    warehouse::movimenti_totali_articoli w;
    premi(&w, "Command2");
    righe_lente();
    // Whether the rebuild holds its file now: its lock cannot be taken.
    const QByteArray file = QFile::encodeName(dati::percorso_file_di_lavoro(QStringLiteral("mastro_articoli_periodo")));
    const auto tenuto = [&file] {
        sqlite3 *conn = nullptr;
        sqlite3_open_v2(file.constData(), &conn, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(conn, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(conn);
        return rc == SQLITE_BUSY;
    };
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    QElapsedTimer attesa;
    attesa.start();
    while (!tenuto() && attesa.elapsed() < 5000)
        QThread::msleep(5);
    QVERIFY(tenuto());
    QElapsedTimer tempo;
    tempo.start();
    dati::Esito salvato;
    {
        Transazione t;
        salvato = t.concludi(t.esegui(
            QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values ('durante', '1')")));
    }
    const qint64 ms = tempo.elapsed();
    QVERIFY2(tenuto(), "la ricostruzione era già finita");
    QVERIFY2(salvato, qPrintable(salvato.errore));
    QVERIFY2(ms < SALVATAGGIO_SUBITO_MS, qPrintable(QString::number(ms)));
    attendi_calcoli();
    QCOMPARE(w.movimenti()->rowCount(), 2 + 150);
    QCOMPARE(errori(*amb), QString());
}

void TestLavoro::file_guasto_tra_due_letture_data()
{
    salvataggi_mai_attesi_data();
}

// A work file damaged between two readings (a disk that lost a page): the next reading finds it,
// makes it again and gives its figures, with no word to the user; nothing is said of the archive.
void TestLavoro::file_guasto_tra_due_letture()
{
    QFETCH(QString, lettura);
    const Dati d = dati_di_prova(*amb);
    const Lettura l = letture(d, amb.get()).value(lettura);
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    const int righe = righe_di_lavoro(*amb, l.tabelle);
    QVERIFY(righe > 0);
    // The rows on the disk, no connection keeping them in memory, then a page of them lost.
    log_svuotati(*amb);
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_db_release_memory(dati::connessione_sqlite(db()));
    for (const QString &t : l.tabelle) {
        const QString file = dati::percorso_file_di_lavoro(t);
        const int pagina = pagina_di_tabella(file, t);
        QVERIFY(pagina > 1);
        QVERIFY(danneggia_pagina(file, pagina));
    }
    for (const QString &t : l.tabelle)
        QVERIFY(!sano(dati::percorso_file_di_lavoro(t)));

    l.leggi(w.get());
    attendi_calcoli();
    QCOMPARE(errori(*amb), QString());
    QCOMPARE(righe_di_lavoro(*amb, l.tabelle), righe);
    for (const QString &t : l.tabelle)
        QVERIFY(sano(dati::percorso_file_di_lavoro(t)));
}

// A page of a work file lost under a window that reads its rows: the reading stops, and the user
// is told of the session's work files, which are made again at once (the next reading works),
// never of the archive and its backup.
void TestLavoro::lettura_di_un_file_guasto()
{
    dati_di_prova(*amb);
    warehouse::movimenti_totali_articoli w;
    premi(&w, "Command2");
    QCOMPARE(w.movimenti()->rowCount(), 2 + 150);
    log_svuotati(*amb);
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_db_release_memory(dati::connessione_sqlite(db()));
    const QString file = dati::percorso_file_di_lavoro(QStringLiteral("mastro_articoli_periodo"));
    QVERIFY(danneggia_pagina(file, pagina_di_tabella(file, QStringLiteral("mastro_articoli_periodo"))));

    QString detto;
    try {
        dati::Istruzione q = esegui(QStringLiteral("select count(*), max(nome) from mastro_articoli_periodo"));
        q.next();
    } catch (const dati::ErroreLettura &e) {
        detto = e.messaggio();
    }
    QVERIFY2(detto.startsWith(
                 QStringLiteral("Errore: i file di lavoro della sessione (file "
                                "mastro_articoli_periodo.db nella cartella %1) erano danneggiati")
                     .arg(QDir::toNativeSeparators(dati::cartella_lavoro(amb->file_db(), dati::sessione_di_lavoro())))),
             qPrintable(detto));
    QVERIFY2(detto.contains(QStringLiteral("L'archivio dati non è stato toccato.")), qPrintable(detto));
    for (const char *archivio : {"è danneggiato", "backup", "db.mdb"})
        QVERIFY2(!detto.contains(QLatin1String(archivio)), qPrintable(detto));
    QVERIFY(sano(file));
    premi(&w, "Command2");
    QCOMPARE(w.movimenti()->rowCount(), 2 + 150);
    QCOMPARE(errori(*amb), QString());
}

void TestLavoro::file_grande_guasto_data()
{
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<bool>("nel_log"); // the page lost is in the file's log, not yet written into it
    const Dati nessuno;
    for (const QString &nome : letture(nessuno, nullptr).keys())
        for (const bool nel_log : {false, true})
            QTest::newRow(qPrintable(nome + (nel_log ? QStringLiteral(", nel log") : QStringLiteral(", nel file"))))
                << nome << nel_log;
}

// A page in the middle of a large work file lost between two readings (a disk that lost it), in
// the file or in its log, whichever statement meets it (the clearing of the earlier rows, the
// writing of the new ones, their reading): the window shows the whole of the reading, or, told
// why, none of it; never a part of it as the whole. Its print prints the whole or is refused, and
// the next reading is whole again.
void TestLavoro::file_grande_guasto()
{
    QFETCH(QString, lettura);
    QFETCH(bool, nel_log);
    const Dati d = dati_di_prova(*amb);
    moltiplica(*amb, 40);
    const Lettura l = letture(d, amb.get()).value(lettura);
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    const int righe = righe_di_lavoro(*amb, l.tabelle);
    const int mostrate = l.mostrate ? l.mostrate(w.get()) : -1;
    const qsizetype anteprime = anteprime_registrate().size();
    l.stampa(w.get());
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), anteprime + 1);
    const QString stampata = anteprime_registrate().last().testo;
    QCOMPARE(errori(*amb), QString());

    // The rows on the disk, no connection keeping them in memory, then a page of them lost.
    if (!nel_log)
        log_svuotati(*amb);
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_db_release_memory(dati::connessione_sqlite(db()));
    bool danneggiato = false;
    for (const QString &t : l.tabelle) {
        const QString file = dati::percorso_file_di_lavoro(t);
        if (nel_log)
            danneggiato = danneggia_log(file + QStringLiteral("-wal")) || danneggiato;
        else
            danneggiato =
                danneggia_pagina(file, pagina_di_tabella(file, t, pagine_di_tabella(file, t) / 2)) || danneggiato;
    }
    QVERIFY(danneggiato);

    l.leggi(w.get());
    attendi_calcoli();
    // As a hand scrolls down the list, then prints.
    const int ora = l.mostrate ? l.mostrate(w.get()) : -1;
    QString detto = errori(*amb);
    QVERIFY2(ora == mostrate || (ora == 0 && !detto.isEmpty()),
             qPrintable(QStringLiteral("%1 righe di %2: %3").arg(ora).arg(mostrate).arg(detto)));
    if (detto.isEmpty())
        QCOMPARE(righe_di_lavoro(*amb, l.tabelle), righe);
    amb->messaggi.mostrati.clear();
    const qsizetype prima = anteprime_registrate().size();
    l.stampa(w.get());
    attendi_calcoli();
    if (anteprime_registrate().size() > prima)
        QVERIFY2(anteprime_registrate().last().testo == stampata, "stampata una parte dei dati");
    else
        QVERIFY2(errori(*amb).startsWith(QStringLiteral("Errore: ")), qPrintable(amb->messaggi.testi().join('|')));
    detto += errori(*amb);
    for (const char *archivio : {"backup", "db.mdb", "codice"})
        QVERIFY2(!detto.contains(QLatin1String(archivio)), qPrintable(detto));

    // The next reading is whole, and the files sound.
    amb->messaggi.mostrati.clear();
    l.leggi(w.get());
    attendi_calcoli();
    QCOMPARE(errori(*amb), QString());
    QCOMPARE(righe_di_lavoro(*amb, l.tabelle), righe);
    if (mostrate >= 0)
        QCOMPARE(l.mostrate(w.get()), mostrate);
    for (const QString &t : l.tabelle)
        QVERIFY(sano(dati::percorso_file_di_lavoro(t)));
}

void TestLavoro::disco_pieno_data()
{
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<bool>("seconda"); // an earlier reading's rows stand in the work files
    QTest::addColumn<bool>("poco");    // room for half of what the reading writes, or none
    const Dati nessuno;
    for (const QString &nome : letture(nessuno, nullptr).keys())
        for (const bool seconda : {false, true})
            for (const bool poco : {false, true})
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2 lettura, %3")
                                   .arg(nome, seconda ? QStringLiteral("seconda") : QStringLiteral("prima"),
                                        poco ? QStringLiteral("metà dello spazio") : QStringLiteral("nessuno spazio"))))
                    << nome << seconda << poco;
}

// The disk under the session's work files full at a reading, with room for part of it or for
// nothing: the user is told of the work files by name, with what to do, never of the archive; the
// window shows nothing of the reading nor of the one before, the files give back what room they
// can, and the print reads none of the earlier rows (it is refused with the reason, or its own
// reading fails and says so). Once room is made the same reading and its print work again in the
// same session.
void TestLavoro::disco_pieno()
{
    QFETCH(QString, lettura);
    QFETCH(bool, seconda);
    QFETCH(bool, poco);
    const Dati d = dati_di_prova(*amb);
    DiscoPieno disco(dati::cartella_sessioni(amb->file_db()));
    QVERIFY(amb->riapri());
    const Lettura l = letture(d, amb.get()).value(lettura);
    std::unique_ptr<QWidget> w(l.apri());
    attendi_calcoli();
    // What the reading writes, and shows, when the disk has room.
    log_svuotati(*amb);
    const qint64 vuoti = disco.occupati();
    l.leggi(w.get());
    attendi_calcoli();
    const qint64 bisogno = disco.occupati() - vuoti;
    const int righe = righe_di_lavoro(*amb, l.tabelle);
    const int mostrate = l.mostrate ? l.mostrate(w.get()) : -1;
    QVERIFY(righe > 0);
    QVERIFY(bisogno > 2 * 4096);
    QCOMPARE(errori(*amb), QString());
    // A first reading finds its files empty.
    if (!seconda)
        QVERIFY(dati::rifai_file_di_lavoro(l.tabelle));

    log_svuotati(*amb);
    const qint64 prima = disco.occupati();
    amb->messaggi.mostrati.clear();
    const qsizetype anteprime = anteprime_registrate().size();
    disco.riempi(poco ? bisogno / 2 : 0);
    l.leggi(w.get());
    attendi_calcoli();
    QVERIFY(disco.rifiutate() > 0);
    QString detto = errori(*amb);
    // Where an earlier reading's rows stood, the files emptied may give room enough for the reading
    // tried once more: then it is whole, shown and printed as ever.
    if (seconda && detto.isEmpty()) {
        intera_e_stampata(*amb, l, w.get(), righe, mostrate);
        return;
    }
    QVERIFY2(detto.startsWith(QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di lavoro della "
                                             "sessione (file ")),
             qPrintable(detto));
    QVERIFY2(detto.contains(l.tabelle.last() + QStringLiteral(".db")), qPrintable(detto));
    QVERIFY2(detto.contains(QStringLiteral("L'archivio dati non è stato toccato. Liberare spazio sul disco e ripetere "
                                           "la richiesta.")),
             qPrintable(detto));
    mai_l_archivio(detto);
    if (mostrate >= 0)
        QCOMPARE(l.mostrate(w.get()), 0);
    // The files are emptied and give their room back, the reading's and the earlier one's, however
    // little was left.
    QCOMPARE(righe_di_lavoro(*amb, l.tabelle), 0);
    QVERIFY2(disco.occupati() <= prima, qPrintable(QStringLiteral("%1 > %2").arg(disco.occupati()).arg(prima)));

    amb->messaggi.mostrati.clear();
    l.stampa(w.get());
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), anteprime);
    detto = errori(*amb);
    QVERIFY2(detto.startsWith(QStringLiteral("Errore: ")), qPrintable(amb->messaggi.testi().join('|')));
    mai_l_archivio(detto);

    disco.libera();
    amb->messaggi.mostrati.clear();
    l.leggi(w.get());
    attendi_calcoli();
    QCOMPARE(errori(*amb), QString());
    intera_e_stampata(*amb, l, w.get(), righe, mostrate);
}

void TestLavoro::copia_morta_su_disco_pieno_data()
{
    QTest::addColumn<bool>("morta");    // a killed copy's work files fill the disk
    QTest::addColumn<qint64>("spazio"); // what is left on the disk; -1: room for all but the logs' indexes
    QTest::newRow("file di una copia uccisa") << true << qint64(0);
    QTest::newRow("disco pieno e basta") << false << qint64(0);
    // Room for some of the files, or for their logs and not their logs' indexes.
    for (const qint64 kb : {4, 16, 128})
        QTest::newRow(qPrintable(QStringLiteral("%1 KB liberi").arg(kb))) << false << kb * 1024;
    QTest::newRow("indici dei log senza spazio") << false << qint64(-1);
}

// The disk under the sessions' folder full: a killed copy's work files, which filled it, go
// before the login makes the new session's, and the login goes through; with nothing to free,
// the login is refused with the reason and leaves nothing behind.
void TestLavoro::copia_morta_su_disco_pieno()
{
    QFETCH(bool, morta);
    QFETCH(qint64, spazio);
    const QString sessioni = dati::cartella_sessioni(amb->file_db());
    chiudi_archivio();
    QVERIFY(QDir(dati::cartella_lavoro(amb->file_db(), id_sessione_corrente)).removeRecursively());
    if (morta) {
        const QString sua = dati::cartella_lavoro(amb->file_db(), QStringLiteral("UCCISA"));
        QVERIFY(QDir().mkpath(sua));
        QFile f(QDir(sua).filePath(QStringLiteral("mastro_articoli_periodo.db")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(QByteArray(4 * 1024 * 1024, 'x')) > 0);
    }
    const QStringList prima = QDir(sessioni).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    DiscoPieno disco(sessioni);
    if (spazio < 0)
        disco.riempi_indici();
    else
        disco.riempi(spazio);

    id_sessione_corrente.clear();
    auto *f = new frmLogin;
    QVERIFY(f->carica());
    premi(f, "cmdOK");
    const QString mia = id_sessione_corrente;
    // The main window the login opened.
    QList<QPointer<principale>> principali;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<principale *>(w))
            principali << p;
    const auto via = qScopeGuard([&] {
        dati::sblocca_sessione(mia);
        for (const auto &p : std::as_const(principali))
            delete p.data();
    });
    const QStringList dopo = QDir(sessioni).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    if (morta) {
        QCOMPARE(errori(*amb), QString());
        QCOMPARE(principali.size(), 1);
        QVERIFY2(!dopo.contains(QStringLiteral("UCCISA")), qPrintable(dopo.join(',')));
        QVERIFY2(dopo.contains(dati::nome_file_sessione(mia)), qPrintable(dopo.join(',')));
        QCOMPARE(dati::sessione_di_lavoro(), mia);
        QCOMPARE(disco.rifiutate(), 0);
    } else {
        QVERIFY2(errori(*amb).startsWith(QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di "
                                                        "lavoro della sessione")),
                 qPrintable(errori(*amb)));
        QVERIFY2(errori(*amb).contains(QStringLiteral("L'archivio dati non è stato toccato.")),
                 qPrintable(errori(*amb)));
        QCOMPARE(principali.size(), 0);
        QCOMPARE(dopo, prima);
    }
}

void TestLavoro::letture_durante_il_rifacimento_data()
{
    QTest::addColumn<QString>("lettore");
    for (const char *l : {"elenco del mastrino", "elenco dei movimenti", "stampa"})
        QTest::newRow(l) << QString::fromLatin1(l);
}

// A work file made again under its readers, held between its emptying and the making of its
// table and view: each kind of reader that meets it then (a paged list, the movements list, a
// print's reading) takes its rows as gone and says so, once, in the work files' words, and the
// window shows none of them; never a bare code, never the archive.
void TestLavoro::letture_durante_il_rifacimento()
{
    QFETCH(QString, lettore);
    const Dati d = dati_di_prova(*amb);
    const bool movimenti = lettore == QLatin1String("elenco dei movimenti");
    const Lettura l = letture(d, amb.get())
                          .value(movimenti ? QStringLiteral("Movimenti di Magazzino, tutti gli anni")
                                           : QStringLiteral("Mastrini Clienti, tutti i clienti"));
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    QVERIFY(!l.in_vista(w.get()).isEmpty());
    // The remake on a thread of its own, held between its two steps.
    QSemaphore dentro, fuori;
    dati::pausa_nel_rifacimento([&](const QString &) {
        dentro.release();
        fuori.acquire();
    });
    const QString file = amb->file_db();
    const QString opzioni = db().connectOptions();
    const std::atomic_bool fermo{false};
    dati::Esito rifatto;
    std::thread rifacimento([&] {
        dati::ConnessioneLavoro c(file, opzioni, fermo);
        rifatto = dati::rifai_file_di_lavoro(l.tabelle);
    });
    const bool tenuto = dentro.tryAcquire(1, 10000);
    amb->messaggi.mostrati.clear();
    bool stampata = false;
    if (tenuto) {
        if (movimenti) {
            auto *m = static_cast<warehouse::movimenti_totali_articoli *>(w.get())->movimenti();
            m->testo_riga(m->rowCount() - 1);
        } else if (lettore == QLatin1String("stampa")) {
            // The card's print, its rows read as the window's print reads them.
            const payments::StampaMastro q = payments::stampa_mastro(payments::Direzione::Clienti, {1, {}, {}, -1});
            ControlloReport stampa;
            stampa.imposta_query(q.sql, q.valori);
            stampa.imposta_file(QStringLiteral("MASTRO_FORNITORI.rpt"));
            stampata = stampa.stampa();
        } else {
            static_cast<payments::FinestraMastro *>(w.get())->carica_lista();
        }
    }
    fuori.release();
    rifacimento.join();
    QVERIFY(tenuto);
    QVERIFY2(rifatto, qPrintable(rifatto.errore));
    QVERIFY(!stampata);
    attendi_calcoli();
    QTest::qWait(50); // what the windows tell once the code running now is over
    const QString detto = errori(*amb);
    QCOMPARE(amb->messaggi.testi().filter(QStringLiteral("Errore")).size(), 1);
    QVERIFY2(detto.contains(dati::errori::righe_di_lavoro_rifatte(l.tabelle)), qPrintable(detto));
    mai_l_archivio(detto);
    QCOMPARE(l.in_vista(w.get()), QString());
}

void TestLavoro::guasto_dove_sta_data()
{
    QTest::addColumn<QString>("dove"); // the file the failure lies in
    QTest::addColumn<int>("codice");   // what its reading meets: a damaged page, or the disk's error
    QTest::addColumn<bool>("stampa");  // met by the card's print, or by its reading
    for (const bool stampa : {false, true}) {
        const QString chi = stampa ? QStringLiteral("stampa") : QStringLiteral("lettura");
        QTest::newRow(qPrintable(QStringLiteral("archivio, pagina guasta, ") + chi))
            << QStringLiteral("archivio") << int(SQLITE_CORRUPT) << stampa;
        for (const int codice : {int(SQLITE_IOERR_READ), int(SQLITE_IOERR)})
            QTest::newRow(qPrintable(QStringLiteral("archivio, errore del disco %1, ").arg(codice) + chi))
                << QStringLiteral("archivio") << codice << stampa;
    }
    QTest::newRow("file di lavoro, pagina guasta, stampa") << QStringLiteral("lavoro") << int(SQLITE_CORRUPT) << true;
    // Pages of the log overwritten from a quarter of it on: a range of the card's rows reads as
    // ending there, with no error.
    QTest::newRow("file di lavoro, log strappato, stampa") << QStringLiteral("log") << int(SQLITE_CORRUPT) << true;
}

// A statement that reads both the archive and a work file (a card's rebuild, its print) and meets
// a damaged page or a read the disk refuses: the work file it reads is checked, and the check
// decides. A damaged work file is told, and made again, as the work files'; when the work files are
// sound it is the archive's, told with its remedy, never as the work files'.
void TestLavoro::guasto_dove_sta()
{
    QFETCH(QString, dove);
    QFETCH(int, codice);
    QFETCH(bool, stampa);
    const Dati d = dati_di_prova(*amb);
    moltiplica(*amb, 10);
    DiscoGuasto disco(amb->cartella());
    QVERIFY(amb->riapri());
    const Lettura l = letture(d, amb.get()).value(QStringLiteral("Mastrini Clienti, tutti i clienti"));
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    QVERIFY(!l.in_vista(w.get()).isEmpty());
    // The pages on the disk, no connection keeping them in memory.
    if (dove != QLatin1String("log"))
        log_svuotati(*amb);
    amb->sql(QStringLiteral("PRAGMA main.wal_checkpoint(TRUNCATE)"));
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_db_release_memory(dati::connessione_sqlite(db()));
    const QString lavoro = dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex"));
    if (dove == QLatin1String("log")) {
        QFile log(lavoro + QStringLiteral("-wal"));
        const qint64 n = log.size();
        QVERIFY(log.open(QIODevice::ReadWrite) && log.seek(n / 4));
        QCOMPARE(log.write(QByteArray(int(n * 2 / 3), char(0xa5))), qint64(n * 2 / 3));
    } else if (dove == QLatin1String("lavoro")) {
        QVERIFY(
            danneggia_pagina(lavoro, pagina_di_tabella(lavoro, QStringLiteral("mastro_ex"),
                                                       pagine_di_tabella(lavoro, QStringLiteral("mastro_ex")) / 2)));
    } else if (codice == SQLITE_CORRUPT) {
        // The print reads the parties, the rebuild the documents.
        const QString tabella = stampa ? QStringLiteral("clienti") : QStringLiteral("fatture_uscita");
        QVERIFY(danneggia_pagina(amb->file_db(), pagina_di_tabella(amb->file_db(), tabella,
                                                                   pagine_di_tabella(amb->file_db(), tabella) / 2)));
    } else {
        disco.guasta_letture(amb->file_db(), codice);
    }
    amb->messaggi.mostrati.clear();
    const qsizetype anteprime = anteprime_registrate().size();
    if (stampa)
        l.stampa(w.get());
    else
        l.leggi(w.get());
    attendi_calcoli();
    QTest::qWait(50); // what the windows tell once the code running now is over
    disco.ripara();
    const QString detto = errori(*amb);
    QCOMPARE(amb->messaggi.testi().filter(QStringLiteral("Errore")).size(), 1);
    QCOMPARE(anteprime_registrate().size(), anteprime);
    if (dove != QLatin1String("archivio")) {
        QVERIFY2(detto.contains(QStringLiteral("mastro_ex.db")) && detto.contains(QStringLiteral("svuotati e rifatti")),
                 qPrintable(detto));
        mai_l_archivio(detto);
        QVERIFY(sano(lavoro));
    } else {
        QVERIFY2(detto.contains(QDir::toNativeSeparators(amb->file_db())), qPrintable(detto));
        QVERIFY2(!detto.contains(QStringLiteral("file di lavoro")), qPrintable(detto));
        QVERIFY2(!detto.contains(QStringLiteral("non è stato toccato")), qPrintable(detto));
        if (codice == SQLITE_CORRUPT)
            QVERIFY2(detto.contains(QStringLiteral("è danneggiato")) && detto.contains(QStringLiteral("backup")),
                     qPrintable(detto));
        else
            QVERIFY2(detto.contains(QStringLiteral("il disco non ha permesso di leggere")), qPrintable(detto));
    }
    // The card shows nothing that stands for the whole: a reading that failed left none of it, a
    // work file made again took its rows; a print that met the archive's damage leaves the card's
    // own rows, which stand.
    if (!stampa || dove != QLatin1String("archivio"))
        QCOMPARE(l.in_vista(w.get()), QString());
    else
        QVERIFY(!l.in_vista(w.get()).isEmpty());
}

void TestLavoro::pulizia_su_file_guasto_data()
{
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<int>("volte"); // the firm so many times over: more rows than a clearing takes at once
    QTest::newRow("Mastrini Clienti, tutti i clienti") << QStringLiteral("Mastrini Clienti, tutti i clienti") << 30;
    QTest::newRow("Mastrini Fornitori") << QStringLiteral("Mastrini Fornitori") << 110;
}

// A new request whose clearing of the earlier rows meets a damaged page of them: the damage was
// met during the request, so the file is made again and the request made again once; the card is
// then whole, shown, totalled and printed, with no word to the user.
void TestLavoro::pulizia_su_file_guasto()
{
    QFETCH(QString, lettura);
    QFETCH(int, volte);
    const Dati d = dati_di_prova(*amb);
    moltiplica(*amb, volte);
    const Lettura l = letture(d, amb.get()).value(lettura);
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    const int righe = righe_di_lavoro(*amb, l.tabelle);
    QVERIFY2(righe > 5000, qPrintable(QString::number(righe)));
    const QString mostrato = l.in_vista(w.get());
    // A page in the middle of the earlier rows lost on the disk: only their clearing reads it.
    log_svuotati(*amb);
    app::CalcoloDiFondo::ferma_operai();
    sqlite3_db_release_memory(dati::connessione_sqlite(db()));
    const QString file = dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex"));
    QVERIFY(danneggia_pagina(file, pagina_di_tabella(file, QStringLiteral("mastro_ex"),
                                                     pagine_di_tabella(file, QStringLiteral("mastro_ex")) / 2)));
    amb->messaggi.mostrati.clear();
    l.leggi(w.get());
    attendi_calcoli();
    QTest::qWait(50); // what the windows tell once the code running now is over
    QCOMPARE(errori(*amb), QString());
    QVERIFY(sano(file));
    QCOMPARE(l.in_vista(w.get()), mostrato);
    intera_e_stampata(*amb, l, w.get(), righe, righe);
}

void TestLavoro::righe_perse_in_vista_data()
{
    QTest::addColumn<QString>("lettura");
    QTest::addColumn<bool>("dalla_stampa"); // the window's own print met its file damaged
    for (const char *l : {"Mastrini Clienti, tutti i clienti", "Debiti, Crediti",
                          "Movimenti di Magazzino, tutti gli anni", "Movimenti per Articolo, un articolo scelto"})
        QTest::newRow(qPrintable(QStringLiteral("%1, file rifatti").arg(QLatin1String(l))))
            << QString::fromLatin1(l) << false;
    for (const char *l :
         {"Mastrini Clienti, tutti i clienti", "Debiti, Crediti", "Movimenti di Magazzino, tutti gli anni"})
        QTest::newRow(qPrintable(QStringLiteral("%1, pagina guasta letta dalla stampa").arg(QLatin1String(l))))
            << QString::fromLatin1(l) << true;
}

// The rows a window shows go while it shows them (their file made again after another reading
// failed, or found damaged by the window's own print): at once the window shows none of them, nor
// their totals, and the user is told once; a print is then refused with the reason.
void TestLavoro::righe_perse_in_vista()
{
    QFETCH(QString, lettura);
    QFETCH(bool, dalla_stampa);
    const Dati d = dati_di_prova(*amb);
    const Lettura l = letture(d, amb.get()).value(lettura);
    const std::unique_ptr<QWidget> w = aperta_e_letta(l);
    QVERIFY(!l.in_vista(w.get()).isEmpty());
    amb->messaggi.mostrati.clear();
    const qsizetype anteprime = anteprime_registrate().size();
    if (dalla_stampa) {
        log_svuotati(*amb);
        app::CalcoloDiFondo::ferma_operai();
        sqlite3_db_release_memory(dati::connessione_sqlite(db()));
        const QString file = dati::percorso_file_di_lavoro(l.tabelle.first());
        QVERIFY(danneggia_pagina(file, pagina_di_tabella(file, l.tabelle.first())));
        l.stampa(w.get());
    } else {
        QVERIFY(dati::rifai_file_di_lavoro(l.tabelle));
    }
    attendi_calcoli();
    QTest::qWait(50); // what the windows tell once the code running now is over
    QCOMPARE(l.in_vista(w.get()), QString());
    const QStringList detti = amb->messaggi.testi().filter(QStringLiteral("Errore"));
    QCOMPARE(detti.size(), 1);
    QVERIFY2(std::any_of(l.tabelle.cbegin(), l.tabelle.cend(),
                         [&detti](const QString &t) { return detti.first().contains(t + QStringLiteral(".db")); }) &&
                 detti.first().contains(QStringLiteral("svuotati e rifatti")),
             qPrintable(detti.first()));
    mai_l_archivio(detti.first());
    QCOMPARE(anteprime_registrate().size(), anteprime);
    // A print of them now is refused, and says why.
    if (lettura == QLatin1String("Movimenti per Articolo, un articolo scelto"))
        return; // its print reads the article's movements again
    amb->messaggi.mostrati.clear();
    l.stampa(w.get());
    attendi_calcoli();
    QCOMPARE(anteprime_registrate().size(), anteprime);
    QCOMPARE(amb->messaggi.testi().filter(QStringLiteral("Errore")).size(), 1);
    QCOMPARE(l.in_vista(w.get()), QString());
}

void TestLavoro::rifacimento_su_disco_pieno_data()
{
    QTest::addColumn<qint64>("spazio");
    for (qint64 kb = 0; kb <= 64; kb += 4)
        QTest::newRow(qPrintable(QStringLiteral("%1 KB liberi").arg(kb))) << kb * 1024;
}

// A work file made again on a disk with little room or none: whichever step meets the full disk
// (the emptying, or the making of its table), the failure is read as it is, the reserve's room
// given, and the file made whole.
void TestLavoro::rifacimento_su_disco_pieno()
{
    QFETCH(qint64, spazio);
    DiscoPieno disco(dati::cartella_sessioni(amb->file_db()));
    QVERIFY(amb->riapri());
    log_svuotati(*amb);
    disco.riempi(spazio);
    const dati::Esito e = dati::rifai_file_di_lavoro({QStringLiteral("mastro_ex")});
    QVERIFY2(e, qPrintable(e.errore));
    disco.libera();
    QVERIFY(sano(dati::percorso_file_di_lavoro(QStringLiteral("mastro_ex"))));
    QVERIFY(esegui(QStringLiteral("select count(*) from v_mastro_ex")).next());
}

QTEST_MAIN(TestLavoro)
#include "test_lavoro.moc"
