// Reading a report: its layout file (kept while unchanged), its rows read straight from the
// database or handed over, packed as they come, and what the layout needs of them all.
#include "reports/valori_report.h"

#include "db/errori.h"
#include "db/istruzione.h"
#include "db/query.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>

namespace report {

namespace {

class Raccolta
{
public:
    Raccolta(const Layout &l, const QStringList &n)
        : layout(l)
        , nomi(n)
    {
        for (const Colonna &c : layout.colonne) {
            scale << c.scala.value_or(0);
            colonne_barra << (c.barra && !c.scala ? int(nomi.indexOf(c.campo)) : -1);
        }
        riepiloghi.resize(layout.riepiloghi.size());
        for (const RigaTotale &rt : layout.totali)
            totali.emplace_back(rt.formato_somma);
    }

    void aggiungi(const QVariantList &riga)
    {
        for (qsizetype i = 0; i < colonne_barra.size(); ++i)
            if (colonne_barra[i] >= 0)
                scale[i] = std::max(scale[i], valore_numerico(riga.value(colonne_barra[i])).value_or(0));
        for (qsizetype r = 0; r < layout.riepiloghi.size(); ++r)
            aggiungi_riepilogo(layout.riepiloghi[r], riepiloghi[size_t(r)], riga);
        for (qsizetype t = 0; t < layout.totali.size(); ++t)
            if (!layout.totali[t].campo_somma.isEmpty())
                totali[size_t(t)].aggiungi(valore(nomi, riga, layout.totali[t].campo_somma));
    }

    // The columns aggiungi() reads: the other values of its rows may be left null.
    std::vector<int> colonne() const
    {
        QStringList campi;
        for (qsizetype i = 0; i < colonne_barra.size(); ++i)
            if (colonne_barra[i] >= 0)
                campi << nomi[colonne_barra[i]];
        for (const Riepilogo &rp : layout.riepiloghi) {
            campi << rp.raggruppa;
            for (const ColonnaRiepilogo &c : rp.colonne)
                campi << c.campo << (c.espressione ? c.espressione->campi() : QStringList());
        }
        for (const RigaTotale &rt : layout.totali)
            campi << rt.campo_somma;
        std::vector<int> indici;
        for (qsizetype i = 0; i < nomi.size(); ++i)
            if (campi.contains(nomi[i]))
                indici.push_back(int(i));
        return indici;
    }

    std::shared_ptr<const Riassunto> concludi()
    {
        auto r = std::make_shared<Riassunto>();
        r->scale = scale;
        for (qsizetype i = 0; i < layout.riepiloghi.size(); ++i)
            r->righe_riepiloghi << righe_riepilogo(layout.riepiloghi[i], riepiloghi[size_t(i)]);
        for (const Somma &s : totali)
            r->somme_totali << s.testo();
        return r;
    }

private:
    // One value of a summary's field, first met on `prima`.
    struct Gruppo
    {
        QVariant valore;
        QVariantList prima;
        int conta = 0;
        std::vector<Somma> somme;
    };
    struct Accumulo
    {
        QHash<QString, qsizetype> indice;
        std::vector<Gruppo> gruppi; // in the order met
        bool numerici = true;
    };

    void aggiungi_riepilogo(const Riepilogo &rp, Accumulo &a, const QVariantList &riga)
    {
        const QVariant v = valore(nomi, riga, rp.raggruppa);
        const QString chiave = v.toString();
        auto trovato = a.indice.constFind(chiave);
        if (trovato == a.indice.cend()) {
            Gruppo g{v, riga, 0, {}};
            for (const ColonnaRiepilogo &c : rp.colonne)
                g.somme.emplace_back(c.formato);
            a.numerici = a.numerici && valore_numerico(v).has_value();
            trovato = a.indice.insert(chiave, qsizetype(a.gruppi.size()));
            a.gruppi.push_back(std::move(g));
        }
        Gruppo &g = a.gruppi[size_t(*trovato)];
        ++g.conta;
        for (qsizetype c = 0; c < rp.colonne.size(); ++c)
            if (rp.colonne[c].funzione == ColonnaRiepilogo::Funzione::Somma)
                g.somme[size_t(c)].aggiungi(valore_riepilogo(rp.colonne[c], nomi, riga));
    }

    // The rows follow the field's distinct values in a stable order: numbers by value, texts
    // alphabetically.
    QList<QStringList> righe_riepilogo(const Riepilogo &rp, Accumulo &a) const
    {
        const bool numerici = a.numerici;
        std::stable_sort(a.gruppi.begin(), a.gruppi.end(), [numerici](const Gruppo &x, const Gruppo &y) {
            if (numerici)
                return *valore_numerico(x.valore) < *valore_numerico(y.valore);
            return x.valore.toString().compare(y.valore.toString(), Qt::CaseInsensitive) < 0;
        });
        QList<QStringList> righe;
        for (const Gruppo &g : a.gruppi) {
            QStringList celle;
            for (qsizetype c = 0; c < rp.colonne.size(); ++c) {
                const ColonnaRiepilogo &col = rp.colonne[c];
                switch (col.funzione) {
                case ColonnaRiepilogo::Funzione::Somma:
                    celle << g.somme[size_t(c)].testo();
                    break;
                case ColonnaRiepilogo::Funzione::Conta:
                    celle << formatta(g.conta, col.formato);
                    break;
                case ColonnaRiepilogo::Funzione::Valore:
                    celle << formatta(valore_riepilogo(col, nomi, g.prima), col.formato);
                    break;
                }
            }
            righe << celle;
        }
        return righe;
    }

    const Layout &layout;
    const QStringList &nomi;
    QList<double> scale;
    QList<int> colonne_barra;
    std::vector<Accumulo> riepiloghi;
    std::vector<Somma> totali;
};

} // namespace

QString StampaPronta::intestazione() const
{
    if (layout.intestazione_documento) {
        const QString t = riempi(*layout.intestazione_documento, nomi, righe.isEmpty() ? nullptr : &prima).trimmed();
        if (!t.isEmpty())
            return t;
    }
    return layout.nome;
}

bool serve_ogni_riga(const Layout &layout)
{
    return std::any_of(layout.colonne.begin(), layout.colonne.end(),
                       [](const Colonna &c) { return c.barra && !c.scala; });
}

namespace {

// The rows of a piece: few at first, so that the first page comes at once, then more at a time.
constexpr qsizetype PRIMO_PEZZO = 128;
constexpr qsizetype PEZZO_MASSIMO = 32768;

} // namespace

namespace {

// A layout read from its file, kept with the file's date and size: a job of many documents names
// the same few files, read once each.
struct LayoutInMemoria
{
    QDateTime modificato;
    qint64 misura = -1;
    std::optional<Layout> layout;
    QString motivo;
};

// The layout in the file at `percorso` (nullopt, with why, when it is not valid); the file is
// read again whenever it has changed.
std::optional<Layout> layout_in_memoria(const QFileInfo &file, QString *motivo)
{
    static QMutex guardia;
    static QHash<QString, LayoutInMemoria> letti;
    const QString percorso = file.absoluteFilePath();
    {
        const QMutexLocker chiuso(&guardia);
        const auto l = letti.constFind(percorso);
        if (l != letti.cend() && l->modificato == file.lastModified() && l->misura == file.size()) {
            *motivo = l->motivo;
            return l->layout;
        }
    }
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    LayoutInMemoria l{file.lastModified(), file.size(), std::nullopt, {}};
    l.layout = leggi_layout(QString::fromUtf8(f.readAll()), &l.motivo);
    *motivo = l.motivo;
    const QMutexLocker chiuso(&guardia);
    letti.insert(percorso, l);
    return l.layout;
}

// The layout of the report file `file`, looked for in the application folder (its bare name in
// `nome`); nullopt, with the Italian reason in `errore`, when it cannot be had.
std::optional<Layout> layout_della_stampa(const QString &file, QString *nome, QString *errore)
{
    *nome = nome_file_nudo(file);
    if (nome->isEmpty()) {
        *errore =
            file.trimmed().isEmpty() ? dati::errori::stampa_senza_file() : dati::errori::nome_stampa_non_valido(file);
        return std::nullopt;
    }
    const QString percorso = trova_file(*nome);
    const QFileInfo info(percorso);
    QString motivo;
    std::optional<Layout> layout;
    if (!percorso.isEmpty() && info.isFile())
        layout = layout_in_memoria(info, &motivo);
    if (!layout && motivo.isEmpty())
        *errore = dati::errori::stampa_non_trovata(*nome);
    else if (!layout)
        *errore = dati::errori::stampa_non_valida(*nome, motivo);
    return layout;
}

// Why the rows named `nomi` cannot fill `layout` (Italian): a field it uses that they lack.
QString campo_mancante(const Layout &layout, const QStringList &nomi, const QString &nome)
{
    for (const QString &campo : layout.campi_usati())
        if (!nomi.contains(campo))
            return dati::errori::stampa_senza_campo(nome, campo);
    return QString();
}

// The rows of a report as they are read, whatever they come from: packed in pieces handed to
// `pezzo` (a small one first, so that the first page comes at once), while what the layout needs
// of them all is gathered; the report goes to `inizio` with its first row.
class Ricezione
{
public:
    Ricezione(StampaPronta &&pronta, const std::function<void(StampaPronta &&)> &inizio,
              const std::function<void(std::shared_ptr<const RigheCompatte>)> &pezzo)
        : s(std::move(pronta))
        , disposizione(s.layout)
        , nomi(s.nomi)
        , raccolta(disposizione, nomi)
        , per_raccolta(raccolta.colonne())
        , colonne(int(nomi.size()))
        , corrente(std::make_shared<RigheCompatte>(colonne))
        , dai_inizio(inizio)
        , dai_pezzo(pezzo)
    {
        // Until every row is in, the fixed scales stand.
        s.riassunto = Raccolta(disposizione, nomi).concludi();
    }

    // A row as the database gives it, its texts valid until the next.
    void aggiungi(const ValoreGrezzo *riga)
    {
        if (lette == 0) {
            for (int c = 0; c < colonne; ++c)
                s.prima << valore_qt(riga[c]);
            valori_riga = QVariantList(colonne);
            comincia();
        }
        // What the layout needs of every row is gathered from the few columns it names, as Qt values.
        for (const int c : per_raccolta)
            valori_riga[c] = valore_qt(riga[c]);
        raccolta.aggiungi(valori_riga);
        corrente->aggiungi(riga);
        avanti();
    }

    // A row given whole.
    void aggiungi(const QVariantList &riga)
    {
        if (lette == 0) {
            s.prima = riga;
            comincia();
        }
        raccolta.aggiungi(riga);
        corrente->aggiungi(riga);
        avanti();
    }

    qsizetype righe() const { return lette; }

    // Every row is in: the report is handed out if no row came, then the last piece; what the
    // layout needs of them all.
    std::shared_ptr<const Riassunto> concludi()
    {
        if (!iniziata)
            comincia();
        if (!corrente->isEmpty()) {
            corrente->concludi();
            dai_pezzo(std::move(corrente));
        }
        return raccolta.concludi();
    }

private:
    static QVariant valore_qt(const ValoreGrezzo &v)
    {
        switch (v.tipo) {
        case ValoreGrezzo::Intero:
            return QVariant(v.intero);
        case ValoreGrezzo::Reale:
            return QVariant(v.reale);
        case ValoreGrezzo::Testo:
            return QVariant(QString::fromUtf8(v.dati, v.lunghezza));
        case ValoreGrezzo::Byte:
            return QVariant(QByteArray(v.dati, v.lunghezza));
        case ValoreGrezzo::Nullo:
            break;
        }
        return QVariant();
    }

    void comincia()
    {
        iniziata = true;
        s.completa = false;
        dai_inizio(std::move(s));
    }

    void avanti()
    {
        ++lette;
        if (corrente->size() >= misura) {
            corrente->concludi();
            dai_pezzo(std::move(corrente));
            corrente = std::make_shared<RigheCompatte>(colonne);
            misura = std::min(PEZZO_MASSIMO, 2 * misura);
        }
    }

    StampaPronta s;
    // Its own copy of the layout and the names: the report goes to `inizio` with its first row.
    const Layout disposizione;
    const QStringList nomi;
    Raccolta raccolta;
    const std::vector<int> per_raccolta;
    const int colonne;
    QVariantList valori_riga;
    qsizetype misura = PRIMO_PEZZO;
    std::shared_ptr<RigheCompatte> corrente;
    qsizetype lette = 0;
    bool iniziata = false;
    const std::function<void(StampaPronta &&)> &dai_inizio;
    const std::function<void(std::shared_ptr<const RigheCompatte>)> &dai_pezzo;
};

} // namespace

std::optional<Layout> layout_del_file(const QString &file)
{
    QString nome, errore;
    return layout_della_stampa(file, &nome, &errore);
}

FineLettura leggi_report(const QString &file, const QString &sql, const QVariantList &valori, const QString &titolo,
                         const std::function<bool()> &annullato, const std::function<void(StampaPronta &&)> &inizio,
                         const std::function<void(std::shared_ptr<const RigheCompatte>)> &pezzo)
{
    FineLettura fine;
    const auto fermata = [&annullato, &fine] {
        fine.annullata = dati::lavoro_annullato() || (annullato && annullato());
        return fine.annullata;
    };
    QString nome;
    std::optional<Layout> layout = layout_della_stampa(file, &nome, &fine.errore);
    if (!layout)
        return fine;
    const bool propria = sql.trimmed().isEmpty();
    const QString testo_query = propria ? layout->query : sql;
    static const QRegularExpression select(QStringLiteral("^\\s*(select|with)\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (testo_query.trimmed().isEmpty()) {
        fine.errore = dati::errori::stampa_senza_dati(nome);
        return fine;
    }
    // A report only reads: anything but a SELECT is refused before it runs.
    if (!select.match(testo_query).hasMatch()) {
        fine.errore = dati::errori::stampa_non_solo_lettura(nome);
        return fine;
    }
    // Straight through SQLite: each value as it is stored, texts in UTF-8, packed as they come,
    // with no Qt value made of it in between.
    dati::Istruzione q = dati::prepara(testo_query);
    if (q.riuscita() && !q.sola_lettura()) {
        fine.errore = dati::errori::stampa_non_solo_lettura(nome);
        return fine;
    }
    // The first step runs here: a reading that sorts does most of its work in it.
    if (q.riuscita() && !q.esegui(propria ? QVariantList() : valori) && fermata())
        return fine;
    if (!q.riuscita()) {
        fine.errore = dati::errori::stampa_non_letta(nome, q.errore());
        return fine;
    }
    const dati::Riga &r = q.riga();
    const int colonne = r.colonne();
    StampaPronta s{*std::move(layout), {}, RigheAPezzi(colonne), {}, {}, titolo, nome, true, {}};
    for (int i = 0; i < colonne; ++i)
        s.nomi << r.nome(i).toLower();
    fine.errore = campo_mancante(s.layout, s.nomi, nome);
    if (!fine.errore.isEmpty())
        return fine;
    Ricezione ricezione(std::move(s), inizio, pezzo);
    std::vector<ValoreGrezzo> riga(static_cast<size_t>(colonne));
    bool interrotta = false;
    try {
        for (;;) {
            // A long reading stops within a few hundred rows of a cancel.
            if (ricezione.righe() % 256 == 0 && fermata())
                return fine;
            if (!q.next())
                break;
            for (int c = 0; c < colonne; ++c) {
                ValoreGrezzo &v = riga[size_t(c)];
                switch (r.tipo(c)) {
                case dati::Riga::Intero:
                    v.tipo = ValoreGrezzo::Intero;
                    v.intero = r.intero(c);
                    break;
                case dati::Riga::Reale:
                    v.tipo = ValoreGrezzo::Reale;
                    v.reale = r.reale(c);
                    break;
                case dati::Riga::Testo:
                case dati::Riga::Byte: {
                    v.tipo = r.tipo(c) == dati::Riga::Testo ? ValoreGrezzo::Testo : ValoreGrezzo::Byte;
                    const QByteArrayView b = r.utf8(c);
                    v.dati = b.data();
                    v.lunghezza = int(b.size());
                    break;
                }
                default:
                    v.tipo = ValoreGrezzo::Nullo;
                    break;
                }
            }
            ricezione.aggiungi(riga.data());
        }
    } catch (const dati::ErroreLettura &) {
        interrotta = true;
    }
    if (fermata())
        return fine;
    const std::shared_ptr<const Riassunto> riassunto = ricezione.concludi();
    // A reading that stops on anything but its end never passes for a whole one.
    if (interrotta) {
        fine.errore = dati::errori::stampa_interrotta(nome, q.errore());
        return fine;
    }
    fine.riassunto = riassunto;
    return fine;
}

FineLettura leggi_report(const QString &file, const RigheLette &righe, const QString &titolo,
                         const std::function<void(StampaPronta &&)> &inizio,
                         const std::function<void(std::shared_ptr<const RigheCompatte>)> &pezzo)
{
    FineLettura fine;
    QString nome;
    std::optional<Layout> layout = layout_della_stampa(file, &nome, &fine.errore);
    if (!layout)
        return fine;
    const int colonne = int(righe.nomi.size());
    StampaPronta s{*std::move(layout), righe.nomi, RigheAPezzi(colonne), {}, {}, titolo, nome, true, {}};
    fine.errore = campo_mancante(s.layout, s.nomi, nome);
    if (!fine.errore.isEmpty())
        return fine;
    Ricezione ricezione(std::move(s), inizio, pezzo);
    for (const QVariantList &riga : righe.righe)
        ricezione.aggiungi(riga);
    fine.riassunto = ricezione.concludi();
    return fine;
}

namespace {

// A report made whole from a reading handed out as it goes.
std::optional<StampaPronta>
pronta(const std::function<FineLettura(const std::function<void(StampaPronta &&)> &,
                                       const std::function<void(std::shared_ptr<const RigheCompatte>)> &)> &leggi,
       QString *errore)
{
    std::optional<StampaPronta> s;
    const FineLettura fine = leggi([&s](StampaPronta &&p) { s = std::move(p); },
                                   [&s](std::shared_ptr<const RigheCompatte> p) { s->righe.aggiungi(std::move(p)); });
    *errore = fine.errore;
    if (fine.annullata || !fine.errore.isEmpty())
        return std::nullopt;
    s->riassunto = fine.riassunto;
    s->completa = true;
    return s;
}

} // namespace

std::optional<StampaPronta> prepara(const QString &file, const QString &sql, const QVariantList &valori,
                                    const QString &titolo, QString *errore, const std::function<bool()> &annullato)
{
    return pronta([&](const auto &inizio,
                      const auto &pezzo) { return leggi_report(file, sql, valori, titolo, annullato, inizio, pezzo); },
                  errore);
}

std::optional<StampaPronta> prepara(const QString &file, const RigheLette &righe, const QString &titolo,
                                    QString *errore)
{
    return pronta(
        [&](const auto &inizio, const auto &pezzo) { return leggi_report(file, righe, titolo, inizio, pezzo); },
        errore);
}

} // namespace report
