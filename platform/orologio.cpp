/*
 * Switches between the real clock and generator and a fixed date, time and list of random values.
 * imposta_orologio_fisso turns the switch on and rewinds the list, ripristina_orologio turns it
 * off, and every reader checks the switch on each call.
 */
#include "platform/orologio.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace piattaforma {

namespace {
bool fisso = false;
QDate data_fissa;
QTime ora_fissa;
QList<double> casuali_fissi;
qsizetype prossimo_casuale = 0;
// Seeded from the current milliseconds at start-up; rimescola reseeds it the same way.
QRandomGenerator generatore(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
} // namespace

QDate oggi() { return fisso ? data_fissa : QDate::currentDate(); }
QTime adesso() { return fisso ? ora_fissa : QTime::currentTime(); }
QString oggi_testo() { return oggi().toString(QStringLiteral("dd/MM/yyyy")); }
QString ora_testo() { return adesso().toString(QStringLiteral("HH.mm.ss")); }

double casuale()
{
    if (fisso) {
        if (casuali_fissi.isEmpty())
            return 0.0;
        // Cycles through the list: with {0.2, 0.7} the calls return 0.2, 0.7, 0.2, and so on.
        const double v = casuali_fissi.at(prossimo_casuale % casuali_fissi.size());
        ++prossimo_casuale;
        return v;
    }
    return generatore.generateDouble();
}

void rimescola()
{
    // While the clock is fixed the generator is left alone.
    if (!fisso)
        generatore.seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
}

void imposta_orologio_fisso(const QDate &data, const QTime &ora, const QList<double> &casuali)
{
    fisso = true;
    data_fissa = data;
    ora_fissa = ora;
    casuali_fissi = casuali;
    prossimo_casuale = 0;
}

void ripristina_orologio()
{
    fisso = false;
    casuali_fissi.clear();
    prossimo_casuale = 0;
}

} // namespace piattaforma
