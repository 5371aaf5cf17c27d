/*
 * Builds the quick new-article window of the incoming editor: its caption, the target editor
 * "Fatture_Entrata", its own four messages, and the flag that checks the model before the brand.
 */
#include "articles/articolo_inserimento_entrata.h"

articolo_inserimento_entrata::articolo_inserimento_entrata(QWidget *parent)
    : InserimentoArticolo(
          Testi{QStringLiteral("Inserimento Articolo"),
                QStringLiteral("Fatture_Entrata"),
                {QStringLiteral("Codice Articolo esistente."),
                 QStringLiteral("Errore: Bisogna inserire un valore numerico per il prezzo di acquisto."),
                 QStringLiteral("Bisogna inserire un valore numerico per il prezzo di vendita."),
                 QStringLiteral("Inserire una aliquota IVA per l'articolo."), true}},
          parent)
{}
