#pragma once
// The period boxes of the statistics and summary windows: the quarter setter ("Imposta") and the
// party combo that opens on "all parties".
#include "app/controlli.h"

#include <QString>
#include <QVariantList>
#include <optional>

class QComboBox;

// The first and last day of a quarter as the boxes show them: quarter 4 of "2015" gives
// 01/10/2015 and 31/12/2015. The year is appended as typed. nullopt (nothing to change) when the
// quarter or the year is not a whole number, or the quarter is not 1 to 4.
struct Periodo
{
    QString dal;
    QString al;
};
std::optional<Periodo> periodo_trimestre(const QString &trimestre, const QString &anno);

// The rows of a party combo: first "SU TUTTI I CLIENTI/FORNITORI" (id -1), then every party whose
// town exists, by name, as ragione_sociale (30) " " indirizzo (25) " " nomcomune (20), not
// upper-cased. `condizione` is an extra SQL condition on clienti written in the code (e.g.
// "clienti.tipo_cf < 3"), with `valori` bound to it; empty = every party.
RigheLista righe_combo_parti(const QString &condizione = QString(), const QVariantList &valori = {});

// Empties the combo and puts the rows in, each with its record id as item data; the combo's
// choice handling does not run and no entry is chosen (the text stays empty).
void riempi_combo(QComboBox *combo, const RigheLista &righe);

// Readies a combo for thousands of fixed-width rows (every party, every article): it is as wide
// as `caratteri` characters, and neither it nor its list measures the rows one by one (they all
// have one height), so the window that holds it paints at once.
void combo_lunga(QComboBox *combo, int caratteri);
