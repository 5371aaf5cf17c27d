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

// Opens a file with the system's default program for it; false when that failed.
bool apri_file(const QString &percorso);

// Tests: record instead of starting. While recording, avvia_programma answers `esito`.
void registra_programmi(bool attivo, bool esito = true);
const QList<ProgrammaAvviato> &programmi_avviati();
void svuota_programmi_avviati();
const QStringList &file_aperti();

} // namespace piattaforma
