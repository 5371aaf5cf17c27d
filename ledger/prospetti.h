#pragma once
// The prospects of the ledger: debit and credit of the entries per account for costs and
// revenues (by the account's macro-category, or by the account code within a job), the invoiced
// totals per counter-account, and the cash book's print query.
#include "app/currency.h"
#include "ledger/scritture.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ledger {

struct RigaProspetto
{
    QString ragione_sociale;
    Currency dare;
    Currency avere;
};
struct Prospetto
{
    QList<RigaProspetto> righe;
    // The sums of the rows' amounts (not of their shown texts).
    Currency dare;
    Currency avere;
};

// The macro-category numbers of costs and revenues.
inline constexpr int MACRO_COSTI = 41;
inline constexpr int MACRO_RICAVI = 70;

// The query of prospetto_macrocategoria, with its values.
QueryValori query_macrocategoria(int numero, const QString &dal, const QString &al);
// Entries of the accounts whose category belongs to macro-category `numero`, within the ISO
// bounds (empty = none), per account name.
Prospetto prospetto_macrocategoria(int numero, const QString &dal, const QString &al);
// Entries of job `commessa` on the accounts whose code begins with `prefisso_conto` ("7" costs,
// "8" revenues), per account name.
Prospetto prospetto_commessa(qint64 commessa, const QString &prefisso_conto);
// The list rows: name (30), debit (10), credit (10), one blank between.
QStringList righe_prospetto(const Prospetto &p);

// Net amounts of the invoiced lines of class-1 documents (mov_cassa = 1) per counter-account
// name, in name order: incoming documents (`uscita` false) or outgoing ones. Rows "name total".
QStringList fatturato_per_contropartita(bool uscita);

// The cash book: the entries whose type goes in it, within the ISO bounds, of one type when
// `tipologia` > 0, in date and key order.
QueryValori query_prima_nota(const QString &dal, const QString &al, qint64 tipologia);

} // namespace ledger
