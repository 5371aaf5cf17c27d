/*
 * Builds the text of a bank-transfer order. documento_bonifico reads one incoming document with
 * its supplier and the supplier's town, and turns them into a caption, a beneficiary block, a
 * document line and the total. testo_bonifico joins the beneficiary, the document lines and the
 * firm's data into the order text. The bonifico window shows that text for editing and prints
 * itself through esegui_stampa.
 */
#include "payments/bonifico.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/stato_pagamento.h"
#include "reports/report.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

std::optional<DocumentoBonifico> documento_bonifico(qint64 id_numero)
{
    // The joins are inner joins, so a document whose supplier or town row is missing gives no row
    // and therefore nullopt.
    dati::Istruzione q =
        esegui(QStringLiteral("SELECT f.id_fattura, f.totale_fattura, f.data, f.numero, c.ragione_sociale,"
                              " c.indirizzo, comuni.capcomune, comuni.nomcomune, comuni.provcomune,"
                              " c.abi_cab_cc"
                              " FROM fatture_entrata f JOIN clienti c ON c.id_cliente = f.cliente"
                              " JOIN comuni ON comuni.id_comune = c.citta"
                              " WHERE f.id_numero = ?"),
               {id_numero});
    if (!q.next())
        return std::nullopt;
    DocumentoBonifico d;
    d.totale = Currency::daDb(q.value(1).toLongLong());
    // A null total shows as empty text in the caption and the line, while d.totale becomes daDb(0)
    // because a null QVariant converts to 0.
    const QString totale = q.value(1).isNull() ? QString() : numero_testo(d.totale);
    const QString data = data_testo(q.value(2));
    const QString numero = testo(q.value(3));
    const QString ragione_sociale = testo(q.value(4));
    d.didascalia = testo(q.value(0)) + QStringLiteral(" Totale Fattura: ") + totale + QStringLiteral(" FORNITORE: ") +
                   ragione_sociale + QStringLiteral(" Data Fattura: ") + data + QStringLiteral(" Numero: ") + numero;
    // Four lines: the name; the address; the postcode, town and province, with town and province
    // trimmed; then the bank coordinates.
    d.beneficiario = QStringLiteral("Beneficiario: ") + ragione_sociale + QLatin1Char('\n') + testo(q.value(5)) +
                     QLatin1Char('\n') + testo(q.value(6)) + QLatin1Char(' ') + testo(q.value(7)).trimmed() +
                     QLatin1Char(' ') + testo(q.value(8)).trimmed() + QLatin1Char('\n') + testo(q.value(9));
    d.riga = QStringLiteral("Fatt. ") + numero + QStringLiteral(" del ") + data + QStringLiteral(" di euro ") + totale;
    return d;
}

QString testo_bonifico(const QString &beneficiario, const QString &righe, const QString &importo)
{
    dati::Istruzione azienda = esegui(QStringLiteral("select ragione_sociale, indirizzo, abi_cab_cc from azienda"));
    // Only the first row of azienda is used; with no row every firm field is empty.
    const bool c = azienda.next();
    const auto campo = [&](int i) { return c ? testo(azienda.value(i)) : QString(); };
    return beneficiario + QStringLiteral("\n\n") + QStringLiteral("CAUSALE: Pagamento eseguito da ") + campo(0) +
           QLatin1Char('\n') + campo(1) + righe + QLatin1Char('\n') + campo(2) + QLatin1Char('\n') +
           QStringLiteral("IMPORTO: ") + importo;
}

bonifico::bonifico(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bonifico"));
    setWindowTitle(QStringLiteral("Bonifico"));
    // The default prints the window's own image.
    esegui_stampa = [](QWidget *w) { return stampa_finestra(w); };

    Text1 = nuova_casella_righe(this, QStringLiteral("Text1"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(13.5);
    Text1->setFont(f);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Stampa"));

    auto *in_alto = new QHBoxLayout;
    in_alto->addStretch();
    in_alto->addWidget(Command1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(in_alto);
    v->addWidget(Text1, 1);

    // Calls through the member at click time, so a replacement esegui_stampa set after
    // construction is the one used.
    connect(Command1, &QPushButton::clicked, this, [this] { esegui_stampa(this); });
}

void bonifico::imposta_testo(const QString &t)
{
    Text1->setPlainText(t);
}

QString bonifico::testo() const
{
    return Text1->toPlainText();
}

} // namespace payments
