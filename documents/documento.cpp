#include "documents/documento.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "platform/messaggi.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

QString tabella_testata(Archivio archivio)
{
    return archivio == Archivio::Uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
}

QString tabella_pagamenti(Archivio archivio)
{
    return archivio == Archivio::Uscita ? QStringLiteral("pagamenti") : QStringLiteral("pagamenti_entrata");
}

QString nuova_chiave_documento()
{
    // Two documents keyed in the same second with the same random part would share their lines,
    // so a key already in use anywhere is drawn again.
    return crea_id([](const QString &chiave) {
        return valore_singolo(QStringLiteral(
                                  "select 1 where exists (select 1 from elementi where id_fattura = ?)"
                                  " or exists (select 1 from elementi_fatturati where id_fattura = ?)"
                                  " or exists (select 1 from fatture_uscita where id_fattura = ?)"
                                  " or exists (select 1 from fatture_entrata where id_fattura = ?)"),
                              {chiave, chiave, chiave, chiave})
            .isValid();
    });
}

std::optional<Tipologia> leggi_tipologia(int tipo)
{
    QSqlQuery q = esegui(QStringLiteral("select tipo, nome, numerazione, segno, magazzino, proponi_prezzi, report"
                                        " from tipologie_documenti where tipo = ?"),
                         {tipo});
    if (!q.next())
        return std::nullopt;
    Tipologia t;
    t.tipo = q.value(0).toInt();
    t.nome = testo(q.value(1));
    t.numerazione = q.value(2).toInt();
    t.segno = q.value(3).toInt();
    t.magazzino = q.value(4).toInt();
    t.proponi_prezzi = q.value(5);
    t.report = testo(q.value(6));
    return t;
}

std::optional<DatiCliente> leggi_cliente(qint64 id_cliente)
{
    QSqlQuery q = esegui(QStringLiteral(
                             "select id_cliente, tipo_cf, ragione_sociale, indirizzo, capcomune, nomcomune,"
                             " provcomune, nazione, pi, codfis, sconto_accordato, sconto_ulteriore_cliente"
                             " from clienti join comuni on clienti.citta = comuni.id_comune where id_cliente = ?"),
                         {id_cliente});
    if (!q.next())
        return std::nullopt;
    DatiCliente c;
    c.id_cliente = q.value(0).toLongLong();
    c.tipo_cf = q.value(1).toInt();
    c.ragione_sociale = testo(q.value(2));
    c.indirizzo = testo(q.value(3));
    c.cap = testo(q.value(4));
    c.citta = testo(q.value(5));
    c.provincia = testo(q.value(6));
    c.nazione = testo(q.value(7));
    c.pi = testo(q.value(8));
    c.codfis = testo(q.value(9));
    c.sconto_accordato = q.value(10);
    c.sconto_ulteriore_cliente = q.value(11);
    return c;
}

// ---- lines ----

Currency imponibile_riga(double quantita, double prezzo_unitario, double sconto)
{
    return Currency::daDouble(quantita * prezzo_unitario - quantita * prezzo_unitario * sconto / 100.0);
}

bool controllo_elementi(const QString &quantita, const QString &id_fattura, qint64 id_articolo,
                        const QString &prezzo, const QString &aliquota, const QString &sconto)
{
    const auto fallito = [](const QString &m) {
        mostra_messaggio(m);
        return false;
    };
    if (!leggi_numero(quantita))
        return fallito(QStringLiteral("Errore: inserire un valore numerico per la quantità."));
    if (id_fattura.isEmpty())
        return fallito(QStringLiteral("Errore: Bisogna prima generare un documento."));
    if (id_articolo < 0)
        return fallito(QStringLiteral("Errore: Bisogna prima selezionare un articolo."));
    if (!leggi_numero(prezzo))
        return fallito(QStringLiteral("Errore: inserire un valore numerico per il prezzo."));
    if (!leggi_numero(aliquota))
        return fallito(QStringLiteral("Errore: inserire un valore numerico per la aliquota."));
    if (!leggi_numero(sconto))
        return fallito(QStringLiteral("Errore: inserire un valore numerico per lo sconto."));
    return true;
}

RigaElemento riga_da_caselle(qint64 id_articolo, const QString &quantita, const QString &prezzo,
                             const QString &aliquota, const QString &unita_misura, const QString &sconto)
{
    RigaElemento r;
    r.id_articolo = id_articolo;
    r.quantita = leggi_numero(quantita).value_or(0);
    r.prezzo_unitario = leggi_numero(prezzo).value_or(0);
    r.aliquota_iva = leggi_numero(aliquota).value_or(0);
    r.unita_misura = unita_misura;
    r.sconto = leggi_numero(sconto).value_or(0);
    return r;
}

namespace {

QVariantList valori_riga(const QString &id_fattura, const RigaElemento &r, bool con_totale)
{
    return {id_fattura, r.id_articolo, r.quantita, r.prezzo_unitario, r.aliquota_iva, r.unita_misura, r.sconto,
            con_totale ? QVariant(imponibile_riga(r.quantita, r.prezzo_unitario, r.sconto).db()) : QVariant()};
}

} // namespace

qint64 inserisci_elemento(const QString &id_fattura, const RigaElemento &riga, bool con_totale)
{
    QSqlQuery q = esegui(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita, prezzo_unitario,"
                                        " aliquota_iva, unita_misura, sconto, totale_imponibile_riga)"
                                        " values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         valori_riga(id_fattura, riga, con_totale));
    return q.isActive() ? q.lastInsertId().toLongLong() : -1;
}

bool modifica_elemento(qint64 id_elemento, const QString &id_fattura, const RigaElemento &riga, bool con_totale)
{
    QVariantList valori = valori_riga(id_fattura, riga, con_totale);
    valori << id_elemento;
    QSqlQuery q = esegui(QStringLiteral("update elementi set id_fattura = ?, id_articolo = ?, quantita = ?,"
                                        " prezzo_unitario = ?, aliquota_iva = ?, unita_misura = ?, sconto = ?,"
                                        " totale_imponibile_riga = ? where id_elemento = ?"),
                         valori);
    return q.isActive() && q.numRowsAffected() > 0;
}

void elimina_elemento(qint64 id_elemento)
{
    esegui(QStringLiteral("delete from elementi where id_elemento = ?"), {id_elemento});
}

std::optional<ElementoLetto> leggi_elemento(qint64 id_elemento)
{
    QSqlQuery q = esegui(QStringLiteral("select id_articolo, quantita, prezzo_unitario, aliquota_iva, unita_misura,"
                                        " sconto from elementi where id_elemento = ?"),
                         {id_elemento});
    if (!q.next())
        return std::nullopt;
    ElementoLetto e;
    e.id_articolo = q.value(0).isNull() ? -1 : q.value(0).toLongLong();
    e.quantita = q.value(1);
    e.prezzo_unitario = q.value(2);
    e.aliquota_iva = q.value(3);
    e.unita_misura = q.value(4);
    e.sconto = q.value(5);
    return e;
}

QString codice_articolo_elemento(qint64 id_elemento)
{
    return testo(valore_singolo(QStringLiteral("select codice_articolo from articoli join elementi"
                                               " on elementi.id_articolo = articoli.id_articolo"
                                               " where id_elemento = ?"),
                                {id_elemento}));
}

namespace {

// A number of a line as the list shows it: its plain text, empty for a missing value.
QString numero_riga(const QVariant &v)
{
    return v.isNull() ? QString() : numero_testo(v.toDouble());
}

} // namespace

QList<RigaLista> righe_elementi(const QString &id_fattura)
{
    QList<RigaLista> righe;
    righe << RigaLista{colonna(QStringLiteral("Co.Art."), 15) + colonna(QStringLiteral("Articolo"), 35)
                           + colonna(QStringLiteral("U.M."), 4) + colonna(QStringLiteral("Q.ta"), 6)
                           + colonna(QStringLiteral("Ali."), 6) + colonna(QStringLiteral("P.Unitario"), 13)
                           + colonna(QStringLiteral("Sc."), 5) + QStringLiteral("%") + QStringLiteral("TOTALE")
                           + QStringLiteral(" €"),
                       -1};
    righe << RigaLista{QString(131, QLatin1Char('-')), -1};
    QSqlQuery q = esegui(QStringLiteral("select elementi.id_elemento, articoli.codice_articolo, articoli.marca,"
                                        " articoli.modello, articoli.unita_misura, elementi.quantita,"
                                        " elementi.aliquota_iva, elementi.prezzo_unitario, elementi.sconto"
                                        " from elementi join articoli on elementi.id_articolo = articoli.id_articolo"
                                        " where elementi.id_fattura = ? order by elementi.id_elemento"),
                         {id_fattura});
    while (q.next()) {
        const double quantita = q.value(5).toDouble();
        const double prezzo = q.value(7).toDouble();
        const double sconto = q.value(8).toDouble();
        const double netto = prezzo * quantita - prezzo * quantita * sconto / 100.0;
        righe << RigaLista{colonna(q.value(1), 15)
                               + colonna(testo(q.value(2)) + QStringLiteral(" - ") + testo(q.value(3)), 35)
                               + colonna(q.value(4), 4) + colonna(numero_riga(q.value(5)), 6)
                               + colonna(numero_riga(q.value(6)), 6) + QStringLiteral(" €")
                               + colonna(numero_riga(q.value(7)), 13) + colonna(numero_riga(q.value(8)), 5)
                               + numero_testo(netto) + QStringLiteral(" €"),
                           q.value(0).toLongLong()};
    }
    return righe;
}

int conta_elementi(const QString &id_fattura)
{
    return valore_singolo(QStringLiteral("select count(*) from elementi where id_fattura = ?"), {id_fattura}).toInt();
}

int conta_elementi_fatturati(const QString &id_fattura)
{
    return valore_singolo(QStringLiteral("select count(*) from elementi_fatturati where id_fattura = ?"), {id_fattura})
        .toInt();
}

void svuota_elementi(const QString &id_fattura)
{
    esegui(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura});
}

// ---- copies ----

namespace {

// The database's own words for a failure, without the driver's.
QString testo_errore(const QSqlError &e)
{
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

// Runs a statement of a transaction; on failure fills `errore` with the database's words.
bool passo(const QString &sql, const QVariantList &valori, QString *errore)
{
    QSqlQuery q = esegui(sql, valori);
    if (q.isActive())
        return true;
    if (errore)
        *errore = testo_errore(q.lastError());
    return false;
}

} // namespace

bool trasferisci_elementi(const QString &fattura, bool stato_zero, QString *errore)
{
    if (!passo(QStringLiteral("delete from elementi_fatturati where id_fattura = ?"), {fattura}, errore))
        return false;
    const int nel_buffer = conta_elementi(fattura);
    // One statement copies every buffer row, in insertion order.
    if (!passo(QStringLiteral("insert into elementi_fatturati (id_articolo, quantita, prezzo_unitario, aliquota_iva,"
                              " id_fattura, unita_misura, sconto, stato, totale_imponibile_riga, perc_deducibile,"
                              " perc_deducibile_contropartita, contropartita, commessa)"
                              " select id_articolo, quantita, prezzo_unitario, aliquota_iva, id_fattura,"
                              " unita_misura, sconto, ?, totale_imponibile_riga, perc_deducibile,"
                              " perc_deducibile_contropartita, contropartita, commessa"
                              " from elementi where id_fattura = ? order by id_elemento"),
               {stato_zero ? QVariant(0) : QVariant(), fattura}, errore))
        return false;
    if (!passo(QStringLiteral("delete from elementi where id_fattura = ?"), {fattura}, errore))
        return false;
    if (conta_elementi_fatturati(fattura) != nel_buffer) {
        if (errore)
            *errore = QStringLiteral("Perdita di dati possibile per questa fattura ricomporre la fattura.");
        return false;
    }
    return true;
}

int trasferisci_elementi_fatturati(const QString &fattura)
{
    QSqlQuery q = esegui(QStringLiteral("insert into elementi (id_articolo, quantita, prezzo_unitario, aliquota_iva,"
                                        " id_fattura, unita_misura, sconto, perc_deducibile,"
                                        " perc_deducibile_contropartita, contropartita, commessa,"
                                        " totale_imponibile_riga)"
                                        " select id_articolo, quantita, prezzo_unitario, aliquota_iva, id_fattura,"
                                        " unita_misura, sconto, perc_deducibile, perc_deducibile_contropartita,"
                                        " contropartita, commessa, totale_imponibile_riga"
                                        " from elementi_fatturati where id_fattura = ?"
                                        " order by id_elemento_fatturato"),
                         {fattura});
    return q.isActive() ? q.numRowsAffected() : 0;
}

// ---- headers ----

bool scrivi_testata(const QString &tabella, const QString &id_fattura, bool nuovo, const QList<Colonna> &colonne,
                    QString *errore)
{
    QStringList nomi;
    QVariantList valori;
    for (const Colonna &c : colonne) {
        nomi << c.nome;
        valori << c.valore;
    }
    QString sql;
    if (nuovo) {
        nomi.prepend(QStringLiteral("id_fattura"));
        valori.prepend(id_fattura);
        QStringList segnaposto;
        for (qsizetype i = 0; i < nomi.size(); ++i)
            segnaposto << QStringLiteral("?");
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tabella, nomi.join(QStringLiteral(", ")), segnaposto.join(QStringLiteral(", ")));
    } else {
        for (QString &n : nomi)
            n += QStringLiteral(" = ?");
        sql = QStringLiteral("update %1 set %2 where id_fattura = ?").arg(tabella, nomi.join(QStringLiteral(", ")));
        valori << id_fattura;
    }
    QSqlQuery q = esegui(sql, valori);
    if (!q.isActive()) {
        if (errore)
            *errore = testo_errore(q.lastError());
        return false;
    }
    if (!nuovo && q.numRowsAffected() < 1) {
        if (errore)
            *errore = QStringLiteral("ERRORE: Dcoumento non trovato.");
        return false;
    }
    return true;
}

bool documento_archiviato(Archivio archivio, const QString &id_fattura)
{
    return valore_singolo(QStringLiteral("select 1 from %1 where id_fattura = ?").arg(tabella_testata(archivio)),
                          {id_fattura})
        .isValid();
}

namespace {

// A failure of a save or delete, as the user reads it.
void mostra_errore(const QString &errore)
{
    const bool ha_prefisso = errore.startsWith(QStringLiteral("Errore"), Qt::CaseInsensitive);
    piattaforma::errore_critico(ha_prefisso ? errore : QStringLiteral("Errore: ") + errore, titolo_programma);
}

// Runs `lavoro` in one transaction: commit when it succeeds, roll back and report otherwise.
bool in_transazione(const std::function<bool(QString *)> &lavoro)
{
    QSqlDatabase d = db();
    if (!d.transaction()) {
        mostra_errore(testo_errore(d.lastError()));
        return false;
    }
    QString errore;
    if (lavoro(&errore) && d.commit())
        return true;
    if (errore.isEmpty())
        errore = testo_errore(d.lastError());
    d.rollback();
    mostra_errore(errore);
    return false;
}

} // namespace

EsitoSalvataggio salva_documento(Archivio archivio, const QString &id_fattura, bool stato_zero,
                                 const std::function<bool(bool nuovo, QString *errore)> &scrivi)
{
    EsitoSalvataggio esito;
    esito.riuscito = in_transazione([&](QString *errore) {
        esito.nuovo = !documento_archiviato(archivio, id_fattura);
        return trasferisci_elementi(id_fattura, stato_zero, errore) && scrivi(esito.nuovo, errore)
               && passo(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura}, errore);
    });
    return esito;
}

std::optional<TestataDocumento> leggi_testata(Archivio archivio, const QString &id_fattura)
{
    QSqlQuery q = esegui(QStringLiteral("select id_numero, descrizione_tipologia, ragione_sociale_dest from %1"
                                        " where id_fattura = ?")
                             .arg(tabella_testata(archivio)),
                         {id_fattura});
    if (!q.next())
        return std::nullopt;
    return TestataDocumento{q.value(0).toLongLong(), testo(q.value(1)), testo(q.value(2))};
}

bool ha_pagamenti(Archivio archivio, qint64 id_numero)
{
    return valore_singolo(QStringLiteral("select 1 from %1 where id_numero_fattura_pagata = ? limit 1")
                              .arg(tabella_pagamenti(archivio)),
                          {id_numero})
        .isValid();
}

bool cancella_documento(Archivio archivio, const QString &id_fattura)
{
    return in_transazione([&](QString *errore) {
        return passo(QStringLiteral("delete from elementi_fatturati where id_fattura = ?"), {id_fattura}, errore)
               && passo(QStringLiteral("delete from %1 where id_fattura = ?").arg(tabella_testata(archivio)),
                        {id_fattura}, errore)
               && passo(QStringLiteral("delete from elementi where id_fattura = ?"), {id_fattura}, errore);
    });
}

bool elimina_documento(Archivio archivio, const QString &id_fattura)
{
    if (id_fattura.isEmpty())
        return false;
    const auto testata = leggi_testata(archivio, id_fattura);
    if (!testata)
        return false;
    if (ha_pagamenti(archivio, testata->id_numero)) {
        mostra_messaggio(QStringLiteral("Errore: Il documento non può essere cancellato perchè vi è registrato uno o "
                                        "più pagamenti per quest'ultimo."));
        return false;
    }
    const QString domanda = QStringLiteral("Confermi la cancellazione del documento? \n")
                            + QStringLiteral("Tipo documento: ") + testata->descrizione_tipologia.toUpper()
                            + QStringLiteral("\nNumero documento: ") + QString::number(testata->id_numero)
                            + QStringLiteral("\nCliente: ") + testata->ragione_sociale_dest;
    if (!piattaforma::domanda_si_no(domanda, titolo_programma))
        return false;
    if (!documento_archiviato(archivio, id_fattura))
        return false;
    return cancella_documento(archivio, id_fattura);
}

std::optional<QString> proposta_scadenza(const QString &data, const QString &scadenza)
{
    const auto d = leggi_data(data);
    if (!d || leggi_data(scadenza))
        return std::nullopt;
    return data_testo(d->addDays(30));
}
