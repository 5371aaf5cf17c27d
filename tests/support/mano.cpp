#include "tests/support/mano.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QWidget>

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
