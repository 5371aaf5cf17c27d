/*
 * Handles document keys, edit-buffer lines, and opening and deleting stored documents over the
 * tables documenti_aperti (who holds a key), elementi (the edit buffer), elementi_fatturati
 * (stored lines) and the two header tables. A key's holder is recorded against
 * app::id_sessione_corrente, and a holder counts only while dati::sessione_attiva says its session
 * runs. Writes of several statements run inside a Transazione: the steps run first (each lambda is
 * called in place), and concludi receives their combined Esito. Reading helpers turn buffer rows
 * into the values and text rows the editors show, and the line checks run the totals engine for
 * their range errors.
 */
#include "documents/documento.h"

#include "app/condivisi.h"
#include "app/italiano.h"
#include "db/sessioni.h"
#include "db/transazione.h"
#include "documents/totali.h"

#include <array>
#include <cmath>
#include <functional>

namespace documenti {

using dati::esegui;
using dati::Esito;
using dati::scrivi;
using dati::testo;
using dati::valore_singolo;

QString tabella_testata(Archivio archivio)
{
    // Any archive other than Uscita maps to the incoming table, so both names are fixed strings
    // and never user text.
    return archivio == Archivio::Uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
}

QString tabella_pagamenti(Archivio archivio)
{
    return archivio == Archivio::Uscita ? QStringLiteral("pagamenti") : QStringLiteral("pagamenti_entrata");
}

// ---- keys ----

namespace {

// The refusal that prendi returns when a running copy holds the key.
const QString APERTO_ALTROVE = QStringLiteral("Errore: il documento è aperto in un'altra copia del programma.");

// A key counts as used if any of five places has it: buffer rows, stored lines, either header
// table, or a holder row. valore_singolo gives an invalid QVariant when no row comes back.
bool chiave_usata(const QString &chiave)
{
    return valore_singolo(QStringLiteral("select 1 where exists (select 1 from elementi where id_fattura = ?)"
                                         " or exists (select 1 from elementi_fatturati where id_fattura = ?)"
                                         " or exists (select 1 from fatture_uscita where id_fattura = ?)"
                                         " or exists (select 1 from fatture_entrata where id_fattura = ?)"
                                         " or exists (select 1 from documenti_aperti where id_fattura = ?)"),
                          {chiave, chiave, chiave, chiave, chiave})
        .isValid();
}

// Takes `chiave` for this session inside the caller's transaction. A key held by a copy that no
// longer runs is taken over; one held by a running copy is refused.
Esito prendi(const QString &chiave)
{
    // Reads the current holder of the key, if there is one.
    const QVariant chi =
        valore_singolo(QStringLiteral("select id_sessione from documenti_aperti where id_fattura = ?"), {chiave});
    // Refuses only when the holder is another session that still runs. A row of this session or of
    // a session that has ended falls through and is overwritten below.
    if (chi.isValid() && testo(chi) != app::id_sessione_corrente && dati::sessione_attiva(testo(chi)))
        return Esito::fallito(APERTO_ALTROVE);
    // insert or replace lets this session's row take the key, including over a stale holder's row.
    return scrivi(QStringLiteral("insert or replace into documenti_aperti (id_fattura, id_sessione) values (?, ?)"),
                  {chiave, app::id_sessione_corrente});
}

} // namespace

namespace {

// Deletes the buffer rows of `id_fattura` and lets the key go, inside the caller's transaction.
Esito lascia(const QString &id_fattura)
{
    // An empty key holds nothing, so this succeeds without touching the database.
    if (id_fattura.isEmpty())
        return Esito::fatto();
    const QVariant chi =
        valore_singolo(QStringLiteral("select id_sessione from documenti_aperti where id_fattura = ?"), {id_fattura});
    // A key another running copy holds is not ours to empty.
    if (chi.isValid() && testo(chi) != app::id_sessione_corrente && dati::sessione_attiva(testo(chi)))
        return Esito::fatto();
    // Buffer rows go before the holder row. On the first failure the Esito is returned, and the
    // caller's transaction decides what is kept.
    const Esito e = scrivi(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura});
    if (!e)
        return e;
    return scrivi(QStringLiteral("delete from documenti_aperti where id_fattura = ?"), {id_fattura});
}

} // namespace

// The draw, the take and the release of `lasciata` share one transaction, so a failure leaves the
// old key held and its buffer intact.
std::optional<QString> nuova_chiave_documento(QString *errore, const QString &lasciata)
{
    // One transaction: the key left goes, and the new one is drawn and taken. Two copies drawing
    // in the same second with the same random part: the key's row in documenti_aperti goes to
    // one of them, the other draws again.
    QString chiave;
    // Without a started transaction nothing is written, and the transaction's error goes to
    // `errore`.
    Transazione t;
    if (!t.iniziata()) {
        if (errore)
            *errore = t.errore();
        return std::nullopt;
    }
    // The lambda runs here, and concludi gets its Esito. `chiave` is set inside it by reference.
    const Esito e = t.concludi([&] {
        // Lets the old key go first. If that fails, no key is drawn.
        Esito passo = lascia(lasciata);
        if (!passo)
            return passo;
        // By the callback's returns, true asks crea_id for another candidate and false ends the
        // draw. A failed step ends it with `passo` holding the failure, and a row actually
        // inserted ends it with the candidate taken.
        chiave = app::crea_id([&](const QString &c) {
            // The key left is not taken again: a new document gets a key of its own.
            if (!passo || c == lasciata || chiave_usata(c))
                return passo.riuscito;
            passo = scrivi(QStringLiteral("insert or ignore into documenti_aperti (id_fattura, id_sessione)"
                                          " values (?, ?)"),
                           {c, app::id_sessione_corrente});
            // insert or ignore writing 0 rows means another copy took the key since chiave_usata
            // looked, so another draw follows. One row written means the key is now ours.
            return passo && passo.righe == 0;
        });
        // The outcome of the last write, or of lascia. The drawn key is returned only when the
        // whole transaction succeeds.
        return passo;
    }());
    // On failure the drawn key is discarded and the caller gets only the error.
    if (!e) {
        if (errore)
            *errore = e.errore;
        return std::nullopt;
    }
    return chiave;
}

// Holding a stored document's key on its own, as one transaction around prendi.
Esito prendi_chiave(const QString &id_fattura)
{
    Transazione t;
    if (!t.iniziata())
        return Esito::fallito(t.errore());
    return t.concludi(prendi(id_fattura));
}

// valore_singolo can throw dati::ErroreLettura. The catch turns that into a failed Esito, so a
// window closing gets an outcome rather than an exception.
Esito lascia_chiave(const QString &id_fattura)
{
    // Run as a window closes: a reading that fails is its outcome, as a write's is.
    try {
        // Nothing held and nothing in the buffer (after a save, say): no write to make.
        if (id_fattura.isEmpty() ||
            !valore_singolo(QStringLiteral("select 1 where exists (select 1 from documenti_aperti where id_fattura = ?)"
                                           " or exists (select 1 from elementi where id_fattura = ?)"),
                            {id_fattura, id_fattura})
                 .isValid())
            return Esito::fatto();
        Transazione t;
        if (!t.iniziata())
            return Esito::fallito(t.errore());
        // Lets the key go: buffer rows first, then the holder row, unless another running copy
        // holds it.
        return t.concludi(lascia(id_fattura));
    } catch (const dati::ErroreLettura &e) {
        return Esito::fallito(e.messaggio());
    }
}

// First collects, outside any transaction, the sessions that hold keys but no longer run. Then it
// deletes in one transaction, and only if there is something to remove.
void pulisci_buffer_abbandonati()
{
    QStringList terminate;
    {
        dati::Istruzione q =
            esegui(QStringLiteral("select distinct id_sessione from documenti_aperti where id_sessione <> ?"),
                   {app::id_sessione_corrente});
        // Only other sessions are listed by the query. Each is then checked for being alive, and
        // the dead ones are collected.
        while (q.next())
            if (!dati::sessione_attiva(testo(q.value(0))))
                terminate << testo(q.value(0));
    }
    // Buffer rows whose key no session holds, whatever session left them.
    const bool orfane =
        valore_singolo(QStringLiteral("select 1 where exists (select 1 from elementi"
                                      " where id_fattura not in (select id_fattura from documenti_aperti))"))
            .isValid();
    // Nothing dead and nothing orphaned means no write is attempted.
    if (terminate.isEmpty() && !orfane)
        return;
    // Housekeeping: when the database is busy it waits for the next time.
    Transazione t;
    // A transaction that cannot start is skipped silently, and the next call retries.
    if (!t.iniziata())
        return;
    // The dead sessions' keys go first. That makes their buffer rows orphans, so the single delete
    // that follows removes them too. In the reverse order, those rows would survive until the next
    // run.
    t.concludi([&] {
        for (const QString &s : terminate) {
            const Esito e = scrivi(QStringLiteral("delete from documenti_aperti where id_sessione = ?"), {s});
            if (!e)
                return e;
        }
        return scrivi(QStringLiteral("delete from elementi where id_fattura not in"
                                     " (select id_fattura from documenti_aperti)"));
    }());
}

// ---- types ----

std::optional<Tipologia> leggi_tipologia(int tipo)
{
    // Reads the type from the view v_tipologie_documenti, one row per tipo.
    dati::Istruzione q = esegui(QStringLiteral("select tipo, nome, numerazione, segno, magazzino,"
                                               " proponi_prezzi, report from v_tipologie_documenti where tipo = ?"),
                                {tipo});
    // No row (tipo 0 included) gives nullopt rather than a default Tipologia.
    if (!q.next())
        return std::nullopt;
    Tipologia t;
    t.tipo = q.value(0).toInt();
    t.nome = testo(q.value(1));
    t.numerazione = q.value(2).toInt();
    t.segno = q.value(3).toInt();
    t.magazzino = q.value(4).toInt();
    // Kept as a QVariant so that a Null from the view survives as Null.
    t.proponi_prezzi = q.value(5);
    t.report = testo(q.value(6));
    return t;
}

// ---- lines ----

QString controllo_importi_riga(const QString &id_fattura, const RigaElemento &riga, qint64 sostituisce)
{
    // Rejects NaN, infinities and quantities whose magnitude is beyond QUANTITA_MASSIMA, before
    // any total is computed from them.
    if (!std::isfinite(riga.quantita) || std::fabs(riga.quantita) > QUANTITA_MASSIMA)
        return QStringLiteral("Errore: la quantità è fuori dai limiti ammessi.");
    if (!importo_nei_limiti(riga.prezzo_unitario))
        return messaggio_prezzo_fuori_limiti();
    // Gathers every other buffer line of the key. The row `sostituisce` is left out, so an edited
    // line is counted once, in its new form.
    QList<RigaImporto> righe;
    dati::Istruzione q = esegui(QStringLiteral("select quantita, prezzo_unitario, sconto, aliquota_iva from elementi"
                                               " where id_fattura = ? and id_elemento <> ?"),
                                {id_fattura, sostituisce});
    while (q.next())
        righe << RigaImporto{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                             q.value(3).toDouble()};
    righe << RigaImporto{riga.quantita, riga.prezzo_unitario, riga.sconto, riga.aliquota_iva};
    QString errore;
    // The totals are computed only for their error text. The figures themselves are discarded, and
    // an empty error means the line fits.
    calcola_totali(righe, ParametriTotali{}, &errore);
    return errore;
}

Verifica rifiuto_numero(const Campo<double> &casella, const char *messaggio)
{
    return Verifica::fallita(casella.errore(QString::fromUtf8(messaggio)));
}

Verifica controllo_prezzo_aliquota_sconto(const CaselleRiga &c, const std::array<const char *, 3> &messaggi)
{
    // The pointer order here matches `messaggi`: index 0 is price, 1 is VAT rate, 2 is discount.
    // The first box without a value decides the message.
    const std::array<const Campo<double> *, 3> caselle{&c.prezzo, &c.aliquota, &c.sconto};
    for (std::size_t i = 0; i < caselle.size(); ++i)
        if (!caselle[i]->valore)
            return rifiuto_numero(*caselle[i], messaggi[i]);
    return Verifica{};
}

Verifica controllo_elementi(const CaselleRiga &c, const QString &id_fattura, qint64 id_articolo)
{
    // Quantity is checked before the key and the article, so a bad quantity is reported even
    // before a document exists.
    if (!c.quantita.valore)
        return rifiuto_numero(c.quantita, "Errore: inserire un valore numerico per la quantità.");
    if (id_fattura.isEmpty())
        return Verifica::fallita(QStringLiteral("Errore: Bisogna prima generare un documento."));
    // -1 is the no-article value that RigaElemento and leggi_elemento also use.
    if (id_articolo < 0)
        return Verifica::fallita(QStringLiteral("Errore: Bisogna prima selezionare un articolo."));
    return controllo_prezzo_aliquota_sconto(c, {"Errore: inserire un valore numerico per il prezzo.",
                                                "Errore: inserire un valore numerico per la aliquota.",
                                                "Errore: inserire un valore numerico per lo sconto."});
}

RigaElemento riga_da_caselle(qint64 id_articolo, const CaselleRiga &c)
{
    RigaElemento r;
    r.id_articolo = id_articolo;
    // Meant for boxes the checks passed. Any box without a value becomes 0 here instead of
    // failing.
    r.quantita = c.quantita.valore.value_or(0);
    r.prezzo_unitario = c.prezzo.valore.value_or(0);
    r.aliquota_iva = c.aliquota.valore.value_or(0);
    r.unita_misura = c.unita_misura;
    r.sconto = c.sconto.valore.value_or(0);
    return r;
}

RigaDocumento riga_documento(const RigaElemento &r, bool con_totale)
{
    RigaDocumento d;
    d.id_articolo = r.id_articolo;
    d.quantita = r.quantita;
    d.prezzo_unitario = r.prezzo_unitario;
    d.aliquota_iva = r.aliquota_iva;
    d.unita_misura = r.unita_misura;
    d.sconto = r.sconto;
    // Without con_totale, netto stays nullopt and the stored totale_imponibile_riga is Null, as on
    // incoming lines.
    if (con_totale)
        d.netto = netto_riga(r.quantita, r.prezzo_unitario, r.sconto);
    return d;
}

namespace {

QVariantList valori_riga(const QString &id_fattura, const RigaElemento &r, bool con_totale)
{
    const auto netto = riga_documento(r, con_totale).netto;
    // The order follows the insert's column list. The net amount is stored as its db() integer, or
    // as Null when there is none.
    return {id_fattura,     r.id_articolo,  r.quantita, r.prezzo_unitario,
            r.aliquota_iva, r.unita_misura, r.sconto,   netto ? QVariant(netto->db()) : QVariant()};
}

} // namespace

Esito inserisci_elemento(const QString &id_fattura, const RigaElemento &riga, bool con_totale)
{
    return scrivi(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita, prezzo_unitario,"
                                 " aliquota_iva, unita_misura, sconto, totale_imponibile_riga)"
                                 " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                  valori_riga(id_fattura, riga, con_totale));
}

Esito modifica_elemento(qint64 id_elemento, const QString &id_fattura, const RigaElemento &riga, bool con_totale)
{
    QVariantList valori = valori_riga(id_fattura, riga, con_totale);
    // id_elemento goes last to fill the where placeholder of the update. A missing row updates
    // nothing and still succeeds.
    valori << id_elemento;
    return scrivi(QStringLiteral("update elementi set id_fattura = ?, id_articolo = ?, quantita = ?,"
                                 " prezzo_unitario = ?, aliquota_iva = ?, unita_misura = ?, sconto = ?,"
                                 " totale_imponibile_riga = ? where id_elemento = ?"),
                  valori);
}

Esito elimina_elemento(qint64 id_elemento)
{
    return scrivi(QStringLiteral("delete from elementi where id_elemento = ?"), {id_elemento});
}

std::optional<ElementoLetto> leggi_elemento(qint64 id_elemento)
{
    dati::Istruzione q =
        esegui(QStringLiteral("select id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura,"
                              " sconto from elementi where id_elemento = ?"),
               {id_elemento});
    if (!q.next())
        return std::nullopt;
    ElementoLetto e;
    // A Null article becomes -1, the same no-article value the line checks test for.
    e.id_articolo = q.value(0).isNull() ? -1 : q.value(0).toLongLong();
    e.quantita = q.value(1);
    e.prezzo_unitario = q.value(2);
    e.aliquota_iva = q.value(3);
    e.unita_misura = q.value(4);
    e.sconto = q.value(5);
    return e;
}

QString codice_articolo_elemento(qint64 id_elemento)
{
    return testo(valore_singolo(QStringLiteral("select codice_articolo from articoli join elementi"
                                               " on elementi.id_articolo = articoli.id_articolo"
                                               " where id_elemento = ?"),
                                {id_elemento}));
}

namespace {

// A number of a line as the list shows it: its plain text, empty for a missing value.
QString numero_riga(const QVariant &v)
{
    // A Null column shows as empty text, not as 0.
    return v.isNull() ? QString() : numero_testo(v.toDouble());
}

} // namespace

QList<ElementoLista> elementi_lista(const QString &id_fattura)
{
    QList<ElementoLista> elementi;
    // The inner join drops buffer lines whose article is gone. Ordering by id_elemento gives
    // insertion order.
    dati::Istruzione q =
        esegui(QStringLiteral("select elementi.id_elemento, articoli.codice_articolo, articoli.marca,"
                              " articoli.modello, articoli.unita_misura, elementi.quantita,"
                              " elementi.aliquota_iva, elementi.prezzo_unitario, elementi.sconto"
                              " from elementi join articoli on elementi.id_articolo = articoli.id_articolo"
                              " where elementi.id_fattura = ? order by elementi.id_elemento"),
               {id_fattura});
    while (q.next()) {
        const auto netto = netto_riga(q.value(5).toDouble(), q.value(7).toDouble(), q.value(8).toDouble());
        ElementoLista e;
        e.id = q.value(0).toLongLong();
        e.codice = testo(q.value(1));
        e.marca = testo(q.value(2));
        e.modello = testo(q.value(3));
        e.unita = testo(q.value(4));
        e.quantita = numero_riga(q.value(5));
        e.aliquota = numero_riga(q.value(6));
        e.prezzo = numero_riga(q.value(7));
        e.sconto = numero_riga(q.value(8));
        e.netto = numero_testo(netto);
        elementi << e;
    }
    return elementi;
}

QList<RigaLista> righe_elementi(const QString &id_fattura)
{
    using app::colonna;
    QList<RigaLista> righe;
    // The caption and separator rows carry id -1, which no buffer line gets from elementi_lista.
    righe << RigaLista{colonna(QStringLiteral("Co.Art."), 15) + colonna(QStringLiteral("Articolo"), 35) +
                           colonna(QStringLiteral("U.M."), 4) + colonna(QStringLiteral("Q.ta"), 6) +
                           colonna(QStringLiteral("Ali."), 6) + colonna(QStringLiteral("P.Unitario"), 13) +
                           colonna(QStringLiteral("Sc."), 5) + QStringLiteral("%") + QStringLiteral("TOTALE") +
                           QStringLiteral(" €"),
                       -1};
    // The separator is a row of 131 dashes.
    righe << RigaLista{QString(131, QLatin1Char('-')), -1};
    // Each line row keeps its buffer id, so a chosen row leads back to its elementi row.
    for (const ElementoLista &e : elementi_lista(id_fattura))
        righe << RigaLista{colonna(e.codice, 15) + colonna(e.marca + QStringLiteral(" - ") + e.modello, 35) +
                               colonna(e.unita, 4) + colonna(e.quantita, 6) + colonna(e.aliquota, 6) +
                               QStringLiteral(" €") + colonna(e.prezzo, 13) + colonna(e.sconto, 5) + e.netto +
                               QStringLiteral(" €"),
                           e.id};
    return righe;
}

int conta_elementi(const QString &id_fattura)
{
    // count(*) always returns a row, so a key with no lines gives 0.
    return valore_singolo(QStringLiteral("select count(*) from elementi where id_fattura = ?"), {id_fattura}).toInt();
}

int conta_elementi_fatturati(const QString &id_fattura)
{
    return valore_singolo(QStringLiteral("select count(*) from elementi_fatturati where id_fattura = ?"), {id_fattura})
        .toInt();
}

// ---- opening a stored document ----

Esito trasferisci_elementi_fatturati(const QString &fattura)
{
    // Copies every column, including those no window writes. Ordering by id_elemento_fatturato
    // lets the new buffer ids keep the stored order. Calling it twice on the same key duplicates
    // the lines.
    return scrivi(QStringLiteral("insert into elementi (id_articolo, quantita, prezzo_unitario, aliquota_iva,"
                                 " id_fattura, unita_misura, sconto, perc_deducibile,"
                                 " perc_deducibile_contropartita, contropartita, commessa,"
                                 " totale_imponibile_riga)"
                                 " select id_articolo, quantita, prezzo_unitario, aliquota_iva, id_fattura,"
                                 " unita_misura, sconto, perc_deducibile, perc_deducibile_contropartita,"
                                 " contropartita, commessa, totale_imponibile_riga"
                                 " from elementi_fatturati where id_fattura = ?"
                                 " order by id_elemento_fatturato"),
                  {fattura});
}

// The steps run in order: take the key, empty its buffer, copy the stored lines in. A refused key
// stops before anything is deleted.
Esito apri_nel_buffer(const QString &id_fattura)
{
    Transazione t;
    if (!t.iniziata())
        return Esito::fallito(t.errore());
    return t.concludi([&] {
        Esito e = prendi(id_fattura);
        if (!e)
            return e;
        // Old buffer rows of the key go first, so the copy does not add to lines left there.
        e = scrivi(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura});
        if (!e)
            return e;
        return trasferisci_elementi_fatturati(id_fattura);
    }());
}

bool documento_archiviato(Archivio archivio, const QString &id_fattura)
{
    // %1 is only ever one of the two fixed header table names.
    return valore_singolo(QStringLiteral("select 1 from %1 where id_fattura = ?").arg(tabella_testata(archivio)),
                          {id_fattura})
        .isValid();
}

std::optional<TestataDocumento> leggi_testata(Archivio archivio, const QString &id_fattura)
{
    dati::Istruzione q = esegui(QStringLiteral("select id_numero, descrizione_tipologia, ragione_sociale_dest from %1"
                                               " where id_fattura = ?")
                                    .arg(tabella_testata(archivio)),
                                {id_fattura});
    if (!q.next())
        return std::nullopt;
    return TestataDocumento{q.value(0).toLongLong(), testo(q.value(1)), testo(q.value(2))};
}

QString domanda_cancellazione(const TestataDocumento &t)
{
    // The type name is upper-cased, and the record number is id_numero, not the document's printed
    // number.
    return QStringLiteral("Confermi la cancellazione del documento? \n") + QStringLiteral("Tipo documento: ") +
           t.descrizione_tipologia.toUpper() + QStringLiteral("\nNumero documento: ") + QString::number(t.id_numero) +
           QStringLiteral("\nCliente: ") + t.ragione_sociale_dest;
}

QString messaggio_con_pagamenti()
{
    return QStringLiteral("Errore: Il documento non può essere cancellato perchè vi è registrato uno o più pagamenti "
                          "per quest'ultimo.");
}

bool ha_pagamenti(Archivio archivio, qint64 id_numero)
{
    // limit 1 is enough, since only the existence of a payment matters.
    return valore_singolo(QStringLiteral("select 1 from %1 where id_numero_fattura_pagata = ? limit 1")
                              .arg(tabella_pagamenti(archivio)),
                          {id_numero})
        .isValid();
}

// The order is stored lines, header, buffer rows, holder row, and any failure returns at once.
Esito cancella_documento(Archivio archivio, const QString &id_fattura)
{
    Transazione t;
    if (!t.iniziata())
        return Esito::fallito(t.errore());
    return t.concludi([&] {
        Esito e = scrivi(QStringLiteral("delete from elementi_fatturati where id_fattura = ?"), {id_fattura});
        if (!e)
            return e;
        const Esito testata =
            scrivi(QStringLiteral("delete from %1 where id_fattura = ?").arg(tabella_testata(archivio)), {id_fattura});
        if (!testata)
            return testata;
        e = scrivi(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura});
        if (e)
            e = scrivi(QStringLiteral("delete from documenti_aperti where id_fattura = ?"), {id_fattura});
        // On success the header delete's Esito is returned, so its row count tells whether a
        // header existed.
        return e ? testata : e;
    }());
}

// For example, a document dated the 1st of a 31-day month with no due date gets the 31st, through
// addDays(30). An existing due date is never replaced.
std::optional<QDate> proposta_scadenza(const std::optional<QDate> &data, const std::optional<QDate> &scadenza)
{
    if (!data || scadenza)
        return std::nullopt;
    return data->addDays(30);
}

} // namespace documenti
