#pragma once
// The rows of a report kept packed. Ten years of sales lines are a million rows of some fifteen
// fields; as lists of QVariant they take over a kilobyte a row. Here a row is a few bytes a
// field in large blocks: numbers as short integers or eight bytes, texts by their number in a
// table of the column's texts (a customer's name, an article's brand repeat on thousands of
// rows), texts that do not repeat as their UTF-8 bytes.
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace report {

class RigheCompatte
{
public:
    explicit RigheCompatte(int colonne = 0);

    // A row of exactly colonne() values: Null, whole numbers, numbers, texts and bytes.
    void aggiungi(const QVariantList &riga);
    // Row `i` as it was given (0 <= i < size()).
    QVariantList riga(qsizetype i) const;
    qsizetype size() const { return qsizetype(posizioni.size()); }
    bool isEmpty() const { return posizioni.empty(); }
    int colonne() const { return n_colonne; }
    // Once every row is in: the look-up tables used while adding go.
    void concludi();
    // Bytes held, roughly.
    qsizetype memoria() const;

private:
    struct Colonna
    {
        std::vector<QString> testi;
        QHash<QString, quint32> numeri; // only while rows are added
        bool piena = false;             // too many distinct texts: new ones go inline
    };
    int n_colonne = 0;
    std::vector<std::unique_ptr<char[]>> blocchi;
    qsizetype usato = 0;            // bytes used in the last block
    std::vector<quint64> posizioni; // block << 32 | offset
    std::vector<Colonna> colonne_testi;
    QByteArray riga_corrente;
};

} // namespace report
