#pragma once
// Starting an outside program without waiting for it: always an argument list, never a shell line.
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QProgressDialog;

namespace piattaforma {

struct ProgrammaAvviato
{
    QString programma;
    QStringList argomenti;
};

// Starts the program detached; false when it could not be started.
bool avvia_programma(const QString &programma, const QStringList &argomenti);

// How a program run to its end went.
struct EsitoProgramma
{
    bool avviato = false;        // false: it could not be started at all
    int codice = -1;             // its exit code; -1 when it crashed or was not started
    QString messaggi;            // what it wrote on its error output, trimmed
    QList<int> avanzamenti = {}; // the percents it reported done, in order, each once
    // How it said it ended, on a line "esito CHIAVE ARGOMENTO" of its standard output: the key
    // (empty when it said nothing) and the rest of the line.
    QString chiave_esito = {};
    QString argomento_esito = {};
    bool riuscito() const { return avviato && codice == 0; }
};

// The box of a wait for a program: no buttons, titled with the program's title, a text and a bar,
// shown from the moment it is made (so a caller with work to do before the program starts makes
// it first, and the user never looks at an empty screen). No click or key reaches the program's
// windows while it is there. Without a graphical interface there is no box.
class AttesaProgramma
{
public:
    explicit AttesaProgramma(const QString &testo);
    ~AttesaProgramma();
    AttesaProgramma(const AttesaProgramma &) = delete;
    AttesaProgramma &operator=(const AttesaProgramma &) = delete;

    void imposta_testo(const QString &testo);
    // The bar at `percento` (0 to 100); a negative one: nothing to count, a bar moving on its own.
    void imposta_avanzamento(int percento);

private:
    std::unique_ptr<QProgressDialog> dialogo;
};

// Runs the program and waits for its end. Meanwhile the windows keep painting, and a box shows
// `testo`: `attesa` when given (its text becomes `testo`), otherwise one of its own once the
// program has taken half a second. The program may report how far it is on its standard output,
// one line at a time: "avanzamento DONE TOTAL" (whole numbers; the bar at DONE / TOTAL, moving on
// its own while TOTAL is 0) and "fase TEXT" (the box shows TEXT, the bar moving on its own until
// the next "avanzamento"); other lines are ignored.
EsitoProgramma esegui_e_attendi(const QString &programma, const QStringList &argomenti, const QString &testo,
                                AttesaProgramma *attesa = nullptr);

// Opens a file with the system's default program for it; false when that failed.
bool apri_file(const QString &percorso);

// Tests: record instead of starting. While recording, avvia_programma answers `esito`, and
// esegui_e_attendi answers what imposta_esito_atteso set (by default a run that succeeded).
void registra_programmi(bool attivo, bool esito = true);
void imposta_esito_atteso(const EsitoProgramma &esito);
const QList<ProgrammaAvviato> &programmi_avviati();
const QStringList &file_aperti();

} // namespace piattaforma
