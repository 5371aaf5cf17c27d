/*
 * Implements a list model that reads a query's rows a page at a time by limit and offset, keeping
 * only each row's record id and formatted text, plus helpers that build the document lists'
 * widgets, rows and type filter. carica resets the model and reads the first page, fetchMore
 * appends further pages while `altre` holds, and lettura_resto builds a self-contained reading of
 * the remainder whose result aggiungi_resto merges back. After each reading, perse asks the
 * `controllo` callback and, when it gives a reason, empties the model and emits righe_perse. A
 * page that fails mid-list becomes a final marker row instead of an exception reaching the view.
 */
#include "documents/modello_documenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

namespace documenti {

namespace {

// Reads the rows of `sql` (its values bound in order): each one's record id (column `colonna_id`)
// and its text. Throws dati::ErroreLettura when a row cannot be read.
template <class Testi>
void leggi_righe(const QString &sql, const QVariantList &valori, const ModelloRighe::FormatoRiga &formato,
                 const QString &colonna_id, QList<qint64> &id, Testi &testi)
{
    dati::Istruzione q = esegui(sql, valori);
    const dati::Riga &r = q.riga();
    const int indice_id = r.indice(colonna_id);
    while (q.next()) {
        // When the query lacks `colonna_id` every row gets id 0, the same value id() gives for a
        // missing row.
        id.append(indice_id < 0 ? 0 : r.intero(indice_id));
        testi << formato(r);
    }
}

} // namespace

ModelloRighe::ModelloRighe(FormatoRiga f, const QString &id, QObject *parent)
    : app::ModelloAPagine(parent)
    , formato(std::move(f))
    , colonna_id(id)
{}

bool ModelloRighe::perse()
{
    // No check, or a check reporting an empty reason, means the rows still stand and nothing is
    // cleared.
    if (!controllo || controllo().isEmpty())
        return false;
    // None of the rows read so far is shown as if it stood for the whole.
    clear();
    emit righe_perse();
    return true;
}

void ModelloRighe::carica(const QString &nuova_sql, const QVariantList &nuovi_valori,
                          std::function<QString()> nuovo_controllo)
{
    // The previous query's check is dropped first; the new one is installed only once the first
    // page has been read or has failed.
    controllo = nullptr;
    beginResetModel();
    sql = nuova_sql;
    valori = nuovi_valori;
    ids.clear();
    testi.clear();
    interrotta = false;
    try {
        // pagina() takes its offset from ids.size(), which the clearing above has set to 0.
        const Pagina prima = pagina();
        ids = prima.id;
        for (const QString &t : prima.testi)
            testi << t;
    } catch (const dati::ErroreLettura &) {
        // Nothing of this query, and nothing of the one before.
        altre = false;
        // The reset is closed empty before either outcome: if the new check says the rows are
        // gone, the failure is swallowed and righe_perse is emitted; otherwise the check is
        // dropped again and the error is rethrown.
        endResetModel();
        // Rows that went while they were read (their file made again) are not an error of the
        // reading: they are gone, and the list says so.
        controllo = std::move(nuovo_controllo);
        if (perse())
            return;
        controllo = nullptr;
        throw;
    }
    endResetModel();
    controllo = std::move(nuovo_controllo);
    perse();
}

ModelloRighe::Pagina ModelloRighe::pagina()
{
    QVariantList v = valori;
    // The page size and offset are bound after the query's own values, e.g. after 512 rows read:
    // limit 256, offset 512.
    v << PAGINA << ids.size();
    Pagina lette;
    lette.id.reserve(PAGINA);
    lette.testi.reserve(PAGINA);
    leggi_righe(sql + QStringLiteral(" limit ? offset ?"), v, formato, colonna_id, lette.id, lette.testi);
    // A full page means more may follow: 600 rows come as 256, 256 and 88, and the short third
    // page ends the list.
    altre = lette.id.size() == PAGINA;
    return lette;
}

int ModelloRighe::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : static_cast<int>(ids.size());
}

QVariant ModelloRighe::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid())
        return {};
    if (ruolo == Qt::DisplayRole)
        return testo_riga(indice.row());
    if (ruolo == Qt::UserRole)
        return id(indice.row());
    return {};
}

bool ModelloRighe::canFetchMore(const QModelIndex &genitore) const
{
    return !genitore.isValid() && altre;
}

void ModelloRighe::fetchMore(const QModelIndex &genitore)
{
    if (genitore.isValid() || !altre)
        return;
    Pagina nuove;
    try {
        nuove = pagina();
    } catch (const dati::ErroreLettura &e) {
        if (perse())
            return;
        // The rows read so far stay, and the list says that they are not all.
        altre = false;
        interrotta = true;
        // The marker row has id 0 and the incomplete-list text, so id() cannot tell it from a
        // missing row.
        nuove = Pagina{{0}, {riga_elenco_incompleto()}};
        app::mostra_messaggio_dopo(e.messaggio());
    }
    // The check runs again after a successful read; an empty page inserts nothing, and `altre` is
    // already false by then.
    if (perse() || nuove.id.isEmpty())
        return;
    const int inizio = static_cast<int>(ids.size());
    // New rows occupy inizio to inizio + n − 1, e.g. 256 existing plus 256 new gives rows 256 to
    // 511.
    beginInsertRows({}, inizio, inizio + static_cast<int>(nuove.id.size()) - 1);
    ids << nuove.id;
    for (const QString &t : nuove.testi)
        testi << t;
    endInsertRows();
}

std::function<void(app::RestoLista &)> ModelloRighe::lettura_resto() const
{
    if (!altre)
        return {};
    QVariantList v = valori;
    v << ids.size();
    // Everything the reading needs is captured by value, and `this` is not captured, so the
    // closure never touches the model's members.
    return [sql = sql + QStringLiteral(" limit -1 offset ?"), v, formato = formato, colonna_id = colonna_id,
            letti = ids, testi_letti = testi](app::RestoLista &resto) {
        resto.inizio = letti.size();
        resto.id = letti;
        resto.testi = testi_letti;
        leggi_righe(sql, v, formato, colonna_id, resto.id, resto.testi);
    };
}

void ModelloRighe::aggiungi_resto(const app::RestoLista &resto)
{
    // Read to its end meanwhile, page after page (or stopped there on an error).
    if (!altre || perse())
        return;
    // `altre` is cleared before the merge, so nothing more is fetched by pages; an error text in
    // `resto` marks the list as interrupted.
    altre = false;
    interrotta = !resto.errore.isEmpty();
    unisci_resto(resto, ids, testi, 0);
    if (interrotta)
        app::mostra_messaggio_dopo(resto.errore);
}

qint64 ModelloRighe::id(int riga) const
{
    return riga < 0 || riga >= ids.size() ? 0 : ids.at(riga);
}

QString ModelloRighe::testo_riga(int riga) const
{
    return riga < 0 || riga >= ids.size() ? QString() : testi.at(riga);
}

void ModelloRighe::carica_tutto()
{
    // Each fetchMore either adds a page or clears `altre` through a short page, the error path or
    // perse, so the loop ends.
    while (canFetchMore({}))
        fetchMore({});
}

void ModelloRighe::clear()
{
    beginResetModel();
    sql.clear();
    valori.clear();
    ids.clear();
    testi.clear();
    altre = false;
    interrotta = false;
    controllo = nullptr;
    endResetModel();
}

int ModelloRighe::riga_di(qint64 id_cercato)
{
    // Scans the rows read so far and fetches page by page when it reaches the end; in the worst
    // case the whole query is read. A fetch that adds no rows returns -1.
    for (int r = 0;; ++r) {
        if (r >= ids.size()) {
            if (!canFetchMore({}))
                return -1;
            fetchMore({});
            if (r >= ids.size())
                return -1;
        }
        if (ids.at(r) == id_cercato)
            return r;
    }
}

ModelloDocumenti::ModelloDocumenti(FormatoRiga f, QObject *parent)
    : ModelloRighe(std::move(f), QStringLiteral("id_numero"), parent)
{}

QListView *crea_lista(ModelloRighe *modello, const QString &nome, QWidget *parent, bool grassetto)
{
    QFont f = carattere_fisso();
    f.setBold(grassetto);
    return nuova_lista_modello(parent, nome, modello, f);
}

QLabel *crea_titolo_lista(const QString &testo, QWidget *parent)
{
    auto *titolo = new QLabel(testo, parent);
    QFont f = titolo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    titolo->setFont(f);
    return titolo;
}

QHBoxLayout *crea_ricerca_documenti(QWidget *parent, QComboBox *&tipo, QLineEdit *&numero, QLineEdit *&nome)
{
    tipo = nuova_combo(parent, QStringLiteral("Combo7"), TipoCombo::sola_scelta);
    numero = nuova_casella(parent, QStringLiteral("Text20"));
    nome = nuova_casella(parent, QStringLiteral("Text22"));
    auto *riga = new QHBoxLayout;
    riga->addWidget(tipo);
    riga->addWidget(new QLabel(QStringLiteral("Numero"), parent));
    riga->addWidget(numero);
    riga->addWidget(new QLabel(QStringLiteral("Ragione Sociale"), parent));
    riga->addWidget(nome, 1);
    return riga;
}

QTimer *crea_ritardo_digitazione(QObject *parent, const std::function<void()> &azione)
{
    auto *t = new QTimer(parent);
    t->setSingleShot(true);
    t->setInterval(RITARDO_DIGITAZIONE_MS);
    // The timer is a child of `parent`, which is also the connection's context, so `azione` stops
    // running once `parent` is destroyed.
    QObject::connect(t, &QTimer::timeout, parent, azione);
    return t;
}

QString riga_documento(const dati::Riga &r, const QString &separatore, const QString &prima_euro, bool nome_file)
{
    const QVariant totale = r.value(QStringLiteral("totale_fattura"));
    // The fields are cut or padded to 20, 30, 12, 10 and 15 characters. Only `prima_euro`
    // separates the number from the euro sign, and the file name is appended with no separator.
    QString riga = colonna(r.value(QStringLiteral("descrizione_tipologia")), 20) + separatore +
                   colonna(r.value(QStringLiteral("ragione_sociale_dest")), 30) + separatore +
                   colonna(data_testo(r.value(QStringLiteral("data"))), 12) + separatore +
                   colonna(r.value(QStringLiteral("numero")), 10) + prima_euro + QStringLiteral("€ ") +
                   colonna(numero_testo(app::importo_db(totale)), 15);
    if (nome_file)
        riga += colonna(r.value(QStringLiteral("nome_file")), 20);
    return riga.toUpper();
}

void carica_filtro_tipologie(QComboBox *combo, const QString &sql)
{
    // The all-types entry, with value 1000, comes first and is selected after the combo is filled.
    QList<dati::Voce> v{dati::Voce{QStringLiteral("Titti i documenti"), 1000}};
    v << dati::voci(sql);
    riempi_combo(combo, v);
    combo->setCurrentIndex(0);
}

} // namespace documenti
