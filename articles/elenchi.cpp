#include "articles/elenchi.h"

#include "app/italiano.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

void riempi_lista(QListWidget *lista, const RigheLista &righe)
{
    const QSignalBlocker blocco(lista);
    lista->setUpdatesEnabled(false);
    lista->clear();
    // One insertion of all the rows, then the ids: far quicker than adding items one by one.
    lista->addItems(righe.testi);
    for (qsizetype i = 0; i < righe.id.size(); ++i)
        lista->item(static_cast<int>(i))->setData(Qt::UserRole, righe.id.at(i));
    lista->setUpdatesEnabled(true);
}

QFont carattere_fisso()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QString numero_box(const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return QString();
    bool ok = false;
    const double d = valore.toDouble(&ok);
    return ok ? numero_testo(d) : valore.toString();
}

QPushButton *crea_bottone(QWidget *padre, const char *nome, const QString &testo)
{
    auto *b = crea<QPushButton>(padre, nome);
    b->setText(testo);
    return b;
}

QComboBox *crea_combo_scrivibile(QWidget *padre, const char *nome)
{
    auto *c = crea<QComboBox>(padre, nome);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni)
{
    lista->setFont(carattere_fisso());
    auto *sopra = new QHBoxLayout;
    sopra->addStretch();
    sopra->addWidget(aggiorna);
    auto *modulo = new QFormLayout;
    for (const auto &[etichetta, campo] : campi)
        modulo->addRow(etichetta, campo);
    auto *colonna_bottoni = new QVBoxLayout;
    for (QPushButton *b : bottoni)
        colonna_bottoni->addWidget(b);
    colonna_bottoni->addStretch();
    auto *sotto = new QHBoxLayout;
    sotto->addLayout(modulo, 1);
    sotto->addLayout(colonna_bottoni);
    auto *tutto = new QVBoxLayout(finestra);
    tutto->addLayout(sopra);
    tutto->addWidget(lista, 1);
    tutto->addLayout(sotto);
}
