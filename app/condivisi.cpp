/*
 * Holds the values shared for the whole run and small helpers that need no window. Those helpers
 * cover the application folder with an override, day/month/year texts reordered or read for their
 * year through one splitter, a parameter read from table parametri, fixed-width list columns, a
 * fresh id tested against a caller's check, and a party kind's letter. The date helpers hand back
 * unchanged any text they cannot split.
 */
#include "app/condivisi.h"

#include "db/query.h"
#include "platform/orologio.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

QString titolo_programma;
QString versione_programma;
QString ragione_sociale_azienda;
QString id_sessione_corrente;
int anno_corrente = 0;
qint64 id_articolo_selezionato = 0;

namespace {
QString cartella_impostata;
}

// An empty override, whether the starting value or one set later, falls back to the executable's
// folder.
QString cartella_applicazione()
{
    if (!cartella_impostata.isEmpty())
        return cartella_impostata;
    return QCoreApplication::applicationDirPath();
}

void imposta_cartella_applicazione(const QString &cartella)
{
    cartella_impostata = cartella;
}

QString percorso_applicazione(const QString &nome_file)
{
    return QDir(cartella_applicazione()).filePath(nome_file);
}

namespace {

// The three parts of a day/month/year text, split at the first two "/".
struct PartiData
{
    QString giorno, mese, anno;
    bool due_barre = false;
};

// Example: "5/3/24" gives giorno "5", mese "3", anno "24"; "1/2/3/4" puts "3/4" in anno; "2024"
// fills only anno.
PartiData dividi_data(const QString &data)
{
    PartiData p;
    const qsizetype p1 = data.indexOf(QLatin1Char('/'));
    const qsizetype p2 = p1 < 0 ? -1 : data.indexOf(QLatin1Char('/'), p1 + 1);
    if (p1 < 0 || p2 < 0) {
        // Fewer than two "/": the whole text is the year part.
        p.anno = data;
        return p;
    }
    p.due_barre = true;
    p.giorno = data.left(p1);
    p.mese = data.mid(p1 + 1, p2 - p1 - 1);
    p.anno = data.mid(p2 + 1);
    return p;
}

} // namespace

QString data_mese_giorno_anno(const QString &data)
{
    const PartiData p = dividi_data(data);
    // A text without two bars comes back unchanged, so "2024" stays "2024".
    if (!p.due_barre)
        return data;
    return p.mese + QLatin1Char('/') + p.giorno + QLatin1Char('/') + p.anno;
}

QString data_anno_mese_giorno(const QString &data)
{
    const PartiData p = dividi_data(data);
    if (!p.due_barre)
        return data;
    return p.anno + QLatin1Char('-') + p.mese + QLatin1Char('-') + p.giorno;
}

int dammi_anno(const QString &data)
{
    const QString anno = dividi_data(data).anno;
    bool ok = false;
    const int n = anno.toInt(&ok);
    // Example: "24" gives 2024 and "2024" gives 2024, while " 24" fails the trim test and "024"
    // has three characters, so both give 0.
    if (!ok || anno.trimmed() != anno)
        return 0;
    if (anno.size() == 4)
        return n;
    if (anno.size() == 2)
        return 2000 + n;
    return 0;
}

QString leggi_parametro(const QString &nome_parametro)
{
    return dati::testo(dati::valore_singolo(
        QStringLiteral("select valore_parametro from parametri where nome_parametro = ?"), {nome_parametro}));
}

QString colonna(const QVariant &valore, int larghezza)
{
    // Truncation is on: "abcdefg" at width 5 gives "abcde", and "abc" gives "abc" and two blanks.
    return dati::testo(valore).leftJustified(larghezza, QLatin1Char(' '), true);
}

QString crea_id(const std::function<bool(const QString &)> &occupato)
{
    piattaforma::rimescola();
    QString base = (piattaforma::oggi_testo() + piattaforma::ora_testo()).trimmed();
    base.remove(QLatin1Char('/'));
    base.remove(QLatin1Char('.'));
    QString id;
    // Without occupato the first draw is returned, so the loop below only ever runs with a test to
    // call.
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
        id = base + QString::number(static_cast<int>(piattaforma::casuale() * 100.0));
        if (!occupato || !occupato(id))
            return id;
    }
    // Every draw was taken (a hundred ids in the same second): lengthen the random part.
    for (int extra = 0;; ++extra) {
        // The numbers here start at 100, past the 0 to 99 the draws above give, so they cannot
        // repeat a value already refused.
        id = base + QString::number(100 + extra);
        if (!occupato(id))
            return id;
    }
}

QString lettera_tipo_cf(int tipo_cf)
{
    switch (tipo_cf) {
    case 1:
        return QStringLiteral("C");
    case 2:
    case 6:
        return QStringLiteral("F");
    case 3:
        return QStringLiteral("B");
    case 4:
        return QStringLiteral("G");
    case 5:
        return QStringLiteral("E");
    default:
        return QString();
    }
}

} // namespace app
