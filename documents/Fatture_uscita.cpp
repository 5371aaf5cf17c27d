#include "documents/Fatture_uscita.h"

#include "app/controlli.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/giacenza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace documenti {

namespace {

const QString sentenza_split_payment = QStringLiteral(
    "IVA versata dal committente ai sensi dell'art. 17-ter del D.P.R. 633/72-scissione pagamenti / SPLIT PAYMENT");

} // namespace

Fatture_uscita::Fatture_uscita(QWidget *parent)
    : EditoreDocumento(parent)
{
    setObjectName(QStringLiteral("Fatture_uscita"));
    setWindowTitle(QStringLiteral("Documenti in Uscita"));
    costruisci();

    // Load, in this order.
    id_fattura_corrente.clear();
    carica_tipologie();
    carica_tipologie_fattura();
    carica_clienti();
    carica_articoli();
    reset_elemento();
    reset_fattura();
    reset_ricerca();
    carica_causali();
    carica_pagamenti();
    carica_MEZZI();
    carica_conti_bancari();
    carica_magazzini();
    reset_fattura();
    carica_agenti();
    carica_condizioni_pagamento();
    aggiorna_cliente(id_cliente_corrente);
    carica_combo_esigibilita();
}

void Fatture_uscita::costruisci()
{
    Combo3 = nuova_combo(this, "Combo3");
    Combo7 = nuova_combo(this, "Combo7");
    Combo8 = nuova_combo(this, "Combo8");
    Combo4 = nuova_combo(this, "Combo4");
    for (QLineEdit **t : {&Text23, &Text24, &Text25, &Text26, &Text27, &Text28, &Text29, &Text30, &Text20})
        *t = new QLineEdit(this);
    Text23->setObjectName(QStringLiteral("Text23"));
    Text24->setObjectName(QStringLiteral("Text24"));
    Text25->setObjectName(QStringLiteral("Text25"));
    Text26->setObjectName(QStringLiteral("Text26"));
    Text27->setObjectName(QStringLiteral("Text27"));
    Text28->setObjectName(QStringLiteral("Text28"));
    Text29->setObjectName(QStringLiteral("Text29"));
    Text30->setObjectName(QStringLiteral("Text30"));
    Text20->setObjectName(QStringLiteral("Text20"));
    Label_giacenza = etichetta(QStringLiteral("Giacenza"));
    Text9 = nuova_casella(this, "Text9");
    Text9->setReadOnly(true);
    Text9->setText(QStringLiteral("0"));
    Text9->setMaximumWidth(80);
    Command12 = new QPushButton(QStringLiteral("Movimenti"), this);
    Command12->setObjectName(QStringLiteral("Command12"));
    Text32 = new QPlainTextEdit(this);
    Text32->setObjectName(QStringLiteral("Text32"));
    Text32->setTabChangesFocus(true);
    Command8 = new QPushButton(QStringLiteral("<--"), this);
    Command8->setObjectName(QStringLiteral("Command8"));
    Text1 = nuova_casella(this, "Text1");
    Text3 = nuova_casella(this, "Text3");
    Text12 = nuova_casella(this, "Text12");
    for (QLineEdit *t : {Text1, Text3, Text12}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    Combo10 = nuova_combo(this, "Combo10");
    Text2 = nuova_casella(this, "Text2");
    Text2->setVisible(false);

    // The window fits a 1366 x 768 screen: the header data stand in two columns beside the lines,
    // and the document's buttons stay at the bottom whatever the height.
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(6, 6, 6, 6);
    principale->setSpacing(4);

    // ---- top band: type, "Genera ", party panel | party searches and list ----
    auto *alto = new QHBoxLayout;
    auto *sinistra = new QVBoxLayout;
    auto *titolo = etichetta(QStringLiteral("Documenti in USCITA"));
    QFont f = titolo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titolo->setFont(f);
    sinistra->addWidget(titolo);
    auto *riga_tipo = new QHBoxLayout;
    riga_tipo->addWidget(Combo5, 1);
    riga_tipo->addWidget(Command6);
    sinistra->addLayout(riga_tipo);
    Label25->setMinimumHeight(64);
    sinistra->addWidget(Label25, 1);
    sinistra->addWidget(Label17);
    alto->addLayout(sinistra, 2);
    auto *destra = new QGridLayout;
    destra->addWidget(etichetta(QStringLiteral("Ragione Sociale")), 0, 0);
    destra->addWidget(Text4, 0, 1);
    destra->addWidget(etichetta(QStringLiteral("Partita IVA")), 0, 2);
    destra->addWidget(Text40, 0, 3);
    destra->addWidget(Command1, 0, 4);
    destra->addWidget(Check1, 1, 0);
    destra->addWidget(Command20, 1, 1);
    destra->addWidget(Command14, 1, 2);
    List3->setMinimumHeight(70);
    destra->addWidget(List3, 2, 0, 1, 5);
    alto->addLayout(destra, 3);
    principale->addLayout(alto, 2);

    // ---- middle: header data | lines, article finder, line editor ----
    auto *mezzo = new QHBoxLayout;
    GrigliaTestata testata;
    testata.coppia(QStringLiteral("Data"), Text14, QStringLiteral("Numero"), Text15);
    testata.coppia(QStringLiteral("Scadenza "), Text34, QStringLiteral("N. Ordine"), Text18);
    testata.griglia->addWidget(etichetta(QStringLiteral("Riferimento")), testata.r, 0);
    testata.griglia->addWidget(Text17, testata.r, 1, 1, 2);
    testata.griglia->addWidget(Command13, testata.r++, 3);
    testata.coppia(QStringLiteral("Pagamento"), Combo2, QStringLiteral("Condizione"), Combo9);
    testata.coppia(QStringLiteral("Banca"), Combo6, QStringLiteral("Agente"), Combo7);
    testata.griglia->addWidget(Label22, testata.r++, 1, 1, 3);
    testata.coppia(QStringLiteral("Magazzino d'uscita"), Combo8, QStringLiteral("Causale"), Combo4);
    testata.coppia(QStringLiteral("Mezzo Viaggio"), Combo3, QStringLiteral("N. Colli"), Text23);
    testata.coppia(QStringLiteral("Porto"), Text24, QStringLiteral("Aspetto est. Beni"), Text25);
    testata.coppia(QStringLiteral("Luogo Ritiro"), Text26, QStringLiteral("Data Ora In.Tras."), Text27);
    testata.coppia(QStringLiteral("Peso Lordo"), Text28, QStringLiteral("Peso Netto"), Text29);
    testata.coppia(QStringLiteral("Vettore"), Text30, QStringLiteral("P.I. Vettore"), Text20);
    testata.coppia(QStringLiteral("Codice Ufficio"), Text8, QStringLiteral("Cig"), Text22);
    testata.coppia(QStringLiteral("Cup"), Text38);
    auto *scorrimento = testata.area(500);
    for (QComboBox *c : {Combo2, Combo9, Combo6, Combo7, Combo8, Combo4, Combo3}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(c == Combo8 ? 14 : 10);
    }
    mezzo->addWidget(scorrimento, 3);

    auto *centro = new QVBoxLayout;
    centro->addLayout(disponi_righe(), 3);
    auto *cerca = new QGridLayout;
    cerca->addWidget(etichetta(QStringLiteral("Codice")), 0, 0);
    cerca->addWidget(Text21, 0, 1);
    cerca->addWidget(etichetta(QStringLiteral("Full text")), 0, 2);
    cerca->addWidget(text37, 0, 3);
    cerca->addWidget(etichetta(QStringLiteral("Tipologia")), 0, 4);
    cerca->addWidget(Combo1, 0, 5);
    cerca->addWidget(Command10, 0, 6);
    cerca->addWidget(etichetta(QStringLiteral("Marca")), 1, 0);
    cerca->addWidget(Text10, 1, 1);
    cerca->addWidget(etichetta(QStringLiteral("Modello")), 1, 2);
    cerca->addWidget(Text11, 1, 3);
    cerca->addWidget(Command17, 1, 4);
    cerca->addWidget(Command21, 1, 5);
    cerca->addWidget(Command4, 1, 6);
    centro->addLayout(cerca);
    centro->addWidget(List4, 3);
    auto *editor = new QGridLayout;
    editor->addWidget(Label_giacenza, 0, 0);
    editor->addWidget(etichetta(QStringLiteral("Quantita")), 0, 3);
    editor->addWidget(etichetta(QStringLiteral("Prezzo Unitario")), 0, 4);
    editor->addWidget(etichetta(QStringLiteral("%Sconto")), 0, 5);
    editor->addWidget(etichetta(QStringLiteral("Aliquota IVA")), 0, 6);
    editor->addWidget(Text9, 1, 0);
    editor->addWidget(Command12, 1, 1);
    editor->addWidget(Text19, 1, 2);
    editor->addWidget(Text5, 1, 3);
    editor->addWidget(Text6, 1, 4);
    editor->addWidget(Text31, 1, 5);
    editor->addWidget(Text7, 1, 6);
    editor->addWidget(Text13, 1, 7);
    centro->addLayout(editor);
    mezzo->addLayout(centro, 6);
    principale->addLayout(mezzo, 6);

    // ---- bottom: destination, notes | totals and the document's buttons ----
    auto *basso = new QHBoxLayout;
    auto *destinazione = new QGridLayout;
    destinazione->addWidget(etichetta(QStringLiteral("Indirizzo destinazione")), 0, 0);
    Text32->setMaximumHeight(60);
    destinazione->addWidget(Text32, 1, 0);
    destinazione->addWidget(Command8, 1, 1, Qt::AlignTop);
    destinazione->addWidget(etichetta(QStringLiteral("Note")), 0, 2);
    Text33->setMaximumHeight(60);
    destinazione->addWidget(Text33, 1, 2);
    basso->addLayout(destinazione, 3);
    auto *totali = new QGridLayout;
    totali->addWidget(etichetta(QStringLiteral("Imponibile")), 0, 0);
    totali->addWidget(Text1, 0, 1);
    totali->addWidget(etichetta(QStringLiteral("I.V.A.")), 0, 2);
    totali->addWidget(Text3, 0, 3);
    totali->addWidget(etichetta(QStringLiteral("Esigibilta I.V.A.")), 0, 4);
    Combo10->setMinimumContentsLength(2);
    totali->addWidget(Combo10, 0, 5);
    totali->addWidget(etichetta(QStringLiteral("Totale generale")), 1, 0);
    totali->addWidget(Text12, 1, 1);
    auto *Label_sconto = etichetta(QStringLiteral("% Ulteriore Sconto"));
    Label_sconto->setVisible(false);
    totali->addWidget(Label_sconto, 1, 2);
    totali->addWidget(Text2, 1, 3);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addWidget(Command9);
    pulsanti->addWidget(Command11);
    pulsanti->addWidget(Command7);
    totali->addLayout(pulsanti, 2, 0, 1, 6);
    basso->addLayout(totali, 2);
    principale->addLayout(basso);

    connect(Command12, &QPushButton::clicked, this, &Fatture_uscita::Command12_click);
    connect(Command8, &QPushButton::clicked, this, &Fatture_uscita::Command8_click);
    connect(Combo7, &QComboBox::activated, this, &Fatture_uscita::Combo7_click);
    connect(Combo8, &QComboBox::activated, this, &Fatture_uscita::Combo8_click);
    connect(Text2, &QLineEdit::textChanged, this, &Fatture_uscita::calcolo_fattura);
}

QString Fatture_uscita::query_tipologie_fattura() const
{
    return QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 1 order by ordine");
}

// ======================================================================================
// Totals
// ======================================================================================

void Fatture_uscita::calcolo_fattura()
{
    const auto tipologia = leggi_tipologia(tipologia_fattura);
    if (!tipologia)
        return;
    ParametriTotali p;
    p.segno = tipologia->segno;
    // A further discount that is not a number means none.
    p.sconto_ulteriore = leggi_numero(Text2->text()).value_or(0);
    p.scissione_pagamenti = Combo10->currentText() == QStringLiteral("S");
    const auto t = calcola_totali(righe_buffer(id_fattura_corrente), p, &errore_totali);
    if (!t) {
        for (QLineEdit *casella : {Text1, Text3, Text12})
            casella->clear();
        return;
    }
    errore_totali.clear();
    Text1->setText(testo_imponibile(*t));
    Text3->setText(testo_iva(*t));
    Text12->setText(testo_totale(*t));
}

DatiControllo Fatture_uscita::dati_controllo() const
{
    DatiControllo d = EditoreDocumento::dati_controllo();
    d.imponibile = Text1->text();
    d.iva = Text3->text();
    d.totale = Text12->text();
    d.sconto_ulteriore = Text2->text();
    return d;
}

// ======================================================================================
// Parties and articles
// ======================================================================================

void Fatture_uscita::scegli_cliente(qint64 id_cliente)
{
    Text32->clear();
    id_cliente_corrente = id_cliente;
    const auto c = leggi_cliente(id_cliente);
    if (!c)
        return;
    Label25->setText(pannello_cliente(*c));
    Text2->setText(numero_testo(c->sconto_ulteriore_cliente.toDouble()));
}

void Fatture_uscita::aggiorna_cliente(qint64 id_cli)
{
    QSqlQuery q = esegui(QStringLiteral("select clienti.indirizzo_operativo, comuni.capcomune, comuni.nomcomune,"
                                        " comuni.provcomune from clienti join comuni"
                                        " on comuni.id_comune = clienti.citta_operativo where id_cliente = ?"),
                         {id_cli});
    if (!q.next())
        return;
    const QString indirizzo = testo(q.value(0));
    if (indirizzo.size() <= 5)
        return;
    Text32->setPlainText((indirizzo + QLatin1Char('\n') + testo(q.value(1)) + QLatin1Char(' ')
                          + testo(q.value(2)).trimmed() + QStringLiteral(" (") + testo(q.value(3)) + QLatin1Char(')'))
                             .trimmed());
}

void Fatture_uscita::Command8_click()
{
    aggiorna_cliente(id_cliente_corrente);
}

void Fatture_uscita::articolo_scelto(qint64 id_articolo)
{
    const bool movimenta =
        valore_singolo(QStringLiteral("select mov_magazzino from articoli where id_articolo = ?"), {id_articolo}).toInt()
        == 1;
    Label_giacenza->setVisible(movimenta);
    Text9->setVisible(movimenta);
    Command12->setVisible(movimenta);
    if (movimenta)
        Text9->setText(QString::number(calcola_giacenza(id_articolo)));
}

void Fatture_uscita::Command12_click()
{
    apri_movimenti_articolo();
}

qint64 Fatture_uscita::calcola_esistenza(qint64 id_articolo) const
{
    return valore_singolo(QStringLiteral("select cast(coalesce(sum(f.verso * e.quantita * t.segno), 0) as integer)"
                                         " from elementi_fatturati e"
                                         " join (select id_fattura, tipologia_fattura, -1 as verso from fatture_uscita"
                                         " union all select id_fattura, tipologia_fattura, 1 from fatture_entrata) f"
                                         " on f.id_fattura = e.id_fattura"
                                         " join tipologie_documenti t on t.tipo = f.tipologia_fattura"
                                         " join articoli a on a.id_articolo = e.id_articolo"
                                         " where e.id_articolo = ? and t.magazzino = 1 and a.mov_magazzino = 1"),
                          {id_articolo})
        .toLongLong();
}

// ======================================================================================
// Header combos
// ======================================================================================

void Fatture_uscita::carica_agenti()
{
    QList<dati::Voce> v{dati::Voce{QString(), -1}};
    QSqlQuery q = esegui(QStringLiteral("select id_agente, codice_agente, percentuale_provvigione from agenti"
                                        " order by id_agente"));
    while (q.next())
        v << dati::Voce{testo(q.value(1)).toUpper() + QStringLiteral(" (") + testo_numero(q.value(2)) + QStringLiteral("%)"),
                        q.value(0).toLongLong()};
    riempi_combo(Combo7, v);
    svuota_combo(Combo7, QStringLiteral("nessuno"));
}

void Fatture_uscita::carica_magazzini()
{
    riempi_combo(Combo8, dati::voci(QStringLiteral("select id_magazzino, nome from magazzini order by id_magazzino")));
    svuota_combo(Combo8);
}

void Fatture_uscita::carica_causali()
{
    riempi_combo(Combo4, dati::voci(QStringLiteral("select causale from causali order by id_causale")));
    svuota_combo(Combo4);
}

void Fatture_uscita::carica_MEZZI()
{
    riempi_combo(Combo3, dati::voci(QStringLiteral("select nome_mezzo from mezzi_viaggio order by id_mezzo"), {}, true));
    svuota_combo(Combo3);
}

void Fatture_uscita::carica_combo_esigibilita()
{
    Combo10->clear();
    Combo10->addItems({QStringLiteral("D"), QStringLiteral("I"), QStringLiteral("S")});
    Combo10->setCurrentIndex(0);
}

void Fatture_uscita::Combo7_click(int indice)
{
    if (indice >= 0)
        id_agente_corrente = Combo7->itemData(indice).toLongLong();
}

void Fatture_uscita::Combo8_click(int indice)
{
    if (indice >= 0)
        id_magazzino_uscita = Combo8->itemData(indice).toLongLong();
}

// ======================================================================================
// Save, open, reset
// ======================================================================================

void Fatture_uscita::prima_di_scrivere()
{
    if (Text32->toPlainText().isEmpty())
        Text32->setPlainText(QStringLiteral("Lo Stesso"));
}

QList<Colonna> Fatture_uscita::colonne_testata(bool nuovo) const
{
    const auto maiuscolo = [](const QString &s) { return QVariant(s.toUpper()); };
    const auto importo = [](const QLineEdit *t) { return QVariant(importo_casella(t->text()).value_or(Currency()).db()); };
    QList<Colonna> c;
    c << Colonna{QStringLiteral("data"), data_iso(Text14->text())}
      << Colonna{QStringLiteral("numero"), numero_documento(Text15->text()).value_or(0)}
      << Colonna{QStringLiteral("totale_imponibile"), importo(Text1)}
      << Colonna{QStringLiteral("iva"), importo(Text3)}
      << Colonna{QStringLiteral("riferimento_bolla"), maiuscolo(Text17->text())};
    if (id_cliente_corrente != 0) {
        if (const auto cl = leggi_cliente(id_cliente_corrente)) {
            c << Colonna{QStringLiteral("ragione_sociale_dest"), maiuscolo(cl->ragione_sociale)}
              << Colonna{QStringLiteral("indirizzo_dest"), maiuscolo(cl->indirizzo)}
              << Colonna{QStringLiteral("cap_dest"), maiuscolo(cl->cap)}
              << Colonna{QStringLiteral("citta_dest"), maiuscolo(cl->citta)}
              << Colonna{QStringLiteral("provincia_dest"), maiuscolo(cl->provincia)}
              << Colonna{QStringLiteral("nazione_dest"), maiuscolo(cl->nazione)}
              << Colonna{QStringLiteral("partita_iva_dest"), maiuscolo(cl->pi)}
              << Colonna{QStringLiteral("cf_dest"), maiuscolo(cl->codfis)}
              << Colonna{QStringLiteral("cliente"), id_cliente_corrente};
        }
    }
    c << Colonna{QStringLiteral("numero_colli"), maiuscolo(Text23->text())}
      << Colonna{QStringLiteral("modalita_trasporto"), maiuscolo(Combo3->currentText())}
      << Colonna{QStringLiteral("forma_merce"), maiuscolo(Text25->text())}
      << Colonna{QStringLiteral("porto"), maiuscolo(Text24->text())}
      << Colonna{QStringLiteral("causale"), maiuscolo(Combo4->currentText())}
      << Colonna{QStringLiteral("numero_ordine"), maiuscolo(Text18->text())}
      << Colonna{QStringLiteral("luogo_ritiro"), maiuscolo(Text26->text())}
      << Colonna{QStringLiteral("data_ora_inizio_ritiro"), maiuscolo(Text27->text())}
      << Colonna{QStringLiteral("peso_lordo"), maiuscolo(Text28->text())}
      << Colonna{QStringLiteral("peso_netto"), maiuscolo(Text29->text())}
      << Colonna{QStringLiteral("vettore"), maiuscolo(Text30->text())}
      << Colonna{QStringLiteral("tipologia_fattura"), tipologia_fattura}
      << Colonna{QStringLiteral("descrizione_tipologia"), maiuscolo(Combo5->currentText())}
      << Colonna{QStringLiteral("destinazione_indirizzo"), maiuscolo(Text32->toPlainText())}
      << Colonna{QStringLiteral("note_fattura"), maiuscolo(testo_note())}
      << Colonna{QStringLiteral("numerazione_fattura"), numerazione}
      << Colonna{QStringLiteral("magazzino_uscita"), id_magazzino_uscita}
      << Colonna{QStringLiteral("ult_perc_sconto"), leggi_numero(Text2->text()).value_or(0)}
      << Colonna{QStringLiteral("codice_destinatario"), Text8->text()}
      << Colonna{QStringLiteral("partita_iva_vettore"), Text20->text()}
      << Colonna{QStringLiteral("cig"), Text22->text()}
      << Colonna{QStringLiteral("cup"), Text38->text()}
      << Colonna{QStringLiteral("agente"), id_agente_corrente}
      << Colonna{QStringLiteral("id_condizione_pagamento"), condizione_pagamento_corrente}
      << Colonna{QStringLiteral("id_modalita_pagamento"), modalita_pagamento_corrente}
      << Colonna{QStringLiteral("esigibilita_iva"), Combo10->currentText()};

    if (nuovo) {
        const QVariant modalita = valore_singolo(
            QStringLiteral("select coalesce(modalita, '') from modalita_pagamenti where id_modalita = ?"),
            {modalita_pagamento_corrente});
        if (modalita.isValid())
            c << Colonna{QStringLiteral("modalita_pagamento"), modalita};
    } else {
        c << Colonna{QStringLiteral("modalita_pagamento"), maiuscolo(Combo2->currentText())};
    }
    if (const auto scadenza = leggi_data(Text34->text()))
        c << Colonna{QStringLiteral("scadenza_fattura"), data_iso(*scadenza)};

    // Split payment: the amount due is the taxable amount alone.
    const bool split = Combo10->currentText() == QStringLiteral("S");
    c << Colonna{QStringLiteral("art17"), split ? 1 : 0}
      << Colonna{QStringLiteral("dicituraart17"),
                 split ? sentenza_split_payment + (nuovo ? QString() : QStringLiteral(" ")) : QString()}
      << Colonna{QStringLiteral("totale_fattura"), split ? importo(Text1) : importo(Text12)};

    QSqlQuery agente = esegui(QStringLiteral("select percentuale_provvigione from agenti where id_agente = ?"),
                              {id_agente_corrente});
    if (agente.next())
        c << Colonna{QStringLiteral("percentuale_provvigione_fattura"),
                     agente.value(0).isNull() ? 0.0 : agente.value(0).toDouble()};

    QSqlQuery conto = esegui(QStringLiteral("select coalesce(coordinate_conto, ''), coalesce(nome_conto, ''),"
                                            " coalesce(swift, '') from conti_bancari where id_conto = ?"),
                             {id_conto_bancario});
    if (conto.next()) {
        c << Colonna{QStringLiteral("abi_cab_cc"), conto.value(0)} << Colonna{QStringLiteral("codice_conto"), conto.value(1)}
          << Colonna{QStringLiteral("swift"), conto.value(2)};
    } else if (!nuovo && id_conto_bancario == -1) {
        // The empty entry chosen: the document has no bank account any more.
        c << Colonna{QStringLiteral("abi_cab_cc"), QString()} << Colonna{QStringLiteral("codice_conto"), QString()}
          << Colonna{QStringLiteral("swift"), QString()};
    }
    return c;
}

void Fatture_uscita::carica_testata(const QSqlRecord &r)
{
    const auto v = [&](const char *nome) { return r.value(QString::fromLatin1(nome)); };
    const auto t = [&](const char *nome) { return testo(v(nome)); };
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const auto importo = [&](const char *nome) {
        return italiano.toString(
            Currency::daDb(v(nome).toLongLong()).arrotondato(2, Arrotondamento::MetaLontanoDaZero).toDouble(), 'f', 2);
    };
    Text2->setText(testo_numero(v("ult_perc_sconto")));
    if (!v("esigibilita_iva").isNull())
        Combo10->setEditText(t("esigibilita_iva"));
    // The stored totals as they were saved; the next change of lines recomputes them.
    Text1->setText(importo("totale_imponibile"));
    Text3->setText(importo("iva"));
    Text12->setText(importo("totale_fattura"));
    Label25->setText(pannello_destinatario(r));
    Combo3->setEditText(t("modalita_trasporto"));
    Text23->setText(t("numero_colli"));
    Text25->setText(t("forma_merce"));
    Text24->setText(t("porto"));
    Combo4->setEditText(t("causale"));
    Text26->setText(t("luogo_ritiro"));
    Text27->setText(t("data_ora_inizio_ritiro"));
    Text28->setText(t("peso_lordo"));
    Text29->setText(t("peso_netto"));
    Text30->setText(t("vettore"));
    Text32->setPlainText(t("destinazione_indirizzo"));
    Text20->setText(t("partita_iva_vettore"));
    if (v("agente").toLongLong() > 0)
        mostra_voce(Combo7, v("agente").toLongLong());
    id_magazzino_uscita = v("magazzino_uscita").toLongLong();
    if (!mostra_voce(Combo8, id_magazzino_uscita))
        svuota_combo(Combo8);
}

void Fatture_uscita::azzera_campi()
{
    EditoreDocumento::azzera_campi();
    Text1->setText(QStringLiteral("0"));
    Text2->setText(QStringLiteral("0"));
    Text3->setText(QStringLiteral("0"));
    Text12->setText(QStringLiteral("0"));
    for (QLineEdit *t : {Text23, Text24, Text25, Text26, Text27, Text28, Text29, Text30, Text20})
        t->clear();
    Text32->clear();
    for (QComboBox *c : {Combo3, Combo4, Combo8})
        svuota_combo(c);
    svuota_combo(Combo7, QStringLiteral("nessuno"));
    const MagazzinoPredefinito m = magazzino_predefinito();
    id_magazzino_uscita = m.id;
    if (m.id == 0 || !mostra_voce(Combo8, m.id))
        Combo8->setEditText(m.nome);
    Combo8->lineEdit()->setCursorPosition(0);
    Combo10->setEditText(QStringLiteral("D"));
}

} // namespace documenti
