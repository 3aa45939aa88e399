#pragma once
// The 25 time zones of the status bar's clock menu, and the time a clock of a zone shows.
#include <QDateTime>
#include <QString>

namespace vel {

inline constexpr int NumeroFusi = 25;
// Caption of item 0..24 ("[GMT -12] Eniwetok" ... "[GMT +12] Aukland"); empty outside.
QString DidascaliaFuso(int indice);
// Offset in hours from UTC of item indice: indice - 12.
inline int OffsetDelFuso(int indice) { return indice - 12; }

// A choice in the menu (-1: none): sets FusoScelto, and for a zone OffsetFuso and NomeFuso.
void ScegliFuso(int indice);

// The time at a fixed offset from UTC (whole hours, no daylight saving), as a local clock of
// that zone reads it.
QTime OraDelFuso(const QDateTime &istante, int offsetOre);

// Angles of the hands in degrees, clockwise from twelve o'clock; the minute and hour hands
// move on with the seconds.
struct Lancette {
    double ore;
    double minuti;
    double secondi;
};
Lancette AngoliLancette(QTime ora);

// The calendar window's title: date and time as the Italian format writes them.
QString DataOraComeTesto(const QDateTime &istante);

} // namespace vel
