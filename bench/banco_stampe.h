#pragma once
// What the print benchmarks share: the data of a print read as the report engine reads it (every
// column of every row kept, row by row, for the layout) and as plain SQL reads it, each giving
// the number of rows and the sum of one money column, so that the two answers can be compared;
// and the hand that closes a print preview once it has painted its first page.
#include "bench/banco.h"

#include "app/modulo.h"
#include "reports/anteprima.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <cmath>

namespace banco {

struct DatiStampa
{
    qint64 righe = 0;
    qint64 somma = 0; // ten-thousandths
    bool operator==(const DatiStampa &) const = default;
};

// The query a print runs, read through the program's connection; `colonna` (a field name, or
// empty for none) is summed as money in ten-thousandths, as the program's queries give it (a
// further discount's share may leave a fraction), or as euros when `euro` (a price).
inline DatiStampa dati_stampa(const QString &sql, const QVariantList &valori, const QString &colonna = QString(),
                              bool euro = false)
{
    QSqlQuery q = esegui(sql, valori);
    const QSqlRecord record = q.record();
    const int colonne = record.count();
    const int importo = colonna.isEmpty() ? -1 : record.indexOf(colonna);
    QList<QVariantList> righe;
    DatiStampa d;
    while (q.next()) {
        QVariantList riga;
        riga.reserve(colonne);
        for (int c = 0; c < colonne; ++c)
            riga << q.value(c);
        if (importo >= 0)
            d.somma += std::llround(riga[importo].toDouble() * (euro ? 10000 : 1));
        righe << riga;
        ++d.righe;
    }
    benchmark::DoNotOptimize(righe.size());
    return d;
}

// The same rows as plain SQL gives them; column `importo` (-1: none) holds euros, or
// ten-thousandths when `decimillesimi`.
inline DatiStampa dati_stampa_sql(Istruzione &q, int importo = -1, bool decimillesimi = false)
{
    DatiStampa d;
    while (q.riga()) {
        q.leggi_tutto();
        if (importo >= 0)
            d.somma += std::llround(q.reale(importo) * (decimillesimi ? 1 : 10000));
        ++d.righe;
    }
    return d;
}

// The print preview, real and offscreen: once its view has painted the first page, the preview is
// closed, as the user would close it after a look.
class ChiudiAnteprima : public QObject
{
public:
    ChiudiAnteprima()
    {
        qApp->installEventFilter(this);
        // A preview that never paints is closed all the same, and the run fails.
        sorveglianza.setSingleShot(true);
        sorveglianza.setInterval(30000);
        connect(&sorveglianza, &QTimer::timeout, this, [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
        });
    }
    ~ChiudiAnteprima() override { qApp->removeEventFilter(this); }
    bool vista = false; // the last preview painted its page
    // A new print begins.
    void attendi()
    {
        vista = false;
        sorveglianza.start();
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || o->objectName() != QLatin1String("pagina"))
            return false;
        auto *anteprima = qobject_cast<report::AnteprimaStampa *>(static_cast<QWidget *>(o)->window());
        if (anteprima && anteprima != chiusa) {
            chiusa = anteprima;
            vista = true;
            QMetaObject::invokeMethod(anteprima, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<report::AnteprimaStampa> chiusa;
    QTimer sorveglianza;
};

// The rows of a query (the program's own text and values) as plain SQL reads them.
inline DatiStampa dati_stampa_sql(const QString &sql, const QVariantList &valori)
{
    Istruzione q(sql.toUtf8().constData());
    for (const QVariant &v : valori) {
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
            q.i(v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            q.r(v.toDouble());
        else
            q.t(v.toString().toStdString());
    }
    return dati_stampa_sql(q);
}

} // namespace banco
