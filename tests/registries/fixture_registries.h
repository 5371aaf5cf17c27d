#pragma once
// A second copy of the program on the same db.mdb, and the check that a window's write refused
// while that copy holds the file leaves everything as it was. Shared by the register and the
// article tests.
#include <QString>
#include <QStringList>

class AmbienteTest;
struct sqlite3;

// Its own connection to the file; blocca() holds a write transaction (as another copy saving a
// document does) until sblocca() or the end.
class AltraCopia
{
public:
    explicit AltraCopia(const QString &file_db);
    ~AltraCopia();
    AltraCopia(const AltraCopia &) = delete;
    AltraCopia &operator=(const AltraCopia &) = delete;

    bool blocca();
    void sblocca();

private:
    sqlite3 *conn = nullptr;
};

// The message of a write refused because another copy holds the file.
QString messaggio_archivio_occupato();

// One write of a window tried while another copy holds the file.
struct ScritturaRifiutata
{
    QString finestra;    // the registered window
    QString prepara;     // SQL run first (may be empty); the row it adds is clicked in `lista`
    QString lista;       // the list whose row carrying that id is clicked (empty: none)
    QStringList caselle; // "name=text" typed into a box, "name#id" chooses a combo entry
    QString pulsante;    // pressed; every question is answered Yes
    QString tabella;     // whose rows must stay as they were
};

// The columns of a table of such writes (a _data function adds them, then its rows).
void colonne_scrittura_rifiutata();
// The current row of that table; `tipologia`, when given, takes the place of "#T" in the boxes.
ScritturaRifiutata scrittura_rifiutata_corrente(qint64 tipologia = -1);

// Opens the window, fills it, holds the file from a second connection and presses the button:
// the one box shown after any question is the busy message, the table is unchanged and every
// typed box still holds its text. Fails the running test otherwise.
void verifica_scrittura_rifiutata(AmbienteTest &amb, const ScritturaRifiutata &caso);
