#include "reports/righe_compatte.h"

#include <cstring>

namespace report {

namespace {

// A block holds some thousands of rows; a row never spans two, so no block is ever copied.
constexpr qsizetype BLOCCO = 1024 * 1024;
// Past this many distinct texts a column's texts are not worth a table (notes, descriptions).
constexpr qsizetype TESTI_PER_COLONNA = 65536;

enum Tipo : char { Nullo, Intero, Reale, Testo, TestoInLinea, Byte };

void scrivi_numero(QByteArray &b, quint64 n)
{
    while (n >= 0x80) {
        b.append(char(n | 0x80));
        n >>= 7;
    }
    b.append(char(n));
}

quint64 leggi_numero(const char *&p)
{
    quint64 n = 0;
    for (int spostamento = 0;; spostamento += 7) {
        const auto c = static_cast<unsigned char>(*p++);
        n |= quint64(c & 0x7F) << spostamento;
        if (!(c & 0x80))
            return n;
    }
}

void scrivi_byte(QByteArray &b, const QByteArray &dati)
{
    scrivi_numero(b, quint64(dati.size()));
    b.append(dati);
}

} // namespace

RigheCompatte::RigheCompatte(int colonne)
    : n_colonne(colonne)
    , colonne_testi(size_t(colonne))
{}

void RigheCompatte::aggiungi(const QVariantList &riga)
{
    QByteArray &b = riga_corrente;
    b.clear();
    for (int c = 0; c < n_colonne; ++c) {
        const QVariant v = riga.value(c);
        if (v.isNull()) {
            b.append(Nullo);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qint64 n = v.toLongLong();
            b.append(Intero);
            // Small negative numbers stay short too.
            scrivi_numero(b, (quint64(n) << 1) ^ quint64(n >> 63));
            continue;
        }
        case QMetaType::Double: {
            const double d = v.toDouble();
            char buffer[sizeof d];
            std::memcpy(buffer, &d, sizeof d);
            b.append(Reale);
            b.append(buffer, sizeof d);
            continue;
        }
        case QMetaType::QByteArray:
            b.append(Byte);
            scrivi_byte(b, v.toByteArray());
            continue;
        default:
            break;
        }
        const QString t = v.toString();
        Colonna &col = colonne_testi[size_t(c)];
        auto trovato = col.numeri.constFind(t);
        if (trovato == col.numeri.cend() && !col.piena) {
            if (qsizetype(col.testi.size()) >= TESTI_PER_COLONNA) {
                col.piena = true;
            } else {
                trovato = col.numeri.insert(t, quint32(col.testi.size()));
                col.testi.push_back(t);
            }
        }
        if (trovato != col.numeri.cend()) {
            b.append(Testo);
            scrivi_numero(b, *trovato);
        } else {
            b.append(TestoInLinea);
            scrivi_byte(b, t.toUtf8());
        }
    }
    if (blocchi.empty() || usato + b.size() > BLOCCO) {
        blocchi.push_back(std::make_unique<char[]>(size_t(std::max(BLOCCO, b.size()))));
        usato = 0;
    }
    std::memcpy(blocchi.back().get() + usato, b.constData(), size_t(b.size()));
    posizioni.push_back(quint64(blocchi.size() - 1) << 32 | quint64(usato));
    usato += b.size();
}

QVariantList RigheCompatte::riga(qsizetype i) const
{
    const quint64 pos = posizioni[size_t(i)];
    const char *p = blocchi[size_t(pos >> 32)].get() + (pos & 0xFFFFFFFFu);
    QVariantList r;
    r.reserve(n_colonne);
    for (int c = 0; c < n_colonne; ++c) {
        switch (*p++) {
        case Nullo:
            r.append(QVariant());
            break;
        case Intero: {
            const quint64 z = leggi_numero(p);
            r.append(QVariant(qint64(z >> 1) ^ -qint64(z & 1)));
            break;
        }
        case Reale: {
            double d;
            std::memcpy(&d, p, sizeof d);
            p += sizeof d;
            r.append(QVariant(d));
            break;
        }
        case Testo:
            r.append(QVariant(colonne_testi[size_t(c)].testi[size_t(leggi_numero(p))]));
            break;
        case TestoInLinea: {
            const auto n = qsizetype(leggi_numero(p));
            r.append(QVariant(QString::fromUtf8(p, n)));
            p += n;
            break;
        }
        default: {
            const auto n = qsizetype(leggi_numero(p));
            r.append(QVariant(QByteArray(p, n)));
            p += n;
            break;
        }
        }
    }
    return r;
}

void RigheCompatte::concludi()
{
    for (Colonna &c : colonne_testi) {
        c.numeri = QHash<QString, quint32>();
        c.testi.shrink_to_fit();
    }
    posizioni.shrink_to_fit();
    riga_corrente = QByteArray();
}

qsizetype RigheCompatte::memoria() const
{
    qsizetype m = qsizetype(blocchi.size()) * BLOCCO + qsizetype(posizioni.capacity() * sizeof(quint64));
    for (const Colonna &c : colonne_testi) {
        m += qsizetype(c.testi.capacity() * sizeof(QString)) + c.numeri.capacity() * 2 * qsizetype(sizeof(void *));
        for (const QString &t : c.testi)
            m += t.size() * 2 + 24;
    }
    return m;
}

} // namespace report
