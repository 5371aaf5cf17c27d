#pragma once
// Ledger entries (table mastro): the debit/credit rules, the VAT proposal, the writes and the
// running balance of an account. No widget here: the ledger window reads its boxes, calls these
// and shows what they return.
#include "app/currency.h"
#include "app/lettura.h"
#include "app/query_sql.h"
#include "db/query.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <array>
#include <optional>

namespace ledger {

// The debit and credit amounts of an entry; the side not taken is 0.
struct DareAvere
{
    Currency dare;
    Currency avere;
};

// The entry editor's rule: a customer (kind 1) takes the total on the type's own side (0 DARE,
// 1 AVERE), a supplier or a bank (2, 3) on the other side; any other kind, or no account, gets
// nothing on either side.
DareAvere dare_avere_scrittura(std::optional<int> tipo_cf, int dare_avere, Currency totale);
// The counter-entry's rule: no account (or kind 0) takes the type's own side; kinds 1, 3 and 4 the
// other side; a supplier (2) or any other kind gets nothing.
DareAvere dare_avere_girato(std::optional<int> tipo_cf, int dare_avere, Currency totale);

// The kind (tipo_cf) of an account, nullopt when there is no such account.
std::optional<int> tipo_conto(qint64 id_cliente);
// The side (dare_avere) of an operation type; 0 when there is no such type.
int lato_tipologia(qint64 id_tipologia);

// The total of an entry (taxable amount + VAT + expenses) goes whole into DARE or AVERE, so it
// must be an amount a user may enter: beyond IMPORTO_MASSIMO either way this gives the
// "Errore: ..." text that refuses it; empty when it fits.
QString controllo_totale_scrittura(Currency totale);

// The VAT proposed for a taxable amount: 20 per cent, rounded to the cent half to even.
Currency proposta_iva(Currency imponibile);

// One entry as the editor (or the counter-entry panel) stores it.
struct Scrittura
{
    qint64 cliente = 0;
    qint64 tipologia = 0;
    QDate data;
    QString descrizione;
    Currency imponibile;
    Currency iva;
    Currency spese;
    DareAvere importi;
};

// An entry as a panel holds it before its checks: the account and the type chosen (0 or less:
// none), the date and the amounts as read from their boxes.
struct ScritturaDigitata
{
    qint64 cliente = 0;
    qint64 tipologia = 0;
    std::optional<QDate> data;
    QString descrizione;
    Letto<Currency> imponibile, iva, spese;
};

// The panel an entry comes from: the entry editor, or the counter-entry panel with its own rule
// for DARE and AVERE (dare_avere_girato) and its own wording of the checks.
enum class Pannello { Scrittura, Girato };

// DARE and AVERE of `totale` for the entry's account and type, by the panel's rule.
DareAvere dare_avere(const ScritturaDigitata &s, Pannello pannello, Currency totale);

// The total of the taxable amount, VAT and expenses: for the first that did not read, its text
// of `messaggi` (with the hint for a point typed as the decimal separator); then the total's
// range (controllo_totale_scrittura). nullopt with `errore` set when one of them refuses.
std::optional<Currency> totale_scrittura(const ScritturaDigitata &s, const std::array<QString, 3> &messaggi,
                                         QString *errore);

// The checks of an entry in their order: an account, a date, a type, a description, the three
// amounts and their total, DARE or AVERE above 0. The entry to store, its DARE and AVERE from the
// panel's rule; nullopt with `errore` set at the first check that refuses. `importi` receives
// DARE and AVERE as soon as the amounts have passed: the panel shows them whether the last check
// passes or not.
std::optional<Scrittura> scrittura_controllata(const ScritturaDigitata &s, Pannello pannello, QString *errore,
                                               std::optional<DareAvere> *importi = nullptr);

// Writes a new entry, its cash column (the one its type names) and the running balance of its
// account, all in one transaction; the outcome's id is the new entry's key.
dati::Esito inserisci_scrittura(const Scrittura &s);
// Writes `s` over entry `id` (account included), with the cash columns, and rewrites the
// balances of the account it leaves and of the one it joins.
dati::Esito modifica_scrittura(qint64 id, const Scrittura &s);
// Deletes entry `id` and rewrites its account's balances.
dati::Esito elimina_scrittura(qint64 id);

bool esiste_scrittura(qint64 id);
// True for an entry made automatically from a document or a payment, which the window must
// neither change nor delete.
bool scrittura_automatica(qint64 id);

// Rewrites the running balance (saldo) of every entry of the account, in date and key order,
// from the account's first entry. Entries whose operation type is missing are left out. Runs
// inside the caller's transaction when there is one. False when the write fails.
bool aggiorna_saldi(qint64 id_cliente);

// The card of an account within an optional date window (ISO bounds, empty = no bound).
struct RigaMastrino
{
    qint64 id_scrittura = 0;
    QString data; // ISO
    QString nome_operazione;
    QString descrizione;
    Currency imponibile, iva, spese, dare, avere;
    Currency saldo;          // running balance within the window
    Currency saldo_archivio; // the balance stored for the whole account
};
struct Mastrino
{
    QList<RigaMastrino> righe;
    Currency imponibile, iva, spese, dare, avere;
    // The balance of the last row (the window's closing balance).
    Currency saldo() const { return righe.isEmpty() ? Currency() : righe.last().saldo; }
};
// Rows in date and key order (`recenti_prima`: newest first); the running balance starts from 0
// at the window's first entry, in date order whatever the order asked.
Mastrino leggi_mastrino(qint64 id_cliente, const QString &dal, const QString &al, bool recenti_prima = false);

// A query with the values to bind to it, in order.
using QueryValori = app::QuerySql;
// The account card's print: the entries of the window with their running balance and the
// closing balance, joined to the type, the account and its town.
QueryValori query_stampa_mastrino(qint64 id_cliente, const QString &dal, const QString &al);

} // namespace ledger
