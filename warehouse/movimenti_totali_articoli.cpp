/*
 * A window that lists and prints the movements of every article over a period, filtered by deposit
 * and category. Each combo keeps its chosen id in a member, starting at TUTTI. carica_documenti
 * packs the period and ids into a request, empties the list, and has calcolo_di_fondo run
 * ricostruisci_mastro_articoli for this session's FINESTRA_TOTALI rows. On success the model is
 * loaded from those rows, and for a print, Stampa_m follows. The VistaDiLavoro is given those
 * rows, follows the same background computation and receives the model's righe_perse; Stampa_m
 * goes on only when it reports the rows printable.
 */
#include "warehouse/movimenti_totali_articoli.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "app/vista_di_lavoro.h"
#include "articles/elenchi.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/righe_movimenti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace warehouse {

// Both filters start at every category and every deposit, matching combos that show nothing
// chosen.
movimenti_totali_articoli::movimenti_totali_articoli(QWidget *parent)
    : QWidget(parent)
    , id_tipologia_corrente(TUTTI)
    , id_magazzino_corrente(TUTTI)
{
    setObjectName(QStringLiteral("movimenti_totali_articoli"));
    setWindowTitle(QStringLiteral("Movimentazione per perdiodo"));
    sfondo_blu(this);

    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    Text7 = nuova_casella(this, QStringLiteral("Text7"));
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    for (QComboBox *c : {Combo1, Combo2})
        c->setMinimumWidth(250);
    for (QLineEdit *c : {Text7, Text8})
        c->setMaximumWidth(110);
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Aggiorna"));
    Stampa = nuovo_pulsante(this, QStringLiteral("Stampa"), QStringLiteral("Stampa"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("ESCI"));
    Command1->setMinimumSize(120, 50);
    modello = new ModelloMovimenti(this);
    List2 = crea_lista_movimenti(modello, carattere_fisso().pointSizeF(), this);
    calcolo_di_fondo = new app::CalcoloDiFondo(this);
    // The first function names the window's work rows for the session; the second empties the
    // list.
    vista = new app::VistaDiLavoro(
        this, [] { return QList{righe_movimenti(id_sessione_corrente, QLatin1String(FINESTRA_TOTALI))}; },
        [this] { modello->svuota(); });
    vista->segui(calcolo_di_fondo);
    // When the model finds its rows gone and empties itself, the view is told.
    connect(modello, &ModelloMovimenti::righe_perse, vista, &app::VistaDiLavoro::in_vista);

    auto *filtri = new QGridLayout;
    filtri->addWidget(new QLabel(QStringLiteral("Articoli"), this), 0, 0, 2, 1);
    filtri->addWidget(new QLabel(QStringLiteral("Tipologie"), this), 0, 1);
    filtri->addWidget(Combo2, 0, 2);
    filtri->addWidget(new QLabel(QStringLiteral("Solo Movimenti dal  "), this), 0, 3);
    filtri->addWidget(Text7, 0, 4);
    filtri->addWidget(new QLabel(QStringLiteral("al  "), this), 0, 5);
    filtri->addWidget(Text8, 0, 6);
    filtri->addWidget(new QLabel(QStringLiteral("Deposito"), this), 1, 1);
    filtri->addWidget(Combo1, 1, 2);
    filtri->addWidget(Command2, 1, 4);
    filtri->addWidget(Stampa, 1, 6);
    filtri->setColumnStretch(7, 1);
    filtri->addWidget(Command4, 0, 8);
    auto *fondo = new QHBoxLayout;
    fondo->addWidget(calcolo_di_fondo->indicatore(), 1);
    fondo->addWidget(Command1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(filtri);
    v->addWidget(new QLabel(QStringLiteral("Movimenti"), this));
    v->addWidget(List2, 1);
    v->addLayout(fondo);

    // The filter id is the activated item's data, so the first item selects TUTTI.
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_magazzino_corrente = Combo1->itemData(i).toLongLong(); });
    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { id_tipologia_corrente = Combo2->itemData(i).toLongLong(); });
    connect(Command2, &QPushButton::clicked, this, [this] { carica_documenti(); });
    connect(Stampa, &QPushButton::clicked, this, [this] { carica_documenti(true); });
    // Both exit buttons close the window in the same way.
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
    connect(Command1, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // Load: the filters take every deposit and category; the combos show nothing chosen.
    carica_magazzini();
    carica_tipologie();
}

void movimenti_totali_articoli::carica_magazzini()
{
    Combo1->clear();
    app::SvuotaSeInterrotta guardia{Combo1};
    // The first item stands for every deposit, with id TUTTI.
    Combo1->addItem(QStringLiteral("TUTTI I DEPOSITI"), TUTTI);
    dati::Istruzione q = esegui(QStringLiteral("select id_magazzino, nome from magazzini order by id_magazzino"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)), q.value(0).toLongLong());
    // No item is left shown as chosen, while id_magazzino_corrente keeps its value.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

void movimenti_totali_articoli::carica_tipologie()
{
    Combo2->clear();
    app::SvuotaSeInterrotta guardia{Combo2};
    Combo2->addItem(QStringLiteral("TUTTE LE TIPOLOGIE"), TUTTI);
    dati::Istruzione q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"));
    // Category names are shown upper-cased and sorted by name, then id.
    while (q.next())
        Combo2->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    Combo2->setCurrentIndex(-1);
    Combo2->clearEditText();
}

void movimenti_totali_articoli::carica_documenti(bool stampa)
{
    RichiestaMovimenti r;
    // Both ends of the period come from data_periodo; Stampa_m uses it again to decide which ends
    // appear in the title.
    r.dal = data_periodo(Text7->text());
    r.al = data_periodo(Text8->text());
    r.id_magazzino = id_magazzino_corrente;
    r.id_tipologia = id_tipologia_corrente;
    // The old lines go at once, before the rebuild starts.
    modello->svuota();
    // Session and window are copied into the functions, which run later and partly off the
    // interface thread.
    const QString sessione = id_sessione_corrente;
    const QString finestra = QLatin1String(FINESTRA_TOTALI);
    calcolo_di_fondo->avvia<Esito>(
        QStringLiteral("Ricerca dei movimenti in corso..."),
        [sessione, finestra, r] { return ricostruisci_mastro_articoli(sessione, finestra, r); },
        [this, sessione, finestra, stampa](const Esito &esito) {
            // On failure the list stays empty, as emptied above, and only the message shows.
            if (!esito) {
                mostra_messaggio(esito.errore);
                return;
            }
            modello->carica(sessione, finestra, intestazione_movimenti(QStringLiteral("Articolo")));
            // The print comes after the list is loaded from the same rows.
            if (stampa)
                Stampa_m();
        },
        [sessione, finestra] { return pulisci_movimenti(sessione, finestra); });
}

void movimenti_totali_articoli::Stampa_m()
{
    // Nothing is printed unless the view reports the rows printable.
    if (!vista->stampabile())
        return;
    QString titolo = QStringLiteral("Movimenti di magazzino \r\n");
    if (!data_periodo(Text7->text()).isEmpty())
        titolo += QStringLiteral(" dal: ") + Text7->text() + QStringLiteral("\r\n");
    if (!data_periodo(Text8->text()).isEmpty())
        titolo += QStringLiteral(" al: ") + Text8->text() + QStringLiteral("\r\n");
    // With TUTTI and nothing chosen in the combo, this line reads "Tutti i Depositi " followed by
    // empty text.
    titolo += (id_magazzino_corrente == TUTTI ? QStringLiteral("Tutti i Depositi ") : QStringLiteral("Deposito: ")) +
              Combo1->currentText();
    // The print reads the same session and window rows as the list.
    const QueryStampa s = query_stampa_movimenti(id_sessione_corrente, QLatin1String(FINESTRA_TOTALI));
    CrystalReport1.imposta_titolo(titolo);
    CrystalReport1.imposta_query(s.sql, s.valori);
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("mastro_articoli.rpt")));
    CrystalReport1.imposta_massimizzata(true);
    // Ten years of movements are close to a million rows: read off the interface thread, as the
    // rebuild before them.
    CrystalReport1.stampa(*calcolo_di_fondo);
}

} // namespace warehouse
