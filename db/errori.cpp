/*
 * Turns SQLite result codes and Qt SQL errors into the user's Italian messages, telling the
 * archive apart from the session's work files. messaggio_errore reduces a code with causa_errore
 * and its low byte, tries testo_di_lavoro first when the statement ran on the work files, and
 * otherwise picks an archive text, ending with a generic text that shows the raw code.
 * trova_guasto places a failed statement: it uses the code, the count of work-file remakes taken
 * when the statement began, and the transactions EXPLAIN shows the statement opening, and gets a
 * Guasto that Guasto::messaggio then puts into words. The errori namespace holds fixed texts for
 * opening, printing, files and backups. file_rifatti_nel_messaggio reads back the file names that
 * Guasto::messaggio and nomi_file_di_lavoro write, so their wordings must change together.
 */
#include "db/errori.h"

#include "db/lavoro.h"
#include "db/query.h"
#include "db/sessioni.h"
#include "db/transazione.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <optional>
#include <sqlite3.h>

namespace dati {

namespace {

// Paths shown to the user use the platform's separators, so "C:/dati/a.mdb" is shown as
// "C:\dati\a.mdb" on Windows.
QString nativo(const QString &percorso)
{
    return QDir::toNativeSeparators(percorso);
}

// The session's work files as a message names them: their folder ("cartella ..."), or the
// sessions' folder while the session has none.
QString file_di_lavoro(const QString &archivio)
{
    // An empty result from cartella_lavoro is what selects the sessions' folder in its place.
    const QString cartella = cartella_lavoro(archivio, sessione_di_lavoro());
    return QStringLiteral("cartella %1").arg(nativo(cartella.isEmpty() ? cartella_sessioni(archivio) : cartella));
}

// Said of every failure of the session's work files: they are scratch, whatever befalls them the
// archive's data is untouched.
QString intatto()
{
    // Begins with a space so it can follow a sentence's full stop directly, as the %2 in the texts
    // below does.
    return QStringLiteral(" L'archivio dati non è stato toccato.");
}

// What befell the session's work files (`dove` names them), with what to do. Empty for a cause
// without a text of its own.
QString testo_di_lavoro(int codice, const QString &dove)
{
    // Matches on the low byte of causa_errore's result, so extended codes fall into their primary
    // case: SQLITE_READONLY_DIRECTORY lands in SQLITE_READONLY, and SQLITE_IOERR_SHMSIZE, turned
    // into SQLITE_FULL, gets the disk-full text.
    switch (causa_errore(codice) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Errore: un'altra elaborazione di questa sessione sta ancora scrivendo gli stessi dati; "
                              "riprovare tra qualche istante.");
    case SQLITE_READONLY:
        return QStringLiteral("Errore: impossibile scrivere nei file di lavoro della sessione (%1): il file o la "
                              "cartella sono in sola lettura.%2 Per lavorare servono i permessi di scrittura su "
                              "quella cartella.")
            .arg(dove, intatto());
    case SQLITE_FULL:
        return QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di lavoro della sessione (%1)."
                              "%2 Liberare spazio sul disco e ripetere la richiesta.")
            .arg(dove, intatto());
    case SQLITE_CANTOPEN:
        return QStringLiteral("Errore: impossibile aprire i file di lavoro della sessione (%1): la cartella non è "
                              "accessibile.%2 Chiudere il programma e riaprirlo.")
            .arg(dove, intatto());
    case SQLITE_IOERR:
        return QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere i file di lavoro della sessione "
                              "(%1).%2 Controllare il disco e ripetere la richiesta.")
            .arg(dove, intatto());
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("Errore: i file di lavoro della sessione (%1) si sono danneggiati e non si sono potuti "
                              "rifare.%2 Controllare il disco, poi ripetere la richiesta; se l'errore resta, chiudere "
                              "il programma e riaprirlo: i file di lavoro vengono rifatti.")
            .arg(dove, intatto());
    // The empty string tells callers to use their own text instead: the archive texts in
    // messaggio_errore, or the generic work-file text in messaggio_errore_lavoro.
    default:
        return QString();
    }
}

} // namespace

int causa_errore(int codice)
{
    // Only SQLITE_IOERR_SHMSIZE is changed, and it is reported as a full disk. Every other code,
    // extended ones included, is returned as it is, so callers still mask it with 0xff themselves.
    return codice == SQLITE_IOERR_SHMSIZE ? SQLITE_FULL : codice;
}

bool codice_di_danno(int codice)
{
    // Compares the primary code only (the low 8 bits), so extended variants such as
    // SQLITE_CORRUPT_VTAB also count as damage.
    return (codice & 0xff) == SQLITE_CORRUPT || (codice & 0xff) == SQLITE_NOTADB;
}

QString rimedio_archivio(const QString &percorso)
{
    // Starts with a newline so the remedy stands on its own line. It names only the file name of
    // `percorso`, which is the name the backup copy must be given.
    return QStringLiteral("\nPer riprendere il lavoro si può mettere al suo posto l'ultima copia di backup "
                          "(il file copia_backup.brv nella cartella dei backup scelta in \"Azienda\"), "
                          "rinominata %1.")
        .arg(QFileInfo(percorso).fileName());
}

// The order matters. A trigger's own text wins over everything, then the work-file texts, then the
// archive texts by primary code, and last a generic text. For example, 1544
// (SQLITE_READONLY_DIRECTORY) has low byte 8, which is SQLITE_READONLY, and the exact comparison
// inside that case then picks the folder text.
QString messaggio_errore(int codice, const QString &testo_database, FileDati file)
{
    const QString testo_db = testo_database.trimmed();
    // A refusing trigger speaks the program's words.
    if (codice == SQLITE_CONSTRAINT_TRIGGER && !testo_db.isEmpty())
        return QStringLiteral("Errore: ") + testo_db;
    // The log names the file the statement ran on; work dropped on purpose (interrupted) is no fault.
    if (!testo_db.isEmpty() && (codice & 0xff) != SQLITE_INTERRUPT)
        qWarning("%s: errore %d: %s", file == FileDati::Lavoro ? "File di lavoro" : "Archivio", codice,
                 qPrintable(testo_db));
    // Paths are taken from db()'s database name, whichever connection the failing statement ran
    // on.
    const QString archivio = db().databaseName();
    const QString nome_archivio = nativo(archivio);
    const QString cartella_archivio = nativo(QFileInfo(archivio).absolutePath());
    // For work files, causes without a text of their own (constraint, busy with no match, out of
    // memory, interrupted, any other) fall through to the switch below.
    if (file == FileDati::Lavoro)
        if (const QString m = testo_di_lavoro(codice, file_di_lavoro(archivio)); !m.isEmpty())
            return m;
    switch (causa_errore(codice) & 0xff) {
    case SQLITE_CONSTRAINT:
        return QStringLiteral("Errore: il dato è già presente nell'archivio, oppure manca un dato a cui si riferisce: "
                              "nulla è stato scritto.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.");
    case SQLITE_READONLY:
        // An exact comparison, because the case above was reached on the primary code alone.
        if (codice == SQLITE_READONLY_DIRECTORY)
            return QStringLiteral("Errore: la cartella %1 dell'archivio dati non si può scrivere: il programma non può "
                                  "lavorare sull'archivio %2. I dati dell'archivio non sono danneggiati: per lavorare "
                                  "servono i permessi di scrittura sulla cartella.")
                .arg(cartella_archivio, nome_archivio);
        return QStringLiteral("Errore: l'archivio è in sola lettura: impossibile scrivere nel file %1. I dati "
                              "dell'archivio non sono danneggiati: per lavorare servono i permessi di scrittura sul "
                              "file e sulla sua cartella.")
            .arg(nome_archivio);
    case SQLITE_FULL:
        return QStringLiteral("Errore: il disco è pieno: impossibile scrivere nell'archivio %1. Liberare spazio sul "
                              "disco e riprovare.")
            .arg(nome_archivio);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return errori::archivio_danneggiato(archivio);
    case SQLITE_CANTOPEN:
        return QStringLiteral("Errore: impossibile aprire l'archivio dati %1, o un file che gli sta accanto: il file o "
                              "la cartella %2 non sono accessibili.")
            .arg(nome_archivio, cartella_archivio);
    case SQLITE_IOERR:
        return QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere l'archivio dati %1. Controllare "
                              "il disco (o la rete, per un archivio in una cartella condivisa) e riprovare.")
            .arg(nome_archivio);
    case SQLITE_NOMEM:
        return QStringLiteral("Errore: memoria esaurita. Chiudere qualche finestra e riprovare.");
    case SQLITE_INTERRUPT:
        return QStringLiteral("Errore: elaborazione annullata.");
    default:
        break;
    }
    // Codes with no case end here with the full code shown. For example, a plain SQLITE_ERROR
    // reads "(codice 1)".
    return QStringLiteral("Errore: operazione sull'archivio non riuscita (codice %1).").arg(codice);
}

namespace {

// "file a.db, b.db nella cartella X" for the work files of `tabelle`.
QString nomi_file_di_lavoro(const QStringList &tabelle)
{
    // One file per table, named after the table with ".db": {"a","b"} gives "file a.db, b.db nella
    // cartella X", X being the current session's work folder. file_rifatti_nel_messaggio searches
    // for exactly this pattern.
    QStringList nomi;
    for (const QString &t : tabelle)
        nomi << t + QStringLiteral(".db");
    const QString cartella = nativo(cartella_lavoro(db().databaseName(), sessione_di_lavoro()));
    return QStringLiteral("file %1 nella cartella %2").arg(nomi.join(QStringLiteral(", ")), cartella);
}

} // namespace

// Logs any database text together with the tables, then uses testo_di_lavoro's text for the named
// files. Failing that, it falls back to a generic text; the chained arg calls fill %1, %2 and %3
// in turn.
QString messaggio_errore_lavoro(int codice, const QString &testo_database, const QStringList &tabelle)
{
    if (!testo_database.trimmed().isEmpty())
        qWarning("File di lavoro %s: errore %d: %s", qPrintable(tabelle.join(QLatin1Char(','))), codice,
                 qPrintable(testo_database.trimmed()));
    const QString file = nomi_file_di_lavoro(tabelle);
    if (const QString m = testo_di_lavoro(codice, file); !m.isEmpty())
        return m;
    return QStringLiteral("Errore: i file di lavoro della sessione (%1) non si sono potuti scrivere (codice %2).%3 "
                          "Ripetere la richiesta.")
        .arg(file)
        .arg(codice)
        .arg(intatto());
}

// Detta follows the caller's `file`, Archivio always speaks of the archive, and RighePerse says
// the rows read are gone. FileDiLavoro falls out of the switch into the text built below.
QString Guasto::messaggio(FileDati file) const
{
    switch (dove) {
    case Dove::Detta:
        return messaggio_errore(codice, testo, file);
    case Dove::Archivio:
        return messaggio_errore(codice, testo, FileDati::Archivio);
    case Dove::RighePerse:
        if (!testo.trimmed().isEmpty())
            qWarning("File di lavoro rifatti durante la lettura: errore %d: %s", codice, qPrintable(testo.trimmed()));
        return errori::righe_di_lavoro_rifatte(tabelle);
    case Dove::FileDiLavoro:
        break;
    }
    if (!testo.trimmed().isEmpty())
        qWarning("File di lavoro %s: errore %d: %s", qPrintable(tabelle.join(QLatin1Char(','))), codice,
                 qPrintable(testo.trimmed()));
    // The state depends on two things: whether the fault was damage or a refused read, and whether
    // the files were already made again (past tense) or are still to be (present tense).
    QString stato;
    if (codice_di_danno(codice))
        stato = rifatti ? QStringLiteral("erano danneggiati: sono stati svuotati e rifatti,")
                        : QStringLiteral("sono danneggiati: vengono svuotati e rifatti,");
    else
        stato = rifatti ? QStringLiteral("non si sono potuti leggere dal disco: sono stati svuotati e rifatti,")
                        : QStringLiteral("non si possono leggere dal disco: vengono svuotati e rifatti,");
    // The phrases "svuotati e rifatti" and "file X.db" are the ones file_rifatti_nel_messaggio
    // looks for.
    return QStringLiteral("Errore: i file di lavoro della sessione (%1) %2 e quanto mostravano va richiesto di "
                          "nuovo.%3")
        .arg(nomi_file_di_lavoro(tabelle), stato, intatto());
}

namespace {

// A read the disk refused: of the file the statement read, whichever that was.
bool lettura_rifiutata(int codice)
{
    // Only these exact codes count. The bare SQLITE_IOERR is included, but write-side ones such as
    // SQLITE_IOERR_WRITE or SQLITE_IOERR_FSYNC return false.
    switch (codice) {
    case SQLITE_IOERR:
    case SQLITE_IOERR_READ:
    case SQLITE_IOERR_SHORT_READ:
    case SQLITE_IOERR_FSTAT:
    case SQLITE_IOERR_RDLOCK:
    case SQLITE_IOERR_ACCESS:
    case SQLITE_IOERR_SHMMAP:
    case SQLITE_IOERR_MMAP:
    case SQLITE_IOERR_SEEK:
    case SQLITE_IOERR_DATA:
    case SQLITE_IOERR_CORRUPTFS:
        return true;
    default:
        return false;
    }
}

// The work tables whose files the statement `sql` reads or writes on `conn`: those of the
// databases its program opens a transaction on (a view's tables included). Nothing when it cannot
// be told: the statement does not compile (a table missing, a schema unreadable), or opens none
// (BEGIN, COMMIT).
std::optional<QStringList> tabelle_coinvolte(sqlite3 *conn, const QByteArray &sql)
{
    // A null connection or blank SQL gives nullopt, the same as a statement whose tables cannot be
    // told.
    if (!conn || sql.trimmed().isEmpty())
        return std::nullopt;
    // Maps each attached database's number to its name: an EXPLAIN row names a database by number
    // in its p1 column.
    QHash<qint64, QString> schemi;
    sqlite3_stmt *q = nullptr;
    if (sqlite3_prepare_v2(conn, "PRAGMA database_list", -1, &q, nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            schemi.insert(sqlite3_column_int64(q, 0),
                          QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(q, 1))));
    sqlite3_finalize(q);
    q = nullptr;
    // EXPLAIN compiles the statement into its bytecode listing without running it. A null `q`
    // after a successful prepare means the text held no statement, only whitespace or comments.
    const QByteArray spiega = "EXPLAIN " + sql;
    if (sqlite3_prepare_v2(conn, spiega.constData(), int(spiega.size()), &q, nullptr) != SQLITE_OK || !q) {
        sqlite3_finalize(q);
        return std::nullopt;
    }
    QStringList tabelle;
    bool aperte = false;
    // Columns 1 and 2 of an EXPLAIN row are the opcode and p1. Each Transaction opcode names a
    // database, and every work table whose schema_lavoro matches that name, ignoring case, is
    // added once.
    while (sqlite3_step(q) == SQLITE_ROW) {
        if (qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(q, 1)), "Transaction") != 0)
            continue;
        aperte = true;
        const QString schema = schemi.value(sqlite3_column_int64(q, 2));
        for (const QString &t : tabelle_di_lavoro())
            if (schema.compare(schema_lavoro(t), Qt::CaseInsensitive) == 0 && !tabelle.contains(t))
                tabelle << t;
    }
    sqlite3_finalize(q);
    // No Transaction opcode gives nullopt. A transaction opened only on non-work databases gives
    // an empty list instead, which callers read as "the archive alone".
    if (!aperte)
        return std::nullopt;
    return tabelle;
}

} // namespace

// Leaves `g` as constructed unless the code shows a bad read, a damaged file, SQLITE_ERROR or
// SQLITE_SCHEMA. Even then, plain errors go further only when the work files were remade during
// the statement. The statement's work tables then decide between RighePerse, Archivio and
// FileDiLavoro.
Guasto trova_guasto(int codice, const QString &testo, sqlite3 *conn, const QByteArray &sql, qint64 rifacimenti)
{
    Guasto g(codice, testo);
    const int primario = codice & 0xff;
    const bool letto_male = codice_di_danno(codice) || lettura_rifiutata(codice);
    if (!letto_male && primario != SQLITE_ERROR && primario != SQLITE_SCHEMA)
        return g;
    // A remake of the work files since the statement began (or under way: the count is odd)
    // takes their rows, and may leave a statement that reads them without its table a moment.
    const qint64 ora = rifacimenti_di_lavoro();
    // The counter is odd while a remake is under way. Started at 4 and now 4 means no remake; now
    // 5 (in progress) or 6 (one finished) means the rows may have gone under the statement.
    const bool rifatti_sotto = ora != rifacimenti || (ora & 1) != 0 || (rifacimenti & 1) != 0;
    if (!letto_male && !rifatti_sotto)
        return g;
    const std::optional<QStringList> coinvolte = tabelle_coinvolte(conn, sql);
    // An empty list means the statement opened transactions on no work database, so a remake could
    // not have taken its rows and the case is judged below instead.
    if (rifatti_sotto && (!coinvolte || !coinvolte->isEmpty())) {
        g.dove = Guasto::Dove::RighePerse;
        g.tabelle = rifatti_dal(rifacimenti);
        if (coinvolte)
            g.tabelle.removeIf([&coinvolte](const QString &t) { return !coinvolte->contains(t); });
        return g;
    }
    if (!letto_male)
        return g;
    // A statement known to touch only the archive skips the work-file check and is blamed on the
    // archive. An unknown set passes an empty list to file_di_lavoro_guasti.
    const QStringList guaste =
        coinvolte && coinvolte->isEmpty() ? QStringList() : file_di_lavoro_guasti(coinvolte.value_or(QStringList()));
    if (guaste.isEmpty()) {
        g.dove = Guasto::Dove::Archivio;
        return g;
    }
    g.dove = Guasto::Dove::FileDiLavoro;
    g.tabelle = guaste;
    // Made again at once when nothing is being written on this thread's connection; otherwise as
    // soon as its transaction ends (Transazione).
    g.rifatti = rifai_file_di_lavoro_in_sospeso();
    return g;
}

// The native code arrives as a string. If it is not a number, toInt gives 0, which ends in the
// generic text "(codice 0)".
QString messaggio_errore(const QSqlError &errore, FileDati file)
{
    // The driver's own words ("Unable to fetch row") are never the cause.
    const QString t =
        errore.databaseText().trimmed().isEmpty() ? errore.driverText().trimmed() : errore.databaseText().trimmed();
    return messaggio_errore(errore.nativeErrorCode().toInt(), t, file);
}

namespace errori {

QString lettura_interrotta()
{
    return QStringLiteral("\nLa lettura dei dati si è interrotta: quanto richiesto non è completo.");
}

QString lettura_di_lavoro_fallita()
{
    return QStringLiteral("Errore: l'ultima lettura di questi dati non è riuscita, e quanto era stato letto prima non "
                          "c'è più: non c'è nulla da stampare. Ripetere la richiesta, poi stampare.");
}

QString righe_di_lavoro_rifatte(const QStringList &tabelle)
{
    return QStringLiteral("Errore: i dati letti non ci sono più: i file di lavoro della sessione%1 sono stati "
                          "svuotati e rifatti dopo la lettura. L'archivio dati non è stato toccato. Ripetere la "
                          "richiesta.")
        .arg(tabelle.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(nomi_file_di_lavoro(tabelle)));
}

// Three patterns cover a table's place in nomi_file_di_lavoro's list. In "file a.db, b.db nella
// cartella X", a is found by "file a.db" and b by " b.db nella"; a middle entry would match "
// t.db,". Without "svuotati e rifatti" in the text, nothing is returned.
QStringList file_rifatti_nel_messaggio(const QString &testo)
{
    // As Guasto::messaggio names the files it made again.
    QStringList tabelle;
    if (!testo.contains(QLatin1String("svuotati e rifatti")))
        return tabelle;
    for (const QString &t : tabelle_di_lavoro())
        if (testo.contains(QStringLiteral("file %1.db").arg(t)) || testo.contains(QStringLiteral(" %1.db,").arg(t)) ||
            testo.contains(QStringLiteral(" %1.db nella").arg(t)))
            tabelle << t;
    return tabelle;
}

QString scrittura_non_riuscita()
{
    return QStringLiteral("Errore: scrittura nell'archivio non riuscita.");
}

QString saldi_non_aggiornati()
{
    return QStringLiteral("Errore: i saldi del conto non sono stati aggiornati.");
}

QString operazione_non_completata(const QString &motivo)
{
    // With an empty reason the parentheses are left out entirely.
    QString m = QStringLiteral("Errore: l'operazione non è stata completata");
    if (!motivo.isEmpty())
        m += QStringLiteral(" (") + motivo + QLatin1Char(')');
    return m + QStringLiteral(". Il programma resta aperto e si può riprovare.");
}

QString archivio_non_trovato(const QString &percorso)
{
    return QStringLiteral("Errore: archivio dati non trovato:\n%1\nIl programma verrà chiuso.").arg(nativo(percorso));
}

QString archivio_non_leggibile(const QString &percorso)
{
    return QStringLiteral("Errore: impossibile leggere l'archivio dati %1: il file non è accessibile "
                          "(mancano i permessi di lettura). I dati dell'archivio non sono stati toccati.")
        .arg(nativo(percorso));
}

QString non_archivio(const QString &percorso)
{
    return QStringLiteral("Errore: il file %1 non è un archivio dati del programma.").arg(nativo(percorso)) +
           rimedio_archivio(percorso);
}

QString archivio_danneggiato(const QString &percorso)
{
    return QStringLiteral("Errore: l'archivio dati %1 è danneggiato.").arg(nativo(percorso)) +
           rimedio_archivio(percorso);
}

QString archivio_piu_recente(const QString &percorso, int dell_archivio, int versione)
{
    return QStringLiteral("Errore: l'archivio dati %1 è stato creato da una versione più recente del programma "
                          "(versione %2 dell'archivio); questo programma legge gli archivi fino alla versione %3.\n"
                          "L'archivio non è stato modificato: per lavorarci serve la versione del programma che lo "
                          "ha creato, o una più recente.")
        .arg(nativo(percorso))
        .arg(dell_archivio)
        .arg(versione);
}

QString archivio_in_sola_lettura(const QString &percorso)
{
    return QStringLiteral("Errore: il file dell'archivio dati %1 è in sola lettura: il programma non può lavorarci. "
                          "I dati dell'archivio non sono danneggiati: per lavorare servono i permessi di scrittura "
                          "sul file.")
        .arg(nativo(percorso));
}

QString cartella_non_scrivibile(const QString &cartella, const QString &percorso)
{
    return QStringLiteral("Errore: la cartella %1 non si può scrivere: il programma non può lavorare sull'archivio "
                          "dati %2. I dati dell'archivio non sono danneggiati: per lavorare servono i permessi di "
                          "scrittura sulla cartella.")
        .arg(nativo(cartella), nativo(percorso));
}

QString archivio_non_preparato(const QString &percorso)
{
    return QStringLiteral("Errore: impossibile preparare l'archivio dati %1.").arg(nativo(percorso));
}

QString sessioni_non_scrivibile(const QString &cartella)
{
    return QStringLiteral("Errore: la cartella %1, che tiene i file di lavoro delle sessioni accanto all'archivio, non "
                          "si può scrivere: il programma non può lavorare. I dati dell'archivio non sono danneggiati: "
                          "per lavorare servono i permessi di scrittura su quella cartella.")
        .arg(nativo(cartella));
}

QString sessioni_non_cartella(const QString &percorso)
{
    return QStringLiteral("Errore: accanto all'archivio c'è un file %1 dove il programma tiene la cartella dei file di "
                          "lavoro delle sessioni: il programma non può lavorare. I dati dell'archivio non sono "
                          "danneggiati: per lavorare si deve spostare o rinominare quel file.")
        .arg(nativo(percorso));
}

QString archivio_non_aggiornato(const QString &motivo)
{
    const QString errore = QStringLiteral("Errore: ");
    // A leading "Errore: " is stripped from the reason so it does not appear twice. "Errore: disco
    // pieno" ends the message as "...com'era.\ndisco pieno".
    return QStringLiteral("Errore: l'archivio dati non è stato aggiornato alla versione del programma ed è rimasto "
                          "com'era.\n") +
           (motivo.startsWith(errore) ? motivo.sliced(errore.size()) : motivo);
}

QString schema_non_valido(const QString &errore)
{
    return QStringLiteral("Lo schema del programma non è valido: ") + errore;
}

QString tabella_non_aggiornabile(const QString &tabella)
{
    return QStringLiteral("la tabella %1 dell'archivio ha una forma che il programma non sa aggiornare senza toccarne "
                          "i dati.")
        .arg(tabella);
}

QString sessione_non_registrata(const QString &cartella)
{
    return QStringLiteral("Errore: impossibile registrare la sessione nella cartella %1: la cartella non si può "
                          "scrivere. I dati dell'archivio non sono danneggiati: per lavorare servono i permessi di "
                          "scrittura su quella cartella.")
        .arg(nativo(cartella));
}

QString lavoro_non_preparato(LavoroNonPronto perche, const QString &tabella)
{
    // `tabella` is used only for FileNonAperto; the other reasons ignore it.
    QString dettaglio;
    switch (perche) {
    case LavoroNonPronto::SessioneSenzaNome:
        dettaglio = QStringLiteral("sessione senza nome.");
        break;
    case LavoroNonPronto::SchemaIlleggibile:
        dettaglio = QStringLiteral("tabelle di lavoro non leggibili.");
        break;
    case LavoroNonPronto::ArchivioNonAperto:
        dettaglio = QStringLiteral("archivio non aperto.");
        break;
    case LavoroNonPronto::FileNonAperto:
        dettaglio = QStringLiteral("file di lavoro %1 non aperto.").arg(tabella);
        break;
    }
    return QStringLiteral("Errore: impossibile preparare i file di lavoro della sessione: ") + dettaglio;
}

QString cartella_lavoro_non_creata(const QString &cartella, const QString &sessioni)
{
    return QStringLiteral("Errore: impossibile creare la cartella %1 dei file di lavoro della sessione: la cartella "
                          "%2 non si può scrivere. L'archivio dati non è stato toccato e i suoi dati non sono "
                          "danneggiati: per lavorare servono i permessi di scrittura su quella cartella.")
        .arg(nativo(cartella), nativo(sessioni));
}

QString stampa_senza_file()
{
    return QStringLiteral("Errore: non è stato indicato il file di stampa.");
}

QString nome_stampa_non_valido(const QString &file)
{
    return QStringLiteral("Errore: il nome del file di stampa \"%1\" non è valido.").arg(file);
}

QString stampa_non_trovata(const QString &nome)
{
    return QStringLiteral("Errore: il file di stampa \"%1\" non è stato trovato nella cartella del programma.")
        .arg(nome);
}

QString stampa_non_valida(const QString &nome, const QString &motivo)
{
    return QStringLiteral("Errore: il file di stampa \"%1\" non è valido (%2).").arg(nome, motivo);
}

QString stampa_senza_dati(const QString &nome)
{
    return QStringLiteral("Errore: il file di stampa \"%1\" non indica i dati da stampare.").arg(nome);
}

QString stampa_non_solo_lettura(const QString &nome)
{
    return QStringLiteral("Errore: la stampa \"%1\" può solo leggere i dati.").arg(nome);
}

QString stampa_senza_campo(const QString &nome, const QString &campo)
{
    return QStringLiteral("Errore: il file di stampa \"%1\" usa il campo \"%2\", che i dati della stampa non hanno.")
        .arg(nome, campo);
}

QString stampa_non_letta(const QString &nome, const QString &perche)
{
    return QStringLiteral("Errore: impossibile leggere i dati della stampa \"%1\".\n%2").arg(nome, perche);
}

QString stampa_interrotta(const QString &nome, const QString &perche)
{
    return QStringLiteral("Errore: la lettura dei dati della stampa \"%1\" si è interrotta: la stampa non è "
                          "completa.\n%2")
        .arg(nome, perche);
}

namespace {

// How every text of a file the program could not write begins.
QString non_scrivibile(const QString &percorso)
{
    // Callers pass the path as it should appear. file_non_scritto gives it unchanged, while
    // file_non_creato first turns it into native separators.
    return QStringLiteral("Errore: impossibile scrivere il file %1").arg(percorso);
}

} // namespace

QString file_non_scritto(const QString &percorso)
{
    return non_scrivibile(percorso) + QLatin1Char('.');
}

QString file_non_creato(const QString &percorso)
{
    return non_scrivibile(nativo(percorso)) +
           QStringLiteral(": la cartella non si può scrivere o il disco è pieno. Nessun file è stato creato.");
}

QString cartella_fatture_mancante(const QString &cartella)
{
    return QStringLiteral("Errore: la cartella fatture_pa non esiste nella cartella del programma (%1): "
                          "il file non è stato creato.")
        .arg(nativo(cartella));
}

QString archivio_esistente(const QString &percorso)
{
    return QStringLiteral("Il file %1 esiste già: non viene sovrascritto.").arg(percorso);
}

QString sql_non_leggibile(const QString &percorso)
{
    return QStringLiteral("Impossibile leggere %1").arg(percorso);
}

QString copia_non_riuscita(const QString &chiave, const QString &argomento)
{
    // Converted to native separators even for keys whose text does not use it, such as OCCUPATO
    // and DANNEGGIATO.
    const QString a = nativo(argomento);
    if (chiave == QLatin1String(copia::ARCHIVIO_MANCANTE))
        return QStringLiteral("Archivio %1 non trovato.").arg(a);
    if (chiave == QLatin1String(copia::CARTELLA_NON_CREATA))
        return QStringLiteral("Impossibile creare la cartella %1.").arg(a);
    if (chiave == QLatin1String(copia::CARTELLA_NON_SCRIVIBILE))
        return QStringLiteral("Impossibile scrivere nella cartella %1: è di sola lettura, piena o non accessibile.")
            .arg(a);
    if (chiave == QLatin1String(copia::SPAZIO_ESAURITO))
        return QStringLiteral("Spazio esaurito nella cartella %1.").arg(a);
    if (chiave == QLatin1String(copia::OCCUPATO))
        return QStringLiteral("L'archivio è rimasto occupato da un'altra copia del programma: riprovare più tardi.");
    if (chiave == QLatin1String(copia::DANNEGGIATO))
        return QStringLiteral(
            "L'archivio è danneggiato: la copia non è stata fatta, quella precedente è stata lasciata com'era.");
    if (chiave == QLatin1String(copia::NON_INTEGRA))
        return QStringLiteral("La copia non è integra: quella precedente è stata lasciata com'era.");
    if (chiave == QLatin1String(copia::NON_SOSTITUITA))
        return QStringLiteral("Impossibile sostituire la copia precedente %1.").arg(a);
    // Any key that matches none of the copia constants, an empty one included, gets this general
    // text.
    return QStringLiteral("Copia dell'archivio non riuscita: quella precedente è stata lasciata com'era.");
}

QString copia_non_avviata()
{
    return QStringLiteral("Errore: impossibile avviare la copia di backup.");
}

QString copia_non_creata(const QString &destinazione, const QString &perche)
{
    // The reason, when there is one, goes on a new line after "\r\n". An empty reason leaves just
    // the first sentence.
    return QStringLiteral("Errore: la copia di backup non è stata creata in ") + destinazione + QStringLiteral(".") +
           (perche.isEmpty() ? QString() : QStringLiteral("\r\n") + perche);
}

} // namespace errori

} // namespace dati
