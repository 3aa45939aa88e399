// velmorin-tool's commands for a logger's ADIF log: completa-adif (the log completed, what it
// refuses to overwrite, a malformed log) and etichette-adif (address and QSL labels as a PDF).
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "qsobook/CompletaLog.h"
#include "qsobook/LogAdif.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/LogProva.h"
#include "support/Pdf.h"
#include "support/Supporto.h"

using namespace vel;
using vel::test::Fixture;

namespace {

// Parses the bytes and ignores whether the parse succeeded; it is used only on the fixture to
// build the expected output.
LogAdif letto(const QByteArray &dati)
{
    LogAdif log;
    log.leggi(dati);
    return log;
}

// The expected label lines contain accented letters, so they are converted from UTF-8 explicitly.
QString u(const char *testo) { return QString::fromUtf8(testo); }

} // namespace

// Runs the tool as a separate process against the test archive and compares its exit status,
// stdout, stderr and output files.
class TestLogAdifTool : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    QTemporaryDir m_dir;

    // Returns a path inside the temporary folder. The file is written only when data is given, so
    // a default (null) QByteArray just names a file the tool is expected to create.
    QString file(const QString &nome, const QByteArray &dati = QByteArray())
    {
        const QString p = m_dir.filePath(nome);
        if (!dati.isNull()) {
            QFile f(p);
            f.open(QIODevice::WriteOnly);
            f.write(dati);
        }
        return p;
    }

    // The process is parented to the test object, so it is deleted with it. The tool reads the
    // settings file named after --impostazioni, and the call waits up to 120 s for it to finish.
    QProcess *tool(const QStringList &argomenti)
    {
        auto *p = new QProcess(this);
        p->start(QStringLiteral(VELMORIN_TOOL_PATH),
                 QStringList{QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini")} + argomenti);
        p->waitForFinished(120000);
        return p;
    }

private slots:
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        // Sets up the archive and the callbook the commands read.
        test::CallbookDelLog();
    }
    void cleanupTestCase() { m_archivio.reset(); }

    // ---- the tool ---------------------------------------------------------------------------------

    void comandoCompleta()
    {
        const QString in = file(QStringLiteral("in.adi"), Fixture);
        const QString out = file(QStringLiteral("out.adi"));
        QProcess *p = tool({QStringLiteral("completa-adif"), m_archivio->percorso(), in, out});
        // On failure the tool's stderr is shown.
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        // The counts add up: 7 completed + 1 not Italian + 2 not in archive + 0 unchanged + 1
        // without a valid callsign = 11 records read.
        QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()),
                 QStringLiteral("Record letti: 11\nCompletati: 7\nNon italiani: 1\nNon in archivio: 2\nInvariati: 0\n"
                                "Senza nominativo valido: 1\nNominativi non in archivio:\nIK0ZZZ\n"));
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        LogAdif atteso = letto(Fixture);
        // The expected file is built by running CompletaLog in this process with empty options on
        // the same fixture, so the tool's output must match it byte for byte.
        CompletaLog(dbArchivio(), atteso, {});
        QCOMPARE(f.readAll(), atteso.testo());

        // With --sovrascrivi, fields already present are replaced as well: the archive's name
        // appears with its 11-byte length tag.
        p = tool({QStringLiteral("completa-adif"), m_archivio->percorso(), in, out, QStringLiteral("--sovrascrivi")});
        QCOMPARE(p->exitCode(), 0);
        QFile g(out);
        QVERIFY(g.open(QIODevice::ReadOnly));
        QVERIFY(g.readAll().contains("<name:11>MARIA SANNA"));
    }

    void comandoCompletaRifiuta_data()
    {
        // The data rows expect status 2 when the output target is refused and status 1 when the
        // log is malformed.
        QTest::addColumn<QString>("uscita");   // "IN": the input, "LINK": a link to it, "ARCHIVIO"
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("errore");
        QTest::newRow("uscita = ingresso") << "IN" << 2 << "è il file in.adi";
        QTest::newRow("uscita = collegamento all'ingresso") << "LINK" << 2 << "è il file in.adi";
        QTest::newRow("uscita = archivio") << "ARCHIVIO" << 2 << "velmorin_cfr.mdb";
        QTest::newRow("log malformato") << "MALFORMATO" << 1 << "dichiara 99999999 byte";
    }
    void comandoCompletaRifiuta()
    {
        QFETCH(QString, uscita);
        QFETCH(int, stato);
        QFETCH(QString, errore);
        QString in = file(QStringLiteral("in.adi"), Fixture);
        const QByteArray prima = Fixture;
        // Removed first, so that the malformed case can show the tool did not create it.
        QString out = m_dir.filePath(QStringLiteral("rifiutato.adi"));
        QFile::remove(out);
        if (uscita == QLatin1String("IN"))
            out = in;
        else if (uscita == QLatin1String("LINK")) {
            QFile::remove(m_dir.filePath(QStringLiteral("link.adi")));
            // The link row expects the same refusal naming in.adi, so the output is compared by
            // the file it reaches, not by its path text.
            QFile::link(in, m_dir.filePath(QStringLiteral("link.adi")));
            out = m_dir.filePath(QStringLiteral("link.adi"));
        } else if (uscita == QLatin1String("ARCHIVIO"))
            out = m_archivio->percorso();
        else
            in = file(QStringLiteral("malformato.adi"), "<CALL:5>I0AAA<EOR><CALL:99999999>I0BBB<EOR>");
        // The archive's fingerprint is taken before the run, so the check below shows the archive
        // unchanged in every row, including the one that names it as output.
        const QByteArray archivio = test::ImprontaFile(m_archivio->percorso());
        QProcess *p = tool({QStringLiteral("completa-adif"), m_archivio->percorso(), in, out});
        QCOMPARE(p->exitCode(), stato);
        const QString e = QString::fromUtf8(p->readAllStandardError());
        QVERIFY2(e.contains(errore), qPrintable(e));
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), archivio);
        // A malformed log leaves no output; a refused target leaves the input bytes untouched.
        if (uscita == QLatin1String("MALFORMATO")) {
            QVERIFY(!QFile::exists(out));
        } else {
            QFile f(in);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), prima);
        }
    }

    void comandoEtichette()
    {
        const QString in = file(QStringLiteral("in.adi"), Fixture);
        const QString pdf = file(QStringLiteral("etichette.pdf"));
        QProcess *p = tool({QStringLiteral("etichette-adif"), m_archivio->percorso(), in, pdf});
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        // 6 labels fit on one sheet, and IK0ZZZ is listed as not in the archive.
        QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()),
                 QStringLiteral("Etichette: 6\nSenza indirizzo: 0\nFogli: 1\nNon in archivio: 1\nIK0ZZZ\n"));
        if (test::PdfLeggibile()) {
            const QString testo = test::PagineDelPdf(pdf).join(' ').simplified();
            // Each address line must appear in the PDF with its accents and apostrophes intact.
            for (const char *r : {"NICOLÒ D'ANGELO", "VIA ROMA 1", "00100 ROMA (RM)", "PIAZZA BRÀ 4", "37121 VERONA (VR)",
                                  "VIA DANTE 2", "09100 CAGLIARI (CA)", "VIA VOLTA 3", "47890 SAN MARINO (SM)", "CORSO MAZZINI 5",
                                  "47121 FORLÌ (FO)", "VIA MANNO 6", "09013 CARBONIA (SU)"})
                QVERIFY2(testo.contains(u(r)), r);
        }
        // QSL labels on a 2x7 sheet, limited to 02/03/2024–03/03/2024 (dd/MM/yyyy), leave 2
        // labels, and the QSO with I0AAA falls outside the range.
        p = tool({QStringLiteral("etichette-adif"), m_archivio->percorso(), in, pdf, QStringLiteral("--qsl"),
                  QStringLiteral("--foglio"), QStringLiteral("2x7"), QStringLiteral("--dal"), QStringLiteral("02/03/2024"),
                  QStringLiteral("--al"), QStringLiteral("03/03/2024")});
        QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()),
                 QStringLiteral("Etichette: 2\nSenza indirizzo: 0\nFogli: 1\nNon in archivio: 0\n"));
        if (test::PdfLeggibile()) {
            const QString testo = test::PagineDelPdf(pdf).join(' ').simplified();
            QVERIFY2(testo.contains(QLatin1String("To Radio IS0BBB 02/03/2024 09:15 UTC")), qPrintable(testo));
            QVERIFY(testo.contains(QLatin1String("40M CW RST 599")));
            QVERIFY(!testo.contains(QLatin1String("I0AAA")));
        }
        // nothing to print: no PDF, status 1
        QFile::remove(pdf);
        p = tool({QStringLiteral("etichette-adif"), m_archivio->percorso(), in, pdf, QStringLiteral("--dal"),
                  QStringLiteral("01/01/2030")});
        // A start date after every QSO in the log leaves no labels: status 1 and no PDF written.
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(!QFile::exists(pdf));
        // 31 February is not a date, so the argument is rejected with status 2.
        p = tool({QStringLiteral("etichette-adif"), m_archivio->percorso(), in, pdf, QStringLiteral("--al"), QStringLiteral("31/02/2024")});
        QCOMPARE(p->exitCode(), 2);
    }
};

// The work happens in the child process, so this test needs no widgets.
QTEST_GUILESS_MAIN(TestLogAdifTool)
#include "test_logadif_tool.moc"
