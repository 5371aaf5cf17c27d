// sessione_lavoro FILE.mdb
// One session of every long reading that writes work rows, as a user goes from the main window's
// menus: "Movimenti di Magazzino" of every year, twice; "Mastrini Clienti" with the invoice card
// of every customer; "Debiti, Crediti"; "Visualizza Magazzino" with the stock of every article;
// the statistics ("Statistiche Vendite, Fatturato" over the whole history, "Statistiche
// Temporali"). Meanwhile a thread samples the size of the session's work folder every few
// milliseconds: the tool prints each reading's time and the folder's peak beside the archive's
// size. Works on a copy: the data set is never changed.
#include "app/calcolo_di_fondo.h"
#include "app/finestre.h"
#include "app/principale.h"
#include "bench/memoria.h"
#include "db/lavoro.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/movimenti_totali_articoli.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <sqlite3.h>
#include <thread>

namespace {

// The bytes of every file in `cartella` and below.
qint64 byte_cartella(const QString &cartella)
{
    qint64 n = 0;
    QDirIterator i(cartella, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (i.hasNext()) {
        i.next();
        n += i.fileInfo().size();
    }
    return n;
}

// Samples a folder's size on a thread of its own until it is destroyed: the largest seen.
class Campionatore
{
public:
    explicit Campionatore(const QString &c)
        : cartella(c)
        , filo([this] {
            while (!basta) {
                picco = std::max(picco.load(), byte_cartella(cartella));
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {}
    ~Campionatore()
    {
        basta = true;
        filo.join();
    }
    // The largest size seen since the last call.
    qint64 prendi_picco() { return picco.exchange(byte_cartella(cartella)); }

private:
    QString cartella;
    std::atomic_bool basta{false};
    std::atomic<qint64> picco{0};
    std::thread filo;
};

QWidget *apri_dal_menu(principale &p, const char *voce, const char *nome)
{
    p.voce(QString::fromLatin1(voce))->trigger();
    QWidget *w = finestra_aperta(QString::fromLatin1(nome));
    QCoreApplication::processEvents();
    return w;
}

// Runs the event loop until every window's work (and its follow-up) has ended.
void attendi()
{
    app::CalcoloDiFondo::attendi_tutti(600000);
    QCoreApplication::processEvents();
}

double mb(qint64 byte)
{
    return static_cast<double>(byte) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char **argv)
{
    return memoria::avvia(argc, argv, "sessione_lavoro", [] {
        id_sessione_corrente = QStringLiteral("31122025102030");
        if (const dati::Esito e = dati::apri_lavoro(id_sessione_corrente); !e) {
            std::fprintf(stderr, "sessione_lavoro: %s\n", qPrintable(e.errore));
            return 1;
        }
        const qint64 archivio = QFileInfo(db().databaseName()).size();
        const QString cartella = dati::cartella_lavoro(db().databaseName(), id_sessione_corrente);
        Campionatore campioni(cartella);
        qint64 picco = 0;
        bool ok = true;
        // `fai` asks for the reading and runs the event loop until its result is shown: its time;
        // then the follow-ups (the earlier rows cleared) too.
        const auto lettura = [&](const char *nome, const std::function<bool()> &fai) {
            QElapsedTimer t;
            t.start();
            const bool riuscita = fai();
            const qint64 ms = t.elapsed();
            attendi();
            const qint64 tutto = t.elapsed();
            const qint64 p = campioni.prendi_picco();
            picco = std::max(picco, p);
            ok = ok && riuscita;
            std::printf("%-52s %7lld ms (seguito compreso %7lld ms)   cartella al picco %7.1f MB   memoria %5.0f MB"
                        " (picco %5.0f MB)%s\n",
                        nome, static_cast<long long>(ms), static_cast<long long>(tutto), mb(p),
                        memoria::memoria_mb("VmRSS"), memoria::memoria_mb("VmHWM"), riuscita ? "" : "   NON RIUSCITA");
            std::fflush(stdout);
        };
        // Runs the event loop until `arrivato` holds (ten minutes at most).
        const auto fino_a = [](const std::function<bool()> &arrivato) {
            QElapsedTimer t;
            t.start();
            while (!arrivato() && t.elapsed() < 600000)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            return arrivato();
        };

        auto p = std::make_unique<principale>();
        p->carica();
        p->resize(1600, 900);
        p->show();
        QCoreApplication::processEvents();

        auto *movimenti = qobject_cast<warehouse::movimenti_totali_articoli *>(
            apri_dal_menu(*p, "mov_mag_tot", "movimenti_totali_articoli"));
        for (const char *nome :
             {"Movimenti di Magazzino, tutti gli anni", "Movimenti di Magazzino, tutti gli anni, di nuovo"})
            lettura(nome, [&] {
                if (!movimenti)
                    return false;
                movimenti->Command2->click();
                return fino_a([movimenti] { return movimenti->movimenti()->rowCount() > 2; });
            });
        lettura("Mastrini Clienti, scheda di tutti i clienti", [&] {
            QWidget *w = apri_dal_menu(*p, "mascli", "Mastrini_clienti");
            if (!w)
                return false;
            attendi();
            seleziona_combo(w->findChild<QComboBox *>(QStringLiteral("Combo2")), 1);
            auto *clienti = w->findChild<QListWidget *>(QStringLiteral("List2"));
            for (int i = 0; clienti && i < clienti->count(); ++i)
                if (clienti->item(i)->data(Qt::UserRole).toLongLong() == -1)
                    seleziona_riga(clienti, i);
            auto *scheda = w->findChild<QListView *>(QStringLiteral("List1"));
            return clienti && scheda && fino_a([scheda] { return scheda->model()->rowCount() > 0; });
        });
        lettura("Debiti, Crediti", [&] { return apri_dal_menu(*p, "gen", "Statistiche1") != nullptr; });
        lettura("Visualizza Magazzino, ogni articolo",
                [&] { return apri_dal_menu(*p, "vis", "magazzino") != nullptr; });
        lettura("Statistiche Vendite, Fatturato, dieci anni",
                [&] { return apri_dal_menu(*p, "vedite", "statistiche_vendite") != nullptr; });
        lettura("Statistiche Temporali, un anno", [&] {
            QWidget *w = apri_dal_menu(*p, "stamen", "statistiche_mensili");
            auto *aggiorna = w ? w->findChild<QPushButton *>(QStringLiteral("Command1")) : nullptr;
            if (!aggiorna)
                return false;
            attendi();
            aggiorna->click();
            return true;
        });
        lettura("Movimenti di Magazzino, tutti gli anni, la terza volta", [&] {
            movimenti->Command2->click();
            return fino_a([movimenti] { return movimenti->movimenti()->rowCount() > 2; });
        });

        // Where the bytes are: each work file's tables and indexes, and the columns of the movements.
        for (const QString &tabella : dati::tabelle_di_lavoro()) {
            dati::Istruzione q = esegui(QStringLiteral("select name, count(*), sum(payload), sum(unused), sum(pgsize)"
                                                       " from dbstat(?) group by name order by sum(pgsize) desc"),
                                        {dati::schema_lavoro(tabella)});
            while (q.next())
                std::printf("  %-24s %-40s %7lld pagine %8.1f MB (dati %7.1f MB, liberi %6.1f MB)\n",
                            qPrintable(tabella), qPrintable(q.value(0).toString()), q.value(1).toLongLong(),
                            mb(q.value(4).toLongLong()), mb(q.value(2).toLongLong()), mb(q.value(3).toLongLong()));
            const qint64 liberi =
                valore_singolo(QStringLiteral("pragma %1.freelist_count").arg(dati::schema_lavoro(tabella)))
                    .toLongLong();
            if (liberi > 0)
                std::printf("  %-24s %-40s %7lld pagine\n", qPrintable(tabella), "(pagine libere)", liberi);
        }
        {
            QStringList medie;
            for (const char *c : {"id_articolo", "nome", "numero", "rag_soc", "data", "rif", "pu", "dare", "avere",
                                  "mag", "id_sessione", "finestra", "verso", "quantita", "prezzo"})
                medie << QStringLiteral("avg(length(cast(%1 as blob)))").arg(QLatin1String(c));
            dati::Istruzione q = esegui(
                QStringLiteral("select count(*), %1 from mastro_articoli_periodo").arg(medie.join(QLatin1Char(','))));
            if (q.next()) {
                std::printf("  mastro_articoli_periodo: %lld righe; byte medi per colonna:", q.value(0).toLongLong());
                for (int i = 1; i < q.colonne(); ++i)
                    std::printf(" %.1f", q.value(i).toDouble());
                std::printf("\n");
            }
        }

        const double aperte = memoria::memoria_mb("VmRSS");
        chiudi_tutte_le_finestre();
        attendi();
        std::printf("archivio %.1f MB; cartella della sessione al picco %.1f MB (%s)\n", mb(archivio), mb(picco),
                    picco <= archivio ? "mai più grande dell'archivio" : "PIÙ GRANDE DELL'ARCHIVIO");
        std::printf("memoria: al picco %.0f MB; %.0f MB con le finestre aperte, %.0f MB chiuse le finestre\n",
                    memoria::memoria_mb("VmHWM"), aperte, memoria::memoria_mb("VmRSS"));
        {
            const struct mallinfo2 m = mallinfo2();
            std::printf("heap: in uso %.1f MB, libero %.1f MB, mmap %.1f MB; sqlite %.1f MB\n", m.uordblks / 1048576.0,
                        m.fordblks / 1048576.0, m.hblkhd / 1048576.0, sqlite3_memory_used() / 1048576.0);
            malloc_trim(0);
            std::printf("dopo malloc_trim: %.0f MB\n", memoria::memoria_mb("VmRSS"));
        }
        return ok ? 0 : 1;
    });
}
