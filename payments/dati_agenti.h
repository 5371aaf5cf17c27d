#pragma once
// The agents register (table agenti): its checks and writes. No widget here: the window fills an
// Agente from its boxes and shows what these return.
#include "app/lettura.h"
#include "app/registro.h"
#include "db/query.h"

#include <QString>

namespace payments {

struct Agente
{
    QString codice;
    Letto<double> percentuale; // the commission percent
    QString nome, cognome;
    QString ragione_sociale; // may hold several lines
};

// The checks in their order: a code, then a commission percent, an Italian number of at most 100
// either way (no commission is larger than the sale it is earned on, so every commission stays an
// amount the program can hold exactly). The message of the first that fails; empty when the
// agent may be stored.
QString controllo_agente(const Agente &a);

// Its writes (app/registro.h): inserisci and modifica by id_agente. Deleting an agent has its own
// guard (elimina_agente, payments/provvigioni.h).
extern const app::Registro<Agente> AGENTI;

} // namespace payments
