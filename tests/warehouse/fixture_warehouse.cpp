/*
 * Builds the warehouse tests' data by writing rows straight into the tables through the test
 * environment's sql call; articles are the exception and go through the shared article builder. A
 * document is made in two steps. First its lines go into elementi_fatturati under a fresh key
 * (DOC1, DOC2…) from this fixture's counter. Then the header of the chosen direction is written
 * with that same key. The constructor runs first: it clears deposits and categories and adds the
 * document types 20 and 21.
 */
#include "tests/warehouse/fixture_warehouse.h"

#include "tests/support/costruttori.h"

FixtureMagazzino::FixtureMagazzino(AmbienteTest &ambiente)
    : amb(ambiente)
{
    // Shipped deposits and categories are removed, so each test sees only the rows it adds itself.
    amb.sql(QStringLiteral("delete from magazzini"));
    amb.sql(QStringLiteral("delete from tipologie"));
    // Both extra types have magazzino 1 and segno -1: 20 has uscita 1 and so is outgoing, 21 has
    // entrata 1 and so is incoming.
    amb.sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, ordine, entrata, uscita, numerazione, segno,"
                           " magazzino, proponi_prezzi, mov_cassa) values"
                           " (20, 'Reso da cliente', 20, 0, 1, 20, -1, 1, 1, 0),"
                           " (21, 'Reso a fornitore', 21, 1, 0, 21, -1, 1, 1, 0)"));
}

qint64 FixtureMagazzino::tipologia(const QString &nome)
{
    // Callers use the returned value as the new category's id.
    return amb.sql(QStringLiteral("insert into tipologie (nome) values (?)"), {nome});
}

qint64 FixtureMagazzino::deposito(const QString &nome)
{
    // Every deposit made here gets priority 1.
    return amb.sql(QStringLiteral("insert into magazzini (nome, priorita) values (?, 1)"), {nome});
}

qint64 FixtureMagazzino::articolo(const QString &codice, qint64 tipologia, const QString &marca, const QString &modello,
                                  const QVariant &prezzo_listino, int mov_magazzino)
{
    prova::Articolo a;
    a.codice = codice;
    a.tipologia = tipologia;
    a.marca = marca;
    a.modello = modello;
    a.prezzo_listino = prezzo_listino;
    a.mov_magazzino = mov_magazzino;
    return prova::articolo(a);
}

QString FixtureMagazzino::righe(const QList<Riga> &righe)
{
    // Pre-increment makes this fixture's first key DOC1, then DOC2 and so on.
    const QString chiave = QStringLiteral("DOC%1").arg(++chiavi);
    // Each line gets VAT 22, no discount and stato 0. An empty list writes no line but still
    // yields a key, so the header is stored with no lines.
    for (const Riga &r : righe)
        amb.sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                               " aliquota_iva, sconto, stato) values (?, ?, ?, ?, 22, 0, 0)"),
                {chiave, r.articolo, r.quantita, r.prezzo});
    return chiave;
}

QString FixtureMagazzino::uscita(int tipo, const QVariant &data, const QVariant &deposito, const QList<Riga> &r,
                                 const QString &ragione_sociale, int numero)
{
    // Lines first, then the header under the same key. Date and deposit are bound as given, so a
    // null QVariant stores NULL.
    const QString chiave = righe(r);
    amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                           " ragione_sociale_dest, magazzino_uscita) values (?, ?, ?, ?, ?, ?)"),
            {chiave, numero, data, tipo, ragione_sociale, deposito});
    return chiave;
}

QString FixtureMagazzino::entrata(int tipo, const QVariant &data, const QVariant &deposito, const QList<Riga> &r,
                                  const QString &ragione_sociale, int numero, const QString &riferimento)
{
    // Same two steps as uscita; the reference goes into riferimento_acquisto.
    const QString chiave = righe(r);
    amb.sql(
        QStringLiteral("insert into fatture_entrata (id_fattura, numero, data, tipologia_fattura,"
                       " ragione_sociale_dest, magazzino_entrata, riferimento_acquisto) values (?, ?, ?, ?, ?, ?, ?)"),
        {chiave, numero, data, tipo, ragione_sociale, deposito, riferimento});
    return chiave;
}
