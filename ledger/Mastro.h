#pragma once
// The ledger window ("Mastrino"): the accounts of the register, the card of the chosen account
// with its running balance, the entry editor and, hidden, the counter-entry panel.
#include "reports/report.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace ledger {

struct Scrittura;
struct ScritturaDigitata;

class Mastro : public QWidget
{
    Q_OBJECT
public:
    explicit Mastro(QWidget *parent = nullptr);

    // ---- accounts and entries ----
    // Fills the account list; `condizione` is an extra condition on clienti written in the code
    // (the filter buttons), empty for every account.
    void carica_utenti(const QString &condizione = QString());
    void visualizza_utente(qint64 i);
    void carica_tipologie_operazioni();
    void reset_scrittura();
    void scrittura_a_text(qint64 id_scrittura_passata);
    // The entry the editor holds, read once from its boxes.
    ScritturaDigitata scrittura_digitata() const;
    // The entry to store once the checks pass; a refusal is shown.
    std::optional<Scrittura> controllo();
    void text_a_scritture();
    void modifica_scrittura();

    // ---- the card ----
    void aggiorna_saldi(qint64 i);
    void carica_mastrino(qint64 i);
    void posiziona_ultimo();
    void Stampa(qint64 i);
    void carica_mastrino_msgbox(qint64 i);

    // ---- the counter-entry panel ----
    void carica_utenti_girati();
    void carica_tipologie_operazioni_girato();
    void reset_girato();
    // The entry the counter-entry panel holds, read once from its boxes.
    ScritturaDigitata girato_digitato() const;
    std::optional<Scrittura> controllo_girato();
    void text_a_scritture_girato();

    qint64 utente_selezionato() const { return id_utente_selezionato; }
    qint64 scrittura_selezionata() const { return id_scrittura_selezionata; }
    qint64 tipologia_selezionata() const { return id_tipologia_selezionata; }
    qint64 utente_girato() const { return id_utente_girato; }
    qint64 tipologia_girato() const { return id_tipologia_girato; }

private:
    void scegli_utente(qint64 id);
    void scegli_scrittura(qint64 id);
    void calcola();
    void calcola_girato();
    void elimina();
    void popola();
    // The date bounds of the card, as ISO text; empty when the box holds no valid date.
    QString limite_dal() const;
    QString limite_al() const;

    // account area
    QLineEdit *Text24, *Text2, *Text10;
    QListWidget *List2;
    QLabel *Label1;
    // card
    QLineEdit *Text11, *Text12, *Text1, *Text25;
    QListWidget *List1;
    // editor
    QLineEdit *Text3, *Text5, *Text6, *Text7, *Text8, *Text9, *Text13, *Text14, *Text15;
    QPlainTextEdit *Text4;
    QComboBox *Combo1;
    // counter-entry panel
    QWidget *pannello_girato;
    QListWidget *List3;
    QLineEdit *Text23, *Text16, *Text17, *Text18, *Text19, *Text20, *Text21;
    QPlainTextEdit *Text22;
    QComboBox *Combo2;

    ControlloReport CrystalReport1;

    qint64 id_utente_selezionato = 0;
    qint64 id_scrittura_selezionata = 0;
    qint64 id_tipologia_selezionata = 0;
    qint64 id_utente_girato = 0;
    qint64 id_tipologia_girato = 0;
    // True while the Id search is choosing an account: the search box then keeps what is typed.
    bool scelta_da_ricerca_id = false;
};

// The separate view of an account's entries, newest first, opened by the counter-entry panel.
class zoom_mastrino : public QWidget
{
    Q_OBJECT
public:
    explicit zoom_mastrino(QWidget *parent = nullptr);
    QListWidget *lista() const { return List1; }

private:
    QListWidget *List1;
};

} // namespace ledger
