#include "warehouse/righe_magazzino.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/righe.h"
#include "app/righe_di_lavoro.h"
#include "db/lavoro.h"
#include "db/transazione.h"
#include "warehouse/giacenze_tenute.h"

#include <QHash>
#include <QSqlError>
#include <algorithm>
#include <mutex>

namespace warehouse {

namespace {

// For each session, the place among the commits of work rows of the rebuild that last wrote its
// `magazzino` rows for every article (the stock view's): they still hold every article while no
// later write replaced them and they stand.
std::mutex complete_mutex;
QHash<QString, qint64> complete;

} // namespace

app::RigheDiLavoro righe_magazzino(const QString &sessione)
{
    return app::RigheDiLavoro(QStringLiteral("magazzino"), QStringLiteral("id_sessione = ?"), {sessione});
}

Esito scrivi_magazzino(Transazione &t, const QString &sessione, std::optional<qint64> id_articolo)
{
    Esito e = t.esegui(QStringLiteral("delete from magazzino where id_sessione = ?"), {sessione});
    if (!e)
        return e;
    QVariantList valori{sessione};
    if (id_articolo)
        valori << *id_articolo;
    return t.esegui(QStringLiteral("insert into magazzino (articolo, giacenza, magazzino, id_sessione)"
                                   " select s.articolo, s.giacenza, s.deposito, ? from (%1) s")
                        .arg(sql_giacenze_movimentate(id_articolo.has_value())),
                    valori);
}

Esito giacenze_pronte()
{
    // A kept stock found out of step with the program's rule is first rebuilt from the lines, in
    // a write of the archive's own.
    return giacenze_in_regola() ? Esito::fatto() : ricostruisci_giacenze();
}

Esito ricostruisci_magazzino(const QString &sessione, std::optional<qint64> id_articolo)
{
    if (const Esito regola = giacenze_pronte(); !regola)
        return regola;
    qint64 ordine = 0;
    const Esito e = righe_magazzino(sessione).ricostruisci(
        [&](Transazione &t) { return scrivi_magazzino(t, sessione, id_articolo); }, {}, app::Precedenti::Nascoste,
        &ordine);
    if (e && !id_articolo) {
        const std::lock_guard<std::mutex> l(complete_mutex);
        complete.insert(sessione, std::max(ordine, complete.value(sessione)));
    }
    return e;
}

bool magazzino_completo(const QString &sessione)
{
    if (sessione.isEmpty())
        return false;
    const app::RigheDiLavoro righe = righe_magazzino(sessione);
    const std::lock_guard<std::mutex> l(complete_mutex);
    return righe.stato().stanno() && complete.value(sessione, -1) == righe.ordine();
}

namespace {

// A row of the stock lists from a query giving the stock, category name, brand, model, purchase
// price and deposit, its value added to `valore`: the positive stock at purchase price, rounded
// to the currency value at each step.
RigaGiacenza riga_giacenza(const dati::Riga &q, Currency &valore)
{
    RigaGiacenza r;
    r.giacenza = q.value(0).toDouble();
    r.categoria = q.value(1);
    r.marca = q.value(2);
    r.modello = q.value(3);
    r.prezzo_listino = q.value(4);
    r.deposito = q.value(5).toLongLong();
    // The value counts the stock itself, not its text cut to the list's width.
    // A sum past what money can hold (absurd stored quantities) keeps the sum reached so far.
    // Each row's value rounds half to even to the ten-thousandth, as the database's money did;
    // the sum is exact.
    if (r.giacenza > 0 && !r.prezzo_listino.isNull())
        if (const auto riga =
                Currency::daDoubleControllato(r.giacenza * r.prezzo_listino.toDouble(), Arrotondamento::MetaPari))
            valore = Currency::somma(valore, *riga).value_or(valore);
    return r;
}

} // namespace

Giacenze leggi_giacenze(const QString &sessione)
{
    Giacenze g;
    dati::Istruzione q = esegui(
        QStringLiteral("select sum(m.giacenza), tp.nome, a.marca, a.modello, a.prezzo_listino, m.magazzino"
                       " from magazzino m cross join articoli a cross join tipologie tp"
                       " where m.id_sessione = ? and a.id_articolo = m.articolo and tp.id_tipologia = a.tipologia"
                       " group by tp.nome, a.marca, a.modello, m.magazzino, a.prezzo_listino"
                       " order by tp.nome desc, a.marca, a.modello, m.magazzino, a.prezzo_listino"),
        {sessione});
    try {
        while (q.next())
            g.righe.append(riga_giacenza(q.riga(), g.valore));
    } catch (const dati::ErroreLettura &e) {
        return Giacenze{{}, {}, e.messaggio()};
    }
    return g;
}

LetturaGiacenze::LetturaGiacenze()
{
    // Names equal but for their case are one name, as in the grouping of the list.
    dati::Istruzione q = esegui(QStringLiteral("select distinct nome from tipologie order by nome desc"));
    try {
        while (q.next())
            nomi << q.value(0);
    } catch (const dati::ErroreLettura &e) {
        errore_lettura = e.messaggio();
    }
}

QList<RigaGiacenza> LetturaGiacenze::prossime()
{
    QList<RigaGiacenza> righe;
    if (finita())
        return righe;
    dati::Istruzione q = esegui(QStringLiteral("select total(g.giacenza) / %1.0, tp.nome, a.marca, a.modello,"
                                               " a.prezzo_listino, g.deposito"
                                               " from tipologie tp cross join articoli a cross join giacenze g"
                                               " where tp.nome is ? and a.tipologia = tp.id_tipologia"
                                               " and a.mov_magazzino = 1 and g.articolo = a.id_articolo and g.righe > 0"
                                               " group by a.marca, a.modello, g.deposito, a.prezzo_listino"
                                               " order by a.marca, a.modello, g.deposito, a.prezzo_listino")
                                    .arg(MILIONESIMI_GIACENZE),
                                {nomi.at(prossimo++)});
    try {
        while (q.next())
            righe.append(riga_giacenza(q.riga(), somma));
    } catch (const dati::ErroreLettura &e) {
        errore_lettura = e.messaggio();
        return {};
    }
    return righe;
}

QString riga_giacenza_magazzino(const RigaGiacenza &r)
{
    return colonna(r.categoria, 30) + QLatin1Char(' ') + colonna(r.marca, 30) + QLatin1Char(' ') +
           colonna(r.modello, 30) + QLatin1Char(' ') + QString::number(r.deposito) + QStringLiteral("   ->  ") +
           colonna(numero_testo(r.giacenza), 10) + QLatin1Char(' ') + testo_numero(r.prezzo_listino);
}

QString riga_valore_magazzino(const Currency &valore)
{
    return QStringLiteral("Valore totale: ") + numero_testo(valore);
}

QString riga_giacenza_articolo(const RigaGiacenza &r)
{
    return colonna(r.categoria, 30) + QLatin1Char(' ') + colonna(r.marca, 20) + QLatin1Char(' ') +
           colonna(r.modello, 20) + QStringLiteral(" Magazzino: ") + QString::number(r.deposito) +
           QStringLiteral("   -> Giacenza ") + colonna(numero_testo(r.giacenza), 10);
}

QString riga_valore_articolo(const Currency &valore)
{
    return QStringLiteral("Valore totale: € ") + numero_testo(valore);
}

namespace {
// The session's rows joined to their article and its category: an article whose category
// does not exist is missing from the prints, as from the list.
const char *const DA_MAGAZZINO = " from articoli inner join tipologie on articoli.tipologia = tipologie.id_tipologia"
                                 " inner join magazzino on articoli.id_articolo = magazzino.articolo"
                                 " where magazzino.id_sessione = ?";
} // namespace

QueryStampa query_stampa_analitica(const QString &sessione, qint64 id_tipologia)
{
    // The outgoing and incoming rows of an article in a deposit are summed here, so the print
    // shows one stock per article and deposit.
    QueryStampa s;
    s.sql =
        QStringLiteral("select tipologie.id_tipologia, tipologie.nome, articoli.id_articolo, articoli.codice_articolo,"
                       " articoli.marca, articoli.modello, articoli.prezzo_listino,"
                       " magazzino.magazzino as deposito, sum(magazzino.giacenza) as giacenza") +
        QLatin1String(DA_MAGAZZINO);
    s.valori << sessione;
    if (id_tipologia > 0) {
        s.sql += QStringLiteral(" and tipologie.id_tipologia = ?");
        s.valori << id_tipologia;
    }
    s.sql += QStringLiteral(" group by articoli.id_articolo, magazzino.magazzino"
                            " order by tipologie.nome, articoli.id_articolo, magazzino.magazzino, articoli.marca");
    return s;
}

QueryStampa query_stampa_sintetica(const QString &sessione)
{
    QueryStampa s;
    s.sql = QStringLiteral("select tipologie.id_tipologia, tipologie.nome, articoli.marca,"
                           " sum(magazzino.giacenza) as giacenza") +
            QLatin1String(DA_MAGAZZINO) +
            QStringLiteral(" group by tipologie.id_tipologia, articoli.marca"
                           " order by tipologie.nome, tipologie.id_tipologia, articoli.marca");
    s.valori << sessione;
    return s;
}

} // namespace warehouse
