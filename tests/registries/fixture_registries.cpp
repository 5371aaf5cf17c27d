/*
 * Gives tests a second SQLite connection to the program's database file that can hold a write
 * transaction, and helpers that run an engine write with or without that hold and turn its outcome
 * into one comparable text. verifica_scrittura_rifiutata drives a window the same way: it fills
 * the boxes, holds the file, presses the button, then checks the shown messages, a snapshot of the
 * table and the typed boxes. Both paths first cut the app connection's busy timeout, then lock,
 * write and release. The hold ends through sblocca or, failing that, the AltraCopia destructor.
 */
#include "tests/registries/fixture_registries.h"

#include "app/finestre.h"
#include "app/modulo.h"
#include "tests/support/ambiente_test.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>
#include <sqlite3.h>

AltraCopia::AltraCopia(const QString &file_db)
{
    // A failed open can still leave a handle that must be closed. Setting conn to null afterwards
    // makes blocca return false and the destructor's close do nothing.
    if (sqlite3_open_v2(QFile::encodeName(file_db).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(conn);
        conn = nullptr;
    }
}

AltraCopia::~AltraCopia()
{
    // Ends any transaction still open before closing, so the file lock is released even when a
    // test returns early between blocca and sblocca.
    sblocca();
    sqlite3_close(conn);
}

bool AltraCopia::blocca()
{
    // BEGIN IMMEDIATE takes the write lock at once, so another connection's write waits out its
    // busy timeout and fails as busy. The result is false when the open failed or the lock was not
    // granted.
    return conn && sqlite3_exec(conn, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void AltraCopia::sblocca()
{
    // Rolls back only while a transaction is open (autocommit off), so calling it twice, or
    // without blocca, does nothing.
    if (conn && !sqlite3_get_autocommit(conn))
        sqlite3_exec(conn, "ROLLBACK", nullptr, nullptr, nullptr);
}

QString messaggio_archivio_occupato()
{
    return QStringLiteral("Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.");
}

namespace {

// Every row of a table, every column, as one text.
QString istantanea(const QString &tabella)
{
    // Ordering by rowid makes two snapshots equal exactly when the rows and their values are
    // unchanged. Each field ends with '|' and each row with a newline.
    dati::Istruzione q = esegui(QStringLiteral("select * from %1 order by rowid").arg(tabella));
    QString t;
    while (q.next()) {
        for (int i = 0; i < q.colonne(); ++i)
            t += q.value(i).toString() + QLatin1Char('|');
        t += QLatin1Char('\n');
    }
    return t;
}

QString testo_casella(QWidget *w)
{
    // Only the three edit kinds are read; any other widget gives an empty text, which then never
    // matches a typed value.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        return p->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(w))
        return c->currentText();
    return QString();
}

void scrivi_casella(QWidget *w, const QString &testo)
{
    // Combos get setEditText, so the typed text rather than a chosen entry; other widget kinds are
    // left as they are.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(testo);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
        p->setPlainText(testo);
    else if (auto *c = qobject_cast<QComboBox *>(w))
        c->setEditText(testo);
}

} // namespace

QString esito_scrittura(AmbienteTest &amb, bool occupato, const std::function<dati::Esito()> &scrittura)
{
    // Cuts the app connection's wait on a locked file to 50 ms, so a refused write returns at once
    // instead of waiting.
    esegui(QStringLiteral("PRAGMA busy_timeout = 50"));
    AltraCopia altra(amb.file_db());
    // When a hold is wanted but cannot be taken, the write is not run and the marker text makes
    // the caller's comparison fail.
    if (occupato && !altra.blocca())
        return QStringLiteral("(file not held)");
    const dati::Esito e = scrittura();
    altra.sblocca();
    // A refusal with an empty errore becomes a marker text, so it can never read as the empty text
    // of a write that was done.
    if (!e && e.errore.isEmpty())
        return rifiuto_senza_messaggio();
    return e ? QString() : e.errore;
}

QString rifiuto_senza_messaggio()
{
    return QStringLiteral("(refused without a message)");
}

QString esito_scrittura(AmbienteTest &amb, bool occupato, const QString &operazione, const ScrittureRegistro &s)
{
    // An unknown name returns a marker naming it, so a typo in a case table shows up as a
    // mismatched error, not a crash.
    if (operazione == QLatin1String("inserisci"))
        return esito_scrittura(amb, occupato, s.inserisci);
    if (operazione == QLatin1String("modifica"))
        return esito_scrittura(amb, occupato, s.modifica);
    if (operazione == QLatin1String("elimina"))
        return esito_scrittura(amb, occupato, s.elimina);
    return QStringLiteral("(no such write: %1)").arg(operazione);
}

QString righe_tabella(const QString &tabella, const QString &colonne)
{
    // tabella may carry a where clause after the name. Example: rows (A,1) and (B,2) with colonne
    // "n, v" give "A:1 B:2"; no rows give an empty text.
    dati::Istruzione q = esegui(QStringLiteral("select %1 from %2 order by rowid").arg(colonne, tabella));
    QStringList righe;
    while (q.next()) {
        QStringList campi;
        for (int i = 0; i < q.colonne(); ++i)
            campi << q.value(i).toString();
        righe << campi.join(QLatin1Char(':'));
    }
    return righe.join(QLatin1Char(' '));
}

// The order and names must match the newRow values of each _data function and the QFETCH names
// below.
void colonne_scrittura_rifiutata()
{
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("prepara");
    QTest::addColumn<QString>("lista");
    QTest::addColumn<QStringList>("caselle");
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("tabella");
}

ScritturaRifiutata scrittura_rifiutata_corrente(qint64 tipologia)
{
    QFETCH(QString, finestra);
    QFETCH(QString, prepara);
    QFETCH(QString, lista);
    QFETCH(QStringList, caselle);
    QFETCH(QString, pulsante);
    QFETCH(QString, tabella);
    // The default -1 leaves "#T" untouched; with 7, "Combo1#T" becomes "Combo1#7".
    if (tipologia >= 0)
        caselle.replaceInStrings(QStringLiteral("#T"), QLatin1Char('#') + QString::number(tipologia));
    return {finestra, prepara, lista, caselle, pulsante, tabella};
}

void verifica_scrittura_rifiutata(AmbienteTest &amb, const ScritturaRifiutata &caso)
{
    // The key the prepara SQL returns is matched against each list row's UserRole data; -1 when
    // nothing is prepared.
    const qint64 id = caso.prepara.isEmpty() ? -1 : amb.sql(caso.prepara);
    QWidget *w = apri_finestra(caso.finestra);
    QVERIFY2(w, qPrintable(caso.finestra));
    if (!caso.lista.isEmpty()) {
        auto *lista = controllo<QListWidget>(w, qPrintable(caso.lista));
        QVERIFY(lista);
        int riga = -1;
        // Stops at the first row carrying the key; with none, riga stays -1 and the check below
        // fails.
        for (int i = 0; i < lista->count() && riga < 0; ++i)
            if (lista->item(i)->data(Qt::UserRole).toLongLong() == id)
                riga = i;
        QVERIFY2(riga >= 0, "riga preparata non in lista");
        seleziona_riga(lista, riga);
    }
    QList<QPair<QWidget *, QString>> scritte;
    for (const QString &c : caso.caselle) {
        // "name=text" has an '=' and is typed; "name#id" has none and chooses a combo entry. The
        // name ends at that first '=' or '#'.
        const qsizetype uguale = c.indexOf(QLatin1Char('='));
        const qsizetype cancelletto = c.indexOf(QLatin1Char('#'));
        const bool combo = uguale < 0;
        const QString nome = c.left(combo ? cancelletto : uguale);
        auto *casella = w->findChild<QWidget *>(nome);
        QVERIFY2(casella, qPrintable(nome));
        if (combo) {
            QVERIFY(seleziona_combo(qobject_cast<QComboBox *>(casella), c.mid(cancelletto + 1).toLongLong()));
        } else {
            scrivi_casella(casella, c.mid(uguale + 1));
            // Remembered so that, after the refusal, each box can be checked to still hold what
            // was typed.
            scritte.append({casella, c.mid(uguale + 1)});
        }
    }
    // Taken after the boxes are filled and just before the hold, so only the press itself can
    // change it.
    const QString prima = istantanea(caso.tabella);

    // In use the program waits 5 s for the other copy; here the refusal comes at once.
    esegui(QStringLiteral("PRAGMA busy_timeout = 50"));
    AltraCopia altra(amb.file_db());
    QVERIFY(altra.blocca());
    amb.messaggi.svuota();
    // Every yes/no question gets Yes, so the press goes on to the write that the hold must refuse.
    amb.messaggi.risposta_predefinita = true;
    QVERIFY(premi(w, qPrintable(caso.pulsante)));
    altra.sblocca();

    QStringList avvisi;
    // Yes/no questions are dropped; exactly one other box, the busy message, must remain.
    for (const auto &box : amb.messaggi.mostrati)
        if (!box.si_no)
            avvisi << box.testo;
    QCOMPARE(avvisi, QStringList{messaggio_archivio_occupato()});
    QCOMPARE(istantanea(caso.tabella), prima);
    for (const auto &[casella, testo] : scritte)
        QCOMPARE(testo_casella(casella), testo);
}
