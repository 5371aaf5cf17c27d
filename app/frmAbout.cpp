#include "app/frmAbout.h"

#include "platform/messaggi.h"
#include "platform/programmi_esterni.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// The three parts shown as "Versione 1.0.0" by the text set in the constructor.
constexpr int VERSIONE_MAGGIORE = 1;
constexpr int VERSIONE_MINORE = 0;
constexpr int VERSIONE_REVISIONE = 0;
} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));

    auto *picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    // Without an application icon, the style's standard computer icon stands in, drawn at 32 by
    // 32.
    const QIcon icona = qApp->windowIcon().isNull() ? style()->standardIcon(QStyle::SP_ComputerIcon) : qApp->windowIcon();
    picIcon->setPixmap(icona.pixmap(32, 32));
    auto *lblTitle = new QLabel(QStringLiteral("Brivao "), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    auto *lblDescription = new QLabel(
        QStringLiteral("Fatturazione, documenti, magazzino, pagamenti e statistiche per la piccola impresa."), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setWordWrap(true);
    auto *lblDisclaimer = new QLabel(
        QStringLiteral("Avviso: questo programma è tutelato dalle leggi sul diritto d'autore. La riproduzione o la "
                       "distribuzione non autorizzata è vietata."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    auto *Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // OK is the default, so Enter closes the box.
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this, focus on the button would make it the default, and Enter would start a program
    // instead of closing.
    cmdSysInfo->setAutoDefault(false);

    auto *testi = new QVBoxLayout;
    testi->addWidget(lblTitle);
    testi->addWidget(lblVersion);
    testi->addWidget(lblDescription);
    auto *alto = new QHBoxLayout;
    alto->addWidget(picIcon, 0, Qt::AlignTop);
    alto->addLayout(testi, 1);
    auto *basso = new QHBoxLayout;
    basso->addWidget(lblDisclaimer, 1);
    auto *pulsanti = new QVBoxLayout;
    pulsanti->addWidget(cmdOK);
    pulsanti->addWidget(cmdSysInfo);
    basso->addLayout(pulsanti);
    auto *tutto = new QVBoxLayout(this);
    tutto->addLayout(alto);
    tutto->addWidget(Line1);
    tutto->addLayout(basso);
    // The layout fixes the dialog at its size hint, so it cannot be resized.
    tutto->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    // Load.
    setWindowTitle(QStringLiteral("Informazioni su ") + QString::fromLatin1(TITOLO_APPLICAZIONE));
    lblVersion->setText(QStringLiteral("Versione %1.%2.%3").arg(VERSIONE_MAGGIORE).arg(VERSIONE_MINORE).arg(VERSIONE_REVISIONE));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

QStringList frmAbout::programmi_informazioni_sistema()
{
    return {QStringLiteral("hardinfo"), QStringLiteral("gnome-system-monitor"), QStringLiteral("ksysguard"),
            QStringLiteral("xfce4-taskmanager")};
}

void frmAbout::StartSysInfo()
{
    // Names are tried in the listed order; a name missing from PATH gives an empty path and is
    // skipped.
    for (const QString &nome : programmi_informazioni_sistema()) {
        const QString percorso = QStandardPaths::findExecutable(nome);
        if (percorso.isEmpty())
            continue;
        if (piattaforma::avvia_programma(percorso, {}))
            return;
        // The search stops here, so a later name in the list is never tried.
        break;   // found but it would not start
    }
    // Reached when no program was found, or the one found would not start.
    piattaforma::messaggio(QStringLiteral("Le informazioni sul sistema non sono attualmente disponibili."),
                           QString::fromLatin1(TITOLO_APPLICAZIONE), piattaforma::Icona::Nessuna);
}
