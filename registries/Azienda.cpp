/*
 * Edits the program's single company row of `azienda`: the constructor builds the boxes, fills
 * both town lists from `comuni`, empties everything and then loads the row with the lowest
 * id_azienda. Each seat has a search box that moves through its town list, a list whose click
 * picks a town, and a box showing the pick. The picked towns live in id_comune_sede and
 * id_comune_operativo rather than in any box. azienda() gathers the boxes and those ids for
 * modifica, which saves and then shows the stored towns again. The lists must be filled before
 * aggiorna or modifica, because mostra_comune finds a town's row by the id stored in each item.
 */
#include "registries/Azienda.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "platform/orologio.h"
#include "registries/dati_azienda.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <optional>

namespace {

// One setup for both town columns: the list gets the given object name, then a 160-pixel minimum
// height.
QListWidget *lista_comuni(QWidget *genitore, const char *nome)
{
    QListWidget *l = nuova_lista(genitore, QString::fromLatin1(nome));
    l->setMinimumHeight(160);
    return l;
}

QLabel *etichetta(const QString &testo, QWidget *genitore)
{
    // Every field caption gets the dynamic property `etichetta`, which style rules can match; the
    // white label colour itself comes from the window's style sheet.
    auto *l = new QLabel(testo, genitore);
    l->setProperty("etichetta", true);
    return l;
}

// The town's name, or nothing when no town has that id.
std::optional<QString> nome_comune(qint64 id)
{
    // The id is bound to the placeholder, not pasted into the SQL. An id with no row in comuni
    // gives nullopt, so callers can tell a missing town from one whose name is empty.
    dati::Istruzione q = esegui(QStringLiteral("select nomcomune from comuni where id_comune = ?"), {id});
    if (!q.next())
        return std::nullopt;
    return testo(q.value(0));
}

} // namespace

Azienda::Azienda(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Azienda"));
    setWindowTitle(QStringLiteral("Azienda"));
    // A QWidget subclass paints its style-sheet background only with this attribute; without it
    // the dark blue would not show behind the boxes.
    setAttribute(Qt::WA_StyledBackground, true);
    // Dark blue window, white labels, boxes in bold Verdana with dark blue text.
    setStyleSheet(QStringLiteral("Azienda { background-color: #000080; }"
                                 "QLabel { color: white; }"
                                 "QLineEdit, QPlainTextEdit, QListWidget { color: #000080; }"
                                 "QLineEdit, QPlainTextEdit { font-family: Verdana; font-weight: bold; }"));

    Label14 = new QLabel(this);
    Label14->setObjectName(QStringLiteral("Label14"));
    // The title font starts from the label's own font, so only the size (20) and bold change.
    QFont grande = Label14->font();
    grande.setPointSize(20);
    grande.setBold(true);
    Label14->setFont(grande);

    // Text1 is multi-line, so aggiorna and azienda() read it with toPlainText while the other
    // boxes use text().
    Text1 = nuova_casella_righe(this, QStringLiteral("Text1"));
    Text1->setFixedHeight(56);
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text14 = nuova_casella(this, QStringLiteral("Text14"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    // Text3 only shows the town picked in List1; typing goes to Text14, which searches that list.
    sola_lettura(Text3);
    List1 = lista_comuni(this, "List1");
    Text18 = nuova_casella(this, QStringLiteral("Text18"));
    Text19 = nuova_casella(this, QStringLiteral("Text19"));
    Text20 = nuova_casella(this, QStringLiteral("Text20"));
    List2 = lista_comuni(this, "List2");
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    Text7 = nuova_casella(this, QStringLiteral("Text7"));
    Text8 = nuova_casella(this, QStringLiteral("Text8"));
    Text9 = nuova_casella(this, QStringLiteral("Text9"));
    Text10 = nuova_casella(this, QStringLiteral("Text10"));
    Text11 = nuova_casella(this, QStringLiteral("Text11"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    Text13 = nuova_casella(this, QStringLiteral("Text13"));
    Text15 = nuova_casella(this, QStringLiteral("Text15"));
    Text17 = nuova_casella(this, QStringLiteral("Text17"));
    Text21 = nuova_casella(this, QStringLiteral("Text21"));
    Text22 = nuova_casella(this, QStringLiteral("Text22"));
    Text23 = nuova_casella(this, QStringLiteral("Text23"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Salva"));

    auto *griglia = new QGridLayout;
    int r = 0;
    // r++ inside a call uses the current row and then advances. So ragione sociale sits on row 0
    // spanning columns 1 and 2, and the two seat headings share row 1. Each later row puts the
    // registered office in column 1 and the operational seat in column 2.
    griglia->addWidget(etichetta(QStringLiteral("Ragione Sociale"), this), r, 0);
    griglia->addWidget(Text1, r++, 1, 1, 2);
    griglia->addWidget(etichetta(QStringLiteral("Sede  Amministrativa e Legale"), this), r, 1);
    griglia->addWidget(etichetta(QStringLiteral("Sede  Operativa"), this), r++, 2);
    griglia->addWidget(etichetta(QStringLiteral("Indirizzo"), this), r, 0);
    griglia->addWidget(Text2, r, 1);
    griglia->addWidget(Text18, r++, 2);
    griglia->addWidget(Text14, r, 1);
    griglia->addWidget(Text19, r++, 2);
    griglia->addWidget(etichetta(QStringLiteral("Città (vale la evidenziata)"), this), r, 0);
    griglia->addWidget(Text3, r, 1);
    griglia->addWidget(Text20, r++, 2);
    griglia->addWidget(List1, r, 1);
    griglia->addWidget(List2, r++, 2);

    auto *altri = new QGridLayout;
    const QList<std::pair<QString, QLineEdit *>> caselle = {
        {QStringLiteral("Partita IVA"), Text6},
        {QStringLiteral("Codice Fiscale"), Text7},
        {QStringLiteral("Nome"), Text8},
        {QStringLiteral("Cognome"), Text9},
        {QStringLiteral("Telefono Uff"), Text10},
        {QStringLiteral("Telefono Cell"), Text11},
        {QStringLiteral("E-mail"), Text12},
        {QStringLiteral("Sito"), Text13},
        {QStringLiteral("Fax"), Text15},
        {QStringLiteral("Data Registrazione"), Text17},
        {QStringLiteral("CF persona che invia fatture PA"), Text21},
        {QStringLiteral("Regime Fiscale"), Text22},
        {QStringLiteral("Dir Backup"), Text23},
    };
    // There are two label/box pairs per row: entry i goes to row i / 2, with its label in column
    // (i % 2) * 2 and its box in the next column. For example, i = 5 (Telefono Cell) lands on row
    // 2, columns 2 and 3. The thirteenth entry (Dir Backup, i = 12) sits alone on row 6, columns 0
    // and 1.
    for (int i = 0; i < caselle.size(); ++i) {
        altri->addWidget(etichetta(caselle[i].first, this), i / 2, (i % 2) * 2);
        altri->addWidget(caselle[i].second, i / 2, (i % 2) * 2 + 1);
    }

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command2);

    auto *principale = new QVBoxLayout(this);
    principale->addWidget(Label14);
    principale->addLayout(griglia);
    principale->addLayout(altri);
    principale->addLayout(pulsanti);
    principale->addStretch();

    // A row click stores that town's id for its seat; edits of the search boxes are forwarded to
    // the matching list's search.
    al_click_riga(List1, this, [this](int riga) { List1_Click(riga); });
    al_click_riga(List2, this, [this](int riga) { List2_Click(riga); });
    connect(Text14, &QLineEdit::textChanged, this, &Azienda::Text14_Change);
    connect(Text19, &QLineEdit::textChanged, this, &Azienda::Text19_Change);
    connect(Command1, &QPushButton::clicked, this, &Azienda::reset);
    connect(Command2, &QPushButton::clicked, this, &Azienda::modifica);

    // Order matters. The lists must be filled before aggiorna so that mostra_comune can find the
    // stored towns' rows. reset runs first, so when the table has no row, aggiorna returns and the
    // boxes keep what reset put there.
    carica_lista_comuni();
    reset();
    aggiorna();
}

void Azienda::carica_lista_comuni()
{
    // Both lists are blocked while they are cleared and refilled, so row changes during the reload
    // reach no click handler and the chosen ids stay untouched.
    const QSignalBlocker b1(List1);
    const QSignalBlocker b2(List2);
    List1->clear();
    List2->clear();
    app::SvuotaSeInterrotta guardia{List1, List2};
    // Towns are ordered by name and then by id, so towns sharing a name keep a fixed order. Each
    // query row adds one item to each list, so row i is the same town in List1 and List2.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_comune, nomcomune from comuni order by nomcomune, id_comune"));
    while (q.next()) {
        for (QListWidget *lista : {List1, List2}) {
            auto *item = new QListWidgetItem(testo(q.value(1)), lista);
            // The town id travels in Qt::UserRole; mostra_comune and the click handlers read it
            // back from there rather than matching on the name.
            item->setData(Qt::UserRole, q.value(0).toLongLong());
        }
    }
}

void Azienda::reset()
{
    // Emptying the search boxes here chooses no town, and no row stays highlighted.
    const QSignalBlocker b14(Text14);
    const QSignalBlocker b19(Text19);
    Text1->clear();
    Text2->clear();
    Text3->clear();
    Text14->clear();
    // Zero is the "no town" value that azienda() then writes for a seat nobody picks.
    id_comune_sede = 0;
    id_comune_operativo = 0;
    for (QLineEdit *t : {Text6, Text7, Text8, Text9, Text10, Text11, Text12, Text13, Text15})
        t->clear();
    // The registration box shows today's date, which is also what azienda() saves whatever this
    // box holds.
    Text17->setText(piattaforma::oggi_testo());
    Text18->clear();
    Text19->clear();
    Text20->clear();
    Text23->clear();
    // Each list is blocked while its current row goes to -1 and its selection is cleared, so no
    // click handler re-picks a town and the ids just zeroed stay zero.
    for (QListWidget *lista : {List1, List2}) {
        const QSignalBlocker b(lista);
        lista->setCurrentRow(-1);
        lista->clearSelection();
    }
}

bool Azienda::mostra_comune(qint64 id, QLineEdit *ricerca, QLineEdit *nome, QListWidget *lista)
{
    // When the town is missing, nothing changes: the caller gets false, and the boxes and
    // highlight stay as they were.
    const std::optional<QString> comune = nome_comune(id);
    if (!comune)
        return false;
    {
        // The search box is blocked, so setting its text does not run Text14_Change or
        // Text19_Change, which would move the list by name.
        const QSignalBlocker b(ricerca);
        ricerca->setText(*comune);
    }
    nome->setText(*comune);
    // The stored town's own row: two towns may share a name, so never a search by name here.
    for (int i = 0; i < lista->count(); ++i) {
        // The match is on the stored id. With two same-named towns at rows 40 and 41, the id of
        // row 41 selects row 41, where a name search would stop at 40; the loop stops at the first
        // match.
        if (lista->item(i)->data(Qt::UserRole).toLongLong() == id) {
            seleziona_riga(lista, i);
            lista->scrollToItem(lista->item(i));
            break;
        }
    }
    return true;
}

void Azienda::aggiorna()
{
    // Never a part of the firm's data in the boxes, which a change would write back.
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    // Only the row with the lowest id_azienda is shown, however many rows the table holds.
    dati::Istruzione q = esegui(QStringLiteral(
        "select ragione_sociale, indirizzo, citta, citta_operativo, pi, codfis, nome, cognome, telefono_uff, "
        "telefono_cell, email, sito, fax, data_registrazione, indirizzo_operativo, dir_backup, "
        "codice_fiscale_utilizzatore, regime_fiscale from azienda order by id_azienda limit 1"));
    if (!q.next())
        return;
    Text1->setPlainText(testo(q.value(0)));
    Text2->setText(testo(q.value(1)));
    id_comune_sede = q.value(2).toLongLong();
    // Each town column is filled by id; an id with no row in comuni leaves that column's boxes as
    // reset left them.
    mostra_comune(id_comune_sede, Text14, Text3, List1);
    mostra_comune(q.value(3).toLongLong(), Text19, Text20, List2);
    Text6->setText(testo(q.value(4)));
    Text7->setText(testo(q.value(5)));
    Text8->setText(testo(q.value(6)));
    Text9->setText(testo(q.value(7)));
    Text10->setText(testo(q.value(8)));
    Text11->setText(testo(q.value(9)));
    Text12->setText(testo(q.value(10)));
    Text13->setText(testo(q.value(11)));
    Text15->setText(testo(q.value(12)));
    // When data_testo gives nothing for the stored value, the raw text is shown instead, so a date
    // in another form still appears.
    const QString data = data_testo(q.value(13));
    Text17->setText(data.isEmpty() ? testo(q.value(13)) : data);
    Text18->setText(testo(q.value(14)));
    Text23->setText(testo(q.value(15)));
    // The big title is copied from Text1 right after loading, so it keeps the name as loaded until
    // the next aggiorna.
    Label14->setText(Text1->toPlainText());
    Text21->setText(testo(q.value(16)));
    Text22->setText(testo(q.value(17)));
}

registri::DatiAzienda Azienda::azienda() const
{
    // Each call reads the boxes afresh. The towns come from the ids set by clicks or loading, not
    // from the town boxes, so text typed in a search box never changes what is saved.
    registri::DatiAzienda a;
    a.ragione_sociale = Text1->toPlainText();
    a.indirizzo = Text2->text();
    a.pi = Text6->text();
    a.codfis = Text7->text();
    a.nome = Text8->text();
    a.cognome = Text9->text();
    a.telefono_uff = Text10->text();
    a.telefono_cell = Text11->text();
    a.email = Text12->text();
    a.sito = Text13->text();
    a.fax = Text15->text();
    a.indirizzo_operativo = Text18->text();
    a.dir_backup = Text23->text();
    a.codice_fiscale_utilizzatore = Text21->text();
    a.regime_fiscale = Text22->text();
    a.citta = id_comune_sede;
    a.citta_operativo = id_comune_operativo;
    // The registration date written is always today's, whatever Text17 shows.
    a.data_registrazione = piattaforma::oggi();
    return a;
}

void Azienda::modifica()
{
    // The single snapshot `a` drives the save, the window title and the town display, so all three
    // reflect exactly what was written.
    const registri::DatiAzienda a = azienda();
    // No confirmation is shown for a save, but a save that did not happen must not pass unseen.
    if (!scritto(registri::salva_azienda(a)))
        return;
    // What is saved is what the session uses next: the receipts' title, the main caption.
    aggiorna_titolo_finestra(a.ragione_sociale);
    // The town boxes show the towns just stored.
    mostra_comune(a.citta, Text14, Text3, List1);
    // A stored id with no row in comuni leaves that column as it was, since mostra_comune changes
    // nothing for a missing town.
    mostra_comune(a.citta_operativo, Text19, Text20, List2);
}

void Azienda::List1_Click(int riga)
{
    // A negative row means no row, so nothing is picked and the stored id stays.
    if (riga < 0)
        return;
    // The id comes from the clicked item. If that town has since left the table, the id is still
    // stored but Text3 is emptied by value_or.
    id_comune_sede = List1->item(riga)->data(Qt::UserRole).toLongLong();
    Text3->setText(nome_comune(id_comune_sede).value_or(QString()));
}

void Azienda::List2_Click(int riga)
{
    if (riga < 0)
        return;
    // This does what List1_Click does, for the operational seat: the id comes from the item data,
    // and the name is read again from comuni, empty when the row is gone.
    id_comune_operativo = List2->item(riga)->data(Qt::UserRole).toLongLong();
    Text20->setText(nome_comune(id_comune_operativo).value_or(QString()));
}

void Azienda::Text14_Change(const QString &testo_ricerca)
{
    // Each edit of Text14 restarts the List1 search from row 0 with the whole box text.
    cerca_in_lista(List1, testo_ricerca, 0);
}

void Azienda::Text19_Change(const QString &testo_ricerca)
{
    // This does what Text14_Change does, for List2.
    cerca_in_lista(List2, testo_ricerca, 0);
}
