#pragma once
// The ledger cards of customers and suppliers, kept per session in the work table mastro_ex.
// Both card windows call these; nothing here touches a widget.
#include "app/currency.h"
#include "app/query_sql.h"
#include "app/righe_di_lavoro.h"
#include "db/istruzione.h"
#include "db/query.h"

#include <QString>
#include <QVariantList>

namespace payments {

// Which card: customers (outgoing documents and the amounts collected on them) or suppliers
// (incoming documents and the amounts paid on them).
enum class Direzione { Clienti, Fornitori };

// The window that owns a card's rows (mastro_ex.finestra): "Mastrini_clienti" or "mastrini".
QString finestra_mastro(Direzione direzione);

// What a card covers, as the window's boxes hold it.
struct FiltroMastro
{
    int mov_cassa = 0;      // document class: 1 invoices, 2 orders, 0 neither
    QString dal;            // first day as typed; bounds the card only when it is a valid date
    QString al;             // last day, the same way
    qint64 id_cliente = -1; // one party, or -1 for all
};

// Replaces the session's rows of the direction's card with one row per document of the class and
// one per payment on such a document, of the period and party chosen, each with the running
// balance (payments minus documents for customers, documents minus payments for suppliers) in
// date order, documents before payments on the same day: one transaction of the session's work
// file. On failure, or when the work is dropped, the earlier card stays. The earlier rows go with
// pulisci_mastro(); until then every reading below keeps to the last card's rows. Any thread.
dati::Esito carica_mastro(Direzione direzione, const FiltroMastro &filtro);
// The rows of the direction's earlier cards go (after the window's result, off the interface
// thread): true when the last card's own rows went meanwhile, and the card is to be read again.
bool pulisci_mastro(Direzione direzione);

// The session's rows of the direction's last card: what stands of them (app::RigheDiLavoro::stato)
// is the one answer for the list, the totals and the print that read them.
app::RigheDiLavoro righe_scheda(Direzione direzione);

// The debit and credit totals of the card (Null amounts count as 0). `righe` is 0 for an empty card.
struct TotaliMastro
{
    qint64 righe = 0;
    Currency dare;
    Currency avere;
    Currency saldo() const { return dare - avere; }
};
TotaliMastro totali_mastro(Direzione direzione);

// The card's rows whose party is in the register, in date order, with the columns riga_mastro
// reads (id_scrittura as id_numero for the list model), and their values.
app::QuerySql query_lista_mastro(Direzione direzione);
// A card list row: date, party, description, taxable, VAT, shipping, debit, credit, balance, each
// in its fixed-width field; amounts as their plain number, Null as blanks.
QString riga_mastro(const dati::Riga &r);

// The print of the card: its rows as the boxes now select them, and the title.
struct StampaMastro
{
    QString sql;
    QVariantList valori;
    QString titolo;
};
StampaMastro stampa_mastro(Direzione direzione, const FiltroMastro &filtro);

} // namespace payments
