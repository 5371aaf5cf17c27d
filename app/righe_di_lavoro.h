#pragma once
// The session's rows of a work table (db/lavoro.h) that one reading writes: the movements of an
// article or of every article, a ledger card... They stand in the session's own file, which only
// this copy writes: a rebuild is one transaction (dati::scrivi_lavoro), with no pause and no piece,
// and never holds the archive.
//
// ricostruisci() writes the new rows and, once committed, they are the ones that count. While the
// window still shows the earlier ones (Precedenti::InVista) they stay until pulisci(), which the
// window runs after it has its result (off the interface thread), so that a choice made right after
// a reading of a million rows never waits for them to go; until then both stand in the table, and
// every reading of such rows keeps to the last rebuild's with limiti(). (Clearing a million rows
// in the rebuild's transaction would hold the table's file a second and more; a few thousand go in
// it, with no commit of their own.) A window that shows none of them while it reads
// (Precedenti::Nascoste: its list emptied, a print of them given way) has them go first, in the
// rebuild's own transaction: the file never holds two readings of it side by side, and its space
// is written again by the new rows.
//
//     RigheDiLavoro righe(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"), {s, f});
//     Esito e = righe.ricostruisci([&](Transazione &t) { return t.esegui(insert_of_the_rows, valori); });
//     ... "select ... from mastro_ex where id_sessione = ? and finestra = ?" + righe.limiti("id_scrittura") ...
//     righe.pulisci();    // on a worker thread, after the result
//
// The row ids of a table written this way are never given twice while its file stands
// (AUTOINCREMENT): a range handed out once never holds another rebuild's rows, whatever went
// meanwhile. A file made again (it failed: dati::svuota_file_di_lavoro) takes every row with it:
// the ranges handed out before stand for no row any more, and its ids go on above theirs.
#include "app/query_sql.h"
#include "db/query.h"

class Transazione;

#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>

namespace app {

// What stands of a reading's rows: the one answer for whatever shows, totals or prints them.
struct StatoRighe
{
    // Empty while the rows of the last rebuild stand (or none was made yet); otherwise why they are
    // gone, in Italian, with what to do: the last rebuild failed (its rows and the earlier ones are
    // gone), or the table's file was emptied since (dati::svuota_file_di_lavoro).
    QString perche;
    // They went with their own rebuild's failure, which whoever asked for it was told of.
    bool fallita = false;
    // Which loss it is: the rebuild's outcome (each has its number) and the file's version now.
    qint64 esito = 0;
    qint64 versione = 0;
    bool stanno() const { return perche.isEmpty(); }
};

// Whether the window still shows a reading's earlier rows while the new ones are written.
enum class Precedenti {
    InVista,  // shown until the new rows are committed; they go afterwards (pulisci)
    Nascoste, // shown no more: they go first, in the rebuild's transaction
};

class RigheDiLavoro
{
public:
    // The rows of the work table `tabella` meeting `condizione` with `valori` (names and condition
    // written in the code: "id_sessione = ?").
    RigheDiLavoro(const QString &tabella, const QString &condizione, const QVariantList &valori);

    // One transaction of the table's file: `scrivi` inserts the new rows, all with one statement
    // or one after the other, above every row there is. Once committed they are the rows
    // limiti() keeps to. The earlier ones (every earlier rebuild's still there):
    // - InVista: readings keep to them until the commit; they go in the same transaction when
    //   they are no more than one of pulisci()'s bunches, and otherwise stay until pulisci();
    // - Nascoste: limiti() keeps to no row from the call on, and they go before the new rows are
    //   written, so the new rows take their place in the file.
    // On failure the transaction is rolled back whole and the reading has no rows from then on,
    // nor the earlier ones (da_rileggere() says so); when the work was dropped for a newer
    // request, readings keep to the rows they kept to before, none of the new ones seen. `scrivi`
    // may run twice (dati::scrivi_lavoro). `anche`: other readings' rows `scrivi` replaces as a
    // whole in the same transaction: their state follows this rebuild's outcome.
    // `ordine`, when given, gets the place of this rebuild's commit among all commits of work rows
    // (0 when it did not commit).
    dati::Esito ricostruisci(const std::function<dati::Esito(Transazione &)> &scrivi,
                             const QList<RigheDiLavoro> &anche = {}, Precedenti precedenti = Precedenti::InVista,
                             qint64 *ordine = nullptr) const;

    // What stands of the rows: the one answer for a list, a total or a print that would read them.
    StatoRighe stato() const;
    // Before a print of them: the last rebuild's rows counted in the file. Fewer than it wrote (a
    // page of the file lost in a way that reads as the end of the rows, not as damage) and the
    // file is emptied and made again, as a damaged one is: the rows are gone and stato() says so.
    // A reading nobody would see whole is never printed as the whole. On the interface thread.
    void conta() const;
    // stato().perche.
    QString da_rileggere() const { return stato().perche; }
    // The place among all commits of work rows of the rebuild whose rows count (0: none).
    qint64 ordine() const;
    // The work table the rows stand in.
    const QString &tabella_di_lavoro() const { return tabella; }

    // What keeps a reading to the last rebuild's rows: " and <colonna> between ? and ?" with its
    // values (`colonna` the table's row id, or the column that is it, written in the code). Before
    // the first rebuild no row counts.
    QuerySql limiti(const QString &colonna = QStringLiteral("rowid")) const;

    // The rows of earlier rebuilds (of this run of the program) go, straight by their row ids, a
    // few thousand to a transaction of the table's file, a writer of the table waiting for its
    // turn going first between two. Off the interface thread: after the window's result, as its
    // follow-up. Dropped half-way, it leaves the rest to the next.
    dati::Esito pulisci() const;
    // pulisci() as a reading's follow-up (app::CalcoloDiFondo): true when the reading's own rows,
    // which stood, went meanwhile (the clearing met their file damaged and made it again): the
    // reading is to be made again.
    bool pulisci_dopo_la_lettura() const;

private:
    QString chiave;
    QString tabella;
    QString condizione;
    QVariantList valori;
};

} // namespace app
