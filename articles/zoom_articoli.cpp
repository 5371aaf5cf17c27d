/*
 * Shows a maximised list of articles with their category and selling price, and hands the article
 * picked by double click to a document editor. Each search box or the category combo rebuilds the
 * whole list from one base query plus one condition and a sort on the searched column; the boxes'
 * conditions are never combined. A double click loads that one article into the chosen editor's
 * line editor, moves focus to its quantity box and closes the picker. Prices go through
 * formato_prezzo, which turns the stored number into exact money before formatting.
 */
#include "articles/zoom_articoli.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/currency.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "documents/modello_documenti.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

namespace {

// The article with its category, and its selling price.
const QString SELECT_ARTICOLI =
    QStringLiteral("select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
                   " tipologie.nome, articoli.descrizione, articoli.prezzo_vendita"
                   " from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia where 1 = 1");

// One list row: each field goes to colonna with its width (5, 15, 15, 15, 45), the price is
// appended after a euro sign, and the whole line, price included, is upper-cased. The description
// is selected but not shown.
QString riga_articolo(const dati::Riga &r)
{
    const auto v = [&](const char *nome) { return r.value(QString::fromLatin1(nome)); };
    return (colonna(v("id_articolo"), 5) + QLatin1Char(' ') + colonna(v("nome"), 15) + QLatin1Char(' ') +
            colonna(v("codice_articolo"), 15) + QLatin1Char(' ') + colonna(v("marca"), 15) + QLatin1Char(' ') +
            colonna(v("modello"), 45) + QStringLiteral("    € ") + zoom_articoli::formato_prezzo(v("prezzo_vendita")))
        .toUpper();
}

} // namespace

QString zoom_articoli::formato_prezzo(const QVariant &prezzo)
{
    // The stored price to the cent as exact money: no detour through text.
    bool numero = false;
    const double valore = prezzo.toDouble(&numero);
    // A null price, or one that does not convert to a number, shows as an empty string rather than
    // as zero.
    if (prezzo.isNull() || !numero)
        return QString();
    const std::optional<Currency> esatto = Currency::daDoubleControllato(valore, Arrotondamento::MetaPari);
    // A stored price beyond what exact money holds cannot be typed, but it is shown as stored.
    if (!esatto)
        return formato_importo(valore);
    // Only the leading zero is dropped. If formato_importo gives "0,50" the result is ",50", and
    // "-0,50" becomes "-,50". "12,50" is left as it is.
    QString t = formato_importo(*esatto);
    if (t.startsWith(QStringLiteral("0,")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0,")))
        t.remove(1, 1);
    return t;
}

zoom_articoli::zoom_articoli(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Articoli"));
    setWindowState(Qt::WindowMaximized);

    Text21 = nuova_casella(this, QStringLiteral("Text21"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *Command10 = nuovo_pulsante(this, QStringLiteral("Command10"), QStringLiteral("Aggiorna"));
    Text10 = nuova_casella(this, QStringLiteral("Text10"));
    Text11 = nuova_casella(this, QStringLiteral("Text11"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Esci"));
    articoli = new documenti::ModelloRighe(&riga_articolo, QStringLiteral("id_articolo"), this);
    List4 = documenti::crea_lista(articoli, QStringLiteral("List4"), this, true);

    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Codice"), this));
    ricerca->addWidget(Text21);
    ricerca->addWidget(new QLabel(QStringLiteral("Tipologia"), this));
    ricerca->addWidget(Combo1);
    ricerca->addWidget(Command10);
    ricerca->addWidget(new QLabel(QStringLiteral("Marca"), this));
    ricerca->addWidget(Text10);
    ricerca->addWidget(new QLabel(QStringLiteral("Modello"), this));
    ricerca->addWidget(Text11);
    ricerca->addStretch();
    ricerca->addWidget(Command1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(ricerca);
    v->addWidget(List4, 1);

    // Each search replaces the list; they do not combine.
    connect(Text21, &QLineEdit::textChanged, this, [this](const QString &t) {
        // Only the code search restricts the list to articles with stato = 1; the brand and model
        // searches do not. modello_like builds the pattern, and LIKE_ESCAPE follows the LIKE
        // keyword.
        cerca(QStringLiteral(" and articoli.stato = 1 and articoli.codice_articolo") + QLatin1String(LIKE_ESCAPE),
              QStringLiteral("articoli.codice_articolo"), {modello_like(t, false)});
    });
    connect(Text10, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral(" and articoli.marca") + QLatin1String(LIKE_ESCAPE), QStringLiteral("articoli.marca"),
              {modello_like(t, false)});
    });
    connect(Text11, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral(" and articoli.modello") + QLatin1String(LIKE_ESCAPE), QStringLiteral("articoli.modello"),
              {modello_like(t, false)});
    });
    // activated fires only on a user's choice, not on riempi_combo's refill. The item's data is
    // bound as the category id.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        cerca(QStringLiteral(" and tipologie.id_tipologia = ?"), QStringLiteral("tipologie.nome"),
              {Combo1->itemData(i)});
    });
    // "Aggiorna" reloads only the category combo; the article list stays as it is.
    connect(Command10, &QPushButton::clicked, this, &zoom_articoli::carica_tipologie);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(List4, &QListView::doubleClicked, this, [this](const QModelIndex &i) { passa_articolo(i.row()); });

    // The full list is loaded first, so the window opens with every article before any search.
    carica_articoli();
    carica_tipologie();
}

void zoom_articoli::cerca(const QString &condizione, const QString &ordine, const QVariantList &valori)
{
    // SELECT_ARTICOLI ends in "where 1 = 1", so each condition can start with " and". Ties on the
    // searched column are broken by id_articolo, which keeps the order stable. For example, brand
    // "ab" sorts by articoli.marca, then articoli.id_articolo.
    carica_articoli(SELECT_ARTICOLI + condizione + QStringLiteral(" order by ") + ordine +
                        QStringLiteral(", articoli.id_articolo"),
                    valori);
}

void zoom_articoli::carica_articoli(const QString &query, const QVariantList &valori)
{
    // An empty query gives every joined article, sorted by category name and then id, with no
    // values bound.
    if (query.isEmpty())
        articoli->carica(SELECT_ARTICOLI + QStringLiteral(" order by tipologie.nome, articoli.id_articolo"));
    else
        articoli->carica(query, valori);
}

void zoom_articoli::carica_tipologie()
{
    riempi_combo(
        Combo1,
        dati::voci(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"), {}, true));
}

void zoom_articoli::imposta_editore(documenti::EditoreDocumento *e)
{
    editore = e;
}

void zoom_articoli::passa_articolo(int riga)
{
    // An id of 0 is treated as no article, and the double click does nothing.
    const qint64 id = articoli->id(riga);
    if (id == 0)
        return;
    // The editor that opened the picker; otherwise the one named, opened first so that an editor
    // that was closed keeps the article its start-up would reset.
    documenti::EditoreDocumento *ed =
        editore ? editore.data() : apri<documenti::EditoreDocumento>(editore_destinazione);
    // When no editor can be found or opened, the picker stays open and nothing is handed over.
    if (!ed)
        return;
    // The id is set before the editor's list is loaded and its cells are filled, and
    // riempi_celle_elemento is passed that same field.
    ed->id_articolo_corrente = id;
    ed->carica_articoli(dati::select_articoli_tipologie() +
                            QStringLiteral(" where articoli.id_articolo = ? order by tipologie.nome"),
                        {id});
    ed->riempi_celle_elemento(ed->id_articolo_corrente);
    if (QLineEdit *quantita = ed->casella_quantita())
        quantita->setFocus();
    // The picker closes only after the editor has the article and its quantity box has focus.
    close();
}
