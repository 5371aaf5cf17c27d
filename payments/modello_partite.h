#pragma once
// The model behind the open-items and closed-items lists. Ten years of settled documents are
// tens of thousands of rows: the list query runs once and its rows are read in batches as the
// view scrolls, each turned into its fixed-width text once. The first two rows are the list's
// heading and separator, which carry -1 as their id, as every list of the program does.
#include "app/testi_compatti.h"
#include "payments/partite.h"

#include <QAbstractListModel>
#include <QSqlQuery>
#include <functional>

namespace payments {

class ModelloPartite : public QAbstractListModel
{
    Q_OBJECT
public:
    using FormatoRiga = std::function<QString(const QSqlQuery &)>;

    ModelloPartite(QStringList intestazione, FormatoRiga formato, QObject *parent = nullptr);

    // Replaces the rows with those of the query (the heading rows stay). False when the query
    // fails: the list then holds the heading rows only.
    bool carica(const QueryPartite &query);

    int rowCount(const QModelIndex &genitore = QModelIndex()) const override;
    // Display role: the row's text; Qt::UserRole: its id (id_numero, -1 for the heading rows).
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &genitore) const override;
    void fetchMore(const QModelIndex &genitore) override;

    qint64 id_riga(int riga) const;
    QString testo_riga(int riga) const;
    // Reads every remaining row (tests, and whoever needs the whole list).
    void carica_tutto();

private:
    // Reads up to `quante` more rows of the query into the two lists.
    void leggi(int quante, QStringList &testi, QList<qint64> &ids);

    app::TestiCompatti righe; // heading rows, then one text per document read so far, packed
    QList<qint64> id;
    int righe_intestazione = 0;
    FormatoRiga formato;
    QSqlQuery query;
    bool altre = false; // the query has rows not read yet
};

} // namespace payments
