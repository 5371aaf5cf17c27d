#pragma once
// A report read and laid out page by page. The rows are kept packed (RigheCompatte) with what
// the layout needs of all of them at once (bar scales, summaries, sums), worked out while they
// are read. The pages are never all laid out together: a counting pass walks the blocks once,
// measuring without painting, and keeps for each page only where it begins (the unit of blocks
// it starts in, and the running group titles and sums there); a page is laid out again from that
// point whenever it is painted. So memory follows the pages on screen, not the length of the
// report, and the first page can be painted before the others are counted.
#include "reports/impaginazione.h"
#include "reports/layout_report.h"
#include "reports/righe_compatte.h"

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace report {

// What the layout needs of every row at once.
struct Riassunto;

// A report ready to be laid out on any page: its layout, its rows and the title handed in.
struct StampaPronta
{
    Layout layout;
    QStringList nomi; // the query's column names, lower case
    RigheAPezzi righe;
    QVariantList prima; // the first row, for the placeholders
    std::shared_ptr<const Riassunto> riassunto;
    QString titolo;
    QString file;
    // Every row is in. A print whose rows still arrive (ControlloReport::stampa with a window's
    // work) lays out only the pages its rows fill; its summary comes with the last row.
    bool completa = true;
    // The reading stopped on this error (Italian): the rows are not all there, and never will be.
    QString interrotta;

    // The report's heading: its document heading filled from the first row, or its name.
    QString intestazione() const;
};

// A report file name reduced to a bare file name (no folder, no drive, no ".."); empty when
// nothing usable is left.
QString nome_file_nudo(const QString &file);

// Reads the layout `file` from the application folder and runs its query (or `sql` with
// `valori`), checking that it gives every field the layout uses. Nullopt, with the reason in
// `errore`, when it cannot, also when the reading stops on an error half-way; nullopt and no
// reason when `annullato` (or the work's own cancel flag off the interface thread) asked to stop
// while the rows were read.
std::optional<StampaPronta> prepara(const QString &file, const QString &sql, const QVariantList &valori,
                                    const QString &titolo, QString *errore,
                                    const std::function<bool()> &annullato = {});

// A report's rows as its caller read them, instead of a query the report runs: their column
// names (lower case, as a query names them) and the rows, in the print's order. A stored
// document's print reads its document once, with the figures of the totals engine, and hands
// them over.
struct RigheLette
{
    QStringList nomi;
    QList<QVariantList> righe;
};

// prepara() for rows already read.
std::optional<StampaPronta> prepara(const QString &file, const RigheLette &righe, const QString &titolo,
                                    QString *errore);

// How a reading of a report ended.
struct FineLettura
{
    std::shared_ptr<const Riassunto> riassunto; // what the layout needs of every row, when all were read
    QString errore;                             // why it stopped (Italian), empty when it did not
    bool annullata = false;                     // `annullato` (or the work's cancel) stopped it
};

// The reading prepara() makes, handed out as it goes: `inizio` once, with the report and its
// first row (no row in its `righe` yet, `completa` false) as soon as that row is read, or at the
// end when there is none; then `pezzo` with each piece of rows in order, a small one first. The
// query runs straight through SQLite, on the calling thread's connection. An error before the
// first row (layout, query) comes without `inizio`; one half-way after some pieces.
FineLettura leggi_report(const QString &file, const QString &sql, const QVariantList &valori, const QString &titolo,
                         const std::function<bool()> &annullato, const std::function<void(StampaPronta &&)> &inizio,
                         const std::function<void(std::shared_ptr<const RigheCompatte>)> &pezzo);

// leggi_report() for rows already read: the layout file read and checked against their names,
// then the rows handed out as a reading hands them.
FineLettura leggi_report(const QString &file, const RigheLette &righe, const QString &titolo,
                         const std::function<void(StampaPronta &&)> &inizio,
                         const std::function<void(std::shared_ptr<const RigheCompatte>)> &pezzo);

// True when the layout needs every row before its first page: a bar scaled to the largest value.
bool serve_ogni_riga(const Layout &layout);
// The layout `file` of the application folder; nullopt when it is missing or not valid. A layout
// file is read again only when it has changed.
std::optional<Layout> layout_del_file(const QString &file);

// The pages of a device: the one the text is measured on, its resolution and the printable area
// of a page in its pixels.
struct Foglio
{
    QPaintDevice *dispositivo = nullptr;
    double risoluzione = 72;
    QSizeF area;
};

class Impaginazione
{
public:
    Impaginazione(std::shared_ptr<const StampaPronta> stampa, const Foglio &foglio);
    ~Impaginazione();
    Impaginazione(const Impaginazione &) = delete;
    Impaginazione &operator=(const Impaginazione &) = delete;

    // Counts further pages for about `ms` milliseconds, or to the end when `ms` is 0. True when
    // every page is known.
    bool conta(int ms = 0);
    bool contata() const { return finita; }
    // The count stopped at the rows read so far: it goes on once more are in.
    bool in_attesa() const { return aspetta; }
    // How far the count has gone through the report, 0 to 1.
    double avanzamento() const;
    // The pages counted so far (at least the first, once the rows that fill it are in).
    int pagine() const;
    // Paints page `n` (0 <= n < pagine()) on `painter`, open on a device with the Foglio's
    // resolution, its top left at the printable area's; "Pagina N di M" with `totale` pages, or
    // just "Pagina N" when `totale` is 0 (not yet known).
    void disegna(QPainter &painter, int n, int totale) const;

    const StampaPronta &stampa() const { return *dati; }
    const Foglio &foglio() const { return pagina; }
    // The laid-out text, as stampa_su_pdf gives it (see FORMATO.md).
    QString testo() const;

    // The whole report laid out at once, as impagina() places it: tests hold the pages made
    // one at a time against it.
    std::vector<std::unique_ptr<Elemento>> tutti_i_blocchi() const;
    Contesto contesto() const { return ctx; }
    double altezza_prima_pagina() const { return alta_prima; }
    double altezza_pagina() const { return alta; }
    // Paints placed blocks as page `n` of `totale`, with the running heading and the footer.
    void disegna_posti(QPainter &painter, const QList<Posto> &posti, int n, int totale) const;

private:
    struct Generatore;
    struct Punto;
    class Flusso;
    // Lays out one page from the stream's current block; false when it was the last.
    bool una_pagina(Flusso &f, bool prima, QList<Posto> *posti, std::vector<std::unique_ptr<Elemento>> *tenuti) const;

    std::shared_ptr<const StampaPronta> dati;
    Foglio pagina;
    Contesto ctx;
    double alta_prima = 0, alta = 0, fascia = 0;
    std::unique_ptr<Generatore> generatore;
    std::vector<Punto> inizi;
    std::unique_ptr<Flusso> conteggio;
    bool finita = false;
    bool aspetta = false;
};

// Several reports as one print job, one after another on the same pages, each numbered on its
// own ("Pagina N di M" of its report).
class Lavoro
{
public:
    Lavoro(const std::vector<std::shared_ptr<const StampaPronta>> &parti, const Foglio &foglio);

    // As Impaginazione::conta, report after report.
    bool conta(int ms = 0);
    bool contata() const;
    // The count waits for rows still to be read.
    bool in_attesa() const;
    // Every report's rows are in.
    bool completo() const;
    // Why a report's reading stopped half-way (Italian), empty when none did.
    QString interrotto() const;
    double avanzamento() const;
    // The pages counted so far.
    int pagine() const;
    // Paints page `n` of the job (0 <= n < pagine()); its footer gives its report's page count
    // once that report is counted.
    void disegna(QPainter &painter, int n) const;
    const Foglio &foglio() const { return pagina; }
    const std::vector<std::unique_ptr<Impaginazione>> &parti() const { return impaginate; }

private:
    Foglio pagina;
    std::vector<std::unique_ptr<Impaginazione>> impaginate;
};

} // namespace report
