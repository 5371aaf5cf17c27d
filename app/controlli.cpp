#include "app/controlli.h"

#include <QAbstractItemView>
#include <QFontDatabase>
#include <QListWidget>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

QFont carattere_fisso()
{
    // Named, not asked of the desktop: a machine whose "monospace" is proportional would run the
    // columns of the rows together. The font ships with the program's dependencies.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamily(QStringLiteral("DejaVu Sans Mono"));
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    return f;
}

namespace {

// The letters with marks that names and descriptions may hold, and the tails below the line.
const QString LETTERE_ALTE = QStringLiteral("ÀÁÂÃÄÅÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝŠŽgjpqyç");

class RigheIntere : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &opzioni, const QModelIndex &indice) const override
    {
        QStyleOptionViewItem o = opzioni;
        initStyleOption(&o, indice);
        // The text, of one line or more, is drawn in the middle of the row: the room for the marks
        // goes above it and as much below.
        const QModelIndex misura = riga_piu_lunga(indice);
        return QStyledItemDelegate::sizeHint(opzioni, misura) + QSize(0, 2 * fuori_dalla_riga(o.font));
    }

private:
    // A list of rows of one size measures one row for all, the last (a total line, often shorter
    // than the rest): every longer row would be cut, with nothing to scroll to. Its width is the
    // longest row's, which in the fixed-width lists is the one with most characters. Rows added
    // after those already looked at (a long list filled a slice at a time) are the only ones read.
    QModelIndex riga_piu_lunga(const QModelIndex &indice) const
    {
        const auto *vista = qobject_cast<const QListWidget *>(parent());
        if (!vista || !vista->uniformItemSizes() || !indice.isValid())
            return indice;
        const QAbstractItemModel *m = indice.model();
        const int n = m->rowCount(indice.parent());
        if (!lunga.isValid() || n < lette) {
            lunga = QPersistentModelIndex();
            lette = 0;
            caratteri = -1;
        }
        for (int r = lette; r < n; ++r) {
            const QModelIndex i = m->index(r, indice.column(), indice.parent());
            const qsizetype c = m->data(i, Qt::DisplayRole).toString().size();
            if (c > caratteri) {
                caratteri = c;
                lunga = i;
            }
        }
        lette = n;
        return lunga.isValid() ? QModelIndex(lunga) : indice;
    }

    mutable QPersistentModelIndex lunga;
    mutable int lette = 0;
    mutable qsizetype caratteri = -1;

    // How far the ink of LETTERE_ALTE reaches past the font's line, above or below.
    int fuori_dalla_riga(const QFont &carattere) const
    {
        if (carattere != misurato || fuori < 0) {
            const QFontMetrics fm(carattere);
            const QRect inchiostro = fm.tightBoundingRect(LETTERE_ALTE);
            fuori = qMax(0, qMax(-inchiostro.top() - fm.ascent(), inchiostro.bottom() + 1 - fm.descent()));
            misurato = carattere;
        }
        return fuori;
    }

    mutable QFont misurato;
    mutable int fuori = -1;
};

} // namespace

void righe_intere(QAbstractItemView *lista)
{
    lista->setItemDelegate(new RigheIntere(lista));
}

void riempi_lista(QListWidget *lista, const QStringList &righe, const QList<qint64> &id)
{
    {
        const QSignalBlocker blocco(lista);
        lista->clear();
    }
    aggiungi_righe(lista, righe, id);
}

void aggiungi_righe(QListWidget *lista, const QStringList &righe, const QList<qint64> &id)
{
    const QSignalBlocker blocco(lista);
    lista->setUpdatesEnabled(false);
    // Rows of one height: the view then never measures them one by one.
    lista->setUniformItemSizes(true);
    // One insertion of all the rows, then the ids: far quicker than adding items one by one.
    const int primo = lista->count();
    lista->addItems(righe);
    for (qsizetype i = 0; i < id.size() && i < righe.size(); ++i)
        lista->item(primo + static_cast<int>(i))->setData(Qt::UserRole, id.at(i));
    lista->setUpdatesEnabled(true);
}
