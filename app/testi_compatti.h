#pragma once
// The rows of a long list kept packed: a list of ten years of documents holds a hundred thousand
// rows of some 140 characters, which as separate strings of two bytes a character take over half
// a kilobyte each. Here each row is its UTF-8 bytes in a few large blocks, with a few bytes of
// bookkeeping: about a quarter of that.
#include <QByteArray>
#include <QList>
#include <QString>

namespace app {

class TestiCompatti
{
public:
    void append(const QString &testo);
    TestiCompatti &operator<<(const QString &testo)
    {
        append(testo);
        return *this;
    }
    // Adds the rows of `altri` from row `da` on. Their blocks are shared, not copied: the rows
    // of a whole reading join the list without being held twice.
    void aggiungi(const TestiCompatti &altri, qsizetype da = 0);
    // The text of row `i` (0 <= i < size()).
    QString at(qsizetype i) const;
    qsizetype size() const { return posizioni.size(); }
    bool isEmpty() const { return posizioni.isEmpty(); }
    void clear();
    // Keeps the first `n` rows.
    void tronca(qsizetype n);

private:
    struct Posizione
    {
        quint32 blocco;
        quint32 inizio;
        quint32 lunghezza;
    };
    QList<QByteArray> blocchi;
    QList<Posizione> posizioni;
};

} // namespace app
