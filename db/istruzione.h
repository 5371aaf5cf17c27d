#pragma once
// The one way the program runs a statement on its database: prepared on the calling thread's
// connection (dati::db()), its values bound, stepped straight through SQLite, reset when its rows
// are over and finalized when it goes. Every reading of the program goes through here, and so do
// the writes: nothing outside db/ speaks to SQLite itself.
//
// A reading that stops on an error of the database (a damaged archive, a disk that fails, a file
// that cannot be opened) has not read the whole answer, and what it read so far never passes for
// the whole: the reading throws ErroreLettura where it meets the error, and the program tells the
// user where it handles events (app/applicazione) and where it runs background work
// (app::CalcoloDiFondo), with the Italian message and what to do. A window that fills a list as it
// reads therefore fills it from rows read whole, or empties it when the reading fails. Work no
// longer wanted (lavoro_annullato) ends quietly instead: its result is dropped anyway.
#include "db/errori.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDatabase;
class QSqlError;
struct sqlite3;
struct sqlite3_stmt;

namespace dati {

class Istruzione;

class ErroreLettura : public std::runtime_error
{
public:
    // The failure `errore` of a reading through Qt's models (the data grids).
    explicit ErroreLettura(const QSqlError &errore);
    // The failure as the statement met it, its file found.
    explicit ErroreLettura(const Guasto &guasto);
    // What the user is told: the cause and what to do, then that the reading stopped.
    const QString &messaggio() const { return testo; }
    // The database's result code.
    int codice() const { return causa.codice; }
    // The failure and its file.
    const Guasto &guasto() const { return causa; }

private:
    QString testo;
    Guasto causa;
};

// A row of a reading: the row the reading stands on (valid until its next step), or a copy of one
// kept beyond it (copia()). Its values are read as SQLite holds them: intero, reale, testo and
// utf8 make no QVariant, for the readings whose rows are many; value() gives the Qt value a
// caller may test (isNull(), toString(), ...): an integer as qlonglong, a REAL as double, a text
// as QString, a blob as QByteArray, and Null as a null QString (valid, isNull()).
class Riga
{
public:
    enum Tipo { Nullo, Intero, Reale, Testo, Byte };

    // A row with no values (a reading not standing on a row gives one).
    Riga() = default;

    int colonne() const;
    // The name of column `c` as the statement gives it (its alias, or the column's name).
    QString nome(int c) const;
    // The column named `nome` (case ignored; "tabella.colonna" matches "colonna" too); -1 when
    // there is none.
    int indice(QStringView nome) const;

    Tipo tipo(int c) const;
    bool isNull(int c) const { return tipo(c) == Nullo; }
    bool isNull(const QString &nome) const;
    // The value as SQLite converts it (0 for Null or a text that is not a number).
    qint64 intero(int c) const;
    double reale(int c) const;
    // The text (empty for Null), and its UTF-8 bytes: those stand until the reading steps again.
    QString testo(int c) const;
    QByteArrayView utf8(int c) const;

    // Column `c` as a Qt value; an invalid one when there is no such column or no row.
    QVariant value(int c) const;
    // The column named `nome`; an invalid value when there is none, with a warning in the log when
    // the row is there but its statement has no such column.
    QVariant value(const QString &nome) const;

    // The row's values kept, for use after the reading has moved on.
    Riga copia() const;
    // True when the row holds values (the reading stood on a row).
    bool valida() const { return q || copiati; }
    bool vuota() const { return !valida(); }

private:
    friend class Istruzione;
    friend Istruzione prepara(const QString &sql, const QSqlDatabase &connessione);
    struct Nomi;
    struct Copia;

    sqlite3_stmt *q = nullptr;
    std::shared_ptr<const Nomi> nomi;
    std::shared_ptr<const Copia> copiati;
};

// One statement: prepared once, run with its values (again, for a statement run once per row of a
// write), its rows stepped with next(). Not copyable, and not a QSqlQuery: it is the program's own
// way to the database. Moved freely (riga() stays where it was).
class Istruzione
{
public:
    // No statement: next() gives false.
    Istruzione();
    ~Istruzione();
    Istruzione(Istruzione &&altra) noexcept;
    Istruzione &operator=(Istruzione &&altra) noexcept;
    Istruzione(const Istruzione &) = delete;
    Istruzione &operator=(const Istruzione &) = delete;

    // The next row: false when they are over (the statement is then reset: it holds no snapshot)
    // or when the work is no longer wanted. Throws ErroreLettura when the statement did not run or
    // a row could not be read.
    bool next();
    // The row next() stepped to.
    const Riga &riga() const;
    QVariant value(int c) const { return riga().value(c); }
    QVariant value(const QString &nome) const { return riga().value(nome); }
    int colonne() const;

    // Ends the reading before its rows are over: the statement is reset, so that it keeps no
    // snapshot of the database (a write of this connection may begin), and can run again.
    void finish();

    // Runs the statement again with `valori` bound in order, up to its first row (a write runs
    // whole). False when it failed: errore() says why (a reading's next() throws then).
    bool esegui(const QVariantList &valori = {});

    // The statement reads only (a SELECT): nothing it does changes the database.
    bool sola_lettura() const;
    // The statement was prepared and nothing has failed since it last ran.
    bool riuscita() const;
    // SQLite's result of the last failure (0 when none).
    int codice_errore() const;
    // The last failure and the file it lies in, found where it failed (dati::trova_guasto).
    Guasto guasto() const;
    // The Italian message of the last failure; a write's own failure names `file` (the file the
    // statement writes).
    QString errore(FileDati file = FileDati::Archivio) const;
    // After a write: rows it changed, and the row id the last insert made.
    int righe_cambiate() const;
    qint64 id_inserito() const;

private:
    friend Istruzione prepara(const QString &sql, const QSqlDatabase &connessione);
    friend Istruzione esegui(const QString &sql, const QVariantList &valori);
    struct Stato;
    explicit Istruzione(std::unique_ptr<Stato> stato);
    std::unique_ptr<Stato> s;
};

// Prepares `sql` on the calling thread's connection, for esegui(valori): a statement run many
// times.
Istruzione prepara(const QString &sql);
// Prepares `sql` on `connessione`, one of the program's connections (a transaction's own).
Istruzione prepara(const QString &sql, const QSqlDatabase &connessione);
// Prepares and runs `sql` with `valori` bound in order. A reading walks it with next(), which
// throws when the reading fails; a write has run when it returns (riuscita(), errore()).
Istruzione esegui(const QString &sql, const QVariantList &valori = {});
// The first column of the first row, or an invalid QVariant when there is no row. Throws
// ErroreLettura when the reading fails.
QVariant valore_singolo(const QString &sql, const QVariantList &valori = {});

// The SQLite handle under the calling thread's connection (nullptr when it is not open), for the
// few things of the connection itself db/ does (its work files, its progress watch).
sqlite3 *connessione_sqlite();

// Closes `connessione`, one of the program's: a reading still alive that holds a statement of it
// no longer keeps it open for good (SQLite refuses to close such a connection, and Qt forgets it
// then): it closes as that reading goes, and the log names the statement.
void chiudi_connessione(QSqlDatabase &connessione);

// Watches the statements the calling thread's connection runs while it lives: every `passi`
// steps of the engine `richiamo` is called, and the statement stops (with SQLITE_INTERRUPT, told
// as "elaborazione annullata") when it returns true. One at a time on a connection.
class OsservaPassi
{
public:
    OsservaPassi(int passi, std::function<bool()> richiamo);
    ~OsservaPassi();
    OsservaPassi(const OsservaPassi &) = delete;
    OsservaPassi &operator=(const OsservaPassi &) = delete;

private:
    static int passo(void *questo);
    sqlite3 *connessione = nullptr;
    std::function<bool()> chiamata;
};

} // namespace dati
