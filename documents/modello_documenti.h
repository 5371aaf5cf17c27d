#pragma once
// The model behind the two lists of stored outgoing documents (the list window and the
// related-documents picker). Ten years of a busy firm's documents must not freeze the window, so
// the rows are not built one widget item at a time: one bound query feeds a QSqlQueryModel, which
// fetches rows as the view scrolls, and each row's fixed-width text is made only when shown.
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QVariantList>
#include <functional>

class QListView;
class QTimer;

class ModelloDocumenti : public QSqlQueryModel
{
    Q_OBJECT
public:
    // Makes the text of one row from the record of the query.
    using FormatoRiga = std::function<QString(const QSqlRecord &)>;

    explicit ModelloDocumenti(FormatoRiga formato, QObject *parent = nullptr);

    // Replaces the rows with those of `sql` (its values bound in order). The query must give
    // id_numero. False when the query fails (the list is empty then).
    bool carica(const QString &sql, const QVariantList &valori = {});

    // Display role: the row's text; Qt::UserRole: its id_numero.
    QVariant data(const QModelIndex &indice, int ruolo = Qt::DisplayRole) const override;

    // id_numero of a row, 0 when there is no such row.
    qint64 id_numero(int riga) const;
    // The text of a row as the list shows it.
    QString testo_riga(int riga) const;
    // Fetches every row of the query (tests and range operations; the view fetches lazily).
    void carica_tutto();

private:
    FormatoRiga formato;
    mutable QHash<int, QString> righe_fatte;
};

// The list view of such a model: monospace, bold, uniform rows (so only the visible rows are
// measured and built).
QListView *crea_lista_documenti(ModelloDocumenti *modello, const QString &nome, QWidget *parent);

// The fixed-width row of a stored document: type, party, date, number, "€", total (plain
// number), each field cut or padded, joined by `separatore` (`prima_euro` before the euro sign),
// upper-cased; with `nome_file`, the electronic invoice's file name at the end.
QString riga_documento(const QSqlRecord &r, const QString &separatore, const QString &prima_euro, bool nome_file);

// The type filter of a document list: "Titti i documenti" (1000, every type), then the types of
// `sql` (giving tipo, nome).
class QComboBox;
void carica_filtro_tipologie(QComboBox *combo, const QString &sql);

// A short single-shot timer that runs `azione` once typing pauses.
QTimer *crea_ritardo_digitazione(QObject *parent, const std::function<void()> &azione);
