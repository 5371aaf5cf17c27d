#pragma once
// Random writes that move stock, made through the document core as the editors make them:
// documents of both directions stored, changed (lines, type, deposit), deleted, saves that fail
// half-way; document types given another sign or stock flag; articles another stock flag; and,
// now and then, a write straight on the tables. Used by the warehouse test and by the writer it
// kills half-way (scrittore_giacenze).
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <functional>

class ScrittureCasuali
{
public:
    // The document types the writes use: the shipped ones and two more that count in stock with
    // segno -1 (20 outgoing, 21 incoming), which prepara() adds.
    static constexpr int RESO_CLIENTE = 20;
    static constexpr int RESO_FORNITORE = 21;

    explicit ScrittureCasuali(quint32 seme);

    // Adds to a database the two types (when missing), two deposits, a category and articles
    // (some not stock-managed) the writes use. Run once, before the first write.
    static void prepara();

    // One random write. False, with the message, when a write that should succeed failed.
    bool passo(QString *errore);

    // A stored document opened, changed and saved, whose header write stops half-way: `a_meta`
    // runs when the lines are already replaced and the header written, inside the transaction.
    bool salvataggio_interrotto(const std::function<void()> &a_meta, QString *errore);

    int salvati() const { return conteggio_salvati; }

private:
    QVariant deposito();
    double quantita();
    qint64 articolo();
    // Adds 1 to 4 random lines to the edit buffer of `chiave`.
    bool righe_nuove(const QString &chiave, bool uscita, QString *errore);
    // A stored document's key (and its direction), empty when none is stored.
    QString documento_a_caso(bool *uscita);
    bool nuovo_documento(QString *errore);
    // Opens the document, changes its lines and, now and then, its type or deposit; `fallisce`
    // makes the header write report a failure after writing (the save must then roll back).
    bool cambia_documento(bool fallisce, const std::function<void()> &a_meta, QString *errore);
    bool cancella_documento(QString *errore);
    bool cambia_tipo(QString *errore);
    bool cambia_articolo(QString *errore);
    // A write made straight on the tables, as another program might: a header deleted before
    // its lines (which stay, counting nowhere), or a stored line given another quantity and
    // article.
    bool scrittura_diretta(QString *errore);

    QRandomGenerator caso;
    quint32 seme;
    QList<qint64> articoli;
    QList<qint64> depositi;
    int conteggio_salvati = 0;
};

// Empty when the kept stock (giacenze) holds exactly the sums that a rebuild from the stored lines
// gives, row for row, and no row counts below zero lines; otherwise what differs.
QString differenze_dalla_ricostruzione();
