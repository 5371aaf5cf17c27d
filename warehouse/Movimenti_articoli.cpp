/*
 * Lists the stock-managed articles under one filter at a time and shows, for the chosen one, its
 * movements, net quantity, last prices and stock per deposit, with a print of the movements.
 * Choosing a row calls carica_documenti. It empties every display, then hands the rebuild of the
 * session's work rows to calcolo_di_fondo. The result callback fills the displays only while vista
 * still reports the reading in view. Stampa_m runs the same rebuild with stampa set, so that
 * stampa_movimenti reads the rows once they are written and prints them through stampa_di_fondo.
 * vista is given both background workers and the model's righe_perse.
 */
#include "warehouse/Movimenti_articoli.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/vista_di_lavoro.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/righe_magazzino.h"
#include "warehouse/righe_movimenti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace warehouse {

namespace {

// The columns every article-list query gives, each article joined with its category (an
// article whose category does not exist is never listed).
const char *const SELECT_ARTICOLI =
    "select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello, tipologie.nome,"
    " articoli.descrizione from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia";

// Bold fixed-pitch font at the given size, so that the fixed-width fields built by colonna line up
// from row to row.
QFont carattere_lista(double punti)
{
    QFont f = carattere_fisso();
    f.setPointSizeF(punti);
    f.setBold(true);
    return f;
}

} // namespace

Movimenti_articoli::Movimenti_articoli(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Movimenti_articoli"));
    setWindowTitle(QStringLiteral("Movimenti Articoli"));
    sfondo_blu(this);

    List1 = nuova_lista(this, QStringLiteral("List1"));
    List1->setFont(carattere_lista(8.25));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text9 = nuova_casella(this, QStringLiteral("Text9"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo1->setMinimumWidth(220);
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Tutti"));
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Text7 = nuova_casella(this, QStringLiteral("Text7"));
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Stampa"));
    // Two workers, each with its own indicator in the layout: one for the reading of an article,
    // one for the print.
    calcolo_di_fondo = new app::CalcoloDiFondo(this);
    stampa_di_fondo = new app::CalcoloDiFondo(this);
    modello = new ModelloMovimenti(this);
    List2 = crea_lista_movimenti(modello, 8.25, this);
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    // The net quantity is shown in a large font on its own, spanning three rows of the price grid.
    Text4->setFont(QFont(QStringLiteral("Verdana"), 48, QFont::Bold));
    List3 = nuova_lista(this, QStringLiteral("List3"));
    List3->setFont(carattere_lista(9.75));
    // The article's movements, their totals and its stock are one reading: gone, they all go.
    vista = new app::VistaDiLavoro(
        this, [] { return QList{righe_movimenti(id_sessione_corrente, QLatin1String(FINESTRA_ARTICOLO))}; },
        [this] {
            modello->svuota();
            for (QLineEdit *t : {Text4, Text5, Text6})
                t->clear();
            List3->clear();
        });
    // Both workers are handed to vista, which decides whether a reading's result may still be
    // shown or printed.
    vista->segui(calcolo_di_fondo);
    vista->segui(stampa_di_fondo);
    connect(modello, &ModelloMovimenti::righe_perse, vista, &app::VistaDiLavoro::in_vista);
    for (QLineEdit *c : {Text8, Text7, Text5, Text6})
        c->setMaximumWidth(130);
    Text4->setMaximumWidth(360);

    auto *filtri = new QGridLayout;
    filtri->addWidget(new QLabel(QStringLiteral("Codice"), this), 0, 0);
    filtri->addWidget(Text3, 0, 1);
    filtri->addWidget(new QLabel(QStringLiteral("Full Text"), this), 0, 2);
    filtri->addWidget(Text9, 0, 3);
    filtri->addWidget(new QLabel(QStringLiteral("Tipologia"), this), 0, 4);
    filtri->addWidget(Combo1, 0, 5);
    filtri->addWidget(new QLabel(QStringLiteral("Marca"), this), 1, 0);
    filtri->addWidget(Text1, 1, 1);
    filtri->addWidget(new QLabel(QStringLiteral("Modello"), this), 1, 2);
    filtri->addWidget(Text2, 1, 3);
    filtri->addWidget(Command2, 1, 5);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Solo Movimenti dal"), this));
    periodo->addWidget(Text8);
    periodo->addWidget(new QLabel(QStringLiteral("al "), this));
    periodo->addWidget(Text7);
    periodo->addStretch();
    periodo->addWidget(stampa_di_fondo->indicatore());
    periodo->addWidget(Command3);
    auto *prezzi = new QGridLayout;
    prezzi->addWidget(new QLabel(QStringLiteral("Ultimo Prezzo Acquisto"), this), 0, 0);
    prezzi->addWidget(Text5, 1, 0);
    prezzi->addWidget(new QLabel(QStringLiteral("Ultimo Prezzo di vendita"), this), 2, 0);
    prezzi->addWidget(Text6, 3, 0);
    prezzi->addWidget(new QLabel(QStringLiteral("Giacenza"), this), 0, 1);
    prezzi->addWidget(Text4, 1, 1, 3, 1);
    auto *sotto = new QHBoxLayout;
    sotto->addLayout(prezzi);
    sotto->addWidget(List3, 3);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Articoli"), this));
    v->addLayout(filtri);
    v->addWidget(List1, 2);
    v->addLayout(periodo);
    auto *titolo_movimenti = new QHBoxLayout;
    titolo_movimenti->addWidget(new QLabel(QStringLiteral("Movimenti"), this));
    titolo_movimenti->addWidget(calcolo_di_fondo->indicatore(), 1);
    v->addLayout(titolo_movimenti);
    v->addWidget(List2, 3);
    v->addLayout(sotto, 1);

    al_click_riga(List1, this, [this](int) { List1_Click(); });
    // The category's id, stored as item data by carica_tipologie, is bound to the placeholder.
    // Unlike the text filters and "Tutti", this query adds no mov_magazzino condition.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        carica_articoli(
            QLatin1String(SELECT_ARTICOLI) +
                QStringLiteral(" where tipologie.id_tipologia = ? order by tipologie.nome, articoli.id_articolo"),
            {Combo1->itemData(i)});
    });
    // Each box replaces the list with its own condition alone: begins with, or (Full Text)
    // contains, the typed text.
    const struct
    {
        QLineEdit *casella;
        const char *campo;
        bool contiene;
    } filtri_testo[] = {{Text1, "articoli.marca", false},
                        {Text2, "articoli.modello", false},
                        {Text3, "articoli.codice_articolo", false},
                        {Text9, "articoli.modello", true}};
    // campo and contiene are copied out of the entry so that each lambda holds its own values.
    // filtri_testo is local to the constructor and is gone when the boxes later change.
    for (const auto &f : filtri_testo) {
        const QString campo = QLatin1String(f.campo);
        const bool contiene = f.contiene;
        connect(f.casella, &QLineEdit::textChanged, this, [this, campo, contiene](const QString &t) {
            // The condition is the field, then LIKE_ESCAPE with its one bound value from
            // modello_like. The order is by that same field, then by id, so equal values keep a
            // fixed order. For example, typing in Text2 filters and orders on articoli.modello,
            // while Text9 uses the same field with contiene set.
            filtra(campo + QLatin1String(LIKE_ESCAPE) + QStringLiteral("order by ") + campo +
                       QStringLiteral(", articoli.id_articolo"),
                   {modello_like(t, contiene)});
        });
    }
    // An empty query takes the default branch of carica_articoli: every stock-managed article,
    // ordered by brand.
    connect(Command2, &QPushButton::clicked, this, [this] { carica_articoli(QString()); });
    connect(Command3, &QPushButton::clicked, this, &Movimenti_articoli::Stampa_m);

    // Load.
    carica_articoli(QString());
    carica_tipologie();
}

// Every text filter goes through here and so lists only articles with mov_magazzino = 1.
// condizione must begin with a field and carry its own "order by".
void Movimenti_articoli::filtra(const QString &condizione, const QVariantList &valori)
{
    carica_articoli(
        QLatin1String(SELECT_ARTICOLI) + QStringLiteral(" where articoli.mov_magazzino = 1 and ") + condizione, valori);
}

// An empty query uses the built-in listing and ignores valori. Otherwise the query runs with its
// values bound in order.
void Movimenti_articoli::carica_articoli(const QString &query, const QVariantList &valori)
{
    app::SvuotaSeInterrotta guardia{List1};
    dati::Istruzione q =
        query.isEmpty()
            ? esegui(QLatin1String(SELECT_ARTICOLI) +
                     QStringLiteral(" where articoli.mov_magazzino = 1 order by articoli.marca, articoli.id_articolo"))
            : esegui(query, valori);
    RigheLista righe;
    const dati::Riga &campi = q.riga();
    // Column positions are looked up by name once, before the loop, so a query may return its
    // columns in any order as long as it names them.
    const int id = campi.indice(u"id_articolo");
    const int codice = campi.indice(u"codice_articolo");
    const int marca = campi.indice(u"marca");
    const int mod = campi.indice(u"modello");
    const int nome = campi.indice(u"nome");
    // One row per article: id, code, brand, model and category name in fields 5, 15, 30, 45 and 30
    // wide, separated by spaces. The article id is stored as the row's data, which
    // id_riga_corrente reads back.
    while (q.next())
        righe.aggiungi(colonna(q.value(id), 5) + QLatin1Char(' ') + colonna(q.value(codice), 15) + QLatin1Char(' ') +
                           colonna(q.value(marca), 30) + QLatin1Char(' ') + colonna(q.value(mod), 45) +
                           QLatin1Char(' ') + colonna(q.value(nome), 30),
                       q.value(id).toLongLong());
    riempi_lista(List1, righe);
}

// Every category, not only those with stock-managed articles. The names are upper-cased and the id
// is stored as item data for the activated handler.
void Movimenti_articoli::carica_tipologie()
{
    app::SvuotaSeInterrotta guardia{Combo1};
    dati::Istruzione q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    // Index -1 leaves no category shown as chosen after the fill.
    Combo1->setCurrentIndex(-1);
}

// With no current row, for example after the list has been refilled, nothing is loaded.
void Movimenti_articoli::List1_Click()
{
    if (!List1->currentItem())
        return;
    // The id is recorded after carica_documenti starts. Its result arrives later through the event
    // loop, so stampa_movimenti still reads this id.
    const qint64 id = id_riga_corrente(List1);
    carica_documenti(id);
    id_articolo_corrente = id;
    id_articolo_selezionato = id;
}

namespace {

// What a choice of an article shows, worked out off the interface thread.
struct SceltaArticolo
{
    // totali and giacenze are filled only when esito reports success; otherwise they stay
    // default-built.
    Esito esito;
    TotaliArticolo totali;
    Giacenze giacenze;
};

} // namespace

void Movimenti_articoli::carica_documenti(qint64 id_articolo, bool stampa)
{
    // The previous article's values are cleared at once, so they never stand beside the new
    // article while the work runs.
    Text4->clear();
    Text5->clear();
    Text6->clear();
    modello->svuota();
    List3->clear();
    // The session, the period bounds and the window name are copied into values before the work
    // starts, because the work function runs off the interface thread and must not read widgets.
    const QString sessione = id_sessione_corrente;
    const QString dal = data_periodo(Text8->text());
    const QString al = data_periodo(Text7->text());
    const QString finestra = QLatin1String(FINESTRA_ARTICOLO);
    // The arguments are: the message, the work, the result callback on the interface thread, and a
    // fourth callback that clears this window's work rows in the session through
    // pulisci_movimenti.
    calcolo_di_fondo->avvia<SceltaArticolo>(
        QStringLiteral("Ricerca dei movimenti in corso..."),
        [sessione, id_articolo, dal, al] {
            SceltaArticolo s;
            s.esito = ricostruisci_articolo(sessione, id_articolo, dal, al);
            // The totals and the stock are read only after a successful rebuild, because they read
            // the rows it has just written.
            if (s.esito) {
                s.totali = totali_articolo(sessione);
                s.giacenze = leggi_giacenze(sessione);
            }
            return s;
        },
        [this, sessione, finestra, stampa](const SceltaArticolo &s) {
            // On failure the message is shown and the displays stay empty.
            if (!s.esito) {
                mostra_messaggio(s.esito.errore);
                return;
            }
            // A result that vista no longer holds in view is dropped without touching the
            // displays.
            if (!vista->in_vista())
                return;
            Text4->setText(numero_testo(s.totali.netto));
            Text5->setText(testo_numero(s.totali.ultimo_prezzo_acquisto));
            Text6->setText(testo_numero(s.totali.ultimo_prezzo_vendita));
            // The model reads the session's rows itself, by session and window name; they are not
            // carried in s.
            modello->carica(sessione, finestra, intestazione_movimenti(QStringLiteral("Tipo Documento")));
            mostra_giacenze(s.giacenze);
            // The print starts only after the rows are shown, so it reads the same rows.
            if (stampa)
                stampa_movimenti();
        },
        [sessione, finestra] { return pulisci_movimenti(sessione, finestra); });
}

// This rebuilds only the stock. No vista check is made, so the result is shown whenever it
// arrives.
void Movimenti_articoli::aggiorna_tabella_magazzino(qint64 id_articolo)
{
    List3->clear();
    const QString sessione = id_sessione_corrente;
    calcolo_di_fondo->avvia<Giacenze>(
        QStringLiteral("Aggiornamento del magazzino in corso..."),
        [sessione, id_articolo] {
            const Esito e = ricostruisci_magazzino(sessione, id_articolo);
            // A failed rebuild is returned as a Giacenze carrying the error, so mostra_giacenze
            // shows the message instead of rows.
            if (!e) {
                Giacenze g;
                g.errore = e.errore;
                return g;
            }
            return leggi_giacenze(sessione);
        },
        [this](const Giacenze &g) { mostra_giacenze(g); });
}

// One line per stock row, then one value line. Every row's data is 0, because these rows choose
// nothing: with two deposits, three lines carry {0, 0, 0}.
void Movimenti_articoli::mostra_giacenze(const Giacenze &g)
{
    if (!g.errore.isEmpty()) {
        List3->clear();
        mostra_messaggio(g.errore);
        return;
    }
    QStringList righe;
    for (const RigaGiacenza &r : g.righe)
        righe << riga_giacenza_articolo(r);
    righe << riga_valore_articolo(g.valore);
    riempi_lista(List3, righe, QList<qint64>(righe.size(), 0));
}

// This needs an article chosen through List1 (id above 0). The report is reset and the rows are
// rebuilt for the period now typed, so the print reflects Text8 and Text7 as they stand.
void Movimenti_articoli::Stampa_m()
{
    if (id_articolo_corrente <= 0)
        return;
    CrystalReport1.reset();
    carica_documenti(id_articolo_corrente, true);
}

void Movimenti_articoli::stampa_movimenti()
{
    // No print when vista reports the rows as not printable.
    if (!vista->stampabile())
        return;
    QString marca, mod;
    // Brand and model are read fresh. If the article no longer exists, both stay empty and the
    // title still carries the id.
    dati::Istruzione q =
        esegui(QStringLiteral("select marca, modello from articoli where id_articolo = ?"), {id_articolo_corrente});
    if (q.next()) {
        marca = testo(q.value(0));
        mod = testo(q.value(1));
    }
    QString titolo = QStringLiteral("Movimenti di magazzino \r\n per l'articolo:") +
                     QString::number(id_articolo_corrente) + QLatin1Char(' ') + marca + QStringLiteral(" - ") + mod +
                     QStringLiteral("\r\n");
    // A period line appears only when data_periodo accepts the typed text, and the line shows that
    // text as typed.
    if (!data_periodo(Text8->text()).isEmpty())
        titolo += QStringLiteral(" dal: ") + Text8->text() + QStringLiteral("\r\n");
    if (!data_periodo(Text7->text()).isEmpty())
        titolo += QStringLiteral(" al: ") + Text7->text() + QStringLiteral("\r\n");
    const QueryStampa s = query_stampa_movimenti(id_sessione_corrente, QLatin1String(FINESTRA_ARTICOLO));
    CrystalReport1.imposta_query(s.sql, s.valori);
    CrystalReport1.imposta_titolo(titolo);
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("mastro_articoli.rpt")));
    CrystalReport1.imposta_massimizzata(true);
    CrystalReport1.stampa(*stampa_di_fondo);
}

} // namespace warehouse
