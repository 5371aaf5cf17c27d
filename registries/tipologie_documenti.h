#pragma once
// The document types (table tipologie_documenti), edited in a grid on the program's connection.
#include <QSqlTableModel>
#include <QStyledItemDelegate>
#include <QWidget>

class QTableView;

// The table's rows in `ordine` order; the key `tipo` cannot be changed.
class ModelloTipologie : public QSqlTableModel
{
    Q_OBJECT
public:
    // The rows are read at once: a reading stopped by an error throws dati::ErroreLettura.
    explicit ModelloTipologie(QObject *parent = nullptr);
    // Reads every row again (a few tens). A reading stopped by an error leaves the grid empty and
    // throws dati::ErroreLettura: never a part of the types shown as all of them.
    void rileggi();
    Qt::ItemFlags flags(const QModelIndex &indice) const override;
    // A change the database refuses is reported and undone.
    bool setData(const QModelIndex &indice, const QVariant &valore, int ruolo = Qt::EditRole) override;

private:
    void imposta();
};

// Numbers are typed and shown the Italian way; a text that is not a number is refused, so no
// text ever lands in a number column, and so is an empty number (an unset sign, order, series or
// flag) and a sign other than 1 and -1: the cell keeps its value.
class DelegatoTipologie : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &valore, const QLocale &locale) const override;
    // A plain text box for every column: numbers are read by the Italian parser.
    QWidget *createEditor(QWidget *padre, const QStyleOptionViewItem &opzioni,
                          const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modello, const QModelIndex &indice) const override;
};

class tipologie_documenti : public QWidget
{
    Q_OBJECT
public:
    explicit tipologie_documenti(QWidget *parent = nullptr);

    ModelloTipologie *adodc1;
    QTableView *DataGrid1;
};
