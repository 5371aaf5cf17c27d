#include "articles/elenchi.h"

#include "app/italiano.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QListWidget>
#include <QSignalBlocker>

void riempi_lista(QListWidget *lista, const RigheLista &righe)
{
    const QSignalBlocker blocco(lista);
    lista->setUpdatesEnabled(false);
    lista->clear();
    // One insertion of all the rows, then the ids: far quicker than adding items one by one.
    lista->addItems(righe.testi);
    for (qsizetype i = 0; i < righe.id.size(); ++i)
        lista->item(static_cast<int>(i))->setData(Qt::UserRole, righe.id.at(i));
    lista->setUpdatesEnabled(true);
}

QFont carattere_fisso()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QString numero_box(const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return QString();
    bool ok = false;
    const double d = valore.toDouble(&ok);
    return ok ? numero_testo(d) : valore.toString();
}

QPushButton *crea_bottone(QWidget *padre, const char *nome, const QString &testo)
{
    auto *b = crea<QPushButton>(padre, nome);
    b->setText(testo);
    return b;
}

QComboBox *crea_combo_scrivibile(QWidget *padre, const char *nome)
{
    auto *c = crea<QComboBox>(padre, nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
