// Files written for the user (ADIF, label and report PDFs, update folders) are never the archive
// or an input, whatever path spells them, and are never left half written: the command-line
// tool refuses such an output with status 2, the program's save dialogs ask for another name,
// and a failed write leaves the file that was there as it was.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "qsobook/gui/frmOMInQSO.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

const QString NomeArchivio = QStringLiteral("velmorin_cfr.mdb");

} // namespace

class TestFileUscita : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;

    QString nellaCartella(const QString &nome) const { return QDir(PercorsoApp).filePath(nome); }

private slots:
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(50);
        dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0AAA', '12/05/2003', '21:00:00')"));
        // other spellings of the archive, beside it
        QVERIFY(QFile::link(m_archivio->percorso(), nellaCartella(QStringLiteral("collegamento.mdb"))));
        QVERIFY(::link(QFile::encodeName(m_archivio->percorso()).constData(),
                       QFile::encodeName(nellaCartella(QStringLiteral("stesso.mdb"))).constData())
                == 0);
        QDir().mkpath(nellaCartella(QStringLiteral("sotto")));
        // names the save dialogs keep as they are (their extension is there)
        QVERIFY(QFile::link(m_archivio->percorso(), nellaCartella(QStringLiteral("archivio.adi"))));
        QVERIFY(QFile::link(m_archivio->percorso(), nellaCartella(QStringLiteral("archivio.pdf"))));
    }

    void cleanupTestCase() { m_archivio.reset(); }

    void init() { m_messaggi = std::make_unique<test::RegistroMessaggi>(); }
    void cleanup() { m_messaggi.reset(); }

    // The tool's writing commands with the archive (or their input) as output: status 2, a
    // message, every file as it was. ARCHIVIO stands for the archive's absolute path; the
    // commands run in the archive's folder.
    void strumentoRifiutaLArchivio_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("protetto");   // the file that must stay as it was
        const QString a = QStringLiteral("ARCHIVIO");
        QTest::newRow("esporta-adif, stesso percorso") << QStringList{"esporta-adif", a, a} << NomeArchivio;
        QTest::newRow("esporta-adif, relativo") << QStringList{"esporta-adif", a, NomeArchivio} << NomeArchivio;
        QTest::newRow("esporta-adif, ./") << QStringList{"esporta-adif", NomeArchivio, "./" + NomeArchivio}
                                         << NomeArchivio;
        QTest::newRow("esporta-adif, ..") << QStringList{"esporta-adif", a, "sotto/../" + NomeArchivio} << NomeArchivio;
        QTest::newRow("esporta-adif, collegamento simbolico")
            << QStringList{"esporta-adif", a, "collegamento.mdb"} << NomeArchivio;
        QTest::newRow("esporta-adif, collegamento fisico") << QStringList{"esporta-adif", a, "stesso.mdb"} << NomeArchivio;
        QTest::newRow("etichette, ./") << QStringList{"etichette", a, "./" + NomeArchivio, "--categoria", "12"}
                                      << NomeArchivio;
        QTest::newRow("etichette, collegamento simbolico")
            << QStringList{"etichette", a, "collegamento.mdb", "--categoria", "12"} << NomeArchivio;
        QTest::newRow("etichette, collegamento fisico")
            << QStringList{"etichette", "stesso.mdb", a, "--cerca", "NOMINATIVO", "I*"} << NomeArchivio;
        // the update's modem.dbf linked to the CSV it is made from
        QTest::newRow("crea-aggiornamento, modem.dbf è il CSV")
            << QStringList{"crea-aggiornamento", "om.csv", "0501", "velm0501"} << QStringLiteral("om.csv");
    }
    void strumentoRifiutaLArchivio()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, protetto);
        QVERIFY(test::ScriviFile(nellaCartella(QStringLiteral("om.csv")),
                                 "cognome,nome,nominativo,indirizzo,cap,citta,provincia,precedente,telefono,locator,"
                                 "bbs,email\nROSSI,ANNA,IZ8NEW,Via Roma 1,80100,Napoli,NA,,,,,anna@posta.it\n"));
        QDir().mkpath(nellaCartella(QStringLiteral("velm0501")));
        QFile::remove(nellaCartella(QStringLiteral("velm0501/modem.dbf")));
        QVERIFY(QFile::link(nellaCartella(QStringLiteral("om.csv")), nellaCartella(QStringLiteral("velm0501/modem.dbf"))));
        argomenti.replaceInStrings(QStringLiteral("ARCHIVIO"), m_archivio->percorso());
        const QByteArray prima = test::ImprontaFile(nellaCartella(protetto));
        const QByteArray archivioPrima = test::ImprontaFile(m_archivio->percorso());
        QProcess p;
        p.setWorkingDirectory(PercorsoApp);
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                QStringList{QStringLiteral("--impostazioni"), nellaCartella(QStringLiteral("velmorin.ini"))} + argomenti);
        QVERIFY(p.waitForFinished(60000));
        const QString errore = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitCode(), 2);
        QVERIFY2(errore.contains(QStringLiteral("Il file di uscita")), qPrintable(errore));
        QVERIFY2(errore.contains(QStringLiteral("scegliere un altro nome")), qPrintable(errore));
        QCOMPARE(test::ImprontaFile(nellaCartella(protetto)), prima);
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), archivioPrima);
        QVERIFY(QFileInfo(nellaCartella(QStringLiteral("collegamento.mdb"))).isSymLink());
        // the archive still opens and reads
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VELMORIN")).toInt(), 50);
        QFile::remove(nellaCartella(QStringLiteral("velm0501/modem.dbf")));
    }

    // The book's "Esporta ADIF": the archive chosen as the file is refused and the name asked
    // again; the next name is written.
    void esportaAdifChiedeUnAltroNome()
    {
        DialoghiStampa salvati = dialoghiStampa();
        QStringList risposte = {nellaCartella(QStringLiteral("archivio.adi")), nellaCartella(QStringLiteral("libro"))};
        int domande = 0;
        dialoghiStampa().sceltaFile = [&](const QString &, const QString &, const QString &) {
            ++domande;
            return risposte.isEmpty() ? QString() : risposte.takeFirst();
        };
        auto *f = new frmOMInQSO(QDateTime(QDate(2003, 5, 12), QTime(20, 0)));
        f->AggiornaElenco();
        const QByteArray prima = test::ImprontaFile(m_archivio->percorso());
        f->EsportaAdif();
        QCOMPARE(domande, 2);
        QCOMPARE(m_messaggi->messaggi.size(), 2);
        QCOMPARE(m_messaggi->messaggi.first().testo,
                 QStringLiteral("Il file di uscita archivio.adi è il file velmorin_cfr.mdb: scegliere un altro nome."));
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("QSO esportati: 1.")));
        QVERIFY(test::LeggiFile(nellaCartella(QStringLiteral("libro.adi"))).contains("<CALL:6>IK0AAA"));
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), prima);
        delete f;
        dialoghiStampa() = salvati;
    }

    // A PDF (labels, reports) to the archive: refused, asked again; cancelled there, nothing
    // written. A job that fails leaves the file that was there as it was, and no leftovers.
    void pdfMaiSullArchivioNeMezzoScritto()
    {
        DialoghiStampa salvati = dialoghiStampa();
        QStringList risposte;
        dialoghiStampa().sceltaFile = [&](const QString &, const QString &, const QString &) {
            return risposte.isEmpty() ? QString() : risposte.takeFirst();
        };
        LavoroStampa lavoro;
        lavoro.titolo = QStringLiteral("prova");
        lavoro.nomePdf = QStringLiteral("prova.pdf");
        lavoro.preparaPagina = [](QPrinter &) {};
        int pagine = 1;
        lavoro.disegna = [&pagine](QPrinter &p) {
            QPainter painter(&p);
            painter.drawText(100, 100, QStringLiteral("VELMORIN"));
            return pagine;
        };
        const QByteArray prima = test::ImprontaFile(m_archivio->percorso());
        risposte = {nellaCartella(QStringLiteral("archivio.pdf")), QString()};
        QVERIFY(!EseguiStampa(lavoro, DestinazionePdf));
        QCOMPARE(m_messaggi->ultimoTesto(),
                 QStringLiteral("Il file di uscita archivio.pdf è il file velmorin_cfr.mdb: scegliere un altro nome."));
        QCOMPARE(test::ImprontaFile(m_archivio->percorso()), prima);

        // written whole
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("lista.pdf"));
        risposte = {pdf};
        QVERIFY(EseguiStampa(lavoro, DestinazionePdf));
        QVERIFY(test::LeggiFile(pdf).startsWith("%PDF"));
        // a job that fails: the previous file stays, nothing else is left in the folder
        QVERIFY(test::ScriviFile(pdf, "VECCHIO"));
        pagine = 0;
        risposte = {pdf};
        QVERIFY(!EseguiStampa(lavoro, DestinazionePdf));
        QCOMPARE(test::LeggiFile(pdf), QByteArray("VECCHIO"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("lista.pdf")});
        dialoghiStampa() = salvati;
    }
};

QTEST_MAIN(TestFileUscita)
#include "test_file_uscita.moc"
