#include "documents/stampa_documento.h"

#include "app/avanzamento.h"
#include "app/modulo.h"
#include "reports/report.h"

#include <QApplication>

namespace documenti {

namespace {

// The control set for one document's print, from what was read of it.
ControlloReport controllo_stampa(StampaFattura &&letta, const QString &intestazione)
{
    ControlloReport report;
    report.imposta_righe(letta.nomi, std::move(letta.righe));
    report.imposta_titolo(intestazione);
    // No header (a document not saved yet) leaves the layout name empty: the print then fails
    // on the missing file and says so.
    report.imposta_file(percorso_applicazione(letta.report));
    report.imposta_massimizzata(true);
    return report;
}

} // namespace

void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    StampaFattura letta = stampa_fattura_letta(id_fattura);
    report = controllo_stampa(std::move(letta), intestazione_azienda());
}

QList<ControlloReport> prepara_stampe_fatture(const QStringList &id_fatture)
{
    QList<ControlloReport> stampe;
    stampe.reserve(id_fatture.size());
    // Many documents take a while: a busy box after half a second.
    app::Avanzamento attesa(QApplication::activeWindow(), QStringLiteral("Lettura dei documenti..."));
    const QString intestazione = intestazione_azienda();
    LettoreStampe lettore;
    for (const QString &id : id_fatture)
        stampe << controllo_stampa(lettore.leggi(id), intestazione);
    return stampe;
}

bool stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    prepara_stampa_fattura(report, id_fattura);
    // The control reports its own failures (missing layout, failing query) in a message box.
    return report.stampa();
}

} // namespace documenti
