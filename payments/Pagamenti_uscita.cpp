/*
 * Builds the window of amounts collected from customers on outgoing documents on top of
 * FinestraPagamenti, adding a customer-name filter for open items, a document reprint button and a
 * customer receipt button. The constructor wires the filter boxes to reloads of the open (aperte)
 * and closed (chiuse) models, each built by query_partite with Verso::uscita; a QueryPartite with
 * empty SQL falls back to that state's default list. The override documento_scelto stores the
 * chosen row's document key in id_fattura_selezionata for later reprints, and pagamento_inserito
 * offers the receipt of a newly stored payment. Both kinds of print share the one CrystalReport1
 * control.
 */
#include "payments/Pagamenti_uscita.h"

#include "app/componenti.h"
#include "app/modulo.h"
#include "documents/stampa_documento.h"
#include "payments/modello_partite.h"
#include "platform/messaggi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace payments {

Pagamenti_uscita::Pagamenti_uscita(QWidget *parent)
    : FinestraPagamenti(Verso::uscita, QStringLiteral("Pagamenti da riscuotere"), QStringLiteral("Text8"), parent)
{
    setObjectName(QStringLiteral("Pagamenti_uscita"));
    setWindowTitle(QStringLiteral("FATTURE_USCITA"));
    Label7->hide();

    Text9 = nuova_casella(this, QStringLiteral("Text9"));
    // Label and box go in at positions 1 and 2 of the open-items row, and the stretch factor 1
    // gives the box the row's spare width.
    fila_aperte->insertWidget(1, new QLabel(QStringLiteral("Dal cliente"), this));
    fila_aperte->insertWidget(2, Text9, 1);
    auto *Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Stampa documento"));
    auto *Command9 = nuovo_pulsante(this, QStringLiteral("Command9"), QStringLiteral("Stampa Ricevuta per il Cliente"));
    fila_pulsanti->addWidget(Command8);
    fila_pulsanti->addWidget(Command9);
    colonna_destra->addStretch();

    connect(Text9, &QLineEdit::textChanged, this, &Pagamenti_uscita::Text9_change);
    connect(casella_ragione, &QLineEdit::textChanged, this, &Pagamenti_uscita::Text8_change);
    connect(Text14, &QLineEdit::textChanged, this, &Pagamenti_uscita::Text14_change);
    connect(Command2, &QPushButton::clicked, this, &Pagamenti_uscita::Command2_click);
    // Both lambdas read the member at click time, so they print whatever was chosen last; an empty
    // key or a negative id is caught inside the print methods.
    connect(Command8, &QPushButton::clicked, this, [this] { stampa_fattura(id_fattura_selezionata); });
    connect(Command9, &QPushButton::clicked, this, [this] { stampa_pagamento(id_pagamento_selezionato); });
    // The click that comes first has chosen the row's document; a row of no document prints none.
    for (const auto &[lista, modello] : {std::pair{List1, aperte}, std::pair{List3, chiuse}})
        connect(lista, &QListView::doubleClicked, this, [this, m = modello](const QModelIndex &i) {
            if (m->id_riga(i.row()) != -1)
                stampa_fattura(id_fattura_selezionata);
        });

    // The closed list is loaded before the open one, and both are loaded before the payment
    // combos.
    reset();
    carica_partite_chiuse();
    carica_partite_APERTE();
    carica_combo_pagamenti();
    ordine_di_lettura();
}

void Pagamenti_uscita::carica_partite_APERTE(const QueryPartite &qq)
{
    // The default is every open item of outgoing documents, unfiltered.
    aperte->carica(qq.sql.isEmpty() ? query_partite(Verso::uscita, StatoPartita::aperta) : qq);
}

void Pagamenti_uscita::carica_partite_chiuse(const QueryPartite &query)
{
    chiuse->carica(query.sql.isEmpty() ? query_partite(Verso::uscita, StatoPartita::chiusa) : query);
}

void Pagamenti_uscita::Command4_click()
{
    // Reloads both lists with their default queries and ignores whatever the filter boxes hold.
    carica_partite_APERTE();
    carica_partite_chiuse();
}

void Pagamenti_uscita::Text9_change()
{
    FiltroPartite f;
    f.nome = Text9->text();
    // Open items by customer name are sorted by due date; the closed-items name filter keeps the
    // default order of FiltroPartite.
    f.ordine = OrdinePartite::scadenza;
    carica_partite_APERTE(query_partite(Verso::uscita, StatoPartita::aperta, f));
}

void Pagamenti_uscita::Text8_change()
{
    FiltroPartite f;
    f.nome = casella_ragione->text();
    carica_partite_chiuse(query_partite(Verso::uscita, StatoPartita::chiusa, f));
}

void Pagamenti_uscita::Text14_change()
{
    // A box that holds no whole number gives back the default list.
    FiltroPartite f;
    // The dates are passed empty, so only the number box counts here, unlike in Command2_click.
    f.numero = filtro_caselle(QString(), Text14->text(), QString(), QString()).numero;
    carica_partite_chiuse(query_partite(Verso::uscita, StatoPartita::chiusa, f));
}

void Pagamenti_uscita::Command2_click()
{
    // The name box is not part of this filter.
    const FiltroPartite f = filtro_caselle(QString(), Text14->text(), Text12->text(), Text13->text());
    carica_partite_chiuse(query_partite(Verso::uscita, StatoPartita::chiusa, f));
}

bool Pagamenti_uscita::documento_scelto(qint64 id_numero)
{
    // The numeric id_numero of the chosen row is turned into the text key id_fattura; on a null
    // result id_fattura_selezionata keeps its earlier value and false is returned.
    const QVariant chiave =
        valore_singolo(QStringLiteral("select id_fattura from fatture_uscita where id_numero = ?"), {id_numero});
    if (chiave.isNull())
        return false;
    id_fattura_selezionata = chiave.toString();
    return true;
}

void Pagamenti_uscita::pagamento_inserito(qint64 id_pagamento)
{
    // On yes, the receipt printed is the one for the payment just inserted, found by its id, not
    // the payment selected in the lists.
    if (piattaforma::domanda_si_no(QStringLiteral("Vuoi stampare la ricevuta di pagamento?"),
                                   QStringLiteral("Daxnel Software Brivao"), piattaforma::Icona::Nessuna))
        stampa_pagamento(id_pagamento);
}

QString Pagamenti_uscita::query_ricevuta()
{
    return QStringLiteral(
        "SELECT pagamenti.id_pagamento, pagamenti.id_numero_fattura_pagata, pagamenti.importo_pagato,"
        " pagamenti.data_pagamento, pagamenti.istituto, pagamenti.modalita_pagamento, pagamenti.numero_cro,"
        " pagamenti.numero_bollettino,"
        " fatture_uscita.id_fattura, fatture_uscita.numero, fatture_uscita.data, fatture_uscita.descrizione_tipologia,"
        " fatture_uscita.cliente, fatture_uscita.ragione_sociale_dest, fatture_uscita.indirizzo_dest,"
        " fatture_uscita.cap_dest, fatture_uscita.citta_dest, fatture_uscita.provincia_dest,"
        " fatture_uscita.partita_iva_dest, fatture_uscita.cf_dest, fatture_uscita.totale_imponibile,"
        " fatture_uscita.iva, fatture_uscita.totale_fattura, fatture_uscita.scadenza_fattura,"
        " fatture_uscita.modalita_pagamento AS modalita_pagamento_documento,"
        " tipologie_documenti.tipo, tipologie_documenti.nome, tipologie_documenti.segno,"
        " tipologie_documenti.mov_cassa"
        " FROM (v_tipologie_documenti tipologie_documenti INNER JOIN v_fatture_uscita fatture_uscita"
        " ON tipologie_documenti.tipo = fatture_uscita.tipologia_fattura)"
        " INNER JOIN v_pagamenti pagamenti ON fatture_uscita.id_numero = pagamenti.id_numero_fattura_pagata"
        " WHERE pagamenti.id_pagamento = ?");
}

void Pagamenti_uscita::stampa_pagamento(qint64 id_pagamento_da_stampare)
{
    // A negative id means no payment is chosen.
    if (id_pagamento_da_stampare < 0) {
        mostra_messaggio(QStringLiteral("selezionare un Pagamento"));
        return;
    }
    // The control is reset before each receipt because stampa_fattura uses the same control, so
    // the settings of an earlier reprint must not carry over.
    CrystalReport1.reset();
    CrystalReport1.imposta_titolo(ragione_sociale_azienda);
    // The query binds a single value, the payment's id.
    CrystalReport1.imposta_query(query_ricevuta(), {id_pagamento_da_stampare});
    // The receipt layout is read from the application's folder.
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("ricevuta_clienti.rpt")));
    CrystalReport1.imposta_massimizzata(true);
    CrystalReport1.stampa();
}

void Pagamenti_uscita::stampa_fattura(const QString &id_fattura_da_stampare)
{
    // No document chosen since the window opened: say so rather than fail on a missing layout.
    if (id_fattura_da_stampare.isEmpty()) {
        mostra_messaggio(QStringLiteral("Errore: Selezionare una fattura"));
        return;
    }
    ::stampa_fattura(CrystalReport1, id_fattura_da_stampare);
}

} // namespace payments
