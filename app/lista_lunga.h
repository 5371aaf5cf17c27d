#pragma once
// The long lists (documents, parties, articles, open and settled items) read their rows a page at
// a time as the view scrolls, and keep only each row's id and packed text. A user who presses End
// or drags the scroll bar to its bottom wants the last row, not one more page: the model then
// hands the reading of all the rest to a worker thread (app/fino_in_fondo.h runs it), the rows it
// brings packed as the pages are.
#include "app/testi_compatti.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <functional>

namespace app {

// A long list read to its end: the rows the model held when the reading began (shared with it,
// not copied), then those the reading brought.
struct RestoLista
{
    qsizetype inizio = 0; // the rows the model held when the reading began
    QList<qint64> id;
    TestiCompatti testi;
    QString errore; // not empty: the reading stopped there, with the rows read whole before it
};

// A model whose rows are read a page at a time (canFetchMore / fetchMore) and that can hand the
// reading of all the rest to a worker thread. While that reading runs the pages still read as
// before (a search, a row chosen from code): the rest then leaves out the rows read meanwhile.
class ModelloAPagine : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // The reading of every row not read yet, made from the model's state now, to run on a worker
    // thread (its own connection): it fills the RestoLista it is given and touches neither the
    // model nor a widget. It throws where it stops (dati::ErroreLettura), the rows read whole
    // before that left in. Empty when every row is read.
    virtual std::function<void(RestoLista &)> lettura_resto() const = 0;
    // Adds the rows of such a reading of the current query, leaving out those read since it
    // began (the whole list is taken over as it is when none were); the list is then read whole. A reading that stopped
    // on an error (RestoLista::errore) ends the list with the incomplete list's row (riga_elenco_incompleto) and the
    // user is told once.
    virtual void aggiungi_resto(const RestoLista &resto) = 0;

protected:
    // What aggiungi_resto does to the rows the model holds, `id` and `testi` (those read so far,
    // the query's rows from `resto.inizio` on being the same): the new rows inserted, then, when
    // the reading stopped on an error, the incomplete list's row with the id `id_incompleta`.
    void unisci_resto(const RestoLista &resto, QList<qint64> &id, TestiCompatti &testi, qint64 id_incompleta);
};

} // namespace app
