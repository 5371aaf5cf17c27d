#include "documents/stampa_documento.h"

#include "app/modulo.h"
#include "reports/report.h"

namespace documenti {

void prepara_stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    // No header (a document not saved yet) leaves the layout name empty: the print then fails
    // on the missing file and says so.
    const QString nome_report =
        testo(valore_singolo(QStringLiteral("select tipologie_documenti.report from tipologie_documenti, fatture_uscita"
                                            " where tipologie_documenti.tipo = fatture_uscita.tipologia_fattura"
                                            " and fatture_uscita.id_fattura = ?"),
                             {id_fattura}));
    const QueryStampa q = query_stampa_fattura(id_fattura);
    report.reset();
    report.imposta_query(q.sql, q.valori);
    report.imposta_titolo(intestazione_azienda());
    report.imposta_file(percorso_applicazione(nome_report));
    report.imposta_massimizzata(true);
}

bool stampa_fattura(ControlloReport &report, const QString &id_fattura)
{
    prepara_stampa_fattura(report, id_fattura);
    // The control reports its own failures (missing layout, failing query) in a message box.
    return report.stampa();
}

} // namespace documenti
