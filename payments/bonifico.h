#pragma once
// The text of a bank-transfer order for incoming documents: the documents collected in the
// payments-made window with their running total, the beneficiary and the firm, shown in the
// "Bonifico" window, which prints its own image. Nothing is stored.
#include "app/currency.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QPlainTextEdit;

namespace payments {

// What one incoming document adds to a transfer.
struct DocumentoBonifico
{
    QString didascalia;   // the chosen document's caption
    QString beneficiario; // "Beneficiario: " and the supplier's name, address, town, bank coordinates
    QString riga;         // "Fatt. <numero> del <data> di euro <totale>"
    Currency totale;      // the document's whole total
};

// The incoming document `id_numero` with its supplier and the supplier's town; nullopt when
// there is none (also when the supplier's town is not a valid one).
std::optional<DocumentoBonifico> documento_bonifico(qint64 id_numero);

// The whole transfer text from the three boxes as they stand (the user may have edited them):
// the beneficiary, a blank line, the reason with the firm's name and address followed by the
// document lines (each begins with a line break), the firm's bank coordinates, the amount.
QString testo_bonifico(const QString &beneficiario, const QString &righe, const QString &importo);

// The "Bonifico" window: the transfer text, editable, and a button that prints the window.
class bonifico : public QWidget
{
    Q_OBJECT
public:
    explicit bonifico(QWidget *parent = nullptr);

    void imposta_testo(const QString &testo);
    QString testo() const;

    // Prints the window's image; the printer dialog first by default. Tests print elsewhere.
    std::function<bool(QWidget *)> esegui_stampa;

private:
    QPlainTextEdit *Text1 = nullptr;
};

} // namespace payments
