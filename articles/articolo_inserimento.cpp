/*
 * Builds a quick article-insert window from a `Testi` bundle: its title, the name of a document
 * editor window, and the insert rules with their refusal texts. Its choices of category and stock
 * option are kept in member fields set by the combos' handlers, and `articolo` joins them to the
 * panel's fields. `inserisci` writes through `catalogo::inserisci_articolo_rapido`. On success it
 * hands the new article's code and id to a document editor, either the one given by
 * `imposta_editore` or the one opened by name, then closes the window.
 */
#include "articles/articolo_inserimento.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/elenchi.h"
#include "documents/EditoreDocumento.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// In order: the title, the name of the editor window that receives the article, and the rules,
// made of four refusal messages and a flag.
articolo_inserimento::articolo_inserimento(QWidget *parent)
    : InserimentoArticolo(
          Testi{QStringLiteral("Inserimento Nuovo Articolo"),
                QStringLiteral("Fatture_uscita"),
                {QStringLiteral("Errore: Codice Articolo esistente. Impossibile inserire un articolo con lo stesso "
                                "codice di un'altro articolo."),
                 QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo di listino."),
                 QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo di vendita."),
                 QStringLiteral("Errore: Inserire una aliquota IVA per l'articolo."), false}},
          parent)
{}

InserimentoArticolo::InserimentoArticolo(const Testi &testi, QWidget *parent)
    : QWidget(parent)
    , editore_destinazione(testi.editore)
    , t(testi)
{
    setWindowTitle(t.titolo);

    const auto riga = [this](const char *nome) { return nuova_casella(this, QString::fromLatin1(nome)); };
    const auto area = [this](const char *nome) {
        QPlainTextEdit *e = nuova_casella_righe(this, QString::fromLatin1(nome));
        e->setTabChangesFocus(true);
        e->setMaximumHeight(60);
        return e;
    };
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    auto *Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Aggiorna"));
    Text7 = riga("Text7");
    // The same code length as the article register.
    Text7->setMaxLength(20);
    Text1 = riga("Text1");
    Text6 = area("Text6");
    Text2 = area("Text2");
    Text3 = riga("Text3");
    Text12 = riga("Text12");
    Text12->setMaximumWidth(60);
    Text11 = riga("Text11");
    Combo4 = nuova_combo(this, QStringLiteral("Combo4"), TipoCombo::scrivibile);
    // A unit typed and confirmed with Enter joins the rows of this window.
    Combo4->setInsertPolicy(QComboBox::InsertAtBottom);
    Text13 = riga("Text13");
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::sola_scelta);
    Combo3->addItem(QStringLiteral("Movimenta Magazzino"), 1);
    Combo3->addItem(QStringLiteral("NON Movimenta Magazzino"), 0);
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));

    auto *tipologia = new QHBoxLayout;
    tipologia->addWidget(Combo1, 1);
    tipologia->addWidget(Command6);
    auto *acquisto = new QHBoxLayout;
    acquisto->addWidget(Text3, 1);
    acquisto->addWidget(new QLabel(QStringLiteral("Ricarico in %"), this));
    acquisto->addWidget(Text12);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Tipologia"), tipologia);
    form->addRow(QStringLiteral("Codice articolo"), Text7);
    form->addRow(QStringLiteral("Marca"), Text1);
    form->addRow(QStringLiteral("Modello"), Text6);
    form->addRow(QStringLiteral("Descrizione"), Text2);
    form->addRow(QStringLiteral("Prezzo Acquisto"), acquisto);
    form->addRow(QStringLiteral("Prezzo Vendita"), Text11);
    form->addRow(QStringLiteral("Unità Misura"), Combo4);
    form->addRow(QStringLiteral("Aliquota IVA"), Text13);
    form->addRow(QStringLiteral("Magazzino"), Combo3);
    auto *h = new QHBoxLayout(this);
    h->addLayout(form, 1);
    auto *destra = new QVBoxLayout;
    destra->addWidget(Command3);
    destra->addStretch();
    h->addLayout(destra);

    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            id_tipologia_scelta = Combo1->itemData(i).toLongLong();
    });
    connect(Combo3, &QComboBox::activated, this, [this](int i) { magazzino_scelto = Combo3->itemData(i).toInt(); });
    // Only markup changes recompute the selling price; a change of the purchase price does not.
    connect(Text12, &QLineEdit::textChanged, this, &InserimentoArticolo::ricarico);
    connect(Command6, &QPushButton::clicked, this, &InserimentoArticolo::carica_tipologie);
    connect(Command3, &QPushButton::clicked, this, &InserimentoArticolo::inserisci);

    // Loaded after the connections; `reset` runs last and leaves every field empty with no choice
    // made.
    carica_tipologie();
    carica_combo_unita_misura();
    reset();
}

void InserimentoArticolo::carica_tipologie()
{
    Combo1->clear();
    app::SvuotaSeInterrotta guardia{Combo1};
    dati::Istruzione q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome, id_tipologia"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    // No category is chosen until the user picks one.
    Combo1->setCurrentIndex(-1);
}

void InserimentoArticolo::carica_combo_unita_misura()
{
    Combo4->clear();
    Combo4->addItems({QStringLiteral("Pz"), QStringLiteral("Kg"), QStringLiteral("Mt"), QStringLiteral("N."),
                      QStringLiteral("ORE"), QStringLiteral("A Corpo")});
}

void InserimentoArticolo::reset()
{
    for (QLineEdit *e : {Text7, Text1, Text3, Text12, Text11, Text13})
        e->clear();
    Text6->clear();
    Text2->clear();
    for (QComboBox *c : {Combo1, Combo4, Combo3})
        c->setCurrentIndex(-1);
    // Setting the index to -1 leaves typed text in this writable combo, so it is cleared here.
    Combo4->setEditText(QString());
    id_tipologia_scelta = 0;
    magazzino_scelto = -1;
}

void InserimentoArticolo::ricarico()
{
    const auto acquisto = leggi_numero(Text3->text());
    const auto percentuale = leggi_numero(Text12->text());
    // Selling price = purchase + purchase × markup / 100; for example, 50 with 40 gives 70. When
    // either value is unreadable, the selling box is emptied.
    if (acquisto && percentuale)
        Text11->setText(numero_testo(*acquisto + *acquisto * *percentuale / 100.0));
    else
        Text11->clear();
}

catalogo::Articolo InserimentoArticolo::articolo() const
{
    catalogo::Articolo a = articolo_del_pannello(this);
    a.tipologia = id_tipologia_scelta;
    a.mov_magazzino = magazzino_scelto;
    return a;
}

bool InserimentoArticolo::inserisci()
{
    const catalogo::Articolo a = articolo();
    // `t.regole` carries the refusal texts and flag from the constructor.
    const dati::Esito e = catalogo::inserisci_articolo_rapido(a, t.regole);
    // A refusal leaves the window open with what was typed, to be saved again.
    if (!scritto(e))
        return false;
    passa_all_editore(e.id, a.codice);
    close();
    return true;
}

void InserimentoArticolo::imposta_editore(documenti::EditoreDocumento *e)
{
    editore = e;
}

void InserimentoArticolo::passa_all_editore(qint64 id_articolo, const QString &codice)
{
    documenti::EditoreDocumento *ed =
        editore ? editore.data() : apri<documenti::EditoreDocumento>(editore_destinazione);
    if (!ed)
        return;
    QLineEdit *codice_editore = ed->casella_codice_articolo();
    // The code search must run again even when the box already held this code.
    if (codice_editore->text() == codice)
        codice_editore->clear();
    codice_editore->setText(codice);
    // The new article's row, not merely the first: a search matching the code anywhere may list
    // another article before it.
    ed->scegli_articolo(id_articolo);
}
