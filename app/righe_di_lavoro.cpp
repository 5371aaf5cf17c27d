#include "app/righe_di_lavoro.h"

#include "db/database.h"
#include "db/lavoro.h"

#include <QHash>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace app {

namespace {

// A range of row ids: the rows one rebuild wrote, one after the other.
struct Intervallo
{
    qint64 primo = 0;
    qint64 ultimo = -1;
    bool vuoto() const { return ultimo < primo; }
};

// The rows of one reading: those that count (its last rebuild's) with the rebuild's place among all
// commits of work rows, and those of its earlier rebuilds, still to go.
struct Righe
{
    Intervallo attuali;
    qint64 ordine = 0;
    QList<Intervallo> da_togliere;
};

std::mutex stati_mutex;
QHash<QString, Righe> stati;
// The earlier rows pulisci() deletes in one transaction: a few milliseconds' work.
constexpr qint64 RIGHE_PER_VOLTA = 5000;

// Taken inside each rebuild's transaction: rebuilds of one table take turns at writing it, so
// these follow their commits.
std::atomic<qint64> ordine_dei_commit{0};

// The rows in the table's file now: the highest row id, 0 when there is none.
qint64 ultimo_rowid(const QString &tabella)
{
    return dati::valore_singolo(QStringLiteral("select max(rowid) from %1").arg(tabella)).toLongLong();
}

// The rows of `tabella` above row id `sopra`: those a rebuild wrote, one after the other (its ids
// may start past sopra + 1, the ids of rows that went being never given again).
Intervallo righe_sopra(const QString &tabella, qint64 sopra)
{
    dati::Lettura q =
        dati::esegui(QStringLiteral("select min(rowid), max(rowid) from %1 where rowid > ?").arg(tabella), {sopra});
    Intervallo i;
    if (q.next() && !q.value(0).isNull()) {
        i.primo = q.value(0).toLongLong();
        i.ultimo = q.value(1).toLongLong();
    }
    return i;
}

// The rows of `tabella` with ids from `primo` to `ultimo`, in the transaction under way.
dati::Esito togli(const QString &tabella, qint64 primo, qint64 ultimo)
{
    return dati::scrivi(QStringLiteral("delete from %1 where rowid between ? and ?").arg(tabella), {primo, ultimo});
}

// The rows of `tabella` in the ranges `via`, in the transaction under way. When they are all the
// table holds (the rows of one window, in a file of its own) the table is emptied whole, a page at
// a time rather than a row at a time.
dati::Esito togli_tutte(const QString &tabella, QList<Intervallo> via)
{
    if (via.isEmpty())
        return dati::Esito::fatto();
    std::sort(via.begin(), via.end(), [](const Intervallo &a, const Intervallo &b) { return a.primo < b.primo; });
    // Any row outside the ranges: before the first, after the last, or between two.
    QStringList fuori{QStringLiteral("rowid < ?"), QStringLiteral("rowid > ?")};
    QVariantList valori{via.first().primo, via.last().ultimo};
    for (qsizetype i = 1; i < via.size(); ++i) {
        fuori << QStringLiteral("rowid between ? and ?");
        valori << via.at(i - 1).ultimo + 1 << via.at(i).primo - 1;
    }
    QStringList esiste;
    for (const QString &f : std::as_const(fuori))
        esiste << QStringLiteral("exists (select 1 from %1 where %2)").arg(tabella, f);
    if (!dati::valore_singolo(QStringLiteral("select ") + esiste.join(QStringLiteral(" or ")), valori).toBool())
        return dati::scrivi(QStringLiteral("delete from %1").arg(tabella));
    dati::Esito e = dati::Esito::fatto();
    for (const Intervallo &i : std::as_const(via))
        if (e)
            e = togli(tabella, i.primo, i.ultimo);
    return e;
}

// How many rows the ranges span.
qint64 quante(const QList<Intervallo> &intervalli)
{
    qint64 n = 0;
    for (const Intervallo &i : intervalli)
        n += i.ultimo - i.primo + 1;
    return n;
}

} // namespace

RigheDiLavoro::RigheDiLavoro(const QString &t, const QString &c, const QVariantList &v)
    : tabella(t)
    , condizione(c)
    , valori(v)
{
    QStringList parti{dati::db().databaseName(), dati::sessione_di_lavoro(), tabella, condizione};
    for (const QVariant &x : valori)
        parti << x.toString();
    chiave = parti.join(QLatin1Char('\n'));
}

dati::Esito RigheDiLavoro::sostituisci(const std::function<dati::Esito()> &scrivi) const
{
    Transazione t(dati::Lavoro{{tabella}});
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    dati::Esito e = dati::scrivi(QStringLiteral("delete from %1 where %2").arg(tabella, condizione), valori);
    if (e)
        e = scrivi();
    return t.concludi(e);
}

dati::Esito RigheDiLavoro::ricostruisci(const std::function<dati::Esito()> &scrivi, const QStringList &anche,
                                        Precedenti precedenti) const
{
    Transazione t(dati::Lavoro{QStringList{tabella} + anche});
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // Only this copy writes the table, one writer at a time: the new rows go above every row
    // there is, one after the other.
    const qint64 ordine = ++ordine_dei_commit;
    const bool prima = precedenti == Precedenti::Nascoste;
    // The earlier rows that go in this very transaction: all of them when the window shows none,
    // otherwise those few enough for one of pulisci()'s bunches (a choice of one article, of one
    // customer): no commit of their own, nothing left to clear.
    QList<Intervallo> via_ora;
    // The rows readings kept to, hidden from them while the earlier rows go first.
    Intervallo nascoste;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        Righe &r = stati[chiave];
        if (prima && !r.attuali.vuoto()) {
            nascoste = r.attuali;
            r.da_togliere << r.attuali;
            r.attuali = Intervallo{};
        }
        via_ora = r.da_togliere;
        if (!r.attuali.vuoto())
            via_ora << r.attuali;
        if (!prima && quante(via_ora) > RIGHE_PER_VOLTA)
            via_ora.clear();
    }
    dati::Esito e = prima ? togli_tutte(tabella, via_ora) : dati::Esito::fatto();
    // The new rows go above every row there is; the few earlier ones that stay in sight until the
    // commit go only once all the new ones are written. The file keeps no journal: a rebuild that
    // fails or is dropped after some of its rows reached the file keeps them
    // (Transazione::rimasto), outside the range readers keep to, and never takes away the rows
    // that count.
    Intervallo nuove;
    if (e) {
        const qint64 sotto = ultimo_rowid(tabella);
        e = scrivi();
        for (const Intervallo &i : std::as_const(via_ora))
            if (!prima && e)
                e = togli(tabella, i.primo, i.ultimo);
        nuove = righe_sopra(tabella, sotto);
    }
    const bool scritte = bool(e);
    e = t.concludi(e);
    if (!e && !t.rimasto()) {
        // Rolled back whole: the file is as it was, the hidden rows too.
        if (!nascoste.vuoto()) {
            const std::lock_guard<std::mutex> l(stati_mutex);
            Righe &r = stati[chiave];
            if (r.attuali.vuoto() && r.ordine < ordine &&
                r.da_togliere.removeIf([&nascoste](const Intervallo &x) { return x.primo == nascoste.primo; }) > 0)
                r.attuali = nascoste;
        }
        return e;
    }
    if (!e && !scritte) {
        // Half a rebuild kept in the file: its rows are to go, like an earlier rebuild's, and so
        // is what is left of the earlier rows it began to take away.
        if (!nuove.vuoto()) {
            const std::lock_guard<std::mutex> l(stati_mutex);
            stati[chiave].da_togliere << nuove;
        }
        return e;
    }
    // A whole rebuild that was dropped only at its commit, kept in the file with the earlier
    // rows it took away, counts as done; its outcome still says it was not wanted.
    // Two rebuilds of the same rows commit one after the other: the later one's rows count, the
    // other's are to go.
    const std::lock_guard<std::mutex> l(stati_mutex);
    Righe &r = stati[chiave];
    for (const Intervallo &i : std::as_const(via_ora)) {
        r.da_togliere.removeIf([&i](const Intervallo &x) { return x.primo == i.primo; });
        if (r.attuali.primo == i.primo)
            r.attuali = Intervallo{};
    }
    if (ordine > r.ordine) {
        if (!r.attuali.vuoto())
            r.da_togliere << r.attuali;
        r.attuali = nuove;
        r.ordine = ordine;
    } else if (!nuove.vuoto()) {
        r.da_togliere << nuove;
    }
    return e;
}

QuerySql RigheDiLavoro::limiti(const QString &colonna) const
{
    Intervallo r;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        r = stati.value(chiave).attuali;
    }
    return {QStringLiteral(" and %1 between ? and ?").arg(colonna), {r.primo, r.ultimo}};
}

dati::Esito RigheDiLavoro::pulisci() const
{
    // The earlier rebuilds' rows, each a range of row ids holding nothing else, go a bunch at a
    // time straight by their ids. Nobody reads them, so nobody waits for them: between two bunches
    // a writer of the same table waiting for its turn (a choice made right after a long reading)
    // goes first.
    for (;;) {
        Intervallo via;
        {
            const std::lock_guard<std::mutex> l(stati_mutex);
            const auto i = stati.find(chiave);
            if (i == stati.end() || i->da_togliere.isEmpty())
                return dati::Esito::fatto();
            via = i->da_togliere.first();
        }
        const qint64 fino = std::min(via.ultimo, via.primo + RIGHE_PER_VOLTA - 1);
        dati::Esito e;
        {
            Transazione t(dati::Lavoro{{tabella}});
            if (!t.iniziata())
                return dati::Esito::fallito(t.errore());
            e = t.concludi(togli(tabella, via.primo, fino));
        }
        if (!e)
            return e;
        {
            const std::lock_guard<std::mutex> l(stati_mutex);
            QList<Intervallo> &lista = stati[chiave].da_togliere;
            if (!lista.isEmpty() && lista.first().primo == via.primo) {
                if (fino >= via.ultimo)
                    lista.removeFirst();
                else
                    lista.first().primo = fino + 1;
            }
        }
        for (int attesa = 0; dati::turno_atteso(tabella) && attesa < 1000 && !dati::lavoro_annullato(); ++attesa)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace app
