#include "app/componenti.h"

#include "app/fino_in_fondo.h"
#include "app/italiano.h"
#include "app/lista_lunga.h"
#include "app/modulo.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

QListWidget *nuova_lista(QWidget *padre, const QString &nome, bool fissa)
{
    auto *l = new QListWidget(padre);
    l->setObjectName(nome);
    l->setUniformItemSizes(true);
    righe_intere(l);
    if (fissa)
        l->setFont(carattere_fisso());
    return l;
}

QListView *nuova_lista_modello(QWidget *padre, const QString &nome, QAbstractItemModel *modello, const QFont &carattere)
{
    auto *lista = new QListView(padre);
    lista->setObjectName(nome);
    lista->setFont(carattere);
    // Rows of one height: only the rows on screen are measured.
    lista->setUniformItemSizes(true);
    righe_intere(lista);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setModel(modello);
    if (auto *a_pagine = qobject_cast<app::ModelloAPagine *>(modello))
        app::fino_in_fondo(lista, a_pagine);
    return lista;
}

QLineEdit *nuova_casella(QWidget *padre, const QString &nome)
{
    auto *c = new QLineEdit(padre);
    c->setObjectName(nome);
    selezionato_entrando(c);
    return c;
}

namespace {

class SelezioneEntrando : public QObject
{
public:
    explicit SelezioneEntrando(QLineEdit *casella)
        : QObject(casella)
        , casella(casella)
    {
        casella->installEventFilter(this);
        QObject::connect(casella, &QLineEdit::textChanged, this, [this] { nuovo = del_programma(); });
    }

protected:
    bool eventFilter(QObject *, QEvent *evento) override
    {
        switch (evento->type()) {
        case QEvent::FocusIn: {
            al_rilascio = false;
            const bool appena_messo = nuovo;
            nuovo = false;
            if (!del_programma())
                break;
            switch (static_cast<QFocusEvent *>(evento)->reason()) {
            case Qt::MouseFocusReason:
                // The press that gave the focus places the cursor after this: select at its release.
                al_rilascio = true;
                break;
            case Qt::OtherFocusReason:
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason:
                casella->selectAll();
                break;
            case Qt::ActiveWindowFocusReason:
                // A window that put the focus here from another one (the article picker's
                // hand-over): the focus arrives when this window comes to the front.
                if (appena_messo)
                    casella->selectAll();
                break;
            default:
                break;
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            // A drag that selected part of the text keeps that part.
            if (al_rilascio && !casella->hasSelectedText() && del_programma())
                casella->selectAll();
            al_rilascio = false;
            break;
        case QEvent::FocusOut:
            al_rilascio = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    // setText clears the modified flag; typing sets it. A read-only box takes no typing.
    bool del_programma() const
    {
        return !casella->isModified() && !casella->isReadOnly() && !casella->text().isEmpty();
    }

    QLineEdit *casella;
    bool al_rilascio = false;
    bool nuovo = false; // the program's text, put since the box last had the focus
};

} // namespace

void selezionato_entrando(QLineEdit *casella)
{
    new SelezioneEntrando(casella);
}

void sola_lettura(QLineEdit *casella)
{
    casella->setReadOnly(true);
    // As a disabled box, it is no stop of the focus (a window does not open on it).
    casella->setFocusPolicy(Qt::NoFocus);
    // Qt's disabled look greys the text out; here only the background says the box takes no typing.
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Window));
    p.setColor(QPalette::Text, p.color(QPalette::WindowText));
    casella->setPalette(p);
}

QPushButton *nuovo_pulsante(QWidget *padre, const QString &nome, const QString &testo)
{
    auto *p = new QPushButton(testo, padre);
    p->setObjectName(nome);
    p->setAutoDefault(false);
    return p;
}

QPlainTextEdit *nuova_casella_righe(QWidget *padre, const QString &nome)
{
    auto *c = new QPlainTextEdit(padre);
    c->setObjectName(nome);
    return c;
}

namespace {

// Qt turns a notch of the wheel over a closed combo into the next entry, signalled as the user's
// pick (activated): a wheel meant to scroll the window chose a type, an agent, a deposit on its
// way. Here the wheel goes on to the window that holds the combo; the open list, a window of its
// own, still scrolls with it.
class Combo : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *evento) override { evento->ignore(); }
};

} // namespace

QComboBox *nuova_combo(QWidget *padre, const QString &nome, TipoCombo tipo)
{
    auto *c = new Combo(padre);
    c->setObjectName(nome);
    // Nor does the wheel take the focus: keys typed next would pick in the combo by their initial.
    c->setFocusPolicy(Qt::StrongFocus);
    switch (tipo) {
    case TipoCombo::sola_scelta:
        break;
    case TipoCombo::scrivibile:
        c->setEditable(true);
        break;
    case TipoCombo::scrivibile_leggera:
        c->setLineEdit(new QLineEdit(c));
        break;
    }
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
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

namespace {

const char *const NOME_SCELTA_RIGA = "scelta_riga";

// Watches a list for the user's choice of a row (see al_click_riga). Qt makes a row current for
// reasons of its own (the focus entering the list, a refill) and does not signal a click on the
// row that is current already, so the choice is read from the mouse and the keys themselves.
class SceltaRiga : public QObject
{
public:
    SceltaRiga(QAbstractItemView *lista, QObject *contesto, std::function<void(int)> click)
        : QObject(lista)
        , lista(lista)
        , viewport(lista->viewport())
        , contesto(contesto)
        , click(std::move(click))
    {
        setObjectName(QLatin1String(NOME_SCELTA_RIGA));
        lista->installEventFilter(this);
        lista->viewport()->installEventFilter(this);
    }

    bool esegui(int riga)
    {
        da_tastiera = false;
        const QAbstractItemModel *m = lista->model();
        if (!contesto || !m || riga < 0 || riga >= m->rowCount())
            return false;
        click(riga);
        return true;
    }

protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override
    {
        // Compared, not asked of the list: events still come while the list is being destroyed.
        if (oggetto == viewport)
            mouse(evento);
        else if (oggetto == lista)
            tastiera(evento);
        return false;
    }

private:
    void mouse(QEvent *evento)
    {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
            premuto = static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton;
            break;
        case QEvent::MouseButtonDblClick:
            // The first click of the two has chosen the row already.
            premuto = false;
            break;
        case QEvent::MouseButtonRelease: {
            const auto *m = static_cast<QMouseEvent *>(evento);
            if (!premuto || m->button() != Qt::LeftButton)
                break;
            premuto = false;
            // The press made the row current (also after a drag within the list).
            const QModelIndex i = lista->indexAt(m->position().toPoint());
            if (i.isValid() && i == lista->currentIndex())
                esegui(i.row());
            break;
        }
        default:
            break;
        }
    }

    void tastiera(QEvent *evento)
    {
        switch (evento->type()) {
        case QEvent::KeyPress: {
            const auto *k = static_cast<QKeyEvent *>(evento);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                const QModelIndex i = lista->currentIndex();
                if (i.isValid())
                    esegui(i.row());
                break;
            }
            // The view may have been given a model since: follow its selection model.
            if (lista->selectionModel() != seguito) {
                if (seguito)
                    disconnect(seguito, nullptr, this, nullptr);
                seguito = lista->selectionModel();
                if (seguito)
                    connect(seguito, &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
                        if (da_tastiera && i.isValid())
                            esegui(i.row());
                    });
            }
            da_tastiera = true;
            break;
        }
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
        case QEvent::Hide:
            da_tastiera = false;
            break;
        case QEvent::FocusIn:
            da_tastiera = false;
            // Qt makes the first row current when the focus enters a list without one; with none
            // current the first arrow press chooses the first row.
            if (!lista->currentIndex().isValid())
                lista->setCurrentIndex(QModelIndex());
            break;
        default:
            break;
        }
    }

    QAbstractItemView *lista;
    QObject *viewport;
    QPointer<QObject> contesto;
    std::function<void(int)> click;
    QPointer<QItemSelectionModel> seguito;
    bool premuto = false;
    bool da_tastiera = false;
};

SceltaRiga *scelta_riga(QAbstractItemView *lista)
{
    return dynamic_cast<SceltaRiga *>(
        lista->findChild<QObject *>(QLatin1String(NOME_SCELTA_RIGA), Qt::FindDirectChildrenOnly));
}

} // namespace

void al_click_riga(QAbstractItemView *lista, QObject *contesto, const std::function<void(int)> &click)
{
    delete scelta_riga(lista);
    new SceltaRiga(lista, contesto, click);
}

void al_click(QAbstractItemView *lista, QObject *contesto, const std::function<void(qint64)> &click)
{
    al_click_riga(lista, contesto,
                  [lista, click](int riga) { click(lista->model()->index(riga, 0).data(Qt::UserRole).toLongLong()); });
}

bool esegui_click(QAbstractItemView *lista, int riga)
{
    SceltaRiga *s = scelta_riga(lista);
    return s && s->esegui(riga);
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
