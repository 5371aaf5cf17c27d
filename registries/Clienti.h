#pragma once
// The register of customers, suppliers, banks and general accounts (table clienti).
#include "reports/report.h"

#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace registri {
struct SchedaCliente;
} // namespace registri

class Clienti : public QWidget
{
    Q_OBJECT
public:
    explicit Clienti(QWidget *parent = nullptr);

    void reset();
    // Loads the current party into the boxes.
    void aggiorna();
    void inserisci();
    void modifica();
    // The party the boxes hold, read once.
    registri::SchedaCliente scheda() const;
    // Both town lists: legal seat and operational seat.
    void carica_lista_comuni();
    // Fills the town lists unless they already are.
    void assicura_comuni();
    // The party list from a whole SELECT with its bound values; empty for every party.
    void carica_clienti(const QString &qq, const QVariantList &valori = {});
    void carica_combo_conti();
    void carica_combo_conti_filtro();
    void carica_pagamenti();
    void elimina();
    void stampa();
    void copia_sede();

    qint64 cliente_corrente() const { return id_cliente; }
    qint64 comune_corrente() const { return id_comune_legale; }
    qint64 comune_operativo_corrente() const { return id_comune_operativo; }
    qint64 tipo_corrente() const { return id_tipo; }
    qint64 pagamento_corrente() const { return id_pagamento; }

    ControlloReport CrystalReport1;

protected:
    bool event(QEvent *evento) override;

private:
    // Every box and choice emptied, the party list left as it is.
    void svuota_campi();
    void cerca(const QString &condizione, const QVariant &valore);
    void cerca_testo(const QString &colonna, const QString &testo, bool contiene);
    // Puts a stored town into a seat's boxes and makes it current.
    void mostra_comune(QListWidget *lista, QLineEdit *nome, QLineEdit *ricerca, qint64 id_comune);
    void click_comune(qint64 id, QLineEdit *nome, qint64 *corrente);
    void digita_comune(QListWidget *lista, const QString &testo);

    QComboBox *Combo1, *Combo2, *Combo3;
    QLineEdit *Text1, *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8, *Text9, *Text10, *Text11, *Text12,
        *Text13, *Text14, *Text15, *Text16, *Text17, *Text18, *Text19, *Text20, *Text22, *Text23, *Text24, *Text25,
        *Text26, *Text27;
    QListWidget *List1, *List2, *List3;

    qint64 id_cliente = -1;
    qint64 id_comune_legale = 0;
    qint64 id_comune_operativo = 0;
    qint64 id_tipo = -1;
    qint64 id_pagamento = -1;
    // Set while boxes are filled from code: emptying a town search box then selects nothing.
    bool riempimento = false;
    // The town lists have been filled; their filling after the first paint is on its way.
    bool comuni_caricati = false;
    bool comuni_in_arrivo = false;
};
