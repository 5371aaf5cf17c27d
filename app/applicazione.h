#pragma once
// The program's application object: an exception that escapes a window's handling of an event (a
// sum past what money can hold, a failed allocation) never ends the program without a word. The
// handling stops there (a write in progress is rolled back by its transaction), the user is told,
// and the program goes on.
#include <QApplication>

class Applicazione : public QApplication
{
public:
    Applicazione(int &argc, char **argv);
    bool notify(QObject *destinatario, QEvent *evento) override;
};
