#pragma once
// The kit window: the pieces that can go into a kit article and the components linked to it,
// with their quantities. Whoever opens it sets id_articolo_master first; its load runs when it
// is first shown (or through carica()).
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace catalogo {
struct Componente;
} // namespace catalogo

class composizione : public QWidget
{
    Q_OBJECT
public:
    explicit composizione(QWidget *parent = nullptr);

    qint64 id_articolo_master = 0;   // the kit
    qint64 id_articolo_corrente = 0; // the piece last clicked
    qint64 id_relazione = -1;        // the link last clicked

    // The window's load; runs once.
    void carica();
    void mostra_articolo(qint64 id);
    void carica_tipologie();
    // Fills the piece list from `query` (a SELECT with `valori` bound); empty means every piece.
    void carica_pezzi(const QString &query = {}, const QVariantList &valori = {});
    void carica_componenti();
    // The link of piece `id_componente` to the kit, with the quantity the box holds.
    catalogo::Componente componente(qint64 id_componente) const;
    void inserisci_relazione(qint64 id_componente, qint64 quantita);
    void elimina_relazione();
    void reset();

    QLineEdit *Text2 = nullptr;      // heading: the kit
    QComboBox *Combo2 = nullptr;     // category (shown only)
    QLineEdit *Text8 = nullptr;      // code search
    QLineEdit *Text4 = nullptr;      // brand search
    QLabel *marca = nullptr;         // the kit's brand
    QLineEdit *Text10 = nullptr;     // model search
    QPushButton *Command8 = nullptr; // "Tutti i pezzi"
    QListWidget *List1 = nullptr;    // pieces
    QLineEdit *Text1 = nullptr;      // quantity
    QPushButton *Command1 = nullptr; // "inserisci"
    QListWidget *List2 = nullptr;    // components of the kit
    QPushButton *Command4 = nullptr; // "Tutti"
    QPushButton *Command2 = nullptr; // "Elimina"
    QPushButton *Esci = nullptr;

protected:
    void showEvent(QShowEvent *evento) override;

private:
    bool caricata = false;
    void cerca_pezzi(const char *colonna_ricerca, QString testo_cercato);
};
