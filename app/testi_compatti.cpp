#include "app/testi_compatti.h"

namespace app {

namespace {
// A block takes the rows of a few hundred documents; a new one is begun when the next row would
// not fit, so no block is ever copied to grow.
constexpr qsizetype BLOCCO = 64 * 1024;
} // namespace

void TestiCompatti::append(const QString &testo)
{
    const QByteArray utf8 = testo.toUtf8();
    if (blocchi.isEmpty() || blocchi.last().size() + utf8.size() > blocchi.last().capacity()) {
        QByteArray nuovo;
        nuovo.reserve(qMax(BLOCCO, utf8.size()));
        blocchi.append(nuovo);
    }
    QByteArray &b = blocchi.last();
    posizioni.append(
        {static_cast<quint32>(blocchi.size() - 1), static_cast<quint32>(b.size()), static_cast<quint32>(utf8.size())});
    b.append(utf8);
}

void TestiCompatti::aggiungi(const TestiCompatti &altri, qsizetype da)
{
    if (da >= altri.size())
        return;
    // From the block of row `da` on; the rows before it in that block are left unused.
    const quint32 primo = altri.posizioni.at(da).blocco;
    const auto base = static_cast<quint32>(blocchi.size());
    blocchi.append(altri.blocchi.mid(primo));
    posizioni.reserve(posizioni.size() + altri.size() - da);
    for (qsizetype i = da; i < altri.size(); ++i) {
        Posizione p = altri.posizioni.at(i);
        p.blocco = base + (p.blocco - primo);
        posizioni.append(p);
    }
}

QString TestiCompatti::at(qsizetype i) const
{
    const Posizione &p = posizioni.at(i);
    return QString::fromUtf8(blocchi.at(p.blocco).constData() + p.inizio, p.lunghezza);
}

void TestiCompatti::clear()
{
    blocchi.clear();
    posizioni.clear();
}

void TestiCompatti::tronca(qsizetype n)
{
    if (n >= posizioni.size())
        return;
    posizioni.resize(n);
    // Blocks past the last kept row go; the last kept block is written on from where that row ends.
    if (posizioni.isEmpty()) {
        blocchi.clear();
        return;
    }
    const Posizione &ultima = posizioni.last();
    blocchi.resize(ultima.blocco + 1);
    blocchi.last().truncate(ultima.inizio + ultima.lunghezza);
}

} // namespace app
