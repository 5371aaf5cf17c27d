#pragma once
// A second copy of the program on the same db.mdb, and the check that a window's write refused
// while that copy holds the file leaves everything as it was. Shared by the register and the
// article tests.
#include "app/registro.h"
#include "db/query.h"

#include <QString>
#include <QStringList>
#include <functional>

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

// An engine write as the tests run it, `occupato`: while another copy holds the file (the
// program's wait for it cut short). The message of the outcome, empty when the write was done,
// rifiuto_senza_messaggio() for a refusal that has nothing to say.
QString esito_scrittura(AmbienteTest &amb, bool occupato, const std::function<dati::Esito()> &scrittura);

QString rifiuto_senza_messaggio();

// A register's engine writes, as a table of cases names them.
struct ScrittureRegistro
{
    std::function<dati::Esito()> inserisci, modifica, elimina;
};
// The writes of a register kept by app::Registro, of `valore` and row `id`.
template <class Valore>
ScrittureRegistro scritture(const app::Registro<Valore> &registro, qint64 id, const Valore &valore)
{
    return {[&registro, &valore] { return registro.inserisci(valore); },
            [&registro, id, &valore] { return registro.modifica(id, valore); },
            [&registro, id] { return registro.elimina(id); }};
}
// esito_scrittura of the write named by `operazione`: "inserisci", "modifica" or "elimina".
QString esito_scrittura(AmbienteTest &amb, bool occupato, const QString &operazione, const ScrittureRegistro &s);

// Every row of `tabella` in key order, `colonne` (an SQL list) joined by ':' and the rows by ' '.
QString righe_tabella(const QString &tabella, const QString &colonne);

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
