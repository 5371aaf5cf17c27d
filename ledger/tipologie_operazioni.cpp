/*
 * A window that lists the operation types and edits one through a name box and five combos.
 * Clicking a list row stores its key in id_tipologia_selezionata and loads the type through
 * aggiorna. Choosing a combo row stores that row's code in codice_corrente, and editore packs
 * these codes with the name into a TipologiaOperazione. Insert, change and delete each check
 * first, call the matching ledger function and reload the list on success. A key or code of -1
 * means nothing has been chosen, the state that reset restores.
 */
#include "ledger/tipologie_operazioni.h"

#include "app/componenti.h"
#include "app/modulo.h"
#include "ledger/controlli_ledger.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

namespace {

// One combo row: the text shown and the code stored for it.
struct Voce
{
    const char *testo;
    int codice;
};

// Per combo, in the order of codice_corrente: the question beside it, its rows (text = code) and
// the texts shown when a stored type is loaded, which for the cash movement differ from the rows.
struct CodiceCombo
{
    const char *domanda;
    QList<Voce> righe;
    QList<Voce> caricamento;
};

// i runs from 0 to 4, in the column order dare_avere, tipo_operazione, movimento_cassa,
// in_prima_nota, da_sommare_fc that aggiorna reads and editore writes. Codes are not row
// positions: the cash combo lists code 3 first, and SI is 0 for the cash book but 1 for the
// off-cash sum.
const CodiceCombo &codici(int i)
{
    static const CodiceCombo c[5] = {
        {"Nel mastrino cliente questa è una operazione?", {{"DARE", 0}, {"AVERE", 1}}, {{"DARE", 0}, {"AVERE", 1}}},
        {"Nei mastrini verrà proposta a ",
         {{"CLIENTI", 1}, {"FORNITORI", 2}, {"CLIENTI e FORNITORI", 4}, {"BANCHE", 3}},
         {{"CLIENTI", 1}, {"FORNITORI", 2}, {"CLIENTI e FORNITORI", 4}, {"BANCHE", 3}}},
        {"Movimentazione Cassa ",
         {{"NON MOVIMENTA LA CASSA", 3}, {"MOVIMENTA LA CASSA IN ENTRATA", 0}, {"MOVIMENTA LA CASSA IN USCITA", 1}},
         {{"NESSUN MOVIMENTO", 3}, {"MOVIMENTO IN ENTRATA", 0}, {"MOVIMENTO IN USCITA", 1}}},
        {"In prima nota?", {{"SI", 0}, {"NO", 1}}, {{"SI", 0}, {"NO", 1}}},
        {"Da sommare al fuori cassa?", {{"SI", 1}, {"NO", 0}}, {{"SI", 1}, {"NO", 0}}},
    };
    return c[i];
}

void errore(const QString &testo)
{
    piattaforma::messaggio(testo, QStringLiteral("Daxnel Software"), piattaforma::Icona::Critica);
}

// Like testo_cassa and testo_destinatari, this gives an empty text for an unknown code, so that
// column of the list row is left blank.
QString testo_lato(int dare_avere)
{
    switch (dare_avere) {
    case 0:
        return QStringLiteral("DARE Mastrino Cliente");
    case 1:
        return QStringLiteral("AVERE Mastrino Cliente");
    default:
        return QString();
    }
}

QString testo_cassa(int movimento_cassa)
{
    switch (movimento_cassa) {
    case 0:
        return QStringLiteral("ENTRATA");
    case 1:
        return QStringLiteral("USCITA");
    case 3:
        return QStringLiteral("NESSUNO");
    default:
        return QString();
    }
}

QString testo_destinatari(int tipo_operazione)
{
    switch (tipo_operazione) {
    case 1:
        return QStringLiteral("Rivolta ai clienti");
    case 2:
        return QStringLiteral("Rivolta ai Fornitori");
    case 3:
        return QStringLiteral("Rivolta alle Banche");
    case 4:
        return QStringLiteral("Rivolta a Clienti e Fornitori");
    default:
        return QString();
    }
}

} // namespace

tipologie_operazioni::tipologie_operazioni(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tipologie_operazioni"));
    setWindowTitle(QStringLiteral("Tipologie Operazioni"));
    sfondo_blu(this);

    Text3 = casella_sola_lettura(this, QStringLiteral("Text3"));
    Text3->setFont(carattere_fisso());
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    for (int i = 0; i < 5; ++i)
        Combo[i] = nuova_combo(this, QStringLiteral("Combo%1").arg(i + 1), TipoCombo::scrivibile);
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Modifica"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Cancella"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Reset"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Esci"));

    auto *editore = new QGridLayout;
    editore->addWidget(new QLabel(QStringLiteral("Nome Operazione"), this), 0, 0);
    editore->addWidget(Text1, 0, 1);
    for (int i = 0; i < 5; ++i) {
        editore->addWidget(new QLabel(QString::fromUtf8(codici(i).domanda), this), i + 1, 0);
        editore->addWidget(Combo[i], i + 1, 1);
    }
    editore->setColumnStretch(1, 1);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Tipologie Operazioni")));
    tutto->addWidget(Text3);
    tutto->addWidget(List1, 1);
    tutto->addLayout(editore);
    tutto->addLayout(fila_pulsanti({Command3, Command1, Command2, Command4, Command5}));

    // The key is stored before loading, so modifica and elimina act on the row that was clicked
    // last.
    al_click(List1, this, [this](qint64 id) {
        id_tipologia_selezionata = id;
        aggiorna(id);
    });
    for (int i = 0; i < 5; ++i)
        connect(Combo[i], &QComboBox::activated, this, [this, i](int riga) {
            if (riga >= 0)
                codice_corrente[i] = Combo[i]->itemData(riga).toInt();
        });
    connect(Command3, &QPushButton::clicked, this, &tipologie_operazioni::inserisci);
    connect(Command1, &QPushButton::clicked, this, &tipologie_operazioni::modifica);
    connect(Command2, &QPushButton::clicked, this, &tipologie_operazioni::elimina);
    connect(Command4, &QPushButton::clicked, this, &tipologie_operazioni::reset);
    connect(Command5, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // reset comes after carica_combo, so the filled combos show Non definita and every code starts
    // at -1.
    carica_tipologie();
    carica_combo();
    reset();
}

void tipologie_operazioni::carica_tipologie()
{
    Text3->setText(colonna(QStringLiteral("Nome Tipologia"), 45).toUpper());
    RigheLista righe;
    dati::Istruzione q =
        esegui(QStringLiteral("select id_tipologia_operazione, nome_operazione, dare_avere, movimento_cassa, "
                              "tipo_operazione from tipologie_operazioni order by nome_operazione, "
                              "id_tipologia_operazione"));
    // Each row is the key (5 columns), the name (45), the side (30), the cash movement (20) and
    // the addressees. The row is uppercased, tied to the key and listed in name order, then key
    // order.
    while (q.next())
        righe.aggiungi((colonna(q.value(0), 5) + colonna(q.value(1), 45) + colonna(testo_lato(q.value(2).toInt()), 30) +
                        colonna(testo_cassa(q.value(3).toInt()), 20) + testo_destinatari(q.value(4).toInt()))
                           .toUpper(),
                       q.value(0).toLongLong());
    riempi_lista(List1, righe);
}

void tipologie_operazioni::carica_combo()
{
    for (int i = 0; i < 5; ++i) {
        // Cleared first so that a repeated call does not add the rows twice.
        Combo[i]->clear();
        for (const Voce &v : codici(i).righe)
            Combo[i]->addItem(QString::fromUtf8(v.testo), v.codice);
    }
}

void tipologie_operazioni::reset()
{
    for (int i = 0; i < 5; ++i) {
        codice_corrente[i] = -1;
        testo_combo(Combo[i], QStringLiteral("Non definita"));
    }
    // -1 means no type is selected, which modifica and elimina refuse.
    id_tipologia_selezionata = -1;
    Text1->clear();
}

void tipologie_operazioni::aggiorna(qint64 id)
{
    // Never a part of the type in the boxes, which a change would write back.
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    dati::Istruzione q = esegui(QStringLiteral("select nome_operazione, dare_avere, tipo_operazione, movimento_cassa, "
                                               "in_prima_nota, da_sommare_fc from tipologie_operazioni "
                                               "where id_tipologia_operazione = ?"),
                                {id});
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    for (int i = 0; i < 5; ++i) {
        // Columns 1 to 5 of the query match combos 0 to 4. A stored movimento_cassa of 0 shows
        // MOVIMENTO IN ENTRATA, not the row text. A code with no matching text sets no text, while
        // codice_corrente still takes the code.
        codice_corrente[i] = q.value(i + 1).toInt();
        for (const Voce &v : codici(i).caricamento)
            if (v.codice == codice_corrente[i])
                testo_combo(Combo[i], QString::fromUtf8(v.testo));
    }
}

TipologiaOperazione tipologie_operazioni::editore() const
{
    TipologiaOperazione t;
    t.nome = Text1->text();
    // A combo that was never chosen passes -1, which is left for controllo_tipologia to judge.
    t.dare_avere = codice_corrente[0];
    t.tipo_operazione = codice_corrente[1];
    t.movimento_cassa = codice_corrente[2];
    t.in_prima_nota = codice_corrente[3];
    t.da_sommare_fc = codice_corrente[4];
    return t;
}

bool tipologie_operazioni::controllo()
{
    // An empty message means the type passed the checks.
    const QString messaggio = controllo_tipologia(editore());
    if (messaggio.isEmpty())
        return true;
    errore(messaggio);
    return false;
}

void tipologie_operazioni::inserisci()
{
    if (!controllo())
        return;
    const dati::Esito e = inserisci_tipologia(editore());
    if (!e) {
        mostra_messaggio(e.errore);
        return;
    }
    // Only the list is reloaded: the boxes and the selection keep what they held.
    carica_tipologie();
}

void tipologie_operazioni::modifica()
{
    const qint64 id = id_tipologia_selezionata;
    // The selection is checked before the contents, so a change with nothing selected never runs
    // controllo.
    if (id < 0) {
        errore(QStringLiteral("Selezionare una tipologia di operazione"));
        return;
    }
    if (!controllo())
        return;
    const dati::Esito e = modifica_tipologia(id, editore());
    if (!e) {
        // What was typed stays in the editor, to be saved again.
        mostra_messaggio(e.errore);
        return;
    }
    carica_tipologie();
    // The changed type by its own key, never another whose key begins with the same digits.
    seleziona_id(List1, id);
}

void tipologie_operazioni::elimina()
{
    const qint64 id = id_tipologia_selezionata;
    if (id < 0) {
        errore(QStringLiteral("Selezionare una tipologia"));
        return;
    }
    // The in-use check comes before the confirmation, so a type still used by entries is refused
    // without asking.
    if (tipologia_in_uso(id)) {
        errore(QStringLiteral("Non è possibile cancellare la tipologia perchè è legata ad alcune registrazioni, "
                              "cancellare prima le registrazioni."));
        return;
    }
    if (!piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la tipologia %1?").arg(id),
                                    titolo_programma, piattaforma::Icona::Nessuna))
        return;
    const dati::Esito e = elimina_tipologia(id);
    if (!e) {
        mostra_messaggio(e.errore);
        return;
    }
    mostra_messaggio(QStringLiteral("Tipologia Operazione %1 eliminata").arg(id));
    carica_tipologie();
    // The key is cleared so that a further change or delete asks for a new selection.
    id_tipologia_selezionata = -1;
}

} // namespace ledger
