#pragma once
// The boxes an entry is typed in, which the ledger window has twice: the entry editor and the
// counter-entry panel. Both are made, laid out, read, checked, worked out and emptied the same
// way; they differ in their control names, in their rule for DARE and AVERE (Pannello), and in
// that the counter-entry's boxes are filled from the editor (read only, the description made
// after "Calcola").
#include "ledger/scritture.h"

#include <optional>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ledger {

struct CaselleScrittura
{
    // The control names of one panel's boxes, and the caption of its button that lists the types
    // again.
    struct Nomi
    {
        const char *data, *tipo, *aggiorna, *testo_aggiorna, *descrizione, *imponibile, *iva, *spese, *dare, *avere,
            *calcola;
    };

    QLineEdit *data = nullptr;
    QComboBox *tipo = nullptr;
    QPushButton *aggiorna = nullptr;
    QPlainTextEdit *descrizione = nullptr;
    QLineEdit *imponibile = nullptr, *iva = nullptr, *spese = nullptr;
    // Worked out from the amounts, shown only.
    QLineEdit *dare = nullptr, *avere = nullptr;
    QPushButton *calcola = nullptr;
    Pannello pannello = Pannello::Scrittura;
    // The operation type picked in the combo; -1 for none.
    qint64 tipologia = -1;

    // Makes them on `padre` under `nomi`, in the panel's Tab order: date, type, its button, the
    // editor's description, the amounts, DARE, AVERE, "Calcola", the counter-entry's description.
    // A type picked in the combo becomes `tipologia`.
    void crea(QWidget *padre, Pannello quale, const Nomi &nomi);
    // Date, type, the three amounts, DARE, AVERE and "Calcola" on row `riga` of `griglia`, from
    // its first column on.
    void disponi(QGridLayout *griglia, int riga) const;

    // The entry they hold for account `conto`, each box read once.
    ScritturaDigitata digitata(qint64 conto) const;
    // "Calcola": DARE and AVERE of the amounts by the panel's rule; a bad amount is said.
    void calcola_importi(qint64 conto) const;
    // The entry to store once the checks pass, or nullopt with the refusal shown. DARE and AVERE
    // always follow the amounts being stored, "Calcola" pressed or not.
    std::optional<Scrittura> controllata(qint64 conto) const;
    // Stores the entry they hold for `conto` once its checks pass (inserisci_scrittura); false with
    // the refusal or the failure shown.
    bool inserisci(qint64 conto) const;

    // No type; date, type text and description empty; the amounts, DARE and AVERE "0".
    void svuota();
    // The date, the description and the three amounts of `altra`.
    void riprendi(const CaselleScrittura &altra) const;
};

} // namespace ledger
