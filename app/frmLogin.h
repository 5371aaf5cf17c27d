#pragma once
#include "db/query.h"

#include <QDialog>
#include <cstddef>

class QLineEdit;
class QPushButton;

// The login window: opens the database, checks the user and starts the main window.
class frmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // The window's load: opens the database and sets the titles. False when the database
    // cannot be opened (the user has been told; the program must end).
    bool carica();

    bool LoginSucceeded = false;

    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPassword = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

private:
    // The archive once opened: brought up to this program's version, put in its working mode,
    // the firm's name read for the titles.
    bool prepara_archivio();
};

// Opens db.mdb of the application folder as the program's database (dati::apri_archivio). An
// archive the program cannot work on is reported by its cause and false returned; the file is
// never created.
bool apri_database();
void imposta_titolo();
// True when session id `id` is already used: by a stored session, or by another running copy that
// holds its lock. When free, this copy holds its lock from here on.
bool id_sessione_occupato(const QString &id);
// Records the session: its lock, then its row in the archive. The failure's message when either
// cannot be written.
dati::Esito registra_sessione(const QString &sessione);
// Password hashes: Argon2id with the costs recommended for interactive logins (2 passes, 19 MiB).
constexpr unsigned long long PASSWORD_PASSAGGI = 2;
constexpr std::size_t PASSWORD_MEMORIA = 19u * 1024u * 1024u;
// The stored form of `password` with those costs; empty when hashing fails.
QString hash_password(const QString &password);
// True when `password` matches the stored hash of user `login` (name compared without case).
// A matching hash made with other costs is rewritten with the current ones.
bool controlla_utente(const QString &login, const QString &password);
