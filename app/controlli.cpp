#include "app/controlli.h"

#include <QFontDatabase>
#include <QListWidget>
#include <QSignalBlocker>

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
