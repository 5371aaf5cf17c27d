/*
 * Shows the jobs with their client and state, lets the user fill an editor to insert a new one or
 * update the chosen one, and lists the cost and revenue statements of the chosen job with the
 * resulting profit. A click in the list stores the job's id, loads its row into the editor boxes
 * and reads its statements again. Choosing an item in the client or state combo stores that item's
 * id. commessa() joins these ids with the boxes' text for the check and the write. After each
 * insert or update the list is read again, even when the check or the write stopped it.
 */
#include "ledger/Commesse.h"

#include "app/componenti.h"
#include "app/frmAbout.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "ledger/controlli_ledger.h"
#include "ledger/dati_commesse.h"
#include "ledger/elenchi_ledger.h"
#include "ledger/prospetti.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

namespace {

// A box with only OK, no icon, the application title.
void avviso(const QString &testo)
{
    piattaforma::messaggio(testo, QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna);
}

} // namespace

Commesse::Commesse(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Commesse"));
    setWindowTitle(QStringLiteral("Commesse"));
    sfondo_blu(this);

    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Tutte"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Combo1->setFont(carattere_fisso());
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Text4 = nuova_casella(this, QStringLiteral("Text4"));
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    Text12 = casella_righe(this, QStringLiteral("Text12"));
    auto *Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Nuova"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica "));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command10 = nuovo_pulsante(this, QStringLiteral("Command10"), QStringLiteral("Elimina"));
    List3 = nuova_lista(this, QStringLiteral("List3"));
    List2 = nuova_lista(this, QStringLiteral("List2"));
    // Debit and credit of the costs (Text7, Text8) and of the revenues (Text9, Text10); the profit.
    Text7 = casella_sola_lettura(this, QStringLiteral("Text7"));
    Text8 = casella_sola_lettura(this, QStringLiteral("Text8"));
    Text9 = casella_sola_lettura(this, QStringLiteral("Text9"));
    Text10 = casella_sola_lettura(this, QStringLiteral("Text10"));
    Text11 = casella_sola_lettura(this, QStringLiteral("Text11"));

    auto etichetta = [this](const QString &t) { return new QLabel(t, this); };
    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(etichetta(QStringLiteral("Ragione Sociale")));
    ricerca->addWidget(Text1, 1);
    ricerca->addWidget(Command1);

    auto *editore = new QGridLayout;
    // Row i holds the label in column 0 and its field in column 1; only column 1 stretches, so the
    // fields take the spare width.
    const QList<QPair<QString, QWidget *>> campi = {
        {QStringLiteral("Cliente"), Combo1},    {QStringLiteral("Nome"), Text2},
        {QStringLiteral("Data inizio"), Text3}, {QStringLiteral("Data fine"), Text4},
        {QStringLiteral("stato"), Combo2},      {QStringLiteral("descrizione"), Text12}};
    for (int i = 0; i < campi.size(); ++i) {
        editore->addWidget(etichetta(campi[i].first), i, 0);
        editore->addWidget(campi[i].second, i, 1);
    }
    editore->setColumnStretch(1, 1);

    auto *prospetto = new QGridLayout;
    prospetto->addWidget(etichetta(QStringLiteral("Costi")), 0, 0);
    prospetto->addWidget(etichetta(QStringLiteral("Ricavi")), 0, 1);
    prospetto->addWidget(List3, 1, 0);
    prospetto->addWidget(List2, 1, 1);
    auto somme = [](QLineEdit *dare, QLineEdit *avere) {
        auto *f = new QHBoxLayout;
        f->addWidget(dare);
        f->addWidget(avere);
        return f;
    };
    prospetto->addLayout(somme(Text7, Text8), 2, 0);
    prospetto->addLayout(somme(Text9, Text10), 2, 1);
    auto *utile = new QHBoxLayout;
    utile->addStretch(1);
    utile->addWidget(etichetta(QStringLiteral("Utile")));
    utile->addWidget(Text11);

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Commesse")));
    tutto->addLayout(ricerca);
    tutto->addWidget(List1, 2);
    tutto->addLayout(editore);
    tutto->addLayout(fila_pulsanti({Command7, Command2, Command3, Command10}));
    tutto->addLayout(prospetto, 2);
    tutto->addLayout(utile);

    // Each keystroke runs a new query filtered on the typed text; an empty box puts no filter on
    // the query.
    connect(Text1, &QLineEdit::textChanged, this, [this](const QString &t) { carica_commesse(t); });
    connect(Command1, &QPushButton::clicked, this, [this] { carica_commesse(); });
    al_click(List1, this, [this](qint64 id) {
        id_commessa_scelta = id;
        aggiorna(id);
    });
    // The client's id comes from the chosen item's data, not from the combo's text, and is what
    // commessa() sends to the check and the write.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            id_cliente_scelto = Combo1->itemData(i).toLongLong();
    });
    connect(Combo2, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            id_stato_scelto = Combo2->itemData(i).toLongLong();
    });
    connect(Command7, &QPushButton::clicked, this, &Commesse::reset);
    connect(Command2, &QPushButton::clicked, this, [this] { modifica(id_commessa_scelta); });
    connect(Command3, &QPushButton::clicked, this, &Commesse::inserisci);

    // reset runs last so the editor starts empty with both combo ids at -1, whatever item filling
    // the combos left selected.
    carica_commesse();
    carica_clienti();
    carica_prospetto();
    carica_combo_stati();
    reset();
}

void Commesse::carica_commesse(const QString &inizio_nome)
{
    // Inner joins: a job whose client or state has no matching row is not listed.
    QString sql = QStringLiteral("select commesse.id_commessa, clienti.ragione_sociale, commesse.nome, "
                                 "stati_commesse.nome_stato from commesse "
                                 "join clienti on clienti.id_cliente = commesse.cliente "
                                 "join stati_commesse on stati_commesse.id_stato = commesse.stato");
    QVariantList valori;
    // The filter matches the client's company name against a LIKE pattern built from the typed
    // text, with the escape clause of LIKE_ESCAPE.
    if (!inizio_nome.isEmpty()) {
        sql += QStringLiteral(" where clienti.ragione_sociale") + QLatin1String(LIKE_ESCAPE);
        valori << modello_like(inizio_nome, false);
    }
    // The job id as the second key keeps a client's jobs in a fixed order.
    sql += QStringLiteral(" order by clienti.ragione_sociale, commesse.id_commessa");
    // Never the rows of the search before.
    app::SvuotaSeInterrotta guardia{List1};
    RigheLista righe;
    dati::Istruzione q = esegui(sql, valori);
    // Each row shows client, job name and state in columns of 40, 40 and 20 characters,
    // upper-cased, and carries the job id that the click handler receives.
    while (q.next())
        righe.aggiungi((colonna(q.value(1), 40) + QLatin1Char(' ') + colonna(q.value(2), 40) + QLatin1Char(' ') +
                        colonna(q.value(3), 20))
                           .toUpper(),
                       q.value(0).toLongLong());
    riempi_lista(List1, righe);
}

void Commesse::carica_clienti()
{
    RigheLista righe;
    // Only clients with tipo_cf = 1 are offered, and a client whose city has no row in comuni is
    // dropped by the join.
    dati::Istruzione q = esegui(QStringLiteral("select clienti.id_cliente, clienti.ragione_sociale, clienti.indirizzo, "
                                               "comuni.nomcomune, comuni.provcomune from clienti join comuni on "
                                               "clienti.citta = comuni.id_comune where clienti.tipo_cf = 1 "
                                               "order by clienti.ragione_sociale, clienti.id_cliente"));
    while (q.next())
        righe.aggiungi((colonna(q.value(1), 40) + QLatin1Char(' ') + colonna(q.value(2), 25) + QLatin1Char(' ') +
                        colonna(q.value(3), 25) + QLatin1Char(' ') + testo(q.value(4)))
                           .toUpper(),
                       q.value(0).toLongLong());
    riempi_combo(Combo1, righe);
}

void Commesse::carica_combo_stati()
{
    RigheLista righe;
    dati::Istruzione q = esegui(QStringLiteral("select id_stato, nome_stato from stati_commesse order by id_stato"));
    while (q.next())
        righe.aggiungi(testo(q.value(1)), q.value(0).toLongLong());
    riempi_combo(Combo2, righe);
}

void Commesse::reset()
{
    // Both ids go to -1 as well as the boxes, so the next insert does not silently carry over the
    // client or state of the job shown before.
    testo_combo(Combo1, QString());
    Text2->clear();
    Text3->clear();
    Text4->clear();
    testo_combo(Combo2, QString());
    Text12->clear();
    id_cliente_scelto = -1;
    id_stato_scelto = -1;
}

Commessa Commesse::commessa() const
{
    // The order must match Commessa's fields: client id, name, start date, end date, state id,
    // description.
    return {id_cliente_scelto,         Text2->text(),   leggi_data(Text3->text()),
            leggi_data(Text4->text()), id_stato_scelto, Text12->toPlainText()};
}

bool Commesse::controllo()
{
    // An empty message means the job may be written; any other text is shown to the user and the
    // caller skips the write.
    const QString messaggio = controllo_commessa(commessa());
    if (messaggio.isEmpty())
        return true;
    avviso(messaggio);
    return false;
}

void Commesse::inserisci()
{
    if (controllo()) {
        // Insert failures go to mostra_messaggio, while update failures below go to the plain
        // application box.
        const dati::Esito e = inserisci_commessa(commessa());
        if (!e)
            mostra_messaggio(e.errore);
    }
    carica_commesse();
}

void Commesse::modifica(qint64 id_commessa)
{
    // Without a job clicked in the list there is nothing to update, so no check runs.
    if (id_commessa <= 0) {
        avviso(QStringLiteral("Selezionare una commessa."));
        return;
    }
    if (controllo()) {
        const dati::Esito e = modifica_commessa(id_commessa, commessa());
        if (!e)
            avviso(e.errore);
    }
    carica_commesse();
}

void Commesse::aggiorna(qint64 id_commessa)
{
    // The boxes are emptied first so a job whose row is not found shows nothing of the job chosen
    // before.
    reset();
    // Never the job chosen before, or a part of this one, in the boxes and its statements.
    app::SvuotaSeInterrotta guardia([this] {
        reset();
        id_commessa_scelta = 0;
        for (QListWidget *lista : {List2, List3})
            lista->clear();
        for (QLineEdit *totale : {Text7, Text8, Text9, Text10, Text11})
            totale->clear();
    });
    dati::Istruzione q =
        esegui(QStringLiteral("select commesse.cliente, clienti.ragione_sociale, commesse.nome, "
                              "commesse.data_inizio, commesse.data_fine, commesse.note, commesse.stato, "
                              "stati_commesse.nome_stato from commesse "
                              "join clienti on commesse.cliente = clienti.id_cliente "
                              "left join stati_commesse on stati_commesse.id_stato = commesse.stato "
                              "where commesse.id_commessa = ?"),
               {id_commessa});
    // With no row, the boxes stay as reset left them, yet id_commessa_scelta, already set by the
    // click, still drives the statements read below.
    if (q.next()) {
        id_cliente_scelto = q.value(0).toLongLong();
        testo_combo(Combo1, testo(q.value(1)));
        Text2->setText(testo(q.value(2)));
        Text3->setText(data_testo(q.value(3)));
        Text4->setText(data_testo(q.value(4)));
        Text12->setPlainText(testo(q.value(5)));
        id_stato_scelto = q.value(6).toLongLong();
        // The left join gives a null state name when the state row is missing; the state box then
        // stays empty while id_stato_scelto keeps the stored id.
        if (!q.value(7).isNull())
            testo_combo(Combo2, testo(q.value(7)));
    }
    carica_prospetto();
}

void Commesse::carica_prospetto()
{
    // The "7" statement fills the cost list and sums, the "8" statement the revenue ones, both for
    // id_commessa_scelta.
    const Prospetto costi = prospetto_commessa(id_commessa_scelta, QStringLiteral("7"));
    riempi_lista(List3, righe_prospetto(costi), {});
    Text7->setText(numero_testo(costi.dare));
    Text8->setText(numero_testo(costi.avere));
    const Prospetto ricavi = prospetto_commessa(id_commessa_scelta, QStringLiteral("8"));
    riempi_lista(List2, righe_prospetto(ricavi), {});
    Text9->setText(numero_testo(ricavi.dare));
    Text10->setText(numero_testo(ricavi.avere));
    // Profit is net revenue minus net cost: revenue credit 1000 and debit 100 give 900, cost debit
    // 400 and credit 50 give 350, so the profit shown is 550.
    Text11->setText(numero_testo((ricavi.avere - ricavi.dare) - (costi.dare - costi.avere)));
}

} // namespace ledger
