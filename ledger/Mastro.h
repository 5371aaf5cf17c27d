#pragma once
// The ledger window ("Mastrino"): the accounts of the register, the card of the chosen account
// with its running balance, the entry editor and, hidden, the counter-entry panel.
#include "ledger/caselle_scrittura.h"
#include "reports/report.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;

namespace ledger {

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
    void text_a_scritture_girato();

    qint64 utente_selezionato() const { return id_utente_selezionato; }
    qint64 scrittura_selezionata() const { return id_scrittura_selezionata; }
    qint64 tipologia_selezionata() const { return scrittura.tipologia; }
    qint64 utente_girato() const { return id_utente_girato; }
    qint64 tipologia_girato() const { return girato.tipologia; }

private:
    void scegli_utente(qint64 id);
    void scegli_scrittura(qint64 id);
    void calcola_girato();
    // True when entry `id` is there and was not made automatically, so "Modifica" and "Elimina"
    // may act on it; otherwise the refusal is shown (`senza_scelta` when none is chosen or it is
    // gone).
    bool scrittura_modificabile(qint64 id, const QString &senza_scelta) const;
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
    // editor: the entry's boxes, and the stored cash columns of the entry in it
    CaselleScrittura scrittura;
    QLineEdit *Text13, *Text14, *Text15;
    // counter-entry panel: the counter account's list and search, the entry's boxes
    QWidget *pannello_girato;
    QListWidget *List3;
    QLineEdit *Text23;
    CaselleScrittura girato;

    ControlloReport CrystalReport1;

    qint64 id_utente_selezionato = 0;
    qint64 id_scrittura_selezionata = 0;
    qint64 id_utente_girato = 0;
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
