#pragma once
// The two quick new-article windows of the document editors: one design, with the captions,
// messages, order of two checks and target editor of each.
#include "articles/dati_articoli.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace documenti {
class EditoreDocumento;
} // namespace documenti
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class InserimentoArticolo : public QWidget
{
    Q_OBJECT
    // The editor (window name) that receives the new article; an opener may set it.
    Q_PROPERTY(QString editore_destinazione MEMBER editore_destinazione)
public:
    struct Testi
    {
        QString titolo;
        QString editore;
        catalogo::RegoleInserimento regole;
    };

    QString editore_destinazione;
    // The editor that opened the window receives the new article (in place of editore_destinazione).
    void imposta_editore(documenti::EditoreDocumento *editore);

    void reset();
    // The article the boxes hold, read once.
    catalogo::Articolo articolo() const;
    // Stores the article and hands it to the editor; false when refused (nothing written).
    bool inserisci();
    void carica_tipologie();
    void carica_combo_unita_misura();

protected:
    InserimentoArticolo(const Testi &testi, QWidget *parent);

private:
    void ricarico();
    void passa_all_editore(qint64 id_articolo, const QString &codice);

    Testi t;
    QPointer<documenti::EditoreDocumento> editore;
    qint64 id_tipologia_scelta = 0;
    int magazzino_scelto = -1;

    QComboBox *Combo1 = nullptr;     // category
    QLineEdit *Text7 = nullptr;      // code
    QLineEdit *Text1 = nullptr;      // brand
    QPlainTextEdit *Text6 = nullptr; // model
    QPlainTextEdit *Text2 = nullptr; // description
    QLineEdit *Text3 = nullptr;      // purchase price
    QLineEdit *Text12 = nullptr;     // markup percent
    QLineEdit *Text11 = nullptr;     // selling price
    QComboBox *Combo4 = nullptr;     // unit of measure
    QLineEdit *Text13 = nullptr;     // VAT rate
    QComboBox *Combo3 = nullptr;     // stock-managed or not
};

// "Inserimento Nuovo Articolo", from the outgoing editors.
class articolo_inserimento : public InserimentoArticolo
{
    Q_OBJECT
public:
    explicit articolo_inserimento(QWidget *parent = nullptr);
};
