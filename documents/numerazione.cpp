#include "documents/numerazione.h"

#include "app/italiano.h"
#include "db/query.h"
#include "documents/totali.h"

#include <cmath>

namespace documenti {

using dati::esegui;
using dati::valore_singolo;

namespace {

QString inizio_anno(int anno)
{
    return data_iso(QDate(anno, 1, 1));
}

QString fine_anno(int anno)
{
    return data_iso(QDate(anno, 12, 31));
}

} // namespace

qint64 dammi_prossimo_numero(int numerazione, int anno)
{
    // The series' latest document of the year, by date and then by number: one step down the
    // index on (numerazione_fattura, data, numero).
    const QVariant ultimo = valore_singolo(QStringLiteral("select numero from fatture_uscita"
                                                          " where numerazione_fattura = ? and data >= ? and data <= ?"
                                                          " order by data desc, numero desc limit 1"),
                                           {numerazione, inizio_anno(anno), fine_anno(anno)});
    return ultimo.isValid() ? ultimo.toLongLong() + 1 : 1;
}

QList<Discontinuita> discontinuita_numerazione(int numerazione, int anno)
{
    // The series is the type's current one, not the series stored with each document. One query
    // reads the year's numbers in order from the (type, date, number) index; neighbours that do
    // not follow by 1 are the gaps.
    dati::Istruzione q = esegui(QStringLiteral("select numero from fatture_uscita"
                                               " where tipologia_fattura in"
                                               " (select tipo from tipologie_documenti where numerazione = ?)"
                                               " and data >= ? and data <= ? order by numero"),
                                {numerazione, inizio_anno(anno), fine_anno(anno)});
    QList<Discontinuita> coppie;
    bool primo = true;
    qint64 precedente = 0;
    while (q.next()) {
        const qint64 numero = q.value(0).toLongLong();
        if (!primo && numero - precedente != 1)
            coppie << Discontinuita{precedente, numero, anno};
        primo = false;
        precedente = numero;
    }
    return coppie;
}

QString messaggio_discontinuita(const Discontinuita &d)
{
    return QStringLiteral("Errore: Discontinuità o incongruenze numeriche da sistemare ") +
           QString::number(d.precedente) + QStringLiteral("....") + QString::number(d.successivo) +
           QStringLiteral(" rif. anno: ") + QString::number(d.anno);
}

QStringList avvisi_discontinuita(int numerazione, int anno)
{
    QStringList avvisi;
    for (const Discontinuita &d : discontinuita_numerazione(numerazione, anno))
        avvisi << messaggio_discontinuita(d);
    return avvisi;
}

bool manca_numero_ordine(const Documento &d, RichiestaOrdine chi)
{
    if (!d.numero_ordine.trimmed().isEmpty())
        return false;
    const bool cup_con_ordine = chi == RichiestaOrdine::FatturaElettronica || d.genere == Genere::Impresa;
    return !d.cig.trimmed().isEmpty() || (cup_con_ordine && !d.cup.trimmed().isEmpty());
}

namespace {

// Why the electronic invoice cannot carry `valore` of the box `casella` in an element of at most
// `lunghezza` Basic Latin characters; empty when it can.
QString codice_non_riportabile(const QString &casella, const QString &valore, int lunghezza)
{
    QStringList fuori;
    qsizetype caratteri = 0;
    for (const char32_t c : valore.toUcs4()) {
        ++caratteri;
        if (c >= 0x20 && c < 0x7F)
            continue;
        // A control character or a blank of another alphabet shows as nothing: its code says it.
        const QString carattere = QString::fromUcs4(&c, 1);
        const QString nome = c > 0x7F && QChar::isPrint(c) && !QChar::isSpace(c)
                                 ? QLatin1Char('"') + carattere + QLatin1Char('"')
                                 : QStringLiteral("U+%1 (invisibile)")
                                       .arg(QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (!fuori.contains(nome))
            fuori << nome;
    }
    QStringList motivi;
    if (!fuori.isEmpty())
        motivi << (fuori.size() == 1 ? QStringLiteral("contiene il carattere ")
                                     : QStringLiteral("contiene i caratteri ")) +
                      fuori.join(QStringLiteral(", ")) +
                      QStringLiteral(", e vi sono ammessi solo lettere senza accento, cifre, spazi e i comuni segni "
                                     "di punteggiatura");
    if (caratteri > lunghezza)
        motivi << QStringLiteral("ha %1 caratteri, e ne sono ammessi al massimo %2").arg(caratteri).arg(lunghezza);
    if (motivi.isEmpty())
        return QString();
    return QStringLiteral("Errore: la fattura elettronica non può riportare la casella \"%1\" così com'è: %2. "
                          "Correggere il documento: la fattura elettronica non è stata creata.")
        .arg(casella, motivi.join(QStringLiteral("; ")));
}

} // namespace

OrdineFatturaPA ordine_fattura_pa(const Documento &d)
{
    OrdineFatturaPA o{d.numero_ordine.trimmed(), d.cig.trimmed(), d.cup.trimmed(), QString()};
    o.errore = codice_non_riportabile(QStringLiteral("N. Ordine"), o.numero, 20);
    if (o.errore.isEmpty())
        o.errore = codice_non_riportabile(QStringLiteral("Cig"), o.cig, 15);
    if (o.errore.isEmpty())
        o.errore = codice_non_riportabile(QStringLiteral("Cup"), o.cup, 15);
    return o;
}

std::optional<qint64> numero_documento(const QString &testo)
{
    // A number with decimals is refused: numbers are whole within their series.
    const auto n = leggi_numero(testo);
    if (!n || std::floor(*n) != *n || std::fabs(*n) > 1e15)
        return std::nullopt;
    return static_cast<qint64>(*n);
}

QString controlli_iniziali(const Documento &d, const char *senza_parte)
{
    if (d.tipologia_fattura <= 0)
        return QStringLiteral("Errore: Selezionare la tipologia del documento.");
    if (d.id_fattura.isEmpty())
        return QStringLiteral("Errore: Numero documento non valido.");
    if (d.id_cliente <= 0)
        return QString::fromUtf8(senza_parte);
    if (!d.errore_totali.isEmpty())
        return d.errore_totali;
    // No figures and no reason: the type is no longer in the register, and no total can be made.
    if (!d.totali)
        return QStringLiteral("Errore: Selezionare la tipologia del documento.");
    // The figures as the save stores them: none that no amount column can hold gets through.
    if (!importo_nei_limiti(d.totali->imponibile))
        return QStringLiteral("Errore: Imponibile errato.");
    if (!importo_nei_limiti(d.totali->iva))
        return QStringLiteral("Errore: IVA errata.");
    if (!importo_nei_limiti(d.totali->totale) || !importo_nei_limiti(d.totali->da_pagare))
        return QStringLiteral("Errore: Totale documento errato.");
    return QString();
}

Verifica controllo_fattura(const Documento &d)
{
    const auto fallito = [](const char *m) { return Verifica::fallita(QString::fromUtf8(m)); };
    if (const QString e = controlli_iniziali(d, "Errore: Selezionare un cliente."); !e.isEmpty())
        return Verifica::fallita(e);
    const auto numero = d.numero.valore;
    if (!numero)
        return fallito("Errore: Numero Documento errato.");
    if (d.sconto_ulteriore && !d.sconto_ulteriore->valore)
        return Verifica::fallita(d.sconto_ulteriore->errore(QStringLiteral("Errore: Sconto ulteriore errato.")));
    const auto data = d.data.valore;
    if (!data)
        return fallito("Errore: Inserire una data corretta. ");
    // An empty due date is none; one typed must be a date.
    if (!d.scadenza.valore && !d.scadenza.vuoto())
        return fallito("Avvertimento: Inserire una data di scadenza fattura corretta. ");
    if (manca_numero_ordine(d, RichiestaOrdine::Salvataggio))
        return fallito("Errore: Inserire un numero d'ordine da associare al CIG/CUP. ");

    const int anno = data->year();
    const QString dal = inizio_anno(anno), al = fine_anno(anno), il = data_iso(*data);
    // A stored document keeping its number, its series and its year is not its own duplicate;
    // one moved to another number or year (or series) is checked as a new one.
    dati::Istruzione salvato = esegui(QStringLiteral("select numero, data, numerazione_fattura, tipologia_fattura"
                                                     " from fatture_uscita where id_fattura = ?"),
                                      {d.id_fattura});
    const bool memorizzato = salvato.next();
    const bool immutato = memorizzato && salvato.value(0).toLongLong() == *numero &&
                          salvato.value(1).toString().left(4) == il.left(4) &&
                          salvato.value(2).toInt() == d.numerazione;
    // A stored document keeps its type: the editor refuses the change while it is open, and the
    // save refuses it too rather than rewrite the document under another type.
    const bool tipo_cambiato = memorizzato && salvato.value(3).toInt() != d.tipologia_fattura;
    salvato.finish();
    if (!immutato &&
        valore_singolo(QStringLiteral("select 1 from fatture_uscita where numero = ? and numerazione_fattura = ?"
                                      " and data >= ? and data <= ? and id_fattura <> ? limit 1"),
                       {*numero, d.numerazione, dal, al, d.id_fattura})
            .isValid())
        return fallito("Errore: Numero documento esistente.");
    if (tipo_cambiato)
        return fallito("Errore: è stato cambiato il tipo di documento. Il documento non è stato modificato.");
    const QVariant data_precedente = valore_singolo(QStringLiteral("select data from fatture_uscita where numero < ?"
                                                                   " and numerazione_fattura = ? and data >= ?"
                                                                   " and data <= ? order by numero desc limit 1"),
                                                    {*numero, d.numerazione, dal, al});
    if (data_precedente.isValid() && data_precedente.toString() > il)
        return fallito("Errore: La data inserita è precedente alla data del documento con numero immediatamente "
                       "precedente! Documento non inserito. ");
    Verifica v;
    // The warning is about a year that starts past number one; the document being saved as number one
    // is that start.
    if (*numero != 1 &&
        !valore_singolo(
             QStringLiteral("select 1 from fatture_uscita where numero = 1 and data >= ? and data <= ? limit 1"),
             {dal, al})
             .isValid())
        v.avvisi << QStringLiteral("Attenzione, i documenti nel nuovo anno devono iniziare con il numero uno. ");
    const QVariant data_successiva = valore_singolo(QStringLiteral("select data from fatture_uscita where numero > ?"
                                                                   " and numerazione_fattura = ? and data >= ?"
                                                                   " and data <= ? order by numero asc limit 1"),
                                                    {*numero, d.numerazione, dal, al});
    const auto con_avvisi = [&v](const char *m) {
        Verifica f = Verifica::fallita(QString::fromUtf8(m));
        f.avvisi = v.avvisi;
        return f;
    };
    if (data_successiva.isValid() && data_successiva.toString() < il)
        return con_avvisi("Errore: La data inserita è successiva alla data del documento con numero immediatamente "
                          "successivo! Documento non inserito. ");
    const auto tipologia = leggi_tipologia(d.tipologia_fattura);
    if (tipologia && tipologia->magazzino == 1 && d.id_magazzino == 0)
        return con_avvisi("Errore: Inserire un magazzino di uscita della merce. Fattura non memorizzata.");
    if (d.righe.isEmpty())
        return con_avvisi("Errore: Bisogna inserire almeno un articolo nel documento.");
    // The chargeability is the electronic invoice's code; S decides the split payment.
    const auto esigibilita = d.esigibilita_iva.valore;
    if (d.genere == Genere::Impresa && !esigibilita)
        return con_avvisi("Errore: Esigibilta I.V.A. deve essere D, I oppure S.");
    if (d.genere == Genere::Professionista && (!esigibilita || *esigibilita == Esigibilita::Scissione))
        return con_avvisi("Errore: Esigibilita I.V.A. deve essere D oppure I.");
    return v;
}

} // namespace documenti
