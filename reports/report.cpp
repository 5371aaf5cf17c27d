#include "reports/report.h"

#include "app/avanzamento.h"
#include "app/calcolo_di_fondo.h"
#include "app/modulo.h"
#include "db/errori.h"
#include "platform/stampante.h"
#include "reports/anteprima.h"
#include "reports/documento_report.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using report::Parti;
using report::StampaPronta;

namespace {

// Margins of every printed page.
constexpr double margine_lato_mm = 14;
constexpr double margine_alto_mm = 10;

QPageLayout pagina_del_report(QPageLayout pagina, bool orizzontale)
{
    pagina.setOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    pagina.setUnits(QPageLayout::Millimeter);
    pagina.setMargins(QMarginsF(margine_lato_mm, margine_alto_mm, margine_lato_mm, margine_alto_mm));
    return pagina;
}

void imposta_pagina(QPrinter &p, bool orizzontale)
{
    p.setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(margine_lato_mm, margine_alto_mm, margine_lato_mm, margine_alto_mm),
                     QPageLayout::Millimeter);
}

// A long print leaves a lot of small blocks free once closed: they go back to the system, so the
// program returns to its size. Only the heap's: the connection keeps its page caches for the next
// print (restituisci_memoria, for a closed window, gives those back too).
void restituisci_blocchi_liberi()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

bool anteprime_in_registrazione = false;
QList<AnteprimaRegistrata> anteprime;

// The progress of reading the reports of a job of several documents, shown once it lasts past
// half a second.
class Avanzamento_lettura
{
public:
    Avanzamento_lettura(const QString &testo, qsizetype passi)
    {
        if (passi < 2)
            return;
        dialogo = std::make_unique<QProgressDialog>(testo, QString(), 0, static_cast<int>(passi),
                                                    QApplication::activeWindow());
        dialogo->setWindowTitle(titolo_programma);
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setMinimumDuration(500);
        dialogo->setValue(0);
    }
    void avanti()
    {
        if (dialogo)
            dialogo->setValue(dialogo->value() + 1);
    }

private:
    std::unique_ptr<QProgressDialog> dialogo;
};

QString titolo_lavoro(const Parti &parti)
{
    const QString intestazione = parti.front()->intestazione();
    return intestazione.isEmpty() ? parti.front()->file : intestazione;
}

// The shared printer set for a job laid out as its first report asks. Returns the file name the
// print dialog proposes for a PDF.
QString prepara_stampante(QPrinter &stampante, const Parti &parti)
{
    imposta_pagina(stampante, parti.front()->layout.orizzontale);
    // The print dialog proposes the document's name for a PDF: it must be a name a file can have.
    const QString nome = ControlloReport::nome_documento_pdf(titolo_lavoro(parti));
    stampante.setDocName(nome);
    return nome;
}

void prepara_finestra(report::AnteprimaStampa &anteprima, const Parti &parti, bool massimizzata)
{
    anteprima.setWindowTitle(titolo_lavoro(parti));
    // The whole screen when maximised, also where no window manager honours the state.
    const QRect schermo = anteprima.screen()->availableGeometry();
    if (massimizzata) {
        anteprima.setGeometry(schermo);
        anteprima.setWindowState(anteprima.windowState() | Qt::WindowMaximized);
    } else {
        anteprima.resize(schermo.size() * 0.8);
    }
}

// The print preview of one job: every report's pages one after another, on the shared printer,
// laid out as the first report asks. Returns the file name the print dialog proposes for a PDF.
QString mostra_anteprima(const Parti &parti, bool massimizzata, int *pagine)
{
    QPrinter &stampante = piattaforma::stampante_condivisa();
    const QString nome = prepara_stampante(stampante, parti);
    {
        report::AnteprimaStampa anteprima(parti, stampante, QApplication::activeWindow());
        prepara_finestra(anteprima, parti, massimizzata);
        anteprima.exec();
        *pagine = anteprima.lavoro().contata() ? anteprima.lavoro().pagine() : 0;
    }
    return nome;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The report control
// ---------------------------------------------------------------------------------------------

void ControlloReport::reset()
{
    *this = ControlloReport();
}

void ControlloReport::imposta_query(const QString &s, const QVariantList &v)
{
    sql = s;
    valori = v;
    righe_date.reset();
}

void ControlloReport::imposta_righe(const QStringList &nomi, QList<QVariantList> righe)
{
    sql.clear();
    valori.clear();
    righe_date = std::make_shared<const report::RigheLette>(report::RigheLette{nomi, std::move(righe)});
}

void ControlloReport::imposta_titolo(const QString &t)
{
    titolo_report = t;
}

void ControlloReport::imposta_file(const QString &f)
{
    file_report = f;
}

void ControlloReport::imposta_massimizzata(bool m)
{
    finestra_massimizzata = m;
}

QString ControlloReport::nome_documento_pdf(const QString &intestazione)
{
    // Slashes of a date and the other characters no file name may hold become dashes; line
    // breaks become blanks, and runs of blanks one.
    QString nome;
    for (const QChar c : intestazione) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            nome += QLatin1Char('-');
        else if (QStringLiteral("*?\"<>|").contains(c))
            nome += QLatin1Char('_');
        else if (c.isSpace() || c.category() == QChar::Other_Control)
            nome += QLatin1Char(' ');
        else
            nome += c;
    }
    nome = nome.simplified();
    // No name made only of dots, and none that ends with one.
    while (nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    if (nome.isEmpty())
        nome = QStringLiteral("stampa");
    // The dialog takes what follows the last point as an extension to replace: with ".pdf" at
    // the end it replaces just that, and "N. 1" or "N.1" in the name survive.
    return nome + QStringLiteral(".pdf");
}

QString ControlloReport::nome_file_report(const QString &file)
{
    return report::nome_file_nudo(file);
}

void registra_anteprime(bool attivo)
{
    anteprime_in_registrazione = attivo;
    anteprime.clear();
}

const QList<AnteprimaRegistrata> &anteprime_registrate()
{
    return anteprime;
}

struct ControlloReport::Letta
{
    std::shared_ptr<const StampaPronta> stampa;
    QString errore;
};

ControlloReport::Letta ControlloReport::leggi(const std::function<bool()> &annullato) const
{
    Letta l;
    if (std::optional<StampaPronta> s =
            righe_date ? report::prepara(file_report, *righe_date, titolo_report, &l.errore)
                       : report::prepara(file_report, sql, valori, titolo_report, &l.errore, annullato))
        l.stampa = std::make_shared<const StampaPronta>(*std::move(s));
    return l;
}

bool ControlloReport::mostra(const Letta &letta)
{
    ultimo_errore = letta.errore;
    if (!letta.stampa) {
        // A reading the user cancelled says nothing more.
        if (!ultimo_errore.isEmpty())
            mostra_messaggio(ultimo_errore);
        return false;
    }
    if (anteprime_in_registrazione) {
        QTemporaryDir cartella;
        QString testo;
        if (!su_pdf(letta, QDir(cartella.path()).filePath(QStringLiteral("anteprima.pdf")), &testo)) {
            mostra_messaggio(ultimo_errore);
            return false;
        }
        anteprime.append({file_report, titolo_report, testo, finestra_massimizzata, documento, {}});
        return true;
    }
    documento = mostra_anteprima({letta.stampa}, finestra_massimizzata, &pagine_stampate);
    return true;
}

bool ControlloReport::stampa()
{
    Letta l;
    {
        // Reading a report of ten years of data can take a while: a busy box after half a second,
        // from which the user can stop it.
        app::Avanzamento attesa(QApplication::activeWindow(), QStringLiteral("Preparazione della stampa..."),
                                app::Avanzamento::Annullabile);
        l = leggi([&attesa] { return attesa.annullato(); });
    }
    const bool mostrata = mostra(l);
    l = Letta();
    restituisci_blocchi_liberi();
    return mostrata;
}

// A print whose rows are read off the interface thread while its preview shows the pages they
// fill. Lives on the interface thread; the worker only hands it the report and its pieces of
// rows, through the window's CalcoloDiFondo (so nothing reaches it once the window is gone).
struct ControlloReport::InLettura
{
    ControlloReport *controllo = nullptr;
    app::CalcoloDiFondo *calcolo = nullptr;
    std::shared_ptr<StampaPronta> stampa;
    QPointer<report::AnteprimaStampa> anteprima;
    QString nome_pdf;
    bool lasciata = false; // the preview closed, or a newer print began: nothing more is shown

    void inizio(std::shared_ptr<StampaPronta> s)
    {
        if (lasciata)
            return;
        stampa = std::move(s);
        // A layout that scales its bars to the largest value shows nothing before its last row.
        if (report::serve_ogni_riga(stampa->layout))
            return;
        crea_anteprima();
        righe();
    }

    void pezzo(std::shared_ptr<const report::RigheCompatte> p)
    {
        if (lasciata || !stampa)
            return;
        stampa->righe.aggiungi(std::move(p));
        righe();
    }

    // On the interface thread, once the worker is done: the summary of every row, or why the
    // reading stopped.
    void fine(const report::FineLettura &f)
    {
        if (lasciata || f.annullata)
            return lascia();
        if (stampa && f.errore.isEmpty()) {
            stampa->riassunto = f.riassunto;
            stampa->completa = true;
            if (!anteprima)
                crea_anteprima();
            righe();
            if (!anteprima->isVisible())
                anteprima->show();
            return;
        }
        controllo->ultimo_errore = f.errore;
        if (stampa)
            stampa->interrotta = f.errore;
        // The preview of the rows read stays, saying it is incomplete; without one there is only
        // the message.
        if (anteprima && anteprima->isVisible())
            anteprima->righe_arrivate();
        else
            lascia();
        mostra_messaggio(f.errore);
    }

private:
    // The preview, not shown yet: it counts the pages as the rows come. Modal, as the preview of
    // a print read at once, but the rows go on arriving through the event loop.
    void crea_anteprima()
    {
        QPrinter &stampante = piattaforma::stampante_condivisa();
        nome_pdf = prepara_stampante(stampante, {stampa});
        anteprima = new report::AnteprimaStampa({stampa}, stampante, QApplication::activeWindow());
        anteprima->setWindowModality(Qt::ApplicationModal);
        prepara_finestra(*anteprima, {stampa}, controllo->finestra_massimizzata);
        QObject::connect(anteprima, &QDialog::finished, calcolo, [this] { chiusa(); });
    }

    // More rows are in: the preview opens once its first page is full.
    void righe()
    {
        if (anteprima && anteprima->righe_arrivate() && !anteprima->isVisible())
            anteprima->show();
    }

    void chiusa()
    {
        controllo->documento = nome_pdf;
        controllo->pagine_stampate =
            anteprima && anteprima->lavoro().contata() && stampa && stampa->completa ? anteprima->lavoro().pagine() : 0;
        // A preview closed while its rows are still read stops the reading.
        if (!lasciata && stampa && !stampa->completa && stampa->interrotta.isEmpty())
            calcolo->annulla();
        lascia();
    }

    void lascia()
    {
        lasciata = true;
        if (anteprima) {
            anteprima->deleteLater();
            anteprima.clear();
        }
        stampa.reset();
        QTimer::singleShot(0, [] { restituisci_blocchi_liberi(); });
    }
};

void ControlloReport::stampa(app::CalcoloDiFondo &calcolo)
{
    // A print of this control still being read gives way.
    if (in_lettura)
        in_lettura->lasciata = true;
    in_lettura.reset();
    // The settings as they are now: the window may change them while the rows are read.
    const ControlloReport impostato = *this;
    if (anteprime_in_registrazione) {
        calcolo.avvia<Letta>(
            QStringLiteral("Preparazione della stampa..."), [impostato] { return impostato.leggi(); },
            [this](const Letta &l) {
                mostra(l);
                QTimer::singleShot(0, [] { restituisci_blocchi_liberi(); });
            });
        return;
    }
    auto stato = std::make_shared<InLettura>();
    stato->controllo = this;
    stato->calcolo = &calcolo;
    in_lettura = stato;
    // The rows come in the print's order, a piece at a time, and the preview opens with its
    // first page; a layout that needs every row first says so while they are read.
    const std::optional<report::Layout> layout = report::layout_del_file(file_report);
    const bool tutte = layout && report::serve_ogni_riga(*layout);
    app::CalcoloDiFondo *c = &calcolo;
    calcolo.avvia<report::FineLettura>(
        tutte ? QStringLiteral("Lettura di tutti i dati: la scala delle barre viene dal valore più grande...")
              : QStringLiteral("Preparazione della stampa..."),
        [impostato, stato, c] {
            const auto inizio = [stato, c](StampaPronta &&s) {
                auto pronta = std::make_shared<StampaPronta>(std::move(s));
                QMetaObject::invokeMethod(
                    c, [stato, pronta] { stato->inizio(pronta); }, Qt::QueuedConnection);
            };
            const auto pezzo = [stato, c](std::shared_ptr<const report::RigheCompatte> p) {
                QMetaObject::invokeMethod(
                    c, [stato, p = std::move(p)]() mutable { stato->pezzo(std::move(p)); }, Qt::QueuedConnection);
            };
            if (impostato.righe_date)
                return report::leggi_report(impostato.file_report, *impostato.righe_date, impostato.titolo_report,
                                            inizio, pezzo);
            return report::leggi_report(impostato.file_report, impostato.sql, impostato.valori, impostato.titolo_report,
                                        {}, inizio, pezzo);
        },
        [stato](const report::FineLettura &f) { stato->fine(f); });
}

QList<bool> ControlloReport::stampa_insieme(QList<ControlloReport> &report)
{
    QList<bool> riusciti;
    if (anteprime_in_registrazione) {
        AnteprimaRegistrata lavoro;
        QTemporaryDir cartella;
        for (ControlloReport &r : report) {
            QString testo;
            const bool ok = r.stampa_su_pdf(QDir(cartella.path()).filePath(QStringLiteral("parte.pdf")), &testo);
            riusciti << ok;
            if (!ok)
                continue;
            if (lavoro.parti.isEmpty())
                lavoro = {r.file_report, r.titolo_report, {}, r.finestra_massimizzata, r.documento, {}};
            lavoro.parti << testo;
        }
        if (!lavoro.parti.isEmpty()) {
            lavoro.testo = lavoro.parti.join(QLatin1Char('\n'));
            anteprime.append(lavoro);
        }
        return riusciti;
    }
    // Every report is read first, then the preview lays their pages out as they are needed.
    Parti pronte;
    bool massimizzata = false;
    {
        Avanzamento_lettura avanzamento(QStringLiteral("Preparazione dei documenti..."), report.size());
        for (ControlloReport &r : report) {
            const Letta l = r.leggi();
            r.ultimo_errore = l.errore;
            riusciti << bool(l.stampa);
            if (l.stampa) {
                massimizzata = massimizzata || r.finestra_massimizzata;
                pronte.push_back(l.stampa);
            }
            avanzamento.avanti();
        }
    }
    if (pronte.empty())
        return riusciti;
    int pagine = 0;
    const QString nome = mostra_anteprima(pronte, massimizzata, &pagine);
    for (qsizetype k = 0, p = 0; k < report.size(); ++k)
        if (riusciti[k]) {
            report[k].documento = nome;
            report[k].pagine_stampate = p++ == 0 ? pagine : 0;
        }
    pronte.clear();
    restituisci_blocchi_liberi();
    return riusciti;
}

bool ControlloReport::stampa_su_pdf(const QString &pdf, QString *testo)
{
    const Letta l = leggi();
    ultimo_errore = l.errore;
    return l.stampa && su_pdf(l, pdf, testo);
}

bool ControlloReport::su_pdf(const Letta &letta, const QString &pdf, QString *testo)
{
    const StampaPronta &s = *letta.stampa;
    const QString intestazione = s.intestazione();
    documento = nome_documento_pdf(intestazione.isEmpty() ? s.file : intestazione);
    if (testo)
        *testo = report::Impaginazione(letta.stampa, report::Foglio{}).testo();
    const QPageLayout pagina =
        pagina_del_report(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {}), s.layout.orizzontale);
    QString errore;
    if (!report::scrivi_pdf({letta.stampa}, pdf, pagina, 1200, intestazione, QApplication::activeWindow(), &errore,
                            nullptr, &pagine_stampate)) {
        ultimo_errore = errore.isEmpty() ? dati::errori::file_non_scritto(pdf) : errore;
        pagine_stampate = -1;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Letterhead and window images
// ---------------------------------------------------------------------------------------------

QString intestazione_azienda()
{
    // A LEFT JOIN: a company whose town is missing still prints its name and VAT number.
    dati::Istruzione q = esegui(
        QStringLiteral("select a.ragione_sociale, a.indirizzo, a.pi, c.capcomune, c.nomcomune, c.provcomune "
                       "from azienda a left join comuni c on a.citta = c.id_comune order by a.id_azienda limit 1"));
    QString ragione, indirizzo, pi, cap, comune, provincia;
    if (q.next()) {
        const auto senza_coda = [](const QVariant &v) {
            QString t = testo(v);
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            return t;
        };
        ragione = senza_coda(q.value(0));
        indirizzo = senza_coda(q.value(1));
        pi = testo(q.value(2));
        cap = senza_coda(q.value(3));
        comune = senza_coda(q.value(4));
        provincia = senza_coda(q.value(5));
    }
    const QString crlf = QStringLiteral("\r\n");
    QString t = ragione + crlf + indirizzo + crlf + cap + QLatin1Char(' ') + comune + QLatin1Char(' ') + provincia +
                crlf + QStringLiteral("P.I. ") + pi;
    // Blanks go at both ends of the whole text, line breaks stay.
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

bool stampa_finestra_su(QWidget *finestra, QPrinter &stampante)
{
    if (!finestra)
        return false;
    const QPixmap immagine = finestra->grab();
    QPainter painter;
    if (immagine.isNull() || !painter.begin(&stampante))
        return false;
    // The image as large as the page allows, keeping its proportions, at the top left.
    const QRect area = painter.viewport();
    const QSize misura = immagine.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(area.topLeft(), misura), immagine);
    painter.end();
    return true;
}

bool stampa_finestra(QWidget *finestra)
{
    if (!finestra)
        return false;
    QPrintDialog dialogo(&piattaforma::stampante_condivisa(), finestra);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    return stampa_finestra_su(finestra, piattaforma::stampante_condivisa());
}
