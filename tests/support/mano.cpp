#include "tests/support/mano.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

namespace {

void mostra(QWidget *w)
{
    QWidget *finestra = w->window();
    if (!finestra->isVisible()) {
        finestra->show();
        QVERIFY(QTest::qWaitForWindowExposed(finestra));
    }
}

void attiva(QWidget *w)
{
    mostra(w);
    QWidget *finestra = w->window();
    if (!finestra->isActiveWindow()) {
        finestra->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(finestra));
    }
}

bool raggiungibile(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled();
}

} // namespace

bool clicca_riga(QAbstractItemView *lista, int riga, bool doppio)
{
    QAbstractItemModel *m = lista->model();
    if (!m || riga < 0)
        return false;
    while (riga >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    if (riga >= m->rowCount())
        return false;
    mostra(lista);
    if (!lista->isVisible())
        return false;
    const QModelIndex i = m->index(riga, 0);
    lista->scrollTo(i);
    // A row wider than the list is clicked on its visible part.
    const QRect r = lista->visualRect(i).intersected(lista->viewport()->rect());
    if (r.isEmpty())
        return false;
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    if (doppio)
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}

QWidget *vicino_di_tab(QWidget *controllo, bool indietro)
{
    QWidget *w = controllo;
    do
        w = indietro ? w->nextInFocusChain() : w->previousInFocusChain();
    while (w != controllo && (!raggiungibile(w) || w->window() != controllo->window() || controllo->isAncestorOf(w)));
    return w == controllo ? nullptr : w;
}

bool entra_con_tab(QWidget *controllo, bool indietro)
{
    attiva(controllo);
    QWidget *da = vicino_di_tab(controllo, indietro);
    if (!da)
        return false;
    da->setFocus(Qt::OtherFocusReason);
    if (indietro)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return controllo->hasFocus();
}

bool gira_rotella(QWidget *controllo, int scatti)
{
    mostra(controllo);
    QWidget *finestra = controllo->window();
    QWindow *schermo = finestra->windowHandle();
    if (!controllo->isVisible() || !schermo)
        return false;
    const QPoint mezzo = controllo->rect().center();
    const QPoint punto = controllo->mapTo(finestra, mezzo);
    const QWidget *sotto = finestra->childAt(punto);
    if (sotto != controllo && !controllo->isAncestorOf(sotto))
        return false;
    QWheelEvent rotella(punto, controllo->mapToGlobal(QPointF(mezzo)), QPoint(),
                        QPoint(0, scatti * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    // QTest has no wheel: the event is handed to the window marked as the platform's, as QTest
    // hands its clicks (sendEvent would unmark it), so that it takes the focus and climbs to the
    // parents as a real wheel does.
    QSpontaneKeyEvent::setSpontaneous(&rotella);
    qApp->notify(schermo, &rotella);
    return true;
}

bool apri_tendina(QComboBox *combo)
{
    attiva(combo);
    QStyleOptionComboBox opzioni;
    opzioni.initFrom(combo);
    opzioni.editable = combo->isEditable();
    const QRect freccia =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &opzioni, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, freccia.center());
    QWidget *tendina = combo->view()->window();
    return QTest::qWaitForWindowExposed(tendina) && tendina->isVisible();
}

bool scegli_voce(QComboBox *combo, int voce)
{
    QAbstractItemView *lista = combo->view();
    if (!lista->isVisible() || voce < 0 || voce >= combo->count())
        return false;
    const QModelIndex i = lista->model()->index(voce, combo->modelColumn(), combo->rootModelIndex());
    lista->scrollTo(i);
    const QRect r = lista->visualRect(i).intersected(lista->viewport()->rect());
    if (r.isEmpty())
        return false;
    // The list takes no click that comes as quickly as the second of a double click after the one
    // that opened it, unless the pointer has moved away first: as a hand moves it to the entry.
    QMouseEvent verso(QEvent::MouseMove, QPointF(r.center()), QPointF(lista->viewport()->mapToGlobal(r.center())),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&verso);
    qApp->notify(lista->viewport(), &verso);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    return true;
}
