#pragma once
// The session's rows of a work table (db/lavoro.h) that one reading writes: the movements of an
// article or of every article, a ledger card, the stock per deposit... They stand in the
// session's own file, which only this copy writes: a rebuild is one transaction, with no pause
// and no piece, and never holds the archive.
//
// Two ways to replace them:
// - sostituisci(): the earlier rows go in the same transaction, before the new ones are written
//   (a reading of a few rows: the stock, debts and credits, a statement, the monthly figures);
// - ricostruisci(): the new rows are written and, once committed, are the ones that count. While
//   the window still shows the earlier ones (Precedenti::InVista) they stay until pulisci(), which
//   the window runs after it has its result (off the interface thread), so that a choice made
//   right after a reading of a million rows never waits for them to go; until then both stand in
//   the table, and every reading of such rows keeps to the last rebuild's with limiti(). (Clearing
//   a million rows in the rebuild's transaction would hold the table's file a second and more; a
//   few thousand go in it, with no commit of their own.) A window that shows none of them while it
//   reads (Precedenti::Nascoste: its list emptied, a print of them given way) has them go first,
//   in the rebuild's own transaction: the file never holds two readings of it side by side, and
//   its space is written again by the new rows.
//
//     RigheDiLavoro righe(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"), {s, f});
//     Esito e = righe.ricostruisci([&] { return insert_of_the_rows(); });
//     ... "select ... from mastro_ex where id_sessione = ? and finestra = ?" + righe.limiti("id_scrittura") ...
//     righe.pulisci();    // on a worker thread, after the result
//
// The row ids of a table written this way are never given twice in a session (AUTOINCREMENT):
// a range handed out once never holds another rebuild's rows, whatever went meanwhile.
#include "app/query_sql.h"
#include "db/query.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace app {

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

    // One transaction of the table's file: the earlier rows go, then `scrivi` writes the new ones.
    // On failure (or when the work was dropped) the earlier rows stay and none of the new. The
    // rows are all there is of them: their readings need no limiti().
    dati::Esito sostituisci(const std::function<dati::Esito()> &scrivi) const;

    // One transaction of the table's file: `scrivi` inserts the new rows, all with one statement
    // or one after the other, above every row there is. Once committed they are the rows
    // limiti() keeps to. The earlier ones (every earlier rebuild's still there):
    // - InVista: readings keep to them until the commit; they go in the same transaction when
    //   they are no more than one of pulisci()'s bunches, and otherwise stay until pulisci();
    // - Nascoste: limiti() keeps to no row from the call on, and they go before the new rows are
    //   written, so the new rows take their place in the file.
    // On failure (or when the work was dropped) readings keep to the rows they kept to before,
    // none of the new ones seen; but the file keeps no journal, and once some of the transaction's
    // writes have gone to it they stay: with Nascoste readings then keep to no row, and what is
    // left of the earlier rows goes with pulisci(), as the new rows written do.
    // `anche`: other work tables `scrivi` writes in the same transaction (their rows replaced
    // as a whole).
    dati::Esito ricostruisci(const std::function<dati::Esito()> &scrivi, const QStringList &anche = {},
                             Precedenti precedenti = Precedenti::InVista) const;

    // What keeps a reading to the last rebuild's rows: " and <colonna> between ? and ?" with its
    // values (`colonna` the table's row id, or the column that is it, written in the code). Before
    // the first rebuild no row counts.
    QuerySql limiti(const QString &colonna = QStringLiteral("rowid")) const;

    // The rows of earlier rebuilds (of this run of the program) go, straight by their row ids, a
    // few thousand to a transaction of the table's file, a writer of the table waiting for its
    // turn going first between two. Off the interface thread: after the window's result, as its
    // follow-up. Dropped half-way, it leaves the rest to the next.
    dati::Esito pulisci() const;

private:
    QString chiave;
    QString tabella;
    QString condizione;
    QVariantList valori;
};

} // namespace app
