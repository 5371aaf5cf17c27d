#include "app/righe_di_lavoro.h"

#include "db/database.h"
#include "db/lavoro.h"

#include <QHash>
#include <QSqlQuery>
#include <atomic>
#include <mutex>

namespace app {

namespace {

// The row ids of the rows of one reading that count: those of its last rebuild, and the rebuild's
// place among all commits of work rows.
struct Righe
{
    qint64 primo = 0;
    qint64 ultimo = -1;
    qint64 ordine = 0;
};

std::mutex stati_mutex;
QHash<QString, Righe> stati;
// Taken inside each rebuild's transaction: rebuilds of one table take turns at writing it, so
// these follow their commits.
std::atomic<qint64> ordine_dei_commit{0};

// The rows in the table's file now: the highest row id, 0 when there is none.
qint64 ultimo_rowid(const QString &tabella)
{
    return dati::valore_singolo(QStringLiteral("select max(rowid) from %1").arg(tabella)).toLongLong();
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

dati::Esito RigheDiLavoro::ricostruisci(const std::function<dati::Esito()> &scrivi) const
{
    Transazione t(dati::Lavoro{{tabella}});
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // Nothing but pulisci() ever deletes these rows, and only below the last rebuild's: the new
    // rows go above every row there is.
    Righe nuove;
    nuove.ordine = ++ordine_dei_commit;
    nuove.primo = ultimo_rowid(tabella) + 1;
    dati::Esito e = scrivi();
    if (e)
        nuove.ultimo = ultimo_rowid(tabella);
    e = t.concludi(e);
    if (!e)
        return e;
    // Two rebuilds of the same rows commit one after the other: the later one's rows count.
    const std::lock_guard<std::mutex> l(stati_mutex);
    Righe &r = stati[chiave];
    if (nuove.ordine > r.ordine)
        r = nuove;
    return e;
}

QuerySql RigheDiLavoro::limiti(const QString &colonna) const
{
    Righe r;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        r = stati.value(chiave);
    }
    return {QStringLiteral(" and %1 between ? and ?").arg(colonna), {r.primo, r.ultimo}};
}

dati::Esito RigheDiLavoro::pulisci() const
{
    Transazione t(dati::Lavoro{{tabella}});
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    qint64 primo = 0;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        const auto i = stati.constFind(chiave);
        if (i == stati.cend())
            return t.concludi(dati::Esito::fatto());
        primo = i->primo;
    }
    // Every earlier rebuild's rows lie below the last one's: the table's own order finds them.
    QVariantList v{primo};
    v << valori;
    return t.concludi(
        dati::scrivi(QStringLiteral("delete from %1 where rowid < ? and (%2)").arg(tabella, condizione), v));
}

} // namespace app
