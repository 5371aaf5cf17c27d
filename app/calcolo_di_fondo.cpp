#include "app/calcolo_di_fondo.h"

#include "app/liste.h"
#include "db/errori.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace app {

QString messaggio_eccezione(const std::exception &e)
{
    // A reading stopped by the database says its own cause and what to do.
    if (const auto *lettura = dynamic_cast<const dati::ErroreLettura *>(&e))
        return lettura->messaggio();
    return messaggio_eccezione(e.what());
}

QString messaggio_eccezione(const char *motivo)
{
    return dati::errori::operazione_non_completata(motivo ? QString::fromUtf8(motivo) : QString());
}

struct CalcoloDiFondo::Richiesta
{
    // The runner the result goes to; null once it is gone (interface thread only).
    CalcoloDiFondo *proprietario = nullptr;
    QString testo;
    std::function<void()> lavoro;
    std::function<void()> fatto;
    std::function<bool()> dopo;
    // Made once more already: never again.
    bool ripetuta = false;
    // Its follow-up found its result gone (written by the worker before it hands over).
    std::atomic_bool da_ripetere{false};
    QString errore; // written by the worker before it hands over, read after

    // What the connection's statements look at: set, they stop and nothing commits. Set once, for
    // good: the result is no longer wanted.
    std::atomic_bool fermo{false};
    // Set by the worker when the work and its follow-up are over.
    std::atomic_bool finita{false};
};

namespace {

// A worker thread and the connection it keeps from one request to the next. Interface thread:
// hands it work with affida() when it is libero(); the worker runs it and is free again.
class Operaio
{
public:
    Operaio()
        : filo([this] { ciclo(); })
    {}
    ~Operaio()
    {
        {
            const std::lock_guard<std::mutex> l(m);
            fine = true;
        }
        cv.notify_one();
        filo.join();
    }
    Operaio(const Operaio &) = delete;
    Operaio &operator=(const Operaio &) = delete;

    bool libero() const { return !occupato.load(); }
    void affida(std::function<void(std::unique_ptr<dati::ConnessioneLavoro> &)> c)
    {
        occupato = true;
        {
            const std::lock_guard<std::mutex> l(m);
            compito = std::move(c);
        }
        cv.notify_one();
    }

private:
    void ciclo()
    {
        std::unique_ptr<dati::ConnessioneLavoro> connessione;
        for (;;) {
            std::function<void(std::unique_ptr<dati::ConnessioneLavoro> &)> c;
            {
                std::unique_lock<std::mutex> l(m);
                cv.wait(l, [this] { return fine || compito; });
                if (!compito)
                    break;
                c = std::move(compito);
                compito = nullptr;
            }
            c(connessione);
            // What the work read stays with its result, not in the connection's page caches.
            if (connessione)
                connessione->riposa();
            occupato = false;
        }
        // The connection belongs to this thread: it closes here.
        connessione.reset();
    }

    std::mutex m;
    std::condition_variable cv;
    std::function<void(std::unique_ptr<dati::ConnessioneLavoro> &)> compito;
    bool fine = false;
    std::atomic_bool occupato{false};
    std::thread filo;
};

// The workers (interface thread only).
std::vector<std::unique_ptr<Operaio>> &operai()
{
    static std::vector<std::unique_ptr<Operaio>> o;
    return o;
}

Operaio &operaio_libero()
{
    for (const auto &o : operai())
        if (o->libero())
            return *o;
    operai().push_back(std::make_unique<Operaio>());
    return *operai().back();
}

// Runs `lavoro`: what it threw (a sum past what money holds, a failed allocation) as the message
// for the user, empty when it threw nothing. Nothing thrown on a worker may end the program.
QString senza_eccezioni(const std::function<void()> &lavoro)
{
    try {
        lavoro();
        return {};
    } catch (const std::exception &e) {
        return messaggio_eccezione(e);
    } catch (...) {
        return messaggio_eccezione(nullptr);
    }
}

// What a kept connection looks at between two works: never set.
const std::atomic_bool nessun_annullamento{false};

} // namespace

std::vector<std::shared_ptr<CalcoloDiFondo::Richiesta>> &CalcoloDiFondo::richieste()
{
    static std::vector<std::shared_ptr<Richiesta>> tutte;
    return tutte;
}

void CalcoloDiFondo::ferma_operai()
{
    for (const auto &r : richieste()) {
        r->fermo = true;
        if (CalcoloDiFondo *c = r->proprietario) {
            if (c->corrente == r) {
                c->corrente.reset();
                c->mostra_indicatore(QString(), false);
            }
        }
        r->proprietario = nullptr;
    }
    // Each worker ends once its work, stopped, has ended.
    operai().clear();
    richieste().clear();
}

// Nothing may run on a connection once the application is gone.
void CalcoloDiFondo::ferma_tutte()
{
    ferma_operai();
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
        r->fermo = true;
    }
    // Dropped work ends within moments: wait for it, so that nothing of this window's is still
    // reading or writing once it is gone.
    for (const auto &r : mie)
        while (!r->finita)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void CalcoloDiFondo::avvia_lavoro(const QString &testo, std::function<void()> lavoro, std::function<void()> fatto,
                                  std::function<bool()> dopo, bool ripetuta)
{
    static const bool fine_registrata = [] {
        qAddPostRoutine(ferma_tutte);
        return true;
    }();
    Q_UNUSED(fine_registrata);
    annulla();
    auto r = std::make_shared<Richiesta>();
    r->proprietario = this;
    r->testo = testo;
    r->lavoro = std::move(lavoro);
    r->fatto = std::move(fatto);
    r->dopo = std::move(dopo);
    r->ripetuta = ripetuta;
    // The file and settings of the program's connection, read here: a connection belongs to the
    // thread that opened it.
    const QSqlDatabase programma = dati::db();
    const QString file = programma.databaseName();
    const QString opzioni = programma.connectOptions();
    corrente = r;
    ultima = r;
    richieste().push_back(r);
    mostra_indicatore(testo, true);
    operaio_libero().affida([r, file, opzioni](std::unique_ptr<dati::ConnessioneLavoro> &connessione) {
        if (!connessione || !connessione->uguale(file, opzioni)) {
            connessione.reset();
            connessione = std::make_unique<dati::ConnessioneLavoro>(file, opzioni, r->fermo);
        }
        connessione->imposta_annullamento(r->fermo);
        const bool aperta = connessione->aperta();
        if (!aperta)
            r->errore = connessione->errore();
        else if (!r->fermo)
            r->errore = senza_eccezioni(r->lavoro);
        // The application outlives every worker (its end stops them); the runner may not, so
        // the result is handed to the application.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [r] { consegnato(r); }, Qt::QueuedConnection);
        if (aperta && r->dopo && !r->fermo)
            if (const QString errore = senza_eccezioni([r] { r->da_ripetere = r->dopo(); }); !errore.isEmpty())
                qWarning("%s", qPrintable(errore));
        connessione->imposta_annullamento(nessun_annullamento);
        if (!connessione->aperta())
            connessione.reset();
        r->finita = true;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [r] { finita(r); }, Qt::QueuedConnection);
    });
}

void CalcoloDiFondo::finita(const std::shared_ptr<Richiesta> &r)
{
    // Made once more first, so that the runner's work never seems over in between.
    if (r->da_ripetere)
        ripeti(r);
    std::erase(richieste(), r);
    if (CalcoloDiFondo *c = r->proprietario; c && !c->al_lavoro())
        emit c->concluso();
}

void CalcoloDiFondo::ripeti(const std::shared_ptr<Richiesta> &r)
{
    CalcoloDiFondo *c = r->proprietario;
    if (!c || r->ripetuta || r->fermo || c->corrente || c->ultima.lock() != r)
        return;
    c->avvia_lavoro(r->testo, r->lavoro, r->fatto, r->dopo, true);
}

bool CalcoloDiFondo::al_lavoro() const
{
    if (corrente)
        return true;
    return std::any_of(richieste().cbegin(), richieste().cend(),
                       [this](const std::shared_ptr<Richiesta> &r) { return r->proprietario == this; });
}

void CalcoloDiFondo::consegnato(const std::shared_ptr<Richiesta> &r)
{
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
    corrente->fermo = true;
    corrente.reset();
    mostra_indicatore(QString(), false);
}

void CalcoloDiFondo::mostra_indicatore(const QString &testo, bool visibile)
{
    etichetta->setText(testo);
    if (visibile && ritardo > 0) {
        if (!attesa) {
            attesa = new QTimer(this);
            attesa->setSingleShot(true);
            connect(attesa, &QTimer::timeout, riga, &QWidget::show);
        }
        attesa->start(ritardo);
        return;
    }
    if (attesa)
        attesa->stop();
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
