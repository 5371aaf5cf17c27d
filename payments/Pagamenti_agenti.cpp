/*
 * Keeps one list of the payments made to all agents, with boxes for agent, amount, date and
 * payment mode. Clicking a payment loads it into the boxes and sets both the payment id and the
 * agent id. Choosing an agent in Combo1 sets only the agent id. Inserisci and Modifica write
 * through PAGAMENTI_AGENTI and call reset only on success. Elimina and Nuovo always call reset,
 * which clears both ids and the boxes and reloads the modes and the list.
 */
#include "payments/Pagamenti_agenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/frmAbout.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/dati_pagamenti_agenti.h"
#include "payments/provvigioni.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

Pagamenti_agenti::Pagamenti_agenti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Pagamenti_agenti"));
    setWindowTitle(QStringLiteral("Pagamenti Agenti"));
    sfondo_blu(this);

    List1 = nuova_lista(this, QStringLiteral("List1"));
    // A bold fixed-width font, so that the columns padded by colonna line up from row to row.
    QFont grassetto = carattere_fisso();
    grassetto.setBold(true);
    List1->setFont(grassetto);
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Nuovo"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));

    auto *caselle = new QGridLayout;
    const QList<QPair<QString, QWidget *>> campi = {{QStringLiteral("Agente"), Combo1},
                                                    {QStringLiteral("Importo"), Text1},
                                                    {QStringLiteral("Data Pagamento"), Text2},
                                                    {QStringLiteral("Tipo pagamento"), Combo2}};
    // Row i holds the label in column 0 and its control in column 1.
    for (int i = 0; i < campi.size(); ++i) {
        caselle->addWidget(new QLabel(campi[i].first, this), i, 0);
        caselle->addWidget(campi[i].second, i, 1);
    }

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Pagamenti Agenti")));
    tutto->addWidget(List1, 1);
    tutto->addLayout(caselle);
    tutto->addLayout(fila_pulsanti({Command1, Command3, Command2, Command5}));

    // A choice in the list picks the agent; typed text picks nothing.
    connect(Combo1, &QComboBox::activated, this, [this](int indice) {
        if (indice >= 0)
            id_agente_selezionato = Combo1->itemData(indice).toLongLong();
    });
    al_click(List1, this, [this](qint64 id) {
        id_pagamento_agente_selezionato = id;
        aggiorna_pagamento(id);
    });
    connect(Command1, &QPushButton::clicked, this, &Pagamenti_agenti::reset);
    // Only a write that succeeded resets the panel and reloads the list.
    connect(Command3, &QPushButton::clicked, this, [this] {
        if (inserisci_pagamento())
            reset();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Modifica needs a payment chosen in the list; otherwise only the message shows and
        // nothing is written.
        if (id_pagamento_agente_selezionato <= 0) {
            piattaforma::messaggio(QStringLiteral("Selezionare un Pagamento"), QString::fromLatin1(TITOLO_APPLICAZIONE),
                                   piattaforma::Icona::Nessuna);
            return;
        }
        if (modifica_pagamento())
            reset();
    });
    connect(Command5, &QPushButton::clicked, this, [this] {
        // Resets even when no payment was chosen or the deletion failed.
        elimina_pagamento();
        reset();
    });

    reset();
    carica_agenti();
}

void Pagamenti_agenti::carica_agenti()
{
    Combo1->clear();
    // The combo is cleared before the guard is built and the query runs.
    app::SvuotaSeInterrotta guardia{Combo1};
    dati::Istruzione q = esegui(QStringLiteral(
        "select id_agente, codice_agente, percentuale_provvigione from agenti order by codice_agente, id_agente"));
    while (q.next())
        Combo1->addItem(
            (testo(q.value(1)) + QStringLiteral(" (") + testo_numero(q.value(2)) + QStringLiteral("%)")).toUpper(),
            q.value(0).toLongLong());
    // No agent is preselected, so an agent id comes only from a choice or from a clicked payment.
    Combo1->setCurrentIndex(-1);
}

void Pagamenti_agenti::carica_mezzi_pagamenti()
{
    Combo2->clear();
    app::SvuotaSeInterrotta guardia{Combo2};
    // The blank first item allows a payment with no mode; null or empty names are kept out by the
    // query.
    Combo2->addItem(QString());
    dati::Istruzione q = esegui(QStringLiteral("select nome_modalita from mezzi_pagamenti"
                                               " where nome_modalita is not null and nome_modalita <> ''"
                                               " order by id_mezzo_pagamento"));
    while (q.next())
        Combo2->addItem(testo(q.value(0)).toUpper());
}

void Pagamenti_agenti::reset()
{
    // Both ids go to -1, so Modifica refuses and Elimina writes nothing until a payment is
    // clicked.
    id_agente_selezionato = -1;
    Text1->clear();
    Text2->clear();
    id_pagamento_agente_selezionato = -1;
    carica_mezzi_pagamenti();
    carica_pagamenti();
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
    // Cleared after carica_mezzi_pagamenti, because adding the blank item to the empty combo makes
    // it current. Combo1's items are not reloaded here.
    Combo2->setCurrentIndex(-1);
    Combo2->clearEditText();
}

void Pagamenti_agenti::carica_pagamenti()
{
    app::SvuotaSeInterrotta guardia{List1};
    RigheLista righe;
    // Inner join: a payment whose agent row is missing does not appear. Row layout: date 10, agent
    // code 10, mode 20, " EUR ", amount 10; the row carries the payment id.
    dati::Istruzione q = esegui(QStringLiteral("select p.id_pagamento_agente, p.data_pagamento, a.codice_agente,"
                                               " p.modalita_pagamento, p.importo_pagato"
                                               " from agenti a inner join pagamenti_agenti p on a.id_agente = p.agente"
                                               " order by p.data_pagamento desc, p.id_pagamento_agente desc"));
    while (q.next())
        righe.aggiungi(colonna(data_testo(q.value(1)), 10) + QLatin1Char(' ') + colonna(q.value(2), 10) +
                           QLatin1Char(' ') + colonna(q.value(3), 20) + QStringLiteral(" EUR ") +
                           colonna(numero_testo(app::importo_db(q.value(4))), 10),
                       q.value(0).toLongLong());
    riempi_lista(List1, righe);
}

void Pagamenti_agenti::aggiorna_pagamento(qint64 id_pagamento)
{
    // Never the payment chosen before, or a part of this one, in the boxes.
    app::SvuotaSeInterrotta guardia([this] {
        Text1->clear();
        Text2->clear();
        Combo1->setEditText(QString());
        Combo2->setEditText(QString());
        id_agente_selezionato = -1;
        id_pagamento_agente_selezionato = -1;
    });
    dati::Istruzione q =
        esegui(QStringLiteral("select p.modalita_pagamento, p.data_pagamento, p.importo_pagato, p.agente,"
                              " a.codice_agente"
                              " from agenti a inner join pagamenti_agenti p on a.id_agente = p.agente"
                              " where p.id_pagamento_agente = ?"),
               {id_pagamento});
    // A missing payment stops here before any box is filled.
    if (!q.next())
        return;
    // The texts are set as edit text, not by choosing an item, so a mode that is not in Combo2's
    // list still shows. Combo1 shows the code while the agent id is taken from the payment, so a
    // change keeps the same agent without a new choice in Combo1.
    Combo2->setEditText(testo(q.value(0)));
    Text2->setText(data_testo(q.value(1)));
    Text1->setText(numero_testo(app::importo_db(q.value(2))));
    id_agente_selezionato = q.value(3).toLongLong();
    Combo1->setEditText(testo(q.value(4)).toUpper());
}

PagamentoAgente Pagamenti_agenti::pagamento() const
{
    PagamentoAgente p;
    // The agent comes from the stored id, never from Combo1's text: a typed agent name is ignored.
    // The mode is Combo2's current text, typed or chosen.
    p.agente = id_agente_selezionato;
    p.importo = importo_letto(Text1->text());
    p.data = leggi_data(Text2->text());
    p.modalita = Combo2->currentText();
    return p;
}

bool Pagamenti_agenti::inserisci_pagamento()
{
    // What scritto makes of the outcome decides whether the caller resets.
    return scritto(PAGAMENTI_AGENTI.inserisci(pagamento()));
}

bool Pagamenti_agenti::modifica_pagamento()
{
    return scritto(PAGAMENTI_AGENTI.modifica(id_pagamento_agente_selezionato, pagamento()));
}

void Pagamenti_agenti::elimina_pagamento()
{
    // Only a positive id is deleted; the result is not returned because the caller resets in every
    // case.
    if (id_pagamento_agente_selezionato > 0)
        scritto(PAGAMENTI_AGENTI.elimina(id_pagamento_agente_selezionato));
}

} // namespace payments
