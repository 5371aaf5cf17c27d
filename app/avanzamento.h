#pragma once
// Long statements a window still runs on the interface thread (a ranking, a stock update): while
// one runs, the windows keep painting and, after half a second, a busy box says that work is under
// way. Work that can run apart goes to app::CalcoloDiFondo instead, which leaves the window usable.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;
namespace dati {
class OsservaPassi;
}

namespace app {

// Lives around the statements; watches the program's database connection.
class Avanzamento
{
public:
    // A reading that writes nothing may be stopped by the user: its box then has "Annulla", and
    // the statement running when it is pressed fails at once.
    enum Modo { Continua, Annullabile };
    Avanzamento(QWidget *finestra, const QString &testo, Modo modo = Continua);
    ~Avanzamento();
    Avanzamento(const Avanzamento &) = delete;
    Avanzamento &operator=(const Avanzamento &) = delete;

    // The user pressed "Annulla".
    bool annullato() const;

private:
    void aggiorna();

    QWidget *finestra;
    QString testo;
    Modo modo;
    QElapsedTimer orologio;
    qint64 ultimo_disegno = 0;
    QPointer<QProgressDialog> dialogo;
    // Called every few thousand steps of a statement.
    std::unique_ptr<dati::OsservaPassi> osservatore;
};

} // namespace app
