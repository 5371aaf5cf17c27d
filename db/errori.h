#pragma once
// The failures the program tells the user, in one table: each text in Italian, with what to do,
// and named by the file where the failure happened (the shared archive, or one of the session's
// work files). Whoever meets a failure asks this table for its words; no text of a failure is
// written anywhere else.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QSqlError;
struct sqlite3;

namespace dati {

// Which file a failure of the database concerns: the shared archive, or this session's work files
// (the folder "sessioni/<session>" beside the archive, thrown away at the end of the session).
class FileDati
{
public:
    enum Tipo { Archivio, Lavoro };
    FileDati(Tipo tipo = Archivio)
        : genere(tipo)
    {}
    Tipo tipo() const { return genere; }
    bool operator==(Tipo t) const { return genere == t; }

private:
    Tipo genere;
};

// The one translation of the database's failures for the user, each with what to do: damaged,
// read-only (the file, or its folder), disk full, busy with another copy, cannot be opened, the
// disk's own error. The database's own words reach the user only when they are the program's (the
// text of a refusing trigger); otherwise they go to the log, never to a message box. "Put the
// backup in its place" is said only of an archive that is not sound.
QString messaggio_errore(const QSqlError &errore, FileDati file = FileDati::Archivio);
QString messaggio_errore(int codice, const QString &testo_database, FileDati file = FileDati::Archivio);
// A failure of the session's work files (db/lavoro.h) of the tables `tabelle`, for the user: the
// files named, what to do, and that the archive was not touched (never its remedy).
QString messaggio_errore_lavoro(int codice, const QString &testo_database, const QStringList &tabelle);

// A failure of the database as the program met it: SQLite's result and words, and the file it lies
// in. Found once, where the statement failed (trova_guasto), before anything else runs on its
// connection or changes the files; every message of it is made from it.
struct Guasto
{
    enum class Dove {
        // Not told apart by a check: a write's failure (a full disk, a lock, a file that cannot
        // be written), which lies in the file the write names (FileDati, the caller's).
        Detta,
        // A damaged page or a read the disk refused, while the work files the statement reads are
        // sound: the archive's.
        Archivio,
        // The session's work files `tabelle`, found damaged or unreadable: made again (at once,
        // or once the transaction under way on the thread ends).
        FileDiLavoro,
        // The work files the statement read were emptied and made again under it: its rows are
        // gone.
        RighePerse,
    };
    Guasto() = default;
    // SQLite's result `codice` and words `testo`, in the file the failing write names.
    Guasto(int codice, const QString &testo)
        : codice(codice)
        , testo(testo)
    {}
    int codice = 0;
    QString testo; // the engine's words: for the log
    Dove dove = Dove::Detta;
    QStringList tabelle;  // FileDiLavoro: the work tables whose files failed
    bool rifatti = false; // FileDiLavoro: their files were made again at once
    // What the user is told of it; `file` is the file the failing write names (Dove::Detta).
    QString messaggio(FileDati file = FileDati::Archivio) const;
};

// The one rule for which file a failure lies in, for every statement, whether it reads or writes
// the archive, the session's work files, or both: SQLite's result `codice` (extended) and words
// `testo`, met by the statement `sql` on `conn`, which began when the count of the work files'
// remakes (rifacimenti_di_lavoro) was `rifacimenti`.
// - A statement that involves work files, met by a remake of them since it began (or under way),
//   lost its rows: RighePerse, whatever that brought (no such table, the schema changed, a page
//   read half-way).
// - A damaged page or a read the disk refused: the work files the statement involves (every one,
//   when that cannot be told) are read whole from the disk, and the check decides: those found
//   unsound are the failure's, and made again; when they are sound it is the archive's.
// - Anything else is the failing write's own, told by the file it names.
// Never a guess from the connection, nor from the tables the statement names.
Guasto trova_guasto(int codice, const QString &testo, sqlite3 *conn, const QByteArray &sql, qint64 rifacimenti);

// The cause SQLite's result `codice` tells of: the index of a file's log that cannot grow (the
// system says an I/O error of it) is a full disk.
int causa_errore(int codice);
// True when SQLite's result `codice` says that the file is not a sound database (a damaged page, a
// header that is not SQLite's).
bool codice_di_danno(int codice);

// What the user can do with an archive file (`percorso`) that is not a sound archive of the
// program: put the last backup copy in its place.
QString rimedio_archivio(const QString &percorso);

namespace errori {

// ---- readings ----

// Said after the cause of a reading that stopped on an error.
QString lettura_interrotta();

// ---- the session's work rows (db/lavoro.h) ----

// A print or a list that would read the rows of a reading that failed: they are gone.
QString lettura_di_lavoro_fallita();
// A print or a list that would read rows of a work file emptied and made again since they were
// read: the files of the work tables `tabelle` (when known) named.
QString righe_di_lavoro_rifatte(const QStringList &tabelle = {});
// The work tables whose files the message `testo` says were (or are being) emptied and made again.
QStringList file_rifatti_nel_messaggio(const QString &testo);

// ---- writes ----

// A write asked of a transaction that never began, or ended without saying why.
QString scrittura_non_riuscita();
// The running balances of a ledger account could not be written after its entries changed.
QString saldi_non_aggiornati();

// ---- work that stopped ----

// Work that stopped on an exception (`motivo` its text, may be empty): the operation was not
// completed (its transaction rolled back), the program goes on.
QString operazione_non_completata(const QString &motivo);

// ---- the archive at start (db/apertura.h) ----

QString archivio_non_trovato(const QString &percorso);
QString archivio_non_leggibile(const QString &percorso);
// A file whose header is not that of a database, or a database without the program's tables.
QString non_archivio(const QString &percorso);
// A database of the program whose pages cannot be read whole (its first one included).
QString archivio_danneggiato(const QString &percorso);
QString archivio_piu_recente(const QString &percorso, int dell_archivio, int versione);
QString archivio_in_sola_lettura(const QString &percorso);
QString cartella_non_scrivibile(const QString &cartella, const QString &percorso);
QString archivio_non_preparato(const QString &percorso);
// The folder of the sessions' work files (`cartella`) cannot be written.
QString sessioni_non_scrivibile(const QString &cartella);
// Where the folder of the sessions' work files belongs stands something that is not a folder.
QString sessioni_non_cartella(const QString &percorso);

// ---- the upgrade of the archive at start (db/aggiornamento.h) ----

// The archive was not brought up to the program's version and is as it was; `motivo` says why
// (a leading "Errore: " of it is left out).
QString archivio_non_aggiornato(const QString &motivo);
// Why: the schema the program carries is not valid (`errore`: the database's words).
QString schema_non_valido(const QString &errore);
// Why: the archive's table `tabella` has a form the upgrade cannot change without touching its rows.
QString tabella_non_aggiornabile(const QString &tabella);

// ---- the session ----

// The session's lock could not be made in the sessions' folder `cartella` (the login).
QString sessione_non_registrata(const QString &cartella);
// Why the session's work files could not be made ready, when the database says nothing of it.
enum class LavoroNonPronto {
    SessioneSenzaNome, // the session's id gives no folder name
    SchemaIlleggibile, // the work tables the program carries could not be read
    ArchivioNonAperto, // the archive's connection is not open
    FileNonAperto,     // the work table's file is not attached (`tabella`)
};
QString lavoro_non_preparato(LavoroNonPronto perche, const QString &tabella = QString());
// The session's work folder `cartella` could not be made inside `sessioni`.
QString cartella_lavoro_non_creata(const QString &cartella, const QString &sessioni);

// ---- a report's layout file and its data (reports/) ----
//
// `nome` is the layout file's bare name ("fatture.rpt").

// No layout file was named, or its name `file` leaves no file name.
QString stampa_senza_file();
QString nome_stampa_non_valido(const QString &file);
// The layout file is not in the application folder.
QString stampa_non_trovata(const QString &nome);
// The layout file cannot be read as a layout: `motivo` says where and why ("riga 4: ...").
QString stampa_non_valida(const QString &nome, const QString &motivo);
// The layout names no data to print.
QString stampa_senza_dati(const QString &nome);
// The layout's data would be anything but a reading.
QString stampa_non_solo_lettura(const QString &nome);
// The rows lack the field `campo` the layout uses.
QString stampa_senza_campo(const QString &nome, const QString &campo);
// The rows could not be read (`perche`: the database's failure, as messaggio_errore says it).
QString stampa_non_letta(const QString &nome, const QString &perche);
// The reading of the rows stopped half-way (`perche` as above): the print is not whole.
QString stampa_interrotta(const QString &nome, const QString &perche);

// ---- files the program writes ----

// The file `percorso` (a print saved as PDF) could not be written; nothing was left in its place.
QString file_non_scritto(const QString &percorso);
// The file `percorso` (an electronic invoice) could not be written, with what to look at: the
// folder, or the disk's room. No file was made.
QString file_non_creato(const QString &percorso);
// The folder `cartella` the electronic invoices are written in is not there.
QString cartella_fatture_mancante(const QString &cartella);
// A new archive `percorso` is not made where a file already stands (the tool that makes db.mdb).
QString archivio_esistente(const QString &percorso);
// The SQL file `percorso` a new archive is made from cannot be read.
QString sql_non_leggibile(const QString &percorso);

// ---- the backup at exit (scripts/crea_copia.sh) ----

// The script says how it ended on a line "esito <chiave> <argomento>"; these are the keys.
namespace copia {
inline constexpr const char *ARCHIVIO_MANCANTE = "archivio_mancante";             // argument: the archive
inline constexpr const char *CARTELLA_NON_CREATA = "cartella_non_creata";         // the target's folder
inline constexpr const char *CARTELLA_NON_SCRIVIBILE = "cartella_non_scrivibile"; // the target's folder
inline constexpr const char *SPAZIO_ESAURITO = "spazio_esaurito";                 // the target's folder
inline constexpr const char *OCCUPATO = "occupato";
inline constexpr const char *DANNEGGIATO = "danneggiato";
inline constexpr const char *NON_RIUSCITA = "non_riuscita";
inline constexpr const char *NON_INTEGRA = "non_integra";
inline constexpr const char *NON_SOSTITUITA = "non_sostituita"; // the previous backup
} // namespace copia
// What the user is told of a backup that ended as the script's `chiave` says (its `argomento`);
// a key this table does not know is told as a copy that failed.
QString copia_non_riuscita(const QString &chiave, const QString &argomento);
// The program's own words around it: the backup did not start, or did not end with a copy at
// `destinazione` (`perche`: copia_non_riuscita's text, or empty).
QString copia_non_avviata();
QString copia_non_creata(const QString &destinazione, const QString &perche);

} // namespace errori

} // namespace dati
