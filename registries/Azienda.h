#pragma once
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace registri {
struct DatiAzienda;
} // namespace registri

// The company window: shows the firm's one row of `azienda` and saves the boxes back into it.
class Azienda : public QWidget
{
    Q_OBJECT
public:
    explicit Azienda(QWidget *parent = nullptr);

    // Fills both town lists: every town by name, item data id_comune.
    void carica_lista_comuni();
    // Empties the boxes; no town stays chosen.
    void reset();
    // Shows the stored row.
    void aggiorna();
    // The company the boxes hold, read once.
    registri::DatiAzienda azienda() const;
    // "Salva": writes the boxes into the row.
    void modifica();

    QLabel *Label14 = nullptr;       // the company name as loaded, large
    QPlainTextEdit *Text1 = nullptr; // ragione sociale
    QLineEdit *Text2 = nullptr;      // registered office: address
    QLineEdit *Text14 = nullptr;     // registered office: town search
    QLineEdit *Text3 = nullptr;      // registered office: chosen town (display only)
    QListWidget *List1 = nullptr;    // registered office: towns
    QLineEdit *Text18 = nullptr;     // operational seat: address
    QLineEdit *Text19 = nullptr;     // operational seat: town search
    QLineEdit *Text20 = nullptr;     // operational seat: chosen town
    QListWidget *List2 = nullptr;    // operational seat: towns
    QLineEdit *Text6 = nullptr;      // partita IVA
    QLineEdit *Text7 = nullptr;      // codice fiscale
    QLineEdit *Text8 = nullptr;      // nome
    QLineEdit *Text9 = nullptr;      // cognome
    QLineEdit *Text10 = nullptr;     // telefono ufficio
    QLineEdit *Text11 = nullptr;     // telefono cellulare
    QLineEdit *Text12 = nullptr;     // e-mail
    QLineEdit *Text13 = nullptr;     // sito
    QLineEdit *Text15 = nullptr;     // fax
    QLineEdit *Text17 = nullptr;     // data registrazione (shown, never saved from here)
    QLineEdit *Text21 = nullptr;     // tax code of the person who sends the electronic invoices
    QLineEdit *Text22 = nullptr;     // regime fiscale
    QLineEdit *Text23 = nullptr;     // backup folder
    QPushButton *Command1 = nullptr; // Reset
    QPushButton *Command2 = nullptr; // Salva

    qint64 comune_sede() const { return id_comune_sede; }
    qint64 comune_operativo() const { return id_comune_operativo; }

private:
    qint64 id_comune_sede = 0;
    qint64 id_comune_operativo = 0;

    void List1_Click(int riga);
    void List2_Click(int riga);
    void Text14_Change(const QString &testo);
    void Text19_Change(const QString &testo);
    // Shows a stored town in a column: its name in the search box (without a search by name)
    // and its own row chosen in the list, found by id. False when the town does not exist.
    bool mostra_comune(qint64 id, QLineEdit *ricerca, QLineEdit *nome, QListWidget *lista);
};
