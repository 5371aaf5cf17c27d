// The archive as the program may find it: damaged, read-only, in a folder it cannot write, made by
// a newer version; the session's work files failing; two copies starting at once.
#include "app/calcolo_di_fondo.h"
#include "app/frmLogin.h"
#include "app/modulo.h"
#include "app/principale.h"
#include "db/aggiornamento.h"
#include "db/database.h"
#include "db/lavoro.h"
#include "db/sessioni.h"
#include "platform/programmi_esterni.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/guasti.h"
#include "tests/support/senza_privilegi.h"
#include "warehouse/righe_movimenti.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <memory>

namespace {

QByteArray contenuto(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a start-up finds and what it must say: the texts the one message must hold, and those it
// must not (the backup remedy is said only of a file that is not a sound archive).
enum class Stato {
    DanneggiatoAllaPrimaPagina,
    NonArchivio,
    SessioniFile,
    FileInSolaLettura,
    CartellaInSolaLetturaLogAnticipato,
    CartellaInSolaLetturaGiornale,
    VersionePiuRecente,
    SessioniInSolaLettura,
};

} // namespace

class TestArchivio : public QObject
{
    Q_OBJECT
private slots:
    void init() { amb = std::make_unique<AmbienteTest>(); }
    void cleanup() { amb.reset(); }

    void stato_all_avvio_data();
    void stato_all_avvio();
    void danno_in_mezzo_trovato_dopo_l_accesso();
    void disco_pieno_nei_file_di_lavoro();
    void blocco_della_sessione_in_un_passo();
    void uscita_con_archivio_danneggiato();
    void chiusura_con_una_lettura_in_vita();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestArchivio::stato_all_avvio_data()
{
    QTest::addColumn<Stato>("stato");
    QTest::addColumn<QStringList>("detto");
    QTest::addColumn<QStringList>("non_detto");
    const QString backup = QStringLiteral("ultima copia di backup");
    const QString integri = QStringLiteral("I dati dell'archivio non sono danneggiati");
    const QString non_archivio = QStringLiteral("non è un archivio dati del programma");
    // The file's header is SQLite's: a page after it that cannot be read is damage, not another
    // kind of file.
    QTest::newRow("danneggiato alla prima pagina")
        << Stato::DanneggiatoAllaPrimaPagina
        << QStringList{QStringLiteral("Errore: l'archivio dati %1 è danneggiato."), QStringLiteral("db.mdb"), backup}
        << QStringList{integri, non_archivio};
    QTest::newRow("non è un archivio") << Stato::NonArchivio
                                       << QStringList{QStringLiteral("Errore: il file %1 ") + non_archivio, backup}
                                       << QStringList{integri, QStringLiteral("danneggiato")};
    // A file where the sessions' folder belongs: every login would fail.
    QTest::newRow("file al posto della cartella delle sessioni")
        << Stato::SessioniFile
        << QStringList{QStringLiteral("Errore: accanto all'archivio c'è un file %5 dove il programma tiene la "
                                      "cartella dei file di lavoro delle sessioni"),
                       integri}
        << QStringList{backup};
    QTest::newRow("file in sola lettura")
        << Stato::FileInSolaLettura
        << QStringList{QStringLiteral("Errore: il file dell'archivio dati %1 è in sola lettura"), integri}
        << QStringList{backup};
    QTest::newRow("cartella in sola lettura, log anticipato")
        << Stato::CartellaInSolaLetturaLogAnticipato
        << QStringList{QStringLiteral("Errore: la cartella %2 non si può scrivere"), integri} << QStringList{backup};
    QTest::newRow("cartella in sola lettura, giornale")
        << Stato::CartellaInSolaLetturaGiornale
        << QStringList{QStringLiteral("Errore: la cartella %2 non si può scrivere"), integri} << QStringList{backup};
    QTest::newRow("versione più recente")
        << Stato::VersionePiuRecente
        << QStringList{QStringLiteral("è stato creato da una versione più recente del programma (versione %3 "
                                      "dell'archivio); questo programma legge gli archivi fino alla versione %4."),
                       QStringLiteral("L'archivio non è stato modificato")}
        << QStringList{backup, integri};
    QTest::newRow("cartella delle sessioni in sola lettura")
        << Stato::SessioniInSolaLettura
        << QStringList{QStringLiteral("Errore: la cartella %5, che tiene i file di lavoro"), integri}
        << QStringList{backup};
}

// Each state is told at start by its real cause, before the user works, and the program ends;
// nothing is written to the archive: its bytes, its journal mode and the files beside it stay.
void TestArchivio::stato_all_avvio()
{
    QFETCH(Stato, stato);
    QFETCH(QStringList, detto);
    QFETCH(QStringList, non_detto);
    const QString file = amb->file_db();
    const QString cartella = amb->cartella();
    const QString sessioni = dati::cartella_sessioni(file);
    const int versione = dati::versione_schema(dati::schema_del_programma());
    if (stato == Stato::VersionePiuRecente)
        amb->sql(QStringLiteral("PRAGMA user_version = %1").arg(versione + 1));
    if (stato == Stato::CartellaInSolaLetturaGiornale)
        QCOMPARE(amb->valore(QStringLiteral("PRAGMA journal_mode = DELETE")).toString(), QStringLiteral("delete"));
    chiudi_archivio();
    QDir(sessioni).removeRecursively();
    if (stato == Stato::DanneggiatoAllaPrimaPagina)
        QVERIFY(danneggia_pagina(file, 1, 100));
    if (stato == Stato::NonArchivio)
        QVERIFY(danneggia_pagina(file, 1, 0));
    if (stato == Stato::SessioniFile) {
        QFile f(sessioni);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("non una cartella");
    }

    if (stato == Stato::SessioniInSolaLettura)
        QVERIFY(QDir().mkpath(sessioni));
    const QStringList accanto_prima = QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const QByteArray prima = contenuto(file);
    QVERIFY(!prima.isEmpty());
    // A folder or a file made read-only for the start, given back for the test's clean-up.
    QString sola_lettura;
    QFile::Permissions permessi;
    switch (stato) {
    case Stato::FileInSolaLettura:
        sola_lettura = file;
        break;
    case Stato::CartellaInSolaLetturaLogAnticipato:
    case Stato::CartellaInSolaLetturaGiornale:
        sola_lettura = cartella;
        break;
    case Stato::SessioniInSolaLettura:
        sola_lettura = sessioni;
        break;
    default:
        break;
    }
    if (!sola_lettura.isEmpty()) {
        permessi = QFile::permissions(sola_lettura);
        QVERIFY(QFile::setPermissions(
            sola_lettura, permessi & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther)));
    }
    bool caricato = true;
    {
        SenzaPrivilegi utente;
        frmLogin f;
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        caricato = f.carica();
    }
    if (!sola_lettura.isEmpty())
        QVERIFY(QFile::setPermissions(sola_lettura, permessi));

    QVERIFY(!caricato);
    QVERIFY(!dati::db().isOpen());
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.first().icona, piattaforma::Icona::Critica);
    const QString messaggio = amb->messaggi.ultimo();
    QVERIFY2(messaggio.startsWith(QStringLiteral("Errore: ")), qPrintable(messaggio));
    for (QString t : std::as_const(detto)) {
        t = t.replace(QStringLiteral("%1"), QDir::toNativeSeparators(file))
                .replace(QStringLiteral("%2"), QDir::toNativeSeparators(cartella))
                .replace(QStringLiteral("%3"), QString::number(versione + 1))
                .replace(QStringLiteral("%4"), QString::number(versione))
                .replace(QStringLiteral("%5"), QDir::toNativeSeparators(sessioni));
        QVERIFY2(messaggio.contains(t), qPrintable(messaggio + QStringLiteral("\n--- manca: ") + t));
    }
    for (const QString &t : std::as_const(non_detto))
        QVERIFY2(!messaggio.contains(t), qPrintable(messaggio));
    for (const char *inglese : {"malformed", "database", "readonly", "unable"})
        QVERIFY2(!messaggio.contains(QLatin1String(inglese)), qPrintable(messaggio));
    QVERIFY(contenuto(file) == prima);
    QCOMPARE(QDir(cartella).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), accanto_prima);
}

// Damage the first reading does not meet is found by the check that runs after login, off the
// interface thread, and told with what to do.
void TestArchivio::danno_in_mezzo_trovato_dopo_l_accesso()
{
    const QString file = amb->file_db();
    chiudi_archivio();
    const int pagina = pagina_di_tabella(file, QStringLiteral("comuni"), 20);
    QVERIFY(pagina > 1);
    QVERIFY(danneggia_pagina(file, pagina));

    auto *f = new frmLogin;
    QVERIFY(f->carica());
    QVERIFY(amb->messaggi.mostrati.isEmpty());
    f->txtUserName->setText(QStringLiteral("admin"));
    f->txtPassword->setText(QStringLiteral("tuvmek"));
    premi(f, "cmdOK");
    QVERIFY(f->LoginSucceeded);
    attendi_calcoli();
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.ultimo(),
             QStringLiteral("Errore: l'archivio dati %1 è danneggiato.\n"
                            "Per riprendere il lavoro si può mettere al suo posto l'ultima copia di backup (il file "
                            "copia_backup.brv nella cartella dei backup scelta in \"Azienda\"), rinominata db.mdb.")
                 .arg(QDir::toNativeSeparators(file)));
    elimina_principale();
}

// A disk that fills under the session's work files is said of the work files, not of the archive,
// which is untouched.
void TestArchivio::disco_pieno_nei_file_di_lavoro()
{
    prova::Documento d;
    d.righe = QList<prova::Riga>(200, prova::Riga{1, 10, 22, 0, prova::articolo()});
    prova::documento(d);
    // The archive's bytes are read with no connection open on it.
    chiudi_archivio();
    const QByteArray prima = contenuto(amb->file_db());
    QVERIFY(amb->riapri());
    // The disk full under the movements' work file: it cannot grow by a page.
    const QString schema = dati::schema_lavoro(warehouse::tabella_movimenti(QLatin1String(warehouse::FINESTRA_TOTALI)));
    const int pagine = amb->valore(QStringLiteral("PRAGMA %1.page_count").arg(schema)).toInt();
    amb->valore(QStringLiteral("PRAGMA %1.max_page_count = %2").arg(schema).arg(pagine));

    const dati::Esito e = warehouse::ricostruisci_mastro_articoli(
        dati::sessione_di_lavoro(), QLatin1String(warehouse::FINESTRA_TOTALI), warehouse::RichiestaMovimenti{});
    QVERIFY(!e);
    QVERIFY2(e.errore.startsWith(
                 QStringLiteral("Errore: il disco è pieno: impossibile scrivere nei file di lavoro "
                                "della sessione (file mastro_articoli_periodo.db nella cartella %1). "
                                "L'archivio dati non è stato toccato.")
                     .arg(QDir::toNativeSeparators(dati::cartella_lavoro(amb->file_db(), dati::sessione_di_lavoro())))),
             qPrintable(e.errore));
    chiudi_archivio();
    QVERIFY(contenuto(amb->file_db()) == prima);
}

// A copy asking at its start whether the other copies' sessions are alive never finds a session
// that is starting without its lock, so it never removes a running copy's lock file.
void TestArchivio::blocco_della_sessione_in_un_passo()
{
    QProcess copie;
    copie.start(QStringLiteral(BRIVAO_COPIE_IN_AVVIO), {amb->file_db(), QStringLiteral("400")});
    QVERIFY(copie.waitForStarted());
    int vive = 0;
    while (copie.state() != QProcess::NotRunning) {
        if (dati::altra_copia_attiva())
            ++vive;
        copie.waitForFinished(0);
    }
    const QByteArray errori = copie.readAllStandardError();
    QVERIFY2(copie.exitCode() == 0, errori.constData());
    QVERIFY2(copie.readAllStandardOutput().trimmed() == "perse 0", errori.constData());
    // The two ran side by side: this copy saw the other's sessions alive.
    QVERIFY(vive > 0);
}

// The exit backup of an archive damaged in the middle: the copy is refused with its reason, and
// nothing is left beside the archive (the copy tool stopped with the archive's log open).
void TestArchivio::uscita_con_archivio_danneggiato()
{
    const QString file = amb->file_db();
    QVERIFY(QFile::copy(QStringLiteral(BRIVAO_SOURCE_DIR "/scripts/crea_copia.sh"),
                        QDir(amb->cartella()).filePath(QStringLiteral("crea_copia.sh"))));
    amb->sql(QStringLiteral("update azienda set dir_backup = './copie'"));
    id_sessione_corrente = QStringLiteral("S1");
    QVERIFY(dati::apri_lavoro(id_sessione_corrente));
    amb->sql(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const int pagina = pagina_di_tabella(file, QStringLiteral("comuni"), 20);
    QVERIFY(pagina > 1);
    QVERIFY(danneggia_pagina(file, pagina));
    piattaforma::registra_programmi(false);
    amb->messaggi.risposte.enqueue(true);
    {
        principale p;
        p.setAttribute(Qt::WA_DeleteOnClose, false);
        p.carica();
        p.scarica();
    }
    QCOMPARE(amb->messaggi.mostrati.size(), 2);
    QVERIFY2(
        amb->messaggi.ultimo().endsWith(QStringLiteral("L'archivio è danneggiato: la copia non è stata fatta, quella "
                                                       "precedente è stata lasciata com'era.")),
        qPrintable(amb->messaggi.ultimo()));
    QCOMPARE(QDir(amb->cartella()).entryList({QStringLiteral("db.mdb*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("db.mdb")});
}

// The archive closed while a reading still holds its statement (a path that left one alive): the
// connection closes for real as that reading goes, so its log and index leave the folder.
void TestArchivio::chiusura_con_una_lettura_in_vita()
{
    const QString file = amb->file_db();
    QSqlDatabase d = dati::db();
    QVERIFY(scrivi_in_anticipo(d));
    {
        dati::Istruzione q = dati::esegui(QStringLiteral("select ragione_sociale from azienda"));
        q.next();
        QVERIFY(QFile::exists(file + QStringLiteral("-wal")));
        QTest::ignoreMessage(QtWarningMsg,
                             "connessione chiusa con letture ancora in vita: select ragione_sociale from azienda");
        dati::chiudi_connessione(d);
        QVERIFY(QFile::exists(file + QStringLiteral("-wal")));
    }
    QCOMPARE(QDir(amb->cartella()).entryList({QStringLiteral("db.mdb*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("db.mdb")});
}

QTEST_MAIN(TestArchivio)
#include "test_archivio.moc"
