// A logger's ADIF log from the services menu: completing it (file choice, question, summary)
// and its labels through the labels dialog with the log's options.
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

#include "mainwindow/gui/Collegamenti.h"
#include "qsobook/LogAdif.h"
#include "qsobook/gui/LogAdifGui.h"
#include "records/Etichette.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmEtichette.h"
#include "startup/Modulo1.h"
#include "support/LogProva.h"
#include "support/Pdf.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

// Runs the services-menu commands CompletaLogAdif and EtichetteLogAdif without opening a dialog:
// the file choices come from the hooks installed in initTestCase, and the questions are answered
// from the queue of test::RegistroMessaggi.
class TestLogAdifGui : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Holds the input log and every file the tests write; it is removed together with the test
    // object.
    QTemporaryDir m_dir;
    // Input log written from test::Fixture; its name contains a space, and the overwrite message
    // must quote it whole.
    QString m_ingresso;
    QString m_salva;   // what the save dialog answers

private slots:
    // Each hook captures this and reads m_ingresso or m_salva only when it is called, so a test
    // changes its output file just by setting m_salva before the command.
    void initTestCase()
    {
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        test::CallbookDelLog();
        m_ingresso = m_dir.filePath(QStringLiteral("mio log.adi"));
        QFile f(m_ingresso);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(test::Fixture);
        f.close();
        // Both arguments are ignored: every command that asks for a log gets the current input
        // path.
        sceltaLogAdif = [this](const QString &, const QString &) { return m_ingresso; };
        dialoghiStampa().sceltaFile = [this](const QString &, const QString &, const QString &) { return m_salva; };
    }
    void cleanupTestCase()
    {
        // The hooks capture this, so they are cleared here so that no later call reaches a
        // destroyed test object.
        sceltaLogAdif = nullptr;
        chiediEtichette = nullptr;
        // The print dialogs go back to their defaults, not just the file choice, because
        // initTestCase replaced only sceltaFile inside that whole set.
        dialoghiStampa() = dialoghiStampaPredefiniti();
        m_archivio.reset();
    }

    void completaLog()
    {
        // The command is expected to write "completato.adi", and the test reads that name back.
        m_salva = m_dir.filePath(QStringLiteral("completato"));   // the extension is added
        test::RegistroMessaggi messaggi;
        messaggi.accoda(vbYes);   // only the missing fields
        CompletaLogAdif();
        // Exactly two messages: the question answered above, then the summary.
        QCOMPARE(messaggi.messaggi.size(), 2);
        QVERIFY(messaggi.messaggi.first().testo.startsWith(QStringLiteral("Completare solo i campi mancanti")));
        const Messaggio &fine = messaggi.messaggi.last();
        QCOMPARE(fine.titolo, QStringLiteral("Completa log ADIF"));
        // The summary lines are separated by "\r"; 11 records read, 7 of them completed.
        QVERIFY2(fine.testo.contains(QStringLiteral("Record letti: 11\rCompletati: 7\r")), qPrintable(fine.testo));
        QVERIFY(fine.testo.contains(QStringLiteral("Nominativi non in archivio:\rIK0ZZZ")));
        QFile f(m_salva + QStringLiteral(".adi"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        LogAdif log;
        QVERIFY(log.leggi(f.readAll()));
        // With "only the missing fields", record 1 keeps the NAME it already had, accented letter
        // included, while record 0 gains the STATE it lacked.
        QCOMPARE(log.valore(1, "NAME"), QString::fromUtf8("MARÌA"));   // kept
        QCOMPARE(log.valore(0, "STATE"), QStringLiteral("RM"));
    }

    // A save path that already ends in ".adi" is used as is: the file is opened at m_salva with
    // nothing added.
    void completaLogSostituendo()
    {
        m_salva = m_dir.filePath(QStringLiteral("sostituito.adi"));
        test::RegistroMessaggi messaggi;
        messaggi.accoda(vbNo);   // present fields replaced too
        CompletaLogAdif();
        QFile f(m_salva);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // After the No answer the archive's name replaces the one in the log; the ADIF length tag
        // 11 is the length of "MARIA SANNA".
        QVERIFY(f.readAll().contains("<name:11>MARIA SANNA"));
    }

    // When the output is the input itself, only one message appears, so the command refuses before
    // it asks the question, and the input bytes stay equal to the fixture.
    void ilLogNonSiSovrascrive()
    {
        m_salva = m_ingresso;
        test::RegistroMessaggi messaggi;
        CompletaLogAdif();
        QCOMPARE(messaggi.messaggi.size(), 1);
        QVERIFY2(messaggi.ultimoTesto().contains(QStringLiteral("è il file mio log.adi")), qPrintable(messaggi.ultimoTesto()));
        QFile f(m_ingresso);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), test::Fixture);
    }

    // The second record declares a field of 99999999 bytes, far beyond the data. Each command
    // gives exactly one exclamation message about it, so neither of them reaches a question.
    void logIllegibile()
    {
        const QString malformato = m_dir.filePath(QStringLiteral("rotto.adi"));
        QFile f(malformato);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<CALL:5>I0AAA<EOR><CALL:99999999>I0BBB<EOR>");
        f.close();
        sceltaLogAdif = [malformato](const QString &, const QString &) { return malformato; };
        test::RegistroMessaggi messaggi;
        CompletaLogAdif();
        EtichetteLogAdif();
        QCOMPARE(messaggi.messaggi.size(), 2);
        for (const Messaggio &m : messaggi.messaggi) {
            QVERIFY2(m.testo.contains(QStringLiteral("dichiara 99999999 byte")), qPrintable(m.testo));
            QCOMPARE(m.icona, vbExclamation);
        }
        // The hook goes back to the shared input log, because the following tests expect to read
        // it.
        sceltaLogAdif = [this](const QString &, const QString &) { return m_ingresso; };
    }

    void etichetteQsl()
    {
        // Labels are printed to a PDF at this path, through the save hook.
        m_salva = m_dir.filePath(QStringLiteral("qsl.pdf"));
        QList<QPair<int, int>> domande;
        // Records each (numero, saltati) pair the dialog is opened with and always answers with a
        // 3x8 sheet, PDF output and QSL labels.
        chiediEtichette = [&domande](int numero, int saltati) {
            domande.append({numero, saltati});
            SceltaEtichette s;
            s.foglio = FoglioPerCodice(QStringLiteral("3x8"));
            s.destinazione = DestinazionePdf;
            s.qsl = true;
            return std::optional<SceltaEtichette>(s);
        };
        test::RegistroMessaggi messaggi;
        EtichetteLogAdif();
        // The hook is cleared before any check: a failing QCOMPARE returns at once and would
        // otherwise leave a hook that refers to the local list.
        chiediEtichette = nullptr;
        QCOMPARE(domande, (QList<QPair<int, int>>{{6, 0}}));   // one label per station offered first
        QVERIFY(QFile::exists(m_salva));
        // The dialog was offered 6 labels, but the QSL choice prints 7 out of the 11 QSOs in the
        // log.
        QVERIFY2(messaggi.ultimoTesto().startsWith(QStringLiteral("Etichette: 7 (QSO del log considerati: 11).")),
                 qPrintable(messaggi.ultimoTesto()));
        QVERIFY(messaggi.ultimoTesto().contains(QStringLiteral("Non in archivio: 1 (IK0ZZZ).")));
        // The PDF text is checked only where a PDF reader is available.
        if (test::PdfLeggibile()) {
            const QString testo = test::PagineDelPdf(m_salva).join(' ').simplified();
            QVERIFY2(testo.contains(QStringLiteral("To Radio 9A/IK3HQD 05/03/2024 12:00 UTC")), qPrintable(testo));
            QVERIFY(testo.contains(QStringLiteral("20M SSB RST 59")));
        }
    }

    // The labels dialog with the log's options: the counts follow them.
    void dialogoConOpzioniDelLog()
    {
        // Each tuple is one count request made by the dialog: the QSL flag and the from and to
        // dates.
        QList<std::tuple<bool, QDate, QDate>> richieste;
        frmEtichette d(6, 0);
        // chkQsl exists only after aggiungiOpzioniLog, so a plain labels dialog has no log
        // options.
        QVERIFY(!d.chkQsl);
        d.aggiungiOpzioniLog([&richieste](bool qsl, const QDate &dal, const QDate &al) {
            richieste.append({qsl, dal, al});
            // The callback answers 30 labels with 2 skipped in QSL mode and 6 with none skipped
            // otherwise, so each label change can be traced to the option that caused it.
            return std::make_pair(qsl ? 30 : 6, qsl ? 2 : 0);
        });
        QCOMPARE(d.lblFogli->text(), QStringLiteral("1 foglio"));
        d.chkQsl->setChecked(true);
        QCOMPARE(d.lblConteggio->text(), QStringLiteral("Etichette da stampare: 30\nNominativi senza indirizzo (saltati): 2"));
        // 30 labels fill 2 sheets, where the first 6 filled one.
        QCOMPARE(d.lblFogli->text(), QStringLiteral("2 fogli"));
        // The date fields stay disabled until their check box is ticked.
        QVERIFY(!d.dtDal->isEnabled());
        d.chkDal->setChecked(true);
        QVERIFY(d.dtDal->isEnabled());
        d.dtDal->setDate(QDate(2024, 3, 2));
        QCOMPARE(std::get<1>(richieste.last()), QDate(2024, 3, 2));
        // Changing the from date queries the counts again; the to date is still invalid because
        // its box is unticked.
        QVERIFY(!std::get<2>(richieste.last()).isValid());
        const SceltaEtichette s = d.scelta();
        QVERIFY(s.qsl);
        QCOMPARE(s.dal, QDate(2024, 3, 2));
        QVERIFY(!s.al.isValid());
    }

    // "Etichette" without a grid or the QSO book offers a log.
    void etichetteSenzaFinestraOffronoUnLog()
    {
        // The EtichetteLogAdif hook is replaced by a counter. StampaEtichette with no open window
        // asks a question, and only a Yes reaches the hook.
        int chiamate = 0;
        Collegamenti &c = collegamenti();
        c.EtichetteLogAdif = [&chiamate] { ++chiamate; };
        test::RegistroMessaggi messaggi;
        messaggi.accoda(vbNo);
        c.StampaEtichette();
        QCOMPARE(chiamate, 0);
        messaggi.accoda(vbYes);
        c.StampaEtichette();
        QCOMPARE(chiamate, 1);
        QVERIFY(messaggi.ultimoTesto().contains(QStringLiteral("log ADIF")));
        // Collegamenti is shared by the whole program, so it goes back to its defaults.
        c = collegamentiPredefiniti();
    }
};

QTEST_MAIN(TestLogAdifGui)
#include "test_logadif_gui.moc"
