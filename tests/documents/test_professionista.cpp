// The professional editor fattura_professionista: its totals with the fund contribution, its VAT
// and the withholding, a stored document's figures after the firm's rates change, the save checks
// in their order, numbering across years (with the date "Genera " puts first, in both outgoing
// editors), and a document saved, printed, opened again from the list, saved again and deleted as
// a user would.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "db/aggiornamento.h"
#include "documents/Fatture_uscita.h"
#include "documents/Zoom_fatture_uscita.h"
#include "documents/documento.h"
#include "documents/modello_documenti.h"
#include "documents/professional/fattura_professionista.h"
#include "documents/stampa_documento.h"
#include "einvoice/fattura_pa.h"
#include "reports/report.h"
#include "tests/documents/fixture_documents.h"
#include "tests/einvoice/valida_schema.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QXmlStreamReader>
#include <QtTest>

using namespace documenti;
using prova_documenti::testo_di;

namespace {

// The six totals boxes in the order the window shows them: fee, contribution, taxable amount,
// VAT, withholding, amount due.
const char *const TOTALI[] = {"Text2", "Text23", "Text1", "Text3", "Text20", "Text12"};
// The six at zero, each in its format, as a reset shows them.
const QStringList TOTALI_A_ZERO{"00,00", "0,00", "0,00", "0,00", "0,00", "00,00"};

EditoreDocumento *apri_editore(const char *nome = "fattura_professionista")
{
    registra_finestre_documents();
    registra_finestre_articles();
    return apri<EditoreDocumento>(QString::fromLatin1(nome));
}

QStringList caselle_totali(QWidget *f)
{
    QStringList t;
    for (const char *nome : TOTALI)
        t << testo_di(f, nome);
    return t;
}

// A professional type besides the shipped one (tipo 6, series 6, sign 1).
int tipo_professionale(AmbienteTest &amb, int tipo, int segno, int magazzino)
{
    amb.sql(QStringLiteral("insert into tipologie_documenti (tipo, nome, ordine, entrata, uscita, numerazione, segno,"
                           " magazzino, proponi_prezzi, report) values (?, ?, ?, 0, 2, ?, ?, ?, 1,"
                           " 'fattura_professionista.rpt')"),
            {tipo, QStringLiteral("Professionale %1").arg(tipo), 20 + tipo, tipo, segno, magazzino});
    return tipo;
}

qint64 cliente(const QString &nome)
{
    prova::Cliente c;
    c.ragione_sociale = nome;
    c.codfis = QStringLiteral("RSSMRA70A01F205V");
    return prova::cliente(c);
}

// Chooses the row of a model-backed list whose record id is `id`, as a click does.
bool scegli_riga(QWidget *f, const char *lista, qint64 id)
{
    auto *l = controllo<QListView>(f, lista);
    const int r = qobject_cast<ModelloRighe *>(l->model())->riga_di(id);
    if (r < 0)
        return false;
    seleziona_riga(l, r);
    return true;
}

// A new document of type `tipo` for `id_cliente`, its lines put in the buffer and the line list
// rebuilt (which recomputes the totals).
void nuovo_documento(EditoreDocumento *f, int tipo, qint64 id_cliente, const QList<prova::Riga> &righe)
{
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), tipo));
    QVERIFY(premi(f, "Command6"));
    QVERIFY(scegli_riga(f, "List3", id_cliente));
    const qint64 articolo = prova::articolo();
    for (const prova::Riga &r : righe) {
        RigaElemento e;
        e.id_articolo = articolo;
        e.quantita = r.quantita;
        e.prezzo_unitario = r.prezzo;
        e.aliquota_iva = r.aliquota;
        e.sconto = r.sconto;
        QVERIFY(inserisci_elemento(f->id_fattura_corrente, e));
    }
    f->carica_elementi();
}

// A document stored through the core, with one line of 100 at 22 %.
qint64 archiviato(int tipo, qint64 numero, const QString &data_iso)
{
    prova::Documento d;
    d.tipo = tipo;
    d.numero = numero;
    d.data = data_iso;
    return prova::documento(d);
}

// The money columns of the only stored document, in cents.
QList<qint64> importi_archiviati(AmbienteTest &amb, const QString &chiave)
{
    QList<qint64> c;
    for (const char *colonna :
         {"compenso_netto", "fp_contributo_cassa", "totale_imponibile", "iva", "fp_importo_ritenuta", "totale_fattura"})
        c << amb.valore(
                    QStringLiteral("select %1 from fatture_uscita where id_fattura = ?").arg(QLatin1String(colonna)),
                    {chiave})
                     .toLongLong() /
                 100;
    return c;
}

// The texts of the elements of `xml` whose path ends with `percorso` ("A/B"), in document order.
QStringList valori_xml(const QByteArray &xml, const QString &percorso)
{
    QStringList trovati, pila;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isEndElement()) {
            pila.removeLast();
        } else if (r.isStartElement()) {
            pila << r.name().toString();
            if (pila.join(QLatin1Char('/')).endsWith(QLatin1Char('/') + percorso)) {
                // Read to its end element, which is then no longer met.
                trovati << r.readElementText(QXmlStreamReader::IncludeChildElements);
                pila.removeLast();
            }
        }
    }
    return trovati;
}

} // namespace
Q_DECLARE_METATYPE(QList<prova::Riga>)

class TestProfessionista : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
    }
    void cleanup()
    {
        chiudi_tutte_le_finestre();
        amb.reset();
    }

    void totali_data();
    void totali();
    void percentuale_cassa_negativa();
    void cifre_salvate_data();
    void cifre_salvate();
    void tipi_timbrati_dall_aggiornamento_data();
    void tipi_timbrati_dall_aggiornamento();
    void controlli_data();
    void controlli();
    void numerazione_tra_anni_data();
    void numerazione_tra_anni();
    void cliente_senza_comune();
    void senza_documento_data();
    void senza_documento();
    void scheda_articolo_data();
    void scheda_articolo();
    void percorso_completo();

private:
    std::unique_ptr<AmbienteTest> amb;
};

// ---------------------------------------------------------------------------------------------
// Totals: shown, stored, and adding up

void TestProfessionista::totali_data()
{
    QTest::addColumn<int>("segno");
    QTest::addColumn<QList<prova::Riga>>("righe");
    QTest::addColumn<QStringList>("attesi"); // the six boxes, in the window's order

    // The company's rates: 4 % fund contribution, 22 % VAT on it, 20 % withholding on the fee.
    QTest::newRow("mille al 22") << 1 << QList<prova::Riga>{{2, 300, 22, 0}, {1, 400, 22, 0}}
                                 << QStringList{"1000,00", "40,00", "1040,00", "228,80", "200,00", "1068,80"};
    QTest::newRow("segno -1") << -1 << QList<prova::Riga>{{1, 1000, 22, 0}}
                              << QStringList{"-1000,00", "-40,00", "-1040,00", "-228,80", "-200,00", "-1068,80"};
    QTest::newRow("nessuna riga") << 1 << QList<prova::Riga>{}
                                  << QStringList{"00,00", "0,00", "0,00", "0,00", "0,00", "00,00"};
    // A fee of 10.125 shows 10,13 and its contribution 0.405 shows 0,41, while their sum 10.53
    // is rounded once; the withholding 2.025 shows 2,03.
    QTest::newRow("mezzo centesimo") << 1 << QList<prova::Riga>{{1, 10.125, 22, 0}}
                                     << QStringList{"10,13", "0,41", "10,53", "2,32", "2,03", "10,82"};
    // The amount due is the sum of the figures shown: 104,07 + 22,90 - 20,01, not the 106,95
    // of the unrounded amounts.
    QTest::newRow("dovuto dalle cifre mostrate") << 1 << QList<prova::Riga>{{1, 100.07, 22, 0}}
                                                 << QStringList{"100,07", "4,00", "104,07", "22,90", "20,01", "106,96"};
    QTest::newRow("sconto e aliquote diverse") << 1 << QList<prova::Riga>{{3, 50, 22, 10}, {1, 200, 0, 0}}
                                               << QStringList{"335,00", "13,40", "348,40", "32,65", "67,00", "314,05"};
    QTest::newRow("sotto dieci") << 1 << QList<prova::Riga>{{1, 5, 22, 0}}
                                 << QStringList{"05,00", "0,20", "5,20", "1,14", "1,00", "05,34"};
}

void TestProfessionista::totali()
{
    QFETCH(int, segno);
    QFETCH(QList<prova::Riga>, righe);
    QFETCH(QStringList, attesi);
    const int tipo = segno == 1 ? 6 : tipo_professionale(*amb, 30, -1, 0);
    const qint64 c = cliente(QStringLiteral("STUDIO BIANCHI"));
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    nuovo_documento(f, tipo, c, righe);
    QCOMPARE(caselle_totali(f), attesi);
    if (righe.isEmpty())
        return;

    // What is stored is what is shown, and the amount due is taxable + VAT - withholding.
    const QString chiave = f->id_fattura_corrente;
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")),
             qPrintable(amb->messaggi.testi().join(QLatin1Char('|'))));
    QList<qint64> mostrati;
    for (const QString &a : attesi)
        mostrati << qRound64(*leggi_numero(a) * 100);
    const QList<qint64> archiviati = importi_archiviati(*amb, chiave);
    QCOMPARE(archiviati, mostrati);
    QCOMPARE(archiviati[5], archiviati[2] + archiviati[3] - archiviati[4]);
    // The stored document reads back with the same figures.
    const auto letto = leggi_documento(Archivio::Uscita, chiave);
    QVERIFY(letto && letto->totali);
    const auto &t = letto->totali;
    QCOMPARE(t->imponibile.db() / 100, archiviati[2]);
    QCOMPARE(t->iva.db() / 100, archiviati[3]);
    QCOMPARE(t->da_pagare.db() / 100, archiviati[5]);
}

void TestProfessionista::percentuale_cassa_negativa()
{
    amb->sql(QStringLiteral("update azienda set fp_al_cassa = -4"));
    const qint64 c = cliente(QStringLiteral("STUDIO BIANCHI"));
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    const QString rifiuto = QStringLiteral("impossibile trovare la percentuale cassa");
    amb->messaggi.svuota();
    nuovo_documento(f, 6, c, {{1, 1000, 22, 0}});
    QCOMPARE(amb->messaggi.ultimo(), rifiuto);
    // The boxes keep what they showed, and the save is refused: nothing is written.
    QCOMPARE(caselle_totali(f), TOTALI_A_ZERO);
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command9"));
    QCOMPARE(amb->messaggi.ultimo(), rifiuto);
    QVERIFY(!amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(conta_elementi(f->id_fattura_corrente), 1);
}

// ---------------------------------------------------------------------------------------------
// The firm's rates changed after a save: the stored document keeps the rates it was computed with

void TestProfessionista::cifre_salvate_data()
{
    // A fee of 1000 saved with the company's rates (a 4 % fund TC22, its VAT at 22 %, a 20 %
    // withholding RT01, unless `al_salvataggio` sets others first); the document then made one
    // saved before its rates were kept (`prima`: its rate columns emptied, as the upgrade leaves
    // them); then "Azienda" set as `azienda` says. Its print, its electronic invoice and the editor
    // opened on it again (and the document saved again) state what was stored and the rates it
    // was computed with, or the electronic invoice is refused with `rifiuto`.
    QTest::addColumn<QString>("al_salvataggio");
    QTest::addColumn<bool>("prima");
    QTest::addColumn<QString>("azienda");
    QTest::addColumn<QString>("rifiuto");
    const QString cambiate = QStringLiteral(
        "Errore: le aliquote della cassa previdenziale e della ritenuta dell'azienda sono cambiate dopo il "
        "salvataggio del documento, e quelle con cui è stato calcolato non si ricavano dai suoi importi: la "
        "fattura elettronica non è stata creata.");
    QTest::newRow("aliquota della ritenuta") << "" << false << "update azienda set fp_aliquota_ritenuta = 23"
                                             << "";
    QTest::newRow("tipo di ritenuta") << "" << false << "update azienda set fp_tipo_ritenuta = 'RT02'"
                                      << "";
    QTest::newRow("aliquota della cassa") << "" << false << "update azienda set fp_al_cassa = 5"
                                          << "";
    QTest::newRow("tipo di cassa") << "" << false
                                   << "update azienda set fp_tipo_cassa = 'TC04', fp_al_cassa = 2,"
                                      " fp_aliquota_ritenuta = 4"
                                   << "";
    QTest::newRow("aliquota IVA della cassa") << "" << false << "update azienda set fp_aliquota_iva_cassa = 10"
                                              << "";
    QTest::newRow("aliquote a zero") << "" << false
                                     << "update azienda set fp_al_cassa = 0, fp_aliquota_ritenuta = 0,"
                                        " fp_aliquota_iva_cassa = 0"
                                     << "";
    // Saved before the rates were kept: those its amounts give.
    QTest::newRow("salvato prima, aliquote invariate") << "" << true << ""
                                                       << "";
    QTest::newRow("salvato prima, aliquote ricavate")
        << "" << true << "update azienda set fp_al_cassa = 5, fp_aliquota_iva_cassa = 10, fp_aliquota_ritenuta = 23"
        << "";
    // 41,25 of a fee of 1000 is 4,125 %, which the file's two decimals cannot state.
    QTest::newRow("salvato prima, aliquote non ricavabili")
        << "update azienda set fp_al_cassa = 4.125" << true << "update azienda set fp_al_cassa = 4" << cambiate;
}

void TestProfessionista::cifre_salvate()
{
    QFETCH(QString, al_salvataggio);
    QFETCH(bool, prima);
    QFETCH(QString, azienda);
    QFETCH(QString, rifiuto);
    prova::azienda();
    if (!al_salvataggio.isEmpty())
        amb->sql(al_salvataggio);
    prova::Documento d;
    d.tipo = 6;
    d.righe = {{1, 1000, 22, 0}};
    d.colonne = prova::colonne_fattura_pa();
    const qint64 id = prova::documento(d);
    const QString chiave = prova::chiave(id);
    const QList<qint64> importi = importi_archiviati(*amb, chiave);
    if (rifiuto.isEmpty())
        QCOMPARE(importi, (QList<qint64>{100000, 4000, 104000, 22880, 20000, 106880}));
    const char *const ALIQUOTE = "select fp_tipo_cassa, fp_al_cassa, fp_aliquota_iva_cassa, fp_tipo_ritenuta,"
                                 " fp_aliquota_ritenuta from fatture_uscita where id_fattura = ?";
    const auto aliquote = [&] {
        QStringList a;
        dati::Istruzione q = esegui(QString::fromLatin1(ALIQUOTE), {chiave});
        for (int i = 0; i < 5 && (i > 0 || q.next()); ++i)
            a << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
        return a;
    };
    const QStringList salvate = aliquote();
    QCOMPARE(salvate.mid(0, 1) + salvate.mid(3, 1), (QStringList{"TC22", "RT01"}));
    if (prima)
        amb->sql(QStringLiteral("update fatture_uscita set fp_tipo_cassa = null, fp_al_cassa = null,"
                                " fp_aliquota_iva_cassa = null, fp_tipo_ritenuta = null,"
                                " fp_aliquota_ritenuta = null where id_numero = ?"),
                 {id});
    if (!azienda.isEmpty())
        amb->sql(azienda);

    // The print: the stored figures.
    ControlloReport stampa;
    prepara_stampa_fattura(stampa, chiave);
    QString testo;
    QVERIFY2(stampa.stampa_su_pdf(QDir(amb->cartella()).filePath(QStringLiteral("stampa.pdf")), &testo),
             qPrintable(stampa.errore()));
    const QStringList voci{"Compenso professionale", "Contributo cassa previdenza",
                           "Totale imponibile",      "IVA",
                           "Ritenuta d'acconto",     "NETTO A PAGARE"};
    for (int i = 0; i < voci.size(); ++i) {
        const QString riga = voci[i] + QStringLiteral(" € | ") + formato_importo(Currency::daDb(importi[i] * 100));
        QVERIFY2(testo.contains(riga), qPrintable(riga + QLatin1Char('\n') + testo));
    }

    // The electronic invoice: the stored figures and the rates they were computed with.
    const DocumentoFatturaPA pa = componi_fattura_pa(id);
    QCOMPARE(pa.messaggio, rifiuto);
    if (rifiuto.isEmpty()) {
        const QString generali = QStringLiteral("DatiGeneraliDocumento/");
        for (const QString &atteso :
             {generali + "DatiRitenuta/TipoRitenuta=RT01", generali + "DatiRitenuta/ImportoRitenuta=200.00",
              generali + "DatiRitenuta/AliquotaRitenuta=20.00", generali + "DatiCassaPrevidenziale/TipoCassa=TC22",
              generali + "DatiCassaPrevidenziale/AlCassa=4.00",
              generali + "DatiCassaPrevidenziale/ImportoContributoCassa=40.00",
              generali + "DatiCassaPrevidenziale/ImponibileCassa=1000.00",
              generali + "DatiCassaPrevidenziale/AliquotaIVA=22.00", generali + "ImportoTotaleDocumento=1268.80",
              QStringLiteral("DatiRiepilogo/AliquotaIVA=22.00"),
              QStringLiteral("DatiRiepilogo/ImponibileImporto=1040.00"), QStringLiteral("DatiRiepilogo/Imposta=228.80"),
              QStringLiteral("DettaglioPagamento/ImportoPagamento=1068.80")}) {
            const QString percorso = atteso.section(QLatin1Char('='), 0, 0);
            QCOMPARE(valori_xml(pa.xml, percorso), QStringList{atteso.section(QLatin1Char('='), 1)});
        }
        const QString schemi = cartella_schemi_fatturapa();
        QVERIFY(!schemi.isEmpty());
        const QString errori =
            errori_schema(QDir(schemi).filePath(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")), pa.xml);
        QVERIFY2(errori.isEmpty(), qPrintable(errori));
    } else {
        QVERIFY(pa.xml.isEmpty());
    }

    // The editor, opened on it again, and the document saved again: its figures stay, and its
    // rates with them (a document saved before gets those found).
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    f->id_numero_passato = id;
    amb->messaggi.svuota();
    f->aggiorna_fattura();
    QCOMPARE(f->id_fattura_corrente, chiave);
    QCOMPARE(importi_archiviati(*amb, chiave), importi);
    QStringList mostrati;
    for (int i = 0; i < importi.size(); ++i)
        mostrati << (i == 0 || i == 5 ? formato_importo_due_cifre(Currency::daDb(importi[i] * 100))
                                      : formato_importo(Currency::daDb(importi[i] * 100)));
    QCOMPARE(caselle_totali(f), mostrati);
    if (!rifiuto.isEmpty()) {
        // Saved again, it would be computed with the company's rates of today: the user is told.
        QCOMPARE(amb->messaggi.testi(),
                 QStringList{QStringLiteral(
                     "Attenzione, le aliquote della cassa previdenziale e della ritenuta dell'azienda sono cambiate "
                     "dopo il salvataggio del documento, e quelle con cui è stato calcolato non si ricavano dai suoi "
                     "importi: se viene salvato di nuovo, il documento sarà ricalcolato con le aliquote attuali "
                     "dell'azienda.")});
        return;
    }
    QVERIFY(amb->messaggi.testi().isEmpty());
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    QVERIFY2(amb->messaggi.testi().contains(QStringLiteral("Documento MODIFICATO in archivio. \n")),
             qPrintable(amb->messaggi.testi().join(QLatin1Char('|'))));
    QCOMPARE(importi_archiviati(*amb, chiave), importi);
    QCOMPARE(aliquote(), salvate);
}

void TestProfessionista::tipi_timbrati_dall_aggiornamento_data()
{
    // The archive the document is found in: one of the version that began to keep the rates and
    // kinds with a document (its documents saved before have them unset), or one of a version
    // before, whose documents have no such columns yet.
    QTest::addColumn<bool>("senza_colonne");
    QTest::newRow("archivio che tiene le aliquote") << false;
    QTest::newRow("archivio di una versione precedente") << true;
}

// A professional's document saved before its rates and kinds were kept with it, while the
// company's fund was TC01 at 4,5 % and its withholding RT02. The start-up's upgrade gives it the
// company's kinds: its rates read back exactly, and its electronic invoice states TC01 and RT02
// whatever the company's kinds (and rates) become.
void TestProfessionista::tipi_timbrati_dall_aggiornamento()
{
    QFETCH(bool, senza_colonne);
    prova::azienda();
    amb->sql(QStringLiteral("update azienda set fp_tipo_cassa = 'TC01', fp_tipo_ritenuta = 'RT02', fp_al_cassa = 4.5,"
                            " fp_aliquota_iva_cassa = 22, fp_aliquota_ritenuta = 20"));
    prova::Documento d;
    d.tipo = 6;
    d.righe = {{1, 1000, 22, 0}};
    d.colonne = prova::colonne_fattura_pa();
    const qint64 id = prova::documento(d);
    const QString chiave = prova::chiave(id);
    const QList<qint64> importi{100000, 4500, 104500, 22990, 20000, 107490};
    QCOMPARE(importi_archiviati(*amb, chiave), importi);

    // The archive as the earlier version left it.
    const QStringList colonne{"fp_tipo_cassa", "fp_al_cassa", "fp_aliquota_iva_cassa", "fp_tipo_ritenuta",
                              "fp_aliquota_ritenuta"};
    if (senza_colonne) {
        const QString vista =
            amb->valore(QStringLiteral("select sql from sqlite_master where name = 'v_fatture_uscita'")).toString();
        amb->sql(QStringLiteral("drop view v_fatture_uscita"));
        amb->sql(
            QString(vista).remove(QRegularExpression(QStringLiteral(",\\s*") + colonne.join(QStringLiteral(",\\s*")))));
        for (const QString &c : colonne)
            amb->sql(QStringLiteral("alter table fatture_uscita drop column ") + c);
        amb->sql(QStringLiteral("PRAGMA user_version = 3"));
    } else {
        amb->sql(QStringLiteral("update fatture_uscita set %1 = null").arg(colonne.join(QStringLiteral(" = null, "))));
        amb->sql(QStringLiteral("PRAGMA user_version = 4"));
    }
    const dati::Esito e = dati::aggiorna_archivio();
    QVERIFY2(e, qPrintable(e.errore));
    QCOMPARE(dati::versione_archivio(), dati::versione_schema(dati::schema_del_programma()));
    QCOMPARE(amb->valore(QStringLiteral("select fp_tipo_cassa || ' ' || fp_tipo_ritenuta from fatture_uscita"
                                        " where id_numero = ?"),
                         {id})
                 .toString(),
             QStringLiteral("TC01 RT02"));

    const auto letto = [&](const char *quando) {
        const std::optional<Documento> doc = leggi_documento(Archivio::Uscita, chiave);
        QVERIFY2(doc && doc->cassa && doc->totali && !doc->aliquote_sconosciute, quando);
        QCOMPARE(doc->cassa->percentuale_cassa, 4.5);
        QCOMPARE(doc->cassa->aliquota_iva_cassa, 22.0);
        QCOMPARE(doc->cassa->aliquota_ritenuta, 20.0);
        QCOMPARE(doc->cassa->tipo_cassa, QStringLiteral("TC01"));
        QCOMPARE(doc->cassa->tipo_ritenuta, QStringLiteral("RT02"));
        const Totali &t = *doc->totali;
        QCOMPARE((QList<qint64>{t.compenso.db(), t.contributo_cassa.db(), t.imponibile.db(), t.iva.db(),
                                t.ritenuta.db(), t.da_pagare.db()}),
                 (QList<qint64>{1000'0000, 45'0000, 1045'0000, 229'9000, 200'0000, 1074'9000}));
    };
    letto("dopo l'aggiornamento");
    if (QTest::currentTestFailed())
        return;
    const DocumentoFatturaPA pa = componi_fattura_pa(id);
    QVERIFY2(!pa.xml.isEmpty(), qPrintable(pa.messaggio));
    for (const QString &atteso :
         QStringList{"DatiCassaPrevidenziale/TipoCassa=TC01", "DatiCassaPrevidenziale/AlCassa=4.50",
                     "DatiRitenuta/TipoRitenuta=RT02", "DatiRitenuta/AliquotaRitenuta=20.00"})
        QCOMPARE(valori_xml(pa.xml, atteso.section(QLatin1Char('='), 0, 0)),
                 QStringList{atteso.section(QLatin1Char('='), 1)});

    // The company's kinds and rates change: the document and its electronic invoice do not.
    amb->sql(QStringLiteral("update azienda set fp_tipo_cassa = 'TC22', fp_tipo_ritenuta = 'RT01', fp_al_cassa = 4,"
                            " fp_aliquota_ritenuta = 23"));
    letto("dopo il cambio dell'azienda");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(componi_fattura_pa(id).xml, pa.xml);
}

// ---------------------------------------------------------------------------------------------
// Save checks, in their order

void TestProfessionista::controlli_data()
{
    // Each row spoils a document that passes every check; where two things are wrong the
    // earlier check speaks. Nothing is written when a check fails.
    QTest::addColumn<QStringList>("guasti"); // "box=text", or "cliente", "tipo magazzino", "senza righe"
    QTest::addColumn<QString>("messaggio");

    QTest::newRow("valido") << QStringList{} << "Documento INSERITO in archivio.";
    QTest::newRow("cliente prima del numero")
        << QStringList{"cliente", "Text15=x"} << "Errore: Selezionare un cliente.";
    QTest::newRow("numero prima della data")
        << QStringList{"Text15=x", "Text14=31/02/2015"} << "Errore: Numero Documento errato.";
    QTest::newRow("data prima della scadenza")
        << QStringList{"Text14=31/02/2015", "Text34=domani"} << "Errore: Inserire una data corretta. ";
    QTest::newRow("cig senza ordine") << QStringList{"Text22=Z1234567890"}
                                      << "Errore: Inserire un numero d'ordine da associare al CIG/CUP. ";
    // Only a CIG asks for the order number at save.
    QTest::newRow("cup senza ordine") << QStringList{"Text38=J12B34000560007"} << "Documento INSERITO in archivio.";
    QTest::newRow("numero esistente") << QStringList{"Text15=1", "esistente"} << "Errore: Numero documento esistente.";
    QTest::newRow("tipo con magazzino")
        << QStringList{"tipo magazzino"}
        << "Errore: Inserire un magazzino di uscita della merce. Fattura non memorizzata.";
    QTest::newRow("senza righe") << QStringList{"senza righe"}
                                 << "Errore: Bisogna inserire almeno un articolo nel documento.";
    // The chargeability is stored upper-case; a fee subject to withholding is never split payment.
    QTest::newRow("esigibilita minuscola") << QStringList{"Combo3=i"} << "Documento INSERITO in archivio.";
    QTest::newRow("esigibilita S") << QStringList{"Combo3=S"} << "Errore: Esigibilita I.V.A. deve essere D oppure I.";
    QTest::newRow("esigibilita sconosciuta")
        << QStringList{"Combo3=X"} << "Errore: Esigibilita I.V.A. deve essere D oppure I.";
}

void TestProfessionista::controlli()
{
    QFETCH(QStringList, guasti);
    QFETCH(QString, messaggio);
    if (guasti.contains(QStringLiteral("esistente")))
        archiviato(6, 1, QStringLiteral("2015-01-10"));
    const int stored = amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt();
    const int tipo = guasti.contains(QStringLiteral("tipo magazzino")) ? tipo_professionale(*amb, 31, 1, 1) : 6;
    const qint64 c = cliente(QStringLiteral("STUDIO BIANCHI"));
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    nuovo_documento(f, tipo, c,
                    guasti.contains(QStringLiteral("senza righe")) ? QList<prova::Riga>{}
                                                                   : QList<prova::Riga>{{1, 1000, 22, 0}});
    controllo<QLineEdit>(f, "Text15")->setText(QStringLiteral("2"));
    for (const QString &g : guasti) {
        if (g == QLatin1String("cliente"))
            f->id_cliente_corrente = -1;
        else if (g.startsWith(QLatin1String("Combo")))
            controllo<QComboBox>(f, qPrintable(g.section(QLatin1Char('='), 0, 0)))
                ->setEditText(g.section(QLatin1Char('='), 1));
        else if (g.contains(QLatin1Char('=')))
            controllo<QLineEdit>(f, qPrintable(g.section(QLatin1Char('='), 0, 0)))
                ->setText(g.section(QLatin1Char('='), 1));
    }
    const QString chiave = f->id_fattura_corrente;
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    QVERIFY2(amb->messaggi.testi().contains(messaggio), qPrintable(amb->messaggi.testi().join(QLatin1Char('|'))));
    const bool salvato = messaggio == QLatin1String("Documento INSERITO in archivio.");
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), stored + (salvato ? 1 : 0));
    QCOMPARE(conta_elementi_fatturati(chiave), salvato ? 1 : 0);
    if (salvato)
        QVERIFY(
            QStringList({"D", "I"})
                .contains(amb->valore(QStringLiteral("select esigibilita_iva from fatture_uscita where id_fattura = ?"),
                                      {chiave})
                              .toString()));
    if (!salvato) {
        // The window keeps the document as it was, to be mended and saved again.
        QCOMPARE(f->id_fattura_corrente, chiave);
        QCOMPARE(amb->messaggi.ultimo(), messaggio);
    }
    // A valid date and no due date: the due date is proposed 30 days on; a wrong date proposes none.
    if (!guasti.contains(QStringLiteral("Text34=domani")) && !salvato)
        QCOMPARE(testo_di(f, "Text34"),
                 guasti.contains(QStringLiteral("Text14=31/02/2015")) ? QString() : QStringLiteral("04/04/2015"));
}

// ---------------------------------------------------------------------------------------------
// Before "Genera ": the print and the related documents are refused, and nothing opens

void TestProfessionista::senza_documento_data()
{
    QTest::addColumn<QString>("pulsante");
    QTest::addColumn<QString>("messaggio");
    QTest::newRow("Stampa") << "Command11"
                            << "Errore: Selezionare un documento.";
    QTest::newRow("Documenti Correlati") << "Command13"
                                         << "Errore: Generare un documento.";
}

void TestProfessionista::senza_documento()
{
    QFETCH(QString, pulsante);
    QFETCH(QString, messaggio);
    // A stored document of the type is there to be printed or picked, were a key to be guessed.
    archiviato(6, 1, QStringLiteral("2015-01-10"));
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo5"), 6));
    const qsizetype anteprime = anteprime_registrate().size();
    amb->messaggi.svuota();
    QVERIFY(premi(f, qPrintable(pulsante)));
    QCOMPARE(amb->messaggi.testi(), QStringList{messaggio});
    QCOMPARE(anteprime_registrate().size(), anteprime);
    QVERIFY(!finestra_aperta(QStringLiteral("Selezione_Bolla")));
    QVERIFY(f->id_fattura_corrente.isEmpty());
}

void TestProfessionista::scheda_articolo_data()
{
    QTest::addColumn<QVariant>("mov_magazzino");
    QTest::addColumn<QString>("ultima_riga"); // the card's line after the unit, if any
    QTest::newRow("movimenta") << QVariant(1) << "Magazzino: MOVIMENTA MAGAZZINO\n";
    QTest::newRow("non movimenta") << QVariant(0) << "Magazzino: NON MOVIMENTA MAGAZZINO\n";
    QTest::newRow("non indicato") << QVariant() << "";
}

void TestProfessionista::scheda_articolo()
{
    QFETCH(QVariant, mov_magazzino);
    QFETCH(QString, ultima_riga);
    prova::Articolo a;
    a.codice = QStringLiteral("cons01");
    a.marca = QStringLiteral("Studio");
    a.modello = QStringLiteral("Consulenza oraria");
    a.prezzo_vendita = 80;
    const qint64 id = prova::articolo(a);
    amb->sql(QStringLiteral("update articoli set prezzo_listino = 50, mov_magazzino = ? where id_articolo = ?"),
             {mov_magazzino, id});
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    auto *lista = controllo<QListView>(f, "List4");
    const QModelIndex riga = f->modello_articoli()->index(f->modello_articoli()->riga_di(id), 0);
    QVERIFY(riga.isValid());
    lista->setCurrentIndex(riga);
    amb->messaggi.svuota();
    emit lista->doubleClicked(riga);
    QCOMPARE(amb->messaggi.mostrati.size(), 1);
    QCOMPARE(amb->messaggi.mostrati.first().titolo, titolo_programma);
    QCOMPARE(amb->messaggi.mostrati.first().icona, piattaforma::Icona::Informazione);
    QCOMPARE(amb->messaggi.ultimo(),
             QStringLiteral("Tipologia: VARIE") + QString(37, QLatin1Char(' ')) +
                 QStringLiteral("\nCodice: CONS01\nMarca: STUDIO\nModello: CONSULENZA ORARIA\n"
                                "Prezzo Acquisto: € 50\nPrezzo Vendita: € 80\nUnità di Misura: %1\n")
                     .arg(a.unita_misura.toUpper()) +
                 ultima_riga + QStringLiteral("\n\n\n\n"));
}

// ---------------------------------------------------------------------------------------------
// Numbering across years, and the date "Genera " puts first (both outgoing editors)

void TestProfessionista::numerazione_tra_anni_data()
{
    QTest::addColumn<QString>("editore");
    QTest::addColumn<int>("tipo");
    QTest::newRow("professionista") << "fattura_professionista" << 6;
    QTest::newRow("impresa") << "Fatture_uscita" << 1;
}

void TestProfessionista::numerazione_tra_anni()
{
    QFETCH(QString, editore);
    QFETCH(int, tipo);
    // Last year's series ends at 7 on 30/12/2014 (two documents that day, the later numbered 7).
    archiviato(tipo, 5, QStringLiteral("2014-11-02"));
    archiviato(tipo, 6, QStringLiteral("2014-12-30"));
    const qint64 ultimo = archiviato(tipo, 7, QStringLiteral("2014-12-30"));
    EditoreDocumento *f = apri_editore(qPrintable(editore));
    QVERIFY(f);
    auto *combo = controllo<QComboBox>(f, "Combo5");

    // Each year starts again at 1.
    QVERIFY(seleziona_combo(combo, tipo));
    QCOMPARE(testo_di(f, "Text14"), QStringLiteral("05/03/2015"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("1"));

    // A document of last year open, "Genera " starts one of this year with this year's number.
    f->id_numero_passato = ultimo;
    f->aggiorna_fattura();
    QCOMPARE(testo_di(f, "Text14"), QStringLiteral("30/12/2014"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("7"));
    const QString vecchia = f->id_fattura_corrente;
    QVERIFY(premi(f, "Command6"));
    QVERIFY(f->id_fattura_corrente != vecchia);
    QCOMPARE(testo_di(f, "Text14"), QStringLiteral("05/03/2015"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("1"));

    // With this year's first document stored, the next is 2; editing the date proposes nothing.
    archiviato(tipo, 1, QStringLiteral("2015-01-07"));
    QVERIFY(premi(f, "Command1"));
    QVERIFY(seleziona_combo(combo, tipo));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("2"));
    controllo<QLineEdit>(f, "Text14")->setText(QStringLiteral("03/01/2014"));
    QCOMPARE(testo_di(f, "Text15"), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------------------------
// A party whose town is not in the towns register

void TestProfessionista::cliente_senza_comune()
{
    const qint64 c = cliente(QStringLiteral("STUDIO SENZA CITTA"));
    amb->sql(QStringLiteral("update clienti set citta = 999999 where id_cliente = ?"), {c});
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);
    // Listed, chosen with its panel, and stored with the document.
    nuovo_documento(f, 6, c, {{1, 100, 22, 0}});
    QVERIFY(controllo<QLabel>(f, "Label25")->text().startsWith(QStringLiteral("STUDIO SENZA CITTA\n")));
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    dati::Istruzione q = esegui(QStringLiteral("select cliente, ragione_sociale_dest, citta_dest from fatture_uscita"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), c);
    QCOMPARE(q.value(1).toString(), QStringLiteral("STUDIO SENZA CITTA"));
    QCOMPARE(q.value(2).toString(), QString());
}

// ---------------------------------------------------------------------------------------------
// As a user: make, save and print, open from the list, save again, delete

void TestProfessionista::percorso_completo()
{
    prova::azienda();
    // The firm's bank account: the database ships with none.
    amb->sql(QStringLiteral("insert into conti_bancari (id_conto, nome_conto, coordinate_conto, swift) values "
                            "(1, 'BANCO BPM - AGENZIA 16 MILANO', 'IT89J0503401600000000123456', 'BAPPIT21A16')"));
    const qint64 c = cliente(QStringLiteral("Studio Bianchi"));
    prova::Articolo a;
    a.codice = QStringLiteral("CONSULENZA");
    a.modello = QStringLiteral("ORA");
    a.prezzo_vendita = 80.0;
    a.mov_magazzino = 0;
    const qint64 art = prova::articolo(a);
    const qint64 metodo = 4; // "Bonifico", as shipped
    EditoreDocumento *f = apri_editore();
    QVERIFY(f);

    // Only the professional types, the chargeability "D" or "I", the line editor's VAT 22.
    auto *tipi = controllo<QComboBox>(f, "Combo5");
    QCOMPARE(tipi->count(), 1);
    QCOMPARE(tipi->itemText(0), QStringLiteral("Fattura professionista"));
    auto *esigibilita = controllo<QComboBox>(f, "Combo3");
    QCOMPARE(esigibilita->currentText(), QStringLiteral("D"));
    QCOMPARE(esigibilita->count(), 2);
    QCOMPARE(testo_di(f, "Text7"), QStringLiteral("22"));

    // One line of 1.000,00 at 22 %, picked and typed as a user does.
    QVERIFY(seleziona_combo(tipi, 6));
    QVERIFY(premi(f, "Command6"));
    QVERIFY(scegli_riga(f, "List3", c));
    QVERIFY(scegli_riga(f, "List4", art));
    QCOMPARE(testo_di(f, "Text6"), QStringLiteral("80"));
    controllo<QLineEdit>(f, "Text6")->setText(QStringLiteral("1.000,00"));
    QVERIFY(premi(f, "Command3"));
    QCOMPARE(caselle_totali(f), (QStringList{"1000,00", "40,00", "1040,00", "228,80", "200,00", "1068,80"}));
    QCOMPARE(testo_di(f, "Text7"), QStringLiteral("22"));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo2"), metodo));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo6"), 1));
    QVERIFY(seleziona_combo(controllo<QComboBox>(f, "Combo9"), 1));
    esigibilita->setCurrentIndex(1);
    controllo<QLineEdit>(f, "Text8")->setText(QStringLiteral("UFABCD"));
    const QString chiave = f->id_fattura_corrente;

    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true); // print it
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento INSERITO in archivio.")));
    QCOMPARE(amb->messaggi.mostrati.last().testo, QStringLiteral("Vuoi stampare il documento?"));
    // The print: the professional layout with the stored figures.
    QVERIFY(!anteprime_registrate().isEmpty());
    const AnteprimaRegistrata &stampa = anteprime_registrate().last();
    QVERIFY(stampa.file.endsWith(QStringLiteral("/fattura_professionista.rpt")));
    for (const char *riga : {"Compenso professionale € | 1000,00", "Contributo cassa previdenza € | 40,00",
                             "Totale imponibile € | 1040,00", "IVA € | 228,80", "Ritenuta d'acconto € | 200,00",
                             "NETTO A PAGARE € | 1068,80"})
        QVERIFY2(stampa.testo.contains(QString::fromUtf8(riga)), qPrintable(stampa.testo));

    // The window is empty again.
    QVERIFY(f->id_fattura_corrente.isEmpty());
    QCOMPARE(caselle_totali(f), TOTALI_A_ZERO);
    QCOMPARE(esigibilita->currentText(), QStringLiteral("D"));
    QCOMPARE(f->modalita_pagamento_corrente, qint64(0));
    QCOMPARE(f->id_conto_bancario, qint64(0));

    dati::Istruzione q = esegui(QStringLiteral("select id_numero, numero, data, scadenza_fattura, esigibilita_iva,"
                                               " modalita_pagamento, codice_conto, abi_cab_cc, fp_causale_pagamento,"
                                               " magazzino_uscita, agente, ragione_sociale_dest, descrizione_tipologia"
                                               " from fatture_uscita where id_fattura = ?"),
                                {chiave});
    QVERIFY(q.next());
    const qint64 id_numero = q.value(0).toLongLong();
    const QVariantList attese{id_numero,
                              1,
                              "2015-03-05",
                              "2015-04-04",
                              "I",
                              "Bonifico",
                              "BANCO BPM - AGENZIA 16 MILANO",
                              "IT89J0503401600000000123456",
                              "",
                              0,
                              -1,
                              "STUDIO BIANCHI",
                              "FATTURA PROFESSIONISTA"};
    for (int i = 1; i < attese.size(); ++i)
        QCOMPARE(q.value(i).toString(), attese[i].toString());
    q.finish();
    QCOMPARE(importi_archiviati(*amb, chiave), (QList<qint64>{100000, 4000, 104000, 22880, 20000, 106880}));

    // Its electronic invoice asks for the stored amount due.
    const DocumentoFatturaPA pa = componi_fattura_pa(id_numero);
    QVERIFY2(!pa.xml.isEmpty(), qPrintable(pa.messaggio));
    QVERIFY(pa.xml.contains("<ImportoPagamento>1068.80</ImportoPagamento>"));
    const QString schemi = cartella_schemi_fatturapa();
    QVERIFY(!schemi.isEmpty());
    const QString errori =
        errori_schema(QDir(schemi).filePath(QStringLiteral("Schema_del_file_xml_FatturaPA_v1.2.2.xsd")), pa.xml);
    QVERIFY2(errori.isEmpty(), qPrintable(errori));

    // Opened again from the outgoing list by a double click: the document's own figures (in the
    // boxes' formats), its payment method and its bank account, which a second save keeps.
    auto *lista = apri<Zoom_fatture_uscita>(QStringLiteral("Zoom_fatture_uscita"));
    emit controllo<QListView>(lista, "List1")->doubleClicked(lista->modello()->index(0, 0));
    QCOMPARE(f->id_fattura_corrente, chiave);
    QCOMPARE(caselle_totali(f), (QStringList{"1000,00", "40,00", "1040,00", "228,80", "200,00", "1068,80"}));
    QCOMPARE(f->modalita_pagamento_corrente, metodo);
    QCOMPARE(f->id_conto_bancario, qint64(1));
    QCOMPARE(esigibilita->currentText(), QStringLiteral("I"));
    QCOMPARE(controllo<QListWidget>(f, "List1")->count(), 2 + 1);
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(false);
    QVERIFY(premi(f, "Command9"));
    QVERIFY(amb->messaggi.testi().contains(QStringLiteral("Documento MODIFICATO in archivio. \n")));
    QCOMPARE(amb->valore(QStringLiteral("select abi_cab_cc || '|' || codice_conto || '|' || modalita_pagamento"
                                        " from fatture_uscita"))
                 .toString(),
             QStringLiteral("IT89J0503401600000000123456|BANCO BPM - AGENZIA 16 MILANO|BONIFICO"));
    QCOMPARE(importi_archiviati(*amb, chiave), (QList<qint64>{100000, 4000, 104000, 22880, 20000, 106880}));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 1);

    // Deleted: refused while a payment is recorded on it, then on Yes everything goes.
    const qint64 pagamento = amb->sql(QStringLiteral("insert into pagamenti (id_numero_fattura_pagata, importo_pagato)"
                                                     " values (?, 10000)"),
                                      {id_numero});
    f->id_numero_passato = id_numero;
    f->aggiorna_fattura();
    amb->messaggi.svuota();
    QVERIFY(premi(f, "Command7"));
    QCOMPARE(amb->messaggi.testi(),
             QStringList{QStringLiteral("Errore: Il documento non può essere cancellato perchè vi "
                                        "è registrato uno o più pagamenti per quest'ultimo.")});
    amb->sql(QStringLiteral("delete from pagamenti where id_pagamento = ?"), {pagamento});
    amb->messaggi.svuota();
    amb->messaggi.risposte.enqueue(true);
    QVERIFY(premi(f, "Command7"));
    QCOMPARE(amb->messaggi.ultimo(), QStringLiteral("Cancellazione e effettuata con successo."));
    QCOMPARE(amb->valore(QStringLiteral("select count(*) from fatture_uscita")).toInt(), 0);
    QCOMPARE(conta_elementi_fatturati(chiave), 0);
    QCOMPARE(conta_elementi(chiave), 0);
    QVERIFY(f->id_fattura_corrente.isEmpty());
}

QTEST_MAIN(TestProfessionista)
#include "test_professionista.moc"
