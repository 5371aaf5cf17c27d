#pragma once
// A number read from a box where a window fills the value it saves. The engine's checks see
// whether the box held one without reading the box, and refuse it with their own message
// followed by the hint its text calls for (the decimal comma), as errore_numero words it.
#include "app/currency.h"

#include <QString>
#include <optional>

namespace app {

template <class T> struct Letto
{
    std::optional<T> valore; // nullopt: the box held no such number
    bool vuoto = true;       // the box held no text at all
    QString suggerimento;    // the hint for a text that is not a number; empty when none

    Letto() = default;
    // A number given by code, as a box holding it would.
    Letto(T numero)
        : valore(numero)
        , vuoto(false)
    {}

    explicit operator bool() const { return valore.has_value(); }
    const T &operator*() const { return *valore; }
    const T *operator->() const { return &*valore; }
    // `messaggio` and, on its own line, the hint when there is one.
    QString errore(const QString &messaggio) const
    {
        return suggerimento.isEmpty() ? messaggio : messaggio + QStringLiteral("\r\n") + suggerimento;
    }
};

// A box's text read as a number (leggi_numero) or an amount (leggi_importo).
Letto<double> numero_letto(const QString &testo);
Letto<Currency> importo_letto(const QString &testo);

} // namespace app

using app::importo_letto;
using app::Letto;
using app::numero_letto;
