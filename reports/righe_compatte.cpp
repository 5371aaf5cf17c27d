/*
 * Packs a report's rows into large byte blocks and reads them back as QVariant lists. Each added
 * row is first encoded into riga_corrente as one type tag per field followed by its payload:
 * zigzag varint integers, raw eight-byte doubles, a column text number or inline UTF-8, or
 * length-prefixed bytes. chiudi_riga then copies the whole row into the last block and records its
 * block and offset in posizioni, which riga uses to decode it. Each column keeps a hash from text
 * to number while rows are added, and concludi drops it. A process-wide atomic sums the block
 * bytes of every instance, and RigheAPezzi joins several packed pieces into one run of row
 * indices.
 */
#include "reports/righe_compatte.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace report {

namespace {

// A block holds some thousands of rows; a row never spans two, so no block is ever copied.
constexpr qsizetype BLOCCO = 1024 * 1024;
// The first block is 16 KiB and each later one doubles up to BLOCCO: 16K, 32K, 64K and so on,
// reaching 1 MiB at the seventh block.
constexpr qsizetype BLOCCO_PRIMO = 16 * 1024;
// Past this many distinct texts a column's texts are not worth a table (notes, descriptions).
constexpr qsizetype TESTI_PER_COLONNA = 65536;

// One tag character precedes each field's payload; riga's default case decodes Byte.
enum Tipo : char { Nullo, Intero, Reale, Testo, TestoInLinea, Byte };

// A varint holds 7 bits per byte, low bits first, with the high bit set while more bytes follow.
// For example, 300 (0x12C) is written as 0xAC, 0x02.
void scrivi_numero(QByteArray &b, quint64 n)
{
    while (n >= 0x80) {
        b.append(char(n | 0x80));
        n >>= 7;
    }
    b.append(char(n));
}

// Advances the caller's pointer past the last varint byte, which lets riga step on to the next
// field. For example, 0xAC, 0x02 gives 0x2C | 2 << 7 = 300.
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

// Atomic because instances on different threads add and remove their blocks here.
std::atomic<qsizetype> memoria_di_tutte{0};

} // namespace

RigheCompatte::RigheCompatte(int colonne)
    : n_colonne(colonne)
    , colonne_testi(size_t(colonne))
{}

// Only this instance's own counted bytes are removed; a moved-from instance holds 0, so nothing is
// subtracted twice.
RigheCompatte::~RigheCompatte()
{
    memoria_di_tutte -= contati;
}

// The exchange leaves the source at 0 counted bytes, so its destructor does not take back bytes
// whose blocks now belong here.
RigheCompatte::RigheCompatte(RigheCompatte &&altre) noexcept
    : n_colonne(altre.n_colonne)
    , blocchi(std::move(altre.blocchi))
    , usato(altre.usato)
    , capacita(altre.capacita)
    , posizioni(std::move(altre.posizioni))
    , colonne_testi(std::move(altre.colonne_testi))
    , riga_corrente(std::move(altre.riga_corrente))
    , contati(std::exchange(altre.contati, 0))
{}

RigheCompatte &RigheCompatte::operator=(RigheCompatte &&altre) noexcept
{
    if (this != &altre) {
        // The old blocks are freed by the assignment below, so their bytes leave the global count
        // first.
        memoria_di_tutte -= contati;
        n_colonne = altre.n_colonne;
        blocchi = std::move(altre.blocchi);
        usato = altre.usato;
        capacita = altre.capacita;
        posizioni = std::move(altre.posizioni);
        colonne_testi = std::move(altre.colonne_testi);
        riga_corrente = std::move(altre.riga_corrente);
        contati = std::exchange(altre.contati, 0);
    }
    return *this;
}

qsizetype RigheCompatte::memoria_viva()
{
    return memoria_di_tutte.load();
}

void RigheCompatte::conta_blocchi(qsizetype delta)
{
    contati += delta;
    memoria_di_tutte += delta;
}

void RigheCompatte::testo(int c, const char *dati, qsizetype n)
{
    QByteArray &b = riga_corrente;
    Colonna &col = colonne_testi[size_t(c)];
    // Looked up without a copy; copied once, when the text is new to the column.
    const QByteArray chiave = QByteArray::fromRawData(dati, n);
    auto trovato = col.numeri.constFind(chiave);
    // Once a column holds TESTI_PER_COLONNA texts it is marked full. Texts already numbered keep
    // using their numbers, while new ones are written inline.
    if (trovato == col.numeri.cend() && !col.piena) {
        if (qsizetype(col.testi.size()) >= TESTI_PER_COLONNA) {
            col.piena = true;
        } else {
            // The stored key is a deep copy, since raw values point into a buffer that is valid
            // only until the next row.
            trovato = col.numeri.insert(QByteArray(dati, n), quint32(col.testi.size()));
            col.testi.push_back(QString::fromUtf8(dati, n));
        }
    }
    if (trovato != col.numeri.cend()) {
        b.append(Testo);
        scrivi_numero(b, *trovato);
    } else {
        b.append(TestoInLinea);
        scrivi_numero(b, quint64(n));
        b.append(dati, n);
    }
}

void RigheCompatte::chiudi_riga()
{
    const QByteArray &b = riga_corrente;
    // A new block is needed when there is none yet or the row does not fit in what remains. For
    // example, with capacita 16384, usato 16000 and a 500-byte row, a 32768-byte block is added.
    if (blocchi.empty() || usato + b.size() > capacita) {
        // A few rows take a small block; the blocks grow with the rows, up to BLOCCO.
        capacita = std::max(b.size(), blocchi.empty() ? BLOCCO_PRIMO : std::min(BLOCCO, 2 * capacita));
        const qsizetype misura = capacita;
        blocchi.push_back(std::make_unique<char[]>(size_t(misura)));
        conta_blocchi(misura);
        usato = 0;
    }
    std::memcpy(blocchi.back().get() + usato, b.constData(), size_t(b.size()));
    // The block index goes in the high 32 bits and the offset in the low 32. An offset stays below
    // 2^32 because a block is at most BLOCCO or one row long.
    posizioni.push_back(quint64(blocchi.size() - 1) << 32 | quint64(usato));
    usato += b.size();
}

namespace {

void scrivi_intero(QByteArray &b, qint64 n)
{
    b.append(Intero);
    // Small negative numbers stay short too.
    scrivi_numero(b, (quint64(n) << 1) ^ quint64(n >> 63));
}

void scrivi_reale(QByteArray &b, double d)
{
    char buffer[sizeof d];
    // Stores the double's bytes in host order; riga reads them back with memcpy, so no alignment
    // is needed inside the block.
    std::memcpy(buffer, &d, sizeof d);
    b.append(Reale);
    b.append(buffer, sizeof d);
}

} // namespace

void RigheCompatte::aggiungi(const QVariantList &riga)
{
    QByteArray &b = riga_corrente;
    b.clear();
    for (int c = 0; c < n_colonne; ++c) {
        // value() gives a null QVariant past the end of the list, so a short row is padded with
        // nulls, and values beyond colonne() are ignored.
        const QVariant v = riga.value(c);
        if (v.isNull()) {
            b.append(Nullo);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
            // Int and LongLong both come back from riga as a qint64 QVariant.
            scrivi_intero(b, v.toLongLong());
            continue;
        case QMetaType::Double:
            scrivi_reale(b, v.toDouble());
            continue;
        case QMetaType::QByteArray:
            b.append(Byte);
            scrivi_byte(b, v.toByteArray());
            continue;
        default:
            break;
        }
        // Any other type, such as a QString, date or bool, is stored as its text and comes back as
        // a QString.
        const QByteArray t = v.toString().toUtf8();
        testo(c, t.constData(), t.size());
    }
    chiudi_riga();
}

void RigheCompatte::aggiungi(const ValoreGrezzo *riga)
{
    QByteArray &b = riga_corrente;
    b.clear();
    for (int c = 0; c < n_colonne; ++c) {
        const ValoreGrezzo &v = riga[c];
        switch (v.tipo) {
        case ValoreGrezzo::Nullo:
            b.append(Nullo);
            break;
        case ValoreGrezzo::Intero:
            scrivi_intero(b, v.intero);
            break;
        case ValoreGrezzo::Reale:
            scrivi_reale(b, v.reale);
            break;
        case ValoreGrezzo::Testo:
            testo(c, v.dati, v.lunghezza);
            break;
        case ValoreGrezzo::Byte:
            b.append(Byte);
            // Bytes are written inline directly from the database buffer, with no table.
            scrivi_numero(b, quint64(v.lunghezza));
            b.append(v.dati, v.lunghezza);
            break;
        }
    }
    chiudi_riga();
}

QVariantList RigheCompatte::riga(qsizetype i) const
{
    const quint64 pos = posizioni[size_t(i)];
    const char *p = blocchi[size_t(pos >> 32)].get() + (pos & 0xFFFFFFFFu);
    QVariantList r;
    r.reserve(n_colonne);
    for (int c = 0; c < n_colonne; ++c) {
        // Each tag tells how many bytes its payload spans, which positions p on the next field's
        // tag.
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
            // The column's text table is kept by concludi, so numbered texts remain readable after
            // it.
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
        // Assigning an empty hash releases the look-up table, which is needed only while rows are
        // added.
        c.numeri = QHash<QByteArray, quint32>();
        c.testi.shrink_to_fit();
    }
    posizioni.shrink_to_fit();
    riga_corrente = QByteArray();
}

qsizetype RigheCompatte::memoria() const
{
    // Blocks are counted at their full size, including any unused tail of the last one.
    qsizetype m = contati + qsizetype(posizioni.capacity() * sizeof(quint64));
    for (const Colonna &c : colonne_testi) {
        m += qsizetype(c.testi.capacity() * sizeof(QString)) + c.numeri.capacity() * 2 * qsizetype(sizeof(void *));
        for (const QString &t : c.testi)
            m += t.size() * 2 + 24;
    }
    return m;
}

} // namespace report

namespace report {

void RigheAPezzi::aggiungi(std::shared_ptr<const RigheCompatte> pezzo)
{
    // Skipping null and empty pieces keeps inizi strictly increasing, which the upper_bound search
    // relies on.
    if (!pezzo || pezzo->isEmpty())
        return;
    // For example, pieces of 100 and 50 rows give inizi {0, 100} and totale 150.
    inizi.push_back(totale);
    totale += pezzo->size();
    pezzi.push_back(std::move(pezzo));
}

QVariantList RigheAPezzi::riga(qsizetype i) const
{
    // Sequential reads stay in the cached piece and skip the search. Otherwise upper_bound finds
    // the piece: for row 120 with inizi {0, 100}, it returns index 2, so the piece is 1 and the
    // local row is 20.
    if (ultimo >= pezzi.size() || i < inizi[ultimo] || i >= inizi[ultimo] + pezzi[ultimo]->size())
        ultimo = size_t(std::upper_bound(inizi.begin(), inizi.end(), i) - inizi.begin()) - 1;
    return pezzi[ultimo]->riga(i - inizi[ultimo]);
}

qsizetype RigheAPezzi::memoria() const
{
    qsizetype m = 0;
    // A piece shared with another RigheAPezzi is counted by each one that holds it.
    for (const auto &p : pezzi)
        m += p->memoria();
    return m;
}

} // namespace report
