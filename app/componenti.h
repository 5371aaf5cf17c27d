#pragma once
// The controls windows are built of, each with its control name (the name windows and tests know
// it by), and the few moves every window makes on them.
#include "app/controlli.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// A list box; `fissa` gives it the fixed-width font its column rows need. Rows are uniform, so
// lists of thousands of towns stay quick.
QListWidget *nuova_lista(QWidget *padre, const QString &nome, bool fissa = true);
QLineEdit *nuova_casella(QWidget *padre, const QString &nome);
QPushButton *nuovo_pulsante(QWidget *padre, const QString &nome, const QString &testo);

// The large heading of a window.
QLabel *nuovo_titolo(QWidget *padre, const QString &testo);
// A caption beside each box, one box per line.
QGridLayout *griglia_caselle(QWidget *padre, const QList<QPair<QString, QLineEdit *>> &caselle);
QHBoxLayout *fila_pulsanti(const QList<QPushButton *> &pulsanti);

// Runs `click` with the row's record id whenever a row becomes current, by the user or from code.
void al_click(QListWidget *lista, QObject *contesto, const std::function<void(qint64)> &click);

// Navy background with white captions, as the register windows have.
void sfondo_blu(QWidget *finestra);

// Closes a window whether it sits in the main window's area or stands on its own.
void chiudi_finestra(QWidget *finestra);
// Selects the row carrying `id` and runs the list's click handling; false when no row has it.
bool seleziona_id(QListWidget *lista, qint64 id);
