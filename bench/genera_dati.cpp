// genera_dati FILE.mdb
// Makes a fresh database through the program's own schema and fills it with ten years
// (2016-2025) of a busy firm, always the same rows (fixed seed): 5,000 parties, 10,000 articles
// in 50 categories, 3 deposits, 100,000 outgoing and 30,000 incoming documents holding
// 1,000,000 stored lines in all, and the payments of most invoices; 3 agents with their monthly
// payments, and the monthly VAT payments; the ledger: general accounts, 300 jobs and about 65,000
// manual entries. The benchmarks run on it.
#include "db/database.h"
#include "documents/totali.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr int N_CLIENTI = 4000;
constexpr int N_FORNITORI = 1000;
constexpr int N_CATEGORIE = 50;
constexpr int N_ARTICOLI = 10000;
constexpr std::size_t N_MAGAZZINI = 3;
constexpr int N_USCITA = 100000;
constexpr int N_ENTRATA = 30000;
constexpr int N_RIGHE = 1000000;
constexpr int ANNO_INIZIO = 2016;
constexpr int ANNO_FINE = 2025;

// A small generator of our own (splitmix64): the same rows on every machine and library,
// which the standard distributions do not promise.
class Casuale
{
public:
    // The seed is the generator's whole state, so two generators built with the same seed give the
    // same sequence of draws.
    explicit Casuale(std::uint64_t seme)
        : s(seme)
    {}
    std::uint64_t prossimo()
    {
        // Each call moves the state on by a fixed odd constant, wrapping modulo 2^64 as unsigned
        // arithmetic does; the two shift-and-multiply steps and the last shift then mix those bits
        // into the result.
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number from 0 to n - 1.
    int intero(int n) { return static_cast<int>(prossimo() % static_cast<std::uint64_t>(n)); }
    // From a to b, both included.
    int tra(int a, int b) { return a + intero(b - a + 1); }
    // Keeps the top 53 bits and divides them by 2^53, so the result lies in [0, 1) and never
    // reaches 1.
    double uniforme() { return static_cast<double>(prossimo() >> 11) / 9007199254740992.0; }
    // Because uniforme() is below 1, p = 1 is always true and p = 0 never is.
    bool probabile(double p) { return uniforme() < p; }
    // N is the array's length, so the index drawn is always within 0 to N - 1.
    template <class T, std::size_t N> const T &scegli(const std::array<T, N> &a)
    {
        return a[static_cast<std::size_t>(intero(N))];
    }

private:
    std::uint64_t s;
};

// ---- thin wrappers over the sqlite3 C API ----

[[noreturn]] void muori(sqlite3 *conn, const char *dove)
{
    // conn can be null when no connection was made; the message part is then left empty. The
    // process ends with status 1.
    std::fprintf(stderr, "genera_dati: %s: %s\n", dove, conn ? sqlite3_errmsg(conn) : "");
    std::exit(1);
}

void esegui_sql(sqlite3 *conn, const char *sql)
{
    char *msg = nullptr;
    if (sqlite3_exec(conn, sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "genera_dati: %s: %s\n", sql, msg ? msg : "");
        std::exit(1);
    }
}

// One prepared INSERT, bound by position and run once per row.
class Inserimento
{
public:
    // The statement is prepared once with the persistent hint because it is stepped once per row,
    // up to a million times.
    Inserimento(sqlite3 *c, const char *sql)
        : conn(c)
    {
        if (sqlite3_prepare_v3(conn, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
            muori(conn, sql);
    }
    // Finalizes the statement on destruction; copying is deleted so that only one object ever
    // finalizes a given statement.
    ~Inserimento() { sqlite3_finalize(st); }
    Inserimento(const Inserimento &) = delete;
    Inserimento &operator=(const Inserimento &) = delete;

    // Each binder moves on to the next position, so the chain of i, r, t and nullo calls must
    // follow the order of the ? placeholders exactly; vai() sets the position back to 1 for the
    // next row.
    Inserimento &i(std::int64_t v)
    {
        sqlite3_bind_int64(st, ++n, v);
        return *this;
    }
    Inserimento &r(double v)
    {
        sqlite3_bind_double(st, ++n, v);
        return *this;
    }
    Inserimento &t(const std::string &v)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so temporaries such as maiuscolo(nome)
        // may be destroyed as soon as the call returns.
        sqlite3_bind_text(st, ++n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Inserimento &nullo()
    {
        sqlite3_bind_null(st, ++n);
        return *this;
    }
    // Runs the row; the row id of an AUTOINCREMENT table.
    std::int64_t vai()
    {
        // Any result other than SQLITE_DONE, such as a constraint failure, ends the whole run.
        if (sqlite3_step(st) != SQLITE_DONE)
            muori(conn, "inserimento");
        // The reset makes the statement ready to run again; the next row rebinds every position
        // from the first.
        sqlite3_reset(st);
        n = 0;
        return sqlite3_last_insert_rowid(conn);
    }

private:
    sqlite3 *conn;
    sqlite3_stmt *st = nullptr;
    int n = 0;
};

// Upper case as the program writes it (QString, so "Würth" gives "WÜRTH").
std::string maiuscolo(const std::string &s)
{
    // Goes through QString so that non-ASCII letters are upper-cased as well, not only A to Z.
    return QString::fromStdString(s).toUpper().toStdString();
}

// Returns exactly quante decimal digits as text, so leading zeros are kept (for example "00412").
std::string cifre(Casuale &rnd, int quante)
{
    std::string s;
    for (int k = 0; k < quante; ++k)
        s += static_cast<char>('0' + rnd.intero(10));
    return s;
}

// Qt::ISODate gives yyyy-MM-dd, the form every date column here receives.
std::string iso(const QDate &d)
{
    return d.toString(Qt::ISODate).toStdString();
}

// Money as the database keeps it: ten-thousandths, here always whole cents (the ledger's
// manual entries).
std::int64_t centesimi_db(double euro)
{
    // The amount is rounded to whole cents, then multiplied by 100: 12.34 euro gives 1234 cents
    // and then 123400.
    return std::llround(euro * 100.0) * 100;
}

// ---- the registries ----

struct Comune
{
    std::int64_t id;
    std::string nome, provincia, cap;
};

struct Parte
{
    std::int64_t id;
    std::string ragione_sociale, indirizzo, pi, cf;
    // Points into the vector returned by leggi_comuni, which genera keeps alive for the whole run.
    const Comune *comune;
    double sconto_accordato, sconto_ulteriore;
    // Drawn from 1 to 6; MODALITA is indexed with modalita - 1.
    int modalita;
};

struct Articolo
{
    std::int64_t id;
    double prezzo_listino, prezzo_vendita, aliquota;
    std::string unita;
};

constexpr std::array<const char *, 40> COGNOMI{
    "Rossi",      "Russo",  "Ferrari",  "Esposito", "Bianchi",  "Romano",    "Colombo",  "Ricci",
    "Marino",     "Greco",  "Bruno",    "Gallo",    "Conti",    "De Luca",   "Mancini",  "Costa",
    "Giordano",   "Rizzo",  "Lombardi", "Moretti",  "Barbieri", "Fontana",   "Santoro",  "Mariani",
    "Rinaldi",    "Caruso", "Ferrara",  "Galli",    "Martini",  "Leone",     "Longo",    "Gentile",
    "Martinelli", "Vitale", "Lombardo", "Serra",    "Coppola",  "De Santis", "D'Angelo", "Marchetti"};
constexpr std::array<const char *, 16> ATTIVITA{
    "Edilizia",  "Impianti",    "Ferramenta", "Forniture", "Costruzioni", "Idraulica",  "Elettrica", "Serramenti",
    "Trasporti", "Arredamenti", "Meccanica",  "Commercio", "Servizi",     "Tecnologie", "Legnami",   "Colori"};
constexpr std::array<const char *, 6> FORME{"SRL", "SNC", "SAS", "SPA", "SRLS", "DI"};
constexpr std::array<const char *, 12> VIE{"Via Roma",   "Via Garibaldi", "Via Mazzini",      "Corso Italia",
                                           "Via Verdi",  "Piazza Duomo",  "Via Dante",        "Viale Europa",
                                           "Via Cavour", "Via Marconi",   "Via XX Settembre", "Via Manzoni"};
constexpr std::array<const char *, 20> MARCHE{
    "Bosch", "Makita", "Vimar",    "Bticino", "Grohe",   "Ideal",  "Fischer", "Würth",   "Stanley", "Beta",
    "Usag",  "Mapei",  "Kerakoll", "Knauf",   "Geberit", "Gewiss", "Legrand", "Ariston", "Valsir",  "Cembre"};
constexpr std::array<const char *, 24> OGGETTI{
    "Trapano", "Avvitatore", "Presa",   "Interruttore", "Miscelatore", "Tassello", "Vite",        "Cavo",
    "Tubo",    "Raccordo",   "Colla",   "Stucco",       "Pannello",    "Lastra",   "Guarnizione", "Valvola",
    "Quadro",  "Lampada",    "Scatola", "Staffa",       "Chiave",      "Martello", "Sigillante",  "Rubinetto"};
constexpr std::array<const char *, 4> UNITA{"PZ", "NR", "MT", "KG"};

// Reads only the rows whose nation is ITALIA, in id order; the run stops if there are none,
// because crea_parti draws an index into this vector.
std::vector<Comune> leggi_comuni(sqlite3 *conn)
{
    std::vector<Comune> v;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(conn,
                           "SELECT id_comune, nomcomune, provcomune, capcomune FROM comuni "
                           "WHERE nazione = 'ITALIA' ORDER BY id_comune",
                           -1, &st, nullptr) != SQLITE_OK)
        muori(conn, "comuni");
    while (sqlite3_step(st) == SQLITE_ROW) {
        // A NULL column becomes an empty string.
        auto col = [st](int k) {
            const auto *p = sqlite3_column_text(st, k);
            return std::string(p ? reinterpret_cast<const char *>(p) : "");
        };
        v.push_back({sqlite3_column_int64(st, 0), col(1), col(2), col(3)});
    }
    sqlite3_finalize(st);
    if (v.empty())
        muori(conn, "nessun comune");
    return v;
}

// tipo_cf is 1 for the customers and 2 for the suppliers in genera's calls. Every draw happens in
// a fixed order per party, which keeps the rows identical from run to run.
std::vector<Parte> crea_parti(sqlite3 *conn, Casuale &rnd, const std::vector<Comune> &comuni, int tipo_cf, int quante)
{
    Inserimento ins(conn, "INSERT INTO clienti (tipo_cf, ragione_sociale, nome, cognome, indirizzo, citta, "
                          "indirizzo_operativo, citta_operativo, pi, codfis, telefono_uff, email, "
                          "data_registrazione, sconto_accordato, sconto_ulteriore_cliente, modalita_pagamento) "
                          "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    std::vector<Parte> parti;
    parti.reserve(static_cast<std::size_t>(quante));
    for (int k = 0; k < quante; ++k) {
        const std::string cognome = rnd.scegli(COGNOMI);
        const std::string forma = rnd.scegli(FORME);
        const std::string nome = forma == "DI"
                                     ? std::string(rnd.scegli(ATTIVITA)) + " di " + cognome + " " + rnd.scegli(COGNOMI)
                                     : cognome + " " + rnd.scegli(ATTIVITA) + " " + forma;
        // Each municipality is equally likely.
        const Comune &c = comuni[static_cast<std::size_t>(rnd.intero(static_cast<int>(comuni.size())))];
        const std::string indirizzo = std::string(rnd.scegli(VIE)) + " " + std::to_string(rnd.tra(1, 200));
        // The same eleven digits fill both the VAT number and the tax code columns.
        const std::string pi = cifre(rnd, 11);
        // Seven parties in ten get no discount; the rest get 5, 10, 15 or 20.
        const double sconto = rnd.probabile(0.7) ? 0 : rnd.tra(1, 4) * 5.0;
        // Nine in ten get no further discount; the rest get 1, 2 or 3.
        const double ulteriore = rnd.probabile(0.9) ? 0 : rnd.tra(1, 3);
        const int modalita = rnd.tra(1, 6);
        // The registration date falls in the year before ANNO_INIZIO: 1 January plus 0 to 364
        // days.
        const std::string reg = iso(QDate(ANNO_INIZIO - 1, 1, 1).addDays(rnd.intero(365)));
        // Sixteen bindings in placeholder order; the nome column is left empty, and the same
        // address and municipality fill both the registered and the operating columns.
        ins.i(tipo_cf)
            .t(maiuscolo(nome))
            .t("")
            .t(cognome)
            .t(indirizzo)
            .i(c.id)
            .t(indirizzo)
            .i(c.id)
            .t(pi)
            .t(pi)
            .t("0" + cifre(rnd, 9))
            .t("info" + std::to_string(k) + "@esempio.it")
            .t(reg)
            .r(sconto)
            .r(ulteriore)
            .i(modalita);
        const std::int64_t id = ins.vai();
        // Keeps the names already upper-cased, so the document headers copy the same text that the
        // parties table holds.
        parti.push_back({id, maiuscolo(nome), maiuscolo(indirizzo), pi, pi, &c, sconto, ulteriore, modalita});
    }
    return parti;
}

// The ids of a table's rows, in order.
std::vector<std::int64_t> id_esistenti(sqlite3 *conn, const char *sql)
{
    std::vector<std::int64_t> id;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(conn, sql, -1, &st, nullptr) != SQLITE_OK)
        muori(conn, sql);
    while (sqlite3_step(st) == SQLITE_ROW)
        id.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return id;
}

std::vector<Articolo> crea_articoli(sqlite3 *conn, Casuale &rnd)
{
    // The categories the database ships with count among the 50.
    std::vector<std::int64_t> categorie =
        id_esistenti(conn, "SELECT id_tipologia FROM tipologie ORDER BY id_tipologia");
    Inserimento cat(conn, "INSERT INTO tipologie (nome, descrizione_tipologia, priorita, listino) VALUES (?,?,?,?)");
    // Starts from the number already present, so with 3 existing categories only k = 3 to 49 are
    // added, and none are added if there are already 50 or more.
    for (int k = static_cast<int>(categorie.size()); k < N_CATEGORIE; ++k) {
        // The name is built from k, not drawn: k = 0 gives "TRAPANO BOSCH 1" once upper-cased.
        const std::string nome = std::string(OGGETTI[static_cast<std::size_t>(k) % OGGETTI.size()]) + " " +
                                 MARCHE[static_cast<std::size_t>(k) % MARCHE.size()] + " " + std::to_string(k + 1);
        // k is bound as the real priority, and every new category gets list 1.
        cat.t(maiuscolo(nome)).t("Categoria " + std::to_string(k + 1)).r(k).i(1);
        categorie.push_back(cat.vai());
    }
    Inserimento ins(conn, "INSERT INTO articoli (codice_articolo, marca, modello, descrizione, prezzo_listino, "
                          "prezzo_vendita, prezzo_listino_1, prezzo_listino_2, prezzo_listino_3, tipologia, stato, "
                          "unita_misura, mov_magazzino, aliquota_articolo) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    std::vector<Articolo> articoli;
    articoli.reserve(N_ARTICOLI);
    for (int k = 0; k < N_ARTICOLI; ++k) {
        char codice[16];
        // Codes run from ART000001 to ART010000 and fit well inside the 16-byte buffer.
        std::snprintf(codice, sizeof codice, "ART%06d", k + 1);
        const std::string marca = rnd.scegli(MARCHE);
        const std::string modello = std::string(rnd.scegli(OGGETTI)) + " " + cifre(rnd, 4);
        // The purchase price runs from 0.50 to 500.00 in whole cents.
        const double acquisto = rnd.tra(50, 50000) / 100.0;
        // The markup runs from 1.30 to 1.79 and is rounded to cents: a price of 10.00 with a draw
        // of 20 gives 10.00 × 1.50 = 15.00.
        const double vendita = std::round(acquisto * (1.3 + rnd.intero(50) / 100.0) * 100.0) / 100.0;
        // 85 % of articles get 22; the rest split evenly between 10 and 4, about 7.5 % each.
        const double aliquota = rnd.probabile(0.85) ? 22.0 : (rnd.probabile(0.5) ? 10.0 : 4.0);
        const std::string unita = rnd.scegli(UNITA);
        // A few articles are services and move no stock.
        const int mov = rnd.probabile(0.92) ? 1 : 0;
        // Most articles are on sale; one in ten was withdrawn (no random draw: the rest of the
        // data set stays as it was).
        const int attivo = k % 10 == 9 ? 0 : 1;
        // Lists 1 to 3 are 95, 90 and 85 % of the sale price and are not rounded.
        ins.t(codice)
            .t(maiuscolo(marca))
            .t(maiuscolo(modello))
            .t(marca + " " + modello)
            .r(acquisto)
            .r(vendita)
            .r(vendita * 0.95)
            .r(vendita * 0.9)
            .r(vendita * 0.85)
            .i(categorie[static_cast<std::size_t>(rnd.intero(static_cast<int>(categorie.size())))])
            .i(attivo)
            .t(unita)
            .i(mov)
            .r(aliquota);
        // The row id returned by vai() becomes the id used by every document line that picks this
        // article.
        articoli.push_back({ins.vai(), acquisto, vendita, aliquota, unita});
    }
    return articoli;
}

// ---- the documents ----

struct Tipo
{
    // tipo is the document type code stored in the header; numerazione selects the numbering
    // series in numera; segno is -1 for credit notes and goes to the totals engine.
    int tipo, numerazione, segno;
    const char *nome;
    // Within each array the shares add up to 1.00, which scegli_tipo relies on.
    double quota; // share of the documents of its direction
};
// Credit notes share series 1 with invoices, so numera gives the two a single sequence each year.
constexpr std::array<Tipo, 4> TIPI_USCITA{{{1, 1, 1, "Fattura", 0.78},
                                           {2, 2, 1, "DDT - Bolla di consegna", 0.12},
                                           {4, 1, -1, "Nota di credito", 0.04},
                                           {5, 5, 1, "Ordine cliente", 0.06}}};
// Incoming credit notes share series 7 with purchase invoices.
constexpr std::array<Tipo, 4> TIPI_ENTRATA{{{7, 7, 1, "Fattura acquisto", 0.80},
                                            {3, 3, 1, "DDT fornitore", 0.12},
                                            {8, 7, -1, "Nota di credito fornitore", 0.03},
                                            {9, 9, 1, "Ordine a fornitore", 0.05}}};
constexpr std::array<const char *, 6> MODALITA{"CONTANTI",           "ASSEGNO", "ASSEGNO CIRCOLARE", "BONIFICO",
                                               "CARTA DI PAGAMENTO", "RI.BA."};

struct Documento
{
    QDate data;
    // Drawn from 0 to 9 × 3600 - 1; assegna_chiavi adds 8 hours, so times start between 08:00:00
    // and 16:59:59 and may be nudged later.
    int secondi; // time of day the document was made, so each key is unique
    const Tipo *tipo;
    const Parte *parte;
    // Drawn from 1 to 14, then moved by aggiusta_righe within 1 to 30.
    int righe;
    // Stays 0 until numera runs; only the outgoing documents are numbered there.
    int numero = 0;
    std::string chiave;
};

// Working days of the ten years: documents are made Monday to Friday.
std::vector<QDate> giorni_lavorativi()
{
    std::vector<QDate> g;
    for (QDate d(ANNO_INIZIO, 1, 1); d.year() <= ANNO_FINE; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            g.push_back(d);
    return g;
}

// Walks the cumulative shares: with u = 0.85 on the outgoing types, 0.85 is not below 0.78, so u
// becomes 0.07, which is below 0.12, and the DDT is chosen. If rounding leaves u above every
// share, the first type is returned.
template <std::size_t N> const Tipo *scegli_tipo(Casuale &rnd, const std::array<Tipo, N> &tipi)
{
    double u = rnd.uniforme();
    for (const Tipo &t : tipi) {
        if (u < t.quota)
            return &t;
        u -= t.quota;
    }
    return &tipi[0];
}

// The documents of one direction in date order, with their line counts drawn.
template <std::size_t N>
std::vector<Documento> pianifica(Casuale &rnd, const std::vector<QDate> &giorni, int quanti,
                                 const std::array<Tipo, N> &tipi, const std::vector<Parte> &parti)
{
    // Every field of each document is drawn in a fixed order, and the vector is then sorted, which
    // numera relies on.
    std::vector<Documento> docs(static_cast<std::size_t>(quanti));
    for (Documento &d : docs) {
        // The firm grows: later days are a little busier.
        const double u = std::sqrt(rnd.uniforme() * 0.75 + 0.25) * 2.0 - 1.0; // 0..1, leaning late
        // The min keeps the index on the last working day even when the product rounds up to the
        // vector's size.
        d.data = giorni[static_cast<std::size_t>(
            std::min<double>(u * static_cast<double>(giorni.size()), static_cast<double>(giorni.size() - 1)))];
        d.secondi = rnd.intero(9 * 3600);
        d.tipo = scegli_tipo(rnd, tipi);
        d.parte = &parti[static_cast<std::size_t>(rnd.intero(static_cast<int>(parti.size())))];
        d.righe = rnd.tra(1, 14);
    }
    // Ordered by date and then by time of day, so numbers rise with time within each series.
    std::sort(docs.begin(), docs.end(), [](const Documento &a, const Documento &b) {
        return a.data != b.data ? a.data < b.data : a.secondi < b.secondi;
    });
    return docs;
}

// Numbers per series and calendar year, 1, 2, 3... in date order.
void numera(std::vector<Documento> &docs)
{
    // One row per year (ten here) of 16 counters indexed by the series number; the series used go
    // no higher than 9.
    std::vector<std::array<int, 16>> contatori(ANNO_FINE - ANNO_INIZIO + 1, std::array<int, 16>{});
    // Pre-increment makes the first document of each series and year number 1.
    for (Documento &d : docs)
        d.numero = ++contatori[static_cast<std::size_t>(d.data.year() - ANNO_INIZIO)]
                              [static_cast<std::size_t>(d.tipo->numerazione)];
}

// Document keys as "Genera " makes them: date and time as digits, then a number 0-99.
// Two documents made in the same second of the same day never happen here.
void assegna_chiavi(std::vector<Documento> &uscita, std::vector<Documento> &entrata, Casuale &rnd)
{
    // Both directions are merged so that no outgoing and incoming document share a day and second.
    std::vector<Documento *> tutti;
    for (auto &d : uscita)
        tutti.push_back(&d);
    for (auto &d : entrata)
        tutti.push_back(&d);
    std::sort(tutti.begin(), tutti.end(), [](const Documento *a, const Documento *b) {
        return a->data != b->data ? a->data < b->data : a->secondi < b->secondi;
    });
    QDate giorno;
    int ultimo = -1;
    for (Documento *d : tutti) {
        if (d->data != giorno) {
            giorno = d->data;
            ultimo = -1;
        }
        // Within one day the times are made strictly increasing across both directions: two
        // documents drawn at second 100 become 100 and 101.
        d->secondi = std::max(d->secondi, ultimo + 1);
        ultimo = d->secondi;
        const int s = 8 * 3600 + d->secondi;
        char buf[40];
        // Day, month, year, hour, minute and second, then 0 to 99 with no padding: 5 March 2020
        // with secondi 3661 gives s = 32461, that is 09:01:01, and a key such as
        // "0503202009010142".
        std::snprintf(buf, sizeof buf, "%02d%02d%04d%02d%02d%02d%d", d->data.day(), d->data.month(), d->data.year(),
                      s / 3600, (s / 60) % 60, s % 60, rnd.intero(100));
        d->chiave = buf;
    }
}

// Brings the line counts of all documents to exactly `totale`, one line at a time.
void aggiusta_righe(std::vector<Documento> &a, std::vector<Documento> &b, Casuale &rnd, long totale)
{
    long somma = 0;
    for (const auto &d : a)
        somma += d.righe;
    for (const auto &d : b)
        somma += d.righe;
    // With 130,000 documents averaging 7.5 lines, the drawn sum is near 975,000, so about 25,000
    // single-line steps reach the million.
    const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
    while (somma != totale) {
        const int k = rnd.intero(na + nb);
        Documento &d = k < na ? a[static_cast<std::size_t>(k)] : b[static_cast<std::size_t>(k - na)];
        if (somma < totale && d.righe < 30) {
            ++d.righe;
            ++somma;
        } else if (somma > totale && d.righe > 1) {
            --d.righe;
            --somma;
        }
    }
}

// Picks an article: a few best sellers carry many lines (the square leans toward the start).
const Articolo &scegli_articolo(Casuale &rnd, const std::vector<Articolo> &articoli)
{
    const double u = rnd.uniforme();
    // u × u stays below 1, so the index stays below the size; every u below 0.5, half the draws,
    // lands in the first quarter of the articles.
    return articoli[static_cast<std::size_t>(u * u * static_cast<double>(articoli.size()))];
}

// Most goods leave from and arrive at the first deposit.
std::int64_t scegli_magazzino(Casuale &rnd, const std::vector<std::int64_t> &magazzini)
{
    // Eight times in ten the first deposit is taken; otherwise all deposits are equally likely,
    // the first included, so with three deposits it gets about 87 % of the documents.
    return rnd.probabile(0.8) ? magazzini.front()
                              : magazzini[static_cast<std::size_t>(rnd.intero(static_cast<int>(magazzini.size())))];
}

struct Totali
{
    // The amounts in the units that db() of the totals engine returns.
    std::int64_t imponibile = 0, iva = 0, totale = 0;
};

// The lines of one document, written as the save copies them from the buffer; the totals those
// of the totals engine, as the editor shows and stores them.
Totali scrivi_righe(Inserimento &ins, Casuale &rnd, const Documento &d, const std::vector<Articolo> &articoli,
                    bool uscita)
{
    // Collects every line so that the totals are computed once, after all lines are written.
    QList<documenti::RigaImporto> righe;
    for (int k = 0; k < d.righe; ++k) {
        const Articolo &a = scegli_articolo(rnd, articoli);
        // Eight lines in ten carry 1 to 20 pieces; the rest carry 21 to 200.
        const double quantita = rnd.probabile(0.8) ? rnd.tra(1, 20) : rnd.tra(21, 200);
        // Outgoing lines sell at the sale price; incoming lines are bought at the list price,
        // which holds the purchase price.
        const double prezzo = uscita ? a.prezzo_vendita : a.prezzo_listino;
        // A quarter of outgoing lines carry the party's agreed discount; incoming lines carry
        // none.
        const double sconto = uscita ? (rnd.probabile(0.75) ? 0.0 : d.parte->sconto_accordato) : 0.0;
        righe << documenti::RigaImporto{quantita, prezzo, sconto, a.aliquota};
        // Nine bindings: the document key links the line to its header, the net amount comes from
        // netto_riga, and every line's state is 0.
        ins.t(d.chiave)
            .i(a.id)
            .r(quantita)
            .r(prezzo)
            .r(a.aliquota)
            .t(a.unita)
            .r(sconto)
            .i(documenti::netto_riga(quantita, prezzo, sconto)->db())
            .i(0);
        ins.vai();
    }
    documenti::ParametriTotali p;
    // A sign of -1 (credit notes) is passed to calcola_totali together with the party's further
    // discount on outgoing documents.
    p.segno = d.tipo->segno;
    p.sconto_ulteriore = uscita ? d.parte->sconto_ulteriore : 0.0;
    const auto calcolati = documenti::calcola_totali(righe, p);
    Totali t;
    t.imponibile = calcolati->imponibile.db();
    t.iva = calcolati->iva.db();
    t.totale = calcolati->totale.db();
    return t;
}

// Payments of an invoice: most are paid, some in two instalments, a few left open.
template <class F>
void paga(Casuale &rnd, const Documento &d, std::int64_t id_numero, std::int64_t totale, F &&registra)
{
    // Totals of zero or below, as credit notes may give, get no payment; 12 % of the rest stay
    // unpaid.
    if (totale <= 0 || rnd.probabile(0.12))
        return;
    // The payment falls 0 to 90 days after the document date.
    const QDate quando = d.data.addDays(rnd.tra(0, 90));
    if (rnd.probabile(0.25)) {
        // Half rounded down to a multiple of 100 units: 1234567 gives 6172 × 100 = 617200, and the
        // second instalment of 617367, paid 30 days later, makes up the exact total.
        const std::int64_t prima = (totale / 200) * 100; // half, in whole cents
        registra(id_numero, prima, quando);
        registra(id_numero, totale - prima, quando.addDays(30));
    } else {
        registra(id_numero, totale, quando);
    }
}

// The payments made to the three agents (one a month each) and the VAT paid every month. They
// draw from a generator of their own, so the rows made before them stay the same.
void crea_pagamenti_agenti_e_iva(sqlite3 *conn)
{
    // Indexed by a draw from 0 to 2.
    static const char *const MEZZI[] = {"BONIFICO BANCARIO", "ASSEGNO", "CONTANTI"};
    // A seed of its own, so these draws do not depend on how many draws the documents used.
    Casuale rnd(20250116);
    Inserimento agente(conn, "INSERT INTO pagamenti_agenti (agente, modalita_pagamento, importo_pagato, "
                             "data_pagamento) VALUES (?,?,?,?)");
    Inserimento iva(conn, "INSERT INTO pagamenti_iva (data_pagamento_iva, importo_pagamento_iva) VALUES (?,?)");
    // Each draw in a statement of its own: the order of draws inside one expression is the
    // compiler's choice.
    auto importo = [&rnd](int da, int a) {
        const int euro = rnd.tra(da, a);
        const int cent = rnd.intero(100);
        // 1234 euro and 5 cents become 1234.05 euro, and then 12340500.
        return centesimi_db(euro + cent / 100.0);
    };
    // These rows are written in a transaction of their own, after the documents' transaction has
    // committed.
    esegui_sql(conn, "BEGIN");
    for (int anno = ANNO_INIZIO; anno <= ANNO_FINE; ++anno) {
        for (int mese = 1; mese <= 12; ++mese) {
            // The 16th of every month of the ten years; each agent's payment falls 0 to 9 days
            // before it.
            const QDate giorno(anno, mese, 16);
            // Agent numbers 1 to 3, one payment each per month.
            for (int a = 1; a <= 3; ++a) {
                const char *mezzo = MEZZI[rnd.intero(3)];
                const std::int64_t pagato = importo(800, 2500);
                const QDate quando = giorno.addDays(-rnd.intero(10));
                agente.i(a).t(mezzo).i(pagato).t(iso(quando)).vai();
            }
            // The month's VAT payment, 20,000 to 60,000 euro, on the 16th itself.
            iva.t(iso(giorno)).i(importo(20000, 60000)).vai();
        }
    }
    esegui_sql(conn, "COMMIT");
}

// The ledger: general accounts of costs and revenues (with their category and account code) and
// two banks, 300 jobs of the customers, and about 25 manual entries a working day on customers,
// suppliers, banks and the general accounts (some tied to a job), with the running balance of
// every account; the stored lines get a counter-account among the general accounts (costs for
// incoming documents, revenues for outgoing ones). A generator of its own keeps the rows made
// before the same.
void crea_mastro(sqlite3 *conn, const std::vector<Parte> &clienti, const std::vector<Parte> &fornitori,
                 const std::vector<QDate> &giorni)
{
    static const char *const COSTI[] = {"ACQUISTO MERCI", "CONSULENZE",   "UTENZE",      "AFFITTI PASSIVI",
                                        "TRASPORTI",      "MANUTENZIONI", "CANCELLERIA", "ASSICURAZIONI"};
    static const char *const RICAVI[] = {"VENDITA MERCI", "PRESTAZIONI DI SERVIZI", "NOLEGGI ATTIVI",
                                         "PROVVIGIONI ATTIVE"};
    constexpr int N_COSTI = 8, N_RICAVI = 4, N_COMMESSE = 300;
    // A seed of its own again, so the ledger does not shift when the rows made before it change.
    Casuale rnd(20250117);
    esegui_sql(conn, "BEGIN");
    // Every general account and bank is placed in the first customer's municipality.
    const std::int64_t citta = clienti.front().comune->id;
    Inserimento conto(conn, "INSERT INTO clienti (tipo_cf, ragione_sociale, indirizzo, citta, categoria, id_conto) "
                            "VALUES (?,?,?,?,?,?)");
    std::vector<std::int64_t> costi, ricavi, banche;
    // Cost accounts are of type 4 with categories 1 to 3 (k % 3 + 1) and account codes 701 to 708.
    for (int k = 0; k < N_COSTI; ++k)
        costi.push_back(conto.i(4).t(COSTI[k]).t("").i(citta).i(1 + k % 3).t("70" + std::to_string(k + 1)).vai());
    // Revenue accounts are of type 4 with categories 4 and 5 and codes 801 to 804.
    for (int k = 0; k < N_RICAVI; ++k)
        ricavi.push_back(conto.i(4).t(RICAVI[k]).t("").i(citta).i(4 + k % 2).t("80" + std::to_string(k + 1)).vai());
    // The banks are of type 3, with no category and no account code.
    for (const char *banca : {"BANCO BPM - CONTO CORRENTE", "INTESA SANPAOLO - CONTO CORRENTE"})
        banche.push_back(conto.i(3).t(banca).t("").i(citta).nullo().nullo().vai());

    Inserimento commessa(conn, "INSERT INTO commesse (cliente, nome, data_inizio, stato, note) VALUES (?,?,?,?,?)");
    // Each job belongs to a customer drawn evenly, starts on a random working day and gets a state
    // from 1 to 4.
    for (int k = 1; k <= N_COMMESSE; ++k) {
        const std::int64_t cliente = clienti[static_cast<std::size_t>(rnd.intero(static_cast<int>(clienti.size())))].id;
        const std::string inizio = iso(giorni[static_cast<std::size_t>(rnd.intero(static_cast<int>(giorni.size())))]);
        const int stato = rnd.tra(1, 4);
        commessa.i(cliente).t("COMMESSA " + std::to_string(k)).t(inizio).i(stato).t("").vai();
    }

    Inserimento voce(conn, "INSERT INTO mastro (cliente, tipologia_operazione, data_scrittura, descrizione_scrittura, "
                           "imponibile_scrittura, iva_scrittura, spese_pagamento, dare, avere, entrata, uscita, "
                           "fuori_cassa, commessa) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // Works on both the parties and the id vectors; it returns a copy of the element drawn.
    auto scegli = [&rnd](const auto &v) { return v[static_cast<std::size_t>(rnd.intero(static_cast<int>(v.size())))]; };
    for (const QDate &giorno : giorni) {
        // From 15 to 35 entries a day, 25 on average; over about 2,600 working days this gives
        // about 65,000 entries.
        const int quante = rnd.tra(15, 35);
        for (int n = 0; n < quante; ++n) {
            // Draws 0 to 3 (40 %) are customers, 4 and 5 (20 %) suppliers, 6 and 7 (20 %) costs, 8
            // (10 %) revenues and 9 (10 %) banks.
            const int genere = rnd.intero(10);
            std::int64_t cliente = 0, tipo = 0;
            bool in_dare = true;
            int cassa = 3; // 0 in, 1 out, 3 none (the shipped types' movimento_cassa)
            std::int64_t lavoro = 0;
            if (genere < 4) { // a customer pays: shipped types 1 to 3
                cliente = scegli(clienti).id;
                tipo = rnd.tra(1, 3);
                cassa = 0;
            } else if (genere < 6) { // a supplier is paid: types 4 to 6
                cliente = scegli(fornitori).id;
                tipo = rnd.tra(4, 6);
                cassa = 1;
            } else if (genere < 9) { // a cost or a revenue on a general account ("Giroconto")
                // Costs go on the debit side and revenues on the credit side.
                const bool costo = genere < 8;
                cliente = costo ? scegli(costi) : scegli(ricavi);
                tipo = 12;
                in_dare = costo;
                // Four general entries in ten carry a number from 1 to N_COMMESSE in the commessa
                // column.
                if (rnd.probabile(0.4))
                    lavoro = rnd.tra(1, N_COMMESSE);
            } else { // a bank: deposit, withdrawal, charges (types 9 to 11)
                cliente = scegli(banche);
                tipo = rnd.tra(9, 11);
                // Type 9 goes on the credit side and counts as money out; type 10 is a debit with
                // money in; type 11 is a debit that moves no cash.
                in_dare = tipo != 9;
                cassa = tipo == 9 ? 1 : tipo == 10 ? 0 : 3;
            }
            const int euro = rnd.tra(10, 5000);
            const int cent = rnd.intero(100);
            const std::int64_t imponibile = centesimi_db(euro + cent / 100.0);
            // 22 % of the taxable amount, rounded to cents: 12.34 euro is 123400; 123400 / 10000 ×
            // 22 = 271.48, which rounds to 271, that is 2.71 euro or 27100.
            const std::int64_t iva = centesimi_db(std::round(imponibile / 10000.0 * 22.0) / 100.0);
            // One entry in ten carries charges of 1 to 10 euro.
            const std::int64_t spese = rnd.probabile(0.1) ? centesimi_db(rnd.tra(1, 10)) : 0;
            const std::int64_t totale = imponibile + iva + spese;
            // The total goes on the debit or the credit side only, and the other side gets 0.
            voce.i(cliente)
                .i(tipo)
                .t(iso(giorno))
                .t("SCRITTURA " + std::to_string(n + 1))
                .i(imponibile)
                .i(iva)
                .i(spese)
                .i(in_dare ? totale : 0)
                .i(in_dare ? 0 : totale);
            // The three cash columns are bound in the order 0, 1, 3 (in, out, none); cassa always
            // holds one of these values, so exactly one column gets the total and the others get
            // NULL.
            for (int c : {0, 1, 3}) {
                if (c == cassa)
                    voce.i(totale);
                else
                    voce.nullo();
            }
            // Entries without a job get NULL in commessa.
            if (lavoro > 0)
                voce.i(lavoro);
            else
                voce.nullo();
            voce.vai();
        }
    }
    // The running balance of every account, in date and key order.
    esegui_sql(conn, "UPDATE mastro SET saldo = s.saldo FROM (SELECT id_scrittura, sum(coalesce(dare, 0) - "
                     "coalesce(avere, 0)) OVER (PARTITION BY cliente ORDER BY data_scrittura, id_scrittura "
                     "ROWS UNBOUNDED PRECEDING) AS saldo FROM mastro) s WHERE mastro.id_scrittura = s.id_scrittura");
    char sql[512];
    // %% writes a literal % into the SQL; rowid modulo 8 spreads incoming lines over the eight ids
    // that start at the first cost account.
    std::snprintf(sql, sizeof sql,
                  "UPDATE elementi_fatturati SET contropartita = %lld + rowid %% %d "
                  "WHERE id_fattura IN (SELECT id_fattura FROM fatture_entrata)",
                  static_cast<long long>(costi.front()), N_COSTI);
    esegui_sql(conn, sql);
    // The same for outgoing lines, over the four ids that start at the first revenue account.
    std::snprintf(sql, sizeof sql,
                  "UPDATE elementi_fatturati SET contropartita = %lld + rowid %% %d "
                  "WHERE id_fattura IN (SELECT id_fattura FROM fatture_uscita)",
                  static_cast<long long>(ricavi.front()), N_RICAVI);
    esegui_sql(conn, sql);
    // The entries, balances and counter-accounts are committed together.
    esegui_sql(conn, "COMMIT");
}

void genera(sqlite3 *conn)
{
    // Every draw in the registries and documents comes from this one generator, so the order of
    // the calls below fixes the data.
    Casuale rnd(20160101);
    const auto inizio = std::chrono::steady_clock::now();
    // Settings for a bulk load only: with no journal and no syncing, a crash can leave the file
    // damaged; main restores a rollback journal at the end.
    esegui_sql(conn, "PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; PRAGMA cache_size=-200000;");
    esegui_sql(conn, "BEGIN");

    // The order of these calls fixes which draws each table consumes.
    const std::vector<Comune> comuni = leggi_comuni(conn);
    const std::vector<Parte> clienti = crea_parti(conn, rnd, comuni, 1, N_CLIENTI);
    const std::vector<Parte> fornitori = crea_parti(conn, rnd, comuni, 2, N_FORNITORI);
    const std::vector<Articolo> articoli = crea_articoli(conn, rnd);
    // The deposit the database ships with is one of the three.
    const char *depositi[][3] = {{"DEPOSITO NORD", "VIA DELL'INDUSTRIA 4", "MONZA (MB)"},
                                 {"DEPOSITO SUD", "VIA DEL PORTO 80", "NAPOLI (NA)"},
                                 {"DEPOSITO EST", "VIA VENEZIA 2", "PADOVA (PD)"}};
    // Existing deposits count towards the three.
    std::vector<std::int64_t> magazzini =
        id_esistenti(conn, "SELECT id_magazzino FROM magazzini ORDER BY id_magazzino");
    {
        Inserimento dep(conn, "INSERT INTO magazzini (nome, indirizzo, citta, priorita) VALUES (?,?,?,?)");
        // Adds entries from depositi, starting at the first, until there are three: with one
        // deposit already present, NORD and SUD are added.
        for (std::size_t k = 0; magazzini.size() < N_MAGAZZINI; ++k)
            magazzini.push_back(dep.t(depositi[k][0]).t(depositi[k][1]).t(depositi[k][2]).r(0).vai());
    }
    // The commission percentages here match the 5, 4 and 6 bound in the outgoing headers.
    esegui_sql(conn, "INSERT INTO agenti (codice_agente, nome_agente, cognome_agente, ragione_sociale_agente, "
                     "percentuale_provvigione) VALUES "
                     "('AG01', 'Marco', 'Neri', 'NERI MARCO', 5), ('AG02', 'Laura', 'Verdi', 'VERDI LAURA', 4), "
                     "('AG03', 'Paolo', 'Gialli', 'GIALLI PAOLO', 6);");
    esegui_sql(conn, "COMMIT");

    const std::vector<QDate> giorni = giorni_lavorativi();
    // Outgoing documents are planned before incoming ones; only the outgoing ones are numbered,
    // since incoming numbers are drawn in their headers.
    std::vector<Documento> uscita = pianifica(rnd, giorni, N_USCITA, TIPI_USCITA, clienti);
    std::vector<Documento> entrata = pianifica(rnd, giorni, N_ENTRATA, TIPI_ENTRATA, fornitori);
    numera(uscita);
    // Line counts are balanced before the keys are made; each document's count then drives
    // scrivi_righe.
    aggiusta_righe(uscita, entrata, rnd, N_RIGHE);
    // Keys come last because they may move times forward within a day, which keeps the order
    // numera saw.
    assegna_chiavi(uscita, entrata, rnd);

    Inserimento riga(conn, "INSERT INTO elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario, "
                           "aliquota_iva, unita_misura, sconto, totale_imponibile_riga, stato) "
                           "VALUES (?,?,?,?,?,?,?,?,?)");
    Inserimento testata_u(
        conn, "INSERT INTO fatture_uscita (id_fattura, numero, data, tipologia_fattura, descrizione_tipologia, "
              "numerazione_fattura, totale_imponibile, iva, totale_fattura, ult_perc_sconto, cliente, "
              "ragione_sociale_dest, indirizzo_dest, cap_dest, citta_dest, provincia_dest, nazione_dest, "
              "partita_iva_dest, cf_dest, riferimento_bolla, numero_ordine, destinazione_indirizzo, note_fattura, "
              "codice_destinatario, id_modalita_pagamento, modalita_pagamento, id_condizione_pagamento, "
              "scadenza_fattura, abi_cab_cc, codice_conto, swift, esigibilita_iva, art17, dicituraart17, agente, "
              "percentuale_provvigione_fattura, magazzino_uscita, causale, modalita_trasporto, spese_spedizione) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Inserimento testata_e(
        conn, "INSERT INTO fatture_entrata (id_fattura, cliente, data, numero, totale_imponibile, iva, "
              "totale_fattura, tipologia_fattura, descrizione_tipologia, ragione_sociale_dest, indirizzo_dest, "
              "cap_dest, citta_dest, provincia_dest, partita_iva_dest, cf_dest, riferimento_bolla, numero_ordine, "
              "modalita_pagamento, scadenza_fattura, magazzino_entrata, destinazione_indirizzo, spese_spedizione) "
              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // %s takes the table name, and the 256-byte buffer holds either finished statement.
    const char *sql_pag = "INSERT INTO %s (id_numero_fattura_pagata, importo_pagato, data_pagamento, istituto, "
                          "modalita_pagamento, numero_cro, numero_bollettino) VALUES (?,?,?,?,?,?,?)";
    char buf[256];
    std::snprintf(buf, sizeof buf, sql_pag, "pagamenti");
    Inserimento pag_u(conn, buf);
    std::snprintf(buf, sizeof buf, sql_pag, "pagamenti_entrata");
    Inserimento pag_e(conn, buf);
    // Returns a callback that holds references to the statement and the generator; paga calls it
    // at once, while both still exist.
    auto registra = [&rnd](Inserimento &ins) {
        return [&ins, &rnd](std::int64_t id, std::int64_t importo, const QDate &quando) {
            ins.i(id)
                .i(importo)
                .t(iso(quando))
                .t("BANCO BPM")
                .t("effettuato pagamento bonifico")
                .t(cifre(rnd, 11))
                .t("")
                .vai();
        };
    };

    // All document rows and their payments go in one transaction.
    esegui_sql(conn, "BEGIN");
    for (const Documento &d : uscita) {
        // The lines are written before their header; the header's totals are those returned for
        // the lines.
        const Totali t = scrivi_righe(riga, rnd, d, articoli, true);
        const Parte &p = *d.parte;
        // Payment condition 1 to 6; condition 3 gets a due date at 60 days, the others at 30.
        const int condizione = rnd.tra(1, 6);
        // Three documents in ten carry agent 1, 2 or 3; the rest carry -1.
        const int agente = rnd.probabile(0.3) ? rnd.tra(1, 3) : -1;
        testata_u.t(d.chiave)
            .i(d.numero)
            .t(iso(d.data))
            .i(d.tipo->tipo)
            .t(maiuscolo(d.tipo->nome))
            .i(d.tipo->numerazione)
            .i(t.imponibile)
            .i(t.iva)
            .i(t.totale)
            .r(p.sconto_ulteriore)
            .i(p.id)
            .t(p.ragione_sociale)
            .t(p.indirizzo)
            .t(p.comune->cap)
            .t(p.comune->nome)
            .t(p.comune->provincia)
            .t("ITALIA")
            .t(p.pi)
            .t(p.cf)
            .t("")
            .t(rnd.probabile(0.1) ? cifre(rnd, 6) : "")
            .t("LO STESSO")
            .t("")
            .t("0000000")
            .i(p.modalita)
            .t(MODALITA[static_cast<std::size_t>(p.modalita - 1)])
            .i(condizione)
            .t(iso(d.data.addDays(condizione == 3 ? 60 : 30)))
            .t("IT89J0503401600000000123456")
            .t("BANCO BPM - AGENZIA 16 MILANO")
            .t("BAPPIT21A16")
            .t("D")
            .i(0)
            .t("")
            .i(agente);
        // Documents without an agent get a NULL commission.
        if (agente > 0)
            testata_u.r(agente == 1 ? 5.0 : agente == 2 ? 4.0 : 6.0);
        else
            testata_u.nullo();
        testata_u.i(scegli_magazzino(rnd, magazzini)).t("VENDITA").t("MITTENTE").i(0);
        const std::int64_t id = testata_u.vai();
        // Only invoices (type 1) get payments; bills of delivery, credit notes and orders get
        // none.
        if (d.tipo->tipo == 1)
            paga(rnd, d, id, t.totale, registra(pag_u));
    }
    for (const Documento &d : entrata) {
        const Totali t = scrivi_righe(riga, rnd, d, articoli, false);
        const Parte &p = *d.parte;
        testata_e.t(d.chiave)
            .i(p.id)
            .t(iso(d.data))
            .i(rnd.tra(1, 9999))
            .i(t.imponibile)
            .i(t.iva)
            .i(t.totale)
            .i(d.tipo->tipo)
            .t(maiuscolo(d.tipo->nome))
            .t(p.ragione_sociale)
            .t(p.indirizzo)
            .t(p.comune->cap)
            .t(p.comune->nome)
            .t(p.comune->provincia)
            .t(p.pi)
            .t(p.cf)
            .t("")
            .t("")
            .t(MODALITA[static_cast<std::size_t>(p.modalita - 1)])
            .t(iso(d.data.addDays(30)))
            .i(scegli_magazzino(rnd, magazzini))
            .t("LO STESSO")
            .i(0);
        const std::int64_t id = testata_e.vai();
        // Only purchase invoices (type 7) get payments.
        if (d.tipo->tipo == 7)
            paga(rnd, d, id, t.totale, registra(pag_e));
    }
    esegui_sql(conn, "COMMIT");
    // Both steps run after the documents have committed, each with its own generator and
    // transaction.
    crea_pagamenti_agenti_e_iva(conn);
    crea_mastro(conn, clienti, fornitori, giorni);

    const double secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
    std::printf("genera_dati: %zu documenti in uscita, %zu in entrata, %d righe in %.1f s\n", uscita.size(),
                entrata.size(), N_RIGHE, secondi);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: genera_dati FILE.mdb\n");
        return 2;
    }
    // The path is turned into a QString using the local 8-bit encoding.
    const QString file = QString::fromLocal8Bit(argv[1]);
    QString errore;
    // Builds a new database file from the program's SQL schema; on failure the reported error is
    // printed and the exit status is 1.
    if (!crea_database(file, file_sql_database(QStringLiteral(BRIVAO_DB_DIR)), &errore)) {
        std::fprintf(stderr, "genera_dati: %s\n", qPrintable(errore));
        return 1;
    }
    sqlite3 *conn = nullptr;
    // Opened read-write without the create flag, so the file made above must already exist.
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        muori(conn, "apertura");
    genera(conn);
    // The finished file is left as the program expects it: a rollback journal, synchronous writes.
    esegui_sql(conn, "PRAGMA journal_mode=DELETE");
    // Closed once generation and the journal change are done; the exit status is 0.
    sqlite3_close(conn);
    return 0;
}
