#pragma once
// What the print benchmarks share: the data of a print read as the report engine reads it (every
// column of every row kept, row by row, for the layout) and as plain SQL reads it, each giving
// the number of rows and the sum of one money column, so that the two answers can be compared;
// and the hand that closes a print preview once it has painted its first page.
#include "bench/banco.h"

#include "app/modulo.h"
#include "reports/anteprima.h"
#include "reports/documento_report.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <cmath>
#include <functional>
#include <string>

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
    dati::Istruzione q = esegui(sql, valori);
    const int colonne = q.colonne();
    const int importo = colonna.isEmpty() ? -1 : q.riga().indice(colonna);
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

// The rows a print was handed already read (a stored document's print): their number and the sum
// of money column `colonna` (ten-thousandths).
inline DatiStampa dati_stampa(const report::RigheLette &letti, const QString &colonna)
{
    DatiStampa d;
    const qsizetype importo = letti.nomi.indexOf(colonna);
    for (const QVariantList &riga : letti.righe) {
        ++d.righe;
        if (importo >= 0)
            d.somma += riga.value(importo).toLongLong();
    }
    return d;
}

// The print of stored outgoing documents as plain SQL reads it, in one statement: the layout
// their type names, each header with every line and its article, beside each line the sum of
// its document's lines at its VAT rate (what the VAT summary shares out), every column read as
// the screen reads it; and the letterhead, once. `dove` selects the documents (`lega` binds its
// values) and `ordine` orders them; the answer is the rows and the sum of the lines' amounts.
inline DatiStampa stampa_documenti_sql(const char *dove, const std::function<void(Istruzione &)> &lega,
                                       const char *ordine)
{
    Istruzione azienda("SELECT a.ragione_sociale, a.indirizzo, a.pi, c.capcomune, c.nomcomune, c.provcomune"
                       " FROM azienda a LEFT JOIN comuni c ON a.citta = c.id_comune ORDER BY a.id_azienda LIMIT 1");
    while (azienda.riga())
        azienda.leggi_tutto();
    const std::string testo =
        std::string(
            "SELECT e.totale_imponibile_riga, t.report, a.marca, a.modello, a.codice_articolo, a.descrizione,"
            " trim(coalesce(a.marca, '') || ' ' || coalesce(a.modello, '')), e.id_articolo, e.quantita,"
            " e.prezzo_unitario, e.aliquota_iva, e.unita_misura, e.sconto,"
            " sum(e.totale_imponibile_riga) OVER (PARTITION BY e.id_fattura, e.aliquota_iva),"
            " f.id_fattura, f.cliente, f.data, f.numero, f.descrizione_tipologia, f.totale_imponibile,"
            " f.spese_spedizione, f.totale_fattura, f.iva, f.riferimento_bolla, f.ragione_sociale_dest,"
            " f.indirizzo_dest, f.cap_dest, f.citta_dest, f.modalita_pagamento, f.numero_ordine, f.provincia_dest,"
            " f.partita_iva_dest, f.cf_dest, f.modalita_trasporto, f.forma_merce, f.porto, f.causale,"
            " f.luogo_ritiro, f.data_ora_inizio_ritiro, f.peso_lordo, f.peso_netto, f.vettore,"
            " f.partita_iva_vettore, f.numero_colli, f.destinazione_indirizzo, f.note_fattura, f.scadenza_fattura,"
            " f.abi_cab_cc, f.codice_conto, f.swift, f.cig, f.cup, f.esigibilita_iva, f.dicituraart17,"
            " f.codice_destinatario, f.ult_perc_sconto, f.compenso_netto, f.fp_contributo_cassa,"
            " f.fp_importo_ritenuta FROM fatture_uscita f JOIN tipologie_documenti t ON t.tipo = f.tipologia_fattura"
            " JOIN elementi_fatturati e ON e.id_fattura = f.id_fattura JOIN articoli a ON a.id_articolo = e.id_articolo"
            " WHERE ") +
        dove + " ORDER BY " + ordine;
    Istruzione q(testo.c_str());
    lega(q);
    return dati_stampa_sql(q, 0, true);
}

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
