/*
 * Runs outside programs, either detached or to their end, and opens files with their default
 * program. A recording switch makes each of these append the request to a list and return a preset
 * outcome instead of starting anything. esegui_e_attendi polls the process in short steps and
 * hands each complete line of standard output to leggi_avanzamento. That function updates the
 * result and whichever wait box is showing.
 */
#include "platform/programmi_esterni.h"

#include "app/condivisi.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QUrl>

#include <algorithm>
#include <memory>

namespace piattaforma {

namespace {
bool registrazione = false;
bool esito_registrato = true;
// The default recorded run: started, exit code 0, so riuscito() is true.
EsitoProgramma esito_atteso{true, 0, {}};
QList<ProgrammaAvviato> avviati;
QStringList aperti;

constexpr int ATTESA_MS = 500; // a quicker program shows no box
// How long each wait for the end lasts before the loop reads output and repaints.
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

AttesaProgramma::AttesaProgramma(const QString &testo)
{
    // Without a QApplication, dialogo stays null and every method below does nothing.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    dialogo = std::make_unique<QProgressDialog>(testo, QString(), 0, 0);
    dialogo->setWindowTitle(app::titolo_programma);
    dialogo->setWindowModality(Qt::ApplicationModal);
    // With 0 the dialog shows at once instead of after its own delay.
    dialogo->setMinimumDuration(0);
    dialogo->setMinimumWidth(420);
    dialogo->show();
    // Painted now: the caller may have work to do before anything else paints.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

AttesaProgramma::~AttesaProgramma() = default;

void AttesaProgramma::imposta_testo(const QString &testo)
{
    if (dialogo)
        dialogo->setLabelText(testo);
}

void AttesaProgramma::imposta_avanzamento(int percento)
{
    if (!dialogo)
        return;
    if (percento < 0) {
        // A range of 0 to 0 makes QProgressDialog show a busy bar with no value.
        dialogo->setRange(0, 0);
        return;
    }
    dialogo->setRange(0, 100);
    dialogo->setValue(std::min(percento, 100));
}

namespace {

// One line of a program's standard output about its progress (see esegui_e_attendi).
void leggi_avanzamento(const QString &riga, AttesaProgramma *attesa, EsitoProgramma &esito)
{
    // "esito fatto 3 righe" gives key "fatto" and argument "3 righe"; "esito fatto" alone gives an
    // empty argument.
    if (riga.startsWith(QLatin1String("esito "))) {
        const QString resto = riga.mid(6).trimmed();
        const qsizetype spazio = resto.indexOf(QLatin1Char(' '));
        esito.chiave_esito = spazio < 0 ? resto : resto.left(spazio);
        esito.argomento_esito = spazio < 0 ? QString() : resto.mid(spazio + 1).trimmed();
        return;
    }
    if (riga.startsWith(QLatin1String("fase "))) {
        if (attesa) {
            attesa->imposta_testo(riga.mid(5));
            attesa->imposta_avanzamento(-1);
        }
        return;
    }
    const QStringList parti = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool fatti_ok = false, totale_ok = false;
    const qint64 fatti = parti.value(1).toLongLong(&fatti_ok);
    const qint64 totale = parti.value(2).toLongLong(&totale_ok);
    // Any line other than exactly "avanzamento N M", with whole numbers and N not negative, is
    // ignored.
    if (parti.size() != 3 || parti.first() != QLatin1String("avanzamento") || !fatti_ok || !totale_ok || fatti < 0)
        return;
    // "avanzamento 3 8" gives 300 / 8 = 37; a count above the total stays at 100; a total of 0 or
    // less gives -1, the moving bar.
    const int percento = totale > 0 ? static_cast<int>(std::min<qint64>(100, fatti * 100 / totale)) : -1;
    // A percent is recorded only when it differs from the last one, so -1 and repeated reports
    // never enter the list.
    if (percento >= 0 && (esito.avanzamenti.isEmpty() || esito.avanzamenti.last() != percento))
        esito.avanzamenti << percento;
    if (attesa)
        attesa->imposta_avanzamento(percento);
}

} // namespace

EsitoProgramma esegui_e_attendi(const QString &programma, const QStringList &argomenti, const QString &testo,
                                AttesaProgramma *attesa)
{
    if (registrazione) {
        avviati.append({programma, argomenti});
        return esito_atteso;
    }
    EsitoProgramma esito;
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(programma, argomenti);
    // A program that never starts returns with avviato false and codice -1.
    if (!p.waitForStarted())
        return esito;
    esito.avviato = true;
    // Closing its input means a program that reads standard input gets end of file instead of
    // waiting.
    p.closeWriteChannel();
    if (attesa)
        attesa->imposta_testo(testo);
    QElapsedTimer orologio;
    orologio.start();
    std::unique_ptr<AttesaProgramma> propria;
    const auto leggi_righe = [&] {
        while (p.canReadLine())
            leggi_avanzamento(QString::fromLocal8Bit(p.readLine()).trimmed(), attesa, esito);
    };
    while (!p.waitForFinished(PASSO_MS)) {
        // waitForFinished also returns false when the process is no longer running; this check
        // ends the loop instead of spinning.
        if (p.state() == QProcess::NotRunning)
            break;
        // The function's own box is made once, only when none was passed, after ATTESA_MS; propria
        // destroys it on return.
        if (!attesa && orologio.elapsed() >= ATTESA_MS) {
            propria = std::make_unique<AttesaProgramma>(testo);
            attesa = propria.get();
        }
        leggi_righe();
        // Painting, and the timers that move a bar with nothing to count: nothing the user does
        // runs while the program works.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Reads the lines still buffered when the process ended.
    leggi_righe();
    // After a crash codice stays at -1.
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

// Also clears both lists and restores the default expected outcome, so imposta_esito_atteso has to
// be called after this.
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

} // namespace piattaforma
