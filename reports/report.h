#pragma once
// The report control: one per window that prints. Its settings (query, title, report file,
// window state) stay between prints until reset or set again.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

namespace app {
class CalcoloDiFondo;
}
namespace report {
struct RigheLette;
}

class ControlloReport
{
public:
    // Clears query, title, file and window state.
    void reset();
    // The SELECT the report runs, with its values bound in order. An empty query makes the
    // report run the default query of its layout file.
    void imposta_query(const QString &sql, const QVariantList &valori = {});
    // The rows the report lays out, read by the caller instead of a query (their column names
    // lower case, as a query names them): the print of a stored document, read once with its
    // figures. A query set afterwards takes their place, and these rows the place of a query.
    void imposta_righe(const QStringList &nomi, QList<QVariantList> righe);
    // The title shown at the top of the first page; lines separated by CR LF.
    void imposta_titolo(const QString &titolo);
    // The layout file: reduced to a bare file name inside the application folder.
    void imposta_file(const QString &file);
    void imposta_massimizzata(bool massimizzata);

    // Runs the report: lays the rows out and shows the print preview, from which the user
    // prints or saves a PDF. A missing or malformed layout, or a failing query, is reported in
    // an Italian message box naming the file, and false returned.
    bool stampa();
    // The same, the report's rows read off the interface thread by the window's `calcolo`, in
    // pieces, in the print's order: the window stays usable, and the preview opens as soon as
    // its first page is full, counting the pages as the rows come ("Pagina N" until the total is
    // known). Closing it stops the reading; printing or saving a PDF waits for the last row. A
    // layout that needs every row first (bars scaled to the largest value) opens once all are
    // read and says so meanwhile. A reading that stops on an error is never shown as whole: the
    // message, and the preview of what was read marked incomplete, which prints nothing. A
    // failure before the first page shows as stampa()'s. The report runs with the settings it
    // has now; a newer print of the same control drops this one.
    void stampa(app::CalcoloDiFondo &calcolo);

    // Several reports as one print job: one preview holding every report's pages, in the order
    // given, from which the user prints or saves them all at once. A report that cannot be
    // prepared is left out (its message in its errore()) and the others go on; nothing is shown
    // when none can be. Gives, for each report, whether it went into the job.
    static QList<bool> stampa_insieme(QList<ControlloReport> &report);

    // Headless: the same rendering written to `pdf`; the laid-out text (title, headings, rows,
    // totals) in `testo`. False on error (nothing shown to the user then; see errore()).
    bool stampa_su_pdf(const QString &pdf, QString *testo = nullptr);
    QString errore() const { return ultimo_errore; }
    // Pages of the last rendering.
    int pagine() const { return pagine_stampate; }

    // A report file name reduced to a bare file name (no folder, no drive, no ".."); empty when
    // nothing usable is left.
    static QString nome_file_report(const QString &file);
    // The name the print dialog proposes when the report is saved as a PDF, made from the
    // report's heading: a valid file name ("FATTURA N. 1 del 14-12-2026.pdf"), never one with
    // slashes, reserved characters or line breaks.
    static QString nome_documento_pdf(const QString &intestazione);
    // That name for the last print.
    QString nome_documento() const { return documento; }

    QString query() const { return sql; }
    QVariantList valori_query() const { return valori; }
    // The rows given with imposta_righe; null when the report runs a query.
    std::shared_ptr<const report::RigheLette> righe() const { return righe_date; }
    QString titolo() const { return titolo_report; }
    QString file() const { return file_report; }
    bool massimizzata() const { return finestra_massimizzata; }

private:
    // A report read: its layout and rows ready to be laid out, or why it cannot be.
    struct Letta;
    // `annullato` is asked now and then while the rows are read: true stops the reading.
    Letta leggi(const std::function<bool()> &annullato = {}) const;
    // The preview of a report read (or, while tests record, its laid-out text recorded); false,
    // after the message, when it could not be read or laid out.
    bool mostra(const Letta &letta);
    bool su_pdf(const Letta &letta, const QString &pdf, QString *testo);

    QString sql;
    QVariantList valori;
    // Shared by the copies a print makes of its settings.
    std::shared_ptr<const report::RigheLette> righe_date;
    QString titolo_report;
    QString file_report;
    bool finestra_massimizzata = false;
    QString ultimo_errore;
    QString documento;
    int pagine_stampate = 0;
    // The print whose rows are being read (stampa with a CalcoloDiFondo).
    struct InLettura;
    std::shared_ptr<InLettura> in_lettura;
};

// Tests: while recording, stampa() lays the report out headless and records it instead of
// showing the preview.
struct AnteprimaRegistrata
{
    QString file;
    QString titolo;
    QString testo; // the laid-out text, as stampa_su_pdf gives it
    bool massimizzata = false;
    QString nome_pdf; // the file name the print dialog would propose
    // A job of several reports (stampa_insieme): each one's laid-out text, in the job's order;
    // `testo` then holds them all, one after another.
    QStringList parti;
};
void registra_anteprime(bool attivo);
const QList<AnteprimaRegistrata> &anteprime_registrate();

// The company letterhead as a report title: name, address, CAP town province, "P.I. " & VAT
// number, on separate lines (CR LF); name, address, CAP, town and province without their
// trailing blanks. A company without a town still gets name and VAT number.
QString intestazione_azienda();

// Prints an image of a window on the shared printer, after the print dialog.
bool stampa_finestra(class QWidget *finestra);
// The same image painted on `stampante` without asking (the part a test can watch).
bool stampa_finestra_su(QWidget *finestra, class QPrinter &stampante);
