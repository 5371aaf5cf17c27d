/*
 * A window that runs the statistics prints and shows a period's tax figures. A period is entered
 * as two dates or a quarter and year, and a customer can be picked as a filter for the payment
 * registers. Every print goes through the one ControlloReport, CrystalReport1, whose settings stay
 * between prints, so each button either resets it or sets over what an earlier print left. The
 * payment registers are read in the background by stampa_di_fondo, whose indicator sits under
 * their buttons, while the other reports print directly. Riepilogo Generale fills the right panel
 * from the period in Text1 and Text2, and Stampa copies that panel into a tot_gen_stampa window.
 */
#include "statistics/Stampe.h"

#include "app/calcolo_di_fondo.h"
#include "app/componenti.h"
#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "app/periodo.h"
#include "platform/orologio.h"
#include "statistics/caselle_periodo.h"
#include "statistics/riepilogo.h"
#include "statistics/tot_gen_stampa.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

namespace {

// A frame around related buttons; it carries no caption of its own.
QGroupBox *riquadro(QWidget *padre, QLayout *contenuto)
{
    // The box takes ownership of the layout it is given.
    auto *g = new QGroupBox(padre);
    g->setLayout(contenuto);
    return g;
}

} // namespace

Stampe::Stampe(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Stampe"));
    setWindowTitle(QStringLiteral("Stampe"));
    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    for (QLineEdit *c : {Text1, Text2}) {
        // Both date fields show the expected date format while they are empty.
        c->setPlaceholderText(QStringLiteral("(gg/mm/aaaa)"));
        c->setMaximumWidth(120);
    }
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::scrivibile);
    Combo3 = nuova_combo(this, QStringLiteral("Combo3"), TipoCombo::scrivibile);
    Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Imposta"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    Combo1->setFont(carattere_fisso());
    combo_lunga(Combo1, 60);
    Command3 = nuovo_pulsante(this, QStringLiteral("Command3"),
                              QStringLiteral("Lista Fatture in uscita e relativi pagamenti"));
    Command4 = nuovo_pulsante(this, QStringLiteral("Command4"),
                              QStringLiteral("Lista fatture in entrata e relativi pagamenti"));
    Command6 = nuovo_pulsante(this, QStringLiteral("Command6"), QStringLiteral("Tutti i Clienti "));
    Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Tutti i Fornitori"));
    Command5 = nuovo_pulsante(this, QStringLiteral("Command5"), QStringLiteral("Listino Prezzi "));
    Command13 = nuovo_pulsante(this, QStringLiteral("Command13"), QStringLiteral("Listino Prezzi 1"));
    Command12 = nuovo_pulsante(this, QStringLiteral("Command12"), QStringLiteral("Listino Prezzi 2"));
    Command11 = nuovo_pulsante(this, QStringLiteral("Command11"), QStringLiteral("Listino Prezzi 3"));
    Command7 = nuovo_pulsante(this, QStringLiteral("Command7"), QStringLiteral("Riepilogo Generale"));
    Command8 = nuovo_pulsante(this, QStringLiteral("Command8"), QStringLiteral("Stampa"));
    // Each entry pairs a member with its object name, so one loop creates and right-aligns all
    // eight figure fields.
    const QList<std::pair<QLineEdit **, const char *>> cifre = {
        {&Text120, "Text120"}, {&Text10, "Text10"}, {&Text20, "Text20"}, {&Text6, "Text6"},
        {&Text8, "Text8"},     {&Text5, "Text5"},   {&Text3, "Text3"},   {&Text4, "Text4"}};
    for (const auto &[casella, nome] : cifre) {
        *casella = nuova_casella(this, QLatin1String(nome));
        (*casella)->setAlignment(Qt::AlignRight);
    }

    auto *periodo = new QGridLayout;
    periodo->addWidget(new QLabel(QStringLiteral("dal"), this), 0, 0);
    periodo->addWidget(Text1, 0, 1);
    periodo->addWidget(new QLabel(QStringLiteral("al"), this), 0, 2);
    periodo->addWidget(Text2, 0, 3);
    periodo->addWidget(new QLabel(QStringLiteral("Trimestre"), this), 1, 0);
    periodo->addWidget(Combo2, 1, 1);
    periodo->addWidget(new QLabel(QStringLiteral("Anno"), this), 1, 2);
    periodo->addWidget(Combo3, 1, 3);
    periodo->addWidget(Command2, 1, 4);
    periodo->addWidget(Combo1, 2, 0, 1, 6);
    periodo->setColumnStretch(5, 1);

    // Created before the layouts so that its progress indicator can be placed under the register
    // buttons.
    stampa_di_fondo = new app::CalcoloDiFondo(this);
    auto *registri = new QVBoxLayout;
    registri->addWidget(Command3);
    registri->addWidget(Command4);
    registri->addWidget(stampa_di_fondo->indicatore());
    auto *parti = new QHBoxLayout;
    parti->addWidget(Command6);
    parti->addWidget(Command1);
    auto *listini = new QHBoxLayout;
    for (QPushButton *p : {Command5, Command13, Command12, Command11})
        listini->addWidget(p);

    auto *figure = new QFormLayout;
    figure->addRow(QStringLiteral("data"), Text120);
    figure->addRow(QStringLiteral("iva credito"), Text10);
    figure->addRow(QStringLiteral("iva debito"), Text20);
    figure->addRow(QStringLiteral("Saldo del periodo selezionato"), Text6);
    figure->addRow(QStringLiteral("iva da pagare"), Text8);
    figure->addRow(QStringLiteral("margine"), Text5);
    figure->addRow(QStringLiteral("imponibile attivo"), Text3);
    figure->addRow(QStringLiteral("Imponibile passivo"), Text4);
    auto *pulsanti_riepilogo = new QHBoxLayout;
    pulsanti_riepilogo->addWidget(Command7);
    pulsanti_riepilogo->addWidget(Command8);
    auto *riepilogo = new QVBoxLayout;
    riepilogo->addLayout(pulsanti_riepilogo);
    riepilogo->addLayout(figure);

    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(riquadro(this, periodo));
    sinistra->addWidget(riquadro(this, registri));
    sinistra->addWidget(riquadro(this, parti));
    sinistra->addWidget(riquadro(this, listini));
    sinistra->addStretch();
    auto *destra = new QVBoxLayout;
    destra->addWidget(riquadro(this, riepilogo));
    destra->addStretch();
    auto *tutto = new QHBoxLayout(this);
    tutto->addLayout(sinistra, 3);
    tutto->addLayout(destra, 2);

    // activated fires only on the user's choice, so the filter changes only when the user picks an
    // entry, taking that entry's item data as the id.
    connect(Combo1, &QComboBox::activated, this,
            [this](int i) { id_cliente_filtro = Combo1->itemData(i).toLongLong(); });
    connect(Command2, &QPushButton::clicked, this, [this] { imposta_trimestre(Combo2, Combo3, Text1, Text2); });
    connect(Command3, &QPushButton::clicked, this, [this] { stampa_registro(true); });
    connect(Command4, &QPushButton::clicked, this, [this] { stampa_registro(false); });
    connect(Command6, &QPushButton::clicked, this, [this] { stampa_parti(1, QStringLiteral(" Clienti "), true); });
    // Suppliers skip the reset; query, title and file are set again anyway, so only the window
    // state of an earlier print carries over.
    connect(Command1, &QPushButton::clicked, this, [this] { stampa_parti(2, QStringLiteral(" Fornitori "), false); });
    const QList<QPushButton *> pulsanti_listini = {Command5, Command13, Command12, Command11};
    // n is captured by value: Command5, Command13, Command12 and Command11 print price lists 0 to
    // 3.
    for (int n = 0; n < pulsanti_listini.size(); ++n)
        connect(pulsanti_listini[n], &QPushButton::clicked, this, [this, n] { stampa_listino(n); });
    connect(Command7, &QPushButton::clicked, this, &Stampe::aggiorna_valori);
    connect(Command8, &QPushButton::clicked, this, &Stampe::copia_in_stampa);

    // Holds -1 until the user picks a customer in Combo1.
    id_cliente_filtro = -1;
    carica_clienti();
    carica_combo();
}

void Stampe::carica_clienti()
{
    riempi_combo(Combo1, righe_combo_parti());
}

void Stampe::carica_combo()
{
    carica_trimestri_anni(Combo2, Combo3);
}

void Stampe::stampa_parti(int tipo_cf, const QString &titolo, bool azzera)
{
    if (azzera)
        CrystalReport1.reset();
    const Query q = query_elenco_parti(tipo_cf);
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_titolo(titolo);
    CrystalReport1.imposta_file(QStringLiteral("clienti_fornitori.rpt"));
    CrystalReport1.stampa();
}

// The period comes from Text1 and Text2 as they read at the click.
void Stampe::stampa_registro(bool uscita)
{
    // Neither a reset nor a title: whatever title an earlier print set stays on the control.
    const Lato lato = uscita ? Lato::Vendite : Lato::Acquisti;
    const Query q = query_registro_pagamenti(lato, intervallo(Text1->text(), Text2->text()), id_cliente_filtro);
    CrystalReport1.imposta_query(q.sql, q.valori);
    CrystalReport1.imposta_file(file_registro_pagamenti(lato));
    // The background print takes the control's settings as they are now; starting another print on
    // CrystalReport1 while the rows are read drops this one.
    CrystalReport1.stampa(*stampa_di_fondo);
}

void Stampe::stampa_listino(int numero)
{
    // The price lists read the articles by themselves.
    CrystalReport1.reset();
    CrystalReport1.imposta_file(file_listino(numero));
    CrystalReport1.stampa();
}

// Clears only the figure fields; the period fields and combos are left as they are.
void Stampe::reset()
{
    for (QLineEdit *c : {Text120, Text10, Text20, Text8, Text6, Text5, Text3, Text4})
        c->clear();
}

void Stampe::aggiorna_valori()
{
    reset();
    // The date field gets today's date as text.
    Text120->setText(piattaforma::oggi_testo());
    const RiepilogoPeriodo r = calcola_riepilogo(intervallo(Text1->text(), Text2->text()));
    Text10->setText(numero_testo(r.iva_credito));
    Text20->setText(numero_testo(r.iva_debito));
    Text3->setText(numero_testo(r.imponibile_attivo));
    Text4->setText(numero_testo(r.imponibile_passivo));
    Text8->setText(numero_testo(r.iva_da_pagare()));
    Text6->setText(numero_testo(r.saldo()));
    Text5->setText(numero_testo(r.margine()));
}

void Stampe::copia_in_stampa()
{
    auto *s = apri<tot_gen_stampa>(QStringLiteral("tot_gen_stampa"));
    // When apri gives no window, nothing is copied.
    if (!s)
        return;
    // The period dates Text1 and Text2 go along with the figures, and Text6 is not among the
    // fields copied.
    const QList<std::pair<QLineEdit *, QLineEdit *>> copie = {
        {Text120, s->Text120}, {Text10, s->Text10}, {Text20, s->Text20}, {Text3, s->Text3}, {Text4, s->Text4},
        {Text5, s->Text5},     {Text8, s->Text8},   {Text1, s->Text1},   {Text2, s->Text2}};
    for (const auto &[da, a] : copie)
        a->setText(da->text());
}

} // namespace statistics
