#include "app/righe_di_lavoro.h"

#include "db/lavoro.h"
#include "db/transazione.h"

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
    qint64 righe = 0; // as many as the rebuild wrote
    bool vuoto() const { return ultimo < primo; }
};

// The rows of one reading: those that count (its last rebuild's) with the rebuild's place among all
// commits of work rows, and those of its earlier rebuilds, still to go, in the version of its
// table's file they were written in; and what its last rebuild left: none yet, rows committed in
// the version `versione_letta`, or a failure.
struct Righe
{
    enum Ultima { Nessuna, Letta, Fallita };
    Intervallo attuali;
    qint64 ordine = 0;
    QList<Intervallo> da_togliere;
    qint64 versione = 0;
    Ultima ultima = Nessuna;
    qint64 versione_letta = 0;
    // Counts the outcomes: each rebuild's is a loss of its own when its rows go.
    qint64 esiti = 0;
    void letta(qint64 v)
    {
        ultima = Letta;
        versione_letta = v;
        ++esiti;
    }
    void fallita()
    {
        ultima = Fallita;
        ++esiti;
    }
};

std::mutex stati_mutex;
QHash<QString, Righe> stati;
// The earlier rows pulisci() deletes in one transaction: a few milliseconds' work.
constexpr qint64 RIGHE_PER_VOLTA = 5000;

// Taken inside each rebuild's transaction: rebuilds of one table take turns at writing it, so
// these follow their commits.
std::atomic<qint64> ordine_dei_commit{0};

// The rows of the reading `chiave` of `tabella` (stati_mutex held): none, when the table's file
// was emptied since they were written (they went with it); what its last rebuild left is kept.
Righe &righe_di(const QString &chiave, const QString &tabella)
{
    Righe &r = stati[chiave];
    if (const qint64 n = dati::versione_lavoro(tabella); r.versione != n) {
        r.attuali = Intervallo{};
        r.ordine = 0;
        r.da_togliere.clear();
        r.versione = n;
    }
    return r;
}

// The rows in the table's file now: the highest row id, 0 when there is none.
qint64 ultimo_rowid(const QString &tabella)
{
    return dati::valore_singolo(QStringLiteral("select max(rowid) from %1").arg(tabella)).toLongLong();
}

// The rows of `tabella` above row id `sopra`: those a rebuild wrote, one after the other (its ids
// may start past sopra + 1, the ids of rows that went being never given again).
Intervallo righe_sopra(const QString &tabella, qint64 sopra)
{
    dati::Istruzione q = dati::esegui(
        QStringLiteral("select min(rowid), max(rowid), count(*) from %1 where rowid > ?").arg(tabella), {sopra});
    Intervallo i;
    if (q.next() && !q.value(0).isNull()) {
        i.primo = q.value(0).toLongLong();
        i.ultimo = q.value(1).toLongLong();
        i.righe = q.value(2).toLongLong();
    }
    return i;
}

// The rows of `tabella` with ids from `primo` to `ultimo`, in the transaction `t`.
dati::Esito togli(Transazione &t, const QString &tabella, qint64 primo, qint64 ultimo)
{
    return t.esegui(QStringLiteral("delete from %1 where rowid between ? and ?").arg(tabella), {primo, ultimo});
}

// The rows of `tabella` in the ranges `via`, in the transaction `t`. When they are all the table
// holds (the rows of one window, in a file of its own) the table is emptied whole, a page at a
// time rather than a row at a time.
dati::Esito togli_tutte(Transazione &t, const QString &tabella, QList<Intervallo> via)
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
        return t.esegui(QStringLiteral("delete from %1").arg(tabella));
    dati::Esito e = dati::Esito::fatto();
    for (const Intervallo &i : std::as_const(via))
        if (e)
            e = togli(t, tabella, i.primo, i.ultimo);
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

dati::Esito RigheDiLavoro::ricostruisci(const std::function<dati::Esito(Transazione &)> &scrivi,
                                        const QList<RigheDiLavoro> &anche, Precedenti precedenti,
                                        qint64 *ordine_commit) const
{
    if (ordine_commit)
        *ordine_commit = 0;
    QStringList tabelle{tabella};
    for (const RigheDiLavoro &a : anche)
        tabelle << a.tabella;
    const bool prima = precedenti == Precedenti::Nascoste;
    // What one try does, for after its outcome: its place among the commits, the file's
    // remakes it was written in, the earlier rows it took away, those it hid from readings while
    // they went, and the rows it wrote.
    qint64 ordine = 0;
    qint64 versione = 0;
    QList<Intervallo> via_ora;
    Intervallo nascoste;
    Intervallo nuove;
    QList<qint64> versioni_anche;
    const dati::Esito e = dati::scrivi_lavoro(dati::Lavoro{tabelle}, [&](Transazione &t) {
        // Only this copy writes the table, one writer at a time: the new rows go above every row
        // there is, one after the other.
        ordine = ++ordine_dei_commit;
        versioni_anche.clear();
        for (const RigheDiLavoro &a : anche)
            versioni_anche << dati::versione_lavoro(a.tabella);
        nascoste = Intervallo{};
        nuove = Intervallo{};
        // The earlier rows that go in this very transaction: all of them when the window shows
        // none, otherwise those few enough for one of pulisci()'s bunches (a choice of one article,
        // of one customer): no commit of their own, nothing left to clear.
        {
            const std::lock_guard<std::mutex> l(stati_mutex);
            Righe &r = righe_di(chiave, tabella);
            versione = r.versione;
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
        dati::Esito e = prima ? togli_tutte(t, tabella, via_ora) : dati::Esito::fatto();
        if (!e)
            return e;
        // The new rows go above every row there is; the few earlier ones that stay in sight until
        // the commit go only once all the new ones are written.
        const qint64 sotto = ultimo_rowid(tabella);
        e = scrivi(t);
        for (const Intervallo &i : std::as_const(via_ora))
            if (!prima && e)
                e = togli(t, tabella, i.primo, i.ultimo);
        if (e)
            nuove = righe_sopra(tabella, sotto);
        return e;
    });
    const bool annullata = dati::lavoro_annullato();
    const std::lock_guard<std::mutex> l(stati_mutex);
    // The other readings' rows replaced as a whole: the last commit's count, or none.
    for (qsizetype i = 0; i < anche.size() && !(annullata && !e); ++i) {
        Righe &a = righe_di(anche.at(i).chiave, anche.at(i).tabella);
        if (!e)
            a.fallita();
        else if (ordine > a.ordine) {
            // Their rows are no range of ids any more: `scrivi` replaced them whole.
            a.attuali = Intervallo{};
            a.ordine = ordine;
            a.letta(versioni_anche.value(i));
        }
    }
    Righe &r = righe_di(chiave, tabella);
    if (!e && annullata) {
        // Dropped for a newer request, which writes the rows: rolled back whole, the file is as
        // it was, the hidden rows too, unless a later rebuild came meanwhile.
        if (r.versione == versione && !nascoste.vuoto() && r.attuali.vuoto() && r.ordine < ordine &&
            r.da_togliere.removeIf([&nascoste](const Intervallo &x) { return x.primo == nascoste.primo; }) > 0)
            r.attuali = nascoste;
        return e;
    }
    if (!e) {
        // Failed: the reading has no rows, the earlier ones neither (they went with the file, or
        // go with the next clearing), and whatever would read them is told.
        if (!r.attuali.vuoto())
            r.da_togliere << r.attuali;
        r.attuali = Intervallo{};
        r.fallita();
        return e;
    }
    if (ordine_commit)
        *ordine_commit = ordine;
    // The file was emptied since: the rows of this rebuild went with it, as every other.
    if (r.versione != versione) {
        if (ordine > r.ordine)
            r.letta(versione);
        return e;
    }
    // Two rebuilds of the same rows commit one after the other: the later one's rows count, the
    // other's are to go.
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
        r.letta(versione);
    } else if (!nuove.vuoto()) {
        r.da_togliere << nuove;
    }
    return e;
}

StatoRighe RigheDiLavoro::stato() const
{
    const std::lock_guard<std::mutex> l(stati_mutex);
    const Righe &r = righe_di(chiave, tabella);
    StatoRighe s;
    s.esito = r.esiti;
    s.versione = r.versione;
    if (r.ultima == Righe::Fallita) {
        s.perche = dati::errori::lettura_di_lavoro_fallita();
        s.fallita = true;
    } else if (r.ultima == Righe::Letta && r.versione_letta != r.versione)
        s.perche = dati::errori::righe_di_lavoro_rifatte({tabella.toLower()});
    return s;
}

void RigheDiLavoro::conta() const
{
    Intervallo r;
    qint64 versione = 0;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        const Righe &x = righe_di(chiave, tabella);
        r = x.attuali;
        versione = x.versione;
    }
    if (r.vuoto())
        return;
    bool intere = false;
    try {
        dati::Istruzione q = dati::esegui(
            QStringLiteral("select count(*) from %1 where rowid between ? and ?").arg(tabella), {r.primo, r.ultimo});
        intere = q.next() && q.value(0).toLongLong() == r.righe;
    } catch (const dati::ErroreLettura &) {
        // What failed is the file's: it is made again below, unless that happened already.
    }
    if (!intere && dati::versione_lavoro(tabella) == versione) {
        qWarning("File di lavoro %s: delle %lld righe della lettura non ci sono tutte", qPrintable(tabella), r.righe);
        dati::svuota_file_di_lavoro(dati::db(), tabella);
    }
}

qint64 RigheDiLavoro::ordine() const
{
    const std::lock_guard<std::mutex> l(stati_mutex);
    return righe_di(chiave, tabella).ordine;
}

QuerySql RigheDiLavoro::limiti(const QString &colonna) const
{
    Intervallo r;
    {
        const std::lock_guard<std::mutex> l(stati_mutex);
        r = righe_di(chiave, tabella).attuali;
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
        qint64 versione = 0;
        {
            const std::lock_guard<std::mutex> l(stati_mutex);
            Righe &r = righe_di(chiave, tabella);
            if (r.da_togliere.isEmpty())
                return dati::Esito::fatto();
            via = r.da_togliere.first();
            versione = r.versione;
        }
        const qint64 fino = std::min(via.ultimo, via.primo + RIGHE_PER_VOLTA - 1);
        const dati::Esito e = dati::scrivi_lavoro(dati::Lavoro{{tabella}, true}, [&](Transazione &t) {
            // The file emptied before this try: those rows are gone already.
            if (dati::versione_lavoro(tabella) != versione)
                return dati::Esito::fatto();
            return togli(t, tabella, via.primo, fino);
        });
        if (!e)
            return e;
        {
            const std::lock_guard<std::mutex> l(stati_mutex);
            QList<Intervallo> &lista = righe_di(chiave, tabella).da_togliere;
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

bool RigheDiLavoro::pulisci_dopo_la_lettura() const
{
    const bool stavano = stato().stanno();
    pulisci();
    return stavano && !stato().stanno();
}

} // namespace app
