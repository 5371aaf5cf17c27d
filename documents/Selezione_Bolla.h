#pragma once
// "Documenti In USCITA correlati": takes a stored outgoing document (typically a delivery note)
// over into the document being edited: its lines, a reference to it, its notes and its party.
#include "db/istruzione.h"
#include "db/query.h"

#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListView;
class QModelIndex;
class QTimer;

namespace documenti {

class EditoreDocumento;
class ModelloDocumenti;
struct PresaCorrelato;

class Selezione_Bolla : public QWidget
{
    Q_OBJECT
    // Openers may set it as a property, without this header.
    Q_PROPERTY(QString id_fattura MEMBER id_fattura)
public:
    explicit Selezione_Bolla(QWidget *parent = nullptr);

    // The key of the document being edited, set with the editor that opens the picker.
    QString id_fattura;
    // The editor that opened the picker receives the lines, the reference, the notes and the
    // party; id_fattura becomes its key.
    void imposta_editore(EditoreDocumento *editore);

    // The list from a whole SELECT over v_fatture_uscita, values bound in order; empty = every
    // document by type and number, newest first.
    void carica_bolle(const QString &query = QString(), const QVariantList &valori = {});
    void carica_tipologie_fattura();

    // The row of the list as a click chooses it, and "Seleziona".
    void scegli(int riga);
    void Command1_click();

    ModelloDocumenti *modello() const { return bolle; }
    qint64 documento_scelto() const { return id_numero_scelto; }

    static QString riga_documento(const dati::Riga &r);

private:
    // What "Seleziona" takes over into the editor `ed`: the chosen document, the editor's key and type.
    PresaCorrelato presa(const EditoreDocumento &ed) const;
    void filtro_numero();
    void filtro_ragione_sociale();

    QPointer<EditoreDocumento> editore;

    ModelloDocumenti *bolle = nullptr;
    QListView *List1 = nullptr;
    QComboBox *Combo7 = nullptr; // type filter
    QLineEdit *Text20 = nullptr; // number filter
    QLineEdit *Text22 = nullptr; // party-name filter
    QTimer *ritardo_numero = nullptr;
    QTimer *ritardo_nome = nullptr;
    qint64 id_numero_scelto = 0;
};

} // namespace documenti

using documenti::Selezione_Bolla;
