#include "app/lista_lunga.h"

#include "app/righe.h"

namespace app {

void ModelloAPagine::unisci_resto(const RestoLista &resto, QList<qint64> &id, TestiCompatti &testi,
                                  qint64 id_incompleta)
{
    const bool interrotta = !resto.errore.isEmpty();
    const qsizetype letti = id.size();
    const qsizetype nuove = qMax<qsizetype>(0, resto.id.size() - letti);
    const qsizetype n = nuove + (interrotta ? 1 : 0);
    if (n == 0)
        return;
    beginInsertRows({}, static_cast<int>(letti), static_cast<int>(letti + n - 1));
    if (nuove > 0 && letti == resto.inizio) {
        // Nothing read meanwhile: the whole list as the reading has it, shared, not copied.
        id = resto.id;
        testi = resto.testi;
    } else if (nuove > 0) {
        id << resto.id.mid(letti);
        testi.aggiungi(resto.testi, letti);
    }
    // The rows read so far stay, and the list says that they are not all.
    if (interrotta) {
        id << id_incompleta;
        testi << riga_elenco_incompleto();
    }
    endInsertRows();
}

} // namespace app
