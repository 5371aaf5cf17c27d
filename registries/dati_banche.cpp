/*
 * Defines the bank-account check and the CONTI_BANCARI register, which pairs table conti_bancari
 * and its id column with that check and with the column mapping used by its writes.
 */
#include "registries/dati_banche.h"

namespace registri {

namespace {

// nome goes to nome_conto and coordinate to coordinate_conto; swift keeps its own name.
dati::Colonne colonne(const ContoBancario &c)
{
    return {{QStringLiteral("nome_conto"), c.nome},
            {QStringLiteral("coordinate_conto"), c.coordinate},
            {QStringLiteral("swift"), c.swift}};
}

} // namespace

QString controllo_conto_corrente(const ContoBancario &c)
{
    if (c.nome.isEmpty())
        return QStringLiteral("Errore: inserire un nome al conto es. conto privato Barvel");
    // The account name is appended, so the message says which account lacks its coordinates.
    if (c.coordinate.isEmpty())
        return QStringLiteral("Errore: inserire le coordinate del conto ") + c.nome;
    return QString();
}

const app::Registro<ContoBancario> CONTI_BANCARI{QStringLiteral("conti_bancari"), QStringLiteral("id_conto"),
                                                 controllo_conto_corrente, colonne};

} // namespace registri
