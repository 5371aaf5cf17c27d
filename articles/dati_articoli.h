#pragma once
// The article register's writes (table articoli): the article as a value, its checks, its
// insert, change, copy and delete, and the quick insert of the document editors. No widget here:
// the windows fill an Articolo from their boxes and show what these return.
#include "app/lettura.h"
#include "db/query.h"

#include <QString>

namespace catalogo {

// An article as the panels edit it: the texts as typed, the category by its id, the prices and
// the VAT rate as read from their boxes.
struct Articolo
{
    qint64 tipologia = 0;   // 0: none chosen
    int mov_magazzino = -1; // 1 moves stock, 0 does not, -1 not chosen
    QString codice, marca, modello, descrizione, unita_misura;
    Letto<double> prezzo_acquisto; // stored as prezzo_listino
    Letto<double> prezzo_vendita;
    Letto<double> listino_1, listino_2, listino_3; // the register only
    Letto<double> aliquota;
};

// The register's checks in their order: a code no other article has (`escluso`: the article
// being changed, -1 for a new one), a category, the stock choice, the prices, brand, model, code,
// unit, VAT rate, the list prices, every price within exact money. The message of the first that
// fails; empty when the article may be stored.
QString controllo_articolo(const Articolo &a, qint64 escluso = -1);

// A new article, its texts in capitals, active; a code taken meanwhile is refused as one taken.
dati::Esito inserisci_articolo(const Articolo &a);
// Rewrites article `id` as typed; an article deleted meanwhile is refused without a message.
dati::Esito modifica_articolo(qint64 id, const Articolo &a);
// A copy of article `id`, coded "D_" and its own key, added and named in one write; the
// outcome's id is the copy's. A source deleted meanwhile is refused without a message.
dati::Esito duplica_articolo(qint64 id);
// The article is named on a line of a stored document, outgoing or incoming: the register then
// locks its identity (code, brand, model, description, unit, VAT rate) and says so. Lines still
// being edited, and lines whose document is gone, do not count.
bool articolo_movimentato(qint64 id);
// Deletes the article unless a line, stored or being edited, names it ("Impossibile eliminare!
// Articolo movimentato"). The lines copies no longer running left are cleared first.
dati::Esito elimina_articolo(qint64 id);

// The messages and the one order that differ between the two quick new-article windows.
struct RegoleInserimento
{
    QString codice_esistente;
    QString prezzo_acquisto;
    QString prezzo_vendita;
    QString aliquota;
    bool modello_prima_di_marca = false;
};

// The quick windows' checks in their order: a code no article has, a category, the stock
// choice, the two prices and their range, brand and model, the code, the VAT rate.
QString controllo_articolo_rapido(const Articolo &a, const RegoleInserimento &r);
// Stores the article as typed (no list prices), active; the outcome's id is its key.
dati::Esito inserisci_articolo_rapido(const Articolo &a, const RegoleInserimento &r);

} // namespace catalogo
