#pragma once
// "Statistiche Tipologie": sales and purchases by article category for a document class, an
// optional period and party, with the analysis, register and article prints.
#include "statistics/finestra_tipologie.h"

namespace statistics {

class statistiche_vendite : public FinestraTipologie
{
    Q_OBJECT
public:
    explicit statistiche_vendite(QWidget *parent = nullptr);

    // The class combo: each class value with the names of its document types ("1-Fattura-...-").
    void carica_mov_cassa();
    // The article combo: "SU TUTTI articoli", then every article whose category exists. An
    // empty `query` lists them all by category name; another is run as given, with `valori` bound.
    void carica_articoli(const QString &query = QString(), const QVariantList &valori = {});
    // The party and article combos of every party and article, read off the interface thread:
    // the window paints before them, and they fill in when read.
    void carica_elenchi();
    // Quarter 1 to 4 and years 2001 to 2050.
    void carica_combo();

    void STAMPA_tipologia_vendite(qint64 id);  // sales of one category (a click on List1)
    void stampa_acquisti_tipologia(qint64 id); // purchases of one category (a click on List2)
    void stampa_articoli();                    // "Analisi Prodotto"

    QComboBox *Combo4 = nullptr;     // quarter
    QComboBox *Combo3 = nullptr;     // year
    QPushButton *Command9 = nullptr; // "Imposta"
    QComboBox *Combo2 = nullptr;     // article
    QComboBox *Combo5 = nullptr;     // document class
    QLineEdit *Text6 = nullptr;      // sales total less purchases total
    QPushButton *Command8 = nullptr; // "Analisi Prodotto"

    int classe_filtro() const { return mov_cassa_filtro; }
    qint64 articolo_filtro() const { return id_articolo_filtro; }

protected:
    Filtro filtro() const override;
    void mostra_totali(const Decimale &vendite, const Decimale &acquisti) override;

private:
    app::CalcoloDiFondo *elenchi_di_fondo = nullptr;
    int mov_cassa_filtro = 1;
    qint64 id_articolo_filtro = -1;
};

} // namespace statistics
