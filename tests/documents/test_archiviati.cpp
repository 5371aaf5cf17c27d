// A stored document read back: its editor and every reader of the stored document (the print, the
// electronic invoice, the lists) take its figures from the one document value, so they agree on
// every type, the awkward ones included.
#include "app/finestre.h"
#include "app/italiano.h"
#include "app/modulo.h"
#include "db/transazione.h"
#include "documents/EditoreDocumento.h"
#include "documents/dati_stampa.h"
#include "documents/documento.h"
#include "documents/incoming/Fatture_Entrata.h"
#include "documents/totali.h"
#include "einvoice/fattura_pa.h"
#include "payments/righe_mastrini.h"
#include "statistics/statistiche_tipologie.h"
#include "tests/documents/fixture_documents.h"
#include "tests/support/ambiente_test.h"
#include "tests/support/costruttori.h"
#include "warehouse/righe_movimenti.h"

#include <QComboBox>
#include <QXmlStreamReader>
#include <QtTest>

using namespace documenti;

namespace {

struct Caso
{
    Archivio archivio = Archivio::Uscita;
    int tipo = 1;
    QList<prova::Riga> righe;
    double sconto_ulteriore = 0;
    bool scissione = false;
};

// Figures in a form a failure shows readably.
QStringList cifre(const std::optional<Totali> &t)
{
    if (!t)
        return {QStringLiteral("nessun totale")};
    const auto c = [](const char *nome, Currency v) {
        return QLatin1String(nome) + QLatin1Char('=') + v.testoPunto(4);
    };
    QStringList r{c("imponibile", t->imponibile),   c("iva", t->iva),
                  c("totale", t->totale),           c("da_pagare", t->da_pagare),
                  c("netto_righe", t->netto_righe), c("sconto_ulteriore", t->sconto_ulteriore),
                  c("compenso", t->compenso),       c("contributo", t->contributo_cassa),
                  c("iva_cassa", t->iva_cassa),     c("ritenuta", t->ritenuta)};
    for (const RiepilogoAliquota &a : t->riepilogo)
        r << QStringLiteral("%1%: %2 %3 %4%5")
                 .arg(a.aliquota)
                 .arg(a.imponibile_righe.testoPunto(4), a.imponibile.testoPunto(4), a.imposta.testoPunto(4),
                      a.con_cassa ? QStringLiteral(" cassa") : QString());
    return r;
}

// An incoming document stored as its save writes it, through the core.
qint64 documento_entrata(const Caso &c, qint64 cliente)
{
    static int progressivo = 0;
    Documento d;
    d.genere = Genere::Entrata;
    d.id_fattura = QStringLiteral("ENTRATA%1").arg(++progressivo);
    d.tipologia_fattura = c.tipo;
    d.descrizione_tipologia = dati::testo(
        dati::valore_singolo(QStringLiteral("select nome from tipologie_documenti where tipo = ?"), {c.tipo}));
    d.id_cliente = cliente;
    d.numero = qint64(progressivo);
    d.data = QDate(2015, 3, 5);
    d.scadenza = QDate(2015, 4, 4);
    const qint64 articolo = prova::articolo();
    for (const prova::Riga &r : c.righe) {
        RigaElemento e;
        e.id_articolo = articolo;
        e.quantita = r.quantita;
        e.prezzo_unitario = r.prezzo;
        e.aliquota_iva = r.aliquota;
        e.sconto = r.sconto;
        d.righe << riga_documento(e, false);
    }
    calcola_documento(d);
    Transazione t;
    const dati::Esito e = t.concludi(t.iniziata() ? scrivi_documento(d, true) : dati::Esito::fallito(t.errore()));
    if (!e)
        qFatal("documento non salvato: %s", qPrintable(e.errore));
    return dati::valore_singolo(QStringLiteral("select id_numero from fatture_entrata where id_fattura = ?"),
                                {d.id_fattura})
        .toLongLong();
}

// The case stored as its save writes it, for a new party: its record number.
qint64 archivia(const Caso &c)
{
    prova::Cliente parte;
    parte.codfis = QStringLiteral("RSSMRA70A01F205V");
    const qint64 cliente = prova::cliente(parte);
    if (c.archivio == Archivio::Entrata)
        return documento_entrata(c, cliente);
    prova::Documento d;
    d.tipo = c.tipo;
    d.cliente = cliente;
    d.righe = c.righe;
    d.sconto_ulteriore = c.sconto_ulteriore;
    d.scissione_pagamenti = c.scissione;
    return prova::documento(d);
}

// The stored header's own figures, to the cent.
QStringList memorizzati(AmbienteTest &amb, Archivio archivio, qint64 id_numero)
{
    QStringList r;
    QStringList colonne{"totale_imponibile", "iva", "totale_fattura"};
    if (archivio == Archivio::Uscita)
        colonne << "compenso_netto"
                << "fp_contributo_cassa"
                << "fp_importo_ritenuta";
    for (const QString &colonna : colonne)
        r << colonna + QLatin1Char('=') +
                 Currency::daDb(amb.valore(QStringLiteral("select coalesce(%1, 0) from %2 where id_numero = ?")
                                               .arg(colonna, tabella_testata(archivio)),
                                           {id_numero})
                                    .toLongLong())
                     .testoPunto(2);
    return r;
}

QStringList memorizzati(const Totali &t, Archivio archivio)
{
    QStringList r{QStringLiteral("totale_imponibile=") + t.imponibile.testoPunto(2),
                  QStringLiteral("iva=") + t.iva.testoPunto(2),
                  QStringLiteral("totale_fattura=") + t.da_pagare.testoPunto(2)};
    if (archivio == Archivio::Uscita)
        r << QStringLiteral("compenso_netto=") + t.compenso.testoPunto(2)
          << QStringLiteral("fp_contributo_cassa=") + t.contributo_cassa.testoPunto(2)
          << QStringLiteral("fp_importo_ritenuta=") + t.ritenuta.testoPunto(2);
    return r;
}

// The sum of the texts of the elements named `nome` in an XML file, as money.
Currency somma_xml(const QByteArray &xml, const QString &nome)
{
    Currency somma;
    QXmlStreamReader r(xml);
    while (r.readNextStartElement() || !r.atEnd())
        if (r.isStartElement() && r.name() == nome)
            somma += Currency::daTesto(r.readElementText()).value_or(Currency::daDb(-1));
    return somma;
}

// A print query's column: the sum of its amounts in ten-thousandths to the cent ("importo"), or its
// values one after the other (a percent).
QString colonna_stampa(const statistics::Query &q, const char *colonna)
{
    dati::Istruzione r = dati::esegui(q.sql, q.valori);
    double somma = 0;
    QStringList valori;
    while (r.next()) {
        somma += r.value(QLatin1String(colonna)).toDouble();
        valori << QString::number(r.value(QLatin1String(colonna)).toDouble(), 'g', 15);
    }
    if (qstrcmp(colonna, "importo") != 0)
        return valori.join(QLatin1Char(' '));
    return Decimale::daDouble(somma)->diviso_dieci_alla(4).importo(Arrotondamento::MetaLontanoDaZero, 2).testoPunto(2);
}

} // namespace
Q_DECLARE_METATYPE(Caso)

class TestArchiviati : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        amb = std::make_unique<AmbienteTest>();
        QVERIFY(amb->pronto());
        prova::azienda();
        registra_finestre_documents();
        registra_finestre_articles();
        // Types as a firm may have edited them in the grid: a sign left empty on both sides, a
        // professional credit note, and a business type marked with the fund and the withholding.
        amb->sql(QStringLiteral(
            "insert into tipologie_documenti (tipo, nome, ordine, entrata, uscita, numerazione, segno, magazzino,"
            " proponi_prezzi, mov_cassa, report, codice_pa, soggetto_ritenuta, soggetto_cassa) values"
            " (20, 'Senza segno', 20, 0, 1, 20, null, 0, 1, 1, 'fattura.rpt', 'TD01', 0, 0),"
            " (21, 'Senza segno fornitore', 21, 1, 0, 21, null, 0, 1, 1, '', '', 0, 0),"
            " (22, 'Nota di credito professionista', 22, 0, 2, 22, -1, 0, 1, 1, 'fattura_professionista.rpt',"
            " 'TD04', 1, 1),"
            " (23, 'Fattura con cassa', 23, 0, 1, 23, 1, 0, 1, 1, 'fattura.rpt', 'TD01', 1, 1)"));
    }
    void cleanup()
    {
        chiudi_tutte_le_finestre();
        amb.reset();
    }

    void editore_e_archivio_data();
    void editore_e_archivio();
    void sconto_ulteriore_lungo_data();
    void sconto_ulteriore_lungo();
    void pagamenti_e_nuovo_totale_data();
    void pagamenti_e_nuovo_totale();
    void segno_archiviato_data();
    void segno_archiviato();

private:
    std::unique_ptr<AmbienteTest> amb;
};

void TestArchiviati::editore_e_archivio_data()
{
    QTest::addColumn<Caso>("caso");
    const QList<prova::Riga> righe{{2, 10, 22, 10}, {3, 19.99, 10, 0}, {1, 7.05, 4, 33.333}, {1, 2.5, 0, 0}};
    const auto uscita = [&](int tipo, double sconto = 0, bool scissione = false) {
        return Caso{Archivio::Uscita, tipo, righe, sconto, scissione};
    };
    const auto entrata = [&](int tipo) { return Caso{Archivio::Entrata, tipo, righe, 0, false}; };
    // Every shipped type.
    QTest::newRow("fattura") << uscita(1);
    QTest::newRow("DDT") << uscita(2);
    QTest::newRow("nota di credito") << uscita(4);
    QTest::newRow("ordine cliente") << uscita(5);
    QTest::newRow("fattura professionista") << uscita(6);
    QTest::newRow("fattura differita") << uscita(11);
    QTest::newRow("DDT fornitore") << entrata(3);
    QTest::newRow("fattura acquisto") << entrata(7);
    QTest::newRow("nota di credito fornitore") << entrata(8);
    QTest::newRow("ordine a fornitore") << entrata(9);
    // The awkward ones.
    QTest::newRow("ulteriore sconto") << uscita(1, 12.5);
    QTest::newRow("scissione dei pagamenti") << uscita(1, 0, true);
    QTest::newRow("nota di credito, sconto e scissione") << uscita(4, 5, true);
    QTest::newRow("segno non impostato") << uscita(20, 10);
    QTest::newRow("segno non impostato, entrata") << entrata(21);
    QTest::newRow("nota di credito professionista") << uscita(22);
    QTest::newRow("tipo con cassa e ritenuta, in scissione") << uscita(23, 0, true);
}

void TestArchiviati::editore_e_archivio()
{
    QFETCH(Caso, caso);
    const qint64 id = archivia(caso);
    const QString chiave = dati::testo(amb->valore(
        QStringLiteral("select id_fattura from %1 where id_numero = ?").arg(tabella_testata(caso.archivio)), {id}));

    // The document opened in its editor, as a user opens it from its list.
    EditoreDocumento *editore = nullptr;
    if (caso.archivio == Archivio::Uscita) {
        editore = apri_documento_uscita(id);
    } else {
        editore = apri<Fatture_Entrata>(QStringLiteral("Fatture_Entrata"));
        editore->id_numero_passato = id;
        editore->aggiorna_fattura();
    }
    QVERIFY(editore);
    QCOMPARE(editore->id_fattura_corrente, chiave);
    const Documento aperto = editore->documento();
    QVERIFY2(aperto.totali, qPrintable(aperto.errore_totali));

    // The stored document read back has the editor's figures, and they are the stored ones.
    QString errore;
    const std::optional<Documento> letto = leggi_documento(caso.archivio, chiave, &errore);
    QVERIFY2(letto, qPrintable(errore));
    QCOMPARE(letto->genere, aperto.genere);
    QCOMPARE(cifre(letto->totali), cifre(aperto.totali));
    QCOMPARE(memorizzati(*amb, caso.archivio, id), memorizzati(*aperto.totali, caso.archivio));
}

// A further discount typed with more decimals than the totals take: the list, its prints, the
// ledger card and the electronic invoice read the figures of the totals, also from an archive that
// already holds the long percent. The totals take the percent to four decimals half to even, as
// Currency rounds: 33,33335 is 33,3334, and 33,33325 (a tie: its double times 10000 is exactly
// 333332,5) is 33,3332, never 33,3333.
void TestArchiviati::sconto_ulteriore_lungo_data()
{
    QTest::addColumn<QString>("digitato");    // the percent typed
    QTest::addColumn<QVariant>("archiviato"); // the percent an earlier version stored; Null: as saved now
    QTest::addColumn<QString>("memorizzato"); // the stored percent
    QTest::addColumn<QString>("applicato");   // the percent the totals take
    QTest::addColumn<QString>("imponibile");  // 1.000.000 less that percent
    QTest::addColumn<QString>("mastrino");    // the ledger card: taxable amount and its 22 % VAT
    QTest::newRow("digitato e salvato") << "33,33335" << QVariant() << "33.3334"
                                        << "33.3334"
                                        << "666666.00"
                                        << "813332.52";
    QTest::newRow("archivio con la percentuale lunga") << "33,33335" << QVariant(33.33335) << "33.33335"
                                                       << "33.3334"
                                                       << "666666.00"
                                                       << "813332.52";
    QTest::newRow("metà del quinto decimale, digitato e salvato") << "33,33325" << QVariant() << "33.3332"
                                                                  << "33.3332"
                                                                  << "666668.00"
                                                                  << "813334.96";
    QTest::newRow("metà del quinto decimale, in archivio") << "33,33325" << QVariant(33.33325) << "33.33325"
                                                           << "33.3332"
                                                           << "666668.00"
                                                           << "813334.96";
}

void TestArchiviati::sconto_ulteriore_lungo()
{
    QFETCH(QString, digitato);
    QFETCH(QVariant, archiviato);
    QFETCH(QString, memorizzato);
    QFETCH(QString, applicato);
    QFETCH(QString, imponibile);
    QFETCH(QString, mastrino);
    prova::Documento d;
    d.righe = {prova::Riga{1, 1000000, 22, 0}};
    d.sconto_ulteriore = *leggi_numero(digitato);
    d.colonne = prova::colonne_fattura_pa();
    if (!archiviato.isNull())
        d.colonne.insert(QStringLiteral("ult_perc_sconto"), archiviato);
    const qint64 id = prova::documento(d);
    const QString chiave = prova::chiave(id);
    QCOMPARE(
        QString::number(amb->valore(QStringLiteral("select ult_perc_sconto from fatture_uscita")).toDouble(), 'g', 15),
        memorizzato);

    // Each reader's taxable amount (the ledger card's document: taxable amount and VAT).
    QStringList letti;
    const auto leggi = [&letti](const char *lettore, const QString &valore) {
        letti << QLatin1String(lettore) + QStringLiteral(": ") + valore;
    };
    EditoreDocumento *editore = apri_documento_uscita(id);
    QVERIFY(editore);
    const Documento aperto = editore->documento();
    QVERIFY(aperto.totali);
    leggi("editore", aperto.totali->imponibile.testoPunto(2));
    const std::optional<Documento> archiviato_letto = leggi_documento(Archivio::Uscita, chiave);
    QVERIFY(archiviato_letto && archiviato_letto->totali);
    leggi("documento archiviato", archiviato_letto->totali->imponibile.testoPunto(2));
    leggi("testata",
          Currency::daDb(amb->valore(QStringLiteral("select totale_imponibile from fatture_uscita")).toLongLong())
              .testoPunto(2));
    statistics::Filtro filtro;
    const QList<statistics::RigaTipologia> lista = statistics::per_tipologia(statistics::Lato::Vendite, filtro);
    QCOMPARE(lista.size(), 1);
    leggi("lista per tipologia", lista.first().importo.importo(Arrotondamento::MetaLontanoDaZero, 2).testoPunto(2));
    for (const auto analisi : {statistics::Analisi::VenditePerTipologia, statistics::Analisi::VenditePerCliente}) {
        const statistics::Query q = statistics::query_analisi(analisi, filtro);
        leggi("stampa", colonna_stampa(q, "importo"));
        leggi("percentuale della stampa", colonna_stampa(q, "ult_perc_sconto"));
    }
    payments::FiltroMastro scheda;
    scheda.mov_cassa = 1;
    QVERIFY(payments::carica_mastro(payments::Direzione::Clienti, scheda));
    const payments::TotaliMastro mastro = payments::totali_mastro(payments::Direzione::Clienti);
    leggi("scheda cliente", (mastro.dare + mastro.avere).testoPunto(2));
    const DocumentoFatturaPA fattura = componi_fattura_pa(id);
    QVERIFY2(!fattura.xml.isEmpty(), qPrintable(fattura.messaggio));
    leggi("fattura elettronica", somma_xml(fattura.xml, QStringLiteral("ImponibileImporto")).testoPunto(2));
    leggi("righe della fattura elettronica", somma_xml(fattura.xml, QStringLiteral("PrezzoTotale")).testoPunto(2));

    QCOMPARE(letti,
             QStringList(
                 {QStringLiteral("editore: ") + imponibile, QStringLiteral("documento archiviato: ") + imponibile,
                  QStringLiteral("testata: ") + imponibile, QStringLiteral("lista per tipologia: ") + imponibile,
                  QStringLiteral("stampa: ") + imponibile, QStringLiteral("percentuale della stampa: ") + applicato,
                  QStringLiteral("stampa: ") + imponibile, QStringLiteral("percentuale della stampa: ") + applicato,
                  QStringLiteral("scheda cliente: ") + mastrino, QStringLiteral("fattura elettronica: ") + imponibile,
                  QStringLiteral("righe della fattura elettronica: ") + imponibile}));
}

// A stored document saved again with another total: refused while the payments recorded on it
// would stand beyond the new total, in both directions, for a professional, and for credit notes
// (refunds beyond the note); saved otherwise.
void TestArchiviati::pagamenti_e_nuovo_totale_data()
{
    QTest::addColumn<Caso>("caso"); // a line of 1 x 100 at 22 %
    QTest::addColumn<QStringList>("pagamenti");
    QTest::addColumn<double>("prezzo");   // the line's new price
    QTest::addColumn<QString>("rifiuto"); // empty: saved
    const QList<prova::Riga> riga{{1, 100, 22, 0}};
    const Caso fattura{Archivio::Uscita, 11, riga}, scissione{Archivio::Uscita, 11, riga, 0, true},
        entrata{Archivio::Entrata, 7, riga}, professionista{Archivio::Uscita, 6, riga}, nota{Archivio::Uscita, 4, riga},
        nota_entrata{Archivio::Entrata, 8, riga};
    const auto rifiuto = [](const char *pagato, const char *totale) {
        return QStringLiteral("Errore: Il documento non può essere salvato perchè i pagamenti registrati per "
                              "quest'ultimo (%1) superano il nuovo totale del documento (%2).")
            .arg(QLatin1String(pagato), QLatin1String(totale));
    };
    QTest::newRow("senza pagamenti") << fattura << QStringList{} << 1.0 << QString();
    QTest::newRow("pagato, totale pari") << fattura << QStringList{"122,00"} << 100.0 << QString();
    QTest::newRow("pagato, totale sotto") << fattura << QStringList{"122,00"} << 99.99 << rifiuto("122,00", "121,99");
    QTest::newRow("pagato, totale sopra") << fattura << QStringList{"122,00"} << 150.0 << QString();
    QTest::newRow("due acconti, totale sotto")
        << fattura << QStringList{"60,00", "40,00"} << 80.0 << rifiuto("100,00", "97,60");
    // In split payment the amount due is the taxable amount, below the "Totale generale" shown.
    QTest::newRow("scissione dei pagamenti, totale pari") << scissione << QStringList{"100,00"} << 100.0 << QString();
    QTest::newRow("scissione dei pagamenti, totale sotto")
        << scissione << QStringList{"100,00"} << 99.99
        << QStringLiteral("Errore: Il documento non può essere salvato perchè i pagamenti registrati per "
                          "quest'ultimo (100,00) superano il nuovo importo da pagare del documento (99,99: il totale "
                          "generale di 121,99 meno l'IVA, versata dal cliente all'Erario con la scissione dei "
                          "pagamenti).");
    QTest::newRow("entrata, totale pari") << entrata << QStringList{"122,00"} << 100.0 << QString();
    QTest::newRow("entrata, totale sotto") << entrata << QStringList{"122,00"} << 99.99 << rifiuto("122,00", "121,99");
    // Fee 100, contribution 4, VAT 22,88, withholding 20: 106,88 due; at 99, 105,81.
    QTest::newRow("professionista, totale pari") << professionista << QStringList{"106,88"} << 100.0 << QString();
    QTest::newRow("professionista, totale sotto")
        << professionista << QStringList{"106,88"} << 99.0 << rifiuto("106,88", "105,81");
    QTest::newRow("nota di credito, rimborso pari") << nota << QStringList{"-61,00"} << 50.0 << QString();
    QTest::newRow("nota di credito, rimborso oltre")
        << nota << QStringList{"-122,00"} << 50.0 << rifiuto("-122,00", "-61,00");
    QTest::newRow("nota di credito in entrata, rimborso oltre")
        << nota_entrata << QStringList{"-122,00"} << 50.0 << rifiuto("-122,00", "-61,00");
}

void TestArchiviati::pagamenti_e_nuovo_totale()
{
    QFETCH(Caso, caso);
    QFETCH(QStringList, pagamenti);
    QFETCH(double, prezzo);
    QFETCH(QString, rifiuto);
    const qint64 id = archivia(caso);
    const QString testata = tabella_testata(caso.archivio);
    const QString chiave =
        dati::testo(amb->valore(QStringLiteral("select id_fattura from %1 where id_numero = ?").arg(testata), {id}));
    const QVariant totale_prima =
        amb->valore(QStringLiteral("select totale_fattura from %1 where id_numero = ?").arg(testata), {id});

    // The document as its editor holds it, with the new price, into the goods-in and goods-out deposit.
    std::optional<Documento> d = leggi_documento(caso.archivio, chiave);
    QVERIFY(d);
    d->id_magazzino = 1;
    // Changed lines: the contribution and the withholding come from the rates again, as in the editor.
    if (d->cassa) {
        d->cassa->contributo.reset();
        d->cassa->ritenuta.reset();
    }
    for (RigaDocumento &r : d->righe) {
        r.prezzo_unitario = prezzo;
        if (r.netto)
            r.netto = netto_riga(*r.quantita, prezzo, r.sconto.value_or(0));
    }
    calcola_documento(*d);
    QVERIFY(d->totali);
    // The payments are recorded meanwhile, after the document was opened: the save counts them.
    for (const QString &p : pagamenti)
        amb->sql(QStringLiteral("insert into %1 (id_numero_fattura_pagata, importo_pagato, data_pagamento)"
                                " values (?, ?, '2015-03-10')")
                     .arg(tabella_pagamenti(caso.archivio)),
                 {id, Currency::daTesto(p)->db()});

    const dati::Esito esito = salva_documento(*d);
    QCOMPARE(esito.errore, rifiuto);
    QCOMPARE(amb->valore(QStringLiteral("select totale_fattura from %1 where id_numero = ?").arg(testata), {id}),
             rifiuto.isEmpty() ? QVariant(d->totali->da_pagare.db()) : totale_prima);
    QCOMPARE(
        amb->valore(QStringLiteral("select prezzo_unitario from elementi_fatturati where id_fattura = ?"), {chiave})
            .toDouble(),
        rifiuto.isEmpty() ? prezzo : 100.0);
}

// A document type's sign as an archive may hold it, written straight to the file (the grid takes
// only 1 or -1; an archive of before may hold an unset sign or another number): every reader takes
// it alike, a negative one as -1 and any other as 1. Each reader is read with the sign 1 (its
// figure is `atteso`) and -1, then with each other sign, and gives the figure of the sign that one
// reads as.
void TestArchiviati::segno_archiviato_data()
{
    QTest::addColumn<QString>("lettore");
    QTest::addColumn<QString>("atteso");
    // An invoice (type 1, counting in stock) of 2 x 50 at 22 % from a deposit, and a credit note
    // (type 4) of 1 x 100 at 22 % stored while its sign was -1, both of one article.
    QTest::newRow("totali del documento") << "totali"
                                          << "100.00 122.00";
    // The goods, the taxable amount and the amount due.
    QTest::newRow("stampa del documento") << "stampa"
                                          << "100.00 100.00 122.00";
    QTest::newRow("vista del magazzino") << "magazzino"
                                         << "-2";
    QTest::newRow("movimenti di un articolo") << "movimenti"
                                              << "uscita 2, netto -2";
    QTest::newRow("movimenti di tutti gli articoli") << "movimenti del periodo"
                                                     << "uscita 2";
    // The invoice's 100 and the credit note's lines, 100 more.
    QTest::newRow("statistica per categoria") << "statistica"
                                              << "200.00";
    QTest::newRow("stampa delle vendite per categoria") << "stampa della statistica"
                                                        << "200.00";
    // The lines' total, the summaries' taxable amount and the amount due, as the file writes them.
    QTest::newRow("fattura elettronica") << "fattura elettronica"
                                         << "100.00 100.00 122.00";
    QTest::newRow("nota di credito nuova") << "nota nuova"
                                           << "122.00";
    // Its stored -122,00 is worked out again at the save.
    QTest::newRow("nota di credito archiviata, salvata di nuovo") << "nota archiviata"
                                                                  << "122.00";
}

void TestArchiviati::segno_archiviato()
{
    QFETCH(QString, lettore);
    QFETCH(QString, atteso);
    const QString sessione = QStringLiteral("05032015102030");
    const qint64 deposito = amb->sql(QStringLiteral("insert into magazzini (nome, priorita) values ('CENTRALE', 1)"));
    prova::Articolo art;
    art.prezzo_vendita = 100.0;
    const qint64 a = prova::articolo(art);
    const qint64 cliente = prova::cliente();
    prova::Documento fattura;
    fattura.cliente = cliente;
    fattura.righe = {prova::Riga{2, 50, 22, 0, a}};
    fattura.colonne = prova::colonne_fattura_pa();
    fattura.colonne.insert(QStringLiteral("magazzino_uscita"), deposito);
    const qint64 id_fattura = prova::documento(fattura);
    const QString chiave = prova::chiave(id_fattura);
    prova::Documento nota;
    nota.tipo = 4;
    nota.numero = 2;
    nota.cliente = cliente;
    nota.righe = {prova::Riga{1, 100, 22, 0, a}};
    const qint64 id_nota = prova::documento(nota);
    QCOMPARE(amb->valore(QStringLiteral("select totale_fattura from fatture_uscita where id_numero = ?"), {id_nota})
                 .toLongLong(),
             -1220000);

    const auto euro = [](const QVariant &decimillesimi) {
        return Currency::daDb(decimillesimi.toLongLong()).testoPunto(2);
    };
    const auto leggi = [&]() -> QString {
        if (lettore == QLatin1String("totali")) {
            const std::optional<Documento> d = leggi_documento(Archivio::Uscita, chiave);
            return d && d->totali
                       ? d->totali->imponibile.testoPunto(2) + QLatin1Char(' ') + d->totali->da_pagare.testoPunto(2)
                       : QStringLiteral("nessun totale");
        }
        if (lettore == QLatin1String("stampa")) {
            const StampaFattura s = stampa_fattura_letta(chiave);
            if (s.righe.isEmpty())
                return QStringLiteral("nessuna riga");
            const auto v = [&s](const char *nome) {
                return s.righe.first().value(s.nomi.indexOf(QLatin1String(nome)));
            };
            return euro(v("merce_stampa")) + QLatin1Char(' ') + euro(v("imponibile_stampa")) + QLatin1Char(' ') +
                   euro(v("da_pagare_stampa"));
        }
        if (lettore == QLatin1String("fattura elettronica")) {
            const DocumentoFatturaPA f = componi_fattura_pa(id_fattura);
            if (f.xml.isEmpty())
                return f.messaggio;
            return somma_xml(f.xml, QStringLiteral("PrezzoTotale")).testoPunto(2) + QLatin1Char(' ') +
                   somma_xml(f.xml, QStringLiteral("ImponibileImporto")).testoPunto(2) + QLatin1Char(' ') +
                   somma_xml(f.xml, QStringLiteral("ImportoPagamento")).testoPunto(2);
        }
        if (lettore == QLatin1String("magazzino")) {
            if (!warehouse::ricostruisci_magazzino(sessione).riuscito)
                return QStringLiteral("non ricostruito");
            QStringList r;
            for (const warehouse::RigaGiacenza &g : warehouse::leggi_giacenze(sessione).righe)
                r << QString::number(g.giacenza);
            return r.join(QLatin1Char(' '));
        }
        if (lettore.startsWith(QLatin1String("movimenti"))) {
            const bool uno = lettore == QLatin1String("movimenti");
            const QString finestra = QLatin1String(uno ? warehouse::FINESTRA_ARTICOLO : warehouse::FINESTRA_TOTALI);
            warehouse::RichiestaMovimenti richiesta;
            if (uno)
                richiesta.id_articolo = a;
            if (!(uno ? warehouse::ricostruisci_articolo(sessione, a, {}, {})
                      : warehouse::ricostruisci_mastro_articoli(sessione, finestra, richiesta))
                     .riuscito)
                return QStringLiteral("non ricostruiti");
            QString r = QStringLiteral("uscita ") +
                        amb->valore(QStringLiteral("select group_concat(trim(avere), ' ') from %1 where finestra = ?")
                                        .arg(warehouse::tabella_movimenti(finestra)),
                                    {finestra})
                            .toString();
            if (uno)
                r += QStringLiteral(", netto ") + QString::number(warehouse::totali_articolo(sessione).netto);
            return r;
        }
        statistics::Filtro filtro;
        if (lettore == QLatin1String("statistica"))
            return statistics::totale(statistics::per_tipologia(statistics::Lato::Vendite, filtro))
                .importo(Arrotondamento::MetaLontanoDaZero, 2)
                .testoPunto(2);
        if (lettore == QLatin1String("stampa della statistica"))
            return colonna_stampa(statistics::query_analisi(statistics::Analisi::VenditePerTipologia, filtro),
                                  "importo");
        // The credit note saved in its editor: a new one, or the stored one opened and saved.
        EditoreDocumento *f = nullptr;
        if (lettore == QLatin1String("nota nuova")) {
            f = apri<EditoreDocumento>(QStringLiteral("Fatture_uscita"));
            if (!f || !seleziona_combo(controllo<QComboBox>(f, "Combo5"), 4) || !premi(f, "Command6"))
                return QStringLiteral("editore non pronto");
            prova_documenti::scegli_riga(f, "List3", cliente);
            prova_documenti::scegli_riga(f, "List4", a);
            prova_documenti::scrivi(f, "Text5", QStringLiteral("1"));
            prova_documenti::scrivi(f, "Text6", QStringLiteral("100"));
            prova_documenti::scrivi(f, "Text7", QStringLiteral("22"));
            if (!premi(f, "Command3"))
                return QStringLiteral("riga non inserita");
        } else {
            f = apri_documento_uscita(id_nota);
        }
        if (!f)
            return QStringLiteral("editore non aperto");
        const QString chiave_nota = f->id_fattura_corrente;
        amb->messaggi.svuota();
        const QString salvato = lettore == QLatin1String("nota nuova")
                                    ? QStringLiteral("Documento INSERITO in archivio.")
                                    : QStringLiteral("Documento MODIFICATO in archivio. \n");
        if (!premi(f, "Command9") || !amb->messaggi.testi().contains(salvato))
            return amb->messaggi.testi().join(QLatin1Char('|'));
        chiudi_tutte_le_finestre();
        return euro(amb->valore(QStringLiteral("select totale_fattura from fatture_uscita where id_fattura = ?"),
                                {chiave_nota}));
    };

    const auto con_segno = [&](const QVariant &segno) {
        amb->sql(QStringLiteral("update tipologie_documenti set segno = ? where tipo in (1, 4)"), {segno});
        return leggi();
    };
    QCOMPARE(con_segno(1), atteso);
    const QString negativo = con_segno(-1);
    const struct
    {
        QVariant segno;
        const QString &letto;
    } segni[] = {{QVariant(QMetaType(QMetaType::Int)), atteso}, {0, atteso}, {2, atteso}, {-2, negativo}};
    QStringList discordi;
    for (const auto &[segno, letto] : segni)
        if (const QString r = con_segno(segno); r != letto)
            discordi << QStringLiteral("segno %1: %2 invece di %3")
                            .arg(segno.isNull() ? QStringLiteral("vuoto") : segno.toString(), r, letto);
    QVERIFY2(discordi.isEmpty(), qPrintable(discordi.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestArchiviati)
#include "test_archiviati.moc"
