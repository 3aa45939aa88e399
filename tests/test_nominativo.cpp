// Callsigns as written on the air and their home callsign; output files that are the archive.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "platform/FileUscita.h"
#include "platform/Nominativo.h"

using namespace vel;

// Each row is first normalized and then checked for validity, home callsign and DXCC entity. The
// output check looks at one file reached under several names.
class TestNominativo : public QObject {
    Q_OBJECT
private slots:
    void forme_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("dxcc");
        // The spaces and lower case in the input show that normalization comes before all three
        // checks.
        QTest::newRow("semplice") << " ik3hqd " << true << "IK3HQD" << 248;
        QTest::newRow("portatile") << "IK3HQD/P" << true << "IK3HQD" << 248;
        QTest::newRow("marittimo") << "II0ABC/MM" << true << "II0ABC" << 248;
        QTest::newRow("prefisso estero") << "9A/IK3HQD" << true << "IK3HQD" << 0;
        QTest::newRow("straniero in Italia") << "I/DL1ABC" << true << "DL1ABC" << 248;
        QTest::newRow("sardegna") << "IS0ABC" << true << "IS0ABC" << 225;
        QTest::newRow("san marino") << "T77AB" << true << "T77AB" << 278;
        // Together with the next row, this brackets the length limit: 13 characters pass and 14
        // fail.
        QTest::newRow("13 caratteri") << "IK3HQD/IS0/QR" << true << "IK3HQD" << 248;
        QTest::newRow("14 caratteri") << "IK3HQD/IS0/QRP" << false << "IK3HQD" << 248;
        QTest::newRow("marcatore") << "<EOR>" << false << "<EOR>" << 0;
        QTest::newRow("spazi") << "I A B" << false << "I A B" << 0;
        // The row is invalid yet still expects entity 248, so the entity lookup does not depend on
        // validity.
        QTest::newRow("apostrofo") << "IK3'HQ" << false << "IK3'HQ" << 248;
        QTest::newRow("barra finale") << "IK3HQD/" << false << "IK3HQD" << 248;
        QTest::newRow("doppia barra") << "IK3HQD//P" << false << "IK3HQD" << 248;
        QTest::newRow("senza cifre") << "ABC" << false << "ABC" << 0;
        QTest::newRow("vuoto") << "  " << false << "" << 0;
    }
    void forme()
    {
        QFETCH(QString, testo);
        QFETCH(bool, valido);
        QFETCH(QString, base);
        QFETCH(int, dxcc);
        // Every check takes the normalized form, never the raw text.
        const QString n = NormalizzaNominativo(testo);
        QCOMPARE(NominativoValido(n), valido);
        QCOMPARE(NominativoBase(n), base);
        QCOMPARE(EntitaDelNominativo(n).dxcc, dxcc);
    }

    // The same file reached through another spelling is refused; a new or different file is not.
    void uscitaSulloStessoFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString archivio = dir.filePath(QStringLiteral("A.mdb"));
        QFile f(archivio);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QVERIFY(QFile::link(archivio, dir.filePath(QStringLiteral("link.adi"))));
        // Creates a hard link with the POSIX ::link, which returns 0 on success, alongside the
        // symbolic link above. That gives three names for one file.
        QCOMPARE(::link(QFile::encodeName(archivio).constData(), QFile::encodeName(dir.filePath(QStringLiteral("hard.adi"))).constData()), 0);
        const QString corrente = QDir::currentPath();
        // Makes relative names such as "./A.mdb" resolve inside the temporary directory.
        QVERIFY(QDir::setCurrent(dir.path()));
        for (const char *uscita : {"A.mdb", "./A.mdb", "link.adi", "hard.adi"})
            QVERIFY2(!ControllaUscita(QString::fromLatin1(uscita), {archivio}).isEmpty(), uscita);
        QVERIFY(ControllaUscita(QStringLiteral("nuovo.adi"), {archivio}).isEmpty());
        // An empty archive path matches no file, so nothing is refused.
        QVERIFY(ControllaUscita(QStringLiteral("A.mdb"), {QString()}).isEmpty());
        QDir::setCurrent(corrente);
    }
};

// Nothing here builds widgets, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestNominativo)
#include "test_nominativo.moc"
