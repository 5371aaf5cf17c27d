#pragma once
// Rows the agents' tests start from: agents, their documents and the payments made to them.
#include <QString>
#include <QVariant>

class AmbienteTest;

namespace fixture_agenti {

// An agent; `id` > 0 gives it that key.
qint64 agente(AmbienteTest &amb, const QString &codice, const QVariant &percentuale, qint64 id = 0);

// An outgoing document of type `tipo` naming the agent, with the percent copied on it (Null for
// none) and its signed taxable total typed the Italian way ("1234,56", "-30").
qint64 documento(AmbienteTest &amb, int tipo, qint64 agente, const QVariant &percentuale, const QString &imponibile,
                 const QString &data = QStringLiteral("2015-03-01"), int numero = 1,
                 const QString &cliente = QStringLiteral("ROSSI SRL"));

// A payment made to the agent, amount typed the Italian way, date ISO.
qint64 pagamento(AmbienteTest &amb, qint64 agente, const QString &importo,
                 const QString &data = QStringLiteral("2015-03-02"),
                 const QString &modalita = QStringLiteral("CONTANTI"));

// Makes every statement of `operazione` on `tabella` fail, as a full disk or a locked file would.
void blocca(AmbienteTest &amb, const QString &tabella, const QString &operazione);

} // namespace fixture_agenti
