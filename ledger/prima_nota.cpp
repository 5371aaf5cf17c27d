/*
 * The cash-book print window: two date boxes and a type combo whose pick is kept in
 * id_tipologia_filtro. The combo holds an all-types row keyed -1, followed by the types with
 * in_prima_nota = 0. Stampa converts the dates and builds a title. It then takes the SQL and its
 * values from query_prima_nota and hands them to the report control with the partita_doppia.rpt
 * layout.
 */
#include "ledger/prima_nota.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "ledger/elenchi_ledger.h"
#include "ledger/prospetti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ledger {

prima_nota::prima_nota(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("prima_nota"));
    setWindowTitle(QStringLiteral("PRIMA NOTA"));
    sfondo_blu(this);

    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::sola_scelta);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("stampa"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *campi = new QGridLayout;
    campi->addWidget(new QLabel(QStringLiteral("dal"), this), 0, 0);
    campi->addWidget(Text1, 0, 1);
    campi->addWidget(new QLabel(QStringLiteral("al"), this), 1, 0);
    campi->addWidget(Text2, 1, 1);
    campi->addWidget(new QLabel(QStringLiteral("Tipo Operazione"), this), 2, 0);
    campi->addWidget(Combo1, 2, 1);
    campi->setColumnStretch(2, 1);
    Combo1->setMinimumWidth(400);
    auto *tutto = new QVBoxLayout(this);
    tutto->addWidget(nuovo_titolo(this, QStringLiteral("Stampe di prima nota")));
    tutto->addLayout(campi);
    tutto->addLayout(fila_pulsanti({Command1, Command4}));
    tutto->addStretch(1);

    // Only a user's pick changes the filter, so until one is made it stays 0.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            id_tipologia_filtro = Combo1->itemData(i).toLongLong();
    });
    connect(Command1, &QPushButton::clicked, this, &prima_nota::Stampa);
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });

    // The combo is filled once, when the window is built.
    carica_tipologie_operazioni();
}

void prima_nota::carica_tipologie_operazioni()
{
    RigheLista righe;
    // Key -1 marks the all-types row, which goes first.
    righe.aggiungi(QStringLiteral("Tutte le tipologie ammesse in prima nota "), -1);
    const RigheLista tipi = righe_tipologie(QStringLiteral("in_prima_nota = 0"));
    // Texts and keys are appended in step, so each row keeps its own key after the first row.
    righe.testi << tipi.testi;
    righe.id << tipi.id;
    riempi_combo(Combo1, righe);
}

void prima_nota::Stampa()
{
    // A box whose text data_iso turns into an empty string adds nothing to the title; the title
    // shows the box text as typed, and the query receives the ISO form.
    const QString dal = data_iso(Text1->text());
    const QString al = data_iso(Text2->text());
    QString titolo = QStringLiteral("Stampa di Prima Nota \r\n") + ragione_sociale_azienda + QStringLiteral("\r\n");
    if (!dal.isEmpty())
        titolo += QStringLiteral(" Dal ") + Text1->text();
    if (!al.isEmpty())
        titolo += QStringLiteral(" al ") + Text2->text();
    // Both dates and the filter key go to query_prima_nota, which builds the SQL and its bound
    // values.
    const QueryValori q = query_prima_nota(dal, al, id_tipologia_filtro);
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_titolo(titolo);
    CrystalReport1.imposta_file(percorso_applicazione(QStringLiteral("partita_doppia.rpt")));
    CrystalReport1.stampa();
}

} // namespace ledger
