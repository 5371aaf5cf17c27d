#pragma once
// The payment methods (table modalita_pagamenti): their checks and writes. No widget here: the
// window fills a ModalitaPagamento from its boxes and shows what these return.
#include "app/lettura.h"
#include "app/registro.h"
#include "db/query.h"

#include <QString>

namespace registri {

struct ModalitaPagamento
{
    QString nome;
    Letto<double> priorita;
};

// The checks in their order: a priority, a name. The message of the first that fails; empty
// when the method may be stored.
QString controllo_modalita(const ModalitaPagamento &m);

// Its writes (app/registro.h): inserisci, modifica and elimina by id_modalita.
extern const app::Registro<ModalitaPagamento> MODALITA_PAGAMENTI;

} // namespace registri
