#pragma once
// "Documenti in Uscita": the list of every stored outgoing document, business and professional,
// with its filters, opening in the editor, single and multiple printing and the electronic
// invoice.
#include "db/istruzione.h"
#include "reports/report.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QTimer;

namespace documenti {

class ModelloDocumenti;

class Zoom_fatture_uscita : public QWidget
{
    Q_OBJECT
public:
    explicit Zoom_fatture_uscita(QWidget *parent = nullptr);

    // The list from a whole SELECT over v_fatture_uscita with its values bound in order.
    void carica_fatture(const QString &query, const QVariantList &valori = {});
    void carica_tipologie_fattura();
    void carica_combo_anni();
    void carica_combo_tipologie_da_stampare();
    // Rebuilds the list from the three filters (they combine).
    void filtra_lista();

    // Prints the document of key `id_fattura_da_stampare` on the first report control.
    bool stampa_fattura(const QString &id_fattura_da_stampare);
    // Prints, in number order and as one print job, the documents numbered
    // numero_inizio..numero_fine dated in `anno`, of the series `tipo` (1000 = every series). A
    // document that cannot be printed is left out of the job and listed at the end.
    void stampa_multipla(qint64 numero_inizio, qint64 numero_fine, int anno, int tipo);
    // The input check of the multiple print.
    bool controllo();

    // Opens the document of a list row in the editor that made it.
    void apri_documento(int riga);

    // Runs a prepared report control; the preview by default. Tests render headless instead.
    std::function<bool(ControlloReport &)> esegui_report = [](ControlloReport &r) { return r.stampa(); };
    // Runs the prepared controls of a multiple print as one job; for each, whether it printed.
    std::function<QList<bool>(QList<ControlloReport> &)> esegui_lavoro = &ControlloReport::stampa_insieme;

    ModelloDocumenti *modello() const { return fatture; }
    qint64 numero_selezionato() const { return id_numero_selezionato; }

    static QString riga_documento(const dati::Riga &r);

private:
    void Command2_click();  // "Tutti"
    void Command3_click();  // "Stampa Selezione Multipla"
    void Command4_click();  // "CREA FATTURA PA"
    void Command11_click(); // "Stampa Documento Selezionato"
    void List1_click(const QModelIndex &indice);
    bool stampa_su(ControlloReport &report, const QString &id_fattura);

    ModelloDocumenti *fatture = nullptr;
    QListView *List1 = nullptr;
    QComboBox *Combo7 = nullptr; // type filter
    QLineEdit *Text20 = nullptr; // number filter
    QLineEdit *Text22 = nullptr; // party-name filter
    QLineEdit *Text1 = nullptr;  // first number to print
    QLineEdit *Text2 = nullptr;  // last number to print
    QComboBox *Combo1 = nullptr; // year to print
    QComboBox *Combo2 = nullptr; // numbering series to print
    QTimer *ritardo = nullptr;

    ControlloReport CrystalReport1;

    qint64 id_numero_selezionato = 0;
    int tipologia_filtro = 1000;
    int numerazione_da_stampare = 0;
};

} // namespace documenti

using documenti::Zoom_fatture_uscita;
