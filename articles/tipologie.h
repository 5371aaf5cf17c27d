#pragma once
// The article categories: list, show, insert, modify and delete (refused while articles use one).
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace catalogo {
struct Tipologia;
} // namespace catalogo

class tipologie : public QWidget
{
    Q_OBJECT
public:
    explicit tipologie(QWidget *parent = nullptr);

    void carica_lista();
    void carica_listino();
    void reset();
    void aggiorna();
    // The category the boxes hold, read once.
    catalogo::Tipologia tipologia() const;
    // The writes answer whether the rows were written; a refusal has been shown.
    bool inserisci();
    bool modifica();
    bool elimina();

    QListWidget *List1 = nullptr;
    QPushButton *Command6 = nullptr; // "Aggiorna"
    QLineEdit *Text1 = nullptr;      // name
    QLineEdit *Text2 = nullptr;      // description
    QLineEdit *Text3 = nullptr;      // priority
    QComboBox *Combo1 = nullptr;     // "Visualizza a Listino": SI 1, NO 2
    QPushButton *Command1 = nullptr; // "Reset"
    QPushButton *Command2 = nullptr; // "Salva"
    QPushButton *Command3 = nullptr; // "Inserisci"
    QPushButton *Command5 = nullptr; // "Elimina"

    qint64 id_tipologia_corrente() const { return id_tipologia; }

private:
    qint64 id_tipologia = 0;
    int scelta_listino = 0;
};
