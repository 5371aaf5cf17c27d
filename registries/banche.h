#pragma once
// The firm's own bank accounts (table conti_bancari).
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace registri {
struct ContoBancario;
} // namespace registri

class banche : public QWidget
{
    Q_OBJECT
public:
    explicit banche(QWidget *parent = nullptr);

    void carica_conti_bancari();
    void reset_conti_bancari();
    // The writes answer whether the row was written; a refusal has been shown.
    bool modifica_conto_corrente();
    bool aggiungi_conto_corrente();
    // The account the boxes hold, read once.
    registri::ContoBancario conto() const;
    void aggiorna_banche();
    bool elimina_conto_bancario();

    qint64 conto_corrente() const { return id_conto; }

private:
    QListWidget *List3;
    QLineEdit *Text21, *Text22, *text1;
    qint64 id_conto = 0;
};
