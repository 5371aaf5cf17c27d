#pragma once
// Long reads on ten years of data: while an Avanzamento lives, a statement running on the
// program's connection keeps the windows painted and, past half a second, shows a progress
// window. Input is held back meanwhile, so no second query can start on the same connection.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;
struct sqlite3;

namespace statistics {

class Avanzamento
{
public:
    explicit Avanzamento(const QString &testo, QWidget *genitore = nullptr);
    ~Avanzamento();
    Avanzamento(const Avanzamento &) = delete;
    Avanzamento &operator=(const Avanzamento &) = delete;

    // Whether the progress window was shown (for the tests of slow reads).
    bool mostrato() const { return dialogo != nullptr; }

private:
    static int richiamo(void *contesto);
    void aggiorna();

    QString testo;
    QPointer<QWidget> genitore;
    QElapsedTimer tempo;
    std::unique_ptr<QProgressDialog> dialogo;
    sqlite3 *connessione = nullptr;
};

} // namespace statistics
