#pragma once
// The document core shared by the three document editors (business, professional, incoming).
// It works on an editor's own state -- document key, type, party, lines -- and knows no widget:
// an editor reads its boxes, calls these routines and shows what they return. Messages that the
// routines show go through the platform message service, as every window's do.
#include "app/currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

// Which header table a document lives in. Both directions share the edit buffer `elementi`
// and the stored lines `elementi_fatturati`.
enum class Archivio { Uscita, Entrata };

// "fatture_uscita" / "fatture_entrata".
QString tabella_testata(Archivio archivio);
// "pagamenti" / "pagamenti_entrata": the payments that point at a header by id_numero.
QString tabella_pagamenti(Archivio archivio);

// ---- document key ----

// A new document key (date, time and a random 0-99, as the session id). It is drawn again while
// the key is already used by a buffer row, a stored line or a header of either direction.
QString nuova_chiave_documento();

// ---- document types ----

struct Tipologia
{
    int tipo = 0;
    QString nome;
    int numerazione = -1;
    int segno = 1;
    int magazzino = 0;
    QVariant proponi_prezzi;   // may be Null: then no price rule applies
    QString report;
};
// The tipologie_documenti row of `tipo`, nullopt when there is none (also for tipo 0).
std::optional<Tipologia> leggi_tipologia(int tipo);

// ---- parties ----

// A party joined with its town, as the editors show and the headers snapshot it.
struct DatiCliente
{
    qint64 id_cliente = -1;
    int tipo_cf = 0;
    QString ragione_sociale, indirizzo, cap, citta, provincia, nazione, pi, codfis;
    QVariant sconto_accordato, sconto_ulteriore_cliente;
};
// nullopt when the party does not exist or has no town.
std::optional<DatiCliente> leggi_cliente(qint64 id_cliente);

// ---- lines in the edit buffer ----

struct RigaElemento
{
    qint64 id_articolo = -1;
    double quantita = 0;
    double prezzo_unitario = 0;
    double aliquota_iva = 0;
    QString unita_misura;
    double sconto = 0;
};

// The line net amount: quantity x price less the discount percent, as currency.
Currency imponibile_riga(double quantita, double prezzo_unitario, double sconto);

// The line-editor checks in their fixed order; the first failure is shown (information box)
// and the answer is false. The texts are the boxes as typed.
bool controllo_elementi(const QString &quantita, const QString &id_fattura, qint64 id_articolo,
                        const QString &prezzo, const QString &aliquota, const QString &sconto);
// The line as the checked boxes give it (call after controllo_elementi).
RigaElemento riga_da_caselle(qint64 id_articolo, const QString &quantita, const QString &prezzo,
                             const QString &aliquota, const QString &unita_misura, const QString &sconto);

// Adds a buffer row of key `id_fattura`; returns its id_elemento (-1 on failure).
// `con_totale`: the outgoing editors store the line net amount, the incoming one leaves it empty.
qint64 inserisci_elemento(const QString &id_fattura, const RigaElemento &riga, bool con_totale = true);
// Rewrites buffer row `id_elemento`; false when there is no such row.
bool modifica_elemento(qint64 id_elemento, const QString &id_fattura, const RigaElemento &riga,
                       bool con_totale = true);
// Deletes one buffer row.
void elimina_elemento(qint64 id_elemento);
// A buffer row, nullopt when there is none. The values as stored (Null stays Null).
struct ElementoLetto
{
    qint64 id_articolo = -1;
    QVariant quantita, prezzo_unitario, aliquota_iva, unita_misura, sconto;
};
std::optional<ElementoLetto> leggi_elemento(qint64 id_elemento);
// codice_articolo of the article of buffer row `id_elemento` ("" when none).
QString codice_articolo_elemento(qint64 id_elemento);

// The rows of an editor's line list: two caption rows (id -1), then one row per buffer line of
// the key whose article exists, in insertion order.
struct RigaLista
{
    QString testo;
    qint64 id = -1;
};
QList<RigaLista> righe_elementi(const QString &id_fattura);

// Number of buffer rows / stored lines of a key.
int conta_elementi(const QString &id_fattura);
int conta_elementi_fatturati(const QString &id_fattura);
// Deletes the buffer rows of a key (reset, close, open).
void svuota_elementi(const QString &id_fattura);

// ---- the two copies between buffer and stored lines ----

// Save copy: the buffer rows of `fattura` replace its stored lines, then the buffer rows go.
// Runs inside the caller's transaction (salva_documento). `stato_zero`: the outgoing saves mark
// each stored line stato 0, the incoming save leaves it empty. False, with `errore`, when a
// statement fails or the stored count differs from the buffer count.
bool trasferisci_elementi(const QString &fattura, bool stato_zero, QString *errore);
// Open copy: appends a buffer row for each stored line of `fattura`; deletes nothing. Returns
// the number of lines copied.
int trasferisci_elementi_fatturati(const QString &fattura);

// ---- header rows ----

struct Colonna
{
    QString nome;      // a column name written in the code, never typed by a user
    QVariant valore;
};

// Inserts (nuovo) or rewrites the header row of `id_fattura` in `tabella` with the given columns
// (id_fattura is added by the routine). False with `errore` on failure; a rewrite that finds no
// row fails with "ERRORE: Dcoumento non trovato.".
bool scrivi_testata(const QString &tabella, const QString &id_fattura, bool nuovo,
                    const QList<Colonna> &colonne, QString *errore);

// True when a header of `id_fattura` is stored.
bool documento_archiviato(Archivio archivio, const QString &id_fattura);

// ---- save and delete, each one transaction ----

struct EsitoSalvataggio
{
    bool riuscito = false;
    bool nuovo = false;   // the header did not exist before the save
};

// Writes the header with `scrivi(nuovo, errore)` -- usually scrivi_testata with the editor's
// columns. The save is one transaction: the stored lines are replaced from the buffer and the
// counts compared, the header is written, the buffer of the key is emptied. Any failure rolls
// everything back (stored lines, header and buffer as they were) and shows "Errore: ..." in an
// error box; nothing else is shown here, so the editor confirms only a save that succeeded.
EsitoSalvataggio salva_documento(Archivio archivio, const QString &id_fattura, bool stato_zero,
                                 const std::function<bool(bool nuovo, QString *errore)> &scrivi);

// The header data the delete shows in its question.
struct TestataDocumento
{
    qint64 id_numero = 0;
    QString descrizione_tipologia;
    QString ragione_sociale_dest;
};
std::optional<TestataDocumento> leggi_testata(Archivio archivio, const QString &id_fattura);

// True when a payment is recorded on the document of record number `id_numero`.
bool ha_pagamenti(Archivio archivio, qint64 id_numero);

// Deletes stored lines, header and buffer rows of the key in one transaction. On failure
// nothing is deleted, "Errore: ..." is shown and the answer is false.
bool cancella_documento(Archivio archivio, const QString &id_fattura);

// "Elimina Documento" of the outgoing editors: nothing without a key or for a document never
// stored; refused with its message when a payment is recorded; asks the question; on Yes
// deletes (cancella_documento). True when the document was deleted: the editor then resets,
// confirms "Cancellazione e effettuata con successo." and hides its line list.
bool elimina_documento(Archivio archivio, const QString &id_fattura);

// ---- small helpers of the header boxes ----

// The due date proposed from the document date: 30 days after `data` when `data` is a date and
// `scadenza` is not; nullopt otherwise (nothing to change).
std::optional<QString> proposta_scadenza(const QString &data, const QString &scadenza);
