/*
 * Builds the settlement window both directions share: the open-item and closed-item lists over two
 * ModelloPartite models, the payments of the chosen document in List2, and a panel that shows or
 * takes one payment. Choosing an item row resets the panel, stores the document id, asks the
 * subclass through documento_scelto, and then AGGIORNA_PAG loads the document's total, today's
 * date and its payments. Choosing a payment loads it into the panel. The three selected ids are
 * the state the buttons read, and reset sets them all back to -1. Insert and delete go through the
 * registration functions and then call the subclass's reloaders; subclasses run ordine_di_lettura
 * last in their constructors.
 */
#include "payments/finestra_pagamenti.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "payments/modello_partite.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <algorithm>

namespace payments {

namespace {

// A label owned by `padre`; for bold it changes a copy of the label's own font, so size and family
// stay as they were.
QLabel *etichetta(QWidget *padre, const QString &testo, bool grassetto = false)
{
    auto *l = new QLabel(testo, padre);
    if (grassetto) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A list view over an items model, drawn in the font carattere_fisso gives.
QListView *lista_partite(QWidget *padre, const QString &nome, ModelloPartite *modello)
{
    return nuova_lista_modello(padre, nome, modello, carattere_fisso());
}

// The controls of a layout that the keyboard reaches, in reading order: a row or column's items
// in turn, a grid's row by row and left to right, a frame's own layout where the frame stands.
void in_ordine_di_lettura(QLayout *layout, QList<QWidget *> &controlli)
{
    // Each item paired with its (row, column); pairs compare row first, then column.
    QList<std::pair<std::pair<int, int>, QLayoutItem *>> voci;
    auto *griglia = qobject_cast<QGridLayout *>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        // Outside a grid the row stays 0 and the column is the index, so sorting keeps the box's
        // own order; in a grid, an item at (1,0) sorts after one at (0,3).
        int riga = 0, colonna = i, righe = 0, colonne = 0;
        if (griglia)
            griglia->getItemPosition(i, &riga, &colonna, &righe, &colonne);
        voci.append({{riga, colonna}, layout->itemAt(i)});
    }
    // stable_sort keeps items with equal positions in their index order.
    std::stable_sort(voci.begin(), voci.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &v : voci) {
        // A control that takes Tab focus joins the list itself; a widget that takes none but has a
        // layout, such as a frame, is walked into; any other widget, such as a label, is skipped.
        if (QWidget *w = v.second->widget()) {
            if (w->focusPolicy() & Qt::TabFocus)
                controlli.append(w);
            else if (w->layout())
                in_ordine_di_lettura(w->layout(), controlli);
        } else if (QLayout *l = v.second->layout()) {
            in_ordine_di_lettura(l, controlli);
        }
    }
}

} // namespace

FinestraPagamenti::FinestraPagamenti(Verso direzione, const QString &titolo, const QString &nome_casella_ragione,
                                     QWidget *parent)
    : QWidget(parent)
    , verso(direzione)
{
    auto *Label10 = etichetta(this, titolo, true);
    Label10->setObjectName(QStringLiteral("Label10"));
    QFont ft = Label10->font();
    // The title is six points larger than the label font.
    ft.setPointSize(ft.pointSize() + 6);
    Label10->setFont(ft);

    // Each lambda captures the direction by value, so each model formats its rows for this
    // window's side.
    const auto formato_aperta = [direzione](const dati::Riga &q) { return riga_aperta(direzione, q); };
    const auto formato_chiusa = [direzione](const dati::Riga &q) { return riga_chiusa(direzione, q); };
    aperte = new ModelloPartite(intestazione_aperte(direzione), formato_aperta, this);
    chiuse = new ModelloPartite(intestazione_chiuse(direzione), formato_chiusa, this);
    List1 = lista_partite(this, QStringLiteral("List1"), aperte);
    List3 = lista_partite(this, QStringLiteral("List3"), chiuse);
    // Said once the view that asked for the rows is done.
    for (ModelloPartite *m : {aperte, chiuse})
        connect(m, &ModelloPartite::lettura_interrotta, this, &app::mostra_messaggio, Qt::QueuedConnection);
    // A plain list whose rows carry the payment id under Qt::UserRole, which List2_click reads
    // back.
    List2 = nuova_lista(this, QStringLiteral("List2"));

    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Aggiorna"));
    // A member, so the subclass can add its own controls to the open items' heading row.
    fila_aperte = new QHBoxLayout;
    fila_aperte->addWidget(etichetta(this, QStringLiteral("Partite APERTE"), true));
    fila_aperte->addStretch();
    fila_aperte->addWidget(Command4);

    // The object name comes from the caller, so each subclass keeps its own name for this box.
    casella_ragione = nuova_casella(this, nome_casella_ragione);
    Text14 = nuova_casella(this, QStringLiteral("Text14"));
    Text12 = nuova_casella(this, QStringLiteral("Text12"));
    Text13 = nuova_casella(this, QStringLiteral("Text13"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("filtra"));
    auto *fila_chiuse = new QHBoxLayout;
    fila_chiuse->addWidget(etichetta(this, QStringLiteral("Partite CHIUSE"), true));
    fila_chiuse->addStretch();
    fila_chiuse->addWidget(etichetta(this, QStringLiteral("Ragione Sociale")));
    // Stretch 2 gives the name box the larger share of the filter row's spare width.
    fila_chiuse->addWidget(casella_ragione, 2);
    fila_chiuse->addWidget(etichetta(this, QStringLiteral("Numero")));
    fila_chiuse->addWidget(Text14);
    fila_chiuse->addWidget(etichetta(this, QStringLiteral("Dal")));
    fila_chiuse->addWidget(Text12);
    fila_chiuse->addWidget(etichetta(this, QStringLiteral("Al")));
    fila_chiuse->addWidget(Text13);
    fila_chiuse->addWidget(Command2);

    Label7 = etichetta(this, QString());
    Label7->setObjectName(QStringLiteral("Label7"));
    // The chosen document's caption keeps its room, three lines high and the column's width,
    // whatever it shows: the payment boxes below it never move when a document is chosen.
    Label7->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label7->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Label7->setFixedHeight(Label7->fontMetrics().lineSpacing() * 3);
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    // A kind may be typed over, but only a chosen row counts as a kind.
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Text5 = nuova_casella(this, QStringLiteral("Text5"));
    Text6 = nuova_casella(this, QStringLiteral("Text6"));
    // A 3 by 4 grid of label and box pairs; since ordine_di_lettura reads row by row, Tab goes
    // amount, date, institute, kind, CRO number, slip number.
    auto *pannello = new QGridLayout;
    pannello->addWidget(etichetta(this, QStringLiteral("Importo")), 0, 0);
    pannello->addWidget(Text1, 0, 1);
    pannello->addWidget(etichetta(this, QStringLiteral("data pagamento")), 0, 2);
    pannello->addWidget(Text2, 0, 3);
    pannello->addWidget(etichetta(this, QStringLiteral("istituto")), 1, 0);
    pannello->addWidget(Text3, 1, 1);
    // The kind's label differs by direction; the combo under it is the same.
    pannello->addWidget(etichetta(this, direzione == Verso::uscita ? QStringLiteral("modalita pagamento")
                                                                   : QStringLiteral("Tipo pagamento")),
                        1, 2);
    pannello->addWidget(Combo1, 1, 3);
    pannello->addWidget(etichetta(this, QStringLiteral("numero cro")), 2, 0);
    pannello->addWidget(Text5, 2, 1);
    pannello->addWidget(etichetta(this, QStringLiteral("numero bollettino")), 2, 2);
    pannello->addWidget(Text6, 2, 3);

    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Nuovo"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));
    // A member, so subclasses can add buttons beside Nuovo, Inserisci and Elimina.
    fila_pulsanti = new QHBoxLayout;
    fila_pulsanti->addWidget(Command1);
    fila_pulsanti->addWidget(Command3);
    fila_pulsanti->addWidget(Command5);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(Label7);
    sinistra->addLayout(pannello);
    sinistra->addLayout(fila_pulsanti);
    sinistra->addStretch();
    // Left empty here for the subclass to fill; the panel gets 3 parts of the bottom width and
    // this column 2.
    colonna_destra = new QVBoxLayout;
    auto *basso = new QHBoxLayout;
    basso->addLayout(sinistra, 3);
    basso->addLayout(colonna_destra, 2);

    // Top to bottom this is also the Tab order: title, open items, closed-item filters, lists,
    // then panel.
    auto *v = new QVBoxLayout(this);
    v->addWidget(Label10);
    v->addLayout(fila_aperte);
    // Open and closed items each take 3 parts of the spare height, the payments list 2.
    v->addWidget(List1, 3);
    v->addLayout(fila_chiuse);
    v->addWidget(List3, 3);
    v->addWidget(etichetta(this, QStringLiteral("PAGAMENTI EFFETTUATI"), true));
    v->addWidget(List2, 2);
    v->addLayout(basso);

    al_click_riga(List1, this, [this](int riga) { List1_click(riga); });
    al_click_riga(List3, this, [this](int riga) { List3_click(riga); });
    al_click_riga(List2, this, [this](int riga) { List2_click(riga); });
    // QComboBox::activated fires only when the user picks a row, so typed text leaves the id at -1
    // and only a picked row sets it.
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_modalita_selezionata = Combo1->itemData(i).toLongLong(); });
    connect(Command1, &QPushButton::clicked, this, &FinestraPagamenti::reset);
    connect(Command3, &QPushButton::clicked, this, &FinestraPagamenti::inserisci);
    connect(Command5, &QPushButton::clicked, this, &FinestraPagamenti::elimina);
    // Aggiorna runs the subclass's own reload of both lists.
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_click(); });
}

// Chains each control to the next with setTabOrder; with fewer than two controls nothing changes.
void FinestraPagamenti::ordine_di_lettura()
{
    QList<QWidget *> controlli;
    in_ordine_di_lettura(layout(), controlli);
    for (qsizetype i = 1; i < controlli.size(); ++i)
        setTabOrder(controlli.at(i - 1), controlli.at(i));
}

// Both item lists go through scegli_documento, each with its own model.
void FinestraPagamenti::List1_click(int riga)
{
    scegli_documento(aperte, riga);
}

void FinestraPagamenti::List3_click(int riga)
{
    scegli_documento(chiuse, riga);
}

// reset runs first, so a row without an id leaves the panel, the payments list and all three ids
// empty.
void FinestraPagamenti::scegli_documento(const ModelloPartite *modello, int riga)
{
    reset();
    id_numero_selezionato = -1;
    const qint64 id = modello->id_riga(riga);
    if (id == -1)
        return;
    // A document that could not be read is not the chosen one.
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    // The id is stored before documento_scelto is asked; when the subclass refuses, the id stays
    // set but nothing is loaded.
    id_numero_selezionato = id;
    if (!documento_scelto(id))
        return;
    AGGIORNA_PAG();
}

void FinestraPagamenti::AGGIORNA_PAG()
{
    // The document table follows the direction; the join supplies the party's name and address for
    // the caption. With no row for the id the panel stays empty.
    dati::Istruzione q =
        esegui(QStringLiteral("SELECT f.totale_fattura, f.id_fattura, f.data, f.numero, c.ragione_sociale,"
                              " c.indirizzo FROM %1 f JOIN clienti c ON c.id_cliente = f.cliente"
                              " WHERE f.id_numero = ?")
                   .arg(tabella_documenti(verso)),
               {id_numero_selezionato});
    if (!q.next())
        return;
    // The whole total, also when part of it is paid already.
    Text1->setText(numero_testo(app::importo_db(q.value(0))));
    // Today is offered as the payment date.
    Text2->setText(piattaforma::oggi_testo());
    // The subclass builds the caption from the whole row; by default it is empty.
    Label7->setText(didascalia_documento(q.riga()));
    CARICA_FATTURE_PAGATE(id_numero_selezionato);
}

void FinestraPagamenti::CARICA_FATTURE_PAGATE(qint64 fattura_parametro)
{
    // Replaces the list's rows with that document's payments for this direction.
    riempi_lista(List2, righe_pagamenti(verso, fattura_parametro));
}

void FinestraPagamenti::List2_click(int riga)
{
    // A negative row means no row was hit; the selection stays as it was.
    if (riga < 0)
        return;
    // The id is stored before the load, so Elimina targets this payment whatever the panel then
    // shows.
    id_pagamento_selezionato = List2->item(riga)->data(Qt::UserRole).toLongLong();
    aggiorna(id_pagamento_selezionato);
}

void FinestraPagamenti::aggiorna(qint64 pagamento_parametro)
{
    // Never the payment chosen before in the boxes.
    app::SvuotaSeInterrotta guardia{Text1, Text2, Text3, Text5, Text6};
    // The payments table follows the direction; the id is bound, not written into the SQL.
    dati::Istruzione q = esegui(QStringLiteral("select importo_pagato, data_pagamento, istituto, modalita_pagamento,"
                                               " numero_cro, numero_bollettino from %1 where id_pagamento = ?")
                                    .arg(tabella_pagamenti(verso)),
                                {pagamento_parametro});
    if (!q.next())
        return;
    Text1->setText(numero_testo(app::importo_db(q.value(0))));
    Text2->setText(data_testo(q.value(1)));
    Text3->setText(testo(q.value(2)));
    // Only the text: no kind counts as chosen for a new payment.
    Combo1->setEditText(testo(q.value(3)));
    Text5->setText(testo(q.value(4)));
    Text6->setText(testo(q.value(5)));
}

void FinestraPagamenti::reset()
{
    Label7->clear();
    for (QLineEdit *e : {Text1, Text2, Text3, Text5, Text6})
        e->clear();
    // Index -1 deselects the kind and clearEditText drops any typed text, since the combo can be
    // typed in.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
    List2->clear();
    id_numero_selezionato = -1;
    id_pagamento_selezionato = -1;
    // With every id at -1, Elimina does nothing until a payment is chosen again.
    id_modalita_selezionata = -1;
}

void FinestraPagamenti::carica_combo_pagamenti()
{
    // testi and id are parallel lists: row i shows testi[i] and carries id[i], which the activated
    // handler reads back.
    const RigheLista righe = righe_modalita_pagamento(verso);
    Combo1->clear();
    for (qsizetype i = 0; i < righe.testi.size(); ++i)
        Combo1->addItem(righe.testi.at(i), righe.id.at(i));
    // After a reload no kind is shown as chosen.
    Combo1->setCurrentIndex(-1);
    Combo1->clearEditText();
}

DatiPagamento FinestraPagamenti::dati_pannello() const
{
    DatiPagamento d;
    // Amount and date are read from the text through their parsers; the rest is passed as typed.
    d.importo = letto(Text1->text(), importo_digitato);
    d.data = letto(Text2->text(), leggi_data);
    d.istituto = Text3->text();
    // The kind is sent both as its visible text and as the id of the picked row, -1 when only
    // typed.
    d.modalita = Combo1->currentText();
    d.id_modalita = id_modalita_selezionata;
    d.numero_cro = Text5->text();
    d.numero_bollettino = Text6->text();
    return d;
}

bool FinestraPagamenti::controllo()
{
    // Only the first error is shown; true when there is none.
    if (const auto errore = controllo_pagamento(verso, dati_pannello())) {
        mostra_messaggio(*errore);
        return false;
    }
    return true;
}

void FinestraPagamenti::inserisci()
{
    const dati::Esito esito = inserisci_pagamento(verso, id_numero_selezionato, dati_pannello());
    // On failure the panel keeps what was typed, so it can be corrected and inserted again.
    if (!esito) {
        mostra_messaggio(esito.errore);
        return;
    }
    // A document the payment settles moves to the closed items.
    ricarica_chiuse();
    ricarica_aperte();
    // The hook gets the new payment's id while the selection is still set; reset then clears it.
    pagamento_inserito(esito.id);
    reset();
}

void FinestraPagamenti::elimina()
{
    // Ids of 0 or below mean no stored payment is chosen.
    if (id_pagamento_selezionato <= 0)
        return;
    if (!piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare il pagamento corrente?"),
                                    titolo_programma, piattaforma::Icona::Nessuna))
        return;
    const dati::Esito esito = elimina_pagamento(verso, id_pagamento_selezionato);
    // On failure nothing is reloaded and the panel keeps the chosen payment.
    if (!esito) {
        mostra_messaggio(esito.errore);
        return;
    }
    pagamento_eliminato();
    ricarica_aperte();
    ricarica_chiuse();
    reset();
}

} // namespace payments
