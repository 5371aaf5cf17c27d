#pragma once
// Builders of the rows a test needs: a party, an article, and a document stored through the
// document core, its totals computed by the totals engine (never typed by hand), so that what a
// test stores is what the program would have stored.
#include "app/currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace prova {

// The company row filled in as an electronic invoice needs it (ROSSI FORNITURE SRL of Milan,
// VAT number 07342150963, the professional rates 4 % fund, 22 % its VAT, 20 % withholding).
void azienda();

// A party, by default of town 3986 (a town that ships with the database). Its id.
struct Cliente
{
    QString ragione_sociale = QStringLiteral("ROSSI SRL");
    int tipo_cf = 1;
    QString indirizzo = QStringLiteral("VIA ROMA 1");
    QString pi = QStringLiteral("01234567890");
    QString codfis = QStringLiteral("01234567890");
    QVariant sconto_accordato = 0;
    QVariant sconto_ulteriore = 0;
    qint64 citta = 3986;
    QString abi_cab_cc;
    qint64 id = 0; // 0: the database gives the key
};
qint64 cliente(const Cliente &c = {});

// An active, stock-managed article, by default of category "VARIE" (made when missing). Its id.
struct Articolo
{
    QString codice = QStringLiteral("ART");
    QString marca = QStringLiteral("MARCA");
    QString modello = QStringLiteral("MODELLO");
    QVariant prezzo_vendita = 10.0;
    double aliquota = 22;
    QString unita_misura = QStringLiteral("PZ");
    int mov_magazzino = 1;
    int stato = 1;
    qint64 tipologia = 0; // 0: "VARIE"
    QVariant prezzo_listino;
};
qint64 articolo(const Articolo &a = {});

// A line of a document; without an article the builder's own is used.
struct Riga
{
    double quantita = 1;
    double prezzo = 0;
    double aliquota = 22;
    double sconto = 0;
    qint64 id_articolo = 0;
};

// A stored outgoing document.
struct Documento
{
    int tipo = 1; // tipologie_documenti.tipo
    qint64 numero = 1;
    QString data = QStringLiteral("2015-03-05");
    qint64 cliente = 0; // 0: the builder makes one
    double sconto_ulteriore = 0;
    bool scissione_pagamenti = false; // split payment
    // One line of 1 x 100 at 22 %, made by count and value: a list written as braces here would be
    // copied from a temporary array in every constructor, which GCC at -O3 takes for uninitialized.
    QList<Riga> righe = QList<Riga>(1, Riga{1, 100, 22, 0});
    QVariantMap colonne; // other header columns, written as given
    QString chiave;      // empty: one is made
};

// Stores the document as the save writes it, through the core's document value: its lines, its
// header with the engine's totals (a professional type's contribution and withholding from the
// company's rates), in one transaction. Returns its id_numero; fails the test when the writes fail.
qint64 documento(const Documento &d);

// The header columns an electronic invoice needs besides what the save writes: a public office of
// Milan as the recipient, paid in cash in one payment (for Documento::colonne).
QVariantMap colonne_fattura_pa();

// The key of a stored document.
QString chiave(qint64 id_numero);

} // namespace prova
