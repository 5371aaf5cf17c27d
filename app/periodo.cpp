#include "app/periodo.h"

#include "app/modulo.h"

#include <QComboBox>
#include <QListView>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardItemModel>

std::optional<Periodo> periodo_trimestre(const QString &trimestre, const QString &anno)
{
    static const QRegularExpression intero(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!intero.match(trimestre).hasMatch() || !intero.match(anno).hasMatch())
        return std::nullopt;
    static const char *const inizio[] = {"01/01/", "01/04/", "01/07/", "01/10/"};
    static const char *const fine[] = {"31/03/", "30/06/", "30/09/", "31/12/"};
    const int q = trimestre.trimmed().toInt();
    if (q < 1 || q > 4)
        return std::nullopt;
    return Periodo{QLatin1String(inizio[q - 1]) + anno, QLatin1String(fine[q - 1]) + anno};
}

RigheLista righe_combo_parti(const QString &condizione, const QVariantList &valori)
{
    RigheLista righe;
    righe.aggiungi(QStringLiteral("SU TUTTI I CLIENTI/FORNITORI"), -1);
    QString sql = QStringLiteral("SELECT clienti.id_cliente, clienti.ragione_sociale, clienti.indirizzo, "
                                 "comuni.nomcomune FROM clienti JOIN comuni ON comuni.id_comune = clienti.citta");
    if (!condizione.isEmpty())
        sql += QStringLiteral(" WHERE ") + condizione;
    sql += QStringLiteral(" ORDER BY clienti.ragione_sociale, clienti.id_cliente");
    dati::Istruzione q = esegui(sql, valori);
    while (q.next())
        righe.aggiungi(colonna(q.value(1), 30) + QLatin1Char(' ') + colonna(q.value(2), 25) + QLatin1Char(' ') +
                           colonna(q.value(3), 20),
                       q.value(0).toLongLong());
    return righe;
}

void riempi_combo(QComboBox *combo, const RigheLista &righe)
{
    const QSignalBlocker blocco(combo);
    // The rows go into a fresh model in one insertion: a combo of ten thousand articles filled
    // row by row would signal and re-measure itself ten thousand times.
    auto *modello = new QStandardItemModel(combo);
    QList<QStandardItem *> elementi;
    elementi.reserve(righe.testi.size());
    for (qsizetype i = 0; i < righe.testi.size(); ++i) {
        auto *e = new QStandardItem(righe.testi.at(i));
        e->setData(righe.id.value(i), Qt::UserRole);
        elementi << e;
    }
    modello->invisibleRootItem()->appendRows(elementi);
    // The combo deletes the model it owned before.
    combo->setModel(modello);
    combo->setCurrentIndex(-1);
}

void combo_lunga(QComboBox *combo, int caratteri)
{
    combo->setMinimumContentsLength(caratteri);
    // Sized by its length in characters: Qt would otherwise measure the text of every row
    // before the window first shows.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto *lista = qobject_cast<QListView *>(combo->view()))
        lista->setUniformItemSizes(true);
}
