#pragma once
// What the pickers and lists need of a document editor (business, professional or incoming):
// the public members through which other windows hand it work. Each editor implements it on
// its own controls and state.
#include <QString>
#include <QVariantList>
#include <QWidget>

class QLineEdit;
class QListWidget;

class EditoreDocumento : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The current document key; empty = no document.
    QString id_fattura_corrente;
    // tipologie_documenti.tipo of the current document, 0 = none.
    int tipologia_fattura = 0;
    // The party of the document, -1 = none.
    qint64 id_cliente_corrente = -1;
    // The article in the line editor, -1 = none.
    qint64 id_articolo_corrente = -1;
    // The record number (id_numero) of the stored document that aggiorna_fattura loads.
    qint64 id_numero_passato = 0;

    // Loads the stored document id_numero_passato into the editor.
    virtual void aggiorna_fattura() = 0;
    // Rebuilds the line list from the edit buffer and recomputes the totals.
    virtual void carica_elementi() = 0;
    // Fills the article list from a SELECT giving id_articolo, codice_articolo, marca, modello,
    // nome (category); empty = every article.
    virtual void carica_articoli(const QString &query = QString(), const QVariantList &valori = {}) = 0;
    // Fills the line editor from article `id_articolo` (quantity 1, unit, price, VAT rate...).
    virtual void riempi_celle_elemento(qint64 id_articolo) = 0;
    // Fills the party list from a SELECT over clienti joined with comuni; empty = customers.
    virtual void carica_clienti(const QString &query = QString(), const QVariantList &valori = {}) = 0;
    // Chooses a party exactly as a click in the party list does (panel, further discount...).
    virtual void scegli_cliente(qint64 id_cliente) = 0;
    // proponi_prezzi of the current type (0 when no type is chosen).
    virtual int proponi_prezzi_corrente() const = 0;

    // The boxes other windows write into (may be nullptr where an editor has none).
    virtual QLineEdit *casella_quantita() const = 0;     // Text5
    virtual QLineEdit *casella_codice_articolo() const = 0; // Text21
    virtual QListWidget *lista_articoli() const = 0;     // List4
    virtual QLineEdit *casella_riferimento() const = 0;  // Text17
    virtual QLineEdit *casella_note() const = 0;         // Text33
};
