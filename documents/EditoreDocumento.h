#pragma once
// The base of the document editors (business, professional, incoming): it owns what they share --
// the party panel and its searches, the article finder, the line editor and the line list, the
// header combos, the type and numbering, and the Genera / Salva / Elimina / reset / close flows --
// and asks its subclass, through the hooks below, for what differs: the totals and their boxes,
// its own boxes of the document it holds and of a stored header, the price rule, the kind of
// document (business, professional, incoming), the list rows and the texts of the messages. The
// document itself -- its checks, totals and save -- is the core's (documento.h): the editor fills
// a Documento from its boxes in one place (documento) and shows the totals the core computes.
//
// The base makes the shared controls under their established names (List3, Text21, Text5,
// Combo5, Command6, ...) and connects them; the subclass lays them out with its own controls and
// may rename the few that differ. Each editor starts the same way (avvia: its controls, then its
// load); the outgoing editors share their window's frame (disponi_uscita) and their load, the
// business and the incoming editors their transport boxes (CaselleTrasporto). Other windows hand
// work to an editor through its public members (the article picker, the quick new-article
// windows, the related-documents picker, the lists).
//
// How the editors differ through the hooks:
//  - each: its totals boxes (mostra_totali);
//  - business: its own header lists at the start (carica_liste_testata), the delivery address
//    and the chargeability entries last (fine_avvio), the stock box hidden for an article that
//    moves no stock (mostra_giacenza);
//  - professional: genere() Professionista, the chargeability entries and its rates last at the
//    start (fine_avvio), the company's rates in the document (its Cassa), its recalculation
//    (calcolo_fattura: a refused rate is said) and the six totals boxes, reset_elemento's "22",
//    no further discount (Documento::sconto_ulteriore left nullopt), the type query (uscita = 2);
//  - incoming: genere() Entrata, its own load (carica_finestra), con_totale_riga() false (no net
//    amount on buffer rows), controllo_elementi with its own order and texts,
//    riempi_celle_elemento with the purchase price, its stock box always shown (0 for an article
//    that moves none: mostra_giacenza), riga_cliente and the list rows its own, no number
//    proposed, no due date proposed, the party kept at the reset, no print.
#include "db/istruzione.h"
#include "documents/documento.h"
#include "documents/numerazione.h"
#include "documents/totali.h"
#include "reports/report.h"

#include <QString>
#include <QVariantList>
#include <QWidget>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace documenti {

class ModelloRighe;

class EditoreDocumento : public QWidget
{
    Q_OBJECT
public:
    explicit EditoreDocumento(QWidget *parent = nullptr);
    ~EditoreDocumento() override;

    // ---- editor state: the public variables other windows read and set ----
    QString id_fattura_corrente;               // document key; empty = no document
    int tipologia_fattura = 0;                 // tipologie_documenti.tipo, 0 = none
    int numerazione = -1;                      // numbering series, -1 = none
    qint64 id_cliente_corrente = -1;           // party, -1 = none
    qint64 id_articolo_corrente = -1;          // article in the line editor, -1 = none
    qint64 id_elemento_corrente = -1;          // line chosen in List1, -1 = none
    qint64 id_numero_passato = 0;              // record number that aggiorna_fattura opens
    qint64 id_magazzino_uscita = 0;            // goods-out deposit, 0 = none
    qint64 id_agente_corrente = -1;            // agent, -1 = none
    qint64 modalita_pagamento_corrente = 0;    // payment method, 0 = none
    qint64 condizione_pagamento_corrente = -1; // payment condition, -1 = none
    qint64 id_conto_bancario = 0;              // firm's bank account: 0 = none chosen, -1 = the empty entry

    // ---- what other windows call ----
    // Opens the stored document id_numero_passato.
    void aggiorna_fattura();
    // Rebuilds the line list from the edit buffer and recomputes the totals.
    void carica_elementi();
    // Fills the article list from a SELECT giving id_articolo, codice_articolo, marca, modello and
    // the category's nome; empty = every article that has a category. No row is chosen.
    void carica_articoli(const QString &query = QString(), const QVariantList &valori = {});
    // Fills the line editor from article `id_articolo` by the type's price rule (proposta_riga; the
    // incoming editor has its own).
    virtual void riempi_celle_elemento(qint64 id_articolo);
    // Fills the party list from a SELECT over clienti joined with comuni; empty = the editor's
    // default parties. No row is chosen; the party stays as it is.
    void carica_clienti(const QString &query = QString(), const QVariantList &valori = {});
    // Chooses a party exactly as a click in the party list does (panel, further discount...).
    virtual void scegli_cliente(qint64 id_cliente);
    // Chooses an article of the article list exactly as a click does; false when the list does
    // not hold it.
    bool scegli_articolo(qint64 id_articolo);

    // The boxes other windows write into.
    QLineEdit *casella_quantita() const { return Text5; }
    QLineEdit *casella_codice_articolo() const { return Text21; }
    QLineEdit *casella_riferimento() const { return Text17; }
    QListView *lista_articoli() const { return List4; }
    QListView *lista_clienti() const { return List3; }
    // The notes box ("Note", several lines).
    QString testo_note() const;
    void imposta_note(const QString &testo);

    // ---- type, numbering, "Genera " ----
    void carica_tipologie_fattura();
    void dammi_prossimo_numero();
    void genera_fattura();

    // ---- lines and totals ----
    virtual Verifica controllo_elementi();
    // Adds the line editor's line to the buffer, without checks.
    dati::Esito inserisci();
    void MODIFICA_ELEMENTO();
    // Deletes one buffer line after the question; the totals are recomputed whatever the answer.
    virtual void cancella_elemento(qint64 id_elemento);
    // Loads one buffer line into the line editor.
    virtual void aggiorna_elementi(qint64 id_elemento);
    virtual void reset_elemento();
    // Recomputes the totals into the editor's boxes (mostra_totali): without a type they keep what
    // they show, totals out of range empty them.
    virtual void calcolo_fattura();

    // ---- lists and combos ----
    void carica_tipologie();
    void carica_pagamenti();
    void carica_conti_bancari();
    void carica_condizioni_pagamento();

    // ---- the document, save, open, delete, reset ----
    // The document the editor holds, from its state and its boxes, with its lines from the edit
    // buffer and the totals the engine computes from them: what the save checks and stores.
    Documento documento() const;
    void inserisci_fattura();
    // Empties the editor: the key's buffer rows go and the key is let go, the boxes are emptied
    // (azzera_campi), the default deposit comes back.
    void reset_fattura();
    void reset_ricerca() {}

    // ---- handlers (connected to the controls; public so that other windows and tests reach them) ----
    void Combo5_click(int indice);
    void Command6_click(); // "Genera "
    void Command3_click(); // "Inserisci Riga"
    void Command2_click(); // "Salva Riga"
    void Command5_click(); // "Elimina Riga"
    void List1_click();
    void List3_click();
    void List4_click();
    void List4_doppio_click();
    void Command9_click();  // "Salva "
    void Command7_click();  // "Elimina Documento"
    void Command1_click();  // "Azzera tutto / Nuovo"
    void Command11_click(); // "Stampa"
    void Command13_click(); // "Documenti Correlati"
    void Text34_focus();    // due-date proposal
    // The party and article searches (an editor with other searches overrides them).
    virtual void Text4_change();
    virtual void Text40_change();
    virtual void Text21_change();
    virtual void text37_change();
    virtual void Text10_change();
    virtual void Text11_change();
    virtual void Combo1_click(int indice);
    void Combo2_click(int indice);
    void Combo6_click(int indice);
    void Combo9_click(int indice);

    ModelloRighe *modello_clienti() const { return clienti; }
    ModelloRighe *modello_articoli() const { return articoli; }

    ControlloReport CrystalReport1;

protected:
    // The start of an editor, from its constructor: its name and title, its controls
    // (costruisci), then its load (carica_finestra).
    void avvia(const QString &nome, const QString &titolo);
    // Makes the editor's own controls and lays the window out (an editor that shows none: nothing).
    virtual void costruisci() {}
    // The window's load. This one is the outgoing editors' (business, professional), in this
    // order: no key; the article categories, the types, the parties and the articles listed; the
    // line editor and the document reset; the payment methods and the bank accounts listed, then
    // the editor's own header lists (carica_liste_testata); the document reset again, so that
    // those lists show a new document's defaults; the payment conditions listed; last, the
    // editor's own steps (fine_avvio).
    virtual void carica_finestra();

    // ---- hooks ----
    // The editor's own header lists, filled at the start before the second reset (the business
    // editor's transport reasons, means of transport, deposits and agents).
    virtual void carica_liste_testata() {}
    // The last steps of the start (the chargeability entries, the professional rates).
    virtual void fine_avvio() {}
    // The kind of document the editor makes; its archive follows from it.
    virtual Genere genere() const { return Genere::Impresa; }
    Archivio archivio() const { return archivio_di(genere()); }
    // The type combo's query (tipo, nome).
    virtual QString query_tipologie_fattura() const = 0;
    // The party list's default query, and a party list row.
    virtual QString query_clienti_predefinita() const;
    virtual QString riga_cliente(const dati::Riga &r) const;
    // An article list row.
    virtual QString riga_lista_articoli(const dati::Riga &r) const;
    // The editor's own boxes into its document (the base has filled the shared ones).
    virtual void riempi_documento(Documento &) const {}
    // The boxes and variables a stored header fills on open (after the shared ones).
    virtual void carica_testata(const dati::Riga &testata) = 0;
    // Empties the editor's own boxes and state at the reset (the base empties the shared ones and
    // shows zero totals).
    virtual void azzera_campi();
    // The editor's totals boxes, each in its one format whoever fills it: the totals recomputed
    // (calcolo_fattura), a stored document's at its open (totali_memorizzati), zeros at a reset;
    // nullopt empties them.
    virtual void mostra_totali(const std::optional<Totali> &totali) = 0;
    // The totals a stored header holds, where the editors' boxes show them: its total in `totale`
    // and `da_pagare` alike (0 for a column the archive does not have).
    static Totali totali_memorizzati(const dati::Riga &testata);
    // The editor's stock box (business, incoming; the others have none) shows article
    // `id_articolo`'s stock as it stands now. giacenza_di runs it.
    virtual void mostra_giacenza(qint64) {}
    // The stock box follows article `id_articolo`: the one picked for the line editor or of the line
    // loaded into it. A reset reads that article's stock again, since a save or a delete moves it.
    void giacenza_di(qint64 id_articolo);
    // The save's checks have passed (its writes may still fail): a box the save fills in for the
    // user shows what is stored ("Lo Stesso").
    virtual void controlli_superati() {}
    // Lines carry their net amount (outgoing) or not (incoming).
    virtual bool con_totale_riga() const { return true; }
    // After a save the editor offers the print.
    virtual bool offre_stampa() const { return true; }
    // The confirmation of a save.
    virtual QString messaggio_salvato(bool nuovo) const;
    // The shown party panel of a stored document.
    virtual QString pannello_cliente(const DatiCliente &c) const;
    // The title of the article card a double click in the article list shows, and whether the
    // card tells if the article moves stock.
    virtual QString titolo_scheda_articolo(const QString &codice) const;
    virtual bool scheda_con_magazzino() const { return true; }
    // The quick new-article window that "Nuovo Articolo" opens.
    virtual QString finestra_nuovo_articolo() const { return QStringLiteral("articolo_inserimento"); }
    // The rows of the line list (two caption rows, then the key's buffer lines).
    virtual QList<RigaLista> righe_lista_elementi() const { return righe_elementi(id_fattura_corrente); }
    // A save has succeeded, before its confirmation is shown; the key is still the saved one.
    virtual void documento_salvato(const QString &) {}
    // The question before a stored document is deleted, and the confirmation after (empty: none).
    virtual QString domanda_eliminazione(const TestataDocumento &t) const { return domanda_cancellazione(t); }
    virtual QString messaggio_eliminato() const { return QStringLiteral("Cancellazione e effettuata con successo."); }
    // The due date proposed from the document date (on entering the box and at the save).
    virtual bool propone_scadenza() const { return true; }
    // The reset lets the party go (the incoming editor keeps it, shown in its panel).
    virtual bool azzera_cliente() const { return true; }
    // "Genera " warns of the gaps in the numbering series.
    virtual bool cerca_discontinuita() const { return true; }
    // After "Inserisci Riga" the new line is chosen in the line list (loading it into the boxes).
    virtual bool sceglie_riga_inserita() const { return true; }
    // After "Salva Riga" has rewritten line `id_elemento` and rebuilt the list: the line is chosen
    // again in the list and the change confirmed.
    virtual void conferma_modifica_elemento(qint64 id_elemento);

    // The upper-cased panel of a stored document's party snapshot and delivery address, as its
    // open shows it.
    static QString pannello_destinatario(const dati::Riga &testata);
    // Opens the movements of one article (without bringing it forward) on the current article,
    // when that window is built; nullptr otherwise.
    QWidget *apri_movimenti_articolo();
    static QLabel *etichetta(const QString &testo);
    // Controls that hide and show keep their place in the layout while hidden, so that the boxes
    // beside them never move under the hand (a quantity typed where "Quantita" stood must land
    // there).
    static void tiene_il_posto(std::initializer_list<QWidget *> controlli);
    // Empties a combo's shown text without choosing an entry.
    static void svuota_combo(QComboBox *c, const QString &testo = QString());
    // Shows an entry of a combo as chosen, without running its choice handling.
    static bool mostra_voce(QComboBox *c, qint64 id);

    // Shows the failure of a write; the box the core's critical messages use.
    void mostra_errore(const QString &errore) const;
    // Shows each text in an information box.
    void mostra_avvisi(const QStringList &avvisi) const;
    // Shows the current type (tipologia_fattura) in Combo5, by its entry; `nome` is the type's
    // name the save writes, shown itself when the type is no longer offered.
    void mostra_tipologia(const QString &nome);
    const QString &nome_tipologia() const { return testo_tipologia; }

    void closeEvent(class QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    // ---- the shared controls, by their established names ----
    // Top band
    QComboBox *Combo5 = nullptr;      // document type
    QPushButton *Command6 = nullptr;  // "Genera "
    QLabel *Label25 = nullptr;        // party panel
    QLabel *Label17 = nullptr;        // hidden: the document key
    QLineEdit *Text4 = nullptr;       // party name search
    QLineEdit *Text40 = nullptr;      // VAT-number search
    QCheckBox *Check1 = nullptr;      // "Fornitori"
    QPushButton *Command1 = nullptr;  // "Azzera tutto / Nuovo"
    QPushButton *Command20 = nullptr; // "Tutti i fornitori"
    QPushButton *Command14 = nullptr; // "Tutti i clienti"
    QListView *List3 = nullptr;       // parties
    // Header
    QLineEdit *Text14 = nullptr;      // date
    QLineEdit *Text15 = nullptr;      // number
    QLineEdit *Text34 = nullptr;      // due date
    QLineEdit *Text17 = nullptr;      // "Riferimento"
    QPushButton *Command13 = nullptr; // "Documenti Correlati"
    QComboBox *Combo2 = nullptr;      // payment method
    QComboBox *Combo6 = nullptr;      // bank account
    QLabel *Label22 = nullptr;        // the account's IBAN
    QComboBox *Combo9 = nullptr;      // payment condition
    QLineEdit *Text8 = nullptr;       // recipient office code
    QLineEdit *Text22 = nullptr;      // CIG
    QLineEdit *Text38 = nullptr;      // CUP
    QLineEdit *Text18 = nullptr;      // order number
    // Lines
    QListWidget *List1 = nullptr;
    QPushButton *Command3 = nullptr, *Command2 = nullptr, *Command5 = nullptr;
    // Article finder
    QLineEdit *Text21 = nullptr;      // code
    QLineEdit *text37 = nullptr;      // full text
    QComboBox *Combo1 = nullptr;      // article category
    QPushButton *Command10 = nullptr; // "Aggiorna"
    QLineEdit *Text10 = nullptr;      // brand
    QLineEdit *Text11 = nullptr;      // model
    QPushButton *Command17 = nullptr; // "Tutti"
    QListView *List4 = nullptr;       // articles
    QPushButton *Command21 = nullptr; // "Nuovo Articolo"
    QPushButton *Command4 = nullptr;  // "Articoli in nuova finestra"
    // Line editor
    QLineEdit *Text13 = nullptr; // hidden: article of the loaded line
    QLineEdit *Text19 = nullptr; // unit
    QLineEdit *Text5 = nullptr;  // quantity
    QLineEdit *Text6 = nullptr;  // unit price
    QLineEdit *Text31 = nullptr; // discount %
    QLineEdit *Text7 = nullptr;  // VAT rate
    // Lower part
    QPlainTextEdit *Text33 = nullptr; // notes, several lines
    QPushButton *Command9 = nullptr;  // "Salva "
    QPushButton *Command11 = nullptr; // "Stampa"
    QPushButton *Command7 = nullptr;  // "Elimina Documento"

    // The line editor's boxes, each read once; the line they give.
    CaselleRiga caselle_riga() const;
    RigaElemento riga_editor() const;

    // The transport data the business and the incoming headers hold alike: the means of transport
    // (Combo3), the reason (Combo4), and N. Colli to Peso Netto (Text23 to Text29). Made, laid out,
    // filled, shown from a stored header, written and emptied together.
    struct CaselleTrasporto
    {
        QComboBox *mezzo = nullptr, *causale = nullptr;
        QLineEdit *colli = nullptr, *porto = nullptr, *aspetto = nullptr, *luogo = nullptr, *inizio = nullptr,
                  *lordo = nullptr, *netto = nullptr;
        // Makes them on `finestra`, under their names.
        static CaselleTrasporto crea(QWidget *finestra);
        // Their rows of a header grid from `riga` on: the pair `etichetta` and `accanto` with the
        // reason beside it; the means (captioned `voce_mezzo`) and the packages; port and
        // appearance; place and start (captioned `voce_inizio`); the two weights.
        void disponi(QGridLayout *griglia, int &riga, const QString &etichetta, QWidget *accanto,
                     const QString &voce_mezzo, const QString &voce_inizio) const;
        void mostra(const dati::Riga &testata) const;
        // What they hold, as typed.
        Trasporto valori() const;
        void svuota() const;
        // The transport reasons into their combo, none chosen.
        void carica_causali() const;
        // The means of transport into their combo, none chosen; their names upper-cased when
        // `maiuscolo`.
        void carica_mezzi(bool maiuscolo) const;
    };

    // ---- layout pieces the outgoing editors share ----
    // The top band: the heading, the type and "Genera ", the party panel | the party searches
    // and the party list.
    QHBoxLayout *banda_superiore(const QString &titolo);
    // Its left column: the heading (`accanto` beside it, when given), the type and "Genera ", the
    // party panel.
    QVBoxLayout *tipo_e_pannello(const QString &titolo, QWidget *accanto = nullptr);
    // The header grid of `testata`, two label-and-box pairs a row, holding the rows every outgoing
    // editor starts with (date and number, due date and order number, reference, payment method
    // and condition); `riga` is then the next free row.
    QGridLayout *griglia_testata(QWidget *testata, int &riga);
    // The same grid, empty.
    static QGridLayout *nuova_griglia(QWidget *testata);
    static void coppia(QGridLayout *griglia, int &riga, const QString &etichetta1, QWidget *w1,
                       const QString &etichetta2 = QString(), QWidget *w2 = nullptr);
    // The header in a frame that scrolls on a screen too low for it.
    static QScrollArea *scorrevole(QWidget *testata, int larghezza_minima);
    // The window of an outgoing editor (business, professional), laid out in its own column: the
    // top band headed `titolo`, then the header data of `testata` (at least `larghezza` wide)
    // beside the lines, the article finder and the line editor. The line editor's boxes stand in
    // `editor` from column `colonna` on; the columns before are the editor's own. The column is
    // returned for the editor's bottom part.
    QVBoxLayout *disponi_uscita(const QString &titolo, QWidget *testata, int larghezza, QGridLayout *editor,
                                int colonna);
    // The line list with its buttons, the article finder and the article list.
    QVBoxLayout *righe_e_articoli();
    // The line list with its three buttons beside it.
    QHBoxLayout *disponi_righe();

private:
    // Deletes the buffer rows of the current key and lets the key go; false (and shown) on failure.
    bool lascia_documento();
    // Fills in the due date the document date proposes, where the editor proposes one.
    void proponi_scadenza();

    ModelloRighe *clienti = nullptr;
    ModelloRighe *articoli = nullptr;
    QString testo_tipologia;
    qint64 id_articolo_giacenza = -1; // the article the stock box shows, -1 none yet
};

// Opens the stored outgoing document `id_numero` in its editor -- the professional one for a
// professional type -- and shows it there. Null when there is no such document.
EditoreDocumento *apri_documento_uscita(qint64 id_numero);

} // namespace documenti

using documenti::apri_documento_uscita;
using documenti::EditoreDocumento;
