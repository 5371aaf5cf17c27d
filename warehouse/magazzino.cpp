/*
 * Lists the stock per deposit of the stock-managed articles, with a closing value line, and prints
 * it in a synthetic, an analytic or a category-filtered form. aggiorna_tabella_magazzino rebuilds
 * the kept table when its stamp is out of step, then reads it through LetturaGiacenze. It reads a
 * first page at once and the rest in short slices, started by zero-delay timers after the first
 * paint. numero_lettura lets slices of a superseded reading drop out. When the reading ends,
 * concludi writes the session rows the prints read, in the background. Each print first goes
 * through prepara_stampa, which finishes both steps on this thread.
 */
#include "warehouse/magazzino.h"

#include "app/avanzamento.h"
#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "warehouse/giacenze_tenute.h"
#include "warehouse/righe_magazzino.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <limits>

namespace warehouse {

magazzino::magazzino(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("magazzino"));
    setWindowTitle(QStringLiteral("Magazzino "));
    sfondo_blu(this);

    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo1->setMinimumWidth(250);
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Filtra"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Stampa Sintetico"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Stampa Analitico"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna il Magazzino"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    QFont f = carattere_fisso();
    f.setPointSizeF(9.75);
    f.setBold(true);
    List1->setFont(f);
    List1->setStyleSheet(QStringLiteral("QListWidget { color: #000080; background-color: white; }"));

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Giacenze per la tipologia"), this));
    filtro->addWidget(Combo1);
    filtro->addWidget(Command6);
    filtro->addStretch();
    filtro->addWidget(Command4);
    filtro->addWidget(Command2);
    filtro->addWidget(Command1);
    scrittura_di_fondo = new app::CalcoloDiFondo(this);
    stampa_di_fondo = new app::CalcoloDiFondo(this);
    auto *avanzamento = new QHBoxLayout;
    avanzamento->addWidget(scrittura_di_fondo->indicatore());
    avanzamento->addWidget(stampa_di_fondo->indicatore());
    auto *v = new QVBoxLayout(this);
    v->addWidget(nuovo_titolo(this, QStringLiteral("Magazzino")));
    v->addLayout(filtro);
    v->addWidget(List1, 1);
    v->addLayout(avanzamento);

    // The item data is stored; 0, from "Tutte le tipologie", means every category. Only the
    // "Filtra" print reads it.
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_tipologia_scelta = Combo1->itemData(i).toLongLong(); });
    connect(Command6, &QPushButton::clicked, this, &magazzino::stampa_giacenze);
    connect(Command4, &QPushButton::clicked, this, &magazzino::stampa_sintetico);
    connect(Command2, &QPushButton::clicked, this, &magazzino::stampa_analitico);
    connect(Command1, &QPushButton::clicked, this, &magazzino::aggiorna_tabella_magazzino);

    // Load.
    carica_tipologie();
    aggiorna_tabella_magazzino();
}

void magazzino::carica_tipologie()
{
    // Cleared first, so that a reload does not add the items twice.
    Combo1->clear();
    app::SvuotaSeInterrotta guardia{Combo1};
    Combo1->addItem(QStringLiteral("Tutte le tipologie"), 0);
    dati::Istruzione q =
        esegui(QStringLiteral("select distinct tipologie.id_tipologia, tipologie.nome"
                              " from tipologie join articoli on articoli.tipologia = tipologie.id_tipologia"
                              " where articoli.mov_magazzino = 1 order by tipologie.nome, tipologie.id_tipologia"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    Combo1->setCurrentIndex(-1);
}

namespace {
// Rows read before the window first paints: more than a screen holds.
constexpr qsizetype PRIMA_PAGINA = 200;
// Reading after the first paint goes in slices this long, so the window answers in between (the
// event loop may run two of them, and a repaint, before it takes the next input).
constexpr qint64 FETTA_MS = 10;
} // namespace

void magazzino::aggiorna_tabella_magazzino()
{
    // Increasing the number makes any slice still queued for an earlier reading return without
    // work.
    ++numero_lettura;
    lettura.reset();
    scrittura_di_fondo->annulla();
    List1->clear();
    // The rebuild runs on this thread under a progress dialog, which closes when the block ends,
    // before any message is shown.
    if (!giacenze_in_regola()) {
        dati::Esito e;
        {
            app::Avanzamento avanzamento(this, QStringLiteral("Aggiornamento del magazzino in corso..."));
            e = ricostruisci_giacenze();
        }
        if (!e) {
            mostra_messaggio(e.errore);
            return;
        }
    }
    lettura = std::make_unique<LetturaGiacenze>();
    // The first page has a row limit but no time limit.
    leggi(PRIMA_PAGINA, 0);
    // Before the first paint the reading waits for it.
    if (lettura && dipinta)
        prosegui_dopo();
}

void magazzino::paintEvent(QPaintEvent *evento)
{
    QWidget::paintEvent(evento);
    if (dipinta)
        return;
    dipinta = true;
    if (lettura)
        prosegui_dopo();
}

// The reading's number is captured, so a timer that fires after a new reading has begun does
// nothing.
void magazzino::prosegui_dopo()
{
    const int numero = numero_lettura;
    QTimer::singleShot(0, this, [this, numero] { prosegui(numero); });
}

void magazzino::leggi(qsizetype righe, qint64 millisecondi)
{
    QElapsedTimer orologio;
    orologio.start();
    QStringList testi;
    // A limit of 0 ms means no time limit. The row limit is checked only between batches from
    // prossime, so a page may pass it by part of a batch.
    while (!lettura->finita() && testi.size() < righe && (millisecondi == 0 || orologio.elapsed() < millisecondi))
        for (const RigaGiacenza &r : lettura->prossime())
            testi << riga_giacenza_magazzino(r);
    // A stock that could not be read is said, not listed in part with a value of its part.
    if (!lettura->errore().isEmpty()) {
        const QString errore = lettura->errore();
        // The partial reading is discarded and the list emptied, so no part of the stock stays on
        // screen.
        lettura.reset();
        List1->clear();
        mostra_messaggio(errore);
        return;
    }
    aggiungi_righe(List1, testi, QList<qint64>(testi.size(), 0));
    if (lettura->finita())
        concludi();
}

void magazzino::prosegui(int lettura_numero)
{
    if (lettura_numero != numero_lettura || !lettura)
        return;
    // No row limit, only the time slice.
    leggi(std::numeric_limits<qsizetype>::max(), FETTA_MS);
    if (lettura)
        prosegui_dopo();
}

void magazzino::concludi()
{
    const Currency valore = lettura->valore();
    lettura.reset();
    // The value line carries data 0, like the stock rows.
    aggiungi_righe(List1, {riga_valore_magazzino(valore)}, {0});
    // The session's rows, which the prints read: the same kept stock the list was read from.
    const QString sessione = id_sessione_corrente;
    scrittura_di_fondo->avvia<Esito>(
        QStringLiteral("Aggiornamento del magazzino in corso..."),
        [sessione] { return ricostruisci_magazzino(sessione); },
        [](const Esito &esito) {
            if (!esito)
                mostra_messaggio(esito.errore);
        });
}

bool magazzino::caricamento_in_corso() const
{
    // True while rows are still being read or the session rows are still being written.
    return lettura != nullptr || scrittura_di_fondo->in_corso();
}

void magazzino::completa_caricamento()
{
    // The rest of the reading is done at once, with no row or time limit.
    if (lettura)
        leggi(std::numeric_limits<qsizetype>::max(), 0);
    if (!scrittura_di_fondo->in_corso())
        return;
    // Written here instead: a print cannot wait for the event loop.
    scrittura_di_fondo->annulla();
    Esito esito;
    {
        app::Avanzamento avanzamento(this, QStringLiteral("Aggiornamento del magazzino in corso..."));
        esito = ricostruisci_magazzino(id_sessione_corrente);
    }
    if (!esito)
        mostra_messaggio(esito.errore);
}

bool magazzino::prepara_stampa()
{
    completa_caricamento();
    // If the session rows are still incomplete, one full reload is made and checked again. false
    // means no print.
    if (magazzino_completo(id_sessione_corrente))
        return true;
    aggiorna_tabella_magazzino();
    completa_caricamento();
    return magazzino_completo(id_sessione_corrente);
}

void magazzino::stampa(const QString &file, const QString &sql, const QVariantList &valori)
{
    CrystalReport1.imposta_query(sql, valori);
    CrystalReport1.imposta_file(percorso_applicazione(file));
    CrystalReport1.stampa(*stampa_di_fondo);
}

void magazzino::stampa_giacenze()
{
    if (!prepara_stampa())
        return;
    // The analytic layout, restricted to the category chosen in Combo1.
    const QueryStampa q = query_stampa_analitica(id_sessione_corrente, id_tipologia_scelta);
    stampa(QStringLiteral("magazzino.rpt"), q.sql, q.valori);
}

void magazzino::stampa_analitico()
{
    if (!prepara_stampa())
        return;
    // The same layout over every category.
    const QueryStampa q = query_stampa_analitica(id_sessione_corrente);
    stampa(QStringLiteral("magazzino.rpt"), q.sql, q.valori);
}

void magazzino::stampa_sintetico()
{
    if (!prepara_stampa())
        return;
    const QueryStampa q = query_stampa_sintetica(id_sessione_corrente);
    stampa(QStringLiteral("magazzino_sintetico.rpt"), q.sql, q.valori);
}

} // namespace warehouse
