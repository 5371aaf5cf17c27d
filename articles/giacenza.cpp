#include "articles/giacenza.h"

#include "app/modulo.h"

qint64 calcola_giacenza(qint64 id_articolo)
{
    Q_UNUSED(id_articolo);
    return 0;
}

MagazzinoPredefinito magazzino_predefinito()
{
    return {0, QStringLiteral("Non Presente")};
}
