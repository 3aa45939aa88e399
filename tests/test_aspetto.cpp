// Appearance logic: the pixel copy and the shape cut out of a picture, the background
// choice and its storing, the chooser's layout, the options, the time zones, the about texts.
#include <QRandomGenerator>
#include <QtTest>

#include "appearance/DIBSection.h"
#include "appearance/FusiOrari.h"
#include "appearance/Informazioni.h"
#include "appearance/Opzioni.h"
#include "appearance/Sfondi.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;

namespace {

// A picture w x h of one colour with some pixels black.
QImage immagine(int w, int h, const QList<QPoint> &neri, QRgb colore = qRgb(200, 120, 40))
{
    // Format_RGB32 keeps every pixel opaque, so setPixel takes the QRgb as given; the listed
    // points are painted black, which is the colour the forma helper cuts out by default.
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colore);
    for (const QPoint &p : neri)
        img.setPixel(p, qRgb(0, 0, 0));
    return img;
}

// Copies the picture into a cDIBSection and returns the region of pixels not equal to trasparente;
// if the copy cannot be made (a null picture, say) the result is an empty region, the same as a
// wholly transparent picture.
QRegion forma(const QImage &img, quint32 trasparente = 0)
{
    cDIBSection dib;
    if (!dib.CreateFromPicture(img))
        return QRegion();
    return RegioneTrasparente(dib, trasparente);
}

// Same set of pixels, whatever the rectangles the regions are made of.
bool stessiPixel(const QRegion &a, const QRegion &b)
{
    // Two regions cover the same pixels exactly when their xor is empty, so the test does not
    // depend on how each region splits into rectangles.
    return a.xored(b).isEmpty();
}

// Keys are matched after upper and trim, so a row stored as ' sfondo ' is found by asking for
// 'SFONDO'; the SQLite dialect is requested because the statement uses those functions.
QString parametro(const QString &nome)
{
    return dbArchivio()
        .valore(QStringLiteral("SELECT ValoreParam FROM Parametri WHERE upper(trim(NomeParam)) = ?"), {nome},
                Dialetto::SQLite)
        .toString();
}

// Counts the rows under the same normalised key, so the save tests can tell an update from a
// second row being added.
int righeParametro(const QString &nome)
{
    return dbArchivio()
        .valore(QStringLiteral("SELECT count(*) FROM Parametri WHERE upper(trim(NomeParam)) = ?"), {nome},
                Dialetto::SQLite)
        .toInt();
}

} // namespace

// One archive serves every slot, so rows and globals written by one test are still there for the
// next; the options test turns its flags back off before it ends.
class TestAspetto : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ArchivioProva> m_archivio;

private slots:
    // dbArchivio, used by parametro and righeParametro, needs this archive open before any slot
    // runs.
    void initTestCase() { m_archivio = std::make_unique<test::ArchivioProva>(0); }
    void cleanupTestCase() { m_archivio.reset(); }

    // ---- pixel copy ---------------------------------------------------------------------------

    void byteDiUnaRiga_data()
    {
        // A row takes three bytes per pixel rounded up to a multiple of four: 1 pixel is 3 bytes,
        // padded to 4; 10 pixels are 30, padded to 32; 11 are 33, padded to 36; 4 are exactly 12.
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("byte");
        QTest::newRow("1 pixel") << 1 << 4;
        QTest::newRow("10 pixels, 2 of padding") << 10 << 32;
        QTest::newRow("11 pixels") << 11 << 36;
        QTest::newRow("4 pixels, no padding") << 4 << 12;
    }
    void byteDiUnaRiga()
    {
        QFETCH(int, larghezza);
        QFETCH(int, byte);
        // The static computation and the value of a created section must agree.
        QCOMPARE(cDIBSection::BytesPerScanLine(larghezza), byte);
        cDIBSection dib;
        QVERIFY(dib.Create(larghezza, 3));
        QCOMPARE(dib.BytesPerScanLine(), byte);
        QCOMPARE(dib.Width(), larghezza);
        QCOMPARE(dib.Height(), 3);
    }

    // The picture's second row (blue) must be the first row in memory.
    void copiaBluVerdeRossoDalBasso()
    {
        // Top row red, bottom row blue: the first row in memory is the bottom one, bytes B, G, R;
        // the padding stays zero.
        QImage img(10, 2, QImage::Format_RGB32);
        for (int x = 0; x < 10; ++x) {
            img.setPixel(x, 0, qRgb(250, 10, 20));
            img.setPixel(x, 1, qRgb(5, 6, 240));
        }
        cDIBSection dib;
        QVERIFY(dib.CreateFromPicture(img));
        const uchar *b = dib.DIBSectionBitsPtr();
        QVERIFY(b);
        QCOMPARE(int(b[0]), 240);   // bottom row first: blue
        QCOMPARE(int(b[1]), 6);
        QCOMPARE(int(b[2]), 5);
        // Bytes 30 and 31 follow the 10 × 3 pixel bytes and are the padding of a 32-byte row.
        QCOMPARE(int(b[30]), 0);
        QCOMPARE(int(b[31]), 0);
        // The next scan line in memory holds the top picture row, red, again stored as B, G, R.
        const uchar *sopra = b + dib.BytesPerScanLine();
        QCOMPARE(int(sopra[0]), 20);
        QCOMPARE(int(sopra[1]), 10);
        QCOMPARE(int(sopra[2]), 250);
        // After ClearUp no bits remain and the size reads as zero.
        dib.ClearUp();
        QVERIFY(!dib.DIBSectionBitsPtr());
        QCOMPARE(dib.Width(), 0);
    }

    // A zero width or a null picture makes no section, and a section never created yields an empty
    // shape.
    void nessunaSezioneSenzaMisure()
    {
        cDIBSection dib;
        QVERIFY(!dib.Create(0, 5));
        QVERIFY(!dib.CreateFromPicture(QImage()));
        QVERIFY(!dib.DIBSectionBitsPtr());
        QVERIFY(RegioneTrasparente(dib).isEmpty());
    }

    void unaFiguraAdAltaDensitaSiLeggePerPixelLogici()
    {
        // 4 x 2 device pixels at density 2 are 2 x 1 logical pixels; the right one is black.
        QImage img(4, 2, QImage::Format_RGB32);
        img.fill(qRgb(90, 90, 90));
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x)
                img.setPixel(x, y, qRgb(0, 0, 0));
        // At ratio 2 the 4 × 2 device pixels are 2 × 1 logical ones: the grey left pixel stays and
        // the black right one is cut, giving the 1 × 1 region at the origin.
        img.setDevicePixelRatio(2);
        QCOMPARE(::forma(img), QRegion(0, 0, 1, 1));
    }

    // ---- shape ----------------------------------------------------------------------------------

    void forma_data()
    {
        QTest::addColumn<QImage>("figura");
        QTest::addColumn<QRegion>("attesa");
        QTest::newRow("no black pixel: the whole rectangle") << immagine(7, 5, {}) << QRegion(0, 0, 7, 5);
        QList<QPoint> colonna;
        for (int y = 0; y < 5; ++y)
            colonna << QPoint(0, y);
        // With column 0 black the shape starts at x = 1 and is 6 wide.
        QTest::newRow("black left column: one pixel narrower") << immagine(7, 5, colonna) << QRegion(1, 0, 6, 5);
        QTest::newRow("1x1 black dot: a 1x1 hole")
            << immagine(7, 5, {QPoint(3, 2)}) << QRegion(0, 0, 7, 5).subtracted(QRegion(3, 2, 1, 1));
        // The DIB stores the bottom row first, so this black pixel is last in memory yet must
        // still come out at y = 0.
        QTest::newRow("dot in the top row, read bottom-up")
            << immagine(4, 3, {QPoint(1, 0)}) << QRegion(0, 0, 4, 3).subtracted(QRegion(1, 0, 1, 1));
        // A vertical black run that reaches the last row must be closed at the edge.
        QTest::newRow("run to the bottom edge")
            << immagine(3, 4, {QPoint(2, 2), QPoint(2, 3)}) << QRegion(0, 0, 3, 4).subtracted(QRegion(2, 2, 1, 2));
        // Two separate runs in the same column must give two separate holes.
        QTest::newRow("two runs in one column")
            << immagine(2, 6, {QPoint(0, 0), QPoint(0, 1), QPoint(0, 4)})
            << QRegion(0, 0, 2, 6).subtracted(QRegion(0, 0, 1, 2)).subtracted(QRegion(0, 4, 1, 1));
        QList<QPoint> tutti;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                tutti << QPoint(x, y);
        QTest::newRow("all black: nothing left") << immagine(3, 3, tutti) << QRegion();
        // 11 pixels make a 33-byte row padded to 36; the padding must not be read as a pixel next
        // to the black one at x = 10.
        QTest::newRow("width with a padding column") << immagine(11, 2, {QPoint(10, 1)})
                                                     << QRegion(0, 0, 11, 2).subtracted(QRegion(10, 1, 1, 1));
    }
    void forma()
    {
        QFETCH(QImage, figura);
        QFETCH(QRegion, attesa);
        // The leading :: reaches the free helper, which this slot's own name hides inside the
        // class.
        const QRegion r = ::forma(figura);
        // On failure the message gives the rectangle count and bounds of the region obtained.
        QVERIFY2(stessiPixel(r, attesa), qPrintable(QStringLiteral("%1 rectangles, bounds %2,%3 %4x%5")
                                                        .arg(r.rectCount())
                                                        .arg(r.boundingRect().x())
                                                        .arg(r.boundingRect().y())
                                                        .arg(r.boundingRect().width())
                                                        .arg(r.boundingRect().height())));
    }

    void laFormaEsattamenteIPixelNonTrasparenti()
    {
        // Random pictures: the shape holds exactly the pixels not of the transparent colour.
        QRandomGenerator caso(42);
        for (int giro = 0; giro < 20; ++giro) {
            const int w = 1 + caso.bounded(40), h = 1 + caso.bounded(30);
            QImage img(w, h, QImage::Format_RGB32);
            QRegion attesa;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const bool nero = caso.bounded(3) == 0;
                    // Non-black pixels get a green between 1 and 255 and a blue of 7, so none of
                    // them can equal black by chance.
                    img.setPixel(x, y, nero ? qRgb(0, 0, 0) : qRgb(caso.bounded(256), 1 + caso.bounded(255), 7));
                    if (!nero)
                        attesa += QRect(x, y, 1, 1);
                }
            QVERIFY2(stessiPixel(::forma(img), attesa), qPrintable(QStringLiteral("giro %1").arg(giro)));
        }
    }

    void coloreTrasparenteConRossoNelByteBasso()
    {
        // 0x0000FF is red: only the red pixel goes; the blue one stays.
        QImage img = immagine(3, 1, {});
        img.setPixel(0, 0, qRgb(255, 0, 0));
        img.setPixel(2, 0, qRgb(0, 0, 255));
        // Read with red in the low byte, 0x0000FF removes only the red pixel at x = 0; the middle
        // pixel and the blue one at x = 2 remain, giving the 2 × 1 region starting at x = 1.
        QVERIFY(stessiPixel(::forma(img, 0x0000FF), QRegion(1, 0, 2, 1)));
    }

    // ---- background choice ---------------------------------------------------------------------

    void sfondoSuccessivo_data()
    {
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("atteso");
        // Expected values are reduced by NumeroSfondi at the comparison, so rows such as 57 → 29
        // and -5 → 25 state the result modulo the tile count.
        QTest::newRow("28 wraps to 0") << 28 << 0;
        QTest::newRow("0 to 1") << 0 << 1;
        QTest::newRow("out of range above") << 57 << 29;
        QTest::newRow("negative") << -5 << 25;
    }
    void sfondoSuccessivo()
    {
        QFETCH(int, da);
        QFETCH(int, atteso);
        const int dopo = SfondoSuccessivo(da);
        QCOMPARE(dopo, atteso % NumeroSfondi);
        QVERIFY(SfondoValido(dopo));
    }

    void sfondoAllAvvio_data()
    {
        QTest::addColumn<int>("memorizzato");
        QTest::addColumn<bool>("flag");
        // The lambda answers 17 for any bound above 17, so every row that falls back to a random
        // tile expects 17.
        QTest::addColumn<int>("atteso");   // the random draws answer 17
        QTest::newRow("kept") << 5 << true << 5;
        QTest::newRow("none stored") << 0 << true << 17;
        // With the switch off, a valid stored tile is ignored and a tile is drawn.
        QTest::newRow("switch off") << 5 << false << 17;
        QTest::newRow("stored out of range") << 57 << true << 17;
        QTest::newRow("stored negative") << -3 << true << 17;
        QTest::newRow("last tile") << 28 << true << 28;
    }
    void sfondoAllAvvio()
    {
        QFETCH(int, memorizzato);
        QFETCH(bool, flag);
        QFETCH(int, atteso);
        QCOMPARE(SfondoIniziale(memorizzato, flag, NumeroSfondi, [](int n) { return n > 17 ? 17 : 0; }), atteso);
        // with the real random draw every answer names a tile
        for (int i = 0; i < 50; ++i)
            QVERIFY(SfondoValido(SfondoIniziale(memorizzato, flag)));
    }

    void sfondoCasualeNellInsieme()
    {
        // 2000 draws are expected to cover every tile at least once, which also shows that no tile
        // outside the set is ever returned.
        QSet<int> visti;
        for (int i = 0; i < 2000; ++i) {
            const int s = SfondoCasuale();
            QVERIFY(SfondoValido(s));
            visti << s;
        }
        QCOMPARE(visti.size(), NumeroSfondi);
    }

    void salvaSfondoAggiornaOAggiunge()
    {
        // the row of the start-up
        SalvaSfondo(7);
        QCOMPARE(parametro("SFONDO"), QString("7"));
        QCOMPARE(righeParametro("SFONDO"), 1);
        // a row written by hand with blanks and in lower case is the one updated
        dbArchivio().esegui(QStringLiteral("UPDATE Parametri SET NomeParam = ' sfondo ' WHERE NomeParam = 'SFONDO'"));
        SalvaSfondo(3);
        QCOMPARE(righeParametro("SFONDO"), 1);
        QCOMPARE(parametro("SFONDO"), QString("3"));
        // no row at all: one is added
        dbArchivio().esegui(QStringLiteral("DELETE FROM Parametri WHERE upper(trim(NomeParam)) = 'SFONDO'"), {},
                            Dialetto::SQLite);
        SalvaSfondo(12);
        QCOMPARE(righeParametro("SFONDO"), 1);
        QCOMPARE(parametro("SFONDO"), QString("12"));
        // and the start-up reads it back
        ParSfondo = 0;
        LeggiParametri();
        QCOMPARE(ParSfondo, 12);
    }

    void unValoreConApostrofoVaComeParametro()
    {
        // The value holds apostrophes and a whole statement; it comes back unchanged and the table
        // survives, so the value is bound rather than pasted into the SQL.
        SalvaParametro(QStringLiteral("PROVA"), QStringLiteral("l'altro'; DROP TABLE Parametri; --"));
        QCOMPARE(parametro("PROVA"), QString("l'altro'; DROP TABLE Parametri; --"));
        QVERIFY(dbArchivio().esisteTabella(QStringLiteral("Parametri")));
    }

    // ---- decorations and chooser ---------------------------------------------------------------

    void decorazioni()
    {
        const QSize angoli[4] = {QSize(10, 20), QSize(30, 40), QSize(50, 60), QSize(70, 80)};
        // Strip height 56 in 800 × 500: it starts at y = (500 − 56) / 3 = 148. The corners go
        // clockwise from the top left: (0, 0); (800 − 30, 0) = (770, 0); (800 − 50, 500 − 60) =
        // (750, 440); and (0, 500 − 80) = (0, 420).
        const PosizioniDecorazioni p = PosizionaDecorazioni(QSize(800, 500), 56, angoli);
        QCOMPARE(p.fascia, QRect(0, (500 - 56) / 3, 800, 56));
        QCOMPARE(p.angoli[0], QPoint(0, 0));
        QCOMPARE(p.angoli[1], QPoint(770, 0));
        QCOMPARE(p.angoli[2], QPoint(750, 440));
        QCOMPARE(p.angoli[3], QPoint(0, 420));
    }

    void miniatureInRigheDiDieci()
    {
        const QSize m(64, 48);
        // Thumbnails of 64 × 48 in rows of ten, with 30 pixels below the rows; index 28 is row 2,
        // column 8, so it sits at (512, 96).
        const DisposizioneScelta d = DisponiMiniature(NumeroSfondi, m, 30);
        QCOMPARE(d.posizioni.size(), NumeroSfondi);
        QCOMPARE(d.posizioni.at(0), QPoint(0, 0));
        QCOMPARE(d.posizioni.at(2), QPoint(128, 0));
        QCOMPARE(d.posizioni.at(9), QPoint(9 * 64, 0));     // thumbnail 10 ends the first row
        QCOMPARE(d.posizioni.at(10), QPoint(0, 48));        // thumbnail 11 starts the second
        QCOMPARE(d.posizioni.at(28), QPoint(8 * 64, 96));   // 29, in the incomplete third row
        // every row has room, the incomplete last one included, and "OK" below it
        QCOMPARE(d.finestra, QSize(10 * 64, 3 * 48 + 30));
        // Each thumbnail must lie inside the window without touching the 30-pixel strip left at
        // the bottom.
        for (const QPoint &p : d.posizioni)
            QVERIFY(QRect(QPoint(0, 0), d.finestra - QSize(0, 30)).contains(QRect(p, m)));
        // complete rows only: no empty row added
        QCOMPARE(DisponiMiniature(20, m, 30).finestra, QSize(640, 2 * 48 + 30));
    }

    // ---- options -------------------------------------------------------------------------------

    void opzioniSalvateComeUnoEZero()
    {
        // Each option must be stored as "1" or "0" and read back the same through ValoreOpzione.
        for (int i = 0; i < NumeroOpzioni; ++i) {
            SalvaOpzione(i, true);
            QCOMPARE(parametro(ChiaveOpzione(i)), QString("1"));
            QVERIFY(ValoreOpzione(i));
            SalvaOpzione(i, false);
            QCOMPARE(parametro(ChiaveOpzione(i)), QString("0"));
            QVERIFY(!ValoreOpzione(i));
        }
        QVERIFY(!FlagSfondo && !FlagMovLogo && !FlagRistat);
        // Saving option 2 also sets the global FlagRistat at once.
        SalvaOpzione(2, true);
        QVERIFY(FlagRistat);
        // a missing row is added, not lost
        dbArchivio().esegui(QStringLiteral("DELETE FROM Parametri WHERE NomeParam = 'FLAGMOVLOGO'"));
        SalvaOpzione(1, true);
        QCOMPARE(righeParametro("FLAGMOVLOGO"), 1);
        QCOMPARE(parametro("FLAGMOVLOGO"), QString("1"));
        FlagMovLogo = false;
        LeggiParametri();
        QVERIFY(FlagMovLogo);
        // Both options are turned back off, so the shared archive leaves them off for later slots.
        SalvaOpzione(1, false);
        SalvaOpzione(2, false);
        // An index past the options has an empty key.
        QCOMPARE(ChiaveOpzione(3), QString());
    }

    // ---- time zones ----------------------------------------------------------------------------

    void sceltaDelFuso_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("scelto");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("nome");
        // Index i gives an offset of i − 12: 13 is +1, 0 is −12, 24 is +12 and 12 is 0; −1 selects
        // nothing.
        QTest::newRow("Roma") << 13 << true << 1 << "[GMT +01] Roma";
        QTest::newRow("Eniwetok") << 0 << true << -12 << "[GMT -12] Eniwetok";
        QTest::newRow("Aukland") << 24 << true << 12 << "[GMT +12] Aukland";
        QTest::newRow("Greenwich") << 12 << true << 0 << "[GMT 00] Greenwich";
        QTest::newRow("none") << -1 << false << 0 << "";
    }
    void sceltaDelFuso()
    {
        QFETCH(int, indice);
        QFETCH(bool, scelto);
        QFETCH(int, offset);
        QFETCH(QString, nome);
        // The globals start away from every expected value, so a row passes only if ScegliFuso
        // writes all three; index −1 must clear them.
        FusoScelto = true;
        OffsetFuso = 0;
        NomeFuso.clear();
        ScegliFuso(indice);
        QCOMPARE(FusoScelto, scelto);
        QCOMPARE(OffsetFuso, offset);
        QCOMPARE(NomeFuso, nome);
    }

    void venticinqueFusi()
    {
        QCOMPARE(DidascaliaFuso(4), QString("[GMT -08] Pacific Time (US e Canada)"));
        QCOMPARE(DidascaliaFuso(11), QString("[GMT -01] Azzorre"));
        // 25 is past the last zone, so the caption is empty.
        QCOMPARE(DidascaliaFuso(25), QString());
        for (int i = 0; i < NumeroFusi; ++i)
            QVERIFY(DidascaliaFuso(i).startsWith("[GMT "));
    }

    void oraDelFuso()
    {
        const QDateTime utc(QDate(2004, 1, 15), QTime(23, 30, 5), Qt::UTC);
        // 23:30:05 UTC plus one hour is 00:30:05 the next day; only the time is compared.
        QCOMPARE(OraDelFuso(utc, 1), QTime(0, 30, 5));
        QCOMPARE(OraDelFuso(utc, -12), QTime(11, 30, 5));
        // The same instant written with a +5 hour offset still gives 23:30:05 at offset 0, so the
        // result follows the instant rather than its clock reading.
        QCOMPARE(OraDelFuso(utc.toOffsetFromUtc(3600 * 5), 0), QTime(23, 30, 5));   // any clock, same instant
        const Lancette l = AngoliLancette(QTime(3, 0, 0));
        // The hour hand moves 30 degrees per hour: 3:00 gives 90.
        QCOMPARE(l.ore, 90.0);
        QCOMPARE(l.minuti, 0.0);
        const Lancette m = AngoliLancette(QTime(18, 30, 30));
        // 18:30:30 gives 6 × 30 + 30.5 × 0.5 = 195.25 for the hours, 30 × 6 + 30 × 0.1 = 183 for
        // the minutes, and 30 × 6 = 180 for the seconds.
        QCOMPARE(m.ore, 195.25);
        QCOMPARE(m.minuti, 183.0);
        QCOMPARE(m.secondi, 180.0);
        // Day and month come first, with two digits each.
        QCOMPARE(DataOraComeTesto(QDateTime(QDate(2004, 1, 5), QTime(9, 3, 7))), QString("05/01/2004 09:03:07"));
    }

    // ---- about ---------------------------------------------------------------------------------

    void testiDelleInformazioni()
    {
        // The month is a three-letter uppercase Italian abbreviation, and an invalid date gives an
        // empty line.
        QCOMPARE(RigaAggiornamento(QDate(2004, 1, 1)), QString("Archivio Aggiornato al : GEN - 2004"));
        QCOMPARE(RigaAggiornamento(QDate(2001, 5, 1)), QString("Archivio Aggiornato al : MAG - 2001"));
        QCOMPARE(RigaAggiornamento(QDate(1999, 12, 1)), QString("Archivio Aggiornato al : DIC - 1999"));
        QCOMPARE(RigaAggiornamento(QDate()), QString());
        QCOMPARE(VersioneInformazioni(), QString("Versione %1.%2.%3")
                                             .arg(VELMORIN_VERSIONE_MAGGIORE)
                                             .arg(VELMORIN_VERSIONE_MINORE)
                                             .arg(VELMORIN_VERSIONE_REVISIONE));
        // The notice must be all uppercase and contain the text 675/96.
        QCOMPARE(TestoAvviso(), TestoAvviso().toUpper());
        QVERIFY(TestoAvviso().contains("675/96"));
    }
};

// A GUI-less test main: QImage and QRegion need no display here.
QTEST_GUILESS_MAIN(TestAspetto)
#include "test_aspetto.moc"
