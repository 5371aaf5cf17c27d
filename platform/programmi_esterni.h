#pragma once
// Starting an outside program without waiting for it: always an argument list, never a shell line.
#include <QList>
#include <QString>
#include <QStringList>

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
    bool avviato = false; // false: it could not be started at all
    int codice = -1;      // its exit code; -1 when it crashed or was not started
    QString messaggi;     // what it wrote on its error output, trimmed
    bool riuscito() const { return avviato && codice == 0; }
};
// Runs the program and waits for its end. Meanwhile the windows keep painting and, once it has
// taken half a second, a busy box without buttons shows `testo`; no click or key reaches the
// program's windows until it ends.
EsitoProgramma esegui_e_attendi(const QString &programma, const QStringList &argomenti, const QString &testo);

// Opens a file with the system's default program for it; false when that failed.
bool apri_file(const QString &percorso);

// Tests: record instead of starting. While recording, avvia_programma answers `esito`, and
// esegui_e_attendi answers what imposta_esito_atteso set (by default a run that succeeded).
void registra_programmi(bool attivo, bool esito = true);
void imposta_esito_atteso(const EsitoProgramma &esito);
const QList<ProgrammaAvviato> &programmi_avviati();
void svuota_programmi_avviati();
const QStringList &file_aperti();

} // namespace piattaforma
