/*
 * Builds and runs the ledger window. The constructor lays out the account list and its filters,
 * the card of the chosen account, the entry editor with its stored cash columns, and a
 * counter-entry panel created hidden; it then wires each button and list to a method. Clicking an
 * account runs scegli_utente, which sets id_utente_selezionato, shows the account's address, loads
 * its card and the entry types for its kind, and empties the editor. Clicking a card row loads
 * that entry into the editor's boxes and sets id_scrittura_selezionata. Insert, change and delete
 * act on these two ids and reload the card afterwards; the counter-entry panel keeps its own
 * account in id_utente_girato.
 */
#include "ledger/Mastro.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "db/errori.h"
#include "ledger/controlli_ledger.h"
#include "ledger/elenchi_ledger.h"
#include "ledger/scritture.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

namespace {

// The names of the two panels' boxes, in the order of CaselleScrittura::Nomi: date, type, the
// button that lists the types again and its caption, description, taxable amount, VAT, expenses,
// DARE, AVERE, "Calcola".
const CaselleScrittura::Nomi NOMI_SCRITTURA = {"Text3", "Combo1", "Command8", "Aggiorna", "Text4",   "Text5",
                                               "Text6", "Text7",  "Text8",    "Text9",    "Command4"};
// The counter-entry panel's boxes, in the same order as NOMI_SCRITTURA, so both panels are built
// by the same CaselleScrittura code.
const CaselleScrittura::Nomi NOMI_GIRATO = {"Text16", "Combo2", "Command14", "aggiorna", "Text22",   "Text17",
                                            "Text18", "Text19", "Text20",    "Text21",   "Command11"};

// The card's ten fields, one blank between them, upper-cased.
QString riga_scheda(const QStringList &campi)
{
    // Column widths, in order: id 5, date 10, operation type 31, description 25, taxable 12, then
    // VAT, expenses, DARE, AVERE and balance at 10 each. Every field goes through colonna with its
    // width, and campi.value(i) yields an empty string past the end of the list, so
    // riga_scheda({}) gives a row of blank columns.
    static const int larghezze[] = {5, 10, 31, 25, 12, 10, 10, 10, 10, 10};
    QStringList parti;
    for (int i = 0; i < 10; ++i)
        parti << colonna(campi.value(i), larghezze[i]);
    return parti.join(QLatin1Char(' ')).toUpper();
}

} // namespace

Mastro::Mastro(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Mastro"));
    setWindowTitle(QStringLiteral("Mastrino"));
    sfondo_blu(this);

    // ---- the accounts ----
    Text24 = nuova_casella(this, QStringLiteral("Text24"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text10 = casella_sola_lettura(this, QStringLiteral("Text10"));
    Text10->setFont(carattere_fisso());
    List2 = nuova_lista(this, QStringLiteral("List2"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *Command15 = nuovo_pulsante(this, QStringLiteral("Command15"), QStringLiteral("Clienti"));
    auto *Command16 = nuovo_pulsante(this, QStringLiteral("Command16"), QStringLiteral("Fornitori"));
    auto *Command17 = nuovo_pulsante(this, QStringLiteral("Command17"), QStringLiteral("Banche"));
    auto *Command18 = nuovo_pulsante(this, QStringLiteral("Command18"), QStringLiteral("Generico"));
    auto *Command13 = nuovo_pulsante(this, QStringLiteral("Command13"), QStringLiteral("Tutti"));

    // ---- the card ----
    Text11 = nuova_casella(this, QStringLiteral("Text11"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    auto *Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Filtra"));
    Text1 = casella_sola_lettura(this, QStringLiteral("Text1"));
    Text1->setFont(carattere_fisso());
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Text25 = casella_sola_lettura(this, QStringLiteral("Text25"));
    Text25->setFont(carattere_fisso());
    auto *Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Stampa"));

    // ---- the entry editor ----
    scrittura.crea(this, Pannello::Scrittura, NOMI_SCRITTURA);
    // The stored cash columns of the entry in the editor, shown only.
    Text13 = casella_sola_lettura(this, QStringLiteral("Text13"));
    Text14 = casella_sola_lettura(this, QStringLiteral("Text14"));
    Text15 = casella_sola_lettura(this, QStringLiteral("Text15"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Reset"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci Scrittura"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Modifica scrittura"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina Scrittura"));
    auto *Command19 = nuovo_pulsante(this, QStringLiteral("Command19"), QStringLiteral("Esci"));

    // ---- the counter-entry panel, created hidden ----
    pannello_girato = new QGroupBox(QStringLiteral("Partita di giro"), this);
    pannello_girato->setObjectName(QStringLiteral("pannello_girato"));
    List3 = nuova_lista(pannello_girato, QStringLiteral("List3"));
    Text23 = nuova_casella(pannello_girato, QStringLiteral("Text23"));
    auto *Command10 = nuovo_pulsante(pannello_girato, QStringLiteral("Command10"), QStringLiteral("popola"));
    girato.crea(pannello_girato, Pannello::Girato, NOMI_GIRATO);
    auto *Command9 =
        nuovo_pulsante(pannello_girato, QStringLiteral("Command9"), QStringLiteral("Inserisci partita di giro"));
    auto *Command12 = nuovo_pulsante(pannello_girato, QStringLiteral("Command12"),
                                     QStringLiteral("Vai al mastrino del cliente/fornitore"));
    {
        auto *g = new QGridLayout(pannello_girato);
        g->addWidget(new QLabel(QStringLiteral("Nome Conto"), pannello_girato), 0, 0);
        g->addWidget(Text23, 0, 1);
        g->addWidget(Command10, 0, 2);
        g->addWidget(List3, 1, 0, 1, 9);
        girato.disponi(g, 2);
        g->addWidget(girato.aggiorna, 2, 8);
        g->addWidget(girato.descrizione, 3, 1);
        g->addWidget(Command9, 3, 2);
        g->addWidget(Command12, 3, 3, 1, 3);
    }
    pannello_girato->hide();

    // ---- layout, top to bottom: accounts, card, editor ----
    auto etichetta = [this](const QString &t) { return new QLabel(t, this); };
    auto *ricerche = new QHBoxLayout;
    ricerche->addWidget(etichetta(QStringLiteral("Id")));
    ricerche->addWidget(Text24);
    ricerche->addWidget(etichetta(QStringLiteral("Nome Conto")));
    ricerche->addWidget(Text2, 1);
    for (QPushButton *p : {Command15, Command16, Command17, Command18, Command13})
        ricerche->addWidget(p);

    auto *periodo = new QHBoxLayout;
    periodo->addWidget(etichetta(QStringLiteral("dal")));
    periodo->addWidget(Text11);
    periodo->addWidget(etichetta(QStringLiteral("al")));
    periodo->addWidget(Text12);
    periodo->addWidget(Command7);
    periodo->addStretch(1);
    periodo->addWidget(Command6);

    // The editor's boxes stand under the card's columns: date, type, taxable, VAT, expenses,
    // DARE, AVERE, then "Calcola"; the description under the type.
    auto *editore = new QGridLayout;
    scrittura.disponi(editore, 0);
    // Stretch factors follow riga_scheda's widths, so the editor's boxes line up under the card's
    // columns: date 10, type 31, taxable 12, VAT, expenses, DARE and AVERE 10 each, and 8 for
    // "Calcola". The card's description column (25) has no box in this row, because the
    // description sits on the next row under the type.
    const int allarga[] = {10, 31, 12, 10, 10, 10, 10, 8};
    for (int i = 0; i < 8; ++i)
        editore->setColumnStretch(i, allarga[i]);
    editore->addWidget(scrittura.aggiorna, 1, 0);
    editore->addWidget(scrittura.descrizione, 1, 1, 1, 2);
    auto *cassa = new QGridLayout;
    cassa->addWidget(etichetta(QStringLiteral("Entrata")), 0, 0);
    cassa->addWidget(Text13, 0, 1);
    cassa->addWidget(etichetta(QStringLiteral("Uscita")), 1, 0);
    cassa->addWidget(Text14, 1, 1);
    cassa->addWidget(etichetta(QStringLiteral("Fuori cassa")), 2, 0);
    cassa->addWidget(Text15, 2, 1);
    // The cash columns take row 1, columns 3 to 5, beside the description and under taxable, VAT
    // and expenses.
    editore->addLayout(cassa, 1, 3, 1, 3);

    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(ricerche);
    tutto->addWidget(Text10);
    tutto->addWidget(List2, 2);
    tutto->addWidget(Label1);
    tutto->addLayout(periodo);
    tutto->addWidget(Text1);
    tutto->addWidget(List1, 3);
    tutto->addWidget(Text25);
    tutto->addLayout(editore);
    tutto->addLayout(fila_pulsanti({Command2, Command3, Command1, Command5, Command19}));
    tutto->addWidget(pannello_girato);

    // ---- events ----
    connect(Text24, &QLineEdit::textChanged, this, [this](const QString &t) {
        // The id field is padded with blanks: "12 " finds account 12 and never 120.
        scelta_da_ricerca_id = true;
        cerca_in_lista(List2, t + QLatin1Char(' '), 2);
        scelta_da_ricerca_id = false;
    });
    connect(Text2, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_in_lista(List2, t, 12); });
    // Each button's condition is passed to righe_conti: tipo_cf 1, 2, 3 and above 4 go with the
    // captions Clienti, Fornitori, Banche and Generico; accounts with tipo_cf 4 match none of
    // these and show only under "Tutti".
    connect(Command15, &QPushButton::clicked, this, [this] { carica_utenti(QStringLiteral("clienti.tipo_cf = 1")); });
    connect(Command16, &QPushButton::clicked, this, [this] { carica_utenti(QStringLiteral("clienti.tipo_cf = 2")); });
    connect(Command17, &QPushButton::clicked, this, [this] { carica_utenti(QStringLiteral("clienti.tipo_cf = 3")); });
    connect(Command18, &QPushButton::clicked, this, [this] { carica_utenti(QStringLiteral("clienti.tipo_cf > 4")); });
    connect(Command13, &QPushButton::clicked, this, [this] { carica_utenti(); });
    al_click(List2, this, [this](qint64 id) { scegli_utente(id); });

    connect(Command7, &QPushButton::clicked, this, [this] {
        // Id 0 means no account is chosen, so the filter does nothing until one is clicked.
        if (id_utente_selezionato != 0)
            carica_mastrino(id_utente_selezionato);
    });
    connect(Command6, &QPushButton::clicked, this, [this] { Stampa(id_utente_selezionato); });
    al_click(List1, this, [this](qint64 id) { scegli_scrittura(id); });

    connect(scrittura.aggiorna, &QPushButton::clicked, this, &Mastro::carica_tipologie_operazioni);
    connect(scrittura.imponibile, &QLineEdit::textChanged, this, [this] {
        // The VAT box is refilled with a proposal only when the taxable text reads as an amount;
        // text that does not parse leaves the VAT as it was.
        if (const auto imponibile = leggi_importo(scrittura.imponibile->text()))
            scrittura.iva->setText(numero_testo(proposta_iva(*imponibile)));
    });
    connect(scrittura.calcola, &QPushButton::clicked, this,
            [this] { scrittura.calcola_importi(id_utente_selezionato); });
    connect(Command2, &QPushButton::clicked, this, [this] {
        reset_scrittura();
        scrittura.data->setFocus();
    });
    connect(Command3, &QPushButton::clicked, this, &Mastro::text_a_scritture);
    connect(Command1, &QPushButton::clicked, this, &Mastro::modifica_scrittura);
    connect(Command5, &QPushButton::clicked, this, &Mastro::elimina);
    connect(Command19, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    al_click(List3, this, [this](qint64 id) { id_utente_girato = id; });
    connect(Text23, &QLineEdit::textChanged, this, [this](const QString &t) { cerca_in_lista(List3, t, 12); });
    connect(Command10, &QPushButton::clicked, this, &Mastro::popola);
    connect(girato.aggiorna, &QPushButton::clicked, this, &Mastro::carica_tipologie_operazioni_girato);
    connect(girato.calcola, &QPushButton::clicked, this, &Mastro::calcola_girato);
    connect(Command9, &QPushButton::clicked, this, &Mastro::text_a_scritture_girato);
    connect(Command12, &QPushButton::clicked, this, [this] { carica_mastrino_msgbox(id_utente_girato); });

    // Start-up order: accounts, then entry types (no account is chosen yet), an empty editor, the
    // counter panel's types, and finally the counter accounts.
    carica_utenti();
    carica_tipologie_operazioni();
    reset_scrittura();
    carica_tipologie_operazioni_girato();
    // reset_girato fills the counter accounts too (five thousand rows: once is enough).
    reset_girato();
}

// ---- accounts ----

void Mastro::carica_utenti(const QString &condizione)
{
    // The header line is set before the guarded fill, so it stays even if the fill stops partway.
    Text10->setText(intestazione_conti());
    // Never the rows of the search before.
    app::SvuotaSeInterrotta guardia{List2};
    riempi_lista(List2, righe_conti(condizione));
    // Balances are refreshed for the chosen account (0 before any choice) after the list is
    // rebuilt.
    aggiorna_saldi(id_utente_selezionato);
}

void Mastro::scegli_utente(qint64 id)
{
    // Never the account chosen before, its card or its entry, under this account's id.
    app::SvuotaSeInterrotta guardia([this] {
        id_utente_selezionato = 0;
        id_scrittura_selezionata = 0;
        Label1->clear();
        List1->clear();
        Text25->clear();
        reset_scrittura();
    });
    // The id must be set first: carica_tipologie_operazioni and the buttons read
    // id_utente_selezionato, not the argument.
    id_utente_selezionato = id;
    // The entry chosen on the previous account is no longer the one the buttons act on.
    id_scrittura_selezionata = 0;
    visualizza_utente(id);
    carica_mastrino(id);
    carica_tipologie_operazioni();
    // Run after the type list is refilled, so the editor starts empty with this account's types.
    reset_scrittura();
    posiziona_ultimo();
}

void Mastro::visualizza_utente(qint64 i)
{
    dati::Istruzione q =
        esegui(QStringLiteral("select clienti.ragione_sociale, clienti.indirizzo, comuni.nomcomune, "
                              "comuni.provcomune, clienti.pi, clienti.codfis from clienti join comuni on "
                              "clienti.citta = comuni.id_comune where clienti.id_cliente = ?"),
               {i});
    // With no matching row (the join also needs the account's city in comuni), Label1 keeps
    // whatever text it held.
    if (!q.next())
        return;
    // trimmed drops the leading and trailing blanks left by empty parts: name "Rossi", empty
    // address and empty city give "Rossi", not "Rossi  ".
    const QString indirizzo =
        (testo(q.value(0)) + QLatin1Char(' ') + testo(q.value(1)) + QLatin1Char(' ') + testo(q.value(2))).trimmed();
    Label1->setText(indirizzo + QLatin1Char(' ') + testo(q.value(3)) + QLatin1Char('\n') + QStringLiteral("P.I.") +
                    testo(q.value(4)) + QStringLiteral("  C.F. ") + testo(q.value(5)));
}

void Mastro::carica_tipologie_operazioni()
{
    scrittura.tipo->clear();
    const auto tipo = tipo_conto(id_utente_selezionato);
    // With no kind for the account (for example none chosen), the type combo stays empty.
    if (!tipo)
        return;
    // Types of the account's kind plus those with tipo_operazione 4, which are offered for every
    // account.
    riempi_combo(scrittura.tipo,
                 righe_tipologie(QStringLiteral("tipo_operazione = ? or tipo_operazione = 4"), {*tipo}));
}

// ---- the entry editor ----

void Mastro::reset_scrittura()
{
    // Clears both the editor's boxes and its read-only cash columns; id_scrittura_selezionata is
    // not touched here, so callers reset it themselves where needed.
    scrittura.svuota();
    for (QLineEdit *c : {Text13, Text14, Text15})
        c->clear();
    if (!scelta_da_ricerca_id)
        Text24->clear();
}

void Mastro::scegli_scrittura(qint64 id)
{
    // Set before the reset and the load; if the load is interrupted, the guard clears it back to
    // 0.
    id_scrittura_selezionata = id;
    reset_scrittura();
    // Never a part of the entry in the boxes, which a change would write back.
    app::SvuotaSeInterrotta guardia([this] {
        id_scrittura_selezionata = 0;
        reset_scrittura();
    });
    scrittura_a_text(id_scrittura_selezionata);
    // The stored amounts are not kept: "Calcola" (or saving) works them out again.
    scrittura.dare->setText(QStringLiteral("0"));
    scrittura.avere->setText(QStringLiteral("0"));
}

void Mastro::scrittura_a_text(qint64 id_scrittura_passata)
{
    dati::Istruzione q = esegui(
        QStringLiteral("select m.tipologia_operazione, t.nome_operazione, m.data_scrittura, m.descrizione_scrittura, "
                       "m.imponibile_scrittura, m.iva_scrittura, m.spese_pagamento, m.dare, m.avere, m.entrata, "
                       "m.uscita, m.fuori_cassa from v_mastro m join tipologie_operazioni t on "
                       "t.id_tipologia_operazione = m.tipologia_operazione where m.id_scrittura = ?"),
        {id_scrittura_passata});
    if (!q.next())
        return;
    scrittura.tipologia = q.value(0).toLongLong();
    testo_combo(scrittura.tipo, testo(q.value(1)));
    scrittura.data->setText(data_testo(q.value(2)));
    scrittura.descrizione->setPlainText(testo(q.value(3)));
    // The taxable amount first: its VAT proposal is then replaced by the stored VAT.
    QLineEdit *importi[] = {scrittura.imponibile, scrittura.iva, scrittura.spese, scrittura.dare,
                            scrittura.avere,      Text13,        Text14,          Text15};
    // Box i gets column 4 + i: i = 0 puts the taxable amount (column 4) in the taxable box, and i
    // = 7 puts fuori_cassa (column 11) in Text15.
    for (int i = 0; i < 8; ++i)
        importi[i]->setText(numero_testo(app::importo_db(q.value(4 + i))));
}

std::optional<Scrittura> Mastro::controllo()
{
    return scrittura.controllata(id_utente_selezionato);
}

void Mastro::text_a_scritture()
{
    // A refused or failed insert leaves the card as it was.
    if (!scrittura.inserisci(id_utente_selezionato))
        return;
    carica_mastrino(id_utente_selezionato);
    posiziona_ultimo();
}

bool Mastro::scrittura_modificabile(qint64 id, const QString &senza_scelta) const
{
    // Id 0 or below means no row was clicked; the existence check also catches an entry removed
    // since it was chosen. Both show `senza_scelta`.
    if (id <= 0 || !esiste_scrittura(id)) {
        mostra_messaggio(senza_scelta);
        return false;
    }
    if (scrittura_automatica(id)) {
        mostra_messaggio(
            QStringLiteral("Impossibile modificare questa scrittura poichè è stata inserita automaticamente"));
        return false;
    }
    return true;
}

void Mastro::modifica_scrittura()
{
    // The id is taken from the card choice, not from the boxes, so the boxes' values are written
    // over that entry.
    const qint64 id = id_scrittura_selezionata;
    if (!scrittura_modificabile(id, QStringLiteral("Selezionare una scrittura.")))
        return;
    const auto s = controllo();
    // Stops on a refusal from the checks or when the write does not succeed; the card is then not
    // reloaded.
    if (!s || !scritto(ledger::modifica_scrittura(id, *s)))
        return;
    carica_mastrino(id_utente_selezionato);
    // The changed entry by its own key (not the first row whose key begins with the same digits).
    seleziona_id(List1, id);
}

void Mastro::elimina()
{
    const qint64 id = id_scrittura_selezionata;
    if (!scrittura_modificabile(id, QStringLiteral("Selezionare una scrittura")))
        return;
    // Checked after the entry itself, so a missing entry is reported before a missing account.
    if (id_utente_selezionato <= 0) {
        mostra_messaggio(QStringLiteral("Selezionare un utente"));
        return;
    }
    if (!piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la scrittura"), titolo_programma,
                                    piattaforma::Icona::Nessuna))
        return;
    const dati::Esito e = elimina_scrittura(id);
    // On failure the returned error text is shown, and the card keeps its rows, including the one
    // that could not be deleted.
    if (!e) {
        mostra_messaggio(e.errore);
        return;
    }
    mostra_messaggio(QStringLiteral("Scrittura eliminata"));
    carica_mastrino(id_utente_selezionato);
    posiziona_ultimo();
}

// ---- the card ----

QString Mastro::limite_dal() const
{
    return data_iso(Text11->text());
}

QString Mastro::limite_al() const
{
    return data_iso(Text12->text());
}

void Mastro::aggiorna_saldi(qint64 i)
{
    if (!ledger::aggiorna_saldi(i))
        mostra_messaggio(dati::errori::saldi_non_aggiornati());
}

void Mastro::carica_mastrino(qint64 i)
{
    app::SvuotaSeInterrotta guardia{List1, Text25};
    aggiorna_saldi(i);
    Text1->setText(riga_scheda({QStringLiteral("Id"), QStringLiteral("Data"), QStringLiteral("Tipologia Operazione"),
                                QStringLiteral("Descrizione"), QStringLiteral("Imponibile"), QStringLiteral("IVA"),
                                QStringLiteral("Spese"), QStringLiteral("Dare"), QStringLiteral("Avere"),
                                QStringLiteral("Saldo")}));
    // Both bounds come from the period boxes at the moment of the call, so the card follows the
    // last dates typed when "Filtra" is pressed.
    const Mastrino m = leggi_mastrino(i, limite_dal(), limite_al());
    RigheLista righe;
    for (const RigaMastrino &r : m.righe)
        righe.aggiungi(
            riga_scheda({QString::number(r.id_scrittura), data_testo(r.data), r.nome_operazione, r.descrizione,
                         numero_testo(r.imponibile), numero_testo(r.iva), numero_testo(r.spese), numero_testo(r.dare),
                         numero_testo(r.avere), numero_testo(r.saldo)}),
            r.id_scrittura);
    riempi_lista(List1, righe);
    // With no rows, the totals line is written as blank columns, so no totals from the account
    // before are left in it.
    if (m.righe.isEmpty())
        Text25->setText(riga_scheda({}));
    else
        Text25->setText(
            riga_scheda({QString(), QString(), QString(), QString(), numero_testo(m.imponibile), numero_testo(m.iva),
                         numero_testo(m.spese), numero_testo(m.dare), numero_testo(m.avere), numero_testo(m.saldo())}));
}

void Mastro::posiziona_ultimo()
{
    // Selects the last row of the card; an empty card is left with no selection.
    if (List1->count() > 0)
        seleziona_riga(List1, List1->count() - 1);
}

void Mastro::Stampa(qint64 i)
{
    // The print query uses the same date bounds as the card.
    const QueryValori q = query_stampa_mastrino(i, limite_dal(), limite_al());
    QString titolo;
    // The title names only the bounds that are set: with only "al" filled it reads " al " followed
    // by the date as typed.
    if (!limite_dal().isEmpty())
        titolo += QStringLiteral(" Dal ") + Text11->text();
    if (!limite_al().isEmpty())
        titolo += QStringLiteral(" al ") + Text12->text();
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_titolo(titolo);
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("mastrino.rpt")));
    CrystalReport1.stampa();
}

void Mastro::carica_mastrino_msgbox(qint64 i)
{
    // If the window can't be opened, nothing is loaded.
    auto *zoom = apri<zoom_mastrino>(QStringLiteral("zoom_mastrino"));
    if (!zoom)
        return;
    app::SvuotaSeInterrotta guardia{zoom->lista()};
    // Newest first; the balances are those stored.
    const Mastrino m = leggi_mastrino(i, limite_dal(), limite_al(), true);
    QStringList righe;
    for (const RigaMastrino &r : m.righe)
        righe << (colonna(data_testo(r.data), 10) + QLatin1Char(' ') + colonna(r.nome_operazione, 15) +
                  QStringLiteral("     ") + colonna(r.descrizione, 15) + QStringLiteral("  ") +
                  QStringList{colonna(numero_testo(r.imponibile), 10), colonna(numero_testo(r.iva), 10),
                              colonna(numero_testo(r.spese), 10), colonna(numero_testo(r.dare), 10),
                              colonna(numero_testo(r.avere), 10), colonna(numero_testo(r.saldo_archivio), 10)}
                      .join(QLatin1Char(' ')))
                     .toUpper();
    riempi_lista(zoom->lista(), righe, {});
}

// ---- the counter-entry panel ----

void Mastro::carica_utenti_girati()
{
    riempi_lista(List3, righe_conti(QString(), true));
}

void Mastro::carica_tipologie_operazioni_girato()
{
    // Every operation type, unlike the editor, whose list is filtered by the chosen account's
    // kind.
    riempi_combo(girato.tipo, righe_tipologie());
}

void Mastro::reset_girato()
{
    girato.svuota();
    // Its taxable amount stays empty until the editor's fills it.
    girato.imponibile->clear();
    // -1 marks that no counter account has been clicked yet; a click in List3 sets it.
    id_utente_girato = -1;
    carica_utenti_girati();
}

void Mastro::popola()
{
    reset_girato();
    // Runs after reset_girato, so what is taken from the editor's boxes is not wiped by the reset.
    girato.riprendi(scrittura);
    // The counter account proposed from the beginning of the description (the search runs only
    // when the text changes).
    Text23->setText(scrittura.descrizione->toPlainText().left(10));
}

void Mastro::calcola_girato()
{
    // A type of 0 or below means none has been chosen in the panel's combo.
    if (girato.tipologia <= 0) {
        mostra_messaggio(QStringLiteral("Selezionare una tipologia di operazione"));
        return;
    }
    girato.calcola_importi(id_utente_girato);
}

void Mastro::text_a_scritture_girato()
{
    if (!girato.inserisci(id_utente_girato))
        return;
    // The message names the counter account by its id, since the card shown is still the main
    // account's.
    mostra_messaggio(QStringLiteral("Scrittura Inserita nel conto dell'utente ") + QString::number(id_utente_girato));
}

// ---- zoom_mastrino ----

zoom_mastrino::zoom_mastrino(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("zoom_mastrino"));
    setWindowTitle(QStringLiteral("Zoom Mastrino"));
    sfondo_blu(this);
    // Opened maximized, so the wide fixed-width rows fit on screen.
    setWindowState(Qt::WindowMaximized);
    List1 = nuova_lista(this, QStringLiteral("List1"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Esci"));
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(List1, 1);
    tutto->addLayout(fila_pulsanti({Command1}));
    connect(Command1, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

} // namespace ledger
