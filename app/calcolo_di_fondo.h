#pragma once
// The long work of a window on ten years of data (statistics over the whole history, debts and
// credits, every customer's ledger card, the data of a long print) runs on a thread of its own,
// on a database connection of its own (dati::ConnessioneLavoro), while the window paints at once
// and stays usable. The window shows that the work is under way; a new request, or closing the
// window, cancels the one still running, which then ends soon and commits nothing; only the
// latest request's result reaches the window.
//
//     calcolo = new app::CalcoloDiFondo(this);             // in the window's constructor
//     layout->addWidget(calcolo->indicatore());            // where the window shows the progress
//     ...
//     const Filtro f = filtro();                           // read the boxes on this thread
//     calcolo->avvia<QList<Riga>>(QStringLiteral("Calcolo delle vendite..."),
//         [f] { return per_tipologia(f); },                // on the worker thread: no widget here
//         [this](const QList<Riga> &r) { mostra(r); });    // back on this thread, latest only
//
// Work that leaves something behind for after its result (the earlier rows of a rebuild of work
// rows) hands a follow-up too: it runs on the worker thread once the result is on its way to the
// window, so the window never waits for it. A follow-up that finds the work's own result gone
// with it (the rows it wrote, in a file the follow-up met damaged and made again) says so, and the
// request is made once more, unless the window asked for another meanwhile.
//
// The worker threads are kept, each with its connection, for the next request: a request pays
// neither a thread's start nor a connection's opening.
#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QTimer;
class QWidget;

namespace app {

// The message for the user of work that stopped on an exception (`motivo` its text, may be null):
// the operation was not completed (its transaction rolled back), the program goes on.
QString messaggio_eccezione(const char *motivo);
// The message for work that stopped on the exception `e`: a reading of the archive stopped by an
// error (dati::ErroreLettura) gives its own message, with the cause and what to do.
QString messaggio_eccezione(const std::exception &e);

class CalcoloDiFondo : public QObject
{
    Q_OBJECT
public:
    // Where the window puts the progress line: across a row (the text, then the bar), or in a
    // narrow column of buttons (the text over the bar, as wide as the column whatever the text,
    // so that nothing beside the column moves when it shows).
    enum class Posto { Riga, Colonna };
    explicit CalcoloDiFondo(QWidget *finestra, Posto posto = Posto::Riga);
    // Cancels the work still running and waits for it, which stops within moments. A follow-up
    // still running is cancelled too.
    ~CalcoloDiFondo() override;

    // The window's progress line: what is being worked out and a moving bar, shown while work
    // runs. The window puts it in its layout; it keeps its room when hidden.
    QWidget *indicatore() const { return riga; }
    // Work that is often over within moments (the rest of a long list) shows the line only once
    // it has run `ms`.
    void ritarda_indicatore(int ms) { ritardo = ms; }

    // Cancels the request still running, then runs `calcolo` on a thread of its own and hands
    // its result to `fatto` on this thread, unless another request or annulla() came meanwhile.
    // `calcolo` must touch no widget: it reads what the window captured into it, and the database
    // through db(), which is its own connection there. `dopo`, when given, runs after `calcolo` on
    // the same thread and connection once the result is on its way (not after a failure to open
    // the connection), and goes on whatever the window asks next, until the window closes; it
    // captures nothing of the window either. It returns true when what `calcolo` left went with
    // it: the request is then made once more (`calcolo`, `fatto`, `dopo`), unless another request
    // or annulla() came meanwhile; a request made again is not made a third time.
    template <class R>
    void avvia(const QString &testo, std::function<R()> calcolo, std::function<void(const R &)> fatto,
               std::function<bool()> dopo = {})
    {
        auto risultato = std::make_shared<R>();
        avvia_lavoro(
            testo, [calcolo = std::move(calcolo), risultato] { *risultato = calcolo(); },
            [fatto = std::move(fatto), risultato] { fatto(*risultato); }, std::move(dopo));
    }

    // Cancels the request still running: its result never reaches the window. The follow-up of
    // an earlier one goes on (closing the window stops it).
    void annulla();
    bool in_corso() const { return corrente != nullptr; }
    // True while work of this runner has not ended: a request not yet handed to the window, a
    // follow-up still running, a request to be made again. concluso() follows its end.
    bool al_lavoro() const;

    // Tests, and whoever must have the figures now: runs the event loop until no window's work
    // is running, no follow-up either, and every result has reached its window, or `ms` have
    // passed. False on time-out.
    static bool attendi_tutti(int ms = 60000);
    // True when no window's work, nor any follow-up, is running.
    static bool nessuno_in_corso() { return richieste().empty(); }

    // Cancels every request and ends the worker threads, closing their connections: before the
    // archive or the session's work files go (the program's end, a test's end). Requests made
    // after it start new workers.
    static void ferma_operai();

signals:
    // The work of this runner is over, follow-ups included (al_lavoro() is false).
    void concluso();

private:
    struct Richiesta;
    void avvia_lavoro(const QString &testo, std::function<void()> lavoro, std::function<void()> fatto,
                      std::function<bool()> dopo, bool ripetuta = false);
    // On this thread, when a request's result is there.
    static void consegnato(const std::shared_ptr<Richiesta> &richiesta);
    // On this thread, when a request's follow-up found its result gone: made once more.
    static void ripeti(const std::shared_ptr<Richiesta> &richiesta);
    // On this thread, when a request's work and follow-up are over.
    static void finita(const std::shared_ptr<Richiesta> &richiesta);
    // Every request whose work (follow-up included) has not ended yet, the dropped ones too
    // (interface thread only).
    static std::vector<std::shared_ptr<Richiesta>> &richieste();
    // At the program's end: every request is stopped and the workers end.
    static void ferma_tutte();
    void mostra_indicatore(const QString &testo, bool visibile);

    QWidget *riga = nullptr;
    QLabel *etichetta = nullptr;
    QProgressBar *barra = nullptr;
    int ritardo = 0;
    QTimer *attesa = nullptr; // shows the line once the delay has passed
    std::shared_ptr<Richiesta> corrente;
    // The last request made: only it may be made again.
    std::weak_ptr<Richiesta> ultima;
};

} // namespace app
