#pragma once
#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;

// The main window: holds every functional window as a child, carries the menus that open them
// and, when closed, offers the backup and cleans up the session's rows.
class principale : public QMainWindow
{
    Q_OBJECT
public:
    explicit principale(QWidget *parent = nullptr);

    // The window's load: the kept stock brought in step when it is not, the caption from the
    // company row.
    void carica();

    QMdiArea *area() const { return mdi; }
    // A menu item by its control name (azie, Documentius, ...).
    QAction *voce(const QString &nome) const;

    // What the unload does, apart from closing the window; public so that tests can run it.
    void scarica();

protected:
    void closeEvent(QCloseEvent *evento) override;

private:
    void costruisci_menu();
    void aggiorna_menu_finestre();
    QAction *aggiungi_voce(QMenu *menu, const QString &nome, const QString &testo, const QString &finestra,
                           bool porta_avanti = true);

    QMdiArea *mdi = nullptr;
    QMenu *menu_finestre = nullptr;
    bool scaricata = false;
};

void imposta_titolo_finestra(principale *finestra, const QString &ragione_sociale);
// The company row has been saved with `ragione_sociale`: the session uses it from now on, as the
// company name and in the main window's caption (when the main window is up).
void aggiorna_titolo_finestra(const QString &ragione_sociale);
// The backup target: the company's backup folder joined with "copia_backup.brv"; a relative
// folder, or none, is taken in the application folder.
QString destinazione_backup(const QString &dir_backup);
