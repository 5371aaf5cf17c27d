// scorri_liste FILE.mdb
// Opens both document lists on a data set and takes each to its last row, as a user pressing
// End does, so that the program's peak memory can be read (run it under /usr/bin/time -v).
// Works on a copy: the data set is never changed.
#include "app/finestre.h"
#include "bench/memoria.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/incoming/zoom_fatture_entrata.h"

namespace {

// Shows the list window and scrolls its list `nome` to its last row; the rows it holds then.
int scorri(QWidget *finestra, const char *nome)
{
    finestra->resize(1600, 900);
    finestra->show();
    QCoreApplication::processEvents();
    return memoria::scorri(finestra->findChild<QListView *>(QString::fromLatin1(nome)));
}

} // namespace

int main(int argc, char **argv)
{
    return memoria::avvia(argc, argv, "scorri_liste", [] {
        registra_tutte_le_finestre();

        auto *uscita = apri<documenti::Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
        auto *entrata = apri<zoom_fatture_entrata>(QStringLiteral("zoom_fatture_entrata"));
        if (!uscita || !entrata) {
            std::fprintf(stderr, "scorri_liste: liste non aperte\n");
            return 1;
        }
        const int n_uscita = scorri(uscita, "List1");
        const int n_entrata = scorri(entrata, "List1");
        std::printf("righe: uscita %d, entrata %d\n", n_uscita, n_entrata);
        chiudi_tutte_le_finestre();
        return 0;
    });
}
