#include "platform/programmi_esterni.h"

#include "app/condivisi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>

#include <memory>

namespace piattaforma {

namespace {
bool registrazione = false;
bool esito_registrato = true;
EsitoProgramma esito_atteso{true, 0, {}};
QList<ProgrammaAvviato> avviati;
QStringList aperti;

constexpr int ATTESA_MS = 500; // a quicker program shows no box
constexpr int PASSO_MS = 50;
} // namespace

bool avvia_programma(const QString &programma, const QStringList &argomenti)
{
    if (registrazione) {
        avviati.append({programma, argomenti});
        return esito_registrato;
    }
    return QProcess::startDetached(programma, argomenti);
}

EsitoProgramma esegui_e_attendi(const QString &programma, const QStringList &argomenti, const QString &testo)
{
    if (registrazione) {
        avviati.append({programma, argomenti});
        return esito_atteso;
    }
    EsitoProgramma esito;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programma, argomenti);
    if (!p.waitForStarted())
        return esito;
    esito.avviato = true;
    p.closeWriteChannel();
    QElapsedTimer orologio;
    orologio.start();
    std::unique_ptr<QProgressDialog> dialogo;
    while (!p.waitForFinished(PASSO_MS)) {
        if (p.state() == QProcess::NotRunning)
            break;
        if (!dialogo && orologio.elapsed() >= ATTESA_MS && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            dialogo = std::make_unique<QProgressDialog>(testo, QString(), 0, 0);
            dialogo->setWindowTitle(app::titolo_programma);
            dialogo->setWindowModality(Qt::ApplicationModal);
            dialogo->setMinimumDuration(0);
            dialogo->show();
        }
        // Only painting: nothing the user does runs while the program works.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    }
    if (p.exitStatus() == QProcess::NormalExit)
        esito.codice = p.exitCode();
    esito.messaggi = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return esito;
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
    esito_atteso = EsitoProgramma{true, 0, {}};
    avviati.clear();
    aperti.clear();
}

void imposta_esito_atteso(const EsitoProgramma &esito)
{
    esito_atteso = esito;
}

const QStringList &file_aperti()
{
    return aperti;
}

const QList<ProgrammaAvviato> &programmi_avviati()
{
    return avviati;
}
void svuota_programmi_avviati()
{
    avviati.clear();
}

} // namespace piattaforma
