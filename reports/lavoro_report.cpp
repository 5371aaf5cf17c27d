// A job of several reports, paged one after the other.
#include "reports/documento_report.h"

#include <QElapsedTimer>
#include <algorithm>

namespace report {

// ---------------------------------------------------------------------------------------------
// A job of several reports
// ---------------------------------------------------------------------------------------------

Lavoro::Lavoro(const std::vector<std::shared_ptr<const StampaPronta>> &parti, const Foglio &foglio)
    : pagina(foglio)
{
    // One pagination per report, all on the same sheet and in the given order; page numbers across
    // the job follow this order.
    for (const auto &p : parti)
        impaginate.push_back(std::make_unique<Impaginazione>(p, foglio));
}

// Counts reports in order, skipping finished ones, and stops at the first that does not finish, so
// later reports are not started. ms <= 0 passes 0 to every report; otherwise each gets what is
// left of the budget, at least 1.
bool Lavoro::conta(int ms)
{
    QElapsedTimer orologio;
    orologio.start();
    for (const auto &p : impaginate) {
        if (p->contata())
            continue;
        // Example: ms = 100 with 70 ms already spent gives the next report 30 ms; at 100 ms or
        // more the job returns false before calling it.
        const qint64 resta = ms <= 0 ? 0 : ms - orologio.elapsed();
        if ((ms > 0 && resta <= 0) || !p->conta(int(std::max<qint64>(ms <= 0 ? 0 : 1, resta))))
            return false;
    }
    return true;
}

// Only the first uncounted report decides; a fully counted job is never waiting.
bool Lavoro::in_attesa() const
{
    for (const auto &p : impaginate)
        if (!p->contata())
            return p->in_attesa();
    return false;
}

bool Lavoro::completo() const
{
    return std::all_of(impaginate.begin(), impaginate.end(), [](const auto &p) { return p->stampa().completa; });
}

QString Lavoro::interrotto() const
{
    for (const auto &p : impaginate)
        if (!p->stampa().interrotta.isEmpty())
            return p->stampa().interrotta;
    return QString();
}

bool Lavoro::contata() const
{
    return std::all_of(impaginate.begin(), impaginate.end(), [](const auto &p) { return p->contata(); });
}

// Each report weighs the same whatever its length; an empty job counts as done.
double Lavoro::avanzamento() const
{
    if (impaginate.empty())
        return 1;
    double fatto = 0;
    for (const auto &p : impaginate)
        fatto += p->avanzamento();
    return fatto / double(impaginate.size());
}

int Lavoro::pagine() const
{
    int n = 0;
    for (const auto &p : impaginate) {
        n += p->pagine();
        // The pages of a report after one still being counted are not known yet.
        if (!p->contata())
            break;
    }
    return n;
}

// n is a page of the whole job, zero-based. Example: reports of 3 and 5 pages, n = 4 draws page 1
// of the second. The report's total is passed only once it is counted, otherwise 0. An n past the
// end draws nothing.
void Lavoro::disegna(QPainter &painter, int n) const
{
    for (const auto &p : impaginate) {
        if (n < p->pagine()) {
            p->disegna(painter, n, p->contata() ? p->pagine() : 0);
            return;
        }
        n -= p->pagine();
    }
}

} // namespace report
