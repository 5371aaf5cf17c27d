#pragma once
// "Articoli": the article picker. A double click hands the article to a document editor's line
// editor.
#include <QString>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

class zoom_articoli : public QWidget
{
    Q_OBJECT
    // The editor (window name) that receives the article; an opener other than the business
    // editor may set it as a property before the double click.
    Q_PROPERTY(QString editore_destinazione MEMBER editore_destinazione)
public:
    explicit zoom_articoli(QWidget *parent = nullptr);

    QString editore_destinazione = QStringLiteral("Fatture_uscita");

    // Fills the list from a SELECT giving id_articolo, codice_articolo, marca, modello, nome and
    // prezzo_vendita, values bound in order; empty = every article that has a category.
    void carica_articoli(const QString &query = QString(), const QVariantList &valori = {});
    void carica_tipologie();
    // Hands the article of a list row to the editor and closes.
    void passa_articolo(int riga);

    // A selling price as the list shows it ("###.00": no digit before the comma below 1).
    static QString formato_prezzo(const QVariant &prezzo);

private:
    void cerca(const QString &condizione, const QString &ordine, const QVariantList &valori);

    QLineEdit *Text21 = nullptr;   // code
    QComboBox *Combo1 = nullptr;   // category
    QLineEdit *Text10 = nullptr;   // brand
    QLineEdit *Text11 = nullptr;   // model
    QListWidget *List4 = nullptr;
};
