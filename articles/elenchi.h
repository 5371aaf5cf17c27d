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

namespace catalogo {
struct Articolo;
} // namespace catalogo
class QComboBox;
class QFont;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// The article the boxes of an article panel hold, read once: both the register and the quick
// new-article windows name them alike (Text7 code, Text1 brand, Text6 model, Text2 description,
// Combo4 unit, Text3 purchase and Text11 selling price, Text13 VAT rate); the rest is the window's.
catalogo::Articolo articolo_del_pannello(const QWidget *pannello);

// The layout of a small register window: the list with its "Aggiorna" button above its right
// end, the labelled boxes under it and the buttons beside them.
void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni);
