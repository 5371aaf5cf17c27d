#pragma once
// "Statistiche Ordinato": the ordered amounts by article category, outgoing and incoming, of
// the order class only, with the same analysis and register prints. No menu opens it.
#include "statistics/finestra_tipologie.h"

namespace statistics {

class Statistiche_ordinato : public FinestraTipologie
{
    Q_OBJECT
public:
    explicit Statistiche_ordinato(QWidget *parent = nullptr);

protected:
    Filtro filtro() const override;
};

} // namespace statistics
