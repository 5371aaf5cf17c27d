#pragma once
// The model behind the long lists (documents, parties, articles). Ten years of a busy firm's data
// must not freeze a window, so the rows are not built one widget item at a time: the query's rows
// are read a page at a time as the view scrolls, and of each row only its record id and its
// fixed-width text are kept, so memory stays small however far the user scrolls. Every page is read to its end at once:
// no statement stays open between pages, so an idle list never holds a read lock that would keep another copy of the
// program from saving. The way to the end (End, the scroll bar's bottom) reads the whole rest apart
// (app/lista_lunga.h).
#include "app/lista_lunga.h"

#include "db/istruzione.h"

#include <QList>
#include <QVariantList>
#include <functional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QTimer;

namespace documenti {

class ModelloRighe : public app::ModelloAPagine
{
    Q_OBJECT
public:
    // Makes the text of one row from the record of the query.
    using FormatoRiga = std::function<QString(const dati::Riga &)>;

    // `colonna_id`: the query column that is each row's record id (Qt::UserRole).
    ModelloRighe(FormatoRiga formato, const QString &colonna_id, QObject *parent = nullptr);

    // Replaces the rows with those of `sql` (its values bound in order); the first page is read.
    // The query must give `colonna_id` and hold no LIMIT of its own, and its order must be total,
    // ending with the row's own key: each page is read again by its place in that order, so rows
    // that tie could otherwise come twice, or not at all, and differ from one reading to the next.
    // A first page that cannot be read throws dati::ErroreLettura, the list left empty (never
    // with the rows of the query before).
    // For a list of rows that may go while it shows them (a reading's work rows, emptied when their
    // file is made again), `controllo` says, empty while they stand, why they are gone
    // (app::VistaDiLavoro::perche). It is asked after every reading of rows, and when a reading
    // fails; once it speaks the list empties and righe_perse() is emitted, for the window to tell.
    // Kept until the list is loaded again or emptied.
    void carica(const QString &sql, const QVariantList &valori = {}, std::function<QString()> controllo = {});

    int rowCount(const QModelIndex &genitore = QModelIndex()) const override;
    // Display role: the row's text; Qt::UserRole: its record id.
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &genitore) const override;
    // A page that cannot be read ends the list there, with a last row saying that it is
    // incomplete (record id 0), and the user is told once the view's code is over: the view that
    // asks for the rows never meets the error.
    void fetchMore(const QModelIndex &genitore) override;
    // The rest of the query in one reading (limit and offset, as the pages), on a worker thread.
    std::function<void(app::RestoLista &)> lettura_resto() const override;
    void aggiungi_resto(const app::RestoLista &resto) override;

    // True when a reading stopped on an error: the last row is then riga_elenco_incompleto.
    bool incompleta() const { return interrotta; }

    // The record id of a row, 0 when there is no such row (or it is the incomplete list's row).
    qint64 id(int riga) const;
    // The text of a row as the list shows it.
    QString testo_riga(int riga) const;
    // Reads every row of the query (tests and range operations; the view reads lazily); stops
    // where a reading fails, as fetchMore does.
    void carica_tutto();
    // Empties the list.
    void clear();
    // The row of record id `id`, reading on until it is found; -1 when the query has none.
    int riga_di(qint64 id);

    // Rows read per page.
    static constexpr int PAGINA = 256;

signals:
    // The rows shown went (controllo spoke): the list is empty.
    void righe_perse();

private:
    // True, the list emptied, when the rows it shows have gone.
    bool perse();

    // A page of rows as read: each row's record id and text, made at once.
    struct Pagina
    {
        QList<qint64> id;
        QStringList testi;
    };
    // The next page of the query. Throws dati::ErroreLettura when it cannot be read whole.
    Pagina pagina();

    FormatoRiga formato;
    QString colonna_id;
    std::function<QString()> controllo;
    QString sql;
    QVariantList valori;
    // A long list holds nothing more than each row's record id and its text, packed.
    QList<qint64> ids;
    app::TestiCompatti testi;
    bool altre = false;
    bool interrotta = false;
};

// The lists of stored outgoing documents: the id of a row is its id_numero.
class ModelloDocumenti : public ModelloRighe
{
    Q_OBJECT
public:
    explicit ModelloDocumenti(FormatoRiga formato, QObject *parent = nullptr);
    qint64 id_numero(int riga) const { return id(riga); }
};

// The list view of such a model: monospace, uniform rows (so only the visible rows are measured
// and built); `grassetto` for the document lists' bold rows.
QListView *crea_lista(ModelloRighe *modello, const QString &nome, QWidget *parent, bool grassetto = false);
inline QListView *crea_lista_documenti(ModelloRighe *modello, const QString &nome, QWidget *parent)
{
    return crea_lista(modello, nome, parent, true);
}

// The large bold heading of a document list.
QLabel *crea_titolo_lista(const QString &testo, QWidget *parent);
// The search row of the document lists: the type filter, then "Numero" and "Ragione Sociale" with
// their boxes, the last one stretching (a window adds its buttons after them); the controls are
// made under the names the lists reach them by, Combo7, Text20 and Text22.
QHBoxLayout *crea_ricerca_documenti(QWidget *parent, QComboBox *&tipo, QLineEdit *&numero, QLineEdit *&nome);

// The fixed-width row of a stored document: type, party, date, number, "€", total (the stored
// ten-thousandths as a plain number), each field cut or padded, joined by `separatore`
// (`prima_euro` before the euro sign), upper-cased; with `nome_file`, the electronic invoice's
// file name at the end.
QString riga_documento(const dati::Riga &r, const QString &separatore, const QString &prima_euro, bool nome_file);

// The type filter of a document list: "Titti i documenti" (1000, every type), then the types of
// `sql` (giving tipo, nome).
void carica_filtro_tipologie(QComboBox *combo, const QString &sql);

// A short single-shot timer that runs `azione` once typing pauses: short enough that a quick
// query's rows show within a tenth of a second of the last key, long enough that a burst of keys
// runs the query once.
constexpr int RITARDO_DIGITAZIONE_MS = 40;
// A single-shot timer of that pause that runs `azione`.
QTimer *crea_ritardo_digitazione(QObject *parent, const std::function<void()> &azione);

} // namespace documenti

using documenti::crea_lista_documenti;
using documenti::ModelloDocumenti;
using documenti::ModelloRighe;
