// Printing of the windows' lists: the staging table VelmReport filled from a grid or the QSO
// book (limits, bound values, Null, column names, the set's position), the layout file read at
// every print, and the pages rendered to a preview, a printer and a PDF file.
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "archive/Recordset.h"
#include "records/LayoutReport.h"
#include "records/MotoreReport.h"
#include "archive/SorgenteDati.h"
#include "records/StagingReport.h"
#include "records/gui/AperturaRecord.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmDataGrid.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Pdf.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;
using test::RigaCallbook;

namespace {

// The QSO book's listing: the time, the callsign, the eleven callbook columns, the entry's date.
const QString ColonneLibro = QStringLiteral(
    "q.Ora AS Orario, q.NOMINATIVO, v.COGNOME, v.NOME, v.INDIRIZZO, v.CAP, v.CITTA, v.PR, v.PRECEDENTE, v.TEL, "
    "v.QRA, v.BBS, v.EMAIL");
const QString DaLibro =
    QStringLiteral(" FROM NominInQSO q LEFT JOIN VELMORIN v ON v.NOMINATIVO = q.NOMINATIVO ORDER BY q.velmorin_id");

std::shared_ptr<SorgenteDati> sorgente(const QString &sql)
{
    return std::make_shared<SorgenteDati>(
        std::shared_ptr<Recordset>(dbArchivio().apriRecordset(sql, {}, Dialetto::SQLite)));
}
std::shared_ptr<SorgenteDati> griglia() { return sorgente(test::BaseCallbook + QStringLiteral(" ORDER BY NOMINATIVO")); }
std::shared_ptr<SorgenteDati> libro(bool conData = true)
{
    return sorgente(QStringLiteral("SELECT ") + ColonneLibro + (conData ? QStringLiteral(", q.Data AS Data") : QString())
                    + DaLibro);
}

// A callbook row from its first texts (the others empty).
void inserisci(const QStringList &t)
{
    test::InserisciRiga({t.value(0), t.value(1), t.value(2), t.value(3), t.value(4), t.value(5), t.value(6), t.value(7),
                         t.value(8), t.value(9), t.value(10), t.value(11)});
}

void nominativi(int quanti, const QString &prefisso = QStringLiteral("IK"))
{
    for (int i = 0; i < quanti; ++i)
        inserisci({QStringLiteral("%1%2").arg(prefisso).arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("ROSSI"),
                             QStringLiteral("MARIO"), QStringLiteral("VIA ROMA %1").arg(i + 1), QStringLiteral("00100"),
                             QStringLiteral("ROMA"), QStringLiteral("RM")});
}

void voceLibro(const QString &nominativo, const QString &data, const QString &ora)
{
    dbArchivio().esegui(QStringLiteral("INSERT INTO NominInQSO (NOMINATIVO, Data, Ora) VALUES (?, ?, ?)"),
                        {nominativo, data, ora}, Dialetto::SQLite);
}

// The staged rows, a text a row: the columns named, "|" between them, <null> for an unset one.
QStringList staging(const QString &colonne = QStringLiteral("NOMINATIVO, Data, Ora, COGNOME, INDIRIZZO"))
{
    auto rs = dbArchivio().apriRecordset(QStringLiteral("SELECT %1 FROM VelmReport ORDER BY velmorin_id").arg(colonne),
                                         {}, Dialetto::SQLite);
    QStringList righe;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList r;
        for (int i = 0; i < rs->fieldCount(); ++i)
            r << (rs->value(i).isNull() ? QStringLiteral("<null>") : rs->text(i));
        righe << r.join(QLatin1Char('|'));
    }
    return righe;
}

int righeStaging() { return dbArchivio().valore(QStringLiteral("SELECT count(*) FROM VelmReport"), {}, Dialetto::SQLite).toInt(); }

} // namespace

class TestReport : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    QList<QPrintPreviewDialog *> m_anteprime;
    QTemporaryDir m_uscita;
    QStringList m_fileScelti;   // answers of the file dialog, in order
    bool m_stampante = true;

    QString layout() const { return PercorsoApp + FileLayoutReport; }
    QString pdf(const QString &nome) const { return m_uscita.filePath(nome); }

    // The preview opened last, or null.
    QPrintPreviewDialog *anteprima() const { return m_anteprime.isEmpty() ? nullptr : m_anteprime.last(); }

private slots:
    void init()
    {
        aperturaFinestre() = aperturaPredefinita();
        m_archivio = std::make_unique<test::ArchivioProva>();
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
        QVERIFY(QFile::copy(QFINDTESTDATA("../resources/velmreport.rpt"), layout()));
        m_anteprime.clear();
        m_fileScelti.clear();
        m_stampante = true;
        dialoghiStampa().stampantiDisponibili = [this] { return m_stampante; };
        // the print dialog: the printer writes a PDF file
        dialoghiStampa().sceltaStampante = [this](QPrinter &p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf(QStringLiteral("stampante.pdf")));
            return true;
        };
        dialoghiStampa().mostraAnteprima = [this](QPrintPreviewDialog *d) { m_anteprime << d; };
        dialoghiStampa().sceltaFile = [this](const QString &, const QString &, const QString &) {
            return m_fileScelti.isEmpty() ? QString() : m_fileScelti.takeFirst();
        };
    }
    void cleanup()
    {
        qDeleteAll(m_anteprime);
        m_anteprime.clear();
        dialoghiStampa() = dialoghiStampaPredefiniti();
        m_messaggi.reset();
        m_archivio.reset();
    }

    // ---- staging -----------------------------------------------------------------------------

    // A grid prints up to 50 rows, the book up to 100; one more gives the message with the
    // critical icon, opens nothing and leaves the staging table as it was.
    void limitiDiRighe_data()
    {
        QTest::addColumn<bool>("delLibro");
        QTest::addColumn<int>("righe");
        QTest::addColumn<bool>("stampa");
        QTest::newRow("griglia di 50") << false << 50 << true;
        QTest::newRow("griglia di 51") << false << 51 << false;
        QTest::newRow("libro di 100") << true << 100 << true;
        QTest::newRow("libro di 101") << true << 101 << false;
    }
    void limitiDiRighe()
    {
        QFETCH(bool, delLibro);
        QFETCH(int, righe);
        QFETCH(bool, stampa);
        dbArchivio().esegui(QStringLiteral("INSERT INTO VelmReport (NOMINATIVO) VALUES ('IPRIMA')"), {}, Dialetto::SQLite);
        nominativi(delLibro ? 3 : righe);
        for (int i = 0; delLibro && i < righe; ++i)
            voceLibro(QStringLiteral("IK%1").arg(i % 3, 4, 10, QLatin1Char('0')), QStringLiteral("12/05/2003"),
                      QStringLiteral("21:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')));
        if (delLibro)
            StampaReport(libro(), QStringLiteral("Libro"), DestinazioneAnteprima, LimiteReportLibro);
        else   // as the grid window prints
            aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneAnteprima);
        if (stampa) {
            QVERIFY(m_messaggi->messaggi.isEmpty());
            QCOMPARE(m_anteprime.size(), 1);
            QCOMPARE(righeStaging(), righe);
        } else {
            QCOMPARE(m_messaggi->messaggi.size(), 1);
            QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Non posso eseguire stampe con più di %1 nominativi")
                                                    .arg(delLibro ? 100 : 50));
            QCOMPARE(m_messaggi->messaggi.last().icona, int(vbCritical));
            QCOMPARE(m_anteprime.size(), 0);
            QCOMPARE(staging(QStringLiteral("NOMINATIVO")), QStringList{QStringLiteral("IPRIMA")});
        }
    }

    // Values are bound: an apostrophe stays one apostrophe; a field without a value is the
    // empty text; the columns a grid has not (Data, Ora) stay unset.
    void valoriDellaGriglia()
    {
        inserisci({QStringLiteral("IW1CCC"), QStringLiteral("D'ANGELO"), QStringLiteral("LUCA"),
                             QStringLiteral("VIA DELL'ORTO 1"), QStringLiteral("10100"), QStringLiteral("TORINO")});
        inserisci({QStringLiteral("IZ9ZZZ")});
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(staging(), (QStringList{QStringLiteral("IW1CCC|<null>|<null>|D'ANGELO|VIA DELL'ORTO 1"),
                                         QStringLiteral("IZ9ZZZ|<null>|<null>||")}));
        QCOMPARE(staging(QStringLiteral("PR, PRECEDENTE, TEL, QRA, BBS, EMAIL")).first(), QStringLiteral("|||||"));
    }

    // A grid print then a book print: only the book's rows, each with its own date (the period
    // passes midnight) and the time written hh.mm.ss; a callsign without a record has the
    // callbook columns empty.
    void grigliaPoiLibro()
    {
        inserisci({QStringLiteral("IK0AAA"), QStringLiteral("D'ANGELO"), QStringLiteral("LUCA"),
                             QStringLiteral("VIA DELL'ORTO 1")});
        nominativi(5);
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(righeStaging(), 6);
        voceLibro(QStringLiteral("IK0AAA"), QStringLiteral("31/05/2024"), QStringLiteral("23:59:30"));
        voceLibro(QStringLiteral("I'ZZZ"), QStringLiteral("01/06/2024"), QStringLiteral("00:00:30"));
        StampaReport(libro(), QStringLiteral("Libro"), DestinazioneAnteprima, LimiteReportLibro);
        QCOMPARE(staging(), (QStringList{QStringLiteral("IK0AAA|31/05/2024|23.59.30|D'ANGELO|VIA DELL'ORTO 1"),
                                         QStringLiteral("I'ZZZ|01/06/2024|00.00.30||")}));
        QCOMPARE(m_anteprime.size(), 2);
    }

    // Staging goes by the set's column names, not positions: a grid opened on the book's set
    // (13 columns, the time first), and the callbook columns in another order.
    void colonnePerNome_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("griglia del libro, 13 colonne")
            << QStringLiteral("SELECT ") + ColonneLibro + DaLibro
            << QStringList{QStringLiteral("IK0AAA|<null>|21.35.12|ROSSI|VIA ROMA 1")};
        QTest::newRow("colonne in altro ordine")
            << QStringLiteral("SELECT EMAIL, INDIRIZZO, COGNOME, NOMINATIVO FROM VELMORIN")
            << QStringList{QStringLiteral("IK0AAA|<null>|<null>|ROSSI|VIA ROMA 1")};
    }
    void colonnePerNome()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, attese);
        inserisci({QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                             QStringLiteral("VIA ROMA 1"), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"),
                             QString(), QString(), QString(), QString(), QStringLiteral("ik0aaa@example.org")});
        voceLibro(QStringLiteral("IK0AAA"), QStringLiteral("12/05/2003"), QStringLiteral("21:35:12"));
        auto s = sorgente(sql);
        if (s->rs()->fieldName(0) == QLatin1String("Orario"))
            QCOMPARE(s->rs()->fieldCount(), 13);
        aperturaPredefinita().StampaReport(s, QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(staging(), attese);
        QCOMPARE(staging(QStringLiteral("EMAIL")), QStringList{QStringLiteral("ik0aaa@example.org")});
    }

    // The walk over the rows leaves the set on the row it was on, and the windows bound to it
    // are not told of any move.
    void rigaCorrenteFerma()
    {
        nominativi(20);
        auto s = griglia();
        s->rs()->setAbsolutePosition(7);
        QSignalSpy spostamenti(s.get(), &SorgenteDati::posizioneCambiata);
        aperturaPredefinita().StampaReport(s, QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(righeStaging(), 20);
        QCOMPARE(s->rs()->absolutePosition(), 7);
        QCOMPARE(s->rs()->text(QStringLiteral("NOMINATIVO")), QStringLiteral("IK0007"));
        QCOMPARE(spostamenti.count(), 0);
    }

    // The grid window's buttons print through the same procedure.
    void pulsantiDellaGriglia()
    {
        nominativi(3);
        auto *g = new frmDataGrid;
        g->impostaDidascalia(QStringLiteral(" Griglia di selezione per Elenco generale"));
        g->ImpostaQuery({test::BaseCallbook + QLatin1Char(';'), {}});
        QVERIFY(g->Inizializza());
        g->cmdAnteprima_Click();
        QCOMPARE(m_anteprime.size(), 1);
        QCOMPARE(righeStaging(), 3);
        QVERIFY(m_anteprime.first()->windowTitle().contains(QStringLiteral("Elenco generale")));
        delete g;
    }

    // ---- failures ----------------------------------------------------------------------------

    // A missing or broken layout file, or a window without rows: an Italian message, nothing
    // opened, the staging table untouched, and the next print works.
    void fileDiStampaGuasto_data()
    {
        QTest::addColumn<QString>("contenuto");   // "-": no file
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("mancante") << QStringLiteral("-") << QStringLiteral("Non trovo il file di stampa velmreport.rpt");
        QTest::newRow("vuoto") << QString() << QStringLiteral("Il file di stampa velmreport.rpt non è valido:\rmanca la "
                                                              "sezione [colonne]");
        QTest::newRow("sezione ignota") << QStringLiteral("[pagina]\n[colore]\n")
                                        << QStringLiteral("Il file di stampa velmreport.rpt non è valido (riga 2):\r"
                                                          "sezione sconosciuta: [colore]");
        QTest::newRow("colonna ignota") << QStringLiteral("[colonne]\nNOMINATIVO = Nom | 5\nQTH = Qth | 5\n")
                                        << QStringLiteral("Il file di stampa velmreport.rpt non è valido (riga 3):\r"
                                                          "QTH non è una colonna della stampa");
        QTest::newRow("larghezza") << QStringLiteral("[colonne]\r\nNOMINATIVO = Nom | larga\r\n")
                                   << QStringLiteral("Il file di stampa velmreport.rpt non è valido (riga 2):\r"
                                                     "la larghezza deve essere un numero");
        QTest::newRow("margini") << QStringLiteral("[pagina]\nmargini = 80\n[colonne]\nNOMINATIVO = Nom | 5\n")
                                 << QStringLiteral("Il file di stampa velmreport.rpt non è valido (riga 2):\r"
                                                   "margini deve essere un numero da 0 a 50");
        QTest::newRow("senza uguale") << QStringLiteral("[colonne]\nNOMINATIVO\n")
                                      << QStringLiteral("Il file di stampa velmreport.rpt non è valido (riga 2):\r"
                                                        "attesa una riga chiave = valore");
    }
    void fileDiStampaGuasto()
    {
        QFETCH(QString, contenuto);
        QFETCH(QString, messaggio);
        nominativi(2);
        dbArchivio().esegui(QStringLiteral("INSERT INTO VelmReport (NOMINATIVO) VALUES ('IPRIMA')"), {}, Dialetto::SQLite);
        QVERIFY(QFile::remove(layout()));
        if (contenuto != QLatin1String("-")) {
            QFile f(layout());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenuto.toUtf8());
        }
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(m_messaggi->messaggi.size(), 1);
        QVERIFY2(m_messaggi->ultimoTesto().startsWith(messaggio), qPrintable(m_messaggi->ultimoTesto()));
        QCOMPARE(m_anteprime.size(), 0);
        QCOMPARE(staging(QStringLiteral("NOMINATIVO")), QStringList{QStringLiteral("IPRIMA")});
        // the file is read again at the next print
        QFile::remove(layout());
        QVERIFY(QFile::copy(QFINDTESTDATA("../resources/velmreport.rpt"), layout()));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(m_anteprime.size(), 1);
    }

    void grigliaVuota()
    {
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneStampante);
        QCOMPARE(m_messaggi->ultimoTesto(), MessaggioReportVuoto());
        aperturaPredefinita().StampaReport(nullptr, QStringLiteral("Griglia"), DestinazioneAnteprima);
        QCOMPARE(m_messaggi->messaggi.size(), 2);
        QCOMPARE(m_anteprime.size(), 0);
    }

    // No printer at all: the user is offered a PDF file instead (No: nothing; Yes: the file).
    void senzaStampante()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        nominativi(2);
        m_stampante = false;
        m_messaggi->accoda(vbNo);
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneStampante);
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("Nessuna stampante disponibile.")));
        QVERIFY(!QFile::exists(pdf(QStringLiteral("stampante.pdf"))));
        m_messaggi->accoda(vbYes);
        m_fileScelti << pdf(QStringLiteral("invece"));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazioneStampante);
        QVERIFY(test::PagineDelPdf(pdf(QStringLiteral("invece.pdf"))).join(QString()).contains(QStringLiteral("IK0001")));
    }

    // ---- rendering -----------------------------------------------------------------------------

    // To the printer and to a PDF file: the rows' texts, the captions, the page header and footer.
    void pdfConITestiDelleRighe_data()
    {
        QTest::addColumn<int>("destinazione");
        QTest::newRow("stampante") << int(DestinazioneStampante);
        QTest::newRow("file PDF") << int(DestinazionePdf);
    }
    void pdfConITestiDelleRighe()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        QFETCH(int, destinazione);
        inserisci({QStringLiteral("IW1CCC"), QStringLiteral("D'ANGELO"), QStringLiteral("LUCA"),
                             QStringLiteral("VIA DELL'ORTO 1"), QStringLiteral("10100"), QStringLiteral("TORINO"),
                             QStringLiteral("TO"), QString(), QStringLiteral("011 123456"), QStringLiteral("JN35TB"),
                             QString(), QStringLiteral("luca@libero.it")});
        inserisci({QStringLiteral("IZ9ZZZ")});
        m_fileScelti << pdf(QStringLiteral("elenco"));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia per Torino"), destinazione);
        QVERIFY2(m_messaggi->messaggi.isEmpty(), qPrintable(m_messaggi->ultimoTesto()));
        const QString file = pdf(destinazione == DestinazionePdf ? QStringLiteral("elenco.pdf") : QStringLiteral("stampante.pdf"));
        const QStringList pagine = test::PagineDelPdf(file);
        QCOMPARE(pagine.size(), 1);
        for (const char *t : {"Griglia per Torino", "Nominativo", "Indirizzo", "IW1CCC", "D'ANGELO", "LUCA",
                              "VIA DELL'ORTO 1", "10100", "TORINO", "011 123456", "JN35TB", "luca@libero.it", "IZ9ZZZ",
                              "Nominativi: 2", "Pagina 1 di 1"})
            QVERIFY2(pagine.first().contains(QString::fromUtf8(t)), t);
        QVERIFY(pagine.first().contains(QStringLiteral("Stampato il ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
        // no Data or Ora column for a grid (they are left out when empty), no BBS
        QVERIFY(!pagine.first().contains(QStringLiteral("Ora ")));
        QVERIFY(!pagine.first().contains(QStringLiteral("BBS")));
    }

    // The book's rows show their date and time.
    void pdfDelLibro()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        nominativi(1);
        voceLibro(QStringLiteral("IK0000"), QStringLiteral("31/05/2024"), QStringLiteral("23:59:30"));
        voceLibro(QStringLiteral("IZ9ZZZ"), QStringLiteral("01/06/2024"), QStringLiteral("00:00:30"));
        m_fileScelti << pdf(QStringLiteral("libro.pdf"));
        StampaReport(libro(), QStringLiteral("Libro"), DestinazionePdf, LimiteReportLibro);
        const QString testo = test::PagineDelPdf(pdf(QStringLiteral("libro.pdf"))).join(QString());
        for (const char *t : {"31/05/2024", "23.59.30", "01/06/2024", "00.00.30", "IZ9ZZZ", "VIA ROMA 1"})
            QVERIFY2(testo.contains(QString::fromUtf8(t)), t);
    }

    // Many rows take several pages, each with its captions and "Pagina n di N"; every word
    // stays inside the margins on A4 and Letter, portrait and landscape, and a long text is cut
    // before the next column.
    void pagineEMargini_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("orizzontale");
        QTest::newRow("A4 orizzontale") << int(QPageSize::A4) << true;
        QTest::newRow("A4 verticale") << int(QPageSize::A4) << false;
        QTest::newRow("Letter orizzontale") << int(QPageSize::Letter) << true;
        QTest::newRow("Letter verticale") << int(QPageSize::Letter) << false;
    }
    void pagineEMargini()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        QFETCH(int, pagina);
        QFETCH(bool, orizzontale);
        EsitoLayout l = LeggiLayoutReport(layout());
        QVERIFY2(l.valido, qPrintable(l.errore));
        l.layout.orizzontale = orizzontale;
        DatiReport dati;
        dati.colonne = ColonneVelmReport();
        dati.titolo = QStringLiteral("Prova");
        dati.stampato = QDateTime(QDate(2024, 6, 1), QTime(10, 30));
        const QString lunga = QStringLiteral("VIALE DEI CADUTI PER LA LIBERTÀ DELLA PATRIA E DI TUTTI I POPOLI "
                                             "DELLA TERRA NUMERO CIVICO CENTOVENTITRÉ SCALA B INTERNO QUATTORDICI");
        for (int i = 0; i < 120; ++i) {
            QStringList r;
            for (const QString &c : dati.colonne)
                r << QStringLiteral("%1%2").arg(c.left(3)).arg(i);
            r[0] = QStringLiteral("IK%1").arg(i, 4, 10, QLatin1Char('0'));
            r[5] = i == 3 ? lunga : QStringLiteral("VIA ROMA");
            r[13] = QStringLiteral("posta%1@example.org").arg(i);
            dati.righe << r;
        }
        const QString file = pdf(QStringLiteral("pagine.pdf"));
        QString errore;
        QVERIFY2(ScriviReportPdf(file, l.layout, dati, QPageSize(QPageSize::PageSizeId(pagina)), &errore), qPrintable(errore));
        const QVector<test::PaginaPdf> pagine = test::ParoleDelPdf(file);
        QVERIFY(pagine.size() > 1);
        const QStringList testi = test::PagineDelPdf(file);
        QString tutto;
        for (int n = 0; n < pagine.size(); ++n) {
            const test::PaginaPdf &p = pagine.at(n);
            QCOMPARE(p.larghezza > p.altezza, orizzontale);
            QVERIFY(testi.at(n).contains(QStringLiteral("Pagina %1 di %2").arg(n + 1).arg(pagine.size())));
            QVERIFY(p.riquadro(QStringLiteral("Indirizzo")).isValid());
            const double margine = 10 / 25.4 * 72 - 1;
            for (const test::ParolaPdf &w : p.parole)
                QVERIFY2(w.riquadro.left() >= margine && w.riquadro.right() <= p.larghezza - margine
                             && w.riquadro.bottom() <= p.altezza - margine,
                         qPrintable(w.testo));
            tutto += testi.at(n);
        }
        for (int i = 0; i < 120; ++i)
            QVERIFY(tutto.contains(QStringLiteral("IK%1").arg(i, 4, 10, QLatin1Char('0'))));
        // the long address wraps over three lines at most and ends cut, left of the next column
        const test::PaginaPdf &prima = pagine.first();
        const QRectF indirizzo = prima.riquadro(QStringLiteral("Indirizzo"));
        double cap = prima.larghezza;   // the caption after it on the captions' line
        for (const test::ParolaPdf &w : prima.parole)
            if (qAbs(w.riquadro.top() - indirizzo.top()) < 1 && w.riquadro.left() > indirizzo.right())
                cap = qMin(cap, w.riquadro.left());
        QVERIFY(cap < prima.larghezza);
        for (const test::ParolaPdf &w : prima.parole)
            if (lunga.contains(w.testo) && w.testo.size() > 3 && !w.testo.startsWith(QStringLiteral("CAP")))
                QVERIFY2(w.riquadro.right() < cap, qPrintable(w.testo));
        QVERIFY(tutto.contains(QStringLiteral("VIALE DEI CADUTI")));
        QVERIFY(!tutto.contains(QStringLiteral("QUATTORDICI")));
    }

    // The layout file is read at every print: a changed title shows in the next print.
    void layoutLettoAdOgniStampa()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        nominativi(1);
        m_fileScelti << pdf(QStringLiteral("uno.pdf")) << pdf(QStringLiteral("due.pdf"));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazionePdf);
        QFile f(layout());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString testo = QString::fromUtf8(f.readAll()).replace(QStringLiteral("testo = {titolo}"),
                                                                      QStringLiteral("testo = Elenco QSL {righe}"));
        f.close();
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(testo.toUtf8());
        f.close();
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia"), DestinazionePdf);
        QVERIFY(!test::PagineDelPdf(pdf(QStringLiteral("uno.pdf"))).first().contains(QStringLiteral("Elenco QSL")));
        QVERIFY(test::PagineDelPdf(pdf(QStringLiteral("due.pdf"))).first().contains(QStringLiteral("Elenco QSL 1")));
    }

    // The preview breaks and cuts texts where the printer and the PDF file do, whatever the
    // resolution of the device it lays the pages out on: a date and a telephone number whole,
    // the same words in the same order. Printed from the preview, the page is the printer's.
    void anteprimaComeIlPdf()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        inserisci({QStringLiteral("IZ2BXT"), QStringLiteral("SCARABELLI DE MONTEVECCHIO"), QStringLiteral("GIANFRANCO"),
                   QStringLiteral("VIA DELLA REPUBBLICA PARTIGIANA 1944"), QStringLiteral("27100"), QStringLiteral("PAVIA"),
                   QStringLiteral("PV"), QStringLiteral("IK2XYZ"), QStringLiteral("0382 260597"), QStringLiteral("JN45NE"),
                   QString(), QStringLiteral("iz2bxt@arrl.net")});
        nominativi(3);
        voceLibro(QStringLiteral("IZ2BXT"), QStringLiteral("13/12/2024"), QStringLiteral("21:45:10"));
        voceLibro(QStringLiteral("IK0001"), QStringLiteral("28/02/2025"), QStringLiteral("08:05:59"));
        StampaReport(libro(), QStringLiteral("Libro QSO del 13/12/2024"), DestinazioneAnteprima, LimiteReportLibro);
        QPrintPreviewDialog *d = anteprima();
        QVERIFY(d);
        QCOMPARE(d->printer()->resolution(), int(DpiStampa));
        // the words of the job drawn on a PDF printer of that resolution, with the preview's page
        const auto parole = [d, this](int dpi) {
            const QString file = pdf(QStringLiteral("anteprima-%1.pdf").arg(dpi));
            QPrinter p(QPrinter::HighResolution);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(file);
            p.setResolution(dpi);
            p.setPageLayout(d->printer()->pageLayout());
            emit d->paintRequested(&p);
            return file;
        };
        const auto testi = [](const QString &file) {
            QStringList t;
            for (const test::PaginaPdf &pagina : test::ParoleDelPdf(file))
                for (const test::ParolaPdf &w : pagina.parole)
                    t << w.testo;
            return t;
        };
        m_fileScelti << pdf(QStringLiteral("salvato.pdf"));
        d->findChild<QAction *>(QStringLiteral("azioneSalvaPdf"))->trigger();
        const QStringList atteso = testi(pdf(QStringLiteral("salvato.pdf")));
        for (const char *t : {"13/12/2024", "28/02/2025", "0382", "260597", "21.45.10", "SCARABELLI", "GIANFRANCO",
                              "iz2bxt@arrl.net", "JN45NE"})
            QVERIFY2(atteso.contains(QString::fromUtf8(t)), qPrintable(QString::fromUtf8(t) + QStringLiteral(": ") + atteso.join(QLatin1Char(' '))));
        for (int dpi : {72, 96, 150, d->printer()->resolution()})
            QCOMPARE(testi(parole(dpi)), atteso);
    }

    // The name the print dialog proposes for printing to a file comes from the job's name: no
    // character a file name cannot hold.
    void nomeDelDocumento_data()
    {
        QTest::addColumn<QString>("titolo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("data") << QStringLiteral("Libro QSO del 13/12/2024") << QStringLiteral("Libro QSO del 13-12-2024");
        QTest::newRow("ricerca") << QStringLiteral("Ricerca per Città = S*: \"ROMA\" <1|2>?")
                                 << QStringLiteral("Ricerca per Città = S - ROMA 1 2");
        QTest::newRow("punti") << QStringLiteral("../..") << QStringLiteral("-..");
        QTest::newRow("vuoto") << QStringLiteral(" / ") << QStringLiteral("-");
        QTest::newRow("niente") << QString() << QStringLiteral("velmorin-stampa");
    }
    void nomeDelDocumento()
    {
        QFETCH(QString, titolo);
        QFETCH(QString, nome);
        QCOMPARE(NomeDocumentoStampa(titolo), nome);
        QFile f(m_uscita.filePath(nome + QStringLiteral(".pdf")));
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(f.fileName()));
        f.remove();
        // the preview and the printer's job go by that name
        nominativi(1);
        aperturaPredefinita().StampaReport(griglia(), titolo, DestinazioneAnteprima);
        if (!titolo.trimmed().isEmpty()) {
            QVERIFY(anteprima());
            QCOMPARE(anteprima()->printer()->docName(), NomeDocumentoStampa(titolo.trimmed()));
        }
        QString nomeStampante;
        dialoghiStampa().sceltaStampante = [&nomeStampante](QPrinter &p) {
            nomeStampante = p.docName();
            return false;
        };
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Griglia 1/2"), DestinazioneStampante);
        QCOMPARE(nomeStampante, QStringLiteral("Griglia 1-2"));
    }

    // A preview shows the rows it was opened with: a later print refills VelmReport, and the
    // preview still renders (and saves) its own rows.
    void anteprimaConLeSueRighe()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        nominativi(2, QStringLiteral("IA"));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Prima"), DestinazioneAnteprima);
        QPrintPreviewDialog *prima = anteprima();
        QVERIFY(prima);
        dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN"), {}, Dialetto::SQLite);
        nominativi(3, QStringLiteral("IB"));
        aperturaPredefinita().StampaReport(griglia(), QStringLiteral("Seconda"), DestinazioneAnteprima);
        QCOMPARE(m_anteprime.size(), 2);
        QCOMPARE(staging(QStringLiteral("NOMINATIVO")).first(), QStringLiteral("IB0000"));
        // the first preview renders its pages
        prima->show();
        auto *pagine = prima->findChild<QPrintPreviewWidget *>();
        QVERIFY(pagine);
        pagine->updatePreview();
        QCOMPARE(pagine->pageCount(), 1);
        // and saves them as a PDF with its own rows
        auto *salva = prima->findChild<QAction *>(QStringLiteral("azioneSalvaPdf"));
        QVERIFY(salva);
        m_fileScelti << pdf(QStringLiteral("anteprima"));
        salva->trigger();
        const QString testo = test::PagineDelPdf(pdf(QStringLiteral("anteprima.pdf"))).join(QString());
        QVERIFY(testo.contains(QStringLiteral("IA0001")));
        QVERIFY(!testo.contains(QStringLiteral("IB0000")));
    }
};

QTEST_MAIN(TestReport)
#include "test_report.moc"
