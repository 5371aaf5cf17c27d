#pragma once
// The document core shared by the document editors (business, professional, incoming): the
// document keys, the lines in the edit buffer, and the document as a value (Documento) that the
// save checks read and the save writes. It knows no widget and opens no box: each routine returns
// what failed (the message text, "Errore: ...") and the editor shows it.
// Every write checks its result; writes of several statements run in one writer transaction.
#include "app/currency.h"
#include "app/lettura.h"
#include "db/query.h"
#include "documents/totali.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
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

// A typed box of an editor as a field of a document or a line: the value its text gave, and the
// text as typed (app::Letto). A check that needs a value the box did not give refuses the
// document or the line in its turn, naming what was typed.
template <typename T> using Campo = app::Letto<T>;

// A box's text read once by `leggi` (leggi_data, leggi_numero, numero_documento, ...): where an
// editor fills its document or takes its line editor, and nowhere in the core.
template <typename T> Campo<T> campo_letto(const QString &testo, std::optional<T> (*leggi)(const QString &))
{
    return app::letto(testo, leggi);
}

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
    int segno = 1; // the multiplier of the totals, 1 or -1 as v_tipologie_documenti reads it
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

// The line editor's boxes, read once where the editor takes them.
struct CaselleRiga
{
    Campo<double> quantita, prezzo, aliquota, sconto;
    QString unita_misura;
};

// The range checks of a line that the editor's own checks passed: quantity and price within what exact
// money holds, the line's net amount and VAT, and the document's totals with this line (in place
// of line `sostituisce`, -1 for a new line) within IMPORTO_MASSIMO. Empty when it fits.
QString controllo_importi_riga(const QString &id_fattura, const RigaElemento &riga, qint64 sostituisce = -1);

// The refusal of a number box that did not parse: `messaggio`, with the hint for what was typed.
Verifica rifiuto_numero(const Campo<double> &casella, const char *messaggio);
// The last line checks of every editor, in this order: price, VAT rate and discount must be
// numbers, each refused with its own message.
Verifica controllo_prezzo_aliquota_sconto(const CaselleRiga &caselle, const std::array<const char *, 3> &messaggi);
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

// ---- opening a stored document ----

// Open copy: appends a buffer row for each stored line of `fattura`; deletes nothing. Its number
// of lines in Esito::righe.
dati::Esito trasferisci_elementi_fatturati(const QString &fattura);

// Opening a stored document: its key taken for this session, its buffer rows deleted and its
// stored lines copied in, in one transaction.
dati::Esito apri_nel_buffer(const QString &id_fattura);

// True when a header of `id_fattura` is stored.
bool documento_archiviato(Archivio archivio, const QString &id_fattura);

// ---- a document as a value ----

// The editor a document is made in. Its header table, the header columns its save writes, its
// save checks and the rules of its totals follow from it.
enum class Genere { Impresa, Professionista, Entrata };
Archivio archivio_di(Genere genere);

// A line as the edit buffer and the stored lines hold it: a value missing in the row stays
// missing through a save.
struct RigaDocumento
{
    std::optional<qint64> id_articolo;
    std::optional<double> quantita, prezzo_unitario, aliquota_iva, sconto;
    QString unita_misura;          // a null text is a missing unit, an empty one an empty unit
    std::optional<Currency> netto; // the line's net amount (totale_imponibile_riga); none on incoming lines
    // Columns no window writes, carried between buffer and stored lines unchanged.
    std::optional<double> perc_deducibile, perc_deducibile_contropartita;
    std::optional<qint64> contropartita, commessa;
};
// The buffer line the line editor writes for `riga`, with its net amount when `con_totale`.
RigaDocumento riga_documento(const RigaElemento &riga, bool con_totale = true);
// The buffer lines of a key, in insertion order.
QList<RigaDocumento> righe_documento(const QString &id_fattura);

// The transport data of a header, as typed.
struct Trasporto
{
    QString mezzo, causale, colli, porto, aspetto, luogo, inizio, lordo, netto;
};

// A document: its header as the user gave it (the texts as typed, the typed boxes as values, the
// choices by their ids), its lines and the totals the engine computes from them
// (calcola_documento). The save checks read it and the save writes header, lines and totals from
// it; nothing is read back from a window, and no text of it is parsed again.
struct Documento
{
    Genere genere = Genere::Impresa;
    QString id_fattura;
    int tipologia_fattura = 0;
    QString descrizione_tipologia; // the type's name as the type combo shows it
    int numerazione = -1;
    qint64 id_cliente = -1;
    qint64 id_magazzino = 0; // goods-out (outgoing) or goods-in (incoming) deposit; 0 = none
    // The number (a whole number), the date and the due date, the further discount (percent;
    // only a business document has one) and the VAT chargeability.
    Campo<qint64> numero;
    Campo<QDate> data, scadenza;
    std::optional<Campo<double>> sconto_ulteriore;
    Campo<Esigibilita> esigibilita_iva;
    QString riferimento_bolla, numero_ordine, note, codice_destinatario, cig, cup;
    qint64 id_agente = -1;
    qint64 id_modalita_pagamento = 0;
    QString modalita_pagamento; // the payment method as its combo shows it (typed text too)
    qint64 id_condizione_pagamento = -1;
    qint64 id_conto_bancario = 0; // 0: none chosen; -1: the empty entry chosen
    Trasporto trasporto;
    QString vettore, partita_iva_vettore, destinazione_indirizzo, riferimento_acquisto;
    std::optional<Cassa> cassa; // a professional's rates
    // A professional's document saved before its rates were kept with it, whose stored figures
    // neither the company's rates nor any rates its amounts give reproduce: its figures are the
    // stored ones, the rates it was computed with are unknown (leggi_documento).
    bool aliquote_sconosciute = false;
    QList<RigaDocumento> righe;
    // The engine's figures; nullopt before calcola_documento, without a type the document can
    // name, or when they cannot be had (errore_totali then says why).
    std::optional<Totali> totali;
    QString errore_totali;
};

// The delivery address a business document stores: an empty one is the party's own, "Lo Stesso".
QString indirizzo_destinazione(const QString &indirizzo);

// Computes d.totali from d.righe by the rules of its kind and type: the type's sign, a business
// document's further discount and split payment, a professional's contribution and withholding.
// The one way a document's figures are had: the editors, the save, and every reader of a stored
// document (leggi_documento) go through it.
void calcola_documento(Documento &d);

// The company's rates and kinds of a professional's fund and withholding (its first row; an
// empty rate counts as 0): what the professional editor reads when it opens. A reading that stops
// on an error throws dati::ErroreLettura.
Cassa cassa_azienda();

// A stored document read back as the document value its editor holds once it has opened it: its
// kind (an outgoing document whose type is the professional editor's, uscita = 2, is a
// professional's; any other outgoing one a business document); of its header the type, party,
// series, deposit, number, dates, order number, CIG and CUP, further discount and chargeability;
// its stored lines; a professional's rates and kinds as saved with it, with the contribution and
// withholding it was saved with (so that it reads back as saved: a caller that changes its lines
// drops them, as the editor holds none); and the figures calcola_documento computes from them.
// A professional's document saved before its rates were kept takes the company's rates when they
// give its stored figures to the cent, otherwise rates its stored amounts give (the percent the
// contribution, its VAT and the withholding are of the fee, whole or to one or two decimals) when
// those do; the kinds are the company's. When none does, it takes the company's rates with the
// stored contribution and withholding, and is marked aliquote_sconosciute. Header, type and lines
// come from one reading. nullopt, with `errore`, when no such header is stored; a reading that
// stops on an error throws dati::ErroreLettura (a document read in part is none); a document whose
// type is gone has no figures, as in its editor.
std::optional<Documento> leggi_documento(Archivio archivio, const QString &id_fattura, QString *errore = nullptr);

// Stored documents of one archive read one after another, each as leggi_documento reads it,
// through one statement prepared once: a print of a range of documents reads each of them once
// and prepares its reading once. Besides the document, a reading can give more of its header and
// of each of its lines, from the same rows. Used on the thread (and connection) that made it.
class LettoreDocumenti
{
public:
    // SQL expressions read with each document: over its header `f` and its type `t` (left
    // joined), once; over each stored line `e` and its article `a` (left joined: Null where the
    // article is gone), once per line.
    struct Aggiunte
    {
        QStringList testata;
        QStringList riga;
    };
    // What they gave: the header's, and each line's in the lines' order.
    struct Aggiunti
    {
        QVariantList testata;
        QList<QVariantList> righe;
    };

    explicit LettoreDocumenti(Archivio archivio, const Aggiunte &aggiunte = {});
    ~LettoreDocumenti();
    LettoreDocumenti(const LettoreDocumenti &) = delete;
    LettoreDocumenti &operator=(const LettoreDocumenti &) = delete;
    // leggi_documento of `id_fattura`, the values asked for in `aggiunti`. The company's fund
    // rates, for a professional's document, are read once for every document the reader reads.
    std::optional<Documento> leggi(const QString &id_fattura, QString *errore = nullptr, Aggiunti *aggiunti = nullptr);

private:
    Archivio archivio;
    int n_testata = 0;
    int n_riga = 0;
    dati::Istruzione istruzione;
    std::optional<Cassa> cassa;
};

// ---- save and delete, each one writer transaction ----

// The save, in one transaction begun as a writer (a second copy saving at the same moment waits):
// the save checks of the document's kind run inside it, so the numbering checks see what is stored
// when the document is written, and last, for a stored document, the check that its payments do not
// stand beyond its new total (payments::pagamenti_oltre_il_totale, refused with a message that says
// so); then scrivi_documento. Any failure rolls everything back (stored lines, header and buffer as
// they were): the editor keeps its lines and boxes, shows the error and never the success message.
// The outcome says whether the document is `nuovo` (its header did not exist before), whether the
// checks passed (`verificato`: a failure after them is a write that failed) and the checks'
// warnings (`avvisi`), to show before the confirmation.
dati::Esito salva_documento(const Documento &d);

// The writes of a save, inside the caller's transaction and without its checks: the document's
// stored lines replaced by its lines (the outgoing ones marked stato 0), the buffer rows of its
// key deleted and the count of stored lines compared, the header inserted (`nuovo`) or rewritten
// with its columns and totals, the key let go. Fails when a statement fails, when the count
// differs (the message names a "fattura" or, for the incoming archive, a "documento"), or when a
// rewrite finds no header ("ERRORE: Dcoumento non trovato.").
dati::Esito scrivi_documento(const Documento &d, bool nuovo);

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

// The due date proposed from the document date (the boxes as read): 30 days after `data` when
// there is a date and no due date; nullopt otherwise (nothing to change).
std::optional<QDate> proposta_scadenza(const std::optional<QDate> &data, const std::optional<QDate> &scadenza);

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
