/*
 * Builds the towns window: a name search box above the list of towns, four boxes for the chosen
 * town, and Inserisci and Modifica buttons that write through dati_comuni and then reload the
 * list. The list leaves out the COMUNE_ESTERO row, so that row can never be picked or changed
 * here. Clicking a row makes its id current and loads it into the boxes. reset sets the id back to
 * -1, and modifica_comune refuses that value. Typing in the search box looks up the text in the
 * list's first column.
 */
#include "registries/comuni.h"

#include "app/componenti.h"
#include "app/modulo.h"
#include "registries/dati_comuni.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using registri::COMUNE_ESTERO;

comuni::comuni(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("comuni"));
    setWindowTitle(QStringLiteral("Comuni"));
    sfondo_blu(this);

    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    // Five characters match what colonne stores: the postcode is cut to its first five characters
    // on write.
    Text4->setMaxLength(5);
    List1 = nuova_lista(this, QStringLiteral("List1"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Modifica"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Inserisci"));

    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Nome"), this));
    ricerca->addWidget(Text2, 1);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Comuni")));
    tutto->addLayout(ricerca);
    tutto->addWidget(List1, 1);
    tutto->addLayout(griglia_caselle(this, {{QStringLiteral("Nome"), Text3},
                                            {QStringLiteral("Provincia"), Text1},
                                            {QStringLiteral("C.A.P."), Text4},
                                            {QStringLiteral("NAZIONE"), Text5}}));
    tutto->addLayout(fila_pulsanti({Command2, Command1}));

    al_click(List1, this, [this](qint64 id) {
        id_comune = id;
        aggiorna(id_comune);
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_in_lista(List1, t, 0); });
    connect(Command2, &QPushButton::clicked, this, &comuni::inserisci);
    connect(Command1, &QPushButton::clicked, this, &comuni::modifica);

    carica_lista_comuni();
    reset();
}

void comuni::carica_lista_comuni()
{
    app::SvuotaSeInterrotta guardia{List1};
    QStringList righe;
    QList<qint64> id;
    // Ordering by name and then by id keeps towns with the same name in a fixed order.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_comune, nomcomune, provcomune, capcomune, nazione from comuni "
                              "where id_comune <> ? order by nomcomune, id_comune"),
               {COMUNE_ESTERO});
    while (q.next()) {
        id << q.value(0).toLongLong();
        // Each field is passed through colonna with a width (30, 5, 8, 20), so every line is built
        // from the same four parts in the same order.
        righe << colonna(q.value(1), 30) + QLatin1Char(' ') + colonna(q.value(2), 5) + QLatin1Char(' ') +
                     colonna(q.value(3), 8) + QLatin1Char(' ') + colonna(q.value(4), 20);
    }
    riempi_lista(List1, righe, id);
}

void comuni::aggiorna(qint64 id)
{
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    dati::Istruzione q = esegui(
        QStringLiteral("select provcomune, nomcomune, capcomune, nazione from comuni where id_comune = ?"), {id});
    if (!q.next())
        return;
    // Name and province are trimmed, while postcode and nation are shown exactly as stored.
    Text1->setText(testo(q.value(0)).trimmed());
    Text3->setText(testo(q.value(1)).trimmed());
    Text4->setText(testo(q.value(2)));
    Text5->setText(testo(q.value(3)));
}

// Text5 (the nation) and the search box Text2 are left as they are. Only name, province and
// postcode are emptied.
void comuni::reset()
{
    Text1->clear();
    Text3->clear();
    Text4->clear();
    id_comune = -1;
}

registri::Comune comuni::comune() const
{
    return {Text3->text(), Text1->text(), Text4->text(), Text5->text()};
}

bool comuni::inserisci()
{
    if (!scritto(registri::inserisci_comune(comune())))
        return false;
    // A new town shows in the list only after this reload.
    carica_lista_comuni();
    return true;
}

bool comuni::modifica()
{
    if (!scritto(registri::modifica_comune(id_comune, comune())))
        return false;
    carica_lista_comuni();
    // Shows the changed town again through the search box, even when it already held the name.
    const bool b = Text2->blockSignals(true);
    Text2->setText(Text3->text());
    Text2->blockSignals(b);
    // textChanged would not fire for an unchanged text, so this direct call is what moves the list
    // to the changed town.
    cerca_in_lista(List1, Text2->text(), 0);
    return true;
}
