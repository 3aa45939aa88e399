// Data store: recordsets and the schema's rules (the Jet dialect: test_jetsql).
#include <QtTest>

#include "archive/Archivio.h"
#include "demo/GeneraDemo.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

class TestArchivio : public QObject {
    Q_OBJECT

    void inserisci(const QString &call, const QVariant &cognome, const QVariant &precedente = QVariant())
    {
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, PRECEDENTE) VALUES (?, ?, ?)"),
                            {call, cognome, precedente});
    }
    QStringList nominativi(const QString &sql, const QVariantList &par = {})
    {
        QStringList out;
        auto rs = dbArchivio().apriRecordset(sql, par);
        for (; !rs->eof(); rs->moveNext())
            out << rs->text(0);
        out.sort();
        return out;
    }

private slots:
    void raddoppiaApici_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("nessuno") << "ROSSI" << "ROSSI";
        QTest::newRow("uno") << "D'ANGELO" << "D''ANGELO";
        QTest::newRow("due di fila") << "A''B" << "A''''B";
        QTest::newRow("agli estremi") << "'X'" << "''X''";
        QTest::newRow("vuoto") << "" << "";
    }
    void raddoppiaApici()
    {
        QFETCH(QString, testo);
        QFETCH(QString, atteso);
        QString variabile = testo;
        const QString restituito = RaddoppiaApici(variabile);
        QCOMPARE(restituito, atteso);
        QCOMPARE(variabile, atteso);   // changed in place too
    }

    void nominativoUnicoSenzaMaiuscole()
    {
        test::ArchivioProva a;
        inserisci("IK0ABC", "ROSSI");
        QVERIFY_THROWS_EXCEPTION(DbError, inserisci("ik0abc", "BIANCHI"));
        try {
            inserisci("IK0ABC", "BIANCHI");
            QFAIL("duplicate accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrDuplicato));
        }
        QCOMPARE(nominativi(QStringLiteral("SELECT COGNOME FROM VELMORIN")), QStringList{"ROSSI"});
        // a parameter key in another case is the same key
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT ValoreParam FROM Parametri WHERE NomeParam = 'sfondo'")).toString(),
                 QStringLiteral("1"));
    }

    void navigazione()
    {
        test::ArchivioProva a;
        for (int i = 0; i < 5; ++i)
            inserisci(QStringLiteral("IK0AA%1").arg(QChar('A' + i)), QStringLiteral("C%1").arg(i));
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN ORDER BY NOMINATIVO DESC"));
        QVERIFY(rs->isUpdatable());
        QCOMPARE(rs->recordCount(), 5);
        QCOMPARE(rs->absolutePosition(), 0);
        QCOMPARE(rs->text(0), QStringLiteral("IK0AAE"));
        rs->moveLast();
        QCOMPARE(rs->text(0), QStringLiteral("IK0AAA"));
        QCOMPARE(rs->absolutePosition(), 4);
        rs->moveNext();
        QVERIFY(rs->eof());
        QCOMPARE(rs->absolutePosition(), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, rs->value(0));
        rs->moveFirst();
        rs->movePrevious();
        QVERIFY(rs->bof());
        rs->setAbsolutePosition(2);
        QCOMPARE(rs->text(QStringLiteral("cognome")), QStringLiteral("C2"));
        // getRows: [column][row] from the current row, moving past them
        const auto m = rs->getRows(10);
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].size(), 3);
        QCOMPARE(m[0][0].toString(), QStringLiteral("IK0AAC"));
        QCOMPARE(m[1][2].toString(), QStringLiteral("C0"));
        QVERIFY(rs->eof());
        // find first / next / no match with Jet criteria
        rs->findFirst(QStringLiteral("NOMINATIVO = 'ik0aab'"));
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->absolutePosition(), 3);
        rs->findFirst(QStringLiteral("COGNOME Like 'C*'"));
        QCOMPARE(rs->absolutePosition(), 0);
        rs->findNext(QStringLiteral("COGNOME Like 'C*'"));
        QCOMPARE(rs->absolutePosition(), 1);
        rs->findFirst(QStringLiteral("NOMINATIVO = 'I0ZZZ'"));
        QVERIFY(rs->noMatch());
        QCOMPARE(rs->absolutePosition(), 1);   // a failed find leaves the position alone
        // an empty result is at BOF and EOF at once
        auto vuoto = dbArchivio().apriRecordset(QueryVuota);
        QVERIFY(vuoto->eof() && vuoto->bof());
        QCOMPARE(vuoto->recordCount(), 0);
        QCOMPARE(vuoto->absolutePosition(), -1);
    }

    void modificheDynaset()
    {
        test::ArchivioProva a;
        inserisci("IK0AAA", "ROSSI");
        auto rs = dbArchivio().apriRecordset(QueryVuota);
        QCOMPARE(rs->fieldCount(), 12);
        QCOMPARE(rs->fieldSize(QStringLiteral("NOMINATIVO")), 6);
        QCOMPARE(rs->fieldSize(QStringLiteral("INDIRIZZO")), 100);
        QCOMPARE(rs->fieldSize(QStringLiteral("EMAIL")), 50);
        // add new: appended, last modified names it
        rs->addNew();
        rs->setValue(QStringLiteral("NOMINATIVO"), QStringLiteral("IZ0XYZ"));
        rs->setValue(QStringLiteral("COGNOME"), QStringLiteral("D'ANGELO"));
        rs->update();
        QCOMPARE(rs->recordCount(), 1);
        rs->setBookmark(rs->lastModified());
        QCOMPARE(rs->text(QStringLiteral("COGNOME")), QStringLiteral("D'ANGELO"));
        // the row current before add new stays current: at EOF the recordset stays at EOF
        rs->moveNext();
        QVERIFY(rs->eof());
        rs->addNew();
        rs->setValue(QStringLiteral("NOMINATIVO"), QStringLiteral("IZ0XYW"));
        rs->update();
        QVERIFY(rs->eof());
        QCOMPARE(rs->recordCount(), 2);
        rs->setBookmark(rs->lastModified());
        QCOMPARE(rs->text(0), QStringLiteral("IZ0XYW"));
        rs->remove();
        rs->moveFirst();
        // cancel update keeps the row as it was
        rs->edit();
        rs->setValue(QStringLiteral("COGNOME"), QStringLiteral("VERDI"));
        rs->cancelUpdate();
        QCOMPARE(rs->text(QStringLiteral("COGNOME")), QStringLiteral("D'ANGELO"));
        rs->edit();
        rs->setValue(QStringLiteral("COGNOME"), QStringLiteral("VERDI"));
        rs->update();
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COGNOME FROM VELMORIN WHERE NOMINATIVO = ?"), {"IZ0XYZ"}).toString(),
                 QStringLiteral("VERDI"));
        // a duplicate callsign is refused and the table is unchanged
        rs->addNew();
        rs->setValue(0, QStringLiteral("ik0aaa"));
        QVERIFY_THROWS_EXCEPTION(DbError, rs->update());
        rs->cancelUpdate();
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 2);
        // setValue without edit is an error
        QVERIFY_THROWS_EXCEPTION(DbError, rs->setValue(1, QStringLiteral("X")));

        // delete: the row goes, the next move lands on the following one
        auto tutti = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN ORDER BY NOMINATIVO"));
        QCOMPARE(tutti->text(0), QStringLiteral("IK0AAA"));
        // a find that moves drops the edit in progress: it is never saved over the row found
        tutti->edit();
        tutti->setValue(QStringLiteral("COGNOME"), QStringLiteral("SBAGLIATO"));
        tutti->findFirst(QStringLiteral("NOMINATIVO = 'IZ0XYZ'"));
        QCOMPARE(tutti->text(QStringLiteral("COGNOME")), QStringLiteral("VERDI"));
        QVERIFY_THROWS_EXCEPTION(DbError, tutti->update());
        tutti->moveFirst();
        tutti->remove();
        QCOMPARE(tutti->absolutePosition(), -1);
        QVERIFY_THROWS_EXCEPTION(DbError, tutti->value(0));
        tutti->moveNext();
        QCOMPARE(tutti->text(0), QStringLiteral("IZ0XYZ"));
        QCOMPARE(tutti->recordCount(), 1);
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 1);
    }

    void recordsetSuRecordset()
    {
        test::ArchivioProva a(50);
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO LIKE 'IK*' ORDER BY NOMINATIVO"));
        rs->moveLast();
        auto copia = rs->openRecordset();
        QCOMPARE(copia->recordCount(), rs->recordCount());
        QCOMPARE(copia->absolutePosition(), 0);       // own position
        QCOMPARE(rs->absolutePosition(), rs->recordCount() - 1);
        copia->moveLast();
        QCOMPARE(copia->text(0), rs->text(0));        // same rows
        // a change through the copy shows in the original's row
        copia->edit();
        copia->setValue(QStringLiteral("COGNOME"), QStringLiteral("CAMBIATO"));
        copia->update();
        QCOMPARE(rs->text(QStringLiteral("COGNOME")), QStringLiteral("CAMBIATO"));
        // a row deleted through the copy cannot be edited through the original, and an edit
        // whose row goes before it is saved fails instead of vanishing
        rs->edit();
        rs->setValue(QStringLiteral("COGNOME"), QStringLiteral("PERSO"));
        copia->remove();
        try {
            rs->update();
            QFAIL("edit of a deleted row saved");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrRecordEliminato));
        }
        rs->cancelUpdate();
        QVERIFY_THROWS_EXCEPTION(DbError, rs->edit());
    }

    void chiusuraArchivioStaccaIRecordset()
    {
        test::ArchivioProva a(5);
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
        dbArchivio().chiudi();
        QVERIFY(!rs->isOpen());
        QVERIFY_THROWS_EXCEPTION(DbError, rs->moveNext());
        rs.reset();   // no crash when released after the archive
        ApriArchivio();
    }

    void archivioDiConsegna()
    {
        test::ArchivioProva a(200);
        Database &db = dbArchivio();
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM PROVINCE")).toInt() >= 107);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM TNomiPropriFemminili")).toInt() >= 150);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM QryStat WHERE NumSeq < 100")).toInt() >= 8);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM QryStat WHERE NumSeq > 99")).toInt() >= 5);
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 200);
        // every stored statistic runs as stored; main ones give number and count
        auto st = db.apriRecordset(QStringLiteral("SELECT NumSeq, Qry FROM QryStat ORDER BY NumSeq"));
        for (; !st->eof(); st->moveNext()) {
            auto r = db.apriRecordset(st->text(1), {}, Dialetto::SQLite);
            if (st->value(0).toInt() < 100) {
                QVERIFY(r->fieldCount() >= 2);
                QCOMPARE(r->recordCount(), 1);
            }
        }
        // the demo has what the category lists look for
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE INDIRIZZO LIKE '%C.P.%'"), {}, Dialetto::SQLite).toInt() > 0);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE COGNOME LIKE '%''%'"), {}, Dialetto::SQLite).toInt() > 0);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE NOME IN (SELECT Nome FROM TNomiPropriFemminili)")).toInt() > 0);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE EMAIL IS NULL")).toInt() > 0);
        QVERIFY(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE EMAIL = ''")).toInt() > 0);
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE length(NOMINATIVO) > 6")).toInt(), 0);
        // the same seed gives the same records
        Database altro;
        QTemporaryDir d;
        CreaArchivioDemo(d.filePath("b.mdb"), QStringLiteral("k"), 200);
        altro.apri(d.filePath("b.mdb"), QStringLiteral("k"));
        QCOMPARE(altro.valore(QStringLiteral("SELECT group_concat(NOMINATIVO) FROM VELMORIN")),
                 db.valore(QStringLiteral("SELECT group_concat(NOMINATIVO) FROM VELMORIN")));
    }
    // The YL list reads the female names first and looks each up in the callbook (the other way
    // round walks the whole callbook): a new archive and one brought up from schema 3 alike.
    void elencoYLDaiNomi()
    {
        const auto primaTabella = [](Database &db) -> QString {
            auto st = db.prepara(QStringLiteral(
                "EXPLAIN QUERY PLAN SELECT VELMORIN.velmorin_id FROM VELMORIN INNER JOIN TNomiPropriFemminili "
                "ON VELMORIN.NOME = TNomiPropriFemminili.Nome ORDER BY VELMORIN.NOMINATIVO"));
            return st.passo() ? st.colonna(3).toString() : QString();
        };
        QTemporaryDir d;
        {
            CreaArchivio(d.filePath(QStringLiteral("nuovo.mdb")), QStringLiteral("k"));
            Database db;
            db.apri(d.filePath(QStringLiteral("nuovo.mdb")), QStringLiteral("k"));
            QVERIFY2(primaTabella(db).contains(QStringLiteral("TNomiPropriFemminili")), qPrintable(primaTabella(db)));
        }
        Database db;
        db.apri(d.filePath(QStringLiteral("vecchio.mdb")), QStringLiteral("k"), true);
        AggiornaSchema(db, 3);
        for (const char *n : {"ANNA", "MARIA", "LUCIA", "CHIARA", "PAOLA"})
            db.esegui(QStringLiteral("INSERT INTO TNomiPropriFemminili (Nome) VALUES (?)"), {QString::fromUtf8(n)});
        QVERIFY(!primaTabella(db).contains(QStringLiteral("TNomiPropriFemminili")));
        AggiornaSchema(db);
        QVERIFY2(primaTabella(db).contains(QStringLiteral("TNomiPropriFemminili")), qPrintable(primaTabella(db)));
    }
};

QTEST_GUILESS_MAIN(TestArchivio)
#include "test_archivio.moc"
