/*
 * Window that lists article categories and edits one at a time. A row click stores id_tipologia
 * and fills the boxes through aggiorna. The price-list combo keeps its choice in scelta_listino,
 * which tipologia() reads instead of the combo's text. Inserisci and Salva reload the list after
 * any attempt. Elimina first checks for filed articles and asks for confirmation, and reloads only
 * after a successful delete.
 */
#include "articles/tipologie.h"

#include "app/componenti.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/dati_tipologie.h"
#include "articles/elenchi.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

tipologie::tipologie(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tipologie"));
    setWindowTitle(QStringLiteral("Tipologie"));
    List1 = nuova_lista(this, QStringLiteral("List1"));
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Aggiorna"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Text3 = nuova_casella(this, QStringLiteral("Text3"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Reset"));
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Salva"));
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Inserisci"));
    Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Elimina"));

    impagina_registro(this, List1, Command6,
                      {{QStringLiteral("Nome"), Text1},
                       {QStringLiteral("Descrizione"), Text2},
                       {QStringLiteral("Priorità"), Text3},
                       {QStringLiteral("Visualizza a Listino"), Combo1}},
                      {Command1, Command2, Command3, Command5});

    // The id is stored before aggiorna reads it. aggiorna's cleanup clears it again if needed.
    al_click(List1, this, [this](qint64 id) {
        id_tipologia = id;
        aggiorna();
    });
    // Only a choice from the list changes scelta_listino. Text typed into the combo is never read
    // by tipologia().
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (i >= 0)
            scelta_listino = Combo1->itemData(i).toInt();
    });
    connect(Command1, &QPushButton::clicked, this, &tipologie::reset);
    connect(Command6, &QPushButton::clicked, this, &tipologie::carica_lista);
    connect(Command3, &QPushButton::clicked, this, [this] {
        inserisci();
        carica_lista();
    });
    connect(Command2, &QPushButton::clicked, this, [this] {
        modifica();
        carica_lista();
    });
    connect(Command5, &QPushButton::clicked, this, &tipologie::elimina);

    // Load.
    reset();
    carica_lista();
    carica_listino();
}

void tipologie::carica_lista()
{
    app::SvuotaSeInterrotta guardia{List1};
    dati::Istruzione q = esegui(QStringLiteral(
        "select id_tipologia, priorita, nome, descrizione_tipologia from tipologie order by priorita, id_tipologia"));
    RigheLista righe;
    while (q.next()) {
        // Priority is padded to 10 characters, while name and description are appended unpadded.
        const QString riga = colonna(testo_numero(q.value(1)), 10) + QLatin1Char(' ') + testo(q.value(2)) +
                             QLatin1Char(' ') + testo(q.value(3));
        // The whole row is uppercased for display only; the id carried alongside is the category's
        // key.
        righe.aggiungi(riga.toUpper(), q.value(0).toLongLong());
    }
    riempi_lista(List1, righe);
}

void tipologie::carica_listino()
{
    // The item data 1 and 2 match the values stored in listino.
    Combo1->addItem(QStringLiteral("SI"), 1);
    Combo1->addItem(QStringLiteral("NO"), 2);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void tipologie::reset()
{
    Text1->clear();
    Text2->clear();
    Text3->clear();
    // 0 means no price-list choice, and it is what tipologia() stores when the user picks nothing.
    scelta_listino = 0;
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void tipologie::aggiorna()
{
    // The guard is given a cleanup that empties the boxes and sets id_tipologia back to 0.
    app::SvuotaSeInterrotta guardia([this] {
        reset();
        id_tipologia = 0;
    });
    dati::Istruzione q = esegui(QStringLiteral("select nome, descrizione_tipologia, priorita, listino from tipologie"
                                               " where id_tipologia = ?"),
                                {id_tipologia});
    if (!q.next())
        return;
    Text1->setText(testo(q.value(0)));
    Text2->setText(testo(q.value(1)));
    Text3->setText(testo_numero(q.value(2)));
    // The choice is cleared before the stored value is read, so a value other than 1 or 2 leaves
    // the combo blank and scelta_listino at 0.
    scelta_listino = 0;
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    // A NULL listino is treated as 0, meaning no choice.
    const int listino = q.value(3).isNull() ? 0 : q.value(3).toInt();
    if (listino == 1 || listino == 2) {
        scelta_listino = listino;
        // Only the edit text is set; the index stays at -1, and scelta_listino carries the value.
        Combo1->setEditText(listino == 1 ? QStringLiteral("SI") : QStringLiteral("NO"));
    }
}

catalogo::Tipologia tipologie::tipologia() const
{
    // The id is not part of a Tipologia; modifica passes it separately.
    return {Text1->text(), Text2->text(), numero_letto(Text3->text()), scelta_listino};
}

bool tipologie::inserisci()
{
    return scritto(catalogo::inserisci_tipologia(tipologia()));
}

bool tipologie::modifica()
{
    if (!scritto(catalogo::modifica_tipologia(id_tipologia, tipologia())))
        return false;
    // On success the list is loaded here and then again by the button's handler.
    mostra_messaggio(QStringLiteral("Modificata effettuata con successo."));
    carica_lista();
    return true;
}

bool tipologie::elimina()
{
    // Checked before asking, so the user is never asked to confirm a delete that would be refused;
    // elimina_tipologia repeats the check inside its transaction.
    if (catalogo::tipologia_con_articoli(id_tipologia)) {
        mostra_messaggio(catalogo::messaggio_tipologia_con_articoli());
        return false;
    }
    // Declining the question returns false with no message.
    if (!piattaforma::domanda_si_no(QStringLiteral("Sei sicuro di voler eliminare la tipologia? "), titolo_programma,
                                    piattaforma::Icona::Nessuna))
        return false;
    if (!scritto(catalogo::elimina_tipologia(id_tipologia)))
        return false;
    // The list reloads only after a successful delete, and the boxes still show the removed
    // category.
    carica_lista();
    return true;
}
