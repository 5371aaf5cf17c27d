#include "platform/messaggi.h"

#include <QApplication>
#include <QMessageBox>

namespace piattaforma {

namespace {

QMessageBox::Icon icona_qt(Icona icona)
{
    switch (icona) {
    case Icona::Informazione: return QMessageBox::Information;
    case Icona::Critica: return QMessageBox::Critical;
    case Icona::Domanda: return QMessageBox::Question;
    case Icona::Nessuna: break;
    }
    return QMessageBox::NoIcon;
}

class MessaggiQt : public BackendMessaggi
{
public:
    void mostra(const QString &testo, const QString &titolo, Icona icona) override
    {
        QMessageBox box(icona_qt(icona), titolo, testo, QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool chiedi(const QString &testo, const QString &titolo, Icona icona) override
    {
        QMessageBox box(icona_qt(icona), titolo, testo, QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    }
};

MessaggiQt messaggi_qt;
BackendMessaggi *backend_corrente = &messaggi_qt;

} // namespace

void MessaggiRegistrati::mostra(const QString &testo, const QString &titolo, Icona icona)
{
    mostrati.append({testo, titolo, icona, false, false});
}

bool MessaggiRegistrati::chiedi(const QString &testo, const QString &titolo, Icona icona)
{
    const bool r = risposte.isEmpty() ? risposta_predefinita : risposte.dequeue();
    mostrati.append({testo, titolo, icona, true, r});
    return r;
}

QStringList MessaggiRegistrati::testi() const
{
    QStringList l;
    for (const Box &b : mostrati)
        l << b.testo;
    return l;
}

void imposta_backend_messaggi(BackendMessaggi *backend)
{
    backend_corrente = backend ? backend : &messaggi_qt;
}

void messaggio(const QString &testo, const QString &titolo, Icona icona)
{
    backend_corrente->mostra(testo, titolo, icona);
}

bool domanda_si_no(const QString &testo, const QString &titolo, Icona icona)
{
    return backend_corrente->chiedi(testo, titolo, icona);
}

void errore_critico(const QString &testo, const QString &titolo)
{
    backend_corrente->mostra(testo, titolo, Icona::Critica);
}

} // namespace piattaforma
