#include "app/principale.h"

#include "app/avanzamento.h"
#include "app/calcolo_di_fondo.h"
#include "app/finestre.h"
#include "app/modulo.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "platform/messaggi.h"
#include "platform/programmi_esterni.h"
#include "platform/stampante.h"
#include "warehouse/giacenze_tenute.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <memory>
#include <optional>

namespace {
// The telephone number of the help item's caption.
const QString TELEFONO_ASSISTENZA = QStringLiteral("02 1234567");
} // namespace

void imposta_titolo_finestra(principale *finestra, const QString &ragione_sociale)
{
    titolo_programma = QStringLiteral("DaxnelSoftware - Brivao - ");
    ragione_sociale_azienda = ragione_sociale;
    versione_programma = QStringLiteral("Ver. ") + QStringLiteral(" 1.0");
    finestra->setWindowTitle(QStringLiteral("..: ") + titolo_programma + QStringLiteral(" :.. - ") + ragione_sociale +
                             QStringLiteral(" ") + QStringLiteral(" - Sessione: ") + id_sessione_corrente);
}

void aggiorna_titolo_finestra(const QString &ragione_sociale)
{
    ragione_sociale_azienda = ragione_sociale;
    const auto finestre = QApplication::topLevelWidgets();
    for (QWidget *w : finestre)
        if (auto *p = qobject_cast<principale *>(w))
            imposta_titolo_finestra(p, ragione_sociale);
}

QString destinazione_backup(const QString &dir_backup)
{
    // A relative folder lies beside the program and db.mdb, wherever the program was started
    // from; so does a folder left empty, which never stands for the root of the file system.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(cartella_applicazione()).filePath(dir_backup)) +
                                    QStringLiteral("/copia_backup.brv"));
}

principale::principale(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("principale"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("MDIForm1"));
    mdi = new QMdiArea(this);
    mdi->setObjectName(QStringLiteral("area"));
    mdi->setBackground(QBrush(Qt::white));
    mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi);
    imposta_area_finestre(mdi);
    registra_tutte_le_finestre();
    costruisci_menu();
}

QAction *principale::aggiungi_voce(QMenu *menu, const QString &nome, const QString &testo, const QString &finestra,
                                   bool porta_avanti)
{
    QAction *a = menu->addAction(testo);
    a->setObjectName(nome);
    if (!finestra.isEmpty()) {
        // An item whose window is not built yet stays visible and disabled.
        a->setEnabled(finestra_registrata(finestra));
        connect(a, &QAction::triggered, this, [finestra, porta_avanti] { apri_finestra(finestra, porta_avanti); });
    }
    return a;
}

void principale::costruisci_menu()
{
    QMenuBar *barra = menuBar();
    auto menu = [&](const QString &nome, const QString &testo) {
        QMenu *m = barra->addMenu(testo);
        m->setObjectName(nome);
        return m;
    };

    QMenu *file = menu(QStringLiteral("file"), QStringLiteral("Impostazioni"));
    aggiungi_voce(file, QStringLiteral("azie"), QStringLiteral("Azienda"), QStringLiteral("Azienda"));
    aggiungi_voce(file, QStringLiteral("Docum"), QStringLiteral("Documenti"), QStringLiteral("tipologie_documenti"));
    QAction *sta = aggiungi_voce(file, QStringLiteral("sta"), QStringLiteral("Stampanti"), QString());
    connect(sta, &QAction::triggered, this, [this] { piattaforma::mostra_dialogo_stampante(this); });

    QMenu *archivio = menu(QStringLiteral("archivio"), QStringLiteral("Archivio"));
    aggiungi_voce(archivio, QStringLiteral("artico"), QStringLiteral("Articoli"), QStringLiteral("articoli"));
    aggiungi_voce(archivio, QStringLiteral("tip"), QStringLiteral("Tipologie Articoli"), QStringLiteral("tipologie"));
    aggiungi_voce(archivio, QStringLiteral("clie"), QStringLiteral("Clienti, Fornitori"), QStringLiteral("Clienti"));
    aggiungi_voce(archivio, QStringLiteral("comuni1"), QStringLiteral("Comuni"), QStringLiteral("comuni"));
    aggiungi_voce(archivio, QStringLiteral("tippag"), QStringLiteral("Tipologie Pagamenti"),
                  QStringLiteral("tipologiepagamenti"));
    aggiungi_voce(archivio, QStringLiteral("ban"), QStringLiteral("Banche"), QStringLiteral("banche"));
    aggiungi_voce(archivio, QStringLiteral("agen"), QStringLiteral("Agenti"), QStringLiteral("Agenti"));
    aggiungi_voce(archivio, QStringLiteral("dep"), QStringLiteral("Depositi"), QStringLiteral("magazzini"));

    QMenu *doc = menu(QStringLiteral("fatturazione"), QStringLiteral("Documenti"));
    aggiungi_voce(doc, QStringLiteral("Documentius"), QStringLiteral("Documenti in Uscita Impresa"),
                  QStringLiteral("Fatture_uscita"))
        ->setShortcut(QKeySequence(Qt::Key_F5));
    aggiungi_voce(doc, QStringLiteral("fatturap"), QStringLiteral("Documenti in uscita Professionista"),
                  QStringLiteral("fattura_professionista"));
    aggiungi_voce(doc, QStringLiteral("fattr"), QStringLiteral("Documenti in Entrata"),
                  QStringLiteral("Fatture_Entrata"))
        ->setShortcut(QKeySequence(Qt::Key_F6));
    aggiungi_voce(doc, QStringLiteral("ldu"), QStringLiteral("Lista Documenti Uscita"),
                  QStringLiteral("Zoom_fatture_uscita"));
    aggiungi_voce(doc, QStringLiteral("lde"), QStringLiteral("Lista Documenti Entrata"),
                  QStringLiteral("zoom_fatture_entrata"), false);

    QMenu *mag = menu(QStringLiteral("mag"), QStringLiteral("Magazzino"));
    aggiungi_voce(mag, QStringLiteral("movart"), QStringLiteral("Movimenti per Articolo"),
                  QStringLiteral("Movimenti_articoli"));
    aggiungi_voce(mag, QStringLiteral("mov_mag_tot"), QStringLiteral("Movimenti di Magazzino"),
                  QStringLiteral("movimenti_totali_articoli"));
    aggiungi_voce(mag, QStringLiteral("vis"), QStringLiteral("Visualizza Magazzino"), QStringLiteral("magazzino"));

    QMenu *fin = menu(QStringLiteral("statistiche"), QStringLiteral("Finanze"));
    aggiungi_voce(fin, QStringLiteral("mascli"), QStringLiteral("Mastrini Clienti"),
                  QStringLiteral("Mastrini_clienti"));
    aggiungi_voce(fin, QStringLiteral("mastr"), QStringLiteral("Mastrini Fornitori"), QStringLiteral("mastrini"));
    aggiungi_voce(fin, QStringLiteral("gen"), QStringLiteral("Debiti, Crediti"), QStringLiteral("Statistiche1"));
    aggiungi_voce(fin, QStringLiteral("vedite"), QStringLiteral("Statistiche Vendite, Fatturato"),
                  QStringLiteral("statistiche_vendite"));
    aggiungi_voce(fin, QStringLiteral("stampe_gen"), QStringLiteral("Stampe "), QStringLiteral("Stampe"));
    aggiungi_voce(fin, QStringLiteral("cla"), QStringLiteral("Stastiche Clienti / Fornitori"),
                  QStringLiteral("classifica"));
    aggiungi_voce(fin, QStringLiteral("stamen"), QStringLiteral("Statistiche Temporali"),
                  QStringLiteral("statistiche_mensili"));

    QMenu *pag = menu(QStringLiteral("pagamenti"), QStringLiteral("Pagamenti"));
    aggiungi_voce(pag, QStringLiteral("pagentr"), QStringLiteral("Pagamenti da effettuare"),
                  QStringLiteral("Pagamenti_entrata"));
    aggiungi_voce(pag, QStringLiteral("pagusc"), QStringLiteral("Pagamenti da riscuotere"),
                  QStringLiteral("Pagamenti_uscita"));
    aggiungi_voce(pag, QStringLiteral("pagag"), QStringLiteral("Pagamenti Agenti"), QStringLiteral("Pagamenti_agenti"));

    menu_finestre = menu(QStringLiteral("ff"), QStringLiteral("Finestre"));
    connect(menu_finestre, &QMenu::aboutToShow, this, &principale::aggiorna_menu_finestre);

    QMenu *aiuto = menu(QStringLiteral("ee"), QStringLiteral("?"));
    aggiungi_voce(aiuto, QStringLiteral("elp"), QStringLiteral("Aiuto ") + TELEFONO_ASSISTENZA, QString());
    aggiungi_voce(aiuto, QStringLiteral("inf"), QStringLiteral("Info"), QStringLiteral("frmAbout"));
}

QAction *principale::voce(const QString &nome) const
{
    return findChild<QAction *>(nome);
}

void principale::aggiorna_menu_finestre()
{
    menu_finestre->clear();
    const auto finestre = mdi->subWindowList();
    for (QMdiSubWindow *sub : finestre) {
        QAction *a = menu_finestre->addAction(sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, sub] { mdi->setActiveSubWindow(sub); });
    }
}

void principale::carica()
{
    // A stock kept by another rule, or never built (a file whose table was added empty): rebuilt
    // once from the stored lines before any window reads it.
    if (!warehouse::giacenze_in_regola()) {
        const dati::Esito e = [this] {
            app::Avanzamento avanzamento(this, QStringLiteral("Aggiornamento del magazzino in corso..."));
            return warehouse::ricostruisci_giacenze();
        }();
        if (!e)
            mostra_messaggio(e.errore);
    }
    dati::Istruzione q = esegui(QStringLiteral("select ragione_sociale from azienda"));
    if (!q.next())
        return;
    imposta_titolo_finestra(this, testo(q.value(0)));
}

void principale::closeEvent(QCloseEvent *evento)
{
    // The child windows close first and run their own unload (the editors empty their buffers).
    mdi->closeAllSubWindows();
    chiudi_tutte_le_finestre();
    if (!mdi->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    scarica();
    evento->accept();
}

namespace {

// The session's work files go at its end, once nothing of the program reads them any more.
void chiudi_lavoro_della_sessione()
{
    app::CalcoloDiFondo::ferma_operai();
    dati::chiudi_lavoro();
    dati::rimuovi_lavoro(db().databaseName(), id_sessione_corrente);
}

} // namespace

void principale::scarica()
{
    if (scaricata)
        return;
    scaricata = true;
    // Read and let go before the archive closes: a statement left would keep it open.
    std::optional<QString> dir_backup;
    {
        dati::Istruzione q = esegui(QStringLiteral("select dir_backup from azienda"));
        if (q.next())
            dir_backup = testo(q.value(0));
    }
    if (!dir_backup) {
        chiudi_lavoro_della_sessione();
        return;
    }
    const QString destinazione = destinazione_backup(*dir_backup);
    const QString domanda = QStringLiteral("E' consigliabile creare una copia \r\n"
                                           "di backup dei dati ogni qual volta \r\n"
                                           "termini una sessione di lavoro. \r\n"
                                           "\r\n"
                                           "Vuole creare la copia di Backup adesso? \r\n"
                                           "Percorso: ") +
                            destinazione;
    const bool copia = piattaforma::domanda_si_no(domanda, titolo_programma + QStringLiteral(" - Copia di Backup"));
    // The copy's box is there from the answer on: the session takes a moment to close before the
    // copy can start.
    std::unique_ptr<piattaforma::AttesaProgramma> attesa;
    if (copia)
        attesa = std::make_unique<piattaforma::AttesaProgramma>(QStringLiteral("Chiusura della sessione in corso..."));

    // The session's row in the archive (what other running copies hold stays); its work rows go
    // with its own work files, once nothing of the program reads them any more.
    dati::svuota_sessione(id_sessione_corrente);
    chiudi_lavoro_della_sessione();
    {
        QSqlDatabase d = db();
        dati::chiudi_connessione(d);
    }

    // The copy starts only once the database is closed, so it never copies a file being written;
    // the program waits for it, its box showing how far the script says it is, so that a copy
    // that failed is said before the program ends.
    if (copia) {
        const QString testo = QStringLiteral("Copia di backup in corso in:\n") + destinazione;
#ifdef Q_OS_WIN
        const piattaforma::EsitoProgramma esito = piattaforma::esegui_e_attendi(
            percorso_applicazione(QStringLiteral("crea_copia.bat")), {destinazione}, testo, attesa.get());
#else
        const piattaforma::EsitoProgramma esito = piattaforma::esegui_e_attendi(
            QStringLiteral("/bin/sh"), {percorso_applicazione(QStringLiteral("crea_copia.sh")), destinazione}, testo,
            attesa.get());
#endif
        attesa.reset();
        if (!esito.avviato)
            piattaforma::errore_critico(dati::errori::copia_non_avviata(), titolo_programma);
        else if (!esito.riuscito())
            piattaforma::errore_critico(
                dati::errori::copia_non_creata(
                    destinazione, esito.chiave_esito.isEmpty()
                                      ? esito.messaggi
                                      : dati::errori::copia_non_riuscita(esito.chiave_esito, esito.argomento_esito)),
                titolo_programma + QStringLiteral(" - Copia di Backup"));
        // A copy refused half-way (a damaged archive) may leave the archive's log beside it.
        chiudi_log_anticipato(percorso_applicazione(QStringLiteral("db.mdb")));
    }
}
