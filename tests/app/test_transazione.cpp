// The write transaction when something fails: a disk that refuses its locks or its writes,
// another copy holding the archive, a statement a rule refuses. Whatever failed, the user reads
// one text for one cause, and no row of the failed transaction reaches the archive.
#include "db/errori.h"
#include "db/transazione.h"
#include "tests/support/altra_copia.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/disco_guasto.h"

#include <QDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <sqlite3.h>

namespace {

const QString INSERISCI = QStringLiteral("insert into parametri (nome_parametro, valore_parametro) values (?, ?)");

// Where the transaction meets the disk's failure.
enum class Fase { Inizio, Istruzione, Conclusione };
// What keeps a transaction from beginning.
enum class Causa { DiscoGuasto, AltraCopia };

// The rows the tests write: their keys begin with "prova ".
int righe_di_prova(AmbienteTest &amb)
{
    return amb.valore(QStringLiteral("select count(*) from parametri where nome_parametro glob 'prova *'")).toInt();
}

// A failure told to the user: Italian words only, never a bare code nor the database's English.
void solo_italiano(const QString &messaggio)
{
    QVERIFY2(messaggio.startsWith(QStringLiteral("Errore: ")), qPrintable(messaggio));
    // A bare code ("codice 1"), or SQLite's own words.
    for (const char *parola : {"codice", "error", "disk", "database", "locked", "constraint"})
        QVERIFY2(!messaggio.contains(QLatin1String(parola)), qPrintable(messaggio));
}

} // namespace

class TestTransazione : public QObject
{
    Q_OBJECT
private slots:
    void init() { amb = std::make_unique<AmbienteTest>(); }
    void cleanup() { amb.reset(); }

    void errore_del_disco_data();
    void errore_del_disco();
    void inizio_mancato_data();
    void inizio_mancato();
    void catena_interrotta_data();
    void catena_interrotta();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestTransazione::errore_del_disco_data()
{
    QTest::addColumn<bool>("log_anticipato");
    QTest::addColumn<Fase>("fase");
    QTest::addColumn<int>("codice");
    QTest::newRow("log anticipato, inizio") << true << Fase::Inizio << SQLITE_IOERR_SHMLOCK;
    QTest::newRow("log anticipato, istruzione") << true << Fase::Istruzione << SQLITE_IOERR_WRITE;
    QTest::newRow("log anticipato, conclusione") << true << Fase::Conclusione << SQLITE_IOERR_WRITE;
    QTest::newRow("giornale, inizio") << false << Fase::Inizio << SQLITE_IOERR_LOCK;
    QTest::newRow("giornale, istruzione") << false << Fase::Istruzione << SQLITE_IOERR_WRITE;
    QTest::newRow("giornale, conclusione") << false << Fase::Conclusione << SQLITE_IOERR_WRITE;
}

// The disk under the archive fails at the begin (its write lock), at a statement (pages that
// leave a small cache) or at the commit: the same text each time, the disk's, with the failure's
// own code for the caller; and nothing of the transaction is in the archive.
void TestTransazione::errore_del_disco()
{
    QFETCH(bool, log_anticipato);
    QFETCH(Fase, fase);
    QFETCH(int, codice);
    DiscoGuasto disco(amb->cartella());
    if (!log_anticipato)
        QCOMPARE(amb->valore(QStringLiteral("PRAGMA main.journal_mode = DELETE")).toString(), QStringLiteral("delete"));
    QVERIFY(amb->riapri(false, log_anticipato));
    QCOMPARE(amb->valore(QStringLiteral("PRAGMA main.journal_mode")).toString(),
             log_anticipato ? QStringLiteral("wal") : QStringLiteral("delete"));
    // A cache of a few pages: a statement that writes many rows sends pages to the disk before it
    // ends.
    amb->sql(QStringLiteral("PRAGMA main.cache_size = 5"));

    QString errore;
    int codice_avuto = 0;
    switch (fase) {
    case Fase::Inizio: {
        disco.guasta_blocchi();
        Transazione t;
        QVERIFY(!t.iniziata());
        errore = t.errore();
        codice_avuto = t.codice_errore();
        break;
    }
    case Fase::Istruzione: {
        Transazione t;
        QVERIFY(t.iniziata());
        disco.guasta_scritture();
        const dati::Esito e =
            t.esegui(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
                                    "insert into parametri (nome_parametro, valore_parametro) "
                                    "select 'prova ' || i, hex(zeroblob(1500)) from n"));
        QVERIFY(!e);
        errore = e.errore;
        codice_avuto = t.codice_errore();
        QCOMPARE(t.errore(), errore);
        break;
    }
    case Fase::Conclusione: {
        Transazione t;
        QVERIFY(t.iniziata());
        const dati::Esito e = t.esegui(INSERISCI, {QStringLiteral("prova 1"), QStringLiteral("1")});
        QVERIFY2(e, qPrintable(e.errore));
        disco.guasta_scritture();
        const dati::Esito c = t.concludi(e);
        QVERIFY(!c);
        errore = c.errore;
        codice_avuto = t.codice_errore();
        break;
    }
    }
    QVERIFY(disco.rifiutati() > 0);
    disco.ripara();

    QCOMPARE(codice_avuto, codice);
    const QString del_disco = dati::messaggio_errore(SQLITE_IOERR, QString());
    QVERIFY2(del_disco.startsWith(QStringLiteral("Errore: il disco non ha permesso di leggere o scrivere l'archivio "
                                                 "dati ") +
                                  QDir::toNativeSeparators(amb->file_db())),
             qPrintable(del_disco));
    QCOMPARE(errore, del_disco);
    solo_italiano(errore);
    QCOMPARE(righe_di_prova(*amb), 0);
}

void TestTransazione::inizio_mancato_data()
{
    QTest::addColumn<Causa>("causa");
    QTest::addColumn<int>("codice");
    QTest::addColumn<QString>("inizio");
    QTest::newRow("disco guasto") << Causa::DiscoGuasto << SQLITE_IOERR_SHMLOCK
                                  << "Errore: il disco non ha permesso di leggere o scrivere l'archivio dati";
    QTest::newRow("altra copia") << Causa::AltraCopia << SQLITE_BUSY
                                 << "Errore: l'archivio è occupato da un'altra copia del programma.";
}

// A transaction that did not begin writes nothing, even once the cause is gone: every write asked
// of it, and its end, fail with the begin's text.
void TestTransazione::inizio_mancato()
{
    QFETCH(Causa, causa);
    QFETCH(int, codice);
    QFETCH(QString, inizio);
    DiscoGuasto disco(amb->cartella());
    QVERIFY(amb->riapri());
    std::optional<AltraCopiaInScrittura> altra;
    if (causa == Causa::DiscoGuasto) {
        disco.guasta_blocchi();
    } else {
        altra.emplace(amb->file_db());
        QVERIFY(altra->iniziata());
        // The wait for it, shortened.
        sqlite3_busy_timeout(dati::connessione_sqlite(), 50);
    }

    Transazione t;
    QVERIFY(!t.iniziata());
    const QString perche = t.errore();
    QCOMPARE(t.codice_errore(), codice);
    QCOMPARE(perche, dati::messaggio_errore(codice, QString()));
    QVERIFY2(perche.startsWith(inizio), qPrintable(perche));
    solo_italiano(perche);

    // The cause is gone: a write let through now would reach the archive.
    disco.ripara();
    if (altra)
        altra->lascia();
    const dati::Esito una = t.esegui(INSERISCI, {QStringLiteral("prova 1"), QStringLiteral("1")});
    const dati::Esito righe = t.esegui_righe(INSERISCI, {{QStringLiteral("prova 2"), QStringLiteral("prova 3")},
                                                         {QStringLiteral("2"), QStringLiteral("3")}});
    const dati::Esito fine = t.concludi(dati::Esito::fatto());
    for (const dati::Esito &e : {una, righe, fine}) {
        QVERIFY(!e);
        QCOMPARE(e.errore, perche);
    }
    QCOMPARE(righe_di_prova(*amb), 0);

    // A transaction that begins now writes.
    Transazione nuova;
    QVERIFY2(nuova.iniziata(), qPrintable(nuova.errore()));
    const dati::Esito scritta =
        nuova.concludi(nuova.esegui(INSERISCI, {QStringLiteral("prova 4"), QStringLiteral("4")}));
    QVERIFY2(scritta, qPrintable(scritta.errore));
    QCOMPARE(righe_di_prova(*amb), 1);
}

void TestTransazione::catena_interrotta_data()
{
    // The writes in order, each the keys of parametri it inserts (one key: esegui; more: one
    // esegui_righe), and which of them fails on a duplicate key.
    QTest::addColumn<QList<QStringList>>("scritture");
    QTest::addColumn<int>("fallita");
    QTest::newRow("seconda istruzione") << QList<QStringList>{{"prova 1"}, {"prova 1"}, {"prova 2"}} << 1;
    QTest::newRow("seconda riga di esegui_righe")
        << QList<QStringList>{{"prova 1"}, {"prova 2", "prova 2", "prova 3"}, {"prova 4"}} << 1;
    QTest::newRow("righe dopo l'istruzione fallita")
        << QList<QStringList>{{"prova 1", "prova 2"}, {"prova 1"}, {"prova 3", "prova 4"}} << 1;
}

// A write that fails ends its transaction: the writes before it are rolled back, those after it
// are refused with its text, and the end reports it instead of committing.
void TestTransazione::catena_interrotta()
{
    QFETCH(QList<QStringList>, scritture);
    QFETCH(int, fallita);
    Transazione t;
    QVERIFY(t.iniziata());
    const QString doppione = dati::messaggio_errore(SQLITE_CONSTRAINT_PRIMARYKEY, QString());
    QVERIFY2(doppione.startsWith(QStringLiteral("Errore: il dato è già presente nell'archivio")), qPrintable(doppione));
    for (int i = 0; i < scritture.size(); ++i) {
        const QStringList &chiavi = scritture.at(i);
        QVariantList nomi, valori;
        for (const QString &c : chiavi) {
            nomi << c;
            valori << QString::number(i);
        }
        const dati::Esito e = chiavi.size() == 1 ? t.esegui(INSERISCI, {nomi.first(), valori.first()})
                                                 : t.esegui_righe(INSERISCI, {nomi, valori});
        if (i < fallita) {
            QVERIFY2(e, qPrintable(QString::number(i) + QLatin1Char(' ') + e.errore));
        } else {
            QVERIFY2(!e, qPrintable(QString::number(i)));
            QCOMPARE(e.errore, doppione);
        }
    }
    QCOMPARE(t.codice_errore(), SQLITE_CONSTRAINT_PRIMARYKEY);
    const dati::Esito fine = t.concludi(dati::Esito::fatto());
    QVERIFY(!fine);
    QCOMPARE(fine.errore, doppione);
    QCOMPARE(righe_di_prova(*amb), 0);
}

QTEST_MAIN(TestTransazione)
#include "test_transazione.moc"
