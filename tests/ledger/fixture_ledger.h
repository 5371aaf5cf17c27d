#pragma once
// Rows the ledger tests build on: accounts of the register and ledger entries, written straight
// into the tables (money as ten-thousandths, dates as ISO text).
#include "tests/support/ambiente_test.h"

#include <QListWidget>
#include <QString>

namespace fixture {

constexpr qint64 MILANO = 3986;

// An account of kind `tipo_cf` in Milano; returns its id. `id` > 0 fixes the key.
qint64 conto(const QString &ragione_sociale, int tipo_cf, qint64 id = 0);

// A ledger entry of `cliente` of operation type `tipologia` dated `data` (ISO), with the given
// debit and credit in euros; returns its key. `id` > 0 fixes the key.
qint64 scrittura(AmbienteTest &amb, qint64 cliente, qint64 tipologia, const QString &data, double dare, double avere,
                 qint64 id = 0);

// An operation type with the given codes; returns its key.
qint64 tipologia(AmbienteTest &amb, const QString &nome, int dare_avere, int tipo_operazione, int movimento_cassa,
                 int in_prima_nota = 0);

// A document of type `tipo` (outgoing or incoming) with one stored line on `contropartita`.
void documento(AmbienteTest &amb, bool uscita, int tipo, qint64 contropartita, double quantita, double prezzo,
               double sconto = 0);

// The item data of every row of a list.
QList<qint64> id_righe(const QListWidget *lista);
// Selects the row carrying `id` as a click does; false when no row has it.
bool clicca(QListWidget *lista, qint64 id);
// The rows of a list as text, trailing blanks removed.
QStringList righe(const QListWidget *lista);

} // namespace fixture
