#include "db/aggiornamento.h"

#include "db/lavoro.h"
#include "db/transazione.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace dati {

namespace {

// A word of SQL text and where it stands in the text.
struct Parola
{
    QString testo;
    qsizetype inizio = 0;
    qsizetype fine = 0;
};

bool carattere_di_nome(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// The end of a quoted run that starts at `i` with `chiusura` after the opening character; a
// doubled closing character stands for itself.
qsizetype fine_citazione(const QString &sql, qsizetype i, QChar chiusura)
{
    const qsizetype n = sql.size();
    for (++i; i < n; ++i) {
        if (sql.at(i) != chiusura)
            continue;
        if (i + 1 < n && sql.at(i + 1) == chiusura && chiusura != QLatin1Char(']')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return n;
}

QList<Parola> scomponi(const QString &sql)
{
    QList<Parola> parole;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype f = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = f < 0 ? n : f + 2;
            continue;
        }
        Parola p;
        p.inizio = i;
        if (c == QLatin1Char('\'')) {
            // A quoted text means exactly what it says.
            p.fine = fine_citazione(sql, i, c);
            p.testo = sql.mid(i, p.fine - i);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            // A quoted name is the name.
            p.fine = fine_citazione(sql, i, c == QLatin1Char('[') ? QLatin1Char(']') : c);
            p.testo = sql.mid(i + 1, p.fine - i - 2).toLower();
        } else if (carattere_di_nome(c)) {
            qsizetype f = i;
            while (f < n && carattere_di_nome(sql.at(f)))
                ++f;
            p.fine = f;
            p.testo = sql.mid(i, f - i).toLower();
        } else {
            p.fine = i + 1;
            p.testo = c;
        }
        i = p.fine;
        parole << p;
    }
    return parole;
}

// A table's definition in pieces: its columns (name, words, text as written), its table
// constraints and what follows the column list (WITHOUT ROWID).
struct Colonna
{
    QString nome;
    QStringList parole;
    QString testo;
};

struct FormaTabella
{
    QList<Colonna> colonne;
    QList<QStringList> vincoli;
    QStringList coda;
    bool letta = false;
};

QStringList testi(const QList<Parola> &parole, qsizetype da, qsizetype a)
{
    QStringList t;
    for (qsizetype i = da; i < a; ++i)
        t << parole.at(i).testo;
    return t;
}

FormaTabella forma_tabella(const QString &sql)
{
    static const QSet<QString> inizio_vincolo{QStringLiteral("constraint"), QStringLiteral("primary"),
                                              QStringLiteral("unique"), QStringLiteral("check"),
                                              QStringLiteral("foreign")};
    FormaTabella forma;
    const QList<Parola> parole = scomponi(sql);
    qsizetype i = 0;
    while (i < parole.size() && parole.at(i).testo != QLatin1String("("))
        ++i;
    int livello = 0;
    qsizetype inizio_voce = i + 1;
    for (; i < parole.size(); ++i) {
        const QString &t = parole.at(i).testo;
        if (t == QLatin1String("(")) {
            ++livello;
            continue;
        }
        const bool chiude = t == QLatin1String(")") && --livello == 0;
        if (!chiude && !(t == QLatin1String(",") && livello == 1))
            continue;
        if (i > inizio_voce) {
            const Parola &prima = parole.at(inizio_voce);
            if (inizio_vincolo.contains(prima.testo)) {
                forma.vincoli << testi(parole, inizio_voce, i);
            } else {
                forma.colonne << Colonna{prima.testo, testi(parole, inizio_voce, i),
                                         sql.mid(prima.inizio, parole.at(i - 1).fine - prima.inizio)};
            }
        }
        inizio_voce = i + 1;
        if (chiude) {
            forma.coda = testi(parole, i + 1, parole.size());
            forma.letta = true;
            break;
        }
    }
    return forma;
}

// An object of a schema as sqlite_master records it.
struct Oggetto
{
    QString tipo; // table, view, trigger, index
    QString nome;
    QString sql;
};

// The objects of a schema in the order they were made, by name in lower case.
struct Schema
{
    QList<Oggetto> oggetti;
    QHash<QString, qsizetype> per_nome;
    int versione = 0;

    void aggiungi(const Oggetto &o)
    {
        per_nome.insert(o.nome.toLower(), oggetti.size());
        oggetti << o;
    }
    const Oggetto *cerca(const QString &nome) const
    {
        const auto i = per_nome.constFind(nome.toLower());
        return i == per_nome.cend() ? nullptr : &oggetti.at(*i);
    }
};

// The objects a schema makes itself; SQLite's own (sqlite_sequence, automatic indexes) are left
// out.
const char *const SQL_OGGETTI = "select type, name, sql from sqlite_master"
                                " where sql is not null and name not like 'sqlite\\_%' escape '\\'"
                                " order by rowid";

// The schema `schema` makes, from a scratch database in memory.
std::optional<Schema> schema_di_prova(const QString &schema, QString *errore)
{
    sqlite3 *conn = nullptr;
    if (sqlite3_open_v2(":memory:", &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        *errore = QString::fromUtf8(sqlite3_errmsg(conn));
        sqlite3_close(conn);
        return std::nullopt;
    }
    Schema s;
    char *msg = nullptr;
    bool ok = sqlite3_exec(conn, schema.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok)
        *errore = QString::fromUtf8(msg ? msg : sqlite3_errmsg(conn));
    sqlite3_free(msg);
    sqlite3_stmt *q = nullptr;
    if (ok && sqlite3_prepare_v2(conn, SQL_OGGETTI, -1, &q, nullptr) == SQLITE_OK) {
        while (sqlite3_step(q) == SQLITE_ROW) {
            const auto colonna = [q](int i) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, i)));
            };
            s.aggiungi({colonna(0), colonna(1), colonna(2)});
        }
    }
    sqlite3_finalize(q);
    if (ok && sqlite3_prepare_v2(conn, "PRAGMA user_version", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW)
        s.versione = sqlite3_column_int(q, 0);
    sqlite3_finalize(q);
    sqlite3_close(conn);
    if (!ok)
        return std::nullopt;
    return s;
}

// The open archive's objects (read whole before any of them changes).
Schema schema_archivio()
{
    Schema s;
    dati::Istruzione q = esegui(QString::fromLatin1(SQL_OGGETTI));
    while (q.next())
        s.aggiungi({testo(q.value(0)), testo(q.value(1)), testo(q.value(2))});
    return s;
}

QString nome_sql(const QString &nome)
{
    return QLatin1Char('"') + QString(nome).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The columns of `nuova` to add to `vecchia` when the change is only added columns; nullopt when
// the table's form changed otherwise.
std::optional<QList<Colonna>> colonne_aggiunte(const FormaTabella &vecchia, const FormaTabella &nuova)
{
    if (!vecchia.letta || !nuova.letta || vecchia.vincoli != nuova.vincoli || vecchia.coda != nuova.coda)
        return std::nullopt;
    QHash<QString, QStringList> nuove;
    for (const Colonna &c : nuova.colonne)
        nuove.insert(c.nome, c.parole);
    QSet<QString> presenti;
    for (const Colonna &c : vecchia.colonne) {
        const auto n = nuove.constFind(c.nome);
        if (n == nuove.cend() || *n != c.parole)
            return std::nullopt;
        presenti.insert(c.nome);
    }
    QList<Colonna> aggiunte;
    for (const Colonna &c : nuova.colonne)
        if (!presenti.contains(c.nome))
            aggiunte << c;
    return aggiunte;
}

QString fallimento(const QString &motivo)
{
    return errori::archivio_non_aggiornato(motivo);
}

// The statements that bring the archive `vecchio` up to `nuovo`, run through `t`. Drops come
// first (what they take with them is read again), then the tables, then what stands on them.
Esito porta_allo_schema(Transazione &t, const Schema &nuovo)
{
    const Schema vecchio = schema_archivio();
    QStringList togli;
    QList<QPair<QString, QList<Colonna>>> colonne;
    for (const QString &tipo :
         {QStringLiteral("trigger"), QStringLiteral("view"), QStringLiteral("index"), QStringLiteral("table")}) {
        for (const Oggetto &o : vecchio.oggetti) {
            if (o.tipo != tipo)
                continue;
            const Oggetto *n = nuovo.cerca(o.nome);
            if (tipo != QLatin1String("table")) {
                if (!n || n->tipo != o.tipo || parole_sql(n->sql) != parole_sql(o.sql))
                    togli << QStringLiteral("drop %1 if exists %2").arg(tipo, nome_sql(o.nome));
                continue;
            }
            // The work rows an earlier version kept in the archive are scratch: they go with
            // their tables, which are now each session's own (db/lavoro.h).
            if (!n && tabella_di_lavoro(o.nome)) {
                togli << QStringLiteral("drop table %1").arg(nome_sql(o.nome));
                continue;
            }
            if (!n)
                continue; // a table the schema no longer has keeps its rows
            if (n->tipo == o.tipo) {
                if (const auto aggiunte = colonne_aggiunte(forma_tabella(o.sql), forma_tabella(n->sql))) {
                    if (!aggiunte->isEmpty())
                        colonne.append({o.nome, *aggiunte});
                    continue;
                }
            }
            return Esito::fallito(errori::tabella_non_aggiornabile(o.nome));
        }
    }
    for (const QString &sql : std::as_const(togli))
        if (Esito e = t.esegui(sql); !e)
            return e;
    for (const auto &[tabella, aggiunte] : std::as_const(colonne))
        for (const Colonna &c : aggiunte)
            if (Esito e = t.esegui(QStringLiteral("alter table %1 add column %2").arg(nome_sql(tabella), c.testo)); !e)
                return e;
    // What the drops left, tables first: views and triggers stand on them.
    const Schema rimasto = schema_archivio();
    for (const bool tabelle : {true, false})
        for (const Oggetto &o : nuovo.oggetti)
            if ((o.tipo == QLatin1String("table")) == tabelle && !rimasto.cerca(o.nome))
                if (Esito e = t.esegui(o.sql); !e)
                    return e;
    return Esito::fatto();
}

// What an archive below a version lacks in its rows to be read as the program of that version
// reads it, set once the archive has the schema's form, oldest version first.
struct Passo
{
    int versione;
    const char *sql;
};
const Passo PASSI[] = {
    // A professional's document keeps the fund's and the withholding's kinds it states, as it
    // keeps its rates; one saved before they were kept gets the company's kinds of the upgrade,
    // so that a later change of the company's does not change its electronic invoice. Its rates
    // stay unset: the document's reading finds them from its stored amounts, as before.
    {5, "update fatture_uscita set"
        " fp_tipo_cassa = coalesce(fp_tipo_cassa,"
        " (select fp_tipo_cassa from azienda order by id_azienda limit 1)),"
        " fp_tipo_ritenuta = coalesce(fp_tipo_ritenuta,"
        " (select fp_tipo_ritenuta from azienda order by id_azienda limit 1))"
        " where (fp_tipo_cassa is null or fp_tipo_ritenuta is null)"
        " and tipologia_fattura in (select tipo from tipologie_documenti where uscita = 2)"},
};

// The steps of the versions after `da` up to `a`, through `t`.
Esito esegui_passi(Transazione &t, int da, int a)
{
    for (const Passo &p : PASSI)
        if (p.versione > da && p.versione <= a)
            if (Esito e = t.esegui(QString::fromUtf8(p.sql)); !e)
                return e;
    return Esito::fatto();
}

} // namespace

QStringList parole_sql(const QString &sql)
{
    QStringList t;
    for (const Parola &p : scomponi(sql))
        t << p.testo;
    return t;
}

QString schema_del_programma()
{
    QFile f(QStringLiteral(":/db/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

int versione_schema(const QString &schema)
{
    static const QRegularExpression pragma(QStringLiteral("^\\s*PRAGMA\\s+user_version\\s*=\\s*(\\d+)\\s*;"),
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = pragma.match(schema);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

int versione_archivio()
{
    return valore_singolo(QStringLiteral("PRAGMA user_version")).toInt();
}

bool archivio_da_compattare()
{
    const qint64 pagine = valore_singolo(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 libere = valore_singolo(QStringLiteral("PRAGMA freelist_count")).toLongLong();
    const qint64 dimensione = valore_singolo(QStringLiteral("PRAGMA page_size")).toLongLong();
    return libere * 4 > pagine && libere * dimensione >= 1024 * 1024;
}

Esito compatta_archivio()
{
    controlla_letture_aperte(db(), QStringLiteral("VACUUM"));
    if (const Istruzione q = esegui(QStringLiteral("VACUUM")); !q.riuscita())
        return Esito::fallito(q.errore());
    // A file in write-ahead-log mode wrote the whole archive to its log: it goes back now.
    Istruzione q = esegui(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    q.next();
    return Esito::fatto();
}

Esito aggiorna_archivio(const QString &schema)
{
    const int versione = versione_schema(schema);
    if (versione_archivio() >= versione)
        return Esito::fatto();
    QString errore;
    const std::optional<Schema> nuovo = schema_di_prova(schema, &errore);
    if (!nuovo)
        return Esito::fallito(fallimento(errori::schema_non_valido(errore)));
    Transazione t;
    if (!t.iniziata())
        return Esito::fallito(fallimento(t.errore()));
    Esito e;
    try {
        // Another copy may have brought the archive up while this one waited to write.
        const int da = versione_archivio();
        if (da >= versione)
            return t.concludi(Esito::fatto());
        e = porta_allo_schema(t, *nuovo);
        if (e)
            e = esegui_passi(t, da, nuovo->versione);
    } catch (const ErroreLettura &errore) {
        // The archive's schema could not be read: nothing changed (the transaction goes back).
        e = Esito::fallito(errore.messaggio());
    }
    if (e)
        e = t.esegui(QStringLiteral("PRAGMA user_version = %1").arg(nuovo->versione));
    e = t.concludi(e);
    if (!e)
        return Esito::fallito(fallimento(e.errore));
    return e;
}

} // namespace dati
