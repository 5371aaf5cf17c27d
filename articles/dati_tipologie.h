#pragma once
// The article categories (table tipologie): their check and writes. No widget here: the window
// fills a Tipologia from its boxes and shows what these return.
#include "app/lettura.h"
#include "db/query.h"

#include <QString>

namespace catalogo {

struct Tipologia
{
    QString nome;
    QString descrizione;
    Letto<double> priorita;
    int listino = 0; // shown in the price list: 1 yes, 2 no, 0 not chosen
};

// A priority: its message when it is not a number, empty otherwise.
QString controllo_tipologia(const Tipologia &t);

// Each runs the check first; a refusal carries its message and writes nothing.
dati::Esito inserisci_tipologia(const Tipologia &t);
// With no category chosen (id <= 0), or one deleted meanwhile, refused without a message.
dati::Esito modifica_tipologia(qint64 id, const Tipologia &t);

// True while some article is filed under the category.
bool tipologia_con_articoli(qint64 id);
// The refusal of a delete of such a category.
QString messaggio_tipologia_con_articoli();
// Deletes the category, refused with that message while an article is filed under it, checked
// inside the write (another copy may have filed one since the question).
dati::Esito elimina_tipologia(qint64 id);

} // namespace catalogo
