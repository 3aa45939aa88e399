// Compaction: the rename / export / delete flow and its failure path.
#include <QtTest>

#include "platform/Impostazioni.h"
#include "archive/Archivio.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {
QString impronta()
{
    // the archive's content, independent of its pages
    return dbArchivio()
        .valore(QStringLiteral("SELECT group_concat(NOMINATIVO || '|' || ifnull(COGNOME,'') || '|' || ifnull(EMAIL,'?'), ';') "
                               "FROM (SELECT * FROM VELMORIN ORDER BY NOMINATIVO)"))
        .toString();
}
} // namespace

class TestCompattazione : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { dopoEsportazioneCompattazione = nullptr; }

    void annullata()
    {
        test::ArchivioProva a(20);
        test::RegistroMessaggi msg;
        msg.accoda(vbCancel);
        QVERIFY(!CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);
        QCOMPARE(msg.messaggi[0].pulsanti, int(vbOKCancel));
        QCOMPARE(msg.messaggi[0].icona, int(NessunaIcona));
        QVERIFY(msg.messaggi[0].testo.startsWith(QStringLiteral("Attenzione questa funzione richiede \r")));
        QVERIFY(dbArchivio().aperto());   // nothing happened
    }

    void riuscita_data()
    {
        QTest::addColumn<bool>("temporaneoRimasto");
        QTest::newRow("normale") << false;
        QTest::newRow("veltmp.mdb rimasto da prima") << true;
    }
    void riuscita()
    {
        QFETCH(bool, temporaneoRimasto);
        test::ArchivioProva a(300);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE rowid % 2 = 0"));
        const QString prima = impronta();
        const qint64 dimensionePrima = QFileInfo(a.percorso()).size();
        if (temporaneoRimasto) {
            QFile f(a.cartella() + NomeDatabaseTmp);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("rimasuglio");
        }
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT * FROM VELMORIN"));
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(msg.messaggi.size(), 1);     // only the question
        QVERIFY(!rs->isOpen());               // every hold on the archive was let go
        QVERIFY(!dbArchivio().aperto());
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        QVERIFY(QFileInfo(a.percorso()).size() < dimensionePrima);
        ApriArchivio();                       // opens with the same key
        QCOMPARE(impronta(), prima);
        QCOMPARE(dbArchivio().valore(QStringLiteral("PRAGMA user_version")).toInt(), VersioneSchema());
    }

    void fallita()
    {
        test::ArchivioProva a(200);
        const QString prima = impronta();
        // the copy is written, then something goes wrong: the partial copy must not survive
        QString scritto;
        dopoEsportazioneCompattazione = [&](const QString &destinazione) {
            scritto = destinazione;
            QVERIFY(QFileInfo::exists(destinazione));
            throw DbError(13, QStringLiteral("disco pieno"));
        };
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QCOMPARE(scritto, a.percorso());
        QCOMPARE(msg.messaggi.size(), 2);
        QCOMPARE(msg.messaggi[1].icona, int(vbCritical));
        QVERIFY(msg.messaggi[1].testo.contains(QStringLiteral("errore sconosciuto")));
        QVERIFY(!QFileInfo::exists(a.cartella() + NomeDatabaseTmp));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }

    void fallitaPrimaDellaCopia()
    {
        test::ArchivioProva a(50);
        const QString prima = impronta();
        dbArchivio().chiudi();
        QFile originale(a.percorso());
        QVERIFY(originale.open(QIODevice::ReadOnly));
        const QByteArray byte = originale.readAll();
        originale.close();
        ApriArchivio();
        // a wrong key in the settings makes the source unreadable: nothing is written
        impostazioni::apri()->setValue(QStringLiteral("Archivio/Password"), QStringLiteral("altra"));
        test::RegistroMessaggi msg;
        QVERIFY(CompattaDatabase());
        QVERIFY(msg.ultimoTesto().contains(QStringLiteral("errore sconosciuto")));
        QFile dopo(a.percorso());
        QVERIFY(dopo.open(QIODevice::ReadOnly));
        QCOMPARE(dopo.readAll(), byte);
        impostazioni::apri()->remove(QStringLiteral("Archivio/Password"));
        ApriArchivio();
        QCOMPARE(impronta(), prima);
    }
};

QTEST_GUILESS_MAIN(TestCompattazione)
#include "test_compattazione.moc"
