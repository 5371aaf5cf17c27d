#pragma once
// One article's stock on hand, as the editors and the article windows show it (read from the
// stock kept up to date, warehouse/giacenze_tenute.h), and the deposit a new document proposes.
#include <QString>
#include <QtGlobal>
#include <optional>

// The stock on hand of one article: incoming minus outgoing stored quantities over the document
// types with magazzino = 1, stock-managed articles only, all deposits together; the fraction is
// cut toward zero. A reading that fails throws dati::ErroreLettura.
std::optional<qint64> calcola_giacenza(qint64 id_articolo);

// What an editor's stock box shows of one article, read as it stands now: nothing for an article
// that moves no stock (or is no longer in the register), otherwise its stock on hand. A stock that
// could not be read shows nothing, and says why: the editor goes on with its line.
struct GiacenzaMostrata
{
    bool movimenta = false;         // the article moves stock: its stock, label and "Movimenti" show
    std::optional<qint64> giacenza; // calcola_giacenza; nullopt when it moves none or could not be read
    QString errore;                 // why it could not be read (the Italian message), empty when it was
    // The box's text: the stock as a whole number, or nothing (never a stock of 0 that was not read).
    QString testo() const;
};
GiacenzaMostrata giacenza_mostrata(qint64 id_articolo);

struct MagazzinoPredefinito
{
    qint64 id = 0; // 0 when there is no deposit
    QString nome;  // "Non Presente" when there is none
};
// The default deposit of a new document: the highest priorita, ties broken by id.
MagazzinoPredefinito magazzino_predefinito();
