// The document core (totals engine, key, numbering, save checks, save and delete) and the
// outgoing business editor Fatture_uscita, alone and beside a second running copy.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "articles/articoli.h"
#include "articles/giacenza_articolo.h"
#include "db/database.h"
#include "db/sessioni.h"
#include "documents/Fatture_uscita.h"
#include "documents/Selezione_Bolla.h"
#include "documents/correlati.h"
#include "documents/documento.h"
#include "documents/modello_documenti.h"
#include "documents/numerazione.h"
#include "documents/totali.h"
#include "tests/documents/fixture_documents.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "tests/support/mano.h"
#include "tests/support/posti.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <sqlite3.h>
#include <thread>

using namespace documenti;
using namespace prova_documenti;

namespace {

struct Riga
{
    double quantita;
    double prezzo;
    QVariant sconto; // Null = a line with no discount stored
    double aliquota;
};

} // namespace
Q_DECLARE_METATYPE(QList<Riga>)

namespace {

// A document header of series/type stored directly, as an earlier save would have left it
// (the numbering tests need no lines and no totals).
qint64 documento(AmbienteTest &amb, int tipo, int numerazione, qint64 numero, const QString &data_iso,
                 const QString &chiave = QString())
{
    const QString k =
        chiave.isEmpty() ? QStringLiteral("D%1-%2-%3").arg(numerazione).arg(numero).arg(data_iso) : chiave;
    return amb.sql(QStringLiteral("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura,"
                                  " numerazione_fattura) values (?, ?, ?, ?, ?)"),
                   {k, numero, data_iso, tipo, numerazione});
}

qint64 cliente(const QString &nome, const QVariant &sconto_ulteriore = 0)
{
    prova::Cliente c;
    c.ragione_sociale = nome;
    c.codfis = QStringLiteral("CF");
    c.sconto_ulteriore = sconto_ulteriore;
    return prova::cliente(c);
}

qint64 articolo(const QString &codice, double prezzo, double aliquota)
{
    prova::Articolo a;
    a.codice = codice;
    a.modello = QStringLiteral("MODELLO ") + codice;
    a.prezzo_vendita = prezzo;
    a.aliquota = aliquota;
    return prova::articolo(a);
}

void riga_buffer(AmbienteTest &amb, const QString &chiave, double quantita, double prezzo, const QVariant &sconto,
                 double aliquota, qint64 id_articolo = 1)
{
    amb.sql(QStringLiteral("insert into elementi (id_fattura, id_articolo, quantita, prezzo_unitario, aliquota_iva,"
                           " unita_misura, sconto) values (?, ?, ?, ?, ?, 'PZ', ?)"),
            {chiave, id_articolo, quantita, prezzo, aliquota, sconto});
}

Fatture_uscita *apri_editore()
{
    registra_finestre_documents();
    registra_finestre_articles();
    return apri<Fatture_uscita>(QStringLiteral("Fatture_uscita"));
}

// The texts of a model-backed list's rows.
QStringList righe_di(QWidget *f, const char *lista)
{
    auto *m = qobject_cast<ModelloRighe *>(controllo<QListView>(f, lista)->model());
    m->carica_tutto();
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->testo_riga(i);
    return r;
}

// A new invoice in the editor, with deposit, party and lines: ready to be saved.
void prepara_fattura(AmbienteTest &amb, Fatture_uscita *f, qint64 id_cliente,
                     const QList<QPair<qint64, QString>> &righe)
{
    const qint64 deposito = amb.sql(QStringLiteral("insert into magazzini (nome, priorita) values ('CENTRALE', 1)"));
    f->carica_magazzini();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo8"), deposito));
    QVERIFY(premi(f, "Command6"));
    scegli_riga(f, "List3", id_cliente);
    for (const auto &r : righe) {
        scegli_riga(f, "List4", r.first);
        scrivi(f, "Text5", r.second);
        QVERIFY(premi(f, "Command3"));
    }
}

// A second copy of the program on the same file: its own connection, holding a write
// transaction until told to let go.
class AltraCopia
{
public:
    explicit AltraCopia(const QString &file)
    {
        sqlite3_open_v2(QFile::encodeName(file).constData(), &conn, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~AltraCopia()
    {
        if (filo.joinable())
            filo.join();
        sqlite3_close(conn);
    }
    bool scrivi(const char *sql) { return sqlite3_exec(conn, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Begins a write transaction (and runs `sql` in it); a thread commits it after `ms`, or never.
    void blocca(const char *sql = nullptr, int ms = -1)
    {
        QVERIFY(scrivi("BEGIN IMMEDIATE"));
        if (sql)
            QVERIFY(scrivi(sql));
        if (ms >= 0)
            filo = std::thread([this, ms] {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                scrivi("COMMIT");
            });
    }
    void rilascia()
    {
        if (filo.joinable())
            filo.join();
        else
            scrivi("ROLLBACK");
    }

private:
    sqlite3 *conn = nullptr;
    std::thread filo;
};

const QString OCCUPATO =
    QStringLiteral("Errore: l'archivio è occupato da un'altra copia del programma. Riprovare tra poco.");

// The rows of one table, every column but those named, each value with its stored type: what two
// saves of one document must store alike.
QStringList righe_tabella(const QString &sql, const QString &chiave, const QStringList &tranne)
{
    QStringList righe;
    dati::Istruzione q = esegui(sql, {chiave});
    while (q.next()) {
        const dati::Riga &r = q.riga();
        QStringList campi;
        for (int i = 0; i < r.colonne(); ++i)
            if (!tranne.contains(r.nome(i)))
                campi << r.nome(i) + QLatin1Char('=') +
                             (r.isNull(i) ? QStringLiteral("NULL")
                                          : QString::fromLatin1(r.value(i).typeName()) + QLatin1Char(':') +
                                                r.value(i).toString());
        righe << campi.join(QLatin1Char('|'));
    }
    return righe;
}

// A stored document's header and lines, but its key, record number and line ids.
QStringList archiviato(Archivio archivio, const QString &chiave)
{
    return righe_tabella(QStringLiteral("select * from %1 where id_fattura = ?").arg(tabella_testata(archivio)), chiave,
                         {QStringLiteral("id_fattura"), QStringLiteral("id_numero")}) +
           righe_tabella(QStringLiteral("select * from elementi_fatturati where id_fattura = ?"
                                        " order by id_elemento_fatturato"),
                         chiave, {QStringLiteral("id_fattura"), QStringLiteral("id_elemento_fatturato")});
}

// One row per kind of document.
void righe_per_genere()
{
    QTest::addColumn<int>("genere");
    QTest::newRow("impresa") << int(Genere::Impresa);
    QTest::newRow("professionista") << int(Genere::Professionista);
    QTest::newRow("entrata") << int(Genere::Entrata);
}

// The type, series and editor of each kind of document.
struct Specie
{
    int tipo, numerazione;
    const char *finestra;
};
Specie specie(Genere g)
{
    switch (g) {
    case Genere::Impresa:
        return {1, 1, "Fatture_uscita"};
    case Genere::Professionista:
        return {6, 1, "fattura_professionista"};
    case Genere::Entrata:
        break;
    }
    return {7, 7, "Fatture_Entrata"};
}

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup() { amb.reset(); }

    void totali_data();
    void totali();
    void totali_senza_tipologia();
    void totali_in_un_formato_data();
    void totali_in_un_formato();
    void riepilogo_per_aliquota_data();
    void riepilogo_per_aliquota();
    void netto_riga_come_la_vista();
    void importi_fuori_limite_data();
    void importi_fuori_limite();
    void controlli_riga_in_ordine_data();
    void controlli_riga_in_ordine();
    void chiave_gia_usata_si_ripesca_data();
    void chiave_gia_usata_si_ripesca();
    void prossimo_numero_data();
    void prossimo_numero();
    void discontinuita_data();
    void discontinuita();
    void genera_e_tipologia();
    void controlli_data();
    void controlli();
    void ordine_per_cig_e_cup_data();
    void ordine_per_cig_e_cup();
    void cup_senza_ordine_nell_editore();
    void controllo_inizio_anno_e_risalvataggio();
    void fattura_differita_senza_magazzino();
    void editori_in_1366x768_data();
    void editori_in_1366x768();
    void caselle_riga_ferme_data();
    void caselle_riga_ferme();
    void giacenza_come_sta_data();
    void giacenza_come_sta();
    void numero_spostato_di_anno();
    void documento_senza_finestra_data();
    void documento_senza_finestra();
    void valori_tipizzati_data();
    void valori_tipizzati();
    void caselle_illeggibili_in_ordine_data();
    void caselle_illeggibili_in_ordine();
    void finestra_e_valore_stesse_righe_data();
    void finestra_e_valore_stesse_righe();
    void tipologia_scomparsa();
    void salvataggio_con_guasto_data();
    void salvataggio_con_guasto();
    void modifica_con_guasto();
    void salvataggio_e_chiave_data();
    void salvataggio_e_chiave();
    void apertura_non_eredita();
    void azzera_non_eredita();
    void chiavi_lasciate_senza_righe();
    void eliminazione_con_pagamento();
    void ricerche_clienti_data();
    void ricerche_clienti();
    void articolo_scelto_data();
    void articolo_scelto();
    void prezzi_della_tipologia_data();
    void prezzi_della_tipologia();
    void pagamento_scisso_data();
    void pagamento_scisso();
    void percorso_completo();

    void seconda_copia_attesa_e_rinuncia();
    void seconda_copia_numero_doppio();
    void seconda_copia_riga_ed_eliminazione();
    void seconda_copia_chiave_e_documento_aperto();
    void seconda_copia_terminata_non_blocca_articoli();

private:
    std::unique_ptr<AmbienteTest> amb;
};

// ---------------------------------------------------------------------------------------------
// Totals engine

void TestDocuments::totali_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QList<Riga>>("righe");
    QTest::addColumn<QString>("sconto_ulteriore");
    QTest::addColumn<QString>("imponibile");
    QTest::addColumn<QString>("iva");
    QTest::addColumn<QString>("totale");

    QTest::newRow("nessuna riga") << 1 << QList<Riga>{} << QString() << "0,00"
                                  << "0,00"
                                  << "00,00";
    QTest::newRow("due aliquote") << 1 << QList<Riga>{{2, 10, 0, 22}, {1, 5, 0, 10}} << QString() << "25,00"
                                  << "4,90"
                                  << "29,90";
    QTest::newRow("segno -1") << 4 << QList<Riga>{{1, 100, 0, 22}} << QString() << "-100,00"
                              << "-22,00"
                              << "-122,00";
    QTest::newRow("ulteriore sconto") << 1 << QList<Riga>{{1, 100, 0, 22}} << "10"
                                      << "90,00"
                                      << "19,80"
                                      << "109,80";
    QTest::newRow("ulteriore sconto con virgola") << 1 << QList<Riga>{{1, 100, 0, 22}} << "2,5"
                                                  << "97,50"
                                                  << "21,45"
                                                  << "118,95";
    QTest::newRow("ulteriore sconto non numerico") << 1 << QList<Riga>{{1, 100, 0, 22}} << "x"
                                                   << "100,00"
                                                   << "22,00"
                                                   << "122,00";
    QTest::newRow("sconto di riga") << 1 << QList<Riga>{{2, 10, 50, 22}} << QString() << "10,00"
                                    << "2,20"
                                    << "12,20";
    QTest::newRow("sconto NULL") << 1 << QList<Riga>{{1, 100, QVariant(), 22}, {1, 10, 0, 22}} << QString() << "110,00"
                                 << "24,20"
                                 << "134,20";
    // 10.125 shows as 10,13 and its VAT 2.025 as 2,03: the total is their sum, not 12,15.
    QTest::newRow("totale delle cifre mostrate") << 1 << QList<Riga>{{1, 10.125, 0, 20}} << QString() << "10,13"
                                                 << "2,03"
                                                 << "12,16";
    QTest::newRow("totale sotto dieci") << 1 << QList<Riga>{{1, 4, 0, 22}} << QString() << "4,00"
                                        << "0,88"
                                        << "04,88";
    // Two rates whose taxes are each half a cent: the document rounds once (0,24), not per rate.
    QTest::newRow("iva arrotondata una volta")
        << 1 << QList<Riga>{{1, 1.15, 0, 10}, {1, 2.5, 0, 5}} << QString() << "3,65"
        << "0,24"
        << "03,89";
}

void TestDocuments::totali()
{
    QFETCH(int, tipo);
    QFETCH(QList<Riga>, righe);
    QFETCH(QString, sconto_ulteriore);
    for (const Riga &r : righe)
        riga_buffer(*amb, QStringLiteral("K"), r.quantita, r.prezzo, r.sconto, r.aliquota);
    riga_buffer(*amb, QStringLiteral("ALTRO"), 1, 1000, 0, 22);

    ParametriTotali p;
    p.segno = leggi_tipologia(tipo)->segno;
    p.sconto_ulteriore = leggi_numero(sconto_ulteriore).value_or(0);
    const auto t = calcola_totali(righe_buffer(QStringLiteral("K")), p);
    QVERIFY(t);
    QTEST(testo_imponibile(*t), "imponibile");
    QTEST(testo_iva(*t), "iva");
    QTEST(testo_totale(*t), "totale");
    // What the save stores adds up to the cent.
    QCOMPARE(*importo_casella(testo_imponibile(*t)) + *importo_casella(testo_iva(*t)),
             *importo_casella(testo_totale(*t)));
}

void TestDocuments::totali_senza_tipologia()
{
    riga_buffer(*amb, QStringLiteral("K"), 1, 100, 0, 22);
    // The editor's boxes stay as they are without a type.
    Fatture_uscita *f = apri_editore();
    QVERIFY(f);
    f->calcolo_fattura();
    QCOMPARE(testo_di(f, "Text1"), QStringLiteral("0,00"));
    QCOMPARE(testo_di(f, "Text12"), QStringLiteral("00,00"));
}

void TestDocuments::totali_in_un_formato_data()
{
    // Every path that fills an editor's totals boxes, and what the boxes show after it: each box
    // in its one format ("###0.00", the amounts due "###00.00"), whatever filled it. The stored
    // documents and the one taken over hold one line of 1 x 1000 at 22 %.
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("percorso");
    QTest::addColumn<QStringList>("atteso");
    struct Editore
    {
        const char *finestra, *nome;
        QStringList figure, zeri; // the boxes with the document's figures, and after a reset
        bool correlati;           // it takes related documents over
    };
    // Text1, Text3, Text12
    const QStringList impresa{"1000,00", "220,00", "1220,00"};
    // Text2, Text23, Text1, Text3, Text20, Text12, at 4 % fund, 22 % its VAT, 20 % withholding
    const QStringList professionista{"1000,00", "40,00", "1040,00", "228,80", "200,00", "1068,80"};
    const QList<Editore> editori{{"Fatture_uscita", "uscita", impresa, {"0,00", "0,00", "00,00"}, true},
                                 {"fattura_professionista",
                                  "professionista",
                                  professionista,
                                  {"00,00", "0,00", "0,00", "0,00", "0,00", "00,00"},
                                  true},
                                 {"Fatture_Entrata", "entrata", impresa, {"0,00", "0,00", "0,00"}, false}};
    for (const Editore &e : editori)
        for (const QString percorso : {"apertura", "riga", "correlati", "azzeramento"}) {
            if (percorso == QLatin1String("correlati") && !e.correlati)
                continue;
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(e.nome), percorso)))
                << e.finestra << percorso << (percorso == QLatin1String("azzeramento") ? e.zeri : e.figure);
        }
}

void TestDocuments::totali_in_un_formato()
{
    QFETCH(QString, finestra);
    QFETCH(QString, percorso);
    QFETCH(QStringList, atteso);
    const bool professionale = finestra == QLatin1String("fattura_professionista");
    const bool entrata = finestra == QLatin1String("Fatture_Entrata");
    prova::azienda();
    const qint64 a = articolo(QStringLiteral("A1"), 1000, 22);
    prova::Documento impresa;
    impresa.righe = {prova::Riga{1, 1000, 22, 0, a}};
    const qint64 id_impresa = prova::documento(impresa);
    prova::Documento parcella = impresa;
    parcella.tipo = 6;
    parcella.numero = 2;
    const qint64 id_parcella = prova::documento(parcella);
    const qint64 id_entrata = amb->sql(
        QStringLiteral("insert into fatture_entrata (id_fattura, tipologia_fattura, numero, data, totale_imponibile,"
                       " iva, totale_fattura) values ('E1', 7, 1, '2015-03-01', 10000000, 2200000, 12200000)"));
    amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                            " aliquota_iva, sconto, unita_misura) values ('E1', ?, 1, 1000, 22, 0, 'PZ')"),
             {a});

    registra_finestre_documents();
    registra_finestre_articles();
    auto *ed = apri<EditoreDocumento>(finestra);
    QVERIFY(ed);
    if (percorso == QLatin1String("correlati")) {
        QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), professionale ? 6 : 1));
        QVERIFY(premi(ed, "Command6"));
        QVERIFY(premi(ed, "Command13"));
        auto *sel = qobject_cast<Selezione_Bolla *>(finestra_aperta(QStringLiteral("Selezione_Bolla")));
        QVERIFY(sel);
        sel->modello()->carica_tutto();
        for (int r = 0; r < sel->modello()->rowCount(); ++r)
            if (sel->modello()->id_numero(r) == id_impresa)
                sel->scegli(r);
        QCOMPARE(sel->documento_scelto(), id_impresa);
        QVERIFY(premi(sel, "Command1"));
    } else {
        ed->id_numero_passato = entrata ? id_entrata : professionale ? id_parcella : id_impresa;
        ed->aggiorna_fattura();
        if (percorso == QLatin1String("riga")) {
            seleziona_riga(controllo<QListWidget>(ed, "List1"), 2);
            QVERIFY(premi(ed, "Command2"));
        } else if (percorso == QLatin1String("azzeramento")) {
            // "Azzera tutto / Nuovo"; the incoming editor names it Command11.
            QVERIFY(premi(ed, entrata ? "Command11" : "Command1"));
        }
    }
    const QStringList caselle = professionale ? QStringList{"Text2", "Text23", "Text1", "Text3", "Text20", "Text12"}
                                              : QStringList{"Text1", "Text3", "Text12"};
    QStringList mostrati;
    for (const QString &casella : caselle)
        mostrati << ed->findChild<QLineEdit *>(casella)->text();
    QCOMPARE(mostrati, atteso);
}

void TestDocuments::riepilogo_per_aliquota_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<double>("sconto_ulteriore");
    QTest::addColumn<QList<Riga>>("righe");
    QTest::addColumn<QStringList>("riepilogo"); // "rate:taxable:tax" in cents, document sign

    QTest::newRow("tre aliquote") << 1 << 0.0 << QList<Riga>{{2, 10, 0, 22}, {1, 5, 0, 10}, {3, 7, 0, 4}}
                                  << QStringList{"22:2000:440", "10:500:50", "4:2100:84"};
    // 0.115 and 0.125 of VAT: the document rounds to 0.24 once; each rate gets 0.11 and 0.12
    // rounded down, and the cent left goes to the first of the equal remainders.
    QTest::newRow("mezzo centesimo") << 1 << 0.0 << QList<Riga>{{1, 1.15, 0, 10}, {1, 2.5, 0, 5}}
                                     << QStringList{"10:115:12", "5:250:12"};
    QTest::newRow("nota di credito speculare")
        << -1 << 0.0 << QList<Riga>{{1, 1.15, 0, 10}, {1, 2.5, 0, 5}} << QStringList{"10:-115:-12", "5:-250:-12"};
    // 0.027 + 0.028 + 0.029 of VAT: 0.08 for the document, the two cents to the largest remainders.
    QTest::newRow("resti diversi") << 1 << 0.0
                                   << QList<Riga>{{1, 0.27, 0, 10}, {1, 0.28, 0, 10.0001}, {1, 0.29, 0, 10.0002}}
                                   << QStringList{"10:27:2", "10.0001:28:3", "10.0002:29:3"};
    QTest::newRow("sconto ulteriore su due aliquote")
        << 1 << 10.0 << QList<Riga>{{1, 33.33, 0, 22}, {1, 66.67, 0, 10}} << QStringList{"22:3000:660", "10:6000:600"};
}

void TestDocuments::riepilogo_per_aliquota()
{
    QFETCH(int, segno);
    QFETCH(double, sconto_ulteriore);
    QFETCH(QList<Riga>, righe);
    QFETCH(QStringList, riepilogo);
    QList<RigaImporto> r;
    for (const Riga &x : righe)
        r << RigaImporto{x.quantita, x.prezzo, x.sconto.toDouble(), x.aliquota};
    ParametriTotali p;
    p.segno = segno;
    p.sconto_ulteriore = sconto_ulteriore;
    const auto t = calcola_totali(r, p);
    QVERIFY(t);
    QStringList ottenuto;
    Currency imponibile, imposta;
    for (const RiepilogoAliquota &g : t->riepilogo) {
        ottenuto << QStringLiteral("%1:%2:%3").arg(g.aliquota).arg(g.imponibile.db() / 100).arg(g.imposta.db() / 100);
        imponibile += g.imponibile;
        imposta += g.imposta;
    }
    QCOMPARE(ottenuto, riepilogo);
    QCOMPARE(imponibile, t->imponibile);
    QCOMPARE(imposta, t->iva);
}

void TestDocuments::netto_riga_come_la_vista()
{
    // Random lines and the awkward ones (exact half ten-thousandths, negative discounts and
    // quantities, weighed quantities): the view's imponibile_netto is the engine's line net.
    QList<RigaImporto> righe{{1, 0.00005, 0, 22},    {1, 0.00015, 0, 22},  {-1, 0.00025, 0, 22},   {3, 1.1, 0, 22},
                             {2.5, 19.99, 12.5, 22}, {1.234, 7.05, -5, 4}, {0.1, 0.3, 33.333, 10}, {7, 0, 100, 0}};
    QRandomGenerator caso(12);
    for (int i = 0; i < 500; ++i)
        righe << RigaImporto{caso.bounded(0, 5000) / 1000.0 * (i % 7 == 0 ? -1 : 1), caso.bounded(0, 1000000) / 100.0,
                             caso.bounded(0, 30) * 1.5, double(caso.bounded(0, 23))};
    for (const RigaImporto &r : righe)
        amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, quantita, prezzo_unitario, sconto,"
                                " aliquota_iva) values ('V', ?, ?, ?, ?)"),
                 {r.quantita, r.prezzo_unitario, r.sconto, r.aliquota_iva});
    dati::Istruzione q = esegui(QStringLiteral("select imponibile_netto from v_elementi_fatturati"
                                               " where id_fattura = 'V' order by id_elemento_fatturato"));
    for (const RigaImporto &r : righe) {
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toLongLong(), netto_riga(r.quantita, r.prezzo_unitario, r.sconto)->db());
    }
    // A tie (the scaled double ends in exactly .5) goes to the even ten-thousandth.
    QCOMPARE(netto_riga(1, 0.00005, 0)->db(), qint64(0));
    QCOMPARE(netto_riga(1, 0.00025, 0)->db(), qint64(2));
    QCOMPARE(netto_riga(-1, 0.00025, 0)->db(), qint64(-2));
}

void TestDocuments::importi_fuori_limite_data()
{
    // The line typed into the editor; the message, or empty when the line goes in.
    QTest::addColumn<QString>("quantita");
    QTest::addColumn<QString>("prezzo");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<QString>("messaggio");
    const QString riga = QStringLiteral("Errore: l'importo di una riga supera il massimo ammesso (999.999.999,99 €).");
    const QString totale =
        QStringLiteral("Errore: il totale del documento supera il massimo ammesso (999.999.999,99 €).");
    QTest::newRow("prezzo enorme") << "1"
                                   << "900000000000000"
                                   << "0"
                                   << "Errore: il prezzo è fuori dai limiti ammessi (massimo 999.999.999,99 €).";
    QTest::newRow("quantità enorme") << "1000000000000"
                                     << "1"
                                     << "0"
                                     << "Errore: la quantità è fuori dai limiti ammessi.";
    QTest::newRow("riga oltre il massimo") << "2"
                                           << "600000000"
                                           << "0" << riga;
    QTest::newRow("maggiorazione oltre il massimo") << "1"
                                                    << "600000000"
                                                    << "-100" << riga;
    QTest::newRow("somma oltre il massimo") << "1"
                                            << "900000000"
                                            << "0" << totale;
    QTest::newRow("al massimo") << "1"
                                << "999.999.999,99"
                                << "0"
                                << "";
    // A point where the comma belongs is refused with the hint, never read as another number.
    const QString punto = QStringLiteral("\r\n") + suggerimento_numero(QStringLiteral("12.5"));
    QTest::newRow("prezzo col punto") << "1"
                                      << "12.5"
                                      << "0"
                                      << "Errore: inserire un valore numerico per il prezzo." + punto;
    QTest::newRow("sconto col punto") << "1"
                                      << "12,5"
                                      << "2.5"
                                      << "Errore: inserire un valore numerico per lo sconto." + punto;
}

void TestDocuments::importi_fuori_limite()
{
    QFETCH(QString, quantita);
    QFETCH(QString, prezzo);
    QFETCH(QString, sconto);
    QFETCH(QString, messaggio);
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10, 0);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {});
    const QString chiave = f->id_fattura_corrente;
    if (messaggio.endsWith(QStringLiteral("documento supera il massimo ammesso (999.999.999,99 €).")))
        riga_buffer(*amb, chiave, 1, 500'000'000, 0, 0, a); // what the document already holds
    const int prima = conta_elementi(chiave);
    scegli_riga(f, "List4", a);
    scrivi(f, "Text5", quantita);
    scrivi(f, "Text6", prezzo);
    scrivi(f, "Text7", QStringLiteral("0"));
    scrivi(f, "Text31", sconto);
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command3"));
    QCOMPARE(amb->messaggi.testi(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
    QCOMPARE(conta_elementi(chiave), prima + (messaggio.isEmpty() ? 1 : 0));
    if (!messaggio.isEmpty())
        QCOMPARE(testo_di(f, "Text6"), prezzo); // nothing typed is lost

    // Money never wraps: beyond 64 bits of ten-thousandths it is refused.
    const Currency grande = Currency::daDb(std::numeric_limits<qint64>::max() - 5);
    QVERIFY(!Currency::somma(grande, Currency::daDb(10)));
    QVERIFY_THROWS_EXCEPTION(app::ImportoFuoriLimiti, grande + Currency::daDb(10));
    QVERIFY(!Currency::daDoubleControllato(9.0e15, Arrotondamento::MetaPari));
}

void TestDocuments::controlli_riga_in_ordine_data()
{
    // The line editor's boxes as typed, several wrong at once: the first check in order refuses
    // the line (quantity, key, article, price, VAT rate, discount).
    QTest::addColumn<QStringList>("caselle"); // quantity, price, rate, discount
    QTest::addColumn<QString>("chiave");
    QTest::addColumn<qint64>("articolo");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("valida") << QStringList{"2", "10,5", "22", "0"} << "K" << qint64(1) << "";
    QTest::newRow("quantità prima della chiave")
        << QStringList{"", "x", "x", "x"} << "" << qint64(-1) << "Errore: inserire un valore numerico per la quantità.";
    QTest::newRow("chiave prima dell'articolo")
        << QStringList{"2", "x", "x", "x"} << "" << qint64(-1) << "Errore: Bisogna prima generare un documento.";
    QTest::newRow("articolo prima del prezzo")
        << QStringList{"2", "x", "x", "x"} << "K" << qint64(-1) << "Errore: Bisogna prima selezionare un articolo.";
    QTest::newRow("prezzo prima dell'aliquota") << QStringList{"2", "dieci", "x", "x"} << "K" << qint64(1)
                                                << "Errore: inserire un valore numerico per il prezzo.";
    QTest::newRow("aliquota prima dello sconto") << QStringList{"2", "10", "", "x"} << "K" << qint64(1)
                                                 << "Errore: inserire un valore numerico per la aliquota.";
    QTest::newRow("sconto col punto") << QStringList{"2", "10", "22", "2.5"} << "K" << qint64(1)
                                      << "Errore: inserire un valore numerico per lo sconto.\r\n" +
                                             suggerimento_numero(QStringLiteral("2.5"));
}

void TestDocuments::controlli_riga_in_ordine()
{
    QFETCH(QStringList, caselle);
    QFETCH(QString, chiave);
    QFETCH(qint64, articolo);
    QFETCH(QString, messaggio);
    const CaselleRiga c{campo_letto(caselle[0], leggi_numero), campo_letto(caselle[1], leggi_numero),
                        campo_letto(caselle[2], leggi_numero), campo_letto(caselle[3], leggi_numero), QString()};
    QCOMPARE(controllo_elementi(c, chiave, articolo).errore, messaggio);
}

// ---------------------------------------------------------------------------------------------
// Document key

void TestDocuments::chiave_gia_usata_si_ripesca_data()
{
    QTest::addColumn<QString>("occupa");
    QTest::newRow("elementi") << "insert into elementi (id_fattura) values (?)";
    QTest::newRow("elementi_fatturati") << "insert into elementi_fatturati (id_fattura) values (?)";
    QTest::newRow("fatture_uscita") << "insert into fatture_uscita (id_fattura) values (?)";
    QTest::newRow("fatture_entrata") << "insert into fatture_entrata (id_fattura) values (?)";
    QTest::newRow("aperta da un'altra copia")
        << "insert into documenti_aperti (id_fattura, id_sessione) values (?, 'X')";
}

void TestDocuments::chiave_gia_usata_si_ripesca()
{
    QFETCH(QString, occupa);
    // The fixed clock and random number give this key first.
    const QString prima = *nuova_chiave_documento();
    QCOMPARE(prima, QStringLiteral("0503201510203042"));
    amb->sql(QStringLiteral("delete from documenti_aperti"));
    amb->sql(occupa, {prima});
    const QString seconda = *nuova_chiave_documento();
    QVERIFY(seconda != prima);
    QVERIFY(seconda.startsWith(QStringLiteral("05032015102030")));
    // The key drawn is held by this session.
    QCOMPARE(amb->valore(QStringLiteral("select id_sessione from documenti_aperti where id_fattura = ?"), {seconda}),
             QVariant(id_sessione_corrente));
}

// ---------------------------------------------------------------------------------------------
// Numbering

void TestDocuments::prossimo_numero_data()
{
    // Stored documents as "series:number:ISO date" and the proposal for series 1 in 2015.
    QTest::addColumn<QStringList>("documenti");
    QTest::addColumn<qint64>("atteso");
    QTest::newRow("serie vuota") << QStringList{} << qint64(1);
    QTest::newRow("solo anno prima") << QStringList{"1:41:2014-12-31"} << qint64(1);
    QTest::newRow("ultima data dell'anno")
        << QStringList{"1:3:2015-03-01", "1:7:2015-03-01", "1:9:2015-02-01"} << qint64(8);
    QTest::newRow("altra serie") << QStringList{"1:4:2015-01-10", "2:50:2015-02-10"} << qint64(5);
    QTest::newRow("31 dicembre compreso")
        << QStringList{"1:4:2015-01-10", "1:12:2015-12-31", "1:1:2016-01-01"} << qint64(13);
}

void TestDocuments::prossimo_numero()
{
    QFETCH(QStringList, documenti);
    for (const QString &d : documenti) {
        const QStringList p = d.split(QLatin1Char(':'));
        documento(*amb, p[0].toInt(), p[0].toInt(), p[1].toLongLong(), p[2]);
    }
    QTEST(dammi_prossimo_numero(1, 2015), "atteso");
}

void TestDocuments::discontinuita_data()
{
    // Stored documents as "type:number:ISO date"; warnings for series 1 in 2015.
    QTest::addColumn<QStringList>("documenti");
    QTest::addColumn<QStringList>("avvisi");
    const QString m =
        QStringLiteral("Errore: Discontinuità o incongruenze numeriche da sistemare %1....%2 rif. anno: 2015");
    QTest::newRow("buco") << QStringList{"1:1:2015-01-01", "1:2:2015-01-02", "1:4:2015-01-03", "1:5:2015-01-04"}
                          << QStringList{m.arg(2).arg(4)};
    QTest::newRow("ripetuto") << QStringList{"1:1:2015-01-01", "1:2:2015-01-02", "1:2:2015-01-03", "1:3:2015-01-04"}
                              << QStringList{m.arg(2).arg(2)};
    QTest::newRow("inizia da 5") << QStringList{"1:5:2015-01-01", "1:6:2015-01-02"} << QStringList{};
    // A credit note shares series 1 with the invoices.
    QTest::newRow("tipi della stessa serie")
        << QStringList{"1:1:2015-01-01", "4:2:2015-01-02", "1:3:2015-01-03"} << QStringList{};
    QTest::newRow("altre serie e anni ignorati")
        << QStringList{"1:1:2015-01-01", "2:7:2015-01-02", "1:9:2014-05-05", "1:2:2015-01-03", "1:9:2016-01-01"}
        << QStringList{};
}

void TestDocuments::discontinuita()
{
    QFETCH(QStringList, documenti);
    QFETCH(QStringList, avvisi);
    int n = 0;
    for (const QString &d : documenti) {
        const QStringList p = d.split(QLatin1Char(':'));
        const int tipo = p[0].toInt();
        documento(*amb, tipo, tipo == 4 ? 1 : tipo, p[1].toLongLong(), p[2], QStringLiteral("K%1").arg(++n));
    }
    // Through "Genera ", which scans the series of the chosen type in today's year.
    Fatture_uscita *f = apri_editore();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    QVERIFY(premi(f, "Command6"));
    QCOMPARE(amb->messaggi.testi(), avvisi);
    QVERIFY(!f->id_fattura_corrente.isEmpty());
}

void TestDocuments::genera_e_tipologia()
{
    Fatture_uscita *f = apri_editore();
    QVERIFY(premi(f, "Command6"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Selezionare la tipologia del doumento."));
    QVERIFY(f->id_fattura_corrente.isEmpty());

    documento(*amb, 1, 1, 3, QStringLiteral("2015-02-01"));
    auto *tipo = controllo<QComboBox>(f, "Combo5");
    QVERIFY(seleziona_combo(tipo, 1));
    QCOMPARE(testo_di(f, "Text14"), QStringLiteral("05/03/2015"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("4"));
    QCOMPARE(f->numerazione, 1);
    QVERIFY(premi(f, "Command6"));
    QVERIFY(!f->id_fattura_corrente.isEmpty());
    QVERIFY(controllo<QListWidget>(f, "List1")->isVisibleTo(f));

    // With a key the type is fixed until the document is reset.
    amb->messaggi.svuota();
    QVERIFY(seleziona_combo(tipo, 2));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Impossibile cambiare la tipologia di documento adesso. Per "
                                                    "cambiare la tipologia bisogna azzerare il documento."));
    QCOMPARE(f->tipologia_fattura, 1);
    QCOMPARE(f->numerazione, 1);
    QCOMPARE(tipo->currentText(), QStringLiteral("Fattura"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("4"));
}

// ---------------------------------------------------------------------------------------------
// Save checks

void TestDocuments::controlli_data()
{
    // Each row changes one thing of a document that passes every check.
    QTest::addColumn<QString>("campo");
    QTest::addColumn<QString>("valore");
    QTest::addColumn<QString>("messaggio"); // empty = the document may be stored

    QTest::newRow("tutto valido") << ""
                                  << ""
                                  << "";
    QTest::newRow("1 tipologia") << "tipologia"
                                 << "0"
                                 << "Errore: Selezionare la tipologia del documento.";
    QTest::newRow("2 chiave") << "chiave"
                              << ""
                              << "Errore: Numero documento non valido.";
    QTest::newRow("3 cliente") << "cliente"
                               << "-1"
                               << "Errore: Selezionare un cliente.";
    QTest::newRow("totali fuori limite") << "totali"
                                         << "Errore: il totale del documento supera il massimo ammesso."
                                         << "Errore: il totale del documento supera il massimo ammesso.";
    // A type gone from the register since it was chosen: no figures can be made for it.
    QTest::newRow("totali senza tipologia") << "tipologia"
                                            << "99"
                                            << "Errore: Selezionare la tipologia del documento.";
    // Figures no amount column can hold (the engine never gives them, a document filled by other
    // hands might): refused, never stored as another amount.
    QTest::newRow("4 imponibile") << "imponibile"
                                  << "1000000000"
                                  << "Errore: Imponibile errato.";
    QTest::newRow("5 iva") << "iva"
                           << "-1000000000"
                           << "Errore: IVA errata.";
    QTest::newRow("6 totale") << "totale"
                              << "999999999,9901"
                              << "Errore: Totale documento errato.";
    QTest::newRow("6 totale oltre ogni importo") << "dovuto"
                                                 << "massimo"
                                                 << "Errore: Totale documento errato.";
    QTest::newRow("7 numero") << "numero"
                              << "dieci"
                              << "Errore: Numero Documento errato.";
    QTest::newRow("7 numero con decimali") << "numero"
                                           << "11,5"
                                           << "Errore: Numero Documento errato.";
    QTest::newRow("8 sconto ulteriore") << "sconto"
                                        << "x"
                                        << "Errore: Sconto ulteriore errato.";
    QTest::newRow("8 sconto ulteriore col punto")
        << "sconto"
        << "2.5"
        << "Errore: Sconto ulteriore errato.\r\n" + suggerimento_numero(QStringLiteral("2.5"));
    QTest::newRow("9 data") << "data"
                            << "31/02/2015"
                            << "Errore: Inserire una data corretta. ";
    QTest::newRow("10 scadenza") << "scadenza"
                                 << "domani"
                                 << "Avvertimento: Inserire una data di scadenza fattura corretta. ";
    QTest::newRow("10 scadenza vuota") << "scadenza"
                                       << ""
                                       << "";
    QTest::newRow("11 cig senza ordine") << "cig"
                                         << "CIG1"
                                         << "Errore: Inserire un numero d'ordine da associare al CIG/CUP. ";
    QTest::newRow("11 cup senza ordine") << "cup"
                                         << "CUP1"
                                         << "Errore: Inserire un numero d'ordine da associare al CIG/CUP. ";
    QTest::newRow("12 numero esistente") << "numero"
                                         << "12"
                                         << "Errore: Numero documento esistente.";
    QTest::newRow("12 esistente il 1 gennaio") << "numero"
                                               << "1"
                                               << "Errore: Numero documento esistente.";
    QTest::newRow("12 esistente il 31 dicembre") << "numero"
                                                 << "40"
                                                 << "Errore: Numero documento esistente.";
    QTest::newRow("13 prima del precedente") << "data"
                                             << "28/02/2015"
                                             << "Errore: La data inserita è precedente alla data del documento con "
                                                "numero immediatamente precedente! Documento non inserito. ";
    QTest::newRow("15 dopo il successivo") << "data"
                                           << "11/03/2015"
                                           << "Errore: La data inserita è successiva alla data del documento con "
                                              "numero immediatamente successivo! Documento non inserito. ";
    QTest::newRow("16 senza deposito")
        << "magazzino"
        << "0"
        << "Errore: Inserire un magazzino di uscita della merce. Fattura non memorizzata.";
    QTest::newRow("16 tipo senza magazzino") << "tipo_ordine"
                                             << ""
                                             << "";
    QTest::newRow("17 senza righe") << "righe"
                                    << ""
                                    << "Errore: Bisogna inserire almeno un articolo nel documento.";
}

void TestDocuments::controlli()
{
    QFETCH(QString, campo);
    QFETCH(QString, valore);
    QFETCH(QString, messaggio);
    // Series 1 of 2015: 1 (1 Jan), 10 (1 Mar), 12 (10 Mar), 40 (31 Dec). Number 11, the one
    // checked, is already used in series 2 and in 2014: that is no duplicate.
    documento(*amb, 1, 1, 1, QStringLiteral("2015-01-01"));
    documento(*amb, 1, 1, 10, QStringLiteral("2015-03-01"));
    documento(*amb, 1, 1, 12, QStringLiteral("2015-03-10"));
    documento(*amb, 1, 1, 40, QStringLiteral("2015-12-31"));
    documento(*amb, 2, 2, 11, QStringLiteral("2015-02-01"));
    documento(*amb, 1, 1, 11, QStringLiteral("2014-06-01"));
    documento(*amb, 5, 5, 11, QStringLiteral("2015-01-01"));

    Documento d;
    d.id_fattura = QStringLiteral("NUOVA");
    d.tipologia_fattura = 1;
    d.numerazione = 1;
    d.id_cliente = 7;
    d.id_magazzino = 1;
    d.numero = 11;
    d.sconto_ulteriore = 0.0;
    d.data = QDate(2015, 3, 5);
    d.scadenza = QDate(2015, 4, 4);
    d.esigibilita_iva = Esigibilita::Immediata;
    bool righe = true;

    // A box as the editor reads it into the document; the other fields as values.
    leggi_casella(d, campo, valore);
    if (campo == QLatin1String("tipologia"))
        d.tipologia_fattura = valore.toInt();
    else if (campo == QLatin1String("chiave"))
        d.id_fattura = valore;
    else if (campo == QLatin1String("cliente"))
        d.id_cliente = valore.toLongLong();
    else if (campo == QLatin1String("cig"))
        d.cig = valore;
    else if (campo == QLatin1String("cup"))
        d.cup = valore;
    else if (campo == QLatin1String("magazzino"))
        d.id_magazzino = valore.toLongLong();
    else if (campo == QLatin1String("righe"))
        righe = false;
    else if (campo == QLatin1String("tipo_ordine")) {
        d.tipologia_fattura = 5;
        d.numerazione = 5;
        d.numero = 12;
        d.id_magazzino = 0;
    }
    if (righe)
        d.righe << riga_documento(RigaElemento{1, 1, 100, 22, QStringLiteral("PZ"), 0});
    calcola_documento(d);
    // The figures the engine gave, spoilt.
    const auto importo = [&valore] {
        return valore == QLatin1String("massimo") ? Currency::daDb(std::numeric_limits<qint64>::max())
                                                  : *Currency::daTesto(valore);
    };
    if (campo == QLatin1String("totali"))
        d.errore_totali = valore;
    else if (campo == QLatin1String("imponibile"))
        d.totali->imponibile = importo();
    else if (campo == QLatin1String("iva"))
        d.totali->iva = importo();
    else if (campo == QLatin1String("totale"))
        d.totali->totale = importo();
    else if (campo == QLatin1String("dovuto"))
        d.totali->da_pagare = importo();

    const Verifica v = controllo_fattura(d);
    QCOMPARE(v.errore, messaggio);
    QVERIFY(v.avvisi.isEmpty());
    QVERIFY(amb->messaggi.testi().isEmpty()); // the core opens no box
}

namespace {

// A document of type 5 (no deposit needed) with one line, for the numbering checks.
Documento ordine_con_una_riga(const QString &chiave, int numerazione, qint64 numero, const QDate &data)
{
    Documento d;
    d.id_fattura = chiave;
    d.tipologia_fattura = 5;
    d.numerazione = numerazione;
    d.id_cliente = 1;
    d.numero = numero;
    d.data = data;
    d.esigibilita_iva = Esigibilita::Immediata;
    d.righe << riga_documento(RigaElemento{1, 1, 100, 22, QStringLiteral("PZ"), 0});
    calcola_documento(d);
    return d;
}

} // namespace

void TestDocuments::ordine_per_cig_e_cup_data()
{
    QTest::addColumn<int>("genere");
    QTest::addColumn<QString>("cig");
    QTest::addColumn<QString>("cup");
    QTest::addColumn<QString>("ordine");
    QTest::addColumn<bool>("rifiutato");
    // The business editor wants the order with a CIG or a CUP, the professional editor with a CIG.
    const QList<std::tuple<const char *, QString, QString>> codici{
        {"nessuno", QString(), QString()},
        {"solo cig", QStringLiteral("Z1234567890"), QString()},
        {"solo cup", QString(), QStringLiteral("J12B34000560007")},
        {"cig e cup", QStringLiteral("Z1234567890"), QStringLiteral("J12B34000560007")}};
    const QList<std::pair<Genere, const char *>> generi{{Genere::Impresa, "impresa"},
                                                        {Genere::Professionista, "professionista"}};
    for (const auto &[g, nome_genere] : generi)
        for (const auto &[nome, cig, cup] : codici)
            for (const QString &ordine : {QString(), QStringLiteral("ORD-7")}) {
                const bool rifiutato = ordine.isEmpty() && (!cig.isEmpty() || (g == Genere::Impresa && !cup.isEmpty()));
                QTest::addRow("%s, %s, %s", nome_genere, nome, ordine.isEmpty() ? "senza ordine" : "con ordine")
                    << int(g) << cig << cup << ordine << rifiutato;
            }
}

void TestDocuments::ordine_per_cig_e_cup()
{
    QFETCH(int, genere);
    QFETCH(QString, cig);
    QFETCH(QString, cup);
    QFETCH(QString, ordine);
    QFETCH(bool, rifiutato);
    Documento d = ordine_con_una_riga(QStringLiteral("K"), 5, 1, QDate(2015, 3, 5));
    d.genere = Genere(genere);
    d.cig = cig;
    d.cup = cup;
    d.numero_ordine = ordine;
    QCOMPARE(controllo_fattura(d).errore,
             rifiutato ? QStringLiteral("Errore: Inserire un numero d'ordine da associare al CIG/CUP. ") : QString());
}

void TestDocuments::cup_senza_ordine_nell_editore()
{
    // The professional editor's CUP alone is saved (its own tests); the business editor's is not.
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a, QStringLiteral("2")}});
    const QString chiave = f->id_fattura_corrente;
    scrivi(f, "Text38", QStringLiteral("J12B34000560007"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: Inserire un numero d'ordine da associare al CIG/CUP. ")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(f->id_fattura_corrente, chiave);

    scrivi(f, "Text18", QStringLiteral("ORD-7"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")));
    QCOMPARE(amb->valore(QStringLiteral("select cup || '|' || numero_ordine from fatture_uscita where id_fattura = ?"),
                         {chiave})
                 .toString(),
             QStringLiteral("J12B34000560007|ORD-7"));
}

void TestDocuments::controllo_inizio_anno_e_risalvataggio()
{
    Documento d = ordine_con_una_riga(QStringLiteral("K"), 5, 2, QDate(2015, 3, 5));
    // A year whose first document is not number one: the warning, and it may still be stored.
    Verifica v = controllo_fattura(d);
    QVERIFY(v.ok());
    QCOMPARE(v.avvisi,
             QStringList{QStringLiteral("Attenzione, i documenti nel nuovo anno devono iniziare con il numero uno. ")});
    // Number one itself starts the year: no warning.
    d.numero = 1;
    v = controllo_fattura(d);
    QVERIFY(v.ok());
    QVERIFY(v.avvisi.isEmpty());

    // Re-saving a stored document with its number unchanged is not a duplicate.
    documento(*amb, 5, 5, 1, QStringLiteral("2015-03-05"), QStringLiteral("K"));
    v = controllo_fattura(d);
    QVERIFY(v.ok());
    QVERIFY(v.avvisi.isEmpty());
    // Stored under another type, it is not rewritten under this one.
    d.tipologia_fattura = 1;
    QCOMPARE(controllo_fattura(d).errore,
             QStringLiteral("Errore: è stato cambiato il tipo di documento. Il documento non è stato modificato."));
}

void TestDocuments::fattura_differita_senza_magazzino()
{
    // The delivery note takes the goods out; the deferred invoice made from it must not take them
    // out a second time, while an immediate invoice does.
    const qint64 a = articolo(QStringLiteral("A1"), 10, 22);
    const auto emetti = [a](int tipo, qint64 numero) {
        prova::Documento d;
        d.tipo = tipo;
        d.numero = numero;
        d.righe = {prova::Riga{10, 5, 22, 0, a}};
        d.colonne.insert(QStringLiteral("magazzino_uscita"), 1);
        prova::documento(d);
    };
    emetti(2, 1);
    emetti(11, 1);
    QCOMPARE(calcola_giacenza(a), qint64(-10));
    emetti(1, 2);
    QCOMPARE(calcola_giacenza(a), qint64(-20));
}

void TestDocuments::editori_in_1366x768_data()
{
    QTest::addColumn<QString>("nome");
    for (const char *n : {"Fatture_uscita", "fattura_professionista", "Fatture_Entrata"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestDocuments::editori_in_1366x768()
{
    // On a 1366x768 screen every editor fits, and its header data show both columns whole: no
    // box is reached by scrolling sideways.
    QFETCH(QString, nome);
    registra_finestre_documents();
    registra_finestre_articles();
    QWidget *f = apri_finestra(nome);
    QVERIFY(f);
    QVERIFY(f->minimumSizeHint().width() <= 1366);
    QVERIFY(f->minimumSizeHint().height() <= 768);
    f->resize(1366, 768);
    f->show();
    QCoreApplication::processEvents();
    const auto aree = f->findChildren<QScrollArea *>();
    QVERIFY(!aree.isEmpty());
    for (QScrollArea *a : aree)
        QVERIFY2(a->widget()->width() <= a->viewport()->width() && !a->horizontalScrollBar()->isVisible(),
                 qPrintable(nome));
    f->close();
}

void TestDocuments::caselle_riga_ferme_data()
{
    QTest::addColumn<bool>("prima_con_giacenza");
    QTest::newRow("senza giacenza, poi con") << false;
    QTest::newRow("con giacenza, poi senza") << true;
}

void TestDocuments::caselle_riga_ferme()
{
    // "Giacenza" and "Movimenti" hide for an article that moves no stock and show again for one
    // that does: every box stays where the hand found it, so a quantity typed where "Quantita"
    // stood lands in the quantity.
    QFETCH(bool, prima_con_giacenza);
    const qint64 con = articolo(QStringLiteral("A1"), 10, 22);
    prova::Articolo servizio;
    servizio.codice = QStringLiteral("SERVIZIO");
    servizio.mov_magazzino = 0;
    const qint64 senza = prova::articolo(servizio);
    Fatture_uscita *f = apri_editore();
    QVERIFY(f);
    f->resize(1366, 768);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    auto *List4 = controllo<QListView>(f, "List4");
    auto *articoli = qobject_cast<ModelloRighe *>(List4->model());
    const auto aperta = posti(f);
    for (const qint64 a : prima_con_giacenza ? QList<qint64>{con, senza} : QList<qint64>{senza, con}) {
        QVERIFY(clicca_riga(List4, articoli->riga_di(a)));
        QCOMPARE(controllo<QLineEdit>(f, "Text9")->isVisible(), a == con);
        const QStringList mossi = spostati(aperta, posti(f));
        QVERIFY2(mossi.isEmpty(), qPrintable(mossi.join(QStringLiteral("; "))));
    }
    // A click where "Quantita" stood when the window opened, and a figure typed: the quantity.
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QPoint dove = aperta.value(QStringLiteral("Text5")).center();
    QWidget *sotto = f->childAt(dove);
    QVERIFY(sotto);
    const QString prezzo = testo_di(f, "Text6");
    QTest::mouseClick(sotto, Qt::LeftButton, {}, sotto->mapFrom(f, dove));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QCOMPARE(testo_di(f, "Text5"), QStringLiteral("3"));
    QCOMPARE(testo_di(f, "Text6"), prezzo);
    f->close();
}

void TestDocuments::giacenza_come_sta_data()
{
    // In the business and the incoming editor: what the stock box shows (nothing: hidden or
    // empty) after a save that moved the stock, or after the article `prima` is picked in an
    // opened stored document and then its line of article `riga` is clicked. Stock on hand: CON
    // -4, ALTRO -1; SENZA moves no stock (the business editor hides the box, the incoming one
    // shows 0).
    QTest::addColumn<QString>("finestra");
    QTest::addColumn<QString>("prima");
    QTest::addColumn<QString>("riga"); // empty: a new document of `prima` saved
    QTest::addColumn<QString>("atteso");
    for (const char *finestra : {"Fatture_uscita", "Fatture_Entrata"}) {
        const bool uscita = qstrcmp(finestra, "Fatture_uscita") == 0;
        const QString nome = QString::fromLatin1(uscita ? "uscita, " : "entrata, ");
        // The business editor sells 2 of CON, the incoming one buys 10.
        QTest::newRow(qPrintable(nome + QStringLiteral("dopo il salvataggio")))
            << finestra << "con" << QString() << (uscita ? "-6" : "6");
        QTest::newRow(qPrintable(nome + QStringLiteral("riga senza giacenza dopo un articolo con")))
            << finestra << "altro"
            << "senza" << (uscita ? QString() : QStringLiteral("0"));
        QTest::newRow(qPrintable(nome + QStringLiteral("riga con giacenza dopo un articolo senza")))
            << finestra << "senza"
            << "con"
            << "-4";
        QTest::newRow(qPrintable(nome + QStringLiteral("riga con giacenza dopo un altro articolo")))
            << finestra << "altro"
            << "con"
            << "-4";
    }
}

void TestDocuments::giacenza_come_sta()
{
    QFETCH(QString, finestra);
    QFETCH(QString, prima);
    QFETCH(QString, riga);
    QFETCH(QString, atteso);
    const bool uscita = finestra == QLatin1String("Fatture_uscita");
    QMap<QString, qint64> articoli;
    articoli[QStringLiteral("con")] = articolo(QStringLiteral("CON"), 10, 22);
    articoli[QStringLiteral("altro")] = articolo(QStringLiteral("ALTRO"), 10, 22);
    prova::Articolo servizio;
    servizio.codice = QStringLiteral("SENZA");
    servizio.mov_magazzino = 0;
    articoli[QStringLiteral("senza")] = prova::articolo(servizio);
    const qint64 con = articoli[QStringLiteral("con")], senza = articoli[QStringLiteral("senza")];
    prova::Documento venduto;
    venduto.righe = {prova::Riga{5, 10, 22, 0, con}, prova::Riga{1, 10, 22, 0, senza},
                     prova::Riga{1, 10, 22, 0, articoli[QStringLiteral("altro")]}};
    const qint64 id_uscita = prova::documento(venduto);
    prova::Cliente f;
    f.ragione_sociale = QStringLiteral("FORNITORE SRL");
    f.tipo_cf = 2;
    const qint64 fornitore = prova::cliente(f);
    const qint64 c = cliente(QStringLiteral("BIANCHI SRL"));
    const qint64 id_entrata =
        amb->sql(QStringLiteral("insert into fatture_entrata (id_fattura, cliente, tipologia_fattura, numero, data)"
                                " values ('E1', ?, 7, 1, '2015-03-01')"),
                 {fornitore});
    amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                            " aliquota_iva, sconto) values ('E1', ?, 1, 1, 22, 0), ('E1', ?, 1, 1, 22, 0)"),
             {con, senza});
    QCOMPARE(calcola_giacenza(con), qint64(-4));

    registra_finestre_documents();
    registra_finestre_articles();
    auto *ed = apri<EditoreDocumento>(finestra);
    QVERIFY(ed);
    ed->resize(1366, 768);
    auto *List4 = controllo<QListView>(ed, "List4");
    const auto scegli_articolo = [&](const QString &a) {
        return clicca_riga(List4, ed->modello_articoli()->riga_di(articoli[a]));
    };
    auto *casella = controllo<QLineEdit>(ed, uscita ? "Text9" : "Text2");
    if (riga.isEmpty()) {
        if (uscita) {
            prepara_fattura(*amb, qobject_cast<Fatture_uscita *>(ed), c, {});
            QVERIFY(scegli_articolo(prima));
            scrivi(ed, "Text5", QStringLiteral("2"));
        } else {
            QVERIFY(seleziona_combo(controllo<QComboBox>(ed, "Combo5"), 7));
            QVERIFY(premi(ed, "Command6"));
            scegli_riga(ed, "List3", fornitore);
            scrivi(ed, "Text14", QStringLiteral("05/03/2015"));
            scrivi(ed, "Text15", QStringLiteral("2"));
            QVERIFY(scegli_articolo(prima));
            scrivi(ed, "Text5", QStringLiteral("10"));
            scrivi(ed, "Text6", QStringLiteral("1"));
        }
        QCOMPARE(casella->text(), QStringLiteral("-4"));
        QVERIFY(premi(ed, "Command3"));
        amb->messaggi.svuota();
        amb->messaggi.risposte.enqueue(false); // no print
        QVERIFY(premi(ed, "Command9"));
        QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")),
                 qPrintable(amb->messaggi.testi().join('|')));
    } else {
        ed->id_numero_passato = uscita ? id_uscita : id_entrata;
        ed->aggiorna_fattura();
        QVERIFY(scegli_articolo(prima));
        auto *List1 = controllo<QListWidget>(ed, "List1");
        const qint64 elemento =
            amb->valore(QStringLiteral("select id_elemento from elementi where id_fattura = ? and id_articolo = ?"),
                        {ed->id_fattura_corrente, articoli[riga]})
                .toLongLong();
        int r = -1;
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->data(Qt::UserRole).toLongLong() == elemento)
                r = i;
        QVERIFY(clicca_riga(List1, r));
        QCOMPARE(ed->id_articolo_corrente, articoli[riga]);
    }
    // The business editor hides the box, its label and "Movimenti" for an article that moves no
    // stock; the incoming editor leaves its box empty.
    QCOMPARE(casella->isVisible() ? casella->text() : QString(), atteso);
    if (uscita)
        QCOMPARE(controllo<QPushButton>(ed, "Command12")->isVisible(), casella->isVisible());
    else
        QVERIFY(casella->isVisible());
}

void TestDocuments::numero_spostato_di_anno()
{
    // Number 3 is stored in 2015 and 2016; the 2015 document moved into 2016 keeping its number
    // meets the 2016 one.
    documento(*amb, 5, 1, 3, QStringLiteral("2015-06-01"), QStringLiteral("K15"));
    documento(*amb, 5, 1, 3, QStringLiteral("2016-06-01"), QStringLiteral("K16"));
    Documento d = ordine_con_una_riga(QStringLiteral("K15"), 1, 3, QDate(2016, 6, 10));
    QCOMPARE(controllo_fattura(d).errore, QStringLiteral("Errore: Numero documento esistente."));
    // Moved within its own year, it keeps its number.
    d.data = QDate(2015, 6, 10);
    QVERIFY(controllo_fattura(d).ok());
}

// ---------------------------------------------------------------------------------------------
// The document as a value, saved without a window

void TestDocuments::documento_senza_finestra_data()
{
    righe_per_genere();
}

void TestDocuments::documento_senza_finestra()
{
    // Saved, reopened as an editor opens it, changed, saved again and deleted, all through the
    // core.
    QFETCH(int, genere);
    const Genere g = Genere(genere);
    const bool entrata = g == Genere::Entrata;
    prova::azienda();
    prova::Cliente parte;
    parte.tipo_cf = entrata ? 2 : 1;
    const qint64 id_parte = prova::cliente(parte);
    const qint64 a = articolo(QStringLiteral("A1"), 10, 22);
    const qint64 deposito = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('CENTRALE', 1)"));
    const Archivio archivio = archivio_di(g);
    const QString chiave = QStringLiteral("SENZA FINESTRA");

    Documento d;
    d.genere = g;
    d.id_fattura = chiave;
    d.tipologia_fattura = specie(g).tipo;
    d.numerazione = specie(g).numerazione;
    d.descrizione_tipologia = QStringLiteral("Fattura");
    d.id_cliente = id_parte;
    d.id_magazzino = deposito;
    d.numero = 1;
    d.data = QDate(2015, 3, 5);
    d.scadenza = QDate(2015, 4, 4);
    d.esigibilita_iva = Esigibilita::Immediata;
    if (g == Genere::Professionista)
        d.cassa = Cassa{4, 22, 20, std::nullopt, std::nullopt, QStringLiteral("TC22"), QStringLiteral("RT01")};
    d.righe = {riga_documento(RigaElemento{a, 2, 10, 22, QStringLiteral("PZ"), 0}, !entrata),
               riga_documento(RigaElemento{a, 1, 100, 10, QStringLiteral("PZ"), 50}, !entrata)};
    calcola_documento(d);
    QVERIFY(d.totali);
    dati::Esito e = salva_documento(d);
    QVERIFY2(e.riuscito, qPrintable(e.errore));
    QVERIFY(e.nuovo);
    const auto importi = [&] {
        dati::Istruzione q =
            esegui(QStringLiteral("select totale_imponibile, iva, totale_fattura from %1 where id_fattura = ?")
                       .arg(tabella_testata(archivio)),
                   {chiave});
        return q.next() ? QList<qint64>{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()}
                        : QList<qint64>{};
    };
    QCOMPARE(importi(), (QList<qint64>{d.totali->imponibile.db(), d.totali->iva.db(), d.totali->da_pagare.db()}));
    QCOMPARE(conta_elementi_fatturati(chiave), 2);
    QCOMPARE(conta_elementi(chiave), 0);
    QVERIFY(!amb->valore(QStringLiteral("select 1 from documenti_aperti where id_fattura = ?"), {chiave}).isValid());

    // A stored line with what no window writes, and no discount or unit: reopened and saved
    // again, every line is stored as it was.
    amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, id_articolo, quantita, prezzo_unitario,"
                            " aliquota_iva, stato, perc_deducibile, contropartita, commessa)"
                            " values (?, ?, 3, 1, 22, ?, 50, 7, 9)"),
             {chiave, a, entrata ? QVariant() : QVariant(0)});
    const QStringList prima = archiviato(archivio, chiave).mid(1);
    QVERIFY(apri_nel_buffer(chiave));
    QCOMPARE(conta_elementi(chiave), 3);
    d.righe = righe_documento(chiave);
    calcola_documento(d);
    e = salva_documento(d);
    QVERIFY2(e.riuscito, qPrintable(e.errore));
    QVERIFY(!e.nuovo);
    QCOMPARE(archiviato(archivio, chiave).mid(1), prima);
    QCOMPARE(importi().first(), d.totali->imponibile.db());

    // A line less, saved again: the stored lines and the totals follow.
    d.righe.removeLast();
    calcola_documento(d);
    QVERIFY(salva_documento(d).riuscito);
    QCOMPARE(conta_elementi_fatturati(chiave), 2);
    QCOMPARE(importi(), (QList<qint64>{d.totali->imponibile.db(), d.totali->iva.db(), d.totali->da_pagare.db()}));

    const dati::Esito eliminato = cancella_documento(archivio, chiave);
    QVERIFY(eliminato);
    QCOMPARE(eliminato.righe, 1);
    QVERIFY(importi().isEmpty());
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QVERIFY(amb->messaggi.testi().isEmpty()); // the core opens no box
}

namespace {

// A document of kind `g` that passes every save check, its fields given as values (number 7 of
// 5 March 2015, due 4 April, immediate VAT, no further discount) with one line of 100 at 22 %.
Documento documento_tipizzato(Genere g)
{
    const bool entrata = g == Genere::Entrata;
    prova::Cliente parte;
    parte.tipo_cf = entrata ? 2 : 1;
    const qint64 a = articolo(QStringLiteral("A1"), 100, 22);
    Documento d;
    d.genere = g;
    d.id_fattura = QStringLiteral("TIPIZZATO");
    d.tipologia_fattura = specie(g).tipo;
    d.numerazione = specie(g).numerazione;
    d.descrizione_tipologia = QStringLiteral("Fattura");
    d.id_cliente = prova::cliente(parte);
    d.id_magazzino =
        dati::inserisci(QStringLiteral("magazzini"), {dati::Colonna{QStringLiteral("nome"), QStringLiteral("CENTRALE")},
                                                      dati::Colonna{QStringLiteral("priorita"), 1}})
            .id;
    d.numero = 7;
    d.data = QDate(2015, 3, 5);
    d.scadenza = QDate(2015, 4, 4);
    d.esigibilita_iva = Esigibilita::Immediata;
    if (g == Genere::Impresa)
        d.sconto_ulteriore = 0.0;
    if (g == Genere::Professionista)
        d.cassa = Cassa{};
    d.righe = {riga_documento(RigaElemento{a, 1, 100, 22, QStringLiteral("PZ"), 0}, !entrata)};
    return d;
}

// The header columns the typed fields fill, as stored, joined by "|".
QString colonne_tipizzate(Genere g, const QString &chiave)
{
    const QString colonne = g == Genere::Entrata
                                ? QStringLiteral("numero, data, scadenza_fattura, totale_fattura from fatture_entrata")
                                : QStringLiteral("numero, data, scadenza_fattura, totale_fattura, ult_perc_sconto,"
                                                 " esigibilita_iva, art17 from fatture_uscita");
    dati::Istruzione q =
        esegui(QStringLiteral("select ") + colonne + QStringLiteral(" where id_fattura = ?"), {chiave});
    QStringList valori;
    if (q.next())
        for (int i = 0; i < q.colonne(); ++i)
            valori << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
    return valori.join(QLatin1Char('|'));
}

} // namespace

void TestDocuments::valori_tipizzati_data()
{
    // A document given as values (not typed in boxes) is stored as its values say.
    QTest::addColumn<int>("genere");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QDate>("scadenza"); // invalid: none given
    QTest::addColumn<double>("sconto");  // the further discount of a business document
    QTest::addColumn<int>("esigibilita");
    QTest::addColumn<QString>("attese"); // number, date, due date, total (ten-thousandths), [discount, VAT code, art17]
    const int I = int(Esigibilita::Immediata), D = int(Esigibilita::Differita), S = int(Esigibilita::Scissione);
    QTest::newRow("impresa") << int(Genere::Impresa) << QDate(2015, 3, 5) << QDate(2015, 4, 4) << 0.0 << I
                             << "7|2015-03-05|2015-04-04|1220000|0|I|0";
    QTest::newRow("impresa differita, senza scadenza")
        << int(Genere::Impresa) << QDate(2016, 2, 29) << QDate() << 0.0 << D << "7|2016-02-29|null|1220000|0|D|0";
    // Split payment: what is due is the taxable amount alone, 100 less 10 %.
    QTest::newRow("impresa, scissione e sconto") << int(Genere::Impresa) << QDate(2015, 12, 31) << QDate(2016, 1, 30)
                                                 << 10.0 << S << "7|2015-12-31|2016-01-30|900000|10|S|1";
    // A professional's header has no further discount and no split payment.
    QTest::newRow("professionista differita") << int(Genere::Professionista) << QDate(2015, 3, 5) << QDate(2015, 4, 4)
                                              << 0.0 << D << "7|2015-03-05|2015-04-04|1220000|null|D|null";
    QTest::newRow("entrata") << int(Genere::Entrata) << QDate(2015, 1, 1) << QDate(2015, 1, 31) << 0.0 << I
                             << "7|2015-01-01|2015-01-31|1220000";
}

void TestDocuments::valori_tipizzati()
{
    QFETCH(int, genere);
    QFETCH(QDate, data);
    QFETCH(QDate, scadenza);
    QFETCH(double, sconto);
    QFETCH(int, esigibilita);
    QFETCH(QString, attese);
    const Genere g = Genere(genere);
    Documento d = documento_tipizzato(g);
    d.data = data;
    d.scadenza = scadenza.isValid() ? Campo<QDate>(scadenza) : Campo<QDate>();
    if (d.sconto_ulteriore)
        d.sconto_ulteriore = sconto;
    d.esigibilita_iva = Esigibilita(esigibilita);
    calcola_documento(d);
    const dati::Esito e = salva_documento(d);
    QVERIFY2(e.riuscito, qPrintable(e.errore));
    QCOMPARE(colonne_tipizzate(g, d.id_fattura), attese);
}

void TestDocuments::caselle_illeggibili_in_ordine_data()
{
    // Boxes as the editor reads them ("campo=testo"), several wrong at once: the save refuses the
    // document at the first check in order, with that check's message, and stores nothing.
    QTest::addColumn<int>("genere");
    QTest::addColumn<QStringList>("caselle");
    QTest::addColumn<QString>("messaggio"); // empty: stored
    const int impresa = int(Genere::Impresa), professionista = int(Genere::Professionista),
              entrata = int(Genere::Entrata);
    const auto riga = [](const char *nome, int g, const QStringList &caselle, const QString &messaggio) {
        QTest::newRow(nome) << g << caselle << messaggio;
    };
    riga("impresa, tutto letto", impresa, {"data= 5/3/15 ", "scadenza=", "esigibilita= s ", "sconto=2,5"}, "");
    riga("impresa, senza cliente prima del numero", impresa, {"cliente=", "numero=dieci", "data=x"},
         "Errore: Selezionare un cliente.");
    riga("impresa, numero prima della data", impresa, {"numero=7,5", "data=31/02/2015", "esigibilita=X"},
         "Errore: Numero Documento errato.");
    riga("impresa, sconto prima della data", impresa, {"sconto=2.5", "data=31/02/2015"},
         "Errore: Sconto ulteriore errato.\r\n" + suggerimento_numero(QStringLiteral("2.5")));
    riga("impresa, data prima della scadenza", impresa, {"data=5/13/2015", "scadenza=domani"},
         "Errore: Inserire una data corretta. ");
    riga("impresa, scadenza prima dell'esigibilità", impresa, {"scadenza=4/4", "esigibilita=X"},
         "Avvertimento: Inserire una data di scadenza fattura corretta. ");
    riga("impresa, righe prima dell'esigibilità", impresa, {"righe=", "esigibilita=X"},
         "Errore: Bisogna inserire almeno un articolo nel documento.");
    riga("impresa, esigibilità", impresa, {"esigibilita=DI"}, "Errore: Esigibilta I.V.A. deve essere D, I oppure S.");
    riga("professionista, numero prima dell'esigibilità", professionista, {"numero=", "esigibilita=S"},
         "Errore: Numero Documento errato.");
    riga("professionista, esigibilità S", professionista, {"esigibilita=s"},
         "Errore: Esigibilita I.V.A. deve essere D oppure I.");
    riga("entrata, numero prima della data", entrata, {"numero=x", "data=x", "scadenza="},
         "Errore: Numero del documento errato.");
    riga("entrata, data prima della scadenza", entrata, {"data=29/02/2015", "scadenza="},
         "Errore: Inserire una data corretta.");
    riga("entrata, scadenza vuota", entrata, {"scadenza="},
         "Errore: Inserire una data di scadenza  documento corretta. ");
}

void TestDocuments::caselle_illeggibili_in_ordine()
{
    QFETCH(int, genere);
    QFETCH(QStringList, caselle);
    QFETCH(QString, messaggio);
    const Genere g = Genere(genere);
    Documento d = documento_tipizzato(g);
    for (const QString &c : caselle) {
        const QString campo = c.section(QLatin1Char('='), 0, 0), testo = c.section(QLatin1Char('='), 1);
        if (leggi_casella(d, campo, testo))
            continue;
        if (campo == QLatin1String("cliente"))
            d.id_cliente = -1;
        else if (campo == QLatin1String("righe"))
            d.righe.clear();
        else
            QFAIL(qPrintable(c));
    }
    calcola_documento(d);
    const dati::Esito e = salva_documento(d);
    QCOMPARE(e.errore, messaggio);
    QCOMPARE(e.riuscito, messaggio.isEmpty());
    QCOMPARE(documento_archiviato(archivio_di(g), d.id_fattura), messaggio.isEmpty());
}

void TestDocuments::finestra_e_valore_stesse_righe_data()
{
    righe_per_genere();
}

void TestDocuments::finestra_e_valore_stesse_righe()
{
    // A document made in its editor, every box of the header filled, and the same document given
    // to the core as a value: the two saves store the same rows.
    QFETCH(int, genere);
    const Genere g = Genere(genere);
    const bool entrata = g == Genere::Entrata, impresa = g == Genere::Impresa;
    prova::azienda();
    prova::Cliente parte;
    parte.tipo_cf = entrata ? 2 : 1;
    parte.sconto_ulteriore = 10;
    const qint64 id_parte = prova::cliente(parte);
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    const qint64 a2 = articolo(QStringLiteral("A2"), 5, 10);
    const qint64 deposito = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('CENTRALE', 1)"));
    const qint64 metodo = amb->sql(QStringLiteral("insert into modalita_pagamenti (modalita) values ('Bonifico')"));
    const qint64 conto = amb->sql(QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto, swift)"
                                                 " values ('BANCA UNO', 'IT60X0542811101000000123456', 'BPMOIT22')"));
    const qint64 agente =
        amb->sql(QStringLiteral("insert into agenti (codice_agente, percentuale_provvigione) values ('AG1', 5)"));
    const QList<RigaElemento> righe{{a1, 2, 10, 22, QStringLiteral("PZ"), 5},
                                    {a2, 1.5, 5, 10, QStringLiteral("KG"), 0}};

    registra_finestre_documents();
    registra_finestre_articles();
    auto *f = apri<EditoreDocumento>(QString::fromLatin1(specie(g).finestra));
    QVERIFY(f);
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), specie(g).tipo));
    QVERIFY(premi(f, "Command6"));
    scegli_riga(f, "List3", id_parte);
    for (const RigaElemento &r : righe) {
        scegli_riga(f, "List4", r.id_articolo);
        scrivi(f, "Text5", numero_testo(r.quantita));
        scrivi(f, "Text6", numero_testo(r.prezzo_unitario));
        scrivi(f, "Text7", numero_testo(r.aliquota_iva));
        scrivi(f, "Text31", numero_testo(r.sconto));
        scrivi(f, "Text19", r.unita_misura);
        QVERIFY(premi(f, "Command3"));
    }
    // The boxes by name: texts typed, combos chosen by id or typed.
    QVariantMap caselle{{"Text17", "rif. ddt 12"}, {"Text18", "ord 7"}, {"Combo2", metodo}};
    if (entrata)
        caselle.insert({{"Text14", "05/03/2015"},
                        {"Text15", "15"},
                        {"Text8", "05/04/2015"},
                        {"Combo6", deposito},
                        {"Text30", "bartolini\nsede"},
                        {"Text32", "acq 9"}});
    else
        caselle.insert({{"Text8", "ufabcd"}, {"Text22", "cig1"}, {"Text38", "cup1"}, {"Combo9", 2}, {"Combo6", conto}});
    if (impresa)
        caselle.insert({{"Combo8", deposito},
                        {"Combo7", agente},
                        {"Combo10", "s"},
                        {"Text30", "bartolini"},
                        {"Text20", "0123"},
                        {"Text32", "via verdi 5\nmilano"}});
    if (g == Genere::Professionista)
        caselle.insert({{"Combo3", "i"}});
    const QStringList trasporto{"corriere", "vendita", "3", "franco", "scatole", "Milano", "5/3 9.00", "12", "10"};
    const char *const caselle_trasporto[] = {"Combo3", "Combo4", "Text23", "Text24", "Text25",
                                             "Text26", "Text27", "Text28", "Text29"};
    if (g != Genere::Professionista)
        for (int i = 0; i < trasporto.size(); ++i)
            caselle.insert(QString::fromLatin1(caselle_trasporto[i]), trasporto[i]);
    for (auto i = caselle.cbegin(); i != caselle.cend(); ++i) {
        QWidget *w = controllo<QWidget>(f, qPrintable(i.key()));
        if (auto *c = qobject_cast<QComboBox *>(w); c && i.value().typeId() != QMetaType::QString)
            QVERIFY(seleziona_combo(c, i.value().toLongLong()));
        else if (c)
            c->setEditText(i.value().toString());
        else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            t->setPlainText(i.value().toString());
        else
            controllo<QLineEdit>(f, qPrintable(i.key()))->setText(i.value().toString());
    }
    if (!entrata)
        controllo<QPlainTextEdit>(f, "Text33")->setPlainText(QStringLiteral("consegna al mattino"));
    const QString chiave = f->id_fattura_corrente;
    amb->messaggi.risposte.enqueue(false); // no print
    QVERIFY(premi(f, "Command9"));
    QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")),
             qPrintable(amb->messaggi.testi().join(QLatin1Char('|'))));
    const QStringList dalla_finestra = archiviato(archivio_di(g), chiave);
    QVERIFY(cancella_documento(archivio_di(g), chiave));

    Documento d;
    d.genere = g;
    d.id_fattura = QStringLiteral("VALORE");
    d.tipologia_fattura = specie(g).tipo;
    d.numerazione = specie(g).numerazione;
    d.descrizione_tipologia = impresa   ? QStringLiteral("Fattura")
                              : entrata ? QStringLiteral("FATTURA ACQUISTO")
                                        : QStringLiteral("Fattura professionista");
    d.id_cliente = id_parte;
    d.data = QDate(2015, 3, 5);
    d.riferimento_bolla = QStringLiteral("rif. ddt 12");
    d.numero_ordine = QStringLiteral("ord 7");
    d.id_modalita_pagamento = metodo;
    d.modalita_pagamento = QStringLiteral("Bonifico");
    for (const RigaElemento &r : righe)
        d.righe << riga_documento(r, !entrata);
    if (entrata) {
        d.numero = 15;
        d.scadenza = QDate(2015, 4, 5);
        d.id_magazzino = deposito;
        d.vettore = QStringLiteral("bartolini\nsede");
        d.riferimento_acquisto = QStringLiteral("acq 9");
    } else {
        d.numero = 1;
        d.scadenza = QDate(2015, 4, 4); // proposed by the save, 30 days on
        d.note = QStringLiteral("consegna al mattino");
        d.codice_destinatario = QStringLiteral("ufabcd");
        d.cig = QStringLiteral("cig1");
        d.cup = QStringLiteral("cup1");
        d.id_condizione_pagamento = 2;
        d.id_conto_bancario = conto;
    }
    if (g != Genere::Professionista)
        d.trasporto = Trasporto{trasporto[0], trasporto[1], trasporto[2], trasporto[3], trasporto[4],
                                trasporto[5], trasporto[6], trasporto[7], trasporto[8]};
    if (impresa) {
        d.id_magazzino = deposito;
        d.id_agente = agente;
        d.sconto_ulteriore = 10.0; // the party's
        d.esigibilita_iva = Esigibilita::Scissione;
        d.vettore = QStringLiteral("bartolini");
        d.partita_iva_vettore = QStringLiteral("0123");
        d.destinazione_indirizzo = QStringLiteral("via verdi 5\nmilano");
    }
    if (g == Genere::Professionista) {
        d.esigibilita_iva = Esigibilita::Immediata;
        // The company's rates.
        d.cassa = Cassa{4, 22, 20, std::nullopt, std::nullopt, QStringLiteral("TC22"), QStringLiteral("RT01")};
    }
    calcola_documento(d);
    const dati::Esito e = salva_documento(d);
    QVERIFY2(e.riuscito, qPrintable(e.errore));
    QCOMPARE(archiviato(archivio_di(g), d.id_fattura), dalla_finestra);
}

void TestDocuments::tipologia_scomparsa()
{
    // The type goes from the register while a document of it is open: the save is refused, and
    // no document is stored under a type no longer there with the figures of another moment.
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    const QString chiave = f->id_fattura_corrente;
    amb->sql(QStringLiteral("delete from tipologie_documenti where tipo = 1"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(amb->messaggi.testi(), QStringList{QStringLiteral("Errore: Selezionare la tipologia del documento.")});
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(conta_elementi(chiave), 1);
}

// ---------------------------------------------------------------------------------------------
// Save transaction

void TestDocuments::salvataggio_con_guasto_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("testata rifiutata")
        << "create temp trigger guasto before insert on fatture_uscita begin select raise(abort, 'disco pieno'); end"
        << "Errore: disco pieno";
    QTest::newRow("conteggio diverso")
        << "create temp trigger guasto after insert on elementi_fatturati when new.stato = 0 begin"
           " insert into elementi_fatturati (id_fattura, stato) values (new.id_fattura, 1); end"
        << "Errore: Perdita di dati possibile per questa fattura ricomporre la fattura.";
    QTest::newRow("buffer non svuotato")
        << "create temp trigger guasto before delete on elementi begin select raise(abort, 'bloccato'); end"
        << "Errore: bloccato";
}

void TestDocuments::salvataggio_con_guasto()
{
    QFETCH(QString, guasto);
    QFETCH(QString, messaggio);
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    const qint64 a2 = articolo(QStringLiteral("A2"), 5, 10);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("2")}, {a2, QStringLiteral("1")}});
    const QString chiave = f->id_fattura_corrente;
    QCOMPARE(conta_elementi(chiave), 2);

    amb->sql(guasto);
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    // Nothing written, the buffer kept, the failure said and no success after it.
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QCOMPARE(conta_elementi(chiave), 2);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.last().testo, messaggio);
    QCOMPARE(amb->messaggi.mostrati.last().icona, piattaforma::Icona::Critica);
    QCOMPARE(f->id_fattura_corrente, chiave);

    // Mended, the same document is saved.
    amb->sql(QStringLiteral("drop trigger guasto"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")));
    QCOMPARE(conta_elementi_fatturati(chiave), 2);
    QCOMPARE(conta_elementi(chiave), 0);
}

void TestDocuments::modifica_con_guasto()
{
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("2")}, {a1, QStringLiteral("3")}});
    const QString chiave = f->id_fattura_corrente;
    QVERIFY(premi(f, "Command9"));
    const qint64 id_numero = amb->valore(QStringLiteral("select id_numero from fatture_uscita")).toLongLong();

    f->id_numero_passato = id_numero;
    f->aggiorna_fattura();
    QCOMPARE(conta_elementi(chiave), 2);
    seleziona_riga(controllo<QListWidget>(f, "List1"), 2);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(f, "Command5"));
    QCOMPARE(conta_elementi(chiave), 1);

    amb->sql(QStringLiteral("create temp trigger guasto before update on fatture_uscita begin"
                            " select raise(abort, 'disco pieno'); end"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(amb->messaggi.mostrati.last().testo, QStringLiteral("Errore: disco pieno"));
    QVERIFY(!amb->messaggi.testi().join(QLatin1Char('|')).contains(QStringLiteral("MODIFICATO")));
    QCOMPARE(conta_elementi_fatturati(chiave), 2); // the stored lines as they were
    QCOMPARE(conta_elementi(chiave), 1);           // the edit kept
    QCOMPARE(amb->valore(QStringLiteral("select totale_imponibile from fatture_uscita")).toLongLong(), 500000);
}

// The save's own promise about the key, without an editor to reset it afterwards: a document
// saved is let go (its key and its buffer rows), a save that fails keeps both as they were, so
// that the user can mend the document and save it again.
void TestDocuments::salvataggio_e_chiave_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("salvato");
    QTest::newRow("nuovo") << "nuovo" << true;
    QTest::newRow("modificato") << "modificato" << true;
    QTest::newRow("controllo fallito") << "senza righe" << false;
    QTest::newRow("scrittura fallita") << "guasto" << false;
    QTest::newRow("modifica fallita") << "modificato, guasto" << false;
}

void TestDocuments::salvataggio_e_chiave()
{
    QFETCH(QString, caso);
    QFETCH(bool, salvato);
    const auto chiave_tenuta = [](const QString &chiave) {
        return valore_singolo(QStringLiteral("select id_sessione from documenti_aperti where id_fattura = ?"), {chiave})
            .toString();
    };
    const std::optional<QString> chiave = nuova_chiave_documento();
    QVERIFY(chiave);
    Documento d = ordine_con_una_riga(*chiave, 5, 1, QDate(2015, 3, 5));
    if (caso.startsWith(QLatin1String("modificato"))) {
        QVERIFY(salva_documento(d).riuscito);
        QVERIFY(prendi_chiave(*chiave));
        d.righe << d.righe.first();
        calcola_documento(d);
    }
    QCOMPARE(chiave_tenuta(*chiave), id_sessione_corrente);
    riga_buffer(*amb, *chiave, 1, 100, 0, 22);
    if (caso == QLatin1String("senza righe"))
        d.righe.clear();
    if (caso.endsWith(QLatin1String("guasto")))
        amb->sql(QStringLiteral("create temp trigger guasto after insert on elementi_fatturati begin"
                                " select raise(abort, 'disco pieno'); end"));

    const dati::Esito e = salva_documento(d);
    QCOMPARE(e.riuscito, salvato);
    QCOMPARE(chiave_tenuta(*chiave), salvato ? QString() : id_sessione_corrente);
    QCOMPARE(conta_elementi(*chiave), salvato ? 0 : 1);
    QVERIFY(amb->messaggi.testi().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Open and reset never carry a choice over

void TestDocuments::apertura_non_eredita()
{
    const qint64 metodo = amb->sql(QStringLiteral("insert into modalita_pagamenti (modalita) values ('BONIFICO')"));
    const qint64 conto = amb->sql(QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto, swift)"
                                                 " values ('BANCA UNO', 'IT60X0542811101000000123456', 'BPMOIT22')"));
    const qint64 agente = amb->sql(QStringLiteral("insert into agenti (codice_agente, percentuale_provvigione)"
                                                  " values ('AG1', 5)"));
    const qint64 agente_senza = amb->sql(QStringLiteral("insert into agenti (codice_agente) values ('AG2')"));
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();

    // Document A with method, condition, bank and agent.
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo2"), metodo));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo9"), 2));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo6"), conto));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo7"), agente));
    QVERIFY(premi(f, "Command9"));
    // Document B with none of them (the deposit stays chosen: a new one each time).
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo8"), 1));
    QVERIFY(premi(f, "Command6"));
    scegli_riga(f, "List3", c);
    scegli_riga(f, "List4", a1);
    QVERIFY(premi(f, "Command3"));
    QVERIFY(premi(f, "Command9"));
    const QString sql =
        QStringLiteral("select id_modalita_pagamento, id_condizione_pagamento, coalesce(abi_cab_cc, ''),"
                       " agente, percentuale_provvigione_fattura from fatture_uscita where numero = ?");
    const auto riga = [&](int numero) {
        dati::Istruzione q = esegui(sql, {numero});
        q.next();
        return QVariantList{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                            q.value(3).toLongLong(), q.value(4)};
    };
    const QVariantList a = riga(1), b = riga(2);
    QCOMPARE(a, (QVariantList{metodo, qint64(2), QStringLiteral("IT60X0542811101000000123456"), agente, 5.0}));
    QCOMPARE(b.mid(0, 4), (QVariantList{qint64(0), qint64(-1), QString(), qint64(-1)}));

    // Open A, then B, re-save B: nothing of A comes along.
    f->id_numero_passato =
        amb->valore(QStringLiteral("select id_numero from fatture_uscita where numero = 1")).toLongLong();
    f->aggiorna_fattura();
    QCOMPARE(f->modalita_pagamento_corrente, metodo);
    QCOMPARE(f->id_conto_bancario, conto);
    QCOMPARE(f->id_agente_corrente, agente);
    f->id_numero_passato =
        amb->valore(QStringLiteral("select id_numero from fatture_uscita where numero = 2")).toLongLong();
    f->aggiorna_fattura();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(riga(2).mid(0, 4), b.mid(0, 4));

    // Re-saving A keeps its own choices; an agent without a percentage stores 0.
    f->id_numero_passato =
        amb->valore(QStringLiteral("select id_numero from fatture_uscita where numero = 1")).toLongLong();
    f->aggiorna_fattura();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(riga(1), a);
    f->id_numero_passato =
        amb->valore(QStringLiteral("select id_numero from fatture_uscita where numero = 1")).toLongLong();
    f->aggiorna_fattura();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo7"), agente_senza));
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(riga(1).at(4), QVariant(0.0));
}

void TestDocuments::azzera_non_eredita()
{
    const qint64 metodo = amb->sql(QStringLiteral("insert into modalita_pagamenti (modalita) values ('BONIFICO')"));
    const qint64 conto = amb->sql(QStringLiteral("insert into conti_bancari (nome_conto, coordinate_conto)"
                                                 " values ('BANCA UNO', 'IT60X')"));
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo2"), metodo));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo6"), conto));
    QVERIFY(premi(f, "Command1"));
    QCOMPARE(controllo<QComboBox>(f, "Combo2")->currentText(), QString());
    QCOMPARE(controllo<QComboBox>(f, "Combo7")->currentText(), QStringLiteral("nessuno"));
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    QVERIFY(premi(f, "Command9"));
    dati::Istruzione q =
        esegui(QStringLiteral("select id_modalita_pagamento, modalita_pagamento, abi_cab_cc, codice_conto"
                              " from fatture_uscita"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), qint64(0));
    QVERIFY(q.value(1).isNull());
    QVERIFY(q.value(2).isNull());
    QVERIFY(q.value(3).isNull());
}

void TestDocuments::chiavi_lasciate_senza_righe()
{
    // "Genera ", opening another document, the reset and closing the editor each leave their key
    // without buffer rows and let it go.
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    prova::Documento d;
    d.cliente = c;
    d.righe = {prova::Riga{1, 10, 22, 0, a1}};
    const qint64 archiviato = prova::documento(d);
    Fatture_uscita *f = apri_editore();
    const auto lasciata = [&](const QString &chiave) {
        return conta_elementi(chiave) == 0 &&
               !amb->valore(QStringLiteral("select 1 from documenti_aperti where id_fattura = ?"), {chiave}).isValid();
    };

    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    const QString prima = f->id_fattura_corrente;
    QVERIFY(premi(f, "Command6")); // "Genera " again
    QVERIFY(lasciata(prima));
    const QString seconda = f->id_fattura_corrente;
    scegli_riga(f, "List4", a1);
    QVERIFY(premi(f, "Command3"));
    f->id_numero_passato = archiviato; // another document opened
    f->aggiorna_fattura();
    QVERIFY(lasciata(seconda));
    const QString terza = f->id_fattura_corrente;
    QCOMPARE(conta_elementi(terza), 1);
    QVERIFY(premi(f, "Command1")); // reset
    QVERIFY(lasciata(terza));
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("2")}});
    const QString quarta = f->id_fattura_corrente;
    f->close(); // the window closed
    QVERIFY(lasciata(quarta));
    // The stored document's lines were never touched.
    QCOMPARE(conta_elementi_fatturati(prova::chiave(archiviato)), 1);
}

void TestDocuments::eliminazione_con_pagamento()
{
    const qint64 id = documento(*amb, 1, 1, 1, QStringLiteral("2015-01-01"), QStringLiteral("K"));
    amb->sql(QStringLiteral("insert into elementi_fatturati (id_fattura, stato) values ('K', 0)"));
    amb->sql(QStringLiteral("insert into pagamenti (id_numero_fattura_pagata, importo_pagato) values (?, 10000)"),
             {id});
    Fatture_uscita *f = apri_editore();
    f->id_numero_passato = id;
    f->aggiorna_fattura();
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command7"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: Il documento non può essere cancellato perchè vi è "
                                        "registrato uno o più pagamenti per quest'ultimo.")});
    QCOMPARE(conta_elementi_fatturati(QStringLiteral("K")), 1);
    // A document never stored: nothing happens, nothing is said.
    QVERIFY(premi(f, "Command1"));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    QVERIFY(premi(f, "Command6"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command7"));
    QVERIFY(amb->messaggi.testi().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Party searches and the article choice

void TestDocuments::ricerche_clienti_data()
{
    QTest::addColumn<QString>("casella");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("fornitori");
    QTest::addColumn<QStringList>("trovati");
    QTest::newRow("nome con apostrofo") << "Text4"
                                        << "d'angelo" << false << QStringList{"D'ANGELO SRL"};
    QTest::newRow("nome in mezzo") << "Text4"
                                   << "ange" << false << QStringList{"D'ANGELO SRL"};
    QTest::newRow("percento letterale") << "Text4"
                                        << "100%" << false << QStringList{"SCONTO 100% SPA"};
    QTest::newRow("fornitori") << "Text4"
                               << "srl" << true << QStringList{"FORNITORE SRL"};
    QTest::newRow("partita iva all'inizio") << "Text40"
                                            << "0123" << false << QStringList{"D'ANGELO SRL"};
    QTest::newRow("partita iva non in mezzo") << "Text40"
                                              << "4567" << false << QStringList{};
}

void TestDocuments::ricerche_clienti()
{
    QFETCH(QString, casella);
    QFETCH(QString, testo);
    QFETCH(bool, fornitori);
    QFETCH(QStringList, trovati);
    cliente(QStringLiteral("D'Angelo Srl"));
    amb->sql(QStringLiteral("insert into clienti (tipo_cf, ragione_sociale, citta, pi) values"
                            " (1, 'Sconto 100% Spa', 3986, '999'), (1, 'Sconto 1000 Spa', 3986, '998'),"
                            " (2, 'Fornitore Srl', 3986, '01234')"));
    Fatture_uscita *f = apri_editore();
    controllo<QCheckBox>(f, "Check1")->setChecked(fornitori);
    scrivi(f, casella.toLatin1().constData(), testo);
    QStringList nomi;
    for (const QString &r : righe_di(f, "List3"))
        nomi << r.mid(13, 30).trimmed();
    QCOMPARE(nomi, trovati);
    QVERIFY(!controllo<QListView>(f, "List3")->currentIndex().isValid());
}

void TestDocuments::articolo_scelto_data()
{
    // proponi_prezzi of the type, then quantity, price, VAT rate, unit and discount shown.
    QTest::addColumn<QVariant>("regola");
    QTest::addColumn<QStringList>("caselle");
    QTest::newRow("prezzi proposti") << QVariant(1) << QStringList{"1", "12,5", "22", "PZ", "3"};
    QTest::newRow("nessun prezzo") << QVariant(0) << QStringList{"1", "0", "0", "PZ", "7"};
    QTest::newRow("regola vuota") << QVariant() << QStringList{"1", "", "20", "", "7"};
}

void TestDocuments::articolo_scelto()
{
    QFETCH(QVariant, regola);
    QFETCH(QStringList, caselle);
    amb->sql(QStringLiteral("update tipologie_documenti set proponi_prezzi = ? where tipo = 1"), {regola});
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    amb->sql(QStringLiteral("update clienti set sconto_accordato = 3"));
    const qint64 a = articolo(QStringLiteral("A1"), 12.5, 22);
    Fatture_uscita *f = apri_editore();
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 1));
    scegli_riga(f, "List3", c);
    scrivi(f, "Text31", QStringLiteral("7"));
    scegli_riga(f, "List4", a);
    QCOMPARE(f->id_articolo_corrente, a);
    QCOMPARE((QStringList{testo_di(f, "Text5"), testo_di(f, "Text6"), testo_di(f, "Text7"), testo_di(f, "Text19"),
                          testo_di(f, "Text31")}),
             caselle);
}

void TestDocuments::prezzi_della_tipologia_data()
{
    // One rule of the type, two uses: what a pick of an article (sale price 12,5, VAT 22 %, unit
    // PZ) proposes in the line editor -- quantity, unit, price, VAT rate, discount, "=" where the
    // box keeps its text -- and the price of a line of 2,5 taken over from a related document.
    QTest::addColumn<QVariant>("regola"); // proponi_prezzi; invalid: the type is not there
    QTest::addColumn<QVariant>("sconto"); // the party's sconto_accordato; invalid: no party
    QTest::addColumn<QStringList>("caselle");
    QTest::addColumn<double>("copiato");
    const QVariant vuota(QMetaType::fromType<int>());
    QTest::newRow("prezzi proposti") << QVariant(1) << QVariant(3) << QStringList{"1", "PZ", "12,5", "22", "3"} << 2.5;
    QTest::newRow("prezzi proposti, sconto vuoto")
        << QVariant(1) << vuota << QStringList{"1", "PZ", "12,5", "22", "0"} << 2.5;
    QTest::newRow("prezzi proposti, nessun cliente")
        << QVariant(1) << QVariant() << QStringList{"1", "PZ", "12,5", "22", "="} << 2.5;
    QTest::newRow("nessun prezzo") << QVariant(0) << QVariant(3) << QStringList{"1", "PZ", "0", "0", "="} << 0.0;
    QTest::newRow("regola vuota") << vuota << QVariant(3) << QStringList{"1", "=", "=", "=", "="} << 2.5;
    QTest::newRow("regola testo vuoto") << QVariant(QString()) << QVariant(3) << QStringList{"1", "=", "=", "=", "="}
                                        << 2.5;
    // The rule stored as an empty text, not as NULL (an older archive, or the types grid left
    // blank): still no rule, never a rule of 0.
    QTest::newRow("regola scritta vuota")
        << QVariant(QStringLiteral("")) << QVariant(3) << QStringList{"1", "=", "=", "=", "="} << 2.5;
    QTest::newRow("altra regola") << QVariant(2) << QVariant(3) << QStringList{"1", "=", "=", "=", "="} << 2.5;
    // No type chosen in the editor counts as no prices; a related document keeps its prices.
    QTest::newRow("tipologia assente") << QVariant() << QVariant(3) << QStringList{"1", "PZ", "0", "0", "="} << 2.5;
}

void TestDocuments::prezzi_della_tipologia()
{
    QFETCH(QVariant, regola);
    QFETCH(QVariant, sconto);
    QFETCH(QStringList, caselle);
    QFETCH(double, copiato);
    int tipo = 0;
    if (regola.isValid()) {
        tipo = 1;
        amb->sql(QStringLiteral("update tipologie_documenti set proponi_prezzi = ? where tipo = ?"), {regola, tipo});
    }
    const qint64 a = articolo(QStringLiteral("A1"), 12.5, 22);
    qint64 id_cliente = -1;
    if (sconto.isValid()) {
        prova::Cliente c;
        c.sconto_accordato = sconto;
        id_cliente = prova::cliente(c);
    }
    const auto p = proposta_riga(a, tipo, id_cliente);
    QVERIFY(p);
    const auto casella = [](const std::optional<QString> &t) { return t.value_or(QStringLiteral("=")); };
    QCOMPARE((QStringList{p->quantita, casella(p->unita_misura), casella(p->prezzo_unitario), casella(p->aliquota_iva),
                          casella(p->sconto)}),
             caselle);
    QVERIFY(!proposta_riga(a + 100, tipo, id_cliente)); // an article not in the register

    prova::Documento bolla;
    bolla.tipo = 2;
    bolla.righe = {prova::Riga{2, 2.5, 22, 0, a}};
    const dati::Esito e = prendi_correlato({prova::documento(bolla), QStringLiteral("NUOVA"), tipo}, nullptr);
    QVERIFY2(e, qPrintable(e.errore));
    QCOMPARE(amb->valore(QStringLiteral("select prezzo_unitario from elementi where id_fattura = 'NUOVA'")).toDouble(),
             copiato);
    QCOMPARE(amb->valore(QStringLiteral("select totale_imponibile_riga from elementi where id_fattura = 'NUOVA'"))
                 .toLongLong(),
             qint64(copiato * 2 * 10000));
}

void TestDocuments::pagamento_scisso_data()
{
    QTest::addColumn<QString>("esigibilita"); // typed in "Esigibilta I.V.A."
    QTest::addColumn<QString>("memorizzata"); // empty: the save is refused
    QTest::newRow("S") << "S"
                       << "S";
    QTest::newRow("s minuscola") << " s "
                                 << "S";
    QTest::newRow("immediata") << "i"
                               << "I";
    QTest::newRow("differita") << "D"
                               << "D";
    QTest::newRow("sconosciuta") << "X"
                                 << "";
    QTest::newRow("vuota") << ""
                           << "";
}

void TestDocuments::pagamento_scisso()
{
    QFETCH(QString, esigibilita);
    QFETCH(QString, memorizzata);
    const qint64 c = cliente(QStringLiteral("COMUNE DI MILANO"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 100, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    controllo<QComboBox>(f, "Combo10")->setEditText(esigibilita);
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    if (memorizzata.isEmpty()) {
        QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Errore: Esigibilta I.V.A. deve essere D, I oppure S."));
        QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
        return;
    }
    // The split-payment flag, the sentence and the amount due always agree with the stored code.
    const bool scissione = memorizzata == QLatin1String("S");
    dati::Istruzione q = esegui(QStringLiteral("select art17, dicituraart17, totale_imponibile, iva, totale_fattura,"
                                               " esigibilita_iva from fatture_uscita"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), scissione ? 1 : 0);
    QCOMPARE(q.value(1).toString().endsWith(QStringLiteral("scissione pagamenti / SPLIT PAYMENT")), scissione);
    QCOMPARE(q.value(2).toLongLong(), qint64(1000000));
    QCOMPARE(q.value(3).toLongLong(), qint64(220000));
    QCOMPARE(q.value(4).toLongLong(), qint64(scissione ? 1000000 : 1220000));
    QCOMPARE(q.value(5).toString(), memorizzata);
}

// ---------------------------------------------------------------------------------------------
// A new user's road: make, save, open, change, save, delete

void TestDocuments::percorso_completo()
{
    const qint64 c = cliente(QStringLiteral("Rossi Srl"), QVariant());
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    const qint64 a2 = articolo(QStringLiteral("A2"), 5, 10);
    Fatture_uscita *f = apri_editore();
    QVERIFY(f);
    QCOMPARE(controllo<QComboBox>(f, "Combo5")->itemText(0), QStringLiteral("Fattura"));

    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("2")}, {a2, QStringLiteral("1")}});
    const QString chiave = f->id_fattura_corrente;
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("1"));
    QCOMPARE(controllo<QListWidget>(f, "List1")->count(), 4);
    QCOMPARE(testo_di(f, "Text1"), QStringLiteral("25,00"));
    QCOMPARE(testo_di(f, "Text3"), QStringLiteral("4,90"));
    QCOMPARE(testo_di(f, "Text12"), QStringLiteral("29,90"));
    QCOMPARE(testo_di(f, "Text7"), QStringLiteral("20")); // the line editor emptied
    // Notes of several lines are kept as typed.
    controllo<QPlainTextEdit>(f, "Text33")->setPlainText(QStringLiteral("Consegna al mattino\nCitofonare"));
    // The transport data are stored upper-cased, each in its column.
    const QStringList trasporto{"corriere", "vendita",  "3",     "franco", "scatole",
                                "Milano",   "5/3 9.00", "12 kg", "10 kg"};
    const char *const caselle_trasporto[] = {"Combo3", "Combo4", "Text23", "Text24", "Text25",
                                             "Text26", "Text27", "Text28", "Text29"};
    const auto trasporto_mostrato = [&] {
        QStringList t;
        for (const char *nome : caselle_trasporto)
            t << (nome[0] == 'C' ? controllo<QComboBox>(f, nome)->currentText() : testo_di(f, nome));
        return t;
    };
    for (int i = 0; i < trasporto.size(); ++i) {
        if (caselle_trasporto[i][0] == 'C')
            controllo<QComboBox>(f, caselle_trasporto[i])->setEditText(trasporto[i]);
        else
            scrivi(f, caselle_trasporto[i], trasporto[i]);
    }

    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(false); // no print
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")));
    QCOMPARE(amb->messaggi.mostrati.last().testo, QStringLiteral("Vuoi stampare il documento?"));
    QVERIFY(f->id_fattura_corrente.isEmpty());
    dati::Istruzione q =
        esegui(QStringLiteral("select id_numero, numero, data, totale_imponibile, iva, totale_fattura,"
                              " ragione_sociale_dest, scadenza_fattura, destinazione_indirizzo,"
                              " descrizione_tipologia, ult_perc_sconto, note_fattura from fatture_uscita"));
    QVERIFY(q.next());
    const qint64 id_numero = q.value(0).toLongLong();
    QCOMPARE(q.value(1).toLongLong(), qint64(1));
    QCOMPARE(q.value(2).toString(), QStringLiteral("2015-03-05"));
    QCOMPARE(q.value(3).toLongLong(), qint64(250000));
    QCOMPARE(q.value(4).toLongLong(), qint64(49000));
    QCOMPARE(q.value(5).toLongLong(), qint64(299000));
    QCOMPARE(q.value(6).toString(), QStringLiteral("ROSSI SRL"));
    QCOMPARE(q.value(7).toString(), QStringLiteral("2015-04-04"));
    QCOMPARE(q.value(8).toString(), QStringLiteral("LO STESSO"));
    QCOMPARE(q.value(9).toString(), QStringLiteral("FATTURA"));
    QCOMPARE(q.value(10).toDouble(), 0.0);
    QCOMPARE(q.value(11).toString(), QStringLiteral("CONSEGNA AL MATTINO\nCITOFONARE"));
    q.finish();
    QStringList maiuscolo;
    for (const QString &t : trasporto)
        maiuscolo << t.toUpper();
    dati::Istruzione salvato =
        esegui(QStringLiteral("select modalita_trasporto, causale, numero_colli, porto, forma_merce,"
                              " luogo_ritiro, data_ora_inizio_ritiro, peso_lordo, peso_netto"
                              " from fatture_uscita"));
    QVERIFY(salvato.next());
    QStringList colonne_trasporto;
    for (int i = 0; i < 9; ++i)
        colonne_trasporto << salvato.value(i).toString();
    salvato.finish();
    QCOMPARE(colonne_trasporto, maiuscolo);
    QCOMPARE(trasporto_mostrato(), QStringList(9, QString())); // the reset after the save
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from elementi_fatturati where id_fattura = ? and stato = 0"),
                         {chiave})
                 .toInt(),
             2);
    QCOMPARE(conta_elementi(chiave), 0);
    // Each stored line carries the engine's net amount.
    QCOMPARE(
        amb->valore(QStringLiteral("select sum(totale_imponibile_riga) from elementi_fatturati where id_fattura = ?"),
                    {chiave})
            .toLongLong(),
        qint64(250000));

    // Open it again from code, as the list does, and change a line.
    f->id_numero_passato = id_numero;
    f->aggiorna_fattura();
    f->aggiorna_fattura(); // opened twice: still one copy of the lines
    QCOMPARE(f->id_fattura_corrente, chiave);
    QCOMPARE(conta_elementi(chiave), 2);
    QCOMPARE(testo_di(f, "Text14"), QStringLiteral("05/03/2015"));
    QCOMPARE(testo_di(f, "Text12"), QStringLiteral("29,90"));
    QCOMPARE(controllo<QPlainTextEdit>(f, "Text33")->toPlainText(), QStringLiteral("CONSEGNA AL MATTINO\nCITOFONARE"));
    QCOMPARE(trasporto_mostrato(), maiuscolo);
    auto *righe = controllo<QListWidget>(f, "List1");
    QVERIFY(righe->item(2)->text().startsWith(QStringLiteral("A1"))); // insertion order
    seleziona_riga(righe, 2);
    QCOMPARE(testo_di(f, "Text5"), QStringLiteral("2"));
    scrivi(f, "Text5", QStringLiteral("3"));
    QVERIFY(premi(f, "Command2"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Elemento Modificato.")));
    QCOMPARE(testo_di(f, "Text1"), QStringLiteral("35,00"));
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento MODIFICATO in archivio. \n")));
    QCOMPARE(amb->valore(QStringLiteral("select totale_fattura from fatture_uscita")).toLongLong(), qint64(421000));
    QCOMPARE(amb->valore(QStringLiteral("select sum(quantita) from elementi_fatturati where id_fattura = ?"), {chiave})
                 .toDouble(),
             4.0);
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 1);

    // Delete it.
    f->id_numero_passato = id_numero;
    f->aggiorna_fattura();
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(f, "Command7"));
    QVERIFY(
        amb->messaggi.mostrati.first().testo.startsWith(QStringLiteral("Confermi la cancellazione del documento? ")));
    QVERIFY(amb->messaggi.mostrati.first().testo.contains(QStringLiteral("Numero documento: %1").arg(id_numero)));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Cancellazione e effettuata con successo."));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QCOMPARE(conta_elementi(chiave), 0);
    QVERIFY(f->id_fattura_corrente.isEmpty());

    // Lines of an unsaved document go when the window closes.
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    const QString nuova = f->id_fattura_corrente;
    QCOMPARE(conta_elementi(nuova), 1);
    f->close();
    QCOMPARE(conta_elementi(nuova), 0);
}

// ---------------------------------------------------------------------------------------------
// A second copy of the program on the same db.mdb

void TestDocuments::seconda_copia_attesa_e_rinuncia()
{
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("2")}, {a1, QStringLiteral("1")}, {a1, QStringLiteral("4")}});
    const QString chiave = f->id_fattura_corrente;

    // The other copy writes for a moment: the save waits for it, then goes through whole.
    {
        AltraCopia altra(amb->file_db());
        altra.blocca("insert into sessioni (id_sessione) values ('ALTRA')", 300);
        amb->messaggi.svuota();
        QVERIFY(premi(f, "Command9"));
        QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")),
                 qPrintable(amb->messaggi.testi().join('|')));
        QCOMPARE(conta_elementi_fatturati(chiave), 3);
    }

    // The other copy holds its write past the wait: the save gives up in Italian, writes nothing
    // and keeps the edit buffer; once it lets go, the same save goes through.
    const qint64 id = amb->valore(QStringLiteral("select id_numero from fatture_uscita")).toLongLong();
    f->id_numero_passato = id;
    f->aggiorna_fattura();
    seleziona_riga(controllo<QListWidget>(f, "List1"), 2);
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(f, "Command5"));
    QCOMPARE(conta_elementi(chiave), 2);
    AltraCopia altra(amb->file_db());
    altra.blocca();
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(amb->messaggi.ultimo(), OCCUPATO);
    QVERIFY(!amb->messaggi.testi().join('|').contains(QStringLiteral("MODIFICATO")));
    QCOMPARE(conta_elementi(chiave), 2);
    QCOMPARE(conta_elementi_fatturati(chiave), 3);
    QCOMPARE(f->id_fattura_corrente, chiave);
    altra.rilascia();
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento MODIFICATO in archivio. \n")));
    QCOMPARE(conta_elementi_fatturati(chiave), 2);
}

void TestDocuments::seconda_copia_numero_doppio()
{
    // Both copies mean to store number 52 of series 1 in 2015. The other one writes it while this
    // one's save waits: the numbering checks run inside the save and see it.
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    scrivi(f, "Text15", QStringLiteral("52"));
    AltraCopia altra(amb->file_db());
    altra.blocca("insert into fatture_uscita (id_fattura, numero, data, tipologia_fattura, numerazione_fattura)"
                 " values ('ALTRA52', 52, '2015-03-05', 1, 1)",
                 300);
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Errore: Numero documento esistente.")));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita where numero = 52")).toInt(), 1);
    QCOMPARE(conta_elementi(f->id_fattura_corrente), 1);
}

void TestDocuments::seconda_copia_riga_ed_eliminazione()
{
    const qint64 c = cliente(QStringLiteral("ROSSI SRL"));
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    Fatture_uscita *f = apri_editore();
    prepara_fattura(*amb, f, c, {{a1, QStringLiteral("1")}});
    const QString chiave = f->id_fattura_corrente;
    AltraCopia altra(amb->file_db());
    altra.blocca();
    // "Inserisci Riga" refused: said, nothing written, nothing typed lost.
    scegli_riga(f, "List4", a1);
    scrivi(f, "Text5", QStringLiteral("7"));
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command3"));
    QCOMPARE(amb->messaggi.testi(), QStringList{OCCUPATO});
    QCOMPARE(conta_elementi(chiave), 1);
    QCOMPARE(testo_di(f, "Text5"), QStringLiteral("7"));
    altra.rilascia();
    QVERIFY(premi(f, "Command9"));
    const qint64 id = amb->valore(QStringLiteral("select id_numero from fatture_uscita")).toLongLong();

    // "Elimina Documento" refused: the document stays whole.
    f->id_numero_passato = id;
    f->aggiorna_fattura();
    altra.blocca();
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(f, "Command7"));
    QCOMPARE(amb->messaggi.ultimo(), OCCUPATO);
    QVERIFY(!amb->messaggi.testi().contains(QStringLiteral("Cancellazione e effettuata con successo.")));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 1);
    QCOMPARE(conta_elementi_fatturati(chiave), 1);
    altra.rilascia();
}

void TestDocuments::seconda_copia_chiave_e_documento_aperto()
{
    // Two copies drawing a key in the same second with the same random number get two keys.
    const QString mia = *nuova_chiave_documento();
    const QString sessione = id_sessione_corrente;
    id_sessione_corrente = QStringLiteral("ALTRA");
    const QString sua = *nuova_chiave_documento();
    QVERIFY(sua != mia);

    // A stored document open in a running copy is not opened again; once that copy has ended
    // (a crash too), it is.
    const qint64 id = prova::documento(prova::Documento{});
    QVERIFY(dati::blocca_sessione(QStringLiteral("ALTRA")));
    QVERIFY(prendi_chiave(prova::chiave(id)));
    id_sessione_corrente = sessione;
    Fatture_uscita *f = apri_editore();
    f->id_numero_passato = id;
    amb->messaggi.svuota();
    f->aggiorna_fattura();
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: il documento è aperto in un'altra copia del programma.")});
    QVERIFY(f->id_fattura_corrente.isEmpty());
    dati::sblocca_sessione(QStringLiteral("ALTRA"), false);
    amb->messaggi.svuota();
    f->aggiorna_fattura();
    QVERIFY(amb->messaggi.testi().isEmpty());
    QCOMPARE(f->id_fattura_corrente, prova::chiave(id));
}

void TestDocuments::seconda_copia_terminata_non_blocca_articoli()
{
    // Another copy edits a document naming the article: while it runs the article stays; once it
    // has ended abnormally, its buffer rows no longer keep it, and they are removed.
    const qint64 a1 = articolo(QStringLiteral("A1"), 10, 22);
    QVERIFY(dati::blocca_sessione(QStringLiteral("ALTRA")));
    amb->sql(QStringLiteral("insert into documenti_aperti (id_fattura, id_sessione) values ('SUA', 'ALTRA')"));
    riga_buffer(*amb, QStringLiteral("SUA"), 1, 10, 0, 22, a1);
    riga_buffer(*amb, QStringLiteral("DI NESSUNO"), 1, 10, 0, 22, a1); // a key no copy holds

    registra_finestre_articles();
    auto *finestra = apri<articoli>(QStringLiteral("articoli"));
    QVERIFY(finestra);
    const auto elimina = [&] {
        auto *lista = controllo<QListWidget>(finestra, "List1");
        finestra->carica_articoli();
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->data(Qt::UserRole).toLongLong() == a1)
                seleziona_riga(lista, i);
        QCOMPARE(finestra->id_articolo_corrente(), a1);
        amb->messaggi.svuota();
        amb->messaggi.risposte.enqueue(true);
        finestra->elimina();
    };
    elimina();
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Impossibile eliminare! Articolo movimentato")));
    QCOMPARE(conta_elementi(QStringLiteral("SUA")), 1);
    QCOMPARE(conta_elementi(QStringLiteral("DI NESSUNO")), 0);

    dati::sblocca_sessione(QStringLiteral("ALTRA"), false); // the other copy crashes
    elimina();
    QVERIFY(!amb->messaggi.testi().contains(QStringLiteral("Impossibile eliminare! Articolo movimentato")));
    QVERIFY(!amb->valore(QStringLiteral("select 1 from articoli where id_articolo = ?"), {a1}).isValid());
    QCOMPARE(conta_elementi(QStringLiteral("SUA")), 0);
    QVERIFY(!amb->valore(QStringLiteral("select 1 from documenti_aperti where id_sessione = 'ALTRA'")).isValid());
}

QTEST_MAIN(TestDocuments)
#include "test_documents.moc"
