#pragma once
// Today's date, the time and random numbers. Tests fix them through imposta_orologio_fisso.
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace piattaforma {

QDate oggi();
QTime adesso();
QString oggi_testo();   // "dd/MM/yyyy"
QString ora_testo();    // "HH.mm.ss"
double casuale();       // uniform in [0, 1)
void rimescola();       // reseed the generator from the clock

// Fixes the clock; the random numbers are taken from the list in turn (cycling), or 0 when empty.
void imposta_orologio_fisso(const QDate &data, const QTime &ora, const QList<double> &casuali = {});
void ripristina_orologio();

} // namespace piattaforma
