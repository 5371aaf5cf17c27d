#include "platform/programmi_esterni.h"

#include <QProcess>

namespace piattaforma {

namespace {
bool registrazione = false;
bool esito_registrato = true;
QList<ProgrammaAvviato> avviati;
} // namespace

bool avvia_programma(const QString &programma, const QStringList &argomenti)
{
    if (registrazione) {
        avviati.append({programma, argomenti});
        return esito_registrato;
    }
    return QProcess::startDetached(programma, argomenti);
}

void registra_programmi(bool attivo, bool esito)
{
    registrazione = attivo;
    esito_registrato = esito;
    avviati.clear();
}

const QList<ProgrammaAvviato> &programmi_avviati() { return avviati; }
void svuota_programmi_avviati() { avviati.clear(); }

} // namespace piattaforma
