#pragma once
// The model behind the open-items and closed-items lists. Ten years of settled documents are
// tens of thousands of rows: they are read in batches as the view scrolls, each turned into its
// fixed-width text once. Each batch is a query of its own that ends with it: a read left open
// while the user works would make the payment saved meanwhile fail at once whenever another copy
// of the program writes. A batch starts where the last row read stands in the list's order (by
// that row's values of the order's terms), so the index that gives the order takes it straight
// there, however deep the list is scrolled: counting the rows before it again at each batch would
// make scrolling to the end of ten years of documents take tens of seconds. The first two rows
// are the list's heading and separator, which carry -1 as their id, as every list of the program
// does. The way to the end (End, the scroll bar's bottom) reads the whole rest apart
// (app/lista_lunga.h).
#include "app/lista_lunga.h"
#include "payments/partite.h"

#include <functional>

namespace payments {

class ModelloPartite : public app::ModelloAPagine
{
    Q_OBJECT
public:
    using FormatoRiga = std::function<QString(const dati::Riga &)>;

    ModelloPartite(QStringList intestazione, FormatoRiga formato, QObject *parent = nullptr);

    // Replaces the rows with those of the query (the heading rows stay). A first batch that cannot
    // be read throws dati::ErroreLettura, the list left with the heading rows only.
    void carica(const QueryPartite &query);

    int rowCount(const QModelIndex &genitore = QModelIndex()) const override;
    // Display role: the row's text; Qt::UserRole: its id (id_numero, -1 for the heading rows).
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &genitore) const override;
    // A batch that cannot be read ends the list there, with a last row saying that it is
    // incomplete (id -1, as the heading rows), and lettura_interrotta is signalled: the view that
    // asks for the rows never meets the error.
    void fetchMore(const QModelIndex &genitore) override;
    // The rest from the last row read on, in one reading on a worker thread.
    std::function<void(app::RestoLista &)> lettura_resto() const override;
    void aggiungi_resto(const app::RestoLista &resto) override;

    qint64 id_riga(int riga) const;
    QString testo_riga(int riga) const;
    // Reads every remaining row (tests, and whoever needs the whole list); stops where a reading
    // fails, as fetchMore does.
    void carica_tutto();
    // True when a reading stopped on an error: the last row is then riga_elenco_incompleto.
    bool incompleta() const { return interrotta; }

signals:
    // A reading after the first batch stopped on an error: `messaggio` says why, for the user. It is
    // signalled from inside the view's code: the window tells the user once that code is over.
    void lettura_interrotta(const QString &messaggio);

private:
    // Reads up to `quante` more rows of the query (every one left with -1) into the two lists.
    // Throws dati::ErroreLettura when they cannot be read whole (the lists then hold a part).
    void leggi(qsizetype quante, QStringList &testi, QList<qint64> &ids);
    // Reads them and adds them to the model's rows.
    void aggiungi(qsizetype quante);

    app::TestiCompatti righe; // heading rows, then one text per document read so far, packed
    QList<qint64> id;
    int righe_intestazione = 0;
    FormatoRiga formato;
    QueryPartite query;
    QVariantList ultima; // the last row read: its values of the order's terms (empty: none yet)
    bool altre = false;  // the query may have rows not read yet
    bool interrotta = false;
};

} // namespace payments
