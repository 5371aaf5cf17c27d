/*
 * Helpers shared by the article windows. One reads an article panel's named boxes into a
 * catalogo::Articolo. The other arranges a register window's list, its refresh button, the
 * labelled boxes and the action buttons.
 */
#include "articles/elenchi.h"

#include "app/italiano.h"
#include "articles/dati_articoli.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

catalogo::Articolo articolo_del_pannello(const QWidget *pannello)
{
    // The results of findChild are used without a check, so every named box must exist in the
    // panel with exactly that widget type.
    const auto riga = [pannello](const char *nome) {
        return pannello->findChild<QLineEdit *>(QString::fromLatin1(nome))->text();
    };
    const auto area = [pannello](const char *nome) {
        return pannello->findChild<QPlainTextEdit *>(QString::fromLatin1(nome))->toPlainText();
    };
    catalogo::Articolo a;
    a.codice = riga("Text7");
    a.marca = riga("Text1");
    a.modello = area("Text6");
    a.descrizione = area("Text2");
    a.unita_misura = pannello->findChild<QComboBox *>(QStringLiteral("Combo4"))->currentText();
    // The prices and the rate go through numero_letto, which keeps the reading itself, so later
    // checks can tell an unreadable text from a number.
    a.prezzo_acquisto = numero_letto(riga("Text3"));
    a.prezzo_vendita = numero_letto(riga("Text11"));
    a.aliquota = numero_letto(riga("Text13"));
    return a;
}

void impagina_registro(QWidget *finestra, QListWidget *lista, QPushButton *aggiorna,
                       const QList<std::pair<QString, QWidget *>> &campi, const QList<QPushButton *> &bottoni)
{
    // A fixed-width font is set so that rows padded by colonna line up as columns.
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
    // The form takes stretch 1, so the button column keeps its natural width.
    sotto->addLayout(modulo, 1);
    sotto->addLayout(colonna_bottoni);
    // The layouts were created without a parent; each is adopted when added, and this outer one,
    // set on finestra, owns them all.
    auto *tutto = new QVBoxLayout(finestra);
    tutto->addLayout(sopra);
    // The list gets stretch 1, so it takes all the extra height of the window.
    tutto->addWidget(lista, 1);
    tutto->addLayout(sotto);
}
