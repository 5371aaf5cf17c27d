#include "app/calcolo_di_fondo.h"

#include "app/liste.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <mutex>
#include <thread>

namespace app {

struct CalcoloDiFondo::Richiesta
{
    // The runner the result goes to; null once it is gone (interface thread only).
    CalcoloDiFondo *proprietario = nullptr;
    std::thread filo;
    std::function<void()> fatto;
    bool con_pulizia = false;
    QString errore; // written by the thread before it hands over, read after

    // What the connection's statements look at: set, they stop and nothing commits.
    std::atomic_bool fermo{false};

    // Dropped: the result is no longer wanted, and the statements stop...
    void annulla()
    {
        const std::lock_guard<std::mutex> l(stato);
        if (annullato)
            return;
        annullato = true;
        fermo = true;
    }
    // ...until the clean-up of what the dropped work committed, which nothing stops but the
    // program's end.
    bool riprendi_per_pulizia()
    {
        const std::lock_guard<std::mutex> l(stato);
        if (!annullato || fine_programma)
            return false;
        fermo = false;
        return true;
    }
    void ferma_per_fine_programma()
    {
        const std::lock_guard<std::mutex> l(stato);
        annullato = true;
        fine_programma = true;
        fermo = true;
    }

private:
    std::mutex stato;
    bool annullato = false;
    bool fine_programma = false;
};

std::vector<std::shared_ptr<CalcoloDiFondo::Richiesta>> &CalcoloDiFondo::richieste()
{
    static std::vector<std::shared_ptr<Richiesta>> tutte;
    return tutte;
}

// Nothing may run on a connection once the application is gone.
void CalcoloDiFondo::ferma_tutte()
{
    for (const auto &r : richieste())
        r->ferma_per_fine_programma();
    for (const auto &r : richieste())
        if (r->filo.joinable())
            r->filo.join();
    richieste().clear();
}

CalcoloDiFondo::CalcoloDiFondo(QWidget *finestra, Posto posto)
    : QObject(finestra)
{
    riga = new QWidget(finestra);
    riga->setObjectName(QStringLiteral("calcolo_in_corso"));
    etichetta = new QLabel(riga);
    barra = new QProgressBar(riga);
    // How long the work takes is not known beforehand: the bar moves without a percentage.
    barra->setRange(0, 0);
    barra->setTextVisible(false);
    barra->setMaximumWidth(220);
    if (posto == Posto::Colonna) {
        etichetta->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *v = new QVBoxLayout(riga);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(etichetta);
        v->addWidget(barra);
    } else {
        auto *h = new QHBoxLayout(riga);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(etichetta);
        h->addWidget(barra);
        h->addStretch();
    }
    QSizePolicy politica = riga->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    riga->setSizePolicy(politica);
    riga->hide();
}

CalcoloDiFondo::~CalcoloDiFondo()
{
    std::vector<std::shared_ptr<Richiesta>> mie;
    for (const auto &r : richieste())
        if (r->proprietario == this)
            mie.push_back(r);
    for (const auto &r : mie) {
        r->proprietario = nullptr;
        r->annulla();
    }
    for (const auto &r : mie)
        if (!r->con_pulizia && r->filo.joinable())
            r->filo.join();
}

void CalcoloDiFondo::avvia_lavoro(const QString &testo, std::function<void()> lavoro, std::function<void()> fatto,
                                  std::function<void()> pulizia)
{
    static const bool fine_registrata = [] {
        qAddPostRoutine(ferma_tutte);
        return true;
    }();
    Q_UNUSED(fine_registrata);
    annulla();
    auto r = std::make_shared<Richiesta>();
    r->proprietario = this;
    r->fatto = std::move(fatto);
    r->con_pulizia = static_cast<bool>(pulizia);
    // The file and settings of the program's connection, read here: a connection belongs to the
    // thread that opened it.
    const QSqlDatabase programma = dati::db();
    const QString file = programma.databaseName();
    const QString opzioni = programma.connectOptions();
    corrente = r;
    richieste().push_back(r);
    mostra_indicatore(testo, true);
    r->filo = std::thread([r, file, opzioni, lavoro = std::move(lavoro), pulizia = std::move(pulizia)] {
        {
            dati::ConnessioneLavoro connessione(file, opzioni, r->fermo);
            if (!connessione.aperta()) {
                r->errore = connessione.errore();
            } else {
                if (!r->fermo)
                    lavoro();
                if (pulizia && r->riprendi_per_pulizia())
                    pulizia();
            }
        }
        // The application outlives every thread (its end joins those still running); the runner
        // may not, so the end is handed to the application.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [r] { concluso(r); }, Qt::QueuedConnection);
    });
}

void CalcoloDiFondo::concluso(const std::shared_ptr<Richiesta> &r)
{
    if (r->filo.joinable())
        r->filo.join();
    std::erase(richieste(), r);
    CalcoloDiFondo *c = r->proprietario;
    if (!c || r != c->corrente)
        return;
    c->corrente.reset();
    c->mostra_indicatore(QString(), false);
    if (!r->errore.isEmpty())
        mostra_messaggio(r->errore);
    else
        r->fatto();
}

void CalcoloDiFondo::annulla()
{
    if (!corrente)
        return;
    corrente->annulla();
    corrente.reset();
    mostra_indicatore(QString(), false);
}

void CalcoloDiFondo::mostra_indicatore(const QString &testo, bool visibile)
{
    etichetta->setText(testo);
    riga->setVisible(visibile);
}

bool CalcoloDiFondo::attendi_tutti(int ms)
{
    // Each end arrives as an event: the loop sleeps until the next one, or the time-out's.
    QTimer scadenza;
    scadenza.setSingleShot(true);
    scadenza.start(ms);
    QEventLoop ciclo;
    while (!richieste().empty()) {
        if (!scadenza.isActive())
            return false;
        ciclo.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace app
