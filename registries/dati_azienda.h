#pragma once
// The firm's own row (table azienda, one row): its check and save. No widget here: the company
// window fills a DatiAzienda from its boxes and shows what the save returns.
#include "db/query.h"

#include <QDate>
#include <QString>

namespace registri {

// The company as the window edits it: the texts as typed, the towns by their ids.
struct DatiAzienda
{
    QString ragione_sociale, indirizzo, pi, codfis, nome, cognome, telefono_uff, telefono_cell, email, sito, fax,
        indirizzo_operativo, dir_backup, codice_fiscale_utilizzatore, regime_fiscale;
    qint64 citta = 0;
    qint64 citta_operativo = 0;
    QDate data_registrazione; // stored with every save: the day of the last one
};

// A company name, or both first name and surname: the message when neither is there, empty
// otherwise.
QString controllo_azienda(const DatiAzienda &a);

// Writes the values over the firm's row, after the check. An empty text is stored as an empty
// text, never Null (the name may not be).
dati::Esito salva_azienda(const DatiAzienda &a);

} // namespace registri
