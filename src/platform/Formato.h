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

} // namespace vel
