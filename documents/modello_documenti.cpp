#include "documents/modello_documenti.h"

#include "app/modulo.h"

#include <QFontDatabase>
#include <QListView>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

ModelloDocumenti::ModelloDocumenti(FormatoRiga f, QObject *parent)
    : QSqlQueryModel(parent), formato(std::move(f))
{
}

bool ModelloDocumenti::carica(const QString &sql, const QVariantList &valori)
{
    righe_fatte.clear();
    QSqlQuery q(db());
    q.setForwardOnly(false);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &v : valori)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        qWarning("Lista documenti: %s", qPrintable(q.lastError().text()));
        clear();
        return false;
    }
    setQuery(std::move(q));
    return true;
}

QVariant ModelloDocumenti::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid())
        return {};
    if (ruolo == Qt::DisplayRole)
        return testo_riga(indice.row());
    if (ruolo == Qt::UserRole)
        return id_numero(indice.row());
    return QSqlQueryModel::data(indice, ruolo);
}

qint64 ModelloDocumenti::id_numero(int riga) const
{
    if (riga < 0 || riga >= rowCount())
        return 0;
    return record(riga).value(QStringLiteral("id_numero")).toLongLong();
}

QString ModelloDocumenti::testo_riga(int riga) const
{
    if (riga < 0 || riga >= rowCount())
        return {};
    auto it = righe_fatte.constFind(riga);
    if (it != righe_fatte.constEnd())
        return *it;
    const QString t = formato(record(riga));
    righe_fatte.insert(riga, t);
    return t;
}

void ModelloDocumenti::carica_tutto()
{
    while (canFetchMore())
        fetchMore();
}

QListView *crea_lista_documenti(ModelloDocumenti *modello, const QString &nome, QWidget *parent)
{
    auto *lista = new QListView(parent);
    lista->setObjectName(nome);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setBold(true);
    lista->setFont(f);
    lista->setUniformItemSizes(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setModel(modello);
    return lista;
}

QTimer *crea_ritardo_digitazione(QObject *parent, const std::function<void()> &azione)
{
    auto *t = new QTimer(parent);
    t->setSingleShot(true);
    t->setInterval(300);
    QObject::connect(t, &QTimer::timeout, parent, azione);
    return t;
}
