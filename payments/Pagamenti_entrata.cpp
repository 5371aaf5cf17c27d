#include "payments/Pagamenti_entrata.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "payments/bonifico.h"
#include "payments/modello_partite.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QTextDocument>
#include <QVBoxLayout>

namespace payments {

Pagamenti_entrata::Pagamenti_entrata(QWidget *parent)
    : FinestraPagamenti(Verso::entrata, QStringLiteral("Pagamenti da effettuare"), QStringLiteral("Text4"), parent)
{
    setObjectName(QStringLiteral("Pagamenti_entrata"));
    setWindowTitle(QStringLiteral("Pagamenti Entrata"));

    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    Combo2->setFont(carattere_fisso());
    // "TUTTI I FORNITORI", then each supplier's name in 40 characters and a blank.
    combo_lunga(Combo2, 41);
    auto *Command9 = nuovo_pulsante(this, QStringLiteral("Command9"), QStringLiteral("fitra"));
    fila_aperte->insertWidget(1, new QLabel(QStringLiteral("Al Fornitore"), this));
    fila_aperte->insertWidget(2, Combo2, 1);
    fila_aperte->insertWidget(3, Command9);

    auto *riquadro = new QGroupBox(QStringLiteral("Bonifico"), this);
    Text10 = nuova_casella_righe(riquadro, QStringLiteral("Text10"));
    Text9 = nuova_casella_righe(riquadro, QStringLiteral("Text9"));
    Text11 = nuova_casella(riquadro, QStringLiteral("Text11"));
    auto *Command8 = nuovo_pulsante(riquadro, QStringLiteral("Command8"), QStringLiteral("Stampa"));
    auto *Command7 = nuovo_pulsante(riquadro, QStringLiteral("Command7"), QStringLiteral("Pulisci"));
    auto *totale = new QHBoxLayout;
    totale->addWidget(new QLabel(QStringLiteral("Totale"), riquadro));
    totale->addWidget(Text11, 1);
    totale->addWidget(Command8);
    totale->addWidget(Command7);
    // The transfer's boxes ask for no more height than the payment panel beside them: the room
    // left goes to the lists above; a longer text scrolls. Tab leaves them for the next control.
    for (auto [casella, righe] : {std::pair{Text10, 4}, std::pair{Text9, 3}}) {
        casella->setTabChangesFocus(true);
        casella->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
        casella->setMinimumHeight(casella->fontMetrics().lineSpacing() * righe + 2 * casella->frameWidth() +
                                  static_cast<int>(2 * casella->document()->documentMargin()));
    }
    auto *b = new QVBoxLayout(riquadro);
    b->addWidget(Text10, 4);
    b->addWidget(Text9, 3);
    b->addLayout(totale);
    colonna_destra->addWidget(riquadro);

    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { id_fornitore_filtro = Combo2->itemData(i).toLongLong(); });
    connect(Command9, &QPushButton::clicked, this, &Pagamenti_entrata::carica_partite_APERTE);
    connect(casella_ragione, &QLineEdit::textChanged, this, &Pagamenti_entrata::carica_partite_chiuse);
    connect(Command2, &QPushButton::clicked, this, &Pagamenti_entrata::carica_partite_chiuse);
    connect(Command7, &QPushButton::clicked, this, &Pagamenti_entrata::Command7_click);
    connect(Command8, &QPushButton::clicked, this, &Pagamenti_entrata::Command8_click);
    // The click that comes first has chosen the row's document.
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex &i) { List1_DblClick(i.row()); });

    reset();
    carica_partite_chiuse();
    carica_partite_APERTE();
    carica_combo_pagamenti();
    carica_clienti();
    ordine_di_lettura();
}

void Pagamenti_entrata::carica_partite_APERTE()
{
    FiltroPartite f;
    f.id_cliente = id_fornitore_filtro;
    f.ordine = OrdinePartite::scadenza_ragione_decrescente;
    aperte->carica(query_partite(Verso::entrata, StatoPartita::aperta, f));
}

void Pagamenti_entrata::carica_partite_chiuse()
{
    // The four boxes always filter together, whichever of them changed.
    const FiltroPartite f = filtro_caselle(casella_ragione->text(), Text14->text(), Text12->text(), Text13->text());
    chiuse->carica(query_partite(Verso::entrata, StatoPartita::chiusa, f));
}

void Pagamenti_entrata::carica_clienti()
{
    riempi_combo(Combo2, righe_fornitori());
}

void Pagamenti_entrata::Command4_click()
{
    carica_partite_APERTE();
    carica_partite_chiuse();
}

void Pagamenti_entrata::pagamento_eliminato()
{
    mostra_messaggio(QStringLiteral("Partita: PAGAMENTO ELIMINATO"));
}

QString Pagamenti_entrata::didascalia_documento(const dati::Riga &d) const
{
    // Columns of AGGIORNA_PAG: total, key, date, number, supplier's name and address.
    const QString totale = numero_testo(app::importo_db(d.value(0)));
    return testo(d.value(1)) + QStringLiteral(" Totale Fattura: ") + totale + QStringLiteral(" Fornitore: ") +
           testo(d.value(4)) + QLatin1Char('\n') + testo(d.value(5)) + QLatin1Char('\n') +
           QStringLiteral(" Data Fattura: ") + data_testo(d.value(2)) + QStringLiteral(" Numero: ") + testo(d.value(3));
}

void Pagamenti_entrata::List1_DblClick(int riga)
{
    const qint64 id = aperte->id_riga(riga);
    if (id == -1)
        return;
    // Read first: a document that could not be read is not chosen.
    const std::optional<DocumentoBonifico> d = documento_bonifico(id);
    id_numero_selezionato = id;
    if (!d)
        return;
    Label7->setText(d->didascalia);
    Text10->setPlainText(d->beneficiario);
    // Every line begins with a line break, the first one too.
    Text9->setPlainText(Text9->toPlainText() + QLatin1Char('\n') + d->riga);
    totale_bonifico += d->totale;
    Text11->setText(numero_testo(totale_bonifico));
}

void Pagamenti_entrata::Command7_click()
{
    Text9->clear();
    Text10->clear();
    Text11->setText(QStringLiteral("0"));
    totale_bonifico = Currency();
}

void Pagamenti_entrata::Command8_click()
{
    // The boxes as they stand: the user may have edited any of them, the total included.
    const QString t = testo_bonifico(Text10->toPlainText(), Text9->toPlainText(), Text11->text());
    if (auto *finestra = apri<bonifico>(QStringLiteral("bonifico")))
        finestra->imposta_testo(t);
}

} // namespace payments
