/*
 * Drives random stock-moving writes through the document core, and checks the kept stock against a
 * rebuild from the stored lines. A ScrittureCasuali takes a seed and lists the articles and
 * deposits present when it is built, so prepara() must run before construction. Each passo() draws
 * one kind of write, with fixed odds, from the same generator, so one seed on the same data
 * replays the same writes. New and changed documents fill the edit buffer through the line calls,
 * then store header and lines in one Transazione through scrivi_come_salvataggio.
 * differenze_dalla_ricostruzione compares the giacenze table with the sums of v_movimenti_giacenza
 * in both directions.
 */
#include "tests/warehouse/scritture_casuali.h"

#include "db/query.h"
#include "db/transazione.h"
#include "documents/documento.h"

#include <optional>

namespace {

// Types by direction: counting in stock or not, segno 1 or -1 (the shipped 1, 2, 3, 7 count; 4,
// 5, 8, 9 do not; 20 and 21 count with segno -1).
const QList<int> TIPI_USCITA{1, 2, 4, 5, ScrittureCasuali::RESO_CLIENTE};
const QList<int> TIPI_ENTRATA{3, 7, 8, 9, ScrittureCasuali::RESO_FORNITORE};

// bounded(n) yields an index from 0 to n-1, each equally likely.
template <class T> const T &uno_di(QRandomGenerator &caso, const QList<T> &lista)
{
    return lista.at(static_cast<qsizetype>(caso.bounded(static_cast<quint32>(lista.size()))));
}

// Collects the first column of every row as integers, in the order the query returns them.
QList<qint64> id(const QString &sql, const QVariantList &valori = {})
{
    QList<qint64> r;
    dati::Istruzione q = dati::esegui(sql, valori);
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

QString testata(bool uscita)
{
    return uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
}

QString colonna_deposito(bool uscita)
{
    return uscita ? QStringLiteral("magazzino_uscita") : QStringLiteral("magazzino_entrata");
}

documenti::Archivio archivio(bool uscita)
{
    return uscita ? documenti::Archivio::Uscita : documenti::Archivio::Entrata;
}

// Always returns false, so a caller can write `return e || fallito(...)`. The message is set only
// on failure, and only when errore is given.
bool fallito(const QString &cosa, const QString &messaggio, QString *errore)
{
    if (errore)
        *errore = cosa + QStringLiteral(": ") + messaggio;
    return false;
}

// Writes the key's buffer lines and its header as a save does, inside the caller's transaction and
// without the save's checks (these writes need no party); the deposit column is then set as drawn,
// an unnamed deposit included, which no editor writes.
dati::Esito scrivi_come_salvataggio(bool uscita, const QString &chiave, bool nuovo, int tipo, const QVariant &deposito,
                                    qint64 numero, const QDate &data)
{
    documenti::Documento d;
    d.genere = uscita ? documenti::Genere::Impresa : documenti::Genere::Entrata;
    d.id_fattura = chiave;
    d.tipologia_fattura = tipo;
    d.numero = numero;
    d.data = data;
    // The lines are read back from the key's buffer, so every line added or changed before this
    // call is part of the write.
    d.righe = documenti::righe_documento(chiave);
    documenti::calcola_documento(d);
    dati::Esito e = documenti::scrivi_documento(d, nuovo);
    // The deposit update runs only after a successful write. Its result replaces e, so a failure
    // of either step reaches the caller's concludi.
    if (e)
        e = dati::aggiorna(testata(uscita), {dati::Colonna{colonna_deposito(uscita), deposito}},
                           QStringLiteral("id_fattura = ?"), {chiave});
    return e;
}

} // namespace

ScrittureCasuali::ScrittureCasuali(quint32 s)
    : caso(s)
    , seme(s)
{
    // Ordered by id, so the same seed draws the same articles from the same data.
    articoli = id(QStringLiteral("select id_articolo from articoli order by id_articolo"));
    // An article that does not exist: its lines are kept, and no reader shows them.
    articoli << 999999;
    // Also ordered by id. An empty table leaves only the unnamed and 0 choices that deposito() can
    // draw.
    depositi = id(QStringLiteral("select id_magazzino from magazzini order by id_magazzino"));
}

void ScrittureCasuali::prepara()
{
    // Any failed preparation stops the test process at once through qFatal, naming the statement.
    const auto sql = [](const QString &s) {
        if (!dati::scrivi(s))
            qFatal("preparazione non riuscita: %s", qPrintable(s));
    };
    // insert or ignore leaves an existing type 20 or 21 as it is, so prepara also works on a
    // database that already has them.
    sql(QStringLiteral(
        "insert or ignore into tipologie_documenti (tipo, nome, ordine, entrata, uscita, numerazione, segno,"
        " magazzino, proponi_prezzi, mov_cassa) values"
        " (20, 'Reso da cliente', 20, 0, 1, 20, -1, 1, 1, 0),"
        " (21, 'Reso a fornitore', 21, 1, 0, 21, -1, 1, 1, 0)"));
    sql(QStringLiteral("insert into magazzini (nome, priorita) values ('NORD', 1), ('SUD', 2)"));
    sql(QStringLiteral("insert into tipologie (nome) values ('CAT')"));
    // Eight articles, A1 to A8. Those with i a multiple of 4 (A4 and A8) get mov_magazzino 0 and
    // move no stock. Each takes the highest category id in tipologie.
    for (int i = 1; i <= 8; ++i)
        sql(QStringLiteral("insert into articoli (codice_articolo, marca, modello, tipologia, stato, mov_magazzino)"
                           " select 'A%1', 'M', 'MOD%1', max(id_tipologia), 1, %2 from tipologie")
                .arg(i)
                .arg(i % 4 == 0 ? 0 : 1));
}

QVariant ScrittureCasuali::deposito()
{
    // Out of ten draws: 0 gives no deposit (NULL), 1 gives deposit 0, and 2 to 9 give one of the
    // listed deposits.
    const quint32 n = caso.bounded(10u);
    if (n == 0)
        return QVariant(); // no deposit named
    if (n == 1)
        return 0;
    return uno_di(caso, depositi);
}

double ScrittureCasuali::quantita()
{
    // Out of ten draws: 0–4 give a whole number from 1 to 59; 5–7 add 0.001 to 0.999; 8 gives a
    // negative with one decimal, e.g. intera 12 and 3 give -12.3; 9 gives zero. bounded(1, 60)
    // excludes 60.
    const quint32 n = caso.bounded(10u);
    const int intera = caso.bounded(1, 60);
    if (n < 5)
        return intera;
    if (n < 8) // one to three decimals
        return intera + caso.bounded(1, 1000) / 1000.0;
    if (n < 9)
        return -(intera + caso.bounded(0, 10) / 10.0);
    return 0;
}

qint64 ScrittureCasuali::articolo()
{
    return uno_di(caso, articoli);
}

bool ScrittureCasuali::righe_nuove(const QString &chiave, bool uscita, QString *errore)
{
    // bounded(1, 5) gives 1 to 4 lines. The first failing insert ends the loop, and the lines
    // added before it stay in the buffer.
    const int quante = caso.bounded(1, 5);
    for (int i = 0; i < quante; ++i) {
        documenti::RigaElemento r;
        r.id_articolo = articolo();
        r.quantita = quantita();
        r.prezzo_unitario = 2;
        r.aliquota_iva = 22;
        const dati::Esito e = documenti::inserisci_elemento(chiave, r, uscita);
        if (!e)
            return fallito(QStringLiteral("riga"), e.errore, errore);
    }
    return true;
}

QString ScrittureCasuali::documento_a_caso(bool *uscita)
{
    // The total count bounds the random offset. With 3 outgoing and 2 incoming headers, the offset
    // runs from 0 to 4 over the union sorted by key.
    const qint64 quanti = dati::valore_singolo(QStringLiteral("select (select count(*) from fatture_uscita)"
                                                              " + (select count(*) from fatture_entrata)"))
                              .toLongLong();
    // With no header stored, the result is empty and *uscita keeps the caller's value.
    if (quanti == 0)
        return QString();
    dati::Istruzione q =
        dati::esegui(QStringLiteral("select id_fattura, u from (select id_fattura, 1 as u from fatture_uscita"
                                    " union all select id_fattura, 0 from fatture_entrata)"
                                    " order by id_fattura limit 1 offset ?"),
                     {caso.bounded(quanti)});
    if (!q.next())
        return QString();
    *uscita = q.value(1).toInt() == 1;
    return q.value(0).toString();
}

bool ScrittureCasuali::nuovo_documento(QString *errore)
{
    const bool uscita = caso.bounded(2u) == 0;
    // A key of its own: the key-drawing is not what these writes exercise.
    const auto chiave = std::optional<QString>(QStringLiteral("C%1-%2").arg(seme).arg(conteggio_salvati + 1));
    // Lines go into the buffer before any header exists. If one fails, no header is written and
    // the earlier lines stay in the buffer.
    if (!righe_nuove(*chiave, uscita, errore))
        return false;
    const int tipo = uno_di(caso, uscita ? TIPI_USCITA : TIPI_ENTRATA);
    const QVariant dep = deposito();
    // The write runs only if the transaction began. Otherwise concludi gets the begin error as the
    // result.
    Transazione t;
    const dati::Esito e = t.concludi(
        t.iniziata() ? scrivi_come_salvataggio(uscita, *chiave, true, tipo, dep, ++conteggio_salvati, QDate(2015, 3, 5))
                     : dati::Esito::fallito(t.errore()));
    return e || fallito(QStringLiteral("nuovo documento"), e.errore, errore);
}

bool ScrittureCasuali::cambia_documento(bool fallisce, const std::function<void()> &a_meta, QString *errore)
{
    bool uscita = true;
    const QString chiave = documento_a_caso(&uscita);
    // With nothing stored there is nothing to change, so a new document is written instead.
    if (chiave.isEmpty())
        return nuovo_documento(errore);
    dati::Esito e = documenti::apri_nel_buffer(chiave);
    if (!e)
        return fallito(QStringLiteral("apertura"), e.errore, errore);
    // The lines as the line editor changes them: one deleted, one rewritten, some added.
    const QList<qint64> righe =
        id(QStringLiteral("select id_elemento from elementi where id_fattura = ? order by id_elemento"), {chiave});
    // One chance in three of deleting a line, then one in two of rewriting one. Both draw from the
    // ids read above.
    if (!righe.isEmpty() && caso.bounded(3u) == 0)
        e = documenti::elimina_elemento(uno_di(caso, righe));
    // The rewrite runs only if no earlier step failed. Rewritten lines get price 3; added lines
    // get 2.
    if (e && !righe.isEmpty() && caso.bounded(2u) == 0) {
        documenti::RigaElemento r;
        r.id_articolo = articolo();
        r.quantita = quantita();
        r.prezzo_unitario = 3;
        e = documenti::modifica_elemento(uno_di(caso, righe), chiave, r, uscita);
    }
    if (!e)
        return fallito(QStringLiteral("righe"), e.errore, errore);
    if (caso.bounded(2u) == 0 && !righe_nuove(chiave, uscita, errore))
        return false;
    // Type, deposit and number come from the stored header, so a save that draws none of them
    // writes them back unchanged.
    dati::Istruzione stored =
        dati::esegui(QStringLiteral("select tipologia_fattura, %1, numero from %2 where id_fattura = ?")
                         .arg(colonna_deposito(uscita), testata(uscita)),
                     {chiave});
    if (!stored.next())
        return fallito(QStringLiteral("testata"), QStringLiteral("non trovata"), errore);
    int tipo = stored.value(0).toInt();
    QVariant dep = stored.value(1);
    const qint64 numero = stored.value(2).toLongLong();
    // The read is finished before the transaction below begins.
    stored.finish();
    // Each of type and deposit has its own one-in-three chance of a new draw; otherwise the stored
    // value stays.
    if (caso.bounded(3u) == 0)
        tipo = uno_di(caso, uscita ? TIPI_USCITA : TIPI_ENTRATA);
    if (caso.bounded(3u) == 0)
        dep = deposito();
    bool riuscito = false;
    {
        Transazione t;
        // A changed document is always dated 2015-04-01; a new one is dated 2015-03-05.
        e = t.iniziata() ? scrivi_come_salvataggio(uscita, chiave, false, tipo, dep, numero, QDate(2015, 4, 1))
                         : dati::Esito::fallito(t.errore());
        // a_meta runs after lines and header are written, before any concludi. In the a_meta
        // writer it never returns, so the process dies with the transaction still open.
        if (a_meta)
            a_meta();
        // An interrupted save is never confirmed: the transaction rolls back as it goes.
        if (!fallisce) {
            e = t.concludi(e);
            riuscito = static_cast<bool>(e);
        }
    }
    if (fallisce) {
        // Rolled back: the document as it was, its buffer rows left to the editor, which lets them go.
        e = documenti::lascia_chiave(chiave);
        return e || fallito(QStringLiteral("chiave"), e.errore, errore);
    }
    // riuscito is true only when concludi confirmed the save.
    return riuscito || fallito(QStringLiteral("modifica"), e.errore, errore);
}

bool ScrittureCasuali::salvataggio_interrotto(const std::function<void()> &a_meta, QString *errore)
{
    // Always takes the rolled-back path, with the caller's a_meta run inside the transaction.
    return cambia_documento(true, a_meta, errore);
}

bool ScrittureCasuali::cancella_documento(QString *errore)
{
    bool uscita = true;
    const QString chiave = documento_a_caso(&uscita);
    // With nothing stored, a delete step counts as done.
    if (chiave.isEmpty())
        return true;
    const dati::Esito e = documenti::cancella_documento(archivio(uscita), chiave);
    return e || fallito(QStringLiteral("cancellazione"), e.errore, errore);
}

bool ScrittureCasuali::cambia_tipo(QString *errore)
{
    // A nonzero draw picks an outgoing type; zero picks an incoming one.
    const int tipo = uno_di(caso, caso.bounded(2u) ? TIPI_USCITA : TIPI_ENTRATA);
    // n = 0 flips segno, n = 1 flips the stock flag, and n = 2 deletes the row and writes it back
    // unchanged.
    const quint32 n = caso.bounded(3u);
    if (n == 2) {
        // The row deleted, then written again as it was, in two writes.
        dati::Istruzione q =
            dati::esegui(QStringLiteral("select nome, ordine, entrata, uscita, numerazione, segno, magazzino,"
                                        " proponi_prezzi, mov_cassa from tipologie_documenti where tipo = ?"),
                         {tipo});
        if (!q.next())
            return fallito(QStringLiteral("tipo"), QStringLiteral("mancante"), errore);
        // The row is rebuilt as tipo followed by the nine columns, in the order the insert lists
        // them.
        QVariantList riga{tipo};
        for (int i = 0; i < 9; ++i)
            riga << q.value(i);
        q.finish();
        for (const auto &[sql, valori] :
             {std::pair{QStringLiteral("delete from tipologie_documenti where tipo = ?"), QVariantList{tipo}},
              std::pair{QStringLiteral("insert into tipologie_documenti (tipo, nome, ordine, entrata, uscita,"
                                       " numerazione, segno, magazzino, proponi_prezzi, mov_cassa)"
                                       " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        riga}}) {
            // Each statement gets its own Transazione, so between the two commits the type does
            // not exist.
            Transazione t;
            if (const dati::Esito e = t.concludi(dati::scrivi(sql, valori)); !e)
                return fallito(QStringLiteral("tipo"), e.errore, errore);
        }
        return true;
    }
    Transazione t;
    const QString sql = n == 0
                            ? QStringLiteral("update tipologie_documenti set segno = -segno where tipo = ?")
                            : QStringLiteral("update tipologie_documenti set magazzino = 1 - magazzino where tipo = ?");
    const dati::Esito e = t.concludi(dati::scrivi(sql, {tipo}));
    return e || fallito(QStringLiteral("tipo"), e.errore, errore);
}

bool ScrittureCasuali::cambia_articolo(QString *errore)
{
    Transazione t;
    const dati::Esito e = t.concludi(dati::scrivi(
        QStringLiteral("update articoli set mov_magazzino = 1 - coalesce(mov_magazzino, 0) where id_articolo = ?"),
        {articolo()}));
    return e || fallito(QStringLiteral("articolo"), e.errore, errore);
}

bool ScrittureCasuali::scrittura_diretta(QString *errore)
{
    bool uscita = true;
    const QString chiave = documento_a_caso(&uscita);
    if (chiave.isEmpty())
        return true;
    Transazione t;
    // Half the time the header is deleted and its lines stay. Otherwise the lowest-id stored line
    // of the document gets a random quantity added and a random article.
    const bool testata_prima = caso.bounded(2u) == 0;
    const dati::Esito e = t.concludi(
        testata_prima
            ? dati::scrivi(QStringLiteral("delete from %1 where id_fattura = ?").arg(testata(uscita)), {chiave})
            : dati::scrivi(QStringLiteral("update elementi_fatturati set quantita = quantita + ?, id_articolo = ?"
                                          " where id_elemento_fatturato = (select min(id_elemento_fatturato)"
                                          " from elementi_fatturati where id_fattura = ?)"),
                           {quantita(), articolo(), chiave}));
    return e || fallito(QStringLiteral("scrittura diretta"), e.errore, errore);
}

bool ScrittureCasuali::passo(QString *errore)
{
    // Odds out of 100: 33 new, 27 changed and saved, 12 deleted, 10 changed with a rolled-back
    // save, 5 type, 5 article, 8 direct writes.
    const quint32 n = caso.bounded(100u);
    if (n < 33)
        return nuovo_documento(errore);
    if (n < 60)
        return cambia_documento(false, {}, errore);
    if (n < 72)
        return cancella_documento(errore);
    if (n < 82)
        return cambia_documento(true, {}, errore);
    if (n < 87)
        return cambia_tipo(errore);
    if (n < 92)
        return cambia_articolo(errore);
    return scrittura_diretta(errore);
}

QString differenze_dalla_ricostruzione()
{
    // Sums the movement view per article, deposit and direction, in the same columns the kept
    // table holds.
    const QString ricostruzione = QStringLiteral(
        "select articolo, deposito, direzione, count(*) as righe, total(giacenza) as giacenza, total(netto) as netto"
        " from v_movimenti_giacenza group by articolo, deposito, direzione");
    // Kept rows with zero lines are left out; rows with fewer than zero are caught by the count
    // below.
    const QString tenute =
        QStringLiteral("select articolo, deposito, direzione, righe, giacenza, netto from giacenze where righe <> 0");
    QStringList diff;
    for (const auto &[nome, da, meno] : {std::tuple{QStringLiteral("solo tenuta"), tenute, ricostruzione},
                                         std::tuple{QStringLiteral("solo ricostruita"), ricostruzione, tenute}}) {
        // EXCEPT both ways: first the rows only in the kept table, then the rows only in the
        // rebuild. A row whose sums differ by any amount appears in both lists.
        dati::Istruzione q = dati::esegui(da + QStringLiteral(" except ") + meno);
        while (q.next())
            diff << QStringLiteral("%1: articolo %2 deposito %3 direzione %4 righe %5 giacenza %6 netto %7")
                        .arg(nome, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                             q.value(3).toString(), q.value(4).toString(), q.value(5).toString());
    }
    // Counts kept rows that no rebuild can give: fewer than zero lines, or zero lines that still
    // hold stock or a net value.
    const qint64 storte = dati::valore_singolo(QStringLiteral("select count(*) from giacenze where righe < 0"
                                                              " or (righe = 0 and (giacenza <> 0 or netto <> 0))"))
                              .toLongLong();
    if (storte > 0)
        diff << QStringLiteral("%1 righe tenute con conteggi impossibili").arg(storte);
    // The join is empty when nothing differs, so callers test isEmpty().
    return diff.join(QLatin1Char('\n'));
}
