#include "app/lettura.h"

#include "app/italiano.h"

namespace app {

namespace {

template <class T> Letto<T> letto(const QString &testo, const std::optional<T> &valore)
{
    Letto<T> l;
    l.valore = valore;
    l.vuoto = testo.isEmpty();
    if (!valore)
        l.suggerimento = suggerimento_numero(testo);
    return l;
}

} // namespace

Letto<double> numero_letto(const QString &testo)
{
    return letto(testo, leggi_numero(testo));
}

Letto<Currency> importo_letto(const QString &testo)
{
    return letto(testo, leggi_importo(testo));
}

} // namespace app
