#pragma once
// Units and Italian formats shared by every window.
#include <QLocale>
#include <QString>

namespace vel {

// Window geometry of the layouts is in twips: 15 twips are one logical pixel at 96 dpi.
constexpr int TwipsPerPixel = 15;
inline int daTwips(double twips) { return static_cast<int>(twips / TwipsPerPixel + (twips >= 0 ? 0.5 : -0.5)); }
inline int inTwips(int pixel) { return pixel * TwipsPerPixel; }

// Italian number, month and weekday formats whatever the machine's locale.
const QLocale &localeItaliano();

// "MAGGIO - 2001": month name and four-digit year, in capitals.
QString meseAnnoMaiuscolo(int mese, int anno);

// Reads a whole text as a number, with a comma or a point as decimal separator (no locale,
// no thousands separators, no exponent). ok = false (result 0) when it is not a number.
// Digits beyond the range of a double read as an infinity (too small: 0).
double LeggiNumero(const QString &testo, bool *ok = nullptr);

// The number at the start of a text, the way a typed field is read: leading blanks are
// skipped, then an optional sign, digits and a point with more digits; whatever follows is
// ignored. No number at all gives 0.
double NumeroIniziale(const QString &testo);

} // namespace vel
