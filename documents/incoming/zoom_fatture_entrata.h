#pragma once
// "Fatture Entrata": the list of the stored incoming documents, narrowed by type, by number or by
// the start of the party's name (each filter replaces the list), opening a document in the
// incoming editor with a double click. It only reads.
#include "db/istruzione.h"
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;

namespace documenti {

class ModelloDocumenti;

class zoom_fatture_entrata : public QWidget
{
    Q_OBJECT
public:
    explicit zoom_fatture_entrata(QWidget *parent = nullptr);

    // The list from a whole SELECT over v_fatture_entrata (id_numero, riferimento_acquisto,
    // descrizione_tipologia, ragione_sociale_dest, data, numero, totale_fattura), values bound
    // in order.
    void carica_fatture(const QString &query, const QVariantList &valori = {});
    void carica_tipologie_fattura();

    // The filters, as their controls run them.
    void Combo7_click(int indice);
    void Text20_change();
    void Text22_change();
    void Command1_click(); // "Aggiorna"
    // Opens the document of a list row in the incoming editor.
    void apri_documento(int riga);

    ModelloDocumenti *modello() const { return fatture; }

    // A list row: purchase reference, type, party, date, number, "€", total; upper-cased.
    static QString riga_documento(const dati::Riga &r);
    // The list's SELECT and the order it opens in.
    static QString select_lista();
    static QString ordine_apertura();

private:
    ModelloDocumenti *fatture = nullptr;
    QListView *List1 = nullptr;
    QComboBox *Combo7 = nullptr; // type filter
    QLineEdit *Text20 = nullptr; // number filter
    QLineEdit *Text22 = nullptr; // party-name filter
};

} // namespace documenti

using documenti::zoom_fatture_entrata;
