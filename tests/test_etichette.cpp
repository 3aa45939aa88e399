// Address labels: the texts of a label, the records skipped, the sheets and the first label's
// position, the pages drawn, the labels of a window's rows and the tool's command.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include "archive/Recordset.h"
#include "records/Etichette.h"
#include "archive/SorgenteDati.h"
#include "records/gui/StampaReport.h"
#include "records/gui/frmEtichette.h"
#include "startup/Modulo1.h"
#include "support/Callbook.h"
#include "support/Pdf.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// Sheet sizes are in millimetres and PDF coordinates are in points, so one millimetre is about
// 2.8346 points.
constexpr double PuntiPerMm = 72 / 25.4;

// "IK" plus the number padded to four digits, e.g. 7 gives IK0007. The padding makes the ORDER BY
// NOMINATIVO order match the numeric order, so IK0009 comes before IK0010.
QString nominativo(int i) { return QStringLiteral("IK%1").arg(i, 4, 10, QLatin1Char('0')); }

// `quanti` records of ROMA with an address, and `senza` without one (callsigns IZ...).
void archivio(int quanti, int senza)
{
    // Each addressed record gets house number i + 1, so IK0000 lives at VIA DELL'ORTO 1 and IK0024
    // at VIA DELL'ORTO 25. The tests look for those texts on the pages. The fields run callsign,
    // surname, name, address, CAP, town, province, then empty ones.
    for (int i = 0; i < quanti; ++i)
        test::InserisciRiga({nominativo(i), QStringLiteral("D'ANGELO"), QStringLiteral("LUCA"),
                             QStringLiteral("VIA DELL'ORTO %1").arg(i + 1), QStringLiteral("00100"), QStringLiteral("ROMA"),
                             QStringLiteral("RM"), QString(), QString(), QString(), QString(), QString()});
    // These records have no street and no name. They are the ones expected among the skipped, and
    // because IZ sorts after IK they come last in callsign order.
    for (int i = 0; i < senza; ++i)
        test::InserisciRiga({QStringLiteral("IZ%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("BIANCHI"), QString(),
                             QString(), QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM"), QString(),
                             QString(), QString(), QString(), QString()});
    // a postcode without a town: no address either
    test::InserisciRiga({QStringLiteral("IW9CAP"), QStringLiteral("NERI"), QStringLiteral("ADA"), QStringLiteral("VIA PO 1"),
                         QStringLiteral("00100"), QString(), QStringLiteral("RM"), QString(), QString(), QString(), QString(),
                         QString()});
    // not in the selection
    test::InserisciRiga({QStringLiteral("IW1AAA"), QStringLiteral("VERDI"), QStringLiteral("ANNA"), QStringLiteral("CORSO ITALIA 2"),
                         QStringLiteral("10100"), QStringLiteral("TORINO"), QStringLiteral("TO"), QString(), QString(),
                         QString(), QString(), QString()});
}

// The callsigns of a page, in reading order.
QStringList nominativiDellaPagina(const test::PaginaPdf &p)
{
    // Only IK and IW words are kept. Callsigns of records without an address (IZ) must never be
    // drawn, and the other words of a label are not needed to check the order.
    QVector<test::ParolaPdf> parole;
    for (const test::ParolaPdf &w : p.parole)
        if (w.testo.startsWith(QLatin1String("IK")) || w.testo.startsWith(QLatin1String("IW")))
            parole << w;
    // Words whose tops round to the same point count as one line and are ordered left to right;
    // otherwise the higher word comes first. For example, tops 100.2 and 100.4 both round to 100,
    // so the lefts decide.
    std::sort(parole.begin(), parole.end(), [](const test::ParolaPdf &a, const test::ParolaPdf &b) {
        return qRound(a.riquadro.top()) != qRound(b.riquadro.top()) ? a.riquadro.top() < b.riquadro.top()
                                                                      : a.riquadro.left() < b.riquadro.left();
    });
    QStringList n;
    for (const test::ParolaPdf &w : parole)
        n << w.testo;
    return n;
}

// The label (1-based, left to right, row by row) a point of the sheet falls in; 0 outside.
int casella(const FoglioEtichette &f, const QPointF &punto)
{
    // Moves the point from points to millimetres and measures it from the top-left corner of the
    // first label, past the sheet's left and top margins.
    const double x = punto.x() / PuntiPerMm - f.sinistra, y = punto.y() / PuntiPerMm - f.alto;
    // The cast truncates toward zero, so a slightly negative x would still give column 0. That is
    // why the negative offsets are rejected on their own below.
    const int colonna = static_cast<int>(x / f.passoX), riga = static_cast<int>(y / f.passoY);
    // Besides points beyond the grid, this rejects points in the gap between labels. If the offset
    // inside the pitch exceeds the label's size, the point lies in the gap. For example, with
    // pitch 72 and width 70, an x of 143 mm gives column 1 and offset 71, which is outside.
    if (x < 0 || y < 0 || colonna >= f.colonne || riga >= f.righe || x - colonna * f.passoX > f.larghezza
        || y - riga * f.passoY > f.altezza)
        return 0;
    // Row-major and 1-based. On three columns, row index 1 and column index 1 give label 5,
    // matching the dialog's "riga 2, colonna 2" for position 5.
    return riga * f.colonne + colonna + 1;
}

} // namespace

// Each test function gets a fresh archive and message log from init. Every test writes its PDFs
// into the one temporary output directory, reusing file names across data rows.
class TestEtichette : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;
    // Collects the messages shown to the user. The tests read its last text, or clear and inspect
    // its list.
    std::unique_ptr<test::RegistroMessaggi> m_messaggi;
    QTemporaryDir m_uscita;

private slots:
    // QtTest calls this before every test function and every data row, so each starts from an
    // empty archive.
    void init()
    {
        m_archivio = std::make_unique<test::ArchivioProva>();
        m_messaggi = std::make_unique<test::RegistroMessaggi>();
    }
    // Restores the global hooks a test may have replaced. dallaGriglia installs lambdas capturing
    // its locals by reference, which must not stay installed after it returns.
    void cleanup()
    {
        chiediEtichette = nullptr;
        dialoghiStampa() = dialoghiStampaPredefiniti();
        m_messaggi.reset();
        m_archivio.reset();
    }

    // An empty expected list means EtichettaDi must return no label at all.
    void testiDellEtichetta_data()
    {
        QTest::addColumn<QStringList>("campi");   // callsign, surname, name, address, CAP, town, province
        QTest::addColumn<QStringList>("righe");   // empty: skipped
        // The name line puts the given name before the surname. The locality line is "CAP TOWN
        // (PROVINCE)".
        QTest::newRow("completa") << QStringList{"IK0ABC", "D'ANGELO", "LUCA", "VIA DELL'ORTO 1", "00100", "ROMA", "RM"}
                                  << QStringList{"IK0ABC", "LUCA D'ANGELO", "VIA DELL'ORTO 1", "00100 ROMA (RM)"};
        // Outer spaces are trimmed and the double space inside the street collapses to one. With
        // no name, CAP or province, only the surname and the bare town remain.
        QTest::newRow("spazi e senza provincia")
            << QStringList{" IK0ABC ", "  ROSSI ", "", " VIA  ROMA 3 ", "", "MILANO", ""}
            << QStringList{"IK0ABC", "ROSSI", "VIA ROMA 3", "MILANO"};
        // a postcode without a town is not an address a letter reaches
        QTest::newRow("solo CAP") << QStringList{"IK0ABC", "ROSSI", "MARIO", "VIA ROMA 3", "20100", "", "MI"} << QStringList{};
        // Without a CAP the town still makes an address, and the province stays in brackets.
        QTest::newRow("senza CAP") << QStringList{"IK0ABC", "ROSSI", "MARIO", "VIA ROMA 3", "", "MILANO", "MI"}
                                   << QStringList{"IK0ABC", "MARIO ROSSI", "VIA ROMA 3", "MILANO (MI)"};
        // A street of only spaces counts as missing, so no label is made.
        QTest::newRow("senza via") << QStringList{"IK0ABC", "ROSSI", "MARIO", "  ", "20100", "MILANO", "MI"} << QStringList{};
        // A blank town with no CAP leaves no locality, so no label is made.
        QTest::newRow("senza CAP né città") << QStringList{"IK0ABC", "ROSSI", "MARIO", "VIA ROMA 3", "", " ", "MI"}
                                            << QStringList{};
    }
    void testiDellEtichetta()
    {
        QFETCH(QStringList, campi);
        QFETCH(QStringList, righe);
        const auto e = EtichettaDi(campi.at(0), campi.at(1), campi.at(2), campi.at(3), campi.at(4), campi.at(5), campi.at(6));
        QCOMPARE(e.has_value(), !righe.isEmpty());
        if (e) {
            // The empty string QString() compares equal to an empty field, so removeAll drops
            // every empty line before the comparison.
            QStringList t{e->nominativo, e->nome, e->indirizzo, e->localita};
            t.removeAll(QString());
            QCOMPARE(t, righe);
        }
    }

    // prima is the 1-based position of the first free label on the first sheet.
    void fogliEPosizioni_data()
    {
        QTest::addColumn<QString>("codice");
        QTest::addColumn<int>("etichette");
        QTest::addColumn<int>("prima");
        QTest::addColumn<int>("fogli");
        // Every row agrees with ceil((labels + prima - 1) / per sheet). 24 labels from position 1
        // fill one 3x8 sheet exactly, and a 25th needs a second sheet.
        QTest::newRow("3x8 pieno") << "3x8" << 24 << 1 << 1;
        QTest::newRow("3x8 uno di più") << "3x8" << 25 << 1 << 2;
        // Starting at position 5 loses four places, so 20 labels end on the 24th place and 21
        // spill over.
        QTest::newRow("3x8 dalla quinta") << "3x8" << 20 << 5 << 1;
        QTest::newRow("3x8 dalla quinta, una di più") << "3x8" << 21 << 5 << 2;
        // The sheet code is accepted with surrounding spaces, an upper-case X or the
        // multiplication sign ×.
        QTest::newRow("2x7 pieno") << " 2X7 " << 14 << 1 << 1;
        // From position 14 of 14, the first label takes the last place and the second starts a new
        // sheet: (2 + 13) / 14 rounds up to 2.
        QTest::newRow("2x7 dall'ultima") << "2×7" << 2 << 14 << 2;
        // No labels need no sheets.
        QTest::newRow("nessuna") << "2x7" << 0 << 1 << 0;
    }
    void fogliEPosizioni()
    {
        QFETCH(QString, codice);
        QFETCH(int, etichette);
        QFETCH(int, prima);
        QFETCH(int, fogli);
        const FoglioEtichette *f = FoglioPerCodice(codice);
        QVERIFY(f);
        QCOMPARE(FogliNecessari(*f, etichette, prima), fogli);
        // the labels lie inside the A4 sheet
        QVERIFY(f->sinistra + (f->colonne - 1) * f->passoX + f->larghezza <= 210.01);
        QVERIFY(f->alto + (f->righe - 1) * f->passoY + f->altezza <= 297.01);
    }
    void fogliNoti()
    {
        // Exactly two sheet types are known. An unknown code such as 4x10 gives a null pointer.
        QCOMPARE(FogliEtichette().size(), 2);
        const FoglioEtichette *a = FoglioPerCodice(QStringLiteral("3x8"));
        QVERIFY(a);
        QCOMPARE(a->perFoglio(), 24);
        QCOMPARE(a->larghezza, 70.0);
        QCOMPARE(a->altezza, 37.0);
        const FoglioEtichette *b = FoglioPerCodice(QStringLiteral("2x7"));
        QVERIFY(b);
        QCOMPARE(b->perFoglio(), 14);
        QCOMPARE(b->larghezza, 99.1);
        QCOMPARE(b->altezza, 38.1);
        QVERIFY(!FoglioPerCodice(QStringLiteral("4x10")));
    }

    // 25 records on a 3x8 sheet: two pages, 24 labels and one, each callsign inside its own
    // label with the name, the address and the town; records without an address skipped.
    void venticinqueSuTrePerOtto()
    {
        // Reading the PDF back needs pdftotext, so the test is skipped without it.
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        // The ROMA query below returns 27 records. IW9CAP has no town and IW1AAA lives in TORINO,
        // so neither is selected.
        archivio(25, 2);
        auto rs = std::shared_ptr<Recordset>(dbArchivio().apriRecordset(
            test::BaseCallbook + QStringLiteral(" WHERE CITTA = 'ROMA' ORDER BY NOMINATIVO")));
        // Moving the cursor first checks that EtichetteDi reads the whole recordset from its
        // start: 25 labels, not 22. It also checks that the cursor is put back at 3 afterwards.
        rs->setAbsolutePosition(3);
        const RaccoltaEtichette r = EtichetteDi(*rs);
        QCOMPARE(r.etichette.size(), 25);
        QCOMPARE(r.senzaIndirizzo, 2);
        QCOMPARE(rs->absolutePosition(), 3);
        const FoglioEtichette &f = *FoglioPerCodice(QStringLiteral("3x8"));
        const QString file = m_uscita.filePath(QStringLiteral("etichette.pdf"));
        QString errore;
        QVERIFY2(ScriviEtichettePdf(file, f, r.etichette, 1, &errore), qPrintable(errore));
        const QVector<test::PaginaPdf> pagine = test::ParoleDelPdf(file);
        QCOMPARE(pagine.size(), 2);
        // A4 is 210 × 297 mm, about 595.3 × 841.9 points, allowing one point either way.
        QVERIFY(qAbs(pagine.at(0).larghezza - 595.3) < 1 && qAbs(pagine.at(0).altezza - 841.9) < 1);
        QStringList attesi;
        // The first page must hold IK0000 to IK0023 in reading order, and the second only IK0024.
        for (int i = 0; i < 24; ++i)
            attesi << nominativo(i);
        QCOMPARE(nominativiDellaPagina(pagine.at(0)), attesi);
        QCOMPARE(nominativiDellaPagina(pagine.at(1)), QStringList{nominativo(24)});
        // Label i goes on page i / 24 at place i % 24 + 1. For example, i = 24 lands on the second
        // page at place 1. The centre of each callsign's box must fall inside that label.
        for (int i = 0; i < 25; ++i)
            QCOMPARE(casella(f, pagine.at(i / 24).riquadro(nominativo(i)).center()), i % 24 + 1);
        // These texts cover the name line, the first and 24th streets, and the locality line of
        // the first page.
        const QStringList testi = test::PagineDelPdf(file);
        for (const char *t : {"LUCA D'ANGELO", "VIA DELL'ORTO 1", "VIA DELL'ORTO 24", "00100 ROMA (RM)"})
            QVERIFY2(testi.at(0).contains(QString::fromUtf8(t)), t);
        QVERIFY(testi.at(1).contains(QStringLiteral("VIA DELL'ORTO 25")));
        QVERIFY(!testi.join(QString()).contains(QStringLiteral("IZ0000")));
        // One overload takes only a count of skipped records, the other their callsigns, which it
        // lists in brackets. The two sentences are separated by \r.
        QCOMPARE(MessaggioEtichette(25, 2), QStringLiteral("Etichette preparate: 25.\rNominativi senza indirizzo, saltati: 2."));
        QCOMPARE(r.saltati, (QStringList{QStringLiteral("IZ0000"), QStringLiteral("IZ0001")}));
        QCOMPARE(MessaggioEtichette(25, r.saltati),
                 QStringLiteral("Etichette preparate: 25.\rNominativi senza indirizzo, saltati: 2 (IZ0000, IZ0001)."));
        // With 32 skipped callsigns, the list names IZ0000 to IZ0029 (thirty of them) and sums up
        // the last two as "e altri 2".
        QStringList molti;
        for (int i = 0; i < 32; ++i)
            molti << QStringLiteral("IZ%1").arg(i, 4, 10, QLatin1Char('0'));
        QVERIFY(ElencoSaltati(molti).endsWith(QStringLiteral("IZ0028, IZ0029 e altri 2")));
        // With nothing skipped, the second sentence is left out.
        QCOMPARE(MessaggioEtichette(3, QStringList()), QStringLiteral("Etichette preparate: 3."));
    }

    // From a grid's rows: the dialog's choice (2x7 from the last label of a used sheet, to a PDF
    // file), then the closing message with the records skipped.
    void dallaGriglia()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        // The selection gives three labels and one record without an address.
        archivio(3, 1);
        auto sorgente = std::make_shared<SorgenteDati>(std::shared_ptr<Recordset>(
            dbArchivio().apriRecordset(test::BaseCallbook + QStringLiteral(" WHERE CITTA = 'ROMA' ORDER BY NOMINATIVO"))));
        int chiesteNumero = -1, chiesteSaltate = -1;
        // Stands in for the dialog. It records what the dialog would be told and answers with a
        // 2x7 sheet from place 14, written to a PDF.
        chiediEtichette = [&](int numero, int saltati) {
            chiesteNumero = numero;
            chiesteSaltate = saltati;
            return std::optional<SceltaEtichette>(SceltaEtichette{FoglioPerCodice(QStringLiteral("2x7")), 14, DestinazionePdf});
        };
        const QString file = m_uscita.filePath(QStringLiteral("griglia.pdf"));
        // Stands in for the file dialog so that the PDF is written into the temporary directory.
        dialoghiStampa().sceltaFile = [&](const QString &, const QString &, const QString &) { return file; };
        StampaEtichette(sorgente, QStringLiteral("Griglia"));
        QCOMPARE(chiesteNumero, 3);
        QCOMPARE(chiesteSaltate, 1);
        QCOMPARE(m_messaggi->ultimoTesto(), MessaggioEtichette(3, QStringList{QStringLiteral("IZ0000")}));
        const QVector<test::PaginaPdf> pagine = test::ParoleDelPdf(file);
        // From place 14, only IK0000 fits on the first sheet, in its last place. IK0001 and IK0002
        // take places 1 and 2 of a second sheet.
        QCOMPARE(pagine.size(), 2);
        const FoglioEtichette &f = *FoglioPerCodice(QStringLiteral("2x7"));
        QCOMPARE(nominativiDellaPagina(pagine.at(0)), QStringList{nominativo(0)});
        QCOMPARE(casella(f, pagine.at(0).riquadro(nominativo(0)).center()), 14);
        QCOMPARE(nominativiDellaPagina(pagine.at(1)), (QStringList{nominativo(1), nominativo(2)}));
        QCOMPARE(casella(f, pagine.at(1).riquadro(nominativo(2)).center()), 2);
        // cancelled: nothing more
        chiediEtichette = [](int, int) { return std::optional<SceltaEtichette>(); };
        m_messaggi->messaggi.clear();
        StampaEtichette(sorgente, QStringLiteral("Griglia"));
        QVERIFY(m_messaggi->messaggi.isEmpty());
        // no rows, or none with an address: a message, no dialog
        chiesteNumero = -1;
        // Records n only to prove below that the dialog is never opened for these cases.
        chiediEtichette = [&](int n, int) {
            chiesteNumero = n;
            return std::optional<SceltaEtichette>();
        };
        StampaEtichette(nullptr, QStringLiteral("Griglia"));
        QCOMPARE(m_messaggi->ultimoTesto(), QStringLiteral("Non ci sono nominativi per le etichette."));
        // Only IZ0000 is stored without an address here, so the message names just that record.
        auto senza = std::make_shared<SorgenteDati>(std::shared_ptr<Recordset>(
            dbArchivio().apriRecordset(test::BaseCallbook + QStringLiteral(" WHERE INDIRIZZO IS NULL"))));
        StampaEtichette(senza, QStringLiteral("Griglia"));
        QVERIFY(m_messaggi->ultimoTesto().startsWith(QStringLiteral("Nessuno dei nominativi ha un indirizzo")));
        QVERIFY(m_messaggi->ultimoTesto().endsWith(QStringLiteral("Saltati: IZ0000.")));
        QCOMPARE(chiesteNumero, -1);
    }

    // The dialog: the sheet sets the positions offered and the sheets needed.
    void dialogo()
    {
        // The first sheet in the list is 3x8. Its 24 places bound the first position, and 25
        // labels from place 1 need two sheets.
        frmEtichette d(25, 2);
        QCOMPARE(d.cboFoglio->count(), 2);
        QCOMPARE(d.spnPrima->maximum(), 24);
        QCOMPARE(d.lblFogli->text(), QStringLiteral("2 fogli"));
        d.spnPrima->setValue(5);
        // Position 5 on three columns: (5 - 1) / 3 = 1 gives row 2, and (5 - 1) % 3 = 1 gives
        // column 2.
        QCOMPARE(d.lblPosizione->text(), QStringLiteral("riga 2, colonna 2 del primo foglio"));
        // Choosing the 2x7 sheet lowers the maximum to 14 and keeps the value 5, as scelta() then
        // reports.
        d.cboFoglio->setCurrentIndex(1);
        QCOMPARE(d.spnPrima->maximum(), 14);
        d.optPdf->setChecked(true);
        const SceltaEtichette s = d.scelta();
        QCOMPARE(s.foglio->codice, QStringLiteral("2x7"));
        QCOMPARE(s.prima, 5);
        QCOMPARE(s.destinazione, int(DestinazionePdf));
    }

    // A long name or address goes on over more lines (a second one before the size shrinks) and
    // never loses a word, on both sheets; every word stays inside its label.
    void testiLunghi_data()
    {
        // One row for each sheet and length, six in all, named like "3x8, 40".
        QTest::addColumn<QString>("foglio");
        QTest::addColumn<int>("lunghezza");
        for (const char *f : {"3x8", "2x7"})
            for (int n : {40, 60, 100})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(f)).arg(n))) << QString::fromLatin1(f) << n;
    }
    void testiLunghi()
    {
        if (!test::PdfLeggibile())
            QSKIP("pdftotext is not installed");
        QFETCH(QString, foglio);
        QFETCH(int, lunghezza);
        // words of Italian names and streets up to that length
        const auto testo = [lunghezza](const QStringList &parole) {
            QString t;
            for (int i = 0; t.size() < lunghezza; ++i)
                t += (t.isEmpty() ? QString() : QStringLiteral(" ")) + parole.at(i % parole.size());
            return t.left(lunghezza).trimmed();
        };
        const QString via = testo({QStringLiteral("VIA"), QStringLiteral("DELLA"), QStringLiteral("REPUBBLICA"),
                                   QStringLiteral("PARTIGIANA"), QStringLiteral("DI"), QStringLiteral("MONTEFIORINO"),
                                   QStringLiteral("1944")});
        const QString cognome = testo({QStringLiteral("SCARABELLI"), QStringLiteral("DE"), QStringLiteral("MONTEVECCHIO"),
                                       QStringLiteral("ZANARDI"), QStringLiteral("LANDI")});
        const auto e = EtichettaDi(QStringLiteral("IZ2BXT"), cognome, QStringLiteral("GIANFRANCESCO"), via,
                                   QStringLiteral("27100"), QStringLiteral("PAVIA"), QStringLiteral("PV"));
        QVERIFY(e);
        const FoglioEtichette &f = *FoglioPerCodice(foglio);
        // the long label second, beside a short one
        const QVector<Etichetta> etichette{*EtichettaDi(QStringLiteral("IK0AAA"), QStringLiteral("ROSSI"), QStringLiteral("ADA"),
                                                        QStringLiteral("VIA PO 1"), QStringLiteral("00100"), QStringLiteral("ROMA"),
                                                        QStringLiteral("RM")),
                                           *e};
        const QString file = m_uscita.filePath(QStringLiteral("lunghe.pdf"));
        QString errore;
        QVERIFY2(ScriviEtichettePdf(file, f, etichette, 1, &errore), qPrintable(errore));
        const QVector<test::PaginaPdf> pagine = test::ParoleDelPdf(file);
        QCOMPARE(pagine.size(), 1);
        QVector<test::ParolaPdf> parole;
        // Each word's centre must lie in label 1 or 2. Its corners, moved 0.2 points inward so a
        // box just touching an edge still counts, must lie in that same label, so no word crosses
        // a border.
        for (const test::ParolaPdf &w : pagine.first().parole) {
            const int n = casella(f, w.riquadro.center());
            // nothing outside the labels, nor reaching out of its own
            QVERIFY2(n == 1 || n == 2, qPrintable(w.testo));
            QCOMPARE(casella(f, w.riquadro.topLeft() + QPointF(0.2, 0.2)), n);
            QCOMPARE(casella(f, w.riquadro.bottomRight() - QPointF(0.2, 0.2)), n);
            if (n == 2)
                parole << w;
        }
        // Here lines are told apart by a tolerance of one point rather than rounding. A shrunken
        // line may sit at a slightly different top than its neighbours.
        std::sort(parole.begin(), parole.end(), [](const test::ParolaPdf &a, const test::ParolaPdf &b) {
            return qAbs(a.riquadro.top() - b.riquadro.top()) > 1 ? a.riquadro.top() < b.riquadro.top()
                                                                 : a.riquadro.left() < b.riquadro.left();
        });
        QStringList letto;
        // The town line keeps the normal size. The street word's height shows whether the street
        // was shrunk.
        double altezzaCitta = 0, altezzaVia = 0;
        for (const test::ParolaPdf &w : parole) {
            letto << w.testo;
            if (w.testo == QLatin1String("PAVIA"))
                altezzaCitta = w.riquadro.height();
            if (w.testo == QLatin1String("REPUBBLICA"))
                altezzaVia = w.riquadro.height();
        }
        // Joining every word in reading order with single spaces rebuilds the wrapped fields. Each
        // full field must appear, so no word was dropped when wrapping.
        const QString tutto = letto.join(QLatin1Char(' '));
        for (const QString &t : {QStringLiteral("IZ2BXT"), e->nome, e->indirizzo, e->localita})
            QVERIFY2(tutto.contains(t), qPrintable(tutto + QStringLiteral(" / ") + t));
        // 40 characters take two lines at the size of the other lines
        if (lunghezza == 40)
            QVERIFY2(qAbs(altezzaVia - altezzaCitta) < 0.5, qPrintable(QStringLiteral("%1 %2").arg(altezzaVia).arg(altezzaCitta)));
    }

    // No label: no file, not even an empty one, and the reason.
    void nessunaEtichettaNessunFile()
    {
        const QString file = m_uscita.filePath(QStringLiteral("vuoto.pdf"));
        QString errore;
        // With an empty list, writing fails with the reason, and the file must not even be
        // created.
        QVERIFY(!ScriviEtichettePdf(file, *FoglioPerCodice(QStringLiteral("3x8")), {}, 1, &errore));
        QCOMPARE(errore, QStringLiteral("nessuna etichetta da stampare"));
        QVERIFY(!QFile::exists(file));
    }

    // velmorin-tool never writes its labels over the archive it reads.
    void toolNonScriveSullArchivio()
    {
        archivio(2, 0);
        // Keeps the archive's bytes so they can be compared after the tool has run.
        QFile a(m_archivio->percorso());
        QVERIFY(a.open(QIODevice::ReadOnly));
        const QByteArray prima = a.readAll();
        a.close();
        QProcess p;
        // The output path names the archive's file under PercorsoApp with an extra "./". The tool
        // must refuse it with status 2 and a message asking for another name, leaving the archive
        // byte for byte the same.
        p.start(QStringLiteral(VELMORIN_TOOL_PATH),
                {QStringLiteral("--impostazioni"), PercorsoApp + QStringLiteral("velmorin.ini"), QStringLiteral("etichette"),
                 m_archivio->percorso(), PercorsoApp + QStringLiteral("./") + QFileInfo(m_archivio->percorso()).fileName(),
                 QStringLiteral("--categoria"), QStringLiteral("12")});
        // Waits up to a minute for the tool to finish.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("scegliere un altro nome")));
        QVERIFY(a.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), prima);
    }

    // velmorin-tool etichette: the same selections as the search commands.
    void comandoDelTool_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        QTest::addColumn<int>("stato");
        QTest::addColumn<QString>("uscita");   // stdout, or the start of stderr on a failure
        // A count of -1 marks rows where no file may be written.
        QTest::addColumn<int>("pagine");
        // The lowercase "roma" must select the same 25 labels. Without --foglio the 3x8 sheet is
        // used, and 25 labels need two sheets.
        QTest::newRow("cerca, 3x8") << QStringList{"--cerca", "CITTA", "roma"} << 0
                                    << QStringLiteral("Etichette: 25\nSenza indirizzo: 2 (IZ0000, IZ0001)\nFogli: 2\n") << 2;
        // Fourteen labels per 2x7 sheet also give two sheets for 25 labels.
        QTest::newRow("cerca, 2x7") << QStringList{"--foglio", "2x7", "--cerca", "CITTA", "ROMA"} << 0
                                    << QStringLiteral("Etichette: 25\nSenza indirizzo: 2 (IZ0000, IZ0001)\nFogli: 2\n") << 2;
        // no label at all: no file, status 1
        QTest::newRow("solo senza indirizzo") << QStringList{"--cerca", "NOMINATIVO", "IZ*"} << 1
                                              << QStringLiteral("Nessuno dei nominativi ha un indirizzo") << -1;
        // A postcode without a town is not an address, so this single record also gives status 1.
        QTest::newRow("solo CAP") << QStringList{"--cerca", "NOMINATIVO", "IW9CAP"} << 1
                                  << QStringLiteral("Nessuno dei nominativi ha un indirizzo") << -1;
        QTest::newRow("cerca, un nominativo") << QStringList{"--cerca", "NOMINATIVO", "IW1AAA"} << 0
                                              << QStringLiteral("Etichette: 1\nSenza indirizzo: 0\nFogli: 1\n") << 1;
        QTest::newRow("nessuno") << QStringList{"--cerca", "CITTA", "BARI"} << 1 << QStringLiteral("non in archivio") << -1;
        // Bad options (unknown sheet, unknown field, category out of range, no selection) give
        // status 2.
        QTest::newRow("foglio ignoto") << QStringList{"--foglio", "4x10", "--cerca", "CITTA", "ROMA"} << 2
                                       << QStringLiteral("Foglio sconosciuto: 4x10") << -1;
        QTest::newRow("campo ignoto") << QStringList{"--cerca", "QTH", "ROMA"} << 2 << QStringLiteral("Campo sconosciuto: QTH")
                                      << -1;
        QTest::newRow("categoria fuori") << QStringList{"--categoria", "99"} << 2 << QStringLiteral("N va da") << -1;
        QTest::newRow("senza selezione") << QStringList{"--foglio", "3x8"} << 2 << QStringLiteral("Manca la selezione") << -1;
    }
    void comandoDelTool()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(int, stato);
        QFETCH(QString, uscita);
        QFETCH(int, pagine);
        archivio(25, 2);
        const QString file = m_uscita.filePath(QStringLiteral("tool.pdf"));
        // The output directory is shared by every row, so a file left by an earlier row is removed
        // first. Otherwise the check that no file exists would fail.
        QFile::remove(file);
        QProcess p;
        p.start(QStringLiteral(VELMORIN_TOOL_PATH), QStringList{QStringLiteral("--impostazioni"),
                                                                PercorsoApp + QStringLiteral("velmorin.ini"),
                                                                QStringLiteral("etichette"), m_archivio->percorso(), file}
                                                        + opzioni);
        QVERIFY(p.waitForFinished(60000));
        const QString errore = QString::fromUtf8(p.readAllStandardError());
        // The error text is shown if the exit status differs from the one expected.
        QVERIFY2(p.exitCode() == stato, qPrintable(errore));
        if (stato == 0) {
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), uscita);
            // Standard output is always compared, but the page count only when pdftotext can read
            // the file.
            if (test::PdfLeggibile())
                QCOMPARE(test::PagineDelPdf(file).size(), pagine);
        } else {
            QVERIFY2(errore.contains(uscita), qPrintable(errore));
            QVERIFY(!QFile::exists(file));
        }
    }
};

// QTEST_MAIN builds the application object the dialog test needs and runs every private slot in
// order.
QTEST_MAIN(TestEtichette)
#include "test_etichette.moc"
