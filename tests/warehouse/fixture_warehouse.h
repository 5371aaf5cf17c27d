#pragma once
// Small stores of documents for the warehouse tests: categories, deposits, articles and stored
// documents of both directions, written straight into the tables.
#include "tests/support/ambiente_test.h"

#include <QList>
#include <QString>
#include <QVariant>

class FixtureMagazzino
{
public:
    // Document types of the shipped rows, and two more that count in stock with segno -1.
    static constexpr int FATTURA = 1;          // outgoing, segno 1, counts
    static constexpr int NOTA_CREDITO = 4;     // outgoing, segno -1, does not count
    static constexpr int FATTURA_ACQUISTO = 7; // incoming, segno 1, counts
    static constexpr int RESO_CLIENTE = 20;    // outgoing, segno -1, counts
    static constexpr int RESO_FORNITORE = 21;  // incoming, segno -1, counts

    // Empties the shipped deposits and categories and adds the two extra types.
    explicit FixtureMagazzino(AmbienteTest &ambiente);

    qint64 tipologia(const QString &nome);
    qint64 deposito(const QString &nome);
    qint64 articolo(const QString &codice, qint64 tipologia, const QString &marca, const QString &modello,
                    const QVariant &prezzo_listino = 10.0, int mov_magazzino = 1);

    struct Riga
    {
        qint64 articolo;
        double quantita;
        double prezzo = 1;
    };
    // A stored document with its lines; the date is ISO text (or Null); returns its key.
    QString uscita(int tipo, const QVariant &data, const QVariant &deposito, const QList<Riga> &righe,
                   const QString &ragione_sociale = QStringLiteral("CLIENTE"), int numero = 1);
    QString entrata(int tipo, const QVariant &data, const QVariant &deposito, const QList<Riga> &righe,
                    const QString &ragione_sociale = QStringLiteral("FORNITORE"), int numero = 1,
                    const QString &riferimento = QString());

private:
    QString righe(const QList<Riga> &righe);
    AmbienteTest &amb;
    int chiavi = 0;
};
