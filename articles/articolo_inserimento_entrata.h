#pragma once
#include "articles/articolo_inserimento.h"

// "Inserimento Articolo", from the incoming editor.
class articolo_inserimento_entrata : public InserimentoArticolo
{
    Q_OBJECT
public:
    explicit articolo_inserimento_entrata(QWidget *parent = nullptr);
};
