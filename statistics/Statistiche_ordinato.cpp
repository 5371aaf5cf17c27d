/*
 * Builds the order-statistics window on top of the shared category window. It passes its title,
 * the word for analysis titles, the simple sum mode and six print labels, and lays out the period
 * row, the party row and the lists beside the print column. Every list and print reads its rows
 * through filtro, so all of them see only order-class rows.
 */
#include "statistics/Statistiche_ordinato.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

namespace {
// The class of orders, which is all this window looks at.
constexpr int classe_ordini = 2;
} // namespace

Statistiche_ordinato::Statistiche_ordinato(QWidget *parent)
    : FinestraTipologie(QStringLiteral("Statistiche_ordinato"), QStringLiteral("Statistiche Ordinato"), QString(),
                        QStringLiteral("Ordinato"), Calcolo::Semplice,
                        {QStringLiteral("Grafico Ordinato x Cliente"), QStringLiteral("Grafico Ordinato a Fornitori"),
                         QStringLiteral("Grafico Ordinato x Tipologie"),
                         QStringLiteral("Grafico Ordinato for. x Tipologie"), QStringLiteral("Ordini Evasi a Clienti"),
                         QStringLiteral("Ordini Evasi dai Fornitori")},
                        parent)
{
    // The base class's "Dal" and "Al" row; the stretch keeps both boxes packed to the left.
    QHBoxLayout *periodo = fila_periodo();
    periodo->addStretch();

    auto *parte = new QGridLayout;
    parte->addWidget(new QLabel(QStringLiteral("Cliente/Fornitore"), this), 0, 0);
    parte->addWidget(Combo1, 1, 0);
    parte->addWidget(Command1, 1, 1);
    parte->setColumnStretch(0, 1);

    auto *corpo = new QHBoxLayout;
    corpo->addLayout(griglia_liste(), 1);
    corpo->addLayout(colonna_stampe());
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(periodo);
    tutto->addLayout(parte);
    tutto->addLayout(corpo, 1);

    // The window starts with no party chosen (-1). It computes the lists once, then fills the
    // party combo.
    id_cliente_filtro = -1;
    aggiorna();
    carica_clienti();
}

Filtro Statistiche_ordinato::filtro() const
{
    Filtro f = FinestraTipologie::filtro();
    // Party and period come from the base filter; only the document class is replaced.
    f.mov_cassa = classe_ordini;
    return f;
}

} // namespace statistics
