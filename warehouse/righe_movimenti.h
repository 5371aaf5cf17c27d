#pragma once
// Movements of articles: the session's rows of the work tables `mastro_articoli` (one article, its
// movements window) and `mastro_articoli_periodo` (every article over a period, the period
// movements window), rebuilt from the stored lines of both directions; the list lines both windows
// show and the query of their print. No widget here.
#include "app/righe_di_lavoro.h"
#include "db/istruzione.h"
#include "warehouse/righe_magazzino.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace warehouse {

// The filter value meaning every deposit or every category: no real id is negative.
inline constexpr qint64 TUTTI = -1;

struct RichiestaMovimenti
{
    // One article: its lines on every type with magazzino = 1, quantities times the type's
    // segno, each row labelled with the type's name and the stock-managed test left out.
    // Otherwise every stock-managed article, quantities as stored, each row labelled
    // "brand - model", filtered by deposit and category.
    std::optional<qint64> id_articolo;
    QString dal; // first day, ISO text; empty: no lower bound
    QString al;  // last day, ISO text; empty: no upper bound
    qint64 id_magazzino = TUTTI;
    qint64 id_tipologia = TUTTI;
};

// A period box's bound: the ISO day when the text is a date, empty (no bound, no message)
// otherwise.
QString data_periodo(const QString &testo);

// The windows that write movements, each keeping its own rows: the movements of one article, and
// those of every article over a period.
inline constexpr const char *FINESTRA_ARTICOLO = "Movimenti_articoli";
inline constexpr const char *FINESTRA_TOTALI = "movimenti_totali_articoli";

// The work table of the window `finestra`'s movements: mastro_articoli for one article,
// mastro_articoli_periodo (the same columns) for the period. Each stands in a file of its own, and
// a rebuild holds its table's file until it commits: with one table for both, an article chosen
// while the period window reads every year would wait for that whole reading.
QString tabella_movimenti(const QString &finestra);

// Replaces the session's movement rows of the window `finestra` with the movements asked for, in
// date order (so the rows read back in insertion order interleave incoming and outgoing movements
// by date), in one transaction of the session's work file. The window shows none of its earlier
// rows while it reads (its list emptied, a print of them given way): they go first, in the same
// transaction, and from the call on limiti_movimenti() keeps to no row, until these are all
// there; on failure, or when the work is dropped, the earlier rows are back in sight when nothing
// of the transaction reached the file, and none of these rows is ever seen. What a rebuild cut
// short left goes with pulisci_movimenti(). Each text column holds its value cut to its width,
// without trailing blanks; numbers are written in the Italian plain form; the date is ISO text.
// Any thread.
Esito ricostruisci_mastro_articoli(const QString &sessione, const QString &finestra,
                                   const RichiestaMovimenti &richiesta);
// The rows of the window's earlier rebuilds go (after its result, off the interface thread): true
// when the last rebuild's own rows went meanwhile, and the movements are to be read again.
bool pulisci_movimenti(const QString &sessione, const QString &finestra);
// The session's movement rows of the window `finestra`: what stands of them
// (app::RigheDiLavoro::stato) is the one answer for its list, its totals and its print.
app::RigheDiLavoro righe_movimenti(const QString &sessione, const QString &finestra);
// What keeps a reading of the window's table to its last rebuild: " and rowid between ? and ?"
// with its values.
app::QuerySql limiti_movimenti(const QString &sessione, const QString &finestra);

// The selection of an article in its movements window: its movements in the period replace the
// window's rows (as ricostruisci_mastro_articoli) and its stock per deposit (every document,
// whatever the period) the session's `magazzino` rows (as ricostruisci_magazzino), in one
// transaction. Any thread.
Esito ricostruisci_articolo(const QString &sessione, qint64 id_articolo, const QString &dal, const QString &al);

// Of the article's movements the session's movements window last rebuilt (ricostruisci_articolo):
// the net quantity (incoming minus outgoing, each times the type's segno) and the unit prices of
// the last incoming and of the last outgoing line by date (Null when there is none). Read from
// the rebuilt rows, so the movements are gone through once. Any thread.
struct TotaliArticolo
{
    double netto = 0;
    QVariant ultimo_prezzo_acquisto;
    QVariant ultimo_prezzo_vendita;
};
TotaliArticolo totali_articolo(const QString &sessione);

// The two lines over the movements: the headings (the second one names the label column:
// "Tipo Documento" or "Articolo") and a rule of 148 dashes.
QStringList intestazione_movimenti(const QString &titolo_nome);
// A movement line from a row of a movements table.
QString riga_movimento(const dati::Riga &riga);

// righe_movimenti(sessione, finestra).da_rileggere(): for the movements list.
QString movimenti_da_rileggere(const QString &sessione, const QString &finestra);

// The print of the window's movements, in date order.
QueryStampa query_stampa_movimenti(const QString &sessione, const QString &finestra);

} // namespace warehouse
