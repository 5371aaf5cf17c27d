#pragma once
// What the peak-memory tools (scorri_liste, sessione_finanze) share: the program set up on a
// working copy of a data set, as after a login, and a long list scrolled to its last row.
#include "app/calcolo_di_fondo.h"
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "platform/messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace memoria {

// A line of /proc/self/status in MB ("VmRSS" the memory held now, "VmHWM" its peak so far).
inline double memoria_mb(const char *voce)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &riga : f.readAll().split('\n'))
        if (riga.startsWith(voce))
            return riga.mid(riga.indexOf(':') + 1).trimmed().split(' ').first().toDouble() / 1024;
    return -1;
}

// The program's state on a copy of `file` made in a temporary folder beside it (removed at the
// end): the copy opened as the program's database, message boxes recorded.
class CopiaDiLavoro
{
public:
    CopiaDiLavoro(const char *programma, const char *file)
        : cartella(QFileInfo(QString::fromLocal8Bit(file)).absolutePath() + QStringLiteral("/") +
                   QLatin1String(programma) + QStringLiteral("-XXXXXX"))
    {
        if (!cartella.isValid() ||
            !QFile::copy(QString::fromLocal8Bit(file), QDir(cartella.path()).filePath(QStringLiteral("db.mdb")))) {
            std::fprintf(stderr, "%s: impossibile copiare %s\n", programma, file);
            return;
        }
        piattaforma::imposta_backend_messaggi(&messaggi);
        imposta_cartella_applicazione(cartella.path());
        aperta = apri_database();
    }
    ~CopiaDiLavoro() { piattaforma::imposta_backend_messaggi(nullptr); }
    CopiaDiLavoro(const CopiaDiLavoro &) = delete;
    CopiaDiLavoro &operator=(const CopiaDiLavoro &) = delete;

    bool pronta() const { return aperta; }

private:
    QTemporaryDir cartella;
    piattaforma::MessaggiRegistrati messaggi;
    bool aperta = false;
};

// Takes `lista` to its last row as a user does, with End (the rest of the rows is read apart),
// and waits for the rows and the repaint; the rows it holds then.
inline int scorri(QListView *lista)
{
    lista->setFocus();
    QKeyEvent premuto(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QKeyEvent lasciato(QEvent::KeyRelease, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(lista, &premuto);
    QCoreApplication::sendEvent(lista, &lasciato);
    app::CalcoloDiFondo::attendi_tutti();
    QCoreApplication::processEvents();
    lista->repaint();
    return lista->model()->rowCount();
}

// Runs `sessione` as the tool `programma` (offscreen unless a display is asked for, Italian) on
// a working copy of the data set its one argument names; the exit code.
inline int avvia(int argc, char **argv, const char *programma, const std::function<int()> &sessione)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (argc != 2) {
        std::fprintf(stderr, "uso: %s FILE.mdb\n", programma);
        return 2;
    }
    CopiaDiLavoro copia(programma, argv[1]);
    return copia.pronta() ? sessione() : 1;
}

} // namespace memoria
