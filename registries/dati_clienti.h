#pragma once
// The register of customers, suppliers, banks and general accounts (table clienti): its checks
// and writes. No widget here: the window fills a SchedaCliente from its boxes and shows what
// these return.
#include "app/lettura.h"
#include "db/query.h"

#include <QDate>
#include <QString>

namespace registri {

// A party as the register edits it: the texts as typed, the towns, kind and payment method by
// their ids, the discounts as read from their boxes.
struct SchedaCliente
{
    QString ragione_sociale, indirizzo, pi, codfis, nome, cognome, telefono_uff, telefono_cell, email, sito, fax,
        abi_cab_cc, indirizzo_operativo;
    qint64 citta = 0;           // the legal seat's town
    qint64 citta_operativo = 0; // the operational seat's town
    QDate data_registrazione;   // stored with every write: the day of the last save
    qint64 tipo_cf = -1;
    qint64 modalita_pagamento = -1;
    Letto<double> sconto_accordato, sconto_ulteriore_cliente;
};

// The checks in their order: a company name or both first name and surname, an existing legal
// town, the two discounts. The message of the first that fails; empty when the party may be stored.
QString controllo_cliente(const SchedaCliente &c);

// Each runs the checks first; a refusal carries its message and writes nothing.
dati::Esito inserisci_cliente(const SchedaCliente &c);
dati::Esito modifica_cliente(qint64 id_cliente, const SchedaCliente &c);

// True when a document of either direction names the party: it keeps the party.
bool cliente_movimentato(qint64 id_cliente);
// The refusal of a delete of such a party.
QString messaggio_cliente_movimentato();
// Deletes the party; refused with that message when a document names it, checked inside the
// write (another copy may have saved one since the question).
dati::Esito elimina_cliente(qint64 id_cliente);

} // namespace registri
