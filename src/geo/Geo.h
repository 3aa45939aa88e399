#pragma once
// Geographic arithmetic of the callbook: Maidenhead locators, coordinates written as
// degrees/minutes/seconds, great-circle distance and initial bearing.
//
// Sign conventions: latitude is positive north. Longitude is positive WEST everywhere in
// this module (CalcolaLongitudine, CalcolaDistanza, FormattaGradi, ConvertiInDecimali);
// only LocatorFromCoord takes an east-positive longitude.
//
// Numbers written as text always go through TestoNumero: at most 15 significant digits,
// never an exponent, the Italian decimal comma whatever the machine's locale. The
// splitting and rounding steps below work on that text on purpose: they must give the
// same minutes, seconds and decimals as the text the user reads.
#include <QString>

#include "platform/Formato.h"

namespace vel {

// ---- numbers as text -----------------------------------------------------------------------

// v written in decimal: at most 15 significant digits, no exponent, no trailing zeros,
// decimal comma. Plain form: 0.5 -> "0,5", 41 -> "41", -0.25 -> "-0,25".
// Degree form (used before splitting degrees): no leading zero before the comma and a
// whole number keeps a trailing comma: 0.5 -> ",5", 41 -> "41,", 0 -> ",".
// Non-finite values are written as "0".
enum class FormaNumero { Semplice, Gradi };
QString TestoNumero(double v, FormaNumero forma = FormaNumero::Semplice);

// Distances as the windows show them ("#.0"): one decimal rounded half away from zero on
// the decimal text, decimal comma, no leading zero below 1 (663.52 -> "663,5", 0.25 -> ",3").
QString FormattaUnDecimale(double v);

// ---- locators ------------------------------------------------------------------------------

// A six-character Maidenhead locator: letters A-R, digits, letters A-X, any case.
bool LocatorValido(const QString &locator);

// Centre of the locator's subsquare. Positions are read by character code (callers pass
// trimmed upper-case text); a missing position reads as 0.
double CalcolaLatitudine(const QString &locator);     // north positive
double CalcolaLongitudine(const QString &locator);    // WEST positive

// Locator of a point, longitude EAST positive. A point on a boundary belongs to the
// square whose south-west corner it is. Latitude 90 and longitude 180 (and anything beyond
// the valid ranges) fall into the last field, square and subsquare, so the result is
// always a valid locator.
QString LocatorFromCoord(double latitudine, double longitudineEst);

// ---- degrees, minutes, seconds -------------------------------------------------------------

enum TipoGradi { GradiLatitudine = 0, GradiLongitudine = 1, GradiBearing = 2 };

// "45° 28' 45\" N": degrees, minutes and seconds (truncated) and the hemisphere or
// direction word. Bearings take "N", "E", "S", "W" at exact multiples of 90°, a quadrant
// word in between and an empty word from 360° up.
QString FormattaGradi(double valore, int tipo);

// Splits a decimal-degree text (comma or point) into degrees (signed), minutes and
// seconds, each truncated after reducing every product to 15 significant digits.
void ScomponiGradi(const QString &testo, int &gradi, int &primi, int &secondi);

// Signed decimal degrees rounded up to 0.0001°: negative for "E" and "S". The hemisphere
// argument is overwritten with the sign text ("-" or empty). The rounding is for showing the
// value; a locator is computed from GradiDecimali (rounding the magnitude up moves a point on
// a south or west edge into the neighbouring square).
double ConvertiInDecimali(int gradi, int primi, int secondi, QString &emisfero);

// Signed decimal degrees, unrounded: negative for "E" and "S".
double GradiDecimali(int gradi, int primi, int secondi, const QString &emisfero);

// Whole degrees of a bearing text: the number before its first "°" (0 without one).
int GradiInteri(const QString &testoBearing);

// ---- distance and bearing ------------------------------------------------------------------

// Arc cosine in radians, 0 to pi; arguments beyond ±1 count as ±1.
double CalcolaArcoCoseno(double x);
// x rounded up to n-1 decimals, worked on its 15-digit text.
double ArrotondaPerEccesso(double x, int n);
// x cut (not rounded) to n decimals, worked on its 15-digit text.
double TroncaDecimali(double x, int n);

// Earth as a sphere of this circumference, in kilometres.
constexpr double CirconferenzaTerra = 40020.0;

// Great-circle distance (km, cut to two decimals) and initial bearing text from locator A
// to locator B, plus the four coordinate texts. Identical locators give the distance 1 and
// the bearing text "0°0'0\" N". distanza as a number, or as its text (TestoNumero).
void CalcolaDistanza(const QString &locatorA, const QString &locatorB, QString &latitudineA,
                     QString &longitudineA, QString &latitudineB, QString &longitudineB,
                     double &distanza, QString &bearing);
void CalcolaDistanza(const QString &locatorA, const QString &locatorB, QString &latitudineA,
                     QString &longitudineA, QString &latitudineB, QString &longitudineB,
                     QString &distanza, QString &bearing);

// The other way round the globe: distance and bearing of the long path.
inline double DistanzaViaLunga(double distanza) { return CirconferenzaTerra - distanza; }
inline int BearingViaLunga(int gradi) { return (((gradi + 180) % 360) + 360) % 360; }

} // namespace vel
