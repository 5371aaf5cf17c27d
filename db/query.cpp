#include "db/query.h"

#include "db/database.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>
#include <sqlite3.h>

namespace dati {

QSqlDatabase db()
{
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
}

QVariant togli_null(const QVariant &valore)
{
    if (valore.isNull())
        return QString();
    return valore;
}

QString testo(const QVariant &valore)
{
    return valore.isNull() ? QString() : valore.toString();
}

QString modello_like(const QString &testo, bool contiene)
{
    QString p;
    p.reserve(testo.size() + 4);
    for (QChar c : testo) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c == QLatin1Char('*') ? QLatin1Char('%') : c;
    }
    return contiene ? QLatin1Char('%') + p + QLatin1Char('%') : p + QLatin1Char('%');
}

QSqlQuery esegui(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db());
    // Every caller walks its rows once, forwards: no copy of the result is kept.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        qWarning("SQL non valido: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("SQL fallito: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant valore_singolo(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q = esegui(sql, valori);
    if (q.isActive() && q.next())
        return q.value(0);
    return QVariant();
}

QString messaggio_errore(const QSqlError &errore)
{
    switch (errore.nativeErrorCode().toInt() & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return messaggio_errore_sql(errore);
    default:
        break;
    }
    // The database's own words (a refusing trigger's text), without the driver's.
    const QString t =
        errore.databaseText().trimmed().isEmpty() ? errore.text().trimmed() : errore.databaseText().trimmed();
    return QStringLiteral("Errore: ") + (t.isEmpty() ? QStringLiteral("scrittura nell'archivio non riuscita.") : t);
}

Esito scrivi(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q = esegui(sql, valori);
    if (!q.isActive())
        return Esito::fallito(messaggio_errore(q.lastError()));
    Esito e;
    e.riuscito = true;
    e.righe = q.numRowsAffected();
    const QVariant id = q.lastInsertId();
    e.id = id.isValid() ? id.toLongLong() : -1;
    return e;
}

Esito inserisci(const QString &tabella, const Colonne &colonne)
{
    QStringList nomi, segnaposti;
    QVariantList valori;
    for (const Colonna &c : colonne) {
        nomi << c.nome;
        segnaposti << QStringLiteral("?");
        valori << c.valore;
    }
    return scrivi(QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(tabella, nomi.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))),
                  valori);
}

Esito aggiorna(const QString &tabella, const Colonne &colonne, const QString &condizione,
               const QVariantList &valori_condizione)
{
    QStringList assegnazioni;
    QVariantList valori;
    for (const Colonna &c : colonne) {
        assegnazioni << c.nome + QStringLiteral(" = ?");
        valori << c.valore;
    }
    valori << valori_condizione;
    return scrivi(
        QStringLiteral("update %1 set %2 where %3").arg(tabella, assegnazioni.join(QStringLiteral(", ")), condizione),
        valori);
}

QList<Voce> voci(const QString &sql, const QVariantList &valori, bool maiuscolo)
{
    QList<Voce> v;
    QSqlQuery q = esegui(sql, valori);
    const bool con_id = q.record().count() > 1;
    while (q.next()) {
        const QString t = testo(q.value(con_id ? 1 : 0));
        v << Voce{maiuscolo ? t.toUpper() : t, con_id ? q.value(0) : QVariant()};
    }
    return v;
}

QString select_clienti_comuni()
{
    return QStringLiteral("select clienti.id_cliente, clienti.tipo_cf, clienti.ragione_sociale, clienti.indirizzo,"
                          " comuni.nomcomune, comuni.capcomune, comuni.provcomune, comuni.nazione, clienti.pi,"
                          " clienti.codfis, clienti.sconto_accordato, clienti.sconto_ulteriore_cliente"
                          " from clienti left join comuni on clienti.citta = comuni.id_comune");
}

QString select_articoli_tipologie()
{
    return QStringLiteral("select articoli.id_articolo, articoli.codice_articolo, articoli.marca, articoli.modello,"
                          " tipologie.nome, articoli.descrizione"
                          " from tipologie join articoli on tipologie.id_tipologia = articoli.tipologia");
}

std::optional<Cliente> leggi_cliente(qint64 id_cliente)
{
    QSqlQuery q = esegui(select_clienti_comuni() + QStringLiteral(" where clienti.id_cliente = ?"), {id_cliente});
    if (!q.next())
        return std::nullopt;
    Cliente c;
    c.id_cliente = q.value(0).toLongLong();
    c.tipo_cf = q.value(1).toInt();
    c.ragione_sociale = testo(q.value(2));
    c.indirizzo = testo(q.value(3));
    c.citta = testo(q.value(4));
    c.cap = testo(q.value(5));
    c.provincia = testo(q.value(6));
    c.nazione = testo(q.value(7));
    c.pi = testo(q.value(8));
    c.codfis = testo(q.value(9));
    c.sconto_accordato = q.value(10);
    c.sconto_ulteriore_cliente = q.value(11);
    return c;
}

} // namespace dati
