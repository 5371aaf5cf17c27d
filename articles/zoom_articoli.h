#pragma once
// "Articoli": the article picker. A double click hands the article to a document editor's line
// editor.
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
namespace documenti {
class EditoreDocumento;
class ModelloRighe;
} // namespace documenti

class zoom_articoli : public QWidget
{
    Q_OBJECT
    // The editor (window name) that receives the article; an opener other than the business
    // editor may set it as a property before the double click.
    Q_PROPERTY(QString editore_destinazione MEMBER editore_destinazione)
public:
    explicit zoom_articoli(QWidget *parent = nullptr);

    QString editore_destinazione = QStringLiteral("Fatture_uscita");
    // The editor that opened the picker receives the article (in place of editore_destinazione).
    void imposta_editore(documenti::EditoreDocumento *editore);

    // Fills the list from a SELECT giving id_articolo, codice_articolo, marca, modello, nome and
    // prezzo_vendita, values bound in order; empty = every article that has a category.
    void carica_articoli(const QString &query = QString(), const QVariantList &valori = {});
    void carica_tipologie();
    // Hands the article of a list row to the editor and closes.
    void passa_articolo(int riga);

    documenti::ModelloRighe *modello() const { return articoli; }

    // A selling price as the list shows it ("###.00": no digit before the comma below 1).
    static QString formato_prezzo(const QVariant &prezzo);

private:
    void cerca(const QString &condizione, const QString &ordine, const QVariantList &valori);

    QLineEdit *Text21 = nullptr; // code
    QComboBox *Combo1 = nullptr; // category
    QLineEdit *Text10 = nullptr; // brand
    QLineEdit *Text11 = nullptr; // model
    documenti::ModelloRighe *articoli = nullptr;
    QListView *List4 = nullptr;
    QPointer<documenti::EditoreDocumento> editore;
};
