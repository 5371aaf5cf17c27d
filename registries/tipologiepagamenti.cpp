#include "registries/tipologiepagamenti.h"

#include "app/frmAbout.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "platform/messaggi.h"
#include "registries/registro.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

tipologiepagamenti::tipologiepagamenti(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tipologiepagamenti"));
    setWindowTitle(QStringLiteral("Tipologie Pagamenti"));
    sfondo_blu(this);

    List1 = nuova_lista(this, QStringLiteral("List1"), false);
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Modifica"));
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    auto *Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));

    auto *titolo = new QLabel(QStringLiteral("Tipologie Pagamenti"), this);
    titolo->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    auto *scheda = new QGridLayout;
    scheda->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 0);
    scheda->addWidget(Text1, 0, 1);
    scheda->addWidget(new QLabel(QStringLiteral("Priorita"), this), 1, 0);
    scheda->addWidget(Text2, 1, 1);
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *p : {Command1, Command2, Command3, Command5})
        pulsanti->addWidget(p);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(titolo);
    tutto->addWidget(List1, 1);
    tutto->addLayout(scheda);
    tutto->addLayout(pulsanti);

    connect(List1, &QListWidget::currentRowChanged, this, [this](int riga) {
        if (riga < 0)
            return;
        id_modalita = id_riga_corrente(List1);
        aggiorna(id_modalita);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        reset();
        carica_tipologie_pagamenti();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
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
    QStringList righe;
    QList<qint64> id;
    QSqlQuery q = esegui(QStringLiteral("select id_modalita, codice, priorita, modalita from modalita_pagamenti "
                                        "order by codice, id_modalita"));
    while (q.next()) {
        id << q.value(0).toLongLong();
        righe << colonna(q.value(1), 6) + QLatin1Char(' ') + colonna(testo_numero(q.value(2)), 10) + QLatin1Char(' ')
                     + colonna(q.value(3), 40);
    }
    riempi_lista(List1, righe, id);
}

void tipologiepagamenti::aggiorna(qint64 id)
{
    QSqlQuery q = esegui(QStringLiteral("select modalita, priorita from modalita_pagamenti where id_modalita = ?"), {id});
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo_numero(q.value(1)));
}

void tipologiepagamenti::reset()
{
    id_modalita = 0;
    Text1->clear();
    Text2->clear();
}

bool tipologiepagamenti::controllo()
{
    auto rifiuta = [](const QString &messaggio) {
        piattaforma::messaggio(messaggio, QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna);
        return false;
    };
    if (!leggi_numero(Text2->text()))
        return rifiuta(QStringLiteral("Inserire una priorita corretta."));
    if (Text1->text().isEmpty())
        return rifiuta(QStringLiteral("Inserire una modalità corretta."));
    return true;
}

void tipologiepagamenti::inserisci()
{
    if (!controllo())
        return;
    esegui(QStringLiteral("insert into modalita_pagamenti (modalita, priorita) values (?, ?)"),
           {Text1->text(), *leggi_numero(Text2->text())});
    reset();
    carica_tipologie_pagamenti();
}

void tipologiepagamenti::modifica(qint64 id)
{
    if (!controllo())
        return;
    esegui(QStringLiteral("update modalita_pagamenti set modalita = ?, priorita = ? where id_modalita = ?"),
           {Text1->text(), *leggi_numero(Text2->text()), id});
    reset();
}

void tipologiepagamenti::elimina(qint64 id)
{
    esegui(QStringLiteral("delete from modalita_pagamenti where id_modalita = ?"), {id});
    carica_tipologie_pagamenti();
}
