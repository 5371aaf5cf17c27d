#pragma once
// The session's rows of a per-session work table that a long rebuild writes (the movements of
// every article, every customer's ledger card): written in date order a short transaction at a
// time, so that another running copy's save never waits for more than one of them, and kept
// whole. While a rebuild writes, the rows of the last finished one stay; when it ends they go.
// A rebuild that fails, is dropped or is overtaken by a newer one leaves nothing of its own.
// No widget here; the rows of one session of one table are tracked for the whole run.
//
//     RigheDiLavoro righe(QStringLiteral("mastro_ex"), QStringLiteral("id_sessione = ? and finestra = ?"), {s, f});
//     const qint64 ricostruzione = righe.inizia();
//     Esito e = righe.scrivi(ricostruzione, giorni, [&](const Tratto &t) { return insert_of(t); });
//     ...
//     righe.pulisci(ricostruzione);    // after a drop, on a connection whose statements run again
#include "db/query.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

namespace app {

// The days of one piece of a rebuild written in date order: those after `dopo` up to and with
// `fino`. With no `dopo` the piece starts at the first day and takes the rows with no date too;
// with no `fino` it runs to the last day and beyond.
struct Tratto
{
    QVariant dopo;
    QVariant fino;
    // The piece's bounds on the date column `colonna` (a name written in the code): " and ...",
    // their values appended to `valori`.
    QString condizione(const QString &colonna, QVariantList &valori) const;
};

// The days a rebuild covers, in the order its rows are written (the SQL's own order of the date
// column), each with how many documents fall on it: the measure pieces are cut by.
struct GiorniDaScrivere
{
    QString sql; // two columns: the day, the count; ordered by the day
    QVariantList valori;
};

class RigheDiLavoro
{
public:
    // The rows of `tabella` meeting `condizione` with `valori` (names and condition written in
    // the code: "id_sessione = ?").
    RigheDiLavoro(const QString &tabella, const QString &condizione, const QVariantList &valori);

    // A new rebuild of these rows begins, and its number: any older one still writing (another
    // thread, or the other window on the same rows) stops at its next piece.
    qint64 inizia() const;

    // Writes the rows of rebuild `ricostruzione` a piece at a time, in the order of `giorni`:
    // `scrivi_tratto` inserts the rows of one piece, inside the piece's transaction, and says
    // how many it inserted and the row id of the last. A piece is sized to hold the write lock
    // a fraction of a second whatever the data, and is followed by a pause long enough for a
    // save waiting in another copy to get in. Once every piece is written, these are the rows
    // kept and the rows of earlier rebuilds go. On failure, or when a newer rebuild began,
    // what this one wrote goes (the reason is returned); when its work is dropped meanwhile,
    // that is left to pulisci().
    dati::Esito scrivi(qint64 ricostruzione, const GiorniDaScrivere &giorni,
                       const std::function<dati::Esito(const Tratto &)> &scrivi_tratto) const;

    // A rebuild that wrote its rows with one insert in a transaction of the caller's, committed:
    // the `righe` rows up to row id `ultimo` are the ones kept (none when `righe` is 0).
    void scritte(qint64 ricostruzione, qint64 ultimo, qint64 righe) const;

    // Every row but the kept ones goes, unless a newer rebuild began: what a dropped rebuild
    // left. On a connection whose statements run (not one being stopped).
    dati::Esito pulisci(qint64 ricostruzione) const;

    // Every row goes, the kept ones too, a piece at a time as pulisci() removes them; a rebuild
    // still writing them stops at its next piece. The session's end.
    dati::Esito svuota() const;

private:
    bool ancora_sua(qint64 ricostruzione) const;
    QString chiave;
    QString tabella;
    QString condizione;
    QVariantList valori;
};

// The program's end: the session's rows of every per-session work table go as svuota() removes
// them, so that another copy's save never waits for a million rows to go at once.
dati::Esito svuota_righe_di_sessione(const QString &sessione);

} // namespace app
