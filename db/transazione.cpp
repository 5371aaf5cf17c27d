#include "db/transazione.h"

#include "db/lavoro.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <atomic>
#include <memory>
#include <mutex>
#include <sqlite3.h>

namespace {

// This copy's turns at writing each work table: one writer of a table at a time, whatever thread,
// and how many writers wait for it.
struct Turno
{
    std::timed_mutex mutex;
    std::atomic_int in_attesa{0};
};

Turno &turno_tabella(const QString &tabella)
{
    static const QHash<QString, std::shared_ptr<Turno>> turni = [] {
        QHash<QString, std::shared_ptr<Turno>> t;
        for (const QString &nome : dati::tabelle_di_lavoro())
            t.insert(nome.toLower(), std::make_shared<Turno>());
        return t;
    }();
    static Turno sconosciuta;
    const auto i = turni.constFind(tabella.toLower());
    return i == turni.cend() ? sconosciuta : **i;
}

// How long the interface thread waits for its turn at a work table (a work thread waits until its
// work is dropped): the program's wait for a busy file.
constexpr int ATTESA_TURNO_MS = 5000;

// The work tables whose turns this thread holds: a write inside them takes none of its own.
thread_local QSet<QString> turni_del_filo;

// Takes this thread's turns at the work tables `tabelle` (lower case, sorted: every thread takes
// them in one order) but those it holds already; `presi` gets those taken here. False, with the
// message, when the wait ended first (none is held then).
bool prendi_turni(const QStringList &tabelle, QStringList *presi, QString *errore)
{
    const bool di_fondo = dati::in_lavoro_di_fondo();
    for (const QString &tabella : tabelle) {
        if (turni_del_filo.contains(tabella))
            continue;
        Turno &t = turno_tabella(tabella);
        ++t.in_attesa;
        bool preso = false;
        for (int attesa = 0; !preso; attesa += 10) {
            if (dati::lavoro_annullato() || (!di_fondo && attesa >= ATTESA_TURNO_MS))
                break;
            preso = t.mutex.try_lock_for(std::chrono::milliseconds(10));
        }
        --t.in_attesa;
        if (!preso) {
            for (const QString &p : std::as_const(*presi)) {
                turno_tabella(p).mutex.unlock();
                turni_del_filo.remove(p);
            }
            presi->clear();
            // The wait ended as a busy work file's would, or because the work was dropped.
            *errore = dati::messaggio_errore(dati::lavoro_annullato() ? SQLITE_INTERRUPT : SQLITE_BUSY, QString(),
                                             dati::FileDati::Lavoro);
            return false;
        }
        turni_del_filo.insert(tabella);
        *presi << tabella;
    }
    return true;
}

void lascia_turni(QStringList *presi)
{
    for (const QString &p : std::as_const(*presi)) {
        turno_tabella(p).mutex.unlock();
        turni_del_filo.remove(p);
    }
    presi->clear();
}

QStringList tabelle_ordinate(const QStringList &tabelle)
{
    QStringList t;
    for (const QString &x : tabelle)
        t << x.toLower();
    t.sort();
    t.removeDuplicates();
    return t;
}

// Whether the write transaction open on this thread writes the session's work files.
thread_local bool lavoro_in_scrittura = false;

} // namespace

dati::FileDati dati::file_in_scrittura()
{
    return lavoro_in_scrittura ? FileDati::Lavoro : FileDati::Archivio;
}

bool dati::turno_atteso(const QString &tabella)
{
    return turno_tabella(tabella).in_attesa.load() > 0;
}

dati::Esito dati::rifai_file_di_lavoro(const QStringList &tabelle)
{
    QStringList presi;
    QString errore;
    if (!prendi_turni(tabelle_ordinate(tabelle), &presi, &errore))
        return Esito::fallito(errore);
    Esito e = Esito::fatto();
    for (const QString &t : tabelle)
        if (const Esito r = svuota_file_di_lavoro(db(), t); !r && e)
            e = r;
    lascia_turni(&presi);
    return e;
}

bool dati::rifai_file_di_lavoro_in_sospeso()
{
    const QStringList sospesi = file_di_lavoro_da_rifare();
    if (sospesi.isEmpty())
        return true;
    // Not inside a transaction of this connection: its end comes first.
    sqlite3 *conn = connessione_sqlite(db());
    if (!conn || !sqlite3_get_autocommit(conn))
        return false;
    return bool(rifai_file_di_lavoro(sospesi));
}

namespace {

// Whether a write of work rows failed because of the work files themselves: a file found damaged
// or unreadable (its statement checked them: `guasti` gets those), rows read from a file made
// again under it, or a file that could not be written (full, read-only, not opened, the disk's
// error). Then the write is worth one more try once they are made again. A damaged page or a read
// refused where the work files are sound is the archive's.
bool colpa_dei_file(const dati::Guasto &g, QStringList *guasti)
{
    switch (g.dove) {
    case dati::Guasto::Dove::FileDiLavoro:
        *guasti = g.tabelle;
        return true;
    case dati::Guasto::Dove::RighePerse:
        return true;
    case dati::Guasto::Dove::Archivio:
        return false;
    case dati::Guasto::Dove::Detta:
        break;
    }
    switch (g.codice & 0xff) {
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
        return true;
    default:
        return false;
    }
}

// One try of a write of work rows: its outcome and what failed.
dati::Esito prova(const dati::Lavoro &lavoro, const std::function<dati::Esito(Transazione &)> &scrivi,
                  dati::Guasto *guasto)
{
    Transazione t(lavoro);
    if (!t.iniziata()) {
        *guasto = t.guasto();
        return dati::Esito::fallito(t.errore());
    }
    dati::Esito e;
    try {
        e = scrivi(t);
    } catch (const dati::ErroreLettura &x) {
        e = dati::Esito::fallito(x.messaggio());
        *guasto = x.guasto();
    }
    if (guasto->codice == 0)
        *guasto = t.guasto();
    e = t.concludi(e);
    if (guasto->codice == 0)
        *guasto = t.guasto();
    return e;
}

} // namespace

dati::Esito dati::scrivi_lavoro(const Lavoro &lavoro, const std::function<Esito(Transazione &)> &scrivi)
{
    const QStringList tabelle = tabelle_ordinate(lavoro.tabelle);
    // The turns are held from the first try to the last: a file made again between the two is
    // nobody else's meanwhile.
    QStringList presi;
    QString errore;
    if (!prendi_turni(tabelle, &presi, &errore))
        return Esito::fallito(errore);
    const auto fine = qScopeGuard([&presi] { lascia_turni(&presi); });
    // A file left to make again (found damaged, or a write of it failed on a full disk) is made
    // again before it is written.
    for (const QString &t : file_di_lavoro_da_rifare())
        if (tabelle.contains(t))
            if (const Esito r = svuota_file_di_lavoro(db(), t); !r)
                return r;
    // The rows a write that fails leaves are none: its own are rolled back, and the earlier ones
    // go with the files, which are emptied and give their room back to the disk. So nothing
    // printed, totalled or listed afterwards reads the earlier reading's rows as if they were the
    // last one's.
    const auto svuota = [&tabelle](const QStringList &guasti) {
        QStringList tutte = tabelle;
        for (const QString &g : guasti)
            if (!tutte.contains(g))
                tutte << g;
        return rifai_file_di_lavoro(tutte);
    };
    for (int volta = 0;; ++volta) {
        Guasto guasto;
        Esito e;
        try {
            e = prova(lavoro, scrivi, &guasto);
        } catch (...) {
            if (!lavoro_annullato() && !lavoro.pulizia)
                svuota({});
            throw;
        }
        if (e) {
            alleggerisci_lavoro(tabelle);
            return e;
        }
        // Work no longer wanted: a newer request of the same window writes its own rows.
        if (lavoro_annullato())
            return e;
        QStringList guasti;
        const bool dei_file = colpa_dei_file(guasto, &guasti);
        // A full disk: every work file's log that no reading holds any more gives its room back
        // first (a long reading's log stays until nobody reads its file).
        if ((causa_errore(guasto.codice) & 0xff) == SQLITE_FULL)
            alleggerisci_lavoro(tabelle_di_lavoro(), true);
        // A clearing that failed leaves the rows it was to take away, and the readings' rows with
        // them: only a file found damaged is made again (its rows go, and whoever reads them is
        // told).
        if (lavoro.pulizia) {
            if (!guasti.isEmpty())
                rifai_file_di_lavoro(guasti);
            return e;
        }
        const Esito svuotati = svuota(guasti);
        // The work files are scratch: when they were what failed, the whole write is tried once
        // more in the files made again. A failure that is not theirs (the archive's damage, a
        // rule) is told as it is.
        if (!dei_file)
            return svuotati ? e : svuotati;
        if (!svuotati || volta > 0)
            return Esito::fallito(
                messaggio_errore_lavoro(guasto.codice, QString(), guasti.isEmpty() ? tabelle : guasti));
    }
}

Transazione::Transazione()
    : nome_connessione(dati::db().connectionName())
{
    inizia();
}

Transazione::Transazione(const QSqlDatabase &connessione)
    : nome_connessione(connessione.connectionName())
{
    inizia();
}

Transazione::Transazione(const dati::Lavoro &lavoro)
    : nome_connessione(dati::db().connectionName())
    , tabelle_lavoro(tabelle_ordinate(lavoro.tabelle))
{
    inizia();
}

dati::FileDati Transazione::file_scritti() const
{
    return tabelle_lavoro.isEmpty() ? dati::FileDati::Archivio : dati::FileDati::Lavoro;
}

bool Transazione::comando(const QString &sql)
{
    dati::Istruzione q = dati::prepara(sql, QSqlDatabase::database(nome_connessione, false));
    if (q.esegui())
        return true;
    // Read before anything else runs on the connection: a later statement would hide the cause.
    causa = q.guasto();
    messaggio = causa.messaggio(file_scritti());
    return false;
}

void Transazione::inizia()
{
    const QSqlDatabase connessione = QSqlDatabase::database(nome_connessione, false);
    dati::controlla_letture_aperte(connessione, QStringLiteral("BEGIN"));
    if (!tabelle_lavoro.isEmpty() && !prendi_turni(tabelle_lavoro, &turni, &messaggio))
        return;
    // The write lock is taken at once, and only on the file written: an archive write with the
    // session's work files attached would otherwise lock them too (BEGIN IMMEDIATE takes every
    // attached file), and would wait for this copy's own rebuild of work rows, which holds its
    // file. A write statement that changes nothing takes its file's lock, waiting for another copy
    // as a write does.
    QStringList prese;
    sqlite3 *conn = dati::connessione_sqlite(connessione);
    if (!tabelle_lavoro.isEmpty()) {
        for (const QString &t : std::as_const(tabelle_lavoro))
            prese << QStringLiteral("DELETE FROM %1.%2 WHERE 0").arg(dati::schema_lavoro(t), t);
    } else if (conn &&
               sqlite3_db_filename(conn, dati::schema_lavoro(dati::tabelle_di_lavoro().value(0)).toUtf8()) != nullptr) {
        QString tabella;
        try {
            dati::Istruzione nome = dati::prepara(QStringLiteral("select name from main.sqlite_master where type = "
                                                                 "'table' and name not like 'sqlite\\_%' escape '\\' "
                                                                 "limit 1"),
                                                  connessione);
            if (nome.esegui() && nome.next())
                tabella = nome.value(0).toString();
        } catch (const dati::ErroreLettura &e) {
            messaggio = e.messaggio();
            causa = e.guasto();
            return;
        }
        if (!tabella.isEmpty())
            prese << QStringLiteral("DELETE FROM main.\"%1\" WHERE 0")
                         .arg(QString(tabella).replace(QLatin1Char('"'), QStringLiteral("\"\"")));
    }
    aperta = comando(prese.isEmpty() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    for (const QString &sql : std::as_const(prese))
        if (aperta && !comando(sql)) {
            // The cause is kept (comando); SQLite may have ended the transaction itself.
            if (!sqlite3_get_autocommit(conn))
                dati::prepara(QStringLiteral("ROLLBACK"), connessione).esegui();
            aperta = false;
        }
    if (!aperta) {
        lascia_turni(&turni);
        return;
    }
    lavoro_in_scrittura = !tabelle_lavoro.isEmpty();
}

dati::Esito Transazione::esegui(const QString &sql, const QVariantList &valori)
{
    if (!aperta) {
        if (messaggio.isEmpty())
            messaggio = dati::errori::scrittura_non_riuscita();
        return dati::Esito::fallito(messaggio);
    }
    dati::Istruzione q = dati::prepara(sql, QSqlDatabase::database(nome_connessione, false));
    const bool ok = q.esegui(valori);
    return esito(q, ok);
}

dati::Esito Transazione::esegui_righe(const QString &sql, const QList<QVariantList> &colonne)
{
    if (!aperta)
        return esegui(sql);
    if (colonne.isEmpty() || colonne.first().isEmpty())
        return dati::Esito::fatto();
    dati::Istruzione q = dati::prepara(sql, QSqlDatabase::database(nome_connessione, false));
    const qsizetype righe = colonne.first().size();
    int cambiate = 0;
    qint64 id = -1;
    bool ok = q.riuscita();
    QVariantList valori;
    for (qsizetype r = 0; ok && r < righe; ++r) {
        valori.clear();
        for (const QVariantList &c : colonne)
            valori << c.value(r);
        ok = q.esegui(valori);
        cambiate += q.righe_cambiate();
        id = q.id_inserito();
    }
    if (!ok)
        return esito(q, false);
    return dati::Esito::fatto(id, cambiate);
}

dati::Esito Transazione::esito(const dati::Istruzione &q, bool ok)
{
    if (!ok) {
        // The failure as the statement met it, read before the rollback runs.
        causa = q.guasto();
        messaggio = causa.messaggio(file_scritti());
        annulla();
        return dati::Esito::fallito(messaggio);
    }
    return dati::Esito::fatto(q.id_inserito(), q.righe_cambiate());
}

dati::Esito Transazione::concludi(dati::Esito esito)
{
    if (!esito) {
        annulla();
        return esito;
    }
    if (!commit())
        return dati::Esito::fallito(messaggio);
    return esito;
}

bool Transazione::commit()
{
    if (!aperta)
        return false;
    // Work whose result is no longer wanted never commits: a newer request of the same window may
    // already have written its own rows.
    if (dati::lavoro_annullato()) {
        messaggio = dati::messaggio_errore(SQLITE_INTERRUPT, QString());
        annulla();
        return false;
    }
    if (comando(QStringLiteral("COMMIT"))) {
        aperta = false;
        lavoro_in_scrittura = false;
        lascia_turni(&turni);
        return true;
    }
    annulla();
    return false;
}

void Transazione::annulla()
{
    if (aperta) {
        // Rolled back whole, the work files too: they keep a write-ahead log (db/lavoro.h), so
        // what a long rebuild had already sent out of memory is dropped with the rest. A failed
        // COMMIT may have ended the transaction already: then there is nothing to roll back.
        const QSqlDatabase connessione = QSqlDatabase::database(nome_connessione, false);
        sqlite3 *conn = dati::connessione_sqlite(connessione);
        if (conn && !sqlite3_get_autocommit(conn))
            dati::prepara(QStringLiteral("ROLLBACK"), connessione).esegui();
        aperta = false;
        lavoro_in_scrittura = false;
    }
    lascia_turni(&turni);
    // A work file found damaged by a statement of this archive write (its schema unreadable makes
    // every statement fail) is made again now that nothing is written (a write of work rows
    // does it itself, and tries again).
    if (tabelle_lavoro.isEmpty())
        dati::rifai_file_di_lavoro_in_sospeso();
}

Transazione::~Transazione()
{
    annulla();
}
