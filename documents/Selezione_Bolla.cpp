/*
 * Lists stored outgoing documents from v_fatture_uscita and takes the chosen one over into the
 * editor set with imposta_editore. A row click only records its id_numero; a double click records
 * it and runs "Seleziona". Command1_click asks prendi_correlato to copy the lines under the
 * editor's key, then appends a reference to the editor's reference box, reloads its lines, loads
 * and chooses the party and sets the notes before closing. Each filter reloads the whole list on
 * its own, and the two text filters cancel each other's pending reload.
 */
#include "documents/Selezione_Bolla.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "documents/correlati.h"
#include "documents/modello_documenti.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace documenti {

namespace {

// Ends with a space so that a "where" or "order by" clause can be appended directly.
const QString SELECT_BOLLE =
    QStringLiteral("select id_numero, id_fattura, descrizione_tipologia, ragione_sociale_dest, data, numero,"
                   " totale_fattura from v_fatture_uscita ");
// The unfiltered list used when a text filter is emptied: by type ascending, unlike the default of
// carica_bolle (type descending) and the type filter (numbering series).
const QString TUTTE_PER_TIPO =
    SELECT_BOLLE + QStringLiteral("order by tipologia_fattura, data desc, numero desc, id_numero desc");

} // namespace

QString Selezione_Bolla::riga_documento(const dati::Riga &r)
{
    // Same row builder as the list window Zoom_fatture_uscita, with narrower gaps and false as the
    // last argument where that window passes true.
    return documenti::riga_documento(r, QStringLiteral("  "), QStringLiteral(" "), false);
}

Selezione_Bolla::Selezione_Bolla(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Documenti In USCITA correlati"));
    setWindowState(Qt::WindowMaximized);

    // Fills Combo7, Text20 and Text22, so it must run before the connects below that use them.
    QHBoxLayout *ricerca = crea_ricerca_documenti(this, Combo7, Text20, Text22);
    bolle = new ModelloDocumenti(&Selezione_Bolla::riga_documento, this);
    List1 = crea_lista_documenti(bolle, QStringLiteral("List1"), this);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Seleziona"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(Command1);
    bottoni->addWidget(Command4);
    auto *v = new QVBoxLayout(this);
    v->addLayout(ricerca);
    v->addWidget(List1, 1);
    v->addLayout(bottoni);

    // Each filter replaces the list: they do not combine.
    ritardo_numero = crea_ritardo_digitazione(this, [this] { filtro_numero(); });
    ritardo_nome = crea_ritardo_digitazione(this, [this] { filtro_ragione_sociale(); });
    // Typing in one box stops the other box's timer, so only the filter of the box edited last
    // runs.
    connect(Text20, &QLineEdit::textChanged, this, [this] {
        ritardo_nome->stop();
        ritardo_numero->start();
    });
    connect(Text22, &QLineEdit::textChanged, this, [this] {
        ritardo_numero->stop();
        ritardo_nome->start();
    });
    // The entry with data 1000 lists every type; any other value is bound as tipologia_fattura.
    // The text timers are not stopped here, so a reload they have pending still follows.
    connect(Combo7, &QComboBox::activated, this, [this](int i) {
        const int tipo = Combo7->itemData(i).toInt();
        const QString ordine =
            QStringLiteral(" order by numerazione_fattura asc, data desc, numero desc, id_numero desc");
        if (tipo == 1000)
            carica_bolle(SELECT_BOLLE + ordine);
        else
            carica_bolle(SELECT_BOLLE + QStringLiteral("where tipologia_fattura = ?") + ordine, {tipo});
    });
    // A single click only records the row; the double click below records it and then runs
    // "Seleziona" at once.
    al_click_riga(List1, this, [this](int riga) { scegli(riga); });
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        scegli(i.row());
        Command1_click();
    });
    connect(Command1, &QPushButton::clicked, this, &Selezione_Bolla::Command1_click);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);

    // The list is loaded before the type filter is filled.
    carica_bolle();
    carica_tipologie_fattura();
}

void Selezione_Bolla::carica_bolle(const QString &query, const QVariantList &valori)
{
    // An empty query gives the default order: type descending, then number and id_numero
    // descending.
    if (query.isEmpty())
        bolle->carica(SELECT_BOLLE + QStringLiteral("order by tipologia_fattura desc, numero desc, id_numero desc"));
    else
        bolle->carica(query, valori);
}

void Selezione_Bolla::carica_tipologie_fattura()
{
    carica_filtro_tipologie(
        Combo7, QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 1 order by ordine, tipo"));
}

void Selezione_Bolla::filtro_numero()
{
    // Stopped here too, so that a direct call does not run a second time when the timer fires.
    ritardo_numero->stop();
    // A text that is not a number filters nothing, as an empty box.
    const auto numero = leggi_numero(Text20->text());
    // An empty box and a text leggi_numero cannot read both fall back to TUTTE_PER_TIPO; otherwise
    // only the documents with exactly that number are listed, by id_numero.
    if (Text20->text().isEmpty() || !numero)
        carica_bolle(TUTTE_PER_TIPO);
    else
        carica_bolle(SELECT_BOLLE + QStringLiteral("where numero = ? order by id_numero"), {*numero});
}

void Selezione_Bolla::filtro_ragione_sociale()
{
    ritardo_nome->stop();
    // An empty box gives the whole list; otherwise LIKE_ESCAPE supplies the comparison between the
    // column and the order clause, with the one pattern built by modello_like.
    if (Text22->text().isEmpty())
        carica_bolle(TUTTE_PER_TIPO);
    else
        carica_bolle(SELECT_BOLLE + QStringLiteral("where ragione_sociale_dest") + QLatin1String(LIKE_ESCAPE) +
                         QStringLiteral("order by id_numero"),
                     {modello_like(Text22->text(), false)});
}

void Selezione_Bolla::scegli(int riga)
{
    const qint64 id = bolle->id_numero(riga);
    // A non-positive id leaves the earlier choice standing.
    if (id > 0)
        id_numero_scelto = id;
}

void Selezione_Bolla::imposta_editore(EditoreDocumento *e)
{
    // Held in a QPointer, so an editor destroyed meanwhile reads back as null and Command1_click
    // does nothing; a null editor also clears id_fattura.
    editore = e;
    id_fattura = e ? e->id_fattura_corrente : QString();
}

PresaCorrelato Selezione_Bolla::presa(const EditoreDocumento &ed) const
{
    return {id_numero_scelto, ed.id_fattura_corrente, ed.tipologia_fattura};
}

void Selezione_Bolla::Command1_click()
{
    // Nothing has been chosen yet.
    if (id_numero_scelto <= 0)
        return;
    EditoreDocumento *ed = editore.data();
    // The editor is gone, or it holds no current document to copy the lines under.
    if (!ed || ed->id_fattura_corrente.isEmpty())
        return;
    // Read again here, because the editor may have moved to another document since
    // imposta_editore.
    id_fattura = ed->id_fattura_corrente;
    // The lines first: when they cannot be copied, nothing of the document is taken over.
    Correlato preso;
    if (!scritto(prendi_correlato(presa(*ed), &preso)))
        return;
    // Appended, not replaced: a box holding "Ordine 3" becomes "Ordine 3 Bolla 15 del " followed
    // by the date, for a document of type Bolla numbered 15.
    QLineEdit *rif = ed->casella_riferimento();
    rif->setText(rif->text() + QLatin1Char(' ') + preso.tipologia + QLatin1Char(' ') + preso.numero +
                 QStringLiteral(" del ") + data_testo(preso.data));
    // Reloaded so the copied lines show in the editor.
    ed->carica_elementi();
    // The party list is narrowed to the taken party first, so scegli_cliente finds it there.
    ed->carica_clienti(dati::select_clienti_comuni() + QStringLiteral(" where clienti.id_cliente = ?"),
                       {preso.cliente});
    // Chosen as a click in the party list chooses it, so the panel and the further discount follow.
    ed->scegli_cliente(preso.cliente);
    ed->imposta_note(preso.note);
    // Closes only after the lines were copied; every early return leaves the picker open.
    close();
}

} // namespace documenti
