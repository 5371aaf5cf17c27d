// The document as a value: its lines read from the edit buffer, its totals, and its save -- the
// checks of its kind, then its stored lines and its header written from it.
#include "app/italiano.h"
#include "db/transazione.h"
#include "documents/documento.h"
#include "documents/incoming/entrata.h"
#include "documents/numerazione.h"
#include "documents/totali.h"
#include "payments/registrazione_pagamenti.h"

#include <cmath>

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

// A business document's further discount as the totals take it, and so stored; one that is not a
// number means none.
double sconto_ulteriore(const Documento &d)
{
    return sconto_ulteriore_effettivo(d.sconto_ulteriore ? d.sconto_ulteriore->valore.value_or(0) : 0);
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

    dati::Istruzione agente =
        dati::esegui(QStringLiteral("select percentuale_provvigione from agenti where id_agente = ?"), {d.id_agente});
    if (agente.next())
        c << Colonna{QStringLiteral("percentuale_provvigione_fattura"),
                     agente.value(0).isNull() ? 0.0 : agente.value(0).toDouble()};

    dati::Istruzione conto =
        dati::esegui(QStringLiteral("select coalesce(coordinate_conto, ''), coalesce(nome_conto, ''),"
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
    // The rates and kinds the figures were computed with, so that the document states them
    // whatever the company's are later.
    if (d.cassa)
        c << Colonna{QStringLiteral("fp_tipo_cassa"), d.cassa->tipo_cassa}
          << Colonna{QStringLiteral("fp_al_cassa"), d.cassa->percentuale_cassa}
          << Colonna{QStringLiteral("fp_aliquota_iva_cassa"), d.cassa->aliquota_iva_cassa}
          << Colonna{QStringLiteral("fp_tipo_ritenuta"), d.cassa->tipo_ritenuta}
          << Colonna{QStringLiteral("fp_aliquota_ritenuta"), d.cassa->aliquota_ritenuta};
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
    dati::Istruzione q = dati::prepara(QStringLiteral("insert into elementi_fatturati (id_fattura, stato, %1)"
                                                      " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                           .arg(COLONNE_RIGA));
    if (!q.riuscita())
        return Esito::fallito(q.errore(dati::file_in_scrittura()));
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
        if (!q.esegui(valori))
            return Esito::fallito(q.errore(dati::file_in_scrittura()));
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

// The sign the type gives the totals, whatever the kind (an unset sign counts as 1); nullopt
// without such a type.
std::optional<int> segno(const Documento &d)
{
    const auto t = leggi_tipologia(d.tipologia_fattura);
    return t ? std::optional<int>(t->segno) : std::nullopt;
}

// calcola_documento with the type's sign already read (nullopt: no such type).
void calcola(Documento &d, const std::optional<int> &segno_tipologia)
{
    d.totali.reset();
    d.errore_totali.clear();
    if (d.cassa) {
        d.errore_totali = controllo_cassa(*d.cassa);
        if (!d.errore_totali.isEmpty())
            return;
    }
    if (!segno_tipologia)
        return;
    ParametriTotali p;
    p.segno = *segno_tipologia;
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

// The columns of a stored document's reading, in order: its header and type's, then, per stored
// line, the line's id (Null: no line) and COLONNE_RIGA.
constexpr int COLONNE_TESTATA = 27;
constexpr int COLONNA_RIGA = COLONNE_TESTATA;
constexpr int COLONNE_LETTE = COLONNA_RIGA + 12;

// A line from the values `valore(0)`, `valore(1)`, ... of COLONNE_RIGA.
template <typename Valore> RigaDocumento riga_letta(const Valore &v)
{
    RigaDocumento r;
    r.id_articolo = intero(v(0));
    r.quantita = reale(v(1));
    r.prezzo_unitario = reale(v(2));
    r.aliquota_iva = reale(v(3));
    r.unita_misura = v(4).toString();
    r.sconto = reale(v(5));
    if (const auto n = intero(v(6)))
        r.netto = Currency::daDb(*n);
    r.perc_deducibile = reale(v(7));
    r.perc_deducibile_contropartita = reale(v(8));
    r.contropartita = intero(v(9));
    r.commessa = intero(v(10));
    return r;
}

// The edit buffer's lines of `id_fattura`, in the order they were written.
QList<RigaDocumento> leggi_righe_buffer(const QString &id_fattura)
{
    QList<RigaDocumento> righe;
    dati::Istruzione q = dati::esegui(
        QStringLiteral("select %1 from elementi where id_fattura = ? order by id_elemento").arg(COLONNE_RIGA),
        {id_fattura});
    while (q.next())
        righe << riga_letta([&q](int i) { return q.value(i); });
    return righe;
}

// A date column as the document holds it: the stored text, and its date (ISO, or day/month/year
// as an earlier version may have left it).
Campo<QDate> data_memorizzata(const QVariant &v)
{
    const QString testo = v.toString();
    const QDate iso = QDate::fromString(testo.trimmed(), Qt::ISODate);
    return Campo<QDate>(iso.isValid() ? std::optional<QDate>(iso) : leggi_data(testo), testo);
}

// The last check of a save of a stored document, after those of its kind: the payments recorded
// on it must not stand beyond the total it is saved with (for a credit note, the refunds beyond
// the note), as a payment beyond the total is refused. Read inside the save's transaction, so a
// payment another copy has stored meanwhile counts.
Verifica controllo_pagamenti(const Documento &d)
{
    const Archivio archivio = archivio_di(d.genere);
    const QVariant id_numero = valore_singolo(
        QStringLiteral("select id_numero from %1 where id_fattura = ?").arg(tabella_testata(archivio)), {d.id_fattura});
    if (!id_numero.isValid() || !d.totali)
        return Verifica{};
    const auto pagato = payments::somma_pagata(
        archivio == Archivio::Uscita ? payments::Verso::uscita : payments::Verso::entrata, id_numero.toLongLong());
    if (!payments::pagamenti_oltre_il_totale(d.totali->da_pagare, pagato))
        return Verifica{};
    // In split payment what is due is less than the "Totale generale" the editor shows: the
    // message says which figure it names, and shows the other beside it.
    const QString dovuto = formato_importo_migliaia(d.totali->da_pagare);
    const QString oltre =
        scissione_pagamenti(d)
            ? QStringLiteral("il nuovo importo da pagare del documento (%1: il totale generale di %2 meno l'IVA, "
                             "versata dal cliente all'Erario con la scissione dei pagamenti)")
                  .arg(dovuto, formato_importo_migliaia(d.totali->totale))
            : QStringLiteral("il nuovo totale del documento (%1)").arg(dovuto);
    return Verifica::fallita(
        QStringLiteral("Errore: Il documento non può essere salvato perchè i pagamenti registrati per quest'ultimo "
                       "(%1) superano %2.")
            .arg(formato_importo_migliaia(*pagato), oltre));
}

// The figures a stored document holds in its header, in its sign.
struct CifreSalvate
{
    Currency compenso, contributo, ritenuta, imponibile, iva, da_pagare;
};

// The rates a professional's document was computed with, when it was saved before they were kept
// with it: the company's `azienda` when they give the stored figures to the cent; otherwise, rate
// by rate, the company's or the percent its stored amount is of the fee (whole, then to one and
// two decimals) that gives that amount, the contribution's VAT last, found from the stored VAT
// less the lines'. The kinds are those of `azienda`. True with d.cassa and d.totali set when the
// rates found give every stored figure; false (d as it may be) otherwise.
bool ricava_aliquote(Documento &d, int segno, const Cassa &azienda, const CifreSalvate &s)
{
    const auto prova = [&](const Cassa &c) {
        d.cassa = c;
        calcola(d, segno);
        return d.totali.has_value();
    };
    const auto riproduce = [&] {
        const Totali &t = *d.totali;
        return t.compenso == s.compenso && t.contributo_cassa == s.contributo && t.ritenuta == s.ritenuta &&
               t.imponibile == s.imponibile && t.iva == s.iva && t.da_pagare == s.da_pagare;
    };
    // The company's rate first, then those the ratio of two stored amounts gives.
    const auto candidate = [](double dell_azienda, Currency parte, Currency base) {
        QList<double> r{dell_azienda};
        if (const std::optional<double> x = rapporto(parte, base); x && std::isfinite(*x))
            for (const double scala : {1.0, 10.0, 100.0})
                r << std::round(*x * 100 * scala) / scala;
        return r;
    };
    Cassa c = azienda;
    if (prova(c) && riproduce())
        return true;
    // The first rate of `elenco` for `aliquota` that gives what `giusta` asks.
    const auto scegli = [&](double Cassa::*aliquota, const QList<double> &elenco, const auto &giusta) {
        for (const double a : elenco) {
            c.*aliquota = a;
            if (prova(c) && giusta())
                return true;
        }
        return false;
    };
    if (!scegli(&Cassa::percentuale_cassa, candidate(azienda.percentuale_cassa, s.contributo, s.compenso),
                [&] { return d.totali->contributo_cassa == s.contributo; }) ||
        !scegli(&Cassa::aliquota_ritenuta, candidate(azienda.aliquota_ritenuta, s.ritenuta, s.compenso),
                [&] { return d.totali->ritenuta == s.ritenuta; }))
        return false;
    c.aliquota_iva_cassa = 0;
    if (!prova(c))
        return false;
    return scegli(&Cassa::aliquota_iva_cassa,
                  candidate(azienda.aliquota_iva_cassa, s.iva - d.totali->iva, s.contributo), riproduce);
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
    return leggi_righe_buffer(id_fattura);
}

void calcola_documento(Documento &d)
{
    calcola(d, segno(d));
}

Cassa cassa_azienda()
{
    Cassa c;
    dati::Istruzione q = dati::esegui(QStringLiteral("select fp_al_cassa, fp_aliquota_iva_cassa, fp_aliquota_ritenuta,"
                                                     " fp_tipo_cassa, fp_tipo_ritenuta"
                                                     " from azienda order by id_azienda limit 1"));
    if (q.next()) {
        c.percentuale_cassa = q.value(0).toDouble();
        c.aliquota_iva_cassa = q.value(1).toDouble();
        c.aliquota_ritenuta = q.value(2).toDouble();
        c.tipo_cassa = dati::testo(q.value(3));
        c.tipo_ritenuta = dati::testo(q.value(4));
    }
    return c;
}

namespace {

// The reading of LettoreDocumenti: the header once per line, in the lines' order (a document
// without lines: one row with none).
QString sql_lettura(Archivio archivio, const LettoreDocumenti::Aggiunte &aggiunte)
{
    const bool uscita = archivio == Archivio::Uscita;
    // The incoming header has no series, further discount, chargeability, codes or fund of its
    // own: its series is its type's.
    const QString colonne_uscita =
        uscita ? QStringLiteral("f.numerazione_fattura, f.magazzino_uscita, f.ult_perc_sconto, f.esigibilita_iva,"
                                " f.cig, f.cup, f.fp_contributo_cassa, f.fp_importo_ritenuta, f.compenso_netto,"
                                " f.totale_imponibile, f.iva, f.totale_fattura, f.fp_tipo_cassa, f.fp_al_cassa,"
                                " f.fp_aliquota_iva_cassa, f.fp_tipo_ritenuta, f.fp_aliquota_ritenuta")
               : QStringLiteral("t.numerazione, f.magazzino_entrata, null, null, null, null, null, null, null, null,"
                                " null, null, null, null, null, null, null");
    QStringList riga;
    for (const QString &c : COLONNE_RIGA.split(QLatin1Char(',')))
        riga << QStringLiteral("e.") + c.trimmed();
    QString altre;
    for (const QString &c : aggiunte.testata + aggiunte.riga)
        altre += QStringLiteral(", ") + c;
    return QStringLiteral("select coalesce(t.uscita, 0) = 2, f.tipologia_fattura, f.descrizione_tipologia, f.cliente,"
                          " f.numero, f.data, f.scadenza_fattura, f.numero_ordine, %1, t.tipo is not null,"
                          " t.segno, e.id_elemento_fatturato, %2%3 from %4 f"
                          " left join v_tipologie_documenti t on t.tipo = f.tipologia_fattura"
                          " left join elementi_fatturati e on e.id_fattura = f.id_fattura%5"
                          " where f.id_fattura = ? order by e.id_elemento_fatturato")
        .arg(colonne_uscita, riga.join(QStringLiteral(", ")), altre, tabella_testata(archivio),
             aggiunte.riga.isEmpty() ? QString()
                                     : QStringLiteral(" left join articoli a on a.id_articolo = e.id_articolo"));
}

} // namespace

LettoreDocumenti::LettoreDocumenti(Archivio a, const Aggiunte &aggiunte)
    : archivio(a)
    , n_testata(int(aggiunte.testata.size()))
    , n_riga(int(aggiunte.riga.size()))
    // Stepped straight through SQLite: of each row only the columns wanted are turned into values,
    // the header's once.
    , istruzione(dati::prepara(sql_lettura(a, aggiunte)))
{}

LettoreDocumenti::~LettoreDocumenti() = default;

std::optional<Documento> LettoreDocumenti::leggi(const QString &id_fattura, QString *errore, Aggiunti *aggiunti)
{
    const bool uscita = archivio == Archivio::Uscita;
    if (aggiunti)
        *aggiunti = Aggiunti{};
    const dati::Riga &riga = istruzione.riga();
    const auto v = [&riga](int i) { return riga.value(i); };
    Documento d;
    bool trovata = false;
    std::optional<int> segno_tipologia;
    std::optional<Currency> contributo, ritenuta;
    CifreSalvate salvate;
    std::optional<Cassa> aliquote_salvate;
    // The kinds stored with a document saved before its rates were kept (the upgrade stamped them).
    std::optional<QString> tipo_cassa, tipo_ritenuta;
    // A reading that stops on an error throws: a document read in part is none.
    istruzione.esegui({id_fattura});
    while (istruzione.next()) {
        if (!trovata) {
            trovata = true;
            d.genere = !uscita ? Genere::Entrata : v(0).toBool() ? Genere::Professionista : Genere::Impresa;
            d.id_fattura = id_fattura;
            d.tipologia_fattura = v(1).toInt();
            d.descrizione_tipologia = v(2).toString();
            d.id_cliente = v(3).isNull() ? -1 : v(3).toLongLong();
            if (!v(4).isNull())
                d.numero = v(4).toLongLong();
            d.data = data_memorizzata(v(5));
            d.scadenza = data_memorizzata(v(6));
            d.numero_ordine = v(7).toString();
            d.numerazione = v(8).isNull() ? -1 : v(8).toInt();
            d.id_magazzino = v(9).toLongLong();
            if (d.genere == Genere::Impresa)
                d.sconto_ulteriore = Campo<double>(v(10).toDouble());
            if (uscita)
                d.esigibilita_iva = campo_letto(v(11).toString(), leggi_esigibilita);
            d.cig = v(12).toString();
            d.cup = v(13).toString();
            contributo = Currency::daDb(v(14).toLongLong());
            ritenuta = Currency::daDb(v(15).toLongLong());
            salvate = CifreSalvate{Currency::daDb(v(16).toLongLong()),
                                   *contributo,
                                   *ritenuta,
                                   Currency::daDb(v(17).toLongLong()),
                                   Currency::daDb(v(18).toLongLong()),
                                   Currency::daDb(v(19).toLongLong())};
            if (!v(20).isNull())
                tipo_cassa = v(20).toString();
            if (!v(23).isNull())
                tipo_ritenuta = v(23).toString();
            // Null rates: saved before they were kept with it.
            if (!v(21).isNull() && !v(22).isNull() && !v(24).isNull()) {
                Cassa c;
                c.tipo_cassa = v(20).toString();
                c.percentuale_cassa = v(21).toDouble();
                c.aliquota_iva_cassa = v(22).toDouble();
                c.tipo_ritenuta = v(23).toString();
                c.aliquota_ritenuta = v(24).toDouble();
                aliquote_salvate = c;
            }
            if (v(25).toBool())
                segno_tipologia = v(26).toInt();
            if (aggiunti)
                for (int i = 0; i < n_testata; ++i)
                    aggiunti->testata << v(COLONNE_LETTE + i);
        }
        if (v(COLONNA_RIGA).isNull())
            continue;
        d.righe << riga_letta([&v](int i) { return v(COLONNA_RIGA + 1 + i); });
        if (aggiunti) {
            QVariantList altre;
            altre.reserve(n_riga);
            for (int i = 0; i < n_riga; ++i)
                altre << v(COLONNE_LETTE + n_testata + i);
            aggiunti->righe << altre;
        }
    }
    // Work no longer wanted was stopped on purpose: its result is dropped.
    if (dati::lavoro_annullato())
        return std::nullopt;
    if (!trovata) {
        if (errore)
            *errore = uscita ? QStringLiteral("Errore: Fattura non trovata.")
                             : QStringLiteral("Errore: Documento non trovato.");
        return std::nullopt;
    }
    if (d.genere != Genere::Professionista) {
        calcola(d, segno_tipologia);
        return d;
    }
    // The rates it was saved with, and the contribution and withholding as they were saved: a
    // rate of the company's changed since does not change a stored document.
    if (aliquote_salvate) {
        Cassa c = *aliquote_salvate;
        c.contributo = contributo;
        c.ritenuta = ritenuta;
        d.cassa = c;
        calcola(d, segno_tipologia);
        return d;
    }
    // Saved before its rates were kept: those that give its stored figures, and the kinds stored
    // with it (the company's of the day the archive was brought up to keep them).
    if (!cassa)
        cassa = cassa_azienda();
    Cassa partenza = *cassa;
    partenza.tipo_cassa = tipo_cassa.value_or(partenza.tipo_cassa);
    partenza.tipo_ritenuta = tipo_ritenuta.value_or(partenza.tipo_ritenuta);
    if (segno_tipologia && ricava_aliquote(d, *segno_tipologia, partenza, salvate))
        return d;
    Cassa c = partenza;
    c.contributo = contributo;
    c.ritenuta = ritenuta;
    d.cassa = c;
    d.aliquote_sconosciute = segno_tipologia.has_value();
    calcola(d, segno_tipologia);
    return d;
}

std::optional<Documento> leggi_documento(Archivio archivio, const QString &id_fattura, QString *errore)
{
    return LettoreDocumenti(archivio).leggi(id_fattura, errore);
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
    Verifica v = d.genere == Genere::Entrata ? controllo_fattura_entrata(d, nuovo) : controllo_fattura(d);
    if (v.ok() && !nuovo) {
        const QStringList avvisi = v.avvisi;
        v = controllo_pagamenti(d);
        v.avvisi = avvisi + v.avvisi;
    }
    Esito esito = v.ok() ? t.concludi(scrivi_documento(d, nuovo)) : Esito::fallito(v.errore);
    esito.nuovo = nuovo;
    esito.verificato = v.ok();
    esito.avvisi = v.avvisi;
    return esito;
}

} // namespace documenti
