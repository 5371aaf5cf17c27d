/*
 * Reads one year's taxable totals per month for one direction from the invoice tables. It formats
 * them as list rows, scales them into bar lengths, and copies them into the work table
 * appo_mensili, keyed by session, for the chart print. totali_mensili feeds the rest: its months
 * go to totale_anno and riga_mese for the lists, to massimo_mensile and larghezza_barra for the
 * bars, and to ricostruisci_appo_mensili, whose rows query_grafico_mensili later reads back. Both
 * the C++ scale and the SQL scale take the largest month of either side, with a floor of 10000
 * stored units, so the window and the print agree.
 */
#include "statistics/mensili.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "app/righe.h"
#include "db/lavoro.h"
#include "db/transazione.h"

#include <QSqlError>

namespace statistics {

QList<Mese> totali_mensili(Lato lato, int anno)
{
    // The year is a range of ISO dates, so the date index serves it.
    Query q;
    // The month is cut from characters 6 and 7 of the ISO date, so "2024-03-15" groups as 3. A
    // month without documents yields no row rather than a zero, so callers get only the months
    // that exist.
    q << QStringLiteral("select cast(substr(f.data, 6, 2) as integer) as m, sum(f.totale_imponibile) as tot "
                        "from tipologie_documenti td cross join ")
      << (lato == Lato::Vendite ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata"))
      << QStringLiteral(" f on f.tipologia_fattura = td.tipo where td.mov_cassa = 1");
    // The year is zero-padded to four digits so the bounds compare as ISO text: 2024 gives
    // 2024-01-01 to 2024-12-31.
    const QString a = QStringLiteral("%1").arg(anno, 4, 10, QLatin1Char('0'));
    q.periodo(QStringLiteral("f.data"), a + QStringLiteral("-01-01"), a + QStringLiteral("-12-31"));
    q << QStringLiteral(" group by m order by m");
    QList<Mese> mesi;
    dati::Istruzione r = esegui(q.sql, q.valori);
    while (r.next())
        mesi.append({r.value(0).toInt(), Currency::daDb(r.value(1).toLongLong())});
    return mesi;
}

Currency totale_anno(const QList<Mese> &mesi)
{
    Currency t;
    for (const Mese &m : mesi)
        t += m.totale;
    return t;
}

QString nome_mese(int mese)
{
    static const char *const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    return mese >= 1 && mese <= 12 ? QLatin1String(nomi[mese - 1]) : QString();
}

QString riga_mese(int anno, const Mese &m)
{
    return colonna(anno, 5) + QLatin1Char(' ') + colonna(nome_mese(m.mese), 15) + QStringLiteral("     ") +
           colonna(numero_testo(m.totale), 20);
}

Currency massimo_mensile(const QList<Mese> &vendite, const QList<Mese> &acquisti)
{
    // Starting from 10000 stored units keeps the divisor positive for an empty year, and matches
    // the max(10000, ...) floor of query_grafico_mensili.
    Currency massimo = Currency::daDb(10000);
    for (const QList<Mese> *lato : {&vendite, &acquisti})
        for (const Mese &m : *lato)
            massimo = std::max(massimo, m.totale);
    return massimo;
}

double larghezza_barra(Currency totale, Currency massimo)
{
    if (totale <= Currency() || massimo <= Currency())
        return 0;
    // Example: a month of 50 against a largest month of 100 gives 10000 × 50 / 100 = 5000.
    return static_cast<float>(10000.0 * static_cast<double>(totale.db()) / static_cast<double>(massimo.db()));
}

dati::Esito ricostruisci_appo_mensili(const QString &sessione, int anno, const QList<Mese> &vendite,
                                      const QList<Mese> &acquisti)
{
    // Purchases first, then sales, as the chart print reads them.
    QList<QVariantList> colonne(6);
    // false comes first, so purchases are queued before sales. Each row fills only its own side's
    // column and gets a typed null in the other, which the print's sum() ignores.
    for (const bool uscita : {false, true}) {
        for (const Mese &m : uscita ? vendite : acquisti) {
            const QVariant importo = m.totale.db();
            colonne[0] << sessione;
            colonne[1] << anno;
            colonne[2] << QString::number(m.mese) + QLatin1Char('-') + nome_mese(m.mese);
            colonne[3] << m.mese;
            colonne[4] << (uscita ? importo : QVariant(QMetaType::fromType<qint64>()));
            colonne[5] << (uscita ? QVariant(QMetaType::fromType<qint64>()) : importo);
        }
    }
    // The collected columns go in as one batch insert, run inside the rebuild of this session's
    // rows.
    return righe_mensili(sessione).ricostruisci(
        [&](Transazione &t) {
            return t.esegui_righe(QStringLiteral("insert into appo_mensili (sessione, anno, mese, mese_numero,"
                                                 " imponibile_uscita, imponibile_entrata) values (?, ?, ?, ?, ?, ?)"),
                                  colonne);
        },
        {}, app::Precedenti::Nascoste);
}

app::RigheDiLavoro righe_mensili(const QString &sessione)
{
    return app::RigheDiLavoro(QStringLiteral("appo_mensili"), QStringLiteral("sessione = ?"), {sessione});
}

app::QuerySql query_grafico_mensili(const QString &sessione)
{
    // sessione is bound twice: first for the scale subquery, which comes first in the text, then
    // for the outer rows. coalesce gives a side with no row in a month a bar of 0 instead of null.
    return {
        QStringLiteral(
            "select a.mese_numero, min(a.mese) as mese, max(a.anno) as anno, sum(a.imponibile_uscita) as vendite,"
            " sum(a.imponibile_entrata) as acquisti,"
            " 10000.0 * coalesce(sum(a.imponibile_uscita), 0) / m.massimo as barra_vendite,"
            " 10000.0 * coalesce(sum(a.imponibile_entrata), 0) / m.massimo as barra_acquisti"
            " from v_appo_mensili a,"
            " (select max(10000, coalesce(max(imponibile_uscita), 0), coalesce(max(imponibile_entrata), 0)) as massimo"
            "  from v_appo_mensili where sessione = ?) m"
            " where a.sessione = ?"
            " group by a.mese_numero order by a.mese_numero"),
        {sessione, sessione}};
}

} // namespace statistics
