#pragma once
// The movement list of the two movement windows: its heading lines, then the window's rows of its
// movements table (tabella_movimenti) in date order. A whole-history rebuild holds a million rows, so the list
// keeps none of them: it knows how many there are and reads the page being looked at.
#include <QAbstractListModel>
#include <QStringList>

class QListView;
class QWidget;

namespace warehouse {

class ModelloMovimenti : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit ModelloMovimenti(QObject *parent = nullptr);

    // The heading lines and the window's rows, as its last rebuild left them. When their count
    // cannot be read it throws dati::ErroreLettura, the list left with no line.
    void carica(const QString &sessione, const QString &finestra, const QStringList &intestazione);
    // No line at all (while a rebuild runs).
    void svuota();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

    // The text of a line as the list shows it; empty past the end.
    QString testo_riga(int riga) const;
    // True when a page could not be read: the list then ends before it, with a last line saying
    // that it is incomplete.
    bool incompleta() const { return interrotta; }

signals:
    // The window's rows went while the list showed them: the list is empty, for the window to tell.
    void righe_perse();

private:
    // A page that cannot be read is asked for by the view, from inside its own code: it shows
    // blank, and once that code is over the list is cut before it and the user told why.
    const QStringList &pagina(int inizio) const;
    void interrompi(qint64 primo_non_letto, const QString &messaggio) const;
    // The window's rows went while the list showed them (their work file made again): the list is
    // emptied once the view's code is over, and righe_perse() emitted.
    void perdi() const;

    QStringList testa;
    QString sessione;
    QString finestra;
    QString tabella;
    qint64 movimenti = 0;
    // A rebuild writes the window's rows in date order in one transaction, so their row ids
    // follow one another: a page is a range of ids.
    qint64 primo_rowid = 0;
    // The last few pages read, by their first line: the lines in sight are read once, also when
    // they straddle two pages, so a repaint reads nothing (another window's long statement may
    // be repainting the program while it runs).
    mutable QList<std::pair<int, QStringList>> pagine;
    bool interrotta = false;
    // A page failed and the list is not cut yet.
    mutable bool da_interrompere = false;
    // Counts the loads: a cut meant for the rows of an earlier one is dropped.
    int caricamento = 0;
};

// The movement list of a window: monospace bold of `punti` points, uniform lines (only the lines
// in sight are read), display only.
QListView *crea_lista_movimenti(ModelloMovimenti *modello, double punti, QWidget *padre);

} // namespace warehouse
