#pragma once
// The ledger-card windows: "Mastrini Clienti" (Mastrini_clienti) and "Mastrini Fornitori"
// (mastrini). One design: a document class, a period and a party choose the card, which is
// rebuilt in mastro_ex, shown with its totals and printed.
#include "payments/righe_mastrini.h"
#include "reports/report.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLineEdit;
class QListView;
class QListWidget;
namespace app {
class CalcoloDiFondo;
class VistaDiLavoro;
} // namespace app
namespace documenti {
class ModelloDocumenti;
}
using documenti::ModelloDocumenti;

namespace payments {

class FinestraMastro : public QWidget
{
    Q_OBJECT
public:
    // Fills the document classes: "fatture" (1) and "ordini" (2), none chosen.
    void carica_tipi_nero();
    // Rebuilds the card in the work table off the interface thread, the list and totals emptied
    // meanwhile; when it is done, the totals and the list follow. A failure shows "Errore: ...".
    // A new request, or closing the window, drops the one still running and what it wrote.
    void carica_mastro();
    // The debit, credit and balance totals of the card.
    void aggiorna_saldi();
    // The card's rows into the list.
    void carica_lista();
    // Rebuild, totals, list.
    void aggiorna();

    ModelloDocumenti *modello() const { return righe; }
    qint64 cliente_filtro() const { return id_cliente_filtro; }
    int classe_filtro() const { return mov_cassa_filtro; }

protected:
    FinestraMastro(Direzione direzione, QWidget *parent);
    // The boxes and lists shared by both windows; `parti` is the party list's own part.
    void componi(const QString &intestazione, const QString &etichetta_classe, QLayout *parti);
    // A party chosen in the party list (-1: all parties).
    void scegli_cliente(qint64 id_cliente);

private:
    FiltroMastro filtro() const;
    void mostra_saldi(const TotaliMastro &t);
    void stampa_mastro();

    Direzione direzione;
    ModelloDocumenti *righe = nullptr;
    QLineEdit *Text1 = nullptr;  // DAL
    QLineEdit *TEXT2 = nullptr;  // AL
    QComboBox *Combo2 = nullptr; // document class
    QListView *List1 = nullptr;
    QLineEdit *Text3 = nullptr; // debit total
    QLineEdit *Text4 = nullptr; // credit total
    QLineEdit *Text5 = nullptr; // balance
    ControlloReport CrystalReport1;
    app::CalcoloDiFondo *calcolo_di_fondo = nullptr;
    // The print reads the card apart from the rebuild: printing leaves a rebuild alone.
    app::CalcoloDiFondo *stampa_di_fondo = nullptr;
    // Whether the card's rows still stand, for its list, totals and print.
    app::VistaDiLavoro *vista = nullptr;

    qint64 id_cliente_filtro = -1;
    int mov_cassa_filtro = 0;
};

// Customers: outgoing documents in AVERE, the amounts collected in DARE.
class Mastrini_clienti : public FinestraMastro
{
    Q_OBJECT
public:
    explicit Mastrini_clienti(QWidget *parent = nullptr);
    // The party list: customers, or with `ricerca` every party whose name contains it.
    void carica_clienti(const std::optional<QString> &ricerca = std::nullopt);

private:
    QLineEdit *Text6 = nullptr; // party search
    QListWidget *List2 = nullptr;
};

// Suppliers: incoming documents in DARE, the amounts paid in AVERE.
class mastrini : public FinestraMastro
{
    Q_OBJECT
public:
    explicit mastrini(QWidget *parent = nullptr);
    void carica_clienti();

private:
    QComboBox *Combo1 = nullptr;
};

} // namespace payments
