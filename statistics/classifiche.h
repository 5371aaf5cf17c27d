#pragma once
// The ranking of customers and suppliers by their all-time taxable turnover (invoice class).
#include "app/currency.h"

#include <QList>
#include <QString>

namespace statistics {

struct RigaClassifica
{
    Currency totale;
    QString nome;
};

// Customers: one row per party and party name stored on its outgoing documents, highest first.
QList<RigaClassifica> classifica_clienti();
// Suppliers: one row per party of the incoming documents, named as the register names it now.
QList<RigaClassifica> classifica_fornitori();

// The list row: the total with two decimals and grouped thousands (15), " ", the name
// upper-cased (30): "1.200.000,00    ROSSI SRL".
QString riga_classifica(const RigaClassifica &riga);

} // namespace statistics
