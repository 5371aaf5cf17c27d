/*
 * Checks an Agente and maps it onto the agenti columns for the AGENTI register.
 */
#include "payments/dati_agenti.h"

#include <cmath>

namespace payments {

namespace {

dati::Colonne colonne(const Agente &a)
{
    // Reads *a.percentuale, so it should be used only for an agent that controllo_agente accepted.
    return {{QStringLiteral("nome_agente"), a.nome},
            {QStringLiteral("cognome_agente"), a.cognome},
            {QStringLiteral("ragione_sociale_agente"), a.ragione_sociale},
            {QStringLiteral("percentuale_provvigione"), *a.percentuale},
            {QStringLiteral("codice_agente"), a.codice}};
}

} // namespace

QString controllo_agente(const Agente &a)
{
    if (a.codice.isEmpty())
        return QStringLiteral("Errore: inserire un codice");
    // The limit applies to the absolute value, so 100 passes while -100.5 fails.
    if (!a.percentuale || std::fabs(*a.percentuale) > 100.0)
        return a.percentuale.errore(QStringLiteral("Errore: inserire una Percentuale"));
    return QString();
}

const app::Registro<Agente> AGENTI{QStringLiteral("agenti"), QStringLiteral("id_agente"), controllo_agente, colonne};

} // namespace payments
