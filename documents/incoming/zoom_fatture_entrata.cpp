/*
 * Lists the stored incoming documents from v_fatture_entrata. Every filter builds a whole query
 * from select_lista plus its own where and order clauses and hands it to carica_fatture.
 * ModelloDocumenti runs that query and renders each row with riga_documento. A double click passes
 * the row's id_numero to the "Fatture_Entrata" editor. The list is loaded before the type filter,
 * and that filter is left unselected.
 */
#include "documents/incoming/zoom_fatture_entrata.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "documents/modello_documenti.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace documenti {

QString zoom_fatture_entrata::select_lista()
{
    return QStringLiteral("select id_numero, riferimento_acquisto, descrizione_tipologia, ragione_sociale_dest, data,"
                          " numero, totale_fattura from v_fatture_entrata");
}

QString zoom_fatture_entrata::ordine_apertura()
{
    return QStringLiteral(" order by data desc, numero desc, id_numero desc");
}

QString zoom_fatture_entrata::riga_documento(const dati::Riga &r)
{
    // The purchase reference is padded to 25 characters and upper-cased. It is followed by the
    // shared document row, built with these separators.
    return colonna(r.value(QStringLiteral("riferimento_acquisto")), 25).toUpper() + QLatin1Char(' ') +
           documenti::riga_documento(r, QStringLiteral("   "), QStringLiteral("  "), false);
}

zoom_fatture_entrata::zoom_fatture_entrata(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fatture Entrata"));

    auto *titolo = crea_titolo_lista(QStringLiteral("Documenti in Entrata"), this);
    QHBoxLayout *ricerca = crea_ricerca_documenti(this, Combo7, Text20, Text22);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Aggiorna"));
    ricerca->addWidget(Command1);

    // The model gets the static formatter, so each row's text comes from riga_documento.
    fatture = new ModelloDocumenti(&zoom_fatture_entrata::riga_documento, this);
    List1 = crea_lista_documenti(fatture, QStringLiteral("List1"), this);

    auto *v = new QVBoxLayout(this);
    v->addWidget(titolo);
    v->addLayout(ricerca);
    v->addWidget(List1, 1);

    connect(Combo7, &QComboBox::activated, this, &zoom_fatture_entrata::Combo7_click);
    connect(Text20, &QLineEdit::textChanged, this, &zoom_fatture_entrata::Text20_change);
    connect(Text22, &QLineEdit::textChanged, this, &zoom_fatture_entrata::Text22_change);
    connect(Command1, &QPushButton::clicked, this, &zoom_fatture_entrata::Command1_click);
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            apri_documento(i.row());
    });

    carica_fatture(select_lista() + ordine_apertura());
    carica_tipologie_fattura();
}

void zoom_fatture_entrata::carica_fatture(const QString &query, const QVariantList &valori)
{
    fatture->carica(query, valori);
}

void zoom_fatture_entrata::carica_tipologie_fattura()
{
    carica_filtro_tipologie(Combo7, QStringLiteral("select tipo, nome from tipologie_documenti where entrata = 1"
                                                   " order by ordine, tipo"));
    // No type shows as chosen. The click handler ignores the resulting index of -1.
    Combo7->setCurrentIndex(-1);
}

void zoom_fatture_entrata::Combo7_click(int indice)
{
    if (indice < 0)
        return;
    const int tipo = Combo7->itemData(indice).toInt();
    // The entry whose data is 1000 brings back the unfiltered list in opening order. Any other
    // entry binds its type as a parameter.
    if (tipo == 1000)
        carica_fatture(select_lista() + ordine_apertura());
    else
        carica_fatture(select_lista() + QStringLiteral(" where tipologia_fattura = ?") + ordine_apertura(), {tipo});
}

void zoom_fatture_entrata::Text20_change()
{
    if (Text20->text().isEmpty()) {
        // Emptying the number box lists everything, grouped by type, newest first.
        carica_fatture(select_lista() +
                       QStringLiteral(" order by tipologia_fattura, data desc, numero desc, id_numero desc"));
        return;
    }
    // Only a number reaches the query: any other text lists nothing.
    const auto numero = leggi_numero(Text20->text());
    if (numero)
        carica_fatture(select_lista() + QStringLiteral(" where numero = ? order by id_numero"), {*numero});
    else
        carica_fatture(select_lista() + QStringLiteral(" where 0"));
}

void zoom_fatture_entrata::Text22_change()
{
    // Emptying the name box lists everything grouped by type, but oldest date first.
    if (Text22->text().isEmpty())
        carica_fatture(select_lista() +
                       QStringLiteral(" order by tipologia_fattura, data asc, numero desc, id_numero desc"));
    else
        carica_fatture(select_lista() + QStringLiteral(" where ragione_sociale_dest") + QLatin1String(LIKE_ESCAPE) +
                           QStringLiteral("order by data desc, id_numero desc"),
                       {modello_like(Text22->text(), false)});
}

void zoom_fatture_entrata::Command1_click()
{
    carica_fatture(select_lista() + ordine_apertura());
}

void zoom_fatture_entrata::apri_documento(int riga)
{
    const qint64 id = fatture->id_numero(riga);
    // Rows with no positive id (none found for the row) open nothing.
    if (id <= 0)
        return;
    auto *ed = apri<EditoreDocumento>(QStringLiteral("Fatture_Entrata"));
    // If apri returns no editor, nothing further is done.
    if (!ed)
        return;
    // The id is set first, because aggiorna_fattura is then called with no argument.
    ed->id_numero_passato = id;
    ed->aggiorna_fattura();
}

} // namespace documenti
