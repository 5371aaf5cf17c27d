#include "ledger/prospetti.h"

#include "app/modulo.h"
#include "ledger/elenchi_ledger.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

namespace ledger {

namespace {

Prospetto leggi_prospetto(const QString &sql, const QVariantList &valori)
{
    Prospetto p;
    QSqlQuery q = esegui(sql, valori);
    while (q.next()) {
        RigaProspetto r{testo(q.value(0)), Currency::daDb(q.value(1).toLongLong()),
                        Currency::daDb(q.value(2).toLongLong())};
        p.dare += r.dare;
        p.avere += r.avere;
        p.righe << r;
    }
    return p;
}

} // namespace

QueryValori query_macrocategoria(int numero, const QString &dal, const QString &al)
{
    QueryValori s;
    s.sql = QStringLiteral(
        "select clienti.ragione_sociale, sum(mastro.dare), sum(mastro.avere) from mastro "
        "join clienti on clienti.id_cliente = mastro.cliente "
        "join categorie_conti on clienti.categoria = categorie_conti.id_categoria "
        "join macrocategorie_conti on categorie_conti.macrocategoria = macrocategorie_conti.id_macro_categoria "
        "where macrocategorie_conti.numero = ?");
    s.valori << numero;
    aggiungi_periodo(s, QStringLiteral("mastro.data_scrittura"), dal, al);
    s.sql += QStringLiteral(" group by clienti.ragione_sociale order by clienti.ragione_sociale");
    return s;
}

Prospetto prospetto_macrocategoria(int numero, const QString &dal, const QString &al)
{
    const QueryValori q = query_macrocategoria(numero, dal, al);
    return leggi_prospetto(q.sql, q.valori);
}

Prospetto prospetto_commessa(qint64 commessa, const QString &prefisso_conto)
{
    return leggi_prospetto(
        QStringLiteral("select clienti.ragione_sociale, sum(mastro.dare), sum(mastro.avere) from mastro "
                       "join clienti on clienti.id_cliente = mastro.cliente "
                       "where mastro.commessa = ? and clienti.id_conto") +
            QLatin1String(LIKE_ESCAPE) +
            QStringLiteral("group by clienti.ragione_sociale order by clienti.ragione_sociale"),
        {commessa, modello_like(prefisso_conto, false)});
}

QStringList righe_prospetto(const Prospetto &p)
{
    QStringList righe;
    for (const RigaProspetto &r : p.righe)
        righe << colonna(r.ragione_sociale, 30) + QLatin1Char(' ') + colonna(testo_importo(r.dare), 10) +
                     QLatin1Char(' ') + colonna(testo_importo(r.avere), 10);
    return righe;
}

QStringList fatturato_per_contropartita(bool uscita, const std::function<void(int, int)> &avanzamento)
{
    const QString testate = uscita ? QStringLiteral("fatture_uscita") : QStringLiteral("fatture_entrata");
    // Ten years of lines take seconds: the documents are read in slices of their record numbers,
    // so that the window can show how far the work has gone.
    constexpr int FETTE = 10;
    QSqlQuery limiti = esegui(QStringLiteral("select min(id_numero), max(id_numero) from %1").arg(testate));
    QHash<qint64, double> per_conto;
    if (limiti.next() && !limiti.value(0).isNull()) {
        const qint64 primo = limiti.value(0).toLongLong();
        const qint64 ultimo = limiti.value(1).toLongLong();
        const qint64 passo = (ultimo - primo) / FETTE + 1;
        const QString sql =
            QStringLiteral("select contropartita, sum(imponibile_netto) from v_elementi_fatturati "
                           "where id_fattura in (select testata.id_fattura from %1 testata "
                           "join tipologie_documenti on testata.tipologia_fattura = tipologie_documenti.tipo "
                           "where tipologie_documenti.mov_cassa = 1 and testata.id_numero between ? and ?) "
                           "and contropartita is not null group by contropartita")
                .arg(testate);
        for (int fetta = 0; fetta < FETTE; ++fetta) {
            if (avanzamento)
                avanzamento(fetta, FETTE);
            const qint64 da = primo + fetta * passo;
            QSqlQuery q = esegui(sql, {da, da + passo - 1});
            while (q.next())
                per_conto[q.value(0).toLongLong()] += q.value(1).toDouble();
        }
    }
    if (avanzamento)
        avanzamento(FETTE, FETTE);
    // Accounts of one name make one row, in name order.
    QVariantList conti;
    QStringList segnaposti;
    for (auto it = per_conto.cbegin(); it != per_conto.cend(); ++it) {
        conti << it.key();
        segnaposti << QStringLiteral("?");
    }
    QMap<QString, QPair<QString, double>> per_nome;
    if (!conti.isEmpty()) {
        QSqlQuery q = esegui(QStringLiteral("select id_cliente, ragione_sociale from clienti where id_cliente in (%1)")
                                 .arg(segnaposti.join(QLatin1Char(','))),
                             conti);
        while (q.next()) {
            const QString nome = testo(q.value(1));
            auto &voce = per_nome[nome.toUpper()];
            if (voce.first.isEmpty())
                voce.first = nome;
            voce.second += per_conto.value(q.value(0).toLongLong());
        }
    }
    QStringList righe;
    for (const auto &voce : per_nome)
        righe << voce.first + QLatin1Char(' ') + testo_importo(Currency::daDouble(voce.second));
    return righe;
}

QueryValori query_prima_nota(const QString &dal, const QString &al, qint64 tipologia)
{
    QueryValori s;
    s.sql = QStringLiteral(
        "select clienti.ragione_sociale, m.data_scrittura, m.descrizione_scrittura, m.imponibile_scrittura, "
        "m.iva_scrittura, m.spese_pagamento, m.entrata, m.uscita, m.fuori_cassa, "
        "tipologie_operazioni.id_tipologia_operazione, tipologie_operazioni.nome_operazione, "
        "tipologie_operazioni.in_prima_nota "
        "from clienti join v_mastro m on clienti.id_cliente = m.cliente "
        "join tipologie_operazioni on m.tipologia_operazione = tipologie_operazioni.id_tipologia_operazione "
        "where tipologie_operazioni.in_prima_nota = 0");
    aggiungi_periodo(s, QStringLiteral("m.data_scrittura"), dal, al);
    if (tipologia > 0) {
        s.sql += QStringLiteral(" and tipologie_operazioni.id_tipologia_operazione = ?");
        s.valori << tipologia;
    }
    s.sql += QStringLiteral(" order by m.data_scrittura, m.id_scrittura");
    return s;
}

} // namespace ledger
