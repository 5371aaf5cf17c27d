#pragma once
// The progress of a long rebuild: a dialog that appears once the work has gone on for a moment
// and keeps the program painting between the rebuild's steps. Input to the windows waits until
// the rebuild ends, so nothing can change the data half-way.
#include "warehouse/giacenze.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace warehouse {

class DialogoAvanzamento
{
public:
    // `passi_finali`: steps of the window's own after the rebuild (reading the list back).
    DialogoAvanzamento(QWidget *finestra, const QString &testo, int passi_finali = 1);
    ~DialogoAvanzamento();
    DialogoAvanzamento(const DialogoAvanzamento &) = delete;
    DialogoAvanzamento &operator=(const DialogoAvanzamento &) = delete;

    // The callback to hand the rebuild.
    Avanzamento funzione();
    void passo(int fatti, int totale);

private:
    QWidget *finestra;
    QString testo;
    int passi_finali;
    QElapsedTimer orologio;
    QPointer<QProgressDialog> dialogo;
};

} // namespace warehouse
