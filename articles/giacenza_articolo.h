#pragma once
// One article's stock on hand, as the editors and the article windows show it (read from the
// stock kept up to date, warehouse/giacenze_tenute.h), and the deposit a new document proposes.
#include <QString>
#include <QtGlobal>
#include <optional>

// The stock on hand of one article: incoming minus outgoing stored quantities over the document
// types with magazzino = 1, stock-managed articles only, all deposits together; the fraction is
// cut toward zero. nullopt when it could not be read.
std::optional<qint64> calcola_giacenza(qint64 id_articolo);

struct MagazzinoPredefinito
{
    qint64 id = 0; // 0 when there is no deposit
    QString nome;  // "Non Presente" when there is none
};
// The default deposit of a new document: the highest priorita, ties broken by id.
MagazzinoPredefinito magazzino_predefinito();
