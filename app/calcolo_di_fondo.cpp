#include "app/calcolo_di_fondo.h"

#include "app/liste.h"
#include "db/query.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QTimer>
#include <atomic>
#include <thread>

namespace app {

struct CalcoloDiFondo::Richiesta
{
    std::atomic_bool annullato{false};
    std::thread filo;
    std::function<void()> fatto;
    QString errore; // written by the thread before it hands over, read after
};

namespace {

// Every runner alive, for attendi_tutti (interface thread only).
QSet<CalcoloDiFondo *> &istanze()
{
    static QSet<CalcoloDiFondo *> tutte;
    return tutte;
}

} // namespace

CalcoloDiFondo::CalcoloDiFondo(QWidget *finestra)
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
    auto *h = new QHBoxLayout(riga);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(etichetta);
    h->addWidget(barra);
    h->addStretch();
    QSizePolicy politica = riga->sizePolicy();
    politica.setRetainSizeWhenHidden(true);
    riga->setSizePolicy(politica);
    riga->hide();
    istanze().insert(this);
}

CalcoloDiFondo::~CalcoloDiFondo()
{
    istanze().remove(this);
    for (const auto &r : richieste)
        r->annullato = true;
    for (const auto &r : richieste)
        if (r->filo.joinable())
            r->filo.join();
}

void CalcoloDiFondo::avvia_lavoro(const QString &testo, std::function<void()> lavoro, std::function<void()> fatto)
{
    annulla();
    auto r = std::make_shared<Richiesta>();
    r->fatto = std::move(fatto);
    // The file and settings of the program's connection, read here: a connection belongs to the
    // thread that opened it.
    const QSqlDatabase programma = dati::db();
    const QString file = programma.databaseName();
    const QString opzioni = programma.connectOptions();
    corrente = r;
    richieste.push_back(r);
    mostra_indicatore(testo, true);
    r->filo = std::thread([this, r, file, opzioni, lavoro = std::move(lavoro)] {
        {
            dati::ConnessioneLavoro connessione(file, opzioni, r->annullato);
            if (!connessione.aperta())
                r->errore = connessione.errore();
            else if (!r->annullato)
                lavoro();
        }
        // The runner outlives every thread it started (its destructor joins them).
        QMetaObject::invokeMethod(
            this, [this, r] { concluso(r); }, Qt::QueuedConnection);
    });
}

void CalcoloDiFondo::concluso(const std::shared_ptr<Richiesta> &r)
{
    if (r->filo.joinable())
        r->filo.join();
    std::erase(richieste, r);
    if (r != corrente)
        return;
    corrente.reset();
    mostra_indicatore(QString(), false);
    if (!r->errore.isEmpty())
        mostra_messaggio(r->errore);
    else
        r->fatto();
}

void CalcoloDiFondo::annulla()
{
    if (!corrente)
        return;
    corrente->annullato = true;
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
    const auto in_corso = [] {
        for (const CalcoloDiFondo *c : std::as_const(istanze()))
            if (!c->richieste.empty())
                return true;
        return false;
    };
    // Each result arrives as an event: the loop sleeps until the next one, or the time-out's.
    QTimer scadenza;
    scadenza.setSingleShot(true);
    scadenza.start(ms);
    QEventLoop ciclo;
    while (in_corso()) {
        if (!scadenza.isActive())
            return false;
        ciclo.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace app
