// The document as a value: its lines read from the edit buffer, its totals, and its save -- the
// checks of its kind, then its stored lines and its header written from it.
#include "app/italiano.h"
#include "db/database.h"
#include "documents/documento.h"
#include "documents/incoming/entrata.h"
#include "documents/numerazione.h"
#include "documents/totali.h"

#include <QSqlQuery>

namespace documenti {

using dati::Colonna;
using dati::Colonne;
using dati::Esito;
using dati::scrivi;
using dati::valore_singolo;

namespace {

const QString SCISSIONE_PAGAMENTI = QStringLiteral(
    "IVA versata dal committente ai sensi dell'art. 17-ter del D.P.R. 633/72-scissione pagamenti / SPLIT PAYMENT");

// The line columns, in the order both line tables are written and read.
const QString COLONNE_RIGA =
    QStringLiteral("id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura, sconto,"
                   " totale_imponibile_riga, perc_deducibile,"
                   " perc_deducibile_contropartita, contropartita, commessa");

template <typename T> QVariant valore(const std::optional<T> &v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

std::optional<double> reale(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
}

std::optional<qint64> intero(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// A business document's further discount; one that is not a number means none.
double sconto_ulteriore(const Documento &d)
{
    return d.sconto_ulteriore ? d.sconto_ulteriore->valore.value_or(0) : 0;
}

// Split payment: a business document whose chargeability is S.
bool scissione_pagamenti(const Documento &d)
{
    return d.genere == Genere::Impresa && d.esigibilita_iva.valore == Esigibilita::Scissione;
}

// The chargeability's code as the document stores it; `altrimenti` when it is none of the codes.
QString codice_esigibilita(const Documento &d, const QString &altrimenti)
{
    return d.esigibilita_iva.valore ? codice_esigibilita(*d.esigibilita_iva.valore) : altrimenti;
}

// A date of the document as its column holds it (ISO); empty when there is none.
QString data_colonna(const Campo<QDate> &data)
{
    return data_iso(data.valore.value_or(QDate()));
}

QVariant maiuscolo(const QString &s)
{
    return s.toUpper();
}

// The columns an outgoing header (business and professional) writes alike: date, number,
// reference, type, notes, series, deposit, codes, agent, payment, the party's snapshot, due date,
// the agent's commission and the bank account, each as the registers hold them at the save.
Colonne colonne_uscita(const Documento &d, bool nuovo)
{
    Colonne c;
    c << Colonna{QStringLiteral("data"), data_colonna(d.data)}
      << Colonna{QStringLiteral("numero"), d.numero.valore.value_or(0)}
      << Colonna{QStringLiteral("riferimento_bolla"), maiuscolo(d.riferimento_bolla)}
      << Colonna{QStringLiteral("numero_ordine"), maiuscolo(d.numero_ordine)}
      << Colonna{QStringLiteral("tipologia_fattura"), d.tipologia_fattura}
      << Colonna{QStringLiteral("descrizione_tipologia"), maiuscolo(d.descrizione_tipologia)}
      << Colonna{QStringLiteral("note_fattura"), maiuscolo(d.note)}
      << Colonna{QStringLiteral("numerazione_fattura"), d.numerazione}
      << Colonna{QStringLiteral("magazzino_uscita"), d.id_magazzino}
      << Colonna{QStringLiteral("codice_destinatario"), d.codice_destinatario} << Colonna{QStringLiteral("cig"), d.cig}
      << Colonna{QStringLiteral("cup"), d.cup} << Colonna{QStringLiteral("agente"), d.id_agente}
      << Colonna{QStringLiteral("id_condizione_pagamento"), d.id_condizione_pagamento}
      << Colonna{QStringLiteral("id_modalita_pagamento"), d.id_modalita_pagamento};
    if (d.id_cliente != 0) {
        if (const auto cl = dati::leggi_cliente(d.id_cliente)) {
            c << Colonna{QStringLiteral("ragione_sociale_dest"), maiuscolo(cl->ragione_sociale)}
              << Colonna{QStringLiteral("indirizzo_dest"), maiuscolo(cl->indirizzo)}
              << Colonna{QStringLiteral("cap_dest"), maiuscolo(cl->cap)}
              << Colonna{QStringLiteral("citta_dest"), maiuscolo(cl->citta)}
              << Colonna{QStringLiteral("provincia_dest"), maiuscolo(cl->provincia)}
              << Colonna{QStringLiteral("partita_iva_dest"), maiuscolo(cl->pi)}
              << Colonna{QStringLiteral("cf_dest"), maiuscolo(cl->codfis)}
              << Colonna{QStringLiteral("cliente"), d.id_cliente};
        }
    }
    if (nuovo) {
        const QVariant modalita = valore_singolo(
            QStringLiteral("select coalesce(modalita, '') from modalita_pagamenti where id_modalita = ?"),
            {d.id_modalita_pagamento});
        if (modalita.isValid())
            c << Colonna{QStringLiteral("modalita_pagamento"), modalita};
    } else {
        c << Colonna{QStringLiteral("modalita_pagamento"), maiuscolo(d.modalita_pagamento)};
    }
    if (d.scadenza.valore)
        c << Colonna{QStringLiteral("scadenza_fattura"), data_colonna(d.scadenza)};

    QSqlQuery agente =
        dati::esegui(QStringLiteral("select percentuale_provvigione from agenti where id_agente = ?"), {d.id_agente});
    if (agente.next())
        c << Colonna{QStringLiteral("percentuale_provvigione_fattura"),
                     agente.value(0).isNull() ? 0.0 : agente.value(0).toDouble()};

    QSqlQuery conto = dati::esegui(QStringLiteral("select coalesce(coordinate_conto, ''), coalesce(nome_conto, ''),"
                                                  " coalesce(swift, '') from conti_bancari where id_conto = ?"),
                                   {d.id_conto_bancario});
    if (conto.next()) {
        c << Colonna{QStringLiteral("abi_cab_cc"), conto.value(0)}
          << Colonna{QStringLiteral("codice_conto"), conto.value(1)}
          << Colonna{QStringLiteral("swift"), conto.value(2)};
    } else if (!nuovo && d.id_conto_bancario == -1) {
        // The empty entry chosen: the document has no bank account any more. An account that is
        // gone from the register since leaves the stored bank data as they were.
        c << Colonna{QStringLiteral("abi_cab_cc"), QString()} << Colonna{QStringLiteral("codice_conto"), QString()}
          << Colonna{QStringLiteral("swift"), QString()};
    }
    return c;
}

Colonne colonne_trasporto(const Trasporto &t, bool in_maiuscolo)
{
    const auto v = [in_maiuscolo](const QString &s) { return QVariant(in_maiuscolo ? s.toUpper() : s); };
    return {Colonna{QStringLiteral("numero_colli"), v(t.colli)},
            Colonna{QStringLiteral("modalita_trasporto"), v(t.mezzo)},
            Colonna{QStringLiteral("forma_merce"), v(t.aspetto)},
            Colonna{QStringLiteral("porto"), v(t.porto)},
            Colonna{QStringLiteral("causale"), v(t.causale)},
            Colonna{QStringLiteral("luogo_ritiro"), v(t.luogo)},
            Colonna{QStringLiteral("data_ora_inizio_ritiro"), v(t.inizio)},
            Colonna{QStringLiteral("peso_lordo"), v(t.lordo)},
            Colonna{QStringLiteral("peso_netto"), v(t.netto)}};
}

Colonne colonne_impresa(const Documento &d, const Totali &t, bool nuovo)
{
    Colonne c = colonne_uscita(d, nuovo);
    c << Colonna{QStringLiteral("totale_imponibile"), t.imponibile.db()} << Colonna{QStringLiteral("iva"), t.iva.db()};
    if (d.id_cliente != 0) {
        if (const auto cl = dati::leggi_cliente(d.id_cliente))
            c << Colonna{QStringLiteral("nazione_dest"), maiuscolo(cl->nazione)};
    }
    c << colonne_trasporto(d.trasporto, true);
    const bool scissione = scissione_pagamenti(d);
    c << Colonna{QStringLiteral("vettore"), maiuscolo(d.vettore)}
      << Colonna{QStringLiteral("destinazione_indirizzo"), maiuscolo(indirizzo_destinazione(d.destinazione_indirizzo))}
      << Colonna{QStringLiteral("ult_perc_sconto"), sconto_ulteriore(d)}
      << Colonna{QStringLiteral("partita_iva_vettore"), d.partita_iva_vettore}
      << Colonna{QStringLiteral("esigibilita_iva"), codice_esigibilita(d, QString())}
      << Colonna{QStringLiteral("art17"), scissione ? 1 : 0}
      << Colonna{QStringLiteral("dicituraart17"),
                 scissione ? SCISSIONE_PAGAMENTI + (nuovo ? QString() : QStringLiteral(" ")) : QString()}
      << Colonna{QStringLiteral("totale_fattura"), t.da_pagare.db()};
    return c;
}

Colonne colonne_professionista(const Documento &d, const Totali &t, bool nuovo)
{
    Colonne c = colonne_uscita(d, nuovo);
    c << Colonna{QStringLiteral("totale_imponibile"), t.imponibile.db()} << Colonna{QStringLiteral("iva"), t.iva.db()}
      << Colonna{QStringLiteral("totale_fattura"), t.da_pagare.db()}
      << Colonna{QStringLiteral("compenso_netto"), t.compenso.db()}
      << Colonna{QStringLiteral("fp_contributo_cassa"), t.contributo_cassa.db()}
      << Colonna{QStringLiteral("fp_importo_ritenuta"), t.ritenuta.db()}
      << Colonna{QStringLiteral("esigibilita_iva"), codice_esigibilita(d, d.esigibilita_iva.testo)};
    if (nuovo)
        c << Colonna{QStringLiteral("fp_causale_pagamento"), QString()};
    return c;
}

// Texts are stored as typed; every column is written alike at insert and rewrite.
Colonne colonne_entrata(const Documento &d, const Totali &t)
{
    Colonne c;
    c << Colonna{QStringLiteral("cliente"), d.id_cliente} << Colonna{QStringLiteral("data"), data_colonna(d.data)}
      << Colonna{QStringLiteral("numero"), d.numero.valore.value_or(0)}
      << Colonna{QStringLiteral("totale_imponibile"), t.imponibile.db()} << Colonna{QStringLiteral("iva"), t.iva.db()}
      << Colonna{QStringLiteral("totale_fattura"), t.da_pagare.db()}
      << Colonna{QStringLiteral("tipologia_fattura"), d.tipologia_fattura}
      << Colonna{QStringLiteral("descrizione_tipologia"), d.descrizione_tipologia};
    // The save checks have made sure the party and its town are there.
    if (const auto cl = dati::leggi_cliente(d.id_cliente))
        c << Colonna{QStringLiteral("ragione_sociale_dest"), cl->ragione_sociale}
          << Colonna{QStringLiteral("indirizzo_dest"), cl->indirizzo} << Colonna{QStringLiteral("cap_dest"), cl->cap}
          << Colonna{QStringLiteral("citta_dest"), cl->citta}
          << Colonna{QStringLiteral("provincia_dest"), cl->provincia}
          << Colonna{QStringLiteral("partita_iva_dest"), cl->pi} << Colonna{QStringLiteral("cf_dest"), cl->codfis};
    c << Colonna{QStringLiteral("riferimento_bolla"), d.riferimento_bolla}
      << Colonna{QStringLiteral("numero_ordine"), d.numero_ordine}
      << Colonna{QStringLiteral("modalita_pagamento"), d.modalita_pagamento} << colonne_trasporto(d.trasporto, false)
      << Colonna{QStringLiteral("vettore"), d.vettore}
      << Colonna{QStringLiteral("riferimento_acquisto"), d.riferimento_acquisto}
      << Colonna{QStringLiteral("scadenza_fattura"), data_colonna(d.scadenza)}
      << Colonna{QStringLiteral("magazzino_entrata"), d.id_magazzino};
    return c;
}

Colonne colonne_testata(const Documento &d, const Totali &t, bool nuovo)
{
    switch (d.genere) {
    case Genere::Impresa:
        return colonne_impresa(d, t, nuovo);
    case Genere::Professionista:
        return colonne_professionista(d, t, nuovo);
    case Genere::Entrata:
        break;
    }
    return colonne_entrata(d, t);
}

// Inserts (nuovo) or rewrites the header row of the document.
Esito scrivi_testata(const Documento &d, bool nuovo, const Colonne &colonne)
{
    const QString tabella = tabella_testata(archivio_di(d.genere));
    if (nuovo) {
        Colonne tutte{Colonna{QStringLiteral("id_fattura"), d.id_fattura}};
        tutte << colonne;
        return dati::inserisci(tabella, tutte);
    }
    const Esito e = dati::aggiorna(tabella, colonne, QStringLiteral("id_fattura = ?"), {d.id_fattura});
    if (e && e.righe < 1)
        return Esito::fallito(QStringLiteral("ERRORE: Dcoumento non trovato."));
    return e;
}

// The document's lines replace its stored lines; the buffer rows of its key go; the stored count
// must be the document's.
Esito scrivi_righe(const Documento &d)
{
    Esito e = scrivi(QStringLiteral("delete from elementi_fatturati where id_fattura = ?"), {d.id_fattura});
    if (!e)
        return e;
    // One statement prepared once, run for each line in the document's order.
    QSqlQuery q(dati::db());
    if (!q.prepare(QStringLiteral("insert into elementi_fatturati (id_fattura, stato, %1)"
                                  " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(COLONNE_RIGA)))
        return Esito::fallito(dati::messaggio_errore(q.lastError()));
    // The outgoing saves mark each stored line stato 0; the incoming one leaves it empty.
    const QVariant stato = d.genere == Genere::Entrata ? QVariant() : QVariant(0);
    for (const RigaDocumento &r : d.righe) {
        const QVariantList valori{d.id_fattura,
                                  stato,
                                  valore(r.id_articolo),
                                  valore(r.quantita),
                                  valore(r.prezzo_unitario),
                                  valore(r.aliquota_iva),
                                  r.unita_misura,
                                  valore(r.sconto),
                                  r.netto ? QVariant(r.netto->db()) : QVariant(),
                                  valore(r.perc_deducibile),
                                  valore(r.perc_deducibile_contropartita),
                                  valore(r.contropartita),
                                  valore(r.commessa)};
        for (qsizetype i = 0; i < valori.size(); ++i)
            q.bindValue(static_cast<int>(i), valori[i]);
        if (!q.exec())
            return Esito::fallito(dati::messaggio_errore(q.lastError()));
    }
    q.finish();
    e = scrivi(QStringLiteral("delete from elementi where id_fattura = ?"), {d.id_fattura});
    if (!e)
        return e;
    if (conta_elementi_fatturati(d.id_fattura) != d.righe.size())
        return Esito::fallito(d.genere == Genere::Entrata
                                  ? QStringLiteral("Errore: Perdita di dati possibile per questo documento ricomporre"
                                                   " la fattura.")
                                  : QStringLiteral("Errore: Perdita di dati possibile per questa fattura ricomporre la"
                                                   " fattura."));
    return Esito::fatto(-1, static_cast<int>(d.righe.size()));
}

// The sign the type gives the totals: an outgoing type's as stored, an incoming type's with an
// unset sign counting as 1, as each editor has always read it. nullopt without such a type.
std::optional<int> segno(const Documento &d)
{
    if (d.genere == Genere::Entrata)
        return segno_tipologia(d.tipologia_fattura);
    const auto t = leggi_tipologia(d.tipologia_fattura);
    return t ? std::optional<int>(t->segno) : std::nullopt;
}

} // namespace

Archivio archivio_di(Genere genere)
{
    return genere == Genere::Entrata ? Archivio::Entrata : Archivio::Uscita;
}

QString indirizzo_destinazione(const QString &indirizzo)
{
    return indirizzo.isEmpty() ? QStringLiteral("Lo Stesso") : indirizzo;
}

QList<RigaDocumento> righe_documento(const QString &id_fattura)
{
    QList<RigaDocumento> righe;
    QSqlQuery q = dati::esegui(
        QStringLiteral("select %1 from elementi where id_fattura = ? order by id_elemento").arg(COLONNE_RIGA),
        {id_fattura});
    while (q.next()) {
        RigaDocumento r;
        r.id_articolo = intero(q.value(0));
        r.quantita = reale(q.value(1));
        r.prezzo_unitario = reale(q.value(2));
        r.aliquota_iva = reale(q.value(3));
        r.unita_misura = q.value(4).toString();
        r.sconto = reale(q.value(5));
        if (const auto n = intero(q.value(6)))
            r.netto = Currency::daDb(*n);
        r.perc_deducibile = reale(q.value(7));
        r.perc_deducibile_contropartita = reale(q.value(8));
        r.contropartita = intero(q.value(9));
        r.commessa = intero(q.value(10));
        righe << r;
    }
    return righe;
}

void calcola_documento(Documento &d)
{
    d.totali.reset();
    d.errore_totali.clear();
    if (d.cassa) {
        d.errore_totali = controllo_cassa(*d.cassa);
        if (!d.errore_totali.isEmpty())
            return;
    }
    const auto s = segno(d);
    if (!s)
        return;
    ParametriTotali p;
    p.segno = *s;
    if (d.genere == Genere::Impresa)
        p.sconto_ulteriore = sconto_ulteriore(d);
    p.scissione_pagamenti = scissione_pagamenti(d);
    p.cassa = d.cassa;
    QList<RigaImporto> righe;
    righe.reserve(d.righe.size());
    // A missing value counts as 0 (a line without discount at full price).
    for (const RigaDocumento &r : d.righe)
        righe << RigaImporto{r.quantita.value_or(0), r.prezzo_unitario.value_or(0), r.sconto.value_or(0),
                             r.aliquota_iva.value_or(0)};
    QString errore;
    d.totali = calcola_totali(righe, p, &errore);
    if (!d.totali)
        d.errore_totali = errore;
}

Esito scrivi_documento(const Documento &d, bool nuovo)
{
    if (!d.totali)
        return Esito::fallito(d.errore_totali.isEmpty() ? QStringLiteral("Errore: Totale documento errato.")
                                                        : d.errore_totali);
    Esito e = scrivi_righe(d);
    if (e)
        e = scrivi_testata(d, nuovo, colonne_testata(d, *d.totali, nuovo));
    // The editor lets the document go once it is saved.
    if (e)
        e = scrivi(QStringLiteral("delete from documenti_aperti where id_fattura = ?"), {d.id_fattura});
    return e;
}

Esito salva_documento(const Documento &d)
{
    Transazione t;
    if (!t.iniziata())
        return Esito::fallito(t.errore());
    const bool nuovo = !documento_archiviato(archivio_di(d.genere), d.id_fattura);
    const Verifica v = d.genere == Genere::Entrata ? controllo_fattura_entrata(d, nuovo) : controllo_fattura(d);
    Esito esito = v.ok() ? t.concludi(scrivi_documento(d, nuovo)) : Esito::fallito(v.errore);
    esito.nuovo = nuovo;
    esito.verificato = v.ok();
    esito.avvisi = v.avvisi;
    return esito;
}

} // namespace documenti
