// Benchmarks of the warehouse: the stock view's rebuild, the choice of an article in its
// movements window (also while the period window reads every year), the movements of a year and
// of every year, and how long another running copy's save waits while every year's are written. Each rebuild writes the
// session's work rows; the plain SQL writes the same rows under a session of its own, and the two sets of rows are
// compared.
#include "bench/banco_finanze.h"

#include "app/italiano.h"
#include "app/modulo.h"
#include "db/lavoro.h"
#include "warehouse/Movimenti_articoli.h"
#include "warehouse/giacenze_tenute.h"
#include "warehouse/magazzino.h"
#include "warehouse/modello_movimenti.h"
#include "warehouse/movimenti_totali_articoli.h"
#include "warehouse/righe_movimenti.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace banco;

namespace {

const QString SESSIONE = QStringLiteral("31122025102030"); // the program's, as the bench sets it
const char *const SESSIONE_SQL = "sql";

qint64 articolo_tipico = 0;      // an article with the median count of stored lines
qint64 articolo_movimentato = 0; // the article with the most stored lines
std::unique_ptr<warehouse::Movimenti_articoli> finestra_articolo;
std::unique_ptr<warehouse::movimenti_totali_articoli> finestra_periodo;

// A number in the plain Italian form the work rows keep ("12,5", "3").
std::string num(const std::string &x)
{
    return "(CASE typeof(" + x + ") WHEN 'real' THEN (CASE WHEN " + x + " = CAST(" + x +
           " AS INTEGER) THEN CAST(CAST(" + x + " AS INTEGER) AS TEXT) ELSE replace(CAST(" + x +
           " AS TEXT), '.', ',') END) ELSE " + x + " END)";
}

// ---- the stock view ----

// The session's stock rows, from the stock kept up to date (whole millionths of a unit).
const char *const SQL_GIACENZE_SESSIONE =
    "INSERT INTO magazzino (articolo, giacenza, magazzino, id_sessione) "
    "SELECT g.articolo, g.giacenza / 1000000.0, g.deposito, 'sql' FROM giacenze g CROSS JOIN articoli a "
    "WHERE g.righe > 0 AND a.id_articolo = g.articolo AND a.mov_magazzino = 1";

} // namespace

Righe banco::magazzino_sql()
{
    sql("BEGIN");
    sql("DELETE FROM magazzino WHERE id_sessione = 'sql'");
    sql(SQL_GIACENZE_SESSIONE);
    sql("COMMIT");
    const std::string g = "(total(g.giacenza) / 1000000.0)";
    Istruzione q(("SELECT 0, printf('%!-30.30s %!-30.30s %!-30.30s %d   ->  %!-10.10s %s', coalesce(tp.nome, ''), "
                  "coalesce(a.marca, ''), coalesce(a.modello, ''), g.deposito, " +
                  num(g) + ", coalesce(" + num("a.prezzo_listino") +
                  ", '')) FROM giacenze g CROSS JOIN articoli a CROSS JOIN tipologie tp "
                  "WHERE g.righe > 0 AND a.id_articolo = g.articolo AND a.mov_magazzino = 1 "
                  "AND tp.id_tipologia = a.tipologia "
                  "GROUP BY tp.nome, a.marca, a.modello, g.deposito, a.prezzo_listino "
                  "ORDER BY tp.nome DESC, a.marca, a.modello, g.deposito, a.prezzo_listino")
                     .c_str());
    return tutte_le_righe(q);
}

namespace {

// The window opened and every row read: the list with its value line, the session's rows.
void magazzino_programma(benchmark::State &stato)
{
    for (auto _ : stato) {
        warehouse::magazzino vista;
        vista.completa_caricamento();
    }
}

// The kept stock rebuilt from every stored line (what a file found out of step gets once).
void ricostruzione_programma(benchmark::State &stato)
{
    for (auto _ : stato) {
        stato.PauseTiming();
        sql("DELETE FROM giacenze_regola");
        stato.ResumeTiming();
        if (!warehouse::ricostruisci_giacenze()) {
            stato.SkipWithError("ricostruzione non riuscita");
            break;
        }
    }
}

// The same sums, each direction grouped on its own from its headers and their lines.
void ricostruisci_sql()
{
    sql("BEGIN IMMEDIATE");
    sql("DELETE FROM giacenze");
    for (const std::string d : {"uscita", "entrata"}) {
        const std::string verso = d == "uscita" ? "-" : "";
        sql(("INSERT INTO giacenze (articolo, deposito, direzione, righe, giacenza, netto) "
             "SELECT e.id_articolo, coalesce(f.magazzino_" +
             d + ", 0), " + verso + "1, count(*), total(" + verso +
             "round(coalesce(e.quantita, 0) * 1000000) * t.segno), total(" + verso +
             "round(coalesce(e.quantita, 0) * 1000000)) FROM fatture_" + d +
             " f CROSS JOIN v_tipologie_documenti t CROSS JOIN elementi_fatturati e "
             "WHERE t.tipo = f.tipologia_fattura AND t.magazzino = 1 AND e.id_fattura = f.id_fattura "
             "AND e.id_articolo IS NOT NULL GROUP BY 1, 2")
                .c_str());
    }
    sql("DELETE FROM giacenze_regola");
    sql(("INSERT INTO giacenze_regola (versione) VALUES (" + std::to_string(warehouse::REGOLA_GIACENZE) + ")").c_str());
    sql("COMMIT");
}

void ricostruzione_sql(benchmark::State &stato)
{
    for (auto _ : stato)
        ricostruisci_sql();
}

// The kept rows as one text, to compare two rebuilds.
std::string giacenze_tenute()
{
    Istruzione q("SELECT group_concat(r, ';') FROM (SELECT articolo || '|' || deposito || '|' || direzione || '|' "
                 "|| righe || '|' || giacenza || '|' || netto AS r FROM giacenze WHERE righe <> 0 "
                 "ORDER BY articolo, deposito, direzione)");
    q.riga();
    return q.testo(0);
}

// ---- movements ----

// The movement rows of one direction, as plain columns. `articolo`: one article, quantities times
// the type's segno and the type's name as label; otherwise every stock-managed article.
std::string movimenti(bool entrata, bool articolo, const std::string &condizioni)
{
    const std::string testata = entrata ? "fatture_entrata" : "fatture_uscita";
    const std::string dep = entrata ? "f.magazzino_entrata" : "f.magazzino_uscita";
    const std::string rif = entrata ? "f.riferimento_acquisto" : "NULL";
    const std::string verso = entrata ? "1" : "-1";
    if (articolo)
        return "SELECT e.id_articolo, t.nome AS et, f.numero, f.ragione_sociale_dest AS rs, f.data, " + rif +
               " AS rif, e.prezzo_unitario AS pu, t.segno * e.quantita AS q, " + verso + " AS v, " + dep +
               " AS mag, e.rowid AS riga FROM elementi_fatturati e CROSS JOIN " + testata +
               " f CROSS JOIN v_tipologie_documenti t WHERE e.id_articolo = ?1 AND f.id_fattura = e.id_fattura "
               "AND t.tipo = f.tipologia_fattura AND t.magazzino = 1" +
               condizioni;
    return "SELECT e.id_articolo, coalesce(a.marca, '') || ' - ' || coalesce(a.modello, '') AS et, f.numero, "
           "f.ragione_sociale_dest AS rs, f.data, " +
           rif + " AS rif, e.prezzo_unitario AS pu, e.quantita AS q, " + verso + " AS v, " + dep +
           " AS mag, e.rowid AS riga FROM tipologie_documenti t CROSS JOIN " + testata +
           " f CROSS JOIN elementi_fatturati e CROSS JOIN articoli a WHERE t.magazzino = 1 "
           "AND f.tipologia_fattura = t.tipo AND e.id_fattura = f.id_fattura AND a.id_articolo = e.id_articolo "
           "AND a.mov_magazzino = 1" +
           condizioni;
}

// The window whose rows the plain SQL writes (under its own session name), as the program does.
std::string finestra_movimenti(bool articolo)
{
    return articolo ? warehouse::FINESTRA_ARTICOLO : warehouse::FINESTRA_TOTALI;
}

// The work table the window's rows go to (each window has its own).
std::string tabella_movimenti(bool articolo)
{
    return warehouse::tabella_movimenti(QString::fromStdString(finestra_movimenti(articolo))).toStdString();
}

// A text as the movement tables keep it: cut to its width, no trailing blanks, Null as empty.
std::string colonna_sql(const std::string &x, int larghezza)
{
    return "rtrim(substr(coalesce(" + x + ", ''), 1, " + std::to_string(larghezza) + "))";
}

std::string inserisci_movimenti(bool articolo, const std::string &condizioni)
{
    const std::string q = colonna_sql(num("m.q"), 10);
    return "INSERT INTO " + tabella_movimenti(articolo) +
           " (id_articolo, nome, numero, rag_soc, data, rif, pu, dare, avere, mag, "
           "id_sessione, finestra, verso, quantita, prezzo) SELECT m.id_articolo, " +
           colonna_sql("m.et", 30) + ", " + colonna_sql(num("m.numero"), 10) + ", " + colonna_sql("m.rs", 30) +
           ", m.data, " + colonna_sql("m.rif", 15) + ", " + colonna_sql(num("m.pu"), 10) + ", CASE WHEN m.v = 1 THEN " +
           q + " ELSE '' END, CASE WHEN m.v = -1 THEN " + q + " ELSE '' END, " + colonna_sql(num("m.mag"), 4) +
           ", 'sql', '" + finestra_movimenti(articolo) + "', m.v, m.q, m.pu FROM (" +
           movimenti(true, articolo, condizioni) + " UNION ALL " + movimenti(false, articolo, condizioni) +
           ") m ORDER BY m.data, m.v DESC, m.riga";
}

// The choice of an article: its movements and its stock per deposit written, its net quantity and
// last prices read, the first page of movements and the stock list read back.
double scelta_articolo_diretta(qint64 id)
{
    sql("BEGIN");
    sql("DELETE FROM mastro_articoli WHERE id_sessione = 'sql' AND finestra = 'Movimenti_articoli'");
    Istruzione(inserisci_movimenti(true, "").c_str()).i(id).esegui();
    sql("DELETE FROM magazzino WHERE id_sessione = 'sql'");
    Istruzione((std::string(SQL_GIACENZE_SESSIONE) + " AND g.articolo = ?1").c_str()).i(id).esegui();
    sql("COMMIT");
    // The net quantity and the last prices from the rows just written, in date order.
    Istruzione tot("SELECT total(verso * quantita), (SELECT prezzo FROM mastro_articoli WHERE id_sessione = 'sql' "
                   "AND finestra = 'Movimenti_articoli' AND verso = 1 ORDER BY rowid DESC LIMIT 1), "
                   "(SELECT prezzo FROM mastro_articoli WHERE id_sessione = 'sql' AND finestra = 'Movimenti_articoli' "
                   "AND verso = -1 ORDER BY rowid DESC LIMIT 1) FROM mastro_articoli WHERE id_sessione = 'sql' "
                   "AND finestra = 'Movimenti_articoli'");
    tot.riga();
    const double netto = tot.reale(0);
    benchmark::DoNotOptimize(tot.reale(1) + tot.reale(2));
    Istruzione righe("SELECT mag, nome, numero, rag_soc, data, rif, dare, avere, pu FROM mastro_articoli "
                     "WHERE id_sessione = 'sql' AND finestra = 'Movimenti_articoli' ORDER BY rowid LIMIT 256");
    while (righe.riga())
        righe.leggi_tutto();
    Istruzione stock("SELECT sum(m.giacenza), tp.nome, a.marca, a.modello, a.prezzo_listino, m.magazzino "
                     "FROM magazzino m CROSS JOIN articoli a CROSS JOIN tipologie tp WHERE m.id_sessione = 'sql' "
                     "AND a.id_articolo = m.articolo AND tp.id_tipologia = a.tipologia "
                     "GROUP BY tp.nome, a.marca, a.modello, a.prezzo_listino, m.magazzino ORDER BY tp.nome DESC");
    while (stock.riga())
        stock.leggi_tutto();
    return netto;
}

double tipico_sql()
{
    return scelta_articolo_diretta(articolo_tipico);
}
double movimentato_sql()
{
    return scelta_articolo_diretta(articolo_movimentato);
}

bool scelta_programma(qint64 id)
{
    finestra_articolo->carica_documenti(id);
    return fino_al_risultato([] { return finestra_articolo->movimenti()->rowCount() > 0; });
}
bool tipico_programma()
{
    return scelta_programma(articolo_tipico);
}
bool movimentato_programma()
{
    return scelta_programma(articolo_movimentato);
}

// Movements of every article, of the busiest year or of every year, and the first page read.
qint64 periodo_sql(bool anno)
{
    sql("BEGIN");
    sql("DELETE FROM mastro_articoli_periodo WHERE id_sessione = 'sql' AND finestra = 'movimenti_totali_articoli'");
    Istruzione ins(inserisci_movimenti(false, anno ? " AND f.data >= ?1 AND f.data <= ?2" : "").c_str());
    if (anno)
        ins.t(inizio_anno()).t(fine_anno());
    ins.esegui();
    sql("COMMIT");
    Istruzione righe("SELECT mag, nome, numero, rag_soc, data, rif, dare, avere, pu FROM mastro_articoli_periodo "
                     "WHERE id_sessione = 'sql' AND finestra = 'movimenti_totali_articoli' ORDER BY rowid LIMIT 256");
    while (righe.riga())
        righe.leggi_tutto();
    return 1;
}
qint64 anno_sql()
{
    return periodo_sql(true);
}
qint64 tutti_sql()
{
    return periodo_sql(false);
}

int periodo_programma(bool anno)
{
    finestra_periodo->Text7->setText(anno ? QStringLiteral("01/01/%1").arg(ANNO) : QString());
    finestra_periodo->Text8->setText(anno ? QStringLiteral("31/12/%1").arg(ANNO) : QString());
    finestra_periodo->carica_documenti();
    fino_al_risultato([] { return finestra_periodo->movimenti()->rowCount() > 0; });
    // The list shows its first page.
    for (int r = 0; r < PAGINA; ++r)
        benchmark::DoNotOptimize(finestra_periodo->movimenti()->testo_riga(r));
    return finestra_periodo->movimenti()->rowCount();
}
int anno_programma()
{
    return periodo_programma(true);
}
int tutti_programma()
{
    return periodo_programma(false);
}

// ---- a save of another copy while every year's movements are written ----

// Another running copy of the program: a connection of its own on the working copy, with the
// program's wait for a busy file.
sqlite3 *altra_copia = nullptr;
// How far into a rebuild the other copy first saves, and how far apart it saves again.
constexpr auto DOPO = std::chrono::milliseconds(500);
constexpr auto ANCORA = std::chrono::milliseconds(200);

// The other copy's save of one row, timed from its start to its commit, or to its giving up
// (counted apart).
void salva_dall_altra_copia(benchmark::State &stato)
{
    if (sqlite3_exec(altra_copia,
                     "BEGIN IMMEDIATE; INSERT OR REPLACE INTO parametri (nome_parametro, valore_parametro)"
                     " VALUES ('altra copia', '1'); COMMIT",
                     nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(altra_copia, "ROLLBACK", nullptr, nullptr, nullptr);
        stato.counters["non_riusciti"] += 1;
    }
}

// Saves one after another while a rebuild runs, `riavvia` starting a new one (untimed) whenever
// the last has ended; at the end the rebuild still running is waited for and the rows saved go.
void salvataggi_durante(benchmark::State &stato, const std::function<bool()> &in_corso,
                        const std::function<void()> &riavvia)
{
    stato.counters["non_riusciti"] = 0;
    for (auto _ : stato) {
        stato.PauseTiming();
        if (in_corso()) {
            std::this_thread::sleep_for(ANCORA);
        } else {
            riavvia();
            std::this_thread::sleep_for(DOPO);
        }
        stato.ResumeTiming();
        salva_dall_altra_copia(stato);
    }
    while (in_corso())
        std::this_thread::sleep_for(ANCORA);
    sql("DELETE FROM parametri WHERE nome_parametro = 'altra copia'");
}

void salvataggio_programma(benchmark::State &stato)
{
    finestra_periodo->Text7->clear();
    finestra_periodo->Text8->clear();
    // The list stays empty until the rows of a rebuild are all there.
    salvataggi_durante(
        stato,
        [] {
            QCoreApplication::processEvents();
            return finestra_periodo->movimenti()->rowCount() == 0;
        },
        [] { finestra_periodo->carica_documenti(); });
}

// The plain SQL's rebuild, one transaction on a connection of its own, in the session's work file.
void salvataggio_sql(benchmark::State &stato)
{
    const QByteArray file = QFile::encodeName(percorso_applicazione(QStringLiteral("db.mdb")));
    const QByteArray lavoro =
        QFile::encodeName(dati::cartella_lavoro(percorso_applicazione(QStringLiteral("db.mdb")), SESSIONE) +
                          QStringLiteral("/mastro_articoli_periodo.db"));
    std::thread ricostruzione;
    std::atomic_bool finita{true};
    salvataggi_durante(
        stato, [&finita] { return !finita; },
        [&] {
            if (ricostruzione.joinable())
                ricostruzione.join();
            finita = false;
            ricostruzione = std::thread([&file, &lavoro, &finita] {
                sqlite3 *c = nullptr;
                sqlite3_open_v2(file.constData(), &c, SQLITE_OPEN_READWRITE, nullptr);
                sqlite3_busy_timeout(c, 5000);
                char *attacca =
                    sqlite3_mprintf("ATTACH DATABASE %Q AS lavoro_mastro_articoli_periodo", lavoro.constData());
                sqlite3_exec(c, attacca, nullptr, nullptr, nullptr);
                sqlite3_free(attacca);
                const std::string testo = "BEGIN; DELETE FROM mastro_articoli_periodo WHERE id_sessione = 'sql'"
                                          " AND finestra = 'movimenti_totali_articoli'; " +
                                          inserisci_movimenti(false, "") + "; COMMIT";
                sqlite3_exec(c, testo.c_str(), nullptr, nullptr, nullptr);
                sqlite3_close(c);
                finita = true;
            });
        });
    if (ricostruzione.joinable())
        ricostruzione.join();
}

// ---- an article chosen while every year's movements are written ----

// The busiest article chosen in its window while the period window reads every year, timed from
// the choice to its result; the period window's reading is started again (untimed) whenever it
// has ended. Each window writes a work table of its own, so the choice never waits for the
// reading. The plain SQL is the same choice with nothing else running.
void scelta_durante_programma(benchmark::State &stato)
{
    finestra_periodo->Text7->clear();
    finestra_periodo->Text8->clear();
    bool avviata = false;
    for (auto _ : stato) {
        stato.PauseTiming();
        QCoreApplication::processEvents();
        if (!avviata || finestra_periodo->movimenti()->rowCount() != 0) {
            finestra_periodo->carica_documenti();
            std::this_thread::sleep_for(DOPO);
            avviata = true;
        }
        stato.ResumeTiming();
        if (!scelta_programma(articolo_movimentato)) {
            stato.SkipWithError("scelta non riuscita");
            break;
        }
    }
    app::CalcoloDiFondo::attendi_tutti();
}

// The program's rows and the plain SQL's rows of a work table are the same (those of `finestra`,
// when given); for the movements, in the same order (the stock rows have none).
bool stesse_righe_lavoro(const char *cosa, const char *tabella, const char *colonne, bool in_ordine,
                         const std::string &finestra = {})
{
    const std::string dove = finestra.empty() ? std::string() : " AND finestra = '" + finestra + "'";
    const std::string righe = std::string("SELECT ") + (in_ordine ? "row_number() OVER (ORDER BY rowid), " : "") +
                              colonne + " FROM " + tabella + " WHERE id_sessione = ";
    Istruzione q(("SELECT (SELECT count(*) FROM " + std::string(tabella) + " WHERE id_sessione = ?1" + dove +
                  ") = (SELECT count(*) FROM " + tabella + " WHERE id_sessione = 'sql'" + dove + ") AND NOT EXISTS (" +
                  righe + "?1" + dove + " EXCEPT " + righe + "'sql'" + dove + "), (SELECT count(*) FROM " + tabella +
                  " WHERE id_sessione = ?1" + dove + ")")
                     .c_str());
    q.t(s(SESSIONE));
    q.riga();
    std::printf("%s: %lld righe di %s\n", cosa, static_cast<long long>(q.intero(1)), tabella);
    return stessa_risposta(cosa, q.intero(0), qint64(1));
}

const char *const COLONNE_MASTRO = "id_articolo, nome, numero, rag_soc, data, rif, pu, dare, avere, mag";
const char *const COLONNE_MAGAZZINO = "articolo, giacenza, magazzino";

std::vector<Operazione> operazioni()
{
    return {
        {"magazzino", "Visualizza Magazzino: apertura, tutte le righe (giacenze di ogni articolo e deposito)",
         magazzino_programma, ogni_volta<magazzino_sql>},
        {"giacenze_ricostruzione", "Giacenze tenute: ricostruzione dalle righe di tutta la storia",
         ricostruzione_programma, ricostruzione_sql},
        {"movimenti_articolo", "Movimenti per Articolo: scelta di un articolo tipico", al_risultato<tipico_programma>,
         ogni_volta<tipico_sql>},
        {"movimenti_articolo_max", "Movimenti per Articolo: scelta dell'articolo più movimentato",
         al_risultato<movimentato_programma>, ogni_volta<movimentato_sql>},
        {"movimenti_anno", "Movimenti di Magazzino: un anno", al_risultato<anno_programma>, ogni_volta<anno_sql>},
        {"movimenti_tutti", "Movimenti di Magazzino: tutti gli anni", al_risultato<tutti_programma>,
         ogni_volta<tutti_sql>},
        {"movimenti_articolo_durante",
         "Movimenti per Articolo: scelta dell'articolo più movimentato durante la lettura di tutti gli anni",
         scelta_durante_programma, ogni_volta<movimentato_sql>},
        {"movimenti_salvataggio",
         "Movimenti di Magazzino, tutti gli anni: salvataggio di un'altra copia durante la scrittura (attesa)",
         salvataggio_programma, salvataggio_sql, false, 15},
    };
}

bool prepara()
{
    id_sessione_corrente = SESSIONE;
    // A failed rebuild shows its message; here it is recorded, not waited on.
    piattaforma::imposta_backend_messaggi(&messaggi);
    {
        // Finished before the rebuilds write: an open read would keep them from committing.
        Istruzione mediano("SELECT id_articolo FROM (SELECT id_articolo, count(*) AS n FROM elementi_fatturati "
                           "GROUP BY id_articolo) ORDER BY n, id_articolo LIMIT 1 OFFSET "
                           "(SELECT count(DISTINCT id_articolo) / 2 FROM elementi_fatturati)");
        mediano.riga();
        articolo_tipico = mediano.intero(0);
        Istruzione busy("SELECT e.id_articolo FROM elementi_fatturati e JOIN articoli a "
                        "ON a.id_articolo = e.id_articolo WHERE a.mov_magazzino = 1 GROUP BY e.id_articolo "
                        "ORDER BY count(*) DESC LIMIT 1");
        busy.riga();
        articolo_movimentato = busy.intero(0);
    }

    {
        // The kept stock as the data set's writes left it, as plain SQL rebuilds it from the lines
        // and as the program does.
        const std::string generate = giacenze_tenute();
        ricostruisci_sql();
        const std::string ricostruite = giacenze_tenute();
        sql("DELETE FROM giacenze_regola");
        if (!warehouse::ricostruisci_giacenze() ||
            !stessa_risposta("giacenze tenute dalle scritture", generate, ricostruite) ||
            !stessa_risposta("giacenze ricostruite", giacenze_tenute(), ricostruite))
            return false;
    }
    {
        warehouse::magazzino vista;
        vista.completa_caricamento();
        Righe programma = righe_programma(vista.List1);
        programma.pop_back(); // the value line
        if (!messaggi.mostrati.isEmpty()) {
            std::fprintf(stderr, "bench_brivao: %s\n", qPrintable(messaggi.ultimo()));
            return false;
        }
        if (!stesse_righe("magazzino", programma, magazzino_sql()) ||
            !stesse_righe_lavoro("magazzino", "magazzino", COLONNE_MAGAZZINO, false))
            return false;
    }
    finestra_articolo = std::make_unique<warehouse::Movimenti_articoli>();
    finestra_periodo = std::make_unique<warehouse::movimenti_totali_articoli>();
    for (qint64 id : {articolo_tipico, articolo_movimentato}) {
        if (!scelta_programma(id) || !app::CalcoloDiFondo::attendi_tutti())
            return false;
        const double netto = scelta_articolo_diretta(id);
        if (!stesse_righe_lavoro("movimenti dell'articolo", "mastro_articoli", COLONNE_MASTRO, true,
                                 finestra_movimenti(true)) ||
            !stesse_righe_lavoro("giacenze dell'articolo", "magazzino", COLONNE_MAGAZZINO, false) ||
            !stessa_risposta("giacenza netta", finestra_articolo->Text4->text(), numero_testo(netto)))
            return false;
    }
    for (bool anno : {true, false}) {
        periodo_programma(anno);
        app::CalcoloDiFondo::attendi_tutti();
        periodo_sql(anno);
        if (!stesse_righe_lavoro(anno ? "movimenti dell'anno" : "movimenti di tutti gli anni",
                                 tabella_movimenti(false).c_str(), COLONNE_MASTRO, true, finestra_movimenti(false)))
            return false;
    }
    // Every timing starts from empty work rows, not from the million rows the checks left.
    for (const char *tabella : {"mastro_articoli", "mastro_articoli_periodo", "magazzino"})
        Istruzione((std::string("DELETE FROM ") + tabella + " WHERE id_sessione IN (?1, 'sql')").c_str())
            .t(s(SESSIONE))
            .esegui();
    if (sqlite3_open_v2(QFile::encodeName(percorso_applicazione(QStringLiteral("db.mdb"))).constData(), &altra_copia,
                        SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(altra_copia, 5000);
    std::printf("articolo tipico: %lld, più movimentato: %lld\n", static_cast<long long>(articolo_tipico),
                static_cast<long long>(articolo_movimentato));
    return true;
}

void chiudi()
{
    finestra_articolo.reset();
    finestra_periodo.reset();
    app::CalcoloDiFondo::attendi_tutti();
    sqlite3_close(altra_copia);
    altra_copia = nullptr;
}

const bool registrato = registra_gruppo({60, "magazzino", operazioni, prepara, chiudi});

} // namespace

void banco::scelta_articolo_sql(qint64 id)
{
    benchmark::DoNotOptimize(scelta_articolo_diretta(id));
}

void banco::movimenti_di_tutti_gli_anni_sql()
{
    tutti_sql();
}
