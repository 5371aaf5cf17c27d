/*
 * Shows the firm's VAT, turnover and margin figures together with the lists of suppliers still to
 * be paid and customers still to pay, all computed in the background. aggiorna_valori empties the
 * lists and totals, then starts calcolo_di_fondo, which runs calcola_situazione_iva and
 * carica_debiti_crediti away from the window and passes the result to mostra_valori. The
 * VistaDiLavoro follows the session's debiti_crediti work rows: when those rows go, it empties the
 * lists and totals, and Stampa prints only while it reports the rows printable. Printing runs on
 * its own job, stampa_di_fondo, apart from the reading.
 */
#include "payments/Statistiche1.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/vista_di_lavoro.h"
#include "payments/debiti_crediti.h"
#include "platform/orologio.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

namespace {

QStringList righe_lista(const QList<RigaDebitoCredito> &righe)
{
    QStringList t;
    t.reserve(righe.size());
    for (const RigaDebitoCredito &r : righe)
        t << r.ragione_sociale + QLatin1Char(' ') + formato_importo_migliaia(r.residuo);
    return t;
}

} // namespace

Statistiche1::Statistiche1(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Debiti Fornitori e Crediti Clienti"));

    // Every figure box is read-only; only the program writes to them.
    auto casella = [this](const char *nome) {
        QLineEdit *c = nuova_casella(this, QString::fromLatin1(nome));
        sola_lettura(c);
        return c;
    };
    Text12 = casella("Text12");
    Text1 = casella("Text1");
    Text2 = casella("Text2");
    Text8 = casella("Text8");
    Text3 = casella("Text3");
    Text4 = casella("Text4");
    Text5 = casella("Text5");
    Text6 = casella("Text6");
    Text7 = casella("Text7");
    Text10 = casella("Text10");
    Text9 = casella("Text9");
    Text11 = casella("Text11");
    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));

    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Stampa"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));
    // Two separate background jobs, one for reading the figures and one for printing.
    calcolo_di_fondo = new app::CalcoloDiFondo(this);
    stampa_di_fondo = new app::CalcoloDiFondo(this);
    // The lists of debts and credits and their totals are the rows: gone, they all go.
    vista = new app::VistaDiLavoro(
        this, [] { return QList{righe_debiti_crediti()}; },
        [this] {
            List1->clear();
            List2->clear();
            for (QLineEdit *t : {Text9, Text10, Text11})
                t->clear();
        });
    vista->segui(calcolo_di_fondo);
    vista->segui(stampa_di_fondo);

    auto *cifre = new QGridLayout;
    // Each label goes in column col and its box in col + 1, so the labels sit in columns 0 and 2
    // and the boxes in columns 1 and 3.
    auto metti = [&](int riga, int col, const QString &etichetta, QLineEdit *c) {
        cifre->addWidget(new QLabel(etichetta, this), riga, col);
        cifre->addWidget(c, riga, col + 1);
    };
    metti(0, 0, QStringLiteral("Data"), Text12);
    metti(1, 0, QStringLiteral("IVA A CREDITO"), Text1);
    metti(2, 0, QStringLiteral("IVA A DEBITO"), Text2);
    metti(3, 0, QStringLiteral("IVA DA PAGARE"), Text8);
    metti(0, 2, QStringLiteral("FATTURATO ATTIVO (SOLO IMPONIBILE)"), Text3);
    metti(1, 2, QStringLiteral("FATTURATO PASSIVO (SOLO IMPONIBILE)"), Text4);
    metti(2, 2, QStringLiteral("Magine"), Text5);
    metti(3, 2, QStringLiteral("percentuale margine"), Text6);
    metti(4, 2, QStringLiteral("percentuale ricarico"), Text7);

    auto colonna_lista = [this](const QString &titolo, const QString &sotto, QListWidget *lista, QLineEdit *totale) {
        auto *v = new QVBoxLayout;
        v->addWidget(nuovo_titolo(this, titolo));
        v->addWidget(lista, 1);
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(sotto, this));
        h->addWidget(totale);
        v->addLayout(h);
        return v;
    };
    auto *liste = new QHBoxLayout;
    // The debts list is paired with Text10 and the credits list with Text9, which is the reverse
    // of the names' order.
    liste->addLayout(colonna_lista(QStringLiteral("Debiti"), QStringLiteral("Pagamenti da EFFETTUARE"), List1, Text10));
    liste->addLayout(colonna_lista(QStringLiteral("Crediti"), QStringLiteral("Pagamenti da RISCUOTERE"), List2, Text9));

    auto *fondo = new QHBoxLayout;
    fondo->addWidget(new QLabel(QStringLiteral("Situazione Finanziaria"), this));
    fondo->addWidget(Text11);
    fondo->addStretch();
    fondo->addLayout(fila_pulsanti({Command1, Command2, Command4}));

    auto *v = new QVBoxLayout(this);
    v->addLayout(cifre);
    v->addLayout(liste, 1);
    auto *avanzamento = new QHBoxLayout;
    avanzamento->addWidget(calcolo_di_fondo->indicatore());
    avanzamento->addWidget(stampa_di_fondo->indicatore());
    v->addLayout(avanzamento);
    v->addLayout(fondo);

    connect(Command1, &QPushButton::clicked, this, [this] {
        // reset empties the VAT and margin boxes, which aggiorna_valori does not clear itself.
        reset();
        aggiorna_valori();
    });
    connect(Command2, &QPushButton::clicked, this, &Statistiche1::Stampa);
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    reset();
    aggiorna_valori();
}

void Statistiche1::reset()
{
    // Leaves the date, the lists, their totals and the financial situation alone; aggiorna_valori
    // clears those.
    for (QLineEdit *t : {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8})
        t->clear();
}

namespace {

struct Posizione
{
    SituazioneIva s;
    DebitiCrediti dc;
    bool ok = false;
    QString errore;
};

} // namespace

void Statistiche1::aggiorna_valori()
{
    // The date shown is that of the request, not of the result's arrival.
    Text12->setText(piattaforma::oggi_testo());
    riempi_lista(List1, {}, {});
    riempi_lista(List2, {}, {});
    for (QLineEdit *t : {Text9, Text10, Text11})
        t->clear();
    // Posizione carries the whole outcome, figures and error, from the background work to the
    // window in one value.
    calcolo_di_fondo->avvia<Posizione>(
        QStringLiteral("Calcolo di debiti e crediti in corso..."),
        [] {
            Posizione p;
            p.s = calcola_situazione_iva();
            // The VAT figures are worked out even when the debts and credits fail, and
            // mostra_valori shows them in either case.
            const dati::Esito e = carica_debiti_crediti(&p.dc);
            p.ok = e.riuscito;
            p.errore = e.errore;
            return p;
        },
        [this](const Posizione &p) { mostra_valori(p.s, p.dc, p.ok, p.errore); });
}

void Statistiche1::mostra_valori(const SituazioneIva &s, const DebitiCrediti &dc, bool ok, const QString &errore)
{
    Text1->setText(numero_testo(s.iva_credito));
    Text2->setText(numero_testo(s.iva_debito));
    Text3->setText(numero_testo(s.imponibile_attivo));
    Text4->setText(numero_testo(s.imponibile_passivo));
    Text8->setText(numero_testo(s.iva_da_pagare()));
    Text5->setText(numero_testo(s.margine()));
    // When percentuale_margine has no value, Text6 is not written and keeps its previous text,
    // which is empty after reset.
    if (const auto p = s.percentuale_margine())
        Text6->setText(numero_testo(*p));
    Text7->setText(numero_testo(s.ricarico()));

    // On failure only the message is shown, and the lists stay as aggiorna_valori emptied them.
    if (!ok) {
        mostra_messaggio(errore);
        return;
    }
    // If the work rows no longer stand, the lists and totals stay empty, so what is shown always
    // matches rows that can still be printed.
    if (!vista->in_vista())
        return;
    riempi_lista(List1, righe_lista(dc.debiti), {});
    riempi_lista(List2, righe_lista(dc.crediti), {});
    // The totals as shown (to the cent); the financial situation is worked out from the same
    // rounded numbers, never from the texts.
    Text10->setText(formato_importo_migliaia(dc.totale_debiti));
    Text9->setText(formato_importo_migliaia(dc.totale_crediti));
    // For example, credits of 100.005 round to 100.01 and debts of 50.004 round to 50.00, which
    // gives 50.01.
    Text11->setText(numero_testo(dc.situazione_finanziaria()));
}

void Statistiche1::Stampa()
{
    // Nothing is printed while the view reports that the session's rows are not printable.
    if (!vista->stampabile())
        return;
    // The rows come from the work table written for the current session by carica_debiti_crediti.
    CrystalReport1.imposta_query(query_stampa_debiti_crediti(), {id_sessione_corrente});
    CrystalReport1.imposta_file(QStringLiteral("debiti_crediti.rpt"));
    CrystalReport1.stampa(*stampa_di_fondo);
}

} // namespace payments
