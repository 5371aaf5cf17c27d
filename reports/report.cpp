#include "reports/report.h"

// Placeholder until the report engine lands.
void ControlloReport::reset() { *this = ControlloReport(); }
void ControlloReport::imposta_query(const QString &s, const QVariantList &v) { sql = s; valori = v; }
void ControlloReport::imposta_titolo(const QString &t) { titolo_report = t; }
void ControlloReport::imposta_file(const QString &f) { file_report = f; }
void ControlloReport::imposta_massimizzata(bool m) { finestra_massimizzata = m; }
bool ControlloReport::stampa() { return false; }
bool ControlloReport::stampa_su_pdf(const QString &, QString *) { return false; }
QString intestazione_azienda() { return QString(); }
bool stampa_finestra(QWidget *) { return false; }
