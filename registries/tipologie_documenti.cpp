#include "registries/tipologie_documenti.h"

#include "app/avanzamento.h"
#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "db/transazione.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The text columns; every other column holds a number that every type must have. `ordine` may
// have decimals, the sign is 1 or -1, the others are whole numbers (codes, flags).
bool colonna_testo(const QString &nome)
{
    return nome == QLatin1String("nome") || nome == QLatin1String("report") || nome == QLatin1String("codice_pa");
}

QString nome_colonna(const QModelIndex &indice)
{
    const auto *m = qobject_cast<const QSqlTableModel *>(indice.model());
    return m ? m->record().fieldName(indice.column()) : QString();
}

} // namespace

ModelloTipologie::ModelloTipologie(QObject *parent)
    : QSqlTableModel(parent, db())
{
    setObjectName(QStringLiteral("adodc1"));
    imposta();
    rileggi();
}

void ModelloTipologie::imposta()
{
    setTable(QStringLiteral("tipologie_documenti"));
    setEditStrategy(QSqlTableModel::OnFieldChange);
    setSort(fieldIndex(QStringLiteral("ordine")), Qt::AscendingOrder);
}

void ModelloTipologie::rileggi()
{
    // The model stops quietly where a row cannot be read: the query says why.
    const bool letto = select();
    while (letto && canFetchMore())
        fetchMore();
    const QSqlError errore = letto ? query().lastError() : lastError();
    if (errore.type() == QSqlError::NoError)
        return;
    clear();
    imposta();
    throw dati::ErroreLettura(errore);
}

Qt::ItemFlags ModelloTipologie::flags(const QModelIndex &indice) const
{
    Qt::ItemFlags f = QSqlTableModel::flags(indice);
    if (indice.column() == fieldIndex(QStringLiteral("tipo")))
        f &= ~Qt::ItemIsEditable;
    return f;
}

bool ModelloTipologie::setData(const QModelIndex &indice, const QVariant &valore, int ruolo)
{
    if (ruolo != Qt::EditRole)
        return QSqlTableModel::setData(indice, valore, ruolo);
    // Each change is stored at once, as a writer: with another copy of the program writing it
    // waits for that copy. A refusal is said in Italian and the grid shows what is stored.
    // A new sign or stock flag of a busy type recounts its documents in the kept stock.
    app::Avanzamento avanzamento(qobject_cast<QWidget *>(QObject::parent()),
                                 QStringLiteral("Aggiornamento del magazzino in corso..."));
    Transazione t(database());
    if (!t.iniziata()) {
        mostra_messaggio(t.errore());
        return false;
    }
    if (!QSqlTableModel::setData(indice, valore, ruolo)) {
        if (lastError().isValid()) {
            mostra_messaggio(dati::messaggio_errore(lastError()));
            revertAll();
        }
        return false;
    }
    if (const dati::Esito e = t.concludi(dati::Esito::fatto()); !e) {
        mostra_messaggio(e.errore);
        // Called from inside the grid's own code: a reading that fails is said here.
        try {
            rileggi();
        } catch (const dati::ErroreLettura &errore) {
            mostra_messaggio(errore.messaggio());
        }
        return false;
    }
    return true;
}

QString DelegatoTipologie::displayText(const QVariant &valore, const QLocale &locale) const
{
    if (valore.typeId() == QMetaType::Double)
        return numero_testo(valore.toDouble());
    return QStyledItemDelegate::displayText(valore, locale);
}

QWidget *DelegatoTipologie::createEditor(QWidget *padre, const QStyleOptionViewItem &, const QModelIndex &) const
{
    auto *casella = new QLineEdit(padre);
    casella->setFrame(false);
    return casella;
}

void DelegatoTipologie::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    auto *casella = qobject_cast<QLineEdit *>(editor);
    const QVariant v = indice.data(Qt::EditRole);
    if (casella && !colonna_testo(nome_colonna(indice)))
        casella->setText(testo_numero(v));
    else
        QStyledItemDelegate::setEditorData(editor, indice);
}

void DelegatoTipologie::setModelData(QWidget *editor, QAbstractItemModel *modello, const QModelIndex &indice) const
{
    auto *casella = qobject_cast<QLineEdit *>(editor);
    const QString colonna = nome_colonna(indice);
    if (!casella || colonna_testo(colonna)) {
        QStyledItemDelegate::setModelData(editor, modello, indice);
        return;
    }
    const QString t = casella->text().trimmed();
    const bool intero = colonna != QLatin1String("ordine");
    const bool segno = colonna == QLatin1String("segno");
    // An empty number is refused as a decimal in a whole number is: the cell keeps what is stored
    // (an empty order would put the type first in every list).
    const std::optional<double> n = leggi_numero(t);
    const bool valido = n && (!intero || std::trunc(*n) == *n) && (!segno || *n == 1 || *n == -1);
    if (!valido) {
        mostra_messaggio(
            errore_numero(segno    ? QStringLiteral("Errore: nella colonna segno va 1 oppure -1.")
                          : intero ? QStringLiteral("Errore: nella colonna %1 va un numero intero.").arg(colonna)
                                   : QStringLiteral("Errore: nella colonna %1 va un numero.").arg(colonna),
                          t));
        return;
    }
    modello->setData(indice, intero ? QVariant(qint64(*n)) : QVariant(*n), Qt::EditRole);
}

tipologie_documenti::tipologie_documenti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tipologie_documenti"));
    setWindowTitle(QStringLiteral("Documenti"));
    sfondo_blu(this);

    auto *titolo = new QLabel(QStringLiteral("Documenti "), this);
    titolo->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    adodc1 = new ModelloTipologie(this);
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setModel(adodc1);
    DataGrid1->setItemDelegate(new DelegatoTipologie(DataGrid1));
    DataGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DataGrid1->setStyleSheet(QStringLiteral("QTableView { background-color: white; color: black; }"));

    auto *alto = new QHBoxLayout;
    alto->addWidget(titolo, 1);
    alto->addWidget(Command4);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addWidget(DataGrid1, 1);

    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}
