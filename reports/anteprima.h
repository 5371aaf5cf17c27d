#pragma once
// The print preview of a job, and its pages sent to a printer or a PDF. The preview paints only
// the page on screen (a few recent ones kept) and counts the rest a slice at a time while it
// stays usable; printing and writing a PDF go a page at a time, with progress and "Annulla".
#include "reports/documento_report.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <memory>
#include <vector>

class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;

namespace report {

using Parti = std::vector<std::shared_ptr<const StampaPronta>>;

// The page of a paged device (a printer, a PDF) for laying a job out on it.
Foglio foglio_di(QPaintDevice &dispositivo, const QPageLayout &pagina, int risoluzione);
Foglio foglio_di(QPrinter &stampante);

// Counts every page of `lavoro`, with a progress box and "Annulla" when it takes a while; false
// when the user cancelled.
bool conta_tutto(Lavoro &lavoro, QWidget *genitore);

// Writes the job as a PDF at `percorso`, laid out on `pagina` at `risoluzione` (reusing `gia`,
// when given and laid out on the same page). The file appears only once whole: a writing
// cancelled or failed leaves none, and a file that was there stays as it was. False then, with
// the reason in `errore` (empty when the user cancelled).
bool scrivi_pdf(const Parti &parti, const QString &percorso, const QPageLayout &pagina, int risoluzione,
                const QString &titolo, QWidget *genitore, QString *errore, Lavoro *gia = nullptr,
                int *pagine = nullptr);

class VistaPagina;

class AnteprimaStampa : public QDialog
{
    Q_OBJECT
public:
    // The job's pages on `stampante` (the shared printer, already set for the job's page).
    AnteprimaStampa(const Parti &parti, QPrinter &stampante, QWidget *genitore = nullptr);
    ~AnteprimaStampa() override;

    const Lavoro &lavoro() const { return *impaginato; }
    int pagina() const { return corrente; }
    // Pages painted so far (each time one comes on screen or is painted again).
    int pagine_disegnate() const { return disegnate; }
    // Rendered pages kept for painting again.
    qsizetype pagine_in_memoria() const { return cache.size(); }

    // A print whose rows still arrive: more rows are in, or the reading ended (whole or
    // stopped, as its reports say). The count goes on; true once the first page is full.
    bool righe_arrivate();

    void vai_a(int n);
    // "Stampa": the print dialog, then the pages to the printer.
    void stampa();
    // "Salva PDF": the file dialog proposing the job's name, then the pages to the file.
    void salva_pdf();
    // The page on screen at this zoom, as painted (tests, and the page view).
    QImage immagine(int n);
    // The page view has painted: the first time, the rest of the pages begin to be counted.
    void pagina_mostrata();
    // Closes, unless pages are going to a printer or a file.
    void reject() override;

signals:
    void pagina_disegnata(int n);

protected:
    void resizeEvent(QResizeEvent *evento) override;
    void showEvent(QShowEvent *evento) override;

private:
    // While the pages go to a printer or a file, the window waits: no page moves, nothing closes.
    void occupa(bool si);
    // Printing and writing a PDF take the whole print: they wait for the rows still to come, with
    // progress and "Annulla"; false, after saying why, when the reading stopped on an error or
    // the user cancelled.
    bool attendi_righe();

    void conta_ancora();
    void aggiorna_stato();
    void adatta();
    void cambia_zoom(double fattore);
    void imposta_pagina();
    // The job laid out again on the printer's page as it is now.
    void impagina_di_nuovo();
    QSize misura_pagina() const;

    Parti parti;
    QPrinter &stampante;
    std::unique_ptr<Lavoro> impaginato;
    QTimer *contatore = nullptr;
    QToolBar *barra = nullptr;
    QSpinBox *numero = nullptr;
    QLabel *di = nullptr;
    QLabel *avviso = nullptr; // the reading's state while it is not whole
    QScrollArea *scorrimento = nullptr;
    VistaPagina *vista = nullptr;
    int corrente = 0;
    int disegnate = 0;
    bool occupata = false;
    bool mostrata = false; // a page has been painted on screen
    enum class Adatta { Larghezza, Pagina, No } adattamento = Adatta::Larghezza;
    double zoom = 1;
    struct Resa
    {
        int pagina;
        double zoom;
        bool contata;
        QImage immagine;
    };
    QList<Resa> cache; // most recent first
};

} // namespace report
