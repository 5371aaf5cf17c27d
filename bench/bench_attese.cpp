// What the user waits for, timed end to end: from the key or the click to the repaint that shows
// the result. Windows open through the main window's menu items, are shown and painted; filters
// are timed with their typing pause; prints are laid out and rendered.
#include "bench/banco_documenti.h"
#include "bench/banco_finanze.h"
#include "bench/banco_stampe.h"

#include "app/finestre.h"
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "articles/zoom_articoli.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "documents/EditoreDocumento.h"
#include "documents/Selezione_Bolla.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/modello_documenti.h"
#include "documents/stampa_documento.h"
#include "einvoice/fattura_pa.h"
#include "payments/Agenti.h"
#include "payments/mastrini.h"
#include "reports/report.h"
#include "statistics/statistiche_mensili.h"
#include "statistics/statistiche_vendite.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/magazzino.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/movimenti_totali_articoli.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <sodium.h>
#include <unistd.h>

using namespace banco;

namespace {

struct Dati
{
    QString nome_filtro;         // a party name typed in a list's name filter
    qint64 id_numero_50 = 0;     // a stored document of 50 lines
    QString chiave_50;           // its key
    qint64 primo_intervallo = 0; // the first of 100 invoices numbered in a row in the year
    QString codice_articolo;     // the beginning of an active article's code, typed in the picker
    QString programma;           // the program, beside the working copy of the data set as it ships
    qint64 articolo = 0;         // the article with the most stored lines
    qint64 cliente = 0;          // the customer with the most invoices
} dati;

// ---- the screen ----

// Watches a window for its first paint.
class Pittura : public QObject
{
public:
    bool dipinta = false;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            dipinta = true;
        return false;
    }
};

// Shows `w` and lets the event loop run until the window has painted what it holds.
void mostra_e_dipingi(QWidget *w)
{
    QWidget *finestra = w->window();
    Pittura p;
    finestra->installEventFilter(&p);
    if (!finestra->isVisible())
        finestra->show();
    QCoreApplication::processEvents();
    if (!p.dipinta)
        finestra->repaint();
    finestra->removeEventFilter(&p);
}

// Every window opened through the menus closed and deleted.
void chiudi_finestre()
{
    chiudi_tutte_le_finestre();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The main window as the login leaves it, its windows going into its area; gone at the end.
class Principale
{
public:
    Principale()
        : p(new principale)
    {
        p->setAttribute(Qt::WA_DeleteOnClose, false);
        p->carica();
        p->resize(1600, 900);
        mostra_e_dipingi(p);
    }
    ~Principale()
    {
        chiudi_finestre();
        imposta_area_finestre(nullptr);
        delete p;
    }
    principale *operator->() const { return p; }

private:
    principale *p;
};

// The model of a list has been filled again.
class Ricarica : public QObject
{
public:
    explicit Ricarica(QAbstractItemModel *m)
    {
        connect(m, &QAbstractItemModel::modelReset, this, [this] { fatta = true; });
    }
    // Runs the event loop until the list is filled again (the typing pause included).
    void aspetta()
    {
        QElapsedTimer t;
        t.start();
        while (!fatta && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        fatta = false;
    }
    bool fatta = false;
};

// ---- windows from the menu ----

// Runs the event loop until `pronto` holds (a minute at most) and gives the longest the interface
// thread went without answering meanwhile: the longest gap between two ticks of a timer asking
// every millisecond.
qint64 fino_a(const std::function<bool()> &pronto)
{
    QElapsedTimer orologio;
    orologio.start();
    qint64 ultimo = 0, piu_lungo = 0;
    QTimer battito;
    battito.setInterval(1);
    QObject::connect(&battito, &QTimer::timeout, [&] {
        const qint64 ora = orologio.elapsed();
        piu_lungo = std::max(piu_lungo, ora - ultimo);
        ultimo = ora;
    });
    battito.start();
    while (!pronto() && orologio.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return std::max(piu_lungo, orologio.elapsed() - ultimo);
}

// The menu item `voce` opens window `nome`, which is shown and painted. `riapertura`: the
// window is already open behind another and comes forward; otherwise it is made anew each time.
// `cifre`: timed on until the figures the window works out off the interface thread have arrived
// and are painted too; otherwise the window is closed with its work still running, untimed.
// `aperta`, when given, checks the window as it opened; false stops the benchmark. `pronto`, when
// given, says when all of the window has filled in: timed on until then, and painted again, the
// longest step of the interface thread meanwhile reported as passo_max_ms.
void menu(benchmark::State &stato, const char *voce, const char *nome, bool riapertura, bool cifre = false,
          bool (*aperta)(QWidget *) = nullptr, bool (*pronto)(QWidget *) = nullptr)
{
    Principale p;
    qint64 passo = 0;
    if (riapertura) {
        p->voce(QString::fromLatin1(voce))->trigger();
        mostra_e_dipingi(finestra_aperta(QString::fromLatin1(nome)));
    }
    for (auto _ : stato) {
        if (riapertura) {
            stato.PauseTiming();
            p->area()->activatePreviousSubWindow();
            QCoreApplication::processEvents();
            stato.ResumeTiming();
        }
        p->voce(QString::fromLatin1(voce))->trigger();
        QWidget *w = finestra_aperta(QString::fromLatin1(nome));
        if (!w) {
            stato.SkipWithError("finestra non aperta");
            break;
        }
        mostra_e_dipingi(w);
        if (aperta && !aperta(w)) {
            stato.SkipWithError("la finestra ha scelto una riga da sola");
            break;
        }
        if (pronto) {
            passo = std::max(passo, fino_a([w, pronto] { return pronto(w); }));
            mostra_e_dipingi(w);
        }
        if (cifre) {
            app::CalcoloDiFondo::attendi_tutti();
            mostra_e_dipingi(w);
        }
        if (!riapertura) {
            stato.PauseTiming();
            chiudi_finestre();
            stato.ResumeTiming();
        }
    }
    if (pronto)
        stato.counters["passo_max_ms"] = static_cast<double>(passo);
}

// "Statistiche Vendite, Fatturato": its party and article combos filled.
bool combo_piene(QWidget *w)
{
    const auto *finestra = qobject_cast<statistics::statistiche_vendite *>(w);
    return finestra && finestra->Combo1->count() > 0 && finestra->Combo2->count() > 0;
}

// "Visualizza Magazzino": every row read, the value line shown, the session's rows written.
bool magazzino_completo(QWidget *w)
{
    const auto *finestra = qobject_cast<warehouse::magazzino *>(w);
    return finestra && !finestra->caricamento_in_corso();
}

// "Statistiche Temporali" open and painted, untimed; then "Aggiorna" of the busy year, timed until
// the chart and lists are painted with the year's figures.
void programma_mensili(benchmark::State &stato)
{
    Principale p;
    p->voce(QStringLiteral("stamen"))->trigger();
    auto *w = qobject_cast<statistics::statistiche_mensili *>(finestra_aperta(QStringLiteral("statistiche_mensili")));
    mostra_e_dipingi(w);
    for (auto _ : stato) {
        stato.PauseTiming();
        w->Combo1->setEditText(QString::number(ANNO));
        stato.ResumeTiming();
        w->Command1->click();
        mostra_e_dipingi(w);
    }
}

// The two monthly sums of the year, as the chart shows them.
qint64 mensili_sql()
{
    qint64 mesi = 0;
    for (const char *testata : {"fatture_uscita", "fatture_entrata"}) {
        Istruzione q((std::string("SELECT substr(f.data, 6, 2), sum(f.totale_imponibile) FROM tipologie_documenti t"
                                  " CROSS JOIN ") +
                      testata +
                      " f ON f.tipologia_fattura = t.tipo WHERE t.mov_cassa = 1 AND f.data BETWEEN ?1 AND ?2"
                      " GROUP BY 1")
                         .c_str());
        q.t(inizio_anno()).t(fine_anno());
        while (q.riga())
            ++mesi;
    }
    return mesi;
}

// "Mastrini Clienti" opened and set on "fatture", untimed; then VISUALIZZA for every customer,
// timed until the window has painted its answer to the click, or with `cifre` until the card has
// arrived and is painted.
template <bool cifre> void programma_mastrino_visualizza(benchmark::State &stato)
{
    Principale p;
    for (auto _ : stato) {
        stato.PauseTiming();
        p->voce(QStringLiteral("mascli"))->trigger();
        QWidget *w = finestra_aperta(QStringLiteral("Mastrini_clienti"));
        mostra_e_dipingi(w);
        app::CalcoloDiFondo::attendi_tutti();
        seleziona_combo(w->findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
        auto *visualizza = w->findChild<QPushButton *>(QStringLiteral("Command1"));
        stato.ResumeTiming();
        visualizza->click();
        mostra_e_dipingi(w);
        if (cifre) {
            app::CalcoloDiFondo::attendi_tutti();
            mostra_e_dipingi(w);
        }
        stato.PauseTiming();
        chiudi_finestre();
        stato.ResumeTiming();
    }
}

void sql_editore(benchmark::State &stato)
{
    for (auto _ : stato)
        benchmark::DoNotOptimize(editore_uscita_sql());
}

Righe lista_sql()
{
    return lista_uscita_sql();
}

Righe lista_filtro_sql()
{
    return lista_uscita_filtro_sql(dati.nome_filtro);
}

Righe lista_tutta_sql()
{
    return lista_uscita_tutta_sql();
}

// The customers register as it first paints: every party with its legal town.
Righe clienti_sql()
{
    Istruzione c("SELECT c.id_cliente, c.ragione_sociale || c.indirizzo || m.nomcomune || m.provcomune "
                 "FROM clienti c JOIN comuni m ON c.citta = m.id_comune ORDER BY c.ragione_sociale, c.id_cliente");
    return tutte_le_righe(c);
}

// Then both town lists.
Righe clienti_comuni_sql()
{
    return con_le_righe_di(clienti_sql(),
                           "SELECT id_comune, nomcomune || provcomune FROM comuni ORDER BY nomcomune, id_comune");
}

// "Clienti, Fornitori" from its menu item until its town lists, filled after the first paint,
// are painted too.
void programma_clienti_comuni(benchmark::State &stato)
{
    Principale p;
    for (auto _ : stato) {
        p->voce(QStringLiteral("clie"))->trigger();
        QWidget *w = finestra_aperta(QStringLiteral("Clienti"));
        if (!w) {
            stato.SkipWithError("finestra non aperta");
            break;
        }
        mostra_e_dipingi(w);
        auto *comuni = w->findChild<QListWidget *>(QStringLiteral("List1"));
        QElapsedTimer t;
        t.start();
        while (comuni->count() == 0 && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        w->window()->repaint();
        stato.PauseTiming();
        chiudi_finestre();
        stato.ResumeTiming();
    }
}

Righe comuni_sql()
{
    Istruzione t("SELECT id_comune, nomcomune || provcomune || capcomune FROM comuni ORDER BY nomcomune, id_comune");
    return tutte_le_righe(t);
}

// The article register: every article by category and code.
Righe articoli_sql()
{
    Istruzione q(
        "SELECT a.id_articolo, coalesce(t.nome, '') || a.id_articolo || coalesce(a.codice_articolo, '') || "
        "coalesce(a.marca, '') || coalesce(a.modello, '') FROM tipologie t JOIN articoli a "
        "ON t.id_tipologia = a.tipologia ORDER BY t.nome, a.codice_articolo, a.marca, a.modello, a.id_articolo");
    return tutte_le_righe(q);
}

// The stock view's first screen: the rows of the category listed first (names descending),
// summed from the stock kept up to date.
Righe magazzino_prima_pagina_sql()
{
    Istruzione q("SELECT 0, coalesce(tp.nome, '') || coalesce(a.marca, '') || coalesce(a.modello, '') || "
                 "g.deposito || (total(g.giacenza) / 1000000.0) || coalesce(a.prezzo_listino, '') "
                 "FROM tipologie tp CROSS JOIN articoli a CROSS JOIN giacenze g "
                 "WHERE tp.nome = (SELECT max(nome) FROM tipologie) AND a.tipologia = tp.id_tipologia "
                 "AND a.mov_magazzino = 1 AND g.articolo = a.id_articolo AND g.righe > 0 "
                 "GROUP BY a.marca, a.modello, g.deposito, a.prezzo_listino "
                 "ORDER BY a.marca, a.modello, g.deposito, a.prezzo_listino");
    return tutte_le_righe(q);
}

// "Agenti" opens on its list and chooses no agent: no agent's documents are read at opening.
bool nessun_agente(QWidget *w)
{
    const auto *agenti = qobject_cast<payments::Agenti *>(w);
    return agenti && agenti->agente_selezionato() == 0;
}

// ---- start and login ----

// The login window made, loaded and painted; null, the benchmark stopped, when the data set does
// not open. It stays until deleted.
frmLogin *accesso_dipinto(benchmark::State &stato)
{
    auto *f = new frmLogin;
    f->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!f->carica()) {
        stato.SkipWithError("archivio non aperto");
        delete f;
        return nullptr;
    }
    mostra_e_dipingi(f);
    return f;
}

void programma_avvio(benchmark::State &stato)
{
    for (auto _ : stato) {
        frmLogin *f = accesso_dipinto(stato);
        if (!f)
            break;
        stato.PauseTiming();
        delete f;
        stato.ResumeTiming();
    }
}

void sql_avvio(benchmark::State &stato)
{
    for (auto _ : stato) {
        Istruzione a("SELECT count(*) FROM sqlite_master WHERE name = 'azienda'");
        a.riga();
        Istruzione r("SELECT ragione_sociale FROM azienda");
        r.riga();
        benchmark::DoNotOptimize(r.testo(0));
    }
}

// The program launched as a new process until its login window has painted (it then ends at
// once: the variable below asks it to), the process's end included.
void programma_avvio_processo(benchmark::State &stato)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("BRIVAO_ESCI_DOPO_PITTURA"), QStringLiteral("1"));
    for (auto _ : stato) {
        QProcess p;
        p.setProcessEnvironment(ambiente);
        p.start(dati.programma, {});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            stato.SkipWithError("il programma non si è avviato");
            break;
        }
    }
}

// A process that opens the data set and reads the firm's name, started and ended.
void sql_avvio_processo(benchmark::State &stato)
{
    const QString db = percorso_applicazione(QStringLiteral("db.mdb"));
    for (auto _ : stato) {
        QProcess p;
        p.start(QStringLiteral(BRIVAO_AVVIO_SQL), {db});
        if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            stato.SkipWithError("avvio_sql non riuscito");
            break;
        }
    }
}

// From Enter in the login window to the main window painted: the password checked (the name
// left empty, so the shipped administrator with its default password), the main window made,
// loaded and shown, the session recorded. The session and the login window go after, untimed.
void programma_login(benchmark::State &stato)
{
    const QString sessione = id_sessione_corrente;
    for (auto _ : stato) {
        stato.PauseTiming();
        frmLogin *f = accesso_dipinto(stato);
        if (!f)
            break;
        stato.ResumeTiming();
        f->cmdOK->click();
        principale *p = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *trovata = qobject_cast<principale *>(w))
                p = trovata;
        if (!p) {
            stato.SkipWithError("accesso rifiutato");
            delete f;
            break;
        }
        mostra_e_dipingi(p);
        stato.PauseTiming();
        chiudi_finestre();
        imposta_area_finestre(nullptr);
        delete p;
        dati::svuota_sessione(id_sessione_corrente);
        app::CalcoloDiFondo::ferma_operai();
        dati::rimuovi_lavoro(db().databaseName(), id_sessione_corrente);
        dati::sblocca_sessione(id_sessione_corrente);
        id_sessione_corrente = sessione;
        // The bench's own session and work files again.
        if (!dati::apri_lavoro(sessione)) {
            stato.SkipWithError("file di lavoro della sessione non riaperti");
            delete f;
            break;
        }
        delete f;
        stato.ResumeTiming();
    }
}

void sql_login(benchmark::State &stato)
{
    const std::string password = s(leggi_parametro(QStringLiteral("password_predefinita")));
    for (auto _ : stato) {
        Istruzione q("SELECT password FROM utenti WHERE login = ?");
        q.t("admin").riga();
        const std::string hash = q.testo(0);
        benchmark::DoNotOptimize(crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()));
        Istruzione r("SELECT ragione_sociale FROM azienda");
        r.riga();
    }
}

// ---- the document lists ----

// "Lista Documenti Uscita" opened from its menu item, shown and painted.
documenti::Zoom_fatture_uscita *apri_lista(Principale &p)
{
    p->voce(QStringLiteral("ldu"))->trigger();
    auto *lista =
        qobject_cast<documenti::Zoom_fatture_uscita *>(finestra_aperta(QStringLiteral("Zoom_fatture_uscita")));
    mostra_e_dipingi(lista);
    return lista;
}

// A name typed in "Ragione Sociale" of "Lista Documenti Uscita": from the last key to the rows
// painted, the typing pause included.
void programma_filtro(benchmark::State &stato)
{
    Principale p;
    documenti::Zoom_fatture_uscita *lista = apri_lista(p);
    auto *casella = lista->findChild<QLineEdit *>(QStringLiteral("Text22"));
    Ricarica ricarica(lista->modello());
    for (auto _ : stato) {
        casella->setText(dati.nome_filtro);
        ricarica.aspetta();
        mostra_e_dipingi(lista);
        stato.PauseTiming();
        casella->clear();
        ricarica.aspetta();
        stato.ResumeTiming();
    }
}

// End pressed on "Lista Documenti Uscita" just opened: from the key to its last row (the oldest
// document, ten years down) painted, current and in sight; the rows between are read apart from
// the window.
void programma_lista_fine(benchmark::State &stato)
{
    Principale p;
    for (auto _ : stato) {
        stato.PauseTiming();
        documenti::Zoom_fatture_uscita *lista = apri_lista(p);
        auto *l = lista->findChild<QListView *>(QStringLiteral("List1"));
        l->setFocus();
        QCoreApplication::processEvents();
        stato.ResumeTiming();
        QKeyEvent fine(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QCoreApplication::sendEvent(l, &fine);
        const bool arrivata = fino_al_risultato(
            [l] { return !l->model()->canFetchMore({}) && l->currentIndex().row() == l->model()->rowCount() - 1; });
        mostra_e_dipingi(lista);
        stato.PauseTiming();
        const bool in_vista = l->viewport()->rect().intersects(l->visualRect(l->currentIndex()));
        chiudi_finestre();
        stato.ResumeTiming();
        if (!arrivata || !in_vista) {
            stato.SkipWithError("ultima riga non raggiunta");
            break;
        }
    }
}

// A document opened by double click in the list, its editor closed before.
void programma_doppio_clic(benchmark::State &stato)
{
    Principale p;
    documenti::Zoom_fatture_uscita *lista = apri_lista(p);
    // The document of 50 lines as the list's first row.
    lista->carica_fatture(QStringLiteral("select * from v_fatture_uscita where id_numero = ?"), {dati.id_numero_50});
    for (auto _ : stato) {
        lista->apri_documento(0);
        QWidget *ed = finestra_aperta(QStringLiteral("Fatture_uscita"));
        if (!ed) {
            stato.SkipWithError("editore non aperto");
            break;
        }
        mostra_e_dipingi(ed);
        stato.PauseTiming();
        ed->parentWidget() ? ed->parentWidget()->close() : ed->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        stato.ResumeTiming();
    }
}

// ---- the article picker ----

// "Documenti in Uscita Impresa" open and painted, as the user has it before asking for articles.
QWidget *apri_editore(Principale &p)
{
    p->voce(QStringLiteral("Documentius"))->trigger();
    QWidget *ed = finestra_aperta(QStringLiteral("Fatture_uscita"));
    mostra_e_dipingi(ed);
    return ed;
}

// "Articoli in nuova finestra" pressed in the editor: the picker opened, shown and painted.
zoom_articoli *apri_scelta_articoli(QWidget *editore)
{
    editore->findChild<QPushButton *>(QStringLiteral("Command4"))->click();
    auto *scelta = qobject_cast<zoom_articoli *>(finestra_aperta(QStringLiteral("zoom_articoli")));
    if (scelta)
        mostra_e_dipingi(scelta);
    return scelta;
}

void chiudi_scelta_articoli(zoom_articoli *scelta)
{
    scelta->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void programma_scelta_articoli(benchmark::State &stato)
{
    Principale p;
    QWidget *ed = apri_editore(p);
    for (auto _ : stato) {
        zoom_articoli *scelta = apri_scelta_articoli(ed);
        if (!scelta) {
            stato.SkipWithError("scelta articolo non aperta");
            break;
        }
        stato.PauseTiming();
        chiudi_scelta_articoli(scelta);
        stato.ResumeTiming();
    }
}

// The picker as it opens: its first page of articles and its category box.
Righe scelta_apertura_sql()
{
    return con_le_righe_di(scelta_articoli_pagina_sql(),
                           "SELECT id_tipologia, nome FROM tipologie ORDER BY nome, id_tipologia");
}

// The beginning of a code typed in the picker's "Codice": from the last key to the rows painted.
// The picker searches at every key, so there is no pause to wait for; the wait would include it.
void programma_scelta_articoli_codice(benchmark::State &stato)
{
    Principale p;
    QWidget *ed = apri_editore(p);
    zoom_articoli *scelta = apri_scelta_articoli(ed);
    auto *codice = scelta->findChild<QLineEdit *>(QStringLiteral("Text21"));
    Ricarica ricarica(scelta->modello());
    for (auto _ : stato) {
        codice->setText(dati.codice_articolo);
        ricarica.aspetta();
        mostra_e_dipingi(scelta);
        stato.PauseTiming();
        codice->clear();
        ricarica.aspetta();
        stato.ResumeTiming();
    }
    chiudi_scelta_articoli(scelta);
}

Righe scelta_codice_sql()
{
    return scelta_articoli_codice_sql(dati.codice_articolo);
}

// ---- the related-documents picker ----

void programma_correlati(benchmark::State &stato)
{
    for (auto _ : stato) {
        documenti::Selezione_Bolla finestra;
        mostra_e_dipingi(&finestra);
    }
}

Righe correlati_sql()
{
    Istruzione q(RIGA_LISTA_USCITA "ORDER BY tipologia_fattura DESC, numero DESC, id_numero DESC");
    return pagina_sql(q);
}

// One of the picker's filter boxes set to `prima` untimed, then to `poi`: from the last key to
// the rows painted, the typing pause included.
void filtro_correlati(benchmark::State &stato, const char *casella, const QString &prima, const QString &poi)
{
    documenti::Selezione_Bolla finestra;
    mostra_e_dipingi(&finestra);
    auto *testo = finestra.findChild<QLineEdit *>(QString::fromLatin1(casella));
    auto *lista = finestra.findChild<QListView *>(QStringLiteral("List1"));
    Ricarica ricarica(lista->model());
    for (auto _ : stato) {
        stato.PauseTiming();
        testo->setText(prima);
        ricarica.aspetta();
        stato.ResumeTiming();
        testo->setText(poi);
        ricarica.aspetta();
        mostra_e_dipingi(&finestra);
    }
}

// The number filter cleared: every document again, by type and newest first.
void programma_correlati_filtro(benchmark::State &stato)
{
    filtro_correlati(stato, "Text20", QStringLiteral("7"), QString());
}

Righe correlati_filtro_sql()
{
    Istruzione q(RIGA_LISTA_USCITA "ORDER BY tipologia_fattura, data DESC, numero DESC, id_numero DESC");
    return pagina_sql(q);
}

// A name typed in the picker's "Ragione Sociale".
void programma_correlati_nome(benchmark::State &stato)
{
    filtro_correlati(stato, "Text22", QString(), dati.nome_filtro);
}

// The picker's rows are spaced more narrowly than the document lists' and carry no file name.
Righe correlati_nome_sql()
{
    Istruzione q("SELECT id_numero, upper(printf('%!-20.20s  %!-30.30s  %!-12.12s  %!-10.10s € %!-15.15s', "
                 "coalesce(descrizione_tipologia, ''), coalesce(ragione_sociale_dest, ''), "
                 "coalesce(substr(data, 9, 2) || '/' || substr(data, 6, 2) || '/' || substr(data, 1, 4), ''), "
                 "coalesce(numero, ''), coalesce(replace(printf('%.15g', totale_fattura / 10000.0), '.', ','), ''))) "
                 "FROM fatture_uscita WHERE ragione_sociale_dest LIKE ? ESCAPE '\\' ORDER BY id_numero");
    std::string modello = s(dati.nome_filtro);
    modello += '%';
    q.t(modello);
    return pagina_sql(q);
}

// ---- printing ----

QTemporaryDir *cartella_pdf = nullptr;

void programma_stampa(benchmark::State &stato)
{
    ControlloReport r;
    const QString pdf = QDir(cartella_pdf->path()).filePath(QStringLiteral("uno.pdf"));
    for (auto _ : stato) {
        prepara_stampa_fattura(r, dati.chiave_50);
        if (!r.stampa_su_pdf(pdf)) {
            stato.SkipWithError(qPrintable(r.errore()));
            break;
        }
    }
}

// The 50-line document's print as plain SQL reads it.
DatiStampa stampa_sql()
{
    return stampa_documenti_sql(
        "f.id_fattura = ?1", [](Istruzione &q) { q.t(s(dati.chiave_50)); }, "e.id_elemento_fatturato");
}

// The 100 invoices numbered in a row in the year, as the list's range print reads them first.
QStringList cento_fatture()
{
    dati::Istruzione q = esegui(QStringLiteral("select id_fattura from fatture_uscita where numerazione_fattura = 1"
                                               " and numero between ? and ? and data between ? and ? order by numero"),
                                {dati.primo_intervallo, dati.primo_intervallo + 99,
                                 QString::fromStdString(inizio_anno()), QString::fromStdString(fine_anno())});
    QStringList chiavi;
    while (q.next())
        chiavi << q.value(0).toString();
    return chiavi;
}

// 100 invoices in a row as one job, every page laid out and rendered.
void programma_stampa_intervallo(benchmark::State &stato)
{
    for (auto _ : stato) {
        QList<ControlloReport> stampe = prepara_stampe_fatture(cento_fatture());
        registra_anteprime(true);
        const QList<bool> esiti = ControlloReport::stampa_insieme(stampe);
        registra_anteprime(false);
        if (esiti.size() != 100 || esiti.contains(false)) {
            stato.SkipWithError("stampa dell'intervallo non riuscita");
            break;
        }
    }
}

// The 100 invoices' prints as plain SQL reads them: one statement for them all.
DatiStampa stampa_intervallo_sql()
{
    return stampa_documenti_sql(
        "f.numerazione_fattura = 1 AND f.numero BETWEEN ?1 AND ?2 AND f.data BETWEEN ?3 AND ?4",
        [](Istruzione &q) { q.i(dati.primo_intervallo).i(dati.primo_intervallo + 99).t(inizio_anno()).t(fine_anno()); },
        "f.numero, e.id_elemento_fatturato");
}

// What the program hands the reports of those prints: the rows of every document and their amounts.
DatiStampa stampe_programma(const QList<ControlloReport> &stampe)
{
    DatiStampa d;
    for (const ControlloReport &r : stampe) {
        const DatiStampa una =
            r.righe() ? dati_stampa(*r.righe(), QStringLiteral("totale_imponibile_riga")) : DatiStampa{};
        d.righe += una.righe;
        d.somma += una.somma;
    }
    return d;
}

// One document of 50 lines to the preview: read, laid out, the preview built and its first page
// painted.
void programma_anteprima(benchmark::State &stato)
{
    ChiudiAnteprima chiudi;
    ControlloReport r;
    for (auto _ : stato) {
        chiudi.attendi();
        prepara_stampa_fattura(r, dati.chiave_50);
        if (!r.stampa() || !chiudi.vista) {
            stato.SkipWithError("anteprima non mostrata");
            break;
        }
    }
}

// 100 invoices in a row to one preview: every document read and drawn, the first page painted.
void programma_anteprima_intervallo(benchmark::State &stato)
{
    ChiudiAnteprima chiudi;
    for (auto _ : stato) {
        chiudi.attendi();
        QList<ControlloReport> stampe = prepara_stampe_fatture(cento_fatture());
        const QList<bool> esiti = ControlloReport::stampa_insieme(stampe);
        if (esiti.size() != 100 || esiti.contains(false) || !chiudi.vista) {
            stato.SkipWithError("anteprima dell'intervallo non mostrata");
            break;
        }
    }
}

// The electronic invoice of the 50-line document, built in memory.
void programma_fattura_pa(benchmark::State &stato)
{
    for (auto _ : stato) {
        const fatturapa::DocumentoFatturaPA f = fatturapa::componi_fattura_pa(dati.id_numero_50);
        if (f.xml.isEmpty()) {
            stato.SkipWithError(qPrintable(f.messaggio));
            break;
        }
    }
}

void sql_fattura_pa(benchmark::State &stato)
{
    for (auto _ : stato) {
        Istruzione t("SELECT * FROM fatture_uscita f JOIN clienti c ON c.id_cliente = f.cliente WHERE f.id_numero = ?");
        t.i(dati.id_numero_50);
        while (t.riga())
            t.leggi_tutto();
        Istruzione r("SELECT * FROM elementi_fatturati e JOIN articoli a ON a.id_articolo = e.id_articolo "
                     "WHERE e.id_fattura = ?");
        r.t(s(dati.chiave_50));
        while (r.riga())
            r.leggi_tutto();
    }
}

// ---- the readings that write work rows, while a hand goes on ----

// The windows of those readings, shown as a hand has them.
struct FinestreDiLavoro
{
    warehouse::movimenti_totali_articoli periodo;
    warehouse::Movimenti_articoli articolo;
    payments::Mastrini_clienti mastrino;
    QListWidget *clienti = nullptr;

    FinestreDiLavoro()
    {
        for (QWidget *w :
             {static_cast<QWidget *>(&periodo), static_cast<QWidget *>(&articolo), static_cast<QWidget *>(&mastrino)}) {
            w->resize(1366, 700);
            mostra_e_dipingi(w);
        }
        app::CalcoloDiFondo::attendi_tutti();
        seleziona_combo(mastrino.findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
        clienti = mastrino.findChild<QListWidget *>(QStringLiteral("List2"));
    }

    // Every year's movements, or the busy year's, asked for.
    void movimenti(bool anno)
    {
        periodo.Text7->setText(anno ? QStringLiteral("01/01/%1").arg(ANNO) : QString());
        periodo.Text8->setText(anno ? QStringLiteral("31/12/%1").arg(ANNO) : QString());
        periodo.Command2->click();
    }
    bool movimenti_arrivati() const { return periodo.movimenti()->rowCount() > 0; }
    // The busiest article chosen in its window.
    void scegli_articolo()
    {
        articolo.List1->setCurrentRow(-1);
        for (int i = 0; i < articolo.List1->count(); ++i)
            if (articolo.List1->item(i)->data(Qt::UserRole).toLongLong() == dati.articolo)
                seleziona_riga(articolo.List1, i);
    }
    bool articolo_arrivato() const { return articolo.movimenti()->rowCount() > 0; }
    // Every customer's card (`cliente` 0) or one customer's asked for.
    void scheda(qint64 cliente)
    {
        clienti->setCurrentRow(-1);
        for (int i = 0; i < clienti->count(); ++i)
            if (clienti->item(i)->data(Qt::UserRole).toLongLong() == (cliente ? cliente : -1))
                seleziona_riga(clienti, i);
    }
    bool scheda_arrivata() const { return mastrino.modello()->rowCount() > 0; }
};

// While a reading runs (`leggi` asks for it, `arrivata` says when its figures are there), the
// longest the interface thread went without answering, the clearing of the reading's earlier rows
// included: how long a click may wait for its answer. The window first holds a reading of the same
// kind, so that there are earlier rows to clear.
template <int lettura> void risposta_durante(benchmark::State &stato)
{
    FinestreDiLavoro f;
    const std::function<void()> leggi[] = {[&] { f.movimenti(false); }, [&] { f.movimenti(true); },
                                           [&] { f.scheda(0); }, [&] { f.scheda(dati.cliente); },
                                           [&] { f.scegli_articolo(); }};
    leggi[lettura]();
    app::CalcoloDiFondo::attendi_tutti();
    for (auto _ : stato) {
        leggi[lettura]();
        const qint64 passo = fino_a([] { return app::CalcoloDiFondo::nessuno_in_corso(); });
        stato.SetIterationTime(static_cast<double>(passo) / 1000.0);
    }
}

// A choice made as soon as the largest reading of the same table has arrived (while its earlier
// rows are still being cleared): from the click to the choice's rows painted.
template <bool articolo> void scelta_dopo_la_piu_grande(benchmark::State &stato)
{
    FinestreDiLavoro f;
    for (auto _ : stato) {
        stato.PauseTiming();
        app::CalcoloDiFondo::attendi_tutti();
        if (articolo) {
            f.movimenti(false);
            fino_a([&f] { return f.movimenti_arrivati(); });
        } else {
            f.scheda(0);
            fino_a([&f] { return f.scheda_arrivata(); });
        }
        stato.ResumeTiming();
        if (articolo) {
            f.scegli_articolo();
            fino_a([&f] { return f.articolo_arrivato(); });
            mostra_e_dipingi(&f.articolo);
        } else {
            f.scheda(dati.cliente);
            fino_a([&f] { return f.scheda_arrivata(); });
            mostra_e_dipingi(&f.mastrino);
        }
    }
    app::CalcoloDiFondo::attendi_tutti();
}

void articolo_sql(benchmark::State &stato)
{
    for (auto _ : stato)
        scelta_articolo_sql(dati.articolo);
}

void cliente_sql(benchmark::State &stato)
{
    for (auto _ : stato)
        scheda_cliente_sql(dati.cliente);
}

// The plain-SQL twins that give no answer to compare, timed as they are.
template <void (*sql)()> void volta(benchmark::State &stato)
{
    for (auto _ : stato)
        sql();
}
constexpr auto debiti_crediti = volta<debiti_crediti_sql>;
constexpr auto riscuotere = volta<apertura_riscuotere_sql>;
constexpr auto effettuare = volta<apertura_effettuare_sql>;
constexpr auto scheda_tutti = volta<scheda_tutti_i_clienti_sql>;

std::vector<Operazione> operazioni()
{
    return {
        {"attesa_avvio", "Avvio: finestra di accesso dipinta", programma_avvio, sql_avvio},
        {"attesa_avvio_processo", "Avvio del programma: dal lancio del processo alla finestra di accesso dipinta",
         programma_avvio_processo, sql_avvio_processo},
        {"attesa_login", "Accesso: da Invio alla finestra principale dipinta", programma_login, sql_login},
        {"attesa_editore", "Menu \"Documenti in Uscita Impresa\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "Documentius", "Fatture_uscita", false); }, sql_editore},
        {"attesa_editore_riapertura", "Menu \"Documenti in Uscita Impresa\": riapertura dipinta",
         [](benchmark::State &s) { menu(s, "Documentius", "Fatture_uscita", true); }, sql_editore},
        {"attesa_lista", "Menu \"Lista Documenti Uscita\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "ldu", "Zoom_fatture_uscita", false); }, ogni_volta<lista_sql>},
        {"attesa_lista_filtro", "Lista Documenti Uscita: filtro per nome, pausa di digitazione compresa",
         programma_filtro, ogni_volta<lista_filtro_sql>},
        {"attesa_lista_fine", "Lista Documenti Uscita: Fine, ultima riga (il documento più vecchio) dipinta",
         programma_lista_fine, ogni_volta<lista_tutta_sql>},
        {"attesa_doppio_clic", "Lista Documenti Uscita: documento di 50 righe aperto con doppio clic",
         programma_doppio_clic, sql_editore},
        {"attesa_clienti", "Menu \"Clienti, Fornitori\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "clie", "Clienti", false); }, ogni_volta<clienti_sql>},
        {"attesa_clienti_comuni", "Menu \"Clienti, Fornitori\": elenchi dei comuni pronti e dipinti",
         programma_clienti_comuni, ogni_volta<clienti_comuni_sql>},
        {"attesa_comuni", "Menu \"Comuni\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "comuni1", "comuni", false); }, ogni_volta<comuni_sql>},
        {"attesa_agenti", "Menu \"Agenti\": apertura dipinta, nessun agente scelto",
         [](benchmark::State &s) { menu(s, "agen", "Agenti", false, false, nessun_agente); },
         ogni_volta<registro_agenti_sql>},
        {"attesa_articoli", "Menu \"Articoli\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "artico", "articoli", false); }, ogni_volta<articoli_sql>},
        {"attesa_magazzino", "Menu \"Visualizza Magazzino\": apertura dipinta (prima schermata)",
         [](benchmark::State &s) { menu(s, "vis", "magazzino", false); }, ogni_volta<magazzino_prima_pagina_sql>},
        {"attesa_magazzino_tutto",
         "Menu \"Visualizza Magazzino\": tutte le righe, il valore e le righe della sessione, dipinti",
         [](benchmark::State &s) { menu(s, "vis", "magazzino", false, false, nullptr, magazzino_completo); },
         ogni_volta<magazzino_sql>},
        {"attesa_scelta_articoli", "Documenti in Uscita Impresa: \"Articoli in nuova finestra\", apertura dipinta",
         programma_scelta_articoli, ogni_volta<scelta_apertura_sql>},
        {"attesa_scelta_articoli_codice", "Scelta articolo: ricerca per codice, righe dipinte",
         programma_scelta_articoli_codice, ogni_volta<scelta_codice_sql>},
        {"attesa_correlati", "Documenti correlati: apertura dipinta", programma_correlati, ogni_volta<correlati_sql>},
        {"attesa_correlati_filtro", "Documenti correlati: filtro numero svuotato, pausa compresa",
         programma_correlati_filtro, ogni_volta<correlati_filtro_sql>},
        {"attesa_correlati_nome", "Documenti correlati: filtro per nome, pausa di digitazione compresa",
         programma_correlati_nome, ogni_volta<correlati_nome_sql>},
        {"attesa_stampa", "Stampa di un documento di 50 righe (impaginata)", programma_stampa, ogni_volta<stampa_sql>},
        {"attesa_stampa_intervallo", "Stampa di 100 fatture in un lavoro (impaginate)", programma_stampa_intervallo,
         ogni_volta<stampa_intervallo_sql>},
        {"attesa_anteprima", "Stampa di un documento di 50 righe: anteprima, prima pagina dipinta", programma_anteprima,
         ogni_volta<stampa_sql>},
        {"attesa_anteprima_intervallo", "Stampa di 100 fatture in un lavoro: anteprima, prima pagina dipinta",
         programma_anteprima_intervallo, ogni_volta<stampa_intervallo_sql>},
        {"attesa_fattura_pa", "Fattura elettronica del documento di 50 righe", programma_fattura_pa, sql_fattura_pa},
        {"attesa_tipologie", "Menu \"Statistiche Vendite, Fatturato\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "vedite", "statistiche_vendite", false); }, ogni_volta<combo_tipologie_sql>},
        {"attesa_tipologie_elenchi", "Menu \"Statistiche Vendite, Fatturato\": clienti e articoli nelle combo, dipinti",
         [](benchmark::State &s) { menu(s, "vedite", "statistiche_vendite", false, false, nullptr, combo_piene); },
         ogni_volta<combo_tipologie_sql>},
        {"attesa_mensili", "Statistiche Temporali: Aggiorna di un anno, grafico dipinto", programma_mensili,
         ogni_volta<mensili_sql>},
        {"attesa_tipologie_cifre", "Menu \"Statistiche Vendite, Fatturato\": cifre di dieci anni arrivate e dipinte",
         [](benchmark::State &s) { menu(s, "vedite", "statistiche_vendite", false, true); },
         ogni_volta<apertura_tipologie_sql>},
        {"attesa_debiti_crediti", "Menu \"Debiti, Crediti\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "gen", "Statistiche1", false); }, debiti_crediti},
        {"attesa_debiti_crediti_cifre", "Menu \"Debiti, Crediti\": cifre arrivate e dipinte",
         [](benchmark::State &s) { menu(s, "gen", "Statistiche1", false, true); }, debiti_crediti},
        {"attesa_stampe", "Menu \"Stampe \": apertura dipinta",
         [](benchmark::State &s) { menu(s, "stampe_gen", "Stampe", false); }, ogni_volta<parti_combo_sql>},
        {"attesa_riscuotere", "Menu \"Pagamenti da riscuotere\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "pagusc", "Pagamenti_uscita", false); }, riscuotere},
        {"attesa_effettuare", "Menu \"Pagamenti da effettuare\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "pagentr", "Pagamenti_entrata", false); }, effettuare},
        {"attesa_mastrini", "Menu \"Mastrini Clienti\": apertura dipinta",
         [](benchmark::State &s) { menu(s, "mascli", "Mastrini_clienti", false); }, ogni_volta<clienti_mastrino_sql>},
        {"attesa_mastrino_visualizza",
         "Mastrini Clienti: VISUALIZZA delle fatture di tutti i clienti, risposta dipinta",
         programma_mastrino_visualizza<false>, scheda_tutti},
        {"attesa_mastrino_cifre", "Mastrini Clienti: VISUALIZZA delle fatture di tutti i clienti, scheda dipinta",
         programma_mastrino_visualizza<true>, scheda_tutti},
        {"attesa_articolo_dopo_tutti",
         "Movimenti per Articolo: scelta di un articolo subito dopo i movimenti di tutti gli anni, dipinta",
         scelta_dopo_la_piu_grande<true>, articolo_sql, false, 5},
        {"attesa_cliente_dopo_tutti",
         "Mastrini Clienti: scelta di un cliente subito dopo la scheda di tutti i clienti, dipinta",
         scelta_dopo_la_piu_grande<false>, cliente_sql, false, 5},
        {"risposta_movimenti_tutti", "Movimenti di Magazzino, tutti gli anni: il clic più lento a rispondere",
         risposta_durante<0>, nullptr, true, 3},
        {"risposta_movimenti_anno", "Movimenti di Magazzino, un anno: il clic più lento a rispondere",
         risposta_durante<1>, nullptr, true, 3},
        {"risposta_scheda_tutti", "Mastrini Clienti, tutti i clienti: il clic più lento a rispondere",
         risposta_durante<2>, nullptr, true, 3},
        {"risposta_scheda_cliente", "Mastrini Clienti, un cliente: il clic più lento a rispondere", risposta_durante<3>,
         nullptr, true, 5},
        {"risposta_articolo", "Movimenti per Articolo, scelta di un articolo: il clic più lento a rispondere",
         risposta_durante<4>, nullptr, true, 5},
    };
}

bool prepara()
{
    // A login clears what sessions that are not running left behind: the bench's own session and
    // the plain SQL's rows are held as running ones.
    for (const QString &sessione : {id_sessione_corrente, QStringLiteral("sql")})
        if (!dati::blocca_sessione(sessione)) {
            std::fprintf(stderr, "bench_brivao: sessione %s non bloccata\n", qPrintable(sessione));
            return false;
        }
    // The layouts lie beside the program, as they ship.
    const QDir layout(QStringLiteral(BRIVAO_LAYOUTS_DIR));
    for (const QString &f : layout.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(layout.filePath(f), percorso_applicazione(f));
    cartella_pdf = new QTemporaryDir;

    Istruzione nome("SELECT ragione_sociale_dest FROM fatture_uscita GROUP BY ragione_sociale_dest "
                    "ORDER BY count(*) DESC LIMIT 1");
    nome.riga();
    dati.nome_filtro = QString::fromStdString(nome.testo(0)).left(6);
    Istruzione doc("SELECT f.id_numero, f.id_fattura FROM fatture_uscita f JOIN elementi_fatturati e "
                   "ON e.id_fattura = f.id_fattura WHERE f.tipologia_fattura = 1 GROUP BY f.id_numero "
                   "HAVING count(*) >= 50 LIMIT 1");
    if (!doc.riga()) {
        std::fprintf(stderr, "bench_brivao: nessun documento di 50 righe\n");
        return false;
    }
    dati.id_numero_50 = doc.intero(0);
    dati.chiave_50 = QString::fromStdString(doc.testo(1));
    Istruzione primo("SELECT min(numero) FROM fatture_uscita WHERE numerazione_fattura = 1 AND data BETWEEN ? AND ?");
    primo.t(inizio_anno()).t(fine_anno()).riga();
    dati.primo_intervallo = primo.intero(0);
    // The firm's identity, which the electronic invoice needs and the data set leaves to the user.
    sql("UPDATE azienda SET ragione_sociale = coalesce(nullif(ragione_sociale, ''), 'BENCH SRL'), "
        "indirizzo = coalesce(nullif(indirizzo, ''), 'VIA ROMA 1'), citta = CASE WHEN citta IN (SELECT id_comune FROM "
        "comuni) THEN citta "
        "ELSE (SELECT min(id_comune) FROM comuni) END, "
        "pi = coalesce(nullif(pi, ''), '07342150963'), codfis = coalesce(nullif(codfis, ''), '07342150963'), "
        "codice_fiscale_utilizzatore = coalesce(nullif(codice_fiscale_utilizzatore, ''), 'RSSMRA70A01F205V'), "
        "regime_fiscale = coalesce(nullif(regime_fiscale, ''), 'RF01')");
    Istruzione ufficio("UPDATE fatture_uscita SET codice_destinatario = '0000000' WHERE id_numero = ? "
                       "AND coalesce(codice_destinatario, '') = ''");
    ufficio.i(dati.id_numero_50).esegui();
    // Cash, paid at once: the payment data every electronic invoice carries.
    Istruzione pagamento("UPDATE fatture_uscita SET id_modalita_pagamento = CASE WHEN id_modalita_pagamento IN "
                         "(SELECT id_modalita FROM modalita_pagamenti) THEN id_modalita_pagamento ELSE 1 END, "
                         "id_condizione_pagamento = CASE WHEN id_condizione_pagamento IN (SELECT id_condizione FROM "
                         "condizioni_pagamento) THEN id_condizione_pagamento ELSE 1 END WHERE id_numero = ?");
    pagamento.i(dati.id_numero_50).esegui();
    // The document prints and their plain SQL give the same rows and amounts.
    {
        QList<ControlloReport> una(1);
        prepara_stampa_fattura(una[0], dati.chiave_50);
        if (!stessa_risposta("stampa del documento di 50 righe", stampe_programma(una), stampa_sql()) ||
            !stessa_risposta("stampa di 100 fatture", stampe_programma(prepara_stampe_fatture(cento_fatture())),
                             stampa_intervallo_sql()))
            return false;
    }
    const fatturapa::DocumentoFatturaPA prova = fatturapa::componi_fattura_pa(dati.id_numero_50);
    if (prova.xml.isEmpty())
        std::printf("fattura elettronica non componibile: %s\n", qPrintable(prova.messaggio));
    // The program beside the working copy, as it ships: it opens the db.mdb of its own folder.
    dati.programma = percorso_applicazione(QStringLiteral("brivao"));
    if (::link(BRIVAO_PROGRAMMA, QFile::encodeName(dati.programma).constData()) != 0 &&
        !QFile::copy(QStringLiteral(BRIVAO_PROGRAMMA), dati.programma)) {
        std::fprintf(stderr, "bench_brivao: impossibile mettere il programma accanto ai dati\n");
        return false;
    }
    // All of a code but its last two characters, as typed before the list narrows to the article.
    Istruzione codice("SELECT substr(codice_articolo, 1, length(codice_articolo) - 2) FROM articoli WHERE stato = 1 "
                      "AND length(codice_articolo) >= 4 AND codice_articolo NOT GLOB '*[^A-Za-z0-9]*' "
                      "ORDER BY id_articolo LIMIT 1");
    if (!codice.riga()) {
        std::fprintf(stderr, "bench_brivao: nessun articolo attivo con un codice\n");
        return false;
    }
    dati.codice_articolo = QString::fromStdString(codice.testo(0));
    {
        Istruzione articolo("SELECT e.id_articolo FROM elementi_fatturati e JOIN articoli a ON a.id_articolo ="
                            " e.id_articolo WHERE a.mov_magazzino = 1 GROUP BY e.id_articolo ORDER BY count(*) DESC"
                            " LIMIT 1");
        articolo.riga();
        dati.articolo = articolo.intero(0);
        Istruzione cliente("SELECT f.cliente FROM fatture_uscita f JOIN clienti c ON c.id_cliente = f.cliente"
                           " WHERE c.tipo_cf = 1 AND f.tipologia_fattura = 1 GROUP BY f.cliente"
                           " ORDER BY count(*) DESC LIMIT 1");
        cliente.riga();
        dati.cliente = cliente.intero(0);
    }

    documenti::Zoom_fatture_uscita lista;
    lista.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
    lista.filtra_lista();
    zoom_articoli scelta;
    scelta.findChild<QLineEdit *>(QStringLiteral("Text21"))->setText(dati.codice_articolo);
    documenti::Selezione_Bolla correlati;
    Ricarica ricarica(correlati.modello());
    correlati.findChild<QLineEdit *>(QStringLiteral("Text22"))->setText(dati.nome_filtro);
    ricarica.aspetta();
    return stesse_righe("filtro per nome", righe_programma(lista.modello()), lista_filtro_sql()) &&
           stesse_righe("scelta articolo per codice", righe_programma(scelta.modello()), scelta_codice_sql()) &&
           stesse_righe("documenti correlati per nome", righe_programma(correlati.modello()), correlati_nome_sql());
}

void chiudi()
{
    delete cartella_pdf;
    cartella_pdf = nullptr;
    for (const QString &sessione : {id_sessione_corrente, QStringLiteral("sql")})
        dati::sblocca_sessione(sessione);
}

const bool registrato = registra_gruppo({90, "attese", operazioni, prepara, chiudi});

} // namespace
