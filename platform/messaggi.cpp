#include "platform/messaggi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>

namespace piattaforma {

namespace {

QMessageBox::Icon icona_qt(Icona icona)
{
    switch (icona) {
    case Icona::Informazione:
        return QMessageBox::Information;
    case Icona::Critica:
        return QMessageBox::Critical;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

// A cell's editor stands for its list: the list closes it once its value is taken or refused,
// usually right after the box that refused it.
QWidget *chi_ha_il_fuoco()
{
    QWidget *fuoco = QApplication::focusWidget();
    for (QWidget *w = fuoco; w && !w->isWindow(); w = w->parentWidget())
        if (auto *lista = qobject_cast<QAbstractItemView *>(w); lista && lista != fuoco)
            return lista;
    return fuoco;
}

// Where the keyboard was when a box opened: the control that had the focus, the controls that hold
// it and the inner window of the main window they lie in. Closing the box brings them back, so that
// the next keys go where they went before it, never to another window.
class FuocoDaRendere
{
public:
    FuocoDaRendere()
    {
        for (QWidget *w = chi_ha_il_fuoco(); w; w = w->parentWidget()) {
            catena.append(w);
            if (!sotto)
                sotto = qobject_cast<QMdiSubWindow *>(w);
            if (w->isWindow())
                break;
        }
    }
    void rendi() const
    {
        if (sotto && sotto->mdiArea() && sotto->isVisible())
            sotto->mdiArea()->setActiveSubWindow(sotto);
        for (const QPointer<QWidget> &w : catena) {
            if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus)
                continue;
            if (QWidget *finestra = w->window(); !finestra->isActiveWindow())
                finestra->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }

private:
    QList<QPointer<QWidget>> catena;
    QPointer<QMdiSubWindow> sotto;
};

int esegui(QMessageBox &box)
{
    const FuocoDaRendere fuoco;
    // Return presses the button that stands for yes, whatever control of the box has the focus.
    box.setDefaultButton(box.button(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
    const int esito = box.exec();
    fuoco.rendi();
    return esito;
}

class MessaggiQt : public BackendMessaggi
{
public:
    void mostra(const QString &testo, const QString &titolo, Icona icona) override
    {
        QMessageBox box(icona_qt(icona), titolo, testo, QMessageBox::Ok, QApplication::activeWindow());
        esegui(box);
    }
    bool chiedi(const QString &testo, const QString &titolo, Icona icona) override
    {
        QMessageBox box(icona_qt(icona), titolo, testo, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        return esegui(box) == QMessageBox::Yes;
    }
};

MessaggiQt messaggi_qt;
BackendMessaggi *backend_corrente = &messaggi_qt;

} // namespace

void MessaggiRegistrati::mostra(const QString &testo, const QString &titolo, Icona icona)
{
    mostrati.append({testo, titolo, icona, false, false});
}

bool MessaggiRegistrati::chiedi(const QString &testo, const QString &titolo, Icona icona)
{
    const bool r = risposte.isEmpty() ? risposta_predefinita : risposte.dequeue();
    mostrati.append({testo, titolo, icona, true, r});
    return r;
}

QStringList MessaggiRegistrati::testi() const
{
    QStringList l;
    for (const Box &b : mostrati)
        l << b.testo;
    return l;
}

void imposta_backend_messaggi(BackendMessaggi *backend)
{
    backend_corrente = backend ? backend : &messaggi_qt;
}

void messaggio(const QString &testo, const QString &titolo, Icona icona)
{
    backend_corrente->mostra(testo, titolo, icona);
}

bool domanda_si_no(const QString &testo, const QString &titolo, Icona icona)
{
    return backend_corrente->chiedi(testo, titolo, icona);
}

void errore_critico(const QString &testo, const QString &titolo)
{
    backend_corrente->mostra(testo, titolo, Icona::Critica);
}

} // namespace piattaforma
