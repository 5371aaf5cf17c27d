#include "app/righe_di_lavoro.h"

#include "db/database.h"
#include "db/sessioni.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <limits>
#include <mutex>
#include <thread>

namespace app {

namespace {

// How long a piece holds the write lock, about: a save of another copy waits at most this and
// the pause after it.
constexpr qint64 TRATTO_MS = 250;
// The first piece's documents (one day's) and rows deleted: small enough to be short on a slow
// or busy machine too, the next ones sized by how long the last took (a few pieces reach full
// size, each up to four times the last).
constexpr qint64 PRIMO_TRATTO = 1;
constexpr qint64 PRIMA_CANCELLAZIONE = 200;

// The rows of one session of one table, for the whole run: which rebuild is the newest, and the
// row ids of the rows kept (the last finished rebuild's, or what was there before the first).
struct Stato
{
    qint64 ricostruzione = 0;
    qint64 primo = std::numeric_limits<qint64>::min();
    qint64 ultimo = 0;
    bool noto = false;
};

std::mutex stati_mutex;
QHash<QString, Stato> stati;

dati::Esito superata()
{
    return dati::Esito::fallito(QStringLiteral("Errore: elaborazione annullata."));
}

// The next piece's size from the last one's: as much as fits in TRATTO_MS, at most four times
// the last. A piece that took too long (the machine got busy) makes the next one as much smaller
// at once, so another copy's save never waits behind several long pieces.
qint64 nuova_misura(qint64 misura, qint64 ms)
{
    if (ms <= 0)
        return misura * 4;
    return std::clamp(misura * TRATTO_MS / ms, qint64{1}, misura * 4);
}

// After a piece that held the lock `ms`, the pause that lets a waiting save in. A save waiting
// in another copy asks again after pauses that grow with its wait, up to a tenth of a second
// (SQLite's busy timeout): the lock stays free for half of the piece's time, at least 10 ms and
// at most half as much again as that tenth, so a full-size piece's pause always holds one of
// its asks even when a busy machine wakes it late.
void pausa(qint64 ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(std::clamp<qint64>(ms / 2, 10, 150)));
}

// The lock held since the last pause: the pause comes once that adds up to TENUTO_MS, so the
// first small pieces of a job (and a small job's all) follow each other at once, and a long job
// still lets a waiting save in after each full-size piece.
constexpr qint64 TENUTO_MS = 50;

class Ritmo
{
public:
    void dopo_tratto(qint64 ms)
    {
        tenuto += ms;
        if (tenuto >= TENUTO_MS) {
            pausa(tenuto);
            tenuto = 0;
        }
    }

private:
    qint64 tenuto = 0;
};

} // namespace

QString Tratto::condizione(const QString &colonna, QVariantList &valori) const
{
    QString sql;
    if (dopo.isValid()) {
        sql += QStringLiteral(" and %1 > ?").arg(colonna);
        valori << dopo;
    }
    if (fino.isValid()) {
        sql += dopo.isValid() ? QStringLiteral(" and %1 <= ?").arg(colonna)
                              : QStringLiteral(" and (%1 is null or %1 <= ?)").arg(colonna);
        valori << fino;
    }
    return sql;
}

RigheDiLavoro::RigheDiLavoro(const QString &t, const QString &c, const QVariantList &v)
    : tabella(t)
    , condizione(c)
    , valori(v)
{
    QStringList parti{dati::db().databaseName(), tabella};
    for (const QVariant &x : valori)
        parti << x.toString();
    chiave = parti.join(QLatin1Char('\n'));
}

qint64 RigheDiLavoro::inizia() const
{
    // Before the first rebuild of the run every row there counts as kept.
    const qint64 massimo = dati::valore_singolo(QStringLiteral("select max(rowid) from %1").arg(tabella)).toLongLong();
    const std::lock_guard<std::mutex> l(stati_mutex);
    Stato &s = stati[chiave];
    if (!s.noto) {
        s.ultimo = massimo;
        s.noto = true;
    }
    return ++s.ricostruzione;
}

bool RigheDiLavoro::ancora_sua(qint64 ricostruzione) const
{
    const std::lock_guard<std::mutex> l(stati_mutex);
    return stati.value(chiave).ricostruzione == ricostruzione;
}

void RigheDiLavoro::scritte(qint64 ricostruzione, qint64 ultimo, qint64 righe) const
{
    const std::lock_guard<std::mutex> l(stati_mutex);
    Stato &s = stati[chiave];
    if (s.ricostruzione != ricostruzione)
        return;
    s.primo = righe > 0 ? ultimo - righe + 1 : 1;
    s.ultimo = righe > 0 ? ultimo : 0;
    s.noto = true;
}

dati::Esito RigheDiLavoro::scrivi(qint64 ricostruzione, const GiorniDaScrivere &giorni,
                                  const std::function<dati::Esito(const Tratto &)> &scrivi_tratto) const
{
    QVariantList date;
    QList<qint64> documenti;
    {
        QSqlQuery q = dati::esegui(giorni.sql, giorni.valori);
        if (!q.isActive())
            return dati::Esito::fallito(dati::messaggio_errore(q.lastError()));
        while (q.next()) {
            date << q.value(0);
            documenti << q.value(1).toLongLong();
        }
    }
    const auto un_tratto = [&](const Tratto &t) {
        Transazione tr;
        if (!tr.iniziata())
            return dati::Esito::fallito(tr.errore());
        if (!ancora_sua(ricostruzione))
            return superata();
        dati::Esito e = scrivi_tratto(t);
        if (e && !ancora_sua(ricostruzione))
            e = superata();
        return tr.concludi(e);
    };

    qint64 primo = 0, ultimo = 0, righe = 0;
    qint64 misura = PRIMO_TRATTO;
    Ritmo ritmo;
    qsizetype i = 0;
    QVariant dopo;
    do {
        qsizetype j = i;
        qint64 peso = 0;
        while (j < date.size() && (j == i || peso + documenti.at(j) <= misura))
            peso += documenti.at(j++);
        // The last piece has no end: a document dated meanwhile past the last day is written too.
        const Tratto t{dopo, j < date.size() ? date.at(j - 1) : QVariant()};
        QElapsedTimer tempo;
        tempo.start();
        const dati::Esito e = un_tratto(t);
        if (!e) {
            // A newer rebuild clears up for itself; a dropped one is cleared by pulisci().
            if (!dati::lavoro_annullato())
                pulisci(ricostruzione);
            return e;
        }
        if (e.righe > 0) {
            if (righe == 0)
                primo = e.id - e.righe + 1;
            ultimo = e.id;
            righe += e.righe;
        }
        dopo = t.fino;
        i = j;
        const qint64 ms = tempo.elapsed();
        misura = nuova_misura(misura, ms);
        if (i < date.size())
            ritmo.dopo_tratto(ms);
    } while (i < date.size());

    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        Stato &s = stati[chiave];
        if (s.ricostruzione != ricostruzione)
            return superata();
        s.primo = righe > 0 ? primo : 1;
        s.ultimo = righe > 0 ? ultimo : 0;
    }
    return pulisci(ricostruzione);
}

dati::Esito RigheDiLavoro::pulisci(qint64 ricostruzione) const
{
    // The rows go from the lowest row ids up, then from the kept ones' end up: the table's own
    // order, so each piece finds its rows at once.
    for (const bool sotto : {true, false}) {
        qint64 misura = PRIMA_CANCELLAZIONE;
        Ritmo ritmo;
        for (;;) {
            qint64 limite = 0;
            {
                const std::lock_guard<std::mutex> l(stati_mutex);
                const Stato &s = stati[chiave];
                if (s.ricostruzione != ricostruzione)
                    return dati::Esito::fatto();
                limite = sotto ? s.primo : s.ultimo;
            }
            QElapsedTimer tempo;
            tempo.start();
            QVariantList v{limite};
            v << valori << misura;
            Transazione tr;
            if (!tr.iniziata())
                return dati::Esito::fallito(tr.errore());
            if (!ancora_sua(ricostruzione))
                return dati::Esito::fatto();
            const dati::Esito e = tr.concludi(
                dati::scrivi(QStringLiteral("delete from %1 where rowid in (select rowid from %1 not indexed"
                                            " where rowid %2 ? and (%3) limit ?)")
                                 .arg(tabella, sotto ? QStringLiteral("<") : QStringLiteral(">"), condizione),
                             v));
            if (!e)
                return e;
            if (e.righe < misura)
                break;
            const qint64 ms = tempo.elapsed();
            misura = nuova_misura(misura, ms);
            ritmo.dopo_tratto(ms);
        }
    }
    return dati::Esito::fatto();
}

dati::Esito RigheDiLavoro::svuota() const
{
    const qint64 numero = inizia();
    scritte(numero, 0, 0);
    return pulisci(numero);
}

dati::Esito svuota_righe_di_sessione(const QString &sessione)
{
    dati::Esito esito = dati::Esito::fatto();
    // Each table on its own: one that cannot be emptied now leaves the others to go.
    for (const dati::TabellaDiSessione &t : dati::tabelle_di_sessione()) {
        const dati::Esito e =
            RigheDiLavoro(QLatin1String(t.tabella), QStringLiteral("%1 = ?").arg(QLatin1String(t.colonna)), {sessione})
                .svuota();
        if (!e && esito)
            esito = e;
    }
    return esito;
}

} // namespace app
