/*
 * A window over the VAT payments of the table pagamenti_iva: a list of every payment, two boxes
 * for its date and amount, and buttons to clear, insert, change, delete and close. Clicking a row
 * stores its id in id_pagamento_iva_selezionato and loads that payment into the boxes. Inserisci,
 * Modifica and Elimina write through PAGAMENTI_IVA and then reload the list. Modifica and Elimina
 * need a chosen payment, and reset() sets the id back to -1, meaning none chosen.
 */
#include "payments/pagamento_iva.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/dati_pagamento_iva.h"
#include "payments/provvigioni.h"
#include "platform/messaggi.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

pagamento_iva::pagamento_iva(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pagamento_iva"));
    setWindowTitle(QStringLiteral("Pagamenti IVA"));
    sfondo_blu(this);

    // One bold fixed-width font for the heading, the list and the boxes, so the columns padded by
    // colonna line up under their headings.
    QFont grassetto = carattere_fisso();
    grassetto.setBold(true);
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    sola_lettura(Text3);
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    for (QWidget *w : {static_cast<QWidget *>(Text3), static_cast<QWidget *>(List1), static_cast<QWidget *>(Text1),
                       static_cast<QWidget *>(Text2)})
        w->setFont(grassetto);
    auto *Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Nuovo"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica"));
    auto *Command10 = nuovo_pulsante(this, QStringLiteral("Command10"), QStringLiteral("Elimina"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Pagamenti IVA")));
    tutto->addWidget(Text3);
    tutto->addWidget(List1, 1);
    tutto->addLayout(griglia_caselle(this, {{QStringLiteral("data"), Text1}, {QStringLiteral("Importo"), Text2}}));
    tutto->addLayout(fila_pulsanti({Command7, Command3, Command2, Command10, Command4}));

    // The id passed here is the one each row was given in carica_pagamenti, the payment's
    // id_pagamento_iva.
    al_click(List1, this, [this](qint64 id) {
        id_pagamento_iva_selezionato = id;
        aggiorna(id);
    });
    // Clears the boxes and drops the chosen id: Modifica and Elimina then refuse until a row is
    // clicked again.
    connect(Command7, &QPushButton::clicked, this, [this] {
        reset();
        Text1->setFocus();
    });
    connect(Command3, &QPushButton::clicked, this, &pagamento_iva::inserisci);
    connect(Command2, &QPushButton::clicked, this, &pagamento_iva::modifica);
    connect(Command10, &QPushButton::clicked, this, &pagamento_iva::elimina);
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // The list is filled first, then reset leaves the boxes empty with no payment chosen.
    carica_pagamenti();
    reset();
}

void pagamento_iva::carica_pagamenti()
{
    // The heading uses the same widths as the rows (10, 15, 15), so each title stands over its
    // column.
    Text3->setText(colonna(QStringLiteral("ID"), 10) + colonna(QStringLiteral("DATA"), 15) +
                   colonna(QStringLiteral("IMPORTO"), 15));
    app::SvuotaSeInterrotta guardia{List1};
    RigheLista righe;
    // Each row carries its payment id, which the list's click handler hands back.
    dati::Istruzione q = esegui(QStringLiteral("select id_pagamento_iva, data_pagamento_iva, importo_pagamento_iva"
                                               " from pagamenti_iva order by id_pagamento_iva"));
    while (q.next())
        righe.aggiungi(colonna(q.value(0), 10) + colonna(data_testo(q.value(1)), 15) +
                           colonna(numero_testo(app::importo_db(q.value(2))), 15),
                       q.value(0).toLongLong());
    riempi_lista(List1, righe);
}

void pagamento_iva::reset()
{
    Text1->clear();
    Text2->clear();
    id_pagamento_iva_selezionato = -1;
}

void pagamento_iva::aggiorna(qint64 id_pagamento_iva)
{
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    dati::Istruzione q = esegui(QStringLiteral("select data_pagamento_iva, importo_pagamento_iva from pagamenti_iva"
                                               " where id_pagamento_iva = ?"),
                                {id_pagamento_iva});
    // When no payment has that id, the method returns with the boxes and the chosen id as they
    // were.
    if (!q.next())
        return;
    Text1->setText(data_testo(q.value(0)));
    Text2->setText(numero_testo(app::importo_db(q.value(1))));
}

PagamentoIva pagamento_iva::pagamento() const
{
    return {leggi_data(Text1->text()), importo_letto(Text2->text())};
}

void pagamento_iva::inserisci()
{
    // When the write does not succeed, the list is not reloaded.
    if (!scritto(PAGAMENTI_IVA.inserisci(pagamento())))
        return;
    // The panel and the earlier choice stay.
    carica_pagamenti();
}

void pagamento_iva::modifica()
{
    if (id_pagamento_iva_selezionato < 0) {
        mostra_messaggio(QStringLiteral("Errore: Non è stato selezionato nessun pagamento."));
        return;
    }
    // The id is copied before the write and the reload, so the same payment can be selected again
    // afterwards.
    const qint64 id = id_pagamento_iva_selezionato;
    if (!scritto(PAGAMENTI_IVA.modifica(id, pagamento())))
        return;
    carica_pagamenti();
    // Chosen again by its exact id: a search by the first digits would take 123 for 12.
    seleziona_id(List1, id);
}

void pagamento_iva::elimina()
{
    if (id_pagamento_iva_selezionato < 0) {
        mostra_messaggio(QStringLiteral("Errore: Non è stato selezionato nessun pagamento."));
        return;
    }
    const qint64 id = id_pagamento_iva_selezionato;
    // Answering no deletes nothing. The list is still reloaded and the panel reset below.
    if (piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare il pagamento ") + QString::number(id) +
                                       QStringLiteral(" ?"),
                                   titolo_programma, piattaforma::Icona::Nessuna)) {
        const dati::Esito e = PAGAMENTI_IVA.elimina(id);
        // The result is tested as a boolean: on failure its errore text is shown instead of the
        // confirmation.
        mostra_messaggio(e ? QStringLiteral("Pagamento eliminato") : e.errore);
    }
    // Runs whatever the answer and whatever the outcome, so after Elimina no payment is ever left
    // chosen.
    carica_pagamenti();
    reset();
}

} // namespace payments
