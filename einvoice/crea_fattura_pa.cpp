// The user's side of the electronic invoice: the messages, the file, the stored name and the
// text editor that shows it.
#include "einvoice/fattura_pa.h"

#include "app/modulo.h"
#include "db/errori.h"
#include "platform/messaggi.h"
#include "platform/programmi_esterni.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace fatturapa {

namespace {

const QString TITOLO_APPLICAZIONE = QStringLiteral("Brivao 2005");

void messaggio_semplice(const QString &testo)
{
    piattaforma::messaggio(testo, TITOLO_APPLICAZIONE, piattaforma::Icona::Nessuna);
}

} // namespace

bool crea_fattura_pa(qint64 id_numero)
{
    const DocumentoFatturaPA f = componi_fattura_pa(id_numero);
    if (f.xml.isEmpty()) {
        if (f.messaggio_programma)
            mostra_messaggio(f.messaggio);
        else
            messaggio_semplice(f.messaggio);
        return false;
    }

    const QString cartella = percorso_applicazione(QStringLiteral("fatture_pa"));
    if (!QFileInfo(cartella).isDir()) {
        messaggio_semplice(dati::errori::cartella_fatture_mancante(cartella));
        return false;
    }
    // The progressive is remembered before the file exists: were it remembered after, a failed
    // write to the database would leave a file whose name another document could get.
    const dati::Esito riservato = riserva_progressivo(id_numero, f);
    if (!riservato) {
        messaggio_semplice(riservato.errore);
        return false;
    }
    // Written whole or not at all: an earlier file of the name is replaced only by a complete one.
    const QString percorso = QDir(cartella).filePath(f.nome_file);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(f.xml) != f.xml.size() || !file.commit()) {
        // The system's own words (English) go to the log; the user is told what to look at.
        qWarning("Fattura elettronica: %s: %s", qPrintable(percorso), qPrintable(file.errorString()));
        messaggio_semplice(dati::errori::file_non_creato(percorso));
        return false;
    }

    // A reading that stops on an error throws: the document is never taken for missing.
    dati::Istruzione documento =
        esegui(QStringLiteral("select id_numero from fatture_uscita where id_numero = ?"), {id_numero});
    if (!documento.next()) {
        mostra_messaggio(QStringLiteral("ERRORE: Dcoumento non trovato."));
        return true;
    }
    documento.finish();
    // The file is written and its name taken for good: a name the document cannot record is said,
    // and the file still shown.
    const dati::Esito e = dati::scrivi(QStringLiteral("update fatture_uscita set nome_file = ? where id_numero = ?"),
                                       {f.nome_file, id_numero});
    if (!e)
        mostra_messaggio(e.errore);
    messaggio_semplice(QStringLiteral("\\fatture_pa\\") + f.nome_file + QStringLiteral(" creato."));
    // Without a program for it, the user still has to find the file.
    if (!piattaforma::apri_file(percorso))
        messaggio_semplice(QStringLiteral("Attenzione, nessun programma ha potuto aprire il file. Si trova in: %1")
                               .arg(QDir::toNativeSeparators(percorso)));
    return true;
}

} // namespace fatturapa
