// Nothing thrown ends the program without a word: an exception out of a window's handling of a
// click, out of the work a window runs off the interface thread, or out of that work's
// follow-up, is told (or, for the follow-up, logged) and the program goes on.
#include "app/applicazione.h"
#include "app/calcolo_di_fondo.h"
#include "app/currency.h"
#include "tests/support/ambiente_test.h"

#include <QPushButton>
#include <memory>

class TestApplicazione : public QObject
{
    Q_OBJECT
    std::unique_ptr<AmbienteTest> amb;

private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void eccezioni_dette_data();
    void eccezioni_dette();
};

void TestApplicazione::eccezioni_dette_data()
{
    QTest::addColumn<QString>("dove");
    QTest::addColumn<bool>("detta"); // a box tells the user
    QTest::newRow("clic di una finestra") << "clic" << true;
    QTest::newRow("lavoro di fondo") << "lavoro" << true;
    QTest::newRow("seguito del lavoro di fondo") << "seguito" << false;
}

void TestApplicazione::eccezioni_dette()
{
    QFETCH(QString, dove);
    QFETCH(bool, detta);
    const auto oltre = [] { return Currency::daDb(std::numeric_limits<qint64>::max()) + Currency::daDb(1); };
    const bool nel_seguito = dove == QLatin1String("seguito");
    QWidget finestra;
    auto *pulsante = new QPushButton(QStringLiteral("Calcola"), &finestra);
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    auto *calcolo = new app::CalcoloDiFondo(&finestra);
    int risultati = 0;
    QObject::connect(pulsante, &QPushButton::clicked, &finestra, [&] {
        if (dove == QLatin1String("clic"))
            oltre();
        else
            calcolo->avvia<int>(
                QStringLiteral("Calcolo..."),
                [dove, oltre] {
                    if (dove == QLatin1String("lavoro"))
                        oltre();
                    return 1;
                },
                [&risultati](const int &r) { risultati += r; },
                [dove, oltre] {
                    if (dove == QLatin1String("seguito"))
                        oltre();
                });
    });
    QTest::mouseClick(pulsante, Qt::LeftButton);
    attendi_calcoli();
    QCoreApplication::processEvents();
    QCOMPARE(amb->messaggi.mostrati.size(), detta ? 1 : 0);
    if (detta)
        QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: l'operazione non è stata completata (importo fuori "
                                                        "dai limiti). Il programma resta aperto e si può riprovare."));
    QCOMPARE(risultati, nel_seguito ? 1 : 0);
    // The program goes on: the same work, without the fault, goes through.
    dove = QStringLiteral("niente");
    QTest::mouseClick(pulsante, Qt::LeftButton);
    attendi_calcoli();
    QCOMPARE(risultati, nel_seguito ? 2 : 1);
}

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    TestApplicazione t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_applicazione.moc"
