#include "documents/modello_documenti.h"

#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"

#include <QComboBox>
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
    QFont f = carattere_fisso();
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

QString riga_documento(const QSqlRecord &r, const QString &separatore, const QString &prima_euro, bool nome_file)
{
    const QVariant totale = r.value(QStringLiteral("totale_fattura"));
    QString riga = colonna(r.value(QStringLiteral("descrizione_tipologia")), 20) + separatore
        + colonna(r.value(QStringLiteral("ragione_sociale_dest")), 30) + separatore
        + colonna(data_testo(r.value(QStringLiteral("data"))), 12) + separatore
        + colonna(r.value(QStringLiteral("numero")), 10) + prima_euro + QStringLiteral("€ ")
        + colonna(totale.isNull() ? QString() : numero_testo(totale.toDouble()), 15);
    if (nome_file)
        riga += colonna(r.value(QStringLiteral("nome_file")), 20);
    return riga.toUpper();
}

void carica_filtro_tipologie(QComboBox *combo, const QString &sql)
{
    combo->clear();
    combo->addItem(QStringLiteral("Titti i documenti"), 1000);
    QSqlQuery q = esegui(sql);
    while (q.next())
        combo->addItem(testo(q.value(1)), q.value(0).toInt());
}
