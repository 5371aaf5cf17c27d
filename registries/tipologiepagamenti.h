#pragma once
// The payment methods (table modalita_pagamenti): add, rename, reorder and delete.
#include <QWidget>

class QLineEdit;
class QListWidget;

namespace registri {
struct ModalitaPagamento;
} // namespace registri

class tipologiepagamenti : public QWidget
{
    Q_OBJECT
public:
    explicit tipologiepagamenti(QWidget *parent = nullptr);

    void carica_tipologie_pagamenti();
    void aggiorna(qint64 id);
    void reset();
    // The writes answer whether the row was written; a refusal has been shown.
    bool modifica(qint64 id);
    // The method the boxes hold, read once.
    registri::ModalitaPagamento modalita() const;
    bool inserisci();
    bool elimina(qint64 id);

    qint64 modalita_corrente() const { return id_modalita; }

private:
    QListWidget *List1;
    QLineEdit *Text1, *Text2;
    qint64 id_modalita = 0;
};
