#pragma once
// "Clienti e Fornitori": customers and suppliers ranked by their taxable turnover.
#include <QWidget>

class QListWidget;
class QPushButton;

namespace statistics {

class classifica : public QWidget
{
    Q_OBJECT
public:
    explicit classifica(QWidget *parent = nullptr);

    void carica_classifica_clienti();
    void carica_classifica_fornitori();

    QListWidget *List1 = nullptr;    // customers
    QListWidget *List2 = nullptr;    // suppliers
    QPushButton *Command4 = nullptr; // "Esci"
};

} // namespace statistics
