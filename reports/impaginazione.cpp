/*
 * Measures and paints three kinds of blocks (paragraphs, table rows, framed boxes), then places a
 * list of them onto pages. Every length in points is multiplied by the context's `pt` to give
 * device pixels, and text heights come from font metrics on the context's device. impagina()
 * measures each block once, then walks the blocks top to bottom, opening a new page when a block,
 * with any chain that must follow it, would overflow. A program-wide counter of live blocks lets
 * callers check that blocks are freed.
 */
#include "reports/impaginazione.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <atomic>

namespace report {

namespace {

// Points, scaled by `c.pt` where used.
constexpr double spazio_verticale = 2.2;   // points above and below the text of a cell
constexpr double spazio_orizzontale = 3.5; // points left and right of it
constexpr double spazio_riquadro = 5.5;    // points inside a framed box

constexpr int a_capo = Qt::TextWordWrap;

// An empty text still takes one line of the font; the width is kept at least 1 pixel for wrapping,
// and 1e9 stands as an unbounded height.
double altezza_testo(const Contesto &c, const QFont &f, const QString &t, double larghezza)
{
    const QFontMetricsF fm(f, c.dispositivo);
    if (t.isEmpty())
        return fm.height();
    return fm.boundingRect(QRectF(0, 0, std::max(larghezza, 1.0), 1e9), a_capo, t).height();
}

// Drawn as a filled band centred on `y`; a zero or negative thickness draws nothing, which is how
// a row without a border is painted.
void linea(QPainter &p, const QColor &colore, double spessore, double x1, double x2, double y)
{
    if (spessore <= 0)
        return;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colore);
    p.drawRect(QRectF(x1, y - spessore / 2, x2 - x1, spessore));
    p.restore();
}

// Atomic, so blocks made and freed on different threads keep the count right.
std::atomic<qsizetype> elementi_vivi{0};

} // namespace

Elemento::Elemento()
{
    ++elementi_vivi;
}

Elemento::~Elemento()
{
    --elementi_vivi;
}

qsizetype Elemento::vivi()
{
    return elementi_vivi;
}

double ElementoTesto::altezza(const Contesto &c) const
{
    // A text with nothing in it is only its space above and below, as the spacing blocks use it.
    return (sopra + sotto) * c.pt + (testo.isEmpty() ? 0 : altezza_testo(c, carattere, testo, c.larghezza));
}

void ElementoTesto::disegna(QPainter &p, const Contesto &c, double y) const
{
    const double alto = y + sopra * c.pt;
    if (!testo.isEmpty()) {
        p.setFont(carattere);
        p.setPen(colore);
        p.drawText(QRectF(0, alto, c.larghezza, 1e9), int(allineamento) | a_capo, testo);
    }
    if (righello)
        linea(p, colore, 0.6 * c.pt, 0, c.larghezza, y + altezza(c) - sotto * c.pt);
}

// Each cell takes the widths of the columns it spans, as parts of the column sum: with `colonne`
// {1,1,2} on a 400 px table, a cell spanning two columns gets 100+100=200 px and the next gets 200
// px. A span past the last column stops there.
QList<std::pair<double, double>> ElementoRiga::posizioni(const Contesto &c) const
{
    QList<std::pair<double, double>> pos;
    const double tabella_x = sinistra * c.larghezza;
    const double tabella_l = larghezza * c.larghezza;
    double somma = 0;
    for (double w : colonne)
        somma += w;
    int col = 0;
    double x = tabella_x;
    for (const Cella &cella : celle) {
        double w = 0;
        for (int i = 0; i < cella.colonne && col < colonne.size(); ++i, ++col)
            w += colonne[col] / somma * tabella_l;
        pos.append({x, w});
        x += w;
    }
    return pos;
}

double ElementoRiga::altezza(const Contesto &c) const
{
    const QList<std::pair<double, double>> pos = posizioni(c);
    // The row is at least one line of its font high, even when every cell is empty or a bar.
    double h = QFontMetricsF(carattere, c.dispositivo).height();
    for (int i = 0; i < celle.size(); ++i)
        h = std::max(h, altezza_testo(c, carattere, celle[i].testo, pos[i].second - 2 * spazio_orizzontale * c.pt));
    return h + 2 * spazio_verticale * c.pt;
}

void ElementoRiga::disegna(QPainter &p, const Contesto &c, double y) const
{
    const double h = altezza(c);
    const double x1 = sinistra * c.larghezza;
    const double x2 = x1 + larghezza * c.larghezza;
    if (sfondo.isValid())
        p.fillRect(QRectF(x1, y, x2 - x1, h), sfondo);
    p.setFont(carattere);
    p.setPen(colore);
    const QList<std::pair<double, double>> pos = posizioni(c);
    const double margine = spazio_orizzontale * c.pt;
    for (int i = 0; i < celle.size(); ++i) {
        const QRectF r(pos[i].first + margine, y + spazio_verticale * c.pt, pos[i].second - 2 * margine,
                       h - 2 * spazio_verticale * c.pt);
        // A bar replaces the text: 0.5 in a 100 px wide cell draws 50 px, 80% of the row's inner
        // height, centred.
        if (celle[i].barra > 0) {
            // The bar starts at the cell's left edge and fills most of the row's height.
            const double alto = r.height() * 0.8;
            p.fillRect(QRectF(r.left(), r.top() + (r.height() - alto) / 2, r.width() * celle[i].barra, alto),
                       celle[i].colore_barra);
            continue;
        }
        if (celle[i].testo.isEmpty())
            continue;
        p.drawText(r, int(celle[i].allineamento) | Qt::AlignTop | a_capo, celle[i].testo);
    }
    // Borders are painted last, over the background and the bars.
    linea(p, colore_sopra, bordo_sopra * c.pt, x1, x2, y);
    linea(p, colore_sotto, bordo_sotto * c.pt, x1, x2, y + h);
}

namespace {

// Both measuring and painting use this font for the first line, so the box heights agree.
QFont prima_riga(QFont f)
{
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    return f;
}

} // namespace

double ElementoRiquadri::altezza(const Contesto &c) const
{
    const QFont &f = carattere;
    double h = 0;
    for (const Riquadro &r : riquadri) {
        const double w = r.larghezza * c.larghezza - 2 * spazio_riquadro * c.pt;
        double hr = 0;
        for (int i = 0; i < r.righe.size(); ++i)
            hr += altezza_testo(c, i == 0 ? prima_riga(f) : f, r.righe[i], w);
        h = std::max(h, hr);
    }
    // Every box of the row is drawn with this height, that of the tallest box's text plus its
    // padding.
    return h + 2 * spazio_riquadro * c.pt;
}

void ElementoRiquadri::disegna(QPainter &p, const Contesto &c, double y) const
{
    const double h = altezza(c);
    const QFont &f = carattere;
    for (const Riquadro &r : riquadri) {
        const double x = r.sinistra * c.larghezza;
        const double w = r.larghezza * c.larghezza;
        p.save();
        p.setPen(QPen(bordo, 0.6 * c.pt));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x, y, w, h));
        p.restore();
        double riga_y = y + spazio_riquadro * c.pt;
        const double testo_w = w - 2 * spazio_riquadro * c.pt;
        p.setPen(colore);
        for (int i = 0; i < r.righe.size(); ++i) {
            const QFont fr = i == 0 ? prima_riga(f) : f;
            p.setFont(fr);
            p.drawText(QRectF(x + spazio_riquadro * c.pt, riga_y, testo_w, 1e9), Qt::AlignLeft | a_capo, r.righe[i]);
            riga_y += altezza_testo(c, fr, r.righe[i], testo_w);
        }
    }
}

QList<QList<Posto>> impagina(const std::vector<std::unique_ptr<Elemento>> &elementi, const Contesto &c,
                             double altezza_prima_pagina, double altezza_pagina)
{
    std::vector<double> altezze;
    altezze.reserve(elementi.size());
    for (const auto &e : elementi)
        altezze.push_back(e->altezza(c));
    // The heading row of each table, to repeat.
    QHash<int, size_t> titoli;
    // Only the first heading row of each table is kept for repeating.
    for (size_t i = 0; i < elementi.size(); ++i)
        if (elementi[i]->titoli && !titoli.contains(elementi[i]->tabella))
            titoli.insert(elementi[i]->tabella, i);

    QList<QList<Posto>> pagine{{}};
    double y = 0;
    double altezza = altezza_prima_pagina;
    for (size_t i = 0; i < elementi.size(); ++i) {
        const Elemento &e = *elementi[i];
        // Also true at the very top of the first page.
        if (y == 0 && e.vuoto_a_inizio_pagina)
            continue;
        // A block that must not close a page brings the next one along (a whole chain of them).
        double serve = altezze[i];
        // A group title followed by a data row asks for both heights: the title never ends a page
        // alone.
        for (size_t j = i; j + 1 < elementi.size() && elementi[j]->con_successivo; ++j)
            serve += altezze[j + 1];
        // Capping at one page height lets a chain taller than a page start on a fresh page instead
        // of breaking forever; `y > 0` means a block on an empty page is always placed, even if it
        // overflows. With a 700 px page, y 650 and serve 80, a new page begins.
        if (y > 0 && y + std::min(serve, altezza) > altezza) {
            pagine.append(QList<Posto>());
            y = 0;
            altezza = altezza_pagina;
            if (e.vuoto_a_inizio_pagina)
                continue;
            // The repeated heading's height is counted before the row itself is placed.
            if (e.tabella >= 0 && !e.titoli && titoli.contains(e.tabella)) {
                const size_t t = titoli.value(e.tabella);
                pagine.last().append({elementi[t].get(), y});
                y += altezze[t];
            }
        }
        pagine.last().append({&e, y});
        y += altezze[i];
    }
    return pagine;
}

} // namespace report
