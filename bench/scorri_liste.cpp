// scorri_liste FILE.mdb
// Opens both document lists on a data set and scrolls each to its last row, as a user holding
// End would, so that the program's peak memory can be read (run it under /usr/bin/time -v).
// Works on a copy: the data set is never changed.
#include "app/finestre.h"
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/incoming/zoom_fatture_entrata.h"
#include "documents/modello_documenti.h"
#include "platform/messaggi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Scrolls `lista` to its end, page after page, painting as it goes; the rows it holds then.
int scorri(QWidget *finestra, const char *nome, documenti::ModelloRighe *modello)
{
    auto *lista = finestra->findChild<QListView *>(QString::fromLatin1(nome));
    finestra->resize(1600, 900);
    finestra->show();
    QCoreApplication::processEvents();
    do {
        lista->scrollToBottom();
        QCoreApplication::processEvents();
    } while (modello->canFetchMore({}));
    lista->scrollToBottom();
    lista->repaint();
    return modello->rowCount();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    if (argc != 2) {
        std::fprintf(stderr, "uso: scorri_liste FILE.mdb\n");
        return 2;
    }
    QTemporaryDir cartella(QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath() +
                           QStringLiteral("/scorri-XXXXXX"));
    if (!cartella.isValid() ||
        !QFile::copy(QString::fromLocal8Bit(argv[1]), QDir(cartella.path()).filePath(QStringLiteral("db.mdb")))) {
        std::fprintf(stderr, "scorri_liste: impossibile copiare %s\n", argv[1]);
        return 1;
    }
    piattaforma::MessaggiRegistrati messaggi;
    piattaforma::imposta_backend_messaggi(&messaggi);
    imposta_cartella_applicazione(cartella.path());
    if (!apri_database())
        return 1;
    registra_tutte_le_finestre();

    auto *uscita = apri<documenti::Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    auto *entrata = apri<zoom_fatture_entrata>(QStringLiteral("zoom_fatture_entrata"));
    if (!uscita || !entrata) {
        std::fprintf(stderr, "scorri_liste: liste non aperte\n");
        return 1;
    }
    const int n_uscita = scorri(uscita, "List1", uscita->modello());
    const int n_entrata = scorri(entrata, "List1", entrata->modello());
    std::printf("righe: uscita %d, entrata %d\n", n_uscita, n_entrata);
    chiudi_tutte_le_finestre();
    piattaforma::imposta_backend_messaggi(nullptr);
    return 0;
}
