#include "articles/elenchi.h"

#include "app/italiano.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni)
{
    lista->setFont(carattere_fisso());
    auto *sopra = new QHBoxLayout;
    sopra->addStretch();
    sopra->addWidget(aggiorna);
    auto *modulo = new QFormLayout;
    for (const auto &[etichetta, campo] : campi)
        modulo->addRow(etichetta, campo);
    auto *colonna_bottoni = new QVBoxLayout;
    for (QPushButton *b : bottoni)
        colonna_bottoni->addWidget(b);
    colonna_bottoni->addStretch();
    auto *sotto = new QHBoxLayout;
    sotto->addLayout(modulo, 1);
    sotto->addLayout(colonna_bottoni);
    auto *tutto = new QVBoxLayout(finestra);
    tutto->addLayout(sopra);
    tutto->addWidget(lista, 1);
    tutto->addLayout(sotto);
}
