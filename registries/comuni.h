#pragma once
// The towns that addresses refer to (table comuni): look up, add and change.
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace registri {
struct Comune;
} // namespace registri

class comuni : public QWidget
{
    Q_OBJECT
public:
    explicit comuni(QWidget *parent = nullptr);

    void carica_lista_comuni();
    // The writes answer whether the row was written; a refusal has been shown.
    bool inserisci();
    bool modifica();
    void aggiorna(qint64 id_comune);
    void reset();
    // The town the boxes hold, read once.
    registri::Comune comune() const;

    qint64 comune_corrente() const { return id_comune; }

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5;
    QListWidget *List1;
    qint64 id_comune = -1;
};
