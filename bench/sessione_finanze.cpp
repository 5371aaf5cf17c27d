// sessione_finanze FILE.mdb
// One working session through the finance windows on a data set, as a user goes from the main
// window's menus: "Statistiche Vendite, Fatturato" with the figures of the whole history, "Debiti,
// Crediti", "Stampe ", both settlement windows with their lists scrolled to the last row, and
// "Mastrini Clienti" with the invoice card of every customer scrolled to its end; so that the
// program's peak memory can be read (run it under /usr/bin/time -v). Works on a copy: the data set
// is never changed.
#include "app/calcolo_di_fondo.h"
#include "app/finestre.h"
#include "app/principale.h"
#include "bench/memoria.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <memory>

namespace {

// The window of menu item `voce`, opened, painted and with its figures arrived.
QWidget *apri_dal_menu(principale &p, const char *voce, const char *nome)
{
    p.voce(QString::fromLatin1(voce))->trigger();
    QWidget *w = finestra_aperta(QString::fromLatin1(nome));
    if (!w)
        return nullptr;
    QCoreApplication::processEvents();
    app::CalcoloDiFondo::attendi_tutti();
    QCoreApplication::processEvents();
    return w;
}

// The list `nome` of `finestra` scrolled to its last row; the rows it holds then.
int scorri(QWidget *finestra, const char *nome)
{
    auto *lista = finestra->findChild<QListView *>(QString::fromLatin1(nome));
    return lista ? memoria::scorri(lista) : -1;
}

} // namespace

int main(int argc, char **argv)
{
    return memoria::avvia(argc, argv, "sessione_finanze", [] {
        id_sessione_corrente = QStringLiteral("31122025102030");

        auto p = std::make_unique<principale>();
        p->carica();
        p->resize(1600, 900);
        p->show();
        QCoreApplication::processEvents();

        const bool aperte = apri_dal_menu(*p, "vedite", "statistiche_vendite") &&
                            apri_dal_menu(*p, "gen", "Statistiche1") && apri_dal_menu(*p, "stampe_gen", "Stampe");
        QWidget *riscuotere = apri_dal_menu(*p, "pagusc", "Pagamenti_uscita");
        QWidget *effettuare = apri_dal_menu(*p, "pagentr", "Pagamenti_entrata");
        QWidget *mastrino = apri_dal_menu(*p, "mascli", "Mastrini_clienti");
        if (!aperte || !riscuotere || !effettuare || !mastrino) {
            std::fprintf(stderr, "sessione_finanze: finestre non aperte\n");
            return 1;
        }
        std::printf("partite da riscuotere: aperte %d, chiuse %d\n", scorri(riscuotere, "List1"),
                    scorri(riscuotere, "List3"));
        std::printf("partite da effettuare: aperte %d, chiuse %d\n", scorri(effettuare, "List1"),
                    scorri(effettuare, "List3"));
        seleziona_combo(mastrino->findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
        mastrino->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
        app::CalcoloDiFondo::attendi_tutti();
        std::printf("scheda delle fatture di tutti i clienti: %d righe\n", scorri(mastrino, "List1"));

        chiudi_tutte_le_finestre();
        return 0;
    });
}
