/*
 * Runs SQL directly on the SQLite handle behind a Qt connection and hands its rows out. prepara
 * compiles a statement into an Istruzione whose Stato holds the statement, its phase, the last
 * failure and the counts of the last run. esegui binds values and takes the first step at once,
 * and next() then gives rows one by one, throwing ErroreLettura when a step fails; every failure
 * is classified once, through trova_guasto, where it happens. Riga reads the current row live from
 * the statement, or from a Copia taken by copia() that outlives later steps. A shared map of live
 * statements by connection lets chiudi_connessione name readings still open and defer the handle's
 * close until they go.
 */
#include "db/istruzione.h"

#include "db/lavoro.h"
#include "db/query.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTime>
#include <QUuid>
#include <mutex>
#include <sqlite3.h>
#include <vector>

namespace dati {

// ---- ErroreLettura ----

ErroreLettura::ErroreLettura(const QSqlError &errore)
    : ErroreLettura(
          trova_guasto(errore.nativeErrorCode().toInt(),
                       errore.databaseText().trimmed().isEmpty() ? errore.driverText() : errore.databaseText(),
                       connessione_sqlite(db()), QByteArray(), rifacimenti_di_lavoro()))
{}

// The user's text is the failure's message, said of the archive (the default FileDati), followed
// by the words of a reading that stopped; the whole Guasto is kept for callers that need its code
// or tables.
ErroreLettura::ErroreLettura(const Guasto &g)
    : std::runtime_error("lettura dell'archivio interrotta")
    , testo(g.messaggio() + errori::lettura_interrotta())
    , causa(g)
{}

// ---- Riga ----

// The statement's column names, read from it the first time a name is asked for.
struct Riga::Nomi
{
    // The statement of the row the names came from; the names are read from it only once, in
    // nomi().
    sqlite3_stmt *q = nullptr;
    int n = 0;
    // Mutable so that the const nomi() can fill the list the first time it is asked.
    mutable QStringList lista;
    mutable bool letti = false;

    const QStringList &nomi() const
    {
        if (!letti) {
            lista.reserve(n);
            for (int c = 0; c < n; ++c)
                lista << QString::fromUtf8(sqlite3_column_name(q, c));
            letti = true;
        }
        return lista;
    }
};

// A row's values kept: numbers as they are, texts and blobs in one buffer.
struct Riga::Copia
{
    struct Valore
    {
        Riga::Tipo tipo = Riga::Nullo;
        qint64 intero = 0;
        double reale = 0;
        qsizetype inizio = 0;
        qsizetype lunghezza = 0;
    };
    std::vector<Valore> valori;
    QByteArray byte;
};

// A default Riga has no names and so zero columns, which makes every reader below return its empty
// value.
int Riga::colonne() const
{
    return nomi ? nomi->n : 0;
}

QString Riga::nome(int c) const
{
    if (c < 0 || c >= colonne())
        return QString();
    return nomi->nomi().at(c);
}

// A case-insensitive match is tried first; failing that, "fatture.numero" is retried as "numero".
// Text after the last dot holds no dot, so there is at most one retry. Gives -1 when nothing
// matches or the row has no names.
int Riga::indice(QStringView nome) const
{
    if (!nomi)
        return -1;
    const QStringList &lista = nomi->nomi();
    for (int c = 0; c < lista.size(); ++c)
        if (QStringView(lista.at(c)).compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    // "tabella.colonna": the statement names its columns without the table.
    if (const qsizetype punto = nome.lastIndexOf(QLatin1Char('.')); punto >= 0)
        return indice(nome.mid(punto + 1));
    return -1;
}

// A live row asks the statement for each value's storage class; a copied row answers from what it
// stored; a row that is neither reads as Nullo.
Riga::Tipo Riga::tipo(int c) const
{
    if (c < 0 || c >= colonne())
        return Nullo;
    if (q) {
        switch (sqlite3_column_type(q, c)) {
        case SQLITE_INTEGER:
            return Intero;
        case SQLITE_FLOAT:
            return Reale;
        case SQLITE_TEXT:
            return Testo;
        case SQLITE_BLOB:
            return Byte;
        default:
            return Nullo;
        }
    }
    return copiati ? copiati->valori[size_t(c)].tipo : Nullo;
}

bool Riga::isNull(const QString &nome) const
{
    return isNull(indice(nome));
}

// A live row uses SQLite's own conversion; a copy converts by itself: a Reale is truncated toward
// zero (-2.7 gives -2), and a Testo is parsed whole, giving 0 when it is not an integer.
qint64 Riga::intero(int c) const
{
    if (c < 0 || c >= colonne())
        return 0;
    if (q)
        return sqlite3_column_int64(q, c);
    if (!copiati)
        return 0;
    const Copia::Valore &v = copiati->valori[size_t(c)];
    switch (v.tipo) {
    case Intero:
        return v.intero;
    case Reale:
        return qint64(v.reale);
    case Testo:
        return QByteArrayView(copiati->byte.constData() + v.inizio, v.lunghezza).toLongLong();
    default:
        return 0;
    }
}

// Same order as intero(): live statement first, otherwise the copy, where a Testo that does not
// parse as a number gives 0.
double Riga::reale(int c) const
{
    if (c < 0 || c >= colonne())
        return 0;
    if (q)
        return sqlite3_column_double(q, c);
    if (!copiati)
        return 0;
    const Copia::Valore &v = copiati->valori[size_t(c)];
    switch (v.tipo) {
    case Intero:
        return double(v.intero);
    case Reale:
        return v.reale;
    case Testo:
        return QByteArrayView(copiati->byte.constData() + v.inizio, v.lunghezza).toDouble();
    default:
        return 0;
    }
}

// A live view points into SQLite's buffer and holds only until the statement steps, resets or is
// finalized; a copied view holds as long as the Copia does.
QByteArrayView Riga::utf8(int c) const
{
    const Tipo t = tipo(c);
    if (t != Testo && t != Byte)
        return {};
    if (q)
        return t == Testo
                   ? QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(q, c)),
                                    sqlite3_column_bytes(q, c))
                   : QByteArrayView(static_cast<const char *>(sqlite3_column_blob(q, c)), sqlite3_column_bytes(q, c));
    // copiati cannot be null here: with neither a statement nor a copy, tipo() gave Nullo and the
    // function already returned.
    const Copia::Valore &v = copiati->valori[size_t(c)];
    return QByteArrayView(copiati->byte.constData() + v.inizio, v.lunghezza);
}

// A Nullo gives a null QString, not an empty one; a Byte value is decoded as UTF-8 like a text.
QString Riga::testo(int c) const
{
    switch (tipo(c)) {
    case Nullo:
        return QString();
    case Intero:
        return QString::number(intero(c));
    case Reale:
        // As Qt writes a double, so that testo() and value().toString() agree.
        return QVariant(reale(c)).toString();
    default:
        return QString::fromUtf8(utf8(c));
    }
}

// An index out of range, or a row that is not valid, gives an invalid QVariant, which is distinct
// from the null-text QVariant given for an SQL NULL.
QVariant Riga::value(int c) const
{
    if (c < 0 || c >= colonne() || !valida())
        return QVariant();
    switch (tipo(c)) {
    case Intero:
        return QVariant(qlonglong(intero(c)));
    case Reale:
        return QVariant(reale(c));
    case Testo:
        return QVariant(QString::fromUtf8(utf8(c)));
    case Byte:
        return QVariant(utf8(c).toByteArray());
    default:
        // Null as Qt's SQLite driver gave it: a null text, valid.
        return QVariant(QMetaType::fromType<QString>());
    }
}

QVariant Riga::value(const QString &nome) const
{
    const int c = indice(nome);
    if (c < 0) {
        // A row that is not there (nothing found) reads as empty in every column; a column that a
        // row's statement lacks is a mistake of the code that asks for it.
        if (valida())
            qWarning("Riga::value: colonna sconosciuta '%s'", qPrintable(nome));
        return QVariant();
    }
    return value(c);
}

// An invalid row gives an empty Riga, and a row that is already a copy is returned as is, sharing
// its Copia. Otherwise every value is read now into one buffer owned by the new row.
Riga Riga::copia() const
{
    Riga r;
    if (!valida())
        return r;
    if (copiati)
        return *this;
    // The names are read now, while the statement is still on this row, so that the copy, which
    // shares Nomi, never needs the statement again.
    nomi->nomi();
    r.nomi = nomi;
    auto k = std::make_shared<Copia>();
    const int n = colonne();
    k->valori.resize(size_t(n));
    for (int c = 0; c < n; ++c) {
        Copia::Valore &v = k->valori[size_t(c)];
        v.tipo = tipo(c);
        switch (v.tipo) {
        case Intero:
            v.intero = sqlite3_column_int64(q, c);
            break;
        case Reale:
            v.reale = sqlite3_column_double(q, c);
            break;
        case Testo:
        case Byte: {
            // The view points into the statement's memory, and append copies it; for texts "ab"
            // then "xyz", the offsets are 0 (length 2) and 2 (length 3).
            const QByteArrayView b = utf8(c);
            v.inizio = k->byte.size();
            v.lunghezza = b.size();
            k->byte.append(b);
            break;
        }
        default:
            break;
        }
    }
    r.copiati = std::move(k);
    return r;
}

// ---- Istruzione ----

namespace {

// The statements the program's readings hold, by their connection: a connection closed while a
// reading still holds one closes once that reading goes (chiudi_connessione).
std::mutex statements_mutex;
// Only registra, finalizza and chiudi_connessione touch the map, each under statements_mutex.
QHash<sqlite3_stmt *, sqlite3 *> &statements()
{
    static QHash<sqlite3_stmt *, sqlite3 *> s;
    return s;
}

void registra(sqlite3_stmt *q, sqlite3 *conn)
{
    const std::lock_guard<std::mutex> l(statements_mutex);
    statements().insert(q, conn);
}

// The entry is removed under the lock before the statement is finalized, so chiudi_connessione,
// which reads each statement's SQL under the same lock, never reads a finalized one.
void finalizza(sqlite3_stmt *q)
{
    if (!q)
        return;
    {
        const std::lock_guard<std::mutex> l(statements_mutex);
        statements().remove(q);
    }
    sqlite3_finalize(q);
}

} // namespace

// Owns the compiled statement, which its destructor finalizes; Istruzione only forwards to it.
struct Istruzione::Stato
{
    enum Fase {
        Pronta,    // values bound, not stepped yet
        SullaRiga, // stepped to a row
        InAttesa,  // a row stepped by esegui(), for next() to give
        Finita,    // rows over, or ended: reset
        Fallita,   // failed: reset
    };
    sqlite3 *conn = nullptr;
    sqlite3_stmt *q = nullptr;
    QByteArray sql;
    Fase fase = Finita;
    // What failed last: found once, where it failed.
    Guasto guasto;
    // The count of the work files' remakes when the statement last began.
    qint64 rifacimenti = 0;
    // cambiate and id come from the last step that reached SQLITE_DONE; id is -1 when SQLite
    // reports rowid 0.
    int cambiate = 0;
    qint64 id = -1;
    // riga.q points at the statement only while it stands on a row; it is cleared at the end, on
    // failure and on every rebind, so a Riga never reads a stale step.
    Riga riga;

    ~Stato() { finalizza(q); }

    // The connection's extended code is kept only when its primary code (low byte) matches rc:
    // SQLITE_IOERR_WRITE is 778, whose low byte 10 matches SQLITE_IOERR, so 778 is kept; any other
    // code is replaced by rc. A `testo` given by the caller replaces the connection's words.
    void fallisce(int rc, const char *testo = nullptr)
    {
        int codice = conn ? sqlite3_extended_errcode(conn) : rc;
        if ((codice & 0xff) != (rc & 0xff))
            codice = rc;
        const QString parole = QString::fromUtf8(testo ? testo : conn ? sqlite3_errmsg(conn) : "");
        fase = Fallita;
        riga.q = nullptr;
        if (q)
            sqlite3_reset(q);
        // A statement of work no longer wanted is stopped on purpose: nothing to report, nothing
        // to look for.
        if (lavoro_annullato()) {
            guasto = Guasto{codice, parole};
            return;
        }
        qWarning("SQL fallito: %s: %s", sql.constData(), qPrintable(parole));
        guasto = trova_guasto(codice, parole, conn, sql, rifacimenti);
    }

    // One step: the row, the end, or the failure.
    bool passo()
    {
        // A row leaves the statement mid-run for riga to read; the end or a failure resets it.
        const int rc = sqlite3_step(q);
        if (rc == SQLITE_ROW) {
            fase = SullaRiga;
            riga.q = q;
            return true;
        }
        riga.q = nullptr;
        if (rc == SQLITE_DONE) {
            // The counts are read at once, before anything else runs on the connection, since both
            // are kept per connection.
            cambiate = sqlite3_changes(conn);
            const qint64 ultimo = sqlite3_last_insert_rowid(conn);
            id = ultimo != 0 ? ultimo : -1;
            sqlite3_reset(q);
            fase = Finita;
            return false;
        }
        fallisce(rc);
        return false;
    }

    bool lega(const QVariantList &valori);
};

namespace {

// Null as Qt's SQLite driver took it: an empty QVariant, or a null text, date, ...
bool valore_nullo(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return !static_cast<const QDateTime *>(v.constData())->isValid();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return !static_cast<const QTime *>(v.constData())->isValid();
    case QMetaType::QUuid:
        return static_cast<const QUuid *>(v.constData())->isNull();
    default:
        return false;
    }
}

// Parameters are numbered from 1. SQLITE_TRANSIENT makes SQLite copy the bytes, since the local
// array is destroyed when the call returns. Booleans bind as 1 or 0, a time as text such as
// "09:05:00.000", and any other type as its toString().
int lega_valore(sqlite3_stmt *q, int i, const QVariant &v)
{
    if (valore_nullo(v))
        return sqlite3_bind_null(q, i);
    const auto testo = [q, i](const QString &t) {
        const QByteArray b = t.toUtf8();
        return sqlite3_bind_text64(q, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    };
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(q, i, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(q, i, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(q, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
        return testo(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return testo(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    default:
        return testo(v.toString());
    }
}

} // namespace

// Each run starts clean: no failure, zero changes, id -1, and the current remake count, which
// trova_guasto compares to tell whether the work files were remade since this run began. Two
// placeholders with three values fail at once with SQLITE_RANGE and the program's own words.
bool Istruzione::Stato::lega(const QVariantList &valori)
{
    sqlite3_reset(q);
    sqlite3_clear_bindings(q);
    riga.q = nullptr;
    guasto = Guasto();
    rifacimenti = rifacimenti_di_lavoro();
    cambiate = 0;
    id = -1;
    if (sqlite3_bind_parameter_count(q) != valori.size()) {
        fallisce(SQLITE_RANGE, "Parameter count mismatch");
        return false;
    }
    for (qsizetype i = 0; i < valori.size(); ++i)
        if (const int rc = lega_valore(q, int(i + 1), valori[i]); rc != SQLITE_OK) {
            fallisce(rc);
            return false;
        }
    fase = Pronta;
    return true;
}

// Defined here, where Stato is a complete type, because the unique_ptr that owns it must see its
// destructor.
Istruzione::Istruzione() = default;
Istruzione::~Istruzione() = default;
Istruzione::Istruzione(Istruzione &&altra) noexcept = default;
Istruzione &Istruzione::operator=(Istruzione &&altra) noexcept = default;

Istruzione::Istruzione(std::unique_ptr<Stato> stato)
    : s(std::move(stato))
{}

Istruzione prepara(const QString &sql)
{
    return prepara(sql, db());
}

// Never returns without a Stato: a connection that is not open, or SQL that does not compile,
// gives an Istruzione in phase Fallita with its guasto set and no statement, so riuscita() is
// false and next() throws.
Istruzione prepara(const QString &sql, const QSqlDatabase &connessione)
{
    auto s = std::make_unique<Istruzione::Stato>();
    s->sql = sql.toUtf8();
    s->conn = connessione_sqlite(connessione);
    if (!s->conn) {
        s->guasto = Guasto{SQLITE_CANTOPEN, QStringLiteral("archivio non aperto")};
        s->fase = Istruzione::Stato::Fallita;
        qWarning("SQL non valido: %s: archivio non aperto", s->sql.constData());
        return Istruzione(std::move(s));
    }
    s->rifacimenti = rifacimenti_di_lavoro();
    int rc = sqlite3_prepare_v2(s->conn, s->sql.constData(), int(s->sql.size()), &s->q, nullptr);
    // SQLite answers OK with no statement for text that holds none (empty, or only comments); that
    // is treated as a misuse.
    if (rc == SQLITE_OK && !s->q)
        rc = SQLITE_MISUSE;
    if (rc != SQLITE_OK) {
        const int codice = rc == SQLITE_MISUSE ? rc : sqlite3_extended_errcode(s->conn);
        const QString parole = QString::fromUtf8(sqlite3_errmsg(s->conn));
        s->fase = Istruzione::Stato::Fallita;
        qWarning("SQL non valido: %s: %s", s->sql.constData(), qPrintable(parole));
        sqlite3_finalize(s->q);
        s->q = nullptr;
        s->guasto = trova_guasto(codice, parole, s->conn, s->sql, s->rifacimenti);
        return Istruzione(std::move(s));
    }
    // Registered only once compiled, so a failed prepare leaves nothing in the map.
    registra(s->q, s->conn);
    auto nomi = std::make_shared<Riga::Nomi>();
    nomi->q = s->q;
    nomi->n = sqlite3_column_count(s->q);
    s->riga.nomi = std::move(nomi);
    s->fase = Istruzione::Stato::Pronta;
    return Istruzione(std::move(s));
}

// Returns the Istruzione even when it failed: callers ask riuscita() or guasto(), or meet the
// failure as an exception from next().
Istruzione esegui(const QString &sql, const QVariantList &valori)
{
    Istruzione l = prepara(sql);
    if (!l.s->q)
        return l;
    // A write outside a transaction takes the write lock itself: no read may be left open.
    if (!sqlite3_stmt_readonly(l.s->q) && sqlite3_get_autocommit(l.s->conn))
        controlla_letture_aperte(db(), sql);
    l.esegui(valori);
    return l;
}

// False when there is no statement, when binding fails, or when the first step fails; a statement
// that is already running is reset by lega() and run again from the start.
bool Istruzione::esegui(const QVariantList &valori)
{
    if (!s || !s->q)
        return false;
    if (!s->lega(valori))
        return false;
    // The first step is taken now, whatever the statement: a write, or a statement whose caller
    // never steps it (a pragma that sets something and answers with a row), has run when this
    // returns; a reading's first row waits for next().
    if (s->passo())
        s->fase = Stato::InAttesa;
    return s->fase != Stato::Fallita;
}

// Pronta is reached only when prepara is not followed by esegui: next() then steps without
// bindings. A failure, now or earlier, throws the Guasto found when it happened, and throws again
// on every later call.
bool Istruzione::next()
{
    if (!s)
        return false;
    switch (s->fase) {
    case Stato::InAttesa:
        s->fase = Stato::SullaRiga;
        s->riga.q = s->q;
        return true;
    case Stato::Pronta:
    case Stato::SullaRiga:
        if (s->passo())
            return true;
        if (s->fase != Stato::Fallita)
            return false;
        break;
    case Stato::Finita:
        return false;
    case Stato::Fallita:
        break;
    }
    // Work no longer wanted was stopped on purpose: its result is dropped.
    if (lavoro_annullato())
        return false;
    throw ErroreLettura(s->guasto);
}

// A moved-from Istruzione has no Stato; it reads as a shared row that is always empty.
const Riga &Istruzione::riga() const
{
    static const Riga nessuna;
    return s ? s->riga : nessuna;
}

int Istruzione::colonne() const
{
    return riga().colonne();
}

// Fallita is kept, so that riuscita() and guasto() still tell of the failure after the statement
// is released.
void Istruzione::finish()
{
    if (!s || !s->q)
        return;
    sqlite3_reset(s->q);
    s->riga.q = nullptr;
    if (s->fase != Stato::Fallita)
        s->fase = Stato::Finita;
}

bool Istruzione::sola_lettura() const
{
    return s && s->q && sqlite3_stmt_readonly(s->q);
}

bool Istruzione::riuscita() const
{
    return s && s->q && s->fase != Stato::Fallita;
}

// 0 after a success, because each run starts from an empty Guasto; SQLITE_MISUSE for a moved-from
// Istruzione.
int Istruzione::codice_errore() const
{
    if (!s)
        return SQLITE_MISUSE;
    return s->guasto.codice;
}

Guasto Istruzione::guasto() const
{
    if (!s)
        return Guasto{SQLITE_MISUSE, {}};
    return s->guasto;
}

QString Istruzione::errore(FileDati file) const
{
    return guasto().messaggio(file);
}

int Istruzione::righe_cambiate() const
{
    return s ? s->cambiate : 0;
}

qint64 Istruzione::id_inserito() const
{
    return s ? s->id : -1;
}

// The first column of the first row, or an invalid QVariant when there are no rows; a failure
// reaches the caller as ErroreLettura thrown from next().
QVariant valore_singolo(const QString &sql, const QVariantList &valori)
{
    Istruzione q = esegui(sql, valori);
    if (q.next())
        return q.value(0);
    return QVariant();
}

sqlite3 *connessione_sqlite()
{
    return connessione_sqlite(db());
}

// ---- OsservaPassi ----

OsservaPassi::OsservaPassi(int passi, std::function<bool()> richiamo)
    : connessione(connessione_sqlite())
    , chiamata(std::move(richiamo))
{
    // SQLite calls passo every `passi` virtual-machine instructions on this connection, with
    // `this` as its context, so the object must stay where it is while the handler is installed.
    if (connessione)
        sqlite3_progress_handler(connessione, passi, &OsservaPassi::passo, this);
}

OsservaPassi::~OsservaPassi()
{
    if (connessione)
        sqlite3_progress_handler(connessione, 0, nullptr, nullptr);
}

// A true answer makes SQLite interrupt the running statement, which then fails with
// SQLITE_INTERRUPT.
int OsservaPassi::passo(void *questo)
{
    return static_cast<OsservaPassi *>(questo)->chiamata() ? 1 : 0;
}

void chiudi_connessione(QSqlDatabase &connessione)
{
    // The SQL of every statement still registered on this connection is gathered under the lock,
    // before close() lets the handle go.
    sqlite3 *conn = connessione_sqlite(connessione);
    QList<QByteArray> aperte;
    if (conn) {
        const std::lock_guard<std::mutex> l(statements_mutex);
        for (auto i = statements().cbegin(); i != statements().cend(); ++i)
            if (i.value() == conn)
                aperte << QByteArray(sqlite3_sql(i.key()));
    }
    connessione.close();
    if (aperte.isEmpty())
        return;
    // Qt's close gave up on the connection (SQLite refuses to close one with statements left) and
    // forgot it: it goes once the last reading that holds one of them goes, its files let go then.
    qWarning("connessione chiusa con letture ancora in vita: %s", aperte.join(" | ").constData());
    // sqlite3_close_v2 returns at once and leaves the handle to be freed when the last of those
    // statements is finalized through finalizza.
    sqlite3_close_v2(conn);
}

} // namespace dati
