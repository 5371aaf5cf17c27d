#pragma once
// "Documenti in entrata": the editor of the documents the firm receives (types with entrata = 1).
// The base editor holds the shared panels and flows; this window has its own where the incoming
// documents differ: the supplier's number typed (none proposed, no gap scan), purchase prices and
// the stock on hand at each article pick, a goods-in deposit, the transport data as free text, its
// own line editor, checks and messages, and no agent, bank, payment condition, related document,
// notes or print.
#include "documents/EditoreDocumento.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace documenti {

class Fatture_Entrata : public EditoreDocumento
{
    Q_OBJECT
public:
    explicit Fatture_Entrata(QWidget *parent = nullptr);

    qint64 id_magazzino_entrata = 0; // goods-in deposit, 0 = none

    // ---- the incoming editor's own procedures ----
    // The article pick: stock on hand, then by the type's rule the unit, purchase price and VAT
    // rate; quantity and discount are left alone. The article picker calls it too.
    void riempi_celle_elemento(qint64 id_articolo) override;
    Verifica controllo_elementi() override;
    void reset_elemento() override;
    // The incoming types, their names upper-cased.
    void carica_tipologie_fattura();
    void carica_causali();
    void carica_MEZZI();
    void carica_magazzini();
    // Empties the party name search and the brand and model filters (each runs its search).
    void reset_ricerca();
    void aggiorna_elementi(qint64 id_elemento) override;
    void cancella_elemento(qint64 id_elemento) override;

    // ---- handlers ----
    void Combo5_click(int indice); // document type
    void Command6_click();         // "Genera"
    void Command5_click();         // "Elimina" (the line)
    void Command11_click();        // "Azzera tutto/nuovo"
    void Command13_click();        // "Tutti i documenti"
    void Command14_click();        // "Sc."
    void Command17_click();        // "Movimenti"
    void Combo6_click(int indice); // goods-in deposit
    void Text4_change() override;
    void Text40_change() override; // the VAT-number search, named Text35 here
    void Text21_change() override;
    void text37_change() override; // "Full Text", named Text9 here
    void Text10_change() override;
    void Text11_change() override;
    void Combo1_click(int indice) override;

protected:
    // Its own load: the articles after the deposits, no bank account or payment condition.
    void carica_finestra() override;
    Genere genere() const override { return Genere::Entrata; }
    QString query_tipologie_fattura() const override;
    QString query_clienti_predefinita() const override;
    QString riga_cliente(const dati::Riga &r) const override;
    QString riga_lista_articoli(const dati::Riga &r) const override;
    void riempi_documento(Documento &d) const override;
    // Shown for every article; empty for one that moves no stock.
    void mostra_giacenza(qint64 id_articolo) override;
    void carica_testata(const dati::Riga &testata) override;
    void azzera_campi() override;
    // The three totals "###0.00".
    void mostra_totali(const std::optional<Totali> &totali) override;
    bool con_totale_riga() const override { return false; }
    bool offre_stampa() const override { return false; }
    QString messaggio_salvato(bool nuovo) const override;
    QString titolo_scheda_articolo(const QString &codice) const override;
    bool scheda_con_magazzino() const override { return false; }
    QString finestra_nuovo_articolo() const override { return QStringLiteral("articolo_inserimento_entrata"); }
    QList<RigaLista> righe_lista_elementi() const override;
    void documento_salvato(const QString &chiave) override;
    QString domanda_eliminazione(const TestataDocumento &) const override;
    QString messaggio_eliminato() const override { return QString(); }
    bool propone_scadenza() const override { return false; }
    bool azzera_cliente() const override { return false; }
    bool cerca_discontinuita() const override { return false; }
    bool sceglie_riga_inserita() const override { return false; }
    // A rewritten line is not confirmed: the list is rebuilt and the line editor emptied.
    void conferma_modifica_elemento(qint64) override {}

private:
    void costruisci() override;
    // The parties of a kind (1 customers, 2 suppliers) whose `colonna` contains `cercato`.
    void cerca_clienti(int tipo_cf, const QString &colonna, const QString &cercato);
    // The active articles whose `colonna` contains `cercato`.
    void cerca_articoli(const QString &colonna, const QString &cercato);
    // The deposit id_magazzino_entrata shown in the deposit list; `nome` when the list lacks it.
    void mostra_deposito(const QString &nome);
    // The party chosen shown in the panel (kept across a reset, so it is always seen).
    void mostra_cliente();

    // This window's own controls. Combo6, Command4, Command14 and Command17 are controls of this
    // window here; the base's controls of those names (bank account, article picker, "Tutti i clienti",
    // "Tutti") stand under other names or hidden, reached as EditoreDocumento::...
    // Header
    CaselleTrasporto trasporto;       // the means of transport and the reason as free text
    QComboBox *Combo6 = nullptr;      // goods-in deposit
    QPlainTextEdit *Text30 = nullptr; // carrier, several lines
    QLineEdit *Text32 = nullptr;      // purchase reference
    QLabel *Label18 = nullptr;        // lines copied by the save: "S" and one "I" each
    QLabel *Label19 = nullptr;        // lines copied by the open: "R" and one "I" each
    // Line editor
    QLineEdit *Text2 = nullptr;       // stock on hand of the picked article
    QPushButton *Command14 = nullptr; // "Sc."
    QPushButton *Command17 = nullptr; // "Movimenti"
    QPushButton *Command4 = nullptr;  // "Esci"
    // Totals
    QLineEdit *Text1 = nullptr;  // taxable amount
    QLineEdit *Text3 = nullptr;  // VAT
    QLineEdit *Text12 = nullptr; // total
};

} // namespace documenti

using documenti::Fatture_Entrata;
