// What the monthly import writes, row by row: a station already in the callbook keeps its row and
// has only the columns that changed written; every e-mail address ends as modem.dbf gives it
// (or empty, never Null) with only the rows that change written; the schema objects set aside
// during the import (indexes of a large update, the callsign triggers) are back as they were.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "archive/Database.h"
#include "archive/Recordset.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"
#include "update/ScriviAggiornamento.h"
#include "update/modAggio.h"

using namespace vel;

namespace {

VoceAggiornamento voce(const QString &nominativo, const QString &email = QString(), const QString &tel = QStringLiteral("02-1234567"))
{
    VoceAggiornamento v;
    v.nominativo = nominativo;
    v.cognome = QStringLiteral("ROSSI");
    v.nome = QStringLiteral("MARIO");
    v.indirizzo = QStringLiteral("Via Roma 1");
    v.cap = QStringLiteral("20100");
    v.citta = QStringLiteral("Milano");
    v.pr = QStringLiteral("MI");
    v.tel = tel;
    v.qra = QStringLiteral("JN45NL");
    v.bbs = QStringLiteral("IK2BBS");
    v.email = email;
    return v;
}

EsitoAggiornamento importa(const QString &base, const QVector<VoceAggiornamento> &voci)
{
    const QString cartella = QDir(base).filePath(QStringLiteral("velm0601"));
    QDir().mkpath(cartella);
    ScriviFileAggiornamento(QDir(cartella).filePath(QStringLiteral("velm0601.dbf")), voci, ChiaviAggiornamento::predefinite(),
                            QDate(2001, 5, 1));
    ScriviModem(QDir(cartella).filePath(QStringLiteral("modem.dbf")), voci);
    VistaAggiornamento vista;
    return ApplicaAggiornamento(cartella, vista, ChiaviAggiornamento::predefinite());
}

QStringList schema()
{
    QStringList out;
    Statement st = dbArchivio().prepara(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name"));
    while (st.passo())
        out << QStringList{st.colonna(0).toString(), st.colonna(1).toString(), st.colonna(2).toString(),
                           st.colonna(3).toString()}.join(QLatin1Char('|'));
    return out;
}

void inserisci(const QString &nominativo, const QVariant &email, const QVariant &tel = QVariant())
{
    dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, COGNOME, NOME, TEL, EMAIL) VALUES (?, 'ROSSI', 'MARIO', ?, ?)"),
                        {nominativo, tel, email});
}

QVariant valore(const QString &nominativo, const QString &colonna)
{
    return dbArchivio().valore(QStringLiteral("SELECT %1 FROM VELMORIN WHERE NOMINATIVO = ?").arg(colonna), {nominativo},
                               Dialetto::SQLite);
}

} // namespace

class TestUpdateScritture : public QObject {
    Q_OBJECT

private slots:
    // A small callbook (its indexes set aside and built again) and a larger one (kept): after
    // the import the schema is the archive's own, and a blank callsign is refused again.
    void schemaComeEra_data()
    {
        QTest::addColumn<int>("demo");
        QTest::newRow("indici sospesi") << 0;
        QTest::newRow("indici tenuti") << 400;
    }
    void schemaComeEra()
    {
        QFETCH(int, demo);
        test::ArchivioProva archivio(demo);
        const QStringList prima = schema();
        QTemporaryDir dir;
        const EsitoAggiornamento e = importa(dir.path(), {voce(QStringLiteral("IK1AAA"), QStringLiteral("a@posta.it")),
                                                           voce(QStringLiteral("IZ2BBB"), QStringLiteral("b@posta.it"))});
        QVERIFY2(e.riuscito, qPrintable(e.motivo));
        QCOMPARE(schema(), prima);
        QVERIFY_THROWS_EXCEPTION(DbError, inserisci(QStringLiteral("   "), QVariant()));
        QVERIFY_THROWS_EXCEPTION(DbError, dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET NOMINATIVO = '' "
                                                                             "WHERE NOMINATIVO = 'IK1AAA'")));
    }

    // A station already in the callbook: the row stays, the changed columns take the update's
    // values (an empty one as '', a callsign stored in other letters in the update's), the
    // others are not written. An open recordset keeps showing the station, with its new values.
    void stazionePresenteTieneLaSuaRiga()
    {
        test::ArchivioProva archivio(400);   // large enough for the indexes to stay
        inserisci(QStringLiteral("ik1aaa"), QStringLiteral("a@posta.it"), QStringLiteral("06-111"));
        const QVariant id = valore(QStringLiteral("IK1AAA"), ColonnaChiave);
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN WHERE NOMINATIVO = 'IK1AAA'"));
        QCOMPARE(rs->recordCount(), 1);
        const quint64 prima = dbArchivio().generazione();

        QTemporaryDir dir;
        const EsitoAggiornamento e = importa(dir.path(), {voce(QStringLiteral("IK1AAA"), QStringLiteral("a@posta.it"))});
        QVERIFY2(e.riuscito, qPrintable(e.motivo));
        QCOMPARE(e.aggiornati, 1);
        QCOMPARE(e.inseriti, 0);
        QVERIFY(dbArchivio().generazione() > prima);

        QCOMPARE(valore(QStringLiteral("IK1AAA"), ColonnaChiave), id);
        QCOMPARE(valore(QStringLiteral("IK1AAA"), QStringLiteral("NOMINATIVO")).toString(), QStringLiteral("IK1AAA"));
        QCOMPARE(valore(QStringLiteral("IK1AAA"), QStringLiteral("TEL")).toString(), QStringLiteral("02-1234567"));
        QCOMPARE(valore(QStringLiteral("IK1AAA"), QStringLiteral("CITTA")).toString(), QStringLiteral("MILANO"));
        const QVariant precedente = valore(QStringLiteral("IK1AAA"), QStringLiteral("PRECEDENTE"));
        QVERIFY(!precedente.isNull());
        QCOMPARE(precedente.toString(), QString());
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(QStringLiteral("TEL")), QStringLiteral("02-1234567"));

        // the same update once more: nothing to write for that station
        const QString contenuto = test::ContenutoCallbook();
        QTemporaryDir dir2;
        QVERIFY(importa(dir2.path(), {voce(QStringLiteral("IK1AAA"), QStringLiteral("a@posta.it"))}).riuscito);
        QCOMPARE(test::ContenutoCallbook(), contenuto);
    }

    // Every e-mail address ends as modem.dbf gives it, letter case included, or '' (a Null too);
    // the stations the update does not list lose theirs.
    void indirizziComeNelModem_data()
    {
        QTest::addColumn<int>("demo");
        QTest::newRow("indici sospesi") << 0;
        QTest::newRow("indici tenuti") << 400;
    }
    void indirizziComeNelModem()
    {
        QFETCH(int, demo);
        test::ArchivioProva archivio(demo);
        inserisci(QStringLiteral("IK1NUL"), QVariant());
        inserisci(QStringLiteral("IK1VUO"), QStringLiteral(""));
        inserisci(QStringLiteral("IK1VIA"), QStringLiteral("via@posta.it"));
        inserisci(QStringLiteral("IK1CAS"), QStringLiteral("Mario@Posta.it"));
        inserisci(QStringLiteral("IK1STE"), QStringLiteral("stesso@posta.it"));
        QTemporaryDir dir;
        const EsitoAggiornamento e = importa(dir.path(), {voce(QStringLiteral("IK1NEW"), QStringLiteral("new@posta.it")),
                                                           voce(QStringLiteral("IK1CAS"), QStringLiteral("mario@posta.it")),
                                                           voce(QStringLiteral("IK1STE"), QStringLiteral("stesso@posta.it"))});
        QVERIFY2(e.riuscito, qPrintable(e.motivo));
        QCOMPARE(valore(QStringLiteral("IK1NEW"), QStringLiteral("EMAIL")).toString(), QStringLiteral("new@posta.it"));
        QCOMPARE(valore(QStringLiteral("IK1CAS"), QStringLiteral("EMAIL")).toString(), QStringLiteral("mario@posta.it"));
        QCOMPARE(valore(QStringLiteral("IK1STE"), QStringLiteral("EMAIL")).toString(), QStringLiteral("stesso@posta.it"));
        for (const char *n : {"IK1NUL", "IK1VUO", "IK1VIA"}) {
            const QVariant v = valore(QString::fromLatin1(n), QStringLiteral("EMAIL"));
            QVERIFY2(!v.isNull() && v.toString().isEmpty(), n);
        }
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE EMAIL IS NULL")).toInt(), 0);
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT COUNT(*) FROM VELMORIN WHERE EMAIL <> ''")).toInt(), 3);
    }

    // Stations named as their own previous callsign are found through the indexes of the two
    // columns, and still when someone dropped one of them.
    void autoriferimenti_data()
    {
        QTest::addColumn<bool>("senzaIndice");
        QTest::newRow("con gli indici") << false;
        QTest::newRow("senza l'indice dei precedenti") << true;
    }
    void autoriferimenti()
    {
        QFETCH(bool, senzaIndice);
        test::ArchivioProva archivio(400);
        dbArchivio().esegui(QStringLiteral("INSERT INTO VELMORIN (NOMINATIVO, PRECEDENTE) VALUES ('IK1SE', 'ik1se'), "
                                           "('IK1ALT', 'IK1SE'), ('IK1VUO', '')"));
        if (senzaIndice)
            dbArchivio().eseguiScript(QStringLiteral("DROP INDEX VELMORIN_PRECEDENTE"));
        const int righe = test::ContaRighe();
        const int autoriferiti = test::ContaRighe(QStringLiteral("NOMINATIVO = PRECEDENTE"));
        QVERIFY(autoriferiti >= 1);
        QTemporaryDir dir;
        const EsitoAggiornamento e = importa(dir.path(), {voce(QStringLiteral("IZ9NEW"), QStringLiteral("n@posta.it"))});
        QVERIFY2(e.riuscito, qPrintable(e.motivo));
        QCOMPARE(e.eliminati, autoriferiti);
        QCOMPARE(test::ContaRighe(), righe + 1 - autoriferiti);
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = PRECEDENTE")), 0);
        QVERIFY(!valore(QStringLiteral("IK1SE"), QStringLiteral("NOMINATIVO")).isValid());
        QVERIFY(valore(QStringLiteral("IK1ALT"), QStringLiteral("NOMINATIVO")).isValid());
    }
};

QTEST_GUILESS_MAIN(TestUpdateScritture)
#include "test_update_scritture.moc"
