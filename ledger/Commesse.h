#pragma once
// The jobs window ("Commesse"): jobs of the customers with their state, and for the chosen job
// the debit and credit of its ledger entries on cost and revenue accounts, and its profit.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace ledger {

struct Commessa;

class Commesse : public QWidget
{
    Q_OBJECT
public:
    explicit Commesse(QWidget *parent = nullptr);

    // Every job that has a customer and a state, by customer name; with `inizio_nome`, the jobs
    // whose customer's name begins with it.
    void carica_commesse(const QString &inizio_nome = QString());
    void carica_clienti();
    void carica_combo_stati();
    void reset();
    // The job the boxes hold, read once.
    Commessa commessa() const;
    bool controllo();
    void inserisci();
    void modifica(qint64 id_commessa);
    void aggiorna(qint64 id_commessa);
    void carica_prospetto();

    qint64 commessa_scelta() const { return id_commessa_scelta; }

private:
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text7, *Text8, *Text9, *Text10, *Text11;
    QPlainTextEdit *Text12;
    QListWidget *List1, *List2, *List3;
    QComboBox *Combo1, *Combo2;

    qint64 id_cliente_scelto = -1;
    qint64 id_commessa_scelta = 0;
    qint64 id_stato_scelto = -1;
};

} // namespace ledger
