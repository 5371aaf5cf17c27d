#pragma once
// The About box: the program's name and version, and a button that starts the system's
// information program.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

// The application's own title: the title of the plain message boxes that carry no program title.
inline constexpr const char *TITOLO_APPLICAZIONE = "Brivao 2005";

class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Starts the first system-information program found on PATH; otherwise tells the user.
    void StartSysInfo();

    // The system-information programs looked for, in order.
    static QStringList programmi_informazioni_sistema();

    QLabel *lblVersion = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};
