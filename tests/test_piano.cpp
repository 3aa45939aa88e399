// The engine's plans for what the grid, the searches and the question dialog's lists ask of a
// large callbook: a result is never ordered by walking an index from end to end while reading
// the table at every entry (one random read per row of the callbook), whatever the order and the
// filter; sorting what the filter finds gives the rows in the order the index walk gave them;
// the lists of postcodes and locators with their towns are read from indexes alone.
#include <QtTest>

#include "archive/Database.h"
#include "archive/PianoQuery.h"
#include "archive/Recordset.h"
#include "records/QueryGriglia.h"
#include "search/Ricerca.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {

const QStringList Campi = {QStringLiteral("NOMINATIVO"), QStringLiteral("COGNOME"), QStringLiteral("NOME"),
                           QStringLiteral("INDIRIZZO"),  QStringLiteral("CAP"),     QStringLiteral("CITTA"),
                           QStringLiteral("PR"),         QStringLiteral("PRECEDENTE"), QStringLiteral("TEL"),
                           QStringLiteral("QRA"),        QStringLiteral("BBS"),     QStringLiteral("EMAIL")};

struct Caso {
    int categoria = PrimaCategoria;   // the search the grid was opened with
    QString filtroCampo, filtroValore;
    QString ordine;                   // the grid's ORDER BY term
};

QueryParametrica composta(const Caso &c)
{
    QueryGriglia q;
    q.impostaQuery(RicercaPerCategoria(c.categoria).query);
    q.inizializza();
    if (!c.filtroCampo.isEmpty())
        q.aggiungiFiltro(c.filtroCampo, c.filtroValore);
    q.impostaOrdinamento(c.ordine);
    return q.composta();
}

// The callsigns of the statement's rows in the order the engine gives them.
QStringList nominativi(const QString &sql, const QVariantList &parametri)
{
    Statement st = dbArchivio().prepara(sql);
    st.lega(parametri);
    QStringList out;
    while (st.passo())
        out << st.colonna(0).toString();
    return out;
}

} // namespace

class TestPiano : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;

private slots:
    void initTestCase() { m_archivio = std::make_unique<test::ArchivioProva>(3000); }
    void cleanupTestCase() { m_archivio.reset(); }

    void ordineDopoIlFiltro_data()
    {
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QString>("filtroCampo");
        QTest::addColumn<QString>("filtroValore");
        QTest::addColumn<QString>("ordine");
        // a surname pattern no index can serve, under every order of the menu and of the headers
        for (const QString &campo : Campi) {
            for (const bool discendente : {false, true}) {
                QTest::addRow("*ROSSI* per %s%s", qPrintable(campo), discendente ? " Desc" : "")
                    << PrimaCategoria << QStringLiteral("COGNOME") << QStringLiteral("*ROSSI*")
                    << QueryGriglia::ordinePerCampo(campo, discendente);
                QTest::addRow("*ROSSI* per [%s]%s", qPrintable(campo), discendente ? " desc" : "")
                    << PrimaCategoria << QStringLiteral("COGNOME") << QStringLiteral("*ROSSI*")
                    << QueryGriglia::ordinePerIntestazione(campo, discendente);
            }
        }
        // every field filtered by a pattern of each kind, ordered by telephone
        const QStringList modelli = {QStringLiteral("*A*"), QStringLiteral("A*"), QStringLiteral("*A"),
                                     QStringLiteral("[A-M]*"), QStringLiteral("?O*"), QStringLiteral("ROMA")};
        for (const QString &campo : Campi)
            for (const QString &modello : modelli)
                QTest::addRow("%s = %s per TEL", qPrintable(campo), qPrintable(modello))
                    << PrimaCategoria << campo << modello << QStringLiteral("TEL");
        // the category lists, no filter, ordered by surname or by a header
        for (int categoria = PrimaCategoria + 1; categoria <= UltimaCategoria; ++categoria) {
            QTest::addRow("categoria %d per COGNOME Desc", categoria)
                << categoria << QString() << QString() << QueryGriglia::ordinePerCampo(QStringLiteral("COGNOME"), true);
            QTest::addRow("categoria %d per [CITTA]", categoria)
                << categoria << QString() << QString() << QueryGriglia::ordinePerIntestazione(QStringLiteral("CITTA"), false);
        }
    }
    void ordineDopoIlFiltro()
    {
        QFETCH(int, categoria);
        QFETCH(QString, filtroCampo);
        QFETCH(QString, filtroValore);
        QFETCH(QString, ordine);
        const QueryParametrica q = composta({categoria, filtroCampo, filtroValore, ordine});
        const auto rs = dbArchivio().apriRecordset(q.sql, q.parametri);
        QVERIFY(!rs->sqlChiavi().isEmpty());
        const QStringList piano = PianoQuery(dbArchivio(), rs->sqlChiavi(), rs->parametri());
        QVERIFY2(!ScorreIndiceLeggendoTabella(piano), qPrintable(rs->sqlChiavi() + QLatin1Char('\n') + piano.join('\n')));

        // The rows come in the order the statement as written gives them (the engine walks the
        // order's index for it here, equal values in row order), equal values included.
        QStringList righe;
        for (int i = 0; i < rs->recordCount(); ++i)
            righe << rs->valoreInRiga(i, 0).toString();
        const QString scritta = Database::inSqlite(q.sql, Dialetto::Jet);
        QCOMPARE(righe, nominativi(scritta, q.parametri));
    }

    // On one table the filter's ids come first, then the order's index alone: the rows of the
    // statement as written, in its order, equal values included; a read limit keeps the first ones.
    void filtroPoiIndice()
    {
        const QueryParametrica q = composta({PrimaCategoria, QStringLiteral("COGNOME"), QStringLiteral("*A*"), QStringLiteral("TEL")});
        const auto rs = dbArchivio().apriRecordset(q.sql, q.parametri);
        QVERIFY2(rs->sqlChiavi().contains(QLatin1String(".rowid IN (")), qPrintable(rs->sqlChiavi()));
        QStringList righe;
        for (int i = 0; i < rs->recordCount(); ++i)
            righe << rs->valoreInRiga(i, 0).toString();
        const QStringList attese = nominativi(Database::inSqlite(q.sql, Dialetto::Jet), q.parametri);
        QVERIFY(attese.size() > 100);
        QCOMPARE(righe, attese);
        // the one-statement form gives them too
        QCOMPARE(righe.size(), nominativi(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE rowid IN (") + rs->sqlChiavi()
                                              + QLatin1Char(')'), q.parametri).size());

        const auto primi = dbArchivio().apriRecordset(q.sql, q.parametri, Dialetto::Jet, LimiteLettura{5, 0});
        QCOMPARE(primi->recordCount(), 5);
        QVERIFY(primi->troncato());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(primi->valoreInRiga(i, 0).toString(), attese.at(i));
    }

    // The grid's own result with no filter keeps the index walk: it reads the index alone.
    void elencoGeneraleLeggeSoloLIndice_data()
    {
        QTest::addColumn<QString>("ordine");
        for (const QString &campo : Campi)
            QTest::newRow(qPrintable(campo)) << QueryGriglia::ordinePerCampo(campo, false);
    }
    void elencoGeneraleLeggeSoloLIndice()
    {
        QFETCH(QString, ordine);
        const QueryParametrica q = composta({PrimaCategoria, QString(), QString(), ordine});
        const auto rs = dbArchivio().apriRecordset(q.sql, q.parametri);
        QVERIFY2(!rs->sqlChiavi().contains(QLatin1String("+(")), qPrintable(rs->sqlChiavi()));
        const QString piano = PianoQuery(dbArchivio(), rs->sqlChiavi(), rs->parametri()).join(QLatin1Char('\n'));
        QVERIFY2(!piano.contains(QLatin1String("TEMP B-TREE")), qPrintable(piano));
    }

    // velmorin-tool prints a search in callsign order: the same correction.
    void ricercaStampataDalTool()
    {
        const QueryParametrica q = ConOrdine(RicercaPerCampo(1, QStringLiteral("*ROSSI*")).query, QStringLiteral("NOMINATIVO"));
        const QString sql = Database::inSqlite(q.sql, Dialetto::Jet);
        QVERIFY(ScorreIndiceLeggendoTabella(PianoQuery(dbArchivio(), sql, q.parametri)));
        const auto ordinata = OrdinaDopoIlFiltro(dbArchivio(), sql, q.parametri, QStringLiteral("VELMORIN.rowid"));
        QVERIFY(ordinata);
        QVERIFY(!ScorreIndiceLeggendoTabella(PianoQuery(dbArchivio(), *ordinata, q.parametri)));
        QCOMPARE(nominativi(*ordinata, q.parametri), nominativi(sql, q.parametri));
        int righe = 0;
        QCOMPARE(ScorriSelezione(dbArchivio(), q, [&righe](const Statement &) { ++righe; }),
                 nominativi(sql, q.parametri).size());
        QVERIFY(righe > 0);
    }

    // Statements the correction leaves alone.
    void senzaCorrezione_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("nessun WHERE") << "SELECT rowid FROM VELMORIN ORDER BY TEL";
        QTest::newRow("nessun ORDER BY") << "SELECT rowid FROM VELMORIN WHERE COGNOME LIKE '%ROSSI%'";
        QTest::newRow("il filtro sull'indice dell'ordine") << "SELECT rowid FROM VELMORIN WHERE TEL LIKE '%1%' ORDER BY TEL";
        QTest::newRow("ordine per numero di colonna") << "SELECT TEL, rowid FROM VELMORIN WHERE COGNOME LIKE '%A%' ORDER BY 1";
        QTest::newRow("raggruppamento") << "SELECT CITTA FROM VELMORIN WHERE COGNOME LIKE '%A%' GROUP BY CITTA ORDER BY CITTA";
        QTest::newRow("istruzione errata") << "SELECT rowid FROM VELMORIN WHERE NONESISTE = 1 ORDER BY TEL";
    }
    void senzaCorrezione()
    {
        QFETCH(QString, sql);
        QVERIFY(!OrdinaDopoIlFiltro(dbArchivio(), sql, {}, QStringLiteral("VELMORIN.rowid")));
    }

    // The terms keep their direction and collation; LIMIT stays after them.
    void formaCorretta()
    {
        const auto ordinata = OrdinaDopoIlFiltro(
            dbArchivio(), QStringLiteral("SELECT rowid FROM VELMORIN WHERE COGNOME LIKE '%A%' ORDER BY TEL DESC, CAP LIMIT 5;"),
            {}, QStringLiteral("VELMORIN.rowid"));
        QVERIFY(ordinata);
        QCOMPARE(*ordinata, QStringLiteral("SELECT rowid FROM VELMORIN WHERE COGNOME LIKE '%A%' ORDER BY +(TEL) DESC, "
                                           "+(CAP), VELMORIN.rowid DESC LIMIT 5"));
    }

    // A sort by the first terms of the grouping becomes a sort by the whole grouping, nothing else.
    void ordinePerTuttoIlRaggruppamento_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("parte") << "SELECT A, B FROM T GROUP BY A, B ORDER BY A;" << "SELECT A, B FROM T GROUP BY A, B ORDER BY A, B";
        QTest::newRow("parte ASC, HAVING, LIMIT")
            << "SELECT a, b FROM T GROUP BY T.a, b HAVING count(*) > 1 ORDER BY t.A asc LIMIT 3"
            << "SELECT a, b FROM T GROUP BY T.a, b HAVING count(*) > 1 ORDER BY T.a, b LIMIT 3";
        QTest::newRow("tutto") << "SELECT A, B FROM T GROUP BY A, B ORDER BY A, B" << "SELECT A, B FROM T GROUP BY A, B ORDER BY A, B";
        QTest::newRow("discendente") << "SELECT A, B FROM T GROUP BY A, B ORDER BY A DESC" << "SELECT A, B FROM T GROUP BY A, B ORDER BY A DESC";
        QTest::newRow("altro termine") << "SELECT A, B FROM T GROUP BY A, B ORDER BY B" << "SELECT A, B FROM T GROUP BY A, B ORDER BY B";
        QTest::newRow("senza GROUP BY") << "SELECT A FROM T ORDER BY A" << "SELECT A FROM T ORDER BY A";
        QTest::newRow("in una sottoquery") << "SELECT * FROM (SELECT A, B FROM T GROUP BY A, B) ORDER BY A"
                                           << "SELECT * FROM (SELECT A, B FROM T GROUP BY A, B) ORDER BY A";
        QTest::newRow("unione") << "SELECT A, B FROM T GROUP BY A, B UNION SELECT A, B FROM U ORDER BY A"
                                << "SELECT A, B FROM T GROUP BY A, B UNION SELECT A, B FROM U ORDER BY A";
    }
    void ordinePerTuttoIlRaggruppamento()
    {
        QFETCH(QString, sql);
        QFETCH(QString, atteso);
        QCOMPARE(OrdinePerTuttoIlRaggruppamento(sql).remove(QLatin1Char(';')), atteso);
    }

    // The question dialog's lists of postcodes and of locators, each with its towns, and the
    // other lists of the callbook, read from an index alone, already in their order.
    void listeDellaDomandaDaIndice_data()
    {
        QTest::addColumn<int>("campo");
        QTest::newRow("CAP") << 3;
        QTest::newRow("località") << 4;
        QTest::newRow("locator") << 7;
        QTest::newRow("e-mail") << 10;
    }
    void listeDellaDomandaDaIndice()
    {
        QFETCH(int, campo);
        const QString sql = SqlLista(RigheCampi().at(campo).queryLista);
        const QString piano = PianoQuery(dbArchivio(), sql).join(QLatin1Char('\n'));
        QVERIFY2(piano.contains(QLatin1String("COVERING INDEX")), qPrintable(sql + QLatin1Char('\n') + piano));
        QVERIFY2(!piano.contains(QLatin1String("TEMP B-TREE")), qPrintable(sql + QLatin1Char('\n') + piano));
        QVERIFY(RigheCampi().at(campo).listaAlBisogno);
        QVERIFY(ListaHaRighe(dbArchivio(), RigheCampi().at(campo).queryLista));
    }
};

QTEST_GUILESS_MAIN(TestPiano)
#include "test_piano.moc"
