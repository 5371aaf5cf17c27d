#pragma once
// The article register: search and list the articles, show one in the edit panel, insert,
// modify, duplicate and delete. An article already on stored document lines keeps its identity.
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace catalogo {
struct Articolo;
} // namespace catalogo

class articoli : public QWidget
{
    Q_OBJECT
public:
    explicit articoli(QWidget *parent = nullptr);

    // Fills the list from `query` (a SELECT giving id_articolo, codice_articolo, marca, modello
    // and the category nome, with `valori` bound); an empty query lists every article.
    void carica_articoli(const QString &query = {}, const QVariantList &valori = {});
    void carica_tipologie();
    void carica_combo_unita_misura();
    void reset();
    void aggiorna();
    // The article the edit panel holds, read once.
    catalogo::Articolo articolo() const;
    void inserisci();
    void modifica();
    void elimina();
    void duplica_articolo(qint64 id_articolo);
    void blocca_articolo();
    void sblocca_articolo();

    // ---- search row ----
    QComboBox *Combo2 = nullptr;     // category filter
    QLineEdit *Text8 = nullptr;      // code search
    QLineEdit *Text4 = nullptr;      // brand search
    QLineEdit *Text10 = nullptr;     // model search
    QLineEdit *Text5 = nullptr;      // full-text search (on the model)
    QPushButton *Command8 = nullptr; // "Tutti gli Articoli"
    QLineEdit *Text9 = nullptr;      // hidden: id search run after a modification
    QListWidget *List1 = nullptr;
    QLineEdit *Text14 = nullptr; // count line

    // ---- edit panel ----
    QComboBox *Combo1 = nullptr;     // category
    QPushButton *Command6 = nullptr; // "Aggiorna" (reloads the categories)
    QLineEdit *Text7 = nullptr;      // code
    QLineEdit *Text1 = nullptr;      // brand
    QPlainTextEdit *Text6 = nullptr; // model
    QPlainTextEdit *Text2 = nullptr; // description
    QLineEdit *Text3 = nullptr;      // purchase price
    QLineEdit *Text11 = nullptr;     // selling price
    QLineEdit *Text12 = nullptr;     // markup of list price 1
    QLineEdit *Text16 = nullptr;     // markup of list price 2
    QLineEdit *Text18 = nullptr;     // markup of list price 3
    QLineEdit *Text15 = nullptr;     // list price 1
    QLineEdit *Text17 = nullptr;     // list price 2
    QLineEdit *Text19 = nullptr;     // list price 3
    QComboBox *Combo4 = nullptr;     // unit of measure
    QLineEdit *Text13 = nullptr;     // VAT rate
    QComboBox *Combo3 = nullptr;     // moves stock or not
    QLabel *Label8 = nullptr;        // lock message

    QPushButton *Command7 = nullptr;  // "Nuovo"
    QPushButton *Command2 = nullptr;  // "Modifica Articolo"
    QPushButton *Command3 = nullptr;  // "Inserisci"
    QPushButton *Command1 = nullptr;  // "Duplica"
    QPushButton *Command10 = nullptr; // "Elimina"
    QPushButton *Command5 = nullptr;  // "Listino con Prezzi"

    qint64 id_articolo_corrente() const { return id_articolo; }
    qint64 tipologia_scelta() const { return id_tipologia; }
    int magazzino_scelto() const { return scelta_magazzino; }

private:
    qint64 id_articolo = -1;
    qint64 id_tipologia = 0;
    int scelta_magazzino = -1;

    void costruisci();
    void collega();
    // The markup calculator of one list price (1, 2 or 3).
    void calcola_listino(QLineEdit *ricarico, QLineEdit *listino, int numero);
    void cerca(const QString &condizione, const QVariantList &valori);
    void cerca_per_id(const QString &testo);
};
