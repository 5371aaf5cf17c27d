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
// Work that commits as it goes (work rows written in short transactions, so that another copy's
// save never waits long) hands a clean-up too: it runs on the worker thread when the request is
// dropped, and removes what the dropped work had committed.
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;
class QWidget;

namespace app {

class CalcoloDiFondo : public QObject
{
    Q_OBJECT
public:
    // Where the window puts the progress line: across a row (the text, then the bar), or in a
    // narrow column of buttons (the text over the bar, as wide as the column whatever the text,
    // so that nothing beside the column moves when it shows).
    enum class Posto { Riga, Colonna };
    explicit CalcoloDiFondo(QWidget *finestra, Posto posto = Posto::Riga);
    // Cancels the work still running and waits for its thread, which stops within moments. A
    // clean-up of dropped work is not waited for: it goes on by itself (attendi_tutti waits for
    // it, and the program's end stops it).
    ~CalcoloDiFondo() override;

    // The window's progress line: what is being worked out and a moving bar, shown while work
    // runs. The window puts it in its layout; it keeps its room when hidden.
    QWidget *indicatore() const { return riga; }

    // Cancels the request still running, then runs `calcolo` on a thread of its own and hands
    // its result to `fatto` on this thread, unless another request or annulla() came meanwhile.
    // `calcolo` must touch no widget: it reads what the window captured into it, and the database
    // through db(), which is its own connection there. `pulizia`, when given, runs after
    // `calcolo` on the same thread and connection when the request was dropped, its statements
    // and commits no longer stopped by the drop; it captures nothing of the window either.
    template <class R>
    void avvia(const QString &testo, std::function<R()> calcolo, std::function<void(const R &)> fatto,
               std::function<void()> pulizia = {})
    {
        auto risultato = std::make_shared<R>();
        avvia_lavoro(
            testo, [calcolo = std::move(calcolo), risultato] { *risultato = calcolo(); },
            [fatto = std::move(fatto), risultato] { fatto(*risultato); }, std::move(pulizia));
    }

    // Cancels the request still running: its result never reaches the window.
    void annulla();
    bool in_corso() const { return corrente != nullptr; }

    // Tests, and whoever must have the figures now: runs the event loop until no window's work
    // is running, no clean-up either, and every result has reached its window, or `ms` have
    // passed. False on time-out.
    static bool attendi_tutti(int ms = 60000);

private:
    struct Richiesta;
    void avvia_lavoro(const QString &testo, std::function<void()> lavoro, std::function<void()> fatto,
                      std::function<void()> pulizia);
    // On this thread, when a request's thread has done.
    static void concluso(const std::shared_ptr<Richiesta> &richiesta);
    // Every request whose thread has not been joined yet, the dropped ones too (interface thread
    // only).
    static std::vector<std::shared_ptr<Richiesta>> &richieste();
    // At the program's end: the clean-ups still going are stopped and waited for.
    static void ferma_tutte();
    void mostra_indicatore(const QString &testo, bool visibile);

    QWidget *riga = nullptr;
    QLabel *etichetta = nullptr;
    QProgressBar *barra = nullptr;
    std::shared_ptr<Richiesta> corrente;
};

} // namespace app
