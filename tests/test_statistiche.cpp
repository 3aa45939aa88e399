// The statistics: which stored queries are main and which particular, the figures and their
// percentage texts, the table kept between openings, failing queries, the CSV and the chart of
// a result, the statistics commands of velmorin-tool, and the upgrade of an older archive.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "archive/Archivio.h"
#include "archive/DatiArchivio.h"
#include "archive/Database.h"
#include "archive/Recordset.h"
#include "startup/Modulo1.h"
#include "stats/Statistiche.h"
#include "support/QryStatProva.h"
#include "support/Supporto.h"

using namespace vel;

namespace {

// Collects the descriptions in the vector's own order, so comparing with a literal list checks
// both which stored queries were picked and the order they come in.
QStringList descrizioni(const std::vector<QueryStatistica> &elenco)
{
    QStringList d;
    for (const QueryStatistica &s : elenco)
        d << s.descrizione;
    return d;
}

// Same for the rows of a result: the description of each row, failing or blank rows included, in
// the order the calculation produced them.
QStringList descrizioni(const std::vector<VoceStatistica> &voci)
{
    QStringList d;
    for (const VoceStatistica &v : voci)
        d << v.descrizione;
    return d;
}

// Runs the main statistics as the window does; counts the stored queries that ran.
EsitoStatistiche calcola(bool ricalcola, int *eseguite = nullptr)
{
    // The counter lives on this stack frame and the hook captures it by reference, so the hook is
    // cleared before returning; left in place, a later run would write through a dangling
    // reference.
    int n = 0;
    queryStatisticaEseguita = [&n](const QString &) { ++n; };
    // The archive count is read on every call, but without ricalcola the figures come from the
    // kept table. secondaApertura shows this: the count is 4, yet the percentage still reads as of
    // 2 records.
    EsitoStatistiche e = CalcolaStatistiche(dbArchivio(), StatisticheMain(dbArchivio()), ContaNominativi(dbArchivio()),
                                            ricalcola);
    queryStatisticaEseguita = nullptr;
    // eseguite is optional; callers that only want the result pass nothing and the count is
    // dropped.
    if (eseguite)
        *eseguite = n;
    return e;
}

void aggiungiOM(const QString &nominativo, const QVariant &citta = {})
{
    // PR is always 'XX', which the CSV test expects on every row; CITTA is bound as a parameter
    // and defaults to an empty QVariant when the caller gives none.
    dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, CITTA, PR) VALUES (?, ?, 'XX')"), {nominativo, citta});
}

} // namespace

// Each private slot is one test function; QtTest runs init before and cleanup after each of them.
class TestStatistiche : public QObject {
    Q_OBJECT

private slots:
    // TabellaStatistiche survives between calls by design, so it is emptied around every test
    // function. Otherwise figures kept by one function would make the next one skip its queries.
    void init() { TabellaStatistiche.clear(); }
    void cleanup() { TabellaStatistiche.clear(); }

    // The expected texts use a decimal comma and at most two decimals, drop trailing zeros, and
    // keep the comma even with none left. 0.99999 is 99.999%, which rounds to 100.00 and gives
    // "100,%". 0.00004 is 0.004%, which rounds to "0,%". 12.5 shows there is no cap at 100.
    void formatoPercentuale_data()
    {
        QTest::addColumn<double>("frazione");
        QTest::addColumn<QString>("testo");
        QTest::newRow("due decimali") << 0.1234 << QStringLiteral("12,34%");
        QTest::newRow("un decimale") << 0.125 << QStringLiteral("12,5%");
        QTest::newRow("nessun decimale") << 0.5 << QStringLiteral("50,%");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0,%");
        QTest::newRow("tutto") << 1.0 << QStringLiteral("100,%");
        QTest::newRow("periodico") << 1.0 / 3 << QStringLiteral("33,33%");
        QTest::newRow("arrotondato per eccesso") << 0.99999 << QStringLiteral("100,%");
        QTest::newRow("piccolo") << 0.00004 << QStringLiteral("0,%");
        QTest::newRow("uno su mille") << 0.001 << QStringLiteral("0,1%");
        QTest::newRow("oltre il cento") << 12.5 << QStringLiteral("1250,%");
    }
    void formatoPercentuale()
    {
        QFETCH(double, frazione);
        QFETCH(QString, testo);
        QCOMPARE(FormatoPercentuale(frazione), testo);
    }

    // Only the rows below 100, in NumSeq order whatever order they were stored in; the rows
    // from 100 up are the particular ones, 99 is still a main one.
    void righeMainEParticolari()
    {
        // The argument is the number of records in the test archive: percentualeSulTotale passes
        // 2000, and the title it checks reads 2000 OM.
        test::ArchivioProva archivio(10);
        // The rows are stored out of NumSeq order, with the particular ones mixed in, so the
        // result order can only come from sorting on NumSeq.
        test::ImpostaStatistiche({{3, QStringLiteral("Terza"), QStringLiteral("SELECT 3, 3")},
                     {150, QStringLiteral("Particolare B"), QStringLiteral("SELECT 'b', 2")},
                     {1, QStringLiteral("Prima"), QStringLiteral("SELECT 1, 1")},
                     {100, QStringLiteral("Particolare A"), QStringLiteral("SELECT 'a', 1")},
                     {2, QStringLiteral("Seconda"), QStringLiteral("SELECT 2, 2")}});
        // init emptied the kept table, so even without ricalcola every main query runs here.
        const EsitoStatistiche e = calcola(false);
        QCOMPARE(descrizioni(e.voci), (QStringList{QStringLiteral("Prima"), QStringLiteral("Seconda"), QStringLiteral("Terza")}));
        // numero is the first column of the query's row as text: "SELECT 3, 3" gives "3".
        QCOMPARE(e.voci.at(2).numero, QStringLiteral("3"));
        QVERIFY(e.errori.isEmpty());

        // Storing again replaces the whole set, as the single-element lists below show; 99 and 100
        // sit on either side of the border.
        test::ImpostaStatistiche({{99, QStringLiteral("Novantanove"), QStringLiteral("SELECT 1, 1")},
                     {100, QStringLiteral("Cento"), QStringLiteral("SELECT 'a', 1")}});
        QCOMPARE(descrizioni(StatisticheMain(dbArchivio())), QStringList{QStringLiteral("Novantanove")});
        QCOMPARE(descrizioni(StatisticheParticolari(dbArchivio())), QStringList{QStringLiteral("Cento")});
    }

    // The second column over the archive total: 250 and 1000 of 2000.
    void percentualeSulTotale()
    {
        test::ArchivioProva archivio(2000);
        test::ImpostaStatistiche({{1, QStringLiteral("Un ottavo"), QStringLiteral("SELECT 7, 250")},
                     {2, QStringLiteral("Metà"), QStringLiteral("SELECT 1000, 1000")},
                     {3, QStringLiteral("Senza valore"), QStringLiteral("SELECT 5, NULL")},
                     {4, QStringLiteral("Nessuna riga"), QStringLiteral("SELECT 1, 1 WHERE 0")}});
        // The title and the percentages use the same divisor, the 2000 records. Row one: numero 7
        // from the first column, and 250 / 2000 = 0.125, shown as "12,5%". Row two: 1000 / 2000 =
        // 0.5, shown as "50,%".
        const EsitoStatistiche e = calcola(false);
        QCOMPARE(TitoloStatistiche(ContaNominativi(dbArchivio())), QStringLiteral("Statistiche su 2000 OM presenti in archivio"));
        QCOMPARE(e.voci.at(0).numero, QStringLiteral("7"));
        QCOMPARE(e.voci.at(0).percentuale, QStringLiteral("12,5%"));
        // The fraction is kept as a number next to its text; 0.125 is exact in binary, so an exact
        // comparison holds.
        QCOMPARE(e.voci.at(0).frazione, 0.125);
        QCOMPARE(e.voci.at(1).percentuale, QStringLiteral("50,%"));
        // A NULL second column gives no percentage text and a fraction of -1, which marks a
        // missing value rather than zero.
        QCOMPARE(e.voci.at(2).percentuale, QString());
        QCOMPARE(e.voci.at(2).frazione, -1.0);
        // a query that gives no row leaves its row blank
        QVERIFY(e.voci.at(3).vuota());
        QCOMPARE(e.voci.at(3).numero, QString());
    }

    // An empty archive: the counts show, the percentage reads "-".
    void archivioVuoto()
    {
        test::ArchivioProva archivio(0);
        test::ImpostaStatistiche({{1, QStringLiteral("Tutti"), QStringLiteral("SELECT Count(*), Count(*) FROM VELMORIN")}});
        const EsitoStatistiche e = calcola(false);
        // The divisor is 0 here, so there is no fraction to show; the count still comes from the
        // first column.
        QCOMPARE(ContaNominativi(dbArchivio()), 0);
        QCOMPARE(e.voci.at(0).numero, QStringLiteral("0"));
        QCOMPARE(e.voci.at(0).percentuale, QStringLiteral("-"));
    }

    // Without FlagRistat the second opening runs no stored query and shows the first figures,
    // although the archive grew; with it every query runs again and sees the new rows.
    void secondaApertura()
    {
        // Four stored queries, but only NumSeq 1 to 3 are main ones, so each run of the
        // calculation counts 3, never 4.
        test::ArchivioProva archivio(0);
        test::ImpostaStatistiche({{1, QStringLiteral("Tutti"), QStringLiteral("SELECT Count(*), Count(*) FROM VELMORIN")},
                     {2, QStringLiteral("Romani"), QStringLiteral("SELECT Count(*), Count(*) FROM VELMORIN WHERE CITTA = 'ROMA'")},
                     {3, QStringLiteral("Uno"), QStringLiteral("SELECT 1, 1")},
                     {100, QStringLiteral("Particolare"), QStringLiteral("SELECT 1")}});
        aggiungiOM(QStringLiteral("I0AAA"), QStringLiteral("ROMA"));
        aggiungiOM(QStringLiteral("I0BBB"));
        int eseguite = 0;
        const EsitoStatistiche prima = calcola(false, &eseguite);
        QCOMPARE(eseguite, 3);
        QVERIFY(prima.calcolate);
        // 1 of the 2 records has CITTA 'ROMA': 1 / 2 gives "50,%".
        QCOMPARE(prima.voci.at(1).percentuale, QStringLiteral("50,%"));

        aggiungiOM(QStringLiteral("I0CCC"), QStringLiteral("ROMA"));
        aggiungiOM(QStringLiteral("I0DDD"), QStringLiteral("ROMA"));
        // Now 3 of 4 records are Roman, yet nothing runs: calcolate is false, and the kept "2" and
        // "50,%" are returned unchanged.
        const EsitoStatistiche seconda = calcola(false, &eseguite);
        QCOMPARE(eseguite, 0);
        QVERIFY(!seconda.calcolate);
        QCOMPARE(ContaNominativi(dbArchivio()), 4);
        QCOMPARE(seconda.voci.at(0).numero, QStringLiteral("2"));
        QCOMPARE(seconda.voci.at(1).percentuale, QStringLiteral("50,%"));

        // With ricalcola: 4 / 4 gives "100,%" for all records, and 3 / 4 gives "75,%" for the
        // Romans.
        const EsitoStatistiche ricalcolate = calcola(true, &eseguite);
        QCOMPARE(eseguite, 3);
        QCOMPARE(ricalcolate.voci.at(0).numero, QStringLiteral("4"));
        QCOMPARE(ricalcolate.voci.at(1).percentuale, QStringLiteral("75,%"));
        QCOMPARE(ricalcolate.voci.at(0).percentuale, QStringLiteral("100,%"));
    }

    // More rows than the old fixed table held: all of them are calculated and kept.
    void piuDiVentunoStatistiche()
    {
        // With 4 records, row 30 is "SELECT 30, 1": numero "30", and 1 / 4 gives "25,%".
        test::ArchivioProva archivio(4);
        QList<std::tuple<int, QString, QString>> righe;
        for (int i = 1; i <= 30; ++i)
            righe.append({i, QStringLiteral("Statistica %1").arg(i), QStringLiteral("SELECT %1, 1").arg(i)});
        test::ImpostaStatistiche(righe);
        int eseguite = 0;
        const EsitoStatistiche e = calcola(false, &eseguite);
        QCOMPARE(e.voci.size(), size_t(30));
        QCOMPARE(e.voci.back().numero, QStringLiteral("30"));
        QCOMPARE(e.voci.back().percentuale, QStringLiteral("25,%"));
        // A second run with no queries executed proves all 30 rows went into the kept table, not
        // only the first ones.
        calcola(false, &eseguite);
        QCOMPARE(eseguite, 0);
    }

    // A failing query names its statistic; the others are still calculated; nothing is kept,
    // so the next opening tries again.
    void queryCheFallisce()
    {
        // With 10 records, 5 / 10 gives "50,%" for the first query and 10 / 10 gives "100,%" for
        // the third.
        test::ArchivioProva archivio(10);
        test::ImpostaStatistiche({{1, QStringLiteral("Buona"), QStringLiteral("SELECT 1, 5")},
                     {2, QStringLiteral("Rotta"), QStringLiteral("SELECT COLONNA_CHE_NON_ESISTE, 1 FROM VELMORIN")},
                     {3, QStringLiteral("Altra buona"), QStringLiteral("SELECT 3, 10")}});
        int eseguite = 0;
        const EsitoStatistiche e = calcola(false, &eseguite);
        QCOMPARE(eseguite, 3);
        // All three queries ran, but only the broken one produced a message.
        QCOMPARE(e.errori.size(), 1);
        QVERIFY2(e.errori.first().startsWith(QStringLiteral("Impossibile calcolare la statistica \"Rotta\".")),
                 qPrintable(e.errori.first()));
        // The message goes on with the engine's own text, which names the missing column.
        QVERIFY2(e.errori.first().contains(QStringLiteral("COLONNA_CHE_NON_ESISTE")), qPrintable(e.errori.first()));
        QCOMPARE(e.voci.at(0).percentuale, QStringLiteral("50,%"));
        // The failing statistic keeps its row and position with blank figures, so the rows after
        // it do not shift up.
        QCOMPARE(e.voci.at(1).descrizione, QStringLiteral("Rotta"));
        QCOMPARE(e.voci.at(1).numero, QString());
        QCOMPARE(e.voci.at(2).percentuale, QStringLiteral("100,%"));
        // After any failure the table is left empty, which is why the next call without ricalcola
        // runs all three queries again.
        QVERIFY(TabellaStatistiche.empty());
        calcola(false, &eseguite);
        QCOMPARE(eseguite, 3);
    }

    // An edited stored query that writes is refused with its statistic's message, as a main
    // statistic and as a particular one: the archive stays as it was.
    void queryCheScriveRifiutata_data()
    {
        // Every kind of statement that writes or changes the session. The last row hides SELECT
        // inside a leading comment, so a check that looked only at the first word of the text
        // would let the DELETE through.
        QTest::addColumn<QString>("sql");
        QTest::newRow("delete") << QStringLiteral("DELETE FROM VELMORIN");
        QTest::newRow("update") << QStringLiteral("UPDATE VELMORIN SET CITTA = 'X'");
        QTest::newRow("insert") << QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('IZ9ZZZ')");
        QTest::newRow("drop") << QStringLiteral("DROP TABLE NominInQSO");
        QTest::newRow("begin") << QStringLiteral("BEGIN");
        QTest::newRow("pragma") << QStringLiteral("PRAGMA query_only = 1");
        QTest::newRow("commento e delete") << QStringLiteral("-- SELECT\nDELETE FROM VELMORIN");
    }

    void queryCheScriveRifiutata()
    {
        QFETCH(QString, sql);
        test::ArchivioProva archivio(10);
        // A fingerprint of the archive: record count, every city joined, and the number of schema
        // objects. An insert or delete changes the count, an update changes the cities, and a drop
        // changes the schema count.
        const auto stato = [] {
            return dbArchivio().valore(QStringLiteral("SELECT count(*) || '/' || group_concat(ifnull(CITTA, ''), ',') || '/' || "
                                                      "(SELECT count(*) FROM sqlite_master) FROM VELMORIN"))
                .toString();
        };
        const QString prima = stato();
        // The same text is stored as a main statistic (NumSeq 2) and as a particular one (100).
        test::ImpostaStatistiche({{1, QStringLiteral("Buona"), QStringLiteral("SELECT 1, 5")},
                                  {2, QStringLiteral("Scrive"), sql},
                                  {100, QStringLiteral("Scrive anche lei"), sql}});
        const EsitoStatistiche e = calcola(true);
        // calcola runs only the main queries, so exactly one message comes back; the particular
        // copy is tried directly through ApriStatistica below.
        QCOMPARE(e.errori.size(), 1);
        QVERIFY2(e.errori.first().startsWith(QStringLiteral("Impossibile calcolare la statistica \"Scrive\".")),
                 qPrintable(e.errori.first()));
        // The good query still runs after the refused one and gives "1".
        QCOMPARE(e.voci.at(0).numero, QStringLiteral("1"));
        QCOMPARE(stato(), prima);
        // Opened directly, the same text is refused by throwing ErroreMotore, and the fingerprint
        // is checked again afterwards.
        QVERIFY_THROWS_EXCEPTION(ErroreMotore, ApriStatistica(dbArchivio(), sql));
        QCOMPARE(stato(), prima);
        // still an archive that takes changes
        QVERIFY(!dbArchivio().inTransazione());
        aggiungiOM(QStringLiteral("IZ0NEW"));
    }

    // Queries that only read run, comments and brackets before them included.
    void queryCheLeggeAccettata_data()
    {
        // Lowercase with leading blanks, line and block comments before the statement, and a WITH
        // clause: all of them only read.
        QTest::addColumn<QString>("sql");
        QTest::newRow("select") << QStringLiteral("SELECT count(*), 1 FROM VELMORIN");
        QTest::newRow("minuscolo") << QStringLiteral("  select 2, 2");
        QTest::newRow("commenti") << QStringLiteral("-- conta\n/* tutti */ SELECT 3, 3");
        QTest::newRow("with") << QStringLiteral("WITH t(n) AS (SELECT 4) SELECT n, n FROM t");
    }

    void queryCheLeggeAccettata()
    {
        QFETCH(QString, sql);
        test::ArchivioProva archivio(3);
        // Stored as both a main and a particular statistic, so both paths accept it.
        test::ImpostaStatistiche({{1, QStringLiteral("Legge"), sql}, {100, QStringLiteral("Legge anche lei"), sql}});
        const EsitoStatistiche e = calcola(true);
        QVERIFY2(e.errori.isEmpty(), qPrintable(e.errori.join(QLatin1Char('\n'))));
        QVERIFY(!e.voci.at(0).numero.isEmpty());
        // Each of these texts yields exactly one row when opened directly.
        QCOMPARE(ApriStatistica(dbArchivio(), sql)->recordCount(), 1);
    }

    // A query without end: the result stops at the row limit, or at the data limit for big
    // values, and says it was cut; a query that gives no row can be stopped from outside.
    void querySenzaFine_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("righe");
        QTest::addColumn<QString>("messaggio");
        // A recursive CTE with no stop condition: it yields rows for as long as it is read, so
        // only the limits can end it.
        const QString infinita = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) ");
        QTest::newRow("righe") << infinita + QStringLiteral("SELECT x FROM c") << LimiteRigheStatistica
                               << QStringLiteral("La statistica \"S\" supera il limite di 100.000 righe: sono mostrate le prime 100.000.");
        // Each row carries a 1 MiB zeroblob, so the data limit is reached long before the row
        // limit. With the 64 MB the message names, 64 - 1 = 63 rows are kept; the row that would
        // cross the limit is left out.
        QTest::newRow("dati") << infinita + QStringLiteral("SELECT x, zeroblob(1048576) FROM c")
                              << int(LimiteByteStatistica / 1048576 - 1)
                              << QStringLiteral("La statistica \"S\" supera il limite di 64 MB di dati: sono mostrate le prime 63 righe.");
        // LIMIT 5 ends the query by itself, so nothing is cut and no message is expected.
        QTest::newRow("poche") << infinita + QStringLiteral("SELECT x FROM c LIMIT 5") << 5 << QString();
    }
    void querySenzaFine()
    {
        QFETCH(QString, sql);
        QFETCH(int, righe);
        QFETCH(QString, messaggio);
        test::ArchivioProva archivio(0);
        const auto rs = ApriStatistica(dbArchivio(), sql);
        QCOMPARE(rs->recordCount(), righe);
        QCOMPARE(rs->troncato(), !messaggio.isEmpty());
        if (rs->troncato())
            QCOMPARE(MessaggioLimiteStatistica(QStringLiteral("S"), *rs), messaggio);
        // x counts from 1, so the last kept row holding the row count shows the rows are the first
        // ones, in order.
        QCOMPARE(rs->valoreInRiga(righe - 1, 0).toInt(), righe);
    }
    void queryFermata()
    {
        test::ArchivioProva archivio(0);
        // count(*) over an endless CTE never yields even one row, so no row limit can stop it;
        // only the callback can.
        const QString sql = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c");
        int chiamate = 0;
        try {
            // The callback is called repeatedly while the query runs, and returning true stops it.
            // Here that happens on the 20th call, and the stop surfaces as ErroreMotore with code
            // ErrAnnullata.
            ApriStatistica(dbArchivio(), sql, [&chiamate] { return ++chiamate == 20; });
            QFAIL("the query was not stopped");
        } catch (const ErroreMotore &e) {
            QCOMPARE(e.codice(), int(ErrAnnullata));
        }
        // Exactly 20 calls: nothing calls the check again after it asked to stop.
        QCOMPARE(chiamate, 20);
        // the check is gone with the query: the next statements run as usual
        QCOMPARE(dbArchivio().valore(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c "
                                                    "WHERE x < 200000) SELECT count(*) FROM c"),
                                     {}, Dialetto::SQLite)
                     .toInt(),
                 200000);
        // The 200000-row statement above ran with the count still at 20, so the callback was no
        // longer called once its query had ended.
        QCOMPARE(chiamate, 20);
    }

    // The CSV of a result: header, ';' between fields, a field with ';' or '"' quoted.
    void csvDiUnaStatistica()
    {
        test::ArchivioProva archivio(0);
        aggiungiOM(QStringLiteral("I0AAA"), QStringLiteral("SAN GIORGIO; ALTO"));
        aggiungiOM(QStringLiteral("I0BBB"), QStringLiteral("CASTEL \"VECCHIO\""));
        aggiungiOM(QStringLiteral("I0CCC"), QStringLiteral("CASTEL \"VECCHIO\""));
        aggiungiOM(QStringLiteral("I0DDD"), QStringLiteral("FORLÌ"));
        aggiungiOM(QStringLiteral("I0EEE"));
        // Rows are sorted by count descending, then by CITTA. In SQLite NULL sorts before any
        // text, so the record without a city comes right after the count-2 row, ahead of FORLÌ and
        // SAN GIORGIO.
        const auto rs = ApriStatistica(
            dbArchivio(), QStringLiteral("SELECT CITTA AS Citta, PR, Count(*) AS OM, Count(*) * 0.5 AS Meta FROM VELMORIN "
                                         "GROUP BY CITTA ORDER BY Count(*) DESC, CITTA"));
        // The output starts with the UTF-8 byte order mark and ends every line with CRLF. The
        // header comes from the column aliases, an embedded quote is doubled inside quotes, and
        // Meta uses a decimal comma: 2 * 0.5 gives "1", 1 * 0.5 gives "0,5".
        const QByteArray atteso = QByteArray("\xEF\xBB\xBF") + QStringLiteral(
            "Citta;PR;OM;Meta\r\n"
            "\"CASTEL \"\"VECCHIO\"\"\";XX;2;1\r\n"
            ";XX;1;0,5\r\n"
            "FORLÌ;XX;1;0,5\r\n"
            "\"SAN GIORGIO; ALTO\";XX;1;0,5\r\n").toUtf8();
        QCOMPARE(CsvStatistica(*rs), atteso);
    }

    // The chart takes the first column as label and the last numeric one as value.
    void datiDelGrafico_data()
    {
        // Cases: a text column after the number is ignored, a NULL value becomes 0, no numeric
        // column gives no bars, and a single column gives no bars either, since it serves as the
        // label. 30 rows are cut to 20.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("etichette");
        QTest::addColumn<QList<double>>("valori");
        QTest::newRow("ultima numerica") << QStringLiteral("SELECT 'RM', 'ROMA', 3 UNION ALL SELECT 'TO', 'TORINO', 2")
                                         << QStringList{QStringLiteral("RM"), QStringLiteral("TO")} << QList<double>{3, 2};
        QTest::newRow("testo dopo il numero") << QStringLiteral("SELECT 'A', 1.5, 'x'")
                                              << QStringList{QStringLiteral("A")} << QList<double>{1.5};
        QTest::newRow("valore nullo") << QStringLiteral("SELECT 'A', 4 UNION ALL SELECT 'B', NULL")
                                      << QStringList{QStringLiteral("A"), QStringLiteral("B")} << QList<double>{4, 0};
        QTest::newRow("nessun numero") << QStringLiteral("SELECT 'A', 'B'") << QStringList{} << QList<double>{};
        QTest::newRow("una colonna") << QStringLiteral("SELECT 5") << QStringList{} << QList<double>{};
        QTest::newRow("venti righe al massimo")
            << QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) SELECT i, i FROM n")
            << QStringList{} << QList<double>{};
    }
    void datiDelGrafico()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, etichette);
        QFETCH(QList<double>, valori);
        test::ArchivioProva archivio(0);
        const std::vector<BarraGrafico> barre = DatiGrafico(*ApriStatistica(dbArchivio(), sql));
        // This case is checked by size, not by listing twenty labels: 20 bars whose last label is
        // "20" shows the first twenty rows are kept and the rest dropped.
        if (QByteArray(QTest::currentDataTag()) == "venti righe al massimo") {
            QCOMPARE(barre.size(), size_t(20));
            QCOMPARE(barre.back().etichetta, QStringLiteral("20"));
            return;
        }
        QStringList e;
        QList<double> v;
        for (const BarraGrafico &b : barre) {
            e << b.etichetta;
            v << b.valore;
        }
        QCOMPARE(e, etichette);
        QCOMPARE(v, valori);
    }

    // The stored statistics delivered with the archive all run, on every record of a demo archive.
    void statisticheConsegnateFunzionano()
    {
        // No ImpostaStatistiche here, so the queries are the ones the archive comes with;
        // ricalcola makes them all run on the 3000 records.
        test::ArchivioProva archivio(3000);
        const EsitoStatistiche e = calcola(true);
        QVERIFY2(e.errori.isEmpty(), qPrintable(e.errori.join(QLatin1Char('\n'))));
        QVERIFY(e.voci.size() >= 10);
        for (const VoceStatistica &v : e.voci)
            QVERIFY2(!v.vuota() && !v.percentuale.isEmpty(), qPrintable(v.descrizione));
        // one figure against a query of our own
        const int email = dbArchivio().valore(
            QStringLiteral("SELECT count(*) FROM VELMORIN WHERE length(EMAIL) > 0"), {}, Dialetto::SQLite).toInt();
        bool trovata = false;
        for (const VoceStatistica &v : e.voci)
            if (v.descrizione == QStringLiteral("OM con indirizzo e-mail")) {
                trovata = true;
                QCOMPARE(v.numero, QString::number(email));
                QCOMPARE(v.percentuale, FormatoPercentuale(email / 3000.0));
            }
        QVERIFY(trovata);
        // Every particular statistic must run without throwing and give at least one row on the
        // demo data.
        for (const QueryStatistica &s : StatisticheParticolari(dbArchivio())) {
            const auto rs = ApriStatistica(dbArchivio(), s.sql);
            QVERIFY2(rs->recordCount() > 0, qPrintable(s.descrizione));
        }
    }

    // Each row gives the tool's arguments, its exit status, the exact standard output and the
    // expected start of standard error. "@" stands for the test archive's path. Status 2 comes
    // from wrong arguments and 1 from a failed run.
    void comandiDelTool_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("uscita");
        QTest::addColumn<QString>("errore");
        // the failing query is reported and fails the run; the other rows are printed
        QTest::newRow("statistiche") << QStringList{QStringLiteral("statistiche"), QStringLiteral("@")} << 1
                                     << QStringLiteral("Statistiche su 4 OM presenti in archivio\n"
                                                       "Romani\t3\t75,%\nUno\t1\t25,%\nRotta\t\t\n")
                                     << QStringLiteral("Impossibile calcolare la statistica \"Rotta\".\nErrore: ");
        // A particular statistic prints its rows tab-separated with no header; unlike the CSV, the
        // ';' in "NAPOLI; CENTRO" is not quoted.
        QTest::newRow("statistica") << QStringList{QStringLiteral("statistica"), QStringLiteral("@"), QStringLiteral("100")} << 0
                                    << QStringLiteral("ROMA\t3\nNAPOLI; CENTRO\t1\n") << QString();
        // NumSeq 2 does exist, but as a main statistic, so the particular lookup finds nothing.
        QTest::newRow("numseq assente") << QStringList{QStringLiteral("statistica"), QStringLiteral("@"), QStringLiteral("2")}
                                        << 1 << QString() << QStringLiteral("Nessuna statistica particolare con NumSeq 2.");
        QTest::newRow("numseq non numerico")
            << QStringList{QStringLiteral("statistica"), QStringLiteral("@"), QStringLiteral("x")} << 2 << QString()
            << QStringLiteral("NUMSEQ deve essere un numero");
        QTest::newRow("senza archivio") << QStringList{QStringLiteral("statistiche")} << 2 << QString() << QStringLiteral("uso:");
        // a query without end: the first rows, the limit named, status 1
        QString prime;
        // The expected output of the endless query is every number from 1 up to the row limit, one
        // per line.
        for (int i = 1; i <= LimiteRigheStatistica; ++i)
            prime += QString::number(i) + QLatin1Char('\n');
        QTest::newRow("senza fine") << QStringList{QStringLiteral("statistica"), QStringLiteral("@"), QStringLiteral("101")} << 1
                                    << prime
                                    << QStringLiteral("La statistica \"Senza fine\" supera il limite di 100.000 righe");
    }
    void comandiDelTool()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(int, stato);
        QFETCH(QString, uscita);
        QFETCH(QString, errore);
        test::ArchivioProva archivio(0);
        test::ImpostaStatistiche({{1, QStringLiteral("Romani"), QStringLiteral("SELECT Count(*), Count(*) FROM VELMORIN WHERE CITTA = 'ROMA'")},
                     {2, QStringLiteral("Uno"), QStringLiteral("SELECT 1, 1")},
                     {3, QStringLiteral("Rotta"), QStringLiteral("SELECT NIENTE FROM VELMORIN")},
                     {100, QStringLiteral("Città"), QStringLiteral("SELECT CITTA, Count(*) FROM VELMORIN GROUP BY CITTA "
                                                                   "ORDER BY Count(*) DESC")},
                     {101, QStringLiteral("Senza fine"),
                      QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c")}});
        // Three Roman records and one other give the 3 of 4 ("75,%") and 1 of 4 ("25,%") expected
        // in the output.
        for (const char *n : {"I0AAA", "I0BBB", "I0CCC"})
            aggiungiOM(QString::fromLatin1(n), QStringLiteral("ROMA"));
        aggiungiOM(QStringLiteral("I8AAA"), QStringLiteral("NAPOLI; CENTRO"));
        // The settings file is passed before the data row's arguments, and "@" is swapped for the
        // archive path while they are copied.
        QStringList a{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini")};
        for (const QString &x : argomenti)
            a << (x == QLatin1String("@") ? archivio.percorso() : x);
        QProcess p;
        // The tool runs as a separate process on the same archive file, so the rows added above
        // must already be in the file by now.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), a);
        // waitForFinished returns false after 60 seconds, which fails the test instead of hanging.
        QVERIFY(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), uscita);
        // An expected text that is not at the start may still appear anywhere in the error output.
        // An empty expected text accepts any error output, since every string starts with an empty
        // one.
        QVERIFY2(err.startsWith(errore) || (!errore.isEmpty() && err.contains(errore)), qPrintable(err));
        QCOMPARE(p.exitCode(), stato);
    }

    // An archive at schema 2 whose indexes were already dropped or made by hand still comes up
    // to date, data intact.
    void migrazioneConIndiciGiaCambiati()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        {
            Database db;
            db.apri(percorso, QStringLiteral("k"), true);
            // The second argument stops the schema at version 2, giving an archive as an older
            // release left it.
            AggiornaSchema(db, 2);
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, CITTA, PR) VALUES ('IK0AAA', 'ROSSI', 'MARIO', 'ROMA', 'RM')"));
            // The hand-made VELMORIN_COGNOME_NOME and PROVINCE_PR already exist, and
            // VELMORIN_CITTA was dropped, so the upgrade has to cope with indexes that are both
            // present and absent.
            db.eseguiScript(QStringLiteral("DROP INDEX VELMORIN_COGNOME; DROP INDEX VELMORIN_CITTA;"
                                           "CREATE INDEX VELMORIN_COGNOME_NOME ON VELMORIN (COGNOME, NOME);"
                                           "CREATE INDEX PROVINCE_PR ON PROVINCE (PR);"));
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        // All three indexes the upgrade wants exist afterwards, whichever of them were made by
        // hand.
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                          "('VELMORIN_COGNOME_NOME', 'VELMORIN_CITTA_PR', 'PROVINCE_PR')"), {}, Dialetto::SQLite).toInt(), 3);
        QCOMPARE(db.valore(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE COGNOME = 'ROSSI'")).toString(),
                 QStringLiteral("IK0AAA"));
    }

    // An archive at schema 2 comes up to date: the statistics' indexes, the surname and name
    // index instead of the surname one, the delivered queries in their new form; data intact.
    void migrazioneDaSchemaDue()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        QStringList vecchieQuery;
        {
            Database db;
            db.apri(percorso, QStringLiteral("k"), true);
            AggiornaSchema(db, 2);
            QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), 2);
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, CITTA, PR) VALUES ('IK0AAA', 'ROSSI', 'MARIO', 'ROMA', 'RM')"));
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, CITTA, PR) VALUES ('IZ0BBB', 'ROSSI', 'ANNA', 'ROMA', 'RM')"));
            db.esegui(QStringLiteral("INSERT INTO PROVINCE (PR, CITTA) VALUES ('RM', 'ROMA')"));
            // The queries delivered with version 2 are stored exactly as they were delivered, so
            // the upgrade can recognise them.
            for (const dati::Statistica &s : dati::statisticheVersione2())
                db.esegui(QStringLiteral("INSERT INTO QryStat (NumSeq, DescQry, Qry) VALUES (?, ?, ?)"),
                          {s.numSeq, QString::fromUtf8(s.descrizione), QString::fromUtf8(s.sql)});
            // one the user wrote himself is left alone
            db.esegui(QStringLiteral("UPDATE QryStat SET Qry = 'SELECT 1, 1' WHERE NumSeq = 2"));
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        // The checks below only make sense if the current schema is past 2.
        QVERIFY(VersioneSchema() >= 3);
        // Returns the CREATE text of the named index from sqlite_master, or an empty string when
        // no such index exists.
        const auto indice = [&db](const QString &nome) {
            return db.valore(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"), {nome},
                             Dialetto::SQLite).toString();
        };
        QVERIFY(indice(QStringLiteral("VELMORIN_COGNOME")).isEmpty());
        QCOMPARE(indice(QStringLiteral("VELMORIN_COGNOME_NOME")),
                 QStringLiteral("CREATE INDEX VELMORIN_COGNOME_NOME ON VELMORIN (COGNOME COLLATE NOCASE, NOME COLLATE NOCASE)"));
        QVERIFY(!indice(QStringLiteral("VELMORIN_CITTA_PR")).isEmpty());
        QVERIFY(!indice(QStringLiteral("PROVINCE_PR")).isEmpty());
        // the callbook in surname and name order straight from the index, no sorting
        auto st = db.prepara(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM VELMORIN ORDER BY COGNOME, NOME"));
        QString dettagli;
        while (st.passo())
            dettagli += st.colonna(3).toString() + QLatin1Char(' ');
        QVERIFY2(dettagli.contains(QStringLiteral("VELMORIN_COGNOME_NOME")) && !dettagli.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(dettagli));
        // data intact
        QCOMPARE(db.valore(QStringLiteral("SELECT group_concat(NOMINATIVO || ' ' || NOME, ',') FROM "
                                          "(SELECT * FROM VELMORIN ORDER BY COGNOME, NOME)"), {}, Dialetto::SQLite).toString(),
                 QStringLiteral("IZ0BBB ANNA,IK0AAA MARIO"));
        // The upgrade rewrites the delivered rows in place: none are added or removed.
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM QryStat")).toInt(), int(dati::statisticheVersione2().size()));
        QCOMPARE(db.valore(QStringLiteral("SELECT Qry FROM QryStat WHERE NumSeq = 2")).toString(), QStringLiteral("SELECT 1, 1"));
        // the others now read as a new archive's
        Database nuovo;
        const QString percorsoNuovo = d.filePath(QStringLiteral("nuovo.mdb"));
        CreaArchivio(percorsoNuovo, QStringLiteral("k"));
        nuovo.apri(percorsoNuovo, QStringLiteral("k"));
        // Every row except the user's NumSeq 2 is compared column by column with a freshly created
        // archive.
        auto vecchio = db.prepara(QStringLiteral("SELECT NumSeq, DescQry, Qry FROM QryStat WHERE NumSeq <> 2 ORDER BY NumSeq"));
        auto fresco = nuovo.prepara(QStringLiteral("SELECT NumSeq, DescQry, Qry FROM QryStat WHERE NumSeq <> 2 ORDER BY NumSeq"));
        while (vecchio.passo()) {
            QVERIFY(fresco.passo());
            for (int c = 0; c < 3; ++c)
                QCOMPARE(vecchio.colonna(c), fresco.colonna(c));
        }
        // The fresh archive must have no rows beyond those of the upgraded one.
        QVERIFY(!fresco.passo());
    }
};

// QTEST_GUILESS_MAIN builds the test's main function around a QCoreApplication, since no widget is
// involved.
QTEST_GUILESS_MAIN(TestStatistiche)
#include "test_statistiche.moc"
