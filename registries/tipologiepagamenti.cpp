/*
 * Lists the payment methods of modalita_pagamenti, fills the name and priority boxes from the
 * clicked row, and sends inserts, changes and deletions through registri::MODALITA_PAGAMENTI. The
 * id of the selected row, id_modalita, is the state shared by the handlers: a list click sets it,
 * reset zeroes it, and Modifica and Elimina act on it. Each write passes what the boxes hold
 * through modalita(); a refusal is shown in a message box and leaves the boxes and the selection
 * as they were.
 */
#include "registries/tipologiepagamenti.h"

#include "app/componenti.h"
#include "app/frmAbout.h"
#include "app/modulo.h"
#include "platform/messaggi.h"
#include "registries/dati_tipologiepagamenti.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

tipologiepagamenti::tipologiepagamenti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tipologiepagamenti"));
    setWindowTitle(QStringLiteral("Tipologie Pagamenti"));
    sfondo_blu(this);

    // Its rows are fixed-width columns: they line up only in the monospace font.
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));

    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Tipologie Pagamenti")));
    tutto->addWidget(List1, 1);
    tutto->addLayout(griglia_caselle(this, {{QStringLiteral("Nome"), Text1}, {QStringLiteral("Priorita"), Text2}}));
    tutto->addLayout(fila_pulsanti({Command1, Command2, Command3, Command5}));

    // The id from the click becomes the selection that Modifica and Elimina act on.
    al_click(List1, this, [this](qint64 id) {
        id_modalita = id;
        aggiorna(id_modalita);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        reset();
        carica_tipologie_pagamenti();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        // Nothing is written while no row is selected (id 0); the list is reloaded either way,
        // also after a refusal, because modifica does not reload it.
        if (id_modalita > 0)
            modifica(id_modalita);
        carica_tipologie_pagamenti();
    });
    connect(Command3, &QPushButton::clicked, this, &tipologiepagamenti::inserisci);
    connect(Command5, &QPushButton::clicked, this, [this] { elimina(id_modalita); });

    carica_tipologie_pagamenti();
    reset();
}

void tipologiepagamenti::carica_tipologie_pagamenti()
{
    app::SvuotaSeInterrotta guardia{List1};
    QStringList righe;
    QList<qint64> id;
    // The id list is filled in step with the rows, so entry i of one matches entry i of the other;
    // rows with the same codice stay in id order.
    dati::Istruzione q = esegui(QStringLiteral("select id_modalita, codice, priorita, modalita from modalita_pagamenti "
                                               "order by codice, id_modalita"));
    while (q.next()) {
        id << q.value(0).toLongLong();
        righe << colonna(q.value(1), 6) + QLatin1Char(' ') + colonna(testo_numero(q.value(2)), 10) + QLatin1Char(' ') +
                     colonna(q.value(3), 40);
    }
    riempi_lista(List1, righe, id);
}

void tipologiepagamenti::aggiorna(qint64 id)
{
    app::SvuotaSeInterrotta guardia([this] { reset(); });
    dati::Istruzione q =
        esegui(QStringLiteral("select modalita, priorita from modalita_pagamenti where id_modalita = ?"), {id});
    // An id with no row leaves the boxes and id_modalita as they were.
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo_numero(q.value(1)));
}

void tipologiepagamenti::reset()
{
    // With the id at 0, Modifica writes nothing until a row is clicked again.
    id_modalita = 0;
    Text1->clear();
    Text2->clear();
}

namespace {
// This window's messages come in a plain box with the application's own title.
bool rifiuta(const QString &messaggio)
{
    piattaforma::messaggio(messaggio, QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna);
    return false;
}

// A write of the window; a refusal is shown in its box and nothing is cleared.
bool riuscito(const dati::Esito &e)
{
    // A success returns true with no message; a failure shows e.errore and returns false through
    // rifiuta.
    return e || rifiuta(e.errore);
}
} // namespace

registri::ModalitaPagamento tipologiepagamenti::modalita() const
{
    return {Text1->text(), numero_letto(Text2->text())};
}

bool tipologiepagamenti::inserisci()
{
    if (!riuscito(registri::MODALITA_PAGAMENTI.inserisci(modalita())))
        return false;
    // The boxes and the selection are cleared before the reload, so the new row shows in the list
    // with nothing selected.
    reset();
    carica_tipologie_pagamenti();
    return true;
}

bool tipologiepagamenti::modifica(qint64 id)
{
    if (!riuscito(registri::MODALITA_PAGAMENTI.modifica(id, modalita())))
        return false;
    // Resets without reloading: the Modifica button reloads after this.
    reset();
    return true;
}

bool tipologiepagamenti::elimina(qint64 id)
{
    if (!riuscito(registri::MODALITA_PAGAMENTI.elimina(id)))
        return false;
    // Reloads without a reset, so the boxes and id_modalita still hold the deleted row.
    carica_tipologie_pagamenti();
    return true;
}
