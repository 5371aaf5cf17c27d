/*
 * Shared helpers for the windows' lists and combo boxes: messages to the user, prefix search and
 * row selection in lists, row ids kept under Qt::UserRole, and a guard that empties widgets when
 * an exception leaves a scope. Selecting a row from code also runs that row's click through
 * esegui_click. A paged QListView model is asked for more pages when a search or a selection goes
 * past the rows already read.
 */
#include "app/liste.h"

#include "app/componenti.h"
#include "app/condivisi.h"
#include "app/vista_di_lavoro.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>

namespace app {

void mostra_messaggio(const QString &testo)
{
    annota_messaggio(testo);
    piattaforma::messaggio(testo, titolo_programma, piattaforma::Icona::Informazione);
}

bool scritto(const dati::Esito &esito)
{
    // A failure that carries no message is not shown, but it is still returned as a failure.
    if (!esito && !esito.errore.isEmpty())
        mostra_messaggio(esito.errore);
    return esito.riuscito;
}

namespace {

bool comincia_con(const QString &riga, const QString &cercato, int salta)
{
    // The row is compared from character `salta` on, upper-cased, against `cercato`, which is
    // already upper-case. For example, salta 3 on "01 rossi" compares "ROSSI".
    return riga.mid(salta).left(cercato.size()).toUpper() == cercato;
}

} // namespace

void cerca_in_lista(QListWidget *lista, const QString &testo, int salta)
{
    const QString cercato = testo.toUpper();
    for (int i = 0; i < lista->count(); ++i)
        if (comincia_con(lista->item(i)->text(), cercato, salta)) {
            seleziona_riga(lista, i);
            return;
        }
}

void cerca_in_lista(QListView *lista, const QString &testo, int salta)
{
    QAbstractItemModel *m = lista->model();
    if (!m)
        return;
    const QString cercato = testo.toUpper();
    // Past the last row read, one more page is fetched. The search stops only when no page adds a
    // row, so it may read a whole long list.
    for (int i = 0;; ++i) {
        if (i >= m->rowCount()) {
            if (!m->canFetchMore({}))
                return;
            m->fetchMore({});
            if (i >= m->rowCount())
                return;
        }
        if (comincia_con(m->index(i, 0).data().toString(), cercato, salta)) {
            seleziona_riga(lista, i);
            return;
        }
    }
}

void seleziona_riga(QListWidget *lista, int riga)
{
    if (riga < 0 || riga >= lista->count())
        return;
    lista->setCurrentRow(riga);
    esegui_click(lista, riga);
}

void seleziona_riga(QListView *lista, int riga)
{
    QAbstractItemModel *m = lista->model();
    if (!m || riga < 0)
        return;
    // Pages are fetched until the row exists or no page is left.
    while (riga >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    if (riga >= m->rowCount())
        return;
    lista->setCurrentIndex(m->index(riga, 0));
    esegui_click(lista, riga);
}

qint64 id_riga_corrente(const QListWidget *lista)
{
    const QListWidgetItem *item = lista->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

qint64 id_riga_corrente(const QListView *lista)
{
    const QModelIndex i = lista->currentIndex();
    return i.isValid() ? i.data(Qt::UserRole).toLongLong() : -1;
}

int indice_combo(const QComboBox *combo, qint64 id)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toLongLong() == id && combo->itemData(i).isValid())
            return i;
    return -1;
}

bool seleziona_combo(QComboBox *combo, qint64 id)
{
    const int i = indice_combo(combo, id);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so it is emitted here and the window's handler runs
    // as if the user had chosen the item.
    emit combo->activated(i);
    return true;
}

void riempi_combo(QComboBox *combo, const QList<dati::Voce> &voci)
{
    combo->clear();
    for (const dati::Voce &v : voci)
        combo->addItem(v.testo, v.id);
    // No item is chosen after filling.
    combo->setCurrentIndex(-1);
}

SvuotaSeInterrotta::SvuotaSeInterrotta(std::initializer_list<QWidget *> c)
{
    for (QWidget *w : c)
        controlli << w;
}

SvuotaSeInterrotta::SvuotaSeInterrotta(std::function<void()> s)
    : svuota(std::move(s))
{}

SvuotaSeInterrotta::~SvuotaSeInterrotta()
{
    // The widgets are emptied only when more exceptions are in flight than `eccezioni` holds, that
    // is, when the scope is left by a throw.
    if (std::uncaught_exceptions() <= eccezioni)
        return;
    // A widget already destroyed leaves a null QPointer, and every cast of it fails, so it is
    // skipped.
    for (const QPointer<QWidget> &w : std::as_const(controlli)) {
        if (auto *lista = qobject_cast<QListWidget *>(w))
            lista->clear();
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->clear();
        else if (auto *casella = qobject_cast<QLineEdit *>(w))
            casella->clear();
        else if (auto *righe = qobject_cast<QPlainTextEdit *>(w))
            righe->clear();
        else if (auto *etichetta = qobject_cast<QLabel *>(w))
            etichetta->clear();
    }
    // It runs while the error goes on: a second one would end the program.
    try {
        if (svuota)
            svuota();
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
    }
}

void mostra_messaggio_dopo(const QString &messaggio)
{
    // Known as said from now on: what is told meanwhile is not told twice.
    annota_messaggio(messaggio);
    // The zero-delay timer shows the message once the event loop resumes, after the current
    // handler has returned.
    QTimer::singleShot(0, QCoreApplication::instance(), [messaggio] { mostra_messaggio(messaggio); });
}

} // namespace app
