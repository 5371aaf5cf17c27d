/*
 * The checks and writes of the articoli table. The register path runs controllo_articolo, then one
 * statement inside a Transazione through scrivi_articolo, which reports a refused unique
 * constraint with the same "code taken" message the check gives. The quick path of the editors
 * runs controllo_articolo_rapido, whose messages and brand/model order come from the window's
 * RegoleInserimento, then writes through dati::inserisci. A copy is inserted and given its code in
 * one transaction. A delete first clears abandoned buffer lines, then refuses when any line still
 * names the article.
 */
#include "articles/dati_articoli.h"

#include "app/nucleo.h"
#include "db/transazione.h"
#include "documents/documento.h"
#include "documents/totali.h"

#include <QSqlError>

namespace catalogo {

namespace {

// Leaving out `escluso` lets an article being changed keep its own code; -1 leaves none out.
bool codice_esistente(const QString &codice, qint64 escluso)
{
    // The column compares without regard to case.
    return valore_singolo(
               QStringLiteral("select 1 from articoli where codice_articolo = ? and id_articolo <> ? limit 1"),
               {codice, escluso})
        .isValid();
}

// One text shared by the check and the refused write, so the user sees the same message whichever
// of the two catches a taken code.
QString codice_esistente_messaggio()
{
    return QStringLiteral("Errore: Codice Articolo esistente.");
}

// SQLite's code for a refused constraint: here only the unique article code can refuse a row.
constexpr int VINCOLO = 19;

// A refused write of the register: a code already taken, or the file's own trouble (busy with
// another copy, read-only, full).
dati::Esito con_codice_esistente(dati::Esito e, int codice)
{
    // SQLite extended result codes keep the primary code in the low byte: 2067, a unique
    // constraint, gives 2067 & 0xff = 19. Only a failed outcome is rewritten; every other error
    // keeps its own message.
    if (!e && (codice & 0xff) == VINCOLO)
        e.errore = codice_esistente_messaggio();
    return e;
}

// One statement in a writer transaction, a refused code told as such.
dati::Esito scrivi_articolo(const QString &sql, const QVariantList &valori)
{
    Transazione t;
    const dati::Esito e = t.concludi(t.esegui(sql, valori));
    // The error code is read from the transaction after concludi, which has seen the statement's
    // outcome.
    return con_codice_esistente(e, t.codice_errore());
}

// The first of `prezzi` beyond what exact money holds gives its message.
QString controllo_limiti(std::initializer_list<const Letto<double> *> prezzi)
{
    // An empty price counts as 0 here and therefore always passes the range test.
    for (const Letto<double> *prezzo : prezzi)
        if (!documenti::importo_nei_limiti(prezzo->valore.value_or(0)))
            return documenti::messaggio_prezzo_fuori_limiti();
    return QString();
}

QVariantList valori_registro(const Articolo &a, bool maiuscolo)
{
    const auto t = [maiuscolo](const QString &s) { return maiuscolo ? s.toUpper() : s; };
    // The order matches the insert's column list and the update's set list, and the update appends
    // the id as the last value. The prices are dereferenced, so callers run controllo_articolo
    // first, as both writers do.
    return {t(a.marca),   t(a.modello),      t(a.descrizione),  *a.prezzo_acquisto, a.tipologia,
            t(a.codice),  t(a.unita_misura), *a.prezzo_vendita, a.mov_magazzino,    *a.aliquota,
            *a.listino_1, *a.listino_2,      *a.listino_3};
}

} // namespace

QString controllo_articolo(const Articolo &a, qint64 escluso)
{
    // The code is checked first, so a taken code is reported ahead of every other fault.
    if (codice_esistente(a.codice, escluso))
        return codice_esistente_messaggio();
    const auto vuoto_o_numero = [](const Letto<double> &l) { return l.vuoto() || l; };
    if (a.tipologia <= 0)
        return QStringLiteral("Errore: Selezionare una tipologia.");
    if (a.mov_magazzino == -1)
        return QStringLiteral("Errore: Decidere se l'articolo movimenta o no il magazzino");
    if (!a.prezzo_acquisto)
        return a.prezzo_acquisto.errore(
            QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo di acquisto."));
    if (!a.prezzo_vendita)
        return a.prezzo_vendita.errore(
            QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo di vendita."));
    // These three refuse only a list price that was typed but is not a number; an empty box passes
    // on to the check after the text fields.
    if (!vuoto_o_numero(a.listino_1))
        return a.listino_1.errore(
            QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo listino 1."));
    if (!vuoto_o_numero(a.listino_2))
        return a.listino_2.errore(
            QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo listino 2."));
    if (!vuoto_o_numero(a.listino_3))
        return a.listino_3.errore(
            QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo listino 3."));
    if (a.marca.isEmpty())
        return QStringLiteral("Errore: MARCA non compilato.");
    if (a.modello.isEmpty())
        return QStringLiteral("Errore: MODELLO non compilata.");
    if (a.codice.isEmpty())
        return QStringLiteral("Errore: Codice Articolo non compilato.");
    if (a.unita_misura.isEmpty())
        return QStringLiteral("Errore: Unità di misura non compilato.");
    if (!a.aliquota)
        return a.aliquota.errore(QStringLiteral("Errore: Inserire una aliquota IVA per l'articolo."));
    if (!a.listino_1 || !a.listino_2 || !a.listino_3)
        return QStringLiteral("Errore: I prezzi di listino devono contenere valori numerici.");
    // The range test comes last; empty means all the checks passed.
    return controllo_limiti({&a.prezzo_acquisto, &a.prezzo_vendita, &a.listino_1, &a.listino_2, &a.listino_3});
}

dati::Esito inserisci_articolo(const Articolo &a)
{
    // The check and the insert are separate steps, so a code taken between them is caught by the
    // unique constraint and reported by scrivi_articolo with the same message.
    if (const QString errore = controllo_articolo(a); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    return scrivi_articolo(
        QStringLiteral("insert into articoli (marca, modello, descrizione, prezzo_listino, tipologia,"
                       " codice_articolo, unita_misura, prezzo_vendita, mov_magazzino,"
                       " aliquota_articolo, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3,"
                       " stato) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
        valori_registro(a, true));
}

dati::Esito modifica_articolo(qint64 id, const Articolo &a)
{
    // An article that no longer exists is refused here, before any check can report a message
    // about it.
    if (!valore_singolo(QStringLiteral("select 1 from articoli where id_articolo = ?"), {id}).isValid())
        return dati::Esito::fallito(QString());
    // The article's own id is excluded, so keeping its current code is not counted as a clash.
    if (const QString errore = controllo_articolo(a, id); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    // Unlike the insert, the texts are written as typed, without being turned to capitals.
    return scrivi_articolo(QStringLiteral("update articoli set marca = ?, modello = ?, descrizione = ?,"
                                          " prezzo_listino = ?, tipologia = ?, codice_articolo = ?, unita_misura = ?,"
                                          " prezzo_vendita = ?, mov_magazzino = ?, aliquota_articolo = ?,"
                                          " prezzo_listino_1 = ?, prezzo_listino_2 = ?, prezzo_listino_3 = ?"
                                          " where id_articolo = ?"),
                           valori_registro(a, false) << id);
}

dati::Esito duplica_articolo(qint64 id)
{
    // The copy's code is "D_" and its own id, so the row is added first and named after, in one
    // write: no nameless copy is left behind when the second step is refused.
    Transazione t;
    // The code column is left out, so the copy starts with no code. Its stato is copied from the
    // source.
    const dati::Esito copia =
        t.esegui(QStringLiteral("insert into articoli (marca, modello, descrizione, prezzo_listino, tipologia,"
                                " stato, unita_misura, prezzo_vendita, mov_magazzino, aliquota_articolo,"
                                " prezzo_listino_1, prezzo_listino_2, prezzo_listino_3)"
                                " select marca, modello, descrizione, prezzo_listino, tipologia, stato,"
                                " unita_misura, prezzo_vendita, mov_magazzino, aliquota_articolo,"
                                " prezzo_listino_1, prezzo_listino_2, prezzo_listino_3"
                                " from articoli where id_articolo = ?"),
                 {id});
    // A failed insert is returned as it stands, without the code-taken rewording.
    if (!copia)
        return copia;
    // 0 rows means the source id matched nothing; the transaction is still concluded, as a
    // failure.
    if (copia.righe != 1)
        return t.concludi(dati::Esito::fallito(QString()));
    const dati::Esito e =
        t.concludi(t.esegui(QStringLiteral("update articoli set codice_articolo = ? where id_articolo = ?"),
                            {QStringLiteral("D_") + QString::number(copia.id), copia.id}));
    // On success the outcome carries the copy's id and one row. When "D_57" is already another
    // article's code, the constraint refusal is reported as a code taken.
    return e ? dati::Esito::fatto(copia.id, 1) : con_codice_esistente(e, t.codice_errore());
}

bool articolo_movimentato(qint64 id)
{
    // A line counts only while its document id exists in fatture_uscita or fatture_entrata.
    return valore_singolo(QStringLiteral("select 1 from elementi_fatturati where id_articolo = ? and ("
                                         " exists (select 1 from fatture_uscita"
                                         " where fatture_uscita.id_fattura = elementi_fatturati.id_fattura)"
                                         " or exists (select 1 from fatture_entrata"
                                         " where fatture_entrata.id_fattura = elementi_fatturati.id_fattura))"
                                         " limit 1"),
                          {id})
        .isValid();
}

dati::Esito elimina_articolo(qint64 id)
{
    // A line that names the article, stored or still being edited, keeps it. Lines a copy of the
    // program left when it ended abnormally are cleared first: no running copy edits them.
    documenti::pulisci_buffer_abbandonati();
    // One query binds the id twice: once for stored lines (elementi_fatturati) and once for lines
    // being edited (elementi).
    const bool usato = valore_singolo(QStringLiteral("select 1 where exists (select 1 from elementi_fatturati"
                                                     " where id_articolo = ?) or exists (select 1 from elementi"
                                                     " where id_articolo = ?)"),
                                      {id, id})
                           .isValid();
    if (usato)
        return dati::Esito::fallito(QStringLiteral("Impossibile eliminare! Articolo movimentato"));
    Transazione t;
    return t.concludi(t.esegui(QStringLiteral("delete from articoli where id_articolo = ?"), {id}));
}

QString controllo_articolo_rapido(const Articolo &a, const RegoleInserimento &r)
{
    // -1 excludes nothing, so a clash with any existing article refuses the new one.
    if (codice_esistente(a.codice, -1))
        return r.codice_esistente;
    if (a.tipologia <= 0)
        return QStringLiteral("Errore: Selezionare una tipologia.");
    if (a.mov_magazzino == -1)
        return QStringLiteral("Errore: Decidere se l'articolo movimenta o no il magazzino");
    if (!a.prezzo_acquisto)
        return a.prezzo_acquisto.errore(r.prezzo_acquisto);
    if (!a.prezzo_vendita)
        return a.prezzo_vendita.errore(r.prezzo_vendita);
    // Unlike the register, the range test comes before the text fields and covers only the two
    // prices.
    if (const QString errore = controllo_limiti({&a.prezzo_acquisto, &a.prezzo_vendita}); !errore.isEmpty())
        return errore;
    const QString marca = QStringLiteral("Errore: Marca non compilata.");
    const QString modello = QStringLiteral("Errore: Modello non compilato.");
    const bool senza_marca = a.marca.isEmpty();
    const bool senza_modello = a.modello.isEmpty();
    // With modello_prima_di_marca true and both boxes empty, the model message comes first; with
    // it false, the brand message comes first. Either way the second test reports the field still
    // missing.
    if (r.modello_prima_di_marca ? senza_modello : senza_marca)
        return r.modello_prima_di_marca ? modello : marca;
    if (r.modello_prima_di_marca ? senza_marca : senza_modello)
        return r.modello_prima_di_marca ? marca : modello;
    if (a.codice.isEmpty())
        return QStringLiteral("Errore: Codice Articolo non compilato.");
    // The quick path has no unit-of-measure check; the VAT rate is its last test.
    if (!a.aliquota)
        return a.aliquota.errore(r.aliquota);
    return QString();
}

dati::Esito inserisci_articolo_rapido(const Articolo &a, const RegoleInserimento &r)
{
    if (const QString errore = controllo_articolo_rapido(a, r); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    // Named columns leave out the three list prices. Texts are stored as typed, without the
    // capitals the register insert applies.
    return dati::inserisci(QStringLiteral("articoli"), {{QStringLiteral("tipologia"), a.tipologia},
                                                        {QStringLiteral("codice_articolo"), a.codice},
                                                        {QStringLiteral("marca"), a.marca},
                                                        {QStringLiteral("modello"), a.modello},
                                                        {QStringLiteral("descrizione"), a.descrizione},
                                                        {QStringLiteral("prezzo_listino"), *a.prezzo_acquisto},
                                                        {QStringLiteral("prezzo_vendita"), *a.prezzo_vendita},
                                                        {QStringLiteral("unita_misura"), a.unita_misura},
                                                        {QStringLiteral("aliquota_articolo"), *a.aliquota},
                                                        {QStringLiteral("mov_magazzino"), a.mov_magazzino},
                                                        {QStringLiteral("stato"), 1}});
}

} // namespace catalogo
