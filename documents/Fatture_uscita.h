#pragma once
// "Documenti in Uscita": the editor of a business's outgoing documents (types with uscita = 1).
// The document rules live in the core (documento.h, numerazione.h, totali.h); this window reads
// its boxes, runs the core on its own state and shows the results.
#include "documents/EditoreDocumento.h"
#include "documents/documento.h"
#include "reports/report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class Fatture_uscita : public EditoreDocumento
{
    Q_OBJECT
public:
    explicit Fatture_uscita(QWidget *parent = nullptr);

    // ---- editor state (besides EditoreDocumento's) ----
    int numerazione = -1;                  // numbering series, -1 = none
    qint64 id_elemento_corrente = -1;      // line chosen in List1, -1 = none
    qint64 id_magazzino_uscita = 0;        // goods-out deposit, 0 = none
    qint64 id_agente_corrente = -1;        // agent, -1 = none
    qint64 modalita_pagamento_corrente = 0; // payment method, 0 = none
    qint64 condizione_pagamento_corrente = -1; // payment condition, -1 = none
    qint64 id_conto_bancario = 0;          // firm's bank account: 0 = none chosen, -1 = the empty entry

    // ---- EditoreDocumento ----
    void aggiorna_fattura() override;
    void carica_elementi() override;
    void carica_articoli(const QString &query = QString(), const QVariantList &valori = {}) override;
    void riempi_celle_elemento(qint64 id_articolo) override;
    void carica_clienti(const QString &query = QString(), const QVariantList &valori = {}) override;
    void scegli_cliente(qint64 id_cliente) override;
    int proponi_prezzi_corrente() const override;
    QLineEdit *casella_quantita() const override { return Text5; }
    QLineEdit *casella_codice_articolo() const override { return Text21; }
    QListWidget *lista_articoli() const override { return List4; }
    QLineEdit *casella_riferimento() const override { return Text17; }
    QLineEdit *casella_note() const override { return Text33; }

    // ---- type, numbering, "Genera " ----
    void carica_tipologie_fattura();
    void dammi_prossimo_numero();
    void genera_fattura();
    bool controllo_fattura();

    // ---- lines and totals ----
    bool controllo_elementi();
    void inserisci();
    void MODIFICA_ELEMENTO();
    void cancella_elemento(qint64 id_elemento);
    void aggiorna_elementi(qint64 id_elemento);
    void reset_elemento();
    void calcolo_fattura();

    // ---- lists and combos ----
    void carica_tipologie();
    void aggiorna_cliente(qint64 id_cli);
    void carica_pagamenti();
    void carica_conti_bancari();
    void carica_condizioni_pagamento();
    void carica_agenti();
    void carica_magazzini();
    void carica_causali();
    void carica_MEZZI();
    void carica_combo_esigibilita();
    qint64 calcola_esistenza(qint64 id_articolo) const;

    // ---- save, open, delete, reset ----
    void inserisci_fattura();
    void reset_fattura();
    void reset_ricerca() {}

    // ---- handlers (connected to the controls; public so that other windows and tests reach them) ----
    void Combo5_click(int indice);
    void Command6_click();   // "Genera "
    void Command3_click();   // "Inserisci Riga"
    void Command2_click();   // "Salva Riga"
    void Command5_click();   // "Elimina Riga"
    void List1_click();
    void List3_click();
    void List4_click();
    void List4_doppio_click();
    void Command9_click();   // "Salva "
    void Command7_click();   // "Elimina Documento"
    void Command1_click();   // "Azzera tutto / Nuovo"
    void Command11_click();  // "Stampa"
    void Command13_click();  // "Documenti Correlati"
    void Command12_click();  // "Movimenti"
    void Command8_click();   // "<--"
    void Text34_focus();     // due-date proposal
    void Text4_change();
    void Text40_change();
    void Text21_change();
    void text37_change();
    void Text10_change();
    void Text11_change();
    void Combo1_click(int indice);
    void Combo2_click(int indice);
    void Combo6_click(int indice);
    void Combo9_click(int indice);
    void Combo7_click(int indice);
    void Combo8_click(int indice);

    ControlloReport CrystalReport1;

protected:
    void closeEvent(QCloseEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

private:
    void costruisci();
    QList<Colonna> colonne_testata(bool nuovo) const;
    bool scrivi_fattura_corrente(bool nuovo, QString *errore) const;
    void mostra_tipologia(const QString &nome);

    // Top band
    QLabel *Label25 = nullptr;     // party panel
    QLabel *Label17 = nullptr;     // hidden: the document key
    QComboBox *Combo5 = nullptr;   // document type
    QLineEdit *Text4 = nullptr;    // party name search
    QLineEdit *Text40 = nullptr;   // VAT-number search
    QCheckBox *Check1 = nullptr;   // "Fornitori"
    QListWidget *List3 = nullptr;  // parties
    // Header
    QLineEdit *Text14 = nullptr;   // date
    QLineEdit *Text15 = nullptr;   // number
    QLineEdit *Text34 = nullptr;   // due date
    QLineEdit *Text17 = nullptr;   // "Riferimento"
    QComboBox *Combo3 = nullptr;   // means of transport
    QComboBox *Combo2 = nullptr;   // payment method
    QComboBox *Combo6 = nullptr;   // bank account
    QLabel *Label22 = nullptr;     // the account's IBAN
    QComboBox *Combo9 = nullptr;   // payment condition
    QComboBox *Combo7 = nullptr;   // agent
    QLineEdit *Text23 = nullptr, *Text24 = nullptr, *Text25 = nullptr, *Text26 = nullptr, *Text27 = nullptr,
              *Text28 = nullptr, *Text29 = nullptr, *Text30 = nullptr, *Text20 = nullptr;   // transport data
    QComboBox *Combo8 = nullptr;   // goods-out deposit
    QComboBox *Combo4 = nullptr;   // transport reason
    QLineEdit *Text8 = nullptr;    // recipient office code
    QLineEdit *Text22 = nullptr;   // CIG
    QLineEdit *Text38 = nullptr;   // CUP
    QLineEdit *Text18 = nullptr;   // order number
    // Lines
    QListWidget *List1 = nullptr;
    // Article finder
    QLineEdit *Text21 = nullptr;   // code
    QLineEdit *text37 = nullptr;   // full text
    QComboBox *Combo1 = nullptr;   // article category
    QLineEdit *Text10 = nullptr;   // brand
    QLineEdit *Text11 = nullptr;   // model
    QListWidget *List4 = nullptr;
    // Line editor
    QLabel *Label_giacenza = nullptr;
    QLineEdit *Text9 = nullptr;    // stock on hand
    QPushButton *Command12 = nullptr;
    QLineEdit *Text13 = nullptr;   // hidden: article of the loaded line
    QLineEdit *Text19 = nullptr;   // unit
    QLineEdit *Text5 = nullptr;    // quantity
    QLineEdit *Text6 = nullptr;    // unit price
    QLineEdit *Text31 = nullptr;   // discount %
    QLineEdit *Text7 = nullptr;    // VAT rate
    // Lower part
    QPlainTextEdit *Text32 = nullptr; // delivery address
    QLineEdit *Text33 = nullptr;   // notes
    QLineEdit *Text1 = nullptr;    // taxable amount
    QLineEdit *Text3 = nullptr;    // VAT
    QComboBox *Combo10 = nullptr;  // VAT chargeability
    QLineEdit *Text12 = nullptr;   // total
    QLineEdit *Text2 = nullptr;    // hidden: further discount %

    // The type's name as Combo5 shows it, put back when a type change is refused.
    QString testo_tipologia;
};
