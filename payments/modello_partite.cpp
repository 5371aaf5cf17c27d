#include "payments/modello_partite.h"

#include "app/nucleo.h"
#include "app/righe.h"

namespace payments {

namespace {
// Rows read at a time: a few screens, so scrolling stays smooth.
constexpr int BLOCCO = 256;

using Termine = QueryPartite::Termine;

// A condition appended to the query, with its values.
struct Condizione
{
    QString sql;
    QVariantList valori;
};

// The rows after `ultima` on the terms from `i` on, those before being equal. SQLite puts Null
// before every value: first in a rising order, last in a falling one.
QString dopo_da(const QList<Termine> &ordine, const QVariantList &ultima, qsizetype i, QVariantList &valori)
{
    const Termine &t = ordine.at(i);
    const QString &e = t.espressione;
    const QVariant &v = ultima.at(i);
    QString oltre; // past the value on this term
    if (v.isNull())
        oltre = t.decrescente ? QStringLiteral("0") : e + QStringLiteral(" IS NOT NULL");
    else
        oltre = t.decrescente ? QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(e) : e + QStringLiteral(" > ?");
    if (!v.isNull())
        valori << v;
    if (i + 1 == ordine.size())
        return oltre;
    const QString uguale = v.isNull() ? e + QStringLiteral(" IS NULL") : e + QStringLiteral(" = ?");
    if (!v.isNull())
        valori << v;
    return QStringLiteral("(%1 OR (%2 AND %3))").arg(oltre, uguale, dopo_da(ordine, ultima, i + 1, valori));
}

// The rows after `ultima`, in the list's order, as one or two runs: on the first term the rows of
// its value and past it, then, where the Nulls come after, those with Null. Each run starts with
// a bound of the first term alone, from which its index goes straight to the place.
QList<Condizione> dopo(const QList<Termine> &ordine, const QVariantList &ultima)
{
    if (ultima.isEmpty())
        return {{}};
    const Termine &t = ordine.first();
    const QString &e = t.espressione;
    const QVariant &v = ultima.first();
    const auto resto = [&](Condizione &c) {
        if (ordine.size() > 1)
            c.sql += QStringLiteral(" AND ") + dopo_da(ordine, ultima, 1, c.valori);
    };
    if (v.isNull()) {
        Condizione nulli{QStringLiteral(" AND ") + e + QStringLiteral(" IS NULL"), {}};
        resto(nulli);
        if (t.decrescente)
            return {nulli};
        return {nulli, {QStringLiteral(" AND ") + e + QStringLiteral(" IS NOT NULL"), {}}};
    }
    const QString verso = t.decrescente ? QStringLiteral("<") : QStringLiteral(">");
    Condizione da_qui;
    if (ordine.size() > 1) {
        da_qui.sql = QStringLiteral(" AND %1 %2= ? AND (%1 %2 ? OR (%1 = ? AND ").arg(e, verso);
        da_qui.valori << v << v << v;
        da_qui.sql += dopo_da(ordine, ultima, 1, da_qui.valori) + QStringLiteral("))");
    } else {
        da_qui = {QStringLiteral(" AND %1 %2 ?").arg(e, verso), {v}};
    }
    if (!t.decrescente)
        return {da_qui};
    return {da_qui, {QStringLiteral(" AND ") + e + QStringLiteral(" IS NULL"), {}}};
}

// Reads up to `quante` rows (every one left with -1) of `query` past `ultima`, which follows the
// last row read; true when the query may have rows past them. Throws dati::ErroreLettura when
// they cannot be read whole (the lists then hold a part).
template <class Testi>
bool leggi_dopo(const QueryPartite &query, const ModelloPartite::FormatoRiga &formato, QVariantList &ultima,
                qsizetype quante, Testi &testi, QList<qint64> &ids)
{
    // With no order to go on from, the whole list at once.
    if (query.ordine.isEmpty())
        quante = -1;
    qsizetype n = 0;
    for (const Condizione &c : dopo(query.ordine, ultima)) {
        if (quante >= 0 && n == quante)
            break;
        QVariantList valori = query.valori;
        valori << c.valori << (quante < 0 ? -1 : quante - n);
        dati::Istruzione q = esegui(query.sql + c.sql + query.ordine_sql() + QStringLiteral(" LIMIT ?"), valori);
        while (q.next()) {
            testi << formato(q.riga());
            ids << id_numero_partita(q.riga());
            ultima.clear();
            for (const Termine &t : std::as_const(query.ordine))
                ultima << q.value(t.colonna);
            ++n;
        }
    }
    return quante >= 0 && n == quante;
}

} // namespace

ModelloPartite::ModelloPartite(QStringList intestazione, FormatoRiga f, QObject *parent)
    : app::ModelloAPagine(parent)
    , formato(std::move(f))
{
    for (const QString &t : intestazione)
        righe << t;
    righe_intestazione = static_cast<int>(righe.size());
    id.fill(-1, righe_intestazione);
}

void ModelloPartite::carica(const QueryPartite &q)
{
    beginResetModel();
    righe.tronca(righe_intestazione);
    id.resize(righe_intestazione);
    query = q;
    ultima.clear();
    altre = true;
    interrotta = false;
    QStringList prime;
    QList<qint64> prime_id;
    try {
        leggi(BLOCCO, prime, prime_id);
    } catch (const dati::ErroreLettura &) {
        // The heading rows only: nothing of this query, nothing of the one before.
        altre = false;
        endResetModel();
        throw;
    }
    for (const QString &t : std::as_const(prime))
        righe << t;
    id += prime_id;
    endResetModel();
}

void ModelloPartite::leggi(qsizetype quante, QStringList &testi, QList<qint64> &ids)
{
    if (!altre)
        return;
    altre = leggi_dopo(query, formato, ultima, quante, testi, ids);
}

int ModelloPartite::rowCount(const QModelIndex &genitore) const
{
    return genitore.isValid() ? 0 : static_cast<int>(righe.size());
}

QVariant ModelloPartite::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || indice.row() >= righe.size())
        return {};
    if (ruolo == Qt::DisplayRole)
        return righe.at(indice.row());
    if (ruolo == Qt::UserRole)
        return id.at(indice.row());
    return {};
}

bool ModelloPartite::canFetchMore(const QModelIndex &genitore) const
{
    return !genitore.isValid() && altre;
}

void ModelloPartite::fetchMore(const QModelIndex &genitore)
{
    if (!genitore.isValid())
        aggiungi(BLOCCO);
}

void ModelloPartite::aggiungi(qsizetype quante)
{
    if (!altre)
        return;
    // The rows are read first and announced after: a view asks for more only from here.
    const int prima = static_cast<int>(righe.size());
    QStringList nuove_righe;
    QList<qint64> nuovi_id;
    try {
        leggi(quante, nuove_righe, nuovi_id);
    } catch (const dati::ErroreLettura &e) {
        // The rows before the failed batch stay, and the list says that they are not all.
        altre = false;
        interrotta = true;
        nuove_righe = {riga_elenco_incompleto()};
        nuovi_id = {-1};
        emit lettura_interrotta(e.messaggio());
    }
    if (nuove_righe.isEmpty())
        return;
    beginInsertRows(QModelIndex(), prima, prima + static_cast<int>(nuove_righe.size()) - 1);
    for (const QString &t : std::as_const(nuove_righe))
        righe << t;
    id += nuovi_id;
    endInsertRows();
}

std::function<void(app::RestoLista &)> ModelloPartite::lettura_resto() const
{
    if (!altre)
        return {};
    return
        [query = query, formato = formato, ultima = ultima, letti = id, righe_lette = righe](app::RestoLista &resto) {
            resto.inizio = letti.size();
            resto.id = letti;
            resto.testi = righe_lette;
            QVariantList dopo = ultima;
            leggi_dopo(query, formato, dopo, -1, resto.testi, resto.id);
        };
}

void ModelloPartite::aggiungi_resto(const app::RestoLista &resto)
{
    // Read to its end meanwhile, batch after batch (or stopped there on an error).
    if (!altre)
        return;
    altre = false;
    interrotta = !resto.errore.isEmpty();
    unisci_resto(resto, id, righe, -1);
    if (interrotta)
        emit lettura_interrotta(resto.errore);
}

qint64 ModelloPartite::id_riga(int riga) const
{
    return riga >= 0 && riga < id.size() ? id.at(riga) : -1;
}

QString ModelloPartite::testo_riga(int riga) const
{
    return riga >= 0 && riga < righe.size() ? righe.at(riga) : QString();
}

void ModelloPartite::carica_tutto()
{
    // One read to the end: nothing writes in between.
    aggiungi(-1);
}

} // namespace payments
