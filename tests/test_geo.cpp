// Locator arithmetic: the worked examples, the number texts the splitting relies on, the
// grid boundaries, and the three velmorin-tool commands built on them.
#include <QProcess>
#include <QtTest>

#include "geo/Geo.h"

using namespace vel;

namespace {

// Returns only the four coordinate texts that CalcolaDistanza fills, joined by '|' in the order
// first latitude, first longitude, second latitude, second longitude; the distance and bearing it
// also fills are dropped.
QString coordinateDi(const QString &a, const QString &b)
{
    QString la, loa, lb, lob, d, br;
    CalcolaDistanza(a, b, la, loa, lb, lob, d, br);
    return la + QLatin1Char('|') + loa + QLatin1Char('|') + lb + QLatin1Char('|') + lob;
}

// Drops LeggiNumero's success flag, so a malformed argument reads as 0 (see letturaNumeri); the
// rows below write numbers with a point, which LeggiNumero accepts as well as a comma.
double numero(const QString &t) { return LeggiNumero(t); }

// One call of the module described by an operation name and blank-separated arguments,
// with its result written as text.
QString esegui(const QString &operazione, const QString &argomenti)
{
    // Empty parts are skipped so a doubled blank does not shift the argument indices; every branch
    // except "scomponi" uses at(), so a row must supply all the arguments its operation reads.
    const QStringList a = argomenti.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (operazione == QLatin1String("latitudine"))
        return TestoNumero(CalcolaLatitudine(a.at(0)));
    if (operazione == QLatin1String("longitudine"))
        return TestoNumero(CalcolaLongitudine(a.at(0)));
    // The second argument is passed to FormattaGradi as an int; in the rows, 2 gives compass words
    // (N, NE, E…) and 0 gives only N or S.
    if (operazione == QLatin1String("gradi"))
        return FormattaGradi(numero(a.at(0)), a.at(1).toInt());
    if (operazione == QLatin1String("gradi-lat"))
        return FormattaGradi(CalcolaLatitudine(a.at(0)), GradiLatitudine);
    if (operazione == QLatin1String("gradi-lon"))
        return FormattaGradi(CalcolaLongitudine(a.at(0)), GradiLongitudine);
    if (operazione == QLatin1String("scomponi")) {
        // Starting at -1 makes a field that ScomponiGradi leaves unset show up as -1 in the result
        // text.
        int g = -1, p = -1, s = -1;
        ScomponiGradi(a.value(0), g, p, s);
        return QStringLiteral("%1 %2 %3").arg(g).arg(p).arg(s);
    }
    if (operazione == QLatin1String("converti")) {
        // The hemisphere letter goes in by reference and ConvertiInDecimali rewrites it; the rows
        // show "N" and "W" coming back empty and "S" and "E" coming back as "-", so the result
        // carries both value and rewritten text.
        QString h = a.at(3);
        const double v = ConvertiInDecimali(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(), h);
        return TestoNumero(v) + QLatin1Char('|') + h;
    }
    if (operazione == QLatin1String("arrotonda"))
        return TestoNumero(ArrotondaPerEccesso(numero(a.at(0)), a.at(1).toInt()));
    if (operazione == QLatin1String("tronca"))
        return TestoNumero(TroncaDecimali(numero(a.at(0)), a.at(1).toInt()));
    if (operazione == QLatin1String("arcocoseno"))
        return TestoNumero(CalcolaArcoCoseno(numero(a.at(0))));
    if (operazione == QLatin1String("distanza")) {
        QString la, loa, lb, lob, d, br;
        CalcolaDistanza(a.at(0), a.at(1), la, loa, lb, lob, d, br);
        return d + QLatin1Char('|') + br;
    }
    if (operazione == QLatin1String("coordinate"))
        return coordinateDi(a.at(0), a.at(1));
    if (operazione == QLatin1String("locator"))
        return LocatorFromCoord(numero(a.at(0)), numero(a.at(1)));
    // Any other name gives a text that matches no expected value, so a mistyped operation fails
    // its row instead of passing silently.
    return QStringLiteral("operazione sconosciuta");
}

} // namespace

// Each private slot is run by QtTest as a test function; a slot ending in _data fills the table
// that the slot of the same name reads with QFETCH, once per row.
class TestGeo : public QObject {
    Q_OBJECT

private slots:
    void esempi_data();
    void esempi();
    void testoNumero();
    void letturaNumeri();
    void unDecimale();
    void locatorValido();
    void locatorRitornaSeStesso();
    void bearingSempreSotto360();
    void riga_comandi_data();
    void riga_comandi();
};

// Each row is one call to esegui, with its expected text; numbers are expected with a decimal
// comma, as TestoNumero writes them.
void TestGeo::esempi_data()
{
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<QString>("argomenti");
    QTest::addColumn<QString>("atteso");
    auto riga = [](const char *nome, const char *op, const QString &arg, const QString &atteso) {
        QTest::newRow(nome) << QString::fromLatin1(op) << arg << atteso;
    };

    // Centre of a subsquare; longitude west positive.
    riga("lat JN45OL", "latitudine", "JN45OL", "45,4791666666667");
    // Worked: J is field 9, O is subsquare 14, so longitude east = -180 + 20·9 + 2·4 + 14/12 +
    // 1/24 = 9.208333, and the module gives it negated because it counts west as positive.
    riga("lon JN45OL", "longitudine", "JN45OL", "-9,20833333333333");
    riga("lat JN45OL dms", "gradi-lat", "JN45OL", "45° 28' 45\" N");
    // 9.20833333333333 as 15-digit text is 12.4999999… minutes, so the seconds come out as 29.99…
    // and are truncated to 29 rather than rounded to 30.
    riga("lon JN45OL dms truncated", "gradi-lon", "JN45OL", "9° 12' 29\" E");
    // Plain doubles would give 45 seconds: the 15-digit text gives 44.
    riga("lat JN70FV dms", "gradi-lat", "JN70FV", "40° 53' 44\" N");
    riga("lon JN70FV dms", "gradi-lon", "JN70FV", "14° 27' 29\" E");
    // 12.458333° is 27.5 minutes, and its text again leaves the seconds just below 30, so 29 is
    // shown.
    riga("seconds truncated 12.458", "gradi-lon", "JN65FL", "12° 27' 29\" E");
    // FF00AA: latitude -90 + 10·5 + 1/48 = -39.979166, so S with 58.75 minutes, giving 58' 45";
    // the longitude -79.958333 gives W.
    riga("west and south", "gradi-lat", "FF00AA", "39° 58' 45\" S");
    riga("west longitude", "gradi-lon", "FF00AA", "79° 57' 29\" W");

    // FormattaGradi on plain values and the bearing words.
    riga("bearing 0", "gradi", "0 2", "0° 0' 0\" N");
    riga("bearing 90", "gradi", "90 2", "90° 0' 0\" E");
    riga("bearing 180", "gradi", "180 2", "180° 0' 0\" S");
    riga("bearing 270", "gradi", "270 2", "270° 0' 0\" W");
    // 0.97° · 60 = 58.2 minutes, giving 58' 12"; anything strictly between two of the four
    // cardinal angles takes an intercardinal word.
    riga("bearing 89.97 NE", "gradi", "89.97 2", "89° 58' 12\" NE");
    riga("bearing 270.03 NW", "gradi", "270.03 2", "270° 1' 48\" NW");
    // A bearing outside the range the words cover still gets its degrees, but the word is empty,
    // leaving a trailing blank.
    riga("bearing 400 empty word", "gradi", "400 2", "400° 0' 0\" ");
    riga("bearing below one degree", "gradi", "0.5 2", "0° 30' 0\" NE");
    // With form 0, only a value above zero is N; zero and negatives are S, and the sign is dropped
    // from the degrees shown (-0.5 gives 0° 30').
    riga("latitude 0 is S", "gradi", "0 0", "0° 0' 0\" S");
    riga("whole latitude", "gradi", "41 0", "41° 0' 0\" N");
    // 0.00001 must not become exponent text, or the split into degrees, minutes and seconds would
    // read the wrong digits.
    riga("tiny value, no exponent", "gradi", "0.00001 0", "0° 0' 0\" N");
    riga("negative below one", "gradi", "-0.5 0", "0° 30' 0\" S");

    // ScomponiGradi: comma or point, lone separator, sign kept on degrees only.
    riga("split lone comma", "scomponi", ",", "0 0 0");
    riga("split whole", "scomponi", "41,", "41 0 0");
    riga("split no separator", "scomponi", "41", "41 0 0");
    riga("split point", "scomponi", "45.4791666666667", "45 28 45");
    riga("split no leading digits", "scomponi", ",5", "0 30 0");
    riga("split negative", "scomponi", "-9,20833333333333", "-9 12 29");
    // With zero whole degrees there is nowhere to keep the sign, so "-,25" splits to 0 15 0.
    riga("split lone minus", "scomponi", "-,25", "0 15 0");
    // 0.1075 · 60 = 6.45 minutes and 0.45 · 60 = 27 seconds exactly; this row guards against a
    // binary remainder truncating that to 26.
    riga("split 6 27 exact", "scomponi", "0,1075", "0 6 27");

    // ConvertiInDecimali: rounded up to 0.0001°, sign from the hemisphere.
    riga("convert N", "converti", "45 28 45 N", "45,4792|");
    riga("convert E", "converti", "9 12 30 E", "-9,2084|-");
    riga("convert S", "converti", "0 30 0 S", "-0,5|-");
    riga("convert W", "converti", "9 12 30 W", "9,2084|");
    riga("convert 6 27 exact", "converti", "0 6 27 N", "0,1075|");

    // Rounding helpers on the 15-digit text.
    riga("round up 45.4791666", "arrotonda", "45.4791666666667 5", "45,4792");
    riga("round up 45.12345", "arrotonda", "45.12345 5", "45,1235");
    riga("round up 45.12341", "arrotonda", "45.12341 5", "45,1235");
    riga("round up 45.1234 stays", "arrotonda", "45.1234 5", "45,1234");
    riga("round up 0.1075 stays", "arrotonda", "0.1075 5", "0,1075");
    riga("round up whole", "arrotonda", "45 5", "45");
    riga("round up tenth digit 0", "arrotonda", "45.123401 5", "45,1235");
    // Two decimals are kept without rounding (663.5299 gives 663,52), and a whole number is
    // written with no decimals at all.
    riga("truncate 1178.529", "tronca", "1178.529 2", "1178,52");
    riga("truncate 0.29 stays", "tronca", "0.29 2", "0,29");
    riga("truncate 663.5299", "tronca", "663.5299 2", "663,52");
    riga("truncate whole", "tronca", "12 2", "12");

    // Inputs outside [-1, 1] are clamped: above 1 behaves as 1 (result 0) and below -1 as -1
    // (result π); the expected texts come from TestoNumero, so only the text is compared.
    riga("acos 1", "arcocoseno", "1", "0");
    riga("acos -1", "arcocoseno", "-1", TestoNumero(M_PI));
    riga("acos above 1", "arcocoseno", "1.5", "0");
    riga("acos below -1", "arcocoseno", "-7", TestoNumero(M_PI));
    riga("acos 0", "arcocoseno", "0", TestoNumero(M_PI / 2));

    // Distance and bearing.
    riga("JN45OL-JN70FV", "distanza", "JN45OL JN70FV", "663,52|138° 18' 23\" SE");
    riga("JN70FV-JN45OL", "distanza", "JN70FV JN45OL", "663,52|321° 54' 13\" NW");
    // One subsquare north is 1/24° of latitude, 4,63 km, due north.
    riga("north neighbour", "distanza", "JN45OL JN45OM", "4,63|0° 0' 0\" N");
    riga("south neighbour", "distanza", "JN45OL JN45OK", "4,63|180° 0' 0\" S");
    // One subsquare east is 1/12° of longitude at about 45.5° latitude, 6,49 km; the great-circle
    // course starts just short of 90°.
    riga("east neighbour", "distanza", "JN45OL JN45PL", "6,49|89° 58' 13\" NE");
    riga("west neighbour", "distanza", "JN45OL JN45NL", "6,49|270° 1' 46\" NW");
    // Identical locators give a distance of "1" and a bearing text with no blanks, unlike
    // FormattaGradi's output.
    riga("identical", "distanza", "JN61FV JN61FV", "1|0°0'0\" N");
    riga("identical: coordinates still given", "coordinate", "JN45OL JN45OL",
         "45° 28' 45\" N|9° 12' 29\" E|45° 28' 45\" N|9° 12' 29\" E");
    riga("coordinates both", "coordinate", "JN45OL JN70FV",
         "45° 28' 45\" N|9° 12' 29\" E|40° 53' 44\" N|14° 27' 29\" E");

    // Coordinates to locator, east positive; boundaries belong to the square they start.
    riga("locator JN45OL", "locator", "45.4792 9.2084", "JN45OL");
    riga("locator 0 0", "locator", "0 0", "JJ00AA");
    riga("locator corner 46N 10E", "locator", "46 10", "JN56AA");
    // 45.5 is exactly 12/24 into square 5 and 9 is exactly 12/12 into square 4, so both subsquares
    // are M (index 12), not L.
    riga("locator corner 45.5N 9E", "locator", "45.5 9", "JN45MM");
    riga("locator just below corner", "locator", "45.4999 8.9999", "JN45LL");
    riga("locator west south", "locator", "-33.9 -70.6", "FF46QC");
    // Latitude 90 would fall past the last field, so it is kept in field R, square 9, subsquare X;
    // longitude 180 is treated the same way.
    riga("locator lat 90", "locator", "90 0", "JR09AX");
    riga("locator lon 180", "locator", "0 180", "RJ90XA");
    riga("locator 90 180", "locator", "90 180", "RR99XX");
    riga("locator -90 -180", "locator", "-90 -180", "AA00AA");
}

void TestGeo::esempi()
{
    QFETCH(QString, operazione);
    QFETCH(QString, argomenti);
    QFETCH(QString, atteso);
    QCOMPARE(esegui(operazione, argomenti), atteso);
}

// Checks both text forms of one value: the plain form and the degree form, which drops the leading
// zero and ends whole numbers with the separator. Values are written to 15 significant digits,
// never with an exponent, and -0 and NaN both print as zero.
void TestGeo::testoNumero()
{
    struct Caso {
        double v;
        const char *semplice;
        const char *gradi;
    };
    const Caso casi[] = {
        {0.0, "0", ","},
        {-0.0, "0", ","},
        {41.0, "41", "41,"},
        {0.5, "0,5", ",5"},
        {-0.25, "-0,25", "-,25"},
        {663.52, "663,52", "663,52"},
        {1e-5, "0,00001", ",00001"},
        {1.5e-12, "0,0000000000015", ",0000000000015"},
        {1.0 / 3.0, "0,333333333333333", ",333333333333333"},
        {45.0 + 11.0 / 24.0 + 1.0 / 48.0, "45,4791666666667", "45,4791666666667"},
        {123456789012345678.0, "123456789012346000", "123456789012346000,"},
        {1e20, "100000000000000000000", "100000000000000000000,"},
        {9.9999999999999999, "10", "10,"},
        {std::nan(""), "0", ","},
    };
    for (const Caso &c : casi) {
        QCOMPARE(TestoNumero(c.v), QString::fromUtf8(c.semplice));
        QCOMPARE(TestoNumero(c.v, FormaNumero::Gradi), QString::fromUtf8(c.gradi));
    }
    // The machine's default locale plays no part.
    QLocale::setDefault(QLocale(QLocale::English));
    QCOMPARE(TestoNumero(0.5), QStringLiteral("0,5"));
    QLocale::setDefault(QLocale::system());
}

// LeggiNumero takes a comma or a point, a missing integer part and surrounding blanks; every
// rejected text returns 0 with ok false. NumeroIniziale reads only a leading number with a point
// separator, so "1,5" stops at 1.
void TestGeo::letturaNumeri()
{
    bool ok = false;
    QCOMPARE(LeggiNumero(QStringLiteral("663,52"), &ok), 663.52);
    QVERIFY(ok);
    QCOMPARE(LeggiNumero(QStringLiteral("663.52")), 663.52);
    QCOMPARE(LeggiNumero(QStringLiteral(",5")), 0.5);
    QCOMPARE(LeggiNumero(QStringLiteral("-,5")), -0.5);
    QCOMPARE(LeggiNumero(QStringLiteral(" -12 ")), -12.0);
    for (const char *sbagliato : {"", "-", ",", "abc", "1.2.3", "1e5", "12a"}) {
        QCOMPARE(LeggiNumero(QString::fromLatin1(sbagliato), &ok), 0.0);
        QVERIFY2(!ok, sbagliato);
    }
    // A typed field: the number at the start, point as separator.
    QCOMPARE(NumeroIniziale(QStringLiteral("12abc")), 12.0);
    QCOMPARE(NumeroIniziale(QStringLiteral("  7.5x")), 7.5);
    QCOMPARE(NumeroIniziale(QStringLiteral("-3")), -3.0);
    QCOMPARE(NumeroIniziale(QStringLiteral("1,5")), 1.0);
    QCOMPARE(NumeroIniziale(QStringLiteral("abc")), 0.0);
    QCOMPARE(NumeroIniziale(QString()), 0.0);
    // Whole degrees of a bearing text.
    QCOMPARE(GradiInteri(QStringLiteral("138° 18' 23\" SE")), 138);
    QCOMPARE(GradiInteri(QStringLiteral("0°0'0\" N")), 0);
    QCOMPARE(GradiInteri(QStringLiteral("senza gradi")), 0);
}

void TestGeo::unDecimale()
{
    const QPair<double, const char *> casi[] = {
        {663.52, "663,5"}, {1.0, "1,0"}, {0.25, ",3"}, {0.04, ",0"}, {0.0, ",0"},
        {12.35, "12,4"},   // 12.35 is 12.3499999... in binary: rounded on its decimal text
        {9.96, "10,0"}, {99.95, "100,0"}, {39356.48, "39356,5"}, {4.63, "4,6"},
    };
    for (const auto &c : casi)
        QCOMPARE(FormattaUnDecimale(c.first), QString::fromUtf8(c.second));
}

// Letters are accepted in either case; the first pair must be A–R, then two digits, then A–X. The
// length must be exactly six and blanks are not trimmed, so " JN45O" fails.
void TestGeo::locatorValido()
{
    for (const char *si : {"JN45OL", "jn45ol", "AA00AA", "RR99XX", "Rr99xX"})
        QVERIFY2(LocatorValido(QString::fromLatin1(si)), si);
    for (const char *no : {"", "JN45O", "JN45OLX", "SN45OL", "JS45OL", "JNA5OL", "JN4AOL", "JN45YL",
                           "JN45OY", "IW2ABC", " JN45O", "JN45O1"})
        QVERIFY2(!LocatorValido(QString::fromLatin1(no)), no);
}

// 18 · 18 · 10 · 10 · 6 = 194,400 locators; QFAIL stops at the first one that does not come back,
// naming it.
void TestGeo::locatorRitornaSeStesso()
{
    // Every square, with a spread of subsquares: the centre and the south-west corner
    // (computed in plain floating point, with its rounding noise) give the locator back.
    const int sub[][2] = {{0, 0}, {23, 23}, {0, 23}, {23, 0}, {11, 7}, {14, 11}};
    for (int f1 = 0; f1 < 18; ++f1)
        for (int f2 = 0; f2 < 18; ++f2)
            for (int q1 = 0; q1 < 10; ++q1)
                for (int q2 = 0; q2 < 10; ++q2)
                    for (const auto &s : sub) {
                        QString l;
                        l += QChar(u'A' + f1);
                        l += QChar(u'A' + f2);
                        l += QChar(u'0' + q1);
                        l += QChar(u'0' + q2);
                        l += QChar(u'A' + s[0]);
                        l += QChar(u'A' + s[1]);
                        // CalcolaLongitudine counts west as positive, so it is negated for
                        // LocatorFromCoord, which takes east as positive.
                        const double lat = CalcolaLatitudine(l), lonE = -CalcolaLongitudine(l);
                        if (LocatorFromCoord(lat, lonE) != l)
                            QFAIL(qPrintable(QStringLiteral("centre of ") + l));
                        // For JN45OL: latitude -90 + 130 + 5 + 11/24 = 45.458333 and longitude
                        // -180 + 180 + 8 + 14/12 = 9.166667; the corner lies exactly on both lower
                        // edges and must stay inside.
                        const double latSO = -90.0 + 10.0 * f2 + q2 + s[1] / 24.0;
                        const double lonSO = -180.0 + 20.0 * f1 + 2.0 * q1 + s[0] / 12.0;
                        if (LocatorFromCoord(latSO, lonSO) != l)
                            QFAIL(qPrintable(QStringLiteral("corner of ") + l));
                    }
}

// Covers pairs near the poles, pairs along one meridian, and the two extreme corners, where the
// computed course could otherwise reach 360.
void TestGeo::bearingSempreSotto360()
{
    // Courses that cross the pole or run along a meridian: always a bearing in [0, 360)
    // with its word, never "360°" with an empty one.
    const char *coppie[][2] = {
        {"AR09AX", "JR09AX"}, {"JR09AX", "AR09AX"}, {"AA00AA", "JA00AA"}, {"JR09AX", "JA00AA"},
        {"JN45OL", "JN45OA"}, {"JN45OA", "JN45OL"}, {"AR00AX", "RR99XX"}, {"JJ00AA", "JJ00AB"},
    };
    for (const auto &c : coppie) {
        QString la, loa, lb, lob, d, br;
        CalcolaDistanza(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), la, loa, lb, lob, d, br);
        // GradiInteri reads the whole degrees before the degree sign; a trailing blank would mean
        // FormattaGradi found no word for the angle.
        const int g = GradiInteri(br);
        QVERIFY2(g >= 0 && g < 360, qPrintable(br));
        QVERIFY2(!br.endsWith(QLatin1Char(' ')), qPrintable(br));
    }
}

// Each row gives the tool's arguments, its exit code and its full standard output. Successful runs
// print decimals with a point and east as positive, whereas distanza keeps the comma of
// TestoNumero; all failures exit with 2.
void TestGeo::riga_comandi_data()
{
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<int>("uscita");
    QTest::addColumn<QString>("stampato");
    auto riga = [](const char *nome, const QStringList &a, int rc, const QString &out) {
        QTest::newRow(nome) << a << rc << out;
    };
    const QString l = QStringLiteral("locator");
    const QString c = QStringLiteral("coordinate");
    const QString d = QStringLiteral("distanza");
    // Nine decimals, then the degrees, minutes and seconds separated by a tab.
    riga("coordinate JN45OL", {c, "JN45OL"}, 0,
         "45.479166667 9.208333333\n45° 28' 45\" N\t9° 12' 29\" E\n");
    riga("coordinate lower case", {c, "jn70fv"}, 0,
         "40.895833333 14.458333333\n40° 53' 44\" N\t14° 27' 29\" E\n");
    riga("coordinate west south", {c, "FF46PC"}, 0,
         "-33.895833333 -70.708333333\n33° 53' 44\" S\t70° 42' 29\" W\n");
    riga("locator 0 0", {l, "0", "0"}, 0, "JJ00AA\n");
    riga("locator JN45OL", {l, "45.4792", "9.2084"}, 0, "JN45OL\n");
    riga("locator negatives", {l, "-33.9", "-70.6"}, 0, "FF46QC\n");
    riga("locator 90 180", {l, "90", "180"}, 0, "RR99XX\n");
    riga("distanza", {d, "JN45OL", "JN70FV"}, 0, "663,52\t138° 18' 23\" SE\n");
    riga("distanza reverse", {d, "JN70FV", "JN45OL"}, 0, "663,52\t321° 54' 13\" NW\n");
    riga("distanza identical", {d, "JN45OL", "jn45ol"}, 0, "1\t0°0'0\" N\n");

    riga("coordinate not a locator", {c, "IW2ABC"}, 2, QString());
    riga("coordinate short", {c, "JN45O"}, 2, QString());
    riga("coordinate missing", {c}, 2, QString());
    riga("locator lat out of range", {l, "90.5", "0"}, 2, QString());
    riga("locator lon out of range", {l, "0", "-180.01"}, 2, QString());
    // The command line accepts only a point, although LeggiNumero would read "45,5".
    riga("locator comma", {l, "45,5", "9"}, 2, QString());
    riga("locator not a number", {l, "nord", "9"}, 2, QString());
    riga("locator nan", {l, "nan", "9"}, 2, QString());
    riga("locator one argument", {l, "45"}, 2, QString());
    riga("distanza bad second", {d, "JN45OL", "ZZ99ZZ"}, 2, QString());
    riga("distanza too many", {d, "JN45OL", "JN70FV", "JN45OL"}, 2, QString());
}

// Runs the velmorin-tool binary whose path is given by VELMORIN_TOOL_PATH, with each row's
// arguments, then checks the exit code and either the exact output or, on failure, an empty stdout
// and a non-blank stderr.
void TestGeo::riga_comandi()
{
    QFETCH(QStringList, argomenti);
    QFETCH(int, uscita);
    QFETCH(QString, stampato);
    QProcess p;
    // A locale with a decimal comma must not change the output.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // it_IT uses a decimal comma, so the point-separated output expected at row "coordinate
    // JN45OL" shows the tool ignores the locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("it_IT.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VELMORIN_TOOL_PATH), argomenti);
    // Fails the row if the tool has not ended within 30 seconds; output is read only after it has
    // finished.
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), uscita);
    if (uscita == 0) {
        QCOMPARE(out, stampato);
    } else {
        QVERIFY(out.isEmpty());
        QVERIFY2(!err.trimmed().isEmpty(), "an error must be explained on stderr");
    }
}

// QTEST_MAIN provides main() for TestGeo; the moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestGeo)
#include "test_geo.moc"
