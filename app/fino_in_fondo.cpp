#include "app/fino_in_fondo.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/lista_lunga.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QListView>
#include <QPersistentModelIndex>
#include <QScrollBar>

namespace app {

namespace {

// Watches a long list for the user's way to its end, and reads the rest when it comes.
class FinoInFondo : public QObject
{
public:
    FinoInFondo(QListView *lista, ModelloAPagine *modello)
        : QObject(lista)
        , lista(lista)
        , modello(modello)
    {
        nuovo_calcolo();
        lista->installEventFilter(this);
        connect(lista->verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &FinoInFondo::barra);
        connect(modello, &QAbstractItemModel::modelAboutToBeReset, this, &FinoInFondo::lascia);
    }
    FinoInFondo(const FinoInFondo &) = delete;
    FinoInFondo &operator=(const FinoInFondo &) = delete;

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Compared, not asked of the list: events still come while the list is being destroyed.
        if (oggetto != lista)
            return false;
        switch (evento->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(evento);
            const Qt::KeyboardModifiers tasti = k->modifiers() & ~Qt::KeypadModifier;
            if (k->key() == Qt::Key_End && (tasti == Qt::NoModifier || tasti == Qt::ControlModifier) &&
                modello->canFetchMore({})) {
                // The current row moves once, to the real last row, when it is there.
                chiedi(Meta::ultima_riga);
                return true;
            }
            break;
        }
        case QEvent::Resize:
            colloca();
            break;
        case QEvent::Hide:
            // The window is closing (or the list is put away): a reading nobody will see is
            // stopped, and waited for, so that nothing of the window's runs on after it.
            if (calcolo->in_corso())
                ferma();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Where the view goes once the rest is in.
    enum class Meta {
        nessuna,
        ultima_riga, // End: the last row current (and chosen, as End chooses it), in sight
        fondo        // the scroll bar dragged to its bottom: the last rows in sight
    };

    void nuovo_calcolo()
    {
        calcolo = new CalcoloDiFondo(lista);
        calcolo->ritarda_indicatore(ATTESA_INDICATORE_MS);
        // Over the bottom of the rows, not in the window's layout: every long list has it alike,
        // in the program's font rather than the list's.
        calcolo->indicatore()->setAutoFillBackground(true);
        QFont programma = QApplication::font();
        // Each attribute set, so that none comes from the list.
        programma.setFamily(programma.family());
        programma.setStyleHint(QFont::AnyStyle);
        programma.setPointSizeF(programma.pointSizeF());
        programma.setBold(false);
        calcolo->indicatore()->setFont(programma);
        colloca();
    }

    // The progress line across the bottom of the rows.
    void colloca()
    {
        QWidget *indicatore = calcolo->indicatore();
        const QRect righe = lista->viewport()->geometry();
        const int altezza = qMin(indicatore->sizeHint().height(), righe.height());
        indicatore->setGeometry(righe.left(), righe.bottom() + 1 - altezza, righe.width(), altezza);
        indicatore->raise();
    }

    void barra(int azione)
    {
        if (azione != QAbstractSlider::SliderMove && azione != QAbstractSlider::SliderToMaximum)
            return;
        const QScrollBar *b = lista->verticalScrollBar();
        if (b->sliderPosition() >= b->maximum() && modello->canFetchMore({}))
            chiedi(Meta::fondo);
    }

    void chiedi(Meta nuova)
    {
        // End asked meanwhile wins over the scroll bar: it also moves the current row.
        if (meta != Meta::ultima_riga)
            meta = nuova;
        corrente = lista->currentIndex();
        posizione = lista->verticalScrollBar()->sliderPosition();
        if (calcolo->in_corso())
            return;
        std::function<void(RestoLista &)> lettura = modello->lettura_resto();
        if (!lettura) {
            meta = Meta::nessuna;
            return;
        }
        colloca();
        calcolo->avvia<RestoLista>(
            QStringLiteral("Lettura dell'elenco fino in fondo..."),
            [lettura = std::move(lettura)] {
                // What stops the reading is the user's message, beside the rows read whole.
                RestoLista resto;
                try {
                    lettura(resto);
                } catch (const std::exception &e) {
                    resto.errore = messaggio_eccezione(e);
                } catch (...) {
                    resto.errore = messaggio_eccezione(nullptr);
                }
                return resto;
            },
            [this](const RestoLista &resto) { arrivato(resto); });
    }

    void arrivato(const RestoLista &resto)
    {
        const Meta m = meta;
        meta = Meta::nessuna;
        modello->aggiungi_resto(resto);
        const int ultima = modello->rowCount() - 1;
        if (ultima < 0)
            return;
        // What the user did meanwhile stands: the view moves only when it is where it was left.
        if (m == Meta::ultima_riga && lista->currentIndex() == corrente) {
            lista->setCurrentIndex(modello->index(ultima, 0));
            lista->scrollToBottom();
            esegui_click(lista, ultima);
        } else if (m == Meta::fondo && lista->verticalScrollBar()->value() == posizione) {
            lista->scrollToBottom();
        }
    }

    // A new query: the rest of the old one is not wanted.
    void lascia()
    {
        meta = Meta::nessuna;
        calcolo->annulla();
    }

    // Drops the reading and waits for its thread to let go of it (moments: its statement stops
    // at the cancel); a new runner takes the next one.
    void ferma()
    {
        meta = Meta::nessuna;
        QWidget *indicatore = calcolo->indicatore();
        delete calcolo;
        delete indicatore;
        nuovo_calcolo();
    }

    QListView *lista;
    ModelloAPagine *modello;
    CalcoloDiFondo *calcolo = nullptr;
    Meta meta = Meta::nessuna;
    QPersistentModelIndex corrente; // the current row when the end was asked for
    int posizione = 0;              // the scroll bar's position then
};

} // namespace

void fino_in_fondo(QListView *lista, ModelloAPagine *modello)
{
    new FinoInFondo(lista, modello);
}

} // namespace app
