#include "warehouse/righe_movimenti.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/query_sql.h"
#include "app/righe_di_lavoro.h"
#include "db/transazione.h"

#include <QDate>
#include <QSqlError>

namespace warehouse {

namespace {

// A number as the work table keeps it: the plain Italian form with no fixed decimals
// ("12,5", "3", "-2"), as numero_testo writes it; a Null stays Null (an empty field). SQLite
// writes a real with 15 significant digits, as numero_testo does; only reals far outside a
// quantity's or price's range (1e-5, 1e20) keep SQLite's exponent form.
QString sql_numero(const QString &x)
{
    return QStringLiteral("(case typeof(%1) when 'real' then (case when %1 = cast(%1 as integer)"
                          " then cast(cast(%1 as integer) as text) else replace(cast(%1 as text), '.', ',') end)"
                          " else %1 end)")
        .arg(x);
}

// A text cut to `larghezza` characters, without trailing blanks; Null gives an empty text. The
// list pads it back to its column (riga_movimento), the print shows it as it is.
QString sql_colonna(const QString &x, int larghezza)
{
    return QStringLiteral("rtrim(substr(coalesce(%2, ''), 1, %1))").arg(larghezza).arg(x);
}

struct Direzione
{
    int verso; // 1 goods in, -1 goods out
    const char *testata;
    const char *deposito;
    const char *riferimento;
};
constexpr Direzione ENTRATA{1, "fatture_entrata", "magazzino_entrata", "f.riferimento_acquisto"};
constexpr Direzione USCITA{-1, "fatture_uscita", "magazzino_uscita", "null"};

// The lines of one direction as plain columns: id_articolo, etichetta, numero, rag_soc, data,
// rif, pu, quantita, verso, mag, riga. The join order is fixed: one article's lines come from
// the index on id_articolo; for every article the headers of the counting types come first,
// by type and date, and their lines from the covering index of the stored lines.
QString sql_meta(const Direzione &d, const RichiestaMovimenti &r, QVariantList &valori)
{
    const QString testata = QLatin1String(d.testata);
    const QString deposito = QLatin1String(d.deposito);
    QString sql;
    if (r.id_articolo) {
        sql = QStringLiteral("select e.id_articolo, t.nome as etichetta, f.numero, f.ragione_sociale_dest as rag_soc,"
                             " f.data, %1 as rif, e.prezzo_unitario as pu, t.segno * e.quantita as quantita,"
                             " %2 as verso, f.%3 as mag, e.rowid as riga"
                             " from elementi_fatturati e cross join %4 f cross join v_tipologie_documenti t"
                             " where e.id_articolo = ? and f.id_fattura = e.id_fattura"
                             " and t.tipo = f.tipologia_fattura and t.magazzino = 1")
                  .arg(QLatin1String(d.riferimento), QString::number(d.verso), deposito, testata);
        valori << *r.id_articolo;
    } else {
        sql = QStringLiteral(
                  "select e.id_articolo, coalesce(a.marca, '') || ' - ' || coalesce(a.modello, '') as etichetta,"
                  " f.numero, f.ragione_sociale_dest as rag_soc, f.data, %1 as rif,"
                  " e.prezzo_unitario as pu, e.quantita as quantita, %2 as verso, f.%3 as mag,"
                  " e.rowid as riga"
                  " from tipologie_documenti t cross join %4 f cross join elementi_fatturati e"
                  " cross join articoli a"
                  " where t.magazzino = 1 and f.tipologia_fattura = t.tipo and e.id_fattura = f.id_fattura"
                  " and a.id_articolo = e.id_articolo and a.mov_magazzino = 1")
                  .arg(QLatin1String(d.riferimento), QString::number(d.verso), deposito, testata);
        if (r.id_magazzino != TUTTI) {
            sql += QStringLiteral(" and f.%1 = ?").arg(deposito);
            valori << r.id_magazzino;
        }
        if (r.id_tipologia != TUTTI) {
            sql += QStringLiteral(" and a.tipologia = ?");
            valori << r.id_tipologia;
        }
    }
    app::aggiungi_periodo(sql, valori, QStringLiteral("f.data"), r.dal, r.al);
    return sql;
}

// Both directions, in date order; on one day the incoming lines come first, each direction in
// the order its lines were stored.
QString sql_movimenti(const QString &colonne, const RichiestaMovimenti &r, QVariantList &valori)
{
    const QString entrata = sql_meta(ENTRATA, r, valori);
    const QString uscita = sql_meta(USCITA, r, valori);
    return QStringLiteral("select %1 from (%2 union all %3) m order by m.data, m.verso desc, m.riga")
        .arg(colonne, entrata, uscita);
}

} // namespace

QString data_periodo(const QString &testo)
{
    const std::optional<QDate> d = leggi_data(testo);
    return d ? data_iso(*d) : QString();
}

namespace {

// The movements asked for, in date order (so the rows read back in insertion order interleave
// incoming and outgoing movements by date), as the window's rows.
Esito inserisci_movimenti(Transazione &t, const QString &sessione, const QString &finestra,
                          const RichiestaMovimenti &richiesta)
{
    const QString quantita = sql_colonna(sql_numero(QStringLiteral("m.quantita")), 10);
    const QString colonne =
        QStringLiteral("m.id_articolo, %1, %2, %3, m.data, %4, %5,"
                       " case when m.verso = 1 then %6 else '' end, case when m.verso = -1 then %6 else '' end,"
                       " %7, ?, ?, m.verso, m.quantita, m.pu")
            .arg(sql_colonna(QStringLiteral("m.etichetta"), 30),
                 sql_colonna(sql_numero(QStringLiteral("m.numero")), 10), sql_colonna(QStringLiteral("m.rag_soc"), 30),
                 sql_colonna(QStringLiteral("m.rif"), 15), sql_colonna(sql_numero(QStringLiteral("m.pu")), 10),
                 quantita, sql_colonna(sql_numero(QStringLiteral("m.mag")), 4));
    QVariantList valori{sessione, finestra};
    const QString sql = QStringLiteral("insert into %1 (id_articolo, nome, numero, rag_soc, data, rif,"
                                       " pu, dare, avere, mag, id_sessione, finestra, verso, quantita, prezzo) ")
                            .arg(tabella_movimenti(finestra)) +
                        sql_movimenti(colonne, richiesta, valori);
    return t.esegui(sql, valori);
}

} // namespace

app::RigheDiLavoro righe_movimenti(const QString &sessione, const QString &finestra)
{
    return app::RigheDiLavoro(tabella_movimenti(finestra), QStringLiteral("id_sessione = ? and finestra = ?"),
                              {sessione, finestra});
}

QString tabella_movimenti(const QString &finestra)
{
    return finestra == QLatin1String(FINESTRA_TOTALI) ? QStringLiteral("mastro_articoli_periodo")
                                                      : QStringLiteral("mastro_articoli");
}

Esito ricostruisci_mastro_articoli(const QString &sessione, const QString &finestra,
                                   const RichiestaMovimenti &richiesta)
{
    return righe_movimenti(sessione, finestra)
        .ricostruisci([&](Transazione &t) { return inserisci_movimenti(t, sessione, finestra, richiesta); }, {},
                      app::Precedenti::Nascoste);
}

bool pulisci_movimenti(const QString &sessione, const QString &finestra)
{
    return righe_movimenti(sessione, finestra).pulisci_dopo_la_lettura();
}

QString movimenti_da_rileggere(const QString &sessione, const QString &finestra)
{
    return righe_movimenti(sessione, finestra).da_rileggere();
}

app::QuerySql limiti_movimenti(const QString &sessione, const QString &finestra)
{
    return righe_movimenti(sessione, finestra).limiti();
}

Esito ricostruisci_articolo(const QString &sessione, qint64 id_articolo, const QString &dal, const QString &al)
{
    RichiestaMovimenti r;
    r.id_articolo = id_articolo;
    r.dal = dal;
    r.al = al;
    if (const Esito regola = giacenze_pronte(); !regola)
        return regola;
    const QString finestra = QLatin1String(FINESTRA_ARTICOLO);
    return righe_movimenti(sessione, finestra)
        .ricostruisci(
            [&](Transazione &t) {
                const Esito movimenti = inserisci_movimenti(t, sessione, finestra, r);
                return movimenti ? scrivi_magazzino(t, sessione, id_articolo) : movimenti;
            },
            {righe_magazzino(sessione)});
}

TotaliArticolo totali_articolo(const QString &sessione)
{
    // The rows of the last rebuild are a range of row ids in date order, holding nothing else.
    const QString finestra = QLatin1String(FINESTRA_ARTICOLO);
    const QString tabella = tabella_movimenti(finestra);
    const app::QuerySql limiti = limiti_movimenti(sessione, finestra);
    TotaliArticolo tot;
    dati::Istruzione q = esegui(
        QStringLiteral("select total(verso * quantita) from %1 where 1").arg(tabella) + limiti.sql, limiti.valori);
    if (q.next())
        tot.netto = q.value(0).toDouble();
    const QString ultimo = QStringLiteral("select prezzo from %1 where verso = ?").arg(tabella) + limiti.sql +
                           QStringLiteral(" order by rowid desc limit 1");
    for (const int verso : {1, -1}) {
        q = esegui(ultimo, QVariantList{verso} + limiti.valori);
        if (q.next())
            (verso == 1 ? tot.ultimo_prezzo_acquisto : tot.ultimo_prezzo_vendita) = q.value(0);
    }
    return tot;
}

QStringList intestazione_movimenti(const QString &titolo_nome)
{
    return {colonna(QStringLiteral("Mag"), 4) + colonna(titolo_nome, 30) + QLatin1Char(' ') +
                colonna(QStringLiteral("Numero Documento"), 10) + QLatin1Char(' ') +
                colonna(QStringLiteral("Ragione Sociale "), 30) + QLatin1Char(' ') +
                colonna(QStringLiteral("Data Documento"), 10) + QLatin1Char(' ') +
                colonna(QStringLiteral("Riferimento"), 15) + QLatin1Char(' ') + colonna(QStringLiteral("Entrata"), 10) +
                colonna(QStringLiteral("Uscita"), 10) + colonna(QStringLiteral(" Prezzo Unitario"), 10),
            QString(148, QLatin1Char('-'))};
}

QString riga_movimento(const dati::Riga &r)
{
    return colonna(r.value(QStringLiteral("mag")), 4) + colonna(r.value(QStringLiteral("nome")), 30) +
           QLatin1Char(' ') + colonna(r.value(QStringLiteral("numero")), 10) + QLatin1Char(' ') +
           colonna(r.value(QStringLiteral("rag_soc")), 30) + QLatin1Char(' ') +
           colonna(data_testo(r.value(QStringLiteral("data"))), 10) + QLatin1Char(' ') +
           colonna(r.value(QStringLiteral("rif")), 15) + QLatin1Char(' ') +
           colonna(r.value(QStringLiteral("dare")), 10) + colonna(r.value(QStringLiteral("avere")), 10) +
           QStringLiteral(" € ") + colonna(r.value(QStringLiteral("pu")), 10);
}

QueryStampa query_stampa_movimenti(const QString &sessione, const QString &finestra)
{
    // The texts as stored, without trailing blanks: the numbers stand right-aligned.
    app::QuerySql q{QStringLiteral("select mag, nome, numero, rag_soc, data, rif, dare, avere, pu from %1"
                                   " where +id_sessione = ? and +finestra = ?")
                        .arg(tabella_movimenti(finestra)),
                    {sessione, finestra}};
    // The window's rows by their ids (a rebuild writes them in date order), never the earlier
    // rebuilds' still being cleared.
    q << limiti_movimenti(sessione, finestra) << QStringLiteral(" order by rowid");
    return q;
}

} // namespace warehouse
