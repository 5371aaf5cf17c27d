#pragma once
// The page flow of a report: blocks (paragraphs, table rows, framed boxes) measured on the paint
// device, placed from the top of each page down, a table's heading row repeated at the top of
// every page the table continues on. Lengths are given in points and scaled to the device.
#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace report {

struct Contesto
{
    QPaintDevice *dispositivo = nullptr;
    double pt = 1;        // device pixels per point
    double larghezza = 0; // width of the printed area, device pixels
};

class Elemento
{
public:
    Elemento();
    virtual ~Elemento();
    Elemento(const Elemento &) = delete;
    Elemento &operator=(const Elemento &) = delete;
    // Blocks alive in the whole program now: memory must follow the pages on screen.
    static qsizetype vivi();

    virtual double altezza(const Contesto &c) const = 0;
    virtual void disegna(QPainter &p, const Contesto &c, double y) const = 0;

    int tabella = -1;                   // the table a row belongs to
    bool titoli = false;                // the heading row of its table
    bool con_successivo = false;        // never the last block of a page (headings, group titles)
    bool vuoto_a_inizio_pagina = false; // left out at the top of a page (spacing)
};

class ElementoTesto : public Elemento
{
public:
    QString testo;
    QFont carattere;
    QColor colore;
    Qt::Alignment allineamento = Qt::AlignLeft;
    double sopra = 0, sotto = 0; // points; an empty text is just this space
    bool righello = false;       // a rule across the page under the text, above `sotto`

    double altezza(const Contesto &c) const override;
    void disegna(QPainter &p, const Contesto &c, double y) const override;
};

struct Cella
{
    QString testo;
    Qt::Alignment allineamento = Qt::AlignLeft;
    int colonne = 1;   // columns it spans
    double barra = -1; // 0..1: a bar this part of the cell's width long, drawn instead of text
    QColor colore_barra = {};
};

class ElementoRiga : public Elemento
{
public:
    double sinistra = 0, larghezza = 1; // the table's place, as parts of the printed width
    QList<double> colonne;              // column widths, parts of the table's width
    QList<Cella> celle;
    QFont carattere;
    QColor colore;
    QColor sfondo;                           // invalid: none
    double bordo_sopra = 0, bordo_sotto = 0; // points
    QColor colore_sopra, colore_sotto;

    double altezza(const Contesto &c) const override;
    void disegna(QPainter &p, const Contesto &c, double y) const override;

private:
    // The left edge and width of each cell, device pixels.
    QList<std::pair<double, double>> posizioni(const Contesto &c) const;
};

// One or two framed boxes side by side (the party block of a document).
class ElementoRiquadri : public Elemento
{
public:
    struct Riquadro
    {
        double sinistra = 0, larghezza = 0.5; // parts of the printed width
        QStringList righe;                    // the first in bold
    };
    QList<Riquadro> riquadri;
    QFont carattere;
    QColor colore;
    QColor bordo;

    double altezza(const Contesto &c) const override;
    void disegna(QPainter &p, const Contesto &c, double y) const override;
};

// A placed block: which one and where its top lies on its page.
struct Posto
{
    const Elemento *elemento;
    double y;
};

// Places the blocks on pages `altezza_pagina` high (the first `altezza_prima_pagina`). A page
// never starts with a spacing block; a row of a table that goes on to a new page gets the
// table's heading row above it.
QList<QList<Posto>> impagina(const std::vector<std::unique_ptr<Elemento>> &elementi, const Contesto &c,
                             double altezza_prima_pagina, double altezza_pagina);

} // namespace report
