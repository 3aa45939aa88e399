// Recordsets kept true to the table: row ids never reused, rows deleted elsewhere, writes by
// any statement, ORDER BY a column number, one statement at a time, a locked archive, and
// accented letters compared the same way on every path.
#include <QProcess>
#include <QtTest>
#include <sqlcipher/sqlite3.h>

#include "archive/Archivio.h"
#include "archive/Recordset.h"
#include "platform/Impostazioni.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

class TestRecordset : public QObject {
    Q_OBJECT

    static void inserisci(const QString &call, const QVariant &cognome, const QVariant &nome = QVariant())
    {
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME) VALUES (?, ?, ?)"),
                            {call, cognome, nome});
    }
    static QByteArray impostazioniChiave() { return impostazioni::passwordArchivio().toUtf8(); }
    static QStringList colonna0(Recordset &rs)
    {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }

private slots:
    // The newest row deleted, a new one inserted: a recordset still holding the old id must
    // not show or edit the new station.
    void rowidMaiRiusati()
    {
        test::ArchivioProva a;
        inserisci(QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"));
        inserisci(QStringLiteral("IK0BBB"), QStringLiteral("BIANCHI"));
        auto b = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO = 'IK0BBB'"));
        QCOMPARE(b->recordCount(), 1);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0BBB'"));
        inserisci(QStringLiteral("IZ9ZZZ"), QStringLiteral("VERDI"));
        QCOMPARE(b->recordCount(), 0);
        QVERIFY_THROWS_EXCEPTION(DbError, b->edit());
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COGNOME FROM VELMORIN WHERE NOMINATIVO = 'IZ9ZZZ'")).toString(),
                 QStringLiteral("VERDI"));
        // the key column stays out of sight: twelve fields, as always
        auto tutti = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
        QCOMPARE(tutti->fieldCount(), 12);
        QCOMPARE(dbArchivio().colonne(QStringLiteral("VELMORIN")).size(), 12);
        auto unione = dbArchivio().apriRecordset(
            QStringLiteral("SELECT * FROM VELMORIN INNER JOIN NominInQSO ON VELMORIN.NOMINATIVO = NominInQSO.NOMINATIVO"));
        QCOMPARE(unione->fieldCount(), 19);   // the book: callsign, date, time, instant in UTC, band, mode, RST
    }

    // Rows deleted through another recordset or statement read as deleted, drop out of the
    // count and of getRows, and an edit in progress stays on its own row.
    void righeEliminateAltrove()
    {
        test::ArchivioProva a;
        for (const char *c : {"IK0AAA", "IK0BBB", "IK0CCC", "IK0DDD"})
            inserisci(QString::fromLatin1(c), QStringLiteral("X"));
        auto r1 = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN ORDER BY NOMINATIVO"));
        auto r2 = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY NOMINATIVO"));
        r1->moveNext();                               // IK0BBB
        r2->moveNext();
        r2->remove();                                 // IK0BBB through the other recordset
        QCOMPARE(r1->recordCount(), 3);
        QVERIFY(r1->absolutePosition() == -1);
        try {
            r1->value(0);
            QFAIL("a deleted row was read");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrRecordEliminato));
        }
        r1->moveNext();                               // the next row after the deleted one
        QCOMPARE(r1->text(0), QStringLiteral("IK0CCC"));
        // an edit in progress survives rows before it going
        r1->edit();
        r1->setValue(1, QStringLiteral("Y"));
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0AAA'"));
        r1->update();
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COGNOME FROM VELMORIN WHERE NOMINATIVO = 'IK0CCC'")).toString(),
                 QStringLiteral("Y"));
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE COGNOME = 'Y'")).toInt(), 1);
        // getRows never returns empty rows
        r1->moveFirst();
        const auto righe = r1->getRows(10);
        QCOMPARE(righe.at(0), (QVector<QVariant>{QStringLiteral("IK0CCC"), QStringLiteral("IK0DDD")}));
        // a whole table emptied at once
        auto r3 = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
        QCOMPARE(r3->recordCount(), 2);
        dbArchivio().esegui(QStringLiteral("DELETE * FROM VELMORIN"));
        QCOMPARE(r3->recordCount(), 0);
        QVERIFY(r3->eof());
    }

    // Deletions that were undone (a transaction rolled back, a statement that failed half-way)
    // leave every row in the recordsets, whether they looked at the rows meanwhile or not; rows
    // added in a transaction rolled back go.
    void eliminazioniAnnullate_data()
    {
        QTest::addColumn<bool>("lettoNelMezzo");
        QTest::newRow("letto durante la transazione") << true;
        QTest::newRow("letto dopo") << false;
    }
    void eliminazioniAnnullate()
    {
        QFETCH(bool, lettoNelMezzo);
        test::ArchivioProva a;
        for (const char *c : {"IK0AAA", "IK0BBB", "IK0CCC", "IK0DDD"})
            inserisci(QString::fromLatin1(c), QStringLiteral("X"));
        Database &db = dbArchivio();
        auto rs = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY NOMINATIVO"));
        auto altro = db.apriRecordset(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN ORDER BY NOMINATIVO"));
        rs->moveLast();                                   // IK0DDD
        {
            Transazione t(db);
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0BBB'"));
            altro->findFirst(QStringLiteral("NOMINATIVO = 'IK0CCC'"));
            altro->remove();
            altro->addNew();
            altro->setValue(0, QStringLiteral("IK0EEE"));
            altro->update();
            if (lettoNelMezzo) {
                QCOMPARE(rs->recordCount(), 2);
                QCOMPARE(rs->text(0), QStringLiteral("IK0DDD"));
            }
        }   // rolled back
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 4);
        const QStringList tutte = {QStringLiteral("IK0AAA"), QStringLiteral("IK0BBB"), QStringLiteral("IK0CCC"), QStringLiteral("IK0DDD")};
        QCOMPARE(rs->recordCount(), 4);
        QCOMPARE(rs->text(0), QStringLiteral("IK0DDD"));   // still on its row
        QCOMPARE(colonna0(*rs), tutte);
        QCOMPARE(altro->recordCount(), 4);
        QCOMPARE(colonna0(*altro), tutte);

        // a statement that fails half-way deletes nothing
        db.eseguiScript(QStringLiteral("CREATE TRIGGER ferma BEFORE DELETE ON VELMORIN WHEN OLD.NOMINATIVO = 'IK0CCC' "
                                       "BEGIN SELECT RAISE(ABORT, 'fermo'); END;"));
        rs->requery();
        QVERIFY_THROWS_EXCEPTION(DbError, db.esegui(QStringLiteral("DELETE FROM VELMORIN")));
        QCOMPARE(rs->recordCount(), 4);
        QCOMPARE(colonna0(*rs), tutte);
        // a transaction that commits keeps its deletions
        {
            Transazione t(db);
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0AAA'"));
            QCOMPARE(rs->recordCount(), 3);
            t.conferma();
        }
        QCOMPARE(rs->recordCount(), 3);
        QCOMPARE(colonna0(*rs), tutte.mid(1));
        // a transaction committed, the next rolled back: what the first added stays
        {
            Transazione t(db);
            rs->addNew();
            rs->setValue(0, QStringLiteral("IK0FFF"));
            rs->update();
            t.conferma();
        }
        {
            Transazione t(db);
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0BBB'"));
        }
        QCOMPARE(colonna0(*rs), tutte.mid(1) << QStringLiteral("IK0FFF"));
    }

    // Any write, whatever statement makes it, is seen by the open recordsets.
    void scrittureViste()
    {
        test::ArchivioProva a;
        inserisci(QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"));
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN"));
        QCOMPARE(rs->text(1), QStringLiteral("ROSSI"));
        Statement st = dbArchivio().prepara(QStringLiteral("UPDATE VELMORIN SET COGNOME = ? WHERE NOMINATIVO = ?"));
        st.lega({QStringLiteral("VERDI"), QStringLiteral("IK0AAA")});
        while (st.passo()) {
        }
        QCOMPARE(rs->text(1), QStringLiteral("VERDI"));
        // a rollback puts the old value back, and the recordset reads it again
        {
            Transazione t(dbArchivio());
            dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET COGNOME = 'NERI'"));
            QCOMPARE(rs->text(1), QStringLiteral("NERI"));
        }
        QCOMPARE(rs->text(1), QStringLiteral("VERDI"));
    }

    void ordinePerNumeroDiColonna()
    {
        test::ArchivioProva a;
        inserisci(QStringLiteral("IK0AAA"), QStringLiteral("ZETA"));
        inserisci(QStringLiteral("IK0BBB"), QStringLiteral("ALFA"));
        inserisci(QStringLiteral("IK0CCC"), QStringLiteral("MEDIO"));
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, COGNOME FROM VELMORIN ORDER BY 2"));
        QVERIFY(rs->isUpdatable());
        QCOMPARE(colonna0(*rs), (QStringList{"IK0BBB", "IK0CCC", "IK0AAA"}));
        auto giu = dbArchivio().apriRecordset(
            QStringLiteral("SELECT NOMINATIVO, COGNOME AS C FROM VELMORIN ORDER BY C DESC"));
        QCOMPARE(colonna0(*giu), (QStringList{"IK0AAA", "IK0CCC", "IK0BBB"}));
    }

    // A join that only chooses rows (the YL list) is still a set of callbook rows: it can be
    // edited, and the keyset holds the rows in the query's order.
    void unioneCheSceglieRighe()
    {
        test::ArchivioProva a;
        inserisci(QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"), QStringLiteral("MARIA"));
        inserisci(QStringLiteral("IK0BBB"), QStringLiteral("BIANCHI"), QStringLiteral("MARIO"));
        inserisci(QStringLiteral("IK0CCC"), QStringLiteral("VERDI"), QStringLiteral("ANNA"));
        auto yl = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT VELMORIN.NOMINATIVO, VELMORIN.COGNOME From VELMORIN INNER JOIN TNomiPropriFemminili "
            "ON VELMORIN.NOME = TNomiPropriFemminili.Nome ORDER BY VELMORIN.NOMINATIVO DESC;"));
        QVERIFY(yl->isUpdatable());
        QCOMPARE(colonna0(*yl), (QStringList{"IK0CCC", "IK0AAA"}));
        yl->moveFirst();
        yl->edit();
        yl->setValue(1, QStringLiteral("NERI"));
        yl->update();
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COGNOME FROM VELMORIN WHERE NOMINATIVO = 'IK0CCC'")).toString(),
                 QStringLiteral("NERI"));
        // a column of the other table makes it a snapshot
        auto misto = dbArchivio().apriRecordset(QStringLiteral(
            "SELECT VELMORIN.NOMINATIVO, TNomiPropriFemminili.Nome From VELMORIN INNER JOIN TNomiPropriFemminili "
            "ON VELMORIN.NOME = TNomiPropriFemminili.Nome"));
        QVERIFY(!misto->isUpdatable());
        QCOMPARE(misto->recordCount(), 2);
    }

    void unaSolaIstruzione()
    {
        test::ArchivioProva a;
        inserisci(QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"));
        dbArchivio().esegui(QStringLiteral("INSERT INTO MODEM (A01) VALUES ('X')"));
        try {
            dbArchivio().esegui(QStringLiteral("DELETE FROM MODEM; DELETE FROM VELMORIN"));
            QFAIL("a second statement was accepted");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrPiuIstruzioni));
        }
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM MODEM")).toInt(), 1);
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 1);
        QVERIFY_THROWS_EXCEPTION(DbError, dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM MODEM; DROP TABLE MODEM")));
        // a closing semicolon, blanks and a comment are not a statement
        QCOMPARE(dbArchivio().esegui(QStringLiteral("DELETE FROM MODEM ;  -- fine\n")), 1);
    }

    // Another program holding the archive locked is not a wrong password.
    void archivioInUso()
    {
        test::ArchivioProva a;
        const QString percorso = a.percorso();
        dbArchivio().chiudi();
        sqlite3 *altro = nullptr;
        QCOMPARE(sqlite3_open_v2(percorso.toUtf8().constData(), &altro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const QByteArray k = impostazioniChiave();
        sqlite3_key(altro, k.constData(), static_cast<int>(k.size()));
        QCOMPARE(sqlite3_exec(altro, "BEGIN EXCLUSIVE; SELECT count(*) FROM VELMORIN;", nullptr, nullptr, nullptr), SQLITE_OK);
        Database db;
        try {
            db.apri(percorso, QString::fromUtf8(k));
            QFAIL("a locked archive opened");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrArchivioInUso));
            QVERIFY(e.descrizione().contains(QStringLiteral("in uso")));
        }
        sqlite3_exec(altro, "ROLLBACK;", nullptr, nullptr, nullptr);
        sqlite3_close(altro);
        db.apri(percorso, QString::fromUtf8(k));    // free again: it opens
        try {
            db.apri(percorso, QStringLiteral("sbagliata"));
            QFAIL("a wrong key opened");
        } catch (const DbError &e) {
            QCOMPARE(e.codice(), int(ErrNonArchivio));
        }
    }

    // nicolò finds NICOLÒ, forlì* finds FORLÌ: in SQL, in a dynaset's find, in a snapshot's.
    void lettereAccentate()
    {
        test::ArchivioProva a;
        auto rs = dbArchivio().apriRecordset(QueryVuota);
        rs->addNew();
        rs->setValue(QStringLiteral("NOMINATIVO"), QStringLiteral("ik0abc"));
        rs->setValue(QStringLiteral("NOME"), QStringLiteral("Nicolò"));
        rs->setValue(QStringLiteral("CITTA"), QStringLiteral("Forlì"));
        rs->setValue(QStringLiteral("EMAIL"), QStringLiteral("Nicolò@esempio.it"));
        rs->update();
        // stored in capitals (the e-mail as typed)
        auto letto = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, NOME, CITTA, EMAIL FROM VELMORIN"));
        QCOMPARE(letto->text(0), QStringLiteral("IK0ABC"));
        QCOMPARE(letto->text(1), QStringLiteral("NICOLÒ"));
        QCOMPARE(letto->text(2), QStringLiteral("FORLÌ"));
        QCOMPARE(letto->text(3), QStringLiteral("Nicolò@esempio.it"));

        auto dynaset = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, NOME, CITTA FROM VELMORIN"));
        auto snapshot = dbArchivio().apriRecordset(
            QStringLiteral("SELECT NOMINATIVO, NOME, CITTA FROM VELMORIN GROUP BY NOMINATIVO, NOME, CITTA"));
        QVERIFY(dynaset->isUpdatable());
        QVERIFY(!snapshot->isUpdatable());
        for (Recordset *r : {dynaset.get(), snapshot.get()}) {
            r->findFirst(QStringLiteral("NOME"), QStringLiteral("nicolò"));
            QVERIFY(!r->noMatch());
            r->findFirst(QStringLiteral("CITTA"), QStringLiteral("forlì*"), true);
            QVERIFY(!r->noMatch());
            r->findFirst(QStringLiteral("NOME = 'nicolò'"));
            QVERIFY(!r->noMatch());
        }
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE NOME = 'nicolò'")).toInt(), 1);
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT UCase$('nicolò')")).toString(), QStringLiteral("NICOLÒ"));
    }

    // An archive written before these rules comes up to date when opened.
    void migrazioneDiUnArchivioVecchio()
    {
        QTemporaryDir d;
        const QString percorso = d.filePath(QStringLiteral("vecchio.mdb"));
        {
            Database db;
            db.apri(percorso, QStringLiteral("k"), true);
            db.eseguiScript(QStringLiteral("PRAGMA user_version = 0;"));
            AggiornaSchema(db, 1);
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, CITTA) VALUES ('IK0AAA', 'ROSSI', 'Cantù')"),
                      {}, Dialetto::SQLite);
            db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME) VALUES ('IK0BBB', 'BIANCHI')"), {},
                      Dialetto::SQLite);
            db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0BBB'"), {}, Dialetto::SQLite);
        }
        Database db;
        db.apri(percorso, QStringLiteral("k"));
        AggiornaSchema(db);
        QCOMPARE(db.valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
        QCOMPARE(db.valore(QStringLiteral("SELECT CITTA FROM VELMORIN")).toString(), QStringLiteral("CantÙ"));
        QCOMPARE(db.valore(QStringLiteral("SELECT count(*) FROM VELMORIN WHERE CITTA = 'cantù'")).toInt(), 1);
        // the old row keeps its id; from now on a deleted newest row's id is never given again
        QCOMPARE(db.valore(QStringLiteral("SELECT velmorin_id FROM VELMORIN"), {}, Dialetto::SQLite).toInt(), 1);
        db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('IK0CCC')"));
        db.esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IK0CCC'"));
        db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('IK0DDD')"));
        QCOMPARE(db.valore(QStringLiteral("SELECT velmorin_id FROM VELMORIN WHERE NOMINATIVO = 'IK0DDD'"), {},
                           Dialetto::SQLite).toInt(), 3);
        // indexes came back: a second IK0AAA is refused
        QVERIFY_THROWS_EXCEPTION(DbError, db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('ik0aaa')")));
        // and a blank callsign too
        QVERIFY_THROWS_EXCEPTION(DbError, db.esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO) VALUES ('  ')")));
    }

};

QTEST_GUILESS_MAIN(TestRecordset)
#include "test_recordset.moc"
