#pragma once
// The operation types window ("Tipologie Operazioni"): list, editor, insert, change, delete.
#include "ledger/operazioni.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;

namespace ledger {

class tipologie_operazioni : public QWidget
{
    Q_OBJECT
public:
    explicit tipologie_operazioni(QWidget *parent = nullptr);

    void carica_tipologie();
    void carica_combo();
    void reset();
    void aggiorna(qint64 id);
    bool controllo();
    void inserisci();
    void modifica();
    void elimina();

    qint64 tipologia_selezionata() const { return id_tipologia_selezionata; }
    // The codes chosen in the editor (-1 = not chosen) and the name typed.
    TipologiaOperazione editore() const;

private:
    QLineEdit *Text3, *Text1;
    QListWidget *List1;
    QComboBox *Combo[5];

    qint64 id_tipologia_selezionata = -1;
    // dare_avere, tipo_operazione, movimento_cassa, in_prima_nota, da_sommare_fc
    int codice_corrente[5] = {-1, -1, -1, -1, -1};
};

} // namespace ledger
