#pragma once
#include "app/componenti.h"
#include "app/controlli.h"
// Small helpers shared by the windows of this folder: filling a fixed-width list in one go and
// showing stored numbers in the boxes.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

class QComboBox;
class QFont;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The layout of a small register window: the list with its "Aggiorna" button above its right
// end, the labelled boxes under it and the buttons beside them.
void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni);
