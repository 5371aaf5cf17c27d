#include "documents/Selezione_Bolla.h"

#include "app/componenti.h"
#include "app/currency.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "db/database.h"
#include "documents/EditoreDocumento.h"
#include "documents/modello_documenti.h"
#include "documents/totali.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <QVBoxLayout>

namespace documenti {

namespace {

const QString SELECT_BOLLE =
    QStringLiteral("select id_numero, id_fattura, descrizione_tipologia, ragione_sociale_dest, data, numero,"
                   " totale_fattura from v_fatture_uscita ");
const QString TUTTE_PER_TIPO = SELECT_BOLLE + QStringLiteral("order by tipologia_fattura, data desc, numero desc");

} // namespace

QString Selezione_Bolla::riga_documento(const QSqlRecord &r)
{
    return documenti::riga_documento(r, QStringLiteral("  "), QStringLiteral(" "), false);
}

Selezione_Bolla::Selezione_Bolla(QWidget *parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Documenti In USCITA correlati"));
    setWindowState(Qt::WindowMaximized);

    QHBoxLayout *ricerca = crea_ricerca_documenti(this, Combo7, Text20, Text22);
    bolle = new ModelloDocumenti(&Selezione_Bolla::riga_documento, this);
    List1 = crea_lista_documenti(bolle, QStringLiteral("List1"), this);
    auto *Command1 = nuovo_pulsante(this, QStringLiteral("Command1"), QStringLiteral("Seleziona"));
    auto *Command4 = nuovo_pulsante(this, QStringLiteral("Command4"), QStringLiteral("Esci"));

    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(Command1);
    bottoni->addWidget(Command4);
    auto *v = new QVBoxLayout(this);
    v->addLayout(ricerca);
    v->addWidget(List1, 1);
    v->addLayout(bottoni);

    // Each filter replaces the list: they do not combine.
    ritardo_numero = crea_ritardo_digitazione(this, [this] { filtro_numero(); });
    ritardo_nome = crea_ritardo_digitazione(this, [this] { filtro_ragione_sociale(); });
    connect(Text20, &QLineEdit::textChanged, this, [this] {
        ritardo_nome->stop();
        ritardo_numero->start();
    });
    connect(Text22, &QLineEdit::textChanged, this, [this] {
        ritardo_numero->stop();
        ritardo_nome->start();
    });
    connect(Combo7, &QComboBox::activated, this, [this](int i) {
        const int tipo = Combo7->itemData(i).toInt();
        const QString ordine = QStringLiteral(" order by numerazione_fattura asc, data desc, numero desc");
        if (tipo == 1000)
            carica_bolle(SELECT_BOLLE + ordine);
        else
            carica_bolle(SELECT_BOLLE + QStringLiteral("where tipologia_fattura = ?") + ordine, {tipo});
    });
    al_click_riga(List1, this, [this](int riga) { scegli(riga); });
    connect(List1, &QListView::doubleClicked, this, [this](const QModelIndex &i) {
        scegli(i.row());
        Command1_click();
    });
    connect(Command1, &QPushButton::clicked, this, &Selezione_Bolla::Command1_click);
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);

    carica_bolle();
    carica_tipologie_fattura();
}

void Selezione_Bolla::carica_bolle(const QString &query, const QVariantList &valori)
{
    if (query.isEmpty())
        bolle->carica(SELECT_BOLLE + QStringLiteral("order by tipologia_fattura desc, numero desc"));
    else
        bolle->carica(query, valori);
}

void Selezione_Bolla::carica_tipologie_fattura()
{
    carica_filtro_tipologie(
        Combo7, QStringLiteral("select tipo, nome from tipologie_documenti where uscita = 1 order by ordine"));
}

void Selezione_Bolla::filtro_numero()
{
    ritardo_numero->stop();
    // A text that is not a number filters nothing, as an empty box.
    const auto numero = leggi_numero(Text20->text());
    if (Text20->text().isEmpty() || !numero)
        carica_bolle(TUTTE_PER_TIPO);
    else
        carica_bolle(SELECT_BOLLE + QStringLiteral("where numero = ?"), {*numero});
}

void Selezione_Bolla::filtro_ragione_sociale()
{
    ritardo_nome->stop();
    if (Text22->text().isEmpty())
        carica_bolle(TUTTE_PER_TIPO);
    else
        carica_bolle(SELECT_BOLLE + QStringLiteral("where ragione_sociale_dest") + QLatin1String(LIKE_ESCAPE),
                     {modello_like(Text22->text(), false)});
}

void Selezione_Bolla::scegli(int riga)
{
    const qint64 id = bolle->id_numero(riga);
    if (id > 0)
        id_numero_scelto = id;
}

void Selezione_Bolla::imposta_editore(EditoreDocumento *e)
{
    editore = e;
    id_fattura = e ? e->id_fattura_corrente : QString();
}

void Selezione_Bolla::Command1_click()
{
    if (id_numero_scelto <= 0)
        return;
    EditoreDocumento *ed = editore.data();
    if (!ed || ed->id_fattura_corrente.isEmpty())
        return;
    id_fattura = ed->id_fattura_corrente;
    QSqlQuery q = esegui(QStringLiteral("select tipologie_documenti.nome, fatture_uscita.numero, fatture_uscita.data,"
                                        " fatture_uscita.cliente, fatture_uscita.note_fattura"
                                        " from fatture_uscita, tipologie_documenti"
                                        " where tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                                        " and fatture_uscita.id_numero = ?"),
                         {id_numero_scelto});
    // A document deleted since the list was filled, or without its type, is not taken over.
    if (!q.next())
        return;
    const QString nome = testo(q.value(0));
    const QString numero = testo(q.value(1));
    const QString data = data_testo(q.value(2));
    const qint64 cliente = q.value(3).toLongLong();
    const QString note = testo(q.value(4));
    q.finish();

    // The lines first: when they cannot be copied, nothing of the document is taken over.
    const dati::Esito copia = trasferisci_elementi_bollati(id_fattura, ed->tipologia_fattura);
    if (!copia) {
        mostra_messaggio(copia.errore);
        return;
    }
    QLineEdit *rif = ed->casella_riferimento();
    rif->setText(rif->text() + QLatin1Char(' ') + nome + QLatin1Char(' ') + numero + QStringLiteral(" del ") + data);
    ed->carica_elementi();
    ed->carica_clienti(dati::select_clienti_comuni() + QStringLiteral(" where clienti.id_cliente = ?"), {cliente});
    // Chosen as a click in the party list chooses it, so the panel and the further discount follow.
    ed->scegli_cliente(cliente);
    ed->imposta_note(note);
    close();
}

dati::Esito Selezione_Bolla::trasferisci_elementi_bollati(const QString &fattura, int tipologia_destinazione)
{
    const QString chiave = testo(valore_singolo(
        QStringLiteral("select id_fattura from fatture_uscita where id_numero = ?"), {id_numero_scelto}));
    if (chiave.isEmpty())
        return dati::Esito::fatto();
    // No row for the target type keeps the prices.
    const QVariant proponi = valore_singolo(
        QStringLiteral("select proponi_prezzi from tipologie_documenti where tipo = ?"), {tipologia_destinazione});
    const bool azzera_prezzi = proponi.isValid() && proponi.toInt() == 0;

    // Lines whose article was deleted are not taken over (the join drops them). The copies take
    // the article's current VAT rate and unit.
    QSqlQuery righe = esegui(QStringLiteral("select articoli.id_articolo, elementi_fatturati.quantita,"
                                            " elementi_fatturati.prezzo_unitario, articoli.aliquota_articolo,"
                                            " articoli.unita_misura, elementi_fatturati.sconto,"
                                            " elementi_fatturati.perc_deducibile,"
                                            " elementi_fatturati.perc_deducibile_contropartita"
                                            " from elementi_fatturati, articoli"
                                            " where elementi_fatturati.id_articolo = articoli.id_articolo"
                                            " and elementi_fatturati.id_fattura = ?"
                                            " order by elementi_fatturati.id_elemento_fatturato"),
                             {chiave});
    QList<QVariantList> nuove;
    while (righe.next()) {
        const double quantita = righe.value(1).toDouble();
        const double prezzo = azzera_prezzi ? 0.0 : righe.value(2).toDouble();
        const double sconto = righe.value(5).toDouble();
        const auto totale = netto_riga(quantita, prezzo, sconto);
        nuove << QVariantList{fattura,
                              righe.value(0),
                              righe.value(1),
                              prezzo,
                              righe.value(3),
                              testo(righe.value(4)),
                              righe.value(5),
                              totale ? QVariant(totale->db()) : QVariant(),
                              righe.value(6).toDouble(),
                              righe.value(7).toDouble()};
    }
    righe.finish();
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    for (const QVariantList &v : nuove) {
        const dati::Esito e = dati::scrivi(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita,"
                                                          " prezzo_unitario, aliquota_iva, unita_misura, sconto,"
                                                          " totale_imponibile_riga, perc_deducibile,"
                                                          " perc_deducibile_contropartita)"
                                                          " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                           v);
        if (!e)
            return e;
    }
    if (!t.conferma())
        return dati::Esito::fallito(t.errore());
    return dati::Esito::fatto(-1, static_cast<int>(nuove.size()));
}

} // namespace documenti
