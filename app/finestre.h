#pragma once
// The windows of the program by name. Each folder registers the windows it builds; the main
// window's menus and the other windows open them through apri_finestra, which shows a window
// once and only brings it forward after.
#include <QString>
#include <QWidget>
#include <functional>

enum class TipoFinestra {
    Figlia,          // a child window of the main window
    FigliaMassimizzata, // a child window opened maximised
    Separata         // a top-level window of its own (pickers, quick new-article windows)
};

using FabbricaFinestra = std::function<QWidget *()>;

void registra_finestra(const QString &nome, FabbricaFinestra fabbrica, TipoFinestra tipo = TipoFinestra::Figlia);
bool finestra_registrata(const QString &nome);

// Shows the window `nome` (making it the first time) and, when `porta_avanti`, brings it to the
// front. Returns it, or nullptr when no such window is built.
QWidget *apri_finestra(const QString &nome, bool porta_avanti = true);
// The window when it is open, nullptr otherwise.
QWidget *finestra_aperta(const QString &nome);

template<class T>
T *apri(const QString &nome, bool porta_avanti = true)
{
    return qobject_cast<T *>(apri_finestra(nome, porta_avanti));
}

// Closes every window opened through apri_finestra (used by the main window's unload and tests).
void chiudi_tutte_le_finestre();

// Where child windows go: the main window's multiple-document area. Without one (tests) they
// are shown as windows of their own.
class QMdiArea;
void imposta_area_finestre(QMdiArea *area);

// Each folder's registrations; registra_tutte_le_finestre calls them all once.
void registra_finestre_registries();
void registra_finestre_articles();
void registra_finestre_documents();
void registra_finestre_einvoice();
void registra_finestre_warehouse();
void registra_finestre_payments();
void registra_finestre_statistics();
void registra_finestre_ledger();
void registra_tutte_le_finestre();
