/*
 * Window that lists deposits and edits one at a time. The constructor builds the widgets, lays
 * them out, connects them, then clears the boxes and fills the town combo, the priority combo and
 * the list. Clicking a row stores id_magazzino and fills the boxes through aggiorna. Inserisci and
 * Modifica read the boxes through deposito(), pass them to the catalogo functions and reload the
 * list whether or not the write succeeded. Elimina reloads only on success. id_magazzino is the
 * state that modify and delete share.
 */
#include "articles/magazzini.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/dati_magazzini.h"
#include "articles/elenchi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// The row of comuni that is not a town.
constexpr qint64 COMUNE_ESCLUSO = 8306;
} // namespace

magazzini::magazzini(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("magazzini"));
    setWindowTitle(QStringLiteral("Depositi"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Aggiorna"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica "));
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));

    impagina_registro(this, List1, Command6,
                      {{QStringLiteral("Nome del deposito"), Text1},
                       {QStringLiteral("Indirizzo"), Text2},
                       {QStringLiteral("Città"), Combo1},
                       {QStringLiteral("Priorità"), Combo2}},
                      {Command1, Command2, Command3, Command5});

    // The id is stored before aggiorna runs, because aggiorna's cleanup sets it back to 0.
    al_click(List1, this, [this](qint64 id) {
        id_magazzino = id;
        aggiorna(id_magazzino);
    });
    connect(Command1, &QPushButton::clicked, this, &magazzini::reset);
    connect(Command6, &QPushButton::clicked, this, &magazzini::carica_lista_depositi);
    // The list is reloaded after every attempt, including a refused one, and the boxes keep what
    // was typed.
    connect(Command3, &QPushButton::clicked, this, [this] {
        inserisci();
        carica_lista_depositi();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        modifica();
        carica_lista_depositi();
    });
    connect(Command5, &QPushButton::clicked, this, &magazzini::elimina);

    // Load.
    reset();
    // The combos are filled after reset. Each fill clears its own selection, so the window opens
    // with every box blank.
    carica_lista_comuni();
    carica_priorita();
    carica_lista_depositi();
}

void magazzini::carica_lista_depositi()
{
    app::SvuotaSeInterrotta guardia{List1};
    RigheLista righe;
    // The header and the dash line carry 0 as their id, the same value id_magazzino holds when no
    // deposit is chosen.
    righe.aggiungi(colonna(QStringLiteral("Id"), 5) + QLatin1Char(' ') + QStringLiteral("Priorità").left(5) +
                       QLatin1Char(' ') + colonna(QStringLiteral("Località"), 30) + QLatin1Char(' ') +
                       QString(30, QLatin1Char(' ')) + QLatin1Char(' ') + colonna(QStringLiteral("Indizizzo"), 30),
                   0);
    righe.aggiungi(QString(105, QLatin1Char('-')), 0);
    // Deposits are ordered by priority descending, then by id, the same order
    // magazzino_predefinito uses, so the first deposit row is the one a new document proposes.
    dati::Istruzione q = esegui(QStringLiteral(
        "select id_magazzino, priorita, nome, citta, indirizzo from magazzini order by priorita desc, id_magazzino"));
    while (q.next()) {
        righe.aggiungi(colonna(q.value(0), 5) + QLatin1Char(' ') + colonna(testo_numero(q.value(1)), 5) +
                           QLatin1Char(' ') + colonna(q.value(2), 30) + QLatin1Char(' ') + colonna(q.value(3), 30) +
                           QLatin1Char(' ') + colonna(q.value(4), 30),
                       q.value(0).toLongLong());
    }
    riempi_lista(List1, righe);
}

void magazzini::carica_lista_comuni()
{
    // The COMUNE_ESCLUSO row is left out. Sorting by id after the name keeps equal names in a
    // stable order.
    dati::Istruzione q = esegui(
        QStringLiteral("select nomcomune, provcomune from comuni where id_comune <> ? order by nomcomune, id_comune"),
        {COMUNE_ESCLUSO});
    QStringList comuni;
    while (q.next())
        comuni << testo(q.value(0)).trimmed() + QStringLiteral(" (") + testo(q.value(1)) + QStringLiteral(")");
    Combo1->addItems(comuni);
    // The index is set to -1 and the edit text emptied, so no town appears chosen until the user
    // picks one.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void magazzini::carica_priorita()
{
    // Items show 10 to 100 with data 1 to 10, but deposito() reads the text, so choosing the third
    // item stores a priority of 30, not 3.
    for (int i = 1; i <= 10; ++i)
        Combo2->addItem(QString::number(i * 10), i);
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QString());
}

void magazzini::reset()
{
    Text1->clear();
    Text2->clear();
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(QString());
}

void magazzini::aggiorna(qint64 id)
{
    // The guard is given a cleanup that empties the boxes and sets id_magazzino back to 0.
    app::SvuotaSeInterrotta guardia([this] {
        reset();
        id_magazzino = 0;
    });
    dati::Istruzione q =
        esegui(QStringLiteral("select nome, indirizzo, citta, priorita from magazzini where id_magazzino = ?"), {id});
    // When no row is found, this returns without setting any box.
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo(q.value(1)));
    // The town is written as edit text rather than selected by index, so a stored town missing
    // from the list still shows.
    Combo1->setEditText(testo(q.value(2)));
    Combo2->setEditText(testo_numero(q.value(3)));
}

catalogo::Deposito magazzini::deposito() const
{
    // For an editable combo, currentText is the edit text, so typed values count too. An empty
    // priority reads as no number, and controllo_deposito refuses it.
    return {Text1->text(), Text2->text(), Combo1->currentText(), numero_letto(Combo2->currentText())};
}

bool magazzini::inserisci()
{
    return scritto(catalogo::inserisci_deposito(deposito()));
}

bool magazzini::modifica()
{
    return scritto(catalogo::modifica_deposito(id_magazzino, deposito()));
}

bool magazzini::elimina()
{
    // With no deposit chosen, this returns false and shows nothing.
    if (id_magazzino == 0)
        return false;
    if (!scritto(catalogo::elimina_deposito(id_magazzino)))
        return false;
    // On success, id_magazzino and the boxes still hold the deleted deposit until the user picks a
    // row or presses Reset.
    mostra_messaggio(QStringLiteral("Deposito ") + QString::number(id_magazzino) +
                     QStringLiteral(" eliminato con successo."));
    carica_lista_depositi();
    return true;
}
