/*
 * Builds the agents window: a list of all agents, boxes for the chosen agent, three commission
 * totals and a list of that agent's documents. A click in List1 stores the agent's id in
 * id_agente_selezionato, and aggiorna_agenti then fills the boxes, the totals from totali_agente
 * and the documents from carica_fatture. Modifica, Elimina and Estratto Conto all read that same
 * id and do nothing to the store while it is 0 or -1. Inserisci, Modifica and Elimina write
 * through AGENTI or elimina_agente and then reload the agents list. A double click on a document
 * row opens that document.
 */
#include "payments/Agenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/frmAbout.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/vista_di_lavoro.h"
#include "documents/EditoreDocumento.h"
#include "payments/provvigioni.h"
#include "platform/messaggi.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

namespace {

// A read-only, right-aligned, bold box in the given colour, used for the three totals; the colour
// name goes into the style sheet as it is.
QLineEdit *totale(QWidget *padre, const char *nome, const char *colore)
{
    QLineEdit *t = nuova_casella(padre, QString::fromLatin1(nome));
    sola_lettura(t);
    t->setAlignment(Qt::AlignRight);
    t->setStyleSheet(QStringLiteral("QLineEdit { color: %1; font-weight: bold; }").arg(QLatin1String(colore)));
    return t;
}

// A stored text on one line of a list: line breaks of a multi-line box become blanks.
QString su_una_riga(const QVariant &valore)
{
    // "\r\n" is replaced before the lone characters so that a two-character line break becomes one
    // blank, not two: "Rossi\r\nSrl" gives "Rossi Srl".
    QString t = testo(valore);
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

} // namespace

Agenti::Agenti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Agenti"));
    setWindowTitle(QStringLiteral("Agenti"));
    sfondo_blu(this);

    List1 = nuova_lista(this, QStringLiteral("List1"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    sola_lettura(Text6);
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella_righe(this, QStringLiteral("Text3"));
    // Tab moves to the next box instead of typing a tab character into the company name.
    Text3->setTabChangesFocus(true);
    // Caps the company-name box at four lines' spacing, so it does not take height from the lists.
    Text3->setMaximumHeight(Text3->fontMetrics().lineSpacing() * 4);
    Text7 = totale(this, "Text7", "blue");
    Text8 = totale(this, "Text8", "blue");
    Text9 = totale(this, "Text9", "red");
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Inserisci"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Elimina"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Estratto Conto"));

    auto *caselle = new QGridLayout;
    int r = 0;
    // Each call puts a label in column 0, the box in column 1 and the optional extra widget in
    // column 2, then advances r, which is captured by reference; the call order is therefore the
    // order on screen.
    auto riga = [&](const QString &etichetta, QWidget *casella, QWidget *dopo = nullptr) {
        caselle->addWidget(new QLabel(etichetta, this), r, 0);
        caselle->addWidget(casella, r, 1);
        if (dopo)
            caselle->addWidget(dopo, r, 2);
        ++r;
    };
    riga(QStringLiteral("ID"), Text6);
    riga(QStringLiteral("Codice"), Text5);
    riga(QStringLiteral("Percentuale"), Text4, new QLabel(QStringLiteral("%"), this));
    riga(QStringLiteral("Nome"), Text1);
    riga(QStringLiteral("Cognome"), Text2);
    riga(QStringLiteral("Rag. Soc."), Text3);

    auto *totali = new QGridLayout;
    totali->addWidget(new QLabel(QStringLiteral("Totale "), this), 0, 0);
    totali->addWidget(Text7, 0, 1);
    totali->addWidget(new QLabel(QStringLiteral("Gia' Pagato"), this), 1, 0);
    totali->addWidget(Text8, 1, 1);
    totali->addWidget(new QLabel(QStringLiteral("Da pagare all'agente "), this), 2, 0);
    totali->addWidget(Text9, 2, 1);

    auto *pannello = new QVBoxLayout;
    pannello->addLayout(caselle);
    pannello->addLayout(fila_pulsanti({Command1, Command2, Command3, Command5}));
    pannello->addLayout(totali);
    pannello->addStretch(1);

    auto *sopra = new QHBoxLayout;
    // The agents list gets three parts of the width and the panel two.
    sopra->addWidget(List1, 3);
    sopra->addLayout(pannello, 2);

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Agenti")));
    tutto->addLayout(sopra, 1);
    tutto->addWidget(List2, 1);

    // The id is stored before aggiorna_agenti runs, because aggiorna_agenti reads the agent from
    // the field.
    al_click(List1, this, [this](qint64 id) {
        id_agente_selezionato = id;
        aggiorna_agenti();
    });
    connect(List2, &QListWidget::itemDoubleClicked, this, &Agenti::apri_documento);
    connect(Command1, &QPushButton::clicked, this, &Agenti::aggiungi_agente_corrente);
    connect(Command2, &QPushButton::clicked, this, &Agenti::modifica_agente_corrente);
    connect(Command3, &QPushButton::clicked, this, &Agenti::elimina_agente_corrente);
    connect(Command5, &QPushButton::clicked, this, &Agenti::stampa_estratto_conto);

    // Starts with empty boxes and id 0, so no agent counts as chosen until a click.
    reset_agenti();
    carica_agenti();
}

void Agenti::carica_agenti()
{
    RigheLista righe;
    dati::Istruzione q =
        esegui(QStringLiteral("select id_agente, codice_agente, percentuale_provvigione, nome_agente,"
                              " cognome_agente, ragione_sociale_agente from agenti order by id_agente"));
    while (q.next()) {
        // Row layout: upper-cased code in 10 characters, the percent, then name and surname in 20
        // each and the upper-cased company name in 30. Each row carries id_agente, which the click
        // hands back.
        righe.aggiungi(colonna(testo(q.value(1)).toUpper(), 10) + QLatin1Char(' ') + testo_numero(q.value(2)) +
                           QStringLiteral("% ") + colonna(su_una_riga(q.value(3)), 20) + QLatin1Char(' ') +
                           colonna(su_una_riga(q.value(4)), 20) + QLatin1Char(' ') +
                           colonna(su_una_riga(q.value(5)).toUpper(), 30),
                       q.value(0).toLongLong());
    }
    riempi_lista(List1, righe);
}

void Agenti::reset_agenti()
{
    for (QLineEdit *t : {Text1, Text2, Text4, Text5, Text6, Text7, Text8, Text9})
        t->clear();
    Text3->clear();
    // 0 here and -1 after a deletion; every check in this file tests for "<= 0" or "> 0", so both
    // mean no agent.
    id_agente_selezionato = 0;
}

Agente Agenti::agente() const
{
    // Reads Text5, Text4, Text1, Text2 and Text3 in that order as code, percent, name, surname and
    // company name. The percent is parsed from text by numero_letto.
    return {Text5->text(), numero_letto(Text4->text()), Text1->text(), Text2->text(), Text3->toPlainText()};
}

bool Agenti::controllo_agente()
{
    const QString errore = payments::controllo_agente(agente());
    if (!errore.isEmpty())
        mostra_messaggio(errore);
    // True only when the engine returns no message.
    return errore.isEmpty();
}

void Agenti::aggiungi_agente_corrente()
{
    // On failure the message is shown and the list is left as it was.
    if (const dati::Esito e = AGENTI.inserisci(agente()); !e) {
        mostra_messaggio(e.errore);
        return;
    }
    // The boxes and the choice stay: a following "Modifica" writes into the agent chosen before.
    carica_agenti();
}

void Agenti::modifica_agente_corrente()
{
    // With no agent chosen the checks still speak, and nothing is written.
    if (id_agente_selezionato <= 0) {
        // The result is ignored: the call runs only so that the messages show.
        controllo_agente();
        return;
    }
    if (const dati::Esito e = AGENTI.modifica(id_agente_selezionato, agente()); !e) {
        mostra_messaggio(e.errore);
        return;
    }
    // The totals and the documents stay: they use the percent stored on each document.
    carica_agenti();
}

void Agenti::elimina_agente_corrente()
{
    if (id_agente_selezionato > 0) {
        // A failure with an empty message shows nothing.
        const dati::Esito e = elimina_agente(id_agente_selezionato);
        if (e)
            piattaforma::messaggio(QString::number(id_agente_selezionato) + QStringLiteral("Agente Cancellato!"),
                                   QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna);
        else if (!e.errore.isEmpty())
            mostra_messaggio(e.errore);
    }
    // Set to -1 whatever the outcome, even when nothing was deleted, so Modifica and the statement
    // do nothing until a new click. The boxes are not cleared here.
    id_agente_selezionato = -1;
    carica_agenti();
}

void Agenti::aggiorna_agenti()
{
    // Never the agent chosen before, or a part of this one, in the boxes, totals and documents.
    app::SvuotaSeInterrotta guardia([this] {
        reset_agenti();
        List2->clear();
    });
    dati::Istruzione q =
        esegui(QStringLiteral("select nome_agente, cognome_agente, ragione_sociale_agente,"
                              " percentuale_provvigione, codice_agente from agenti where id_agente = ?"),
               {id_agente_selezionato});
    // An id with no row, for example 0 or -1, stops here before any box or total is filled.
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo(q.value(1)));
    Text3->setPlainText(testo(q.value(2)));
    Text4->setText(testo_numero(q.value(3)));
    Text5->setText(testo(q.value(4)));

    // Text7, Text8 and Text9 show the commissions earned, what has already been paid and what is
    // still due.
    const TotaliAgente t = totali_agente(id_agente_selezionato);
    Text7->setText(numero_testo(t.compensi));
    Text8->setText(numero_testo(t.gia_pagato));
    Text9->setText(numero_testo(t.da_pagare));

    // Only a positive id fills the ID box and loads the documents.
    if (id_agente_selezionato > 0) {
        Text6->setText(QString::number(id_agente_selezionato));
        carica_fatture(id_agente_selezionato);
    }
}

void Agenti::carica_fatture(qint64 agente)
{
    RigheLista righe;
    // Columns 0 to 7 are named here. COLONNE_COMPENSO supplies the further columns that feed
    // compenso_documento, and DOCUMENTI_AGENTE the rest of the statement, whose one bound value is
    // the agent id.
    dati::Istruzione q = esegui(
        QStringLiteral("select f.id_numero, f.percentuale_provvigione_fattura, f.descrizione_tipologia,"
                       " f.ragione_sociale_dest, f.data, f.numero, f.totale_fattura, f.nome_file, %1")
                .arg(QLatin1String(COLONNE_COMPENSO)) +
            QLatin1String(DOCUMENTI_AGENTE) + QStringLiteral(" order by f.data desc, f.numero desc, f.id_numero desc"),
        {agente});
    while (q.next()) {
        // Every digit of the commission, cut like any field at the list's width.
        const auto compenso = compenso_documento(q.value(8), q.value(9), q.value(10));
        // Row layout: percent in 5 characters, type 20, recipient 30, date 12, number 10, total
        // 10, file name 20, then the commission, or blanks when compenso_documento gives none. The
        // whole row is upper-cased.
        const QString riga =
            colonna(testo_numero(q.value(1)), 5) + QStringLiteral("% ") + colonna(su_una_riga(q.value(2)), 20) +
            QStringLiteral("   ") + colonna(su_una_riga(q.value(3)), 30) + QStringLiteral("   ") +
            colonna(data_testo(q.value(4)), 12) + QStringLiteral("   ") + colonna(q.value(5), 10) +
            QStringLiteral("  € ") + colonna(numero_testo(app::importo_db(q.value(6))), 10) + colonna(q.value(7), 20) +
            QStringLiteral(" € ") + colonna(compenso ? numero_testo(*compenso) : QString(), 10);
        // The row carries id_numero, which apri_documento reads back.
        righe.aggiungi(riga.toUpper(), q.value(0).toLongLong());
    }
    riempi_lista(List2, righe);
}

void Agenti::stampa_estratto_conto()
{
    // With no agent chosen there is neither a message nor a statement.
    if (id_agente_selezionato <= 0)
        return;
    // The statement rows are built for the current session before the question, so answering no
    // still leaves them built.
    if (const dati::Esito e = crea_estratto_conto(id_agente_selezionato, id_sessione_corrente); !e) {
        mostra_messaggio(e.errore);
        return;
    }
    if (!piattaforma::domanda_si_no(QStringLiteral("Stampa l'estratto conto dell'agente?"),
                                    QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna))
        return;
    // Its rows may have gone while the question waited.
    if (!app::righe_stampabili({righe_estratto_conto(id_sessione_corrente)}))
        return;
    // The query and its values must reach the report before the report file is set and printed.
    const QueryStampa query = query_estratto_conto(id_agente_selezionato, id_sessione_corrente);
    CrystalReport1.imposta_query(query.sql, query.valori);
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("report_fatturea.rpt")));
    CrystalReport1.stampa();
}

void Agenti::apri_documento(QListWidgetItem *riga)
{
    if (!riga)
        return;
    // The document id is read from the row's Qt::UserRole data.
    apri_documento_uscita(riga->data(Qt::UserRole).toLongLong());
}

} // namespace payments
