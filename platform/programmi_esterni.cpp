#include "platform/programmi_esterni.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace piattaforma {

namespace {
bool registrazione = false;
bool esito_registrato = true;
QList<ProgrammaAvviato> avviati;
QStringList aperti;
} // namespace

bool avvia_programma(const QString &programma, const QStringList &argomenti)
{
    if (registrazione) {
        avviati.append({programma, argomenti});
        return esito_registrato;
    }
    return QProcess::startDetached(programma, argomenti);
}

bool apri_file(const QString &percorso)
{
    if (registrazione) {
        aperti.append(percorso);
        return esito_registrato;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(percorso));
}

void registra_programmi(bool attivo, bool esito)
{
    registrazione = attivo;
    esito_registrato = esito;
    avviati.clear();
    aperti.clear();
}

const QStringList &file_aperti() { return aperti; }

const QList<ProgrammaAvviato> &programmi_avviati() { return avviati; }
void svuota_programmi_avviati() { avviati.clear(); }

} // namespace piattaforma
