#pragma once
// The lists of the two settlement windows: which documents are open or settled, their filters
// and orders, and the fixed-width rows they show. Each list is one query: the paid sum of every
// document is worked out inside it, so no list runs a query per document.
#include "app/query_sql.h"
#include "app/righe.h"
#include "db/istruzione.h"
#include "payments/stato_pagamento.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace payments {

// A whole SELECT of the payable documents with the values bound to it in order; its conditions
// come last, so more can follow as " AND ...". Its order stands apart: the terms of its ORDER BY,
// each with the column of the SELECT that holds its value. The last term, the record number, tells
// any two documents apart, so a list goes on from its last row by that row's values.
struct QueryPartite : app::QuerySql
{
    struct Termine
    {
        QString espressione; // written in the code
        int colonna = 0;
        bool decrescente = false;
    };
    QList<Termine> ordine;
    // " ORDER BY " and the terms.
    QString ordine_sql() const;
};

enum class OrdinePartite {
    data_decrescente,            // newest first
    scadenza,                    // due date, soonest first
    scadenza_ragione_decrescente // due date, then the party's name from Z to A
};

// What a list shows of the payable documents. Empty members filter nothing.
struct FiltroPartite
{
    QString nome;                 // the name stored on the document begins with it (a "*" is "anything")
    std::optional<qint64> numero; // the document's number
    std::optional<QDate> dal, al; // the document's date, both bounds included
    qint64 id_cliente = 0;        // the document's party; 0 = every party
    OrdinePartite ordine = OrdinePartite::data_decrescente;
};

// The filter boxes as typed: a name, a number that is read only when it is a whole number, and
// two dates read only when they are real dd/mm/yyyy dates; what does not read filters nothing.
FiltroPartite filtro_caselle(const QString &nome, const QString &numero, const QString &dal, const QString &al);

// The payable documents (types of class 1 or 2) of a direction in state `stato` (aperta or
// chiusa) that pass the filter. The columns are those the rows below read.
QueryPartite query_partite(Verso direzione, StatoPartita stato, const FiltroPartite &filtro = {});

// The rows of the open-items and closed-items lists: the heading and separator rows, then one
// row per document of query_partite.
QStringList intestazione_aperte(Verso direzione);
QString riga_aperta(Verso direzione, const dati::Riga &documento);
QStringList intestazione_chiuse(Verso direzione);
QString riga_chiusa(Verso direzione, const dati::Riga &documento);
// The record number (id_numero) of a row of query_partite.
qint64 id_numero_partita(const dati::Riga &documento);

// The payments of one payable document: heading, separator, then one row per payment with
// its id_pagamento (the heading rows carry -1).
RigheLista righe_pagamenti(Verso direzione, qint64 id_numero);

// The payment kinds: the operation types whose name contains "effettuato pagamento", by name,
// upper-cased, with their id; the payments made on incoming documents take only the suppliers'
// kinds (tipo_operazione 2).
RigheLista righe_modalita_pagamento(Verso direzione);

// The supplier filter: "TUTTI I FORNITORI" (0), then every supplier with a valid town by name.
RigheLista righe_fornitori();

} // namespace payments
