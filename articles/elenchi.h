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

// A control of a window with its objectName (the name the windows and tests know it by).
template <class T> T *crea(QWidget *padre, const char *nome)
{
    T *w = new T(padre);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}
// A box is the program's shared text box (its proposed text selected when the user enters it).
template <> inline QLineEdit *crea<QLineEdit>(QWidget *padre, const char *nome)
{
    return nuova_casella(padre, QString::fromLatin1(nome));
}
QPushButton *crea_bottone(QWidget *padre, const char *nome, const QString &testo);
// The layout of a small register window: the list with its "Aggiorna" button above its right
// end, the labelled boxes under it and the buttons beside them.
void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni);
