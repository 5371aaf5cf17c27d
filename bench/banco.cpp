// bench_brivao [--db=FILE.mdb] [benchmark options]
// Times, on the ten-year data set made by genera_dati, the operations a user waits for: each
// once through the program's own code and once as the best plain SQL for the same answer run
// straight on SQLite, then prints a table with the ratio. The data set is copied first, so the
// saves measured here never change it. The operations come from the bench_<folder>.cpp files.
#include "bench/banco.h"

#include "app/frmLogin.h"
#include "app/modulo.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "documents/modello_documenti.h"
#include "platform/orologio.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QLocale>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unistd.h>

namespace banco {

// Opened read-write in prepara on the working copy. Every Istruzione and every sql() call runs on
// it.
sqlite3 *diretto = nullptr;
piattaforma::MessaggiRegistrati messaggi;

namespace {
// The working copy of the data set, removed on every way out.
QTemporaryDir *cartella_lavoro = nullptr;

// A function-local static, so registra_gruppo, called from other files' static initialisers, finds
// the vector already constructed whatever the order of initialisation.
std::vector<Gruppo> &gruppi()
{
    static std::vector<Gruppo> g;
    return g;
}
} // namespace

// std::exit does not destroy main's QTemporaryDir, so the working copy is removed here by hand.
// Before that, the autocommit state and the still-busy statements of both connections are printed.
void fallito(const char *dove)
{
    std::fprintf(stderr, "bench_brivao: %s: %s\n", dove, sqlite3_errmsg(diretto));
    // The dump runs only when the program's connection exposes an SQLite handle.
    if (sqlite3 *c = dati::connessione_sqlite(db())) {
        std::fprintf(stderr, "DEBUG programma autocommit=%d diretto autocommit=%d\n", sqlite3_get_autocommit(c),
                     sqlite3_get_autocommit(diretto));
        for (sqlite3_stmt *st = sqlite3_next_stmt(c, nullptr); st; st = sqlite3_next_stmt(c, st))
            if (sqlite3_stmt_busy(st))
                std::fprintf(stderr, "DEBUG aperta: %s\n", sqlite3_sql(st));
        for (sqlite3_stmt *st = sqlite3_next_stmt(diretto, nullptr); st; st = sqlite3_next_stmt(diretto, st))
            if (sqlite3_stmt_busy(st))
                std::fprintf(stderr, "DEBUG diretto aperta: %s\n", sqlite3_sql(st));
    }
    if (cartella_lavoro)
        cartella_lavoro->remove();
    std::exit(1);
}

Istruzione::Istruzione(const char *sql)
{
    // Any statement that fails to prepare ends the whole run, so a benchmark never times broken
    // SQL.
    if (sqlite3_prepare_v2(diretto, sql, -1, &st, nullptr) != SQLITE_OK)
        fallito(sql);
}

Istruzione::~Istruzione()
{
    sqlite3_finalize(st);
}

Istruzione &Istruzione::i(qint64 v)
{
    // Parameters are numbered from 1 in call order. For example, Istruzione(q).i(5).t("x") binds
    // ?1 = 5 and ?2 = "x".
    sqlite3_bind_int64(st, ++n, v);
    return *this;
}

Istruzione &Istruzione::t(const std::string &v)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary string, like the path in
    // prepara, may be passed.
    sqlite3_bind_text(st, ++n, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

Istruzione &Istruzione::r(double v)
{
    sqlite3_bind_double(st, ++n, v);
    return *this;
}

bool Istruzione::riga()
{
    // A row gives true and the end gives false. Any other code, such as a busy lock after the
    // timeout, ends the run.
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        fallito(sqlite3_sql(st));
    return rc == SQLITE_ROW;
}

std::string Istruzione::testo(int c) const
{
    const auto *p = sqlite3_column_text(st, c);
    // A NULL column reads as an empty string.
    return p ? reinterpret_cast<const char *>(p) : "";
}

void Istruzione::leggi_tutto() const
{
    // Each column is converted to text and passed to DoNotOptimize, so the conversion a screen
    // would do is not optimised away.
    for (int c = 0; c < sqlite3_column_count(st); ++c)
        benchmark::DoNotOptimize(sqlite3_column_text(st, c));
}

void sql(const char *testo)
{
    char *msg = nullptr;
    if (sqlite3_exec(diretto, testo, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::fprintf(stderr, "bench_brivao: %s: %s\n", testo, msg ? msg : "");
        sqlite3_free(msg);
        fallito("SQL");
    }
}

std::string s(const QString &q)
{
    return q.toStdString();
}

std::string forma_archivio()
{
    Istruzione q("SELECT (SELECT page_count FROM pragma_page_count()) || ' pagine, ' ||"
                 " (SELECT freelist_count FROM pragma_freelist_count()) || ' libere'");
    q.riga();
    return q.testo(0);
}

std::string inizio_anno()
{
    return std::to_string(ANNO) + "-01-01";
}

std::string fine_anno()
{
    return std::to_string(ANNO) + "-12-31";
}

// Gives up after 60000 ms and returns false. Each pass processes events for at most 5 ms, waiting
// for new ones when none are pending, so the loop does not spin.
bool fino_al_risultato(const std::function<bool()> &arrivato)
{
    QElapsedTimer orologio;
    orologio.start();
    while (!arrivato()) {
        if (orologio.elapsed() > 60000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

Righe tutte_le_righe(Istruzione &q)
{
    Righe righe;
    // Column 0 must be the id and column 1 the text.
    while (q.riga())
        righe.emplace_back(q.intero(0), q.testo(1));
    return righe;
}

Righe con_le_righe_di(Righe righe, const char *sql)
{
    Istruzione q(sql);
    while (q.riga())
        righe.emplace_back(q.intero(0), q.testo(1));
    return righe;
}

Righe pagina_sql(Istruzione &q)
{
    Righe righe;
    // The count is checked before stepping, so with PAGINA = 256 a 257th row is never fetched.
    for (int k = 0; k < PAGINA && q.riga(); ++k)
        righe.emplace_back(q.intero(0), q.testo(1));
    return righe;
}

Righe righe_programma(const documenti::ModelloRighe *m)
{
    Righe righe;
    // Reads only the rows the model already holds, at most 256, without fetching more.
    for (int r = 0; r < PAGINA && r < m->rowCount(); ++r)
        righe.emplace_back(m->id(r), s(m->testo_riga(r)));
    return righe;
}

Righe tutte_le_righe(documenti::ModelloRighe *m)
{
    // carica_tutto comes first, so rowCount covers every row rather than the first page.
    m->carica_tutto();
    Righe righe;
    for (int r = 0; r < m->rowCount(); ++r)
        righe.emplace_back(m->id(r), s(m->testo_riga(r)));
    return righe;
}

Righe righe_programma(const QListWidget *lista)
{
    Righe righe;
    for (int r = 0; r < lista->count(); ++r)
        righe.emplace_back(lista->item(r)->data(Qt::UserRole).toLongLong(), s(lista->item(r)->text()));
    return righe;
}

bool stesse_righe(const char *lista, const Righe &programma, const Righe &sql)
{
    if (programma == sql)
        return true;
    std::fprintf(stderr, "bench_brivao: %s: il programma e SQL diretto danno righe diverse (%zu e %zu)\n", lista,
                 programma.size(), sql.size());
    const auto diversa = std::mismatch(programma.begin(), programma.end(), sql.begin(), sql.end());
    // The first differing pair is printed only when both lists have an element there. When one
    // list is a prefix of the other, only the two sizes show.
    if (diversa.first != programma.end() && diversa.second != sql.end())
        std::fprintf(stderr, "  [%s]\n  [%s]\n", diversa.first->second.c_str(), diversa.second->second.c_str());
    return false;
}

bool registra_gruppo(const Gruppo &gruppo)
{
    gruppi().push_back(gruppo);
    // Re-sorted after each addition, so the groups stay ordered by ordine whatever the
    // registration order. Being a stable sort, equal ordine keeps registration order.
    std::stable_sort(gruppi().begin(), gruppi().end(),
                     [](const Gruppo &a, const Gruppo &b) { return a.ordine < b.ordine; });
    return true;
}

namespace {

// Every row of the table, group by group.
std::vector<Operazione> tutte_le_operazioni()
{
    std::vector<Operazione> tutte;
    for (const Gruppo &g : gruppi())
        for (Operazione &op : g.operazioni())
            tutte.push_back(std::move(op));
    return tutte;
}

void registra_benchmark(const std::vector<Operazione> &operazioni)
{
    for (const Operazione &op : operazioni) {
        if (op.programma) {
            auto *b = benchmark::RegisterBenchmark((op.id + "/programma").c_str(), op.programma);
            b->Unit(benchmark::kMillisecond);
            // Manual time applies only to the program's side; the plain SQL is always timed by
            // iteration length.
            if (op.tempo_misurato)
                b->UseManualTime();
            if (op.iterazioni > 0)
                b->Iterations(op.iterazioni);
        }
        if (op.sql) {
            auto *b = benchmark::RegisterBenchmark((op.id + "/sql").c_str(), op.sql);
            b->Unit(benchmark::kMillisecond);
            if (op.iterazioni > 0)
                b->Iterations(op.iterazioni);
        }
    }
}

// Opens both connections on the working copy in `cartella`, then lets each group find its rows
// and check its answers.
bool prepara(const QString &cartella)
{
    imposta_cartella_applicazione(cartella);
    // The program's own connection is opened before the plain one, on the folder just set.
    if (!apri_database())
        return false;
    {
        // As the program's start-up leaves it: readings on other connections while it writes.
        QSqlDatabase d = db();
        scrivi_in_anticipo(d);
    }
    const QString file = percorso_applicazione(QStringLiteral("db.mdb"));
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &diretto, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fallito("apertura");
    // The plain connection waits up to 5000 ms on a lock held by the program's connection before
    // stepping fails.
    sqlite3_busy_timeout(diretto, 5000);

    // "Today" is the last day of the busiest year; the session is the one a login would make,
    // with its work files. The plain SQL writes its work rows in the same files, under a session
    // name of its own ('sql').
    piattaforma::imposta_orologio_fisso(QDate(ANNO, 12, 31), QTime(10, 20, 30), {0.42});
    piattaforma::imposta_backend_messaggi(&messaggi);
    anno_corrente = ANNO;
    id_sessione_corrente = QStringLiteral("31122025102030");
    // The work files must exist before they can be attached below; a failure stops the
    // preparation.
    if (const dati::Esito e = dati::apri_lavoro(id_sessione_corrente); !e) {
        std::fprintf(stderr, "bench_brivao: %s\n", qPrintable(e.errore));
        return false;
    }
    const QString cartella_sessione = dati::cartella_lavoro(file, id_sessione_corrente);
    for (const QString &t : dati::tabelle_di_lavoro()) {
        const std::string schema = s(dati::schema_lavoro(t));
        // Each work table file of the session is attached to the plain connection under the schema
        // name the program uses for it.
        Istruzione(("ATTACH DATABASE ?1 AS " + schema).c_str())
            .t(s(QDir(cartella_sessione).filePath(t + QStringLiteral(".db"))))
            .esegui();
        sql(("PRAGMA " + schema + ".synchronous = OFF; PRAGMA " + schema + ".secure_delete = OFF;").c_str());
    }

    // Groups are prepared in ordine, and the first failure stops the run before anything is timed.
    for (const Gruppo &g : gruppi())
        if (g.prepara && !g.prepara()) {
            std::fprintf(stderr, "bench_brivao: preparazione del gruppo \"%s\" non riuscita\n", g.nome);
            return false;
        }
    return true;
}

void chiudi()
{
    for (const Gruppo &g : gruppi())
        if (g.chiudi)
            g.chiudi();
    piattaforma::imposta_backend_messaggi(nullptr);
    sqlite3_close(diretto);
    // The connections are closed only after the background workers are stopped.
    app::CalcoloDiFondo::ferma_operai();
    dati::chiudi_lavoro();
    QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
}

// The time of each benchmark, for the closing table.
class Raccoglitore : public benchmark::ConsoleReporter
{
public:
    // The time of each benchmark: the median of the repetitions when there are several.
    std::map<std::string, double> millisecondi;

    explicit Raccoglitore(bool colori)
        : ConsoleReporter(colori ? OO_Color : OO_None)
    {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &r : runs) {
            if (r.error_occurred)
                continue;
            const std::string nome = r.run_name.function_name;
            const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // A median replaces whatever time was recorded. A plain iteration's time is kept only
            // while no median has been seen for that name, so a later iteration cannot overwrite a
            // median.
            if (mediana || (r.run_type == Run::RT_Iteration && !mediane.count(nome)))
                millisecondi[nome] = r.GetAdjustedRealTime() *
                                     benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond) /
                                     benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (mediana)
                mediane.insert(nome);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> mediane;
};

void stampa_tabella(const Raccoglitore &r, const std::vector<Operazione> &operazioni)
{
    std::printf("\n| Operazione / Operation | programma (ms) | SQL diretto (ms) | rapporto |\n");
    std::printf("|---|---:|---:|---:|\n");
    for (const Operazione &op : operazioni) {
        const auto p = r.millisecondi.find(op.id + "/programma");
        const auto q = r.millisecondi.find(op.id + "/sql");
        // An operation that has no timing on either side gets no row.
        if (p == r.millisecondi.end() && q == r.millisecondi.end())
            continue;
        auto ms = [&](auto it) {
            char b[32];
            if (it == r.millisecondi.end())
                std::snprintf(b, sizeof b, "-");
            else
                std::snprintf(b, sizeof b, "%.2f", it->second);
            return std::string(b);
        };
        std::string rapporto = "-";
        // The ratio is the program's time over the plain SQL's, and only when both exist and the
        // SQL time is above zero. For example, 12.00 and 4.00 give 3.00.
        if (p != r.millisecondi.end() && q != r.millisecondi.end() && q->second > 0) {
            char b[32];
            std::snprintf(b, sizeof b, "%.2f", p->second / q->second);
            rapporto = b;
        }
        std::printf("| %s | %s | %s | %s |\n", op.nome.c_str(), ms(p).c_str(), ms(q).c_str(), rapporto.c_str());
    }
}

} // namespace
} // namespace banco

int main(int argc, char **argv)
{
    using namespace banco;
    // Our own option first; Google Benchmark takes the rest.
    QString dati = QStringLiteral(BRIVAO_BENCH_DATI);
    std::vector<char *> argomenti;
    for (int k = 0; k < argc; ++k) {
        // --db= is taken out here, so Google Benchmark never sees an option it does not know.
        if (std::strncmp(argv[k], "--db=", 5) == 0)
            dati = QString::fromLocal8Bit(argv[k] + 5);
        else
            argomenti.push_back(argv[k]);
    }
    int n = static_cast<int>(argomenti.size());
    // Windows are created even without a display, unless a platform is already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(n, argomenti.data());
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    // n and argomenti are left holding only what Google Benchmark does not consume.
    benchmark::Initialize(&n, argomenti.data());

    if (!QFile::exists(dati)) {
        std::fprintf(stderr, "bench_brivao: %s non esiste: crearlo con genera_dati\n", qPrintable(dati));
        return 1;
    }
    // The working copy lies beside the data set, on the same disk.
    QTemporaryDir cartella(QFileInfo(dati).absolutePath() + QStringLiteral("/lavoro-XXXXXX"));
    const QString copia = QDir(cartella.path()).filePath(QStringLiteral("db.mdb"));
    if (!cartella.isValid() || !QFile::copy(dati, copia)) {
        std::fprintf(stderr, "bench_brivao: impossibile copiare %s\n", qPrintable(dati));
        return 1;
    }
    // fallito needs this pointer to remove the copy, because std::exit skips cartella's
    // destructor.
    cartella_lavoro = &cartella;
    if (!prepara(cartella.path()))
        return 1;
    const std::vector<Operazione> operazioni = tutte_le_operazioni();
    registra_benchmark(operazioni);

    // Colour is used only when standard output is a terminal.
    Raccoglitore raccoglitore(isatty(fileno(stdout)) != 0);
    benchmark::RunSpecifiedBenchmarks(&raccoglitore);
    stampa_tabella(raccoglitore, operazioni);
    chiudi();
    benchmark::Shutdown();
    return 0;
}
