#pragma once
// Work rows made slow on purpose, so that a long rebuild can be caught half-way, with the number
// of days of documents that makes it last a few seconds on this build and machine: a sanitizer
// build writes a slow row about ten times slower than an optimised one, and the rebuild must
// neither end before it is interrupted nor outlast the tests' wait.
#include "db/lavoro.h"
#include "tests/support/ambiente_test.h"

#include <QElapsedTimer>
#include <QString>
#include <algorithm>

// The trigger that makes each row of the work table `tabella` slow (`campo` varies it row by
// row, so the engine cannot reuse a result); it stands in the table's own file, so every
// connection of the session writes slowly.
inline QString trigger_lento(const QString &tabella, const QString &campo)
{
    return QStringLiteral("create trigger %3.lento after insert on %1 begin select"
                          " length(replace(hex(zeroblob(150000 + new.%2 % 2)), '0', '1')); end")
        .arg(tabella, campo, dati::schema_lavoro(tabella));
}

// The days of documents, `righe_al_giorno` slow rows each, whose rebuild takes about three
// seconds here: between 100 days (the tests look at it past its first hundred rows) and 700.
inline int giorni_lenti(AmbienteTest &amb, int righe_al_giorno)
{
    constexpr int PROVE = 20;
    QElapsedTimer tempo;
    tempo.start();
    amb.valore(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ? - 1)"
                              " select sum(length(replace(hex(zeroblob(150000 + i % 2)), '0', '1'))) from n"),
               {PROVE});
    const double ms_per_riga = std::max<double>(tempo.nsecsElapsed() / 1e6 / PROVE, 0.01);
    return std::clamp(static_cast<int>(3000 / (ms_per_riga * righe_al_giorno)), 100, 700);
}

// How long a test waits for such a rebuild to reach a point: the days above are measured on the
// test's own connection, and a loaded machine can still make the rebuild's rows slower.
constexpr int ATTESA_RIGHE_LENTE_MS = 60000;
