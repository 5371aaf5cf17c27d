#pragma once
// Where the controls of a window stand, so that a test can tell that none moved under the hand
// when others hid or showed.
#include <QApplication>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

// The place of each named control shown in `finestra`, in the window's coordinates, once the
// layouts have settled (Qt's own parts, "qt_...", left out).
inline QMap<QString, QRect> posti(QWidget *finestra)
{
    QApplication::processEvents();
    QMap<QString, QRect> p;
    const auto figli = finestra->findChildren<QWidget *>();
    for (QWidget *w : figli)
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) && w->isVisibleTo(finestra))
            p.insert(w->objectName(), QRect(w->mapTo(finestra, QPoint(0, 0)), w->size()));
    return p;
}

// The controls shown both times that stand elsewhere the second time: "name: before -> after".
inline QStringList spostati(const QMap<QString, QRect> &prima, const QMap<QString, QRect> &dopo)
{
    QStringList s;
    for (auto i = prima.cbegin(); i != prima.cend(); ++i) {
        const auto d = dopo.constFind(i.key());
        if (d != dopo.cend() && *d != i.value())
            s << QStringLiteral("%1: %2,%3 %4x%5 -> %6,%7 %8x%9")
                     .arg(i.key())
                     .arg(i.value().x())
                     .arg(i.value().y())
                     .arg(i.value().width())
                     .arg(i.value().height())
                     .arg(d->x())
                     .arg(d->y())
                     .arg(d->width())
                     .arg(d->height());
    }
    return s;
}
