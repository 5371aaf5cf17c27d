#include "warehouse/magazzino.h"

#include "app/avanzamento.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "warehouse/giacenze.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace warehouse {

magazzino::magazzino(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("magazzino"));
    setWindowTitle(QStringLiteral("Magazzino "));
    sfondo_blu(this);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumWidth(250);
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Filtra"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Stampa Sintetico"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Stampa Analitico"));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna il Magazzino"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    QFont f = carattere_fisso();
    f.setPointSizeF(9.75);
    f.setBold(true);
    List1->setFont(f);
    List1->setStyleSheet(QStringLiteral("QListWidget { color: #000080; background-color: white; }"));

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Giacenze per la tipologia"), this));
    filtro->addWidget(Combo1);
    filtro->addWidget(Command6);
    filtro->addStretch();
    filtro->addWidget(Command4);
    filtro->addWidget(Command2);
    filtro->addWidget(Command1);
    auto *v = new QVBoxLayout(this);
    v->addWidget(nuovo_titolo(this, QStringLiteral("Magazzino")));
    v->addLayout(filtro);
    v->addWidget(List1, 1);

    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_tipologia_scelta = Combo1->itemData(i).toLongLong(); });
    connect(Command6, &QPushButton::clicked, this, &magazzino::stampa_giacenze);
    connect(Command4, &QPushButton::clicked, this, &magazzino::stampa_sintetico);
    connect(Command2, &QPushButton::clicked, this, &magazzino::stampa_analitico);
    connect(Command1, &QPushButton::clicked, this, &magazzino::aggiorna_tabella_magazzino);

    // Load.
    carica_tipologie();
    aggiorna_tabella_magazzino();
}

void magazzino::carica_tipologie()
{
    Combo1->clear();
    Combo1->addItem(QStringLiteral("Tutte le tipologie"), 0);
    QSqlQuery q = esegui(QStringLiteral("select distinct tipologie.id_tipologia, tipologie.nome"
                                        " from tipologie join articoli on articoli.tipologia = tipologie.id_tipologia"
                                        " where articoli.mov_magazzino = 1 order by tipologie.nome"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    Combo1->setCurrentIndex(-1);
}

void magazzino::aggiorna_tabella_magazzino()
{
    List1->clear();
    Esito esito;
    Giacenze g;
    {
        app::Avanzamento avanzamento(this, QStringLiteral("Aggiornamento del magazzino in corso..."));
        esito = ricostruisci_magazzino(id_sessione_corrente);
        if (esito.ok)
            g = leggi_giacenze(id_sessione_corrente);
    }
    if (!esito.ok) {
        mostra_messaggio(esito.errore);
        return;
    }
    QStringList righe;
    righe.reserve(g.righe.size() + 1);
    for (const RigaGiacenza &r : g.righe)
        righe << riga_giacenza_magazzino(r);
    righe << riga_valore_magazzino(g.valore);
    riempi_lista(List1, righe, QList<qint64>(righe.size(), 0));
}

bool magazzino::prepara_stampa()
{
    if (magazzino_completo(id_sessione_corrente))
        return true;
    aggiorna_tabella_magazzino();
    return magazzino_completo(id_sessione_corrente);
}

void magazzino::stampa(const QString &file, const QString &sql, const QVariantList &valori)
{
    CrystalReport1.imposta_query(sql, valori);
    CrystalReport1.imposta_file(percorso_applicazione(file));
    CrystalReport1.stampa();
}

void magazzino::stampa_giacenze()
{
    if (!prepara_stampa())
        return;
    const QueryStampa q = query_stampa_analitica(id_sessione_corrente, id_tipologia_scelta);
    stampa(QStringLiteral("magazzino.rpt"), q.sql, q.valori);
}

void magazzino::stampa_analitico()
{
    if (!prepara_stampa())
        return;
    const QueryStampa q = query_stampa_analitica(id_sessione_corrente);
    stampa(QStringLiteral("magazzino.rpt"), q.sql, q.valori);
}

void magazzino::stampa_sintetico()
{
    if (!prepara_stampa())
        return;
    const QueryStampa q = query_stampa_sintetica(id_sessione_corrente);
    stampa(QStringLiteral("magazzino_sintetico.rpt"), q.sql, q.valori);
}

} // namespace warehouse
