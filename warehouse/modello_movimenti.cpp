#include "warehouse/modello_movimenti.h"

#include "app/componenti.h"
#include "app/controlli.h"
#include "app/modulo.h"
#include "warehouse/righe_movimenti.h"

#include <QListView>
#include <QSqlQuery>
#include <QSqlRecord>

namespace warehouse {

namespace {
constexpr int RIGHE_PAGINA = 256;
constexpr int PAGINE_TENUTE = 4;
const char *const COLONNE = "select mag, nome, numero, rag_soc, data, rif, dare, avere, pu from mastro_articoli";
} // namespace

ModelloMovimenti::ModelloMovimenti(QObject *parent)
    : QAbstractListModel(parent)
{}

void ModelloMovimenti::carica(const QString &s, const QStringList &intestazione)
{
    beginResetModel();
    testa = intestazione;
    sessione = s;
    movimenti = 0;
    primo_rowid = 0;
    contigui = true;
    pagine.clear();
    QSqlQuery q =
        esegui(QStringLiteral("select count(*), min(rowid), max(rowid) from mastro_articoli where id_sessione = ?"),
               {sessione});
    if (q.next()) {
        movimenti = q.value(0).toLongLong();
        primo_rowid = q.value(1).toLongLong();
        contigui = q.value(2).toLongLong() - primo_rowid + 1 == movimenti;
    }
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
    QSqlQuery q = contigui
                      ? esegui(QLatin1String(COLONNE) +
                                   QStringLiteral(" where rowid between ? and ? and id_sessione = ? order by rowid"),
                               {primo_rowid + inizio, primo_rowid + inizio + RIGHE_PAGINA - 1, sessione})
                      : esegui(QLatin1String(COLONNE) +
                                   QStringLiteral(" where id_sessione = ? order by data, rowid limit ? offset ?"),
                               {sessione, RIGHE_PAGINA, inizio});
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
