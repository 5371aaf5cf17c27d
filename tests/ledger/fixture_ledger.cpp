/*
 * Builds the rows the ledger tests start from and reads back what list widgets show. conto fills a
 * prova::Cliente with a fixed address and tax code in Milano and passes it to prova::cliente.
 * scrittura, tipologia and documento insert straight into mastro, tipologie_operazioni, the
 * invoice tables and elementi_fatturati through AmbienteTest::sql with bound values. id_righe
 * reads the key each list row keeps under Qt::UserRole. clicca finds a row by that key and selects
 * it, and righe gives each row's text for comparison.
 */
#include "tests/ledger/fixture_ledger.h"

#include "app/modulo.h"
#include "tests/support/costruttori.h"

#include <cmath>

namespace fixture {

qint64 conto(const QString &ragione_sociale, int tipo_cf, qint64 id)
{
    prova::Cliente c;
    c.ragione_sociale = ragione_sociale;
    c.tipo_cf = tipo_cf;
    c.indirizzo = QStringLiteral("Via Roma 1");
    c.codfis = QStringLiteral("RSSMRA80A01F205X");
    c.citta = MILANO;
    c.id = id;
    return prova::cliente(c);
}

qint64 scrittura(AmbienteTest &amb, qint64 cliente, qint64 tipologia, const QString &data, double dare, double avere,
                 qint64 id)
{
    // Euros become ten-thousandths rounded to the nearest unit, so a product that lands just below
    // a whole unit still counts right: 123456.7891 becomes 1234567891.
    const qint64 d = std::llround(dare * 10000), a = std::llround(avere * 10000);
    // A key of 0 or less is bound as NULL so the table picks the key. imponibile and entrata both
    // get DARE plus AVERE, and IVA and expenses get 0.
    return amb.sql(QStringLiteral("insert into mastro (id_scrittura, cliente, tipologia_operazione, data_scrittura, "
                                  "descrizione_scrittura, imponibile_scrittura, iva_scrittura, spese_pagamento, dare, "
                                  "avere, entrata) values (?, ?, ?, ?, 'prova', ?, 0, 0, ?, ?, ?)"),
                   {id > 0 ? QVariant(id) : QVariant(), cliente, tipologia, data, d + a, d, a, d + a});
}

qint64 tipologia(AmbienteTest &amb, const QString &nome, int dare_avere, int tipo_operazione, int movimento_cassa,
                 int in_prima_nota)
{
    return amb.sql(QStringLiteral("insert into tipologie_operazioni (nome_operazione, dare_avere, tipo_operazione, "
                                  "movimento_cassa, in_prima_nota, da_sommare_fc) values (?, ?, ?, ?, ?, 0)"),
                   {nome, dare_avere, tipo_operazione, movimento_cassa, in_prima_nota});
}

void documento(AmbienteTest &amb, bool uscita, int tipo, qint64 contropartita, double quantita, double prezzo,
               double sconto)
{
    // The counter is static, so keys run DOC1, DOC2 and so on across every call of the run and
    // never repeat, even though each test gets a new environment.
    static int n = 0;
    const QString chiave = QStringLiteral("DOC%1").arg(++n);
    amb.sql(QStringLiteral("insert into %1 (id_fattura, data, tipologia_fattura) values (?, '2015-01-01', ?)")
                .arg(uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata")),
            {chiave, tipo});
    amb.sql(
        QStringLiteral("insert into elementi_fatturati (id_fattura, quantita, prezzo_unitario, sconto, contropartita) "
                       "values (?, ?, ?, ?, ?)"),
        {chiave, quantita, prezzo, sconto, contropartita});
}

QList<qint64> id_righe(const QListWidget *lista)
{
    QList<qint64> id;
    for (int i = 0; i < lista->count(); ++i)
        id << lista->item(i)->data(Qt::UserRole).toLongLong();
    return id;
}

bool clicca(QListWidget *lista, qint64 id)
{
    const int riga = int(id_righe(lista).indexOf(id));
    if (riga < 0)
        return false;
    seleziona_riga(lista, riga);
    return true;
}

QStringList righe(const QListWidget *lista)
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) {
        QString t = lista->item(i)->text();
        // Only trailing spaces are removed. Leading ones stay, so fixed-width columns keep their
        // positions.
        while (t.endsWith(QLatin1Char(' ')))
            t.chop(1);
        r << t;
    }
    return r;
}

} // namespace fixture
