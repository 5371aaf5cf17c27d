/*
 * Builds the bank-accounts window: a list of accounts above three boxes and four buttons that
 * read, add, change and delete rows of conti_bancari through the CONTI_BANCARI register. Clicking
 * a list row makes its id current and loads that row into the boxes, and each write button then
 * reloads the list. The shared state is id_conto, where 0 means that no account is chosen. The
 * constructor ends with a reset and a first load, so the window opens with empty boxes and a
 * filled list.
 */
#include "registries/banche.h"

#include "app/componenti.h"
#include "app/modulo.h"
#include "registries/dati_banche.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

banche::banche(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("banche"));
    setWindowTitle(QStringLiteral("Banche"));
    sfondo_blu(this);

    List3 = nuova_lista(this, QStringLiteral("List3"));
    Text21 = nuova_casella(this, QStringLiteral("Text21"));
    Text22 = nuova_casella(this, QStringLiteral("Text22"));
    text1 = nuova_casella(this, QStringLiteral("text1"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Elimina conto"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Aggiungi Conto"));
    // Not bound to Esc: a stray key must not overwrite an account.
    auto *Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Modifica Conto"));
    auto *Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Reset"));

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Banche")));
    tutto->addWidget(List3, 1);
    tutto->addLayout(griglia_caselle(
        this,
        {{QStringLiteral("Agenzia"), Text21}, {QStringLiteral("IBAN"), Text22}, {QStringLiteral("SWIFT/BIC"), text1}}));
    tutto->addLayout(fila_pulsanti({Command5, Command6, Command3, Command7}));

    // The id is stored before aggiorna_banche runs, because that query binds id_conto.
    al_click(List3, this, [this](qint64 id) {
        id_conto = id;
        aggiorna_banche();
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        aggiungi_conto_corrente();
        carica_conti_bancari();
    });
    connect(Command6, &QPushButton::clicked, this, [this] {
        modifica_conto_corrente();
        carica_conti_bancari();
    });
    // With no account chosen (id_conto 0), no delete is tried and the handler only empties the
    // boxes and reloads the list.
    connect(Command3, &QPushButton::clicked, this, [this] {
        // A refused delete keeps the account shown.
        if (id_conto > 0 && !elimina_conto_bancario())
            return;
        reset_conti_bancari();
        carica_conti_bancari();
    });
    connect(Command7, &QPushButton::clicked, this, &banche::reset_conti_bancari);

    reset_conti_bancari();
    carica_conti_bancari();
}

void banche::carica_conti_bancari()
{
    app::SvuotaSeInterrotta guardia{List3};
    QStringList righe;
    QList<qint64> id;
    // Lines follow id_conto order, and id and righe grow together, so the nth line of the list
    // stands for the nth id.
    dati::Istruzione q = esegui(QStringLiteral("select id_conto, nome_conto from conti_bancari order by id_conto"));
    while (q.next()) {
        id << q.value(0).toLongLong();
        // Upper case is for display only; the stored name is kept as typed.
        righe << testo(q.value(1)).toUpper();
    }
    riempi_lista(List3, righe, id);
}

void banche::aggiorna_banche()
{
    app::SvuotaSeInterrotta guardia([this] { reset_conti_bancari(); });
    dati::Istruzione q = esegui(
        QStringLiteral("select nome_conto, coordinate_conto, swift from conti_bancari where id_conto = ?"), {id_conto});
    // An id with no row, such as an account deleted meanwhile, leaves the boxes as they were.
    if (!q.next())
        return;
    Text21->setText(testo(q.value(0)));
    Text22->setText(testo(q.value(1)));
    text1->setText(testo(q.value(2)));
}

void banche::reset_conti_bancari()
{
    Text21->clear();
    Text22->clear();
    text1->clear();
    // 0 is the no-account value that the delete handler tests with id_conto > 0.
    id_conto = 0;
}

registri::ContoBancario banche::conto() const
{
    // The order follows ContoBancario: Text21 becomes nome (the branch), Text22 the IBAN and text1
    // the SWIFT.
    return {Text21->text(), Text22->text(), text1->text()};
}

bool banche::aggiungi_conto_corrente()
{
    return scritto(registri::CONTI_BANCARI.inserisci(conto()));
}

bool banche::modifica_conto_corrente()
{
    // With id_conto 0, the register's change touches no row.
    return scritto(registri::CONTI_BANCARI.modifica(id_conto, conto()));
}

bool banche::elimina_conto_bancario()
{
    return scritto(registri::CONTI_BANCARI.elimina(id_conto));
}
