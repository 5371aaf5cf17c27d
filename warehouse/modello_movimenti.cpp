#include "warehouse/modello_movimenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "warehouse/righe_movimenti.h"

#include <QListView>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace warehouse {

namespace {
constexpr int RIGHE_PAGINA = 256;
constexpr int PAGINE_TENUTE = 4;
const char *const COLONNE = "select mag, nome, numero, rag_soc, data, rif, dare, avere, pu from ";
} // namespace

ModelloMovimenti::ModelloMovimenti(QObject *parent)
    : QAbstractListModel(parent)
{}

void ModelloMovimenti::carica(const QString &sessione, const QString &finestra, const QStringList &intestazione)
{
    beginResetModel();
    testa = intestazione;
    tabella = tabella_movimenti(finestra);
    pagine.clear();
    const app::QuerySql limiti = limiti_movimenti(sessione, finestra);
    primo_rowid = limiti.valori.value(0).toLongLong();
    movimenti = std::max<qint64>(0, limiti.valori.value(1).toLongLong() - primo_rowid + 1);
    endResetModel();
}

void ModelloMovimenti::svuota()
{
    beginResetModel();
    testa.clear();
    movimenti = 0;
    pagine.clear();
    endResetModel();
}

int ModelloMovimenti::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(testa.size() + movimenti);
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
    const int inizio = n - n % RIGHE_PAGINA;
    const QStringList &righe = pagina(inizio);
    return n - inizio < righe.size() ? righe.at(n - inizio) : QString();
}

const QStringList &ModelloMovimenti::pagina(int inizio) const
{
    for (const auto &[primo, righe] : pagine)
        if (primo == inizio)
            return righe;
    if (pagine.size() >= PAGINE_TENUTE)
        pagine.removeFirst();
    QStringList righe;
    // A later rebuild's rows may follow these: the page stops at the last of them.
    QSqlQuery q =
        esegui(QLatin1String(COLONNE) + tabella + QStringLiteral(" where rowid between ? and ? order by rowid"),
               {primo_rowid + inizio, primo_rowid + std::min<qint64>(inizio + RIGHE_PAGINA, movimenti) - 1});
    while (q.next())
        righe << riga_movimento(q.record());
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
