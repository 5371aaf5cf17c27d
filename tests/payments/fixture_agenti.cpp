/*
 * Inserts the rows the agents' tests start from straight into the test database through
 * AmbienteTest::sql, without going through any window: agents, outgoing documents and payments to
 * agents, plus triggers that make a table refuse one kind of statement. Amounts typed the Italian
 * way pass through Currency and are stored as its db() integer. The tests use each insert's return
 * value as the new row's key.
 */
#include "tests/payments/fixture_agenti.h"

#include "app/currency.h"
#include "tests/support/ambiente_test.h"

namespace fixture_agenti {

namespace {

// Parses an Italian-style amount with Currency::daTesto and returns its stored integer, e.g. "10"
// gives 100000 in the tests' rows. Unreadable text stops the whole test run through qFatal rather
// than storing a wrong amount.
qint64 soldi(const QString &importo)
{
    const auto c = Currency::daTesto(importo);
    if (!c)
        qFatal("importo di prova non valido: %s", qPrintable(importo));
    return c->db();
}

} // namespace

qint64 agente(AmbienteTest &amb, const QString &codice, const QVariant &percentuale, qint64 id)
{
    // A Null key lets SQLite choose one. Name, surname and company are always the same fixed
    // values, so tests tell agents apart by code, percent and key.
    return amb.sql(QStringLiteral("insert into agenti (id_agente, codice_agente, nome_agente, cognome_agente,"
                                  " ragione_sociale_agente, percentuale_provvigione) values (?, ?, ?, ?, ?, ?)"),
                   {id > 0 ? QVariant(id) : QVariant(), codice, QStringLiteral("Mario"), QStringLiteral("Bianchi"),
                    QStringLiteral("Bianchi Rappresentanze"), percentuale});
}

qint64 documento(AmbienteTest &amb, int tipo, qint64 agente, const QVariant &percentuale, const QString &imponibile,
                 const QString &data, int numero, const QString &cliente)
{
    // Counts across every call in the process, so the text keys DOC1, DOC2 and so on never repeat,
    // even though each test gets a new database.
    static int chiave = 0;
    const qint64 netto = soldi(imponibile);
    // The select copies the type and its upper-cased name from tipologie_documenti, so a tipo with
    // no row there inserts nothing. VAT is one fifth of the taxable total, cut by integer
    // division: "100" gives 1000000, 200000 and 1200000.
    return amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                                  " descrizione_tipologia, totale_imponibile, iva, totale_fattura, cliente,"
                                  " ragione_sociale_dest, agente, percentuale_provvigione_fattura, nome_file)"
                                  " select ?, ?, ?, tipo, upper(nome), ?, ?, ?, 1, ?, ?, ?, ''"
                                  " from tipologie_documenti where tipo = ?"),
                   {QStringLiteral("DOC%1").arg(++chiave), numero, data, netto, netto / 5, netto + netto / 5, cliente,
                    agente, percentuale, tipo});
}

qint64 pagamento(AmbienteTest &amb, qint64 agente, const QString &importo, const QString &data, const QString &modalita)
{
    return amb.sql(QStringLiteral("insert into pagamenti_agenti (agente, modalita_pagamento, importo_pagato,"
                                  " data_pagamento) values (?, ?, ?, ?)"),
                   {agente, modalita, soldi(importo), data});
}

void blocca(AmbienteTest &amb, const QString &tabella, const QString &operazione)
{
    // The trigger aborts with 'disco pieno' before every such statement. Its name joins table and
    // operation, so SQLite rejects a second call for the same pair.
    amb.sql(QStringLiteral("create trigger blocca_%1_%2 before %2 on %1 begin select raise(abort, 'disco pieno'); end")
                .arg(tabella, operazione));
}

} // namespace fixture_agenti
