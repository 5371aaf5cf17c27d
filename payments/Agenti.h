#pragma once
// The agents register: each agent's documents with the commission earned on them, what has
// been paid to the agent and what is still due, and the printed statement.
#include "payments/dati_agenti.h"
#include "reports/report.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

namespace payments {

class Agenti : public QWidget
{
    Q_OBJECT
public:
    explicit Agenti(QWidget *parent = nullptr);

    void carica_agenti();
    // The agent as the boxes hold it.
    Agente agente() const;
    void reset_agenti();
    // The engine's checks on the boxes; the first that fails shows its message.
    bool controllo_agente();
    void aggiungi_agente_corrente();
    void modifica_agente_corrente();
    void elimina_agente_corrente();
    // Loads the chosen agent into the boxes, the totals and the documents list.
    void aggiorna_agenti();
    // Fills the documents list from the agent's documents, newest first.
    void carica_fatture(qint64 agente);
    void stampa_estratto_conto();
    // Opens the document of a documents-list row in the editor of its type.
    void apri_documento(QListWidgetItem *riga);

    // The agent chosen in the list: 0 at load, -1 after a deletion.
    qint64 agente_selezionato() const { return id_agente_selezionato; }

    ControlloReport CrystalReport1;

private:
    QListWidget *List1, *List2;
    QLineEdit *Text1, *Text2, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9;
    QPlainTextEdit *Text3; // company name, may hold several lines
    qint64 id_agente_selezionato = 0;
};

} // namespace payments
