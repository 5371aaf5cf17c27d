#pragma once
// A value typed in a box, as the window that reads the box hands it to the engine: the value its
// text gave, and the text as typed. The value is missing when the text did not parse: the check
// that needs it then refuses it in its turn, with its own message followed by the hint the text
// calls for (the decimal comma), as errore_numero words it. A value the program gives (not typed)
// has no text. The one holder of a typed value: the document's fields, the registers' boxes and
// the payment panel alike.
#include "app/currency.h"
#include "app/italiano.h"

#include <QString>
#include <optional>
#include <utility>

namespace app {

template <class T> struct Letto
{
    std::optional<T> valore; // nullopt: the text gave no such value
    QString testo;           // as typed; empty for a value given by code

    Letto() = default;
    // A value given by code, as a box holding it would.
    Letto(T v)
        : valore(std::move(v))
    {}
    Letto(std::optional<T> v, QString t)
        : valore(std::move(v))
        , testo(std::move(t))
    {}

    // Nothing typed and nothing given.
    bool vuoto() const { return !valore && testo.isEmpty(); }
    explicit operator bool() const { return valore.has_value(); }
    const T &operator*() const { return *valore; }
    const T *operator->() const { return &*valore; }
    // `messaggio` and, for a text that gave no number, on its own line the hint it calls for.
    QString errore(const QString &messaggio) const { return valore ? messaggio : errore_numero(messaggio, testo); }
};

// A box's text read once by `leggi` (leggi_numero, leggi_data, ...): where a window takes its
// boxes, and nowhere in the engine.
template <class T> Letto<T> letto(const QString &testo, std::optional<T> (*leggi)(const QString &))
{
    return Letto<T>(leggi(testo), testo);
}

// A box's text read as a number (leggi_numero) or an amount (leggi_importo).
Letto<double> numero_letto(const QString &testo);
Letto<Currency> importo_letto(const QString &testo);

} // namespace app

using app::importo_letto;
using app::letto;
using app::Letto;
using app::numero_letto;
