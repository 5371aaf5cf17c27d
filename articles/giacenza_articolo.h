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

// The editor whose stock box asks.
enum class EditoreGiacenza {
    Uscita,  // the business editor: the box, its label and "Movimenti" hidden for an article that moves no stock
    Entrata, // the incoming editor: the box always shown, 0 for an article that moves no stock
};

// What an editor's stock box shows of one article, read as it stands now: its stock on hand; for
// an article that moves no stock (or is no longer in the register), nothing in the business
// editor and 0 in the incoming one. A stock that could not be read shows nothing, and says why:
// the editor goes on with its line.
struct GiacenzaMostrata
{
    bool movimenta = false;         // the article moves stock: its stock, label and "Movimenti" show
    std::optional<qint64> giacenza; // calcola_giacenza; nullopt when it moves none or could not be read
    QString errore;                 // why it could not be read (the Italian message), empty when it was
    EditoreGiacenza editore = EditoreGiacenza::Uscita;
    // The box's text: the stock as a whole number, the incoming editor's 0 for an article that moves
    // none, or nothing (never a stock of 0 that was not read).
    QString testo() const;
};
GiacenzaMostrata giacenza_mostrata(qint64 id_articolo, EditoreGiacenza editore);

struct MagazzinoPredefinito
{
    qint64 id = 0; // 0 when there is no deposit
    QString nome;  // "Non Presente" when there is none
};
// The default deposit of a new document: the highest priorita, ties broken by id.
MagazzinoPredefinito magazzino_predefinito();
