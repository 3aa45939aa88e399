// A dynaset gives the rows of its statement as written, in the same order, equal values included,
// whatever the engine is spared on the way (a filter ordered by sorting, the keyset without the
// select list); a rewrite that could change the rows is not made. A small table with NULLs, case
// variants, a descending index and a two-column index.
#include <QtTest>

#include "archive/Database.h"
#include "archive/PianoQuery.h"
#include "archive/Recordset.h"

using namespace vel;

namespace {

QString testo(const QVariant &v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

QStringList righe(Database &db, const QString &sql)
{
    Statement st = db.prepara(sql);
    QStringList out;
    while (st.passo()) {
        QStringList r;
        for (int i = 0; i < st.colonne(); ++i)
            r << testo(st.colonna(i));
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

QStringList righe(const Recordset &rs)
{
    QStringList out;
    for (int i = 0; i < rs.recordCount(); ++i) {
        QStringList r;
        for (int c = 0; c < rs.fieldCount(); ++c)
            r << testo(rs.valoreInRiga(i, c));
        out << r.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestOrdineDynaset : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    Database m_db;

private slots:
    void initTestCase()
    {
        m_db.apri(m_dir.filePath(QStringLiteral("t.db")), QString(), true);
        m_db.eseguiScript(QStringLiteral("CREATE TABLE T (A TEXT COLLATE NOCASE, B INTEGER, C TEXT, D TEXT);"
                                         "CREATE INDEX T_A ON T (A); CREATE INDEX T_BD ON T (B DESC); CREATE INDEX T_CA ON T (C, A);"));
        const QStringList a = {QStringLiteral("alfa"), QStringLiteral("ALFA"), QStringLiteral("beta"), QStringLiteral("Beta"), QString()};
        m_db.iniziaTransazione();
        for (int i = 0; i < 400; ++i)
            m_db.esegui(QStringLiteral("INSERT INTO T (rowid, A, B, C, D) VALUES (?, ?, ?, ?, ?)"),
                        {1000 - i, a.at(i % 5).isNull() ? QVariant() : QVariant(a.at(i % 5)),
                         i % 3 == 0 ? QVariant() : QVariant(i % 4),
                         i % 6 == 0 ? QVariant() : QVariant(QStringLiteral("c%1").arg(i % 3)), QStringLiteral("d%1").arg(i % 9)},
                        Dialetto::SQLite);
        m_db.confermaTransazione();
    }

    // ORDER BY more terms than the walked index serves: the engine walks T_CA for C and sorts
    // the rest, equal (C, D) coming in the index's order (A, then the row id).
    void piuTerminiDellIndice()
    {
        const QString sql = QStringLiteral("SELECT A, B, C, D FROM T WHERE D LIKE '%1%' ORDER BY C, D");
        const QStringList attese = righe(m_db, sql);
        QCOMPARE(righe(m_db, QStringLiteral("SELECT rowid FROM T WHERE D LIKE '%1%' ORDER BY C, D")),
                 righe(m_db, QStringLiteral("SELECT rowid, A, B, C, D FROM T WHERE D LIKE '%1%' ORDER BY C, D")).replaceInStrings(QRegularExpression(QStringLiteral("\\|.*")), QString()));
        const auto rs = m_db.apriRecordset(sql, {}, Dialetto::SQLite);
        QCOMPARE(righe(*rs), attese);
    }

    // Statements a rewrite would change (OrdinaDopoIlFiltro, as ScorriSelezione runs it) are left
    // as they are.
    void riscritturaDiversa_data()
    {
        QTest::addColumn<QString>("sql");
        // DISTINCT: "ORDER BY +(A), T.rowid" picks another spelling of the NOCASE-equal values
        QTest::newRow("DISTINCT") << "SELECT DISTINCT A FROM T WHERE D LIKE '%1%' ORDER BY A";
        // an alias named like a column: ORDER BY C is the alias, +(C) is the column
        QTest::newRow("alias") << "SELECT A AS C, D FROM T WHERE D LIKE '%1%' ORDER BY C";
    }
    void riscritturaDiversa()
    {
        QFETCH(QString, sql);
        QVERIFY(!OrdinaDopoIlFiltro(m_db, sql, {}, QStringLiteral("T.rowid")));
        QVERIFY(!FiltroPoiIndice(m_db, sql, {}, QStringLiteral("T.rowid"), QStringLiteral("T")));
        const auto rs = m_db.apriRecordset(sql, {}, Dialetto::SQLite);
        QCOMPARE(righe(*rs), righe(m_db, sql));
    }

    // A dynaset ordered by an alias named like another column is ordered by the alias.
    void aliasNelDynaset()
    {
        const QString sql = QStringLiteral("SELECT B AS C, D FROM T WHERE D LIKE '%1%' ORDER BY C");
        const auto rs = m_db.apriRecordset(sql, {}, Dialetto::SQLite);
        QCOMPARE(righe(*rs), righe(m_db, sql));
    }

    // A dynaset opened inside a transaction that is then rolled back: the row the transaction
    // inserted goes, the rows it had deleted come back.
    void apertoInTransazioneAnnullata()
    {
        const QString sql = QStringLiteral("SELECT A, B, C, D FROM T WHERE D LIKE '%1%' ORDER BY A");
        m_db.iniziaTransazione();
        m_db.esegui(QStringLiteral("INSERT INTO T (A, D) VALUES ('nuovo', 'd1')"), {}, Dialetto::SQLite);
        m_db.esegui(QStringLiteral("DELETE FROM T WHERE rowid IN (SELECT rowid FROM T WHERE D = 'd1' LIMIT 3)"), {}, Dialetto::SQLite);
        const auto rs = m_db.apriRecordset(sql, {}, Dialetto::SQLite);
        QCOMPARE(righe(*rs), righe(m_db, sql));
        m_db.annullaTransazione();
        QCOMPARE(righe(*rs), righe(m_db, sql));
    }
};

QTEST_GUILESS_MAIN(TestOrdineDynaset)
#include "test_ordine_dynaset.moc"
