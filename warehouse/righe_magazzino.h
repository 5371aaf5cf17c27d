#pragma once
// Stock per article and deposit as the session's rows of the work table `magazzino`, copied
// from the stock kept up to date (warehouse/giacenze_tenute.h); the grouped rows the two stock
// lists show and their value; the queries of the two stock prints. No widget here: the windows
// call these.
#include "app/currency.h"
#include "app/query_sql.h"
#include "app/righe_di_lavoro.h"
#include "db/query.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

class Transazione;

namespace warehouse {

// The outcome of a rebuild: riuscito, or the "Errore: ..." text for the user (nothing
// half-written).
using Esito = dati::Esito;

// Replaces the session's `magazzino` rows, in one transaction of the session's work file, with
// the kept stock of every stock-managed article: one row per article, deposit and direction
// (outgoing lines count quantity x -1 x the type's segno, incoming lines quantity x segno; only
// types with magazzino = 1). An outgoing and an incoming row that happen to be equal are both
// kept. A document naming no deposit counts under deposit 0. With `id_articolo` only that
// article's rows are written (and every other row of the session still goes). A kept table found
// out of step with the program's rule is first rebuilt from the lines. Any thread.
Esito ricostruisci_magazzino(const QString &sessione, std::optional<qint64> id_articolo = std::nullopt);

// The parts of ricostruisci_magazzino, for a rebuild that writes other work rows in the same
// transaction: the kept stock made ready first (its own write of the archive), then the writes
// in the transaction `t` of the rebuild, whose `anche` names righe_magazzino(sessione): the rows'
// state follows that rebuild's outcome.
Esito giacenze_pronte();
Esito scrivi_magazzino(Transazione &t, const QString &sessione, std::optional<qint64> id_articolo);
// The session's `magazzino` rows, as one reading's: replaced as a whole by every write of them.
app::RigheDiLavoro righe_magazzino(const QString &sessione);

// True when the session's `magazzino` rows were last written for every article (and not for
// one article by the movements window), and they stand.
bool magazzino_completo(const QString &sessione);

// One row of the stock lists: the session's rows summed by category name, brand, model,
// purchase price and deposit (two articles equal in all five share a row).
struct RigaGiacenza
{
    QVariant categoria; // tipologie.nome
    QVariant marca;
    QVariant modello;
    QVariant prezzo_listino; // purchase price, may be Null
    qint64 deposito = 0;
    double giacenza = 0;
};

struct Giacenze
{
    QList<RigaGiacenza> righe; // by category name descending, then brand, model, deposit, price
    // The positive stock at purchase price: each row above 0 adds giacenza x price to the
    // running value, which is rounded to the currency value at each step.
    Currency valore;
    // "Errore: ..." when the rows could not be read: then neither they nor the value stand.
    QString errore;
};

// The session's rows as the stock lists show them. Articles whose category does not exist are
// left out.
Giacenze leggi_giacenze(const QString &sessione);

// The stock view's rows read straight from the stock kept up to date, one category name at a
// time in the list's order (names descending), so that the first screen waits only for the first
// names: the rows and the value that leggi_giacenze gives of the session's rows after a rebuild
// of every article, the stock summed exactly before it is turned into units.
class LetturaGiacenze
{
public:
    LetturaGiacenze();
    bool finita() const { return !errore_lettura.isEmpty() || prossimo >= nomi.size(); }
    // The rows of the next category name; their value is added to valore().
    QList<RigaGiacenza> prossime();
    const Currency &valore() const { return somma; }
    // "Errore: ..." once a reading failed: the reading ends there, and what was read does not
    // stand for the stock.
    const QString &errore() const { return errore_lettura; }

private:
    QVariantList nomi;
    qsizetype prossimo = 0;
    Currency somma;
    QString errore_lettura;
};

// The stock list rows: of the stock view and of the movements window of one article.
QString riga_giacenza_magazzino(const RigaGiacenza &r);
QString riga_valore_magazzino(const Currency &valore);
QString riga_giacenza_articolo(const RigaGiacenza &r);
QString riga_valore_articolo(const Currency &valore);

// A query with its bound values, for a print.
using QueryStampa = app::QuerySql;
// The analytic stock print: the session's stock of each article per deposit, by category name;
// `id_tipologia` above 0 restricts it to that category.
QueryStampa query_stampa_analitica(const QString &sessione, qint64 id_tipologia = 0);
// The summary print: the session's stock per category and brand.
QueryStampa query_stampa_sintetica(const QString &sessione);

} // namespace warehouse
