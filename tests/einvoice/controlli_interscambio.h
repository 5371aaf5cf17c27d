#pragma once
// What the exchange system checks in a received invoice once it has passed the schema: the
// content checks that make it refuse a valid file (each failure names the system's code), and the
// file's figures against the totals the program stored.
#include "app/currency.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

// The failures, one per line; empty when the file would be accepted. `ricezione` is the day the
// file would reach the system.
QStringList rifiuti_interscambio(const QByteArray &xml, const QDate &ricezione);

// The figures a document stores, in the file's sign (positive for a credit note).
struct TotaliMemorizzati
{
    Currency imponibile, iva, da_pagare, contributo_cassa;
};

// Where the file's summaries, document total, amount to pay and fund contribution differ from
// the stored figures; empty when they add up to the cent.
QStringList differenze_dai_totali(const QByteArray &xml, const TotaliMemorizzati &t);

// A file name the system takes: "IT", 11 to 16 letters and digits, "_", a progressive of one to
// five letters and digits, ".xml".
bool nome_file_accettato(const QString &nome);
