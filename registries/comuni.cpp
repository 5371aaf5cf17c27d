#include "registries/comuni.h"

#include "app/componenti.h"
#include "app/modulo.h"
#include "db/database.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
// Row 8306 stands for "abroad / no town": it is chosen in addresses, never edited here.
constexpr qint64 COMUNE_ESTERO = 8306;
} // namespace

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
    QStringList righe;
    QList<qint64> id;
    QSqlQuery q = esegui(QStringLiteral("select id_comune, nomcomune, provcomune, capcomune, nazione from comuni "
                                        "where id_comune <> ? order by nomcomune, id_comune"),
                         {COMUNE_ESTERO});
    while (q.next()) {
        id << q.value(0).toLongLong();
        righe << colonna(q.value(1), 30) + QLatin1Char(' ') + colonna(q.value(2), 5) + QLatin1Char(' ') +
                     colonna(q.value(3), 8) + QLatin1Char(' ') + colonna(q.value(4), 20);
    }
    riempi_lista(List1, righe, id);
}

void comuni::aggiorna(qint64 id)
{
    QSqlQuery q = esegui(
        QStringLiteral("select provcomune, nomcomune, capcomune, nazione from comuni where id_comune = ?"), {id});
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)).trimmed());
    Text3->setText(testo(q.value(1)).trimmed());
    Text4->setText(testo(q.value(2)));
    Text5->setText(testo(q.value(3)));
}

void comuni::reset()
{
    Text1->clear();
    Text3->clear();
    Text4->clear();
    id_comune = -1;
}

bool comuni::controllo()
{
    const QList<QPair<QLineEdit *, QString>> obbligatori = {
        {Text1, QStringLiteral("Errore: Il campo Provincia non può essere vuoto.")},
        {Text3, QStringLiteral("Errore: Il nome comune non può essere vuoto.")},
        {Text4, QStringLiteral("Errore: Il campo C.A.P. non può essere vuoto.")}};
    for (const auto &[casella, messaggio] : obbligatori) {
        if (casella->text().isEmpty()) {
            mostra_messaggio(messaggio);
            return false;
        }
    }
    return true;
}

bool comuni::inserisci()
{
    if (!controllo())
        return false;
    Transazione t;
    if (!t.esegui(QStringLiteral("insert into comuni (nomcomune, provcomune, capcomune, nazione) values (?, ?, ?, ?)"),
                  {Text3->text(), Text1->text(), Text4->text().left(5), Text5->text()}) ||
        !t.conferma()) {
        mostra_messaggio(t.errore());
        return false;
    }
    carica_lista_comuni();
    return true;
}

bool comuni::modifica()
{
    if (!controllo())
        return false;
    if (id_comune < 0) {
        mostra_messaggio(QStringLiteral("Selezionare un comune"));
        return false;
    }
    Transazione t;
    if (!t.esegui(QStringLiteral("update comuni set provcomune = ?, nomcomune = ?, capcomune = ?, nazione = ? "
                                 "where id_comune = ? and id_comune <> ?"),
                  {Text1->text(), Text3->text(), Text4->text().left(5), Text5->text(), id_comune, COMUNE_ESTERO}) ||
        !t.conferma()) {
        mostra_messaggio(t.errore());
        return false;
    }
    carica_lista_comuni();
    // Shows the changed town again through the search box, even when it already held the name.
    const bool b = Text2->blockSignals(true);
    Text2->setText(Text3->text());
    Text2->blockSignals(b);
    cerca_in_lista(List1, Text2->text(), 0);
    return true;
}
