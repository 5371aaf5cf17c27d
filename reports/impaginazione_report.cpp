// Laying a report out: its blocks, unit by unit, and its pages, made as they are shown.
#include "reports/valori_report.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <deque>

namespace report {

// ---------------------------------------------------------------------------------------------
// The blocks of a report, unit by unit
// ---------------------------------------------------------------------------------------------

namespace {

const QColor colore_testo(0x20, 0x20, 0x20);
const QColor colore_tenue(0x60, 0x60, 0x60);
const QColor colore_linea(0xB0, 0xB0, 0xB0);
const QColor colore_linea_forte(0x40, 0x40, 0x40);
const QColor sfondo_titoli(0xE4, 0xE8, 0xEE);
const QColor sfondo_gruppo(0xF3, 0xF5, 0xF8);
const QColor colore_barra(0x3A, 0x6E, 0xA5);

QFont carattere(double punti, bool grassetto = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(punti);
    f.setBold(grassetto);
    return f;
}

// One row of the main table.
struct RigaTabella
{
    enum class Tipo { Titoli, Dati, Gruppo, Subtotale, Totale } tipo;
    QStringList celle;
    int livello = 0;          // group rows and subtotals: 0 the group, 1 the sub-group
    QList<double> barre = {}; // data rows: per column, the bar's part of its full length, -1 for text
};

// The laid-out text writes a full-length bar as this many '#'.
constexpr int segni_barra = 20;

using Blocchi = std::vector<std::unique_ptr<Elemento>>;

} // namespace

// The running state of the main table where a unit begins: each group level's key, title and
// sums, and the grand sums (only of the summed columns).
struct StatoTabella
{
    QStringList chiavi, titoli;
    std::vector<std::vector<Somma>> dei_gruppi;
    std::vector<Somma> generali;
};

// The report as a row of units, each a few blocks made together: the front (letterhead, heading,
// header blocks), the table's headings, one unit per row (the subtotals it closes, the group
// titles it opens, the row), the table's end (last subtotals, grand total), each summary, the
// totals, the footer. A unit is made again from the table's state where it begins.
struct Impaginazione::Generatore
{
    explicit Generatore(const StampaPronta &s)
        : stampa(s)
        , layout(s.layout)
        , normale(carattere(8.5))
        , grassetto(carattere(8.5, true))
    {
        if (layout.gruppo)
            gruppi << &*layout.gruppo;
        if (layout.gruppo && layout.sottogruppo)
            gruppi << &*layout.sottogruppo;
        for (int i = 0; i < layout.colonne.size(); ++i) {
            const Colonna &c = layout.colonne[i];
            larghezze << c.larghezza;
            posto_somma << (c.somma ? int(campi_somma.size()) : -1);
            indici << int(s.nomi.indexOf(c.campo));
            if (c.somma) {
                campi_somma << i;
                somme_presenti = true;
            }
        }
        for (const Gruppo *g : std::as_const(gruppi))
            indici_gruppi << int(s.nomi.indexOf(g->campo));
        con_tabella = !layout.colonne.isEmpty();
        tabella_riepiloghi = con_tabella ? 1 : 0;
    }

    // The units that can be made now: every one once all the rows are in; before, the front and
    // the rows there are (the rest needs them all).
    qsizetype n_unita() const
    {
        if (!stampa.completa)
            return stampa.righe.isEmpty() || !con_tabella ? 0 : fine_tabella();
        return nessun_dato() ? 1 : unita_totali() + 2;
    }
    // No more units will come than n_unita() gives now.
    bool finito() const { return stampa.completa; }

    StatoTabella stato_iniziale() const
    {
        StatoTabella s;
        s.chiavi = s.titoli = QStringList(gruppi.size());
        s.dei_gruppi.assign(size_t(gruppi.size()), somme_vuote());
        s.generali = somme_vuote();
        return s;
    }

    // Appends unit `u`'s blocks to `b` (and its lines to `testo`), `stato` taken from where it
    // begins to where it ends.
    void genera(qsizetype u, StatoTabella &stato, Blocchi &b, QStringList *testo) const
    {
        Uscita o{b, testo};
        if (nessun_dato()) {
            paragrafo(o, QStringLiteral("Nessun dato da stampare"), carattere(11, true), Qt::AlignHCenter, 0, 0);
            riga_testo(o, QStringLiteral("Nessun dato da stampare"));
            return;
        }
        if (u == 0) {
            carta_intestata(o);
            intestazione_documento(o);
            intestazioni(o);
        } else if (con_tabella && u == 1) {
            spazio(o, 4);
            aggiungi_riga(o, riga_titoli());
        } else if (con_tabella && u < fine_tabella()) {
            riga_dati(o, u - prima_riga, stato);
        } else if (con_tabella && u == fine_tabella()) {
            if (!stampa.righe.isEmpty())
                for (int l = int(gruppi.size()) - 1; l >= 0; --l)
                    chiudi(o, l, stato);
            if (layout.totale_generale && somme_presenti)
                aggiungi_riga(o, riga_somme(RigaTabella::Tipo::Totale, QStringLiteral("Totale"), stato.generali));
        } else if (u < unita_totali()) {
            riepilogo(o, int(u - primo_riepilogo()));
        } else if (u == unita_totali()) {
            totali(o);
        } else {
            piede(o);
        }
    }

    // The heading row of table `t`, repeated at the top of the pages it continues on; null when
    // the table has none.
    std::unique_ptr<Elemento> titoli(int t) const
    {
        Blocchi b;
        Uscita o{b, nullptr};
        if (con_tabella && t == 0)
            aggiungi_riga(o, riga_titoli());
        else if (t - tabella_riepiloghi >= 0 && t - tabella_riepiloghi < layout.riepiloghi.size())
            titoli_riepilogo(o, int(t - tabella_riepiloghi));
        return b.empty() ? nullptr : std::move(b.back());
    }

private:
    struct Uscita
    {
        Blocchi &blocchi;
        QStringList *testo;
    };

    const StampaPronta &stampa;
    const Layout &layout;
    QFont normale, grassetto;
    QList<const Gruppo *> gruppi; // outer first
    QList<double> larghezze;
    QList<int> posto_somma; // per column: its place among the sums, -1 when not summed
    QList<int> campi_somma; // the summed columns
    QList<int> indici;      // per column: its field in the rows
    QList<int> indici_gruppi;
    bool somme_presenti = false;
    bool con_tabella = false;
    static constexpr qsizetype prima_riga = 2;
    int tabella_riepiloghi = 0;

    bool nessun_dato() const { return stampa.completa && stampa.righe.isEmpty() && !layout.righe_vuote; }
    qsizetype fine_tabella() const { return prima_riga + stampa.righe.size(); }
    qsizetype primo_riepilogo() const { return con_tabella ? fine_tabella() + 1 : 1; }
    qsizetype unita_totali() const { return primo_riepilogo() + layout.riepiloghi.size(); }

    static void riga_testo(Uscita &o, const QString &t)
    {
        if (o.testo)
            *o.testo << t;
    }

    template <class T> static T *aggiungi(Uscita &o)
    {
        o.blocchi.push_back(std::make_unique<T>());
        return static_cast<T *>(o.blocchi.back().get());
    }

    static ElementoTesto *paragrafo(Uscita &o, const QString &t, const QFont &f, Qt::Alignment a, double sopra,
                                    double sotto, const QColor &colore = colore_testo)
    {
        auto *e = aggiungi<ElementoTesto>(o);
        e->testo = t;
        e->carattere = f;
        e->allineamento = a;
        e->sopra = sopra;
        e->sotto = sotto;
        e->colore = colore;
        return e;
    }

    static void spazio(Uscita &o, double punti)
    {
        paragrafo(o, QString(), carattere(1), Qt::AlignLeft, punti, 0)->vuoto_a_inizio_pagina = true;
    }

    static ElementoRiga *riga(Uscita &o, int tabella, double sinistra, double larghezza, const QList<double> &colonne,
                              const QList<Cella> &celle, const QFont &f)
    {
        auto *e = aggiungi<ElementoRiga>(o);
        e->tabella = tabella;
        e->sinistra = sinistra;
        e->larghezza = larghezza;
        e->colonne = colonne;
        e->celle = celle;
        e->carattere = f;
        e->colore = colore_testo;
        return e;
    }

    static void bordi(ElementoRiga *r, double sopra, const QColor &colore_sopra, double sotto,
                      const QColor &colore_sotto, const QColor &sfondo = QColor())
    {
        r->bordo_sopra = sopra;
        r->colore_sopra = colore_sopra;
        r->bordo_sotto = sotto;
        r->colore_sotto = colore_sotto;
        r->sfondo = sfondo;
    }

    const QVariantList *prima() const { return stampa.righe.isEmpty() ? nullptr : &stampa.prima; }

    void carta_intestata(Uscita &o) const
    {
        const QStringList righe = righe_titolo(stampa.titolo);
        for (int i = 0; i < righe.size(); ++i) {
            riga_testo(o, righe[i]);
            if (i == 0)
                paragrafo(o, righe[i], carattere(14, true), Qt::AlignLeft, 0, 2);
            else
                paragrafo(o, righe[i], carattere(9), Qt::AlignLeft, 0, 0.5, colore_tenue);
        }
        if (!righe.isEmpty()) {
            // A rule under the letterhead, as on the firm's paper.
            ElementoTesto *r = paragrafo(o, QString(), carattere(1), Qt::AlignLeft, 4, 8, colore_linea);
            r->righello = true;
        }
    }

    void intestazione_documento(Uscita &o) const
    {
        if (!layout.intestazione_documento)
            return;
        const QString t = riempi(*layout.intestazione_documento, stampa.nomi, prima()).trimmed();
        if (t.isEmpty())
            return;
        riga_testo(o, t);
        paragrafo(o, t, carattere(15, true), Qt::AlignLeft, 2, 8)->con_successivo = true;
    }

    QStringList righe_blocco(const BloccoIntestazione &b) const
    {
        QStringList righe;
        for (const RigaTesto &r : b.righe) {
            bool vuota = false;
            const QString t = riempi(r, stampa.nomi, prima(), &vuota);
            if (!vuota)
                righe << t;
        }
        return righe;
    }

    void riquadri(Uscita &o, QList<const BloccoIntestazione *> blocchi) const
    {
        // Two boxes share one row, the left one first; a box alone takes half the page on its side.
        std::stable_sort(blocchi.begin(), blocchi.end(), [](auto *a, auto *b) {
            return a->riquadro == Allineamento::Sinistra && b->riquadro != Allineamento::Sinistra;
        });
        spazio(o, 4);
        auto *e = aggiungi<ElementoRiquadri>(o);
        e->carattere = carattere(9);
        e->colore = colore_testo;
        e->bordo = colore_linea_forte;
        for (int i = 0; i < blocchi.size(); ++i) {
            ElementoRiquadri::Riquadro r;
            r.larghezza = 0.48;
            r.sinistra = blocchi.size() == 2 ? i * 0.52 : (blocchi[i]->riquadro == Allineamento::Destra ? 0.52 : 0);
            r.righe = righe_blocco(*blocchi[i]);
            for (const QString &t : std::as_const(r.righe))
                riga_testo(o, t);
            e->riquadri << r;
        }
        spazio(o, 4);
    }

    void intestazioni(Uscita &o) const
    {
        QList<const BloccoIntestazione *> in_attesa;
        for (const BloccoIntestazione &b : layout.intestazioni) {
            if (b.riquadro != Allineamento::Predefinito) {
                in_attesa << &b;
                if (in_attesa.size() == 2) {
                    riquadri(o, in_attesa);
                    in_attesa.clear();
                }
                continue;
            }
            if (!in_attesa.isEmpty()) {
                riquadri(o, in_attesa);
                in_attesa.clear();
            }
            const QStringList righe = righe_blocco(b);
            for (int i = 0; i < righe.size(); ++i) {
                paragrafo(o, righe[i], carattere(9.5), Qt::AlignLeft, i == 0 ? 4 : 0, 1);
                riga_testo(o, righe[i]);
            }
        }
        if (!in_attesa.isEmpty())
            riquadri(o, in_attesa);
    }

    // Where a subtotal or total row writes its label: the first column, unless it is summed.
    int colonna_etichetta() const { return !layout.colonne.isEmpty() && !layout.colonne.first().somma ? 0 : -1; }

    std::vector<Somma> somme_vuote() const
    {
        std::vector<Somma> s;
        for (const int c : campi_somma)
            s.emplace_back(layout.colonne[c].formato);
        return s;
    }

    RigaTabella riga_titoli() const
    {
        RigaTabella titoli{RigaTabella::Tipo::Titoli, {}};
        for (const Colonna &c : layout.colonne)
            titoli.celle << c.titolo;
        return titoli;
    }

    RigaTabella riga_somme(RigaTabella::Tipo tipo, const QString &etichetta, const std::vector<Somma> &somme) const
    {
        RigaTabella r{tipo, {}};
        for (int i = 0; i < layout.colonne.size(); ++i)
            r.celle << (posto_somma[i] >= 0        ? somme[size_t(posto_somma[i])].testo()
                        : i == colonna_etichetta() ? etichetta
                                                   : QString());
        return r;
    }

    // A level's subtotal: the innermost writes "Subtotale", an outer one "Totale" and its title.
    void chiudi(Uscita &o, int livello, StatoTabella &stato) const
    {
        if (!gruppi[livello]->subtotale || !somme_presenti)
            return;
        const bool interno = livello == gruppi.size() - 1;
        RigaTabella r =
            riga_somme(RigaTabella::Tipo::Subtotale,
                       interno ? QStringLiteral("Subtotale") : QStringLiteral("Totale ") + stato.titoli[livello],
                       stato.dei_gruppi[size_t(livello)]);
        r.livello = livello;
        aggiungi_riga(o, r);
    }

    void riga_dati(Uscita &o, qsizetype n, StatoTabella &stato) const
    {
        const QVariantList riga = stampa.righe.riga(n);
        // The outermost level whose value changes here: it and every level inside it start again.
        int cambia = int(gruppi.size());
        for (int l = 0; l < gruppi.size(); ++l) {
            const QVariant v = riga.value(indici_gruppi[l]);
            const QString k = v.isNull() ? QStringLiteral("\x01null") : v.toString();
            if (cambia == gruppi.size() && (n == 0 || k != stato.chiavi[l]))
                cambia = l;
            stato.chiavi[l] = k;
        }
        if (n > 0)
            for (int l = int(gruppi.size()) - 1; l >= cambia; --l)
                chiudi(o, l, stato);
        for (int l = cambia; l < gruppi.size(); ++l) {
            stato.dei_gruppi[size_t(l)] = somme_vuote();
            stato.titoli[l] = riempi(gruppi[l]->titolo, stampa.nomi, &riga).trimmed();
            RigaTabella t{RigaTabella::Tipo::Gruppo, {stato.titoli[l]}};
            t.livello = l;
            aggiungi_riga(o, t);
        }
        const QList<double> &scale = stampa.riassunto->scale;
        RigaTabella r{RigaTabella::Tipo::Dati, {}};
        for (int i = 0; i < layout.colonne.size(); ++i) {
            const Colonna &c = layout.colonne[i];
            const QVariant v = riga.value(indici[i]);
            if (c.barra) {
                const double parte = scale[i] > 0 ? valore_numerico(v).value_or(0) / scale[i] : 0;
                r.barre << std::clamp(parte, 0.0, 1.0);
                const qint64 segni =
                    app::intero_esatto(r.barre.last() * segni_barra, Arrotondamento::MetaLontanoDaZero).value_or(0);
                r.celle << QString(segni, QLatin1Char('#'));
                continue;
            }
            r.barre << -1;
            r.celle << formatta(v, c.formato);
            if (posto_somma[i] >= 0) {
                const auto p = size_t(posto_somma[i]);
                for (std::vector<Somma> &g : stato.dei_gruppi)
                    g[p].aggiungi(v);
                stato.generali[p].aggiungi(v);
            }
        }
        aggiungi_riga(o, r);
    }

    void aggiungi_riga(Uscita &o, const RigaTabella &r) const
    {
        const int t = 0;
        if (r.tipo == RigaTabella::Tipo::Gruppo) {
            // A sub-group's title sits a little inward, on a lighter band.
            const QString rientro = r.livello > 0 ? QStringLiteral("    ") : QString();
            ElementoRiga *e =
                riga(o, t, 0, 1, larghezze, {Cella{rientro + r.celle.value(0), Qt::AlignLeft, int(larghezze.size())}},
                     carattere(r.livello > 0 ? 8.5 : 9, true));
            bordi(e, 0, colore_linea, 0.5, colore_linea, r.livello > 0 ? QColor() : sfondo_gruppo);
            e->con_successivo = true;
            riga_testo(o, r.celle.value(0));
            return;
        }
        QList<Cella> celle;
        int da = 0;
        // A subtotal or total label spans the columns before the first sum, so it never wraps.
        if ((r.tipo == RigaTabella::Tipo::Subtotale || r.tipo == RigaTabella::Tipo::Totale) &&
            colonna_etichetta() == 0) {
            da = 1;
            while (da < layout.colonne.size() && !layout.colonne[da].somma)
                ++da;
            celle << Cella{r.celle.value(0), Qt::AlignLeft, da};
        }
        for (int c = da; c < layout.colonne.size(); ++c) {
            Cella cella{r.celle.value(c), allineamento(layout.colonne[c].allineamento, layout.colonne[c].formato), 1};
            if (r.barre.value(c, -1) >= 0) {
                cella.testo.clear();
                cella.barra = r.barre[c];
                cella.colore_barra =
                    layout.colonne[c].colore.isEmpty() ? colore_barra : QColor(layout.colonne[c].colore);
            }
            celle << cella;
        }
        ElementoRiga *e = riga(o, t, 0, 1, larghezze, celle, r.tipo == RigaTabella::Tipo::Dati ? normale : grassetto);
        switch (r.tipo) {
        case RigaTabella::Tipo::Titoli:
            bordi(e, 0.8, colore_linea_forte, 0.8, colore_linea_forte, sfondo_titoli);
            e->titoli = true;
            e->con_successivo = true;
            break;
        case RigaTabella::Tipo::Subtotale:
            // An outer group's total stands out from its sub-groups' subtotals.
            if (layout.sottogruppo && r.livello == 0)
                bordi(e, 0.8, colore_linea_forte, 0.8, colore_linea_forte, sfondo_gruppo);
            else
                bordi(e, 0.5, colore_linea_forte, 0.4, colore_linea);
            break;
        case RigaTabella::Tipo::Totale:
            bordi(e, 1.2, colore_linea_forte, 1.2, colore_linea_forte, sfondo_titoli);
            break;
        default:
            bordi(e, 0, colore_linea, 0.3, colore_linea);
            break;
        }
        riga_testo(o, r.celle.join(QStringLiteral(" | ")));
    }

    static double larghezza_riepilogo(const Riepilogo &rp) { return std::min(1.0, 0.15 * rp.colonne.size()); }

    void titoli_riepilogo(Uscita &o, int i) const
    {
        const Riepilogo &rp = layout.riepiloghi[i];
        QList<Cella> titoli;
        QStringList testi_titoli;
        for (const ColonnaRiepilogo &col : rp.colonne) {
            titoli << Cella{col.titolo, allineamento(Allineamento::Predefinito, col.formato), 1};
            testi_titoli << col.titolo;
        }
        ElementoRiga *e = riga(o, tabella_riepiloghi + i, 0, larghezza_riepilogo(rp),
                               QList<double>(rp.colonne.size(), 1.0), titoli, carattere(8.5, true));
        bordi(e, 0.8, colore_linea_forte, 0.8, colore_linea_forte, sfondo_titoli);
        e->titoli = true;
        e->con_successivo = true;
        riga_testo(o, testi_titoli.join(QStringLiteral(" | ")));
    }

    void riepilogo(Uscita &o, int i) const
    {
        const Riepilogo &rp = layout.riepiloghi[i];
        if (!rp.titolo.isEmpty()) {
            paragrafo(o, rp.titolo, carattere(10, true), Qt::AlignLeft, 12, 3)->con_successivo = true;
            riga_testo(o, rp.titolo);
        } else {
            spazio(o, 12);
        }
        titoli_riepilogo(o, i);
        const QList<double> colonne(rp.colonne.size(), 1.0);
        for (const QStringList &testi : stampa.riassunto->righe_riepiloghi[i]) {
            QList<Cella> celle;
            for (qsizetype c = 0; c < rp.colonne.size(); ++c)
                celle << Cella{testi.value(c), allineamento(Allineamento::Predefinito, rp.colonne[c].formato), 1};
            bordi(riga(o, tabella_riepiloghi + i, 0, larghezza_riepilogo(rp), colonne, celle, carattere(8.5)), 0,
                  colore_linea, 0.3, colore_linea);
            riga_testo(o, testi.join(QStringLiteral(" | ")));
        }
    }

    void totali(Uscita &o) const
    {
        if (layout.totali.isEmpty())
            return;
        const int t = tabella_riepiloghi + int(layout.riepiloghi.size());
        spazio(o, 10);
        for (int i = 0; i < layout.totali.size(); ++i) {
            const RigaTotale &rt = layout.totali[i];
            const QString valore = !rt.campo_somma.isEmpty() ? stampa.riassunto->somme_totali.value(i)
                                                             : riempi(rt.valore, stampa.nomi, prima()).trimmed();
            // The last line of several is the one the reader looks for: the total due.
            const bool ultima = i == layout.totali.size() - 1 && layout.totali.size() > 1;
            ElementoRiga *e = riga(o, t, 0.58, 0.42, {0.6, 0.4},
                                   {Cella{rt.etichetta, Qt::AlignLeft, 1}, Cella{valore, Qt::AlignRight, 1}},
                                   carattere(ultima ? 10 : 9, ultima));
            if (ultima)
                bordi(e, 1.2, colore_linea_forte, 1.2, colore_linea_forte, sfondo_titoli);
            else
                bordi(e, 0, colore_linea, 0.3, colore_linea);
            // The totals stay together on one page.
            e->con_successivo = i + 1 < layout.totali.size();
            riga_testo(o, rt.etichetta + QStringLiteral(" | ") + valore);
        }
    }

    void piede(Uscita &o) const
    {
        bool primo = true;
        for (const RigaTesto &r : layout.piede) {
            bool vuota = false;
            const QString t = riempi(r, stampa.nomi, prima(), &vuota);
            if (vuota)
                continue;
            paragrafo(o, t, carattere(9), Qt::AlignLeft, primo ? 14 : 0, 1);
            riga_testo(o, t);
            primo = false;
        }
    }
};

// Where a page begins: a block of a unit, and the table's state where that unit begins.
struct Impaginazione::Punto
{
    qsizetype unita = 0;
    int elemento = 0;
    std::shared_ptr<const StatoTabella> stato;
};

// The blocks from a point on, made a unit at a time as the paging looks ahead.
class Impaginazione::Flusso
{
public:
    struct Voce
    {
        std::unique_ptr<Elemento> elemento;
        Punto punto;
        mutable double altezza = -1;
    };

    Flusso(const Generatore &g, const Contesto &c, const Punto &da)
        : generatore(g)
        , ctx(c)
        , prossima(da.unita)
        , stato(*da.stato)
    {
        riempi();
        for (int i = 0; i < da.elemento && !coda.empty(); ++i)
            coda.pop_front();
    }

    // The block `k` places after the current one (0: the current one); null past the end.
    const Voce *voce(size_t k)
    {
        while (coda.size() <= k)
            if (!riempi())
                return nullptr;
        return &coda[k];
    }
    double altezza(const Voce &v) const
    {
        if (v.altezza < 0)
            v.altezza = v.elemento->altezza(ctx);
        return v.altezza;
    }
    std::unique_ptr<Elemento> prendi()
    {
        std::unique_ptr<Elemento> e = std::move(coda.front().elemento);
        coda.pop_front();
        return e;
    }

    // The stream reached the rows read so far, and more are still to come: what it placed from
    // there on may be wrong.
    bool in_attesa() const { return attesa; }

private:
    // Makes the next unit that has blocks; false at the end of the report, or of the rows there
    // are yet (in_attesa()).
    bool riempi()
    {
        while (prossima < generatore.n_unita()) {
            auto prima = std::make_shared<const StatoTabella>(stato);
            Blocchi b;
            generatore.genera(prossima, stato, b, nullptr);
            for (size_t i = 0; i < b.size(); ++i)
                coda.push_back(Voce{std::move(b[i]), Punto{prossima, int(i), prima}});
            ++prossima;
            if (!b.empty())
                return true;
        }
        attesa = attesa || !generatore.finito();
        return false;
    }

    const Generatore &generatore;
    const Contesto &ctx;
    qsizetype prossima;
    StatoTabella stato;
    std::deque<Voce> coda;
    bool attesa = false;
};

// ---------------------------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------------------------

namespace {
// The bands of the running heading and of the page number.
constexpr double fascia_punti = 22;
} // namespace

Impaginazione::Impaginazione(std::shared_ptr<const StampaPronta> s, const Foglio &f)
    : dati(std::move(s))
    , pagina(f)
    , generatore(std::make_unique<Generatore>(*dati))
{
    const double pt = f.risoluzione / 72.0; // device pixels per point
    fascia = fascia_punti * pt;
    ctx = Contesto{f.dispositivo, pt, f.area.width()};
    // The first page has no running heading: its body starts at the top.
    alta_prima = f.area.height() - fascia;
    alta = f.area.height() - 2 * fascia;
    inizi.push_back(Punto{0, 0, std::make_shared<const StatoTabella>(generatore->stato_iniziale())});
}

Impaginazione::~Impaginazione() = default;

bool Impaginazione::una_pagina(Flusso &f, bool prima, QList<Posto> *posti, Blocchi *tenuti) const
{
    // The same rules as impagina(), for one page: a page never starts with a spacing block, a
    // block that must not close a page brings the next ones along, a table row that goes on to a
    // new page gets the table's heading row above it.
    double y = 0;
    const double altezza = prima ? alta_prima : alta;
    const auto metti = [&](std::unique_ptr<Elemento> e, double h) {
        if (posti) {
            posti->append({e.get(), y});
            tenuti->push_back(std::move(e));
        }
        y += h;
    };
    if (!prima) {
        const Flusso::Voce *v = f.voce(0);
        if (!v)
            return false;
        const Elemento &e = *v->elemento;
        if (e.vuoto_a_inizio_pagina) {
            f.prendi();
        } else {
            if (e.tabella >= 0 && !e.titoli)
                if (std::unique_ptr<Elemento> t = generatore->titoli(e.tabella)) {
                    const double h = t->altezza(ctx);
                    metti(std::move(t), h);
                }
            const double h = f.altezza(*v);
            metti(f.prendi(), h);
        }
    }
    for (;;) {
        const Flusso::Voce *v = f.voce(0);
        if (!v)
            return false;
        if (y == 0 && v->elemento->vuoto_a_inizio_pagina) {
            f.prendi();
            continue;
        }
        const double h = f.altezza(*v);
        double serve = h;
        for (size_t j = 0;; ++j) {
            const Flusso::Voce *corrente = f.voce(j);
            if (!corrente->elemento->con_successivo)
                break;
            const Flusso::Voce *dopo = f.voce(j + 1);
            if (!dopo)
                break;
            serve += f.altezza(*dopo);
        }
        if (y > 0 && y + std::min(serve, altezza) > altezza)
            return true;
        metti(f.prendi(), h);
    }
}

bool Impaginazione::conta(int ms)
{
    if (finita)
        return true;
    QElapsedTimer orologio;
    orologio.start();
    do {
        if (!conteggio)
            conteggio = std::make_unique<Flusso>(*generatore, ctx, inizi.back());
        const bool altra = una_pagina(*conteggio, inizi.size() == 1, nullptr, nullptr);
        const Flusso::Voce *dopo = altra ? conteggio->voce(0) : nullptr;
        if (conteggio->in_attesa()) {
            // The page needs rows not read yet: it is laid out again from its start once they are in.
            conteggio.reset();
            aspetta = true;
            return false;
        }
        aspetta = false;
        if (!altra) {
            finita = true;
            conteggio.reset();
            return true;
        }
        inizi.push_back(dopo->punto);
    } while (ms <= 0 || orologio.elapsed() < ms);
    return false;
}

int Impaginazione::pagine() const
{
    // While rows still arrive, the last page begun may not be full yet.
    return int(inizi.size()) - (finita || dati->completa ? 0 : 1);
}

double Impaginazione::avanzamento() const
{
    if (finita)
        return 1;
    const Punto &ultimo = inizi.back();
    return double(ultimo.unita) / double(std::max<qsizetype>(1, generatore->n_unita()));
}

void Impaginazione::disegna(QPainter &painter, int n, int totale) const
{
    Flusso f(*generatore, ctx, inizi.at(size_t(n)));
    QList<Posto> posti;
    Blocchi tenuti;
    una_pagina(f, n == 0, &posti, &tenuti);
    disegna_posti(painter, posti, n, totale);
}

void Impaginazione::disegna_posti(QPainter &painter, const QList<Posto> &posti, int n, int totale) const
{
    const QRectF area(QPointF(0, 0), pagina.area);
    const QRectF corpo(area.left(), area.top() + fascia, area.width(), area.height() - 2 * fascia);
    painter.save();
    painter.translate(n == 0 ? area.topLeft() : corpo.topLeft());
    for (const Posto &p : posti)
        p.elemento->disegna(painter, ctx, p.y);
    painter.restore();

    painter.save();
    const double pt = ctx.pt;
    painter.setFont(carattere(7.5));
    painter.setPen(QPen(colore_tenue, 0.5 * pt));
    const QString intestazione = dati->intestazione();
    if (n > 0 && !intestazione.isEmpty()) {
        const QRectF alto(area.left(), area.top(), area.width(), fascia * 0.6);
        painter.drawText(alto, Qt::AlignLeft | Qt::AlignBottom, intestazione);
        painter.drawLine(QPointF(area.left(), alto.bottom() + 2 * pt), QPointF(area.right(), alto.bottom() + 2 * pt));
    }
    const QRectF basso(area.left(), area.bottom() - fascia * 0.6, area.width(), fascia * 0.6);
    painter.drawLine(QPointF(area.left(), basso.top() - 2 * pt), QPointF(area.right(), basso.top() - 2 * pt));
    painter.drawText(basso, Qt::AlignRight | Qt::AlignTop,
                     totale > 0 ? QStringLiteral("Pagina %1 di %2").arg(n + 1).arg(totale)
                                : QStringLiteral("Pagina %1").arg(n + 1));
    painter.restore();
}

QString Impaginazione::testo() const
{
    QStringList righe;
    StatoTabella stato = generatore->stato_iniziale();
    for (qsizetype u = 0; u < generatore->n_unita(); ++u) {
        Blocchi b;
        generatore->genera(u, stato, b, &righe);
    }
    return righe.join(QLatin1Char('\n'));
}

Blocchi Impaginazione::tutti_i_blocchi() const
{
    Blocchi tutti;
    StatoTabella stato = generatore->stato_iniziale();
    for (qsizetype u = 0; u < generatore->n_unita(); ++u)
        generatore->genera(u, stato, tutti, nullptr);
    return tutti;
}

} // namespace report
