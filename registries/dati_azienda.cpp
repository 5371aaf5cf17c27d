/*
 * Checks and saves the firm's single row. salva_azienda first refuses through controllo_azienda,
 * then builds the column list and updates the row with the lowest id_azienda. Texts pass through
 * scritto, so a null QString is written as an empty text. The two town ids go as they are, and the
 * registration date goes as text through data_iso.
 */
#include "registries/dati_azienda.h"

#include "app/italiano.h"

namespace registri {

namespace {

// Texts are stored as typed, an empty box as an empty text.
QString scritto(const QString &t)
{
    // A null QString and an empty one differ, and only the null one is replaced; an empty text
    // passes through unchanged.
    return t.isNull() ? QStringLiteral("") : t;
}

} // namespace

QString controllo_azienda(const DatiAzienda &a)
{
    // A company name alone is enough; otherwise both names are needed. For example, nome set with
    // an empty cognome and no company name returns the message.
    if (!a.ragione_sociale.isEmpty() || (!a.nome.isEmpty() && !a.cognome.isEmpty()))
        return QString();
    return QStringLiteral("Errore: Bisogna una ragione sociale o un nome e cognome per il cliente.");
}

dati::Esito salva_azienda(const DatiAzienda &a)
{
    if (const QString errore = controllo_azienda(a); !errore.isEmpty())
        return dati::Esito::fallito(errore);
    dati::Colonne colonne;
    const QList<QPair<const char *, QString>> testi = {{"ragione_sociale", a.ragione_sociale},
                                                       {"indirizzo", a.indirizzo},
                                                       {"pi", a.pi},
                                                       {"codfis", a.codfis},
                                                       {"nome", a.nome},
                                                       {"cognome", a.cognome},
                                                       {"telefono_uff", a.telefono_uff},
                                                       {"telefono_cell", a.telefono_cell},
                                                       {"email", a.email},
                                                       {"sito", a.sito},
                                                       {"fax", a.fax},
                                                       {"indirizzo_operativo", a.indirizzo_operativo},
                                                       {"dir_backup", a.dir_backup},
                                                       {"codice_fiscale_utilizzatore", a.codice_fiscale_utilizzatore},
                                                       {"regime_fiscale", a.regime_fiscale}};
    // Each pair is a column name and its text, so these fifteen columns all pass through scritto.
    for (const auto &[nome, testo] : testi)
        colonne.append({QString::fromLatin1(nome), scritto(testo)});
    // The town ids and the date are not texts and skip scritto.
    colonne.append({QStringLiteral("citta"), a.citta});
    colonne.append({QStringLiteral("citta_operativo"), a.citta_operativo});
    colonne.append({QStringLiteral("data_registrazione"), data_iso(a.data_registrazione)});
    // The subselect picks the lowest id_azienda, so only one row is written even if the table
    // holds more. The bound list is empty because the condition has no placeholder.
    return dati::aggiorna(QStringLiteral("azienda"), colonne,
                          QStringLiteral("id_azienda = (select id_azienda from azienda order by id_azienda limit 1)"),
                          {});
}

} // namespace registri
