/*
 * A list model that shows a window's heading lines and then its movement rows, read from the
 * window's table a page at a time by row id and never held whole. carica reads the first and last
 * row id and resets the model; rowCount and testo_riga map each line to a heading, a page line or
 * the closing "incomplete" line. When pagina cannot read a page, or finds the rows gone, it
 * returns blanks and schedules interrompi or perdi on a zero timer, so the model is reset only
 * after the view's own code returns. Each load bumps caricamento, and a scheduled cut for an
 * earlier load is dropped.
 */
#include "warehouse/modello_movimenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "warehouse/righe_movimenti.h"

#include <QListView>
#include <QTimer>
#include <algorithm>

namespace warehouse {

namespace {
constexpr int RIGHE_PAGINA = 256;
// At most four pages are kept; the one appended first is dropped first.
constexpr int PAGINE_TENUTE = 4;
const char *const COLONNE = "select mag, nome, numero, rag_soc, data, rif, dare, avere, pu from ";
} // namespace

ModelloMovimenti::ModelloMovimenti(QObject *parent)
    : QAbstractListModel(parent)
{}

void ModelloMovimenti::carica(const QString &di_sessione, const QString &di_finestra, const QStringList &intestazione)
{
    // The bounds are read before the reset, so a failed read empties the list and rethrows without
    // leaving the previous load half replaced.
    app::QuerySql limiti;
    try {
        limiti = limiti_movimenti(di_sessione, di_finestra);
    } catch (const dati::ErroreLettura &) {
        svuota();
        throw;
    }
    beginResetModel();
    testa = intestazione;
    sessione = di_sessione;
    finestra = di_finestra;
    tabella = tabella_movimenti(finestra);
    pagine.clear();
    interrotta = false;
    da_interrompere = false;
    // A cut or loss scheduled for the previous load sees a different number and does nothing.
    ++caricamento;
    primo_rowid = limiti.valori.value(0).toLongLong();
    // The rows are ids first..last, so ids 101..350 give 250 movements; the max keeps the count at
    // zero when the last id is below the first.
    movimenti = std::max<qint64>(0, limiti.valori.value(1).toLongLong() - primo_rowid + 1);
    endResetModel();
}

void ModelloMovimenti::svuota()
{
    beginResetModel();
    testa.clear();
    movimenti = 0;
    pagine.clear();
    interrotta = false;
    da_interrompere = false;
    ++caricamento;
    endResetModel();
}

int ModelloMovimenti::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // One extra line after the movements once the list is cut: the notice that it is incomplete.
    return static_cast<int>(testa.size() + movimenti) + (interrotta ? 1 : 0);
}

QVariant ModelloMovimenti::data(const QModelIndex &indice, int ruolo) const
{
    if (!indice.isValid() || ruolo != Qt::DisplayRole)
        return {};
    return testo_riga(indice.row());
}

QString ModelloMovimenti::testo_riga(int riga) const
{
    if (riga < 0 || riga >= rowCount())
        return {};
    if (riga < testa.size())
        return testa.at(riga);
    const int n = riga - static_cast<int>(testa.size());
    // After a cut, movimenti was lowered to the first unread line, so this index is the line just
    // past the last one kept.
    if (interrotta && n == movimenti)
        return riga_elenco_incompleto();
    const int inizio = n - n % RIGHE_PAGINA;
    const QStringList &righe = pagina(inizio);
    // A page shorter than expected, because the table holds fewer rows, gives empty lines rather
    // than an error.
    return n - inizio < righe.size() ? righe.at(n - inizio) : QString();
}

void ModelloMovimenti::interrompi(qint64 primo_non_letto, const QString &messaggio) const
{
    app::mostra_messaggio_dopo(messaggio);
    auto *modello = const_cast<ModelloMovimenti *>(this);
    // The current load's number is captured so the timer's work applies only to the load that
    // failed.
    QTimer::singleShot(0, modello, [modello, primo_non_letto, c = caricamento] {
        if (c != modello->caricamento)
            return;
        modello->beginResetModel();
        // A failure on the page starting at 512 leaves 512 movements, followed by the incomplete
        // line.
        modello->movimenti = std::min(modello->movimenti, primo_non_letto);
        // The pages read whole stay: their lines are shown as they were.
        modello->pagine.removeIf([primo_non_letto](const auto &p) { return p.first >= primo_non_letto; });
        modello->interrotta = true;
        modello->da_interrompere = false;
        modello->endResetModel();
    });
}

void ModelloMovimenti::perdi() const
{
    auto *modello = const_cast<ModelloMovimenti *>(this);
    QTimer::singleShot(0, modello, [modello, c = caricamento] {
        if (c != modello->caricamento)
            return;
        modello->svuota();
        emit modello->righe_perse();
    });
}

const QStringList &ModelloMovimenti::pagina(int inizio) const
{
    for (const auto &[primo, righe] : pagine)
        if (primo == inizio)
            return righe;
    if (pagine.size() >= PAGINE_TENUTE)
        pagine.removeFirst();
    QStringList righe;
    // With 600 movements, the page at 512 ends at 599, so it reads ids primo_rowid+512 through
    // primo_rowid+599, 88 lines.
    const qint64 ultima = std::min<qint64>(inizio + RIGHE_PAGINA, movimenti) - 1;
    try {
        // A later rebuild's rows may follow these: the page stops at the last of them.
        dati::Istruzione q =
            esegui(QLatin1String(COLONNE) + tabella + QStringLiteral(" where rowid between ? and ? order by rowid"),
                   {primo_rowid + inizio, primo_rowid + ultima});
        while (q.next())
            righe << riga_movimento(q.riga());
    } catch (const dati::ErroreLettura &e) {
        // Blank until the list is cut; said once. Rows that went while they were read are not an
        // error of the reading: they are gone.
        righe = QStringList(ultima - inizio + 1, QString());
        // A cut is asked only once per load, and only while the rows still stand.
        if (!da_interrompere && movimenti_da_rileggere(sessione, finestra).isEmpty()) {
            da_interrompere = true;
            interrompi(inizio, e.messaggio());
        }
    }
    // Rows that went meanwhile read as none: never a part of them as the whole.
    if (!movimenti_da_rileggere(sessione, finestra).isEmpty()) {
        righe = QStringList(ultima - inizio + 1, QString());
        if (!da_interrompere) {
            da_interrompere = true;
            perdi();
        }
    }
    // Blank pages are stored too, so repaints do not read them again until they are dropped or the
    // model reloads.
    pagine.append({inizio, righe});
    return pagine.last().second;
}

QListView *crea_lista_movimenti(ModelloMovimenti *modello, double punti, QWidget *padre)
{
    QFont f = carattere_fisso();
    f.setPointSizeF(punti);
    f.setBold(true);
    QListView *lista = nuova_lista_modello(padre, QStringLiteral("List2"), modello, f);
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    return lista;
}

} // namespace warehouse
