/*
 * Turns query values into the text of report cells, parses small arithmetic expressions, and reads
 * a layout file into a Layout. The value helpers convert a QVariant to a double, an exact Decimale
 * or a count of ten-thousandths, and formatta picks among them by Formato, falling back to the raw
 * text whenever a conversion fails. Espressione keeps a shared tree of Nodo built by a
 * recursive-descent reader and walked by valuta. leggi_layout splits the text into sections of key
 * = value lines, hands each section to its leggi_* reader, and turns the first ErroreLayout any of
 * them throws into a "riga N: ..." message.
 */
#include "reports/layout_report.h"

#include "app/italiano.h"

#include <QRegularExpression>
#include <cmath>

namespace report {

// ---------------------------------------------------------------------------------------------
// Formats
// ---------------------------------------------------------------------------------------------

std::optional<double> valore_numerico(const QVariant &valore)
{
    // A null value has no number. Numeric types and Bool convert directly (true gives 1); anything
    // else goes through its trimmed text, first as a plain number and then through leggi_numero.
    if (valore.isNull())
        return std::nullopt;
    switch (valore.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return valore.toDouble();
    default:
        break;
    }
    const QString t = valore.toString().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    return leggi_numero(t);
}

std::optional<qint64> decimillesimi_interi(const QVariant &valore)
{
    // Only integer-typed values and whole doubles count as a raw count of ten-thousandths; UInt,
    // strings and fractional doubles give nullopt so the caller can try other readings.
    switch (valore.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return valore.toLongLong();
    case QMetaType::Double: {
        // Below 2^53 a double holds every whole number exactly.
        const double d = valore.toDouble();
        // Example: 50495.0 gives 50495, while 5049.5 or 1e20 give nullopt.
        if (std::fabs(d) < 9007199254740992.0 && std::trunc(d) == d)
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Decimale> importo_decimillesimi(const QVariant &valore)
{
    // Three readings in turn: an integer type, integer text such as "50495", then any other
    // number, which is passed to diviso_dieci_alla(4).
    if (valore.isNull())
        return std::nullopt;
    if (const std::optional<qint64> n = decimillesimi_interi(valore))
        return Decimale(Currency::daDb(*n));
    bool intero = false;
    // Text with a decimal point fails toLongLong, so "5049.5" falls through to the numeric
    // reading.
    const qint64 n = valore.toString().trimmed().toLongLong(&intero);
    if (intero)
        return Decimale(Currency::daDb(n));
    // A number the query worked out: taken at 15 significant digits, as every computed value is
    // read (a share of 5049.5 is that half, not the binary value next to it).
    const std::optional<double> d = valore_numerico(valore);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    // 'g' with 15 digits drops the binary tail, so 5049.5 becomes the text "5049.5" before
    // Decimale reads it.
    const std::optional<Decimale> esatto = Decimale::daTesto(QString::number(*d, 'g', 15));
    if (!esatto)
        return std::nullopt;
    return esatto->diviso_dieci_alla(4);
}

std::optional<Decimale> importo_testo(const QVariant &valore)
{
    // Only string values are read exactly as decimal text; numeric types return nullopt so
    // formatta takes the double route.
    if (valore.isNull() || valore.typeId() != QMetaType::QString)
        return std::nullopt;
    return Decimale::daTesto(valore.toString().trimmed());
}

namespace {

// Up to four decimals (the fourth rounded half away from zero), trailing zeros dropped, Italian
// comma.
QString numero_breve(double x)
{
    // Rounds to a whole count of ten-thousandths. Example: 2.50004 gives 25000.4, rounded to
    // 25000, printed "2.5000", trimmed to "2,5".
    const std::optional<qint64> decimillesimi = app::intero_esatto(x * 10000.0, Arrotondamento::MetaLontanoDaZero);
    // Beyond 64 bits the number has no decimals left to round.
    QString s = QString::number(decimillesimi ? static_cast<double>(*decimillesimi) / 10000.0 : x, 'f', 4);
    // The loop stops at the '.', which 'f' with four decimals always prints, so 100 gives
    // "100.0000", then "100.", then "100".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString formatta(const QVariant &valore, Formato formato)
{
    // A null value prints as an empty cell in every format.
    if (valore.isNull())
        return QString();
    const QString grezzo = valore.toString();
    if (formato == Formato::Data) {
        const QString d = data_testo(valore);
        // A value data_testo cannot render is shown as it came.
        return d.isEmpty() ? grezzo : d;
    }
    const std::optional<double> n = valore_numerico(valore);
    switch (formato) {
    case Formato::Testo:
        // A double in a text column is still cut to four decimals; other types print their text
        // unchanged.
        return valore.typeId() == QMetaType::Double && n ? numero_breve(*n) : grezzo;
    case Formato::Intero: {
        const std::optional<qint64> intero =
            n ? app::intero_esatto(*n, Arrotondamento::MetaLontanoDaZero) : std::optional<qint64>();
        return intero ? QString::number(*intero) : grezzo;
    }
    case Formato::Numero:
        return n ? numero_breve(*n) : grezzo;
    case Formato::Importo:
        // Text is read exactly as a decimal first, so it never passes through a double.
        if (const std::optional<Decimale> esatto = importo_testo(valore))
            return formato_importo(*esatto);
        // A plain number in euros: a price, REAL as the register keeps it.
        return n ? formato_importo(*n) : grezzo;
    case Formato::Decimillesimi:
        if (const std::optional<Decimale> importo = importo_decimillesimi(valore))
            return formato_importo(*importo);
        return grezzo;
    case Formato::Percento:
        // The value is not multiplied by 100: 12.5 prints "12,5 %".
        return n ? numero_breve(*n) + QStringLiteral(" %") : grezzo;
    case Formato::Data:
        break;
    }
    return grezzo;
}

std::optional<Formato> formato_da_nome(const QString &nome)
{
    static const QList<std::pair<QString, Formato>> nomi = {
        {QStringLiteral("testo"), Formato::Testo},
        {QStringLiteral("intero"), Formato::Intero},
        {QStringLiteral("numero"), Formato::Numero},
        {QStringLiteral("importo"), Formato::Importo},
        {QStringLiteral("data"), Formato::Data},
        {QStringLiteral("percento"), Formato::Percento},
        {QStringLiteral("decimillesimi"), Formato::Decimillesimi},
    };
    // Case and surrounding spaces are ignored: " Importo " gives Formato::Importo. "barra" is not
    // a name here; leggi_colonna handles it.
    const QString n = nome.trimmed().toLower();
    for (const auto &[testo, formato] : nomi)
        if (testo == n)
            return formato;
    return std::nullopt;
}

bool formato_numerico(Formato formato)
{
    // Testo and Data are the formats left out.
    return formato == Formato::Intero || formato == Formato::Numero || formato == Formato::Importo ||
           formato == Formato::Percento || formato == Formato::Decimillesimi;
}

// ---------------------------------------------------------------------------------------------
// Expressions
// ---------------------------------------------------------------------------------------------

struct Espressione::Nodo
{
    // A leaf is a number unless campo is set; an operator node always has both children, set by
    // binario.
    QChar operatore; // 0 for a leaf
    double numero = 0;
    QString campo; // a field leaf when not empty
    std::shared_ptr<const Nodo> sinistra, destra;
};

namespace {

using NodoPtr = std::shared_ptr<const Espressione::Nodo>;

// Recursive descent: somma := prodotto (('+'|'-') prodotto)*; prodotto := fattore (('*'|'/') fattore)*;
// fattore := numero | campo | '(' somma ')' | '-' fattore.
class LettoreEspressione
{
public:
    explicit LettoreEspressione(const QString &t)
        : testo(t)
    {}

    // Succeeds only when the whole text is consumed, so "a b" fails with the generic message.
    // messaggio is set only for an unclosed parenthesis. pos is never reset, so each reader parses
    // once.
    NodoPtr leggi(QString *errore)
    {
        NodoPtr n = somma();
        salta_spazi();
        if (!n || pos < testo.size()) {
            if (errore)
                *errore = messaggio.isEmpty() ? QStringLiteral("espressione non valida: %1").arg(testo) : messaggio;
            return nullptr;
        }
        return n;
    }

private:
    const QString testo;
    qsizetype pos = 0;
    QString messaggio;

    void salta_spazi()
    {
        while (pos < testo.size() && testo[pos].isSpace())
            ++pos;
    }

    static NodoPtr binario(QChar op, NodoPtr a, NodoPtr b)
    {
        auto n = std::make_shared<Espressione::Nodo>();
        n->operatore = op;
        n->sinistra = std::move(a);
        n->destra = std::move(b);
        return n;
    }

    // Each new operand folds into n, making the chain left-associative: "a - b - c" is (a - b) -
    // c. A missing right operand turns n null, which ends the loop and the parse.
    NodoPtr somma()
    {
        NodoPtr n = prodotto();
        while (n) {
            salta_spazi();
            if (pos >= testo.size() || (testo[pos] != QLatin1Char('+') && testo[pos] != QLatin1Char('-')))
                break;
            const QChar op = testo[pos++];
            NodoPtr d = prodotto();
            n = d ? binario(op, n, d) : nullptr;
        }
        return n;
    }

    NodoPtr prodotto()
    {
        // Products are built below sums, so "a + b * c" groups as a + (b * c).
        NodoPtr n = fattore();
        while (n) {
            salta_spazi();
            if (pos >= testo.size() || (testo[pos] != QLatin1Char('*') && testo[pos] != QLatin1Char('/')))
                break;
            const QChar op = testo[pos++];
            NodoPtr d = fattore();
            n = d ? binario(op, n, d) : nullptr;
        }
        return n;
    }

    NodoPtr fattore()
    {
        salta_spazi();
        if (pos >= testo.size())
            return nullptr;
        const QChar c = testo[pos];
        if (c == QLatin1Char('(')) {
            ++pos;
            NodoPtr n = somma();
            salta_spazi();
            // "(a" and "()" both end here with the parenthesis message.
            if (!n || pos >= testo.size() || testo[pos] != QLatin1Char(')')) {
                messaggio = QStringLiteral("parentesi non chiusa in: %1").arg(testo);
                return nullptr;
            }
            ++pos;
            return n;
        }
        // Unary minus becomes 0 - f using a default leaf, whose number is 0; "- -2" recurses, and
        // "-a * b" is (0 - a) * b.
        if (c == QLatin1Char('-')) {
            ++pos;
            NodoPtr f = fattore();
            if (!f)
                return nullptr;
            auto zero = std::make_shared<Espressione::Nodo>();
            return binario(QLatin1Char('-'), zero, f);
        }
        auto n = std::make_shared<Espressione::Nodo>();
        const qsizetype inizio = pos;
        if (c.isDigit() || c == QLatin1Char('.')) {
            while (pos < testo.size() && (testo[pos].isDigit() || testo[pos] == QLatin1Char('.')))
                ++pos;
            bool ok = false;
            n->numero = testo.mid(inizio, pos - inizio).toDouble(&ok);
            return ok ? n : nullptr;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            while (pos < testo.size() && (testo[pos].isLetterOrNumber() || testo[pos] == QLatin1Char('_')))
                ++pos;
            // Lowercased to match the lowercase names leggi_nome_campo returns; isLetter also
            // admits non-ASCII letters here, which the layout's field regex does not.
            n->campo = testo.mid(inizio, pos - inizio).toLower();
            return n;
        }
        return nullptr;
    }
};

// Preorder walk that keeps the first occurrence of each field name.
void raccogli_campi(const Espressione::Nodo *n, QStringList &campi)
{
    if (!n)
        return;
    if (!n->campo.isEmpty() && !campi.contains(n->campo))
        campi << n->campo;
    raccogli_campi(n->sinistra.get(), campi);
    raccogli_campi(n->destra.get(), campi);
}

double valuta(const Espressione::Nodo *n, const std::function<double(const QString &)> &valore_campo)
{
    // n must be non-null; the tree from LettoreEspressione always gives operator nodes two
    // children.
    if (n->operatore.isNull())
        return n->campo.isEmpty() ? n->numero : valore_campo(n->campo);
    const double a = valuta(n->sinistra.get(), valore_campo);
    const double b = valuta(n->destra.get(), valore_campo);
    switch (n->operatore.unicode()) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        // Only '/' reaches the default; dividing by zero yields 0 instead of an infinity.
        return b == 0 ? 0 : a / b;
    }
}

} // namespace

std::optional<Espressione> Espressione::leggi(const QString &testo, QString *errore)
{
    LettoreEspressione l(testo);
    // On success errore is left untouched.
    NodoPtr n = l.leggi(errore);
    if (!n)
        return std::nullopt;
    Espressione e;
    e.radice = n;
    return e;
}

QStringList Espressione::campi() const
{
    QStringList c;
    raccogli_campi(radice.get(), c);
    return c;
}

double Espressione::calcola(const std::function<double(const QString &)> &valore_campo) const
{
    // An Espressione without a tree evaluates to 0; valore_campo is called once per occurrence of
    // a field.
    return radice ? valuta(radice.get(), valore_campo) : 0;
}

// ---------------------------------------------------------------------------------------------
// The layout file
// ---------------------------------------------------------------------------------------------

namespace {

struct Voce
{
    // riga is the 1-based file line, key lowercased, value trimmed; continuation lines are
    // appended to valore.
    int riga = 0;
    QString chiave;
    QString valore;
};

struct Sezione
{
    // riga is the line of the header, used for errors about the section as a whole.
    int riga = 0;
    QString nome;
    QList<Voce> voci;
};

// Errors carry the line they were found on.
struct ErroreLayout
{
    // fallisci throws this and only leggi_layout catches it, so every leggi_* helper must run
    // inside that try.
    int riga;
    QString testo;
};

[[noreturn]] void fallisci(int riga, const QString &testo)
{
    throw ErroreLayout{riga, testo};
}

QList<Sezione> dividi_sezioni(const QString &testo)
{
    QList<Sezione> sezioni;
    // A byte-order mark left by a Windows editor is not part of the first line.
    const QString senza_bom = testo.startsWith(QChar(0xFEFF)) ? testo.mid(1) : testo;
    const QStringList righe = senza_bom.split(QLatin1Char('\n'));
    Voce *ultima = nullptr;
    for (int i = 0; i < righe.size(); ++i) {
        QString r = righe[i];
        // Files with CRLF endings split on '\n' keep a trailing '\r', dropped here.
        if (r.endsWith(QLatin1Char('\r')))
            r.chop(1);
        const QString t = r.trimmed();
        const int n = i + 1;
        if (t.isEmpty())
            continue;
        // Only whole lines are comments; a '#' inside a value such as colore = #FF0000 stays.
        if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        // An indented line after a key joins its value with one space. Blank and comment lines do
        // not break the chain, and after a header ultima is null so an indented line is read on
        // its own.
        if (r[0].isSpace() && ultima) {
            ultima->valore += QLatin1Char(' ') + t;
            continue;
        }
        if (t.startsWith(QLatin1Char('['))) {
            if (!t.endsWith(QLatin1Char(']')))
                fallisci(n, QStringLiteral("intestazione di sezione non chiusa: %1").arg(t));
            // "[ Colonna ]" becomes "colonna"; repeats are allowed here and checked in
            // leggi_layout.
            sezioni.append(Sezione{n, t.mid(1, t.size() - 2).trimmed().toLower(), {}});
            ultima = nullptr;
            continue;
        }
        const qsizetype uguale = t.indexOf(QLatin1Char('='));
        // Rejects a line without '=' and one with an empty key like "= x". The split is at the
        // first '=', so "query = a = b" gives the value "a = b".
        if (uguale <= 0)
            fallisci(n, QStringLiteral("attesa una riga \"chiave = valore\": %1").arg(t));
        if (sezioni.isEmpty())
            fallisci(n, QStringLiteral("chiave fuori da ogni sezione: %1").arg(t));
        sezioni.last().voci.append(Voce{n, t.left(uguale).trimmed().toLower(), t.mid(uguale + 1).trimmed()});
        // Cleared at every header, so a continuation never lands in an earlier section.
        ultima = &sezioni.last().voci.last();
    }
    return sezioni;
}

Formato leggi_formato(const Voce &v, const QString &valore)
{
    const auto f = formato_da_nome(valore);
    if (!f)
        fallisci(v.riga, QStringLiteral("formato sconosciuto \"%1\"").arg(valore));
    return *f;
}

bool leggi_si_no(const Voce &v)
{
    // Case-insensitive; "si", "sì" and "no" are the only accepted words. fallisci never returns,
    // so no final return is needed.
    const QString t = v.valore.toLower();
    if (t == QLatin1String("si") || t == QLatin1String("sì"))
        return true;
    if (t == QLatin1String("no"))
        return false;
    fallisci(v.riga, QStringLiteral("per \"%1\" si attende si o no, non \"%2\"").arg(v.chiave, v.valore));
}

Allineamento leggi_allineamento(const Voce &v, bool con_centro)
{
    const QString t = v.valore.toLower();
    if (t == QLatin1String("sinistra"))
        return Allineamento::Sinistra;
    if (t == QLatin1String("destra"))
        return Allineamento::Destra;
    // "centro" is accepted only where the caller allows it; heading boxes take only left or right.
    if (con_centro && t == QLatin1String("centro"))
        return Allineamento::Centro;
    fallisci(v.riga, QStringLiteral("valore non valido per \"%1\": \"%2\"").arg(v.chiave, v.valore));
}

QString leggi_nome_campo(const Voce &v, const QString &valore)
{
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    const QString c = valore.trimmed();
    // ASCII letter or underscore first, then letters, digits or underscores; " Importo_2 " is
    // returned as "importo_2".
    if (!nome.match(c).hasMatch())
        fallisci(v.riga, QStringLiteral("nome di campo non valido: \"%1\"").arg(c));
    return c.toLower();
}

RigaTesto leggi_riga_testo(const Voce &v, const QString &testo)
{
    RigaTesto r;
    QString corrente;
    // testi ends one longer than segnaposti: "Tot {importo:importo} €" gives testi ["Tot ", " €"]
    // and one placeholder with format Importo. There is no escape for '{', and a lone '}' stays
    // literal text.
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] != QLatin1Char('{')) {
            corrente += testo[i];
            continue;
        }
        const qsizetype fine = testo.indexOf(QLatin1Char('}'), i);
        if (fine < 0)
            fallisci(v.riga, QStringLiteral("segnaposto non chiuso: %1").arg(testo));
        const QString dentro = testo.mid(i + 1, fine - i - 1);
        const qsizetype due_punti = dentro.indexOf(QLatin1Char(':'));
        Segnaposto s;
        s.campo = leggi_nome_campo(v, due_punti < 0 ? dentro : dentro.left(due_punti));
        if (due_punti >= 0)
            s.formato = leggi_formato(v, dentro.mid(due_punti + 1));
        r.testi << corrente;
        r.segnaposti << s;
        corrente.clear();
        // The loop's ++i then steps past the closing brace.
        i = fine;
    }
    r.testi << corrente;
    return r;
}

[[noreturn]] void chiave_sconosciuta(const Sezione &s, const Voce &v)
{
    fallisci(v.riga, QStringLiteral("chiave sconosciuta \"%1\" nella sezione [%2]").arg(v.chiave, s.nome));
}

void leggi_report(const Sezione &s, Layout &l)
{
    // A key given twice keeps its last value.
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("nome")) {
            l.nome = v.valore;
        } else if (v.chiave == QLatin1String("orientamento")) {
            const QString t = v.valore.toLower();
            if (t != QLatin1String("verticale") && t != QLatin1String("orizzontale"))
                fallisci(v.riga, QStringLiteral("orientamento non valido: \"%1\"").arg(v.valore));
            l.orizzontale = t == QLatin1String("orizzontale");
        } else if (v.chiave == QLatin1String("query")) {
            l.query = v.valore;
        } else if (v.chiave == QLatin1String("intestazione_documento")) {
            l.intestazione_documento = leggi_riga_testo(v, v.valore);
        } else if (v.chiave == QLatin1String("righe_vuote")) {
            l.righe_vuote = leggi_si_no(v);
        } else {
            chiave_sconosciuta(s, v);
        }
    }
}

void leggi_intestazione(const Sezione &s, Layout &l)
{
    BloccoIntestazione b;
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("riga"))
            b.righe << leggi_riga_testo(v, v.valore);
        else if (v.chiave == QLatin1String("riquadro"))
            b.riquadro = leggi_allineamento(v, false);
        else
            chiave_sconosciuta(s, v);
    }
    // Each [intestazione] section adds one block, kept in file order.
    l.intestazioni << b;
}

void leggi_colonna(const Sezione &s, Layout &l)
{
    Colonna c;
    // The checks after the loop cover keys that depend on each other, so key order inside the
    // section does not matter.
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("campo")) {
            c.campo = leggi_nome_campo(v, v.valore);
        } else if (v.chiave == QLatin1String("titolo")) {
            c.titolo = v.valore;
        } else if (v.chiave == QLatin1String("larghezza")) {
            bool ok = false;
            c.larghezza = v.valore.toDouble(&ok);
            if (!ok || c.larghezza <= 0)
                fallisci(v.riga, QStringLiteral("larghezza non valida: \"%1\"").arg(v.valore));
        } else if (v.chiave == QLatin1String("allineamento")) {
            c.allineamento = leggi_allineamento(v, true);
        } else if (v.chiave == QLatin1String("formato")) {
            // A bar is drawn, not written: it is a column's own form, never a placeholder's.
            c.barra = v.valore.trimmed().toLower() == QLatin1String("barra");
            // The bar keeps Numero as its format; "Barra" in any case selects it.
            c.formato = c.barra ? Formato::Numero : leggi_formato(v, v.valore);
        } else if (v.chiave == QLatin1String("scala")) {
            bool ok = false;
            c.scala = v.valore.toDouble(&ok);
            if (!ok || *c.scala <= 0)
                fallisci(v.riga, QStringLiteral("scala non valida: \"%1\"").arg(v.valore));
        } else if (v.chiave == QLatin1String("colore")) {
            static const QRegularExpression colore(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
            if (!colore.match(v.valore).hasMatch())
                fallisci(v.riga, QStringLiteral("colore non valido: \"%1\" (si attende #RRGGBB)").arg(v.valore));
            c.colore = v.valore;
        } else if (v.chiave == QLatin1String("totale")) {
            if (v.valore.toLower() != QLatin1String("somma"))
                fallisci(v.riga, QStringLiteral("totale non valido: \"%1\" (si attende somma)").arg(v.valore));
            c.somma = true;
        } else {
            chiave_sconosciuta(s, v);
        }
    }
    // Errors about the whole section point at its header line.
    if (c.campo.isEmpty())
        fallisci(s.riga, QStringLiteral("la sezione [colonna] non indica il campo"));
    // scala and colore are accepted only together with the bar format.
    if (!c.barra && (c.scala || !c.colore.isEmpty()))
        fallisci(s.riga, QStringLiteral("scala e colore valgono solo per le colonne con formato barra"));
    if (c.barra && c.somma)
        fallisci(s.riga, QStringLiteral("una colonna con formato barra non si somma"));
    l.colonne << c;
}

Gruppo leggi_gruppo(const Sezione &s)
{
    // Serves both [gruppo] and [sottogruppo]; s.nome puts the right one in the error.
    Gruppo g;
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("campo"))
            g.campo = leggi_nome_campo(v, v.valore);
        else if (v.chiave == QLatin1String("titolo"))
            g.titolo = leggi_riga_testo(v, v.valore);
        else if (v.chiave == QLatin1String("subtotale"))
            g.subtotale = leggi_si_no(v);
        else
            chiave_sconosciuta(s, v);
    }
    if (g.campo.isEmpty())
        fallisci(s.riga, QStringLiteral("la sezione [%1] non indica il campo").arg(s.nome));
    // A group with no titolo gets the same shape leggi_riga_testo gives empty text: one empty
    // literal and no placeholders.
    if (g.titolo.testi.isEmpty())
        g.titolo.testi << QString();
    return g;
}

ColonnaRiepilogo leggi_colonna_riepilogo(const Voce &v)
{
    // Two to four parts, "campo | titolo | formato | funzione"; example "espressione(a*b) | Totale
    // | importo | somma".
    const QStringList parti = v.valore.split(QLatin1Char('|'));
    if (parti.size() < 2 || parti.size() > 4)
        fallisci(
            v.riga,
            QStringLiteral("colonna di riepilogo non valida (campo | titolo | formato | funzione): %1").arg(v.valore));
    ColonnaRiepilogo c;
    const QString campo = parti[0].trimmed();
    static const QRegularExpression espressione(QStringLiteral("^espressione\\((.*)\\)$"),
                                                QRegularExpression::CaseInsensitiveOption);
    // The match is case-insensitive and greedy up to the last ')', so nested parentheses stay
    // inside the capture.
    const auto m = espressione.match(campo);
    if (m.hasMatch()) {
        QString errore;
        c.espressione = Espressione::leggi(m.captured(1), &errore);
        // The parser's own message is reported with this line number.
        if (!c.espressione)
            fallisci(v.riga, errore);
    } else {
        c.campo = leggi_nome_campo(v, campo);
    }
    c.titolo = parti[1].trimmed();
    if (parti.size() > 2)
        c.formato = leggi_formato(v, parti[2]);
    // Without a fourth part funzione keeps its default.
    if (parti.size() > 3) {
        const QString f = parti[3].trimmed().toLower();
        if (f == QLatin1String("valore"))
            c.funzione = ColonnaRiepilogo::Funzione::Valore;
        else if (f == QLatin1String("somma"))
            c.funzione = ColonnaRiepilogo::Funzione::Somma;
        else if (f == QLatin1String("conta"))
            c.funzione = ColonnaRiepilogo::Funzione::Conta;
        else
            fallisci(v.riga,
                     QStringLiteral("funzione sconosciuta \"%1\" (valore, somma o conta)").arg(parti[3].trimmed()));
    }
    return c;
}

void leggi_riepilogo(const Sezione &s, Layout &l)
{
    Riepilogo r;
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("titolo"))
            r.titolo = v.valore;
        else if (v.chiave == QLatin1String("raggruppa"))
            r.raggruppa = leggi_nome_campo(v, v.valore);
        else if (v.chiave == QLatin1String("colonna"))
            r.colonne << leggi_colonna_riepilogo(v);
        else
            chiave_sconosciuta(s, v);
    }
    // Each [riepilogo] needs a grouping field and at least one column; several summaries may be
    // given.
    if (r.raggruppa.isEmpty())
        fallisci(s.riga, QStringLiteral("la sezione [riepilogo] non indica il campo da raggruppare"));
    if (r.colonne.isEmpty())
        fallisci(s.riga, QStringLiteral("la sezione [riepilogo] non ha colonne"));
    l.riepiloghi << r;
}

RigaTotale leggi_riga_totale(const Voce &v)
{
    // Split at the first '|', so the label cannot contain one but the value can.
    const qsizetype barra = v.valore.indexOf(QLatin1Char('|'));
    if (barra < 0)
        fallisci(v.riga, QStringLiteral("riga di totale senza \"|\": %1").arg(v.valore));
    RigaTotale r;
    r.etichetta = v.valore.left(barra).trimmed();
    const QString valore = v.valore.mid(barra + 1).trimmed();
    static const QRegularExpression somma(QStringLiteral("^somma\\(([^)]*)\\)\\s*(?::(.*))?$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const auto m = somma.match(valore);
    // Example: "Totale | somma(importo): importo" sums importo shown as Importo; "somma(importo)"
    // with no ':' is shown as Numero, and "somma()" fails the field-name check.
    if (m.hasMatch()) {
        r.campo_somma = leggi_nome_campo(v, m.captured(1));
        r.formato_somma = m.captured(2).isEmpty() ? Formato::Numero : leggi_formato(v, m.captured(2));
    } else {
        // Anything other than somma(...) is text with placeholders.
        r.valore = leggi_riga_testo(v, valore);
    }
    return r;
}

void leggi_totali(const Sezione &s, Layout &l)
{
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("riga"))
            l.totali << leggi_riga_totale(v);
        else if (v.chiave == QLatin1String("totale_generale"))
            l.totale_generale = leggi_si_no(v);
        else
            chiave_sconosciuta(s, v);
    }
}

void leggi_piede(const Sezione &s, Layout &l)
{
    for (const Voce &v : s.voci) {
        if (v.chiave == QLatin1String("riga"))
            l.piede << leggi_riga_testo(v, v.valore);
        else
            chiave_sconosciuta(s, v);
    }
}

void aggiungi_campi(const RigaTesto &r, QStringList &campi)
{
    // Duplicates are allowed here; campi_usati removes them at the end.
    for (const Segnaposto &s : r.segnaposti)
        campi << s.campo;
}

} // namespace

QStringList Layout::campi_usati() const
{
    // Collects every field the layout reads, in order of first appearance: document heading,
    // heading blocks, columns, groups, summaries, totals, footer.
    QStringList c;
    if (intestazione_documento)
        aggiungi_campi(*intestazione_documento, c);
    for (const BloccoIntestazione &b : intestazioni)
        for (const RigaTesto &r : b.righe)
            aggiungi_campi(r, c);
    for (const Colonna &col : colonne)
        c << col.campo;
    // Group, then subgroup, each only when present.
    for (const std::optional<Gruppo> &g : {gruppo, sottogruppo}) {
        if (g) {
            c << g->campo;
            aggiungi_campi(g->titolo, c);
        }
    }
    for (const Riepilogo &r : riepiloghi) {
        c << r.raggruppa;
        for (const ColonnaRiepilogo &col : r.colonne)
            c << (col.espressione ? col.espressione->campi() : QStringList{col.campo});
    }
    for (const RigaTotale &t : totali) {
        if (!t.campo_somma.isEmpty())
            c << t.campo_somma;
        aggiungi_campi(t.valore, c);
    }
    for (const RigaTesto &r : piede)
        aggiungi_campi(r, c);
    // removeDuplicates keeps the first occurrence, so the order above holds.
    c.removeDuplicates();
    return c;
}

std::optional<Layout> leggi_layout(const QString &testo, QString *errore)
{
    try {
        // The first error anywhere stops the whole read.
        const QList<Sezione> sezioni = dividi_sezioni(testo);
        Layout l;
        QStringList viste;
        // [intestazione], [colonna] and [riepilogo] may repeat; these may not.
        static const QStringList uniche = {QStringLiteral("report"), QStringLiteral("gruppo"),
                                           QStringLiteral("sottogruppo"), QStringLiteral("totali"),
                                           QStringLiteral("piede")};
        for (const Sezione &s : sezioni) {
            if (uniche.contains(s.nome) && viste.contains(s.nome))
                fallisci(s.riga, QStringLiteral("la sezione [%1] può comparire una volta sola").arg(s.nome));
            viste << s.nome;
            if (s.nome == QLatin1String("report"))
                leggi_report(s, l);
            else if (s.nome == QLatin1String("intestazione"))
                leggi_intestazione(s, l);
            else if (s.nome == QLatin1String("colonna"))
                leggi_colonna(s, l);
            else if (s.nome == QLatin1String("gruppo"))
                l.gruppo = leggi_gruppo(s);
            else if (s.nome == QLatin1String("sottogruppo"))
                l.sottogruppo = leggi_gruppo(s);
            else if (s.nome == QLatin1String("riepilogo"))
                leggi_riepilogo(s, l);
            else if (s.nome == QLatin1String("totali"))
                leggi_totali(s, l);
            else if (s.nome == QLatin1String("piede"))
                leggi_piede(s, l);
            else
                fallisci(s.riga, QStringLiteral("sezione sconosciuta [%1]").arg(s.nome));
        }
        if (!viste.contains(QStringLiteral("report")))
            fallisci(1, QStringLiteral("manca la sezione [report]"));
        if (l.sottogruppo && !l.gruppo)
            fallisci(1, QStringLiteral("la sezione [sottogruppo] richiede la sezione [gruppo]"));
        return l;
    } catch (const ErroreLayout &e) {
        // errore gets "riga N: message"; without it the caller only sees nullopt.
        if (errore)
            *errore = QStringLiteral("riga %1: %2").arg(e.riga).arg(e.testo);
        return std::nullopt;
    }
}

} // namespace report
