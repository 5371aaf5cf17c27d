/*
 * Validates and writes article categories (table tipologie). Inserts and modifies go through the
 * TIPOLOGIE register with controllo_tipologia and colonne. Deletes run in a Transazione that
 * repeats the articles check the window uses before asking the user.
 */
#include "articles/dati_tipologie.h"

#include "app/nucleo.h"
#include "app/registro.h"
#include "db/transazione.h"

namespace catalogo {

namespace {

dati::Colonne colonne(const Tipologia &t)
{
    // listino is stored as given: 1, 2, or 0 when nothing was chosen.
    return {{QStringLiteral("nome"), t.nome},
            {QStringLiteral("descrizione_tipologia"), t.descrizione},
            {QStringLiteral("priorita"), *t.priorita},
            {QStringLiteral("listino"), t.listino}};
}

// The writes of a category (its delete has a guard of its own).
const app::Registro<Tipologia> TIPOLOGIE{QStringLiteral("tipologie"), QStringLiteral("id_tipologia"),
                                         controllo_tipologia, colonne};

} // namespace

QString controllo_tipologia(const Tipologia &t)
{
    // Priority is the only requirement. Name, description and listino may be empty or 0.
    if (t.priorita)
        return QString();
    return t.priorita.errore(QStringLiteral("Errore: Inserire una priorità per la tipologia."));
}

dati::Esito inserisci_tipologia(const Tipologia &t)
{
    return TIPOLOGIE.inserisci(t);
}

dati::Esito modifica_tipologia(qint64 id, const Tipologia &t)
{
    // An id of 0 or below is refused without querying. A row deleted meanwhile is refused the same
    // way, with an empty message.
    if (id <= 0 || !valore_singolo(QStringLiteral("select 1 from tipologie where id_tipologia = ?"), {id}).isValid())
        return dati::Esito::fallito(QString());
    return TIPOLOGIE.modifica(id, t);
}

bool tipologia_con_articoli(qint64 id)
{
    // limit 1 because only existence matters, not the count of articles.
    return valore_singolo(QStringLiteral("select 1 from articoli where tipologia = ? limit 1"), {id}).isValid();
}

QString messaggio_tipologia_con_articoli()
{
    return QStringLiteral("La tipologia contiene articoli. Cancellazione non eseguita. ");
}

dati::Esito elimina_tipologia(qint64 id)
{
    // tipologia_con_articoli runs again here inside the transaction, after the window's own call,
    // so an article filed between the two calls still blocks the delete.
    Transazione t;
    if (!t.iniziata())
        return dati::Esito::fallito(t.errore());
    if (tipologia_con_articoli(id))
        return dati::Esito::fallito(messaggio_tipologia_con_articoli());
    // concludi is handed the delete's outcome.
    return t.concludi(dati::scrivi(QStringLiteral("delete from tipologie where id_tipologia = ?"), {id}));
}

} // namespace catalogo
