#pragma once
// Sales and purchases by article category, and the analysis and register prints of the same
// selection: the queries behind the "Statistiche Tipologie" and "Statistiche Ordinato" windows.
#include "app/currency.h"
#include "statistics/filtri.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace statistics {

// The two directions: outgoing documents (sales) and incoming documents (purchases).
enum class Lato { Vendite, Acquisti };

// A window's selection. Every query keeps only the documents whose type has the class
// `mov_cassa` (1 invoices, 2 orders, ...); -1 means every party, every article.
struct Filtro
{
    int mov_cassa = 1;
    qint64 id_cliente = -1;
    Intervallo periodo;
    qint64 id_articolo = -1; // only the print of one article reads it
};

// How a category's amount is made from its lines' net amounts.
enum class Calcolo {
    // Signed by the document type; sales also less the document's further-discount percent
    // (none stored counts as 0 %; taken to ten-thousandths of a percent, as the document's totals
    // take it). One row per category.
    Firmato,
    // The plain sum of the lines' net amounts, categories of one name in one row (orders).
    Semplice,
};

struct RigaTipologia
{
    qint64 id_tipologia = 0;
    QString nome;
    QVariant quantita; // the sum of the lines' quantities; Null when none has one
    // Exact: the lines' stored amounts less the further discount's share, with every decimal the
    // share has (more than a ten-thousandth's); only what is shown is rounded, to the cent.
    Decimale importo;
};

// The categories of one direction, the largest first (sales: by the amount before the further
// discount). Returns nothing when the query cannot run.
QList<RigaTipologia> per_tipologia(Lato lato, const Filtro &filtro, Calcolo calcolo = Calcolo::Firmato);

// The list row: category (30), quantity (10) and the amount, upper-cased:
// "VITI                            3             € 1.234,50".
QString riga_tipologia(const RigaTipologia &riga);
Decimale totale(const QList<RigaTipologia> &righe);

// ---- the prints ----

enum class Analisi {
    VenditePerCliente,    // analisi_vendite_per_cliente.rpt: customer, then category
    AcquistiPerFornitore, // analisi_acquisti_per_fornitore.rpt: supplier, then category
    VenditePerTipologia,  // analisi_vendite_per_tipologia.rpt: category, then customer
    AcquistiPerTipologia, // analisi_acquisti_per_tipologia.rpt: category, then supplier
};
QString file_analisi(Analisi analisi);

// The lines of the selection with their party, category, document and amount, ordered for the
// layout's groups; a sale's further discount (shown and taken off) as the document's totals take it. `id_tipologia`
// other than -1 keeps one category (a list row's print).
Query query_analisi(Analisi analisi, const Filtro &filtro, qint64 id_tipologia = -1);
// One row per document header of the direction: outgoing by number, incoming by date.
Query query_registro(Lato lato, const Filtro &filtro);
// The sales lines of the chosen article (every article with -1), whatever the party.
Query query_singolo_prodotto(const Filtro &filtro);

// The title of an analysis print from the two boxes as typed: " <parola> Totale", then
// " Dal  '<dal>'" and " al <al>" for the boxes that hold dates and, with both, the days between
// them (" Giorni Esaminati : 89"), on a line of its own when `a_capo`. `al_tra_apici` writes
// " al '<al>'" (the print of one sales category).
QString titolo_analisi(const QString &parola, const QString &dal, const QString &al, bool a_capo,
                       bool al_tra_apici = false);

} // namespace statistics
