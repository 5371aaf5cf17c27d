/*
 * Shows customers and suppliers side by side, each ranking read and formatted by classifiche. Both
 * lists are filled once, in the constructor, so the window never refreshes while open. "Esci"
 * closes it.
 */
#include "statistics/classifica.h"

#include "app/avanzamento.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "statistics/classifiche.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace statistics {

namespace {

// Each ranking row becomes one formatted text, and the texts keep the ranking's order, highest
// total first.
void riempi(QListWidget *lista, const QList<RigaClassifica> &righe)
{
    QStringList testi;
    for (const RigaClassifica &r : righe)
        testi << riga_classifica(r);
    riempi_lista(lista, testi, {});
}

} // namespace

classifica::classifica(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("classifica"));
    setWindowTitle(QStringLiteral("Clienti e Fornitori"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Clienti"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral(" Fornitori"), this), 0, 1);
    g->addWidget(List1, 1, 0);
    g->addWidget(List2, 1, 1);
    g->addWidget(Command4, 2, 1, Qt::AlignRight);
    g->setRowStretch(1, 1);

    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // The progress object lives until the constructor ends, so it spans both ranking reads that
    // follow.
    app::Avanzamento avanzamento(this, QStringLiteral("Calcolo della classifica..."));
    carica_classifica_clienti();
    carica_classifica_fornitori();
}

void classifica::carica_classifica_clienti()
{
    riempi(List1, classifica_clienti());
}

void classifica::carica_classifica_fornitori()
{
    riempi(List2, classifica_fornitori());
}

} // namespace statistics
