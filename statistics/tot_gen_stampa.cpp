/*
 * Shows a period summary as nine labelled boxes with "Stampa" and "Esci" buttons on a white child
 * sheet, and prints that sheet as an image. The box pointers are public so that callers can fill
 * them before printing. stampa hides the print button before taking the image, and nothing shows
 * it again.
 */
#include "statistics/tot_gen_stampa.h"

#include "app/componenti.h"
#include "reports/report.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

tot_gen_stampa::tot_gen_stampa(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tot_gen_stampa"));
    setWindowTitle(QStringLiteral("Stampa del totale generale"));

    // The printed image is this sheet: the heading, the boxes and the buttons, without the empty
    // rest of the maximised window.
    foglio = new QWidget(this);
    foglio->setObjectName(QStringLiteral("foglio"));
    // The image goes to paper: white, like a sheet.
    setAttribute(Qt::WA_StyledBackground, true);
    foglio->setAttribute(Qt::WA_StyledBackground, true);
    // Both the window and the sheet are picked by object name. On a plain QWidget,
    // WA_StyledBackground is what makes the style sheet's background paint.
    setStyleSheet(QStringLiteral("#tot_gen_stampa, #foglio { background-color: white; }"));
    auto *titolo = new QLabel(QStringLiteral("Valori riferiti al periodo"), foglio);
    titolo->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    auto *caselle = new QFormLayout;
    // Each entry holds the member to set, its object name and its form label. The loop assigns
    // through the pointer, so this list sets the order of the rows.
    const QList<std::tuple<QLineEdit **, const char *, QString>> righe = {
        {&Text1, "Text1", QStringLiteral("dal")},
        {&Text2, "Text2", QStringLiteral("al")},
        {&Text120, "Text120", QStringLiteral("data")},
        {&Text10, "Text10", QStringLiteral("iva credito")},
        {&Text20, "Text20", QStringLiteral("iva debito")},
        {&Text8, "Text8", QStringLiteral("iva da pagare")},
        {&Text5, "Text5", QStringLiteral("margine")},
        {&Text3, "Text3", QStringLiteral("imponibile attivo")},
        {&Text4, "Text4", QStringLiteral("Imponibile passivo")}};
    for (const auto &[casella, nome, etichetta] : righe) {
        *casella = nuova_casella(foglio, QLatin1String(nome));
        (*casella)->setMaximumWidth(220);
        caselle->addRow(etichetta, *casella);
    }
    // Only the two period boxes show a date hint.
    for (QLineEdit *c : {Text1, Text2})
        c->setPlaceholderText(QStringLiteral("(gg/mm/aaaa)"));
    Command1 = nuovo_pulsante(foglio, QStringLiteral("Command1"), QStringLiteral("Stampa"));
    Command4 = nuovo_pulsante(foglio, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command1);
    pulsanti->addWidget(Command4);
    pulsanti->addStretch();
    auto *contenuto = new QVBoxLayout(foglio);
    contenuto->addWidget(titolo);
    contenuto->addLayout(caselle);
    contenuto->addLayout(pulsanti);
    auto *tutto = new QGridLayout(this);
    // The sheet sits in cell 0,0, and the stretch goes to row 1 and column 1. The sheet therefore
    // keeps its natural size at the top left, and only it is printed, without the empty rest of
    // the window.
    tutto->addWidget(foglio, 0, 0);
    tutto->setRowStretch(1, 1);
    tutto->setColumnStretch(1, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { stampa(); });
    connect(Command4, &QPushButton::clicked, this, [this] { chiudi_finestra(this); });
}

bool tot_gen_stampa::stampa(QPrinter *stampante)
{
    // The button is not part of the printed figures; it stays hidden until the window is closed.
    Command1->setVisible(false);
    // With a printer given, the image goes straight to it; otherwise it goes through
    // stampa_finestra.
    return stampante ? stampa_finestra_su(foglio, *stampante) : stampa_finestra(foglio);
}

} // namespace statistics
