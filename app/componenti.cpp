#include "app/componenti.h"

#include "app/italiano.h"
#include "app/modulo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>

QListWidget *nuova_lista(QWidget *padre, const QString &nome, bool fissa)
{
    auto *l = new QListWidget(padre);
    l->setObjectName(nome);
    l->setUniformItemSizes(true);
    if (fissa)
        l->setFont(carattere_fisso());
    return l;
}

QLineEdit *nuova_casella(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    return c;
}

QPushButton *nuovo_pulsante(QWidget *padre, const QString &nome, const QString &testo)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(nome);
    p->setAutoDefault(false);
    return p;
}

QLabel *nuovo_titolo(QWidget *padre, const QString &testo)
{
    auto *t = new QLabel(testo, padre);
    t->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    return t;
}

QGridLayout *griglia_caselle(QWidget *padre, const QList<QPair<QString, QLineEdit *>> &caselle)
{
    auto *g = new QGridLayout;
    for (int i = 0; i < caselle.size(); ++i) {
        g->addWidget(new QLabel(caselle[i].first, padre), i, 0);
        g->addWidget(caselle[i].second, i, 1);
    }
    return g;
}

QHBoxLayout *fila_pulsanti(const QList<QPushButton *> &pulsanti)
{
    auto *f = new QHBoxLayout;
    for (QPushButton *p : pulsanti)
        f->addWidget(p);
    return f;
}

void al_click(QListWidget *lista, QObject *contesto, const std::function<void(qint64)> &click)
{
    QObject::connect(lista, &QListWidget::currentRowChanged, contesto, [lista, click](int riga) {
        if (riga >= 0)
            click(id_riga_corrente(lista));
    });
}

void sfondo_blu(QWidget *finestra)
{
    finestra->setAttribute(Qt::WA_StyledBackground, true);
    finestra->setStyleSheet(QStringLiteral("#%1 { background-color: #000080; } "
                                           "QLabel, QGroupBox, QCheckBox { color: white; }")
                                .arg(finestra->objectName()));
}

void chiudi_finestra(QWidget *finestra)
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(finestra->parentWidget()))
        sub->close();
    else
        finestra->close();
}

bool seleziona_id(QListWidget *lista, qint64 id)
{
    for (int i = 0; i < lista->count(); ++i) {
        if (lista->item(i)->data(Qt::UserRole).toLongLong() == id) {
            seleziona_riga(lista, i);
            return true;
        }
    }
    return false;
}
