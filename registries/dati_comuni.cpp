/*
 * Holds the town check and writes. An insert builds a Registro for the single call. A change skips
 * the register: it repeats the check, refuses id < 0, and updates with a condition that excludes
 * COMUNE_ESTERO, so the abroad row is never changed.
 */
#include "registries/dati_comuni.h"

#include "app/registro.h"

namespace registri {

namespace {

dati::Colonne colonne(const Comune &c)
{
    return {{QStringLiteral("nomcomune"), c.nome},
            {QStringLiteral("provcomune"), c.provincia},
            {QStringLiteral("capcomune"), c.cap.left(5)},
            {QStringLiteral("nazione"), c.nazione}};
}

} // namespace

QString controllo_comune(const Comune &c)
{
    // Province is checked first, so a town missing both province and name gets the province
    // message.
    if (c.provincia.isEmpty())
        return QStringLiteral("Errore: Il campo Provincia non può essere vuoto.");
    if (c.nome.isEmpty())
        return QStringLiteral("Errore: Il nome comune non può essere vuoto.");
    if (c.cap.isEmpty())
        return QStringLiteral("Errore: Il campo C.A.P. non può essere vuoto.");
    return QString();
}

dati::Esito inserisci_comune(const Comune &c)
{
    return app::Registro<Comune>{QStringLiteral("comuni"), QStringLiteral("id_comune"), controllo_comune, colonne}
        .inserisci(c);
}

dati::Esito modifica_comune(qint64 id_comune, const Comune &c)
{
    if (const QString errore = controllo_comune(c); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    if (id_comune < 0)
        return dati::Esito::fallito(QStringLiteral("Selezionare un comune"));
    // The second bound value keeps the abroad row out of reach even when its id is passed.
    return dati::aggiorna(QStringLiteral("comuni"), colonne(c), QStringLiteral("id_comune = ? and id_comune <> ?"),
                          {id_comune, COMUNE_ESTERO});
}

} // namespace registri
