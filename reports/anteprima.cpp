#include "reports/anteprima.h"

#include "app/modulo.h"
#include "db/errori.h"
#include "platform/stampante.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

// Rendered pages kept: the one on screen and the few the user just left.
constexpr int PAGINE_TENUTE = 4;
// A slice of counting between two looks at the user's clicks.
constexpr int FETTA_MS = 25;
// Grey around the page on screen, pixels.
constexpr int BORDO = 12;

bool stesso_foglio(const Foglio &a, const Foglio &b)
{
    return a.risoluzione == b.risoluzione && a.area == b.area;
}

// The progress of a long step of a print (counting, printing, writing), shown once it lasts past
// half a second, with "Annulla".
class Avanzamento
{
public:
    Avanzamento(const QString &testo, int passi, QWidget *genitore)
        : dialogo(testo, QStringLiteral("Annulla"), 0, passi, genitore)
    {
        dialogo.setWindowTitle(titolo_programma);
        dialogo.setWindowModality(Qt::ApplicationModal);
        dialogo.setMinimumDuration(500);
        dialogo.setAutoReset(false);
        dialogo.setAutoClose(false);
        dialogo.setValue(0);
    }
    // False once the user cancelled.
    bool avanti(int fatti)
    {
        dialogo.setValue(fatti);
        return !dialogo.wasCanceled();
    }
    // False when "Annulla" was pressed before the end: a click still waiting in the queue (the box
    // may have come up with the last step) counts, so nothing is kept that the user cancelled.
    bool concluso()
    {
        QCoreApplication::processEvents();
        return !dialogo.wasCanceled();
    }

private:
    QProgressDialog dialogo;
};

// Paints every page of the counted `lavoro` on `dispositivo`, one at a time; false when cancelled.
bool disegna_pagine(const Lavoro &lavoro, QPainter &painter, QPagedPaintDevice &dispositivo, const QString &testo,
                    QWidget *genitore)
{
    const int tutte = lavoro.pagine();
    Avanzamento avanzamento(testo, tutte, genitore);
    for (int n = 0; n < tutte; ++n) {
        if (n > 0)
            dispositivo.newPage();
        lavoro.disegna(painter, n);
        if (!avanzamento.avanti(n + 1))
            return false;
    }
    return avanzamento.concluso();
}

} // namespace

Foglio foglio_di(QPaintDevice &dispositivo, const QPageLayout &pagina, int risoluzione)
{
    return Foglio{&dispositivo, double(risoluzione), QSizeF(pagina.paintRectPixels(risoluzione).size())};
}

Foglio foglio_di(QPrinter &stampante)
{
    return foglio_di(stampante, stampante.pageLayout(), stampante.resolution());
}

bool conta_tutto(Lavoro &lavoro, QWidget *genitore)
{
    if (lavoro.contata())
        return true;
    constexpr int passi = 1000;
    Avanzamento avanzamento(QStringLiteral("Impaginazione della stampa..."), passi, genitore);
    while (!lavoro.conta(50))
        if (!avanzamento.avanti(int(lavoro.avanzamento() * passi)))
            return false;
    return avanzamento.concluso();
}

bool scrivi_pdf(const Parti &parti, const QString &percorso, const QPageLayout &pagina, int risoluzione,
                const QString &titolo, QWidget *genitore, QString *errore, Lavoro *gia, int *pagine)
{
    errore->clear();
    const QString non_scritto = dati::errori::file_non_scritto(percorso);
    // Written beside the file and put in its place once whole.
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly)) {
        *errore = non_scritto;
        return false;
    }
    bool ok = false;
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(risoluzione);
        pdf.setPageLayout(pagina);
        pdf.setTitle(titolo);
        pdf.setCreator(titolo_programma);
        const Foglio foglio = foglio_di(pdf, pagina, risoluzione);
        std::unique_ptr<Lavoro> proprio;
        Lavoro *lavoro = gia;
        if (!lavoro || !stesso_foglio(lavoro->foglio(), foglio)) {
            proprio = std::make_unique<Lavoro>(parti, foglio);
            lavoro = proprio.get();
        }
        if (!conta_tutto(*lavoro, genitore)) {
            file.cancelWriting();
            return false;
        }
        QPainter painter;
        if (!painter.begin(&pdf)) {
            *errore = non_scritto;
            file.cancelWriting();
            return false;
        }
        ok = disegna_pagine(*lavoro, painter, pdf, QStringLiteral("Scrittura del PDF..."), genitore);
        painter.end();
        if (pagine)
            *pagine = lavoro->pagine();
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errore = non_scritto;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// The preview
// ---------------------------------------------------------------------------------------------

class VistaPagina : public QWidget
{
public:
    explicit VistaPagina(AnteprimaStampa *a)
        : QWidget(a)
        , anteprima(a)
    {
        setObjectName(QStringLiteral("pagina"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x9A, 0x9A, 0x9A));
        const QImage immagine = anteprima->immagine(anteprima->pagina());
        const QPoint angolo((width() - immagine.width()) / 2, BORDO);
        p.fillRect(QRect(angolo + QPoint(3, 3), immagine.size()), QColor(0x60, 0x60, 0x60));
        p.drawImage(angolo, immagine);
        anteprima->pagina_mostrata();
    }

private:
    AnteprimaStampa *anteprima;
};

AnteprimaStampa::AnteprimaStampa(const Parti &p, QPrinter &s, QWidget *genitore)
    : QDialog(genitore)
    , parti(p)
    , stampante(s)
    , impaginato(std::make_unique<Lavoro>(parti, foglio_di(s)))
{
    setObjectName(QStringLiteral("anteprima_stampa"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    barra = new QToolBar(this);
    const auto azione = [this](const QString &testo, const QKeySequence &tasto, auto fatto) {
        QAction *a = barra->addAction(testo, this, fatto);
        a->setShortcut(tasto);
        return a;
    };
    azione(QStringLiteral("|<"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] {
        vai_a(0);
    })->setToolTip(QStringLiteral("Prima pagina"));
    azione(QStringLiteral("<"), QKeySequence(Qt::Key_PageUp), [this] {
        vai_a(corrente - 1);
    })->setToolTip(QStringLiteral("Pagina precedente"));
    barra->addWidget(new QLabel(QStringLiteral(" Pagina "), barra));
    numero = new QSpinBox(barra);
    numero->setObjectName(QStringLiteral("numero_pagina"));
    // Any number may be typed while the pages are being counted; one past the last goes to it.
    numero->setRange(1, 9999999);
    numero->setKeyboardTracking(false);
    barra->addWidget(numero);
    di = new QLabel(barra);
    di->setObjectName(QStringLiteral("pagine"));
    // The count grows in place: the buttons after it never move under the mouse.
    di->setMinimumWidth(di->fontMetrics().horizontalAdvance(QStringLiteral(" di 000.000... ")));
    barra->addWidget(di);
    azione(QStringLiteral(">"), QKeySequence(Qt::Key_PageDown), [this] {
        vai_a(corrente + 1);
    })->setToolTip(QStringLiteral("Pagina successiva"));
    azione(QStringLiteral(">|"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] {
        vai_a(impaginato->pagine() - 1);
    })->setToolTip(QStringLiteral("Ultima pagina"));
    barra->addSeparator();
    azione(QStringLiteral("Riduci"), QKeySequence::ZoomOut, [this] { cambia_zoom(1 / 1.25); });
    azione(QStringLiteral("Ingrandisci"), QKeySequence::ZoomIn, [this] { cambia_zoom(1.25); });
    azione(QStringLiteral("Adatta alla larghezza"), QKeySequence(), [this] {
        adattamento = Adatta::Larghezza;
        adatta();
    });
    azione(QStringLiteral("Pagina intera"), QKeySequence(), [this] {
        adattamento = Adatta::Pagina;
        adatta();
    });
    barra->addSeparator();
    azione(QStringLiteral("Imposta pagina"), QKeySequence(), [this] { imposta_pagina(); });
    azione(QStringLiteral("Stampa"), QKeySequence::Print, [this] {
        stampa();
    })->setObjectName(QStringLiteral("stampa"));
    azione(QStringLiteral("Salva PDF"), QKeySequence::Save, [this] {
        salva_pdf();
    })->setObjectName(QStringLiteral("salva_pdf"));
    barra->addSeparator();
    azione(QStringLiteral("Chiudi"), QKeySequence(), [this] { reject(); })->setObjectName(QStringLiteral("chiudi"));

    vista = new VistaPagina(this);
    scorrimento = new QScrollArea(this);
    scorrimento->setWidget(vista);
    scorrimento->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scorrimento->setBackgroundRole(QPalette::Dark);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(barra);
    l->addWidget(scorrimento, 1);
    // Under the page, where it moves nothing when it comes and goes: the reading's state while
    // the rows still arrive, or that it stopped.
    avviso = new QLabel(this);
    avviso->setObjectName(QStringLiteral("avviso"));
    avviso->setContentsMargins(6, 2, 6, 2);
    l->addWidget(avviso);

    connect(numero, &QSpinBox::valueChanged, this, [this](int n) { vai_a(n - 1); });
    // The rest of the pages are counted a slice at a time, the window answering in between,
    // once the first page is on screen (pagina_mostrata): a slice counted before it would only
    // keep the user waiting for it.
    contatore = new QTimer(this);
    contatore->setInterval(0);
    connect(contatore, &QTimer::timeout, this, &AnteprimaStampa::conta_ancora);
    aggiorna_stato();
}

AnteprimaStampa::~AnteprimaStampa() = default;

void AnteprimaStampa::resizeEvent(QResizeEvent *evento)
{
    QDialog::resizeEvent(evento);
    adatta();
}

void AnteprimaStampa::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    adatta();
}

void AnteprimaStampa::reject()
{
    if (!occupata)
        QDialog::reject();
}

void AnteprimaStampa::occupa(bool si)
{
    occupata = si;
    barra->setEnabled(!si);
    scorrimento->setEnabled(!si);
}

void AnteprimaStampa::pagina_mostrata()
{
    if (mostrata)
        return;
    mostrata = true;
    // After what the painting set off (a close asked for on sight goes first).
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!impaginato->contata())
                contatore->start();
        },
        Qt::QueuedConnection);
}

void AnteprimaStampa::conta_ancora()
{
    const int prima = impaginato->pagine();
    if (impaginato->conta(FETTA_MS)) {
        contatore->stop();
        // The footers now read "Pagina N di M".
        cache.clear();
        vista->update();
    } else if (impaginato->in_attesa()) {
        // Nothing more to count until more rows are in (righe_arrivate).
        contatore->stop();
    }
    // The page on screen was shown before the rows that fill it were in.
    if (prima <= corrente && impaginato->pagine() > corrente) {
        cache.clear();
        vista->update();
    }
    aggiorna_stato();
}

bool AnteprimaStampa::righe_arrivate()
{
    if (!impaginato->contata()) {
        contatore->start();
        conta_ancora();
    }
    aggiorna_stato();
    return impaginato->pagine() > 0;
}

void AnteprimaStampa::aggiorna_stato()
{
    const int tutte = impaginato->pagine();
    const QString conteggio = QLocale().toString(tutte);
    const QString interrotto = impaginato->interrotto();
    // A print whose reading stopped is never shown as whole: no count of its pages.
    if (!interrotto.isEmpty())
        di->setText(QStringLiteral(" "));
    else
        di->setText(impaginato->contata() ? QStringLiteral(" di %1 ").arg(conteggio)
                                          : QStringLiteral(" di %1... ").arg(conteggio));
    avviso->setText(!interrotto.isEmpty()
                        ? QStringLiteral("Lettura dei dati interrotta: stampa incompleta, non si può stampare")
                        : (impaginato->completo() ? QString() : QStringLiteral("Lettura dei dati in corso...")));
    avviso->setStyleSheet(interrotto.isEmpty() ? QString() : QStringLiteral("color: #B00000; font-weight: bold;"));
    avviso->setVisible(!avviso->text().isEmpty());
}

bool AnteprimaStampa::attendi_righe()
{
    if (impaginato->completo())
        return true;
    if (impaginato->interrotto().isEmpty()) {
        constexpr int passi = 1000;
        Avanzamento avanzamento(QStringLiteral("Lettura dei dati della stampa..."), passi, this);
        while (!impaginato->completo() && impaginato->interrotto().isEmpty()) {
            // The rows come through the event loop.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (!avanzamento.avanti(int(impaginato->avanzamento() * passi / 2)))
                return false;
        }
        if (impaginato->completo())
            return avanzamento.concluso();
    }
    mostra_messaggio(impaginato->interrotto() + QStringLiteral("\nLa stampa non può essere stampata né salvata."));
    return false;
}

void AnteprimaStampa::vai_a(int n)
{
    n = std::clamp(n, 0, std::max(0, impaginato->pagine() - 1));
    if (n != corrente) {
        corrente = n;
        scorrimento->verticalScrollBar()->setValue(0);
        vista->update();
    }
    const QSignalBlocker blocco(numero);
    numero->setValue(corrente + 1);
    aggiorna_stato();
}

QSize AnteprimaStampa::misura_pagina() const
{
    // The whole sheet, margins included, at this zoom on this screen.
    const QSizeF mm = stampante.pageLayout().fullRectPoints().size();
    const double px = logicalDpiX() / 72.0 * zoom;
    return QSize(int(std::ceil(mm.width() * px)), int(std::ceil(mm.height() * px)));
}

void AnteprimaStampa::adatta()
{
    // The page is taller than the window at most zooms: room for the vertical scroll bar.
    const QSize area = scorrimento->viewport()->size() -
                       QSize(2 * BORDO + (scorrimento->verticalScrollBar()->isVisible()
                                              ? 0
                                              : scorrimento->verticalScrollBar()->sizeHint().width()),
                             2 * BORDO);
    const QSizeF foglio = stampante.pageLayout().fullRectPoints().size();
    const double px = logicalDpiX() / 72.0;
    const double larghezza = area.width() / (foglio.width() * px);
    if (adattamento == Adatta::Larghezza)
        zoom = larghezza;
    else if (adattamento == Adatta::Pagina)
        zoom = std::min(larghezza, area.height() / (foglio.height() * px));
    zoom = std::clamp(zoom, 0.1, 8.0);
    const QSize pagina = misura_pagina();
    // Centred by the scroll area: no wider than the sheet, so no scroll bar across at a fitting zoom.
    vista->resize(pagina.width() + 2 * BORDO, pagina.height() + 2 * BORDO);
    vista->update();
}

void AnteprimaStampa::cambia_zoom(double fattore)
{
    adattamento = Adatta::No;
    zoom *= fattore;
    adatta();
}

QImage AnteprimaStampa::immagine(int n)
{
    const bool contata = impaginato->contata();
    for (qsizetype i = 0; i < cache.size(); ++i)
        if (cache[i].pagina == n && cache[i].zoom == zoom && cache[i].contata == contata) {
            cache.move(i, 0);
            return cache.first().immagine;
        }
    const QPageLayout pagina = stampante.pageLayout();
    const Foglio &foglio = impaginato->foglio();
    const QRect carta = pagina.fullRectPixels(int(foglio.risoluzione));
    const QRect area = pagina.paintRectPixels(int(foglio.risoluzione));
    QImage immagine(misura_pagina(), QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::white);
    // Text is set at the printer's resolution, as it will be printed, and drawn scaled down.
    const int punti_metro = qRound(foglio.risoluzione / 0.0254);
    immagine.setDotsPerMeterX(punti_metro);
    immagine.setDotsPerMeterY(punti_metro);
    {
        QPainter p(&immagine);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(double(immagine.width()) / carta.width(), double(immagine.height()) / carta.height());
        p.translate(area.topLeft() - carta.topLeft());
        if (n < impaginato->pagine())
            impaginato->disegna(p, n);
    }
    cache.prepend({n, zoom, contata, immagine});
    while (cache.size() > PAGINE_TENUTE)
        cache.removeLast();
    ++disegnate;
    emit pagina_disegnata(n);
    return immagine;
}

void AnteprimaStampa::impagina_di_nuovo()
{
    impaginato = std::make_unique<Lavoro>(parti, foglio_di(stampante));
    cache.clear();
    corrente = 0;
    contatore->start();
    adatta();
    vai_a(0);
}

void AnteprimaStampa::imposta_pagina()
{
    QPageSetupDialog dialogo(&stampante, this);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (!stesso_foglio(foglio_di(stampante), impaginato->foglio()))
        impagina_di_nuovo();
}

void AnteprimaStampa::stampa()
{
    if (!attendi_righe() || !piattaforma::chiedi_stampa(stampante, this))
        return;
    occupa(true);
    QString errore;
    if (stampante.outputFormat() == QPrinter::PdfFormat && !stampante.outputFileName().isEmpty()) {
        scrivi_pdf(parti, stampante.outputFileName(), stampante.pageLayout(), stampante.resolution(), windowTitle(),
                   this, &errore, impaginato.get());
    } else {
        // The print dialog may have changed the paper or its orientation.
        if (!stesso_foglio(foglio_di(stampante), impaginato->foglio()))
            impagina_di_nuovo();
        if (conta_tutto(*impaginato, this)) {
            QPainter painter;
            if (!painter.begin(&stampante)) {
                errore =
                    QStringLiteral("Errore: impossibile stampare sulla stampante %1.").arg(stampante.printerName());
            } else if (!disegna_pagine(*impaginato, painter, stampante, QStringLiteral("Stampa in corso..."), this)) {
                stampante.abort();
            }
            painter.end();
        }
    }
    occupa(false);
    if (!errore.isEmpty())
        mostra_messaggio(errore);
}

void AnteprimaStampa::salva_pdf()
{
    if (!attendi_righe())
        return;
    const QString file = piattaforma::chiedi_file_pdf(this, stampante.docName());
    if (file.isEmpty())
        return;
    occupa(true);
    QString errore;
    scrivi_pdf(parti, file, stampante.pageLayout(), stampante.resolution(), windowTitle(), this, &errore,
               impaginato.get());
    occupa(false);
    if (!errore.isEmpty())
        mostra_messaggio(errore);
}

} // namespace report
