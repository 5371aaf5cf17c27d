#pragma once
// The rows of a report kept packed. Ten years of sales lines are a million rows of some fifteen
// fields; as lists of QVariant they take over a kilobyte a row. Here a row is a few bytes a
// field in large blocks: numbers as short integers or eight bytes, texts by their number in a
// table of the column's texts (a customer's name, an article's brand repeat on thousands of
// rows), texts that do not repeat as their UTF-8 bytes.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace report {

// A value as the database hands it, before any Qt type is made of it: texts and bytes point into
// the database's own buffer (UTF-8 for texts), valid until the next row.
struct ValoreGrezzo
{
    enum Tipo { Nullo, Intero, Reale, Testo, Byte } tipo = Nullo;
    qint64 intero = 0;
    double reale = 0;
    const char *dati = nullptr;
    int lunghezza = 0;
};

class RigheCompatte
{
public:
    explicit RigheCompatte(int colonne = 0);
    ~RigheCompatte();
    RigheCompatte(RigheCompatte &&) noexcept;
    RigheCompatte &operator=(RigheCompatte &&) noexcept;

    // A row of exactly colonne() values: Null, whole numbers, numbers, texts and bytes.
    void aggiungi(const QVariantList &riga);
    // The same from colonne() values as the database gives them.
    void aggiungi(const ValoreGrezzo *riga);
    // Row `i` as it was given (0 <= i < size()).
    QVariantList riga(qsizetype i) const;
    qsizetype size() const { return qsizetype(posizioni.size()); }
    bool isEmpty() const { return posizioni.empty(); }
    int colonne() const { return n_colonne; }
    // Once every row is in: the look-up tables used while adding go.
    void concludi();
    // Bytes held, roughly.
    qsizetype memoria() const;
    // Bytes of rows held by every RigheCompatte of the program now: a print let go gives its
    // memory back (tests).
    static qsizetype memoria_viva();

private:
    struct Colonna
    {
        std::vector<QString> testi;
        QHash<QByteArray, quint32> numeri; // by the UTF-8 text; only while rows are added
        bool piena = false;                // too many distinct texts: new ones go inline
    };
    // Appends a text of column `c`, given as UTF-8, to the row being packed.
    void testo(int c, const char *dati, qsizetype n);
    // Stores the row packed so far.
    void chiudi_riga();
    void conta_blocchi(qsizetype delta);

    int n_colonne = 0;
    std::vector<std::unique_ptr<char[]>> blocchi;
    qsizetype usato = 0;            // bytes used in the last block
    qsizetype capacita = 0;         // bytes of the last block
    std::vector<quint64> posizioni; // block << 32 | offset
    std::vector<Colonna> colonne_testi;
    QByteArray riga_corrente;
    qsizetype contati = 0; // bytes of blocks counted in memoria_viva()
};

// The rows of a report as they arrive: pieces packed one after another (each on its own, read
// off the interface thread and handed over whole), seen as one run of rows.
class RigheAPezzi
{
public:
    explicit RigheAPezzi(int colonne = 0)
        : n_colonne(colonne)
    {}
    void aggiungi(std::shared_ptr<const RigheCompatte> pezzo);
    QVariantList riga(qsizetype i) const;
    qsizetype size() const { return totale; }
    bool isEmpty() const { return totale == 0; }
    int colonne() const { return n_colonne; }
    qsizetype memoria() const;

private:
    int n_colonne = 0;
    std::vector<std::shared_ptr<const RigheCompatte>> pezzi;
    std::vector<qsizetype> inizi; // the first row of each piece
    qsizetype totale = 0;
    mutable size_t ultimo = 0; // the piece read last: rows are mostly read in order
};

} // namespace report
