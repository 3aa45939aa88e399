// The QSO book: caption, recording (new, duplicate, the opening second, after midnight, blanks,
// the archive question answered Yes, No and Cancel), callsigns and their portable forms, the
// book's clock (instants, not wall-clock texts), waiting for its own detail window, the
// listing, deleting by entry, the buttons, printing and the ADIF export; band, mode and report.
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <ctime>

#include "archive/Recordset.h"
#include "mainwindow/gui/Collegamenti.h"
#include "qsobook/Adif.h"
#include "qsobook/LibroQSO.h"
#include "qsobook/gui/frmOMInQSO.h"
#include "records/ModelloRecordset.h"
#include "archive/SorgenteDati.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;
using test::RigaCallbook;

namespace {

const QString Domanda = QStringLiteral("Nominativo non presente in archivio.\rAggiungerlo anche nell'archivio generale?");

QDateTime momento(const QString &testo) { return QDateTime::fromString(testo, QStringLiteral("dd/MM/yyyy hh:mm:ss")); }

// Every entry of NominInQSO: "callsign date time", in the order they were made.
QStringList voci()
{
    QStringList v;
    auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, Data, Ora FROM NominInQSO ORDER BY velmorin_id"),
                                         {}, Dialetto::SQLite);
    for (; !rs->eof(); rs->moveNext())
        v << rs->text(0) + QLatin1Char(' ') + rs->text(1) + QLatin1Char(' ') + rs->text(2);
    return v;
}

// The listing as the grid shows it: "time callsign surname" a row.
QStringList elenco(frmOMInQSO *f)
{
    QStringList righe;
    const ModelloRecordset *m = f->modello;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celle;
        for (int c = 0; c < 3; ++c)
            celle << m->data(m->index(r, c)).toString();
        righe << celle.join(QLatin1Char(' ')).trimmed();
    }
    return righe;
}

// Types into a box as the user does.
void scriviCasella(QLineEdit *e, const QString &testo)
{
    e->selectAll();
    QTest::keyClicks(e, testo);
}

// Enabled state of Elimina, Visualizza, Stampa, Anteprima.
bool pulsantiAttivi(frmOMInQSO *f)
{
    const bool attivo = f->cmdCommand[1]->isEnabled();
    for (int i = 2; i < 5; ++i)
        if (f->cmdCommand[i]->isEnabled() != attivo)
            qFatal("buttons 1 to 4 disagree");
    return attivo;
}

} // namespace

class TestQsoBook : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    QDateTime m_adesso;

    void orologio(const QString &testo) { m_adesso = momento(testo); }

    frmOMInQSO *apri(const QString &apertura)
    {
        orologio(apertura);
        auto *f = new frmOMInQSO(AdessoLibro());
        f->show();
        return f;
    }

    void scrivi(frmOMInQSO *f, const QString &testo)
    {
        f->Text1->setText(testo);
        f->AggiungiNominativo();
    }

private slots:
    void initTestCase()
    {
        // Italian time: summer time ends on 25/10/2026 at 03:00, the clock going back to 02:00
        qputenv("TZ", "Europe/Rome");
        tzset();
        m_archivio = std::make_unique<test::ArchivioProva>(0);
        const RigaCallbook righe[] = {
            {"IK0AAA", "ROSSI", "MARIO", "VIA ROMA 1", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK0BBB", "BIANCHI", "LUCA", "VIA APPIA 2", "00100", "ROMA", "RM", "", "", "JN61FV", "", ""},
            {"IK3HQD", "VERDI", "PIO", "VIA PO 1", "35100", "PADOVA", "PD", "", "", "JN55VJ", "", ""},
        };
        for (const RigaCallbook &r : righe)
            test::InserisciRiga(r);
        orologioLibro = [this] { return m_adesso; };
    }

    void cleanupTestCase()
    {
        orologioLibro = nullptr;
        m_archivio.reset();
    }

    void init()
    {
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        dbArchivio().esegui(QStringLiteral("DELETE FROM NominInQSO"));
    }

    void cleanup()
    {
        for (frmDettaglio *d : finestreDettaglio())
            delete d;
        // the books first, then deleted: a book takes its combo boxes' pop-ups, top-level
        // widgets of their own, with it
        QList<QWidget *> libri;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<frmOMInQSO *>(w))
                libri << w;
        qDeleteAll(libri);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_messaggi.reset();
    }

    // ---- opening ------------------------------------------------------------------------------------

    void didascaliaEPulsantiIniziali()
    {
        QCOMPARE(LibroQSO::Didascalia(momento("12/05/2003 21:35:12")),
                 QStringLiteral("Book di nominativi in QSO   LUNEDÌ - 12/05/2003 Ore : 21:35:12"));
        QCOMPARE(LibroQSO::Didascalia(momento("01/06/2003 09:05:00")),
                 QStringLiteral("Book di nominativi in QSO   DOMENICA - 01/06/2003 Ore : 09:05:00"));
        orologio("12/05/2003 21:35:12");
        frmOMInQSO *f = ApriOMInQSO();
        QCOMPARE(f->windowTitle(), QStringLiteral("Book di nominativi in QSO   LUNEDÌ - 12/05/2003 Ore : 21:35:12"));
        QCOMPARE(f->lblNominativo->text(), QStringLiteral("Nominativo : "));
        const QStringList testi = {"&Aggiungi", "&Elimina", "&Visualizza", "&Stampa", "A&nteprima"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(f->cmdCommand[i]->text(), testi.at(i));
        QCOMPARE(f->cmdClose->text(), QStringLiteral("&Chiudi"));
        QCOMPARE(f->cmdEsportaAdif->text(), QStringLiteral("Esporta A&DIF"));
        QVERIFY(f->cmdCommand[0]->isEnabled() && f->Text1->isEnabled());
        QVERIFY(!pulsantiAttivi(f));
        QVERIFY(!f->cmdEsportaAdif->isEnabled());
        QVERIFY(elenco(f).isEmpty());
        // the captions are drawn in bold on the buttons' faces: none is cut
        QFont grassetto = f->cmdEsportaAdif->font();
        grassetto.setBold(true);
        for (QPushButton *b : {f->cmdCommand[0], f->cmdCommand[4], f->cmdEsportaAdif, f->cmdClose})
            QVERIFY2(b->width() > QFontMetrics(grassetto).horizontalAdvance(b->text().remove(QLatin1Char('&'))),
                     qPrintable(b->text()));
        // one instance: asked again (also through the services menu), the same window
        orologio("12/05/2003 21:40:00");
        QCOMPARE(ApriOMInQSO(), f);
        collegamentiPredefiniti().ApriOMInQSO();
        QCOMPARE(finestraOMInQSO(), f);
        QCOMPARE(f->libro().apertura(), momento("12/05/2003 21:35:12"));
    }

    // ---- recording ------------------------------------------------------------------------------------

    // Each case: the book opened at 23:59:58 of 31/05, IK0AAA recorded at 23:59:59; then the
    // text typed at the time given. 'voci': entries in NominInQSO afterwards; 'elenco': the listing.
    void registrazione_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("ora");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("attese");
        QTest::addColumn<QStringList>("elencate");
        QTest::addColumn<bool>("domanda");
        const QString primo = QStringLiteral("IK0AAA 31/05/2024 23:59:59");
        const QString primoElenco = QStringLiteral("23:59:59 IK0AAA ROSSI");
        QTest::newRow("nuovo") << "IK0BBB" << "31/05/2024 23:59:59" << 0
                               << QStringList{primo, "IK0BBB 31/05/2024 23:59:59"}
                               << QStringList{primoElenco, "23:59:59 IK0BBB BIANCHI"} << false;
        QTest::newRow("duplicato") << "IK0AAA" << "31/05/2024 23:59:59" << 0 << QStringList{primo}
                                   << QStringList{primoElenco} << false;
        QTest::newRow("minuscolo, duplicato") << "ik0aaa" << "31/05/2024 23:59:59" << 0 << QStringList{primo}
                                              << QStringList{primoElenco} << false;
        QTest::newRow("blank in coda, duplicato") << "IK0AAA " << "31/05/2024 23:59:59" << 0 << QStringList{primo}
                                                  << QStringList{primoElenco} << false;
        QTest::newRow("minuscolo con blank") << " ik0bbb  " << "31/05/2024 23:59:59" << 0
                                             << QStringList{primo, "IK0BBB 31/05/2024 23:59:59"}
                                             << QStringList{primoElenco, "23:59:59 IK0BBB BIANCHI"} << false;
        QTest::newRow("solo blank") << "   " << "31/05/2024 23:59:59" << 0 << QStringList{primo} << QStringList{primoElenco}
                                    << false;
        QTest::newRow("dopo mezzanotte, duplicato") << "IK0AAA" << "01/06/2024 00:10:00" << 0 << QStringList{primo}
                                                    << QStringList{primoElenco} << false;
        QTest::newRow("dopo mezzanotte, nuovo") << "IK0BBB" << "01/06/2024 00:10:00" << 0
                                                << QStringList{primo, "IK0BBB 01/06/2024 00:10:00"}
                                                << QStringList{primoElenco, "00:10:00 IK0BBB BIANCHI"} << false;
        QTest::newRow("sconosciuto, No") << "iz9zzz" << "01/06/2024 00:00:01" << int(vbNo)
                                         << QStringList{primo, "IZ9ZZZ 01/06/2024 00:00:01"}
                                         << QStringList{primoElenco, "00:00:01 IZ9ZZZ"} << true;
        QTest::newRow("sconosciuto, Annulla") << "IZ9ZZZ" << "01/06/2024 00:00:01" << int(vbCancel) << QStringList{primo}
                                              << QStringList{primoElenco} << true;
        // portable and special forms: recorded whole, looked up by the home callsign
        QTest::newRow("portatile") << "ik3hqd/p" << "31/05/2024 23:59:59" << 0
                                   << QStringList{primo, "IK3HQD/P 31/05/2024 23:59:59"}
                                   << QStringList{primoElenco, "23:59:59 IK3HQD/P VERDI"} << false;
        QTest::newRow("prefisso") << "9A/IK3HQD" << "31/05/2024 23:59:59" << 0
                                  << QStringList{primo, "9A/IK3HQD 31/05/2024 23:59:59"}
                                  << QStringList{primoElenco, "23:59:59 9A/IK3HQD VERDI"} << false;
        QTest::newRow("marittimo mobile, No") << "II0ABC/MM" << "31/05/2024 23:59:59" << int(vbNo)
                                              << QStringList{primo, "II0ABC/MM 31/05/2024 23:59:59"}
                                              << QStringList{primoElenco, "23:59:59 II0ABC/MM"} << true;
        QTest::newRow("tredici caratteri, No") << "IK3HQE/P/QRP1" << "31/05/2024 23:59:59" << int(vbNo)
                                               << QStringList{primo, "IK3HQE/P/QRP1 31/05/2024 23:59:59"}
                                               << QStringList{primoElenco, "23:59:59 IK3HQE/P/QRP1"} << true;
    }
    void registrazione()
    {
        QFETCH(QString, testo);
        QFETCH(QString, ora);
        QFETCH(int, risposta);
        QFETCH(QStringList, attese);
        QFETCH(QStringList, elencate);
        QFETCH(bool, domanda);
        frmOMInQSO *f = apri("31/05/2024 23:59:58");
        orologio("31/05/2024 23:59:59");
        scrivi(f, QStringLiteral("IK0AAA"));
        QVERIFY(m_messaggi->messaggi.isEmpty());
        orologio(ora);
        if (risposta)
            m_messaggi->accoda(risposta);
        scrivi(f, testo);
        QCOMPARE(m_messaggi->messaggi.size(), domanda ? 1 : 0);
        if (domanda) {
            QCOMPARE(m_messaggi->ultimoTesto(), Domanda);
            QCOMPARE(m_messaggi->messaggi.last().pulsanti, int(vbYesNoCancel));
        }
        QCOMPARE(voci(), attese);
        QCOMPARE(elenco(f), elencate);
        QVERIFY(f->Text1->text().isEmpty());
        QVERIFY(pulsantiAttivi(f));
        QVERIFY(finestreDettaglio().isEmpty());
        delete f;
    }

    // The entry of the very second the window opened belongs to the period.
    void nelSecondoDiApertura()
    {
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(elenco(f), QStringList{"21:35:12 IK0AAA ROSSI"});
        // the time is shown whole
        QVERIFY(f->DBGrid1->columnWidth(0) > f->DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("21:35:12")));
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(voci(), QStringList{"IK0AAA 12/05/2003 21:35:12"});
        QVERIFY(pulsantiAttivi(f));
        delete f;
    }

    // Enter in the box records; the cursor stays in the box, emptied.
    void invioNellaCasella()
    {
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        f->activateWindow();
        f->Text1->setFocus();
        QTest::keyClicks(f->Text1, QStringLiteral("ik0bbb"));
        QTest::keyClick(f->Text1, Qt::Key_Return);
        QCOMPARE(voci(), QStringList{"IK0BBB 12/05/2003 21:35:12"});
        QVERIFY(f->Text1->text().isEmpty());
        delete f;
    }

    // What is not a callsign is told and records nothing (and never reaches the ADIF file).
    void nonNominativi_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("etichetta ADIF") << "<EOR>";
        QTest::newRow("parole") << "I A B";
        QTest::newRow("apostrofo") << "IK3'HQ";
        QTest::newRow("quattordici caratteri") << "IK3HQD/P/QRP12";
        QTest::newRow("barra vuota") << "IK3HQD//P";
        QTest::newRow("senza cifre") << "ABCDEF";
        QTest::newRow("lettera accentata") << "IK3HQÈ";
    }
    void nonNominativi()
    {
        QFETCH(QString, testo);
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        scrivi(f, testo);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QCOMPARE(m_messaggi->ultimoTesto(),
                 QStringLiteral("\"%1\" non è un nominativo: sono ammesse lettere, cifre e \"/\", al massimo 13 "
                                "caratteri (per esempio IK3HQD o IK3HQD/P).")
                     .arg(testo.trimmed().toUpper()));
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbExclamation));
        QVERIFY(voci().isEmpty());
        QVERIFY(!pulsantiAttivi(f));
        QVERIFY(finestreDettaglio().isEmpty());
        // the text stays to be corrected
        QCOMPARE(f->Text1->text(), testo);
        delete f;
    }

    // The book's clock: an entry made after the book opened is listed, found as a duplicate,
    // printed and exported, whatever the wall clock did meanwhile.
    void orologioDelLibro_data()
    {
        QTest::addColumn<QString>("apertura");   // instants with their offset
        QTest::addColumn<QString>("voce");
        QTest::addColumn<QString>("elencata");   // the listing's row
        QTest::addColumn<QString>("stampata");   // the printed row: callsign|date|time
        QTest::addColumn<QString>("utc");        // QSO_DATE TIME_ON of the ADIF file
        QTest::newRow("02:50 ora legale, 02:10 ora solare")
            << "2026-10-25T02:50:00+02:00" << "2026-10-25T02:10:00+01:00" << "02:10:00 IK0AAA ROSSI"
            << "IK0AAA|25/10/2026|02.10.00" << "20261025 011000";
        QTest::newRow("23:59:50, 00:00:10") << "2026-05-31T23:59:50+02:00" << "2026-06-01T00:00:10+02:00"
                                            << "00:00:10 IK0AAA ROSSI" << "IK0AAA|01/06/2026|00.00.10"
                                            << "20260531 220010";
        QTest::newRow("stesso secondo") << "2026-05-12T21:35:12+02:00" << "2026-05-12T21:35:12+02:00"
                                        << "21:35:12 IK0AAA ROSSI" << "IK0AAA|12/05/2026|21.35.12"
                                        << "20260512 193512";
    }
    void orologioDelLibro()
    {
        QFETCH(QString, apertura);
        QFETCH(QString, voce);
        QFETCH(QString, elencata);
        QFETCH(QString, stampata);
        QFETCH(QString, utc);
        QFile::remove(PercorsoApp + QStringLiteral("velmreport.rpt"));
        QVERIFY(QFile::copy(QFINDTESTDATA("../resources/velmreport.rpt"), PercorsoApp + QStringLiteral("velmreport.rpt")));
        DialoghiStampa salvati = dialoghiStampa();
        QList<QPrintPreviewDialog *> anteprime;
        dialoghiStampa().mostraAnteprima = [&](QPrintPreviewDialog *d) { anteprime << d; };
        m_adesso = QDateTime::fromString(apertura, Qt::ISODate);
        auto *f = new frmOMInQSO(AdessoLibro());
        f->show();
        m_adesso = QDateTime::fromString(voce, Qt::ISODate);
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(elenco(f), QStringList{elencata});
        // a second time: a duplicate of the period
        m_adesso = m_adesso.addSecs(1);
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(voci().size(), 1);
        QCOMPARE(elenco(f), QStringList{elencata});
        // printed
        f->cmdCommand_Click(4);
        QCOMPARE(anteprime.size(), 1);
        qDeleteAll(anteprime);
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, Data, Ora FROM VelmReport"), {},
                                             Dialetto::SQLite);
        QStringList righe;
        for (; !rs->eof(); rs->moveNext())
            righe << QStringList{rs->text(0), rs->text(1), rs->text(2)}.join(QLatin1Char('|'));
        QCOMPARE(righe, QStringList{stampata});
        // exported, at its own UTC instant
        const QVector<VoceAdif> esportate = VociAdif(dbArchivio(), f->libro().apertura());
        QCOMPARE(esportate.size(), 1);
        QCOMPARE(esportate.first().utc.toUTC().toString(QStringLiteral("yyyyMMdd hhmmss")), utc);
        dialoghiStampa() = salvati;
        QFile::remove(PercorsoApp + QStringLiteral("velmreport.rpt"));
        delete f;
    }

    // A book opened in the repeated hour, after an earlier book's entry of the first one: that
    // entry reads later on the wall clock but came before, so it is neither listed nor a duplicate.
    void periodoNellOraRipetuta()
    {
        m_adesso = QDateTime::fromString(QStringLiteral("2026-10-25T02:40:00+02:00"), Qt::ISODate);
        auto *f = new frmOMInQSO(AdessoLibro());
        m_adesso = m_adesso.addSecs(15 * 60);   // 02:55 summer time
        scrivi(f, QStringLiteral("IK0AAA"));
        delete f;
        m_adesso = QDateTime::fromString(QStringLiteral("2026-10-25T02:10:00+01:00"), Qt::ISODate);
        f = new frmOMInQSO(AdessoLibro());
        f->show();
        QVERIFY(elenco(f).isEmpty());
        m_adesso = m_adesso.addSecs(10 * 60);   // 02:20 winter time
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(voci(), (QStringList{"IK0AAA 25/10/2026 02:55:00", "IK0AAA 25/10/2026 02:20:00"}));
        QCOMPARE(elenco(f), QStringList{"02:20:00 IK0AAA ROSSI"});
        // the window's export: from the opening instant
        const QVector<VoceAdif> esportate = VociAdif(dbArchivio(), f->libro().istanteApertura());
        QCOMPARE(esportate.size(), 1);
        QCOMPARE(esportate.first().utc.toUTC().toString(QStringLiteral("yyyyMMdd hhmmss")),
                 QStringLiteral("20261025 012000"));
        delete f;
    }

    // Entries of an earlier period stay in the table but are not listed, nor duplicates.
    void nuovoPeriodo()
    {
        frmOMInQSO *f = apri("12/05/2003 21:00:00");
        orologio("12/05/2003 21:10:00");
        scrivi(f, QStringLiteral("IK0AAA"));
        delete f;
        f = apri("12/05/2003 21:20:00");
        QVERIFY(elenco(f).isEmpty());
        orologio("12/05/2003 21:25:00");
        scrivi(f, QStringLiteral("IK0AAA"));
        QCOMPARE(voci(), (QStringList{"IK0AAA 12/05/2003 21:10:00", "IK0AAA 12/05/2003 21:25:00"}));
        QCOMPARE(elenco(f), QStringList{"21:25:00 IK0AAA ROSSI"});
        delete f;
    }

    // ---- the archive question answered Yes: the book waits for its own detail window ----------

    void siApreIlDettaglioEAttende_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("salvato") << true;
        QTest::newRow("chiuso senza salvare") << false;
    }
    void siApreIlDettaglioEAttende()
    {
        QFETCH(bool, salva);
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        m_messaggi->accoda(vbYes);
        scrivi(f, QStringLiteral("iq5new"));
        QCOMPARE(m_messaggi->ultimoTesto(), Domanda);
        frmDettaglio *d = f->dettaglioInAttesa();
        QVERIFY(d);
        QCOMPARE(finestreDettaglio(), QList<frmDettaglio *>{d});
        QCOMPARE(d->windowTitle(), QStringLiteral("Inserimento Utente non in archivio"));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IQ5NEW"));
        QCOMPARE(AttivitaDettaglio, AttivitaInserisci);
        // waiting: the box and every button are off, nothing is recorded yet
        QVERIFY(f->inAttesa());
        QVERIFY(!f->Text1->isEnabled());
        for (QPushButton *b : f->cmdCommand)
            QVERIFY(!b->isEnabled());
        QVERIFY(!f->cmdEsportaAdif->isEnabled());
        QVERIFY(f->cmdClose->isEnabled());
        QVERIFY(voci().isEmpty());
        // another detail window coming and going releases nothing
        delete ApriDettaglioCreazione(QStringLiteral("IQ5OTH"));
        QVERIFY(f->inAttesa());
        QVERIFY(voci().isEmpty());
        orologio("12/05/2003 21:36:00");
        if (salva) {
            scriviCasella(d->txtFields[CampoCognome], QStringLiteral("NUOVO"));
            d->cmdClose_Click();
        } else {
            delete d;
        }
        QVERIFY(!f->inAttesa());
        QVERIFY(f->Text1->isEnabled() && f->cmdCommand[0]->isEnabled());
        QVERIFY(pulsantiAttivi(f));
        // recorded in any case, at the time the window finished
        QCOMPARE(voci(), QStringList{"IQ5NEW 12/05/2003 21:36:00"});
        QCOMPARE(elenco(f), QStringList{salva ? "21:36:00 IQ5NEW NUOVO" : "21:36:00 IQ5NEW"});
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ5NEW'")), salva ? 1 : 0);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ5NEW'"));
        delete f;
    }

    // While it waits, Enter and the buttons do nothing (no second recording inside the first).
    void inAttesaNienteAltro()
    {
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        m_messaggi->accoda(vbYes);
        scrivi(f, QStringLiteral("IQ5NEW"));
        QVERIFY(f->inAttesa());
        f->Text1->setText(QStringLiteral("IK0AAA"));
        f->AggiungiNominativo();
        f->cmdCommand_Click(0);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QVERIFY(voci().isEmpty());
        QCOMPARE(finestreDettaglio().size(), 1);
        delete f->dettaglioInAttesa();
        QCOMPARE(voci(), QStringList{"IQ5NEW 12/05/2003 21:35:12"});
        delete f;
    }

    // The book closed while its detail window is open: the callsign is recorded all the same
    // when that window finishes.
    void chiusoDuranteLAttesa()
    {
        orologio("12/05/2003 21:35:12");
        QPointer<frmOMInQSO> f = ApriOMInQSO();
        m_messaggi->accoda(vbYes);
        scrivi(f, QStringLiteral("IQ5NEW"));
        QPointer<frmDettaglio> d = f->dettaglioInAttesa();
        QVERIFY(d);
        f->cmdClose_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!f);
        QVERIFY(!finestraOMInQSO());
        QVERIFY(d);
        scriviCasella(d->txtFields[CampoCognome], QStringLiteral("NUOVO"));
        orologio("12/05/2003 21:37:00");
        d->cmdClose_Click();
        QCOMPARE(voci(), QStringList{"IQ5NEW 12/05/2003 21:37:00"});
        // the callbook record the user saved stays
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IQ5NEW'")), 1);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'IQ5NEW'"));
        // the next opening is a new book
        orologio("12/05/2003 21:40:00");
        frmOMInQSO *nuovo = ApriOMInQSO();
        QCOMPARE(nuovo->libro().apertura(), momento("12/05/2003 21:40:00"));
        QVERIFY(nuovo->Text1->isEnabled());
    }

    // ---- deleting ------------------------------------------------------------------------------------

    // Of two entries of one callsign only the listed one goes; the older one stays.
    void eliminaSoloLaVoceElencata()
    {
        frmOMInQSO *f = apri("12/05/2003 21:00:00");
        orologio("12/05/2003 21:05:00");
        scrivi(f, QStringLiteral("IK0AAA"));
        delete f;
        f = apri("12/05/2003 22:00:00");
        orologio("12/05/2003 22:01:00");
        scrivi(f, QStringLiteral("IK0AAA"));
        orologio("12/05/2003 22:02:00");
        scrivi(f, QStringLiteral("IK0BBB"));
        QCOMPARE(elenco(f), (QStringList{"22:01:00 IK0AAA ROSSI", "22:02:00 IK0BBB BIANCHI"}));
        // the row chosen in the grid is the one that goes
        f->DBGrid1->setCurrentIndex(f->modello->index(0, 1));
        QCOMPARE(f->sorgente()->rs()->absolutePosition(), 0);
        f->cmdCommand_Click(1);
        QCOMPARE(voci(), (QStringList{"IK0AAA 12/05/2003 21:05:00", "IK0BBB 12/05/2003 22:02:00"}));
        QCOMPARE(elenco(f), QStringList{"22:02:00 IK0BBB BIANCHI"});
        QCOMPARE(f->sorgente()->rs()->absolutePosition(), 0);
        QVERIFY(pulsantiAttivi(f));
        QCOMPARE(test::ContaRighe(QStringLiteral("NOMINATIVO = 'IK0AAA'")), 1);
        // the last row gone: Elimina, Visualizza, Stampa, Anteprima and the export go off
        f->cmdCommand_Click(1);
        QCOMPARE(voci(), QStringList{"IK0AAA 12/05/2003 21:05:00"});
        QVERIFY(elenco(f).isEmpty());
        QVERIFY(!pulsantiAttivi(f));
        QVERIFY(!f->cmdEsportaAdif->isEnabled());
        QVERIFY(f->cmdCommand[0]->isEnabled());
        // and Elimina without rows does nothing
        f->EliminaNominativo();
        QCOMPARE(voci(), QStringList{"IK0AAA 12/05/2003 21:05:00"});
        delete f;
    }

    // Two entries of one callsign in the same listing (written by another program): exactly the
    // current one goes.
    void eliminaPerRiga()
    {
        frmOMInQSO *f = apri("12/05/2003 22:00:00");
        for (const char *ora : {"22:01:00", "22:03:00"})
            dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0AAA', '12/05/2003', ?)"),
                                {QString::fromLatin1(ora)}, Dialetto::SQLite);
        f->AggiornaElenco();
        QCOMPARE(elenco(f), (QStringList{"22:01:00 IK0AAA ROSSI", "22:03:00 IK0AAA ROSSI"}));
        f->DBGrid1->setCurrentIndex(f->modello->index(1, 0));
        f->EliminaNominativo();
        QCOMPARE(voci(), QStringList{"IK0AAA 12/05/2003 22:01:00"});
        delete f;
    }

    // ---- viewing, printing, export --------------------------------------------------------------

    void visualizzaLaRigaCorrente()
    {
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        scrivi(f, QStringLiteral("IK0AAA"));
        scrivi(f, QStringLiteral("IK0BBB"));
        f->DBGrid1->setCurrentIndex(f->modello->index(1, 0));
        f->cmdCommand_Click(2);
        QCOMPARE(finestreDettaglio().size(), 1);
        frmDettaglio *d = finestreDettaglio().first();
        QCOMPARE(d->windowTitle(), QStringLiteral("Maschera di dettaglio"));
        QCOMPARE(d->txtFields[CampoNominativo]->text(), QStringLiteral("IK0BBB"));
        QCOMPARE(d->txtFields[CampoCognome]->text(), QStringLiteral("BIANCHI"));
        QCOMPARE(AttivitaDettaglio, AttivitaVisualizza);
        delete f;
    }

    // The book prints its listing with each entry's own date (the period passes midnight) and
    // never more than 100 entries.
    void stampaDelLibro()
    {
        QVERIFY(QFile::copy(QFINDTESTDATA("../resources/velmreport.rpt"), PercorsoApp + QStringLiteral("velmreport.rpt")));
        DialoghiStampa salvati = dialoghiStampa();
        QList<QPrintPreviewDialog *> anteprime;
        dialoghiStampa().mostraAnteprima = [&](QPrintPreviewDialog *d) { anteprime << d; };
        frmOMInQSO *f = apri("31/05/2024 23:59:00");
        orologio("31/05/2024 23:59:30");
        scrivi(f, QStringLiteral("IK0AAA"));
        orologio("01/06/2024 00:00:30");
        m_messaggi->accoda(vbNo);
        scrivi(f, QStringLiteral("IZ9ZZZ"));
        f->cmdCommand_Click(4);
        QCOMPARE(anteprime.size(), 1);
        auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT NOMINATIVO, Data, Ora, COGNOME FROM VelmReport"), {},
                                             Dialetto::SQLite);
        QStringList righe;
        for (; !rs->eof(); rs->moveNext())
            righe << QStringList{rs->text(0), rs->text(1), rs->text(2), rs->text(3)}.join(QLatin1Char('|'));
        QCOMPARE(righe, (QStringList{"IK0AAA|31/05/2024|23.59.30|ROSSI", "IZ9ZZZ|01/06/2024|00.00.30|"}));
        qDeleteAll(anteprime);
        // 101 entries: the message, nothing printed
        for (int i = 0; i < 99; ++i)
            dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, '01/06/2024', '00:01:00')"),
                                {QStringLiteral("IX%1").arg(i, 4, 10, QLatin1Char('0'))}, Dialetto::SQLite);
        f->AggiornaElenco();
        QCOMPARE(f->modello->rowCount(), 101);
        m_messaggi->messaggi.clear();
        f->cmdCommand_Click(3);
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Non posso eseguire stampe con più di 100 nominativi"));
        QCOMPARE(m_messaggi->messaggi.last().icona, int(vbCritical));
        dialoghiStampa() = salvati;
        QFile::remove(PercorsoApp + QStringLiteral("velmreport.rpt"));
        delete f;
    }

    // Band, mode and report: three boxes after the callsign, kept from one entry to the next and
    // from the book's last entry when the window opens; their columns show right after the
    // callsign once an entry has them; a station worked again on another band is a new entry.
    void bandaModoRst()
    {
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        // in a row after the callsign, empty at first
        QVERIFY(f->Text1->geometry().right() < f->cmbBanda->geometry().left());
        QVERIFY(f->cmbBanda->geometry().right() < f->cmbModo->geometry().left());
        QVERIFY(f->cmbModo->geometry().right() < f->txtRst->geometry().left());
        QCOMPARE(f->cmbBanda->currentText(), QString());
        QCOMPARE(f->cmbModo->currentText(), QString());
        QCOMPARE(f->txtRst->text(), QString());
        // a book without them: the listing as before
        scrivi(f, QStringLiteral("IK0AAA"));
        const int banda = f->sorgente()->rs()->fieldIndex(QStringLiteral("Banda"));
        QVERIFY(banda > 0);
        QVERIFY(f->DBGrid1->isColumnHidden(banda));
        QCOMPARE(f->modello->headerData(banda, Qt::Horizontal).toString(), QStringLiteral("BANDA"));

        f->cmbBanda->setCurrentText(QStringLiteral("20m"));
        f->cmbModo->setCurrentText(QStringLiteral("SSB"));
        scriviCasella(f->txtRst, QStringLiteral("59"));
        scrivi(f, QStringLiteral("IK0AAA"));
        // Enter in the report's box records too
        f->Text1->setText(QStringLiteral("ik0bbb"));
        QTest::keyClick(f->txtRst, Qt::Key_Return);
        scrivi(f, QStringLiteral("IK0BBB"));   // same band and mode: a duplicate
        f->cmbBanda->setCurrentText(QStringLiteral("40m"));
        scrivi(f, QStringLiteral("IK0BBB"));
        auto rs = dbArchivio().apriRecordset(
            QStringLiteral("SELECT NOMINATIVO, Banda, Modo, RST FROM NominInQSO ORDER BY velmorin_id"), {}, Dialetto::SQLite);
        QStringList righe;
        for (; !rs->eof(); rs->moveNext())
            righe << QStringList{rs->text(0), rs->text(1), rs->text(2), rs->text(3)}.join(QLatin1Char(' ')).simplified();
        QCOMPARE(righe, (QStringList{"IK0AAA", "IK0AAA 20m SSB 59", "IK0BBB 20m SSB 59", "IK0BBB 40m SSB 59"}));
        // the boxes keep their values, the callsign's is emptied
        QCOMPARE(f->cmbBanda->currentText(), QStringLiteral("40m"));
        QCOMPARE(f->txtRst->text(), QStringLiteral("59"));
        QVERIFY(f->Text1->text().isEmpty());
        // the columns show, right after the callsign
        QHeaderView *h = f->DBGrid1->horizontalHeader();
        const int nominativo = f->sorgente()->rs()->fieldIndex(QStringLiteral("NOMINATIVO"));
        for (int i = 0; i < 3; ++i) {
            const int c = f->sorgente()->rs()->fieldIndex(QStringList{"Banda", "Modo", "RST"}.at(i));
            QVERIFY(!f->DBGrid1->isColumnHidden(c));
            QCOMPARE(h->visualIndex(c), h->visualIndex(nominativo) + 1 + i);
        }
        // a callsign added to the callbook first keeps the boxes' values of when it was typed
        m_messaggi->accoda(vbYes);
        f->cmbModo->setCurrentText(QStringLiteral("FT8"));
        scrivi(f, QStringLiteral("IQ5NEW"));
        QVERIFY(f->inAttesa());
        QVERIFY(!f->cmbBanda->isEnabled() && !f->cmbModo->isEnabled() && !f->txtRst->isEnabled());
        f->cmbModo->setCurrentText(QStringLiteral("CW"));
        delete f->dettaglioInAttesa();
        QCOMPARE(dbArchivio().valore(QStringLiteral("SELECT Banda || ' ' || Modo FROM NominInQSO WHERE NOMINATIVO = 'IQ5NEW'"), {},
                                     Dialetto::SQLite)
                     .toString(),
                 QStringLiteral("40m FT8"));
        delete f;
        // a new window opens with the last entry's band, mode and report
        f = apri("12/05/2003 22:00:00");
        QCOMPARE(f->cmbBanda->currentText(), QStringLiteral("40m"));
        QCOMPARE(f->cmbModo->currentText(), QStringLiteral("FT8"));
        QCOMPARE(f->txtRst->text(), QStringLiteral("59"));
        // the window fits a screen of 800 x 600 with the main window around it
        QVERIFY2(f->minimumSizeHint().width() <= 760, qPrintable(QString::number(f->minimumSizeHint().width())));
        delete f;
    }

    void esportaAdifDelPeriodo()
    {
        DialoghiStampa salvati = dialoghiStampa();
        QTemporaryDir dir;
        QString suggerito;
        dialoghiStampa().sceltaFile = [&](const QString &, const QString &nome, const QString &) {
            suggerito = nome;
            return dir.filePath(QStringLiteral("book"));
        };
        // an entry of an earlier period is not exported
        dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES ('IK0BBB', '12/05/2003', '20:00:00')"),
                            {}, Dialetto::SQLite);
        frmOMInQSO *f = apri("12/05/2003 21:35:12");
        scrivi(f, QStringLiteral("IK0AAA"));
        m_messaggi->accoda(vbNo);
        f->cmbBanda->setCurrentText(QStringLiteral("2m"));
        f->cmbModo->setCurrentText(QStringLiteral("FM"));
        scriviCasella(f->txtRst, QStringLiteral("59"));
        scrivi(f, QStringLiteral("IZ9ZZZ"));
        m_messaggi->messaggi.clear();
        f->cmdEsportaAdif->click();
        QCOMPARE(suggerito, QStringLiteral("velmorin-qso-20030512-2135.adi"));
        QFile file(dir.filePath(QStringLiteral("book.adi")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray testo = file.readAll();
        QVERIFY(testo.contains("<CALL:6>IK0AAA"));
        QVERIFY(testo.contains("<CALL:6>IZ9ZZZ <QSO_DATE:8>20030512 <TIME_ON:6>193512 <BAND:2>2m <MODE:2>FM <RST_SENT:2>59"));
        QVERIFY(testo.contains("<STATE:2>RM"));
        QVERIFY(!testo.contains("IK0BBB"));
        QCOMPARE(testo.count("<EOR>"), 2);
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("QSO esportati: 2.")));
        dialoghiStampa() = salvati;
        delete f;
    }
};

QTEST_MAIN(TestQsoBook)
#include "test_qsobook.moc"
