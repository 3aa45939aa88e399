// The compass and the locator/bearing calculator, driven as a user drives them.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QtMath>
#include <QtTest>

#include "geo/Geo.h"
#include "geo/gui/frmBearingCalc.h"
#include "records/gui/AperturaRecord.h"
#include "mainwindow/gui/frmMain.h"
#include "platform/gui/Bussola.h"
#include "records/gui/frmDettaglio.h"
#include "startup/Modulo1.h"
#include "support/Supporto.h"

using namespace vel;
using namespace vel::gui;

namespace {

// Direction (degrees clockwise from north) of the centre of the needle's red point, or -1
// when the compass shows no red at all.
double direzioneAgo(Bussola &b)
{
    // The needle is found by rendering the widget and scanning the image, so the test depends only
    // on what is drawn.
    const QImage img = b.grab().toImage();
    const QColor rosso = Bussola::coloreAgo();
    // Mirrors the dial's layout: a square whose side is the smaller of the width and the height
    // left after one caption line (font height + 4), less a 4-pixel margin; the dial starts 2
    // pixels from the top.
    const double lato = qMin(b.width(), b.height() - (b.fontMetrics().height() + 4)) - 4;
    const QPointF centro(b.width() / 2.0, 2 + lato / 2.0);
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // A tolerance of 12 per channel also catches the anti-aliased edge of the needle; the
            // centroid of all matching pixels stands for the point.
            if (qAbs(c.red() - rosso.red()) < 12 && qAbs(c.green() - rosso.green()) < 12
                && qAbs(c.blue() - rosso.blue()) < 12) {
                sx += x;
                sy += y;
                ++n;
            }
        }
    if (n == 0)
        return -1;
    const double dx = sx / n - centro.x(), dy = sy / n - centro.y();
    // Screen y grows downwards, so -dy points north, and atan2(dx, -dy) is measured clockwise from
    // north: a centroid to the right (dx > 0, dy = 0) gives 90.
    double g = qRadiansToDegrees(std::atan2(dx, -dy));
    // Maps (-180, 0) onto (180, 360): -90 becomes 270.
    return g < 0 ? g + 360 : g;
}

template <typename T>
T *controllo(QWidget &w, const QString &nome)
{
    // findChild searches all descendants by object name; a missing control ends the whole run
    // through qFatal rather than returning null.
    T *c = w.findChild<T *>(nome);
    if (!c)
        qFatal("control %s missing", qPrintable(nome));
    return c;
}

// Owns one calculator window, shown and made active on construction and destroyed with the struct;
// helpers find its controls by object name, with "_0" or "_1" appended for row 0 or 1.
struct Finestra {
    frmBearingCalc w;
    Finestra()
    {
        w.show();
        w.activateWindow();
        // A window that never becomes active only produces a warning; the test goes on.
        if (!QTest::qWaitForWindowActive(&w))
            qWarning("calculator window not active");
    }
    QLineEdit *testo(const char *nome, int r) { return controllo<QLineEdit>(w, nomeRiga(nome, r)); }
    QComboBox *combo(const char *nome, int r) { return controllo<QComboBox>(w, nomeRiga(nome, r)); }
    QPushButton *pulsante(const char *nome, int r = -1) { return controllo<QPushButton>(w, nomeRiga(nome, r)); }
    QLabel *etichetta(const char *nome) { return controllo<QLabel>(w, QString::fromLatin1(nome)); }
    Bussola *bussola() { return controllo<Bussola>(w, QStringLiteral("Bussola1")); }
    QRadioButton *opzione(int i) { return controllo<QRadioButton>(w, nomeRiga("Option1", i)); }

    static QString nomeRiga(const char *nome, int r)
    {
        // nomeRiga("txtLocator", 1) gives "txtLocator_1"; a negative row leaves the name
        // unchanged, as for "Command1".
        return r < 0 ? QString::fromLatin1(nome) : QString::fromLatin1(nome) + QLatin1Char('_') + QString::number(r);
    }
    void scrivi(QLineEdit *e, const QString &t)
    {
        // The box is cleared first, then the text is sent as key clicks, so it passes through the
        // line edit's key handling as a user's typing would.
        e->clear();
        QTest::keyClicks(e, t);
    }
    // Return on a box is what makes the window act on it: locator boxes compute coordinates and
    // callsign boxes start a search.
    void invio(QLineEdit *e) { QTest::keyClick(e, Qt::Key_Return); }
    void clic(QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); }
    void locator(int r, const QString &l)
    {
        scrivi(testo("txtLocator", r), l);
        invio(testo("txtLocator", r));
    }
    // "g p s H" of one row's latitude or longitude.
    QString coordinata(const char *prefisso, int r)
    {
        const QString p = QString::fromLatin1(prefisso);
        auto t = [&](const char *c) { return controllo<QLineEdit>(w, p + QLatin1String(c) + QLatin1Char('_') + QString::number(r))->text(); };
        return t("Gr") + QLatin1Char(' ') + t("Pr") + QLatin1Char(' ') + t("Se") + QLatin1Char(' ')
            + controllo<QComboBox>(w, p + QStringLiteral("Quadr_") + QString::number(r))->currentText();
    }
    void coordinate(int r, const QStringList &lat, const QStringList &lon)
    {
        const char *campi[] = {"Gr", "Pr", "Se"};
        for (int i = 0; i < 3; ++i) {
            // Builds names such as "LatGr" and "LonSe"; testo then adds the row suffix.
            scrivi(testo(QByteArray(QByteArray("Lat") + campi[i]).constData(), r), lat.at(i));
            scrivi(testo(QByteArray(QByteArray("Lon") + campi[i]).constData(), r), lon.at(i));
        }
        // findText gives -1 for an empty or unknown hemisphere, and setCurrentIndex(-1) leaves no
        // item selected; the "no hemisphere" rows rely on this.
        combo("LatQuadr", r)->setCurrentIndex(combo("LatQuadr", r)->findText(lat.value(3)));
        combo("LonQuadr", r)->setCurrentIndex(combo("LonQuadr", r)->findText(lon.value(3)));
    }
};

} // namespace

class TestGeoGui : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test: the value from aperturaPredefinita() is written into
    // aperturaFinestre(), so every test starts from it.
    void initTestCase() { aperturaFinestre() = aperturaPredefinita(); }
    void bussolaPuntaAlBearing();
    void bussolaSenzaLocator();
    void controlliEDidascalie();
    void distanzaEBearing();
    void stessoLocator();
    void locatorMinuscoloConSpazi();
    void locatorSbagliatoIgnorato_data();
    void locatorSbagliatoIgnorato();
    void coordinateInLocator();
    void coordinateSuiBordi_data();
    void coordinateSuiBordi();
    void coordinateInesatte_data();
    void coordinateInesatte();
    void ricercaNominativo();
    void nominativoAssente();
    void operatoreIniziale();
    void apertura();
};

void TestGeoGui::bussolaPuntaAlBearing()
{
    Bussola b;
    // 172 pixels high leaves room for the caption line under a 150-pixel dial.
    b.resize(150, 172);
    for (int gradi : {0, 45, 90, 138, 180, 270, 321, 360 + 10, -90}) {
        b.setDirezione(gradi);
        b.setModo(Bussola::ModoBearing);
        b.Ridisegna();
        // C++ % keeps the sign, so -90 % 360 is -90; adding 360 and taking % again gives 270, and
        // 370 gives 10.
        const int atteso = ((gradi % 360) + 360) % 360;
        const double g = direzioneAgo(b);
        QVERIFY2(g >= 0, "the needle is drawn in mode 3");
        double scarto = qAbs(g - atteso);
        // Takes the shorter way round the circle, so 359 against 0 counts as 1; up to 3° of
        // drawing error is allowed.
        scarto = qMin(scarto, 360 - scarto);
        QVERIFY2(scarto < 3, qPrintable(QStringLiteral("needle at %1 for %2").arg(g).arg(gradi)));
        QCOMPARE(b.Didascalia(), QString::number(atteso) + QStringLiteral("°"));
    }
}

void TestGeoGui::bussolaSenzaLocator()
{
    Bussola b;
    b.resize(150, 172);
    b.setDirezione(0);
    b.setModo(Bussola::ModoSenzaLocator);
    b.Ridisegna();
    // In the no-locator mode nothing of the needle colour is drawn and the caption is "---".
    QCOMPARE(direzioneAgo(b), -1.0);
    QCOMPARE(b.Didascalia(), QStringLiteral("---"));
}

// Checks captions and tooltips against fixed texts, the empty coordinate rows, and the two
// hemisphere choices in each combo.
void TestGeoGui::controlliEDidascalie()
{
    Finestra f;
    QCOMPARE(f.w.windowTitle(), QStringLiteral("Calcolo Coordinate/Locator - Locator/Coordinate con  Distanza e Bearing"));
    QCOMPARE(f.pulsante("CercaLocator", 1)->text(), QStringLiteral("OK"));
    QCOMPARE(f.pulsante("CercaLocator", 0)->toolTip(), QStringLiteral("Cerca Locator nell archivio o crea un nuovo nominativo."));
    QCOMPARE(f.testo("txtNominat", 0)->toolTip(), QStringLiteral("Inserisci un nominativo (presente o no nell'archivio)"));
    QCOMPARE(f.testo("txtLocator", 1)->toolTip(), QStringLiteral("Inserisci un Locator"));
    QCOMPARE(f.pulsante("Command3", 0)->text(), QStringLiteral("Calcola Coordinate"));
    QCOMPARE(f.pulsante("Command2", 1)->text(), QStringLiteral("Calcola Locator"));
    QCOMPARE(f.pulsante("Command1")->toolTip(), QStringLiteral("Clicca per calcolare la distanza tra i due locator"));
    QCOMPARE(f.testo("LonSe", 1)->toolTip(), QStringLiteral("Inserisci i secondi"));
    QCOMPARE(f.combo("LatQuadr", 0)->toolTip(), QStringLiteral("Seleziona se a Nord o Sud dell' Equatore"));
    QCOMPARE(f.combo("LonQuadr", 0)->toolTip(), QStringLiteral("Seleziona se ad Est o Ovest del GMT"));
    QCOMPARE(f.opzione(0)->text(), QStringLiteral("Da Loc1 a Loc2"));
    QCOMPARE(f.opzione(1)->text(), QStringLiteral("Da Loc2 a Loc1"));
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(f.coordinata("Lat", r), QStringLiteral("0 0 0 "));
        QCOMPARE(f.combo("LatQuadr", r)->count(), 2);
        QCOMPARE(f.combo("LonQuadr", r)->itemText(1), QStringLiteral("W"));
    }
    // Before any calculation the other bearing is 0.
    f.clic(f.opzione(1));
    QCOMPARE(f.bussola()->Direzione(), 0);
    QCOMPARE(f.bussola()->Modo(), int(Bussola::ModoBearing));
}

void TestGeoGui::distanzaEBearing()
{
    Finestra f;
    f.locator(0, QStringLiteral("JN45OL"));
    f.locator(1, QStringLiteral("JN70FV"));
    QCOMPARE(f.coordinata("Lat", 1), QStringLiteral("40 53 44 N"));
    QCOMPARE(f.coordinata("Lon", 1), QStringLiteral("14 27 29 E"));
    f.clic(f.pulsante("Command1"));
    // The label shows the distance with one decimal: 663,52 becomes 663,5.
    QCOMPARE(f.etichetta("Kilometri")->text(), QStringLiteral("663,5"));
    QCOMPARE(f.bussola()->Direzione(), 138);
    QCOMPARE(f.bussola()->Modo(), int(Bussola::ModoBearing));
    QVERIFY(f.opzione(0)->isChecked());
    f.clic(f.opzione(1));
    QCOMPARE(f.bussola()->Direzione(), 321);
    f.clic(f.opzione(0));
    QCOMPARE(f.bussola()->Direzione(), 138);
    // The long path: the rest of the circumference, the opposite bearings.
    QCOMPARE(f.etichetta("KilometriViaLunga")->text(), QStringLiteral("39356,5"));
    QCOMPARE(f.etichetta("BearingViaLunga")->text(), QStringLiteral("Da Loc1 a Loc2: 318°\nDa Loc2 a Loc1: 141°"));
}

void TestGeoGui::stessoLocator()
{
    Finestra f;
    f.locator(0, QStringLiteral("JN61FV"));
    // Typed without Return: the distance button reads the box itself and upper-cases it.
    f.scrivi(f.testo("txtLocator", 1), QStringLiteral("jn61fv"));   // taken upper-cased
    f.clic(f.pulsante("Command1"));
    // The distance of "1" for identical locators is shown as 1,0.
    QCOMPARE(f.etichetta("Kilometri")->text(), QStringLiteral("1,0"));
    QCOMPARE(f.w.bearingGradi(0), 0);
    QCOMPARE(f.w.bearingGradi(1), 0);
    QCOMPARE(f.bussola()->Direzione(), 0);
}

void TestGeoGui::locatorMinuscoloConSpazi()
{
    Finestra f;
    f.locator(1, QStringLiteral("  jn45ol "));
    QCOMPARE(f.testo("txtLocator", 1)->text(), QStringLiteral("JN45OL"));
    QCOMPARE(f.coordinata("Lat", 1), QStringLiteral("45 28 45 N"));
    QCOMPARE(f.coordinata("Lon", 1), QStringLiteral("9 12 29 E"));
    // South and west come out with their hemispheres; 0° 28' N is still north.
    f.locator(0, QStringLiteral("FF46PC"));
    QCOMPARE(f.coordinata("Lat", 0), QStringLiteral("33 53 44 S"));
    QCOMPARE(f.coordinata("Lon", 0), QStringLiteral("70 42 29 W"));
    // JJ00AL: latitude 0 + 11/24 + 1/48 = 0.479166°, that is 0° 28' 45", positive and therefore N.
    f.locator(0, QStringLiteral("JJ00AL"));
    QCOMPARE(f.coordinata("Lat", 0), QStringLiteral("0 28 45 N"));
}

void TestGeoGui::locatorSbagliatoIgnorato_data()
{
    QTest::addColumn<QString>("testo");
    QTest::newRow("five characters") << "JN45O";
    QTest::newRow("seven characters") << "JN45OLX";
    QTest::newRow("six, a callsign") << "IW2ABC";
    QTest::newRow("six, field beyond R") << "ZZ99ZZ";
    QTest::newRow("six, subsquare beyond X") << "JN45OZ";
    QTest::newRow("empty") << "";
}

void TestGeoGui::locatorSbagliatoIgnorato()
{
    QFETCH(QString, testo);
    Finestra f;
    // msg.messaggi lists the messages raised while msg exists; an empty list means the window
    // stayed silent.
    test::RegistroMessaggi msg;
    f.locator(0, QStringLiteral("JN45OL"));
    f.locator(1, testo);
    QCOMPARE(f.testo("txtLocator", 1)->text(), testo);          // left as typed
    // Row 0's valid locator, entered first, shows that only the bad row is ignored.
    QCOMPARE(f.coordinata("Lat", 1), QStringLiteral("0 0 0 "));  // nothing computed
    f.clic(f.pulsante("Command1"));
    QCOMPARE(f.etichetta("Kilometri")->text(), QString());
    QCOMPARE(f.bussola()->Modo(), int(Bussola::ModoSenzaLocator));
    QVERIFY(msg.messaggi.isEmpty());
}

void TestGeoGui::coordinateInLocator()
{
    Finestra f;
    test::RegistroMessaggi msg;
    f.coordinate(0, {"45", "28", "45", "N"}, {"9", "12", "30", "E"});
    f.clic(f.pulsante("Command2", 0));
    QCOMPARE(f.testo("txtLocator", 0)->text(), QStringLiteral("JN45OL"));
    // Exact boundaries belong to the square they start; 60 minutes pass the check.
    f.coordinate(1, {"45", "30", "0", "N"}, {"8", "60", "0", "E"});
    f.clic(f.pulsante("Command2", 1));
    QCOMPARE(f.testo("txtLocator", 1)->text(), QStringLiteral("JN45MM"));
    // West and south; fields read as numbers at their start and rounded half to even.
    f.coordinate(1, {"32.5", "53", "45xyz", "S"}, {"70", "42", "29.5", "W"});
    f.clic(f.pulsante("Command2", 1));
    QCOMPARE(f.testo("txtLocator", 1)->text(), QStringLiteral("FF47PC"));
    // The poles and the date line still give a locator.
    f.coordinate(1, {"90", "0", "0", "N"}, {"180", "0", "0", "E"});
    f.clic(f.pulsante("Command2", 1));
    QCOMPARE(f.testo("txtLocator", 1)->text(), QStringLiteral("RR99XX"));
    QVERIFY(msg.messaggi.isEmpty());
}

// Each row also reaches the same locator through LocatorFromCoord. Worked: 33° 55' S is -33.91667,
// +90 = 56.0833, field F, square 6, subsquare exactly 0.0833 · 24 = 2, giving C.
void TestGeoGui::coordinateSuiBordi_data()
{
    // Points on the south or west edge of a subsquare belong to the subsquare they start, in
    // the window as in the arithmetic (and in velmorin-tool locator).
    QTest::addColumn<QStringList>("lat");
    QTest::addColumn<QStringList>("lon");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("33 55 S 70 45 W") << QStringList{"33", "55", "0", "S"} << QStringList{"70", "45", "0", "W"} << "FF46PC";
    QTest::newRow("45 27 30 S 70 40 W") << QStringList{"45", "27", "30", "S"} << QStringList{"70", "40", "0", "W"} << "FE44QN";
    QTest::newRow("0 2 30 S 0 5 W") << QStringList{"0", "2", "30", "S"} << QStringList{"0", "5", "0", "W"} << "II99XX";
    QTest::newRow("45 28 45 N 9 12 30 E") << QStringList{"45", "28", "45", "N"} << QStringList{"9", "12", "30", "E"} << "JN45OL";
}

void TestGeoGui::coordinateSuiBordi()
{
    QFETCH(QStringList, lat);
    QFETCH(QStringList, lon);
    QFETCH(QString, atteso);
    Finestra f;
    test::RegistroMessaggi msg;
    f.coordinate(0, lat, lon);
    f.clic(f.pulsante("Command2", 0));
    QCOMPARE(f.testo("txtLocator", 0)->text(), atteso);
    const auto gradi = [](const QStringList &c, const char *negativo) {
        // toInt reads whole fields only, which is all these rows use; the letter given as negativo
        // flips the sign.
        const double v = c.at(0).toInt() + c.at(1).toInt() / 60.0 + c.at(2).toInt() / 3600.0;
        return c.at(3) == QLatin1String(negativo) ? -v : v;
    };
    QCOMPARE(LocatorFromCoord(gradi(lat, "S"), gradi(lon, "W")), atteso);
    QVERIFY(msg.messaggi.isEmpty());
}

void TestGeoGui::coordinateInesatte_data()
{
    QTest::addColumn<QStringList>("lat");
    QTest::addColumn<QStringList>("lon");
    // The object name of the box that must have focus once the error has been shown.
    QTest::addColumn<QString>("fuoco");
    QTest::newRow("minutes 61") << QStringList{"45", "61", "0", "N"} << QStringList{"9", "0", "0", "E"} << "LatPr_0";
    QTest::newRow("degrees 91") << QStringList{"91", "0", "0", "N"} << QStringList{"9", "0", "0", "E"} << "LatGr_0";
    QTest::newRow("negative seconds") << QStringList{"45", "0", "-1", "N"} << QStringList{"9", "0", "0", "E"} << "LatSe_0";
    QTest::newRow("empty seconds") << QStringList{"45", "0", " ", "N"} << QStringList{"9", "0", "0", "E"} << "LatSe_0";
    QTest::newRow("no hemisphere") << QStringList{"45", "0", "0", ""} << QStringList{"9", "0", "0", "E"} << "LatQuadr_0";
    QTest::newRow("longitude 181") << QStringList{"45", "0", "0", "N"} << QStringList{"181", "0", "0", "E"} << "LonGr_0";
    QTest::newRow("longitude seconds 61") << QStringList{"45", "0", "0", "N"} << QStringList{"9", "0", "61", "E"} << "LonSe_0";
    QTest::newRow("no east/west") << QStringList{"45", "0", "0", "N"} << QStringList{"9", "0", "0", ""} << "LonQuadr_0";
    // Each field is in range, but the total of 91° is not, and the degrees box is blamed.
    QTest::newRow("90 59 60 in total") << QStringList{"90", "59", "60", "N"} << QStringList{"9", "0", "0", "E"} << "LatGr_0";
    // A 1 followed by 400 zeros is beyond what a double can hold.
    QTest::newRow("minutes beyond a double") << QStringList{"45", QLatin1Char('1') + QString(400, QLatin1Char('0')), "0", "N"}
                                             << QStringList{"9", "0", "0", "E"} << "LatPr_0";
    QTest::newRow("180 0 1 in total") << QStringList{"45", "0", "0", "N"} << QStringList{"180", "0", "1", "W"} << "LonGr_0";
}

void TestGeoGui::coordinateInesatte()
{
    QFETCH(QStringList, lat);
    QFETCH(QStringList, lon);
    QFETCH(QString, fuoco);
    Finestra f;
    test::RegistroMessaggi msg;
    // setText with no Return, so row 0 holds a locator that must survive the failed calculation.
    f.testo("txtLocator", 0)->setText(QStringLiteral("JN45OL"));
    f.coordinate(0, lat, lon);
    // Focus is moved elsewhere first, so the check below proves the window moved it to the faulty
    // box.
    f.testo("txtNominat", 1)->setFocus();
    f.clic(f.pulsante("Command2", 0));
    QCOMPARE(msg.messaggi.size(), 1);
    QCOMPARE(msg.ultimoTesto(), QStringLiteral("Coordinate inesatte!"));
    QCOMPARE(msg.messaggi.last().icona, int(vbExclamation));
    QCOMPARE(msg.messaggi.last().pulsanti, int(vbOKOnly));
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), fuoco);
    QCOMPARE(f.testo("txtLocator", 0)->text(), QStringLiteral("JN45OL"));   // unchanged
}

void TestGeoGui::ricercaNominativo()
{
    // The test archive lives for the whole test; the first callsign in order with a six-character
    // locator is used.
    test::ArchivioProva archivio(50);
    const QString nominativo = dbArchivio()
                                   .valore(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE length(QRA) = 6 "
                                                          "ORDER BY NOMINATIVO"))
                                   .toString();
    const QString qra = dbArchivio()
                            .valore(QStringLiteral("SELECT QRA FROM VELMORIN WHERE NOMINATIVO = ?"), {nominativo})
                            .toString()
                            .toUpper();
    QVERIFY(!nominativo.isEmpty());
    Finestra f;
    test::RegistroMessaggi msg;
    // Enter in row 1 looks up row 1, with row 0 empty; the callsign is trimmed and upper-cased.
    f.scrivi(f.testo("txtNominat", 1), QStringLiteral("  ") + nominativo.toLower() + QStringLiteral(" "));
    f.invio(f.testo("txtNominat", 1));
    QCOMPARE(f.testo("txtNominat", 1)->text().trimmed(), nominativo.toUpper());
    QCOMPARE(f.testo("txtLocator", 1)->text(), qra);
    int g = 0, p = 0, s = 0;
    ScomponiGradi(TestoNumero(CalcolaLatitudine(qra)), g, p, s);
    // The degrees box shows no sign (the hemisphere is separate), hence qAbs on the degrees from
    // the locator's latitude.
    QCOMPARE(f.coordinata("Lat", 1).section(QLatin1Char(' '), 0, 2), QStringLiteral("%1 %2 %3").arg(qAbs(g)).arg(p).arg(s));
    QCOMPARE(f.testo("txtLocator", 0)->text(), QString());
    QVERIFY(msg.messaggi.isEmpty());

    // A record without a locator: empty box, nothing computed.
    dbArchivio().esegui(QStringLiteral("UPDATE VELMORIN SET QRA = NULL WHERE NOMINATIVO = ?"), {nominativo});
    f.scrivi(f.testo("txtNominat", 0), nominativo);
    f.clic(f.pulsante("CercaLocator", 0));
    QCOMPARE(f.testo("txtLocator", 0)->text(), QString());
    QCOMPARE(f.coordinata("Lat", 0), QStringLiteral("0 0 0 "));
}

void TestGeoGui::nominativoAssente()
{
    test::ArchivioProva archivio(5);
    Finestra f;
    test::RegistroMessaggi msg;
    f.locator(0, QStringLiteral("JN45OL"));
    // Declined: the row stays as it was.
    msg.accoda(vbNo);
    f.scrivi(f.testo("txtNominat", 0), QStringLiteral("i0zzz"));
    f.invio(f.testo("txtNominat", 0));
    QCOMPARE(msg.messaggi.size(), 1);
    // The two lines of the question are separated by a carriage return.
    QCOMPARE(msg.ultimoTesto(), QStringLiteral("Nominativo I0ZZZ non in archivio!\rVuoi crearne uno?"));
    QCOMPARE(msg.messaggi.last().pulsanti, int(vbYesNo));
    QCOMPARE(f.testo("txtLocator", 0)->text(), QStringLiteral("JN45OL"));
    // A quote in the callsign is a value like any other.
    msg.accoda(vbNo);
    f.scrivi(f.testo("txtNominat", 1), QStringLiteral("I0'; DROP TABLE VELMORIN; --"));
    f.invio(f.testo("txtNominat", 1));
    QCOMPARE(msg.messaggi.size(), 2);
    QVERIFY(msg.ultimoTesto().startsWith(QStringLiteral("Nominativo I0'; DROP TABLE VELMORIN; -- non in archivio!")));
    // The callsign text is passed as a value; the table still exists after the search.
    QVERIFY(dbArchivio().esisteTabella(QStringLiteral("VELMORIN")));
    // Accepted: the detail window offers a new record with the callsign; the row waits for it.
    msg.accoda(vbYes);
    f.invio(f.testo("txtNominat", 0));
    QCOMPARE(msg.messaggi.size(), 3);
    QCOMPARE(finestreDettaglio().size(), 1);
    QPointer<frmDettaglio> d = finestreDettaglio().first();
    QCOMPARE(d->windowTitle(), QStringLiteral("Inserimento nuovo nominativo"));
    QCOMPARE(d->attivita(), QStringLiteral("Inserisci"));
    QCOMPARE(d->txtFields[2]->text(), QStringLiteral("I0ZZZ"));
    QCOMPARE(d->focusWidget(), d->txtFields[0]);
    // While the detail window is open, row 0's search button and callsign box are disabled.
    QVERIFY(!f.pulsante("CercaLocator", 0)->isEnabled());
    QVERIFY(!f.testo("txtNominat", 0)->isEnabled());
    // given up: the look-up asks again (declined now) and the row is free again
    msg.accoda(vbNo);
    // Cancelling repeats the search, which raises the fourth message, declined here.
    d->cmdAnnulla_Click();
    QCOMPARE(msg.messaggi.size(), 4);
    QVERIFY(f.pulsante("CercaLocator", 0)->isEnabled());
    QCOMPARE(f.testo("txtLocator", 0)->text(), QStringLiteral("JN45OL"));
    // saved: the record just created is found and its locator shown
    msg.accoda(vbYes);
    f.invio(f.testo("txtNominat", 0));
    d = finestreDettaglio().last();
    QTest::keyClicks(d->txtFields[0], QStringLiteral("ZETA"));
    QTest::keyClicks(d->txtFields[9], QStringLiteral("jn70fv"));
    // Saving raises no message of its own: the count stays at 5, and the new record's locator
    // comes back upper-cased.
    d->cmdClose_Click();
    QCOMPARE(msg.messaggi.size(), 5);
    QCOMPARE(f.testo("txtLocator", 0)->text(), QStringLiteral("JN70FV"));
    QVERIFY(f.pulsante("CercaLocator", 0)->isEnabled());
    dbArchivio().esegui(QStringLiteral("DELETE FROM VELMORIN WHERE NOMINATIVO = 'I0ZZZ'"));
    // Flushes pending deleteLater calls so the detail window is gone before the next step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An empty callsign does nothing at all.
    f.scrivi(f.testo("txtNominat", 0), QStringLiteral("   "));
    f.invio(f.testo("txtNominat", 0));
    QCOMPARE(msg.messaggi.size(), 5);
}

void TestGeoGui::operatoreIniziale()
{
    // rsUtente is a global recordset; while it holds a record, a new calculator window fills row 0
    // with that callsign and its locator.
    test::ArchivioProva archivio(20);
    const QString nominativo = dbArchivio()
                                   .valore(QStringLiteral("SELECT NOMINATIVO FROM VELMORIN WHERE length(QRA) = 6 "
                                                          "ORDER BY NOMINATIVO DESC"))
                                   .toString();
    rsUtente = dbArchivio().apriRecordset(
        QStringLiteral("SELECT VELMORIN.NOMINATIVO, VELMORIN.QRA From VELMORIN WHERE (VELMORIN.NOMINATIVO = ?);"),
        {nominativo});
    {
        Finestra f;
        QCOMPARE(f.testo("txtNominat", 0)->text(), nominativo.toUpper());
        QCOMPARE(f.testo("txtLocator", 0)->text(), rsUtente->text(QStringLiteral("QRA")).toUpper());
        QVERIFY(f.coordinata("Lat", 0).endsWith(QLatin1Char('N')) || f.coordinata("Lat", 0).endsWith(QLatin1Char('S')));
        QCOMPARE(f.testo("txtNominat", 1)->text(), QString());
    }
    rsUtente.reset();
    // Once rsUtente is reset, a new window starts with row 0 empty.
    Finestra vuota;
    QCOMPARE(vuota.testo("txtNominat", 0)->text(), QString());
}

void TestGeoGui::apertura()
{
    // Without a main window the calculator opens on its own.
    const int prima = QApplication::topLevelWidgets().size();
    // With no main window, the calculator opens as a top-level widget; it is found by scanning the
    // top-level widgets.
    ApriBearingCalc();
    frmBearingCalc *w = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *c = qobject_cast<frmBearingCalc *>(t))
            w = c;
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QVERIFY(QApplication::topLevelWidgets().size() > prima);
    QPointer<frmBearingCalc> p(w);
    w->close();
    // Closing destroys the window: QTRY_VERIFY polls until the QPointer clears, within its default
    // timeout.
    QTRY_VERIFY(p.isNull());

    // With the main window, the services menu opens it as one of its children.
    auto *principale = new frmMain;
    principale->show();
    // Service 9 of the main window opens the calculator as an MDI child; exactly one child must
    // result.
    principale->EseguiServizio(9, false);
    const auto figli = principale->mdiArea()->subWindowList();
    QCOMPARE(figli.size(), 1);
    auto *calcolo = qobject_cast<frmBearingCalc *>(figli.first()->widget());
    QVERIFY(calcolo);
    QVERIFY(calcolo->isVisible());
    QPointer<QMdiSubWindow> sotto(figli.first());
    sotto->close();
    QTRY_VERIFY(sotto.isNull());
    delete principale;
}

// The Widgets include makes QTEST_MAIN create a QApplication, which the windows need; the moc
// include is needed for the Q_OBJECT class declared here.
QTEST_MAIN(TestGeoGui)
#include "test_geo_gui.moc"
