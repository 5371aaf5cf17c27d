#pragma once
// What the two category-statistics windows ("Statistiche Tipologie" and "Statistiche Ordinato")
// have in common: the period boxes, the party combo, the sales and purchases lists with their
// totals, and the analysis and register prints of the current selection.
#include "reports/report.h"
#include "statistics/statistiche_tipologie.h"

#include <QWidget>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;
class QListWidget;
class QPushButton;
namespace app {
class CalcoloDiFondo;
}

namespace statistics {

class FinestraTipologie : public QWidget
{
    Q_OBJECT
public:
    // Recomputes both lists and the totals: they are emptied at once and filled when the figures,
    // worked out off the interface thread, arrive; a new request drops the one still running.
    void aggiorna();
    // The party combo: "SU TUTTI I CLIENTI/FORNITORI", then the parties the window offers.
    void carica_clienti();

    // The prints of the current selection (class, period, party as they stand now).
    void spampa_vendite_per_cliente();
    void stampa_acquisti_per_fornitore();
    void Stampa();          // sales by category
    void stampa_acquisti(); // purchases by category
    void stampa_report_fatture();
    void stampa_fatture_entrata();

    QLineEdit *Text2 = nullptr;      // "Dal"
    QLineEdit *Text3 = nullptr;      // "Al"
    QComboBox *Combo1 = nullptr;     // party
    QPushButton *Command1 = nullptr; // "Lista"
    QListWidget *List1 = nullptr;    // sales by category (right)
    QListWidget *List2 = nullptr;    // purchases by category (left)
    QLineEdit *Text1 = nullptr;      // "Vendite Totali"
    QLineEdit *Text4 = nullptr;      // "Acquisti Totali"
    QPushButton *Command6 = nullptr, *Command7 = nullptr, *Command2 = nullptr, *Command3 = nullptr, *Command4 = nullptr,
                *Command5 = nullptr; // the prints, in the order above
    ControlloReport CrystalReport1;

    qint64 cliente_filtro() const { return id_cliente_filtro; }

protected:
    // `parti`: the SQL condition on clienti choosing the parties of the combo (empty: all);
    // `parola`: the word of the analysis titles; `calcolo`: how the lists sum the lines.
    FinestraTipologie(const QString &nome, const QString &titolo, const QString &parti, const QString &parola,
                      Calcolo calcolo, const QStringList &pulsanti, QWidget *parent);

    // Pieces of the window's layout: the "Dal" and "Al" boxes in a row the window may go on
    // filling; the two lists side by side (purchases on the left) with their totals under them;
    // the print buttons one under the other, then the window's further ones.
    QHBoxLayout *fila_periodo();
    QGridLayout *griglia_liste();
    QVBoxLayout *colonna_stampe(const QList<QPushButton *> &altri = {});

    // The SQL condition choosing the parties of the combo (empty: all).
    const QString &parti() const { return condizione_parti; }
    virtual Filtro filtro() const;
    // After each recomputation, with the two totals.
    virtual void mostra_totali(const Decimale &vendite, const Decimale &acquisti);
    // Title, query, file, print: an analysis never resets the control.
    void stampa_analisi(Analisi analisi, bool a_capo, qint64 id_tipologia = -1, bool al_tra_apici = false);
    // Query, file, print, keeping the control's other settings.
    void stampa(const Query &q, const QString &file);

    qint64 id_cliente_filtro = -1;
    // The boxes of the totals, emptied while the lists are worked out.
    QList<QLineEdit *> caselle_totali;

private:
    QString condizione_parti;
    QString parola_titolo;
    Calcolo calcolo_liste;
    app::CalcoloDiFondo *calcolo_di_fondo = nullptr;
    // The prints read their rows apart from the lists: printing leaves the lists' work alone.
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
};

} // namespace statistics
