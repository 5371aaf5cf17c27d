/*
 * Lists every stored outgoing document from v_fatture_uscita and lets the user filter it, open a
 * row in its editor, print the selected document, create the electronic invoice, or print a number
 * range of one year and series. A single click records id_numero_selezionato, which the single
 * print and the electronic invoice use; a double click records it and opens the document. The
 * three search filters combine into one query built by filtra_lista, with typing delayed through
 * one shared timer. Printing runs through esegui_report and esegui_lavoro, which can be replaced.
 */
#include "documents/Zoom_fatture_uscita.h"

#include "app/componenti.h"
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "documents/EditoreDocumento.h"
#include "documents/modello_documenti.h"
#include "documents/numerazione.h"
#include "documents/stampa_documento.h"
#include "einvoice/fattura_pa.h"
#include "platform/messaggi.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace documenti {

namespace {

// Adds nome_file to the picker's columns; the trailing space lets a "where" follow directly.
const QString SELECT_LISTA =
    QStringLiteral("select id_numero, id_fattura, descrizione_tipologia, ragione_sociale_dest, data, numero,"
                   " totale_fattura, nome_file from v_fatture_uscita ");
// Begins with a space so it can follow SELECT_LISTA; used for the opening load and for "Tutti".
const QString ORDINE_APERTURA =
    QStringLiteral(" order by numerazione_fattura asc, data desc, numero desc, id_numero desc");

} // namespace

QString Zoom_fatture_uscita::riga_documento(const dati::Riga &r)
{
    // Wider gaps than the picker's rows, and true as the last argument.
    return documenti::riga_documento(r, QStringLiteral("   "), QStringLiteral("  "), true);
}

Zoom_fatture_uscita::Zoom_fatture_uscita(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Documenti in Uscita"));

    auto *titolo = crea_titolo_lista(QStringLiteral("Documenti in USCITA"), this);
    QHBoxLayout *ricerca = crea_ricerca_documenti(this, Combo7, Text20, Text22);
    auto *Command2 = nuovo_pulsante(this, QStringLiteral("Command2"), QStringLiteral("Tutti"));
    ricerca->addWidget(Command2);

    fatture = new ModelloDocumenti(&Zoom_fatture_uscita::riga_documento, this);
    List1 = crea_lista_documenti(fatture, QStringLiteral("List1"), this);

    auto *Command11 = nuovo_pulsante(this, QStringLiteral("Command11"), QStringLiteral("Stampa Documento Selezionato"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("CREA FATTURA PA"));
    auto *singola = new QHBoxLayout;
    singola->addWidget(Command11);
    singola->addWidget(Command4);
    singola->addStretch();

    Text1 = nuova_casella(this, QStringLiteral("Text1"));
    Text2 = nuova_casella(this, QStringLiteral("Text2"));
    Combo1 = nuova_combo(this, QStringLiteral("Combo1"), TipoCombo::scrivibile);
    // A text typed and confirmed with Enter joins the rows of this window.
    Combo1->setInsertPolicy(QComboBox::InsertAtBottom);
    Combo1->setMinimumContentsLength(6);
    Combo2 = nuova_combo(this, QStringLiteral("Combo2"), TipoCombo::sola_scelta);
    auto *Command3 = nuovo_pulsante(this, QStringLiteral("Command3"), QStringLiteral("Stampa Selezione Multipla"));
    auto *multipla = new QHBoxLayout;
    multipla->addWidget(new QLabel(QStringLiteral("Dalla Numero: "), this));
    multipla->addWidget(Text1);
    multipla->addWidget(new QLabel(QStringLiteral("Alla Numero: "), this));
    multipla->addWidget(Text2);
    multipla->addWidget(new QLabel(QStringLiteral("Per l'anno: "), this));
    multipla->addWidget(Combo1);
    multipla->addWidget(Combo2, 1);
    multipla->addWidget(Command3);

    auto *v = new QVBoxLayout(this);
    v->addWidget(titolo);
    v->addLayout(ricerca);
    v->addWidget(List1, 1);
    v->addLayout(singola);
    v->addLayout(multipla);

    ritardo = crea_ritardo_digitazione(this, [this] { filtra_lista(); });
    // Both boxes restart the same timer, so each keystroke postpones filtra_lista, which then
    // reads both boxes together.
    connect(Text20, &QLineEdit::textChanged, ritardo, qOverload<>(&QTimer::start));
    connect(Text22, &QLineEdit::textChanged, ritardo, qOverload<>(&QTimer::start));
    // A type choice filters at once; the type is kept in tipologia_filtro, which filtra_lista
    // tests.
    connect(Combo7, &QComboBox::activated, this, [this](int i) {
        tipologia_filtro = Combo7->itemData(i).toInt();
        filtra_lista();
    });
    // Until a series is chosen this stays 0 and controllo refuses the multiple print.
    connect(Combo2, &QComboBox::activated, this,
            [this](int i) { numerazione_da_stampare = Combo2->itemData(i).toInt(); });
    connect(Command2, &QPushButton::clicked, this, &Zoom_fatture_uscita::Command2_click);
    connect(Command3, &QPushButton::clicked, this, &Zoom_fatture_uscita::Command3_click);
    connect(Command4, &QPushButton::clicked, this, &Zoom_fatture_uscita::Command4_click);
    connect(Command11, &QPushButton::clicked, this, &Zoom_fatture_uscita::Command11_click);
    // A click only records the row; a double click on a valid row opens it in its editor.
    al_click_riga(List1, this, [this](int riga) { List1_click(fatture->index(riga, 0)); });
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            apri_documento(i.row());
    });

    carica_fatture(SELECT_LISTA + ORDINE_APERTURA);
    carica_tipologie_fattura();
    carica_combo_anni();
    carica_combo_tipologie_da_stampare();
    // The type filter starts off until a type is activated, whatever the combo shows after
    // loading.
    tipologia_filtro = 1000;
}

void Zoom_fatture_uscita::carica_fatture(const QString &query, const QVariantList &valori)
{
    fatture->carica(query, valori);
}

void Zoom_fatture_uscita::carica_tipologie_fattura()
{
    // Every type, incoming ones included.
    carica_filtro_tipologie(Combo7, QStringLiteral("select tipo, nome from tipologie_documenti order by ordine, tipo"));
}

void Zoom_fatture_uscita::carica_combo_anni()
{
    Combo1->clear();
    // A fixed span of years; the selection and text are then cleared so controllo refuses until a
    // year is picked or typed.
    for (int anno = 2005; anno <= 2050; ++anno)
        Combo1->addItem(QString::number(anno));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
}

void Zoom_fatture_uscita::carica_combo_tipologie_da_stampare()
{
    Combo2->clear();
    app::SvuotaSeInterrotta guardia{Combo2};
    // 1000 stands for every series, the value stampa_multipla treats as no series filter.
    Combo2->addItem(QStringLiteral("Tutti i tipi di documenti"), 1000);
    dati::Istruzione q = esegui(
        QStringLiteral("select numerazione, nome from tipologie_documenti where uscita = 1 order by ordine, tipo"));
    while (q.next())
        Combo2->addItem(testo(q.value(0)) + QStringLiteral(") ") + testo(q.value(1)), q.value(0).toInt());
    // No series is selected at first, matching numerazione_da_stampare of 0.
    Combo2->setCurrentIndex(-1);
}

void Zoom_fatture_uscita::filtra_lista()
{
    // Stopped for direct calls too, so the timer does not run the same filter again.
    ritardo->stop();
    // Each filter appends its condition followed by " and ", and the final " 1=1" closes the
    // chain; with no filter the query reads "where 1=1". Name and number give "where
    // ragione_sociale_dest ... and numero = ? and 1=1", values bound in that order.
    QString where;
    QVariantList valori;
    if (!Text22->text().isEmpty()) {
        where += QStringLiteral(" ragione_sociale_dest") + QLatin1String(LIKE_ESCAPE) + QStringLiteral(" and ");
        valori << modello_like(Text22->text(), true);
    }
    if (tipologia_filtro != 1000) {
        where += QStringLiteral(" tipologia_fattura = ? and ");
        // Binds the combo's current data, which after an activation equals tipologia_filtro.
        valori << Combo7->currentData().toInt();
    }
    // A box that does not hold a number filters nothing.
    const auto numero = leggi_numero(Text20->text());
    // Zero or a negative number filters nothing, as an unreadable text does.
    if (numero && *numero > 0) {
        where += QStringLiteral(" numero = ? and ");
        valori << *numero;
    }
    // Filtered results are ordered by date, not by numbering series as the opening list is.
    carica_fatture(SELECT_LISTA + QStringLiteral("where ") + where +
                       QStringLiteral(" 1=1 order by data desc, numero desc, id_numero desc"),
                   valori);
}

void Zoom_fatture_uscita::Command2_click()
{
    // Cancels a pending typed filter and reloads the opening list; the boxes and tipologia_filtro
    // are left as they are, so the next filter applies them again.
    ritardo->stop();
    carica_fatture(SELECT_LISTA + ORDINE_APERTURA);
}

void Zoom_fatture_uscita::List1_click(const QModelIndex &indice)
{
    // An invalid index keeps the earlier selection.
    if (indice.isValid())
        id_numero_selezionato = fatture->id_numero(indice.row());
}

void Zoom_fatture_uscita::apri_documento(int riga)
{
    const qint64 id = fatture->id_numero(riga);
    // A non-positive id opens nothing and leaves the selection unchanged.
    if (id <= 0)
        return;
    id_numero_selezionato = id;
    apri_documento_uscita(id);
}

void Zoom_fatture_uscita::Command4_click()
{
    // Passes the recorded selection, 0 when no row has been clicked.
    crea_fattura_pa(id_numero_selezionato);
}

void Zoom_fatture_uscita::Command11_click()
{
    // Finds the key of the selected document; with no matching row nothing is printed.
    dati::Istruzione q =
        esegui(QStringLiteral("select id_fattura from fatture_uscita where id_numero = ?"), {id_numero_selezionato});
    if (q.next())
        stampa_fattura(testo(q.value(0)));
}

bool Zoom_fatture_uscita::stampa_su(ControlloReport &report, const QString &id_fattura)
{
    // The report control is prepared here and run through esegui_report, so tests can render it
    // without a preview.
    prepara_stampa_fattura(report, id_fattura);
    return esegui_report(report);
}

bool Zoom_fatture_uscita::stampa_fattura(const QString &id_fattura_da_stampare)
{
    const QVariant tipo =
        valore_singolo(QStringLiteral("select tipologie_documenti.tipo from tipologie_documenti, fatture_uscita"
                                      " where tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                                      " and fatture_uscita.id_numero = ?"),
                       {id_numero_selezionato});
    if (!tipo.isValid())
        mostra_messaggio(QStringLiteral("Impostare i percorsi dei report nella sezione azienda"));
    return stampa_su(CrystalReport1, id_fattura_da_stampare);
}

bool Zoom_fatture_uscita::controllo()
{
    // Shows the message and returns false, so each check below is one return.
    const auto errore = [](const QString &t) {
        piattaforma::messaggio(t, QStringLiteral("Brivao 2005"), piattaforma::Icona::Nessuna);
        return false;
    };
    // The checks run in order and only the first failure is reported.
    if (!numero_documento(Text1->text()))
        return errore(QStringLiteral("Un numero di inizio corretto."));
    if (!numero_documento(Text2->text()))
        return errore(QStringLiteral("Un numero di fine corretto."));
    if (!numero_documento(Combo1->currentText()))
        return errore(QStringLiteral("Inserire l'anno di riferimento corretto."));
    // 0 means no series has been chosen in Combo2.
    if (numerazione_da_stampare <= 0)
        return errore(QStringLiteral("Inserire il tipo di numerazione da stampare."));
    return true;
}

void Zoom_fatture_uscita::Command3_click()
{
    // controllo has already confirmed that each of the three texts reads as a number, so they are
    // dereferenced directly.
    if (controllo())
        stampa_multipla(*numero_documento(Text1->text()), *numero_documento(Text2->text()),
                        static_cast<int>(*numero_documento(Combo1->currentText())), numerazione_da_stampare);
}

void Zoom_fatture_uscita::stampa_multipla(qint64 numero_inizio, qint64 numero_fine, int anno, int tipo)
{
    QString sql = QStringLiteral("select id_fattura, numero, data from fatture_uscita"
                                 " where numero >= ? and numero <= ? and data >= ? and data <= ?");
    // Bounds are inclusive; the year is padded to four digits, so 2024 gives "2024-01-01" and
    // "2024-12-31".
    QVariantList valori{numero_inizio, numero_fine, QStringLiteral("%1-01-01").arg(anno, 4, 10, QLatin1Char('0')),
                        QStringLiteral("%1-12-31").arg(anno, 4, 10, QLatin1Char('0'))};
    // 1000 prints every series; any other value is bound as numerazione_fattura.
    if (tipo != 1000) {
        sql += QStringLiteral(" and numerazione_fattura = ?");
        valori << tipo;
    }
    // Number first, so documents of different series with the same number print next to each
    // other.
    sql += QStringLiteral(" order by numero, numerazione_fattura, data, id_numero");
    // Read the range first: each print runs its own queries and may wait on its preview.
    dati::Istruzione q = esegui(sql, valori);
    QList<QStringList> documenti;
    while (q.next())
        documenti << QStringList{testo(q.value(0)), testo(q.value(1)), data_testo(q.value(2))};
    q.finish();
    // An empty range does nothing, without a message.
    if (documenti.isEmpty())
        return;
    QStringList chiavi;
    for (const QStringList &d : std::as_const(documenti))
        chiavi << d[0];
    // The loop below reads stampe[k] and stampati[k] alongside documenti[k], all in the order of
    // chiavi.
    QList<ControlloReport> stampe = prepara_stampe_fatture(chiavi);
    const QList<bool> stampati = esegui_lavoro(stampe);
    // Why each document left out could not be printed, then which they were.
    QStringList non_stampati;
    for (qsizetype k = 0; k < documenti.size(); ++k) {
        // An entry missing from stampati counts as not printed.
        if (k < stampati.size() && stampati[k])
            continue;
        // Each document left out shows its own error first, when it has one, before the closing
        // summary.
        if (!stampe[k].errore().isEmpty())
            mostra_messaggio(stampe[k].errore());
        non_stampati << documenti[k][1] + QStringLiteral(" del ") + documenti[k][2];
    }
    if (!non_stampati.isEmpty())
        mostra_messaggio(QStringLiteral("Documenti non stampati:\r\n") + non_stampati.join(QStringLiteral("\r\n")));
}

} // namespace documenti
