#include "articles/zoom_articoli.h"

#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlRecord>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString SELECT_ARTICOLI = QStringLiteral(
    "select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
    " tipologie.nome, articoli.descrizione, articoli.prezzo_vendita"
    " from tipologie, articoli where tipologie.id_tipologia = articoli.tipologia");

} // namespace

QString zoom_articoli::formato_prezzo(const QVariant &prezzo)
{
    if (prezzo.isNull() || testo(prezzo).isEmpty())
        return QString();
    QString t = formato_importo(prezzo.toDouble());
    if (t.startsWith(QStringLiteral("0,")))
        t.remove(0, 1);
    else if (t.startsWith(QStringLiteral("-0,")))
        t.remove(1, 1);
    return t;
}

zoom_articoli::zoom_articoli(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Articoli"));
    setWindowState(Qt::WindowMaximized);

    Text21 = new QLineEdit(this);
    Text21->setObjectName(QStringLiteral("Text21"));
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *Command10 = new QPushButton(QStringLiteral("Aggiorna"), this);
    Command10->setObjectName(QStringLiteral("Command10"));
    Text10 = new QLineEdit(this);
    Text10->setObjectName(QStringLiteral("Text10"));
    Text11 = new QLineEdit(this);
    Text11->setObjectName(QStringLiteral("Text11"));
    auto *Command1 = new QPushButton(QStringLiteral("Esci"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    List4 = new QListWidget(this);
    List4->setObjectName(QStringLiteral("List4"));
    QFont f = carattere_fisso();
    f.setBold(true);
    List4->setFont(f);
    List4->setUniformItemSizes(true);

    auto *ricerca = new QHBoxLayout;
    ricerca->addWidget(new QLabel(QStringLiteral("Codice"), this));
    ricerca->addWidget(Text21);
    ricerca->addWidget(new QLabel(QStringLiteral("Tipologia"), this));
    ricerca->addWidget(Combo1);
    ricerca->addWidget(Command10);
    ricerca->addWidget(new QLabel(QStringLiteral("Marca"), this));
    ricerca->addWidget(Text10);
    ricerca->addWidget(new QLabel(QStringLiteral("Modello"), this));
    ricerca->addWidget(Text11);
    ricerca->addStretch();
    ricerca->addWidget(Command1);
    auto *v = new QVBoxLayout(this);
    v->addLayout(ricerca);
    v->addWidget(List4, 1);

    // Each search replaces the list; they do not combine.
    connect(Text21, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral(" and articoli.stato = 1 and articoli.codice_articolo") + QLatin1String(LIKE_ESCAPE),
              QStringLiteral("articoli.codice_articolo"), {modello_like(t, false)});
    });
    connect(Text10, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral(" and articoli.marca") + QLatin1String(LIKE_ESCAPE), QStringLiteral("articoli.marca"),
              {modello_like(t, false)});
    });
    connect(Text11, &QLineEdit::textChanged, this, [this](const QString &t) {
        cerca(QStringLiteral(" and articoli.modello") + QLatin1String(LIKE_ESCAPE), QStringLiteral("articoli.modello"),
              {modello_like(t, false)});
    });
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        cerca(QStringLiteral(" and tipologie.id_tipologia = ?"), QStringLiteral("tipologie.nome"), {Combo1->itemData(i)});
    });
    connect(Command10, &QPushButton::clicked, this, &zoom_articoli::carica_tipologie);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(List4, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { passa_articolo(List4->row(item)); });

    carica_articoli();
    carica_tipologie();
}

void zoom_articoli::cerca(const QString &condizione, const QString &ordine, const QVariantList &valori)
{
    carica_articoli(SELECT_ARTICOLI + condizione + QStringLiteral(" order by ") + ordine, valori);
}

void zoom_articoli::carica_articoli(const QString &query, const QVariantList &valori)
{
    QSqlQuery q = query.isEmpty() ? esegui(SELECT_ARTICOLI + QStringLiteral(" order by tipologie.nome"))
                                  : esegui(query, valori);
    const QSqlRecord r = q.record();
    const int c_id = r.indexOf(QStringLiteral("id_articolo")), c_nome = r.indexOf(QStringLiteral("nome")),
              c_cod = r.indexOf(QStringLiteral("codice_articolo")), c_marca = r.indexOf(QStringLiteral("marca")),
              c_mod = r.indexOf(QStringLiteral("modello")), c_prezzo = r.indexOf(QStringLiteral("prezzo_vendita"));
    RigheLista righe;
    while (q.next()) {
        const QString riga = colonna(q.value(c_id), 5) + QLatin1Char(' ') + colonna(q.value(c_nome), 15)
            + QLatin1Char(' ') + colonna(q.value(c_cod), 15) + QLatin1Char(' ') + colonna(q.value(c_marca), 15)
            + QLatin1Char(' ') + colonna(q.value(c_mod), 45) + QStringLiteral("    € ")
            + formato_prezzo(q.value(c_prezzo));
        righe.aggiungi(riga.toUpper(), q.value(c_id).toLongLong());
    }
    riempi_lista(List4, righe);
}

void zoom_articoli::carica_tipologie()
{
    Combo1->clear();
    QSqlQuery q = esegui(QStringLiteral("select id_tipologia, nome from tipologie order by nome"));
    while (q.next())
        Combo1->addItem(testo(q.value(1)).toUpper(), q.value(0).toLongLong());
    Combo1->setCurrentIndex(-1);
}

void zoom_articoli::passa_articolo(int riga)
{
    if (riga < 0 || riga >= List4->count())
        return;
    const qint64 id = List4->item(riga)->data(Qt::UserRole).toLongLong();
    // Opened first, so that an editor that was closed keeps the article its start-up would reset.
    auto *ed = apri<EditoreDocumento>(editore_destinazione);
    if (!ed)
        return;
    ed->id_articolo_corrente = id;
    ed->carica_articoli(QStringLiteral("select articoli.id_articolo, articoli.codice_articolo, articoli.marca,"
                                       " articoli.modello, tipologie.nome, articoli.descrizione"
                                       " from tipologie, articoli where tipologie.id_tipologia = articoli.tipologia"
                                       " and articoli.id_articolo = ? order by tipologie.nome"),
                        {id});
    ed->riempi_celle_elemento(ed->id_articolo_corrente);
    if (QLineEdit *quantita = ed->casella_quantita())
        quantita->setFocus();
    close();
}
