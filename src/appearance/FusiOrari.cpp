/*
 * Time-zone helpers for the status bar's clock menu. The captions are a fixed table indexed by
 * menu item, and the offset is derived from the item index. ScegliFuso writes the chosen zone into
 * the start-up globals. OraDelFuso and AngoliLancette turn an instant into the time at that zone
 * and then into the angles of the clock hands.
 */
#include "appearance/FusiOrari.h"

#include "startup/Modulo1.h"

namespace vel {

namespace {
// One caption per menu item, in the order of the offsets from -12 to +12, so item 13 is "[GMT +01]
// Roma" and OffsetDelFuso(13) gives +1.
const char *const Didascalie[NumeroFusi] = {
    "[GMT -12] Eniwetok",
    "[GMT -11] Samoa",
    "[GMT -10] Hawaii",
    "[GMT -09] Alaska",
    "[GMT -08] Pacific Time (US e Canada)",
    "[GMT -07] Indiana",
    "[GMT -06] Atlantic Time Canada",
    "[GMT -05] Caracas",
    "[GMT -04] Brasilia",
    "[GMT -03] Buenos Aires",
    "[GMT -02] Mid Atlantic",
    "[GMT -01] Azzorre",
    "[GMT 00] Greenwich",
    "[GMT +01] Roma",
    "[GMT +02] Atene",
    "[GMT +03] Baghdad",
    "[GMT +04] Abu Dhabi",
    "[GMT +05] Islamabad",
    "[GMT +06] Colombo",
    "[GMT +07] Bangkok",
    "[GMT +08] Hong Kong",
    "[GMT +09] Tokyo",
    "[GMT +10] Melbourne",
    "[GMT +11] New Caledonia",
    "[GMT +12] Aukland",
};
} // namespace

QString DidascaliaFuso(int indice)
{
    // Any index outside 0..24, -1 included, yields an empty string rather than reading past the
    // table.
    if (indice < 0 || indice >= NumeroFusi)
        return QString();
    return QString::fromLatin1(Didascalie[indice]);
}

void ScegliFuso(int indice)
{
    // Cleared before the range check, so -1 or any other invalid index leaves no zone chosen while
    // OffsetFuso and NomeFuso keep their previous values.
    FusoScelto = false;
    if (indice < 0 || indice >= NumeroFusi)
        return;
    OffsetFuso = OffsetDelFuso(indice);
    NomeFuso = DidascaliaFuso(indice);
    FusoScelto = true;
}

QTime OraDelFuso(const QDateTime &istante, int offsetOre)
{
    // Converts to UTC and then adds the whole hours; only the time of day is kept. For example,
    // 02:00 UTC with offset -5 gives 21:00, and the day change is lost.
    return istante.toUTC().addSecs(static_cast<qint64>(offsetOre) * 3600).time();
}

Lancette AngoliLancette(QTime ora)
{
    // Worked example: 15:30:00 gives h = 3.5, so the hour hand is at 105°, the minute hand at 180°
    // and the second hand at 0°.
    const double s = ora.second() + ora.msec() / 1000.0;
    const double m = ora.minute() + s / 60.0;
    const double h = (ora.hour() % 12) + m / 60.0;
    return Lancette{h * 30.0, m * 6.0, s * 6.0};
}

QString DataOraComeTesto(const QDateTime &istante)
{
    return istante.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

} // namespace vel
