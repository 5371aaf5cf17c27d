#pragma once
// The document core shared by the document editors (business, professional, incoming). It works
// on an editor's own state -- document key, type, party, lines -- and knows no widget and opens no
// box: each routine returns what failed (the message text, "Errore: ...") and the editor shows it.
// Every write checks its result; writes of several statements run in one writer transaction.
#include "app/currency.h"
#include "db/query.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace documenti {

// Which header table a document lives in. Both directions share the edit buffer `elementi`
// and the stored lines `elementi_fatturati`.
enum class Archivio { Uscita, Entrata };

// "fatture_uscita" / "fatture_entrata".
QString tabella_testata(Archivio archivio);
// "pagamenti" / "pagamenti_entrata": the payments that point at a header by id_numero.
QString tabella_pagamenti(Archivio archivio);

// The outcome of a check: the first failure's message (empty: passed) and the warnings shown on
// the way ("Attenzione, ..."), which let the action go on.
struct Verifica
{
    QString errore;
    QStringList avvisi;
    bool ok() const { return errore.isEmpty(); }
    static Verifica fallita(const QString &messaggio) { return Verifica{messaggio, {}}; }
};

// ---- document keys and who holds them ----
//
// An editor holds the key of the document it shows. A key is held by one running copy at a time
// (table documenti_aperti): a new key is drawn until it is free everywhere and taken at once, and
// a stored document open in another running copy cannot be opened. Leaving a key (a new key, the
// open of another document, the reset, the close) deletes its buffer rows and lets it go.

// A new document key (date, time and a random 0-99, as the session id), taken for this session;
// `lasciata`, the key the editor held, goes in the same transaction (its buffer rows with it).
// It is drawn again while the key is used by a buffer row, a stored line or a header of either
// direction, or held by any copy. nullopt with `errore` when the database refuses the write
// (nothing changed then).
std::optional<QString> nuova_chiave_documento(QString *errore = nullptr, const QString &lasciata = QString());
// Takes the key of a stored document for this session; refused while another running copy holds
// it ("Errore: il documento è aperto in un'altra copia del programma.").
dati::Esito prendi_chiave(const QString &id_fattura);
// Deletes the buffer rows of `id_fattura` and lets the key go (empty key: nothing to do).
dati::Esito lascia_chiave(const QString &id_fattura);
// Removes what copies that no longer run left: their keys and every buffer row that no running
// copy holds. Runs when an editor opens and before an article is deleted.
void pulisci_buffer_abbandonati();

// ---- document types ----

struct Tipologia
{
    int tipo = 0;
    QString nome;
    int numerazione = -1;
    int segno = 1;
    int magazzino = 0;
    QVariant proponi_prezzi; // may be Null: then no price rule applies
    QString report;
};
// The tipologie_documenti row of `tipo`, nullopt when there is none (also for tipo 0).
std::optional<Tipologia> leggi_tipologia(int tipo);

// ---- parties ----

using DatiCliente = dati::Cliente;
using dati::leggi_cliente;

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

// The line editor's boxes as typed.
struct CaselleRiga
{
    QString quantita, prezzo, aliquota, sconto, unita_misura;
};

// The range checks of a line that the editor's own checks passed: quantity and price within what exact
// money holds, the line's net amount and VAT, and the document's totals with this line (in place
// of line `sostituisce`, -1 for a new line) within IMPORTO_MASSIMO. Empty when it fits.
QString controllo_importi_riga(const QString &id_fattura, const RigaElemento &riga, qint64 sostituisce = -1);

// The outgoing editors' line checks in their fixed order (the editor adds the range checks).
Verifica controllo_elementi(const CaselleRiga &caselle, const QString &id_fattura, qint64 id_articolo);
// The line as the checked boxes give it.
RigaElemento riga_da_caselle(qint64 id_articolo, const CaselleRiga &caselle);

// Adds a buffer row of key `id_fattura`; its id in Esito::id.
// `con_totale`: the outgoing editors store the line net amount, the incoming one leaves it empty.
dati::Esito inserisci_elemento(const QString &id_fattura, const RigaElemento &riga, bool con_totale = true);
// Rewrites buffer row `id_elemento`; righe 0 when there is no such row.
dati::Esito modifica_elemento(qint64 id_elemento, const QString &id_fattura, const RigaElemento &riga,
                              bool con_totale = true);
// Deletes one buffer row.
dati::Esito elimina_elemento(qint64 id_elemento);
// A buffer row, nullopt when there is none. The values as stored (Null stays Null).
struct ElementoLetto
{
    qint64 id_articolo = -1;
    QVariant quantita, prezzo_unitario, aliquota_iva, unita_misura, sconto;
};
std::optional<ElementoLetto> leggi_elemento(qint64 id_elemento);
// codice_articolo of the article of buffer row `id_elemento` ("" when none).
QString codice_articolo_elemento(qint64 id_elemento);

// The buffer lines of a key whose article exists, in insertion order, as the line lists show
// them: the article's code, brand, model and current unit, each number of the line as its plain
// text (empty when missing) and the line's net amount from the totals engine.
struct ElementoLista
{
    qint64 id = -1;
    QString codice, marca, modello, unita;
    QString quantita, aliquota, prezzo, sconto, netto;
};
QList<ElementoLista> elementi_lista(const QString &id_fattura);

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

// ---- the two copies between buffer and stored lines ----

// Save copy: the buffer rows of `fattura` replace its stored lines, then the buffer rows go.
// Runs inside the caller's transaction (salva_documento). `stato_zero`: the outgoing saves mark
// each stored line stato 0, the incoming save leaves it empty. Fails when a statement fails or
// the stored count differs from the buffer count (the message names a "fattura" or, for the
// incoming archive, a "documento").
dati::Esito trasferisci_elementi(const QString &fattura, bool stato_zero, Archivio archivio = Archivio::Uscita);
// Open copy: appends a buffer row for each stored line of `fattura`; deletes nothing. Its number
// of lines in Esito::righe.
dati::Esito trasferisci_elementi_fatturati(const QString &fattura);

// Opening a stored document: its key taken for this session, its buffer rows deleted and its
// stored lines copied in, in one transaction.
dati::Esito apri_nel_buffer(const QString &id_fattura);

// ---- header rows ----

using dati::Colonna;

// Inserts (nuovo) or rewrites the header row of `id_fattura` in `tabella` with the given columns
// (id_fattura is added by the routine). A rewrite that finds no row fails with
// "ERRORE: Dcoumento non trovato.".
dati::Esito scrivi_testata(const QString &tabella, const QString &id_fattura, bool nuovo,
                           const QList<Colonna> &colonne);

// True when a header of `id_fattura` is stored.
bool documento_archiviato(Archivio archivio, const QString &id_fattura);

// ---- save and delete, each one writer transaction ----

struct EsitoSalvataggio
{
    bool riuscito = false;
    bool nuovo = false; // the header did not exist before the save
    QString errore;     // "Errore: ..." when it failed (a failed check's message too)
    QStringList avvisi; // warnings of the checks, to show before the confirmation
};

// The save, in one transaction begun as a writer (a second copy saving at the same moment waits):
// `controllo(nuovo)` runs the save checks inside it, so the numbering checks see what is stored
// when the document is written; then the stored lines are replaced from the buffer and the counts
// compared, `scrivi(nuovo)` writes the header, the buffer of the key is emptied and the key let go
// (the editor resets after a save). Any failure
// rolls everything back (stored lines, header and buffer as they were): the editor keeps its lines
// and boxes, shows the error and never the success message.
EsitoSalvataggio salva_documento(Archivio archivio, const QString &id_fattura, bool stato_zero,
                                 const std::function<Verifica(bool nuovo)> &controllo,
                                 const std::function<dati::Esito(bool nuovo)> &scrivi);

// The header data the delete shows in its question.
struct TestataDocumento
{
    qint64 id_numero = 0;
    QString descrizione_tipologia;
    QString ragione_sociale_dest;
};
std::optional<TestataDocumento> leggi_testata(Archivio archivio, const QString &id_fattura);
// "Confermi la cancellazione del documento? " and the type, record number and party lines.
QString domanda_cancellazione(const TestataDocumento &t);
// The refusal of a delete while payments are recorded on the document.
QString messaggio_con_pagamenti();

// True when a payment is recorded on the document of record number `id_numero`.
bool ha_pagamenti(Archivio archivio, qint64 id_numero);

// Deletes stored lines, header and buffer rows of the key and lets the key go, in one
// transaction; nothing is deleted when it fails.
dati::Esito cancella_documento(Archivio archivio, const QString &id_fattura);

// ---- small helpers of the header boxes ----

// The due date proposed from the document date: 30 days after `data` when `data` is a date and
// `scadenza` is not; nullopt otherwise (nothing to change).
std::optional<QString> proposta_scadenza(const QString &data, const QString &scadenza);

} // namespace documenti

// The names the windows of other folders have always used.
using documenti::Archivio;
using documenti::conta_elementi;
using documenti::conta_elementi_fatturati;
using documenti::documento_archiviato;
using documenti::ha_pagamenti;
using documenti::leggi_testata;
using documenti::leggi_tipologia;
using documenti::proposta_scadenza;
using documenti::tabella_pagamenti;
using documenti::tabella_testata;
using documenti::TestataDocumento;
using documenti::Tipologia;
