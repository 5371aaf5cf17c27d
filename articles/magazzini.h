#pragma once
// The deposits: list, show, insert, modify and delete (refused while a document names one).
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace catalogo {
struct Deposito;
} // namespace catalogo

class magazzini : public QWidget
{
    Q_OBJECT
public:
    explicit magazzini(QWidget *parent = nullptr);

    void carica_lista_depositi();
    void carica_lista_comuni();
    void carica_priorita();
    void reset();
    void aggiorna(qint64 id);
    // The deposit the boxes hold, read once.
    catalogo::Deposito deposito() const;
    // The writes answer whether the rows were written; a refusal has been shown.
    bool inserisci();
    bool modifica();
    bool elimina();

    QListWidget *List1 = nullptr;
    QPushButton *Command6 = nullptr; // "Aggiorna"
    QLineEdit *Text1 = nullptr;      // name
    QLineEdit *Text2 = nullptr;      // address
    QComboBox *Combo1 = nullptr;     // town, as text
    QComboBox *Combo2 = nullptr;     // priority
    QPushButton *Command1 = nullptr; // "Reset"
    QPushButton *Command2 = nullptr; // "Modifica "
    QPushButton *Command3 = nullptr; // "Inserisci"
    QPushButton *Command5 = nullptr; // "Elimina"

    qint64 id_magazzino_corrente() const { return id_magazzino; }

private:
    qint64 id_magazzino = 0;
};
