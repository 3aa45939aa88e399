// Locator commands of velmorin-tool: locator to coordinates, coordinates to locator, and the
// distance and bearing between two locators.
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

#include "geo/Geo.h"
#include "tool/Comandi.h"

namespace vel::tool {
namespace {

// The arguments without a leading "--" (negative numbers are values, never options).
QStringList valori(const Contesto &ctx)
{
    // Only one leading "--" is dropped, so "-- -45.2 9.1" reaches the parsers as two values.
    QStringList a = ctx.argomenti;
    if (!a.isEmpty() && a.first() == QLatin1String("--"))
        a.removeFirst();
    return a;
}

// On a wrong count, prints the usage line; the caller returns status 2.
bool numeroArgomenti(Contesto &ctx, const QStringList &a, int attesi, const char *uso)
{
    if (a.size() == attesi)
        return true;
    ctx.err << "uso: velmorin-tool " << uso << Qt::endl;
    return false;
}

// Trimmed, upper-case locator; false (with the reason on stderr) when it is not one.
bool leggiLocator(Contesto &ctx, const QString &testo, QString &locator)
{
    locator = testo.trimmed().toUpper();
    if (LocatorValido(locator))
        return true;
    ctx.err << "locator non valido: \"" << testo
            << "\" (sei caratteri: due lettere A-R, due cifre, due lettere A-X)" << Qt::endl;
    return false;
}

// Decimal degrees with a point, inside [-limite, limite].
bool leggiGradi(Contesto &ctx, const QString &testo, const char *nome, double limite, double &valore)
{
    // Accepts "45", "45.", ".5" and "+45.4792"; exponents, commas, "inf" and "nan" fail the
    // pattern before any parsing.
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    bool ok = numero.match(testo).hasMatch();
    if (ok)
        valore = QLocale::c().toDouble(testo, &ok);
    // isfinite is a second guard after the C-locale parse.
    if (!ok || !std::isfinite(valore)) {
        ctx.err << nome << " non valida: \"" << testo << "\" (gradi decimali con il punto, es. 45.4792)"
                << Qt::endl;
        return false;
    }
    // The bounds are inclusive: exactly 90 or -180 is accepted.
    if (valore < -limite || valore > limite) {
        ctx.err << nome << " fuori intervallo: " << testo << " (da " << -limite << " a " << limite << ")"
                << Qt::endl;
        return false;
    }
    return true;
}

const RegistraComando coordinate("coordinate", "coordinate LOCATOR", [](Contesto &ctx) {
    const QStringList a = valori(ctx);
    QString loc;
    if (!numeroArgomenti(ctx, a, 1, "coordinate LOCATOR") || !leggiLocator(ctx, a.at(0), loc))
        return 2;
    const double lat = CalcolaLatitudine(loc);
    // The first output line prints this value negated, which matches the east-positive longitude
    // that the locator command takes; the formatted second line receives it unnegated.
    const double lonOvest = CalcolaLongitudine(loc);
    ctx.out << QString::number(lat, 'f', 9) << ' ' << QString::number(-lonOvest, 'f', 9) << '\n'
            << FormattaGradi(lat, GradiLatitudine) << '\t' << FormattaGradi(lonOvest, GradiLongitudine)
            << '\n';
    return 0;
});

const RegistraComando locator("locator", "locator LAT LON   (gradi decimali, longitudine positiva a est)",
                              [](Contesto &ctx) {
    const QStringList a = valori(ctx);
    double lat = 0, lon = 0;
    // Latitude is limited to 90 degrees and longitude to 180, on either side of zero.
    if (!numeroArgomenti(ctx, a, 2, "locator LAT LON") || !leggiGradi(ctx, a.at(0), "latitudine", 90, lat)
        || !leggiGradi(ctx, a.at(1), "longitudine", 180, lon))
        return 2;
    ctx.out << LocatorFromCoord(lat, lon) << '\n';
    return 0;
});

const RegistraComando distanza("distanza", "distanza LOCATOR_A LOCATOR_B", [](Contesto &ctx) {
    const QStringList a = valori(ctx);
    QString da, verso;
    if (!numeroArgomenti(ctx, a, 2, "distanza LOCATOR_A LOCATOR_B") || !leggiLocator(ctx, a.at(0), da)
        || !leggiLocator(ctx, a.at(1), verso))
        return 2;
    QString latA, lonA, latB, lonB, km, bearing;
    // CalcolaDistanza fills every string, but only the distance and the bearing are printed,
    // separated by a tab.
    CalcolaDistanza(da, verso, latA, lonA, latB, lonB, km, bearing);
    ctx.out << km << '\t' << bearing << '\n';
    return 0;
});

} // namespace
} // namespace vel::tool
