/*
 * Writes numbers as Italian-format text with 15 significant digits and builds the geographic
 * routines on that text: six-character grid locators to and from latitude and longitude,
 * degrees-minutes-seconds, rounding and truncation, and great-circle distance and bearing between
 * two locators. Rounding, truncation and the minutes-and-seconds split all write the value with
 * TestoNumero and then cut the text, so results follow the digits as written rather than the
 * binary double. Longitudes from locators are west-positive, and FormattaGradi and CalcolaDistanza
 * follow that; LocatorFromCoord takes an east-positive longitude instead.
 */
#include "geo/Geo.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "platform/Formato.h"

namespace vel {
namespace {

// The decimal separator of the Italian regional format (a comma).
QChar separatore()
{
    // Read from the locale once and kept in a static; a comma is used when the locale gives no
    // decimal point.
    static const QChar s = [] {
        const QString p = localeItaliano().decimalPoint();
        return p.isEmpty() ? QLatin1Char(',') : p.at(0);
    }();
    return s;
}

bool cifra(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A double as int, truncated toward zero and kept inside the int range (no overflow).
int intero(double v)
{
    // NaN and infinities give 0; values past the int range saturate, so 3e9 gives INT_MAX.
    if (!std::isfinite(v))
        return 0;
    v = std::trunc(v);
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// Parts of a decimal text: sign, whole digits, decimal digits (either may be empty).
struct Parti {
    bool negativo = false;
    QString intera;
    QString decimali;
};

// Splits only at the separator, not at '.', and takes a sign only as the first character: "-12,5"
// gives negative, "12", "5"; ",05" gives empty whole digits and "05".
Parti scomponiTesto(const QString &t)
{
    Parti p;
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+'))) {
        p.negativo = t.at(i) == QLatin1Char('-');
        ++i;
    }
    const int sep = t.indexOf(separatore(), i);
    p.intera = sep < 0 ? t.mid(i) : t.mid(i, sep - i);
    if (sep >= 0)
        p.decimali = t.mid(sep + 1);
    return p;
}

// Number of decimals written in a TestoNumero text and the position of its separator.
int decimaliTesto(const QString &t, int &posizione)
{
    posizione = t.indexOf(separatore());
    // "3,125" gives 3 decimals; no separator gives 0 and a position of -1.
    return posizione < 0 ? 0 : static_cast<int>(t.size()) - posizione - 1;
}

// Letter and digit positions of a locator, read by character code.
int lettera(const QString &l, int i) { return i < l.size() ? l.at(i).unicode() - 'A' : 0; }
int cifraLocator(const QString &l, int i) { return i < l.size() && cifra(l.at(i)) ? l.at(i).unicode() - '0' : 0; }

const double PiGreco = 4.0 * std::atan(1.0);

} // namespace

// ---- numbers as text -----------------------------------------------------------------------

QString TestoNumero(double v, FormaNumero forma)
{
    if (!std::isfinite(v))
        v = 0.0;
    // 15 significant digits, correctly rounded and independent of the C library's locale.
    char buf[64];
    // Scientific notation with 14 decimals is one leading digit plus 14, so 15 significant digits.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr);            // [-]d.dddddddddddddde[+-]xx
    const bool negativo = s.front() == '-';
    const std::size_t e = s.find('e');
    std::string cifre;
    for (std::size_t i = negativo ? 1 : 0; i < e; ++i)
        if (s[i] != '.')
            cifre += s[i];
    int esponente = 0;
    const char *inizioEsponente = s.c_str() + e + 1;
    if (*inizioEsponente == '+')
        ++inizioEsponente;
    std::from_chars(inizioEsponente, s.c_str() + s.size(), esponente);
    // Trailing zeros go, so 100 leaves "1" with exponent 2; a zero or negative-zero value empties
    // the digits completely.
    while (!cifre.empty() && cifre.back() == '0')
        cifre.pop_back();

    QString intera, decimali;
    if (!cifre.empty()) {
        // 1234.5 gives digits "12345", exponent 3, four before the separator: "1234" and "5"; 0.05
        // gives exponent -2, so one leading zero: decimals "05"; 100 pads "1" with two zeros.
        const int prima = esponente + 1;         // digits before the separator
        const int n = static_cast<int>(cifre.size());
        const QString c = QString::fromLatin1(cifre.data(), n);
        if (prima <= 0) {
            decimali = QString(-prima, QLatin1Char('0')) + c;
        } else if (prima >= n) {
            intera = c + QString(prima - n, QLatin1Char('0'));
        } else {
            intera = c.left(prima);
            decimali = c.mid(prima);
        }
    }
    const bool zero = cifre.empty();
    // Zero never carries a sign, so -0.0 is written without one.
    QString t = (negativo && !zero) ? QStringLiteral("-") : QString();
    // The Gradi form always writes the separator, even around empty parts: 0.05 gives ",05", 45
    // gives "45," and 0 gives ",", which ScomponiGradi reads.
    if (forma == FormaNumero::Gradi) {
        t += intera;
        t += separatore();
        t += decimali;
    } else {
        // The normal form writes "0" for no whole digits and a separator only with decimals: 0.05
        // gives "0,05", 100 gives "100".
        t += intera.isEmpty() ? QStringLiteral("0") : intera;
        if (!decimali.isEmpty()) {
            t += separatore();
            t += decimali;
        }
    }
    return t;
}

QString FormattaUnDecimale(double v)
{
    const Parti p = scomponiTesto(TestoNumero(v));
    // Whole digits and the first decimal as one string of digits, then round on the second.
    QString cifre = (p.intera == QLatin1String("0") ? QString() : p.intera)
        + (p.decimali.isEmpty() ? QStringLiteral("0") : p.decimali.left(1));
    // The carry runs left through nines: 2.96 gives digits "29" and second decimal 6, so "30" and
    // "3,0"; 0.96 gives "9", which turns to "0" and the carry prepends a 1: "10", "1,0".
    if (p.decimali.size() > 1 && p.decimali.at(1) >= QLatin1Char('5')) {
        int i = static_cast<int>(cifre.size()) - 1;
        for (; i >= 0; --i) {
            if (cifre.at(i) == QLatin1Char('9')) {
                cifre[i] = QLatin1Char('0');
            } else {
                cifre[i] = QChar(cifre.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            cifre.prepend(QLatin1Char('1'));
    }
    // The last digit is the decimal and the rest the whole part; a whole part of "0" was dropped
    // above, so 0.34 gives ",3".
    const QString intera = cifre.left(cifre.size() - 1);
    // A result of only zeros loses the sign: -0.04 gives ",0".
    const bool zero = std::all_of(cifre.cbegin(), cifre.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    QString t = (p.negativo && !zero) ? QStringLiteral("-") : QString();
    return t + intera + separatore() + cifre.right(1);
}

// ---- locators ------------------------------------------------------------------------------

bool LocatorValido(const QString &l)
{
    // Six characters: two field letters A–R, two digits, two subsquare letters A–X, letters in
    // either case.
    if (l.size() != 6)
        return false;
    auto tra = [](QChar c, char ultima) {
        const QChar u = c.toUpper();
        return u >= QLatin1Char('A') && u <= QLatin1Char(ultima);
    };
    return tra(l.at(0), 'R') && tra(l.at(1), 'R') && cifra(l.at(2)) && cifra(l.at(3))
        && tra(l.at(4), 'X') && tra(l.at(5), 'X');
}

double CalcolaLatitudine(const QString &l)
{
    // Centre of the subsquare: 10° per field letter, 1° per digit, 1/24° per subsquare letter,
    // plus half a subsquare. "JN45OM" gives 130 - 90 + 5 + 12/24 + 1/48 = 45.5208.
    return 10.0 * lettera(l, 1) - 90.0 + cifraLocator(l, 3) + lettera(l, 5) / 24.0 + 1.0 / 48.0;
}

double CalcolaLongitudine(const QString &l)
{
    // 20° per field letter, 2° per digit, 1/12° per subsquare letter, plus half; the east value is
    // negated so west is positive. "JN45OM" gives 9.2083 east, returned as -9.2083.
    const double est = 20.0 * lettera(l, 0) - 180.0 + 2.0 * cifraLocator(l, 2) + lettera(l, 4) / 12.0 + 1.0 / 24.0;
    return -est;
}

QString LocatorFromCoord(double latitudine, double longitudineEst)
{
    // Every boundary of the grid is a whole number of arc seconds (a subsquare is 150" of
    // latitude and 300" of longitude), so the point is placed on a grid of microseconds of
    // arc and divided exactly; a point on a boundary belongs to the square it starts.
    constexpr std::int64_t MicroSecondi = 1000000;
    // Non-finite degrees count as 0; the clamp keeps latitude +90 or longitude +180 inside the
    // last square instead of past the grid.
    auto posizione = [](double gradi, std::int64_t estensione) {
        const double massimo = static_cast<double>(estensione - 1);
        double u = std::isfinite(gradi) ? std::round(gradi * 3600.0 * MicroSecondi) : 0.0;
        u = std::clamp(u, 0.0, massimo);
        return static_cast<std::int64_t>(u);
    };
    auto passo = [](double secondi) { return static_cast<std::int64_t>(secondi) * MicroSecondi; };

    // For latitude 45.5 and longitude 9.2 east: 189.2° gives field 9 'J', remainder 9.2° gives
    // square 4, remainder 4320" gives subsquare 14 'O'; 135.5° gives field 13 'N', square 5, 1800"
    // gives subsquare 12 'M': "JN45OM".
    std::int64_t lon = posizione(longitudineEst + 180.0, passo(360 * 3600));
    std::int64_t lat = posizione(latitudine + 90.0, passo(180 * 3600));
    const auto d1 = lon / passo(20 * 3600);
    lon %= passo(20 * 3600);
    const auto d2 = lon / passo(2 * 3600);
    lon %= passo(2 * 3600);
    const auto d3 = lon / passo(300);
    const auto d4 = lat / passo(10 * 3600);
    lat %= passo(10 * 3600);
    const auto d5 = lat / passo(3600);
    lat %= passo(3600);
    const auto d6 = lat / passo(150);

    // Thanks to the clamp the field indices stay below 18, the digits below 10 and the subsquare
    // indices below 24.
    auto lettera = [](std::int64_t k) { return QChar(static_cast<char16_t>(u'A' + k)); };
    auto numero = [](std::int64_t k) { return QChar(static_cast<char16_t>(u'0' + k)); };
    QString l;
    l += lettera(d1);
    l += lettera(d4);
    l += numero(d2);
    l += numero(d5);
    l += lettera(d3);
    l += lettera(d6);
    return l;
}

// ---- degrees, minutes, seconds -------------------------------------------------------------

QString FormattaGradi(double valore, int tipo)
{
    int g = 0, p = 0, s = 0;
    // The Gradi form text is split back into whole degrees, minutes and seconds.
    ScomponiGradi(TestoNumero(valore, FormaNumero::Gradi), g, p, s);

    QString parola;
    if (tipo == GradiLatitudine) {
        // Zero latitude gets S and zero longitude E; longitude west positive matches
        // CalcolaLongitudine.
        parola = valore > 0 ? QStringLiteral("N") : QStringLiteral("S");
    } else if (tipo == GradiLongitudine) {
        parola = valore > 0 ? QStringLiteral("W") : QStringLiteral("E");
    } else if (tipo == GradiBearing) {
        // Only exact 0, 90, 180 and 270 get a single letter; 360 or more leaves no letters.
        const double a = std::fabs(valore);
        if (a == 0.0)
            parola = QStringLiteral("N");
        else if (a == 90.0)
            parola = QStringLiteral("E");
        else if (a == 180.0)
            parola = QStringLiteral("S");
        else if (a == 270.0)
            parola = QStringLiteral("W");
        else if (a < 90.0)
            parola = QStringLiteral("NE");
        else if (a < 180.0)
            parola = QStringLiteral("SE");
        else if (a < 270.0)
            parola = QStringLiteral("SW");
        else if (a < 360.0)
            parola = QStringLiteral("NW");
    }
    // The sign is carried only by the letters; the degrees are written without it. 45.5 as
    // latitude gives 45° 30' 0" N.
    const long long gradi = std::llabs(static_cast<long long>(g));
    return QString::number(gradi) + QStringLiteral("° ") + QString::number(p) + QStringLiteral("' ")
        + QString::number(s) + QStringLiteral("\" ") + parola;
}

void ScomponiGradi(const QString &t, int &gradi, int &primi, int &secondi)
{
    // All three outputs start at zero; a lone separator is how the Gradi form writes 0.
    gradi = primi = secondi = 0;
    if (t == QString(separatore()))
        return;
    // A text with no separator is tried with '.'.
    int p = t.indexOf(separatore());
    if (p < 0)
        p = t.indexOf(QLatin1Char('.'));

    const QString prima = (p < 0 ? t : t.left(p)).trimmed();
    // A lone "-" comes from a negative value below one, such as "-,5"; degrees stay 0 and the sign
    // is not kept here.
    if (!prima.isEmpty() && prima != QLatin1String("-"))
        gradi = intero(LeggiNumero(prima));
    // No fraction, or a trailing separator as in "45,", leaves minutes and seconds at 0.
    if (p < 0 || p == t.size() - 1)
        return;

    // The fraction: the digits after the separator (never negative, below 1).
    QString cifreFrazione;
    // Only the digits up to the first non-digit count, so anything after them is ignored.
    for (int i = p + 1; i < t.size() && cifra(t.at(i)); ++i)
        cifreFrazione += t.at(i);
    const double f = LeggiNumero(QStringLiteral("0.") + cifreFrazione);

    // Each product is written with 15 significant digits before it is split, so the
    // minutes and seconds are those of the text, truncated.
    const Parti m = scomponiTesto(TestoNumero(f * 60.0));
    // Fraction 0.5 gives 30 minutes with no decimals and 0 seconds; a product a hair below a whole
    // number is written with 15 digits as that whole number before truncation.
    primi = intero(LeggiNumero(m.intera));
    const double f2 = m.decimali.isEmpty() ? 0.0 : LeggiNumero(QStringLiteral("0.") + m.decimali);
    const Parti s = scomponiTesto(TestoNumero(f2 * 60.0));
    secondi = intero(LeggiNumero(s.intera));
}

namespace {
bool emisferoNegativo(const QString &emisfero) { return emisfero == QLatin1String("E") || emisfero == QLatin1String("S"); }
} // namespace

double ConvertiInDecimali(int gradi, int primi, int secondi, QString &emisfero)
{
    // The sum is rounded up through ArrotondaPerEccesso at 5 decimals; emisfero is in and out: E
    // or S makes the value negative and becomes "-", any other text is cleared.
    const double v = ArrotondaPerEccesso(gradi + primi / 60.0 + secondi / 3600.0, 5);
    if (emisferoNegativo(emisfero)) {
        emisfero = QStringLiteral("-");
        return -v;
    }
    emisfero.clear();
    return v;
}

double GradiDecimali(int gradi, int primi, int secondi, const QString &emisfero)
{
    // Whole seconds first: one division, so the value is the nearest double to the exact one.
    const double v = (static_cast<qint64>(gradi) * 3600 + static_cast<qint64>(primi) * 60 + secondi) / 3600.0;
    return emisferoNegativo(emisfero) ? -v : v;
}

int GradiInteri(const QString &testoBearing)
{
    // The text up to and including the degree sign goes to NumeroIniziale; without a degree sign
    // the result is 0.
    const int p = testoBearing.indexOf(QStringLiteral("°"));
    if (p < 0)
        return 0;
    return intero(NumeroIniziale(testoBearing.left(p + 1)));
}

// ---- distance and bearing ------------------------------------------------------------------

double CalcolaArcoCoseno(double x)
{
    // Clamping absorbs rounding that pushes a cosine just past ±1.
    if (x > 1.0)
        x = 1.0;
    else if (x < -1.0)
        x = -1.0;
    // The endpoints are returned directly because the identity below divides by √(1−x²), which is
    // 0 there.
    if (x == 1.0)
        return 0.0;
    if (x == -1.0)
        return PiGreco;
    // acos(x) = π/2 − atan(x/√(1−x²)): x = 0 gives π/2, x = 0.5 gives π/3.
    return std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0);
}

double ArrotondaPerEccesso(double x, int n)
{
    const QString t = TestoNumero(x);
    int p = -1;
    // With n below 1 or fewer than n decimals in the text, x comes back unchanged.
    if (n < 1 || decimaliTesto(t, p) < n)
        return x;
    // The text is cut after n decimals and (10 − d) units of the nth decimal are added, d being
    // the last digit kept: 1.234567 with n = 5 gives 1.23456 + 0.00004 = 1.2346.
    const QString taglio = t.left(p + 1 + n);
    const int d = taglio.back().unicode() - '0';
    return LeggiNumero(taglio) + (10 - d) / std::pow(10.0, n);
}

double TroncaDecimali(double x, int n)
{
    const QString t = TestoNumero(x);
    int p = -1;
    // With fewer than n decimals in the text, x is returned as it is.
    if (n < 0 || decimaliTesto(t, p) < n || p < 0)
        return x;
    // 12.3456 with n = 2 keeps "12,34"; n = 0 also drops the separator, giving "12".
    return LeggiNumero(t.left(n == 0 ? p : p + 1 + n));
}

void CalcolaDistanza(const QString &a, const QString &b, QString &latitudineA, QString &longitudineA,
                     QString &latitudineB, QString &longitudineB, double &distanza, QString &bearing)
{
    const double k = PiGreco / 180.0;
    // The radius follows from CirconferenzaTerra, so the distance is in its unit.
    const double raggio = CirconferenzaTerra / (2.0 * PiGreco);

    double latA = CalcolaLatitudine(a);
    double lonA = CalcolaLongitudine(a);
    double latB = CalcolaLatitudine(b);
    double lonB = CalcolaLongitudine(b);
    latitudineA = FormattaGradi(latA, GradiLatitudine);
    longitudineA = FormattaGradi(lonA, GradiLongitudine);
    latitudineB = FormattaGradi(latB, GradiLatitudine);
    longitudineB = FormattaGradi(lonB, GradiLongitudine);

    // Locators equal as text get a fixed distance of 1 and a north bearing; the positions were
    // still formatted above.
    if (a == b) {
        distanza = 1.0;
        bearing = QStringLiteral("0°0'0\" N");
        return;
    }

    latA *= k;
    lonA *= k;
    latB *= k;
    lonB *= k;
    const double dlon = lonB - lonA;   // west positive
    const double dlat = latA - latB;

    // Spherical law of cosines: c is the central angle in radians, and the distance is radius × c
    // truncated to 2 decimals.
    const double cosc = std::sin(latB) * std::sin(latA) + std::cos(latB) * std::cos(latA) * std::cos(dlon);
    const double c = CalcolaArcoCoseno(cosc);
    distanza = TroncaDecimali(raggio * c, 2);

    double gradi = 0.0;
    // On the same longitude, dlat > 0 means A lies north of B, so the course is 180.
    if (dlon == 0.0) {
        gradi = dlat > 0.0 ? 180.0 : 0.0;
    } else if (std::cos(latA) * std::sin(c) == 0.0) {
        gradi = 0.0;
    } else {
        const double cb = (std::sin(latB) - std::sin(latA) * std::cos(c)) / (std::cos(latA) * std::sin(c));
        const double ang = CalcolaArcoCoseno(cb);
        // cb is the cosine of the initial course from A; with west positive, sin(dlon) ≥ 0 means B
        // lies west, so the course is 360 minus the angle.
        gradi = std::sin(dlon) >= 0.0 ? (2.0 * PiGreco - ang) / k : ang / k;
    }
    // A course due north reached the long way round the arc cosine (B across the pole)
    // comes out as 360: the course is 0.
    if (LeggiNumero(TestoNumero(gradi)) >= 360.0)
        gradi = 0.0;
    bearing = FormattaGradi(gradi, GradiBearing);
}

void CalcolaDistanza(const QString &a, const QString &b, QString &latitudineA, QString &longitudineA,
                     QString &latitudineB, QString &longitudineB, QString &distanza, QString &bearing)
{
    double km = 0.0;
    CalcolaDistanza(a, b, latitudineA, longitudineA, latitudineB, longitudineB, km, bearing);
    // The kilometres are written in the normal form, e.g. 1234.5 as "1234,5".
    distanza = TestoNumero(km);
}

} // namespace vel
