#pragma once
// Everything a test needs around the code under test: a fresh database made from the shipped
// SQL in a temporary application folder, recorded message boxes, a fixed clock and recorded
// outside programs. One per test function (make it in init(), drop it in cleanup()).
#include "platform/messaggi.h"

#include <QAbstractButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>
#include <QWidget>
#include <memory>

class AmbienteTest
{
public:
    // A fresh db.mdb in a temporary folder, opened as the program's database.
    AmbienteTest();
    ~AmbienteTest();
    AmbienteTest(const AmbienteTest &) = delete;
    AmbienteTest &operator=(const AmbienteTest &) = delete;

    bool pronto() const { return ok; }
    QString cartella() const { return dir.path(); }
    QString file_db() const;

    // Replaces the database with one made from the SQL script `sql` (an archive as an earlier
    // version made it, say) and opens it as the program's, as the program finds it before its
    // start-up (in the journal mode the script left). False, with a warning, when it cannot.
    bool archivio_da_sql(const QString &sql);
    // Opens the database again as the program's, with the session's work files (a session id
    // set); with `sola_lettura` no write can reach it; `log_anticipato` puts it in write-ahead-log
    // mode, as the program's start-up does.
    bool riapri(bool sola_lettura = false, bool log_anticipato = true);

    // Runs an SQL statement with bound values; fails the test on error. Returns the last
    // inserted row id.
    qint64 sql(const QString &istruzione, const QVariantList &valori = {});
    QVariant valore(const QString &query, const QVariantList &valori = {});
    // Shadows table `tabella` with a view that reads its first row and stops on an error at the
    // next, as a damaged archive does half-way, or at once when `subito`. Dropped with
    // "drop view temp.<tabella>".
    void guasta_lettura(const QString &tabella, bool subito);

    piattaforma::MessaggiRegistrati messaggi;

private:
    QTemporaryDir dir;
    bool ok = false;
};

// Nothing reads the program's archive or work files any more: the workers end, the work files are
// let go, the program's connection closes (as before the program opens its archive).
void chiudi_archivio();
// The main windows that a successful login opened, deleted without their unload.
void elimina_principale();

// A control of a window by its objectName; fails (returns nullptr and warns) when missing.
template <class T> T *controllo(QWidget *finestra, const char *nome)
{
    T *c = finestra->findChild<T *>(QString::fromLatin1(nome));
    if (!c)
        qWarning("controllo %s non trovato", nome);
    return c;
}

// Presses a button by its objectName, as a user's click, and waits for the figures the click
// set the window working out off the interface thread.
bool premi(QWidget *finestra, const char *nome);
// Waits until every figure the windows are working out off the interface thread has arrived
// (after opening such a window, or choosing what it recomputes). Fails the test on time-out.
void attendi_calcoli();
