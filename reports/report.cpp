#include "reports/report.h"

#include "app/avanzamento.h"
#include "app/calcolo_di_fondo.h"
#include "app/currency.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "platform/stampante.h"
#include "reports/impaginazione.h"
#include "reports/layout_report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace report;

namespace {

// ---------------------------------------------------------------------------------------------
// Reading the layout and the rows
// ---------------------------------------------------------------------------------------------

struct Dati
{
    QStringList nomi; // lower case, as the query names its columns
    QList<QVariantList> righe;

    QVariant valore(const QVariantList &riga, const QString &campo) const
    {
        const qsizetype i = nomi.indexOf(campo);
        return i < 0 ? QVariant() : riga.value(i);
    }
};

// A report ready to be laid out on any printer.
struct StampaPronta
{
    Layout layout;
    Dati dati;
    QString titolo;
    QString file;
};

// The layout file in the application folder. A name stored in the database may differ in case
// from the shipped file, which does not matter on Windows but does here: an exact match wins,
// otherwise the first file whose name matches ignoring case.
QString trova_file(const QString &nome)
{
    if (QFileInfo(percorso_applicazione(nome)).isFile())
        return percorso_applicazione(nome);
    const QDir cartella(cartella_applicazione());
    for (const QString &f : cartella.entryList(QDir::Files))
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return cartella.filePath(f);
    return QString();
}

// ---------------------------------------------------------------------------------------------
// Values of the rows
// ---------------------------------------------------------------------------------------------

// A running sum of a column: money exactly (as the database keeps it), other numbers as numbers.
class Somma
{
public:
    explicit Somma(Formato f = Formato::Numero)
        : formato(f)
    {}

    void aggiungi(double n)
    {
        if (formato == Formato::Importo)
            soldi += Currency::daDouble(n, Arrotondamento::MetaPari);
        else
            numero += n;
    }
    void aggiungi(const QVariant &v)
    {
        if (const auto n = valore_numerico(v))
            aggiungi(*n);
    }
    QString testo() const { return formato == Formato::Importo ? formato_importo(soldi) : formatta(numero, formato); }

private:
    Formato formato;
    Currency soldi;
    double numero = 0;
};

// A line with its placeholders filled from `riga` (none when there is no row). `vuota` tells
// whether the line has placeholders and all of them came out empty.
QString riempi(const RigaTesto &r, const Dati &d, const QVariantList *riga, bool *vuota = nullptr)
{
    QString t = r.testi.value(0);
    bool tutti_vuoti = !r.segnaposti.isEmpty();
    for (qsizetype i = 0; i < r.segnaposti.size(); ++i) {
        const Segnaposto &s = r.segnaposti[i];
        const QString v = riga ? formatta(d.valore(*riga, s.campo), s.formato) : QString();
        if (!v.isEmpty())
            tutti_vuoti = false;
        t += v + r.testi.value(i + 1);
    }
    if (vuota)
        *vuota = tutti_vuoti;
    return t;
}

double numero_campo(const Dati &d, const QVariantList &riga, const QString &campo)
{
    return valore_numerico(d.valore(riga, campo)).value_or(0);
}

QVariant valore_riepilogo(const ColonnaRiepilogo &c, const Dati &d, const QVariantList &riga)
{
    if (!c.espressione)
        return d.valore(riga, c.campo);
    return c.espressione->calcola([&](const QString &campo) { return numero_campo(d, riga, campo); });
}

// The distinct values of a field in a stable order: numbers by value, texts alphabetically.
QList<QVariant> valori_distinti(const Dati &d, const QString &campo)
{
    QList<QVariant> valori;
    QSet<QString> visti;
    bool numerici = true;
    for (const QVariantList &r : d.righe) {
        const QVariant v = d.valore(r, campo);
        const QString chiave = v.toString();
        if (visti.contains(chiave))
            continue;
        visti.insert(chiave);
        valori << v;
        numerici = numerici && valore_numerico(v).has_value();
    }
    std::stable_sort(valori.begin(), valori.end(), [numerici](const QVariant &a, const QVariant &b) {
        if (numerici)
            return *valore_numerico(a) < *valore_numerico(b);
        return a.toString().compare(b.toString(), Qt::CaseInsensitive) < 0;
    });
    return valori;
}

Qt::Alignment allineamento(Allineamento a, Formato f)
{
    switch (a) {
    case Allineamento::Sinistra:
        return Qt::AlignLeft;
    case Allineamento::Destra:
        return Qt::AlignRight;
    case Allineamento::Centro:
        return Qt::AlignHCenter;
    case Allineamento::Predefinito:
        break;
    }
    return formato_numerico(f) ? Qt::AlignRight : Qt::AlignLeft;
}

QStringList righe_titolo(const QString &titolo)
{
    static const QRegularExpression a_capo(QStringLiteral("\r\n|\r|\n"));
    QStringList righe;
    for (const QString &r : titolo.split(a_capo))
        if (!r.trimmed().isEmpty())
            righe << r.trimmed();
    return righe;
}

// The heading of the report: its document heading filled from the first row, or its name.
QString intestazione_corrente(const StampaPronta &s)
{
    if (s.layout.intestazione_documento) {
        const QVariantList *prima = s.dati.righe.isEmpty() ? nullptr : &s.dati.righe.first();
        const QString t = riempi(*s.layout.intestazione_documento, s.dati, prima).trimmed();
        if (!t.isEmpty())
            return t;
    }
    return s.layout.nome;
}

// ---------------------------------------------------------------------------------------------
// Laying the report out
// ---------------------------------------------------------------------------------------------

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

// Builds the blocks of a report, and the same content as plain text.
class Impaginatore
{
public:
    explicit Impaginatore(const StampaPronta &s)
        : stampa(s)
        , layout(s.layout)
        , dati(s.dati)
    {}

    QStringList testo;
    std::vector<std::unique_ptr<Elemento>> elementi;

    void costruisci()
    {
        if (dati.righe.isEmpty() && !layout.righe_vuote) {
            paragrafo(QStringLiteral("Nessun dato da stampare"), carattere(11, true), Qt::AlignHCenter, 0, 0);
            testo << QStringLiteral("Nessun dato da stampare");
            return;
        }
        prima = dati.righe.isEmpty() ? nullptr : &dati.righe.first();
        carta_intestata();
        intestazione_documento();
        intestazioni();
        tabella();
        riepiloghi();
        totali();
        piede();
    }

private:
    const StampaPronta &stampa;
    const Layout &layout;
    const Dati &dati;
    const QVariantList *prima = nullptr;
    int tabelle = 0;

    template <class T> T *aggiungi()
    {
        elementi.push_back(std::make_unique<T>());
        return static_cast<T *>(elementi.back().get());
    }

    ElementoTesto *paragrafo(const QString &t, const QFont &f, Qt::Alignment a, double sopra, double sotto,
                             const QColor &colore = colore_testo)
    {
        auto *e = aggiungi<ElementoTesto>();
        e->testo = t;
        e->carattere = f;
        e->allineamento = a;
        e->sopra = sopra;
        e->sotto = sotto;
        e->colore = colore;
        return e;
    }

    void spazio(double punti)
    {
        paragrafo(QString(), carattere(1), Qt::AlignLeft, punti, 0)->vuoto_a_inizio_pagina = true;
    }

    ElementoRiga *riga(int tabella, double sinistra, double larghezza, const QList<double> &colonne,
                       const QList<Cella> &celle, const QFont &f)
    {
        auto *e = aggiungi<ElementoRiga>();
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

    void carta_intestata()
    {
        const QStringList righe = righe_titolo(stampa.titolo);
        for (int i = 0; i < righe.size(); ++i) {
            testo << righe[i];
            if (i == 0)
                paragrafo(righe[i], carattere(14, true), Qt::AlignLeft, 0, 2);
            else
                paragrafo(righe[i], carattere(9), Qt::AlignLeft, 0, 0.5, colore_tenue);
        }
        if (!righe.isEmpty()) {
            // A rule under the letterhead, as on the firm's paper.
            ElementoTesto *r = paragrafo(QString(), carattere(1), Qt::AlignLeft, 4, 8, colore_linea);
            r->righello = true;
        }
    }

    void intestazione_documento()
    {
        if (!layout.intestazione_documento)
            return;
        const QString t = riempi(*layout.intestazione_documento, dati, prima).trimmed();
        if (t.isEmpty())
            return;
        testo << t;
        paragrafo(t, carattere(15, true), Qt::AlignLeft, 2, 8)->con_successivo = true;
    }

    QStringList righe_blocco(const BloccoIntestazione &b)
    {
        QStringList righe;
        for (const RigaTesto &r : b.righe) {
            bool vuota = false;
            const QString t = riempi(r, dati, prima, &vuota);
            if (!vuota)
                righe << t;
        }
        return righe;
    }

    void riquadri(QList<const BloccoIntestazione *> blocchi)
    {
        // Two boxes share one row, the left one first; a box alone takes half the page on its side.
        std::stable_sort(blocchi.begin(), blocchi.end(), [](auto *a, auto *b) {
            return a->riquadro == Allineamento::Sinistra && b->riquadro != Allineamento::Sinistra;
        });
        spazio(4);
        auto *e = aggiungi<ElementoRiquadri>();
        e->carattere = carattere(9);
        e->colore = colore_testo;
        e->bordo = colore_linea_forte;
        for (int i = 0; i < blocchi.size(); ++i) {
            ElementoRiquadri::Riquadro r;
            r.larghezza = 0.48;
            r.sinistra = blocchi.size() == 2 ? i * 0.52 : (blocchi[i]->riquadro == Allineamento::Destra ? 0.52 : 0);
            r.righe = righe_blocco(*blocchi[i]);
            testo << r.righe;
            e->riquadri << r;
        }
        spazio(4);
    }

    void intestazioni()
    {
        QList<const BloccoIntestazione *> in_attesa;
        for (const BloccoIntestazione &b : layout.intestazioni) {
            if (b.riquadro != Allineamento::Predefinito) {
                in_attesa << &b;
                if (in_attesa.size() == 2) {
                    riquadri(in_attesa);
                    in_attesa.clear();
                }
                continue;
            }
            if (!in_attesa.isEmpty()) {
                riquadri(in_attesa);
                in_attesa.clear();
            }
            const QStringList righe = righe_blocco(b);
            for (int i = 0; i < righe.size(); ++i)
                paragrafo(righe[i], carattere(9.5), Qt::AlignLeft, i == 0 ? 4 : 0, 1);
            testo << righe;
        }
        if (!in_attesa.isEmpty())
            riquadri(in_attesa);
    }

    // Where a subtotal or total row writes its label: the first column, unless it is summed.
    int colonna_etichetta() const { return !layout.colonne.isEmpty() && !layout.colonne.first().somma ? 0 : -1; }

    QList<Somma> somme_vuote() const
    {
        QList<Somma> s;
        for (const Colonna &c : layout.colonne)
            s << Somma(c.formato);
        return s;
    }

    RigaTabella riga_somme(RigaTabella::Tipo tipo, const QString &etichetta, const QList<Somma> &somme) const
    {
        RigaTabella r{tipo, {}};
        for (int i = 0; i < layout.colonne.size(); ++i)
            r.celle << (layout.colonne[i].somma ? somme[i].testo() : i == colonna_etichetta() ? etichetta : QString());
        return r;
    }

    // The group levels of the table, outer first: none, [gruppo], or [gruppo] and [sottogruppo].
    QList<const Gruppo *> livelli() const
    {
        QList<const Gruppo *> l;
        if (layout.gruppo)
            l << &*layout.gruppo;
        if (layout.gruppo && layout.sottogruppo)
            l << &*layout.sottogruppo;
        return l;
    }

    // The bar columns' full-length value: the layout's scale, or the column's largest value.
    QList<double> scale_barre() const
    {
        QList<double> scale;
        for (const Colonna &c : layout.colonne) {
            double m = c.scala.value_or(0);
            if (c.barra && !c.scala)
                for (const QVariantList &r : dati.righe)
                    m = std::max(m, valore_numerico(dati.valore(r, c.campo)).value_or(0));
            scale << m;
        }
        return scale;
    }

    QList<RigaTabella> righe_tabella() const
    {
        QList<RigaTabella> righe;
        RigaTabella titoli{RigaTabella::Tipo::Titoli, {}};
        bool somme_presenti = false;
        for (const Colonna &c : layout.colonne) {
            titoli.celle << c.titolo;
            somme_presenti = somme_presenti || c.somma;
        }
        righe << titoli;

        const QList<const Gruppo *> gruppi = livelli();
        const QList<double> scale = scale_barre();
        QList<QList<Somma>> dei_gruppi(gruppi.size(), somme_vuote());
        QList<Somma> generali = somme_vuote();
        QStringList chiavi(gruppi.size()), titoli_gruppi(gruppi.size());
        // A level's subtotal: the innermost writes "Subtotale", an outer one "Totale" and its title.
        const auto chiudi = [&](int livello) {
            if (!gruppi[livello]->subtotale || !somme_presenti)
                return;
            const bool interno = livello == gruppi.size() - 1;
            RigaTabella r =
                riga_somme(RigaTabella::Tipo::Subtotale,
                           interno ? QStringLiteral("Subtotale") : QStringLiteral("Totale ") + titoli_gruppi[livello],
                           dei_gruppi[livello]);
            r.livello = livello;
            righe << r;
        };
        for (qsizetype n = 0; n < dati.righe.size(); ++n) {
            const QVariantList &riga = dati.righe[n];
            // The outermost level whose value changes here: it and every level inside it start again.
            int cambia = int(gruppi.size());
            for (int l = 0; l < gruppi.size(); ++l) {
                const QVariant v = dati.valore(riga, gruppi[l]->campo);
                const QString k = v.isNull() ? QStringLiteral("\x01null") : v.toString();
                if (cambia == gruppi.size() && (n == 0 || k != chiavi[l]))
                    cambia = l;
                chiavi[l] = k;
            }
            if (n > 0)
                for (int l = int(gruppi.size()) - 1; l >= cambia; --l)
                    chiudi(l);
            for (int l = cambia; l < gruppi.size(); ++l) {
                dei_gruppi[l] = somme_vuote();
                titoli_gruppi[l] = riempi(gruppi[l]->titolo, dati, &riga).trimmed();
                RigaTabella t{RigaTabella::Tipo::Gruppo, {titoli_gruppi[l]}};
                t.livello = l;
                righe << t;
            }
            RigaTabella r{RigaTabella::Tipo::Dati, {}};
            for (int i = 0; i < layout.colonne.size(); ++i) {
                const Colonna &c = layout.colonne[i];
                const QVariant v = dati.valore(riga, c.campo);
                if (c.barra) {
                    const double parte = scale[i] > 0 ? valore_numerico(v).value_or(0) / scale[i] : 0;
                    r.barre << std::clamp(parte, 0.0, 1.0);
                    r.celle << QString(qRound(r.barre.last() * segni_barra), QLatin1Char('#'));
                    continue;
                }
                r.barre << -1;
                r.celle << formatta(v, c.formato);
                if (c.somma) {
                    for (QList<Somma> &g : dei_gruppi)
                        g[i].aggiungi(v);
                    generali[i].aggiungi(v);
                }
            }
            righe << r;
        }
        if (!dati.righe.isEmpty())
            for (int l = int(gruppi.size()) - 1; l >= 0; --l)
                chiudi(l);
        if (layout.totale_generale && somme_presenti)
            righe << riga_somme(RigaTabella::Tipo::Totale, QStringLiteral("Totale"), generali);
        return righe;
    }

    void tabella()
    {
        if (layout.colonne.isEmpty())
            return;
        const int t = tabelle++;
        QList<double> larghezze;
        for (const Colonna &c : layout.colonne)
            larghezze << c.larghezza;
        const QFont normale = carattere(8.5);
        const QFont grassetto = carattere(8.5, true);
        spazio(4);
        for (const RigaTabella &r : righe_tabella()) {
            if (r.tipo == RigaTabella::Tipo::Gruppo) {
                // A sub-group's title sits a little inward, on a lighter band.
                const QString rientro = r.livello > 0 ? QStringLiteral("    ") : QString();
                ElementoRiga *e =
                    riga(t, 0, 1, larghezze, {Cella{rientro + r.celle.value(0), Qt::AlignLeft, int(larghezze.size())}},
                         carattere(r.livello > 0 ? 8.5 : 9, true));
                bordi(e, 0, colore_linea, 0.5, colore_linea, r.livello > 0 ? QColor() : sfondo_gruppo);
                e->con_successivo = true;
                testo << r.celle.value(0);
                continue;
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
                Cella cella{r.celle.value(c), allineamento(layout.colonne[c].allineamento, layout.colonne[c].formato),
                            1};
                if (r.barre.value(c, -1) >= 0) {
                    cella.testo.clear();
                    cella.barra = r.barre[c];
                    cella.colore_barra =
                        layout.colonne[c].colore.isEmpty() ? colore_barra : QColor(layout.colonne[c].colore);
                }
                celle << cella;
            }
            ElementoRiga *e = riga(t, 0, 1, larghezze, celle, r.tipo == RigaTabella::Tipo::Dati ? normale : grassetto);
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
            testo << r.celle.join(QStringLiteral(" | "));
        }
    }

    void riepiloghi()
    {
        for (const Riepilogo &rp : layout.riepiloghi) {
            const int t = tabelle++;
            const QList<QVariant> gruppi = valori_distinti(dati, rp.raggruppa);
            if (!rp.titolo.isEmpty()) {
                paragrafo(rp.titolo, carattere(10, true), Qt::AlignLeft, 12, 3)->con_successivo = true;
                testo << rp.titolo;
            } else {
                spazio(12);
            }
            const int ncol = int(rp.colonne.size());
            const double larghezza = std::min(1.0, 0.15 * ncol);
            const QList<double> colonne(ncol, 1.0);
            QList<Cella> titoli;
            QStringList testi_titoli;
            for (const ColonnaRiepilogo &col : rp.colonne) {
                titoli << Cella{col.titolo, allineamento(Allineamento::Predefinito, col.formato), 1};
                testi_titoli << col.titolo;
            }
            ElementoRiga *e = riga(t, 0, larghezza, colonne, titoli, carattere(8.5, true));
            bordi(e, 0.8, colore_linea_forte, 0.8, colore_linea_forte, sfondo_titoli);
            e->titoli = true;
            e->con_successivo = true;
            testo << testi_titoli.join(QStringLiteral(" | "));
            for (const QVariant &g : gruppi) {
                QList<Cella> celle;
                QStringList testi;
                for (const ColonnaRiepilogo &col : rp.colonne) {
                    const QString v = cella_riepilogo(rp, col, g);
                    celle << Cella{v, allineamento(Allineamento::Predefinito, col.formato), 1};
                    testi << v;
                }
                bordi(riga(t, 0, larghezza, colonne, celle, carattere(8.5)), 0, colore_linea, 0.3, colore_linea);
                testo << testi.join(QStringLiteral(" | "));
            }
        }
    }

    QString cella_riepilogo(const Riepilogo &rp, const ColonnaRiepilogo &col, const QVariant &gruppo) const
    {
        Somma somma(col.formato);
        int conta = 0;
        const QVariantList *prima_del_gruppo = nullptr;
        for (const QVariantList &r : dati.righe) {
            if (dati.valore(r, rp.raggruppa).toString() != gruppo.toString())
                continue;
            if (!prima_del_gruppo)
                prima_del_gruppo = &r;
            ++conta;
            if (col.funzione == ColonnaRiepilogo::Funzione::Somma)
                somma.aggiungi(valore_riepilogo(col, dati, r));
        }
        switch (col.funzione) {
        case ColonnaRiepilogo::Funzione::Somma:
            return somma.testo();
        case ColonnaRiepilogo::Funzione::Conta:
            return formatta(conta, col.formato);
        case ColonnaRiepilogo::Funzione::Valore:
            break;
        }
        return prima_del_gruppo ? formatta(valore_riepilogo(col, dati, *prima_del_gruppo), col.formato) : QString();
    }

    void totali()
    {
        if (layout.totali.isEmpty())
            return;
        const int t = tabelle++;
        spazio(10);
        for (int i = 0; i < layout.totali.size(); ++i) {
            const RigaTotale &rt = layout.totali[i];
            QString valore;
            if (!rt.campo_somma.isEmpty()) {
                Somma s(rt.formato_somma);
                for (const QVariantList &r : dati.righe)
                    s.aggiungi(dati.valore(r, rt.campo_somma));
                valore = s.testo();
            } else {
                valore = riempi(rt.valore, dati, prima).trimmed();
            }
            // The last line of several is the one the reader looks for: the total due.
            const bool ultima = i == layout.totali.size() - 1 && layout.totali.size() > 1;
            ElementoRiga *e = riga(t, 0.58, 0.42, {0.6, 0.4},
                                   {Cella{rt.etichetta, Qt::AlignLeft, 1}, Cella{valore, Qt::AlignRight, 1}},
                                   carattere(ultima ? 10 : 9, ultima));
            if (ultima)
                bordi(e, 1.2, colore_linea_forte, 1.2, colore_linea_forte, sfondo_titoli);
            else
                bordi(e, 0, colore_linea, 0.3, colore_linea);
            // The totals stay together on one page.
            e->con_successivo = i + 1 < layout.totali.size();
            testo << rt.etichetta + QStringLiteral(" | ") + valore;
        }
    }

    void piede()
    {
        bool primo = true;
        for (const RigaTesto &r : layout.piede) {
            bool vuota = false;
            const QString t = riempi(r, dati, prima, &vuota);
            if (vuota)
                continue;
            paragrafo(t, carattere(9), Qt::AlignLeft, primo ? 14 : 0, 1);
            testo << t;
            primo = false;
        }
    }
};

// Margins of every printed page, and the bands of the running heading and of the page number.
constexpr double margine_lato_mm = 14;
constexpr double margine_alto_mm = 10;
constexpr double fascia_punti = 22;

void imposta_pagina(QPrinter &p, bool orizzontale)
{
    p.setPageOrientation(orizzontale ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(margine_lato_mm, margine_alto_mm, margine_lato_mm, margine_alto_mm),
                     QPageLayout::Millimeter);
}

// Lays the report out and paints its pages with `painter`, already open on `stampante`; a new
// page is started first when `pagina_nuova` (a report that follows another in one job). Returns
// the number of pages.
// `pagina_fatta`, when given, is called after each page is drawn with the number of pages in all.
int disegna_pagine(const StampaPronta &s, QPrinter &stampante, QPainter &painter, bool pagina_nuova, QString *testo,
                   const std::function<void(int)> &pagina_fatta = {})
{
    Impaginatore imp(s);
    imp.costruisci();
    if (testo)
        *testo = imp.testo.join(QLatin1Char('\n'));

    const double pt = stampante.resolution() / 72.0; // device pixels per point
    const QRectF area(QPointF(0, 0), stampante.pageLayout().paintRectPixels(stampante.resolution()).size());
    const double fascia = fascia_punti * pt;
    const QRectF corpo(area.left(), area.top() + fascia, area.width(), area.height() - 2 * fascia);
    const Contesto ctx{&stampante, pt, corpo.width()};
    // The first page has no running heading: its body starts at the top.
    const QList<QList<Posto>> pagine = impagina(imp.elementi, ctx, corpo.bottom() - area.top(), corpo.height());

    const QString intestazione = intestazione_corrente(s);
    const QFont piccolo = carattere(7.5);
    for (int n = 0; n < pagine.size(); ++n) {
        if (n > 0 || pagina_nuova)
            stampante.newPage();
        painter.save();
        painter.translate(n == 0 ? area.topLeft() : corpo.topLeft());
        for (const Posto &p : pagine[n])
            p.elemento->disegna(painter, ctx, p.y);
        painter.restore();

        painter.setFont(piccolo);
        painter.setPen(QPen(colore_tenue, 0.5 * pt));
        if (n > 0 && !intestazione.isEmpty()) {
            const QRectF alto(area.left(), area.top(), area.width(), fascia * 0.6);
            painter.drawText(alto, Qt::AlignLeft | Qt::AlignBottom, intestazione);
            painter.drawLine(QPointF(area.left(), alto.bottom() + 2 * pt),
                             QPointF(area.right(), alto.bottom() + 2 * pt));
        }
        const QRectF basso(area.left(), area.bottom() - fascia * 0.6, area.width(), fascia * 0.6);
        painter.drawLine(QPointF(area.left(), basso.top() - 2 * pt), QPointF(area.right(), basso.top() - 2 * pt));
        painter.drawText(basso, Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("Pagina %1 di %2").arg(n + 1).arg(pagine.size()));
        if (pagina_fatta)
            pagina_fatta(int(pagine.size()));
    }
    return int(pagine.size());
}

// Lays the report out on `stampante` and paints every page. Returns the number of pages, or -1
// when the printer cannot be painted on.
int disegna(const StampaPronta &s, QPrinter &stampante, QString *testo)
{
    QPainter painter;
    if (!painter.begin(&stampante))
        return -1;
    const int pagine = disegna_pagine(s, stampante, painter, false, testo);
    painter.end();
    return pagine;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The report control
// ---------------------------------------------------------------------------------------------

void ControlloReport::reset()
{
    *this = ControlloReport();
}

void ControlloReport::imposta_query(const QString &s, const QVariantList &v)
{
    sql = s;
    valori = v;
}

void ControlloReport::imposta_titolo(const QString &t)
{
    titolo_report = t;
}

void ControlloReport::imposta_file(const QString &f)
{
    file_report = f;
}

void ControlloReport::imposta_massimizzata(bool m)
{
    finestra_massimizzata = m;
}

QString ControlloReport::nome_documento_pdf(const QString &intestazione)
{
    // Slashes of a date and the other characters no file name may hold become dashes; line
    // breaks become blanks, and runs of blanks one.
    QString nome;
    for (const QChar c : intestazione) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            nome += QLatin1Char('-');
        else if (QStringLiteral("*?\"<>|").contains(c))
            nome += QLatin1Char('_');
        else if (c.isSpace() || c.category() == QChar::Other_Control)
            nome += QLatin1Char(' ');
        else
            nome += c;
    }
    nome = nome.simplified();
    // No name made only of dots, and none that ends with one.
    while (nome.endsWith(QLatin1Char('.')) || nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    if (nome.isEmpty())
        nome = QStringLiteral("stampa");
    // The dialog takes what follows the last point as an extension to replace: with ".pdf" at
    // the end it replaces just that, and "N. 1" or "N.1" in the name survive.
    return nome + QStringLiteral(".pdf");
}

QString ControlloReport::nome_file_report(const QString &file)
{
    QString nome = file;
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    nome = nome.mid(nome.lastIndexOf(QLatin1Char('/')) + 1);
    nome = nome.mid(nome.lastIndexOf(QLatin1Char(':')) + 1).trimmed();
    if (nome == QLatin1String(".") || nome == QLatin1String(".."))
        return QString();
    return nome;
}

namespace {

// Reads the layout, runs the query and checks that it gives every field the layout uses.
std::optional<StampaPronta> prepara(const QString &file, const QString &sql, const QVariantList &valori,
                                    const QString &titolo, QString *errore)
{
    const QString nome = ControlloReport::nome_file_report(file);
    if (nome.isEmpty()) {
        *errore = file.trimmed().isEmpty()
                      ? QStringLiteral("Errore: non è stato indicato il file di stampa.")
                      : QStringLiteral("Errore: il nome del file di stampa \"%1\" non è valido.").arg(file);
        return std::nullopt;
    }
    const QString percorso = trova_file(nome);
    QFile f(percorso);
    if (percorso.isEmpty() || !f.open(QIODevice::ReadOnly)) {
        *errore = QStringLiteral("Errore: il file di stampa \"%1\" non è stato trovato nella cartella del programma.")
                      .arg(nome);
        return std::nullopt;
    }
    QString motivo;
    std::optional<Layout> layout = leggi_layout(QString::fromUtf8(f.readAll()), &motivo);
    if (!layout) {
        *errore = QStringLiteral("Errore: il file di stampa \"%1\" non è valido (%2).").arg(nome, motivo);
        return std::nullopt;
    }
    const bool propria = sql.trimmed().isEmpty();
    const QString testo_query = propria ? layout->query : sql;
    static const QRegularExpression select(QStringLiteral("^\\s*(select|with)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (testo_query.trimmed().isEmpty()) {
        *errore = QStringLiteral("Errore: il file di stampa \"%1\" non indica i dati da stampare.").arg(nome);
        return std::nullopt;
    }
    // A report only reads: anything but a SELECT is refused before it runs.
    if (!select.match(testo_query).hasMatch()) {
        *errore = QStringLiteral("Errore: la stampa \"%1\" può solo leggere i dati.").arg(nome);
        return std::nullopt;
    }
    QSqlQuery q(db());
    q.setForwardOnly(true);
    bool ok = q.prepare(testo_query);
    if (ok && !propria)
        for (const QVariant &v : valori)
            q.addBindValue(v);
    ok = ok && q.exec();
    if (!ok) {
        *errore = QStringLiteral("Errore: impossibile leggere i dati della stampa \"%1\": %2")
                      .arg(nome, q.lastError().text());
        return std::nullopt;
    }
    StampaPronta s{*std::move(layout), {}, titolo, nome};
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        s.dati.nomi << record.fieldName(i).toLower();
    for (const QString &campo : s.layout.campi_usati()) {
        if (!s.dati.nomi.contains(campo)) {
            *errore = QStringLiteral(
                          "Errore: il file di stampa \"%1\" usa il campo \"%2\", che i dati della stampa non hanno.")
                          .arg(nome, campo);
            return std::nullopt;
        }
    }
    while (q.next()) {
        QVariantList riga;
        riga.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            riga << q.value(i);
        s.dati.righe << riga;
    }
    return s;
}

} // namespace

namespace {
bool anteprime_in_registrazione = false;
QList<AnteprimaRegistrata> anteprime;

// The print preview of one job: every report's pages one after another, on the shared printer,
// laid out as the first report asks. Returns the file name the print dialog proposes for a PDF.
// The progress of a print job of several documents, shown only once it lasts past half a second.
class Avanzamento_stampa
{
public:
    Avanzamento_stampa(const QString &testo, qsizetype passi)
    {
        if (passi < 2)
            return;
        dialogo = std::make_unique<QProgressDialog>(testo, QString(), 0, static_cast<int>(passi),
                                                    QApplication::activeWindow());
        dialogo->setWindowModality(Qt::ApplicationModal);
        dialogo->setMinimumDuration(500);
        dialogo->setValue(0);
    }
    void avanti()
    {
        if (dialogo)
            dialogo->setValue(dialogo->value() + 1);
    }

private:
    std::unique_ptr<QProgressDialog> dialogo;
};

QString mostra_anteprima(const QList<const StampaPronta *> &parti, bool massimizzata, int *pagine)
{
    QPrinter &stampante = piattaforma::stampante_condivisa();
    imposta_pagina(stampante, parti.first()->layout.orizzontale);
    QPrintPreviewDialog anteprima(&stampante, QApplication::activeWindow());
    const QString intestazione = intestazione_corrente(*parti.first());
    anteprima.setWindowTitle(intestazione.isEmpty() ? parti.first()->file : intestazione);
    // The print dialog proposes the document's name for a PDF: it must be a name a file can have.
    const QString nome = ControlloReport::nome_documento_pdf(anteprima.windowTitle());
    stampante.setDocName(nome);
    QObject::connect(&anteprima, &QPrintPreviewDialog::paintRequested, &anteprima, [&](QPrinter *p) {
        QPainter painter;
        if (!painter.begin(p)) {
            *pagine = -1;
            return;
        }
        *pagine = 0;
        // A job of many documents takes a while to draw: the user sees how far it is.
        Avanzamento_stampa avanzamento(QStringLiteral("Impaginazione dei documenti..."), parti.size());
        // So does one long report (a register, a price list), page by page.
        std::optional<Avanzamento_stampa> per_pagina;
        const auto pagina_fatta = [&per_pagina](int tutte) {
            if (!per_pagina)
                per_pagina.emplace(QStringLiteral("Impaginazione della stampa..."), tutte);
            per_pagina->avanti();
        };
        for (const StampaPronta *s : parti) {
            if (parti.size() == 1)
                *pagine += disegna_pagine(*s, *p, painter, false, nullptr, pagina_fatta);
            else
                *pagine += disegna_pagine(*s, *p, painter, *pagine > 0, nullptr);
            avanzamento.avanti();
        }
        painter.end();
    });
    // The whole screen when maximised, also where no window manager honours the state.
    const QRect schermo = anteprima.screen()->availableGeometry();
    if (massimizzata) {
        anteprima.setGeometry(schermo);
        anteprima.setWindowState(anteprima.windowState() | Qt::WindowMaximized);
    } else {
        anteprima.resize(schermo.size() * 0.8);
    }
    anteprima.exec();
    return nome;
}
} // namespace

void registra_anteprime(bool attivo)
{
    anteprime_in_registrazione = attivo;
    anteprime.clear();
}

const QList<AnteprimaRegistrata> &anteprime_registrate()
{
    return anteprime;
}

struct ControlloReport::Letta
{
    std::optional<StampaPronta> stampa;
    QString errore;
};

ControlloReport::Letta ControlloReport::leggi() const
{
    Letta l;
    l.stampa = prepara(file_report, sql, valori, titolo_report, &l.errore);
    return l;
}

bool ControlloReport::mostra(const Letta &letta)
{
    ultimo_errore = letta.errore;
    if (!letta.stampa) {
        mostra_messaggio(ultimo_errore);
        return false;
    }
    if (anteprime_in_registrazione) {
        QTemporaryDir cartella;
        QString testo;
        if (!su_pdf(letta, QDir(cartella.path()).filePath(QStringLiteral("anteprima.pdf")), &testo)) {
            mostra_messaggio(ultimo_errore);
            return false;
        }
        anteprime.append({file_report, titolo_report, testo, finestra_massimizzata, documento, {}});
        return true;
    }
    documento = mostra_anteprima({&*letta.stampa}, finestra_massimizzata, &pagine_stampate);
    return true;
}

bool ControlloReport::stampa()
{
    Letta l;
    {
        // Reading a report of ten years of data can take a while: a busy box after half a second.
        app::Avanzamento attesa(QApplication::activeWindow(), QStringLiteral("Preparazione della stampa..."));
        l = leggi();
    }
    return mostra(l);
}

void ControlloReport::stampa(app::CalcoloDiFondo &calcolo)
{
    // The settings as they are now: the window may change them while the rows are read.
    const ControlloReport impostato = *this;
    calcolo.avvia<Letta>(
        QStringLiteral("Preparazione della stampa..."), [impostato] { return impostato.leggi(); },
        [this](const Letta &l) { mostra(l); });
}

QList<bool> ControlloReport::stampa_insieme(QList<ControlloReport> &report)
{
    QList<bool> riusciti;
    if (anteprime_in_registrazione) {
        AnteprimaRegistrata lavoro;
        QTemporaryDir cartella;
        for (ControlloReport &r : report) {
            QString testo;
            const bool ok = r.stampa_su_pdf(QDir(cartella.path()).filePath(QStringLiteral("parte.pdf")), &testo);
            riusciti << ok;
            if (!ok)
                continue;
            if (lavoro.parti.isEmpty())
                lavoro = {r.file_report, r.titolo_report, {}, r.finestra_massimizzata, r.documento, {}};
            lavoro.parti << testo;
        }
        if (!lavoro.parti.isEmpty()) {
            lavoro.testo = lavoro.parti.join(QLatin1Char('\n'));
            anteprime.append(lavoro);
        }
        return riusciti;
    }
    // Every report is read first: the preview repaints them all whenever the user zooms.
    std::vector<StampaPronta> pronte;
    pronte.reserve(static_cast<std::size_t>(report.size()));
    bool massimizzata = false;
    {
        Avanzamento_stampa avanzamento(QStringLiteral("Preparazione dei documenti..."), report.size());
        for (ControlloReport &r : report) {
            r.ultimo_errore.clear();
            std::optional<StampaPronta> s = prepara(r.file_report, r.sql, r.valori, r.titolo_report, &r.ultimo_errore);
            riusciti << s.has_value();
            if (s) {
                massimizzata = massimizzata || r.finestra_massimizzata;
                pronte.push_back(*std::move(s));
            }
            avanzamento.avanti();
        }
    }
    if (pronte.empty())
        return riusciti;
    QList<const StampaPronta *> parti;
    for (const StampaPronta &s : pronte)
        parti << &s;
    int pagine = 0;
    const QString nome = mostra_anteprima(parti, massimizzata, &pagine);
    for (qsizetype k = 0, p = 0; k < report.size(); ++k)
        if (riusciti[k]) {
            report[k].documento = nome;
            report[k].pagine_stampate = p++ == 0 ? pagine : 0;
        }
    return riusciti;
}

bool ControlloReport::stampa_su_pdf(const QString &pdf, QString *testo)
{
    const Letta l = leggi();
    ultimo_errore = l.errore;
    return l.stampa && su_pdf(l, pdf, testo);
}

bool ControlloReport::su_pdf(const Letta &letta, const QString &pdf, QString *testo)
{
    const StampaPronta *s = &*letta.stampa;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setOutputFormat(QPrinter::PdfFormat);
    stampante.setOutputFileName(pdf);
    stampante.setPageSize(QPageSize(QPageSize::A4));
    imposta_pagina(stampante, s->layout.orizzontale);
    const QString intestazione = intestazione_corrente(*s);
    stampante.setDocName(intestazione);
    documento = nome_documento_pdf(intestazione.isEmpty() ? s->file : intestazione);
    pagine_stampate = disegna(*s, stampante, testo);
    if (pagine_stampate < 0) {
        ultimo_errore = QStringLiteral("Errore: impossibile scrivere il file %1.").arg(pdf);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Letterhead and window images
// ---------------------------------------------------------------------------------------------

QString intestazione_azienda()
{
    // A LEFT JOIN: a company whose town is missing still prints its name and VAT number.
    QSqlQuery q = esegui(
        QStringLiteral("select a.ragione_sociale, a.indirizzo, a.pi, c.capcomune, c.nomcomune, c.provcomune "
                       "from azienda a left join comuni c on a.citta = c.id_comune order by a.id_azienda limit 1"));
    QString ragione, indirizzo, pi, cap, comune, provincia;
    if (q.next()) {
        const auto senza_coda = [](const QVariant &v) {
            QString t = testo(v);
            while (t.endsWith(QLatin1Char(' ')))
                t.chop(1);
            return t;
        };
        ragione = senza_coda(q.value(0));
        indirizzo = senza_coda(q.value(1));
        pi = testo(q.value(2));
        cap = senza_coda(q.value(3));
        comune = senza_coda(q.value(4));
        provincia = senza_coda(q.value(5));
    }
    const QString crlf = QStringLiteral("\r\n");
    QString t = ragione + crlf + indirizzo + crlf + cap + QLatin1Char(' ') + comune + QLatin1Char(' ') + provincia +
                crlf + QStringLiteral("P.I. ") + pi;
    // Blanks go at both ends of the whole text, line breaks stay.
    while (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

bool stampa_finestra_su(QWidget *finestra, QPrinter &stampante)
{
    if (!finestra)
        return false;
    const QPixmap immagine = finestra->grab();
    QPainter painter;
    if (immagine.isNull() || !painter.begin(&stampante))
        return false;
    // The image as large as the page allows, keeping its proportions, at the top left.
    const QRect area = painter.viewport();
    const QSize misura = immagine.size().scaled(area.size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(area.topLeft(), misura), immagine);
    painter.end();
    return true;
}

bool stampa_finestra(QWidget *finestra)
{
    if (!finestra)
        return false;
    QPrintDialog dialogo(&piattaforma::stampante_condivisa(), finestra);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    return stampa_finestra_su(finestra, piattaforma::stampante_condivisa());
}
