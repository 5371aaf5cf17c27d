#pragma once
// Message boxes. Windows never call QMessageBox directly: they go through here, so that tests can
// swap in a scripted backend that records every box and answers Yes/No from a queue.
#include <QList>
#include <QQueue>
#include <QString>

namespace piattaforma {

enum class Icona { Nessuna, Informazione, Critica, Domanda };

class BackendMessaggi
{
public:
    virtual ~BackendMessaggi() = default;
    // A box with a single OK button; returns when it is dismissed.
    virtual void mostra(const QString &testo, const QString &titolo, Icona icona) = 0;
    // A box with Yes and No; true for Yes.
    virtual bool chiedi(const QString &testo, const QString &titolo, Icona icona) = 0;
};

// The scripted backend for tests.
class MessaggiRegistrati : public BackendMessaggi
{
public:
    struct Box
    {
        QString testo;
        QString titolo;
        Icona icona = Icona::Nessuna;
        bool si_no = false;
        bool risposta = false;
    };
    QList<Box> mostrati;
    QQueue<bool> risposte;   // answers to Yes/No boxes, in order
    bool risposta_predefinita = false;  // when the queue is empty

    void mostra(const QString &testo, const QString &titolo, Icona icona) override;
    bool chiedi(const QString &testo, const QString &titolo, Icona icona) override;

    QString ultimo() const { return mostrati.isEmpty() ? QString() : mostrati.last().testo; }
    QStringList testi() const;
    void svuota() { mostrati.clear(); risposte.clear(); }
};

// nullptr restores the real boxes. The backend is not owned.
void imposta_backend_messaggi(BackendMessaggi *backend);

void messaggio(const QString &testo, const QString &titolo, Icona icona = Icona::Informazione);
bool domanda_si_no(const QString &testo, const QString &titolo, Icona icona = Icona::Nessuna);
void errore_critico(const QString &testo, const QString &titolo);

} // namespace piattaforma
