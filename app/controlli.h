#pragma once
// Small widget helpers shared by every window: the fixed-width lists and the numbers in boxes.
#include "app/righe.h"

#include <QFont>

class QAbstractItemView;
class QListWidget;
class QWidget;

// The monospace font of the lists and combos whose rows are fixed-width columns.
QFont carattere_fisso();

// Rows tall enough for all their font draws. The marks over capitals (WÜRTH, À) and a few tails
// below the line reach past the font's line height, which is all Qt gives a row, and a row that
// tall clips them. The height follows the font the list has when it lays its rows out.
void righe_intere(QAbstractItemView *lista);

// Empties the list and puts the rows in one go, each with its record id as item data (a list of
// ten thousand rows stays quick). The list's click handling does not run.
void riempi_lista(QListWidget *lista, const QStringList &righe, const QList<qint64> &id);
inline void riempi_lista(QListWidget *lista, const RigheLista &righe)
{
    riempi_lista(lista, righe.testi, righe.id);
}
// Adds the rows after those the list holds, in one go, as riempi_lista puts them.
void aggiungi_righe(QListWidget *lista, const QStringList &righe, const QList<qint64> &id);
