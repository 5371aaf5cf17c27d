/*
 * Backs the shared routines with run-wide values and a few helpers. The program folder can be set
 * from code and otherwise falls back to the executable's folder. Query text goes through esegui,
 * which prepares it, binds values by position and logs any failure; valore_singolo and
 * leggi_parametro read the first column of the first row through it. The list and combo helpers
 * select rows from code and replay the user's click or choice handling. The date helpers split
 * day/month/year text once and reorder its parts, and crea_id builds a time-based id that the
 * caller's check must find free.
 */
#include "app/modulo.h"

#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QSqlError>

QString titolo_programma;
QString versione_programma;
QString ragione_sociale_azienda;
QString id_sessione_corrente;
int anno_corrente = 0;
qint64 id_articolo_selezionato = 0;

namespace {
// Empty means unset, so cartella_applicazione falls back to the executable's folder.
QString cartella_impostata;
}

QSqlDatabase db()
{
    // false: hands back the default connection without trying to open it.
    return QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
}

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

QVariant togli_null(const QVariant &valore)
{
    // Null becomes an empty string, so callers always get text rather than a null value.
    if (valore.isNull())
        return QString();
    return valore;
}

QString testo(const QVariant &valore)
{
    return valore.isNull() ? QString() : valore.toString();
}

void mostra_messaggio(const QString &testo)
{
    piattaforma::messaggio(testo, titolo_programma, piattaforma::Icona::Informazione);
}

void cerca_in_lista(QListWidget *lista, const QString &testo, int salta)
{
    // Upper-cased once and compared with each row's upper-cased prefix; with salta 2, "ro" matches
    // the row "01Rossi", since "ROSSI" begins with "RO".
    const QString cercato = testo.toUpper();
    for (int i = 0; i < lista->count(); ++i) {
        const QString riga = lista->item(i)->text().mid(salta);
        if (riga.left(cercato.size()).toUpper() == cercato) {
            seleziona_riga(lista, i);
            return;
        }
    }
}

namespace {

// The three parts of a day/month/year text, split at the first two "/".
struct PartiData
{
    QString giorno, mese, anno;
    bool due_barre = false;
};

PartiData dividi_data(const QString &data)
{
    PartiData p;
    const qsizetype p1 = data.indexOf(QLatin1Char('/'));
    // Only the first two "/" count: "5/3/2024/x" gives the year part "2024/x".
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
    if (!p.due_barre)
        return data;
    // "25/12/2015" becomes "12/25/2015".
    return p.mese + QLatin1Char('/') + p.giorno + QLatin1Char('/') + p.anno;
}

QString data_anno_mese_giorno(const QString &data)
{
    const PartiData p = dividi_data(data);
    if (!p.due_barre)
        return data;
    // "25/12/2015" becomes "2015-12-25".
    return p.anno + QLatin1Char('-') + p.mese + QLatin1Char('-') + p.giorno;
}

int dammi_anno(const QString &data)
{
    const QString anno = dividi_data(data).anno;
    bool ok = false;
    const int n = anno.toInt(&ok);
    // toInt accepts surrounding spaces, so the trimmed check rejects " 24"; "24" gives 2024,
    // "2015" stays 2015, and "015" gives 0.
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
    return testo(valore_singolo(QStringLiteral("select valore_parametro from parametri where nome_parametro = ?"),
                                {nome_parametro}));
}

QString colonna(const QVariant &valore, int larghezza)
{
    return testo(valore).leftJustified(larghezza, QLatin1Char(' '), true);
}

void seleziona_riga(QListWidget *lista, int riga)
{
    if (riga < 0 || riga >= lista->count())
        return;
    // setCurrentRow on the current row emits nothing, so the signal is sent by hand.
    if (lista->currentRow() == riga) {
        // Already current: Qt would not signal, but a click runs the handling again.
        emit lista->currentRowChanged(riga);
        return;
    }
    lista->setCurrentRow(riga);
}

qint64 id_riga_corrente(const QListWidget *lista)
{
    const QListWidgetItem *item = lista->currentItem();
    return item ? item->data(Qt::UserRole).toLongLong() : -1;
}

int indice_combo(const QComboBox *combo, qint64 id)
{
    // The isValid test keeps an entry without item data (which reads as 0) from matching id 0.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toLongLong() == id && combo->itemData(i).isValid())
            return i;
    return -1;
}

bool seleziona_combo(QComboBox *combo, qint64 id)
{
    const int i = indice_combo(combo, id);
    if (i < 0)
        return false;
    combo->setCurrentIndex(i);
    // setCurrentIndex emits only currentIndexChanged, so the user's activated signal is emitted by
    // hand.
    emit combo->activated(i);
    return true;
}

QString modello_like(const QString &testo, bool contiene)
{
    QString p;
    p.reserve(testo.size() + 4);
    for (QChar c : testo) {
        // LIKE wildcards and the backslash are escaped, and "*" becomes "%": "a*b_" with contiene
        // false gives "a%b\_%".
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c == QLatin1Char('*') ? QLatin1Char('%') : c;
    }
    return contiene ? QLatin1Char('%') + p + QLatin1Char('%') : p + QLatin1Char('%');
}

QSqlQuery esegui(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q(db());
    // Every caller walks its rows once, forwards: no copy of the result is kept.
    q.setForwardOnly(true);
    // An unprepared query comes back inactive, so valore_singolo returns a null QVariant.
    if (!q.prepare(sql)) {
        qWarning("SQL non valido: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    for (const QVariant &v : valori)
        q.addBindValue(v);
    if (!q.exec())
        qWarning("SQL fallito: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q;
}

QVariant valore_singolo(const QString &sql, const QVariantList &valori)
{
    QSqlQuery q = esegui(sql, valori);
    // Only the first column of the first row is read; no row gives a null QVariant.
    if (q.isActive() && q.next())
        return q.value(0);
    return QVariant();
}

QString crea_id(const std::function<bool(const QString &)> &occupato)
{
    piattaforma::rimescola();
    // The date and time text, with "/" and "." removed, becomes the fixed part of every candidate
    // id.
    QString base = (piattaforma::oggi_testo() + piattaforma::ora_testo()).trimmed();
    base.remove(QLatin1Char('/'));
    base.remove(QLatin1Char('.'));
    QString id;
    // Without an occupato check the first draw is returned at once.
    for (int tentativo = 0; tentativo < 1000; ++tentativo) {
        id = base + QString::number(static_cast<int>(piattaforma::casuale() * 100.0));
        if (!occupato || !occupato(id))
            return id;
    }
    // Every draw was taken (a hundred ids in the same second): lengthen the random part.
    for (int extra = 0;; ++extra) {
        id = base + QString::number(100 + extra);
        if (!occupato(id))
            return id;
    }
}
