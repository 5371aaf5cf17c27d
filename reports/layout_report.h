#pragma once
// A report layout (.rpt, see reports/FORMATO.md) read into plain values, and the value formats
// the layouts name. No widget and no database here: the engine in report.cpp runs the query and
// lays the rows out.
#include "app/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace report {

// Importo is an amount in euros: a decimal text, read exactly, or a plain number such as a REAL
// price. Decimillesimi is money as the database stores it, ten-thousandths of a euro (the tables'
// and the v_ views' money columns): shown as Importo is, summed exactly.
enum class Formato { Testo, Intero, Numero, Importo, Data, Percento, Decimillesimi };
enum class Allineamento { Predefinito, Sinistra, Destra, Centro };

// A value shown as the layout asks; Null and empty values give an empty text.
QString formatta(const QVariant &valore, Formato formato);
// The format named in a layout ("importo", "data", ...).
std::optional<Formato> formato_da_nome(const QString &nome);
// A value read as a number (a numeric column, or a text holding a number); nullopt for Null,
// empty or other text.
std::optional<double> valore_numerico(const QVariant &valore);
// The ten-thousandths of a row under Decimillesimi when they are a whole number: an integer, or a
// real without a fraction (an expression over stored amounts gives one); nullopt otherwise.
std::optional<qint64> decimillesimi_interi(const QVariant &valore);
// Money of a row under Decimillesimi, exactly: a whole number of ten-thousandths, or one the
// query worked out with more places (a further discount's share), taken at 15 significant digits.
// nullopt for Null, empty and anything else.
std::optional<Decimale> importo_decimillesimi(const QVariant &valore);
// Money of a row under Importo given as a decimal text in euros ("152.4076665"), every digit
// kept. nullopt for anything else: a plain number (a REAL price) is not exact money.
std::optional<Decimale> importo_testo(const QVariant &valore);
// Numbers sit on the right unless the layout says otherwise.
bool formato_numerico(Formato formato);

// An arithmetic expression over the fields of a row: + - * /, numbers, parentheses, field names.
class Espressione
{
public:
    struct Nodo;
    // Parses `testo`; on error returns nullopt and a description in `errore`.
    static std::optional<Espressione> leggi(const QString &testo, QString *errore);
    // The field names it reads (lower case).
    QStringList campi() const;
    // `valore_campo` gives a field's value as a number (Null counts as 0). Division by 0 gives 0.
    double calcola(const std::function<double(const QString &)> &valore_campo) const;

private:
    std::shared_ptr<const Nodo> radice;
};

// "{campo}" or "{campo:formato}" inside a text line.
struct Segnaposto
{
    QString campo; // lower case
    Formato formato = Formato::Testo;
};

// A text line with placeholders, split into literal pieces and placeholders.
struct RigaTesto
{
    QStringList testi; // testi.size() == segnaposti.size() + 1
    QList<Segnaposto> segnaposti;
};

struct BloccoIntestazione
{
    QList<RigaTesto> righe;
    Allineamento riquadro = Allineamento::Predefinito; // Sinistra / Destra draw a framed box
};

struct Colonna
{
    QString campo; // lower case
    QString titolo;
    double larghezza = 1;
    Allineamento allineamento = Allineamento::Predefinito;
    Formato formato = Formato::Testo;
    bool somma = false;
    // A bar whose length follows the value: `scala` is the value of a bar as wide as the column
    // (none: the column's largest value); `colore` a #RRGGBB colour.
    bool barra = false;
    std::optional<double> scala;
    QString colore;
};

struct Gruppo
{
    QString campo; // lower case
    RigaTesto titolo;
    bool subtotale = true;
};

struct ColonnaRiepilogo
{
    enum class Funzione { Valore, Somma, Conta };
    QString campo; // lower case; empty when `espressione` is used
    std::optional<Espressione> espressione;
    QString titolo;
    Formato formato = Formato::Testo;
    Funzione funzione = Funzione::Valore;
};

struct Riepilogo
{
    QString titolo;
    QString raggruppa; // lower case
    QList<ColonnaRiepilogo> colonne;
};

struct RigaTotale
{
    QString etichetta;
    // Either a text with placeholders from the first row, or the sum of a field over all rows.
    RigaTesto valore;
    QString campo_somma; // lower case; non-empty for "somma(campo)"
    Formato formato_somma = Formato::Testo;
};

struct Layout
{
    QString nome;
    bool orizzontale = false;
    QString query;
    std::optional<RigaTesto> intestazione_documento;
    bool righe_vuote = false;
    QList<BloccoIntestazione> intestazioni;
    QList<Colonna> colonne;
    std::optional<Gruppo> gruppo;
    std::optional<Gruppo> sottogruppo; // a second level inside each group
    QList<Riepilogo> riepiloghi;
    QList<RigaTotale> totali;
    bool totale_generale = false;
    QList<RigaTesto> piede;

    // Every field the layout reads (lower case), for checking them against the query.
    QStringList campi_usati() const;
};

// Reads a layout from its text. On error returns nullopt and, in `errore`, an Italian description
// with the line number.
std::optional<Layout> leggi_layout(const QString &testo, QString *errore);

} // namespace report
