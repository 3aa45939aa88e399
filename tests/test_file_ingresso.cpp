// Files the program reads from outside the archive: only regular files of bounded size; a named
// pipe, a device or a folder refused at once (never opened, so never waited on or read for
// ever), with an Italian sentence naming the file. The report layout is read that way, and the
// command-line tool checks its settings file so.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/FileIngresso.h"
#include "records/LayoutReport.h"
#include "support/PipeProva.h"

using namespace vel;

namespace {

bool scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(dati) == dati.size();
}

} // namespace

class TestFileIngresso : public QObject {
    Q_OBJECT

private slots:
    void fileRegolariEDimensione_data()
    {
        QTest::addColumn<int>("dimensione");
        QTest::addColumn<int>("limite");
        QTest::addColumn<int>("motivo");
        QTest::newRow("empty") << 0 << 10 << int(MotivoRifiuto::Nessuno);
        QTest::newRow("below the limit") << 9 << 10 << int(MotivoRifiuto::Nessuno);
        QTest::newRow("at the limit") << 10 << 10 << int(MotivoRifiuto::Nessuno);
        QTest::newRow("one byte above") << 11 << 10 << int(MotivoRifiuto::TroppoGrande);
        QTest::newRow("larger than a read block") << 200000 << 300000 << int(MotivoRifiuto::Nessuno);
    }
    void fileRegolariEDimensione()
    {
        QFETCH(int, dimensione);
        QFETCH(int, limite);
        QFETCH(int, motivo);
        QTemporaryDir dir;
        QByteArray dati(dimensione, 'x');
        for (int i = 0; i < dimensione; ++i)
            dati[i] = static_cast<char>('a' + i % 26);
        QVERIFY(scrivi(dir.filePath("f.txt"), dati));
        const FileLetto r = LeggiFileIngresso(dir.filePath("f.txt"), limite);
        QCOMPARE(int(r.motivo), motivo);
        if (r.ok()) {
            QCOMPARE(r.dati, dati);
            QVERIFY(r.errore.isEmpty());
        } else {
            QVERIFY(r.dati.isEmpty());
            QVERIFY2(r.errore.contains("troppo grande") && r.errore.contains("f.txt"), qPrintable(r.errore));
        }
    }

    void cioCheNonEUnFile()
    {
        QTemporaryDir dir;
        QElapsedTimer t;
        t.start();
        // a folder
        FileLetto r = LeggiFileIngresso(dir.path(), 1000);
        QCOMPARE(int(r.motivo), int(MotivoRifiuto::NonRegolare));
        QVERIFY2(r.errore.contains("cartella"), qPrintable(r.errore));
        // a named pipe nobody writes to: refused without being opened
        test::PipeSenzaScrittore pipe(dir.filePath("foto.png"));
        QVERIFY(pipe.pronta());
        r = LeggiFileIngresso(dir.filePath("foto.png"), 1000);
        QCOMPARE(int(r.motivo), int(MotivoRifiuto::NonRegolare));
        QVERIFY2(r.errore.contains("pipe") && r.errore.contains("foto.png"), qPrintable(r.errore));
        QVERIFY(!ControllaFileIngresso(dir.filePath("foto.png")).isEmpty());
        QVERIFY(!pipe.aperta());
        // a device that never ends
        if (QFile::exists("/dev/zero")) {
            r = LeggiFileIngresso(QStringLiteral("/dev/zero"), 1000);
            QCOMPARE(int(r.motivo), int(MotivoRifiuto::NonRegolare));
            QVERIFY2(r.errore.contains("dispositivo"), qPrintable(r.errore));
        }
        // not there
        r = LeggiFileIngresso(dir.filePath("manca.txt"), 1000);
        QCOMPARE(int(r.motivo), int(MotivoRifiuto::Mancante));
        QVERIFY2(r.errore.contains("non esiste"), qPrintable(r.errore));
        QCOMPARE(ControllaFileIngresso(dir.filePath("manca.txt")), r.errore);
        // a link to a regular file is that file
        QVERIFY(scrivi(dir.filePath("vero.txt"), "ok"));
        QVERIFY(QFile::link(dir.filePath("vero.txt"), dir.filePath("collegamento.txt")));
        QCOMPARE(LeggiFileIngresso(dir.filePath("collegamento.txt"), 10).dati, QByteArray("ok"));
        QVERIFY(ControllaFileIngresso(dir.filePath("collegamento.txt")).isEmpty());
        QVERIFY(t.elapsed() < 5000);
    }

    void layoutDiStampaNonRegolare()
    {
        QTemporaryDir dir;
        const QString layout = dir.filePath(FileLayoutReport);
        // a named pipe in the layout's place: the print is refused at once, with the reason
        {
            test::PipeSenzaScrittore pipe(layout);
            QVERIFY(pipe.pronta());
            const EsitoLayout e = LeggiLayoutReport(layout);
            QVERIFY(!e.valido);
            QVERIFY2(e.errore.contains("pipe") && e.errore.contains(QDir::toNativeSeparators(layout)), qPrintable(e.errore));
            QVERIFY(!pipe.aperta());
        }
        // a layout far larger than any layout
        QVERIFY(scrivi(layout, "[colonne]\nNOMINATIVO = Nominativo | 1\n" + QByteArray(LimiteFileLayout, '#')));
        EsitoLayout e = LeggiLayoutReport(layout);
        QVERIFY(!e.valido);
        QVERIFY2(e.errore.contains("troppo grande"), qPrintable(e.errore));
        // missing: the message it always gave
        QVERIFY(QFile::remove(layout));
        e = LeggiLayoutReport(layout);
        QVERIFY(!e.valido);
        QVERIFY2(e.errore.startsWith("Non trovo il file di stampa velmreport.rpt"), qPrintable(e.errore));
        // a good one still reads
        QVERIFY(scrivi(layout, "[colonne]\nNOMINATIVO = Nominativo | 1\n"));
        e = LeggiLayoutReport(layout);
        QVERIFY2(e.valido, qPrintable(e.errore));
        QCOMPARE(e.layout.colonne.size(), 1);
    }

    void impostazioniDelloStrumentoNonRegolari()
    {
        // the command-line tool's settings file as a named pipe: refused, never waited on
        QTemporaryDir dir;
        test::PipeSenzaScrittore pipe(dir.filePath("impostazioni.ini"));
        QVERIFY(pipe.pronta());
        QVERIFY(scrivi(dir.filePath("archivio.mdb"), "non un archivio"));   // the password is read to open it
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                {"--impostazioni", dir.filePath("impostazioni.ini"), "cerca", dir.filePath("archivio.mdb"), "NOMINATIVO", "I1ABC"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(p.readAllStandardError().contains("pipe"), "the reason on standard error");
        QVERIFY(!pipe.aperta());
    }

    void dimensioniInParole_data()
    {
        QTest::addColumn<qint64>("byte");
        QTest::addColumn<QString>("testo");
        QTest::newRow("bytes") << qint64(512) << "512 byte";
        QTest::newRow("kilobytes") << qint64(800 * 1024) << "800 KB";
        QTest::newRow("megabytes with a decimal") << qint64(1536 * 1024) << "1,5 MB";
        QTest::newRow("large megabytes") << qint64(64) * 1024 * 1024 << "64 MB";
    }
    void dimensioniInParole()
    {
        QFETCH(qint64, byte);
        QFETCH(QString, testo);
        QCOMPARE(DimensioneLeggibile(byte), testo);
    }
};

QTEST_GUILESS_MAIN(TestFileIngresso)
#include "test_file_ingresso.moc"
