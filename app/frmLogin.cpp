#include "app/frmLogin.h"

#include "app/avanzamento.h"
#include "app/controllo_archivio.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "db/aggiornamento.h"
#include "db/apertura.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "platform/messaggi.h"
#include "platform/orologio.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QVBoxLayout>
#include <memory>
#include <sodium.h>
#include <thread>

bool apri_database()
{
    const dati::Esito aperto = dati::apri_archivio(percorso_applicazione(QStringLiteral("db.mdb")),
                                                   dati::versione_schema(dati::schema_del_programma()));
    if (!aperto)
        piattaforma::errore_critico(aperto.errore, QStringLiteral("Brivao"));
    return aperto.riuscito;
}

void imposta_titolo()
{
    titolo_programma = QStringLiteral("Brivao Zint 2015");
    versione_programma = QStringLiteral("Ver. ") + QStringLiteral(" 1.0");
}

bool id_sessione_occupato(const QString &id)
{
    if (valore_singolo(QStringLiteral("select count(*) from sessioni where id_sessione = ?"), {id}).toInt() > 0)
        return true;
    // Two copies logging in within the same second may draw the same id before either has written
    // it: the session's lock decides, as only one copy can hold it. A lock that cannot be taken for
    // another reason (a folder that cannot be written) does not make the id taken.
    return !dati::blocca_sessione(id) && dati::sessione_attiva(id);
}

dati::Esito registra_sessione(const QString &sessione)
{
    // The session's lock first: while it is held, the other copies know this one runs.
    if (!dati::blocca_sessione(sessione))
        return dati::Esito::fallito(
            dati::errori::sessione_non_registrata(dati::cartella_sessioni(db().databaseName())));
    return dati::scrivi(QStringLiteral("insert into sessioni (id_sessione) values (?)"), {sessione});
}

QString hash_password(const QString &password)
{
    if (sodium_init() < 0)
        return QString();
    const QByteArray chiaro = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, chiaro.constData(), static_cast<unsigned long long>(chiaro.size()), PASSWORD_PASSAGGI,
                          PASSWORD_MEMORIA) != 0)
        return QString();
    return QString::fromLatin1(hash);
}

namespace {

// The stored hashes of user `login` (name compared without case), with their rows.
struct HashUtente
{
    qint64 riga;
    QByteArray hash;
};

QList<HashUtente> hash_utente(const QString &login)
{
    QList<HashUtente> h;
    dati::Istruzione q = esegui(QStringLiteral("select rowid, password from utenti where login = ?"), {login});
    while (q.next())
        h.append({q.value(0).toLongLong(), q.value(1).toString().toUtf8()});
    return h;
}

// Which of the hashes `password` matches, -1 when none. The slow part of a login, and no
// database in it: any thread may run it.
qsizetype hash_valido(const QList<HashUtente> &hash, const QByteArray &password)
{
    for (qsizetype i = 0; i < hash.size(); ++i)
        if (crypto_pwhash_str_verify(hash.at(i).hash.constData(), password.constData(),
                                     static_cast<unsigned long long>(password.size())) == 0)
            return i;
    return -1;
}

// A matching hash made with other costs is replaced now that the password is known; a failed
// rewrite leaves the old hash, which still verifies, so the login goes on.
void aggiorna_hash(const HashUtente &h, const QString &password)
{
    if (crypto_pwhash_str_needs_rehash(h.hash.constData(), PASSWORD_PASSAGGI, PASSWORD_MEMORIA) == 0)
        return;
    const QString nuovo = hash_password(password);
    if (nuovo.isEmpty() ||
        !dati::scrivi(QStringLiteral("update utenti set password = ? where rowid = ?"), {nuovo, h.riga}))
        qWarning("Accesso: impossibile aggiornare la password dell'utente");
}

} // namespace

bool controlla_utente(const QString &login, const QString &password)
{
    if (sodium_init() < 0)
        return false;
    const QList<HashUtente> hash = hash_utente(login);
    const qsizetype i = hash_valido(hash, password.toUtf8());
    if (i < 0)
        return false;
    aggiorna_hash(hash.at(i), password);
    return true;
}

frmLogin::frmLogin(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(QStringLiteral("QDialog { background-color: #C0FFC0; }"));

    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    QFont grassetto = txtUserName->font();
    grassetto.setBold(true);
    txtUserName->setFont(grassetto);
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Annulla"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *campi = new QFormLayout;
    auto *l1 = new QLabel(QStringLiteral("&Nome utente:"), this);
    l1->setBuddy(txtUserName);
    auto *l2 = new QLabel(QStringLiteral("&Password:"), this);
    l2->setBuddy(txtPassword);
    campi->addRow(l1, txtUserName);
    campi->addRow(l2, txtPassword);
    auto *bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(cmdOK);
    bottoni->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(campi);
    layout->addLayout(bottoni);
    setFixedSize(360, 150);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);
}

bool frmLogin::carica()
{
    if (!apri_database())
        return false;
    // A reading of the archive that fails now (a damage the first reading did not meet) ends the
    // start as an archive that cannot be opened does.
    try {
        return prepara_archivio();
    } catch (const dati::ErroreLettura &e) {
        QSqlDatabase d = db();
        dati::chiudi_connessione(d);
        piattaforma::errore_critico(e.messaggio(), QStringLiteral("Brivao"));
        return false;
    }
}

bool frmLogin::prepara_archivio()
{
    // An archive of an earlier version is brought up to this program's schema before anything
    // reads it; one that cannot be is not worked on as if it were current.
    dati::Esito aggiornato;
    {
        app::Avanzamento avanzamento(this, QStringLiteral("Aggiornamento dell'archivio in corso..."));
        aggiornato = dati::aggiorna_archivio();
    }
    if (!aggiornato) {
        QSqlDatabase d = db();
        dati::chiudi_connessione(d);
        piattaforma::errore_critico(aggiornato.errore, QStringLiteral("Brivao"));
        return false;
    }
    // The room the work rows of an earlier version left in the file goes once, while no other
    // copy has it open.
    if (dati::archivio_da_compattare() && !dati::altra_copia_attiva()) {
        app::Avanzamento avanzamento(this, QStringLiteral("Compattazione dell'archivio in corso..."));
        if (const dati::Esito e = dati::compatta_archivio(); !e)
            qWarning("Compattazione dell'archivio non riuscita: %s", qPrintable(e.errore));
    }
    {
        QSqlDatabase d = db();
        scrivi_in_anticipo(d);
    }
    dati::Istruzione q = esegui(QStringLiteral("select ragione_sociale from azienda"));
    if (q.next())
        ragione_sociale_azienda = testo(q.value(0));
    imposta_titolo();
    anno_corrente = dammi_anno(piattaforma::oggi_testo());
    setWindowTitle(titolo_programma + QStringLiteral(" - Finestra di accesso - ") + ragione_sociale_azienda);
    return true;
}

void frmLogin::cmdOK_Click()
{
    if (txtUserName->text().isEmpty()) {
        // The shipped administrator with the default password, kept as a setting.
        txtUserName->setText(QStringLiteral("admin"));
        txtPassword->setText(leggi_parametro(QStringLiteral("password_predefinita")));
    }
    if (sodium_init() < 0)
        return;
    // The password's check takes a good part of a tenth of a second by design: it runs on a
    // thread of its own while the main window is made (unseen, and dropped if the check fails),
    // and the window keeps painting meanwhile.
    const QList<HashUtente> hash = hash_utente(txtUserName->text());
    const QByteArray chiaro = txtPassword->text().toUtf8();
    qsizetype valido = -1;
    QEventLoop attesa;
    std::thread verifica([&] {
        valido = hash_valido(hash, chiaro);
        QMetaObject::invokeMethod(&attesa, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Never left behind, hidden, when the start stops.
    std::unique_ptr<principale> p(new principale);
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    verifica.join();
    if (valido >= 0) {
        aggiorna_hash(hash.at(valido), txtPassword->text());
        LoginSucceeded = true;
        // What killed copies left in their work folders goes before this session writes anything
        // beside the archive: their files may have filled the disk.
        dati::rimuovi_lavoro_terminato(db().databaseName());
        id_sessione_corrente = crea_id(id_sessione_occupato);
        // The session's own work files, before any window reads its work tables: what a copy
        // killed with the same id may have left goes first.
        dati::rimuovi_lavoro(db().databaseName(), id_sessione_corrente);
        if (const dati::Esito lavoro = dati::apri_lavoro(id_sessione_corrente); !lavoro) {
            p.reset();
            dati::sblocca_sessione(id_sessione_corrente);
            piattaforma::errore_critico(lavoro.errore, QStringLiteral("Brivao"));
            close();
            return;
        }
        // A session made that cannot go on: its work files and its lock go with the main window.
        const auto interrompi = [&](const QString &errore) {
            p.reset();
            dati::chiudi_lavoro();
            dati::rimuovi_lavoro(db().databaseName(), id_sessione_corrente);
            dati::sblocca_sessione(id_sessione_corrente);
            piattaforma::errore_critico(errore, QStringLiteral("Brivao"));
            close();
        };
        // The session's row, before the user works: a session that could not record itself would
        // fail later with a wrong cause.
        if (const dati::Esito registrata = registra_sessione(id_sessione_corrente); !registrata) {
            interrompi(registrata.errore);
            return;
        }
        // A reading that stops as the main window loads ends the start: no main window in part.
        try {
            p->carica();
        } catch (const dati::ErroreLettura &e) {
            interrompi(e.messaggio());
            return;
        }
        // Sized to the screen first, for window systems that do not maximise.
        if (const QScreen *schermo = screen())
            p->setGeometry(schermo->availableGeometry());
        p->showMaximized();
        p->raise();
        p->activateWindow();
        app::avvia_controllo_archivio(p.release());
        // What copies that were killed or lost their power left behind goes now.
        dati::pulisci_sessioni_terminate(id_sessione_corrente);
        close();
        return;
    }
    p.reset();
    if (piattaforma::domanda_si_no(QStringLiteral("Password non valida. Riprovare."), QStringLiteral("Brivao 2005"))) {
        txtPassword->setFocus();
        return;
    }
    close();
}

void frmLogin::cmdCancel_Click()
{
    LoginSucceeded = false;
    close();
}
