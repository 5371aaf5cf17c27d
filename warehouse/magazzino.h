#pragma once
// The stock view: every stock-managed article's stock per deposit, as the stored documents give
// it (read from the stock kept up to date, and written into this session's rows), with the value
// of the positive stock at purchase price, and its analytic and summary prints.
#include "reports/report.h"
#include "warehouse/righe_magazzino.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QListWidget;
class QPushButton;
namespace app {
class CalcoloDiFondo;
}

namespace warehouse {

class magazzino : public QWidget
{
    Q_OBJECT
public:
    explicit magazzino(QWidget *parent = nullptr);

    // Rebuilds the session's stock rows for every article and the list with its value line. The
    // list is read from the stock kept up to date a category name at a time: the first screen
    // at once, the rest in short slices once the window has painted, while it stays usable; then
    // the value line, and the session's rows are written off the interface thread.
    void aggiorna_tabella_magazzino();
    // Ends at once a rebuild still under way, the session's rows included (the prints wait for
    // it).
    void completa_caricamento();
    bool caricamento_in_corso() const;
    void carica_tipologie();
    // "Filtra": the analytic print of the chosen category (every category when none is chosen).
    void stampa_giacenze();
    void stampa_analitico();
    void stampa_sintetico();

    qint64 tipologia_scelta() const { return id_tipologia_scelta; }

    QComboBox *Combo1 = nullptr;     // category of "Filtra"
    QPushButton *Command6 = nullptr; // "Filtra"
    QPushButton *Command4 = nullptr; // "Stampa Sintetico"
    QPushButton *Command2 = nullptr; // "Stampa Analitico"
    QPushButton *Command1 = nullptr; // "Aggiorna il Magazzino"
    QListWidget *List1 = nullptr;    // stock rows and the value line
    ControlloReport CrystalReport1;

protected:
    void paintEvent(QPaintEvent *evento) override;

private:
    // The rows of the names read next, until the list holds `righe` more rows or time runs out
    // (`millisecondi` 0: no limit); then, when every name is read, the end of the rebuild.
    void leggi(qsizetype righe, qint64 millisecondi);
    void prosegui(int lettura_numero);
    // The next slice, once the events waiting now have run.
    void prosegui_dopo();
    void concludi();
    // The prints cover what the list covers: when the movements window of one article has since
    // left only its article in the session's rows, the whole stock is rebuilt first.
    bool prepara_stampa();
    // The rows read off the interface thread; the preview opens once they are read.
    void stampa(const QString &file, const QString &sql, const QVariantList &valori);

    // 0: every category.
    qint64 id_tipologia_scelta = 0;
    // The rebuild under way, and its number: a new rebuild or the window's end drops the old.
    std::unique_ptr<LetturaGiacenze> lettura;
    int numero_lettura = 0;
    // The reading goes on after the window's first paint, so that the first screen shows at once.
    bool dipinta = false;
    // The session's rows written after the list.
    app::CalcoloDiFondo *scrittura_di_fondo = nullptr;
    // The rows of a print read; a rebuild asked meanwhile leaves it alone.
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
};

} // namespace warehouse
