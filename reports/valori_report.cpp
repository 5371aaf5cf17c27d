// The values of a report's rows: fields, filled lines, alignments, titles, layout files.
#include "reports/valori_report.h"

#include "app/nucleo.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace report {

QVariant valore(const QStringList &nomi, const QVariantList &riga, const QString &campo)
{
    // Takes the first column with exactly that name, case included; an index past the row's end
    // also gives a null QVariant.
    const qsizetype i = nomi.indexOf(campo);
    return i < 0 ? QVariant() : riga.value(i);
}

QString riempi(const RigaTesto &r, const QStringList &nomi, const QVariantList *riga, bool *vuota)
{
    // testi holds one more entry than segnaposti, the texts around the placeholders. For example,
    // testi {"N. ", " / ", ""} with segnaposti {numero, serie} gives "N. 12 / A".
    QString t = r.testi.value(0);
    // A line with no placeholders starts as not empty, so it is never reported empty.
    bool tutti_vuoti = !r.segnaposti.isEmpty();
    for (qsizetype i = 0; i < r.segnaposti.size(); ++i) {
        const Segnaposto &s = r.segnaposti[i];
        const QString v = riga ? formatta(valore(nomi, *riga, s.campo), s.formato) : QString();
        if (!v.isEmpty())
            tutti_vuoti = false;
        t += v + r.testi.value(i + 1);
    }
    if (vuota)
        *vuota = tutti_vuoti;
    return t;
}

QVariant valore_riepilogo(const ColonnaRiepilogo &c, const QStringList &nomi, const QVariantList &riga)
{
    if (!c.espressione)
        return valore(nomi, riga, c.campo);
    return c.espressione->calcola(
        [&](const QString &campo) { return valore_numerico(valore(nomi, riga, campo)).value_or(0); });
}

Qt::Alignment allineamento(Allineamento a, Formato f)
{
    switch (a) {
    case Allineamento::Sinistra:
        return Qt::AlignLeft;
    case Allineamento::Destra:
        return Qt::AlignRight;
    case Allineamento::Centro:
        return Qt::AlignHCenter;
    case Allineamento::Predefinito:
        break;
    }
    // With the default alignment, numeric formats go right and everything else goes left.
    return formato_numerico(f) ? Qt::AlignRight : Qt::AlignLeft;
}

QStringList righe_titolo(const QString &titolo)
{
    // Accepts CR LF, a lone CR or a lone LF as line breaks.
    static const QRegularExpression a_capo(QStringLiteral("\r\n|\r|\n"));
    QStringList righe;
    for (const QString &r : titolo.split(a_capo))
        if (!r.trimmed().isEmpty())
            righe << r.trimmed();
    return righe;
}

QString trova_file(const QString &nome)
{
    if (QFileInfo(percorso_applicazione(nome)).isFile())
        return percorso_applicazione(nome);
    const QDir cartella(cartella_applicazione());
    // Reached only when no file has the exact name; an empty string comes back when nothing
    // matches.
    for (const QString &f : cartella.entryList(QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return cartella.filePath(f);
    return QString();
}

QString nome_file_nudo(const QString &file)
{
    QString nome = file;
    // Backslashes count as folder separators, then everything up to the last separator and the
    // last colon (a drive) is dropped. For example, "C:\rpt\clienti.rpt" gives "clienti.rpt", and
    // "C:.." gives "..", which is refused below.
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    nome = nome.mid(nome.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        return QString();
    return nome;
}

} // namespace report
