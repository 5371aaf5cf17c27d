// stampa_lunga FILE.mdb
// Runs "Grafico Vendite x Cliente" of the whole history from the statistics window, as a user
// would: the rows read off the interface thread, the preview's first page painted while they
// come, every page counted, the preview walked from the first page to the last, closed. Prints the times, the
// pages and the program's memory: before the print, at its peak and after the preview is closed.
// Works on a copy: the data set is never changed. With STAMPA_LUNGA_A_MANO set (and a display),
// the preview is left to the user once its first page is painted, to try it by hand.
#include "app/calcolo_di_fondo.h"
#include "app/finestre.h"
#include "bench/memoria.h"
#include "reports/anteprima.h"
#include "statistics/statistiche_vendite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtCore/qtestsupport_core.h>

namespace {

// Pages visited on the walk from the first to the last: about this many, evenly spread.
constexpr int TAPPE = 400;

} // namespace

int main(int argc, char **argv)
{
    return memoria::avvia(argc, argv, "stampa_lunga", [] {
        // The layouts lie beside the program, as they ship.
        const QDir layout(QStringLiteral(BRIVAO_LAYOUTS_DIR));
        for (const QString &f : layout.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(layout.filePath(f), percorso_applicazione(f));
        registra_tutte_le_finestre();
        auto *w = apri<statistics::statistiche_vendite>(QStringLiteral("statistiche_vendite"));
        if (!w) {
            std::fprintf(stderr, "stampa_lunga: finestra non aperta\n");
            return 1;
        }
        w->resize(1366, 768);
        w->show();
        app::CalcoloDiFondo::attendi_tutti();
        w->Text2->clear();
        w->Text3->clear();
        const double prima = memoria::memoria_mb("VmRSS");

        QElapsedTimer orologio;
        qint64 dati_ms = -1, prima_pagina_ms = -1, contate_ms = -1;
        int pagine = 0, massimo_blocchi = 0;
        qsizetype massimo_immagini = 0;
        bool vista = false;
        // Looks for the preview every few milliseconds while the rows are read; then works it.
        QTimer guarda;
        guarda.setInterval(5);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            auto *a = qobject_cast<report::AnteprimaStampa *>(QApplication::activeModalWidget());
            if (!a || vista)
                return;
            vista = true;
            guarda.stop();
            dati_ms = orologio.elapsed();
            // The first page painted, then the count and the walk, the event loop running meanwhile.
            if (!QTest::qWaitFor([a] { return a->pagine_disegnate() > 0; }, 60000)) {
                a->reject();
                return;
            }
            prima_pagina_ms = orologio.elapsed();
            if (qEnvironmentVariableIsSet("STAMPA_LUNGA_A_MANO"))
                return;
            if (!QTest::qWaitFor([a] { return a->lavoro().contata(); }, 3600000))
                std::fprintf(stderr, "stampa_lunga: pagine non contate in tempo\n");
            contate_ms = orologio.elapsed();
            pagine = a->lavoro().pagine();
            const int passo = std::max(1, pagine / TAPPE);
            for (int n = 0; n < pagine; n += passo) {
                a->vai_a(n);
                a->repaint();
                massimo_blocchi = std::max(massimo_blocchi, int(report::Elemento::vivi()));
                massimo_immagini = std::max(massimo_immagini, a->pagine_in_memoria());
            }
            a->vai_a(pagine - 1);
            a->repaint();
            a->reject();
        });
        orologio.start();
        guarda.start();
        w->Command6->click();
        // The reading runs off the interface thread; the preview opens once its first page is
        // full, counts the pages as the rows come, and returns when closed.
        if (!QTest::qWaitFor([&] { return vista && !QApplication::activeModalWidget(); }, 3600000))
            std::fprintf(stderr, "stampa_lunga: anteprima non chiusa in tempo\n");
        app::CalcoloDiFondo::attendi_tutti();
        QCoreApplication::processEvents();
        const double dopo = memoria::memoria_mb("VmRSS");
        std::printf("dal clic: anteprima aperta %.2f s, prima pagina dipinta %.2f s, righe lette e pagine contate "
                    "%.1f s\n",
                    dati_ms / 1000.0, prima_pagina_ms / 1000.0, contate_ms / 1000.0);
        std::printf("pagine: %d, blocchi tenuti al massimo: %d, pagine disegnate tenute: %lld\n", pagine,
                    massimo_blocchi, static_cast<long long>(massimo_immagini));
        std::printf("memoria: prima %.0f MB, picco %.0f MB, dopo la chiusura %.0f MB\n", prima,
                    memoria::memoria_mb("VmHWM"), dopo);
        chiudi_tutte_le_finestre();
        return pagine > 0 ? 0 : 1;
    });
}
