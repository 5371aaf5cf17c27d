/*
 * Prepares and takes down each test's world. A template database is built once per run from the
 * shipped SQL, then copied into a temporary folder for each test, with the report layouts beside
 * it. The session globals are then set and the default Qt SQLite connection is opened on the copy,
 * together with the session's work files. The constructor installs hooks for messages, the clock,
 * outside programs and previews, and the destructor removes them. Every reopening (riapri,
 * archivio_da_sql) first goes through chiudi_archivio, which stops workers and work files before
 * closing the connection. sql and valore end the run on any error instead of returning it.
 */
#include "tests/support/ambiente_test.h"

#include "app/calcolo_di_fondo.h"
#include "app/finestre.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "db/database.h"
#include "db/istruzione.h"
#include "db/lavoro.h"
#include "platform/orologio.h"
#include "platform/programmi_esterni.h"
#include "reports/report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QSqlDatabase>

namespace {

// The shipped database is made once per test run and copied for each test.
QString modello_db()
{
    // Static, so the folder and the template live until the process ends; an empty `file` means
    // the template is not made yet.
    static QTemporaryDir cartella_modello;
    static QString file;
    if (file.isEmpty()) {
        const QString f = QDir(cartella_modello.path()).filePath(QStringLiteral("modello.mdb"));
        QString errore;
        // A failure stops the whole run, so no later test ever copies a template that is not
        // there.
        if (!crea_database(f, file_sql_database(QStringLiteral(BRIVAO_DB_DIR)), &errore))
            qFatal("database di prova non creato: %s", qPrintable(errore));
        file = f;
    }
    return file;
}

} // namespace

AmbienteTest::AmbienteTest()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // On an invalid folder or a failed copy the constructor returns early: `ok` stays false, so
    // pronto() reports it, and no hook is installed.
    if (!dir.isValid())
        return;
    if (!QFile::copy(modello_db(), file_db()))
        return;
    // The report layouts lie beside the program.
    const QDir layout(QStringLiteral(BRIVAO_LAYOUTS_DIR));
    for (const QString &f : layout.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(layout.filePath(f), QDir(dir.path()).filePath(f));
    imposta_cartella_applicazione(dir.path());
    titolo_programma = QStringLiteral("DaxnelSoftware - Brivao - ");
    id_sessione_corrente = QStringLiteral("05032015102030");
    anno_corrente = 2015;
    // Runs after id_sessione_corrente is set, so the session's work files are opened too; it sets
    // `ok`.
    riapri();
    // A write path that begins with a read left open stops the test where it begins.
    dati::letture_aperte_fatali(true);

    piattaforma::imposta_backend_messaggi(&messaggi);
    piattaforma::imposta_orologio_fisso(QDate(2015, 3, 5), QTime(10, 20, 30), {0.42});
    piattaforma::registra_programmi(true);
    registra_anteprime(true);
}

void chiudi_archivio()
{
    app::CalcoloDiFondo::ferma_operai();
    dati::chiudi_lavoro();
    // Passing false returns the connection without opening it, so a closed connection is not
    // opened only to be closed.
    QSqlDatabase d = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    dati::chiudi_connessione(d);
}

void elimina_principale()
{
    // Held as QPointer: if deleting one window destroys another, that entry reads as null, and
    // deleting null does nothing.
    QList<QPointer<principale>> finestre;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<principale *>(w))
            finestre << p;
    for (const auto &p : finestre)
        delete p.data();
}

AmbienteTest::~AmbienteTest()
{
    // The order matters: windows close while the archive is still open, then the hooks are
    // removed, and only then does the archive close.
    chiudi_tutte_le_finestre();
    piattaforma::imposta_backend_messaggi(nullptr);
    piattaforma::ripristina_orologio();
    piattaforma::registra_programmi(false);
    registra_anteprime(false);
    chiudi_archivio();
    imposta_cartella_applicazione(QString());
}

QString AmbienteTest::file_db() const
{
    return QDir(dir.path()).filePath(QStringLiteral("db.mdb"));
}

bool AmbienteTest::riapri(bool sola_lettura, bool log_anticipato)
{
    chiudi_archivio();
    // Reuses the default connection after the first call; otherwise it adds a QSQLITE connection
    // as the default one.
    QSqlDatabase d = QSqlDatabase::contains(QSqlDatabase::defaultConnection)
                         ? QSqlDatabase::database(QSqlDatabase::defaultConnection, false)
                         : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    d.setDatabaseName(file_db());
    // NOCREATE makes a missing file fail the open instead of silently making an empty database.
    d.setConnectOptions(sola_lettura ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                     : QStringLiteral("QSQLITE_OPEN_READWRITE_NOCREATE"));
    ok = d.open() && prepara_connessione(d);
    // A test's database is thrown away: no write waits for the disk.
    if (ok && !sola_lettura) {
        dati::esegui(QStringLiteral("PRAGMA synchronous = OFF"));
        // Write-ahead logging is only set on a writable connection.
        if (log_anticipato)
            scrivi_in_anticipo(d);
    }
    // The session's work files, as a login makes them.
    if (ok && !id_sessione_corrente.isEmpty()) {
        const dati::Esito lavoro = dati::apri_lavoro(id_sessione_corrente);
        if (!lavoro)
            qWarning("file di lavoro della sessione non aperti: %s", qPrintable(lavoro.errore));
        ok = lavoro.riuscito;
    }
    return ok;
}

bool AmbienteTest::archivio_da_sql(const QString &sql)
{
    chiudi_archivio();
    // Old -wal and -shm files are removed, so SQLite cannot apply the previous database's journal
    // to the new file.
    for (const QString &f : {file_db(), file_db() + QStringLiteral("-wal"), file_db() + QStringLiteral("-shm")})
        QFile::remove(f);
    QString errore;
    if (!esegui_script(file_db(), QStringLiteral("PRAGMA synchronous = OFF;\n") + sql, &errore)) {
        qWarning("archivio di prova non creato: %s", qPrintable(errore));
        return false;
    }
    // log_anticipato is false, so the archive keeps whatever journal mode the script left.
    return riapri(false, false);
}

qint64 AmbienteTest::sql(const QString &istruzione, const QVariantList &valori)
{
    const dati::Esito e = dati::scrivi(istruzione, valori);
    if (!e)
        qFatal("SQL di prova fallito: %s: %s", qPrintable(istruzione), qPrintable(e.errore));
    return e.id;
}

QVariant AmbienteTest::valore(const QString &query, const QVariantList &valori)
{
    // qFatal does not return, so every path that leaves this function returns a value.
    try {
        return dati::valore_singolo(query, valori);
    } catch (const dati::ErroreLettura &e) {
        qFatal("SQL di prova fallito: %s: %s", qPrintable(query), qPrintable(e.messaggio()));
    }
}

void AmbienteTest::guasta_lettura(const QString &tabella, bool subito)
{
    // With `subito`, "rowid = null" is never true, so even the first row takes the else branch.
    // Otherwise only the lowest rowid passes: for rows 1 and 2, row 1 is read and row 2 raises
    // SQLite's integer-overflow error from abs().
    const QString primo =
        subito ? QStringLiteral("null") : QStringLiteral("(select min(rowid) from main.%1)").arg(tabella);
    // A temp view with the table's name shadows it for unqualified names, because SQLite searches
    // the temp schema first; `main.` reaches the real table.
    sql(QStringLiteral("create temp view %1 as select * from main.%1 where case when rowid = %2 then 1 "
                       "else abs(-9223372036854775808) end")
            .arg(tabella, primo));
}

bool premi(QWidget *finestra, const char *nome)
{
    auto *b = controllo<QAbstractButton>(finestra, nome);
    if (!b)
        return false;
    b->click();
    // The click may start background calculations; the caller sees the window only after they
    // finish.
    attendi_calcoli();
    return true;
}

void attendi_calcoli()
{
    // On a time-out, QVERIFY2 records the failure and returns from this function.
    QVERIFY2(app::CalcoloDiFondo::attendi_tutti(), "calcolo in corso oltre il tempo di attesa");
}
