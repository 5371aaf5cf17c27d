/*
 * Keeps a name-keyed registry of window factories, each entry holding the one live instance of its
 * window. apri_finestra builds a window on its first call and places it in the multiple-document
 * area set by imposta_area_finestre, or shows it as a window of its own; later calls only reshow
 * and raise it. Closing deletes the widget, which empties the entry's guarded pointer, so the next
 * open builds it anew. registra_tutte_le_finestre fills the registry once.
 */
#include "app/finestre.h"

#include "db/database.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>

namespace {

// One registration: the factory, where the window goes, and its live instance, which turns null by
// itself once the widget is deleted.
struct Voce
{
    FabbricaFinestra fabbrica;
    TipoFinestra tipo = TipoFinestra::Figlia;
    QPointer<QWidget> finestra;
};

// A function-local static, so the registry exists before the first registration whatever the order
// of static initialisation.
QHash<QString, Voce> &voci()
{
    static QHash<QString, Voce> v;
    return v;
}

// Guarded: once the area is destroyed it reads as null, and child windows are then shown as
// windows of their own.
QPointer<QMdiArea> area;

// The subwindow wrapping w, or null when w was shown on its own and its parent is no
// QMdiSubWindow.
QMdiSubWindow *sotto_finestra(QWidget *w)
{
    return qobject_cast<QMdiSubWindow *>(w->parentWidget());
}

} // namespace

void registra_finestra(const QString &nome, FabbricaFinestra fabbrica, TipoFinestra tipo)
{
    // Registering a name again replaces its factory and type but keeps any window already open in
    // the entry.
    Voce &v = voci()[nome];
    v.fabbrica = std::move(fabbrica);
    v.tipo = tipo;
}

bool finestra_registrata(const QString &nome)
{
    return voci().contains(nome);
}

void imposta_area_finestre(QMdiArea *a)
{
    area = a;
}

QWidget *finestra_aperta(const QString &nome)
{
    auto it = voci().find(nome);
    return it == voci().end() ? nullptr : it->finestra.data();
}

QWidget *apri_finestra(const QString &nome, bool porta_avanti)
{
    auto it = voci().find(nome);
    if (it == voci().end())
        return nullptr;
    Voce &v = *it;
    // Separata windows never go into the area; the other types go there only while an area exists.
    const bool figlia = v.tipo != TipoFinestra::Separata && area;
    if (!v.finestra) {
        QWidget *w = v.fabbrica();
        w->setObjectName(w->objectName().isEmpty() ? nome : w->objectName());
        // Closing then deletes the widget, which empties v.finestra.
        w->setAttribute(Qt::WA_DeleteOnClose);
        // What a closed window read goes back to the system, once it is gone.
        QObject::connect(w, &QObject::destroyed, [] { QTimer::singleShot(0, [] { restituisci_memoria(); }); });
        v.finestra = w;
        if (figlia) {
            QMdiSubWindow *sub = area->addSubWindow(w);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            if (v.tipo == TipoFinestra::FigliaMassimizzata)
                sub->showMaximized();
            else
                sub->show();
        } else {
            if (v.tipo == TipoFinestra::Separata)
                w->setWindowFlag(Qt::Window);
            w->show();
        }
    } else if (figlia) {
        QMdiSubWindow *sub = sotto_finestra(v.finestra);
        if (sub && !sub->isVisible())
            sub->show();
    } else if (!v.finestra->isVisible()) {
        v.finestra->show();
    }
    if (porta_avanti) {
        // sub is null for a separate window, or for a child no longer inside a subwindow; the else
        // branch then raises the widget itself.
        if (QMdiSubWindow *sub = figlia ? sotto_finestra(v.finestra) : nullptr) {
            area->setActiveSubWindow(sub);
            sub->raise();
        } else {
            v.finestra->raise();
            v.finestra->activateWindow();
        }
    }
    return v.finestra;
}

void chiudi_tutte_le_finestre()
{
    for (Voce &v : voci()) {
        if (!v.finestra)
            continue;
        QWidget *w = v.finestra;
        if (QMdiSubWindow *sub = sotto_finestra(w))
            sub->close();
        else
            w->close();
        // Cleared at once, so finestra_aperta reports nothing even before the deferred deletion
        // happens.
        v.finestra.clear();
    }
}

void registra_tutte_le_finestre()
{
    static bool fatto = false;
    if (fatto)
        return;
    fatto = true;
    registra_finestre_registries();
    registra_finestre_articles();
    registra_finestre_documents();
    registra_finestre_einvoice();
    registra_finestre_warehouse();
    registra_finestre_payments();
    registra_finestre_statistics();
    registra_finestre_ledger();
}
