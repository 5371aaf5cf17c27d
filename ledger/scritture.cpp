/*
 * Turns what the entry panels read into a checked ledger entry and stores it.
 * scrittura_controllata runs the checks in order and totals the amounts through totale_scrittura.
 * It then picks the DARE or AVERE side through dare_avere, from the account's kind and the
 * operation type's side. The resulting Scrittura goes to inserisci_scrittura or
 * modifica_scrittura, which write inside a Transazione and end by recomputing the stored running
 * balances with aggiorna_saldi. leggi_mastrino and query_stampa_mastrino read an account's entries
 * back, each with its own running balance over the date window.
 */
#include "ledger/scritture.h"

#include "app/italiano.h"
#include "app/nucleo.h"
#include "db/errori.h"
#include "db/transazione.h"

#include <algorithm>

namespace ledger {

namespace {

// A side code of 0 puts the whole total in dare, and any other code puts it in avere: sul_lato(0,
// 100) gives {100, 0}, while sul_lato(1, 100) gives {0, 100}.
DareAvere sul_lato(int dare_avere, Currency totale)
{
    return dare_avere == 0 ? DareAvere{totale, Currency()} : DareAvere{Currency(), totale};
}

// The cash column that an operation type moves (0 in, 1 out, 3 none); empty for any other code
// or a missing type.
QString colonna_cassa(qint64 id_tipologia)
{
    const QVariant m = valore_singolo(
        QStringLiteral("select movimento_cassa from tipologie_operazioni where id_tipologia_operazione = ?"),
        {id_tipologia});
    // A missing type or a NULL code gives an empty name. An insert then writes no cash column, and
    // a change writes 0 into all three.
    if (!m.isValid() || m.isNull())
        return QString();
    switch (m.toInt()) {
    case 0:
        return QStringLiteral("entrata");
    case 1:
        return QStringLiteral("uscita");
    case 3:
        return QStringLiteral("fuori_cassa");
    default:
        return QString();
    }
}

// The stored columns of an entry, its cash columns aside.
dati::Colonne colonne_scrittura(const Scrittura &s)
{
    return {{QStringLiteral("cliente"), s.cliente},
            {QStringLiteral("tipologia_operazione"), s.tipologia},
            {QStringLiteral("data_scrittura"), data_iso(s.data)},
            {QStringLiteral("descrizione_scrittura"), s.descrizione},
            {QStringLiteral("imponibile_scrittura"), s.imponibile.db()},
            {QStringLiteral("iva_scrittura"), s.iva.db()},
            {QStringLiteral("spese_pagamento"), s.spese.db()},
            {QStringLiteral("dare"), s.importi.dare.db()},
            {QStringLiteral("avere"), s.importi.avere.db()}};
}

const QStringList COLONNE_CASSA = {QStringLiteral("entrata"), QStringLiteral("uscita"), QStringLiteral("fuori_cassa")};

} // namespace

DareAvere dare_avere_scrittura(std::optional<int> tipo_cf, int dare_avere, Currency totale)
{
    // No account gives 0 on both sides, which scrittura_controllata then refuses.
    if (!tipo_cf)
        return {};
    switch (*tipo_cf) {
    case 1:
        return sul_lato(dare_avere, totale);
    case 2:
    case 3:
        // Kinds 2 and 3 flip the side: with type side 0 and a total of 100, a supplier gets {0,
        // 100}.
        return sul_lato(dare_avere == 0 ? 1 : 0, totale);
    default:
        return {};
    }
}

DareAvere dare_avere_girato(std::optional<int> tipo_cf, int dare_avere, Currency totale)
{
    // value_or(0) makes a missing account behave as kind 0, so it takes the type's own side.
    switch (tipo_cf.value_or(0)) {
    case 0:
        return sul_lato(dare_avere, totale);
    case 1:
    case 3:
    case 4:
        return sul_lato(dare_avere == 0 ? 1 : 0, totale);
    default:
        return {};
    }
}

std::optional<int> tipo_conto(qint64 id_cliente)
{
    dati::Istruzione q = esegui(QStringLiteral("select tipo_cf from clienti where id_cliente = ?"), {id_cliente});
    if (!q.next())
        return std::nullopt;
    // A NULL tipo_cf reads as 0 through toInt. dare_avere_scrittura gives nothing for that kind,
    // and dare_avere_girato treats it like no account.
    return q.value(0).toInt();
}

int lato_tipologia(qint64 id_tipologia)
{
    // With no such type the result is 0, the same as a type on the DARE side, so a missing type is
    // never refused here.
    return valore_singolo(
               QStringLiteral("select dare_avere from tipologie_operazioni where id_tipologia_operazione = ?"),
               {id_tipologia})
        .toInt();
}

QString controllo_totale_scrittura(Currency totale)
{
    // The absolute value is compared, so a total beyond the limit is refused whether it is
    // positive or negative.
    if (totale.assoluto() <= app::IMPORTO_MASSIMO)
        return QString();
    return QStringLiteral("Errore: il totale dell'operazione (%1) supera il massimo ammesso (999.999.999,99 €).")
        .arg(formato_importo_migliaia(totale));
}

Currency proposta_iva(Currency imponibile)
{
    // Straight to cents in one exact step (ten-thousandths x 20 / 100 / 100): rounding to four
    // decimals first could move a value onto a half cent.
    const auto centesimi = app::dividi(static_cast<__int128>(imponibile.db()) * 20, 10000, Arrotondamento::MetaPari);
    // With 10,00 € (stored as 100000), the product 2000000 divided by 10000 gives 200 cents,
    // stored back as 20000 (2,00 €). A half cent goes to the even cent: 0,025 € gives 0 cents and
    // 0,075 € gives 2. The 128-bit product cannot overflow for any 64-bit stored value.
    return Currency::daDb(*centesimi * 100);
}

DareAvere dare_avere(const ScritturaDigitata &s, Pannello pannello, Currency totale)
{
    const auto regola = pannello == Pannello::Girato ? dare_avere_girato : dare_avere_scrittura;
    return regola(tipo_conto(s.cliente), lato_tipologia(s.tipologia), totale);
}

std::optional<Currency> totale_scrittura(const ScritturaDigitata &s, const std::array<QString, 3> &messaggi,
                                         QString *errore)
{
    const std::array<const Letto<Currency> *, 3> importi{&s.imponibile, &s.iva, &s.spese};
    Currency totale;
    // The amounts are checked in the order imponibile, IVA, expenses, matching the three texts of
    // messaggi. The first amount that did not read stops the loop with its own message.
    for (std::size_t i = 0; i < importi.size(); ++i) {
        if (!*importi[i]) {
            *errore = importi[i]->errore(messaggi[i]);
            return std::nullopt;
        }
        totale += **importi[i];
    }
    *errore = controllo_totale_scrittura(totale);
    // The range check overwrites errore even when it passes, leaving it empty on success.
    if (!errore->isEmpty())
        return std::nullopt;
    return totale;
}

std::optional<Scrittura> scrittura_controllata(const ScritturaDigitata &s, Pannello pannello, QString *errore,
                                               std::optional<DareAvere> *importi)
{
    // The counter-entry panel words its checks without the closing full stop.
    const bool girato = pannello == Pannello::Girato;
    // Only these texts change between the panels. The account message and the expense message are
    // the same for both.
    const auto frase = [girato](const char *testo) {
        const QString t = QString::fromUtf8(testo);
        return girato ? t : t + QLatin1Char('.');
    };
    const auto rifiuta = [errore](const QString &messaggio) {
        *errore = messaggio;
        return std::nullopt;
    };
    if (s.cliente <= 0)
        return rifiuta(QStringLiteral("Selezionare un utente."));
    if (!s.data)
        return rifiuta(frase("Inserire una data corretta"));
    if (s.tipologia <= 0)
        return rifiuta(frase("Selezione il tipo di operazione"));
    if (s.descrizione.isEmpty())
        return rifiuta(frase("Inserire la descrizione dell'operazione"));
    const auto totale =
        totale_scrittura(s,
                         {frase("Inserire l'imponibile per l'operazione"), frase("Inserire l'IVA per l'operazione"),
                          QStringLiteral("Inserire la spesa per l'operazione")},
                         errore);
    if (!totale)
        return std::nullopt;
    const DareAvere da = dare_avere(s, pannello, *totale);
    if (importi)
        *importi = da;
    // The entry is refused when neither side is above zero. This happens with a zero total, a
    // negative total, or a rule that gave nothing (no account, or a kind the rule ignores).
    if (!(da.dare > Currency()) && !(da.avere > Currency()))
        return rifiuta(
            QStringLiteral("Uno tra il campo DARE e il campo AVERE deve essere numerico e gli importi maggiori di 0."));
    return Scrittura{s.cliente, s.tipologia, *s.data, s.descrizione, *s.imponibile, *s.iva, *s.spese, da};
}

bool esiste_scrittura(qint64 id)
{
    return valore_singolo(QStringLiteral("select 1 from mastro where id_scrittura = ?"), {id}).isValid();
}

bool scrittura_automatica(qint64 id)
{
    // An empty value satisfies none of the three.
    return valore_singolo(QStringLiteral("select 1 from mastro where id_scrittura = ? and "
                                         "(length(id_fattura) > 3 or id_pagamento_entrata > 0 or id_pagamento > 0)"),
                          {id})
        .isValid();
}

bool aggiorna_saldi(qint64 id_cliente)
{
    // One statement for the whole account: every entry gets the sum of debit less credit of the
    // entries up to it, in date and key order. Rows already right are not written.
    dati::Istruzione q =
        esegui(QStringLiteral(
                   "update mastro set saldo = s.saldo from ("
                   " select m.id_scrittura, sum(coalesce(m.dare, 0) - coalesce(m.avere, 0)) over ("
                   "  order by m.data_scrittura, m.id_scrittura rows unbounded preceding) as saldo"
                   " from mastro m join tipologie_operazioni t on t.id_tipologia_operazione = m.tipologia_operazione"
                   " where m.cliente = ?) s "
                   "where mastro.id_scrittura = s.id_scrittura and mastro.saldo is not s.saldo"),
               {id_cliente});
    return q.riuscita();
}

dati::Esito inserisci_scrittura(const Scrittura &s)
{
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // With importi {0, 122,00} and a type that moves cash out, uscita gets 122,00. A type with no
    // cash column adds nothing.
    dati::Colonne colonne = colonne_scrittura(s);
    // Only the cash column the type names is written.
    if (const QString cassa = colonna_cassa(s.tipologia); !cassa.isEmpty())
        colonne << dati::Colonna{cassa, (s.importi.dare + s.importi.avere).db()};
    const dati::Esito nuova = dati::inserisci(QStringLiteral("mastro"), colonne);
    if (!nuova)
        return nuova;
    // The balance run comes after the insert so that the new row takes part. Returning before
    // concludi leaves the transaction unconcluded.
    if (!aggiorna_saldi(s.cliente))
        return dati::Esito::fallito(dati::errori::saldi_non_aggiornati());
    return t.concludi(dati::Esito::fatto(nuova.id));
}

dati::Esito modifica_scrittura(qint64 id, const Scrittura &s)
{
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // The old account is read before the update overwrites it. No row means the entry has been
    // deleted in the meantime.
    const QVariant prima = valore_singolo(QStringLiteral("select cliente from mastro where id_scrittura = ?"), {id});
    if (!prima.isValid())
        return dati::Esito::fallito(QStringLiteral("Errore: la scrittura non è più in archivio."));
    dati::Colonne colonne = colonne_scrittura(s);
    // The type's cash column gets the amount, the other two 0.
    const QString cassa = colonna_cassa(s.tipologia);
    // All three columns are written, so a change of type clears the amount from the column the old
    // type used. A type with no cash column leaves all three at 0.
    for (const QString &c : COLONNE_CASSA)
        colonne << dati::Colonna{c, c == cassa ? (s.importi.dare + s.importi.avere).db() : qint64(0)};
    if (const dati::Esito e =
            dati::aggiorna(QStringLiteral("mastro"), colonne, QStringLiteral("id_scrittura = ?"), {id});
        !e)
        return e;
    // When an entry moves from account 5 to account 7, account 7 is recomputed first, then account
    // 5 without the entry. With the same account, one run is enough.
    if (!aggiorna_saldi(s.cliente) || (prima.toLongLong() != s.cliente && !aggiorna_saldi(prima.toLongLong())))
        return dati::Esito::fallito(dati::errori::saldi_non_aggiornati());
    return t.concludi(dati::Esito::fatto());
}

dati::Esito elimina_scrittura(qint64 id)
{
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    // The account is read before the delete. An unknown id deletes nothing, skips the balance run
    // and still concludes as done.
    const QVariant cliente = valore_singolo(QStringLiteral("select cliente from mastro where id_scrittura = ?"), {id});
    if (const dati::Esito e = dati::scrivi(QStringLiteral("delete from mastro where id_scrittura = ?"), {id}); !e)
        return e;
    if (cliente.isValid() && !aggiorna_saldi(cliente.toLongLong()))
        return dati::Esito::fallito(dati::errori::saldi_non_aggiornati());
    return t.concludi(dati::Esito::fatto());
}

Mastrino leggi_mastrino(qint64 id_cliente, const QString &dal, const QString &al, bool recenti_prima)
{
    QString sql = QStringLiteral(
        "select m.id_scrittura, m.data_scrittura, t.nome_operazione, m.descrizione_scrittura, m.imponibile_scrittura, "
        "m.iva_scrittura, m.spese_pagamento, m.dare, m.avere, m.saldo "
        "from mastro m join tipologie_operazioni t on t.id_tipologia_operazione = m.tipologia_operazione "
        "where m.cliente = ?");
    QueryValori s{sql, {id_cliente}};
    s.periodo(QStringLiteral("m.data_scrittura"), dal, al);
    s.sql += QStringLiteral(" order by m.data_scrittura, m.id_scrittura");
    Mastrino m;
    dati::Istruzione q = esegui(s.sql, s.valori);
    // Amounts are read from their stored integers, and a NULL column reads as 0 through
    // toLongLong.
    auto importo = [&q](int i) { return Currency::daDb(q.value(i).toLongLong()); };
    Currency saldo;
    while (q.next()) {
        RigaMastrino r;
        r.id_scrittura = q.value(0).toLongLong();
        r.data = testo(q.value(1));
        r.nome_operazione = testo(q.value(2));
        r.descrizione = testo(q.value(3));
        r.imponibile = importo(4);
        r.iva = importo(5);
        r.spese = importo(6);
        r.dare = importo(7);
        r.avere = importo(8);
        r.saldo_archivio = importo(9);
        // The running balance starts at 0 with the window's first row, while saldo_archivio also
        // counts the entries before the window. If earlier entries net 100, a first row with dare
        // 20 shows saldo 20 and saldo_archivio 120.
        saldo += r.dare - r.avere;
        r.saldo = saldo;
        m.imponibile += r.imponibile;
        m.iva += r.iva;
        m.spese += r.spese;
        m.dare += r.dare;
        m.avere += r.avere;
        m.righe << r;
    }
    // The rows are reversed only after the sums, so each row keeps the balance it had in date
    // order.
    if (recenti_prima)
        std::reverse(m.righe.begin(), m.righe.end());
    return m;
}

QueryValori query_stampa_mastrino(qint64 id_cliente, const QString &dal, const QString &al)
{
    // The balance is the running one of the printed rows, as the card shows it; the closing
    // balance rides on every row for the totals. Both are exact sums of the stored
    // ten-thousandths.
    QueryValori s;
    // The joins are inner joins, so the entries of an account whose town has no matching comuni
    // row are not printed.
    s.sql = QStringLiteral(
        "select m.id_scrittura, m.data_scrittura, t.nome_operazione, m.descrizione_scrittura, "
        "m.imponibile_scrittura, m.iva_scrittura, m.spese_pagamento, m.dare, m.avere, "
        "sum(coalesce(m.dare, 0) - coalesce(m.avere, 0)) over (order by m.data_scrittura, m.id_scrittura "
        "rows unbounded preceding) as saldo, "
        "sum(coalesce(m.dare, 0) - coalesce(m.avere, 0)) over () as saldo_finale, "
        "c.ragione_sociale, c.indirizzo, comuni.nomcomune, comuni.provcomune "
        "from tipologie_operazioni t join v_mastro m on t.id_tipologia_operazione = m.tipologia_operazione "
        "join clienti c on m.cliente = c.id_cliente join comuni on c.citta = comuni.id_comune "
        "where m.cliente = ?");
    s.valori << id_cliente;
    s.periodo(QStringLiteral("m.data_scrittura"), dal, al);
    s.sql += QStringLiteral(" order by m.data_scrittura, m.id_scrittura");
    return s;
}

} // namespace ledger
